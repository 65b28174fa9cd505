#include "cli/Terminal.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace rugo {

bool StandardOutputIsTerminal() {
#ifdef _WIN32
  // _isatty would also say so of the NUL device: a console has a mode.
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
#else
  return isatty(STDOUT_FILENO) == 1;
#endif
}

}  // namespace rugo

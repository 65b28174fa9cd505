// Runs a program to its end, as a user would from a shell, and gives what it
// did.
#pragma once

#include <string>
#include <vector>

namespace rugo::test {

struct Outcome {
  int status = -1;  // the exit status; -1 when it did not exit by itself
  std::string out;  // the bytes written to standard output
  std::string err;  // and to standard error
};

// Runs `executable` (a UTF-8 path) with `args` (UTF-8), no standard input,
// and its output captured. On Windows the output is Windows text, each line
// ended by CRLF (a line end without its CR fails the test), and is given
// with LF ends as elsewhere.
Outcome RunProgram(const std::string& executable, const std::vector<std::string>& args);

}  // namespace rugo::test

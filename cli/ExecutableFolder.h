// Where rugo itself is, to find the word file beside it.
#pragma once

#include <filesystem>
#include <string>

namespace rugo {

// The folder of the running rugo, links resolved. The system is asked first
// (/proc/self/exe, GetModuleFileNameW). When it does not tell, as without
// /proc, the folder follows from how rugo was started: `argv0` itself when it
// holds a '/', otherwise the first match of it in PATH, as the shell found
// it. Empty, with `whyNot` saying so, when neither works.
std::filesystem::path ExecutableFolder(const char* argv0, std::string& whyNot);

}  // namespace rugo

// A word file read from standard input (--file -).
#pragma once

#include <optional>
#include <string>

#include "engine/FileSystem.h"

namespace rugo {

// Everything on standard input up to its end, or nullopt with the reason in
// `whyNot` ("Bad file descriptor" when it is closed).
std::optional<FileBytes> ReadStandardInput(std::string& whyNot);

}  // namespace rugo

// The file a symbolic link stands for, as messages name it.
#pragma once

#include <filesystem>

namespace rugo {

// `path` itself, or, when it is a symbolic link, the path at the end of its
// links: each link's target, read beside the link when it is relative, with
// "." and ".." taken out. The last of them may be missing. `path` itself
// when the links go round in a loop or cannot be read.
std::filesystem::path LinkedFile(const std::filesystem::path& path);

}  // namespace rugo

// Where both programs look for the word file when none is named.
#pragma once

#include <string>

namespace rugo {

// The word file for a program in `folder` (a path that ends in a
// separator). On Windows, rugo.ini in `folder`. On Linux, in this order:
// rugo.ini in `folder` when it is a file of its own (a folder the user
// unpacked or built); else the user's own $XDG_CONFIG_HOME/rugoplet/rugo.ini
// (~/.config/rugoplet/rugo.ini when the variable is unset, empty or not an
// absolute path) when there is anything at that path; else rugo.ini in `folder`, which an
// installed copy has as a link to the file that comes with the package.
std::string WordFileFor(const std::string& folder);

}  // namespace rugo

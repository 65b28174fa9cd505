// rugo's command line, made ready for the option parser.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

namespace rugo {

// The arguments after the program name, in the reverse order in which
// CLI::App::parse takes a vector. Every "--name=value" of an option of `app`
// that takes a value is split into "--name" and "value": an empty value
// stays a value ("--size=" is the empty size, where the parser would take
// the next argument in its place). An option's value is the next argument,
// whatever it starts with. Nothing after "--" is touched. nullopt, with one
// line in `error`, when a flag is given a value ("--list=0"), an option that
// takes a value is given twice or has none.
std::optional<std::vector<std::string>> ParserArguments(const CLI::App& app, int argc,
                                                        const char* const* argv,
                                                        std::string& error);

}  // namespace rugo

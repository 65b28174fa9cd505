#include "cli/HelpFormatter.h"

namespace rugo {

// The description follows the usage line instead of coming first.
std::string HelpFormatter::make_description(const CLI::App*) const { return {}; }

std::string HelpFormatter::make_usage(const CLI::App* app, std::string name) const {
  return "Usage: " + name + " [OPTION]... " + operands_ + "\n" + app->get_description() + "\n";
}

// The group's name is a sentence of its own, with no "Options:" heading.
std::string HelpFormatter::make_group(std::string group, bool isPositional,
                                      std::vector<const CLI::Option*> options) const {
  std::string out = "\n" + group + "\n";
  for (const CLI::Option* option : options) out += make_option(option, isPositional);
  return out;
}

// "-s, --size", or "    --seed" for a long option alone, so that the long
// names line up.
std::string HelpFormatter::make_option_name(const CLI::Option* option, bool) const {
  const auto& shortNames = option->get_snames();
  std::string name = shortNames.empty() ? "    " : "-" + shortNames.front() + ", ";
  return name + "--" + option->get_lnames().front();
}

// "=K" after an option that takes a value.
std::string HelpFormatter::make_option_opts(const CLI::Option* option) const {
  return option->get_items_expected_max() == 0 ? std::string() : "=" + option->get_type_name();
}

}  // namespace rugo

#include "cli/CommandLine.h"

#include <algorithm>
#include <set>

#include "cli/Quoting.h"

namespace rugo {

std::optional<std::vector<std::string>> ParserArguments(const CLI::App& app, int argc,
                                                        const char* const* argv,
                                                        std::string& error) {
  std::vector<std::string> args;
  std::set<const CLI::Option*> given;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") {
      args.insert(args.end(), argv + i, argv + argc);
      break;
    }
    const std::size_t equals = arg.starts_with("--") ? arg.find('=') : std::string::npos;
    const std::string name = arg.substr(0, equals);
    const CLI::Option* option =
        arg.starts_with('-') && arg != "-" ? app.get_option_no_throw(name) : nullptr;
    if (option == nullptr || option->get_items_expected_max() == 0) {
      // A flag, or what the parser itself calls unexpected.
      if (option != nullptr && equals != std::string::npos) {
        error = name + " takes no value: " + Quoted(arg);
        return std::nullopt;
      }
      args.push_back(arg);
      continue;
    }
    if (!given.insert(option).second) {
      error = name + " is given more than once";
      return std::nullopt;
    }
    args.push_back(name);
    if (equals != std::string::npos) {
      args.push_back(arg.substr(equals + 1));
    } else if (i + 1 < argc) {
      args.emplace_back(argv[++i]);
    } else {
      error = name + " needs a value";
      return std::nullopt;
    }
  }
  std::reverse(args.begin(), args.end());
  return args;
}

}  // namespace rugo

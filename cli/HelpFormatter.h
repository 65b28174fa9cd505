// rugo --help in the layout of GNU tools: "Usage:" first, then what rugo
// does, the options as "-s, --size=K", and the app's footer.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace rugo {

class HelpFormatter final : public CLI::Formatter {
 public:
  // `operands`: what follows "[OPTION]..." on the usage line.
  explicit HelpFormatter(std::string operands) : operands_(std::move(operands)) {}

  std::string make_description(const CLI::App* app) const override;
  std::string make_usage(const CLI::App* app, std::string name) const override;
  std::string make_group(std::string group, bool isPositional,
                         std::vector<const CLI::Option*> options) const override;
  std::string make_option_name(const CLI::Option* option, bool isPositional) const override;
  std::string make_option_opts(const CLI::Option* option) const override;

 private:
  std::string operands_;
};

}  // namespace rugo

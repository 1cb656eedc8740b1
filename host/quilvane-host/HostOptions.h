// The command line of quilvane-host:
//   quilvane-host [--db FILE] [--user NAME] [--company N] [--language 1|2|3] [--modeless]
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace apuracao::host {

struct HostOptions {
  std::string database = "quilvane-demo.db";  // created with the demo company when absent
  std::string user = "KORVA";
  std::optional<std::int64_t> company;  // none: the first company the user may see
  int language = 1;                  // 1 Portuguese, 2 Spanish, 3 English
  bool modeless = false;
};

// The options, or the exit code when the program should stop (help shown: 0, bad usage: non-zero).
std::variant<HostOptions, int> parseHostOptions(int argc, char** argv);

}  // namespace apuracao::host

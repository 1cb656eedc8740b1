// The database a benchmark measures, from its command line: `--db DATABASE`
// (a demo database file or a PostgreSQL connection string), after Google
// Benchmark took its own flags. Empty, after printing the usage, when missing.
#pragma once

#include <iostream>
#include <string>
#include <string_view>

inline std::string demoDatabaseArgument(int argc, char** argv, std::string_view program) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string_view(argv[i]) == "--db") return argv[i + 1];
  std::cerr << "usage: " << program << " --db DATABASE [benchmark flags]\n";
  return {};
}

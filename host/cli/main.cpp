// apuracao: the command line tool (see host/cli/CommandLine.h).
#include <iostream>
#include <string>
#include <vector>

#include "host/cli/CommandLine.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return apuracao::cli::runCommandLine(arguments, {std::cout, std::cerr});
}

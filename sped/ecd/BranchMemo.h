// The branch codes the generator window's "Filial" memo holds for a company
// when it is chosen: the head office (0) and the company's own active branches,
// or, for a company registered as an affiliate of another, the codes greater
// than 0 of the rows that register it. In code order. Callers without a window
// (the command line, benchmarks) take these as the default branch list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace apuracao::db {
class Connection;
}

namespace apuracao::sped::ecd {

std::vector<std::string> companyBranchLines(db::Connection& connection, std::int64_t company);

}  // namespace apuracao::sped::ecd

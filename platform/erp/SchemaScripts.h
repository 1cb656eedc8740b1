// The schema scripts an engine runs, as it runs them: the shared ones with the
// dialect's type names, and the engine's own as they are, by file name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace apuracao::db {
class Dialect;
}

namespace apuracao::erp {

struct SchemaScript {
  std::string_view name;
  std::string text;
};

std::vector<SchemaScript> schemaScriptsFor(const db::Dialect& dialect);

}  // namespace apuracao::erp

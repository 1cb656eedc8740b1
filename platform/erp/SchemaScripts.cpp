/*
 * Builds one list of schema scripts: the shared embedded ones, each passed through the dialect's
 * schemaText, then the engine's own unchanged, with every engine but SQLite getting the PostgreSQL
 * set.
 */
#include "platform/erp/SchemaScripts.h"

#include <algorithm>

#include "platform/db/Dialect.h"
#include "platform/erp/EmbeddedFiles.h"

namespace apuracao::erp {

std::vector<SchemaScript> schemaScriptsFor(const db::Dialect& dialect) {
  std::vector<SchemaScript> scripts;
  for (const EmbeddedFile& file : schemaScripts()) scripts.push_back({file.name, dialect.schemaText(file.content)});
  const auto own = dialect.engine() == db::Engine::Sqlite ? sqliteSchemaScripts() : postgresqlSchemaScripts();
  for (const EmbeddedFile& file : own) scripts.push_back({file.name, std::string(file.content)});
  // A stable sort, so a shared script and an engine script with the same name keep the shared one
  // first.
  std::stable_sort(scripts.begin(), scripts.end(),
                   [](const SchemaScript& a, const SchemaScript& b) { return a.name < b.name; });
  return scripts;
}

}  // namespace apuracao::erp

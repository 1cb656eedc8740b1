// The schema scripts and reference tables compiled into the library
// (generated from platform/erp/schema/*.sql, platform/erp/schema-postgresql/ and
// platform/erp/reference/*.csv).
#pragma once

#include <span>
#include <string_view>

namespace apuracao::erp {

struct EmbeddedFile {
  std::string_view name;     // file name, e.g. "40_entries.sql"
  std::string_view content;  // the file's text
};

// Schema scripts in the order they run (by file name).
std::span<const EmbeddedFile> schemaScripts();
// The same schema for PostgreSQL, in the order its scripts run.
std::span<const EmbeddedFile> postgresqlSchemaScripts();
// What every PostgreSQL connection creates for its session (TEMP tables).
std::string_view postgresqlConnectionScript();
// Reference tables (CSV), by file name.
std::span<const EmbeddedFile> referenceTables();

}  // namespace apuracao::erp

// The schema scripts and reference tables compiled into the library
// (generated from platform/erp/schema/ and platform/erp/reference/*.csv).
#pragma once

#include <span>
#include <string_view>

namespace apuracao::erp {

struct EmbeddedFile {
  std::string_view name;     // file name, e.g. "40_entries.sql"
  std::string_view content;  // the file's text
};

// The schema as both engines share it (tables, indexes, views, written once in
// the subset both accept; the dialect gives the types their engine's names), by
// file name. What only one engine has (triggers, sequences, server functions)
// is in that engine's scripts; schemaScriptsFor (SchemaScripts.h) merges them.
std::span<const EmbeddedFile> schemaScripts();
std::span<const EmbeddedFile> sqliteSchemaScripts();
std::span<const EmbeddedFile> postgresqlSchemaScripts();
// What every PostgreSQL connection creates for its session (TEMP tables).
std::string_view postgresqlConnectionScript();
// Reference tables (CSV), by file name.
std::span<const EmbeddedFile> referenceTables();

}  // namespace apuracao::erp

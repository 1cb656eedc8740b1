// The ERP database file: creating a new one (schema, reference data, schema
// version) and opening an existing one (version check, upgrade of an older
// file, refusal of a newer one). Every connection handed out has the server
// side installed (installServerSide).
//
// State of a database file, by its recorded schema version v:
//   no file                       --createDatabaseFile()--> v = kSchemaVersion
//   v = kSchemaVersion            --openDatabase()--------> opened as is
//   0 < v < kSchemaVersion        --openDatabase()--------> upgraded step by step, in one transaction
//   v > kSchemaVersion, no table  --openDatabase()--------> refused (SchemaVersionError), file untouched
//   no SQLite file, a directory   --openDatabase()--------> refused (DbError), file untouched
//
// Opening looks first through a read-only connection and refuses what is no ERP
// database of a known version before anything is written; only then the file is
// opened for writing (WAL, foreign keys, busy timeout) and upgraded.
#pragma once

#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/db/Connection.h"

namespace apuracao::erp {

// Version of the schema this program creates and understands.
inline constexpr int kSchemaVersion = 2;

// A database whose schema version this program cannot work with.
class SchemaVersionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One upgrade step: run on a database of version `from` to bring it to `from + 1`.
struct SchemaUpgrade {
  int from;
  std::string_view script;
};

// Creates schema, reference data and version row on an empty connection, in one transaction.
void initializeSchema(db::Connection& connection);

// The recorded schema version; 0 when the database has no version table.
int schemaVersion(db::Connection& connection);

// Brings a database of an older version to `target` with the given steps, in
// one transaction; throws SchemaVersionError when a step is missing or the
// database is newer than `target`.
void upgradeSchema(db::Connection& connection, std::span<const SchemaUpgrade> steps, int target);

// A new in-memory ERP database (schema and reference data).
db::Connection createMemoryDatabase();

// Opens an existing ERP database file, upgrading an older schema; throws
// DbError for a missing file, a directory or what is no SQLite database, and
// SchemaVersionError for another program's database or a newer one. Every
// message names the file.
db::Connection openDatabase(const std::string& path);

// Creates a new ERP database file and lets `fill` add rows (demo data, say)
// inside the creating connection. Nothing appears under `path` unless every
// step succeeds: the file is built under a working name and moved into place
// at the end. An existing file at `path` is never overwritten (DbError). The
// working files that killed runs for `path` left are removed first (WorkingFiles.h).
// `prepare` runs first on the new connection (tests arm a fault countdown there).
void createDatabaseFile(const std::string& path, const std::function<void(db::Connection&)>& fill = {},
                        const std::function<void(db::Connection&)>& prepare = {});

// The working name createDatabaseFile builds `path` under in this process (SQLite adds
// "-wal", "-shm" and "-journal" files beside it), for a caller that must remove it
// when the process is stopped by a signal.
std::string workingFileFor(const std::string& path);

}  // namespace apuracao::erp

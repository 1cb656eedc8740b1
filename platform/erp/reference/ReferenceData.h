// Loads the published reference tables (platform/erp/reference/*.csv, compiled
// into the library) into a database whose schema has just been created.
#pragma once

namespace apuracao::db {
class Connection;
}

namespace apuracao::erp {

void loadReferenceData(db::Connection& connection);

}  // namespace apuracao::erp

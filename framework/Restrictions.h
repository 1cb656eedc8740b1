// The session user's insert, change and delete restrictions, as the base
// windows read them every time they are shown.
#pragma once

namespace apuracao::db {
class Connection;
}

namespace apuracao::framework {

struct Restrictions {
  bool noInsert = false;
  bool noUpdate = false;
  bool noDelete = false;
};

// Each restriction holds when the server's function for it answers 1; a null answers 0.
Restrictions readRestrictions(db::Connection& connection);

}  // namespace apuracao::framework

// One read snapshot for several connections: the readers see what the
// session's read transaction sees, and nothing committed after it began; where
// that cannot be promised there are no readers and the session reads alone.
#include "platform/db/SharedSnapshot.h"

#include <gtest/gtest.h>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/ScratchDatabase.h"

using namespace apuracao::db;
using apuracao::db::testing::ScratchSessions;
using apuracao::db::testing::scratchDatabase;
using apuracao::db::testing::scratchSessions;

namespace {

std::int64_t rows(Connection& connection) { return Query(connection, "SELECT COUNT(*) FROM T").scalar().asInt(); }

TEST(SharedSnapshot, ReadersSeeTheSessionsSnapshotAndNoLaterCommit) {
  ScratchSessions sessions = scratchSessions();
  Connection& session = sessions.first;
  Connection& writer = sessions.second;
  writer.execute("CREATE TABLE T(ID INTEGER PRIMARY KEY); INSERT INTO T VALUES (1)");
  {
    SharedSnapshot snapshot(session, 2);
    writer.execute("INSERT INTO T VALUES (2)");  // readers hold no lock against it
    EXPECT_EQ(rows(session), 1);
    const auto readers = snapshot.readers();
    EXPECT_EQ(readers.size(), 2U);
    for (Connection* reader : readers) {
      EXPECT_EQ(rows(*reader), 1);
      EXPECT_ANY_THROW(reader->execute("INSERT INTO T VALUES (3)"));
    }
    snapshot.commit();
  }
  EXPECT_EQ(rows(session), 2);
}

TEST(SharedSnapshot, StaysOnTheSessionWhereItCannotBeShared) {
  {
    // In memory on SQLite: no second connection reaches it.
    Connection alone = scratchDatabase();
    const SharedSnapshot snapshot(alone, 2);
    EXPECT_EQ(snapshot.readers().empty(), !alone.isPostgresql());
  }
  ScratchSessions sessions = scratchSessions();
  Connection& session = sessions.first;
  Connection& writer = sessions.second;
  writer.execute("CREATE TABLE T(ID INTEGER PRIMARY KEY); INSERT INTO T VALUES (1)");
  {
    // Inside the session's own transaction: its changes are for nobody else to read.
    Transaction outer(session);
    session.execute("INSERT INTO T VALUES (2)");
    SharedSnapshot snapshot(session, 2);
    EXPECT_TRUE(snapshot.readers().empty());
    EXPECT_EQ(rows(session), 2);
    snapshot.commit();
  }
  EXPECT_FALSE(session.inTransaction());
  {
    // A writer in the middle of its transaction: on SQLite no moment without
    // commits can be had; a server shares the snapshot, without the writer's rows.
    Transaction writing(writer);
    writer.execute("INSERT INTO T VALUES (3)");
    SharedSnapshot snapshot(session, 2);
    EXPECT_EQ(snapshot.readers().size(), session.isPostgresql() ? 2U : 0U);
    EXPECT_EQ(rows(session), 1);
    for (Connection* reader : snapshot.readers()) EXPECT_EQ(rows(*reader), 1);
  }
}

}  // namespace

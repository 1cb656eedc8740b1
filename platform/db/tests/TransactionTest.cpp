#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/testing/ScratchDatabase.h"

using namespace apuracao::db;
using apuracao::db::testing::ScratchSessions;
using apuracao::db::testing::scratchDatabase;
using apuracao::db::testing::scratchSessions;

namespace {

class TransactionTest : public ::testing::Test {
 protected:
  TransactionTest() { c.execute("CREATE TABLE T(ID INTEGER PRIMARY KEY)"); }

  void insert(int id) { c.execute("INSERT INTO T VALUES (" + std::to_string(id) + ")"); }

  // The stored ids in order, "1,2"; empty when none.
  std::string ids() {
    std::string text;
    Query q(c, "SELECT ID FROM T ORDER BY ID");
    for (q.open(); !q.eof(); q.next()) {
      if (!text.empty()) text += ',';
      text += q.field(0).asText();
    }
    return text;
  }

  Connection c = scratchDatabase();
};

}  // namespace

TEST_F(TransactionTest, CommitKeepsTheWorkAndDestructionWithoutCommitUndoesIt) {
  {
    Transaction transaction(c);
    EXPECT_FALSE(transaction.nested());
    EXPECT_TRUE(c.inTransaction());
    insert(1);
    transaction.commit();
    EXPECT_FALSE(c.inTransaction());
    EXPECT_THROW(transaction.commit(), DbError);
  }
  {
    Transaction transaction(c);
    insert(2);
  }
  EXPECT_FALSE(c.inTransaction());
  EXPECT_EQ(ids(), "1");
}

TEST_F(TransactionTest, NestedGuardRolledBackLeavesTheOuterOpenWithItsEarlierWork) {
  Transaction outer(c);
  insert(1);
  {
    Transaction middle(c);
    EXPECT_TRUE(middle.nested());
    insert(2);
    {
      Transaction inner(c);
      insert(3);
      inner.commit();  // part of middle now, undone with it
    }
    EXPECT_TRUE(c.inTransaction());
  }
  EXPECT_TRUE(c.inTransaction());
  EXPECT_EQ(ids(), "1");
  {
    Transaction sibling(c);  // a fresh savepoint after the one that was undone
    insert(4);
    sibling.commit();
  }
  outer.commit();
  EXPECT_FALSE(c.inTransaction());
  EXPECT_EQ(ids(), "1,4");
}

TEST_F(TransactionTest, NestedCommitThenOuterRollbackUndoesBoth) {
  {
    Transaction outer(c);
    insert(1);
    Transaction inner(c);
    insert(2);
    inner.commit();
    EXPECT_TRUE(c.inTransaction());
  }
  EXPECT_FALSE(c.inTransaction());
  EXPECT_EQ(ids(), "");
}

TEST_F(TransactionTest, AFailedStatementUndoesOnlyTheNestedGuardAroundIt) {
  Transaction outer(c);
  insert(1);
  {
    Transaction inner(c);
    insert(2);
    EXPECT_THROW(insert(1), DbError);  // a server refuses every later statement of the transaction
  }
  insert(3);  // until the savepoint is rolled back
  outer.commit();
  EXPECT_EQ(ids(), "1,3");
}

TEST_F(TransactionTest, NeverEndsATransactionItDidNotBegin) {
  c.execute("BEGIN");  // the host's own transaction, begun outside any guard
  insert(1);
  {
    Transaction committed(c);
    EXPECT_TRUE(committed.nested());
    insert(2);
    committed.commit();
  }
  EXPECT_TRUE(c.inTransaction());
  {
    Transaction abandoned(c);
    insert(3);
  }
  EXPECT_TRUE(c.inTransaction());
  EXPECT_EQ(ids(), "1,2");
  c.execute("ROLLBACK");  // the host still decides: its rollback takes the committed guard's work too
  EXPECT_EQ(ids(), "");
}

TEST_F(TransactionTest, FailedCommitIsRolledBackByTheGuard) {
  c.execute(
      "CREATE TABLE CHILD(ID INTEGER PRIMARY KEY, T_ID INTEGER REFERENCES T(ID) DEFERRABLE INITIALLY DEFERRED)");
  {
    Transaction transaction(c);
    insert(1);
    c.execute("INSERT INTO CHILD VALUES (1, 99)");  // checked only at commit
    EXPECT_THROW(transaction.commit(), DbError);
    // SQLite keeps the transaction open for the guard to roll back; PostgreSQL has ended it.
    EXPECT_EQ(c.inTransaction(), !c.isPostgresql());
  }
  EXPECT_FALSE(c.inTransaction());
  EXPECT_EQ(ids(), "");
}

TEST_F(TransactionTest, GuardWhoseTransactionTheEngineAlreadyEndedIsDestroyedQuietly) {
  {
    Transaction outer(c);
    Transaction inner(c);
    insert(1);
    c.execute("ROLLBACK");  // as the engine does on some failures: the savepoint is gone
  }
  EXPECT_FALSE(c.inTransaction());
  EXPECT_EQ(ids(), "");
}

TEST(TransactionReading, ReadTransactionSeesOneSnapshotAndLeavesWritersFree) {
  ScratchSessions sessions = scratchSessions();
  Connection& reader = sessions.first;
  Connection& writer = sessions.second;
  writer.execute("CREATE TABLE T(ID INTEGER PRIMARY KEY); INSERT INTO T VALUES (1)");
  const auto count = [&reader] { return Query(reader, "SELECT COUNT(*) FROM T").scalar().asInt(); };
  {
    Transaction snapshot(reader, Transaction::Kind::Read);
    EXPECT_EQ(count(), 1);
    writer.execute("INSERT INTO T VALUES (2)");  // no lock held against it
    EXPECT_EQ(count(), 1);
    snapshot.commit();
  }
  EXPECT_EQ(count(), 2);
}

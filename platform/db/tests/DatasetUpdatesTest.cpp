/*
 * Exercises the cached-update cycle of a Dataset wired to the ITEM table. Local edits, appends and
 * removes stay in the dataset as records with an update status. applyUpdates sends them through
 * the insert, modify and delete statements, and commitUpdates then marks them clean. Each test
 * starts from the three fetched rows and checks the table, as rows() prints it, against kStored.
 * The expected order is applyUpdates inside or outside a caller's Transaction, then that
 * transaction's commit, then commitUpdates; a failed apply leaves both the table and the dataset's
 * statuses and values as they were.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/db/tests/DatasetTestDatabase.h"

using namespace apuracao::db;
using apuracao::db::testing::ItemDatabase;

namespace {

// The table as the fixture's constructor filled it, in rows() format: null shows as ~, and row 3's
// empty OBS shows as nothing after the last '|'.
constexpr const char* kStored = "1|Caneta|2.5|2024-03-31|azul;2|Lápis|1|~|~;3|Borracha|~|~|";

class DatasetUpdatesTest : public ::testing::Test {
 protected:
  // Every test gets a fresh scratch database and a dataset already open on its three rows,
  // positioned on the first.
  DatasetUpdatesTest() {
    items.wire(ds);
    ds.open();
  }

  // Changes one of each kind: renames 1, deletes 2, appends 4.
  void changeOneOfEach() {
    ds.first();
    ds.edit();
    ds.fieldByName("NOME").setText("Caneta azul");
    // The comma is taken as the decimal separator: the stored row reads back as 3.75.
    ds.fieldByName("VALOR").setText("3,75");
    ds.post();
    // next() lands on row 2, so remove() drops it and leaves records 1, 3 and the appended 4.
    ds.next();
    ds.remove();
    ds.append();
    ds.fieldByName("ID").setValue(4);
    ds.fieldByName("NOME").setText("Régua");
    // Given in day/month/year form; it is stored as 2024-02-01.
    ds.fieldByName("DATA").setText("01/02/2024");
    ds.post();
  }

  // Declared before ds, because members are built in declaration order and ds needs the connection
  // to exist.
  ItemDatabase items;
  Dataset ds{items.db};
};

}  // namespace

TEST_F(DatasetUpdatesTest, ApplyRunsInsideTheCallersTransactionAndCommitMarksClean) {
  changeOneOfEach();
  // The two kept rows plus the append; the removed row no longer counts.
  EXPECT_EQ(ds.recordCount(), 3u);
  {
    Transaction transaction(items.db);
    ds.applyUpdates();
    EXPECT_TRUE(items.db.inTransaction());  // left to the caller
    EXPECT_TRUE(ds.updatesPending());       // until commitUpdates
    transaction.commit();
  }
  // Called only after the caller's commit, so records drop their pending status and their old
  // values become the sent values, as the check on Régua's old value shows.
  ds.commitUpdates();

  EXPECT_EQ(items.rows(), "1|Caneta azul|3.75|2024-03-31|azul;3|Borracha|~|~|;4|Régua|~|2024-02-01|~");
  EXPECT_FALSE(ds.updatesPending());
  for (std::size_t r = 0; r < ds.recordCount(); ++r) EXPECT_EQ(ds.updateStatusAt(r), UpdateStatus::Unmodified);
  ds.last();
  EXPECT_EQ(ds.fieldByName("NOME").oldValue(), Value("Régua"));
  ds.applyUpdates();  // nothing pending: nothing sent
  // Once committed there is nothing local to undo, so the count stays 3.
  ds.cancelUpdates();
  EXPECT_EQ(ds.recordCount(), 3u);
}

TEST_F(DatasetUpdatesTest, FailedApplyKeepsEveryRecordValueAndStatus) {
  changeOneOfEach();
  ds.locate("ID", 3);
  ds.edit();
  ds.fieldByName("NOME").setText("Régua");  // clashes with the inserted record's name
  ds.post();

  {
    Transaction transaction(items.db);
    try {
      // The clash comes from the modify of record 3 or the insert of 4, whichever runs second; the
      // table check below shows that everything the apply sent was undone.
      ds.applyUpdates();
      FAIL() << "applied";
    } catch (const DbError& e) {
      EXPECT_NE(upperName(e.what()).find("UNIQUE"), std::string::npos) << e.what();  // the engine's own words
    }
    EXPECT_TRUE(items.db.inTransaction());
    EXPECT_EQ(items.rows(), kStored);  // only the apply was undone: the caller's transaction goes on
  }
  // The transaction ends without a commit, and the table still holds the fetched rows.
  EXPECT_EQ(items.rows(), kStored);

  // Nothing moved: statuses, user's values and old values are those of before the apply.
  EXPECT_EQ(ds.recordCount(), 3u);
  // Records are in dataset order: 1 and 3 are modified and the appended 4 is inserted, while the
  // removed 2 is not among them.
  EXPECT_EQ(ds.updateStatusAt(0), UpdateStatus::Modified);
  EXPECT_EQ(ds.updateStatusAt(1), UpdateStatus::Modified);
  EXPECT_EQ(ds.updateStatusAt(2), UpdateStatus::Inserted);
  EXPECT_EQ(ds.valueAt(0, ds.fieldByName("NOME")), Value("Caneta azul"));
  EXPECT_EQ(ds.fieldByName("NOME").value(), Value("Régua"));
  EXPECT_EQ(ds.fieldByName("NOME").oldValue(), Value("Borracha"));

  // The window puts the user back on their input, who corrects it and saves again.
  ds.edit();
  // Editing again after the failure shows the user's own value, not the stored one.
  EXPECT_EQ(ds.state(), DatasetState::Edit);
  EXPECT_EQ(ds.fieldByName("NOME").asString(), "Régua");
  ds.fieldByName("NOME").setText("Borracha branca");
  {
    Transaction transaction(items.db);
    ds.applyUpdates();  // posts the edit first
    transaction.commit();
  }
  ds.commitUpdates();
  EXPECT_EQ(items.rows(),
            "1|Caneta azul|3.75|2024-03-31|azul;3|Borracha branca|~|~|;4|Régua|~|2024-02-01|~");
}

TEST_F(DatasetUpdatesTest, FailedApplyWithoutATransactionWritesNothing) {
  changeOneOfEach();
  ds.last();
  ds.edit();
  ds.fieldByName("NOME").clear();  // NOT NULL, reached after the delete and the modify ran
  ds.post();
  // No Transaction is open here, so the apply undoes its own work: no transaction is left behind
  // and the table stays at kStored.
  EXPECT_THROW(ds.applyUpdates(), DbError);
  EXPECT_FALSE(items.db.inTransaction());
  EXPECT_EQ(items.rows(), kStored);
  // Record 4 keeps its Inserted status, so a corrected retry would insert it again.
  EXPECT_EQ(ds.updateStatusAt(2), UpdateStatus::Inserted);
}

TEST_F(DatasetUpdatesTest, DeleteThenApplyRemovesTheStoredRow) {
  // moveTo is zero-based: this is the record with ID 2.
  ds.moveTo(1);
  ds.remove();
  EXPECT_EQ(ds.recordCount(), 2u);
  // After a remove, the current record is the one that followed it.
  EXPECT_EQ(ds.fieldByName("ID").asInteger(), 3);
  EXPECT_TRUE(ds.updatesPending());
  EXPECT_EQ(items.rows(), kStored);
  ds.appendRecord({5, "Lápis"});  // reuses the deleted name: deletions go first
  ds.applyUpdates();
  ds.commitUpdates();
  EXPECT_EQ(items.rows(), "1|Caneta|2.5|2024-03-31|azul;3|Borracha|~|~|;5|Lápis|~|~|~");
  // After commitUpdates the delete is final, so cancelUpdates cannot bring row 2 back.
  ds.cancelUpdates();  // the changes are no longer local
  EXPECT_EQ(ds.recordCount(), 3u);
}

TEST_F(DatasetUpdatesTest, CancelUpdatesRestoresWhatWasFetched) {
  changeOneOfEach();
  ds.first();
  ds.edit();
  ds.fieldByName("OBS").setText("em edição");
  // cancelUpdates also drops the unposted OBS edit and returns the dataset to Browse.
  ds.cancelUpdates();
  EXPECT_EQ(ds.state(), DatasetState::Browse);
  EXPECT_FALSE(ds.updatesPending());
  ASSERT_EQ(ds.recordCount(), 3u);
  const Field& nome = ds.fieldByName("NOME");
  EXPECT_EQ(ds.valueAt(0, nome), Value("Caneta"));
  EXPECT_EQ(ds.valueAt(0, ds.fieldByName("VALOR")), Value(Decimal::fromText("2.5")));
  EXPECT_EQ(ds.valueAt(0, ds.fieldByName("OBS")), Value("azul"));
  EXPECT_EQ(ds.valueAt(1, nome), Value("Lápis"));
  EXPECT_EQ(ds.valueAt(2, nome), Value("Borracha"));
  for (std::size_t r = 0; r < ds.recordCount(); ++r) EXPECT_EQ(ds.updateStatusAt(r), UpdateStatus::Unmodified);
  // Nothing is pending, so the apply sends nothing and the table keeps the fetched rows.
  ds.applyUpdates();
  EXPECT_EQ(items.rows(), kStored);
}

TEST_F(DatasetUpdatesTest, OldValuesFindTheRowWhenItsKeyChanges) {
  ds.edit();
  ds.fieldByName("ID").setValue(10);
  ds.post();
  ds.applyUpdates();
  ds.commitUpdates();
  EXPECT_EQ(items.rows(), "2|Lápis|1|~|~;3|Borracha|~|~|;10|Caneta|2.5|2024-03-31|azul");
  // After commitUpdates the old ID is the sent 10, which the next modify binds as :OLD_ID.
  EXPECT_EQ(ds.fieldByName("ID").oldValue(), Value(std::int64_t{10}));

  ds.edit();
  ds.fieldByName("ID").setValue(11);  // the old key is now 10, not the fetched 1
  ds.post();
  ds.applyUpdates();
  ds.commitUpdates();
  EXPECT_EQ(items.rows(), "2|Lápis|1|~|~;3|Borracha|~|~|;11|Caneta|2.5|2024-03-31|azul");
}

TEST_F(DatasetUpdatesTest, AModifyThatFindsNoRowIsAFailureNotASuccess) {
  items.db.execute("DELETE FROM ITEM WHERE ID = 1");  // someone else removed it
  ds.edit();
  ds.fieldByName("VALOR").setValue(9);
  ds.post();
  try {
    ds.applyUpdates();
    FAIL() << "applied";
  } catch (const DbError& e) {
    // The modify ran without an engine error but changed no row; with requireOneRowPerUpdate left
    // on, that zero count is raised as a DbError.
    EXPECT_STREQ(e.what(),
                 "Update failed: the modify statement of Dataset 'MainTable' changed 0 rows instead of one "
                 "(the record was changed or deleted by another user)");
  }
  EXPECT_EQ(ds.updateStatus(), UpdateStatus::Modified);
  // Turned off, the same zero-row modify is accepted.
  ds.requireOneRowPerUpdate = false;
  ds.applyUpdates();
}

TEST_F(DatasetUpdatesTest, StatementsMayUseTheDatasetsParameters) {
  items.db.execute("CREATE TABLE LOG(ID INTEGER, USUARIO TEXT)");
  // The lower-case :usuario still gets the parameter set as USUARIO, so parameter names match
  // regardless of case.
  ds.insertSql = {"INSERT INTO LOG(ID, USUARIO) VALUES (:ID, :usuario)"};
  ds.setParam("USUARIO", "ana");
  ds.appendRecord({5, "Cola"});
  ds.applyUpdates();
  EXPECT_EQ(Query(items.db, "SELECT USUARIO FROM LOG WHERE ID = 5").scalar(), Value("ana"));
}

TEST_F(DatasetUpdatesTest, WithoutUpdateStatementsChangesCannotBeSent) {
  ds.modifySql.clear();
  ds.edit();
  ds.fieldByName("VALOR").setValue(9);
  ds.post();
  ds.moveTo(1);
  ds.remove();  // the delete statement exists, but nothing is sent unless all can be
  try {
    // The missing modify statement refuses the whole apply before anything is sent, so the delete
    // of row 2 does not run either.
    ds.applyUpdates();
    FAIL() << "applied";
  } catch (const DbError& e) {
    EXPECT_STREQ(e.what(), "Dataset 'MainTable' has no modify statement: its changes cannot be saved");
  }
  EXPECT_EQ(items.rows(), kStored);
  EXPECT_TRUE(ds.updatesPending());
}

TEST_F(DatasetUpdatesTest, AValueStoredOutsideTheEditIsTakenAsStoredWhileTheEditGoesOn) {
  ds.edit();
  ds.fieldByName("VALOR").setValue(9);
  items.db.execute("UPDATE ITEM SET NOME = 'Caneta nova' WHERE ID = 1");  // the screen's own statement
  // Sets both the field's old value and its current value to what the screen stored, while the
  // edit of VALOR to 9 goes on.
  ds.acceptStoredValue(ds.fieldByName("NOME"), Value("Caneta nova"));
  EXPECT_EQ(ds.fieldByName("NOME").oldValue(), Value("Caneta nova"));
  ds.post();
  ds.applyUpdates();  // the modify finds the row by what is stored now
  ds.commitUpdates();
  EXPECT_EQ(items.rows(), "1|Caneta nova|9|2024-03-31|azul;2|Lápis|1|~|~;3|Borracha|~|~|");

  ds.edit();
  items.db.execute("UPDATE ITEM SET NOME = 'Caneta velha' WHERE ID = 1");
  ds.acceptStoredValue(ds.fieldByName("NOME"), Value("Caneta velha"));
  ds.cancel();  // the stored value stays, not the one from before the edit
  EXPECT_EQ(ds.fieldByName("NOME").asString(), "Caneta velha");
  // The accepted value counts as stored, not as a change, so nothing is pending.
  EXPECT_FALSE(ds.updatesPending());
}

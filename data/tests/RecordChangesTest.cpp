/*
 * Tests RegistroAlterado, which reports whether the dataset's current record holds user changes.
 * It answers false for a null pointer, a closed dataset and a browsing one; in edit mode only
 * changes in a field's shown text count, while memo content and values typed into a new record
 * count as changes.
 */
#include "data/RecordChanges.h"

#include <gtest/gtest.h>

#include "platform/db/Dataset.h"

using namespace apuracao;
using apuracao::data::RegistroAlterado;

namespace {

// An in-memory dataset with one saved record: NOME "A", OBS null, VALOR 1.50.
class RecordChangesTest : public ::testing::Test {
 protected:
  // commitUpdates turns the appended row into a saved record, so edit() later compares against
  // "A", null, 1.50 and a null memo.
  void SetUp() override {
    dataset.defineField("NOME", db::FieldType::Text, 40);
    dataset.defineField("OBS", db::FieldType::Text, 40);
    dataset.defineField("VALOR", db::FieldType::Decimal);
    dataset.defineField("NOTAS", db::FieldType::Memo);
    dataset.openEmpty();
    dataset.appendRecord({"A", nullptr, db::Decimal::fromText("1.50"), nullptr});
    dataset.commitUpdates();
  }

  db::Dataset dataset;
};

}  // namespace

TEST_F(RecordChangesTest, NothingToAskWithoutAnOpenRecord) {
  EXPECT_FALSE(RegistroAlterado(nullptr));
  db::Dataset closed;
  EXPECT_FALSE(RegistroAlterado(&closed));
  EXPECT_FALSE(RegistroAlterado(&dataset));  // browsing
}

TEST_F(RecordChangesTest, EditCountsOnlyChangesOfTheTextShown) {
  dataset.edit();
  // Each value here shows the same text as before: "A" stays "A", null shows as "", and 1.5 shows
  // as 1.50.
  dataset.fieldByName("NOME").setValue("A");
  dataset.fieldByName("OBS").setValue("");
  dataset.fieldByName("VALOR").setValue(db::Decimal::fromText("1.5"));
  EXPECT_FALSE(RegistroAlterado(&dataset));  // A → A, null → "", 1.50 → 1.5

  dataset.fieldByName("NOME").setValue("B");
  EXPECT_TRUE(RegistroAlterado(&dataset));
}

TEST_F(RecordChangesTest, MemoContentChangeAndInsertedValuesCount) {
  dataset.edit();
  dataset.fieldByName("NOTAS").setValue("texto");
  EXPECT_TRUE(RegistroAlterado(&dataset));
  dataset.cancel();

  // A freshly appended record with nothing set counts as unchanged; setting one field makes it
  // changed.
  dataset.append();
  EXPECT_FALSE(RegistroAlterado(&dataset));
  dataset.fieldByName("OBS").setValue("x");
  EXPECT_TRUE(RegistroAlterado(&dataset));
  dataset.cancel();

  // A dataset that never had a saved record, to check that insert() on an empty set behaves like
  // append.
  db::Dataset empty;
  empty.defineField("NOME", db::FieldType::Text, 10);
  empty.openEmpty();
  empty.insert();
  empty.fieldByName("NOME").setValue("novo");
  EXPECT_TRUE(RegistroAlterado(&empty));
}

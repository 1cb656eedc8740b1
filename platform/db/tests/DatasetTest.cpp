/*
 * Tests a query-backed Dataset over ItemDatabase's ITEM table: field typing from declared columns,
 * navigation and locate, query parameters, the cached-update cycle (edit, post, cancel, remove,
 * applyUpdates, commitUpdates), aborted before-events, calculated fields, refresh, and fields
 * defined in code. The fixture wires the database to the dataset and opens it, so each test starts
 * in browse state on the record with ID 1 of three. Posted changes stay in the dataset until
 * applied and committed; items.rows() shows the table itself, so tests use it to tell sent changes
 * from unsent ones.
 */
#include "platform/db/Dataset.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/db/DbError.h"
#include "platform/db/tests/DatasetTestDatabase.h"

using namespace apuracao::db;
using apuracao::db::testing::ItemDatabase;

namespace {

class DatasetTest : public ::testing::Test {
 protected:
  DatasetTest() {
    items.wire(ds);
    ds.open();
  }
  ItemDatabase items;
  Dataset ds{items.db};
};

// Returns the DbError message, or "no error" when the action succeeds; exceptions of any other
// type propagate.
std::string messageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const DbError& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace

// Field names are matched case-insensitively ("id" finds ID). A NUMBER(15,2) column gives a
// Decimal of size 2; for expression columns COUNT(*) gives Integer, MAX(NOME) Text, and a bare
// NULL falls back to Text.
TEST_F(DatasetTest, FieldsTakeTheirTypesFromTheDeclaredColumns) {
  ASSERT_EQ(ds.fieldCount(), 5u);
  EXPECT_EQ(ds.fieldByName("id").type(), FieldType::Integer);
  EXPECT_EQ(ds.fieldByName("NOME").type(), FieldType::Text);
  EXPECT_EQ(ds.fieldByName("NOME").size(), 40);
  EXPECT_EQ(ds.fieldByName("VALOR").type(), FieldType::Decimal);
  EXPECT_EQ(ds.fieldByName("VALOR").size(), 2);
  EXPECT_EQ(ds.fieldByName("DATA").type(), FieldType::Date);
  EXPECT_EQ(ds.fieldByName("OBS").type(), FieldType::Text);  // TEXT: a type name both engines take
  EXPECT_EQ(ds.fieldByName("VALOR").value(), Value(Decimal::fromText("2.5")));
  EXPECT_EQ(ds.fieldByName("DATA").asDate(), Date(2024, 3, 31));
  // findField reports a missing name with nullptr where fieldByName throws.
  EXPECT_EQ(ds.findField("PRECO"), nullptr);
  EXPECT_EQ(messageOf([&] { (void)ds.fieldByName("PRECO"); }), "Field 'PRECO' not found");

  Dataset expressions(items.db);
  expressions.sql = {"SELECT COUNT(*) N, MAX(NOME) M, NULL Z FROM ITEM"};
  expressions.open();
  EXPECT_EQ(expressions.fieldByName("N").type(), FieldType::Integer);
  EXPECT_EQ(expressions.fieldByName("M").type(), FieldType::Text);
  EXPECT_EQ(expressions.fieldByName("Z").type(), FieldType::Text);
}

// next() at the last record sets eof but stays there, so recNo is still 2. prior() from record 0
// sets bof. locate is case-sensitive, leaves the position alone when nothing matches, and converts
// its text to the field's type, so "1,00" finds the VALOR 1 at recNo 1. moveTo(3) on three records
// throws.
TEST_F(DatasetTest, NavigatesAndLocates) {
  std::vector<std::int64_t> ids;
  for (ds.first(); !ds.eof(); ds.next()) ids.push_back(ds.fieldByName("ID").asInteger());
  EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(ds.recNo(), 2u);  // next() at the last record stays there

  ds.last();
  EXPECT_TRUE(ds.eof());
  ds.prior();
  ds.prior();
  EXPECT_FALSE(ds.bof());
  ds.prior();
  EXPECT_TRUE(ds.bof());
  EXPECT_EQ(ds.recNo(), 0u);

  EXPECT_TRUE(ds.locate("NOME", "Borracha"));
  EXPECT_EQ(ds.recNo(), 2u);
  EXPECT_FALSE(ds.locate("NOME", "borracha"));
  EXPECT_EQ(ds.recNo(), 2u);
  EXPECT_TRUE(ds.locate("VALOR", "1,00"));  // converted to the field's type before comparing
  EXPECT_EQ(ds.recNo(), 1u);
  EXPECT_THROW(ds.moveTo(3), DbError);
}

// An unbound :minimo makes open() throw and leaves the dataset closed; beforeOpen is the place to
// bind it, and the name is matched case-insensitively. ID >= 2 keeps 2 of the 3 rows.
TEST_F(DatasetTest, ParametersOfTheQueryAreRequiredAndUsed) {
  Dataset filtered(items.db);
  filtered.sql = {"SELECT ID FROM ITEM WHERE ID >= :minimo ORDER BY ID"};
  EXPECT_THROW(filtered.open(), DbError);
  EXPECT_FALSE(filtered.isActive());
  filtered.beforeOpen = [](Dataset& d) { d.setParam(":MINIMO", 2); };
  filtered.open();
  EXPECT_EQ(filtered.recordCount(), 2u);
  EXPECT_EQ(filtered.fieldByName("ID").asInteger(), 2);
}

// post() keeps the change in memory only: the record becomes Modified, oldValue keeps the fetched
// "Caneta", and the table still holds the old row. cancel() returns to the posted value, and
// typing the fetched value back leaves the record Unmodified with nothing pending.
TEST_F(DatasetTest, PostKeepsTheChangeInMemoryAndCancelReturnsToThePostedValues) {
  Field& nome = ds.fieldByName("NOME");
  ds.edit();
  EXPECT_EQ(ds.state(), DatasetState::Edit);
  nome.setText("Caneta azul");
  ds.post();
  EXPECT_EQ(ds.state(), DatasetState::Browse);
  EXPECT_EQ(ds.updateStatus(), UpdateStatus::Modified);
  EXPECT_EQ(nome.asString(), "Caneta azul");
  EXPECT_EQ(nome.oldValue(), Value("Caneta"));
  EXPECT_TRUE(ds.updatesPending());
  EXPECT_NE(items.rows().find("1|Caneta|"), std::string::npos);  // nothing sent yet

  ds.edit();
  nome.setText("Caneta preta");
  ds.cancel();
  EXPECT_EQ(nome.asString(), "Caneta azul");
  EXPECT_EQ(ds.state(), DatasetState::Browse);

  ds.edit();
  nome.setText("Caneta");  // back to the fetched value: nothing left to send
  ds.post();
  EXPECT_EQ(ds.updateStatus(), UpdateStatus::Unmodified);
  EXPECT_FALSE(ds.updatesPending());
}

// insert() at recNo 1 places the new record there, pushing ID 2 down; onNewRecord fills defaults,
// whose oldValue is null. cancel() removes the record and returns to the one that was current.
TEST_F(DatasetTest, InsertThenCancelLeavesNoRecordBehind) {
  ds.onNewRecord = [](Dataset& d) { d.fieldByName("VALOR").setValue(0); };
  ds.moveTo(1);
  ds.insert();
  EXPECT_EQ(ds.state(), DatasetState::Insert);
  EXPECT_EQ(ds.recordCount(), 4u);
  EXPECT_EQ(ds.recNo(), 1u);
  EXPECT_EQ(ds.fieldByName("VALOR").value(), Value(Decimal(0)));
  EXPECT_TRUE(ds.fieldByName("VALOR").oldValue().isNull());
  ds.fieldByName("NOME").setText("Régua");
  ds.cancel();
  EXPECT_EQ(ds.state(), DatasetState::Browse);
  EXPECT_EQ(ds.recordCount(), 3u);
  EXPECT_EQ(ds.fieldByName("ID").asInteger(), 2);  // back on the record that was current
  EXPECT_FALSE(ds.updatesPending());

  // Defaults that fail (a sequence that does not exist, say) leave no record to post later.
  for (Dataset::Handler Dataset::*defaults : {&Dataset::onNewRecord, &Dataset::afterInsert}) {
    ds.*defaults = [](Dataset& d) {
      d.fieldByName("VALOR").setValue(1);
      throw DbError("Sequence SQ_ITEM não existe!");
    };
    EXPECT_THROW(ds.append(), DbError);
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    EXPECT_EQ(ds.recordCount(), 3u);
    EXPECT_EQ(ds.fieldByName("ID").asInteger(), 2);
    ds.*defaults = nullptr;
  }
}

// Leaving an appended record that holds only onNewRecord defaults drops it; leaving one with typed
// input posts it as Inserted. An edit left open is likewise posted when locate moves away, making
// record 0 Modified.
TEST_F(DatasetTest, MovingAwayPostsTypedInputAndDropsAnUntouchedNewRecord) {
  ds.onNewRecord = [](Dataset& d) { d.fieldByName("VALOR").setValue(0); };
  ds.append();
  ds.first();  // only defaults: nothing worth keeping
  EXPECT_EQ(ds.recordCount(), 3u);
  EXPECT_EQ(ds.state(), DatasetState::Browse);

  ds.append();
  ds.fieldByName("ID").setValue(4);
  ds.fieldByName("NOME").setText("Régua");
  ds.first();
  EXPECT_EQ(ds.recordCount(), 4u);
  EXPECT_EQ(ds.updateStatusAt(3), UpdateStatus::Inserted);

  ds.edit();
  ds.fieldByName("NOME").setText("Caneta azul");
  EXPECT_TRUE(ds.locate("ID", 2));
  EXPECT_EQ(ds.updateStatusAt(0), UpdateStatus::Modified);
  EXPECT_EQ(ds.valueAt(0, ds.fieldByName("NOME")), Value("Caneta azul"));
}

// The required check runs after beforePost, so a handler can still fill the field. A refusal keeps
// Insert state and the typed ID; 9.90 reads back as "9,9", with no trailing zero.
TEST_F(DatasetTest, RequiredFieldIsCheckedAfterBeforePostAndNamedByItsLabel) {
  Field& valor = ds.fieldByName("VALOR");
  valor.required = true;
  valor.displayLabel = "Valor unitário";
  ds.append();
  ds.fieldByName("ID").setValue(4);
  EXPECT_EQ(messageOf([&] { ds.post(); }), "Field 'Valor unitário' must have a value");
  EXPECT_EQ(ds.state(), DatasetState::Insert);
  EXPECT_EQ(ds.fieldByName("ID").asInteger(), 4);

  ds.beforePost = [](Dataset& d) {
    if (d.fieldByName("VALOR").isNull()) d.fieldByName("VALOR").setValue(Decimal::fromText("9.90"));
  };
  ds.fieldByName("NOME").setText("Régua");
  ds.post();
  EXPECT_EQ(ds.state(), DatasetState::Browse);
  EXPECT_EQ(valor.text(), "9,9");
}

// Each case uses its own fresh database and dataset, so one case's abort cannot affect the next.
// An Abort thrown from the before-handler must propagate and leave state, count, position, NOME
// and pending updates exactly as they were; in the "open" case the dataset is closed, so NOME is
// not checked.
TEST_F(DatasetTest, BeforeEventThatAbortsLeavesTheDatasetAsItWas) {
  struct Case {
    const char* name;
    Dataset::Handler Dataset::*event;
    std::function<void(Dataset&)> prepare;
    std::function<void(Dataset&)> operation;
  };
  const std::vector<Case> cases = {
      {"edit", &Dataset::beforeEdit, {}, [](Dataset& d) { d.edit(); }},
      {"insert", &Dataset::beforeInsert, {}, [](Dataset& d) { d.insert(); }},
      {"append", &Dataset::beforeInsert, {}, [](Dataset& d) { d.append(); }},
      {"post", &Dataset::beforePost, [](Dataset& d) { d.edit(); d.fieldByName("NOME").setText("X"); },
       [](Dataset& d) { d.post(); }},
      {"cancel", &Dataset::beforeCancel, [](Dataset& d) { d.edit(); d.fieldByName("NOME").setText("X"); },
       [](Dataset& d) { d.cancel(); }},
      {"delete", &Dataset::beforeDelete, {}, [](Dataset& d) { d.remove(); }},
      {"scroll", &Dataset::beforeScroll, {}, [](Dataset& d) { d.next(); }},
      {"close", &Dataset::beforeClose, {}, [](Dataset& d) { d.close(); }},
      {"open", &Dataset::beforeOpen, [](Dataset& d) { d.close(); }, [](Dataset& d) { d.open(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ItemDatabase fresh;
    Dataset d(fresh.db);
    fresh.wire(d);
    d.open();
    if (c.prepare) c.prepare(d);
    const DatasetState state = d.state();
    const std::size_t count = d.recordCount();
    const std::size_t position = d.recNo();
    const Value nome = d.isActive() ? d.fieldByName("NOME").value() : Value();
    // Set after prepare(), so preparing never runs the aborting handler.
    d.*(c.event) = [](Dataset&) { throw Abort(); };
    EXPECT_THROW(c.operation(d), Abort);
    EXPECT_EQ(d.state(), state);
    EXPECT_EQ(d.recordCount(), count);
    EXPECT_EQ(d.recNo(), position);
    if (d.isActive()) {
      EXPECT_EQ(d.fieldByName("NOME").value(), nome);
    }
    EXPECT_FALSE(d.updatesPending());
  }
}

// Stored '' (record 2) reads back as empty text and stored NULL (record 1) as null. Typing "" into
// a text field gives empty text, not null, and counts as a modification; in date and decimal
// fields empty or blank text gives null.
TEST_F(DatasetTest, EmptyTextIsNotNullInTextFields) {
  ds.moveTo(2);
  Field& obs = ds.fieldByName("OBS");
  EXPECT_FALSE(obs.isNull());  // stored '' comes back as empty text
  EXPECT_EQ(obs.asString(), "");
  ds.moveTo(1);
  EXPECT_TRUE(obs.isNull());

  ds.edit();
  obs.setText("");
  EXPECT_FALSE(obs.isNull());
  EXPECT_TRUE(obs.modified());
  ds.fieldByName("DATA").setText("");  // other types: empty text is null
  EXPECT_TRUE(ds.fieldByName("DATA").isNull());
  ds.fieldByName("VALOR").setText("  ");
  EXPECT_TRUE(ds.fieldByName("VALOR").isNull());
  ds.post();
  EXPECT_EQ(ds.updateStatus(), UpdateStatus::Modified);  // null became empty text
}

// Typing the value already held is no modification. oldValue stays the fetched value across posts
// and later edits until updates are sent, and a new record's old values are null.
TEST_F(DatasetTest, OldValuesAndModifiedFlagsDescribeTheRecordInWork) {
  Field& obs = ds.fieldByName("OBS");
  Field& nome = ds.fieldByName("NOME");
  ds.edit();
  EXPECT_FALSE(obs.modified());
  obs.setText("azul");  // the same content: not a modification
  EXPECT_FALSE(obs.modified());
  EXPECT_FALSE(ds.recordModified());
  obs.setText("verde");
  EXPECT_TRUE(obs.modified());
  EXPECT_FALSE(nome.modified());
  EXPECT_EQ(obs.oldValue(), Value("azul"));
  ds.post();
  EXPECT_FALSE(obs.modified());

  ds.edit();  // a second edit still compares with the fetched value
  EXPECT_EQ(obs.oldValue(), Value("azul"));
  EXPECT_EQ(obs.value(), Value("verde"));
  ds.cancel();

  ds.insert();
  EXPECT_TRUE(nome.oldValue().isNull());
  EXPECT_TRUE(nome.isNull());
}

// Removing an inserted record that was never sent leaves nothing pending. Removing a record under
// edit discards the typed input, drops the record and moves to the next (ID 2); cancelUpdates
// brings back the fetched values. remove() on an empty dataset throws.
TEST_F(DatasetTest, RemoveDropsAnInsertedRecordAndDiscardsUnpostedInput) {
  ds.append();
  ds.fieldByName("ID").setValue(4);
  ds.fieldByName("NOME").setText("Régua");
  ds.post();
  ds.remove();  // never sent: simply gone
  EXPECT_EQ(ds.recordCount(), 3u);
  EXPECT_FALSE(ds.updatesPending());

  ds.first();
  ds.edit();
  ds.fieldByName("NOME").setText("Caneta azul");
  ds.remove();
  EXPECT_EQ(ds.state(), DatasetState::Browse);
  EXPECT_EQ(ds.recordCount(), 2u);
  EXPECT_EQ(ds.fieldByName("ID").asInteger(), 2);
  ds.cancelUpdates();
  EXPECT_EQ(ds.fieldByName("NOME").asString(), "Caneta");  // restored as fetched

  Dataset empty(items.db);
  empty.sql = {"SELECT ID FROM ITEM WHERE ID < 0"};
  empty.open();
  EXPECT_TRUE(empty.isEmpty());
  EXPECT_THROW(empty.remove(), DbError);
}

// Calculated fields are defined while closed. onCalcFields runs once per fetched record (3 calls)
// and again when an edited field changes, so DOBRO follows VALOR from 2.5 to 5 and from 10 to 20;
// writing DOBRO in browse state throws.
TEST_F(DatasetTest, CalculatedFieldsAreFilledWhenReadAndWhileEditing) {
  ds.close();
  Field& dobro = ds.defineCalculatedField("DOBRO", FieldType::Decimal);
  int calls = 0;
  ds.onCalcFields = [&](Dataset& d) {
    ++calls;
    d.fieldByName("DOBRO").setValue(d.fieldByName("VALOR").asDecimal() * 2);
  };
  ds.open();
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(ds.fieldCount(), 6u);
  EXPECT_EQ(dobro.value(), Value(Decimal(5)));
  EXPECT_EQ(ds.valueAt(1, dobro), Value(Decimal(2)));
  EXPECT_THROW(dobro.setValue(1), DbError);  // browse state

  ds.edit();
  ds.fieldByName("VALOR").setText("10");
  EXPECT_EQ(dobro.value(), Value(Decimal(20)));
  ds.applyUpdates();  // calculated fields are not columns of the statements
  ds.commitUpdates();
  EXPECT_NE(items.rows().find("1|Caneta|10|"), std::string::npos);
}

// refresh() runs the query again and returns to the same ID, not the same position: the new row
// with ID 0 moves ID 2 from recNo 1 to 2. It throws while editing or while posted changes are
// unsent, and works again after cancelUpdates.
TEST_F(DatasetTest, RefreshReadsAgainAndReturnsToTheSameKey) {
  ds.moveTo(1);
  // Written straight to the table, bypassing the dataset, so only a refresh can show the changes.
  items.db.execute("INSERT INTO ITEM(ID, NOME) VALUES (0, 'Apontador'); UPDATE ITEM SET VALOR = 7 WHERE ID = 2");
  ds.refresh();
  EXPECT_EQ(ds.recordCount(), 4u);
  EXPECT_EQ(ds.recNo(), 2u);
  EXPECT_EQ(ds.fieldByName("ID").asInteger(), 2);
  EXPECT_EQ(ds.fieldByName("VALOR").asDecimal(), Decimal(7));

  ds.edit();
  ds.fieldByName("VALOR").setValue(8);
  EXPECT_THROW(ds.refresh(), DbError);
  ds.post();
  EXPECT_THROW(ds.refresh(), DbError);  // would lose the posted change
  ds.cancelUpdates();
  ds.refresh();
}

// With no connection, open() throws and openEmpty() starts an empty list. appendRecord converts
// each value to its field's type ("S" becomes true), ignores readOnly, and adds nothing when a
// value is refused. Appended rows count as pending updates; applyUpdates throws with no connection
// to send them to, while commitUpdates just clears them.
TEST(DatasetInMemory, FieldsDefinedByCodeHoldRowsWithoutAQuery) {
  Dataset list;
  list.defineField("CODIGO", FieldType::Integer);
  list.defineField("DESCRICAO", FieldType::Text, 60).displayLabel = "Descrição";
  list.defineField("ATIVO", FieldType::Boolean);
  EXPECT_THROW(list.open(), DbError);  // no connection to run a query on
  list.openEmpty();
  EXPECT_TRUE(list.isEmpty());
  list.fieldByName("CODIGO").readOnly = true;  // for the user; code filling the list may set it
  list.appendRecord({1, "Um", "S"});
  list.appendRecord({2, "Dois", false});
  EXPECT_EQ(list.recordCount(), 2u);
  EXPECT_EQ(list.fieldByName("DESCRICAO").asString(), "Dois");
  EXPECT_EQ(list.valueAt(0, list.fieldByName("ATIVO")), Value(true));
  EXPECT_THROW(list.appendRecord({"três"}), DbError);  // not an integer
  EXPECT_EQ(list.recordCount(), 2u);
  EXPECT_EQ(list.state(), DatasetState::Browse);
  list.edit();
  EXPECT_THROW(list.fieldByName("CODIGO").setValue(3), DbError);
  list.cancel();

  EXPECT_TRUE(list.updatesPending());
  EXPECT_THROW(list.applyUpdates(), DbError);  // nowhere to send them
  list.commitUpdates();
  EXPECT_FALSE(list.updatesPending());
  EXPECT_THROW(list.defineField("OUTRO", FieldType::Text), DbError);  // only while closed
}

// A field defined before open() forces its column's type and keeps its identity and settings
// across reopening. open() fails and leaves the dataset closed when the query lacks a defined
// field, and refuses 2.5 for an Integer field rather than cutting it to 2.
TEST(DatasetDefinedFields, ForceTheTypeAndMustExistInTheQuery) {
  ItemDatabase items;
  Dataset ds(items.db);
  ds.sql = {"SELECT ID, NOME, VALOR FROM ITEM WHERE ID > 1 ORDER BY ID"};
  Field& valor = ds.defineField("VALOR", FieldType::Integer);
  valor.displayFormat = "#,##0";
  ds.open();
  EXPECT_EQ(&ds.fieldByName("VALOR"), &valor);
  EXPECT_EQ(valor.type(), FieldType::Integer);
  EXPECT_EQ(valor.value(), Value(std::int64_t{1}));
  ds.close();
  ds.open();  // fields survive reopening with their settings
  EXPECT_EQ(ds.fieldByName("VALOR").displayFormat, "#,##0");
  ds.first();
  ds.close();
  ds.sql = {"SELECT ID, NOME FROM ITEM"};
  EXPECT_EQ(messageOf([&] { ds.open(); }), "Field 'VALOR' not found");
  EXPECT_FALSE(ds.isActive());

  Dataset halves(items.db);
  halves.sql = {"SELECT VALOR FROM ITEM WHERE ID = 1"};
  halves.defineField("VALOR", FieldType::Integer);
  EXPECT_THROW(halves.open(), DbError);  // 2.5 is not an integer: refused, not cut
}

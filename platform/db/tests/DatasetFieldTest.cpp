/*
 * Tests how a Field reads typed text into its own type, refuses text it cannot read, runs its
 * validate and change hooks, and formats its display text, and how declared column types map to
 * field types and sizes. The fixture defines one field per type on a Dataset with no query, opens
 * it empty and appends one record, so every test can set values without calling edit(). Each
 * table-driven case runs under SCOPED_TRACE so a failure names the field and input. The display
 * cases all reuse that one record, setting a format before each value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/db/FieldFormat.h"

using namespace apuracao::db;

namespace {

// One in-memory record with a field of each type, in edit state.
class FieldTest : public ::testing::Test {
 protected:
  // Fields are defined before openEmpty(), since defining one on an open dataset throws. append()
  // leaves the record writable, which is why the tests set values directly and why post() later
  // turns that off.
  FieldTest() {
    ds.defineField("INTEIRO", FieldType::Integer);
    // For a Decimal field the size is the number of decimals, as NUMBER(15,2) maps to size 2
    // below; the label, not the name, is what refusals quote.
    ds.defineField("VALOR", FieldType::Decimal, 2).displayLabel = "Valor";
    ds.defineField("NOME", FieldType::Text, 40);
    ds.defineField("DATA", FieldType::Date).displayLabel = "Data Inicial";
    ds.defineField("MOMENTO", FieldType::DateTime);
    ds.defineField("ATIVO", FieldType::Boolean);
    ds.defineField("ARQUIVO", FieldType::Blob);
    ds.openEmpty();
    ds.append();
  }
  // fieldByName throws DbError for an unknown name, so a mistyped case name fails loudly rather
  // than testing nothing.
  Field& f(const char* name) { return ds.fieldByName(name); }
  Dataset ds;
};

}  // namespace

TEST_F(FieldTest, TextTypedIntoAFieldIsReadInItsType) {
  struct Case {
    const char* field;
    const char* typed;
    Value expected;
  };
  // The cases expect a comma as the decimal separator and a point as a thousands separator, except
  // that a lone point in a decimal field is read as a decimal point. Empty text gives null in a
  // decimal field, a date field drops any time typed after the day, text keeps its spaces, and a
  // blob takes the bytes as typed.
  const std::vector<Case> cases = {
      {"INTEIRO", "42", std::int64_t{42}},
      {"INTEIRO", " -7 ", std::int64_t{-7}},
      {"INTEIRO", "1.000", std::int64_t{1000}},  // a whole number groups thousands with points
      {"VALOR", "1.5", Decimal::fromText("1.5")},  // elsewhere a lone point is a decimal point
      {"INTEIRO", "1.000.000", std::int64_t{1000000}},
      {"VALOR", "1.234,56", Decimal::fromText("1234.56")},
      {"VALOR", "1234,5", Decimal::fromText("1234.5")},
      {"VALOR", "1234.5", Decimal::fromText("1234.5")},
      {"VALOR", "", Value()},
      {"DATA", "31/03/2024", Date(2024, 3, 31)},
      {"DATA", "2024-03-31", Date(2024, 3, 31)},
      {"DATA", "31/03/2024 14:05", Date(2024, 3, 31)},
      {"MOMENTO", "31/03/2024 14:05:09", DateTime(Date(2024, 3, 31), 14, 5, 9)},
      {"MOMENTO", "31/03/2024", DateTime(Date(2024, 3, 31))},
      {"ATIVO", "S", true},
      {"ATIVO", "N", false},
      {"NOME", " texto ", " texto "},
      {"ARQUIVO", "ab", Blob{{'a', 'b'}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " <- '" + c.typed + "'");
    f(c.field).setText(c.typed);
    EXPECT_EQ(f(c.field).value(), c.expected);
  }
  // The expected value is a Date, not a DateTime: storing into a date field drops the hours.
  f("DATA").setValue(DateTime(Date(2024, 1, 2), 10, 0, 0));  // a date field keeps the day only
  EXPECT_EQ(f("DATA").value(), Value(Date(2024, 1, 2)));
  // An integer stored into a decimal field is expected to come back typed as Decimal.
  f("VALOR").setValue(3);
  EXPECT_EQ(f("VALOR").value().type(), ValueType::Decimal);
}

// Each case clears the field to null, types bad text and expects both the exact message and a
// field still null, so a refusal must leave the previous value in place. The message names the
// field by its label when one is set ('Valor') and by its name otherwise ('INTEIRO'); 31/02 is a
// date the calendar lacks, and 19 decimals exceed the limit of 18.
TEST_F(FieldTest, BadTextIsRefusedNamingTheFieldAndKeepsTheValue) {
  struct Case {
    const char* field;
    const char* typed;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"DATA", "31/02/2024", "Field 'Data Inicial': '31/02/2024' is not a valid date"},
      {"DATA", "amanhã", "Field 'Data Inicial': 'amanhã' is not a valid date"},
      {"VALOR", "12,3,4", "Field 'Valor': '12,3,4' is not a valid number"},
      {"VALOR", "0,1234567890123456789",
       "Field 'Valor': number \"0,1234567890123456789\" has more than 18 decimals; they would be lost"},
      {"INTEIRO", "2,5", "Field 'INTEIRO': '2,5' is not a valid integer"},
      {"INTEIRO", "99999999999999999999", "Field 'INTEIRO': number too large for an integer: 99999999999999999999"},
      {"ATIVO", "talvez", "Field 'ATIVO': 'talvez' is not a valid Boolean"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    f(c.field).setText("");
    try {
      f(c.field).setText(c.typed);
      ADD_FAILURE() << "accepted";
    } catch (const DbError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_TRUE(f(c.field).isNull());
  }
  // A null value has no date to give, so asDate throws rather than returning some default.
  EXPECT_THROW((void)f("DATA").asDate(), DbError);  // null has no date
}

// onValidate sees the proposed value before it is stored and refuses it by throwing; onChange runs
// only when the stored value really changes, and may write other fields of the same dataset.
TEST_F(FieldTest, ValidateMayRefuseAndChangeRunsOncePerNewValue) {
  Field& valor = f("VALOR");
  int changes = 0;
  valor.onValidate = [](const Field&, const Value& proposed) {
    if (!proposed.isNull() && proposed.asDecimal().isNegative()) throw DbError("Valor negativo");
  };
  valor.onChange = [&](Field& changed) {
    ++changes;
    // text() of Decimal 10 is "10", so NOME becomes "valor 10" as checked below.
    changed.dataset().fieldByName("NOME").setText("valor " + changed.text());
  };
  valor.setText("10");
  valor.setText("10,00");  // the same value: nothing happens
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(f("NOME").asString(), "valor 10");
  // The refused -1 must leave the value at 10 and must not run onChange.
  EXPECT_THROW(valor.setText("-1"), DbError);
  EXPECT_EQ(valor.asDecimal(), Decimal(10));
  EXPECT_EQ(changes, 1);

  // readOnly refuses input typed by the user even while the record is writable.
  valor.readOnly = true;
  EXPECT_THROW(valor.setText("11"), DbError);
  valor.readOnly = false;
  // After post the dataset is in browse state, so the next setText is refused with the message
  // checked below.
  ds.post();
  try {
    valor.setText("12");  // browse state
    ADD_FAILURE() << "accepted";
  } catch (const DbError& e) {
    EXPECT_STREQ(e.what(), "Dataset is not in edit or insert mode");
  }
}

// The patterns use ',' for grouping and '.' for the decimal point while the output uses '.' and
// ','. Rounding goes to the pattern's decimals, so 2.5 with "0" shows 3 and -0.004 shows "0,00"
// with no sign. '#' drops a leading zero; up to three sections serve positive, negative and zero;
// '%' is shown as written, with no scaling. A Boolean format gives true and false texts, and a
// text field ignores numeric patterns.
TEST_F(FieldTest, DisplayTextAppliesTheDisplayFormat) {
  struct Case {
    const char* field;
    const char* format;
    Value value;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {"VALOR", "", Decimal::fromText("1234.5"), "1234,5"},
      {"VALOR", "#,##0.00", Decimal::fromText("1234567.891"), "1.234.567,89"},
      {"VALOR", "#,##0.00", Decimal::fromText("-1234.5"), "-1.234,50"},
      {"VALOR", ",0.00", Decimal::fromText("1234.5"), "1.234,50"},
      {"VALOR", "##,###,##0.0000", Decimal::fromText("12.5"), "12,5000"},
      {"VALOR", "#,##0.00", Decimal::fromText("0.004"), "0,00"},
      {"VALOR", "#,##0.00", Decimal::fromText("-0.004"), "0,00"},
      {"VALOR", "0.##", Decimal::fromText("2.5"), "2,5"},
      {"VALOR", "#.##", Decimal::fromText("0.5"), ",5"},
      {"VALOR", "0", Decimal::fromText("2.5"), "3"},
      {"VALOR", "000", Decimal(7), "007"},
      {"VALOR", "R$ #,##0.00", Decimal::fromText("1234.5"), "R$ 1.234,50"},
      {"VALOR", "#,##0.00;(#,##0.00);'zero'", Decimal(-3), "(3,00)"},
      {"VALOR", "#,##0.00;(#,##0.00);'zero'", Decimal(0), "zero"},
      {"VALOR", "0.00%", Decimal::fromText("12.345"), "12,35%"},
      {"INTEIRO", "#,##0", std::int64_t{1234567}, "1.234.567"},
      {"DATA", "", Date(2024, 3, 1), "01/03/2024"},
      {"DATA", "d/m/yy", Date(2024, 3, 1), "1/3/24"},
      {"MOMENTO", "", DateTime(Date(2024, 3, 1), 9, 5, 0), "01/03/2024 09:05:00"},
      {"MOMENTO", "", DateTime(Date(2024, 3, 1)), "01/03/2024"},
      {"MOMENTO", "dd/mm/yyyy hh:mm", DateTime(Date(2024, 3, 1), 9, 5, 0), "01/03/2024 09:05"},
      {"ATIVO", "Sim;Não", false, "Não"},
      {"ATIVO", "", true, "True"},
      {"NOME", "#,##0", "texto", "texto"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " '" + c.format + "' -> " + c.shown);
    Field& field = f(c.field);
    // The format is set before the value, since each case reuses the same field of the same
    // record.
    field.displayFormat = c.format;
    field.setValue(c.value);
    EXPECT_EQ(field.displayText(), c.shown);
  }
  f("VALOR").clear();
  EXPECT_EQ(f("VALOR").displayText(), "");
  // Grouping is accepted on input, but text() gives the edit text without it.
  f("VALOR").setText("1.234,5");
  EXPECT_EQ(f("VALOR").text(), "1234,5");  // the edit text has no grouping
}

// Mapping is case-insensitive ("numeric"); the size is the decimals of a NUMBER and the length of
// a text type, 0 for the others; NUMBER(10) stays Decimal with size 0, and an empty declaration
// has no type.
TEST(FieldDeclaredType, ColumnTypesMapToFieldTypes) {
  struct Case {
    const char* declared;
    std::optional<FieldType> type;
    int size;
  };
  const std::vector<Case> cases = {
      {"INTEGER", FieldType::Integer, 0},
      {"NUMBER(15,2)", FieldType::Decimal, 2},
      {"NUMBER(10)", FieldType::Decimal, 0},
      {"numeric", FieldType::Decimal, 0},
      {"VARCHAR2(40)", FieldType::Text, 40},
      {"CHAR(1)", FieldType::Text, 1},
      {"CLOB", FieldType::Memo, 0},
      {"BLOB", FieldType::Blob, 0},
      {"LONG RAW", FieldType::Blob, 0},
      {"DATE", FieldType::Date, 0},
      {"TIMESTAMP", FieldType::DateTime, 0},
      {"DATETIME", FieldType::DateTime, 0},
      {"BOOLEAN", FieldType::Boolean, 0},
      {"", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.declared);
    EXPECT_EQ(fieldTypeOfDeclared(c.declared), c.type);
    EXPECT_EQ(fieldSizeOfDeclared(c.declared), c.size);
  }
}

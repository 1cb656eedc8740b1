// The search dialog's typed text, driven as a user drives it: type any bytes,
// pick a column, a letter case and a comparison, click "Localizar". Whatever
// is typed, the statement keeps the structure the column, case and comparison
// give it (the text reaches the database only as the bound parameter), it
// prepares and runs without an error, and it lists only rows of the caller's
// statement; an exact or "contains" search on a text column lists exactly the
// rows that hold the typed text.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/SearchStatement.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "fuzz/FuzzCheck.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Date.h"
#include "platform/db/Text.h"
#include "platform/erp/testing/ErpTestDatabase.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedHost.h"
#include "platform/ui/User.h"

namespace {

namespace db = apuracao::db;
namespace ui = apuracao::ui;
namespace framework = apuracao::framework;
using apuracao::fuzz::check;

constexpr const char* kCountries = "SELECT ID_PAIS, CODIGO_BACEN, DESCRICAO, DATA_INICIO FROM PAIS";
const std::vector<std::string> kColumns = {"ID_PAIS", "CODIGO_BACEN", "DESCRICAO", "DATA_INICIO"};

// The reference database, read-only for the searches, and the caller's rows by key.
struct Countries {
  db::Connection connection = apuracao::erp::testing::emptyErpDatabase();
  std::map<std::int64_t, std::string> descriptions;

  Countries() {
    db::Dataset rows(connection);
    rows.sql.add("SELECT ID_PAIS, DESCRICAO FROM PAIS");
    rows.open();
    for (std::size_t row = 0; row < rows.recordCount(); ++row)
      descriptions.emplace(rows.valueAt(row, rows.field(0)).asInt(), rows.valueAt(row, rows.field(1)).asText());
    check(!descriptions.empty(), "the reference database has countries");
  }
};

struct Search {
  std::size_t column = 0;
  framework::SearchCase textCase = framework::SearchCase::Upper;
  framework::SearchComparison comparison = framework::SearchComparison::StartsWith;
  std::string typed;
};

// What the dialog did when searching.
struct Outcome {
  bool searched = false;
  std::vector<std::string> statement;
  std::optional<db::Value> parameter;
  std::vector<std::int64_t> keys;
  std::vector<std::string> failures;
};

Outcome runDialog(Countries& countries, const Search& search) {
  Outcome outcome;
  ui::ScriptedHost host;
  ui::Application app{host, "Fuzz"};
  app.onException = [&outcome](std::exception_ptr failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      outcome.failures.emplace_back(e.what());
    }
  };
  auto& dialog = app.create<framework::TF_PesquisaGlobal5>("F_PesquisaGlobal", countries.connection);
  host.onModal("TF_PesquisaGlobal5", [&](ui::Form&) {
    check(ui::user::type(dialog.Word_Search, search.typed), "the text can be typed");
    check(dialog.ComboBox1.items() == kColumns, "the columns of the statement are offered");
    check(ui::user::choose(dialog.ComboBox1, static_cast<int>(search.column)), "a column can be chosen");
    ui::RadioButton* cases[] = {&dialog.RadioMaiuscula, &dialog.RadioMinuscula, &dialog.RadioIdentico};
    check(ui::user::click(*cases[static_cast<int>(search.textCase)]), "a letter case can be chosen");
    check(ui::user::choose(dialog.ComboBox2, static_cast<int>(search.comparison)), "a comparison can be chosen");
    outcome.searched = ui::user::click(dialog.B_Localiza);
    outcome.statement = dialog.Query.sql.lines();
    if (const db::Value* value = dialog.Query.param(framework::kSearchParam)) outcome.parameter = *value;
    if (dialog.Query.isActive()) {
      const db::Field& key = dialog.Query.fieldByName("ID_PAIS");
      for (std::size_t row = 0; row < dialog.Query.recordCount(); ++row)
        outcome.keys.push_back(dialog.Query.valueAt(row, key).asInt());
    }
    if (dialog.visible()) ui::user::click(dialog.B_Cancela);
  });
  dialog.Open(kCountries, 1, 3, 1, framework::pgWordSearch);
  check(host.messages().empty(), "no message box", search.typed);
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Countries countries;
  FuzzedDataProvider input(data, size);
  Search search;
  search.column = input.ConsumeIntegralInRange<std::size_t>(0, kColumns.size() - 1);
  search.textCase = static_cast<framework::SearchCase>(input.ConsumeIntegralInRange(0, 2));
  search.comparison = static_cast<framework::SearchComparison>(input.ConsumeIntegralInRange(0, 8));
  search.typed = input.ConsumeRemainingBytesAsString();

  const Outcome outcome = runDialog(countries, search);
  const std::string& typed = search.typed;
  for (const std::string& failure : outcome.failures) check(false, "the search runs without an error", failure);
  check(outcome.searched == !typed.empty(), "Localizar searches whenever something is typed", typed);
  if (!outcome.searched) return 0;

  // The statement is the one the choices give, whatever was typed.
  db::SqlLines expected = framework::searchStatement(kCountries, "");
  framework::setSearchCondition(expected, kColumns[search.column], search.textCase, search.comparison);
  check(outcome.statement == expected.lines(), "the typed text leaves the statement as it is", typed);

  // The text reaches the database as the parameter: trimmed, a date in a date column as stored.
  const std::string text(db::trimmed(typed));
  check(outcome.parameter.has_value(), "the parameter is bound", typed);
  const bool asDate = kColumns[search.column] == "DATA_INICIO" && db::Date::parseBr(text).has_value();
  check(outcome.parameter->asText() == (asDate ? db::Date::parseBr(text)->iso() : text), "the parameter is the text",
        typed);

  for (const std::int64_t key : outcome.keys)
    check(countries.descriptions.contains(key), "only rows of the caller's statement", typed);
  std::vector<std::int64_t> keys = outcome.keys;
  std::ranges::sort(keys);
  check(std::ranges::adjacent_find(keys) == keys.end(), "no row twice", typed);

  // SQLite leaves text with NUL bytes to its functions' discretion: the exact check skips it.
  if (kColumns[search.column] != "DESCRICAO" || search.textCase != framework::SearchCase::Identical ||
      text.find('\0') != std::string::npos)
    return 0;
  const bool equal = search.comparison == framework::SearchComparison::Equal;
  if (!equal && search.comparison != framework::SearchComparison::Contains) return 0;
  std::vector<std::int64_t> matching;
  for (const auto& [key, description] : countries.descriptions)
    if (equal ? description == text : description.find(text) != std::string::npos) matching.push_back(key);
  check(keys == matching, "exactly the rows that hold the typed text", typed);
  return 0;
}

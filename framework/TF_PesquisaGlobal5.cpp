/*
 * Runs the search dialog. Open wraps the caller's statement, opens it, records the result's column
 * names and shows the window modally. When the user confirms, it returns the chosen column of the
 * current row. In the word-search style, B_LocalizaClick rewrites the statement's condition with
 * the parameter and reopens the query, and a title click rewrites its ordering; both accept only
 * names recorded during Open. Query is closed on every way out of Open.
 */
#include "framework/TF_PesquisaGlobal5.h"

#include <algorithm>

#include "framework/SearchStatement.h"
#include "platform/db/Connection.h"
#include "platform/db/Date.h"
#include "platform/ui/UiHost.h"
#include "platform/db/Text.h"

namespace apuracao::framework {
namespace {

// The name is compared upper-cased, so rowid, RowId and ROWID all match.
bool isRowId(std::string_view name) { return db::upperName(name) == "ROWID"; }

std::string trimmed(const std::string& text) { return std::string(db::trimmed(text)); }

}  // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(ui::Component& owner, std::string name, db::Connection& connection)
    : TF_Global_Form5(owner, std::move(name), "TF_PesquisaGlobal5"), Query(connection) {
  setCaption("Pesquisa ");
  setMenu(&MainMenu1);
  Query.name = "Query";

  Panel1.setParent(this);
  for (ui::Control* c : std::initializer_list<ui::Control*>{&Word_Search, &ComboBox1, &ComboBox2, &RadioMaiuscula,
                                                            &RadioMinuscula, &RadioIdentico})
    c->setParent(&Panel1);
  DBGrid1.setParent(this);
  DBGrid1.setReadOnly(true);
  DBGrid1.setDataSource(&DataSource1);
  // Comparisons are chosen by position; values of their own let the captions translate.
  ComboBox2.setItems({"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"},
                     {"0", "1", "2", "3", "4", "5", "6", "7", "8"});
  RadioMaiuscula.setChecked(true);
  B_Localiza.setEnabled(false);
  B_Tabela.setVisible(false);
  Word_Search.setPopupMenu(&PopupMenu1);

  Word_Search.onChange = [this](ui::Component&) { Word_SearchChange(); };
  B_Localiza.onClick = [this](ui::Component&) { B_LocalizaClick(); };
  B_OK.onClick = [this](ui::Component&) { closeWith(ui::ModalResult::Ok); };
  OK1.onClick = [this](ui::Component&) { closeWith(ui::ModalResult::Ok); };
  DBGrid1.onDblClick = [this](ui::Component&) { closeWith(ui::ModalResult::Ok); };
  B_Cancela.onClick = [this](ui::Component&) { closeWith(ui::ModalResult::Cancel); };
  Cancela1.onClick = [this](ui::Component&) { closeWith(ui::ModalResult::Cancel); };
  Pesquisar1.onClick = [this](ui::Component&) { clickLocaliza(); };
  // The menu searches only when the button is enabled, then moves the focus to the grid with the
  // results.
  Localizar1.onClick = [this](ui::Component&) {
    if (!B_Localiza.enabled()) return;
    clickLocaliza();
    if (DBGrid1.canFocus()) DBGrid1.setFocus();
  };
  DBGrid1.onTitleClick = [this](ui::Component&, std::size_t column) { DBGrid1TitleClick(column); };
  Query.afterOpen = [this](db::Dataset&) { QueryAfterOpen(); };
}

db::Value TF_PesquisaGlobal5::Open(const std::string& sql, int resultField, int defaultField, int defaultOperator,
                                   pgStyle style, const std::string& orderField) {
  return Open(sql, Params{}, resultField, defaultField, defaultOperator, style, orderField);
}

db::Value TF_PesquisaGlobal5::Open(const std::string& sql, const Params& params, int resultField, int defaultField,
                                   int defaultOperator, pgStyle style, const std::string& orderField) {
  // Closing and clearing the parameters first drops the statement and values of an earlier run.
  Query.close();
  Query.clearParams();
  Query.sql = searchStatement(sql, orderField);
  for (const auto& [name, value] : params) Query.setParam(name, value);
  ResultField = resultField;
  WordSearch = style == pgWordSearch;
  resultColumns_.clear();
  Query.open();
  // The names are recorded once per Open; later searches and orderings are checked against them.
  for (std::size_t i = 0; i < Query.fieldCount(); ++i) resultColumns_.push_back(Query.field(i).name());

  if (WordSearch) {
    B_Localiza.setVisible(true);
    Panel1.setVisible(true);
    Pesquisar1.setEnabled(true);
    // defaultField is one-based: 3 picks the third result column, and 0 or less picks the first. A
    // column out of range or named ROWID is not in the list, so the first remaining name is
    // chosen, or none when no names remain.
    const auto chosen = static_cast<std::size_t>(std::max(defaultField - 1, 0));
    const std::string chosenName = chosen < resultColumns_.size() ? resultColumns_[chosen] : std::string();
    std::vector<std::string> names;
    std::ranges::copy_if(resultColumns_, std::back_inserter(names), [](const std::string& n) { return !isRowId(n); });
    ComboBox1.setItems(names);
    const auto found = std::ranges::find(names, chosenName);
    ComboBox1.setItemIndex(found != names.end() ? static_cast<int>(found - names.begin()) : (names.empty() ? -1 : 0));
    // defaultOperator 1 is "Iniciado" and 9 is "<>". Values outside 1..9 are clamped, so 0 gives
    // "Iniciado" and 12 gives "<>".
    ComboBox2.setItemIndex(std::clamp(defaultOperator - 1, 0, static_cast<int>(ComboBox2.items().size()) - 1));
    // The tag tells FormShow where the focus goes: 1 means the search text, 0 means the grid.
    setTag(1);
  } else {
    B_Localiza.setVisible(false);
    Panel1.setVisible(false);
    Pesquisar1.setEnabled(false);
    setTag(0);
  }

  ui::ModalResult result = ui::ModalResult::None;
  try {
    result = showModal();
  } catch (...) {
    // The query is closed even when showModal fails, before the failure goes on.
    Query.close();
    throw;
  }
  db::Value chosenValue;
  // ResultField is one-based too. The value stays a default db::Value on cancel, on an empty
  // result, or for a number outside 1..fieldCount, for example 0 or 5 with four columns.
  if (result == ui::ModalResult::Ok && Query.isActive() && !Query.isEmpty() && ResultField >= 1 &&
      static_cast<std::size_t>(ResultField) <= Query.fieldCount())
    chosenValue = Query.field(static_cast<std::size_t>(ResultField - 1)).value();
  Query.close();
  return chosenValue;
}

void TF_PesquisaGlobal5::FormShow() {
  if (tag() == 1 && Word_Search.canFocus()) Word_Search.setFocus();
  else if (DBGrid1.canFocus()) DBGrid1.setFocus();
}

void TF_PesquisaGlobal5::Word_SearchChange() { B_Localiza.setEnabled(!Word_Search.text().empty()); }

void TF_PesquisaGlobal5::clickLocaliza() {
  if (B_Localiza.enabled() && B_Localiza.visible()) B_Localiza.click();
}

void TF_PesquisaGlobal5::closeWith(ui::ModalResult result) { setModalResult(result); }

bool TF_PesquisaGlobal5::isResultColumn(const std::string& name) const {
  return std::ranges::find(resultColumns_, name) != resultColumns_.end();
}

db::Value TF_PesquisaGlobal5::searchValue(const std::string& column, const std::string& text) const {
  // Dates are typed dd/mm/yyyy and stored as ISO text: a typed date is looked for as stored.
  if (const db::Field* field = Query.findField(column); field != nullptr && field->type() == db::FieldType::Date)
    if (auto date = db::Date::parseBr(text)) return db::Value(date->iso());
  // Text that does not parse as a date, or any column that is not a date, is searched as typed.
  return db::Value(text);
}

void TF_PesquisaGlobal5::B_LocalizaClick() {
  const int index = ComboBox1.itemIndex();
  // With no column selected (index -1), nothing happens.
  if (index < 0) return;
  const std::string column = ComboBox1.items()[static_cast<std::size_t>(index)];
  // Only names of the result's own columns reach the statement, and ROWID is refused even if it
  // appears in the list.
  if (isRowId(column) || !isResultColumn(column)) return;
  const SearchCase textCase = RadioMaiuscula.checked()   ? SearchCase::Upper
                              : RadioMinuscula.checked() ? SearchCase::Lower
                                                         : SearchCase::Identical;
  // The position maps straight to SearchComparison, whose order matches ComboBox2's items; no
  // selection counts as StartsWith.
  const auto comparison = static_cast<SearchComparison>(std::max(ComboBox2.itemIndex(), 0));
  const db::Value value = searchValue(column, trimmed(Word_Search.text()));
  {
    // The busy cursor covers only the close, rewrite and reopen, ending with this block.
    ui::HourglassCursor busy(host());
    Query.close();
    setSearchCondition(Query.sql, column, textCase, comparison);
    Query.setParam(kSearchParam, value);
    Query.open();
  }
  // Exactly one match confirms the dialog at once, several put the grid on the first row, and none
  // leaves the dialog open on an empty grid.
  if (Query.recordCount() == 1) closeWith(ui::ModalResult::Ok);
  else if (Query.recordCount() > 1) Query.first();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(std::size_t column) {
  // The clicked column's field name must be a recorded result column before it becomes the
  // ordering; the condition stays, so the current search is only reordered.
  const std::string name = DBGrid1.column(column).fieldName;
  if (!isResultColumn(name)) return;
  Query.close();
  setSearchOrder(Query.sql, name);
  Query.open();
}

void TF_PesquisaGlobal5::QueryAfterOpen() {
  // This runs after every open, including each search and reorder, so ROWID columns stay hidden in
  // the grid.
  for (std::size_t i = 0; i < Query.fieldCount(); ++i)
    if (isRowId(Query.field(i).name())) Query.field(i).visible = false;
}

}  // namespace apuracao::framework

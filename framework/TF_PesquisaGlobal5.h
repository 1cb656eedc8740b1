// `TF_PesquisaGlobal5`, the shared search dialog: lists the rows of a
// caller's statement, lets the user narrow them by a value typed for a chosen
// column and comparison, sorts them by a clicked column title, and returns
// one column of the chosen row. One instance serves the whole module.
//
// The statement is held as lines with two marker lines (see SearchStatement.h);
// a search replaces the condition after the WHERE marker, a title click the
// ordering after the ORDER BY marker, so each keeps the other. The typed text
// reaches the database only as a bound parameter.
//
// Open:  Query closed, statement built and opened, panel set up by style,
//        shown modally; OK returns the column `ResultField` of the current row,
//        anything else null; Query closed again.
// Search: a single row found is chosen at once (as if OK were clicked).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/TF_Global_Form5.h"
#include "platform/db/Dataset.h"
#include "platform/db/Value.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Lists.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::framework {

enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

class TF_PesquisaGlobal5 : public TF_Global_Form5 {
 public:
  TF_PesquisaGlobal5(ui::Component& owner, std::string name, db::Connection& connection);

  // The chosen row's column `resultField` (from 1), or null when the user cancels.
  // defaultField and defaultOperator (from 1) preselect the column and the comparison.
  db::Value Open(const std::string& sql, int resultField, int defaultField = 1, int defaultOperator = 1,
                 pgStyle style = pgWordSearch, const std::string& orderField = {});
  // The same, with values bound to the named parameters of the caller's statement.
  using Params = std::vector<std::pair<std::string, db::Value>>;
  db::Value Open(const std::string& sql, const Params& params, int resultField, int defaultField = 1,
                 int defaultOperator = 1, pgStyle style = pgWordSearch, const std::string& orderField = {});

  db::Dataset Query;
  ui::DataSource& DataSource1{create<ui::DataSource>("DataSource1", &Query)};

  ui::Panel& Panel1{create<ui::Panel>("Panel1")};
  ui::Edit& Word_Search{create<ui::Edit>("Word_Search")};
  ui::ComboBox& ComboBox1{create<ui::ComboBox>("ComboBox1")};
  ui::ComboBox& ComboBox2{create<ui::ComboBox>("ComboBox2")};
  ui::RadioButton& RadioMaiuscula{create<ui::RadioButton>("RadioMaiuscula", "&Maiúsculas")};
  ui::RadioButton& RadioMinuscula{create<ui::RadioButton>("RadioMinuscula", "Mi&núsculas")};
  ui::RadioButton& RadioIdentico{create<ui::RadioButton>("RadioIdentico", "&Idêntico")};
  ui::DataGrid& DBGrid1{create<ui::DataGrid>("DBGrid1")};

  ui::ToolButton& B_OK{addToolButton("B_OK", "&OK")};
  ui::ToolButton& B_Cancela{addToolButton("B_Cancela", "&Cancela")};
  ui::ToolButton& B_Localiza{addToolButton("B_Localiza", "&Localizar", "Localiza um registro")};
  ui::ToolButton& B_Tabela{addToolButton("B_Tabela", "&Tabela")};

  ui::MainMenu& MainMenu1{create<ui::MainMenu>("MainMenu1")};
  ui::MenuItem& Pesquisar1{addMenuItem(MainMenu1, "Pesquisar1", "&Localizar", "F3")};
  ui::MenuItem& OK1{addMenuItem(MainMenu1, "OK1", "OK", "Enter")};
  ui::MenuItem& Cancela1{addMenuItem(MainMenu1, "Cancela1", "Cancela", "Esc")};
  ui::PopupMenu& PopupMenu1{create<ui::PopupMenu>("PopupMenu1")};
  ui::MenuItem& Localizar1{addMenuItem(PopupMenu1, "Localizar1", "Localizar", "Enter")};

  int ResultField = 1;
  bool WordSearch = false;
  ui::Ref<ui::Form> TableForm;

  void FormShow() override;
  void Word_SearchChange();
  void B_LocalizaClick();
  void DBGrid1TitleClick(std::size_t column);
  void QueryAfterOpen();

 private:
  void clickLocaliza();
  void closeWith(ui::ModalResult result);
  [[nodiscard]] db::Value searchValue(const std::string& column, const std::string& text) const;
  [[nodiscard]] bool isResultColumn(const std::string& name) const;

  std::vector<std::string> resultColumns_;  // the columns of the caller's statement, as opened
};

}  // namespace apuracao::framework

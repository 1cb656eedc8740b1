// `TF_EntryGrid5`, the base list window: the rows of one dataset (`MainTable`)
// with buttons to create, change, delete and find records, enabled by the
// session user's restrictions and by whether there is a current row.
//
// MainTable keeps its changes locally until they are sent through its own
// insert, modify and delete statements (the derived window sets them); the
// detail window that edits its rows sends them in one transaction.
//
// Life:
//   created  --FormShow-->    restrictions read, MainTable open, buttons set
//   shown    --MainTable opened, posted, deleted, rows changed--> buttons set again
//   any      --FormDestroy--> MainTable closed
#pragma once

#include <string>

#include "framework/TF_Global_Form5.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DataSource.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::framework {

class TF_EntryGrid5 : public TF_Global_Form5 {
 public:
  TF_EntryGrid5(ui::Component& owner, std::string name, db::Connection& connection,
                std::string className = "TF_EntryGrid5");

  [[nodiscard]] db::Connection& connection() const { return connection_; }

  db::Dataset MainTable;
  ui::DataSource& DS_MainTable{create<ui::DataSource>("DS_MainTable", &MainTable)};
  bool NO_Insert = false;
  bool NO_Update = false;
  bool NO_Delete = false;

  ui::ToolButton& B_Novo{addToolButton("B_Novo", "&Novo", "Cria um novo registro")};
  ui::ToolButton& B_Altera{addToolButton("B_Altera", "&Altera", "Altera o registro corrente")};
  ui::ToolButton& B_Exclui{addToolButton("B_Exclui", "&Exclui", "Exclui o registro corrente")};
  ui::ToolButton& B_Localiza{addToolButton("B_Localiza", "&Localiza", "Localiza um registro")};
  ui::ToolButton& B_Pesquisa_Principal{addToolButton("B_Pesquisa_Principal", "&Pesquisa")};
  ui::ToolButton& B_Filtro{addToolButton("B_Filtro", "&Filtro")};
  ui::ToolButton& B_Print{addToolButton("B_Print", "&Imprime")};
  ui::ToolButton& B_Sair{addToolButton("B_Sair", "&Sair", "Fechar a janela")};

  ui::MainMenu& MainMenu1{create<ui::MainMenu>("MainMenu1")};
  ui::MenuItem& Novo1{addMenuItem(MainMenu1, "Novo1", "&Novo", "Insert")};
  ui::MenuItem& Altera1{addMenuItem(MainMenu1, "Altera1", "&Altera", "Alt+Enter")};
  ui::MenuItem& Exclui1{addMenuItem(MainMenu1, "Exclui1", "&Exclui", "Ctrl+Delete")};
  ui::MenuItem& Filtro1{addMenuItem(MainMenu1, "Filtro1", "&Filtro", "Ctrl+F")};
  ui::MenuItem& Imprime1{addMenuItem(MainMenu1, "Imprime1", "&Imprime", "Ctrl+P")};
  ui::MenuItem& Sair1{addMenuItem(MainMenu1, "Sair1", "&Sair", "Alt+F4")};

  // Enables the buttons (and their menu items) by the restrictions and the current row.
  void Ativa_Desativa_Botoes();

  void FormShow() override;
  void FormDestroy() override;
  void FormKeyPress(char32_t& key) override;

  virtual void MainTableAfterOpen() { Ativa_Desativa_Botoes(); }
  virtual void MainTableAfterPost() { Ativa_Desativa_Botoes(); }
  virtual void MainTableAfterDelete() { Ativa_Desativa_Botoes(); }

  virtual void B_NovoClick() {}
  // Derived windows add the action; the base does nothing.
  virtual void B_AlteraClick() {}
  virtual void B_ExcluiClick() {}
  // Takes the focus away from every control; derived windows add their search.
  virtual void B_LocalizaClick();
  virtual void B_SairClick() { close(); }

 private:
  db::Connection& connection_;
  db::ObserverHandle rowsObserver_;
};

}  // namespace apuracao::framework

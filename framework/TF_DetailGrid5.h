// `TF_DetailGrid5`, the base detail window: edits the current row of a list
// window's dataset in a modal window and sends the change to the database in
// one transaction (a savepoint when the caller already holds one, whose
// transaction it leaves to the caller).
//
// The dataset (`MainTable`) belongs to the list window; each operation below
// points the window at it. Derived windows hook the save through `OnCommit`
// (runs inside the transaction after the changes were sent, with true when
// deleting) and `OnCancel` (runs after `Cancela` discarded the changes).
//
// Life of one operation:
//   NovoRegistro   restrictions read, read-only mode undone, row inserted, shown modally
//   AlteraRegistro restrictions read, read-only mode armed for NO_Update, row in edit, shown modally
//     shown        --B_Grava--> ExecutaOnExit, Grava, close
//                  --B_Novo---> ExecutaOnExit, Grava, Novo, FormShow again
//                  --close----> FormClose: "Dados alterados. Deseja gravar o registro?" when
//                               something changed (Yes: Grava, No: Cancela, Cancel: stays open)
//     closed       a row still in insert or edit is cancelled
//   ExcluiRegistro "Deseja excluir registro?", then the deletion transaction
//
// Read-only mode (a user with the update restriction opening a row): on
// activation every tool-bar button but B_Sair and every menu item but Sair1 is
// disabled and every data grid made read-only, each recorded in
// `SavedObjects`; the next NovoRegistro puts them back.
#pragma once

#include <functional>
#include <string>

#include "framework/SavedStates.h"
#include "framework/TF_Global_Form5.h"
#include "platform/ui/ModalResult.h"

namespace apuracao::db {
class Connection;
class Dataset;
}  // namespace apuracao::db

namespace apuracao::framework {

class TF_DetailGrid5 : public TF_Global_Form5 {
 public:
  static constexpr const char* IDS_0 = "Deseja excluir registro?";
  static constexpr const char* IDS_1 = "Dados alterados. Deseja gravar o registro?";

  TF_DetailGrid5(ui::Component& owner, std::string name, db::Connection& connection,
                 std::string className = "TF_DetailGrid5");

  [[nodiscard]] db::Connection& connection() const { return connection_; }

  db::Dataset* MainTable = nullptr;
  bool NO_Insert = false;
  bool NO_Update = false;
  bool NO_Delete = false;
  std::function<void(bool deleting)> OnCommit;
  std::function<void()> OnCancel;
  ui::Ref<ui::Control> FirstTabField;
  SavedStates SavedObjects;
  bool SaveObjectsNow = false;
  [[nodiscard]] std::size_t SavedObjectsCount() const { return SavedObjects.count(); }

  ui::ToolButton& B_Novo{addToolButton("B_Novo", "&Novo", "Gravar e inserir um registro")};
  ui::ToolButton& B_Grava{addToolButton("B_Grava", "&Grava", "Gravar e fechar a tela")};
  ui::ToolButton& B_Sair{addToolButton("B_Sair", "&Sair", "Fechar a janela")};
  ui::MainMenu& MainMenu1{create<ui::MainMenu>("MainMenu1")};
  ui::MenuItem& Novo1{addMenuItem(MainMenu1, "Novo1", "&Novo", "Insert")};
  ui::MenuItem& Grava1{addMenuItem(MainMenu1, "Grava1", "&Grava", "Ctrl+S")};
  ui::MenuItem& Sair1{addMenuItem(MainMenu1, "Sair1", "&Sair", "Esc")};
  // For derived windows to give to their grids; no actions here.
  ui::PopupMenu& PopupMenu2{create<ui::PopupMenu>("PopupMenu2")};
  ui::MenuItem& Adiciona1{addMenuItem(PopupMenu2, "Adiciona1", "&Adiciona", "Insert")};
  ui::MenuItem& Modifica1{addMenuItem(PopupMenu2, "Modifica1", "&Modifica", "Enter")};
  ui::MenuItem& Exclui1{addMenuItem(PopupMenu2, "Exclui1", "&Exclui", "Ctrl+Delete")};

  // Operations on the list's dataset.
  void NovoRegistro(db::Dataset& dataset);
  void AlteraRegistro(db::Dataset& dataset);
  // ask: confirm with "Deseja excluir registro?"; otherwise `answer` decides (only Yes deletes).
  void ExcluiRegistro(db::Dataset& dataset, bool ask, ui::ModalResult answer = ui::ModalResult::Yes);

  void Novo();
  void Altera();
  // The saving transaction; on failure the row is back in edit mode with the
  // user's values, nothing is left in the database, and the failure goes on.
  void Grava();
  // Discards every local change of MainTable, then OnCancel.
  void Cancela();
  // Runs the exit checks of the focused field exactly once, writing what is typed into the record.
  void ExecutaOnExit();

  virtual void B_NovoClick();
  virtual void B_GravaClick();
  virtual void B_SairClick() { close(); }

  void FormCreate() override;
  void FormShow() override;
  void FormActivate() override;
  void FormClose(ui::CloseAction& action) override;
  void FormKeyPress(char32_t& key) override;

 private:
  void readRestrictions();
  void enterReadOnlyMode();
  void cancelUnsavedRow();
  void putShowHandlerBack();
  [[nodiscard]] db::Dataset& mainTable() const;

  db::Connection& connection_;
  ui::NotifyEvent asideShowHandler_;  // the show handler while the read-only mode holds it
  bool showHandlerAside_ = false;
};

}  // namespace apuracao::framework

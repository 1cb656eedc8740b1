/*
 * Builds the list window. The constructor wires the tool buttons, routes most menu items to their
 * button's click, and hooks MainTable's open, post and delete events plus a DataChanged observer,
 * so Ativa_Desativa_Botoes runs again whenever the rows may have changed. FormShow reads the
 * restrictions before opening MainTable, so the buttons already see them when the afterOpen event
 * sets them. FormDestroy closes the dataset.
 */
#include "framework/TF_EntryGrid5.h"

#include "framework/EnterKey.h"
#include "framework/Restrictions.h"

namespace apuracao::framework {

TF_EntryGrid5::TF_EntryGrid5(ui::Component& owner, std::string name, db::Connection& connection,
                             std::string className)
    : TF_Global_Form5(owner, std::move(name), std::move(className)), MainTable(connection), connection_(connection) {
  MainTable.name = "MainTable";
  setKeyPreview(true);
  setMenu(&MainMenu1);
  B_Pesquisa_Principal.setVisible(false);

  B_Novo.onClick = [this](ui::Component&) { B_NovoClick(); };
  B_Altera.onClick = [this](ui::Component&) { B_AlteraClick(); };
  B_Exclui.onClick = [this](ui::Component&) { B_ExcluiClick(); };
  B_Localiza.onClick = [this](ui::Component&) { B_LocalizaClick(); };
  B_Sair.onClick = [this](ui::Component&) { B_SairClick(); };
  const std::pair<ui::MenuItem*, ui::ToolButton*> menuButtons[] = {
      {&Novo1, &B_Novo}, {&Altera1, &B_Altera}, {&Exclui1, &B_Exclui},
      {&Filtro1, &B_Filtro}, {&Imprime1, &B_Print}, {&Sair1, &B_Sair}};
  // A menu item's click becomes its button's click, so a derived window puts its action on the
  // button only.
  for (auto [item, button] : menuButtons) item->onClick = [b = button](ui::Component&) { b->click(); };

  MainTable.afterOpen = [this](db::Dataset&) { MainTableAfterOpen(); };
  MainTable.afterPost = [this](db::Dataset&) { MainTableAfterPost(); };
  MainTable.afterDelete = [this](db::Dataset&) { MainTableAfterDelete(); };
  // Rows also come and go without a post or a delete (a failed save's changes
  // discarded, a refresh); the buttons follow them too.
  rowsObserver_ = MainTable.addObserver([this](db::DatasetEvent event, const db::Field*) {
    if (event == db::DatasetEvent::DataChanged) Ativa_Desativa_Botoes();
  });
}

void TF_EntryGrid5::Ativa_Desativa_Botoes() {
  B_Novo.setEnabled(!NO_Insert);
  const bool hasRow = MainTable.isActive() && !MainTable.isEmpty();
  // A hidden button keeps whatever state it had, and its menu item copies that unchanged state
  // below.
  if (B_Altera.visible()) B_Altera.setEnabled(hasRow);
  if (B_Exclui.visible()) B_Exclui.setEnabled(hasRow && !NO_Delete);
  if (B_Print.visible()) B_Print.setEnabled(hasRow);
  Novo1.setEnabled(B_Novo.enabled());
  Altera1.setEnabled(B_Altera.enabled());
  Exclui1.setEnabled(B_Exclui.enabled());
  Imprime1.setEnabled(B_Print.enabled());
}

void TF_EntryGrid5::FormShow() {
  const Restrictions restrictions = readRestrictions(connection_);
  NO_Insert = restrictions.noInsert;
  NO_Update = restrictions.noUpdate;
  NO_Delete = restrictions.noDelete;
  MainTable.open();
  Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::FormDestroy() { MainTable.close(); }

// No options are passed here, unlike the detail window, which includes memos.
void TF_EntryGrid5::FormKeyPress(char32_t& key) { moveOnEnter(*this, key, {}); }

void TF_EntryGrid5::B_LocalizaClick() { defocus(); }

}  // namespace apuracao::framework

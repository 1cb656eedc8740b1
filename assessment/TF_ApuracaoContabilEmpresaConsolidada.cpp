/*
 * Edits one company's part in a consolidation through controls bound to columns of the `companies`
 * source, while the base detail window does the saving. The constructor binds the controls and
 * wires the search button, F3 and leaving the code field. FormShow then locks the company code
 * unless the row is new. A code that is chosen, or typed and left, is looked up as a head company,
 * and that company's name and CNPJ are written into the row. An unknown code is refused with a
 * message and focus goes back to the code.
 */
#include "assessment/TF_ApuracaoContabilEmpresaConsolidada.h"

#include "assessment/ConsolidationLookups.h"
#include "assessment/DetailBindings.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "platform/db/Dataset.h"
#include "platform/i18n/Translation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/Keys.h"

namespace apuracao::assessment {
namespace {

// The window's own wording of the head-company refusal.
constexpr const char* kEmpresaNaoMatriz = "Empresa não encontrada ou não é uma Empresa Matiz!";

}  // namespace

TF_ApuracaoContabilEmpresaConsolidada::TF_ApuracaoContabilEmpresaConsolidada(ui::Component& owner, std::string name,
                                                                             db::Connection& connection,
                                                                             ui::DataSource& companies)
    : TF_DetailGrid5(owner, std::move(name), connection, "TF_ApuracaoContabilEmpresaConsolidada") {
  setCaption("Detalhes da Empresa Consolidada");
  bindField(DBEdit1, companies, "CODIGO_EMPRESA");
  bindDisplay(edtRazaoSocial, companies, "RAZAO_SOCIAL");
  bindDisplay(edtCNPJ, companies, "CGC");
  edtRazaoSocial.setTabStop(false);
  edtRazaoSocial.setWidth(360);
  edtCNPJ.setTabStop(false);
  edtCNPJ.setWidth(180);
  bindField(cxDBDateEdit1, companies, "DATA_INICIAL");
  bindField(cxDBDateEdit2, companies, "DATA_FINAL");
  bindField(DBEdit2, companies, "PARTICIPACAO");
  bindField(DBEdit3, companies, "PERCENTUAL_CONSOLIDACAO");

  SpeedButton8.setHint("Pesquisar Cliente");
  SpeedButton8.onClick = [this](ui::Component&) { SpeedButton8Click(); };
  DBEdit1.onExit = [this](ui::Component&) { DBEdit1Exit(); };
  DBEdit1.onKeyDown = [this](ui::Component&, ui::Key& key, ui::Shift) {
    if (key == ui::Key::F3) SpeedButton8Click();
  };
  setActiveControl(&DBEdit1);
}

bool TF_ApuracaoContabilEmpresaConsolidada::editing() const {
  return MainTable != nullptr &&
         (MainTable->state() == db::DatasetState::Edit || MainTable->state() == db::DatasetState::Insert);
}

void TF_ApuracaoContabilEmpresaConsolidada::FormShow() {
  TF_DetailGrid5::FormShow();
  // The company of a stored row is its key in the consolidation: only a new row chooses one.
  const bool inserting = MainTable != nullptr && MainTable->state() == db::DatasetState::Insert;
  DBEdit1.setEnabled(inserting);
  SpeedButton8.setEnabled(inserting);
  DBEdit1.setColor(inserting ? ui::Color::window() : ui::Color::menu());
  setActiveControl(inserting ? static_cast<ui::Control*>(&DBEdit1) : &cxDBDateEdit1);
}

void TF_ApuracaoContabilEmpresaConsolidada::SpeedButton8Click() {
  // The button and F3 both come here: outside an edit, or on a stored row where FormShow disabled
  // the button, no search opens.
  if (!editing() || !SpeedButton8.enabled()) return;
  if (DBEdit1.canFocus()) DBEdit1.setFocus();
  auto* search = ui::moduleObject<framework::TF_PesquisaGlobal5>(application());
  if (search == nullptr) return;
  const db::Value chosen = search->Open(headCompanySearch(), 1, 3, 1, framework::pgWordSearch);
  // A dismissed search returns null and leaves the row as it was.
  if (chosen.isNull()) return;
  MainTable->fieldByName("CODIGO_EMPRESA").setValue(chosen);
  // Writing the field does not fire the edit's exit event, so the look-up is run by hand, as if
  // the code had been typed.
  DBEdit1Exit();
}

void TF_ApuracaoContabilEmpresaConsolidada::DBEdit1Exit() {
  if (!editing()) return;
  db::Field& code = MainTable->fieldByName("CODIGO_EMPRESA");
  // An empty code, or one of 0 or less, is not looked up, so clearing the field passes without a
  // message.
  if (code.isNull() || code.asInteger() <= 0) return;
  const auto company = findHeadCompany(connection(), code.asInteger());
  // On a refusal the code stays as typed and the name and CNPJ keep their earlier values; only the
  // focus moves back.
  if (!company) {
    application().messageBox(i18n::translatedText(*this, kEmpresaNaoMatriz), {}, ui::MessageIcon::Error,
                             ui::MessageButtons::Ok);
    if (DBEdit1.canFocus()) DBEdit1.setFocus();
    return;
  }
  MainTable->fieldByName("RAZAO_SOCIAL").setValue(company->razaoSocial);
  MainTable->fieldByName("CGC").setValue(company->cgc);
}

}  // namespace apuracao::assessment

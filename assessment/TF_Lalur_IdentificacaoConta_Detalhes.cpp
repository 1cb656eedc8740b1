/*
 * Edits the current row of a part B account list that the caller passes in, binding every field
 * control to that shared data source. The standard code can be typed or picked from a search. On
 * leaving its field the code is checked against the standard code table, its key and description
 * are copied into the row while it is being edited, and the description label follows it. The
 * creation date decides whether the opening balance may be typed, and this is rechecked on show
 * and on leaving the date. The debit/credit choice drives an explanatory label.
 */
#include "assessment/TF_Lalur_IdentificacaoConta_Detalhes.h"

#include "data/ValueLookup.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/i18n/Translation.h"
#include "platform/ui/Application.h"
#include "platform/ui/UiHost.h"

namespace apuracao::assessment {
namespace {

constexpr const char* kCodigoNaoEncontrado = "Código não encontrado, por favor, verifique!";
constexpr const char* kTipoCredito = "Para valores que aumentam o lucro real em períodos subsequentes";
constexpr const char* kTipoDebito = "Para prejuízos ou valores que reduzam o lucro real em períodos subsequentes.";
// Table read by every standard code lookup here, always keyed by CODIGO_TABELA_RFB.
constexpr const char* kCodes = "APURACAO_LALUR_TABELA_RFB";

// The standard codes in force on the assessment's last day, whatever their tax.
constexpr const char* kStandardCodeSearch =
    "SELECT CODIGO_TABELA_RFB AS \"Código\", SUBSTR(DESCRICAO, 1, 100) AS \"Descricão\","
    " CASE TRIBUTO WHEN 'I' THEN 'IRPJ' WHEN 'C' THEN 'CSLL' WHEN 'A' THEN 'Ambos' END AS \"Tributo\""
    " FROM APURACAO_LALUR_TABELA_RFB"
    " WHERE DATA_INICIO_VIGENCIA <= :DATA_FINAL"
    "   AND COALESCE(DATA_FIM_VIGENCIA, :DATA_FINAL) >= :DATA_FINAL"
    " ORDER BY CODIGO_TABELA_RFB";

// Uppercases a typed character in place: ASCII a–z and the Latin-1 lowercase accented letters from
// 0xE0 to 0xFE, skipping 0xF7, move down by 0x20, so 'é' (0xE9) becomes 'É' (0xC9); every other
// character passes unchanged.
void upperCase(char32_t& key) {
  if ((key >= U'a' && key <= U'z') || (key >= 0xE0 && key <= 0xFE && key != 0xF7)) key -= 0x20;
}

// Strips leading and trailing blanks only, not tabs; an empty or all-blank text gives an empty
// string, and "  12 " gives "12".
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

TF_Lalur_IdentificacaoConta_Detalhes::TF_Lalur_IdentificacaoConta_Detalhes(ui::Component& owner, std::string name,
                                                                           db::Connection& connection,
                                                                           ui::DataSource& accounts)
    : TF_DetailGrid5(owner, std::move(name), connection, "TF_Lalur_IdentificacaoConta_Detalhes") {
  setCaption("Detalhes Identificação da Conta na parte B do e-Lalur e do e-Lacs");
  // These five plain edits share one binding loop to the caller's account list; the date edits,
  // the combo and the radio group are bound one by one below.
  const std::pair<ui::DBEdit*, const char*> edits[] = {
      {&DBE_CodigoConta, "CODIGO_CONTA"},       {&DBE_Descricao, "DESCRICAO"},
      {&DBE_CodigoPadraoParteB, "CODIGO_TABELA_RFB"}, {&DBE_SaldoInicial, "SALDO_INICIAL"},
      {&DBE_CNPJ, "CNPJ"},
  };
  for (const auto& [edit, column] : edits) {
    edit->setDataSource(&accounts);
    edit->setDataField(column);
  }
  // Account code and description are uppercased as they are typed; the other edits keep what is
  // typed.
  for (ui::DBEdit* upper : {&DBE_CodigoConta, &DBE_Descricao})
    upper->onKeyPress = [](ui::Component&, char32_t& key) { upperCase(key); };
  // One caption width for the three groups of fields, so that their inputs line up.
  for (ui::Label* caption : {&lblCodigoConta, &lblDescricao, &lblCriacao, &lblCodigoPadraoParteB, &lblDataLimite,
                             &lblSaldoInicial, &lblTipo, &lblCNPJ})
    caption->setWidth(250);
  DBE_CodigoConta.setWidth(160);
  DBE_CodigoPadraoParteB.setWidth(120);
  DBE_SaldoInicial.setWidth(160);
  DBE_CNPJ.setWidth(160);
  DBE_Descricao.setWidth(460);
  DTEDT_Criacao.setDataSource(&accounts);
  DTEDT_Criacao.setDataField("DATA_CRIACAO");
  DTEDT_DataLimite.setDataSource(&accounts);
  DTEDT_DataLimite.setDataField("DATA_LIMITE");
  DBC_Tipo.setDataSource(&accounts);
  DBC_Tipo.setDataField("TIPO");
  // Only C and D can be chosen, the two values ConfiguraLabelTipo recognises.
  DBC_Tipo.setItems({"C", "D"});
  DBC_Tipo.setWidth(60);
  rgTipoTributo.setDataSource(&accounts);
  rgTipoTributo.setDataField("TIPO_TRIBUTO");
  rgTipoTributo.setItems({"Imposto de Renda Pessoa Jurídica", "Contribuição Social sobre o Lucro Líquido"}, {"I", "C"});
  // The tax is shown but not edited here; FormShow disables it again after the base window's
  // FormShow runs.
  rgTipoTributo.setEnabled(false);

  B_CodPadraoParteB.setHint("Pesquisar Código Padrão da parte B");
  B_CodPadraoParteB.onClick = [this](ui::Component&) { B_CodPadraoParteBClick(); };
  DBE_CodigoPadraoParteB.onExit = [this](ui::Component&) { DBE_CodigoPadraoParteBExit(); };
  DTEDT_Criacao.onExit = [this](ui::Component&) { DTEDT_CriacaoExit(); };
  DBC_Tipo.onChange = [this](ui::Component&) { ConfiguraLabelTipo(); };
  setActiveControl(&DBE_CodigoConta);
}

// The row's standard code without surrounding blanks, or empty when no table is attached; the
// check and the lookups both use it, so " 12 " and "12" are treated alike.
std::string TF_Lalur_IdentificacaoConta_Detalhes::typedCode() const {
  return MainTable == nullptr ? std::string() : trimmed(field("CODIGO_TABELA_RFB").asString());
}

void TF_Lalur_IdentificacaoConta_Detalhes::FormShow() {
  TF_DetailGrid5::FormShow();
  // The tax follows the book the account was added on, never the user.
  rgTipoTributo.setEnabled(false);
  if (LblDescCodigoPadraoParteB.caption() == "(Memo)") LblDescCodigoPadraoParteB.setCaption({});
  // The description comes from the row's DESCRICAO_RFB only when the code edit shows something; an
  // empty code clears the label.
  LblDescCodigoPadraoParteB.setCaption(
      DBE_CodigoPadraoParteB.text().empty() || MainTable == nullptr ? std::string()
                                                                    : field("DESCRICAO_RFB").asString());
  // The balance lock follows the creation date of the row shown.
  DTEDT_CriacaoExit();
}

void TF_Lalur_IdentificacaoConta_Detalhes::FormActivate() {
  TF_DetailGrid5::FormActivate();
  // Refreshes the side explanation on each activation so it matches the row now shown.
  ConfiguraLabelTipo();
}

void TF_Lalur_IdentificacaoConta_Detalhes::ConfiguraLabelTipo() {
  // Any value other than C or D leaves the previous caption in place.
  const std::string side = DBC_Tipo.value();
  if (side == "C") LBLDescTipo.setCaption(i18n::translatedText(*this, kTipoCredito));
  else if (side == "D") LBLDescTipo.setCaption(i18n::translatedText(*this, kTipoDebito));
}

// Acts only on an open table. A creation date inside the assessment's period, both ends included,
// locks the opening balance and sets it to 0, but only while the row is edited or inserted. A
// missing creation date or period bound unlocks it. Example: period 01/01–31/12 and created 15/03
// gives 0 and locked; created the year before, the balance can be typed.
void TF_Lalur_IdentificacaoConta_Detalhes::DTEDT_CriacaoExit() {
  if (MainTable == nullptr || !MainTable->isActive()) return;
  const db::Field& created = field("DATA_CRIACAO");
  const bool inside = !created.isNull() && !DataInicialApuracao.isNull() && !DataFinalApuracao.isNull() &&
                      created.asDate() >= DataInicialApuracao.asDate() &&
                      created.asDate() <= DataFinalApuracao.asDate();
  if (inside) {
    const bool editing =
        MainTable->state() == db::DatasetState::Edit || MainTable->state() == db::DatasetState::Insert;
    if (editing) field("SALDO_INICIAL").setValue(std::int64_t{0});
    DBE_SaldoInicial.setEnabled(false);
  } else {
    DBE_SaldoInicial.setEnabled(true);
  }
}

void TF_Lalur_IdentificacaoConta_Detalhes::ValidaCodigoParteB() {
  const std::string code = typedCode();
  // An empty code passes. A code found in the table returns quietly. Otherwise the user is told,
  // focus goes back to the code edit if it can take it, and db::Abort stops the caller, so
  // DBE_CodigoPadraoParteBExit copies nothing for an unknown code.
  if (code.empty()) return;
  if (!data::BuscaValor(connection(), kCodes, "ID_APURACAO_LALUR_TABELA_RFB", "CODIGO_TABELA_RFB", db::Value(code))
           .isNull())
    return;
  application().messageBox(i18n::translatedText(*this, kCodigoNaoEncontrado), {}, ui::MessageIcon::Error,
                           ui::MessageButtons::Ok);
  if (DBE_CodigoPadraoParteB.canFocus()) DBE_CodigoPadraoParteB.setFocus();
  throw db::Abort();
}

void TF_Lalur_IdentificacaoConta_Detalhes::DBE_CodigoPadraoParteBExit() {
  if (MainTable == nullptr || !MainTable->isActive()) return;
  // Cleared first so a code without a description leaves no stale text.
  LblDescCodigoPadraoParteB.setCaption({});
  ValidaCodigoParteB();
  const db::Value code(typedCode());
  const db::Value key = data::BuscaValor(connection(), kCodes, "ID_APURACAO_LALUR_TABELA_RFB", "CODIGO_TABELA_RFB", code);
  // Key and description are written to the row only while it is being edited or inserted; in
  // browse mode only the label is updated.
  const bool editing = MainTable->state() == db::DatasetState::Edit || MainTable->state() == db::DatasetState::Insert;
  if (!key.isNull() && editing) field("ID_APURACAO_LALUR_TABELA_RFB").setValue(key);
  const db::Value description = data::BuscaValor(connection(), kCodes, "DESCRICAO", "CODIGO_TABELA_RFB", code);
  if (!description.isNull()) {
    LblDescCodigoPadraoParteB.setCaption(description.asText());
    if (editing) field("DESCRICAO_RFB").setValue(description);
  }
}

void TF_Lalur_IdentificacaoConta_Detalhes::B_CodPadraoParteBClick() {
  // Picking only applies while the row can be changed; in browse mode the button does nothing.
  if (MainTable == nullptr ||
      !(MainTable->state() == db::DatasetState::Edit || MainTable->state() == db::DatasetState::Insert))
    return;
  auto* search = ui::moduleObject<framework::TF_PesquisaGlobal5>(application());
  if (search == nullptr) return;
  try {
    // Only codes in force on the assessment's last day are offered, through DATA_FINAL; a null
    // result means nothing was picked.
    const db::Value chosen =
        search->Open(kStandardCodeSearch, {{"DATA_FINAL", DataFinalApuracao}}, 1, 2, 3, framework::pgWordSearch);
    if (chosen.isNull()) return;
    const db::Value key =
        data::BuscaValor(connection(), kCodes, "ID_APURACAO_LALUR_TABELA_RFB", "CODIGO_TABELA_RFB", chosen);
    // Code and key are set before the exit handler runs, which then validates the code and fills
    // the description as if it had been typed.
    field("CODIGO_TABELA_RFB").setValue(chosen);
    field("ID_APURACAO_LALUR_TABELA_RFB").setValue(key);
    DBE_CodigoPadraoParteBExit();
  } catch (const std::exception&) {
    // A failed pick leaves the code as it was.
  }
}

}  // namespace apuracao::assessment

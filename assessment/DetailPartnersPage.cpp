// The partners of the assessment (ECF Y600) on the "Gerais" page: the list,
// its buttons and menu, and the defaults and checks of a partner row. The
// partner window edits the list's current row; its save applies the change.
#include <stdexcept>

#include "assessment/TF_ApuracaoContabil.h"
#include "assessment/TF_ApuracaoContabilDetalhe.h"
#include "data/SessionQueries.h"
#include "data/TableStatements.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/i18n/Translation.h"
#include "platform/ui/Application.h"

namespace apuracao::assessment {
namespace {

// Shown through translatedText, with an error icon, when a legal representative's CPF is filled in
// but the representative's qualification is missing or blank; the post is then refused.
constexpr const char* kSemQualificacaoRepresentante =
    "Qualificação do Representante Legal não esta preenchido. Por favor Verifique!";

// Columns handed to setTableStatements for APURACAO_CONTABIL_SOCIOS. PAIS_CODIGO_SISCOMEX and
// PAIS_DESCRICAO come from the join in the list's query and are not among them.
constexpr const char* kPartnerColumns[] = {
    "ID_APURACAO_CONTABIL_SOCIOS", "ID_APURACAO_CONTABIL", "DT_ALT_SOC",  "DT_FIM_SOC",   "ID_PAIS",
    "IND_QUALIF",                  "CPF_CNPJ",             "NOM_EMP",     "QUALIF",       "PERC_CAP_TOT",
    "PERC_CAP_VOT",                "CPF_REP_LEG",          "QUALIF_REP_LEG", "VL_REM_TRAB", "VL_LUC_DIV",
    "VL_JUR_CAP",                  "VL_DEM_REND",          "VL_IR_RET"};
// The five money columns. Q_Y600AfterOpen gives them the two-decimal format, and a new partner row
// starts them at zero.
constexpr const char* kAmounts[] = {"VL_REM_TRAB", "VL_LUC_DIV", "VL_JUR_CAP", "VL_DEM_REND", "VL_IR_RET"};

// Only the space character counts as blank, so "" and "   " are blank while " a" or a tab are not.
bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

// Wires the partner dataset, grid, buttons and popup menu. Each button and its menu item call the
// same handler, and a double-click on the grid acts as Modify.
void TF_ApuracaoContabilDetalhe::setUpPartnersPage() {
  db::Dataset& partners = Q_Y600.dataset;
  // The PAIS join is an inner join, so a partner row is listed only if its ID_PAIS matches a PAIS
  // row. The :id_apuracao parameter is set in reopenPartners.
  partners.sql.assign({"SELECT S.*, P.CODIGO_SISCOMEX PAIS_CODIGO_SISCOMEX, P.DESCRICAO PAIS_DESCRICAO",
                       "FROM APURACAO_CONTABIL_SOCIOS S JOIN PAIS P ON P.ID_PAIS = S.ID_PAIS",
                       "WHERE S.ID_APURACAO_CONTABIL = :id_apuracao", "ORDER BY S.ID_APURACAO_CONTABIL_SOCIOS"});
  data::setTableStatements(partners, "APURACAO_CONTABIL_SOCIOS", "ID_APURACAO_CONTABIL_SOCIOS", kPartnerColumns);
  // New rows get their defaults, each open sets the display formats, and each post runs the checks
  // in Q_Y600BeforePost.
  partners.onNewRecord = [this](db::Dataset&) { Q_Y600AfterInsert(); };
  partners.afterOpen = [this](db::Dataset&) { Q_Y600AfterOpen(); };
  partners.beforePost = [this](db::Dataset&) { Q_Y600BeforePost(); };

  CXG_Y600.setDataSource(&DS_Y600);
  // The grid itself is read-only. Rows are added and changed only through the partner window,
  // which is opened from the buttons, the menu or a double-click.
  CXG_Y600.setReadOnly(true);
  CXG_Y600.setPopupMenu(&PopupY600);
  const std::pair<const char*, const char*> grid[] = {
      {"CPF_CNPJ", "CNPJ/CPF"},          {"NOM_EMP", "Nome"},
      {"IND_QUALIF", "Ind. Qualif."},    {"QUALIF", "Qualificação"},
      {"PAIS_DESCRICAO", "País"},        {"PERC_CAP_TOT", "% Capital Total"},
      {"PERC_CAP_VOT", "% Capital Votante"}, {"VL_REM_TRAB", "Remuneração do Trabalho"},
      {"VL_LUC_DIV", "Lucros/Dividendos"},   {"VL_JUR_CAP", "Juros sobre o Capital Próprio"},
      {"VL_DEM_REND", "Demais Rendimentos"}, {"VL_IR_RET", "IR retido na Fonte"},
  };
  // These grid columns set no display format of their own. The number formats are set on the
  // dataset fields in Q_Y600AfterOpen.
  for (const auto& [column, caption] : grid) CXG_Y600.addColumn(ui::GridColumn{.fieldName = column, .caption = caption, .displayFormat = {}});
  CXG_Y600.onDblClick = [this](ui::Component&) { btnModificaY600Click(); };

  btnAdicionarY600.onClick = [this](ui::Component&) { btnAdicionarY600Click(); };
  btnModificaY600.onClick = [this](ui::Component&) { btnModificaY600Click(); };
  btnExcluirY600.onClick = [this](ui::Component&) { btnExcluirY600Click(); };
  AdicionaY6001.onClick = [this](ui::Component&) { btnAdicionarY600Click(); };
  ModificaY6001.onClick = [this](ui::Component&) { btnModificaY600Click(); };
  ExcluiY6001.onClick = [this](ui::Component&) { btnExcluirY600Click(); };

  pagGeraisIdentificacaoAssinantes.onChange = [this](ui::Component&) { pagGeraisIdentificacaoAssinantesChange(); };
  // The partner window uses the same CPF and CNPJ masks as the list.
  F_ApuracaoContabilY600.MASK_CPF = list_.MASK_CPF;
  F_ApuracaoContabilY600.MASK_CNPJ = list_.MASK_CNPJ;
}

void TF_ApuracaoContabilDetalhe::showPartnersPage() {
  // The partner list is reloaded before the signatories' tab is made the active one.
  reopenPartners();
  pagGeraisIdentificacaoAssinantes.setActivePage(&tbsIdentificacaoAssinantes);
}

void TF_ApuracaoContabilDetalhe::reopenPartners() {
  db::Dataset& partners = Q_Y600.dataset;
  partners.close();
  // Without a main table there is no assessment to ask for, so 0 is bound in place of
  // assessmentId().
  partners.setParam("id_apuracao", MainTable != nullptr ? assessmentId() : std::int64_t{0});
  partners.open();
}

void TF_ApuracaoContabilDetalhe::pagGeraisIdentificacaoAssinantesChange() {
  // This handler acts only when the partner tab becomes active. A pending edit of the assessment
  // is stored first, and editing resumes, so the reloaded partner rows refer to a stored
  // assessment.
  if (pagGeraisIdentificacaoAssinantes.activePage() != &tbsY600) return;
  if (editing()) saveAndEditAgain();
  reopenPartners();
}

void TF_ApuracaoContabilDetalhe::Q_Y600AfterOpen() {
  db::Dataset& partners = Q_Y600.dataset;
  // Amounts get two decimals and the two capital percentages get four. For example, 1234567.5 is
  // shown as 1,234,567.50 and 12.5 as 12.5000.
  for (const char* amount : kAmounts) partners.fieldByName(amount).displayFormat = "##,###,##0.00";
  for (const char* percentage : {"PERC_CAP_TOT", "PERC_CAP_VOT"})
    partners.fieldByName(percentage).displayFormat = "##,###,##0.0000";
}

// Defaults for a new partner: an id from the sequence, the current assessment, zero for every
// percentage and amount, the country with code 105 if PAIS has it, and the qualification indicator
// "PF".
void TF_ApuracaoContabilDetalhe::Q_Y600AfterInsert() {
  db::Dataset& partner = Q_Y600.dataset;
  db::Query brazil(connection(), "SELECT ID_PAIS, DESCRICAO FROM PAIS WHERE CODIGO_SISCOMEX = 105");
  brazil.open();
  partner.fieldByName("ID_APURACAO_CONTABIL_SOCIOS")
      .setValue(data::ProximoSequencial(connection(), "KORVA_FIS.SQ_APURACAO_CONTABIL_SOCIOS"));
  partner.fieldByName("ID_APURACAO_CONTABIL").setValue(assessmentId());
  for (const char* zero : {"PERC_CAP_TOT", "PERC_CAP_VOT", "VL_REM_TRAB", "VL_LUC_DIV", "VL_JUR_CAP", "VL_DEM_REND",
                           "VL_IR_RET"})
    partner.fieldByName(zero).setValue(std::int64_t{0});
  // If no PAIS row has code 105, the country fields stay empty and the ChecaPais check at post
  // time deals with them.
  if (!brazil.eof()) {
    partner.fieldByName("ID_PAIS").setValue(brazil.field("ID_PAIS"));
    partner.fieldByName("PAIS_DESCRICAO").setValue(brazil.field("DESCRICAO"));
    partner.fieldByName("PAIS_CODIGO_SISCOMEX").setValue(std::int64_t{105});
  }
  partner.fieldByName("IND_QUALIF").setValue(std::string("PF"));
}

// Two checks run in order. A false ChecaPais aborts the post with no message of its own here. A
// representative's CPF without a qualification shows the error and aborts. The CPF test uses
// empty(), not blank(), so a CPF of only spaces still counts as given.
void TF_ApuracaoContabilDetalhe::Q_Y600BeforePost() {
  db::Dataset& partner = Q_Y600.dataset;
  if (!F_ApuracaoContabilY600.ChecaPais()) throw db::Abort();
  db::Field& qualification = partner.fieldByName("QUALIF_REP_LEG");
  const bool noQualification = qualification.isNull() || blank(qualification.asString());
  if (!partner.fieldByName("CPF_REP_LEG").asString().empty() && noQualification) {
    application().messageBox(i18n::translatedText(*this, kSemQualificacaoRepresentante), {}, ui::MessageIcon::Error,
                             ui::MessageButtons::Ok);
    throw db::Abort();
  }
  // A qualification made only of spaces is stored as null. For example, CPF "" with QUALIF_REP_LEG
  // "  " passes the checks and posts with a null qualification.
  if (!qualification.isNull() && noQualification) qualification.setValue(db::Value());
}

void TF_ApuracaoContabilDetalhe::btnAdicionarY600Click() {
  // Adding needs a loaded assessment, because the new row takes its id in Q_Y600AfterInsert.
  if (!btnAdicionarY600.enabled() || MainTable == nullptr) return;
  // socio is 1 when one of the assessment's signer qualifications matches partnerSigner's codes,
  // otherwise 0.
  F_ApuracaoContabilY600.socio = partnerSigner() ? 1 : 0;
  F_ApuracaoContabilY600.NovoRegistro(Q_Y600.dataset);
}

void TF_ApuracaoContabilDetalhe::btnModificaY600Click() {
  // The partner window works on the current row, so an inactive or empty list has nothing to
  // modify.
  if (!btnModificaY600.enabled() || !Q_Y600.dataset.isActive() || Q_Y600.dataset.isEmpty()) return;
  F_ApuracaoContabilY600.socio = partnerSigner() ? 1 : 0;
  F_ApuracaoContabilY600.AlteraRegistro(Q_Y600.dataset);
}

void TF_ApuracaoContabilDetalhe::btnExcluirY600Click() {
  if (!btnExcluirY600.enabled() || !Q_Y600.dataset.isActive() || Q_Y600.dataset.isEmpty()) return;
  F_ApuracaoContabilY600.ExcluiRegistro(Q_Y600.dataset, true);
}

// Counts the V_ECF_COD_QUALIFICACAO rows with code 203 or 205 whose id is either the accountant's
// or the attorney's qualification on the assessment. For example, if only the accountant's id maps
// to code 203, the count is 1 and the result is true. A null id matches nothing under SQL's IN.
bool TF_ApuracaoContabilDetalhe::partnerSigner() const {
  if (MainTable == nullptr) return false;
  db::Query codes(connection(),
                  "SELECT COUNT(*) FROM V_ECF_COD_QUALIFICACAO WHERE CODIGO IN ('203', '205')"
                  " AND ID_ECF_COD_QUALIFICACAO IN (:contador, :procurador)");
  codes.setParam("contador", MainTable->fieldByName("ID_ECF_COD_QUALIFICACAO").value());
  codes.setParam("procurador", MainTable->fieldByName("ID_ECF_PROC_COD_QUALIFICACAO").value());
  return codes.scalar().asInt() > 0;
}

}  // namespace apuracao::assessment

// The detail window's "Gerais" page: the tax parameters with their lists and
// field rules, the signatories, and the header's branch documents.
//
// The rules switch controls on and off as the parameters are filled; they
// write the edited row only while it is being edited, so that showing a
// closed or browsed assessment never changes it.
#include <array>
#include <string_view>

#include "assessment/TF_ApuracaoContabil.h"
#include "assessment/DetailBindings.h"
#include "assessment/TF_ApuracaoContabilDetalhe.h"
#include "framework/HabilitaEdicao.h"
#include "platform/db/Dataset.h"
#include "platform/i18n/Translation.h"
#include "platform/ui/Application.h"

namespace apuracao::assessment {
namespace {

// Shown by documentExit when a signatory document is neither empty nor 11 nor 14 characters long;
// it is translated before it is displayed.
constexpr const char* kMsgDocumento =
    "Atenção! Para CNPJ preencha com 14 digitos, para CPF preencha com 11 digitos.";

// The three signatory document columns, masked by the length of what they hold.
constexpr std::array<std::string_view, 3> kDocumentColumns{"ECF_CONTADOR_CNPJ_CPF", "ECF_PROCURADOR_CNPJ_CPF",
                                                          "ECD_RESP_TERMO_CNPJ_CPF"};

// Builds a three-column list query over the given view: the code, its description and a "code -
// description" text for display, ordered by code. The view name is joined into the statement text,
// and each caller passes a fixed name.
void selectCodes(ui::DatasetComponent& query, const char* view) {
  query.dataset.sql.assign({"SELECT CODIGO, DESCRICAO, CODIGO || ' - ' || DESCRICAO TEXTO",
                            std::string("FROM ") + view, "ORDER BY CODIGO"});
}

// The two indicator lists: code 7 of the special situation and code 3 of the
// start of period read differently from layout 0007 on.
void selectIndicators(ui::DatasetComponent& query, const char* view, const char* renamedCode) {
  // The CASE is built once and used for both DESCRICAO and TEXTO, so the two agree. :VERSAO is
  // bound by reopenIndicatorLists, and COALESCE turns a null version into an empty text, which is
  // below '0007', so the plain description is used. The comparison is on text: version '0008' with
  // code '7' on the special-situation list gives DESCRICAO_VERSAO_0007.
  const std::string description = std::string("CASE WHEN CODIGO = '") + renamedCode +
                                  "' AND COALESCE(:VERSAO, '') >= '0007' THEN DESCRICAO_VERSAO_0007 ELSE DESCRICAO END";
  query.dataset.sql.assign({"SELECT CODIGO, " + description + " DESCRICAO,", "  CODIGO || ' - ' || " + description + " TEXTO",
                            std::string("FROM ") + view, "ORDER BY CODIGO"});
}

// Enabled lists are window-coloured, disabled ones menu-coloured.
void enableList(ui::Control& list, bool enabled) {
  list.setEnabled(enabled);
  list.setColor(enabled ? ui::Color::window() : ui::Color::menu());
}

// Exact, linear match of the value against the listed texts. An empty list gives false, and "3"
// matches only "3", not "03".
bool isOneOf(std::string_view value, std::initializer_list<std::string_view> values) {
  for (std::string_view v : values)
    if (v == value) return true;
  return false;
}

}  // namespace

// Runs once to set up the page: it fixes the SQL of the list queries, binds each control to a
// column through the main table's data source, and hooks the events that run the enabling rules.
// It opens no dataset; showGeneralPage does that each time the page is shown.
void TF_ApuracaoContabilDetalhe::setUpGeneralPage() {
  // The signatories and partners share the foot of the page: room for a signatory group each.
  pagGeraisIdentificacaoAssinantes.setHeight(560);
  // Every binding below goes through this data source, so edits land in the current assessment
  // row.
  ui::DataSource& row = list_.DS_MainTable;

  GpB_ApuracaoConsolidada.setCaption("  Apuração Consolidada por CNPJ e Inscrição Estadual");
  // The group starts hidden. MontaFiliaisConsolidadas shows it only when the company has two or
  // more branch documents.
  GpB_ApuracaoConsolidada.setVisible(false);
  Memo_CNPJConsolidada.setReadOnly(true);
  Memo_CNPJConsolidada.setHeight(52);  // a few lines: the page below gets the height
  // Lists each distinct company record linked as a branch of :empresa. The document is formatted
  // as CNPJ for 'J' and as CPF otherwise, then followed by the state registration. COALESCE turns
  // a missing part into an empty text, so the joined TEXTO never becomes null as a whole.
  qryFiliaisConsolidadas.dataset.sql.assign({
      "SELECT DISTINCT E.TIPO_PESSOA, E.CGC, E.INSCRICAO_ESTADUAL, E.UF,",
      "       COALESCE(CASE WHEN E.TIPO_PESSOA = 'J' THEN FORMATA_CNPJ(E.CGC) ELSE FORMATA_CPF(E.CGC) END, '')",
      "         || ' / ' || COALESCE(FORMATA_RG_INSCRICAO(TRIM(E.INSCRICAO_ESTADUAL), E.TIPO_PESSOA, E.UF), '') TEXTO",
      "FROM FILIAL F",
      "JOIN EMPRESA E ON E.CODIGO_EMPRESA = F.CODIGO_EMPRESA_FILIAL",
      "WHERE F.CODIGO_EMPRESA = :empresa",
      "ORDER BY E.CGC",
  });

  // The third argument is the code whose description changes from layout 0007, and it differs
  // between the two lists.
  selectIndicators(qryIndicadorSituacaoEspecial, "V_ECF_IND_SITUACAO_ESPECIAL", "7");
  selectIndicators(qryIndicadorInicioPeriodo, "V_ECF_IND_INICIO_PERIODO", "3");
  selectCodes(qryIndicadorTipoECF, "V_ECF_IND_TIPO_ECF");
  selectCodes(qryFormaTributacao, "V_ECF_FORMA_TRIBUTACAO");
  selectCodes(qryFormaTributacaoPeriodo, "V_ECF_FORMA_TRIBUTACAO_PERIODO");
  selectCodes(qryQualificacaoPJ, "V_ECF_QUALIFICACAO_PJ");
  selectCodes(qryFormaApurEstimaMensal, "V_ECF_FORMA_APUR_ESTIMA_MENSAL");
  selectCodes(qryEscrituracao, "V_ECF_ESCRITURACAO");
  selectCodes(qryCodQualificacaoEmp, "V_ECF_COD_QUALIFICACAO");
  selectCodes(qryEstoqueFinal, "V_ECF_AVALIACAO_ESTOQUE");
  selectCodes(qryIndRecReceita, "V_ECF_IND_REC_RECEITA");
  qryUF.dataset.sql.assign({"SELECT UF FROM ESTADO WHERE UF <> 'EX' ORDER BY UF"});
  // This list has no SQL. Its two fields are defined here so that showGeneralPage can fill it in
  // memory with fixed rows.
  qryPlanoReferencial.dataset.defineField("CODIGO", db::FieldType::Integer);
  qryPlanoReferencial.dataset.defineField("DESCRICAO", db::FieldType::Text, 60);
  // Both signatory qualification lists are built from the same kSignatoryQualifications, so the
  // accountant and the attorney are offered the same codes.
  selectQualifications(qryCodQualifContador, kSignatoryQualifications);
  selectQualifications(qryCodQualifProcurador, kSignatoryQualifications);

  bindField(rgFormaApuracao, row, "ECF_FORMA_APURACAO");
  // Stores "A" for Anual and "T" for Trimestral. ValidaOuApagaApuracao treats only "A" as a change
  // to annual.
  rgFormaApuracao.setItems({"Anual", "Trimestral"}, {"A", "T"});
  rgFormaApuracao.setColumns(2);
  bindList(cmbIndicadorSituacaoEspecial, row, "ECF_SIT_ESPECIAL", dsIndicadorSituacaoEspecial);
  bindField(edtDataSituacaoEspecial2, row, "ECD_DATA_SIT_ESP");
  bindList(cmbIndicadorInicioPeriodo, row, "ECF_IND_SIT_INI_PER", dsIndicadorInicioPeriodo);
  bindList(cmbIndicadorTipoECF, row, "ECF_ECD_TIPO", dsIndicadorTipoECF);
  bindField(edtCodigoSCP, row, "ECF_ECD_COD_SCP");
  bindField(edtQtdeSCP, row, "ECF_IND_QTE_SCP");
  bindList(cmbFormaTributacao, row, "ECF_FORMA_TRIBUTACAO", dsFormaTributacao);
  bindList(cmbFormaTributacaoPeriodoDetalhe, row, "ECF_FORMA_TRIB_PER", dsFormaTributacaoPeriodo);
  bindList(cmbQualificacaoPessoaJuridica, row, "ECF_COD_QUALIF_PJ", dsQualificacaoPJ);
  bindList(cmbFormaApuracaoEstimativaMensal, row, "ECF_MES_BAL_RED", dsFormaApurEstimaMensal);
  bindList(cmbEscrituracao, row, "ECF_TIP_ESC_PRE", dsEscrituracao);
  bindList(lkpCodQualificacaoEmp, row, "ECF_ASSINANTE_COD_QUALIF", dsCodQualificacaoEmp);
  bindList(lkpEstoqueFinal, row, "ECF_IND_AVAL_ESTOQ", dsEstoqueFinal);
  bindList(cmbIndRecReceita, row, "ECF_IND_REC_RECEITA", dsIndRecReceita);
  bindField(edtPatrimonioRemanescenteCasoCisao, row, "ECF_PAT_REMAN_CIS");
  // Shows DESCRICAO and stores CODIGO, which is the 1-based position that showGeneralPage gives
  // each chart.
  bindList(cmbRastreamentoPlanoContas, row, "CODIGO_PLANO_REFERENCIAL", dsPlanoReferencial, "CODIGO", "DESCRICAO");
  bindField(chkMudancaPlanoContas, row, "INDICADOR_MUDANCA_PLANO_CONTAS");
  // The check box writes "1" when checked and "0" when unchecked.
  chkMudancaPlanoContas.setValues("1", "0");

  // One width for the parameter lists, wide enough for most descriptions; the drop-down shows them whole.
  for (ui::LookupComboBox* box :
       {&cmbIndicadorSituacaoEspecial, &cmbIndicadorInicioPeriodo, &cmbIndicadorTipoECF, &cmbFormaTributacao,
        &cmbFormaTributacaoPeriodoDetalhe, &cmbQualificacaoPessoaJuridica, &cmbFormaApuracaoEstimativaMensal,
        &cmbEscrituracao, &lkpCodQualificacaoEmp, &lkpEstoqueFinal, &cmbIndRecReceita, &cmbRastreamentoPlanoContas})
    box->setWidth(420);

  cmbIndicadorTipoECF.onClick = [this](ui::Component&) { HabilitaCamposSCP(); };
  cmbIndicadorSituacaoEspecial.onClick = [this](ui::Component&) { HabilitaDataSituacaoEspecial(); };
  // Leaving the special-situation date recomputes DATA_FINAL through edtDataInicialExit, because
  // dataFinalDoInicio takes that date as input.
  edtDataSituacaoEspecial2.onExit = [this](ui::Component&) { edtDataInicialExit(); };
  // Both lists run the bookkeeping rule on click and again on exit, so a value changed from the
  // keyboard is also caught.
  for (ui::LookupComboBox* box : {&cmbFormaTributacao, &cmbIndRecReceita}) {
    box->onClick = [this](ui::Component&) { HabilitaEscrituracaoPresumido(); };
    box->onExit = [this](ui::Component&) { HabilitaEscrituracaoPresumido(); };
  }
  cmbFormaTributacao.onCloseUp = [this](ui::Component&) { gerenciaCriterioReceita(); };
  // The criterion rule also runs on every data change of the taxation source. A value set by code
  // or reached by scrolling therefore re-evaluates the criterion, not only a close-up.
  dsFormaTributacao.onDataChange = [this](ui::Component&, const db::Field*) { gerenciaCriterioReceita(); };
  cmbFormaTributacaoPeriodoDetalhe.onExit = [this](ui::Component&) { MostraAbaIRPJCSLL(); };

  grbContadorResponsavel.setCaption("Contador Responsável");
  GroupBox2.setCaption("Procurador / Diretor");
  // One set of references per signatory group lets the accountant and the attorney be bound by the
  // same loop. The prefix builds each column name, e.g. "ECF_PROCURADOR_" + "CRC_UF" gives
  // ECF_PROCURADOR_CRC_UF.
  struct Signatory {
    ui::DBEdit& document;
    ui::DBEdit& name;
    ui::DBEdit& crc;
    ui::DBEdit& phone;
    ui::DBEdit& email;
    ui::LookupComboBox& state;
    ui::DBDateEdit& validity;
    ui::LookupComboBox& qualification;
    ui::DataSource& qualifications;
    const char* prefix;
    const char* qualificationColumn;
    // Written to the qualification list. lkpCodQualificacaoContCloseUp reads 1 as the accountant
    // and 2 as the attorney, and ignores any other value.
    int tag;
  };
  for (const Signatory& s : {
           Signatory{edtCNPJ_CPF, edtNome, edtCRC, edtFone, edtEmail, lkpContadorUF, edtContadorCRCData,
                     lkpCodQualificacaoCont, dsCodQualifContador, "ECF_CONTADOR_", "ID_ECF_COD_QUALIFICACAO", 1},
           Signatory{edtCNPJ_CPF_Procurador, edtNome_Procurador, edtCRC_Procurador, edtFone_Procurador,
                     edtEmail_Procurador, lpkProcuradorUFCRC, edtProcuradorCRCData, lkpCodQualificacaoProcurador,
                     dsCodQualifProcurador, "ECF_PROCURADOR_", "ID_ECF_PROC_COD_QUALIFICACAO", 2},
       }) {
    const std::string prefix = s.prefix;
    bindField(s.document, row, (prefix + "CNPJ_CPF").c_str());
    bindField(s.name, row, (prefix + "NOME").c_str());
    bindField(s.crc, row, (prefix + "CRC").c_str());
    bindField(s.phone, row, (prefix + "FONE").c_str());
    bindField(s.email, row, (prefix + "EMAIL").c_str());
    bindList(s.state, row, (prefix + "CRC_UF").c_str(), dsUF, "UF", "UF");
    bindField(s.validity, row, (prefix + "CRC_DATA").c_str());
    // Both groups key their list on ID_ECF_COD_QUALIFICACAO but store the choice in their own
    // column.
    bindList(s.qualification, row, s.qualificationColumn, s.qualifications, "ID_ECF_COD_QUALIFICACAO");
    s.qualification.setTag(s.tag);
    // Both groups share one close-up handler, which tells them apart by the tag set just above.
    s.qualification.onCloseUp = [this](ui::Component& sender) { lkpCodQualificacaoContCloseUp(sender); };
    // The reference names the edit itself, which is a form member, so the handlers below stay
    // valid after the temporary Signatory values are gone.
    ui::DBEdit& document = s.document;
    // Entering removes the mask so raw digits can be typed. Exiting checks the length and then
    // puts a mask back.
    document.onEnter = [this, &document](ui::Component&) { documentEnter(document); };
    document.onExit = [this, &document](ui::Component&) { documentExit(document); };
    // Only digits and backspace get through; documentKeyPress sets any other key to 0.
    document.onKeyPress = [](ui::Component&, char32_t& key) { documentKeyPress(key); };
  }

  // Both radio buttons share one click handler, which tells them apart by these tags.
  rdbRespAssinante1.setTag(1);
  rdbRespAssinante2.setTag(2);
  rdbRespAssinante1.onClick = [this](ui::Component& sender) { rdbRespAssinante1Click(sender); };
  rdbRespAssinante2.onClick = [this](ui::Component& sender) { rdbRespAssinante1Click(sender); };
}

// Runs each time the page is shown. It reopens the code lists, reopens the two indicator lists for
// the current version, masks the signatory documents and reapplies every enabling rule to the
// current row. It then rebuilds the reference-chart list and refreshes the consolidation header.
void TF_ApuracaoContabilDetalhe::showGeneralPage() {
  for (ui::DatasetComponent* query :
       {&qryIndicadorTipoECF, &qryFormaTributacao, &qryFormaTributacaoPeriodo, &qryQualificacaoPJ,
        &qryFormaApurEstimaMensal, &qryEscrituracao, &qryCodQualificacaoEmp, &qryEstoqueFinal, &qryIndRecReceita,
        &qryUF, &qryCodQualifContador, &qryCodQualifProcurador})
    query->dataset.reopen();
  // The indicator lists are reopened apart from the others because their descriptions depend on
  // the version parameter.
  reopenIndicatorLists(ecfVersion());

  // Visits every owned component. It masks only a DBEdit that is bound to a field whose data field
  // matches one of kDocumentColumns by ui::sameName.
  forEachOwned([this](ui::Component& component) {
    auto* edit = dynamic_cast<ui::DBEdit*>(&component);
    if (edit == nullptr || edit->field() == nullptr) return;
    for (std::string_view column : kDocumentColumns)
      if (ui::sameName(edit->dataField(), column)) applyDocumentMask(*edit);
  });

  // None of these rules writes to the row unless it is being edited. The first three also return
  // at once when apFechada is set.
  HabilitaCamposSCP();
  HabilitaDataSituacaoEspecial();
  HabilitaEscrituracaoPresumido();
  // The handler is called directly with each list as the sender, so the list's tag picks which
  // signatory's CRC fields follow the stored qualification.
  lkpCodQualificacaoContCloseUp(lkpCodQualificacaoCont);
  lkpCodQualificacaoContCloseUp(lkpCodQualificacaoProcurador);
  gerenciaCriterioReceita();

  // Rebuilt in memory on every show. A blank first row (null code, empty text) lets the choice be
  // cleared, then the charts get codes 1 to 10 in array order; e.g. "Partidos Políticos" at index
  // 8 gets code 9.
  db::Dataset& charts = qryPlanoReferencial.dataset;
  charts.close();
  charts.openEmpty();
  charts.appendRecord({db::Value(), std::string()});
  // Position + 1 is the stored code, so putting a chart in the middle would renumber every chart
  // after it.
  constexpr std::array<const char*, 10> kCharts{"PJ em Geral - Lucro Real",
                                                "PJ em Geral - Lucro Presumido",
                                                "Financeiras - Lucro Real",
                                                "Seguradoras - Lucro Real",
                                                "Imunes e Isentas em Geral",
                                                "Imunes e Isentas - Financeiras",
                                                "Imunes e Isentas - Seguradoras",
                                                "Entidades Fechadas de Previdência Complementar",
                                                "Partidos Políticos",
                                                "Financeiras - Lucro Presumido"};
  for (std::size_t i = 0; i < kCharts.size(); ++i)
    charts.appendRecord({db::Value(static_cast<std::int64_t>(i + 1)), std::string(kCharts[i])});
  // Leaves the cursor on the blank row.
  charts.first();
  MostraAbaIRPJCSLL();

  // Shows the company's CGC when the company query has a row. Otherwise the label is blanked, so a
  // previous company's document does not stay on screen.
  const db::Dataset& company = list_.Q_Empresa.dataset;
  Lbl_CNPJConsolidada.setCaption(company.isActive() && !company.isEmpty() ? company.fieldByName("CGC").asString()
                                                                          : std::string());
  // Branches are rebuilt only when the main table is open. Otherwise the group and memo keep
  // whatever state they had.
  if (MainTable != nullptr && MainTable->isActive())
    MontaFiliaisConsolidadas(MainTable->fieldByName("CODIGO_EMPRESA").asInteger());
}

void TF_ApuracaoContabilDetalhe::focusMonthlyEstimate() {
  if (cmbFormaApuracaoEstimativaMensal.canFocus()) cmbFormaApuracaoEstimativaMensal.setFocus();
}

// Returns null when there is no main table, when it is closed, or when findField finds no such
// column. The rules treat null as nothing to do.
db::Field* TF_ApuracaoContabilDetalhe::rowField(std::string_view name) const {
  return MainTable != nullptr && MainTable->isActive() ? MainTable->findField(name) : nullptr;
}

// Any nonzero ECF_ECD_TIPO enables the SCP code and quantity. Type 0 disables them and, while the
// row is edited, clears both, so a type-0 row keeps no SCP values.
void TF_ApuracaoContabilDetalhe::HabilitaCamposSCP() {
  db::Field* tipo = rowField("ECF_ECD_TIPO");
  if (apFechada || tipo == nullptr) return;
  const bool scp = tipo->asInteger() != 0;
  framework::HabilitaEdicao(edtCodigoSCP, scp);
  framework::HabilitaEdicao(edtQtdeSCP, scp);
  if (scp || !editing()) return;
  MainTable->fieldByName("ECF_ECD_COD_SCP").clear();
  MainTable->fieldByName("ECF_IND_QTE_SCP").clear();
}

// Any nonzero special situation enables its date. Situation 0 disables the date and, while the row
// is edited, clears ECD_DATA_SIT_ESP.
void TF_ApuracaoContabilDetalhe::HabilitaDataSituacaoEspecial() {
  db::Field* situacao = rowField("ECF_SIT_ESPECIAL");
  if (apFechada || situacao == nullptr) return;
  const bool special = situacao->asInteger() != 0;
  framework::HabilitaEdicao(edtDataSituacaoEspecial2, special);
  if (!special && editing()) MainTable->fieldByName("ECD_DATA_SIT_ESP").clear();
}

// Only taxation codes "3", "4", "5" and "7" enable the bookkeeping list. Any other code, empty
// included, disables and greys it and, while the row is edited, clears ECF_TIP_ESC_PRE.
void TF_ApuracaoContabilDetalhe::HabilitaEscrituracaoPresumido() {
  db::Field* forma = rowField("ECF_FORMA_TRIBUTACAO");
  if (apFechada || forma == nullptr) return;
  const bool presumido = isOneOf(forma->asString(), {"3", "4", "5", "7"});
  enableList(cmbEscrituracao, presumido);
  if (!presumido && editing()) MainTable->fieldByName("ECF_TIP_ESC_PRE").clear();
}

// Unlike the rules above, this one does not check apFechada, so the tab follows the stored period
// form on closed assessments too. Only "R" and "E" show the tab; a closed table or a missing
// column hides it.
void TF_ApuracaoContabilDetalhe::MostraAbaIRPJCSLL() {
  const db::Field* periodo = rowField("ECF_FORMA_TRIB_PER");
  TbS_IRPJ_CSLL.setTabVisible(periodo != nullptr && isOneOf(periodo->asString(), {"R", "E"}));
}

// The checks run in this order: not editing or DATA_FECHAMENTO set disables the list; a start year
// before 2016 disables it; no taxation form disables it; forms 1, 2, 6, 8 and 9 clear the
// criterion and disable it; any other form enables it. E.g. switching from "1" to "3" turns the
// disabled, cleared list on with criterion 1, while switching from "3" to "4" keeps the chosen
// value.
void TF_ApuracaoContabilDetalhe::gerenciaCriterioReceita() {
  if (!editing() || !MainTable->fieldByName("DATA_FECHAMENTO").isNull()) {
    enableList(cmbIndRecReceita, false);
    return;
  }
  // The criterion is a field of the ECF layouts from 2016 on.
  const db::Field& start = MainTable->fieldByName("DATA_INICIAL");
  // A null start date does not block, so the criterion follows the form. For a start in 2015 the
  // list is disabled, but its value is not cleared.
  if (!start.isNull() && start.asDate().year() < 2016) {
    enableList(cmbIndRecReceita, false);
    return;
  }
  const db::Field& forma = MainTable->fieldByName("ECF_FORMA_TRIBUTACAO");
  db::Field& criterio = MainTable->fieldByName("ECF_IND_REC_RECEITA");
  if (forma.isNull()) {
    enableList(cmbIndRecReceita, false);
  } else if (isOneOf(forma.asString(), {"1", "2", "6", "8", "9"})) {
    // Clearing happens only here, and only while the row is edited, because the first test returns
    // otherwise.
    criterio.clear();
    enableList(cmbIndRecReceita, false);
  } else {
    // The list being enabled offers the first criterion; one already chosen stays.
    if (!cmbIndRecReceita.enabled() && criterio.isNull()) criterio.setValue(std::int64_t{1});
    enableList(cmbIndRecReceita, true);
  }
}

// Enables the CRC state, CRC date and CRC number of one signatory only when the stored
// qualification code contains "900" anywhere in its text; otherwise it disables and greys them. It
// acts only while a row without DATA_FECHAMENTO is edited. Tag 1 selects the accountant, tag 2 the
// attorney, and any other tag does nothing.
void TF_ApuracaoContabilDetalhe::lkpCodQualificacaoContCloseUp(ui::Component& sender) {
  if (!editing() || !MainTable->fieldByName("DATA_FECHAMENTO").isNull()) return;
  const bool contador = sender.tag() == 1;
  if (!contador && sender.tag() != 2) return;
  const std::string code =
      MainTable->fieldByName(contador ? "ECF_CONTADOR_COD_QUALIF" : "ECF_PROCURADOR_COD_QUALIF").asString();
  const bool crc = code.find("900") != std::string::npos;
  for (ui::Control* control :
       contador ? std::array<ui::Control*, 3>{&lkpContadorUF, &edtContadorCRCData, &edtCRC}
                : std::array<ui::Control*, 3>{&lpkProcuradorUFCRC, &edtProcuradorCRCData, &edtCRC_Procurador}) {
    control->setEnabled(crc);
    control->setColor(crc ? ui::Color::white() : ui::Color::buttonFace());
  }
}

// First clears the memo and hides the group, so nothing from an earlier company stays visible. It
// then joins each TEXTO with ", " in CGC order and shows the group only for two or more rows; e.g.
// three branches a, b and c give "a, b, c".
void TF_ApuracaoContabilDetalhe::MontaFiliaisConsolidadas(std::int64_t company) {
  Memo_CNPJConsolidada.setText({});
  GpB_ApuracaoConsolidada.setVisible(false);
  db::Dataset& branches = qryFiliaisConsolidadas.dataset;
  branches.close();
  branches.setParam("empresa", company);
  branches.open();
  std::string documents;
  for (branches.first(); !branches.eof(); branches.next()) {
    if (!documents.empty()) documents += ", ";
    documents += branches.fieldByName("TEXTO").asString();
  }
  const std::size_t count = branches.recordCount();
  branches.close();
  // With one row or none, the memo stays empty and the group hidden, as set at the top.
  if (count <= 1) return;
  Memo_CNPJConsolidada.setText(documents);
  GpB_ApuracaoConsolidada.setVisible(true);
}

// Closes, binds :VERSAO and reopens both indicator queries, so their descriptions follow the
// version. It is called when the page is shown and after the start date is left.
void TF_ApuracaoContabilDetalhe::reopenIndicatorLists(const std::string& ecfVersion) {
  for (ui::DatasetComponent* query : {&qryIndicadorSituacaoEspecial, &qryIndicadorInicioPeriodo}) {
    query->dataset.close();
    query->dataset.setParam("VERSAO", ecfVersion);
    query->dataset.open();
  }
}

// ---- signatory documents ----

void TF_ApuracaoContabilDetalhe::applyDocumentMask(ui::DBEdit& edit) {
  // Reads the bound field's text, or the edit's own text when the edit is unbound. An empty text
  // gets no mask, fewer than 12 characters get the CPF mask, and 12 or more get the CNPJ mask;
  // e.g. 11 digits get the CPF mask and 14 the CNPJ mask.
  const std::string text = edit.field() != nullptr ? edit.field()->asString() : edit.text();
  if (text.empty()) edit.setEditMask({});
  else edit.setEditMask(text.size() < 12 ? list_.MASK_CPF : list_.MASK_CNPJ);
}

void TF_ApuracaoContabilDetalhe::documentEnter(ui::DBEdit& edit) { edit.setEditMask({}); }

// Only lengths 0, 11 and 14 pass, measured on the field value. Any other length while editing
// shows a warning and returns focus with the mask still off, so the digits can be corrected; e.g.
// 12 digits are refused. Outside editing, the length is not checked and the mask is applied.
void TF_ApuracaoContabilDetalhe::documentExit(ui::DBEdit& edit) {
  const db::Field* column = edit.field();
  const std::size_t length = column != nullptr ? column->asString().size() : 0;
  if (editing() && length != 0 && length != 11 && length != 14) {
    application().messageBox(i18n::translatedText(*this, kMsgDocumento), {}, ui::MessageIcon::Warning,
                             ui::MessageButtons::Ok);
    if (edit.canFocus()) edit.setFocus();
    return;
  }
  applyDocumentMask(edit);
}

void TF_ApuracaoContabilDetalhe::documentKeyPress(char32_t& key) {
  // Any key other than a digit or backspace is replaced by 0.
  if ((key < U'0' || key > U'9') && key != U'\b') key = 0;
}

}  // namespace apuracao::assessment

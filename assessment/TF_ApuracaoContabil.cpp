/*
 * The list window of a company's assessments: a company chooser above a read-only grid of its
 * assessments. Choosing a company reopens the list with that company bound. New, change and delete
 * go to the detail window created at each show, and every post runs the shared save checks with
 * the detail window's inputs, showing refusals as error boxes. Deleting a closed assessment is
 * refused.
 */
#include "assessment/TF_ApuracaoContabil.h"

#include "assessment/ApuracaoContabilRecord.h"
#include "assessment/AssessmentSave.h"
#include "assessment/CompanyChoice.h"
#include "assessment/CsllRateChoice.h"
#include "assessment/NewAssessment.h"
#include "data/ExportaGridExcel.h"
#include "data/SessionQueries.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/i18n/LanguageDispatcher.h"
#include "platform/i18n/Translation.h"
#include "platform/ui/Application.h"

namespace apuracao::assessment {

TF_ApuracaoContabil::TF_ApuracaoContabil(ui::Component& owner, std::string name, db::Connection& connection)
    : TF_EntryGrid5(owner, std::move(name), connection, "TF_ApuracaoContabil") {
  setCaption("Apuração Contábil");
  for (ui::Control* control : {static_cast<ui::Control*>(&pnlEmpresa), static_cast<ui::Control*>(&cxGridApuracaoContabil),
                               static_cast<ui::Control*>(&pnlRodape)})
    control->setParent(this);
  // Gives MainTable the statement and setup the detail window and StoredAssessmentEdit also use;
  // the hooks set next must come after it.
  configureRecordDataset(MainTable);
  MainTable.beforeOpen = [this](db::Dataset&) { MainTableBeforeOpen(); };
  MainTable.afterInsert = [this](db::Dataset&) { MainTableAfterInsert(); };
  MainTable.beforePost = [this](db::Dataset&) { MainTableBeforePost(); };
  MainTable.beforeDelete = [this](db::Dataset&) { MainTableBeforeDelete(); };

  Q_Empresa.dataset.sql = companyListQuery();
  Q_Empresa.dataset.keyFields = {"CODIGO_EMPRESA"};
  Q_Empresa.dataset.afterScroll = [this](db::Dataset&) { Q_EmpresaAfterScroll(); };
  DBLookupComboBoxEmpresa.setListSource(&DS_Empresa);
  DBLookupComboBoxEmpresa.setKeyField("CODIGO_EMPRESA");
  DBLookupComboBoxEmpresa.setListField("RAZAO_SOCIAL");

  B_Filtro.setVisible(false);
  B_Print.setVisible(false);
  Filtro1.setVisible(false);
  Imprime1.setVisible(false);
  Localizar1.onClick = [this](ui::Component&) { B_Localiza.click(); };

  cxGridApuracaoContabil.setDataSource(&DS_MainTable);
  cxGridApuracaoContabil.setReadOnly(true);
  const std::pair<const char*, const char*> columns[] = {
      {"ID_APURACAO_CONTABIL", "Chave Apuração"}, {"DATA_INICIAL", "Data Inicial"},
      {"DATA_FINAL", "Data Final"},               {"USUARIO_CRIACAO", "Usuário Apuração"},
      {"DATA_FECHAMENTO", "Data Fechamento"},     {"USUARIO_FECHAMENTO", "Usuário Fechamento"},
  };
  for (auto [field, caption] : columns) {
    ui::GridColumn column;
    column.fieldName = field;
    column.caption = caption;
    cxGridApuracaoContabil.addColumn(std::move(column));
  }
  cxGridApuracaoContabil.onDblClick = [this](ui::Component&) { B_AlteraClick(); };

  btnExportaExcel.setHint("Exportar");
  btnExportaExcel.onClick = [this](ui::Component&) { btnExportaExcelClick(); };
}

std::int64_t TF_ApuracaoContabil::selectedCompany() const {
  const db::Dataset& companies = Q_Empresa.dataset;
  // 0 stands for no company chosen; MainTableBeforeOpen turns it into a NULL parameter.
  if (!companies.isActive() || companies.isEmpty()) return 0;
  return companies.fieldByName("CODIGO_EMPRESA").asInteger();
}

void TF_ApuracaoContabil::FormCreate() {
  db::Query masks(connection(), "SELECT MASCARA_CNPJ, MASCARA_CPF FROM CONFIG_KORVA");
  masks.open();
  if (!masks.eof()) {
    MASK_CNPJ = masks.field("MASCARA_CNPJ").asText();
    MASK_CPF = masks.field("MASCARA_CPF").asText();
  }
  masks.close();
  if (Q_Empresa.dataset.isActive()) Q_Empresa.dataset.close();
  Q_Empresa.dataset.open();
  if (!Q_Empresa.dataset.isEmpty())
    DBLookupComboBoxEmpresa.setKeyValue(Q_Empresa.dataset.fieldByName("CODIGO_EMPRESA").value());
  TF_EntryGrid5::FormCreate();
}

void TF_ApuracaoContabil::FormShow() {
  TF_EntryGrid5::FormShow();
  v_ultima_apuracao = 0;
  // The previous detail window is destroyed before a new one is created, so each show has exactly
  // one.
  releaseDetail();
  detail_ = &application().create<TF_ApuracaoContabilDetalhe>(std::string{}, connection(), *this);
  selectSessionCompany();
}

void TF_ApuracaoContabil::FormDestroy() {
  TF_EntryGrid5::FormDestroy();
  releaseDetail();
}

void TF_ApuracaoContabil::releaseDetail() {
  // Destroyed through its owner, and only when it has one; the pointer is cleared in every case.
  if (detail_ && detail_->owner() != nullptr) detail_->owner()->destroyComponent(*detail_);
  detail_ = nullptr;
}

void TF_ApuracaoContabil::selectSessionCompany() {
  const std::optional<std::int64_t> head = headCompanyOf(connection(), data::EmpresaAtual(connection()));
  // Without a head company for the session company the current choice stays.
  if (head) DBLookupComboBoxEmpresa.setKeyValue(*head);
}

void TF_ApuracaoContabil::MainTableBeforeOpen() {
  const std::int64_t company = selectedCompany();
  // A NULL company parameter is bound when no company is chosen (see selectedCompany).
  MainTable.setParam("empresa", company > 0 ? db::Value(company) : db::Value());
}

void TF_ApuracaoContabil::Q_EmpresaAfterScroll() {
  if (!MainTable.isActive()) return;  // before the first show the base opens the list
  MainTable.close();
  // Reopening makes MainTableBeforeOpen bind the newly chosen company.
  MainTable.open();
}

void TF_ApuracaoContabil::MainTableAfterInsert() {
  v_ultima_apuracao = 0;
  // fillNewAssessment fills the inserted row for the chosen company and returns the value kept in
  // v_ultima_apuracao.
  v_ultima_apuracao = fillNewAssessment(MainTable, connection(), selectedCompany());
}

void TF_ApuracaoContabil::MainTableBeforePost() {
  // The save checks need the detail window's inputs, so a post without it fails with a DbError.
  if (!detail_) throw db::DbError(name() + ": the detail window is not open");
  TF_ApuracaoContabilDetalhe& detail = *detail_;
  SaveFeedback feedback;
  feedback.error = [this](const std::string& text) {
    application().messageBox(i18n::translatedText(*this, text), i18n::translatedText(*this, kCaption),
                             ui::MessageIcon::Error, ui::MessageButtons::Ok);
  };
  feedback.focusMonthlyEstimate = [&detail] { detail.focusMonthlyEstimate(); };
  // Error texts go to an error box, translated with the window's caption; a refusal about the
  // monthly estimate can also move focus to that field in the detail window.
  beforePostAssessment(MainTable, detail.inputs(), feedback);
}

void TF_ApuracaoContabil::MainTableBeforeDelete() {
  if (MainTable.fieldByName("DATA_FECHAMENTO").isNull()) return;
  application().messageBox(i18n::translatedText(*this, kMsgExclusaoFechada), {}, ui::MessageIcon::Information,
                           ui::MessageButtons::Ok);
  // db::Abort cancels the delete after the box; an assessment without DATA_FECHAMENTO is deleted
  // with no box.
  throw db::Abort();
}

void TF_ApuracaoContabil::B_NovoClick() {
  if (detail_) detail_->NovoRegistro(MainTable);
}

void TF_ApuracaoContabil::prepareCsllRateChoice() {
  if (!detail_ || !MainTable.isActive() || MainTable.isEmpty()) return;
  const db::Field& start = MainTable.fieldByName("DATA_INICIAL");
  if (start.isNull()) return;
  // The CSLL rate items offered depend on the year of the row's start date; a row without a start
  // date keeps the group as it was.
  applyCsllRateChoice(csllRateChoice(start.asDate().year(), kListFirstYearOf15), detail_->lblCSLL,
                      detail_->cxDBRadioCSLL);
  // The group's caption and items were just set in Portuguese.
  if (i18n::LanguageDispatcher* dispatcher = i18n::languageDispatcherOf(*this)) dispatcher->translateNow(*detail_);
}

void TF_ApuracaoContabil::B_AlteraClick() {
  if (!detail_ || !MainTable.isActive() || MainTable.isEmpty()) return;
  // The CSLL group is set up for the current row before the detail window opens it for change.
  prepareCsllRateChoice();
  detail_->AlteraRegistro(MainTable);
}

void TF_ApuracaoContabil::B_ExcluiClick() {
  if (detail_ && MainTable.isActive() && !MainTable.isEmpty()) detail_->ExcluiRegistro(MainTable, true);
}

void TF_ApuracaoContabil::B_LocalizaClick() {
  TF_EntryGrid5::B_LocalizaClick();
  MainTable.close();
  // The list is reopened after the base's search, so the chosen company is bound again.
  MainTable.open();
}

void TF_ApuracaoContabil::btnExportaExcelClick() {
  // An empty or closed list exports nothing.
  if (MainTable.isActive() && !MainTable.isEmpty()) data::ExportaGridExcel(cxGridApuracaoContabil);
}

}  // namespace apuracao::assessment

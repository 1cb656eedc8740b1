// The detail window's "Fechamento" page: closing and reopening, and the
// generation and export of the SPED files of the assessment.
#include <filesystem>
#include <stdexcept>

#include "assessment/DetailBindings.h"
#include "assessment/GeneratedFileStore.h"
#include "assessment/PeriodClosing.h"
#include "assessment/TF_ApuracaoContabil.h"
#include "assessment/TF_ApuracaoContabilDetalhe.h"
#include "data/SessionQueries.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "platform/db/Dataset.h"
#include "platform/i18n/Translation.h"
#include "platform/ui/Application.h"
#include "sped/OutputFiles.h"
#include "sped/ecd/window/EcdGeneratorWindow.h"
#include "sped/ecd/window/GenerationProgressForm.h"
#include "sped/ecf/window/EcfGenerator.h"

namespace apuracao::assessment {
namespace {

// Maps a refusal's kind to the message box icon; the return after the switch gives Information to
// any value outside the three named kinds.
ui::MessageIcon iconOf(RefusalKind kind) {
  switch (kind) {
    case RefusalKind::Information: return ui::MessageIcon::Information;
    case RefusalKind::Warning: return ui::MessageIcon::Warning;
    case RefusalKind::Error: return ui::MessageIcon::Error;
  }
  return ui::MessageIcon::Information;
}

// A null column yields an empty optional, so asDate is read only from a filled field and the
// generator gets no date for a blank one.
std::optional<db::Date> dateOf(const db::Dataset& record, const char* field) {
  const db::Field& f = record.fieldByName(field);
  return f.isNull() ? std::nullopt : std::optional<db::Date>(f.asDate());
}

}  // namespace

// Binds the page's controls to the list window's main row, wires their events and sets up the two
// version queries; showClosingPage later fills the per-assessment values.
void TF_ApuracaoContabilDetalhe::setUpClosingPage() {
  ui::DataSource& row = list_.DS_MainTable;
  grbFechamento.setCaption("Fechamento");
  grbECD.setCaption("ECD");
  grbECF.setCaption("ECF");
  bindDisplay(edtDataFechamento, row, "DATA_FECHAMENTO");
  bindDisplay(edtUsuarioFechamento, row, "USUARIO_FECHAMENTO");
  B_ImprimirApuracao.onClick = [this](ui::Component&) { B_ImprimirApuracaoClick(); };

  bindField(rdgRetificadoraECD, row, "ECD_FINALIDADE_ESCRITURACAO");
  rdgRetificadoraECD.setItems({"Original", "Substituta"}, {"0", "1"});
  rdgRetificadoraECD.setColumns(2);
  rdgRetificadoraECD.onClick = [this](ui::Component&) { rdgRetificadoraECDClick(); };
  bindDisplay(txtUltimaDataGeracaoECD, row, "ULTIMA_DATA_GERACAO_ECD");
  bindDisplay(txtUsuarioECD, row, "USUARIO_ECD");
  btnCaminhoECD.onClick = [this](ui::Component&) { btnCaminhoECDClick(); };
  btnGerarECD.onClick = [this](ui::Component&) { btnGerarECDClick(); };
  btnExportarECD.onClick = [this](ui::Component&) { btnExportarECDClick(); };
  // F3 in either path edit opens the same save dialog as the button beside it, through the KeyDown
  // handlers.
  edtCaminhoECD.onKeyDown = [this](ui::Component&, ui::Key& key, ui::Shift shift) {
    edtCaminhoECDKeyDown(key, shift);
  };

  // The ECF kind is not bound to a column: only its index is read, by btnGerarECFClick, and
  // showClosingPage resets it to the first item.
  rdgRetificadoraECF.setItems({"ECF Original", "ECF Retificadora", "ECF original com mudança de forma de tributação"},
                              {"0", "1", "2"});
  bindDisplay(txtUltimaDataGeracaoECF, row, "ULTIMA_DATA_GERACAO_ECF");
  bindDisplay(txtUsuarioECF, row, "USUARIO_ECF");
  // The justification is bound without bindDisplay, so unlike the stamps around it, it stays
  // typeable.
  bindField(edtJustificativaECFDiferenca, row, "ECF_JUSTITICATIVA_DIFERENCA");
  btnCaminhoECF.onClick = [this](ui::Component&) { btnCaminhoECFClick(); };
  btnGerarECF.onClick = [this](ui::Component&) { btnGerarECFClick(); };
  btnExportarECF.onClick = [this](ui::Component&) { btnExportarECFClick(); };
  edtCaminhoECF.onKeyDown = [this](ui::Component&, ui::Key& key, ui::Shift shift) {
    edtCaminhoECFKeyDown(key, shift);
  };

  // The versions follow the start date: shown, never typed.
  for (ui::Edit* version : {&txtVersaoECD, &txtVersaoECF}) {
    version->setReadOnly(true);
    version->setTabStop(false);
    version->setColor(ui::Color::buttonFace());
  }
  for (ui::Edit* path : {&edtCaminhoECD, &edtCaminhoECF}) path->setWidth(480);

  SaveDialog1.setDefaultExt("TXT");
  SaveDialog1.setFilter("Arquivo Texto (*.txt)|*.TXT|Todos (*.*)|*.*");

  // Both versions come from server functions of the start date, the ECF one also of the special
  // situation; reopenVersions fills the parameters.
  qryVersaoECD.dataset.sql.assign({"SELECT BuscaVersaoECD(:data_inicial) versao"});
  qryVersaoECF.dataset.sql.assign({"SELECT BuscaVersaoECF(:data_inicial, :situacaoEspecial) versao"});
}

// Runs on each show: empties paths and versions, resets the ECF kind, starts NewDataInicial and
// OldDataInicial equal, recomputes apFechada and asks for versions only when the row has a start
// date.
void TF_ApuracaoContabilDetalhe::showClosingPage() {
  edtCaminhoECD.setText({});
  edtCaminhoECF.setText({});
  txtVersaoECD.setText({});
  txtVersaoECF.setText({});
  rdgRetificadoraECF.setItemIndex(0);
  NewDataInicial = edtDataInicial.text();
  OldDataInicial = NewDataInicial;
  // Without a row apFechada is false; the consolidation page reads it to decide which actions stay
  // enabled.
  apFechada = MainTable != nullptr && ApuracaoFechada(connection(), assessmentId());
  if (MainTable != nullptr && !MainTable->fieldByName("DATA_INICIAL").isNull()) showVersions();
}

// Needs MainTable set; a null key reads as 0.
std::int64_t TF_ApuracaoContabilDetalhe::assessmentId() const {
  const db::Field& id = MainTable->fieldByName("ID_APURACAO_CONTABIL");
  return id.isNull() ? 0 : id.asInteger();
}

// Fields are looked up only on an active table, and findField may give null; then the start date
// goes as an empty value and the special situation as 0, as it also does when the situation column
// is null. Closing each query first lets the open run with the new parameters.
void TF_ApuracaoContabilDetalhe::reopenVersions() {
  const db::Field* start = MainTable != nullptr && MainTable->isActive() ? MainTable->findField("DATA_INICIAL")
                                                                          : nullptr;
  const db::Field* situation = MainTable != nullptr && MainTable->isActive()
                                   ? MainTable->findField("ECF_SIT_ESPECIAL")
                                   : nullptr;
  const db::Value startDate = start != nullptr ? start->value() : db::Value();
  db::Dataset& ecd = qryVersaoECD.dataset;
  ecd.close();
  ecd.setParam("data_inicial", startDate);
  ecd.open();
  db::Dataset& ecf = qryVersaoECF.dataset;
  ecf.close();
  ecf.setParam("data_inicial", startDate);
  ecf.setParam("situacaoEspecial",
               situation != nullptr && !situation->isNull() ? db::Value(situation->asInteger()) : db::Value(0));
  ecf.open();
}

void TF_ApuracaoContabilDetalhe::showVersions() {
  reopenVersions();
  // An empty result or a null versao gives an empty text, which the generation messages show as
  // '?'.
  auto versionOf = [](const db::Dataset& query) {
    return query.isEmpty() || query.fieldByName("versao").isNull() ? std::string()
                                                                    : query.fieldByName("versao").asString();
  };
  txtVersaoECD.setText(versionOf(qryVersaoECD.dataset));
  txtVersaoECF.setText(versionOf(qryVersaoECF.dataset));
}

// Returns true whenever a refusal exists, so callers stop; an empty text stops without a message.
// Focus goes to pathEdit only for a refusal about the path, and only if that control can take it.
bool TF_ApuracaoContabilDetalhe::refused(const std::optional<Refusal>& refusal, ui::Control* pathEdit) {
  if (!refusal) return false;
  if (!refusal->text.empty())
    application().messageBox(i18n::translatedText(*this, refusal->text),
                             refusal->caption.empty() ? std::string() : i18n::translatedText(*this, refusal->caption),
                             iconOf(refusal->kind), ui::MessageButtons::Ok);
  if (refusal->aboutPath && pathEdit != nullptr && pathEdit->canFocus()) pathEdit->setFocus();
  return true;
}

// Calls Grava, then puts MainTable back into edit, so later field writes on this page land on an
// editable row.
void TF_ApuracaoContabilDetalhe::saveAndEditAgain() {
  Grava();
  MainTable->edit();
}

void TF_ApuracaoContabilDetalhe::B_ImprimirApuracaoClick() {
  if (MainTable == nullptr) return;
  ExecutaOnExit();
  // closeOrReopen receives Grava as a callback; its result carries the outcome, an optional
  // refusal and whether the locks must be refreshed.
  const ClosingResult result = closeOrReopen(connection(), *MainTable, [this] { Grava(); });
  // An order refusal is raised as an exception with the translated text, which needs
  // result.refusal set for this outcome; any other refusal is only shown.
  if (result.outcome == ClosingOutcome::OrderRefused)
    throw std::runtime_error(i18n::translatedText(*this, result.refusal->text));
  refused(result.refusal, nullptr);
  if (result.refreshLocks()) AtivaDesativaCampos();
}

void TF_ApuracaoContabilDetalhe::btnGerarECDClick() {
  if (MainTable == nullptr) return;
  ExecutaOnExit();
  // A refusal ends the click before any window is made; one about the path puts focus back in
  // edtCaminhoECD.
  if (refused(refuseEcdGeneration(connection(), assessmentId(), edtCaminhoECD.text()), &edtCaminhoECD)) return;
  const std::string version = txtVersaoECD.text();
  ui::Application& app = application();
  framework::TF_PesquisaGlobal5* search = ui::moduleObject<framework::TF_PesquisaGlobal5>(app);
  // The windows of the first layouts belong to this window, later ones to the application.
  const bool ownedHere = version == "1.00" || version == "3.00" || version == "4.00" || version == "5.00";
  ui::Component& owner = ownedHere ? static_cast<ui::Component&>(*this) : app;
  // With no search module, or a version createEcdGeneratorWindow does not handle, window stays
  // null and the message below is shown instead.
  sped::ecd::EcdGeneratorWindow* window =
      search != nullptr ? sped::ecd::createEcdGeneratorWindow(owner, version, connection(), *search) : nullptr;
  if (window == nullptr) {
    // An empty version prints as '?' between the two translated halves.
    app.messageBox(i18n::translatedText(*this, "Operação não permitida! Este módulo não gera a ECD na versão ") +
                       (version.empty() ? "?" : version) + i18n::translatedText(*this, " do leiaute."),
                   {}, ui::MessageIcon::Information, ui::MessageButtons::Ok);
    return;
  }
  const db::Dataset& record = *MainTable;
  sped::ecd::EcdAssessmentData data;
  data.idApuracaoContabil = assessmentId();
  data.company = record.fieldByName("CODIGO_EMPRESA").asInteger();
  data.initialDate = dateOf(record, "DATA_INICIAL");
  data.finalDate = dateOf(record, "DATA_FINAL");
  data.targetPath = edtCaminhoECD.text();
  data.purposeIndex = rdgRetificadoraECD.itemIndex();
  const db::Field& scpType = record.fieldByName("ECF_ECD_TIPO");
  // A null SCP type is passed as -1 instead of an index.
  data.scpIndicatorIndex = scpType.isNull() ? -1 : static_cast<int>(scpType.asInteger());
  data.scpCode = record.fieldByName("ECF_ECD_COD_SCP").asString();
  data.replacedHash = record.fieldByName("ECD_HASH_ESCRITU_SUBSTITUIDA").asString();
  bool stored = false;
  // The window calls this when it writes a file; it stores that file for the assessment and sets
  // stored, which is read once showModal returns.
  window->callbacks.GravaArquivoECD = [this, &stored](const std::filesystem::path& file) {
    storeGeneratedFile(connection(), assessmentId(), SpedBook::Ecd, file);
    stored = true;
  };
  window->fillFromAssessment(data);
  window->showModal();
  window->release();

  // Saved whether or not a file came out; the stamps below are set after this save, so they stay
  // pending in the edited row.
  saveAndEditAgain();
  // Only a finished run is a generation: closing the window without one leaves the stamps.
  if (!stored) return;
  MainTable->fieldByName("ULTIMA_DATA_GERACAO_ECD").setValue(data::DataHoraServidor(connection()).date());
  MainTable->fieldByName("USUARIO_ECD").setValue(data::UsuarioAtual(connection()));
}

// Unlike the ECD button, runs the generator itself under a progress display, and writes the stamps
// before saving.
void TF_ApuracaoContabilDetalhe::btnGerarECFClick() {
  if (MainTable == nullptr || generatingEcf_) return;
  // Running sets generatingEcf_ for the call's lifetime and clears it on every exit, exceptions
  // included, so a second click during processMessages returns at once.
  struct Running {
    bool& flag;
    explicit Running(bool& f) : flag(f) { flag = true; }
    ~Running() { flag = false; }
  } running{generatingEcf_};
  ExecutaOnExit();
  // No selected kind (index -1) goes to the check as an empty optional.
  const int choice = rdgRetificadoraECF.itemIndex();
  if (refused(refuseEcfGeneration(connection(), assessmentId(), edtCaminhoECF.text(),
                                  choice < 0 ? std::nullopt : std::optional<int>(choice)),
              &edtCaminhoECF))
    return;
  // The row is saved if being edited and the versions are read again before the version is taken
  // below.
  if (editing()) saveAndEditAgain();
  showVersions();
  mostraMensagem(true, "ECF");
  struct HideProgress {
    TF_ApuracaoContabilDetalhe& window;
    ~HideProgress() { window.mostraMensagem(false, "ECF"); }
  } hide{*this};
  // Lets the progress display paint before the long run.
  application().processMessages();
  const std::string version = ecfVersion();
  sped::ecf::EcfGenerator* generator = sped::ecf::createEcfGenerator(*this, version, connection());
  if (generator == nullptr) {
    application().messageBox(
        i18n::translatedText(*this, "Operação não permitida! Este módulo não gera a ECF na versão ") +
            (version.empty() ? "?" : version) + i18n::translatedText(*this, " do leiaute."),
        {}, ui::MessageIcon::Information, ui::MessageButtons::Ok);
    return;
  }
  // A fresh generator serves each run and goes on every path.
  struct Release {
    sped::ecf::EcfGenerator& generator;
    ~Release() { generator.release(); }
  } release{*generator};
  const std::string path = edtCaminhoECF.text();
  // Routes the generator's events back here: file storage through GravaArquivoECF, progress on and
  // off, and record counts to TF_Mensagem.
  generator->callbacks.GravaArquivoECF = [this] { GravaArquivoECF(); };
  generator->callbacks.mostraMensagem = [this](bool ativa, const std::string& tipoArquivo) {
    mostraMensagem(ativa, tipoArquivo);
  };
  generator->callbacks.report = [this](std::string_view recordCode, std::int64_t linesSoFar) {
    TF_Mensagem.report(recordCode, linesSoFar);
  };
  const std::int64_t company = MainTable->fieldByName("CODIGO_EMPRESA").asInteger();
  // The layout says whether its generator takes the version as first argument.
  if (generator->layout().takesVersion)
    generator->GerarArquivoECF(version, path, company, assessmentId());
  else
    generator->GerarArquivoECF(path, company, assessmentId());
  // Reached only when GerarArquivoECF returns; an exception skips the stamps while the guards
  // above still release the generator and hide the progress.
  MainTable->fieldByName("USUARIO_ECF").setValue(data::UsuarioAtual(connection()));
  MainTable->fieldByName("ULTIMA_DATA_GERACAO_ECF").setValue(data::DataHoraServidor(connection()).date());
  saveAndEditAgain();
}

// Two refusal checks: refuseExport about the path, which can refocus pathEdit, then
// exportStoredFile, whose refusal is only shown; the success message comes only when both return
// none.
void TF_ApuracaoContabilDetalhe::exportBook(SpedBook book, ui::Edit& pathEdit) {
  if (MainTable == nullptr) return;
  if (refused(refuseExport(connection(), assessmentId(), pathEdit.text()), &pathEdit)) return;
  if (refused(exportStoredFile(connection(), assessmentId(), book, pathEdit.text(), sped::systemFiles()), nullptr))
    return;
  application().messageBox(i18n::translatedText(*this, kExportedMessage), {}, ui::MessageIcon::Information,
                           ui::MessageButtons::Ok);
}

void TF_ApuracaoContabilDetalhe::btnExportarECDClick() { exportBook(SpedBook::Ecd, edtCaminhoECD); }

void TF_ApuracaoContabilDetalhe::btnExportarECFClick() {
  // The button rests and the hourglass shows until the export ends, on every path.
  struct Busy {
    ui::Button& button;
    ui::HourglassCursor cursor;
    ~Busy() { button.setEnabled(true); }
  } busy{btnExportarECF, ui::HourglassCursor(application().host())};
  // Disabled after Busy is built, so its destructor re-enables the button even if exportBook
  // throws.
  btnExportarECF.setEnabled(false);
  exportBook(SpedBook::Ecf, edtCaminhoECF);
}

// The dialog opens with the suggested name; the edit changes only when the dialog is confirmed.
void TF_ApuracaoContabilDetalhe::choosePath(ui::Edit& pathEdit, const char* fileName) {
  SaveDialog1.setFileName(fileName);
  if (SaveDialog1.execute()) pathEdit.setText(SaveDialog1.fileName());
}

void TF_ApuracaoContabilDetalhe::btnCaminhoECDClick() { choosePath(edtCaminhoECD, "ECD.txt"); }
void TF_ApuracaoContabilDetalhe::btnCaminhoECFClick() { choosePath(edtCaminhoECF, "ECF.txt"); }

void TF_ApuracaoContabilDetalhe::edtCaminhoECDKeyDown(ui::Key& key, ui::Shift /*shift*/) {
  if (key == ui::Key::F3) btnCaminhoECDClick();
}

void TF_ApuracaoContabilDetalhe::edtCaminhoECFKeyDown(ui::Key& key, ui::Shift /*shift*/) {
  if (key == ui::Key::F3) btnCaminhoECFClick();
}

// Stores the file at the typed ECD path for this assessment; nothing happens without a row or with
// an empty path.
void TF_ApuracaoContabilDetalhe::GravaArquivoECD() {
  if (MainTable != nullptr && !edtCaminhoECD.text().empty())
    storeGeneratedFile(connection(), assessmentId(), SpedBook::Ecd, edtCaminhoECD.text());
}

void TF_ApuracaoContabilDetalhe::GravaArquivoECF() {
  if (MainTable != nullptr && !edtCaminhoECF.text().empty())
    storeGeneratedFile(connection(), assessmentId(), SpedBook::Ecf, edtCaminhoECF.text());
}

// true starts TF_Mensagem for the given file type, false finishes it; HideProgress and the
// generator both call it.
void TF_ApuracaoContabilDetalhe::mostraMensagem(bool ativa, const std::string& tipoArquivo) {
  if (ativa)
    TF_Mensagem.start(tipoArquivo);
  else
    TF_Mensagem.finish();
}

}  // namespace apuracao::assessment

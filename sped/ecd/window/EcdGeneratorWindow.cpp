/*
 * Implements the ECD generator window: the constructor builds and wires the controls, FormCreate
 * opens the company and branch datasets, fillFromAssessment and FormShow settle the first
 * selection, and B_VisualizaClick turns the controls into EcdParameters for runEcd. The company
 * look-up drives both the book-nature boxes, through applyBookType on the selected Q_Empresa row,
 * and the branch memo. The memo is reloaded only when the chosen company differs from
 * loadedCompany_. Progress goes through mostraMensagem, which forwards to the detail screen's
 * callback when one is set and otherwise drives the window's own GenerationProgressForm.
 * progressShown_ pairs one start with one finish per run.
 */
#include "sped/ecd/window/EcdGeneratorWindow.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "framework/TF_PesquisaGlobal5.h"
#include "platform/i18n/Translation.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/UiHost.h"
#include "sped/ecd/EcdRun.h"
#include "sped/ecd/window/BookNatureBoxes.h"
#include "sped/ecd/window/EcdWindowStatements.h"
#include "sped/ecd/window/GenerationProgressForm.h"

namespace apuracao::sped::ecd {
namespace {

constexpr const char* kFileType = "ECD";

// The return after the switch covers a value outside the three enumerated kinds.
ui::MessageIcon iconOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::Information: return ui::MessageIcon::Information;
    case MessageKind::Warning: return ui::MessageIcon::Warning;
    case MessageKind::Error: return ui::MessageIcon::Error;
  }
  return ui::MessageIcon::Information;
}

// Greyed while disabled or read-only, as the original screens show locked fields.
void setGreyed(ui::Control& control, bool greyed) {
  control.setColor(greyed ? ui::Color::buttonFace() : ui::Color::window());
}

// Where the folder chooser starts: the target's folder when it exists, else the user's home.
std::string startFolder(const std::string& target) {
  // File system errors are swallowed: a folder that cannot be checked counts as absent, and
  // current_path with an error code yields an empty path on failure.
  std::error_code ignored;
  if (!target.empty()) {
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    // For "/data/ecd/ECD.txt" the chooser starts in "/data/ecd"; a bare "ECD.txt" has an empty
    // parent and falls through to HOME.
    if (!folder.empty() && std::filesystem::is_directory(folder, ignored)) return folder.string();
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  return std::filesystem::current_path(ignored).string();
}

}  // namespace

// Builds every control, parents them to the window with the boxes inside GroupBox1, and routes
// each toolkit event to its handler through lambdas capturing this, so the handlers only run while
// the window lives.
EcdGeneratorWindow::EcdGeneratorWindow(ui::Component& owner, std::string name, db::Connection& dataBase,
                                       framework::TF_PesquisaGlobal5& search, const EcdLayout& layout)
    : framework::TF_Print_Form5(owner, std::move(name), std::string(layout.windowClass)),
      Q_Empresa(dataBase),
      Q_filial(dataBase),
      dataBase_(dataBase),
      search_(search),
      layout_(layout),
      progress_(create<GenerationProgressForm>("F_MensagemGeracao")) {
  setCaption(std::string(layout.caption));
  B_Visualiza.setCaption("&Gerar Arquivo");
  B_Imprime.setVisible(false);

  Q_Empresa.name = "Q_Empresa";
  // Q_Empresa carries FORMA_ESCRITURACAO_SPED for enableBoxesByBookType; Q_filial is reopened with
  // its :empresa parameter whenever branches are reloaded.
  Q_Empresa.sql.assign({kCompanyListSql});
  Q_filial.name = "Q_filial";
  Q_filial.sql.assign({kBranchesOfCompanySql});

  for (ui::Control* c : std::initializer_list<ui::Control*>{
           &lblEmpresa, &DBLookupComboBox1, &lblFilial, &MemoFilial, &b_filial, &lblPeriodo, &cxDateEdit1, &lblA,
           &cxDateEdit2, &lblOrdem, &Edit2, &lblIndicadorTipoECD, &CB_IndicadorTipoECD, &lblCodigoSCP, &EdCodigoSCP,
           &rdgFinalidade, &lblHash, &edtHash, &GroupBox1, &lblCaminho, &EditCaminho, &SpeedButton2, &Memo1})
    c->setParent(this);
  for (ui::CheckBox* box : bookNatureBoxes()) box->setParent(&GroupBox1);
  lblEmpresa.setFocusControl(&DBLookupComboBox1);
  lblFilial.setFocusControl(&MemoFilial);
  lblPeriodo.setFocusControl(&cxDateEdit1);
  lblA.setFocusControl(&cxDateEdit2);
  lblOrdem.setFocusControl(&Edit2);
  lblIndicadorTipoECD.setFocusControl(&CB_IndicadorTipoECD);
  lblCodigoSCP.setFocusControl(&EdCodigoSCP);
  lblHash.setFocusControl(&edtHash);
  lblCaminho.setFocusControl(&EditCaminho);

  // With Q_Empresa as the list source, the look-up's item index is a Q_Empresa row and its key
  // value is a company code.
  DBLookupComboBox1.setListSource(&DS_Empresa);
  DBLookupComboBox1.setKeyField("CODIGO_EMPRESA");
  DBLookupComboBox1.setListField("EMPRESA");
  // Both are read by position; values of their own let the captions translate.
  CB_IndicadorTipoECD.setItems({"0 - ECD de empresa não participante de SCP como sócio ostensivo.",
                                "1 - ECD de empresa participante de SCP como sócio ostensivo.", "2 - ECD da SCP"},
                               {"0", "1", "2"});
  rdgFinalidade.setItems({"0 - Original", "1 - Substituta"}, {"0", "1"});
  // The handlers are only assigned at the end of the constructor, so setting these initial values
  // runs none of them.
  rdgFinalidade.setItemIndex(0);
  GroupBox1.setCaption("Natureza do Livro");
  // The whole target path shows, as on the detail screen that hands it over.
  EditCaminho.setWidth(440);
  lblHash.setVisible(false);
  edtHash.setVisible(false);
  Memo1.setVisible(false);

  // Closing the list and leaving the control both run the full close-up: the boxes are updated,
  // and the branches are reloaded when the company changed.
  DBLookupComboBox1.onCloseUp = [this](ui::Component&) { DBLookupComboBox1CloseUp(); };
  DBLookupComboBox1.onExit = [this](ui::Component&) { DBLookupComboBox1CloseUp(); };
  // The toolkit reports key strokes, not releases; the look-up has no key handling
  // of its own, so the stroke is where the release would be.
  DBLookupComboBox1.onKeyDown = [this](ui::Component&, ui::Key&, ui::Shift) { DBLookupComboBox1KeyUp(); };
  b_filial.onClick = [this](ui::Component&) { b_filialClick(); };
  MemoFilial.onKeyDown = [this](ui::Component&, ui::Key& key, ui::Shift shift) { MemoFilialKeyDown(key, shift); };
  CheckBox11.onClick = [this](ui::Component&) { CheckBox11Click(); };
  CheckBox12.onClick = [this](ui::Component&) { CheckBox12Click(); };
  rdgFinalidade.onClick = [this](ui::Component&) { rdgFinalidadeClick(); };
  CB_IndicadorTipoECD.onCloseUp = [this](ui::Component&) { CB_IndicadorTipoECDCloseUp(); };
  SpeedButton2.onClick = [this](ui::Component&) { SpeedButton2Click(); };
}

std::array<ui::CheckBox*, 12> EcdGeneratorWindow::bookNatureBoxes() {
  return {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4,  &CheckBox5,  &CheckBox6,
          &CheckBox7, &CheckBox8, &CheckBox9, &CheckBox10, &CheckBox11, &CheckBox12};
}

// A null key maps to 0, the value loadedCompany_ starts at, so having no company chosen never
// triggers a reload by itself.
std::int64_t EcdGeneratorWindow::chosenCompany() const {
  const db::Value& key = DBLookupComboBox1.keyValue();
  return key.isNull() ? 0 : key.asInt();
}

void EcdGeneratorWindow::FormCreate() {
  framework::TF_Print_Form5::FormCreate();
  Q_Empresa.close();
  Q_Empresa.open();
  // An empty company list opens Q_filial for company 0.
  const std::int64_t first = Q_Empresa.isEmpty() ? 0 : Q_Empresa.fieldByName("CODIGO_EMPRESA").value().asInt();
  Q_filial.close();
  Q_filial.setParam("empresa", first);
  Q_filial.open();
  // Q_filial was opened, but the memo is only filled by reloadBranches, so 0 here makes the first
  // close-up with a real company fill it.
  loadedCompany_ = 0;
}

// Basic fills and locks only the company, dates and path. WithPurpose also sets the purpose and
// leaves it editable. Any other hand-over sets and locks the purpose, the SCP indicator, the SCP
// code and the hash, and marks filledFromAssessment_ so that FormShow keeps the indicator.
void EcdGeneratorWindow::fillFromAssessment(const EcdAssessmentData& data) {
  // Every layout's run reads the assessment (its consolidation, late entries,
  // terms), so its key goes over whatever else the layout receives.
  vIdApuracaoContabil = data.idApuracaoContabil;
  listScreenCompany = data.company;
  // The company is also kept in listScreenCompany, because FormShow selects it again after the
  // base FormShow.
  DBLookupComboBox1.setKeyValue(db::Value(data.company));
  cxDateEdit1.setDate(data.initialDate);
  cxDateEdit2.setDate(data.finalDate);
  EditCaminho.setText(data.targetPath);
  for (ui::Control* locked : std::initializer_list<ui::Control*>{&EditCaminho, &SpeedButton2, &cxDateEdit1,
                                                                  &cxDateEdit2})
    locked->setEnabled(false);
  if (layout_.handOver == EcdHandOver::Basic) return;
  if (layout_.handOver == EcdHandOver::WithPurpose) {
    // Any nonzero purpose becomes 1 - Substituta here, e.g. 2 gives 1, while 0 stays Original.
    rdgFinalidade.setItemIndex(data.purposeIndex != 0 ? 1 : 0);
    return;
  }
  rdgFinalidade.setItemIndex(data.purposeIndex);
  rdgFinalidade.setEnabled(false);
  // A null indicator arrives as -1 and is passed on as it is.
  CB_IndicadorTipoECD.setItemIndex(data.scpIndicatorIndex);
  CB_IndicadorTipoECD.setEnabled(false);
  setGreyed(CB_IndicadorTipoECD, true);
  EdCodigoSCP.setText(data.scpCode);
  edtHash.setText(data.replacedHash);
  for (ui::Edit* shown : {&EdCodigoSCP, &edtHash}) {
    shown->setReadOnly(true);
    setGreyed(*shown, true);
  }
  filledFromAssessment_ = true;
}

// Runs after fillFromAssessment: it reselects the company and runs the close-up so the boxes and
// the branch memo match it before the window appears.
void EcdGeneratorWindow::FormShow() {
  framework::TF_Print_Form5::FormShow();
  if (listScreenCompany) DBLookupComboBox1.setKeyValue(db::Value(*listScreenCompany));
  DBLookupComboBox1CloseUp();
  // The assessment's own SCP indicator stays when the detail screen handed it over:
  // it is what the file's 0000 record carries.
  if (!filledFromAssessment_) CB_IndicadorTipoECD.setItemIndex(0);
  // The SCP code starts disabled even after an Assessment hand-over; only choosing indicator 1 or
  // 2 enables it.
  EdCodigoSCP.setEnabled(false);
  setGreyed(EdCodigoSCP, true);
}

void EcdGeneratorWindow::enableBoxesByBookType() {
  const int row = DBLookupComboBox1.itemIndex();
  // -1 means no company is chosen, and the boxes are left as they are.
  if (row < 0) return;
  const db::Field& bookType = Q_Empresa.fieldByName("FORMA_ESCRITURACAO_SPED");
  // The row's FORMA_ESCRITURACAO_SPED goes in as text; a value that is not exactly one character
  // leaves the boxes untouched.
  applyBookType(Q_Empresa.valueAt(static_cast<std::size_t>(row), bookType).asText(), bookNatureBoxes());
}

void EcdGeneratorWindow::DBLookupComboBox1CloseUp() {
  enableBoxesByBookType();
  const std::int64_t company = chosenCompany();
  // Reloading only on a change keeps the user's edits to the memo when the look-up closes again on
  // the same company.
  if (company != loadedCompany_) reloadBranches(company);
}

// A keystroke only updates the boxes; the branch reload waits for the close-up or for leaving the
// control.
void EcdGeneratorWindow::DBLookupComboBox1KeyUp() { enableBoxesByBookType(); }

void EcdGeneratorWindow::reloadBranches(std::int64_t company) {
  Q_filial.close();
  Q_filial.setParam("empresa", company);
  Q_filial.open();

  db::Query affiliate(dataBase_, kAffiliateCheckSql);
  affiliate.setParam("empresa", company);
  affiliate.open();
  // Only whether a row exists matters: some FILIAL row names the company as its affiliated
  // company.
  const bool isAffiliate = !affiliate.eof();
  affiliate.close();

  std::vector<std::string> codes;
  const db::Field& code = Q_filial.fieldByName("CODIGO_FILIAL");
  for (std::size_t row = 0; row < Q_filial.recordCount(); ++row) {
    const std::int64_t value = Q_filial.valueAt(row, code).asInt();
    // For an affiliate, codes of 0 and below, such as the '<Matriz>' row, are dropped. Codes 0, 3
    // and 5 give "0", "3", "5" for a company and "3", "5" for an affiliate.
    if (!isAffiliate || value > 0) codes.push_back(std::to_string(value));
  }
  MemoFilial.setLines(codes);
  // An affiliate's branch list is fixed: the memo and its search button are disabled.
  MemoFilial.setEnabled(!isAffiliate);
  setGreyed(MemoFilial, isAffiliate);
  b_filial.setEnabled(!isAffiliate);
  loadedCompany_ = company;
}

void EcdGeneratorWindow::b_filialClick() {
  // The search covers the chosen company's non-affiliate branches, or those of every company when
  // none is chosen; a null result adds nothing.
  const db::Value chosen =
      search_.Open(branchSearchSql(chosenCompany()), 1, 1, 1, framework::pgWordSearch, "Código");
  if (chosen.isNull()) return;
  std::vector<std::string> lines = MemoFilial.lines();
  if (!lines.empty() && lines.back().empty()) lines.pop_back();  // a final line break opens no line
  // The code is appended as its own line: lines "0", "3", "" and code 7 give "0", "3", "7".
  lines.push_back(std::to_string(chosen.asInt()));
  MemoFilial.setLines(lines);
}

void EcdGeneratorWindow::MemoFilialKeyDown(ui::Key& key, ui::Shift /*shift*/) {
  // F3 in the memo opens the same branch search as the button.
  if (key == ui::Key::F3) b_filialClick();
}

void EcdGeneratorWindow::CheckBox11Click() {
  // Boxes 11 and 12 exclude each other: checking one clears the other, and unchecking changes
  // nothing else.
  if (CheckBox11.checked()) CheckBox12.setChecked(false);
}

void EcdGeneratorWindow::CheckBox12Click() {
  if (CheckBox12.checked()) CheckBox11.setChecked(false);
}

void EcdGeneratorWindow::rdgFinalidadeClick() {
  // Each change of purpose clears the hash, which is editable only for 1 - Substituta.
  edtHash.setText({});
  edtHash.setEnabled(rdgFinalidade.itemIndex() == 1);
}

void EcdGeneratorWindow::CB_IndicadorTipoECDCloseUp() {
  const int item = CB_IndicadorTipoECD.itemIndex();
  // Indicators 1 and 2 need an SCP code, so the field is enabled, but it stays grey when the
  // Assessment hand-over made it read-only. Indicator 0 clears and disables it, and -1 changes
  // nothing.
  if (item == 1 || item == 2) {
    EdCodigoSCP.setEnabled(true);
    setGreyed(EdCodigoSCP, EdCodigoSCP.readOnly());
  } else if (item == 0) {
    EdCodigoSCP.setText({});
    EdCodigoSCP.setEnabled(false);
    setGreyed(EdCodigoSCP, true);
  }
}

void EcdGeneratorWindow::SpeedButton2Click() {
  // The dialog returns a folder, so the file name is taken from the current path.
  SelecionaPasta.setInitialDir(startFolder(EditCaminho.text()));
  if (!SelecionaPasta.execute()) return;
  // The target is a file: the chosen folder keeps the file name already typed.
  std::filesystem::path fileName = std::filesystem::path(EditCaminho.text()).filename();
  // "/old/livro.txt" with folder "/new" gives "/new/livro.txt"; an empty path, or one ending in a
  // separator, gets ECD.txt.
  if (fileName.empty()) fileName = "ECD.txt";
  EditCaminho.setText((std::filesystem::path(SelecionaPasta.fileName()) / fileName).string());
}

// Reads the controls as they stand, without checking them; memo lines pass unchanged, blanks
// included, and box i goes to bookNatures[i] with box 1 at index 0.
EcdParameters EcdGeneratorWindow::runParameters() {
  EcdParameters parameters;
  parameters.company = chosenCompany();
  parameters.branchLines = MemoFilial.lines();
  parameters.initialDate = cxDateEdit1.date();
  parameters.finalDate = cxDateEdit2.date();
  parameters.orderNumber = Edit2.text();
  const auto boxes = bookNatureBoxes();
  for (std::size_t i = 0; i < boxes.size(); ++i) parameters.bookNatures[i] = boxes[i]->checked();
  parameters.targetPath = EditCaminho.text();
  parameters.assessmentId = vIdApuracaoContabil;
  parameters.files = files;
  return parameters;
}

void EcdGeneratorWindow::B_VisualizaClick(ui::Component& sender) {
  framework::TF_Print_Form5::B_VisualizaClick(sender);
  EcdParameters parameters = runParameters();
  // The engine reports each record code with its line count and yields to the event loop through
  // these callbacks, so the progress display can repaint during the run.
  parameters.progress.report = [this](std::string_view record, std::int64_t lines) { reportProgress(record, lines); };
  parameters.progress.processMessages = [this] { application().processMessages(); };

  EcdResult result;
  // The hourglass covers only runEcd, and endProgress runs on both the normal path and the
  // exception path, so no progress display stays up over a message box or the rethrown error.
  try {
    const ui::HourglassCursor hourglass(host());
    result = runEcd(dataBase_, parameters, layout_);
  } catch (...) {
    endProgress();
    throw;
  }
  endProgress();

  switch (result.outcome) {
    case EcdOutcome::Stopped:
      showRunMessage(result.message);
      return;
    case EcdOutcome::Failed:
      // A failed run surfaces as a runtime_error carrying the engine's error text.
      throw std::runtime_error(result.error);
    case EcdOutcome::Completed:
      showRunMessage(result.message);
      // A file still holding its placeholders is not the book: it is not stored.
      if (result.countsFilledIn && callbacks.GravaArquivoECD) callbacks.GravaArquivoECD(result.file);
      return;
  }
}

void EcdGeneratorWindow::showRunMessage(const EcdMessage& message) {
  // With a value, the message is lead + value + tail, and only the fixed parts are translated, so
  // data such as a branch code appears as given.
  const std::string shown = message.value.empty() ? i18n::translatedText(*this, message.text)
                                                  : i18n::translatedText(*this, message.lead) + message.value +
                                                        i18n::translatedText(*this, message.tail);
  application().messageBox(shown, {}, iconOf(message.kind), ui::MessageButtons::Ok);
  // Focus moves to the control the message names when it can take focus; book natures and None
  // name no control.
  if (ui::Control* control = controlOf(message.input); control != nullptr && control->canFocus()) control->setFocus();
}

ui::Control* EcdGeneratorWindow::controlOf(EcdInput input) {
  switch (input) {
    case EcdInput::None: return nullptr;
    case EcdInput::Branches: return &MemoFilial;
    case EcdInput::InitialDate: return &cxDateEdit1;
    case EcdInput::FinalDate: return &cxDateEdit2;
    case EcdInput::OrderNumber: return &Edit2;
    case EcdInput::BookNatures: return nullptr;
    case EcdInput::Target: return &EditCaminho;
  }
  return nullptr;
}

void EcdGeneratorWindow::reportProgress(std::string_view recordCode, std::int64_t linesSoFar) {
  // The first report of a run starts the progress display once.
  if (!progressShown_) {
    progressShown_ = true;
    mostraMensagem(true, kFileType);
  }
  // The window's own form is only updated when no detail-screen callback has taken over the
  // display.
  if (!callbacks.mostraMensagem) progress_.report(recordCode, linesSoFar);
}

// The progress window goes away on every path, before any message shows.
void EcdGeneratorWindow::endProgress() {
  // A run that never reported progress started no display, so there is nothing to finish; activate
  // brings this window forward again afterwards.
  if (!progressShown_) return;
  progressShown_ = false;
  mostraMensagem(false, kFileType);
  activate();
}

void EcdGeneratorWindow::mostraMensagem(bool ativa, const std::string& tipoArquivo) {
  if (callbacks.mostraMensagem) {
    callbacks.mostraMensagem(ativa, tipoArquivo);
  } else if (ativa) {
    progress_.start(tipoArquivo);
  } else {
    progress_.finish();
  }
}

EcdGeneratorWindow* createEcdGeneratorWindow(ui::Component& owner, std::string_view version,
                                             db::Connection& dataBase, framework::TF_PesquisaGlobal5& search) {
  const EcdLayout* layout = findEcdLayout(version);
  // An unknown version gives null instead of throwing.
  if (layout == nullptr) return nullptr;
  // The component name the module's windows carry: the class name without its "T".
  return &owner.create<EcdGeneratorWindow>(std::string(layout->windowClass.substr(1)), dataBase, search, *layout);
}

}  // namespace apuracao::sped::ecd

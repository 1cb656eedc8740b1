// The ECD generator window of every layout: the window over the one ECD run.
// It gathers the company, branches, period, order number, book natures and
// target from its controls, runs the engine with its layout and shows what the
// run says; every check and every record is the engine's. The layout gives the
// window its class name, its caption and what the detail screen hands over.
//
// Use from the assessment detail screen:
//
//   EcdGeneratorWindow* window = createEcdGeneratorWindow(application, version, Database1, F_PesquisaGlobal5);
//   window->callbacks = {.GravaArquivoECD = ..., .mostraMensagem = ...};
//   window->fillFromAssessment(data);   // fills and locks what the layout's hand-over says
//   window->showModal();
//   window->release();
//
// Life of the window:
//   state        event                         function                    next
//   created      owner.create<...>()           FormCreate                  hidden   Q_Empresa, Q_filial open; stored company 0
//   hidden       fillFromAssessment            fillFromAssessment          hidden   the hand-over set filled and locked
//   hidden       showModal                     FormShow                    shown    company selected, CloseUp (boxes, branches)
//   shown        "Gerar Arquivo"               B_VisualizaClick (guarded)  running  checks → progress → engine
//   running      engine stops on a check       showRunMessage              shown    message box, focus on the named control
//   running      engine fails                  (throws)                    shown    wrapped error to the application's handler
//   running      engine completes              GravaArquivoECD call back   shown    message, then the file is stored
//   running      counts not filled in          showRunMessage              shown    the numbers to put in by hand; nothing stored
//   shown        "Sair"                        B_SairClick                 hidden   the detail screen releases it
// A click on "Gerar Arquivo" while running is ignored by the generator base.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/TF_Print_Form5.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Lists.h"
#include "platform/ui/LookupComboBox.h"
#include "sped/ecd/EcdLayout.h"
#include "sped/ecd/EcdParameters.h"
#include "sped/ecd/window/EcdDetailLink.h"

namespace apuracao::db {
class Connection;
}
namespace apuracao::framework {
class TF_PesquisaGlobal5;
}

namespace apuracao::sped::ecd {

class GenerationProgressForm;

class EcdGeneratorWindow : public framework::TF_Print_Form5 {
 public:
  EcdGeneratorWindow(ui::Component& owner, std::string name, db::Connection& dataBase,
                     framework::TF_PesquisaGlobal5& search, const EcdLayout& layout);

  [[nodiscard]] const EcdLayout& layout() const { return layout_; }

  db::Dataset Q_Empresa;
  db::Dataset Q_filial;
  ui::DataSource& DS_Empresa{create<ui::DataSource>("DS_Empresa", &Q_Empresa)};

  ui::Label& lblEmpresa{create<ui::Label>("lblEmpresa", "Empresa")};
  ui::LookupComboBox& DBLookupComboBox1{create<ui::LookupComboBox>("DBLookupComboBox1")};
  ui::Label& lblFilial{create<ui::Label>("lblFilial", "Filial")};
  ui::Memo& MemoFilial{create<ui::Memo>("MemoFilial")};
  ui::SpeedButton& b_filial{create<ui::SpeedButton>("b_filial", "...")};
  ui::Label& lblPeriodo{create<ui::Label>("lblPeriodo", "Período")};
  ui::DateEdit& cxDateEdit1{create<ui::DateEdit>("cxDateEdit1")};
  ui::Label& lblA{create<ui::Label>("lblA", " a ")};
  ui::DateEdit& cxDateEdit2{create<ui::DateEdit>("cxDateEdit2")};
  ui::Label& lblOrdem{create<ui::Label>("lblOrdem", "Ordem")};
  ui::Edit& Edit2{create<ui::Edit>("Edit2")};
  ui::Label& lblIndicadorTipoECD{create<ui::Label>("lblIndicadorTipoECD", "Indicador Tipo ECD")};
  ui::ComboBox& CB_IndicadorTipoECD{create<ui::ComboBox>("CB_IndicadorTipoECD")};
  ui::Label& lblCodigoSCP{create<ui::Label>("lblCodigoSCP", "Código SCP")};
  ui::Edit& EdCodigoSCP{create<ui::Edit>("EdCodigoSCP")};
  ui::RadioGroup& rdgFinalidade{create<ui::RadioGroup>("rdgFinalidade", "Finalidade da Escrituração")};
  ui::Label& lblHash{create<ui::Label>("lblHash", "Hash da Escrituração Substituída")};
  ui::Edit& edtHash{create<ui::Edit>("edtHash")};
  ui::GroupBox& GroupBox1{create<ui::GroupBox>("GroupBox1")};
  ui::CheckBox& CheckBox1{create<ui::CheckBox>("CheckBox1", "Diário Geral")};
  ui::CheckBox& CheckBox2{create<ui::CheckBox>("CheckBox2", "Razão")};
  ui::CheckBox& CheckBox3{create<ui::CheckBox>("CheckBox3", "Diário Auxiliar de Bancos")};
  ui::CheckBox& CheckBox4{create<ui::CheckBox>("CheckBox4", "Diário Auxiliar de Clientes")};
  ui::CheckBox& CheckBox5{create<ui::CheckBox>("CheckBox5", "Diário Auxiliar de Fornecedores")};
  ui::CheckBox& CheckBox6{create<ui::CheckBox>("CheckBox6", "Registro de Entradas")};
  ui::CheckBox& CheckBox7{create<ui::CheckBox>("CheckBox7", "Registro de Saídas")};
  ui::CheckBox& CheckBox8{create<ui::CheckBox>("CheckBox8", "Registro de Apuração de ICMS")};
  ui::CheckBox& CheckBox9{create<ui::CheckBox>("CheckBox9", "Registro de Duplicatas")};
  ui::CheckBox& CheckBox10{create<ui::CheckBox>("CheckBox10", "Registro de Inventário")};
  ui::CheckBox& CheckBox11{create<ui::CheckBox>("CheckBox11", "Diário com Escrituração Resumida")};
  ui::CheckBox& CheckBox12{create<ui::CheckBox>("CheckBox12", "Livro Balancete Diário")};
  ui::Label& lblCaminho{create<ui::Label>("lblCaminho", "Salvar em")};
  ui::Edit& EditCaminho{create<ui::Edit>("EditCaminho")};
  ui::SpeedButton& SpeedButton2{create<ui::SpeedButton>("SpeedButton2", "...")};
  ui::Memo& Memo1{create<ui::Memo>("Memo1")};
  ui::FileDialog& SelecionaPasta{create<ui::FileDialog>("SelecionaPasta", ui::DialogKind::Folder)};

  // ID_APURACAO_CONTABIL of the assessment, set by the detail screen before showing.
  std::int64_t vIdApuracaoContabil = 0;
  // The company of the assessment list screen, selected when the window shows.
  std::optional<std::int64_t> listScreenCompany;
  EcdDetailCallbacks callbacks;
  // Where the run makes its files; the real file system when null.
  const OutputFiles* files = nullptr;

  // Fills the window from the assessment as the layout's hand-over says, and
  // locks what the assessment decides: always the path and its folder button
  // and the dates; the purpose (set, left editable) for WithPurpose; the
  // purpose, the SCP indicator, the SCP code and the replaced file's hash for
  // Assessment.
  void fillFromAssessment(const EcdAssessmentData& data);

  // The twelve book-nature boxes, box 1 first.
  [[nodiscard]] std::array<ui::CheckBox*, 12> bookNatureBoxes();
  // The company chosen in DBLookupComboBox1, 0 when none.
  [[nodiscard]] std::int64_t chosenCompany() const;
  // The code of the company whose branches the memo was last loaded with.
  [[nodiscard]] std::int64_t loadedCompany() const { return loadedCompany_; }
  // What the engine receives from the window's controls.
  [[nodiscard]] EcdParameters runParameters();

  void FormCreate() override;
  void FormShow() override;
  void DBLookupComboBox1CloseUp();
  void DBLookupComboBox1KeyUp();
  void b_filialClick();
  void MemoFilialKeyDown(ui::Key& key, ui::Shift shift);
  void CheckBox11Click();
  void CheckBox12Click();
  void rdgFinalidadeClick();
  void CB_IndicadorTipoECDCloseUp();
  void SpeedButton2Click();
  void B_VisualizaClick(ui::Component& sender) override;
  void mostraMensagem(bool ativa, const std::string& tipoArquivo);

 private:
  void enableBoxesByBookType();
  void reloadBranches(std::int64_t company);
  void showRunMessage(const EcdMessage& message);
  [[nodiscard]] ui::Control* controlOf(EcdInput input);
  void reportProgress(std::string_view recordCode, std::int64_t linesSoFar);
  void endProgress();

  db::Connection& dataBase_;
  framework::TF_PesquisaGlobal5& search_;
  const EcdLayout& layout_;
  GenerationProgressForm& progress_;
  std::int64_t loadedCompany_ = 0;
  bool filledFromAssessment_ = false;
  bool progressShown_ = false;
};

// The window of the layout whose version text the database names ("9.00"),
// owned by `owner`; none when the module has no generator for that version.
EcdGeneratorWindow* createEcdGeneratorWindow(ui::Component& owner, std::string_view version,
                                             db::Connection& dataBase, framework::TF_PesquisaGlobal5& search);

}  // namespace apuracao::sped::ecd

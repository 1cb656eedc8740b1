// `TF_ApuracaoContabil` ("Apuração Contábil"): the assessments of the chosen
// company, from which they are created, opened, deleted and exported.
//
// MainTable holds the assessment record (ApuracaoContabilRecord); new rows
// get their defaults and the copy of the latest assessment (NewAssessment),
// every save runs the assessment's checks (AssessmentSave) with what the
// detail window shows, and a closed assessment cannot be deleted.
//
// Life:
//   created --FormCreate--> masks read, Q_Empresa open on the first company by name
//   hidden  --FormShow-->   base show (restrictions, list open), v_ultima_apuracao := 0,
//                           detail window created, the session's head company selected
//   shown   --company chosen--> list reopened for it
//   any     --FormDestroy--> list closed, detail window released
#pragma once

#include <cstdint>
#include <string>

#include "assessment/TF_ApuracaoContabilDetalhe.h"
#include "framework/TF_EntryGrid5.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DatasetComponent.h"
#include "platform/ui/LookupComboBox.h"

namespace apuracao::assessment {

class TF_ApuracaoContabil : public framework::TF_EntryGrid5 {
 public:
  static constexpr const char* kMsgExclusaoFechada =
      "Não é possível excluir o período de apuração contábil pois o mesmo se encontra fechado!";

  TF_ApuracaoContabil(ui::Component& owner, std::string name, db::Connection& connection);

  // Document masks of the ERP configuration, for the detail window's CNPJ and CPF fields.
  std::string MASK_CNPJ;
  std::string MASK_CPF;
  // The assessment the current new row copied from; 0 when none or no row is being created.
  std::int64_t v_ultima_apuracao = 0;

  ui::DatasetComponent& Q_Empresa{create<ui::DatasetComponent>("Q_Empresa", TF_EntryGrid5::connection())};
  ui::DataSource& DS_Empresa{create<ui::DataSource>("DS_Empresa", &Q_Empresa.dataset)};
  ui::Panel& pnlEmpresa{create<ui::Panel>("pnlEmpresa")};
  ui::Label& lblEmpresa{pnlEmpresa.add<ui::Label>("lblEmpresa", "Empresa")};
  ui::LookupComboBox& DBLookupComboBoxEmpresa{pnlEmpresa.add<ui::LookupComboBox>("DBLookupComboBoxEmpresa")};
  ui::DataGrid& cxGridApuracaoContabil{create<ui::DataGrid>("cxGridApuracaoContabil")};
  ui::Panel& pnlRodape{create<ui::Panel>("pnlRodape")};
  ui::Button& btnExportaExcel{pnlRodape.add<ui::Button>("btnExportaExcel", "Exportar")};
  ui::MenuItem& Localizar1{addMenuItem(MainMenu1, "Localizar1", "&Localizar", "Ctrl+L")};

  // The detail window of this list, while the list is shown.
  [[nodiscard]] TF_ApuracaoContabilDetalhe* detail() const { return detail_.get(); }

  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;

  void MainTableBeforeOpen();
  void Q_EmpresaAfterScroll();
  void MainTableAfterInsert();
  void MainTableBeforePost();
  void MainTableBeforeDelete();

  void B_NovoClick() override;
  void B_AlteraClick() override;
  void B_ExcluiClick() override;
  void B_LocalizaClick() override;
  void btnExportaExcelClick();

  // Prepares the detail window's CSLL rate group for the current row's start year.
  void prepareCsllRateChoice();

 private:
  void selectSessionCompany();
  void releaseDetail();
  [[nodiscard]] std::int64_t selectedCompany() const;

  ui::Ref<TF_ApuracaoContabilDetalhe> detail_;
};

}  // namespace apuracao::assessment

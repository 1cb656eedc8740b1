// `TF_ApuracaoContabilPlanoContasConsolidado` ("Detalhes - Plano de Contas
// Consolidado"): the consolidation of one analytic account of the assessment
// company's chart, the current row of the detail window's consolidated chart:
// its mappings to the other companies' accounts and its eliminated values.
// Every posted row and every deletion of either grid is stored at once.
//
// The mapping list ends with the account itself ("Automático", key 0), which
// is shown only: it can be neither altered nor deleted. Company and account
// codes are checked as they are typed or chosen in the search dialog.
#pragma once

#include <cstdint>
#include <string>

#include "framework/TF_DetailGrid5.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DatasetComponent.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Menu.h"

namespace apuracao::assessment {

class TF_ApuracaoContabilPlanoContasConsolidado : public framework::TF_DetailGrid5 {
 public:
  static constexpr const char* kOrigemManual = "Manual";
  static constexpr const char* kOrigemAutomatico = "Automático";

  // `chart`: the consolidated chart; its current row (CODIGO_EMPRESA, CODIGO_CONTA_CONTABIL,
  // CONTA, CLASSIFICACAO, DESCRICAO) is the account shown.
  TF_ApuracaoContabilPlanoContasConsolidado(ui::Component& owner, std::string name, db::Connection& connection,
                                            ui::DataSource& chart);

  // The assessment whose lists are shown and whose rows are added; set before showing.
  std::int64_t idApuracaoContabil = 0;

  // The account shown.
  ui::Panel& pnlConta{add<ui::Panel>("pnlConta")};
  ui::Label& lblCodigo{pnlConta.add<ui::Label>("lblCodigo", "Código")};
  ui::DBEdit& edtCodigo{pnlConta.add<ui::DBEdit>("edtCodigo")};
  ui::Label& lblClassificacao{pnlConta.add<ui::Label>("lblClassificacao", "Classificação")};
  ui::DBEdit& edtClassificacao{pnlConta.add<ui::DBEdit>("edtClassificacao")};
  ui::Label& lblDescricao{pnlConta.add<ui::Label>("lblDescricao", "Descrição")};
  ui::DBEdit& edtDescricao{pnlConta.add<ui::DBEdit>("edtDescricao")};

  // The mappings.
  ui::DatasetComponent& Q_Mapeamento{create<ui::DatasetComponent>("Q_Mapeamento", TF_DetailGrid5::connection())};
  ui::DataSource& DS_Mapeamento{create<ui::DataSource>("DS_Mapeamento", &Q_Mapeamento.dataset)};
  ui::GroupBox& grbMapeamento{add<ui::GroupBox>("grbMapeamento")};
  ui::Panel& pnlMapeamentoBotoes{grbMapeamento.add<ui::Panel>("pnlMapeamentoBotoes")};
  ui::Button& B_InserirMapeamento{pnlMapeamentoBotoes.add<ui::Button>("B_InserirMapeamento", "Inserir")};
  ui::Button& B_AlterarMapeamento{pnlMapeamentoBotoes.add<ui::Button>("B_AlterarMapeamento", "Alterar")};
  ui::Button& B_ExcluirMapeamento{pnlMapeamentoBotoes.add<ui::Button>("B_ExcluirMapeamento", "Excluir")};
  ui::DataGrid& cxGridMapeamento{grbMapeamento.add<ui::DataGrid>("cxGridMapeamento")};
  ui::PopupMenu& PopupMapeamento{create<ui::PopupMenu>("PopupMapeamento")};
  ui::MenuItem& InserirMapeamento1{addMenuItem(PopupMapeamento, "InserirMapeamento1", "&Adiciona", "Insert")};
  ui::MenuItem& AlterarMapeamento1{addMenuItem(PopupMapeamento, "AlterarMapeamento1", "&Modifica", "Enter")};
  ui::MenuItem& ExcluirMapeamento1{addMenuItem(PopupMapeamento, "ExcluirMapeamento1", "&Exclui", "Ctrl+Delete")};

  // The eliminated values.
  ui::DatasetComponent& Q_ValoresElimindados{
      create<ui::DatasetComponent>("Q_ValoresElimindados", TF_DetailGrid5::connection())};
  ui::DataSource& DS_ValoresElimindados{create<ui::DataSource>("DS_ValoresElimindados", &Q_ValoresElimindados.dataset)};
  ui::GroupBox& grbValoresEliminados{add<ui::GroupBox>("grbValoresEliminados")};
  ui::Panel& pnlValoresBotoes{grbValoresEliminados.add<ui::Panel>("pnlValoresBotoes")};
  ui::Button& B_InserirValor{pnlValoresBotoes.add<ui::Button>("B_InserirValor", "Inserir")};
  ui::Button& B_AlterarValor{pnlValoresBotoes.add<ui::Button>("B_AlterarValor", "Alterar")};
  ui::Button& B_ExcluirValor{pnlValoresBotoes.add<ui::Button>("B_ExcluirValor", "Excluir")};
  ui::DataGrid& cxGridValoresEliminados{grbValoresEliminados.add<ui::DataGrid>("cxGridValoresEliminados")};
  ui::PopupMenu& PopupValores{create<ui::PopupMenu>("PopupValores")};
  ui::MenuItem& InserirValor1{addMenuItem(PopupValores, "InserirValor1", "&Adiciona", "Insert")};
  ui::MenuItem& AlterarValor1{addMenuItem(PopupValores, "AlterarValor1", "&Modifica", "Enter")};
  ui::MenuItem& ExcluirValor1{addMenuItem(PopupValores, "ExcluirValor1", "&Exclui", "Ctrl+Delete")};

  void FormShow() override;
  void FormClose(ui::CloseAction& action) override;

  void B_InserirMapeamentoClick();
  void B_AlterarMapeamentoClick();
  void B_ExcluirMapeamentoClick();
  void B_InserirValorClick();
  void B_AlterarValorClick();
  void B_ExcluirValorClick();
  void cxGridMapeamentoColumnButton(const ui::GridColumn& column);
  void cxGridValoresEliminadosColumnButton(const ui::GridColumn& column);
  void Q_MapeamentoBeforePost();
  // Enables the alter and delete actions of both grids for their current rows.
  void AtualizaBotoes();

  // The chart account shown and its company (the assessment's).
  [[nodiscard]] std::int64_t contaContabil() const;
  [[nodiscard]] std::int64_t empresaApuracao() const;

 private:
  void setUpMappings();
  void setUpEliminatedValues();
  void openLists();
  // Stores the dataset's pending row or deletion; a refusal is told and the row goes back to edit.
  void store(db::Dataset& dataset, bool deleting);
  void alter(db::Dataset& dataset, const ui::Button& button);
  void remove(db::Dataset& dataset, const ui::Button& button);
  // Shows the refusal and abandons the step that asked.
  [[noreturn]] void refuse(const char* message);
  void checkHeadCompany(db::Dataset& dataset, const db::Value& code);
  void checkAccount(db::Dataset& dataset, std::int64_t company, const db::Value& conta, const char* idField,
                    const char* descriptionField);
  void searchHeadCompany(db::Dataset& dataset, const char* codeField, bool excludeOwn);
  void searchAccount(db::Dataset& dataset, std::int64_t company);

  ui::DataSource& chart_;
};

}  // namespace apuracao::assessment

// The detail window of one part A line of a tax book in one period
// ("Detalhes Demonstração do Lucro Real" for LALUR, "Detalhes Demonstração da
// Base de Cálculo da CSLL" for LACS; windows TF_Lalur_DemonstracaoLucro_Detalhes
// and TF_Lacs_DemonstracaoLucro_Detalhes): the line's value and history, and
// its links to part B entries, accounting accounts and their entries, from
// which its value is derived again whenever they change.
//
// It edits the current row of the assessment detail window's line query
// (Q_AtualizaM300 / Q_AtualizaM350), opened in change mode on it. Link
// changes are stored at once, each together with the derived line value in
// one transaction; a failure leaves nothing of it stored and reaches the
// error dialog.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "assessment/TaxBook.h"
#include "framework/TF_DetailGrid5.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DatasetComponent.h"
#include "platform/ui/DbControls.h"

namespace apuracao::assessment {

// What the line window needs of the assessment; set by the detail window before showing it.
struct TaxBookLine {
  std::int64_t idApuracaoContabil = 0;
  std::int64_t codigoEmpresa = 0;
  // The page index of the active quarter (0 to 3; 0 for an annual assessment): M_Trimestre.
  int trimestre = 0;
};

// The names and captions of the line window that differ between the books.
struct TaxBookLineWindowNames {
  const char* form;
  const char* caption;
  const char* partBPage;          // caption of TBS_ParteB
  const char* partBGrid;          // CXG_M305, CXG_M355
  const char* partBCodeCaption;   // first column of that grid
  const char* accountsPage;       // TBS_ContasM310, TBS_ContasM360
  const char* accountsPageCaption;
  const char* entriesGroup;       // gbM312, gbM362
  const char* entriesGroupCaption;
  const char* partBQuery;         // Q_M305, Q_M355
  const char* accountsQuery;      // Q_M310, Q_M360
  const char* entriesQuery;       // Q_M312, Q_M362
};

const TaxBookLineWindowNames& lineWindowNames(const TaxBook& book);

class TF_DemonstracaoLucro_Detalhes : public framework::TF_DetailGrid5 {
  // First: the members below are named from them.
  const TaxBook& book_;
  const TaxBookLineWindowNames& names_{lineWindowNames(book_)};
  ui::DataSource& line_;

 public:
  static constexpr const char* kExcluir = "Deseja Excluir o Registro?";
  static constexpr int kAlturaParteB = 491;
  static constexpr int kAlturaContas = 665;

  // `line`: the detail window's line query (one row of the book's period table joined with its
  // catalogue line: the period key, ID_APURACAO_CONTABIL, DATA_INICIAL, DATA_FINAL, the catalogue
  // key, VALOR, HISTORICO, CODIGO_LANCAMENTO, DESCRICAO_LANCAMENTO).
  TF_DemonstracaoLucro_Detalhes(ui::Component& owner, std::string name, db::Connection& connection,
                                const TaxBook& book, ui::DataSource& line);

  [[nodiscard]] const TaxBook& book() const { return book_; }

  TaxBookLine M_Linha;

  // Header, bound to the line query.
  ui::Panel& pnlCabecalho{add<ui::Panel>("pnlCabecalho")};
  ui::Label& lblCodigo{pnlCabecalho.add<ui::Label>("lblCodigo", "Código")};
  ui::DBEdit& DBTCodigo{pnlCabecalho.add<ui::DBEdit>("DBTCodigo")};
  ui::Label& lblDescricao{pnlCabecalho.add<ui::Label>("lblDescricao", "Descrição")};
  ui::DBEdit& DBTDescricao{pnlCabecalho.add<ui::DBEdit>("DBTDescricao")};
  ui::Label& lblHistorico{pnlCabecalho.add<ui::Label>("lblHistorico", "Histórico")};
  ui::DBMemo& DBM_Historico{pnlCabecalho.add<ui::DBMemo>("DBM_Historico")};
  ui::Label& lblValor{pnlCabecalho.add<ui::Label>("lblValor", "Valor")};
  ui::DBEdit& DBE_Valor{pnlCabecalho.add<ui::DBEdit>("DBE_Valor")};

  // The links.
  ui::DatasetComponent& Q_M305{create<ui::DatasetComponent>(names_.partBQuery, connection())};
  ui::DataSource& DS_M305{create<ui::DataSource>("DS_M305", &Q_M305.dataset)};
  ui::DatasetComponent& Q_M310{create<ui::DatasetComponent>(names_.accountsQuery, connection())};
  ui::DataSource& DS_M310{create<ui::DataSource>("DS_M310", &Q_M310.dataset)};
  ui::DatasetComponent& Q_M312{create<ui::DatasetComponent>(names_.entriesQuery, connection())};
  ui::DataSource& DS_M312{create<ui::DataSource>("DS_M312", &Q_M312.dataset)};

  ui::PageControl& PGC_Contas{add<ui::PageControl>("PGC_Contas")};
  ui::TabSheet& TBS_ParteB{PGC_Contas.add<ui::TabSheet>("TBS_ParteB", PGC_Contas, names_.partBPage)};
  ui::Panel& pnlBotoesParteB{TBS_ParteB.add<ui::Panel>("pnlBotoesParteB")};
  ui::Button& btnAdd{pnlBotoesParteB.add<ui::Button>("btnAdd", "Adicionar")};
  ui::Button& B_ModM3002T{pnlBotoesParteB.add<ui::Button>("B_ModM3002T", "Alterar")};
  ui::Button& btnExcluir{pnlBotoesParteB.add<ui::Button>("btnExcluir", "Excluir")};
  ui::DataGrid& CXG_M305{TBS_ParteB.add<ui::DataGrid>(names_.partBGrid)};

  ui::TabSheet& TBS_ContasM310{
      PGC_Contas.add<ui::TabSheet>(names_.accountsPage, PGC_Contas, names_.accountsPageCaption)};
  ui::Panel& pnlBotoesContas{TBS_ContasM310.add<ui::Panel>("pnlBotoesContas")};
  ui::Button& B_Add{pnlBotoesContas.add<ui::Button>("B_Add", "Adicionar")};
  ui::Button& B_Exclui{pnlBotoesContas.add<ui::Button>("B_Exclui", "Excluir")};
  ui::DataGrid& CXG_ContasContabeis{TBS_ContasM310.add<ui::DataGrid>("CXG_ContasContabeis")};

  // The entries of the current account row; shown with the accounts page only.
  ui::Panel& pM312{add<ui::Panel>("pM312")};
  ui::GroupBox& gbM312{pM312.add<ui::GroupBox>(names_.entriesGroup)};
  ui::DataGrid& CXG_NumeroLancamento{gbM312.add<ui::DataGrid>("CXG_NumeroLancamento")};
  ui::Panel& pnlTotalM312{gbM312.add<ui::Panel>("pnlTotalM312")};
  ui::Button& btnExcluiLanc{pnlTotalM312.add<ui::Button>("btnExcluiLanc", "Excluir")};
  ui::Button& btnAddLance{pnlTotalM312.add<ui::Button>("btnAddLance", "Adicionar")};
  ui::Label& lblTotal{pnlTotalM312.add<ui::Label>("lblTotal", "Total")};
  ui::DBEdit& edtValorTotal{pnlTotalM312.add<ui::DBEdit>("edtValorTotal")};
  ui::DBEdit& edtTipoTotal{pnlTotalM312.add<ui::DBEdit>("edtTipoTotal")};

  void FormShow() override;
  void PGC_ContasChange();
  void Q_M305AfterOpen();
  void Q_M310AfterOpen();
  void Q_M312AfterOpen();
  void Q_M312AfterScroll();
  void Q_M305BeforePost();
  void btnAddClick();
  void B_ModM3002TClick();
  void btnExcluirClick();
  void B_AddClick();
  void B_ExcluiClick();
  void btnExcluiLancClick();

  // Derives the line's value from the stored links and stores it (a transaction of its own).
  void AtualizaValorTotal();

  // The line being edited.
  [[nodiscard]] std::int64_t idLinha() const;
  [[nodiscard]] db::Dataset& linha() const;

 private:
  void setUpPartB();
  void setUpAccounts();
  void setUpEntries();
  void alturaPorPagina();
  [[nodiscard]] bool confirmaExclusao();
  // Runs `change`, derives the line's value and stores both in one transaction; on failure
  // nothing of it is stored, the line shows its stored value again and the failure goes on.
  void alteraVinculos(const std::function<void()>& change);
  // The account the user picked in the book's search, or 0.
  [[nodiscard]] std::int64_t pesquisaConta();
  void showPartBEntry(bool novo);
};

}  // namespace apuracao::assessment

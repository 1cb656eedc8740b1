// `TF_Detalhes_ParteB` ("Detalhes Parte B - LALUR") and
// `TF_Detalhes_ParteB_Lacs` ("Detalhes Parte B - LACS"): one part B entry of a
// part A line (M305 / M355), edited on the line window's entry list. Shows the
// account's opening balance, what the other entries of the same period
// already moved and the balance left; an account takes at most one entry per
// line and is chosen only while the entry is new.
#pragma once

#include <string>

#include "assessment/TaxBook.h"
#include "framework/TF_DetailGrid5.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DatasetComponent.h"
#include "platform/ui/DbControls.h"

namespace apuracao::assessment {

class TF_DemonstracaoLucro_Detalhes;

class TF_Detalhes_ParteB : public framework::TF_DetailGrid5 {
 public:
  static constexpr const char* kContaInvalida = "Código de Conta Inválido";
  static constexpr const char* kSemValor = "Obrigatório informar o valor!";
  static constexpr const char* kSemTipo = "Obrigatório informar se é crédito ou débito!";

  // `linha`: the line window whose entry list (Q_M305 / Q_M355) this window edits.
  TF_Detalhes_ParteB(ui::Component& owner, std::string name, db::Connection& connection,
                     TF_DemonstracaoLucro_Detalhes& linha);

  ui::DatasetComponent& Q_M010{create<ui::DatasetComponent>("Q_M010", connection())};
  ui::DataSource& DS_M010{create<ui::DataSource>("DS_M010", &Q_M010.dataset)};
  ui::DatasetComponent& Q_AtualizaLancamentos{create<ui::DatasetComponent>("Q_AtualizaLancamentos", connection())};
  ui::DataSource& DS_AtualizaLancamentos{
      create<ui::DataSource>("DS_AtualizaLancamentos", &Q_AtualizaLancamentos.dataset)};
  ui::DatasetComponent& Q_ContaParteB{create<ui::DatasetComponent>("Q_ContaParteB", connection())};

  ui::Panel& pnlDados{add<ui::Panel>("pnlDados")};
  ui::Label& lblCodigo{pnlDados.add<ui::Label>("lblCodigo", "Código Padrão da Parte B")};
  ui::DBEdit& edtCodigo{pnlDados.add<ui::DBEdit>("edtCodigo")};
  ui::SpeedButton& B_CodPadraoParteB{pnlDados.add<ui::SpeedButton>("B_CodPadraoParteB", "...")};
  ui::Label& lblDescricao{pnlDados.add<ui::Label>("lblDescricao", "Descrição")};
  ui::DBEdit& DBTCodigo{pnlDados.add<ui::DBEdit>("DBTCodigo")};
  ui::Label& lblSaldoInicial{pnlDados.add<ui::Label>("lblSaldoInicial", "Saldo Inicial")};
  ui::DBEdit& edtSaldoInicial{pnlDados.add<ui::DBEdit>("edtSaldoInicial")};
  ui::Label& lblTipo{pnlDados.add<ui::Label>("lblTipo", "D/C")};
  ui::DBEdit& edtTipo{pnlDados.add<ui::DBEdit>("edtTipo")};
  ui::Label& lblLancamento{pnlDados.add<ui::Label>("lblLancamento", "Lançamentos Já Realizados")};
  ui::DBEdit& edtLancamento{pnlDados.add<ui::DBEdit>("edtLancamento")};
  ui::Label& lblTipoLanc{pnlDados.add<ui::Label>("lblTipoLanc", "D/C")};
  ui::DBEdit& edtTipoLanc{pnlDados.add<ui::DBEdit>("edtTipoLanc")};
  ui::Label& lblSaldoDisp{pnlDados.add<ui::Label>("lblSaldoDisp", "Saldo Disponível")};
  ui::DBEdit& edtSaldoDisp{pnlDados.add<ui::DBEdit>("edtSaldoDisp")};
  ui::Label& lbTipo{pnlDados.add<ui::Label>("lbTipo")};
  ui::Label& lblValorLancamento{pnlDados.add<ui::Label>("lblValorLancamento", "Valor do Lançamento na Parte B")};
  ui::DBEdit& edtValorLancamento{pnlDados.add<ui::DBEdit>("edtValorLancamento")};
  ui::Label& lblTipoLancamento{pnlDados.add<ui::Label>("lblTipoLancamento", "D/C")};
  ui::DBComboBox& cxTipoLancamento{pnlDados.add<ui::DBComboBox>("cxTipoLancamento")};

  void FormShow() override;
  void B_GravaClick() override;
  void AtualizaSaldosParteB();
  void edtCodigoExit();
  void B_CodPadraoParteBClick();

 private:
  [[nodiscard]] db::Dataset& entrada() const;
  [[nodiscard]] std::int64_t idEntrada() const;
  // The accounts of the book's tax of the assessment without another entry in the line.
  [[nodiscard]] std::string contasLivres(bool oneCode) const;

  TF_DemonstracaoLucro_Detalhes& linha_;
  const TaxBook& book_;
};

}  // namespace apuracao::assessment

// `TF_Lalur_IdentificacaoConta_Detalhes` ("Detalhes Identificação da Conta na
// parte B do e-Lalur e do e-Lacs"): one part B account (M010) of an
// assessment, editing the current row of the detail window's shared account
// list; its save is the base window's, which applies the list's change.
//
// The account's standard code must be one of the table of standard part B
// codes; an account created inside the assessment's period starts without
// an opening balance (it is 0 and cannot be typed).
#pragma once

#include <string>

#include "framework/TF_DetailGrid5.h"
#include "platform/db/Value.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbControls.h"

namespace apuracao::assessment {

class TF_Lalur_IdentificacaoConta_Detalhes : public framework::TF_DetailGrid5 {
 public:
  TF_Lalur_IdentificacaoConta_Detalhes(ui::Component& owner, std::string name, db::Connection& connection,
                                       ui::DataSource& accounts);

  // The assessment's period, set by the detail window before each opening.
  db::Value DataInicialApuracao;
  db::Value DataFinalApuracao;

  ui::Label& lblCodigoConta{add<ui::Label>("lblCodigoConta", "Código Conta no e-Lalur")};
  ui::DBEdit& DBE_CodigoConta{add<ui::DBEdit>("DBE_CodigoConta")};
  ui::Label& lblDescricao{add<ui::Label>("lblDescricao", "Descrição")};
  ui::DBEdit& DBE_Descricao{add<ui::DBEdit>("DBE_Descricao")};
  ui::Label& lblCriacao{add<ui::Label>("lblCriacao", "Data Criação")};
  ui::DBDateEdit& DTEDT_Criacao{add<ui::DBDateEdit>("DTEDT_Criacao")};
  ui::Label& lblCodigoPadraoParteB{add<ui::Label>("lblCodigoPadraoParteB", "Código Padrão da parte B")};
  ui::DBEdit& DBE_CodigoPadraoParteB{add<ui::DBEdit>("DBE_CodigoPadraoParteB")};
  ui::SpeedButton& B_CodPadraoParteB{add<ui::SpeedButton>("B_CodPadraoParteB", "...")};
  ui::Label& LblDescCodigoPadraoParteB{add<ui::Label>("LblDescCodigoPadraoParteB")};
  ui::Label& lblDataLimite{add<ui::Label>("lblDataLimite", "Data Limite para uso do Saldo da Conta")};
  ui::DBDateEdit& DTEDT_DataLimite{add<ui::DBDateEdit>("DTEDT_DataLimite")};
  ui::Label& lblSaldoInicial{add<ui::Label>("lblSaldoInicial", "Saldo Inicial")};
  ui::DBEdit& DBE_SaldoInicial{add<ui::DBEdit>("DBE_SaldoInicial")};
  ui::Label& lblTipo{add<ui::Label>("lblTipo", "Tipo")};
  ui::DBComboBox& DBC_Tipo{add<ui::DBComboBox>("DBC_Tipo")};
  ui::Label& LBLDescTipo{add<ui::Label>("LBLDescTipo")};
  ui::Label& lblCNPJ{add<ui::Label>("lblCNPJ", "CNPJ")};
  ui::DBEdit& DBE_CNPJ{add<ui::DBEdit>("DBE_CNPJ")};
  ui::DBRadioGroup& rgTipoTributo{add<ui::DBRadioGroup>("rgTipoTributo", "Tipo Tributo")};

  void FormShow() override;
  void FormActivate() override;
  void ConfiguraLabelTipo();
  void DTEDT_CriacaoExit();
  void DBE_CodigoPadraoParteBExit();
  // Refuses (message, focus, abandon) a typed standard code that is not in the table; an empty one passes.
  void ValidaCodigoParteB();
  void B_CodPadraoParteBClick();

 private:
  [[nodiscard]] db::Field& field(std::string_view name) const { return MainTable->fieldByName(name); }
  [[nodiscard]] std::string typedCode() const;
};

}  // namespace apuracao::assessment

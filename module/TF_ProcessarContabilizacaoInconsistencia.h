// `TF_ProcessarContabilizacaoInconsistencia` ("Inconsistências Contábeis"):
// the inconsistencies of a failed accounting posting, as the database
// recorded them in INCONSISTENCIA_CONTABILIZACAO, with a printed report.
//
// Created, its query opened and shown (when it has rows) and released by the
// inconsistency path; it changes nothing in the database.
#pragma once

#include <string>

#include "framework/TF_Single_Form5.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/UiHost.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::module {

class TF_ProcessarContabilizacaoInconsistencia : public framework::TF_Single_Form5 {
 public:
  TF_ProcessarContabilizacaoInconsistencia(ui::Component& owner, std::string name, db::Connection& dataBase);

  db::Dataset Q_Inconsistencia;
  ui::DataSource& DS_Inconsistencia{create<ui::DataSource>("DS_Inconsistencia", &Q_Inconsistencia)};
  ui::ToolButton& B_Imprime{addToolButton("B_Imprime", "&Imprime", "Imprimir o relatório")};
  ui::DataGrid& cxGridInconsistencia{create<ui::DataGrid>("cxGridInconsistencia")};
  // The grid's footer under "Empresa": the row count, "Total:,0".
  ui::Label& lblTotalEmpresa{create<ui::Label>("lblTotalEmpresa")};

  // Set at creation: the current company's name in upper case, and the
  // server's date as "dd/mm/yyyy a dd/mm/yyyy".
  std::string sEmpresaContabil;
  std::string sPeriodoContabil;

  void FormCreate() override;
  void B_ImprimeClick();
  void Q_InconsistenciaAfterOpen();

  // "Relação Inconsistências Contabilização" over the query's rows.
  [[nodiscard]] ui::Report Relatorio() const;

 private:
  db::Connection& dataBase_;
};

}  // namespace apuracao::module

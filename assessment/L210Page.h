// The L210 tab of the "IRPJ e CSLL" page of the assessment detail window:
// the cost lines of each period (one tab per quarter of a quarterly
// assessment; none for an annual one), typed on the "E" lines, with the six
// computed lines recomputed whenever a typed line is left, and the copy of a
// period's L210 to another period.
#pragma once

#include "assessment/TF_Copiar_Parametrizacao.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DatasetComponent.h"

namespace apuracao::assessment {

class TF_ApuracaoContabilDetalhe;

class L210Page {
 public:
  // Creates the tab's controls on `tab` of the detail window.
  L210Page(TF_ApuracaoContabilDetalhe& form, ui::TabSheet& tab);
  L210Page(const L210Page&) = delete;
  L210Page& operator=(const L210Page&) = delete;

  ui::Panel& Panel7;
  ui::Button& SPB_CopyL210;
  ui::TabControl& TbC_L210;
  ui::DataGrid& Grid_L210;
  // The assessment's stored L210 periods, in date order.
  ui::DatasetComponent& Q_L210;
  ui::DatasetComponent& Q_Movimentos_L210;
  ui::DataSource& DS_Movimentos_L210;
  TF_Copiar_Parametrizacao& F_Copiar_Parametrizacao_L210;

  // Page entry: the period rows are created when the list is empty, then the tabs are built.
  void enter();
  void MontaAbasL210();
  // The tab's quarter (0 to 3), or the assessment's own period for any other index.
  void AbreMovimentosL210(int tab);
  void TbC_L210Change();
  void SPB_CopyL210Click();
  // The "Valor" column is typed only on "E" lines of an open assessment.
  void enableValue();

 private:
  [[nodiscard]] std::pair<db::Value, db::Value> periodOf(int tab);

  TF_ApuracaoContabilDetalhe& form_;
};

}  // namespace apuracao::assessment

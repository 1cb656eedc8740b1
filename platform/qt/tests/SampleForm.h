// A detail window with every kind of control the renderer maps, over an
// in-memory dataset of two assessments and a list of companies.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DatasetComponent.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Form.h"
#include "platform/ui/LookupComboBox.h"
#include "platform/ui/Menu.h"

namespace apuracao::qt::testing {

// Every member is a reference to a component the form itself owns, bound in the constructor in the
// order declared here. Moving a declaration changes that order and can bind a data source or child
// before what it needs exists.
struct SampleForm : ui::Form {
  SampleForm(ui::Component& owner, std::string name);

  // Holds the two assessment rows; every data-aware control and the grid reach it through dsMain.
  db::Dataset& table;
  db::Dataset& companies;
  ui::DataSource& dsMain;
  ui::DataSource& dsEmpresa;
  ui::MainMenu& mainMenu;
  ui::Panel& toolPanel;
  ui::ToolBar& toolBar;
  ui::ToolButton& bNovo;
  ui::ToolButton& bSalvar;
  ui::ToolButton& bSair;
  ui::PageControl& pages;
  ui::TabSheet& tsIdentificacao;
  ui::TabSheet& tsLista;
  ui::Label& lblNome;
  ui::DBEdit& edtNome;
  ui::Label& lblCnpj;
  ui::Edit& edtCnpj;
  ui::Label& lblData;
  ui::DBDateEdit& edtData;
  ui::Label& lblEmpresa;
  ui::LookupComboBox& lkpEmpresa;
  ui::Label& lblTipo;
  ui::ComboBox& cbTipo;
  ui::DBCheckBox& chkConsolidada;
  ui::DBRadioGroup& rgForma;
  ui::GroupBox& gbObs;
  ui::DBMemo& memObs;
  ui::DataGrid& grid;
  ui::Button& btnOk;
  ui::Button& btnCancelar;

  // Holds the event entries appended by the constructor's handlers, oldest first, for tests to
  // compare.
  std::vector<std::string> log;
};

}  // namespace apuracao::qt::testing

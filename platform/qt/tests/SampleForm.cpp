/*
 * Builds a test form over two in-memory datasets. Each helper below creates a dataset component
 * owned by the form and fills it, data sources wrap both datasets, and placed() creates each
 * visible control owned by the form inside a chosen parent. The constructor binds data-aware
 * controls to fields of the main table, links the lookup to the company list, and sets up a
 * read-only grid and the modal buttons. It also attaches handlers that append to log. Members are
 * references bound in header declaration order, so each dataset exists before its data source and
 * each parent exists before its children.
 */
#include "SampleForm.h"

namespace apuracao::qt::testing {

namespace {

// Defines the fields, opens the dataset with no rows, appends two rows whose values follow the
// field order, and leaves the cursor on the first row. The CODIGO_EMPRESA values 10 and 20 are the
// keys of companyList(), and FORMA holds "A" or "T", the values rgForma offers.
db::Dataset& assessments(ui::Component& form) {
  auto& d = form.create<ui::DatasetComponent>("MainTable").dataset;
  d.defineField("ID", db::FieldType::Integer).displayLabel = "Código";
  d.defineField("NOME", db::FieldType::Text, 40).displayLabel = "Descrição";
  d.defineField("DATA_INICIAL", db::FieldType::Date).displayLabel = "Data inicial";
  d.defineField("FORMA", db::FieldType::Text, 1).displayLabel = "Forma";
  d.defineField("CONSOLIDADA", db::FieldType::Text, 1).displayLabel = "Consolidada";
  d.defineField("CODIGO_EMPRESA", db::FieldType::Integer).displayLabel = "Empresa";
  d.defineField("OBSERVACAO", db::FieldType::Memo).visible = false;
  d.openEmpty();
  d.appendRecord({1, "Apuração 2023", db::Date(2023, 1, 1), "A", "N", 10, "Encerrada."});
  d.appendRecord({2, "Apuração 2024", db::Date(2024, 1, 1), "T", "S", 20, ""});
  d.first();
  return d;
}

// Supplies the list behind lkpEmpresa: CODIGO_EMPRESA is the key it matches and RAZAO_SOCIAL is
// the text it lists.
db::Dataset& companyList(ui::Component& form) {
  auto& d = form.create<ui::DatasetComponent>("Q_Empresa").dataset;
  d.defineField("CODIGO_EMPRESA", db::FieldType::Integer);
  d.defineField("RAZAO_SOCIAL", db::FieldType::Text, 60);
  d.openEmpty();
  d.appendRecord({10, "(10) Matriz Comércio Ltda"});
  d.appendRecord({20, "(20) Filial Campinas"});
  d.first();
  return d;
}

// Creation, and so ownership, goes through the form, while setParent puts the control inside
// another control. The two can differ: memObs is owned by the form but sits in gbObs.
template <class T, class... Args>
T& placed(ui::Form& form, ui::Control& parent, std::string name, Args&&... args) {
  T& c = form.create<T>(std::move(name), std::forward<Args>(args)...);
  c.setParent(&parent);
  return c;
}

}  // namespace

SampleForm::SampleForm(ui::Component& owner, std::string name)
    : ui::Form(owner, std::move(name), "TF_Amostra"),
      table(assessments(*this)),
      companies(companyList(*this)),
      dsMain(create<ui::DataSource>("DS_MainTable", &table)),
      dsEmpresa(create<ui::DataSource>("DS_Empresa", &companies)),
      mainMenu(create<ui::MainMenu>("MainMenu1")),
      toolPanel(placed<ui::Panel>(*this, *this, "Panel_ToolBar")),
      toolBar(placed<ui::ToolBar>(*this, toolPanel, "ToolBar1")),
      bNovo(placed<ui::ToolButton>(*this, toolBar, "B_Novo", "&Novo")),
      bSalvar(placed<ui::ToolButton>(*this, toolBar, "B_Salvar", "&Gravar")),
      bSair(placed<ui::ToolButton>(*this, toolBar, "B_Sair", "&Sair")),
      pages(placed<ui::PageControl>(*this, *this, "PageControl1")),
      tsIdentificacao(create<ui::TabSheet>("tsIdentificacao", pages, "Identificação")),
      tsLista(create<ui::TabSheet>("tsLista", pages, "Lista")),
      lblNome(placed<ui::Label>(*this, tsIdentificacao, "lblNome", "&Descrição")),
      edtNome(placed<ui::DBEdit>(*this, tsIdentificacao, "edtNome")),
      lblCnpj(placed<ui::Label>(*this, tsIdentificacao, "lblCnpj", "CNPJ")),
      edtCnpj(placed<ui::Edit>(*this, tsIdentificacao, "edtCnpj")),
      lblData(placed<ui::Label>(*this, tsIdentificacao, "lblData", "Data inicial")),
      edtData(placed<ui::DBDateEdit>(*this, tsIdentificacao, "edtDataInicial")),
      lblEmpresa(placed<ui::Label>(*this, tsIdentificacao, "lblEmpresa", "Empresa")),
      lkpEmpresa(placed<ui::LookupComboBox>(*this, tsIdentificacao, "DBLookupComboBoxEmpresa")),
      lblTipo(placed<ui::Label>(*this, tsIdentificacao, "lblTipo", "Tipo")),
      cbTipo(placed<ui::ComboBox>(*this, tsIdentificacao, "cbTipo")),
      chkConsolidada(placed<ui::DBCheckBox>(*this, tsIdentificacao, "chkConsolidada", "Escrituração consolidada")),
      rgForma(placed<ui::DBRadioGroup>(*this, tsIdentificacao, "rgFormaApuracao", "Forma de apuração do exercício")),
      gbObs(placed<ui::GroupBox>(*this, tsIdentificacao, "gbObservacao")),
      memObs(placed<ui::DBMemo>(*this, gbObs, "memObservacao")),
      grid(placed<ui::DataGrid>(*this, tsLista, "cxGridApuracao")),
      btnOk(placed<ui::Button>(*this, *this, "btnOk", "OK")),
      btnCancelar(placed<ui::Button>(*this, *this, "btnCancelar", "Cancelar")) {
  setCaption("Apuração Contábil - Amostra");
  setMenu(&mainMenu);
  auto& arquivo = create<ui::MenuItem>("Arquivo1", mainMenu, "&Arquivo");
  create<ui::MenuItem>("Novo1", arquivo, "&Novo", "Ctrl+N").onClick = [this](ui::Component&) {
    log.push_back("menu Novo1");
  };
  create<ui::MenuItem>("Sair1", arquivo, "&Sair", "Alt+F4");
  toolPanel.setColor(ui::Color::white());
  bNovo.setHint("Incluir uma nova apuração");
  bSalvar.setHint("Gravar a apuração");
  bSair.setHint("Fechar a janela");
  lblNome.setFocusControl(&edtNome);
  edtNome.setDataSource(&dsMain);
  edtNome.setDataField("NOME");
  edtCnpj.setEditMask("99.999.999/9999-99;0;_");
  edtData.setDataSource(&dsMain);
  edtData.setDataField("DATA_INICIAL");
  lkpEmpresa.setListSource(&dsEmpresa);
  lkpEmpresa.setKeyField("CODIGO_EMPRESA");
  lkpEmpresa.setListField("RAZAO_SOCIAL");
  // Ties the main table's CODIGO_EMPRESA to the list's key: the row with ID 1 holds 10, which
  // matches the first company.
  lkpEmpresa.setDataSource(&dsMain);
  lkpEmpresa.setDataField("CODIGO_EMPRESA");
  // Texts pair with values by position, so index 0 selects "Original" with value "0".
  cbTipo.setItems({"Original", "Substituta"}, {"0", "1"});
  cbTipo.setItemIndex(0);
  chkConsolidada.setDataSource(&dsMain);
  chkConsolidada.setDataField("CONSOLIDADA");
  // The item values match FORMA, so the row with ID 1 ("A") selects Anual and the row with ID 2
  // ("T") selects Trimestral.
  rgForma.setItems({"Anual", "Trimestral"}, {"A", "T"});
  rgForma.setColumns(2);
  rgForma.setDataSource(&dsMain);
  rgForma.setDataField("FORMA");
  gbObs.setCaption("Observação");
  memObs.setDataSource(&dsMain);
  memObs.setDataField("OBSERVACAO");
  grid.setDataSource(&dsMain);
  grid.setReadOnly(true);
  auto gridColumn = [](std::string field, std::string caption, std::string format = {}) {
    ui::GridColumn c;
    c.fieldName = std::move(field);
    c.caption = std::move(caption);
    c.displayFormat = std::move(format);
    return c;
  };
  grid.addColumn(gridColumn("ID", "Código"));
  grid.addColumn(gridColumn("NOME", ""));
  grid.addColumn(gridColumn("DATA_INICIAL", "", "dd/mm/yyyy"));
  ui::GridColumn company = gridColumn("CODIGO_EMPRESA", "Empresa");
  company.band = "Cadastro";
  company.searchButton = true;
  grid.addColumn(company);
  // Column 0 of the grid is ID, so the NOME cell is drawn bold and blue only on the row whose ID
  // reads "2", the second record.
  grid.onDrawCell = [](ui::DataGrid& g, std::size_t row, const ui::GridColumn& column, ui::CellStyle& style) {
    if (column.fieldName == "NOME" && g.cellText(row, 0) == "2") {
      style.bold = true;
      style.textColor = ui::Color::blue();
    }
  };
  btnOk.setModalResult(ui::ModalResult::Ok);
  btnCancelar.setModalResult(ui::ModalResult::Cancel);

  // Makes a handler that logs the event word and the sender's name, such as "enter edtNome" or
  // "click B_Novo". Here what points at a string literal, so it stays valid inside the stored
  // lambda.
  auto logged = [this](const char* what) {
    return [this, what](ui::Component& sender) { log.push_back(std::string(what) + " " + sender.name()); };
  };
  // These four controls get both enter and exit entries, so a test can read the focus sequence
  // from log.
  for (ui::Control* c : std::vector<ui::Control*>{&edtNome, &edtCnpj, &memObs, &chkConsolidada}) {
    c->onEnter = logged("enter");
    c->onExit = logged("exit");
  }
  // Reads the edit's text at the moment of the change, so each entry shows the value just typed.
  edtNome.onChange = [this](ui::Component&) { log.push_back("change edtNome=" + edtNome.text()); };
  chkConsolidada.onClick = logged("click");
  bNovo.onClick = logged("click");
  grid.onTitleClick = [this](ui::Component&, std::size_t column) { log.push_back("title " + std::to_string(column)); };
}

}  // namespace apuracao::qt::testing

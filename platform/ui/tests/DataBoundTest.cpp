/*
 * Tests data-aware controls against in-memory datasets. DetailForm keeps two assessments and a
 * company list, each behind a DataSource, and binds an edit, a date edit, a radio group, a check
 * box, a lookup combo and a grid to the main one. The fixture shows the form in SetUp, so each
 * test starts on the first record. Tests drive the controls through ui::user and then read the
 * dataset's state and fields. They cover when typed text reaches a field (on leaving, on
 * updateRecord or on post), refused values, autoEdit, disabled sources, and grid titles, cells,
 * column buttons and bands.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/DbError.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DatasetComponent.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Form.h"
#include "platform/ui/LookupComboBox.h"
#include "platform/ui/ScriptedHost.h"
#include "platform/ui/User.h"

namespace ui = apuracao::ui;
namespace db = apuracao::db;

namespace {

// Two assessments and a company list, in memory.
struct DetailForm : ui::Form {
  explicit DetailForm(ui::Component& owner, std::string name) : Form(owner, std::move(name), "TF_Detalhe") {
    auto& main = create<ui::DatasetComponent>("MainTable").dataset;
    main.defineField("ID", db::FieldType::Integer);
    main.defineField("NOME", db::FieldType::Text, 40);
    main.defineField("DATA_INICIAL", db::FieldType::Date);
    main.defineField("FORMA", db::FieldType::Text, 1);
    main.defineField("CONSOLIDADA", db::FieldType::Text, 1);
    main.defineField("CODIGO_EMPRESA", db::FieldType::Integer);
    // The dataset is opened empty before records are appended, and first() then puts the controls
    // on record 1.
    main.openEmpty();
    // Values follow field order: ID, NOME, DATA_INICIAL, FORMA, CONSOLIDADA, CODIGO_EMPRESA.
    // Record 1 is yearly ("A"), not consolidated ("N") and belongs to company 10. Record 2 is
    // quarterly ("T"), consolidated ("S") and belongs to company 20.
    main.appendRecord({1, "Primeira", db::Date(2023, 1, 1), "A", "N", 10});
    main.appendRecord({2, "Segunda", db::Date(2024, 1, 1), "T", "S", 20});
    main.first();
    table = &main;
    dsMain = &create<ui::DataSource>("DS_MainTable", &main);

    auto& empresas = create<ui::DatasetComponent>("Q_Empresa").dataset;
    empresas.defineField("CODIGO_EMPRESA", db::FieldType::Integer);
    empresas.defineField("RAZAO_SOCIAL", db::FieldType::Text, 60);
    empresas.openEmpty();
    empresas.appendRecord({10, "(10) Matriz"});
    empresas.appendRecord({20, "(20) Filial"});
    empresas.first();
    companies = &empresas;
    dsEmpresa = &create<ui::DataSource>("DS_Empresa", &empresas);

    edtNome = &create<ui::DBEdit>("edtNome");
    edtNome->setParent(this);
    edtNome->setDataSource(dsMain);
    edtNome->setDataField("NOME");
    edtData = &create<ui::DBDateEdit>("edtDataInicial");
    edtData->setParent(this);
    edtData->setDataSource(dsMain);
    edtData->setDataField("DATA_INICIAL");
    rgForma = &create<ui::DBRadioGroup>("rgFormaApuracao", "Forma Apuração Exercício");
    rgForma->setParent(this);
    // Captions and stored values pair by position, so choosing "Anual" stores "A" and "Trimestral"
    // stores "T".
    rgForma->setItems({"Anual", "Trimestral"}, {"A", "T"});
    rgForma->setDataSource(dsMain);
    rgForma->setDataField("FORMA");
    chk = &create<ui::DBCheckBox>("chkConsolidada", "Consolidada");
    chk->setParent(this);
    chk->setDataSource(dsMain);
    chk->setDataField("CONSOLIDADA");
    // The combo lists RAZAO_SOCIAL from DS_Empresa, keyed on CODIGO_EMPRESA, and stores the key in
    // the main table's CODIGO_EMPRESA. Key 10 therefore shows "(10) Matriz".
    lkp = &create<ui::LookupComboBox>("lkpEmpresa");
    lkp->setParent(this);
    lkp->setListSource(dsEmpresa);
    lkp->setKeyField("CODIGO_EMPRESA");
    lkp->setListField("RAZAO_SOCIAL");
    lkp->setDataSource(dsMain);
    lkp->setDataField("CODIGO_EMPRESA");
    grid = &create<ui::DataGrid>("CXG_Lista");
    grid->setParent(this);
    grid->setDataSource(dsMain);
    // The "000" format shows ID 2 as "002". The column is read-only, so editCell on column 0 is
    // refused later.
    grid->addColumn({.fieldName = "ID", .caption = "Chave Apuração", .displayFormat = "000", .visible = true,
                     .readOnly = true, .width = 0});
    grid->addColumn({.fieldName = "DATA_INICIAL", .caption = "Data Inicial", .displayFormat = "", .visible = true,
                     .readOnly = false, .width = 0});
  }
  // These point into components that the form created and owns through create.
  db::Dataset* table;
  db::Dataset* companies;
  ui::DataSource* dsMain;
  ui::DataSource* dsEmpresa;
  ui::DBEdit* edtNome;
  ui::DBDateEdit* edtData;
  ui::DBRadioGroup* rgForma;
  ui::DBCheckBox* chk;
  ui::LookupComboBox* lkp;
  ui::DataGrid* grid;
};

struct DataBound : ::testing::Test {
  ui::ScriptedHost host;
  ui::Application app{host, "Apuração Contábil"};
  // Declaration order matters here: host, then app, then form, since each is built from the one
  // before.
  DetailForm& form = app.create<DetailForm>("F_Detalhe");
  void SetUp() override { form.show(); }
};

}  // namespace

TEST_F(DataBound, ControlsFollowTheCurrentRowAndTypingEditsIt) {
  EXPECT_EQ(form.edtNome->text(), "Primeira");
  EXPECT_EQ(form.edtData->text(), "01/01/2023");
  // Item 0 is "Anual", which matches FORMA "A" of record 1. The check box is unchecked because
  // CONSOLIDADA is "N".
  EXPECT_EQ(form.rgForma->itemIndex(), 0);
  EXPECT_FALSE(form.chk->checked());
  EXPECT_EQ(form.lkp->text(), "(10) Matriz");

  // Moving the dataset directly, with no user action, is enough to refresh every bound control.
  form.table->next();
  EXPECT_EQ(form.edtNome->text(), "Segunda");
  EXPECT_EQ(form.edtData->date(), db::Date(2024, 1, 1));
  EXPECT_EQ(form.rgForma->value(), "T");
  EXPECT_TRUE(form.chk->checked());
  EXPECT_EQ(form.lkp->itemIndex(), 1);
  // recNo counts from zero, so 1 is the second company, "(20) Filial".
  EXPECT_EQ(form.companies->recNo(), 1u) << "the key moves the list dataset";
  EXPECT_EQ(form.grid->currentRow(), 1u);

  // Typing puts the dataset in edit state (autoEdit); the text reaches the field when the focus leaves.
  ASSERT_TRUE(ui::user::edit(*form.edtNome, "Segund"));
  ASSERT_TRUE(ui::user::typeKeys(*form.edtNome, "aX"));
  EXPECT_EQ(form.table->state(), db::DatasetState::Edit);
  // After edit("Segund") and the keys 'a' and 'X', the edit shows "SegundaX", but the field still
  // holds the stored "Segunda", because the focus has not left yet.
  EXPECT_EQ(form.table->fieldByName("NOME").asString(), "Segunda");
  // Typing into the date edit takes the focus from edtNome, and that writes "SegundaX" to NOME.
  ASSERT_TRUE(ui::user::type(*form.edtData, "15/03/2024"));
  EXPECT_EQ(form.table->fieldByName("NOME").asString(), "SegundaX");
  EXPECT_EQ(form.table->fieldByName("DATA_INICIAL").asDate(), db::Date(2024, 3, 15));
  ASSERT_TRUE(ui::user::choose(*form.rgForma, 0));
  // The click toggles the check box from checked ("S") to unchecked, so CONSOLIDADA becomes "N".
  ASSERT_TRUE(ui::user::click(*form.chk));
  ASSERT_TRUE(ui::user::choose(*form.lkp, 0));
  form.table->post();
  EXPECT_EQ(form.table->fieldByName("FORMA").asString(), "A");
  EXPECT_EQ(form.table->fieldByName("CONSOLIDADA").asString(), "N");
  EXPECT_EQ(form.table->fieldByName("CODIGO_EMPRESA").asInteger(), 10);
  // Row 1 is the second record. Column 1 shows the new date, and column 0 shows ID 2 through the
  // "000" format.
  EXPECT_EQ(form.grid->cellText(1, 1), "15/03/2024");
  EXPECT_EQ(form.grid->cellText(1, 0), "002");

  // Moving the grid's row moves the dataset, and the edits follow.
  ASSERT_TRUE(ui::user::focus(*form.grid));
  // With the grid focused, Up moves from record 1 to record 0, and the bound edit follows to
  // "Primeira".
  ui::user::pressKey(form, ui::Key::Up);
  EXPECT_EQ(form.table->recNo(), 0u);
  EXPECT_EQ(form.edtNome->text(), "Primeira");
}

TEST_F(DataBound, RefusedValuesDisabledSourcesAndNoAutoEdit) {
  // A value the field refuses keeps the focus in the edit with the user's text.
  form.table->fieldByName("NOME").onValidate = [](const db::Field&, const db::Value& v) {
    if (v.asText() == "ruim") throw db::DbError("Nome inválido");
  };
  // The scripted host answers the error message box with Ok, so type does not block on it.
  host.answer("Nome inválido", ui::ModalResult::Ok);
  // Validation throws when the focus tries to leave, so the focus stays in the edit with "ruim"
  // and NOME keeps "Primeira".
  ui::user::type(*form.edtNome, "ruim");
  EXPECT_EQ(form.focusedControl(), form.edtNome);
  EXPECT_EQ(form.edtNome->text(), "ruim");
  EXPECT_EQ(form.table->fieldByName("NOME").asString(), "Primeira");
  // cancel drops the edit state, and the edit shows the stored value again.
  form.table->cancel();
  EXPECT_EQ(form.edtNome->text(), "Primeira") << "cancel shows the stored value again";

  // Without autoEdit a browsing dataset refuses typing; a disabled source shows nothing.
  form.dsMain->setAutoEdit(false);
  // With autoEdit off and the dataset browsing, the 'Z' is refused, and choose on the radio group
  // answers false.
  ui::user::typeKeys(*form.edtNome, "Z");
  EXPECT_EQ(form.edtNome->text(), "Primeira");
  EXPECT_FALSE(ui::user::choose(*form.rgForma, 1));
  EXPECT_EQ(form.table->state(), db::DatasetState::Browse);
  // Disabling the source blanks every bound control: empty text, no radio item (-1) and no grid
  // rows. Enabling it brings the values back.
  form.dsMain->setEnabled(false);
  EXPECT_EQ(form.edtNome->text(), "");
  EXPECT_EQ(form.rgForma->itemIndex(), -1);
  EXPECT_EQ(form.grid->rowCount(), 0u);
  form.dsMain->setEnabled(true);
  EXPECT_EQ(form.edtNome->text(), "Primeira");

  // updateRecord writes what is still being typed, for code that posts with the focus in an edit.
  form.dsMain->setAutoEdit(true);
  ui::user::typeKeys(*form.edtNome, "!");
  // updateRecord copies "Primeira!", which the focused edit still holds, into the field before
  // post.
  form.dsMain->updateRecord();
  form.table->post();
  EXPECT_EQ(form.table->fieldByName("NOME").asString(), "Primeira!");
}

TEST_F(DataBound, GridTitlesDoubleClicksAndCellDrawing) {
  std::vector<std::size_t> titles;
  int doubleClicks = 0;
  form.grid->onTitleClick = [&](ui::Component&, std::size_t column) { titles.push_back(column); };
  form.grid->onDblClick = [&](ui::Component&) { ++doubleClicks; };
  // ID cells of rows whose FORMA is "T" are drawn bold and blue; only row 1 ("Segunda") qualifies.
  form.grid->onDrawCell = [](ui::DataGrid& g, std::size_t row, const ui::GridColumn& column, ui::CellStyle& style) {
    if (column.fieldName == "ID" && g.dataSource()->dataset()->valueAt(row, g.dataSource()->dataset()->fieldByName("FORMA")) == db::Value("T")) {
      style.bold = true;
      style.textColor = ui::Color::blue();
    }
  };
  EXPECT_TRUE(ui::user::clickTitle(*form.grid, 1));
  // There is no column 5, so the call answers false and no title event is logged; titles holds
  // only column 1.
  EXPECT_FALSE(ui::user::clickTitle(*form.grid, 5));
  EXPECT_TRUE(ui::user::doubleClick(*form.grid));
  EXPECT_EQ(titles, std::vector<std::size_t>{1});
  EXPECT_EQ(doubleClicks, 1);
  EXPECT_EQ(form.grid->cellStyle(0, 0), ui::CellStyle{});
  EXPECT_EQ(form.grid->cellStyle(1, 0), (ui::CellStyle{.bold = true, .textColor = ui::Color::blue(), .background = {}}));
  EXPECT_EQ(form.grid->columnCaption(0), "Chave Apuração");

  // Columns keep their indices when hidden: only column 1 stays visible, and editCell still
  // addresses columns by their defined index.
  form.grid->setColumnVisible(0, false);
  EXPECT_EQ(form.grid->visibleColumns(), std::vector<std::size_t>{1});
  EXPECT_FALSE(ui::user::editCell(*form.grid, 0, 0, "9")) << "read-only column";
  // Editing a cell makes its row current (recNo 1). The date edit then shows 1 February 2024,
  // since dates are typed day first.
  EXPECT_TRUE(ui::user::editCell(*form.grid, 1, 1, "01/02/2024"));
  EXPECT_EQ(form.table->recNo(), 1u);
  EXPECT_EQ(form.edtData->date(), db::Date(2024, 2, 1));
  form.grid->setReadOnly(true);
  // A read-only grid refuses the edit even when it is called on the grid directly, without
  // ui::user.
  EXPECT_FALSE(form.grid->userEditCell(1, 1, "01/03/2024"));
}

TEST_F(DataBound, PostKeepsTextStillHeldByTheFocusedEdit) {
  ASSERT_TRUE(ui::user::edit(*form.edtNome, "Renomeada"));
  ASSERT_TRUE(form.edtNome->focused());
  // post takes "Renomeada" from the focused edit even though the focus never left it.
  form.table->post();  // e.g. a save shortcut while the edit keeps the focus
  EXPECT_EQ(form.table->fieldByName("NOME").asString(), "Renomeada");
  EXPECT_EQ(form.edtNome->text(), "Renomeada");
}

TEST_F(DataBound, ColumnSearchButtonsAndBands) {
  // Replaces column 1 with one that has a band and a search button; column 0 keeps no button.
  form.grid->setColumn(1, {.fieldName = "DATA_INICIAL", .caption = "Data Inicial", .displayFormat = {}, .band = "Período",
                           .searchButton = true});
  std::vector<std::string> pressed;
  form.grid->onColumnButton = [&](ui::DataGrid&, const ui::GridColumn& column) { pressed.push_back(column.fieldName); };

  EXPECT_FALSE(form.grid->userClickColumnButton(0, 0)) << "no button in the key column";
  EXPECT_TRUE(form.grid->userClickColumnButton(1, 1));
  EXPECT_EQ(form.table->recNo(), 1u) << "the button's row becomes current";

  // F3 presses the focused column's button; elsewhere it is left to the form.
  form.grid->setFocusedColumn(1);
  ui::Key key = ui::Key::F3;
  // keyDown takes the key by reference. A handled F3 comes back as Key::None, while F3 on column
  // 0, which has no button, is left for the form. pressed holds two entries: one from the click
  // and one from the first F3.
  form.grid->keyDown(key, {});
  EXPECT_EQ(key, ui::Key::None);
  form.grid->setFocusedColumn(0);
  key = ui::Key::F3;
  form.grid->keyDown(key, {});
  EXPECT_EQ(key, ui::Key::F3);
  EXPECT_EQ(pressed, (std::vector<std::string>{"DATA_INICIAL", "DATA_INICIAL"}));

  form.grid->setEnabled(false);
  EXPECT_FALSE(form.grid->userClickColumnButton(1, 1));

  // Bands travel with the captions through a language change.
  std::vector<std::string> texts = form.grid->texts();
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_EQ(texts[5], "Período");
  texts[5] = "Period";
  form.grid->setTexts(texts);
  EXPECT_EQ(form.grid->column(1).band, "Period");
}

// The Qt renderer through real (offscreen) windows: what a form looks like,
// and that both directions of the mirror reach the toolkit as the scripted
// tests drive it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "SampleForm.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/QtHost.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Lists.h"
#include "platform/ui/User.h"

namespace qt = apuracao::qt;
namespace ui = apuracao::ui;
using qt::testing::SampleForm;

namespace {

// Members are built in order: the host, an application on that host, then the form the application
// creates. Destruction runs in reverse, so the form and the application go before the host. Tests
// either drive the toolkit and inspect the Qt widgets, or drive the widgets and inspect the form's
// log.
class RendererTest : public ::testing::Test {
 protected:
  // Shows the sample form modelessly and makes its window the active one.
  qt::FormWindow& showSample() {
    // show() goes through the application to the host, which makes the window; windowOf then finds
    // it.
    form.show();
    qt::FormWindow* window = host.windowOf(form);
    EXPECT_NE(window, nullptr);
    // Keys and focus reach widgets only in the active window, so the window is activated and the
    // test waits for that to take effect.
    QApplication::setActiveWindow(window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    QCoreApplication::processEvents();
    // Cleared so each test sees only the events it causes itself, not those from showing the form.
    form.log.clear();
    return *window;
  }
  template <class W>
  W* widget(std::string_view name) {
    // Widgets are looked up by toolkit component name. qobject_cast gives nullptr for a widget of
    // another class, which the ASSERT_NE checks catch.
    return qobject_cast<W*>(host.windowOf(form)->widgetOf(name));
  }
  static void screenshot(QWidget& window, const QString& name) {
    QCoreApplication::processEvents();
    // The window is rendered into an image in the temp folder; nothing is asserted on it.
    window.grab().save(QDir::temp().filePath(name));
  }

  qt::QtHost host;
  ui::Application app{host, "Quilvane"};
  SampleForm& form = app.create<SampleForm>("F_Amostra");
};

TEST_F(RendererTest, EveryControlKindHasItsWidgetShowingTheComponentsState) {
  qt::FormWindow& window = showSample();
  EXPECT_EQ(window.windowTitle(), "Apuração Contábil - Amostra");
  ASSERT_NE(widget<QToolButton>("B_Novo"), nullptr);
  // A tool button keeps the '&' so its mnemonic still works.
  EXPECT_EQ(widget<QToolButton>("B_Novo")->text(), "&Novo");
  EXPECT_EQ(widget<QToolButton>("B_Novo")->toolTip(), "Incluir uma nova apuração");
  ASSERT_NE(widget<QLineEdit>("edtNome"), nullptr);
  EXPECT_EQ(widget<QLineEdit>("edtNome")->text(), "Apuração 2023");
  EXPECT_EQ(widget<QLabel>("lblNome")->buddy(), widget<QLineEdit>("edtNome"));
  // The date edit's widget is a container, and its QLineEdit child holds the text.
  EXPECT_EQ(window.widgetOf("edtDataInicial")->findChild<QLineEdit*>()->text(), "01/01/2023");
  ASSERT_NE(widget<QComboBox>("DBLookupComboBoxEmpresa"), nullptr);
  EXPECT_EQ(widget<QComboBox>("DBLookupComboBoxEmpresa")->currentText(), "(10) Matriz Comércio Ltda");
  EXPECT_EQ(widget<QComboBox>("cbTipo")->currentText(), "Original");
  EXPECT_FALSE(widget<QCheckBox>("chkConsolidada")->isChecked());
  auto* forma = widget<QGroupBox>("rgFormaApuracao");
  ASSERT_NE(forma, nullptr);
  EXPECT_EQ(forma->title(), "Forma de apuração do exercício");
  EXPECT_TRUE(forma->findChildren<QAbstractButton*>().at(0)->isChecked());
  EXPECT_EQ(widget<QPlainTextEdit>("memObservacao")->toPlainText(), "Encerrada.");
  auto* tabs = widget<QTabWidget>("PageControl1");
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(0), "Identificação");
  EXPECT_EQ(widget<QPushButton>("btnOk")->text(), "OK");
  screenshot(window, "quilvane-qt-identificacao.png");

  // user::choose switches the page as a user would, and the Qt tab follows it.
  ASSERT_TRUE(ui::user::choose(form.pages, 1));
  EXPECT_EQ(tabs->currentIndex(), 1);
  auto* table = widget<QTableView>("cxGridApuracao");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->model()->rowCount(), 2);
  EXPECT_EQ(table->model()->headerData(1, Qt::Horizontal).toString(), "Descrição");
  EXPECT_EQ(table->model()->index(1, 2).data().toString(), "01/01/2024");
  // Row 1, column 1 is drawn in bold through the model's FontRole.
  EXPECT_TRUE(table->model()->index(1, 1).data(Qt::FontRole).value<QFont>().bold());
  screenshot(window, "quilvane-qt-lista.png");
}

TEST_F(RendererTest, TypingReachesTheControlsEventsInTheToolkitsOrder) {
  showSample();
  QLineEdit* nome = widget<QLineEdit>("edtNome");
  nome->setFocus(Qt::MouseFocusReason);
  nome->selectAll();
  QTest::keyClicks(nome, "Ab");
  // Tab goes to whatever widget holds the focus. The host's filter lets the form move the focus in
  // its own tab order.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCoreApplication::processEvents();

  // The focus moved in the toolkit's tab order, and the bound field got the text on leaving.
  EXPECT_EQ((std::vector<std::string>{"enter edtNome", "change edtNome=A", "change edtNome=Ab", "exit edtNome",
                                      "enter edtCnpj"}),
            form.log);
  EXPECT_EQ(form.table.fieldByName("NOME").asString(), "Ab");
  EXPECT_EQ(QApplication::focusWidget(), widget<QLineEdit>("edtCnpj"));

  // A masked edit keeps only what was typed into the mask's positions.
  QTest::keyClicks(widget<QLineEdit>("edtCnpj"), "12345678000190");
  // The toolkit keeps the raw digits while the widget shows the masked form.
  EXPECT_EQ(form.edtCnpj.text(), "12345678000190");
  EXPECT_EQ(widget<QLineEdit>("edtCnpj")->displayText(), "12.345.678/0001-90");

  // A date is typed key by key into the toolkit's date edit and taken when the user leaves.
  QLineEdit* data = host.windowOf(form)->widgetOf("edtDataInicial")->findChild<QLineEdit*>();
  data->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(data, Qt::Key_Backspace);
  // Each key updates the toolkit's text at once, but the record field gets the date only when the
  // user leaves with Tab.
  EXPECT_EQ(form.edtData.text(), "01/01/202");
  QTest::keyClicks(data, "5");
  EXPECT_EQ(data->text(), "01/01/2025");
  QTest::keyClick(data, Qt::Key_Tab);
  EXPECT_EQ(form.table.fieldByName("DATA_INICIAL").asDate(), apuracao::db::Date(2025, 1, 1));
}

TEST_F(RendererTest, TypedCharactersPassTheKeyHandlersFirst) {
  showSample();
  form.setKeyPreview(true);
  std::vector<std::string> order;
  // With key preview the form's handler runs first. Setting key to 0 swallows the key, so "#"
  // never reaches the edit's handler.
  form.onKeyPress = [&](ui::Component&, char32_t& key) {
    order.push_back("form " + std::string(1, static_cast<char>(key)));
    if (key == U'#') key = 0;  // swallowed
  };
  form.edtNome.onKeyPress = [&](ui::Component&, char32_t& key) {
    order.push_back("edit " + std::string(1, static_cast<char>(key)));
    // The edit's handler can change the key, and the upper-cased key is what both the widget and
    // the toolkit receive: "AB".
    if (key >= U'a' && key <= U'z') key = key - U'a' + U'A';  // typed in upper case
  };
  QLineEdit* nome = widget<QLineEdit>("edtNome");
  nome->setFocus(Qt::MouseFocusReason);
  nome->selectAll();
  QTest::keyClicks(nome, "a#b");
  EXPECT_EQ((std::vector<std::string>{"form a", "edit a", "form #", "form b", "edit b"}), order);
  EXPECT_EQ(nome->text(), "AB");
  EXPECT_EQ(form.edtNome.text(), "AB");
}

TEST_F(RendererTest, ComponentStateChangesShowAtOnce) {
  showSample();
  form.bSalvar.setEnabled(false);
  form.bNovo.setCaption("&Incluir");
  form.edtNome.setReadOnly(true);
  form.edtCnpj.setText("11222333000181");
  form.cbTipo.setItemIndex(1);
  form.chkConsolidada.setVisible(false);
  form.tsLista.setTabVisible(false);
  // No events are processed between the setters and the checks, so every change shows
  // synchronously.
  EXPECT_FALSE(widget<QToolButton>("B_Salvar")->isEnabled());
  EXPECT_EQ(widget<QToolButton>("B_Novo")->text(), "&Incluir");
  EXPECT_TRUE(widget<QLineEdit>("edtNome")->isReadOnly());
  EXPECT_EQ(widget<QLineEdit>("edtCnpj")->displayText(), "11.222.333/0001-81");
  EXPECT_EQ(widget<QComboBox>("cbTipo")->currentText(), "Substituta");
  EXPECT_FALSE(widget<QCheckBox>("chkConsolidada")->isVisible());
  EXPECT_FALSE(widget<QTabWidget>("PageControl1")->isTabVisible(1));

  // A record move shows in every bound control.
  form.table.next();
  EXPECT_EQ(widget<QLineEdit>("edtNome")->text(), "Apuração 2024");
  EXPECT_TRUE(widget<QCheckBox>("chkConsolidada")->isChecked());
  EXPECT_EQ(widget<QComboBox>("DBLookupComboBoxEmpresa")->currentText(), "(20) Filial Campinas");
}

TEST_F(RendererTest, ClicksAndPicksGoThroughTheToolkit) {
  showSample();
  QTest::mouseClick(widget<QToolButton>("B_Novo"), Qt::LeftButton);
  widget<QCheckBox>("chkConsolidada")->click();
  // The check box's click takes the focus first, so its enter event comes before the click.
  EXPECT_EQ((std::vector<std::string>{"click B_Novo", "enter chkConsolidada", "click chkConsolidada"}), form.log);
  EXPECT_EQ(form.table.fieldByName("CONSOLIDADA").asString(), "S");

  // A read-only box refuses the click: the widget shows the toolkit's state again.
  form.chkConsolidada.setReadOnly(true);
  // Qt toggles the box, and the view then puts the toolkit's unchanged state back.
  widget<QCheckBox>("chkConsolidada")->click();
  EXPECT_TRUE(widget<QCheckBox>("chkConsolidada")->isChecked());
  EXPECT_TRUE(form.chkConsolidada.checked());

  auto* forma = widget<QGroupBox>("rgFormaApuracao");
  forma->findChildren<QAbstractButton*>().at(1)->click();
  EXPECT_EQ(form.table.fieldByName("FORMA").asString(), "T");
  EXPECT_FALSE(forma->findChildren<QAbstractButton*>().at(0)->isChecked());

  auto* lookup = widget<QComboBox>("DBLookupComboBoxEmpresa");
  lookup->setCurrentIndex(1);
  // setCurrentIndex alone does not emit activated, which is the user-pick signal, so it is emitted
  // by hand.
  emit lookup->activated(1);
  EXPECT_EQ(form.table.fieldByName("CODIGO_EMPRESA").asInteger(), 20);

  // A menu shortcut reaches the toolkit's menu.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(form.log.back(), "menu Novo1");
}

TEST_F(RendererTest, PopupMenuRunsOnPopupAndItsItemsAreTheToolkitsClicks) {
  // Created before showSample so that the window is built with the popup already attached.
  auto& popup = form.create<ui::PopupMenu>("PopupMenu1");
  int popups = 0;
  popup.onPopup = [&](ui::Component&) { ++popups; };
  form.create<ui::MenuItem>("Copiar1", popup, "&Copiar tudo", "Ctrl+T").onClick = [this](ui::Component&) {
    form.log.push_back("copiar");
  };
  form.memObs.setPopupMenu(&popup);
  showSample();
  auto* memo = widget<QPlainTextEdit>("memObservacao");
  QStringList shown;
  // The timer fires inside the popup's own loop, which the emit below starts. It records the
  // actions, triggers the first one and closes the menu so the emit can return.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) shown << action->text();
    menu->actions().front()->trigger();
    menu->close();
  });
  emit memo->customContextMenuRequested(QPoint(5, 5));
  EXPECT_EQ(popups, 1);
  // Caption and shortcut text joined by a tab, as itemAction builds them.
  EXPECT_EQ(shown, QStringList{"&Copiar tudo\tCtrl+T"});
  EXPECT_EQ(form.log, std::vector<std::string>{"copiar"});

  // Its shortcut reaches it while the control holds the focus.
  QApplication::setActiveWindow(host.windowOf(form));
  memo->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(memo, Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(form.log.back(), "copiar");
  EXPECT_EQ(form.log.size(), 3U);  // the memo's OnEnter, then the click
}

TEST_F(RendererTest, AMessageBoxFromAClickHandlerRunsInsideTheWindow) {
  showSample();
  form.bNovo.onClick = [this](ui::Component&) {
    const ui::ModalResult answer = form.application().messageBox("Deseja incluir?", {}, ui::MessageIcon::Confirmation,
                                                                 ui::MessageButtons::YesNo);
    form.log.push_back(std::string(ui::toString(answer)));
  };
  // Runs inside the box's loop. Its Yes click returns from messageBox, and the handler then logs
  // the answer.
  host.onShown = [](QWidget& shown) { qobject_cast<QMessageBox*>(&shown)->button(QMessageBox::Yes)->click(); };
  QTest::mouseClick(widget<QToolButton>("B_Novo"), Qt::LeftButton);
  // The whole modal box ran and closed before mouseClick returned.
  EXPECT_EQ(form.log, std::vector<std::string>{"Yes"});
}

TEST_F(RendererTest, GridFollowsTheCurrentRecordBothWays) {
  showSample();
  ui::user::choose(form.pages, 1);
  auto* table = widget<QTableView>("cxGridApuracao");
  EXPECT_EQ(table->currentIndex().row(), 0);
  form.table.next();
  EXPECT_EQ(table->currentIndex().row(), 1);

  table->selectionModel()->setCurrentIndex(table->model()->index(0, 1),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  EXPECT_EQ(form.table.recNo(), 0U);

  // Arrow keys move the record through the toolkit's grid.
  table->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(table, Qt::Key_Down);
  EXPECT_EQ(form.table.recNo(), 1U);
  EXPECT_EQ(table->currentIndex().row(), 1);

  // A title click is the toolkit's title click, with the grid's column index.
  emit table->horizontalHeader()->sectionClicked(1);
  EXPECT_EQ(form.log.back(), "title 1");

  // New rows show.
  form.table.appendRecord({3, "Apuração 2025", apuracao::db::Date(2025, 1, 1), "A", "N", 10, ""});
  EXPECT_EQ(table->model()->rowCount(), 3);
  EXPECT_EQ(table->currentIndex().row(), 2);
}

TEST_F(RendererTest, BandsHeadTheirColumnsAndSearchButtonsPressTheToolkitsButton) {
  showSample();
  ui::user::choose(form.pages, 1);
  auto* table = widget<QTableView>("cxGridApuracao");
  EXPECT_EQ(table->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Cadastro\nEmpresa"));

  std::vector<std::size_t> pressed;
  form.grid.onColumnButton = [&](ui::DataGrid&, const ui::GridColumn& column) {
    pressed.push_back(*form.grid.findColumn(column.fieldName));
  };
  form.grid.setReadOnly(false);
  const QModelIndex cell = table->model()->index(1, 3);
  table->setCurrentIndex(cell);
  table->edit(cell);
  QCoreApplication::processEvents();
  auto* button = table->viewport()->findChild<QToolButton*>(QStringLiteral("search"));
  ASSERT_NE(button, nullptr) << "the editor of a search column has its button";
  auto* text = table->viewport()->findChild<QLineEdit*>(QStringLiteral("text"));
  ASSERT_NE(text, nullptr);
  text->setText(QStringLiteral("20"));
  screenshot(*host.windowOf(form), QStringLiteral("renderer-grid-search-button.png"));
  button->click();
  // The typed text reached the record before the button was pressed, on the cell's row.
  EXPECT_EQ(pressed, std::vector<std::size_t>{3});
  EXPECT_EQ(form.table.recNo(), 1U);
  EXPECT_EQ(form.table.fieldByName("CODIGO_EMPRESA").asInteger(), 20);
}

TEST_F(RendererTest, MessageBoxesShowTheirIconButtonsAndCaptionAndReturnTheAnswer) {
  QString text;
  QString title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  host.onShown = [&](QWidget& shown) {
    auto* box = qobject_cast<QMessageBox*>(&shown);
    ASSERT_NE(box, nullptr);
    text = box->text();
    title = box->windowTitle();
    icon = box->icon();
    EXPECT_EQ(box->button(QMessageBox::Yes)->text(), "&Sim");
    box->button(QMessageBox::No)->click();
  };
  // An explicit caption becomes the box's title; an empty one would fall back to the display name.
  const ui::ModalResult answer = app.messageBox("Deseja excluir registro?", "Confirmação",
                                                ui::MessageIcon::Confirmation, ui::MessageButtons::YesNo);
  EXPECT_EQ(answer, ui::ModalResult::No);
  EXPECT_EQ(text, "Deseja excluir registro?");
  EXPECT_EQ(title, "Confirmação");
  EXPECT_EQ(icon, QMessageBox::Question);
}

TEST_F(RendererTest, ModalFormRunsItsOwnLoopUntilItsModalResultIsSet) {
  int shownCount = 0;
  // onShown runs inside the modal loop. Clicking OK sets the form's modal result, and that ends
  // the loop.
  host.onShown = [&](QWidget& shown) {
    ++shownCount;
    auto* window = dynamic_cast<qt::FormWindow*>(&shown);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    window->widgetOf("btnOk")->setFocus();
    qobject_cast<QPushButton*>(window->widgetOf("btnOk"))->click();
  };
  EXPECT_EQ(form.showModal(), ui::ModalResult::Ok);
  EXPECT_EQ(shownCount, 1);
  // A second showing runs a loop of its own again.
  EXPECT_EQ(form.showModal(), ui::ModalResult::Ok);
  EXPECT_EQ(shownCount, 2);
  EXPECT_FALSE(host.windowOf(form)->isVisible());
  EXPECT_FALSE(form.visible());
}

TEST_F(RendererTest, ClosingTheWindowAsksTheForm) {
  qt::FormWindow& window = showSample();
  bool refuse = true;
  // Refusing the close query keeps both the window and the form visible.
  form.onCloseQuery = [&](ui::Component&, bool& canClose) { canClose = !refuse; };
  window.close();
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(form.visible());
  refuse = false;
  window.close();
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(form.visible());
}

TEST_F(RendererTest, ControlsAddedAfterShowingAppearAndDestroyedOnesGo) {
  qt::FormWindow& window = showSample();
  auto& extra = form.create<ui::Edit>("edtExtra");
  extra.setParent(&form.tsIdentificacao);
  extra.setText("nova");
  // Posted events are let through before the new control's widget is looked for.
  QCoreApplication::processEvents();
  ASSERT_NE(qobject_cast<QLineEdit*>(window.widgetOf("edtExtra")), nullptr);
  EXPECT_EQ(qobject_cast<QLineEdit*>(window.widgetOf("edtExtra"))->text(), "nova");
  form.destroyComponent(extra);
  QCoreApplication::processEvents();
  EXPECT_EQ(window.widgetOf("edtExtra"), nullptr);
  // Destroying one control leaves the other views in place.
  EXPECT_EQ(widget<QLineEdit>("edtNome")->text(), "Apuração 2023");
}

TEST_F(RendererTest, DestroyingTheFormTakesItsWindowAway) {
  QPointer<qt::FormWindow> window = &showSample();
  app.destroyComponent(form);
  // The window goes through a deferred delete, which this call runs at once.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
}

TEST_F(RendererTest, ATallPageScrollsAndSpeedButtonsSitBesideTheirInput) {
  auto& tall = app.create<ui::Form>("F_Alta");
  auto& pages = tall.create<ui::PageControl>("pages");
  pages.setParent(&tall);
  auto& page = pages.add<ui::TabSheet>("page", pages, "Questionário");
  auto& path = page.add<ui::Edit>("edtCaminho");
  page.add<ui::SpeedButton>("btnCaminho", "...");
  // Forty groups are far taller than the window, so the page has to scroll.
  for (int i = 0; i < 40; ++i)
    page.add<ui::RadioGroup>("rdg" + std::to_string(i), "Pergunta " + std::to_string(i)).setItems({"Sim", "Não"});
  path.setCaption("Caminho");
  tall.show();
  qt::FormWindow* window = host.windowOf(tall);
  ASSERT_NE(window, nullptr);
  QCoreApplication::processEvents();
  screenshot(*window, "renderer-tall-page.png");

  QWidget* last = window->widgetOf("rdg39");
  // A tall TabSheet's widget is a QScrollArea, and its content is area->widget().
  auto* area = qobject_cast<QScrollArea*>(window->widgetOf("page"));
  ASSERT_NE(area, nullptr);
  // The bottom of the last group, in content coordinates, lies below the window's height.
  EXPECT_LT(window->height(), last->mapTo(area->widget(), QPoint(0, last->height())).y());
  EXPECT_GT(area->verticalScrollBar()->maximum(), 0);

  QWidget* edit = window->widgetOf("edtCaminho");
  QWidget* button = window->widgetOf("btnCaminho");
  // The button's centre sits within 4 px of the edit's vertically, and the button starts to the
  // right of the edit.
  EXPECT_LT(std::abs(button->geometry().center().y() - edit->geometry().center().y()), 4);
  EXPECT_GT(button->geometry().left(), edit->geometry().right());
  tall.close();
}

}  // namespace

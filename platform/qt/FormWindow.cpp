/*
 * Implements the window of one toolkit form. It subscribes to the form's change events, builds one
 * ControlView per control through makeView and layOut, and mirrors each change into the widgets.
 * Structure and menu changes set a flag and defer the work to a zero-delay timer. Dropped views
 * wait in graveyard_ until the next turn, so a widget still inside its own signal outlives the
 * call. Key presses, close requests, menu clicks and focus changes travel the other way through
 * ui::user, after which afterAction refreshes every view and applies the toolkit's focus again.
 * Forms and controls are held as ui::Ref and checked again after each dispatch, because a handler
 * may destroy them.
 */
#include "platform/qt/FormWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/qt/ButtonViews.h"
#include "platform/qt/ContainerViews.h"
#include "platform/qt/ControlView.h"
#include "platform/qt/FormLayout.h"
#include "platform/qt/KeyTranslation.h"
#include "platform/qt/MenuBuilder.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtText.h"
#include "platform/qt/ViewFactory.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/User.h"

namespace apuracao::qt {

FormWindow::FormWindow(QtHost& host, ui::Form& form) : QWidget(nullptr, Qt::Window), host_(host), form_(&form) {
  setObjectName(toQt(form.name()));
  setFocusPolicy(Qt::ClickFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // detach resets this subscription, so no event reaches a window that is going away.
  subscription_ = form.observe([this](const ui::ChangeEvent& event) { observe(event); });
  rebuild();
}

FormWindow::~FormWindow() { detach(); }

void FormWindow::detach() {
  subscription_.reset();
  // Quitting the loop lets a pending runModal return.
  if (modalLoop_ != nullptr) modalLoop_->quit();
  // Views first: they refer to widgets this window still owns.
  graveyard_.clear();
  views_.clear();
  byWidget_.clear();
}

ControlView* FormWindow::viewOf(const ui::Control* control) const {
  auto it = views_.find(control);
  return it == views_.end() ? nullptr : it->second.get();
}

ControlView* FormWindow::viewAt(const QWidget* widget) const {
  // Walks up the parents and stops at this window, so a widget inside a composite view still maps
  // to the view that owns it.
  for (const QWidget* w = widget; w != nullptr && w != this; w = w->parentWidget())
    if (auto it = byWidget_.find(w); it != byWidget_.end()) return it->second;
  return nullptr;
}

QWidget* FormWindow::widgetOf(std::string_view controlName) const {
  // A linear scan in map order; the first name match wins.
  for (const auto& [control, view] : views_)
    if (ui::sameName(control->name(), controlName)) return view->widget();
  return nullptr;
}

// ---- component → window ----

void FormWindow::observe(const ui::ChangeEvent& event) {
  ui::Form* form = form_.get();
  if (form == nullptr) return;
  if (&event.source == form) {
    switch (event.what) {
      // Deletion is deferred, because this runs inside the form's own notification.
      case ui::Change::Destroying: {
        detach();
        hide();
        deleteLater();
        return;
      }
      case ui::Change::Caption: setWindowTitle(withoutMnemonic(form->caption())); return;
      case ui::Change::Shown:
        // Only a window that was presented before is shown again here; the first showing goes
        // through present.
        if (form->visible()) {
          // A modal showing presents the window itself, once its modality is set.
          if (presented_ && !form->isModal()) present();
        } else if (isVisible()) {
          hide();
        }
        return;
      case ui::Change::ModalEnded:
        if (modalLoop_ != nullptr) modalLoop_->quit();
        return;
      case ui::Change::Focus: syncFocus(); return;
      case ui::Change::Items: rebuildMenus(); return;
      case ui::Change::Layout:
        // Before presentation the size is ignored; present later uses the form's width and height
        // as minimums.
        if (presented_ && form->width() > 0 && form->height() > 0) resize(form->width(), form->height());
        return;
      default: return;
    }
  }
  if (dynamic_cast<ui::MenuItem*>(&event.source) != nullptr || dynamic_cast<ui::Menu*>(&event.source) != nullptr) {
    // Menu changes are coalesced into one rebuild at the next turn. rebuildMenus clears the flag,
    // so a direct rebuild in between makes the queued one do nothing.
    if (!menusPending_) {
      menusPending_ = true;
      QTimer::singleShot(0, this, [this] {
        if (menusPending_) rebuildMenus();
      });
    }
    return;
  }
  auto* control = dynamic_cast<ui::Control*>(&event.source);
  if (control == nullptr) return;
  switch (event.what) {
    case ui::Change::Created:
    // Structure changes rebuild the whole tree at the next turn.
    case ui::Change::Parent: scheduleRebuild(); return;
    case ui::Change::Destroying:
      // The view is dropped at once so that no later sync reaches it; the rest of the tree is
      // rebuilt later.
      dropView(control);
      scheduleRebuild();
      return;
    default: break;
  }
  if (ControlView* view = viewOf(control)) {
    view->sync(event.what);
    // The context-menu policy check keeps the popup from being connected twice to the same widget.
    if (event.what == ui::Change::Items && control->popupMenu() != nullptr &&
        view->widget()->contextMenuPolicy() != Qt::CustomContextMenu)
      connectPopup(*view);
  }
  // A sheet's caption and visibility show on its page control's tabs.
  if (auto* sheet = dynamic_cast<ui::TabSheet*>(control); sheet != nullptr && sheet->parent() != nullptr)
    if (ControlView* pages = viewOf(sheet->parent())) pages->sync(ui::Change::Items);
}

void FormWindow::scheduleRebuild() {
  // Several structure changes in one turn produce a single rebuild.
  if (rebuildPending_) return;
  rebuildPending_ = true;
  QTimer::singleShot(0, this, [this] { flushRebuild(); });
}

void FormWindow::flushRebuild() {
  if (rebuildPending_) rebuild();
}

void FormWindow::buryLater(std::unique_ptr<ControlView> view) {
  // The widget is hidden now and deleted later; the view itself stays alive until the next turn.
  if (QWidget* widget = view->widget()) {
    widget->hide();
    widget->deleteLater();
  }
  graveyard_.push_back(std::move(view));
  QTimer::singleShot(0, this, [this] { graveyard_.clear(); });
}

void FormWindow::dropView(const ui::Control* control) {
  auto it = views_.find(control);
  if (it == views_.end()) return;
  std::unique_ptr<ControlView> view = std::move(it->second);
  views_.erase(it);
  // Removes every entry of this view, both its widget and its focus target.
  std::erase_if(byWidget_, [&](const auto& entry) { return entry.second == view.get(); });
  buryLater(std::move(view));
}

void FormWindow::registerView(std::unique_ptr<ControlView> view) {
  ControlView* v = view.get();
  // The widget and the focus target are both mapped, so viewAt finds the view from either one.
  byWidget_[v->widget()] = v;
  if (QWidget* target = v->focusTarget()) byWidget_[target] = v;
  views_[&v->control()] = std::move(view);
}

void FormWindow::rebuild() {
  rebuildPending_ = false;
  ui::Form* form = form_.get();
  if (form == nullptr) return;
  // The old widgets may be running one of their signals: they go at the next turn.
  for (auto& [control, view] : views_) graveyard_.push_back(std::move(view));
  views_.clear();
  byWidget_.clear();
  // The old content widget is deleted later, taking its child widgets with it.
  if (content_) {
    content_->hide();
    content_->deleteLater();
  }
  QTimer::singleShot(0, this, [this] { graveyard_.clear(); });
  content_ = new QWidget(this);
  content_->setObjectName(QStringLiteral("formContent"));
  layout()->addWidget(content_);
  // A null container view selects the Window arrangement for the form's own children.
  buildChildren(*form, *content_, nullptr);
  // Buddies and popups are wired only after every view exists, because a label's focus control may
  // be built after the label. A LabelView's control is taken to be a ui::Label.
  for (auto& [control, view] : views_) {
    if (auto* label = dynamic_cast<LabelView*>(view.get()))
      if (auto* focus = static_cast<ui::Label*>(const_cast<ui::Control*>(control))->focusControl())
        if (ControlView* target = viewOf(focus)) label->attachBuddy(target->focusTarget());
    if (control->popupMenu() != nullptr) connectPopup(*view);
  }
  // State is synced only after the whole tree is built and laid out.
  for (auto& [control, view] : views_) view->syncAll();
  if (form->popupMenu() != nullptr) {
    content_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(content_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { showPopup(form_.get(), content_->mapToGlobal(pos)); });
  }
  rebuildMenus();
  setWindowTitle(withoutMnemonic(form->caption()));
  syncFocus();
}

void FormWindow::buildChildren(ui::Control& container, QWidget& area, ControlView* containerView) {
  // Creation order decides layout order; the stable sort keeps the order of controls() for ties.
  // Children are built depth first, so inner areas are laid out before their container.
  std::vector<ui::Control*> children = container.controls();
  std::ranges::stable_sort(children, {}, &ui::Control::creationIndex);
  std::vector<ControlView*> built;
  for (ui::Control* child : children) {
    std::unique_ptr<ControlView> view = makeView(*this, *child, area);
    ControlView* v = view.get();
    registerView(std::move(view));
    if (QWidget* inner = v->childArea()) buildChildren(*child, *inner, v);
    built.push_back(v);
  }
  // A page control's sheets become its tabs instead of being laid out; only sheets that have a
  // view take part.
  if (auto* pages = dynamic_cast<PageControlView*>(containerView)) {
    std::vector<TabSheetView*> sheets;
    for (ui::TabSheet* sheet : static_cast<ui::PageControl&>(container).pages())
      if (auto* view = dynamic_cast<TabSheetView*>(viewOf(sheet))) sheets.push_back(view);
    pages->setPages(sheets);
    return;
  }
  // Group boxes and tab sheets get a margin of 10; plain panels get none.
  if (containerView == nullptr) layOut(area, built, Arrangement::Window);
  else if (dynamic_cast<ui::ToolBar*>(&container) != nullptr) layOut(area, built, Arrangement::Row);
  else if (isToolStrip(container)) layOut(area, built, Arrangement::Strip);
  else if (dynamic_cast<ui::GroupBox*>(&container) != nullptr || dynamic_cast<ui::TabSheet*>(&container) != nullptr)
    layOut(area, built, Arrangement::Column, 10);
  else layOut(area, built, Arrangement::Column);
}

void FormWindow::rebuildMenus() {
  // Clearing the flag cancels any queued menu rebuild. A form without a menu ends with no menu
  // bar.
  menusPending_ = false;
  ui::Form* form = form_.get();
  ui::MainMenu* menu = form != nullptr ? form->menu() : nullptr;
  if (menuBar_) {
    menuBar_->hide();
    menuBar_->deleteLater();
  }
  if (menu == nullptr) return;
  menuBar_ = new QMenuBar(this);
  static_cast<QVBoxLayout*>(layout())->setMenuBar(menuBar_);
  // A click may destroy the window, so afterAction runs only while it still exists.
  QPointer<FormWindow> self(this);
  fillMenuBar(*menuBar_, menu->items(), [self](ui::MenuItem& item) {
    ui::user::click(item);
    if (self) self->afterAction();
  });
}

void FormWindow::connectPopup(ControlView& view) {
  QWidget* widget = view.widget();
  widget->setContextMenuPolicy(Qt::CustomContextMenu);
  // The control is held as a Ref and checked again when the request arrives, since it may be
  // destroyed by then.
  ui::Ref<ui::Control> control = &view.control();
  connect(widget, &QWidget::customContextMenuRequested, this, [this, control, widget](const QPoint& pos) {
    if (control) showPopup(control.get(), widget->mapToGlobal(pos));
  });
}

void FormWindow::showPopup(ui::Control* control, QPoint globalPos) {
  if (control == nullptr || form_.get() == nullptr) return;
  ui::Ref<ui::PopupMenu> popup = control->popupMenu();
  if (!popup) return;
  // The popup's popup() runs through the application's dispatch before the menu is filled, and may
  // release the popup, so it is checked again afterwards. exec blocks until the menu closes.
  form_->application().dispatch([&] {
    if (popup) popup->popup();
  });
  if (!popup) return;
  QMenu menu(this);
  QPointer<FormWindow> self(this);
  fillMenu(menu, popup->items(), [self](ui::MenuItem& item) {
    ui::user::click(item);
    if (self) self->afterAction();
  });
  menu.exec(globalPos);
}

// ---- showing ----

void FormWindow::present() {
  ui::Form* form = form_.get();
  if (form == nullptr) return;
  // Pending structure changes are built before the window is sized.
  flushRebuild();
  if (!presented_) {
    presented_ = true;
    // Style sheets apply when polished: size the window by the polished widgets.
    ensurePolished();
    for (QWidget* child : findChildren<QWidget*>()) child->ensurePolished();
    if (layout() != nullptr) layout()->activate();
    // Example: a size hint of 380x150 with a form width of 600 and height 0 gives 600x200.
    QSize size = sizeHint().expandedTo(QSize(460, 200));
    if (form->width() > 0) size.setWidth(std::max(size.width(), form->width()));
    if (form->height() > 0) size.setHeight(std::max(size.height(), form->height()));
    resize(size);
    const QWidget* over = QApplication::activeWindow();
    // The window is centred over the active window, else the screen's available area, else a fixed
    // rectangle.
    const QRect area = over != nullptr && over != this ? over->frameGeometry()
                       : screen() != nullptr        ? screen()->availableGeometry()
                                                    : QRect(0, 0, 1280, 800);
    move(area.center() - rect().center());
  }
  show();
  raise();
  activateWindow();
  syncFocus();
}

void FormWindow::runModal() {
  QPointer<FormWindow> self(this);
  // Modality is set before present, which is why Change::Shown leaves presenting a modal form to
  // this call.
  setWindowModality(Qt::ApplicationModal);
  present();
  host_.announce(*this);
  QEventLoop loop;
  modalLoop_ = &loop;
  // A form whose modal already ended during present or announce runs no loop at all.
  if (form_ && !form_->modalDone()) loop.exec(QEventLoop::DialogExec);
  // The window may be gone when the loop returns.
  if (!self) return;
  modalLoop_ = nullptr;
  setWindowModality(Qt::NonModal);
  // The window stays open only if the form is still visible after its modal ended.
  if (!form_ || !form_->visible()) hide();
}

void FormWindow::closeEvent(QCloseEvent* event) {
  // The form decides (OnCloseQuery, OnClose); its Shown change hides the window.
  event->ignore();
  if (ui::Form* form = form_.get()) {
    ui::user::closeWindow(*form);
    afterAction();
  }
}

// ---- window → component ----

void FormWindow::afterAction() {
  // With the form gone there is nothing to show.
  if (form_.get() == nullptr) return;
  flushRebuild();
  for (auto& [control, view] : views_) view->refresh();
  syncFocus();
}

void FormWindow::syncFocus() {
  ui::Form* form = form_.get();
  if (form == nullptr) return;
  // The target is the focused control's focus target, else the window itself.
  QWidget* target = this;
  if (ui::Control* focused = form->focusedControl())
    if (ControlView* view = viewOf(focused); view != nullptr && view->focusTarget() != nullptr)
      target = view->focusTarget();
  // Focus is set when it differs within the window, or when the window is active and the
  // application's focus is elsewhere.
  if (focusWidget() != target || (isActiveWindow() && QApplication::focusWidget() != target))
    target->setFocus(Qt::OtherFocusReason);
}

bool FormWindow::toolkitHasShortCut(ui::Key key, ui::Shift shift) const {
  const ui::Form* form = form_.get();
  if (form == nullptr) return false;
  const ui::ShortCut shortCut{key, shift};
  // Search order: the popup menus of the focused control and its ancestors, then the form's popup
  // (only with nothing focused), then the main menu.
  for (const ui::Control* c = form->focusedControl(); c != nullptr; c = c->parent())
    if (const ui::PopupMenu* popup = c->popupMenu(); popup != nullptr && popup->findShortCut(shortCut) != nullptr)
      return true;
  if (form->focusedControl() == nullptr && form->popupMenu() != nullptr &&
      form->popupMenu()->findShortCut(shortCut) != nullptr)
    return true;
  return form->menu() != nullptr && form->menu()->findShortCut(shortCut) != nullptr;
}

bool FormWindow::shortcutOverride(QKeyEvent& event) {
  const auto stroke = toolkitKey(event);
  // Accepting the override stops Qt and the widget from handling the key as their own shortcut.
  if (!stroke || !toolkitHasShortCut(stroke->key, stroke->shift)) return false;
  event.accept();  // delivered as a key press, which the toolkit takes
  return true;
}

bool FormWindow::keyPressed(QWidget* target, QKeyEvent& event) {
  ui::Ref<ui::Form> form = form_;
  // A replayed replacement character must reach the widget untouched.
  if (!form || replaying_) return false;
  const auto stroke = toolkitKey(event);
  const bool shortCut = stroke && toolkitHasShortCut(stroke->key, stroke->shift);
  if (!shortCut) {
    if (ControlView* view = viewAt(target); view != nullptr && view->handlesKeyNatively(event))
      return typedNatively(target, view->control(), event);
    if (!stroke) {
      // A character with no key code of its own ('/', 'ç'): typed into the focused control.
      const QString text = event.text();
      // Only printable text without Ctrl or Alt is taken. The form is checked again before each
      // character, since a handler may destroy it.
      if (text.isEmpty() || !text[0].isPrint() || (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0)
        return false;
      for (char32_t ch : text.toUcs4()) {
        if (!form) break;
        form->application().dispatch([&] {
          if (form) form->typeChar(ch);
        });
      }
      afterAction();
      return true;
    }
    // Alt and a letter: the widgets' mnemonics.
    if (stroke->shift.alt && !stroke->shift.ctrl) return false;
  }
  // stroke is set here: a shortcut needs one, and the stroke-less case has already returned.
  ui::user::pressKey(*form, stroke->key, stroke->shift);
  QPointer<FormWindow> self(this);
  if (self) afterAction();
  return true;
}

bool FormWindow::typedNatively(QWidget* target, ui::Control& control, QKeyEvent& event) {
  // The widget edits; a key that types a character first passes the key
  // handlers in the toolkit's order (key preview of the form, then the
  // control; down, then press), which may swallow or replace it.
  const QString text = event.text();
  const bool backspace = event.key() == Qt::Key_Backspace;
  const bool typesChar = backspace || (text.size() == 1 && text[0].isPrint() &&
                                       (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0);
  ui::Ref<ui::Form> form = form_;
  if (!typesChar || !form) return false;
  const auto stroke = toolkitKey(event);
  ui::Ref<ui::Control> c = &control;
  bool swallowed = false;
  // Backspace reaches the handlers as character 8.
  char32_t ch = backspace ? char32_t{8} : text.toUcs4().value(0);
  const char32_t typed = ch;
  form->application().dispatch([&] {
    if (stroke) {
      ui::Key key = stroke->key;
      if (form->keyPreview() && form->onKeyDown) form->onKeyDown(*form, key, stroke->shift);
      // A handler that sets the key to None stops the chain and swallows the key.
      if (key != ui::Key::None && c && c->onKeyDown) c->onKeyDown(*c, key, stroke->shift);
      if (key != ui::Key::None && c) c->keyDown(key, stroke->shift);
      if (key == ui::Key::None) {
        swallowed = true;
        return;
      }
    }
    if (form && form->keyPreview() && form->onKeyPress) form->onKeyPress(*form, ch);
    if (ch != 0 && c && c->onKeyPress) c->onKeyPress(*c, ch);
    // A press handler that sets the character to 0 swallows it, and so does the control going
    // away.
    swallowed = ch == 0 || !c;
  });
  // A swallowed key returns true, so the widget never sees it.
  if (swallowed || !form) {
    afterAction();
    return true;
  }
  if (ch == typed) return false;  // the widget types it
  // A handler replaced the character: the widget types the replacement instead.
  QString replacement = QString::fromUcs4(&ch, 1);
  // Example: a handler that turns 'a' into 'A' makes the widget receive a key event with key code
  // 0 and text "A". replaying_ lets it pass keyPressed.
  QKeyEvent replaced(QEvent::KeyPress, 0, event.modifiers(), replacement);
  replaying_ = true;
  QCoreApplication::sendEvent(target, &replaced);
  replaying_ = false;
  return true;
}

void FormWindow::focusArrived(QWidget* target, Qt::FocusReason reason) {
  // Focus gained from window activation, popups or the menu bar is not the user choosing a
  // control.
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason)
    return;
  ui::Form* form = form_.get();
  ControlView* view = viewAt(target);
  if (form == nullptr || view == nullptr) return;
  ui::Control& control = view->control();
  // Nothing happens if the control is already focused or cannot take the focus.
  if (form->focusedControl() == &control || !control.focusable()) return;
  ui::user::focus(control);
  // The toolkit may have kept the focus elsewhere; Qt's focus follows once this event is over.
  QPointer<FormWindow> self(this);
  // Every view is refreshed, because the focus handlers may have changed any control.
  for (auto& [c, v] : views_) v->refresh();
  QTimer::singleShot(0, this, [self] {
    if (self) self->syncFocus();
  });
}

}  // namespace apuracao::qt

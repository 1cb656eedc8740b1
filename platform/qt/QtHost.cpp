/*
 * Implements the toolkit's UiHost on Qt widgets. windowFor makes form windows on demand and keys
 * them by form in windows_, while made_ keeps every one of them so the destructor can delete them.
 * Each message box or file dialog is built per call, parented by dialogParent and dressed in the
 * business style. It is passed to onShown through announce before its exec loop runs. beginBusy
 * and endBusy nest on busyDepth_, and an application-wide event filter routes keys, shortcut
 * overrides and focus-ins inside form windows to their FormWindow.
 */
#include "platform/qt/QtHost.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <array>
#include <stdexcept>

#include "platform/qt/BusinessStyle.h"
#include "platform/qt/FileFilter.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/ProgressWindow.h"
#include "platform/qt/QtText.h"
#include "platform/qt/ReportPrinter.h"
#include "platform/ui/Form.h"

namespace apuracao::qt {

namespace {

struct ButtonTexts {
  const char* ok;
  const char* cancel;
  const char* yes;
  const char* no;
};

// Indexed by language minus one after clamping it to 1..3. The '&' marks the mnemonic of Yes and
// No.
constexpr std::array<ButtonTexts, 3> kButtonTexts{{
    {"OK", "Cancelar", "&Sim", "&Não"},
    {"Aceptar", "Cancelar", "&Sí", "&No"},
    {"OK", "Cancel", "&Yes", "&No"},
}};

// Same order and indexing as kButtonTexts.
constexpr std::array<std::string_view, 3> kBusyText{"Processando...", "Procesando...", "Working..."};

QMessageBox::Icon iconOf(ui::MessageIcon icon) {
  switch (icon) {
    case ui::MessageIcon::Information: return QMessageBox::Information;
    case ui::MessageIcon::Warning: return QMessageBox::Warning;
    case ui::MessageIcon::Error: return QMessageBox::Critical;
    case ui::MessageIcon::Confirmation: return QMessageBox::Question;
  }
  // Reached only for a value that is none of the enumerators, such as an integer cast into the
  // enum.
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsOf(ui::MessageButtons buttons) {
  switch (buttons) {
    case ui::MessageButtons::Ok: return QMessageBox::Ok;
    case ui::MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case ui::MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case ui::MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

// What closing the box without a button means: the box's gentlest answer.
ui::ModalResult escapeAnswer(ui::MessageButtons buttons) {
  switch (buttons) {
    case ui::MessageButtons::Ok: return ui::ModalResult::Ok;
    case ui::MessageButtons::OkCancel:
    case ui::MessageButtons::YesNoCancel: return ui::ModalResult::Cancel;
    case ui::MessageButtons::YesNo: return ui::ModalResult::No;
  }
  return ui::ModalResult::Cancel;
}

ui::ModalResult answerOf(QMessageBox::StandardButton button, ui::MessageButtons buttons) {
  // Any other button, such as NoButton when no standard button was clicked, falls back to
  // escapeAnswer.
  switch (button) {
    case QMessageBox::Ok: return ui::ModalResult::Ok;
    case QMessageBox::Cancel: return ui::ModalResult::Cancel;
    case QMessageBox::Yes: return ui::ModalResult::Yes;
    case QMessageBox::No: return ui::ModalResult::No;
    default: return escapeAnswer(buttons);
  }
}

}  // namespace

QtHost::QtHost() {
  // Checked before the style or the filter exist, so a throw leaves nothing installed.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
    throw std::logic_error("The Qt window host needs a QApplication");
  style_ = std::make_unique<BusinessStyle>();
  // As the application's filter it sees events for every widget before the widget itself does.
  qApp->installEventFilter(this);
}

QtHost::~QtHost() {
  // The filter is removed before the windows are deleted, so their teardown events no longer reach
  // this host.
  qApp->removeEventFilter(this);
  delete progress_.data();
  // data() is null for a window that is already gone, and deleting a null pointer does nothing.
  for (const QPointer<FormWindow>& window : made_) delete window.data();
}

FormWindow* QtHost::windowOf(const ui::Form& form) const {
  auto it = windows_.find(&form);
  return it == windows_.end() ? nullptr : it->second.data();
}

FormWindow& QtHost::windowFor(ui::Form& form) {
  // Prunes entries whose windows were destroyed, so neither container keeps dead pointers.
  std::erase_if(windows_, [](const auto& entry) { return entry.second.isNull(); });
  std::erase_if(made_, [](const QPointer<FormWindow>& made) { return made.isNull(); });
  QPointer<FormWindow>& window = windows_[&form];
  // A stored window is reused only while it still reports this form. Otherwise, for example a new
  // form at a freed form's address, a fresh window replaces it.
  if (window.isNull() || window->form() != &form) {
    window = new FormWindow(*this, form);
    made_.push_back(window);
    style_->dress(*window);
  }
  return *window;
}

QWidget* QtHost::dialogParent() const {
  // A dialog opened during a modal run stacks over the modal widget. Otherwise it uses the active
  // window, which may be nullptr and leave the dialog top-level.
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

void QtHost::announce(QWidget& shown) {
  if (!onShown) return;
  QPointer<QWidget> target(&shown);
  // The zero-delay timer fires once the caller's exec loop is running, so onShown sees the dialog
  // shown and can answer it. Using &shown as context drops the call if the widget is destroyed
  // first.
  QTimer::singleShot(0, &shown, [this, target] {
    if (target && onShown) onShown(*target);
  });
}

// ---- forms ----

ui::ModalResult QtHost::showModal(ui::Form& form) {
  FormWindow& window = windowFor(form);
  window.runModal();
  return form.modalResult();
}

void QtHost::show(ui::Form& form) { windowFor(form).present(); }

// ---- message boxes and dialogs ----

ui::ModalResult QtHost::messageBox(const ui::MessageRequest& request) {
  // An empty caption falls back to the application's display name.
  const QString caption = request.caption.empty() ? QGuiApplication::applicationDisplayName() : toQt(request.caption);
  QMessageBox box(iconOf(request.icon), caption, messageLines(request.text), buttonsOf(request.buttons),
                  dialogParent());
  box.setObjectName(QStringLiteral("messageBox"));
  style_->dress(box);
  // Out-of-range languages clamp: 0 uses row 0 (Portuguese) and 7 uses row 2 (English).
  const ButtonTexts& texts = kButtonTexts[static_cast<std::size_t>(std::clamp(language_, 1, 3) - 1)];
  if (QAbstractButton* b = box.button(QMessageBox::Ok)) b->setText(QString::fromUtf8(texts.ok));
  if (QAbstractButton* b = box.button(QMessageBox::Cancel)) b->setText(QString::fromUtf8(texts.cancel));
  if (QAbstractButton* b = box.button(QMessageBox::Yes)) b->setText(QString::fromUtf8(texts.yes));
  if (QAbstractButton* b = box.button(QMessageBox::No)) b->setText(QString::fromUtf8(texts.no));
  // Override cursors stack, so restoring after exec brings back any hourglass that was pushed
  // before.
  QGuiApplication::setOverrideCursor(Qt::ArrowCursor);  // the hourglass is not for the box
  announce(box);
  box.exec();
  QGuiApplication::restoreOverrideCursor();
  return answerOf(box.standardButton(box.clickedButton()), request.buttons);
}

std::optional<std::string> QtHost::fileDialog(const ui::FileDialogRequest& request) {
  QFileDialog dialog(dialogParent(), toQt(request.title), toQt(request.initialDir));
  dialog.setObjectName(QStringLiteral("fileDialog"));
  style_->dress(dialog);
  // A non-native dialog is a Qt widget, so the style can dress it and onShown can reach its
  // buttons.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  switch (request.kind) {
    case ui::DialogKind::Open:
      dialog.setFileMode(QFileDialog::ExistingFile);
      dialog.setAcceptMode(QFileDialog::AcceptOpen);
      break;
    case ui::DialogKind::Save:
      dialog.setFileMode(QFileDialog::AnyFile);
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      break;
    // Folder keeps the default accept mode; only the file mode and the dirs-only option change.
    case ui::DialogKind::Folder:
      dialog.setFileMode(QFileDialog::Directory);
      dialog.setOption(QFileDialog::ShowDirsOnly);
      break;
  }
  if (!request.filter.empty()) dialog.setNameFilters(qtFileFilters(request.filter));
  if (!request.defaultExt.empty()) {
    std::string_view ext = request.defaultExt;
    // Both ".csv" and "csv" give the suffix "csv".
    if (ext.starts_with('.')) ext.remove_prefix(1);
    dialog.setDefaultSuffix(toQt(ext));
  }
  if (!request.initialFile.empty()) dialog.selectFile(toQt(request.initialFile));
  QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  announce(dialog);
  const int result = dialog.exec();
  QGuiApplication::restoreOverrideCursor();
  // A rejected dialog or an empty selection gives nullopt. Otherwise only the first selected path
  // is returned.
  if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return fromQt(dialog.selectedFiles().front());
}

// ---- clipboard, hourglass, messages ----

void QtHost::setClipboardText(const std::string& text) { QGuiApplication::clipboard()->setText(toQt(text)); }

std::string QtHost::clipboardText() { return fromQt(QGuiApplication::clipboard()->text()); }

void QtHost::beginBusy() {
  // Only the outermost beginBusy pushes the cursor and starts the clock, so two nested calls push
  // one cursor.
  if (busyDepth_++ > 0) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  busySince_.start();
}

void QtHost::endBusy() {
  // An endBusy with nothing open is ignored, so the depth never goes below zero.
  if (busyDepth_ == 0) return;
  if (--busyDepth_ > 0) return;
  QGuiApplication::restoreOverrideCursor();
  // The progress window lasts only as long as the outermost busy run.
  if (progress_) progress_->hide();
}

void QtHost::processPendingMessages() {
  constexpr qint64 kQuietMilliseconds = 800;
  // Once a busy run has passed 800 ms with no progress window visible, the language's generic busy
  // text is shown. A count of 0 leaves the count label blank.
  if (busyDepth_ > 0 && busySince_.elapsed() > kQuietMilliseconds && (!progress_ || !progress_->isVisible()))
    reportProgress(kBusyText[static_cast<std::size_t>(std::clamp(language_, 1, 3) - 1)], 0);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtHost::reportProgress(std::string_view what, std::int64_t count) {
  if (!progress_) {
    // Made on the first report and parented to whatever window is active at that moment.
    progress_ = new ProgressWindow(dialogParent());
    style_->dress(*progress_);
  }
  progress_->report(toQt(what), count);
  // Lets the window repaint without running clicks or keys in the middle of the long task.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool QtHost::printReport(const ui::Report& report) { return printReportOn(report, dialogParent()); }

// ---- keys and focus of the form windows ----

bool QtHost::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Returning false lets Qt deliver every other event untouched.
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::FocusIn) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr) return false;
  // Only events inside a FormWindow that still has a form are handled; all others pass through.
  auto* window = dynamic_cast<FormWindow*>(widget->window());
  if (window == nullptr || window->form() == nullptr) return false;
  switch (type) {
    // Focus-ins are reported to the window but always delivered on.
    case QEvent::FocusIn: window->focusArrived(widget, static_cast<QFocusEvent*>(event)->reason()); return false;
    case QEvent::ShortcutOverride: return window->shortcutOverride(*static_cast<QKeyEvent*>(event));
    case QEvent::KeyPress: {
      // Only the first delivery (to the focus widget); not the propagation to its parents.
      QWidget* focus = QApplication::focusWidget();
      // With no focus widget, only the delivery to the window itself counts.
      if (focus != nullptr ? widget != focus : widget != window) return false;
      return window->keyPressed(widget, *static_cast<QKeyEvent*>(event));
    }
    default: return false;
  }
}

}  // namespace apuracao::qt

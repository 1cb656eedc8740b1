// Everything the module's code does to the user goes through a UiHost: modal
// and modeless forms, message boxes, file and folder dialogs, clipboard,
// hourglass cursor, letting pending messages run, printing.
//
// The scripted host (tests) answers from queues; the Qt host (platform/qt)
// shows real windows. Code reaches the host of its forms through their
// Application (Form::host()); nothing holds a global one.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/ModalResult.h"

namespace apuracao::ui {

class Form;

enum class MessageIcon { Information, Warning, Error, Confirmation };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };

struct MessageRequest {
  std::string text;
  std::string caption;  // empty: the host's own title
  MessageIcon icon = MessageIcon::Information;
  MessageButtons buttons = MessageButtons::Ok;
  friend bool operator==(const MessageRequest&, const MessageRequest&) = default;
};

// Whether an answer is one of the buttons of the box.
bool isAnswerOf(ModalResult answer, MessageButtons buttons);

enum class DialogKind { Open, Save, Folder };

struct FileDialogRequest {
  DialogKind kind = DialogKind::Open;
  std::string title;
  // "Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS": description and pattern pairs.
  std::string filter;
  std::string initialDir;
  std::string initialFile;
  std::string defaultExt;
};

// A report to print: a title and a table. The host prints it or writes it to pdfPath.
struct Report {
  std::string title;
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
  std::optional<std::string> pdfPath;
};

// A failure of the host itself, such as a test script that does not match
// what the code shows. The application's exception handler never takes it.
class HostFailure : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class UiHost {
 public:
  virtual ~UiHost() = default;

  // Runs the modal loop of a form that Form::showModal made visible; returns
  // once form.modalDone() (a host calls form.modalStep() after each event).
  virtual ModalResult showModal(Form& form) = 0;
  // A modeless form became visible.
  virtual void show(Form& form) = 0;
  virtual ModalResult messageBox(const MessageRequest& request) = 0;
  // The chosen path, or nothing when the user cancels.
  virtual std::optional<std::string> fileDialog(const FileDialogRequest& request) = 0;
  virtual void setClipboardText(const std::string& text) = 0;
  [[nodiscard]] virtual std::string clipboardText() = 0;
  // Hourglass cursor; nested scopes (HourglassCursor) balance the calls.
  virtual void beginBusy() = 0;
  virtual void endBusy() = 0;
  // Lets pending window messages run (long runs call it between steps).
  virtual void processPendingMessages() = 0;
  // False when the user cancelled printing.
  virtual bool printReport(const Report& report) = 0;
};

// Shows the hourglass for its lifetime.
class HourglassCursor {
 public:
  explicit HourglassCursor(UiHost& host) : host_(host) { host_.beginBusy(); }
  ~HourglassCursor() { host_.endBusy(); }
  HourglassCursor(const HourglassCursor&) = delete;
  HourglassCursor& operator=(const HourglassCursor&) = delete;

 private:
  UiHost& host_;
};

}  // namespace apuracao::ui

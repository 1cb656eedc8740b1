// The UiHost of tests: answers come from queues, modal forms run scripts, and
// everything shown is recorded.
//
// A message box, a file dialog or a modal form with nothing queued for it is a
// HostFailure naming what appeared, so a test fails at the point where the
// code showed something the test did not expect. A queued answer may name the
// text it expects; a different text is a failure too. A modal script must
// leave its form closed (a modal result set, the form agreeing to close).
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UiHost.h"

namespace apuracao::ui {

class ScriptedHost : public UiHost {
 public:
  using ModalScript = std::function<void(Form&)>;

  // ---- what the test queues ----
  // The answer to the next message box, whatever its text.
  void answer(ModalResult answer);
  // The answer to the next message box, which must show this text.
  void answer(std::string expectedText, ModalResult answer);
  // When set, message boxes with only an OK button are answered OK without a queued answer.
  void answerOkBoxes(bool automatically) { autoOk_ = automatically; }
  // The next file or folder dialog returns this path (nullopt: the user cancels).
  void chooseFile(std::optional<std::string> path);
  // The next modal showing of a form with this class name (or component name)
  // runs the script; `always` keeps the script for every later showing too.
  void onModal(const std::string& formClassOrName, ModalScript script, bool always = false);
  // Runs once, at the next processPendingMessages (a user acting during a long run).
  void duringPendingMessages(std::function<void()> action);
  // An unanswered print request prints (true) unless told otherwise.
  void setPrintAnswer(bool printed) { printAnswer_ = printed; }

  // ---- what the code showed ----
  [[nodiscard]] const std::vector<MessageRequest>& messages() const { return messages_; }
  [[nodiscard]] const std::vector<FileDialogRequest>& dialogs() const { return dialogs_; }
  [[nodiscard]] const std::vector<std::string>& modalForms() const { return modalForms_; }
  [[nodiscard]] const std::vector<std::string>& shownForms() const { return shownForms_; }
  [[nodiscard]] const std::vector<Report>& reports() const { return reports_; }
  [[nodiscard]] int busyDepth() const { return busyDepth_; }
  [[nodiscard]] int busyCount() const { return busyCount_; }
  [[nodiscard]] int pendingMessageRuns() const { return pendingRuns_; }
  // Queued answers, files and one-time scripts nobody used, described; empty when all were used.
  [[nodiscard]] std::vector<std::string> unused() const;

  // ---- UiHost ----
  ModalResult showModal(Form& form) override;
  void show(Form& form) override;
  ModalResult messageBox(const MessageRequest& request) override;
  std::optional<std::string> fileDialog(const FileDialogRequest& request) override;
  void setClipboardText(const std::string& text) override { clipboard_ = text; }
  std::string clipboardText() override { return clipboard_; }
  void beginBusy() override;
  void endBusy() override;
  void processPendingMessages() override;
  bool printReport(const Report& report) override;

 private:
  struct QueuedAnswer {
    std::optional<std::string> expectedText;
    ModalResult answer;
  };
  struct Script {
    ModalScript run;
    bool always;
  };

  std::deque<QueuedAnswer> answers_;
  std::deque<std::optional<std::string>> files_;
  std::map<std::string, std::deque<Script>> scripts_;
  std::deque<std::function<void()>> pending_;
  std::vector<MessageRequest> messages_;
  std::vector<FileDialogRequest> dialogs_;
  std::vector<std::string> modalForms_;
  std::vector<std::string> shownForms_;
  std::vector<Report> reports_;
  std::string clipboard_;
  bool autoOk_ = false;
  bool printAnswer_ = true;
  int busyDepth_ = 0;
  int busyCount_ = 0;
  int pendingRuns_ = 0;
};

}  // namespace apuracao::ui

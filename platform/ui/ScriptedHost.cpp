/*
 * Plays back queued answers in order: each message box, file dialog and modal form takes the front
 * of its own queue, and each request is recorded before it is checked. A failure is a HostFailure
 * that describes what appeared. unused() reports what the test queued but the code never asked
 * for.
 */
#include "platform/ui/ScriptedHost.h"

#include "platform/ui/Form.h"

namespace apuracao::ui {

namespace {
std::string_view iconName(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information: return "information";
    case MessageIcon::Warning: return "warning";
    case MessageIcon::Error: return "error";
    case MessageIcon::Confirmation: return "confirmation";
  }
  return "?";
}

std::string_view buttonsName(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok: return "OK";
    case MessageButtons::OkCancel: return "OK/Cancel";
    case MessageButtons::YesNo: return "Yes/No";
    case MessageButtons::YesNoCancel: return "Yes/No/Cancel";
  }
  return "?";
}

// Gives, for example, "Salvar?" (caption "", confirmation, Yes/No) for use in failure messages.
std::string describe(const MessageRequest& r) {
  return "\"" + r.text + "\" (caption \"" + r.caption + "\", " + std::string(iconName(r.icon)) + ", " +
         std::string(buttonsName(r.buttons)) + ")";
}
}  // namespace

void ScriptedHost::answer(ModalResult answer) { answers_.push_back({std::nullopt, answer}); }

void ScriptedHost::answer(std::string expectedText, ModalResult answer) {
  answers_.push_back({std::move(expectedText), answer});
}

void ScriptedHost::chooseFile(std::optional<std::string> path) { files_.push_back(std::move(path)); }

void ScriptedHost::onModal(const std::string& formClassOrName, ModalScript script, bool always) {
  scripts_[formClassOrName].push_back({std::move(script), always});
}

void ScriptedHost::duringPendingMessages(std::function<void()> action) { pending_.push_back(std::move(action)); }

std::vector<std::string> ScriptedHost::unused() const {
  std::vector<std::string> result;
  for (const auto& a : answers_)
    result.push_back("answer " + std::string(toString(a.answer)) + (a.expectedText ? " to \"" + *a.expectedText + "\"" : ""));
  for (const auto& f : files_) result.push_back("file dialog answer " + f.value_or("(cancel)"));
  // Scripts kept for every showing are never reported as unused.
  for (const auto& [key, scripts] : scripts_)
    for (const auto& s : scripts)
      if (!s.always) result.push_back("modal script for " + key);
  for (std::size_t i = 0; i < pending_.size(); ++i) result.emplace_back("action during pending messages");
  return result;
}

ModalResult ScriptedHost::showModal(Form& form) {
  // Recorded before the lookup, so a showing that fails still appears in modalForms().
  modalForms_.push_back(form.className());
  auto found = scripts_.find(form.className());
  // The class name wins; the component name is tried when the class has no entry or its queue is
  // used up.
  if (found == scripts_.end() || found->second.empty()) found = scripts_.find(form.name());
  if (found == scripts_.end() || found->second.empty())
    throw HostFailure("Modal form " + form.className() + " (" + form.name() + ") was shown with no script for it");
  // Copied before the pop, because the pop would destroy the queued script.
  Script script = found->second.front();
  if (!script.always) found->second.pop_front();
  script.run(form);
  // The form must agree that it has closed once the script ends, or the test fails here.
  if (!form.modalStep())
    throw HostFailure("The script of modal form " + form.className() + " ended with the form still open");
  return form.modalResult();
}

void ScriptedHost::show(Form& form) { shownForms_.push_back(form.className()); }

ModalResult ScriptedHost::messageBox(const MessageRequest& request) {
  messages_.push_back(request);
  if (answers_.empty()) {
    // A queued answer is used first even for an OK box; autoOk applies only when the queue is
    // empty.
    if (autoOk_ && request.buttons == MessageButtons::Ok) return ModalResult::Ok;
    throw HostFailure("Unexpected message box " + describe(request) + " with no queued answer");
  }
  QueuedAnswer next = answers_.front();
  // Popped before the checks, so an answer that fails them is still used up.
  answers_.pop_front();
  if (next.expectedText && *next.expectedText != request.text)
    throw HostFailure("Message box " + describe(request) + " shown where \"" + *next.expectedText + "\" was expected");
  if (!isAnswerOf(next.answer, request.buttons))
    throw HostFailure("Answer " + std::string(toString(next.answer)) + " is not a button of message box " + describe(request));
  return next.answer;
}

std::optional<std::string> ScriptedHost::fileDialog(const FileDialogRequest& request) {
  dialogs_.push_back(request);
  if (files_.empty()) throw HostFailure("Unexpected file dialog \"" + request.title + "\" with no queued answer");
  auto next = files_.front();
  files_.pop_front();
  return next;
}

void ScriptedHost::beginBusy() {
  ++busyDepth_;
  ++busyCount_;
}

void ScriptedHost::endBusy() {
  // Extra endBusy calls stop at zero, while busyCount keeps the total number of beginBusy calls.
  if (busyDepth_ > 0) --busyDepth_;
}

void ScriptedHost::processPendingMessages() {
  ++pendingRuns_;
  // Checks the queue again on each pass, so an action that queues another action has it run in the
  // same call.
  while (!pending_.empty()) {
    auto action = std::move(pending_.front());
    pending_.pop_front();
    action();
  }
}

bool ScriptedHost::printReport(const Report& report) {
  reports_.push_back(report);
  // Records the report and returns the configured answer, which is true by default.
  return printAnswer_;
}

}  // namespace apuracao::ui

// The module's application object: owner of the module-wide objects and of
// forms created with it as owner, holder of the UiHost, and the place where
// user actions run as the message loop runs them.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Component.h"
#include "platform/ui/UiHost.h"

namespace apuracao::ui {

class Form;

class Application : public Component {
 public:
  explicit Application(UiHost& host, std::string title = {});
  ~Application() override;

  [[nodiscard]] UiHost& host() const { return *host_; }
  void setHost(UiHost& host) { host_ = &host; }
  [[nodiscard]] const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }
  [[nodiscard]] Form* activeForm() const;
  // The innermost form being shown modally, or nullptr.
  [[nodiscard]] Form* modalForm() const;

  // Runs one user action (a click, a key, typed text) as the message loop
  // does: a silent abandonment (db::Abort) ends it quietly, any other failure
  // goes to handleException; then the innermost modal form takes its turn,
  // and at the outermost level released forms are destroyed. HostFailure
  // passes through untouched.
  void dispatch(const std::function<void()>& action);
  // onException when set, else a message box with the failure's text.
  void handleException(std::exception_ptr failure);
  std::function<void(std::exception_ptr)> onException;

  // Lets pending messages run (the host's) and, outside any user action, destroys released forms.
  void processMessages();

  ModalResult messageBox(std::string text, std::string caption = {}, MessageIcon icon = MessageIcon::Information,
                         MessageButtons buttons = MessageButtons::Ok);

 private:
  friend class Form;
  void pushModal(Form& form);
  void popModal(Form& form);
  void queueRelease(Form& form);
  void setActiveForm(Form* form);
  void destroyReleased();

  UiHost* host_;
  std::string title_;
  Ref<Form> activeForm_;
  std::vector<Ref<Form>> modalStack_;
  std::vector<Ref<Form>> released_;
  int dispatchDepth_ = 0;
};

// The application that owns a component at some depth; throws std::logic_error when there is none.
Application& applicationOf(const Component& component);

// The first component of type T the application owns directly (a module-wide object), or nullptr.
template <class T>
T* moduleObject(const Application& application) {
  for (Component* c : application.components())
    if (auto* object = dynamic_cast<T*>(c)) return object;
  return nullptr;
}

}  // namespace apuracao::ui

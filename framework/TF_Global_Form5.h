// `TF_Global_Form5`, the root of the module's windows: a white tool panel at
// the top holding the tool bar, and the form's events as virtual handlers.
//
// Derived windows override the handlers they need (`FormShow`, `FormClose`,
// ...) and call the base's first; the base wires each form event to its
// handler once, so a derived window never replaces the form's event itself.
// Once created (after `FormCreate`), the window registers with the
// application's language dispatcher under `translationScope()`.
#pragma once

#include <string>

#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menu.h"

namespace apuracao::framework {

class TF_Global_Form5 : public ui::Form {
 public:
  TF_Global_Form5(ui::Component& owner, std::string name, std::string className);

  ui::Panel& Panel_ToolBar{create<ui::Panel>("Panel_ToolBar")};
  ui::Panel& Panel_TopToolBar{create<ui::Panel>("Panel_TopToolBar")};
  ui::ToolBar& ToolBar1{create<ui::ToolBar>("ToolBar1")};
  ui::Control& Bevel_Panel{create<ui::Control>("Bevel_Panel")};

  // The form's events.
  virtual void FormCreate() {}
  virtual void FormShow() {}
  virtual void FormActivate() {}
  virtual void FormCloseQuery(bool& /*canClose*/) {}
  virtual void FormClose(ui::CloseAction& /*action*/) {}
  virtual void FormDestroy() {}
  virtual void FormKeyDown(ui::Key& /*key*/, ui::Shift /*shift*/) {}
  virtual void FormKeyPress(char32_t& /*key*/) {}

 protected:
  void created() override;
  // The scope of the window's entries in the translation table: its class name.
  [[nodiscard]] virtual std::string translationScope() const { return className(); }
  // A button of ToolBar1, after the ones already there.
  ui::ToolButton& addToolButton(std::string name, std::string caption, std::string hint = {});
  // An item of `menu`; throws std::invalid_argument for a shortcut text the toolkit does not know.
  ui::MenuItem& addMenuItem(ui::Menu& menu, std::string name, std::string caption, std::string shortCut = {});
};

}  // namespace apuracao::framework

/*
 * Lays out the shared tool panel and, in the constructor, connects each form event to its virtual
 * handler once. Because the events fire only after construction has finished, the most derived
 * override is the one that runs. Tool buttons and menu items are created through helpers that name
 * and place them. After creation, the window registers with a language dispatcher when one is
 * found.
 */
#include "framework/TF_Global_Form5.h"

#include "platform/i18n/Translation.h"
#include "platform/i18n/LanguageDispatcher.h"

namespace apuracao::framework {

TF_Global_Form5::TF_Global_Form5(ui::Component& owner, std::string name, std::string className)
    : ui::Form(owner, std::move(name), std::move(className)) {
  // The inner panel, tool bar and bevel are parented on Panel_ToolBar, which is itself parented on
  // the form.
  Panel_ToolBar.setParent(this);
  Panel_ToolBar.setColor(ui::Color::white());
  Panel_TopToolBar.setParent(&Panel_ToolBar);
  ToolBar1.setParent(&Panel_ToolBar);
  Bevel_Panel.setParent(&Panel_ToolBar);

  onCreate = [this](ui::Component&) { FormCreate(); };
  onShow = [this](ui::Component&) { FormShow(); };
  onActivate = [this](ui::Component&) { FormActivate(); };
  onCloseQuery = [this](ui::Component&, bool& canClose) { FormCloseQuery(canClose); };
  onClose = [this](ui::Component&, ui::CloseAction& action) { FormClose(action); };
  onDestroy = [this](ui::Component&) { FormDestroy(); };
  onKeyDown = [this](ui::Component&, ui::Key& key, ui::Shift shift) { FormKeyDown(key, shift); };
  onKeyPress = [this](ui::Component&, char32_t& key) { FormKeyPress(key); };
}

void TF_Global_Form5::created() {
  // The base step runs first; when no dispatcher is found, the window is simply not registered.
  ui::Form::created();
  if (i18n::LanguageDispatcher* dispatcher = i18n::languageDispatcherOf(*this))
    dispatcher->registerComponent(*this, translationScope());
}

ui::ToolButton& TF_Global_Form5::addToolButton(std::string name, std::string caption, std::string hint) {
  auto& button = create<ui::ToolButton>(std::move(name), std::move(caption));
  button.setHint(std::move(hint));
  // Buttons join ToolBar1 in call order, which is the declaration order of the button members in
  // the window's class.
  button.setParent(&ToolBar1);
  return button;
}

ui::MenuItem& TF_Global_Form5::addMenuItem(ui::Menu& menu, std::string name, std::string caption,
                                           std::string shortCut) {
  return create<ui::MenuItem>(std::move(name), menu, std::move(caption), std::move(shortCut));
}

}  // namespace apuracao::framework

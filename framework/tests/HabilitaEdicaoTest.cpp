/*
 * Checks HabilitaEdicao on one control of each kind. It switches eight of them between the
 * editable and read-only look, and leaves two, a plain combo box and a check box, as they were.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/HabilitaEdicao.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Form.h"
#include "platform/ui/LookupComboBox.h"
#include "platform/ui/ScriptedHost.h"

namespace ui = apuracao::ui;
using apuracao::framework::HabilitaEdicao;

TEST(HabilitaEdicao, SwitchesEditorsBetweenEditableAndReadOnlyLookAndLeavesOtherControlsAlone) {
  ui::ScriptedHost host;
  ui::Application app{host};
  auto& form = app.create<ui::Form>("F_Teste");
  // handled marks the kinds HabilitaEdicao changes; memo marks the handled kinds that keep their
  // tab stop when read-only.
  struct Case {
    ui::Control* control;
    bool handled;
    bool memo;
  };
  const Case cases[] = {
      {&form.create<ui::Edit>("edtPlain"), true, false},
      {&form.create<ui::DBEdit>("edtBound"), true, false},
      {&form.create<ui::Memo>("memPlain"), true, true},
      {&form.create<ui::DBMemo>("memBound"), true, true},
      {&form.create<ui::DateEdit>("dtePlain"), true, false},
      {&form.create<ui::DBDateEdit>("dteBound"), true, false},
      {&form.create<ui::DBComboBox>("cmbBound"), true, false},
      {&form.create<ui::LookupComboBox>("lkpBound"), true, false},
      {&form.create<ui::ComboBox>("cmbPlain"), false, false},
      {&form.create<ui::CheckBox>("chkPlain"), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control->name());
    ui::Control& control = *c.control;
    const ui::Color original = control.color();
    const bool originalTabStop = control.tabStop();

    // Read-only is applied once to an enabled and once to a disabled control, so the two passes
    // together show that enabled is left as found.
    for (bool enabledBefore : {true, false}) {
      control.setEnabled(enabledBefore);
      HabilitaEdicao(control, false);
      EXPECT_EQ(control.enabled(), enabledBefore);  // read-only never touches enabled
      if (c.handled) {
        EXPECT_TRUE(control.readOnly());
        EXPECT_EQ(control.tabStop(), c.memo);
        EXPECT_EQ(control.color(), ui::Color::menu());
      } else {
        EXPECT_FALSE(control.readOnly());
        EXPECT_EQ(control.tabStop(), originalTabStop);
        EXPECT_EQ(control.color(), original);
      }
    }

    // The last pass left the control disabled. Handled controls coming back enabled shows that
    // enabling turns enabled on, while unhandled ones stay disabled.
    HabilitaEdicao(control, true);
    EXPECT_EQ(control.enabled(), c.handled);  // was left disabled above
    EXPECT_FALSE(control.readOnly());
    EXPECT_EQ(control.tabStop(), c.handled ? true : originalTabStop);
    EXPECT_EQ(control.color(), c.handled ? ui::Color::white() : original);
  }
}

// `HabilitaEdicao`: switches a data-entry control between the editable and
// the read-only look.
//
// Editable: enabled, not read-only, tab stop on, white background. Read-only:
// read-only, tab stop off (memos keep it on, so a long text can still be
// scrolled), the system's menu colour; the enabled state stays as it was.
// Kinds handled: plain and data-bound edits, memos and date edits, data-bound
// combo and look-up combo boxes; other controls are left alone.
#pragma once

namespace apuracao::ui {
class Control;
}

namespace apuracao::framework {

void HabilitaEdicao(ui::Control& control, bool editable);

}  // namespace apuracao::framework

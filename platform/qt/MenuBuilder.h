// Main and pop-up menus of the toolkit as Qt menus. Items show their caption
// (with its mnemonic) and their shortcut's text; the shortcut itself stays
// the toolkit's (Form::keyStroke decides which menu a stroke reaches), and a
// chosen item is the toolkit's click.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/Menu.h"

class QMenu;
class QMenuBar;

namespace apuracao::qt {

using MenuClick = std::function<void(ui::MenuItem& item)>;

void fillMenu(QMenu& menu, const std::vector<ui::MenuItem*>& items, const MenuClick& clicked);
void fillMenuBar(QMenuBar& bar, const std::vector<ui::MenuItem*>& items, const MenuClick& clicked);

}  // namespace apuracao::qt

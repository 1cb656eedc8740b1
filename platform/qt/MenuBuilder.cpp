/*
 * Builds Qt menus and menu-bar entries from toolkit menu items, recursing into sub-menus.
 * fillMenuBar and fillMenu walk the item vectors and skip invisible items. An item with children
 * becomes a QMenu that fillMenu fills. Any other item becomes a QAction made by itemAction, whose
 * triggered signal hands the toolkit item to the shared MenuClick.
 */
#include "platform/qt/MenuBuilder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/qt/QtText.h"

namespace apuracao::qt {

namespace {

// withShortCut: menus show the shortcut's text after the caption; the bar's own items do not.
QAction* itemAction(QObject& owner, ui::MenuItem& item, const MenuClick& clicked, bool withShortCut) {
  QString text = toQt(item.caption());
  // Qt menus show text after a tab in the right-hand shortcut column, e.g. "&Copiar tudo\tCtrl+T".
  if (withShortCut && !item.shortCut().empty()) text += u'\t' + toQt(item.shortCut().text());
  auto* action = new QAction(text, &owner);
  action->setEnabled(item.enabled());
  // Only an item that is checked becomes checkable, so an unchecked item shows no check mark at
  // all.
  action->setCheckable(item.checked());
  action->setChecked(item.checked());
  action->setStatusTip(toQt(item.hint()));
  ui::Ref<ui::MenuItem> target = &item;
  // The lambda tests target before calling, so a trigger after target has turned empty calls
  // nothing.
  QObject::connect(action, &QAction::triggered, &owner, [target, clicked] {
    if (target) clicked(*target);
  });
  return action;
}

}  // namespace

void fillMenu(QMenu& menu, const std::vector<ui::MenuItem*>& items, const MenuClick& clicked) {
  for (ui::MenuItem* item : items) {
    if (!item->visible()) continue;
    if (item->caption() == "-") {
      menu.addSeparator();
    } else if (!item->items().empty()) {
      QMenu* sub = menu.addMenu(toQt(item->caption()));
      sub->setEnabled(item->enabled());
      fillMenu(*sub, item->items(), clicked);
    } else {
      menu.addAction(itemAction(menu, *item, clicked, true));
    }
  }
}

void fillMenuBar(QMenuBar& bar, const std::vector<ui::MenuItem*>& items, const MenuClick& clicked) {
  for (ui::MenuItem* item : items) {
    if (!item->visible()) continue;
    if (!item->items().empty()) {
      QMenu* sub = bar.addMenu(toQt(item->caption()));
      sub->setEnabled(item->enabled());
      fillMenu(*sub, item->items(), clicked);
    } else if (item->caption() != "-") {
      bar.addAction(itemAction(bar, *item, clicked, false));
    }
  }
}

}  // namespace apuracao::qt

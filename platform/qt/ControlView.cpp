/*
 * The base of every view, tying one control to one widget. sync() handles the aspects shared by
 * all kinds itself: enabled, visible, hint, colour, caption and minimum size. Every other aspect
 * goes to the kind's syncSpecific. syncAll() replays every aspect, so a fresh or refreshed widget
 * matches its control. act() runs a user action and then asks the window to show the state again,
 * but only if the window still exists. coloured_ records whether the widget wears a palette of its
 * own, so that a return to the default colour can give back the style's palette.
 */
#include "platform/qt/ControlView.h"

#include <QStyle>

#include <array>

#include "platform/qt/ColorMapping.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/QtText.h"
#include "platform/ui/Containers.h"

namespace apuracao::qt {

ControlView::ControlView(FormWindow& window, ui::Control& control, QWidget* widget)
    : window_(window), control_(&control), widget_(widget) {
  // The widget carries the control's name, so it can be found with findChild or matched by object
  // name.
  widget->setObjectName(toQt(control.name()));
}

// The widget belongs to its parent widget, which the window deletes.
ControlView::~ControlView() = default;

void ControlView::sync(ui::Change what) {
  // The Ref is empty once the control is destroyed, and the QPointer is null once the widget has
  // been deleted. In either case there is nothing to update.
  if (!control_ || !widget_) return;
  ui::Control& c = *control_;
  switch (what) {
    case ui::Change::Enabled: widget_->setEnabled(c.enabled()); break;
    case ui::Change::Visible:
      // The page control shows its pages; a sheet's own widget stays where the tabs put it.
      if (dynamic_cast<ui::TabSheet*>(&c) == nullptr && widget_->isVisibleTo(widget_->parentWidget()) != shows())
        widget_->setVisible(shows());
      syncSpecific(what);
      break;
    case ui::Change::Hint: {
      // "short|long": the short part is the tool tip, the long one the status text.
      const QString hint = toQt(c.hint());
      // For example, "Save|Saves the record" gives the tool tip "Save" and the status text "Saves
      // the record". A hint without a bar is used for both.
      const qsizetype bar = hint.indexOf(u'|');
      widget_->setToolTip(bar < 0 ? hint : hint.left(bar));
      widget_->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
      break;
    }
    case ui::Change::Color: applyColor(); break;
    case ui::Change::Caption: syncCaption(); break;
    case ui::Change::Layout:
      // A size of 0 means the control has none of its own, so the widget keeps its natural size.
      if (c.width() > 0) widget_->setMinimumWidth(c.width());
      if (c.height() > 0) widget_->setMinimumHeight(c.height());
      syncSpecific(what);
      break;
    default: syncSpecific(what); break;
  }
}

void ControlView::syncAll() {
  // Visible is applied after the content, caption and layout are in place, and Enabled just before
  // it.
  static constexpr std::array kAspects{ui::Change::Caption,  ui::Change::Hint,      ui::Change::Color,
                                       ui::Change::Layout,   ui::Change::Items,     ui::Change::EditMask,
                                       ui::Change::Text,     ui::Change::Value,     ui::Change::ItemIndex,
                                       ui::Change::Checked,  ui::Change::ReadOnly,  ui::Change::ActivePage,
                                       ui::Change::Data,     ui::Change::Row,       ui::Change::Enabled,
                                       ui::Change::Visible};
  for (ui::Change what : kAspects) sync(what);
}

void ControlView::applyColor() {
  const ui::Color color = control_->color();
  if (isDefaultColor(color)) {
    if (coloured_) {
      coloured_ = false;
      // An empty palette, together with a cleared WA_SetPalette, lets the widget inherit its
      // parent's palette again.
      widget_->setPalette(QPalette());
      widget_->setAttribute(Qt::WA_SetPalette, false);
      widget_->setAutoFillBackground(false);
      // The window's style gives the palette of its look back.
      if (widget_->testAttribute(Qt::WA_WState_Polished)) {
        widget_->style()->unpolish(widget_);
        widget_->style()->polish(widget_);
      }
    }
    return;
  }
  coloured_ = true;
  QPalette palette = widget_->palette();
  const QColor shade = toQColor(color, palette);
  // Window and Base are set together, so both frames and edit fields take the shade.
  palette.setColor(QPalette::Window, shade);
  palette.setColor(QPalette::Base, shade);
  widget_->setPalette(palette);
  // Without auto-fill, the Window colour would not be painted behind the widget.
  widget_->setAutoFillBackground(true);
}

void ControlView::act(const std::function<void()>& action) {
  // The action can delete the window, for example a click that closes the form. The QPointer then
  // turns null and afterAction is skipped.
  QPointer<FormWindow> window(&window_);
  action();
  if (window) window->afterAction();
}

}  // namespace apuracao::qt

/*
 * Gives windows a light business look: a proxy over Qt's Fusion style with its own font and
 * palette, plus a style sheet for tool bars, buttons, tabs, group boxes, headers and tables.
 * `dress` installs the style and then the sheet on a window. Qt calls `polish` for each widget
 * using the style, and `polish` lays the style's palette and font under whatever the widget set
 * itself.
 */
#include "platform/qt/BusinessStyle.h"

#include <QStyleFactory>
#include <QWidget>

namespace apuracao::qt {

namespace {

// Selectors match the dynamic properties `toolBar` and `readOnly` and the object names
// `toolStripLine` and `calendarButton`. Widgets must set those for the rules to apply.
constexpr const char* kStyleSheet = R"(
    QFrame[toolBar="true"] { background: white; }
    QFrame#toolStripLine { background: #c9ccd1; border: none; }
    QToolButton#calendarButton { padding: 0; border: 1px solid #b9bdc3; border-radius: 2px; background: white; }
    QToolButton { padding: 4px 10px; border: 1px solid transparent; border-radius: 3px; }
    QToolButton:hover { background: #e6eef8; border-color: #a9c4e6; }
    QToolButton:pressed { background: #d3e2f4; }
    QToolButton:disabled { color: #a0a0a0; }
    QTabWidget::pane { border: 1px solid #c9ccd1; top: -1px; background: white; }
    QTabBar::tab { padding: 5px 14px; border: 1px solid #c9ccd1; border-bottom: none;
                   background: #e9ebee; margin-right: 2px; border-top-left-radius: 3px; border-top-right-radius: 3px; }
    QTabBar::tab:selected { background: white; }
    QGroupBox { border: 1px solid #c9ccd1; border-radius: 3px; margin-top: 10px; padding-top: 6px; }
    QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 4px; color: #2c3e50; }
    QHeaderView::section { background: #eceff3; padding: 4px 6px; border: none;
                           border-right: 1px solid #d3d7dc; border-bottom: 1px solid #c3c8ce; }
    QTableView { gridline-color: #e3e6ea; selection-background-color: #cfe2f7; selection-color: black; }
    QLineEdit:read-only, QPlainTextEdit[readOnly="true"] { background: #f1f2f4; color: #333; }
  )";

template <class F>
void forEachBrush(F&& f) {
  // Every pair of colour group and colour role is visited, so no brush is skipped.
  for (int group = 0; group < QPalette::NColorGroups; ++group)
    for (int role = 0; role < QPalette::NColorRoles; ++role)
      f(static_cast<QPalette::ColorGroup>(group), static_cast<QPalette::ColorRole>(role));
}

}  // namespace

BusinessStyle::BusinessStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
  font_ = QFont(QStringLiteral("DejaVu Sans"));
  font_.setPointSize(9);

  // The palette starts from Fusion's standard palette, with six roles overridden below.
  palette_ = standardPalette();
  palette_.setColor(QPalette::Window, QColor(0xf3, 0xf4, 0xf6));
  palette_.setColor(QPalette::Base, Qt::white);
  palette_.setColor(QPalette::AlternateBase, QColor(0xf7, 0xf9, 0xfb));
  palette_.setColor(QPalette::Highlight, QColor(0x2f, 0x6f, 0xb5));
  palette_.setColor(QPalette::HighlightedText, Qt::white);
  palette_.setColor(QPalette::Button, QColor(0xf8, 0xf8, 0xf9));
  // Every role counts as set: a widget given the palette keeps all of it.
  forEachBrush([this](QPalette::ColorGroup g, QPalette::ColorRole r) { palette_.setBrush(g, r, palette_.brush(g, r)); });
}

void BusinessStyle::dress(QWidget& window) {
  // The style first: the sheet set afterwards runs over it, for the window and its children.
  window.setStyle(this);
  window.setStyleSheet(QString::fromUtf8(kStyleSheet));
}

void BusinessStyle::polish(QWidget* widget) {
  QProxyStyle::polish(widget);
  // Brushes the widget set explicitly win, and every other role comes from `palette_`. Example: a
  // widget that set only Base keeps its Base and takes Window, Highlight and the rest from the
  // style.
  const QPalette own = widget->palette();
  QPalette merged = palette_;
  forEachBrush([&](QPalette::ColorGroup g, QPalette::ColorRole r) {
    if (own.isBrushSet(g, r)) merged.setBrush(g, r, own.brush(g, r));
  });
  // Because every role of `palette_` counts as set, the merged palette is fully explicit on the
  // widget.
  widget->setPalette(merged);

  const QFont ownFont = widget->font();
  // `resolve` fills the attributes `ownFont` left unset from `font_` (DejaVu Sans, 9 pt). The
  // united resolve mask marks them all as set on the widget.
  QFont font = ownFont.resolve(font_);
  font.setResolveMask(ownFont.resolveMask() | font_.resolveMask());
  widget->setFont(font);
}

}  // namespace apuracao::qt

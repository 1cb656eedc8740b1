// The look of the module's windows: one font, the Fusion style with a light
// palette, white tool strip on top, quiet grids.
//
// It is given window by window, never to the application: the renderer runs
// inside a plug-in that shares the host's QApplication and must leave the
// host's own windows as the host made them. A dressed window gets this style
// and the style sheet; its widgets inherit both (a child of a window with a
// style sheet runs on the same sheet over the same base style). A style sheet
// stops palettes and fonts from flowing from parent to child, so polish()
// merges the palette and font into every widget it polishes; what a view set
// itself (a control's colour, a bold font) wins over them.
#pragma once

#include <QFont>
#include <QPalette>
#include <QProxyStyle>

class QWidget;

namespace apuracao::qt {

class BusinessStyle : public QProxyStyle {
 public:
  BusinessStyle();

  // Gives a top-level window (form window, message box, dialog) the look.
  void dress(QWidget& window);

  void polish(QWidget* widget) override;
  using QProxyStyle::polish;

 private:
  QPalette palette_;
  QFont font_;
};

}  // namespace apuracao::qt

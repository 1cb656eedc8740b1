/*
 * A small tool window that stays on top and opens without taking activation. report() sets the
 * step and count labels and shows the window if it is hidden. The bar's 0..0 range makes it a busy
 * indicator with no percentage.
 */
#include "platform/qt/ProgressWindow.h"

#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QVBoxLayout>

namespace apuracao::qt {

ProgressWindow::ProgressWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      step_(new QLabel(this)),
      count_(new QLabel(this)),
      bar_(new QProgressBar(this)) {
  setObjectName(QStringLiteral("progressWindow"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setWindowTitle(QStringLiteral("Processando"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 14, 16, 14);
  layout->addWidget(step_);
  layout->addWidget(bar_);
  layout->addWidget(count_);
  bar_->setRange(0, 0);  // how long is unknown: a moving bar
  bar_->setTextVisible(false);
  setMinimumWidth(320);
}

void ProgressWindow::report(const QString& what, std::int64_t count) {
  step_->setText(what);
  // The count is grouped with Brazilian Portuguese separators, so 4096 shows as "4.096". Zero or a
  // negative count clears the label.
  count_->setText(count > 0 ? QLocale(QLocale::Portuguese, QLocale::Brazil).toString(static_cast<qlonglong>(count))
                            : QString());
  if (!isVisible()) show();
}

}  // namespace apuracao::qt

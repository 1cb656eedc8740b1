// A small window that says what a long run is doing: the step (a record
// code, say) and how far it got. It never takes the focus.
#pragma once

#include <QWidget>

#include <cstdint>

class QLabel;
class QProgressBar;

namespace apuracao::qt {

class ProgressWindow : public QWidget {
 public:
  explicit ProgressWindow(QWidget* parent);
  void report(const QString& what, std::int64_t count);

 private:
  QLabel* step_;
  QLabel* count_;
  QProgressBar* bar_;
};

}  // namespace apuracao::qt

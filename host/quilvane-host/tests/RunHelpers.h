// What the end-to-end runs do to the module's real windows, as a user does:
// click, type and leave a field, pick a tab; screenshots for a person to look
// at; rows read back from the database file on a connection of their own.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "host/quilvane-host/tests/WindowsShown.h"

namespace apuracao::host::testing {

// A file's bytes, as the module wrote them.
inline std::string bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool screenshot(QWidget& window, const std::filesystem::path& file) {
  QCoreApplication::processEvents();
  const bool saved = window.grab().save(QString::fromStdString(file.string()), "PNG");
  std::cout << "screenshot of \"" << window.windowTitle().toStdString() << "\": " << file.string() << '\n';
  return saved;
}

inline void clickOn(QAbstractButton* button) {
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
}

// The offscreen platform activates no window by itself; keys reach only the active one.
inline void activate(QWidget& window) {
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// The line edit of a control: the control's widget itself or the one inside it (a date edit).
inline QLineEdit* lineEditIn(const QWidget& window, const char* control) {
  auto* widget = controlIn<QWidget>(window, control);
  if (widget == nullptr) return nullptr;
  if (auto* line = qobject_cast<QLineEdit*>(widget)) return line;
  return widget->findChild<QLineEdit*>();
}

// The text typed key by key over what was there, then Tab to leave the field.
inline void typeInto(QLineEdit* line, const QString& text) {
  ASSERT_NE(line, nullptr);
  line->setFocus(Qt::MouseFocusReason);
  line->selectAll();
  QTest::keyClicks(line, text);
  QTest::keyClick(line, Qt::Key_Tab);
  QCoreApplication::processEvents();
}

// A click on the tab `index` of a page control; false when the page control has no such tab.
// The row of `grid` whose column `column` shows `text`, or -1.
inline int rowShowing(QTableView& grid, int column, const QString& text) {
  for (int row = 0; row < grid.model()->rowCount(); ++row)
    if (grid.model()->index(row, column).data().toString() == text) return row;
  return -1;
}

inline bool clickTab(const QWidget& window, const char* pageControl, int index) {
  auto* widget = controlIn<QWidget>(window, pageControl);
  if (widget == nullptr) return false;
  auto* tabs = qobject_cast<QTabWidget*>(widget);
  if (tabs == nullptr) tabs = widget->findChild<QTabWidget*>();
  if (tabs == nullptr || index >= tabs->count()) return false;
  QTabBar* bar = tabs->tabBar();
  // A window just shown may not be laid out yet (slow builds): let it settle between tries.
  for (int attempt = 0; attempt < 20 && tabs->currentIndex() != index; ++attempt) {
    if (QWidget* top = tabs->window(); top != nullptr && !top->isActiveWindow()) {
      QApplication::setActiveWindow(top);
      (void)QTest::qWaitForWindowActive(top);
    }
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    QTest::qWait(attempt == 0 ? 0 : 50);
  }
  return tabs->currentIndex() == index;
}

// A dialog as the run's user meets it: a message box answered with OK (or No when it
// asks), its text added to `messages`; any other dialog is a failure and closed.
// False for a plain window, which the run handles itself.
inline bool answerDialog(QWidget& shown, std::vector<std::string>* messages = nullptr) {
  if (auto* box = qobject_cast<QMessageBox*>(&shown)) {
    if (messages != nullptr) messages->push_back(box->text().toStdString());
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    clickOn(ok != nullptr ? ok : box->button(QMessageBox::No));
    return true;
  }
  if (qobject_cast<QDialog*>(&shown) != nullptr) {
    ADD_FAILURE() << "unexpected dialog " << shown.windowTitle().toStdString();
    shown.close();
    return true;
  }
  return false;
}

// A run's own folder (its database and files), removed afterwards, and the
// folder of screenshots, kept for a person to look at.
class RunFolders : public ::testing::Test {
 protected:
  explicit RunFolders(const std::string& runName)
      : folder_(std::filesystem::temp_directory_path() / ("quilvane-host-" + runName + "-" + std::to_string(::getpid()))) {}
  void SetUp() override {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::filesystem::create_directories(screens_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  [[nodiscard]] std::string database() const { return (folder_ / "erp.db").string(); }

  std::filesystem::path folder_;
  std::filesystem::path screens_ = std::filesystem::temp_directory_path() / "quilvane-host-screens";
};

// Scrolls the page holding a control until the control shows.
inline void scrollTo(const QWidget& window, const char* control) {
  auto* widget = controlIn<QWidget>(window, control);
  ASSERT_NE(widget, nullptr) << control;
  for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
    if (auto* area = qobject_cast<QScrollArea*>(up)) {
      area->ensureWidgetVisible(widget);
      break;
    }
  }
  QCoreApplication::processEvents();
}

// Rows of `sql` read on a connection of its own to the database file.
inline std::vector<std::vector<std::string>> rowsOf(const std::string& file, const std::string& sql) {
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> handle(raw, &sqlite3_close);
  if (opened != SQLITE_OK) throw std::runtime_error("cannot open " + file + ": " + sqlite3_errmsg(raw));
  sqlite3_stmt* rawStatement = nullptr;
  if (sqlite3_prepare_v2(raw, sql.c_str(), -1, &rawStatement, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(raw));
  const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(rawStatement, &sqlite3_finalize);
  std::vector<std::vector<std::string>> rows;
  while (sqlite3_step(rawStatement) == SQLITE_ROW) {
    std::vector<std::string>& row = rows.emplace_back();
    for (int column = 0; column < sqlite3_column_count(rawStatement); ++column) {
      const unsigned char* text = sqlite3_column_text(rawStatement, column);
      row.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "NULL");
    }
  }
  return rows;
}

}  // namespace apuracao::host::testing

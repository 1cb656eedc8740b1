// Failures of the database session.
//
// DbError carries the engine's technical message unchanged: the error dialog
// shows the user-facing text that the database derives from it. Abort is the
// silent abandonment of an operation after a check already told the user why;
// the module's exception handler ignores it.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace apuracao::db {

class DbError : public std::runtime_error {
 public:
  explicit DbError(const std::string& technicalMessage, int engineCode = 0)
      : std::runtime_error(technicalMessage), engineCode_(engineCode) {}
  [[nodiscard]] int engineCode() const { return engineCode_; }

 private:
  int engineCode_;
};

class Abort : public std::exception {
 public:
  [[nodiscard]] const char* what() const noexcept override { return "Operation aborted"; }
};

}  // namespace apuracao::db

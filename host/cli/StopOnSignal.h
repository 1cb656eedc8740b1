// Ctrl-C, SIGTERM or SIGHUP during a long command: the signal is noted and the
// command's work stops at its next progress point through its normal failure
// path, which removes the files it made; a second signal ends the process at
// once (the next run removes what it left, see sped/StaleRunFiles.h). One
// instance at a time; the previous handlers come back when it is destroyed.
#pragma once

namespace apuracao::cli {

class StopOnSignal {
 public:
  StopOnSignal();
  ~StopOnSignal();
  StopOnSignal(const StopOnSignal&) = delete;
  StopOnSignal& operator=(const StopOnSignal&) = delete;

  // The signal received, 0 when none.
  [[nodiscard]] int received() const;
  // Throws std::runtime_error ("interrupted") once a signal was received.
  void throwIfStopped() const;
};

}  // namespace apuracao::cli

#include "host/cli/StopOnSignal.h"

#include <signal.h>

#include <array>
#include <stdexcept>
#include <string>

namespace apuracao::cli {
namespace {

// A handler may touch nothing but a lock-free flag of static storage.
volatile sig_atomic_t gSignal = 0;
constexpr std::array kSignals = {SIGINT, SIGTERM, SIGHUP};
struct sigaction gPrevious[kSignals.size()];

extern "C" void noteSignal(int signal) { gSignal = signal; }

}  // namespace

StopOnSignal::StopOnSignal() {
  gSignal = 0;
  struct sigaction action {};
  action.sa_handler = noteSignal;
  action.sa_flags = SA_RESETHAND;  // the second signal takes the default action
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &gPrevious[i]);
}

StopOnSignal::~StopOnSignal() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &gPrevious[i], nullptr);
}

int StopOnSignal::received() const { return gSignal; }

void StopOnSignal::throwIfStopped() const {
  if (gSignal != 0) throw std::runtime_error("interrupted by signal " + std::to_string(gSignal));
}

}  // namespace apuracao::cli

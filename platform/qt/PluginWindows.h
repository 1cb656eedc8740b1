// The windows of a plug-in that brings its own renderer: a Qt window host for
// the module, in the host process's QApplication or in one of its own.
//
// Where the windows go (decided by start(), asked again until it finds one):
//   the process has a QApplication           its windows join it; it stays the host's
//   it has a Qt application without widgets  none: the module's console fallback
//   it has no Qt application and a display   a QApplication of the plug-in's own,
//   (DISPLAY, WAYLAND_DISPLAY or               destroyed with this object
//   QT_QPA_PLATFORM set)
//   none of these                            none: the console fallback
// A display that is named but cannot be reached stops the process in Qt's
// start-up, as it would stop any Qt program.
//
// Without Qt types on purpose: module/Exports.cpp includes it, and the
// module's code never includes a Qt header.
#pragma once

#include <memory>

#include "platform/ui/UiHost.h"

namespace apuracao::qt {

class PluginWindows {
 public:
  // The windows, or nullptr where the table above says none. Call it on the
  // thread that runs (or will run) the application.
  static std::unique_ptr<PluginWindows> start();
  // Deletes the windows it made, then its own QApplication if it made one.
  ~PluginWindows();
  PluginWindows(const PluginWindows&) = delete;
  PluginWindows& operator=(const PluginWindows&) = delete;

  [[nodiscard]] ui::UiHost& host();
  // Button texts of the message boxes: 1 Portuguese, 2 Spanish, 3 English.
  void setLanguage(int language);

 private:
  struct Parts;
  explicit PluginWindows(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
};

}  // namespace apuracao::qt

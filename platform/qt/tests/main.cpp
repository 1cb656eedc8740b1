// Runs the Qt renderer's tests inside one QApplication. Without a display the
// offscreen platform stands in (CTest sets it; a plain run gets it here). The
// application keeps Qt's own look: the renderer dresses its windows itself.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Quilvane"));
  return RUN_ALL_TESTS();
}

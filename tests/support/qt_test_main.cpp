// The test main for the windows: a real QApplication on the offscreen
// platform, with the substitute fonts and Qt's Japanese texts.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/application.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kronabel::prepare_application();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Writes pictures of the windows to build/screenshots, so that anyone can
// look at what the program shows.
#include <gtest/gtest.h>

#include <QDir>
#include <QPixmap>

#include "ui/about_window.h"
#include "ui/manual_window.h"
#include "window_fixture.h"

namespace kronabel::testing {
namespace {

QString screenshot_path(const char* name) {
    QDir().mkpath(QStringLiteral(KRONABEL_SCREENSHOT_DIR));
    return QStringLiteral(KRONABEL_SCREENSHOT_DIR "/") + QString::fromLatin1(name);
}

void save(QWidget& w, const char* name) {
    const QPixmap picture = w.grab();
    EXPECT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(screenshot_path(name))) << name;
}

struct ScreenshotTest : ::testing::Test, WindowFixture {};

TEST_F(ScreenshotTest, MainWindowAtRestAndDuringARun) {
    open({"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0010.JPG", "notes.txt", "scan.txt"});
    app->model().user_chooses_pattern(2);
    QCoreApplication::processEvents();
    save(app->form(), "main.png");
    click(ControlId::Command2);
    type(ControlId::Text2, QStringLiteral("photo"));
    dialogs.on_show = [&](const Message& m) {
        if (m.title == "変換終了") save(app->form(), "main-run.png");
    };
    click(ControlId::Command4);
    EXPECT_TRUE(QFile::exists(screenshot_path("main-run.png")));
}

TEST(Screenshots, AboutAndManualWindows) {
    AboutWindow about;
    save(about, "about.png");
    ManualWindow manual;
    save(manual, "manual.png");
}

}  // namespace
}  // namespace kronabel::testing

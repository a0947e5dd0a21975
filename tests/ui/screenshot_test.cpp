// Writes pictures of the windows to build/screenshots, so that anyone can
// look at what the program shows.
#include <gtest/gtest.h>

#include <QDir>
#include <QPixmap>
#include <algorithm>
#include <array>
#include <map>

#include "layout/main_layout.h"
#include "ui/about_window.h"
#include "ui/manual_window.h"
#include "ui/twips.h"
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

// How far apart two colours are, channel by channel.
int distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// The colour most pixels of `area` show.
QRgb dominant(const QImage& picture, const QRect& area) {
    std::map<QRgb, int> seen;
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++seen[picture.pixel(x, y) & 0xFFFFFF];
    return std::max_element(seen.begin(), seen.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

// The mean colour of the light pixels of `area` (those of no text).
QRgb mean_light(const QImage& picture, const QRect& area) {
    long r = 0, g = 0, b = 0, n = 0;
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb p = picture.pixel(x, y);
            if (qRed(p) < 128 && qGreen(p) < 128 && qBlue(p) < 128) continue;
            r += qRed(p), g += qGreen(p), b += qBlue(p), ++n;
        }
    return n ? qRgb(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)) : 0;
}

// How many pixels of `area` show `colour`, give or take `tolerance`.
int count(const QImage& picture, const QRect& area, QRgb colour, int tolerance) {
    int hits = 0;
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            hits += distance(picture.pixel(x, y), colour) <= tolerance;
    return hits;
}

// The pixels of the band `width` wide just outside `area`.
QImage band_around(const QImage& picture, const QRect& area, int width) {
    QImage band(picture.size(), QImage::Format_ARGB32);
    band.fill(Qt::transparent);
    const QRect outer = area.adjusted(-width, -width, width, width).intersected(picture.rect());
    for (int y = outer.top(); y <= outer.bottom(); ++y)
        for (int x = outer.left(); x <= outer.right(); ++x)
            if (!area.contains(x, y)) band.setPixel(x, y, picture.pixel(x, y));
    return band;
}

// The window as a person sees it, read against the one layout table: each
// control that has a colour of its own shows it over its laid-out place and
// not beside it, each coloured text is drawn in its colour, and each
// caption fits its control. A control missing, moved, in the wrong colour
// or with its text cut fails.
TEST_F(ScreenshotTest, TheWindowShowsWhatTheLayoutSays) {
    open({"IMG_0001.JPG", "IMG_0002.JPG"});
    QCoreApplication::processEvents();
    QWidget* inner = app->form().centralWidget();
    const QImage picture = inner->grab().toImage();
    ASSERT_EQ(picture.size(), QSize(kInnerWidthPx, kInnerHeightPx));
    for (const ControlLayout& c : kMainLayout) {
        QWidget* w = app->form().control(c.id);
        // Only the progress line is hidden until a run.
        if (c.kind == Kind::Line || c.id == ControlId::Text1) continue;
        EXPECT_TRUE(w->isVisible()) << c.name << " is not shown";
        const QRect place = twips_rect(c.left, c.top, c.width, c.height);
        if (c.back >= 0) {
            const QRgb back = static_cast<QRgb>(c.back);
            const QRect core = place.adjusted(3, 3, -3, -3);
            if (c.kind == Kind::Button) {
                // A button shades its colour from top to bottom, lighter
                // than the colour itself: the mean of its light pixels has
                // the colour's tint, where a plain button is grey.
                const QRgb face = mean_light(picture, core);
                const auto tint = [](QRgb p) {
                    const int mean = (qRed(p) + qGreen(p) + qBlue(p)) / 3;
                    return std::array<int, 3>{qRed(p) - mean, qGreen(p) - mean, qBlue(p) - mean};
                };
                const auto a = tint(face), b = tint(back);
                EXPECT_GT(a[0] * b[0] + a[1] * b[1] + a[2] * b[2], 0)
                    << c.name << " shows " << std::hex << face << " at its place, not " << back;
                EXPECT_GE(std::max({std::abs(a[0]), std::abs(a[1]), std::abs(a[2])}), 6)
                    << c.name << " shows " << std::hex << face << ", a grey, not " << back;
            } else {
                const QRgb inside = dominant(picture, core);
                EXPECT_LE(distance(inside, back), 24)
                    << c.name << " shows " << std::hex << inside << " at its place, not " << back;
            }
            // The colour stops at the control's edges, where no other
            // control lies.
            QImage band = band_around(picture, place, 4);
            for (const ControlLayout& other : kMainLayout) {
                if (&other == &c || other.kind == Kind::Line ||
                    !app->form().control(other.id)->isVisible())
                    continue;
                const QRect covered = twips_rect(other.left, other.top, other.width, other.height)
                                          .intersected(place.adjusted(-4, -4, 4, 4))
                                          .intersected(band.rect());
                for (int y = covered.top(); y <= covered.bottom(); ++y)
                    for (int x = covered.left(); x <= covered.right(); ++x) band.setPixel(x, y, 0);
            }
            std::map<QRgb, int> around;
            for (int y = 0; y < band.height(); ++y)
                for (int x = 0; x < band.width(); ++x)
                    if (qAlpha(band.pixel(x, y))) ++around[band.pixel(x, y) & 0xFFFFFF];
            int same = 0, all = 0;
            for (const auto& [colour, n] : around) {
                all += n;
                if (distance(colour, back) <= 8) same += n;
            }
            EXPECT_LT(same * 3, all) << c.name << " shows its background beside its place";
        }
        const QString shown =
            c.id == ControlId::Label3 ? QString() : w->property("text").toString();
        if (c.fore > 0 && !shown.isEmpty()) {
            EXPECT_GE(count(picture, place, static_cast<QRgb>(c.fore), 90), 8)
                << c.name << " does not draw its text in its colour";
        }
    }
    // Every caption of a button, option button and label stands whole in
    // its control (the count labels may break their line).
    for (const ControlLayout& c : kMainLayout) {
        if (c.kind != Kind::Button && c.kind != Kind::Option && c.kind != Kind::Label) continue;
        if (c.id == ControlId::Label1 || c.id == ControlId::Label2 || c.id == ControlId::Label3)
            continue;
        QWidget* w = app->form().control(c.id);
        const QString text = w->property("text").toString();
        const int room = px(c.width) - (c.kind == Kind::Option   ? 20
                                        : c.kind == Kind::Button ? 4
                                                                 : 0);
        EXPECT_LE(QFontMetrics(w->font()).horizontalAdvance(text), room)
            << c.name << " cuts its caption " << text.toStdString();
    }
}

// The question before a run, and its details window over it.
TEST_F(ScreenshotTest, TheConfirmationWithItsDetails) {
    open({"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0010.JPG", "photo02.JPG"}, true);
    app->model().user_chooses_pattern(2);
    click(ControlId::Command2);
    type(ControlId::Text2, QStringLiteral("photo"));
    QString opened_with;
    when_modal_shown([&](QWidget* box) {
        save(*box, "confirm.png");
        auto* button = box->findChild<QAbstractButton*>(QStringLiteral("details_button"));
        ASSERT_TRUE(button);
        opened_with = button->text();
        when_modal_shown([&](QWidget* window) {
            save(*window, "confirm-details.png");
            QTest::keyClick(window, Qt::Key_Escape);
        });
        button->click();
        press(box, QStringLiteral("いいえ"));
    });
    click(ControlId::Command4);
    EXPECT_EQ(opened_with, QStringLiteral("詳細を表示..."));
}

TEST(Screenshots, AboutAndManualWindows) {
    AboutWindow about;
    save(about, "about.png");
    ManualWindow manual;
    save(manual, "manual.png");
}

}  // namespace
}  // namespace kronabel::testing

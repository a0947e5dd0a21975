// The photo tip of the file lists, offscreen: the picture of the row
// under the pointer or the cursor, turned as recorded, from the embedded
// preview or a decode, and never the picture of a row it is not over.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QLabel>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <functional>

#include "platform/exiv2_photo_reader.h"
#include "support/test_heic.h"
#include "ui/photo_decode.h"
#include "ui/photo_tip.h"
#include "window_fixture.h"

namespace kronabel::testing {
namespace {

// Whether the picture's coloured half is where the turn puts the left half
// of the photo as stored: "left", "top", "right" or "bottom".
std::string coloured_side(const QImage& image) {
    const auto lit = [&](double x, double y) {
        const QColor c = image.pixelColor(static_cast<int>(x * (image.width() - 1)),
                                          static_cast<int>(y * (image.height() - 1)));
        return c.red() + c.green() + c.blue() > 200;
    };
    if (lit(0.2, 0.5) && !lit(0.8, 0.5)) return "left";
    if (lit(0.8, 0.5) && !lit(0.2, 0.5)) return "right";
    if (lit(0.5, 0.2) && !lit(0.5, 0.8)) return "top";
    if (lit(0.5, 0.8) && !lit(0.5, 0.2)) return "bottom";
    return "unclear";
}

struct DecodeCase {
    const char* name;
    TestPhoto photo;
    bool from_preview;
    const char* side;  // where the coloured half shows
    const char* caption;
};

const DecodeCase kDecodes[] = {
    {"upright.JPG",
     {.width = 640, .height = 480, .taken = "2024:05:01 10:00:00"},
     false,
     "left",
     "2024/05/01 10:00:00　640 × 480"},
    {"turned6.JPG", {.width = 640, .height = 480, .orientation = 6}, false, "top", "480 × 640"},
    {"turned8.JPG", {.width = 640, .height = 480, .orientation = 8}, false, "bottom", "480 × 640"},
    {"upside3.JPG", {.width = 640, .height = 480, .orientation = 3}, false, "right", "640 × 480"},
    {"mirror2.JPG", {.width = 640, .height = 480, .orientation = 2}, false, "right", "640 × 480"},
    {"thumb6.JPG",
     {.width = 640,
      .height = 480,
      .colour = "black",
      .taken = "2023:12:24 18:30:00",
      .orientation = 6,
      .thumbnail_colour = "white"},
     true,
     "top",
     "2023/12/24 18:30:00　480 × 640"},
    // A RAW-like file: its JPEG preview shows, turned, where a decode of
    // its own picture would show the other half lit.
    {"raw6.DNG",
     {.width = 300, .height = 200, .orientation = 6, .preview_colour = "white"},
     true,
     "top",
     "200 × 300"},
    // HEIC: turned by the file's own transformations alone, not again by
    // the EXIF orientation a phone writes beside them.
    {"phone6.HEIC",
     {.width = 640, .height = 480, .taken = "2024:05:01 10:00:00", .orientation = 6},
     false,
     "top",
     "2024/05/01 10:00:00　480 × 640"},
    {"mirror2.heic", {.width = 300, .height = 200, .orientation = 2}, false, "right", "300 × 200"},
    {"thumb8.HEIC",
     {.width = 640,
      .height = 480,
      .colour = "black",
      .orientation = 8,
      .thumbnail_colour = "white"},
     true,
     "bottom",
     "480 × 640"},
    {"plain.png", {.width = 300, .height = 200, .colour = "white"}, false, "left", "300 × 200"},
    {"picture.tif",
     {.width = 300, .height = 200, .colour = "white", .orientation = 8},
     false,
     "bottom",
     "200 × 300"},
};

TEST(PhotoDecode, TurnsThePictureAsRecordedFromThePreviewOrADecode) {
    TempFolder dir;
    Exiv2PhotoReader reader;
    for (const auto& c : kDecodes) {
        SCOPED_TRACE(c.name);
        TestPhoto photo = c.photo;
        if (photo.colour == "red") photo.colour = "white";
        ASSERT_TRUE(make_any_photo(dir / c.name, photo));
        const DecodedPhoto decoded = decode_photo(reader, NativePath(dir / c.name), 128);
        ASSERT_FALSE(decoded.image.isNull());
        EXPECT_EQ(decoded.from_preview, c.from_preview);
        EXPECT_EQ(std::max(decoded.image.width(), decoded.image.height()), 128);
        EXPECT_EQ(coloured_side(decoded.image), c.side);
        EXPECT_EQ(decoded.caption.toStdString(), c.caption);
    }
    // A HEIC's thumbnail of 160 pixels serves a side up to twice its own,
    // no larger.
    EXPECT_TRUE(decode_photo(reader, NativePath(dir / "thumb8.HEIC"), 320).from_preview);
    EXPECT_FALSE(decode_photo(reader, NativePath(dir / "thumb8.HEIC"), 322).from_preview);
    // A HEIC's colours, each channel its own.
    ASSERT_TRUE(make_any_photo(dir / "green.HEIC", TestPhoto{.width = 640, .colour = "green"}));
    const QImage green = decode_photo(reader, NativePath(dir / "green.HEIC"), 128).image;
    ASSERT_FALSE(green.isNull());
    const QColor left = green.pixelColor(green.width() / 5, green.height() / 2);
    EXPECT_LT(left.red(), 40);
    EXPECT_GT(left.green(), 200);
    EXPECT_LT(left.blue(), 40);
    dir.write("text.JPG", "not a photo");
    EXPECT_TRUE(decode_photo(reader, NativePath(dir / "text.JPG"), 128).image.isNull());
    EXPECT_TRUE(decode_photo(reader, NativePath(dir / "missing.JPG"), 128).image.isNull());
}

struct PhotoTipTest : ::testing::Test, WindowFixture {
    PhotoTip* tip() { return app->form().photo_tip(); }
    QWidget* tip_window() { return tip()->window(); }
    std::vector<std::string> shows;  // the names the tip was shown for, in order

    void SetUp() override {
        open({});
        ASSERT_TRUE(make_photo(dir / "A.JPG", TestPhoto{.colour = "white", .orientation = 6}));
        ASSERT_TRUE(make_photo(dir / "B.JPG", TestPhoto{.colour = "white"}));
        dir.write("C.JPG", "not a photo");
        app->model().user_chooses_pattern(2);  // *.JPG
        ASSERT_EQ(shown(ControlId::List1), (Names{"A.JPG", "B.JPG", "C.JPG"}));
        tip_window()->installEventFilter(&recorder);
        recorder.shows = &shows;
        recorder.window = tip_window();
    }
    using Names = std::vector<std::string>;
    QPoint row_centre(ControlId id, int row) {
        return list(id)->visualRect(list(id)->model()->index(row, 0)).center();
    }
    void point_at(ControlId id, int row) {
        QTest::mouseMove(list(id)->viewport(), row_centre(id, row));
    }
    bool shown_for(const std::string& name) {
        return tip_window()->isVisible() &&
               tip_window()->property("photo_name").toString().toStdString() == name;
    }
    struct Recorder : QObject {
        std::vector<std::string>* shows = nullptr;
        QWidget* window = nullptr;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Show)
                shows->push_back(window->property("photo_name").toString().toStdString());
            return false;
        }
    } recorder;
};

TEST_F(PhotoTipTest, ShowsThePhotoUnderThePointerTurnedAndBesideTheList) {
    EXPECT_FALSE(tip_window()->isVisible());
    point_at(ControlId::List1, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown_for("A.JPG"); }, 10000));
    EXPECT_EQ(tip_window()->property("photo_orientation").toInt(), 6);
    EXPECT_EQ(tip_window()->property("photo_source").toString(), QStringLiteral("decode"));
    const QPixmap picture =
        tip_window()->findChild<QLabel*>(QStringLiteral("photo_picture"))->pixmap();
    EXPECT_EQ(coloured_side(picture.toImage()), "top");
    // Beside List1, level with the row.
    const QRect list_rect(list(ControlId::List1)->mapToGlobal(QPoint(0, 0)),
                          list(ControlId::List1)->size());
    EXPECT_FALSE(tip_window()->geometry().intersects(list_rect));
    // Within the row it stays.
    QTest::mouseMove(list(ControlId::List1)->viewport(),
                     row_centre(ControlId::List1, 0) + QPoint(3, 1));
    EXPECT_TRUE(shown_for("A.JPG"));
    // Another row: the tip goes at once, then shows that row's photo.
    point_at(ControlId::List1, 1);
    EXPECT_FALSE(tip_window()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown_for("B.JPG"); }, 10000));
    // A file that is no picture shows none.
    point_at(ControlId::List1, 2);
    QTest::qWait(800);
    EXPECT_FALSE(tip_window()->isVisible());
    EXPECT_EQ(shows, (Names{"A.JPG", "B.JPG"}));
}

TEST_F(PhotoTipTest, GoesOnLeaveWheelPressAndDuringARun) {
    point_at(ControlId::List1, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown_for("B.JPG"); }, 10000));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(list(ControlId::List1)->viewport(), &leave);
    EXPECT_FALSE(tip_window()->isVisible());

    point_at(ControlId::List1, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown_for("A.JPG"); }, 10000));
    QWheelEvent wheel(row_centre(ControlId::List1, 0), QPointF(), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(list(ControlId::List1)->viewport(), &wheel);
    EXPECT_FALSE(tip_window()->isVisible());

    // A run: no tip, whatever the pointer does.
    point_at(ControlId::List1, 1);
    tip()->set_running(true);
    QTest::qWait(800);
    point_at(ControlId::List1, 0);
    QTest::qWait(800);
    EXPECT_FALSE(tip_window()->isVisible());
    tip()->set_running(false);
    EXPECT_EQ(shows, (Names{"B.JPG", "A.JPG"}));
}

// The pointer passing over rows faster than they decode: only the row it
// rests on ever shows.
TEST_F(PhotoTipTest, APhotoForARowLeftBehindNeverShows) {
    for (int round = 0; round < 20; ++round) {
        point_at(ControlId::List1, round % 2);
        QTest::qWait(round % 5 == 0 ? 320 : 10);
    }
    point_at(ControlId::List1, 1);  // the last: B.JPG
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown_for("B.JPG"); }, 10000));
    QTest::qWait(500);
    EXPECT_TRUE(shown_for("B.JPG"));
    ASSERT_FALSE(shows.empty());
    EXPECT_EQ(shows.back(), "B.JPG");
}

// Where the screen has no room beside the window (the offscreen screen is
// 800 pixels wide), each list's tip stands beside that list, level with
// the row, at the same small distance from either list, within the
// screen, in a dark frame of even width with its caption centred below;
// it takes neither the focus nor the clicks.
TEST_F(PhotoTipTest, StandsBesideEitherListLevelWithTheRowInAnEvenFrame) {
    ASSERT_TRUE(
        make_photo(dir / "A.JPG",
                   TestPhoto{.width = 640, .height = 480, .colour = "white", .orientation = 6}));
    ASSERT_TRUE(make_photo(dir / "B.JPG", TestPhoto{.width = 640, .height = 480}));
    app->model().user_chooses_item(ControlId::List1, 1);
    QCoreApplication::processEvents();
    ASSERT_EQ(shown(ControlId::List2), Names{"B.JPG"});
    const QRect screen = app->form().screen()->availableGeometry();
    struct Seen {
        QRect tip, list;
        int row_top;
    };
    const auto seen_for = [&](ControlId id, int row, const std::string& name) -> Seen {
        QListView* view = list(id);
        point_at(id, row);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown_for(name); }, 10000)) << name;
        return {tip_window()->frameGeometry(), QRect(view->mapToGlobal(QPoint(0, 0)), view->size()),
                view->viewport()
                    ->mapToGlobal(view->visualRect(view->model()->index(row, 0)).topLeft())
                    .y()};
    };
    QWidget* focused = QApplication::focusWidget();
    const Seen left = seen_for(ControlId::List1, 0, "A.JPG");
    ASSERT_LT(screen.width(), app->form().frameGeometry().width() + 2 * (left.tip.width() + 4));
    EXPECT_EQ(QApplication::focusWidget(), focused);
    EXPECT_TRUE(tip_window()->windowFlags() & Qt::WindowTransparentForInput);
    EXPECT_TRUE(tip_window()->testAttribute(Qt::WA_ShowWithoutActivating));
    // The frame: the picture and its caption inside an even margin.
    auto* picture = tip_window()->findChild<QLabel*>(QStringLiteral("photo_picture"));
    QLabel* caption = nullptr;
    for (auto* label : tip_window()->findChildren<QLabel*>())
        if (label != picture) caption = label;
    ASSERT_TRUE(caption);
    // The whole name first, then the size (the photo has no date).
    EXPECT_EQ(caption->text(), QStringLiteral("A.JPG\n480 × 640"));
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(caption->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_EQ(picture->alignment(), Qt::AlignCenter);
    const QRect inside = tip_window()->rect();
    const int margin = picture->geometry().left();
    EXPECT_GT(margin, 0);
    EXPECT_EQ(picture->geometry().top(), margin);
    EXPECT_EQ(inside.right() - picture->geometry().right(), margin);
    EXPECT_EQ(inside.right() - caption->geometry().right(), margin);
    EXPECT_EQ(caption->geometry().left(), margin);
    EXPECT_EQ(inside.bottom() - caption->geometry().bottom(), margin);
    EXPECT_GT(caption->geometry().top(), picture->geometry().bottom());
    EXPECT_GE(picture->height(), picture->pixmap().height());
    const QImage frame = tip_window()->grab().toImage();
    EXPECT_EQ(frame.pixelColor(1, 1), QColor(0x20, 0x20, 0x20));
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(Qt::white));

    const Seen right = seen_for(ControlId::List2, 0, "B.JPG");
    for (const Seen& s : {left, right}) {
        EXPECT_FALSE(s.tip.intersects(s.list));
        EXPECT_EQ(s.tip.top(), s.row_top);
        EXPECT_TRUE(screen.contains(s.tip));
    }
    const int left_gap = left.tip.left() - left.list.right() - 1;
    const int right_gap = right.list.left() - right.tip.right() - 1;
    EXPECT_GT(left_gap, 0);
    EXPECT_LT(left_gap, 10);
    EXPECT_EQ(left_gap, right_gap);
    EXPECT_EQ(shows, (Names{"A.JPG", "B.JPG"}));
}

// The photo of a name low in the list is lifted to stand whole on the
// screen.
TEST(PhotoTipPlace, ANameLowInTheListShowsItsPhotoWholeOnTheScreen) {
    WindowFixture window;
    std::vector<std::string> files;
    for (int i = 10; i < 40; ++i) files.push_back("a" + std::to_string(i) + ".JPG");
    window.open(files);
    ASSERT_TRUE(make_photo(window.dir / "z.JPG", TestPhoto{.width = 640, .height = 480}));
    window.app->model().user_chooses_pattern(2);  // *.JPG
    // The window low on the screen, its list's last row near the bottom.
    const QRect screen = window.app->form().screen()->availableGeometry();
    window.app->form().move(window.app->form().x(),
                            screen.bottom() - window.app->form().frameGeometry().height());
    QListView* view = window.list(ControlId::List1);
    ASSERT_EQ(view->model()->rowCount(), 31);
    view->scrollToBottom();
    QCoreApplication::processEvents();
    const QRect row = view->visualRect(view->model()->index(30, 0));
    QTest::mouseMove(view->viewport(), row.center());
    QWidget* tip = window.app->form().photo_tip()->window();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return tip->isVisible() &&
                   tip->property("photo_name").toString() == QStringLiteral("z.JPG");
        },
        10000));
    EXPECT_TRUE(screen.contains(tip->frameGeometry()));
    EXPECT_LT(tip->frameGeometry().top(), view->viewport()->mapToGlobal(row.topLeft()).y());
}

// A key pressed, a button pressed, the focus leaving or the window
// hidden: the tip goes.
TEST_F(PhotoTipTest, GoesOnAKeyAPressTheFocusLeavingOrTheListHidden) {
    QListView* view = list(ControlId::List1);
    const std::vector<std::pair<const char*, std::function<void()>>> ends = {
        {"key", [&] { QTest::keyClick(view, Qt::Key_Shift); }},
        {"press",
         [&] {
             QTest::mouseClick(view->viewport(), Qt::RightButton, {},
                               row_centre(ControlId::List1, 1));
         }},
        {"double click",
         [&] {
             QMouseEvent press(
                 QEvent::MouseButtonDblClick, QPointF(row_centre(ControlId::List1, 1)),
                 view->viewport()->mapToGlobal(QPointF(row_centre(ControlId::List1, 1))),
                 Qt::RightButton, Qt::RightButton, Qt::NoModifier);
             QCoreApplication::sendEvent(view->viewport(), &press);
         }},
        {"focus out",
         [&] {
             QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
             QCoreApplication::sendEvent(view, &out);
         }},
        {"hidden",
         [&] {
             QEvent hide(QEvent::Hide);
             QCoreApplication::sendEvent(view, &hide);
         }},
        {"a run beginning", [&] { tip()->set_running(true); }},
    };
    for (const auto& [what, end] : ends) {
        SCOPED_TRACE(what);
        QTest::mouseMove(view->viewport(), QPoint(1, view->viewport()->height() - 2));
        point_at(ControlId::List1, 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown_for("B.JPG"); }, 10000));
        end();
        EXPECT_FALSE(tip_window()->isVisible());
        tip()->set_running(false);
    }
}

// The pointer leaving before it has rested long enough: no tip comes
// after it.
TEST_F(PhotoTipTest, APointerThatLeftBeforeRestingShowsNothing) {
    point_at(ControlId::List1, 1);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(list(ControlId::List1)->viewport(), &leave);
    QTest::qWait(800);
    EXPECT_TRUE(shows.empty());
}

// The cursor of a list without the focus shows no tip.
TEST_F(PhotoTipTest, ACurrentRowWithoutTheFocusShowsNothing) {
    QListView* view = list(ControlId::List1);
    ASSERT_FALSE(view->hasFocus());
    view->selectionModel()->setCurrentIndex(view->model()->index(1, 0),
                                            QItemSelectionModel::NoUpdate);
    QTest::qWait(800);
    EXPECT_TRUE(shows.empty());
}

TEST_F(PhotoTipTest, FollowsTheKeyboardCursor) {
    QListView* view = list(ControlId::List1);
    view->setFocus();
    QApplication::setActiveWindow(&app->form());
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->hasFocus(); }, 5000));
    view->selectionModel()->setCurrentIndex(view->model()->index(1, 0),
                                            QItemSelectionModel::NoUpdate);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown_for("B.JPG"); }, 10000));
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown_for("A.JPG"); }, 10000));
    EXPECT_EQ(shows, (Names{"B.JPG", "A.JPG"}));
}

// A name the list cuts short shows whole in a tooltip where the pointer
// rests on it, but not while the photo tip shows it whole in its caption;
// a name shown whole has none.
TEST(NameTip, ACutNameShowsWholeInATooltipUnlessItsPhotoShowsIt) {
    WindowFixture window;
    const std::string photo = "IMG_20240501_100000_from_the_camera_kept_long.JPG";
    const std::string text = "notes_of_the_day_with_a_name_too_long_to_show.JPG";
    window.open({"n.JPG", text});
    ASSERT_TRUE(make_photo(window.dir / photo, TestPhoto{.colour = "white"}));
    window.app->model().user_chooses_pattern(2);  // *.JPG
    QListView* view = window.list(ControlId::List1);
    const auto names = window.shown(ControlId::List1);
    ASSERT_EQ(names.size(), 3U);
    // Near the row's left end: a long name's row reaches past the list.
    const auto on = [&](const std::string& name) {
        const int row =
            static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
        return QPoint(20, view->visualRect(view->model()->index(row, 0)).center().y());
    };
    const auto ask_tip = [&](const std::string& name) {
        QHelpEvent help(QEvent::ToolTip, on(name), view->viewport()->mapToGlobal(on(name)));
        QCoreApplication::sendEvent(view->viewport(), &help);
    };
    const auto no_tip = [] { return QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000); };
    for (const auto& name : {text, photo}) {
        SCOPED_TRACE(name);
        ask_tip(name);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text().toStdString(), name);
        ask_tip("n.JPG");
        EXPECT_TRUE(no_tip());
    }
    QWidget* tip = window.app->form().photo_tip()->window();
    QTest::mouseMove(view->viewport(), on(photo));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip->isVisible(); }, 10000));
    ASSERT_TRUE(no_tip());
    ask_tip(photo);
    EXPECT_FALSE(QToolTip::isVisible());
}

}  // namespace
}  // namespace kronabel::testing

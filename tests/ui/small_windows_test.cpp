// The about and quick manual windows opened from the help menu.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QLabel>
#include <QScreen>

#include "window_fixture.h"

namespace kronabel::testing {
namespace {

// Drives the two small windows through their menu actions in the real main window and checks
// place, focus, ways of closing and label text. A test hands open_and a callback, which runs while
// the window is modal and has to end with that window closed. The watcher is set before the menu
// action is triggered and its result is read straight after, so the whole visit happens inside the
// trigger call. Expected places come from centred_place, worked out from the screen size.
struct SmallWindowsTest : ::testing::Test, WindowFixture {
    void SetUp() override { open({"a.txt"}); }

    // Opens the window of the menu item and lets `act` close it.
    void open_and(ControlId item, const char* expected, std::function<void(QDialog*)> act) {
        const auto shown = when_modal_shown([&](QWidget* w) {
            auto* dialog = qobject_cast<QDialog*>(w);
            // A failed ASSERT returns from this lambda alone: act is skipped, and the checks after
            // the trigger still run.
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->objectName(), QString::fromLatin1(expected));
            act(dialog);
        });
        app->form().menu_action(item)->trigger();
        EXPECT_TRUE(*shown);
        // Catches a callback that returned with its window still open, which would otherwise
        // disturb the next opening.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    // Sizes are in twips, 15 to a pixel, and the fraction is kept until the final rounding. On a
    // 1920 x 1080 screen, 4400 x 3255 gives (28800 - 4400) / 2 / 15 = 813.3 and (16200 - 3255) / 2
    // / 15 = 431.5, so the place is (813, 432).
    static QPoint centred_place(QDialog* d, int outer_w, int outer_h) {
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        return {qRound((screen.width() * 15 - outer_w) / 2.0 / 15),
                qRound((screen.height() * 15 - outer_h) / 2.0 / 15)};
        Q_UNUSED(d);
    }
};

TEST_F(SmallWindowsTest, AboutIsModalCentredAndClosesByItsButton) {
    open_and(ControlId::version, "help_m", [&](QDialog* d) {
        EXPECT_TRUE(d->isModal());
        EXPECT_EQ(d->pos(), centred_place(d, 4400, 3255));
        // The focus arrives with the window's activation, which a busy
        // machine may deliver a moment later.
        for (int i = 0;
             i < 200 && QApplication::focusWidget()->objectName() != QLatin1String("Command1"); ++i)
            QTest::qWait(10);
        // The wait above gives up after 200 rounds of 10 ms, so a focus that never arrives fails
        // here instead of hanging the test.
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("Command1"));
        // The main window takes no input meanwhile.
        EXPECT_TRUE(app->form().windowHandle() == nullptr ||
                    QGuiApplication::modalWindow() != app->form().windowHandle());
        // Moved, then clicked on an empty part: centred again. A click on a
        // label is not.
        d->move(5, 5);
        // With no position given, the click lands on the middle of the label.
        QTest::mouseClick(d->findChild<QLabel*>(QStringLiteral("Label4")), Qt::LeftButton);
        EXPECT_EQ(d->pos(), QPoint(5, 5));
        QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(280, 5));
        EXPECT_EQ(d->pos(), centred_place(d, 4400, 3255));
        QTest::mouseClick(d->findChild<QAbstractButton*>(QStringLiteral("Command1")),
                          Qt::LeftButton);
    });
}

TEST_F(SmallWindowsTest, SmallWindowsCloseByTheCloseBoxAndTheKeyboard) {
    open_and(ControlId::version, "help_m", [](QDialog* d) { d->close(); });
    // Space goes to whichever widget has the focus on opening, while Return below is sent to the
    // dialog itself, so the two keys take different routes to closing.
    open_and(ControlId::how_to, "howto_use", [](QDialog* d) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        Q_UNUSED(d);
    });
    open_and(ControlId::how_to, "howto_use",
             [](QDialog* d) { QTest::keyClick(d, Qt::Key_Return); });
}

TEST_F(SmallWindowsTest, EachOpeningBuildsTheWindowAnew) {
    open_and(ControlId::how_to, "howto_use", [](QDialog* d) {
        d->findChild<QLabel*>(QStringLiteral("Label1"))->setText(QStringLiteral("changed"));
        d->move(1, 1);
        d->close();
    });
    open_and(ControlId::how_to, "howto_use", [&](QDialog* d) {
        EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                  QStringLiteral("クロナベル"));
        // The sums are 7425 x 5655 twips, or 495 x 377 pixels. The move to (1, 1) in the first
        // opening must not carry over.
        EXPECT_EQ(d->pos(), centred_place(d, 7335 + 90, 5325 + 330));
        d->close();
    });
}

// Every line of every label stands whole on a line of its own inside the
// label, and no line of the credits runs under the picture.
TEST_F(SmallWindowsTest, EveryLineOfTheTextsShowsWhole) {
    const auto check_labels = [](QDialog* d) {
        for (const QLabel* label : d->findChildren<QLabel*>()) {
            if (label->text().isEmpty()) continue;  // the picture
            SCOPED_TRACE(d->objectName().toStdString() + " " + label->objectName().toStdString());
            const QFontMetricsF fm(label->font());
            const QRect room = label->contentsRect();
            // Empty parts are kept by split, so blank lines count towards the height needed. Three
            // lines with a spacing of 20 and an ascent of 15 need 2 * 20 + 15 = 55.
            const QStringList text_lines = label->text().split(QLatin1Char('\n'));
            for (const QString& line : text_lines)
                EXPECT_LE(fm.horizontalAdvance(line), room.width()) << line.toStdString();
            // The last line's baseline and the others' whole height inside.
            EXPECT_LE((text_lines.size() - 1) * fm.lineSpacing() + fm.ascent(), room.height());
        }
        d->close();
    };
    open_and(ControlId::how_to, "howto_use", check_labels);
    open_and(ControlId::version, "help_m", [&](QDialog* d) {
        const auto* credits = d->findChild<QLabel*>(QStringLiteral("Label4"));
        const QRect picture = d->findChild<QLabel*>(QStringLiteral("Image1"))->geometry();
        const QFontMetricsF fm(credits->font());
        // contentsRect is in the label's own coordinates and geometry in its parent's, so the
        // rectangle is shifted before the two are compared.
        const QRect room = credits->contentsRect().translated(credits->pos());
        const QStringList text_lines = credits->text().split(QLatin1Char('\n'));
        for (int i = 0; i < text_lines.size(); ++i) {
            const double top = room.top() + i * fm.lineSpacing();
            // Lines wholly above or below the picture may use the full width.
            if (top + fm.height() <= picture.top() || top >= picture.bottom()) continue;
            const double left =
                room.left() + (room.width() - fm.horizontalAdvance(text_lines[i])) / 2;
            EXPECT_GE(left, picture.right()) << text_lines[i].toStdString();
        }
        // Has to come last, because check_labels closes the dialog.
        check_labels(d);
    });
}

TEST_F(SmallWindowsTest, EscapeLeavesThemOpen) {
    for (const auto& [item, name] :
         {std::pair{ControlId::how_to, "howto_use"}, std::pair{ControlId::version, "help_m"}})
        open_and(item, name, [](QDialog* d) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            // A plain QDialog hides itself on Escape, so these windows have to hold that key back.
            EXPECT_TRUE(d->isVisible());
            d->close();
        });
}

TEST_F(SmallWindowsTest, QuitClosesAnOpenSmallWindowFirst) {
    // The callback leaves the closing to owari_Click; the checks in open_and then prove that the
    // window has gone.
    open_and(ControlId::how_to, "howto_use", [&](QDialog*) { app->model().owari_Click(); });
    EXPECT_FALSE(app->form().isVisible());
}

TEST_F(SmallWindowsTest, HelpRequestShowsNoMessage) {
    // This is another item than how_to, and it is triggered directly because open_and would demand
    // a window.
    app->form().menu_action(ControlId::howtouse)->trigger();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace kronabel::testing

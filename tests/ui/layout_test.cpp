// The windows as laid out: place, size, text, font, colours and tab order
// of every control.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>

#include "ui/about_window.h"
#include "ui/count_label.h"
#include "ui/manual_window.h"
#include "window_fixture.h"

namespace kronabel::testing {
namespace {

// Compares built windows with tables of expected values. kMain, kAbout and kManual hold a row per
// control; a test finds the widget by object name and passes both to expect_control, which turns
// twips into pixels and reads text and colours through text_of, fore_of and back_of. The main
// window comes from the fixture, so open() has to run before a test touches app or widget(), while
// the two small windows are built directly. What a row cannot express, such as focus order, menus,
// stacking and how heavily a caption is drawn, has checks of its own.
struct Expected {
    const char* name;
    // Position is in the parent widget's coordinates, as it is compared with geometry(). Fifteen
    // twips make one pixel, so Command1's left of 9000 means x = 600.
    int left, top, width, height;  // twips
    const char* family;
    double points;
    bool bold, italic;
    // Only a null pointer skips the check; an empty string is compared like any other text.
    const char* text;  // as shown after load; nullptr: not checked
    // Black is 0 as well, so a row that gives 0x000000, as Drive1 does here, skips the colour
    // check just like a plain 0.
    QRgb fore;         // 0: not checked
    QRgb back;
};

// The family names are UTF-8 and have to go through QString::fromUtf8 before a comparison;
// fromLatin1, used for the object names, would garble them.
constexpr const char* PG = "ＭＳ Ｐゴシック";
constexpr const char* G = "ＭＳ ゴシック";
constexpr const char* M = "ＭＳ 明朝";

// clang-format off
const Expected kMain[] = {
    {"Command1", 9000,  240,  975,  375, PG,  9.75, false, false, "小文字",             0,        0xFFFF80},
    {"Text6",     120, 2520, 2655,  375, PG, 12,    true,  false, "",                   0,        0},
    {"Text5",     360, 2220, 1815,  315, M,  11.25, true,  false, "開始番号",           0x0000FF, 0},
    {"Option1",   240,  480, 2295,  375, PG,  9.75, true,  false, "数　 字 （***001～)", 0x0000FF, 0},
    {"Combo1",   7800,  720, 2295,  315, PG,  9.75, false, false, "*.TXT",              0xFF0000, 0},
    {"Text4",     120, 3840, 2655,  375, PG, 12,    true,  false, "",                   0,        0},
    {"Text3",     120, 3240, 2655,  375, PG, 12,    true,  false, "",                   0,        0},
    {"Option2",   240,  840, 2295,  420, PG,  9.75, true,  false, "英　 字 (***AAA～）", 0x0000FF, 0},
    {"Text2",     120, 1800, 2655,  375, PG, 12,    true,  false, "",                   0,        0xFFFFFF},
    {"Command4",  240, 4320, 2415,  495, PG, 12,    true,  false, "変　換　開　始",     0,        0xFFFF80},
    {"Command3", 5040, 3000,  550,  400, PG,  9.75, true,  false, "←",                 0,        0xC0FFFF},
    {"List2",    5640, 1200, 2055, 2985, G,   9.75, false, false, nullptr,              0,        0xFFFFFF},
    {"Command2", 5040, 2040,  550,  400, PG,  9.75, true,  false, "→",                 0,        0xFFFFC0},
    {"List1",    2950, 1200, 2055, 2985, G,   9.75, false, false, nullptr,              0,        0xFFFFFF},
    {"Dir1",     7800, 1380, 2295, 2790, PG,  9.75, false, false, nullptr,              0,        0},
    {"Drive1",   7800, 1080, 2295,  315, PG,  9.75, false, false, nullptr,              0x000000, 0xFFFFFF},
    {"Frame1",    120,  240, 2535, 1095, PG,  9.75, true,  false, "連番パターン選択",   0x0000FF, 0},
    {"Text1",    5160, 4440, 4335,  285, PG,  9,    true,  false, "",                   0,        0},
    {"Label8",   3120, 4440, 1815,  255, PG, 11.25, true,  false, "桁数自動設定",       0xFF0000, 0x80FFFF},
    {"Label4",   1200, 3600,  375,  255, PG, 12,    true,  false, "↓",                 0x0000FF, 0},
    {"Label6",    360, 1560, 1935,  195, M,  11.25, true,  false, "ファイル名",         0x0000FF, 0},
    {"Label5",   3000,  120, 4095,  375, PG, 15.75, true,  true,  "クロナ ベル",        0xFF00FF, 0},
    {"Label2",   5760,  720, 1815,  375, M,   9.75, true,  false, "選択ファイル数　0　個", 0x0000FF, 0},
    {"Label1",   3120,  720, 1815,  375, M,   9.75, true,  false, "読込ファイル数　0　個", 0x0000FF, 0},
};
// clang-format on

QString text_of(QWidget* w) {
    // Push buttons and option buttons both come in through this base class. None of the classes
    // tried here derives from another, so the order of the casts does not matter.
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    // A widget of another class, such as a list, ends here with a null QString, which Qt treats as
    // equal to an empty one. The list rows of kMain therefore carry nullptr as their text.
    return {};
}

// The colour sits in a different palette role by kind of widget: Text for entry fields and
// drop-downs, ButtonText for buttons, WindowText for labels and the group box. Asking for the
// wrong role would return an unrelated default colour.
QRgb fore_of(QWidget* w) {
    const QPalette::ColorRole role = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)
                                         ? QPalette::Text
                                     : qobject_cast<QAbstractButton*>(w) ? QPalette::ButtonText
                                                                         : QPalette::WindowText;
    // rgb() sets the alpha byte to 0xFF. The mask drops it, so that blue reads 0x0000FF as in the
    // tables and not 0xFF0000FF.
    return w->palette().color(role).rgb() & 0xFFFFFF;
}

// Buttons are filled with Button and labels with Window; what remains, the entry fields, lists and
// drop-downs, uses Base.
QRgb back_of(QWidget* w) {
    const QPalette::ColorRole role = qobject_cast<QAbstractButton*>(w) ? QPalette::Button
                                     : qobject_cast<QLabel*>(w)        ? QPalette::Window
                                                                       : QPalette::Base;
    return w->palette().color(role).rgb() & 0xFFFFFF;
}

void expect_control(QWidget* w, const Expected& e) {
    // findChild returns null for a name that is not there. ASSERT_TRUE leaves only this function,
    // so the caller's loop still goes on to the next row.
    ASSERT_TRUE(w) << e.name;
    SCOPED_TRACE(e.name);
    // Label3 sizes itself to its text; the count labels grow down as far as
    // their two lines need in their font, short of the lists below them;
    // the others keep their laid-out size.
    const QRect laid(qRound(e.left / 15.0), qRound(e.top / 15.0), qRound(e.width / 15.0),
                     qRound(e.height / 15.0));
    // inherits() compares the class name held by the meta-object, namespace included, so renaming
    // or moving CountLabel means changing this string too.
    if (w->inherits("kronabel::CountLabel")) {
        EXPECT_EQ(w->geometry().topLeft(), laid.topLeft());
        EXPECT_EQ(w->width(), laid.width());
        EXPECT_GE(w->height(), laid.height());
        EXPECT_GE(w->height(), 2 * w->fontMetrics().lineSpacing());
        // 1200 twips is the top of List1 and List2, y = 80. The label starts at 720 / 15 = 48 and
        // QRect::bottom() is top + height - 1, so the greatest height accepted is 33 pixels.
        EXPECT_LE(w->geometry().bottom(), qRound(1200 / 15.0));
        // Drawn on two lines: the caption, then the count and 個.
        QString lines = QString::fromUtf8(e.text);
        lines.insert(lines.indexOf(QChar(0x3000)) + 1, QLatin1Char('\n'));
        // The cast relies on the inherits() test above having matched.
        EXPECT_EQ(static_cast<CountLabel*>(w)->shown_lines(), lines);
    } else {
        // The four values are rounded one by one: Command3's 550 by 400 twips are 36.67 by 26.67
        // pixels and must come out as 37 by 27.
        EXPECT_EQ(w->geometry(), laid);
    }
    // QFont::family() returns the family asked for, not the one the system found, so this holds on
    // a machine without these fonts.
    EXPECT_EQ(w->font().family(), QString::fromUtf8(e.family));
    // pointSizeF() is -1 for a font sized in pixels, so the size has to be set in points.
    EXPECT_DOUBLE_EQ(w->font().pointSizeF(), e.points);
    EXPECT_EQ(w->font().bold(), e.bold);
    EXPECT_EQ(w->font().italic(), e.italic);
    if (e.text) {
        EXPECT_EQ(text_of(w), QString::fromUtf8(e.text));
    }
    if (e.fore) {
        EXPECT_EQ(fore_of(w), e.fore);
    }
    if (e.back) {
        EXPECT_EQ(back_of(w), e.back);
    }
}

struct LayoutTest : ::testing::Test, WindowFixture {};

TEST_F(LayoutTest, MainWindowControlsAsLaidOut) {
    // The folder holds no files, which the counts of 0 in the Label1 and Label2 rows depend on.
    open({});
    for (const auto& e : kMain)
        expect_control(app->form().findChild<QWidget*>(QString::fromLatin1(e.name)), e);
    // Label3 has no row in kMain because its width follows its text. Its corner (344, 296) is
    // 5160, 4440 in twips, the same as Text1's.
    auto* label3 = widget<QLabel>(ControlId::Label3);
    EXPECT_EQ(label3->pos(), QPoint(344, 296));
    EXPECT_EQ(label3->font().family(), QString::fromUtf8(PG));
    EXPECT_TRUE(label3->font().italic());
    EXPECT_EQ(label3->width(), label3->sizeHint().width());
    EXPECT_TRUE(widget<QLineEdit>(ControlId::Text3)->isReadOnly());
    EXPECT_TRUE(widget<QLineEdit>(ControlId::Text4)->isReadOnly());
    EXPECT_FALSE(widget<QLineEdit>(ControlId::Text5)->isReadOnly());
    EXPECT_FALSE(widget<QLineEdit>(ControlId::Text5)->hasFrame());
    EXPECT_EQ(widget<QLineEdit>(ControlId::Text2)->maxLength(), 8);
    EXPECT_EQ(widget<QLineEdit>(ControlId::Text6)->maxLength(), 5);
    EXPECT_EQ(widget<QLabel>(ControlId::Label8)->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    // The line along the top of the inner area.
    EXPECT_EQ(widget(ControlId::Line1)->geometry(), QRect(3, 0, 678, 1));
}

TEST_F(LayoutTest, EveryControlInTheInnerAreaIsFullyVisible) {
    open({});
    const QWidget* inner = app->form().centralWidget();
    EXPECT_EQ(inner->size(), QSize(685, 335));
    for (const auto& e : kMain) {
        const QWidget* w = app->form().findChild<QWidget*>(QString::fromLatin1(e.name));
        // The tightest cases are Command4, whose lower edge is at 288 + 33 = 321 of 335, and the
        // right-hand column, which ends at 520 + 153 = 673 of 685.
        EXPECT_TRUE(inner->rect().contains(w->geometry())) << e.name;
    }
}

// The pixels of a widget as drawn that are of its caption's strong blue.
int blue_ink(QWidget* w) {
    const QImage image = w->grab().toImage();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Pure blue scores 255, white and grey 0. A pixel half covered by blue on white is
            // about (128, 128, 255) and scores 127, so smoothed glyph edges count only where more
            // than half is ink.
            ink += c.blue() - std::max(c.red(), c.green()) > 128;
        }
    return ink;
}

// The captions laid out bold (the option buttons, ファイル名, 開始番号) are
// drawn bold: with more ink than the same caption drawn in the same face
// regular.
TEST_F(LayoutTest, CaptionsLaidOutBoldAreDrawnBold) {
    open({});
    for (const auto id :
         {ControlId::Option1, ControlId::Option2, ControlId::Label6, ControlId::Text5}) {
        QWidget* w = widget(id);
        SCOPED_TRACE(w->objectName().toStdString());
        // This tells only which weight was asked for; the pixel counts that follow show whether it
        // was really drawn.
        EXPECT_TRUE(w->font().bold());
        const int drawn = blue_ink(w);
        const QFont laid = w->font();
        QFont regular = laid;
        // Only the weight changes. Family and size stay the same, so a difference in ink can come
        // from nothing else in the font.
        regular.setBold(false);
        w->setFont(regular);
        const int regular_ink = blue_ink(w);
        w->setFont(laid);
        // Bold has to exceed regular by more than a tenth: with 200 regular pixels, 221 are
        // needed. If the regular caption shows no blue at all, one pixel is enough.
        EXPECT_GT(drawn, regular_ink + regular_ink / 10);
    }
}

TEST_F(LayoutTest, TabOrderFollowsTheTabIndexes) {
    open({});
    const std::vector<const char*> order = {
        "Text2", "Text6",    "Option1",  "Option2", "Drive1", "Dir1",   "List1", "Command2",
        "List2", "Command3", "Command4", "Text3",   "Text4",  "Combo1", "Text5", "Command1"};
    QWidget* w = widget(ControlId::Text2);
    // Starts at 1 because w already stands on order[0], Text2.
    for (std::size_t i = 1; i < order.size(); ++i) {
        w = w->nextInFocusChain();
        // The focus chain also links labels, containers and Qt's internal helper widgets, which
        // are passed over here. isVisibleTo() leaves out controls hidden at start, which is why
        // Text1 is missing from the order.
        while (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(&app->form()) ||
               w->objectName().isEmpty() || w->objectName() == QStringLiteral("inner") ||
               w->objectName().startsWith(QStringLiteral("qt_")))
            w = w->nextInFocusChain();
        EXPECT_EQ(w->objectName(), QString::fromLatin1(order[i]));
    }
}

TEST_F(LayoutTest, MenusInOrderWithTheirItems) {
    open({});
    QStringList bar;
    for (QAction* a : app->form().menuBar()->actions()) bar << a->text();
    EXPECT_EQ(bar, (QStringList{QStringLiteral("ファイル"), QStringLiteral("設定"),
                                QStringLiteral("ヘルプ")}));
    // The items of the three menus are joined in the order named below. A separator is an action
    // with empty text and shows up as the QString() in the expected list, so adding or removing
    // one changes the result as well.
    QStringList items;
    for (QMenu* m : {app->form().findChild<QMenu*>(QStringLiteral("set_dat")),
                     app->form().findChild<QMenu*>(QStringLiteral("keta_kotei")),
                     app->form().findChild<QMenu*>(QStringLiteral("help_menu"))})
        for (QAction* a : m->actions()) items << a->text();
    EXPECT_EQ(
        items,
        (QStringList{QStringLiteral("桁数固定"), QStringLiteral("桁数自動"), QString(),
                     QStringLiteral("撮影日時順に並べる"),
                     QStringLiteral("関連ファイルも同じ名前にする"), QStringLiteral("２桁(01-99)"),
                     QStringLiteral("３桁(001-999)"), QStringLiteral("４桁(0001-9999)"),
                     QStringLiteral("５桁(00001-99999)"), QStringLiteral("簡易マニュアル"),
                     QStringLiteral("使い方"), QStringLiteral("バージョン情報")}));
    EXPECT_TRUE(app->form().menu_action(ControlId::keta_auto)->isChecked());
}

// clang-format off
const Expected kAbout[] = {
    {"Command1", 1680, 2400,  735,  375, PG, 12,    true,  false, "Ｏ　Ｋ",                0,        0},
    {"Label1",    240,  120, 2295,  735, PG, 15.75, true,  true,  "クロナ\n　　ベル",      0x0000FF, 0},
    {"Label2",   2760,  600, 1095,  255, PG,  9.75, true,  true,  "Ver.1.02",              0xFF0000, 0},
    {"Label4",    120,  960, 4095, 1335, PG,  9.75, true,  false, nullptr,                 0,        0xFFFFC0},
};
// Label4 and Command1 of this window have no row; the test compares only their texts.
const Expected kManual[] = {
    {"Label1", 2280,  600, 4575,  495, PG, 15.75, true,  true,  "クロナベル", 0x0000FF, 0},
    {"Label2",  480, 1200, 6735,  975, PG, 12,    false, false, nullptr,      0x000000, 0},
    {"Label3",  480, 2160, 6615, 2295, PG,  9.75, false, false, nullptr,      0x0000FF, 0},
};
// clang-format on

TEST(SmallWindows, AboutWindowAsLaidOut) {
    // The window is never shown, so its layout, fonts and texts must be complete once the
    // constructor returns.
    AboutWindow about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("バージョン情報"));
    // In pixels the outer size is 293 by 217, of which the frame takes 6 and 22.
    EXPECT_EQ(about.size(), QSize(287, 195));  // outer 4400 x 3255 less the frame
    EXPECT_TRUE(about.windowFlags() & Qt::Tool);
    EXPECT_TRUE(about.isModal());
    EXPECT_TRUE(about.windowIcon().isNull());
    for (const auto& e : kAbout)
        expect_control(about.findChild<QWidget*>(QString::fromLatin1(e.name)), e);
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("Label4"))->text(),
              QStringLiteral("\n　　(C) 2026 Kronabel\n\n　Kronabel Project\n\n"
                             "https://kronabel.example.org/"));
    auto* picture = about.findChild<QLabel*>(QStringLiteral("Image1"));
    EXPECT_EQ(picture->geometry(), QRect(24, 80, 42, 42));
    EXPECT_EQ(picture->pixmap().size(), QSize(32, 32));
    // The picture is drawn over the credits box.
    const auto children = about.children();
    // Siblings are painted in the order of children(), later ones on top. Image1 (x 24 to 65, y 80
    // to 121) lies wholly within Label4 (x 8 to 280, y 64 to 152), so with the order reversed the
    // box would be painted over it.
    EXPECT_GT(children.indexOf(picture),
              children.indexOf(about.findChild<QLabel*>(QStringLiteral("Label4"))));
}

TEST(SmallWindows, ManualWindowAsLaidOut) {
    ManualWindow manual;
    EXPECT_EQ(manual.windowTitle(), QStringLiteral("　簡易マニュアル"));
    EXPECT_EQ(manual.size(), QSize(489, 355));
    for (const auto& e : kManual)
        expect_control(manual.findChild<QWidget*>(QString::fromLatin1(e.name)), e);
    const QString hints = manual.findChild<QLabel*>(QStringLiteral("Label3"))->text();
    // kManual gives nullptr for this text, so it is checked by its number of line breaks and by
    // one complete sample line, including the blank before its newline.
    EXPECT_EQ(hints.count(QLatin1Char('\n')), 10);
    EXPECT_TRUE(hints.contains(QStringLiteral(
        "１）数字による連続番号　　　　　　 file001.jpeg file002.jpeg・・・・file999.jpeg \n")));
    EXPECT_EQ(manual.findChild<QLabel*>(QStringLiteral("Label2"))->text().count(QLatin1Char('\n')),
              2);
    EXPECT_EQ(manual.findChild<QLabel*>(QStringLiteral("Label4"))->text(),
              QStringLiteral("このプログラムは、ファイル名を書き換えます。\n"
                             "すべて使用者の責任の元にご利用ください。"));
    EXPECT_EQ(manual.findChild<QAbstractButton*>(QStringLiteral("Command1"))->text(),
              QStringLiteral("戻　る"));
}

}  // namespace
}  // namespace kronabel::testing

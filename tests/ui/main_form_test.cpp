#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <QAccessible>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QUrl>

#include "support/held_photo_reader.h"
#include "support/test_photos.h"
#include "ui/folder_icons.h"
#include "window_fixture.h"

namespace kronabel::testing {
namespace {

using Names = std::vector<std::string>;

// GoogleTest builds a new object of this type for each test, so the window, folder and recorded
// messages of one test do not reach the next. Inheriting from WindowFixture lets test bodies use
// its members without a qualifier.
struct MainFormTest : ::testing::Test, WindowFixture {};

TEST_F(MainFormTest, StartsWithTheDefaultsShownAndTheFocusInTheBaseName) {
    // The three names cover the filter and the order: c.jpg falls outside *.TXT, a.TXT and b.txt
    // match whatever their case, and they are listed sorted although b.txt is given first. The
    // label therefore counts 2.
    open({"b.txt", "a.TXT", "c.jpg"});
    EXPECT_EQ(app->form().windowTitle(), QStringLiteral("Kronabel"));
    // The parentheses are needed when a braced list holds a comma: the preprocessor would
    // otherwise split it into further macro arguments. Lists of one name do without them.
    EXPECT_EQ(shown(ControlId::List1), (Names{"a.TXT", "b.txt"}));
    EXPECT_EQ(widget<QLabel>(ControlId::Label1)->text(), QStringLiteral("読込ファイル数　2　個"));
    EXPECT_EQ(widget<QLabel>(ControlId::Label5)->text(), QStringLiteral("クロナ ベル"));
    EXPECT_EQ(widget<QLabel>(ControlId::Label3)->text(), QString::fromStdString(dir.path()));
    EXPECT_EQ(widget<QPushButton>(ControlId::Command1)->text(), QStringLiteral("小文字"));
    auto* combo = widget<QComboBox>(ControlId::Combo1);
    EXPECT_EQ(combo->count(), 16);
    EXPECT_EQ(combo->currentText(), QStringLiteral("*.TXT"));
    EXPECT_TRUE(widget<QRadioButton>(ControlId::Option1)->isChecked());
    EXPECT_FALSE(widget(ControlId::Text1)->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), widget(ControlId::Text2));
    QTest::keyClick(widget(ControlId::Text2), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), widget(ControlId::Text6));
    EXPECT_FALSE(app->form().windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(app->form().windowFlags() & Qt::WindowMinimizeButtonHint);
    // An equal minimum and maximum means the user cannot resize the window.
    EXPECT_EQ(app->form().minimumSize(), app->form().maximumSize());
}

// A click on the window itself brings it back to the middle of the
// screen; a click on a label is not one on the window.
TEST_F(MainFormTest, AClickOnTheWindowItselfCentresIt) {
    open({});
    const QPoint centred = app->form().pos();
    const QPoint moved = centred + QPoint(30, 20);
    app->form().move(moved);
    QTest::mouseClick(widget(ControlId::Label5), Qt::LeftButton);
    EXPECT_EQ(app->form().pos(), moved);
    auto* inner = app->form().findChild<QWidget*>(QStringLiteral("inner"));
    QTest::mouseClick(inner, Qt::LeftButton, {}, QPoint(2, inner->height() - 2));
    EXPECT_EQ(app->form().pos(), centred);
}

TEST_F(MainFormTest, TypingARefusedCharacterGivesOneMessageAndEmptiesTheBox) {
    open({});
    // The keys arrive one by one: a and b go in, the slash raises the message and empties the box,
    // then c and d are typed into the empty box. Hence "cd" and not "abcd".
    type(ControlId::Text2, QStringLiteral("ab/cd"));
    EXPECT_EQ(dialogs.texts(), Names{"/  はファイル名としては使えません "});
    EXPECT_EQ(widget<QLineEdit>(ControlId::Text2)->text(), QStringLiteral("cd"));
    EXPECT_EQ(s().base_name, "cd");
    // The first message is removed here so that the next comparison sees only what the number box
    // causes.
    dialogs.shown.clear();
    widget<QLineEdit>(ControlId::Text6)->setFocus();
    // The refused x is the last key, so nothing refills the box after it is emptied, unlike in the
    // case above.
    type(ControlId::Text6, QStringLiteral("12x"));
    EXPECT_EQ(dialogs.texts(), Names{"半角の数字を入力してください"});
    EXPECT_EQ(widget<QLineEdit>(ControlId::Text6)->text(), QString());
}

TEST_F(MainFormTest, BoxesRefuseCharactersPastTheirMaximum) {
    open({});
    // Of the twelve characters typed, the two kanji and six letters stay and "ghij" is lost. The
    // start number likewise keeps five of seven digits. Neither case may bring up a message, which
    // sets an overlong entry apart from a refused character.
    type(ControlId::Text2, QStringLiteral("写真abcdefghij"));
    EXPECT_EQ(widget<QLineEdit>(ControlId::Text2)->text(), QStringLiteral("写真abcdef"));
    type(ControlId::Text6, QStringLiteral("1234567"));
    EXPECT_EQ(s().start_no, "12345");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainFormTest, PreviewBoxesHandTheFocusToTheBaseName) {
    open({});
    QTest::mouseClick(widget(ControlId::Text4), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), widget(ControlId::Text2));
}

TEST_F(MainFormTest, TypingInThePatternFieldChoosesNothing) {
    open({"a.txt", "b.jpg"});
    auto* combo = widget<QComboBox>(ControlId::Combo1);
    combo->setFocus();
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("*.JPG"));
    EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("*.JPG"));
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    widget(ControlId::Text2)->setFocus();  // the edit finishes
    EXPECT_EQ(s().ext_pattern, "*.TXT");
    EXPECT_EQ(shown(ControlId::List1), Names{"a.txt"});
    EXPECT_EQ(combo->count(), 16);
    combo->setCurrentIndex(2);
    emit combo->activated(2);  // an entry of the list chosen
    EXPECT_EQ(s().ext_pattern, "*.JPG");
    EXPECT_EQ(shown(ControlId::List1), Names{"b.jpg"});
}

TEST_F(MainFormTest, ClickedNamesMoveInClickOrderAndRowsFollowTheModel) {
    open({"A.TXT", "B.TXT", "C.TXT", "D.TXT"});
    // C is clicked before A, so the second list reads C, A. This order matters because the files
    // are numbered in the order of that list.
    click_name(ControlId::List1, "C.TXT");
    click_name(ControlId::List1, "A.TXT");
    EXPECT_EQ(shown(ControlId::List2), (Names{"C.TXT", "A.TXT"}));
    EXPECT_EQ(shown(ControlId::List1), (Names{"B.TXT", "D.TXT"}));
    // The row that follows a removed one is not chosen by the removal.
    click_name(ControlId::List1, "B.TXT");
    EXPECT_EQ(shown(ControlId::List1), Names{"D.TXT"});
    // A click in the second list sends the name back. C lands after D, so a returned name is
    // appended and not sorted into its old place; A and B remain and give the count of 2.
    click_name(ControlId::List2, "C.TXT");
    EXPECT_EQ(shown(ControlId::List1), (Names{"D.TXT", "C.TXT"}));
    EXPECT_EQ(widget<QLabel>(ControlId::Label2)->text(), QStringLiteral("選択ファイル数　2　個"));
    // The arrow keys choose too.
    list(ControlId::List1)->setFocus();
    // The first list holds D and C at this point. The key picks D, which joins the end of the
    // second list behind A and B.
    QTest::keyClick(list(ControlId::List1), Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(ControlId::List2), (Names{"A.TXT", "B.TXT", "D.TXT"}));
}

TEST_F(MainFormTest, WidthMenuFollowsThePattern) {
    open({});
    QAction* keta4 = app->form().menu_action(ControlId::keta_4);
    keta4->trigger();
    EXPECT_TRUE(keta4->isChecked());
    EXPECT_FALSE(app->form().menu_action(ControlId::keta_auto)->isChecked());
    EXPECT_EQ(widget<QLabel>(ControlId::Label8)->text(), QStringLiteral("桁数４桁固定"));
    // The second option shows a fixed width of three digits and locks both the settings menu and
    // the start number. The four digits chosen earlier are only set aside: going back to the first
    // option must show them again without a new choice.
    click(ControlId::Option2);
    EXPECT_EQ(widget<QLabel>(ControlId::Label8)->text(), QStringLiteral("桁数３桁固定"));
    QMenu* settings = app->form().findChild<QMenu*>(QStringLiteral("set_dat"));
    EXPECT_FALSE(settings->menuAction()->isEnabled());
    EXPECT_FALSE(widget(ControlId::Text6)->isEnabled());
    click(ControlId::Option1);
    EXPECT_EQ(widget<QLabel>(ControlId::Label8)->text(), QStringLiteral("桁数４桁固定"));
    EXPECT_TRUE(settings->menuAction()->isEnabled());
}

TEST_F(MainFormTest, AWholeRunThroughTheWindow) {
    // keep.jpg does not match the starting pattern, so it is never listed and must keep its name
    // and content through the run.
    open({"c.txt", "a.txt", "b.txt", "keep.jpg"});
    // Choosing c.txt by hand before moving the rest puts it first, giving the order c, a, b. The
    // contents read back below prove that c.txt became number 01, which the new names alone could
    // not show.
    click_name(ControlId::List1, "c.txt");
    click(ControlId::Command2);
    EXPECT_EQ(QApplication::focusWidget(), widget(ControlId::Text2));
    type(ControlId::Text2, QStringLiteral("scan"));
    std::vector<QString> progress;
    // The hook runs while the window is still in the middle of its work, the only time these texts
    // can be seen, since the run clears the boxes and hides the progress line afterwards. The
    // question is met with the last new name in the preview, the closing message with the last
    // pair in the progress line.
    dialogs.on_show = [&](const Message& m) {
        if (m.title == "変換終了")
            progress.push_back(widget<QPlainTextEdit>(ControlId::Text1)->toPlainText());
        if (m.buttons == Buttons::YesNo) {
            EXPECT_EQ(widget<QLineEdit>(ControlId::Text4)->text(), QStringLiteral("scan03.TXT"));
        }
    };
    click(ControlId::Command4);
    EXPECT_EQ(dir.read("scan01.TXT"), "content of c.txt");
    EXPECT_EQ(dir.read("scan02.TXT"), "content of a.txt");
    EXPECT_EQ(dir.read("scan03.TXT"), "content of b.txt");
    EXPECT_EQ(dir.read("keep.jpg"), "content of keep.jpg");
    // Comparing with a vector of one element also checks that the closing message came exactly
    // once.
    EXPECT_EQ(progress, std::vector<QString>{QStringLiteral("scan03.TXT ←　b.txt")});
    // After the run the window is back to an empty state. The three renamed files are not listed
    // again, hence the count of 0.
    EXPECT_TRUE(shown(ControlId::List1).empty());
    EXPECT_TRUE(shown(ControlId::List2).empty());
    EXPECT_EQ(widget<QLineEdit>(ControlId::Text2)->text(), QString());
    EXPECT_FALSE(widget(ControlId::Text1)->isVisible());
    EXPECT_EQ(widget<QLabel>(ControlId::Label1)->text(), QStringLiteral("読込ファイル数　0　個"));
}

TEST_F(MainFormTest, RealMessageBoxesAreAnsweredByTheirButtons) {
    open({"a.txt", "b.txt"}, true);
    click(ControlId::Command2);
    QString question, title;
    // The handler is set before the click, because a modal box holds up the click until it is
    // answered. The returned flag tells whether the handler ran at all; without checking it, a box
    // that never came would skip the expectations inside unnoticed.
    const auto asked = when_modal_shown([&](QWidget* box) {
        question = static_cast<QMessageBox*>(box)->text();
        title = box->windowTitle();
        EXPECT_EQ(static_cast<QMessageBox*>(box)->icon(), QMessageBox::Question);
        // With No as the default button, pressing Enter on the question does not start a run.
        EXPECT_TRUE(static_cast<QMessageBox*>(box)->defaultButton()->text().startsWith(
            QStringLiteral("いいえ")));
        // Plain text buttons, no style icons.
        for (const auto* button : box->findChildren<QAbstractButton*>())
            EXPECT_TRUE(button->icon().isNull()) << button->text().toStdString();
        // The completion message comes next.
        when_modal_shown([](QWidget* done) { press(done, QStringLiteral("OK")); });
        // This press lets the run go on to its completion box, so the handler for that box has to
        // be in place already.
        press(box, QStringLiteral("はい"));
    });
    click(ControlId::Command4);
    EXPECT_TRUE(*asked);
    EXPECT_EQ(question, QStringLiteral("変換を開始しても良いですか ?"));
    EXPECT_EQ(title, QStringLiteral("変換開始確認"));
    EXPECT_EQ(dir.names(), (Names{"01.TXT", "02.TXT"}));
}

// Only the checked width item shows a mark; the others show none, not even
// an empty box.
TEST_F(MainFormTest, OnlyTheCheckedWidthItemHasAMark) {
    open({});
    const auto marked = [&] {
        std::vector<ControlId> out;
        for (const auto id : {ControlId::keta_2, ControlId::keta_3, ControlId::keta_4,
                              ControlId::keta_5, ControlId::keta_auto}) {
            const QAction* action = app->form().menu_action(id);
            // A checkable but unchecked action may be drawn as an empty box. Requiring both
            // properties to agree means an unchecked item is not checkable either.
            EXPECT_EQ(action->isCheckable(), action->isChecked());
            if (action->isChecked()) out.push_back(id);
        }
        return out;
    };
    EXPECT_EQ(marked(), std::vector{ControlId::keta_auto});
    app->form().menu_action(ControlId::keta_3)->trigger();
    EXPECT_EQ(marked(), std::vector{ControlId::keta_3});
    // Triggering a checked, checkable action normally unchecks it, which would leave no width
    // chosen. The mark has to survive that.
    app->form().menu_action(ControlId::keta_3)->trigger();  // chosen again: stays
    EXPECT_EQ(marked(), std::vector{ControlId::keta_3});
}

// 設定 › 撮影日時順に並べる: unchecked at first, a mark while on, and
// List1 shows the photos in the order taken.
TEST_F(MainFormTest, ThePhotoOrderItemMarksItselfAndOrdersList1) {
    open({});
    ASSERT_TRUE(make_photo(dir / "A.JPG", TestPhoto{.taken = "2024:05:01 10:00:02"}));
    ASSERT_TRUE(make_photo(dir / "B.JPG", TestPhoto{.taken = "2024:05:01 10:00:01"}));
    app->model().user_chooses_pattern(2);  // *.JPG
    EXPECT_EQ(shown(ControlId::List1), (Names{"A.JPG", "B.JPG"}));
    QAction* item = app->form().menu_action(ControlId::satsuei_jun);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), QStringLiteral("撮影日時順に並べる"));
    auto* settings = app->form().findChild<QMenu*>(QStringLiteral("set_dat"));
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->actions().contains(item));
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(wait_until([&] {
        return shown(ControlId::List1) == Names{"B.JPG", "A.JPG"};
    })) << shown(ControlId::List1).size();
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(item->isCheckable());
    EXPECT_EQ(shown(ControlId::List1), (Names{"A.JPG", "B.JPG"}));
}

// With the order on, the dates are read off the window's thread: the
// window takes keys meanwhile, with List1 empty until the order is known,
// and the dates of a listing replaced meanwhile order nothing.
TEST_F(MainFormTest, ThePhotoOrderIsReadWhileTheWindowTakesInput) {
    HeldPhotoReader<Exiv2PhotoReader> reader;
    photos = &reader;
    open({});
    // Every read let through before the window goes, whatever the end.
    struct LetGo {
        HeldPhotoReader<Exiv2PhotoReader>& reader;
        std::unique_ptr<Application>& app;
        ~LetGo() {
            reader.allow(1000);
            app.reset();
        }
    } let_go{reader, app};
    for (const auto& [name, taken] : std::vector<std::pair<std::string, std::string>>{
             {"A.JPG", "2024:05:01 10:00:02"}, {"B.JPG", "2024:05:01 10:00:01"}})
        ASSERT_TRUE(make_photo(dir / name, TestPhoto{.taken = taken}));
    app->model().user_chooses_pattern(2);  // *.JPG
    QAction* order = app->form().menu_action(ControlId::satsuei_jun);
    order->trigger();
    EXPECT_TRUE(wait_until([&] { return reader.asked() == 1; }));
    EXPECT_EQ(shown(ControlId::List1), Names{});
    type(ControlId::Text2, QStringLiteral("ab"));
    EXPECT_EQ(widget<QLineEdit>(ControlId::Text2)->text(), QStringLiteral("ab"));
    reader.allow(1);
    EXPECT_TRUE(wait_until([&] { return shown(ControlId::List1) == Names{"B.JPG", "A.JPG"}; }));

    // Listed again, then turned off (name order at once) and on while the
    // first read is held: its dates, read before the last one begins,
    // leave List1 empty until the last one's come.
    app->model().user_chooses_pattern(2);
    EXPECT_TRUE(wait_until([&] { return reader.asked() == 2; }));
    order->trigger();
    EXPECT_EQ(shown(ControlId::List1), (Names{"A.JPG", "B.JPG"}));
    order->trigger();
    reader.allow(2);
    EXPECT_TRUE(wait_until([&] { return reader.asked() == 3; }));
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(shown(ControlId::List1), Names{});
    reader.allow(3);
    EXPECT_TRUE(wait_until([&] { return shown(ControlId::List1) == Names{"B.JPG", "A.JPG"}; }));
    // Each listing was read once.
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(reader.asked(), 3);
}

// 設定 › 関連ファイルも同じ名前にする: unchecked at first, a mark while on.
TEST_F(MainFormTest, TheCompanionsItemMarksItself) {
    open({});
    QAction* item = app->form().menu_action(ControlId::kanren);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), QStringLiteral("関連ファイルも同じ名前にする"));
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(app->model().state().kanren.checked);
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(app->model().state().kanren.checked);
}

// A screen reader announces each box and list by the caption beside it.
TEST_F(MainFormTest, BoxesAndListsHaveAccessibleNames) {
    open({});
    const std::pair<ControlId, const char*> expected[] = {
        {ControlId::Text2, "ファイル名"},
        {ControlId::Text6, "開始番号"},
        {ControlId::List1, "読込ファイル"},
        {ControlId::List2, "選択ファイル"},
        {ControlId::Dir1, "フォルダ"},
        {ControlId::Command2, "すべてを選択へ移す"},
        {ControlId::Command3, "すべてを読込へ戻す"}};
    for (const auto& [id, name] : expected) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget(id));
        // The lookup may yield null when a widget has no accessible interface, so the test stops
        // here before using the pointer.
        ASSERT_TRUE(a);
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(name));
    }
    // A drop-down is heard by the label that names it, then by its value.
    const std::pair<ControlId, const char*> boxes[] = {{ControlId::Combo1, "拡張子パターン"},
                                                       {ControlId::Drive1, "ドライブ"}};
    for (const auto& [id, name] : boxes) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget(id));
        const auto labels = a->relations(QAccessible::Label);
        // Exactly one label must be tied to the drop-down. The assertion also guards the first()
        // call below, which needs a list that is not empty.
        ASSERT_EQ(labels.size(), 1) << name;
        EXPECT_EQ(labels.first().first->text(QAccessible::Name), QString::fromUtf8(name));
        EXPECT_EQ(a->text(QAccessible::Value), qobject_cast<QComboBox*>(widget(id))->currentText());
    }
    for (const auto id : {ControlId::Text1, ControlId::Text3, ControlId::Text4, ControlId::Text5})
        EXPECT_FALSE(
            QAccessible::queryAccessibleInterface(widget(id))->text(QAccessible::Name).isEmpty());
}

// Exactly one object reports the focus to a screen reader: the control
// that has it, not also the current item of a list that has not.
TEST_F(MainFormTest, OnlyTheFocusedControlReportsFocus) {
    open({"a.txt", "b.txt"});
    const auto focused = [&] {
        QStringList out;
        // The walk goes down the accessible tree and notes the name of each object that claims the
        // focus. It is a std::function because a plain lambda cannot call itself by name, and it
        // skips null children.
        std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* a) {
            if (!a) return;
            if (a->state().focused) out << a->text(QAccessible::Name);
            for (int i = 0; i < a->childCount(); ++i) walk(a->child(i));
        };
        walk(QAccessible::queryAccessibleInterface(&app->form()));
        // The lists inside the drop-downs are walked separately, so that a current item in a
        // closed one is counted if it claims the focus. An extra entry makes the one-name
        // comparison below fail.
        for (const auto id : {ControlId::Combo1, ControlId::Drive1})
            walk(QAccessible::queryAccessibleInterface(widget<QComboBox>(id)->view()));
        return out;
    };
    widget(ControlId::Text2)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(focused(), QStringList{QStringLiteral("ファイル名")});
    // The folder list had the focus and a current folder; then the focus
    // went back to the base name.
    widget(ControlId::Dir1)->setFocus();
    QCoreApplication::processEvents();
    widget(ControlId::Text2)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(focused(), QStringList{QStringLiteral("ファイル名")});
}

// The accessible toggle action on a name chooses it, as a click does.
TEST_F(MainFormTest, TheAccessibleToggleActionChoosesAName) {
    open({"a.txt", "b.txt", "c.txt"});
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list(ControlId::List1));
    ASSERT_TRUE(view && view->tableInterface());
    // Row 1 is the second name, b.txt. Using a middle row shows that the action goes to the right
    // name and leaves the neighbours in order.
    QAccessibleInterface* cell = view->tableInterface()->cellAt(1, 0);
    ASSERT_TRUE(cell && cell->actionInterface());
    cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(ControlId::List2), (Names{"b.txt"}));
    EXPECT_EQ(shown(ControlId::List1), (Names{"a.txt", "c.txt"}));
    // Once b.txt has left, c.txt takes over its row. A selection left on that row would point at a
    // name nobody chose.
    EXPECT_TRUE(list(ControlId::List1)->selectionModel()->selectedIndexes().isEmpty());
}

// The confirmation shows every old → new pair on request, in a window over
// the box, which stays open with its answer to give; a short message's box
// is wide enough for its title.
TEST_F(MainFormTest, TheConfirmationListsEveryPairAndBoxesShowTheirTitle) {
    std::vector<std::string> files;
    for (int i = 1; i <= 100; ++i) files.push_back("f" + std::to_string(i) + ".txt");
    open(files, true);
    click(ControlId::Command2);
    QString summary, first, last, button;
    bool box_open_after = false;
    when_modal_shown([&](QWidget* box) {
        auto* open_details = box->findChild<QAbstractButton*>(QStringLiteral("details_button"));
        ASSERT_TRUE(open_details);
        button = open_details->text();
        when_modal_shown([&](QWidget* window) {
            auto* rows = window->findChild<QListView*>(QStringLiteral("details_rows"));
            summary = window->findChild<QLabel*>(QStringLiteral("details_summary"))->text();
            first = rows->model()->index(0, 0).data().toString();
            last = rows->model()->index(rows->model()->rowCount() - 1, 0).data().toString();
            QTest::keyClick(window, Qt::Key_Escape);
        });
        open_details->click();
        box_open_after = box->isVisible();
        press(box, QStringLiteral("いいえ"));
    });
    click(ControlId::Command4);
    EXPECT_EQ(button, QStringLiteral("詳細を表示..."));
    EXPECT_EQ(summary, QStringLiteral("100 個の名前を変えます。どの名前でも止まりません。"));
    EXPECT_EQ(first, QStringLiteral("f1.txt → 0001.TXT"));
    EXPECT_EQ(last, QStringLiteral("f100.txt → 0100.TXT"));
    EXPECT_TRUE(box_open_after);
    EXPECT_TRUE(dir.contents().count("f1.txt"));  // いいえ: nothing renamed
    app->form().menu_action(ControlId::keta_2)->trigger();
    int width = 0, needed = 0;
    when_modal_shown([&](QWidget* box) {
        width = box->width();
        needed = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar"))
                     .horizontalAdvance(box->windowTitle());
        press(box, QStringLiteral("OK"));
    });
    click(ControlId::Command4);
    EXPECT_GE(width, needed + 100);
}

TEST_F(MainFormTest, InputDuringARunIsDroppedAndACloseIsHeld) {
    open({"a.txt", "b.txt", "c.txt"});
    click(ControlId::Command2);
    int pumped = 0;
    bool menu_opened = true;
    dialogs.on_show = [&](const Message& m) {
        if (m.title != "変換開始確認") return;
        // Queue input and a close for the first pump of the run.
        QTimer::singleShot(0, [&] {
            ++pumped;
            QTest::keyClicks(widget(ControlId::Text2), QStringLiteral("zz"));
            // The window's own controls take none of it: a press on the
            // menu bar opens no menu.
            auto* bar = app->form().findChild<QMenuBar*>();
            QTest::mouseClick(bar, Qt::LeftButton, {},
                              bar->actionGeometry(bar->actions().front()).center());
            menu_opened = QApplication::activePopupWidget() != nullptr;
            if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
            click(ControlId::Command3);
            app->form().close();
        });
    };
    click(ControlId::Command4);
    EXPECT_EQ(pumped, 1);
    EXPECT_FALSE(menu_opened);
    EXPECT_EQ(dir.names(), (Names{"01.TXT", "b.txt", "c.txt"}));
    EXPECT_EQ(s().base_name, "");
    EXPECT_TRUE(app->model().closing());
    EXPECT_FALSE(app->form().isVisible());
}

}  // namespace
}  // namespace kronabel::testing

namespace kronabel::testing {
namespace {

TEST_F(MainFormTest, FolderListOpensAFolderOnDoubleClickOrEnter) {
    std::filesystem::create_directories(dir / "b10");
    std::filesystem::create_directories(dir / "b9/inner");
    std::filesystem::create_directories(dir / ".hidden");
    dir.write("b9/inner/x.txt", "x");
    dir.write("b9/y.txt", "y");
    open({"top.txt"});
    auto* folders = widget<QListWidget>(ControlId::Dir1);
    const auto lines = [&] {
        QStringList out;
        for (int i = 0; i < folders->count(); ++i) out << folders->item(i)->text().trimmed();
        return out;
    };
    // The root, the chain down to the start folder, its subfolders.
    QStringList expected{QStringLiteral("/")};
    for (const auto& part : std::filesystem::path(dir.path()).relative_path())
        expected << QString::fromStdString(part.string());
    expected << QStringLiteral("b9") << QStringLiteral("b10");
    EXPECT_EQ(lines(), expected);
    // Each folder two blanks further in than the one it is in.
    for (int i = 0; i < folders->count(); ++i) {
        const QString text = folders->item(i)->text();
        const int depth = std::min(i, folders->count() - 2);
        EXPECT_EQ(text.size() - text.trimmed().size(), 2 * depth) << text.toStdString();
    }
    // A single click only highlights.
    QListWidgetItem* b9 = folders->findItems(QStringLiteral("b9"), Qt::MatchEndsWith).front();
    QTest::mouseClick(folders->viewport(), Qt::LeftButton, {},
                      folders->visualItemRect(b9).center());
    EXPECT_EQ(shown(ControlId::List1), Names{"top.txt"});
    QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {},
                       folders->visualItemRect(b9).center());
    EXPECT_EQ(s().Dir1.path, dir / "b9");
    EXPECT_EQ(shown(ControlId::List1), Names{"y.txt"});
    EXPECT_EQ(lines().back(), QStringLiteral("inner"));
    folders->setCurrentRow(folders->count() - 1);
    QTest::keyClick(folders, Qt::Key_Return);
    EXPECT_EQ(shown(ControlId::List1), Names{"x.txt"});
    EXPECT_EQ(widget<QLabel>(ControlId::Label3)->text(), QString::fromStdString(dir / "b9/inner"));
}

TEST_F(MainFormTest, AHundredThousandNamesStayUsable) {
    // Each descriptor is closed as soon as its empty file exists; keeping them open would run into
    // the limit on open files long before the last name.
    for (int i = 0; i < 100000; ++i)
        close(creat((dir / ("IMG_" + std::to_string(i) + ".TXT")).c_str(), 0600));
    open({});
    EXPECT_EQ(list(ControlId::List1)->model()->rowCount(), 100000);
    click_name(ControlId::List1, "IMG_2.TXT");
    EXPECT_EQ(shown(ControlId::List2), Names{"IMG_2.TXT"});
    click(ControlId::Command2);
    EXPECT_EQ(list(ControlId::List2)->model()->rowCount(), 100000);
    EXPECT_EQ(widget<QLabel>(ControlId::Label2)->text(),
              QStringLiteral("選択ファイル数　100000　個"));
    click(ControlId::Command3);
    EXPECT_EQ(list(ControlId::List1)->model()->rowCount(), 100000);
    // IMG_2.TXT was moved first, so it heads the second list, and moving everything back keeps
    // that order. A fresh sort would put IMG_0.TXT in front.
    EXPECT_EQ(shown(ControlId::List1).front(), "IMG_2.TXT");
}

}  // namespace
}  // namespace kronabel::testing

namespace kronabel::testing {
namespace {

TEST(DriveList, AsksForTheDrivesEachTimeItOpens) {
    auto drives = std::make_unique<FakeDrives>();
    FakeDrives& fake = *drives;
    FakeDialogs dialogs;
    Application::Options options;
    options.dialogs = &dialogs;
    options.drives = std::move(drives);
    Application app(std::move(options));
    app.show();
    auto* box = qobject_cast<QComboBox*>(app.form().control(ControlId::Drive1));
    EXPECT_EQ(box->count(), 2);
    // A label that only repeats the mount point is not shown again.
    EXPECT_EQ(box->itemText(0), QStringLiteral("/"));
    fake.drives.push_back({"/media/new", "NEW"});
    fake.drives.push_back({"/media/bare", ""});
    box->showPopup();
    EXPECT_EQ(box->count(), 4);
    EXPECT_EQ(box->itemText(2), QStringLiteral("/media/new  [NEW]"));
    EXPECT_EQ(box->itemText(3), QStringLiteral("/media/bare"));
    EXPECT_EQ(box->currentIndex(), 0);  // still the drive chosen
    box->hidePopup();
    // Each entry chosen changes to its drive, the first one too.
    fake.changes.clear();
    for (const int index : {1, 0}) {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    EXPECT_EQ(fake.changes, (std::vector<std::string>{"/media/card", "/"}));
    // A card taken out while chosen stays the chosen entry, at the end.
    box->setCurrentIndex(1);
    emit box->activated(1);
    std::erase_if(fake.drives, [](const Drive& d) { return d.root == "/media/card"; });
    box->showPopup();
    box->hidePopup();
    EXPECT_EQ(box->count(), 4);
    EXPECT_EQ(box->currentIndex(), 3);
    EXPECT_EQ(box->currentText(), QStringLiteral("/media/card  [card]"));
}

}  // namespace
}  // namespace kronabel::testing

namespace kronabel::testing {
namespace {

// Drops as a file manager makes them: a list of file URLs, the local
// `path` after `before`.
void drop_on(QWidget* target, const std::string& path, QList<QUrl> before = {}) {
    QMimeData data;
    before << QUrl::fromLocalFile(QString::fromStdString(path));
    data.setUrls(before);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &drop);
    QCoreApplication::processEvents();
}

TEST_F(MainFormTest, ADroppedFolderOrFileOpensItsFolder) {
    open({"a.txt"});
    std::filesystem::create_directories(dir / "scans");
    dir.write("scans/s1.txt", "1");
    dir.write("scans/s2.txt", "2");
    // Onto the base name box: the folder opens, the box takes no text.
    drop_on(widget(ControlId::Text2), dir / "scans");
    EXPECT_EQ(shown(ControlId::List1), (Names{"s1.txt", "s2.txt"}));
    EXPECT_EQ(widget<QLabel>(ControlId::Label3)->text(), QString::fromStdString(dir / "scans"));
    EXPECT_EQ(widget<QLineEdit>(ControlId::Text2)->text(), QString());
    EXPECT_TRUE(dialogs.shown.empty());
    // A file stands for its folder; what is not a local file is passed by.
    drop_on(list(ControlId::List2)->viewport(), dir / "a.txt",
            {QUrl(QStringLiteral("https://example.com/photos/"))});
    EXPECT_EQ(shown(ControlId::List1), Names{"a.txt"});
    // A folder that cannot be opened lists as empty, as choosing it would.
    drop_on(&app->form(), dir / "gone/");
    EXPECT_TRUE(shown(ControlId::List1).empty());
    EXPECT_TRUE(dialogs.shown.empty());
}

// The folder rows show the program's own pictures: open ones down to the
// folder shown, closed ones for its subfolders, even where the desktop's
// icon theme has folders of its own (they are never looked up).
TEST_F(MainFormTest, FolderRowsShowTheProgramsOwnPicturesNotTheThemes) {
    TempFolder theme_root;
    std::filesystem::create_directories(theme_root / "red/16x16/places");
    theme_root.write("red/index.theme",
                     "[Icon Theme]\nName=red\nDirectories=16x16/places\n\n"
                     "[16x16/places]\nSize=16\nType=Fixed\n");
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    for (const char* name : {"folder", "folder-open"})
        ASSERT_TRUE(red.save(QString::fromStdString(theme_root / "red/16x16/places/") +
                             QString::fromLatin1(name) + QStringLiteral(".png")));
    const QStringList paths = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    QIcon::setThemeSearchPaths({QString::fromStdString(theme_root.path())});
    QIcon::setThemeName(QStringLiteral("red"));
    std::filesystem::create_directories(dir / "sub");
    open({"a.txt"});
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(theme);
    const auto picture = [](const QIcon& icon) {
        return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    auto* folders = widget<QListWidget>(ControlId::Dir1);
    ASSERT_GE(folders->count(), 2);
    for (int i = 0; i < folders->count(); ++i) {
        const bool sub = i == folders->count() - 1;
        SCOPED_TRACE(folders->item(i)->text().toStdString());
        EXPECT_EQ(picture(folders->item(i)->icon()),
                  picture(sub ? closed_folder_icon() : open_folder_icon()));
    }
    EXPECT_NE(picture(open_folder_icon()), picture(closed_folder_icon()));
    EXPECT_NE(picture(open_folder_icon()).pixelColor(4, 8), QColor(Qt::red));
}

// A folder given on the command line opens as a drop does: the folder
// list shows it as the current folder, the file list its files.
TEST_F(MainFormTest, AFolderGivenOnTheCommandLineShowsInTheFolderList) {
    open({"a.txt"});
    std::filesystem::create_directories(dir / "scans");
    dir.write("scans/s1.txt", "1");
    auto* folders = widget<QListWidget>(ControlId::Dir1);
    const auto current_folder = [&] {
        const auto selected = folders->selectedItems();
        return selected.size() == 1 ? selected.front()->text().trimmed() : QString();
    };
    app->open_from_command_line(dir / "scans");
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(ControlId::List1), Names{"s1.txt"});
    EXPECT_EQ(current_folder(), QStringLiteral("scans"));
    // A file stands for its folder.
    app->open_from_command_line(dir / "a.txt");
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(ControlId::List1), Names{"a.txt"});
    EXPECT_EQ(current_folder(),
              QString::fromStdString(std::filesystem::path(dir.path()).filename().string()));
    EXPECT_EQ(folders->item(folders->count() - 1)->text().trimmed(), QStringLiteral("scans"));
}

}  // namespace
}  // namespace kronabel::testing

namespace kronabel::testing {
namespace {

// 元に戻す stands above 終了, and can be chosen only after a run renamed.
TEST_F(MainFormTest, UndoItemFollowsTheRuns) {
    open({"a.txt", "b.txt"});
    QAction* undo = app->form().menu_action(ControlId::modosu);
    QAction* quit = app->form().menu_action(ControlId::owari);
    const auto file_menu = app->form().findChild<QMenu*>(QStringLiteral("file_menu"))->actions();
    // Comparing the whole list fixes the order of the two items and also that the menu holds
    // nothing else, not even a separator.
    EXPECT_EQ(file_menu, (QList<QAction*>{undo, quit}));
    EXPECT_EQ(undo->text(), QStringLiteral("元に戻す"));
    EXPECT_FALSE(undo->isEnabled());
    click(ControlId::Command2);
    type(ControlId::Text2, QStringLiteral("n"));
    click(ControlId::Command4);
    EXPECT_EQ(dir.names(), (Names{"n01.TXT", "n02.TXT"}));
    EXPECT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(dir.names(), (Names{"a.txt", "b.txt"}));
    EXPECT_EQ(shown(ControlId::List1), (Names{"a.txt", "b.txt"}));
    // The undo uses up the run it reversed, so the item is disabled again until another run
    // renames something.
    EXPECT_FALSE(undo->isEnabled());
}

}  // namespace
}  // namespace kronabel::testing

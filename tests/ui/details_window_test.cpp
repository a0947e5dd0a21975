// The confirmation's details window: every pair of a long run in one-line
// rows that scroll, the first stop chosen and centred.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include "ui/details_window.h"
#include "window_fixture.h"

namespace kronabel::testing {
namespace {

constexpr int kPairs = 32767;

// A run of `kPairs` files whose new names at rows 20,001 and 30,001 are
// taken, and one with a long old name.
std::shared_ptr<const RunDetails> long_run() {
    std::vector<NativePath> selection;
    FolderFacts facts;
    for (int i = 0; i < kPairs; ++i) {
        std::string name = "DSC_" + std::to_string(100000 + i) + ".JPG";
        if (i == 5) name = std::string(200, 'w') + ".JPG";
        selection.emplace_back(name);
        facts.entries.push_back({name, false});
    }
    facts.entries.push_back({"n20001.JPG", false});
    facts.entries.push_back({"n30001.JPG", true});
    return std::make_shared<const RunDetails>(run_details(
        selection, facts, [](std::size_t k) { return "n" + std::to_string(k + 1) + ".JPG"; },
        [](const NativePath&) { return false; }));
}

// Whether the whole height of the row is in view.
bool row_visible(QListView* view, int row) {
    const QRect r = view->visualRect(view->model()->index(row, 0));
    return r.top() >= 0 && r.bottom() <= view->viewport()->rect().bottom();
}

TEST(DetailsWindowTest, ServesEveryPairWithTheFirstStopChosenAndCentred) {
    DetailsWindow window(nullptr, long_run());
    window.show();
    QCoreApplication::processEvents();
    QListView* rows = window.rows();
    ASSERT_EQ(rows->model()->rowCount(), kPairs);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("変換の詳細"));
    // The summary first, above the list, on as many lines as it needs.
    auto* summary = window.findChild<QLabel*>(QStringLiteral("details_summary"));
    EXPECT_EQ(summary->text(), QStringLiteral("32767 個の名前を変えます。2 個の名前で止まります。"
                                              "最初に止まるのは 20001 行目です。"));
    EXPECT_TRUE(summary->isVisible());
    EXPECT_TRUE(summary->wordWrap());
    EXPECT_LE(summary->geometry().bottom(), rows->geometry().top());
    EXPECT_EQ(rows->model()->index(0, 0).data().toString(),
              QStringLiteral("DSC_100000.JPG → n1.JPG"));
    EXPECT_EQ(rows->model()->index(30000, 0).data().toString(),
              QStringLiteral("DSC_130000.JPG → n30001.JPG　（同じ名前のフォルダがあります）"));
    EXPECT_TRUE(rows->model()->index(20000, 0).data(Qt::ForegroundRole).isValid());
    EXPECT_FALSE(rows->model()->index(19999, 0).data(Qt::ForegroundRole).isValid());

    // The first stop is chosen and in the middle third of the list.
    EXPECT_EQ(rows->currentIndex().row(), 20000);
    const QRect current = rows->visualRect(rows->currentIndex());
    const int height = rows->viewport()->height();
    EXPECT_GT(current.center().y(), height / 3);
    EXPECT_LT(current.center().y(), height * 2 / 3);
    EXPECT_EQ(QApplication::focusWidget(), rows);

    // One line a row, a long one reached by scrolling sideways.
    const int line = rows->fontMetrics().height();
    EXPECT_LT(current.height(), 2 * line);
    EXPECT_EQ(rows->visualRect(rows->model()->index(5, 0)).height(), current.height());
    const QString longest = rows->model()->index(5, 0).data().toString();
    EXPECT_GE(rows->horizontalScrollBar()->maximum() + rows->viewport()->width(),
              rows->fontMetrics().horizontalAdvance(longest));

    // A useful share of the screen, and the window can be resized.
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_GE(window.height(), free.height() / 2);
    EXPECT_LE(window.height(), free.height());
    EXPECT_LE(window.width(), free.width());
    EXPECT_GT(height, 10 * line);
    EXPECT_NE(window.minimumSize(), window.maximumSize());
    EXPECT_TRUE(window.isSizeGripEnabled());
    window.resize(window.width() + 100, window.height() - 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(rows->viewport()->height(), height - 100);

    // The last row scrolls into view.
    EXPECT_FALSE(row_visible(rows, kPairs - 1));
    rows->scrollToBottom();
    EXPECT_TRUE(row_visible(rows, kPairs - 1));
}

// Each row is as wide as its whole text, the first and the stopping ones
// too, however many rows have longer names; the window for short rows is
// a third of the screen wide; shown again, it keeps the row the user is on.
TEST(DetailsWindowTest, EveryRowIsReadToItsEnd) {
    std::vector<NativePath> selection;
    FolderFacts facts;
    selection.emplace_back(std::string(60, 'L') + ".JPG");
    for (int i = 1; i < 100; ++i)
        selection.emplace_back("DSC_" + std::to_string(100000 + i) + "_abcdefghij.JPG");
    selection[50] = NativePath("a.JPG");
    selection[60] = NativePath("b.JPG");
    for (const auto& name : selection) facts.entries.push_back({name.native(), false});
    for (const int taken : {50, 60})
        facts.entries.push_back({"n" + std::to_string(taken) + ".JPG", false});
    DetailsWindow window(
        nullptr,
        std::make_shared<const RunDetails>(run_details(
            selection, facts, [](std::size_t k) { return "n" + std::to_string(k) + ".JPG"; },
            [](const NativePath&) { return false; })));
    window.show();
    QCoreApplication::processEvents();
    QListView* rows = window.rows();
    QAbstractItemModel* model = rows->model();
    EXPECT_EQ(model->index(60, 0).data().toString(),
              QStringLiteral("b.JPG → n60.JPG　（同じ名前のファイルがあります）"));
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const QString text = index.data().toString();
        EXPECT_GE(rows->visualRect(index).width(), rows->fontMetrics().horizontalAdvance(text))
            << row;
        EXPECT_EQ(index.data(Qt::ToolTipRole).toString(), text);
        EXPECT_EQ(index.data(Qt::AccessibleTextRole).toString(), text);
        EXPECT_EQ(index.data(Qt::ForegroundRole).value<QColor>(),
                  row == 50 || row == 60 ? QColor(0xC0, 0, 0) : QColor());
    }
    EXPECT_FALSE(model->data(QModelIndex(), Qt::DisplayRole).isValid());
    EXPECT_FALSE(model->index(0, 0).data(Qt::EditRole).isValid());
    EXPECT_EQ(model->rowCount(model->index(0, 0)), 0);
    EXPECT_EQ(rows->currentIndex().row(), 50);
    // The user moves on; the window hidden and shown again stays there.
    rows->setCurrentIndex(model->index(70, 0));
    window.hide();
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(rows->currentIndex().row(), 70);
}

// A photo whose companion's new name is taken is marked in the stop's
// colour on its own row too, and chosen as where the run stops.
TEST(DetailsWindowTest, APhotoStoppedByItsCompanionIsMarked) {
    FolderFacts facts;
    for (const char* name : {"a.JPG", "b.JPG", "b.CR2", "n1.CR2"}) facts.entries.push_back({name});
    DetailsWindow window(nullptr,
                         std::make_shared<const RunDetails>(run_details(
                             {"a.JPG", "b.JPG"}, facts,
                             [](std::size_t k) { return "n" + std::to_string(k) + ".JPG"; },
                             [](const NativePath&) { return false; }, {{1, "b.CR2", "n1.CR2"}})));
    window.show();
    QCoreApplication::processEvents();
    QAbstractItemModel* model = window.rows()->model();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(
        model->index(1, 0).data().toString(),
        QStringLiteral("b.JPG → n1.JPG　（関連ファイルの名前が使えないため、ここで止まります）"));
    for (const int row : {1, 2})
        EXPECT_EQ(model->index(row, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0xC0, 0, 0))
            << row;
    EXPECT_FALSE(model->index(0, 0).data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(window.rows()->currentIndex().row(), 1);
}

TEST(DetailsWindowTest, WithoutAStopTheFirstRowIsChosen) {
    auto details = std::make_shared<const RunDetails>(run_details(
        {"a.JPG", "b.JPG"}, {}, [](std::size_t k) { return "n" + std::to_string(k) + ".JPG"; },
        [](const NativePath&) { return false; }));
    DetailsWindow window(nullptr, details);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.rows()->currentIndex().row(), 0);
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("details_summary"))->text(),
              QStringLiteral("2 個の名前を変えます。どの名前でも止まりません。"));
    // Short rows: a third of the screen wide. A modal window, closed by
    // its own button, which says 閉じる and shows no icon.
    EXPECT_EQ(window.width(), QGuiApplication::primaryScreen()->availableGeometry().width() / 3);
    EXPECT_TRUE(window.isModal());
    auto* summary = window.findChild<QLabel*>(QStringLiteral("details_summary"));
    EXPECT_EQ(summary->buddy(), window.rows());
    EXPECT_TRUE(summary->textInteractionFlags() & Qt::TextSelectableByMouse);
    QPushButton* close = nullptr;
    for (auto* button : window.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("閉じる")) close = button;
    ASSERT_TRUE(close);
    EXPECT_TRUE(close->icon().isNull());
    EXPECT_GT(close->mapTo(&window, QPoint(0, 0)).y(), window.rows()->geometry().bottom());
    close->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace kronabel::testing

// The confirmation's details window: every pair of a long run in one-line
// rows that scroll, the first stop chosen and centred.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QListView>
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
}

}  // namespace
}  // namespace kronabel::testing

// The pump a run asks after each file it renames.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <thread>

#include "ui/qt_platform.h"

namespace kronabel::testing {
namespace {

TEST(QtEventPump, BetweenFilesRunsWhatWaitsAfterAPauseAndFarLessOftenThanAskedInARow) {
    QtEventPump pump;
    int delivered = 0;
    const auto post = [&] {
        QMetaObject::invokeMethod(
            qApp, [&] { ++delivered; }, Qt::QueuedConnection);
    };
    const auto pause = [&] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); };
    pause();
    post();
    pump.run_pending_between_files();
    EXPECT_EQ(delivered, 1);
    post();
    pause();
    pump.run_pending_between_files();
    EXPECT_EQ(delivered, 2);
    // Asked after each of many files in a row: a frame holds a great many
    // of them.
    constexpr int kAsks = 2000;
    for (int i = 0; i < kAsks; ++i) {
        post();
        pump.run_pending_between_files();
    }
    EXPECT_LT(delivered - 2, kAsks / 2);
    // Nothing is lost: the next ask after a pause runs all that waited.
    pause();
    pump.run_pending_between_files();
    EXPECT_EQ(delivered, 2 + kAsks);
    // Asked outside a run's files (the preview before a question), they
    // run every time.
    for (int i = 0; i < 3; ++i) {
        post();
        pump.run_pending();
        EXPECT_EQ(delivered, 2 + kAsks + i + 1);
    }
}

}  // namespace
}  // namespace kronabel::testing

// The confirmation with its details opened for 32,767 pairs (every old →
// new name listed, and each checked against the folder's names), against
// the same box shown without details.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTextEdit>

#include "app/application.h"
#include "bench_util.h"
#include "core/messages.h"
#include "core/run_preview.h"
#include "core/sequence_name.h"

using namespace kronabel;
using namespace kronabel::bench;

namespace {

constexpr int kPairs = 32767;

// Shows the box as the user sees it, with its details opened when it has
// any, and paints it once.
void show_box(const QString& details) {
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(text::kConfirmStartTitle),
                    QString::fromUtf8(text::kConfirmStart), QMessageBox::Yes | QMessageBox::No);
    if (!details.isEmpty()) box.setDetailedText(details);
    box.show();
    QCoreApplication::processEvents();
    if (!details.isEmpty()) {
        for (QAbstractButton* button : box.buttons())
            if (box.buttonRole(button) == QMessageBox::ActionRole) button->click();
        QCoreApplication::processEvents();
        box.findChild<QTextEdit*>()->grab();
    }
    box.grab();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's notes on window sizes are not results.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication qt(argc, argv);
    prepare_application();
    std::vector<NativePath> selection;
    FolderFacts folder;
    for (int i = 0; i < kPairs; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "DSC_%05d.JPG", i);
        selection.emplace_back(name);
        folder.entries.push_back({name, false});
    }
    compare(
        "confirmation_details_32767_vs_plain_box", 5, [] {}, [] { show_box({}); }, [] {},
        [&] {
            const std::string details =
                run_details(
                    selection, folder,
                    [](std::size_t k) {
                        return sequence_name(
                            "photo", numeric_part(static_cast<std::int64_t>(k) + 1, 6), "*.JPG");
                    },
                    [](const NativePath&) { return false; })
                    .text();
            show_box(QString::fromStdString(details));
        });
    const double opened = best_of(
        3, [] {},
        [&] {
            show_box(QString::fromStdString(
                run_details(
                    selection, folder,
                    [](std::size_t k) {
                        return sequence_name(
                            "photo", numeric_part(static_cast<std::int64_t>(k) + 1, 6), "*.JPG");
                    },
                    [](const NativePath&) { return false; })
                    .text()));
        });
    std::fprintf(stderr, "details of %d pairs opened in %.3f s\n", kPairs, opened);
}

// The confirmation's details for 32,767 pairs (every old → new name listed,
// each checked against the folder's names, the window opened and painted
// with its first stop in the middle), against the confirmation shown
// alone.
#include <QApplication>
#include <QMessageBox>

#include "app/application.h"
#include "bench_util.h"
#include "core/messages.h"
#include "core/run_preview.h"
#include "core/sequence_name.h"
#include "ui/details_window.h"

using namespace kronabel;
using namespace kronabel::bench;

namespace {

constexpr int kPairs = 32767;

// Shows the question as the user sees it and paints it once.
void show_box() {
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(text::kConfirmStartTitle),
                    QString::fromUtf8(text::kConfirmStart), QMessageBox::Yes | QMessageBox::No);
    box.show();
    QCoreApplication::processEvents();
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
    // One name taken halfway, so that the window opens there.
    folder.entries.push_back({"photo016384.JPG", false});
    const auto open_details = [&] {
        auto details = std::make_shared<const RunDetails>(run_details(
            selection, folder,
            [](std::size_t k) {
                return sequence_name("photo", numeric_part(static_cast<std::int64_t>(k) + 1, 6),
                                     "*.JPG");
            },
            [](const NativePath&) { return false; }));
        DetailsWindow window(nullptr, details);
        window.show();
        QCoreApplication::processEvents();
        window.grab();
    };
    compare(
        "confirmation_details_32767_vs_plain_box", 5, [] {}, show_box, [] {}, open_details);
    const double opened = best_of(
        3, [] {}, open_details);
    std::fprintf(stderr, "details of %d pairs opened in %.3f s\n", kPairs, opened);
}

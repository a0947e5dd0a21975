// Start to the first painted main window, and the peak memory of that
// start, against a minimal Qt Widgets window started the same way.
// The driver starts this program again as "kronabel" or "minimal"; each
// child quits when its window is first painted.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <cstdlib>
#include <cstring>

#include "app/application.h"
#include "bench_util.h"
#include "platform/single_instance.h"

extern char** environ;

using namespace kronabel;
using namespace kronabel::bench;

namespace {

// Ends the process once `window` has been painted: what is measured is
// the start, not the tear-down.
class QuitOnPaint final : public QObject {
  public:
    explicit QuitOnPaint(QWidget& window) { window.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) QTimer::singleShot(0, [] { std::_Exit(0); });
        return false;
    }
};

int child(int argc, char** argv, bool kronabel) {
    QApplication app(argc, argv);
    if (kronabel) {
        // What the program's start does.
        prepare_application();
        const SingleInstance instance;
        Application program;
        QuitOnPaint quit(program.form());
        program.show();
        return QApplication::exec();
    }
    // The smallest window a text program shows: one line of text.
    QWidget window;
    window.resize(691, 379);
    QLabel label(QStringLiteral("Kronabel"), &window);
    QuitOnPaint quit(window);
    window.show();
    return QApplication::exec();
}

struct Start {
    double seconds;
    long peak_kib;
};

Start start(const char* self, const char* mode) {
    char* args[] = {const_cast<char*>(self), const_cast<char*>(mode), nullptr};
    pid_t pid = 0;
    const auto begin = Clock::now();
    if (posix_spawn(&pid, self, nullptr, nullptr, args, environ) != 0) std::perror("posix_spawn");
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) < 0) std::perror("wait4");
    return {std::chrono::duration<double>(Clock::now() - begin).count(), usage.ru_maxrss};
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1) return child(argc, argv, std::strcmp(argv[1], "kronabel") == 0);
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    Folder folder;  // the start folder: a few files to list
    folder.fill(200, [](int i) { return numbered("IMG_", i, ".TXT"); });
    if (chdir(folder.path().c_str()) != 0) return 1;
    qputenv("XDG_RUNTIME_DIR", folder.path().c_str());
    std::vector<double> ours, minimal;
    long ours_kib = 0, minimal_kib = 0;
    for (int i = 0; i < 11; ++i) {
        const Start m = start(self.c_str(), "minimal");
        const Start k = start(self.c_str(), "kronabel");
        minimal.push_back(m.seconds);
        ours.push_back(k.seconds);
        minimal_kib = std::max(minimal_kib, m.peak_kib);
        ours_kib = std::max(ours_kib, k.peak_kib);
    }
    std::sort(ours.begin(), ours.end());
    std::sort(minimal.begin(), minimal.end());
    print_ratio("startup_vs_minimal_qt", ours[ours.size() / 2], minimal[minimal.size() / 2]);
    print_ratio("startup_memory_vs_minimal_qt", static_cast<double>(ours_kib),
                static_cast<double>(minimal_kib));
}

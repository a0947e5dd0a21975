// Start to the first painted main window, and the peak memory of that
// start, against a minimal Qt Widgets window started the same way: on the
// offscreen platform against a window of one Latin line and against one
// that shows the window's Japanese title (which loads a Japanese font, as
// the program does), and on a real X display (Xvfb) against the latter,
// where the first paint follows the window being mapped.
// The driver starts this program again as "kronabel", "minimal" or
// "japanese"; each child quits when its window is first painted.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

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

int child(int argc, char** argv, const std::string& mode) {
    QApplication app(argc, argv);
    if (mode == "kronabel") {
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
    window.setWindowTitle(QStringLiteral("Kronabel"));
    QLabel label(mode == "japanese" ? QStringLiteral("クロナ ベル") : QStringLiteral("Kronabel"),
                 &window);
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

// The median start time of each mode, over `rounds` alternating starts,
// and the peak memory of each.
std::map<std::string, Start> median_starts(const std::string& self,
                                           const std::vector<const char*>& modes, int rounds) {
    std::map<std::string, std::vector<double>> times;
    std::map<std::string, Start> out;
    for (int i = 0; i < rounds; ++i)
        for (const char* mode : modes) {
            const Start s = start(self.c_str(), mode);
            times[mode].push_back(s.seconds);
            out[mode].peak_kib = std::max(out[mode].peak_kib, s.peak_kib);
        }
    for (auto& [mode, t] : times) {
        std::sort(t.begin(), t.end());
        out[mode].seconds = t[t.size() / 2];
    }
    return out;
}

// A private X display for the children, or 0 where Xvfb is not there.
pid_t start_xvfb() {
    for (int n = 420; n < 460; ++n) {
        if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) continue;
        const std::string display = ":" + std::to_string(n);
        char* args[] = {const_cast<char*>("Xvfb"),         const_cast<char*>(display.c_str()),
                        const_cast<char*>("-screen"),      const_cast<char*>("0"),
                        const_cast<char*>("1280x1024x24"), const_cast<char*>("-nolisten"),
                        const_cast<char*>("tcp"),          nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, args, environ) != 0) return 0;
        for (int i = 0; i < 100; ++i) {
            if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) {
                usleep(200000);
                setenv("DISPLAY", display.c_str(), 1);
                return pid;
            }
            usleep(50000);
        }
        kill(pid, SIGTERM);
        return 0;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) return child(argc, argv, argv[1]);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    Folder folder;  // the start folder: a few files to list
    folder.fill(200, [](int i) { return numbered("IMG_", i, ".TXT"); });
    if (chdir(folder.path().c_str()) != 0) return 1;
    qputenv("XDG_RUNTIME_DIR", folder.path().c_str());
    auto offscreen = median_starts(self, {"minimal", "japanese", "kronabel"}, 11);
    print_ratio("startup_vs_minimal_qt", offscreen["kronabel"].seconds,
                offscreen["minimal"].seconds);
    print_ratio("startup_vs_japanese_window", offscreen["kronabel"].seconds,
                offscreen["japanese"].seconds);
    print_ratio("startup_memory_vs_minimal_qt", static_cast<double>(offscreen["kronabel"].peak_kib),
                static_cast<double>(offscreen["minimal"].peak_kib));
    if (const pid_t xvfb = start_xvfb()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        auto on_x = median_starts(self, {"japanese", "kronabel"}, 11);
        print_ratio("startup_on_x_vs_japanese_window", on_x["kronabel"].seconds,
                    on_x["japanese"].seconds);
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    } else {
        std::fprintf(stderr, "no Xvfb: the start on a real display is not measured\n");
    }
}

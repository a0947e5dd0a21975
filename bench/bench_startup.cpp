// Start to the first painted main window, and the peak memory of that
// start, against minimal Qt Widgets windows started the same way: on the
// offscreen platform against a window of one Latin line and against one
// that shows the window's Japanese title (which loads a Japanese font, as
// the program does); and on a real X display (Xvfb), where the first paint
// follows the window being mapped, against the latter and against a bare
// window of the same 26 standard controls in the same places and faces.
// The driver starts this program again as "kronabel", "minimal",
// "japanese" or "controls"; each child quits when its window is first
// painted.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "app/application.h"
#include "bench_util.h"
#include "layout/main_layout.h"
#include "platform/single_instance.h"
#include "ui/fonts.h"
#include "ui/twips.h"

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

// The standard Qt control of each kind of the main window's table, with
// its text, place and face, in a window with the same menu bar: what any
// Qt program showing these controls does, and nothing more.
QWidget* bare_control(const ControlLayout& c, QWidget* parent) {
    const QString text = QString::fromUtf8(c.text);
    switch (c.kind) {
        case Kind::Button:
            return new QPushButton(text, parent);
        case Kind::TextBox:
        case Kind::CaptionBox:
            return new QLineEdit(text, parent);
        case Kind::Option:
            return new QRadioButton(text, parent);
        case Kind::Combo:
        case Kind::DriveList: {
            auto* box = new QComboBox(parent);
            box->addItem(text);
            return box;
        }
        case Kind::List:
        case Kind::FolderList:
            return new QListWidget(parent);
        case Kind::Group:
            return new QGroupBox(text, parent);
        case Kind::MultiLine: {
            auto* edit = new QPlainTextEdit(parent);
            edit->hide();
            return edit;
        }
        case Kind::Label:
            return new QLabel(text, parent);
        case Kind::Line: {
            auto* line = new QFrame(parent);
            line->setFrameShape(QFrame::HLine);
            return line;
        }
    }
    return new QWidget(parent);
}

int bare_controls() {
    register_font_substitutes();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("クロナ ベル"));
    for (const char* menu : {"ファイル", "設定", "ヘルプ"})
        window.menuBar()->addMenu(QString::fromUtf8(menu));
    auto* inner = new QWidget(&window);
    window.setCentralWidget(inner);
    for (auto it = kMainLayout.rbegin(); it != kMainLayout.rend(); ++it) {
        QWidget* w = bare_control(*it, inner);
        w->setGeometry(twips_rect(it->left, it->top, it->width, it->height));
        if (it->font) w->setFont(face(it->font, it->points, it->bold, it->italic));
    }
    window.resize(691, 379);
    QuitOnPaint quit(window);
    window.show();
    return QApplication::exec();
}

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
    if (mode == "controls") return bare_controls();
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

// `rounds` starts of each mode, the modes alternating: each mode's start
// times in round order, and its peak memory.
struct Starts {
    std::map<std::string, std::vector<double>> seconds;
    std::map<std::string, long> peak_kib;
    // The ratios of `ours` to `baseline` in each round.
    std::vector<double> ratios(const std::string& ours, const std::string& baseline) {
        std::vector<double> out;
        for (std::size_t i = 0; i < seconds[ours].size(); ++i)
            out.push_back(seconds[ours][i] / seconds[baseline][i]);
        return out;
    }
};

Starts alternated_starts(const std::string& self, const std::vector<const char*>& modes,
                         int rounds) {
    Starts out;
    for (int i = 0; i < rounds; ++i)
        for (const char* mode : modes) {
            const Start s = start(self.c_str(), mode);
            out.seconds[mode].push_back(s.seconds);
            out.peak_kib[mode] = std::max(out.peak_kib[mode], s.peak_kib);
        }
    return out;
}

// A private X display for the children, or 0 where Xvfb is not there:
// the server picks a free display number and writes it to a pipe.
pid_t start_xvfb() {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return 0;
    const std::string fd = std::to_string(pipe_fds[1]);
    char* args[] = {const_cast<char*>("Xvfb"),
                    const_cast<char*>("-displayfd"),
                    const_cast<char*>(fd.c_str()),
                    const_cast<char*>("-screen"),
                    const_cast<char*>("0"),
                    const_cast<char*>("1280x1024x24"),
                    const_cast<char*>("-nolisten"),
                    const_cast<char*>("tcp"),
                    nullptr};
    // What the server says of the display numbers it passes over is not
    // for the reader of the figures.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, "Xvfb", &quiet, nullptr, args, environ) == 0;
    posix_spawn_file_actions_destroy(&quiet);
    close(pipe_fds[1]);
    std::string number;
    char c = 0;
    // The server writes the number once it accepts connections.
    while (started && read(pipe_fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipe_fds[0]);
    if (!started) return 0;
    if (number.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return 0;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return pid;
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
    auto offscreen = alternated_starts(self, {"minimal", "japanese", "kronabel"}, 11);
    print_ratios("startup_vs_minimal_qt", offscreen.ratios("kronabel", "minimal"));
    print_ratios("startup_vs_japanese_window", offscreen.ratios("kronabel", "japanese"));
    print_ratio("startup_memory_vs_minimal_qt", static_cast<double>(offscreen.peak_kib["kronabel"]),
                static_cast<double>(offscreen.peak_kib["minimal"]));
    if (const pid_t xvfb = start_xvfb()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        auto on_x = alternated_starts(self, {"japanese", "controls", "kronabel"}, 15);
        print_ratios("startup_on_x_vs_same_controls", on_x.ratios("kronabel", "controls"), 1.1);
        print_ratios("startup_on_x_vs_japanese_window", on_x.ratios("kronabel", "japanese"), 1.2);
        print_ratios("same_controls_on_x_vs_japanese_window", on_x.ratios("controls", "japanese"));
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    } else {
        std::fprintf(stderr, "no Xvfb: the start on a real display is not measured\n");
    }
}

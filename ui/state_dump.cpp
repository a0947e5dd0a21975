/*
 * Writes the visible state of the program's windows as lines of tab-separated fields, the first
 * naming the kind of line. The text is gathered afresh from the live widgets on each request, so
 * it must be made on the GUI thread. A request comes as a signal, whose handler only puts a byte
 * into a pipe; a socket notifier on the other end wakes the event loop, which handles waiting
 * input, gathers the text and replaces the file. An event filter on the application keeps the last
 * pointer place for the same text.
 */
#include "state_dump.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSocketNotifier>
#include <QStyleOptionComboBox>
#include <QTextStream>
#include <QToolTip>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

#include "count_label.h"
#include "drive_box.h"
#include "layout/main_layout.h"
#include "main_form.h"
#include "name_tip.h"
#include "photo_tip.h"

namespace kronabel {

namespace {

// A rectangle of `widget` in screen pixels: "x y width height".
QString place(const QWidget* widget, const QRect& local) {
    // Qt works in device-independent pixels, so position and size are scaled, each number rounded
    // by itself. At a ratio of 1.5, a 101 by 30 rectangle at global 10, 20 gives "15 30 152 45".
    const qreal ratio = widget->devicePixelRatioF();
    const QPoint at = widget->mapToGlobal(local.topLeft());
    return QStringLiteral("%1 %2 %3 %4")
        .arg(qRound(at.x() * ratio))
        .arg(qRound(at.y() * ratio))
        .arg(qRound(local.width() * ratio))
        .arg(qRound(local.height() * ratio));
}

// Keeps a field from breaking the line format: a tab becomes a space, and a line feed becomes a
// backslash and an n. The text is taken by value, so the caller's stays unchanged.
QString one_line(QString text) {
    return text.replace(QLatin1Char('\t'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

// Appends to a string it does not own, which must outlive it. An empty field still takes its
// column, so the fields after it keep their positions.
class Writer {
  public:
    explicit Writer(QString& out) : out_(out) {}
    void line(std::initializer_list<QString> fields) {
        QStringList parts;
        for (const auto& f : fields) parts << one_line(f);
        out_ += parts.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }

  private:
    QString& out_;
};

// The rows a view shows now, each with its place and whether its text is
// cut short; its row count and its current row.
void rows(Writer& out, const QString& name, const QAbstractItemView* view) {
    const QAbstractItemModel* model = view->model();
    // A view without a model counts as empty. The "rows" and "current" lines are written even
    // then, and the current row is -1 when there is none.
    const int count = model ? model->rowCount() : 0;
    out.line({QStringLiteral("rows"), name, QString::number(count)});
    out.line({QStringLiteral("current"), name, QString::number(view->currentIndex().row())});
    if (count == 0) return;
    const QRect area = view->viewport()->rect();
    QModelIndex first = view->indexAt(area.topLeft());
    // No item may lie at the very corner, for example when the view has a margin there; the search
    // then starts at the first row, and the rows above the area are skipped below.
    if (!first.isValid()) first = model->index(0, 0);
    for (int row = first.row(); row < count; ++row) {
        const QModelIndex index = model->index(row, 0);
        const QRect rect = view->visualRect(index);
        // Rows run downwards, so the first one below the area ends the search and a long list
        // costs no more than what it shows. bottom() is the last pixel inside: in an area 100
        // high, a row starting at 99 still counts and one at 100 does not.
        if (rect.top() > area.bottom()) break;
        if (!rect.intersects(area)) continue;
        // The place is clipped to the visible part, so its middle can be pointed at even when the
        // row is half scrolled out.
        out.line({QStringLiteral("row"), name, QString::number(row), index.data().toString(),
                  place(view->viewport(), rect.intersected(area)),
                  name_cut(*view, index) ? QStringLiteral("cut") : QStringLiteral("whole")});
    }
}

// What a drop-down's closed box shows, whether that fits its text field
// ("1" or "0"), that text's width and the field's width.
std::pair<QString, QString> closed_box(const QComboBox* box) {
    QStyleOptionComboBox option;
    // initFrom fills in only what any widget has, such as its rectangle, font and state. The style
    // also needs the combo box's own settings to place the text field, so they are set by hand.
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    option.subControls = QStyle::SC_All;
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, box);
    const auto* drives = qobject_cast<const DriveBox*>(box);
    const QString shown = drives ? drives->closed_text() : box->currentText();
    const int width = box->fontMetrics().horizontalAdvance(shown);
    // A text 80 wide in a field 95 wide gives "1 80 95"; an equal width still fits.
    return {shown, QStringLiteral("%1 %2 %3")
                       .arg(width <= field.width() ? 1 : 0)
                       .arg(width)
                       .arg(field.width())};
}

// The first cast that succeeds decides, so a derived type with a text of its own must be tested
// before its base. A widget of none of these types gives an empty string, and its "text" line then
// ends in an empty field.
QString shown_text(const QWidget* w) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) return edit->text();
    if (const auto* count = qobject_cast<const CountLabel*>(w)) return count->shown_lines();
    if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    if (const auto* box = qobject_cast<const QComboBox*>(w)) return box->currentText();
    if (const auto* group = qobject_cast<const QGroupBox*>(w)) return group->title();
    if (const auto* multi = qobject_cast<const QPlainTextEdit*>(w)) return multi->toPlainText();
    return {};
}

// The name of the main window's control that holds `w`, or of the
// drop-down whose open list it is.
QString control_name(const MainForm& form, const QWidget* w) {
    // A part inside a control, such as the line edit of an editable drop-down, is reported under
    // the control's name. An open list lies in a window of its own, where isAncestorOf on the
    // drop-down does not reach, so the box's view is asked separately.
    for (const auto& c : kMainLayout) {
        const QWidget* control = form.control(c.id);
        if (!control || !w) continue;
        if (control == w || control->isAncestorOf(w)) return QString::fromLatin1(c.name);
        if (const auto* box = qobject_cast<const QComboBox*>(control))
            if (box->view() == w || box->view()->isAncestorOf(w))
                return QString::fromLatin1(c.name) + QStringLiteral(".popup");
    }
    // Without a widget the answer is "none"; one outside the layout gives its object name, or its
    // class name if it has none.
    if (!w) return QStringLiteral("none");
    const QString name = w->objectName();
    return name.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : name;
}

// The last place the pointer was seen moving over a window of the program:
// a test moves it to a place of its choice and waits until the program has
// seen it, so that every earlier input has been handled too.
class PointerSeen final : public QObject {
  public:
    using QObject::QObject;
    // Stays at -1, -1 until a first move is seen.
    QPoint at{-1, -1};
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A filter on the application also sees events sent to objects that are not widgets, such
        // as the native window's QWindow; the check keeps the cast to QWidget below valid.
        if (event->type() == QEvent::MouseMove && watched->isWidgetType()) {
            const auto* move = static_cast<QMouseEvent*>(event);
            const qreal ratio = static_cast<QWidget*>(watched)->devicePixelRatioF();
            const QPointF global = move->globalPosition();
            // Scaled and rounded as in place(), so that both can be compared in screen pixels.
            at = QPoint(qRound(global.x() * ratio), qRound(global.y() * ratio));
        }
        // The event goes on to its receiver; the filter only watches.
        return false;
    }
};

// Null until serve_state_dump has set things up; state_text then leaves out the "pointer" line.
PointerSeen* pointer_seen = nullptr;
// The read end, then the write end. They are at file scope because the signal handler is given
// nothing but the signal's number.
int wake_fds[2] = {-1, -1};

// A signal can interrupt the program at any point, even inside an allocation, so nothing of Qt may
// be used here; write() is allowed. If the pipe is full the byte is lost without harm, as those
// waiting in it already ask for a dump.
void on_signal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = write(wake_fds[1], &byte, 1);
}

}  // namespace

QString state_text(const MainForm& form) {
    QString text;
    Writer out(text);
    const QWidget* active = QApplication::activeWindow();
    for (const QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        const Qt::WindowType type = top->windowType();
        // Tooltips are windows too, but they have lines of their own near the end.
        if (type == Qt::ToolTip) continue;
        // Must come before the popup test below: an open menu is a popup as well and would be
        // passed over there.
        if (const auto* menu = qobject_cast<const QMenu*>(top)) {
            for (QAction* action : menu->actions())
                out.line(
                    {QStringLiteral("menu"), menu->title(), action->text(),
                     place(menu, menu->actionGeometry(action)),
                     action->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"),
                     action->isChecked() ? QStringLiteral("checked") : QStringLiteral("-")});
            continue;
        }
        if (type == Qt::Popup) continue;  // a drop-down's list, below
        // The main window gets this line too, but its lists are written with its controls, under
        // their names.
        out.line({QStringLiteral("window"), top->windowTitle(), place(top, top->rect()),
                  top == active ? QStringLiteral("active") : QStringLiteral("inactive")});
        // The list of another window (the details), under the window's title.
        if (top != &form)
            if (const auto* view = top->findChild<const QAbstractItemView*>();
                view && view->isVisible())
                rows(out, top->windowTitle(), view);
    }
    out.line({QStringLiteral("focus"), control_name(form, QApplication::focusWidget())});
    const QMenuBar* bar = form.menuBar();
    for (QAction* action : bar->actions())
        out.line({QStringLiteral("menubar"), action->text(),
                  place(bar, bar->actionGeometry(action)),
                  action->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")});
    for (const auto& c : kMainLayout) {
        const QWidget* w = form.control(c.id);
        if (!w) continue;
        const QString name = QString::fromLatin1(c.name);
        out.line({QStringLiteral("control"), name, place(w, w->rect()),
                  w->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"),
                  w->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden")});
        out.line({QStringLiteral("text"), name, shown_text(w)});
        if (const auto* label = qobject_cast<const QLabel*>(w); label && label->wordWrap()) {
            // Whether every line of the label lies inside it: "1" or "0",
            // then the height its lines need and the height it has.
            const QRect room = label->contentsRect();
            // The rectangle is as wide as the label and far taller than its text, so only the
            // width makes lines wrap. Lines that need 48 in a label 40 high give "0 48 40".
            const int needed =
                label->fontMetrics()
                    .boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap, shown_text(w))
                    .height();
            out.line({QStringLiteral("lines"), name,
                      QStringLiteral("%1 %2 %3")
                          .arg(needed <= room.height() ? 1 : 0)
                          .arg(needed)
                          .arg(room.height())});
        }
        if (const auto* option = qobject_cast<const QRadioButton*>(w))
            out.line({QStringLiteral("checked"), name,
                      option->isChecked() ? QStringLiteral("1") : QStringLiteral("0")});
        if (const auto* box = qobject_cast<const QComboBox*>(w)) {
            const auto [shown, fits] = closed_box(box);
            out.line({QStringLiteral("closed"), name, shown, fits});
            const bool open = box->view()->isVisible();
            out.line({QStringLiteral("popup"), name,
                      open ? QStringLiteral("open") : QStringLiteral("closed")});
            // The same ".popup" name that control_name gives when the open list has the focus, so
            // the two lines can be matched.
            if (open) rows(out, name + QStringLiteral(".popup"), box->view());
        }
        if (const auto* view = qobject_cast<const QAbstractItemView*>(w)) rows(out, name, view);
    }
    if (QToolTip::isVisible()) out.line({QStringLiteral("tooltip"), QToolTip::text()});
    // The photo tip: the name whose photo it shows, its place and its
    // picture's, how the photo was turned, where the picture came from and
    // its caption.
    if (const PhotoTip* tip = form.photo_tip(); tip && tip->window()->isVisible()) {
        const QWidget* w = tip->window();
        // The labels are found by object name, so renaming them where they are made empties these
        // fields. A missing label or property leaves its field empty without moving the others.
        const auto* picture = w->findChild<const QLabel*>(QStringLiteral("photo_picture"));
        const auto* caption = w->findChild<const QLabel*>(QStringLiteral("photo_caption"));
        out.line({QStringLiteral("photo"), w->property("photo_name").toString(),
                  place(w, w->rect()), picture ? place(picture, picture->rect()) : QString(),
                  w->property("photo_orientation").toString(),
                  w->property("photo_source").toString(), caption ? caption->text() : QString()});
    }
    if (pointer_seen)
        out.line({QStringLiteral("pointer"),
                  QStringLiteral("%1 %2").arg(pointer_seen->at.x()).arg(pointer_seen->at.y())});
    return text;
}

// Needs the application object to exist already. The form is captured by reference in a connection
// that lasts as long as the application, so it must outlive the handling of events.
void serve_state_dump(const MainForm& form) {
    const QString file = qEnvironmentVariable("KRONABEL_STATE_DUMP");
    // With no file named or no pipe, nothing is installed and SIGUSR1 keeps the action it had. The
    // pipe must not block: the loop that empties it ends only when a read finds nothing.
    if (file.isEmpty() || pipe2(wake_fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    pointer_seen = new PointerSeen(qApp);
    qApp->installEventFilter(pointer_seen);
    auto* notifier = new QSocketNotifier(wake_fds[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [&form, file] {
        char bytes[64];
        // Empties the pipe, or the notifier would fire again at once. Several signals that came
        // close together are answered by one dump.
        while (read(wake_fds[0], bytes, sizeof bytes) > 0) {
        }
        // What is already queued (the input a test has just sent) is
        // handled before the state is read.
        QCoreApplication::processEvents();
        QFile part(file + QStringLiteral(".part"));
        if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
        part.write(state_text(form).toUtf8());
        part.close();
        // QFile::rename does not replace an existing file, so the old one goes first. For a moment
        // there is no file of that name, and a reader has to wait for it.
        QFile::remove(file);
        part.rename(file);
    });
    // Installed last, when the pipe and the notifier are ready for the handler's byte.
    struct sigaction action {};
    action.sa_handler = on_signal;
    // System calls the signal interrupts are resumed where the system can do so, instead of
    // failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR1, &action, nullptr);
}

}  // namespace kronabel

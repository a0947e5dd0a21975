/*
 * Catches drag and drop events for one window through an application-wide event filter, turns the
 * dragged URLs into a folder and hands that folder to a callback when the drop comes.
 */
#include "folder_drop.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <optional>
#include <system_error>

#include "qt_text.h"

namespace kronabel {

namespace {
// The folder a drop names: the first local file or folder of its list.
std::optional<NativePath> dropped_folder(const QMimeData* data) {
    if (!data || !data->hasUrls()) return std::nullopt;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        const NativePath path = local_path(url.toLocalFile());
        // With the error code, a path that is missing or can't be read does not throw; it counts
        // as a file.
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec)) return path.lexically_normal();
        // A dropped /a/b.txt gives /a.
        const NativePath parent = path.parent_path();
        return parent.empty() ? path : parent;
    }
    return std::nullopt;
}
}  // namespace

FolderDrop::FolderDrop(QWidget* window, std::function<void(const NativePath&)> open)
    : window_(window), open_(std::move(open)) {
    window_->setAcceptDrops(true);
    qApp->installEventFilter(this);
}

FolderDrop::~FolderDrop() {
    qApp->removeEventFilter(this);
}

bool FolderDrop::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_) return false;
    // Qt derives the drag enter and drag move events from QDropEvent, so one cast serves all three
    // types.
    auto* drop = static_cast<QDropEvent*>(event);
    const auto folder = dropped_folder(drop->mimeData());
    if (!folder) {
        drop->ignore();
        return true;  // nothing else of the window takes a drop
    }
    // A link action tells the source that nothing was moved, so it has no reason to delete its
    // files.
    drop->setDropAction(Qt::LinkAction);
    drop->accept();
    if (type == QEvent::Drop) open_(*folder);
    return true;
}

}  // namespace kronabel

/*
 * Shows a folder's place in its drive as a flat list that reads like a tree, with depth drawn as
 * leading spaces. A refill starts again from the drive's root, and each row carries its full path
 * as bytes beside the text shown. Activating a row only emits that path; the rows stay as they are
 * until show_folder is called again.
 */
#include "folder_list.h"

#include <algorithm>

#include "folder_icons.h"
#include "item_focus.h"
#include "qt_text.h"

namespace kronabel {

FolderList::FolderList(FileSystem& file_system, QWidget* parent)
    : WholeFrame<QListWidget>(parent), file_system_(file_system) {
    setUniformItemSizes(true);
    keep_current_only_while_focused(this);
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // The path is built before the signal goes out, so it outlives the row if a slot refills
        // the list.
        emit folder_opened(native_path(item->data(Qt::UserRole).toByteArray()));
    });
}

void FolderList::show_folder(const NativePath& folder, const Drive& drive,
                             const std::vector<Drive>& all_drives) {
    clear();
    const QIcon& open = open_folder_icon();
    const QIcon& closed = closed_folder_icon();
    int depth = 0;
    const auto add = [&](const NativePath& path, const std::string& text, const QIcon& icon) {
        auto* item =
            new QListWidgetItem(icon, QString(depth * 2, QLatin1Char(' ')) + qs(text), this);
        item->setData(Qt::UserRole, native_bytes(path));
        return item;
    };
    // The chain from the drive's root down to the folder.
    NativePath path = drive.root;
    QListWidgetItem* current = add(path, display_name(drive.root), open);
    // For root /a and folder /a/b/c this gives b/c: rows at depths 0, 1 and 2, subfolders at 3.
    const auto relative = folder.lexically_relative(drive.root);
    if (!relative.empty() && relative.native() != ".") {
        for (const auto& part : relative) {
            path /= part;
            ++depth;
            current = add(path, display_name(part), open);
        }
    }
    ++depth;
    for (const auto& sub : file_system_.list_subfolders(folder)) {
        const NativePath full = folder / sub;
        const bool is_drive =
            std::any_of(all_drives.begin(), all_drives.end(),
                        [&](const Drive& d) { return d.root.native() == full.native(); });
        if (!is_drive) add(full, display_name(sub), closed);
    }
    // Highlighted; the current item too only while the list has the focus.
    current->setSelected(true);
    if (hasFocus()) setCurrentItem(current);
}

}  // namespace kronabel

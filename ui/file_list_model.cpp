#include "file_list_model.h"

#include "qt_text.h"

namespace kronabel {

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() ||
        static_cast<std::size_t>(index.row()) >= names_.size())
        return {};
    return qs(display_name(names_[static_cast<std::size_t>(index.row())]));
}

// The window model reports a change after making it; the rows are
// announced here in the same order, before any view reads them again.
void FileListModel::appended(std::size_t first, std::size_t count) {
    beginInsertRows({}, static_cast<int>(first), static_cast<int>(first + count - 1));
    endInsertRows();
}

void FileListModel::removed(std::size_t row) {
    beginRemoveRows({}, static_cast<int>(row), static_cast<int>(row));
    endRemoveRows();
}

void FileListModel::cleared() {
    beginResetModel();
    endResetModel();
}

}  // namespace kronabel

#pragma once

#include <QAbstractListModel>
#include <vector>

#include "core/native_name.h"

namespace kronabel {

// One of the two file lists of the window model, as rows for a view. It
// follows the model's reports row by row; a refill is one reset.
class FileListModel final : public QAbstractListModel {
    Q_OBJECT
  public:
    explicit FileListModel(const std::vector<NativePath>& names, QObject* parent = nullptr)
        : QAbstractListModel(parent), names_(names) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(names_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override;

    void appended(std::size_t first, std::size_t count);
    void removed(std::size_t row);
    void cleared();

  private:
    const std::vector<NativePath>& names_;
};

}  // namespace kronabel

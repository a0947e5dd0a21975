#pragma once

#include <QObject>
#include <functional>

#include "core/native_name.h"

class QWidget;

namespace kronabel {

// A folder dropped anywhere on a window (from a file manager) opens it; a
// dropped file opens its folder. It takes the drop before the widget under
// the pointer does, so that a text box does not take the path as text.
class FolderDrop final : public QObject {
    Q_OBJECT
  public:
    FolderDrop(QWidget* window, std::function<void(const NativePath&)> open);
    ~FolderDrop() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* window_;
    std::function<void(const NativePath&)> open_;
};

}  // namespace kronabel

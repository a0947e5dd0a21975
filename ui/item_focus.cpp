#include "item_focus.h"

#include <QAbstractItemView>
#include <QEvent>

namespace kronabel {

namespace {

class CurrentWhileFocused final : public QObject {
  public:
    explicit CurrentWhileFocused(QAbstractItemView* view) : QObject(view), view_(view) {}

    bool eventFilter(QObject*, QEvent* event) override {
        QItemSelectionModel* selection = view_->selectionModel();
        if (!selection) return false;
        switch (event->type()) {
            case QEvent::FocusOut:
            case QEvent::Hide:
                selection->clearCurrentIndex();
                break;
            case QEvent::FocusIn: {
                const QModelIndexList selected = selection->selectedIndexes();
                if (!selected.isEmpty())
                    selection->setCurrentIndex(selected.first(), QItemSelectionModel::NoUpdate);
                break;
            }
            default:
                break;
        }
        return false;
    }

  private:
    QAbstractItemView* view_;
};

}  // namespace

void keep_current_only_while_focused(QAbstractItemView* view) {
    view->installEventFilter(new CurrentWhileFocused(view));
}

}  // namespace kronabel

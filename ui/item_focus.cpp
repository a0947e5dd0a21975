#include "item_focus.h"

#include <QAbstractItemView>
#include <QEvent>

namespace kronabel {

namespace {

class CurrentWhileFocused final : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The view may be half destroyed already (the focus leaves it then):
        // it is asked what it is, not assumed.
        auto* view = qobject_cast<QAbstractItemView*>(watched);
        QItemSelectionModel* selection = view ? view->selectionModel() : nullptr;
        if (!selection) return false;
        switch (event->type()) {
            case QEvent::FocusOut:
            case QEvent::Hide:
                // A drop-down reads its choice from its list's current row
                // after the list hides: the row is cleared only after that,
                // and only if the list has not taken the focus back.
                QMetaObject::invokeMethod(
                    view,
                    [view] {
                        if (!view->hasFocus() && view->selectionModel())
                            view->selectionModel()->clearCurrentIndex();
                    },
                    Qt::QueuedConnection);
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
};

}  // namespace

void keep_current_only_while_focused(QAbstractItemView* view) {
    view->installEventFilter(new CurrentWhileFocused(view));
}

}  // namespace kronabel

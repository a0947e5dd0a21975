/*
 * Shows a row's whole name in a tooltip when the view has no room for it. An event filter on the
 * viewport catches the tooltip request, finds the row under the pointer and asks name_cut whether
 * its text is wider than its visible space. That space comes from the style, given an option
 * filled in like the delegate's. The filter consumes every tooltip request it gets, so the view's
 * own tooltips do not appear.
 */
#include "name_tip.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QStyleOptionViewItem>
#include <QToolTip>
#include <algorithm>

namespace kronabel {

namespace {

// The row's text as the view's delegate lays it out: beside its icon,
// within the style's margins.
QRect text_rect(const QAbstractItemView& view, const QModelIndex& index, const QString& text) {
    QStyleOptionViewItem option;
    option.initFrom(view.viewport());
    option.font = view.font();
    option.rect = view.visualRect(index);
    option.text = text;
    option.features = QStyleOptionViewItem::HasDisplay;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    const QVariant icon = index.data(Qt::DecorationRole);
    if (icon.canConvert<QIcon>() && !icon.value<QIcon>().isNull()) {
        option.features |= QStyleOptionViewItem::HasDecoration;
        option.icon = icon.value<QIcon>();
        const QSize size = view.iconSize();
        const int metric = view.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view);
        // A view with no icon size set reports an invalid one; the style's small icon size then
        // stands in.
        option.decorationSize = size.isValid() ? size : QSize(metric, metric);
    }
    return view.style()->subElementRect(QStyle::SE_ItemViewItemText, &option, &view);
}

class WholeNameTip final : public QObject {
  public:
    // The view is also the parent, so the filter is destroyed with it.
    WholeNameTip(QAbstractItemView* view, std::function<bool(int)> shown_elsewhere)
        : QObject(view), view_(view), shown_elsewhere_(std::move(shown_elsewhere)) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ToolTip) return false;
        auto* help = static_cast<QHelpEvent*>(event);
        // The filter sits on the viewport, so the position is already in the coordinates indexAt()
        // expects.
        const QModelIndex index = view_->indexAt(help->pos());
        if (index.isValid() && name_cut(*view_, index) &&
            !(shown_elsewhere_ && shown_elsewhere_(index.row())))
            QToolTip::showText(help->globalPos(), index.data().toString().trimmed(),
                               view_->viewport(), view_->visualRect(index));
        else
            QToolTip::hideText();
        return true;
    }

  private:
    QAbstractItemView* view_;
    std::function<bool(int)> shown_elsewhere_;
};

}  // namespace

bool name_cut(const QAbstractItemView& view, const QModelIndex& index) {
    const QString text = index.data().toString();
    const QRect rect = text_rect(view, index, text);
    // Only what lies inside the viewport is seen, scrolled or not.
    const int seen =
        std::min(rect.right(), view.viewport()->width() - 1) - std::max(rect.left(), 0) + 1;
    // For example, text laid out from 20 to 219 in a viewport 150 wide is seen from 20 to 149,
    // which is 130 pixels; a name 140 wide is cut.
    return view.fontMetrics().horizontalAdvance(text) > seen;
}

void show_whole_names_in_tips(QAbstractItemView* view, std::function<bool(int)> shown_elsewhere) {
    view->viewport()->installEventFilter(new WholeNameTip(view, std::move(shown_elsewhere)));
}

}  // namespace kronabel

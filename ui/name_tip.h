#pragma once

#include <functional>

class QAbstractItemView;
class QModelIndex;

namespace kronabel {

// Whether the text of `index` is drawn cut short: wider than the part of
// its row that the view shows.
bool name_cut(const QAbstractItemView& view, const QModelIndex& index);

// A row whose name is cut short shows the whole name in a tooltip while
// the pointer rests on it; a row shown whole shows none, and so does a row
// for which `shown_elsewhere` says its whole name already shows (in the
// caption of its photo).
void show_whole_names_in_tips(QAbstractItemView* view,
                              std::function<bool(int row)> shown_elsewhere = {});

}  // namespace kronabel

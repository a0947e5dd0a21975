#pragma once

class QAbstractItemView;
class QModelIndex;

namespace kronabel {

// Whether the text of `index` is drawn cut short: wider than the part of
// its row that the view shows.
bool name_cut(const QAbstractItemView& view, const QModelIndex& index);

// A row whose name is cut short shows the whole name in a tooltip while
// the pointer rests on it; a row shown whole shows none.
void show_whole_names_in_tips(QAbstractItemView* view);

}  // namespace kronabel

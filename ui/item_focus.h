#pragma once

class QAbstractItemView;

namespace kronabel {

// A view's current item reports itself focused to screen readers, whether
// or not the view has the focus. This keeps a current item only while the
// view has the focus (or, for a drop-down's list, while it is shown), so
// that exactly one object reports focus; what is highlighted (the
// selection) stays, and the focus coming back takes it up again.
void keep_current_only_while_focused(QAbstractItemView* view);

}  // namespace kronabel

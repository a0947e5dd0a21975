#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace kronabel {

// A list of file names as the user chooses from them. A press on a name
// chooses it, every press counts, one below the last name none; the plain
// arrow keys choose the first name; Ctrl with the arrows, Home, End,
// PageUp, PageDown and typed letters move a cursor without choosing; Space
// and Enter choose the name at the cursor. The list box's own selection is
// never used, so that nothing but these moves a name. The list is drawn
// here (owner-drawn), with the cursor while it has the focus. A name too
// long for the list is shown whole in a tip while the pointer is over it,
// unless `shown_elsewhere` says the row's whole name shows already (in the
// caption of its photo).
class NameListBox {
  public:
    NameListBox(HWND list, COLORREF text, COLORREF back, std::function<void(int)> chosen,
                std::function<bool(int)> shown_elsewhere);
    ~NameListBox();
    NameListBox(const NameListBox&) = delete;
    NameListBox& operator=(const NameListBox&) = delete;

    void draw(const DRAWITEMSTRUCT& item) const;
    // After the row was taken out: the cursor stays on its row.
    void row_removed(int row);
    void cleared();
    int cursor() const { return cursor_; }
    void hide_tip();

  private:
    static LRESULT CALLBACK procedure(HWND list, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                      DWORD_PTR self);
    LRESULT handle(UINT message, WPARAM w, LPARAM l);
    bool key(WPARAM key);
    void move_cursor(int row);
    void search(wchar_t letter);
    int rows() const;
    int visible_rows() const;
    void show_tip(LPARAM point);

    HWND list_;
    COLORREF text_, back_;
    HBRUSH back_brush_;
    std::function<void(int)> chosen_;
    std::function<bool(int)> shown_elsewhere_;
    int cursor_ = -1;
    std::wstring typed_;
    ULONGLONG typed_at_ = 0;
    HWND tip_ = nullptr;
    int tip_row_ = -1;
    std::wstring tip_text_;
};

}  // namespace kronabel

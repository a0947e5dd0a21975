#pragma once

#include <windows.h>

#include <string>

namespace kronabel {

// MessageBoxW, with the box at least as wide as its title needs: the
// system sizes a message box by its text and buttons alone, so that a
// short text under a longer title (変換が終了しました。 under 変換終了) would
// cut the title to "…". The text and buttons stay centred.
int message_box(HWND owner, const std::wstring& text, const std::wstring& title, UINT flags);

}  // namespace kronabel

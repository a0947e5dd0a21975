#!/usr/bin/env bash
# What a Windows user downloads, under Wine on a private X display under
# openbox: the installer, clicked through in Japanese, installs for the
# user alone (no administrator rights) with a Start menu entry and
# "クロナベルで開く" on folders; the installed program, driven by real X
# input (xdotool; Wine's windows are X windows), renames the chosen names
# in the order chosen, checked on disk, whatever else is done to the
# window; each drop-down is chosen by a click, by Alt+Down and Enter and by
# the keys over the closed box, and shows its choice; the drive list
# reaches a second drive; its controls stand where the layout puts them,
# at 96 and at 144 DPI; a failed rename resets the run, undo puts the names
# back, a second start is refused; the uninstaller, in Japanese too, takes
# it all away. The faces the layout names are mapped to the IPA fonts in
# the test's Wine prefix, as a Japanese Windows has them. Pictures of the
# windows and the message boxes go to SHOTS, where it is given.
#   wine_display_test.sh SETUP.EXE WINEPREFIX [PROBE.EXE] [SHOTS]
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/own_network.sh"
setup=$(realpath "$1") probe=${3:+$(realpath "$3")} shots=${4:+$(realpath -m "$4")}
source "$here/../display/display.sh"
source "$here/wine_session.sh"
source "$here/../display/journey_steps.sh"
source "$here/../display/journey_table.sh"
source "$here/wine_journeys.sh"
details_probe=${probe:+$(dirname "$probe")/details_probe.exe}
for tool in import xmessage localedef convert exiftool; do
  command -v $tool >/dev/null || display_fail "no $tool"
done
wine_session_start "$2"
# A card in the second drive, named by its volume label.
printf 'KRONACARD\n' >"$card/.windows-label"

# The installer's and the uninstaller's pages, clicked through: each is
# checked to speak Japanese by its title, and its default button pressed.
ja=$work/locale
mkdir -p "$ja"
localedef -i ja_JP -f UTF-8 "$ja/ja_JP.UTF-8" 2>/dev/null
japanese() { LOCPATH=$ja LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 "$@"; }
# The window whose title begins with "$1", waiting up to 90 s.
titled() {
  local id
  for _ in $(seq 360); do
    id=$(xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -n 1)
    [[ -n $id ]] && { echo "$id"; return 0; }
    sleep 0.25
  done
  return 1
}
# Presses the default button of each page until the window is gone; the
# page after the progress comes by itself. Says whether it was shown.
click_through() {  # click_through TITLE PICTURE
  local id gone=0
  id=$(titled "$1") || { echo no; return; }
  settle 1
  picture "$id" "$2"
  for _ in $(seq 60); do
    id=$(xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -n 1)
    if [[ -z $id ]]; then
      ((++gone >= 3)) && break
    else
      gone=0
      xdotool windowactivate --sync "$id" 2>/dev/null
      xdotool key --clearmodifiers Return
    fi
    sleep 1.5
  done
  echo yes
}

user_dir=$WINEPREFIX/drive_c/users/$(whoami)
[[ -d $user_dir ]] || user_dir=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d \
  ! -name Public | head -n 1)
exe=$user_dir/AppData/Local/Programs/Kronabel/kronabel.exe
start_menu="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
open_command() {
  wine reg query 'HKCU\Software\Classes\Directory\shell\kronabel\command' /ve 2>/dev/null |
    tr -d '\r' | grep -c 'kronabel.exe" "%1"'
}
japanese wine "$setup" >/dev/null 2>&1 &
installer=$!
check "the installer speaks Japanese" "yes" "$(click_through "Kronabel セットアップ" installer)"
wait "$installer" 2>/dev/null
wine_session_end
check "the installer puts the program in the user's own folder" "yes" \
  "$([[ -f $exe ]] && echo yes || echo no)"
check "the installer makes a Start menu entry" "yes" \
  "$([[ -f "$start_menu/クロナベル.lnk" ]] && echo yes || echo no)"
check "the installer offers the program on folders" "1" "$(open_command)"
[[ -f $exe ]] || display_fail "nothing installed"

# The program the shared steps start: the installed one, under Wine.
program=$work/kronabel
printf '#!/bin/sh\nexec wine "%s" "$@"\n' "$exe" >"$program"
chmod +x "$program"
source "$here/../display/input_cases.sh"

# Clicks choose in click order; a whole numeric run renames them so. The
# controls stand where the layout puts them.
fresh || display_fail "no main window under Wine"
[[ -n $probe ]] && window_checks
list1_row 1
list1_row 0
finish "clicked names are renamed in click order" "b a c d e"

[[ -n $probe ]] && manual_checks
end_message_checks

# Every input case of the Linux program, once round.
input_cases 1

# The journeys table at 96 DPI.
[[ -n $probe ]] && at=96 && run_journeys

# A failed rename shows its message and resets the run: both lists
# emptied, so that nothing is left to rename until the folder is listed
# again. The second new name is taken by a folder.
make_folder "${files[@]}"
mkdir "$folder/x02.TXT"
start_program
arrow_all_right
click 96 132
xdotool type --delay 30 x
settle
click 96 304
if question=$(window 変換開始確認); then
  picture "$question" question
  xdotool windowactivate --sync "$question" 2>/dev/null
  key y
fi
if failure=$(window Kronabel "$main"); then
  picture "$failure" failure
  xdotool windowactivate --sync "$failure" 2>/dev/null
  key Return
fi
check "a failed rename shows its message" "shown" "${failure:+shown}"
check "the run stops at the failed name" "b.TXT c.TXT d.TXT e.TXT x01.TXT x02.TXT" "$(names)"
xdotool windowactivate --sync "$main" 2>/dev/null
settle 0.5
arrow_all_right
click 96 304
if none=$(window Kronabel "$main"); then  # ファイルが選択されていません。
  xdotool windowactivate --sync "$none" 2>/dev/null
  key Return
fi
check "after the failure nothing is left to rename" "nothing" "${none:+nothing}"
# The pattern chosen again from the pattern box lists the folder anew.
xdotool windowactivate --sync "$main" 2>/dev/null
click 664 58   # the pattern box's button
key Home Return  # *.TXT
run_all y || true
check "the folder listed again as the failure left it" "b c d e a" "$(order y)"
stop_program

# The question's details: a window of the program's own opened by the
# question's button, its list asking for each of its 300 rows only as it
# draws it, at 70 % of the screen's free area, the first row that would
# stop the run chosen in the middle (a folder whose name differs only in
# case: Windows takes it for the same name); End goes to the last row.
# When it closes, the question is still there to answer.
if [[ -n $details_probe && -f $details_probe ]]; then
  many=()
  for i in $(seq 1 300); do many+=("f$i.TXT"); done
  make_folder "${many[@]}"
  mkdir "$folder/X0150.TXT"
  start_program
  arrow_all_right
  click 96 132
  xdotool type --delay 30 x
  settle
  click 96 304
  bx=
  window 変換開始確認 >/dev/null &&
    read -r bx by _ <<<"$(wine "$details_probe" button 変換開始確認 "詳細を表示..." 2>/dev/null |
      tr -d '\r')"
  [[ $bx =~ ^[0-9]+$ ]] && xdotool mousemove "$bx" "$by" click 1
  if details=$(window 変換の詳細); then
    picture "$details" details
    read_details() { wine "$details_probe" 2>/dev/null | tr -d '\r'; }
    measured=$(read_details)
    check "the details: every row, from the program's own list" "rows: 300 owner data: yes" \
      "$(grep -E '^(rows|owner data):' <<<"$measured" | tr '\n' ' ' | sed 's/ $//')"
    check "the details open at 70 % of the free area, resizable" "share: 70% x 70% resizable: yes" \
      "$(grep -E '^(share|resizable):' <<<"$measured" | tr '\n' ' ' | sed 's/ $//')"
    check "the first stop is chosen in the middle" \
      "chosen: 150 chosen in the middle: yes chosen row: f150.TXT → x0150.TXT　（同じ名前のフォルダがあるため、ここで止まります）" \
      "$(grep -E '^chosen' <<<"$measured" | tr '\n' ' ' | sed 's/ $//')"
    xdotool windowactivate --sync "$details" 2>/dev/null
    key End
    # The list may take its key late on a loaded machine.
    for _ in $(seq 20); do
      at_end=$(read_details | grep -E '^(chosen|last row in view):' | tr '\n' ' ' | sed 's/ $//')
      [[ $at_end == "chosen: 300 "* ]] && break
      sleep 0.5
    done
    check "End scrolls to the last row" "chosen: 300 last row in view: f300.TXT → x0300.TXT" \
      "$at_end"
    picture "$details" details-end
    key Escape
    settle 0.5
  else
    check "the question's button opens the details" "shown" "no details window"
  fi
  check "the question stays when the details close" "shown" \
    "$(showing 変換開始確認 && ! showing 変換の詳細 && echo shown)"
  if question=$(window 変換開始確認); then
    xdotool windowactivate --sync "$question" 2>/dev/null
    key n
  fi
  check "no name changes before はい" "kept" \
    "$([[ -f $folder/f1.TXT && -f $folder/f300.TXT && ! -e $folder/x0001.TXT ]] && echo kept)"
  stop_program
fi

# 元に戻す from the menu, from the keyboard: the names are back.
fresh
run_all x || true
menu_title $file_menu
key Down Return  # 元に戻す
if question=$(window Kronabel "$main"); then
  picture "$question" undo
  xdotool windowactivate --sync "$question" 2>/dev/null
  key y
fi
settle 0.5
check "undo through the menu puts the names back" "a.TXT b.TXT c.TXT d.TXT e.TXT" "$(names)"

# A second start is refused with its message, and ends.
wine "$exe" >/dev/null 2>&1 &
second=$!
if refusal=$(window kronabel); then
  picture "$refusal" refusal
  check "a second start is refused" "refused" "refused"
  xdotool windowactivate --sync "$refusal" 2>/dev/null
  key Return
else
  check "a second start is refused" "refused" "no refusal"
fi
wait "$second" 2>/dev/null
stop_program

# Started on a folder, as Explorer's クロナベルで開く starts it: that
# folder is listed, and a whole run renames its files.
make_folder p.TXT q.TXT
other=$folder
make_folder
(cd "$folder" && exec "$program" "$(winepath -w "$other")" >/dev/null 2>&1) &
pid=$!
if main=$(window Kronabel); then
  eval "$(xdotool getwindowgeometry --shell "$main")"
  menu=$((HEIGHT - 335))
  xdotool windowactivate --sync "$main" 2>/dev/null
  settle 0.5
  folder=$other
  run_all s || true
fi
check "kronabel.exe FOLDER lists that folder" "s01.TXT s02.TXT" "$(names)"
stop_program

# At 144 DPI, as a Windows set to 150 %: every control where the layout
# puts it, no text cut, and the drop-downs chosen as at 96 DPI.
if [[ -n $probe ]]; then
  wine_session_registry 144
  dpi=144
  fresh
  read_state
  check "the window laid out at 144 DPI" 144 "$(shown dpi)"
  window_checks
  stop_program
  manual_checks
  end_message_checks
  fresh
  list1_row 1
  finish "144 DPI: a clicked name is renamed first" "b a c d e"
  at=144
  run_journeys
  wine_session_registry 96
  dpi=96
fi

japanese wine "${exe%/*}/uninstall.exe" >/dev/null 2>&1 &
check "the uninstaller speaks Japanese" "yes" "$(click_through "Kronabel アンインストール" uninstaller)"
wine_session_end
check "the uninstaller takes the program and its entries away" "no no 0" \
  "$([[ -e $exe ]] && echo yes || echo no) $([[ -e "$start_menu/クロナベル.lnk" ]] && echo yes || echo no) $(open_command)"
display_summary

#!/usr/bin/env bash
# The Windows program under Wine at 96 and at 144 DPI (a Windows set to
# 100 % and to 150 %), read from the screen: the underscore of
# IMG_0001.JPG shows in List1; the captions the layout sets bold (the
# option buttons, ファイル名, 開始番号) are drawn bold and the folder label
# regular; the question's details open within the screen's free area, with
# the summary, every row in view and the close button whole, and End
# brings the last row wholly into view. Pictures go to SHOTS, where given.
#   wine_dpi_test.sh KRONABEL.EXE PREFIX LAYOUT_PROBE.EXE DETAILS_PROBE.EXE [SHOTS]
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/own_network.sh"
exe=$(realpath "$1") probe=$(realpath "$3") details_probe=$(realpath "$4")
shots=${5:+$(realpath -m "$5")}
source "$here/../display/display.sh"
source "$here/wine_session.sh"
command -v import >/dev/null || display_fail "no import"
wine_session_start "$2"
program=$work/kronabel
printf '#!/bin/sh\nexec wine "%s" "$@"\n' "$exe" >"$program"
chmod +x "$program"

source "$here/wine_window_input.sh"
probe() { wine "$probe" "$@" 2>/dev/null | tr -d '\r'; }
# Waits up to 30 s until the probe's state line NAME reads VALUE.
wait_state() {
  local until=$((SECONDS + 30))
  until [[ $(probe state | sed -n "s|^$1: ||p") == "$2" ]]; do
    ((SECONDS < until)) || return 1
    sleep 0.5
  done
}
# The probe's answer less its figures in parentheses, one line.
verdicts() { sed 's/ (.*//' | tr '\n' ' ' | sed 's/ $//'; }
# The verdicts of `probe ARGS...` once they read EXPECTED, or after 30 s
# (a loaded machine paints the window late); the whole answer in $work/answer.
verdicts_of() {  # verdicts_of EXPECTED ARGS...
  local expected=$1 until=$((SECONDS + 30)) got
  shift
  while :; do
    got=$(probe "$@" | tee "$work/answer" | verdicts)
    [[ $got == "$expected" ]] || ((SECONDS >= until)) && break
    sleep 1
  done
  echo "$got"
}

# 300 photos; the 150th new name (x0150.JPG) is taken by a folder, in
# another case, so that its row carries the longest text.
names=()
for i in $(seq -f %04g 1 300); do names+=("IMG_$i.JPG"); done

for dpi in 96 144; do
  wine_session_registry "$dpi"
  make_folder "${names[@]}"
  mkdir "$folder/X0150.JPG"
  start_program || { check "$dpi DPI: the main window shows" shown "not shown"; continue; }
  weights="Option1: bold Option2: bold Label6: bold Text5: bold Label3: regular"
  check "$dpi DPI: bold where the layout says bold, the folder label regular" "$weights" \
    "$(verdicts_of "$weights" weight Option1 Option2 Label6 Text5 Label3)"
  cat "$work/answer"
  # *.JPG: the pattern box two rows on by the keys over the closed box
  # (a row chosen sends the focus to the base name box).
  for _ in 1 2; do
    click 600 58
    key Down
  done
  wait_state List1 "$(printf '%s / ' "${names[@]}" | sed 's| / $||')"
  settle 1
  picture "$main" "list-$dpi"
  shown="underscore: shown letters before it: drawn"
  check "$dpi DPI: IMG_0001.JPG shows its underscore in List1" "$shown" \
    "$(verdicts_of "$shown" underscore)"
  cat "$work/answer"

  click 354 149  # "→"
  click 96 132
  xdotool type --delay 30 x
  settle
  click 96 304  # 変　換　開　始
  bx=
  window 変換開始確認 >/dev/null &&
    read -r bx by _ <<<"$(wine "$details_probe" button 変換開始確認 "詳細を表示..." 2>/dev/null |
      tr -d '\r')"
  [[ $bx =~ ^[0-9]+$ ]] && xdotool mousemove "$bx" "$by" click 1
  if details=$(window 変換の詳細); then
    settle 1
    picture "$details" "details-$dpi"
    measured=$(wine "$details_probe" 2>/dev/null | tr -d '\r')
    check "$dpi DPI: the details laid out at the DPI" "dpi: $dpi" "$(grep '^dpi:' <<<"$measured")"
    check "$dpi DPI: the details within the free area, nothing cut" \
      "within the free area: yes summary whole: yes rows in view whole: yes close button whole: yes" \
      "$(grep -E '^(within|summary|rows in view|close)' <<<"$measured" | verdicts)"
    grep -E '^(share|summary|rows in view)' <<<"$measured"
    xdotool windowactivate --sync "$details" 2>/dev/null
    key End
    # The list may take its key late on a loaded machine.
    for _ in $(seq 40); do
      measured=$(wine "$details_probe" 2>/dev/null | tr -d '\r')
      [[ $measured == *"chosen: 300"* ]] && break
      sleep 0.5
    done
    check "$dpi DPI: End brings the last row wholly into view" \
      "last row in view: IMG_0300.JPG → x0300.JPG last row in view inside the list: yes" \
      "$(grep -E '^last row' <<<"$measured" | tr '\n' ' ' | sed 's/ $//')"
    check "$dpi DPI: the rows at the end whole" "rows in view whole: yes" \
      "$(grep '^rows in view' <<<"$measured" | verdicts)"
    picture "$details" "details-end-$dpi"
    key Escape
  else
    check "$dpi DPI: the question's button opens the details" shown "not shown"
  fi
  stop_program
done
display_summary

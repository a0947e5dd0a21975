#!/usr/bin/env bash
# The main window on a real X display under a window manager, driven only
# by real mouse and key events: the lists change only where the user
# chose a name, whatever else is done to the window. Each case ends with a
# whole run (everything left in List1 moved behind the selection by "→"),
# so that the new names on disk give the selection's order.
# The quick manual and the about window are saved as pictures into
# SHOTS, where it is given.
#   input_test.sh PROGRAM [ROUNDS] [SHOTS]
set -u
source "$(dirname "$0")/../support/own_network.sh"
program=$(realpath "$1") rounds=${2:-10} shots=${3:-}
source "$(dirname "$0")/display.sh"
display_start

source "$(dirname "$0")/input_cases.sh"
input_cases "$rounds"

# The question's details open from the keyboard in a window of their own,
# at a useful share of the screen, with the first row that would stop the
# run chosen in the middle of its list; End scrolls to the last row. When
# they close, the question is still there to answer. A short message's box
# is wide enough for its title.
# Where the chosen row's band (the selection's colour) stands in WINDOW:
# top, middle or bottom, or its place in pixels.
chosen_band() {
  local shot=$work/band.png rows height
  import -window "$1" "$shot" 2>/dev/null || { echo "no picture"; return; }
  height=$(identify -format %h "$shot")
  rows=$(convert "$shot" -fx "b > r + 0.3 ? 1 : 0" -colorspace gray -scale "1x$height!" \
    -depth 8 txt:- | awk -F'[,:() ]+' 'NR > 1 && $4 > 128 { print $2 }')
  [[ -z $rows ]] && { echo "no chosen row"; return; }
  local y=$(( ($(head -n 1 <<<"$rows") + $(tail -n 1 <<<"$rows")) / 2 ))
  if ((y * 4 < height)); then echo top
  elif ((y * 8 > height * 3 && y * 8 < height * 5)); then echo middle
  elif ((y * 4 > height * 3)); then echo bottom
  else echo "at $y of $height"; fi
}
# The band's place once it is EXPECTED, or what it is after 10 s: the
# window may paint late on a loaded machine.
band_when() {  # band_when WINDOW EXPECTED
  local seen
  for _ in $(seq 20); do
    seen=$(chosen_band "$1")
    [[ $seen == "$2" ]] && break
    sleep 0.5
  done
  echo "$seen"
}
names=()
for i in $(seq 1 300); do names+=("f$i.TXT"); done
make_folder "${names[@]}" && mkdir "$folder/x0150.TXT" && start_program
arrow_all_right
click 96 132
xdotool type --delay 30 x
settle
click 96 304
details=
if question=$(window 変換開始確認); then
  xdotool windowactivate --sync "$question" 2>/dev/null
  key Tab  # from いいえ to 詳細を表示...
  key space
  details=$(window 変換の詳細)
fi
check "the details open in a window of their own" "shown" "${details:+shown}"
if [[ -n $details ]]; then
  [[ -n $shots ]] && import -window "$details" "$shots/details.png"
  eval "$(xdotool getwindowgeometry --shell "$details")"
  check "the details take a useful share of the screen" "useful" \
    "$( ((HEIGHT * 2 >= 1024 && HEIGHT < 1024)) && echo useful || echo "${WIDTH}x$HEIGHT")"
  check "the first stop is chosen in the middle of the list" "middle" \
    "$(band_when "$details" middle)"
  key End
  check "End scrolls to the last row" "bottom" "$(band_when "$details" bottom)"
  [[ -n $shots ]] && import -window "$details" "$shots/details-end.png"
  key Escape
  settle 0.5
fi
check "the question stays when the details close" "shown" \
  "$(showing 変換開始確認 && ! showing 変換の詳細 && echo shown)"
showing 変換開始確認 && key n
check "no name changes before はい" "kept" \
  "$([[ -f $folder/f1.TXT && -f $folder/f300.TXT && ! -e $folder/x0001.TXT ]] && echo kept)"
stop_program
names=()
for i in $(seq 1 100); do names+=("f$i.TXT"); done
make_folder "${names[@]}" && start_program
arrow_all_right
click 75 -10   # 設定
key Down       # 桁数固定
key Right
key Return     # ２桁
click 96 304
settle 0.8
box=
for id in $(xdotool search --onlyvisible --name '^Kronabel$' 2>/dev/null); do
  [[ $id != "$main" ]] && box=$id
done
if [[ -n $box ]]; then
  width=$(xdotool getwindowgeometry "$box" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
  check "the box of a short message is wide enough for its title" "wide" \
    "$( ((width >= 180)) && echo wide || echo "$width px")"
  xdotool windowactivate --sync "$box" 2>/dev/null
  key Return
else
  check "the box of a short message is wide enough for its title" "wide" "no box"
fi
stop_program

display_summary

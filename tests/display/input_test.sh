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

# The question's details open from the keyboard and the box grows to show
# every pair; a short message's box is wide enough for its title.
make_folder a.TXT b.TXT c.TXT && start_program
arrow_all_right
click 96 304
if question=$(window 変換開始確認); then
  xdotool windowactivate --sync "$question" 2>/dev/null
  before=$(xdotool getwindowgeometry "$question" | sed -n 's/.*Geometry: [0-9]*x//p')
  key Tab         # from いいえ to 詳細を表示...
  key space
  settle 0.5
  after=$(xdotool getwindowgeometry "$question" | sed -n 's/.*Geometry: [0-9]*x//p')
  [[ -n $shots ]] && import -window "$question" "$shots/details.png"
  check "the details open and the box grows" "grown" "$( ((after > before + 40)) && echo grown || echo "$before -> $after")"
  key Escape
fi
showing 変換開始確認 && key n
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

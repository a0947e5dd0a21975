#!/usr/bin/env bash
# The journeys table (journey_table.sh) on the real Linux program: every
# control operated in each way a person operates it (the mouse, the keys,
# the wheel), on a real X display under a window manager, at Qt's scale
# factors 1 and 1.5. Each journey is checked on disk and on screen: the
# program writes what its windows show (KRONABEL_STATE_DUMP, on SIGUSR1),
# with every place in screen pixels, so that the journeys also point at
# what they read. Each window is saved as a picture at each scale into
# SHOTS and its frames are checked there.
#   journeys.sh PROGRAM [SHOTS] [SCALES]
set -u
# As root the journeys run in mount and network namespaces of their own
# (own_network.sh): the program's instances meet no other, and the card
# the drive list moves to is mounted where only this test sees it.
source "$(dirname "$0")/../support/own_network.sh"
program=$(realpath "$1") shots=${2:-} scales=${3:-"1 1.5"}
source "$(dirname "$0")/display.sh"
display_start
state=$work/state
window_seconds=60  # a loaded machine starts the program slowly
export KRONABEL_STATE_DUMP=$state

source "$(dirname "$0")/../support/state_dump.sh"
source "$(dirname "$0")/journey_steps.sh"
source "$(dirname "$0")/journey_table.sh"
me=linux
for tool in convert exiftool import identify; do command -v $tool >/dev/null || display_fail "no $tool"; done

# ---- reading the screen ------------------------------------------------

# A program that has ended gives no dump; the readings then say so.
refresh() { dump || true; }
closed_fits() { [[ $(field closed "$1" | cut -f2) == "1 "* ]]; }
yes_no() { "$@" && echo yes || echo no; }
# The text of the row of the list LIST that is its current one, and of its
# last row in view.
current_row_text() {
  local current
  current=$(field current "$1")
  awk -F'\t' -v n="$1" -v c="$current" '$1 == "row" && $2 == n && $3 == c { print $4; exit }' <<<"$shown"
}
last_row_text() { awk -F'\t' -v n="$1" '$1 == "row" && $2 == n { r = $4 } END { print r }' <<<"$shown"; }

# One reading of the table, from the last dump.
reading() {
  case $1 in
    focus) focus_of ;;
    tip) tooltip_of ;;
    photo) photo_name ;;
    photo.caption) photo_field 7 ;;
    menu) [[ -n $(awk -F'\t' '$1 == "menu"' <<<"$shown") ]] && echo open || echo closed ;;
    program) kill -0 "$pid" 2>/dev/null && echo running || echo ended ;;
    window:*) showing "${1#window:}" && echo shown || echo gone ;;
    details.chosen) current_row_text 変換の詳細 ;;
    details.last) last_row_text 変換の詳細 ;;
    menubar:*) field menubar "${1#menubar:}" | cut -f2 ;;
    menu:*) [[ -n $(menu_item_at "${1#menu:}") ]] && echo shown || echo gone ;;
    text:*) field text "${1#text:}" ;;
    *.open) field popup "${1%.open}" ;;
    *.top) field row "${1%.top}" | cut -f2 | sed 's/^ *//' ;;
    *.count) field rows "${1%.count}" ;;
    *.cursor) field current "${1%.cursor}" ;;
    *.fits) yes_no closed_fits "${1%.fits}" ;;
    *.lines) field lines "${1%.lines}" | cut -d' ' -f1 ;;
    *.checked) field checked "${1%.checked}" ;;
    *.enabled) [[ $(field control "${1%.enabled}" | cut -f2) == enabled ]] && echo yes || echo no ;;
    # The entry of the open list that is shown whole.
    *.whole) awk -F'\t' -v n="${1%.whole}.popup" '$1 == "row" && $2 == n && $6 == "whole" && $4 ~ /\[/ { print $4; exit }' <<<"$shown" ;;
    Combo1 | Drive1) field text "$1" ;;
    List1 | List2 | Dir1) visible_names "$1" ;;
    *) echo "(no reading $1)" ;;
  esac
}

# ---- acting --------------------------------------------------------------

to() { xdotool mousemove "$1" "$2"; }
# The arrow of a drop-down: the right end of its closed box.
arrow_at() { field control "$1" | cut -f1 | awk '{ print $1 + $3 - int($4 / 2), $2 + int($4 / 2) }'; }
# The place of CONTROL: a control of the main window, a menu of the menu
# bar, an item of the open menu, a button of the question.
place_of() {
  case $1 in
    menubar:*) menubar_at "${1#menubar:}" ;;
    menu:*) menu_item_at "${1#menu:}" ;;
    *) control_at "$1" ;;
  esac
}
# The list that shows the rows of CONTROL: a drop-down's open list.
rows_of_control() { case $1 in Combo1 | Drive1) echo "$1.popup" ;; *) echo "$1" ;; esac; }

until_open() {
  local _
  for _ in $(seq 80); do
    dump && [[ $(field popup "$1") == open ]] && return 0
    sleep 0.25
  done
}

operate() {  # operate CONTROL WAY [TEXT]
  local list
  list=$(rows_of_control "$1")
  case $2 in
    click)
      if [[ $1 == 詳細を表示... ]]; then
        # The question's button: Tab from いいえ, then Space.
        press Tab space
      else
        dump && press_at $(place_of "$1")
      fi
      ;;
    arrow) dump && press_at $(arrow_at "$1") ;;
    row)
      # An open list shows its rows a moment after its click.
      [[ $list == *.popup ]] && until_open "$1"
      dump && press_at $(row_at "$list" "$3")
      ;;
    double-row) dump && xdotool mousemove $(row_at "$list" "$3") click --repeat 2 --delay 80 1 ;;
    point-row) dump && to $(row_at "$list" "$3") ;;
    point) dump && to $(place_of "$1") ;;
    wheel)
      dump && to $(place_of "$1")
      local _
      for _ in $(seq "$3"); do xdotool click 5; done
      ;;
    *) check "$at: $journey_name: a way $2" known unknown ;;
  esac
}
send_keys() { press "$@"; }
send_text() { xdotool type --delay 40 "$1"; }

# A photo: left half white, right half black, with its date taken.
make_photo() {
  convert -size 1200x900 xc:black -fill white -draw 'rectangle 0,0 599,899' "$1" &&
    exiftool -q -q -overwrite_original -DateTimeOriginal='2024:05:01 10:00:00' "$1"
}

# Starts the program at $scale in $folder and waits until its window is
# shown, active and has the focus in the base name.
start_in_folder() {
  [[ -n $card ]] && fill_card
  (cd "$folder" && QT_SCALE_FACTOR=$scale exec "$program" >"$work/program.log" 2>&1) &
  pid=$!
  main=$(window Kronabel) || { check "$at: the window opens" open "$(cat "$work/program.log")"; return 1; }
  xdotool windowactivate --sync "$main" 2>/dev/null
  for _ in $(seq 200); do
    dump && [[ $(focus_of) == Text2 ]] && grep -q $'^window\tKronabel\t.*\tactive$' <<<"$shown" && return 0
    xdotool windowactivate --sync "$main" 2>/dev/null
    sleep 0.1
  done
  check "$at: the window opens active" "focus Text2" "$(focus_of)"
}

end_journey() { stop_program; }

# A whole run of what List2 holds, by the start button and はい, waited
# for until the end message is answered.
run_list2() {  # run_list2 BASE
  dump && press_at $(control_at Text2)
  send_text "$1"
  dump && press_at $(control_at Command4)
  local question
  question=$(window 変換開始確認) || { check "$at: $journey_name: the question opens" open "not open"; return 1; }
  xdotool windowactivate --sync "$question" 2>/dev/null
  press y
  window 変換終了 >/dev/null || { check "$at: $journey_name: the run ends" ended "no end message"; return 1; }
  press Return
  see window:変換終了 gone
}

# A card in the reader: an ext4 image with a volume label, loop-mounted
# under /mnt, which this test's own mount namespace keeps to itself.
card=
make_card() {
  [[ ${KRONABEL_OWN_PLACES:-} == 1 ]] || { echo "skip: the card needs root and a mount namespace"; return 1; }
  command -v mkfs.ext4 >/dev/null || { echo "skip: no mkfs.ext4"; return 1; }
  mount -t tmpfs -o size=1m tmpfs /mnt || { echo "skip: cannot mount under /mnt"; return 1; }
  card=/mnt/kcard
  mkdir "$card"
  truncate -s 8M "$work/card.img"
  mkfs.ext4 -q -F -L KRONACARD "$work/card.img" &&
    mount -o loop "$work/card.img" "$card" || { echo "skip: cannot loop-mount an image"; card=; return 1; }
  card_entry="$card  [KRONACARD]" card_root=$card card_initial=/
}
# The card holds $card_files and nothing else, each holding its name.
fill_card() {
  rm -rf "${card:?}"/*
  local name
  for name in "${card_files[@]}"; do
    mkdir -p "$card/$(dirname "$name")"
    printf 'content of %s\n' "${name##*/}" >"$card/$name"
  done
}
remove_card() {
  [[ -n $card ]] && umount "$card"
  mountpoint -q /mnt && umount /mnt
  card=
}

# ---- pictures ---------------------------------------------------------------

# Saves the shown window titled $1 as SHOTS/$2-$scale.png and checks that
# the picture is the window's size; in the main window's, the lists' frames.
save_picture() {
  dump
  picture_of "$@" && [[ $2 == main ]] && for list in List1 List2 Dir1; do frame_lines $list; done
}
picture_of() {
  local id
  [[ -n $shots ]] || return 0
  mkdir -p "$shots"
  id=$(window "$1") || { check "$at: a picture of $2" shown "no window"; return 1; }
  picture_file=$shots/$2-$scale.png
  import -window "$id" "$picture_file"
  local size
  size=$(awk -F'\t' -v t="$1" '$1 == "window" && $2 == t { split($3, r, " "); print r[3] "x" r[4]; exit }' <<<"$shown")
  check "$at: the picture of $2 is the window's size" "$size" "$(identify -format %wx%h "$picture_file" 2>/dev/null)"
}

# Each of the four edges of control $1 in the last picture of the main
# window has its frame line: a line darker than both the list's white and
# the window's grey, within a pixel or two of the edge.
frame_lines() {
  local win ctl wx wy x y w h edge found off crop
  read -r wx wy _ <<<"$(awk -F'\t' '$1 == "window" && $2 == "Kronabel" { print $3; exit }' <<<"$shown")"
  read -r x y w h <<<"$(field control "$1" | cut -f1)"
  x=$((x - wx)) y=$((y - wy))
  local missing=()
  for edge in left right top bottom; do
    found=
    for off in -1 0 1 2; do
      case $edge in
        left) crop="1x$((h - 12))+$((x + off))+$((y + 6))" ;;
        right) crop="1x$((h - 12))+$((x + w - 1 - off))+$((y + 6))" ;;
        top) crop="$((w - 12))x1+$((x + 6))+$((y + off))" ;;
        bottom) crop="$((w - 12))x1+$((x + 6))+$((y + h - 1 - off))" ;;
      esac
      [[ $(convert "$picture_file" -crop "$crop" +repage -format '%[fx:maxima.r < 0.88 ? 1 : 0]' info: 2>/dev/null) == 1 ]] &&
        { found=1; break; }
    done
    [[ -n $found ]] || missing+=("$edge")
  done
  check "$at: $1 has its frame on every edge" "" "${missing[*]}"
}

# The drive list's other entry is / (the start), before the card.
start_drive=/ start_root=/ back_key=Up to_card_key=Down
make_card || echo "skip: the journeys on the card"
for scale in $scales; do
  at=$scale
  run_journeys
done
remove_card
display_summary

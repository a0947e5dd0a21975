#!/usr/bin/env bash
# User journeys on the real program: every control operated in each way a
# person operates it (the mouse, the keys, the wheel), on a real X display
# under a window manager, at Qt's scale factors 1 and 1.5. Each journey is
# checked on disk and on screen: the program writes what its windows show
# (KRONABEL_STATE_DUMP, on SIGUSR1), with every place in screen pixels, so
# that the journeys also point at what they read. Each window is saved as a
# picture at each scale into SHOTS and its frames are checked there.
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

# ---- reading the screen ------------------------------------------------

# The program's state now, into $shown: asked for by SIGUSR1 and waited
# for as long as a loaded machine needs.
dump() {
  rm -f "$state"
  kill -USR1 "$pid" 2>/dev/null || return 1
  for _ in $(seq 300); do
    [[ -s $state ]] && { shown=$(<"$state"); return 0; }
    sleep 0.05
  done
  shown=
  return 1
}

# The fields after KIND NAME of the dump's line for them, tab-separated.
field() { awk -F'\t' -v k="$1" -v n="$2" '$1 == k && $2 == n { sub(/^[^\t]*\t[^\t]*\t/, ""); print; exit }' <<<"$shown"; }
text_of() { field text "$1"; }
# What a drop-down's closed box shows, and whether that fits in it.
closed_text() { field closed "$1" | cut -f1; }
closed_fits() { [[ $(field closed "$1" | cut -f2) == "1 "* ]]; }
rows_of() { field rows "$1"; }
tooltip_of() { awk -F'\t' '$1 == "tooltip" { print $2 }' <<<"$shown"; }
focus_of() { awk -F'\t' '$1 == "focus" { print $2 }' <<<"$shown"; }
# The names a list shows now, one line, " | " between them.
visible_names() { awk -F'\t' -v n="$1" '$1 == "row" && $2 == n { printf "%s%s", s, $4; s = " | " }' <<<"$shown"; }
# The centre of a control, or of the row of a list that shows TEXT.
centre() { awk '{ print $1 + int($3 / 2), $2 + int($4 / 2) }'; }
control_at() { field control "$1" | cut -f1 | centre; }
row_at() {  # row_at LIST TEXT
  awk -F'\t' -v n="$1" -v t="$2" '$1 == "row" && $2 == n { r = $4; sub(/^ +/, "", r); if (r == t) { print $5; exit } }' <<<"$shown" | centre
}
menubar_at() { field menubar "$1" | cut -f1 | centre; }
menu_item_at() {  # menu_item_at CAPTION: of the open menu that holds it
  awk -F'\t' -v t="$1" '$1 == "menu" && $3 == t { print $4; exit }' <<<"$shown" | centre
}

# Waits until the shell test "$2" holds on a fresh dump, then checks it:
# the journey named $1 passes when it holds within 20 s.
await() {
  local _
  for _ in $(seq 80); do
    dump && eval "$2" && { check "$scale: $1" ok ok; return 0; }
    sleep 0.25
  done
  check "$scale: $1" "$2" "$(grep -E "^(focus|tooltip)|^(text|rows|popup|closed|row|current)"$'\t'"(Combo1|Drive1|Dir1|List1|List2|Label1|Label2)|^lines" <<<"$shown" | head -40)"
  return 1
}

# Every input sent so far has been handled: the pointer is moved to a
# place of the window's empty right edge and the program has seen it there.
marker=0
handled() {
  local x y at
  read -r x y < <(field control Dir1 | cut -f1 | awk '{ print $1 + $3 - 6, $2 + $4 + 8 }')
  marker=$((1 - marker))
  x=$((x - marker * 3))
  xdotool mousemove "$x" "$y"
  for _ in $(seq 300); do
    dump && at=$(awk -F'\t' '$1 == "pointer" { print $2 }' <<<"$shown") && [[ $at == "$x $y" ]] && return 0
    xdotool mousemove "$x" "$y"
    sleep 0.05
  done
  return 1
}

# ---- acting --------------------------------------------------------------

to() { xdotool mousemove "$1" "$2"; }
press_at() { [[ $# -ge 2 ]] && xdotool mousemove "$1" "$2" click "${3:-1}"; }
press() { xdotool key --clearmodifiers "$@"; }
click_control() { dump && press_at $(control_at "$1"); }
click_row() { dump && press_at $(row_at "$1" "$2"); }
# The arrow of a drop-down: the right end of its closed box.
click_arrow() {
  dump && press_at $(field control "$1" | cut -f1 | awk '{ print $1 + $3 - int($4 / 2), $2 + int($4 / 2) }')
}
type_text() { xdotool type --delay 40 "$1"; }

# Starts the program at $scale in $folder (or in $1) and waits until its
# window is shown, active and has the focus in the base name.
journey_start() {
  (cd "${1:-$folder}" && QT_SCALE_FACTOR=$scale exec "$program" >"$work/program.log" 2>&1) &
  pid=$!
  main=$(window Kronabel) || { check "$scale: the window opens" open "$(cat "$work/program.log")"; return 1; }
  xdotool windowactivate --sync "$main" 2>/dev/null
  for _ in $(seq 200); do
    dump && [[ $(focus_of) == Text2 ]] && grep -q $'^window\tKronabel\t.*\tactive$' <<<"$shown" && return 0
    xdotool windowactivate --sync "$main" 2>/dev/null
    sleep 0.1
  done
  check "$scale: the window opens active" "focus Text2" "$(focus_of)"
}

journey_stop() { stop_program; }

# A whole run of what List2 holds, by the start button and はい, waited
# for until the end message is answered.
run_selection() {  # run_selection BASE
  click_control Text2
  type_text "$1"
  click_control Command4
  local question
  question=$(window 変換開始確認) || { check "$scale: the question opens" open "not open"; return 1; }
  xdotool windowactivate --sync "$question" 2>/dev/null
  press y
  window 変換終了 >/dev/null || { check "$scale: the run ends" ended "no end message"; return 1; }
  press Return
  await "the run's end message closes" '[[ $(rows_of List2) == 0 ]] && ! showing 変換終了'
}

# ---- the journeys ----------------------------------------------------------

# The pattern box opened by a click on its arrow, a pattern chosen by a
# click; then by Alt+Down, Down and Enter; then by an arrow key over the
# closed box; typing over it chooses nothing.
journey_pattern_box() {
  make_folder a.TXT b.TXT p1.JPG p2.JPG p3.JPG s.WAV && journey_start || return
  click_arrow Combo1
  await "the pattern box opens by a click" '[[ $(field popup Combo1) == open ]]' &&
    click_row Combo1.popup '*.JPG'
  await "a pattern chosen by a click is shown and listed" \
    '[[ $(text_of Combo1) == "*.JPG" && $(rows_of List1) == 3 && $(field popup Combo1) == closed ]]'
  click_control Combo1
  press alt+Down
  await "Alt+Down opens the pattern box" '[[ $(field popup Combo1) == open ]]'
  press Down Return
  await "Down and Enter in the open box choose the next pattern" \
    '[[ $(text_of Combo1) == "*.JPEG" && $(rows_of List1) == 0 && $(field popup Combo1) == closed ]]'
  click_control Combo1
  press Down
  await "an arrow key over the closed box chooses the next pattern" \
    '[[ $(text_of Combo1) == "*.WAV" && $(visible_names List1) == s.WAV ]]'
  click_row List1 s.WAV
  click_control Combo1
  type_text T
  handled
  check "$scale: typing over the pattern box chooses nothing" "s.WAV" "$(visible_names List2)"
  run_selection w
  check "$scale: a run after choices from the pattern box" "a.TXT b.TXT p1.JPG p2.JPG p3.JPG w01.WAV" "$(names)"
  journey_stop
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
  mkdir "$card/DCIM"
  local n
  for n in 1 2 3; do printf 'content of IMG_000%s.JPG\n' $n >"$card/DCIM/IMG_000$n.JPG"; done
  printf 'content of cover.JPG\n' >"$card/cover.JPG"
}
remove_card() {
  [[ -n $card ]] && umount "$card"
  mountpoint -q /mnt && umount /mnt
  card=
}

# The drive list moved to the card by a click on its arrow and a click on
# the card, back by Alt+Down, Up and Enter, to it again by typing over the
# closed box; the folder list opens DCIM by a double click, goes back up
# by the keys and opens it again by Down and Enter. The card's photos are
# then renamed.
journey_drive_and_folders() {
  make_folder a.TXT && journey_start || return
  local entry="$card  [KRONACARD]"
  click_control Combo1
  press Down
  await "an arrow key over the pattern box chooses *.DOC" '[[ $(text_of Combo1) == "*.DOC" ]]'
  click_control Combo1
  press Down
  await "the arrow keys over the pattern box choose *.JPG" '[[ $(text_of Combo1) == "*.JPG" ]]'
  click_arrow Drive1
  await "the drive list opens by a click and shows the card by its label, whole" \
    '[[ $(field popup Drive1) == open && $(awk -F"\t" -v e="$entry" "\$1 == \"row\" && \$4 == e { print \$6 }" <<<"$shown") == whole ]]' &&
    click_row Drive1.popup "$entry"
  await "the card chosen by a click; the closed box shows its label" \
    '[[ $(text_of Drive1) == "$entry" && $(closed_text Drive1) == *"[KRONACARD]" && $(visible_names List1) == cover.JPG ]] && closed_fits Drive1'
  click_arrow Drive1
  await "the drive list opens again" '[[ $(field popup Drive1) == open ]]'
  press Escape
  press alt+Down Up Return
  await "Alt+Down, Up and Enter choose the drive before the card" \
    '[[ $(text_of Drive1) == / && $(field popup Drive1) == closed ]]'
  click_arrow Drive1
  await "the drive list opens a third time" '[[ $(field popup Drive1) == open ]]'
  press Escape
  type_text /  # from /, the next entry that begins with it
  await "typing over the closed drive list chooses the card" \
    '[[ $(text_of Drive1) == "$entry" && $(visible_names List1) == cover.JPG ]]'
  dump && xdotool mousemove $(row_at Dir1 DCIM) click --repeat 2 --delay 80 1
  await "a double click opens a folder" '[[ $(rows_of List1) == 3 && $(field row Dir1 | cut -f2) == "$card" ]]'
  click_row Dir1 "$card"
  press Return
  await "Enter on the drive's top row goes back up" '[[ $(visible_names List1) == cover.JPG ]]'
  press Down Return
  await "Down and Enter open the folder below" '[[ $(visible_names List1) == "IMG_0001.JPG | IMG_0002.JPG | IMG_0003.JPG" ]]'
  click_control Command2
  run_selection c
  check "$scale: the card's photos renamed" "c01.JPG c02.JPG c03.JPG" "$(cd "$card/DCIM" && ls -v | tr '\n' ' ' | sed 's/ $//')"
  journey_stop
  rm -f "$card"/DCIM/*
  for n in 1 2 3; do printf 'content of IMG_000%s.JPG\n' $n >"$card/DCIM/IMG_000$n.JPG"; done
}

# Tab reaching a file list shows the cursor on its first name at once (an
# empty list shows a focus frame); Shift+Tab back likewise. The count
# labels break after their caption.
journey_focus_and_counts() {
  make_folder a.TXT b.TXT c.TXT && journey_start || return
  await "the count labels break after their caption, both lines inside the label" \
    '[[ $(text_of Label1) == "読込ファイル数　\n3　個" && $(text_of Label2) == "選択ファイル数　\n0　個" && $(field lines Label1) == "1 "* && $(field lines Label2) == "1 "* ]]'
  press Tab Tab Tab Tab Tab
  await "Tab reaching List1 shows the cursor on its first name" \
    '[[ $(focus_of) == List1 && $(field current List1) == 0 ]]'
  press Tab Tab
  await "Tab reaching the empty List2 gives it the focus" '[[ $(focus_of) == List2 && $(field current List1) == -1 ]]'
  press shift+Tab shift+Tab
  await "Shift+Tab back to List1 shows the cursor again" '[[ $(focus_of) == List1 && $(field current List1) == 0 ]]'
  press ctrl+Down space
  await "Ctrl+Down and Space from there choose the second name" \
    '[[ $(visible_names List2) == b.TXT && $(text_of Label2) == "選択ファイル数　\n1　個" ]]'
  journey_stop
}

# A name cut short in a list shows whole in a tooltip while the pointer
# rests on it; so does a folder in the folder list. Names that differ
# only at their end can be told apart.
journey_whole_names() {
  local long=the_holiday_photos_from_the_first_week_of_august
  make_folder "${long}_1.TXT" "${long}_2.TXT" s.TXT && mkdir "$folder/${long}_folder" && journey_start || return
  dump && to $(row_at List1 "${long}_2.TXT")
  await "the whole of a cut name in a tooltip" '[[ $(tooltip_of) == "${long}_2.TXT" ]]'
  to $(row_at List1 s.TXT)
  await "no tooltip over a name shown whole" '[[ -z $(tooltip_of) ]]'
  to $(row_at Dir1 "${long}_folder")
  await "the whole of a cut folder name in a tooltip" '[[ $(tooltip_of) == "${long}_folder" ]]'
  journey_stop
}

# The buttons by a click, by Space and by Enter while they have the focus;
# the lists by clicks and the wheel; the option buttons by a click and by
# the arrow keys; the width menu by clicks and by the keys; 元に戻す and 終了
# by clicks in the file menu.
journey_buttons_menus_lists() {
  local names=() n
  for n in $(seq -w 1 30); do names+=("n$n.TXT"); done
  make_folder "${names[@]}" && journey_start || return
  click_control Command1
  await "a click on the case button turns the patterns to lower case" \
    '[[ $(text_of Command1) == 大文字 && $(text_of Combo1) == "*.txt" ]]'
  press space
  await "Space on the case button turns them back" '[[ $(text_of Command1) == 小文字 && $(text_of Combo1) == "*.TXT" ]]'
  press Return
  await "Enter on the case button turns them again" '[[ $(text_of Command1) == 大文字 ]]'
  press space
  dump && to $(control_at List1)
  xdotool click 5 click 5 click 5
  await "the wheel over List1 scrolls it and chooses nothing" \
    '[[ $(visible_names List1) != n01.TXT* && $(rows_of List2) == 0 ]]'
  click_row List1 n03.TXT 2>/dev/null || { dump && press_at $(field row List1 | cut -f3 | centre); }
  await "a click on a name moves it to List2" '[[ $(rows_of List2) == 1 && $(rows_of List1) == 29 ]]'
  click_control Command2
  await "a click on → moves every name" '[[ $(rows_of List2) == 30 && $(rows_of List1) == 0 ]]'
  press Return
  click_control Command3
  await "a click on ← moves every name back" '[[ $(rows_of List1) == 30 && $(rows_of List2) == 0 ]]'
  press space
  click_control Command2
  press space
  await "Space on → moves every name" '[[ $(rows_of List2) == 30 ]]'
  click_control Command3
  click_control Command2
  press Return
  await "Enter on → moves every name" '[[ $(rows_of List2) == 30 ]]'
  click_control Option2
  await "a click on the letters option disables the start number and 設定" \
    '[[ $(field checked Option2) == 1 && $(field control Text6 | cut -f2) == disabled && $(field menubar 設定 | cut -f2) == disabled ]]'
  press Up
  await "an arrow key in the option group chooses numbers again" \
    '[[ $(field checked Option1) == 1 && $(field control Text6 | cut -f2) == enabled ]]'
  press_at $(menubar_at 設定)
  await "the settings menu opens by a click" '[[ -n $(menu_item_at 桁数固定) ]]' && press_at $(menu_item_at 桁数固定)
  await "桁数固定 opens its menu" '[[ -n $(menu_item_at "３桁(001-999)") ]]' && press_at $(menu_item_at "３桁(001-999)")
  await "a click on ３桁 fixes the width" '[[ $(text_of Label8) == 桁数３桁固定 ]]'
  press_at $(menubar_at 設定)
  await "the settings menu opens again" '[[ -n $(menu_item_at 桁数固定) ]]'
  press Down Right Return
  await "Down, Right and Enter choose ２桁" '[[ $(text_of Label8) == 桁数２桁固定 ]]'
  run_selection k
  check "$scale: a run at the width chosen by the keys" "k01.TXT k30.TXT" "$(names | awk '{ print $1, $NF }')"
  press_at $(menubar_at ファイル)
  await "the file menu opens by a click" '[[ -n $(menu_item_at 元に戻す) ]]' && press_at $(menu_item_at 元に戻す)
  await "元に戻す asks first" '[[ $(grep -c $'"'"'^window\t'"'"' <<<"$shown") -ge 2 && $(focus_of) == QPushButton ]]' &&
    press y
  await "はい puts the names back" '[[ $(cd "$folder" && ls | head -1) == n01.TXT && $(focus_of) != QPushButton ]]'
  check "$scale: every name back after 元に戻す" "${names[*]}" "$(names)"
  press_at $(menubar_at ファイル)
  await "the file menu opens again" '[[ -n $(menu_item_at 終了) ]]' && press_at $(menu_item_at 終了)
  local _
  for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  check "$scale: 終了 by a click ends the program" ended "$(kill -0 "$pid" 2>/dev/null && echo running || echo ended)"
  journey_stop
}

# ---- pictures ---------------------------------------------------------------

# Saves the shown window titled $1 as SHOTS/$2-$scale.png and checks that
# the picture is the window's size.
picture() {
  local id
  [[ -n $shots ]] || return 0
  mkdir -p "$shots"
  id=$(window "$1") || { check "$scale: a picture of $2" shown "no window"; return 1; }
  picture_file=$shots/$2-$scale.png
  import -window "$id" "$picture_file"
  local size
  size=$(awk -F'\t' -v t="$1" '$1 == "window" && $2 == t { split($3, r, " "); print r[3] "x" r[4]; exit }' <<<"$shown")
  check "$scale: the picture of $2 is the window's size" "$size" "$(identify -format %wx%h "$picture_file" 2>/dev/null)"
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
  check "$scale: $1 has its frame on every edge" "" "${missing[*]}"
}

# The main window, the quick manual and the about window, pictured at
# each scale; the quick manual opened by a click on its menu item, the
# about window by the keys in the help menu.
journey_pictures() {
  make_folder a.TXT b.TXT c.TXT && journey_start || return
  dump
  picture Kronabel main && for list in List1 List2 Dir1; do frame_lines $list; done
  press_at $(menubar_at ヘルプ)
  await "the help menu opens by a click" '[[ -n $(menu_item_at 簡易マニュアル) ]]' &&
    press_at $(menu_item_at 簡易マニュアル)
  await "the quick manual opens by a click on its item" 'showing "　簡易マニュアル"' &&
    picture "　簡易マニュアル" manual
  press Return
  await "the quick manual closes by Enter on 戻　る" '! showing "　簡易マニュアル"'
  press_at $(menubar_at ヘルプ)
  await "the help menu opens again" '[[ -n $(menu_item_at バージョン情報) ]]'
  press Up Return
  await "Up and Enter in the help menu open the about window" 'showing バージョン情報' &&
    picture バージョン情報 about
  press Return
  await "the about window closes by Enter" '! showing バージョン情報'
  journey_stop
}

journeys=(journey_pattern_box journey_focus_and_counts journey_whole_names journey_buttons_menus_lists
  journey_pictures)
make_card && journeys+=(journey_drive_and_folders)
for scale in $scales; do
  for journey in "${journeys[@]}"; do
    $journey
  done
done
remove_card
display_summary

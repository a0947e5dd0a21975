# The Windows program under Wine on the journeys table (journey_table.sh),
# which the Linux program passes too: each drop-down chosen as people choose
# from it, the drive list moved to a card in a second drive, a name shown
# whole in a tip, the details; and the checks of the window's drawing at a
# DPI. What the controls show is read through the probe (layout_probe.exe
# state, details_probe.exe), the names on disk through display.sh. Source
# after display.sh and wine_session.sh, with $probe, $details_probe and
# $shots set; input_cases.sh and $program are needed once the journeys
# run. $dpi is the prefix's DPI.

source "$(dirname "${BASH_SOURCE[0]}")/wine_window_input.sh"

# What the main window's controls show, as the probe reads them:
# `shown NAME` is the value of its line NAME (read_state reads anew).
state_text=
read_state() { state_text=$(wine "$probe" state 2>/dev/null | tr -d '\r'); }
shown() { sed -n "s|^$1: ||p" <<<"$state_text" | head -n 1; }
# Waits up to 20 s until the line NAME reads VALUE (the window answers
# keys and clicks in its own time).
wait_shown() {
  local until=$((SECONDS + 20))
  while :; do
    read_state
    [[ $(shown "$1") == "$2" ]] && return 0
    ((SECONDS < until)) || return 1
    sleep 0.5
  done
}

# The colours of the pixel row Y from X1 to X2 of the inner area (96-DPI
# places, at the DPI) in the picture $shot.
row_colours() {
  local x1 x2 y
  x1=$(at_dpi "$1") x2=$(at_dpi "$2") y=$(($(at_dpi "$3") + menu))
  convert "$shot" -crop "$((x2 - x1))x1+$x1+$y" +repage -unique-colors txt:- 2>/dev/null |
    sed -n 's/.*\(#[0-9A-F]\{6\}\).*/\1/p' | sort | tr '\n' ' '
}
# The sum of the pixels of an area X Y W H of the inner area.
area_sum() {
  import -window "$main" -crop "$(at_dpi "$3")x$(at_dpi "$4")+$(at_dpi "$1")+$(($(at_dpi "$2") + menu))" \
    +repage rgb:- 2>/dev/null | sha256sum
}
# The freshly started window at the DPI: every control where the layout
# puts it and as high as its text; the captions over a box's border leave
# it whole; a file list reached by Tab shows its cursor at once.
window_checks() {
  local measured before
  picture "$main" "main-$dpi"
  measured=$(wine "$probe" 2>/dev/null | tr -d '\r')
  check "$dpi DPI: every control within a pixel of its place" "26 controls, 0 out of place" \
    "$(tail -n 1 <<<"$measured")"
  [[ $measured == *", 0 out of place" ]] || echo "$measured"
  shot=$work/shot.png
  import -window "$main" "$shot"
  # 開始番号 over Text6's top border, "↓" over Text3's bottom and Text4's
  # top border: the border's row under the caption as beside it.
  check "$dpi DPI: Text6's top border whole under 開始番号" "$(row_colours 150 180 168)" \
    "$(row_colours 30 140 168)"
  check "$dpi DPI: Text3's bottom border whole over ↓" "$(row_colours 120 180 240)" \
    "$(row_colours 82 103 240)"
  check "$dpi DPI: Text4's top border whole under ↓" "$(row_colours 120 180 256)" \
    "$(row_colours 82 103 256)"
  # Tab from the base name box to List1 (the fifth stop).
  click 96 132
  key Tab Tab Tab Tab
  before=$(area_sum 198 82 133 195)
  key Tab
  wait_shown focus List1
  check "$dpi DPI: Tab reaches List1" List1 "$(shown focus)"
  local drawn="not drawn" until=$((SECONDS + 20))
  while ((SECONDS < until)); do
    [[ $(area_sum 198 82 133 195) != "$before" ]] && { drawn=changed; break; }
    sleep 0.5
  done
  check "$dpi DPI: List1 shows its cursor as soon as Tab reaches it" changed "$drawn"
  picture "$main" "main-focus-$dpi"
}

# ---- the journeys table (journey_table.sh) under Wine -------------------

me=windows
card_entry="d: [KRONACARD]" card_root=D: start_drive=z: start_root=Z: card_initial=d back_key=Down
to_card_key=Up

# The place of a control of the layout at 96 DPI (the layout's twips / 15):
# its left, top, width and height.
layout_place() {
  awk -F, -v n="\"$1\"" '$2 ~ n { gsub(/ /, ""); print int($5 / 15), int($6 / 15), int($7 / 15), int($8 / 15); exit }' \
    "$here/../../layout/main_layout.cpp"
}
# Rests the pointer at a place of the inner area laid out at 96 DPI.
point_at() { xdotool mousemove --window "$main" "$(at_dpi "$1")" $(($(at_dpi "$2") + menu)); }
# The index of TEXT among the rows ROWS (" / " between them).
index_of() { awk -v t="$1" 'BEGIN { RS = " / " } { sub(/\n$/, "") } $0 == t { print NR - 1; exit }' <<<"$2"; }
# A click on row N of the open list of drop-down BOX (Combo1, Drive1).
open_row() {
  wait_shown "$1 dropped" 1 || { echo "     the list of $1 did not open"; return 1; }
  local top height
  top=$(shown "$1 list top") height=$(shown "$1 row height")
  xdotool mousemove --window "$main" "$(at_dpi 560)" $((menu + top + 2 + $2 * height + height / 2)) click 1
  settle
}
# The pixel row (in the window) of row N of the file list LIST.
list_row_y() {
  local x y w h height
  read -r x y w h <<<"$(layout_place "$1")"
  height=$(shown "List1 row height")
  echo $((menu + $(at_dpi "$y") + 2 + $2 * height + height / 2))
}
operate() {  # operate CONTROL WAY [TEXT]
  local x y w h row
  read -r x y w h <<<"$(layout_place "$1")"
  case $2 in
    click)
      if [[ $1 == 詳細を表示... ]]; then
        # The question's button, where the probe finds it.
        local bx= by=
        read -r bx by _ <<<"$(wine "$details_probe" button 変換開始確認 "詳細を表示..." 2>/dev/null | tr -d '\r')"
        [[ $bx =~ ^[0-9]+$ ]] && xdotool mousemove "$bx" "$by" click 1
        settle
      else
        click $((x + w / 2)) $((y + h / 2))
      fi
      ;;
    arrow) click $((x + w - h / 2)) $((y + h / 2)) ;;
    row | point-row | double-row)
      read_state
      case $1 in
        Combo1 | Drive1)
          row=$(index_of "$3" "$(shown "$1 rows")")
          [[ -n $row ]] && open_row "$1" "$row"
          ;;
        *)
          row=$(index_of "$3" "$(shown "$1")")
          [[ -n $row ]] || { echo "     no row $3 in $1"; return 1; }
          xdotool mousemove --window "$main" "$(at_dpi $((x + w / 2)))" "$(list_row_y "$1" "$row")"
          case $2 in
            row) xdotool click 1 ;;
            double-row) xdotool click --repeat 2 --delay 80 1 ;;
          esac
          settle
          ;;
      esac
      ;;
    point) point_at $((x + w / 2)) $((y + h / 2)) ;;
    wheel)
      point_at $((x + w / 2)) $((y + h / 2))
      for _ in $(seq "$3"); do xdotool click 5; done
      settle
      ;;
    *) check "$at: $journey_name: a way $2" known unknown ;;
  esac
}
send_keys() { key "$@"; }
send_text() {
  xdotool type --delay 30 "$1"
  settle
}

refresh() { read_state; }
# The photo tip's file, by the tip's window text ("photo NAME").
photo_shown() {
  local id
  for id in $(xdotool search --onlyvisible --name '^photo ' 2>/dev/null); do
    xdotool getwindowname "$id" 2>/dev/null | sed 's/^photo //'
    return
  done
}
reading() {
  local id
  case $1 in
    focus | tip | Combo1 | Drive1) shown "$1" ;;
    menu) [[ $(shown menu) == 1 ]] && echo open || echo closed ;;
    photo) photo_shown ;;
    program) kill -0 "$pid" 2>/dev/null && echo running || echo ended ;;
    window:*)
      # A window shown is looked at: made active.
      if id=$(window_seconds=1 window "${1#window:}"); then
        xdotool windowactivate --sync "$id" 2>/dev/null
        echo shown
      else
        echo gone
      fi
      ;;
    details.chosen) wine "$details_probe" 2>/dev/null | tr -d '\r' | sed -n 's/^chosen row: //p' ;;
    details.last) wine "$details_probe" 2>/dev/null | tr -d '\r' | sed -n 's/^last row in view: //p' ;;
    *.open) [[ $(shown "${1%.open} dropped") == 1 ]] && echo open || echo closed ;;
    *.row) shown "${1%.row} row" ;;
    *.top) shown "${1%.top}" | sed 's| / .*||' ;;
    *.count) shown "${1%.count}" | awk 'BEGIN { RS = " / " } NF { n++ } END { print n + 0 }' ;;
    List1 | List2 | Dir1) shown "$1" | sed 's| / | \| |g' ;;
    *) echo "(no reading $1)" ;;
  esac
}

# A photo: left half white, right half black, with its date taken.
make_photo() {
  convert -size 1200x900 xc:black -fill white -draw 'rectangle 0,0 599,899' "$1" &&
    exiftool -q -q -overwrite_original -DateTimeOriginal='2024:05:01 10:00:00' "$1"
}
# The card behind d: holds $card_files (and its label) and nothing else.
start_in_folder() {
  rm -rf "${card:?}"/*
  local name
  for name in "${card_files[@]}"; do
    mkdir -p "$card/$(dirname "$name")"
    printf 'content of %s\n' "${name##*/}" >"$card/$name"
  done
  start_program
}
end_journey() { stop_program; }
save_picture() {  # save_picture TITLE NAME
  local id
  id=$(window "$1") && picture "$id" "$2-$dpi"
}
run_list2() {  # run_list2 BASE
  click 96 132
  send_text "$1"
  click 96 304
  local question
  question=$(window 変換開始確認) || { check "$at: $journey_name: the question opens" open "not open"; return 1; }
  xdotool windowactivate --sync "$question" 2>/dev/null
  key y
  window 変換終了 >/dev/null || { check "$at: $journey_name: the run ends" ended "no end message"; return 1; }
  key Return
  see window:変換終了 gone
}

# The quick manual shows every line of its hints, above the warning, in
# the faces at hand at the DPI.
manual_checks() {
  local manual
  fresh
  menu_title $help_menu
  key Down
  key Return
  if manual=$(window "　簡易マニュアル"); then
    settle 1
    picture "$manual" "manual-$dpi"
    check "$dpi DPI: the quick manual's hints whole" "hints: whole" \
      "$(wine "$probe" manual 2>/dev/null | tr -d '\r' | sed 's/ (.*//')"
    xdotool windowactivate --sync "$manual" 2>/dev/null
    key Return
  else
    check "$dpi DPI: the quick manual opens" "open" "not open"
  fi
  stop_program
}

# The light pixels (the active title's text) of the label part of a
# window's title bar, as the window manager draws it: as many as another window's whole title of the same
# text has, fewer where it is cut to "…".
title_ink() {
  local x y width
  read -r x y width <<<"$(xwininfo -id "$1" |
    sed -n 's/.*Absolute upper-left X: *//p; s/.*Absolute upper-left Y: *//p; s/.*Width: *//p' |
    tr '\n' ' ')"
  import -window root "$work/root.png"
  convert "$work/root.png" -crop "$((width - 90))x14+$((x + 24))+$((y - 17))" +repage \
    -colorspace Gray -threshold 95% -format '%[fx:int(mean*w*h+0.5)]' info: 2>/dev/null
}

# The ink of TITLE shown whole: on a wide window of its own, active.
whole_title_ink() {
  local other id= ink=none
  LC_ALL=C.UTF-8 xmessage -title "$1" -geometry 400x80+0+0 " " >/dev/null 2>&1 &
  other=$!
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --class xmessage 2>/dev/null | head -n 1)
    [[ -n $id ]] && break
    sleep 0.2
  done
  if [[ -n $id ]]; then
    xdotool windowactivate --sync "$id" 2>/dev/null
    settle 1
    ink=$(title_ink "$id")
  fi
  kill "$other" 2>/dev/null
  wait "$other" 2>/dev/null
  echo "$ink"
}

# The end message's title 変換終了 whole above its short text.
end_message_checks() {
  local question end ink
  fresh
  arrow_all_right
  click 96 132
  xdotool type --delay 30 x
  settle
  click 96 304
  question=$(window 変換開始確認) && xdotool windowactivate --sync "$question" 2>/dev/null
  key y
  if end=$(window 変換終了); then
    settle 1
    ink=$(title_ink "$end")
    check "$dpi DPI: the end message's title shown whole" "$(whole_title_ink 変換終了)" "$ink"
    if [[ -n $shots ]]; then
      mkdir -p "$shots"
      local X Y WIDTH HEIGHT SCREEN
      eval "$(xdotool getwindowgeometry --shell "$end")"
      convert "$work/root.png" -crop "$((WIDTH + 40))x$((HEIGHT + 60))+$((X - 20))+$((Y - 40))" \
        +repage "$shots/end-$dpi.png"
    fi
    xdotool windowactivate --sync "$end" 2>/dev/null
    key Return
  else
    check "$dpi DPI: the end message shows" shown "not shown"
  fi
  stop_program
}

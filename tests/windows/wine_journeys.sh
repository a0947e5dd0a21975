# The journeys of the Windows program under Wine that the Linux program's
# input cases (input_cases.sh) do not cover, and the steps they share:
# each drop-down chosen as people choose from it, the drive list moved to a
# card in a second drive, the window at a DPI, a name shown whole in a tip.
# What the controls show is read through the probe (layout_probe.exe
# state), the names on disk through display.sh. Source after display.sh
# and wine_session.sh, with $probe and $shots set; input_cases.sh and
# $program are needed once the journeys run. $dpi is the prefix's DPI.

picture() {  # picture WINDOW NAME: a picture of the window into SHOTS
  [[ -n $shots && -n $1 ]] && mkdir -p "$shots" && import -window "$1" "$shots/$2.png"
}
# The window's DPI, and the pixels of the inner area at it.
dpi=96
at_dpi() { echo $((($1 * dpi + 48) / 96)); }
# A window under Wine takes the keyboard a moment after it is shown. The
# menu bar stands above the inner area, 335 pixels high at 96 DPI.
eval "shared_$(declare -f start_program)"
start_program() {
  shared_start_program || return 1
  menu=$((HEIGHT - $(at_dpi 335)))
  settle 1
}
stop_program() {
  wine_session_end
  wait "$pid" 2>/dev/null
  pid=
}
# A click at a place of the inner area laid out at 96 DPI, at the DPI.
click() {
  xdotool mousemove --window "$main" "$(at_dpi "$1")" $(($(at_dpi "$2") + menu)) click "${3:-1}"
  settle
}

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

# A name too long for List1 is shown whole in a tip while the pointer is
# over it; a name that fits has none.
tip_checks() {
  local long_name
  # The first row's long name, then the second row's short one.
  long_name=a_name_longer_than_the_list_is_wide_0001.TXT
  make_folder "$long_name" b.TXT && start_program
  xdotool mousemove --window "$main" "$(at_dpi 230)" $(($(at_dpi 89) + menu))
  wait_shown tip "$long_name"
  check "a name cut short is shown whole in a tip" "$long_name" "$(shown tip)"
  picture "$main" main-tip
  xdotool mousemove --window "$main" "$(at_dpi 230)" $(($(at_dpi 103) + menu))
  wait_shown tip ""
  check "a name that fits has no tip" "" "$(shown tip)"
  stop_program
}


# The drop-downs, as people choose from them. Each journey checks what the
# boxes and List1 show (through the probe) and, where it ends in a run,
# the names on disk. Places are of the inner area at 96 DPI.
patterns=('*.TXT' '*.DOC' '*.JPG' '*.JPEG' '*.WAV' '*.BMP' '*.PIC' '*.DAT' '*.MP3' '*.MPG'
  '*.MOV' '*.HTM' '*.HTML' '*.GIF' '*.ICO' '*.AVI')
pattern_field() { click 600 58; }   # the pattern box's text field
open_pattern_list() { click 664 58; }  # its button
drive_box() { click 600 82; }
# A click on row N of the open list of drop-down BOX (Combo1, Drive1).
open_row() {
  wait_shown "$1 dropped" 1 || { echo "     the list of $1 did not open"; return 1; }
  local top height
  top=$(shown "$1 list top") height=$(shown "$1 row height")
  xdotool mousemove --window "$main" "$(at_dpi 560)" $((menu + top + 2 + $2 * height + height / 2)) click 1
  settle
}
jpegs=(a.TXT b.TXT p.JPG q.JPG)
box_shows() {  # box_shows JOURNEY BOX-TEXT LIST1-ROWS
  wait_shown Combo1 "$2"
  check "$1: the box shows $2" "$2" "$(shown Combo1)"
  check "$1: List1 lists it" "$3" "$(shown List1)"
}
pattern_journeys() {
  local texts=() i journey=$1
  make_folder "${jpegs[@]}" && start_program
  open_pattern_list
  open_row Combo1 2
  box_shows "$journey pattern chosen by clicks" '*.JPG' "p.JPG / q.JPG"
  picture "$main" "main-jpg-$dpi"
  run_all x || true
  check "$journey pattern chosen by clicks: its files renamed" "a.TXT b.TXT x01.JPG x02.JPG" "$(names)"
  stop_program

  # Alt+Down opens the list, the arrows move in it, Enter chooses; the
  # Alt key let go does not open the menu bar (where Down, Down, Enter
  # would choose 終了). A choice gives the focus to the base name box; back
  # in the closed box, Down steps on from the chosen row.
  make_folder "${jpegs[@]}" && start_program
  pattern_field
  key alt+Down
  key Down
  key Down
  key Return
  box_shows "$journey Alt+Down, Down, Down, Enter" '*.JPG' "p.JPG / q.JPG"
  check "$journey Alt+Down, Down, Down, Enter: the menu bar left alone" 0 "$(shown menu)"
  check "$journey Alt+Down, Down, Down, Enter: the focus to the base name" Text2 "$(shown focus)"
  pattern_field
  key Down
  box_shows "$journey then Down over the closed box" '*.JPEG' ""
  check "$journey then Down over the closed box: its row" 3 "$(shown "Combo1 row")"
  # Escape closes the open list and puts back the row it was on.
  pattern_field
  key alt+Down
  key Up
  key Up
  key Escape
  box_shows "$journey Alt+Down, Up, Up, Escape" '*.JPEG' ""
  check "$journey Alt+Down, Up, Up, Escape: its row" 3 "$(shown "Combo1 row")"
  key Up
  box_shows "$journey then Up over the closed box" '*.JPG' "p.JPG / q.JPG"
  stop_program

  # Typed text lists nothing; the arrow keys over the closed box step
  # through every pattern and back.
  if [[ $journey == 96: ]]; then
    make_folder "${jpegs[@]}" && start_program
    pattern_field
    key End shift+Home
    xdotool type --delay 30 '*.JPG'
    wait_shown Combo1 '*.JPG'
    check "typed into the pattern box: the box shows the text" '*.JPG' "$(shown Combo1)"
    check "typed into the pattern box: nothing listed anew" "a.TXT / b.TXT" "$(shown List1)"
    stop_program
    make_folder "${jpegs[@]}" && start_program
    for i in $(seq 15); do
      pattern_field
      key Down
      wait_shown Combo1 "${patterns[i]}"
      texts+=("$(shown Combo1)")
    done
    check "Down over the closed box steps through every pattern" "${patterns[*]:1}" "${texts[*]}"
    for i in $(seq 13); do
      pattern_field
      key Up
    done
    box_shows "Up over the closed box steps back" '*.JPG' "p.JPG / q.JPG"
    stop_program
  fi

  # The drive list moved to the card in the second drive, by clicks and by
  # keys: its entry named by its label, its root in the folder list, its
  # files listed.
  make_folder "${jpegs[@]}" && start_program
  drive_box
  open_row Drive1 1
  wait_shown Drive1 "d: [KRONACARD]"
  check "$journey the drive list moved to the card by clicks" "d: [KRONACARD]" "$(shown Drive1)"
  check "$journey the card's root row carries its name" "D:" "$(shown Dir1)"
  check "$journey the card's files listed" "CARD1.TXT" "$(shown List1)"
  picture "$main" "main-card-$dpi"
  stop_program
  make_folder "${jpegs[@]}" && start_program
  drive_box
  key Escape
  key Up
  wait_shown Drive1 "d: [KRONACARD]"
  check "$journey the drive list moved to the card by keys" "d: [KRONACARD]" "$(shown Drive1)"
  key alt+Down
  key Down
  key Return
  wait_shown Drive1 "z:"
  check "$journey and back to z: by Alt+Down, Down, Enter" "z:" "$(shown Drive1)"
  check "$journey z:'s root row carries its name" "Z:" "$(shown Dir1 | sed 's| / .*||')"
  stop_program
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

# The input cases every front end passes, on the shared display steps
# (display.sh): the lists change only where the user chose a name,
# whatever else is done to the window. Each case ends with a whole run
# (everything left in List1 moved behind the selection by "→"), so that
# the new names on disk give the selection's order. Source after
# display.sh, then call `input_cases ROUNDS` once the display is up.
# The quick manual and the about window are saved as pictures into
# $shots, where it is set.

files=(a.TXT b.TXT c.TXT d.TXT e.TXT)
fresh() { make_folder "${files[@]}" && start_program; }
finish() {  # finish CASE EXPECTED-ORDER
  local before
  before=$(contents)
  run_all x || true
  check "$1" "$2" "$(order x)"
  check "$1: every content kept" "$before" "$(contents)"
  stop_program
}
menu_title() { click "$1" -10; }  # a menu of the menu bar, by its x
file_menu=25 settings_menu=75 help_menu=118


input_cases() {
  local rounds=$1 round row first expected other other_id question m box_y list_x gap shot
  # Focus arriving by Tab and Shift+Tab, twice around the tab order.
  fresh
  list1_row 1
  for _ in $(seq 30); do key Tab; done
  for _ in $(seq 30); do key shift+Tab; done
  finish "tab twice around both ways" "b a c d e"

  # Each menu opened and closed with Escape, then with a click elsewhere.
  fresh
  list1_row 1
  for m in $file_menu $settings_menu $help_menu; do
    menu_title $m
    key Escape
    key Escape  # Windows leaves the menu bar only at the second
  done
  for m in $file_menu $settings_menu $help_menu; do
    menu_title $m
    click 680 150  # the window's empty right edge
  done
  finish "menus closed by Escape and by a click elsewhere" "b a c d e"

  # The quick manual and the about window, opened and closed.
  fresh
  list1_row 2
  menu_title $help_menu
  key Down
  key Return
  if shot=$(window "　簡易マニュアル"); then
    [[ -n $shots ]] && mkdir -p "$shots" && import -window "$shot" "$shots/manual.png"
    xdotool windowactivate --sync "$shot" 2>/dev/null
    key Return  # 戻　る
  else
    check "the quick manual opens" "open" "not open"
  fi
  menu_title $help_menu
  key Up
  key Return
  if shot=$(window バージョン情報); then
    [[ -n $shots ]] && mkdir -p "$shots" && import -window "$shot" "$shots/about.png"
    xdotool windowactivate --sync "$shot" 2>/dev/null
    key Return  # Ｏ　Ｋ
  else
    check "the about window opens" "open" "not open"
  fi
  xdotool windowactivate --sync "$main" 2>/dev/null
  finish "the small windows opened and closed" "c a b d e"

  # Another window activated, then the main window again, by the window
  # manager.
  fresh
  list1_row 3
  xmessage -geometry +0+0 another >/dev/null 2>&1 &
  other=$!
  other_id=$(window xmessage) && xdotool windowactivate --sync "$other_id" 2>/dev/null
  settle 0.5
  xdotool windowactivate --sync "$main" 2>/dev/null
  settle 0.5
  kill $other 2>/dev/null
  finish "another window activated and back" "d a b c e"

  # One click on the first, a middle and the last name of a freshly
  # started window, again and again.
  for round in $(seq "$rounds"); do
    for row in 0 2 4; do
      fresh
      list1_row $row
      expected=(a b c d e)
      first=${expected[$row]}
      unset "expected[$row]"
      finish "round $round: one click on row $row" "$first ${expected[*]}"
    done
  done

  # A click below the last name chooses nothing; the arrow keys move the
  # choice in both lists.
  fresh
  click 230 250   # List1, below its last name
  key Down        # a
  key Down        # b
  click 420 250   # List2, below its last name
  key Up          # a goes back to the end of List1
  finish "arrow keys in both lists" "b c d e a"

  # A double click chooses two names, as two clicks do; the wheel none.
  fresh
  xdotool mousemove --window "$main" 230 $((82 + 14 + 7 + menu)) click --repeat 2 --delay 60 1
  settle
  for list_x in 230 420; do
    xdotool mousemove --window "$main" $list_x $((150 + menu)) click 5 click 5 click 4
    settle
  done
  finish "double click and wheel over the lists" "b c a d e"

  # Every press on one spot chooses the name drawn there, however fast the
  # presses follow one another: four on the second row move four names.
  for gap in 30 80 150 300; do
    fresh
    xdotool mousemove --window "$main" 230 $((82 + list_row_px + list_row_px / 2 + menu)) \
      click --repeat 4 --delay $gap 1
    settle 0.5
    finish "four clicks $gap ms apart on the second row" "b c d e a"
  done
  fresh
  xdotool mousemove --window "$main" 230 $((82 + list_row_px + list_row_px / 2 + menu)) \
    click --repeat 3 --delay 40 1
  settle 0.5
  finish "a triple click on the second row" "b c d a e"

  # A whole run from the keyboard alone, in an order that is not the
  # list's: the base name, five Tabs to List1, the cursor to the last name
  # (Ctrl+End) and Space, to the first (Ctrl+Home) and Space twice, four
  # Tabs to 変　換　開　始 and Enter, はい and Enter.
  make_folder 01.TXT 02.TXT 03.TXT && start_program
  xdotool type --delay 30 k
  settle
  for _ in 1 2 3 4 5; do key Tab; done
  key ctrl+End
  key space
  key ctrl+Home
  key space
  key space
  for _ in 1 2 3 4; do key Tab; done
  key Return
  if question=$(window 変換開始確認); then
    xdotool windowactivate --sync "$question" 2>/dev/null
    key y
    window 変換終了 >/dev/null && key Return
  fi
  check "a run from the keyboard alone in the order 3, 1, 2" "03 01 02" "$(order k)"
  stop_program

  # Typed letters move the cursor to the next name that begins with them;
  # PageDown and End, Ctrl+Up move it; only Space and Enter choose.
  make_folder apple.TXT banana.TXT cherry.TXT date.TXT && start_program
  for _ in 1 2 3 4 5; do key Tab; done
  key c
  key Return      # cherry
  key ctrl+Down   # the cursor moved on to date; down once more stays there
  key ctrl+Up     # banana
  key space       # banana
  key Next
  key End
  key ctrl+Up     # apple, date
  key space       # apple
  arrow_all_right
  click 96 132
  xdotool type --delay 30 t
  settle
  click 96 304
  question=$(window 変換開始確認) && xdotool windowactivate --sync "$question" 2>/dev/null
  key y
  window 変換終了 >/dev/null && key Return
  check "typed letters and the cursor keys, Space and Enter" \
    "cherry banana apple date" "$(order t)"
  stop_program

  # Type-ahead in either case: a letter finds the next name that begins
  # with it in upper or lower case, the same letter again the one after;
  # after a pause a letter begins anew.
  make_folder apple.TXT Banana.TXT blueberry.TXT cherry.TXT Date.TXT && start_program
  for _ in 1 2 3 4 5; do key Tab; done
  key b       # Banana
  key b       # blueberry
  key Return  # blueberry; cherry slides under the cursor
  sleep 1.5   # longer than letters typed together
  key d       # Date
  key Return
  arrow_all_right
  click 96 132
  xdotool type --delay 30 t
  settle
  click 96 304
  question=$(window 変換開始確認) && xdotool windowactivate --sync "$question" 2>/dev/null
  key y
  window 変換終了 >/dev/null && key Return
  check "type-ahead in either case, the same letter again" \
    "blueberry Date apple Banana cherry" "$(order t)"
  stop_program

  # The wheel over the closed pattern box and the drive list changes
  # nothing, so the selection stays.
  fresh
  list1_row 1
  for box_y in 58 80; do  # Combo1, Drive1
    xdotool mousemove --window "$main" 600 $((box_y + menu)) click 5 click 5 click 4
    settle
  done
  finish "the wheel over the pattern box and the drive list" "b a c d e"

  # A click on the empty right part of an option button chooses it, and
  # does not count as a click on the window.
  fresh
  click 150 70   # Option2, right of its caption: the letters pattern
  run_all x || true
  check "a click right of Option2's caption chooses it" \
    "xaaa.TXT xaab.TXT xaac.TXT xaad.TXT xaae.TXT" "$(names)"
  stop_program
  fresh
  click 24 58    # Option2's circle
  click 150 44   # Option1, right of its caption: back to numbers
  run_all x || true
  check "a click right of Option1's caption chooses it" \
    "x01.TXT x02.TXT x03.TXT x04.TXT x05.TXT" "$(names)"
  stop_program
}

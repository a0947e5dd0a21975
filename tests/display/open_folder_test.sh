#!/usr/bin/env bash
# The real program started with a folder, as a file manager's "Open with"
# starts it, and 元に戻す through the menu, on a real display.
#   open_folder_test.sh PROGRAM
set -u
source "$(dirname "$0")/../support/own_network.sh"
program=$(realpath "$1")
source "$(dirname "$0")/display.sh"
display_start

start_with() {  # start_with ARGUMENT: from another folder than $folder
  (cd "$work" && exec "$program" "$1" >"$work/program.log" 2>&1) &
  pid=$!
  main=$(window Kronabel) || { echo "no main window"; return 1; }
  eval "$(xdotool getwindowgeometry --shell "$main")"
  menu=$((HEIGHT - 335))
  xdotool windowactivate --sync "$main" 2>/dev/null
  settle 0.3
}

# The folder given is the one listed: a whole run renames its files.
make_folder a.TXT b.TXT c.TXT
start_with "$folder"
run_all x || true
check "kronabel FOLDER lists that folder" "a b c" "$(order x)"

# 元に戻す, chosen with the mouse and the keyboard: the files are back.
click 25 -10   # ファイル
key Down       # 元に戻す
key Return
settle 0.5
key y          # はい(&Y)
settle 0.5
check "undo through the menu puts the names back" "a.TXT b.TXT c.TXT" "$(names)"

# A file given stands for its folder.
make_folder a.TXT b.TXT
stop_program
start_with "$folder/b.TXT"
run_all f || true
check "kronabel FOLDER/FILE lists the file's folder" "a b" "$(order f)"

# An empty argument is none: the program's own folder is listed.
stop_program
make_folder a.TXT c.TXT
(cd "$folder" && exec "$program" "" >"$work/program.log" 2>&1) &
pid=$!
main=$(window Kronabel) || echo "no main window"
eval "$(xdotool getwindowgeometry --shell "$main")"
menu=$((HEIGHT - 335))
xdotool windowactivate --sync "$main" 2>/dev/null
settle 0.3
run_all e || true
check "kronabel '' lists the folder it was started in" "a c" "$(order e)"

# A second start with a folder is refused, and changes nothing.
(cd "$work" && "$program" "$folder" >/dev/null 2>&1) &
second=$!
if window kronabel >/dev/null; then
  check "a second start with a folder is refused" "refused" "refused"
  key Return
else
  check "a second start with a folder is refused" "refused" "no refusal"
fi
wait $second 2>/dev/null
stop_program

# A card opened with `kronabel FOLDER` and renamed can be unmounted while
# the window shows it: nothing of the program holds it.
if [[ $(id -u) == 0 ]]; then
  card=$work/card
  mkdir "$card"
  if mount -t tmpfs -o size=1m tmpfs "$card"; then
    folder=$card
    for n in a.TXT b.TXT; do printf 'content of %s\n' "$n" >"$card/$n"; done
    start_with "$card"
    run_all c || true
    check "a run on the card renames it" "a b" "$(order c)"
    if umount "$card" 2>"$work/umount.log"; then
      check "the card can be unmounted while the window shows it" "unmounted" "unmounted"
    else
      check "the card can be unmounted while the window shows it" "unmounted" "$(cat "$work/umount.log")"
      umount -l "$card"
    fi
    stop_program
  fi
fi

# A folder that cannot be opened: the window opens and shows no message.
start_with "$work/no such folder"
settle 0.5
others=()
for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
  title=$(xdotool getwindowname "$id" 2>/dev/null)
  [[ -n $title && $title != Kronabel ]] && others+=("$title")
done
check "a folder that cannot be opened shows no message" "" "${others[*]}"
stop_program

display_summary

# Shared by the real-display tests: a private X server (Xvfb) under a
# window manager (openbox), the real program started in a folder of its
# own, and real input through the X server (xdotool). Source it, then call
# display_start. Under CI a display or window manager that cannot be
# started fails the test; elsewhere a missing tool skips it.
#
# Places are in pixels of the main window's inner area (below the menu
# bar), as laid out in twips / 15.

display_fail() {
  if [[ -n ${CI:-} ]]; then
    echo "FAIL: $*"
    exit 1
  fi
  echo "SKIP: $*"
  exit 0
}

for tool in Xvfb openbox xdotool xdpyinfo xprop sha256sum; do
  command -v $tool >/dev/null || display_fail "no $tool"
done

work=$(mktemp -d)
# The user's private folders, the places of the instance lock, are the
# test's own, so that it runs beside another instance of the program.
export XDG_RUNTIME_DIR=$work/run HOME=$work/home TMPDIR=$work/tmp
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME" "$TMPDIR"
pid= xvfb= wm=
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

display_cleanup() {
  [[ -n $pid ]] && kill -9 "$pid" 2>/dev/null
  [[ -n $wm ]] && kill "$wm" 2>/dev/null
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap display_cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../support/own_display.sh"

display_start() {
  start_own_xvfb || display_fail "Xvfb did not start"
  export QT_QPA_PLATFORM=xcb
  # openbox is started again where it ended before managing the screen,
  # and waited for as long as a loaded machine needs.
  local tries=0
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm=$!
  for _ in $(seq 1800); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    if ! kill -0 "$wm" 2>/dev/null && ((++tries < 3)); then
      openbox --sm-disable >>"$work/openbox.log" 2>&1 &
      wm=$!
    fi
    sleep 0.1
  done
  cat "$work/openbox.log"
  display_fail "openbox did not start"
}

# The id of the shown window titled exactly "$1" other than the window
# "$2" (where given), waiting up to $window_seconds (10 s).
window() {
  local id
  for _ in $(seq $((${window_seconds:-10} * 10))); do
    for id in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
      [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$1" && $id != "${2:-}" ]] &&
        { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

# Whether a window titled exactly "$1" is shown now.
showing() {
  local id
  for id in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
    [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$1" ]] && return 0
  done
  return 1
}

# A fresh folder with the named files, each holding its own name.
make_folder() {
  folder=$work/f$RANDOM$RANDOM
  mkdir "$folder"
  local name
  for name in "$@"; do printf 'content of %s\n' "$name" >"$folder/$name"; done
}

# Starts the program in $folder and waits for its main window.
start_program() {
  (cd "$folder" && exec "$program" >"$work/program.log" 2>&1) &
  pid=$!
  main=$(window Kronabel) || {
    echo "no main window; what the program wrote:"
    cat "$work/program.log"
    return 1
  }
  eval "$(xdotool getwindowgeometry --shell "$main")"
  menu=$((HEIGHT - 335))  # the menu bar stands above the 335-pixel inner area
  xdotool windowactivate --sync "$main" 2>/dev/null
  sleep 0.3
}

stop_program() {
  [[ -n $pid ]] && kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=
}

settle() { sleep "${1:-0.25}"; }
click() { xdotool mousemove --window "$main" "$1" $(($2 + menu)) click "${3:-1}"; settle; }
key() { xdotool key --clearmodifiers "$@"; settle; }

# Rows of the two lists: the row height of the lists' font, measured once.
list_row_px=${KRONABEL_LIST_ROW_PX:-14}
list1_row() { click 230 $((82 + $1 * list_row_px + list_row_px / 2)); }
list2_row() { click 420 $((82 + $1 * list_row_px + list_row_px / 2)); }
arrow_all_right() { click 354 149; }  # "→"

# Types the base name, moves what is left of List1 behind the selection,
# starts the run and answers both messages. The files on disk then tell
# the selection's order: the n-th name of the selection is BASE<n>.
run_all() {
  arrow_all_right
  click 96 132
  xdotool type --delay 30 "$1"
  settle
  click 96 304  # 変　換　開　始
  local question
  question=$(window 変換開始確認) || { echo "no question"; return 1; }
  xdotool windowactivate --sync "$question" 2>/dev/null
  key y  # はい(&Y); いいえ is the default
  window 変換終了 >/dev/null || { echo "no end message"; return 1; }
  key Return
}

# The old names of the files in the order of their new names BASE*, one
# line: the order of the selection at the run.
order() {
  local f line out=()
  for f in $(cd "$folder" && ls -v -- "$1"* 2>/dev/null); do
    read -r line <"$folder/$f"
    line=${line#content of }
    out+=("${line%.TXT}")
  done
  echo "${out[*]}"
}

# The names in $folder, in natural order, one line.
names() { (cd "$folder" && ls -v | tr '\n' ' ' | sed 's/ $//'); }

# Every file still holds exactly one of the contents written at the start.
contents() { (cd "$folder" && cat -- * | sort | sha256sum); }

display_summary() {
  echo "$passed passed, $failed failed"
  ((failed == 0))
}

#!/usr/bin/env bash
# How the real program starts, on a private X display: the process keeps
# no folder (its working folder is /, so a card it was started on can be
# unmounted while the window shows it); the folder it was started in, or
# given, is the one listed; a folder given that cannot be entered opens
# empty, with no message; a start that can take no instance lock at all
# is refused. What the window shows is read from the program's state
# dump (KRONABEL_STATE_DUMP, written on SIGUSR1).
#   start_test.sh PROGRAM
set -u
source "$(dirname "$0")/../support/own_network.sh"
source "$(dirname "$0")/../support/socket_squatter.sh"
program=$(realpath "$1")
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "SKIP: no $tool"; exit 0; }
done

work=$(mktemp -d)
pid= xvfb=
mounts=()
cleanup() {
  [[ -n $pid ]] && kill -9 "$pid" 2>/dev/null
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
  for m in "${mounts[@]}"; do umount -l "$m" 2>/dev/null; done
  chmod -R u+rwx "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work/run HOME=$work/home TMPDIR=$work/tmp
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME" "$TMPDIR"
export KRONABEL_STATE_DUMP=$work/state

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 600); do
  [[ -s $work/display ]] && break
  kill -0 $xvfb 2>/dev/null || break
  sleep 0.1
done
[[ -s $work/display ]] || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")" QT_QPA_PLATFORM=xcb

source "$(dirname "$0")/../support/checks.sh"

# The titles of the windows the process $pid shows, waiting up to 90 s
# for one titled "$1" (starts on two loaded cores are slow).
titles_once() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$pid" --name . 2>/dev/null); do
    xdotool getwindowname "$id" 2>/dev/null
  done | sort | tr '\n' ' ' | sed 's/ $//'
}
wait_titles() {
  local t x_retries=0
  for _ in $(seq 450); do
    t=$(titles_once)
    [[ " $t " == *" $1 "* ]] && break
    if ! kill -0 "$pid" 2>/dev/null; then
      # A start the X server turned away says nothing of the program:
      # it is made again, a few times.
      if grep -q 'could not connect to display' "$work/program.log" && ((++x_retries <= 3)); then
        echo "the X server turned the start away; starting it again" >&2
        launch "${launched[@]}"
        continue
      fi
      echo "the program ended before its window showed; what it wrote:" >&2
      cat "$work/program.log" >&2
      break
    fi
    sleep 0.2
  done
  titles=$t
}

# What the window shows: "NAME<TAB>VALUE" for the folder label, the file
# list's names and the folder list's current row.
state() {
  rm -f "$KRONABEL_STATE_DUMP"
  kill -USR1 "$pid"
  for _ in $(seq 300); do [[ -s $KRONABEL_STATE_DUMP ]] && break; sleep 0.1; done
  cat "$KRONABEL_STATE_DUMP" 2>/dev/null
}
folder_shown() { state | awk -F'\t' '$1 == "text" && $2 == "Label3" { print $3 }'; }
names_shown() {
  state | awk -F'\t' '$1 == "row" && $2 == "List1" { printf "%s%s", sep, $4; sep = " " }'
}

# launch FOLDER COMMAND...: COMMAND started in FOLDER as the program under
# test, remembered so that wait_titles can start it again.
launch() {
  launched=("$@")
  (cd "$1" && shift && exec "$@" >"$work/program.log" 2>&1) &
  pid=$!
}
# start FOLDER [ARGUMENT...]: the program started in FOLDER.
start() {
  local folder=$1
  shift
  launch "$folder" "$program" "$@"
}
stop() {
  [[ -n $pid ]] && kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=
}

# Started in a folder, and started elsewhere with the folder given: the
# folder is listed, the process's working folder is /, and where the
# folder is a card of its own, it can be unmounted while the window shows
# it.
mkdir "$work/elsewhere"
for how in "started in it" "given"; do
  card=$work/card-${how// /-}
  mkdir "$card"
  on_card=no
  if [[ $(id -u) == 0 ]] && mount -t tmpfs -o size=1m kronabel-card "$card"; then
    on_card=yes
    mounts+=("$card")
  fi
  touch "$card/a.TXT" "$card/b.TXT"
  if [[ $how == "started in it" ]]; then start "$card"; else start "$work/elsewhere" "$card"; fi
  wait_titles Kronabel
  check "$how: the folder is listed" "$card" "$(folder_shown)"
  check "$how: its files are listed" "a.TXT b.TXT" "$(names_shown)"
  check "$how: the process keeps no folder" "/" "$(readlink "/proc/$pid/cwd")"
  if [[ $on_card == yes ]]; then
    if umount "$card" 2>"$work/umount.log"; then
      check "$how: the card unmounts while the window shows it" "unmounted" "unmounted"
    else
      check "$how: the card unmounts while the window shows it" "unmounted" "$(cat "$work/umount.log")"
    fi
  fi
  stop
done

# A folder given that cannot be entered: the window opens on it, empty,
# and shows no message. As root the folder is shut by dropping the
# capabilities that pass over its permissions.
locked=$work/locked
mkdir "$locked"
touch "$locked/hidden.TXT"
chmod 000 "$locked"
if [[ $(id -u) != 0 ]] || command -v setpriv >/dev/null; then
  shut=()
  [[ $(id -u) == 0 ]] && shut=(setpriv --inh-caps=-dac_override,-dac_read_search
    --bounding-set=-dac_override,-dac_read_search)
  launch "$work/elsewhere" "${shut[@]}" "$program" "$locked"
  wait_titles Kronabel
  check "a folder that cannot be entered: only the main window" "Kronabel" "$titles"
  check "a folder that cannot be entered is shown" "$locked" "$(folder_shown)"
  check "a folder that cannot be entered lists nothing" "" "$(names_shown)"
  check "a folder that cannot be entered: the process keeps no folder" "/" \
    "$(readlink "/proc/$pid/cwd")"
  stop
else
  echo "skipped: a folder that cannot be entered (needs setpriv as root)"
fi

# No lock can be taken anywhere: another user holds every one of the
# user's socket names, and every place for a lock file is on a read-only
# file system. The start is refused rather than risk a second window.
if [[ $(id -u) == 0 && ${KRONABEL_OWN_PLACES:-} == 1 ]] && command -v setpriv perl >/dev/null &&
  id nobody >/dev/null 2>&1; then
  shut_places=("$work/shut")
  [[ -d /run/user/0 ]] && shut_places+=(/run/user/0)
  own_home=$(getent passwd 0 | cut -d: -f6)
  [[ -n $own_home && -d $own_home/.cache/kronabel ]] && shut_places+=("$own_home/.cache/kronabel")
  mkdir "$work/shut"
  all_shut=yes
  for place in "${shut_places[@]}"; do
    if mount -t tmpfs -o ro,mode=700 kronabel-shut "$place"; then
      mounts+=("$place")
    else
      all_shut=no
    fi
  done
  squat_sockets 0 "$work/squatted"
  if [[ $all_shut == yes && -s $work/squatted ]]; then
    launch "$work/elsewhere" env -u XDG_CACHE_HOME XDG_RUNTIME_DIR="$work/shut/run" \
      HOME="$work/shut/home" TMPDIR="$work/shut/tmp" "$program"
    wait_titles kronabel
    check "no lock anywhere: the start is refused" "kronabel" "$titles"
  else
    check "no lock anywhere: the places shut and the socket names taken" "yes" "no"
  fi
  stop
  kill -9 $squatter 2>/dev/null
  wait $squatter 2>/dev/null
else
  echo "skipped: a start with no lock (needs root in a mount namespace of its own, setpriv, perl)"
fi

echo "$passed passed, $failed failed"
((failed == 0))

#!/usr/bin/env bash
# The single-instance rule with the real program on a private X display:
# starts at the same moment give exactly one main window and a refusal in
# every other process; after the instance is killed with SIGKILL the next
# start opens normally; a start with another home, runtime and temporary
# folder in another network namespace is refused, and so is one after
# another user took every socket name; another user gets an instance of
# their own.
#   single_instance_test.sh PROGRAM [ROUNDS] [STARTS]
set -u
source "$(dirname "$0")/../support/own_network.sh"
source "$(dirname "$0")/../support/socket_squatter.sh"
program=$(realpath "$1") rounds=${2:-1} starts=${3:-8}
for tool in Xvfb xdotool perl; do
  command -v $tool >/dev/null || { echo "SKIP: no $tool"; exit 0; }
done

work=$(mktemp -d)
pids=() xvfb= squatter=
cleanup() {
  ((${#pids[@]})) && kill -9 "${pids[@]}" 2>/dev/null
  [[ -n $squatter ]] && kill -9 "$squatter" 2>/dev/null
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# An environment of its own for the user's private folders: $1 names it.
environment() {
  local e=$work/env-$1
  mkdir -p -m 700 "$e" "$e/run" "$e/home" "$e/tmp"
  echo "XDG_RUNTIME_DIR=$e/run HOME=$e/home TMPDIR=$e/tmp"
}
export $(environment main)

# Another user's start connects too: no access control.
source "$(dirname "$0")/../support/own_display.sh"
start_own_xvfb -ac || { echo "FAIL: Xvfb did not start"; exit 1; }
export QT_QPA_PLATFORM=xcb

# Counts the shown windows titled exactly "$1".
shown() {
  local id count=0
  for id in $(xdotool search --onlyvisible --name kronabel 2>/dev/null); do
    [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$1" ]] && count=$((count + 1))
  done
  echo $count
}

# Waits until `shown "$1"` reaches $2 (at most 90 s: starts on two loaded
# cores are slow); prints the count.
wait_for() {
  local c
  for _ in $(seq 450); do
    c=$(shown "$1")
    ((c >= $2)) && break
    sleep 0.2
  done
  echo "$c"
}

# Ends every start of this test and waits until their windows are gone.
end_all() {
  ((${#pids[@]})) && kill -9 "${pids[@]}" 2>/dev/null
  ((${#pids[@]})) && wait "${pids[@]}" 2>/dev/null
  pids=()
  for _ in $(seq 300); do [[ $(shown Kronabel)$(shown kronabel) == 00 ]] && break; sleep 0.1; done
}

fail=0
check() {  # check CONDITION-STATUS TEXT
  if (($1 == 0)); then echo "ok: $2"; else echo "FAIL: $2"; fail=1; fi
}

cd "$work"
for round in $(seq "$rounds"); do
  for _ in $(seq "$starts"); do "$program" & pids+=($!); done
  wait_for Kronabel 1 >/dev/null
  refusals=$(wait_for kronabel $((starts - 1)))
  mains=$(shown Kronabel)
  [[ $mains == 1 && $refusals == $((starts - 1)) ]]
  check $? "round $round: $mains main window(s), $refusals refusal(s) of $starts starts"
  end_all
done

# A start right after the instance was killed opens normally.
"$program" & pids=($!)
[[ $(wait_for Kronabel 1) == 1 ]]
check $? "a first start opens"
kill -9 "${pids[@]}"; wait "${pids[@]}" 2>/dev/null
"$program" & pids=($!)
[[ $(wait_for Kronabel 1) == 1 && $(shown kronabel) == 0 ]]
check $? "after SIGKILL: the next start opens normally"

# A start that shares nothing with the running one but the user: another
# network namespace (a socket of its own), another home, runtime and
# temporary folder. The X server is reached through its socket file.
env $(environment other) unshare --net "$program" & pids+=($!)
[[ $(wait_for kronabel 1) == 1 && $(shown Kronabel) == 1 ]]
check $? "a start in another network namespace and environment is refused"
end_all

# Another user takes every one of the user's socket names first; starts
# with different environments still meet.
if [[ $(id -u) == 0 ]] && command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
  squat_sockets "$(id -u)" "$work/squatted"
  "$program" & pids=($!)
  [[ $(wait_for Kronabel 1) == 1 ]]
  first=$?
  env $(environment squatted) "$program" & pids+=($!)
  [[ $first == 0 && -s $work/squatted && $(wait_for kronabel 1) == 1 && $(shown Kronabel) == 1 ]]
  check $? "every socket name taken by another user: a start with another environment is refused"
  end_all
  kill -9 $squatter; wait $squatter 2>/dev/null; squatter=

  # Another user gets an instance of their own beside this one: a copy
  # they can run, wherever the build is.
  "$program" & pids=($!)
  wait_for Kronabel 1 >/dev/null
  shared=$(mktemp -d)
  chmod 755 "$shared"
  cp "$program" "$shared/kronabel" && chmod 755 "$shared/kronabel"
  # Their temporary folder their own too, so that another run of this
  # test beside this one does not meet it there.
  mkdir -m 700 "$shared/tmp" && chown nobody "$shared/tmp"
  (cd /tmp && exec env -u XDG_RUNTIME_DIR -u HOME TMPDIR="$shared/tmp" \
    setpriv --reuid=nobody --regid=nogroup --clear-groups "$shared/kronabel") >/dev/null 2>&1 &
  other=$!
  pids+=($other)
  # Its own main window, told apart by the process that shows it.
  theirs=1
  for _ in $(seq 450); do
    for id in $(xdotool search --onlyvisible --pid "$other" 2>/dev/null); do
      [[ $(xdotool getwindowname "$id" 2>/dev/null) == Kronabel ]] && theirs=0
    done
    ((theirs == 0)) && break
    sleep 0.2
  done
  rm -rf "$shared"
  [[ $theirs == 0 && $(shown Kronabel) == 2 ]]
  check $? "a second user: an instance of their own"
else
  echo "skipped: another user's socket names and instance (needs root and setpriv)"
fi
((fail == 0)) && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $fail

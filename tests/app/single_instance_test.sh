#!/usr/bin/env bash
# The single-instance rule with the real program on a private X display:
# many starts at the same moment give exactly one main window and a
# refusal in every other process; after the instance is killed with
# SIGKILL the next start opens normally.
#   single_instance_test.sh PROGRAM [ROUNDS] [STARTS]
set -u
source "$(dirname "$0")/../support/own_network.sh"
program=$(realpath "$1") rounds=${2:-1} starts=${3:-20}
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "SKIP: no $tool"; exit 0; }
done

work=$(mktemp -d)
# The user's private folders, the lock's places, are the test's own.
export XDG_RUNTIME_DIR=$work/run HOME=$work/home TMPDIR=$work/tmp
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME" "$TMPDIR"
for n in $(seq 120 199); do [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || break; done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -ac >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$n" QT_QPA_PLATFORM=xcb
pids=()
cleanup() { kill -9 "${pids[@]}" 2>/dev/null; kill $xvfb 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# Counts the shown windows titled exactly "$1".
shown() {
  local id count=0
  for id in $(xdotool search --onlyvisible --name kronabel 2>/dev/null); do
    [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$1" ]] && count=$((count + 1))
  done
  echo $count
}

# Waits until `shown "$1"` reaches $2 (at most 20 s); prints the count.
wait_for() {
  local c
  for _ in $(seq 100); do
    c=$(shown "$1")
    ((c >= $2)) && break
    sleep 0.2
  done
  echo "$c"
}

fail=0
cd "$work"
for round in $(seq "$rounds"); do
  pids=()
  for _ in $(seq "$starts"); do "$program" & pids+=($!); done
  mains=$(wait_for Kronabel 1)
  refusals=$(wait_for kronabel $((starts - 1)))
  sleep 0.5
  mains=$(shown Kronabel)
  echo "round $round: $mains main window(s), $refusals refusal(s) of $starts starts"
  ((mains == 1 && refusals == starts - 1)) || fail=1
  kill -9 "${pids[@]}" 2>/dev/null
  wait "${pids[@]}" 2>/dev/null
  for _ in $(seq 50); do [[ $(shown Kronabel)$(shown kronabel) == 00 ]] && break; sleep 0.1; done
done

# A start right after the instance was killed opens normally.
"$program" & pids=($!)
[[ $(wait_for Kronabel 1) == 1 ]] || { echo "no main window after the first start"; fail=1; }
kill -9 "${pids[@]}"; wait "${pids[@]}" 2>/dev/null
"$program" & pids=($!)
if [[ $(wait_for Kronabel 1) == 1 && $(shown kronabel) == 0 ]]; then
  echo "after SIGKILL: the next start opens normally"
else
  echo "after SIGKILL: the next start did not open"; fail=1
fi

# Another user gets an instance of their own beside this one.
if [[ $(id -u) == 0 ]] && command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
  # A copy the other user can run, wherever the build is.
  shared=$(mktemp -d)
  chmod 755 "$shared"
  cp "$program" "$shared/kronabel" && chmod 755 "$shared/kronabel"
  (cd /tmp && exec env -u XDG_RUNTIME_DIR -u HOME TMPDIR=/tmp \
    setpriv --reuid=nobody --regid=nogroup --clear-groups "$shared/kronabel") >/dev/null 2>&1 &
  other=$!
  pids+=($other)
  # Its own main window, told apart by the process that shows it.
  theirs=0
  for _ in $(seq 100); do
    for id in $(xdotool search --onlyvisible --pid "$other" 2>/dev/null); do
      [[ $(xdotool getwindowname "$id" 2>/dev/null) == Kronabel ]] && theirs=1
    done
    ((theirs)) && break
    sleep 0.2
  done
  rm -rf "$shared"
  if ((theirs)) && [[ $(shown Kronabel) == 2 ]]; then
    echo "a second user: an instance of their own"
  else
    echo "a second user got no instance of their own"; fail=1
  fi
else
  echo "a second user: not tried (needs root and setpriv)"
fi
((fail == 0)) && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $fail

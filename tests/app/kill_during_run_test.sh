#!/usr/bin/env bash
# SIGKILL in the middle of a run of 30,000 files through the real program,
# driven with the mouse and keyboard on a private X display. Afterwards
# every file exists exactly once, under its old or its new name, with its
# content unchanged, and the next start opens normally.
#   kill_during_run_test.sh PROGRAM [FILES]
set -u
source "$(dirname "$0")/../support/own_network.sh"
program=$(realpath "$1") files=${2:-30000}
for tool in Xvfb xdotool perl sha256sum; do
  command -v $tool >/dev/null || { echo "SKIP: no $tool"; exit 0; }
done

work=$(mktemp -d)
# The user's private folders, the lock's places, are the test's own.
export XDG_RUNTIME_DIR=$work/run HOME=$work/home TMPDIR=$work/tmp
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME" "$TMPDIR" "$work/photos"
source "$(dirname "$0")/../support/own_display.sh"
pid= xvfb=
cleanup() { [[ -n $pid ]] && kill -9 $pid 2>/dev/null; [[ -n $xvfb ]] && kill $xvfb 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
start_own_xvfb || { echo "FAIL: Xvfb did not start"; exit 1; }
export QT_QPA_PLATFORM=xcb

# Each file holds its own name, so that every content is different.
perl -e 'for my $i (1..$ARGV[1]) { my $n = sprintf("$ARGV[0]/IMG_%05d.TXT", $i);
  open(my $f, ">", $n) or die; print $f "photo $n\n"; close $f }' "$work/photos" "$files"
digest() { (cd "$work/photos" && find . -type f -print0 | xargs -0 cat | sort | sha256sum); }
before=$(digest)

window() {  # the id of the shown window titled exactly "$1"
  local id
  for _ in $(seq 100); do
    for id in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
      [[ $(xdotool getwindowname "$id") == "$1" ]] && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

cd "$work/photos"
"$program" >/dev/null 2>&1 &
pid=$!
main=$(window Kronabel) || { echo "no main window"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$main")"
menu=$((HEIGHT - 335))  # the menu bar stands above the 335-pixel inner area
click() { xdotool mousemove --window "$main" "$1" $(($2 + menu)) click 1; sleep 0.3; }

click 354 149           # "→": every listed name to the selection
click 96 132            # the base name box
xdotool type --delay 20 photo
click 96 304            # the start button
question=$(window 変換開始確認) || { echo "no question"; exit 1; }
xdotool mousemove --window "$question" 10 10 click 1
xdotool key y           # はい(&Y)

# Kill it as soon as the first files carry their new names.
renamed=0
for _ in $(seq 400); do
  renamed=$(find . -maxdepth 1 -name 'photo*' | head -n 1 | wc -l)
  ((renamed > 0)) && break
  sleep 0.05
done
kill -9 $pid; wait $pid 2>/dev/null; pid=

new=$(find . -maxdepth 1 -name 'photo*' | wc -l)
old=$(find . -maxdepth 1 -name 'IMG_*' | wc -l)
other=$(find . -maxdepth 1 -type f ! -name 'photo*' ! -name 'IMG_*' | wc -l)
echo "killed after $new of $files files; $old keep their old names; $other others"
fail=0
((new > 0 && new < files)) || { echo "the kill did not fall inside the run"; fail=1; }
((new + old == files && other == 0)) || { echo "files are missing or doubled"; fail=1; }
[[ $(digest) == "$before" ]] || { echo "contents changed"; fail=1; }

"$program" >/dev/null 2>&1 &
pid=$!
window Kronabel >/dev/null && echo "the next start opens normally" || { echo "the next start failed"; fail=1; }
((fail == 0)) && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $fail

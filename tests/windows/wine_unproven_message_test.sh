#!/usr/bin/env bash
# What recovery cannot prove its own is told once by the Windows program,
# under Wine on a private X display: a change of case killed between its
# moves, the file under its temporary name then written to (another size),
# gives a message at the next start and none at the start after; the file
# and its record are left as they are.
#   wine_unproven_message_test.sh KRONABEL.EXE WIN32_PLATFORM_TESTS.EXE
set -u
program=$(realpath "$1") tests=$(realpath "$2")
skip() { echo "SKIP: $*"; exit 0; }
for tool in wine wineserver wineboot winepath Xvfb xdotool; do
  command -v $tool >/dev/null || skip "no $tool"
done
work=$(mktemp -d)
export WINEPREFIX=$work/wine WINEDEBUG=-all
xvfb=
cleanup() {
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# The display first: a Wine program of the prefix started without it
# would leave the prefix's windows unseen.
source "$(dirname "$0")/../support/own_display.sh"
start_own_xvfb || { echo "FAIL: Xvfb did not start"; exit 1; }
# No .NET or HTML engine to offer to download: nothing here needs them.
WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" wineboot -i >/dev/null 2>&1
wineserver -w
mkdir -p "$WINEPREFIX/dosdevices"
ln -sfn ../drive_c "$WINEPREFIX/dosdevices/c:"
ln -sfn / "$WINEPREFIX/dosdevices/z:"

source "$(dirname "$0")/../support/checks.sh"
# The ids of the shown windows titled exactly "$1".
titled() {
  local id
  for id in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
    [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$1" ]] && echo "$id"
  done
}
# Waits up to 120 s until a window titled "$1" is shown; prints its id.
wait_titled() {
  local id
  for _ in $(seq 600); do
    id=$(titled "$1" | head -n 1)
    [[ -n $id ]] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}

user_dir=$WINEPREFIX/drive_c/users/$(whoami)
[[ -d $user_dir ]] || user_dir=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d \
  ! -name Public | head -n 1)
journal=$user_dir/AppData/Local/Kronabel/journal
card=$WINEPREFIX/drive_c/card/DCIM
mkdir -p "$journal" "$card"
echo photo >"$card/photo.jpg"
KRONABEL_CASE_FOLDER='C:\card\DCIM' KRONABEL_CASE_JOURNAL=$(winepath -w "$journal" 2>/dev/null) \
  wine "$tests" --gtest_filter=Win32CaseChange.DISABLED_KilledBetweenTheMoves \
  --gtest_also_run_disabled_tests >/dev/null 2>&1
check "the change of case is killed between its moves" 9 $?
wineserver -w
temp=$(cd "$card" && ls -A | grep '^\.kronabel-')
echo "written since" >>"$card/$temp"

title="クロナ ベル"
wine "$program" >/dev/null 2>&1 &
box=$(wait_titled "$title")
check "the next start tells what it could not prove" yes "$([[ -n $box ]] && echo yes || echo no)"
wineserver -k 2>/dev/null
wineserver -w
wine "$program" >/dev/null 2>&1 &
main=$(wait_titled Kronabel)
check "the start after shows its window" yes "$([[ -n $main ]] && echo yes || echo no)"
# A message would come with the window; give it a few seconds more.
for _ in $(seq 15); do [[ -n $(titled "$title") ]] && break; sleep 0.2; done
check "the start after tells nothing again" "" "$(titled "$title")"
wineserver -k 2>/dev/null
wineserver -w
check "the file is left under its temporary name" "$temp" "$(cd "$card" && ls -A)"
check "its record is kept" 1 "$(find "$journal" -name 'case-*' | wc -l)"

echo "$passed passed, $failed failed"
((failed == 0))

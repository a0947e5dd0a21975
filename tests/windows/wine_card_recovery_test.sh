#!/usr/bin/env bash
# A card taken out and put back between a kill and the next start, under
# Wine, on exFAT card images (exfat-fuse on loop devices): the Windows
# renamer is killed between the two moves of a change of case; a start with
# the card out keeps the record and says nothing; a start with another card
# in the slot (the same path, and under Wine the same volume serial)
# touches nothing there, keeps the record and tells it once; a start after
# the card is back, its files numbered afresh by the new mount, moves the
# photo on to its new name and drops the record. A traced run shows its
# record flushed before its first move and the card after its last. Then
# a run that holds a shot (a photo with its RAW file and sidecar) is
# killed at each of its steps, and so is its undo, and the card taken out
# and put back before the next start.
#   wine_card_recovery_test.sh WIN32_PLATFORM_TESTS.EXE
set -u
tests=$(realpath "$1")
skip() { echo "SKIP: $*"; exit 0; }
[[ $(id -u) == 0 ]] || skip "needs root to mount card images"
# In a mount namespace of its own, without the FUSE mounts of other tests:
# Wine looks at every mount, and one whose FUSE program no longer answers
# would hold it for good.
if [[ -z ${KRONABEL_OWN_MOUNTS:-} ]] && unshare --mount true 2>/dev/null; then
  export KRONABEL_OWN_MOUNTS=1
  exec unshare --mount --propagation private "$BASH" "$0" "$@"
fi
if [[ ${KRONABEL_OWN_MOUNTS:-} == 1 ]]; then
  for mounted in $(awk '$9 ~ /^fuse/ {print $5}' /proc/self/mountinfo); do
    umount -l "$mounted" 2>/dev/null
  done
fi
for tool in wine wineserver wineboot losetup mkfs.exfat mount.exfat-fuse mountpoint; do
  command -v $tool >/dev/null || skip "no $tool"
done
[[ -w /dev/fuse ]] || skip "no /dev/fuse"
unmount=$(command -v fusermount3 || command -v fusermount) || skip "no fusermount"

work=$(mktemp -d)
# A prefix of the test's own: its drive letters are made here, and no
# other test's Wine processes share its server. No window is shown.
export WINEPREFIX=$work/wine WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
device=
slot=$work/slot
mkdir "$slot"
take_out() {
  [[ -n $device ]] || return 0
  wineserver -w 2>/dev/null  # no Wine process holds the card
  "$unmount" -u "$slot" 2>/dev/null || umount -l "$slot"
  losetup -d "$device" 2>/dev/null
  forget_node
  device=
}
cleanup() {
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
  take_out
  rm -rf "$work"
}
trap cleanup EXIT

make_card() { truncate -s 32M "$work/$1.img" && mkfs.exfat "$work/$1.img" >/dev/null; }
# Other tests on the machine take loop devices too, the lowest free ones
# (losetup -f), and one that detaches its device late could take ours
# away: the card's device is one of a high number no other test reaches,
# made here, else the lowest free one.
attach() {  # attach IMAGE: prints the loop device
  local n
  for _ in $(seq 20); do
    n=$((160 + RANDOM % 90))
    [[ -e /dev/loop$n ]] && continue
    mknod -m 660 "/dev/loop$n" b 7 "$n" 2>/dev/null || break
    if losetup "/dev/loop$n" "$1" 2>/dev/null; then
      echo "/dev/loop$n"
      return 0
    fi
    rm -f "/dev/loop$n"
  done
  losetup -f --show "$1"
}
# The node of a high-numbered device is this test's own: it goes too.
forget_node() {
  [[ $device =~ ^/dev/loop(1[6-9][0-9]|2[0-4][0-9])$ ]] && rm -f "$device"
}
put_in() {
  local attempt
  for attempt in 1 2 3 4 5; do
    device=$(attach "$work/$1.img" 2>&1) || { echo "losetup: $device"; device=; sleep 1; continue; }
    if mount.exfat-fuse "$device" "$slot"; then
      for _ in $(seq 100); do mountpoint -q "$slot" && return 0; sleep 0.1; done
    fi
    echo "the card did not mount on $device"
    losetup -d "$device" 2>/dev/null
    forget_node
    device=
    sleep 1
  done
  return 1
}

failed=0 passed=0
check() {  # check WHAT EXPECTED ACTUAL
  if [[ $2 == "$3" ]]; then
    echo "ok   $1"; passed=$((passed + 1))
  else
    echo "FAIL $1: expected '$2', got '$3'"; failed=$((failed + 1))
    echo "  the card's folder: $(ls -A "$slot/DCIM" 2>&1 | tr '\n' ' ')"
    echo "  the journal: $(ls -A "$journal" 2>&1 | tr '\n' ' ')"
    [[ -f $work/halves.log ]] && tail -n 15 "$work/halves.log" | sed 's/^/  /'
  fi
}

# No .NET or HTML engine to offer to download: nothing here needs them.
WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" wineboot -i >/dev/null 2>&1
wineserver -w
mkdir -p "$WINEPREFIX/dosdevices" "$WINEPREFIX/drive_c/journal"
ln -sfn ../drive_c "$WINEPREFIX/dosdevices/c:"
ln -sfn / "$WINEPREFIX/dosdevices/z:"
ln -sfn "$slot" "$WINEPREFIX/dosdevices/k:"
journal=$WINEPREFIX/drive_c/journal
# One half of the Windows tests: DISABLED_$1 with the card's folder and
# the journal; prints what it prints.
half() {
  echo "--- $1" >>"$work/halves.log"
  KRONABEL_CASE_FOLDER='K:\DCIM' KRONABEL_CASE_JOURNAL='C:\journal' \
    wine "$tests" --gtest_filter="Win32CaseChange.DISABLED_$1" --gtest_also_run_disabled_tests \
    2>>"$work/halves.log" | tr -d '\r' | tee -a "$work/halves.log"
  local rc=${PIPESTATUS[0]}
  wineserver -w
  return "$rc"
}
records() { find "$journal" -name 'case-*' | wc -l; }

make_card photos && make_card other || { echo "FAIL: no card images"; exit 1; }
put_in photos || { echo "FAIL: the card did not mount"; exit 1; }
mkdir "$slot/DCIM"
echo photo >"$slot/DCIM/photo.jpg"
for n in 1 2 3 4 5; do echo "z$n" >"$slot/DCIM/z$n.jpg"; done

half KilledBetweenTheMoves >/dev/null
check "the run is killed between the moves" 9 $?
temp=$(cd "$slot/DCIM" && ls -A | grep '^\.kronabel-')
check "the photo waits under a name with the run's random token" yes \
  "$([[ $temp =~ ^\.kronabel-[0-9a-f]{16}-[0-9]+$ ]] && echo yes || echo "no: $temp")"
check "one record for the run" 1 "$(records)"
number_before=$(stat -c %i "$slot/DCIM/$temp")

take_out
said=$(half RecoverAtStart | grep -c '^unproven')
check "a start with the card out keeps the record" 1 "$(records)"
check "a start with the card out says nothing" 0 "$said"

put_in other || { echo "FAIL: the other card did not mount"; exit 1; }
mkdir "$slot/DCIM"
echo theirs >"$slot/DCIM/theirs.jpg"
said=$(half RecoverAtStart | grep -c '^unproven')
check "another card in the slot: its files are left as they are" "theirs.jpg" \
  "$(cd "$slot/DCIM" && ls -A)"
check "another card in the slot: the record is kept" 1 "$(records)"
check "another card in the slot: told once" 1 "$said"
said=$(half RecoverAtStart | grep -c '^unproven')
check "another card in the slot: not told again at the next start" 0 "$said"
take_out

put_in photos || { echo "FAIL: the card did not mount again"; exit 1; }
# The new mount numbers the files in the order they are first looked up.
for n in 5 4 3 2 1; do stat "$slot/DCIM/z$n.jpg" >/dev/null; done
number_after=$(stat -c %i "$slot/DCIM/$temp")
echo "the photo's file number: $number_before before the card was taken out, $number_after after"
half RecoverAtStart >/dev/null
check "the card back: the photo under its new name" "PHOTO.JPG z1.jpg z2.jpg z3.jpg z4.jpg z5.jpg" \
  "$(cd "$slot/DCIM" && ls -A | tr '\n' ' ' | sed 's/ $//')"
check "the card back: the photo's content kept" photo "$(cat "$slot/DCIM/PHOTO.JPG" 2>/dev/null)"
check "the card back: the record is gone" 0 "$(records)"
check "the card back: no mark of a told record left" 0 "$(find "$journal" -name 'told-*' | wc -l)"

# The order of the writes a run makes on the card, from a trace of its
# calls between the run's two marks: the record flushed once before the
# first move (F), the six moves of three changes of case (M), then the
# card flushed after the last.
for n in a b c; do echo "$n" >"$slot/DCIM/$n.jpg"; done
order=$(KRONABEL_CASE_FOLDER='K:\DCIM' KRONABEL_CASE_JOURNAL='C:\journal' WINEDEBUG=+relay \
  wine "$tests" --gtest_filter=Win32CaseChange.DISABLED_ARunOfChangesOfCase \
  --gtest_also_run_disabled_tests 2>&1 >/dev/null |
  grep -oE 'Call KERNEL32\.(FlushFileBuffers|MoveFileExW|SetEnvironmentVariableW)' |
  sed 's/.*Flush.*/F/; s/.*Move.*/M/; s/.*Environment.*/|/' | tr -d '\n' | cut -d '|' -f 2)
wineserver -w
# The card's flush is one of the volume, else of the folder, else one of
# each renamed file: one or more after the last move.
echo "the trace: $order"
check "a run's flushes: the record's before the first move, the card's after the last" yes \
  "$([[ $order =~ ^FMMMMMMF+$ ]] && echo yes || echo "no: $order")"
check "the run's changes of case made" "A.JPG B.JPG C.JPG" \
  "$(cd "$slot/DCIM" && ls -A | grep -E '^[ABC]\.' | tr '\n' ' ' | sed 's/ $//')"
check "the run's record gone once it is durable" 0 "$(records)"

# A run killed at each of its steps, the card taken out and put back
# between the kill and the next start (its files numbered afresh):
# after that start each file stands once, under its old or its new name,
# none under a temporary one, the shot's three files all under their old
# names or all under their new ones, no record is kept and nothing is
# told. Then the same for the run's undo, which starts from the new names.
# Shown for each step: where each file ended.
photos="photo.jpg:PHOTO.JPG b.jpg:n02.jpg c.jpg:C.JPG"
shot="d.jpg:n04.jpg d.CR2:n04.CR2 d.XMP:n04.XMP"
fresh_run() {  # fresh_run old|new: each file, holding its old name, under that name
  local pair name
  rm -rf "$slot/DCIM" "$journal"/*
  mkdir "$slot/DCIM"
  for pair in $photos $shot; do
    name=${pair%%:*}
    [[ $1 == new ]] && name=${pair#*:}
    echo "${pair%%:*}" >"$slot/DCIM/$name"
  done
  for n in 1 2 3; do echo "z$n" >"$slot/DCIM/z$n.jpg"; done
}
# What the folder holds, against the files' old and new names: "ok", or
# what is wrong.
settled() {
  local pair old new holders sides= wrong=
  for pair in $photos $shot; do
    old=${pair%%:*} new=${pair#*:}
    holders=$(cd "$slot/DCIM" && grep -lx "$old" -- * .[!.]* 2>/dev/null | tr '\n' ' ')
    [[ $holders == "$old " || $holders == "$new " ]] || wrong+=" $old under '$holders';"
    [[ " $shot " == *" $pair "* ]] && sides+=$([[ $holders == "$new " ]] && echo n || echo o)
  done
  [[ $sides == ooo || $sides == nnn ]] || wrong+=" the shot split ($sides);"
  [[ -z $(cd "$slot/DCIM" && ls -A | grep '^\.kronabel-') ]] || wrong+=" a temporary name left;"
  echo "${wrong:-ok}"
}
# Whether every file stands under its old (or new) name, spelled so.
all_under() {  # all_under old|new
  local pair name listing
  listing=$(ls -A "$slot/DCIM")
  for pair in $photos $shot; do
    name=${pair%%:*}
    [[ $1 == new ]] && name=${pair#*:}
    grep -qxF "$name" <<<"$listing" && [[ $(cat "$slot/DCIM/$name") == "${pair%%:*}" ]] ||
      { echo "no: $name"; return; }
  done
  echo yes
}
for what in run undo; do
  points=0
  undo= from=old to=new
  [[ $what == undo ]] && undo=1 from=new to=old
  for at in $(seq 1 40); do
    fresh_run $from
    out=$(KRONABEL_KILL_AT=$at KRONABEL_UNDO=$undo half KilledAtStep)
    rc=$?
    if ((rc == 0)); then
      echo "the $what ends after $(sed -n 's/^steps //p' <<<"$out") steps, killed at each before"
      check "the $what not killed: every file under its $to name" yes "$(all_under $to)"
      break
    fi
    check "the $what killed at step $at" 9 "$rc"
    ((rc == 9)) || break
    points=$((points + 1))
    take_out
    put_in photos || { check "the $what killed at step $at: the card back in" 0 1; break; }
    for n in 3 2 1; do stat "$slot/DCIM/z$n.jpg" >/dev/null; done
    said=$(half RecoverAtStart | grep -c '^unproven')
    check "the $what killed at step $at, the card out and back: every file under its old or new name, the shot whole" ok \
      "$(settled)"
    echo "  $(cd "$slot/DCIM" && ls -A | grep -v '^z' | tr '\n' ' ')"
    check "the $what killed at step $at, the card out and back: no record kept" 0 "$(records)"
    check "the $what killed at step $at, the card out and back: nothing told" 0 "$said"
  done
  check "the $what killed at more than one step" yes "$( ((points > 1)) && echo yes || echo no)"
done

echo "$passed passed, $failed failed"
((failed == 0))

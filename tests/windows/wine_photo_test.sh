#!/usr/bin/env bash
# The photo tip of the Windows program under Wine, on a real X display: the
# picture of the row under the pointer and under the list's cursor, turned
# as the camera recorded it, and never the picture of a row it is not over.
# Then 関連ファイルも同じ名前にする, turned on by the keys: a run renames each
# JPEG's RAW file and sidecars with it, and 元に戻す brings them all back.
# Then 撮影日時順に並べる, turned on by the keys: a run numbers two cameras'
# interleaved photos in the order they were taken.
# The photos are made here by ImageMagick and exiftool; they are named
# *.TXT, the pattern the window starts with, since the tip reads a file by
# its content.
#   wine_photo_test.sh KRONABEL.EXE PREFIX [SHOTS]
set -u
# Wine and X pass the Japanese window titles on only in a UTF-8 locale.
[[ $(locale charmap 2>/dev/null) == UTF-8 ]] || export LANG=C.UTF-8 LC_ALL=C.UTF-8
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/own_network.sh"
exe=$(realpath "$1") shots=${3:+$(realpath -m "$3")}
source "$here/../display/display.sh"
source "$here/wine_session.sh"
for tool in convert exiftool import; do command -v $tool >/dev/null || display_fail "no $tool"; done
wine_session_start "$2"
program=$work/kronabel
printf '#!/bin/sh\nexec wine "%s" "$@"\n' "$exe" >"$program"
chmod +x "$program"

# The tip shown now: the name in its window text ("photo NAME"), none when
# no tip shows.
tip_name() {
  local id
  for id in $(xdotool search --onlyvisible --name '^photo ' 2>/dev/null); do
    xdotool getwindowname "$id" 2>/dev/null | sed 's/^photo //'
    return
  done
}
tip_id() { xdotool search --onlyvisible --name '^photo ' 2>/dev/null | head -n 1; }

# Waits up to 60 s for the tip to show NAME ("" for none); every tip seen
# meanwhile must be one of ALLOWED (names separated by |).
await_tip() {  # await_tip CHECK NAME ALLOWED
  local seen
  for _ in $(seq 240); do
    seen=$(tip_name)
    if [[ -n $seen && "|$3|" != *"|$seen|"* ]]; then
      check "$1 (no other photo shown)" "${3:-none}" "$seen"
      return 1
    fi
    [[ $seen == "$2" ]] && { check "$1" "$2" "$seen"; return 0; }
    sleep 0.25
  done
  check "$1" "$2" "$seen"
  return 1
}

# Where the picture's coloured half is (top, left, right, bottom), read
# from the screen in the tip's picture: its window less the margins and
# the caption's two lines (the name, then the date and size).
coloured_side() {
  local id=$1 shot=$work/screen.png X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$id")"
  local x=$((X + 5)) y=$((Y + 5)) w=$((WIDTH - 10)) h=$((HEIGHT - 46))
  import -window root "$shot" 2>/dev/null || { echo "no screenshot"; return; }
  lit() { convert "$shot" -crop "1x1+$(($1))+$(($2))" -format '%[fx:int(255*(r+g+b)/3)]' info: 2>/dev/null; }
  local top bottom left right
  top=$(lit "x + w / 2" "y + h / 5") bottom=$(lit "x + w / 2" "y + h * 4 / 5")
  left=$(lit "x + w / 5" "y + h / 2") right=$(lit "x + w * 4 / 5" "y + h / 2")
  if ((top > 128 && bottom < 64)); then echo top
  elif ((bottom > 128 && top < 64)); then echo bottom
  elif ((left > 128 && right < 64)); then echo left
  elif ((right > 128 && left < 64)); then echo right
  else echo "unclear ($top $bottom $left $right)"; fi
}

photo() {  # photo NAME EXIFTOOL-ARGS...: left half white, right half black
  local name=$1
  shift
  convert -size 1200x900 xc:black -fill white -draw 'rectangle 0,0 599,899' "$work/photo.jpg" || return 1
  (($# == 0)) || exiftool -q -q -overwrite_original "$@" "$work/photo.jpg"
  mv "$work/photo.jpg" "$folder/$name"
}
folder=$work/photos
mkdir "$folder"
convert -size 160x120 xc:black -fill white -draw 'rectangle 0,0 79,119' "$work/thumb.jpg"
photo A_0001.TXT -DateTimeOriginal='2024:05:01 10:00:00' -Orientation#=6 "-ThumbnailImage<=$work/thumb.jpg"
photo B_0001.TXT -DateTimeOriginal='2024:05:01 10:01:00'
photo B_0002.TXT -DateTimeOriginal='2024:05:01 10:03:00' -Orientation#=8
start_program || display_fail "no main window under Wine"
row_y() { echo $((82 + $1 * list_row_px + list_row_px / 2 + menu)); }

xdotool mousemove --window "$main" 230 "$(row_y 0)"
await_tip "resting on A_0001.TXT shows its photo" A_0001.TXT A_0001.TXT
id=$(tip_id)
check "A_0001.TXT's photo comes turned as recorded" top "$(coloured_side "$id")"
if [[ -n $shots ]]; then
  mkdir -p "$shots"
  import -window root "$shots/photo_tip.png" 2>/dev/null
fi
xdotool mousemove --window "$main" 230 "$(row_y 1)"
await_tip "moving on to B_0001.TXT shows its photo and no other" B_0001.TXT B_0001.TXT
check "B_0001.TXT's photo is upright" left "$(coloured_side "$(tip_id)")"
xdotool mousemove --window "$main" 600 $((menu + 20))
await_tip "leaving the list hides the tip" "" B_0001.TXT
# The keyboard: Tab from the base name reaches List1; Ctrl+End moves its
# cursor to the last name without choosing it.
click 96 132
for _ in 1 2 3 4 5; do key Tab; done
key ctrl+End
await_tip "the cursor on B_0002.TXT shows its photo" B_0002.TXT B_0002.TXT
check "the cursor's photo is turned as recorded" bottom "$(coloured_side "$(tip_id)")"
check "nothing was chosen" "A_0001.TXT B_0001.TXT B_0002.TXT" "$(names)"
stop_program

# A shot's files keep one number: the settings menu's last item turned on
# by Up and Enter, the JPEGs chosen by the pattern box's keys, a whole run,
# then 元に戻す from the file menu.
sorted() { (cd "$folder" && ls -A | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'); }
held() {  # held NAME...: what each file holds, after its name
  local name
  for name in "$@"; do printf '%s=%s ' "$name" "$(sed 's/^content of //' "$folder/$name" 2>/dev/null)"; done
}
make_folder IMG_0001.JPG IMG_0001.CR2 IMG_0001.JPG.xmp IMG_0002.JPG IMG_0002.XMP
start_program || display_fail "no main window under Wine"
click 75 -10  # 設定
key Up Return  # 関連ファイルも同じ名前にする
click 664 58  # the pattern box's button
key Home Down Down Return  # *.JPG
run_all x || true
check "the run renames each photo's RAW file and sidecars with it" \
  "x01.CR2 x01.JPG x01.JPG.xmp x02.JPG x02.XMP" "$(sorted)"
check "each file keeps its content under its new name" \
  "x01.CR2=IMG_0001.CR2 x01.JPG.xmp=IMG_0001.JPG.xmp x02.XMP=IMG_0002.XMP " \
  "$(held x01.CR2 x01.JPG.xmp x02.XMP)"
xdotool windowactivate --sync "$main" 2>/dev/null
click 25 -10  # ファイル
key Down Return  # 元に戻す
if question=$(window Kronabel "$main"); then
  xdotool windowactivate --sync "$question" 2>/dev/null
  key y
fi
for _ in $(seq 40); do [[ -e $folder/IMG_0001.CR2 ]] && break; sleep 0.25; done
settle 0.5
check "元に戻す brings every file of each shot back" \
  "IMG_0001.CR2 IMG_0001.JPG IMG_0001.JPG.xmp IMG_0002.JPG IMG_0002.XMP" "$(sorted)"
check "each file keeps its content under its old name" \
  "IMG_0001.CR2=IMG_0001.CR2 IMG_0001.JPG.xmp=IMG_0001.JPG.xmp IMG_0002.XMP=IMG_0002.XMP " \
  "$(held IMG_0001.CR2 IMG_0001.JPG.xmp IMG_0002.XMP)"
stop_program

# Two cameras' photos, each camera's in name order, taken in turns: the
# settings menu's last but one item turned on by Up, Up and Enter, then a
# whole run numbers them by the time taken, not by name.
make_folder
photo A_0001.TXT -DateTimeOriginal='2024:05:01 10:00:00'
photo A_0002.TXT -DateTimeOriginal='2024:05:01 10:02:00'
photo B_0001.TXT -DateTimeOriginal='2024:05:01 10:01:00'
photo B_0002.TXT -DateTimeOriginal='2024:05:01 10:03:00'
start_program || display_fail "no main window under Wine"
click 75 -10  # 設定
key Up Up Return  # 撮影日時順に並べる
settle 1
run_all t || true
taken() {  # the time taken of each renamed photo, in the order of its number
  local f
  for f in $(cd "$folder" && ls -v -- t*.TXT 2>/dev/null); do
    exiftool -s3 -d %H:%M -DateTimeOriginal "$folder/$f"
  done | tr '\n' ' ' | sed 's/ $//'
}
check "the photo order numbers two cameras' photos by the time taken" \
  "10:00 10:01 10:02 10:03" "$(taken)"
stop_program
display_summary

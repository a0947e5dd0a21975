#!/usr/bin/env bash
# The photo additions on the real program, on a real X display under a
# window manager: the photo tip shows the picture of the row under the
# pointer and under the keyboard cursor, turned as the camera recorded it,
# and never the picture of a row it is not over; 設定 › 撮影日時順に並べる
# chosen by the mouse numbers two cameras' interleaved photos in the order
# they were taken, and with 設定 › 関連ファイルも同じ名前にする, chosen by
# the mouse and by the keys, each photo's RAW file and sidecars take its
# new name with it. The photos are made here by ImageMagick and exiftool.
#   photo_test.sh PROGRAM [SHOTS]
set -u
# As root in namespaces and lock places of its own (own_network.sh), so
# that no other program of the user's refuses the test's start.
source "$(dirname "$0")/../support/own_network.sh"
program=$(realpath "$1") shots=${2:-}
source "$(dirname "$0")/display.sh"
for tool in convert exiftool import; do command -v $tool >/dev/null || display_fail "no $tool"; done
display_start
state=$work/state
export KRONABEL_STATE_DUMP=$state

source "$(dirname "$0")/../support/state_dump.sh"

# Waits up to 30 s for the shell test "$2" to hold on a fresh dump; while
# waiting, every photo the tip shows must be one of "$3" (a list of names
# separated by |, none: no photo may show at all).
await() {
  local allowed=${3-*} name
  for _ in $(seq 120); do
    if dump; then
      name=$(photo_name)
      if [[ -n $name && $allowed != "*" && "|$allowed|" != *"|$name|"* ]]; then
        check "$1 (no other photo shown)" "${allowed:-none}" "$name"
        return 1
      fi
      eval "$2" && { check "$1" ok ok; return 0; }
    fi
    sleep 0.25
  done
  check "$1" "$2" "$(grep -E '^(photo|focus|row|tooltip)' <<<"$shown" | head -20)"
  return 1
}

# Whether the picture's coloured half is at its top, left, right or bottom,
# read from the screen (an X screenshot) inside the place "x y w h".
coloured_side() {
  local x y w h shot=$work/screen.png
  read -r x y w h <<<"$1"
  import -window root "$shot" 2>/dev/null || { echo "no screenshot"; return; }
  lit() {
    convert "$shot" -crop "1x1+$(($1))+$(($2))" -format '%[fx:int(255*(r+g+b)/3)]' info: 2>/dev/null
  }
  local top left right bottom
  top=$(lit "x + w / 2" "y + h / 5") bottom=$(lit "x + w / 2" "y + h * 4 / 5")
  left=$(lit "x + w / 5" "y + h / 2") right=$(lit "x + w * 4 / 5" "y + h / 2")
  if ((top > 128 && bottom < 64)); then echo top
  elif ((bottom > 128 && top < 64)); then echo bottom
  elif ((left > 128 && right < 64)); then echo left
  elif ((right > 128 && left < 64)); then echo right
  else echo "unclear ($top $bottom $left $right)"; fi
}

# A photo: left half white, right half black, with the EXIF fields given.
photo() {  # photo NAME WIDTH HEIGHT EXIFTOOL-ARGS...
  local name=$1 w=$2 h=$3
  shift 3
  convert -size "${w}x$h" xc:black -fill white -draw "rectangle 0,0 $((w / 2 - 1)),$((h - 1))" \
    "$folder/$name" || return 1
  (($# == 0)) || exiftool -q -q -overwrite_original "$@" "$folder/$name"
}

folder=$work/card
mkdir "$folder"
convert -size 160x120 xc:black -fill white -draw 'rectangle 0,0 79,119' "$work/thumb.jpg"
# Camera A turned its photos (orientation 6) and left a thumbnail in them;
# camera B did neither. Their clocks interleave the shots.
photo A_0001.JPG 1200 900 -DateTimeOriginal='2024:05:01 10:00:00' -Orientation#=6 \
  "-ThumbnailImage<=$work/thumb.jpg"
photo A_0002.JPG 1200 900 -DateTimeOriginal='2024:05:01 10:02:00' -Orientation#=6 \
  "-ThumbnailImage<=$work/thumb.jpg"
photo B_0001.JPG 1200 900 -DateTimeOriginal='2024:05:01 10:01:00'
photo B_0002.JPG 1200 900 -DateTimeOriginal='2024:05:01 10:03:00'
declare -A sum
for f in A_0001 A_0002 B_0001 B_0002; do sum[$f]=$(sha256sum <"$folder/$f.JPG"); done
# Camera A's RAW file and the sidecars of a shot of each camera.
for f in A_0001.CR2 A_0001.JPG.xmp B_0002.XMP; do echo "content of $f" >"$folder/$f"; done

(cd "$folder" && exec "$program" >"$work/program.log" 2>&1) &
pid=$!
main=$(window_seconds=60 window Kronabel) || { cat "$work/program.log"; display_fail "the program's window did not open"; }
xdotool windowactivate --sync "$main" 2>/dev/null
await "the window opens with the focus in the base name" '[[ $(focus_of) == Text2 ]]' ""
# *.JPG, from the pattern box opened by its arrow.
press_at $(field control Combo1 | cut -f1 | awk '{ print $1 + $3 - int($4 / 2), $2 + int($4 / 2) }')
await "the pattern box opens" '[[ $(field popup Combo1) == open ]]' ""
press_at $(row_at Combo1.popup '*.JPG')
await "the folder's photos are listed" '[[ $(visible_names List1) == "A_0001.JPG | A_0002.JPG | B_0001.JPG | B_0002.JPG" ]]' ""

# ---- the pointer ------------------------------------------------------
xdotool mousemove $(row_at List1 A_0001.JPG)
await "resting on A_0001.JPG shows its photo" '[[ $(photo_name) == A_0001.JPG ]]' "A_0001.JPG"
check "A_0001.JPG's photo comes from its thumbnail" "preview 6" "$(photo_field 6) $(photo_field 5)"
check "A_0001.JPG's photo is turned as recorded" top "$(coloured_side "$(photo_field 4)")"
if [[ -n $shots ]]; then
  mkdir -p "$shots"
  import -window root "$shots/photo_tip.png" 2>/dev/null
fi
# Beside the window on List1's side, over none of its controls.
tip_right=$(photo_field 3 | awk '{ print $1 + $3 }')
window_left=$(awk -F'\t' '$1 == "window" && $2 == "Kronabel" { split($3, p, " "); print p[1]; exit }' <<<"$shown")
check "the tip stands left of the window" beside "$( ((tip_right <= window_left)) && echo beside || echo "$tip_right > $window_left")"

xdotool mousemove $(row_at List1 B_0001.JPG)
await "moving on to B_0001.JPG shows its photo and no other" '[[ $(photo_name) == B_0001.JPG ]]' "B_0001.JPG"
check "B_0001.JPG's photo is decoded and upright" "decode left" \
  "$(photo_field 6) $(coloured_side "$(photo_field 4)")"

# Over the rows quickly: only the row where the pointer rests shows.
for name in A_0001.JPG A_0002.JPG B_0001.JPG A_0001.JPG; do
  xdotool mousemove $(row_at List1 $name)
  sleep 0.05
done
xdotool mousemove $(row_at List1 B_0002.JPG)
await "passing over rows, only the row rested on shows" '[[ $(photo_name) == B_0002.JPG ]]' "B_0002.JPG|A_0001.JPG|A_0002.JPG|B_0001.JPG"
for _ in 1 2 3 4; do
  dump && check "the tip stays on the row rested on" B_0002.JPG "$(photo_name)"
  sleep 0.25
done

xdotool mousemove $(control_at Label5)
await "leaving the list hides the tip" '[[ -z $(photo_name) ]]' "B_0002.JPG"

# ---- the keyboard cursor ---------------------------------------------
# Tab from the base name reaches List1; Ctrl+End moves its cursor to the
# last name without choosing it, Ctrl+Home to the first.
press_at $(control_at Text2)
await "the pointer is away from the lists" '[[ -z $(photo_name) ]]' ""
for _ in 1 2 3 4 5; do press Tab; done
# The list's cursor stands on its first name once it has the focus.
await "Tab reaches List1" '[[ $(focus_of) == List1 ]]' "A_0001.JPG"
press ctrl+End
await "the cursor on B_0002.JPG shows its photo" '[[ $(photo_name) == B_0002.JPG ]]' "B_0002.JPG"
press ctrl+Home
await "the cursor on A_0001.JPG shows its photo, turned" '[[ $(photo_name) == A_0001.JPG ]]' "A_0001.JPG|B_0002.JPG"
check "the cursor's photo is turned as recorded" top "$(coloured_side "$(photo_field 4)")"
check "nothing was chosen" "" "$(visible_names List2)"

# ---- the order by time taken, chosen by the mouse ---------------------
eval "$(xdotool getwindowgeometry --shell "$main")"
menu=$((HEIGHT - 335))
xdotool mousemove --window "$main" 75 $((menu - 10)) click 1  # 設定
await "the settings menu opens" '[[ -n $(menu_item_at 撮影日時順に並べる) ]]'
press_at $(menu_item_at 撮影日時順に並べる)
await "List1 is in the order the photos were taken" '[[ $(visible_names List1) == "A_0001.JPG | B_0001.JPG | A_0002.JPG | B_0002.JPG" ]]'
xdotool mousemove --window "$main" 75 $((menu - 10)) click 1
await "the item shows its mark" '[[ $(awk -F"\t" "\$1 == \"menu\" && \$3 == \"撮影日時順に並べる\" { print \$6 }" <<<"$shown") == checked ]]'
press Escape
press Escape

# ---- a shot's files keep one number: the item by a click, then by the keys
mark_of() { awk -F'	' -v t="$1" '$1 == "menu" && $3 == t { print $6; exit }' <<<"$shown"; }
companions=関連ファイルも同じ名前にする
open_settings() {  # open_settings WHAT MARK: the menu opened, the item showing MARK
  xdotool mousemove --window "$main" 75 $((menu - 10)) click 1
  await "$1" '[[ -n $(menu_item_at $companions) && $(mark_of $companions) == '"$2"' ]]'
}
open_settings "the settings menu opens again, 関連ファイルも同じ名前にする without its mark" -
press_at $(menu_item_at $companions)
open_settings "a click on 関連ファイルも同じ名前にする gives it its mark" checked
# Up from no item reaches the last one, this; Enter chooses it.
press Up Return
open_settings "Up and Enter take the mark away" -
press Up Return
open_settings "Up and Enter give it back" checked
press Escape
press Escape
# → is clicked where the cursor's photo may stand over it: the click
# passes through the tip.
press_at $(control_at Command2)  # →
await "→ moves them in that order" '[[ $(visible_names List2) == "A_0001.JPG | B_0001.JPG | A_0002.JPG | B_0002.JPG" ]]'
press_at $(control_at Text2)
xdotool type --delay 40 trip
press_at $(control_at Command4)
question=$(window 変換開始確認) || check "the question opens" open "not open"
xdotool windowactivate --sync "$question" 2>/dev/null
press y
window 変換終了 >/dev/null || check "the run ends" ended "no end message"
press Return
got=
for f in $(cd "$folder" && ls -v trip*.JPG); do
  for k in "${!sum[@]}"; do [[ $(sha256sum <"$folder/$f") == "${sum[$k]}" ]] && got+="$f=$k "; done
done
check "the run numbered the photos in the order taken" \
  "trip01.JPG=A_0001 trip02.JPG=B_0001 trip03.JPG=A_0002 trip04.JPG=B_0002 " "$got"
check "each shot's other files took its photo's new name" \
  "trip01.CR2=content of A_0001.CR2 trip01.JPG.xmp=content of A_0001.JPG.xmp trip04.XMP=content of B_0002.XMP " \
  "$(for f in trip01.CR2 trip01.JPG.xmp trip04.XMP; do printf '%s=%s ' "$f" "$(cat "$folder/$f" 2>/dev/null)"; done)"
check "no file is left under an old name" "" "$(cd "$folder" && ls A_* B_* 2>/dev/null)"
stop_program
display_summary

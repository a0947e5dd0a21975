#!/usr/bin/env bash
# What a Windows user downloads, under Wine on a private X display under
# openbox: the installer installs for the user alone (no administrator
# rights) with a Start menu entry and "クロナベルで開く" on folders; the
# installed program, driven by real X input (xdotool; Wine's windows are X
# windows), renames the names chosen by clicks in click order, checked on
# disk, and refuses a second start; the uninstaller takes it all away. The
# faces the layout names are mapped to the IPA fonts in the test's Wine
# prefix, as a Japanese Windows has them.
#   wine_display_test.sh SETUP.EXE WINEPREFIX [SHOTS]
set -u
source "$(dirname "$0")/../support/own_network.sh"
setup=$(realpath "$1") shots=${3:-}
export WINEPREFIX=$2 WINEDEBUG=-all
fail() {
  if [[ -n ${CI:-} ]]; then echo "FAIL: $*"; exit 1; fi
  echo "SKIP: $*"; exit 0
}
for tool in wine wineserver Xvfb openbox xdotool import; do
  command -v $tool >/dev/null || fail "no $tool"
done
work=$(mktemp -d)
xvfb= wm= app=
cleanup() {
  [[ -n $app ]] && kill "$app" 2>/dev/null
  wineserver -k 2>/dev/null
  [[ -n $wm ]] && kill "$wm" 2>/dev/null
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
[[ -d $WINEPREFIX ]] || wineboot -i >/dev/null 2>&1
for pair in "ＭＳ Ｐゴシック=IPAPGothic" "ＭＳ ゴシック=IPAGothic" "ＭＳ 明朝=IPAMincho" \
  "Tahoma=IPAPGothic" "MS Shell Dlg=IPAPGothic" "MS Sans Serif=IPAPGothic"; do
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${pair%%=*}" /d "${pair#*=}" /f \
    >/dev/null 2>&1
done
for n in $(seq 480 520); do [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || break; done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$n"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
sleep 1

passed=0 failed=0
check() {
  if [[ $2 == "$3" ]]; then passed=$((passed + 1)); echo "ok   $1"
  else failed=$((failed + 1)); echo "FAIL $1"; echo "     expected: $2"; echo "     actual:   $3"; fi
}
user_dir=$(winepath -u "$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')" 2>/dev/null)
start_menu=$(winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')" 2>/dev/null)
start_menu="$start_menu/Microsoft/Windows/Start Menu/Programs"
exe=$user_dir/Programs/Kronabel/kronabel.exe
open_command() {
  wine reg query 'HKCU\Software\Classes\Directory\shell\kronabel\command' /ve 2>/dev/null |
    tr -d '\r' | grep -c 'kronabel.exe" "%1"'
}
wine "$setup" /S
wineserver -w
check "the installer puts the program in the user's own folder" "yes" \
  "$([[ -f $exe ]] && echo yes || echo no)"
check "the installer makes a Start menu entry" "yes" \
  "$([[ -f "$start_menu/クロナベル.lnk" ]] && echo yes || echo no)"
check "the installer offers the program on folders" "1" "$(open_command)"
window() {  # the id of the shown window titled exactly $1, waiting up to 60 s
  local id
  for _ in $(seq 200); do
    for id in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
      [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$1" ]] && { echo "$id"; return 0; }
    done
    sleep 0.3
  done
  return 1
}

# Answers the question before a run with はい and the end message with
# Enter; `answer_run NAME` saves a picture of the question as NAME.png.
answer_run() {
  local question done_box
  if question=$(window 変換開始確認); then
    [[ -n $shots && -n ${1:-} ]] && import -window "$question" "$shots/$1.png"
    xdotool windowactivate --sync "$question" 2>/dev/null
    xdotool key y
    done_box=$(window 変換終了) && xdotool windowactivate --sync "$done_box" 2>/dev/null &&
      xdotool key Return
  fi
  sleep 0.5
}
# The old names of the files x*.TXT of the folder, in the order of the new.
order() {
  local f out=
  for f in $(cd "$folder" && ls x*.TXT 2>/dev/null); do out+="$(cut -c12- "$folder/$f") "; done
  echo "$out"
}

folder=$work/photos
mkdir "$folder"
for n in a b c; do echo "content of $n" >"$folder/$n.TXT"; done
(cd "$folder" && exec wine "$exe" >/dev/null 2>&1) &
app=$!
main=$(window Kronabel) || fail "no main window under Wine"
eval "$(xdotool getwindowgeometry --shell "$main")"
menu=$((HEIGHT - 335))  # the menu bar above the 335-pixel inner area
xdotool windowactivate --sync "$main" 2>/dev/null
sleep 0.5
[[ -n $shots ]] && mkdir -p "$shots" && import -window "$main" "$shots/main.png"
click() { xdotool mousemove --window "$main" "$1" $(($2 + menu)) click 1; sleep 0.4; }
click 230 $((82 + 21))  # b, the second name
click 230 $((82 + 7))   # a, now the first
click 354 149           # →: c behind them
click 96 132            # the base name
xdotool type --delay 50 x
sleep 0.3
click 96 304            # 変　換　開　始
answer_run question
check "clicked names are renamed in click order" "b a c " "$(order)"

# Tab around the window both ways, and the about window opened from the
# menu and closed, move no name: only the click on c does.
for n in a b c; do echo "content of $n" >"$folder/$n.TXT"; done
rm -f "$folder"/x*.TXT
kill "$app" 2>/dev/null
wineserver -k 2>/dev/null
(cd "$folder" && exec wine "$exe" >/dev/null 2>&1) &
app=$!
main=$(window Kronabel) || fail "no main window under Wine"
xdotool windowactivate --sync "$main" 2>/dev/null
sleep 0.5
click 230 $((82 + 35))  # c, the third name
for _ in $(seq 20); do xdotool key Tab; done
for _ in $(seq 20); do xdotool key shift+Tab; done
sleep 0.3
click 118 -10           # ヘルプ
xdotool key Up Return   # バージョン情報
if about=$(window バージョン情報); then
  [[ -n $shots ]] && import -window "$about" "$shots/about.png"
  xdotool windowactivate --sync "$about" 2>/dev/null
  xdotool key Return    # Ｏ　Ｋ
  sleep 0.5
fi
xdotool windowactivate --sync "$main" 2>/dev/null
sleep 0.3
click 354 149           # →
click 96 132
xdotool type --delay 50 x
click 96 304
answer_run
check "Tab both ways and the about window move no name" "c a b " "$(order)"

# A second start is refused with its message, and ends.
wine "$exe" >/dev/null 2>&1 &
second=$!
if refusal=$(window kronabel); then
  check "a second start is refused" "refused" "refused"
  xdotool windowactivate --sync "$refusal" 2>/dev/null
  xdotool key Return
else
  check "a second start is refused" "refused" "no refusal"
fi
wait "$second" 2>/dev/null

# Started on a folder, as Explorer's クロナベルで開く starts it: that
# folder is listed, and a whole run renames its files.
kill "$app" 2>/dev/null
wineserver -k 2>/dev/null
other=$work/scans
mkdir "$other"
for n in p q; do echo "content of $n" >"$other/$n.TXT"; done
(cd "$work" && exec wine "$exe" "$(winepath -w "$other")" >/dev/null 2>&1) &
app=$!
if main=$(window Kronabel); then
  xdotool windowactivate --sync "$main" 2>/dev/null
  sleep 0.5
  click 354 149  # →
  click 96 132
  xdotool type --delay 50 s
  click 96 304
  answer_run
fi
check "kronabel.exe FOLDER lists that folder" "s01.TXT s02.TXT" "$(cd "$other" && ls | tr '\n' ' ' | sed 's/ $//')"
kill "$app" 2>/dev/null
wineserver -k 2>/dev/null
app=
wine "$user_dir/Programs/Kronabel/uninstall.exe" /S
wineserver -w
sleep 1
check "the uninstaller takes the program and its entries away" "no no 0" \
  "$([[ -e $exe ]] && echo yes || echo no) $([[ -e "$start_menu/クロナベル.lnk" ]] && echo yes || echo no) $(open_command)"

echo "$passed passed, $failed failed"
((failed == 0))

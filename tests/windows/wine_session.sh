# Shared by the Wine tests that show windows: a Wine prefix readied on the
# test's own X display (display.sh), whatever state the prefix or the
# machine is in. Source after display.sh, then call
#   wine_session_start PREFIX
#
# Order matters. A Wine program run in the prefix before the display was
# up (or left running from earlier) holds the prefix's desktop process
# without a display, and every later window of the prefix stays unseen:
# so the display starts first, then the prefix's earlier processes are
# ended (its own wineserver, never another prefix's), and only then does
# any Wine program run.
#
# The drive letters are made here, as symlinks in the prefix's dosdevices:
# c: for the prefix's own drive, z: for /, and d: for a folder that stands
# for a card ($card). Wine's mount manager would add drives through D-Bus
# and udisks, which a fresh machine or a container may not run.

for tool in wine wineserver wineboot winepath; do
  command -v $tool >/dev/null || display_fail "no $tool"
done
# Wine starts slower than a native program: wait up to 90 s for a window.
window_seconds=90

# Ends every process of the prefix and waits until they are gone.
wine_session_end() {
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
}

# The faces the layout names, mapped to the IPA fonts as a Japanese
# Windows has them; the DPI of the prefix ($1, 96 by default).
wine_session_registry() {
  local file=$work/session.reg dpi=${1:-96}
  {
    # A Unicode file (by its byte order mark), for the Japanese names.
    printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    local pair
    for pair in "ＭＳ Ｐゴシック=IPAPGothic" "ＭＳ ゴシック=IPAGothic" "ＭＳ 明朝=IPAMincho" \
      "Tahoma=IPAPGothic" "MS Shell Dlg=IPAPGothic" "MS Shell Dlg 2=IPAPGothic" \
      "MS Sans Serif=IPAPGothic" "MS UI Gothic=IPAPGothic"; do
      printf '"%s"="%s"\r\n' "${pair%%=*}" "${pair#*=}"
    done
    printf '\r\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"LogPixels"=dword:%08x\r\n' "$dpi"
  } | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$file"
  wine regedit /S "$(winepath -w "$file")" >/dev/null 2>&1
  wine_session_end
}

# The prefix's drive letters, as the tests need them and nothing else.
wine_session_drives() {
  local devices=$WINEPREFIX/dosdevices name
  mkdir -p "$devices" "$card"
  for name in "$devices"/*; do
    [[ -L $name && ${name##*/} == [a-y]: && ${name##*/} != c: && ${name##*/} != d: ]] &&
      rm -f "$name"
  done
  ln -sfn ../drive_c "$devices/c:"
  ln -sfn "$card" "$devices/d:"
  ln -sfn / "$devices/z:"
}

wine_session_start() {
  export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d"
  WINEPREFIX=$(realpath -m "$1")
  card=$work/card
  display_start
  wine_session_end
  if [[ ! -f $WINEPREFIX/system.reg ]]; then
    wineboot -i >/dev/null 2>&1
    wine_session_end
  fi
  [[ -f $WINEPREFIX/system.reg ]] || display_fail "the Wine prefix could not be made"
  wine_session_drives
  wine_session_registry 96
  trap 'wine_session_end; display_cleanup' EXIT
}

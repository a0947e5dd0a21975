#!/usr/bin/env bash
# Runs a Windows test program under Wine without any display: in a Wine
# prefix of its own beside the program, whose graphics driver is Wine's
# null driver, windows are made, placed, sent messages and drawn into
# memory as on Windows, and no X server is needed or used. The prefix is
# made where it is missing or lacks that driver.
#   wine_windowless.sh PROGRAM.EXE [ARGUMENTS]
set -u
program=$(realpath "$1")
shift
export WINEPREFIX=$(dirname "$program")/windowless-wine WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml="
unset DISPLAY WAYLAND_DISPLAY
if ! grep -qs '^"Graphics"="null"' "$WINEPREFIX/user.reg"; then
  wineserver -k 2>/dev/null
  rm -rf "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  wineserver -w
  printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]\r\n"Graphics"="null"\r\n' \
    >"$WINEPREFIX/drive_c/null-driver.reg"
  wine regedit /S 'C:\null-driver.reg' >/dev/null 2>&1
  wineserver -w
  grep -qs '^"Graphics"="null"' "$WINEPREFIX/user.reg" || { echo "no windowless Wine prefix"; exit 1; }
fi
wine "$program" "$@"
status=$?
wineserver -w
exit $status

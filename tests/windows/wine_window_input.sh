# The Windows program's window under Wine at a DPI, for the Wine display
# tests: pictures of a window, places of the inner area laid out at 96 DPI
# taken to the DPI, the program started and ended, and clicks at those
# places. Source after display.sh and wine_session.sh, with $shots set
# (empty: no pictures); set $dpi to the prefix's DPI.

picture() {  # picture WINDOW NAME: a picture of the window into SHOTS
  [[ -n $shots && -n $1 ]] && mkdir -p "$shots" && import -window "$1" "$shots/$2.png"
}
# The window's DPI, and the pixels of the inner area at it.
dpi=96
at_dpi() { echo $((($1 * dpi + 48) / 96)); }
# A window under Wine takes the keyboard a moment after it is shown. The
# menu bar stands above the inner area, 335 pixels high at 96 DPI.
eval "shared_$(declare -f start_program)"
start_program() {
  shared_start_program || return 1
  menu=$((HEIGHT - $(at_dpi 335)))
  settle 1
}
stop_program() {
  wine_session_end
  wait "$pid" 2>/dev/null
  pid=
}
# A click at a place of the inner area laid out at 96 DPI, at the DPI
# (button 1 unless given).
click() {
  xdotool mousemove --window "$main" "$(at_dpi "$1")" $(($(at_dpi "$2") + menu)) click "${3:-1}"
  settle
}

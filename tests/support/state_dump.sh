# Reading what the Linux program's windows show, for the real-display
# tests: with KRONABEL_STATE_DUMP=$state set, SIGUSR1 makes the program
# write every shown window, the focus, each control's place in screen
# pixels and what it shows, one tab-separated line each. Source after
# display.sh; set $state and export KRONABEL_STATE_DUMP=$state before the
# program starts.

# The program's state now, into $shown: asked for by SIGUSR1 and waited
# for as long as a loaded machine needs.
dump() {
  rm -f "$state"
  kill -USR1 "$pid" 2>/dev/null || return 1
  for _ in $(seq 300); do
    [[ -s $state ]] && { shown=$(<"$state"); return 0; }
    sleep 0.05
  done
  shown=
  return 1
}

# The fields after KIND NAME of the dump's line for them, tab-separated.
field() { awk -F'\t' -v k="$1" -v n="$2" '$1 == k && $2 == n { sub(/^[^\t]*\t[^\t]*\t/, ""); print; exit }' <<<"$shown"; }
focus_of() { awk -F'\t' '$1 == "focus" { print $2 }' <<<"$shown"; }
tooltip_of() { awk -F'\t' '$1 == "tooltip" { print $2 }' <<<"$shown"; }
# The photo tip's field N (2: the name, 3: its place, 4: its picture's,
# 5: the orientation, 6: preview or decode, 7: the caption).
photo_field() { awk -F'\t' -v n="$1" '$1 == "photo" { print $n; exit }' <<<"$shown"; }
photo_name() { photo_field 2; }
# The names a list shows now, one line, " | " between them.
visible_names() { awk -F'\t' -v n="$1" '$1 == "row" && $2 == n { printf "%s%s", s, $4; s = " | " }' <<<"$shown"; }
# The centre of a control, or of the row of a list that shows TEXT.
centre() { awk '{ print $1 + int($3 / 2), $2 + int($4 / 2) }'; }
control_at() { field control "$1" | cut -f1 | centre; }
row_at() {  # row_at LIST TEXT
  awk -F'\t' -v n="$1" -v t="$2" '$1 == "row" && $2 == n { r = $4; sub(/^ +/, "", r); if (r == t) { print $5; exit } }' <<<"$shown" | centre
}
menubar_at() { field menubar "$1" | cut -f1 | centre; }
menu_item_at() {  # menu_item_at CAPTION: of the open menu that holds it
  awk -F'\t' -v t="$1" '$1 == "menu" && $3 == t { print $4; exit }' <<<"$shown" | centre
}

press_at() { [[ $# -ge 2 ]] && xdotool mousemove "$1" "$2" click "${3:-1}"; }
press() { xdotool key --clearmodifiers "$@"; }

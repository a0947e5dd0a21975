# The verbs of the journeys table (journey_table.sh), on the hooks a
# runner gives: $me (linux or windows) and $at (the scale or DPI, for the
# checks' names and the pictures), and
#   start_in_folder            the program started in $folder
#   end_journey                the program ended
#   operate CONTROL WAY [TEXT] one act
#   send_keys KEY..., send_text TEXT
#   refresh; reading WHAT      what is shown now, read anew; one reading
#   run_list2 BASE             a run of List2, answered to its end
#   save_picture TITLE NAME    a picture of the window
#   make_photo PATH            a photo at PATH
# Source after display.sh, then journey_table.sh, and call run_journeys;
# JOURNEYS=REGEX runs only the journeys whose names match it.

journey_name= journey_skipped=1 journey_count=0

# Drops a trailing "only PROGRAM WHY" into $args; fails where the line is
# for the other program.
for_me() {
  args=("$@")
  local n=${#args[@]}
  if ((n >= 3)) && [[ ${args[n - 3]} == only ]]; then
    [[ ${args[n - 2]} == "$me" ]] || return 1
    args=("${args[@]:0:n-3}")
  fi
  return 0
}

journey() {
  [[ -n $journey_name && $journey_skipped == 0 ]] && end_journey
  journey_skipped=1
  journey_name=$1
  [[ -n $1 ]] || return 0
  for_me "$@" || { echo "--   $at: $1 (${*: -1} on ${*: -2:1} alone)"; return 0; }
  # JOURNEYS, where set, picks the journeys whose names it matches.
  [[ -z ${JOURNEYS:-} || $1 =~ $JOURNEYS ]] || return 0
  journey_skipped=0
  journey_count=$((journey_count + 1))
  echo "--   $at: $journey_name"
}

needs() {
  ((journey_skipped)) && return 0
  [[ $1 == card && -n ${card:-} && -n ${card_entry:-} ]] && return 0
  echo "skip: $at: $journey_name: no $1"
  journey_skipped=1
}

folder() {
  ((journey_skipped)) && return 0
  local name names=()
  for name in "$@"; do [[ $name == photo:* || $name == */ ]] || names+=("$name"); done
  make_folder "${names[@]}"
  for name in "$@"; do
    case $name in
      photo:*) make_photo "$folder/${name#photo:}" ;;
      */) mkdir "$folder/$name" ;;
    esac
  done
  start_in_folder
}

act() { ((journey_skipped)) || { for_me "$@" && operate "${args[@]}"; }; }
keys() { ((journey_skipped)) || { for_me "$@" && send_keys "${args[@]}"; }; }
typing() { ((journey_skipped)) || { for_me "$@" && send_text "${args[@]}"; }; }
snapshot() { ((journey_skipped)) || { for_me "$@" && save_picture "${args[@]}"; }; }
run() { ((journey_skipped)) || { for_me "$@" && run_list2 "${args[@]}"; }; }

# Whether SHOWN is what EXPECTED asks for (!VALUE, VALUE*).
matches() {  # matches SHOWN EXPECTED
  case $2 in
    '!'*) [[ $1 != "${2#!}" ]] ;;
    *'*') [[ $1 == "${2%\*}"* ]] ;;
    *) [[ $1 == "$2" ]] ;;
  esac
}

# Within 20 s the reading WHAT shows VALUE.
see() {
  ((journey_skipped)) && return 0
  for_me "$@" || return 0
  local what=${args[0]} value=${args[1]} shown_now= until=$((SECONDS + 20))
  while :; do
    refresh && shown_now=$(reading "$what") && matches "$shown_now" "$value" &&
      { check "$at: $journey_name: $what $value" ok ok; return 0; }
    ((SECONDS < until)) || break
    sleep 0.25
  done
  check "$at: $journey_name: $what $value" "$value" "$shown_now"
  return 1
}

# WHAT shows VALUE, and still does 3 s later.
stays() {
  ((journey_skipped)) && return 0
  for_me "$@" || return 0
  local what=${args[0]} value=${args[1]} shown_now= until=$((SECONDS + 3))
  while :; do
    refresh && shown_now=$(reading "$what") && matches "$shown_now" "$value" || break
    ((SECONDS < until)) || { check "$at: $journey_name: $what stays $value" ok ok; return 0; }
    sleep 0.25
  done
  check "$at: $journey_name: $what stays $value" "$value" "$shown_now (after $((SECONDS - until + 3)) s)"
  return 1
}

disk() {
  ((journey_skipped)) && return 0
  for_me "$@" || return 0
  local where=${args[0]} expected=${args[1]} place=$folder
  [[ $where == card/* ]] && place=$card/${where#card/}
  check "$at: $journey_name: on disk" "$expected" "$(cd "$place" && ls -v | tr '\n' ' ' | sed 's/ $//')"
}

# Every journey of the table for this program, at $at.
run_journeys() {
  journey_count=0
  journey_table
}

#!/usr/bin/env bash
# The real program puts right, at its start and before it lists the
# folder, a rename that a kill left half done: here a placeholder that
# held a new name while the file still had its old one, as the run's plan
# in the user's state folder tells. The window lists the files as they
# are after that, and a run there ends as any run does.
#   recovery_test.sh PROGRAM
set -u
source "$(dirname "$0")/../support/own_network.sh"
program=$(realpath "$1")
source "$(dirname "$0")/display.sh"
display_start

make_folder a.TXT b.TXT
# The placeholder, empty and bearing the run's mark (a second of 1992).
mark=700000000
: >"$folder/n01.TXT"
touch -d "@$mark" "$folder/n01.TXT"
# The journal as a run writes it: records of a length and NUL-ended fields.
record() {
  local body
  body=$(mktemp)
  printf '%s\0' "$@" >"$body"
  printf '%d\0' "$(stat -c %s "$body")"
  cat "$body"
  rm -f "$body"
}
journals=$HOME/.local/state/kronabel
mkdir -p -m 700 "$HOME/.local" "$HOME/.local/state" "$journals"
journal=$journals/journal-00000000000000000001-1
{
  record KRONABEL-JOURNAL 2
  record R "$(realpath "$folder")/" "" "$mark" 0123456789abcdef 0 1
  record F a.TXT n01.TXT $(stat -c '%s %Y' "$folder/a.TXT") \
    "$(stat -c %y "$folder/a.TXT" | sed 's/.*\.\([0-9]*\) .*/\1/' | sed 's/^0*\([0-9]\)/\1/')" 0 1
} >"$journal"
start_program
check "the placeholder is gone at start" "a.TXT b.TXT" "$(names)"
check "the journal is gone once settled" "no journal" "$([[ -e $journal ]] && echo kept || echo "no journal")"
run_all n || true
check "the window listed the folder as recovery left it, and a run there ends" "a b" "$(order n)"
stop_program

# A plan of a folder on another volume (another card at the same place):
# what is found there is left as it is, and told once.
make_folder c.TXT
: >"$folder/n01.TXT"
touch -d "@$mark" "$folder/n01.TXT"
journal=$journals/journal-00000000000000000002-1
{
  record KRONABEL-JOURNAL 2
  record R "$(realpath "$folder")/" fat:deadbeef "$mark" 0123456789abcdef 0 1
  record F c.TXT n01.TXT $(stat -c '%s %Y' "$folder/c.TXT") \
    "$(stat -c %y "$folder/c.TXT" | sed 's/.*\.\([0-9]*\) .*/\1/' | sed 's/^0*\([0-9]\)/\1/')" 0 1
} >"$journal"
start_program
check "what cannot be proven is told at start" "told" "$(window クロナ\ ベル >/dev/null && echo told || echo "not told")"
check "and left as it was found" "c.TXT n01.TXT" "$(names)"
check "with its plan kept" "kept" "$([[ -e $journal ]] && echo kept || echo "no journal")"
stop_program
start_program
# The message comes right after the main window; three seconds without it.
check "and told only once" "not told" \
  "$(window_seconds=3 window クロナ\ ベル >/dev/null && echo told || echo "not told")"
stop_program

display_summary

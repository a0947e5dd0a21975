#!/usr/bin/env bash
# The real program puts right, at its start and before it lists the
# folder, a rename that a kill left half done: here a placeholder that
# held a new name while the file still had its old one, as the journal in
# the user's private folder tells. The window lists the files as they
# are after that, and a run there ends as any run does.
#   recovery_test.sh PROGRAM
set -u
source "$(dirname "$0")/../support/own_network.sh"
program=$(realpath "$1")
source "$(dirname "$0")/display.sh"
display_start

make_folder a.TXT b.TXT
: >"$folder/n01.TXT"  # the placeholder, empty, made just now
journal=$XDG_RUNTIME_DIR/journal-00000000000000000001-1
{
  printf 'KRONABEL-JOURNAL-1\0'
  printf 'B\0P\0%s/\0a.TXT\0n01.TXT\0\0%s\0%s\0%s\0%s\0%s\0%s\0' "$folder" \
    $(stat -c '%d %i %s %Y' "$folder/a.TXT") 0 "$(date +%s)"
  printf 'I\0n01.TXT\0'
} >"$journal"
start_program
check "the placeholder is gone at start" "a.TXT b.TXT" "$(names)"
check "the journal is gone once settled" "no journal" "$([[ -e $journal ]] && echo kept || echo "no journal")"
run_all n || true
check "the window listed the folder as recovery left it, and a run there ends" "a b" "$(order n)"
stop_program

display_summary

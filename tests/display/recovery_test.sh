#!/usr/bin/env bash
# The real program puts right, at its start, a rename that a kill left
# half done: here a placeholder that held a new name while the file still
# had its old one, as the journal in the user's runtime folder tells.
#   recovery_test.sh PROGRAM
set -u
program=$(realpath "$1")
source "$(dirname "$0")/display.sh"
display_start

make_folder a.TXT b.TXT
: >"$folder/n01.TXT"  # the placeholder, empty
printf 'B\0P\0%s/\0a.TXT\0n01.TXT\0\0' "$folder" >"$XDG_RUNTIME_DIR/rename-journal"
start_program
check "the placeholder is gone at start" "a.TXT b.TXT" "$(names)"
check "the journal is emptied" "0" "$(stat -c %s "$XDG_RUNTIME_DIR/rename-journal")"
stop_program

display_summary

#!/usr/bin/env bash
# End-to-end: the configuration save's file-name prompt keeps the case of
# what is typed. On a copy of the program directory, lexivant runs around
# bash; the executable is then renamed Lex2.exe (the running program keeps
# going), so the save does not find LEXIVANT.EXE and asks for the file's
# name. The path typed there, small letters and all, is shown as typed and
# found; the block is saved into Lex2.exe and names it.
# Usage: config_file_name_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"

copy_program_dir
LEX="$PROG/LEXIVANT.EXE"
start_host
mv "$PROG/LEXIVANT.EXE" "$PROG/Lex2.exe"

T send-keys -t lex M-m
wait_for 'Configure  Unload' || fail "no menu after Alt+M"
T send-keys -t lex c
wait_for 'Configuration Menu' || fail "no configuration menu"
T send-keys -t lex Up Up Up Enter
wait_for 'LEXIVANT.EXE not found. Press any key...' && pass "the save does not find LEXIVANT.EXE" \
    || fail "no not-found message"
T send-keys -t lex Enter
wait_for 'Enter full name of executable file' || fail "no file-name prompt"
T send-keys -t lex -l "$PROG/Lex2.exe"
wait_for "File name: .*/prog/Lex2\\.exe" && pass "the name is shown as typed, small letters kept" \
    || fail "the typed name was changed"
T send-keys -t lex Enter
wait_for 'Configuration data saved\.\.\.' 3 && pass "the file is found under its name and saved" \
    || fail "the save into Lex2.exe"
LC_ALL=C grep -aq 'Lex2\.exe' "$PROG/Lex2.exe" && pass "the block names Lex2.exe" || fail "the block's file name"
wait_gone 'Configuration data saved' 3 || fail "the saved message stays"
T send-keys -t lex Escape
wait_gone 'Configuration Menu' || fail "Esc leaves the configuration menu"
T send-keys -t lex Escape
wait_gone 'Configure  Unload' || fail "Esc leaves the main menu"

finish

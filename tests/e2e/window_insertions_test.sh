#!/usr/bin/env bash
# End-to-end: Enter in the lookup window never leaves a word half replaced.
# Around bash, on a copy of the program directory. An entry with nothing to
# type (an auxiliary entry that is only a remark): Enter leaves the word as
# it is. A long word with the cursor at its start (hexakosioihexekontahexafobia,
# Ctrl+A): its Right arrows, erase keys and translation do not fit the key
# queue, so Enter types nothing and the message box says why; the window
# stays, Esc leaves the word whole. With the cursor after the word the
# translation fits and is typed in its place.
# Usage: window_insertions_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"

copy_program_dir
LEX="$PROG/LEXIVANT.EXE"
printf 'zzqqx/(fam.)\\\r\n' > "$PROG/SPANENG.AUX"
WORD=hexakosioihexekontahexafobia

start_host

# ---- Nothing to type -----------------------------------------------------------------------------------
T send-keys -t lex -l 'echo zzqqx'
wait_for '^host\$ echo zzqqx$' || fail "the host shows zzqqx"
T send-keys -t lex M-s
wait_for ' Auxiliary Spanish to English Dictionary ' || fail "the window on zzqqx"
T send-keys -t lex Enter
wait_gone 'Spanish to English Dictionary' || fail "Enter closes the window"
sleep 0.5
on_screen '^host\$ echo zzqqx$' && pass "nothing to type: the word stays" || fail "the word was erased"

# ---- Too long to type from the word's start --------------------------------------------------------------
T send-keys -t lex C-u \; send-keys -t lex -l "$WORD" \; send-keys -t lex C-a
wait_for "^host\\\$ $WORD\$" || fail "the host shows the long word"
T send-keys -t lex M-s
wait_for 'hexakosioihexekontahexaphobia' || fail "the window on the long word"
T send-keys -t lex Enter
wait_for 'Too long to type; put the cursor after the word. Press any key...' \
    && pass "Enter: the message says why nothing is typed" || fail "no message for the long insertion"
T send-keys -t lex Space
wait_gone 'Too long to type' || fail "the message stays"
wait_for ' Quorvane Spanish to English Dictionary ' && pass "the window stays for another choice" \
    || fail "the window after the message"
T send-keys -t lex Escape
wait_gone 'Spanish to English Dictionary' || fail "Esc closes the window"
sleep 0.5
on_screen "^host\\\$ $WORD\$" && pass "the long word stays whole" || fail "the long word was cut"

# ---- The cursor after the word: it fits ------------------------------------------------------------------
T send-keys -t lex C-e M-s
wait_for ' Quorvane Spanish to English Dictionary ' || fail "the window with the cursor after the word"
T send-keys -t lex Enter
wait_for '^host\$ hexakosioihexekontahexaphobia$' && pass "with the cursor after the word it is typed whole" \
    || fail "the translation from the word's end"
T send-keys -t lex C-u

finish

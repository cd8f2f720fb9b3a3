#!/usr/bin/env bash
# End-to-end: the capitals Á, Í, Ó, Ú are letters all the way: captured
# from the host's screen, looked up, shown in the window and its prompt,
# and typed back into a UTF-8 host. bash's line editor is the host.
# Usage: accented_capitals_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"

start_host

# ---- A word that starts with Ó is captured whole and replaced whole --------------------------
T send-keys -t lex 'echo la Ópera'
wait_for 'host\$ echo la Ópera' || fail "the host shows what was typed"
T send-keys -t lex M-s
if wait_for 'Spanish to English Dictionary'; then
    wait_row 9 ' Ópera ' && pass "the word row shows Ópera" || fail "the word row"
    wait_for 'opera' && pass "its entry is ópera's" || fail "the entry of ópera"
    screen | grep -q '?' && fail "a ? on the screen" || pass "no ? anywhere"
else
    fail "no window after Alt+S"
fi
T send-keys -t lex Enter
wait_for 'host\$ echo la Opera *$' && pass "Enter replaces all of Ópera, its capital kept" || fail "the replacement of Ópera"

# ---- A word in capitals with Á --------------------------------------------------------------
T send-keys -t lex C-u 'echo ÁRBOL'
wait_for 'host\$ echo ÁRBOL' || fail "ÁRBOL typed"
T send-keys -t lex M-s
if wait_for 'Spanish to English Dictionary'; then
    wait_row 9 ' ÁRBOL ' && pass "ÁRBOL captured whole" || fail "the capture of ÁRBOL"
    wait_for 'tree' && pass "its entry offers tree" || fail "tree in the entry"
else
    fail "no window on ÁRBOL"
fi
# The Find prompt takes a word typed with a capital Á and shows it.
T send-keys -t lex f
wait_for 'Spanish word:' || fail "the Find prompt"
T send-keys -t lex C-u 'Índice'
wait_for 'Spanish word: .*Índice' && pass "the prompt shows Índice" || fail "Índice in the prompt"
# Esc at the prompt backs out of the window too.
T send-keys -t lex Escape
wait_gone 'Spanish word:' && wait_gone 'Dictionary' || fail "the window closes"

# ---- English to Spanish: a capitalised translation keeps its accent ----------------------------
T send-keys -t lex C-u 'echo Tree'
wait_for 'host\$ echo Tree' || fail "Tree typed"
T send-keys -t lex M-e
wait_for 'English to Spanish Dictionary' || fail "no window after Alt+E"
T send-keys -t lex Enter
wait_for 'host\$ echo Árbol *$' && pass "Tree gives Árbol in the host" || fail "the translation of Tree"
T send-keys -t lex Enter
wait_for '^Árbol$' && pass "the host received Árbol in UTF-8" || fail "the host's output"

finish

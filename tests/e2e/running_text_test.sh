#!/usr/bin/env bash
# End-to-end: the words of running text in a real terminal. Inside
# lexivant, bash's line editor holds a Spanish sentence with al, del and son;
# replace mode types it word for word (los: the, hijos: children, del: of
# the, son: are, al: to the), each translation in the form of its word. An English sentence with a contraction and a possessive
# (don't: no, the man's: el hombre) the other way. Then the window: a word
# typed without its accents headed as the dictionary spells it (canción), a
# misspelt Spanish word offered its nearest word as a different word, and a
# phrase offered from its first word (tomar el pelo), Enter replacing the
# whole of it. Driven in tmux on a private socket; every check reads the
# user-side screen.
# Usage: running_text_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"

need_dictionaries
start_host_bash

# ---- Spanish to English: al, del, son --------------------------------------------------------
T send-keys -t lex 'echo los hijos del vecino son felices al final'
wait_for 'host\$ echo los hijos del vecino son felices al final' || fail "the Spanish line typed"
replace_from_echo F
if wait_for 'host\$ echo the children of the neighbor are happy to the final' 40; then
    pass "los: the, hijos: children, del: of the, son: are, al: to the, word for word"
else
    fail "the Spanish line was not replaced word for word"
fi
wait_gone 'ALT-X to stop' 10 || fail "replace mode did not stop at the end of the line"
T send-keys -t lex Enter
wait_for '^the children of the neighbor are happy to the final$' && pass "the host ran the translated line" \
    || fail "the host's output"

# ---- English to Spanish: a contraction and a possessive --------------------------------------
T send-keys -t lex "echo I don't know the man's house"
wait_for "host\\$ echo I don't know the man's house" || fail "the English line typed"
replace_from_echo E
if wait_for 'host\$ echo yo no saber el hombre casa' 40; then
    pass "I: yo (in small letters), don't: no, the man's: el hombre"
else
    fail "the English line was not replaced word for word"
fi
wait_gone 'ALT-X to stop' 10 || fail "replace mode did not stop at the end of the line"
T send-keys -t lex C-u

# ---- The window: the headword's spelling, a guess said to be a different word ----------------
T send-keys -t lex 'echo cancion'
wait_for 'host\$ echo cancion' || fail "cancion typed"
T send-keys -t lex M-s
wait_for 'Spanish to English Dictionary' || fail "no window on cancion"
wait_row 9 ' canción ' && pass "cancion is headed canción, as the dictionary spells it" \
    || fail "the heading of cancion"
T send-keys -t lex Escape
wait_gone 'Spanish to English Dictionary' || fail "Esc closes the window"
T send-keys -t lex C-u 'echo ablar'
wait_for 'host\$ echo ablar' || fail "ablar typed"
T send-keys -t lex M-s
wait_for 'Not found; a different word: HABLAR. Use it?' \
    && pass "the Spanish window offers hablar for ablar, as a different word" \
    || fail "no guess offered for ablar"
T send-keys -t lex n
wait_for 'Not in dictionary' && pass "declined, the window says Not in dictionary" || fail "after n"
T send-keys -t lex Escape
wait_gone 'Spanish to English Dictionary' || fail "Esc closes the window"

# ---- A phrase from its first word -------------------------------------------------------------
T send-keys -t lex C-u 'echo me toman el pelo'
wait_for 'host\$ echo me toman el pelo' || fail "the phrase typed"
T send-keys -t lex Home Right Right Right Right Right Right Right Right
T send-keys -t lex M-s
wait_for 'Found the phrase TOMAR EL PELO. Use it?' \
    && pass "Alt+S on toman offers the phrase tomar el pelo" || fail "no phrase offered"
T send-keys -t lex y
wait_for "pull someone's leg" && pass "the phrase's entry" || fail "the phrase's entry"
T send-keys -t lex Enter
wait_for "host\\$ echo me pull someone's leg" && pass "Enter replaces the whole phrase" \
    || fail "the phrase was not replaced whole"

finish

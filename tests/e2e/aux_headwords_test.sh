#!/usr/bin/env bash
# End-to-end: the auxiliary dictionary's headwords and encoding. On a copy
# of the program directory, around bash: Perro (capitalised, as at the start
# of a sentence) with Alt+S, 'a', a new definition with an í and an Á,
# Enter: SPANENG.AUX gets one line, for perro as the dictionary spells it,
# its letters in UTF-8 bytes; Alt+S on perros (a form of perro) then shows
# the auxiliary entry under the window's Auxiliary title, and so does Perro.
# An ENGSPAN.AUX as an old copy wrote it, in code page 437, is still read:
# its í shows as í. Driven in tmux on a private socket; every check reads
# the user-side screen or the file.
# Usage: aux_headwords_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"

copy_program_dir
LEX="$PROG/LEXIVANT.EXE"
AUX="$PROG/SPANENG.AUX"
DEFINITION='hound, mastín de Ávila'
# The line the definition must give: UTF-8 (í is c3 ad, Á is c3 81), the
# headword in small letters, the line's end as always.
LINE_BYTES='70 65 72 72 6f 2f 68 6f 75 6e 64 2c 20 6d 61 73 74 c3 ad 6e 20 64 65 20 c3 81 76 69 6c 61 5c 0d 0a'
# An old copy's line, í in code page 437 (a1).
printf 'cat/gato, mich\xa1n\\\r\n' > "$PROG/ENGSPAN.AUX"

bytes_of() { od -An -tx1 -v "$1" | tr -s ' \n' '  ' | sed 's/^ //; s/ $//'; }
# Alt+S (or the key given second) on the host's line "echo WORD", once bash shows it.
window_on() {
    T send-keys -t lex C-u
    T send-keys -t lex -l "echo $1"
    wait_for "^host\\\$ echo $1\$" || fail "'$1' typed"
    T send-keys -t lex "${2:-M-s}"
    wait_for 'Dictionary ═' || fail "no window on '$1'"
}
close_window() {
    T send-keys -t lex Escape
    wait_gone 'Dictionary ═' || fail "Esc closes the window ($1)"
}

start_host

# ---- Perro: the definition added is perro's --------------------------------------------------------
window_on Perro
wait_for ' Quorvane Spanish to English Dictionary ' && pass "Perro shows the main dictionary's entry" \
    || fail "the window on Perro"
T send-keys -t lex a
wait_for ' Adding to Auxiliary Dictionary ' || fail "no definition prompt"
wait_for '│ perro: dog ' && pass "the prompt names perro, as the dictionary spells it" || fail "the prompt's headword"
T send-keys -t lex -l "$DEFINITION"
wait_for "│ perro: $DEFINITION *│" || fail "the definition typed"
T send-keys -t lex Enter
wait_gone ' Adding to Auxiliary Dictionary ' || fail "the prompt closes"
wait_filled "$AUX" || fail "no SPANENG.AUX"
[ "$(wc -l < "$AUX")" = 1 ] && grep -q '^perro/' "$AUX" && pass "one line, for perro (not Perro)" \
    || fail "SPANENG.AUX holds: $(cat -A "$AUX")"
[ "$(bytes_of "$AUX")" = "$LINE_BYTES" ] && pass "í and Á written as UTF-8 bytes" \
    || fail "the line's bytes: $(bytes_of "$AUX")"
iconv -f UTF-8 -t UTF-8 "$AUX" > /dev/null 2>&1 && pass "the file is valid UTF-8" || fail "the file is not UTF-8"
wait_gone ' Dictionary ' || fail "the window stays after the definition"

# ---- perros, a form of perro: the auxiliary entry ------------------------------------------------
window_on perros
wait_for ' Auxiliary Spanish to English Dictionary ' && pass "perros shows the auxiliary entry" \
    || fail "perros is not shown from the auxiliary dictionary"
wait_for '│   hound; mastín de Ávila *│' && pass "the definition as typed, accents and all" \
    || fail "the definition shown on perros"
close_window perros
window_on Perro
wait_for ' Auxiliary Spanish to English Dictionary ' && pass "Perro too shows the auxiliary entry" \
    || fail "Perro is not shown from the auxiliary dictionary"
close_window Perro

# ---- An old copy's file, in code page 437 ---------------------------------------------------------
window_on cat M-e
wait_for ' Auxiliary English to Spanish Dictionary ' && wait_for '│   gato; michín *│' \
    && pass "a code page 437 line is read, its í shown as í" || fail "the old ENGSPAN.AUX's cat"
close_window cat
wait_for '^host\$ echo cat$' && pass "nothing reached the host" || fail "the host's line"

finish

#!/usr/bin/env bash
# End-to-end: the capitals and the spelling a learner sees. In a real host
# (bash's line editor) a word with an accented capital is looked up and
# replaced by its translation with the capital kept (Árbol gives Tree, Él
# He, ÉL HE); the command line's --translate keeps it too. Accent entry makes
# Á É Í Ó Ú Ñ Ü from the plain capitals in every host charset that has them
# (UTF-8, Latin-1) and types them in UTF-8 where the charset lacks them
# (LANG=C). Decomposed accents (a letter, then U+0301, as macOS writes them)
# show as the accented letter and are found, on the screen and on the
# command line. Every check waits for what it must see on the user-side
# screen.
# Usage: capitals_and_spelling_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"
need_dictionaries
command -v localedef >/dev/null || { echo "FAIL: localedef is missing (Debian package locales)"; exit 1; }

PROMPT='(QZ): ACCENT (F1-Help)'
# Alt+A, the prompt, the mark, the prompt gone again.
accent() {
    T send-keys -t lex M-a
    wait_for "^$PROMPT" || { fail "no accent prompt for '$1'"; return; }
    T send-keys -t lex -l "$1"
    wait_gone 'ACCENT (F1-Help)' || fail "the accent prompt stays after '$1'"
}
# Each capital typed after what $1 matches, then accented: A ' I ' O ' U '
# E ' N ~ U "; $2 names the host.
seven_capitals() {
    local shown='' plain mark accented
    while IFS='|' read -r plain mark accented; do
        T send-keys -t lex -l "$plain"
        wait_for "${1}${shown}${plain}\$" || fail "$2: $plain typed"
        accent "$mark"
        shown+=$accented
        wait_for "${1}${shown}\$" || fail "$2: $plain + $mark"
    done <<'PAIRS'
A|'|Á
I|'|Í
O|'|Ó
U|'|Ú
E|'|É
N|~|Ñ
U|"|Ü
PAIRS
    [ "$shown" = ÁÍÓÚÉÑÜ ] && on_screen "${1}ÁÍÓÚÉÑÜ\$" && pass "$2: accent entry makes ÁÍÓÚÉÑÜ from the plain capitals"
}
# The host's line editor takes the line at a plain read: what it shows as
# typed, and the bytes it received.
read_and_dump() { T send-keys -t lex "clear; read x; printf '%s' \"\$x\" | od -An -tx1" Enter; }

start_host

# ---- A translation keeps an accented capital ------------------------------------------------------
while IFS='|' read -r word english; do
    T send-keys -t lex C-u "echo $word"
    wait_for "^host\\\$ echo $word *\$" || fail "$word typed"
    T send-keys -t lex M-s
    wait_for 'Spanish to English Dictionary' || { fail "no window on $word"; continue; }
    T send-keys -t lex Enter
    wait_for "^host\\\$ echo $english *\$" && pass "Alt+S, Enter on $word types $english" \
        || fail "the translation of $word"
done <<'ROWS'
Árbol|Tree
Él|He
ÉL|HE
Éxito|Success
ROWS
T send-keys -t lex Enter
wait_for '^Success$' && pass "the host received Success" || fail "the host's output"

for pair in 'Último|Last' 'Ángel|Angel' 'ÁRBOL|TREE'; do
    out=$("$LEX" --translate es "${pair%|*}")
    [ "$out" = "${pair#*|}" ] && pass "--translate es ${pair%|*}: $out" || fail "--translate es ${pair%|*}: '$out'"
done

# ---- Accent entry makes the capitals: UTF-8 ---------------------------------------------------------
T send-keys -t lex C-u 'clear' Enter
wait_for '^host\$ *$' || fail "the screen cleared"
read_and_dump
wait_gone '^host\$' || fail "the read waits"
seven_capitals '^' "UTF-8"
T send-keys -t lex Enter
wait_for '^ c3 81 c3 8d c3 93 c3 9a c3 89 c3 91 c3 9c$' && pass "UTF-8: the host received them in UTF-8" \
    || fail "UTF-8: the host's bytes"

# ---- Decomposed accents -----------------------------------------------------------------------------
T send-keys -t lex 'clear' Enter
wait_for '^host\$ *$' || fail "the screen cleared"
T send-keys -t lex "printf 'la cancio\\314\\201n'; read x" Enter
wait_for '^la canción$' && pass "a decomposed ó shows as ó" || fail "the decomposed word on the screen"
T send-keys -t lex M-s
if wait_for 'Spanish to English Dictionary'; then
    wait_row 9 ' canción ' && pass "Alt+S after it captures canción" || fail "the word row"
    wait_for 'song' && pass "and finds its entry" || fail "the entry of canción"
else
    fail "no window on the decomposed word"
fi
T send-keys -t lex Escape
wait_gone 'Dictionary' || fail "the window closes"
T send-keys -t lex Enter
out=$("$LEX" --translate es "$(printf 'cancio\314\201n')")
[ "$out" = song ] && pass "--translate composes a decomposed word" || fail "--translate of the decomposed word: '$out'"
out=$("$LEX" --lookup es "$(printf 'a\314\201rbol')" | head -1)
[ "$out" = "árbol  noun, masculine" ] && pass "--lookup composes it too" || fail "--lookup: '$out'"

T send-keys -t lex C-u 'exit 0' Enter
wait_for 'rc=0' || fail "the first host ends"
T kill-server

# ---- Latin-1 and plain ASCII hosts ------------------------------------------------------------------
# A Latin-1 locale of our own (LOCPATH), so that nothing of the system changes.
mkdir -p "$WORK/loc"
localedef -i es_ES -f ISO-8859-1 "$WORK/loc/es_ES.ISO-8859-1" >/dev/null 2>&1 ||
    [ -d "$WORK/loc/es_ES.ISO-8859-1" ] || { fail "localedef could not make es_ES.ISO-8859-1"; report; }
# Starts lexivant around bash in locale $1, the host's prompt "host$ ".
start_in_locale() {
    T new-session -d -s lex -x 100 -y 30 \
        "env -i HOME=$WORK PATH=/usr/bin:/bin TERM=xterm-256color LOCPATH=$WORK/loc LANG=$1 PS1='host\$ ' $LEX -- bash --norc --noprofile; echo rc=\$?; read"
    wait_for '^host\$' || fail "$1: the host's prompt never came"
    T send-keys -t lex 'clear' Enter
    wait_for '^host\$ *$' || fail "$1: the host's screen cleared"
}
start_in_locale es_ES.ISO-8859-1
T send-keys -t lex 'locale charmap' Enter
wait_for '^ISO-8859-1$' || fail "the host's charset is not Latin-1"
read_and_dump
wait_gone '^host\$' || fail "Latin-1: the read waits"
seven_capitals '^' "Latin-1"
T send-keys -t lex Enter
wait_for '^ c1 cd d3 da c9 d1 dc$' && pass "Latin-1: the host received them in Latin-1" \
    || fail "Latin-1: the host's bytes"
T send-keys -t lex 'exit 0' Enter
wait_for 'rc=0' || fail "the Latin-1 host ends"
T kill-server

start_in_locale C
read_and_dump
wait_gone '^host\$' || fail "LANG=C: the read waits"
T send-keys -t lex -l 'A'
wait_for '^A$' || fail "LANG=C: A typed"
accent "'"
wait_for '^Á$' && pass "LANG=C: A + ' shows Á" || fail "LANG=C: Á"
T send-keys -t lex Enter
wait_for '^ c3 81$' && pass "LANG=C: a charset without Á gets it in UTF-8" || fail "LANG=C: the host's bytes"

finish

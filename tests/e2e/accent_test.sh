#!/usr/bin/env bash
# End-to-end: accent entry in a real terminal. Inside lexivant a real host
# (bash's line editor, then vim in insert mode) has a plain letter typed;
# Alt+A shows the accent prompt on row 1, the mark key turns the letter into
# its accented form: cafe + ' gives café, ? + ? gives ¿, n + ~ gives ñ. The
# host receives them in its charset (UTF-8 here) and its Backspace erases one
# character, so the bytes it ends up with are exactly those of the accented
# text. A pair not in the table rings the bell (the tone without a speaker)
# and types nothing. On the terminal's 100 columns a line that reaches
# column 81 moves the PC screen's view one column right (the prompt then
# starts in the terminal's column 2); with LEXIVANT_SCREEN=80x25 (the host
# in 80x25) a letter in column 80 is found from the next row. Every check
# waits for what it must see on the user-side screen.
# Usage: accent_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"

PROMPT='(QZ): ACCENT (F1-Help)'
# The bytes of "café ¿ñ" in UTF-8, as od prints them; printf is given the
# two words as two arguments, so the blank is missing from bash's.
UTF8_BYTES='63 61 66 c3 a9 20 c2 bf c3 b1'
BASH_BYTES='63 61 66 c3 a9 c2 bf c3 b1'

# Whether the host's window has rung the bell (the low tone is a BEL where
# the terminal has no speaker of its own).
bell() { T display-message -p -t lex '#{window_bell_flag}'; }
bell_rung() { [ "$(bell)" = 1 ]; }
wait_bell() { wait_until 5 bell_rung; }

# Alt+A, the prompt, the mark, the prompt gone again.
# The prompt starts the row unless $PROMPT_AFTER says what comes before it.
accent() {
    T send-keys -t lex M-a
    wait_for "^${PROMPT_AFTER:-}$PROMPT" || { fail "no accent prompt on row 1 for '$1'"; return; }
    T send-keys -t lex -l "$1"
    wait_gone 'ACCENT (F1-Help)' || fail "the accent prompt stays after '$1'"
}

# lexivant around bash in a 100x30 pane, with the environment given ($1).
start() {
    T new-session -d -s lex -x 100 -y 30 \
        "env -i HOME=$WORK PATH=/usr/bin:/bin TERM=xterm-256color LANG=C.UTF-8 $1 PS1='host\$ ' $LEX -- bash --norc --noprofile; echo rc=\$?; read"
    wait_for '^host\$' || fail "the host's prompt never came"
    T send-keys -t lex 'cd "$HOME"; clear' Enter
    wait_for '^host\$ *$' || fail "the host's screen cleared"
}
start ''

# cafe, then ?, then n typed and accented on the host's line, which starts
# with what $1 matches; $2 names the host. Each row: what is typed, the
# mark, what the line then ends in.
three_accents() {
    local p=$1 who=$2 line='' typed mark accented
    while IFS='|' read -r typed mark accented; do
        T send-keys -t lex -l "$typed"
        wait_for "${p}${line}${typed}$" || fail "$who: '$typed' typed"
        accent "$mark"
        line=$accented
        wait_for "${p}${line}$" && pass "$who: '$typed' + $mark gives $line" || fail "$who: $line"
    done <<'ROWS'
cafe|'|café
 ?|?|café ¿
n|~|café ¿ñ
ROWS
}

# ---- bash: on the command line ---------------------------------------------------------------
T send-keys -t lex -l 'printf %s '
wait_for '^host\$ printf %s *$' || fail "the host shows what was typed"
three_accents '^host\$ printf %s ' bash

# A pair that is not in the table sounds the tone and types nothing: the
# line, which the prompt covered, is on row 1 as it was.
T send-keys -t lex -l 'E'
wait_for 'café ¿ñE$' || fail "bash: E typed"
[ "$(bell)" = 0 ] && pass "bash: no tone for the pairs in the table" || fail "bash: a tone for a pair"
row1=$(row 1)
accent '"'
wait_bell && pass "bash: E + \" sounds the tone" || fail "bash: no tone for E + \""
[ "$(row 1)" = "$row1" ] && pass "bash: row 1 as it was after the prompt" || fail "row 1 changed"
T send-keys -t lex -l 'Z'
wait_for '^host\$ printf %s café ¿ñEZ$' && pass "bash: E + \" types nothing" || fail "bash: E + \""
T send-keys -t lex BSpace BSpace
wait_for '^host\$ printf %s café ¿ñ$' || fail "bash: E and Z erased"

# The host's own bytes: UTF-8, and nothing left over from the erased letters.
T send-keys -t lex -l ' | od -An -tx1'
T send-keys -t lex Enter
wait_for "^ $BASH_BYTES$" && pass "bash received café ¿ñ as UTF-8, one character erased each time" \
    || fail "bash's bytes"

# ---- vim: the same in insert mode ----------------------------------------------------------------
T send-keys -t lex 'clear; vim -u NONE -N -i NONE v.txt' Enter
wait_for '"v.txt" \[New\]' || fail "vim started"
T send-keys -t lex -l 'i'
wait_for '-- INSERT --' || fail "vim: insert mode"
three_accents '^' vim
T send-keys -t lex Escape
wait_gone '-- INSERT --' || fail "vim: insert mode left"
T send-keys -t lex -l ':wq'
T send-keys -t lex Enter
wait_for '^host\$ *$' || fail "vim: written and left"
T send-keys -t lex 'clear; od -An -tx1 v.txt' Enter
wait_for "^ $UTF8_BYTES 0a$" && pass "vim wrote café ¿ñ as UTF-8" || fail "vim's bytes"

# ---- bash: the letter in column 80 -------------------------------------------------------------
# On the host's 100 columns the line goes on past column 80: the cursor in
# column 81 moves the view one column right, and the letter before it is
# the view's last but one.
T send-keys -t lex 'clear' Enter
wait_for '^host\$ *$' || fail "the host's screen cleared again"
T send-keys -t lex -l "echo $(printf 'x%.0s' $(seq 64)) cafe"
wait_for 'x cafe$' || fail "the line up to column 80"
PROMPT_AFTER=h accent "'"
wait_for '^host\$ echo x*x café$' && pass "bash, 100 columns: the e in column 80 becomes é, the view one column right" \
    || fail "bash, 100 columns: é in column 80"
T send-keys -t lex C-u 'exit 0' Enter
wait_for 'rc=0' || fail "the first session ended"
T kill-session -t lex

# The fixed 80x25 host: the line fills its row to column 80; the host has its
# cursor in column 1 of the next row, and the cell before it is the last of
# the row above.
start LEXIVANT_SCREEN=80x25
T send-keys -t lex -l "echo $(printf 'x%.0s' $(seq 64)) cafe"
wait_for 'x cafe$' || fail "the line up to column 80"
accent "'"
wait_for '^host\$ echo x*x café$' && pass "bash, 80x25: the e in column 80 becomes é" || fail "bash, 80x25: é in column 80"

finish

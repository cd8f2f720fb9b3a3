#!/usr/bin/env bash
# End-to-end: words at the right edge of the screen. In a real host (bash's
# line editor, whose long lines the terminal wraps) a word split across the
# edge (ca|sa) is looked up and replaced whole; a word that ends exactly in
# column 80, where the cursor has wrapped to the next row, is found there
# rather than asked for; replace mode over a long line goes on past the
# edge and translates a split word whole. Output the host ended itself at
# the edge (a CR LF) still ends the word there. The pane is 80x25, so the
# host (which has the terminal's size) wraps at the PC screen's own edge;
# a wider host wraps at its edge, outside the screen the windows see. Every
# check waits for what it must see on the user-side screen.
# Usage: wrapped_words_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"
need_dictionaries

xs() { printf "$1%.0s" $(seq 1 "$2"); }
start_host 80 25

# ---- A word split at the edge: the prompt (6) and "echo " (5), 66 x's and
# a blank put "ca" in columns 79 and 80 and "sa" at the start of row 2 --------------------------------
X66=$(xs x 66)
T send-keys -t lex "echo $X66 casa"
wait_row 1 "^host\\\$ echo $X66 ca\$" && wait_row 2 '^sa *$' || fail "casa split across the edge"
T send-keys -t lex M-s
if wait_for 'Spanish to English Dictionary'; then
    wait_row 9 ' casa ' && pass "Alt+S after the split word captures casa" || fail "the word row of the split word"
    wait_for 'house' || fail "the entry of casa"
else
    fail "no window on the split word"
fi
T send-keys -t lex Enter
wait_row 1 "^host\\\$ echo $X66 ho\$" && wait_row 2 '^use *$' && pass "Enter replaces the whole split word" \
    || fail "the replacement of the split word"
T send-keys -t lex Enter
wait_for "^$X66 house\$" && pass "the host received house in place of casa" || fail "the host's output"

# The cursor on the first half: the Right arrows go on into the next row.
T send-keys -t lex 'clear' Enter
wait_for '^host\$ *$' || fail "the screen cleared"
T send-keys -t lex "echo $X66 casa"
wait_row 2 '^sa *$' || fail "casa split again"
T send-keys -t lex Left Left Left Left
wait_until 5 test "$(T display -p -t lex '#{cursor_x},#{cursor_y}')" = "78,0" || fail "the cursor on the c"
T send-keys -t lex M-s
wait_for 'Spanish to English Dictionary' || fail "no window with the cursor on the first half"
T send-keys -t lex Enter
wait_row 2 '^use *$' && pass "from the first half too" || fail "the replacement from the first half"
T send-keys -t lex C-u

# ---- A word ending in column 80: the cursor has wrapped to row 2 ----------------------------------------
T send-keys -t lex 'clear' Enter
wait_for '^host\$ *$' || fail "the screen cleared"
Y64=$(xs y 64)
T send-keys -t lex "echo $Y64 casa"
wait_row 1 "^host\\\$ echo $Y64 casa\$" || fail "casa up to column 80"
wait_until 5 test "$(T display -p -t lex '#{cursor_x},#{cursor_y}')" = "0,1" || fail "the cursor wrapped to row 2"
T send-keys -t lex M-s
if wait_for 'Spanish to English Dictionary'; then
    wait_row 9 ' casa ' && pass "a word ending in column 80 is found from the next row" || fail "the word row"
    on_screen 'Spanish word:' && fail "the window asks for a word"
else
    fail "no window on the word in column 80"
fi
T send-keys -t lex Enter
wait_row 1 "^host\\\$ echo $Y64 hous\$" && wait_row 2 '^e *$' && pass "and replaced" || fail "its replacement"
T send-keys -t lex C-u

# ---- Output the host ended itself at the edge ---------------------------------------------------------------
# 77 blanks, a blank and "ca" fill row 1; then CR LF and "sa": two words.
T send-keys -t lex 'clear' Enter
wait_for '^host\$ *$' || fail "the screen cleared"
T send-keys -t lex "clear; printf '%77s ca\\r\\nsa' ''; read x" Enter
wait_row 2 '^sa *$' || fail "ca, CR LF, sa"
T send-keys -t lex M-s
# sa is no Spanish word: the window's spelling guess is declined first.
wait_for 'a different word' && T send-keys -t lex n
if wait_for 'Dictionary'; then
    wait_row 9 ' sa  ' && pass "a row the host ended itself ends the word" || fail "the word row after CR LF"
else
    fail "no window after CR LF"
fi
T send-keys -t lex Escape
wait_gone 'Dictionary' || fail "the window closes"
T send-keys -t lex Enter
# The same without CR LF: the terminal wraps, and the word is casa.
T send-keys -t lex "clear; printf '%77s ca' ''; printf sa; read x" Enter
wait_row 2 '^sa *$' || fail "ca, then sa wrapped"
T send-keys -t lex M-s
if wait_for 'Dictionary'; then
    wait_row 9 ' casa ' && pass "output the terminal wrapped joins the word" || fail "the word row of wrapped output"
else
    fail "no window on wrapped output"
fi
T send-keys -t lex Escape
wait_gone 'Dictionary' || fail "the window closes"
T send-keys -t lex Enter

# ---- Replace mode over a long line: cuando split at the edge -------------------------------------------------
T send-keys -t lex 'clear' Enter
wait_for '^host\$ *$' || fail "the screen cleared"
T send-keys -t lex "echo $X66 cuando el perro come pan"
wait_row 1 "^host\\\$ echo $X66 cu\$" && wait_row 2 '^ando el perro come pan *$' || fail "cuando split"
# The cursor to the c of cuando: 24 characters back from the end.
for i in $(seq 1 24); do T send-keys -t lex Left; done
wait_until 5 test "$(T display -p -t lex '#{cursor_x},#{cursor_y}')" = "78,0" || fail "the cursor on cuando's c"
T send-keys -t lex M-r
wait_for 'hit any key to begin Replacement' || fail "no start message"
T send-keys -t lex F
wait_for 'Press any key to begin' || fail "the message after F"
T send-keys -t lex Enter
wait_for 'ALT-X to stop' || fail "replace mode did not start"
if wait_until 40 on_row 2 "^en the dog eats bread *\$" && wait_row 1 "^host\\\$ echo $X66 wh\$"; then
    pass "replace mode goes on past the edge, cuando translated whole"
else
    fail "the line after replace mode"
fi
wait_gone 'ALT-X to stop' 20 && pass "and stops at the end of the line" || fail "replace mode still runs"
on_screen '\[' && fail "a word in brackets: a split word was taken apart"
T send-keys -t lex Enter
wait_row 3 "^$X66 when the dog *\$" && wait_row 4 '^eats bread *$' && pass "the host received the translated line" \
    || fail "the host's output after replace mode"

finish

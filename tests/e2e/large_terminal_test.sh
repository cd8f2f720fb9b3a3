#!/usr/bin/env bash
# End-to-end: the host at the full size of a large terminal. In a 200x60
# pane bash inside lexivant has the whole of it (tput says 200 and 60). casa
# typed on row 50 from column 150: Alt+S opens the window over the word, in
# the 80x25 view that ends at the cursor's row and column (rows 26 to 50,
# columns 75 to 154 here), while the host's rows around the view stay in
# sight; Enter types house where casa was. Replace mode on row 50, the
# view's row 25, stops where its status cells begin. A resize to 100x30 and
# back to 200x60 is followed by the host, and the same works at each size.
# Usage: large_terminal_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"

need_dictionaries
start_host 200 60

T send-keys -t lex 'clear; tput cols; tput lines' Enter
wait_for '^200$' && wait_for '^60$' && pass "tput in the host: 200 columns, 60 lines" || fail "tput's size"

# The text of row $1 from column $2 (1-based) on, $3 columns of it.
cells() {
    local LC_ALL=C.UTF-8 line
    line=$(row "$1")
    printf '%s' "${line:$(($2 - 1)):$3}"
}

# ---- casa on row 50, column 150 -------------------------------------------------------------------
# seq fills the rows above; the prompt comes on row 50; ':' and 142 blanks
# put casa in columns 150 to 153.
T send-keys -t lex 'clear; seq 49' Enter
wait_row 49 '^49$' || fail "seq's rows"
wait_row 50 '^host\$ *$' || fail "the prompt on row 50"
T send-keys -t lex -l ":$(printf ' %.0s' $(seq 142))casa"
wait_row 50 '^host\$ : \{142\}casa$' || fail "casa typed on row 50"
[ "$(cells 50 150 4)" = casa ] && pass "casa in columns 150 to 153 of row 50" || fail "casa's place: $(row 50)"
T send-keys -t lex M-s
if wait_for 'Spanish to English Dictionary'; then
    pass "Alt+S opens the window"
    # The window's top row is the view's row 8 (row 33), its frame from the
    # view's column 4 (column 78) to 77 (column 151); the word on row 34.
    [[ "$(cells 33 78 1)" == '╒' && "$(cells 33 151 1)" == '╕' ]] \
        && pass "the window in the view over the word: rows 33 on, columns 78 to 151" \
        || fail "the window's place: row 33 is '$(row 33)'"
    [[ "$(row 34)" == *' casa '* ]] && pass "the captured word casa on its row" || fail "the word's row: $(row 34)"
    [ "$(row 25)" = 25 ] && [ "$(row 1)" = 1 ] && pass "the host's rows above the view stay in sight" \
        || fail "the rows above the view: '$(row 1)' '$(row 25)'"
else
    fail "no window after Alt+S"
fi
T send-keys -t lex Enter
wait_gone 'Spanish to English Dictionary' || fail "Enter closes the window"
wait_row 50 '^host\$ : \{142\}house$' && pass "Enter types house in place of casa on row 50" \
    || fail "the translation on row 50: $(row 50)"
[ "$(cells 50 150 5)" = house ] && pass "house from column 150" || fail "house's place"
[ "$(row 33)" = 33 ] && pass "the host's rows under the window are back" || fail "row 33 is '$(row 33)'"

# ---- Replace mode on row 50: the view's row 25, with its status cells -------------------------------
# Four Spanish words, digits across the status cells (the view's columns 59
# to 80), then two more words: replace mode translates the four, crosses the
# digits and stops where the status cells begin; the words beyond are left,
# and the cells under the status text show the host's digits again.
DIGITS=1234567890123456789012345678901234567890
T send-keys -t lex C-u 'clear; seq 49' Enter
wait_row 50 '^host\$ *$' || fail "the prompt on row 50 again"
T send-keys -t lex -l "echo el gato come pan $DIGITS casa grande"
wait_row 50 'casa grande$' || fail "the Spanish line typed"
T send-keys -t lex C-a M-f M-r
wait_for 'hit any key to begin Replacement' || fail "replace mode's start message"
T send-keys -t lex F
wait_for 'Press any key to begin' || fail "F: Spanish to English"
T send-keys -t lex Enter
wait_for 'ALT-X to stop' || fail "replace mode runs"
# The words done, it crosses the digits with the status text shown (nothing
# redraws the line then) until it stops and puts the digits back.
wait_until 20 on_row 50 '^host\$ echo the cat eats bread [0-9]*ALT-X to stop' || fail "the four words translated"
if wait_until 40 on_row 50 "^host\$ echo the cat eats bread $DIGITS casa grande$"; then
    pass "replace mode on row 50 translates up to the status cells and stops there, the rest as it was"
else
    fail "row 50 after replace mode: $(row 50)"
fi
T send-keys -t lex C-u

# ---- A resize to 100x30 and back -------------------------------------------------------------------
# $1 x $2: the host follows; casa typed and looked up; house typed in its place.
lookup_at_size() {
    wait_host_size "$2" "$1" && pass "${1}x$2: the host follows the resize" || fail "${1}x$2: the host's size"
    T send-keys -t lex C-u 'clear' Enter
    wait_for '^host\$ *$' || fail "${1}x$2: the host's screen cleared"
    T send-keys -t lex 'echo casa'
    wait_for '^host\$ echo casa$' || fail "${1}x$2: casa typed"
    T send-keys -t lex M-s
    wait_for 'Spanish to English Dictionary' && pass "${1}x$2: Alt+S opens the window" || fail "${1}x$2: no window"
    T send-keys -t lex Enter
    wait_for '^host\$ echo house$' && pass "${1}x$2: Enter types house" || fail "${1}x$2: no house"
}
T resize-window -t lex -x 100 -y 30
lookup_at_size 100 30
T resize-window -t lex -x 200 -y 60
lookup_at_size 200 60
T send-keys -t lex C-u 'clear; tput cols; tput lines' Enter
wait_for '^200$' && wait_for '^60$' && pass "tput again: 200 columns, 60 lines" || fail "tput's size at the end"

finish

#!/usr/bin/env bash
# End-to-end: a terminal smaller than 80x25. lexivant says once, on the
# bottom row, what size it needs; a hot key then beeps and says it again
# instead of drawing a cut window; after the terminal is enlarged the
# windows are drawn in full, frame and background, as at start.
# Usage: small_terminal_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"

NOTICE='Lexivante needs at least 80x25; this terminal is 60x20'
T new-session -d -s lex -x 60 -y 20 \
    "env -i HOME=$WORK PATH=/usr/bin:/bin TERM=xterm-256color LANG=C.UTF-8 bash --norc --noprofile"
wait_for 'bash' || fail "the pane's shell did not start"
T send-keys -t lex "cd $WORK && clear && PS1='host\$ ' $LEX -- bash --norc --noprofile; echo rc=\$?" Enter
wait_for '^host\$' || fail "the host's prompt never came"
wait_for "$NOTICE" && pass "the bottom row says what size is needed" || fail "the size notice"
wait_row 20 "$NOTICE" && pass "on the bottom row" || fail "the notice's row"

# The next key takes the notice away: the row is the host's again.
T send-keys -t lex 'clear' Enter
wait_gone 'needs at least' && pass "a key takes the notice away" || fail "the notice stays"
wait_for '^host\$ *$' || fail "the host's screen cleared"

# A hot key: no window, the notice again.
T send-keys -t lex 'echo casa'
wait_for 'host\$ echo casa' || fail "casa typed"
T send-keys -t lex M-s
wait_for "$NOTICE" && pass "Alt+S says the size again" || fail "the notice after Alt+S"
screen | grep -q 'Dictionary' && fail "a cut window was drawn" || pass "no cut window"

# Enlarged: the notice goes, and the window is drawn whole.
T resize-window -t lex -x 120 -y 40
wait_gone 'needs at least' && pass "the notice goes once the terminal is large enough" \
    || fail "the notice after the resize"
T send-keys -t lex M-s
if wait_for 'Spanish to English Dictionary'; then
    pass "Alt+S opens the window after the resize"
    wait_for '╒═*.*Spanish to English Dictionary.*═*╕' && pass "with its frame" || fail "the frame"
    wait_for 'house' && pass "and its entry" || fail "the entry"
else
    fail "no window after the resize"
fi
# The background is drawn: the frame's rows carry the window's colours.
T capture-pane -p -e -t lex | grep 'Spanish to English Dictionary' | grep -q $'\e\\[' \
    && pass "in colour" || fail "the window's colours"
T send-keys -t lex Escape
wait_gone 'Dictionary' || fail "Esc closes the window"
wait_for 'host\$ echo casa' && pass "the host's line is back" || fail "the host's line"

finish

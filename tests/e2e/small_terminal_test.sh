#!/usr/bin/env bash
# End-to-end: a terminal smaller than 80x25. The host gets the terminal's
# real size, its prompt on the bottom row in sight. A hot key whose window
# needs the whole 80x25 screen beeps and says on the bottom row what size
# is needed, for as long as the window waits; once the terminal is large
# enough the window opens by itself, drawn in full, frame and background. A
# key typed meanwhile gives the window up. With LEXIVANT_SCREEN=80x25 the
# host keeps its 80x25 screen, and what it writes out of sight is drawn once
# the terminal is enlarged.
# Usage: small_terminal_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"

NOTICE='Enlarge the terminal to 80x25 to open the window (60x20)'
bell() { T display-message -p -t lex '#{window_bell_flag}'; }
bell_rung() { [ "$(bell)" = 1 ]; }

start_host 60 20
off_screen 'Enlarge' && pass "no notice while no window is asked for" || fail "a notice at start"
wait_host_size 20 60 && pass "the host has the terminal's 60x20" || fail "the host's size"
# The host's output scrolls its 20 rows: the prompt stays in sight on the bottom row.
T send-keys -t lex 'clear; seq 30' Enter
wait_row 19 '^30$' && wait_row 20 '^host\$ *$' && pass "the host's prompt on the bottom row" \
    || fail "the prompt out of sight"

# A hot key: no window, a beep and the notice, which stays while the window waits.
T send-keys -t lex 'clear' Enter
wait_for '^host\$ *$' || fail "the host's screen cleared"
T send-keys -t lex 'echo casa'
wait_for 'host\$ echo casa' || fail "casa typed"
T send-keys -t lex M-s
wait_row 20 "^ $NOTICE" && pass "Alt+S: the bottom row says what size is needed" || fail "the notice after Alt+S"
wait_until 5 bell_rung && pass "and the beep" || fail "no beep"
! wait_until 1 off_screen "$NOTICE" && pass "the notice stays while the window waits" || fail "the notice went"
screen | grep -q 'Dictionary' && fail "a cut window was drawn" || pass "no cut window"

# Enlarged: the notice goes, and the window opens by itself, drawn whole.
T resize-window -t lex -x 120 -y 40
if wait_for 'Spanish to English Dictionary'; then
    pass "the window opens once the terminal is large enough"
    wait_for '╒═*.*Spanish to English Dictionary.*═*╕' && pass "with its frame" || fail "the frame"
    wait_for 'house' && pass "and its entry for casa" || fail "the entry"
else
    fail "no window after the resize"
fi
off_screen 'Enlarge' && pass "the notice gone" || fail "the notice after the resize"
# The background is drawn: the frame's rows carry the window's colours.
T capture-pane -p -e -t lex | grep 'Spanish to English Dictionary' | grep -q $'\e\\[' \
    && pass "in colour" || fail "the window's colours"
T send-keys -t lex Escape
wait_gone 'Dictionary' || fail "Esc closes the window"
wait_for 'host\$ echo casa' && pass "the host's line is back" || fail "the host's line"

# Smaller again: a key typed while the window waits gives it up and reaches the host.
T resize-window -t lex -x 60 -y 20
wait_host_size 20 60 || fail "the host back at 60x20"
T send-keys -t lex 'echo casa'
wait_for 'host\$ echo casa' || fail "casa typed again"
T send-keys -t lex M-s
wait_row 20 "^ $NOTICE" || fail "the notice after Alt+S again"
T send-keys -t lex -l 'X'
wait_gone 'Enlarge' && pass "a key takes the notice away" || fail "the notice stays after a key"
wait_for 'host\$ echo casaX' && pass "the key reaches the host" || fail "the key after the notice"
T resize-window -t lex -x 120 -y 40
wait_host_size 40 120 || fail "the host at 120x40"
off_screen 'Dictionary' && pass "the window given up does not open" || fail "a window after it was given up"
T send-keys -t lex C-u 'exit 0' Enter
wait_for 'rc=0' && pass "the host ends, lexivant with it" || fail "exit"
T kill-session -t lex

# The fixed 80x25 host on a 60x20 terminal: while the terminal is small the
# host writes on row 23, out of its sight, from column 65; back at full size
# the whole screen must be drawn again.
start_host 60 20 C.UTF-8 '' LEXIVANT_SCREEN=80x25
wait_host_size 25 80 && pass "LEXIVANT_SCREEN=80x25: the host is 80x25" || fail "the fixed host's size"
T send-keys -t lex "clear; printf '\\033[23;65Hunder-the-edge\\033[2;1H'; echo small-run" Enter
wait_for '^small-run' || fail "the host ran while the terminal was small"
T resize-window -t lex -x 100 -y 30
if wait_for '^ \{64\}under-the-edge$'; then pass "the screen is drawn again after a resize"
else fail "resize: row 23 is '$(row 23)'"; fi
screen | grep -q '^small-run' || fail "resize: the rows before it lost"

finish

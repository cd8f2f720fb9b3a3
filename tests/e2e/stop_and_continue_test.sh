#!/usr/bin/env bash
# End-to-end: lexivant stopped by SIGTSTP from outside (as a shell's job)
# and continued with fg. The outer shell is dash, which leaves the
# terminal's modes as the job left them (bash would put its own back and
# hide a lexivant that did not).
#  - Stopped: the outer shell's terminal modes are the ones it had before
#    lexivant started, and what is typed there is echoed as typed.
#  - fg: the host's screen is drawn again over what the outer shell wrote,
#    keys reach the host and a hot key opens its window.
#  - Stopped inside a window and continued in the background (bg): the
#    terminal stays the shell's; fg draws the window again, Esc closes it.
# Usage: stop_and_continue_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"
need_dictionaries

start_outer_dash
T send-keys -t lex "clear; stty -g > modes.before; PS1='host\$ ' $LEX -- bash --norc --noprofile" Enter
wait_for '^host\$' || fail "the host's prompt never came"
T send-keys -t lex 'clear; echo lex=$PPID' Enter
wait_for '^lex=[0-9]' || fail "the host's parent"
LEXPID=$(screen | sed -n 's/^lex=\([0-9]*\).*/\1/p' | head -1)
wait_for '^host\$ *$' || fail "the host's prompt after its parent"
before=$(settled_screen)

stopped() { grep -q '^State:.*T' "/proc/$LEXPID/status" 2>/dev/null; }

# ---- Stopped: the terminal as it was --------------------------------------------------------------------
kill -TSTP "$LEXPID"
wait_until 5 stopped || fail "lexivant did not stop"
wait_for 'Stopped' || fail "the outer shell never said the job stopped"
T send-keys -t lex 'stty -g > modes.stopped; cmp -s modes.before modes.stopped && echo modes-same' Enter
if wait_for '^modes-same'; then pass "stopped: the terminal's modes are the outer shell's again"; else fail "the modes while stopped"; fi
on_screen '^outer\$ stty -g > modes.stopped' && pass "stopped: what is typed is echoed as typed" \
    || fail "the outer shell's line was not echoed"

# ---- fg: the host's screen again, keys and hot keys ----------------------------------------------------
T send-keys -t lex 'fg' Enter
if wait_screen_is "$before"; then pass "fg draws the host's screen again, over the outer shell's lines"
else fail "the screen after fg is not the host's"; fi
T send-keys -t lex -l 'echo casa'
wait_for '^host\$ echo casa$' || fail "keys after fg never reached the host"
T send-keys -t lex M-s
if wait_for 'Spanish to English Dictionary'; then pass "after fg a hot key opens its window"; else fail "no window after fg"; fi

# ---- Stopped inside the window -------------------------------------------------------------------------
window=$(settled_screen)
kill -TSTP "$LEXPID"
wait_until 5 stopped || fail "lexivant did not stop in the window"
wait_for 'Stopped' || fail "the outer shell never said the job stopped again"
# bg: it runs on without taking the terminal back, until fg.
T send-keys -t lex 'bg' Enter
wait_until 5 eval '! stopped' || fail "bg did not continue lexivant"
T send-keys -t lex 'stty -g > modes.bg; cmp -s modes.before modes.bg && echo bg-modes-same' Enter
if wait_for '^bg-modes-same'; then pass "in the background it leaves the terminal to the shell"
else fail "the modes while in the background"; fi
T send-keys -t lex 'fg' Enter
if wait_screen_is "$window"; then pass "fg inside a window draws the window again"; else fail "the window after fg"; fi
T send-keys -t lex Escape
wait_gone 'Dictionary' || fail "Esc after fg did not close the window"
T send-keys -t lex C-u 'exit' Enter
wait_until 5 process_gone "$LEXPID" || fail "the host's exit did not end lexivant"
wait_for '^outer\$ *$' || fail "the outer shell's prompt after the end"
T send-keys -t lex 'stty -g > modes.after; cmp -s modes.before modes.after && echo modes-after-same' Enter
wait_for '^modes-after-same' && pass "the modes as before after the end" || fail "the modes after the end"
report

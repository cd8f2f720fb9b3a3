#!/usr/bin/env bash
# End-to-end: a fatal signal sent to lexivant puts the user's terminal back
# as it was (its stty modes) before the program ends of it; SIGXFSZ is
# ignored (a write past the file-size limit fails instead), so lexivant
# lives on and ends with its host. The host sends each signal to lexivant,
# its parent, once its screen shows (lexivant's terminal modes are then in
# force) and a key has reached it.
# Usage: fatal_signals_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"

# The outer shell is dash (see start_outer_dash).
start_outer_dash

n=0
for sig in XCPU SYS TRAP TERM SEGV BUS USR1 ALRM; do
    n=$((n + 1))
    T send-keys -t lex "clear; stty -g > modes.before; $LEX -- sh -c 'echo host-ready$n; read x; kill -$sig \$PPID; sleep 10'; echo sig$n-rc=\$?; stty -g > modes.after; echo done$n" Enter
    wait_for "^host-ready$n" || fail "SIG$sig: the host never showed"
    T send-keys -t lex Enter
    if ! wait_for "^done$n"; then fail "SIG$sig: the outer shell never came back"; continue; fi
    code=$(screen | sed -n "s/^sig$n-rc=\([0-9]*\).*/\1/p" | tail -1)
    [ "${code:-0}" -gt 128 ] && pass "SIG$sig ends lexivant (exit $code)" || fail "SIG$sig: exit ${code:-none}"
    if cmp -s "$WORK/modes.before" "$WORK/modes.after"; then pass "modes restored after SIG$sig"; else fail "modes after SIG$sig"; fi
done

# SIGXFSZ: ignored; the host ends as it likes and lexivant with it.
T send-keys -t lex "clear; stty -g > modes.before; $LEX -- sh -c 'echo host-ready; read x; kill -XFSZ \$PPID; echo host-lives; exit 7'; echo xfsz-rc=\$?; stty -g > modes.after; echo xfsz-done" Enter
wait_for '^host-ready' || fail "SIGXFSZ: the host never showed"
T send-keys -t lex Enter
if wait_for '^xfsz-done'; then
    screen | grep -q '^xfsz-rc=7' && pass "SIGXFSZ is ignored: lexivant ends with its host's status" \
        || fail "SIGXFSZ: lexivant's exit"
    cmp -s "$WORK/modes.before" "$WORK/modes.after" && pass "modes as before after SIGXFSZ" || fail "modes after SIGXFSZ"
else
    fail "SIGXFSZ: the outer shell never came back"
fi

report

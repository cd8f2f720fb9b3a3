#!/usr/bin/env bash
# End-to-end: SIGHUP to lexivant ends what runs inside, even what ignores
# the hang-up: a host that ignores SIGHUP (SIGTERM ends it), one that
# ignores SIGHUP and SIGTERM (SIGKILL ends it), and a foreground job of a
# shell host that ignores both. Each is gone soon after lexivant, whose
# status says SIGHUP ended it; the outer shell's terminal modes are back.
# Usage: hangup_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"

start_outer_dash

# Starts lexivant with the host command given, in a fresh pid file's name;
# the host writes the pid of what must end into $WORK/inner.pid, and its
# parent's (lexivant's) into $WORK/lex.pid.
n=0
hang_up() {
    local what=$1 host=$2
    n=$((n + 1))
    rm -f "$WORK/inner.pid" "$WORK/lex.pid"
    T send-keys -t lex "clear; stty -g > modes.before; $LEX -- $host; echo hup$n-rc=\$?; stty -g > modes.after" Enter
    wait_filled "$WORK/inner.pid" || { fail "$what: the host never started"; return; }
    wait_filled "$WORK/lex.pid" || { fail "$what: lexivant's pid"; return; }
    local inner lex
    inner=$(cat "$WORK/inner.pid")
    lex=$(cat "$WORK/lex.pid")
    kill -HUP "$lex"
    if wait_until 10 process_gone "$inner"; then pass "$what: gone after lexivant's SIGHUP"
    else fail "$what: still running ($(ps -o stat=,ppid=,args= -p "$inner"))"; kill -KILL "$inner"; fi
    wait_for "^hup$n-rc=129" || fail "$what: lexivant's status"
    wait_until 5 cmp -s "$WORK/modes.before" "$WORK/modes.after" || fail "$what: the terminal's modes"
}

hang_up "a host that ignores SIGHUP" \
    "sh -c 'trap \"\" HUP; echo \$PPID > lex.pid; echo \$\$ > inner.pid; exec sleep 300'"
hang_up "a host that ignores SIGHUP and SIGTERM" \
    "sh -c 'trap \"\" HUP TERM; echo \$PPID > lex.pid; echo \$\$ > inner.pid; exec sleep 300'"
# bash passes SIGHUP on to its jobs and exits; the job ignores it.
hang_up "a shell's foreground job that ignores SIGHUP and SIGTERM" \
    "bash --norc --noprofile -c 'echo \$PPID > lex.pid; set -m; sh -c \"trap \\\"\\\" HUP TERM; echo \\\$\\\$ > inner.pid; exec sleep 300\"; true'"
report

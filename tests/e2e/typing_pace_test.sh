#!/usr/bin/env bash
# End-to-end: the typing pace at the factory speed (NORMAL) in bash. Enter
# in the lookup window on casa and on desafortunadamente types house and
# unfortunately in place of the word; the time from Enter to the whole
# word on the host's line is printed (the screen read as fast as tmux
# answers), beside the same keys sent by tmux at once. Only the words are
# checked, not the times: the machine is shared.
# Usage: typing_pace_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"
need_dictionaries
start_host_bash

now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Milliseconds until the pattern is on the screen (up to 10 s; -1 if never).
time_until() {
    local start end
    start=$(now_ms)
    end=$((start + 10000))
    while ! on_screen "$1"; do
        [ "$(now_ms)" -gt "$end" ] && { echo -1; return; }
    done
    echo $(($(now_ms) - start))
}

for pair in casa:house desafortunadamente:unfortunately; do
    word=${pair%%:*} translation=${pair##*:}
    T send-keys -t lex -l "echo $word"
    wait_for "host\\\$ echo $word\$" || fail "$word typed"
    T send-keys -t lex M-s
    wait_for 'Spanish to English Dictionary' || fail "no window on $word"
    T send-keys -t lex Enter
    ms=$(time_until "host\\\$ echo $translation\$")
    if [ "$ms" -ge 0 ]; then
        pass "Enter on $word typed $translation in bash"
        echo "   NORMAL: Enter on $word to $translation on the host's line: $ms ms"
    else
        fail "$translation never reached the host's line"
    fi
    T send-keys -t lex C-u
    wait_for '^host\$ *$' || fail "the line cleared after $translation"
    T send-keys -t lex -l "echo $translation"
    echo "   the same line sent by tmux at once: $(time_until "host\\\$ echo $translation\$") ms"
    T send-keys -t lex C-u
    wait_for '^host\$ *$' || fail "the line cleared"
done
finish

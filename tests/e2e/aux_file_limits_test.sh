#!/usr/bin/env bash
# End-to-end: adding a word to the auxiliary dictionary in the real terminal
# when the file is awkward. A last line without its line end keeps it and
# the new line stands on its own; under a file-size limit (prlimit --fsize)
# the write fails with "Error writing", the file keeps its bytes and
# lexivant lives on to its host's end. Runs on a copy of the program
# directory.
# Usage: aux_file_limits_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"

copy_program_dir
AUX="$PROG/SPANENG.AUX"
command -v prlimit >/dev/null || { echo "FAIL: prlimit (util-linux) is missing"; exit 1; }

# One session: lexivant (under the limit given, if any) around bash; the
# word zzqqx looked up with Alt+S and added with the definition given.
add_word() {
    local name=$1 limit=$2 definition=$3 expect=$4 server
    # The session before ends first: a new session asked of a server still
    # ending fails ("server exited unexpectedly").
    server=$(T display-message -p -t lex '#{pid}' 2>/dev/null)
    T kill-server 2>/dev/null
    if [ -n "$server" ]; then
        wait_until 5 process_gone "$server" || fail "$name: the old tmux server did not end"
    fi
    T new-session -d -s lex -x 100 -y 30 \
        "cd $WORK && env -i HOME=$WORK PATH=/usr/bin:/bin TERM=xterm-256color LANG=C.UTF-8 PS1='host\$ ' $limit $PROG/LEXIVANT.EXE -- bash --norc --noprofile; echo rc=\$?; read wait"
    wait_for '^host\$' || { fail "$name: the host's prompt never came"; return; }
    T send-keys -t lex 'echo zzqqx'
    wait_for 'host\$ echo zzqqx' || fail "$name: the host shows what was typed"
    T send-keys -t lex M-s
    wait_for 'Spanish to English Dictionary' || { fail "$name: no window"; return; }
    T send-keys -t lex a
    wait_for 'Adding to Auxiliary Dictionary' || { fail "$name: no definition prompt"; return; }
    T send-keys -t lex "$definition" Enter
    if [ -n "$expect" ]; then
        wait_for "$expect" && pass "$name: $expect" || fail "$name: no '$expect'"
        T send-keys -t lex Enter
        wait_gone "$expect" || fail "$name: the message stays"
    else
        wait_gone 'Adding to Auxiliary Dictionary' && pass "$name: the word is added without a message" \
            || fail "$name: the prompt stays"
        screen | grep -q 'Error' && fail "$name: an error shown"
    fi
    wait_for 'host\$ echo zzqqx' || fail "$name: the host's line is back"
    T send-keys -t lex C-u 'exit 0' Enter
    wait_for 'rc=0' && pass "$name: lexivant lived to the host's end" || fail "$name: lexivant's end"
}

# A last line without its line end: the new line is not glued to it.
printf 'perro/dog-aux\\' > "$AUX"
add_word "no line end" "" "felino" ""
printf 'perro/dog-aux\\\r\nzzqqx/felino\\\r\n' | cmp -s - "$AUX" \
    && pass "no line end: the new line stands on its own" || fail "no line end: the file holds $(od -c "$AUX" | head -3)"

# The file-size limit: the file is as it was, the terminal usable.
cp "$AUX" "$WORK/before.aux"
size=$(stat -c %s "$AUX")
add_word "file-size limit" "prlimit --fsize=$((size + 4)) --" "gato montes" "Error writing"
cmp -s "$WORK/before.aux" "$AUX" && pass "file-size limit: the file keeps its bytes" \
    || fail "file-size limit: the file holds $(od -c "$AUX" | tail -3)"

report

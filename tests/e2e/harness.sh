# The harness of the end-to-end scripts, sourced by each: the built lexivant
# driven in tmux on a private socket, every check reading the user-side
# screen. Usage of a script: NAME_test.sh BIN_DIR
BIN=$(cd "${1:?usage: $0 BIN_DIR}" && pwd)
LEX="$BIN/lexivant"
WORK=$(mktemp -d /tmp/lex-e2e-XXXXXX)
SOCK="$WORK/tmux.sock"
T() { tmux -S "$SOCK" -f /dev/null "$@"; }
cleanup() { T kill-server 2>/dev/null; sleep 0.2; rm -rf "$WORK" 2>/dev/null || true; }
trap cleanup EXIT
FAILS=0
screen() { T capture-pane -p -t lex; }
fail() { echo "FAIL: $*"; echo "--- screen:"; screen; echo "---"; FAILS=$((FAILS + 1)); }
pass() { echo "ok: $*"; }
row() { screen | sed -n "${1}p"; }
# Waits for a pattern on the screen: up to 5 s, or the seconds given second.
wait_for() {
    local i
    for i in $(seq 1 $((${2:-5} * 20))); do
        if screen | grep -q -- "$1"; then return 0; fi
        sleep 0.05
    done
    return 1
}
# Waits for a pattern to leave the screen: up to 5 s, or the seconds given second.
wait_gone() {
    local i
    for i in $(seq 1 $((${2:-5} * 20))); do
        if ! screen | grep -q -- "$1"; then return 0; fi
        sleep 0.05
    done
    return 1
}
# Ends the script at once unless the dictionary data are in BIN_DIR.
need_dictionaries() {
    local f
    for f in ENGSPAN.DIC SPANENG.DIC; do
        [ -f "$BIN/$f" ] || { echo "FAIL: $BIN/$f is missing (the dictionary data are built into BIN_DIR)"; exit 1; }
    done
}
# Starts the pane (COLS x ROWS, 100x30 unless given; locale LANG_OF_HOST,
# C.UTF-8 unless given) with lexivant around bash, the host's prompt
# "host$ ", its screen cleared. lexivant's status shows as rc=N afterwards.
# With a file name (PIPE_FILE), everything drawn on the pane is appended to it.
start_host() {
    local cols=${1:-100} rows=${2:-30} lang=${3:-C.UTF-8} pipe=${4:-}
    T new-session -d -s lex -x "$cols" -y "$rows" \
        "env -i HOME=$WORK PATH=/usr/bin:/bin TERM=xterm-256color LANG=$lang PS1='user\$ ' bash --norc --noprofile"
    wait_for '^user\$' || fail "the pane's shell did not start"
    [ -n "$pipe" ] && T pipe-pane -o -t lex "cat >> $pipe"
    T send-keys -t lex "cd $WORK && clear && PS1='host\$ ' $LEX -- bash --norc --noprofile; echo rc=\$?" Enter
    wait_for '^host\$' || fail "the host's prompt never came"
    T send-keys -t lex 'clear' Enter
    wait_for '^host\$ *$' || fail "the host's screen cleared"
}
# The same at 100x30 in C.UTF-8; with a file name, the pane's output goes to it.
start_host_bash() { start_host 100 30 C.UTF-8 "${1:-}"; }
# Waits up to 5 s for a file to exist.
wait_file() {
    local i
    for i in $(seq 1 100); do
        [ -e "$1" ] && return 0
        sleep 0.05
    done
    return 1
}
# Ends the host, checks that lexivant ends with it, and gives the result.
finish() {
    T send-keys -t lex C-u 'exit 0' Enter
    wait_for 'rc=0' && pass "the host ends, lexivant with it" || fail "exit"
    if [ "$FAILS" -gt 0 ]; then
        echo "$FAILS check(s) failed"
        exit 1
    fi
    echo "all checks passed"
    exit 0
}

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
# Waits up to 5 s for a pattern on the screen.
wait_for() {
    local i
    for i in $(seq 1 100); do
        if screen | grep -q -- "$1"; then return 0; fi
        sleep 0.05
    done
    return 1
}
# Waits up to 5 s for a pattern to leave the screen.
wait_gone() {
    local i
    for i in $(seq 1 100); do
        if ! screen | grep -q -- "$1"; then return 0; fi
        sleep 0.05
    done
    return 1
}
# Starts the pane (COLS x ROWS, 100x30 unless given; locale LANG_OF_HOST,
# C.UTF-8 unless given) with lexivant around bash, the host's prompt
# "host$ ", its screen cleared. lexivant's status shows as rc=N afterwards.
start_host() {
    local cols=${1:-100} rows=${2:-30} lang=${3:-C.UTF-8}
    T new-session -d -s lex -x "$cols" -y "$rows" \
        "env -i HOME=$WORK PATH=/usr/bin:/bin TERM=xterm-256color LANG=$lang bash --norc --noprofile"
    wait_for 'bash' || fail "the pane's shell did not start"
    T send-keys -t lex "cd $WORK && clear && PS1='host\$ ' $LEX -- bash --norc --noprofile; echo rc=\$?" Enter
    wait_for '^host\$' || fail "the host's prompt never came"
    T send-keys -t lex 'clear' Enter
    wait_for '^host\$ *$' || fail "the host's screen cleared"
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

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

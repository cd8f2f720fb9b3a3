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
# Runs a command every 50 ms until it succeeds, for up to the seconds given
# first; the waits below are made of it.
wait_until() {
    local i secs=$1
    shift
    for i in $(seq 1 $((secs * 20))); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}
on_screen() { screen | grep -q -- "$1"; }
off_screen() { ! on_screen "$1"; }
on_row() { row "$1" | grep -q -- "$2"; }
screen_is() { [ "$(screen)" = "$1" ]; }
screen_is_not() { [ "$(screen)" != "$1" ]; }
process_gone() { ! kill -0 "$1" 2>/dev/null; }
screen_with_colours_as() { [ "$(T capture-pane -p -e -t lex)" = "$(cat "$1")" ]; }
# Waits for a pattern on the screen: up to 5 s, or the seconds given second.
wait_for() { wait_until "${2:-5}" on_screen "$1"; }
# Waits for a pattern to leave the screen: up to 5 s, or the seconds given second.
wait_gone() { wait_until "${2:-5}" off_screen "$1"; }
# Waits up to 5 s for row $1 to match the pattern $2.
wait_row() { wait_until 5 on_row "$1" "$2"; }
# Waits up to 5 s for the screen (its text) to be $1.
wait_screen_is() { wait_until 5 screen_is "$1"; }
# Waits up to 5 s for the screen (its text) to differ from $1.
wait_change() { wait_until 5 screen_is_not "$1"; }
# Waits up to 5 s for the screen to hold still (two reads alike), then prints it.
settled_screen() {
    local a b i
    a=$(screen)
    for i in $(seq 1 100); do
        sleep 0.05
        b=$(screen)
        [ "$a" = "$b" ] && break
        a=$b
    done
    printf '%s\n' "$a"
}
# Waits up to 5 s, or the seconds given second, for the screen with its
# colours (capture-pane -e) to be what the file holds.
wait_screen_as() { wait_until "${2:-5}" screen_with_colours_as "$1"; }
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
# With a file name (PIPE_FILE), everything drawn on the pane is appended to
# it; ENV (NAME=VALUE words) is lexivant's environment besides the pane's.
start_host() {
    local cols=${1:-100} rows=${2:-30} lang=${3:-C.UTF-8} pipe=${4:-} env=${5:-}
    T new-session -d -s lex -x "$cols" -y "$rows" \
        "env -i HOME=$WORK PATH=/usr/bin:/bin TERM=xterm-256color LANG=$lang PS1='user\$ ' bash --norc --noprofile"
    wait_for '^user\$' || fail "the pane's shell did not start"
    [ -n "$pipe" ] && T pipe-pane -o -t lex "cat >> $pipe"
    T send-keys -t lex "cd $WORK && clear && PS1='host\$ ' $env $LEX -- bash --norc --noprofile; echo rc=\$?" Enter
    wait_for '^host\$' || fail "the host's prompt never came"
    T send-keys -t lex 'clear' Enter
    wait_for '^host\$ *$' || fail "the host's screen cleared"
}
# Starts the pane (100x30, C.UTF-8) with an interactive dash in $WORK, its
# prompt "outer$ ", for a script that runs lexivant as the outer shell's
# job: dash leaves the terminal's modes as a job left them (bash puts back
# its own when a job stops or a signal ends it, which would hide a lexivant
# that left them raw).
start_outer_dash() {
    T new-session -d -s lex -x 100 -y 30 \
        "cd $WORK && env -i HOME=$WORK PATH=/usr/bin:/bin TERM=xterm-256color LANG=C.UTF-8 PS1='outer\$ ' dash -i"
    wait_for '^outer\$' || fail "the outer shell's prompt never came"
}
# The same at 100x30 in C.UTF-8; with a file name, the pane's output goes to it.
start_host_bash() { start_host 100 30 C.UTF-8 "${1:-}"; }
# Starts lexivant around bash again from the pane's shell, once an earlier
# session has ended: the words given go before it (a variable set, prlimit),
# the program is $PROGRAM when set, else $LEX; the host's prompt "host$ ",
# its screen cleared. lexivant's status shows as rc=N afterwards.
restart_host() {
    T send-keys -t lex "clear && PS1='host\$ ' $* ${PROGRAM:-$LEX} -- bash --norc --noprofile; echo rc=\$?" Enter
    wait_for '^host\$' || fail "the host's prompt never came ($*)"
    T send-keys -t lex 'clear' Enter
    wait_for '^host\$ *$' || fail "the host's screen cleared ($*)"
}
# In the host: types echo WORD, looks WORD up with the hot key given (M-s,
# M-e) and waits for the window.
look_up() {
    T send-keys -t lex "echo $1"
    wait_for "host\\\$ echo $1\$" || fail "$1 typed"
    T send-keys -t lex "$2"
    wait_for 'Dictionary' || fail "$2 opened no window on $1"
}
# In the host: replace mode from the word after "echo " on bash's line, in
# the direction given (F Spanish to English, anything else English to
# Spanish); returns once "ALT-X to stop" shows.
replace_from_echo() {
    T send-keys -t lex Home Right Right Right Right Right
    T send-keys -t lex M-r
    wait_for 'If Insert mode is ON' || fail "the start message"
    if [ "$1" = F ]; then
        T send-keys -t lex F
        wait_for 'Press any key to begin Spanish' || fail "the message after F"
    fi
    T send-keys -t lex Enter
    wait_for 'ALT-X to stop' || fail "replace mode did not start"
}
# Waits up to 5 s for a file to exist.
# Esc out of the configuration menu, then out of the main menu.
leave_menus() {
    T send-keys -t lex Escape
    wait_gone 'Configuration Menu' || fail "Esc leaves the configuration menu ($1)"
    T send-keys -t lex Escape
    wait_gone 'Configure  Unload' || fail "Esc leaves the main menu ($1)"
}

wait_file() { wait_until 5 test -e "$1"; }
# Waits up to 5 s, or the seconds given second, for a file to exist with something in it.
wait_filled() { wait_until "${2:-5}" test -s "$1"; }
# A copy of the program directory in PROG ($WORK/prog), for a script that
# changes its files; ends the script unless the dictionary data are there.
copy_program_dir() {
    PROG="$WORK/prog"
    mkdir -p "$PROG"
    local f
    for f in LEXIVANT.EXE ENGSPAN.DIC SPANENG.DIC LEXIVANT.HLP; do
        [ -f "$BIN/$f" ] && cp "$BIN/$f" "$PROG/"
    done
    [ -f "$PROG/SPANENG.DIC" ] || { echo "FAIL: $BIN/SPANENG.DIC is missing"; exit 1; }
}
# Waits up to about 5 s for the host (a shell at its prompt) to have the size
# given, ROWS COLS: it asks with stty size, each answer awaited, and asks
# again a moment later while the answer is another (a resize reaches the
# host's pty a moment after the terminal's).
wait_host_size() {
    local i
    for i in $(seq 1 25); do
        T send-keys -t lex C-u "clear; echo size-$i \$(stty size)" Enter
        wait_until 1 on_screen "^size-$i [0-9]" && on_screen "^size-$i $1 $2\$" && return 0
        sleep 0.2
    done
    return 1
}
# Gives the result: exit 1 when a check failed.
report() {
    if [ "$FAILS" -gt 0 ]; then
        echo "$FAILS check(s) failed"
        exit 1
    fi
    echo "all checks passed"
    exit 0
}
# Ends the host, checks that lexivant ends with it, and gives the result.
finish() {
    T send-keys -t lex C-u 'exit 0' Enter
    wait_for 'rc=0' && pass "the host ends, lexivant with it" || fail "exit"
    report
}

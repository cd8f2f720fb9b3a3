#!/usr/bin/env bash
# End-to-end: two sessions share the dictionaries. Two lexivant sessions
# around bash each look up casa; both then map the same sealed copy of
# SPANENG.DIC (one memory file, the same inode in both). The file is then
# truncated, and later overwritten in place, under both: each session's
# open window goes on, the next lookup in each asks for the file, and
# neither dies; put right, the file is shared again as a new copy. Runs on
# a copy of the program directory with a registry of its own.
# Usage: shared_dictionaries_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"

copy_program_dir
cp "$PROG/SPANENG.DIC" "$WORK/good.dic"
DIC="$PROG/SPANENG.DIC"
mkdir -m 700 "$WORK/run"
TITLE='Spanish to English Dictionary'
PROMPT='Reinstall it, then press any key; <ESC> to exit'

for s in a b; do
    T new-session -d -s $s -x 100 -y 30 \
        "cd $WORK && exec env -i HOME=$WORK PATH=/usr/bin:/bin TERM=xterm-256color LANG=C.UTF-8 \
         XDG_RUNTIME_DIR=$WORK/run PS1='host\$ ' $PROG/LEXIVANT.EXE -- bash --norc --noprofile"
done
shot() { T capture-pane -p -t "$1"; }
seen() { shot "$1" | grep -q -- "$2"; }
wait_in() { wait_until 5 seen "$1" "$2"; }
gone_in() { ! seen "$1" "$2"; }
changed_in() { [ "$(shot "$1")" != "$2" ]; }
pid_of() { T display -p -t "$1" '#{pane_pid}'; }
# The inode of the memory file holding SPANENG.DIC that a session maps.
copy_inode() {
    local size
    size=$(printf '%x' "$(stat -c %s "$WORK/good.dic")")
    awk -v want="-$size-" '$6 ~ /^\/memfd:lexivante:v1-/ && index($6, want) { print $5; exit }' "/proc/$(pid_of "$1")/maps"
}
lookup() {
    local s=$1
    T send-keys -t "$s" C-u 'clear' Enter
    wait_in "$s" '^host\$ *$' || fail "$s: the host's screen cleared"
    T send-keys -t "$s" 'echo casa'
    wait_in "$s" 'host\$ echo casa' || fail "$s: the host shows what was typed"
    T send-keys -t "$s" M-s
}
close_window() {
    T send-keys -t "$1" Escape
    wait_until 5 gone_in "$1" "$TITLE" || fail "$1: Esc closes the window"
    wait_until 5 gone_in "$1" "$PROMPT" || fail "$1: Esc leaves the prompt"
}

for s in a b; do wait_in $s '^host\$' || fail "$s: the host's prompt never came"; done

# ---- One copy for both ---------------------------------------------------------------------------
for s in a b; do
    lookup $s
    wait_in $s "$TITLE" && pass "$s: the window opens" || fail "$s: no window"
    seen $s 'house' && pass "$s: casa is house" || fail "$s: the entry"
done
first=$(copy_inode a)
[ -n "$first" ] && [ "$first" = "$(copy_inode b)" ] \
    && pass "both sessions map one copy of SPANENG.DIC (inode $first)" \
    || fail "the copies: a '$first', b '$(copy_inode b)'"
ls "$WORK/run/lexivante/" | grep -q '^v1-' && pass "the copy is found through the registry" \
    || fail "no link in the registry"

for s in a b; do close_window $s; done

# ---- Changed under both --------------------------------------------------------------------------
change_under_both() {
    local name=$1 change=$2 s before
    for s in a b; do
        lookup $s
        wait_in $s "$TITLE" || fail "$name: $s: no window before the change"
    done
    eval "$change"
    for s in a b; do
        before=$(shot $s)
        T send-keys -t $s PageDown
        wait_until 5 changed_in $s "$before" && seen $s "$TITLE" \
            && pass "$name: $s's open window browses on" || fail "$name: $s's window"
        close_window $s
        lookup $s
        wait_in $s "$PROMPT" && pass "$name: $s's next lookup asks for the file" || fail "$name: $s: no prompt"
        close_window $s
    done
    cp "$WORK/good.dic" "$DIC.new" && mv "$DIC.new" "$DIC"
}
change_under_both "truncated" 'truncate -s 100000 "$DIC"'
change_under_both "overwritten in place" \
    'head -c 200000 /dev/urandom | dd of="$DIC" bs=1 seek=64 conv=notrunc status=none'

# ---- Put right, shared again -------------------------------------------------------------------
for s in a b; do
    lookup $s
    wait_in $s "$TITLE" && pass "$s: the put-right file is used again" || fail "$s: no window after the repair"
    close_window $s
done
again=$(copy_inode a)
[ -n "$again" ] && [ "$again" = "$(copy_inode b)" ] && [ "$again" != "$first" ] \
    && pass "both map one new copy (inode $again)" || fail "after the repair: a '$again', b '$(copy_inode b)'"
for s in a b; do
    kill -0 "$(pid_of $s)" 2>/dev/null && pass "$s is alive" || fail "$s died"
done
report

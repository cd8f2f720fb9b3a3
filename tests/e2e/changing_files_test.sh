#!/usr/bin/env bash
# End-to-end: the dictionary file changes on disk while lexivant runs. With
# the Spanish-to-English window open, SPANENG.DIC is truncated, overwritten
# in place with the same size, replaced and deleted; the open window pages on
# to the entry it showed with the file sound, the next Alt+S asks for the file
# when it is no longer sound, and lexivant never dies. Runs on a copy of the
# program directory.
# Usage: changing_files_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"

copy_program_dir
cp "$PROG/SPANENG.DIC" "$WORK/good.dic"
DIC="$PROG/SPANENG.DIC"
TITLE='Spanish to English Dictionary'
PROMPT='Reinstall it, then press any key; <ESC> to exit'


T new-session -d -s lex -x 100 -y 30 \
    "cd $WORK && env -i HOME=$WORK PATH=/usr/bin:/bin TERM=xterm-256color LANG=C.UTF-8 PS1='host\$ ' $PROG/LEXIVANT.EXE -- bash --norc --noprofile; echo rc=\$?; read wait"
wait_for '^host\$' || fail "the host's prompt never came"
T send-keys -t lex 'clear' Enter
wait_gone 'LEXIVANTE' || true
T send-keys -t lex 'echo casa'
wait_for 'host\$ echo casa' || fail "the host shows what was typed"

# The window on casa after PgDn (20 entries on), read while the file is sound.
T send-keys -t lex M-s
wait_for "$TITLE" || fail "no window on casa"
before=$(screen)
T send-keys -t lex PageDown
wait_change "$before" || fail "PgDn on the sound file did nothing"
PAGED=$(settled_screen)
T send-keys -t lex Escape
wait_gone "$TITLE" || fail "Esc closes the window"

# One change under an open window: the window browses on, showing what it
# showed with the file sound, and closes; the next Alt+S shows the window
# (sound) or the prompt for the file.
change_under_window() {
    local name=$1 change=$2 sound=$3
    T send-keys -t lex M-s
    wait_for "$TITLE" || { fail "$name: no window before the change"; return; }
    eval "$change"
    T send-keys -t lex PageDown
    wait_screen_is "$PAGED" && pass "$name: PgDn browses on to the entry it showed before the change" \
        || fail "$name: PgDn did not show what it showed with the file sound"
    T send-keys -t lex PageDown End
    T send-keys -t lex Up
    wait_for "$TITLE" && pass "$name: the window still stands" || fail "$name: the window went"
    T send-keys -t lex Escape
    wait_gone "$TITLE" || fail "$name: Esc closes the window"
    wait_for 'host\$ echo casa' || fail "$name: the host's line is back"
    T send-keys -t lex M-s
    if [ "$sound" = yes ]; then
        wait_for "$TITLE" && pass "$name: the next lookup opens" || fail "$name: no window after a sound file"
    else
        wait_for "$PROMPT" && pass "$name: the next lookup asks for the file" || fail "$name: no prompt"
        screen | grep -q "SPANENG.DIC in .* is missing or damaged" && pass "$name: the prompt names the file" \
            || fail "$name: the file's name"
    fi
    T send-keys -t lex Escape
    wait_gone "$TITLE" || fail "$name: Esc"
    wait_gone "$PROMPT" || fail "$name: Esc leaves the prompt"
    cp "$WORK/good.dic" "$DIC.new" && mv "$DIC.new" "$DIC"
}

change_under_window "truncated" 'truncate -s 100000 "$DIC"' no
change_under_window "overwritten in place" \
    'head -c 200000 /dev/urandom | dd of="$DIC" bs=1 seek=64 conv=notrunc status=none' no
change_under_window "replaced by a sound copy" 'cp "$WORK/good.dic" "$DIC.new" && mv "$DIC.new" "$DIC"' yes
change_under_window "deleted" 'rm -f "$DIC"' no

# Put right, the dictionary works as before.
T send-keys -t lex M-s
wait_for "$TITLE" && pass "the restored file is used" || fail "no window on the restored file"
T send-keys -t lex Escape
wait_gone "$TITLE" || fail "Esc"
T send-keys -t lex C-u 'exit 0' Enter
wait_for 'rc=0' && pass "lexivant lived to the host's end" || fail "lexivant's end"

report

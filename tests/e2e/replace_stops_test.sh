#!/usr/bin/env bash
# End-to-end: how replace mode ends, around bash. Replace mode that runs to
# the end of the line and stops by itself leaves accent entry working (cafe
# + Alt+A + ' gives café). Alt+X pressed while a word is being retyped lets
# the word be finished, then stops: no word is left half erased or half
# typed. After the main menu's Replace item is given up with Esc, the
# Replace key (and a dictionary key) opens nothing over the menu, and the
# menu leaves no trace on the host's rows.
# Usage: replace_stops_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"

need_dictionaries
PROMPT='(QZ): ACCENT (F1-Help)'

# Alt+R, F and Space: Spanish to English replace mode from the cursor on.
start_replace() {
    T send-keys -t lex M-r
    wait_for 'If Insert mode is ON' || fail "no start message ($1)"
    T send-keys -t lex F
    wait_for 'Press any key to begin Spanish' || fail "no Spanish message ($1)"
    T send-keys -t lex Space
    wait_for 'ALT-X to stop' || fail "replace mode did not start ($1)"
}

start_host

# ---- Ended by itself, then accent entry -------------------------------------------------------------
T send-keys -t lex -l 'echo el perro'
wait_for '^host\$ echo el perro$' || fail "the host shows the line"
T send-keys -t lex Left Left Left Left Left Left Left Left
start_replace "el perro"
wait_for '^host\$ echo the dog$' 20 && pass "replace mode translated the line" || fail "the line translated"
wait_gone 'ALT-X to stop' 10 && pass "it stopped by itself at the end of the text" || fail "replace mode still runs"
T send-keys -t lex C-e \; send-keys -t lex -l ' cafe'
wait_for '^host\$ echo the dog cafe$' || fail "cafe typed"
T send-keys -t lex M-a
wait_for "^$PROMPT" && pass "after replace mode ended by itself the accent prompt comes" \
    || fail "no accent prompt after replace mode"
T send-keys -t lex -l "'"
wait_for '^host\$ echo the dog café$' && pass "cafe + ' gives café" || fail "accent entry after replace mode"

# ---- Alt+X while a word is being retyped -------------------------------------------------------------
ORIGINAL='host$ echo casa blanca grande'
T send-keys -t lex C-u \; send-keys -t lex -l 'echo casa blanca grande' \; send-keys -t lex C-a Right Right Right Right Right
wait_for '^host\$ echo casa blanca grande$' || fail "the second line"
start_replace "casa blanca grande"
# Alt+X as soon as the word's letters start to go.
for i in $(seq 1 500); do
    [ "$(row 1)" != "$ORIGINAL" ] && break
    sleep 0.01
done
T send-keys -t lex M-x
wait_gone 'ALT-X to stop' 10 || fail "Alt+X did not stop replace mode"
sleep 1
line=$(row 1)
case "$line" in
    'host$ echo house blanca grande' | 'host$ echo house white grande' | 'host$ echo house white big')
        pass "the word being retyped was finished, then replace mode stopped ($line)" ;;
    *) fail "a word left half done: '$line'" ;;
esac
sleep 0.5
[ "$(row 1)" = "$line" ] && pass "nothing more is typed after the stop" || fail "typing went on after the stop"

# ---- The Replace key over the main menu ----------------------------------------------------------------
T send-keys -t lex C-e C-u
wait_for '^host\$ *$' || fail "the line cleared"
T send-keys -t lex 'clear' Enter
wait_for '^host\$ *$' || fail "the screen cleared"
before=$(screen)
T send-keys -t lex M-m
wait_for 'Configure  Unload' || fail "no menu"
T send-keys -t lex r
wait_for 'If Insert mode is ON' || fail "the menu's Replace item"
T send-keys -t lex Escape
wait_gone 'If Insert mode is ON' || fail "Esc gives the Replace item up"
on_screen 'Configure  Unload' || fail "the menu stays after the Replace item"
T send-keys -t lex M-r
sleep 0.5
off_screen 'If Insert mode is ON' && pass "the Replace key opens nothing over the menu" \
    || fail "the Replace message over the menu"
T send-keys -t lex f Space M-s
sleep 0.5
off_screen 'ALT-X to stop' && off_screen 'Spanish word:' && pass "nothing starts under the menu or opens over it" \
    || fail "replace mode or a prompt over the menu"
T send-keys -t lex Escape
wait_gone 'Configure  Unload' || fail "Esc closes the menu"
wait_screen_is "$before" && pass "the menu's rows are the host's again" || fail "the menu left a trace"
T send-keys -t lex -l 'echo ok'
T send-keys -t lex Enter
wait_for '^ok$' && pass "typing reaches the host" || fail "typing after the menu"

finish

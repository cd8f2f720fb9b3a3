#!/usr/bin/env bash
# End-to-end: replace mode in a real terminal. A real editor (vim, in insert
# mode) shows a line of Spanish; Alt+R, 'F' and a key start replace mode,
# which translates the line word by word up to its end and stops there by
# itself; on the next line Alt+X stops it under way; the file vim writes
# then holds the translated line. Then a host
# that ends while replace mode types into it: lexivant ends with it, and the
# last screen shows the host's own row 25, not the status text. The host
# runs in the fixed 80x25 screen (LEXIVANT_SCREEN=80x25), so that vim's mode
# line is on row 25 beside the status text. Driven in tmux on a private
# socket; every check reads the user-side screen or the written file.
# Usage: replace_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"

[ -f "$BIN/SPANENG.DIC" ] || { echo "FAIL: $BIN/SPANENG.DIC is missing (the dictionary data are built into BIN_DIR)"; exit 1; }
command -v vim >/dev/null || { echo "FAIL: vim is not installed"; exit 1; }

T new-session -d -s lex -x 100 -y 30 \
    "env -i HOME=$WORK PATH=/usr/bin:/bin TERM=xterm-256color LANG=C.UTF-8 bash --norc --noprofile"
printf 'el gato negro come pan\nel perro come mucho pan\n' > "$WORK/notes.txt"
T send-keys -t lex "cd $WORK && clear && PS1='outer\$ ' && LEXIVANT_SCREEN=80x25 $LEX -- vim -u NONE -i NONE -N -n --cmd 'set bs=2' notes.txt; echo rc=\$?" Enter
wait_for '^el gato negro come pan' || fail "vim never showed the file"

# ---- The start message --------------------------------------------------------------------------
T send-keys -t lex i
wait_for 'INSERT --' || fail "vim's insert mode"
T send-keys -t lex M-r
wait_for 'If Insert mode is ON, hit any key to begin Replacement, <ESC> to exit' \
    && pass "Alt+R shows the start message" || fail "no start message"
wait_for ' Replace Word-For-Word ' && pass "its title" || fail "the message's title"
T send-keys -t lex F
wait_for 'Press any key to begin Spanish to English replacement' \
    && pass "F: Spanish to English" || fail "the message after F"
T send-keys -t lex Enter
wait_gone 'Press any key to begin' || fail "the message stays"
wait_for 'ALT-X to stop' && pass "the status text on row 25" || fail "no status text"
wait_row 25 '^-- INSERT --.*ALT-X to stop' && pass "beside vim's own mode line" \
    || fail "the status text's place"

# ---- Word by word to the end of the line --------------------------------------------------------
wait_for '^the gato negro come pan' 10 && pass "el became the" || fail "the first word"
wait_for '^the cat negro come pan' 10 && pass "gato became cat" || fail "the second word"
if wait_for '^the cat black eats bread' 30; then
    pass "the whole line translated"
else
    fail "the line was not translated to its end"
fi
wait_gone 'ALT-X to stop' 10 && pass "at the end of the line replace mode stops by itself" \
    || fail "replace mode still runs at the end of the line"
wait_row 25 '^-- INSERT --' && pass "vim's mode line is back" || fail "row 25 after the stop"

# ---- Alt+X on the next line, while the translation is under way ---------------------------------
T send-keys -t lex Down Home
T send-keys -t lex M-r
wait_for 'If Insert mode is ON' || fail "the start message again"
T send-keys -t lex F
wait_for 'Press any key to begin Spanish' || fail "the message after F again"
T send-keys -t lex Enter
wait_for 'ALT-X to stop' || fail "replace mode did not start again"
# Two words translated, then Alt+X: replace mode stops there. (Steps come
# 11 ticks apart, about 0.6 s, and the blank before come takes a step of
# its own; only a late Alt+X lets come become eats.)
wait_for '^the dog come mucho pan' 10 || fail "the second line's first two words"
T send-keys -t lex M-x
wait_gone 'ALT-X to stop' && pass "Alt+X stops replace mode" || fail "Alt+X did not stop it"
wait_row 2 '^the dog \(come\|eats\) mucho pan *$' && pass "stopped under way: $(row 2 | sed 's/ *$//')" \
    || fail "the second line after Alt+X: $(row 2)"
stopped=$(row 2 | sed 's/ *$//')

# ---- The file vim writes ------------------------------------------------------------------------
T send-keys -t lex Escape
wait_gone 'INSERT --' || fail "vim leaves insert mode"
T send-keys -t lex ':wq' Enter
wait_for 'rc=0' && pass "vim ends, lexivant with it" || fail "vim's exit"
if [ "$(sed -n 1p "$WORK/notes.txt")" = "the cat black eats bread" ]; then
    pass "the file holds the translated line"
else
    fail "the file holds: $(cat "$WORK/notes.txt")"
fi
if [ "$(sed -n 2p "$WORK/notes.txt")" = "$stopped" ]; then
    pass "the line stopped with Alt+X is translated only up to where it stopped"
else
    fail "the second line: $(sed -n 2p "$WORK/notes.txt") (shown when stopped: $stopped)"
fi

# ---- A host that ends while replace mode types into it --------------------------------------------
# The host edits a line with readline; it is killed once replace mode has
# replaced the first word, with most of the line still to go.
cat > "$WORK/host.sh" <<'HOST'
(while [ ! -e go ]; do sleep 0.05; done; kill $$) &
read -e -p "> " -i "la casa blanca es muy bonita y grande" line
HOST
T send-keys -t lex "clear; $LEX -- bash --norc --noprofile host.sh; echo rc=\$?" Enter
wait_for '^> la casa blanca es muy bonita y grande' || fail "the host's line"
T send-keys -t lex Home
T send-keys -t lex M-r
wait_for 'If Insert mode is ON' || fail "the start message"
T send-keys -t lex F
wait_for 'Press any key to begin Spanish' || fail "the message after F"
T send-keys -t lex Enter
wait_for 'ALT-X to stop' || fail "replace mode did not start"
wait_for '^> the casa blanca' 10 || fail "replace mode did not type into the host"
touch "$WORK/go"
if wait_for 'rc=143' 10; then
    pass "the host ended during replace mode; lexivant ends with its status"
    screen | grep -q 'ALT-X to stop' && fail "the last screen still shows the status text" \
        || pass "the last screen shows the host's own row 25"
else
    fail "lexivant did not end with the host"
fi

report

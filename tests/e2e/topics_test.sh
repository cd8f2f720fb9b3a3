#!/usr/bin/env bash
# End-to-end: the grammar topics as a new user meets them. The first Alt+T of
# a session on a word (subjuntivo) opens its topic, not the index; so does
# the first topic typed at the main menu's "Topic Key:" prompt, and a
# topic's number typed there opens that topic. F1 in a topic and in the
# index shows the topic on using help, and each comes back. lexivant
# --topic fills a 120-column terminal with its paragraphs and keeps to 40
# columns on a narrow one. Every check waits for what it must see on the
# user-side screen.
# Usage: topics_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"
[ -f "$BIN/LEXIVANT.HLP" ] || { echo "FAIL: $BIN/LEXIVANT.HLP is missing (the build writes it into BIN_DIR)"; exit 1; }

# The names the help file gives topics 21, 20 and 77.
name_of() { "$LEX" --topic | sed -n "s/^$1 //p"; }
SUBJ=$(name_of 21)
SER=$(name_of 20)
USING=$(name_of 77)
[ -n "$SUBJ" ] && [ -n "$SER" ] && [ "$USING" = "Using the help" ] || { echo "FAIL: topics 20, 21, 77: '$SER' '$SUBJ' '$USING'"; exit 1; }

# How many lines of the input are wider than $1 characters (UTF-8).
wider_than() {
    local LC_ALL=C.UTF-8 line n=0
    while IFS= read -r line; do [ "${#line}" -gt "$1" ] && n=$((n + 1)); done
    echo "$n"
}

T new-session -d -s lex -x 120 -y 30 \
    "env -i HOME=$WORK PATH=/usr/bin:/bin TERM=xterm-256color LANG=C.UTF-8 PS1='outer\$ ' bash --norc --noprofile"
wait_for '^outer\$' || fail "the outer shell's prompt never came"
# A fresh lexivant around bash, its prompt "host$ ", the screen cleared.
start_session() {
    T send-keys -t lex "cd $WORK && clear && PS1='host\$ ' $LEX -- bash --norc --noprofile; echo rc=\$?" Enter
    wait_for '^host\$' || fail "the host's prompt never came"
    T send-keys -t lex 'clear' Enter
    wait_row 1 '^host\$ *$' || fail "the host's screen was not cleared"
}
end_session() {
    T send-keys -t lex C-u 'exit 0' Enter
    wait_for 'rc=0' || fail "the session did not end"
    T send-keys -t lex 'clear' Enter
    wait_row 1 '^outer\$ *$' || fail "the outer shell's screen was not cleared"
}

# ---- The first Alt+T of a session on a word --------------------------------------------------
start_session
T send-keys -t lex 'echo subjuntivo'
wait_for 'host\$ echo subjuntivo' || fail "subjuntivo typed"
T send-keys -t lex M-t
if wait_for "═ $SUBJ ═"; then
    pass "the first Alt+T of the session on subjuntivo opens $SUBJ"
else
    fail "the first Alt+T on subjuntivo"
fi
on_screen '═ Topics ═' && fail "the index instead of the topic"
wait_for 'F1: help' && pass "the topic's key line offers F1" || fail "no F1 on the key line"
T send-keys -t lex F1
wait_for "═ $USING ═" && pass "F1 in a topic shows $USING" || fail "F1 in the topic window"
T send-keys -t lex BSpace
wait_for "═ $SUBJ ═" && pass "Backspace goes back to the topic" || fail "Backspace after F1"
T send-keys -t lex Escape
wait_gone "═ $SUBJ ═" || fail "Esc leaves the topic"

# F1 in the index: the help, and back to the index.
T send-keys -t lex C-u
wait_for 'host\$ *$' || fail "the line emptied"
T send-keys -t lex M-t
wait_for '═ Topics ═' || fail "no index with no word"
T send-keys -t lex Down
index=$(screen)
T send-keys -t lex F1
if wait_for "═ $USING ═"; then
    pass "F1 in the index shows $USING"
    on_screen '═ Topics ═' && fail "the index stays under the help"
else
    fail "F1 in the index"
fi
T send-keys -t lex Escape
wait_screen_is "$index" && pass "Esc comes back to the index as it was" || fail "the index after the help"
T send-keys -t lex Escape
wait_gone '═ Topics ═' || fail "Esc leaves the index"
end_session

# ---- The first topic of a session typed at the menu's prompt, then a number -------------------------
start_session
T send-keys -t lex M-m
wait_for 'Spanish Lexivante' || fail "no main menu"
T send-keys -t lex t
wait_for 'Topic Key:' || fail "no Topic Key prompt"
T send-keys -t lex subjuntivo Enter
wait_for "═ $SUBJ ═" && pass "the first topic of the session typed at Topic Key: opens it" \
    || fail "subjuntivo at the Topic Key prompt"
T send-keys -t lex Escape
wait_gone "═ $SUBJ ═" || fail "Esc leaves the topic"
wait_for 'Spanish Lexivante' || fail "the menu is not back"
T send-keys -t lex t
wait_for 'Topic Key:' || fail "no Topic Key prompt the second time"
T send-keys -t lex 20 Enter
wait_for "═ $SER ═" && pass "20 at Topic Key: opens topic 20, $SER" || fail "a number at the Topic Key prompt"
T send-keys -t lex Escape
wait_gone "═ $SER ═" || fail "Esc leaves topic 20"
T send-keys -t lex Escape
wait_gone 'Spanish Lexivante' || fail "Esc leaves the menu"
end_session

# ---- lexivant --topic at the terminal's width ------------------------------------------------------
# The screen with its scrollback since the last clear-history.
history() { T capture-pane -p -S -500 -t lex; }
# Runs a command line in the outer shell and prints what it wrote, from
# the topic's name to the end marker.
topic_output() {
    T send-keys -t lex 'clear' Enter
    wait_row 1 '^outer\$ *$' || fail "the outer shell's screen was not cleared"
    T clear-history -t lex
    T send-keys -t lex "$1; echo END-\$((6*7))" Enter
    wait_for '^END-42$' || { fail "no end of: $1"; return; }
    history | sed -n "/^$SUBJ\$/,/^END-42\$/p"
}
out=$(topic_output "$LEX --topic subjuntivo")
[ -n "$out" ] || fail "--topic subjuntivo printed nothing"
wide=$(printf '%s\n' "$out" | wider_than 70)
[ "$wide" -gt 0 ] && pass "on 120 columns the paragraphs are wider than the help window ($wide lines)" \
    || fail "--topic wraps at the window's width on a 120-column terminal"
wide=$(printf '%s\n' "$out" | wider_than 120)
[ "$wide" -eq 0 ] && pass "and no line is wider than 120" || fail "$wide line(s) wider than 120"
out=$(topic_output "stty cols 40; $LEX --topic subjuntivo; stty cols 120")
wide=$(printf '%s\n' "$out" | wider_than 40)
[ -n "$out" ] && [ "$wide" -eq 0 ] && pass "on 40 columns no line is wider than 40" || fail "$wide line(s) wider than 40"
[ "$("$LEX" --topic 21 | head -1)" = "$SUBJ" ] && pass "--topic 21 prints topic 21" || fail "--topic 21"

report

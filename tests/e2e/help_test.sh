#!/usr/bin/env bash
# End-to-end: the grammar topics in a real terminal. Inside lexivant a real
# host (bash's line editor) has a word on its command line; Alt+T on it opens
# the word's own topic, the first time in the run too: "ser" finds "Ser and estar",
# "subjuntivo" the subjunctive's topic. A cross-reference is followed and Backspace
# comes back. "vos" opens its own topic though "vosotros" begins with it;
# "que" (que and qué) offers the two topics that have it. F1 in the lookup window shows topic 72 and Esc returns to the
# window as it was. Last, lexivant --topic prints a topic, wrapped on a
# narrow terminal and as it stands into a pipe. Every check reads the
# user-side screen; every step waits for what it must show.
# Usage: help_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"

for f in LEXIVANT.HLP SPANENG.DIC; do
    [ -f "$BIN/$f" ] || { echo "FAIL: $BIN/$f is missing (the build writes it into BIN_DIR)"; exit 1; }
done

# How many lines of the input are wider than $1 characters (UTF-8).
wider_than() {
    local LC_ALL=C.UTF-8 line n=0
    while IFS= read -r line; do [ "${#line}" -gt "$1" ] && n=$((n + 1)); done
    echo "$n"
}

# Puts "echo WORD" on the host's command line in place of what was there,
# then presses Alt+T on it.
alt_t_on() {
    T send-keys -t lex C-u "echo $1"
    wait_for "host\\\$ echo $1" || fail "$1 typed"
    T send-keys -t lex M-t
}

T new-session -d -s lex -x 100 -y 30 \
    "env -i HOME=$WORK PATH=/usr/bin:/bin TERM=xterm-256color LANG=C.UTF-8 PS1='outer\$ ' bash --norc --noprofile"
wait_for '^outer\$' || fail "the outer shell's prompt never came"
T send-keys -t lex "cd $WORK && clear && PS1='host\$ ' $LEX -- bash --norc --noprofile; echo rc=\$?" Enter
wait_for '^host\$' || fail "the host's prompt never came"
T send-keys -t lex 'clear' Enter
wait_row 1 '^host\$ *$' || fail "the host's screen was not cleared"

# ---- The first request of the run: the word's own topic ------------------------------------
T send-keys -t lex 'echo ser'
wait_for 'host\$ echo ser' || fail "the host shows what was typed"
T send-keys -t lex M-t
if wait_for '═ Ser and estar ═'; then
    pass "the first Alt+T of the run on ser opens Ser and estar"
else
    fail "the first Alt+T on ser"
fi
T send-keys -t lex Escape
wait_gone '═ Ser and estar ═' && pass "Esc leaves the topic" || fail "the topic stays"
wait_for 'host\$ echo ser' || fail "the host's line is back"

# ---- No word under the cursor: the index ------------------------------------------------------
T send-keys -t lex C-u
wait_for 'host\$ *$' || fail "the host's line emptied"
T send-keys -t lex M-t
if wait_for '═ Topics ═'; then
    pass "Alt+T with no word shows the index"
    lines=$(screen | grep -c '│ [^ ].* [0-9][0-9]* │')
    [ "$lines" -ge 10 ] && pass "the index lists topics with their numbers ($lines rows)" \
        || fail "the index's rows"
else
    fail "no index after Alt+T with no word"
fi
T send-keys -t lex Escape
wait_gone '═ Topics ═' && pass "Esc leaves the index" || fail "the index stays"

# The subjunctive's topic by the name the help file gives it.
subj=$("$LEX" --topic subjuntivo | head -1)
[ -n "$subj" ] || fail "lexivant --topic subjuntivo names no topic"
alt_t_on subjuntivo
if wait_for "═ $subj ═"; then
    pass "Alt+T on subjuntivo opens $subj"
else
    fail "Alt+T on subjuntivo"
fi
# The first cross-reference is selected as the topic opens; Tab selects the
# next one (Commands), Enter follows it; Backspace comes back.
T send-keys -t lex Tab Enter
wait_for '═ Commands ═' && pass "Enter follows the selected cross-reference to Commands" \
    || fail "Enter did not lead to Commands"
T send-keys -t lex BSpace
wait_for "═ $subj ═" && pass "Backspace goes back" || fail "Backspace did not go back"
T send-keys -t lex Escape
wait_gone "═ $subj ═" || fail "Esc leaves the subjunctive"
wait_for 'host\$ echo subjuntivo' || fail "the host's line is back after the topic"

# ---- An exact key before a longer one; a key two topics share -------------------------------
# "vos" begins "vosotros" (Subject pronouns) but is a key of its own topic.
alt_t_on vos
if wait_for '═ Vos and voseo ═'; then
    pass "Alt+T on vos opens Vos and voseo, not the topic of vosotros"
else
    fail "Alt+T on vos"
fi
T send-keys -t lex Escape
wait_gone '═ Vos and voseo ═' || fail "Esc leaves Vos and voseo"
# "que" is que and qué: the index of the two topics, and only those.
alt_t_on que
if wait_for '═ Topics ═' && wait_for '│ Question words  *35 │' && wait_for '│ Relative pronouns  *55 │'; then
    rows=$(screen | grep -c '│ [^ ].* [0-9][0-9]* │')
    [ "$rows" -eq 2 ] && pass "Alt+T on que offers Question words and Relative pronouns" \
        || fail "the index of que has $rows rows"
else
    fail "Alt+T on que"
fi
T send-keys -t lex Down Enter
wait_for '═ Relative pronouns ═' && pass "the topic picked from them is shown" || fail "Down Enter on the two"
T send-keys -t lex Escape
wait_gone '═ Relative pronouns ═' || fail "Esc leaves Relative pronouns"
wait_for 'host\$ echo que' || fail "the host's line is back after the shared key"
shared=$("$LEX" --topic que)
[ "$shared" = "$(printf '35 Question words\n55 Relative pronouns')" ] \
    && pass "--topic que lists the two topics" || fail "--topic que: $shared"

# ---- F1 in the lookup window ----------------------------------------------------------------
T send-keys -t lex C-u 'echo casa'
wait_for 'host\$ echo casa' || fail "casa typed"
T send-keys -t lex M-s
wait_for 'Spanish to English Dictionary' || fail "no lookup window on casa"
window=$(settled_screen)
dictionary=$("$LEX" --topic | sed -n 's/^72 //p')
[ -n "$dictionary" ] || fail "no topic 72 in lexivant --topic"
T send-keys -t lex F1
if wait_for "═ $dictionary ═"; then
    pass "F1 in the lookup window shows topic 72"
else
    fail "F1 in the lookup window"
fi
T send-keys -t lex Escape
wait_gone "═ $dictionary ═" || fail "Esc leaves topic 72"
wait_screen_is "$window" && pass "Esc returns to the lookup window as it was" \
    || fail "the lookup window changed after the help"
T send-keys -t lex Escape
wait_gone 'Spanish to English Dictionary' || fail "Esc closes the lookup window"

T send-keys -t lex C-u 'exit 0' Enter
wait_for 'rc=0' && pass "the host ends, lexivant with it" || fail "exit"

# ---- lexivant --topic -------------------------------------------------------------------------
# The screen with its scrollback since the last clear-history.
history() { T capture-pane -p -S -500 -t lex; }
# Runs a command line in the outer shell and prints what it wrote, from
# the topic's name to the end marker (an expansion, so that the typed
# line itself never shows it).
topic_output() {
    T send-keys -t lex 'clear' Enter
    wait_row 1 '^outer\$ *$' || fail "the outer shell's screen was not cleared"
    T clear-history -t lex
    T send-keys -t lex "$1; echo END-\$((6*7))" Enter
    wait_for '^END-42$' || { fail "no end of: $1"; return; }
    history | sed -n '/^Ser and estar$/,/^END-42$/p'
}
out=$(topic_output "stty cols 40; $LEX --topic ser")
[ -n "$out" ] && pass "--topic ser prints Ser and estar" || fail "--topic ser"
wide=$(printf '%s\n' "$out" | wider_than 40)
[ "$wide" -eq 0 ] && pass "wrapped for a terminal of 40 columns" || fail "$wide line(s) wider than 40"
out=$(topic_output "$LEX --topic ser | cat")
wide=$(printf '%s\n' "$out" | wider_than 40)
[ "$wide" -gt 0 ] && pass "into a pipe the lines go as they stand" || fail "a pipe got wrapped lines"

report

#!/usr/bin/env bash
# End-to-end: the configuration and the vocabulary log as a learner meets
# them. On a copy of the program folder, around bash: the accent key moved
# to Alt+Z in the configuration menu, then Restore to Factory Configuration
# gives it back to Alt+A (the menu says so, Alt+A makes an accent at once,
# Alt+Z reaches the host), and a restart from the file the restore saved
# still has it on Alt+A. casa looked up, Down to its verb line and Enter:
# the log keeps marry as a verb, not casa's first sense. tuviese opened on
# the verb screen and nosotros typed from it: the log keeps the form typed,
# and --history --anki makes a card of it with tener's English, beside
# casa's. Driven in tmux on a private socket; every check reads the
# user-side screen, the log or the deck.
# Usage: learner_settings_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"

ACCENT_PROMPT='(QZ): ACCENT (F1-Help)'
LOG="$WORK/.local/share/lexivante/vocabulary.tsv"

# The configuration menu from the main menu (leave_menus leaves both).
open_config_menu() {
    T send-keys -t lex M-m
    wait_for 'Configure  Unload' || fail "no main menu ($1)"
    T send-keys -t lex c
    wait_for 'Configuration Menu' || fail "no configuration menu ($1)"
}
# Alt+A on the host's line "echo cafe": the accent prompt, then ' makes café.
accent_works() {
    T send-keys -t lex C-u
    T send-keys -t lex -l 'echo cafe'
    wait_for '^host\$ echo cafe$' || fail "cafe typed ($1)"
    T send-keys -t lex M-a
    wait_for "^$ACCENT_PROMPT" || { fail "Alt+A shows no accent prompt ($1)"; return; }
    T send-keys -t lex -l "'"
    wait_gone 'ACCENT (F1-Help)' || fail "the accent prompt stays ($1)"
    wait_for '^host\$ echo café$' && pass "Alt+A is the accent key ($1)" || fail "no café ($1)"
    T send-keys -t lex C-u
}

need_dictionaries
mkdir "$WORK/bin"
cp -a "$BIN"/. "$WORK/bin/"
LEX="$WORK/bin/lexivant"
start_host_bash

# ---- The accent key moved, then the factory configuration restored ---------------------------------
open_config_menu "the move"
wait_for 'Accents  *Alt-A' && pass "the accent key is Alt-A as shipped" || fail "the shipped accent key"
T send-keys -t lex Down Down Down Down Down Down Enter
wait_for ' New hot key for Accents ' || fail "no capture box for the accent key"
T send-keys -t lex M-z
wait_for 'Accents  *Alt-Z' && pass "the accent key moved to Alt-Z" || fail "the accent key did not move"
# From item 7, Accents, four down: Restore to Factory Configuration.
T send-keys -t lex Down Down Down Down Enter
wait_for 'Configuration data saved\.\.\.' 3 && pass "the restore saves the configuration" \
    || fail "no saved message after the restore"
wait_gone 'Configuration data saved' 3 || fail "the saved message stays"
wait_for 'Accents  *Alt-A' && pass "restored, the accent key is Alt-A again" \
    || fail "the restore did not give the accent key back to Alt-A"
wait_for 'Main menu  *Alt-M' || fail "the restore changed the main menu's key"
leave_menus "after the restore"
accent_works "after the restore"
T send-keys -t lex 'cat -v' Enter
wait_for '^host\$ cat -v$' || fail "cat started"
T send-keys -t lex M-z x Enter
wait_for '^\^\[zx$' && pass "Alt+Z reaches the host again" || fail "Alt+Z did not reach the host"
T send-keys -t lex C-d
wait_for '^host\$ *$' || fail "cat ended"
T send-keys -t lex 'exit 0' Enter
wait_for 'rc=0' || fail "the first session's exit"
restart_host
accent_works "restarted from the saved copy"
open_config_menu "restarted"
wait_for 'Accents  *Alt-A' && pass "restarted, the menu shows Alt-A" || fail "the saved accent key"
leave_menus "restarted"

# ---- casa's verb line chosen: marry, logged as a verb -------------------------------------------------
T send-keys -t lex -l 'echo casa'
wait_for '^host\$ echo casa$' || fail "casa typed"
T send-keys -t lex M-s
wait_for 'Spanish to English Dictionary' || fail "Alt+S opened no window on casa"
T send-keys -t lex Down Enter
wait_gone 'Spanish to English Dictionary' || fail "Enter closes the window"
wait_for '^host\$ echo marr' && pass "marry's form typed in place of casa" || fail "the host's line after Enter"
wait_until 5 grep -q '	es-en	casa	' "$LOG" 2>/dev/null || fail "casa was not logged"
grep -q '	es-en	casa	casa	marry	verb$' "$LOG" && pass "the log keeps marry, a verb" \
    || fail "casa's line: $(grep 'casa' "$LOG")"
T send-keys -t lex C-u

# ---- A form typed from the verb screen: in the log and on a card ------------------------------------
T send-keys -t lex -l 'echo tuviese'
wait_for '^host\$ echo tuviese$' || fail "tuviese typed"
T send-keys -t lex M-v
wait_row 5 '═ tener ═' || fail "Alt+V on tuviese did not open tener"
wait_for '│ nosotros tuviésemos ' || fail "not the -se forms of the past subjunctive"
T send-keys -t lex F2
wait_for '<CR> Insert' || fail "F2: person mode"
T send-keys -t lex Down Down Down Enter
wait_gone ' Verb Tenses ' || fail "Enter closes the verb screen"
wait_for '^host\$ echo tuviésemos$' && pass "tuviésemos typed in place of tuviese" \
    || fail "the host's line after the verb screen"
wait_until 5 grep -q '	verb	tuviese	' "$LOG" 2>/dev/null || fail "the verb screen's form was not logged"
grep -q '	verb	tuviese	tener	tuviésemos	verb$' "$LOG" && pass "the log keeps tuviésemos, tener's" \
    || fail "the verb screen's line: $(grep 'tuvi' "$LOG")"
T send-keys -t lex C-u 'exit 0' Enter
wait_for 'rc=0' || fail "the second session's exit"

deck=$(HOME="$WORK" "$LEX" --history --anki 2>"$WORK/anki.err" | cat)
printf '%s\n' "$deck" | grep -qx 'tuviésemos (tener)	have (verb)	lexivante' \
    && pass "--anki: a card for the form typed, with tener's English" || fail "the deck: $deck"
printf '%s\n' "$deck" | grep -qx 'casa	marry (verb)	lexivante' \
    && pass "--anki: casa's card is marry, a verb" || fail "the deck: $deck"
grep -q 'no translation was typed' "$WORK/anki.err" && fail "--anki said: $(cat "$WORK/anki.err")" \
    || pass "--anki leaves nothing out"

report

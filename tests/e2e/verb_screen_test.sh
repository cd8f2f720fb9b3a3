#!/usr/bin/env bash
# End-to-end: the verb screen in a real terminal. Inside lexivant, bash's
# line editor has "yo hablar" typed on its command line; Alt+V opens the
# verb screen on hablar, Down moves to the preterite, F2 picks the first
# person, Enter types "hablé" in place of "hablar", accent and all. Driven
# in tmux on a private socket; every check reads the user-side screen.
# Usage: verb_screen_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"

need_dictionaries
start_host_bash

# ---- hablar typed in the host, the verb hot key -----------------------------------------------
T send-keys -t lex 'echo yo hablar'
wait_for 'host\$ echo yo hablar' || fail "the host shows what was typed"
T send-keys -t lex M-v
if wait_for ' Verb Tenses '; then
    pass "Alt+V opens the verb screen"
    wait_row 5 ' hablar ' && pass "the captured verb on row 5" || fail "the headword row"
    wait_for 'yo *hablo ' && pass "the present of hablar" || fail "the present"
    wait_for 'Present Perfect Subj ' && pass "the tense list" || fail "the tense list"
else
    fail "no verb screen after Alt+V"
fi

# ---- Down: the preterite; F2 and Enter: its first person into the host -------------------------
T send-keys -t lex Down
wait_for 'yo *hablé ' && pass "Down shows the preterite" || fail "the preterite's forms"
T send-keys -t lex F2
wait_for '<CR> Insert' && pass "F2: person mode" || fail "person mode's key help"
T send-keys -t lex Enter
wait_gone ' Verb Tenses ' && pass "Enter closes the screen" || fail "the screen stays"
if wait_for 'host\$ echo yo hablé$'; then
    pass "the host's line shows hablé in place of hablar"
else
    fail "the form did not reach the host's line"
fi
T send-keys -t lex Enter
wait_for '^yo hablé$' && pass "the host ran the edited line" || fail "the host's output"

finish

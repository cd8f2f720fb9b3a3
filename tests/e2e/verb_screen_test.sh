#!/usr/bin/env bash
# End-to-end: the verb screen in a real terminal. Inside lexivant, bash's
# line editor has "yo hablar" typed on its command line; Alt+V opens the
# verb screen on hablar, Down moves to the preterite, F2 picks the first
# person, Enter types "hablé" in place of "hablar", accent and all. Then
# como (a conjunction too) opens comer and Enter types comes; fui opens ser,
# F6 its other reading, ir, whose present's voy Enter types; spoke, an
# English verb, opens hablar. Driven in tmux on a private socket; every
# check reads the user-side screen. Last, --conjugate fui prints the tables
# of both verbs.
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

# ---- como, a conjunction too: Alt+V opens comer; Enter types a form of it ------------------------
T send-keys -t lex 'echo como'
wait_for 'host\$ echo como$' || fail "the host shows como"
T send-keys -t lex M-v
wait_row 5 ' comer ' && pass "Alt+V on como opens comer" || fail "como did not open comer"
T send-keys -t lex F2 Down Enter
wait_gone ' Verb Tenses ' || fail "the screen stays after Enter"
wait_for 'host\$ echo comes$' && pass "Enter typed comes in place of como" || fail "no form of comer typed"
T send-keys -t lex C-u

# ---- fui: ser first, the other reading one key away (F6: ir) ------------------------------------
T send-keys -t lex 'echo fui'
wait_for 'host\$ echo fui$' || fail "the host shows fui"
T send-keys -t lex M-v
wait_row 5 ' ser ' && pass "Alt+V on fui opens ser" || fail "fui did not open ser"
wait_for '<F6> also ir' && pass "the other reading is named" || fail "no word of ir"
wait_for 'yo *fui ' && pass "on the preterite, fui's tense" || fail "not the preterite"
T send-keys -t lex F6
wait_row 5 ' ir ' && pass "F6 shows ir" || fail "F6 did not show ir"
wait_for '<F6> also ser' && pass "ser is named as the other reading" || fail "no word of ser"
T send-keys -t lex Up
wait_for 'yo *voy ' && pass "Up: ir's present" || fail "not ir's present"
T send-keys -t lex F2 Enter
wait_gone ' Verb Tenses ' && pass "Enter leaves the screen" || fail "the screen stays"
wait_for 'host\$ echo voy$' && pass "Enter typed voy, ir's form, in place of fui" || fail "no form of ir typed"
T send-keys -t lex C-u

# ---- spoke, an English verb: the Spanish verb of its first translation ---------------------------
T send-keys -t lex 'echo spoke'
wait_for 'host\$ echo spoke$' || fail "the host shows spoke"
T send-keys -t lex M-v
wait_row 5 ' hablar ' && pass "Alt+V on spoke opens hablar" || fail "spoke did not open hablar"
wait_for 'spoke: English; in Spanish:' && pass "the screen says spoke is English" || fail "no word of English"
T send-keys -t lex F2 Enter
wait_gone ' Verb Tenses ' || fail "the screen stays after Enter"
wait_for 'host\$ echo hablo$' && pass "Enter typed hablo in place of spoke" || fail "no form of hablar typed"
T send-keys -t lex C-u

# ---- the command line: --conjugate fui prints both tables -----------------------------------------
out=$("$LEX" --conjugate fui)
[ "$(printf '%s\n' "$out" | head -1)" = "fui is a form of ser and of ir" ] && pass "--conjugate fui names both verbs" ||
    fail "--conjugate fui's first line: $(printf '%s\n' "$out" | head -1)"
printf '%s\n' "$out" | grep -qx 'ser' && printf '%s\n' "$out" | grep -qx 'ir' && pass "the tables of ser and ir" ||
    fail "not both tables"
printf '%s\n' "$out" | grep -q '^  yo        soy$' && printf '%s\n' "$out" | grep -q '^  yo        voy$' &&
    pass "each table its own present (soy, voy)" || fail "the presents of ser and ir"

finish

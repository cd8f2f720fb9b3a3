#!/usr/bin/env bash
# End-to-end: the verb screen on the words a learner writes. Inside lexivant
# around bash: "me levanto" with Alt+V opens levantarse (the pronoun chooses
# the pronominal verb, named on the screen's title row); F2, Down, Enter
# types "te levantas" in place of "me levanto", the pronoun replaced with
# the form. fuimos opens ser on the preterite, highlighted in the tense
# list (the screen opens on the tense of the form, not on the last one
# used). xyzzy, no verb form, says so in the window above the nearest verb
# it shows. At the main menu's "Spanish Verb:" prompt and at F4's,
# pronominal forms typed open their verbs (me levanto: levantarse, se fue:
# irse). Driven in tmux on a private socket; every check reads the
# user-side screen.
# Usage: learner_verbs_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"

# Whether the tense list's entry NAME is drawn highlighted: the list's
# plain rows carry the frame's colours on, a highlighted one starts and ends
# with colours of its own (capture-pane -e shows the changes).
tense_lit() { T capture-pane -p -e -t lex | grep -a -q -E $'\e\\[[0-9;]*m '"$1"$' +\e\\['; }
# Alt+V on the host's line "echo WORDS", once bash shows it.
verb_screen_on() {
    T send-keys -t lex C-u
    T send-keys -t lex -l "echo $1"
    wait_for "^host\\\$ echo $1\$" || fail "'$1' typed"
    T send-keys -t lex M-v
    wait_for ' Verb Tenses ' || fail "Alt+V opened no verb screen on '$1'"
}
# Esc out of the verb screen, back to the host's line.
leave_verb_screen() {
    T send-keys -t lex Escape
    wait_gone ' Verb Tenses ' || fail "Esc leaves the verb screen ($1)"
}

need_dictionaries
start_host_bash

# ---- me levanto: levantarse, and the form typed replaces the pronoun too ---------------------------
verb_screen_on 'me levanto'
wait_row 5 '═ levantarse ═' && pass "me levanto opens levantarse, named on the title row" \
    || fail "me levanto did not open levantarse"
wait_for '│ yo *me levanto ' && wait_for '│ tú *te levantas ' && pass "the present with its pronouns" \
    || fail "levantarse's present"
T send-keys -t lex F2
wait_for '<CR> Insert' || fail "F2: person mode"
T send-keys -t lex Down Enter
wait_gone ' Verb Tenses ' || fail "Enter closes the screen"
wait_for '^host\$ echo te levantas$' && pass "te levantas typed in place of me levanto" \
    || fail "the host's line after Enter"

# ---- fuimos: ser, on the preterite ---------------------------------------------------------------
verb_screen_on fuimos
wait_row 5 '═ ser ═' && pass "fuimos opens ser" || fail "fuimos did not open ser"
wait_for '│ nosotros fuimos ' && pass "the preterite's forms are shown" || fail "not the preterite's forms"
wait_until 5 tense_lit Preterite && pass "the preterite is highlighted in the tense list" \
    || fail "the preterite is not highlighted"
tense_lit Present && fail "the present, used last, is highlighted still"
leave_verb_screen fuimos

# ---- xyzzy: no verb form, said in the window before the nearest verb -------------------------------
verb_screen_on xyzzy
wait_for '│ *xyzzy: no verb form; nearest verb: *│' && pass "the window says xyzzy is no verb form" \
    || fail "no word that xyzzy is no verb form"
on_row 5 '═ [a-zñáéíóú]*r\(se\)\? ═' && on_screen '│ yo  *[a-zñáéíóú]' \
    && pass "the nearest verb is shown, conjugated" || fail "no verb shown after the message"
leave_verb_screen xyzzy
wait_for '^host\$ echo xyzzy$' && pass "nothing reached the host" || fail "the host's line after Esc"
T send-keys -t lex C-u

# ---- The main menu's Verbs prompt, and F4's ------------------------------------------------------
T send-keys -t lex M-m
wait_for 'Configure  Unload' || fail "no main menu"
T send-keys -t lex v
wait_for '│ Spanish Verb: ' && pass "Verbs asks for the Spanish verb" || fail "no Spanish Verb prompt"
T send-keys -t lex -l 'me levanto'
T send-keys -t lex Enter
wait_row 5 '═ levantarse ═' && pass "me levanto at the menu's prompt opens levantarse" \
    || fail "me levanto at the menu's prompt"
T send-keys -t lex F4
wait_for '│ Spanish Verb: ' || fail "no Spanish Verb prompt after F4"
T send-keys -t lex -l 'se fue'
T send-keys -t lex Enter
wait_row 5 '═ irse ═' && pass "se fue at F4's prompt opens irse" || fail "se fue at F4's prompt"
wait_for '│ él/ella  se fue ' && pass "on the preterite, se fue's tense" || fail "irse's preterite"
leave_verb_screen "the menu's"
T send-keys -t lex Escape
wait_gone 'Configure  Unload' || fail "Esc leaves the main menu"
wait_for '^host\$ *$' && pass "the host's line is empty after the menu" || fail "the host's line after the menu"

finish

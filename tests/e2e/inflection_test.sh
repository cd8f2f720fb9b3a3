#!/usr/bin/env bash
# End-to-end: translations typed in the form of the word, in a real
# terminal. Inside lexivant, bash's line editor holds "los perros comen
# carne": replace mode types "the dogs eat meat". Alt+S on casas heads the
# window "casas (casa) → houses" and Enter types houses; Alt+E on houses
# types casas; Alt+E on went heads it "went (past of go)", Enter types ir,
# and Alt+V on ir opens the verb screen on the preterite, whose Enter types
# fui. A session with the B switch types the base forms (house). Driven in
# tmux on a private socket; every check reads the user-side screen.
# Usage: inflection_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"

need_dictionaries
start_host_bash

# ---- Replace mode: each word in its form -------------------------------------------------------
T send-keys -t lex 'echo los perros comen carne'
wait_for 'host\$ echo los perros comen carne' || fail "the Spanish line typed"
replace_from_echo F
if wait_for 'host\$ echo the dogs eat meat' 40; then
    pass "los perros comen carne: the dogs eat meat"
else
    fail "the line was not replaced in the words' forms"
fi
wait_gone 'ALT-X to stop' 10 || fail "replace mode did not stop at the end of the line"
T send-keys -t lex C-u

# ---- The window: casas, houses -----------------------------------------------------------------
look_up casas M-s
wait_for '│ casas (casa) → houses' && pass "the heading: casas (casa) → houses" || fail "the heading of casas"
T send-keys -t lex Enter
wait_for 'host\$ echo houses$' && pass "Alt+S on casas, Enter: houses" || fail "houses in place of casas"
T send-keys -t lex C-u

look_up houses M-e
wait_for '│ houses (house) → casas' || fail "the heading of houses"
T send-keys -t lex Enter
wait_for 'host\$ echo casas$' && pass "Alt+E on houses, Enter: casas" || fail "casas in place of houses"
T send-keys -t lex C-u

# ---- An English past: the infinitive, then the verb screen on the preterite --------------------
look_up went M-e
wait_for '│ went (past of go)' && pass "the heading: went (past of go)" || fail "the heading of went"
on_screen "<CR> Insert, then <Alt-V> its preterite" && pass "the key help offers Alt+V" || fail "the key help"
T send-keys -t lex Enter
wait_for 'host\$ echo ir$' && pass "Enter: the infinitive, ir" || fail "ir in place of went"
T send-keys -t lex M-v
wait_for 'Verb Tenses' || fail "Alt+V on ir opens no verb screen"
wait_for '│ *yo *fui' && pass "the verb screen on the preterite: yo fui" || fail "the preterite's forms"
T send-keys -t lex F2
T send-keys -t lex Enter
wait_for 'host\$ echo fui$' && pass "Enter there: fui in place of ir" || fail "fui in place of ir"
T send-keys -t lex C-u

# ---- The B switch: base forms ------------------------------------------------------------------
T send-keys -t lex C-u 'exit 0' Enter
wait_for 'rc=0' || fail "the first session's end"
T send-keys -t lex "clear && PS1='host\$ ' $LEX b -- bash --norc --noprofile; echo rc=\$?" Enter
wait_for '^host\$' || fail "the session with the B switch"
look_up casas M-s
wait_for '│ casas (casa) *│' || fail "the heading without a typed form"
T send-keys -t lex Enter
wait_for 'host\$ echo house$' && pass "with the B switch casas types house" || fail "house with the B switch"

finish

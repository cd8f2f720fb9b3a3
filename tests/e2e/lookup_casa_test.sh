#!/usr/bin/env bash
# End-to-end: the main job in a real terminal. Inside lexivant, a real host
# (bash's line editor) has "casa" typed on its command line; Alt+S opens the
# Spanish-to-English window on it, Enter picks its first translation, and
# the host's line then reads "house" where "casa" was. Driven in tmux on a
# private socket; every check reads the user-side screen.
# Usage: lookup_casa_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"

need_dictionaries
start_host_bash

# ---- casa typed in the host, the Spanish hot key ----------------------------------------------
T send-keys -t lex 'echo la casa'
wait_for 'host\$ echo la casa' || fail "the host shows what was typed"
T send-keys -t lex M-s
if wait_for 'Spanish to English Dictionary'; then
    pass "Alt+S opens the Spanish-to-English window"
    wait_for '^.*Quorvane Spanish to English Dictionary' && pass "the main dictionary's title" \
        || fail "the window's title"
    wait_row 9 ' casa ' && pass "the captured word on row 9" || fail "the word row"
    wait_row 10 '│  f\. *♦ house' && pass "the gender heads the noun's sense, house first" \
        || fail "no 'f. ♦ house' on the first entry line"
    wait_for '♦ (form of casar) marry' && pass "casa is a form of casar too" \
        || fail "no sense for casar"
    wait_for '<CR> Insert Word' && pass "the key help" || fail "the key help"
else
    fail "no window after Alt+S"
fi

# ---- Enter: the window goes, the keys reach the host ------------------------------------------
T send-keys -t lex Enter
wait_gone 'Spanish to English Dictionary' && pass "Enter closes the window" || fail "the window stays"
if wait_for 'host\$ echo la house'; then
    pass "the host's line shows house in place of casa"
else
    fail "the translation did not reach the host's line"
fi
screen | grep -q 'casa' && fail "casa is still on the screen" || pass "casa is gone"

# The host runs the edited line: the translation really is its input.
T send-keys -t lex Enter
wait_for '^la house$' && pass "the host ran the edited line" || fail "the host's output"

# ---- Esc leaves the host's screen as it was ----------------------------------------------------
T send-keys -t lex 'echo perro'
wait_for 'host\$ echo perro' || fail "second line typed"
before=$(screen)
T send-keys -t lex M-s
wait_for 'Spanish to English Dictionary' || fail "the window on perro"
T send-keys -t lex Escape
wait_gone 'Spanish to English Dictionary' || fail "Esc closes the window"
wait_screen_is "$before" && pass "after Esc the screen is as it was" || fail "the screen changed"

# ---- A noun's gender beside its part of speech; a form's verb in its entry ---------------------
T send-keys -t lex C-u 'echo noche'
wait_for 'host\$ echo noche' || fail "noche typed"
T send-keys -t lex M-s
if wait_for 'Spanish to English Dictionary'; then
    wait_row 9 ' noche .*Noun (f) *│' && pass "noche is headed 'Noun (f)'" || fail "no 'Noun (f)' beside noche"
    wait_row 10 '│ *night' && pass "night is its first item" || fail "night first"
    T send-keys -t lex f
    if wait_for 'Spanish word:'; then
        T send-keys -t lex 'vino' Enter
        wait_for '♦ (form of venir) come' && pass "vino's entry also gives venir's sense" \
            || fail "no venir sense in vino's entry"
        wait_for 'm\. *♦ wine' && pass "vino's own sense first, headed m." || fail "vino's own sense"
    else
        fail "F gives no word prompt"
    fi
    T send-keys -t lex Escape
    wait_gone 'Spanish to English Dictionary' || fail "Esc closes the window"
else
    fail "no window on noche"
fi

# ---- A participle used as an adjective types the English participle ----------------------------
T send-keys -t lex C-u 'echo estoy preocupado'
wait_for 'host\$ echo estoy preocupado' || fail "preocupado typed"
T send-keys -t lex M-s
if wait_for 'Spanish to English Dictionary'; then
    wait_row 10 '│ *Adj.* *♦ worried' && pass "preocupado's entry has worried first" || fail "worried first"
    T send-keys -t lex Enter
    wait_for 'host\$ echo estoy worried' && pass "Enter typed worried, not the verb worry" \
        || fail "the participle did not reach the host"
else
    fail "no window on preocupado"
fi

finish

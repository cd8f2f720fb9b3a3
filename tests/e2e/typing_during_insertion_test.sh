#!/usr/bin/env bash
# End-to-end: what the user types while a translation is being typed into
# the host is neither lost nor mixed into it; it follows the translation,
# in order. bash's line editor is the host; the keys after Enter are sent in
# the same burst as Enter, as a touch typist would type them.
# Usage: typing_during_insertion_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"

start_host

# ---- Enter and " grande" at once ---------------------------------------------------------
T send-keys -t lex 'echo una casa'
wait_for 'host\$ echo una casa' || fail "the host shows what was typed"
T send-keys -t lex M-s
wait_for 'Spanish to English Dictionary' || fail "no window after Alt+S"
T send-keys -t lex Enter ' grande'
if wait_for 'host\$ echo una house grande'; then
    pass "the typed words follow the translation"
else
    fail "keys typed during the insertion were lost or mixed into it"
fi
T send-keys -t lex Enter
wait_for '^una house grande$' && pass "the host ran the line as shown" || fail "the host's output"

# ---- Two words typed while a longer insertion is fed, then more ---------------------------
T send-keys -t lex 'echo el perro'
wait_for 'host\$ echo el perro' || fail "second line typed"
T send-keys -t lex M-s
wait_for 'Spanish to English Dictionary' || fail "no window on perro"
T send-keys -t lex Enter ' es' ' muy' ' bueno'
if wait_for 'host\$ echo el dog es muy bueno'; then
    pass "several bursts arrive after the translation, in order"
else
    fail "the second insertion and the typed words"
fi

# ---- A paste during an insertion follows it too ----------------------------------------------
T send-keys -t lex C-u 'echo la casa'
wait_for 'host\$ echo la casa' || fail "third line typed"
T send-keys -t lex M-s
wait_for 'Spanish to English Dictionary' || fail "no window on casa"
T set-buffer ' blanca'
T send-keys -t lex Enter \; paste-buffer -p -t lex
if wait_for 'host\$ echo la house blanca'; then
    pass "a paste arrives after the translation"
else
    fail "a paste during the insertion"
fi

finish

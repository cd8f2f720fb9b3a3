#!/usr/bin/env bash
# End-to-end: Alter on an entry of several senses, the round trip on casa.
# Around bash, on a copy of the program directory: Alt+S on casa, 'a': the
# definition prompt shows the entry as the window reads it, each sense
# named by its abbreviation ("f. house, home, household | Verb (form of
# casar) marry"), no raw code bytes; Enter keeps it; SPANENG.AUX holds that
# line and no control byte; Alt+S again shows casa under " Auxiliary" laid
# out as before. Then an edit (", wed" at the end) comes back as a third
# translation of the verb sense.
# Usage: alter_senses_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"

copy_program_dir
LEX="$PROG/LEXIVANT.EXE"
AUX="$PROG/SPANENG.AUX"
LINE1='│  f.      ♦ house; home; household'
LINE2='│  Verb    ♦ (form of casar) marry'

# Whether the file holds a control byte other than the CR LF line ends.
has_control_byte() { tr -d '\r\n' < "$1" | LC_ALL=C grep -q '[[:cntrl:]]'; }

start_host
T send-keys -t lex -l 'echo casa'
wait_for '^host\$ echo casa$' || fail "the host shows casa"
T send-keys -t lex M-s
wait_for ' Quorvane Spanish to English Dictionary ' || fail "the window on casa"
on_screen "$LINE1" && on_screen "$LINE2" && pass "casa's two senses as the dictionary has them" \
    || fail "casa's entry"

# ---- Accepted as it is ---------------------------------------------------------------------------------
T send-keys -t lex a
wait_for ' Adding to Auxiliary Dictionary ' || fail "the definition prompt"
wait_for 'casa: .*| Verb (form of casar) marry' \
    && pass "the prompt shows the senses as text, named by their abbreviations" \
    || fail "the prompt's text"
T send-keys -t lex Enter
wait_gone ' Adding to Auxiliary Dictionary ' || fail "the prompt closes"
wait_file "$AUX" || fail "no SPANENG.AUX"
[ "$(cat "$AUX")" = "$(printf 'casa/f. house, home, household | Verb (form of casar) marry\\\r')" ] \
    && pass "the line written is the text accepted" || fail "SPANENG.AUX: $(od -c "$AUX" | head -5)"
has_control_byte "$AUX" && fail "a control byte in SPANENG.AUX" || pass "no control byte in the file"
T send-keys -t lex M-s
wait_for ' Auxiliary Spanish to English Dictionary ' && pass "casa is now the auxiliary entry" \
    || fail "casa after Alter"
on_screen "$LINE1" && on_screen "$LINE2" && pass "laid out as it was" || fail "casa's layout after Alter"

# ---- Edited ---------------------------------------------------------------------------------------------
T send-keys -t lex a
wait_for ' Adding to Auxiliary Dictionary ' || fail "the prompt again"
T send-keys -t lex End \; send-keys -t lex -l ', wed' \; send-keys -t lex Enter
wait_gone ' Adding to Auxiliary Dictionary ' || fail "the edited prompt closes"
T send-keys -t lex M-s
wait_for ' Auxiliary Spanish to English Dictionary ' || fail "casa after the edit"
on_screen "$LINE1" && on_screen '│  Verb    ♦ (form of casar) marry; wed' \
    && pass "the edit keeps the senses" || fail "casa's layout after the edit"
has_control_byte "$AUX" && fail "a control byte after the edit" || pass "still no control byte"
T send-keys -t lex Escape
wait_gone 'Spanish to English Dictionary' || fail "the window closes"
wait_for '^host\$ echo casa$' && pass "nothing reached the host" || fail "the host's line"

finish

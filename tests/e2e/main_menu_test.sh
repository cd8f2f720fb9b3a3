#!/usr/bin/env bash
# End-to-end: the main menu and unloading in a real terminal. Inside
# lexivant a real host (bash's line editor) has "echo la " on its command
# line; Alt+M opens the menu, Spanish asks for a word, "casa" and Enter show
# its entry, Enter picks "house", and the host's line reads "echo la house"
# once the menu has closed. Then Unload: the question, yes, the farewell
# (read from what lexivant wrote to the terminal, since it lasts under half a
# second), the host's screen back; afterwards Alt+M and Alt+S are ordinary
# keys that reach the host, which goes on until it exits (a new copy can be
# loaded from it meanwhile), and lexivant exits with it. Driven in tmux on a
# private socket; every check reads the user-side screen.
# Usage: main_menu_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"

need_dictionaries
# Everything lexivant writes to the terminal is kept, for the farewell's pictures.
start_host_bash "$WORK/drawn"

# ---- Alt+M, Spanish, a word, Enter ---------------------------------------------------------------
T send-keys -t lex 'echo la '
wait_for 'host\$ echo la$' || fail "the host shows what was typed"
T send-keys -t lex M-m
if wait_for 'Spanish  English  Topics  Verbs  Replace  Accents  Configure  Unload'; then
    pass "Alt+M opens the menu bar"
    # Columns 1 to 3 are still the host's (its command line is on row 1).
    row 1 | LC_ALL=C.UTF-8 grep -q '^...╒═\{26\} Spanish Lexivante ═\{27\}╕$' \
        && pass "the title on the box's top line" \
        || fail "the menu's title line"
    [ "$(row 2)" = "   │  Spanish  English  Topics  Verbs  Replace  Accents  Configure  Unload  │" ] \
        && pass "the bar on row 2" || fail "the bar's row"
else
    fail "no menu after Alt+M"
fi
T send-keys -t lex s
wait_for 'Spanish word: ' && pass "s asks for a Spanish word" || fail "no Spanish prompt"
T send-keys -t lex casa Enter
if wait_for 'Spanish to English Dictionary'; then
    pass "the lookup window opens below the bar"
    wait_row 2 'Spanish  English  Topics' && pass "the bar stays above it" || fail "the bar went"
    wait_for 'house' && pass "its entry offers house" || fail "house in the entry"
else
    fail "no lookup window"
fi
T send-keys -t lex Enter
wait_gone 'Spanish  English  Topics' && pass "Enter on a translation closes the menu" || fail "the menu stays"
wait_for 'host\$ echo la house$' && pass "the translation is typed after the menu has closed" \
    || fail "the translation did not reach the host"
T send-keys -t lex Enter
wait_for '^la house$' && pass "the host ran the edited line" || fail "the host's output"
wait_for '^host\$$' || fail "the host's next prompt"

# ---- Unload, with its farewell -----------------------------------------------------------------------
# A job of the host's writes a line while the menu is open (when told to);
# the host's output waits until the menu has gone, and is not lost to the unload.
T send-keys -t lex "clear; (until [ -e go ]; do sleep 0.05; done; echo LATE-OUTPUT; touch written) &" Enter
wait_for '^\[1\] [0-9]' || fail "the host's job started"
wait_for '^host\$$' || fail "the host's prompt after the job"
before_row1=$(row 1)
T send-keys -t lex M-m
wait_for 'Spanish  English  Topics' || fail "the menu opens again"
T send-keys -t lex u
wait_for 'Unload LANGUAGE LEXIVANTE from memory? \[N\]' && pass "u asks whether to unload" \
    || fail "no unload question"
touch "$WORK/go"
wait_file "$WORK/written" || fail "the host's job did not write"
T send-keys -t lex y
wait_gone 'Spanish  English  Topics' && pass "yes closes the menu" || fail "the menu stays after yes"
wait_gone 'Unload LANGUAGE' || fail "the question stays"
grep -aq 'Adiós\.\.\.\.\.\.\.\.\.\.\.\.\.' "$WORK/drawn" && pass "the farewell: Adiós and its 13 dots drawn" \
    || fail "the farewell was never drawn"
wait_for 'LATE-OUTPUT' && pass "what the host wrote meanwhile shows once the menu has gone" \
    || fail "the host's output written during the menu is not shown"
[ "$(row 1)" = "$before_row1" ] && [ "$(row 2)" = 'host$ LATE-OUTPUT' ] && ! screen | grep -q '[╒╘│]' \
    && pass "the host's screen is back, nothing of the menu left" || fail "the screen after the unload"
T send-keys -t lex Enter
wait_for '^host\$$' || fail "the host's prompt after the unload"

# ---- Afterwards the hot keys are the host's ----------------------------------------------------------
T send-keys -t lex 'cat -v' Enter
wait_for '^host\$ cat -v$' || fail "cat started"
T send-keys -t lex M-m M-s 'z' Enter
if wait_for '^\^\[m\^\[sz$'; then
    pass "Alt+M and Alt+S reach the host as ordinary keys"
else
    fail "the hot keys did not reach the host"
fi
screen | grep -q 'Spanish  English\|Dictionary' && fail "a pop-up opened after the unload" \
    || pass "no pop-up opens any more"
T send-keys -t lex C-d
wait_for '^host\$$' || fail "cat ended"
T send-keys -t lex 'echo still-$((40+2))' Enter
wait_for '^still-42$' && pass "the host goes on as before" || fail "the host after the unload"

# The program can be loaded again from the same host.
T send-keys -t lex "clear; $LEX -- sh -c 'echo second-copy; exit 0'; echo rc2=\$?" Enter
if wait_for '^rc2=[0-9]'; then
    screen | grep -q 'already loaded' && fail "the unloaded copy still counts as loaded" \
        || pass "a new copy loads from the same host"
    screen | grep -q '^second-copy$' && screen | grep -q '^rc2=0$' && pass "the new copy ran its host" \
        || fail "the new copy's host"
else
    fail "the new copy never ended"
fi

finish

#!/usr/bin/env bash
# End-to-end: the built lexivant around a real host in a real pty, driven in
# tmux on a private socket; every check reads the user-side screen.
set -u
source "$(dirname "$0")/harness.sh"

# An escape sequence that sets a foreground or background colour.
COLOUR=$'\033\\[[0-9;]*3[0-7]m\\|\033\\[[0-9;]*4[0-7]m'

# The user's shell in the pane: plain bash, a known prompt.
export PS1='user$ '
T new-session -d -s lex -x 100 -y 30 "env -i HOME=$WORK PATH=/usr/bin:/bin TERM=xterm-256color LANG=C.UTF-8 PS1='user\$ ' bash --norc --noprofile"
wait_for 'user\$' || fail "the pane's shell did not start"
T send-keys -t lex "cd $WORK && stty -g > modes.before && clear" Enter
wait_filled "$WORK/modes.before" || fail "the pane's terminal modes were not saved"

# ---- The banner, then the host's prompt below it -----------------------------------------
T send-keys -t lex "PS1='host\$ ' $LEX -- bash --norc --noprofile; echo rc=\$?; stty -g > modes.after" Enter
if wait_for '^host\$'; then
    screen | grep -q 'Spanish Lexivante 3.11' && pass "banner title" || fail "banner title"
    # In colour (so that the NO_COLOR check below can see colours drawn).
    T capture-pane -p -e -t lex | grep 'Spanish Lexivante' | grep -q "$COLOUR" \
        && pass "the banner drawn in colour" || fail "the banner drawn without colours"
    screen | grep -q 'Main Menu  *Alt-M' && screen | grep -q 'English to Spanish  *Alt-E' \
        && pass "hot-key lines" || fail "hot-key lines"
    [[ "$(row 16)" == 'host$'* ]] && pass "the host's prompt on row 16, below the banner" || fail "prompt row"
else
    fail "the host's prompt never came"
fi

# ---- Typed keys reach the host ---------------------------------------------------------------
T send-keys -t lex 'echo hola-$((6*7))' Enter
wait_for 'hola-42' && pass "typed keys reach the host" || fail "typed keys"
# Spanish text typed as UTF-8.
T send-keys -t lex 'echo señor' Enter
wait_for '^señor' && pass "UTF-8 text reaches the host" || fail "UTF-8 text"

# ---- A hot key is swallowed ---------------------------------------------------------------------
T send-keys -t lex 'clear; cat -v' Enter
wait_gone 'cat -v' || fail "the screen cleared for cat"
T send-keys -t lex 'x'
wait_for '^x$' || fail "cat echoes x"
T capture-pane -p -e -t lex > "$WORK/before-menu"
# Alt-M opens the main menu over the host; Esc closes it again.
T send-keys -t lex M-m
wait_for 'Spanish  English  Topics' || fail "Alt-M opened no main menu"
T send-keys -t lex Escape
wait_screen_as "$WORK/before-menu" || fail "the host's screen not back after the main menu"
T send-keys -t lex M-M 'y' Enter
if wait_for '^x\^\[My'; then pass "Alt-M swallowed, Alt+Shift+M reaches the host"; else fail "hot key swallowing"; fi
T send-keys -t lex C-d
wait_for '^host\$$' || fail "cat ended"

# ---- A bracketed paste goes to the host whole: an Alt-M inside it is no hot key ----------------
T send-keys -t lex 'clear; cat -v' Enter
wait_gone 'cat -v' || fail "the screen cleared for cat"
T set-buffer -b lexpaste $'p1\033mp2'
T paste-buffer -p -b lexpaste -t lex
wait_for '^p1' || fail "the paste echoed"
T send-keys -t lex Enter
if wait_for '^p1\^\[mp2'; then pass "a paste reaches the host whole"; else fail "bracketed paste"; fi
T send-keys -t lex C-d
wait_for '^host\$$' || fail "cat ended"

# ---- A resize is followed: the host gets the terminal's size, smaller, then back --------------------
T resize-window -t lex -x 60 -y 20
wait_host_size 20 60 && pass "the host is 60x20 with the terminal" || fail "the host's size at 60x20"
T send-keys -t lex 'echo resize-mark' Enter
wait_for '^resize-mark' || fail "echo at 60x20"
# The host writes on its last row; back at full size the rows it had are kept.
T send-keys -t lex "printf '\\033[20;45Hat-the-edge\\033[5;1H'; echo small-run" Enter
wait_for '^small-run' || fail "the host ran while the terminal was small"
wait_row 20 '^ \{44\}at-the-edge$' && pass "its last row is the terminal's" || fail "the host's last row at 60x20"
T resize-window -t lex -x 100 -y 30
wait_for '^ \{44\}at-the-edge$' && pass "the screen is drawn again after a resize" || fail "resize: row 20 is '$(row 20)'"
screen | grep -q 'resize-mark' || fail "resize: the rows before it lost"
wait_host_size 30 100 && pass "the host is 100x30 again" || fail "the host's size at 100x30"

# ---- A pop-up over the host: drawn, then the host's screen back cell for cell; a word typed in ------
# Alt-E with no word under the cursor opens the "English word: " prompt.
T send-keys -t lex 'clear; echo before-popup' Enter
wait_for '^before-popup' || fail "echo before the pop-up"
T send-keys -t lex 'echo '
wait_for '^host\$ echo$' || fail "the host shows what was typed"
T capture-pane -p -e -t lex > "$WORK/screen.before"
T send-keys -t lex M-e
if wait_for 'English word:'; then
    pass "Alt-E swallowed, its pop-up drawn over the host"
    T send-keys -t lex Escape
    wait_gone 'English word:' || fail "Esc did not close the pop-up"
    wait_screen_as "$WORK/screen.before"
    T capture-pane -p -e -t lex > "$WORK/screen.after"
    if cmp -s "$WORK/screen.before" "$WORK/screen.after"; then pass "the host's screen restored cell for cell"
    else fail "screen not restored"; diff "$WORK/screen.before" "$WORK/screen.after" | head -10; fi
    T send-keys -t lex M-e
    wait_for 'English word:' || fail "the pop-up did not open again"
    T send-keys -t lex 'house' Enter
    wait_for 'English to Spanish Dictionary' || fail "no entry for house"
    T send-keys -t lex Enter
    if wait_for '^host\$ echo casa$'; then pass "keys queued by the pop-up typed into the host"; else fail "no word typed into the host"; fi
    T send-keys -t lex Enter
    wait_for '^casa$' || fail "the host did not run its line"
    # The window has closed: no Esc now, or bash would read it with the
    # next key as one Meta key.
    wait_for '^host\$$' || fail "the host's prompt after echo casa"
else
    fail "Alt-E opened no English pop-up"
fi
T send-keys -t lex C-u

# ---- The second copy inside the session --------------------------------------------------------
T send-keys -t lex "clear; $LEX; echo inner=\$?" Enter
wait_for 'inner=' || fail "the inner lexivant did not end"
screen | grep -q 'SPANISH LEXIVANTE already loaded.' && pass "already-loaded refusal" || fail "already-loaded message"
screen | grep -q 'inner=1' && pass "refusal exit code 1" || fail "refusal exit code"
# An empty environment does not hide the copy around it: it is found in the
# process tree.
T send-keys -t lex "clear; env -i $LEX; echo bare=\$?" Enter
wait_for 'bare=' || fail "the lexivant under env -i did not end"
screen | grep -q 'SPANISH LEXIVANTE already loaded.' && screen | grep -q 'bare=1' \
    && pass "env -i inside the session is refused too" || fail "env -i started a second copy"

# ---- The host's exit status is passed on; the terminal modes are restored ----------------------
T send-keys -t lex 'exit 7' Enter
wait_for 'rc=7' && pass "host exit status passed on" || fail "exit status"
wait_filled "$WORK/modes.after" || fail "the modes after were not saved"
if cmp -s "$WORK/modes.before" "$WORK/modes.after"; then pass "terminal modes restored"; else fail "stty -g differs"; fi

# ---- NO_COLOR: monochrome, no colours drawn --------------------------------------------------------
T send-keys -t lex "clear; NO_COLOR=1 $LEX -- sh -c 'until [ -e nc.go ]; do sleep 0.05; done'; echo nc=\$?" Enter
if ! wait_for 'Spanish Lexivante 3.11'; then
    fail "no banner under NO_COLOR"
elif T capture-pane -p -e -t lex | grep 'Spanish Lexivante' | grep -q "$COLOUR"; then
    fail "colours drawn under NO_COLOR"
else
    pass "NO_COLOR gives a monochrome screen"
fi
touch "$WORK/nc.go"
wait_for 'nc=0' || fail "the NO_COLOR run did not end"

# ---- The foreground run: the main menu with no host, Esc, "Program complete.", exit 1 --------------
T send-keys -t lex "clear; $LEX /s; echo fg=\$?" Enter
wait_for 'Spanish  English  Topics' || fail "the foreground run's main menu"
T send-keys -t lex Escape
wait_for 'fg=' && screen | grep -q 'Program complete.' && screen | grep -q 'fg=1' \
    && pass "foreground run ends with Program complete. and exit 1" || fail "foreground run"

# ---- The host's last output is drained; a missing host fails cleanly --------------------------
T send-keys -t lex "clear; $LEX -- sh -c 'printf \"last words\"; exit 0'; echo rc=\$?" Enter
wait_for 'rc=0' && screen | grep -q 'last words' && pass "last output drained" || fail "drain"
T send-keys -t lex "clear; $LEX -- /nonexistent/host; echo rc=\$?" Enter
wait_for 'rc=127' && screen | grep -q '^lexivant: /nonexistent/host: No such file or directory$' \
    && ! screen | grep -q 'LEXIVANTE' \
    && pass "a host that cannot start: a shell's message and exit 127" || fail "missing host"
T send-keys -t lex "clear; $LEX -- nosuchcmd; echo rc=\$?" Enter
wait_for 'rc=127' && [ "$(screen | grep -v '^$' | head -1)" = 'lexivant: nosuchcmd: command not found' ] \
    && pass "a command not on PATH: command not found, nothing else" || fail "command not found"
printf '#!/bin/sh\necho ran\n' > "$WORK/file-without-x"
chmod 644 "$WORK/file-without-x"
T send-keys -t lex "clear; $LEX -- ./file-without-x; echo rc=\$?" Enter
wait_for 'rc=126' && [ "$(screen | grep -v '^$' | head -1)" = 'lexivant: ./file-without-x: Permission denied' ] \
    && ! screen | grep -q 'LEXIVANTE' \
    && pass "a host that may not be run: Permission denied and exit 126, nothing else" || fail "non-executable host"

# A first word that is no switch word is the program to run, with its words.
T send-keys -t lex "clear; $LEX sh -c 'printf \"ran %s\" \$0; exit 4' first; echo rc=\$?" Enter
wait_for 'rc=4' && screen | grep -q 'ran first' && ! screen | grep -q 'unexpected' \
    && pass "lexivant sh -c ... runs sh with its words" || fail "a program as the first word"
T send-keys -t lex "clear; $LEX notes.txt; echo rc=\$?" Enter
wait_for 'rc=127' && screen | grep -q '^lexivant: notes.txt: command not found$' \
    && pass "lexivant notes.txt tries to run notes.txt" || fail "notes.txt as the first word"

# The command line's answers, typed at the shell: casa's senses each with
# its part of speech and gender, the remark apart from the translation, no
# screen glyph; two words that make no phrase say so and how to do each.
T send-keys -t lex "clear; $LEX --lookup --json es casa > casa.json; echo rc=\$?" Enter
wait_for 'rc=0' && grep -q '"senses":\[{"part_of_speech":"noun","gender":"feminine","translations":\[{"text":"house"' "$WORK/casa.json" \
    && grep -q '{"part_of_speech":"verb","gender":"","translations":\[{"text":"marry","gender":"","remark":"form of casar"}' "$WORK/casa.json" \
    && ! grep -q $'\xe2\x99\xa6' "$WORK/casa.json" \
    && pass "--lookup --json: casa's senses with part of speech, gender and remark" || fail "--lookup --json es casa"
T send-keys -t lex "clear; $LEX --translate es casa perro; echo rc=\$?" Enter
wait_for 'rc=1' && screen | grep -q "no translation of 'casa perro'" \
    && pass "--translate of two words: exit 1 with a message" || fail "--translate es casa perro"

# ---- The host ends while a pop-up is open: the pop-up finishes, then a message and exit 1 ---------
# The host ends when told to, once the pop-up is open.
T send-keys -t lex "clear; $LEX -- sh -c 'until [ -e popup.go ]; do sleep 0.05; done; touch popup.ended; exit 5'; echo popup-rc=\$?" Enter
wait_for 'Spanish Lexivante 3.11' || fail "the banner before the pop-up"
T send-keys -t lex M-e
if wait_for 'English word:'; then
    touch "$WORK/popup.go"
    wait_file "$WORK/popup.ended" || fail "the host did not end"
    # The pop-up still reads keys after its host has gone.
    T send-keys -t lex 'q'
    wait_for 'English word: *q' && pass "the pop-up stays while its host ends" || fail "pop-up cut off"
    T send-keys -t lex Escape
    wait_for 'popup-rc=' && screen | grep -q 'host program ended while a pop-up was open' && screen | grep -q 'popup-rc=1' \
        && pass "host ended in a pop-up: message and exit 1" || fail "host ended in a pop-up"
else
    fail "Alt-E opened no English pop-up while the host ran"
    touch "$WORK/popup.go"
    wait_for 'popup-rc=' || true
fi

# ---- A signal restores the terminal: the host sends it to lexivant, its parent ------------------
for sig in TERM HUP INT QUIT SEGV ABRT; do
    # (bash drops the rest of a command line whose job died of SIGINT: two lines.)
    # The host sends it when told to, once lexivant has drawn its banner.
    rm -f "$WORK/sig.go" "$WORK/modes.after"
    T send-keys -t lex "clear; stty -g > modes.before; $LEX -- sh -c 'until [ -e sig.go ]; do sleep 0.05; done; kill -$sig \$PPID; sleep 5'" Enter
    wait_for 'Spanish Lexivante 3.11' || fail "the banner before SIG$sig"
    touch "$WORK/sig.go"
    wait_for '^user\$$' || fail "the pane's prompt after SIG$sig"
    T send-keys -t lex "echo sig-rc=\$?; stty -g > modes.after" Enter
    if ! wait_for 'sig-rc=1[0-9][0-9]'; then fail "SIG$sig did not end lexivant"; continue; fi
    wait_filled "$WORK/modes.after" || fail "the modes after SIG$sig were not saved"
    if cmp -s "$WORK/modes.before" "$WORK/modes.after"; then pass "modes restored after SIG$sig"; else fail "modes after SIG$sig"; fi
done

if [ "$FAILS" -ne 0 ]; then echo "$FAILS check(s) failed"; exit 1; fi
echo "all checks passed"

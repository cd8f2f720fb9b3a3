#!/usr/bin/env bash
# End-to-end: keys that arrive together, in one write to the terminal, as a
# paste, a key macro or a laggy link delivers them; each burst is one tmux
# command line, so lexivant reads it in one go. Around bash: accent entry
# with the letter, the mark and the next letters in one write (n ~ os gives
# ños, ? ? Que gives ¿Que, e ' xyz gives éxyz); a word and its hot key in
# one write (the window opens on the word, not on a prompt for one); Enter
# in a window, the next window's hot key and its first key in one write
# (the insertion is typed first, the next window opens on it and its prompt
# gets none of the fed keys); 200 letters and the end of the command line
# in one write while an insertion is fed (nothing lost, nothing ahead of
# the insertion); in a definition prompt, nin + Alt+A + ~os in one write
# stores niños. Around vim in insert mode: the accent bursts and a word
# typed with its hot key and Enter. Then a host whose echo lags 150 ms: the
# window still opens on the word typed 50 ms before its hot key. Runs on a
# copy of the program directory (the definition is written there).
# Usage: key_bursts_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"

copy_program_dir
LEX="$PROG/LEXIVANT.EXE"
command -v vim >/dev/null || { echo "FAIL: vim is not installed"; exit 1; }
command -v python3 >/dev/null || { echo "FAIL: python3 is not installed"; exit 1; }

X200=$(printf 'x%.0s' $(seq 200))
window_on() { wait_for 'Spanish to English Dictionary' && on_screen "│ $1 "; }
leave_window() {
    T send-keys -t lex Escape
    wait_gone 'Spanish to English Dictionary' || fail "the window closes ($1)"
}
# The letter, the mark and more letters, each accent in one write.
accent_bursts() {
    T send-keys -t lex -l 'n' \; send-keys -t lex M-a \; send-keys -t lex -l '~os'
    T send-keys -t lex -l ' ?' \; send-keys -t lex M-a \; send-keys -t lex -l '?Que'
    T send-keys -t lex -l ' e' \; send-keys -t lex M-a \; send-keys -t lex -l "'xyz"
}

start_host

# ---- bash: accent entry among the keys of one write ------------------------------------------------
T send-keys -t lex -l 'printf %s '
wait_for '^host\$ printf %s *$' || fail "the host shows what was typed"
accent_bursts
wait_for '^host\$ printf %s ños ¿Que éxyz$' && pass "bash: the accented letters in place, the letters after them in order" \
    || fail "bash: accent entry in a burst"
T send-keys -t lex C-u
wait_for '^host\$ *$' || fail "the line cleared"

# ---- A word and its hot key in one write ---------------------------------------------------------------
T send-keys -t lex -l 'echo una casa' \; send-keys -t lex M-s
if window_on casa; then
    pass "a word typed with its hot key: the window opens on it"
else
    fail "the word typed with its hot key was missed"
fi
off_screen 'Spanish word:' && pass "no prompt for a word" || fail "the prompt for a word"
leave_window "casa"
T send-keys -t lex C-u \; send-keys -t lex -l 'echo la casa' \; send-keys -t lex M-s Enter
wait_for '^host\$ echo la house$' && pass "word, hot key and Enter in one write: house typed" \
    || fail "word, hot key and Enter in one write"

# ---- Enter, the next hot key and its first key in one write ---------------------------------------------
T send-keys -t lex C-u \; send-keys -t lex -l 'echo xx casa'
wait_for '^host\$ echo xx casa$' || fail "the line for the next burst"
T send-keys -t lex M-s
window_on casa || fail "the window on casa"
T send-keys -t lex End
# marries (casa's verb in its person) is no Spanish word: the next window's
# spelling guess is declined (n), then a.
T send-keys -t lex Enter M-s n a
wait_for ' Adding to Auxiliary Dictionary ' || fail "the second window's definition prompt"
wait_for '^host\$ echo xx marries$' && pass "the insertion reached the host before the next window" \
    || fail "the fed keys went elsewhere"
on_screen '│ marries: *│' && pass "the next window works on the word typed; its prompt is empty" \
    || fail "the definition prompt got fed keys"
T send-keys -t lex Escape
wait_gone ' Adding to Auxiliary Dictionary ' || fail "the prompt closes"
wait_for '^host\$ echo xx marries$' || fail "the host's line after the prompt"

# ---- 200 letters in one write while an insertion is fed -----------------------------------------------
T send-keys -t lex C-u \; send-keys -t lex -l 'echo casa'
wait_for '^host\$ echo casa$' || fail "the line for the long burst"
T send-keys -t lex M-s
window_on casa || fail "the window on casa for the long burst"
T send-keys -t lex Enter \; send-keys -t lex -l "$X200 > long.txt" \; send-keys -t lex Enter
wait_file "$WORK/long.txt" && wait_until 5 test "$(cat "$WORK/long.txt" 2>/dev/null)" = "house$X200" \
    && pass "200 letters typed during an insertion follow it whole, in order" \
    || fail "the long burst: '$(cat "$WORK/long.txt" 2>/dev/null)'"
T send-keys -t lex 'clear' Enter
wait_for '^host\$ *$' || fail "cleared after the long burst"

# ---- Accent entry in a definition prompt, in one write -------------------------------------------------
T send-keys -t lex C-u \; send-keys -t lex -l 'echo zzqq'
wait_for '^host\$ echo zzqq$' || fail "the line for the definition"
T send-keys -t lex M-s
wait_for 'Not in dictionary' || fail "zzqq not found"
T send-keys -t lex a
wait_for ' Adding to Auxiliary Dictionary ' || fail "the definition prompt for zzqq"
T send-keys -t lex -l 'nin' \; send-keys -t lex M-a \; send-keys -t lex -l '~os'
wait_for '│ zzqq: niños *│' && pass "the prompt: the accented letter before the letters typed after it" \
    || fail "the definition prompt's burst"
T send-keys -t lex Enter
wait_gone ' Adding to Auxiliary Dictionary ' || fail "the definition prompt closes"
wait_until 5 test "$(od -An -tx1 "$PROG/SPANENG.AUX" 2>/dev/null | tr -d ' \n')" = 7a7a71712f6e69c3b16f735c0d0a \
    && pass "SPANENG.AUX holds zzqq/niños" || fail "SPANENG.AUX: $(od -c "$PROG/SPANENG.AUX" 2>&1 | head -3)"
T send-keys -t lex C-u \; send-keys -t lex 'clear' Enter
wait_for '^host\$ *$' || fail "cleared after the definition"

# ---- vim: the same in insert mode -------------------------------------------------------------------------
T send-keys -t lex 'clear; vim -u NONE -N -i NONE v.txt' Enter
wait_for '"v.txt" \[New\]' || fail "vim started"
T send-keys -t lex -l 'i'
wait_for '-- INSERT --' || fail "vim: insert mode"
accent_bursts
wait_for '^ños ¿Que éxyz$' && pass "vim: accent entry in bursts" || fail "vim: accent entry in a burst"
T send-keys -t lex -l ' casa' \; send-keys -t lex M-s Enter
wait_for '^ños ¿Que éxyz house$' && pass "vim: a word, its hot key and Enter in one write" \
    || fail "vim: the word typed with its hot key"
T send-keys -t lex Escape
wait_gone '-- INSERT --' || fail "vim: insert mode left"
T send-keys -t lex -l ':wq'
T send-keys -t lex Enter
wait_for '^host\$' || fail "vim: written and left"
[ "$(cat "$WORK/v.txt")" = 'ños ¿Que éxyz house' ] && pass "vim wrote what the screen showed" \
    || fail "vim's file: $(cat "$WORK/v.txt")"

# ---- A host whose echo lags 150 ms ------------------------------------------------------------------------
cat > "$WORK/lag.py" <<'PY'
import os, sys, time, termios, tty
old = termios.tcgetattr(0)
tty.setraw(0)
try:
    os.write(1, b"lag$ ")
    while True:
        data = os.read(0, 1024)
        if b"\x03" in data:
            break
        time.sleep(0.15)
        os.write(1, data)
finally:
    termios.tcsetattr(0, termios.TCSADRAIN, old)
PY
T send-keys -t lex 'clear; python3 lag.py' Enter
wait_for '^lag\$' || fail "the lagging host started"
T send-keys -t lex -l 'casa'
sleep 0.05
T send-keys -t lex M-s
if window_on casa; then
    pass "the word typed 50 ms before the hot key, echoed 150 ms late, is looked up"
else
    fail "the lagging host's word was missed"
fi
off_screen 'Spanish word:' || fail "the lagging host: a prompt for a word"
leave_window "the lagging host"
T send-keys -t lex C-c
wait_for 'lag\$ casahost\$' || fail "the lagging host ended"
T send-keys -t lex 'clear' Enter
wait_for '^host\$ *$' || fail "cleared at the end"

finish

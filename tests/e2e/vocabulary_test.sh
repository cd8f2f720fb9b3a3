#!/usr/bin/env bash
# End-to-end: the vocabulary log in a real terminal. Inside lexivant, casa
# is looked up in bash's line and house typed in its place, dog is looked
# up and the window left with Esc; lexivant --history (run inside the host
# and to a pipe) lists dog, then casa; --history --anki gives casa with
# house on its back; the log is 0600 in a 0700 directory. A second session
# with LEXIVANT_LOG=0 adds nothing. A symbolic link planted in the log's
# place is neither written through nor emptied; under a file-size limit a
# line is written whole or not at all. Driven in tmux on a private
# socket.
# Usage: vocabulary_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"

need_dictionaries
start_host_bash
DIR="$WORK/.local/share/lexivante"
LOG="$DIR/vocabulary.tsv"

# ---- casa looked up, house typed --------------------------------------------------------------
T send-keys -t lex 'echo casa'
wait_for 'host\$ echo casa$' || fail "the host shows what was typed"
T send-keys -t lex M-s
wait_for 'Spanish to English Dictionary' || fail "Alt+S opens the window on casa"
T send-keys -t lex Enter
wait_for 'host\$ echo house$' && pass "house typed in place of casa" || fail "the translation in the host"
wait_file "$LOG" && pass "the log is written on Enter" || fail "no log at $LOG"

# ---- dog looked up, the window left with Esc ----------------------------------------------------
T send-keys -t lex C-u 'echo dog'
wait_for 'host\$ echo dog$' || fail "dog typed"
T send-keys -t lex M-e
wait_for 'English to Spanish Dictionary' || fail "Alt+E opens the window on dog"
T send-keys -t lex Escape
wait_gone 'English to Spanish Dictionary' || fail "Esc closes the window"
wait_until 5 grep -q 'en-es	dog' "$LOG" 2>/dev/null || fail "dog was not logged"
grep -q "	en-es	dog	dog		noun$" "$LOG" && pass "dog logged with no translation" || fail "dog's line: $(cat "$LOG")"
grep -Eq "^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:]{8}[+-][0-9]{2}:[0-9]{2}	es-en	casa	casa	house	noun \(f\)$" "$LOG" \
    && pass "casa logged with its time, house and its gender" || fail "casa's line: $(cat "$LOG")"

# ---- the modes ------------------------------------------------------------------------------------
[ "$(stat -c %a "$LOG")" = 600 ] && pass "the log's mode is 0600" || fail "the log's mode is $(stat -c %a "$LOG")"
[ "$(stat -c %a "$DIR")" = 700 ] && pass "its directory's mode is 0700" || fail "the directory's mode is $(stat -c %a "$DIR")"

# ---- --history in the host, to a pipe --------------------------------------------------------------
T send-keys -t lex C-u "$LEX --history | cat" Enter
if wait_for '^ *1  dog  *en-es$' && wait_for '^ *1  casa  *es-en  house$'; then
    first=$(screen | grep -n -E '^ *1  (dog|casa) ' | head -1)
    case "$first" in *dog*) pass "--history lists dog, then casa" ;; *) fail "--history's order" ;; esac
else
    fail "--history in the host"
fi
deck=$(HOME="$WORK" "$LEX" --history --anki 2>/dev/null | cat)
printf '%s\n' "$deck" | grep -qx "casa (f)	house (noun)	lexivante" && pass "--anki: casa with house on its back" \
    || fail "the deck: $deck"
printf '%s\n' "$deck" | grep -qx '#separator:tab' && pass "--anki: a tab-separated deck" || fail "the deck's header"

T send-keys -t lex C-u 'exit 0' Enter
wait_for 'rc=0' && pass "the host ends, lexivant with it" || fail "exit"

# ---- LEXIVANT_LOG=0: nothing written -------------------------------------------------------------------
before=$(cat "$LOG")
restart_host LEXIVANT_LOG=0
look_up perro M-s
T send-keys -t lex Enter
wait_for 'host\$ echo dog$' && pass "the lookup works with the log off" || fail "perro's translation"
T send-keys -t lex C-u 'exit 0' Enter
wait_for 'rc=0' || fail "the second session ends"
[ "$(cat "$LOG")" = "$before" ] && pass "LEXIVANT_LOG=0: nothing written" || fail "the log grew: $(cat "$LOG")"

# ---- --history --clear asks, --yes does not ------------------------------------------------------------
echo n | HOME="$WORK" "$LEX" --history --clear 2>/dev/null
[ "$(cat "$LOG")" = "$before" ] && pass "--clear answered no keeps the log" || fail "the log changed on no"
HOME="$WORK" "$LEX" --history --clear --yes 2>/dev/null </dev/null
[ -f "$LOG" ] && [ ! -s "$LOG" ] && [ "$(stat -c %a "$LOG")" = 600 ] && pass "--clear --yes empties it, 0600 still" \
    || fail "after --clear --yes: $(ls -l "$LOG")"

# ---- The file-size limit (prlimit --fsize) falls inside a line: nothing of it stays ----------------
for i in 1 2 3 4 5 6; do printf '2026-12-20T10:00:00+01:00\tes-en\tgato\tgato\tcat\tnoun (m)\n'; done > "$LOG"
before=$(cat "$LOG")
limit=$(( $(stat -c %s "$LOG") + 20 ))
restart_host prlimit --fsize=$limit
look_up casa M-s
T send-keys -t lex Enter
wait_for 'host\$ echo house$' && pass "the lookup works under the file-size limit" || fail "casa's translation"
T send-keys -t lex C-u 'exit 0' Enter
wait_for 'rc=0' || fail "the limited session ends"
[ "$(cat "$LOG")" = "$before" ] && pass "the line the limit cut is taken out again" || fail "a torn line: $(tail -c 80 "$LOG")"
said=$(HOME="$WORK" "$LEX" --history 2>&1 </dev/null)
echo "$said" | grep -q 'cannot write to .*vocabulary.tsv: file too large' \
    && pass "--history tells the line was lost to the limit" || fail "--history said: $said"

# ---- A symbolic link planted in the log's place is never followed ----------------------------------
echo "the user's own text" > "$WORK/victim.txt"
rm -f "$LOG"
ln -s "$WORK/victim.txt" "$LOG"
restart_host
look_up gato M-s
T send-keys -t lex Enter
wait_for 'host\$ echo cat$' && pass "the lookup works with a link in the log's place" || fail "gato's translation"
T send-keys -t lex C-u 'exit 0' Enter
wait_for 'rc=0' || fail "the third session ends"
[ "$(cat "$WORK/victim.txt")" = "the user's own text" ] && pass "the file the link names is untouched" \
    || fail "the link was followed: $(cat "$WORK/victim.txt")"
said=$(HOME="$WORK" "$LEX" --history 2>&1 </dev/null)
echo "$said" | grep -q 'cannot open .*vocabulary.tsv: a symbolic link, not followed' \
    && pass "--history tells the lookup was not kept, and why" || fail "--history said: $said"
HOME="$WORK" "$LEX" --history --clear --yes </dev/null >/dev/null 2>&1
[ "$(cat "$WORK/victim.txt")" = "the user's own text" ] && pass "--clear --yes does not empty it either" \
    || fail "--clear emptied the file the link names"

report

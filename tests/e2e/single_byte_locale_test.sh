#!/usr/bin/env bash
# End-to-end: a host in a single-byte locale (LANG=C). Its output that is
# valid UTF-8 shows as UTF-8, as terminals show it; bytes that are not show
# as their Latin-1 letters; what the user types echoes as typed; and a
# translation with an accent reaches the host and shows.
# Usage: single_byte_locale_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"

start_host 100 30 C

T send-keys -t lex "printf 'el ni\\303\\261o\\n'" Enter
wait_for '^el niño$' && pass "UTF-8 output shows as UTF-8" || fail "UTF-8 output"
T send-keys -t lex "printf 'caf\\351 a\\361o\\n'" Enter
wait_for '^café año$' && pass "Latin-1 bytes show as their letters" || fail "Latin-1 output"
T send-keys -t lex 'clear' Enter
wait_for '^host\$ *$' || fail "the screen cleared"
T send-keys -t lex 'echo ñá'
wait_for '^host\$ echo ñá *$' && pass "typed letters echo as typed" || fail "the echo of ñá"
T send-keys -t lex Enter
wait_for '^ñá$' && pass "and reach the host as typed" || fail "the host's output of ñá"

# A translation with an accent, typed into the host by the system. (The
# host reads a line from the terminal itself: bash's own line editor takes
# 8-bit bytes for Meta keys in this locale once it has edited a line.)
T send-keys -t lex 'clear; read x; echo "[$x]"' Enter
wait_gone 'host\$' || fail "the screen cleared"
T send-keys -t lex 'tree'
wait_for '^tree$' || fail "tree typed"
T send-keys -t lex M-e
wait_for 'English to Spanish Dictionary' || fail "no window after Alt+E"
T send-keys -t lex Enter
wait_for '^árbol *$' && pass "the translation shows with its accent" || fail "árbol in the host"
T send-keys -t lex Enter
wait_for '^\[árbol\]$' && pass "the host received árbol" || fail "the host's output of árbol"

finish

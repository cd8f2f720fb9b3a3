#!/usr/bin/env bash
# End-to-end: the program's own files and what it types, against a hostile
# setting. (1) Started from a folder that holds another LEXIVANT.EXE and a
# broken SPANENG.DIC, the program reads the data beside its executable and
# saves its configuration into its own file, whose path is longer than 100
# characters; the other folder stays as it was. (2) A dictionary crafted to
# type a command (a translation holding CR touch PWNED CR, its checksum
# made right) is refused as damaged, and an auxiliary line holding one is
# passed over: nothing is run. (3) LEXIVANT_MODULE set by hand to a live
# process does not refuse a start.
# Usage: own_files_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"

need_dictionaries
DEEP="$WORK/a-folder-whose-name-is-rather-long/and-another-one-below-it/and-then-the-program-folder"
mkdir -p "$DEEP"
for f in LEXIVANT.EXE ENGSPAN.DIC SPANENG.DIC LEXIVANT.HLP; do cp "$BIN/$f" "$DEEP/"; done
[ ${#DEEP} -gt 100 ] || fail "the program folder's path is only ${#DEEP} characters"
DECOY="$WORK/decoy"
mkdir -p "$DECOY"
: > "$DECOY/LEXIVANT.EXE"
echo "not a dictionary" > "$DECOY/SPANENG.DIC"

# ---- (1) Another LEXIVANT.EXE in the current folder; a long path -------------------------------
T new-session -d -s lex -x 100 -y 30 \
    "env -i HOME=$WORK PATH=/usr/bin:/bin TERM=xterm-256color LANG=C.UTF-8 PS1='user\$ ' bash --norc --noprofile"
wait_for '^user\$' || fail "the pane's shell did not start"
T send-keys -t lex "cd $DECOY && clear && PS1='host\$ ' $DEEP/LEXIVANT.EXE -- bash --norc --noprofile; echo rc=\$?" Enter
wait_for '^host\$' || fail "the host's prompt never came"
T send-keys -t lex 'clear' Enter
wait_for '^host\$ *$' || fail "the host's screen cleared"
look_up casa M-s
wait_for 'Spanish to English Dictionary' && wait_for 'house' \
    && pass "the dictionary beside the executable is read, not the one in the current folder" \
    || fail "the lookup did not use the program's own dictionary"
T send-keys -t lex Escape
wait_gone 'Spanish to English Dictionary' || fail "the window closes"
T send-keys -t lex C-u M-m
wait_for 'Configure  Unload' || fail "no menu after Alt+M"
T send-keys -t lex c
wait_for 'Configuration Menu' || fail "no configuration menu"
T send-keys -t lex Up Up Up Enter
wait_for 'Configuration data saved\.\.\.' 3 && pass "the save into a path of ${#DEEP}+ characters works" \
    || fail "the save failed"
wait_gone 'Configuration data saved' 3 || fail "the saved message stays"
T send-keys -t lex Escape
wait_gone 'Configuration Menu' || fail "Esc leaves the configuration menu"
T send-keys -t lex Escape
wait_gone 'Configure  Unload' || fail "Esc leaves the main menu"
[ ! -s "$DECOY/LEXIVANT.EXE" ] && pass "the LEXIVANT.EXE of the current folder is left alone" \
    || fail "the save wrote into the current folder's LEXIVANT.EXE"
cmp -s "$DEEP/LEXIVANT.EXE" "$BIN/LEXIVANT.EXE" && pass "the program's own file holds the block saved" \
    || fail "the program's own file differs from the one it was copied from"
T send-keys -t lex 'exit 0' Enter
wait_for 'rc=0' || fail "the host ends, lexivant with it"

# ---- (2) A dictionary and an auxiliary line crafted to type a command ----------------------------
python3 - "$DEEP/SPANENG.DIC" <<'PY' || fail "the dictionary could not be crafted"
import struct, sys
path = sys.argv[1]
d = bytearray(open(path, 'rb').read())
g32 = lambda at: struct.unpack_from('<I', d, at)[0]
index, count = g32(28), g32(12)
for i in range(count):
    at = g32(index + 4 * i)
    if d[at + 3] == 4 and d[at + 4:at + 8] == b'casa':
        text = at + 9
        d[text + 1:text + 16] = b'\r touch PWNED \r'
        break
else:
    sys.exit(1)
def mix(x):
    m = (1 << 64) - 1
    x ^= x >> 30; x = (x * 0xBF58476D1CE4E5B9) & m
    x ^= x >> 27; x = (x * 0x94D049BB133111EB) & m
    return x ^ (x >> 31)
def checksum(b):
    m = (1 << 64) - 1
    s, ss = [1, 2, 3, 4], [0, 0, 0, 0]
    i = 0
    while i + 32 <= len(b):
        for k in range(4):
            s[k] = (s[k] + struct.unpack_from('<Q', b, i + 8 * k)[0]) & m
            ss[k] = (ss[k] + s[k]) & m
        i += 32
    h = mix(len(b))
    for k in range(4):
        h = mix(mix(h ^ s[k]) ^ ss[k])
    while i < len(b):
        h = ((h ^ b[i]) * 0x100000001B3) & m
        i += 1
    return mix(h) & 0xFFFFFFFF
header = bytearray(d[:64]); header[44:48] = b'\0\0\0\0'
parts = struct.pack('<II', checksum(bytes(header)), checksum(bytes(d[64:])))
struct.pack_into('<I', d, 44, checksum(parts))
open(path, 'wb').write(d)
PY
printf 'perro/\r touch PWNED2 \r\\\r\n' > "$DEEP/SPANENG.AUX"
PROGRAM="$DEEP/LEXIVANT.EXE"
T send-keys -t lex "cd $WORK" Enter
restart_host
T send-keys -t lex 'echo casa'
wait_for '^host\$ echo casa$' || fail "casa typed"
T send-keys -t lex M-s
wait_for 'SPANENG.DIC in .* is missing or damaged' && pass "the crafted dictionary is refused as damaged" \
    || fail "the crafted dictionary was used"
T send-keys -t lex Escape
wait_gone 'is missing or damaged' || fail "Esc leaves the prompt"
T send-keys -t lex Enter
wait_for '^casa$' || fail "the host did not run its line"
sleep 0.3
[ ! -e "$WORK/PWNED" ] && pass "nothing typed from the crafted translation" || fail "the host ran touch PWNED"
T send-keys -t lex 'exit 0' Enter
wait_for 'rc=0' || fail "the host ends"
cp "$BIN/SPANENG.DIC" "$DEEP/"
restart_host
look_up perro M-s
wait_for 'Quorvane Spanish to English' && pass "the auxiliary line holding a command is passed over" \
    || fail "the auxiliary entry was shown"
T send-keys -t lex Enter
wait_for '^host\$ echo dog$' && pass "the dictionary's own translation is typed" || fail "dog was not typed"
T send-keys -t lex Enter
wait_for '^dog$' || fail "the host did not run its line"
[ ! -e "$WORK/PWNED2" ] && pass "nothing typed from the auxiliary line" || fail "the host ran touch PWNED2"
T send-keys -t lex 'exit 0' Enter
wait_for 'rc=0' || fail "the host ends"

# ---- (3) LEXIVANT_MODULE set by hand ---------------------------------------------------------------
T send-keys -t lex "clear; sleep 60 & LEXIVANT_MODULE=\"SPANISH LEXIVANTE:\$!\" $DEEP/LEXIVANT.EXE -- sh -c 'exit 5'; echo hand=\$?" Enter
wait_for 'hand=' || fail "the program with a hand-set LEXIVANT_MODULE did not end"
screen | grep -q 'hand=5' && ! screen | grep -q 'already loaded' \
    && pass "a variable naming some live process refuses nothing" || fail "refused by a hand-set variable"
T send-keys -t lex "clear; LEXIVANT_MODULE=\"SPANISH LEXIVANTE:\$\$\" $DEEP/LEXIVANT.EXE -- sh -c 'exit 6'; echo parent=\$?" Enter
wait_for 'parent=' || fail "the program naming its parent shell did not end"
screen | grep -q 'parent=6' && pass "a variable naming the parent shell, which is not this program, refuses nothing" \
    || fail "refused by a variable naming the shell"
report

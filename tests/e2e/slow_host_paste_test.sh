#!/usr/bin/env bash
# End-to-end: pastes into a host that reads slowly. The host (a small line
# editor in Python, bracketed paste on) reads at most 4 KiB every 40 ms and
# logs every byte it gets; lexivant has to hold back what it cannot take.
#  - A paste of 400 KB arrives whole between its markers, nothing of it
#    after its end marker as keys, and a key typed right after the paste
#    comes after it: the user's terminal waits while the host is behind.
#  - 60 KB typed as keys (no paste) arrive whole and in order.
#  - A paste and a key typed while an insertion is being fed into the host
#    (casa -> house, the host reading a key every 40 ms): the insertion
#    first, then the paste whole, then the key.
# Usage: slow_host_paste_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"
need_dictionaries
command -v python3 >/dev/null || { echo "FAIL: python3 is not installed"; exit 1; }

LOG="$WORK/host.log"
cat > "$WORK/slowhost.py" <<'PY'
import os, sys, time, tty
tty.setraw(0)
os.write(1, b"\033[?2004h\033[H\033[2J")
log = open(sys.argv[1], "ab", buffering=0)
chunk, pause = int(sys.argv[2]), float(sys.argv[3])
line = 0
esc = False
while True:
    data = os.read(0, chunk)
    if not data:
        break
    log.write(data)
    echo = b""
    for b in data:
        if b == 27 or esc:  # a paste marker: not shown
            esc = b != ord("~")
        elif b in (8, 127):
            if line:
                line -= 1
                echo += b"\b \b"
        elif b == 13:
            line = 0
            echo += b"\r\n"
        elif 32 <= b < 127 and line < 60:
            line += 1
            echo += bytes([b])
    os.write(1, echo)
    time.sleep(pause)
PY

# What the host got, checked by a script of its own: the log from the
# first begin marker holds the paste's bytes and then the text given.
cat > "$WORK/check.py" <<'PY'
import hashlib, sys
log = open(sys.argv[1], "rb").read()
paste = open(sys.argv[2], "rb").read()
after = sys.argv[3].encode()
begin, end = b"\033[200~", b"\033[201~"
at = log.find(begin)
if at < 0:
    sys.exit("no begin marker (%d bytes logged)" % len(log))
body = log[at + len(begin):]
stop = body.find(end)
if stop < 0:
    sys.exit("no end marker: %d of %d bytes arrived" % (len(body), len(paste)))
got, rest = body[:stop], body[stop + len(end):]
if got != paste:
    sys.exit("the paste arrived changed: %d bytes of %d, sha %s / %s"
             % (len(got), len(paste), hashlib.sha1(got).hexdigest()[:8], hashlib.sha1(paste).hexdigest()[:8]))
if rest != after:
    sys.exit("after the paste came %r (%d bytes), not %r" % (rest[:60], len(rest), after))
print("ok")
PY

# 400 KB of lines, each numbered (a shell would run them as commands if
# they came as keys).
python3 -c '
import sys
out = bytearray()
i = 0
while len(out) < 400000:
    out += b"echo line %06d of the big paste, nothing lost, nothing moved\n" % i
    i += 1
sys.stdout.buffer.write(bytes(out))' > "$WORK/big.txt"

T new-session -d -s lex -x 100 -y 30 \
    "env -i HOME=$WORK PATH=/usr/bin:/bin TERM=xterm-256color LANG=C.UTF-8 $LEX -- python3 $WORK/slowhost.py $LOG 4096 0.04; echo rc=\$?"
wait_until 5 test -e "$LOG" || fail "the slow host did not start"
sleep 0.3

# ---- 400 KB into the slow host, a key typed after it --------------------------------------------
T load-buffer -b big "$WORK/big.txt"
T paste-buffer -p -r -b big -t lex \; send-keys -t lex -l Z
if wait_until 60 grep -q Z "$LOG"; then
    if out=$(python3 "$WORK/check.py" "$LOG" "$WORK/big.txt" Z 2>&1); then
        pass "400 KB reach the slow host whole between the markers, the key after them"
    else
        fail "the big paste: $out"
    fi
else
    fail "the key after the big paste never reached the host ($(stat -c %s "$LOG") bytes logged)"
fi

# ---- 60 KB typed as keys into the slow host -----------------------------------------------------
# Far more than the pty and lexivant's own buffers hold: the user's terminal
# waits while the host is behind, and every key arrives, in order.
: > "$LOG"
keys=$(python3 -c 'print("".join("k%05d " % i for i in range(8600)))')
for ((at = 0; at < ${#keys}; at += 2000)); do  # (a tmux command holds at most some 16 KB)
    T send-keys -t lex -l "${keys:at:2000}"
done
T send-keys -t lex -l Q
if wait_until 60 grep -q Q "$LOG"; then
    if [ "$(cat "$LOG")" = "${keys}Q" ]; then pass "60 KB of keys typed into the slow host arrive whole, in order"
    else fail "the typed keys: $(stat -c %s "$LOG") bytes of $((${#keys} + 1)), changed or out of order"; fi
else
    fail "the last typed key never reached the host ($(stat -c %s "$LOG") bytes logged)"
fi

# ---- A paste and a key while an insertion is fed ----------------------------------------------------
T kill-session -t lex
: > "$LOG"
T new-session -d -s lex -x 100 -y 30 \
    "env -i HOME=$WORK PATH=/usr/bin:/bin TERM=xterm-256color LANG=C.UTF-8 $LEX -- python3 $WORK/slowhost.py $LOG 1 0.04; echo rc=\$?"
wait_until 5 test -e "$LOG" || fail "the slow host did not start again"
sleep 0.3
T send-keys -t lex -l 'casa'
wait_for '^casa$' || fail "casa typed"
T send-keys -t lex M-s
wait_for 'Spanish to English Dictionary' || fail "no window on casa"
: > "$LOG"
printf 'PASTE' > "$WORK/small.txt"
T load-buffer -b small "$WORK/small.txt"
T send-keys -t lex Enter \; paste-buffer -p -r -b small -t lex \; send-keys -t lex -l k
if wait_until 10 grep -q k "$LOG"; then
    got=$(python3 -c 'import sys; print(repr(open(sys.argv[1], "rb").read()))' "$LOG")
    if [ "$got" = "b'\\x7f\\x7f\\x7f\\x7fhouse\\x1b[200~PASTE\\x1b[201~k'" ]; then
        pass "the insertion first, then the paste whole, then the key typed after it"
    else
        fail "the order the host got: $got"
    fi
else
    fail "the key after the paste never reached the host"
fi
wait_for '^housePASTEk$' || fail "the host's line"
report

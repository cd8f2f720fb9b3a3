#!/usr/bin/env bash
# Whole-process lookup time of `lexivant --lookup en house` against its
# peers over the same FreeDict English-Spanish data: sdcv (the data
# converted to StarDict) and dict with a private dictd on a local port.
# Runs the three round-robin and prints each one's median and the ratios.
#
#   bash bench/lookup_vs_peers.sh [BUILD_DIR or PROGRAM_DIR] [RUNS]
#
# The peers are Debian's sdcv, dictd and dict (apt-get install sdcv dictd
# dict); they are only measured here, the build does not need them.
set -euo pipefail

dir=${1:-build}
runs=${2:-60}
word=house
lexivant=$dir/lexivant
[ -x "$lexivant" ] || lexivant=$dir/bin/lexivant
freedict=/usr/share/dictd/freedict-eng-spa

for tool in sdcv dictd dict python3; do
    command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] || {
        echo "lookup_vs_peers: skipped, $tool is missing (apt-get install sdcv dictd dict)"
        exit 0
    }
done
[ -x "$lexivant" ] || { echo "lookup_vs_peers: build $lexivant first" >&2; exit 2; }

work=$(mktemp -d /tmp/lex-bench-XXXXXX)
dictd_pid=
# The script's own status is kept: the dictd it ends is reaped here, and the
# status of that wait (143, killed by SIGTERM) is not the script's.
cleanup() {
    local status=$?
    if [ -n "$dictd_pid" ]; then
        kill "$dictd_pid" 2>/dev/null || true
        wait "$dictd_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT

# The FreeDict data as a StarDict dictionary for sdcv.
mkdir -p "$work/stardict"
python3 - "$freedict" "$work/stardict/fd-eng-spa" <<'EOF'
import gzip, struct, sys
src, dst = sys.argv[1], sys.argv[2]
B64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
def b64(s):
    v = 0
    for c in s:
        v = v * 64 + B64.index(c)
    return v
text = gzip.open(src + ".dict.dz").read()
entries = []
for line in open(src + ".index", encoding="utf-8"):
    word, off, length = line.rstrip("\n").split("\t")[:3]
    if word.startswith("00database"):
        continue
    entries.append((word, text[b64(off):b64(off) + b64(length)]))
entries.sort(key=lambda e: (e[0].encode().lower(), e[0].encode()))
data, idx = bytearray(), bytearray()
for word, body in entries:
    idx += word.encode() + b"\0" + struct.pack(">II", len(data), len(body))
    data += body
open(dst + ".dict", "wb").write(data)
open(dst + ".idx", "wb").write(idx)
open(dst + ".ifo", "w").write("StarDict's dict ifo file\nversion=2.4.2\nwordcount=%d\n"
                              "idxfilesize=%d\nbookname=fd-eng-spa\nsametypesequence=m\n"
                              % (len(entries), len(idx)))
EOF

# A private dictd serving the same files.
port=$((20000 + RANDOM % 20000))
cat > "$work/dictd.conf" <<EOF
global {
    listen_to 127.0.0.1
    port $port
}
access { allow 127.0.0.1 }
database fd-eng-spa {
    data  "$freedict.dict.dz"
    index "$freedict.index"
}
EOF
dictd_bin=$(command -v dictd || echo /usr/sbin/dictd)
chmod 755 "$work"  # dictd reads its configuration as its own user
"$dictd_bin" -c "$work/dictd.conf" -d nodetach 2>"$work/dictd.err" &
dictd_pid=$!
for _ in $(seq 50); do
    dict -h 127.0.0.1 -p "$port" -d fd-eng-spa "$word" >/dev/null 2>&1 && break
    sleep 0.1
done

python3 - "$runs" "$word" "$lexivant" "$work/stardict" "$port" <<'EOF'
import statistics, subprocess, sys, time
runs, word, lexivant, stardict, port = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]
commands = {
    "lexivant": [lexivant, "--lookup", "en", word],
    "sdcv": ["sdcv", "-n", "--data-dir", stardict, word],
    "dict": ["dict", "-h", "127.0.0.1", "-p", port, "-d", "fd-eng-spa", word],
}
for name, cmd in commands.items():  # each must find the word
    out = subprocess.run(cmd, capture_output=True, text=True)
    if word not in out.stdout:
        sys.exit("lookup_vs_peers: %s did not find %s:\n%s%s" % (name, word, out.stdout, out.stderr))
times = {name: [] for name in commands}
for _ in range(5):  # warm the caches
    for cmd in commands.values():
        subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
for _ in range(runs):
    for name, cmd in commands.items():
        start = time.perf_counter()
        subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times[name].append((time.perf_counter() - start) * 1000)
median = {name: statistics.median(t) for name, t in times.items()}
print("whole-process lookup of '%s', median of %d runs each:" % (word, runs))
for name in commands:
    print("  %-9s %7.2f ms" % (name, median[name]))
print("  lexivant / sdcv = %.2f" % (median["lexivant"] / median["sdcv"]))
print("  lexivant / dict = %.2f" % (median["lexivant"] / median["dict"]))
EOF

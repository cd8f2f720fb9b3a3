#!/usr/bin/env bash
# The terminal machine against its peers, measured side by side in one run:
#   throughput  cat of a large mixed ASCII and Spanish UTF-8 file through
#               lexivant, tmux (attached and detached, 80x25), a bare pty, and
#               a small C program that only reads a pty of its own (the pty
#               itself: what any relay can reach at best); then at 200x60,
#               where the host has the terminal's whole size, lexivant and
#               tmux attached and detached;
#   echo        keystroke echo latency (keys 5-15 ms apart) through lexivant,
#               tmux, script and no relay at all; then lexivant and tmux at
#               200x60;
#   memory      RSS and PSS of an idle lexivant session and an idle tmux
#               session (server and client), at 80x25 and at 200x60 (the
#               200x60 sessions with a screen full of text);
#   start-up    from starting the program to the host's first output, lexivant
#               and tmux new-session.
# Prints medians and the ratios against the peers.
# Usage: bench/term_bench.sh [BIN_DIR] [MEGABYTES]
set -euo pipefail
BIN=$(cd "${1:-build/bin}" && pwd)
MB=${2:-50}
WORK=$(mktemp -d /tmp/lex-bench-XXXXXX)
trap 'tmux -L lexbench kill-server 2>/dev/null || true; rm -rf "$WORK"' EXIT
export LEX="$BIN/lexivant" WORK MB LANG=C.UTF-8 LC_ALL=C.UTF-8

# The pty itself: a program that runs a command on a pty of its own and only
# reads it, as fast as the kernel lets it.
cat > "$WORK/ptyread.c" <<'C'
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
int main(int argc, char** argv) {
    (void)argc;
    struct winsize ws = {25, 80, 0, 0};
    int fd;
    pid_t pid = forkpty(&fd, 0, 0, &ws);
    if (pid == 0) { execvp(argv[1], argv + 1); _exit(127); }
    static char buf[1 << 16];
    while (read(fd, buf, sizeof buf) > 0) {}
    waitpid(pid, 0, 0);
    return 0;
}
C
export PTYREAD=""
if cc -O2 -o "$WORK/ptyread" "$WORK/ptyread.c" -lutil 2>/dev/null; then PTYREAD="$WORK/ptyread"; fi

python3 -u - <<'PY'
import os, time, fcntl, termios, struct, select, signal, statistics, subprocess, random, shutil

LEX = os.environ["LEX"]; WORK = os.environ["WORK"]; MB = int(os.environ["MB"])
ENV = dict(os.environ, TERM="xterm-256color", PS1="$ ")
ENV.pop("TMUX", None)
TMUX = ["tmux", "-L", "lexbench", "-f", "/dev/null"]

def spawn(argv, rows=25, cols=80):
    """Starts argv in a new session on a fresh pty of rows x cols (its
    controlling terminal); returns (pid, master fd). posix_spawn rather than
    fork: forking this interpreter would cost each subject a few ms."""
    master, slave = os.openpty()
    fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
    name = os.ttyname(slave)
    os.close(slave)
    pid = os.posix_spawnp(argv[0], argv, ENV, setsid=True,
                          file_actions=[(os.POSIX_SPAWN_OPEN, 0, name, os.O_RDWR, 0),
                                        (os.POSIX_SPAWN_DUP2, 0, 1), (os.POSIX_SPAWN_DUP2, 0, 2)])
    return pid, master

def drain(fd, until=None, timeout=10.0):
    """Reads fd; returns the bytes, stopping when `until` has appeared, at EOF or on timeout."""
    buf = b""; end = time.perf_counter() + timeout
    while True:
        left = end - time.perf_counter()
        if left <= 0: return buf
        r, _, _ = select.select([fd], [], [], left)
        if not r: return buf
        try: chunk = os.read(fd, 1 << 16)
        except OSError: return buf
        if not chunk: return buf
        if b"\x1b[c" in chunk: os.write(fd, b"\x1b[?62;22c")  # answer as a terminal does
        if until is None: continue  # a stream: only its end matters
        buf = buf[-4096:] + chunk
        if until in buf: return buf

def finish(pid, fd):
    os.close(fd)  # the subject's terminal goes away: it is hung up
    try: os.kill(pid, signal.SIGHUP)
    except ProcessLookupError: pass
    for _ in range(100):
        if os.waitpid(pid, os.WNOHANG)[0] == pid: break
        time.sleep(0.01)
    else:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
    subprocess.run(TMUX + ["kill-server"], stderr=subprocess.DEVNULL)

def median(xs): return statistics.median(xs)

def p99(xs):
    s = sorted(xs); return s[min(len(s) - 1, int(len(s) * 0.99))]

# ---- The file: mixed ASCII and Spanish UTF-8 -------------------------------------------------
big = os.path.join(WORK, "big.txt")
lines = ["El niño comió piña en la montaña, ¿verdad? ¡Sí, señor! %d\n",
         "The quick brown fox jumps over the lazy dog; line %d of the plain part\n",
         "Canción, corazón, acción: él está aquí; más allá, año %d\n",
         "\tcolumns\t%d\tand\ttabs\t0123456789 abcdefghijklmnopqrstuvwxyz\n"]
with open(big, "w", encoding="utf-8") as f:
    i = 0; size = 0
    while size < MB * 1000 * 1000:
        s = lines[i % 4] % i; f.write(s); size += len(s.encode()); i += 1
size = os.path.getsize(big)

# ---- Throughput ---------------------------------------------------------------------------
def run_until_exit(argv, rows=25, cols=80):
    pid, fd = spawn(argv, rows, cols)
    t0 = time.perf_counter()
    drain(fd, timeout=600)
    os.waitpid(pid, 0)
    t = time.perf_counter() - t0
    os.close(fd)
    return t

def tmux_detached(rows=25, cols=80):
    subprocess.run(TMUX + ["kill-server"], stderr=subprocess.DEVNULL)
    t0 = time.perf_counter()
    subprocess.run(TMUX + ["new-session", "-d", "-x", str(cols), "-y", str(rows),
                           "cat %s; tmux -L lexbench wait-for -S done" % big], env=ENV, check=True)
    subprocess.run(TMUX + ["wait-for", "done"], env=ENV, check=True)
    t = time.perf_counter() - t0
    subprocess.run(TMUX + ["kill-server"], stderr=subprocess.DEVNULL)
    return t

cat = "cat %s" % big
subjects = {
    "lexivant": lambda: run_until_exit([LEX, "--", "sh", "-c", cat]),
    "tmux attached": lambda: run_until_exit(TMUX + ["new-session", "-x", "80", "-y", "25", cat]),
    "tmux detached": tmux_detached,
    "bare pty": lambda: run_until_exit(["sh", "-c", cat]),
}
PTYREAD = os.environ["PTYREAD"]
if PTYREAD:
    subjects["the pty itself"] = lambda: run_until_exit([PTYREAD, "sh", "-c", cat])
RUNS = 5
through = {name: [] for name in subjects}
for _ in range(RUNS):
    for name, fn in subjects.items():  # interleaved, so that the machine's state is shared fairly
        through[name].append(size / fn() / 1e6)
print("Throughput: cat of a %.0f MB mixed ASCII/Spanish UTF-8 file, 80x25, median of %d (MB/s)" % (size / 1e6, RUNS))
for name in subjects:
    print("  %-15s %7.1f" % (name, median(through[name])))
lx = median(through["lexivant"])
print("  lexivant / tmux attached  %.2fx   (goal: at least 2x)" % (lx / median(through["tmux attached"])))
print("  lexivant / tmux detached  %.2fx" % (lx / median(through["tmux detached"])))
if PTYREAD:
    print("  lexivant / the pty itself %.2fx   (a program that only reads the pty)" % (lx / median(through["the pty itself"])))

# The same at 200x60: the host has the terminal's whole size.
big_subjects = {
    "lexivant": lambda: run_until_exit([LEX, "--", "sh", "-c", cat], 60, 200),
    "tmux attached": lambda: run_until_exit(TMUX + ["new-session", "-x", "200", "-y", "60", cat], 60, 200),
    "tmux detached": lambda: tmux_detached(60, 200),
}
big_through = {name: [] for name in big_subjects}
for _ in range(RUNS):
    for name, fn in big_subjects.items():
        big_through[name].append(size / fn() / 1e6)
print("Throughput at 200x60, median of %d (MB/s)" % RUNS)
for name in big_subjects:
    print("  %-15s %7.1f" % (name, median(big_through[name])))
blx = median(big_through["lexivant"])
print("  lexivant / tmux attached  %.2fx" % (blx / median(big_through["tmux attached"])))
print("  lexivant / tmux detached  %.2fx" % (blx / median(big_through["tmux detached"])))

# ---- Echo latency ---------------------------------------------------------------------------
ECHO_HOST = "stty raw -echo; exec cat"
def echo_latency(argv, keys=300, rows=25, cols=80):
    pid, fd = spawn(argv, rows, cols)
    drain(fd, timeout=1.5)
    lat = []
    letters = b"abcdefghijklmnopqrstuvwxyz"
    for i in range(keys):
        time.sleep(random.uniform(0.005, 0.015))
        drain(fd, timeout=0.0005)
        ch = letters[i % 26:i % 26 + 1]
        t0 = time.perf_counter()
        os.write(fd, ch)
        got = drain(fd, until=ch, timeout=2.0)
        if ch in got: lat.append((time.perf_counter() - t0) * 1e6)
    finish(pid, fd)
    return lat

echo_subjects = {
    "no relay": ["sh", "-c", ECHO_HOST],
    "script": ["script", "-qfc", ECHO_HOST, "/dev/null"],
    "tmux": TMUX + ["new-session", "-x", "80", "-y", "25", ECHO_HOST],
    "lexivant": [LEX, "--", "sh", "-c", ECHO_HOST],
}
KEYS = int(os.environ.get('KEYS', '300'))
echo = {name: echo_latency(argv, KEYS) for name, argv in echo_subjects.items()}
print("Echo latency: keys 5-15 ms apart, %d keys (microseconds)" % len(echo["lexivant"]))
for name in echo_subjects:
    print("  %-15s median %7.0f   p99 %7.0f" % (name, median(echo[name]), p99(echo[name])))
print("  lexivant / tmux median    %.2fx   (goal: at most 0.75x)" % (median(echo["lexivant"]) / median(echo["tmux"])))
print("  lexivant p99 / script p99 %.2fx   (goal: at most 1x)" % (p99(echo["lexivant"]) / p99(echo["script"])))
big_echo = {
    "tmux": echo_latency(TMUX + ["new-session", "-x", "200", "-y", "60", ECHO_HOST], KEYS, 60, 200),
    "lexivant": echo_latency([LEX, "--", "sh", "-c", ECHO_HOST], KEYS, 60, 200),
}
print("Echo latency at 200x60, %d keys (microseconds)" % len(big_echo["lexivant"]))
for name in big_echo:
    print("  %-15s median %7.0f   p99 %7.0f" % (name, median(big_echo[name]), p99(big_echo[name])))
print("  lexivant / tmux median    %.2fx" % (median(big_echo["lexivant"]) / median(big_echo["tmux"])))

# ---- Idle memory ------------------------------------------------------------------------------
def rss_pss(pids):
    rss = pss = 0
    for p in pids:
        with open("/proc/%d/smaps_rollup" % p) as f:
            for line in f:
                if line.startswith("Rss:"): rss += int(line.split()[1])
                elif line.startswith("Pss:"): pss += int(line.split()[1])
    return rss / 1024, pss / 1024

# The memory of a lexivant session and of a tmux session (server and
# client) running host (a shell command) at rows x cols, once it is idle.
def session_memory(host, rows, cols):
    pid, fd = spawn([LEX, "--", "sh", "-c", host], rows, cols)
    drain(fd, timeout=1.5)
    lex = rss_pss([pid])
    finish(pid, fd)
    pid, fd = spawn(TMUX + ["new-session", "-x", str(cols), "-y", str(rows), host], rows, cols)
    drain(fd, timeout=1.5)
    server = int(subprocess.run(TMUX + ["display-message", "-p", "#{pid}"], env=ENV,
                                capture_output=True, text=True).stdout.strip())
    tmux = rss_pss([pid, server])
    finish(pid, fd)
    return lex, tmux

def print_memory(title, lex, tmux, goal=""):
    print(title)
    print("  lexivant  RSS %5.1f  PSS %5.1f" % lex)
    print("  tmux      RSS %5.1f  PSS %5.1f" % tmux)
    print("  lexivant / tmux  RSS %.2fx  PSS %.2fx%s" % (lex[0] / tmux[0], lex[1] / tmux[1], goal))

print_memory("Idle memory (MB): lexivant itself; tmux server and client",
             *session_memory("exec sleep 1000", 25, 80), "   (goal: at most 0.5x)")
# 200x60, the screen filled with text (every row and column in use).
print_memory("Memory at 200x60, a full screen (MB)",
             *session_memory("seq -f '%0199.0f' 59; exec sleep 1000", 60, 200))

# ---- Start-up --------------------------------------------------------------------------------
READY = "printf READY; exec sleep 100"
def startup(argv):
    t0 = time.perf_counter()
    pid, fd = spawn(argv)
    got = drain(fd, until=b"READY", timeout=5)
    t = (time.perf_counter() - t0) * 1000
    finish(pid, fd)
    return t if b"READY" in got else float("nan")

RUNS = 21
starts = {"lexivant": [], "tmux new-session": [], "the host alone": []}
for _ in range(RUNS):  # interleaved
    starts["lexivant"].append(startup([LEX, "--", "sh", "-c", READY]))
    starts["tmux new-session"].append(startup(TMUX + ["new-session", "-x", "80", "-y", "25", READY]))
    starts["the host alone"].append(startup(["sh", "-c", READY]))
lx, tm, alone = (median(starts[k]) for k in ("lexivant", "tmux new-session", "the host alone"))
print("Start-up to the host's first output (sh -c 'printf READY'), median of %d (ms)" % RUNS)
for name in starts:
    print("  %-17s %6.2f" % (name, median(starts[name])))
print("  lexivant / tmux   %.2fx   (goal: at most 0.25x)" % (lx / tm))
print("  what each adds to the host alone: lexivant %.2f, tmux %.2f (%.2fx)" % (lx - alone, tm - alone, (lx - alone) / (tm - alone)))
PY

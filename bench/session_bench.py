#!/usr/bin/env python3
"""What a user feels in a session, each figure beside its peer in the same run:

  memory     two sessions open, every window opened once in each: lexivant's
             PSS per session (the shared copies of the dictionaries and the
             help file divided between the two) against tmux's (server and
             both clients, halved), tmux after its own windows (copy mode,
             the trees, the key list, the clock, the prompt, the menus,
             customize mode); medians of three rounds;
  wake-ups   an idle session's wake-ups a second (context switches), lexivant
             against tmux (server and client);
  pop-up     from the key to the window on the terminal: Alt+S's prompt, and
             Enter on a word to its dictionary window, against tmux drawing a
             menu (display-menu bound to the same key);
  typing     Enter in the lookup window to the translation in the host's
             hands (casa -> house, desafortunadamente -> unfortunately) at
             SLOW, NORMAL and FAST, against the same keys written at once;
  replace    replace mode over an 11-word line in bash, seconds a word at each
             speed, against the translated line written at once.

Usage: bench/session_bench.py [BIN_DIR] [RUNS] [SECTION...]
(sections: memory wakeups popups typing replace; all when none is named)
"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from ptyrun import ENV, Output, finish, median, memory, ratio, spawn, tmux_server_pid, wakeups  # noqa: E402

BIN = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/bin")
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 11
LEX = os.path.join(BIN, "lexivant")
if not os.access(LEX, os.X_OK):
    sys.exit("session_bench: build %s first" % LEX)
for tool in ("tmux", "bash"):
    if subprocess.run(["sh", "-c", "command -v " + tool], capture_output=True).returncode:
        print("session_bench: skipped, %s is missing" % tool)
        sys.exit(0)

WORK = tempfile.TemporaryDirectory(prefix="lex-bench-")
SOCKET = "lexbench-session-%d" % os.getpid()
TMUX_CONF = os.path.join(WORK.name, "tmux.conf")
with open(TMUX_CONF, "w") as f:
    # Esc is answered at once (the default waits half a second for a
    # sequence after it), and the menu stands where lexivant's window does.
    f.write("set -sg escape-time 10\n"
            "bind -n M-s display-menu -T Lookup -x 0 -y 0 house h '' home o ''\n")
TMUX = ["tmux", "-L", SOCKET, "-f", TMUX_CONF]
# A host that only takes keys: its screen cleared, so that every window is
# drawn over blanks (whole on the terminal, and its texts found there).
QUIET_HOST = "printf '\\033[H\\033[2J'; stty raw -echo; exec cat >/dev/null"


def lexivant(host=QUIET_HOST):
    pid, fd = spawn([LEX, "--", "sh", "-c", host])
    out = Output(fd)
    out.settle(0.5)
    return pid, fd, out


def keys(out, seq, marker=None, quiet=0.15, timeout=5.0):
    """Writes seq; waits for marker, then for quiet seconds without output."""
    out.forget()
    os.write(out.fd, seq)
    if marker and out.wait_for(marker, timeout) is None:
        raise SystemExit("session_bench: %r never showed %r; the screen's last text:\n%s"
                         % (seq, marker, out.text()[-800:]))
    out.settle(quiet)


# ---- Memory after every window, two sessions open ---------------------------------------------

# Each window, the keys that open it and a text it shows; Esc closes it
# (accent entry beeps first, then goes: its Esc is given longer).
LEX_WINDOWS = [
    (b"\x1bs", "Spanish word:"), (b"casa\r", "Spanish to English Dictionary"), (b"\x1b", None),
    (b"\x1be", "English word:"), (b"house\r", "English to Spanish Dictionary"), (b"\x1b", None),
    (b"\x1bt", "Topics"), (b"\r", "personal a"), (b"\x1b", None), (b"\x1b", None),
    (b"\x1bv", "Spanish Verb:"), (b"hablar\r", "Verb Tenses"), (b"\x1b", None), (b"\x1b", None),
    (b"\x1bm", "Spanish Lexivante"), (b"c", "Configuration Menu"), (b"\x1bOP", None),
    (b"\x1b", None), (b"\x1b", None), (b"\x1b", None),
    (b"\x1ba", "ACCENT"), (b"\x1b", None, 0.6),
    (b"\x1br", "Replace Word-For-Word"), (b"\x1b", None),
]
# tmux's own: copy mode, the session tree, the key list, the clock, the
# command prompt, the window tree, the window and pane menus, customize mode.
TMUX_WINDOWS = [b"\x02[", b"q", b"\x02s", b"q", b"\x02?", b"q", b"\x02t", b"q", b"\x02:", b"\x03",
                b"\x02w", b"q", b"\x02<", b"q", b"\x02>", b"q", b"\x02C", b"q"]


def lexivant_after_windows():
    """Two lexivant sessions after every window: memory a session (MB)."""
    sessions = [lexivant() for _ in range(2)]
    for pid, fd, out in sessions:
        for seq, marker, *quiet in LEX_WINDOWS:
            keys(out, seq, marker, *quiet)
    lex = [memory([pid]) for pid, _, _ in sessions]
    for pid, fd, _ in sessions:
        finish(pid, fd)
    return {k: (lex[0][k] + lex[1][k]) / 2 for k in lex[0]}


def tmux_after_windows():
    """Two tmux clients after tmux's own windows: server and both clients, halved (MB)."""
    clients = []
    for _ in range(2):
        pid, fd = spawn(TMUX + ["new-session", "-x", "80", "-y", "25", QUIET_HOST])
        out = Output(fd)
        out.settle(0.5)
        clients.append((pid, fd, out))
    server = tmux_server_pid(SOCKET)
    for _, _, out in clients:
        for seq in TMUX_WINDOWS:
            keys(out, seq)
    tmux = memory([server] + [pid for pid, _, _ in clients])
    for pid, fd, _ in clients:
        finish(pid, fd)
    subprocess.run(TMUX + ["kill-server"], stderr=subprocess.DEVNULL)
    return {k: v / 2 for k, v in tmux.items()}


def memory_after_windows(rounds=3):
    # Rounds of each in turn; tmux's PSS moves with the other tmux
    # processes on the machine that share its pages.
    lex, tmux = [], []
    for _ in range(rounds):
        lex.append(lexivant_after_windows())
        tmux.append(tmux_after_windows())
    lx = {k: median([m[k] for m in lex]) for k in lex[0]}
    tm = {k: median([m[k] for m in tmux]) for k in tmux[0]}
    print("Memory after every window, two sessions open (MB a session, median of %d rounds; tmux: server" % rounds)
    print("and both clients, halved, after its own windows)")
    for name, m, runs in (("lexivant", lx, lex), ("tmux", tm, tmux)):
        print("  %-9s PSS %5.2f (%.2f-%.2f) = own data %4.2f + code and libraries %4.2f + shared copies %4.2f"
              % (name, m["pss"], min(r["pss"] for r in runs), max(r["pss"] for r in runs), m["anon"], m["file"],
                 m["shmem"]))
    print("  lexivant / tmux  PSS %.2fx   (goal: at most 1.5x)" % ratio(lx["pss"], tm["pss"]))
    print("  lexivant / tmux  data (own and shared copies, without code) %.2fx"
          % ratio(lx["anon"] + lx["shmem"], tm["anon"] + tm["shmem"]))


# ---- Idle wake-ups ---------------------------------------------------------------------------------

def idle_wakeups(seconds=5.0):
    pid, fd, _ = lexivant()
    tpid, tfd = spawn(TMUX + ["new-session", "-x", "80", "-y", "25", QUIET_HOST])
    Output(tfd).settle(0.5)
    server = tmux_server_pid(SOCKET)
    time.sleep(1.0)  # past start-up
    before = wakeups([pid]), wakeups([tpid, server])
    time.sleep(seconds)
    after = wakeups([pid]), wakeups([tpid, server])
    finish(pid, fd)
    finish(tpid, tfd, SOCKET)
    lex, tmux = ((a - b) / seconds for a, b in zip(after, before))
    print("Idle wake-ups a second (context switches over %.0f s)" % seconds)
    print("  lexivant %6.1f   tmux (server and client) %6.1f" % (lex, tmux))
    print("  lexivant / tmux  %.1fx   (goal: at most 1 a second)" % ratio(lex, tmux))


# ---- A pop-up drawn --------------------------------------------------------------------------------

def popups():
    prompt, window, menu = [], [], []
    pid, fd, out = lexivant()
    tpid, tfd = spawn(TMUX + ["new-session", "-x", "80", "-y", "25", QUIET_HOST])
    tout = Output(tfd)
    tout.settle(0.5)
    for _ in range(RUNS):  # interleaved
        out.forget()
        os.write(fd, b"\x1bs")
        prompt.append(out.wait_for("Spanish word:") * 1000)
        keys(out, b"casa")
        out.forget()
        os.write(fd, b"\r")
        window.append(out.wait_for("╛") * 1000)
        keys(out, b"\x1b")
        out.settle(0.2)
        tout.forget()
        os.write(tfd, b"\x1bs")
        menu.append(tout.wait_for("┘") * 1000)
        keys(tout, b"q")
    finish(pid, fd)
    finish(tpid, tfd, SOCKET)
    print("A pop-up drawn, from the key to the window on the terminal, median of %d (ms)" % RUNS)
    print("  lexivant Alt+S, its prompt          %6.2f" % median(prompt))
    print("  lexivant Enter on casa, its window  %6.2f" % median(window))
    print("  tmux display-menu on the same key   %6.2f" % median(menu))
    print("  lexivant / tmux  prompt %.2fx  window %.2fx" % (ratio(median(prompt), median(menu)),
                                                         ratio(median(window), median(menu))))


# ---- The typing pace -------------------------------------------------------------------------------

# The host: a line editor as small as can be (it echoes letters, and erases
# one with Backspace), which logs what reaches it with the time it came
# (CLOCK_MONOTONIC, the clock time.monotonic reads here too), a line a read.
LOG_HOST = r"""import os, sys, time, tty
tty.setraw(0)
os.write(1, b"\033[H\033[2J")
log = open(sys.argv[1], "a", buffering=1)
line = 0
while True:
    data = os.read(0, 4096)
    if not data:
        break
    log.write("%.6f %s\n" % (time.monotonic(), data.hex()))
    echo = b""
    for b in data:
        if b in (8, 127):
            if line:
                line -= 1
                echo += b"\b \b"
        elif b == 13:
            line = 0
            echo += b"\r\n"
        elif b >= 32:
            line += 1
            echo += bytes([b])
    os.write(1, echo)
"""


def arrived(log, since, word):
    """When the last byte of word reached the host after since; None before."""
    got = b""
    with open(log) as f:
        for line in f:
            t, data = line.split()
            if float(t) < since:
                continue
            got += bytes.fromhex(data)
            if word.encode() in got:
                return float(t)
    return None


def wait_arrival(log, since, word, timeout=10.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        t = arrived(log, since, word)
        if t is not None:
            return (t - since) * 1000
        time.sleep(0.002)
    raise SystemExit("session_bench: %r never reached the host" % word)


def type_word(out, log, word):
    """word typed by the user on a line of its own in the host, once the
    host has it (its echo is then on its way to the screen)."""
    since = time.monotonic()
    os.write(out.fd, b"\r" + word.encode())
    wait_arrival(log, since, word)
    out.settle(0.1)


def set_speed(out, speed):
    """The configuration menu's Character Insert item turned to speed."""
    keys(out, b"\x1bm", "Spanish Lexivante")
    keys(out, b"c", "Configuration Menu")
    keys(out, b"\x1b[F\x1b[A\x1b[A\x1b[A")  # End, then up to Character Insert
    for _ in range(3):
        if speed in out.text():
            break
        keys(out, b"\r")
    if speed not in out.text():
        raise SystemExit("session_bench: the speed never became " + speed)
    keys(out, b"\x1b")
    keys(out, b"\x1b")


def typing():
    """The word typed into the host, Alt+S on it, Enter in the window: the
    word erased and its translation typed, as a user has it."""
    log = os.path.join(WORK.name, "host.log")
    script = os.path.join(WORK.name, "host.py")
    with open(script, "w") as f:
        f.write(LOG_HOST)
    host = "exec python3 %s %s" % (script, log)
    words = [("casa", "house"), ("desafortunadamente", "unfortunately")]
    pid, fd, out = lexivant(host)
    typed = {}
    for speed in ("SLOW", "NORMAL", "FAST"):
        set_speed(out, speed)
        for spanish, english in words:
            times = []
            for _ in range(max(3, RUNS // 3)):
                type_word(out, log, spanish)
                keys(out, b"\x1bs", "Spanish to English Dictionary")
                since = time.monotonic()
                os.write(fd, b"\r")
                times.append(wait_arrival(log, since, english))
                out.settle(0.2)
            typed[speed, english] = median(times)
    at_once = {}
    for spanish, english in words:  # the same keys, written by the user at once
        times = []
        for _ in range(RUNS):
            type_word(out, log, spanish)
            since = time.monotonic()
            os.write(fd, b"\x7f" * len(spanish) + english.encode())
            times.append(wait_arrival(log, since, english))
        at_once[english] = median(times)
    finish(pid, fd)
    print("Typing pace: Enter in the lookup window on a word typed in the host, to the word")
    print("erased and its translation typed there, median (ms)")
    for spanish, english in words:
        print("  %-18s -> %-13s SLOW %6.0f  NORMAL %6.1f  FAST %5.1f   at once %5.2f"
              % (spanish, english, typed["SLOW", english], typed["NORMAL", english],
                 typed["FAST", english], at_once[english]))
    for _, english in words:
        print("  %-13s NORMAL / the same keys written at once %.0fx"
              % (english, ratio(typed["NORMAL", english], at_once[english])))


# ---- Replace mode ----------------------------------------------------------------------------------

LINE = "el gato negro come pan y el perro come mucho pan"


def replace_mode():
    """Replace mode over LINE at the bash prompt, in tmux (to read the
    screen: bash redraws the line as it changes)."""
    outer = ["tmux", "-L", SOCKET + "-outer", "-f", "/dev/null"]

    def screen():
        return subprocess.run(outer + ["capture-pane", "-p", "-t", "lex"], capture_output=True,
                              text=True).stdout

    def send(*k):
        subprocess.run(outer + ["send-keys", "-t", "lex"] + list(k), check=True)

    def wait(pred, timeout=60.0):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if pred(screen()):
                return time.monotonic()
            time.sleep(0.02)
        raise SystemExit("session_bench: replace mode: the screen never changed as awaited:\n" + screen())

    env = "env -i HOME=%s PATH=/usr/bin:/bin TERM=xterm-256color LANG=C.UTF-8 PS1='host$ '" % WORK.name
    subprocess.run(outer + ["new-session", "-d", "-s", "lex", "-x", "100", "-y", "30",
                            "%s %s -- bash --norc --noprofile" % (env, LEX)], check=True)
    per_word = {}
    try:
        wait(lambda s: "host$" in s)
        words = len(LINE.split())
        for speed in ("SLOW", "NORMAL", "FAST"):
            send("M-m")
            wait(lambda s: "Configure" in s)
            send("c")
            wait(lambda s: "Configuration Menu" in s)
            send("End", "Up", "Up", "Up")

            def shown(s):
                return any("Character Insert" in line and speed in line for line in s.splitlines())
            for _ in range(3):
                time.sleep(0.1)
                if shown(screen()):
                    break
                send("Enter")
            if not shown(screen()):
                raise SystemExit("session_bench: replace mode: the speed never became " + speed)
            send("Escape")
            time.sleep(0.2)
            send("Escape")
            wait(lambda s: "Configuration Menu" not in s and "Configure" not in s)
            send("C-u", "clear", "Enter")
            wait(lambda s: s.strip().startswith("host$") and s.strip() == "host$")
            send("-l", LINE)
            wait(lambda s: LINE in s)
            send("C-a", "M-r")
            wait(lambda s: "hit any key to begin Replacement" in s)
            send("F")
            wait(lambda s: "Press any key to begin Spanish" in s)
            start = time.monotonic()
            send("Enter")
            wait(lambda s: "ALT-X to stop" in s)
            end = wait(lambda s: "ALT-X to stop" not in s, 120)
            per_word[speed] = (end - start) / words
        # The peer: the translated line written at once (as a paste).
        send("C-u", "clear", "Enter")
        wait(lambda s: s.strip() == "host$")
        start = time.monotonic()
        send("-l", "the cat black eat bread and the dog eat much bread")
        wait(lambda s: "the cat black eat bread and the dog eat much bread" in s)
        at_once = time.monotonic() - start
    finally:
        subprocess.run(outer + ["kill-server"], stderr=subprocess.DEVNULL)
    print("Replace mode over an %d-word line in bash (seconds a word; screen read every 20 ms)" % words)
    print("  SLOW %.2f  NORMAL %.2f  FAST %.2f   the translated line written at once %.3f s"
          % (per_word["SLOW"], per_word["NORMAL"], per_word["FAST"], at_once))
    print("  NORMAL, the whole line / written at once %.0fx" % ratio(per_word["NORMAL"] * words, at_once))


SECTIONS = {"memory": memory_after_windows, "wakeups": idle_wakeups, "popups": popups,
            "typing": typing, "replace": replace_mode}

if __name__ == "__main__":
    try:
        for name in sys.argv[3:] or SECTIONS:
            SECTIONS[name]()
    finally:
        subprocess.run(TMUX + ["kill-server"], stderr=subprocess.DEVNULL)
        WORK.cleanup()

#!/usr/bin/env python3
"""Colour-heavy output and long lines through the relay, beside its peers in
the same run: cat of a file through lexivant, tmux (attached, 80x25) and the
pty itself (a small C program that only reads a pty of its own, the best any
relay can do). Two files: text coloured with ANSI escapes as ls, grep, diff
and compilers colour it (16, 256 and 24-bit colours, bold and underline,
Spanish UTF-8 among the words), and plain lines of 1,000 characters.
Prints medians of interleaved runs (MB/s) and the ratios.

Usage: bench/colour_bench.py [BIN_DIR] [MEGABYTES] [RUNS]
"""
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "lib"))
from ptyrun import drain, median, ratio, spawn  # noqa: E402

BIN = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/bin")
MB = int(sys.argv[2]) if len(sys.argv) > 2 else 50
RUNS = int(sys.argv[3]) if len(sys.argv) > 3 else 5
LEX = os.path.join(BIN, "lexivant")
if not os.access(LEX, os.X_OK):
    sys.exit("colour_bench: build %s first" % LEX)
WORK = tempfile.TemporaryDirectory(prefix="lex-bench-")
SOCKET = "lexbench-colour-%d" % os.getpid()
TMUX = ["tmux", "-L", SOCKET, "-f", "/dev/null"]


def write_file(name, make_line):
    path = os.path.join(WORK.name, name)
    with open(path, "wb") as f:
        size = i = 0
        while size < MB * 1000 * 1000:
            line = make_line(i).encode()
            f.write(line)
            size += len(line)
            i += 1
    return path


def coloured(i):
    return [
        "\x1b[01;34mdirectorio\x1b[0m  \x1b[01;32mscript_%d.sh\x1b[0m  notas.txt  \x1b[01;35mfoto_niño.png\x1b[0m  "
        "\x1b[40;31;01mroto\x1b[0m\n",
        "\x1b[35m\x1b[Ksrc/store/search.cpp\x1b[m\x1b[K\x1b[36m\x1b[K:\x1b[m\x1b[K\x1b[32m\x1b[K%d\x1b[m\x1b[K"
        "\x1b[36m\x1b[K:\x1b[m\x1b[K    if (\x1b[01;31m\x1b[Kcanción\x1b[m\x1b[K == corazón) return acción;\n",
        "\x1b[1mdiff --git a/x b/x\x1b[m\n\x1b[31m-el niño comió piña %d\x1b[m\n\x1b[32m+el niño comió más piña\x1b[m\n",
        "\x1b[1m\x1b[38;5;208mwarning:\x1b[0m unused variable \x1b[4m\x1b[38;2;255;215;0m'año_%d'\x1b[0m "
        "[\x1b[38;5;39m-Wunused\x1b[0m]\n",
    ][i % 4].replace("%d", str(i))


def long_line(i):
    words = "El niño comió piña en la montaña, ¿verdad? The quick brown fox jumps over the lazy dog %d. " % i
    return (words * (1000 // len(words) + 1))[:999] + "\n"


def run_until_exit(argv):
    pid, fd = spawn(argv)
    t0 = time.perf_counter()
    drain(fd)
    os.waitpid(pid, 0)
    t = time.perf_counter() - t0
    os.close(fd)
    return t


def main():
    ptyread = os.path.join(WORK.name, "ptyread")
    built = subprocess.run(["cc", "-O2", "-o", ptyread, os.path.join(HERE, "lib", "ptyread.c"), "-lutil"],
                           capture_output=True).returncode == 0
    for label, make in (("ANSI-coloured text", coloured), ("plain lines of 1,000 characters", long_line)):
        path = write_file("out.txt", make)
        size = os.path.getsize(path)
        cat = "cat " + path
        subjects = {
            "lexivant": [LEX, "--", "sh", "-c", cat],
            "tmux attached": TMUX + ["new-session", "-x", "80", "-y", "25", cat],
        }
        if built:
            subjects["the pty itself"] = [ptyread, "sh", "-c", cat]
        rates = {name: [] for name in subjects}
        for _ in range(RUNS):
            for name, argv in subjects.items():  # interleaved: the machine's state shared fairly
                rates[name].append(size / run_until_exit(argv) / 1e6)
                subprocess.run(TMUX + ["kill-server"], stderr=subprocess.DEVNULL)
        print("Throughput: cat of %.0f MB of %s, 80x25, median of %d (MB/s)" % (size / 1e6, label, RUNS))
        for name in subjects:
            print("  %-15s %7.1f" % (name, median(rates[name])))
        lx = median(rates["lexivant"])
        print("  lexivant / tmux attached  %.2fx" % ratio(lx, median(rates["tmux attached"])))
        if built:
            print("  lexivant / the pty itself %.2fx   (goal: at least 0.9x)"
                  % ratio(lx, median(rates["the pty itself"])))
        os.unlink(path)


if __name__ == "__main__":
    try:
        main()
    finally:
        subprocess.run(TMUX + ["kill-server"], stderr=subprocess.DEVNULL)
        WORK.cleanup()

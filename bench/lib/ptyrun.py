"""What the timed scripts of bench/ share: programs started on a pty of their
own, their output read with a deadline, the text of that output without its
escape sequences, memory and wake-up counts read from /proc, medians.

Each subject runs in a new session on a fresh pty of rows x cols, as it would
in a terminal; the script plays the terminal (it answers a device-attributes
query) and the user (it writes keys).
"""
import fcntl
import os
import re
import select
import signal
import statistics
import struct
import subprocess
import termios
import time

ENV = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8", PS1="$ ")
ENV.pop("TMUX", None)
CSI = re.compile(rb"\x1b(\[[0-?]*[ -/]*[@-~]|\][^\x07\x1b]*(\x07|\x1b\\)|[()][0-9A-B]|[=>78cDEHM])")


def spawn(argv, rows=25, cols=80, env=None):
    """Starts argv on a fresh pty (its controlling terminal); (pid, master fd).
    posix_spawn rather than fork: forking the interpreter would cost each
    subject a few ms."""
    master, slave = os.openpty()
    fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
    name = os.ttyname(slave)
    os.close(slave)
    pid = os.posix_spawnp(argv[0], argv, env or ENV, setsid=True,
                          file_actions=[(os.POSIX_SPAWN_OPEN, 0, name, os.O_RDWR, 0),
                                        (os.POSIX_SPAWN_DUP2, 0, 1), (os.POSIX_SPAWN_DUP2, 0, 2)])
    return pid, master


class Output:
    """The output of a subject as it arrives: its bytes (the last 64 kB) and
    their text without escape sequences."""

    def __init__(self, fd):
        self.fd = fd
        self.raw = b""

    def read(self, timeout):
        """Reads what arrives within timeout seconds; False at EOF."""
        r, _, _ = select.select([self.fd], [], [], max(0.0, timeout))
        if not r:
            return True
        try:
            chunk = os.read(self.fd, 1 << 16)
        except OSError:
            return False
        if not chunk:
            return False
        if b"\x1b[c" in chunk:
            os.write(self.fd, b"\x1b[?62;22c")  # answer as a terminal does
        self.raw = (self.raw + chunk)[-(1 << 16):]
        return True

    def text(self):
        return CSI.sub(b"", self.raw).decode("utf-8", "replace")

    def wait_for(self, marker, timeout=5.0):
        """Reads until marker (text) is in the output; the seconds it took,
        or None on timeout or EOF."""
        start = time.perf_counter()
        end = start + timeout
        while marker not in self.text():
            left = end - time.perf_counter()
            if left <= 0 or not self.read(left):
                return None
        return time.perf_counter() - start

    def settle(self, quiet=0.3, timeout=5.0):
        """Reads until nothing has arrived for quiet seconds."""
        end = time.perf_counter() + timeout
        while time.perf_counter() < end:
            r, _, _ = select.select([self.fd], [], [], quiet)
            if not r or not self.read(0):
                return

    def forget(self):
        self.raw = b""


def drain(fd, timeout=600.0):
    """Reads fd until EOF or timeout (a stream whose end alone matters)."""
    out = Output(fd)
    end = time.perf_counter() + timeout
    while time.perf_counter() < end:
        if not out.read(end - time.perf_counter()):
            return
        out.raw = b""


def finish(pid, fd, tmux_socket=None):
    """Hangs up the subject's terminal and reaps it; then ends the tmux server."""
    try:
        os.close(fd)
    except OSError:
        pass
    try:
        os.kill(pid, signal.SIGHUP)
    except ProcessLookupError:
        pass
    for _ in range(200):
        if os.waitpid(pid, os.WNOHANG)[0] == pid:
            break
        time.sleep(0.01)
    else:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
    if tmux_socket:
        subprocess.run(["tmux", "-L", tmux_socket, "kill-server"], stderr=subprocess.DEVNULL)


def memory(pids):
    """Memory summed over pids, in MB: rss, pss, and pss's parts anon (the
    processes' own data), file (program code and libraries: their share of
    pages that other processes running the same files share too) and shmem
    (their share of shared memory files)."""
    fields = {"Rss:": "rss", "Pss:": "pss", "Pss_Anon:": "anon", "Pss_File:": "file", "Pss_Shmem:": "shmem"}
    total = dict.fromkeys(fields.values(), 0.0)
    for p in pids:
        with open("/proc/%d/smaps_rollup" % p) as f:
            for line in f:
                parts = line.split()
                if parts and parts[0] in fields:
                    total[fields[parts[0]]] += int(parts[1]) / 1024
    return total


def wakeups(pids):
    """Context switches of the processes so far (each one a wake-up)."""
    n = 0
    for p in pids:
        with open("/proc/%d/status" % p) as f:
            for line in f:
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    n += int(line.split()[1])
    return n


def tmux_server_pid(socket):
    out = subprocess.run(["tmux", "-L", socket, "display-message", "-p", "#{pid}"], env=ENV,
                         capture_output=True, text=True).stdout.strip()
    return int(out) if out else None


def median(xs):
    return statistics.median(xs) if xs else float("nan")


def ratio(a, b):
    return a / b if b else float("nan")

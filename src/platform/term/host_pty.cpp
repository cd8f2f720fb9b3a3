// The host in its pseudo-terminal: spawning it, its output read into the
// host screen and its screen into video memory, its exit status (keys and
// pastes into it: host_input.cpp).
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"
#include "platform/resident_service.h"
#include "platform/term/host_pty.h"
#include "platform/term/screen_view.h"
#include "platform/term/term_record.h"

extern char** environ;

namespace term_machine {

namespace {

constexpr const char* kHostTerm = "xterm-256color";

// The process's end as an exit status: its own code, 128 + the signal
// that ended it, else 1.
int ExitStatusOf(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 1;
}

bool StartHost();

}  // namespace

void PutHostIn(const char* p, size_t n) {
    if (!gTerm->hostIn.Put(p, n)) {
        // The host does not read: what does not fit is lost.
    }
}

// The emulator's answers to the host's queries (device attributes, cursor
// reports): into the pty, and only there, as whole sequences.
void HostAnswer(const char* bytes, size_t n, void*) { PutHostIn(bytes, n); }

void ReapHost() {
    TermPc& t = *gTerm;
    if (t.hostPid <= 0 || t.hostExited) return;
    int status = 0;
    const pid_t r = waitpid(t.hostPid, &status, WNOHANG);
    if (r != t.hostPid) return;
    t.hostExited = true;
    t.hostStatus = ExitStatusOf(status);
    if (EntryPointDepth() > 0) t.exitedInPopup = true;
}

namespace {

// Some process of the group is there (a zombie counts until it is reaped).
bool GroupLives(pid_t group) { return group > 0 && (kill(-group, 0) == 0 || errno == EPERM); }

}  // namespace

void EndHost(int hostPid, int master) {
    if (hostPid <= 0) return;
    const pid_t groups[2] = {pid_t(hostPid), master >= 0 ? tcgetpgrp(master) : pid_t(-1)};
    const int signals[3] = {SIGHUP, SIGTERM, SIGKILL};
    bool reaped = false;
    for (int step = 0; step < 3; ++step) {
        for (pid_t g : groups)
            if (GroupLives(g)) kill(-g, signals[step]);
        // Waits for the groups to go, in steps of 10 ms (the last wait, after
        // SIGKILL, as long as it takes the kernel).
        for (int waited = 0; step == 2 || waited < kHangupGraceMs; waited += 10) {
            if (!reaped) reaped = waitpid(pid_t(hostPid), nullptr, WNOHANG) == pid_t(hostPid);
            if (reaped && !GroupLives(groups[0]) && !GroupLives(groups[1])) return;
            const timespec pause{0, 10 * 1000 * 1000};
            nanosleep(&pause, nullptr);
            if (step == 2 && waited >= 5000) return;  // a process the kernel cannot end (in D state)
        }
    }
}

void AwaitHostExit() {
    TermPc& t = *gTerm;
    int status = 0;
    if (waitpid(t.hostPid, &status, 0) == t.hostPid) {
        t.hostExited = true;
        t.hostStatus = ExitStatusOf(status);
    }
}

// ---- The host's screen into video memory ------------------------------------------------------

void WantedHostSize(int& rows, int& cols) {
    const TermPc& t = *gTerm;
    rows = t.fixedScreen ? kHostRows : std::clamp(t.termRows, 1, kMaxHostRows);
    cols = t.fixedScreen ? kHostColumns : std::clamp(t.termCols, 1, kMaxHostColumns);
}

namespace {

// The host's screen at the size WantedHostSize gives, the pty told (the host
// gets SIGWINCH from it).
void ResizeHost() {
    TermPc& t = *gTerm;
    t.hostResizePending = false;
    int rows, cols;
    WantedHostSize(rows, cols);
    HostScreen& h = *t.host;
    if (rows == h.Rows() && cols == h.Columns()) return;
    h.Resize(rows, cols);
    if (t.master >= 0) {
        winsize ws{};
        ws.ws_row = uint16_t(rows);
        ws.ws_col = uint16_t(cols);
        ioctl(t.master, TIOCSWINSZ, &ws);
    }
    t.viewStale = true;
}

// Video memory holds cells the system wrote while no pop-up runs (replace
// mode's status cells).
bool SystemCellsShown() {
    const TermPc& t = *gTerm;
    return std::memcmp(t.machine.video, t.hostConv, kVideoBytes) != 0;
}

// The host's cell under the view's cell (r, c), as video memory shows it.
void ViewCell(int r, int c, uint8_t& ch, uint8_t& attr) {
    const TermPc& t = *gTerm;
    const HostScreen& h = *t.host;
    const int row = t.viewTop + r, col = t.viewLeft + c;
    if (row < h.Rows() && col < h.Columns()) {
        ConvertCell(h.Cell(row, col), t.mono, ch, attr);
    } else {
        ch = ' ';  // beyond a host smaller than the view
        attr = 0x07;
    }
}

// The view at (top, left): every view cell taken up from the host again.
// keepSystemCells: the cells the system wrote stay where they are in the
// view (a pop-up's, while it runs); otherwise they go (replace mode's
// status cells, which it writes again, or cells it put back that the host
// has since changed: they would stay on the screen, stale).
// Which rows of the view carry on the row above: where the host wrapped a
// line at the view's own right edge, so only while the host is as wide as
// the view and the view stands at its left (a wider host wraps at its own
// edge, out of the view).
void MarkViewRowsContinued() {
    TermPc& t = *gTerm;
    const HostScreen& h = *t.host;
    const bool sameEdge = h.Columns() == kScreenColumns && t.viewLeft == 0;
    for (int vr = 0; vr < kScreenRows; ++vr) {
        const int r = t.viewTop + vr;
        t.machine.rowContinuesAbove[vr] = sameEdge && vr > 0 && r < h.Rows() && h.RowContinuesAbove(r);
    }
}

void MoveView(int top, int left, bool keepSystemCells) {
    TermPc& t = *gTerm;
    t.viewTop = top;
    t.viewLeft = left;
    t.viewStale = false;
    uint8_t* video = t.machine.video;
    for (int r = 0; r < kScreenRows; ++r)
        for (int c = 0; c < kScreenColumns; ++c) {
            const int i = (r * kScreenColumns + c) * 2;
            const bool system = video[i] != t.hostConv[i] || video[i + 1] != t.hostConv[i + 1];
            ViewCell(r, c, t.hostConv[i], t.hostConv[i + 1]);
            if (!system || !keepSystemCells) {
                video[i] = t.hostConv[i];
                video[i + 1] = t.hostConv[i + 1];
            }
        }
    for (int r = 0; r < t.termRows && r < kMaxHostRows; ++r) t.hostRowChanged[r] = true;
    MarkViewRowsContinued();
    t.host->ClearDamage();
}

}  // namespace

namespace {

// The last column of the host's text from its cursor on up to the next
// blank: the rest of the word the cursor stands on (its own column on a
// blank), for the view to hold.
int ReachOfCursor(const HostScreen& h) {
    const int row = h.CursorRow();
    int c = h.CursorColumn();
    if (row < 0 || row >= h.Rows()) return c;
    while (c + 1 < h.Columns() && h.Cell(row, c).ch > ' ' && h.Cell(row, c + 1).ch > ' ') ++c;
    return c;
}

}  // namespace

void MachineCursorOfHost() {
    TermPc& t = *gTerm;
    const HostScreen& h = *t.host;
    Machine& m = t.machine;
    m.cursorRow = uint8_t(std::clamp(h.CursorRow() - t.viewTop, 0, kScreenRows - 1) + 1);
    m.cursorColumn = uint8_t(std::clamp(h.CursorColumn() - t.viewLeft, 0, kScreenColumns - 1) + 1);
    m.cursorVisible = h.CursorVisible();
}

// Video memory and the cursor take up the host's screen. Host output is only
// fed to the emulator as it comes; this runs before a frame and before the
// system sees an event, so that a stream pays for one conversion a frame
// rather than one a read.
//
// The view (screen_view.h) is placed afresh by the host's cursor at these
// moments, the safe ones: the system is about to see an event (a pop-up's
// hot key among them, so that a pop-up starts on a view chosen just before
// it) or a frame is about to be drawn. The view is held while a pop-up runs
// (the host is frozen then, and the pop-up works on the screen it started
// on), while the key queue is fed, and while the system's own cells show
// outside a pop-up (replace mode's status cells), so that the positions the
// system keeps stay true: a held view moves only as far as it must to keep
// the host's cursor inside it (taking along the cells a pop-up or a feed has
// written, and dropping the others). After an unload nothing is held. A resize of
// the host waits in the same way, until no pop-up runs and nothing is fed.
void SyncHost() {
    TermPc& t = *gTerm;
    if (!t.hostStarted) return;
    const bool frozen = !t.relay && (EntryPointDepth() > 0 || UserInputHeldBack());
    if (t.hostResizePending && !frozen) ResizeHost();
    HostScreen& h = *t.host;
    const ViewPlace now{t.viewTop, t.viewLeft};
    const int reach = ReachOfCursor(h);
    ViewPlace view = PlaceView(h.CursorRow(), h.CursorColumn(), reach, h.Rows(), h.Columns());
    if (view != now && (frozen || SystemCellsShown()))
        view = FollowCursor(now, h.CursorRow(), h.CursorColumn(), reach, h.Rows(), h.Columns());
    const bool moved = t.viewStale || view != now;
    if (moved) {
        MoveView(view.top, view.left, frozen);
    } else if (t.hostUnsynced && h.AnyDamage()) {
        for (int r = 0; r < h.Rows(); ++r) {
            int lo, hi;
            if (!h.Damage(r, lo, hi)) continue;
            if (r < kMaxHostRows) t.hostRowChanged[r] = true;
            const int vr = r - t.viewTop;
            if (vr < 0 || vr >= kScreenRows) continue;
            lo = std::max(lo, t.viewLeft);
            hi = std::min(hi, t.viewLeft + kScreenColumns);
            for (int c = lo; c < hi; ++c) {
                const int i = (vr * kScreenColumns + c - t.viewLeft) * 2;
                ConvertCell(h.Cell(r, c), t.mono, t.hostConv[i], t.hostConv[i + 1]);
                t.machine.video[i] = t.hostConv[i];
                t.machine.video[i + 1] = t.hostConv[i + 1];
            }
        }
        // Whether a row carries on the one above changes only with its cells.
        MarkViewRowsContinued();
        h.ClearDamage();
    }
    t.hostUnsynced = false;
    if (h.TakeCursorChange() || moved) {
        MachineCursorOfHost();
        if (h.CursorShape() != 0) PcCursorShape(h.CursorShape(), t.mono, t.machine.cursorStart, t.machine.cursorEnd);
    }
    if (h.TakeBell()) UserWrite("\a", 1);
}

// Host output: while no pop-up runs. Even once only bytes are relayed, the
// pop-up that unloaded (its farewell) finishes first: the host's screen it
// restores would otherwise cover what the host wrote meanwhile.
bool HostMayRun() {
    const TermPc& t = *gTerm;
    return t.hostStarted && !t.hostDrained && EntryPointDepth() == 0;
}

// Reads what the host wrote; false when the pty has closed (EIO).
bool ReadHost() {
    TermPc& t = *gTerm;
    // A stream comes a few hundred bytes to 4 KiB per read, as the pty
    // moves it: the reads are taken one after the other and the emulator
    // gets them together, up to kReadBatch. No more than that: the pty
    // holds only some 20 KiB, and a host that has filled it waits while the
    // emulator works through what was read. A short first read (an echo)
    // ends at once, unless output is streaming (kStreamBytes since the last
    // frame), when reading on costs less than coming back through poll.
    constexpr size_t kReadBatch = 8 * 1024;
    constexpr size_t kStreamBytes = 8 * 1024;
    static char buf[kReadBatch + 4096];
    size_t total = 0;
    bool closed = false;
    t.ptyEmptied = false;
    while (total < kReadBatch) {
        const ssize_t n = read(t.master, buf + total, sizeof buf - total);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0 && errno == EAGAIN) t.ptyEmptied = true;
            else closed = true;
            break;
        }
        total += size_t(n);
        if (size_t(n) < 2048 && t.hostBytesSinceDraw + total < kStreamBytes) {  // the pty is empty for now
            t.ptyEmptied = true;
            break;
        }
    }
    if (total == 0) return !closed;  // false: the pty has closed
    t.hostReadSinceTick = true;
    t.outputSinceKeys = true;
    t.lastOutputUs = NowUs();
    t.host->Write(buf, total);
    t.hostBytesSinceDraw += total;
    t.hostUnsynced = true;
    MachineEvent e;
    e.kind = MachineEventKind::HostOutput;
    PushEvent(e);
    return true;
}

void FlushHeldHostOutput() {
    TermPc& t = *gTerm;
    const bool quiet = !t.hostReadSinceTick;
    t.hostReadSinceTick = false;
    if (!quiet || !t.host || !HostMayRun() || !t.host->FlushHeld()) return;
    t.hostUnsynced = true;
    MachineEvent e;
    e.kind = MachineEventKind::HostOutput;
    PushEvent(e);
}

void FlushHostIn() {
    TermPc& t = *gTerm;
    while (t.hostIn.len > 0 && t.master >= 0) {
        const char* p;
        const size_t n = t.hostIn.Run(p);
        const ssize_t k = write(t.master, p, n);
        if (k <= 0) return;  // the pty is full: the rest waits for POLLOUT
        t.hostIn.Drop(size_t(k));
    }
}

// The host has exited: its last output, until the pty reports EIO (or
// stays silent a while, when a process it left behind keeps it open).
void DrainHost() {
    TermPc& t = *gTerm;
    if (t.hostDrained) return;
    if (t.slave >= 0) {
        close(t.slave);
        t.slave = -1;
    }
    for (;;) {
        pollfd pfd{t.master, POLLIN, 0};
        if (poll(&pfd, 1, 200) <= 0) break;
        if (!ReadHost()) break;
    }
    t.queueLen = 0;  // the host-output events of the drain mean nothing now
    t.hostDrained = true;
}

// ---- Starting and ending ---------------------------------------------------------------------

namespace {

bool StartHost() {
    TermPc& t = *gTerm;
    if (t.hostResizePending) ResizeHost();  // the terminal changed size during start-up
    winsize ws{};
    ws.ws_row = uint16_t(t.host->Rows());
    ws.ws_col = uint16_t(t.host->Columns());
    if (openpty(&t.master, &t.slave, nullptr, &t.saved, &ws) != 0) {
        t.endMessage = "no pseudo-terminal can be opened";
        return false;
    }
    // The host's line discipline starts as a fresh terminal's would.
    termios modes{};
    if (tcgetattr(t.slave, &modes) == 0) {
        modes.c_iflag |= ICRNL | IXON | IUTF8;
        modes.c_oflag |= OPOST | ONLCR;
        modes.c_lflag |= ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN;
        tcsetattr(t.slave, TCSANOW, &modes);
    }
    fcntl(t.master, F_SETFD, FD_CLOEXEC);
    fcntl(t.slave, F_SETFD, FD_CLOEXEC);
    fcntl(t.master, F_SETFL, fcntl(t.master, F_GETFL) | O_NONBLOCK);

    char identity[64];
    const ShortString& id = RegisteredModuleId();
    std::snprintf(identity, sizeof identity, "%.*s:%d", int(id.len), id.s, int(getpid()));

    // The child: a session of its own with the pty as its controlling
    // terminal (opened after setsid), default signal dispositions, an
    // empty signal mask, the user's environment with TERM and the module
    // identity set.
    char slavePath[128];
    if (ptsname_r(t.master, slavePath, sizeof slavePath) != 0) {
        t.endMessage = "no pseudo-terminal can be opened";
        return false;
    }
    static char termEntry[64], identityEntry[96];
    std::snprintf(termEntry, sizeof termEntry, "TERM=%s", kHostTerm);
    std::snprintf(identityEntry, sizeof identityEntry, "%s=%s", kModuleEnvName, identity);
    static char** envp = nullptr;
    {
        size_t count = 0;
        while (environ[count]) ++count;
        envp = new char*[count + 3];
        size_t k = 0;
        const size_t identityLen = std::strlen(kModuleEnvName);
        for (size_t i = 0; i < count; ++i) {
            if (std::strncmp(environ[i], "TERM=", 5) == 0) continue;
            if (std::strncmp(environ[i], kModuleEnvName, identityLen) == 0 && environ[i][identityLen] == '=') continue;
            envp[k++] = environ[i];
        }
        envp[k++] = termEntry;
        envp[k++] = identityEntry;
        envp[k] = nullptr;
    }
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_init(&actions);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawn_file_actions_addopen(&actions, 0, slavePath, O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&actions, 0, 1);
    posix_spawn_file_actions_adddup2(&actions, 0, 2);
    pid_t pid = -1;
    const int err = posix_spawnp(&pid, t.hostArgv[0], &actions, &attr, t.hostArgv, envp);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (err != 0) {
        if (pid > 0) waitpid(pid, nullptr, 0);
        close(t.master);
        close(t.slave);
        t.master = t.slave = -1;
        static char message[160];
        std::snprintf(message, sizeof message, "cannot run %s: %s", t.hostArgv[0], std::strerror(err));
        t.endMessage = message;
        return false;
    }
    t.hostPid = pid;
    gHostPid = pid;
    gHostMaster = t.master;
    return true;
}

}  // namespace

bool TermStartResident() {
    TermPc& t = *gTerm;
    if (!StartHost()) return false;
    // The host's screen starts as the PC screen start-up left, at its top left.
    t.host->Load(t.machine.video, t.machine.cursorRow, t.machine.cursorColumn, t.mono);
    for (int r = 0; r < kScreenRows; ++r)
        for (int c = 0; c < kScreenColumns; ++c) {
            const int i = (r * kScreenColumns + c) * 2;
            ViewCell(r, c, t.hostConv[i], t.hostConv[i + 1]);
            t.machine.video[i] = t.hostConv[i];
            t.machine.video[i + 1] = t.hostConv[i + 1];
        }
    t.hostStarted = true;
    t.screenMode = true;
    for (bool& changed : t.hostRowChanged) changed = true;
    RunResidentLoop();
    if (!t.hostExited) {
        // The session ends without the host (the terminal has gone): it is hung up.
        EndHost(t.hostPid, t.master);
        t.hostExited = true;
    }
    gHostPid = 0;
    gHostMaster = -1;
    return true;
}

int TermResidentExitStatus() {
    const TermPc& t = *gTerm;
    if (t.terminalLost || t.exitedInPopup) return 1;
    return t.hostStatus;
}

// The host command: the one given, else $SHELL, else /bin/sh.
char** HostCommand(char** given) {
    if (given && given[0]) return given;
    static char shell[4096];
    static char* command[2] = {shell, nullptr};
    const char* s = std::getenv("SHELL");
    std::snprintf(shell, sizeof shell, "%s", s && *s ? s : "/bin/sh");
    return command;
}

namespace {

// What is wrong with running path, as a shell says it; nullptr when nothing.
const char* ProblemWith(const char* path, int& status) {
    struct stat st;
    if (stat(path, &st) != 0) {
        status = 127;
        return "No such file or directory";
    }
    status = 126;
    if (S_ISDIR(st.st_mode)) return "Is a directory";
    if (access(path, X_OK) != 0) return "Permission denied";
    return nullptr;
}

}  // namespace

// The host's program looked up as posix_spawnp will look it up: a name with
// a slash is a path, any other is searched along PATH.
int HostProgramStatus(char** given) {
    const char* name = HostCommand(given)[0];
    int status = 0;
    const char* problem = nullptr;
    if (!*name) {
        status = 127;
        problem = "command not found";
    } else if (std::strchr(name, '/')) {
        problem = ProblemWith(name, status);
    } else {
        const char* path = std::getenv("PATH");
        if (!path) path = "/bin:/usr/bin";
        problem = "command not found";
        status = 127;
        char candidate[4096];
        for (const char* p = path;; ++p) {
            const char* end = std::strchr(p, ':');
            const size_t n = end ? size_t(end - p) : std::strlen(p);
            // An empty element is the current directory.
            std::snprintf(candidate, sizeof candidate, "%.*s%s%s", int(n), n ? p : ".", "/", name);
            // Directories along PATH are passed over; a file that is there
            // but may not be run is the shell's answer unless one further on may.
            struct stat st;
            if (stat(candidate, &st) == 0 && !S_ISDIR(st.st_mode)) {
                if (access(candidate, X_OK) == 0) return 0;
                status = 126;
                problem = "Permission denied";
            }
            if (!end) break;
            p = end;
        }
    }
    if (!problem) return 0;
    std::fprintf(stderr, "lexivant: %s: %s\n", name, problem);
    return status;
}

}  // namespace term_machine

// The terminal machine, TermPc: the user's terminal as the PC, the host
// program in a pseudo-terminal of 80x25 as the host application.
//
// Contents: the machine's record; the user's terminal (raw mode, the
// restore sequence, signals); events (keys, ticks, host output, resizes);
// the host (pty, keys into it, its screen into video memory); drawing;
// sound and time; the machine's operations; installing and finishing.
//
// One thread, one poll loop. NextEvent waits on the user's terminal, the
// tick timerfd, a signalfd (SIGWINCH, SIGCHLD) and, while no pop-up runs,
// the pty: host output is taken up only then, so during a pop-up it waits
// in the pty as under DOS. Keys decoded from the terminal become key events
// with the bytes the terminal sent; RunHost writes the ring into the pty.
// Nothing the host writes reaches the user's terminal as bytes: it goes
// through the CSI filter and libvterm into the host screen, whose cells are
// converted into video memory, and video memory is drawn by difference.
//
// Nothing here allocates once the host runs: every buffer is fixed.
#include "shell/console/term_pc.h"

#include <fcntl.h>
#include <langinfo.h>
#include <linux/kd.h>
#include <poll.h>
#include <sched.h>
#include <pty.h>
#include <spawn.h>
#include <stdlib.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/timerfd.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/command_line.h"
#include "shell/console/cp437.h"
#include "shell/console/files.h"
#include "shell/console/machine.h"
#include "shell/console/resident_service.h"
#include "shell/console/term_draw.h"
#include "shell/console/term_host_screen.h"
#include "shell/console/term_keys.h"

namespace {

// ---- The machine's record --------------------------------------------------------------

constexpr int kFrameMs = 16;               // frames while host output streams: about 60 a second
constexpr long kTickNs = 54925494;         // 1 / 18.2065 s
constexpr size_t kQueueSlots = 512;        // decoded events not yet taken
constexpr size_t kHostInBytes = 64 * 1024; // bytes waiting to be written into the pty
constexpr size_t kPasteBytes = 256 * 1024; // a paste waiting for the host
constexpr const char* kHostTerm = "xterm-256color";

// A ring of bytes.
template <size_t N>
struct ByteRing {
    char data[N];
    size_t head = 0, len = 0;
    size_t Room() const { return N - len; }
    bool Put(const char* p, size_t n) {
        if (n > Room()) return false;
        for (size_t i = 0; i < n; ++i) data[(head + len + i) % N] = p[i];
        len += n;
        return true;
    }
    // The longest run of bytes that lies in one piece.
    size_t Run(const char*& p) const {
        p = data + head;
        return std::min(len, N - head);
    }
    void Drop(size_t n) {
        head = (head + n) % N;
        len -= n;
    }
};

struct TermPc {
    Machine machine{};
    // The user's terminal.
    int in = 0, out = 1;
    termios saved{};
    bool raw = false;
    int termRows = 25, termCols = 80;
    bool mono = false;
    ColourDepth depth = ColourDepth::Sixteen;
    bool syncOutput = false;
    bool kitty = false;
    bool deviceAnswered = false;  // the terminal answered the start-up queries
    bool screenMode = false;      // the screen is drawn (not only console lines)
    bool consoleTones = false;    // the Linux console's tone ioctl works
    bool utf8 = true;
    // Sources of events.
    int timerFd = -1, signalFd = -1;
    KeyDecoder decoder;
    MachineEvent queue[kQueueSlots];
    size_t queueHead = 0, queueLen = 0;
    uint32_t pendingTicks = 0;
    // The host.
    char** hostArgv = nullptr;
    pid_t hostPid = -1;
    int master = -1, slave = -1;
    bool hostStarted = false;
    bool hostExited = false;
    bool exitedInPopup = false;
    bool hostDrained = false;
    int hostStatus = 0;
    HostScreen* host = nullptr;
    uint8_t hostConv[kVideoBytes];  // each host cell as video memory shows it
    bool popupSeen = false;         // a pop-up ran since the host last ran
    ByteRing<kHostInBytes> hostIn;
    ByteRing<kPasteBytes> paste;
    bool pasteOpen = false;         // the begin marker has gone to the host
    bool pasteEnded = false;        // the paste's end has come from the terminal
    bool relay = false;             // after an unload: bytes are only relayed
    // The end.
    bool ending = false;
    bool terminalLost = false;
    const char* endMessage = nullptr;
    // Drawing.
    ScreenDrawer drawer;
    HostCell desired[kHostRows][kHostColumns];
    uint8_t drawnVideo[kVideoBytes];   // video memory as the last frame showed it
    bool hostRowChanged[kHostRows];    // host cells changed since the last frame
    bool rowChanged[kHostRows];
    char frame[ScreenDrawer::kMaxFrame];
    int64_t lastDrawMs = -1000;
    bool drawPending = false;
    size_t hostBytesSinceDraw = 0;  // host output taken up since the last frame
    bool hostUnsynced = false;      // host output not yet in video memory
    bool ptyEmptied = false;        // the last read of host output left the pty empty
    int64_t echoWaitUntilUs = 0;    // keys went to the host: its echo is awaited without sleeping
    // Sound.
    bool toneOn = false, toneBelled = false;
};

TermPc* gTerm = nullptr;

int64_t NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int64_t NowUs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// How long, after keys went into the pty, the host's echo is awaited by
// polling without sleeping: a host answers a key within this time, and a
// sleep and wake-up would add to the delay the user sees.
constexpr int64_t kEchoWaitUs = 400;

void WriteAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        const ssize_t k = write(fd, p, n);
        if (k < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                pollfd pfd{fd, POLLOUT, 0};
                poll(&pfd, 1, 100);
                continue;
            }
            return;
        }
        p += k;
        n -= size_t(k);
    }
}

// ---- The user's terminal: modes and their restoring ----------------------------------------

// What puts the terminal back, written as it stands by the signal handlers:
// two copies, so that one can be rebuilt while the other is in force.
char gRestore[2][256];
volatile sig_atomic_t gRestoreLen[2] = {0, 0};
volatile sig_atomic_t gRestoreWhich = 0;
volatile sig_atomic_t gRawActive = 0;
volatile sig_atomic_t gHostPid = 0;
termios gSavedTermios;

void BuildRestore() {
    const int next = 1 - gRestoreWhich;
    char* p = gRestore[next];
    const int row = std::min(gTerm ? gTerm->termRows : 25, 25);
    const int n = std::snprintf(p, sizeof gRestore[0], "\x1b[?2026l\x1b[0m%s\x1b[?2004l\x1b[0 q\x1b[?25h\x1b[%d;1H\r\n",
                                gTerm && gTerm->kitty ? "\x1b[<u" : "", row);
    gRestoreLen[next] = n;
    gRestoreWhich = next;
}

void RestoreFromSignal() {
    if (gRawActive) {
        const int w = gRestoreWhich;
        ssize_t ignored = write(1, gRestore[w], size_t(gRestoreLen[w]));
        (void)ignored;
        tcsetattr(0, TCSANOW, &gSavedTermios);
        gRawActive = 0;
    }
}

void OnEndingSignal(int sig) {
    RestoreFromSignal();
    if (gHostPid > 0) kill(-pid_t(gHostPid), SIGHUP);
    signal(sig, SIG_DFL);
    raise(sig);
}

void RestoreAtExit() { RestoreFromSignal(); }

void InstallSignalHandlers() {
    struct sigaction sa{};
    sa.sa_handler = OnEndingSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL})
        sigaction(sig, &sa, nullptr);
    signal(SIGPIPE, SIG_IGN);
    signal(SIGTTOU, SIG_IGN);
}

bool EnterRawMode() {
    TermPc& t = *gTerm;
    if (tcgetattr(t.in, &t.saved) != 0) return false;
    gSavedTermios = t.saved;
    termios raw = t.saved;
    cfmakeraw(&raw);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    BuildRestore();
    gRawActive = 1;
    if (tcsetattr(t.in, TCSANOW, &raw) != 0) {
        gRawActive = 0;
        return false;
    }
    t.raw = true;
    return true;
}

void ReadTerminalSize() {
    TermPc& t = *gTerm;
    winsize ws{};
    if (ioctl(t.out, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        t.termRows = ws.ws_row;
        t.termCols = ws.ws_col;
    }
    t.machine.screenColumns = uint8_t(std::min(t.termCols, kScreenColumns));
    t.machine.screenRows = uint8_t(std::min(t.termRows, kScreenRows));
}

// The colours the user's terminal shows, from the environment.
void ChooseColours() {
    TermPc& t = *gTerm;
    const char* noColor = std::getenv("NO_COLOR");
    const char* term = std::getenv("TERM");
    const char* colorTerm = std::getenv("COLORTERM");
    const bool noColours = !term || !*term || std::strcmp(term, "dumb") == 0 ||
                           std::strncmp(term, "vt", 2) == 0 || std::strstr(term, "-mono") ||
                           std::strstr(term, "-m") == term + std::strlen(term) - 2;
    if ((noColor && *noColor) || noColours) {
        t.mono = true;
        t.depth = ColourDepth::None;
    } else if (colorTerm && (std::strcmp(colorTerm, "truecolor") == 0 || std::strcmp(colorTerm, "24bit") == 0)) {
        t.depth = ColourDepth::TrueColour;
    } else if (std::strstr(term, "256")) {
        t.depth = ColourDepth::Palette256;
    } else {
        t.depth = ColourDepth::Sixteen;
    }
    t.drawer.SetDepth(t.depth);
}

// ---- Events ------------------------------------------------------------------------------

void PushEvent(const MachineEvent& e) {
    TermPc& t = *gTerm;
    if (t.queueLen == kQueueSlots) return;  // a flood of keys: the rest is lost, as a full BIOS buffer would
    t.queue[(t.queueHead + t.queueLen) % kQueueSlots] = e;
    ++t.queueLen;
}

bool PopEvent(MachineEvent* out) {
    TermPc& t = *gTerm;
    if (t.queueLen == 0) return false;
    *out = t.queue[t.queueHead];
    t.queueHead = (t.queueHead + 1) % kQueueSlots;
    --t.queueLen;
    return true;
}

void PutHostIn(const char* p, size_t n) {
    if (!gTerm->hostIn.Put(p, n)) {
        // The host does not read: what does not fit is lost.
    }
}

// The emulator's answers to the host's queries (device attributes, cursor
// reports): into the pty, and only there, as whole sequences.
void HostAnswer(const char* bytes, size_t n, void*) { PutHostIn(bytes, n); }

void UserWrite(const char* p, size_t n) { WriteAll(gTerm->out, p, n); }

class InputSink : public TermInputSink {
public:
    void Key(const TermKeyPress& press, const char* raw, size_t rawLen) override {
        TermPc& t = *gTerm;
        MachineEvent e;
        e.kind = MachineEventKind::Key;
        BiosKeyOf(press, e.key, e.shift);
        if (press.fromKitty && t.host) {
            // The host did not ask for the kitty encoding: the key as a
            // terminal of the host's modes would send it.
            e.rawLen = uint8_t(t.host->EncodeKey(press, e.raw, sizeof e.raw));
        } else if (rawLen <= sizeof e.raw) {
            std::memcpy(e.raw, raw, rawLen);
            e.rawLen = uint8_t(rawLen);
        }
        if (e.key == 0 && e.rawLen == 0) return;
        PushEvent(e);
    }
    void PasteBegin() override {
        gTerm->pasteEnded = false;
    }
    void PasteBytes(const char* bytes, size_t n) override {
        gTerm->paste.Put(bytes, std::min(n, gTerm->paste.Room()));
    }
    void PasteEnd() override { gTerm->pasteEnded = true; }
    void Reply(TermReplyKind kind, int value) override {
        TermPc& t = *gTerm;
        switch (kind) {
            case TermReplyKind::KittyFlags:
                if (!t.kitty && !t.relay) {
                    t.kitty = true;
                    UserWrite("\x1b[>1u", 5);  // disambiguate: exact modifiers with every key
                    BuildRestore();
                }
                break;
            case TermReplyKind::SyncMode: t.syncOutput = value == 1 || value == 2; break;
            case TermReplyKind::DeviceAttributes: t.deviceAnswered = true; break;
        }
    }
};
InputSink gSink;

void ReadUser() {
    TermPc& t = *gTerm;
    char buf[512];
    const ssize_t n = read(t.in, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
        // The user's terminal has gone: the session ends.
        t.terminalLost = true;
        t.ending = true;
        t.endMessage = "the terminal was closed";
        return;
    }
    if (t.relay) {
        PutHostIn(buf, size_t(n));
        return;
    }
    t.decoder.Feed(buf, size_t(n), NowMs(), gSink);
}

void ReadTicks() {
    uint64_t expirations = 0;
    if (read(gTerm->timerFd, &expirations, sizeof expirations) == sizeof expirations)
        gTerm->pendingTicks += uint32_t(std::min<uint64_t>(expirations, 36));
}

void ReapHost() {
    TermPc& t = *gTerm;
    if (t.hostPid <= 0 || t.hostExited) return;
    int status = 0;
    const pid_t r = waitpid(t.hostPid, &status, WNOHANG);
    if (r != t.hostPid) return;
    t.hostExited = true;
    t.hostStatus = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 1;
    if (EntryPointDepth() > 0) t.exitedInPopup = true;
}

void Resized();

void ReadSignals() {
    signalfd_siginfo info;
    while (read(gTerm->signalFd, &info, sizeof info) == sizeof info) {
        if (info.ssi_signo == SIGWINCH) Resized();
        else if (info.ssi_signo == SIGCHLD) ReapHost();
    }
}

// ---- The host's screen into video memory ------------------------------------------------------

// Video memory and the cursor take up the host's screen. Host output is only
// fed to the emulator as it comes; this runs before a frame and before the
// system sees an event, so that a stream pays for one conversion a frame
// rather than one a read.
void SyncHost() {
    TermPc& t = *gTerm;
    if (!t.hostUnsynced) return;
    t.hostUnsynced = false;
    HostScreen& h = *t.host;
    if (h.AnyDamage()) {
        for (int r = 0; r < kHostRows; ++r) {
            int lo, hi;
            if (!h.Damage(r, lo, hi)) continue;
            t.hostRowChanged[r] = true;
            for (int c = lo; c < hi; ++c) {
                const int i = (r * kScreenColumns + c) * 2;
                ConvertCell(h.Cell(r, c), t.mono, t.hostConv[i], t.hostConv[i + 1]);
                t.machine.video[i] = t.hostConv[i];
                t.machine.video[i + 1] = t.hostConv[i + 1];
            }
        }
        h.ClearDamage();
    }
    if (h.TakeCursorChange()) {
        t.machine.cursorRow = uint8_t(h.CursorRow() + 1);
        t.machine.cursorColumn = uint8_t(h.CursorColumn() + 1);
        t.machine.cursorVisible = h.CursorVisible();
        if (h.CursorShape() != 0) {
            const bool underline = h.CursorShape() == VTERM_PROP_CURSORSHAPE_UNDERLINE;
            t.machine.cursorStart = uint8_t(underline ? (t.mono ? 11 : 6) : 0);
            t.machine.cursorEnd = uint8_t(t.mono ? (underline ? 12 : 13) : 7);
        }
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
    static char buf[64 * 1024];
    // A stream comes a few KiB per read: the reads are taken one after the
    // other, while the pty moves more output, and the emulator gets them
    // together. A short first read (an echo) ends at once.
    size_t total = 0;
    bool closed = false;
    t.ptyEmptied = false;
    while (sizeof buf - total >= 4096) {
        const ssize_t n = read(t.master, buf + total, sizeof buf - total);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0 && errno == EAGAIN) t.ptyEmptied = true;
            else closed = true;
            break;
        }
        total += size_t(n);
        if (size_t(n) < 2048 && total < 8192) {  // the pty is empty for now
            t.ptyEmptied = true;
            break;
        }
    }
    if (total == 0) return !closed;  // false: the pty has closed
    t.host->Write(buf, total);
    t.hostBytesSinceDraw += total;
    t.hostUnsynced = true;
    MachineEvent e;
    e.kind = MachineEventKind::HostOutput;
    PushEvent(e);
    return true;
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

// ---- Drawing ------------------------------------------------------------------------------

bool VideoShowsScreen() {
    const TermPc& t = *gTerm;
    if (!t.machine.cursorVisible) return true;
    for (int i = 1; i < kVideoBytes; i += 2)
        if (t.machine.video[i] != 0x07) return true;
    return false;
}

int CursorShapeCode() {
    const TermPc& t = *gTerm;
    const Machine& m = t.machine;
    if (t.hostStarted) {
        const HostScreen& h = *t.host;
        const int shape = h.CursorShape();
        if (shape != 0) {
            const bool underline = shape == VTERM_PROP_CURSORSHAPE_UNDERLINE;
            const uint8_t start = uint8_t(underline ? (t.mono ? 11 : 6) : 0);
            const uint8_t end = uint8_t(t.mono ? (underline ? 12 : 13) : 7);
            if (m.cursorStart == start && m.cursorEnd == end) {
                const int base = shape == VTERM_PROP_CURSORSHAPE_BLOCK ? 1 : underline ? 3 : 5;
                return base + (h.CursorBlink() ? 0 : 1);
            }
        }
    }
    // The PC's cursor: a block when it covers most of the cell, else the underline.
    return m.cursorEnd >= m.cursorStart && m.cursorEnd - m.cursorStart >= 3 ? 1 : 3;
}

void DrawNow() {
    TermPc& t = *gTerm;
    SyncHost();
    t.drawPending = false;
    t.lastDrawMs = NowMs();
    t.hostBytesSinceDraw = 0;
    if (!t.screenMode) {
        if (!t.hostStarted && !VideoShowsScreen()) return;  // only console lines so far
        t.screenMode = true;
        t.drawer.Invalidate();
    }
    const Machine& m = t.machine;
    constexpr int kRowBytes = kScreenColumns * 2;
    for (int r = 0; r < kHostRows; ++r) {
        // Only rows whose video memory or host cells changed are looked at.
        t.rowChanged[r] = t.hostRowChanged[r] ||
                          std::memcmp(m.video + r * kRowBytes, t.drawnVideo + r * kRowBytes, kRowBytes) != 0;
        t.hostRowChanged[r] = false;
        if (!t.rowChanged[r]) continue;
        std::memcpy(t.drawnVideo + r * kRowBytes, m.video + r * kRowBytes, kRowBytes);
        for (int c = 0; c < kHostColumns; ++c) {
            const int i = (r * kScreenColumns + c) * 2;
            if (t.hostStarted && m.video[i] == t.hostConv[i] && m.video[i + 1] == t.hostConv[i + 1]) {
                HostCell cell = t.host->Cell(r, c);
                t.desired[r][c] = cell;
            } else {
                t.desired[r][c] = PcCell(m.video[i], m.video[i + 1], t.mono);
            }
        }
    }
    DrawCursor cursor;
    cursor.row = m.cursorRow - 1;
    cursor.col = m.cursorColumn - 1;
    cursor.visible = m.cursorVisible && m.cursorRow >= 1 && m.cursorRow <= m.screenRows &&
                     m.cursorColumn >= 1 && m.cursorColumn <= m.screenColumns;
    cursor.shape = CursorShapeCode();
    const size_t n = t.drawer.Frame(t.desired, std::min(t.termRows, kHostRows),
                                    std::min(t.termCols, kHostColumns), cursor, t.syncOutput, t.frame,
                                    sizeof t.frame, t.rowChanged);
    if (n) UserWrite(t.frame, n);
}

void Resized() {
    ReadTerminalSize();
    BuildRestore();
    gTerm->drawer.Invalidate();
    gTerm->drawPending = true;
}

// The host writes a stream (much output since the last frame, or more
// waiting in the pty): the frame can wait for the frame time. A few bytes
// (an echo) are drawn at once.
bool HostStreaming() {
    const TermPc& t = *gTerm;
    if (!HostMayRun()) return false;
    if (t.hostBytesSinceDraw >= 1024) return true;
    if (t.ptyEmptied) return false;  // just read to the end: no need to look again
    pollfd pfd{t.master, POLLIN, 0};
    return poll(&pfd, 1, 0) > 0 && (pfd.revents & POLLIN);
}

void TermPresent() {
    TermPc& t = *gTerm;
    t.drawPending = true;
    if (NowMs() - t.lastDrawMs >= kFrameMs || !HostStreaming()) DrawNow();
}

// ---- Waiting for events -------------------------------------------------------------------------

void EnterRelay() {
    TermPc& t = *gTerm;
    t.relay = true;
    prctl(PR_SET_NAME, kRelayProcessName);  // a new copy may be loaded from the host now
    if (t.kitty) {
        UserWrite("\x1b[<u", 4);
        t.kitty = false;
    }
    UserWrite("\x1b[?2004l", 8);  // pastes go to the host as the terminal sends them
    BuildRestore();
}

// One round of poll; deadline -1 waits as long as it takes.
void PollOnce(int64_t deadline) {
    TermPc& t = *gTerm;
    int64_t now = NowMs();
    if (t.drawPending && now - t.lastDrawMs >= kFrameMs) DrawNow();
    int64_t wake = deadline;
    auto earliest = [&](int64_t when) {
        if (when >= 0 && (wake < 0 || when < wake)) wake = when;
    };
    earliest(t.decoder.Deadline());
    if (t.drawPending) earliest(t.lastDrawMs + kFrameMs);
    const int timeout = wake < 0 ? -1 : int(std::max<int64_t>(0, wake - now));

    pollfd fds[4];
    int nfds = 0;
    const bool room = t.queueLen + 512 <= kQueueSlots && t.paste.Room() >= 512 && t.hostIn.Room() >= 512;
    const int userAt = room ? nfds : -1;
    if (room) fds[nfds++] = {t.in, POLLIN, 0};
    const int timerAt = nfds;
    fds[nfds++] = {t.timerFd, POLLIN, 0};
    const int sigAt = nfds;
    fds[nfds++] = {t.signalFd, POLLIN, 0};
    int hostAt = -1;
    if (t.master >= 0 && !t.hostDrained) {
        short ev = 0;
        if (HostMayRun() && !t.hostExited) ev |= POLLIN;
        if (t.hostIn.len > 0) ev |= POLLOUT;
        if (ev) {
            hostAt = nfds;
            fds[nfds++] = {t.master, ev, 0};
        }
    }
    int r = 0;
    if (hostAt >= 0 && (fds[hostAt].events & POLLIN) && NowUs() < t.echoWaitUntilUs) {
        // Right after keys: look without sleeping until something is there.
        // (Yielding, so that a host on the same processor runs meanwhile.)
        while ((r = poll(fds, nfds_t(nfds), 0)) == 0 && NowUs() < t.echoWaitUntilUs) sched_yield();
        if (r != 0) t.echoWaitUntilUs = 0;
    }
    if (r == 0) r = poll(fds, nfds_t(nfds), timeout);
    if (r > 0) {
        if (sigAt >= 0 && fds[sigAt].revents) ReadSignals();
        if (fds[timerAt].revents) ReadTicks();
        if (userAt >= 0 && fds[userAt].revents) ReadUser();
        if (hostAt >= 0 && fds[hostAt].revents) {
            if (fds[hostAt].revents & POLLOUT) FlushHostIn();
            if (fds[hostAt].revents & (POLLIN | POLLHUP | POLLERR)) {
                if (!ReadHost() && !t.hostExited) {
                    // Every process of the host's has closed the pty; the host
                    // itself is ending: wait for its status.
                    int status = 0;
                    if (waitpid(t.hostPid, &status, 0) == t.hostPid) {
                        t.hostExited = true;
                        t.hostStatus = WIFEXITED(status) ? WEXITSTATUS(status)
                                                         : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 1;
                    }
                }
            }
        }
    }
    t.decoder.Expire(NowMs(), gSink);
}

// The next event, waiting until deadline (-1: without end). False when the
// wait ran out or the machine is ending.
bool WaitEvent(MachineEvent* out, int64_t deadline) {
    TermPc& t = *gTerm;
    if (EntryPointDepth() > 0) t.popupSeen = true;
    if (!t.relay && IsUnloaded()) EnterRelay();
    for (;;) {
        if (PopEvent(out)) {
            if (out->kind != MachineEventKind::HostOutput) SyncHost();
            return true;
        }
        if (t.pendingTicks > 0) {
            --t.pendingTicks;
            *out = MachineEvent{};
            out->kind = MachineEventKind::Tick;
            SyncHost();
            return true;
        }
        if (t.ending) return false;
        if (t.hostStarted && t.hostExited && EntryPointDepth() == 0) {
            // The host has ended; the machine ends with it, once the pop-up
            // that ran meanwhile (if any) has closed.
            DrainHost();
            if (t.exitedInPopup) t.endMessage = "the host program ended while a pop-up was open";
            t.ending = true;
            return false;
        }
        if (deadline >= 0 && NowMs() >= deadline) return false;
        PollOnce(deadline);
    }
}

bool TermNextEvent(MachineEvent* out, bool wait) {
    if (!wait) {
        if (PopEvent(out)) return true;
        PollOnce(NowMs());
        return WaitEvent(out, NowMs());
    }
    return WaitEvent(out, -1);
}

// ---- The host: keys into the pty ----------------------------------------------------------

void TermRunHost() {
    TermPc& t = *gTerm;
    if (!t.hostStarted || t.hostExited) return;
    if (!t.relay && IsUnloaded()) EnterRelay();
    Machine& m = t.machine;
    if (t.popupSeen) {
        // A pop-up ran: the cursor is the host's again.
        t.popupSeen = false;
        m.cursorRow = uint8_t(t.host->CursorRow() + 1);
        m.cursorColumn = uint8_t(t.host->CursorColumn() + 1);
        m.cursorVisible = t.host->CursorVisible();
    }
    if (m.ringHead != m.ringTail) t.echoWaitUntilUs = NowUs() + kEchoWaitUs;
    while (m.ringHead != m.ringTail) {
        const KeySlot& slot = m.ring[m.ringHead];
        if (slot.rawLen > 0) {
            PutHostIn(slot.raw, slot.rawLen);
        } else {
            char buf[kRawKeyBytes];
            const TermKeyPress press = PressOfBiosKey(slot.code);
            const size_t n = press.ch || press.name != TermKeyName::None ? t.host->EncodeKey(press, buf, sizeof buf) : 0;
            PutHostIn(buf, n);
        }
        m.ringHead = uint8_t((m.ringHead + 1) % kKeyRingSlots);
    }
    // A paste goes to the host whole, with the host's markers around it.
    if (t.paste.len > 0 || t.pasteEnded) {
        char marker[16];
        if (!t.pasteOpen) {
            PutHostIn(marker, t.host->PasteMarker(true, marker, sizeof marker));
            t.pasteOpen = true;
        }
        while (t.paste.len > 0 && t.hostIn.Room() > 0) {
            const char* p;
            size_t n = std::min(t.paste.Run(p), t.hostIn.Room());
            PutHostIn(p, n);
            t.paste.Drop(n);
        }
        if (t.paste.len == 0 && t.pasteEnded && !t.decoder.InPaste()) {
            PutHostIn(marker, t.host->PasteMarker(false, marker, sizeof marker));
            t.pasteOpen = false;
            t.pasteEnded = false;
        }
    }
    FlushHostIn();
}

bool TermHostInputPending() {
    const TermPc& t = *gTerm;
    if (t.hostIn.len > 0 || t.paste.len > 0) return true;
    int queued = 0;
    return t.slave >= 0 && ioctl(t.slave, FIONREAD, &queued) == 0 && queued > 0;
}

// ---- Sound and time ---------------------------------------------------------------------------

void TermBell() { UserWrite("\a", 1); }

void TermToneOn(uint16_t hz) {
    TermPc& t = *gTerm;
    if (t.consoleTones && hz > 18) ioctl(t.out, KIOCSOUND, int(1193180 / hz));
    t.toneOn = true;
    t.toneBelled = false;
}

void TermToneOff() {
    TermPc& t = *gTerm;
    if (t.consoleTones) ioctl(t.out, KIOCSOUND, 0);
    t.toneOn = false;
}

void TermPauseMs(uint16_t ms) {
    TermPc& t = *gTerm;
    // Without the console's speaker a long tone (an error tone) is a BEL;
    // the short notes of a scale stay silent.
    if (t.toneOn && !t.consoleTones && !t.toneBelled && ms >= 100) {
        TermBell();
        t.toneBelled = true;
    }
    TermPresent();
    const int64_t deadline = NowMs() + ms;
    MachineEvent e;
    while (WaitEvent(&e, deadline)) {
        DispatchEvent(e);
        if (t.drawPending) TermPresent();
    }
}

// ---- The program's surroundings ------------------------------------------------------------------

const char* TermGetEnv(const char* name) { return std::getenv(name); }

bool TermExecutablePath(char* out, size_t size) { return ReadProcSelfExe(out, size); }

bool TermCurrentDirectory(char* out, size_t size) { return getcwd(out, size) != nullptr; }

// ---- Starting the host ----------------------------------------------------------------------------

bool StartHost() {
    TermPc& t = *gTerm;
    winsize ws{};
    ws.ws_row = kHostRows;
    ws.ws_col = kHostColumns;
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
    return true;
}

bool TermStartResident() {
    TermPc& t = *gTerm;
    if (!StartHost()) return false;
    // The host's screen starts as the PC screen start-up left.
    t.host->Load(t.machine.video, t.machine.cursorRow, t.machine.cursorColumn, t.mono);
    std::memcpy(t.hostConv, t.machine.video, sizeof t.hostConv);
    for (int r = 0; r < kHostRows; ++r)
        for (int c = 0; c < kHostColumns; ++c) {
            const int i = (r * kScreenColumns + c) * 2;
            ConvertCell(t.host->Cell(r, c), t.mono, t.hostConv[i], t.hostConv[i + 1]);
        }
    t.hostStarted = true;
    t.screenMode = true;
    for (bool& changed : t.hostRowChanged) changed = true;
    RunResidentLoop();
    if (!t.hostExited) {
        // The session ends without the host (the terminal has gone): it is hung up.
        kill(-t.hostPid, SIGHUP);
        for (int i = 0; i < 50 && !t.hostExited; ++i) {
            usleep(10000);
            ReapHost();
        }
        if (!t.hostExited) {
            kill(-t.hostPid, SIGKILL);
            waitpid(t.hostPid, nullptr, 0);
        }
    }
    gHostPid = 0;
    return true;
}

int TermResidentExitStatus() {
    const TermPc& t = *gTerm;
    if (t.terminalLost || t.exitedInPopup) return 1;
    return t.hostStatus;
}

// The host command: what follows "--", else $SHELL, else /bin/sh.
char** HostCommand(int argc, char** argv) {
    const int at = HostCommandIndex(argc, argv);
    if (at < argc) return argv + at;
    static char shell[4096];
    static char* command[2] = {shell, nullptr};
    const char* s = std::getenv("SHELL");
    std::snprintf(shell, sizeof shell, "%s", s && *s ? s : "/bin/sh");
    return command;
}

// Waits a little for the answer to the start-up queries, so that it does
// not land in the user's shell after we have gone.
void AwaitQueryAnswers() {
    TermPc& t = *gTerm;
    const int64_t deadline = NowMs() + 300;
    while (!t.deviceAnswered && !t.terminalLost && NowMs() < deadline) {
        pollfd pfd{t.in, POLLIN, 0};
        if (poll(&pfd, 1, int(deadline - NowMs())) <= 0) break;
        char buf[256];
        const ssize_t n = read(t.in, buf, sizeof buf);
        if (n <= 0) break;
        t.decoder.Feed(buf, size_t(n), NowMs(), gSink);
    }
    t.queueLen = 0;
}

}  // namespace

// ---- Installing and finishing --------------------------------------------------------------------

bool InstallTermPc(int argc, char** argv) {
    if (!isatty(0) || !isatty(1)) {
        std::fprintf(stderr, "lexivant: standard input and output must be a terminal\n");
        return false;
    }
    static TermPc term;
    gTerm = &term;
    TermPc& t = term;
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    t.utf8 = codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    t.hostArgv = HostCommand(argc, argv);

    Machine& m = t.machine;
    m = Machine{};
    for (int i = 0; i < kVideoBytes; i += 2) {
        m.video[i] = ' ';
        m.video[i + 1] = 0x07;
    }
    ChooseColours();
    m.cursorRow = 1;
    m.cursorColumn = 1;
    m.cursorStart = uint8_t(t.mono ? 11 : 6);
    m.cursorEnd = uint8_t(t.mono ? 12 : 7);
    m.cursorVisible = true;
    m.videoMode = t.mono ? 7 : 3;
    m.herculesKind = 0;
    m.ownedParagraphs = 0x9000;
    m.NextEvent = TermNextEvent;
    m.Present = TermPresent;
    m.RunHost = TermRunHost;
    m.HostInputPending = TermHostInputPending;
    m.ToneOn = TermToneOn;
    m.ToneOff = TermToneOff;
    m.Bell = TermBell;
    m.PauseMs = TermPauseMs;
    m.GetEnv = TermGetEnv;
    m.ExecutablePath = TermExecutablePath;
    m.CurrentDirectory = TermCurrentDirectory;
    m.StartResident = TermStartResident;
    m.ResidentExitStatus = TermResidentExitStatus;
    ReadTerminalSize();

    t.host = new HostScreen(t.utf8, HostAnswer, nullptr);
    t.consoleTones = ioctl(t.out, KIOCSOUND, 0) == 0;

    t.timerFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    itimerspec period{};
    period.it_interval.tv_nsec = kTickNs;
    period.it_value.tv_nsec = kTickNs;
    sigset_t handled;
    sigemptyset(&handled);
    sigaddset(&handled, SIGWINCH);
    sigaddset(&handled, SIGCHLD);
    sigprocmask(SIG_BLOCK, &handled, nullptr);
    t.signalFd = signalfd(-1, &handled, SFD_NONBLOCK | SFD_CLOEXEC);
    if (t.timerFd < 0 || t.signalFd < 0 || timerfd_settime(t.timerFd, 0, &period, nullptr) != 0) {
        std::fprintf(stderr, "lexivant: the timer cannot be set up\n");
        return false;
    }

    InstallSignalHandlers();
    if (!EnterRawMode()) {
        std::fprintf(stderr, "lexivant: the terminal cannot be put into raw mode\n");
        return false;
    }
    std::atexit(RestoreAtExit);
    // Bracketed paste; then the queries: the kitty keyboard protocol,
    // synchronized output, and the device attributes that every terminal answers.
    static constexpr char kStart[] = "\x1b[?2004h\x1b[?u\x1b[?2026$p\x1b[c";
    UserWrite(kStart, sizeof kStart - 1);

    gMachine = &m;
    InstallBiosVectors();
    ResetResidentService();
    return true;
}

int FinishTermPc(int exitCode) {
    TermPc& t = *gTerm;
    if (!gTerm) return exitCode;
    DrawNow();
    AwaitQueryAnswers();
    // The last screen stays; the shell's prompt comes below it.
    if (t.screenMode && !t.terminalLost) {
        int last = 0;
        for (int r = 1; r <= kScreenRows; ++r)
            for (int c = 0; c < kScreenColumns; ++c)
                if (t.machine.video[((r - 1) * kScreenColumns + c) * 2] != ' ') last = r;
        last = std::max(last, int(t.machine.cursorRow));
        char seq[32];
        const int n = std::snprintf(seq, sizeof seq, "\x1b[0m\x1b[%d;1H\r\n", std::min(last, t.termRows));
        UserWrite(seq, size_t(n));
    }
    static constexpr char kReset[] = "\x1b[?2026l\x1b[0m\x1b[?2004l\x1b[0 q\x1b[?25h";
    if (!t.terminalLost) {
        if (t.kitty) UserWrite("\x1b[<u", 4);
        UserWrite(kReset, sizeof kReset - 1);
    }
    if (t.raw) tcsetattr(t.in, TCSANOW, &t.saved);
    gRawActive = 0;
    t.raw = false;
    if (!t.screenMode) {
        // Only console lines were printed: they go out as lines of text.
        int last = 0;
        for (int r = 1; r <= kScreenRows; ++r)
            for (int c = 0; c < kScreenColumns; ++c)
                if (t.machine.video[((r - 1) * kScreenColumns + c) * 2] != ' ') last = r;
        for (int r = 1; r <= last; ++r) {
            char line[kScreenColumns * 4 + 2];
            size_t n = 0;
            int end = kScreenColumns;
            while (end > 0 && t.machine.video[((r - 1) * kScreenColumns + end - 1) * 2] == ' ') --end;
            for (int c = 0; c < end; ++c)
                n += size_t(EncodeUtf8(PrintableChar(Cp437Glyph(t.machine.video[((r - 1) * kScreenColumns + c) * 2])),
                                       line + n));
            line[n++] = '\n';
            UserWrite(line, n);
        }
    }
    if (t.endMessage) std::fprintf(stderr, "lexivant: %s\n", t.endMessage);
    return exitCode;
}

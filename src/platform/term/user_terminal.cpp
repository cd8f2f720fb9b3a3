// The user's terminal: raw mode and its restoring (at exit and from the
// signal handlers), the size and the colours it shows, its keys decoded,
// video memory drawn on it by difference, and how it is left at the end.
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"
#include "platform/resident_service.h"
#include "platform/term/host_pty.h"
#include "platform/term/term_record.h"
#include "platform/term/user_terminal.h"

namespace term_machine {

namespace {

// The row (1-based) of the last character that is not blank; 0 when none.
int LastUsedRow(const Machine& m) {
    for (int r = kScreenRows; r >= 1; --r)
        for (int c = 0; c < kScreenColumns; ++c)
            if (m.video[((r - 1) * kScreenColumns + c) * 2] != ' ') return r;
    return 0;
}

}  // namespace

// ---- Modes and their restoring ---------------------------------------------------------------

namespace {

// What puts the terminal back, written as it stands by the signal handlers:
// two copies, so that one can be rebuilt while the other is in force.
char gRestore[2][256];
volatile sig_atomic_t gRestoreLen[2] = {0, 0};
volatile sig_atomic_t gRestoreWhich = 0;
volatile sig_atomic_t gRawActive = 0;
termios gSavedTermios;

// What leaves the user's terminal as we found it: synchronized output
// off, colours reset, the kitty keyboard mode popped (when it was pushed),
// bracketed paste off, the terminal's own cursor shown.
int ResetSequence(char* out, size_t size) {
    return std::snprintf(out, size, "\x1b[?2026l\x1b[0m%s\x1b[?2004l\x1b[0 q\x1b[?25h",
                         gTerm && gTerm->kitty ? "\x1b[<u" : "");
}

}  // namespace

void BuildRestore() {
    const int next = 1 - gRestoreWhich;
    char* p = gRestore[next];
    const int row = std::min(gTerm ? gTerm->termRows : 25, 25);
    int n = ResetSequence(p, sizeof gRestore[0]);
    n += std::snprintf(p + n, sizeof gRestore[0] - size_t(n), "\x1b[%d;1H\r\n", row);
    gRestoreLen[next] = n;
    gRestoreWhich = next;
}

namespace {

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

}  // namespace

void RestoreAtExit() { RestoreFromSignal(); }

void InstallSignalHandlers() {
    struct sigaction sa{};
    sa.sa_handler = OnEndingSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    // Every signal whose default ends the process and that can be caught;
    // SIGKILL cannot be (the README tells the user to type reset).
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL, SIGXCPU,
                    SIGSYS, SIGTRAP, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGSTKFLT, SIGPWR})
        sigaction(sig, &sa, nullptr);
    signal(SIGPIPE, SIG_IGN);
    signal(SIGTTOU, SIG_IGN);
    // A write past the file-size limit fails with EFBIG instead (the
    // auxiliary file is then cut back); the host gets default dispositions.
    signal(SIGXFSZ, SIG_IGN);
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
    // Said once at start and after each resize that leaves the terminal too
    // small; gone when it is large enough.
    ShowSizeNotice(false);
    ShowSizeNotice(true);
}

bool TerminalTooSmall() {
    const TermPc& t = *gTerm;
    return t.termCols < kScreenColumns || t.termRows < kScreenRows;
}

void ShowSizeNotice(bool shown) {
    TermPc& t = *gTerm;
    if (shown && !TerminalTooSmall()) shown = false;
    if (shown == t.sizeNotice) return;
    t.sizeNotice = shown;
    // The row is built again from video memory and the host (and the notice, if shown).
    if (shown) t.sizeNoticeRow = std::min(t.termRows, kHostRows) - 1;
    t.hostRowChanged[t.sizeNoticeRow] = true;
    t.drawPending = true;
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

// ---- Keys in ------------------------------------------------------------------------------

namespace {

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
        if (t.sizeNotice) ShowSizeNotice(false);  // said; the row is the host's again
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

}  // namespace

TermInputSink& UserInput() { return gSink; }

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

// ---- Drawing ------------------------------------------------------------------------------

namespace {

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
            uint8_t start, end;
            PcCursorShape(shape, t.mono, start, end);
            if (m.cursorStart == start && m.cursorEnd == end) {
                const int base = shape == VTERM_PROP_CURSORSHAPE_BLOCK                ? 1
                                 : shape == VTERM_PROP_CURSORSHAPE_UNDERLINE ? 3
                                                                             : 5;
                return base + (h.CursorBlink() ? 0 : 1);
            }
        }
    }
    // The PC's cursor: a block when it covers most of the cell, else the underline.
    return m.cursorEnd >= m.cursorStart && m.cursorEnd - m.cursorStart >= 3 ? 1 : 3;
}

}  // namespace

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
    if (t.sizeNotice) {
        // What size is needed, on the bottom row the user sees, over what is there.
        const int row = t.sizeNoticeRow;
        char text[96];
        const int n = std::snprintf(text, sizeof text, " Lexivante needs at least 80x25; this terminal is %dx%d ",
                                    t.termCols, t.termRows);
        for (int c = 0; c < kHostColumns; ++c) {
            const bool inText = c < n && c < t.termCols;
            t.desired[row][c] = PcCell(uint8_t(inText ? text[c] : ' '), 0x70, t.mono);
        }
        t.rowChanged[row] = true;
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
namespace {

bool HostStreaming() {
    const TermPc& t = *gTerm;
    if (!HostMayRun()) return false;
    if (t.hostBytesSinceDraw >= 1024) return true;
    if (t.ptyEmptied) return false;  // just read to the end: no need to look again
    pollfd pfd{t.master, POLLIN, 0};
    return poll(&pfd, 1, 0) > 0 && (pfd.revents & POLLIN);
}

}  // namespace

void TermPresent() {
    TermPc& t = *gTerm;
    t.drawPending = true;
    if (NowMs() - t.lastDrawMs >= kFrameMs || !HostStreaming()) DrawNow();
}

void TermBell() {
    UserWrite("\a", 1);
    // On a terminal too small for the windows, a beep says why.
    ShowSizeNotice(true);
}

// ---- The relay and the end -----------------------------------------------------------------------------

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

void AwaitQueryAnswers() {
    TermPc& t = *gTerm;
    const int64_t deadline = NowMs() + 300;
    while (!t.deviceAnswered && !t.terminalLost && NowMs() < deadline) {
        pollfd pfd{t.in, POLLIN, 0};
        if (poll(&pfd, 1, int(deadline - NowMs())) <= 0) break;
        char buf[256];
        const ssize_t n = read(t.in, buf, sizeof buf);
        if (n <= 0) break;
        t.decoder.Feed(buf, size_t(n), NowMs(), UserInput());
    }
    t.queueLen = 0;
}

void LeaveUserTerminal() {
    TermPc& t = *gTerm;
    // The last screen stays; the shell's prompt comes below it.
    if (t.screenMode && !t.terminalLost) {
        const int last = std::max(LastUsedRow(t.machine), int(t.machine.cursorRow));
        char seq[32];
        const int n = std::snprintf(seq, sizeof seq, "\x1b[0m\x1b[%d;1H\r\n", std::min(last, t.termRows));
        UserWrite(seq, size_t(n));
    }
    if (!t.terminalLost) {
        char reset[64];
        UserWrite(reset, size_t(ResetSequence(reset, sizeof reset)));
    }
    if (t.raw) tcsetattr(t.in, TCSANOW, &t.saved);
    gRawActive = 0;
    t.raw = false;
    if (!t.screenMode) {
        // Only console lines were printed: they go out as lines of text.
        const int last = LastUsedRow(t.machine);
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
}

}  // namespace term_machine

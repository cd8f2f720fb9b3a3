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

// The row (1-based) of the last character of video memory that is not blank; 0 when none.
int LastUsedRow(const Machine& m) {
    for (int r = kScreenRows; r >= 1; --r)
        for (int c = 0; c < kScreenColumns; ++c)
            if (m.video[((r - 1) * kScreenColumns + c) * 2] != ' ') return r;
    return 0;
}

// The terminal's row (1-based) of the last character shown, or of the
// cursor if it is lower.
int LastShownRow() {
    const TermPc& t = *gTerm;
    int last = t.viewTop + std::max(LastUsedRow(t.machine), int(t.machine.cursorRow));
    if (t.hostStarted) {
        const HostScreen& h = *t.host;
        for (int r = std::min(h.Rows(), t.termRows) - 1; r >= last; --r) {
            const HostCell* row = h.Row(r);
            if (std::any_of(row, row + h.Columns(), [](const HostCell& c) { return c.ch != 0 && c.ch != ' '; })) {
                last = r + 1;
                break;
            }
        }
    }
    return last;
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
    // The last row the host's screen takes on the terminal.
    const int row = !gTerm ? 25 : gTerm->fixedScreen ? std::min(gTerm->termRows, 25) : gTerm->termRows;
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
    EndHost(gHostPid, gHostMaster);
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

namespace {

// The terminal's modes as found, made raw: a byte is read as it comes.
bool SetRawModes(int when) {
    TermPc& t = *gTerm;
    termios raw = t.saved;
    cfmakeraw(&raw);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    gRawActive = 1;
    if (tcsetattr(t.in, when, &raw) != 0) {
        gRawActive = 0;
        return false;
    }
    t.raw = true;
    return true;
}

}  // namespace

bool EnterRawMode() {
    TermPc& t = *gTerm;
    if (tcgetattr(t.in, &t.saved) != 0) return false;
    gSavedTermios = t.saved;
    BuildRestore();
    return SetRawModes(TCSANOW);
}

void ReadTerminalSize() {
    TermPc& t = *gTerm;
    winsize ws{};
    if (ioctl(t.out, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        t.termRows = std::min(int(ws.ws_row), kMaxHostRows);
        t.termCols = std::min(int(ws.ws_col), kMaxHostColumns);
    }
    t.machine.screenColumns = uint8_t(std::min(t.termCols, kScreenColumns));
    t.machine.screenRows = uint8_t(std::min(t.termRows, kScreenRows));
    t.composed.assign(size_t(t.termRows) * size_t(t.termCols), HostCell{});
    if (t.host) {
        int rows, cols;
        WantedHostSize(rows, cols);
        if (rows != t.host->Rows() || cols != t.host->Columns()) t.hostResizePending = true;
    }
    if (t.sizeNotice) t.sizeNoticeRow = t.termRows - 1;
}

bool TerminalTooSmall() {
    const TermPc& t = *gTerm;
    return t.termCols < kScreenColumns || t.termRows < kScreenRows;
}

void ShowSizeNotice(bool shown) {
    TermPc& t = *gTerm;
    if (shown == t.sizeNotice) return;
    t.sizeNotice = shown;
    t.sizeNoticeRow = t.termRows - 1;
    // The row is built again from the host and video memory (and the notice, if shown).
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
        if (t.sizeNotice) {  // the refused pop-up is given up; the row is the host's again
            ShowSizeNotice(false);
            t.refusedKeyKept = false;
        }
        e.seq = ++t.keySeq;
        PushEvent(e);
    }
    void PasteBegin() override {
        TermPc& t = *gTerm;
        if (t.pasteCount == kMaxPastes) {
            // More pastes than can wait at once: this one carries on the last.
            t.pastes[t.pasteCount - 1].ended = false;
            return;
        }
        t.pastes[t.pasteCount++] = TermPc::PendingPaste{t.keySeq, 0, false};
    }
    void PasteBytes(const char* bytes, size_t n) override {
        // The terminal is read only while the stream has room for a read.
        TermPc& t = *gTerm;
        const size_t taken = std::min(n, t.paste.Room());
        t.paste.Put(bytes, taken);
        t.pasteIn += taken;
    }
    void PasteEnd() override {
        TermPc& t = *gTerm;
        if (t.pasteCount == 0) return;
        TermPc::PendingPaste& last = t.pastes[t.pasteCount - 1];
        last.ended = true;
        last.end = t.pasteIn;
    }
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

namespace {

void WriteFramePiece(const char* bytes, size_t n, void*) { UserWrite(bytes, n); }

// The rows and columns of the terminal that frames cover: all of it, or
// the fixed host's 80x25 corner.
void FrameSize(int& rows, int& cols) {
    const TermPc& t = *gTerm;
    rows = t.fixedScreen ? std::min(t.termRows, kScreenRows) : t.termRows;
    cols = t.fixedScreen ? std::min(t.termCols, kScreenColumns) : t.termCols;
}

// Row r of the terminal as the frame shows it: the host's cells, the
// view's cells that the system wrote over them (every view cell before the
// host starts), blanks beyond the host.
const HostCell* FrameRow(int r, int cols) {
    TermPc& t = *gTerm;
    const Machine& m = t.machine;
    const HostScreen* h = t.hostStarted ? t.host : nullptr;
    const int vr = r - t.viewTop;
    const bool inView = vr >= 0 && vr < kScreenRows;
    const bool wholeHostRow = h && r < h->Rows() && h->Columns() >= cols;
    if (wholeHostRow && !(inView && std::memcmp(m.video + vr * kScreenColumns * 2,
                                                t.hostConv + vr * kScreenColumns * 2, kScreenColumns * 2) != 0))
        return h->Row(r);
    HostCell* row = &t.composed[size_t(r) * size_t(t.termCols)];
    HostCell blank;
    blank.fg = DefaultColour(true);
    blank.bg = DefaultColour(false);
    int c = 0;
    if (h && r < h->Rows()) {
        const int n = std::min(cols, h->Columns());
        std::copy(h->Row(r), h->Row(r) + n, row);
        c = n;
    }
    std::fill(row + c, row + cols, blank);
    if (inView) {
        for (int vc = 0; vc < kScreenColumns; ++vc) {
            const int col = t.viewLeft + vc;
            if (col >= cols) break;
            const int i = (vr * kScreenColumns + vc) * 2;
            if (!h || m.video[i] != t.hostConv[i] || m.video[i + 1] != t.hostConv[i + 1]) {
                row[col] = PcCell(m.video[i], m.video[i + 1], t.mono);
                // A wide character of the host cut by a cell of the system's goes whole.
                if (col + 1 < cols && row[col + 1].width == 0) row[col + 1].ch = 0, row[col + 1].width = 1;
                if (col > 0 && row[col - 1].width == 2) row[col - 1].ch = 0, row[col - 1].width = 1;
            }
        }
    }
    return row;
}

}  // namespace

void DrawNow() {
    TermPc& t = *gTerm;
    SyncHost();
    t.drawPending = false;
    t.lastDrawMs = NowMs();
    t.hostBytesSinceDraw = 0;
    if (t.stopped) return;  // the terminal is the shell's (continued in the background): drawn again on fg
    if (!t.screenMode) {
        if (!t.hostStarted && !VideoShowsScreen()) return;  // only console lines so far
        t.screenMode = true;
        t.drawer.Invalidate();
        t.redrawAll = true;
    }
    const Machine& m = t.machine;
    int rows, cols;
    FrameSize(rows, cols);
    for (int r = 0; r < rows; ++r) {
        t.rowChanged[r] = t.redrawAll || t.hostRowChanged[r];
        t.hostRowChanged[r] = false;
    }
    t.redrawAll = false;
    // The view's rows whose video memory changed (the system drew in them).
    constexpr int kRowBytes = kScreenColumns * 2;
    for (int vr = 0; vr < kScreenRows; ++vr) {
        if (std::memcmp(m.video + vr * kRowBytes, t.drawnVideo + vr * kRowBytes, kRowBytes) == 0) continue;
        std::memcpy(t.drawnVideo + vr * kRowBytes, m.video + vr * kRowBytes, kRowBytes);
        const int r = t.viewTop + vr;
        if (r < rows) t.rowChanged[r] = true;
    }
    for (int r = 0; r < rows; ++r)
        if (t.rowChanged[r]) t.frameRows[r] = FrameRow(r, cols);
    if (t.sizeNotice && t.sizeNoticeRow < rows) {
        // What size is needed, on the bottom row the user sees, over what is there.
        const int row = t.sizeNoticeRow;
        char text[128];
        const int n = std::snprintf(text, sizeof text,
                                    " Enlarge the terminal to 80x25 to open the window (%dx%d) ",
                                    t.termCols, t.termRows);
        HostCell* cells = &t.composed[size_t(row) * size_t(t.termCols)];
        for (int c = 0; c < cols; ++c) cells[c] = PcCell(uint8_t(c < n ? text[c] : ' '), 0x70, t.mono);
        t.frameRows[row] = cells;
        t.rowChanged[row] = true;
    }
    DrawCursor cursor;
    cursor.row = t.viewTop + m.cursorRow - 1;
    cursor.col = t.viewLeft + m.cursorColumn - 1;
    cursor.visible = m.cursorVisible && m.cursorRow >= 1 && m.cursorRow <= kScreenRows && m.cursorColumn >= 1 &&
                     m.cursorColumn <= kScreenColumns && cursor.row < rows && cursor.col < cols;
    cursor.shape = CursorShapeCode();
    FrameOut out;
    out.buf = t.frame;
    out.capacity = sizeof t.frame;
    out.flush = WriteFramePiece;
    const size_t n = t.drawer.Frame(t.frameRows, rows, cols, cursor, t.syncOutput, out, t.rowChanged);
    if (n) UserWrite(t.frame, n);
}

void Resized() {
    TermPc& t = *gTerm;
    ReadTerminalSize();
    BuildRestore();
    t.drawer.Invalidate();
    t.redrawAll = true;
    t.drawPending = true;
    // A pop-up refused for the terminal's size opens once the terminal is large enough.
    if (t.sizeNotice && !TerminalTooSmall()) {
        ShowSizeNotice(false);
        if (t.refusedKeyKept) PushEvent(t.refusedKey);
        t.refusedKeyKept = false;
    }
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

// On a terminal too small for the windows a beep is a window refused: the
// notice says why. A beep right after a key at the top level started a
// pop-up is that pop-up's refusal: its key is kept for when the terminal is
// large enough.
void TermBell() {
    TermPc& t = *gTerm;
    UserWrite("\a", 1);
    if (!TerminalTooSmall()) return;
    t.refusedKeyKept = t.refusable && EntryPointDepth() > 0;
    if (t.refusedKeyKept) t.refusedKey = t.lastTopKey;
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

namespace {

// The last screen stays; the shell's prompt comes below it, in the modes
// the terminal had before.
void GiveTerminalBack() {
    TermPc& t = *gTerm;
    if (t.screenMode && !t.terminalLost) {
        const int last = LastShownRow();
        char seq[32];
        const int n = std::snprintf(seq, sizeof seq, "\x1b[0m\x1b[%d;1H\r\n", std::min(last, t.termRows));
        UserWrite(seq, size_t(n));
    }
    if (!t.terminalLost) {
        char reset[64];
        UserWrite(reset, size_t(ResetSequence(reset, sizeof reset)));
    }
    if (t.raw) tcsetattr(t.in, TCSADRAIN, &t.saved);
    gRawActive = 0;
    t.raw = false;
}

}  // namespace

void StopForShell() {
    TermPc& t = *gTerm;
    struct sigaction disposition{};
    sigaction(SIGTSTP, nullptr, &disposition);
    if (disposition.sa_handler == SIG_IGN) return;  // started where stops are not wanted (nohup, no job control)
    if (t.raw) {
        GiveTerminalBack();
        t.stopped = true;
    }
    // Stopped as SIGTSTP stops a program, so that the shell says so; it
    // waits while blocked for the signalfd, and goes once unblocked.
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    kill(getpid(), SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    sigprocmask(SIG_BLOCK, &tstp, nullptr);
    ContinuedByShell();
}

void ContinuedByShell() {
    TermPc& t = *gTerm;
    if (t.terminalLost || t.ending) return;
    if (tcgetpgrp(t.in) != getpgrp()) return;  // in the background
    // A stop that was not ours (SIGSTOP) may also have left the terminal to
    // a shell that put its own modes back: raw mode is set again either way.
    if (!SetRawModes(TCSADRAIN)) return;
    if (!t.relay) UserWrite("\x1b[?2004h", 8);
    if (t.stopped && t.kitty) UserWrite("\x1b[>1u", 5);
    t.stopped = false;
    Resized();  // the terminal's size read again, everything drawn anew
}

void LeaveUserTerminal() {
    TermPc& t = *gTerm;
    GiveTerminalBack();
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

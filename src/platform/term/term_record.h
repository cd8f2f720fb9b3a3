// The terminal machine's record, shared by its three files, and the small
// helpers every one of them uses: the record itself, the host's process
// group for the signal handlers, the clocks, the queue of events, writing to
// the user's terminal and the cursor shape. The calls among the files run
// one way: the event loop (term_pc.cpp) -> the user's terminal
// (user_terminal.cpp) -> the host's pty (host_pty.cpp) -> this record.
// Nothing outside platform/term/ includes this header.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/machine.h"
#include "platform/term/draw.h"
#include "platform/term/host_screen.h"
#include "platform/term/keys.h"

namespace term_machine {

// ---- The machine's record --------------------------------------------------------------

constexpr int kFrameMs = 16;               // frames while host output streams: about 60 a second
constexpr long kTickNs = 54925494;         // 1 / 18.2065 s
constexpr int64_t kLastTakenCheckUs = 16 * 1000;  // the longest wait between looks at the host's input queue
constexpr size_t kQueueSlots = 512;        // decoded events not yet taken
constexpr size_t kHostInBytes = 64 * 1024; // bytes waiting to be written into the pty
constexpr size_t kPasteBytes = 256 * 1024; // pastes waiting for the host
constexpr int kMaxPastes = 8;              // pastes waiting for the host at once, each in its place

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
    // SIGTSTP gave the terminal back to the shell; SIGCONT in the foreground
    // takes it again. Meanwhile it is neither read nor drawn on.
    bool stopped = false;
    int termRows = 25, termCols = 80;
    bool mono = false;
    ColourDepth depth = ColourDepth::Sixteen;
    bool syncOutput = false;
    bool kitty = false;
    bool deviceAnswered = false;  // the terminal answered the start-up queries
    bool screenMode = false;      // the screen is drawn (not only console lines)
    bool consoleTones = false;    // the Linux console's tone ioctl works
    bool utf8 = true;
    // A pop-up refused because the terminal is smaller than 80x25: the
    // notice on its bottom row says so until a key is typed or the terminal
    // is large enough, when the pop-up's key is taken again.
    bool sizeNotice = false;
    int sizeNoticeRow = 0;        // the row it is drawn on (0-based)
    MachineEvent refusedKey;      // the key of the refused pop-up
    bool refusedKeyKept = false;  // refusedKey is one (the notice may follow a refusal without a key)
    bool refusable = false;       // the last event taken was a key at the top level, no pop-up has waited since
    MachineEvent lastTopKey;      // that key
    // Sources of events.
    int timerFd = -1, signalFd = -1;
    // The tick timer runs only while ticks are wanted (TimerWanted in
    // term_pc.cpp); lastTickNs is the moment of the last tick counted, so
    // that the ticks slept through are counted when it wakes, and the ticks
    // keep their phase.
    bool ticking = false;
    int64_t lastTickNs = 0;
    bool pausing = false;           // PauseMs runs: ticks go on meanwhile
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
    // The host's size: the terminal's, or 80x25 (LEXIVANT_SCREEN=80x25).
    bool fixedScreen = false;
    bool hostResizePending = false; // the terminal's size changed; the host follows at a safe moment
    // The PC screen is a view of 80x25 cells onto the host's screen, its top
    // left cell at (viewTop, viewLeft), 0-based (see PlaceView in host_pty.cpp).
    int viewTop = 0, viewLeft = 0;
    bool viewStale = false;         // the host's cells changed under the view: video memory is rebuilt
    uint8_t hostConv[kVideoBytes];  // each view cell of the host as video memory shows it
    bool popupSeen = false;         // a pop-up ran since the host last ran
    ByteRing<kHostInBytes> hostIn;
    // Pastes on their way to the host, oldest first, their bytes one stream
    // in paste. Each keeps its place among the keys: it goes once every key
    // typed before it has gone (the keys after it wait in the queue), and
    // it is closed only once its last byte has been written.
    struct PendingPaste {
        uint32_t afterKey;  // the number of the last key typed before it
        uint64_t end;       // where its bytes end in the stream (once ended)
        bool ended;         // its end has come from the terminal
    };
    ByteRing<kPasteBytes> paste;
    PendingPaste pastes[kMaxPastes];
    int pasteCount = 0;
    uint64_t pasteIn = 0, pasteOut = 0;  // bytes of the stream taken from the terminal, and sent
    bool pasteOpen = false;         // the first paste's begin marker has gone to the host
    uint32_t keySeq = 0;            // the number of the last key the terminal sent
    bool relay = false;             // after an unload: bytes are only relayed
    // The end.
    bool ending = false;
    bool terminalLost = false;
    const char* endMessage = nullptr;
    // Drawing.
    // The rows of the user's terminal: the host's row where nothing covers
    // it, else a row composed here (the view's cells over the host's, the
    // notice). Sized with the terminal, as is the drawer.
    ScreenDrawer drawer;
    std::vector<HostCell> composed;     // termRows x termCols
    const HostCell* frameRows[kMaxHostRows];
    uint8_t drawnVideo[kVideoBytes];    // video memory as the last frame showed it
    bool hostRowChanged[kMaxHostRows];  // host cells of a terminal row changed since the last frame
    bool rowChanged[kMaxHostRows];
    bool redrawAll = true;              // the drawer was invalidated: every row is drawn
    char frame[ScreenDrawer::kMaxFrame];
    int64_t lastDrawMs = -1000;
    bool drawPending = false;
    size_t hostBytesSinceDraw = 0;  // host output taken up since the last frame
    bool hostUnsynced = false;      // host output not yet in video memory
    bool ptyEmptied = false;        // the last read of host output left the pty empty
    bool hostReadSinceTick = false; // host output was read since the last tick
    int64_t echoWaitUntilUs = 0;    // keys went to the host: its echo is awaited without sleeping
    int64_t keysSentUs = 0;         // when keys last went to the host
    bool outputSinceKeys = true;    // host output has been read since then
    int64_t lastOutputUs = 0;       // when host output was last read
    // Keys the system queued went to the host (or a pop-up has closed): the
    // machine watches the pty's input queue and says when the host has taken
    // everything (a KeysTaken event), looking again at each output of the
    // host and after waits that grow from kFirstTakenCheckUs.
    bool watchTaken = false;
    int64_t takenCheckUs = 0;       // when to look next without output
    int64_t takenBackoffUs = 0;     // the wait after that
    int64_t takenWatchUntilUs = 0;  // when a host that reads nothing stops being watched
    // Sound.
    bool toneOn = false, toneBelled = false;
};

extern TermPc* gTerm;

extern volatile sig_atomic_t gHostPid;     // for the signal handlers: the host's process group
extern volatile sig_atomic_t gHostMaster;  // and its pty's master (-1: none)

// Monotonic clocks.
int64_t NowMs();
int64_t NowUs();
int64_t NowNs();

// An event for the machine's queue (a flood beyond its slots is lost, as a
// full BIOS buffer would lose it).
void PushEvent(const MachineEvent& e);
// The number of the oldest numbered key in the queue; 0 when none waits.
uint32_t FirstQueuedKeySeq();

// Bytes to the user's terminal, all of them (waiting while it is full).
void UserWrite(const char* p, size_t n);

// The PC cursor's scan lines for the host's cursor shape (a VTERM_PROP_CURSORSHAPE_*).
void PcCursorShape(int vtermShape, bool mono, uint8_t& start, uint8_t& end);

}  // namespace term_machine

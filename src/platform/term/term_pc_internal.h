// What the files of the terminal machine share: its record, and what each
// file offers the others. term_pc.cpp is the event loop and the machine's
// operations, user_terminal.cpp the user's terminal (modes, restoring,
// signals, colours, keys in, drawing out), host_pty.cpp the host in its
// pty (spawn, reads and writes, exit status). Nothing outside
// platform/term/ includes this header.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>

#include "platform/machine.h"
#include "platform/term/draw.h"
#include "platform/term/host_screen.h"
#include "platform/term/keys.h"

namespace term_machine {

// ---- The machine's record --------------------------------------------------------------

constexpr int kFrameMs = 16;               // frames while host output streams: about 60 a second
constexpr long kTickNs = 54925494;         // 1 / 18.2065 s
constexpr size_t kQueueSlots = 512;        // decoded events not yet taken
constexpr size_t kHostInBytes = 64 * 1024; // bytes waiting to be written into the pty
constexpr size_t kPasteBytes = 256 * 1024; // a paste waiting for the host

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
    bool sizeNotice = false;      // the notice that the terminal is too small shows on its bottom row
    int sizeNoticeRow = 0;        // the row it is drawn on (0-based)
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
    bool hostReadSinceTick = false; // host output was read since the last tick
    int64_t echoWaitUntilUs = 0;    // keys went to the host: its echo is awaited without sleeping
    // Sound.
    bool toneOn = false, toneBelled = false;
};

extern TermPc* gTerm;

// Monotonic clocks.
int64_t NowMs();
int64_t NowUs();

// ---- The user's terminal (user_terminal.cpp) ---------------------------------------------

extern volatile sig_atomic_t gHostPid;  // for the signal handlers: the host's process group

void UserWrite(const char* p, size_t n);
// The restore sequence the signal handlers write, rebuilt when the modes change.
void BuildRestore();
void RestoreAtExit();
void InstallSignalHandlers();
bool EnterRawMode();
void ReadTerminalSize();
// True while the user's terminal is smaller than the PC's 80x25 screen.
bool TerminalTooSmall();
// The notice of a terminal smaller than 80x25 on its bottom row, until the
// next key the user types (shown is false: taken away now).
void ShowSizeNotice(bool shown);
void ChooseColours();
// Where the decoded keys, pastes and replies of the user's terminal go.
TermInputSink& UserInput();
void ReadUser();
// The PC cursor's scan lines for the host's cursor shape (a VTERM_PROP_CURSORSHAPE_*).
void PcCursorShape(int vtermShape, bool mono, uint8_t& start, uint8_t& end);
void DrawNow();
void Resized();
void TermPresent();
void TermBell();
// Waits a little for the answer to the start-up queries, so that it does
// not land in the user's shell after we have gone.
void AwaitQueryAnswers();
// The last screen left for the shell's prompt, the modes put back.
void LeaveUserTerminal();

// ---- The host in its pty (host_pty.cpp) ------------------------------------------------------

// Bytes for the host, written into the pty as it takes them.
void PutHostIn(const char* p, size_t n);
// The emulator's answers to the host's queries.
void HostAnswer(const char* bytes, size_t n, void*);
void SyncHost();
bool HostMayRun();
bool ReadHost();
// On a tick: output held back as an unfinished character, with nothing read
// since the last tick, is shown as it is (see HostScreen::FlushHeld).
void FlushHeldHostOutput();
void FlushHostIn();
void DrainHost();
void ReapHost();
// Every process of the host's has closed the pty: waits for the host's status.
void AwaitHostExit();
char** HostCommand(char** given);
// 0 when the host's program can be run, else the shell's status (message printed).
int HostProgramStatus(char** given);
void TermRunHost();
bool TermHostInputPending();
bool TermStartResident();
int TermResidentExitStatus();

// ---- The event loop (term_pc.cpp) -------------------------------------------------------------

void PushEvent(const MachineEvent& e);
bool WaitEvent(MachineEvent* out, int64_t deadline);
void EnterRelay();

}  // namespace term_machine

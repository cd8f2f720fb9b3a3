// The machine interface: what a PC must offer the platform layer. The
// platform layer (screen_kit, resident_service, files) is written once over
// it; SimPc (tests) and TermPc (the user's terminal with the host in a pty)
// fill one each. Nothing above platform/ includes this header (tests do, to
// drive a machine).
//
// The machine's state that the platform layer reads and writes directly
// lives in the record itself (video memory, cursor, BIOS keyboard ring,
// shift flags, tick count, interrupt vector table); what needs the real
// world (events, drawing, sound, files' surroundings) is a function pointer.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;
constexpr int kVideoBytes = kScreenRows * kScreenColumns * 2;  // 4000
constexpr int kKeyRingSlots = 16;                               // holds 15 keys
constexpr int kRawKeyBytes = 24;  // longest byte sequence one user key may carry

// BIOS shift-flag bits (0040:0017).
enum : uint8_t {
    kShiftRight = 0x01,
    kShiftLeft = 0x02,
    kShiftCtrl = 0x04,
    kShiftAlt = 0x08,
    kShiftScrollLock = 0x10,
    kShiftNumLock = 0x20,
    kShiftCapsLock = 0x40,
    kShiftInsert = 0x80,
};

enum class MachineEventKind : uint8_t {
    Key,         // a key press: the keyboard interrupt
    Tick,        // a timer tick, 18.2 per second: interrupt 8, then 1Ch
    HostOutput,  // the host wrote to its screen or took input (TermPc); the machine has taken it up
    // The host has read every key it was given: its keyboard buffer has
    // just become empty (the host's read of the last key through interrupt
    // 16h; TermPc: the pty's input queue emptied after keys went into it).
    // SimPc never sends it unless a script does: its host is paced by ticks.
    KeysTaken,
};

struct MachineEvent {
    MachineEventKind kind = MachineEventKind::Tick;
    uint16_t key = 0;           // BIOS key code: scan code high byte, character low byte
    uint8_t shift = 0;          // the shift flags at the moment of the press
    uint8_t rawLen = 0;         // bytes the user's terminal sent for this key (TermPc)
    char raw[kRawKeyBytes] = {};
    // The key's number in the order typed (TermPc, which keeps a paste in
    // its place among the keys with it); 0 unnumbered.
    uint32_t seq = 0;
};

// One slot of the BIOS keyboard ring. A key that came from the user's
// terminal keeps the bytes it sent, so that the host receives exactly them;
// a key the system queued has none, and the machine encodes it for the host.
struct KeySlot {
    uint16_t code = 0;
    uint8_t rawLen = 0;
    char raw[kRawKeyBytes] = {};
};

// An interrupt handler: called with no arguments, it reads what it needs
// from the machine (the current key event, the tick count).
using InterruptHandler = void (*)();

struct Machine {
    // ---- Video -----------------------------------------------------------
    uint8_t video[kVideoBytes];  // 80x25 cells: character (code page 437), attribute
    uint8_t cursorRow;           // 1-based
    uint8_t cursorColumn;        // 1-based
    uint8_t cursorStart;         // cursor shape: first scan line
    uint8_t cursorEnd;           // cursor shape: last scan line
    bool cursorVisible;
    uint8_t videoMode;           // BIOS mode: 2, 3 or 7 on the screens we draw on
    uint8_t screenColumns;       // text columns of the mode (80; fewer on a small terminal)
    uint8_t screenRows;          // text rows the user can see (25; fewer on a small terminal)
    uint8_t herculesKind;        // 0 none; 1, 2 monochrome cards; 3 the card with colour
    // rowContinuesAbove[r - 1]: row r carries on the text of row r - 1, which
    // the host wrapped at its right edge (a long command line in a shell);
    // false where the host ended the row itself. Row 1 never continues.
    bool rowContinuesAbove[kScreenRows];

    // ---- Keyboard: the BIOS ring and the shift flags ----------------------
    KeySlot ring[kKeyRingSlots];
    uint8_t ringHead;            // next slot to read
    uint8_t ringTail;            // next slot to write; head == tail: empty
    uint8_t shiftFlags;          // the keys held down now (bits above)
    MachineEvent currentKey;     // the key the keyboard interrupt is handling

    // ---- Time ------------------------------------------------------------
    // Timer ticks since the machine started. A machine may let the timer
    // sleep while nothing needs its ticks (TicksWanted() in
    // resident_service.h); the ticks it slept through are counted here
    // when it wakes, without being dispatched.
    uint32_t tickCount;

    // ---- Interrupt vector table --------------------------------------------
    InterruptHandler vectors[256];

    // ---- Memory the program owns (for the resident-size arithmetic) ---------
    uint16_t ownedParagraphs;    // 16-byte paragraphs the program may keep

    // ---- Operations the machine provides ------------------------------------
    // Takes the next event: a key, a tick or host output. With wait false it
    // returns false at once when none is ready; with wait true it blocks
    // until one comes, and returns false only when the machine is ending
    // (the host has exited, the test script is used up).
    bool (*NextEvent)(MachineEvent* out, bool wait);
    // Shows video memory and the cursor to the user (TermPc draws by
    // difference; SimPc does nothing).
    void (*Present)();
    // Lets the host run while no pop-up is on the screen: it takes keys from
    // the ring (SimPc: the scripted host reads one; TermPc: the ring is
    // written into the host's pty).
    void (*RunHost)();
    // True while the host has input it has not read yet beyond the ring
    // (TermPc: the pty's input queue).
    bool (*HostInputPending)();
    // Before a pop-up reads the host's screen: the keys in the ring go to the
    // host, and the host is given time (a few hundred milliseconds at most)
    // to read all its input and draw its echo, which video memory then
    // shows (TermPc: the pty's input queue empty and its output taken up;
    // SimPc: the scripted host reads the ring until it is empty).
    void (*SettleHost)();
    // Set by the platform layer while it can take no more of the user's
    // keys: the machine then hands out no key event (ticks and host output
    // still come), keeps the keys it has in the order typed, and reads no
    // more from the user until it is clear again.
    bool keysBlocked;
    void (*ToneOn)(uint16_t hz);
    void (*ToneOff)();
    void (*Bell)();              // BEL on the user's terminal
    // Waits about ms milliseconds. Ticks go on meanwhile (the machine
    // dispatches them) and keys typed meanwhile go into the ring; no pop-up
    // starts.
    void (*PauseMs)(uint16_t ms);
    // The environment the program was started with ("PATH" and the like);
    // nullptr when the name is not set.
    const char* (*GetEnv)(const char* name);
    // The full name of the running executable (/proc/self/exe); false when
    // it cannot be known.
    bool (*ExecutablePath)(char* out, size_t size);
    // The current directory, ending without a slash unless it is "/".
    bool (*CurrentDirectory)(char* out, size_t size);
    // Starts the host and runs the resident life until it ends (TermPc), or
    // marks the machine resident and returns at once (SimPc). Returns false
    // when the host cannot be started.
    bool (*StartResident)();
    // The exit status to end the process with after the resident life.
    int (*ResidentExitStatus)();
    // Asked before each file write or create, and before each flush and
    // rename of a rewritten file: true when this one is to fail as a write
    // fault would. Only a machine for tests injects faults; on the
    // real machine it is nullptr.
    bool (*FileFault)();
    bool fileFaultDiskFull;      // an injected fault is a full disk rather than an I/O error
    // Seconds since 1970 by the wall clock; nullptr: the system's clock.
    int64_t (*WallClock)();
    // The value of the variable name in the environment another process
    // (pid) was started with, into out; false when it has none or cannot
    // be read. nullptr: read from /proc (the real machine). SimPc sees no
    // other process's environment, so that a session the tests happen to
    // run inside never counts as a copy already loaded.
    bool (*ProcessEnvironment)(int pid, const char* name, char* out, size_t size);
};

// The machine the platform layer runs on; set by SimPc or TermPc before
// anything else runs.
extern Machine* gMachine;

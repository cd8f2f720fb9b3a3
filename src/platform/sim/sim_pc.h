// The simulated PC: a deterministic machine in memory for tests.
//
// A test builds a script of events (keys with their shift state, timer
// ticks) and runs it; keys may come several in one read of the terminal. Run() dispatches the script's events one at a time as
// the real machine would; between events at the top level the scripted host
// runs (it reads one key from the BIOS ring each time it runs) and pending
// pop-ups start. A pop-up that waits for a key takes the next events of the
// script itself, so the keys a pop-up is to read are simply scripted after
// its hot key. A pop-up that waits when the script is used up is starved:
// the machine hands it Esc keys so that it unwinds, and Starved() tells.
//
// Beside that: video memory to inspect as text, the cursor, a speaker log,
// an interrupt vector table on which a "later resident program" can be
// installed, a temporary program directory with its own environment and
// PATH, and file faults on a countdown.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/bios_keys.h"
#include "platform/cp437.h"
#include "platform/machine.h"

// The scripted host: a one-line editor. It shows its text on one row from
// column 1 and keeps its cursor in that row; it handles printable
// characters (insert or overtype), Left, Right, Home, End, Backspace,
// Delete and Insert (toggles overtype), and records every key it read.
// With rows above 1 its line runs on over the next rows as a shell's line
// editor wraps a long line: 80 characters a row, each row after the first
// marked as carrying on the one above (Machine::rowContinuesAbove) once
// the text reaches it, and the cursor after the 80th character at the start
// of the next row.
struct SimHost {
    int row = 16;                  // the row its line is on (its first row)
    int rows = 1;                  // the rows the line may take
    std::string text;              // the line, code page 437
    int cursor = 0;                // 0-based position in text
    bool overtype = false;
    bool autoRun = true;           // runs once after every top-level event
    std::vector<uint16_t> keysRead;  // every key it has read, in order
    uint8_t attr = 0x07;
    // Also on each run: an optional hook that changes the screen (a host
    // that switches video mode, draws elsewhere...).
};

struct SpeakerEvent {
    enum Kind : uint8_t { On, Off, Bell } kind;
    uint16_t hz;       // for On
    uint32_t tick;     // the tick count when it happened
};

// A script item: a key (with its shift flags) or a tick.
struct SimEvent {
    MachineEvent event;
    bool runHostOnly = false;  // not an event: one run of the host
    void (*action)() = nullptr;  // not an event: the world acts (another program changes a file)
    uint32_t read = 0;         // a key that came in one read of the terminal with others (0: alone)
};

class SimPc {
public:
    SimPc();
    ~SimPc();
    SimPc(const SimPc&) = delete;
    SimPc& operator=(const SimPc&) = delete;

    // Makes this the machine the platform layer runs on and resets the
    // platform layer's state (screen kit, resident service, file status).
    void Install();

    Machine machine{};
    SimHost host;
    std::vector<SpeakerEvent> speaker;

    // ---- The program directory and environment -----------------------------
    // A fresh temporary directory; the executable's path is programDir +
    // "/LEXIVANT.EXE" (the file is not created unless a test asks).
    std::string programDir;
    std::string exePath;               // what /proc/self/exe gives; empty: unknown
    std::string currentDir;            // the current directory
    std::map<std::string, std::string> env;  // PATH and the like
    // Creates a file under the program directory (or an absolute path).
    void WriteFile(const std::string& path, const std::string& bytes);
    std::string ReadFile(const std::string& path) const;
    std::string PathIn(const std::string& name) const { return programDir + "/" + name; }

    // ---- Scripting ------------------------------------------------------------
    // Keys: a BIOS key code with the shift flags held while it is pressed.
    SimPc& Key(uint16_t code, uint8_t shift = 0);
    // Printable text, code page 437 bytes (each with its US scan code).
    SimPc& Type(const std::string& text);
    // A hot key such as 0x081F (Alt-S): shift mask high, scan code low.
    SimPc& HotKey(uint16_t hotKey);
    // Named keys.
    SimPc& Enter() { return Key(kKeyEnter); }
    SimPc& Esc() { return Key(kKeyEsc); }
    SimPc& Left() { return Key(kKeyLeft); }
    SimPc& Right() { return Key(kKeyRight); }
    SimPc& Up() { return Key(kKeyUp); }
    SimPc& Down() { return Key(kKeyDown); }
    SimPc& Home() { return Key(kKeyHome); }
    SimPc& End() { return Key(kKeyEnd); }
    SimPc& PgUp() { return Key(kKeyPgUp); }
    SimPc& PgDn() { return Key(kKeyPgDn); }
    SimPc& F1() { return Key(kKeyF1); }
    SimPc& Backspace() { return Key(kKeyBackspace); }
    SimPc& Delete() { return Key(kKeyDelete); }
    SimPc& Ticks(int n);
    // The machine says the host has read every key it was given (the
    // simulated host is paced by ticks and never says so by itself).
    SimPc& KeysTaken();
    // The keys scripted between BeginRead and EndRead arrive together, as
    // in one read of the user's terminal (a paste, a key macro, a laggy
    // link): the host does not run between them.
    SimPc& BeginRead();
    SimPc& EndRead();
    // At this point of the script, action runs (as another program would act
    // on the files while the system waits for its next key).
    SimPc& Do(void (*action)());
    // Dispatches the scripted events until the script is used up.
    void Run();
    // Shorthands: script then run.
    void RunTicks(int n) { Ticks(n); Run(); }
    // Lets the host run (reading one key per run) until the ring is empty.
    void RunHostUntilEmpty();
    bool Starved() const { return starved_; }
    size_t ScriptLeft() const { return script_.size(); }

    // Puts a line on the host's screen with the cursor at a 1-based column
    // (the host's text becomes that line). With host.rows above 1 the line
    // may be longer, and the column counts on over its rows (81 is the
    // first column of the second row).
    void SetHostLine(const std::string& text, int cursorColumn, int row = 16);

    // ---- Inspecting -------------------------------------------------------------
    // Row r (1-based) as its 80 code page 437 characters.
    std::string Row(int r) const;
    // Row r from column c, n characters.
    std::string Text(int r, int c, int n) const;
    uint8_t Attr(int r, int c) const;
    uint8_t Char(int r, int c) const;
    std::vector<uint8_t> Video() const {
        return std::vector<uint8_t>(machine.video, machine.video + kVideoBytes);
    }
    // The whole screen as 25 lines, each with its trailing blanks removed.
    std::string Screen() const;
    uint32_t elapsedMs = 0;  // time passed in PauseMs
    int64_t wallClock = 1798182000;  // the wall clock, seconds since 1970 (2026-12-25 07:00 UTC)

    // ---- The interrupt vector table ------------------------------------------
    // A later resident program hooks vector number (and passes every call on).
    void InstallLaterProgram(uint8_t number);

private:
    friend struct SimPcAccess;
    std::deque<SimEvent> script_;
    uint32_t reads_ = 0;       // reads begun so far
    bool inRead_ = false;      // keys scripted now are part of read reads_
    uint32_t lastRead_ = 0;    // the read of the key handed out last (0: alone)
    bool starved_ = false;
    int starvedCount_ = 0;
    int runDepth_ = 0;
};

// File faults on a countdown: the n-th file write, create, flush or rename from now on
// fails (1 = the next one); 0 switches it off. Install() switches it off.
// A disk-full fault fails as a full disk does (ENOSPC), any other as an
// I/O error.
void FailFileWriteAfter(int n, bool diskFull = false);
// Another program's action at a chosen moment: just before the n-th file
// write or create from now on (1 = the next one), action runs once (as
// another process writing the same file would, between our open and write).
void RunBeforeFileWrite(int n, void (*action)());

// The SimPc that is installed now (nullptr when none).
SimPc* CurrentSimPc();

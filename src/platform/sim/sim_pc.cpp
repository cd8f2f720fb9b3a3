// The simulated PC (see sim_pc.h).
#include "platform/sim/sim_pc.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <array>
#include <utility>

#include "platform/bios_keys.h"
#include "platform/resident_service.h"
#include "platform/screen_kit.h"
#include "platform/us_keyboard.h"

namespace {

SimPc* gSim = nullptr;

// A pop-up that waits when the script is used up gets Esc keys; past this
// many the test has gone wrong beyond repair.
constexpr int kStarvationLimit = 200;

// The rows the host's line may take, within the screen.
int HostRows(const SimHost& h) { return std::max(1, std::min(h.rows, kScreenRows - h.row + 1)); }
// The characters its line may hold.
int HostCapacity(const SimHost& h) { return HostRows(h) * kScreenColumns; }

void HostRedraw(SimPc& pc) {
    SimHost& h = pc.host;
    const int rows = HostRows(h);
    for (int r = 0; r < rows; ++r) {
        uint8_t* v = pc.machine.video + (h.row - 1 + r) * kScreenColumns * 2;
        for (int c = 0; c < kScreenColumns; ++c) {
            const size_t at = size_t(r * kScreenColumns + c);
            v[c * 2] = at < h.text.size() ? uint8_t(h.text[at]) : ' ';
            v[c * 2 + 1] = h.attr;
        }
        // A row carries on the one above once the text has filled that one.
        if (r > 0) pc.machine.rowContinuesAbove[h.row - 1 + r] = int(h.text.size()) >= r * kScreenColumns;
    }
    if (rows == 1) {
        pc.machine.cursorRow = uint8_t(h.row);
        pc.machine.cursorColumn = uint8_t(h.cursor + 1 > kScreenColumns ? kScreenColumns : h.cursor + 1);
        return;
    }
    const int at = std::min(h.cursor, HostCapacity(h) - 1);
    pc.machine.cursorRow = uint8_t(h.row + at / kScreenColumns);
    pc.machine.cursorColumn = uint8_t(at % kScreenColumns + 1);
}

// The scripted host reads one key from the ring and edits its line.
void HostReadOneKey(SimPc& pc) {
    Machine& m = pc.machine;
    if (m.ringHead == m.ringTail) return;
    const uint16_t code = m.ring[m.ringHead].code;
    m.ringHead = uint8_t((m.ringHead + 1) % kKeyRingSlots);
    SimHost& h = pc.host;
    h.keysRead.push_back(code);
    const auto c = uint8_t(code & 0xFF);
    const auto scan = uint8_t(code >> 8);
    const int len = int(h.text.size());
    if (c == 0 || c == 0xE0) {
        switch (scan) {
            case kScanLeft: if (h.cursor > 0) --h.cursor; break;
            case kScanRight: if (h.cursor < len && h.cursor < HostCapacity(h) - 1) ++h.cursor; break;
            case kScanHome: h.cursor = 0; break;
            case kScanEnd: h.cursor = len; break;
            case kScanDelete: if (h.cursor < len) h.text.erase(size_t(h.cursor), 1); break;
            case kScanInsert: h.overtype = !h.overtype; break;
            default: break;
        }
    } else if (c == 8) {
        if (h.cursor > 0) {
            h.text.erase(size_t(h.cursor - 1), 1);
            --h.cursor;
        }
    } else if (c >= 32 && c != 127 && h.cursor < HostCapacity(h)) {
        if (h.overtype && h.cursor < len) h.text[size_t(h.cursor)] = char(c);
        else if (len < HostCapacity(h)) h.text.insert(size_t(h.cursor), 1, char(c));
        else return HostRedraw(pc);
        ++h.cursor;
    }
    HostRedraw(pc);
}

}  // namespace

struct SimPcAccess {
    static bool NextEvent(MachineEvent* out, bool wait) {
        SimPc& pc = *gSim;
        for (auto it = pc.script_.begin(); it != pc.script_.end();) {
            // While the platform can take no key, keys stay in the script
            // and time goes on past them.
            if (pc.machine.keysBlocked && !it->runHostOnly && !it->action &&
                it->event.kind == MachineEventKind::Key) {
                ++it;
                continue;
            }
            SimEvent e = *it;
            it = pc.script_.erase(it);
            if (e.runHostOnly) {
                if (EntryPointDepth() == 0) HostReadOneKey(pc);
                continue;
            }
            if (e.action) {
                e.action();
                continue;
            }
            if (e.event.kind == MachineEventKind::Key) pc.lastRead_ = e.read;
            *out = e.event;
            return true;
        }
        if (!wait || EntryPointDepth() == 0) return false;
        if (pc.machine.keysBlocked) {
            // Waiting for room that only the feeder can make: time passes.
            if (++pc.starvedCount_ > kStarvationLimit) {
                std::fprintf(stderr, "SimPc: keys stay blocked while a pop-up waits\n");
                std::abort();
            }
            *out = MachineEvent{};
            out->kind = MachineEventKind::Tick;
            return true;
        }
        // A pop-up waits for a key that the test never scripted.
        pc.starved_ = true;
        if (++pc.starvedCount_ > kStarvationLimit) {
            std::fprintf(stderr, "SimPc: a pop-up keeps waiting for keys that were never scripted\n");
            std::abort();
        }
        *out = MachineEvent{};
        out->kind = MachineEventKind::Key;
        out->key = kKeyEsc;
        return true;
    }

    // The host runs between reads of the terminal, not between the keys of one.
    static bool NextKeyInSameRead() {
        const SimPc& pc = *gSim;
        if (pc.machine.keysBlocked || pc.lastRead_ == 0) return false;
        for (const SimEvent& e : pc.script_) {
            if (e.runHostOnly || e.action) return false;
            if (e.event.kind == MachineEventKind::Key) return e.read == pc.lastRead_;
            return false;
        }
        return false;
    }
};

namespace {

void SimPresent() {}

void SimRunHost() {
    if (gSim->host.autoRun && !SimPcAccess::NextKeyInSameRead()) HostReadOneKey(*gSim);
}

// The host reads every key given to it before a pop-up looks at its screen.
void SimSettleHost() {
    if (!gSim->host.autoRun) return;  // a host that reads nothing now
    gSim->RunHostUntilEmpty();
}

bool SimHostInputPending() { return false; }

void SimToneOn(uint16_t hz) { gSim->speaker.push_back({SpeakerEvent::On, hz, gSim->machine.tickCount}); }
void SimToneOff() { gSim->speaker.push_back({SpeakerEvent::Off, 0, gSim->machine.tickCount}); }
void SimBell() { gSim->speaker.push_back({SpeakerEvent::Bell, 0, gSim->machine.tickCount}); }

// Time passes: the ticks of the pause are dispatched; no pop-up starts.
void SimPauseMs(uint16_t ms) {
    gSim->elapsedMs += ms;
    const int ticks = (int(ms) * 182 + 5000) / 10000;
    for (int i = 0; i < ticks; ++i) {
        MachineEvent tick;
        tick.kind = MachineEventKind::Tick;
        DispatchEvent(tick);
    }
}

const char* SimGetEnv(const char* name) {
    auto it = gSim->env.find(name);
    return it == gSim->env.end() ? nullptr : it->second.c_str();
}

bool SimExecutablePath(char* out, size_t size) {
    if (gSim->exePath.empty() || gSim->exePath.size() >= size) return false;
    std::memcpy(out, gSim->exePath.c_str(), gSim->exePath.size() + 1);
    return true;
}

bool SimCurrentDirectory(char* out, size_t size) {
    if (gSim->currentDir.empty() || gSim->currentDir.size() >= size) return false;
    std::memcpy(out, gSim->currentDir.c_str(), gSim->currentDir.size() + 1);
    return true;
}

bool gSimResident = false;
bool SimStartResident() {
    gSimResident = true;
    return true;
}
int SimResidentExitStatus() { return 0; }

int gFailWriteIn = 0;  // 0 off; n: the n-th write, create, flush or rename from now fails

int gActionIn = 0;  // 0 off; n: gAction runs before the n-th write or create
void (*gAction)() = nullptr;

bool SimFileFault() {
    if (gActionIn > 0 && --gActionIn == 0 && gAction) gAction();
    return gFailWriteIn > 0 && --gFailWriteIn == 0;
}

int64_t SimWallClock() { return gSim->wallClock; }

bool SimProcessEnvironment(int, const char*, char*, size_t) { return false; }

}  // namespace

SimPc* CurrentSimPc() { return gSim; }

void FailFileWriteAfter(int n, bool diskFull) {
    gFailWriteIn = n < 0 ? 0 : n;
    if (n <= 0) gActionIn = 0;
    if (gSim) gSim->machine.fileFaultDiskFull = diskFull;
}

void RunBeforeFileWrite(int n, void (*action)()) {
    gActionIn = n < 0 ? 0 : n;
    gAction = action;
}

SimPc::SimPc() {
    char pattern[] = "/tmp/lexivante-sim-XXXXXX";
    const char* dir = mkdtemp(pattern);
    programDir = dir ? dir : "/tmp";
    exePath = programDir + "/LEXIVANT.EXE";
    currentDir = programDir;
    env["PATH"] = "/usr/bin:/bin";
    Install();
}

SimPc::~SimPc() {
    if (gSim == this) gSim = nullptr;
    if (gMachine == &machine) gMachine = nullptr;  // no platform call may reach a machine that is gone
    std::error_code ec;
    if (programDir.rfind("/tmp/lexivante-sim-", 0) == 0) {
        // Give back write permission first, in case a test made the directory read-only.
        chmod(programDir.c_str(), 0700);
        std::filesystem::remove_all(programDir, ec);
    }
}

void SimPc::Install() {
    gSim = this;
    machine = Machine{};
    for (int i = 0; i < kVideoBytes; i += 2) {
        machine.video[i] = ' ';
        machine.video[i + 1] = 0x07;
    }
    machine.cursorRow = 1;
    machine.cursorColumn = 1;
    machine.cursorStart = 6;
    machine.cursorEnd = 7;
    machine.cursorVisible = true;
    machine.videoMode = 3;
    machine.screenColumns = 80;
    machine.screenRows = 25;
    machine.ownedParagraphs = 0x9000;
    machine.NextEvent = SimPcAccess::NextEvent;
    machine.Present = SimPresent;
    machine.RunHost = SimRunHost;
    machine.HostInputPending = SimHostInputPending;
    machine.SettleHost = SimSettleHost;
    machine.ToneOn = SimToneOn;
    machine.ToneOff = SimToneOff;
    machine.Bell = SimBell;
    machine.PauseMs = SimPauseMs;
    machine.GetEnv = SimGetEnv;
    machine.ExecutablePath = SimExecutablePath;
    machine.CurrentDirectory = SimCurrentDirectory;
    machine.StartResident = SimStartResident;
    machine.ResidentExitStatus = SimResidentExitStatus;
    machine.FileFault = SimFileFault;
    machine.ProcessEnvironment = SimProcessEnvironment;
    machine.WallClock = SimWallClock;
    gMachine = &machine;
    gSimResident = false;
    script_.clear();
    reads_ = 0;
    inRead_ = false;
    lastRead_ = 0;
    starved_ = false;
    starvedCount_ = 0;
    speaker.clear();
    speaker.reserve(256);  // a tone logged inside a pop-up must not count as its allocation
    elapsedMs = 0;
    host = SimHost{};
    InstallBiosVectors();
    ResetResidentService();
    FailFileWriteAfter(0);
    InitScreenKit();
}

void SimPc::WriteFile(const std::string& path, const std::string& bytes) {
    const std::string full = path.empty() || path[0] != '/' ? PathIn(path) : path;
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string SimPc::ReadFile(const std::string& path) const {
    const std::string full = path.empty() || path[0] != '/' ? PathIn(path) : path;
    std::ifstream in(full, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

SimPc& SimPc::Key(uint16_t code, uint8_t shift) {
    SimEvent e;
    e.event.kind = MachineEventKind::Key;
    e.event.key = code;
    // The lock bits the machine holds stay on, and those the key brings
    // with it reach the service as a BIOS hands them over.
    e.event.shift = uint8_t((machine.shiftFlags & 0xF0) | shift);
    e.read = inRead_ ? reads_ : 0;
    script_.push_back(e);
    return *this;
}

SimPc& SimPc::BeginRead() {
    ++reads_;
    inRead_ = true;
    return *this;
}

SimPc& SimPc::EndRead() {
    inRead_ = false;
    return *this;
}

SimPc& SimPc::Type(const std::string& text) {
    for (char c : text) {
        bool shifted = false;
        const uint16_t code = UsKeyCode(c, &shifted);
        Key(code, shifted ? kShiftLeft : 0);
    }
    return *this;
}

SimPc& SimPc::HotKey(uint16_t hotKey) {
    const uint8_t scan = uint8_t(hotKey & 0xFF);
    const uint8_t shift = uint8_t(hotKey >> 8);
    uint16_t code = uint16_t(scan << 8);
    // With Ctrl alone a letter key also gives its control character.
    if (shift == kShiftCtrl) {
        for (char c = 'a'; c <= 'z'; ++c)
            if ((UsKeyCode(c) >> 8) == scan) code = uint16_t(scan << 8 | (c - 'a' + 1));
    }
    return Key(code, shift);
}

SimPc& SimPc::Do(void (*action)()) {
    SimEvent e;
    e.action = action;
    script_.push_back(e);
    return *this;
}

SimPc& SimPc::Ticks(int n) {
    for (int i = 0; i < n; ++i) {
        SimEvent e;
        e.event.kind = MachineEventKind::Tick;
        script_.push_back(e);
    }
    return *this;
}

SimPc& SimPc::KeysTaken() {
    SimEvent e;
    e.event.kind = MachineEventKind::KeysTaken;
    script_.push_back(e);
    return *this;
}

void SimPc::Run() {
    ++runDepth_;
    RunResidentLoop();
    --runDepth_;
}

void SimPc::RunHostUntilEmpty() {
    int guard = 0;
    while (machine.ringHead != machine.ringTail && guard++ < kKeyRingSlots) HostReadOneKey(*this);
}

void SimPc::SetHostLine(const std::string& text, int cursorColumn, int row) {
    host.row = row;
    const size_t capacity = size_t(HostCapacity(host));
    host.text = text.size() > capacity ? text.substr(0, capacity) : text;
    host.cursor = cursorColumn - 1;
    HostRedraw(*this);
}

std::string SimPc::Row(int r) const { return Text(r, 1, kScreenColumns); }

namespace {
bool OnScreen(int r, int c) { return r >= 1 && r <= kScreenRows && c >= 1 && c <= kScreenColumns; }
}  // namespace

// Positions off the screen read as nothing (Text) or 0, so that a test
// that asks for one fails on its comparison instead of reading beside video memory.
std::string SimPc::Text(int r, int c, int n) const {
    std::string out;
    for (int i = 0; i < n && OnScreen(r, c + i); ++i)
        out.push_back(char(machine.video[((r - 1) * kScreenColumns + (c - 1 + i)) * 2]));
    return out;
}

uint8_t SimPc::Attr(int r, int c) const {
    return OnScreen(r, c) ? machine.video[((r - 1) * kScreenColumns + (c - 1)) * 2 + 1] : 0;
}
uint8_t SimPc::Char(int r, int c) const {
    return OnScreen(r, c) ? machine.video[((r - 1) * kScreenColumns + (c - 1)) * 2] : 0;
}

std::string SimPc::Screen() const {
    std::string out;
    for (int r = 1; r <= kScreenRows; ++r) {
        std::string row = Row(r);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        out += row;
        out += '\n';
    }
    return out;
}

// ---- A later resident program ------------------------------------------------------------------

namespace {
InterruptHandler gLaterPrevious[256];
template <int N>
void LaterHandler() {
    if (gLaterPrevious[N]) gLaterPrevious[N]();
}
template <int... N>
constexpr auto MakeLaterHandlers(std::integer_sequence<int, N...>) {
    return std::array<InterruptHandler, sizeof...(N)>{LaterHandler<N>...};
}
}  // namespace

void SimPc::InstallLaterProgram(uint8_t number) {
    static const auto handlers = MakeLaterHandlers(std::make_integer_sequence<int, 256>{});
    gLaterPrevious[number] = machine.vectors[number];
    machine.vectors[number] = handlers[number];
}

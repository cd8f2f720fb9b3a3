// The ResidentService over the machine interface.
//
// Data model: a table of at most 10 pop-ups (hot-key and requested ones
// together, numbered 1 to 10), an index from scan code to pop-up, one
// pending request with its countdown in ticks, and 20 interrupt slots that
// remember the vector each hook replaced. Interrupts are plain calls
// through the machine's vector table, so a later program that hooks a
// vector (and passes calls on) sits in front of us exactly as under DOS.
#include "platform/resident_service.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <unistd.h>

#include "platform/machine.h"
#include "platform/us_keyboard.h"

namespace {

struct Popup {
    EntryPoint entry;
    PopupStack* stack;
    bool usesDos;
    bool requested;     // pending or running: not requested again until its entry returns
    bool hotKey;        // bound to a hot key (false: requested pop-up)
    uint8_t shiftMask;  // for a hot-key pop-up
    uint8_t scan;
};

struct Slot {
    bool inUse;
    uint8_t number;
    InterruptHandler previous;
    InterruptHandler handler;
};

// Slots of the service's own hooks.
enum : uint8_t {
    kSlotKeyboard = 1, kSlotTimer, kSlotIdle, kSlotPrintScreen, kSlotVideo, kSlotDisk,
    kSlotDos, kSlotBreak, kSlotCtrlC, kSlotCriticalError,
};

// The size of the program's own code and data in paragraphs, as the loader
// would count it; the heap follows it.
constexpr uint16_t kImageParagraphs = 0x1000;
constexpr uint32_t kHeapBytes = 16 * 1024;
alignas(16) uint8_t gHeap[kHeapBytes];

struct ServiceState {
    Popup popups[kMaxPopups + 1];  // 1 to count
    int count;
    uint8_t byScan[256];           // scan code -> pop-up number, 0 none
    bool enabled;
    uint8_t pending;               // pop-up number of the pending request, 0 none
    uint16_t countdown;            // ticks left for the pending request
    Slot slots[kInterruptSlots + 1];
    ShortString moduleId;
    bool resident;
    bool unloaded;
    uint32_t heapUsed;
    int depth;                     // entry points running now
};
ServiceState gService;

// The user's keys, in the order typed, before the keyboard interrupt sees
// them. A key goes on (hot-key recognition, then the ring) only when
// nothing typed before it is still to be handled:
//  - while the key queue is fed and can be (at the top level, or inside a
//    pop-up that leaves pop-ups on), typed keys wait, hot keys with them,
//    so that they come after the insertion and a pop-up opens only once it
//    has reached the host;
//  - after a hot key whose pop-up can start, the keys behind it wait for
//    that pop-up, which reads them (or leaves them to the host after it);
//  - at the top level a key needs room in the ring; inside a pop-up the
//    ring must be empty, so a pop-up is handed one key each time it reads
//    and keys it never reads stay here, in order.
// When the table is full the machine is told to take no more (keysBlocked):
// the user's terminal is then not read until there is room, and no key is
// ever dropped or passed to the host out of turn.
constexpr int kHeldSlots = 128;
struct HeldKeys {
    bool (*holding)();             // true while the key queue is fed; nullptr never
    MachineEvent keys[kHeldSlots];
    int head;                      // oldest held key
    int count;                     // keys held
};
HeldKeys gHeld;

bool (*gTicksNeeded)() = nullptr;  // WantTicksWhile's

bool Holding() { return gHeld.holding && !gService.unloaded && gHeld.holding(); }

void UpdateKeysBlocked() { gMachine->keysBlocked = gHeld.count >= kHeldSlots; }

int RingCount() { return (gMachine->ringTail - gMachine->ringHead + kKeyRingSlots) % kKeyRingSlots; }

// A pop-up is pending and nothing keeps it from starting at the next safe moment.
bool PendingCanStart() {
    if (gService.pending == 0 || !gService.enabled || gService.unloaded) return false;
    const Popup& popup = gService.popups[gService.pending];
    return !popup.stack || !popup.stack->InUse;
}

// Whether the oldest held key may go on to the keyboard interrupt now.
bool MayDeliver() {
    if (gHeld.count == 0) return false;
    if (!gService.unloaded) {
        if (Holding() && (gService.depth == 0 || gService.enabled)) return false;
        if (PendingCanStart()) return false;
    }
    const int inRing = RingCount();
    return gService.depth == 0 || gService.unloaded ? inRing < kKeyRingSlots - 1 : inRing == 0;
}

// Hands held keys on to the keyboard interrupt, oldest first, while they may go.
void Deliver() {
    while (MayDeliver()) {
        const MachineEvent& key = gHeld.keys[gHeld.head];
        gMachine->shiftFlags = key.shift;
        gMachine->currentKey = key;
        gHeld.head = (gHeld.head + 1) % kHeldSlots;
        --gHeld.count;
        gMachine->vectors[0x09]();
    }
    UpdateKeysBlocked();
}

// ---- The machine's own handlers ------------------------------------------------------------

void BiosKeyboard() {
    const MachineEvent& key = gMachine->currentKey;
    const uint8_t next = uint8_t((gMachine->ringTail + 1) % kKeyRingSlots);
    if (next == gMachine->ringHead) return;  // the BIOS drops a key into a full ring
    KeySlot* slot = &gMachine->ring[gMachine->ringTail];
    gMachine->ringTail = next;
    slot->code = key.key;
    slot->rawLen = key.rawLen <= kRawKeyBytes ? key.rawLen : 0;
    std::memcpy(slot->raw, key.raw, slot->rawLen);
}

void BiosTimer() {
    if (gMachine->vectors[0x1C]) gMachine->vectors[0x1C]();
}

void BiosReturn() {}

// ---- The service's own handlers ------------------------------------------------------------

// The keyboard interrupt: a hot key is taken out of the stream; any other
// key goes on to the previous handler (the BIOS, which puts it into the ring).
void ServiceKeyboard() {
    const MachineEvent& key = gMachine->currentKey;
    const uint8_t shift = key.shift & 0x0F;  // the locks and Insert take no part
    const uint8_t scan = MakeCodeOf(key.key);
    const uint8_t number = scan >= 1 && scan <= 134 ? gService.byScan[scan] : 0;
    if (shift != 0 && number != 0 && gService.popups[number].shiftMask == shift) {
        Popup& popup = gService.popups[number];
        // A pop-up whose stack group is running starts nothing, not even later.
        const bool stackFree = !popup.stack || !popup.stack->InUse;
        if (gService.enabled && stackFree && !popup.requested && gService.pending == 0) {
            popup.requested = true;
            gService.pending = number;
            gService.countdown = kHotKeyRequestTicks;
        }
        return;  // swallowed, whether or not a pop-up follows
    }
    CallPreviousVector(kSlotKeyboard);
}

// The timer interrupt: the pending request counts down and lapses.
void ServiceTimer() {
    if (gService.pending) {
        if (gService.countdown <= 1) {  // this was its last tick
            gService.popups[gService.pending].requested = false;
            gService.pending = 0;
        } else {
            --gService.countdown;
        }
    }
    CallPreviousVector(kSlotTimer);
}

void PassOnIdle() { CallPreviousVector(kSlotIdle); }
void PassOnPrintScreen() { CallPreviousVector(kSlotPrintScreen); }
void PassOnVideo() { CallPreviousVector(kSlotVideo); }
void PassOnDisk() { CallPreviousVector(kSlotDisk); }
void PassOnDos() { CallPreviousVector(kSlotDos); }
void IgnoreBreak() {}  // Ctrl-Break and Ctrl-C do nothing while we are resident
void IgnoreCtrlC() {}
void FailCriticalError() {}

}  // namespace

// ---- Set-up ------------------------------------------------------------------------------

void InstallBiosVectors() {
    for (auto& v : gMachine->vectors) v = BiosReturn;
    gMachine->vectors[0x09] = BiosKeyboard;
    gMachine->vectors[0x08] = BiosTimer;
}

void ResetResidentService() {
    std::memset(&gService.popups, 0, sizeof gService.popups);
    std::memset(gService.byScan, 0, sizeof gService.byScan);
    std::memset(&gService.slots, 0, sizeof gService.slots);
    gService.count = 0;
    gService.enabled = false;
    gService.pending = 0;
    gService.countdown = 0;
    gService.moduleId.Clear();
    gService.resident = false;
    gService.unloaded = false;
    gService.heapUsed = 0;
    gService.depth = 0;
    gHeld.holding = nullptr;
    gTicksNeeded = nullptr;
    gHeld.head = 0;
    gHeld.count = 0;
    if (gMachine) gMachine->keysBlocked = false;
}

bool InitResidentService() {
    if (gMachine->ownedParagraphs == 0) gMachine->ownedParagraphs = 0x9000;  // 576 KiB, as DOS leaves
    struct Hook {
        uint8_t number, slot;
        InterruptHandler handler;
    };
    const Hook hooks[] = {
        {0x09, kSlotKeyboard, ServiceKeyboard}, {0x08, kSlotTimer, ServiceTimer},
        {0x28, kSlotIdle, PassOnIdle},          {0x05, kSlotPrintScreen, PassOnPrintScreen},
        {0x10, kSlotVideo, PassOnVideo},        {0x13, kSlotDisk, PassOnDisk},
        {0x21, kSlotDos, PassOnDos},            {0x1B, kSlotBreak, IgnoreBreak},
        {0x23, kSlotCtrlC, IgnoreCtrlC},        {0x24, kSlotCriticalError, FailCriticalError},
    };
    for (const Hook& h : hooks)
        if (!HookInterrupt(h.number, h.slot, h.handler)) return false;
    return true;
}

// ---- Modules -----------------------------------------------------------------------------

void RegisterModule(const ShortString& identifier) { gService.moduleId = identifier; }

const ShortString& RegisteredModuleId() { return gService.moduleId; }

namespace {

// The parent of process pid (from /proc/pid/stat); 0 when unknown.
pid_t ParentOf(pid_t pid) {
    char path[40];
    std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
    char stat[512] = {};
    FILE* f = std::fopen(path, "re");
    if (!f) return 0;
    const size_t n = std::fread(stat, 1, sizeof stat - 1, f);
    std::fclose(f);
    stat[n] = '\0';
    // "pid (comm) state ppid ...": the name may hold blanks and ')'.
    const char* close = std::strrchr(stat, ')');
    if (!close) return 0;
    char state = 0;
    int parent = 0;
    if (std::sscanf(close + 1, " %c %d", &state, &parent) != 2) return 0;
    return pid_t(parent);
}

// The value of name in the environment process pid was started with.
bool EnvironmentOf(pid_t pid, const char* name, char* out, size_t size) {
    if (gMachine->ProcessEnvironment) return gMachine->ProcessEnvironment(int(pid), name, out, size);
    char path[40];
    std::snprintf(path, sizeof path, "/proc/%d/environ", int(pid));
    FILE* f = std::fopen(path, "re");
    if (!f) return false;
    // Entries end in NUL; only one of name's short entries is wanted, so
    // a longer entry is passed over without being kept.
    const size_t nameLength = std::strlen(name);
    char entry[160];
    size_t length = 0;
    bool found = false, overlong = false;
    for (int c; !found && (c = std::fgetc(f)) != EOF;) {
        if (c != '\0') {
            if (length < sizeof entry - 1) entry[length++] = char(c);
            else overlong = true;
            continue;
        }
        entry[length] = '\0';
        if (!overlong && length > nameLength && std::strncmp(entry, name, nameLength) == 0 && entry[nameLength] == '=' &&
            length - nameLength - 1 < size) {
            std::memcpy(out, entry + nameLength + 1, length - nameLength);
            found = true;
        }
        length = 0;
        overlong = false;
    }
    std::fclose(f);
    return found;
}

// Whether value ("<identifier>:<pid>") names identifier; pid is then the
// process it names.
bool NamesModule(const char* value, const ShortString& identifier, pid_t& pid) {
    const char* colon = std::strrchr(value, ':');
    if (!colon || std::string_view(value, size_t(colon - value)) != identifier.View()) return false;
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(colon + 1, &end, 10);
    if (errno || end == colon + 1 || *end != '\0' || n <= 0) return false;
    pid = pid_t(n);
    return true;
}

// Whether process pid is a resident copy under identifier: it lives, has
// not unloaded (an unloaded copy lives on as a relay under its own name),
// and its executable holds the identifier as the configuration block
// holds it (its length byte, then its characters): it is this program,
// not some process whose number a variable happens to name.
bool IsResidentCopy(pid_t pid, const ShortString& identifier) {
    if (kill(pid, 0) != 0 && errno != EPERM) return false;
    char path[40];
    std::snprintf(path, sizeof path, "/proc/%d/comm", int(pid));
    char name[32] = {};
    if (FILE* comm = std::fopen(path, "re")) {
        if (!std::fgets(name, sizeof name, comm)) name[0] = '\0';
        std::fclose(comm);
    }
    name[std::strcspn(name, "\n")] = '\0';
    if (std::strcmp(name, kRelayProcessName) == 0) return false;
    std::snprintf(path, sizeof path, "/proc/%d/exe", int(pid));
    FILE* exe = std::fopen(path, "re");
    if (!exe) return false;
    char marker[256];
    const size_t m = size_t(identifier.len) + 1;
    marker[0] = char(identifier.len);
    std::memcpy(marker + 1, identifier.s, identifier.len);
    // Chunks carry their last m - 1 bytes into the next, so that a marker
    // across two reads is found.
    static char chunk[1 << 16];
    size_t kept = 0;
    bool found = false;
    for (;;) {
        const size_t got = std::fread(chunk + kept, 1, sizeof chunk - kept, exe);
        if (got == 0) break;
        const size_t n = kept + got;
        if (std::string_view(chunk, n).find(std::string_view(marker, m)) != std::string_view::npos) {
            found = true;
            break;
        }
        kept = n < m - 1 ? n : m - 1;
        std::memmove(chunk, chunk + n - kept, kept);
    }
    std::fclose(exe);
    return found;
}

}  // namespace

bool IsModuleLoaded(const ShortString& identifier) {
    // A copy is loaded in this terminal session when it is one of our
    // ancestors: the resident copy starts its host with its identity in
    // the host's environment, so some process of the chain from us up
    // names its own parent there. Our own environment counts (a variable
    // can be set by hand, so the process it names must really be our
    // parent and this program), and so does each ancestor's environment as
    // it was started (env -i, or a program that empties the environment,
    // does not hide the copy around it).
    const pid_t self = getpid();
    pid_t process = self;
    for (int depth = 0; process > 1 && depth < 64; ++depth) {
        const pid_t parent = ParentOf(process);
        if (parent <= 0) break;
        char value[128] = {};
        bool has = false;
        if (process == self) {
            const char* own = gMachine->GetEnv(kModuleEnvName);
            has = own && std::strlen(own) < sizeof value;
            if (has) std::memcpy(value, own, std::strlen(own) + 1);
        } else {
            has = EnvironmentOf(process, kModuleEnvName, value, sizeof value);
        }
        pid_t named = 0;
        if (has && NamesModule(value, identifier, named) && named == parent && IsResidentCopy(parent, identifier))
            return true;
        process = parent;
    }
    return false;
}

// ---- Pop-ups -----------------------------------------------------------------------------

bool RegisterHotKeyPopup(uint16_t key, EntryPoint entry, PopupStack* stack, bool usesDos) {
    const uint8_t scan = uint8_t(key & 0xFF);
    if (scan == 0 || scan > 134 || gService.byScan[scan] || gService.count >= kMaxPopups) return false;
    const int number = ++gService.count;
    gService.popups[number] = Popup{entry, stack, usesDos, false, true, uint8_t(key >> 8), scan};
    gService.byScan[scan] = uint8_t(number);
    return true;
}

bool RegisterRequestedPopup(uint8_t& handle, EntryPoint entry, PopupStack* stack) {
    if (gService.count >= kMaxPopups) return false;
    const int number = ++gService.count;
    gService.popups[number] = Popup{entry, stack, true, false, false, 0, 0};
    handle = uint8_t(number);
    return true;
}

void RequestPopup(uint8_t handle, uint16_t ticks) {
    if (!gService.enabled || handle == 0 || handle > gService.count) return;
    Popup& popup = gService.popups[handle];
    if (popup.requested) return;
    if (gService.pending) gService.popups[gService.pending].requested = false;  // dropped
    popup.requested = true;
    gService.pending = handle;
    gService.countdown = ticks;
}

void HoldUserKeysWhile(bool (*holding)()) { gHeld.holding = holding; }

void WantTicksWhile(bool (*needed)()) { gTicksNeeded = needed; }

namespace {

// A handler on the timer's vectors that this program knows needs no tick
// of its own: the machine's, the service's, or one hooked through a slot
// (whose wants WantTicksWhile says).
bool KnownTimerHandler(uint8_t vector) {
    const InterruptHandler h = gMachine->vectors[vector];
    if (h == BiosTimer || h == BiosReturn || h == ServiceTimer) return true;
    for (int i = 1; i <= kInterruptSlots; ++i) {
        const Slot& s = gService.slots[i];
        if (s.inUse && s.number == vector && s.handler == h) return true;
    }
    return false;
}

}  // namespace

bool TicksWanted() {
    if (gService.pending != 0) return true;
    if (gTicksNeeded && !gService.unloaded && gTicksNeeded()) return true;
    return !KnownTimerHandler(0x08) || !KnownTimerHandler(0x1C);
}

void DeliverUserKeys() { Deliver(); }

int HeldUserKeys() { return gHeld.count; }

bool UserInputHeldBack() { return gHeld.count > 0 || Holding(); }

void EnablePopups() { gService.enabled = true; }
void DisablePopups() { gService.enabled = false; }
bool PopupsEnabled() { return gService.enabled; }

bool ReplaceHotKey(uint16_t oldKey, uint16_t newKey) {
    const uint8_t oldScan = uint8_t(oldKey & 0xFF);
    const uint8_t newScan = uint8_t(newKey & 0xFF);
    const uint8_t number = gService.byScan[oldScan];
    if (oldScan == 0 || number == 0) return false;
    if (newScan == 0 || newScan > 134) return false;
    if (newScan != oldScan && gService.byScan[newScan]) return false;
    gService.byScan[oldScan] = 0;
    gService.byScan[newScan] = number;
    gService.popups[number].scan = newScan;
    gService.popups[number].shiftMask = uint8_t(newKey >> 8);
    return true;
}

bool StartPendingPopup(bool /*idle: every pop-up here uses DOS, so the idle call may start any*/) {
    const uint8_t number = gService.pending;
    if (number == 0 || !gService.enabled || gService.unloaded) return false;
    Popup& popup = gService.popups[number];
    if (popup.stack && popup.stack->InUse) return false;  // its stack group is running: wait
    // A hot key's pop-up reads the host's screen: what was typed before the
    // hot key is first given to the host and drawn.
    if (gService.depth == 0 && popup.hotKey && gMachine->SettleHost) gMachine->SettleHost();
    gService.pending = 0;
    if (popup.stack) popup.stack->InUse = true;
    ++gService.depth;
    popup.entry(nullptr);
    --gService.depth;
    if (popup.stack) popup.stack->InUse = false;
    popup.requested = false;
    Deliver();  // what it did not read, once what it queued (if anything) is under way
    return true;
}

int EntryPointDepth() { return gService.depth; }

// ---- Interrupts ----------------------------------------------------------------------------

bool HookInterrupt(uint8_t number, uint8_t slot, InterruptHandler handler) {
    if (slot < 1 || slot > kInterruptSlots || gService.slots[slot].inUse) return false;
    Slot& s = gService.slots[slot];
    s.inUse = true;
    s.number = number;
    s.previous = gMachine->vectors[number];
    s.handler = handler;
    gMachine->vectors[number] = handler;
    return true;
}

void CallPreviousVector(uint8_t slot) {
    if (slot < 1 || slot > kInterruptSlots) return;
    const Slot& s = gService.slots[slot];
    if (s.inUse && s.previous) s.previous();
}

void DispatchEvent(const MachineEvent& event) {
    Deliver();
    switch (event.kind) {
        case MachineEventKind::Key:
            // Behind every key typed before it. A machine hands out no key
            // while keysBlocked is set, so the table has room.
            if (gHeld.count < kHeldSlots) {
                gHeld.keys[(gHeld.head + gHeld.count) % kHeldSlots] = event;
                ++gHeld.count;
            }
            break;
        case MachineEventKind::Tick:
            ++gMachine->tickCount;
            gMachine->vectors[0x08]();
            break;
        case MachineEventKind::HostOutput:
            break;  // the machine has taken it up into video memory
        case MachineEventKind::KeysTaken:
            gMachine->vectors[0x16]();
            break;
    }
    Deliver();
}

void RunResidentLoop() {
    MachineEvent event;
    for (;;) {
        Deliver();
        while (StartPendingPopup(false)) {
            // a pop-up may have left another one pending
        }
        if (gService.depth == 0) gMachine->RunHost();
        if (MayDeliver()) continue;  // the host made room in the ring for held keys
        gMachine->Present();
        if (!gMachine->NextEvent(&event, true)) break;
        DispatchEvent(event);
    }
}

// ---- Memory, going resident, unloading ---------------------------------------------------------

void* HeapAllocate(uint32_t bytes) {
    if (bytes > kHeapBytes - gService.heapUsed) return nullptr;  // before rounding, which could wrap
    const uint32_t rounded = (bytes + 15) & ~uint32_t(15);
    if (rounded > kHeapBytes - gService.heapUsed) return nullptr;
    void* p = gHeap + gService.heapUsed;
    gService.heapUsed += rounded;
    return p;
}

uint16_t ResidentParagraphs() { return uint16_t(kImageParagraphs + gService.heapUsed / 16 + 1); }

bool GoResident(uint16_t paragraphs, uint8_t /*exitCode: the host's status is passed on instead*/) {
    if (paragraphs < ResidentParagraphs() || paragraphs > gMachine->ownedParagraphs) return false;
    gService.resident = true;
    if (!gMachine->StartResident()) {
        gService.resident = false;
        return false;
    }
    return true;
}

int ResidentExitStatus() { return gMachine->ResidentExitStatus(); }

bool IsResident() { return gService.resident; }
bool IsUnloaded() { return gService.unloaded; }

bool UnloadResident() {
    if (!gService.resident) return false;
    for (int i = 1; i <= kInterruptSlots; ++i) {
        const Slot& s = gService.slots[i];
        if (s.inUse && s.number != 0x05 && gMachine->vectors[s.number] != s.handler) return false;
    }
    gService.enabled = false;
    gService.pending = 0;
    for (int i = kInterruptSlots; i >= 1; --i) {
        Slot& s = gService.slots[i];
        if (!s.inUse) continue;
        if (gMachine->vectors[s.number] == s.handler) gMachine->vectors[s.number] = s.previous;
        s = Slot{};
    }
    std::memset(gService.byScan, 0, sizeof gService.byScan);
    gService.resident = false;
    gService.unloaded = true;
    Deliver();  // nothing holds them any more
    return true;
}

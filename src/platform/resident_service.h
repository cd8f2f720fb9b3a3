// The ResidentService: the pop-up table, hot keys, requested pop-ups,
// interrupt hooks, module registration, going resident and unloading, and
// the dispatcher that turns the machine's events into interrupts.
//
// There are no threads. Events are dispatched one at a time: a key event
// runs the keyboard interrupt (hot-key recognition, else into the BIOS
// ring), a tick runs interrupt 8 (the request countdown) and so 1Ch (the
// system's tick handler). Pending pop-ups start only at safe moments:
// between events at the top level, and at the idle call that WaitKey makes
// while it waits.
#pragma once

#include <cstdint>

#include "platform/short_string.h"

using EntryPoint = void (*)(void* unused);
using InterruptHandler = void (*)();  // also in machine.h

// A stack area given at registration. Pop-ups that share one never run
// nested: the service does not start a pop-up whose stack is in use.
struct PopupStack {
    const char* Name;  // for diagnostics
    bool InUse;        // a pop-up on this stack is running
};

constexpr int kMaxPopups = 10;
constexpr int kInterruptSlots = 20;
constexpr int kHotKeyRequestTicks = 36;

// Initialises the service and hooks its own vectors (slots 1 to 13).
// False when it cannot take over its interrupts.
bool InitResidentService();

void RegisterModule(const ShortString& identifier);
bool IsModuleLoaded(const ShortString& identifier);

bool RegisterHotKeyPopup(uint16_t key, EntryPoint entry, PopupStack* stack, bool usesDos);
bool RegisterRequestedPopup(uint8_t& handle, EntryPoint entry, PopupStack* stack);
void RequestPopup(uint8_t handle, uint16_t ticks);
void EnablePopups();
void DisablePopups();
// The user's keys are taken in the order typed, each after every key
// already queued for the host: while holding() is true (the key queue is
// being fed) and feeding can go on (at the top level, or inside a pop-up
// with pop-ups on), every key the user types waits, hot keys too, and goes
// on once it is false; behind a hot key whose pop-up can start, the keys
// wait for that pop-up. Inside a pop-up a key goes into the ring only when
// the ring is empty. The key queue uses this so that nothing the user types
// slips between fed keys or overtakes them.
void HoldUserKeysWhile(bool (*holding)());
// Hands on the held keys that may go now (WaitKey calls it before it looks
// at the ring).
void DeliverUserKeys();
// Keys held back and not yet handed to the keyboard interrupt.
int HeldUserKeys();
// True while the user's input is held back (keys are being held, or held
// keys still wait for the ring): a machine holds a paste back too.
bool UserInputHeldBack();
bool PopupsEnabled();
// The timer's ticks are needed: a request is pending (its countdown), what
// WantTicksWhile was given says so, or a handler on the timer's vectors is
// not one of this program's (a later program's, which may count every
// tick). A machine may let its timer sleep otherwise: no tick would change
// anything, and the tick count is made up from the clock when it wakes.
bool TicksWanted();
// Ticks are wanted while needed() is true (the key queue: while it is fed
// or replace mode runs); nullptr: never for this reason.
void WantTicksWhile(bool (*needed)());
bool ReplaceHotKey(uint16_t oldKey, uint16_t newKey);

bool HookInterrupt(uint8_t number, uint8_t slot, InterruptHandler handler);
// Passes control on to the vector that slot held before it was hooked.
void CallPreviousVector(uint8_t slot);

uint16_t ResidentParagraphs();
bool GoResident(uint16_t paragraphs, uint8_t exitCode);
bool UnloadResident();
// The exit status to end the process with after the resident life (the host's).
int ResidentExitStatus();
bool IsResident();    // GoResident has succeeded and no unload has happened
bool IsUnloaded();    // UnloadResident succeeded: only bytes are relayed now

// Memory from the program's heap, taken once at start-up (SavedScreen);
// counts towards ResidentParagraphs. Never freed.
void* HeapAllocate(uint32_t bytes);

// ---- The dispatcher ------------------------------------------------------------
struct MachineEvent;
// Runs one event through the interrupt vectors.
void DispatchEvent(const MachineEvent& event);
// A safe moment: starts the pending pop-up if it may start now. idle is
// true for DOS's idle call (inside WaitKey), false between events at the
// top level.
// Returns true when a pop-up ran.
bool StartPendingPopup(bool idle);
// The resident life: events until the machine ends, the host running
// between them while no pop-up is on the screen.
void RunResidentLoop();
// Depth of entry points running now (0 at the top level).
int EntryPointDepth();

// The machine's own ("BIOS") handlers on every vector: the keyboard
// interrupt puts the key into the ring, the timer interrupt calls 1Ch, the
// rest return. Called by a machine when it is installed.
void InstallBiosVectors();

// The identifier RegisterModule was given (empty before). The machine puts
// it, with the process id, into the host's environment under
// kModuleEnvName as "<identifier>:<pid>". IsModuleLoaded looks for it in
// the environments the processes from this one up the process tree were
// started with, and counts it only where it names that process's own
// parent and the parent is this program (its executable holds the
// identifier): a copy of this terminal session, found even under env -i.
const ShortString& RegisteredModuleId();
constexpr const char* kModuleEnvName = "LEXIVANT_MODULE";
// The process name a copy takes once it has unloaded and only relays bytes
// (its process lives on while its host does): IsModuleLoaded passes over it,
// so that the program can be loaded again from that host.
constexpr const char* kRelayProcessName = "lexivant-relay";

// The whole service back to its state before InitResidentService (tests,
// and a machine that is installed anew).
void ResetResidentService();

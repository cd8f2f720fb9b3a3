// The key queue and its feeder.
//
// A feature clears the queue, queues its keys (through ShapeInsertion) and
// switches feeding on as its pop-up ends. On every timer tick TickHandler
// asks for the feeder pop-up StuffPop while feeding is on and the host has
// emptied its keyboard buffer; each run of StuffPop moves one key (fourteen
// at FAST) into the BIOS buffer. So keys reach the host only as fast as it
// reads them, and never while a pop-up frame has pop-ups disabled.
//
// The three speeds: SLOW feeds one key a tick, as above. NORMAL and FAST
// also ask for StuffPop the moment the host has read the last key it was
// given (KeysTakenHandler, on the keyboard service's interrupt), so a host
// that reads at once gets a word in a few milliseconds and a slow one still
// gets each key only once it has read the one before; FAST moves fourteen
// keys a run. The
// user's keys typed meanwhile, hot keys among them, are held back by the
// resident service and come after the last fed key, in the order typed: a
// pop-up asked for during an insertion opens once the insertion has reached
// the host.
//
// The foreground writes count, read position and feeding; the tick handler
// only reads them and alone writes its request flag and step counter. Each
// is one byte written in one store, so no lock is needed.
#include "insert/key_queue.h"

#include "platform/resident_service.h"
#include "platform/screen_kit.h"
#include "state/config_block.h"
#include "state/popup_state.h"
#include "state/startup_state.h"

static_assert(sizeof(bool) == 1, "flags shared with the tick handler are single bytes");

KeyQueueState KeyQueue;
void (*gReplaceStep)() = nullptr;

namespace {

constexpr uint8_t kTickSlot = 15;         // the tick handler's interrupt slot
constexpr uint8_t kKeysTakenSlot = 16;    // the keys-taken handler's
constexpr uint16_t kRequestTicks = 10;    // a request lapses after this many ticks
constexpr int kFastBudget = 14;           // keys fed per run at FAST

struct TickState {
    bool request;         // StuffPop is to be requested on this tick
    uint8_t stepCounter;  // ticks counted towards the next replace step
};
TickState gTick;

}  // namespace

void PushKey(uint16_t code) {
    if (KeyQueue.count >= kKeyQueueSize) return;  // a full queue drops the key
    KeyQueue.keys[KeyQueue.count + 1] = code;
    KeyQueue.count = uint8_t(KeyQueue.count + 1);
}

void ClearKeyQueue() {
    KeyQueue.count = 0;
    KeyQueue.readPosition = 0;
}

void QueueKeysInOneStep(const uint16_t* codes, int count) {
    ClearKeyQueue();
    for (int i = 0; i < count; ++i) PushKey(codes[i]);
}

namespace {
bool FeedingOn() { return KeyQueue.feeding; }
}  // namespace

void StartFeeding() {
    KeyQueue.feeding = KeyQueue.readPosition < KeyQueue.count;
    // The user's own keys typed while the queue is fed, hot keys too, wait
    // until it is empty (or feeding stops), so they come after the insertion.
    HoldUserKeysWhile(FeedingOn);
}

void TickHandler() {
    if (KeyQueue.feeding && !KeyWaiting()) gTick.request = true;
    if (gPopup.ReplaceRunning && gPopup.PopupMode == kModeReplace) {
        if (gTick.stepCounter >= gConfigBlock.ReplaceInterval) {
            gTick.request = true;
            gTick.stepCounter = 0;
        } else {
            gTick.stepCounter = uint8_t(gTick.stepCounter + 1);
        }
    }
    if (gTick.request) RequestPopup(gStartup.StuffPopHandle, kRequestTicks);
    gTick.request = false;
    CallPreviousVector(kTickSlot);
}

void KeysTakenHandler() {
    if (KeyQueue.feeding && gConfigBlock.InsertSpeed != kSpeedSlow && !KeyWaiting())
        RequestPopup(gStartup.StuffPopHandle, kRequestTicks);
    CallPreviousVector(kKeysTakenSlot);
}

namespace {
// The ticks are wanted while the queue is fed or replace mode paces its steps.
bool TickHandlerBusy() { return KeyQueue.feeding || gPopup.ReplaceRunning; }
}  // namespace

bool InstallTickHandler() {
    if (!HookInterrupt(0x1C, kTickSlot, TickHandler)) return false;
    if (!HookInterrupt(0x16, kKeysTakenSlot, KeysTakenHandler)) return false;
    WantTicksWhile(TickHandlerBusy);
    return true;
}

void StuffPop(void*) {
    if (KeyQueue.feeding) {
        KeyQueue.feeding = false;
        if (KeyQueue.readPosition >= KeyQueue.count || KeyQueue.count > kKeyQueueSize) {
            // Nothing left to feed (the queue was changed under feeding).
            KeyQueue.count = 0;
            KeyQueue.readPosition = 0;
            return;
        }
        int budget = gConfigBlock.InsertSpeed == kSpeedFast ? kFastBudget : 1;
        do {
            KeyQueue.readPosition = uint8_t(KeyQueue.readPosition + 1);
            PushHostKey(KeyQueue.keys[KeyQueue.readPosition]);
            --budget;
        } while (budget > 0 && KeyQueue.readPosition < KeyQueue.count);
        if (KeyQueue.readPosition >= KeyQueue.count) {
            KeyQueue.count = 0;
            KeyQueue.readPosition = 0;
        } else {
            KeyQueue.feeding = true;
        }
        return;
    }
    if (gPopup.ReplaceRunning && gReplaceStep) gReplaceStep();
}

void ResetKeyQueue() {
    KeyQueue = KeyQueueState{};
    gTick = TickState{};
}

// The queue of keys to be typed into the host, and the feeding that moves
// them into the BIOS keyboard buffer as the host reads them: one key a tick
// at SLOW, the next key as soon as the host has read the last at NORMAL,
// fourteen at a time at FAST.
#pragma once

#include <cstdint>

#include "platform/bios_keys.h"

constexpr int kKeyQueueSize = 75;

struct KeyQueueState {
    uint16_t keys[kKeyQueueSize + 1];  // entries 1 to count are valid (0 unused)
    uint8_t count;                     // keys queued
    uint8_t readPosition;              // keys already fed
    bool feeding;                      // the tick handler requests StuffPop
};
extern KeyQueueState KeyQueue;

void PushKey(uint16_t code);
void ClearKeyQueue();
void StartFeeding();
// A new insertion of count keys made as one step: the queue is cleared and
// the keys queued with nothing dispatched in between. StuffPop starts only
// where events are dispatched (WaitKey's idle call, the top level), so no
// run of it can see the queue half changed.
void QueueKeysInOneStep(const uint16_t* codes, int count);
void TickHandler();        // on interrupt 1Ch, slot 15
// On interrupt 16h, slot 16: the host has read the last key of its
// keyboard buffer. At NORMAL and FAST the next key goes at once, rather
// than on the next tick.
void KeysTakenHandler();
// Hooks TickHandler and KeysTakenHandler, and tells the resident service
// that the ticks are wanted while the queue is fed or replace mode runs;
// false when a slot is taken.
bool InstallTickHandler();
void StuffPop(void*);      // the requested feeder pop-up
void ResetKeyQueue();      // for tests: the queue and the tick handler's state

// Filled in by replace mode: one replace step, run by StuffPop.
extern void (*gReplaceStep)();

// The key queue and its feeder (placeholder until insertion lands).
#include "insert/key_queue.h"

#include "shell/console/resident_service.h"

KeyQueueState KeyQueue;
void (*gReplaceStep)() = nullptr;

void PushKey(uint16_t) {}
void ClearKeyQueue() {}
void StartFeeding() {}
void TickHandler() { CallPreviousVector(15); }
void StuffPop(void*) {}
void ResetKeyQueue() { KeyQueue = KeyQueueState{}; }

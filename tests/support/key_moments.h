// What the user saw each time a pop-up took a key: the simulated PC's
// machine is wrapped so that every key event handed out while an entry
// point runs first records video memory, the cursor and whether hot keys
// were on. The records live in a fixed table, so that recording allocates
// nothing inside entry points (the tests count allocations there).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/machine.h"
#include "platform/resident_service.h"
#include "platform/sim/sim_pc.h"

struct KeyMoment {
    uint8_t video[kVideoBytes];  // the screen as the key was pressed
    uint16_t key;                // the key taken
    bool popupsEnabled;          // hot keys were on
    uint8_t cursorStart, cursorEnd;
    bool cursorVisible;

    // Row r (1-based) from column c, n characters, as code page 437 bytes.
    std::string Text(int r, int c, int n = 80) const {
        std::string out;
        for (int i = 0; i < n && c + i <= 80; ++i) out += char(video[((r - 1) * 80 + c - 1 + i) * 2]);
        return out;
    }
    uint8_t Attr(int r, int c) const { return video[((r - 1) * 80 + c - 1) * 2 + 1]; }
    // Whether the screen shows text anywhere.
    bool Shows(const std::string& text) const {
        for (int r = 1; r <= 25; ++r)
            if (Text(r, 1).find(text) != std::string::npos) return true;
        return false;
    }
    // The characters of row r painted in attr, left to right.
    std::string InAttr(int r, uint8_t attr) const {
        std::string out;
        for (int c = 1; c <= 80; ++c)
            if (Attr(r, c) == attr) out += char(video[((r - 1) * 80 + c - 1) * 2]);
        return out;
    }
};

class KeyMoments {
public:
    static constexpr int kMax = 64;

    // Starts recording on pc's machine (and forgets earlier records);
    // anyDepth: also keys taken outside entry points (a test calling an
    // operation that waits for a key directly).
    static void Watch(SimPc& pc, bool anyDepth = false) {
        count_ = 0;
        anyDepth_ = anyDepth;
        if (pc.machine.NextEvent != &Next) {
            original_ = pc.machine.NextEvent;
            pc.machine.NextEvent = &Next;
        }
    }
    static void Forget() { count_ = 0; }
    static int Count() { return count_; }
    static const KeyMoment& At(int i) { return moments_[i]; }
    static const KeyMoment& Last() { return moments_[count_ - 1]; }
    // The first moment whose screen shows text; nullptr when none.
    static const KeyMoment* Showing(const std::string& text) {
        for (int i = 0; i < count_; ++i)
            if (moments_[i].Shows(text)) return &moments_[i];
        return nullptr;
    }

private:
    static bool Next(MachineEvent* out, bool wait) {
        const bool got = original_(out, wait);
        if (got && out->kind == MachineEventKind::Key && (anyDepth_ || EntryPointDepth() > 0) && count_ < kMax &&
            gMachine) {
            KeyMoment& m = moments_[count_++];
            std::memcpy(m.video, gMachine->video, sizeof m.video);
            m.key = out->key;
            m.popupsEnabled = PopupsEnabled();
            m.cursorStart = gMachine->cursorStart;
            m.cursorEnd = gMachine->cursorEnd;
            m.cursorVisible = gMachine->cursorVisible;
        }
        return got;
    }
    static inline bool (*original_)(MachineEvent*, bool) = nullptr;
    static inline KeyMoment moments_[kMax];
    static inline int count_ = 0;
    static inline bool anyDepth_ = false;
};

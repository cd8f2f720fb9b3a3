// The user's terminal input decoded into key presses.
//
// Bytes come in as the terminal sends them, split anywhere by the reads;
// the decoder keeps an incomplete sequence until the rest arrives or its
// wait runs out (a lone ESC is Esc after kEscWaitMs). It knows the legacy
// encodings (xterm, VT220, rxvt, the Linux console), Alt as an ESC prefix,
// control characters as Ctrl+letter, UTF-8 text, the kitty keyboard
// protocol's CSI u keys, bracketed paste, and the replies the terminal gives
// to the queries sent at start-up. Every press becomes a BIOS key code (US
// layout scan codes) with the shift flags held at that moment.
//
// No heap: the decoder is a fixed-size record, its output goes to a sink.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/machine.h"

constexpr int kEscWaitMs = 25;      // how long an ESC waits for the rest of its sequence
constexpr int kPasteWaitMs = 1000;  // a paste whose end marker never comes ends after this silence

// Keys without a character of their own.
enum class TermKeyName : uint8_t {
    None, Esc, Enter, Tab, Backspace, Up, Down, Left, Right, Home, End, PgUp, PgDn,
    Insert, Delete, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// Modifier bits as xterm and kitty count them (their parameter minus 1).
enum : uint8_t { kModShift = 1, kModAlt = 2, kModCtrl = 4 };

// One key press as the terminal described it.
struct TermKeyPress {
    char32_t ch = 0;                      // the character typed (0 for a named key)
    TermKeyName name = TermKeyName::None; // the named key (None for a character)
    uint8_t mods = 0;                     // kMod* bits
    bool fromKitty = false;               // a kitty CSI u sequence: the host needs another encoding
};

// The BIOS key code and shift flags of a press.
void BiosKeyOf(const TermKeyPress& press, uint16_t& code, uint8_t& shift);
// The press behind a BIOS key code, for keys the system queued (scan code
// 0 with a code page 437 character for text): named keys with their
// modifiers, Alt with a letter, control characters, text.
TermKeyPress PressOfBiosKey(uint16_t code);

// What the terminal told us about itself in reply to a query.
enum class TermReplyKind : uint8_t {
    KittyFlags,       // CSI ? flags u: the kitty keyboard protocol is there
    SyncMode,         // CSI ? 2026 ; value $ y: synchronized output (value 1 to 4 known)
    DeviceAttributes, // CSI ? ... c: the answer that every terminal gives
};

class TermInputSink {
public:
    virtual ~TermInputSink() = default;
    // A key with the bytes the terminal sent for it.
    virtual void Key(const TermKeyPress& press, const char* raw, size_t rawLen) = 0;
    // Bracketed paste: the bytes between the markers, in pieces.
    virtual void PasteBegin() = 0;
    virtual void PasteBytes(const char* bytes, size_t n) = 0;
    virtual void PasteEnd() = 0;
    virtual void Reply(TermReplyKind kind, int value) = 0;
};

class KeyDecoder {
public:
    // Takes bytes read at time nowMs (a monotonic millisecond clock).
    void Feed(const char* bytes, size_t n, int64_t nowMs, TermInputSink& sink);
    // Ends what has waited too long by nowMs: a lone ESC, a cut sequence, a paste.
    void Expire(int64_t nowMs, TermInputSink& sink);
    // The terminal has not been read until nowMs (the machine could take
    // nothing more): what waits for the next bytes counts its silence from now.
    void Waited(int64_t nowMs) { lastByteMs_ = nowMs; }
    // When Expire has something to do (-1: nothing waits).
    int64_t Deadline() const;
    bool InPaste() const { return inPaste_; }

private:
    // Decodes one key from the start of p; its length, 0 when it is
    // incomplete (only when flushing is false), -1 to drop one byte.
    int DecodeOne(const char* p, size_t n, bool flushing, TermInputSink& sink);
    // A CSI or SS3 sequence whose ESC stands at p[at] (at is 1 after an
    // Alt prefix); the raw bytes are p[0] to its end.
    int DecodeCsi(const char* p, size_t n, size_t at, bool flushing, TermInputSink& sink,
                  uint8_t extraMods);
    int DecodeSs3(const char* p, size_t n, size_t at, bool flushing, TermInputSink& sink,
                  uint8_t extraMods);
    void Run(bool flushing, TermInputSink& sink);
    void FeedPaste(const char* bytes, size_t n, TermInputSink& sink, size_t& used);
    void Emit(TermInputSink& sink, const TermKeyPress& press, const char* raw, size_t len);

    static constexpr size_t kPendingMax = 64;  // longest sequence kept while incomplete
    char pending_[kPendingMax] = {};
    size_t pendingLen_ = 0;
    int64_t lastByteMs_ = 0;
    bool inPaste_ = false;
    int pasteMatch_ = 0;  // bytes of the paste end marker matched so far
};

// Fuzz target: the user's terminal input through the key decoder, three
// ways: in one read, cut into reads as the first byte seeds them, and one
// byte a read. All reads come at the same moment (no wait runs out between
// them), then the waits run out; the keys, pastes and replies must be the
// same however the input was cut.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/term/keys.h"
#include "reads.h"

namespace {

// Everything the decoder reported, as text; a paste's bytes joined,
// whatever pieces they came in.
class Recorder : public TermInputSink {
public:
    std::string log;
    void Key(const TermKeyPress& p, const char* raw, size_t rawLen) override {
        uint16_t code = 0;
        uint8_t shift = 0;
        BiosKeyOf(p, code, shift);
        char line[96];
        std::snprintf(line, sizeof line, "key %X %d %d %d %d %04X:%02X [", unsigned(p.ch), int(p.name), p.mods,
                      p.fromKitty ? 1 : 0, int(rawLen), code, shift);
        log += line;
        log.append(raw, rawLen);
        log += "]\n";
        if (rawLen > kRawKeyBytes * 4) std::abort();  // a key's bytes are a short sequence
    }
    void PasteBegin() override { log += "paste["; }
    void PasteBytes(const char* bytes, size_t n) override { log.append(bytes, n); }
    void PasteEnd() override { log += "]\n"; }
    void Reply(TermReplyKind kind, int value) override { log += "reply " + std::to_string(int(kind)) + " " + std::to_string(value) + "\n"; }
};

// The waits run out: a paste without its end, then what is left pending.
void Drain(KeyDecoder& d, Recorder& r) {
    d.Expire(1000000, r);
    d.Expire(2000000, r);
    d.Expire(3000000, r);
    if (d.Deadline() != -1) std::abort();  // nothing may wait for ever
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char* input = reinterpret_cast<const char*>(data) + 1;
    const size_t n = size - 1;

    KeyDecoder whole;
    Recorder wholeLog;
    whole.Feed(input, n, 0, wholeLog);
    Drain(whole, wholeLog);

    KeyDecoder split;
    Recorder splitLog;
    Reads reads(data, size);
    const char* p;
    size_t k;
    while (reads.Next(p, k)) split.Feed(p, k, 0, splitLog);
    Drain(split, splitLog);

    KeyDecoder bytes;
    Recorder bytesLog;
    for (size_t i = 0; i < n; ++i) bytes.Feed(input + i, 1, 0, bytesLog);
    Drain(bytes, bytesLog);

    if (wholeLog.log != splitLog.log || wholeLog.log != bytesLog.log) {
        std::fprintf(stderr, "the decoder's keys depend on how the input is cut:\n--- whole\n%s--- split\n%s--- byte-wise\n%s",
                     wholeLog.log.c_str(), splitLog.log.c_str(), bytesLog.log.c_str());
        std::abort();
    }
    return 0;
}

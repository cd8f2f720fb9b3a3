// The filter in front of libvterm: host output is untrusted, and Debian's
// libvterm 0.1.4 writes past its parameter array on a CSI sequence with 17
// or more parameters (':' parts count) and overflows its number on a long
// run of digits. The filter passes everything through except CSI
// sequences, which it holds until their final byte and then passes on when
// they keep within kMaxCsiArgs parameters of at most kMaxCsiDigits digits
// (leading zeros do not count: 0004 is 4, as terminals read it). A longer
// SGR (colours, real truecolor sequences) is cut into several SGRs between
// whole attributes; any other CSI beyond the limits is dropped, as are the
// window operations (CSI ... t). Device control strings pass only as the
// status requests libvterm answers safely.
//
// The filter also gives libvterm what it would take wrongly in sequences
// it takes rightly: a mode set or reset (CSI [?] Pm h, l) that names
// several modes goes on as one sequence per mode (libvterm reads only the
// first), and DECCOLM (CSI ? 3 h, l), which libvterm does not know, as what
// a terminal does on it whatever its width: the margins reset, the cursor
// home, the screen erased. A repeat (REP) is given as the character it
// repeats, written again (libvterm's own loops for ever after a character
// of no width); one that does not follow a character is dropped, as
// terminals ignore it.
//
// State is kept across calls, so a sequence may be split anywhere.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kMaxCsiArgs = 15;
constexpr int kMaxCsiDigits = 5;

class CsiFilter {
public:
    using Output = void (*)(const char* bytes, size_t n, void* user);
    // c1 true: the byte 0x9B also starts a CSI (an emulator not in UTF-8 mode).
    explicit CsiFilter(bool c1 = false) : c1_(c1) {}
    // Filters n bytes; the result goes to out, possibly in several pieces.
    void Feed(const char* bytes, size_t n, Output out, void* user);

private:
    size_t Fast(const char* p, size_t n, size_t i, Output out, void* user);
    size_t Slow(const char* p, size_t n, size_t i, Output out, void* user);
    void BeginCsi();
    void BeginDcs();
    void FinishDcs(Output out, void* user);
    void Finish(char final, Output out, void* user);
    void SplitSgr(Output out, void* user);
    void SplitModes(char final, Output out, void* user);
    void Repeat(long count, Output out, void* user);

    enum class State : uint8_t { Ground, Escape, Csi, Discard, Dcs, StringEnd };
    static constexpr size_t kMaxCsiBytes = 256;  // a longer CSI is dropped
    State state_ = State::Ground;
    bool c1_;
    char buf_[kMaxCsiBytes] = {};  // the CSI held: its parameter and intermediate bytes
    size_t len_ = 0;
    char escInter_[4] = {};  // the intermediates of an escape held
    size_t escLen_ = 0;
    int args_ = 0;       // parameters so far (one more than the separators)
    int digits_ = 0;     // digits of the parameter being read
    bool overLimit_ = false;
    bool lastText_ = false;      // the last byte let through was a character of text
    bool escAfterText_ = false;  // so was the byte before the escape held
    bool csiAfterText_ = false;  // and before the CSI held
    char lastChar_[4] = {};      // the last character of text let through (UTF-8)
    size_t lastCharLen_ = 0;
};

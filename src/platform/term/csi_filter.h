// The filter in front of libvterm: host output is untrusted, and Debian's
// libvterm 0.1.4 writes past its parameter array on a CSI sequence with 17
// or more parameters (':' parts count) and overflows its number on a long
// run of digits. The filter passes everything through except CSI
// sequences, which it holds until their final byte and then passes on when
// they keep within kMaxCsiArgs parameters of at most kMaxCsiDigits digits.
// A longer SGR (colours, real truecolor sequences) is cut into several SGRs
// between whole attributes; any other CSI beyond the limits is dropped, as
// are the window operations (CSI ... t). Device control strings pass only
// as the status requests libvterm answers safely. State is kept across
// calls, so a sequence may be split anywhere.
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
};

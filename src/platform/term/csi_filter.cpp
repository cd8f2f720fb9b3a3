// The CSI filter in front of libvterm. See csi_filter.h.
//
// The common case stays cheap: bytes pass in one piece per call, and a CSI
// that ends inside the same call and keeps to the limits stays in that
// piece. Only a CSI cut by the end of a call, or one that breaks the limits,
// is copied into the filter's buffer.
#include "platform/term/csi_filter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint8_t kEsc = 0x1B, kCan = 0x18, kSub = 0x1A;

bool IsFinal(uint8_t b) { return b >= 0x40 && b <= 0x7E; }
// A byte that ends a CSI without completing it (libvterm abandons the sequence).
bool Aborts(uint8_t b) { return b == kEsc || b == kCan || b == kSub || b >= 0x80; }

// The first ESC of p: coloured output has one every few bytes, too close
// for memchr's start-up to pay, plain text none for long stretches.
const char* FindEscape(const char* p, size_t n) {
    const size_t near = n < 16 ? n : 16;
    for (size_t k = 0; k < near; ++k)
        if (uint8_t(p[k]) == kEsc) return p + k;
    return n > near ? static_cast<const char*>(std::memchr(p + near, kEsc, n - near)) : nullptr;
}

// Counts what a CSI holds while it is read.
struct CsiCount {
    int args = 1;
    int digits = 0;
    size_t bytes = 0;
    bool over = false;
    bool controls = false;  // controls (or DEL, which the emulator ignores) came among its bytes
    bool colour = false;    // "38" or "48" in it (EndsInBareColour can only be true then)
    uint8_t last = 0;
    void Byte(uint8_t b) {
        if (b < 0x20 || b == 0x7F) {
            controls = true;
            return;
        }
        if (++bytes > 256) over = true;
        if (b == '8' && (last == '3' || last == '4')) colour = true;
        last = b;
        if (b >= '0' && b <= '9') {
            if ((b != '0' || digits > 0) && ++digits > kMaxCsiDigits) over = true;  // leading zeros do not count
        } else if (b == ';' || b == ':') {
            if (++args > kMaxCsiArgs) over = true;
            digits = 0;
        }
    }
};

// Whether an SGR's parameters (digits, ';' and ':') end in 38 or 48 as an
// attribute of its own, with no colour after it. libvterm 0.1.4 then reads
// the colour from the parameters of an earlier sequence, which are still in
// its array. Its own walk through the attributes is followed here.
bool EndsInBareColour(const char* body, size_t len) {
    // Most SGRs name neither 38 nor 48.
    bool colour = false;
    for (size_t k = 1; k < len && !colour; ++k) colour = body[k] == '8' && (body[k - 1] == '3' || body[k - 1] == '4');
    if (!colour) return false;
    struct Arg {
        long value;  // -1 missing
        bool more;   // followed by ':'
    } args[kMaxCsiArgs + 1];
    int count = 0;
    long value = -1;
    for (size_t k = 0; k <= len; ++k) {
        const char c = k < len ? body[k] : ';';
        if (c >= '0' && c <= '9') {
            value = (value < 0 ? 0 : value) * 10 + (c - '0');
            if (value > 100000) value = 100000;
        } else if (c == ';' || c == ':') {
            if (count > kMaxCsiArgs) return false;
            args[count++] = {value, c == ':'};
            value = -1;
        } else {
            return false;  // a leader or an intermediate: not an SGR
        }
    }
    int i = 0;
    while (i < count) {
        const long v = args[i].value;
        if (v == 38 || v == 48) {
            if (count - i < 2) return true;
            const long palette = args[i + 1].value;
            const int rest = count - i - 2;
            i += 1 + (palette == 2 ? std::min(rest, 3) : palette == 5 ? (rest > 0 ? 1 : 0) : 0);
        } else if (v == 4 && args[i].more) {
            ++i;
        }
        while (i < count && args[i].more) ++i;
        ++i;
    }
    return false;
}

// Whether a mode set or reset (CSI [?] Pm h, l; body: its parameter
// bytes) must be rewritten for libvterm: it names several modes, or it is
// DECCOLM. Anything but digits and ';' after the leader is left alone.
bool IsModeToRewrite(const char* body, size_t len) {
    size_t k = 0;
    const bool dec = len > 0 && body[0] == '?';
    if (dec) ++k;
    int params = 1;
    long first = -1;
    for (; k < len; ++k) {
        const char c = body[k];
        if (c == ';') {
            ++params;
        } else if (c >= '0' && c <= '9') {
            if (params == 1) first = (first < 0 ? 0 : first) * 10 + (c - '0');
        } else {
            return false;
        }
    }
    return params > 1 || (dec && first == 3);
}

// A character of text, as a byte of it: not a control (UTF-8: every byte
// from 0x80 on is part of a character).
bool IsGraphic(char c) {
    const auto b = uint8_t(c);
    return b >= 0x20 && b != 0x7F;
}

// A repeat (REP, CSI Pn b): no leader or intermediate (body: the
// parameter bytes, without the controls that came among them). Parameters
// in ':' parts still make one: libvterm reads it as a repeat all the same.
bool IsPlainRepeat(const char* body, size_t len) {
    for (size_t k = 0; k < len; ++k)
        if (!((body[k] >= '0' && body[k] <= '9') || body[k] == ';' || body[k] == ':')) return false;
    return true;
}

// How many times a repeat repeats: its first parameter (the first part of
// it), 1 when it is missing or 0, at most kMaxRepeat.
constexpr long kMaxRepeat = 4096;
long RepeatCount(const char* body, size_t len) {
    long n = 0;
    for (size_t k = 0; k < len && body[k] != ';' && body[k] != ':'; ++k)
        n = std::min(n * 10 + (body[k] - '0'), kMaxRepeat);
    return n == 0 ? 1 : n;
}

}  // namespace

void CsiFilter::Feed(const char* p, size_t n, Output out, void* user) {
    size_t i = 0;
    while (i < n) i = state_ == State::Ground ? Fast(p, n, i, out, user) : Slow(p, n, i, out, user);
}

void CsiFilter::BeginCsi() {
    state_ = State::Csi;
    len_ = 0;
    args_ = 1;
    digits_ = 0;
    overLimit_ = false;
}

void CsiFilter::BeginDcs() {
    state_ = State::Dcs;
    len_ = 0;
    overLimit_ = false;
}

// libvterm 0.1.4 answers a device control string only for DECRQSS, and
// breaks on a request it does not know: only the requests it knows pass.
void CsiFilter::FinishDcs(Output out, void* user) {
    static constexpr const char* kKnown[] = {"$qm", "$qr", "$q q", "$q\"q"};
    if (overLimit_) return;
    for (const char* k : kKnown)
        if (std::strlen(k) == len_ && std::memcmp(k, buf_, len_) == 0) {
            char seq[16];
            seq[0] = '\x1b';
            seq[1] = 'P';
            std::memcpy(seq + 2, buf_, len_);
            seq[2 + len_] = '\x1b';
            seq[3 + len_] = '\\';
            out(seq, len_ + 4, user);
            return;
        }
}

// The states that hold bytes, one byte at a time, until Ground again.
size_t CsiFilter::Slow(const char* p, size_t n, size_t i, Output out, void* user) {
    lastText_ = false;  // a sequence (or the control it let through) is the last thing before Ground
    while (i < n && state_ != State::Ground) {
        const auto b = uint8_t(p[i]);
        switch (state_) {
            case State::Escape:
                ++i;
                if (b == '[') {
                    BeginCsi();  // (libvterm starts a CSI here even after intermediates)
                    csiAfterText_ = escAfterText_ && escLen_ == 0;
                } else if (b == 'P') {
                    BeginDcs();
                } else if (b == kEsc) {
                    escLen_ = 0;  // a new ESC replaces the held one
                    escAfterText_ = false;
                } else if (b == 0 || b == 0x7F) {
                    // nothing
                } else if (b == kCan || b == kSub) {
                    state_ = State::Ground;  // the escape is cancelled
                } else if (b < 0x20) {
                    out(p + i - 1, 1, user);  // a control acts at once; the escape goes on
                    escAfterText_ = false;
                } else if (b >= 0x80) {
                    state_ = State::Ground;  // not an escape: dropped, the byte read in Ground
                    --i;
                } else if (b < 0x30) {
                    if (escLen_ < sizeof escInter_) escInter_[escLen_++] = char(b);
                    else state_ = State::Ground;  // a run of intermediates: dropped
                } else {
                    char seq[sizeof escInter_ + 2];
                    seq[0] = '\x1b';
                    std::memcpy(seq + 1, escInter_, escLen_);
                    seq[1 + escLen_] = char(b);
                    out(seq, escLen_ + 2, user);
                    state_ = State::Ground;
                }
                break;
            case State::StringEnd:  // the ESC that ended a string: ST, or a new sequence
                if (b == '\\') {
                    ++i;
                    state_ = State::Ground;
                } else {
                    state_ = State::Escape;
                    escLen_ = 0;
                    escAfterText_ = false;
                }
                break;
            case State::Dcs:
                ++i;
                if (b == kEsc || b == 0x07 || (c1_ && b == 0x9C)) {
                    FinishDcs(out, user);
                    state_ = b == kEsc ? State::StringEnd : State::Ground;
                } else if (b == kCan || b == kSub) {
                    state_ = State::Ground;
                } else if (len_ < 8) {
                    buf_[len_++] = char(b);
                } else {
                    overLimit_ = true;
                }
                break;
            default:  // Csi or Discard
                if (IsFinal(b)) {
                    ++i;
                    if (state_ == State::Csi) Finish(char(b), out, user);
                    state_ = State::Ground;
                    break;
                }
                if (Aborts(b)) {
                    state_ = State::Ground;  // read again in Ground
                    break;
                }
                ++i;
                if (b < 0x20) {  // a control inside a CSI acts at once
                    out(p + i - 1, 1, user);
                    break;
                }
                if (b == 0x7F) break;  // DEL: ignored, as the emulator ignores it
                if (state_ == State::Discard) break;
                if (len_ >= kMaxCsiBytes) {
                    state_ = State::Discard;
                    break;
                }
                buf_[len_++] = char(b);
                if (b >= '0' && b <= '9') {
                    if ((b != '0' || digits_ > 0) && ++digits_ > kMaxCsiDigits) overLimit_ = true;
                } else if (b == ';' || b == ':') {
                    if (++args_ > kMaxCsiArgs) overLimit_ = true;
                    digits_ = 0;
                }
                break;
        }
    }
    return i;
}

// Ground: runs of bytes pass in one piece; returns where a held state starts, or n.
size_t CsiFilter::Fast(const char* p, size_t n, size_t i, Output out, void* user) {
    size_t runStart = i;
    size_t seqEnd = i;  // where the last sequence handled here ended
    auto flush = [&](size_t upTo) {
        if (upTo > runStart) out(p + runStart, upTo - runStart, user);
    };
    // Whether the byte before position k is a character of text (at the
    // start of this call, what the last call let through last).
    bool textAtSeqEnd = lastText_;
    auto textBefore = [&](size_t k) { return k > seqEnd ? IsGraphic(p[k - 1]) : textAtSeqEnd; };
    // The character of text that ends at position k, into lastChar_ (text
    // that began in an earlier call is already there).
    auto takeCharBefore = [&](size_t k) {
        if (k <= seqEnd) return;
        size_t from = k - 1;
        while (from > seqEnd && k - from < 4 && (uint8_t(p[from]) & 0xC0) == 0x80) --from;
        if ((uint8_t(p[from]) & 0xC0) == 0x80) return;  // its start is not here
        lastCharLen_ = k - from;
        for (size_t b = 0; b < lastCharLen_; ++b) lastChar_[b] = p[from + b];  // (a call would cost more)
    };
    while (i < n) {
        const char* esc;
        if (c1_) {
            esc = nullptr;
            for (size_t k = i; k < n; ++k) {
                const auto b = uint8_t(p[k]);
                if (b == kEsc || b == 0x9B || b == 0x90) {
                    esc = p + k;
                    break;
                }
            }
        } else {
            esc = FindEscape(p + i, n - i);
        }
        if (!esc) break;
        i = size_t(esc - p);
        const bool afterText = textBefore(i);
        if (afterText) takeCharBefore(i);
        const auto intro = uint8_t(p[i]);
        if (intro == 0x90) {
            flush(i);
            BeginDcs();
            return i + 1;
        }
        const bool c1Csi = intro == 0x9B;
        if (!c1Csi) {
            if (i + 1 >= n) {  // ESC at the end: wait for the next byte
                flush(i);
                state_ = State::Escape;
                escLen_ = 0;
                escAfterText_ = afterText;
                return n;
            }
            if (p[i + 1] == 'P') {
                flush(i);
                BeginDcs();
                return i + 2;
            }
            const auto next = uint8_t(p[i + 1]);
            if (next < 0x30 || next == 0x7F) {  // controls or intermediates: held, as the emulator reads them
                flush(i);
                state_ = State::Escape;
                escLen_ = 0;
                escAfterText_ = false;
                return i + 1;
            }
            if (next >= 0x80) {  // an ESC before a byte no escape has: dropped
                flush(i);
                runStart = i + 1;
                ++i;
                seqEnd = i;
                textAtSeqEnd = false;
                continue;
            }
            if (next != '[') {
                ++i;
                seqEnd = i + 1;  // an escape of two bytes: no text
                textAtSeqEnd = false;
                continue;
            }
        }
        // A CSI from i: its body starts at bodyStart.
        const size_t bodyStart = i + (c1Csi ? 1 : 2);
        CsiCount count;
        size_t j = bodyStart;
        while (j < n) {
            const auto b = uint8_t(p[j]);
            if (IsFinal(b) || Aborts(b)) break;
            count.Byte(b);
            ++j;
        }
        if (j >= n) {  // cut by the end of the call: held, the body read again one byte at a time
            flush(i);
            BeginCsi();
            csiAfterText_ = afterText;
            return bodyStart;
        }
        const auto b = uint8_t(p[j]);
        if (Aborts(b)) {  // an abandoned CSI: dropped, the byte that ended it read in Ground
            flush(i);
            runStart = j;
            i = j;
            seqEnd = j;
            textAtSeqEnd = false;
            continue;
        }
        seqEnd = j + 1;
        textAtSeqEnd = false;
        // (A CSI with controls among its bytes is judged without them, as
        // libvterm reads it: through the buffer, which they do not enter.)
        if (!count.over && !count.controls && b != 't' && b != 'b' && !c1Csi &&
            !(b == 'm' && count.colour && EndsInBareColour(p + bodyStart, j - bodyStart)) &&
            !((b == 'h' || b == 'l') && IsModeToRewrite(p + bodyStart, j - bodyStart))) {
            i = j + 1;  // a good CSI: stays in the run
            continue;
        }
        // Rewrite or drop: through the buffer.
        flush(i);
        csiAfterText_ = afterText;
        len_ = 0;
        overLimit_ = count.over;
        for (size_t k = bodyStart; k < j; ++k) {
            const auto c = uint8_t(p[k]);
            if (c < 0x20) {
                out(p + k, 1, user);
                continue;
            }
            if (c == 0x7F) continue;
            if (len_ < kMaxCsiBytes) buf_[len_++] = char(c);
            else overLimit_ = true;
        }
        Finish(char(b), out, user);
        i = j + 1;
        runStart = i;
    }
    flush(n);
    lastText_ = textBefore(n);
    if (lastText_) takeCharBefore(n);
    return n;
}

void CsiFilter::Finish(char final, Output out, void* user) {
    if (final == 't') return;  // window operations: not the host's business
    if (final == 'b' && IsPlainRepeat(buf_, len_)) {
        if (csiAfterText_) Repeat(RepeatCount(buf_, len_), out, user);
        return;
    }
    if ((final == 'h' || final == 'l') && !overLimit_ && IsModeToRewrite(buf_, len_)) {
        SplitModes(final, out, user);
        return;
    }
    if (final == 'm' && !overLimit_ && EndsInBareColour(buf_, len_)) {
        // The bare colour attribute goes, and the SGR with it if it was alone.
        while (len_ > 0 && buf_[len_ - 1] != ';' && buf_[len_ - 1] != ':') --len_;
        if (len_ == 0) return;
        --len_;
    }
    if (!overLimit_) {
        char seq[kMaxCsiBytes + 3];
        seq[0] = '\x1b';
        seq[1] = '[';
        std::memcpy(seq + 2, buf_, len_);
        seq[2 + len_] = final;
        out(seq, len_ + 3, user);
        return;
    }
    if (final != 'm') return;
    for (size_t k = 0; k < len_; ++k) {
        const char c = buf_[k];
        if (!(c >= '0' && c <= '9') && c != ';' && c != ':') return;  // a private SGR: dropped
    }
    SplitSgr(out, user);
}

// Cuts an SGR with too many parameters into several, each a run of whole
// attributes: "38;2;r;g;b" and "38;5;n" stay together, a parameter with ':'
// parts is one attribute; an attribute that alone breaks the limits is left out.
void CsiFilter::SplitSgr(Output out, void* user) {
    struct Param {
        size_t start, end;  // its bytes in buf_
        int parts;          // 1 + its ':' separators
        int maxDigits;
        long value;         // of its first part, for the colour forms
    };
    Param params[kMaxCsiBytes + 1];
    int count = 0;
    {
        size_t start = 0;
        int parts = 1, digits = 0, maxDigits = 0;
        long value = 0;
        bool first = true;
        for (size_t k = 0; k <= len_; ++k) {
            const char c = k < len_ ? buf_[k] : ';';
            if (c == ';') {
                params[count++] = {start, k, parts, maxDigits, value};
                start = k + 1;
                parts = 1;
                digits = maxDigits = 0;
                value = 0;
                first = true;
            } else if (c == ':') {
                ++parts;
                digits = 0;
                first = false;
            } else {
                if (++digits > maxDigits) maxDigits = digits;
                if (first && value < 100000) value = value * 10 + (c - '0');
            }
        }
    }
    char seq[kMaxCsiBytes + 4];
    size_t o = 0;
    int argsInSeq = 0;
    auto flush = [&] {
        if (argsInSeq > 0 && EndsInBareColour(seq + 2, o - 2)) {
            while (o > 2 && seq[o - 1] != ';' && seq[o - 1] != ':') --o;
            o = o > 2 ? o - 1 : 0;  // the bare colour goes, and the SGR with it if it was alone
            if (o == 0) argsInSeq = 0;
        }
        if (argsInSeq > 0) {
            seq[o++] = 'm';
            out(seq, o, user);
        }
        o = 0;
        argsInSeq = 0;
    };
    int i = 0;
    while (i < count) {
        int group = 1;
        if (params[i].parts == 1 && (params[i].value == 38 || params[i].value == 48 ||
                                     params[i].value == 58) && i + 1 < count) {
            if (params[i + 1].value == 5) group = 3;
            else if (params[i + 1].value == 2) group = 5;
            if (i + group > count) group = count - i;
        }
        int parts = 0, maxDigits = 0;
        for (int g = i; g < i + group; ++g) {
            parts += params[g].parts;
            if (params[g].maxDigits > maxDigits) maxDigits = params[g].maxDigits;
        }
        if (parts <= kMaxCsiArgs && maxDigits <= kMaxCsiDigits) {
            if (argsInSeq + parts > kMaxCsiArgs) flush();
            if (o == 0) {
                seq[o++] = '\x1b';
                seq[o++] = '[';
            } else {
                seq[o++] = ';';
            }
            const size_t from = params[i].start, to = params[i + group - 1].end;
            std::memcpy(seq + o, buf_ + from, to - from);
            o += to - from;
            argsInSeq += parts;
        }
        i += group;
    }
    flush();
}

// One sequence per mode of a mode set or reset, each value without its
// leading zeros; DECCOLM as its effect. Empty parameters name no mode.
void CsiFilter::SplitModes(char final, Output out, void* user) {
    const bool dec = len_ > 0 && buf_[0] == '?';
    size_t k = dec ? 1 : 0;
    while (k <= len_) {
        long value = -1;
        for (; k < len_ && buf_[k] != ';'; ++k) value = (value < 0 ? 0 : value) * 10 + (buf_[k] - '0');
        ++k;  // past the ';'
        if (value < 0) continue;
        if (dec && value == 3) {
            static constexpr char kColumnMode[] = "\x1b[r\x1b[H\x1b[2J";
            out(kColumnMode, sizeof kColumnMode - 1, user);
            continue;
        }
        char seq[16];
        const int n = std::snprintf(seq, sizeof seq, "\x1b[%s%ld%c", dec ? "?" : "", value, final);
        out(seq, size_t(n), user);
    }
}

// A repeat: the character before it written again count times, as a
// terminal prints it (libvterm's own repeat loops for ever after a
// character of no width, and stops at the end of the row).
void CsiFilter::Repeat(long count, Output out, void* user) {
    if (lastCharLen_ == 0) return;
    char run[256];
    size_t len = 0;
    for (long k = 0; k < count; ++k) {
        if (len + lastCharLen_ > sizeof run) {
            out(run, len, user);
            len = 0;
        }
        std::memcpy(run + len, lastChar_, lastCharLen_);
        len += lastCharLen_;
    }
    out(run, len, user);
}

// What SGR sequences do to the pen, learnt from libvterm. See sgr_cache.h.
#include "platform/term/sgr_cache.h"

#include <cstring>

#include "platform/term/csi_filter.h"
#include "platform/term/parser_tracker.h"

void PenChange::Set(VTermAttr attr, const VTermValue& val) {
    switch (attr) {
        case VTERM_ATTR_BOLD: Flag(kCellBold, val.boolean); break;
        case VTERM_ATTR_UNDERLINE: Flag(kCellUnderline, val.number != 0); break;
        case VTERM_ATTR_ITALIC: Flag(kCellItalic, val.boolean); break;
        case VTERM_ATTR_BLINK: Flag(kCellBlink, val.boolean); break;
        case VTERM_ATTR_REVERSE: Flag(kCellReverse, val.boolean); break;
        case VTERM_ATTR_STRIKE: Flag(kCellStrike, val.boolean); break;
        case VTERM_ATTR_FOREGROUND:
            fgSet = true;
            fg = val.color;
            break;
        case VTERM_ATTR_BACKGROUND:
            bgSet = true;
            bg = val.color;
            break;
        default: break;  // fonts and the like: not kept in a cell
    }
}

namespace {

// Whether an SGR's parameters (between "ESC [" and "m") are of the forms
// whose change does not depend on the pen before: digits and ';' only,
// every extended colour whole; and within the CSI filter's limits, which
// the cache's own libvterm needs as much as the screen's.
bool HoldsWholeAttributes(const char* body, size_t len) {
    long args[kMaxCsiArgs];
    int count = 0;
    long value = -1;
    int digits = 0;
    for (size_t k = 0; k <= len; ++k) {
        const char c = k < len ? body[k] : ';';
        if (c >= '0' && c <= '9') {
            if ((c != '0' || digits > 0) && ++digits > kMaxCsiDigits) return false;
            value = (value < 0 ? 0 : value) * 10 + (c - '0');
        } else if (c == ';') {
            digits = 0;
            if (count == kMaxCsiArgs) return false;
            args[count++] = value;
            value = -1;
        } else {
            return false;
        }
    }
    auto component = [&](int i) { return i < count && args[i] >= 0 && args[i] <= 255; };
    for (int i = 0; i < count;) {
        const long v = args[i];
        if (v != 38 && v != 48 && v != 58) {
            ++i;
        } else if (i + 1 < count && args[i + 1] == 5 && component(i + 2)) {
            i += 3;
        } else if (i + 1 < count && args[i + 1] == 2 && component(i + 2) && component(i + 3) && component(i + 4)) {
            i += 5;
        } else {
            return false;
        }
    }
    return true;
}

bool SameBytes(const char* a, const char* b, size_t len) {
    for (size_t k = 0; k < len; ++k)
        if (a[k] != b[k]) return false;
    return true;
}

}  // namespace

SgrCache::SgrCache() {
    // Only the pen matters here: the smallest screen, no other callbacks.
    static const VTermStateCallbacks kCallbacks = {
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, Record, nullptr, nullptr, nullptr, nullptr,
    };
    vt_ = vterm_new(1, 1);
    vterm_set_utf8(vt_, 1);
    VTermState* state = vterm_obtain_state(vt_);
    vterm_state_set_callbacks(state, &kCallbacks, this);
    vterm_state_reset(state, 1);
}

SgrCache::~SgrCache() { vterm_free(vt_); }

int SgrCache::Record(VTermAttr attr, VTermValue* val, void* user) {
    auto* cache = static_cast<SgrCache*>(user);
    if (cache->recording_) cache->recording_->Set(attr, *val);
    return 1;
}

bool SgrCache::Resets(const char* seq, size_t len) {
    size_t k = 2;
    while (k < len && seq[k] == '0') ++k;
    return seq[k] == ';' || seq[k] == 'm';
}

bool SgrCache::Learn(const char* seq, size_t len, PenChange& change) {
    if (len < 3 || len > kMaxSequence || seq[0] != '\x1b' || seq[1] != '[' || seq[len - 1] != 'm' ||
        !HoldsWholeAttributes(seq + 2, len - 3))
        return false;
    change = PenChange{};
    recording_ = &change;
    vterm_input_write(vt_, seq, len);
    recording_ = nullptr;
    ParserTracker tracker;
    for (size_t k = 0; k < len; ++k) tracker.Byte(uint8_t(seq[k]));
    if (tracker.concealSet) change.Flag(kCellConceal, tracker.conceal);
    change.resets = Resets(seq, len);
    return true;
}

const PenChange* SgrCache::Find(const char* seq, size_t len, uint32_t hash) {
    if (len > kMaxSequence) return nullptr;
    const size_t at = hash;
    Entry* empty = nullptr;
    for (size_t i = 0; i < kProbes; ++i) {
        Entry& e = entries_[(at + i) & (kEntries - 1)];
        if (e.len == len && SameBytes(e.seq, seq, len)) return &e.change;
        if (e.len == 0 && !empty) empty = &e;
    }
    PenChange change;
    if (!Learn(seq, len, change)) return nullptr;
    Entry& e = empty ? *empty : entries_[(at + replace_++ % kProbes) & (kEntries - 1)];
    e.len = uint8_t(len);
    std::memcpy(e.seq, seq, len);
    e.change = change;
    return &e.change;
}

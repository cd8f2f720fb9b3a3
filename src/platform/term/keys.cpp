// The key decoder: terminal byte sequences to key presses, and key presses
// to BIOS key codes. See keys.h.
#include "platform/term/keys.h"

#include <cstring>

#include "platform/bios_keys.h"
#include "platform/cp437.h"
#include "platform/us_keyboard.h"

namespace {

// BIOS codes of the named keys: alone, with Shift, with Ctrl, with Alt.
struct NamedCodes { uint16_t plain, shift, ctrl, alt; };
constexpr NamedCodes Keys(uint8_t plain, uint8_t shift, uint8_t ctrl, uint8_t alt) {
    return {KeyCode(plain), KeyCode(shift), KeyCode(ctrl), KeyCode(alt)};
}
constexpr NamedCodes FunctionKey(int n) {  // F1 to F10
    return Keys(uint8_t(kScanF1 + n - 1), uint8_t(kScanShiftF1 + n - 1), uint8_t(kScanCtrlF1 + n - 1),
                uint8_t(kScanAltF1 + n - 1));
}
constexpr NamedCodes kNamed[] = {
    {0, 0, 0, 0},  // None
    {kKeyEsc, kKeyEsc, kKeyEsc, KeyCode(kScanEsc)},
    {kKeyEnter, kKeyEnter, KeyCode(kScanEnter, kCharCtrlEnter), KeyCode(kScanEnter)},
    {kKeyTab, KeyCode(kScanTab), KeyCode(kScanCtrlTab), KeyCode(kScanAltTab)},
    {kKeyBackspace, kKeyBackspace, KeyCode(kScanBackspace, kCharCtrlBackspace), KeyCode(kScanBackspace)},
    Keys(kScanUp, kScanUp, kScanCtrlUp, kScanAltUp),
    Keys(kScanDown, kScanDown, kScanCtrlDown, kScanAltDown),
    Keys(kScanLeft, kScanLeft, kScanCtrlLeft, kScanAltLeft),
    Keys(kScanRight, kScanRight, kScanCtrlRight, kScanAltRight),
    Keys(kScanHome, kScanHome, kScanCtrlHome, kScanAltHome),
    Keys(kScanEnd, kScanEnd, kScanCtrlEnd, kScanAltEnd),
    Keys(kScanPgUp, kScanPgUp, kScanCtrlPgUp, kScanAltPgUp),
    Keys(kScanPgDn, kScanPgDn, kScanCtrlPgDn, kScanAltPgDn),
    Keys(kScanInsert, kScanInsert, kScanCtrlInsert, kScanAltInsert),
    Keys(kScanDelete, kScanDelete, kScanCtrlDelete, kScanAltDelete),
    FunctionKey(1), FunctionKey(2), FunctionKey(3), FunctionKey(4), FunctionKey(5),
    FunctionKey(6), FunctionKey(7), FunctionKey(8), FunctionKey(9), FunctionKey(10),
    Keys(kScanF11, kScanShiftF11, kScanCtrlF11, kScanAltF11),
    Keys(kScanF12, kScanShiftF12, kScanCtrlF12, kScanAltF12),
};

// The named key of a "CSI n ~" code (VT220, xterm, rxvt).
TermKeyName TildeKey(long n) {
    switch (n) {
    case 1: case 7: return TermKeyName::Home;
    case 2: return TermKeyName::Insert;
    case 3: return TermKeyName::Delete;
    case 4: case 8: return TermKeyName::End;
    case 5: return TermKeyName::PgUp;
    case 6: return TermKeyName::PgDn;
    case 11: return TermKeyName::F1;
    case 12: return TermKeyName::F2;
    case 13: return TermKeyName::F3;
    case 14: return TermKeyName::F4;
    case 15: return TermKeyName::F5;
    case 17: return TermKeyName::F6;
    case 18: return TermKeyName::F7;
    case 19: return TermKeyName::F8;
    case 20: return TermKeyName::F9;
    case 21: return TermKeyName::F10;
    case 23: return TermKeyName::F11;
    case 24: return TermKeyName::F12;
    default: return TermKeyName::None;
    }
}

// The named key of a final byte after CSI or SS3 (arrows, Home, End, F1-F4).
TermKeyName LetterKey(char c) {
    switch (c) {
    case 'A': return TermKeyName::Up;
    case 'B': return TermKeyName::Down;
    case 'C': return TermKeyName::Right;
    case 'D': return TermKeyName::Left;
    case 'H': return TermKeyName::Home;
    case 'F': return TermKeyName::End;
    case 'P': return TermKeyName::F1;
    case 'Q': return TermKeyName::F2;
    case 'R': return TermKeyName::F3;
    case 'S': return TermKeyName::F4;
    default: return TermKeyName::None;
    }
}

// xterm's modifier parameter (1 + bits); absent or 1 means none.
uint8_t ModsOf(long param) {
    return param >= 2 && param <= 256 ? uint8_t((param - 1) & (kModShift | kModAlt | kModCtrl)) : 0;
}

TermKeyPress Named(TermKeyName name, uint8_t mods) {
    TermKeyPress p;
    p.name = name;
    p.mods = mods;
    return p;
}

TermKeyPress Char(char32_t ch, uint8_t mods) {
    TermKeyPress p;
    p.ch = ch;
    p.mods = mods;
    return p;
}

// A control byte as the key that types it.
TermKeyPress ControlKey(uint8_t b) {
    switch (b) {
    case 0x1B: return Named(TermKeyName::Esc, 0);
    case 0x0D: return Named(TermKeyName::Enter, 0);
    case 0x09: return Named(TermKeyName::Tab, 0);
    case 0x08: case 0x7F: return Named(TermKeyName::Backspace, 0);
    default: return Char(char32_t(UsControlKey(b)), kModCtrl);
    }
}

// CSI parameters: up to kMaxParams, each with up to three ':' parts.
struct CsiParams {
    static constexpr int kMaxParams = 8;
    long v[kMaxParams][3] = {};
    bool given[kMaxParams] = {};
    int count = 0;
    long Get(int i, long dflt = 0) const { return i < count && given[i] ? v[i][0] : dflt; }
    long Sub(int i, int j, long dflt = 0) const { return i < count ? v[i][j] ? v[i][j] : dflt : dflt; }
};

}  // namespace

void BiosKeyOf(const TermKeyPress& press, uint16_t& code, uint8_t& shift) {
    const bool sh = press.mods & kModShift, ctrl = press.mods & kModCtrl, alt = press.mods & kModAlt;
    shift = uint8_t((sh ? kShiftLeft : 0) | (ctrl ? kShiftCtrl : 0) | (alt ? kShiftAlt : 0));
    if (press.name != TermKeyName::None) {
        const NamedCodes& n = kNamed[int(press.name)];
        code = alt ? n.alt : ctrl ? n.ctrl : sh ? n.shift : n.plain;
        return;
    }
    const char32_t ch = press.ch;
    if (ch >= 0x20 && ch < 0x7F) {
        bool shifted = false;
        const uint16_t scan = uint16_t(ScanOf(UsKeyCode(char(ch), &shifted)) << 8);
        if (shifted) shift |= kShiftLeft;
        if (alt) {
            if (ch >= '1' && ch <= '9') code = KeyCode(uint8_t(kScanAlt1 + (ch - '1')));
            else if (ch == '0') code = KeyCode(kScanAlt0);
            else if (ch == '-') code = KeyCode(kScanAltMinus);
            else if (ch == '=') code = KeyCode(kScanAltEquals);
            else code = scan;
            return;
        }
        if (ctrl) {
            // Ctrl-2 is the null key code; Ctrl with the space bar types a space.
            const int control = UsControlOf(ch);
            if (control > 0) code = uint16_t(scan | control);
            else if (control == 0) code = ch == ' ' ? uint16_t(scan | ' ') : scan;
            else code = scan;
            return;
        }
        code = uint16_t(scan | ch);
        return;
    }
    // Characters beyond ASCII: no key of their own (as typed with Alt and
    // the keypad on a PC), the character in code page 437.
    uint8_t b = '?';
    if (ch < 0x20 || ch == 0x7F) b = uint8_t(ch);
    else UnicodeToCp437(ch, b);
    code = b;
}

TermKeyPress PressOfBiosKey(uint16_t code) {
    uint8_t ch = uint8_t(code & 0xFF);
    const uint8_t scan = uint8_t(code >> 8);
    if (ch == 0xE0 && scan != 0) {  // the grey keys of an enhanced keyboard
        ch = 0;
        code = uint16_t(scan << 8);
    }
    constexpr int kNamedCount = int(sizeof kNamed / sizeof kNamed[0]);
    for (int n = 1; n < kNamedCount; ++n)
        if (code == kNamed[n].plain) return Named(TermKeyName(n), 0);
    for (int n = 1; n < kNamedCount; ++n) {
        const NamedCodes& k = kNamed[n];
        if (code == k.shift) return Named(TermKeyName(n), kModShift);
        if (code == k.ctrl) return Named(TermKeyName(n), kModCtrl);
        if (code == k.alt) return Named(TermKeyName(n), kModAlt);
    }
    if (ch == 0) {
        if (scan >= kScanAlt1 && scan < kScanAlt1 + 9) return Char(char32_t('1' + (scan - kScanAlt1)), kModAlt);
        if (scan == kScanAlt0) return Char('0', kModAlt);
        if (scan == kScanAltMinus) return Char('-', kModAlt);
        if (scan == kScanAltEquals) return Char('=', kModAlt);
        if (const char c = UsPlainChar(scan)) return Char(char32_t(uint8_t(c)), kModAlt);
        return TermKeyPress{};
    }
    if (ch < 0x20 || ch == 0x7F) return ControlKey(ch);
    return Char(Cp437ToUnicode(ch), 0);
}

// ---- Decoding ------------------------------------------------------------------

void KeyDecoder::Emit(TermInputSink& sink, const TermKeyPress& press, const char* raw, size_t len) {
    sink.Key(press, raw, len);
}

void KeyDecoder::Feed(const char* bytes, size_t n, int64_t nowMs, TermInputSink& sink) {
    if (n == 0) return;
    lastByteMs_ = nowMs;
    size_t i = 0;
    while (i < n) {
        if (inPaste_ && pendingLen_ == 0) {
            size_t used = 0;
            FeedPaste(bytes + i, n - i, sink, used);
            i += used;
            continue;
        }
        const size_t take = n - i < kPendingMax - pendingLen_ ? n - i : kPendingMax - pendingLen_;
        std::memcpy(pending_ + pendingLen_, bytes + i, take);
        pendingLen_ += take;
        i += take;
        Run(false, sink);
        // A sequence that never ends fills the buffer: take it as it is.
        if (pendingLen_ == kPendingMax) Run(true, sink);
    }
}

void KeyDecoder::Expire(int64_t nowMs, TermInputSink& sink) {
    if (inPaste_) {
        if (nowMs - lastByteMs_ < kPasteWaitMs) return;
        if (pasteMatch_ > 0) sink.PasteBytes("\x1b[201~", size_t(pasteMatch_));
        pasteMatch_ = 0;
        inPaste_ = false;
        sink.PasteEnd();
        return;
    }
    if (pendingLen_ > 0 && nowMs - lastByteMs_ >= kEscWaitMs) Run(true, sink);
}

int64_t KeyDecoder::Deadline() const {
    if (inPaste_) return lastByteMs_ + kPasteWaitMs;
    if (pendingLen_ > 0) return lastByteMs_ + kEscWaitMs;
    return -1;
}

void KeyDecoder::Run(bool flushing, TermInputSink& sink) {
    size_t pos = 0;
    while (pos < pendingLen_) {
        if (inPaste_) {
            size_t used = 0;
            FeedPaste(pending_ + pos, pendingLen_ - pos, sink, used);
            pos += used;
            continue;
        }
        const int r = DecodeOne(pending_ + pos, pendingLen_ - pos, flushing, sink);
        if (r == 0) break;
        pos += r < 0 ? 1 : size_t(r);
    }
    std::memmove(pending_, pending_ + pos, pendingLen_ - pos);
    pendingLen_ -= pos;
}

void KeyDecoder::FeedPaste(const char* p, size_t n, TermInputSink& sink, size_t& used) {
    static constexpr char kEnd[] = "\x1b[201~";
    constexpr int kEndLen = 6;
    size_t runStart = 0;
    for (size_t i = 0; i < n; ++i) {
        const char c = p[i];
        if (c == kEnd[pasteMatch_]) {
            if (pasteMatch_ == 0 && i > runStart) sink.PasteBytes(p + runStart, i - runStart);
            if (++pasteMatch_ == kEndLen) {
                pasteMatch_ = 0;
                inPaste_ = false;
                sink.PasteEnd();
                used = i + 1;
                return;
            }
            runStart = i + 1;
            continue;
        }
        if (pasteMatch_ > 0) {
            sink.PasteBytes(kEnd, size_t(pasteMatch_));
            pasteMatch_ = 0;
            runStart = i;
            if (c == kEnd[0]) {
                pasteMatch_ = 1;
                runStart = i + 1;
            }
        }
    }
    if (pasteMatch_ == 0 && n > runStart) sink.PasteBytes(p + runStart, n - runStart);
    used = n;
}

int KeyDecoder::DecodeOne(const char* p, size_t n, bool flushing, TermInputSink& sink) {
    // at: where the key proper starts after any ESC prefix (Alt).
    size_t at = 0;
    uint8_t mods = 0;
    if (uint8_t(p[0]) == 0x1B) {
        if (n == 1) {
            if (!flushing) return 0;
            Emit(sink, Named(TermKeyName::Esc, 0), p, 1);
            return 1;
        }
        if (p[1] == '[') return DecodeCsi(p, n, 0, flushing, sink, 0);
        if (p[1] == 'O') return DecodeSs3(p, n, 0, flushing, sink, 0);
        if (uint8_t(p[1]) == 0x1B) {
            // ESC ESC: Alt with Esc, or Alt with the sequence that follows.
            if (n == 2 && !flushing) return 0;
            if (n > 2 && p[2] == '[') return DecodeCsi(p, n, 1, flushing, sink, kModAlt);
            if (n > 2 && p[2] == 'O') return DecodeSs3(p, n, 1, flushing, sink, kModAlt);
            Emit(sink, Named(TermKeyName::Esc, kModAlt), p, 2);
            return 2;
        }
        at = 1;
        mods = kModAlt;
    }
    const auto b = uint8_t(p[at]);
    if (b < 0x20 || b == 0x7F) {
        TermKeyPress k = ControlKey(b);
        k.mods |= mods;
        Emit(sink, k, p, at + 1);
        return int(at + 1);
    }
    char32_t ch = 0;
    const int len = DecodeUtf8(p + at, n - at, ch);
    if (len == 0) {
        if (!flushing) return 0;
        if (at == 1) {  // ESC and a cut character: the Esc, then the bytes alone
            Emit(sink, Named(TermKeyName::Esc, 0), p, 1);
            return 1;
        }
        return -1;
    }
    if (len < 0) {
        if (at == 1) {
            Emit(sink, Named(TermKeyName::Esc, 0), p, 1);
            return 1;
        }
        return -1;  // not UTF-8: dropped
    }
    Emit(sink, Char(ch, mods), p, at + size_t(len));
    return int(at + size_t(len));
}

int KeyDecoder::DecodeSs3(const char* p, size_t n, size_t at, bool flushing, TermInputSink& sink,
                          uint8_t extraMods) {
    size_t i = at + 2;
    uint8_t mods = extraMods;
    if (i < n && p[i] >= '2' && p[i] <= '9') {  // ESC O 5 P: a modifier digit first
        mods |= ModsOf(p[i] - '0');
        ++i;
    }
    if (i >= n) {
        if (!flushing) return 0;
        // ESC O alone: Alt+Shift+O.
        Emit(sink, Char('O', kModAlt), p, at + 2);
        return int(at + 2);
    }
    const char c = p[i];
    const int len = int(i + 1);
    TermKeyName name = LetterKey(c);
    if (name != TermKeyName::None) {
        Emit(sink, Named(name, mods), p, size_t(len));
        return len;
    }
    switch (c) {
    case 'M': Emit(sink, Named(TermKeyName::Enter, mods), p, size_t(len)); return len;
    case 'a': name = TermKeyName::Up; break;     // rxvt: Ctrl with an arrow
    case 'b': name = TermKeyName::Down; break;
    case 'c': name = TermKeyName::Right; break;
    case 'd': name = TermKeyName::Left; break;
    default: break;
    }
    if (name != TermKeyName::None) {
        Emit(sink, Named(name, uint8_t(mods | kModCtrl)), p, size_t(len));
        return len;
    }
    // The keypad in application mode.
    static constexpr char kPad[] = "jklmnopqrstuvwxyX";
    static constexpr char kPadChar[] = "*+,-./0123456789=";
    for (int k = 0; kPad[k]; ++k)
        if (kPad[k] == c) {
            Emit(sink, Char(char32_t(kPadChar[k]), mods), p, size_t(len));
            return len;
        }
    return len;  // unknown: dropped whole
}

int KeyDecoder::DecodeCsi(const char* p, size_t n, size_t at, bool flushing, TermInputSink& sink,
                          uint8_t extraMods) {
    size_t i = at + 2;
    // The Linux console's F1-F5: ESC [ [ A to E.
    if (i < n && p[i] == '[') {
        if (i + 1 >= n) {
            if (!flushing) return 0;
            Emit(sink, Char('[', kModAlt), p, at + 2);
            return int(at + 2);
        }
        const char c = p[i + 1];
        const int len = int(i + 2);
        if (c >= 'A' && c <= 'E')
            Emit(sink, Named(TermKeyName(int(TermKeyName::F1) + (c - 'A')), extraMods), p, size_t(len));
        return len;
    }
    char leader = 0;
    if (i < n && (p[i] == '<' || p[i] == '=' || p[i] == '>' || p[i] == '?')) leader = p[i++];
    CsiParams params;
    bool tooMany = false;
    int sub = 0;
    bool any = false;
    while (i < n && ((p[i] >= '0' && p[i] <= '9') || p[i] == ';' || p[i] == ':')) {
        const char c = p[i++];
        any = true;
        if (params.count == 0) params.count = 1;
        const int idx = params.count - 1;
        if (c == ';') {
            if (params.count < CsiParams::kMaxParams) ++params.count;
            else tooMany = true;
            sub = 0;
        } else if (c == ':') {
            if (sub < 2) ++sub;
        } else if (idx < CsiParams::kMaxParams) {
            long& v = params.v[idx][sub];
            if (v < 100000000) v = v * 10 + (c - '0');
            if (sub == 0) params.given[idx] = true;
        }
    }
    (void)any;
    char intermediate = 0;
    while (i < n && uint8_t(p[i]) >= 0x20 && uint8_t(p[i]) <= 0x2F) {
        if (p[i] == '$' && leader == 0) break;  // rxvt: Shift with an editing key ends in '$'
        intermediate = p[i++];
    }
    if (i >= n) {
        if (!flushing) return 0;
        Emit(sink, Char('[', kModAlt), p, at + 2);  // a cut sequence: Alt+[, the rest alone
        return int(at + 2);
    }
    const char final = p[i];
    if (uint8_t(final) < 0x40 || uint8_t(final) > 0x7E) {
        if (final != '$') {
            Emit(sink, Char('[', kModAlt), p, at + 2);
            return int(at + 2);
        }
    }
    const int len = int(i + 1);
    const size_t rawLen = size_t(len);
    if (tooMany) return len;

    if (leader == '?') {
        if (final == 'u') sink.Reply(TermReplyKind::KittyFlags, int(params.Get(0)));
        else if (final == 'y' && intermediate == '$' && params.Get(0) == 2026)
            sink.Reply(TermReplyKind::SyncMode, int(params.Get(1)));
        else if (final == 'c') sink.Reply(TermReplyKind::DeviceAttributes, 0);
        return len;
    }
    if (leader != 0 || intermediate != 0) return len;  // mouse reports, DA2 and the like

    const uint8_t mods = uint8_t(ModsOf(params.Get(1, 1)) | extraMods);
    TermKeyName name = TermKeyName::None;
    switch (final) {
    case '~': {
        const long code = params.Get(0);
        if (code == 200) {
            inPaste_ = true;
            pasteMatch_ = 0;
            sink.PasteBegin();
            return len;
        }
        if (code == 27 && params.count >= 3) {  // xterm modifyOtherKeys: CSI 27 ; mods ; char ~
            const long ch = params.Get(2);
            if (ch > 0 && ch < 0x110000) {
                TermKeyPress k = Char(char32_t(ch), mods);
                if (ch < 0x20 || ch == 0x7F) {
                    k = ControlKey(uint8_t(ch));
                    k.mods |= mods;
                }
                k.fromKitty = true;
                Emit(sink, k, p, rawLen);
            }
            return len;
        }
        name = TildeKey(code);
        break;
    }
    case '$': case '^': case '@': {  // rxvt: Shift, Ctrl, Ctrl+Shift
        name = TildeKey(params.Get(0));
        const uint8_t m = final == '$' ? kModShift : final == '^' ? kModCtrl : kModCtrl | kModShift;
        if (name != TermKeyName::None) Emit(sink, Named(name, uint8_t(m | extraMods)), p, rawLen);
        return len;
    }
    case 'u': {
        const long code = params.Get(0);
        const long event = params.Sub(1, 1, 1);
        if (event == 3) return len;  // a release
        const uint8_t kmods = uint8_t(ModsOf(params.Get(1, 1)) | extraMods);
        TermKeyPress k;
        switch (code) {
        case 27: k = Named(TermKeyName::Esc, kmods); break;
        case 13: k = Named(TermKeyName::Enter, kmods); break;
        case 9: k = Named(TermKeyName::Tab, kmods); break;
        case 8: case 127: k = Named(TermKeyName::Backspace, kmods); break;
        default:
            if (code >= 57399 && code <= 57415) {  // the keypad
                static constexpr char kPad[] = "0123456789./*-+\r=";
                const char c = kPad[code - 57399];
                k = c == '\r' ? Named(TermKeyName::Enter, kmods) : Char(char32_t(c), kmods);
            } else if (code >= 57417 && code <= 57426) {
                static constexpr TermKeyName kPadNames[] = {
                    TermKeyName::Left, TermKeyName::Right, TermKeyName::Up, TermKeyName::Down,
                    TermKeyName::PgUp, TermKeyName::PgDn, TermKeyName::Home, TermKeyName::End,
                    TermKeyName::Insert, TermKeyName::Delete};
                k = Named(kPadNames[code - 57417], kmods);
            } else if (code >= 0x20 && code < 57344 && !(code >= 0xD800 && code <= 0xDFFF)) {
                k = Char(char32_t(code), kmods);
            } else {
                return len;  // modifier keys and the like
            }
        }
        k.fromKitty = true;
        Emit(sink, k, p, rawLen);
        return len;
    }
    case 'Z':
        Emit(sink, Named(TermKeyName::Tab, uint8_t(mods | kModShift)), p, rawLen);
        return len;
    case 'a': case 'b': case 'c': case 'd': {  // rxvt: Shift with an arrow
        static constexpr TermKeyName kArrows[] = {TermKeyName::Up, TermKeyName::Down,
                                                  TermKeyName::Right, TermKeyName::Left};
        Emit(sink, Named(kArrows[final - 'a'], uint8_t(mods | kModShift)), p, rawLen);
        return len;
    }
    default:
        name = LetterKey(final);
        break;
    }
    if (name != TermKeyName::None) Emit(sink, Named(name, mods), p, rawLen);
    return len;
}

// Keys for the host, encoded by libvterm's keyboard layer. See host_keys.h.
#include "platform/term/host_keys.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "platform/cp437.h"
#include "platform/us_keyboard.h"

void HostKeys::Capture(const char* bytes, size_t n) {
    const size_t k = std::min(n, captureCap_ - captureLen_);
    std::memcpy(capture_ + captureLen_, bytes, k);
    captureLen_ += k;
}

void HostKeys::PushText(char32_t c) {
    char buf[8];
    if (utf8_) {
        Capture(buf, size_t(EncodeUtf8(c, buf)));
        return;
    }
    // The locale's single-byte charset where it has the character; else
    // UTF-8, which is what the user's own terminal sends for it (under
    // LANG=C typed letters reach the host so, and the screen shows them).
    std::mbstate_t st{};
    const size_t n = std::wcrtomb(buf, wchar_t(c), &st);
    if (n == size_t(-1)) Capture(buf, size_t(EncodeUtf8(c, buf)));
    else Capture(buf, n);
}

size_t HostKeys::Encode(const TermKeyPress& press, char* out, size_t capacity) {
    capture_ = out;
    captureLen_ = 0;
    captureCap_ = capacity;
    const bool shift = press.mods & kModShift, alt = press.mods & kModAlt, ctrl = press.mods & kModCtrl;
    const auto mods = VTermModifier((shift ? VTERM_MOD_SHIFT : 0) | (alt ? VTERM_MOD_ALT : 0) |
                                    (ctrl ? VTERM_MOD_CTRL : 0));
    if (press.name != TermKeyName::None) {
        VTermKey key = VTERM_KEY_NONE;
        switch (press.name) {
            case TermKeyName::Esc: key = VTERM_KEY_ESCAPE; break;
            case TermKeyName::Enter: key = VTERM_KEY_ENTER; break;
            case TermKeyName::Tab: key = VTERM_KEY_TAB; break;
            case TermKeyName::Backspace: key = VTERM_KEY_BACKSPACE; break;
            case TermKeyName::Up: key = VTERM_KEY_UP; break;
            case TermKeyName::Down: key = VTERM_KEY_DOWN; break;
            case TermKeyName::Left: key = VTERM_KEY_LEFT; break;
            case TermKeyName::Right: key = VTERM_KEY_RIGHT; break;
            case TermKeyName::Home: key = VTERM_KEY_HOME; break;
            case TermKeyName::End: key = VTERM_KEY_END; break;
            case TermKeyName::PgUp: key = VTERM_KEY_PAGEUP; break;
            case TermKeyName::PgDn: key = VTERM_KEY_PAGEDOWN; break;
            case TermKeyName::Insert: key = VTERM_KEY_INS; break;
            case TermKeyName::Delete: key = VTERM_KEY_DEL; break;
            default:
                key = VTermKey(VTERM_KEY_FUNCTION(1 + int(press.name) - int(TermKeyName::F1)));
                break;
        }
        vterm_keyboard_key(vt_, key, mods);
    } else {
        char32_t c = press.ch;
        int control = -1;
        if (ctrl) {
            // The keyboard's Ctrl rule, and xterm's / and ? beside it; { | }
            // go to the host as themselves.
            if (c == '/') control = 0x1F;
            else if (c == '?') control = 0x7F;
            else if (c < '{') control = UsControlOf(c);
        }
        if (alt) Capture("\x1b", 1);
        if (control >= 0) {
            const char b = char(control);
            Capture(&b, 1);
        } else {
            if (shift) c = UsShifted(c);
            if (c < 0x20 || c == 0x7F) {
                const char b = char(c);
                Capture(&b, 1);
            } else {
                PushText(c);
            }
        }
    }
    capture_ = nullptr;
    return captureLen_;
}

size_t HostKeys::PasteMarker(bool begin, char* out, size_t capacity) {
    capture_ = out;
    captureLen_ = 0;
    captureCap_ = capacity;
    if (begin) vterm_keyboard_start_paste(vt_);
    else vterm_keyboard_end_paste(vt_);
    capture_ = nullptr;
    return captureLen_;
}

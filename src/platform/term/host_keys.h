// Keys for the host: a key press as the bytes a terminal in the host's
// current modes sends for it (cursor keys in application mode and the
// like), and the bracketed-paste markers when the host has asked for them.
// libvterm's keyboard layer over the host screen's emulator does the
// encoding; its output is captured here while a key is encoded.
#pragma once

#include <vterm.h>

#include <cstddef>

#include "platform/term/keys.h"

class HostKeys {
public:
    explicit HostKeys(bool utf8) : utf8_(utf8) {}
    void Bind(VTerm* vt) { vt_ = vt; }

    // The bytes of a key press; their number in out.
    size_t Encode(const TermKeyPress& press, char* out, size_t capacity);
    // The bracketed-paste marker, when the host has asked for them (else 0).
    size_t PasteMarker(bool begin, char* out, size_t capacity);
    // libvterm's output while a key is encoded is the key's: true when
    // bytes were taken so (the rest are answers for the host).
    bool Take(const char* bytes, size_t n) {
        if (!capture_) return false;
        Capture(bytes, n);
        return true;
    }

private:
    void Capture(const char* bytes, size_t n);
    void PushText(char32_t c);

    bool utf8_;
    VTerm* vt_ = nullptr;
    char* capture_ = nullptr;  // while a key is encoded: where libvterm's output goes
    size_t captureLen_ = 0, captureCap_ = 0;
};

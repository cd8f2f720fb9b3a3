// Byte strings shown in failure messages.
#pragma once

#include <cstdio>
#include <string>

// ESC as ^[, every other byte as itself (for output that is mostly text).
inline std::string Escaped(const std::string& s) {
    std::string out;
    for (char c : s) out += c == '\x1b' ? std::string("^[") : std::string(1, c);
    return out;
}

// Printable ASCII as itself, every other byte as \xNN; long strings cut.
inline std::string Describe(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out.size() > 400 ? out.substr(0, 400) + "..." : out;
}

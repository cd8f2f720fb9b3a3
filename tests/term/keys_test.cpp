// The key decoder: byte sequences from the user's terminal to key events.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/term/keys.h"
#include "support/byte_text.h"

namespace {

// Writes every event as text: "CODE:SHIFT" for a key (with its raw bytes
// when asked), "paste[...]" for a paste, "reply:KIND:VALUE" for a reply.
class Recorder : public TermInputSink {
public:
    bool withRaw = false;
    std::string log;
    void Key(const TermKeyPress& press, const char* raw, size_t rawLen) override {
        uint16_t code;
        uint8_t shift;
        BiosKeyOf(press, code, shift);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%04X:%02X", code, shift);
        Add(buf);
        if (withRaw) log += "=" + Printable(std::string(raw, rawLen));
    }
    void PasteBegin() override { Add("paste["); inPaste_ = true; }
    void PasteBytes(const char* b, size_t n) override { log += Printable(std::string(b, n)); }
    void PasteEnd() override { log += "]"; inPaste_ = false; }
    void Reply(TermReplyKind kind, int value) override {
        Add("reply:" + std::to_string(int(kind)) + ":" + std::to_string(value));
    }

private:
    void Add(const std::string& s) {
        if (!log.empty() && !inPaste_) log += " ";
        log += s;
    }
    static std::string Printable(const std::string& s) {
        std::string out;
        for (char c : s) out += c == '\x1b' ? std::string("^[") : std::string(1, c);
        return out;
    }
    bool inPaste_ = false;
};

std::string Decode(const std::string& bytes) {
    KeyDecoder d;
    Recorder r;
    d.Feed(bytes.data(), bytes.size(), 0, r);
    d.Expire(1000000, r);
    return r.log;
}

TEST(TermKeys, SequencesGiveBiosKeys) {
    struct Case { const char* bytes; const char* keys; } cases[] = {
        {"a", "1E61:00"},
        {"A", "1E41:02"},
        {"1", "0231:00"},
        {"!", "0221:02"},
        {" ", "3920:00"},
        {"\x01", "1E01:04"},          // Ctrl+A
        {"\x1a", "2C1A:04"},          // Ctrl+Z
        {"\r", "1C0D:00"},
        {"\t", "0F09:00"},
        {"\x7f", "0E08:00"},
        {"\x08", "0E08:00"},
        {"\x1b[Z", "0F00:02"},        // Shift+Tab
        {"\x1bm", "3200:08"},         // Alt+M
        {"\x1bM", "3200:0A"},         // Alt+Shift+M: not Alt+M
        {"\x1b" "1", "7800:08"},      // Alt+1
        {"\x1b[A", "4800:00"},
        {"\x1bOA", "4800:00"},        // application cursor mode
        {"\x1b[1;5C", "7400:04"},     // Ctrl+Right
        {"\x1b[1;3D", "9B00:08"},     // Alt+Left
        {"\x1b\x1b[A", "9800:08"},    // Alt+Up, ESC-prefixed
        {"\x1b[H", "4700:00"},
        {"\x1b[F", "4F00:00"},
        {"\x1b[1~", "4700:00"},
        {"\x1b[4~", "4F00:00"},
        {"\x1b[7~", "4700:00"},       // rxvt
        {"\x1b[5~", "4900:00"},
        {"\x1b[6~", "5100:00"},
        {"\x1b[2~", "5200:00"},
        {"\x1b[3~", "5300:00"},
        {"\x1b[3;5~", "9300:04"},     // Ctrl+Delete
        {"\x1bOP", "3B00:00"},        // F1
        {"\x1b[11~", "3B00:00"},      // F1, VT220
        {"\x1b[[A", "3B00:00"},       // F1, Linux console
        {"\x1b[1;2P", "5400:02"},     // Shift+F1
        {"\x1b[15~", "3F00:00"},      // F5
        {"\x1b[21~", "4400:00"},      // F10
        {"\x1b[23~", "8500:00"},      // F11
        {"\x1b[24;5~", "8A00:04"},    // Ctrl+F12
        {"\xc3\xb1", "00A4:00"},      // ñ
        {"\xc3\xa1", "00A0:00"},      // á
        {"\xc3\x81", "009E:00"},      // Á, on the code point that carries it
        {"\xc3\x9a", "00F5:00"},      // Ú
        {"\xe2\x82\xac", "003F:00"},  // € has no code page 437 character
        {"\x1b[109;4u", "3200:0A"},   // kitty: Alt+Shift+M
        {"\x1b[109;3u", "3200:08"},   // kitty: Alt+M
        {"\x1b[97;5u", "1E01:04"},    // kitty: Ctrl+A
        {"\x1b[27u", "011B:00"},      // kitty: Esc
        {"\x1b[9;2u", "0F00:02"},     // kitty: Shift+Tab
        {"\x1b[97;5:3u", ""},         // kitty: a release
        {"\x1b[?1u", "reply:0:1"},
        {"\x1b[?2026;2$y", "reply:1:2"},
        {"\x1b[?62;22c", "reply:2:0"},
        {"\x1b[<0;3;4M", ""},         // a mouse report: not a key
        {"ab", "1E61:00 3062:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << "bytes: " << Escaped(c.bytes);
}

TEST(TermKeys, KeysCarryTheBytesTheTerminalSent) {
    KeyDecoder d;
    Recorder r;
    r.withRaw = true;
    const std::string bytes = "\x1bm\x1b[1;5Cx";
    d.Feed(bytes.data(), bytes.size(), 0, r);
    EXPECT_EQ(r.log, "3200:08=^[m 7400:04=^[[1;5C 2D78:00=x");
}

TEST(TermKeys, LoneEscIsEscAfterAShortWait) {
    KeyDecoder d;
    Recorder r;
    d.Feed("\x1b", 1, 0, r);
    EXPECT_EQ(r.log, "");
    d.Expire(kEscWaitMs - 1, r);
    EXPECT_EQ(r.log, "") << "an ESC waits for the rest of a sequence";
    EXPECT_EQ(d.Deadline(), kEscWaitMs);
    d.Expire(kEscWaitMs, r);
    EXPECT_EQ(r.log, "011B:00");
    EXPECT_EQ(d.Deadline(), -1);
}

TEST(TermKeys, EscThenALetterIsAltOnlyWithinTheWait) {
    {
        KeyDecoder d;
        Recorder r;
        d.Feed("\x1b", 1, 0, r);
        d.Feed("m", 1, 5, r);
        EXPECT_EQ(r.log, "3200:08") << "ESC and m in quick succession: Alt+M";
    }
    {
        KeyDecoder d;
        Recorder r;
        d.Feed("\x1b", 1, 0, r);
        d.Expire(kEscWaitMs + 5, r);
        d.Feed("m", 1, kEscWaitMs + 10, r);
        EXPECT_EQ(r.log, "011B:00 326D:00") << "m after the wait: Esc, then m";
    }
}

TEST(TermKeys, SplitReadsJoin) {
    struct Case { std::vector<std::string> reads; const char* keys; } cases[] = {
        {{"\x1b[1;", "5C"}, "7400:04"},
        {{"\x1b", "[", "A"}, "4800:00"},
        {{"\x1b", "O", "P"}, "3B00:00"},
        {{"\xc3", "\xb1"}, "00A4:00"},
        {{"\x1b[10", "9;4u"}, "3200:0A"},
        {{"\x1b", "M"}, "3200:0A"},
    };
    for (const Case& c : cases) {
        KeyDecoder d;
        Recorder r;
        int64_t t = 0;
        std::string all;
        for (const std::string& s : c.reads) {
            d.Feed(s.data(), s.size(), t, r);
            d.Expire(t + 2, r);
            t += 3;
            all += s + "|";
        }
        EXPECT_EQ(r.log, c.keys) << "reads: " << all;
    }
}

TEST(TermKeys, ACutSequenceEndsAfterTheWait) {
    KeyDecoder d;
    Recorder r;
    d.Feed("\x1b[1;", 4, 0, r);
    d.Expire(kEscWaitMs, r);
    EXPECT_EQ(r.log, "1A00:08 0231:00 273B:00") << "Alt+[, then the bytes as typed";
}

TEST(TermKeys, BracketedPasteIsPassedWholeAndHoldsNoHotKeys) {
    struct Case { std::vector<std::string> reads; const char* events; } cases[] = {
        {{"\x1b[200~ab\x1bm\r\x1b[201~"}, "paste[ab^[m\r]"},
        {{"\x1b[200~abc\x1b[20", "1~x"}, "paste[abc] 2D78:00"},
        {{"\x1b[2", "00~a", "b\x1b[201~"}, "paste[ab]"},
        {{"\x1b[200~a\x1b[2x\x1b[201~"}, "paste[a^[[2x]"},
        {{"\x1b[200~\x1b\x1b[201~"}, "paste[^[]"},
    };
    for (const Case& c : cases) {
        KeyDecoder d;
        Recorder r;
        std::string all;
        for (const std::string& s : c.reads) {
            d.Feed(s.data(), s.size(), 0, r);
            all += s + "|";
        }
        EXPECT_EQ(r.log, c.events) << "reads: " << all;
    }
}

TEST(TermKeys, APasteWithoutItsEndMarkerEndsAfterATimeout) {
    KeyDecoder d;
    Recorder r;
    d.Feed("\x1b[200~abc", 9, 0, r);
    d.Expire(kPasteWaitMs - 1, r);
    EXPECT_TRUE(d.InPaste());
    d.Expire(kPasteWaitMs, r);
    EXPECT_FALSE(d.InPaste());
    d.Feed("x", 1, kPasteWaitMs + 1, r);
    EXPECT_EQ(r.log, "paste[abc] 2D78:00");
}

TEST(TermKeys, BiosKeysOfQueuedKeysGiveTheirPresses) {
    struct Case { uint16_t code; TermKeyName name; char32_t ch; uint8_t mods; } cases[] = {
        {0x4D00, TermKeyName::Right, 0, 0},
        {0x0E08, TermKeyName::Backspace, 0, 0},
        {0x5300, TermKeyName::Delete, 0, 0},
        {0x1C0D, TermKeyName::Enter, 0, 0},
        {0x011B, TermKeyName::Esc, 0, 0},
        {0x0F00, TermKeyName::Tab, 0, kModShift},
        {0x7400, TermKeyName::Right, 0, kModCtrl},
        {0x00A4, TermKeyName::None, U'ñ', 0},
        {0x0068, TermKeyName::None, U'h', 0},
        {0x3200, TermKeyName::None, U'm', kModAlt},
        {0x1E01, TermKeyName::None, U'a', kModCtrl},
    };
    for (const Case& c : cases) {
        const TermKeyPress p = PressOfBiosKey(c.code);
        EXPECT_EQ(int(p.name), int(c.name)) << std::hex << "code " << c.code;
        EXPECT_EQ(uint32_t(p.ch), uint32_t(c.ch)) << std::hex << "code " << c.code;
        EXPECT_EQ(p.mods, c.mods) << std::hex << "code " << c.code;
    }
}

}  // namespace

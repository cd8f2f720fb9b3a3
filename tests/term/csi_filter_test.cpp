// The CSI filter in front of libvterm.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/term/csi_filter.h"
#include "support/byte_text.h"

namespace {

void Collect(const char* bytes, size_t n, void* user) { static_cast<std::string*>(user)->append(bytes, n); }

std::string Filter(const std::vector<std::string>& reads) {
    CsiFilter f;
    std::string out;
    for (const std::string& r : reads) f.Feed(r.data(), r.size(), Collect, &out);
    return out;
}

TEST(TermCsiFilter, KeepsEveryCsiWithinTheLimits) {
    struct Case { std::vector<std::string> reads; const char* out; } cases[] = {
        {{"hello \x1b[1mworld\x1b[0m"}, "hello \x1b[1mworld\x1b[0m"},
        {{"\x1b(B\x1b]0;title\x07x"}, "\x1b(B\x1b]0;title\x07x"},
        {{"\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15m"}, "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15m"},
        // The truecolor sequence of 17 parameters: cut between whole attributes.
        {{"\x1b[38:2:59:66:97;48:2:36:40:59;58:2:224:175:104;4:3mX"},
         "\x1b[38:2:59:66:97;48:2:36:40:59;58:2:224:175:104m\x1b[4:3mX"},
        {{"\x1b[1;2;3;4;5;6;7;8;9;10;11;12;38;2;1;2;3m"},
         "\x1b[1;2;3;4;5;6;7;8;9;10;11;12m\x1b[38;2;1;2;3m"},
        // Too many digits: that attribute is left out; another CSI is dropped.
        {{"\x1b[1;12345678901234567890mA"}, "\x1b[1mA"},
        {{"A\x1b[99999999999999999999CB"}, "AB"},
        {{"\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17H"}, ""},
        // An extended colour with no colour after it: the emulator would take
        // one from an earlier sequence's parameters. It goes; a colour index
        // of 38 or a 38 inside sub-parameters stays.
        {{"\x1b[38mA"}, "A"},
        {{"\x1b[1;48mA"}, "\x1b[1mA"},
        {{"\x1b[1;38", "mA"}, "\x1b[1mA"},
        {{"\x1b[38;5;38mA"}, "\x1b[38;5;38mA"},
        {{"\x1b[48;2;1;2;38mA"}, "\x1b[48;2;1;2;38mA"},
        {{"\x1b[1:38mA"}, "\x1b[1:38mA"},
        {{"\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;38mA"}, "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15mA"},
        // Window operations never reach the emulator.
        {{"\x1b[8;0;0tX"}, "X"},
        // Split anywhere.
        {{"\x1b[3", "1mX"}, "\x1b[31mX"},
        {{"\x1b", "[1m"}, "\x1b[1m"},
        {{"\x1b", "(B"}, "\x1b(B"},
        {{"\x1b[38:2:59:66:97;48:2:36:40:", "59;58:2:224:175:104;4:3mX"},
         "\x1b[38:2:59:66:97;48:2:36:40:59;58:2:224:175:104m\x1b[4:3mX"},
        {{"\x1b[12345", "6789012345678901234567890Hx"}, "x"},
        // An ESC inside a CSI abandons it.
        {{"\x1b[1;2\x1b[3mX"}, "\x1b[3mX"},
        {{"\x1b[1;2\xc3\xa9X"}, "\xc3\xa9X"},
        // Controls inside an escape act, and the escape goes on.
        {{"\x1b\x01\x7f[1;2H"}, "\x01\x1b[1;2H"},
        {{"\x1b\x01", "\x7f[1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1H"}, "\x01"},
        // Intermediates then '[': the emulator reads a CSI, and so do we.
        {{"\x1b/\x7f[1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1Hx"}, "x"},
        {{"\x1b(B\x1b", "(0q"}, "\x1b(B\x1b(0q"},
        // Device control strings: only the status requests the emulator answers.
        {{"\x1bP$qm\x1b\\a"}, "\x1bP$qm\x1b\\a"},
        {{"\x1bP$qxm\x1b\\a"}, "a"},
        {{"\x1bP", "$q q\x1b", "\\a"}, "\x1bP$q q\x1b\\a"},
        // Leading zeros are no digits: the parameter is 4 (in one read, and cut).
        {{"\x1b[00000000004;000000001Hx"}, "\x1b[00000000004;000000001Hx"},
        {{"\x1b[0000000", "0004;01Hx"}, "\x1b[00000000004;01Hx"},
        {{"\x1b[000000123456Hx"}, "x"},
        // Several modes in one set or reset: one sequence each; DECCOLM as
        // its effect (margins, home, erase); one mode as it is.
        {{"\x1b[?1;7h"}, "\x1b[?1h\x1b[?7h"},
        {{"\x1b[4;20l"}, "\x1b[4l\x1b[20l"},
        {{"\x1b[?3l"}, "\x1b[r\x1b[H\x1b[2J"},
        {{"\x1b[?25;03h"}, "\x1b[?25h\x1b[r\x1b[H\x1b[2J"},
        {{"\x1b[?2", "5;;1049l"}, "\x1b[?25l\x1b[?1049l"},
        {{"\x1b[?1049h"}, "\x1b[?1049h"},
        {{"\x1b[?1$p"}, "\x1b[?1$p"},
        // A repeat: the character before it written again; after a
        // control or a sequence it does nothing.
        {{"+\x1b[3b."}, "++++."},
        {{"+\x1b[b\x1b[10b."}, "++."},
        {{"x", "+\x1b[b\x1b[10b."}, "x++."},
        {{"\x1b[1m+\x1b[2b\x1b(B\x1b[3b"}, "\x1b[1m+++\x1b(B"},
        {{"\xc3\xb1\x1b[2b"}, "\xc3\xb1\xc3\xb1\xc3\xb1"},
        {{"\xc3\xb1", "\x1b[", "2b"}, "\xc3\xb1\xc3\xb1\xc3\xb1"},
        {{"a\r\x1b[5b"}, "a\r"},
        {{"\x1b[5b"}, ""},
        {{"\x1b[1mx\x1b[0;2b"}, "\x1b[1mxx"},
        {{"x\x1b[?2b"}, "x\x1b[?2b"},
        {{"\a\x1b[\x11" "24;;;3;buT"}, "\a\x11uT"},
        {{"x\x1b[\r2b"}, "x\rxx"},
        // Parameters in ':' parts: still a repeat, of the first part.
        {{"x\x1b[2:5b."}, "xxx."},
        {{"\x1b[24;:;3;;3;b"}, ""},
        {{"\xe2\x80\x8b\x1b[3:2:b"}, "\xe2\x80\x8b\xe2\x80\x8b\xe2\x80\x8b\xe2\x80\x8b"},
        // Controls among a CSI's bytes act at once, and the CSI is judged
        // without them, as the emulator reads it: a bare colour still
        // goes, several modes are still cut (in one read and split).
        {{"\x1b[3\x12\x00" "8mA"}, "\x12\x00" "A"},
        {{"\x1b[1;\x12" "48mA"}, "\x12\x1b[1mA"},
        {{"\x1b[3\x12", "8mA"}, "\x12" "A"},
        {{"\x1b[?1\r;7h"}, "\r\x1b[?1h\x1b[?7h"},
        {{"\x1b[3\x12" "1mA"}, "\x12\x1b[31mA"},
        // DEL among them: ignored, as the emulator ignores it (a repeat stays one).
        {{"x\x1b[\x7f" "3b"}, "xxxx"},
        {{"\x1b[\x11:4;;;1\x7f" "b"}, "\x11"},
        {{"\x1b[3\x7f", "1mA"}, "\x1b[31mA"},
    };
    for (const Case& c : cases) {
        std::string all;
        for (const std::string& r : c.reads) all += Escaped(r) + "|";
        EXPECT_EQ(Escaped(Filter(c.reads)), Escaped(c.out)) << "reads: " << all;
    }
}

TEST(TermCsiFilter, EveryCsiThatLeavesHasFewerThanSixteenParameters) {
    // Byte by byte, a long SGR of ';'-separated attributes.
    std::string sgr = "\x1b[";
    for (int i = 0; i < 60; ++i) sgr += (i ? ";" : "") + std::to_string(30 + i % 8);
    sgr += "m";
    std::vector<std::string> reads;
    for (char c : sgr) reads.emplace_back(1, c);
    const std::string out = Filter(reads);
    int params = 0;
    bool inCsi = false;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\x1b') {
            inCsi = true;
            params = 1;
        } else if (inCsi && (out[i] == ';' || out[i] == ':')) {
            ++params;
        } else if (inCsi && out[i] == 'm') {
            EXPECT_LE(params, kMaxCsiArgs);
            inCsi = false;
        }
    }
    EXPECT_EQ(std::count(out.begin(), out.end(), 'm'), 4);
}

}  // namespace

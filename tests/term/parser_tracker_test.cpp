// The tracker of libvterm's parser, by itself: after each byte string, the
// parser's state and whether plain text may be put directly.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/term/parser_tracker.h"
#include "support/byte_text.h"

namespace {

using Parse = ParserTracker::Parse;

TEST(ParserTracker, StateAndPlainAfterBytes) {
    struct { std::string bytes; Parse state; bool plain; } kCases[] = {
        {"hello", Parse::Normal, true},
        {"\x1b", Parse::Escape, false},
        {"\x1b[", Parse::CsiLeader, false},
        {"\x1b[?", Parse::CsiLeader, false},
        {"\x1b[1;2", Parse::CsiArgs, false},
        {"\x1b[1 ", Parse::CsiInter, false},
        {"\x1b[1;2H", Parse::Normal, true},
        {"\x1b]0;title", Parse::String, false},
        {"\x1b]0;title\x07", Parse::Normal, true},
        {"\x1b]0;title\x1b", Parse::EscapeInString, false},
        {"\x1b]0;title\x1b\\", Parse::Normal, true},
        {"\x1b[1\x18", Parse::Normal, true},        // CAN ends a sequence
        {"\x1b[1\x0a", Parse::CsiArgs, false},      // a control inside a sequence acts, the sequence goes on
        // Modes plain text depends on.
        {"\x1b[4h", Parse::Normal, false},          // insert
        {"\x1b[4h\x1b[4l", Parse::Normal, true},
        {"\x1b[20h", Parse::Normal, false},         // newline
        {"\x1b[?7l", Parse::Normal, false},         // no autowrap
        {"\x1b[?7l\x1b[?7h", Parse::Normal, true},
        {"\x1b[?69h", Parse::Normal, false},        // left and right margins
        {"\x1b[5;20r", Parse::Normal, false},       // a scrolling region
        {"\x1b[5;20r\x1b[r", Parse::Normal, true},
        {"\x1b[1;25r", Parse::Normal, true},        // the whole screen is no region
        {"\x1b[3g", Parse::Normal, false},          // tab stops cleared
        {"\x1bH", Parse::Normal, false},            // a tab stop set (ESC H as HTS)
        {"\x1b#6", Parse::Normal, false},           // a double-width line
        {"\x1b#6\x1b" "c", Parse::Normal, true},    // until a reset
        {"\x1b(0", Parse::Normal, false},           // DEC graphics in G0
        {"\x1b(0\x1b(B", Parse::Normal, true},
        {"\x1b)0", Parse::Normal, true},            // in G1, not invoked
        {"\x1b)0\x0e", Parse::Normal, false},       // G1 shifted in
        {"\x1b)0\x0e\x0f", Parse::Normal, true},
        {"\x1bN", Parse::Normal, false},            // a single shift
        {"\x1b[>4h", Parse::Normal, true},          // another leader: not a mode of ours
    };
    for (const auto& c : kCases) {
        ParserTracker t;
        for (unsigned char b : c.bytes) t.Byte(b);
        EXPECT_EQ(int(t.state), int(c.state)) << Describe(c.bytes);
        EXPECT_EQ(t.Plain(), c.plain) << Describe(c.bytes);
    }
}

}  // namespace

// The SGR cache: which sequences it holds, what it says they do, and that a
// cache fuller than its table still answers right.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/term/sgr_cache.h"
#include "support/byte_text.h"

namespace {

const PenChange* Find(SgrCache& cache, const std::string& seq) { return cache.Find(seq.data(), seq.size()); }

// Only the forms whose change does not depend on the pen before are held.
TEST(TermSgrCache, HoldsOnlySequencesWhoseChangeStandsAlone) {
    struct Case {
        const char* seq;
        bool held;
    } cases[] = {
        {"\x1b[m", true},
        {"\x1b[0m", true},
        {"\x1b[01;34m", true},
        {"\x1b[38;5;208m", true},
        {"\x1b[48;2;255;215;0m", true},
        {"\x1b[1;38;5;3;48;2;1;2;3;4m", true},
        {"\x1b[38;5;256m", false},     // no such index
        {"\x1b[38;5m", false},         // the index missing
        {"\x1b[48;2;1;2m", false},     // a component missing
        {"\x1b[38;2;1;2;300m", false}, // a component too large
        {"\x1b[38;7;1m", false},       // no such colour form
        {"\x1b[4:3m", false},          // ':' parts
        {"\x1b[?1m", false},           // not an SGR of the host's pen
        {"\x1b[1;2;3;4;5;7;9;21;22;23;24;25;27;29;30;31;32m", false},  // beyond the CSI filter's limits
        {"\x1b[000001;000004m", true},                                // leading zeros do not count
        {"\x1b[123456m", false},
        {"\x1b[00001;00001;00001;00001;00001;00001;00001;00001;00001m", false},  // longer than the cache keeps
    };
    SgrCache cache;
    for (const Case& c : cases) EXPECT_EQ(Find(cache, c.seq) != nullptr, c.held) << Describe(c.seq);
}

TEST(TermSgrCache, AChangeIsWhatLibvtermReports) {
    SgrCache cache;
    const PenChange* bold = Find(cache, "\x1b[01;34m");
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->mask, kCellBold);
    EXPECT_EQ(bold->value, kCellBold);
    EXPECT_TRUE(bold->fgSet);
    EXPECT_FALSE(bold->bgSet);
    EXPECT_TRUE(VTERM_COLOR_IS_INDEXED(&bold->fg));
    EXPECT_EQ(bold->fg.indexed.idx, 4);
    EXPECT_FALSE(bold->resets);

    const PenChange* reset = Find(cache, "\x1b[0;8m");  // every attribute off, then concealed
    ASSERT_NE(reset, nullptr);
    EXPECT_TRUE(reset->resets);
    EXPECT_TRUE(reset->fgSet && reset->bgSet);
    EXPECT_EQ(reset->mask & (kCellBold | kCellUnderline | kCellReverse | kCellConceal),
              kCellBold | kCellUnderline | kCellReverse | kCellConceal);
    EXPECT_EQ(reset->value, kCellConceal);

    HostCell pen;
    pen.attrs = kCellUnderline | kCellItalic;
    bold->Apply(pen);
    EXPECT_EQ(pen.attrs, kCellUnderline | kCellItalic | kCellBold);  // what the SGR leaves alone stays
}

// More distinct sequences than the table has room for (a 24-bit gradient):
// each answer is still the sequence's own, met first or again.
TEST(TermSgrCache, AFullTableStillAnswersRight) {
    SgrCache cache;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 1000; ++i) {
            const int r = i % 256, g = (i * 7) % 256, b = (i * 13) % 256;
            const std::string seq =
                "\x1b[38;2;" + std::to_string(r) + ";" + std::to_string(g) + ";" + std::to_string(b) + "m";
            const PenChange* c = Find(cache, seq);
            ASSERT_NE(c, nullptr) << seq;
            ASSERT_TRUE(c->fgSet) << Describe(seq);
            ASSERT_TRUE(VTERM_COLOR_IS_RGB(&c->fg)) << Describe(seq);
            ASSERT_EQ(int(c->fg.rgb.red) * 65536 + c->fg.rgb.green * 256 + c->fg.rgb.blue, r * 65536 + g * 256 + b)
                << Describe(seq) << ", pass " << pass;
        }
}

}  // namespace

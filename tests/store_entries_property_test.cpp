// Every entry of both built dictionaries laid out at both widths: the
// layout ends within its tables, every item lies inside its line, and
// every main entry offers something to type.
#include <gtest/gtest.h>

#include <string>

#include "app/system_reset.h"
#include "store/entry_layout.h"
#include "store/store.h"

namespace {

TEST(EveryEntry, LaysOutWithinItsTables) {
    ResetSystemState();
    SetDictionaryDirectory(ShortString(std::string(LEX_BIN_DIR) + "/"));
    InitDictionaryStore();
    for (uint8_t d = 0; d < 2; ++d) {
        ASSERT_TRUE(SelectDictionary(d));
        int withoutItems = 0;
        for (int n = 1; n <= gDictionaries[d].EntryCount; ++n) {
            DictionaryRecord r{};
            ASSERT_TRUE(ReadEntry(n, r));
            for (int width : {74, 73}) {
                ParsedEntry p{};
                ParseEntry(r.Text, p);
                ASSERT_LE(p.SenseCount, kMaxSenses);
                ShortString lines[kMaxEntryLines + 1];
                uint8_t count = 0xEE;
                LayOutEntry(r.Headword, p, width, lines, count);
                const std::string where = std::string(r.Headword.View()) + " (direction " +
                                          std::to_string(d) + ", width " + std::to_string(width) + ")";
                ASSERT_GE(count, 1) << where;
                ASSERT_LE(count, kMaxEntryLines) << where;
                ASSERT_LE(p.ItemCount, kMaxItems) << where;
                for (int i = 1; i <= count; ++i)
                    EXPECT_LE(lines[i].Length(), width - 2) << where << ": line " << i << " wider than the window";
                int previousLine = 0, previousEnd = 0;
                for (int k = 0; k < p.ItemCount; ++k) {
                    const SelectableItem& it = p.Items[k];
                    ASSERT_GE(it.Line, 1) << where;
                    ASSERT_LE(it.Line, count) << where;
                    ASSERT_GE(it.Column, 1) << where;
                    ASSERT_GE(it.Length, 1) << where;
                    ASSERT_LE(it.Column + it.Length - 1, lines[it.Line].Length()) << where;
                    // In order of lines, and left to right within a line.
                    ASSERT_TRUE(it.Line > previousLine || it.Column > previousEnd) << where;
                    previousLine = it.Line;
                    previousEnd = it.Column + it.Length - 1;
                }
                // Only the verbs of the second verb list, conjugated without a translation.
                if (p.ItemCount == 0 && width == 74 && r.Text.View() != "(no translation in this dictionary)")
                    ++withoutItems;
            }
        }
        EXPECT_EQ(withoutItems, 0) << "direction " << int(d);
    }
    CloseDictionaryStore();
}

}  // namespace

// The editable form of entry texts: the senses of a stored entry named by
// their abbreviations and back, a table of cases and every entry of both
// built dictionaries, which must come back laid out as they were.
#include <gtest/gtest.h>

#include <string>

#include "app/system_reset.h"
#include "store/entry_layout.h"
#include "store/entry_text.h"
#include "store/store.h"
#include "support/byte_text.h"

namespace {

bool HasControlByte(const ShortString& s) {
    for (int i = 1; i <= s.Length(); ++i)
        if (s.Byte(i) < 32) return true;
    return false;
}

TEST(EntryText, SensesNamedByTheirAbbreviationsAndBack) {
    const struct {
        const char* what;
        std::string stored;
        std::string editable;
        std::string storedAgain;  // the stored form read back from the editable one
    } kCases[] = {
        {"two senses", "\x0Ehouse, home, household|\x03(form of casar) marry",
         "f. house, home, household | Verb (form of casar) marry",
         "\x0Ehouse, home, household|\x03(form of casar) marry"},
        {"one sense", "house, home", "house, home", "house, home"},
        {"senses and examples", "\x01" "casa|\x03hablar#el ~ grande: the big ~%otro",
         "Noun casa | Verb hablar#el ~ grande: the big ~%otro",
         "\x01" "casa|\x03hablar#el ~ grande: the big ~%otro"},
        {"two codes, one abbreviation", "\x14uno|\x0D" "dos", "m. uno | m. dos", "\x0Duno|\x0D" "dos"},
        {"a code without an abbreviation", "\x19uno|\x04" "dos", "- uno | Adj. dos", "- uno | Adj. dos"},
        {"pieces without codes stay text", "a|b", "a|b", "a|b"},
        {"a stray control byte", "a\x03" "b", "a b", "a b"},
        {"part coded, part not", "house|\x03marry", "house| marry", "house| marry"},
    };
    for (const auto& c : kCases) {
        ShortString editable;
        ASSERT_TRUE(EditableEntryText(ShortString(c.stored), editable)) << c.what;
        EXPECT_EQ(std::string(editable.View()), c.editable) << c.what;
        EXPECT_FALSE(HasControlByte(editable)) << c.what;
        EXPECT_EQ(Describe(std::string(StoredEntryText(editable.View()).View())), Describe(c.storedAgain)) << c.what;
    }
}

TEST(EntryText, WhatTheUserTypesIsReadAsSensesOnlyWhenEverySenseIsNamed) {
    const struct {
        const char* typed;
        std::string stored;
    } kCases[] = {
        {"Noun  casa|Verb hablar ", "\x01" "casa|\x03hablar"},
        {"Adj. red | Verb paint #~ it red", "\x04red|\x03paint#~ it red"},
        // Tags of codes no stored text holds (a dictionary file with them is
        // refused) are text: the entry must stay one the store accepts.
        {"Adj. red | Tr paint", "Adj. red | Tr paint"},
        {"Noun casa | hablar", "Noun casa | hablar"},
        {"Nouns casa | Verb hablar", "Nouns casa | Verb hablar"},
        {"- casa | pl. casas", "- casa | pl. casas"},
        {"f. casa | m. piso", "\x0E" "casa|\x0D" "piso"},
        {"Noun casa", "Noun casa"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Describe(std::string(StoredEntryText(c.typed).View())), Describe(c.stored)) << c.typed;
}

TEST(EntryText, AnEditableFormLongerThanAShortStringIsRefusedOrCompact) {
    const std::string sense57(57, 'a'), sense60(60, 'a');
    std::string fits, over;
    for (int k = 0; k < 4; ++k) {
        fits += (k ? "|" : "") + std::string("\x01") + sense57;
        over += (k ? "|" : "") + std::string("\x01") + sense60;
    }
    ShortString editable;
    ASSERT_TRUE(EditableEntryText(ShortString(fits), editable));
    EXPECT_EQ(editable.Find(" | "), 0) << "the senses joined without blanks";
    EXPECT_EQ(std::string(StoredEntryText(editable.View()).View()), fits);
    EXPECT_FALSE(EditableEntryText(ShortString(over), editable));
    EXPECT_TRUE(editable.Empty());
}

// Every entry of both dictionaries: its editable form holds no control byte
// and, read back, lays out as the entry did.
TEST(EveryEntry, ComesBackFromItsEditableFormLaidOutAsItWas) {
    ResetSystemState();
    SetDictionaryDirectory(ShortString(std::string(LEX_BIN_DIR) + "/"));
    InitDictionaryStore();
    for (uint8_t d = 0; d < 2; ++d) {
        ASSERT_TRUE(SelectDictionary(d));
        int several = 0, refused = 0;
        for (int n = 1; n <= gDictionaries[d].EntryCount; ++n) {
            DictionaryRecord r{};
            ASSERT_TRUE(ReadEntry(n, r));
            ShortString editable;
            if (!EditableEntryText(r.Text, editable)) {
                ++refused;
                continue;
            }
            const std::string where = std::string(r.Headword.View()) + " (direction " + std::to_string(d) + ")";
            ASSERT_FALSE(HasControlByte(editable)) << where;
            ShortString before[kMaxEntryLines + 1], after[kMaxEntryLines + 1];
            uint8_t countBefore = 0, countAfter = 0;
            ParsedEntry p{};
            ParseEntry(r.Text, p);
            several += p.SenseCount > 1;
            LayOutEntry(r.Headword, p, 74, before, countBefore);
            ParseEntry(StoredEntryText(editable.View()), p);
            LayOutEntry(r.Headword, p, 74, after, countAfter);
            ASSERT_EQ(countAfter, countBefore) << where;
            for (int i = 1; i <= countBefore; ++i)
                ASSERT_EQ(after[i].View(), before[i].View()) << where << ", line " << i;
        }
        EXPECT_GT(several, 100) << "entries of several senses, direction " << int(d);
        EXPECT_EQ(refused, 0) << "entries too long to alter, direction " << int(d);
    }
    CloseDictionaryStore();
}

}  // namespace

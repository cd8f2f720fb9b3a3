// The store inside a pop-up on the simulated PC: opening the files (read
// and validated afresh), reading an auxiliary file, every kind of search,
// browsing, parsing and layout, without a single heap allocation.
#include <gtest/gtest.h>

#include <string>

#include "app/startup.h"
#include "platform/resident_service.h"
#include "platform/screen_kit.h"
#include "store/entry_layout.h"
#include "store/store.h"
#include "support/alloc_counter.h"
#include "support/sim_fixture.h"

namespace {

constexpr uint16_t kLookupKey = 0x0810;  // Alt-Q, bound to nothing else
PopupStack gLookupStack = {"store test", false};
int gFound = 0;  // searches that succeeded in the last run

void LookupEverything(void*) {
    DisablePopups();
    gFound = 0;
    CloseDictionaryStore();
    DictionaryRecord r;
    ParsedEntry p;
    for (uint8_t d = 0; d < 2; ++d) {
        if (!SelectDictionary(d)) continue;
        const char* words[2][3] = {{"house", "HOUSE", "gato"}, {"casa", "CAFE", "gato"}};
        for (const char* w : words[d]) {
            if (FindWord(ShortString(w), r)) ++gFound;
            ParseEntry(r.Text, p);
            LayOutEntry(r.Headword, p, 74, EntryLines, LineCount);
        }
        const char* alternatives[2][3] = {{"went", "recieve", "qqqqqqq"}, {"hablo", "dame", "trabajr"}};
        for (const char* w : alternatives[d]) {
            String<40> word(w);
            if (FindWord(word, r) || FindAlternative(word, r)) ++gFound;
        }
        for (int n = 1; n <= 30; ++n) ReadEntry(gDictionaries[d].CurrentEntry + n % 3, r);
        ShortString plain = StripAccents(r.Headword, 0);
        (void)plain;
    }
    EnablePopups();
}

class StorePopupTest : public SimFixture {};

TEST_F(StorePopupTest, ASearchAllocatesNothing) {
    InstallProgramFiles();
    pc.WriteFile(pc.PathIn("SPANENG.AUX"), "gato/cat\\\r\nbroken line\r\nperro/dog\\\r\n");
    ASSERT_EQ(Start(), 0) << Screen();
    SetDictionaryDirectory(ShortString(pc.programDir + "/"));
    gLookupStack.InUse = false;
    ASSERT_TRUE(RegisterHotKeyPopup(kLookupKey, LookupEverything, &gLookupStack, true));
    ResetAllocationCount();
    pc.HotKey(kLookupKey);
    pc.Run();
    EXPECT_EQ(gFound, 10) << "every search found its word";
    EXPECT_EQ(StoreAuxEntryCount(1), 2);
    EXPECT_EQ(AllocationsInEntryPoints(), 0u);
}

}  // namespace

// Keys that arrive together, in the simulated PC: several keys in one read
// of the user's terminal (a paste, a key macro, a laggy link), with the
// host running only between reads. Every key of a read is taken in the
// order typed, after every key already queued for the host, whatever a
// pop-up does in between: a pop-up sees what was typed before its hot key
// on the host's screen, reads what was typed after it, and leaves what it
// does not read to follow its insertion.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "insert/key_queue.h"
#include "platform/bios_keys.h"
#include "platform/resident_service.h"
#include "state/config_block.h"
#include "support/key_moments.h"
#include "support/sim_fixture.h"

namespace {

constexpr int kHostRow = 16;
// In a script: the Accent key, the Spanish dictionary key, End; '\r' is
// Enter, '\x1b' Esc, '|' the end of one read and the start of the next one
// tick later; any other character is typed.
constexpr char kAccent = '\x01';
constexpr char kSpanish = '\x02';
constexpr char kEnd = '\x03';

class KeyOrderTest : public ResidentFixture {
protected:
    // Scripts reads of keys, one tick apart.
    void Reads(const std::string& script) {
        pc.BeginRead();
        for (char c : script) {
            if (c == '|') {
                pc.EndRead().Ticks(1).BeginRead();
            } else if (c == kAccent) {
                pc.HotKey(gConfigBlock.AccentKey.Get());
            } else if (c == kSpanish) {
                pc.HotKey(gConfigBlock.SpanishDictionaryKey.Get());
            } else if (c == kEnd) {
                pc.End();
            } else if (c == '\r') {
                pc.Enter();
            } else if (c == '\x1b') {
                pc.Esc();
            } else {
                pc.Type(std::string(1, c));
            }
        }
        pc.EndRead();
    }
    // Keys the host read from mark on, as text (<BS> for Backspace).
    std::string ReadSince(size_t mark) const {
        std::string out;
        for (size_t i = mark; i < pc.host.keysRead.size(); ++i) {
            const uint16_t k = pc.host.keysRead[i];
            out += k == kKeyBackspace ? std::string("<BS>") : k == kKeyRight ? std::string("<R>")
                                                                           : std::string(1, char(k));
        }
        return out;
    }
};

// Accent entry in the host with the keys around it in the same read.
TEST_F(KeyOrderTest, AccentEntryAmongKeysOfOneRead) {
    const struct {
        const char* what;
        std::string script;
        std::string shown;  // the host's line, code page 437
    } kCases[] = {
        {"? ? and the next words at once", "?\x01?Que tal ni", "\xA8Que tal ni"},
        {"n ~ and the rest of the word", "n\x01~os", "\xA4os"},
        {"the mark and more letters", "e\x01'xyz", "\x82xyz"},
        {"three bursts", "nin\x01~os y |nin\x01~a|s", "ni\xA4os y ni\xA4" "as"},
        {"two accents in one read", "nin\x01~os y nin\x01~as", "ni\xA4os y ni\xA4" "as"},
    };
    for (const auto& c : kCases) {
        pc.SetHostLine("", 1, kHostRow);
        Reads(c.script);
        pc.Ticks(40);
        pc.Run();
        EXPECT_EQ(pc.host.text, c.shown) << c.what;
        EXPECT_FALSE(pc.Starved()) << c.what;
        EXPECT_EQ(HeldUserKeys(), 0) << c.what;
        ExpectIdle(c.what);
    }
}

// A word and its hot key in one read: the window opens on the word, not on
// a prompt for one; what follows in the read is the window's.
TEST_F(KeyOrderTest, AWordTypedInTheReadOfItsHotKeyIsLookedUp) {
    pc.SetHostLine("la ", 4, kHostRow);
    Reads("casa\x02\r");
    pc.Ticks(40);
    pc.Run();
    ASSERT_GE(KeyMoments::Count(), 1);
    EXPECT_FALSE(KeyMoments::At(0).Shows("Spanish word:")) << "no prompt for a word";
    EXPECT_EQ(KeyMoments::At(0).Text(9, 6, 4), "casa");
    EXPECT_EQ(pc.host.text, "la house");
    EXPECT_FALSE(pc.Starved());
}

// Enter, the hot key and a key for the next window in one read: the
// insertion reaches the host before the next window opens, so that window
// works on the word typed and its prompt gets none of the fed keys (marries,
// casa's verb typed in its person, is no Spanish word: the window's
// spelling guess is declined, then 'a').
TEST_F(KeyOrderTest, AWindowRequestedDuringAnInsertionOpensOnceItIsTyped) {
    pc.SetHostLine("xx casa", 8, kHostRow);
    pc.HotKey(gConfigBlock.SpanishDictionaryKey.Get()).End();
    Reads("\r\x02" "na");
    pc.Ticks(30).Esc();
    pc.Run();
    EXPECT_EQ(pc.host.text, "xx marries");
    const KeyMoment* prompt = KeyMoments::Showing(" Adding to Auxiliary Dictionary ");
    ASSERT_NE(prompt, nullptr) << "the second window's definition prompt";
    EXPECT_EQ(prompt->Text(9, 6, 20), "marries:            ") << "an empty prompt, on the typed word";
    EXPECT_FALSE(std::filesystem::exists(pc.PathIn("SPANENG.AUX")));
    EXPECT_FALSE(pc.Starved());
    ExpectIdle("after the second window");
}

// More keys in one read than can be held while an insertion is fed: the
// user's terminal is read no further until there is room, and nothing
// overtakes the insertion or is lost.
TEST_F(KeyOrderTest, ABurstLongerThanTheHeldKeysWaitsItsTurn) {
    pc.SetHostLine("casa", 5, kHostRow);
    pc.HotKey(gConfigBlock.SpanishDictionaryKey.Get()).Enter();
    pc.Run();
    const size_t mark = pc.host.keysRead.size();
    ASSERT_TRUE(KeyQueue.feeding);
    Reads(std::string(200, 'x'));
    pc.Run();
    EXPECT_TRUE(pc.machine.keysBlocked) << "the held keys are full";
    EXPECT_EQ(HeldUserKeys(), 128);
    EXPECT_EQ(ReadSince(mark), "") << "nothing went to the host meanwhile";
    for (int i = 0; i < 300 && pc.host.keysRead.size() < mark + 209; ++i) pc.RunTicks(1);
    EXPECT_EQ(ReadSince(mark), "<BS><BS><BS><BS>house" + std::string(200, 'x'));
    EXPECT_FALSE(pc.machine.keysBlocked);
    EXPECT_EQ(HeldUserKeys(), 0);
}

// Accent entry over the definition prompt, the word typed quickly: the
// accented letter lands before the letters typed after it.
TEST_F(KeyOrderTest, AccentEntryInTheDefinitionPromptKeepsTheOrder) {
    pc.SetHostLine("", 1, kHostRow);
    pc.HotKey(gConfigBlock.SpanishDictionaryKey.Get()).Type("zzqq").Enter().Key('a');
    Reads("nin\x01~os");
    pc.Ticks(20).Enter();
    pc.Run();
    EXPECT_EQ(pc.ReadFile(pc.PathIn("SPANENG.AUX")), "zzqq/ni\xC3\xB1os\\\r\n");
    EXPECT_EQ(pc.host.text, "") << "nothing reached the host";
    EXPECT_FALSE(pc.Starved());
    ExpectIdle("after the definition");
}

}  // namespace

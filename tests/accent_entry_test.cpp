// Accent entry in the simulated PC: the letter before the host's cursor,
// the Accent hot key and the mark; what the host receives, the prompt on
// row 1 and the cells it borrowed, the tone, F1, the shared state, an
// insertion still being fed, and accent entry over the definition prompt.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "accent/accent_entry.h"
#include "insert/key_queue.h"
#include "platform/bios_keys.h"
#include "platform/resident_service.h"
#include "platform/screen_kit.h"
#include "state/config_block.h"
#include "state/popup_state.h"
#include "support/key_moments.h"
#include "support/sim_fixture.h"
#include "ui/frames.h"

namespace {

constexpr int kHostRow = 16;
const std::string kPrompt = "(QZ): ACCENT (F1-Help)";

class AccentEntryTest : public ResidentFixture {
protected:
    uint16_t AccentKey() const { return gConfigBlock.AccentKey.Get(); }

    // Row 1 painted with a pattern of characters and attributes, so that
    // a restore that loses either shows.
    void PaintRowOne() {
        for (int c = 1; c <= 30; ++c) {
            ShortString cell;
            cell.Append(char('A' + (c % 26)));
            WriteAt(cell, 1, c, uint8_t(0x10 + c));
        }
    }

    // Row 1 as characters and attributes.
    std::vector<uint8_t> RowOne() const {
        const auto v = pc.Video();
        return std::vector<uint8_t>(v.begin(), v.begin() + 160);
    }

    // The keys the host read after from (an index into its record).
    std::vector<uint16_t> KeysReadSince(size_t from) const {
        return std::vector<uint16_t>(pc.host.keysRead.begin() + long(from), pc.host.keysRead.end());
    }

    // The tone of a pair not in the table: 400 Hz for 250 ms, then off.
    void ExpectTone(const std::string& what, uint32_t msBefore) {
        ASSERT_EQ(pc.speaker.size(), 2u) << what;
        EXPECT_EQ(pc.speaker[0].kind, SpeakerEvent::On) << what;
        EXPECT_EQ(pc.speaker[0].hz, 400) << what;
        EXPECT_EQ(pc.speaker[1].kind, SpeakerEvent::Off) << what;
        EXPECT_EQ(pc.elapsedMs - msBefore, 250u) << what;
    }

    // Idle, and every queued key fed.
    void ExpectIdleAndFed(const std::string& what) {
        ExpectIdle(what);
        EXPECT_EQ(KeyQueue.count, 0) << what;
        EXPECT_FALSE(KeyQueue.feeding) << what;
    }
};

// The letter before the cursor and the mark: the host receives Backspace
// and the accented character, and shows the accented letter in place of
// the plain one.
TEST_F(AccentEntryTest, PairInTheTableTypesBackspaceAndTheAccentedCharacter) {
    struct Case {
        const char* line;
        int cursor;
        const char* mark;
        const char* shown;  // the host's line afterwards, code page 437
        uint8_t typed;
    } cases[] = {
        {"cafe", 5, "'", "caf\x82", 0x82},
        {"nino", 4, "~", "ni\xA4o", 0xA4},  // in the middle of a word
        {"N", 2, "~", "\xA5", 0xA5},
        {"?Que", 2, "?", "\xA8Que", 0xA8},
        {"!", 2, "!", "\xAD", 0xAD},
        {"Stras", 6, "s", "Stra\xE1", 0xE1},
        {"ECOLE", 2, "'", "\x90" "COLE", 0x90},
        {"Cura", 5, "`", "Cur\x85", 0x85},
        // The Spanish capitals: Árbol, Índice, Ópera, Último, Él, Ñu, Ü.
        {"Arbol", 2, "'", "\x9E" "rbol", 0x9E},
        {"Indice", 2, "'", "\xA9" "ndice", 0xA9},
        {"Opera", 2, "'", "\xF4" "pera", 0xF4},
        {"Ultimo", 2, "'", "\xF5" "ltimo", 0xF5},
        {"El", 2, "'", "\x90" "l", 0x90},
        {"Nu", 2, "~", "\xA5" "u", 0xA5},
        {"PINGUINO", 6, "\"", "PING\x9A" "INO", 0x9A},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.line) + " then " + c.mark;
        pc.SetHostLine(c.line, c.cursor, kHostRow);
        PaintRowOne();
        const auto before = pc.Text(1, 1, 80);
        const auto rowOne = RowOne();
        const size_t read = pc.host.keysRead.size();
        pc.speaker.clear();
        KeyMoments::Forget();

        pc.HotKey(AccentKey()).Type(c.mark);
        pc.Run();
        ASSERT_EQ(KeyMoments::Count(), 1) << what << ": the pop-up takes one key";
        const KeyMoment& asked = KeyMoments::At(0);
        EXPECT_EQ(asked.Text(1, 1, 22), kPrompt) << what;
        EXPECT_EQ(asked.InAttr(1, gColours.TitleAttr), kPrompt) << what << ": the prompt in TitleAttr";
        EXPECT_EQ(asked.Text(1, 23, 58), before.substr(22)) << what << ": nothing past column 22";
        EXPECT_TRUE(asked.popupsEnabled) << what << ": hot keys stay on";
        EXPECT_TRUE(KeyQueue.feeding) << what << ": feeding starts as the pop-up ends";

        pc.RunTicks(10);
        EXPECT_EQ(KeysReadSince(read), (std::vector<uint16_t>{kKeyBackspace, c.typed})) << what;
        EXPECT_EQ(pc.host.text, c.shown) << what;
        EXPECT_EQ(RowOne(), rowOne) << what << ": row 1 as it was, characters and attributes";
        EXPECT_TRUE(pc.speaker.empty()) << what << ": no tone";
        ExpectIdleAndFed(what);
    }
}

// A pair that is not in the table, a key without a character and Esc sound
// the tone; nothing is typed, and the mark does not reach the host either.
TEST_F(AccentEntryTest, PairNotInTheTableSoundsTheToneAndTypesNothing) {
    struct Case {
        const char* line;
        int cursor;
        uint16_t key;
        const char* name;
    } cases[] = {
        {"E", 2, KeyCode(0x28, '"'), "E then double quote: no capital E diaeresis"},
        {"\x83", 2, KeyCode(0x1E, 'a'), "a circumflex then a: results are not letters"},
        {"cafe", 5, KeyCode(0x1E, 'a'), "e then a"},
        {"cafe", 5, kKeyEsc, "Esc"},
        {"cafe", 5, kKeyF2, "a key without a character"},
        {"cafe", 5, kKeyEnter, "Enter"},
        {"cafe ", 6, KeyCode(0x28, '\''), "a blank before the cursor"},
    };
    for (const Case& c : cases) {
        pc.SetHostLine(c.line, c.cursor, kHostRow);
        PaintRowOne();
        const auto before = pc.Video();
        const size_t read = pc.host.keysRead.size();
        const uint32_t ms = pc.elapsedMs;
        pc.speaker.clear();
        KeyMoments::Forget();

        pc.HotKey(AccentKey()).Key(c.key);
        pc.Run();
        pc.RunTicks(10);
        EXPECT_EQ(KeyMoments::Count(), 1) << c.name;
        ExpectTone(c.name, ms);
        EXPECT_TRUE(KeysReadSince(read).empty()) << c.name << ": the host receives nothing";
        EXPECT_EQ(pc.host.text, c.line) << c.name;
        EXPECT_EQ(pc.Video(), before) << c.name << ": the screen as it was, row 1 included";
        ExpectIdleAndFed(c.name);
    }
}

// The cell before the cursor: left of it, from column 1 the last cell of
// the row above, and before row 1, column 1 none at all (every key sounds
// the tone there).
TEST_F(AccentEntryTest, CharacterBeforeTheCursorComesFromTheRowAboveAtColumnOne) {
    struct Case {
        int hostRow;
        const char* aboveRowEnd;  // written at column 80 of the row above
        const char* mark;
        uint16_t typed;           // 0: the tone
        const char* name;
    } cases[] = {
        {17, "n", "~", 0xA4, "column 1: the last cell of row 16"},
        {17, "x", "~", 0, "column 1: a letter above without that mark"},
        {2, "?", "?", 0xA8, "column 1 of row 2: the last cell of row 1"},
        {1, nullptr, "'", 0, "row 1, column 1: no cell before it"},
        {1, nullptr, "?", 0, "row 1, column 1: not even a question mark pairs"},
    };
    for (const Case& c : cases) {
        if (c.aboveRowEnd) WriteAt(c.aboveRowEnd, c.hostRow - 1, 80, 0x07);
        pc.SetHostLine("", 1, c.hostRow);
        const size_t read = pc.host.keysRead.size();
        pc.speaker.clear();

        pc.HotKey(AccentKey()).Type(c.mark);
        pc.Run();
        pc.RunTicks(10);
        if (c.typed) {
            EXPECT_EQ(KeysReadSince(read), (std::vector<uint16_t>{kKeyBackspace, c.typed})) << c.name;
            EXPECT_TRUE(pc.speaker.empty()) << c.name;
        } else {
            EXPECT_TRUE(KeysReadSince(read).empty()) << c.name;
            ASSERT_FALSE(pc.speaker.empty()) << c.name << ": the tone";
            EXPECT_EQ(pc.speaker[0].hz, 400) << c.name;
        }
        ExpectIdleAndFed(c.name);
    }
}

// F1 shows the help topic on accent entry; nothing is queued, no tone
// sounds, and the prompt's cells are restored. With the help file missing
// the disk prompt is given up with Esc; the screen copy it took belongs to
// this pop-up only, so the next message box closes onto the host's screen
// as it is then.
TEST_F(AccentEntryTest, F1ShowsHelpAndTypesNothing) {
    struct Case {
        bool removeHelpFile;
        const char* name;
    } cases[] = {{false, "help file there"}, {true, "help file missing"}};
    constexpr int kWindowRow = 9;  // a host row under the message box
    for (const Case& c : cases) {
        if (c.removeHelpFile) std::remove(pc.PathIn("LEXIVANT.HLP").c_str());
        pc.SetHostLine("cafe", 5, kWindowRow);
        PaintRowOne();
        const auto before = pc.Video();
        const size_t read = pc.host.keysRead.size();
        pc.speaker.clear();
        KeyMoments::Forget();
        pc.HotKey(AccentKey()).F1().Esc();  // Esc leaves the topic, or the disk prompt
        pc.Run();
        pc.RunTicks(10);
        ASSERT_GE(KeyMoments::Count(), 1) << c.name;
        EXPECT_EQ(KeyMoments::At(0).key, kKeyF1) << c.name;
        EXPECT_EQ(KeyMoments::At(0).Text(1, 1, 22), kPrompt) << c.name;
        EXPECT_TRUE(pc.speaker.empty()) << c.name << ": no tone";
        EXPECT_EQ(pc.host.text, "cafe") << c.name;
        for (uint16_t k : KeysReadSince(read)) EXPECT_NE(k, kKeyBackspace) << c.name << ": nothing is typed";
        EXPECT_EQ(pc.Video(), before) << c.name << ": the screen as it was, row 1 included";
        ExpectIdleAndFed(c.name);

        // No word under the cursor: the word prompt opens the message box,
        // and Esc closes it from the screen copy of this pop-up.
        pc.SetHostLine("", 1, kWindowRow);
        const auto now = pc.Video();
        pc.HotKey(gConfigBlock.SpanishDictionaryKey.Get()).Esc();
        pc.Run();
        EXPECT_EQ(pc.Text(kWindowRow, 1, 4), "    ") << c.name << ": the message box closes onto the host of now";
        EXPECT_EQ(pc.Video(), now) << c.name;
    }
}

// PopupBusy is set while the pop-up runs (the frame pop-ups refuse then)
// and given back its former value; while accent entry is not allowed the
// hot key does nothing and the next key goes to the host.
TEST_F(AccentEntryTest, BusyWhileItRunsAndNothingWhenNotAllowed) {
    pc.SetHostLine("cafe", 5, kHostRow);
    pc.HotKey(AccentKey()).HotKey(gConfigBlock.SpanishDictionaryKey.Get()).Type("'");
    pc.Run();
    pc.RunTicks(10);
    EXPECT_EQ(pc.host.text, "caf\x82") << "the dictionary hot key opened nothing over the prompt";
    ExpectIdleAndFed("after the pair");

    struct Case {
        bool busy;
        const char* name;
    } cases[] = {{false, "not busy before"}, {true, "busy before"}};
    for (const Case& c : cases) {
        pc.SetHostLine("cafe", 5, kHostRow);
        gPopup.PopupBusy = c.busy;
        pc.HotKey(AccentKey()).Type("'");
        pc.Run();
        EXPECT_EQ(gPopup.PopupBusy, c.busy) << c.name;
        gPopup.PopupBusy = false;
        pc.RunTicks(10);
        EXPECT_EQ(pc.host.text, "caf\x82") << c.name;
    }

    pc.SetHostLine("cafe", 5, kHostRow);
    const auto before = pc.Video();
    gPopup.AccentEntryAllowed = false;
    KeyMoments::Forget();
    pc.HotKey(AccentKey());
    pc.Run();
    EXPECT_EQ(KeyMoments::Count(), 0) << "the pop-up waits for no key";
    EXPECT_EQ(pc.Video(), before) << "no prompt";
    EXPECT_FALSE(gPopup.PopupBusy);
    pc.Type("'").RunTicks(10);
    EXPECT_EQ(pc.host.text, "cafe'") << "the apostrophe is the host's";
    gPopup.AccentEntryAllowed = true;
}

// The Accent key pressed while an insertion is still being fed waits for
// it: the pop-up opens once the last fed key has reached the host, and the
// letter before the cursor is the insertion's last one.
TEST_F(AccentEntryTest, AnInsertionStillBeingFedIsTypedBeforeThePopupOpens) {
    struct Case {
        const char* fed;
        const char* mark;
        const char* shown;
        const char* name;
    } cases[] = {
        {"fe", "'", "caf\x82", "a match on the fed letter"},
        {"fE", "\"", "cafE", "no match: the fed letters stay"},
    };
    for (const Case& c : cases) {
        pc.SetHostLine("ca", 3, kHostRow);
        ClearKeyQueue();
        for (char k : std::string(c.fed)) PushKey(uint16_t(uint8_t(k)));
        StartFeeding();
        pc.HotKey(AccentKey()).Type(c.mark);
        pc.Run();
        EXPECT_EQ(HeldUserKeys(), 2) << c.name << ": the hot key and the mark wait for the insertion";
        pc.RunTicks(20);
        EXPECT_EQ(gAccentEntry.letter, uint8_t(c.fed[1])) << c.name << ": the letter before the cursor";
        EXPECT_EQ(pc.host.text, c.shown) << c.name;
        ExpectIdleAndFed(c.name);
        pc.speaker.clear();
    }
}

// Over the definition prompt of the lookup window (hot keys are on there):
// the accented letter is typed into the prompt's line and stored.
TEST_F(AccentEntryTest, WorksOverTheDefinitionPrompt) {
    pc.SetHostLine("gato", 5, kHostRow);
    pc.HotKey(gConfigBlock.SpanishDictionaryKey.Get()).Key('a').Type("cafe");
    pc.HotKey(AccentKey()).Type("'").Ticks(10).Type("s n").HotKey(AccentKey()).Type("~").Ticks(10).Enter();
    pc.Run();
    const KeyMoment* asked = KeyMoments::Showing(kPrompt);
    ASSERT_NE(asked, nullptr) << "the accent prompt over the definition prompt";
    EXPECT_EQ(asked->Text(9, 6, 10), "gato: cafe");
    EXPECT_TRUE(asked->Shows(" Adding to Auxiliary Dictionary "));
    EXPECT_EQ(pc.ReadFile(pc.PathIn("SPANENG.AUX")), "gato/caf\u00e9s \u00f1\\\r\n") << "the file is UTF-8";
    EXPECT_EQ(pc.host.text, "gato") << "nothing reached the host";
    ExpectIdleAndFed("after the definition");
}

}  // namespace

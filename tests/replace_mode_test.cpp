// Replace mode on the simulated PC: the program resident with its real
// dictionaries, the scripted host (a one-line editor in insert mode) showing
// a line, the Replace hot key and the start message's keys, then timer
// ticks until replace mode stops by itself or by a key.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/popups.h"
#include "insert/key_queue.h"
#include "platform/bios_keys.h"
#include "platform/resident_service.h"
#include "platform/screen_kit.h"
#include "replace/replace_mode.h"
#include "state/config_block.h"
#include "state/popup_state.h"
#include "state/startup_state.h"
#include "store/store.h"
#include "support/key_moments.h"
#include "support/sim_fixture.h"
#include "ui/frames.h"

namespace {

constexpr uint16_t kReplaceKey = 0x0813;   // Alt-R
constexpr uint16_t kStopKey = 0x082D;      // Alt-X
constexpr uint16_t kMainMenuKey = 0x0832;  // Alt-M
constexpr uint16_t kEnglishKey = 0x0812;   // Alt-E
constexpr int kHostRow = 16;

// What each step found when it began: the host's line, its cursor and the
// interval the step was paced by. A fixed table: the steps run inside an
// entry point, where nothing may be allocated.
struct StepSeen {
    char line[81];
    int column;
    uint8_t interval;
    uint32_t tick;
};
StepSeen gSteps[128];
int gStepCount = 0;

void RecordingStep() {
    if (gStepCount < 128 && !KeyWaiting()) {  // not a step put off for unread keys
        SimPc& pc = *CurrentSimPc();
        StepSeen& s = gSteps[gStepCount++];
        const size_t n = pc.host.text.size() < 80 ? pc.host.text.size() : 80;
        std::memcpy(s.line, pc.host.text.data(), n);
        s.line[n] = 0;
        s.column = CursorColumn();
        s.interval = gConfigBlock.ReplaceInterval;
        s.tick = pc.machine.tickCount;
    }
    ReplaceStep();
}

// Row 25 as a test paints it before replace mode starts: characters and
// colours that differ from cell to cell, so that a cell put back in the
// wrong place or colour shows.
const char kStatusRowText[] = "status row: 0123456789abcdefghijklmnopqrstuvwxyz!@#$%^&*()-=+[]{};:'<>?/~ ABCDEF";
static_assert(sizeof kStatusRowText == 81, "one row");

class ReplaceTest : public ResidentFixture {
protected:
    void SetUp() override {
        ResidentFixture::SetUp();
        gStepCount = 0;
        for (int c = 1; c <= 80; ++c) {
            const int i = ((25 - 1) * 80 + c - 1) * 2;
            pc.machine.video[i] = uint8_t(kStatusRowText[c - 1]);
            pc.machine.video[i + 1] = uint8_t(0x10 + c);
        }
        before25_ = Row25();
    }
    void TearDown() override {
        gReplaceStep = nullptr;
        ResidentFixture::TearDown();
    }
    // Row 25: characters, then attributes as hex pairs.
    std::string Row25() const {
        std::string out = pc.Row(25) + "|";
        static const char* hex = "0123456789ABCDEF";
        for (int c = 1; c <= 80; ++c) {
            out += hex[pc.Attr(25, c) >> 4];
            out += hex[pc.Attr(25, c) & 15];
        }
        return out;
    }
    // Shows line with the host's cursor at column, presses the Replace key
    // and answers the start message with keys.
    void Start(const std::string& line, int column, const std::string& keys) {
        pc.SetHostLine(line, column, kHostRow);
        pc.HotKey(kReplaceKey);
        for (char k : keys) {
            if (k == '\r') pc.Enter();
            else if (k == 27) pc.Esc();
            else pc.Type(std::string(1, k));
        }
        pc.Run();
        if (gPopup.ReplaceRunning) gReplaceStep = RecordingStep;
    }
    // Ticks until replace mode has stopped (at most limit ticks).
    void RunUntilStopped(int limit = 2000) {
        for (int i = 0; i < limit && gPopup.ReplaceRunning; ++i) pc.RunTicks(1);
    }
    // Nothing started; the screen, the cursor and the hot keys as before.
    void ExpectLeftWithoutStarting(const std::string& screenBefore, const char* what) {
        EXPECT_FALSE(gPopup.ReplaceRunning) << what;
        EXPECT_FALSE(gPopup.PopupBusy) << what;
        EXPECT_EQ(Screen(), screenBefore) << what;
        EXPECT_TRUE(pc.machine.cursorVisible) << what;
        EXPECT_FALSE(ScreenSaved) << what;
        EXPECT_TRUE(PopupsEnabled()) << what;
    }
    // The keys the host has read since mark: <R>, <BS>, <DEL> or the character.
    std::string KeysReadSince(size_t mark) const {
        std::string out;
        for (size_t i = mark; i < pc.host.keysRead.size(); ++i) {
            const uint16_t k = pc.host.keysRead[i];
            out += k == kKeyRight ? "<R>" : k == kKeyBackspace ? "<BS>" : k == kKeyDelete ? "<DEL>"
                                                                       : std::string(1, char(k));
        }
        return out;
    }
    // The columns the recorded steps began at.
    static std::string StepColumns() {
        std::string out;
        for (int i = 0; i < gStepCount; ++i) out += (i ? " " : "") + std::to_string(gSteps[i].column);
        return out;
    }
    std::string before25_;
};

TEST_F(ReplaceTest, LaCasaBlancaBecomesItsTranslationWordByWord) {
    Start("la casa blanca", 1, "F\r");
    ASSERT_TRUE(gPopup.ReplaceRunning);
    EXPECT_EQ(pc.Row(25), std::string(kStatusRowText, 58) + "ALT-X to stop" + (kStatusRowText + 71));
    EXPECT_EQ(pc.Attr(25, 59), gColours.TitleAttr);
    RunUntilStopped();
    EXPECT_FALSE(gPopup.ReplaceRunning);
    // Each step: a word replaced, the cursor ends after it on the blank; a
    // step there sends one Right arrow; the next replaces the next word.
    // At the end of the text the host's cursor stays put, and the step
    // after that stops.
    const struct {
        const char* line;
        int column;
    } kExpected[] = {
        {"la casa blanca", 1},   {"the casa blanca", 4},   {"the casa blanca", 5},
        {"the house blanca", 10}, {"the house blanca", 11}, {"the house white", 16},
        {"the house white", 16},
    };
    ASSERT_EQ(gStepCount, int(std::size(kExpected))) << "steps";
    for (int i = 0; i < gStepCount; ++i) {
        EXPECT_EQ(std::string(gSteps[i].line), kExpected[i].line) << "step " << i + 1;
        EXPECT_EQ(gSteps[i].column, kExpected[i].column) << "step " << i + 1;
    }
    EXPECT_EQ(pc.host.text, "the house white");
    EXPECT_EQ(Row25(), before25_) << "the status cells as they were";
    EXPECT_FALSE(gPopup.PopupBusy);
    EXPECT_EQ(gPopup.PopupMode, kModeIdle);
    EXPECT_EQ(KeyQueue.count, 0);
    EXPECT_FALSE(KeyQueue.feeding);
}

// Replace mode that ends by itself (the end of the text, column 80, a word
// it cannot retype whole) leaves the state every stop leaves: accent entry
// works again at once, in a fresh session as after a stop key.
TEST_F(ReplaceTest, AccentEntryWorksAfterReplaceModeEndsByItself) {
    const struct {
        const char* what;
        std::string line;
    } kCases[] = {
        {"end_of_the_text", "el perro"},
        {"column_80", std::string(75, ' ') + "perro"},
        {"a word too long to retype", "casa " + std::string(45, 'x')},
    };
    for (const auto& c : kCases) {
        Start(c.line, c.what[0] == 'c' ? 76 : 1, "F\r");
        ASSERT_TRUE(gPopup.ReplaceRunning) << c.what;
        RunUntilStopped();
        ASSERT_FALSE(gPopup.ReplaceRunning) << c.what;
        ExpectIdle(c.what);
        pc.SetHostLine("cafe", 5, kHostRow);
        pc.HotKey(gConfigBlock.AccentKey.Get()).Type("'").Ticks(10);
        pc.Run();
        EXPECT_EQ(pc.host.text, "caf\x82") << c.what;
    }
}

struct LineCase {
    const char* what;
    std::string line;
    int column;
    std::string keys;   // the answer to the start message
    std::string after;  // the host's line once replace mode has stopped
    int stopColumn;     // where the host's cursor is then
};

const std::string kLong45(45, 'x');
const std::string kLong30 = "qz" + std::string(28, 'k');

const LineCase kLineCases[] = {
    {"unknown_word", "Xyz casa", 1, "F\r", "[Xyz] house", 12},
    // Each translation in the form of its word: a plural noun's in the
    // plural, a verb's in its person (an adjective stays as it is).
    {"inflected_and_capitals", "Las casas BLANCAS", 1, "f ", "The houses WHITE", 17},
    {"forms_kept", "los perros comen carne", 1, "F\r", "the dogs eat meat", 18},
    {"forms_kept_in_english", "the dogs speaks", 1, "\r", "el perros habla", 16},
    // A capitalised word within a sentence that the dictionary lacks with
    // its capital is a name, left as it is; after a full stop it starts a
    // sentence and is translated.
    {"names_left_as_they_are", "la casa de Jack", 1, "F\r", "the house of Jack", 18},
    {"capital_after_a_full_stop", "casa. Perro", 1, "F\r", "house. Dog", 11},
    // Where the entry's first sense only says what the word does (no word
    // of the other language is right), the word goes in brackets; English
    // I keeps its own case; a contraction is what it stands for.
    {"usage_notes_in_brackets", "se casa", 1, "F\r", "[se] house", 11},
    {"auxiliary_will", "I will go", 1, "\r", "yo [will] ir", 13},
    {"contraction", "I don't know", 1, "\r", "yo no saber", 12},
    {"accented_words", "canci\xA2n ni\xA4os", 1, "F\r", "song children", 14},  // code page 437
    {"english_to_spanish", "the white house", 1, "\r", "el blanco casa", 15},
    {"punctuation_crossed", "casa, perro; gato.", 1, "F\r", "house, dog; cat.", 17},
    {"started_inside_a_word", "la casa", 6, "F\r", "la house", 9},
    {"line_of_punctuation", ",.;:!?() ..,,", 1, "F\r", ",.;:!?() ..,,", 14},
    {"dashes_are_a_word", "casa -- perro", 1, "F\r", "house [--] dog", 15},
    // A word longer than a capture holds is left whole: replace mode stops there.
    {"word_over_40_characters", "casa " + kLong45 + " perro", 1, "F\r",
     "house " + kLong45 + " perro", 7},
    // So is a word whose bracketed form would not fit in the key queue
    // after its erase keys (30 + 30 + 32 keys).
    {"insertion_over_the_queue", "casa " + kLong30 + " perro", 1, "F\r",
     "house " + kLong30 + " perro", 7},
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.what; }

class ReplaceLineTest : public ReplaceTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ReplaceLineTest, TheHostsLineAfterReplaceModeHasRun) {
    const LineCase& c = GetParam();
    Start(c.line, c.column, c.keys);
    ASSERT_TRUE(gPopup.ReplaceRunning) << c.what;
    RunUntilStopped();
    EXPECT_FALSE(gPopup.ReplaceRunning) << c.what;
    EXPECT_EQ(pc.host.text, c.after) << c.what;
    EXPECT_EQ(CursorColumn(), c.stopColumn) << c.what;
    EXPECT_EQ(Row25(), before25_) << c.what << ": the status cells as they were";
    EXPECT_FALSE(gPopup.PopupBusy) << c.what;
    EXPECT_EQ(KeyQueue.count, 0) << c.what;
    EXPECT_FALSE(KeyQueue.feeding) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Lines, ReplaceLineTest, ::testing::ValuesIn(kLineCases),
                         [](const auto& param) { return std::string(param.param.what); });

// With the B switch translations are typed in their base form, as the
// dictionary gives them.
TEST_F(ReplaceTest, TheBSwitchTypesBaseForms) {
    gStartup.SwitchB = true;
    Start("los perros comen carne", 1, "F\r");
    ASSERT_TRUE(gPopup.ReplaceRunning);
    RunUntilStopped();
    EXPECT_EQ(pc.host.text, "the dog eat meat");
}

TEST_F(ReplaceTest, AnEntryWithNothingToTypeGivesTheBracketedWord) {
    // Entries of the user's own auxiliary dictionary: one whose only text is
    // a remark (no item at all), one whose first item is all annotation
    // (nothing left once shaped), and an ordinary one.
    pc.WriteFile(pc.PathIn("SPANENG.AUX"),
                 "zorp/(una nota)\\\r\nblip/ - algo\\\r\nglorp/thing, stuff\\\r\n");
    CloseDictionaryStore();
    const struct {
        const char* what;
        const char* line;
        const char* after;
    } kCases[] = {
        {"no_item", "zorp casa", "[zorp] house"},
        {"annotation_only", "blip casa", "[blip] house"},
        {"ordinary", "Glorp casa", "Thing house"},
        // A verb the dictionary conjugates but does not translate: its
        // remark "(no translation in this dictionary)" is never typed.
        {"untranslated_verb", "dimir casa", "[dimir] house"},
        {"untranslated_verb_form", "dimo casa", "[dimo] house"},
    };
    for (const auto& c : kCases) {
        Start(c.line, 1, "F\r");
        ASSERT_TRUE(gPopup.ReplaceRunning) << c.what;
        RunUntilStopped();
        EXPECT_FALSE(gPopup.ReplaceRunning) << c.what;
        EXPECT_EQ(pc.host.text, c.after) << c.what;
    }
}

TEST_F(ReplaceTest, TheIntervalShortensOverColumnsWithoutAWord) {
    // NORMAL speed: a word sets the interval to 10; each column after it
    // without a word lowers it by one, down to 0 and no further.
    ASSERT_EQ(gConfigBlock.InsertSpeed, kSpeedNormal);
    Start("casa" + std::string(12, '.') + "perro", 1, "F\r");
    RunUntilStopped();
    // The interval each step was paced by (set by the step before it).
    const uint8_t kIntervals[] = {4, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0, 10};
    ASSERT_GE(gStepCount, int(std::size(kIntervals)));
    for (size_t i = 0; i < std::size(kIntervals); ++i)
        EXPECT_EQ(gSteps[i].interval, kIntervals[i]) << "step " << i + 1;
    // Between two columns without a word the step comes interval + 1 ticks
    // after the one before (its one Right arrow is fed meanwhile).
    for (int i = 2; i <= 10; ++i)
        EXPECT_EQ(gSteps[i].tick - gSteps[i - 1].tick, uint32_t(gSteps[i].interval + 1))
            << "step " << i + 1;
    EXPECT_EQ(pc.host.text, "house" + std::string(12, '.') + "dog");
}

struct SpeedCase {
    const char* what;
    uint8_t speed;
    uint8_t afterWord;
};
const SpeedCase kSpeedCases[] = {
    {"slow", kSpeedSlow, 15}, {"normal", kSpeedNormal, 10}, {"fast", kSpeedFast, 5}};

void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.what; }

class ReplaceSpeedTest : public ReplaceTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(ReplaceSpeedTest, AWordSetsTheIntervalByTheInsertSpeed) {
    const SpeedCase& c = GetParam();
    gConfigBlock.InsertSpeed = c.speed;
    Start("casa perro", 1, "F\r");
    RunUntilStopped();
    ASSERT_GE(gStepCount, 3) << c.what;
    EXPECT_EQ(gSteps[1].interval, c.afterWord) << c.what;
    EXPECT_EQ(gSteps[2].interval, c.afterWord - 1) << c.what;
    EXPECT_EQ(pc.host.text, "house dog") << c.what;
}

INSTANTIATE_TEST_SUITE_P(Speeds, ReplaceSpeedTest, ::testing::ValuesIn(kSpeedCases),
                         [](const auto& param) { return std::string(param.param.what); });

TEST_F(ReplaceTest, ColumnEightyStopsAtOnceAndTypesNothing) {
    // A word ending in column 80 with the cursor on its last letter, and a
    // run of punctuation crossed up to column 80.
    const struct {
        const char* what;
        std::string line;
        int column;
        const char* steps;  // the columns the steps began at
        const char* read;   // the keys the host read
    } kCases[] = {
        {"cursor_on_column_80", std::string(76, '.') + "casa", 80, "80", ""},
        {"crossing_to_column_80", std::string(80, '.'), 75, "75 76 77 78 79 80",
         "<R><R><R><R><R>"},
    };
    for (const auto& c : kCases) {
        gStepCount = 0;
        const size_t mark = pc.host.keysRead.size();
        Start(c.line, c.column, "F\r");
        ASSERT_TRUE(gPopup.ReplaceRunning) << c.what;
        RunUntilStopped();
        EXPECT_FALSE(gPopup.ReplaceRunning) << c.what;
        EXPECT_EQ(StepColumns(), c.steps) << c.what;
        EXPECT_EQ(pc.host.text, c.line) << c.what;
        EXPECT_EQ(KeysReadSince(mark), c.read) << c.what;
        EXPECT_EQ(Row25(), before25_) << c.what;
        pc.RunTicks(30);
        EXPECT_EQ(KeysReadSince(mark), c.read) << c.what << ": nothing later";
    }
}

// Over a line the host wrapped at the right edge, the walk goes on into the
// next row instead of stopping at column 80, and a word split there is
// replaced whole.
TEST_F(ReplaceTest, TheWalkFollowsALineTheHostWrapped) {
    pc.host.rows = 2;
    const std::string lead(74, '.');
    Start(lead + " perro casa gato", 75, "F\r");
    ASSERT_TRUE(gPopup.ReplaceRunning);
    RunUntilStopped();
    EXPECT_FALSE(gPopup.ReplaceRunning);
    EXPECT_EQ(pc.host.text, lead + " dog house cat");
    EXPECT_EQ(Row25(), before25_);
    // A line the host did not wrap still ends the walk at column 80.
    pc.host.rows = 1;
    pc.machine.rowContinuesAbove[kHostRow] = false;
    gStepCount = 0;
    Start(std::string(76, '.') + "casa", 80, "F\r");
    RunUntilStopped();
    EXPECT_EQ(StepColumns(), "80");
    EXPECT_EQ(pc.host.text, std::string(76, '.') + "casa");
}

// On row 25, the row of its status cells, replace mode stops where they
// begin: what it would read there is its own "ALT-X to stop", not the host's
// text, which it would erase and overtype. (On a terminal larger than
// 80x25 the host's cursor is on the view's row 25 once its screen has
// filled.)
TEST_F(ReplaceTest, OnTheStatusRowItStopsWhereTheStatusCellsBegin) {
    const std::string line = "la casa blanca y el gato negro come pan en la mesa roja de la casa grande";
    ASSERT_GT(line.size(), 72u);
    pc.SetHostLine(line, 1, 25);
    pc.HotKey(kReplaceKey);
    pc.Type("F");
    pc.Enter();
    pc.Run();
    ASSERT_TRUE(gPopup.ReplaceRunning);
    gReplaceStep = RecordingStep;
    RunUntilStopped();
    EXPECT_FALSE(gPopup.ReplaceRunning);
    const std::string& text = pc.host.text;
    EXPECT_EQ(text.find("ALT"), std::string::npos) << text;
    EXPECT_EQ(text.find("stop"), std::string::npos) << text;
    // Every step that typed began short of the status cells (the last one
    // may stand at their first column: it stops there), and what the host
    // had there is still there.
    ASSERT_GT(gStepCount, 0);
    for (int i = 0; i + 1 < gStepCount; ++i) EXPECT_LT(gSteps[i].column, kStatusColumn) << StepColumns();
    EXPECT_LE(gSteps[gStepCount - 1].column, kStatusColumn) << StepColumns();
    const std::string tail = line.substr(line.find(" de la casa grande"));
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
    // The row shows the host's line: the cells under the status text show
    // what the host wrote there since, not what was there at the start.
    EXPECT_EQ(pc.Row(25).substr(0, text.size()), text);
}

TEST_F(ReplaceTest, AHostThatDoesNotTakeTheKeysStopsReplaceMode) {
    // One host reads nothing: the keys stay in the keyboard buffer. The
    // other reads every key and does nothing with it: its cursor stays on
    // the word. Either way replace mode stops instead of typing the word's
    // keys again and again.
    const struct {
        const char* what;
        bool reads;
    } kCases[] = {{"reads_nothing", false}, {"ignores_what_it_reads", true}};
    for (const auto& c : kCases) {
        pc.host.autoRun = true;
        Start("la casa", 1, "F\r");
        ASSERT_TRUE(gPopup.ReplaceRunning) << c.what;
        pc.host.autoRun = false;
        for (int i = 0; i < 400 && gPopup.ReplaceRunning; ++i) {
            pc.RunTicks(1);
            if (c.reads) pc.machine.ringHead = pc.machine.ringTail;
        }
        EXPECT_FALSE(gPopup.ReplaceRunning) << c.what;
        EXPECT_EQ(Row25(), before25_) << c.what;
        EXPECT_EQ(pc.host.text, "la casa") << c.what;
        pc.machine.ringHead = pc.machine.ringTail;
    }
}

// A stop pressed while a word is being retyped lets the word be finished,
// then stops: no word is left half erased or half typed, and no next step
// begins. Every way of stopping leaves the same state.
TEST_F(ReplaceTest, EachStopKeyFinishesTheWordBeingTypedThenStops) {
    const struct {
        const char* what;
        uint16_t key;
    } kCases[] = {
        {"stop_key", kStopKey},
        {"replace_key", kReplaceKey},
        {"main_menu_key", kMainMenuKey},  // its frame opens and closes
    };
    for (const auto& c : kCases) {
        gStepCount = 0;
        Start("la casa blanca", 1, "F\r");
        ASSERT_TRUE(gPopup.ReplaceRunning) << c.what;
        // Until the first step has queued its keys and two have been read.
        const size_t mark = pc.host.keysRead.size();
        for (int i = 0; i < 100 && pc.host.keysRead.size() < mark + 2; ++i) pc.RunTicks(1);
        ASSERT_EQ(KeysReadSince(mark), "<R><R>") << c.what;
        ASSERT_TRUE(KeyQueue.feeding) << c.what;
        pc.HotKey(c.key);
        if (c.key == kMainMenuKey) pc.Ticks(20).Esc();
        pc.Run();
        RunUntilStopped(100);
        EXPECT_FALSE(gPopup.ReplaceRunning) << c.what;
        EXPECT_FALSE(KeyQueue.feeding) << c.what;
        EXPECT_EQ(KeyQueue.count, 0) << c.what;
        EXPECT_FALSE(gPopup.PopupBusy) << c.what;
        EXPECT_TRUE(gPopup.AccentEntryAllowed) << c.what;
        EXPECT_EQ(gPopup.PopupMode, kModeIdle) << c.what;
        EXPECT_EQ(Row25(), before25_) << c.what;
        pc.RunTicks(60);
        EXPECT_EQ(KeysReadSince(mark), "<R><R><BS><BS>the") << c.what << ": the word finished";
        EXPECT_EQ(pc.host.text, "the casa blanca") << c.what;
        EXPECT_EQ(StepColumns(), "1") << c.what << ": no step after the stop";
        EXPECT_FALSE(pc.Starved()) << c.what;
        pc.SetHostLine("", 1, kHostRow);
    }
}

TEST_F(ReplaceTest, TheReplaceKeyTogglesAndOffersToStartAgain) {
    Start("la casa blanca", 1, "F\r");
    ASSERT_TRUE(gPopup.ReplaceRunning);
    pc.HotKey(kReplaceKey);
    pc.Run();
    EXPECT_FALSE(gPopup.ReplaceRunning) << "pressed while running";
    KeyMoments::Forget();
    pc.HotKey(kReplaceKey).Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 1);
    EXPECT_TRUE(KeyMoments::At(0).Shows("If Insert mode is ON, hit any key to begin Replacement"))
        << "pressed again: the start message";
    EXPECT_FALSE(gPopup.ReplaceRunning);
}

// The main menu's Replace item calls the Replace pop-up from inside the
// menu's frame (PopupMode 1, PopupBusy set, hot keys off, the host screen
// saved); any other busy feature keeps it out.
TEST_F(ReplaceTest, CalledFromTheMainMenuItRunsInsideTheMenusFrame) {
    const struct {
        const char* what;
        uint8_t mode;
        char key;      // the answer to the start message; 0: none asked
        bool started;
    } kCases[] = {
        {"menu_then_esc", kModeMainMenu, 27, false},
        {"menu_then_a_key", kModeMainMenu, '\r', true},
        {"a_dictionary_busy", kModeSpanish, 0, false},
    };
    for (const auto& c : kCases) {
        pc.SetHostLine("la casa", 1, kHostRow);
        gPopup.PopupMode = c.mode;
        EnterPopup();
        SaveRows(1, 25);
        ScreenSaved = true;
        KeyMoments::Watch(pc, true);
        if (c.key == 27) pc.Esc();
        if (c.key == '\r') pc.Enter();
        if (c.mode == kModeMainMenu) ReplaceFromMainMenu();
        else ReplacePopup(nullptr);
        EXPECT_EQ(KeyMoments::Count(), c.key ? 1 : 0) << c.what;
        if (c.key) {
            EXPECT_TRUE(KeyMoments::At(0).Shows(" Replace Word-For-Word ")) << c.what;
        }
        EXPECT_EQ(gPopup.ReplaceRunning, c.started) << c.what;
        EXPECT_TRUE(gPopup.PopupBusy) << c.what << ": the frame, or replace mode, holds it";
        EXPECT_EQ(gPopup.PopupMode, c.started ? uint8_t(kModeReplace) : c.mode) << c.what;
        // Given up in the menu: hot keys on (the menu goes on), and the
        // menu's own copy of the host screen kept for it.
        EXPECT_EQ(PopupsEnabled(), c.mode == kModeMainMenu) << c.what;
        EXPECT_TRUE(ScreenSaved) << c.what;
        if (c.started) {
            RestoreRows(1, 25);  // as the menu closes
            StopReplace(nullptr);
        }
        LeavePopup();
    }
}

// What the start message shows, key by key.
TEST_F(ReplaceTest, TheStartMessageAndItsKeys) {
    pc.SetHostLine("la casa", 1, kHostRow);
    const std::string screenBefore = Screen();
    // F1 opens the replace topic over the message; Esc leaves the topic.
    pc.HotKey(kReplaceKey).F1().Esc().Type("F").Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 4);
    for (int i : {0, 2, 3}) {
        EXPECT_NE(KeyMoments::At(i).Text(8, 1).find(" Replace Word-For-Word "), std::string::npos)
            << "key " << i + 1 << ": the title";
        EXPECT_FALSE(KeyMoments::At(i).popupsEnabled) << "key " << i + 1;
        EXPECT_FALSE(KeyMoments::At(i).cursorVisible) << "key " << i + 1;
    }
    EXPECT_TRUE(KeyMoments::At(1).Shows("Replace mode")) << "F1: the replace topic";
    EXPECT_EQ(KeyMoments::At(0).Text(9, 6, 71),
              "If Insert mode is ON, hit any key to begin Replacement, <ESC> to exit  ");
    EXPECT_EQ(KeyMoments::At(2).Text(9, 6, 71),
              "If Insert mode is ON, hit any key to begin Replacement, <ESC> to exit  ")
        << "after F1";
    EXPECT_EQ(KeyMoments::At(3).Text(9, 6, 71),
              "Press any key to begin Spanish to English replacement                  ")
        << "after F";
    ExpectLeftWithoutStarting(screenBefore, "Esc at the start message");
}

TEST_F(ReplaceTest, EscAtTheDiskPromptAfterFStartsNothing) {
    // The Spanish-to-English file is gone by the time the user asks for it.
    std::filesystem::remove(pc.PathIn("SPANENG.DIC"));
    CloseDictionaryStore();
    pc.SetHostLine("la casa", 1, kHostRow);
    const std::string screenBefore = Screen();
    pc.HotKey(kReplaceKey).Type("F").Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 2);
    EXPECT_TRUE(KeyMoments::At(1).Shows("<ESC> to exit.")) << "the disk prompt";
    ExpectLeftWithoutStarting(screenBefore, "Esc at the disk prompt");
    pc.RunTicks(30);
    EXPECT_EQ(pc.host.text, "la casa");
}

TEST_F(ReplaceTest, AfterEscTheNextPopupRestoresTheHostScreenOfItsOwnMoment) {
    // The host's line runs through the message box's rows.
    pc.SetHostLine("antes", 6, 9);
    pc.HotKey(kReplaceKey).Esc();
    pc.Run();
    ASSERT_FALSE(gPopup.ReplaceRunning);
    pc.Type(" y ahora");
    pc.Run();
    ASSERT_EQ(pc.Text(9, 1, 13), "antes y ahora");
    // The English pop-up on a blank: its prompt in the message box, given up.
    pc.Type(" ");
    pc.HotKey(kEnglishKey).Esc();
    pc.Run();
    EXPECT_EQ(pc.Text(9, 1, 14), "antes y ahora ") << "the rows under the prompt";
}

}  // namespace

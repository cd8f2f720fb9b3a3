// Typing into the host, end to end on the simulated PC: the system starts
// resident, a feature pop-up captures the word under the host's cursor,
// shapes its replacement and starts feeding, and the timer ticks carry the
// keys into the scripted host at the pace it reads them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "insert/key_queue.h"
#include "insert/shaping.h"
#include "insert/word_capture.h"
#include "platform/resident_service.h"
#include "platform/screen_kit.h"
#include "state/config_block.h"
#include "state/popup_state.h"
#include "support/alloc_counter.h"
#include "support/sim_fixture.h"

namespace {

// The test's feature, on a hot key of its own (start-up leaves one place
// in the pop-up table). As an insertion it does what a lookup does when the
// user picks a translation; as a frame it keeps pop-ups disabled until the
// user presses Esc.
constexpr uint16_t kFeatureKey = 0x0810;  // Alt-Q, bound to nothing else
ShortString gInsertion;                   // the text the feature inserts
bool gFeatureIsFrame = false;
PopupStack gFeatureStack = {"test feature", false};

void InsertFeature(void*) {
    DisablePopups();
    if (gFeatureIsFrame) {
        while ((WaitKey() & 0xFF) != 27) {
        }
        EnablePopups();
        return;
    }
    if (CaptureWord(false)) {
        CapturedWord.captured = true;
    } else {
        CapturedWord.text.Clear();
        CapturedWord.captured = false;
    }
    ClearKeyQueue();
    ShortString text = gInsertion;
    ShapeInsertion(text);
    StartFeeding();
    EnablePopups();
}

std::string KeyName(uint16_t k) {
    if (k == kKeyRight) return "<R>";
    if (k == kKeyBackspace) return "<BS>";
    if (k == kKeyDelete) return "<DEL>";
    if ((k & 0xFF) >= 32) return std::string(1, char(k));
    return "<" + std::to_string(k) + ">";
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

class FeedingTest : public SimFixture {
protected:
    // Starts the system resident with these switches and binds the test's
    // pop-ups.
    void StartResident(const std::vector<std::string>& params, uint8_t speed) {
        InstallProgramFiles();
        ASSERT_EQ(Start(params), 0) << Screen();
        gConfigBlock.InsertSpeed = speed;
        gFeatureStack.InUse = false;
        gFeatureIsFrame = false;
        ASSERT_TRUE(RegisterHotKeyPopup(kFeatureKey, InsertFeature, &gFeatureStack, true));
    }
    // Keys the host has read since the mark, as text.
    std::string ReadSince(size_t mark) const {
        std::string out;
        for (size_t i = mark; i < pc.host.keysRead.size(); ++i) out += KeyName(pc.host.keysRead[i]);
        return out;
    }
    // Presses the feature's hot key with the host showing line, its cursor
    // at column; returns the mark from which the fed keys count.
    size_t Insert(const std::string& line, int column, const std::string& text) {
        pc.SetHostLine(line, column);
        gInsertion = text;
        pc.HotKey(kFeatureKey);
        pc.Run();
        return pc.host.keysRead.size();
    }
};

TEST_F(FeedingTest, ReplacesTheWordUnderTheCursorOneKeyPerTick) {
    StartResident({}, kSpeedNormal);
    const size_t mark = Insert("la casa blanca", 4, "house");
    ASSERT_TRUE(KeyQueue.feeding);
    EXPECT_EQ(ReadSince(mark), "") << "nothing is fed before a tick";
    const std::string expected = Repeat("<R>", 4) + Repeat("<BS>", 4) + "house";
    // One key reaches the host on each tick.
    for (int tick = 1; tick <= 13; ++tick) {
        pc.RunTicks(1);
        EXPECT_EQ(pc.host.keysRead.size() - mark, size_t(tick)) << "after tick " << tick;
        EXPECT_EQ(KeysInRing(), 0) << "after tick " << tick;
    }
    EXPECT_EQ(ReadSince(mark), expected);
    EXPECT_FALSE(KeyQueue.feeding);
    EXPECT_EQ(KeyQueue.count, 0);
    EXPECT_EQ(pc.host.text, "la house blanca");
    EXPECT_EQ(pc.Text(16, 1, 16), "la house blanca ");
    pc.RunTicks(5);
    EXPECT_EQ(pc.host.keysRead.size() - mark, 13u) << "nothing more is fed";
    EXPECT_EQ(AllocationsInEntryPoints(), 0u);
}

struct InsertionCase {
    const char* what;
    std::vector<std::string> params;
    uint8_t speed;
    std::string line;
    int column;
    std::string text;
    std::string keys;     // what the host reads
    std::string result;   // the host's line afterwards
};

const InsertionCase kInsertionCases[] = {
    {"plain", {}, kSpeedNormal, "la casa blanca", 4, "house",
     Repeat("<R>", 4) + Repeat("<BS>", 4) + "house", "la house blanca"},
    {"fast", {}, kSpeedFast, "la casa blanca", 4, "house",
     Repeat("<R>", 4) + Repeat("<BS>", 4) + "house", "la house blanca"},
    {"capital", {}, kSpeedNormal, "la Casa blanca", 6, "house",
     Repeat("<R>", 2) + Repeat("<BS>", 4) + "House", "la House blanca"},
    {"all_capitals", {}, kSpeedFast, "la CASA blanca", 7, "house",
     "<R>" + Repeat("<BS>", 4) + "HOUSE", "la HOUSE blanca"},
    {"cursor_after_the_word", {}, kSpeedNormal, "la casa blanca", 8, "house",
     Repeat("<BS>", 4) + "house", "la house blanca"},
    {"annotated_choice", {}, kSpeedNormal, "la casa", 8, "house (building)",
     Repeat("<BS>", 4) + "house", "la house"},
    {"no_word_under_the_cursor", {}, kSpeedNormal, "la  casa", 4, "y", "y", "la y casa"},
    // The W switch erases with Delete, for hosts whose Delete key erases
    // to the left; the scripted host's Delete erases to the right.
    {"W_switch", {"/W"}, kSpeedNormal, "la casa blanca", 4, "house",
     Repeat("<R>", 4) + Repeat("<DEL>", 4) + "house", "la casahousenca"},
};

void PrintTo(const InsertionCase& c, std::ostream* os) { *os << c.what; }

class InsertionTest : public FeedingTest, public ::testing::WithParamInterface<InsertionCase> {
};

TEST_P(InsertionTest, TheHostShowsTheInsertion) {
    const InsertionCase& c = GetParam();
    StartResident(c.params, c.speed);
    const size_t mark = Insert(c.line, c.column, c.text);
    pc.RunTicks(40);
    EXPECT_EQ(ReadSince(mark), c.keys) << c.what;
    EXPECT_EQ(pc.host.text, c.result) << c.what;
    EXPECT_EQ(KeyQueue.count, 0) << c.what;
    EXPECT_FALSE(KeyQueue.feeding) << c.what;
    EXPECT_EQ(AllocationsInEntryPoints(), 0u) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, InsertionTest, ::testing::ValuesIn(kInsertionCases),
                         [](const auto& param) { return std::string(param.param.what); });

// A host whose line runs on over two rows (a shell's line editor): a word
// split at the right edge is erased whole and replaced, the Right arrows
// going on into the next row; so is a word that ends in column 80 while
// the cursor has wrapped to the start of the next row.
TEST_F(FeedingTest, AWordTheHostWrappedIsReplacedWhole) {
    StartResident({}, kSpeedFast);
    pc.host.rows = 2;
    const std::string lead(76, '.');  // casa in columns 78 to 81
    const struct {
        const char* what;
        std::string line;
        int column;  // along the line: 81 is the first column of the second row
        std::string keys;
        std::string result;
    } kCases[] = {
        {"on the first half", lead + " casa blanca", 78, Repeat("<R>", 4) + Repeat("<BS>", 4) + "house",
         lead + " house blanca"},
        {"on the second half", lead + " casa blanca", 81, Repeat("<R>", 1) + Repeat("<BS>", 4) + "house",
         lead + " house blanca"},
        {"the cursor wrapped after the word", std::string(76, '.') + "casa", 81, Repeat("<BS>", 4) + "house",
         std::string(76, '.') + "house"},
    };
    for (const auto& c : kCases) {
        const size_t mark = Insert(c.line, c.column, "house");
        pc.RunTicks(40);
        EXPECT_EQ(ReadSince(mark), c.keys) << c.what;
        EXPECT_EQ(pc.host.text, c.result) << c.what;
        EXPECT_TRUE(pc.machine.rowContinuesAbove[16]) << c.what << ": row 17 carries on row 16";
    }
}

TEST_F(FeedingTest, AnInsertionLongerThanTheQueueStopsAtItsSeventyFifthKey) {
    StartResident({}, kSpeedFast);
    std::string text;
    for (int i = 0; i < 80; ++i) text += char('a' + i % 26);
    const size_t mark = Insert("la casa blanca", 4, text);
    EXPECT_EQ(KeyQueue.count, 75);
    pc.RunTicks(100);
    const std::string typed = text.substr(0, 67);
    EXPECT_EQ(ReadSince(mark), Repeat("<R>", 4) + Repeat("<BS>", 4) + typed);
    EXPECT_EQ(pc.host.text, "la " + typed + " blanca");
}

struct PaceCase {
    const char* what;
    uint8_t speed;
    int perRun;  // keys one run of the feeder moves
};
const PaceCase kPaceCases[] = {{"slow", kSpeedSlow, 1}, {"normal", kSpeedNormal, 1},
                               {"fast", kSpeedFast, 14}};

void PrintTo(const PaceCase& c, std::ostream* os) { *os << c.what; }

class PaceTest : public FeedingTest, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(PaceTest, FeedsOnlyWhenTheHostHasReadEveryKey) {
    const PaceCase& c = GetParam();
    StartResident({}, c.speed);
    const size_t mark = Insert("la casa blanca", 4, std::string(40, 'x'));  // 48 keys
    pc.host.autoRun = false;  // the host reads nothing for a while
    size_t fed = 0;
    while (fed < 48) {
        pc.RunTicks(3);
        const size_t inRing = size_t(KeysInRing());
        const size_t expect = std::min<size_t>(size_t(c.perRun), 48 - fed);
        ASSERT_EQ(inRing, expect) << c.what << ", after " << fed
                                  << " keys: one run, then none while a key waits";
        pc.RunHostUntilEmpty();
        fed += inRing;
    }
    EXPECT_EQ(pc.host.keysRead.size() - mark, 48u) << c.what;
    pc.RunTicks(3);
    EXPECT_EQ(KeysInRing(), 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Speeds, PaceTest, ::testing::ValuesIn(kPaceCases),
                         [](const auto& param) { return std::string(param.param.what); });

// The machine says the host has read its last key (TermPc does when the
// pty's input queue empties): at NORMAL and FAST the next run comes at
// once, without a tick; SLOW waits for its tick. Said while a key still
// waits in the buffer, it feeds nothing.
struct TakenCase {
    const char* what;
    uint8_t speed;
    int perEvent;  // keys fed on each KeysTaken
};
const TakenCase kTakenCases[] = {{"slow", kSpeedSlow, 0}, {"normal", kSpeedNormal, 1},
                                 {"fast", kSpeedFast, 14}};

void PrintTo(const TakenCase& c, std::ostream* os) { *os << c.what; }

class KeysTakenTest : public FeedingTest, public ::testing::WithParamInterface<TakenCase> {};

TEST_P(KeysTakenTest, TheNextKeyGoesAsSoonAsTheHostHasReadTheLast) {
    const TakenCase& c = GetParam();
    StartResident({}, c.speed);
    const size_t mark = Insert("la casa blanca", 4, std::string(32, 'x'));  // 40 keys
    pc.host.autoRun = false;
    for (int i = 1; i <= 2; ++i) {
        pc.KeysTaken().Run();
        EXPECT_EQ(KeysInRing(), c.perEvent) << c.what << ", event " << i;
        pc.KeysTaken().Run();  // the host has not read it: nothing more
        EXPECT_EQ(KeysInRing(), c.perEvent) << c.what << ", event " << i << " again";
        pc.RunHostUntilEmpty();
    }
    EXPECT_EQ(pc.host.keysRead.size() - mark, size_t(2 * c.perEvent)) << c.what;
    // The ticks still feed the rest at every speed.
    pc.host.autoRun = true;
    pc.RunTicks(60);
    EXPECT_EQ(pc.host.keysRead.size() - mark, 40u) << c.what;
    EXPECT_EQ(pc.host.text, "la " + std::string(32, 'x') + " blanca") << c.what;
}

INSTANTIATE_TEST_SUITE_P(Speeds, KeysTakenTest, ::testing::ValuesIn(kTakenCases),
                         [](const auto& param) { return std::string(param.param.what); });

// The user types while an insertion is being fed: nothing is lost or mixed
// into it; the typed keys reach the host after the last fed key, in order.
struct TypedDuringFeedingCase {
    const char* what;
    uint8_t speed;
    int ticksBefore;      // ticks fed before the user types
    std::string typed;    // what the user types then
    int ticksBetween;     // ticks between the first half of it and the rest
    std::string result;   // the host's line afterwards
};
const TypedDuringFeedingCase kTypedCases[] = {
    {"at_once", kSpeedNormal, 0, " grande", 0, "una house grande"},
    {"mid_word", kSpeedNormal, 6, " grande", 0, "una house grande"},
    {"in_two_bursts", kSpeedNormal, 3, " grande", 4, "una house grande"},
    {"fast", kSpeedFast, 0, " grande", 1, "una house grande"},
    // More keys than the BIOS ring holds: none is lost.
    {"more_than_the_ring", kSpeedNormal, 2, " y una casa muy grande", 0,
     "una house y una casa muy grande"},
};

void PrintTo(const TypedDuringFeedingCase& c, std::ostream* os) { *os << c.what; }

class TypedDuringFeedingTest : public FeedingTest,
                               public ::testing::WithParamInterface<TypedDuringFeedingCase> {};

TEST_P(TypedDuringFeedingTest, TheTypedKeysFollowTheInsertion) {
    const TypedDuringFeedingCase& c = GetParam();
    StartResident({}, c.speed);
    const size_t mark = Insert("una casa", 9, "house");  // <BS>x4, then house
    pc.RunTicks(c.ticksBefore);
    const size_t half = c.ticksBetween > 0 ? c.typed.size() / 2 : c.typed.size();
    pc.Type(c.typed.substr(0, half)).Ticks(c.ticksBetween).Type(c.typed.substr(half));
    pc.Run();
    pc.RunTicks(60);
    EXPECT_EQ(ReadSince(mark), "<BS><BS><BS><BS>house" + c.typed) << c.what;
    EXPECT_EQ(pc.host.text, c.result) << c.what;
    EXPECT_EQ(HeldUserKeys(), 0) << c.what;
    EXPECT_EQ(AllocationsInEntryPoints(), 0u) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedDuringFeedingTest, ::testing::ValuesIn(kTypedCases),
                         [](const auto& param) { return std::string(param.param.what); });

// A key typed after the insertion has ended, while the held keys go on into
// the BIOS ring (it holds 15), queues behind them: none is dropped or
// overtaken, however many were held.
TEST_F(FeedingTest, AKeyTypedWhileHeldKeysAreReleasedComesLast) {
    StartResident({}, kSpeedNormal);
    const size_t mark = Insert("una casa", 9, "house");  // <BS>x4, then house
    const std::string typed = " abcdefghijklmnopqrs";  // 20 keys
    pc.Type(typed);
    pc.Run();
    ASSERT_EQ(HeldUserKeys(), 20);
    for (int tick = 0; tick < 40 && KeyQueue.feeding; ++tick) pc.RunTicks(1);
    ASSERT_FALSE(KeyQueue.feeding) << "the insertion ended";
    pc.Type("t");
    pc.Run();
    pc.RunTicks(60);
    EXPECT_EQ(ReadSince(mark), "<BS><BS><BS><BS>house abcdefghijklmnopqrst");
    EXPECT_EQ(pc.host.text, "una house abcdefghijklmnopqrst");
    EXPECT_EQ(HeldUserKeys(), 0);
}

// A hot key pressed while an insertion is fed waits with the typed keys:
// what was typed before it reaches the host after the insertion, then its
// pop-up opens and reads what was typed after it.
TEST_F(FeedingTest, AHotKeyWaitsForTheInsertionAndReadsTheKeysTypedAfterIt) {
    StartResident({}, kSpeedNormal);
    const size_t mark = Insert("una casa", 9, "house");
    pc.RunTicks(2);
    gFeatureIsFrame = true;
    pc.Type("ab").HotKey(kFeatureKey).Type("zz").Esc();
    pc.Run();
    EXPECT_EQ(ReadSince(mark), "<BS><BS>") << "nothing overtakes the insertion";
    EXPECT_FALSE(gFeatureStack.InUse);
    pc.RunTicks(30);
    EXPECT_FALSE(pc.Starved()) << "the frame read zz and Esc";
    EXPECT_EQ(ReadSince(mark), "<BS><BS><BS><BS>houseab");
    EXPECT_EQ(pc.host.text, "una houseab");
    EXPECT_EQ(HeldUserKeys(), 0);
}

// While pop-ups are disabled nothing is fed; the first tick after they are
// enabled again feeds the next unfed key.
TEST_F(FeedingTest, FeedingPausesWhilePopupsAreDisabled) {
    StartResident({}, kSpeedNormal);
    const size_t mark = Insert("la casa blanca", 4, "house");
    pc.RunTicks(4);
    ASSERT_EQ(ReadSince(mark), "<R><R><R><R>");
    DisablePopups();
    pc.RunTicks(10);
    EXPECT_EQ(ReadSince(mark), "<R><R><R><R>");
    EXPECT_TRUE(KeyQueue.feeding);
    EnablePopups();
    pc.RunTicks(1);
    EXPECT_EQ(ReadSince(mark), "<R><R><R><R><BS>");
    pc.RunTicks(20);
    EXPECT_EQ(pc.host.text, "la house blanca");
}

std::vector<uint32_t> gStepTicks;
void RecordStep() { gStepTicks.push_back(CurrentSimPc()->machine.tickCount); }

struct IntervalCase {
    const char* what;
    uint8_t interval;
    int ticks;
    int steps;  // steps made in that many ticks, evenly spaced by interval + 1
};
const IntervalCase kIntervalCases[] = {
    {"interval_10", 10, 33, 3}, {"interval_0", 0, 5, 5}, {"interval_1", 1, 8, 4}};

void PrintTo(const IntervalCase& c, std::ostream* os) { *os << c.what; }

class ReplacePaceTest : public FeedingTest,
                        public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(ReplacePaceTest, RequestsAStepEveryIntervalPlusOneTicks) {
    const IntervalCase& c = GetParam();
    StartResident({}, kSpeedNormal);
    gStepTicks.clear();
    gReplaceStep = RecordStep;
    gConfigBlock.ReplaceInterval = c.interval;
    pc.RunTicks(c.interval + 1);  // the step counter has run freely since start-up
    EXPECT_TRUE(gStepTicks.empty()) << c.what << ": replace mode is not running";
    gPopup.ReplaceRunning = true;
    gPopup.PopupMode = kModeReplace;
    pc.RunTicks(c.interval + 1);  // a step that may be due from the counter's past
    gStepTicks.clear();
    pc.RunTicks(c.ticks);
    ASSERT_EQ(int(gStepTicks.size()), c.steps) << c.what;
    for (size_t i = 1; i < gStepTicks.size(); ++i)
        EXPECT_EQ(gStepTicks[i] - gStepTicks[i - 1], uint32_t(c.interval + 1)) << c.what;
    // Mode 0 (a step at work) and replace mode stopped make no requests.
    gPopup.PopupMode = kModeIdle;
    gStepTicks.clear();
    pc.RunTicks(c.ticks);
    EXPECT_TRUE(gStepTicks.empty()) << c.what << ": mode 0";
    gPopup.PopupMode = kModeReplace;
    gPopup.ReplaceRunning = false;
    pc.RunTicks(c.ticks);
    EXPECT_TRUE(gStepTicks.empty()) << c.what << ": stopped";
}

INSTANTIATE_TEST_SUITE_P(Intervals, ReplacePaceTest, ::testing::ValuesIn(kIntervalCases),
                         [](const auto& param) { return std::string(param.param.what); });

}  // namespace

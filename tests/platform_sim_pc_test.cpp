// The simulated PC itself: its scripted line-editor host, time, the
// speaker log and a later resident program on the vector table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/resident_service.h"
#include "platform/screen_kit.h"
#include "support/sim_fixture.h"

namespace {

class SimPcTest : public SimFixture {};

// Keys for the host, written as text: letters as themselves, '<' Left,
// '>' Right, '^' Home, '$' End, '#' Backspace, '~' Delete, '!' Insert.
void Script(SimPc& pc, const std::string& keys) {
    for (char k : keys) {
        switch (k) {
            case '<': pc.Left(); break;
            case '>': pc.Right(); break;
            case '^': pc.Home(); break;
            case '$': pc.End(); break;
            case '#': pc.Backspace(); break;
            case '~': pc.Delete(); break;
            case '!': pc.Key(0x5200); break;
            default: pc.Type(std::string(1, k)); break;
        }
    }
}

TEST_F(SimPcTest, HostEditsItsLine) {
    struct { const char* start; int column; const char* keys; const char* text; int cursor; } kCases[] = {
        {"", 1, "casa", "casa", 5},
        {"casa", 5, "<<X", "caXsa", 4},
        {"casa", 5, "^X", "Xcasa", 2},
        {"casa", 1, "$s", "casas", 6},
        {"casa", 3, "!XY", "caXY", 5},             // overtype
        {"casa", 4, "!XYZ", "casXYZ", 7},          // overtype runs on past the end
        {"casa", 5, "##", "ca", 3},
        {"casa", 1, "#", "casa", 1},               // nothing before the cursor
        {"casa", 2, "~~", "ca", 2},
        {"casa", 5, "~", "casa", 5},               // nothing under the cursor
        {"casa", 5, ">>", "casa", 5},              // Right stops at the end of the text
        {"casa", 1, "<", "casa", 1},
        {"la casa", 8, "^>>>~", "la asa", 4},
    };
    for (const auto& c : kCases) {
        pc.Install();
        ResetSystemState();
        pc.SetHostLine(c.start, c.column);
        Script(pc, c.keys);
        pc.Run();
        const std::string name = std::string("[") + c.start + "] at " + std::to_string(c.column) + ", keys " + c.keys;
        EXPECT_EQ(pc.host.text, c.text) << name;
        EXPECT_EQ(pc.Text(16, 1, int(pc.host.text.size()) + 1), std::string(c.text) + " ") << "shown on its row; " << name;
        EXPECT_EQ(pc.machine.cursorColumn, c.cursor) << name;
        EXPECT_EQ(pc.machine.cursorRow, 16) << name;
        EXPECT_EQ(pc.host.keysRead.size(), std::string(c.keys).size()) << name;
    }
}

TEST_F(SimPcTest, HostLineHoldsEightyCharacters) {
    pc.SetHostLine(std::string(79, 'a'), 80);
    pc.Type("bc").Run();
    EXPECT_EQ(pc.host.text, std::string(79, 'a') + "b");
    EXPECT_EQ(pc.machine.cursorColumn, 80) << "the cursor stays on the screen";
}

TEST_F(SimPcTest, HostReadsOneKeyEachTimeItRuns) {
    pc.host.autoRun = false;
    pc.Type("abc").Run();
    EXPECT_EQ(KeysInRing(), 3);
    EXPECT_TRUE(pc.host.keysRead.empty());
    pc.RunHostUntilEmpty();
    EXPECT_EQ(pc.host.text, "abc");
    EXPECT_EQ(KeysInRing(), 0);
}

TEST_F(SimPcTest, PausesDispatchTicksAndSpeakerEventsCarryThem) {
    PauseMs(1000);
    EXPECT_EQ(pc.machine.tickCount, 18u) << "18.2 ticks a second";
    EXPECT_EQ(pc.elapsedMs, 1000u);
    ToneOn(440);
    pc.RunTicks(3);
    ToneOff();
    ASSERT_EQ(pc.speaker.size(), 2u);
    EXPECT_EQ(pc.speaker[0].tick, 18u);
    EXPECT_EQ(pc.speaker[0].hz, 440);
    EXPECT_EQ(pc.speaker[1].tick, 21u);
}

int gLaterTicks = 0;
void CountTicks() {
    ++gLaterTicks;
    CallPreviousVector(15);
}

TEST_F(SimPcTest, ALaterProgramPassesEveryCallOn) {
    ASSERT_TRUE(InitResidentService());
    gLaterTicks = 0;
    ASSERT_TRUE(HookInterrupt(0x1C, 15, CountTicks));
    pc.InstallLaterProgram(0x09);
    pc.InstallLaterProgram(0x1C);
    pc.Type("ok").Ticks(2).Run();
    EXPECT_EQ(pc.host.text, "ok") << "keys still reach the BIOS behind the later program";
    EXPECT_EQ(gLaterTicks, 2) << "ticks still reach the tick handler";
}

void WaitsForAKey(void*) { WaitKey(); }

TEST_F(SimPcTest, APopupWaitingForUnscriptedKeysIsStarved) {
    ASSERT_TRUE(InitResidentService());
    ASSERT_TRUE(RegisterHotKeyPopup(0x081F, WaitsForAKey, nullptr, true));
    EnablePopups();
    pc.HotKey(0x081F).Run();
    EXPECT_TRUE(pc.Starved());
    EXPECT_EQ(pc.ScriptLeft(), 0u);
}

}  // namespace

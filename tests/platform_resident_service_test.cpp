// The resident service: hot keys, requests, stacks, interrupts and unloading,
// driven through the simulated PC's events.
#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/resident_service.h"
#include "platform/screen_kit.h"
#include "support/sim_fixture.h"
#include "support/under_resident_copy.h"

namespace {

std::vector<int> gRuns;  // which test pop-ups ran, in order
PopupStack gTestStackA = {"a", false};
PopupStack gTestStackB = {"b", false};

void PopupOne(void*) { gRuns.push_back(1); }
void PopupTwo(void*) { gRuns.push_back(2); }

class ResidentServiceTest : public SimFixture {
protected:
    void SetUp() override {
        SimFixture::SetUp();
        gRuns.clear();
        gTestStackA.InUse = gTestStackB.InUse = false;
        ASSERT_TRUE(InitResidentService());
    }
};

TEST_F(ResidentServiceTest, ExactShiftMaskLocksIgnored) {
    ASSERT_TRUE(RegisterHotKeyPopup(0x0832, PopupOne, &gTestStackA, true));  // Alt-M
    EnablePopups();
    struct { uint8_t shift; bool hot; } kCases[] = {
        {kShiftAlt, true},
        {kShiftAlt | kShiftCapsLock, true},
        {kShiftAlt | kShiftNumLock | kShiftScrollLock | kShiftInsert, true},
        {kShiftAlt | kShiftLeft, false},
        {kShiftAlt | kShiftCtrl, false},
        {kShiftCtrl, false},
        {0, false},
    };
    for (const auto& c : kCases) {
        gRuns.clear();
        pc.host.keysRead.clear();
        pc.Key(0x3200, c.shift).Run();
        EXPECT_EQ(gRuns.size(), c.hot ? 1u : 0u) << "shift 0x" << std::hex << int(c.shift);
        EXPECT_EQ(pc.host.keysRead.size(), c.hot ? 0u : 1u) << "a hot key never reaches the host; shift 0x"
                                                           << std::hex << int(c.shift);
    }
}

// The keyboard hands the service BIOS key codes; a hot key holds the scan
// code that the hot-key capture derives from such a code (F11 and F12 in
// every shift state 0x85 and 0x86, Alt and Ctrl variants of the function,
// digit and cursor keys the key itself), and pressing the key fires it.
TEST_F(ResidentServiceTest, HotKeysOnExtendedKeys) {
    struct { uint16_t hotKey; uint16_t pressed; uint8_t shift; const char* what; } kCases[] = {
        {0x0885, 0x8B00, kShiftAlt, "Alt-F11"},
        {0x0186, 0x8800, kShiftRight, "Shift-F12"},
        {0x0486, 0x8A00, kShiftCtrl, "Ctrl-F12"},
        {0x083B, 0x6800, kShiftAlt, "Alt-F1"},
        {0x0244, 0x5D00, kShiftLeft, "Shift-F10"},
        {0x0802, 0x7800, kShiftAlt, "Alt-1"},
        {0x0448, 0x8D00, kShiftCtrl, "Ctrl-Up"},
        {0x0849, 0x9900, kShiftAlt, "Alt-PgUp"},
        {0x040F, 0x9400, kShiftCtrl, "Ctrl-Tab"},
        {0x0437, 0x7200, kShiftCtrl, "Ctrl-PrtSc"},
        {0x0446, 0x0000, kShiftCtrl, "Ctrl-Break"},
        {0x041E, 0x1E01, kShiftCtrl, "Ctrl-A"},
    };
    for (const auto& c : kCases) {
        pc.Install();
        ResetSystemState();
        gRuns.clear();
        ASSERT_TRUE(InitResidentService()) << c.what;
        ASSERT_TRUE(RegisterHotKeyPopup(c.hotKey, PopupOne, &gTestStackA, true)) << c.what;
        EnablePopups();
        pc.Key(c.pressed, c.shift).Run();
        EXPECT_EQ(gRuns, std::vector<int>{1}) << c.what;
        EXPECT_TRUE(pc.host.keysRead.empty()) << c.what;
    }
}

TEST_F(ResidentServiceTest, HotKeySwallowedWhileDisabled) {
    ASSERT_TRUE(RegisterHotKeyPopup(0x081F, PopupOne, &gTestStackA, true));
    DisablePopups();
    pc.HotKey(0x081F).Run();
    EXPECT_TRUE(gRuns.empty());
    EXPECT_TRUE(pc.host.keysRead.empty());
    EnablePopups();
    pc.Ticks(3).Run();
    EXPECT_TRUE(gRuns.empty()) << "a swallowed key is not remembered";
}

TEST_F(ResidentServiceTest, RegistrationLimits) {
    EXPECT_FALSE(RegisterHotKeyPopup(0x0800, PopupOne, &gTestStackA, true)) << "scan code 0";
    EXPECT_FALSE(RegisterHotKeyPopup(0x0887, PopupOne, &gTestStackA, true)) << "scan code 135";
    ASSERT_TRUE(RegisterHotKeyPopup(0x081F, PopupOne, &gTestStackA, true));  // Alt-S
    EXPECT_FALSE(RegisterHotKeyPopup(0x041F, PopupTwo, &gTestStackA, true)) << "Ctrl-S after Alt-S";
    for (int scan = 0x10; scan < 0x19; ++scan)
        ASSERT_TRUE(RegisterHotKeyPopup(uint16_t(0x0800 | scan), PopupTwo, &gTestStackB, true)) << scan;
    uint8_t handle = 0;
    EXPECT_FALSE(RegisterRequestedPopup(handle, PopupOne, &gTestStackA)) << "an eleventh pop-up";
    EXPECT_FALSE(RegisterHotKeyPopup(0x0830, PopupOne, &gTestStackA, true));
}

// Presses a hot key without a safe moment after it: the request is left pending.
void PressWithoutSafeMoment(uint16_t hotKey) {
    MachineEvent key;
    key.kind = MachineEventKind::Key;
    key.key = uint16_t((hotKey & 0xFF) << 8);
    key.shift = uint8_t(hotKey >> 8);
    DispatchEvent(key);
}

TEST_F(ResidentServiceTest, HotKeyRequestLapsesAfterThirtySixTicks) {
    ASSERT_TRUE(RegisterHotKeyPopup(0x081F, PopupOne, &gTestStackA, true));
    EnablePopups();
    for (int ticks : {kHotKeyRequestTicks - 1, kHotKeyRequestTicks}) {
        gRuns.clear();
        PressWithoutSafeMoment(0x081F);
        gTestStackA.InUse = true;  // held off at every safe moment meanwhile
        pc.Ticks(ticks).Run();
        gTestStackA.InUse = false;
        pc.Run();
        EXPECT_EQ(gRuns.size(), ticks < kHotKeyRequestTicks ? 1u : 0u) << ticks << " ticks";
    }
}

// A machine may let its timer sleep while no tick would change anything:
// ticks are wanted for a pending request's countdown, while the tick
// handlers' own test says so, and whenever a handler of another program
// sits on a timer vector.
bool gTickWork = false;

TEST_F(ResidentServiceTest, TicksAreWantedOnlyWhileSomethingCountsOnThem) {
    uint8_t one = 0;
    ASSERT_TRUE(RegisterRequestedPopup(one, PopupOne, &gTestStackA));
    ASSERT_TRUE(HookInterrupt(0x1C, 15, [] { CallPreviousVector(15); }));
    EnablePopups();
    EXPECT_FALSE(TicksWanted()) << "idle";

    gTestStackA.InUse = true;  // the request cannot be served yet
    RequestPopup(one, 3);
    EXPECT_TRUE(TicksWanted()) << "a request counts down";
    pc.Ticks(3).Run();
    EXPECT_FALSE(TicksWanted()) << "the request has lapsed";
    gTestStackA.InUse = false;

    gTickWork = false;
    WantTicksWhile([] { return gTickWork; });
    EXPECT_FALSE(TicksWanted());
    gTickWork = true;
    EXPECT_TRUE(TicksWanted()) << "the tick handler has work";
    gTickWork = false;

    pc.InstallLaterProgram(0x1C);
    EXPECT_TRUE(TicksWanted()) << "another program's handler on 1Ch";
}

TEST_F(ResidentServiceTest, HotKeyOfARunningStackGroupStartsNothing) {
    ASSERT_TRUE(RegisterHotKeyPopup(0x081F, PopupOne, &gTestStackA, true));
    EnablePopups();
    gTestStackA.InUse = true;
    pc.HotKey(0x081F).Run();
    gTestStackA.InUse = false;
    pc.Ticks(1).Run();
    EXPECT_TRUE(gRuns.empty());
    EXPECT_TRUE(pc.host.keysRead.empty()) << "swallowed all the same";
}

TEST_F(ResidentServiceTest, RequestPopupRules) {
    uint8_t one = 0, two = 0;
    ASSERT_TRUE(RegisterRequestedPopup(one, PopupOne, &gTestStackA));
    ASSERT_TRUE(RegisterRequestedPopup(two, PopupTwo, &gTestStackB));
    RequestPopup(one, 10);  // disabled: ignored
    EnablePopups();
    pc.Ticks(1).Run();
    EXPECT_TRUE(gRuns.empty());

    gTestStackA.InUse = gTestStackB.InUse = true;
    RequestPopup(one, 10);
    RequestPopup(two, 10);  // drops the pending request of the other
    gTestStackA.InUse = gTestStackB.InUse = false;
    pc.Ticks(1).Run();
    EXPECT_EQ(gRuns, std::vector<int>{2});
    RequestPopup(0, 10);
    RequestPopup(9, 10);  // no such pop-ups
    pc.Ticks(1).Run();
    EXPECT_EQ(gRuns, std::vector<int>{2});
}

// A pop-up that waits for keys; a hot key pressed meanwhile starts its
// pop-up on top when pop-ups are enabled and its stack is free.
void WaitingPopup(void*) {
    gRuns.push_back(10);
    const uint16_t key = WaitKey();
    gRuns.push_back(key == 0x1C0D ? 11 : 12);
}

TEST_F(ResidentServiceTest, NestingFollowsTheStackGroups) {
    ASSERT_TRUE(RegisterHotKeyPopup(0x0812, WaitingPopup, &gTestStackA, true));  // Alt-E
    ASSERT_TRUE(RegisterHotKeyPopup(0x081F, PopupOne, &gTestStackA, true));      // Alt-S, same stack
    ASSERT_TRUE(RegisterHotKeyPopup(0x081E, PopupTwo, &gTestStackB, true));      // Alt-A, other stack
    EnablePopups();
    pc.HotKey(0x0812).HotKey(0x081E).HotKey(0x081F).Enter().Run();
    EXPECT_EQ(gRuns, (std::vector<int>{10, 2, 11}))
        << "Alt-A starts on top; Alt-S shares the running stack and starts nothing, not even later";
    EXPECT_FALSE(pc.Starved());
}

TEST_F(ResidentServiceTest, KeyRingHoldsFifteenKeys) {
    pc.host.autoRun = false;
    for (int i = 0; i < 16; ++i) PushHostKey(uint16_t(0x1E61 + i));
    EXPECT_EQ(KeysInRing(), 15);
    pc.RunHostUntilEmpty();
    ASSERT_EQ(pc.host.keysRead.size(), 15u);
    EXPECT_EQ(pc.host.keysRead.back(), 0x1E61 + 14) << "the sixteenth key was dropped";

    // Typed keys are not dropped: the sixteenth waits for room in the ring.
    pc.host.keysRead.clear();
    pc.Type(std::string(16, 'x')).Run();
    EXPECT_EQ(KeysInRing(), 15);
    EXPECT_EQ(HeldUserKeys(), 1);
    pc.RunHostUntilEmpty();
    pc.Run();
    EXPECT_EQ(HeldUserKeys(), 0);
    pc.RunHostUntilEmpty();
    EXPECT_EQ(pc.host.keysRead.size(), 16u);
}

TEST_F(ResidentServiceTest, UnloadRefusedWhileALaterProgramHoldsAVector) {
    ASSERT_TRUE(HookInterrupt(0x1C, 15, [] { CallPreviousVector(15); }));
    EXPECT_FALSE(UnloadResident()) << "not resident yet";
    ASSERT_TRUE(GoResident(uint16_t(ResidentParagraphs() + 10), 0));
    pc.InstallLaterProgram(0x09);
    EXPECT_FALSE(UnloadResident());
    EXPECT_TRUE(IsResident());
    EXPECT_FALSE(IsUnloaded());

    pc.Install();  // a fresh machine: only the print-screen vector is taken over
    ResetSystemState();
    ASSERT_TRUE(InitResidentService());
    ASSERT_TRUE(GoResident(uint16_t(ResidentParagraphs() + 10), 0));
    pc.InstallLaterProgram(0x05);
    EXPECT_TRUE(UnloadResident());
    EXPECT_TRUE(IsUnloaded());
    ASSERT_TRUE(RegisterHotKeyPopup(0x081F, PopupOne, &gTestStackA, true));
    pc.HotKey(0x081F).Run();
    EXPECT_TRUE(gRuns.empty()) << "after an unload keys only reach the host";
    EXPECT_EQ(pc.host.keysRead.size(), 1u);
}

// Every vector hooked through the slots (the service's own and the tick
// handler's on 1Ch) keeps the program in memory while a later program
// holds it; only the print-screen vector 5 does not count.
TEST_F(ResidentServiceTest, UnloadTestsEveryHookedVector) {
    struct { uint8_t vector; bool unloads; } kCases[] = {
        {0x09, false}, {0x08, false}, {0x1C, false}, {0x28, false}, {0x10, false}, {0x13, false},
        {0x21, false}, {0x1B, false}, {0x23, false}, {0x24, false}, {0x05, true}, {0x16, true},
    };
    for (const auto& c : kCases) {
        pc.Install();
        ResetSystemState();
        gRuns.clear();
        InterruptHandler before[256];
        std::copy(std::begin(pc.machine.vectors), std::end(pc.machine.vectors), before);
        ASSERT_TRUE(InitResidentService());
        ASSERT_TRUE(HookInterrupt(0x1C, 15, [] { CallPreviousVector(15); }));
        ASSERT_TRUE(RegisterHotKeyPopup(0x081F, PopupOne, &gTestStackA, true));
        EnablePopups();
        ASSERT_TRUE(GoResident(uint16_t(ResidentParagraphs() + 10), 0));
        pc.InstallLaterProgram(c.vector);
        const InterruptHandler later = pc.machine.vectors[c.vector];
        EXPECT_EQ(UnloadResident(), c.unloads) << "vector 0x" << std::hex << int(c.vector);
        EXPECT_EQ(IsUnloaded(), c.unloads) << "vector 0x" << std::hex << int(c.vector);
        pc.HotKey(0x081F).Run();
        EXPECT_EQ(gRuns.size(), c.unloads ? 0u : 1u) << "hot keys live on after a refusal; vector 0x" << std::hex
                                                    << int(c.vector);
        if (!c.unloads) continue;
        for (int v = 0; v < 256; ++v) {
            if (v == c.vector) EXPECT_EQ(pc.machine.vectors[v], later) << "the later program keeps its vector";
            else EXPECT_EQ(pc.machine.vectors[v], before[v]) << "vector 0x" << std::hex << v << " given back";
        }
    }
}

TEST_F(ResidentServiceTest, InterruptSlotsAndGoingResident) {
    auto handler = [] { CallPreviousVector(15); };
    EXPECT_FALSE(HookInterrupt(0x1C, 0, handler));
    EXPECT_FALSE(HookInterrupt(0x1C, 21, handler));
    EXPECT_FALSE(HookInterrupt(0x1C, 1, handler)) << "slot 1 is the service's own";
    EXPECT_TRUE(HookInterrupt(0x1C, 15, handler));
    EXPECT_FALSE(HookInterrupt(0x1C, 15, handler));

    const uint16_t before = ResidentParagraphs();
    ASSERT_NE(HeapAllocate(4000), nullptr);
    EXPECT_EQ(ResidentParagraphs(), before + 250);
    for (uint32_t bytes : {0xFFFFFFFFu, 0xFFFFFFF8u, 0x80000000u}) {
        EXPECT_EQ(HeapAllocate(bytes), nullptr) << bytes;
        EXPECT_EQ(ResidentParagraphs(), before + 250) << "nothing taken for " << bytes;
    }
    EXPECT_FALSE(GoResident(uint16_t(ResidentParagraphs() - 1), 0));
    EXPECT_FALSE(GoResident(uint16_t(pc.machine.ownedParagraphs + 1), 0));
    EXPECT_TRUE(GoResident(uint16_t(ResidentParagraphs() + 10500 / 16), 0));
}

TEST_F(ResidentServiceTest, ReplaceHotKey) {
    ASSERT_TRUE(RegisterHotKeyPopup(0x081F, PopupOne, &gTestStackA, true));
    ASSERT_TRUE(RegisterHotKeyPopup(0x0812, PopupTwo, &gTestStackA, true));
    EXPECT_FALSE(ReplaceHotKey(0x0830, 0x0831)) << "nothing bound to the old key";
    EXPECT_FALSE(ReplaceHotKey(0x081F, 0x0412)) << "the new scan code is taken";
    EXPECT_TRUE(ReplaceHotKey(0x081F, 0x041F)) << "same scan code, new shift";
    EnablePopups();
    pc.HotKey(0x081F).HotKey(0x041F).Run();
    EXPECT_EQ(gRuns, std::vector<int>{1});
}

// The copy named must be this process's parent, alive and this program:
// a variable set by hand to some other live process, to a process that has
// gone, or to a malformed number, names no copy.
TEST_F(ResidentServiceTest, ModuleFoundOnlyInTheParentThatIsThisProgram) {
    EXPECT_FALSE(IsModuleLoaded("SPANISH LEXIVANTE"));
    for (const pid_t other : {getpid(), getppid(), pid_t(1), pid_t(999999999)}) {
        pc.env[kModuleEnvName] = "SPANISH LEXIVANTE:" + std::to_string(other);
        EXPECT_FALSE(IsModuleLoaded("SPANISH LEXIVANTE")) << "a variable naming " << other;
    }
    const std::string found = UnderResidentCopy("lexivant", [this] {
        pc.env[kModuleEnvName] = "SPANISH LEXIVANTE:" + std::to_string(getppid());
        std::string r = IsModuleLoaded("SPANISH LEXIVANTE") ? "1" : "0";
        r += IsModuleLoaded("OTHER") ? "1" : "0";
        pc.env[kModuleEnvName] = "SPANISH LEXIVANTE:" + std::to_string(getppid()) + "x";
        r += IsModuleLoaded("SPANISH LEXIVANTE") ? "1" : "0";
        return r;
    });
    EXPECT_EQ(found, "100") << "the parent is a copy; another identifier; a malformed number";
}

// A copy that has unloaded lives on as a relay while its host does; it
// takes the relay's process name, and a new copy started from that host
// is not refused.
TEST_F(ResidentServiceTest, AnUnloadedCopyNoLongerCountsAsLoaded) {
    const struct {
        const char* name;  // the other copy's process name
        bool loaded;
    } kCases[] = {{"LEXIVANT.EXE", true}, {"lexivant", true}, {kRelayProcessName, false}};
    for (const auto& c : kCases) {
        const std::string got = UnderResidentCopy(c.name, [this] {
            pc.env[kModuleEnvName] = "SPANISH LEXIVANTE:" + std::to_string(getppid());
            return std::string(IsModuleLoaded("SPANISH LEXIVANTE") ? "loaded" : "not loaded");
        });
        EXPECT_EQ(got, c.loaded ? "loaded" : "not loaded") << c.name;
    }
}

}  // namespace

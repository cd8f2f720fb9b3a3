// Colour schemes, boxes, the saved host screen and the message box.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/resident_service.h"
#include "platform/screen_kit.h"
#include "support/sim_fixture.h"
#include "ui/frames.h"

namespace {

class FramesTest : public SimFixture {
protected:
    void SetUp() override {
        SimFixture::SetUp();
        for (int r = 1; r <= 25; ++r) {  // a host screen to draw over
            std::string row = "host row " + std::to_string(r);
            row.resize(80, '.');
            WriteAt(ShortString(row), r, 1, 0x17);
        }
        host = pc.Video();
        AllocateSavedScreen();
    }
    std::vector<uint8_t> host;
};

TEST_F(FramesTest, ColourSchemeFollowsTheVideoMode) {
    struct { uint8_t mode; ColourScheme scheme; } kCases[] = {
        {3, {0x4F, 0x4E, 0x1F}}, {2, {0x0F, 0x07, 0x70}}, {7, {0x0F, 0x07, 0x70}}, {1, {0x4F, 0x4E, 0x1F}},
    };
    for (const auto& c : kCases) {
        pc.machine.videoMode = c.mode;
        RefreshVideoState();
        ChooseColourScheme();
        EXPECT_EQ(gColours.TitleAttr, c.scheme.TitleAttr) << int(c.mode);
        EXPECT_EQ(gColours.TextAttr, c.scheme.TextAttr) << int(c.mode);
        EXPECT_EQ(gColours.HighlightAttr, c.scheme.HighlightAttr) << int(c.mode);
    }
}

TEST_F(FramesTest, HelpColoursByDisplayMode) {
    ChooseColourScheme();
    SetHelpColours(3);
    const uint8_t colour[8] = {0x4E, 0x30, 0x4F, 0x1F, 0x30, 0x31, 0x3F, 0x1B};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(gHelpColours[i], colour[i]) << i;
    SetHelpColours(7);
    const uint8_t mono[8] = {0x0F, 0x07, 0x70, 0x70, 0x09, 0x0F, 0x0F, 0x0F};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(gHelpColours[i], mono[i]) << i;
    SetHelpColours(1);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(gHelpColours[i], 0) << i;
}

TEST_F(FramesTest, BoxWithTitle) {
    DrawBox(" Configuration Menu ", 1, 12, 38, 80);
    EXPECT_TRUE(ScreenSaved);
    EXPECT_EQ(pc.Text(1, 38, 43), "\xD5" + std::string(10, '\xCD') + " Configuration Menu " + std::string(11, '\xCD') + "\xB8");
    EXPECT_EQ(pc.Attr(1, 49), 0x4F) << "title in the title attribute";
    EXPECT_EQ(pc.Attr(1, 38), 0x4E) << "frame in the text attribute";
    EXPECT_EQ(pc.Text(2, 38, 43), "\xB3" + std::string(41, ' ') + "\xB3");
    EXPECT_EQ(pc.Text(12, 38, 43), "\xD4" + std::string(41, '\xCD') + "\xBE");
    EXPECT_EQ(pc.Text(13, 1, 11), "host row 13") << "nothing below the box";
    EXPECT_EQ(pc.Text(2, 1, 37), std::string("host row 2") + std::string(27, '.')) << "nothing left of it";
}

TEST_F(FramesTest, TitleCutAndEmptyTitle) {
    DrawBox("abcdefghij", 3, 5, 10, 15);  // W = 6: four characters of title
    EXPECT_EQ(pc.Text(3, 10, 6), "\xD5" "abcd" "\xB8");
    DrawBox("", 6, 8, 10, 15);
    EXPECT_EQ(pc.Text(6, 10, 6), "\xD5\xCD\xCD\xCD\xCD\xB8");
}

TEST_F(FramesTest, ClosingTheMessageBoxShowsTheHostNotAnEarlierBox) {
    DrawBox(" First ", 5, 15, 2, 70);
    OpenMessageBox(" Second ", "text");
    EXPECT_EQ(pc.Text(9, 6, 4), "text");
    CloseMessageBox();
    const auto now = pc.Video();
    for (int r = 8; r <= 10; ++r)
        for (int i = 0; i < 160; ++i) ASSERT_EQ(now[size_t((r - 1) * 160 + i)], host[size_t((r - 1) * 160 + i)]) << r;
    EXPECT_EQ(pc.Char(6, 2), 0xB3) << "the first box stays outside rows 8 to 10";
}

TEST_F(FramesTest, RowsOutsideTheScreenHaveNoPlaceInTheCopy) {
    SaveRows(1, 25);
    ClearScreen();
    const auto cleared = pc.Video();
    RestoreRows(24, 26);  // a window one row too long
    EXPECT_EQ(pc.Text(24, 1, 11), "host row 24");
    EXPECT_EQ(pc.Text(25, 1, 11), "host row 25");
    auto now = pc.Video();
    EXPECT_TRUE(std::equal(now.begin(), now.begin() + 23 * 160, cleared.begin())) << "rows 1 to 23 untouched";

    WriteAt("new", 1, 1, 0x07);
    SaveRows(0, 1);
    ClearScreen();
    RestoreRows(-3, 1);
    EXPECT_EQ(pc.Text(1, 1, 3), "new");
    EXPECT_EQ(pc.Text(2, 1, 3), "   ");
    RestoreRows(26, 30);
    RestoreRows(5, 4);
    EXPECT_EQ(pc.Text(25, 1, 3), "   ");
}

TEST_F(FramesTest, KeepMessageBoxLeavesItStanding) {
    KeepMessageBox = true;
    OpenMessageBox("", "not found");
    CloseMessageBox();
    EXPECT_EQ(pc.Text(9, 6, 9), "not found");
    KeepMessageBox = false;
}

TEST_F(FramesTest, LongMessageCutAtTheFrame) {
    OpenMessageBox("", ShortString(std::string(90, 'x')));
    EXPECT_EQ(pc.Char(9, 77), 0xB3) << "the right frame stays";
    EXPECT_EQ(pc.Text(9, 6, 71), std::string(71, 'x'));
}

TEST_F(FramesTest, NothingDrawnOnAFortyColumnScreen) {
    pc.machine.videoMode = 1;
    pc.machine.screenColumns = 40;
    RefreshVideoState();
    EXPECT_FALSE(TextScreenReady());
    DrawBox(" x ", 1, 5, 1, 20);
    OpenMessageBox("t", "x");
    CloseMessageBox();
    EXPECT_EQ(MessageReadKey("", "x"), 0x011B) << "nothing can be shown: reported as Esc";
    EXPECT_FALSE(ScreenSaved);
    EXPECT_EQ(pc.Video(), host);
}

TEST_F(FramesTest, TextScreenReadyOnlyOnAWholeEightyByTwentyFiveTextScreen) {
    struct { uint8_t mode, columns, rows; bool ready; } kCases[] = {
        {3, 80, 25, true}, {2, 80, 25, true}, {7, 80, 25, true},
        {1, 40, 25, false}, {3, 79, 25, false}, {3, 80, 24, false}, {4, 80, 25, false}, {0x13, 80, 25, false},
    };
    for (const auto& c : kCases) {
        pc.machine.videoMode = c.mode;
        pc.machine.screenColumns = c.columns;
        pc.machine.screenRows = c.rows;
        RefreshVideoState();
        EXPECT_EQ(TextScreenReady(), c.ready)
            << "mode " << int(c.mode) << ", " << int(c.columns) << "x" << int(c.rows);
    }
}

TEST_F(FramesTest, TimedMessageLeavesKeysInTheBuffer) {
    pc.host.autoRun = false;
    PushHostKey(0x1E61);
    PushHostKey(0x3062);
    TimedMessage("one second", 1000);
    EXPECT_EQ(pc.elapsedMs, 1000u);
    EXPECT_EQ(KeysInRing(), 2);
    EXPECT_EQ(pc.Video(), host) << "the box is closed again";
}

TEST_F(FramesTest, MessageReadKeyReturnsTheKey) {
    pc.Key(0x1F73);
    EXPECT_EQ(MessageReadKey(" T ", "press"), 0x1F73);
    EXPECT_EQ(pc.Video(), host);
}

TEST_F(FramesTest, BeepSoundsTheSpeakerOnce) {
    Beep();
    ASSERT_EQ(pc.speaker.size(), 1u);
    EXPECT_EQ(pc.speaker[0].kind, SpeakerEvent::Bell);
    EXPECT_EQ(pc.Video(), host);
}

}  // namespace

// The key queue and the feeder's runs, driven directly: what each run of
// StuffPop moves into the BIOS keyboard buffer at each speed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "insert/key_queue.h"
#include "platform/screen_kit.h"
#include "state/config_block.h"
#include "state/popup_state.h"
#include "support/sim_fixture.h"

namespace {

class KeyQueueTest : public SimFixture {
protected:
    void SetUp() override {
        SimFixture::SetUp();
        pc.host.autoRun = false;
    }
    // Queues n keys 'a', 'b', ... and switches feeding on.
    static void QueueLetters(int n) {
        ClearKeyQueue();
        for (int i = 0; i < n; ++i) PushKey(uint16_t('a' + i % 26));
        StartFeeding();
    }
    // One run of the feeder; returns the characters it put into the ring
    // (the host then reads them all, emptying the ring).
    std::string Run() {
        const size_t before = pc.host.keysRead.size();
        StuffPop(nullptr);
        pc.RunHostUntilEmpty();
        std::string fed;
        for (size_t i = before; i < pc.host.keysRead.size(); ++i)
            fed += char(pc.host.keysRead[i] & 0xFF);
        return fed;
    }
};

TEST_F(KeyQueueTest, AFullQueueDropsFurtherKeys) {
    for (int i = 1; i <= 75; ++i) PushKey(uint16_t(i));
    ASSERT_EQ(KeyQueue.count, 75);
    PushKey(0x1234);
    EXPECT_EQ(KeyQueue.count, 75);
    for (int i = 1; i <= 75; ++i) EXPECT_EQ(KeyQueue.keys[i], i) << "entry " << i;
}

TEST_F(KeyQueueTest, FeedingStartsOnlyWithKeysQueued) {
    StartFeeding();
    EXPECT_FALSE(KeyQueue.feeding);
    PushKey('x');
    StartFeeding();
    EXPECT_TRUE(KeyQueue.feeding);
    ClearKeyQueue();
    EXPECT_EQ(KeyQueue.count, 0);
    EXPECT_EQ(KeyQueue.readPosition, 0);
    StartFeeding();
    EXPECT_FALSE(KeyQueue.feeding);
}

TEST_F(KeyQueueTest, EachRunFeedsOneKeyOrFourteenAtFast) {
    struct Case {
        uint8_t speed;
        int queued;
        std::vector<std::string> runs;  // what each run feeds, until the queue is idle
    } kCases[] = {
        {kSpeedNormal, 3, {"a", "b", "c"}},
        {kSpeedSlow, 2, {"a", "b"}},
        {kSpeedFast, 20, {"abcdefghijklmn", "opqrst"}},
        {kSpeedFast, 2, {"ab"}},
        {kSpeedFast, 14, {"abcdefghijklmn"}},
        {kSpeedFast, 15, {"abcdefghijklmn", "o"}},
    };
    for (const auto& c : kCases) {
        gConfigBlock.InsertSpeed = c.speed;
        QueueLetters(c.queued);
        const std::string where =
            "speed " + std::to_string(c.speed) + ", " + std::to_string(c.queued) + " keys";
        for (size_t r = 0; r < c.runs.size(); ++r) {
            ASSERT_TRUE(KeyQueue.feeding) << where << ", before run " << r + 1;
            EXPECT_EQ(Run(), c.runs[r]) << where << ", run " << r + 1;
        }
        EXPECT_FALSE(KeyQueue.feeding) << where;
        EXPECT_EQ(KeyQueue.count, 0) << where;
        EXPECT_EQ(KeyQueue.readPosition, 0) << where;
        EXPECT_EQ(Run(), "") << where << ": a run with feeding off feeds nothing";
    }
}

TEST_F(KeyQueueTest, KeysBeyondAFullKeyboardBufferAreLost) {
    gConfigBlock.InsertSpeed = kSpeedFast;
    for (int i = 0; i < 5; ++i) PushHostKey(uint16_t('0' + i));  // the user typed ahead
    QueueLetters(14);
    StuffPop(nullptr);
    EXPECT_EQ(KeysInRing(), 15);
    EXPECT_FALSE(KeyQueue.feeding);
    EXPECT_EQ(KeyQueue.count, 0);
    pc.RunHostUntilEmpty();
    std::string read;
    for (uint16_t k : pc.host.keysRead) read += char(k & 0xFF);
    EXPECT_EQ(read, "01234abcdefghij");
}

int gSteps = 0;
void CountStep() { ++gSteps; }

TEST_F(KeyQueueTest, ARunWithNothingToFeedPerformsAReplaceStep) {
    gSteps = 0;
    gReplaceStep = CountStep;
    StuffPop(nullptr);
    EXPECT_EQ(gSteps, 0) << "replace mode is not running";
    gPopup.ReplaceRunning = true;
    StuffPop(nullptr);
    EXPECT_EQ(gSteps, 1);
    QueueLetters(1);
    EXPECT_EQ(Run(), "a");
    EXPECT_EQ(gSteps, 1) << "a run that feeds a key performs no step";
    gPopup.ReplaceRunning = false;
}

}  // namespace

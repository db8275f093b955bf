// The acceleration buffer: one input frame's samples, their delta times, the per-frame cap, and pushes
// from another thread.
#include <gtest/gtest.h>

#include <thread>

#include "Runtime/Input/AccelerationBuffer.h"

namespace
{
class AccelerationBufferTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetAccelerationBuffer(); }
    void TearDown() override { ResetAccelerationBuffer(); }
};
}

TEST_F(AccelerationBufferTest, SamplesOfOneFrameQueueWithTheirDeltaTimesAndANewFrameStartsAnew)
{
    PushAccelerationEvent(0.1f, 0.2f, 0.3f, 10.0, 5);
    PushAccelerationEvent(0.4f, 0.5f, 0.6f, 10.25, 5);
    auto events = GetAccelerationEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].deltaTime, 0.0f) << "the first sample after start-up";
    EXPECT_FLOAT_EQ(events[1].deltaTime, 0.25f);
    EXPECT_EQ(events[1].x, 0.4f);
    EXPECT_EQ(GetLatestAcceleration().z, 0.6f);
    PushAccelerationEvent(1, 2, 3, 10.5, 6);
    events = GetAccelerationEvents();
    ASSERT_EQ(events.size(), 1u) << "the next frame's first sample starts a new queue";
    EXPECT_FLOAT_EQ(events[0].deltaTime, 0.25f) << "the timestamp is kept across frames";
}

TEST_F(AccelerationBufferTest, TheSampleBeyondTheCapIsDroppedButTheLatestMoves)
{
    for (int i = 0; i < kMaxAccelerationEventsPerFrame + 1; ++i)
        PushAccelerationEvent((float)i, 0, 0, 1.0 + i, 3);
    const auto events = GetAccelerationEvents();
    ASSERT_EQ(events.size(), 120u);
    EXPECT_EQ(events.back().x, 119.0f);
    EXPECT_EQ(GetLatestAcceleration().x, 120.0f);
}

TEST_F(AccelerationBufferTest, ClearEmptiesTheQueueAndZeroesTheLatestButKeepsTheTimestamp)
{
    PushAccelerationEvent(1, 1, 1, 4.0, 1);
    ClearAccelerationEvents();
    EXPECT_TRUE(GetAccelerationEvents().empty());
    EXPECT_EQ(GetLatestAcceleration().x, 0.0f);
    PushAccelerationEvent(1, 1, 1, 4.5, 1);
    ASSERT_EQ(GetAccelerationEvents().size(), 1u);
    EXPECT_FLOAT_EQ(GetAccelerationEvents()[0].deltaTime, 0.5f);
}

TEST_F(AccelerationBufferTest, PushesFromTwoThreadsAreAllKept)
{
    auto push = [](float x)
    {
        for (int i = 0; i < 50; ++i)
            PushAccelerationEvent(x, 0, 0, 1.0 + i, 9);
    };
    PushAccelerationEvent(0, 0, 0, 0.5, 9);
    std::thread a(push, 1.0f), b(push, 2.0f);
    a.join();
    b.join();
    EXPECT_EQ(GetAccelerationEvents().size(), 101u);
}

TEST_F(AccelerationBufferTest, MotionValuesStartAtZeroAndTheIdentityAttitude)
{
    EXPECT_EQ(GetMotionValues().attitude.w, 1.0f);
    EXPECT_EQ(GetMotionValues().gravity.y, 0.0f);
    SetGravity(Vector3f(0, -1, 0));
    SetAttitude(Quaternionf(0, 0, 1, 0));
    EXPECT_EQ(GetMotionValues().gravity.y, -1.0f);
    EXPECT_EQ(GetMotionValues().attitude.z, 1.0f);
    ResetAccelerationBuffer();
    EXPECT_EQ(GetMotionValues().attitude.w, 1.0f);
}

// AnimationState: wrapping by a table of modes, fades and stopping, the time step of every wrap mode and
// the event cursor that fires each event once per pass.
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnimationClipTestSupport.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/GameObjects/Component.h"
#include "tests/support/LogCapture.h"

namespace
{
// The time is kept by value; the state pointer mostly refers to a local of the running test, so
// compare it only while that state is alive.
struct Firing
{
    float eventTime;
    AnimationState* state;
};

// A function-local static, because RecordFiring is a free function with no fixture to write into.
// The list outlives a test, so SetUp empties it, and tests that run several cases empty it again
// between them.
std::vector<Firing>& Firings()
{
    static std::vector<Firing> firings;
    return firings;
}

// Runs inside a firing, with the state that fires.
std::function<void(AnimationEvent&, AnimationState&)>& Handler()
{
    static std::function<void(AnimationEvent&, AnimationState&)> handler;
    return handler;
}

// The hook the fixture installs for event calls. It logs first and then runs the handler, so an
// event whose handler stops, reverses or moves the state still shows up in the log.
void RecordFiring(AnimationEvent& event, AnimationState* state, Component&)
{
    Firings().push_back({event.time, state});
    // The state comes as a pointer and is tested, because the handler takes a reference. A firing
    // without a state is logged and goes no further.
    if (Handler() && state != nullptr)
        Handler()(event, *state);
}

// Keeps the order of firing, so a comparison with an expected list checks order and repeats as
// well as which events fired.
std::vector<float> FiredTimes()
{
    std::vector<float> times;
    for (const Firing& firing : Firings())
        times.push_back(firing.eventTime);
    return times;
}

class StateTest : public ClipTest
{
protected:
    void SetUp() override
    {
        ClipTest::SetUp();
        SetAnimationEventCall(RecordFiring);
        // Connects clips to the states that use them. DestroyedClipsLeaveTheirStates needs this:
        // there the states must learn of an edited and of a destroyed clip without being called by
        // the test.
        SetAnimationStateNotifier(AnimationState::OnClipChanged);
        Firings().clear();
        Handler() = nullptr;
    }
    void TearDown() override
    {
        // Dropped before the base tears down, so no lambda of a finished test can run for an event
        // fired during the clean-up.
        Handler() = nullptr;
        ClipTest::TearDown();
    }

    // A clip over (start, stop), given by one float curve keyed at both ends, with events at the times.
    AnimationClip* MakeClip(float start, float stop, const std::vector<float>& events = {})
    {
        // Every clip here has the name "Walk"; tests tell clips apart by pointer. Equal start and
        // stop are allowed and give a range of no length.
        AnimationClip* clip = Make("Walk");
        FloatCurve curve;
        curve.attribute = "m_Value";
        curve.curve.AddKey(AnimationCurve::KeyframeType(start, 0.0f));
        curve.curve.AddKey(AnimationCurve::KeyframeType(stop, 1.0f));
        clip->m_FloatCurves.push_back(curve);
        for (float time : events)
        {
            AnimationEvent event;
            event.time = time;
            event.functionName = "OnStep";
            clip->m_Events.push_back(event);
        }
        // Comes after the curve and the events are filled in, as states read the range and the
        // event flag from the clip when they are initialised. A test that edits the clip later has
        // to call this again.
        clip->AwakeAfterLoad(0);
        return clip;
    }

    // An enabled state at time 0 with its last step at global time 0.
    void Start(AnimationState& state, AnimationClip* clip, int wrapMode)
    {
        // The last argument is the time of the last step. It has to agree with the m_Now set
        // below, or the first Advance would step by the difference as well.
        state.Init(clip->GetName(), clip, wrapMode, false, 0.0);
        state.SetFlag(AnimationState::kEnabled, true);
        state.SetWeightImmediate(1.0f);
        // One test may start several states in turn, so the clock goes back to 0 with each of
        // them.
        m_Now = 0.0;
    }

    // UpdateTime takes the global time, not a step, so the steps are summed in m_Now. The result
    // is true only for a step in which the state stopped.
    bool Advance(AnimationState& state, Component& target, double dt)
    {
        m_Now += dt;
        return state.UpdateTime(target, m_Now);
    }

    double m_Now = 0.0;
};
} // namespace

TEST(WrapTimeTest, MapsTimesIntoTheRangeByMode)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        // A plain number, since 3, -1 and 16 are no known modes. For those the time comes back
        // unwrapped, as in mode 0.
        int mode;
        // Worked for the range (1, 3) and t = 3.5: the offset from the start is 2.5, which is pass
        // 1 with 0.5 left over. Repeat gives 1 + 0.5 = 1.5, while mirror runs that pass backward
        // and gives 3 - 0.5 = 2.5. At t = 5.5 mirror is in pass 2, forward again, and gives 1.5.
        float start, stop, t, expected;
    };
    // Worked by hand: repeat lays the range end to end, mirror runs every second pass backward.
    const Case cases[] = {
        {0, 0, 1, 0.5f, 0.5f},   {0, 0, 1, 3.0f, 3.0f},    {0, 0, 1, -2.0f, -2.0f},
        {1, 0, 1, 3.0f, 1.0f},   {1, 0, 1, -1.0f, 0.0f},   {1, 0, 1, 1.0f, 1.0f},
        {8, 0, 1, 3.0f, 1.0f},   {8, 0, 1, -1.0f, 0.0f},   {8, 1, 3, 2.0f, 2.0f},
        {2, 0, 1, 1.0f, 0.0f},   {2, 0, 1, -0.25f, 0.75f}, {2, 0, 1, 2.5f, 0.5f},
        {2, 1, 3, 3.5f, 1.5f},   {2, 1, 3, 0.5f, 2.5f},    {4, 0, 1, 1.25f, 0.75f},
        {4, 0, 1, 2.0f, 0.0f},   {4, 0, 1, 1.0f, 1.0f},    {4, 0, 1, -0.25f, 0.25f},
        {4, 1, 3, 3.5f, 2.5f},   {4, 1, 3, 5.5f, 1.5f},    {3, 0, 1, 3.0f, 3.0f},
        {-1, 0, 1, -5.0f, -5.0f}, {16, 0, 1, 7.0f, 7.0f},
        // No length to repeat: the start, never a NaN.
        {2, 0.5f, 0.5f, 3.0f, 0.5f}, {4, 0.5f, 0.5f, -3.0f, 0.5f}, {1, 0.5f, 0.5f, 3.0f, 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " t " + std::to_string(c.t));
        EXPECT_FLOAT_EQ(WrapTime(c.start, c.stop, c.mode, c.t), c.expected);
    }
    // NaN equals nothing, itself included, so it can't sit in the table above. It has to come
    // through the clamping modes too, where a careless minimum or maximum would turn it into a
    // bound of the range.
    for (int mode : {0, 1, 2, 4, 8})
        EXPECT_TRUE(std::isnan(WrapTime(0, 1, mode, nan)));
}

TEST(WrapTimeTest, PassNumbersFloorTowardNegative)
{
    EXPECT_EQ(AnimationPassNumber(0.5, 0.0f, 1.0f), 0);
    // A time exactly at the end already belongs to the next pass, which agrees with repeat
    // wrapping 1.0 to 0.
    EXPECT_EQ(AnimationPassNumber(1.0, 0.0f, 1.0f), 1);
    EXPECT_EQ(AnimationPassNumber(2.5, 0.0f, 1.0f), 2);
    // Truncation would give 0 here and merge the pass before the start with the first one.
    EXPECT_EQ(AnimationPassNumber(-0.5, 0.0f, 1.0f), -1);
    // The third argument is the length, not the stop: (5 - 1) / 2 = 2. Read as a stop it would
    // give (5 - 1) / (2 - 1) = 4.
    EXPECT_EQ(AnimationPassNumber(5.0, 1.0f, 2.0f), 2);
}

TEST_F(StateTest, InitialisesFromTheClip)
{
    AnimationClip* clip = MakeClip(0.5f, 2.0f, {1.0f});
    AnimationState state;
    state.Init("Walk", clip, kWrapClampStop, true, 7.0);
    EXPECT_EQ(state.GetRange(), std::make_pair(0.5f, 2.0f));
    EXPECT_TRUE(state.HasFlag(AnimationState::kClipHasEvents));
    EXPECT_TRUE(state.HasFlag(AnimationState::kIsQueuedClone));
    EXPECT_FALSE(state.IsEnabled());
    EXPECT_EQ(state.m_LastUpdateTime, 7.0);
    // No event is chosen yet. The cursor is left for a search in the first step, so a time or
    // speed set after Init is still taken into account.
    EXPECT_EQ(state.m_EventIndex, -1);
    EXPECT_EQ(state.GetEventCursor(), AnimationState::kCursorRefind);
    EXPECT_EQ(state.m_PendingBits, 3);
    // Time 0 lies before the range: clamped to its start.
    EXPECT_EQ(state.GetWrappedTime(), 0.5f);
    EXPECT_EQ(state.GetStopTime(), 2.0f);
    state.SetSpeed(-1.0f);
    // The stop time is the end that play runs toward, so a negative speed makes it the start of
    // the range.
    EXPECT_EQ(state.GetStopTime(), 0.5f);
    state.SetWrapMode(kWrapRepeat);
    // Repeat has no end. The infinity takes its sign from the speed, which is still -1 here.
    EXPECT_EQ(state.GetStopTime(), -std::numeric_limits<float>::infinity());
    // Init also enters the state in the clip's own list, through which the clip can reach its
    // states later.
    EXPECT_EQ(clip->GetAnimationStateNodes().begin()->state, &state);
}

TEST_F(StateTest, FadesReachTheirTargets)
{
    AnimationClip* clip = MakeClip(0, 1);
    AnimationState state;
    Start(state, clip, kWrapRepeat);
    // Start leaves the weight at 1; the first fade needs room to rise.
    state.SetWeightImmediate(0.0f);

    // A fade of 0.001 s or less runs at 100000 per second: done in the next step of 0.00002 s.
    state.FadeTo(1.0f, 0.001f, false);
    // 100000 * 0.00002 = 2, more than the distance of 1, so the weight is held at the target. The
    // result is false because reaching a target does not by itself stop the state.
    EXPECT_FALSE(state.StepFade(0.00002f, false));
    EXPECT_EQ(state.GetWeight(), 1.0f);
    EXPECT_FALSE(state.HasFlag(AnimationState::kFading));

    // 1 -> 0 over 0.5 s is -2 per second; re-targeting 0 over 4 s keeps the faster running rate.
    state.FadeTo(0.0f, 0.5f, false);
    state.FadeTo(0.0f, 4.0f, false);
    // At the kept rate 1 - 2 * 0.25 = 0.5. Had the second call taken over with 0.25 per second,
    // the weight would be 0.9375.
    EXPECT_FALSE(state.StepFade(0.25f, false));
    EXPECT_FLOAT_EQ(state.GetWeight(), 0.5f);
    // A different target takes the new rate: 0.5 -> 1 over 1 s.
    state.FadeTo(1.0f, 1.0f, false);
    EXPECT_FALSE(state.StepFade(0.25f, false));
    EXPECT_FLOAT_EQ(state.GetWeight(), 0.625f);

    // A fade that stops the state keeps the pose time and reports the stop.
    state.SetTime(0.4);
    state.FadeTo(0.0f, 0.1f, true);
    // The rate is 0.625 / 0.1 = 6.25 per second, so 0.2 s overshoots 0 and the weight is held
    // there. Reaching 0 is what triggers the stop asked for by the last argument of FadeTo.
    EXPECT_TRUE(state.StepFade(0.2f, false));
    EXPECT_EQ(state.GetWeight(), 0.0f);
    EXPECT_FALSE(state.IsEnabled());
    // Stopping rewinds the time to 0, so the pose time has to be saved before that.
    // EndPoseSamplesTheStopTime shows its use.
    EXPECT_FLOAT_EQ(state.m_StopPoseTime, 0.4f);
    EXPECT_EQ(state.GetTime(), 0.0);
}

TEST_F(StateTest, EndFadeByWrapMode)
{
    Component* target = MakeTarget();
    AnimationClip* clip = MakeClip(0, 1);
    {
        SCOPED_TRACE("clamp with no end fade stops in the step that passes the end");
        AnimationState state;
        Start(state, clip, kWrapClampStop);
        EXPECT_FALSE(Advance(state, *target, 0.75));
        EXPECT_TRUE(state.IsEnabled());
        EXPECT_TRUE(Advance(state, *target, 0.5));
        EXPECT_FALSE(state.IsEnabled());
        // The step reached 1.25, but the saved pose time is the wrapped one, clamped to the end.
        EXPECT_EQ(state.m_StopPoseTime, 1.0f);
    }
    {
        SCOPED_TRACE("default mode with an end fade of 0.5 fades out over the last half second");
        AnimationState state;
        Start(state, clip, kWrapDefault);
        state.SetEndFadeLength(0.5f);
        // The fade-out begins at 1 - 0.5 = 0.5. Standing exactly on that time is not yet past it,
        // so the weight is untouched.
        EXPECT_FALSE(Advance(state, *target, 0.5));
        EXPECT_EQ(state.GetWeight(), 1.0f);
        // 0.1 past 0.5: the fade-out starts at -2 per second, stepped by the overshoot and by the step.
        EXPECT_FALSE(Advance(state, *target, 0.1));
        EXPECT_NEAR(state.GetWeight(), 1.0f - 2 * 0.1f - 2 * 0.1f, 1e-5f);
        EXPECT_TRUE(state.HasFlag(AnimationState::kEndFadeStarted));
        EXPECT_FALSE(Advance(state, *target, 0.1));
        // Only the step counts from now on: 0.6 - 2 * 0.1 = 0.4. Adding the overshoot again would
        // make the fade too fast.
        EXPECT_NEAR(state.GetWeight(), 0.4f, 1e-5f);
        EXPECT_NEAR(state.GetWrappedTime(), 0.7f, 1e-5f);
        // The time goes to 1.2 and the weight would fall by 1.0 from 0.4, so it ends at 0 and the
        // state stops.
        EXPECT_TRUE(Advance(state, *target, 0.5));
        EXPECT_FALSE(state.IsEnabled());
        // Mode 0 samples past the range: the pose of the stop is that of 1.2.
        EXPECT_NEAR(state.m_StopPoseTime, 1.2f, 1e-5f);
    }
    for (int mode : {kWrapRepeat, kWrapMirror, kWrapClampHold})
    {
        SCOPED_TRACE("mode " + std::to_string(mode) + " never ends");
        AnimationState state;
        Start(state, clip, mode);
        for (int i = 0; i < 10; ++i)
            EXPECT_FALSE(Advance(state, *target, 0.75));
        EXPECT_TRUE(state.IsEnabled());
        EXPECT_FALSE(state.HasFlag(AnimationState::kEndFadeStarted));
        EXPECT_EQ(state.GetWeight(), 1.0f);
        // 7.5 s into the clip: repeat at 0.5, mirror on a backward pass at 0.5, hold at the end.
        EXPECT_FLOAT_EQ(state.GetWrappedTime(), mode == kWrapClampHold ? 1.0f : 0.5f);
        // GetTime stays unwrapped and keeps growing; only GetWrappedTime is mapped into the range.
        EXPECT_DOUBLE_EQ(state.GetTime(), 7.5);
    }
}

TEST_F(StateTest, StoppingQueuedClones)
{
    AnimationClip* clip = MakeClip(0, 1);
    AnimationState clone;
    clone.Init("Walk - Queued Clone", clip, kWrapRepeat, true, 0.0);
    clone.SetFlag(AnimationState::kAutoRemove, true);
    // Stopping a state that is not enabled must not mark it. A queued clone waits in just this
    // condition, and a mark would remove it before its turn to play.
    clone.Stop();
    EXPECT_FALSE(clone.HasFlag(AnimationState::kPendingRemoval));
    clone.SetFlag(AnimationState::kEnabled, true);
    clone.SetTime(0.5);
    clone.m_Weight = 0.7f;
    clone.Stop();
    EXPECT_TRUE(clone.HasFlag(AnimationState::kPendingRemoval));
    EXPECT_EQ(clone.GetTime(), 0.0);
    // Stop rewinds the time but leaves the weight as it was.
    EXPECT_EQ(clone.GetWeight(), 0.7f);
}

// A found cursor holds for one direction of play. Any change of sign, to and from 0 included, asks
// for a new search, while 1 to 2 or -1 to -3 keeps the next event the same.
TEST_F(StateTest, SpeedChangesReArmTheEventSearch)
{
    AnimationClip* clip = MakeClip(0, 1, {0.5f});
    struct Case
    {
        float from, to;
        bool refind;
    };
    const Case cases[] = {{1, -1, true}, {1, 0, true}, {1, 2, false}, {-1, -3, false}, {0, 1, true}};
    for (const Case& c : cases)
    {
        AnimationState state;
        Start(state, clip, kWrapRepeat);
        state.SetSpeed(c.from);
        // Set after the first SetSpeed, which may itself ask for a search and would hide what the
        // second one does.
        state.SetEventCursor(AnimationState::kCursorValid);
        state.SetSpeed(c.to);
        EXPECT_EQ(state.GetEventCursor() == AnimationState::kCursorRefind, c.refind) << c.from << " -> " << c.to;
    }
}

TEST_F(StateTest, StepsFireEachEventOncePerPass)
{
    Component* target = MakeTarget();
    struct Case
    {
        const char* name;
        int mode;
        std::vector<float> events;
        double startTime;
        float speed;
        std::vector<double> steps;
        std::vector<float> fired;
        // Not compared for clamp stop and default mode, whose cases end stopped and rewound.
        float wrapped;
    };
    // Worked for the jump: 0.9 + 2.5 = 3.4. The rest of pass 0 fires 0.95, passes 1 and 2 fire
    // nothing, and pass 3 fires up to 0.4, which gives 0.2. For the bounce at the end, 0.9 + 0.2 =
    // 1.1 mirrors to 0.9: the way up fires 0.95 and 1.0, the way down 0.95 again but not 1.0 a
    // second time.
    const Case cases[] = {
        {"a cursor found at 0.2 includes the event there, the limit is inclusive", kWrapRepeat, {0.2f, 0.5f},
         0.2, 1, {0.3, 0.1, 0.1}, {0.2f, 0.5f}, 0.7f},
        {"an event at time 0 fires on the first step", kWrapRepeat, {0.0f, 0.5f}, 0.0, 1, {0.25}, {0.0f}, 0.25f},
        {"looping in quarter steps: every passed event, in time order", kWrapRepeat, {0.0f, 0.5f}, 0.0, 1,
         {0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25}, {0.0f, 0.5f, 0.0f, 0.5f, 0.0f}, 0.0f},
        {"repeat past the end: the rest of the old pass, then the new pass with 0", kWrapRepeat,
         {0.0f, 0.5f, 0.95f}, 0.9, 1, {0.2}, {0.95f, 0.0f}, 0.1f},
        {"repeat past two whole passes: jumped passes do not fire", kWrapRepeat, {0.2f, 0.95f}, 0.9, 1, {2.5},
         {0.95f, 0.2f}, 0.4f},
        {"repeat backward past the start", kWrapRepeat, {0.05f, 0.5f, 0.9f}, 0.1, -1, {0.3}, {0.05f, 0.9f}, 0.8f},
        {"mirror bounce at the end skips an event exactly at the end", kWrapMirror, {0.85f, 0.95f, 1.0f}, 0.9, 1,
         {0.2}, {0.95f, 1.0f, 0.95f}, 0.9f},
        {"mirror bounce at the start", kWrapMirror, {0.0f, 0.05f, 0.5f}, 1.9, 1, {0.2}, {0.05f, 0.0f, 0.05f}, 0.1f},
        {"mirror backward pass without a bounce", kWrapMirror, {0.3f, 0.6f, 0.9f}, 1.2, 1, {0.5}, {0.6f, 0.3f},
         0.3f},
        {"clamp stop fires up to the end once", kWrapClampStop, {0.5f, 1.0f}, 0.0, 1, {0.75, 0.75}, {0.5f, 1.0f},
         0.0f},
        {"clamp hold stays at the end", kWrapClampHold, {0.5f, 1.0f}, 0.0, 1, {0.75, 0.75, 0.75}, {0.5f, 1.0f},
         1.0f},
        {"default mode runs past the end", kWrapDefault, {0.5f}, 0.0, 1, {0.75, 0.75}, {0.5f}, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AnimationClip* clip = MakeClip(0, 1, c.events);
        AnimationState state;
        Start(state, clip, c.mode);
        // Follows Start, which initialises the state anew; the first step then searches its cursor
        // from this time and in the direction of the speed below.
        state.SetTime(c.startTime);
        state.SetSpeed(c.speed);
        Firings().clear();
        for (double dt : c.steps)
            Advance(state, *target, dt);
        EXPECT_EQ(FiredTimes(), c.fired);
        for (const Firing& firing : Firings())
            EXPECT_EQ(firing.state, &state);
        if (c.mode != kWrapClampStop && c.mode != kWrapDefault)
            EXPECT_NEAR(state.GetWrappedTime(), c.wrapped, 1e-5f);
        else
            EXPECT_FALSE(state.IsEnabled()); // ended, so back at time 0
        // The events belong to the clip, which several states may share. A sender left behind
        // would point to a state that dies at the end of this scope.
        for (const AnimationEvent& event : clip->m_Events)
            EXPECT_EQ(event.stateSender, nullptr);
    }
}

TEST_F(StateTest, HandlersThatStopReverseOrMoveTheState)
{
    Component* target = MakeTarget();
    AnimationClip* clip = MakeClip(0, 1, {0.2f, 0.5f, 0.6f});
    {
        SCOPED_TRACE("speed 0 at 0.5 puts the state on the event; a later speed resumes after it");
        AnimationState state;
        Start(state, clip, kWrapRepeat);
        Handler() = [](AnimationEvent& event, AnimationState& s)
        {
            // An exact comparison works because the event time is a copy of the same literal.
            if (event.time == 0.5f)
                s.SetSpeed(0.0f);
        };
        Advance(state, *target, 0.7);
        EXPECT_EQ(FiredTimes(), (std::vector<float>{0.2f, 0.5f}));
        EXPECT_EQ(state.GetWrappedTime(), 0.5f);
        EXPECT_DOUBLE_EQ(state.GetTime(), 0.5);
        EXPECT_EQ(state.GetEventCursor(), AnimationState::kCursorStopped);
        Handler() = nullptr;
        // A step at speed 0 moves nothing but still takes up the global time, so the 0.3 s spent
        // standing are not made up once the speed returns: 0.5 + 0.2 = 0.7 below.
        Advance(state, *target, 0.3);
        EXPECT_EQ(state.GetWrappedTime(), 0.5f);
        state.SetSpeed(1.0f);
        Advance(state, *target, 0.2);
        EXPECT_EQ(FiredTimes(), (std::vector<float>{0.2f, 0.5f, 0.6f}));
        EXPECT_FLOAT_EQ(state.GetWrappedTime(), 0.7f);
    }
    Firings().clear();
    {
        SCOPED_TRACE("reversing at 0.5 plays back from the event without firing it again");
        AnimationState state;
        Start(state, clip, kWrapRepeat);
        Handler() = [](AnimationEvent& event, AnimationState& s)
        {
            // The test for a positive speed lets the handler reverse once only.
            if (event.time == 0.5f && s.GetSpeed() > 0)
                s.SetSpeed(-1.0f);
        };
        Advance(state, *target, 0.7);
        EXPECT_EQ(state.GetWrappedTime(), 0.5f);
        // 0.5 - 0.4 = 0.1, which passes 0.2 on the way back. The event at 0.5 is where the state
        // stands and has fired already.
        Advance(state, *target, 0.4);
        EXPECT_EQ(FiredTimes(), (std::vector<float>{0.2f, 0.5f, 0.2f}));
        EXPECT_NEAR(state.GetWrappedTime(), 0.1f, 1e-6f);
    }
    Firings().clear();
    {
        SCOPED_TRACE("a handler's time stands and the step fires nothing more");
        AnimationState state;
        Start(state, clip, kWrapRepeat);
        Handler() = [](AnimationEvent& event, AnimationState& s)
        {
            if (event.time == 0.2f)
                s.SetTime(0.05);
        };
        // Without the handler this step would end at 0.7 and fire 0.5 and 0.6 too. The time set
        // inside the firing must not be overwritten when the step finishes.
        Advance(state, *target, 0.7);
        EXPECT_EQ(FiredTimes(), (std::vector<float>{0.2f}));
        EXPECT_FLOAT_EQ(state.GetWrappedTime(), 0.05f);
    }
}

TEST_F(StateTest, InactiveTargetsAndUnknownModes)
{
    Component* hidden = MakeTarget(false);
    AnimationClip* clip = MakeClip(0, 1, {0.1f, 0.5f});
    AnimationState state;
    Start(state, clip, kWrapRepeat);
    Advance(state, *hidden, 0.75);
    EXPECT_TRUE(Firings().empty());
    // The clip's own firing call must respect an inactive target as well, not just the step of a
    // state.
    clip->FireEvents(*hidden, 0.0f, 1.0f);
    EXPECT_TRUE(Firings().empty());

    Component* target = MakeTarget();
    LogCapture log;
    AnimationState unknown;
    // With no rule for the mode, each step logs once, plays on unwrapped and fires nothing: two
    // steps of 0.75 give two messages and a time of 1.5.
    Start(unknown, clip, 3);
    Advance(unknown, *target, 0.75);
    Advance(unknown, *target, 0.75);
    EXPECT_EQ(log.Count("Unknown wrapMode"), 2);
    EXPECT_TRUE(Firings().empty());
    EXPECT_FLOAT_EQ(unknown.GetWrappedTime(), 1.5f);
    EXPECT_TRUE(unknown.IsEnabled());
}

// A length of 0 leaves nothing to divide by when passes are counted. The state rests on the start,
// and even the event lying exactly there does not fire.
TEST_F(StateTest, RangesOfNoLengthHoldTheStart)
{
    Component* target = MakeTarget();
    AnimationClip* clip = MakeClip(0.5f, 0.5f, {0.5f});
    for (int mode : {kWrapRepeat, kWrapMirror})
    {
        SCOPED_TRACE(mode);
        AnimationState state;
        Start(state, clip, mode);
        Firings().clear();
        Advance(state, *target, 0.75);
        Advance(state, *target, 0.75);
        EXPECT_EQ(state.GetWrappedTime(), 0.5f);
        EXPECT_TRUE(Firings().empty());
    }
}

TEST_F(StateTest, DestroyedClipsLeaveTheirStates)
{
    AnimationClip* clip = MakeClip(0, 2, {1.0f});
    AnimationState first, second;
    first.Init("Walk", clip, kWrapRepeat, false, 0.0);
    second.Init("Walk", clip, kWrapRepeat, false, 0.0);
    // Cleared so that the bit checked below can come only from the change of the clip.
    first.m_PendingBits = second.m_PendingBits = 0;
    clip->m_Events.clear();
    // The edit of the events reaches the states through this call; neither state is touched by the
    // test.
    clip->AwakeAfterLoad(0);
    EXPECT_FALSE(first.HasFlag(AnimationState::kClipHasEvents));
    EXPECT_EQ(first.m_PendingBits, AnimationState::kPendingRebind);
    Destroy(clip);
    // Two states on one clip check that the walk over the clip's list goes on after the first
    // state has let go.
    for (AnimationState* state : {&first, &second})
    {
        EXPECT_EQ(state->GetClip(), nullptr);
        EXPECT_FALSE(state->HasFlag(AnimationState::kClipHasEvents));
        EXPECT_TRUE(state->m_PendingBits & AnimationState::kPendingRebind);
        EXPECT_FALSE(state->Contributes());
    }
}

TEST_F(StateTest, EndPoseSamplesTheStopTime)
{
    AnimationClip* clip = MakeClip(0, 1);
    AnimationState state;
    Start(state, clip, kWrapRepeat);
    state.SetTime(0.8);
    state.m_Weight = 0.6f;
    // A length of 0 falls under the shortest-fade rule and runs at 100000 per second, so a single
    // step finishes it and stops the state.
    state.FadeTo(0.0f, 0.0f, true);
    ASSERT_TRUE(state.StepFade(0.1f, false));
    // The stop has rewound the time and cleared the weight and the enabled flag. This brings back
    // the saved 0.8 and lets the state contribute once more, until EndEndPose puts it back to
    // stopped.
    state.BeginEndPose();
    EXPECT_TRUE(state.Contributes());
    EXPECT_FLOAT_EQ(state.GetWrappedTime(), 0.8f);
    state.EndEndPose();
    EXPECT_FALSE(state.IsEnabled());
    EXPECT_EQ(state.GetWrappedTime(), 0.0f);
    EXPECT_EQ(state.GetWeight(), 0.0f);
}

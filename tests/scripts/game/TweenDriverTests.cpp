// Tweens on scene objects, frame by frame on the fixture's clock (20 ms a frame): moves, scales, rotations
// and value tweens with their start, update and complete callbacks sent by message, loops and ping-pong,
// the conflict check, stopping by name and kind, and pausing and resuming.
#include <cmath>

#include "GameScriptFixture.h"
#include "scripts/game/tween/TweenSupport.h"

namespace
{

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using V3 = VornaEngine_Vector3_t;
using GameObjectRef = VornaEngine_GameObject_t*;
using Log = std::vector<std::string>;

// Launches go through the driver's static calls and results are read back from the object's
// transform, the callback log and the two ways of counting. CountTweens without an object counts
// registry entries, while the form with an object counts the components on it; the two can differ
// until a frame ends.
class TweenDriverTest : public GameScriptTest
{
protected:
    void SetUp() override
    {
        GameScriptTest::SetUp();
        NamedScript("TweenDriver");
        NamedScript("TweenCallbackLog");
        // Registry and log are static, so what an earlier test left would alter the counts and the
        // first reading of Callbacks.
        Call_Game_TweenDriver_StopAllTweens();
        CallVirtual_System_Collections_ArrayList_Clear(Statics_Game_TweenCallbackLog()->entries);
    }
    void TearDown() override
    {
        // The tweens are stopped while the base fixture is still set up; its own TearDown comes
        // last.
        Call_Game_TweenDriver_StopAllTweens();
        GameScriptTest::TearDown();
    }

    // A scene object at a position, with the callback log on it.
    GameObjectRef Thing(V3 position = V3{0, 0, 0})
    {
        GameObject& holder = NewGameObject();
        auto* thing = Wrap<VornaEngine_GameObject_t>(&holder);
        // Callbacks are sent as messages to the tweened object, so the object needs the log
        // component to receive them.
        Call_VornaEngine_GameObject_AddComponent_System_Type(thing,
                                                             tween::TypeObject(zentu::gen::kType_Game_TweenCallbackLog));
        Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(tween::TransformOf(thing), position);
        return thing;
    }
    // A scene object with the callback log, as a child of another.
    GameObjectRef ChildOf(GameObject& parent, GameObject*& native)
    {
        // The native object is handed back through the reference so that a caller can go on
        // building the hierarchy, while the managed wrapper is returned for the driver calls.
        native = &NewGameObject();
        native->GetTransform().SetParent(&parent.GetTransform());
        auto* thing = Wrap<VornaEngine_GameObject_t>(native);
        Call_VornaEngine_GameObject_AddComponent_System_Type(thing,
                                                             tween::TypeObject(zentu::gen::kType_Game_TweenCallbackLog));
        return thing;
    }
    // Builds a managed Vector3 array, the form in which the path key takes its points, in the
    // order given.
    static ManagedArray* Path(std::initializer_list<V3> points)
    {
        ManagedArray* array = tween::NewArray(zentu::gen::kType_VornaEngine_Vector3, static_cast<int32_t>(points.size()));
        int32_t i = 0;
        for (V3 point : points)
            tween::At<V3>(array, i++) = point;
        return array;
    }
    static V3 PositionOf(GameObjectRef thing) { return tween::WorldPosition(tween::TransformOf(thing)); }
    // The local scale leaves out the parent's, so a child's own scale tween can be read while its
    // parent is scaling too. Positions are read in world space.
    static V3 ScaleOf(GameObjectRef thing) { return tween::LocalScale(tween::TransformOf(thing)); }
    static ManagedObject* Key(const char* text) { return tween::Obj(Str(text)); }
    static ManagedObject* F(float value) { return tween::BoxFloat(value); }
    static ManagedObject* Vec(float x, float y, float z) { return tween::BoxV3(V3{x, y, z}); }
    // Items alternate between key and value. A null item is stored as it is, which lets a test
    // pass a key whose value is null.
    static tween::Table* Args(std::initializer_list<ManagedObject*> items)
    {
        ManagedArray* list = tween::NewArray(zentu::gen::kType_System_Object, static_cast<int32_t>(items.size()));
        int32_t i = 0;
        for (ManagedObject* item : items)
            tween::At<ManagedObject*>(list, i++) = item;
        return Call_Game_TweenDriver_MakeTweenArgs_ObjectArray(list);
    }
    // The callbacks received since the last call.
    static Log Callbacks()
    {
        System_Collections_ArrayList_t* entries = Statics_Game_TweenCallbackLog()->entries;
        Log log;
        // The entries are copied into native strings before the list is cleared, so the returned
        // log stays valid whatever the script side does next.
        for (int32_t i = 0; i < CallVirtual_System_Collections_ArrayList_get_Count(entries); ++i)
            log.push_back(Text(reinterpret_cast<zentu::vm::ManagedString*>(
                CallVirtual_System_Collections_ArrayList_get_Item_Int32(entries, i))));
        CallVirtual_System_Collections_ArrayList_Clear(entries);
        return log;
    }
    // Adds to the table it is given and returns that table, so a launch can wrap its Args
    // directly.
    static tween::Table* WithCallbacks(tween::Table* args)
    {
        tween::Put(args, Str("onstart"), Key("OnTweenStart"));
        tween::Put(args, Str("onupdate"), Key("OnTweenUpdate"));
        tween::Put(args, Str("oncomplete"), Key("OnTweenComplete"));
        // The log's receivers take one argument; a message without one finds no receiver of that shape.
        tween::Put(args, Str("onstartparams"), Key("begin"));
        tween::Put(args, Str("onupdateparams"), Key("step"));
        tween::Put(args, Str("oncompleteparams"), Key("done"));
        return args;
    }
};

TEST_F(TweenDriverTest, MoveStepsFrameByFrameWithItsCallbacksInOrder)
{
    GameObjectRef thing = Thing();
    // 90 ms at 20 ms a frame: each step applies the progress of the step before (0, 2/9, 4/9, ...); the
    // fifth step passes the end, and the sixth frame finishes exactly on the end.
    Call_Game_TweenDriver_MoveTo_VornaEngine_GameObject_System_Collections_Hashtable(
        thing, WithCallbacks(Args({Key("position"), Vec(9, 0, 0), Key("time"), F(0.09f), Key("easetype"), Key("linear")})));
    EXPECT_TRUE(Callbacks().empty()) << "nothing before the first frame";
    // 9 units over 90 ms make 2 units for each 20 ms frame, beginning with 0 because the first
    // step applies progress 0.
    const float expected[] = {0.0f, 2.0f, 4.0f, 6.0f, 8.0f};
    for (int frame = 0; frame < 5; ++frame)
    {
        Frame();
        EXPECT_NEAR(PositionOf(thing).x, expected[frame], 1e-4f) << "frame " << frame + 1;
        const Log log = Callbacks();
        // The start message shares the first frame with the first update. Later frames carry one
        // update each.
        if (frame == 0)
            EXPECT_EQ(log, (Log{"OnTweenStart:begin", "OnTweenUpdate:step"}));
        else
            EXPECT_EQ(log, (Log{"OnTweenUpdate:step"})) << "frame " << frame + 1;
    }
    Frame();
    // Exact, because the finishing frame writes the target itself; the last interpolated position
    // was 8.
    EXPECT_EQ(PositionOf(thing).x, 9.0f);
    EXPECT_EQ(Callbacks(), (Log{"OnTweenComplete:done"}));
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 0) << "disposed at completion";
    Frames(2);
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens_VornaEngine_GameObject(thing), 0) << "destroyed at the frame's end";
    EXPECT_TRUE(Callbacks().empty());
    EXPECT_EQ(PositionOf(thing).x, 9.0f);
}

TEST_F(TweenDriverTest, ScaleAndRotationEndExactlyOnTheirTargets)
{
    GameObjectRef thing = Thing();
    // ExpoOut reaches 0.9990234375 of the way at 1; the completion writes the exact end.
    Call_Game_TweenDriver_ScaleTo_VornaEngine_GameObject_VornaEngine_Vector3_Single(thing, V3{3, 2, 1}, 0.05f);
    Call_Game_TweenDriver_RotateTo_VornaEngine_GameObject_System_Collections_Hashtable(
        thing, Args({Key("rotation"), Vec(0, 90, 0), Key("time"), F(0.05f), Key("easetype"), Key("LINEAR")}));
    Frame();
    EXPECT_EQ(ScaleOf(thing).x, 1.0f) << "the first step applies the start";
    // 20 ms of 50 ms is 0.4 a frame, so the third frame applies 0.8, and the fourth finishes
    // because progress has passed 1.
    Frames(2);
    // After two more steps the scale is at ExpoOut(0.8) = 1 + 2·(1 − 2^−8) and the rotation at 0.8 of 90.
    EXPECT_NEAR(ScaleOf(thing).x, 1.0f + 2.0f * (1.0f - 1.0f / 256.0f), 1e-4f);
    EXPECT_NEAR(tween::WorldEuler(tween::TransformOf(thing)).y, 72.0f, 1e-3f);
    Frame();
    const V3 scale = ScaleOf(thing);
    EXPECT_EQ(scale.x, 3.0f);
    EXPECT_EQ(scale.y, 2.0f);
    EXPECT_EQ(scale.z, 1.0f);
    // The scale is compared exactly above, but the angle is read back out of a rotation and needs
    // a tolerance.
    EXPECT_NEAR(tween::WorldEuler(tween::TransformOf(thing)).y, 90.0f, 1e-3f);
}

TEST_F(TweenDriverTest, RotateToTakesTheShortWayRound)
{
    GameObjectRef thing = Thing();
    // From 350 to 10 there are 20 degrees through 360 and 340 the other way. The long way would
    // stand at 180 half-way.
    tween::SetWorldEuler(tween::TransformOf(thing), V3{0, 350, 0});
    Call_Game_TweenDriver_RotateTo_VornaEngine_GameObject_System_Collections_Hashtable(
        thing, Args({Key("rotation"), Vec(0, 10, 0), Key("time"), F(0.04f), Key("easetype"), Key("linear")}));
    Frames(2);
    // Half-way from 350 towards 370 is 360, which reads back as 0.
    const float y = tween::WorldEuler(tween::TransformOf(thing)).y;
    // Rounding can leave the angle slightly above 0 or slightly below 360, so both ends of the
    // circle are accepted.
    EXPECT_TRUE(std::fabs(y) < 1e-3f || std::fabs(y - 360.0f) < 1e-3f) << y;
}

TEST_F(TweenDriverTest, ValueTweenReportsEveryStepAndTheExactEnd)
{
    GameObjectRef thing = Thing();
    // The start is a whole number and the end a float, and both have to be read as floats. No
    // onupdateparams is given, so the current value is sent as the argument of the update.
    Call_Game_TweenDriver_AnimateValue_VornaEngine_GameObject_System_Collections_Hashtable(
        thing, Args({Key("from"), tween::Box(zentu::gen::kType_System_Int32, 2), Key("to"), F(4.0f), Key("time"),
                     F(0.075f), Key("onupdate"), Key("OnTweenUpdate")}));
    // 20 ms of 75 ms is 4/15 a frame: four stepping frames, then the finishing one.
    Frames(5);
    // Linear by default, at the progress of the step before (0, 4/15, 8/15, 12/15), then the completion's own
    // update with exactly the end value.
    const Log log = Callbacks();
    const float expected[] = {2.0f, 2.0f + 8.0f / 15.0f, 2.0f + 16.0f / 15.0f, 3.6f, 4.0f};
    ASSERT_EQ(log.size(), 5u);
    for (size_t i = 0; i < log.size(); ++i)
    {
        // The prefix "OnTweenUpdate:" has 14 characters, so what follows from index 14 is the
        // value as text.
        ASSERT_EQ(log[i].rfind("OnTweenUpdate:", 0), 0u) << log[i];
        EXPECT_NEAR(std::stof(log[i].substr(14)), expected[i], 1e-4f) << log[i];
    }
    EXPECT_EQ(log.back(), "OnTweenUpdate:4");
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 0);

    // Capturing starts only now, so the messages looked for come from the two refused launches:
    // one with a start of an unsupported type, one without an update callback. Neither may leave a
    // registry entry.
    LogCapture errors;
    Call_Game_TweenDriver_AnimateValue_VornaEngine_GameObject_System_Collections_Hashtable(
        thing, Args({Key("from"), tween::Box(zentu::gen::kType_VornaEngine_Vector4, VornaEngine_Vector4_t{}), Key("to"),
                     F(1.0f), Key("onupdate"), Key("OnTweenUpdate")}));
    Call_Game_TweenDriver_AnimateValue_VornaEngine_GameObject_System_Collections_Hashtable(
        thing, Args({Key("from"), F(0.0f), Key("to"), F(1.0f)}));
    EXPECT_TRUE(errors.Contains("only works with float")) << errors.Text();
    EXPECT_TRUE(errors.Contains("requires an onupdate callback")) << errors.Text();
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 0);
}

TEST_F(TweenDriverTest, RepeatStartsOverFromTheStartAndSendsTheStartEveryCycle)
{
    GameObjectRef thing = Thing();
    Call_Game_TweenDriver_MoveTo_VornaEngine_GameObject_System_Collections_Hashtable(
        thing, WithCallbacks(Args({Key("position"), Vec(4, 0, 0), Key("time"), F(0.03f), Key("easetype"),
                                   Key("linear"), Key("looptype"), Key("repeat")})));
    // 20 ms of 30 ms is 2/3 a frame, so the second step stands at 4 · 2/3.
    Frames(2); // steps at 0 and 2/3
    EXPECT_NEAR(PositionOf(thing).x, 8.0f / 3.0f, 1e-4f);
    // Drops the messages of the first two frames so that the next reading holds the finishing
    // frame alone.
    Callbacks();
    Frame(); // finishes at the end, snaps back to the start and restarts
    EXPECT_EQ(PositionOf(thing).x, 0.0f);
    // The restart begins at once (no delay), before the completion is sent.
    EXPECT_EQ(Callbacks(), (Log{"OnTweenStart:begin", "OnTweenComplete:done"}));
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 1) << "a looping tween stays registered";
    // The new cycle applies progress 0 again before 2/3, so it takes two frames to reach the same
    // place as in the first cycle.
    Frames(2);
    EXPECT_NEAR(PositionOf(thing).x, 8.0f / 3.0f, 1e-4f);
}

TEST_F(TweenDriverTest, PingPongRunsBackFromTheEnd)
{
    GameObjectRef thing = Thing();
    Call_Game_TweenDriver_MoveTo_VornaEngine_GameObject_System_Collections_Hashtable(
        thing, Args({Key("position"), Vec(4, 0, 0), Key("time"), F(0.03f), Key("easetype"), Key("linear"),
                     Key("looptype"), Key("PingPong")}));
    // Steps at 0 and 2/3, then the finish. Unlike a repeat, the object stays on the end and is not
    // put back to the start.
    Frames(3);
    EXPECT_EQ(PositionOf(thing).x, 4.0f) << "forward cycle finished on the end";
    Frame(); // the backward cycle's first step applies progress 1
    EXPECT_EQ(PositionOf(thing).x, 4.0f);
    Frame();
    // Going back, the second step applies 1 − 2/3 = 1/3 of the way, which is 4/3.
    EXPECT_NEAR(PositionOf(thing).x, 4.0f / 3.0f, 1e-4f);
    Frame();
    EXPECT_EQ(PositionOf(thing).x, 0.0f) << "backward cycle finished on the start";
    // The forward cycle opens with a step at 0, so the position of 8/3 comes with the second
    // frame.
    Frames(2);
    EXPECT_NEAR(PositionOf(thing).x, 8.0f / 3.0f, 1e-4f) << "and forward again";
}

TEST_F(TweenDriverTest, AnEqualTweenLeavesTheRunningOneAndAnotherTargetReplacesIt)
{
    GameObjectRef thing = Thing();
    // Launches differ in the target's x and in nothing else, so that value alone decides whether a
    // second tween counts as equal.
    auto launch = [&](float x) {
        Call_Game_TweenDriver_MoveTo_VornaEngine_GameObject_System_Collections_Hashtable(
            thing, Args({Key("position"), Vec(x, 0, 0), Key("time"), F(1.0f), Key("easetype"), Key("linear")}));
    };
    launch(5.0f);
    // The launch only adds the tween; the comparison with running tweens is made when it begins,
    // so each launch is followed by a frame before the count is read.
    Frame();
    launch(5.0f);
    Frame();
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 1) << "the duplicate disposed of itself";
    launch(-5.0f);
    Frames(3);
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 1) << "the new target replaced the running tween";
    // The first tween had brought x to 5 · 0.02 = 0.1 and could only raise it further, so a
    // smaller value shows that the new one is in charge.
    EXPECT_LT(PositionOf(thing).x, 0.1f);
}

TEST_F(TweenDriverTest, StopByNameAndByKind)
{
    GameObjectRef first = Thing();
    GameObjectRef second = Thing();
    Call_Game_TweenDriver_MoveTo_VornaEngine_GameObject_System_Collections_Hashtable(
        first, Args({Key("position"), Vec(5, 0, 0), Key("name"), Key("Slide")}));
    Call_Game_TweenDriver_MoveBy_VornaEngine_GameObject_System_Collections_Hashtable(
        first, Args({Key("amount"), Vec(0, 1, 0), Key("name"), Key("Lift")}));
    Call_Game_TweenDriver_ScaleTo_VornaEngine_GameObject_System_Collections_Hashtable(
        second, Args({Key("scale"), Vec(2, 2, 2), Key("name"), Key("Slide")}));
    Call_Game_TweenDriver_MoveAdd_VornaEngine_GameObject_System_Collections_Hashtable(
        second, Args({Key("amount"), Vec(1, 0, 0)}));
    ASSERT_EQ(Call_Game_TweenDriver_CountTweens(), 4);
    // A kind is matched from its beginning: "move" covers MoveTo, MoveBy and MoveAdd, and leaves
    // out ScaleTo.
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens_String(Str("move")), 3);
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens_String(Str("MoveTo")), 1) << "kinds compare without case";
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens_String(Str("movetoo")), 0) << "a longer kind matches nothing";
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens_VornaEngine_GameObject_String(second, Str("scale")), 1);

    Call_Game_TweenDriver_StopTweensByName_String(Str("slide"));
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 4) << "names compare with case";
    // The name is shared by the move on the first object and the scale on the second, so stopping
    // it takes one tween from each and ignores their kinds.
    Call_Game_TweenDriver_StopTweensByName_String(Str("Slide"));
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 2);
    // The registry has already dropped the stopped move, but its component is still attached until
    // the frame ends.
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens_VornaEngine_GameObject(first), 2) << "components go at the frame's end";
    Frame();
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens_VornaEngine_GameObject(first), 1);
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens_VornaEngine_GameObject(second), 1);

    // The full kind takes only the MoveAdd of the second object. The MoveBy named "Lift" is left
    // for the shorter "Move" below.
    Call_Game_TweenDriver_StopTweens_String(Str("moveadd"));
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 1);
    Call_Game_TweenDriver_StopTweens_String(Str("Move"));
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 0);
}

TEST_F(TweenDriverTest, StopWithChildrenReachesTheWholeHierarchy)
{
    GameObject& parent = NewGameObject();
    GameObject& child = NewGameObject();
    GameObject& grandchild = NewGameObject();
    child.GetTransform().SetParent(&parent.GetTransform());
    grandchild.GetTransform().SetParent(&child.GetTransform());
    auto* top = Wrap<VornaEngine_GameObject_t>(&parent);
    auto* bottom = Wrap<VornaEngine_GameObject_t>(&grandchild);
    // The tween sits on the grandchild alone, two levels below the object that is stopped, so a
    // search that ended at direct children would miss it.
    Call_Game_TweenDriver_MoveBy_VornaEngine_GameObject_VornaEngine_Vector3_Single(bottom, V3{1, 0, 0}, 1.0f);
    // Without the children flag only the top object's own tweens are stopped, and it has none.
    Call_Game_TweenDriver_StopTweens_VornaEngine_GameObject_Boolean(top, false);
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 1);
    Call_Game_TweenDriver_StopTweens_VornaEngine_GameObject_Boolean(top, true);
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 0);
}

TEST_F(TweenDriverTest, PauseHoldsARunningTweenAndResumeGoesOnFromItsProgress)
{
    GameObjectRef thing = Thing();
    Call_Game_TweenDriver_MoveTo_VornaEngine_GameObject_System_Collections_Hashtable(
        thing, Args({Key("position"), Vec(10, 0, 0), Key("time"), F(0.1f), Key("easetype"), Key("linear")}));
    // 20 ms of 100 ms is 0.2 a frame, and the third step applies 0.4 of 10.
    Frames(3);
    EXPECT_NEAR(PositionOf(thing).x, 4.0f, 1e-4f);
    Call_Game_TweenDriver_PauseTweens_VornaEngine_GameObject(thing);
    // Ten frames are 200 ms, twice the whole duration. If the paused time counted, the tween would
    // be finished on resuming.
    Frames(10);
    EXPECT_NEAR(PositionOf(thing).x, 4.0f, 1e-4f) << "a paused tween does not step";
    Call_Game_TweenDriver_ResumeTweens_VornaEngine_GameObject(thing);
    Frame();
    // The step after resuming applies 0.6, the progress that was due next when the pause came.
    EXPECT_NEAR(PositionOf(thing).x, 6.0f, 1e-4f);
    // Resuming a tween that runs changes nothing.
    Call_Game_TweenDriver_ResumeAllTweens();
    Frame();
    EXPECT_NEAR(PositionOf(thing).x, 8.0f, 1e-4f);
}

TEST_F(TweenDriverTest, PauseDuringTheDelayKeepsWhatIsLeftOfIt)
{
    GameObjectRef thing = Thing();
    Call_Game_TweenDriver_MoveTo_VornaEngine_GameObject_System_Collections_Hashtable(
        thing, WithCallbacks(Args({Key("position"), Vec(10, 0, 0), Key("time"), F(1.0f), Key("delay"), F(0.1f),
                                   Key("easetype"), Key("linear")})));
    // 40 ms of the 100 ms delay pass before the pause.
    Frames(2);
    Call_Game_TweenDriver_PauseAllTweens_String(Str("move"));
    // 400 ms would be more than enough to use up the delay if it went on running.
    Frames(20);
    EXPECT_TRUE(Callbacks().empty()) << "a paused delay does not run out";
    Call_Game_TweenDriver_ResumeAllTweens_String(Str(""));
    // About 0.06 s of the delay are left: three frames more, not five, and not at once.
    Frame();
    EXPECT_TRUE(Callbacks().empty());
    // Starts at 1 for the frame already run above. The bound of 10 ends the loop if the start
    // never arrives, and the range check below then fails.
    int frames = 1;
    Log log;
    while (log.empty() && frames < 10)
    {
        Frame();
        ++frames;
        log = Callbacks();
    }
    // 60 ms are three frames, and one more is allowed because the wait is checked once a frame. A
    // delay begun anew would need at least five.
    EXPECT_GE(frames, 3);
    EXPECT_LE(frames, 4);
    ASSERT_FALSE(log.empty());
    // Only the first entry is checked, since an update may arrive in the same frame as the start.
    EXPECT_EQ(log.front(), "OnTweenStart:begin");
}

TEST_F(TweenDriverTest, SettingsGivenAsTextAreMatchedWithoutCase)
{
    GameObjectRef thing = Thing();
    LogCapture log;
    // An ease that names no curve falls back to ExpoOut with a warning; a loop kind that names none plays once.
    Call_Game_TweenDriver_MoveTo_VornaEngine_GameObject_System_Collections_Hashtable(
        thing, Args({Key("position"), Vec(8, 0, 0), Key("time"), F(0.04f), Key("easetype"), Key("wobbly"),
                     Key("looptype"), Key("forever")}));
    EXPECT_TRUE(log.Contains("Unsupported ease type")) << log.Text();
    EXPECT_TRUE(log.Contains("Unsupported loop type")) << log.Text();
    // The second frame applies 1/2. On ExpoOut that gives 7.75, where a linear tween would stand
    // at 4, so the position proves which curve was chosen.
    Frames(2);
    // ExpoOut at 1/2: 8 · (1 − 2^−5).
    EXPECT_NEAR(PositionOf(thing).x, 8.0f * (1.0f - 1.0f / 32.0f), 1e-3f);
    Frames(2);
    EXPECT_EQ(PositionOf(thing).x, 8.0f);
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 0) << "played once";
}

TEST_F(TweenDriverTest, MoveFromPlacesTheObjectAtOnceAndTweensItBack)
{
    GameObjectRef thing = Thing(V3{1, 2, 3});
    // Only x is given, so the start takes y and z from where the object stands. The target is the
    // original place (1, 2, 3).
    Call_Game_TweenDriver_MoveFrom_VornaEngine_GameObject_System_Collections_Hashtable(
        thing, Args({Key("x"), F(-4.0f), Key("time"), F(0.04f)}));
    V3 now = PositionOf(thing);
    EXPECT_EQ(now.x, -4.0f);
    EXPECT_EQ(now.y, 2.0f);
    EXPECT_EQ(now.z, 3.0f);
    Frames(4);
    now = PositionOf(thing);
    EXPECT_EQ(now.x, 1.0f);
    EXPECT_EQ(now.y, 2.0f);
}

// Random.Range(min, max) of the generator's next draw: e·min + (1 − e)·max with e made from the draw's
// low 23 bits times 1.192093e-7.
float RangeOfNextDraw(float min, float max)
{
    // The result leans the opposite way to the draw: e = 0 gives max, and e close to 1 gives min.
    // Each call uses up one draw, so callers have to ask in the same order as the code they are
    // compared with.
    const float e = static_cast<float>(ScriptRandomNext() & 0x7FFFFFu) * 1.192093e-7f;
    return e * min + (1.0f - e) * max;
}

TEST_F(TweenDriverTest, PunchAndShakeComeBackToTheirStart)
{
    GameObjectRef punched = Thing(V3{1, 1, 1});
    GameObjectRef shaken = Thing(V3{-1, 0, 0});
    // A given ease does not hold for a punch.
    Call_Game_TweenDriver_PunchPosition_VornaEngine_GameObject_System_Collections_Hashtable(
        punched, Args({Key("amount"), Vec(2, 0, 0), Key("time"), F(0.1f), Key("easetype"), Key("linear")}));
    Call_Game_TweenDriver_ShakePosition_VornaEngine_GameObject_VornaEngine_Vector3_Single(shaken, V3{0.5f, 0.25f, 0.125f},
                                                                                          0.1f);
    // The first step applies progress 0, so it is run before the seed is set and its draws do not
    // matter.
    Frame();
    // The second step applies p = 0.2: each offset is drawn in x, y, z order between ±0.8 × the amount,
    // from the start. The punch draws nothing.
    constexpr uint32_t kShakeSeed = 4242u;
    // Seeding directly before the frame fixes the draws of the shake's step. Seeding again with
    // the same value afterwards replays them for the expected offsets.
    ScriptRandomSetSeed(kShakeSeed);
    Frame();
    ScriptRandomSetSeed(kShakeSeed);
    // The range shrinks as progress grows: at 0.2 the factor is 0.8, so x is drawn within ±0.4, y
    // within ±0.2 and z within ±0.1.
    const float k = 1.0f - 0.2f;
    const float dx = RangeOfNextDraw(-(k * 0.5f), k * 0.5f);
    const float dy = RangeOfNextDraw(-(k * 0.25f), k * 0.25f);
    const float dz = RangeOfNextDraw(-(k * 0.125f), k * 0.125f);
    // The punch at 0.2: 2^−2 · 2 · sin(0.2 · 2π / 0.3) = −0.433013 along x.
    EXPECT_NEAR(PositionOf(punched).x, 1.0f - 0.4330127f, 1e-4f);
    // The amount has no y part, so the punch leaves that axis alone.
    EXPECT_EQ(PositionOf(punched).y, 1.0f);
    const V3 jitter = PositionOf(shaken);
    EXPECT_NEAR(jitter.x, -1.0f + dx, 1e-6f);
    EXPECT_NEAR(jitter.y, dy, 1e-6f);
    EXPECT_NEAR(jitter.z, dz, 1e-6f);
    EXPECT_NE(jitter.z, 0.0f) << "every axis with an amount is shaken";
    // Enough to pass the rest of the 100 ms. The shake ends exactly on its start, while the punch
    // is allowed a small rounding error.
    Frames(5);
    EXPECT_NEAR(PositionOf(punched).x, 1.0f, 1e-5f);
    EXPECT_EQ(PositionOf(shaken).x, -1.0f);
    EXPECT_EQ(PositionOf(shaken).y, 0.0f);
    EXPECT_EQ(PositionOf(shaken).z, 0.0f);
}

// Pausing and resuming by kind, with and without the children, and for every tween; stopping by name on
// one object and on its hierarchy. A parent scaling and moving and its child scaling, over 1 s, linear:
// a running step applies the progress of the step before, 0.02 more each frame.
TEST_F(TweenDriverTest, PauseResumeAndStopByNameReachTheChildrenWhenAsked)
{
    GameObject& parentNative = NewGameObject();
    GameObjectRef parent = Wrap<VornaEngine_GameObject_t>(&parentNative);
    GameObject* childNative = nullptr;
    GameObjectRef child = ChildOf(parentNative, childNative);
    // The names are chosen to cross the hierarchy: "Grow" is on the parent and on the child,
    // "Slide" on the parent alone.
    auto tweenArgs = [&](const char* key, ManagedObject* value, const char* name) {
        return Args({Key(key), value, Key("time"), F(1.0f), Key("easetype"), Key("linear"), Key("name"), Key(name)});
    };
    Call_Game_TweenDriver_ScaleTo_VornaEngine_GameObject_System_Collections_Hashtable(
        parent, tweenArgs("scale", Vec(3, 3, 3), "Grow"));
    Call_Game_TweenDriver_MoveTo_VornaEngine_GameObject_System_Collections_Hashtable(
        parent, tweenArgs("position", Vec(10, 0, 0), "Slide"));
    Call_Game_TweenDriver_ScaleTo_VornaEngine_GameObject_System_Collections_Hashtable(
        child, tweenArgs("scale", Vec(3, 3, 3), "Grow"));
    ASSERT_EQ(Call_Game_TweenDriver_CountTweens(), 3);
    struct Expected
    {
        float parentScale, parentX, childScale;
    };
    // Checks all three tweens at every stage, so a pause or resume that reaches too far or not far
    // enough shows up at once. From 1 to 3 a scale gains 0.04 a frame, and the move gains 0.2.
    auto expect = [&](Expected e, const char* when) {
        EXPECT_NEAR(ScaleOf(parent).x, e.parentScale, 1e-4f) << when;
        EXPECT_NEAR(PositionOf(parent).x, e.parentX, 1e-4f) << when;
        EXPECT_NEAR(ScaleOf(child).x, e.childScale, 1e-4f) << when;
    };
    Frame();
    expect({1.0f, 0.0f, 1.0f}, "the first step applies 0");

    Call_Game_TweenDriver_PauseTweens_VornaEngine_GameObject_String_Boolean(parent, Str("scale"), true);
    Frames(2);
    expect({1.0f, 0.4f, 1.0f}, "both scales paused, the move goes on");

    // The kind is written in capitals and still matches. With the children flag off, the child's
    // scale remains paused.
    Call_Game_TweenDriver_ResumeTweens_VornaEngine_GameObject_String_Boolean(parent, Str("SCALE"), false);
    Frame();
    expect({1.04f, 0.6f, 1.0f}, "the parent's scale resumed from its progress, the child's still paused");

    // Without a kind this covers every tween of the hierarchy; those of the parent that are
    // already running just take their next step.
    Call_Game_TweenDriver_ResumeTweens_VornaEngine_GameObject_Boolean(parent, true);
    Frame();
    expect({1.08f, 0.8f, 1.04f}, "the child resumed with the hierarchy");

    Call_Game_TweenDriver_PauseTweens_VornaEngine_GameObject_Boolean(parent, false);
    Frame();
    expect({1.08f, 0.8f, 1.08f}, "only the parent paused");

    // The child's tween is a ScaleTo, one letter shorter than the kind asked for, so it goes on to
    // its next step of 1.12.
    Call_Game_TweenDriver_PauseTweens_VornaEngine_GameObject_String(child, Str("scaletoo"));
    Frame();
    expect({1.08f, 0.8f, 1.12f}, "a kind longer than the tween's pauses nothing");

    Call_Game_TweenDriver_PauseAllTweens();
    Frame();
    expect({1.08f, 0.8f, 1.12f}, "everything paused");

    Call_Game_TweenDriver_ResumeAllTweens();
    Frame();
    // Each tween goes on from its own progress: 0.06 for the parent's scale, 0.1 for the move and
    // 0.08 for the child's scale.
    expect({1.12f, 1.0f, 1.16f}, "everything resumed");

    Call_Game_TweenDriver_StopTweensByName_VornaEngine_GameObject_String(parent, Str("Grow"));
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 2) << "the parent's own scale only";
    Call_Game_TweenDriver_StopTweensByName_VornaEngine_GameObject_String_Boolean(parent, Str("grow"), true);
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 2) << "names compare with case";
    // The parent's own "Grow" went with the first call, so without the flag there is nothing left
    // to stop.
    Call_Game_TweenDriver_StopTweensByName_VornaEngine_GameObject_String_Boolean(parent, Str("Grow"), false);
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 2) << "the child is left without the hierarchy";
    Call_Game_TweenDriver_StopTweensByName_VornaEngine_GameObject_String_Boolean(parent, Str("Grow"), true);
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 1);
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens_String(Str("move")), 1) << "the slide runs on";
    Frame();
    expect({1.12f, 1.2f, 1.16f}, "the stopped scales stay where they were");
}

// The list form faces the point at once and turns back to where the object faced; Prewarm runs a move of
// length zero that starts and ends at once.
TEST_F(TweenDriverTest, LookFromListFormAndPrewarm)
{
    GameObjectRef looker = Thing();
    Call_Game_TweenDriver_LookFrom_VornaEngine_GameObject_VornaEngine_Vector3_Single(looker, V3{-10, 0, 10}, 0.04f);
    // The heading reads as 315 in the range 0 to 360; std::remainder brings it to −45, so the
    // check does not depend on which form is returned.
    EXPECT_NEAR(std::remainder(tween::WorldEuler(tween::TransformOf(looker)).y, 360.0f), -45.0f, 1e-3f)
        << "facing (-10, 0, 10) at once";
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens_String(Str("rotateto")), 1) << "a rotation back";
    Frames(4);
    EXPECT_NEAR(std::remainder(tween::WorldEuler(tween::TransformOf(looker)).y, 360.0f), 0.0f, 1e-3f);
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 0);

    GameObjectRef warmed = Thing(V3{2, 3, 4});
    Call_Game_TweenDriver_Prewarm_VornaEngine_GameObject(warmed);
    // Prewarm goes through an ordinary MoveBy, so it is registered and counted like any other
    // tween until it has run.
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens_String(Str("moveby")), 1);
    Frames(2);
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 0);
    // Exact values, as a move of zero length must leave no rounding behind.
    const V3 at = PositionOf(warmed);
    EXPECT_EQ(at.x, 2.0f);
    EXPECT_EQ(at.y, 3.0f);
    EXPECT_EQ(at.z, 4.0f);
}

TEST_F(TweenDriverTest, PathTweensFollowTheCurveWithALeadInFromWhereTheObjectStands)
{
    // Evenly spaced points on a line: the curve runs along it in proportion to the fraction.
    GameObjectRef onPath = Thing();
    GameObjectRef before = Thing(V3{-2, 0, 0});
    GameObjectRef noLeadIn = Thing(V3{-2, 0, 0});
    auto launch = [&](GameObjectRef thing, bool moveToPath) {
        // All three get the same points, 2 units apart, and differ only in where the object stands
        // and in the lead-in.
        tween::Table* args = Args({Key("path"), tween::Obj(Path({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}})), Key("time"),
                                   F(0.09f), Key("easetype"), Key("linear")});
        // The key is left out when the lead-in is wanted, so the other two launches check the
        // default.
        if (!moveToPath)
            tween::Put(args, Str("movetopath"), tween::BoxBool(false));
        Call_Game_TweenDriver_MoveTo_VornaEngine_GameObject_System_Collections_Hashtable(thing, args);
    };
    launch(onPath, true);
    launch(before, true);
    launch(noLeadIn, false);
    Frame();
    EXPECT_NEAR(PositionOf(onPath).x, 0.0f, 1e-5f);
    EXPECT_NEAR(PositionOf(before).x, -2.0f, 1e-5f) << "the path starts where the object stands";
    EXPECT_NEAR(PositionOf(noLeadIn).x, 0.0f, 1e-5f) << "without the lead-in the object jumps to the first point";
    Frames(2);
    EXPECT_NEAR(PositionOf(onPath).x, 4.0f * 4.0f / 9.0f, 1e-4f);
    // With the lead-in the curve has a fourth point at −2, still 2 units from the next, and is 6
    // units long. At 4/9 that is −2 + 2.667 = 0.667, against 1.778 for the object that began on
    // the path.
    EXPECT_NEAR(PositionOf(before).x, -2.0f + 6.0f * 4.0f / 9.0f, 1e-4f);
    // Steps at 6/9 and 8/9, then the finish on the last point.
    Frames(3);
    EXPECT_NEAR(PositionOf(onPath).x, 4.0f, 1e-5f);
    EXPECT_NEAR(PositionOf(before).x, 4.0f, 1e-5f);
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 0);
}

TEST_F(TweenDriverTest, SpeedReplacesTheDuration)
{
    GameObjectRef thing = Thing();
    // From (0, 0, 0) to (3, 4, 0) at 10 units a second lasts 0.5 s whatever the time says.
    Call_Game_TweenDriver_MoveTo_VornaEngine_GameObject_System_Collections_Hashtable(
        thing, Args({Key("position"), Vec(3, 4, 0), Key("speed"), F(10.0f), Key("time"), F(100.0f), Key("easetype"),
                     Key("linear")}));
    Frames(2);
    // 20 ms of 0.5 s is 0.04, the progress of the second step. With the given time of 100 s it
    // would be 0.0002, and the object would hardly have moved.
    EXPECT_NEAR(PositionOf(thing).x, 3.0f * 0.04f, 1e-5f);
    EXPECT_NEAR(PositionOf(thing).y, 4.0f * 0.04f, 1e-5f);
}

TEST_F(TweenDriverTest, ColourTweensSpreadToChildrenWhichSendNoCallbacks)
{
    GameObject& parentNative = NewGameObject();
    auto* parent = Wrap<VornaEngine_GameObject_t>(&parentNative);
    Call_VornaEngine_GameObject_AddComponent_System_Type(parent,
                                                         tween::TypeObject(zentu::gen::kType_Game_TweenCallbackLog));
    GameObject* firstNative = nullptr;
    GameObject* secondNative = nullptr;
    // Both children carry the log component too, so a callback sent from one of them would appear
    // in the same list.
    GameObjectRef first = ChildOf(parentNative, firstNative);
    GameObjectRef second = ChildOf(parentNative, secondNative);
    Call_Game_TweenDriver_ColorTo_VornaEngine_GameObject_System_Collections_Hashtable(
        parent, WithCallbacks(Args({Key("alpha"), F(0.0f), Key("time"), F(0.04f)})));
    // One tween for the parent and one for each child. The objects have no colour holder, yet
    // their tweens are registered and run to the end.
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 3);
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens_VornaEngine_GameObject_String(first, Str("colorto")), 1);
    // The registry has its newest entry in front: the children are launched before the parent, so
    // entry 0 is the parent's and entry 1 a child's.
    EXPECT_TRUE(tween::Has(tween::RegistryEntry(1), Str("ischild")));
    EXPECT_FALSE(tween::Has(tween::RegistryEntry(0), Str("ischild"))) << "the object's own tween is launched last";
    Frame();
    EXPECT_EQ(Callbacks(), (Log{"OnTweenStart:begin", "OnTweenUpdate:step"})) << "only the object's own tween calls";
    Frames(4);
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 0);
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens_VornaEngine_GameObject(second), 0);

    Call_Game_TweenDriver_FadeTo_VornaEngine_GameObject_System_Collections_Hashtable(
        parent, Args({Key("alpha"), F(0.5f), Key("includechildren"), tween::BoxBool(false)}));
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 1);
}

TEST_F(TweenDriverTest, ACallbackThatIsNoTextEndsTheTweenAndKeepsItsEntry)
{
    GameObjectRef thing = Thing();
    LogCapture log;
    // The onstart value is a boxed float and not a method name, which is noticed when the tween
    // begins and tries to send it.
    Call_Game_TweenDriver_MoveBy_VornaEngine_GameObject_System_Collections_Hashtable(
        thing, Args({Key("amount"), Vec(1, 0, 0), Key("onstart"), F(3.0f)}));
    Frames(2);
    EXPECT_TRUE(log.Contains("Callback method references must be passed as a String")) << log.Text();
    // The two counts part here: the component has gone from the object, while the registry entry
    // stays until StopAllTweens clears it.
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens_VornaEngine_GameObject(thing), 0);
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 1);
    Call_Game_TweenDriver_StopAllTweens();
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 0);
}

TEST_F(TweenDriverTest, LookToTurnsTowardsAPointAndLookFromTurnsBackFromFacingIt)
{
    GameObjectRef turner = Thing();
    // The point (10, 0, 10) lies at a heading of 45 degrees from the origin, so half of the 40 ms
    // gives 22.5.
    Call_Game_TweenDriver_LookTo_VornaEngine_GameObject_System_Collections_Hashtable(
        turner, Args({Key("looktarget"), Vec(10, 0, 10), Key("time"), F(0.04f), Key("easetype"), Key("linear")}));
    Frames(2);
    EXPECT_NEAR(tween::WorldEuler(tween::TransformOf(turner)).y, 22.5f, 1e-3f);
    Frames(2);
    EXPECT_NEAR(tween::WorldEuler(tween::TransformOf(turner)).y, 45.0f, 1e-3f);

    // Facing (10, 5, 10) would also pitch; kept to the y axis only the heading turns.
    GameObjectRef looker = Thing();
    Call_Game_TweenDriver_LookFrom_VornaEngine_GameObject_System_Collections_Hashtable(
        looker, Args({Key("looktarget"), Vec(10, 5, 10), Key("axis"), Key("y"), Key("time"), F(0.04f), Key("easetype"),
                      Key("linear")}));
    V3 facing = tween::WorldEuler(tween::TransformOf(looker));
    EXPECT_NEAR(facing.y, 45.0f, 1e-3f) << "turned at once";
    // The point lies 5 units above the object, so the unrestricted rotation would have an x part
    // as well. The remainder lets an angle just below 360 count as 0.
    EXPECT_NEAR(std::remainder(facing.x, 360.0f), 0.0f, 1e-3f);
    Frames(4);
    facing = tween::WorldEuler(tween::TransformOf(looker));
    EXPECT_NEAR(std::remainder(facing.y, 360.0f), 0.0f, 1e-3f) << "and turned back";

    Call_Game_TweenDriver_LookFrom_VornaEngine_GameObject_System_Collections_Hashtable(looker, Args({Key("time"), F(1.0f)}));
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens_VornaEngine_GameObject(looker), 0) << "no look target, no tween";
}

TEST_F(TweenDriverTest, ColorFromTakesTheAmountAsTheStartAlphaAndSpreadsToChildren)
{
    GameObject& parentNative = NewGameObject();
    auto* parent = Wrap<VornaEngine_GameObject_t>(&parentNative);
    GameObject* childNative = nullptr;
    ChildOf(parentNative, childNative);
    // Both keys for the start alpha are given. The amount is used and removed, and the alpha key
    // stays in the table unread.
    Call_Game_TweenDriver_ColorFrom_VornaEngine_GameObject_System_Collections_Hashtable(
        parent, Args({Key("amount"), F(0.0f), Key("alpha"), F(0.5f), Key("time"), F(0.04f)}));
    // Asserted, because the entries 0 and 1 are read from the registry below.
    ASSERT_EQ(Call_Game_TweenDriver_CountTweens(), 2);
    tween::Table* own = tween::RegistryEntry(0);
    EXPECT_FALSE(tween::Has(own, Str("amount"))) << "the amount became the start alpha";
    EXPECT_TRUE(tween::Has(own, Str("alpha"))) << "only one of the two is taken";
    // The launch puts a complete colour into the table, although the caller gave none.
    EXPECT_TRUE(tween::IsExactly(tween::Get(own, Str("color")), zentu::gen::kType_VornaEngine_Color));
    EXPECT_EQ(Text(tween::GetText(own, Str("type"))), "color");
    EXPECT_TRUE(tween::IsExactly(tween::Get(own, Str("easetype")), zentu::gen::kType_Game_EaseKind)) << "Linear added";
    EXPECT_TRUE(tween::Has(tween::RegistryEntry(1), Str("ischild")));
    Frames(4);
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 0);
}

TEST_F(TweenDriverTest, TheConflictCheckComparesNullValuesWithoutFailing)
{
    GameObjectRef thing = Thing();
    auto launch = [&] {
        // The name key is present with a null value, so comparing the two tables has to compare
        // null with null. Every other value is equal too, which makes the second launch a
        // duplicate.
        Call_Game_TweenDriver_MoveTo_VornaEngine_GameObject_System_Collections_Hashtable(
            thing, Args({Key("position"), Vec(5, 0, 0), Key("name"), nullptr, Key("time"), F(1.0f)}));
    };
    LogCapture log;
    launch();
    Frame();
    launch();
    Frame();
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 1) << "equal tables, nulls included: the second one goes";
    // An exception inside the script would be logged and not stop the test, so the log is searched
    // for it.
    EXPECT_FALSE(log.Contains("NullReferenceException")) << log.Text();
}

} // namespace

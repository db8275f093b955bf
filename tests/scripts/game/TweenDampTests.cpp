// The damped per-call updates at the fixture's frame time of 20 ms: one critically damped step per call with
// a fresh zero velocity, towards a position, a scale or a rotation; and the linear approaches.
#include <cmath>

#include "GameScriptFixture.h"
#include "scripts/game/tween/TweenSupport.h"

namespace
{

using V3 = VornaEngine_Vector3_t;

class TweenDampTest : public GameScriptTest
{
protected:
    VornaEngine_GameObject_t* Thing(V3 position)
    {
        auto* thing = Wrap<VornaEngine_GameObject_t>(&NewGameObject());
        Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(tween::TransformOf(thing), position);
        return thing;
    }
    static tween::Table* Table() { return New_System_Collections_Hashtable(); }
};

// With Δt = 0.02 and smoothing time s, x = 2Δt/s and one step keeps (1 + x)/(1 + x + 0.48x² + 0.235x³) of the
// distance: 0.8080736 for s = 0.05 (x = 0.8), 0.9384384 for s = 0.1 (x = 0.4).
constexpr float kKeptAtDefault = 0.8080736f;
constexpr float kKeptAtTwoSeconds = 0.9384384f;

TEST_F(TweenDampTest, PositionCoversAFixedShareOfTheRestEachCall)
{
    ASSERT_NEAR(Call_VornaEngine_Time_get_deltaTime(), 0.02f, 1e-6f);
    auto* thing = Thing(V3{10, 0, -10});
    Call_Game_TweenDriver_DampPosition_VornaEngine_GameObject_VornaEngine_Vector3_Single(thing, V3{0, 0, 0}, 0.0f);
    // Time 0 gives smoothing time 0, which the step raises to 0.0001: x = 400 keeps about 2.6e-5 of the way.
    EXPECT_NEAR(tween::WorldPosition(tween::TransformOf(thing)).x, 10.0f * 401.0f / (401.0f + 76800.0f + 15040000.0f),
                1e-5f);

    thing = Thing(V3{10, 0, -10});
    tween::Table* args = Table();
    tween::Put(args, Str("position"), tween::BoxV3(V3{0, 0, 0}));
    Call_Game_TweenDriver_DampPosition_VornaEngine_GameObject_System_Collections_Hashtable(thing, args);
    V3 p = tween::WorldPosition(tween::TransformOf(thing));
    EXPECT_NEAR(p.x, 10.0f * kKeptAtDefault, 1e-4f);
    EXPECT_NEAR(p.z, -10.0f * kKeptAtDefault, 1e-4f);
    Call_Game_TweenDriver_DampPosition_VornaEngine_GameObject_System_Collections_Hashtable(thing, args);
    p = tween::WorldPosition(tween::TransformOf(thing));
    EXPECT_NEAR(p.x, 10.0f * kKeptAtDefault * kKeptAtDefault, 1e-4f) << "no velocity is carried over";

    // A whole number of seconds is read as a float: time 2 gives s = 0.1.
    auto* slower = Thing(V3{10, 0, 0});
    tween::Table* timed = Table();
    tween::Put(timed, Str("x"), tween::BoxFloat(0.0f));
    tween::Put(timed, Str("time"), tween::Box(zentu::gen::kType_System_Int32, 2));
    Call_Game_TweenDriver_DampPosition_VornaEngine_GameObject_System_Collections_Hashtable(slower, timed);
    EXPECT_NEAR(tween::WorldPosition(tween::TransformOf(slower)).x, 10.0f * kKeptAtTwoSeconds, 1e-4f);
    EXPECT_TRUE(tween::IsExactly(tween::Get(timed, Str("time")), zentu::gen::kType_System_Single));
}

TEST_F(TweenDampTest, ScaleWithoutKeysStaysAndRotationWithoutKeysTurnsHome)
{
    auto* thing = Thing(V3{0, 0, 0});
    tween::SetLocalScale(tween::TransformOf(thing), V3{2, 2, 2});
    tween::SetWorldEuler(tween::TransformOf(thing), V3{0, 30, 0});
    Call_Game_TweenDriver_DampScale_VornaEngine_GameObject_System_Collections_Hashtable(thing, Table());
    EXPECT_EQ(tween::LocalScale(tween::TransformOf(thing)).x, 2.0f);
    Call_Game_TweenDriver_DampRotation_VornaEngine_GameObject_System_Collections_Hashtable(thing, Table());
    EXPECT_NEAR(tween::WorldEuler(tween::TransformOf(thing)).y, 30.0f * kKeptAtDefault, 1e-3f);
    // The angle form goes the short way: from 350 towards 10 through 360.
    tween::SetWorldEuler(tween::TransformOf(thing), V3{0, 350, 0});
    Call_Game_TweenDriver_DampRotation_VornaEngine_GameObject_VornaEngine_Vector3_Single(thing, V3{0, 10, 0}, 1.0f);
    // Time 1 gives s = 0.05: 20 degrees to go, of which the step keeps 0.8080736.
    EXPECT_NEAR(tween::WorldEuler(tween::TransformOf(thing)).y, 350.0f + 20.0f * (1.0f - kKeptAtDefault), 1e-2f);
}

TEST_F(TweenDampTest, ApproachesMoveLinearlyWithoutClamping)
{
    EXPECT_NEAR(Call_Game_TweenDriver_ApproachFloat_Single_Single_Single(0.0f, 10.0f, 5.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(Call_Game_TweenDriver_ApproachFloat_Single_Single_Single(0.0f, 10.0f, 100.0f), 20.0f, 1e-4f)
        << "speed times the frame time above 1 overshoots";
    const V3 v = Call_Game_TweenDriver_ApproachVector3_VornaEngine_Vector3_VornaEngine_Vector3_Single(V3{0, 10, -10},
                                                                                                     V3{10, 0, 0}, 5.0f);
    EXPECT_NEAR(v.x, 1.0f, 1e-5f);
    EXPECT_NEAR(v.y, 9.0f, 1e-5f);
    EXPECT_NEAR(v.z, -9.0f, 1e-5f);
}

} // namespace

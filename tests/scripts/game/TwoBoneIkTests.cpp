// The two-bone IK solver on a chain of bones parented root, middle, end, with the handle and pole as free
// objects: the end bone lands on every reachable handle (the law of cosines places the middle bone), an
// unreachable handle straightens the chain or stretches it, the bend side follows Flip and the pole, and
// a handle the chain cannot fold to takes the fallback turn. The parent constraint by a table of flags.
#include "SpriteRigFixture.h"

namespace
{

using namespace rig_test;
using Solver = Game_TwoBoneIkSolver_t;
using Constraint = Game_ParentConstraint_t;

const V3 kAlongBone{0, 1, 0};

class TwoBoneIkTest : public SpriteRigTest
{
protected:
    static float Angle(Solver* solver) { return Call_Game_TwoBoneIkSolver_ComputeRootAngle(solver); }
    static void Solve(Solver* solver) { Call_Game_TwoBoneIkSolver_Solve(solver); }
    V3 BoneDirection(GameObject* bone) { return Rotated(Rotation(TransformOf(*bone)), kAlongBone); }
};

TEST_F(TwoBoneIkTest, TheEndBoneReachesEveryHandleWithinReach)
{
    struct Row
    {
        float a, b;
        V3 handle;
    };
    const Row rows[] = {
        {1, 1, {0, 1.5f, 0}},  {1, 1, {1, 1, 0}},       {1, 1, {-0.5f, 1.2f, 0}}, {1, 1, {1.2f, -0.9f, 0}},
        {1, 1, {0, 1.99f, 0}}, {2, 1, {1.5f, 1.5f, 0}}, {1, 2, {-2.5f, 0.5f, 0}}, {1.5f, 1, {0.8f, 0.3f, 0}},
    };
    for (const Row& row : rows)
    {
        Solver* solver = Chain(row.a, row.b, row.handle);
        for (int pass = 0; pass < 2; ++pass) // a second solve from the bent pose lands on the same place
        {
            Solve(solver);
            EXPECT_LT(Gap(Position(TransformOf(*end)), row.handle), 2e-4)
                << "handle " << Show(row.handle) << " pass " << pass << ": end at "
                << Show(Position(TransformOf(*end)));
            EXPECT_NEAR(Gap(Position(TransformOf(*middle)), V3{0, 0, 0}), row.a, 1e-4)
                << "the root bone keeps its length";
        }
    }
}

TEST_F(TwoBoneIkTest, RootAngleFollowsTheLawOfCosines)
{
    const double kDegrees = 180.0 / M_PI;
    Solver* solver = Chain(1, 1, V3{0, 1.5f, 0});
    EXPECT_NEAR(Angle(solver), std::acos(0.75) * kDegrees, 1e-4) << "41.41 degrees at distance 1.5";
    EXPECT_FALSE(solver->UpperShorter);

    // Out of reach without stretch: the chain is taken as 1.9999 long, nearly straight.
    Place(TransformOf(*holder), V3{0, 5, 0});
    EXPECT_NEAR(Angle(solver), std::acos(1.9999 / 2.0) * kDegrees, 2e-3);
    EXPECT_FLOAT_EQ(Scale(TransformOf(*root)).y, 1.0f) << "no stretch unless asked";
}

TEST_F(TwoBoneIkTest, AnUnreachableHandleStraightensOrStretchesTheChain)
{
    Solver* solver = Chain(1, 1, V3{3, 4, 0});
    Solve(solver);
    const V3 toward{0.6f, 0.8f, 0};
    EXPECT_LT(Gap(Position(TransformOf(*end)), V3{2 * toward.x, 2 * toward.y, 0}), 2e-2)
        << "straight toward the handle";
    EXPECT_LE(Gap(Position(TransformOf(*end)), V3{0, 0, 0}), 2.0 + 1e-4);

    Solver* stretched = Chain(1, 1, V3{0, 5, 0});
    stretched->Stretch = true;
    tween::At<V3>(stretched->RestScales, 0) = V3{1, 1, 1};
    // Thinner across, the same length along y: the end bone stays 1 from the middle one.
    tween::At<V3>(stretched->RestScales, 1) = V3{0.5f, 1, 0.5f};
    Solve(stretched);
    EXPECT_FLOAT_EQ(Scale(TransformOf(*root)).y, 2.5f) << "1 x 5 / (1 + 1)";
    EXPECT_FLOAT_EQ(Scale(TransformOf(*root)).x, 1.0f);
    EXPECT_FLOAT_EQ(Scale(TransformOf(*middle)).x, 0.5f) << "the middle bone back at its rest scale";

    // Back within reach, the rest scale returns.
    Place(TransformOf(*holder), V3{0, 1.5f, 0});
    Solve(stretched);
    EXPECT_FLOAT_EQ(Scale(TransformOf(*root)).y, 1.0f);
}

TEST_F(TwoBoneIkTest, FlipMirrorsTheBendAndThePole)
{
    Solver* solver = Chain(1, 1, V3{0, 1.5f, 0});
    Solve(solver);
    // Clear: the pole sits on the -x side of the root-to-handle line, beside the midpoint, and the middle
    // joint bends toward it.
    const V3 poleClear = Position(TransformOf(*pole));
    EXPECT_LT(Gap(poleClear, V3{-1.5f, 0.75f, 0}), 1e-5) << Show(poleClear);
    EXPECT_LT(Position(TransformOf(*middle)).x, -0.5f);
    const double sinAlpha = std::sqrt(1.0 - 0.75 * 0.75);
    EXPECT_NEAR(Position(TransformOf(*middle)).x, -sinAlpha, 1e-4);

    solver->Flip = true;
    Solve(solver);
    EXPECT_LT(Gap(Position(TransformOf(*pole)), V3{1.5f, 0.75f, 0}), 1e-5);
    EXPECT_NEAR(Position(TransformOf(*middle)).x, sinAlpha, 1e-4);
    EXPECT_LT(Gap(Position(TransformOf(*end)), V3{0, 1.5f, 0}), 2e-4) << "still on the handle";
}

TEST_F(TwoBoneIkTest, AChainThatCannotFoldToTheHandleTakesTheFallbackTurn)
{
    struct Row
    {
        const char* name;
        float a, b;
        V3 handle;
        bool upperShorter;
        V3 rootBoneDirection; // the root bone's y axis after the solve
    };
    const Row rows[] = {
        // (a^2 - b^2 + e^2) / 2e / a = -2.75: the turn of -90 degrees points the bone away from the handle.
        {"upper shorter", 1, 2, {0, 0.5f, 0}, true, {0, -1, 0}},
        // 1.625: +90 degrees, toward the handle.
        {"upper longer", 2, 1, {0, 0.5f, 0}, false, {0, 1, 0}},
    };
    for (const Row& row : rows)
    {
        Solver* solver = Chain(row.a, row.b, row.handle);
        EXPECT_TRUE(std::isnan(Angle(solver))) << row.name;
        Solve(solver);
        EXPECT_EQ(solver->UpperShorter, row.upperShorter) << row.name;
        EXPECT_LT(Gap(BoneDirection(root), row.rootBoneDirection), 1e-5)
            << row.name << ": " << Show(BoneDirection(root));
    }

    // The handle on the root: 0/0. The look rotation of a zero vector is the identity, then the +90 turn
    // about x puts the bone's y axis on z.
    Solver* solver = Chain(1, 1, V3{0, 0, 0});
    LogCapture log;
    Solve(solver);
    EXPECT_TRUE(log.Contains("Look rotation viewing vector is zero"));
    EXPECT_LT(Gap(BoneDirection(root), V3{0, 0, 1}), 1e-5) << Show(BoneDirection(root));
}

TEST_F(TwoBoneIkTest, EndBoneTakesTheHandlesRotationAndScaledScale)
{
    Solver* solver = Chain(1, 1, V3{0, 1.5f, 0});
    const Quat handleTurn = Turn(30, V3{0, 0, 1});
    Call_VornaEngine_Transform_set_rotation_VornaEngine_Quaternion(TransformOf(*holder), handleTurn);
    Call_VornaEngine_Transform_set_localScale_VornaEngine_Vector3(TransformOf(*holder), V3{2, 3, 4});
    solver->ScaleEndBone = true;
    solver->EndScaleFactors = V3{0.5f, 2, 1};
    Solve(solver);
    const Quat endTurn = Rotation(TransformOf(*end));
    EXPECT_NEAR(
        std::fabs(Call_VornaEngine_Quaternion_Dot_VornaEngine_Quaternion_VornaEngine_Quaternion(endTurn, handleTurn)),
        1.0, 1e-5);
    const V3 scale = Scale(TransformOf(*end));
    EXPECT_FLOAT_EQ(scale.x, 1.0f);
    EXPECT_FLOAT_EQ(scale.y, 6.0f);
    EXPECT_FLOAT_EQ(scale.z, 4.0f);
}

TEST_F(TwoBoneIkTest, MissingPartsRaiseTheRuntimesErrors)
{
    Solver* noPole = Chain(1, 1, V3{0, 1.5f, 0});
    noPole->PoleTarget = nullptr;
    EXPECT_EQ(game_test::RaisedClass([&] { Solve(noPole); }), "NullReferenceException");

    Solver* shortRest = Chain(1, 1, V3{0, 1.5f, 0});
    shortRest->Stretch = true;
    shortRest->RestScales = tween::NewArray(zentu::gen::kType_VornaEngine_Vector3, 1);
    EXPECT_EQ(game_test::RaisedClass([&] { Solve(shortRest); }), "IndexOutOfRangeException");
}

class ParentConstraintTest : public SpriteRigTest
{
};

TEST_F(ParentConstraintTest, EachFlagCarriesItsPartOfThePose)
{
    struct Row
    {
        const char* name;
        bool position, rotation, scale, follow, offset;
        V3 childPosition;
        float childTurnDegrees; // about z
        V3 childScale;
        V3 ownPosition;
    };
    // The constraint at (1, 2, 0), turned 90 degrees about z, scale 2; the child at (5, 5, 5), turned 10
    // degrees, scale 1. Offsets: position (1, 0, 0) in the constraint's space, rotation 20 degrees, scale
    // factors (1, 0.5, 3).
    const Row rows[] = {
        {"nothing", false, false, false, false, false, {5, 5, 5}, 10, {1, 1, 1}, {1, 2, 0}},
        {"position", true, false, false, false, false, {1, 2, 0}, 10, {1, 1, 1}, {1, 2, 0}},
        // (1, 2, 0) + turn90 (2 x (1, 0, 0)) = (1, 4, 0).
        {"position with offset", true, false, false, false, true, {1, 4, 0}, 10, {1, 1, 1}, {1, 2, 0}},
        {"rotation", false, true, false, false, false, {5, 5, 5}, 90, {1, 1, 1}, {1, 2, 0}},
        {"rotation with offset", false, true, false, false, true, {5, 5, 5}, 110, {1, 1, 1}, {1, 2, 0}},
        {"scale, offset ignored", false, false, true, false, true, {5, 5, 5}, 10, {2, 1, 6}, {1, 2, 0}},
        {"follow the child", false, false, false, true, false, {5, 5, 5}, 10, {1, 1, 1}, {5, 5, 5}},
        {"follow never runs with position", true, false, false, true, false, {1, 2, 0}, 10, {1, 1, 1}, {1, 2, 0}},
    };
    for (const Row& row : rows)
    {
        GameObject& own = Object(V3{1, 2, 0});
        GameObject& child = Object(V3{5, 5, 5});
        Call_VornaEngine_Transform_set_rotation_VornaEngine_Quaternion(TransformOf(own), Turn(90, V3{0, 0, 1}));
        Call_VornaEngine_Transform_set_localScale_VornaEngine_Vector3(TransformOf(own), V3{2, 2, 2});
        Call_VornaEngine_Transform_set_rotation_VornaEngine_Quaternion(TransformOf(child), Turn(10, V3{0, 0, 1}));
        Constraint* constraint = Add<Constraint>(own, "ParentConstraint");
        constraint->Child = Wrap<VornaEngine_GameObject_t>(&child);
        constraint->ConstrainPosition = row.position;
        constraint->ConstrainRotation = row.rotation;
        constraint->ConstrainScale = row.scale;
        constraint->FollowChildPosition = row.follow;
        constraint->MaintainOffset = row.offset;
        constraint->PositionOffset = V3{1, 0, 0};
        constraint->RotationOffset = Turn(20, V3{0, 0, 1});
        constraint->ScaleFactors = V3{1, 0.5f, 3};
        Call_Game_ParentConstraint_Apply(constraint);

        EXPECT_LT(Gap(Position(TransformOf(child)), row.childPosition), 1e-5)
            << row.name << ": " << Show(Position(TransformOf(child)));
        const V3 pointer = Rotated(Rotation(TransformOf(child)), V3{1, 0, 0});
        const double radians = row.childTurnDegrees * M_PI / 180.0;
        EXPECT_LT(Gap(pointer, V3{float(std::cos(radians)), float(std::sin(radians)), 0}), 1e-5) << row.name;
        EXPECT_LT(Gap(Scale(TransformOf(child)), row.childScale), 1e-6) << row.name;
        EXPECT_LT(Gap(Position(TransformOf(own)), row.ownPosition), 1e-5) << row.name;
    }
}

TEST_F(ParentConstraintTest, AMissingChildFailsOnlyWhenAStepNeedsIt)
{
    GameObject& own = Object(V3{1, 2, 3});
    Constraint* constraint = Add<Constraint>(own, "ParentConstraint");
    EXPECT_EQ(game_test::RaisedClass([&] { Call_Game_ParentConstraint_Apply(constraint); }), "") << "all flags clear";
    constraint->ConstrainScale = true;
    EXPECT_EQ(game_test::RaisedClass([&] { Call_Game_ParentConstraint_Apply(constraint); }), "NullReferenceException");
}

} // namespace

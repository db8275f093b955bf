// The sprite rig controller on a small character: collecting its constraints and solvers in pre-order,
// the facing flag turned into the sign of the root's x scale frame by frame, the order constraints then
// solvers, and a failing part ending the frame step before the flip.
#include "SpriteRigFixture.h"

namespace
{

using namespace rig_test;
using Rig = Game_SpriteRigController_t;
using Solver = Game_TwoBoneIkSolver_t;
using Constraint = Game_ParentConstraint_t;

class SpriteRigControllerTest : public SpriteRigTest
{
protected:
    // A character: the root, an arm chain (shoulder, elbow, hand bones) with an IK handle holding the
    // solver, and a prop with a constraint that carries a marker object along. Parts are made before the
    // controller, so its activation step finds them.
    Rig* Character(V3 scale = V3{2, 3, 1})
    {
        character = &Object(V3{0, 0, 0});
        Call_VornaEngine_Transform_set_localScale_VornaEngine_Vector3(TransformOf(*character), scale);
        prop = &Object(V3{0, 0, 0}, character);
        marker = &Object(V3{9, 9, 9});
        constraint = Add<Constraint>(*prop, "ParentConstraint");
        constraint->Child = Wrap<VornaEngine_GameObject_t>(marker);
        constraint->ConstrainPosition = true;
        solver = Chain(1, 1, V3{0, 1.5f, 0}, character);
        solver->UpVector = V3{0, 0, 0}; // the controller sets it
        shoulder = root;
        elbow = middle;
        hand = end;
        handle = holder;
        return Add<Rig>(*character, "SpriteRigController");
    }
    static int Solvers(Rig* rig)
    {
        return Call_System_Collections_Generic_List_1_Game_TwoBoneIkSolver_get_Count(rig->IkSolvers);
    }
    static int Constraints(Rig* rig)
    {
        return Call_System_Collections_Generic_List_1_Game_ParentConstraint_get_Count(rig->ParentConstraints);
    }
    float RootScaleX() { return Scale(TransformOf(*character)).x; }

    GameObject* character = nullptr;
    GameObject* prop = nullptr;
    GameObject* marker = nullptr;
    GameObject* shoulder = nullptr;
    GameObject* elbow = nullptr;
    GameObject* hand = nullptr;
    GameObject* handle = nullptr;
    Constraint* constraint = nullptr;
    Solver* solver = nullptr;
};

TEST_F(SpriteRigControllerTest, CollectFindsThePartsBelowTheRootInPreOrderOnce)
{
    Rig* rig = Character();
    EXPECT_TRUE(rig->AutoCollect && rig->ShowMarkerGroupA && rig->ShowMarkerGroupB);
    EXPECT_FALSE(rig->Flip || rig->CombineOnStart);
    ASSERT_EQ(Solvers(rig), 1) << "collected on activation";
    ASSERT_EQ(Constraints(rig), 1);

    // A second solver deeper down, under the hand bone, and one on the root itself, which is not examined.
    Solver* deeper = Add<Solver>(Object(V3{0, 0, 0}, hand), "TwoBoneIkSolver");
    Add<Solver>(*character, "TwoBoneIkSolver");
    Call_Game_SpriteRigController_Collect(rig);
    Call_Game_SpriteRigController_Collect(rig);
    ASSERT_EQ(Solvers(rig), 2) << "no duplicates from collecting twice, none from the root";
    EXPECT_EQ(Constraints(rig), 1);
    // Pre-order: the shoulder's branch (with the hand's child) comes before the later handle.
    EXPECT_EQ(Call_System_Collections_Generic_List_1_Game_TwoBoneIkSolver_get_Item_Int32(rig->IkSolvers, 0), deeper);
    EXPECT_EQ(Call_System_Collections_Generic_List_1_Game_TwoBoneIkSolver_get_Item_Int32(rig->IkSolvers, 1), solver);
}

TEST_F(SpriteRigControllerTest, AutoCollectClearedLeavesTheListsEmpty)
{
    Rig* rig = Character();
    rig->AutoCollect = false;
    Call_System_Collections_Generic_List_1_Game_TwoBoneIkSolver_Clear(rig->IkSolvers);
    Call_Game_SpriteRigController_AutoCollectStep(rig);
    EXPECT_EQ(Solvers(rig), 0);
    rig->AutoCollect = true;
    Call_Game_SpriteRigController_AutoCollectStep(rig);
    EXPECT_EQ(Solvers(rig), 1);
}

TEST_F(SpriteRigControllerTest, FlipIsTheSignOfTheXScaleFrameByFrame)
{
    Rig* rig = Character(V3{-2, 3, 1});
    Frame();
    EXPECT_FLOAT_EQ(RootScaleX(), 2.0f) << "clear: +|x| after the start";
    rig->Flip = true; // as the character code sets it for a negative direction
    for (int i = 0; i < 3; ++i)
    {
        Frame();
        EXPECT_FLOAT_EQ(RootScaleX(), -2.0f) << "set: -|x| every frame, never back to +|x| (frame " << i << ")";
    }
    EXPECT_FLOAT_EQ(Scale(TransformOf(*character)).y, 3.0f);
    rig->Flip = false;
    Frame();
    EXPECT_FLOAT_EQ(RootScaleX(), 2.0f);
}

TEST_F(SpriteRigControllerTest, TheFrameStepAppliesConstraintsThenSolvesTheChain)
{
    Rig* rig = Character(V3{1, 1, 1});
    Frame();
    EXPECT_LT(Gap(Position(TransformOf(*marker)), V3{0, 0, 0}), 1e-6) << "the constraint carried the marker";
    EXPECT_LT(Gap(Position(TransformOf(*hand)), V3{0, 1.5f, 0}), 2e-4) << Show(Position(TransformOf(*hand)));
    EXPECT_LT(Gap(solver->UpVector, V3{0, 0, 1}), 1e-6) << "the root's forward direction";

    // Facing left: the solved chain is mirrored with the character, the hand still on the handle.
    rig->Flip = true;
    Frame();
    EXPECT_LT(Gap(Position(TransformOf(*hand)), Position(TransformOf(*handle))), 2e-4)
        << Show(Position(TransformOf(*hand))) << " against " << Show(Position(TransformOf(*handle)));
}

TEST_F(SpriteRigControllerTest, AFailingSolverEndsTheFrameStepBeforeTheFlip)
{
    Rig* rig = Character(V3{2, 1, 1});
    solver->PoleTarget = nullptr;
    rig->Flip = true;
    LogCapture log;
    EXPECT_EQ(game_test::RaisedClass([&] { Call_Game_SpriteRigController_FrameStep(rig); }), "NullReferenceException");
    EXPECT_FLOAT_EQ(RootScaleX(), 2.0f) << "the flip was not reached";
    EXPECT_LT(Gap(Position(TransformOf(*marker)), V3{0, 0, 0}), 1e-6) << "the constraint before it stays applied";
}

} // namespace

// The animator's run-time records: which optional parts exist for avatars without a skeleton, with a
// root-motion bone and with a human; initial values from the controller; every record released, and
// nothing kept when an allocation fails part way.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/AnimationSet.h"
#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Kinetra/AvatarMemoryCopy.h"
#include "Runtime/Kinetra/MotionOutput.h"
#include "Runtime/Kinetra/ValueArray.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/ControllerConstant.h"
#include "Runtime/Kinetra/EvaluationRecords.h"
#include "Runtime/Kinetra/Skeleton.h"
#include "Runtime/Kinetra/StateMachine.h"
#include "tests/Runtime/Kinetra/TrackingAllocator.h"

using namespace kinetra;

namespace
{

// Builds small avatars, controllers and value lists in the fixture's chained allocator and hands
// them to the create, copy and destroy functions, which draw from a separate tracking allocator.
// Since the inputs stay out of the tracking allocator, its live count covers the records alone and
// has to return to 0 once they are destroyed. The kind chosen here decides which skeletons an
// avatar carries, and the tests derive from it which parts of a record may be null. The later
// tests check the id maps of an avatar constant and the copy of an avatar memory into one block
// that is then moved as plain bytes.
enum class AvatarKind
{
    kEmpty,
    kRootMotion,
    kHuman,
};

// Avatars, a controller of two layers over one state machine (or none), and a value constant of one float
// and one position, all in one chained allocator.
class EvaluationRecordsTest : public ::testing::Test
{
protected:
    // The ids stay as NewArray made them; a test that looks nodes up by id writes them afterwards.
    // The count and both arrays have to keep the same length.
    skeleton::Skeleton* Skeleton(uint32_t nodes)
    {
        skeleton::Skeleton* s = memory::New<skeleton::Skeleton>(m_Blob);
        s->m_Count = nodes;
        s->m_Node.Set(memory::NewArray<skeleton::Node>(m_Blob, nodes));
        s->m_ID.Set(memory::NewArray<uint32_t>(m_Blob, nodes));
        return s;
    }
    // The node counts differ on purpose: 5 for the avatar, 2 for the root motion and 4 for the
    // human, so a pose's count tells which skeleton it was sized by. A human avatar gets no
    // root-motion skeleton here, and a root-motion avatar no human. A call makes a new avatar,
    // which lives as long as the fixture's blob.
    AvatarConstant& Avatar(AvatarKind kind)
    {
        AvatarConstant* avatar = memory::New<AvatarConstant>(m_Blob);
        // Leaves before the skeleton is set, so this kind covers an avatar whose skeleton pointer
        // is null.
        if (kind == AvatarKind::kEmpty)
            return *avatar;
        avatar->m_AvatarSkeleton.Set(Skeleton(5));
        if (kind == AvatarKind::kRootMotion)
        {
            avatar->m_RootMotionBoneIndex = 1;
            avatar->m_RootMotionSkeleton.Set(Skeleton(2));
        }
        else
        {
            human::Human* human = memory::New<human::Human>(m_Blob);
            human->m_Skeleton.Set(Skeleton(4));
            avatar->m_Human.Set(human);
        }
        return *avatar;
    }
    // Fills the parameters and their defaults first, then, only if layers are asked for, one state
    // machine with a single state that both layers share.
    ControllerConstant& Controller(bool layers)
    {
        ControllerConstant* c = memory::New<ControllerConstant>(m_Blob);
        ValueArrayConstant* parameters = memory::New<ValueArrayConstant>(m_Blob);
        ValueConstant* entries = memory::NewArray<ValueConstant>(m_Blob, 3);
        // The last number is a slot within the type's own array, not a running index. The trigger
        // and the bool share the bool array at slots 0 and 1, so the parameters come to one float
        // and two bools.
        entries[0] = {1, 0, kFloatType, 0};
        entries[1] = {2, 0, kTriggerType, 0};
        entries[2] = {3, 0, kBoolType, 1};
        parameters->m_Count = 3;
        parameters->m_ValueArray.Set(entries);
        c->m_Values.Set(parameters);
        // The defaults hold only the float. Creating a controller memory must therefore take the
        // sizes from the parameter list and cope with defaults that cover a part of it.
        ValueArray* defaults = memory::New<ValueArray>(m_Blob);
        float* speed = memory::NewArray<float>(m_Blob, 1);
        speed[0] = 2.5f;
        defaults->m_FloatCount = 1;
        defaults->m_FloatValues.Set(speed);
        c->m_DefaultValues.Set(defaults);
        if (!layers)
            return *c;
        StateMachineConstant* machine = memory::New<StateMachineConstant>(m_Blob);
        // One motion set for each of the two layers: layer 0 plays set 0 and layer 1 set 1 of the
        // same machine. Raising the layer count below without this number would give a layer a
        // motion set the machine does not have.
        machine->m_MotionSetCount = 2;
        StateConstant* state = memory::New<StateConstant>(m_Blob);
        OffsetPtr<StateConstant>* states = memory::NewArray<OffsetPtr<StateConstant>>(m_Blob, 1);
        states[0].Set(state);
        machine->m_StateConstantCount = 1;
        machine->m_StateConstantArray.Set(states);
        OffsetPtr<StateMachineConstant>* machines = memory::NewArray<OffsetPtr<StateMachineConstant>>(m_Blob, 1);
        machines[0].Set(machine);
        c->m_StateMachineCount = 1;
        c->m_StateMachineArray.Set(machines);
        OffsetPtr<LayerConstant>* layerArray = memory::NewArray<OffsetPtr<LayerConstant>>(m_Blob, 2);
        for (int l = 0; l < 2; ++l)
        {
            LayerConstant* layer = memory::New<LayerConstant>(m_Blob);
            layer->m_StateMachineIndex = 0;
            layer->m_StateMachineMotionSetIndex = uint32_t(l);
            // Two different weights, so that swapped layers or a weight used for both would show.
            layer->m_DefaultWeight = l == 0 ? 1.0f : 0.25f;
            layerArray[l].Set(layer);
        }
        c->m_LayerCount = 2;
        c->m_LayerArray.Set(layerArray);
        return *c;
    }
    // One float and one position, each at slot 0 of its own array; the position count of 1 in the
    // blending states and the float count of 1 in the clip mask come from here. The ids 10 and 11
    // stay clear of the parameters' 1 to 3.
    const ValueArrayConstant& Values()
    {
        ValueArrayConstant* values = memory::New<ValueArrayConstant>(m_Blob);
        ValueConstant* entries = memory::NewArray<ValueConstant>(m_Blob, 2);
        entries[0] = {10, 0, kFloatType, 0};
        entries[1] = {11, 0, kPositionType, 0};
        values->m_Count = 2;
        values->m_ValueArray.Set(entries);
        return *values;
    }

    // Nothing made here is freed one by one. It has to outlive the records, which may point into
    // it.
    memory::ChainedAllocator m_Blob{4096};
    TrackingAllocator m_Allocator;
};

// Makes the records for one kind at a time, compares the presence of the parts with that kind's
// row, and destroys them before the next kind begins.
TEST_F(EvaluationRecordsTest, OptionalPartsFollowTheAvatar)
{
    struct Case
    {
        AvatarKind kind;
        bool skeletonPose, motion, humanPoses, bodyPoses, rootMotionPoses;
    };
    // The generic row's first false holds only for an output made with true as second argument:
    // this avatar does have a skeleton, and the flat output below gets a pose for it. A human has
    // the pose either way. Motion exists for both a root-motion bone and a human.
    const Case cases[] = {
        {AvatarKind::kEmpty, false, false, false, false, false},
        {AvatarKind::kRootMotion, false, true, false, false, true},
        {AvatarKind::kHuman, true, true, true, true, false},
    };
    AnimationSet set;
    // Gives four blending slots, so index 3 below is the last one and shows that the slots were
    // filled to the end.
    set.m_MaxBlendCount = 4;
    for (const Case& c : cases)
    {
        const AvatarConstant& avatar = Avatar(c.kind);
        AvatarOutput* output = CreateAvatarOutput(avatar, true, m_Allocator);
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(output->m_SkeletonPose != nullptr, c.skeletonPose);
        EXPECT_EQ(output->m_Motion != nullptr, c.motion);
        EXPECT_EQ(output->m_HumanPose != nullptr, c.humanPoses);
        EXPECT_EQ(output->m_BaseHumanPose != nullptr, c.humanPoses);
        if (c.skeletonPose) {
            EXPECT_EQ(output->m_SkeletonPose->m_Count, 5u);
        }
        // Without a transform hierarchy a generic avatar with a skeleton gets its pose too.
        AvatarOutput* flat = CreateAvatarOutput(avatar, false, m_Allocator);
        EXPECT_EQ(flat->m_SkeletonPose != nullptr, c.kind != AvatarKind::kEmpty);

        AvatarWorkspace* workspace = CreateAvatarWorkspace(avatar, m_Allocator);
        ASSERT_NE(workspace, nullptr);
        EXPECT_EQ(workspace->m_BodySkeletonPoses[2] != nullptr, c.bodyPoses);
        // The body poses follow the human's own skeleton of 4 nodes, not the avatar's of 5.
        if (c.bodyPoses) {
            EXPECT_EQ(workspace->m_BodySkeletonPoses[0]->m_Count, 4u);
        }
        EXPECT_EQ(workspace->m_HumanPose != nullptr, c.humanPoses);
        EXPECT_EQ(workspace->m_RootMotionPoses[1] != nullptr, c.rootMotionPoses);

        const ControllerConstant& controller = Controller(true);
        ControllerMemory* memory = CreateControllerMemory(controller, avatar, set, Values(), m_Allocator);
        ASSERT_NE(memory, nullptr);
        // There is one blending state per layer. Its values exist for every kind, as they are
        // sized by the value constant and not by the avatar.
        for (uint32_t l = 0; l < 2; ++l)
        {
            const BlendingState& state = memory->m_InteruptedTransitionsBlendingStateArray[l];
            EXPECT_EQ(state.m_MotionBlending.IsNull(), !c.motion);
            EXPECT_EQ(state.m_HumanPoseBlending.IsNull(), !c.humanPoses);
            EXPECT_EQ(state.m_DynamicValuesBlending->m_PositionCount, 1u);
            EXPECT_EQ(state.m_BlendFactor, 0.0f);
        }
        ControllerWorkspace* controllerWorkspace =
            CreateControllerWorkspace(controller, avatar, set, Values(), m_Allocator);
        ASSERT_NE(controllerWorkspace, nullptr);
        const BlendingSlots& slots = *controllerWorkspace->m_BlendingSlots;
        EXPECT_EQ(slots.m_Count, 4u);
        // The array of pointers may itself be null when the avatar lacks the part, so it is tested
        // before its last slot is read.
        EXPECT_EQ(slots.m_Motions != nullptr && slots.m_Motions[3] != nullptr, c.motion);
        EXPECT_EQ(slots.m_HumanPoses != nullptr && slots.m_HumanPoses[3] != nullptr, c.humanPoses);
        EXPECT_EQ(controllerWorkspace->m_LayerMotion.IsNull(), !c.motion);
        EXPECT_EQ(controllerWorkspace->m_LayerHumanPose.IsNull(), !c.humanPoses);

        DestroyControllerWorkspace(controllerWorkspace, m_Allocator);
        DestroyControllerMemory(memory, m_Allocator);
        DestroyAvatarWorkspace(workspace, m_Allocator);
        DestroyAvatarOutput(flat, m_Allocator);
        DestroyAvatarOutput(output, m_Allocator);
        // Checked inside the loop, so that a record left behind is reported with the kind that
        // made it.
        EXPECT_EQ(m_Allocator.Live(), 0u);
    }
}

TEST_F(EvaluationRecordsTest, InitialValuesFromTheController)
{
    AnimationSet set;
    set.m_MaxBlendCount = 6;
    const AvatarConstant& avatar = Avatar(AvatarKind::kEmpty);
    const ControllerConstant& controller = Controller(true);
    ControllerMemory* memory = CreateControllerMemory(controller, avatar, set, Values(), m_Allocator);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->m_StateMachineCount, 1u);
    EXPECT_EQ(memory->m_StateMachineMemory[0]->m_MotionSetCount, 2u);
    EXPECT_EQ(memory->m_LayerCount, 2u);
    EXPECT_EQ(memory->m_LayerWeights[0], 1.0f);
    EXPECT_EQ(memory->m_LayerWeights[1], 0.25f);
    // The float takes the controller's default. Both bools exist although the defaults hold none.
    EXPECT_EQ(memory->m_Values->m_FloatValues[0], 2.5f);
    EXPECT_EQ(memory->m_Values->m_BoolCount, 2u);

    ControllerWorkspace* workspace = CreateControllerWorkspace(controller, avatar, set, Values(), m_Allocator);
    ASSERT_NE(workspace, nullptr);
    EXPECT_EQ(workspace->m_MotionSetWeightCount, 2u);
    EXPECT_EQ(workspace->m_MotionSetWeights[1], 0.0f);
    // Two layers on two motion sets with a blend count of 6 give 6 x 2 = 12 entries; with the same
    // set, the controller without layers below gets 0.
    EXPECT_EQ(workspace->m_ClipInfoCapacity, 12u);
    // The last entry is read to show that the whole capacity is initialised. An unused entry has
    // layer -1, because 0 is a real layer.
    EXPECT_EQ(workspace->m_ClipInfos[11].m_ClipId, 0xFFFFFFFFu);
    EXPECT_EQ(workspace->m_ClipInfos[11].m_LayerIndex, -1);
    EXPECT_EQ(workspace->m_TriggerFlagCount, 2u); // the trigger and the bool
    EXPECT_EQ(workspace->m_StateMachineOutputs[0]->m_LeafCapacity, 3u);
    EXPECT_EQ(workspace->m_ClipMask->m_FloatCount, 1u);

    AvatarMemory* avatarMemory = CreateAvatarMemory(m_Allocator);
    ASSERT_NE(avatarMemory, nullptr);
    // Attaching does not hand over ownership: the avatar memory and the controller memory are
    // destroyed by separate calls below, and the live count would not come to 0 otherwise.
    avatarMemory->m_ControllerMemory.Set(memory);
    EXPECT_EQ(avatarMemory->m_ControllerMemory.Get(), memory);
    EXPECT_EQ(avatarMemory->m_PivotWeight, 0.5f);
    EXPECT_TRUE(avatarMemory->m_FirstEval);
    // The starting transform has the identity rotation, whose w is 1; zeroed memory would not be a
    // valid rotation.
    EXPECT_EQ(avatarMemory->m_AvatarX.q.w, 1.0f);
    AvatarInput* input = CreateAvatarInput(m_Allocator);
    ASSERT_NE(input, nullptr);
    // These three start at values other than 0, so zeroing the record alone would not be enough.
    EXPECT_EQ(input->m_TargetIndex, -1);
    EXPECT_EQ(input->m_TargetNormalizedTime, 1.0f);
    EXPECT_EQ(input->m_FeetPivotActive, 1.0f);
    // The infos are made after the input, for a given number of layers. No call releases them
    // separately: DestroyAvatarInput has to do it for the live count to reach 0.
    ASSERT_TRUE(CreateGotoStateInfos(*input, 2, m_Allocator));
    EXPECT_EQ(input->m_GotoStateInfos[1].m_StateID, 0u);

    DestroyAvatarInput(input, m_Allocator);
    DestroyAvatarMemory(avatarMemory, m_Allocator);
    DestroyControllerWorkspace(workspace, m_Allocator);
    DestroyControllerMemory(memory, m_Allocator);
    EXPECT_EQ(m_Allocator.Live(), 0u);

    // A controller without layers has empty arrays.
    const ControllerConstant& empty = Controller(false);
    // The set still asks for a blend count of 6, so the empty arrays below follow from the missing
    // layers alone.
    memory = CreateControllerMemory(empty, avatar, set, Values(), m_Allocator);
    workspace = CreateControllerWorkspace(empty, avatar, set, Values(), m_Allocator);
    ASSERT_NE(memory, nullptr);
    ASSERT_NE(workspace, nullptr);
    // Without layers the arrays are null, not arrays of length 0, so a reader has to go by the
    // count before it touches them.
    EXPECT_TRUE(memory->m_LayerWeights.IsNull());
    EXPECT_TRUE(memory->m_InteruptedTransitionsBlendingStateArray.IsNull());
    EXPECT_EQ(workspace->m_ClipInfos, nullptr);
    EXPECT_EQ(workspace->m_ClipInfoCapacity, 0u);
    DestroyControllerWorkspace(workspace, m_Allocator);
    DestroyControllerMemory(memory, m_Allocator);
    EXPECT_EQ(m_Allocator.Live(), 0u);
    // Destroying null has to do nothing: a failed creation returns null, and the next test passes
    // its results on without looking at them.
    DestroyControllerWorkspace(nullptr, m_Allocator);
    DestroyControllerMemory(nullptr, m_Allocator);
    DestroyAvatarOutput(nullptr, m_Allocator);
    DestroyAvatarWorkspace(nullptr, m_Allocator);
    DestroyBlendingSlots(nullptr, m_Allocator);
}

// One full run gives the number of allocations, then that many runs fail, one for each position.
// The number is measured, not written down, so an allocation added to one of these records is
// covered without a change here.
TEST_F(EvaluationRecordsTest, AFailedAllocationKeepsNothing)
{
    AnimationSet set;
    set.m_MaxBlendCount = 2;
    // The human avatar has more optional parts than the other kinds and so more places to fail.
    // Root-motion poses are not among them.
    const AvatarConstant& avatar = Avatar(AvatarKind::kHuman);
    const ControllerConstant& controller = Controller(true);
    // Made once, outside the lambda, so that the repeated runs use the same inputs and do not make
    // a new value list in the blob each time.
    const ValueArrayConstant& values = Values();
    // Count what a full creation makes, then fail at every one of those allocations in turn.
    auto createAll = [&]() -> bool
    {
        // The four creations run even when an earlier one failed. A run thus mixes complete
        // records with null ones, and the destroy calls have to take both.
        ControllerMemory* memory = CreateControllerMemory(controller, avatar, set, values, m_Allocator);
        ControllerWorkspace* workspace = CreateControllerWorkspace(controller, avatar, set, values, m_Allocator);
        AvatarOutput* output = CreateAvatarOutput(avatar, true, m_Allocator);
        AvatarWorkspace* avatarWorkspace = CreateAvatarWorkspace(avatar, m_Allocator);
        const bool all = memory && workspace && output && avatarWorkspace;
        DestroyControllerMemory(memory, m_Allocator);
        DestroyControllerWorkspace(workspace, m_Allocator);
        DestroyAvatarOutput(output, m_Allocator);
        DestroyAvatarWorkspace(avatarWorkspace, m_Allocator);
        return all;
    };
    ASSERT_TRUE(createAll());
    // The fixture's allocator is new for this test, so what it has made so far is exactly the one
    // run above.
    const size_t total = m_Allocator.Made();
    for (size_t n = 0; n < total; ++n)
    {
        m_Allocator.FailFrom(n);
        // A creation that overlooked a failed allocation would return a record with a missing
        // part; the run would then report success and fail here.
        EXPECT_FALSE(createAll()) << n;
        EXPECT_EQ(m_Allocator.Live(), 0u) << n;
    }
}

} // namespace

// Nodes are matched by id, not by position. The human's ids are out of order and include one the
// avatar lacks, so a map that merely counted up would fail.
TEST_F(EvaluationRecordsTest, AMadeAvatarConstantMapsItsSkeletonsById)
{
    // Avatar nodes with ids 10..14; the human's nodes 12, 99, 10; a root-motion skeleton 10, 13.
    skeleton::Skeleton* avatarSkeleton = Skeleton(5);
    // Ids start at 10, so an id stored where an index belongs cannot pass for a right one.
    for (uint32_t i = 0; i < 5; ++i)
        avatarSkeleton->m_ID[i] = 10 + i;
    human::Human* human = memory::New<human::Human>(m_Blob);
    skeleton::Skeleton* body = Skeleton(3);
    body->m_ID[0] = 12;
    body->m_ID[1] = 99;
    body->m_ID[2] = 10;
    human->m_Skeleton.Set(body);
    skeleton::Skeleton* rig = Skeleton(2);
    rig->m_ID[0] = 10;
    rig->m_ID[1] = 13;
    const math::xform boneX(math::float4(1, 2, 3, 0), math::float4(0, 0, 0, 1), math::float4(1, 1, 1, 1));

    TrackingAllocator allocator;
    // The skeletons and the human are used again for later constants, even after these are
    // destroyed, so destroying a constant must leave them alone.
    AvatarConstant* humanoid =
        CreateAvatarConstant(avatarSkeleton, nullptr, nullptr, human, rig, 3, boneX, allocator);
    ASSERT_NE(humanoid, nullptr);
    EXPECT_TRUE(IsHuman(humanoid));
    ASSERT_EQ(humanoid->m_HumanSkeletonIndexCount, 3u);
    // For each human node, its index in the avatar: id 12 is avatar node 2, id 99 is not found and
    // gives -1, id 10 is node 0.
    const int32_t forward[3] = {2, -1, 0};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(humanoid->m_HumanSkeletonIndexArray[i], forward[i]) << i;
    ASSERT_EQ(humanoid->m_HumanSkeletonReverseIndexCount, 5u);
    // The other direction, one entry per avatar node: id 10 is human node 2, id 12 is human node
    // 0, and ids 11, 13 and 14 have no human node.
    const int32_t reverse[5] = {2, -1, 0, -1, -1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(humanoid->m_HumanSkeletonReverseIndexArray[i], reverse[i]) << i;
    // With a human the root-motion map is not made.
    EXPECT_TRUE(humanoid->m_RootMotionSkeletonIndexArray.IsNull());
    // The bone's index and transform are kept even though the map is left out.
    EXPECT_EQ(humanoid->m_RootMotionBoneIndex, 3);
    EXPECT_EQ(humanoid->m_RootMotionBoneX.t.z, 3.0f);

    AvatarConstant* generic = CreateAvatarConstant(avatarSkeleton, nullptr, nullptr, nullptr, rig, 3, boneX, allocator);
    ASSERT_NE(generic, nullptr);
    // The same rig without a human does get its map: ids 10 and 13 are avatar nodes 0 and 3.
    ASSERT_EQ(generic->m_RootMotionSkeletonIndexCount, 2u);
    EXPECT_EQ(generic->m_RootMotionSkeletonIndexArray[0], 0);
    EXPECT_EQ(generic->m_RootMotionSkeletonIndexArray[1], 3);
    EXPECT_TRUE(generic->m_HumanSkeletonIndexArray.IsNull());

    // Null inputs are allowed and do not count as a failure; the bone index -1 stands for no
    // root-motion bone.
    AvatarConstant* empty = CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, math::xform(), allocator);
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(IsHuman(empty));
    EXPECT_FALSE(HasRootMotionBone(*empty));
    EXPECT_TRUE(empty->m_AvatarSkeleton.IsNull());

    DestroyAvatarConstant(humanoid, allocator);
    DestroyAvatarConstant(generic, allocator);
    DestroyAvatarConstant(empty, allocator);
    DestroyAvatarConstant(nullptr, allocator);
    EXPECT_EQ(allocator.Live(), 0u);

    // Every allocation failing in turn keeps nothing.
    for (size_t n = 0; n < 3; ++n)
    {
        SCOPED_TRACE(n);
        allocator.FailFrom(n);
        EXPECT_EQ(CreateAvatarConstant(avatarSkeleton, nullptr, nullptr, human, nullptr, -1, boneX, allocator), nullptr);
        EXPECT_EQ(allocator.Live(), 0u);
    }
}

// Writes values that differ from the defaults at several depths, copies, moves the bytes
// elsewhere, ruins the first block, and then reads the values from the moved one.
TEST_F(EvaluationRecordsTest, TheMemoryCopiesIntoOneRelocatableBlock)
{
    AnimationSet set;
    set.m_MaxBlendCount = 2;
    // The empty kind is left out because its blending states have no motion, and the test writes
    // through that pointer.
    for (AvatarKind kind : {AvatarKind::kRootMotion, AvatarKind::kHuman})
    {
        SCOPED_TRACE(int(kind));
        const AvatarConstant& avatar = Avatar(kind);
        AvatarMemory* memory = CreateAvatarMemory(m_Allocator);
        ASSERT_NE(memory, nullptr);
        // Without a controller memory the copy is the one record.
        const AvatarMemoryCopy bare = CopyAvatarMemory(*memory, m_Allocator);
        ASSERT_NE(bare.memory, nullptr);
        EXPECT_EQ(bare.size, sizeof(AvatarMemory));
        EXPECT_TRUE(bare.memory->m_ControllerMemory.IsNull());
        // A copy is one allocation, so it is released by a single Deallocate and not by the
        // destroy functions, which are for records made part by part.
        m_Allocator.Deallocate(bare.memory);

        ControllerMemory* controller = CreateControllerMemory(Controller(true), avatar, set, Values(), m_Allocator);
        ASSERT_NE(controller, nullptr);
        memory->m_ControllerMemory.Set(controller);
        // The numbers are sums of powers of two, so they are exact in a float and can be compared
        // with EXPECT_EQ.
        memory->m_AvatarX.t = math::float4(1, 2, 3, 0);
        memory->m_PivotWeight = 0.75f;
        memory->m_FirstEval = false;
        StateMachineMemory& machine = *controller->m_StateMachineMemory[0];
        machine.m_MotionSetAutoWeightArray[1] = 0.5f;
        machine.m_TransitionTime = 0.25f;
        machine.m_InTransition = true;
        controller->m_LayerWeights[1] = 0.125f;
        // The second layer's state is used so that the copy has to follow the pointers of an array
        // element beyond the first.
        BlendingState& blending = controller->m_InteruptedTransitionsBlendingStateArray[1];
        blending.m_BlendFactor = 0.375f;
        blending.m_DynamicValuesBlending->m_PositionValues[0] = math::float4(4, 5, 6, 0);
        blending.m_DynamicValuesBlendingMask->m_FloatValues[0] = true;
        blending.m_MotionBlending->m_DX.t = math::float4(7, 0, 0, 0);
        controller->m_Values->m_FloatValues[0] = 9.5f;

        const AvatarMemoryCopy copy = CopyAvatarMemory(*memory, m_Allocator);
        ASSERT_NE(copy.memory, nullptr);
        EXPECT_GT(copy.size, sizeof(AvatarMemory));

        // Moved as bytes to another 16-aligned place, the block reads the same.
        std::vector<math::float4> moved((copy.size + 15) / 16);
        // The vector's size is rounded up to whole elements of 16 bytes: a block of 1000 bytes
        // would take (1000 + 15) / 16 = 63 elements, or 1008 bytes.
        std::memcpy(moved.data(), copy.memory, copy.size);
        // A pointer that still led to the old block would now read the filler instead of the right
        // value. The block is not released yet, so such a read gives a failed comparison and not
        // an access to freed memory. From here on only the address and size of this copy are of
        // use.
        std::memset(static_cast<void*>(copy.memory), 0xCD, copy.size); // the original block is gone
        for (const AvatarMemory* read : {reinterpret_cast<const AvatarMemory*>(moved.data())})
        {
            EXPECT_EQ(read->m_AvatarX.t.y, 2.0f);
            EXPECT_EQ(read->m_PivotWeight, 0.75f);
            EXPECT_FALSE(read->m_FirstEval);
            const ControllerMemory& c = *read->m_ControllerMemory;
            // The counts are asserted, not just expected, because the lines after them index the
            // arrays.
            ASSERT_EQ(c.m_StateMachineCount, 1u);
            const StateMachineMemory& m = *c.m_StateMachineMemory[0];
            ASSERT_EQ(m.m_MotionSetCount, 2u);
            EXPECT_EQ(m.m_MotionSetAutoWeightArray[1], 0.5f);
            EXPECT_EQ(m.m_TransitionTime, 0.25f);
            EXPECT_TRUE(m.m_InTransition);
            ASSERT_EQ(c.m_LayerCount, 2u);
            EXPECT_EQ(c.m_LayerWeights[1], 0.125f);
            const BlendingState& b = c.m_InteruptedTransitionsBlendingStateArray[1];
            EXPECT_EQ(b.m_BlendFactor, 0.375f);
            EXPECT_EQ(b.m_DynamicValuesBlending->m_PositionValues[0].y, 5.0f);
            EXPECT_TRUE(b.m_DynamicValuesBlendingMask->m_FloatValues[0]);
            EXPECT_EQ(b.m_MotionBlending->m_DX.t.x, 7.0f);
            // A generic avatar's snapshots have no human pose; a human's have one per layer.
            EXPECT_EQ(b.m_HumanPoseBlending.IsNull(), kind != AvatarKind::kHuman);
            EXPECT_EQ(c.m_Values->m_FloatValues[0], 9.5f);
            // Every pointee lies inside the block.
            const auto* begin = reinterpret_cast<const uint8_t*>(moved.data());
            const auto* pointee = reinterpret_cast<const uint8_t*>(c.m_Values->m_FloatValues.Get());
            // Checked on the parameters' float array, which is reached through three pointers from
            // the start of the block.
            EXPECT_TRUE(pointee > begin && pointee < begin + copy.size);
        }
        // A copy of the copy has the same size and bytes.
        const AvatarMemoryCopy again = CopyAvatarMemory(*reinterpret_cast<const AvatarMemory*>(moved.data()), m_Allocator);
        // The sizes must agree before the bytes are compared over that length. The two blocks lie
        // at different addresses, so equal bytes also require that no absolute address is stored
        // and that gaps between the parts are filled the same way.
        ASSERT_EQ(again.size, copy.size);
        EXPECT_EQ(std::memcmp(again.memory, moved.data(), copy.size), 0);

        // A failed allocation gives no copy.
        m_Allocator.FailFrom(0);
        EXPECT_EQ(CopyAvatarMemory(*memory, m_Allocator).memory, nullptr);
        // Lifts the failure again; otherwise the creation for the next avatar kind would fail too.
        m_Allocator.FailFrom(SIZE_MAX);

        // The filler in this block does no harm, as only its address is needed to release it.
        m_Allocator.Deallocate(copy.memory);
        m_Allocator.Deallocate(again.memory);
        DestroyControllerMemory(controller, m_Allocator);
        DestroyAvatarMemory(memory, m_Allocator);
        EXPECT_EQ(m_Allocator.Live(), 0u);
    }
}

// The copy has to carry null layer arrays over as null, and still bring along the parameters,
// which do not depend on layers.
TEST_F(EvaluationRecordsTest, ALayerlessControllerCopiesWithoutLayerArrays)
{
    AnimationSet set;
    AvatarMemory* memory = CreateAvatarMemory(m_Allocator);
    ControllerMemory* controller =
        CreateControllerMemory(Controller(false), Avatar(AvatarKind::kEmpty), set, Values(), m_Allocator);
    ASSERT_NE(controller, nullptr);
    memory->m_ControllerMemory.Set(controller);
    const AvatarMemoryCopy copy = CopyAvatarMemory(*memory, m_Allocator);
    ASSERT_NE(copy.memory, nullptr);
    const ControllerMemory& c = *copy.memory->m_ControllerMemory;
    EXPECT_EQ(c.m_LayerCount, 0u);
    EXPECT_TRUE(c.m_InteruptedTransitionsBlendingStateArray.IsNull());
    EXPECT_TRUE(c.m_LayerWeights.IsNull());
    // The parameter's default of 2.5 arrives through the controller memory, though there was no
    // layer to copy.
    EXPECT_EQ(c.m_Values->m_FloatValues[0], 2.5f);
    m_Allocator.Deallocate(copy.memory);
    DestroyControllerMemory(controller, m_Allocator);
    DestroyAvatarMemory(memory, m_Allocator);
}

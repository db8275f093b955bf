// Layer sampling and layer blending of a generic avatar: clips of known curves sampled at known times,
// states blended by their weights, override and additive layers and masks laid over each other, values no
// layer wrote, parameters fed from curves and clip infos; expectations are worked out from the curves'
// formulas (clip 0: F0 = 2t, P = (4t, 0, 0); clip 1: F0 = 10 + 10t, F1 = t; clip 2: F1 = 5 + 2t).
#include <cmath>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/AnimationSet.h"
#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/ControllerConstant.h"
#include "Runtime/Kinetra/ControllerEvaluation.h"
#include "Runtime/Kinetra/EvaluationRecords.h"
#include "Runtime/Kinetra/MuscleClipCurveNames.h"
#include "Runtime/Kinetra/Skeleton.h"
#include "Runtime/Kinetra/StateMachine.h"
#include "Runtime/Kinetra/ValueArray.h"
#include "tests/Runtime/Kinetra/TrackingAllocator.h"

using namespace kinetra;
using math::float4;

namespace
{
constexpr uint32_t kF0 = 100, kF1 = 200, kP = 300;

struct PlayedLeaf
{
    uint32_t clip;
    float weight;
};

class LayerEvaluationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Values: F0 (float 0), F1 (float 1), P (position 0); defaults 10, 20, (1, 1, 1).
        m_Values = memory::New<ValueArrayConstant>(m_Blob);
        ValueConstant* entries = memory::NewArray<ValueConstant>(m_Blob, 3);
        entries[0] = {kF0, 0, kFloatType, 0};
        entries[1] = {kF1, 0, kFloatType, 1};
        entries[2] = {kP, 0, kPositionType, 0};
        m_Values->m_Count = 3;
        m_Values->m_ValueArray.Set(entries);
        m_Defaults = BuildValueArray(*m_Values, m_Blob);
        m_Defaults->m_FloatValues[0] = 10.0f;
        m_Defaults->m_FloatValues[1] = 20.0f;
        m_Defaults->m_PositionValues[0] = float4(1, 1, 1, 0);

        Clip(0, {0, 0, 0, 0, 2, 4, 0, 0}, 4, {0, -1}, {1}, {});
        Clip(1, {10, 0, 20, 1}, 2, {0, 1}, {-1}, {});
        Clip(2, {5, 7}, 1, {-1, 0}, {-1}, {{5, 7}});
        BuildController();

        m_Set.m_MaxBlendCount = 4;
        m_Set.m_LayerCount = 3;
        m_Set.m_ClipCount = 3;
        m_Set.m_ClipArray = m_Records;
        m_Set.m_ClipValueConstant = m_Values;
        m_Set.m_IntegerValueStride = 4;
        m_Set.m_LayerMasks = m_LayerMasks;
        m_Set.m_ValueCount = 1;
        m_Set.m_ValueSources = m_Sources;

        m_Constants.m_ValueConstant = m_Values;
        m_Constants.m_DefaultValues = m_Defaults;
        m_Constants.m_Avatar = &m_Avatar;
        m_Constants.m_Controller = m_Controller;
        m_Constants.m_AnimationSet = &m_Set;

        m_Input = CreateAvatarInput(m_Allocator);
        m_Memory = CreateAvatarMemory(m_Allocator);
        m_Workspace = CreateAvatarWorkspace(m_Avatar, m_Allocator);
        m_Output = CreateAvatarOutput(m_Avatar, true, m_Allocator);
        m_Output->m_Values = BuildValueArray(*m_Values, m_Allocator);
        m_ControllerMemory = CreateControllerMemory(*m_Controller, m_Avatar, m_Set, *m_Values, m_Allocator);
        m_Memory->m_ControllerMemory.Set(m_ControllerMemory);
        m_Workspace->m_ControllerWorkspace =
            CreateControllerWorkspace(*m_Controller, m_Avatar, m_Set, *m_Values, m_Allocator);
        m_SetMemory = CreateAnimationSetMemory(m_Set, false, m_Allocator);
        ASSERT_NE(m_SetMemory, nullptr);
        for (uint32_t s = 0; s < 3; ++s)
            m_ControllerMemory->m_StateMachineMemory[s]->m_MotionSetAutoWeightArray[0] = 1.0f;
    }
    void TearDown() override
    {
        DestroyAnimationSetMemory(m_SetMemory, m_Allocator);
        DestroyControllerWorkspace(m_Workspace->m_ControllerWorkspace, m_Allocator);
        DestroyControllerMemory(m_ControllerMemory, m_Allocator);
        DestroyAvatarOutput(m_Output, m_Allocator);
        DestroyAvatarWorkspace(m_Workspace, m_Allocator);
        DestroyAvatarMemory(m_Memory, m_Allocator);
        DestroyAvatarInput(m_Input, m_Allocator);
        EXPECT_EQ(m_Allocator.Live(), 0u);
    }

    // Clip c: `curves` dense curves over two frames one second apart (samples frame after frame), its float
    // and position bindings, and value deltas (start, stop) per curve.
    void Clip(int c, std::initializer_list<float> samples, uint32_t curves, std::initializer_list<int16_t> floats,
              std::initializer_list<int16_t> positions, std::initializer_list<std::pair<float, float>> deltas)
    {
        animation::Clip* clip = memory::New<animation::Clip>(m_Blob);
        float* dense = memory::NewArray<float>(m_Blob, samples.size());
        std::copy(samples.begin(), samples.end(), dense);
        clip->m_DenseClip.m_CurveCount = curves;
        clip->m_DenseClip.m_FrameCount = 2;
        clip->m_DenseClip.m_SampleRate = 1.0f;
        clip->m_DenseClip.m_SampleArraySize = uint32_t(samples.size());
        clip->m_DenseClip.m_SampleArray.Set(dense);
        m_Muscles[c].m_Clip.Set(clip);
        if (deltas.size() != 0)
        {
            animation::ValueDelta* d = memory::NewArray<animation::ValueDelta>(m_Blob, deltas.size());
            size_t i = 0;
            for (const auto& [start, stop] : deltas)
                d[i++] = {start, stop};
            m_Muscles[c].m_ValueArrayDeltaCount = uint32_t(deltas.size());
            m_Muscles[c].m_ValueArrayDelta.Set(d);
        }
        AnimationSetClip& record = m_Records[c];
        record.m_Clip = &m_Muscles[c];
        record.m_ClipId = 1000 + c;
        record.m_FloatIndex = memory::NewArray<int16_t>(m_Blob, 2);
        std::copy(floats.begin(), floats.end(), record.m_FloatIndex);
        record.m_PositionIndex = memory::NewArray<int16_t>(m_Blob, 1);
        std::copy(positions.begin(), positions.end(), record.m_PositionIndex);
    }
    // Three layers, each with its own state machine of one state: 0 override, 1 override (weight 0.25),
    // 2 additive (weight 1). One parameter, F0's id, fed from the output.
    void BuildController()
    {
        m_Controller = memory::New<ControllerConstant>(m_Blob);
        OffsetPtr<LayerConstant>* layers = memory::NewArray<OffsetPtr<LayerConstant>>(m_Blob, 3);
        OffsetPtr<StateMachineConstant>* machines = memory::NewArray<OffsetPtr<StateMachineConstant>>(m_Blob, 3);
        for (uint32_t l = 0; l < 3; ++l)
        {
            LayerConstant* layer = memory::New<LayerConstant>(m_Blob);
            layer->m_StateMachineIndex = l;
            layer->m_DefaultWeight = l == 1 ? 0.25f : 1.0f;
            layer->m_LayerBlendingMode = l == 2 ? 1 : 0;
            layers[l].Set(layer);
            StateMachineConstant* machine = memory::New<StateMachineConstant>(m_Blob);
            machine->m_MotionSetCount = 1;
            StateConstant* state = memory::New<StateConstant>(m_Blob);
            OffsetPtr<StateConstant>* states = memory::NewArray<OffsetPtr<StateConstant>>(m_Blob, 1);
            states[0].Set(state);
            machine->m_StateConstantCount = 1;
            machine->m_StateConstantArray.Set(states);
            machines[l].Set(machine);
        }
        m_Controller->m_LayerCount = 3;
        m_Controller->m_LayerArray.Set(layers);
        m_Controller->m_StateMachineCount = 3;
        m_Controller->m_StateMachineArray.Set(machines);
        ValueArrayConstant* parameters = memory::New<ValueArrayConstant>(m_Blob);
        ValueConstant* entry = memory::NewArray<ValueConstant>(m_Blob, 1);
        entry[0] = {kF0, 0, kFloatType, 0};
        parameters->m_Count = 1;
        parameters->m_ValueArray.Set(entry);
        m_Controller->m_Values.Set(parameters);
    }
    // What state machine s's current (or next) state plays, at a normalized time.
    void Play(uint32_t s, bool next, float normalizedTime, std::initializer_list<PlayedLeaf> leaves)
    {
        StateMachineOutput& out = *m_Workspace->m_ControllerWorkspace->m_StateMachineOutputs[s];
        StateOutput& state = next ? out.m_Next : out.m_Current;
        state.m_NormalizedTime = normalizedTime;
        state.m_PreviousNormalizedTime = normalizedTime;
        StateLeafList& list = state.m_LeafLists[0];
        list.m_Count = 0;
        for (const PlayedLeaf& leaf : leaves)
        {
            list.m_ClipIndex[list.m_Count] = leaf.clip;
            list.m_Weight[list.m_Count] = leaf.weight;
            list.m_Reverse[list.m_Count] = false;
            list.m_Mirror[list.m_Count] = false;
            list.m_CycleOffset[list.m_Count] = 0.0f;
            ++list.m_Count;
        }
    }
    void Evaluate()
    {
        EvaluateLayers(m_Constants, *m_Input, *m_Output, *m_Memory, *m_Workspace, *m_SetMemory);
    }
    float F(int i) const { return m_Output->m_Values->m_FloatValues[i]; }
    float4 P() const { return m_Output->m_Values->m_PositionValues[0]; }

    memory::ChainedAllocator m_Blob{8192};
    TrackingAllocator m_Allocator;
    ValueArrayConstant* m_Values = nullptr;
    ValueArray* m_Defaults = nullptr;
    animation::ClipMuscleConstant m_Muscles[3];
    AnimationSetClip m_Records[3];
    ValueMask* m_LayerMasks[3] = {};
    int32_t m_Sources[1] = {0};
    ControllerConstant* m_Controller = nullptr;
    AnimationSet m_Set;
    AvatarConstant m_Avatar;
    EvaluationConstants m_Constants;
    AvatarInput* m_Input = nullptr;
    AvatarMemory* m_Memory = nullptr;
    AvatarWorkspace* m_Workspace = nullptr;
    AvatarOutput* m_Output = nullptr;
    ControllerMemory* m_ControllerMemory = nullptr;
    AnimationSetMemory* m_SetMemory = nullptr;
};

TEST_F(LayerEvaluationTest, OneLeafOfLayerZeroGoesStraightIntoTheOutput)
{
    Play(0, false, 0.25f, {{0, 1.0f}});
    m_Output->m_Values->m_FloatValues[1] = 99.0f; // last frame's value
    Evaluate();
    EXPECT_FLOAT_EQ(F(0), 0.5f);
    EXPECT_FLOAT_EQ(F(1), 20.0f); // animated by no layer: the default, not last frame's value
    EXPECT_FLOAT_EQ(P().x, 1.0f);
    EXPECT_FLOAT_EQ(P().y, 0.0f);
    // The parameter of F0's id follows the curve.
    EXPECT_FLOAT_EQ(m_ControllerMemory->m_Values->m_FloatValues[0], 0.5f);
    const ControllerWorkspace& cw = *m_Workspace->m_ControllerWorkspace;
    ASSERT_EQ(cw.m_ClipInfoCount, 1u);
    EXPECT_EQ(cw.m_ClipInfos[0].m_ClipId, 1000u);
    EXPECT_EQ(cw.m_ClipInfos[0].m_LayerIndex, 0);
    EXPECT_FLOAT_EQ(cw.m_ClipInfos[0].m_Time, 0.25f);
}

TEST_F(LayerEvaluationTest, TwoStatesOfATransitionBlendByTheirWeights)
{
    StateMachineOutput& out = *m_Workspace->m_ControllerWorkspace->m_StateMachineOutputs[0];
    out.m_BlendFactor = 0.25f;
    m_ControllerMemory->m_StateMachineMemory[0]->m_InTransition = true;
    Play(0, false, 0.5f, {{0, 1.0f}});
    Play(0, true, 0.2f, {{1, 1.0f}});
    Evaluate();
    // 0.75 of clip 0 at 0.5 (F0 1, F1 default 20, P (2, 0, 0)), 0.25 of clip 1 at 0.2 (F0 12, F1 0.2, P
    // default (1, 1, 1)).
    EXPECT_FLOAT_EQ(F(0), 0.75f * 1.0f + 0.25f * 12.0f);
    EXPECT_FLOAT_EQ(F(1), 0.75f * 20.0f + 0.25f * 0.2f);
    EXPECT_FLOAT_EQ(P().x, 0.75f * 2.0f + 0.25f * 1.0f);
    EXPECT_FLOAT_EQ(P().y, 0.25f);
    // The transition's snapshot holds the blend.
    const BlendingState& snapshot = m_ControllerMemory->m_InteruptedTransitionsBlendingStateArray[0];
    EXPECT_FLOAT_EQ(snapshot.m_DynamicValuesBlending->m_FloatValues[0], F(0));
    EXPECT_EQ(m_Workspace->m_ControllerWorkspace->m_ClipInfoCount, 2u);
    EXPECT_FLOAT_EQ(m_Workspace->m_ControllerWorkspace->m_ClipInfos[1].m_Weight, 0.25f);

    // Interrupted: the snapshot stands in for the current state with weight 1 - 0.25.
    m_ControllerMemory->m_StateMachineMemory[0]->m_InTransition = false;
    m_ControllerMemory->m_StateMachineMemory[0]->m_InInterruptedTransition = true;
    snapshot.m_DynamicValuesBlending->m_FloatValues[0] = 40.0f;
    Play(0, true, 0.5f, {{1, 1.0f}});
    Evaluate();
    EXPECT_FLOAT_EQ(F(0), 0.75f * 40.0f + 0.25f * 15.0f);
    EXPECT_EQ(m_Workspace->m_ControllerWorkspace->m_ClipInfoCount, 1u); // only the next state was sampled
}

TEST_F(LayerEvaluationTest, OverrideAndAdditiveLayersThroughTheirMasks)
{
    Play(0, false, 0.25f, {{0, 1.0f}});
    Play(1, false, 0.5f, {{1, 1.0f}});
    Play(2, false, 0.5f, {{2, 1.0f}});
    Evaluate();
    // Layer 1 at a quarter: F0 from 0.5 toward 15; F1 (layer 0 left it) from its default toward 0.5; P not
    // animated by clip 1 stays. Layer 2 adds clip 2's difference from its start: 6 - 5.
    EXPECT_FLOAT_EQ(F(0), 0.5f + (15.0f - 0.5f) * 0.25f);
    EXPECT_FLOAT_EQ(F(1), 20.0f + (0.5f - 20.0f) * 0.25f + 1.0f);
    EXPECT_FLOAT_EQ(P().x, 1.0f);
    EXPECT_EQ(m_Workspace->m_ControllerWorkspace->m_ClipInfoCount, 3u);

    // The additive clip at its first frame adds nothing.
    Play(2, false, 0.0f, {{2, 1.0f}});
    Evaluate();
    EXPECT_FLOAT_EQ(F(1), 20.0f + (0.5f - 20.0f) * 0.25f);

    // Layer 1's value mask leaves F0 out; a weight of 0 for layer 2 adds nothing.
    m_LayerMasks[1] = BuildValueMask(*m_Values, m_Allocator);
    FillValueMask(*m_LayerMasks[1], true);
    m_LayerMasks[1]->m_FloatValues[0] = false;
    m_ControllerMemory->m_LayerWeights[2] = 0.0f;
    Play(2, false, 0.5f, {{2, 1.0f}});
    Evaluate();
    EXPECT_FLOAT_EQ(F(0), 0.5f);
    EXPECT_FLOAT_EQ(F(1), 20.0f + (0.5f - 20.0f) * 0.25f);
    FreeValueMask(m_LayerMasks[1], m_Allocator);
    m_LayerMasks[1] = nullptr;
}

TEST_F(LayerEvaluationTest, MissingClipsAndEmptyStates)
{
    // A leaf whose clip is missing is skipped: one slot, one clip info.
    m_Records[1].m_Clip = nullptr;
    Play(0, false, 0.5f, {{1, 0.5f}, {0, 0.5f}});
    Evaluate();
    EXPECT_EQ(m_Workspace->m_ControllerWorkspace->m_ClipInfoCount, 1u);
    // One slot of weight 0.5 blended with the defaults for the rest: F0 = 0.5 * 1 + 0.5 * 10.
    EXPECT_FLOAT_EQ(F(0), 0.5f * 1.0f + 0.5f * 10.0f);
    // A state without leaves writes nothing: every value ends at its default.
    Play(0, false, 0.5f, {});
    Evaluate();
    EXPECT_FLOAT_EQ(F(0), 10.0f);
    EXPECT_FLOAT_EQ(P().z, 1.0f);
    EXPECT_EQ(m_Workspace->m_ControllerWorkspace->m_ClipInfoCount, 0u);
}

// The same layers on a human avatar: muscle 0 of clips 0 and 1 follows their first curve (2t and 10 + 10t)
// and clip 1's first left finger muscle follows it too, so the human poses blend like F0.
class HumanLayerEvaluationTest : public LayerEvaluationTest
{
protected:
    void SetUp() override
    {
        skeleton::Skeleton* rig = memory::New<skeleton::Skeleton>(m_Blob);
        rig->m_Count = 2;
        rig->m_Node.Set(memory::NewArray<skeleton::Node>(m_Blob, 2));
        rig->m_ID.Set(memory::NewArray<uint32_t>(m_Blob, 2));
        m_Human = memory::New<human::Human>(m_Blob);
        m_Human->m_Skeleton.Set(rig);
        m_Avatar.m_Human.Set(m_Human);
        LayerEvaluationTest::SetUp();
        m_Muscles[0].m_IndexArray[kMuscleCurves] = 0;
        m_Muscles[1].m_IndexArray[kMuscleCurves] = 0;
        m_Muscles[1].m_IndexArray[kLeftFingerCurves] = 0;
        for (uint32_t l = 0; l < 3; ++l)
            Mask(l, true, true);
    }
    // Body mask of layer l: every muscle and goal, the root and the hands as asked.
    void Mask(uint32_t l, bool root, bool hands)
    {
        HumanPoseMask& mask = m_Controller->m_LayerArray[l]->m_BodyMask;
        mask.word0 = root ? 0xFFFFFFFFu : 0xFFFFFFFEu;
        mask.word1 = hands ? 0x07FFFFFFu : 0x01FFFFFFu;
    }
    const human::HumanPose& Pose() const { return *m_Output->m_HumanPose; }
    const human::HumanPose& Base() const { return *m_Output->m_BaseHumanPose; }

    human::Human* m_Human = nullptr;
};

TEST_F(HumanLayerEvaluationTest, StatesOfATransitionBlendTheirHumanPosesByWeight)
{
    StateMachineOutput& out = *m_Workspace->m_ControllerWorkspace->m_StateMachineOutputs[0];
    out.m_BlendFactor = 0.25f;
    m_ControllerMemory->m_StateMachineMemory[0]->m_InTransition = true;
    Play(0, false, 0.5f, {{0, 1.0f}});
    Play(0, true, 0.2f, {{1, 1.0f}});
    Evaluate();
    // 0.75 of 2 x 0.5 and 0.25 of 10 + 10 x 0.2.
    EXPECT_FLOAT_EQ(Pose().m_DoFArray[0], 0.75f * 1.0f + 0.25f * 12.0f);
    EXPECT_FLOAT_EQ(Base().m_DoFArray[0], Pose().m_DoFArray[0]);
    EXPECT_FLOAT_EQ(Pose().m_DoFArray[1], 0.0f);
    const BlendingState& snapshot = m_ControllerMemory->m_InteruptedTransitionsBlendingStateArray[0];
    ASSERT_FALSE(snapshot.m_HumanPoseBlending.IsNull());
    EXPECT_FLOAT_EQ(snapshot.m_HumanPoseBlending->m_DoFArray[0], Pose().m_DoFArray[0]);

    // Interrupted: the snapshot's pose stands in for the current state with weight 1 - 0.25.
    m_ControllerMemory->m_StateMachineMemory[0]->m_InTransition = false;
    m_ControllerMemory->m_StateMachineMemory[0]->m_InInterruptedTransition = true;
    snapshot.m_HumanPoseBlending->m_DoFArray[0] = 40.0f;
    Play(0, true, 0.5f, {{1, 1.0f}});
    Evaluate();
    EXPECT_FLOAT_EQ(Pose().m_DoFArray[0], 0.75f * 40.0f + 0.25f * 15.0f);

    // A state without leaves on layer 0 resets both output poses.
    m_ControllerMemory->m_StateMachineMemory[0]->m_InInterruptedTransition = false;
    Play(0, false, 0.5f, {});
    Play(0, true, 0.5f, {});
    Evaluate();
    EXPECT_FLOAT_EQ(Pose().m_DoFArray[0], 0.0f);
    EXPECT_FLOAT_EQ(Base().m_DoFArray[0], 0.0f);
}

TEST_F(HumanLayerEvaluationTest, LayersBlendThroughTheBodyMaskAndTheHandsTheHumanHas)
{
    m_ControllerMemory->m_LayerWeights[2] = 0.0f; // the additive layer adds nothing at weight 0
    Play(0, false, 0.5f, {{0, 1.0f}});
    Play(1, false, 0.5f, {{1, 1.0f}});
    Mask(1, false, true);
    Evaluate();
    // Layer 1 at a quarter moves muscle 0 from 1 toward 15; without the root bit the base pose keeps
    // layer 0's; the human has no left hand, so its finger stays.
    EXPECT_FLOAT_EQ(Pose().m_DoFArray[0], 1.0f + (15.0f - 1.0f) * 0.25f);
    EXPECT_FLOAT_EQ(Base().m_DoFArray[0], 1.0f);
    EXPECT_FLOAT_EQ(Pose().m_LeftHandPose.m_DoFArray[0], 0.0f);

    m_Human->m_HasLeftHand = true;
    Mask(1, true, true);
    Evaluate();
    EXPECT_FLOAT_EQ(Pose().m_LeftHandPose.m_DoFArray[0], 15.0f * 0.25f);
    EXPECT_FLOAT_EQ(Base().m_DoFArray[0], Pose().m_DoFArray[0]);

    // An additive layer of weight 1 adds its pose: layer 2's state plays clip 1 at 0.5 once more.
    m_ControllerMemory->m_LayerWeights[2] = 1.0f;
    Play(2, false, 0.5f, {{1, 1.0f}});
    const float before = 1.0f + (15.0f - 1.0f) * 0.25f;
    Evaluate();
    // Additive leaves are taken relative to the clip's start pose, which has no deltas here (all 0).
    EXPECT_FLOAT_EQ(Pose().m_DoFArray[0], before + 15.0f);
}

TEST_F(HumanLayerEvaluationTest, FeetPivotAndTheMovedAvatar)
{
    Play(0, false, 0.5f, {{0, 1.0f}});
    m_Memory->m_AvatarX.t = float4(1, 2, 3, 0);
    Evaluate();
    // No foot moved: equal speeds put the pivot halfway between the feet goals.
    EXPECT_FLOAT_EQ(m_Memory->m_PivotWeight, 0.5f);
    EXPECT_FLOAT_EQ(m_Workspace->m_LeftFootSpeedT, 0.0f);
    EXPECT_FLOAT_EQ(m_Workspace->m_AvatarX.t.x, 1.0f);
    EXPECT_FLOAT_EQ(m_Workspace->m_AvatarX.t.z, 3.0f);

    // Without a controller the output poses keep their goals: the pivot sits halfway between them.
    m_Constants.m_Controller = nullptr;
    m_Output->m_HumanPose->m_GoalArray[0].m_X.t = float4(2, 0, 0, 0);
    m_Output->m_HumanPose->m_GoalArray[1].m_X.t = float4(0, 0, 4, 0);
    Evaluate();
    EXPECT_FLOAT_EQ(m_Memory->m_PivotWeight, 0.5f);
    EXPECT_FLOAT_EQ(m_Memory->m_Pivot.x, 1.0f);
    EXPECT_FLOAT_EQ(m_Memory->m_Pivot.z, 2.0f);

    // After the first evaluation the displacement carries the pivot's offset from the previous feet (here
    // at the origin) without its height, and the moved avatar takes it times the human's scale.
    m_Memory->m_FirstEval = false;
    m_Memory->m_Pivot = float4(1, 5, 2, 0);
    m_Human->m_Scale = 2.0f;
    Evaluate();
    EXPECT_FLOAT_EQ(m_Output->m_Motion->m_DX.t.x, 1.0f);
    EXPECT_FLOAT_EQ(m_Output->m_Motion->m_DX.t.y, 0.0f);
    EXPECT_FLOAT_EQ(m_Output->m_Motion->m_DX.t.z, 2.0f);
    EXPECT_FLOAT_EQ(m_Workspace->m_AvatarX.t.x, 1.0f + 2.0f);
    EXPECT_FLOAT_EQ(m_Workspace->m_AvatarX.t.y, 2.0f);
    EXPECT_FLOAT_EQ(m_Workspace->m_AvatarX.t.z, 3.0f + 4.0f);
    // Half the pivot's pull when the feet pivot is half active.
    m_Input->m_FeetPivotActive = 0.5f;
    m_Memory->m_Pivot = float4(1, 5, 2, 0);
    Evaluate();
    EXPECT_FLOAT_EQ(m_Output->m_Motion->m_DX.t.x, 0.5f);
    m_Constants.m_Controller = m_Controller;
}

// The left foot goal follows clip 0's second curve (4t): from normalized time 0.25 to 0.5 it moves 1 in
// half a second, a speed of 2; the right foot stands. The pivot weight is then (2 x 2 + 0.5) 0.5 / 2.5.
TEST_F(HumanLayerEvaluationTest, FootSpeedsComeFromEachSlotsFeetAndSetThePivotWeight)
{
    m_Muscles[0].m_IndexArray[kGoalCurves] = 1;
    Play(0, false, 0.5f, {{0, 1.0f}});
    m_Workspace->m_ControllerWorkspace->m_StateMachineOutputs[0]->m_Current.m_PreviousNormalizedTime = 0.25f;
    m_Input->m_DeltaTime = 0.5f;
    Evaluate();
    EXPECT_NEAR(m_Workspace->m_LeftFootSpeedT, 2.0f, 1e-5f);
    EXPECT_NEAR(m_Workspace->m_RightFootSpeedT, 0.0f, 1e-6f);
    EXPECT_NEAR(m_Workspace->m_LeftFootSpeedQ, 0.0f, 1e-6f);
    EXPECT_NEAR(m_Memory->m_PivotWeight, (2.0f * 2.0f + 0.5f) * 0.5f / 2.5f, 1e-5f);
    // A time step of 0 measures no speed.
    m_Input->m_DeltaTime = 0.0f;
    Evaluate();
    EXPECT_EQ(m_Workspace->m_LeftFootSpeedT, 0.0f);
}

TEST(ClipValues, IntegersComeFromTheClipsTableAndStayInside)
{
    memory::ChainedAllocator blob(4096);
    ValueArrayConstant* constant = BuildTypedValueConstant(kIntType, 1, blob);
    ValueArray* defaults = BuildValueArray(*constant, blob);
    defaults->m_IntValues[0] = -5;
    ValueArray* target = BuildValueArray(*constant, blob);
    ValueMask* mask = BuildValueMask(*constant, blob);
    int16_t index[1] = {0};
    const int32_t table[3] = {70, 71, 72};
    AnimationSetClip clip;
    clip.m_IntIndex = index;
    clip.m_IntegerTable = table;
    clip.m_IntegerCount = 3;
    struct Case
    {
        float curve;
        int32_t value;
    };
    for (const Case& c : {Case{0.0f, 70}, Case{2.0f, 72}, Case{2.9f, 72}, Case{3.0f, 0}, Case{-1.0f, 0},
                          Case{std::nanf(""), 0}, Case{1e30f, 0}})
    {
        ApplyClipValues(*defaults, &c.curve, clip, 4, *target, *mask);
        EXPECT_EQ(target->m_IntValues[0], c.value) << c.curve;
        EXPECT_TRUE(mask->m_IntValues[0]);
    }
    clip.m_IntIndex = nullptr;
    const float none = 0.0f;
    ApplyClipValues(*defaults, &none, clip, 4, *target, *mask);
    EXPECT_EQ(target->m_IntValues[0], -5);
    EXPECT_FALSE(mask->m_IntValues[0]);
}

} // namespace

namespace
{
// Two state machines of states A and B, each going from A to B on the trigger; layer 0 plays machine 0,
// layer 1 machine 1, and layer 2 is synced to machine 1 (motion set 1) with weight 0.5.
class StateMachinesTest : public ::testing::Test
{
protected:
    static constexpr uint32_t kTrigger = 0x77;

    StateMachineConstant* Machine(uint32_t motionSets)
    {
        StateMachineConstant* machine = memory::New<StateMachineConstant>(m_Blob);
        machine->m_MotionSetCount = motionSets;
        OffsetPtr<StateConstant>* states = memory::NewArray<OffsetPtr<StateConstant>>(m_Blob, 2);
        for (uint32_t s = 0; s < 2; ++s)
        {
            StateConstant* state = memory::New<StateConstant>(m_Blob);
            state->m_NameID = 0xA0 + s;
            states[s].Set(state);
        }
        ConditionConstant* condition = memory::New<ConditionConstant>(m_Blob);
        condition->m_ConditionMode = 1;
        condition->m_EventID = kTrigger;
        OffsetPtr<ConditionConstant>* conditions = memory::NewArray<OffsetPtr<ConditionConstant>>(m_Blob, 1);
        conditions[0].Set(condition);
        TransitionConstant* transition = memory::New<TransitionConstant>(m_Blob);
        transition->m_DestinationState = 1;
        transition->m_ConditionConstantCount = 1;
        transition->m_ConditionConstantArray.Set(conditions);
        OffsetPtr<TransitionConstant>* transitions = memory::NewArray<OffsetPtr<TransitionConstant>>(m_Blob, 1);
        transitions[0].Set(transition);
        states[0]->m_TransitionConstantCount = 1;
        states[0]->m_TransitionConstantArray.Set(transitions);
        machine->m_StateConstantCount = 2;
        machine->m_StateConstantArray.Set(states);
        return machine;
    }
    void SetUp() override
    {
        m_Controller = memory::New<ControllerConstant>(m_Blob);
        OffsetPtr<StateMachineConstant>* machines = memory::NewArray<OffsetPtr<StateMachineConstant>>(m_Blob, 2);
        machines[0].Set(Machine(1));
        machines[1].Set(Machine(2));
        m_Controller->m_StateMachineCount = 2;
        m_Controller->m_StateMachineArray.Set(machines);
        OffsetPtr<LayerConstant>* layers = memory::NewArray<OffsetPtr<LayerConstant>>(m_Blob, 3);
        const uint32_t machineOf[3] = {0, 1, 1}, motionSetOf[3] = {0, 0, 1};
        for (uint32_t l = 0; l < 3; ++l)
        {
            m_Layers[l] = memory::New<LayerConstant>(m_Blob);
            m_Layers[l]->m_StateMachineIndex = machineOf[l];
            m_Layers[l]->m_StateMachineMotionSetIndex = motionSetOf[l];
            m_Layers[l]->m_DefaultWeight = l == 2 ? 0.5f : 1.0f;
            layers[l].Set(m_Layers[l]);
        }
        m_Controller->m_LayerCount = 3;
        m_Controller->m_LayerArray.Set(layers);
        ValueArrayConstant* parameters = memory::New<ValueArrayConstant>(m_Blob);
        ValueConstant* entry = memory::NewArray<ValueConstant>(m_Blob, 1);
        entry[0] = {kTrigger, 0, kTriggerType, 0};
        parameters->m_Count = 1;
        parameters->m_ValueArray.Set(entry);
        m_Controller->m_Values.Set(parameters);
        m_Values = BuildTypedValueConstant(kFloatType, 1, m_Blob);
        m_Set.m_MaxBlendCount = 2;

        m_Input = CreateAvatarInput(m_Allocator);
        ASSERT_TRUE(CreateGotoStateInfos(*m_Input, 3, m_Allocator));
        m_Memory = CreateAvatarMemory(m_Allocator);
        m_Workspace = CreateAvatarWorkspace(m_Avatar, m_Allocator);
        m_ControllerMemory = CreateControllerMemory(*m_Controller, m_Avatar, m_Set, *m_Values, m_Allocator);
        m_Memory->m_ControllerMemory.Set(m_ControllerMemory);
        m_Workspace->m_ControllerWorkspace =
            CreateControllerWorkspace(*m_Controller, m_Avatar, m_Set, *m_Values, m_Allocator);
        m_Input->m_DeltaTime = 0.1f;
    }
    void TearDown() override
    {
        DestroyControllerWorkspace(m_Workspace->m_ControllerWorkspace, m_Allocator);
        DestroyControllerMemory(m_ControllerMemory, m_Allocator);
        DestroyAvatarWorkspace(m_Workspace, m_Allocator);
        DestroyAvatarMemory(m_Memory, m_Allocator);
        DestroyAvatarInput(m_Input, m_Allocator);
        EXPECT_EQ(m_Allocator.Live(), 0u);
    }
    void Step() { EvaluateStateMachines(*m_Input, *m_Memory, *m_Workspace, m_Controller, &m_Set); }
    bool& Trigger() { return m_ControllerMemory->m_Values->m_BoolValues[0]; }
    const StateMachineMemory& MachineMemory(int s) { return *m_ControllerMemory->m_StateMachineMemory[s]; }

    memory::ChainedAllocator m_Blob{8192};
    TrackingAllocator m_Allocator;
    ControllerConstant* m_Controller = nullptr;
    LayerConstant* m_Layers[3] = {};
    ValueArrayConstant* m_Values = nullptr;
    AnimationSet m_Set;
    AvatarConstant m_Avatar;
    AvatarInput* m_Input = nullptr;
    AvatarMemory* m_Memory = nullptr;
    AvatarWorkspace* m_Workspace = nullptr;
    ControllerMemory* m_ControllerMemory = nullptr;
};

TEST_F(StateMachinesTest, AConsumedTriggerIsResetAfterEveryMachineSawIt)
{
    Step();
    Trigger() = true;
    int frames = 0;
    while (Trigger() && frames < 5)
    {
        Step();
        ++frames;
    }
    EXPECT_FALSE(Trigger()) << "never consumed";
    // Both machines took the transition: the second still saw the trigger that the first consumed.
    EXPECT_EQ(MachineMemory(0).m_CurrentStateIndex, 1u);
    EXPECT_EQ(MachineMemory(1).m_CurrentStateIndex, 1u);
    EXPECT_FALSE(MachineMemory(1).m_InTransition);
}

TEST_F(StateMachinesTest, SyncedLayersWeighTheTimingOnlyWhenAsked)
{
    const float* weights = m_Workspace->m_ControllerWorkspace->m_MotionSetWeights;
    Step();
    // Machine 1 ran last: its owner's motion set 1.0, the synced layer's 0 without the flag.
    EXPECT_EQ(weights[0], 1.0f);
    EXPECT_EQ(weights[1], 0.0f);
    m_Layers[2]->m_SyncedLayerAffectsTiming = true;
    Step();
    EXPECT_EQ(weights[1], 0.5f);
    // No controller: nothing happens.
    EvaluateStateMachines(*m_Input, *m_Memory, *m_Workspace, nullptr, &m_Set);
    EXPECT_EQ(weights[1], 0.5f);
}
} // namespace

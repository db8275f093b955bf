// The state machine advance, stepped frame by frame by tables of parameters and times whose outcomes were
// worked out by hand.
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/AnimationSet.h"
#include "Runtime/Kinetra/StateMachine.h"

using namespace kinetra;

namespace
{

// Parameters: speed (float slot 0), mode (int slot 0), jump (trigger, bool slot 0), grounded (bool slot 1).
constexpr uint32_t kSpeed = 0x10, kMode = 0x30, kJump = 0x20, kGrounded = 0x40;
// States A, B, C play one clip each, of 2, 4 and 1 seconds.
constexpr uint32_t A = 0, B = 1, C = 2;

struct Cond
{
    uint32_t mode, event;
    float threshold, exitTime;
};

class StateMachineTest : public ::testing::Test
{
protected:
    // Also called again by the table tests: every case starts from fresh records and parameters.
    void SetUp() override
    {
        m_Floats[0] = 0.0f;
        m_Ints[0] = 0;
        m_Bools[0] = m_Bools[1] = m_Consumed[0] = m_Consumed[1] = false;
        m_Goto = GotoStateInfo();
        m_Machine.m_AnyStateTransitionConstantCount = 0;
        m_Constant.m_Count = 4;
        ValueConstant* entries = memory::NewArray<ValueConstant>(m_Allocator, 4);
        entries[0] = {kSpeed, 0, kFloatType, 0};
        entries[1] = {kMode, 0, kIntType, 0};
        entries[2] = {kJump, 0, kTriggerType, 0};
        entries[3] = {kGrounded, 0, kBoolType, 1};
        m_Constant.m_ValueArray.Set(entries);
        m_Values.m_FloatCount = 1;
        m_Values.m_FloatValues.Set(m_Floats);
        m_Values.m_IntCount = 1;
        m_Values.m_IntValues.Set(m_Ints);
        m_Values.m_BoolCount = 2;
        m_Values.m_BoolValues.Set(m_Bools);

        m_Clips.reset(new animation::ClipMuscleConstant[3]);
        const float lengths[3] = {2.0f, 4.0f, 1.0f};
        for (int i = 0; i < 3; ++i)
        {
            m_Clips[i].m_StopTime = lengths[i];
            m_Records[i].m_Clip = &m_Clips[i];
        }
        m_Set.m_ClipCount = 3;
        m_Set.m_ClipArray = m_Records;

        m_Machine.m_MotionSetCount = 1;
        m_States = memory::NewArray<OffsetPtr<StateConstant>>(m_Allocator, 3);
        for (uint32_t s = 0; s < 3; ++s)
            m_States[s].Set(State(s));
        m_Machine.m_StateConstantCount = 3;
        m_Machine.m_StateConstantArray.Set(m_States);
    }

    StateConstant* State(uint32_t s)
    {
        StateConstant* state = memory::New<StateConstant>(m_Allocator);
        state->m_NameID = 0x100 + s;
        state->m_PathID = 0x200 + s;
        state->m_BlendTreeCount = 1;
        int32_t* index = memory::NewArray<int32_t>(m_Allocator, 1);
        index[0] = 0;
        state->m_BlendTreeConstantIndexArray.Set(index);
        LeafInfoConstant* info = memory::NewArray<LeafInfoConstant>(m_Allocator, 1);
        uint32_t* ids = memory::NewArray<uint32_t>(m_Allocator, 1);
        ids[0] = 0x900 + s;
        info[0].m_Count = 1;
        info[0].m_IDArray.Set(ids);
        info[0].m_IndexOffset = s;
        state->m_LeafInfoArray.Set(info);
        BlendTreeNodeConstant* leaf = memory::New<BlendTreeNodeConstant>(m_Allocator);
        leaf->m_ClipID = 0x900 + s;
        leaf->m_Duration = 1.0f;
        BlendTreeConstant* tree = memory::New<BlendTreeConstant>(m_Allocator);
        tree->m_NodeCount = 1;
        OffsetPtr<BlendTreeNodeConstant>* nodes = memory::NewArray<OffsetPtr<BlendTreeNodeConstant>>(m_Allocator, 1);
        nodes[0].Set(leaf);
        tree->m_NodeArray.Set(nodes);
        state->m_BlendTreeConstantCount = 1;
        OffsetPtr<BlendTreeConstant>* trees = memory::NewArray<OffsetPtr<BlendTreeConstant>>(m_Allocator, 1);
        trees[0].Set(tree);
        state->m_BlendTreeConstantArray.Set(trees);
        return state;
    }

    TransitionConstant* Make(uint32_t destination, float duration, bool atomic, std::initializer_list<Cond> conditions,
                             float offset = 0.0f, bool toSelf = false)
    {
        TransitionConstant* t = memory::New<TransitionConstant>(m_Allocator);
        t->m_DestinationState = destination;
        t->m_TransitionDuration = duration;
        t->m_TransitionOffset = offset;
        t->m_Atomic = atomic;
        t->m_CanTransitionToSelf = toSelf;
        t->m_ConditionConstantCount = uint32_t(conditions.size());
        if (conditions.size() != 0)
        {
            auto* array = memory::NewArray<OffsetPtr<ConditionConstant>>(m_Allocator, conditions.size());
            size_t i = 0;
            for (const Cond& c : conditions)
            {
                ConditionConstant* condition = memory::New<ConditionConstant>(m_Allocator);
                *condition = {c.mode, c.event, c.threshold, c.exitTime};
                array[i++].Set(condition);
            }
            t->m_ConditionConstantArray.Set(array);
        }
        return t;
    }

    void Transitions(uint32_t state, std::initializer_list<TransitionConstant*> list)
    {
        auto* array = memory::NewArray<OffsetPtr<TransitionConstant>>(m_Allocator, list.size());
        size_t i = 0;
        for (TransitionConstant* t : list)
            array[i++].Set(t);
        if (state == 0xFFFFFFFFu)
        {
            m_Machine.m_AnyStateTransitionConstantCount = uint32_t(list.size());
            m_Machine.m_AnyStateTransitionConstantArray.Set(array);
        }
        else
        {
            m_States[state]->m_TransitionConstantCount = uint32_t(list.size());
            m_States[state]->m_TransitionConstantArray.Set(array);
        }
    }

    void Start()
    {
        m_Memory = CreateStateMachineMemory(m_Machine, m_Allocator);
        m_Output = CreateStateMachineOutput(m_Machine, 2, m_Allocator);
        m_Workspace = CreateStateMachineWorkspace(m_Machine, 2, m_Allocator);
        ASSERT_NE(m_Memory, nullptr);
        ASSERT_NE(m_Output, nullptr);
        ASSERT_NE(m_Workspace, nullptr);
        m_Workspace->m_ValuesConstant = &m_Constant;
        m_Workspace->m_ConsumedTriggers = m_Consumed;
        m_Workspace->m_ConsumedTriggerCount = 2;
    }

    void Step(float dt)
    {
        StateMachineInput input;
        input.m_DeltaTime = dt;
        input.m_Values = &m_Values;
        input.m_MotionSetWeights = &m_MotionSetWeight;
        input.m_GotoStateInfo = &m_Goto;
        EvaluateStateMachine(m_Machine, input, *m_Output, *m_Memory, *m_Workspace, &m_Set);
    }

    memory::ChainedAllocator m_Allocator{1 << 16};
    ValueArrayConstant m_Constant;
    ValueArray m_Values;
    float m_Floats[1] = {0.0f};
    int32_t m_Ints[1] = {0};
    bool m_Bools[2] = {false, false};
    bool m_Consumed[2] = {false, false};
    float m_MotionSetWeight = 1.0f;
    std::unique_ptr<animation::ClipMuscleConstant[]> m_Clips;
    AnimationSetClip m_Records[3];
    AnimationSet m_Set;
    StateMachineConstant m_Machine;
    OffsetPtr<StateConstant>* m_States = nullptr;
    GotoStateInfo m_Goto;
    StateMachineMemory* m_Memory = nullptr;
    StateMachineOutput* m_Output = nullptr;
    StateMachineWorkspace* m_Workspace = nullptr;
};

// One frame of a table: the parameters, the time step, and what the frame ends with.
struct Frame
{
    float speed;
    int mode;
    float dt;
    uint32_t current;
    bool inTransition;
    uint32_t next;      // checked while in transition
    float blend;        // output blend factor
    float currentTime;  // the current half's normalized time this frame
    uint32_t transitionId = 0;
};

} // namespace

TEST_F(StateMachineTest, TransitionOnAParameterRunsThenEnds)
{
    Transitions(A, {Make(B, 0.25f, true, {{3, kSpeed, 0.5f, 0}})});
    Start();
    const std::vector<Frame> frames = {
        {0, 0, 0.5f, A, false, 0, 0, 0.25f},
        // Starts: no progress in its first frame; B starts at offset 0.
        {1, 0, 0.5f, A, true, B, 0, 0.5f, 0},
        // A advances 0.5 / 2 = 0.25 of its time, a whole transition of 0.25: it ends.
        {1, 0, 0.5f, B, false, 0, 1, 0.75f},
        {1, 0, 1.0f, B, false, 0, 0, 0.375f},
    };
    for (size_t f = 0; f < frames.size(); ++f)
    {
        const Frame& e = frames[f];
        m_Floats[0] = e.speed;
        Step(e.dt);
        EXPECT_EQ(m_Memory->m_CurrentStateIndex, e.current) << f;
        EXPECT_EQ(m_Memory->m_InTransition, e.inTransition) << f;
        if (e.inTransition)
        {
            EXPECT_EQ(m_Memory->m_NextStateIndex, e.next) << f;
            EXPECT_EQ(m_Memory->m_TransitionId, e.transitionId) << f;
        }
        EXPECT_FLOAT_EQ(m_Output->m_BlendFactor, e.blend) << f;
        EXPECT_FLOAT_EQ(m_Output->m_Current.m_NormalizedTime, e.currentTime) << f;
    }
    // B's time after it became current: 0.5 / 4 in the ending frame, then + 1 / 4.
    EXPECT_FLOAT_EQ(m_Memory->m_CurrentStatePreviousTime, 0.375f);
    EXPECT_FLOAT_EQ(m_Memory->m_CurrentStateDuration, 4.0f);
    // The leaves name the state's clip record.
    ASSERT_EQ(m_Output->m_Current.m_LeafLists[0].m_Count, 1u);
    EXPECT_EQ(m_Output->m_Current.m_LeafLists[0].m_ClipIndex[0], B);
    EXPECT_FLOAT_EQ(m_MotionSetWeight, 1.0f);
    EXPECT_FLOAT_EQ(m_Memory->m_MotionSetAutoWeightArray[0], 1.0f);
}

TEST_F(StateMachineTest, ExitTimes)
{
    struct Case
    {
        const char* what;
        float exitTime;
        float transitionDuration;
        float startTime; // A's (1 second long here for the wrap cases) previous time before the frame
        float dt;
        bool passes;
        float blend;    // the frame's blend factor when it passes
        float nextTime; // the destination's time when it passes
    };
    const std::vector<Case> cases = {
        // A of 2 s from 0.6 to 0.9: overshoot 0.15 of A = 0.3 s, so C (1 s) starts at 0.3; duration 0 ends it.
        {"overshoot carried into the destination", 0.75f, 0.0f, 0.6f, 0.6f, true, 1.0f, 0.3f},
        // From 1.7 to 2.1 on a 2 s state (dt 0.8): the exit time recurs, overshoot 1.1 - 0.75 = 0.35.
        {"wrap", 0.75f, 1.0f, 1.7f, 0.8f, true, 0.35f, 0.7f},
        {"not reached", 0.75f, 1.0f, 0.1f, 0.6f, false, 0, 0},
        {"one-time exit reached", 2.5f, 1.0f, 2.0f, 1.0f, true, 0.0f, 0.0f},
        {"one-time exit before", 2.5f, 1.0f, 1.5f, 1.0f, false, 0, 0},
        {"one-time exit after", 2.5f, 1.0f, 2.5f, 1.0f, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SetUp();
        Transitions(A, {Make(C, c.transitionDuration, true, {{5, 0, 0, c.exitTime}})});
        Start();
        m_Memory->m_CurrentStatePreviousTime = c.startTime;
        Step(c.dt);
        const bool started = m_Memory->m_InTransition || m_Memory->m_CurrentStateIndex == C;
        EXPECT_EQ(started, c.passes) << c.what;
        if (!c.passes)
            continue;
        EXPECT_NEAR(m_Output->m_BlendFactor, c.blend, 1e-5f) << c.what;
        if (c.transitionDuration == 0.0f)
        {
            EXPECT_EQ(m_Memory->m_CurrentStateIndex, C) << c.what;
        }
        // C is 1 s long: its time is the overshoot's seconds.
        EXPECT_NEAR(m_Output->m_Next.m_NormalizedTime, c.nextTime, 1e-5f) << c.what;
    }
}

TEST_F(StateMachineTest, ConditionModes)
{
    struct Case
    {
        const char* what;
        Cond condition;
        float speed;
        int mode;
        bool grounded;
        bool passes;
    };
    const std::vector<Case> cases = {
        {"float greater", {3, kSpeed, 0.5f, 0}, 0.6f, 0, false, true},
        {"float not greater", {3, kSpeed, 0.5f, 0}, 0.5f, 0, false, false},
        {"float less", {4, kSpeed, 0.5f, 0}, 0.25f, 0, false, true},
        {"int greater", {3, kMode, 1.5f, 0}, 0, 2, false, true},
        {"int less", {4, kMode, 1.5f, 0}, 0, 2, false, false},
        {"int equals", {6, kMode, 2.0f, 0}, 0, 2, false, true},
        {"int not equal", {7, kMode, 2.0f, 0}, 0, 2, false, false},
        {"bool if", {1, kGrounded, 0, 0}, 0, 0, true, true},
        {"bool if not", {2, kGrounded, 0, 0}, 0, 0, true, false},
        {"bool if not, clear", {2, kGrounded, 0, 0}, 0, 0, false, true},
        {"greater on a bool", {3, kGrounded, -1.0f, 0}, 0, 0, true, false},
        // A condition on a parameter of another kind reads nothing and does not pass, as on a missing one.
        {"if not on a float", {2, kSpeed, 0, 0}, 0.0f, 0, false, false},
        {"if on a float", {1, kSpeed, 0, 0}, 1.0f, 0, true, false},
        {"equals on a float", {6, kSpeed, 1.0f, 0}, 1.0f, 0, false, false},
        {"not equal on a bool", {7, kGrounded, 5.0f, 0}, 0, 0, true, false},
        {"missing parameter", {1, 0x777, 0, 0}, 0, 0, true, false},
        {"mode 0", {0, kGrounded, 0, 0}, 0, 0, true, false},
        {"mode 8", {8, kGrounded, 0, 0}, 0, 0, true, false},
    };
    for (const Case& c : cases)
    {
        SetUp();
        Transitions(A, {Make(B, 1.0f, true, {c.condition})});
        Start();
        m_Floats[0] = c.speed;
        m_Ints[0] = c.mode;
        m_Bools[1] = c.grounded;
        Step(0.1f);
        EXPECT_EQ(m_Memory->m_InTransition, c.passes) << c.what;
    }
    // A transition without conditions never starts.
    SetUp();
    Transitions(A, {Make(B, 1.0f, true, {})});
    Start();
    Step(0.5f);
    Step(3.0f);
    EXPECT_FALSE(m_Memory->m_InTransition);
}

TEST_F(StateMachineTest, AnyStateTransitionsAndTheCurrentState)
{
    // Any-state to A without self-transition is set aside; A's own transition to B then starts.
    Transitions(0xFFFFFFFFu, {Make(A, 1.0f, true, {{1, kGrounded, 0, 0}})});
    Transitions(A, {Make(B, 1.0f, true, {{1, kGrounded, 0, 0}})});
    Start();
    m_Bools[1] = true;
    Step(0.1f);
    EXPECT_TRUE(m_Memory->m_InTransition);
    EXPECT_EQ(m_Memory->m_TransitionId, 0u);
    EXPECT_EQ(m_Memory->m_NextStateIndex, B);

    // With self-transition allowed, the any-state transition comes first.
    SetUp();
    Transitions(0xFFFFFFFFu, {Make(A, 1.0f, true, {{1, kGrounded, 0, 0}}, 0.0f, true)});
    Transitions(A, {Make(B, 1.0f, true, {{1, kGrounded, 0, 0}})});
    Start();
    m_Bools[1] = true;
    Step(0.1f);
    EXPECT_EQ(m_Memory->m_TransitionId, kAnyStateTransitionBase);
    EXPECT_EQ(m_Memory->m_NextStateIndex, A);
}

TEST_F(StateMachineTest, Interruptions)
{
    struct Case
    {
        const char* what;
        bool atomic;
        bool anyState; // the running transition is any-state transition 2 rather than A's own
        int mode;      // the parameter set while it runs
        uint32_t expectedId;
    };
    const std::vector<Case> cases = {
        {"own 1 interrupts own 2", false, false, 2, 1},
        {"own 3 cannot interrupt own 2", false, false, 3, 2},
        {"any-state interrupts own 2", false, false, 4, kAnyStateTransitionBase},
        {"nothing interrupts an atomic one", true, false, 2, 2},
        {"any 1 interrupts any 2", false, true, 5, kAnyStateTransitionBase + 1},
        {"own transitions cannot interrupt any 2", false, true, 2, kAnyStateTransitionBase + 2},
        {"any 3 cannot interrupt any 2", false, true, 6, kAnyStateTransitionBase + 2},
    };
    for (const Case& c : cases)
    {
        SetUp();
        // Long transitions, so the running one is still running a frame later.
        Transitions(A, {Make(B, 9, true, {{6, kMode, 1, 0}}), Make(C, 9, true, {{6, kMode, 2, 0}}),
                        Make(B, 9, c.atomic, {{3, kSpeed, 0.5f, 0}}), Make(C, 9, true, {{6, kMode, 3, 0}})});
        Transitions(0xFFFFFFFFu, {Make(C, 9, true, {{6, kMode, 4, 0}}), Make(B, 9, true, {{6, kMode, 5, 0}}),
                                  Make(C, 9, c.atomic, {{1, kGrounded, 0, 0}}), Make(B, 9, true, {{6, kMode, 6, 0}})});
        Start();
        if (c.anyState)
            m_Bools[1] = true;
        else
            m_Floats[0] = 1.0f;
        Step(0.1f);
        ASSERT_TRUE(m_Memory->m_InTransition) << c.what;
        ASSERT_EQ(m_Memory->m_TransitionId, c.anyState ? kAnyStateTransitionBase + 2 : 2u) << c.what;
        EXPECT_FALSE(m_Memory->m_InInterruptedTransition) << c.what;
        m_Ints[0] = c.mode;
        Step(0.1f);
        EXPECT_EQ(m_Memory->m_TransitionId, c.expectedId) << c.what;
        EXPECT_EQ(m_Memory->m_InInterruptedTransition, c.expectedId != (c.anyState ? kAnyStateTransitionBase + 2 : 2u))
            << c.what;
    }
}

TEST_F(StateMachineTest, TriggerIsConsumedWhenItsTransitionEnds)
{
    // Half of A (2 s) per transition: it ends after two frames of 0.5 s.
    Transitions(A, {Make(B, 0.5f, true, {{1, kJump, 0, 0}})});
    Start();
    m_Bools[0] = true;
    Step(0.5f);
    EXPECT_TRUE(m_Memory->m_InTransition);
    EXPECT_FALSE(m_Consumed[0]);
    Step(0.5f);
    EXPECT_TRUE(m_Memory->m_InTransition);
    EXPECT_FLOAT_EQ(m_Output->m_BlendFactor, 0.5f);
    EXPECT_FALSE(m_Consumed[0]);
    Step(0.5f);
    EXPECT_FALSE(m_Memory->m_InTransition);
    EXPECT_EQ(m_Memory->m_CurrentStateIndex, B);
    EXPECT_TRUE(m_Consumed[0]);
    // A plain bool is never consumed.
    EXPECT_FALSE(m_Consumed[1]);
}

TEST_F(StateMachineTest, GotoRequests)
{
    Start();
    // A jump to B's path at normalized time 0.5, immediately (duration 0).
    m_Goto = {0x200 + B, 0.5f, 0.0f, 0.0f, 0.0f};
    m_Memory->m_ActiveGotoState = true;
    Step(0.4f);
    EXPECT_EQ(m_Memory->m_CurrentStateIndex, B);
    EXPECT_FALSE(m_Memory->m_InTransition);
    EXPECT_FALSE(m_Memory->m_ActiveGotoState);
    // 0.5 + 0.4 / 4.
    EXPECT_FLOAT_EQ(m_Memory->m_CurrentStatePreviousTime, 0.6f);

    // A jump by name id over a transition of 0.5 of B's time.
    m_Goto = {0x100 + C, 0.0f, 0.5f, 0.0f, 0.0f};
    m_Memory->m_ActiveGotoState = true;
    Step(1.0f);
    EXPECT_TRUE(m_Memory->m_InTransition);
    EXPECT_EQ(m_Memory->m_TransitionId, kGotoTransitionId);
    // 1 s of B (4 s) is 0.25: half of the transition.
    EXPECT_FLOAT_EQ(m_Output->m_BlendFactor, 0.5f);
    EXPECT_FLOAT_EQ(m_Output->m_Next.m_NormalizedTime, 1.0f);

    // An unknown state stays pending.
    SetUp();
    Start();
    m_Goto = {0x12345, 0.5f, 0.0f, 0.0f, 0.0f};
    m_Memory->m_ActiveGotoState = true;
    Step(0.4f);
    EXPECT_TRUE(m_Memory->m_ActiveGotoState);
    EXPECT_FALSE(m_Memory->m_InTransition);
    EXPECT_FLOAT_EQ(m_Output->m_Current.m_NormalizedTime, 0.2f);

    // State id 0: no transition; the current state continues from the requested time.
    m_Goto = {0, 0.8f, 0.0f, 0.0f, 0.0f};
    Step(0.4f);
    EXPECT_FALSE(m_Memory->m_InTransition);
    EXPECT_FALSE(m_Memory->m_ActiveGotoState);
    EXPECT_FLOAT_EQ(m_Output->m_Current.m_NormalizedTime, 0.8f);
    EXPECT_FLOAT_EQ(m_Output->m_Current.m_PreviousNormalizedTime, 0.6f);
}

TEST_F(StateMachineTest, SpeedsAndEmptyMachines)
{
    // Speed 0 with motions: the time stands still. Speed -2 halves the duration and plays reversed.
    Start();
    m_States[A]->m_Speed = 0.0f;
    Step(0.5f);
    EXPECT_FLOAT_EQ(m_Output->m_Current.m_NormalizedTime, 0.0f);
    m_States[A]->m_Speed = -2.0f;
    Step(0.5f);
    EXPECT_FLOAT_EQ(m_Output->m_Current.m_NormalizedTime, 0.5f);
    EXPECT_TRUE(m_Output->m_Current.m_LeafLists[0].m_Reverse[0]);

    // A state without motions advances by the delta time itself.
    SetUp();
    m_States[A]->m_BlendTreeConstantIndexArray[0] = -1;
    Start();
    Step(0.25f);
    EXPECT_FLOAT_EQ(m_Output->m_Current.m_NormalizedTime, 0.25f);
    EXPECT_EQ(m_Output->m_Current.m_LeafLists[0].m_Count, 0u);
    EXPECT_FLOAT_EQ(m_Memory->m_MotionSetAutoWeightArray[0], 0.0f);

    // No states: zero auto weights and an untouched memory.
    SetUp();
    m_Machine.m_StateConstantCount = 0;
    Start();
    m_Memory->m_MotionSetAutoWeightArray[0] = 0.5f;
    Step(0.25f);
    EXPECT_FLOAT_EQ(m_Memory->m_MotionSetAutoWeightArray[0], 0.0f);
    EXPECT_FLOAT_EQ(m_Memory->m_CurrentStatePreviousTime, 0.0f);
}

TEST_F(StateMachineTest, Lookups)
{
    Transitions(A, {Make(B, 1, true, {{1, kJump, 0, 0}})});
    Transitions(0xFFFFFFFFu, {Make(C, 1, true, {{1, kJump, 0, 0}})});
    EXPECT_EQ(GetStateIndex(m_Machine, 0x200 + C), C);
    EXPECT_EQ(GetStateIndex(m_Machine, 0x100 + B), B);
    EXPECT_EQ(GetStateIndex(m_Machine, 0x300), 0xFFFFFFFFu);
    EXPECT_EQ(GetTransitionConstant(m_Machine, A, 0)->m_DestinationState, B);
    EXPECT_EQ(GetTransitionConstant(m_Machine, A, kAnyStateTransitionBase)->m_DestinationState, C);
    EXPECT_EQ(GetTransitionConstant(m_Machine, A, kGotoTransitionId), nullptr);
    EXPECT_EQ(GetTransitionConstant(m_Machine, A, 1), nullptr);
}

// The legacy Animation component with scripts on the started runtime: events fire on the scripts' methods
// once per pass, in order and with their arguments (across a loop boundary and at time 0), the event
// object reads the clip's record during its call only, a handler stops its state through the state's
// script wrapper, curves drive script fields, and the internal calls of the animation classes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "ScriptFixtures.gen.h"
#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"
#include "tests/support/ManagedExceptions.h"

namespace
{
using test_support::RaisedBy;

// Clips are made by hand and kept in m_Clips, because nothing else in the fixture would destroy
// them; game objects and scripts come from the base fixture. A test builds a clip, hangs it on an
// Animation, starts a state at time 0, then calls Step with absolute times and compares the calls
// the scripts recorded.
class AnimationScriptTest : public ScriptComponentTest
{
protected:
    void RegisterExtraClasses() override
    {
        RegisterClass_Motion();
        RegisterClass_AnimationClip();
        RegisterClass_Animation();
    }
    // The clips are destroyed first, while the base fixture is still up; the base teardown follows
    // last.
    void TearDown() override
    {
        for (AnimationClip* clip : m_Clips)
            DestroyObjectImmediate(clip, true);
        ScriptComponentTest::TearDown();
    }
    // A legacy clip over (0, 1) of the wrap mode with the events (time, function, float, int, string).
    struct EventRow
    {
        float time;
        const char* function;
        float floatParameter = 0.0f;
        int32_t intParameter = 0;
        const char* data = "";
    };
    // Builds the clip in memory, with no asset behind it. The flat m_Height curve with keys at 0
    // and 1 is what makes the clip one second long, even with no events: get_length answers 1 for
    // such a clip further down. The curve names no script, so a test that wants to drive a real
    // field replaces it.
    AnimationClip* MakeClip(const char* name, int wrapMode, const std::vector<EventRow>& events)
    {
        auto* clip = static_cast<AnimationClip*>(
            CreateObjectOfClass(AnimationClip::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        clip->SetName(name);
        clip->m_WrapMode = wrapMode;
        FloatCurve height;
        height.classID = MonoBehaviour::kClassID;
        height.attribute = "m_Height";
        height.curve.AddKey(AnimationCurve::KeyframeType(0.0f, 0.0f));
        height.curve.AddKey(AnimationCurve::KeyframeType(1.0f, 0.0f));
        clip->m_FloatCurves.push_back(height);
        for (const EventRow& row : events)
        {
            AnimationEvent event;
            event.time = row.time;
            event.functionName = row.function;
            event.floatParameter = row.floatParameter;
            event.intParameter = row.intParameter;
            event.data = row.data;
            clip->m_Events.push_back(event);
        }
        // Runs after the curves and events are filled in, so the clip wakes with its content
        // complete, as a loaded one would.
        clip->AwakeAfterLoad(0);
        m_Clips.push_back(clip);
        return clip;
    }
    // Adds the component with its clip list already filled and automatic play off, so no state
    // runs until a test plays it. No default clip is set either, which the PlayDefaultAnimation
    // check relies on.
    Animation& AddAnimation(GameObject& holder, std::initializer_list<AnimationClip*> clips)
    {
        auto* animation = static_cast<Animation*>(
            CreateObjectOfClass(Animation::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        animation->m_PlayAutomatically = false;
        for (AnimationClip* clip : clips)
            animation->m_Animations.emplace_back(clip);
        holder.AddComponentInternal(animation);
        return *animation;
    }
    // Plays the state from global time 0.
    AnimationState& Start(Animation& animation, const char* name)
    {
        EXPECT_TRUE(animation.Play(name, 0));
        AnimationState& state = *animation.FindStateByName(name);
        // With the last update at 0, the first Step(now) advances the state by exactly now, so the
        // times given to Step can be read as clip times until the first wrap.
        state.m_LastUpdateTime = 0.0;
        return state;
    }
    // Hands back the calls recorded since the last take and empties the shared record, so each
    // comparison sees the calls of one step only.
    static Calls TakeRecord()
    {
        Calls calls = ScriptCallRecord();
        ScriptCallRecord().clear();
        return calls;
    }
    std::vector<AnimationClip*> m_Clips;
};
} // namespace

TEST_F(AnimationScriptTest, EventsFireOncePerPassInOrderWithTheirArguments)
{
    GameObject& holder = NewGameObject();
    AddScript(holder, "Dancer");
    AddScript(holder, "Partner");
    Animation& animation = AddAnimation(
        holder, {MakeClip("Dance", kWrapRepeat,
                          {{0.0f, "Step"}, {0.25f, "Land", 2.5f}, {0.5f, "Count", 0.0f, 7}, {0.75f, "Say", 0, 0, "hop"}})});
    Start(animation, "Dance");
    // Drops whatever the scripts recorded while they were added and started; the first case must
    // see calls of its own step only.
    TakeRecord();
    struct Case
    {
        double now;
        Calls calls;
    };
    // Each row goes on from the time of the row before, so their order matters. A step covers the
    // time after its start up to and including its end: 0.3 to 0.5 fires the event at 0.5, and the
    // next step from 0.5 does not repeat it. From 0.5 to 1.1 the state passes 0.75, wraps at 1.0
    // and passes 0 again, but stops short of 0.25, which is reached at 1.25 by the last row.
    const std::vector<Case> cases = {
        // The event at time 0 fires on the first step, on every script that has the method, in order.
        {0.3, {"Dancer.Step", "Partner.Step", "Dancer.Land 2.5"}},
        {0.5, {"Dancer.Count 7"}},
        // A step of no time fires nothing again.
        {0.5, {}},
        // Over the loop: the rest of the old pass, then the new pass from its start.
        {1.1, {"Dancer.Say hop", "Dancer.Step", "Partner.Step"}},
        {1.2, {}},
        {1.3, {"Dancer.Land 2.5"}},
    };
    for (const Case& c : cases)
    {
        // Names the failing row by its time, since the checks share one line.
        SCOPED_TRACE(c.now);
        animation.Step(c.now);
        EXPECT_EQ(TakeRecord(), c.calls);
    }
}

TEST_F(AnimationScriptTest, TheEventObjectReadsTheRecordDuringItsCallOnly)
{
    GameObject& holder = NewGameObject();
    AddScript(holder, "Dancer");
    // Both events lie inside the single step to 0.75. Look writes down what it can read from the
    // event, while Keep stores the event object in a static and records nothing, so only one call
    // is expected.
    Animation& animation = AddAnimation(
        holder, {MakeClip("Look", kWrapClampHold, {{0.5f, "Look", 1.5f, 3, "left"}, {0.6f, "Keep"}})});
    Start(animation, "Look");
    TakeRecord();
    animation.Step(0.75);
    // The last part is 0.75, not the event's own 0.5: the handler sees the state already moved to
    // the end of the step.
    EXPECT_EQ(TakeRecord(), (Calls{"Dancer.Look Look 1.5 3 left t=0.75"}));
    // The managed event object outlives its call through this static, but the clip's record behind
    // it does not stay attached.
    auto* kept = Statics_Scripts_Dancer()->s_Kept;
    ASSERT_NE(kept, nullptr);
    // A late read must raise a managed exception instead of reaching into the clip's event.
    EXPECT_EQ(RaisedBy([&] { Call_VornaEngine_AnimationEvent_get_floatParameter(kept); }),
              "NullReferenceException: Animation Event is out of scope");
    // Lets go of the event, so the static does not carry it beyond this test.
    Statics_Scripts_Dancer()->s_Kept = nullptr;
}

TEST_F(AnimationScriptTest, AHandlerThatStopsItsStateHoldsItOnTheEvent)
{
    GameObject& holder = NewGameObject();
    AddScript(holder, "Dancer");
    // The step to 0.9 passes both events. Halt comes first and stops the state, so Step at 0.75
    // must stay unfired although the step's range covers it.
    Animation& animation =
        AddAnimation(holder, {MakeClip("Halt", kWrapRepeat, {{0.5f, "Halt"}, {0.75f, "Step"}})});
    AnimationState& state = Start(animation, "Halt");
    TakeRecord();
    animation.Step(0.9);
    // The two blanks in a row are the event's empty text. The time is still 0.9 inside the
    // handler; the state is put back to 0.5 only after the call.
    EXPECT_EQ(TakeRecord(), (Calls{"Dancer.Halt Halt 0 0  t=0.9"}));
    // Put exactly on the event; the event after it waits for a new speed.
    EXPECT_EQ(state.GetWrappedTime(), 0.5f);
    EXPECT_EQ(state.GetSpeed(), 0.0f);
    // At speed 0 the state stays at 0.5 while global time moves on to 1.5, and the Halt event it
    // stands on does not fire again.
    animation.Step(1.5);
    EXPECT_TRUE(TakeRecord().empty());
    state.SetSpeed(1.0f);
    // Only the 0.25 since the last step counts, not the time spent stopped: 0.5 + 0.25 lands
    // exactly on the event at 0.75, and an event at the end of a step fires.
    animation.Step(1.75);
    EXPECT_EQ(TakeRecord(), (Calls{"Dancer.Step"}));
}

TEST_F(AnimationScriptTest, CurvesDriveScriptFields)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* dancer = AddScript(holder, "Dancer");
    AddScript(holder, "Partner");
    AnimationClip* clip = MakeClip("Rise", kWrapRepeat, {});
    // The clip's built-in curve names no script. It is replaced before the Animation gets the
    // clip, so the states see only the curves below.
    clip->m_FloatCurves.clear();
    FloatCurve height;
    height.classID = MonoBehaviour::kClassID;
    height.script = dancer->GetScriptInstanceID();
    height.attribute = "m_Height";
    // Both keys hold the same value, so the expected field value does not depend on where the clip
    // is sampled.
    height.curve.AddKey(AnimationCurve::KeyframeType(0.0f, 2.0f));
    height.curve.AddKey(AnimationCurve::KeyframeType(1.0f, 2.0f));
    clip->m_FloatCurves.push_back(height);
    // The partner's script has no such field, and a curve for another script finds no component.
    FloatCurve lean = height;
    lean.attribute = "m_Lean";
    lean.curve.GetKeys()[0].value = lean.curve.GetKeys()[1].value = -3.0f;
    // The keys were changed in place on a copied curve, so anything cached for the old values has
    // to be dropped before the curve is evaluated.
    lean.curve.ResetEvaluationCache();
    clip->m_FloatCurves.push_back(lean);
    FloatCurve other = height;
    // An id far from the dancer's, which no component on the holder runs.
    other.script = dancer->GetScriptInstanceID() + 1000;
    clip->m_FloatCurves.push_back(other);
    Animation& animation = AddAnimation(holder, {clip});
    Start(animation, "Rise");
    animation.Step(0.5);
    auto* instance = reinterpret_cast<Scripts_Dancer_t*>(dancer->GetInstance());
    EXPECT_EQ(instance->m_Height, 2.0f);
    EXPECT_EQ(instance->m_Lean, -3.0f);
    // One target each for m_Height and m_Lean. The curve of the unknown script adds none, and
    // neither does Partner.
    EXPECT_EQ(animation.m_CurveTargets.size(), 2u);
}

TEST_F(AnimationScriptTest, InternalCallsOfTheComponentAndItsStates)
{
    GameObject& holder = NewGameObject();
    AnimationClip* walk = MakeClip("Walk", kWrapRepeat, {});
    AnimationClip* run = MakeClip("Run", kWrapRepeat, {});
    Animation& animation = AddAnimation(holder, {walk, run});
    auto* managed = reinterpret_cast<VornaEngine_Animation_t*>(GetOrCreateManagedWrapper(&animation));
    ASSERT_NE(managed, nullptr);
    // The states are built by the first call that needs them.
    EXPECT_EQ(Call_VornaEngine_Animation_GetStateCount(managed), 2);
    // The two indices just outside the valid range 0 to 1. Both must raise, the negative one
    // included.
    for (int index : {-1, 2})
        EXPECT_EQ(RaisedBy([&] { Call_VornaEngine_Animation_GetStateAtIndex_Int32(managed, index); }),
                  "VornaException: Animation State out of bounds!");
    VornaEngine_AnimationState_t* state = Call_VornaEngine_Animation_GetStateAtIndex_Int32(managed, 0);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(Call_VornaEngine_Animation_GetStateAtIndex_Int32(managed, 0), state) << "one wrapper per state";
    EXPECT_EQ(test_support::ManagedText(Call_VornaEngine_AnimationState_get_name(state)), "Walk");
    // The script reads back the time as it was set, without wrapping. The native wrapped time is
    // 0.5, because the repeating clip is one second long: 1.5 - 1.0.
    Call_VornaEngine_AnimationState_set_time_Single(state, 1.5f);
    EXPECT_EQ(Call_VornaEngine_AnimationState_get_time(state), 1.5f);
    EXPECT_EQ(animation.GetStateAtIndex(0)->GetWrappedTime(), 0.5f);
    // A negative speed is kept as it is, not clamped to 0.
    Call_VornaEngine_AnimationState_set_speed_Single(state, -2.0f);
    EXPECT_EQ(Call_VornaEngine_AnimationState_get_speed(state), -2.0f);
    EXPECT_EQ(Call_VornaEngine_AnimationState_get_length(state), 1.0f);
    EXPECT_EQ(Call_VornaEngine_AnimationState_get_clip(state),
              reinterpret_cast<VornaEngine_AnimationClip_t*>(GetOrCreateManagedWrapper(walk)));
    EXPECT_EQ(Call_VornaEngine_AnimationClip_get_length(Call_VornaEngine_AnimationState_get_clip(state)), 1.0f);
    // Clears the bits left from building the state, so the check below sees only what the layer
    // change sets: a request to sort the states again.
    animation.GetStateAtIndex(0)->m_PendingBits = 0;
    Call_VornaEngine_AnimationState_set_layer_Int32(state, 3);
    EXPECT_EQ(animation.GetStateAtIndex(0)->GetLayer(), 3);
    EXPECT_EQ(animation.GetStateAtIndex(0)->m_PendingBits, AnimationState::kPendingSort);

    auto* name = zentu::vm::ZentuStringNewFromCString("Run");
    // Setting a state's time and speed above has not started anything; only Play does.
    EXPECT_FALSE(Call_VornaEngine_Animation_get_isPlaying(managed));
    EXPECT_TRUE(Call_VornaEngine_Animation_Play_String_VornaEngine_PlayMode(managed, name, 0));
    EXPECT_TRUE(Call_VornaEngine_Animation_IsPlaying_String(managed, name));
    EXPECT_TRUE(Call_VornaEngine_Animation_get_isPlaying(managed));
    // Run is playing at this point, so Walk has something to fade against; its fading flag shows
    // that the call reached the native state.
    Call_VornaEngine_Animation_CrossFade_String_Single_VornaEngine_PlayMode(managed, zentu::vm::ZentuStringNewFromCString("Walk"),
                                                                           0.5f, 0);
    EXPECT_TRUE(animation.FindStateByName("Walk")->HasFlag(AnimationState::kFading));
    EXPECT_FALSE(Call_VornaEngine_Animation_PlayDefaultAnimation_VornaEngine_PlayMode(managed, 0)) << "no default clip";

    // A destroyed state's wrapper no longer reaches it.
    DestroyObjectImmediate(&animation, true);
    EXPECT_EQ(RaisedBy([&] { Call_VornaEngine_AnimationState_get_time(state); }), "NullReferenceException: GetRef");
    // rfind with position 0 matches at the start only, so the result 0 means the text begins with
    // the exception's name. The rest of the message is left open here.
    EXPECT_EQ(RaisedBy([&] { Call_VornaEngine_Animation_GetStateCount(managed); }).rfind("NullReferenceException", 0),
              0u);
}

TEST_F(AnimationScriptTest, ScriptMadeEventsOwnTheirRecord)
{
    // This event is made by the script, not by a firing clip, so its getters work outside any
    // handler. A fresh one reads as zeros, empty texts and null references, and has no animation
    // state because no state is firing it.
    auto* event = New_VornaEngine_AnimationEvent();
    EXPECT_EQ(Call_VornaEngine_AnimationEvent_get_time(event), 0.0f);
    EXPECT_EQ(test_support::ManagedText(Call_VornaEngine_AnimationEvent_get_functionName(event)), "");
    EXPECT_EQ(test_support::ManagedText(Call_VornaEngine_AnimationEvent_get_data(event)), "");
    EXPECT_EQ(Call_VornaEngine_AnimationEvent_get_objectReferenceParameter(event), nullptr);
    EXPECT_EQ(Call_VornaEngine_AnimationEvent_get_intParameter(event), 0);
    EXPECT_EQ(Call_VornaEngine_AnimationEvent_get_messageOptions(event), 0);
    EXPECT_EQ(Call_VornaEngine_AnimationEvent_get_animationState(event), nullptr);
    // data and stringParameter are two names for one text: what is set through one is read through
    // the other, in both directions.
    Call_VornaEngine_AnimationEvent_set_data_String(event, zentu::vm::ZentuStringNewFromCString("spin"));
    EXPECT_EQ(test_support::ManagedText(Call_VornaEngine_AnimationEvent_get_stringParameter(event)), "spin");
    // A null string is stored as empty text, so the getter gives "" and not null.
    Call_VornaEngine_AnimationEvent_set_stringParameter_String(event, nullptr);
    EXPECT_EQ(test_support::ManagedText(Call_VornaEngine_AnimationEvent_get_data(event)), "");
    Call_VornaEngine_AnimationEvent_set_time_Single(event, 0.25f);
    EXPECT_EQ(Call_VornaEngine_AnimationEvent_get_time(event), 0.25f);

    // A destroyed object is stored as no reference.
    GameObject& target = NewGameObject();
    auto* wrapper = reinterpret_cast<VornaEngine_Object_t*>(GetOrCreateManagedWrapper(&target));
    Call_VornaEngine_AnimationEvent_set_objectReferenceParameter_VornaEngine_Object(event, wrapper);
    EXPECT_EQ(Call_VornaEngine_AnimationEvent_get_objectReferenceParameter(event), wrapper);
    DestroyGameObjectHierarchy(target);
    // The managed wrapper is still at hand after its object is gone. Storing it again must leave
    // null, not the reference stored before.
    Call_VornaEngine_AnimationEvent_set_objectReferenceParameter_VornaEngine_Object(event, wrapper);
    EXPECT_EQ(Call_VornaEngine_AnimationEvent_get_objectReferenceParameter(event), nullptr);
    // Destroy frees the event's own record. After that the object behaves like a clip's event kept
    // past its call and raises the same exception.
    Call_VornaEngine_AnimationEvent_Destroy(event);
    EXPECT_EQ(RaisedBy([&] { Call_VornaEngine_AnimationEvent_get_time(event); }),
              "NullReferenceException: Animation Event is out of scope");
    // A second Destroy finds no record and must do nothing, rather than free it twice.
    Call_VornaEngine_AnimationEvent_Destroy(event);
}

// An animator's clip record names its clip by instance id: 0 is no clip, and an id of an object that is no
// clip gives null too, never a clip reference to another kind of object.
TEST_F(AnimationScriptTest, AnimationInfoFindsItsClipByInstanceID)
{
    AnimationClip* clip = MakeClip("Rise", kWrapRepeat, {});
    GameObject& holder = NewGameObject();
    struct Row
    {
        const char* what;
        int32_t instanceID;
        // Null stands for every id that must give no clip; otherwise the managed answer has to be
        // this object's one wrapper.
        Object* expected;
    } rows[] = {
        {"no clip", 0, nullptr},
        {"the clip", clip->GetInstanceID(), clip},
        {"a game object", holder.GetInstanceID(), nullptr},
        {"an id of nothing", clip->GetInstanceID() + 100000, nullptr},
    };
    for (const Row& row : rows)
    {
        // The info is a plain struct filled by hand, so no animator is needed. The weight must
        // read back whether or not the clip is found.
        VornaEngine_AnimationInfo_t info{};
        info.m_ClipInstanceID = row.instanceID;
        info.m_Weight = 0.25f;
        VornaEngine_AnimationClip_t* managed = Call_VornaEngine_AnimationInfo_get_clip(&info);
        EXPECT_EQ(reinterpret_cast<zentu::vm::ManagedObject*>(managed),
                  row.expected != nullptr ? GetOrCreateManagedWrapper(row.expected) : nullptr)
            << row.what;
        EXPECT_EQ(Call_VornaEngine_AnimationInfo_get_weight(&info), 0.25f) << row.what;
    }
}

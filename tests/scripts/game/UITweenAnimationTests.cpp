// The toolkit's active animation over a legacy animation of one-second clips: playing forwards, backwards
// from the start and by toggling, on the unscaled clock while the game is paused, frames without time,
// the finish notifications and the disable conditions, and the static starts on inactive objects.
#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "LegacyClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "UIToolkitFixture.h"
#include "scripts/game/tween/TweenSupport.h"
#include "tests/support/ManagedExceptions.h"

namespace ui_tween_animation_tests
{
using namespace ui_test;
using Active = Game_ActiveAnimation_t;
using Log = Game_UICallbackLog_t;
using GO = VornaEngine_GameObject_t;

// Directions go into the calls as plain integers. kToggle is resolved against lastDirection: after
// -1 it plays forwards, after 1 backwards.
constexpr int32_t kReverse = -1, kToggle = 0, kForward = 1;
// What a static Play does on an inactive object: with 0 it returns null and adds no component,
// with 1 it activates the object and starts.
constexpr int32_t kLeaveInactive = 0, kActivateFirst = 1;
// These share their values with the directions: the object is deactivated when the finished
// direction equals the condition, and 0 matches neither direction.
constexpr int32_t kAfterReverse = -1, kKeepActive = 0, kAfterForward = 1;

zentu::vm::ManagedString* MText(const char* s) { return zentu::vm::ZentuStringNewFromCString(s); }
// A log that received nothing has a null record, which reads as empty text, so silence can be
// compared with "".
std::string RecordOf(Log* log) { return log->record != nullptr ? test_support::ManagedText(log->record) : std::string(); }
// The cast is unchecked, so the argument must really be a behaviour.
bool On(void* behaviour) { return Call_VornaEngine_Behaviour_get_enabled(reinterpret_cast<VornaEngine_Behaviour_t*>(behaviour)); }

class UITweenAnimationTest : public UIToolkitTest
{
protected:
    void RegisterExtraClasses() override
    {
        UIToolkitTest::RegisterExtraClasses();
        RegisterClass_Motion();
        RegisterClass_AnimationClip();
        RegisterClass_Animation();
    }
    void SetUp() override
    {
        UIToolkitTest::SetUp();
        // Called for its side effect: this read comes outside a frame, and the two frames after it
        // keep the unsettled first delta out of the time sums below.
        Call_Game_UnscaledClock_get_deltaTime();
        Frames(2); // the clock reports the fixture's 0.02 s from here on
    }
    void TearDown() override
    {
        // The time scale is global and one test sets it to 0, so it is put back for whichever test
        // runs next.
        Call_VornaEngine_Time_set_timeScale_Single(1.0f);
        // Clips are objects of their own and do not go away with the animation that lists them.
        for (AnimationClip* clip : m_Clips)
            DestroyObjectImmediate(clip, true);
        UIToolkitTest::TearDown();
    }
    // A legacy clip of one second.
    AnimationClip* MakeClip(const char* name)
    {
        return MakeLegacyClip(name, 1.0f, m_Clips);
    }
    Animation& AddAnimation(GameObject& holder, std::initializer_list<const char*> names)
    {
        auto* animation = static_cast<Animation*>(
            CreateObjectOfClass(Animation::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        // Automatic play is switched off and the clips are listed before the component joins its
        // object, so nothing starts until a test calls Play.
        animation->m_PlayAutomatically = false;
        for (const char* name : names)
            animation->m_Animations.emplace_back(MakeClip(name));
        holder.AddComponentInternal(animation);
        return *animation;
    }
    VornaEngine_Animation_t* Managed(Animation& animation) { return Wrap<VornaEngine_Animation_t>(&animation); }
    // The state is dereferenced unchecked: the name must be that of a clip given to AddAnimation.
    static float TimeOf(Animation& animation, const char* name) { return animation.FindStateByName(name)->GetTime(); }
    // The log sits on its own object, so it stays active when a finish deactivates the animated
    // one.
    Log* NewLog() { return Add<Log>(NewGameObject(), "UICallbackLog"); }
    Game_EventDelegate_t* Record(Log* log, const char* method)
    {
        return New_Game_EventDelegate_VornaEngine_MonoBehaviour_String(reinterpret_cast<VornaEngine_MonoBehaviour_t*>(log), MText(method));
    }
    void AddFinish(Active* aa, Game_EventDelegate_t* r)
    {
        // This overload takes no one-shot flag, so the entry stays in the list, and a second
        // finish would show up as a second record.
        Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate(aa->onFinished, r);
    }
    std::vector<AnimationClip*> m_Clips;
};

TEST_F(UITweenAnimationTest, PlaysForwardOnTheUnscaledClockThenNotifiesOnce)
{
    GameObject& holder = NewGameObject();
    Animation& animation = AddAnimation(holder, {"Open"});
    Log* log = NewLog();
    Active* aa = Call_Game_ActiveAnimation_Play_VornaEngine_Animation_String_Game_PlayDirection(Managed(animation), MText("Open"), kForward);
    ASSERT_NE(aa, nullptr);
    // Adding the handler after Play is early enough, since the finish needs frames to pass.
    AddFinish(aa, Record(log, "OnAnimationFinished"));
    EXPECT_TRUE(On(aa));
    // The component advances the clip itself. With the animation stepping as well, time would run
    // twice as fast whenever the game is not paused.
    EXPECT_FALSE(animation.GetEnabled()) << "the animation's own stepping is off";
    EXPECT_TRUE(aa->finishPending);
    EXPECT_EQ(aa->lastDirection, kForward);
    EXPECT_TRUE(Call_Game_ActiveAnimation_get_isPlaying(aa));

    // The game is paused: the clip still advances by the real 0.02 s of every frame.
    Call_VornaEngine_Time_set_timeScale_Single(0.0f);
    // 49 frames of 0.02 s reach 0.98, one step short of the end, so nothing may have been sent
    // yet.
    for (int32_t k = 1; k <= 49; ++k)
    {
        Frames(1);
        EXPECT_NEAR(TimeOf(animation, "Open"), 0.02f * k, 1e-4f) << "frame " << k;
    }
    EXPECT_EQ(RecordOf(log), "");
    EXPECT_TRUE(On(aa));
    // A frame without time neither advances nor finishes.
    Now() -= 0.02;
    // The frame adds back the 0.02 s just taken away, so its delta is zero and the clip stays at
    // 0.98.
    Frames(1);
    EXPECT_NEAR(TimeOf(animation, "Open"), 0.98f, 1e-4f);
    EXPECT_TRUE(On(aa));
    // The clock's deltas are differences of single-precision times, so the fiftieth step may fall a few
    // millionths short of the end: the finish comes at the fiftieth or fifty-first frame.
    for (int32_t k = 0; k < 2 && On(aa); ++k)
        Frames(1);
    EXPECT_FLOAT_EQ(TimeOf(animation, "Open"), 1.0f) << "held at the clip's end";
    EXPECT_FALSE(On(aa));
    EXPECT_EQ(RecordOf(log), "OnAnimationFinished(current) ");
    // The static is set only around the notifications, as the "(current)" in the record shows, and
    // must be cleared after them.
    EXPECT_EQ(Statics_Game_ActiveAnimation()->current, nullptr);
    EXPECT_FALSE(Call_Game_ActiveAnimation_get_isPlaying(aa));
    Frames(3);
    EXPECT_EQ(RecordOf(log), "OnAnimationFinished(current) ") << "sent once";
}

TEST_F(UITweenAnimationTest, ReverseFromTheStartPlaysTheWholeClipBackwardsAndToggleAlternates)
{
    GameObject& holder = NewGameObject();
    Animation& animation = AddAnimation(holder, {"Slide"});
    Active* aa = Call_Game_ActiveAnimation_Play_VornaEngine_Animation_String_Game_PlayDirection(Managed(animation), MText("Slide"), kReverse);
    // At time 0 a backward run would already be over, hence the jump to the end.
    EXPECT_FLOAT_EQ(TimeOf(animation, "Slide"), 1.0f) << "jumped to the end first";
    EXPECT_LT(animation.FindStateByName("Slide")->GetSpeed(), 0.0f);
    // Ten frames take 0.2 s off the end: 1.0 - 0.2 = 0.8.
    Frames(10);
    EXPECT_NEAR(TimeOf(animation, "Slide"), 0.8f, 1e-4f);
    Frames(40);
    for (int32_t k = 0; k < 2 && On(aa); ++k)
        Frames(1);
    EXPECT_FLOAT_EQ(TimeOf(animation, "Slide"), 0.0f);
    EXPECT_FALSE(On(aa));

    // Toggle after a reverse plays forwards, and again backwards.
    Call_Game_ActiveAnimation_Play_String_Game_PlayDirection(aa, MText("Slide"), kToggle);
    EXPECT_EQ(aa->lastDirection, kForward);
    EXPECT_GT(animation.FindStateByName("Slide")->GetSpeed(), 0.0f);
    Frames(5);
    EXPECT_NEAR(TimeOf(animation, "Slide"), 0.1f, 1e-4f);
    // Toggled in mid-clip, it turns back from where it stands, without a jump to the end: 0.1 - 5
    // x 0.02 = 0.
    Call_Game_ActiveAnimation_Play_String_Game_PlayDirection(aa, MText("Slide"), kToggle);
    EXPECT_EQ(aa->lastDirection, kReverse);
    Frames(5);
    EXPECT_NEAR(TimeOf(animation, "Slide"), 0.0f, 1e-4f);

    // Reset rewinds to the start of the current direction.
    aa->lastDirection = kReverse;
    // Reset reads lastDirection, which is why the test can write it directly: reverse starts at
    // 1.0, forward at 0.0.
    Call_Game_ActiveAnimation_Reset(aa);
    EXPECT_FLOAT_EQ(TimeOf(animation, "Slide"), 1.0f);
    aa->lastDirection = kForward;
    Call_Game_ActiveAnimation_Reset(aa);
    EXPECT_FLOAT_EQ(TimeOf(animation, "Slide"), 0.0f);
}

TEST_F(UITweenAnimationTest, DisableConditionsAndTheLegacyFinishMessage)
{
    struct Case
    {
        int32_t condition;
        int32_t direction;
        bool activeAfter;
    };
    const Case cases[] = {
        {kAfterForward, kForward, false},
        {kAfterForward, kReverse, true},
        {kAfterReverse, kReverse, false},
        {kKeepActive, kForward, true},
    };
    for (const Case& c : cases)
    {
        // Each case needs a fresh object, because a matching condition leaves the old one
        // inactive.
        GameObject& holder = NewGameObject();
        Animation& animation = AddAnimation(holder, {"Pop"});
        Log* log = NewLog();
        Active* aa = Call_Game_ActiveAnimation_Play_VornaEngine_Animation_String_Game_PlayDirection_Game_EnableCondition_Game_DisableCondition(
            Managed(animation), MText("Pop"), c.direction, kLeaveInactive, c.condition);
        aa->legacyReceiver = Wrap<GO>(&ObjectOf(log));
        aa->legacyFunction = MText("Ping");
        // 55 frames are 1.1 s, a few more than the fifty or fifty-one a one-second clip takes.
        Frames(55);
        EXPECT_EQ(holder.IsActive(), c.activeAfter) << "condition " << c.condition << " direction " << c.direction;
        EXPECT_EQ(RecordOf(log), "Ping ") << "the legacy message, without a finish list";
    }

    // With a finish list the legacy pair is dropped when the component starts.
    GameObject& holder = NewGameObject();
    Animation& animation = AddAnimation(holder, {"Pop"});
    Log* log = NewLog();
    Active* aa = Call_Game_ActiveAnimation_Play_VornaEngine_Animation_Game_PlayDirection(Managed(animation), kForward);
    aa->legacyReceiver = Wrap<GO>(&ObjectOf(log));
    aa->legacyFunction = MText("Ping");
    // Both kinds of receiver are set before the first frame, so the component finds both when it
    // starts. If the legacy pair survived, "Ping " would be recorded too.
    AddFinish(aa, Record(log, "Pong"));
    Frames(55);
    EXPECT_EQ(RecordOf(log), "Pong ");
    EXPECT_EQ(aa->legacyReceiver, nullptr);
}

TEST_F(UITweenAnimationTest, StaticStartsOnInactiveObjectsAndTargetsWithoutAnimation)
{
    GameObject& parked = NewGameObject(false);
    Animation& animation = AddAnimation(parked, {"Show"});
    EXPECT_EQ(Call_Game_ActiveAnimation_Play_VornaEngine_Animation_String_Game_PlayDirection_Game_EnableCondition_Game_DisableCondition(
                  Managed(animation), MText("Show"), kForward, kLeaveInactive, kKeepActive),
              nullptr);
    // The engine's own bool conversion decides whether a component exists, rather than a pointer
    // comparison.
    EXPECT_FALSE(Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(
        Call_VornaEngine_GameObject_GetComponent_System_Type(Wrap<GO>(&parked), tween::TypeObject(zentu::gen::kType_Game_ActiveAnimation)))))
        << "no component added";
    EXPECT_FALSE(parked.IsActive());

    Active* aa = Call_Game_ActiveAnimation_Play_VornaEngine_Animation_String_Game_PlayDirection_Game_EnableCondition_Game_DisableCondition(
        Managed(animation), MText("Show"), kForward, kActivateFirst, kKeepActive);
    ASSERT_NE(aa, nullptr);
    EXPECT_TRUE(parked.IsActive());
    EXPECT_TRUE(On(aa));

    // rfind at position 0 tests for a prefix, so the message after the type name may vary. When
    // nothing is raised the text is empty and the check fails.
    EXPECT_EQ(test_support::RaisedBy([&] {
                  Call_Game_ActiveAnimation_Play_VornaEngine_Animation_Game_PlayDirection(nullptr, kForward);
              }).rfind("NullReferenceException", 0),
              0u);

    // Neither an animation nor an animator: off at the first frame, without a notification.
    Log* log = NewLog();
    Active* idle = Add<Active>(NewGameObject(), "ActiveAnimation");
    // The pending flag is set by hand, as Play was not called, so that the silence below is not
    // merely due to an unarmed finish.
    idle->finishPending = true;
    AddFinish(idle, Record(log, "Ping"));
    Frames(1);
    EXPECT_FALSE(On(idle));
    EXPECT_EQ(RecordOf(log), "");
}

} // namespace ui_tween_animation_tests

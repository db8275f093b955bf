// Animation events on the started runtime: every script of the game object with the method is called in
// component order, with the argument its one parameter takes; wrong signatures are logged and skipped.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Mono/Bridge/AnimationEventCall.h"
#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"

namespace
{
const char kSignatureError[] = "Failed to call AnimationEvent %s of class Messenger.\nThe function must have either "
                               "0 or 1 parameters and the parameter can only be: string, float, int, enum, Object "
                               "and AnimationEvent.";

class AnimationEventCallTest : public ScriptComponentTest
{
protected:
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        InstallAnimationEventCall();
    }
    void RegisterExtraClasses() override
    {
        RegisterClass_Motion();
        RegisterClass_AnimationClip();
    }
    void TearDown() override
    {
        SetAnimationEventCall(nullptr);
        ScriptComponentTest::TearDown();
    }
    static AnimationEvent Event(const char* function)
    {
        AnimationEvent event;
        event.functionName = function;
        event.data = "left foot";
        event.intParameter = 41;
        event.floatParameter = 2.5f;
        return event;
    }
};

TEST_F(AnimationEventCallTest, CallsEveryScriptWithTheArgumentOfItsParameter)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* messenger = AddScript(holder, "Messenger");
    AddScript(holder, "LifeCycle");
    AddScript(holder, "Listener");
    TakeCalls();
    struct Case
    {
        const char* function;
        Calls calls;
        bool signatureError;
    };
    const std::vector<Case> cases = {
        {"Ping", {"Messenger.Ping", "Listener.Ping"}, false},
        {"Named", {"Messenger.Named left foot"}, false},
        // An int parameter takes the int, not the float.
        {"Whole", {"Messenger.Whole 41"}, false},
        // A double is none of the parameter types an event gives.
        {"Wide", {}, true},
        {"Pair", {}, true},
        // No script has it: nothing called, nothing logged.
        {"Missing", {}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.function);
        LogCapture log;
        AnimationEvent event = Event(c.function);
        EXPECT_TRUE(FireAnimationEvent(event, nullptr, *messenger));
        EXPECT_EQ(TakeCalls(), c.calls);
        char expected[512];
        std::snprintf(expected, sizeof expected, kSignatureError, c.function);
        EXPECT_EQ(log.Count(expected), c.signatureError ? 1 : 0) << log.Text();
        if (!c.signatureError) {
            EXPECT_TRUE(log.Lines().empty()) << log.Text();
        }
        EXPECT_EQ(event.stateSender, nullptr);
    }
    // A method that returns an enumerator runs on as a coroutine of its script.
    AnimationEvent routine = Event("Routine");
    EXPECT_TRUE(FireAnimationEvent(routine, nullptr, *messenger));
    EXPECT_EQ(TakeCalls(), (Calls{"Routine 0"}));
    Frame();
    EXPECT_EQ(Frame(), (Calls{"LifeCycle.FixedUpdate", "LifeCycle.Update", "Routine 1", "LifeCycle.LateUpdate"}));
}

TEST_F(AnimationEventCallTest, InactiveObjectsGetNothing)
{
    GameObject& holder = NewGameObject(false);
    MonoBehaviour* messenger = AddScript(holder, "Messenger");
    TakeCalls();
    LogCapture log;
    AnimationEvent event = Event("Ping");
    EXPECT_FALSE(FireAnimationEvent(event, nullptr, *messenger));
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
}

TEST_F(AnimationEventCallTest, StatesFireThroughTheCall)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* messenger = AddScript(holder, "Messenger");
    TakeCalls();
    AnimationClip* clip = static_cast<AnimationClip*>(
        CreateObjectOfClass(AnimationClip::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    for (auto [time, function] : {std::pair{0.25f, "Ping"}, std::pair{0.5f, "Whole"}})
    {
        AnimationEvent event = Event(function);
        event.time = time;
        event.intParameter = static_cast<int32_t>(time * 100);
        clip->m_Events.push_back(event);
    }
    clip->AwakeAfterLoad(0);
    {
        AnimationState state;
        state.Init("Step", clip, kWrapRepeat, false, 0.0);
        state.SetFlag(AnimationState::kEnabled, true);
        // The clip's range is its events' (0.25, 0.5); the state starts at 0.25.
        // Wrapped times 0.35, 0.45, 0.3 (past the end), 0.4: the second pass fires its first event only.
        for (double now : {0.1, 0.2, 0.3, 0.4})
            state.UpdateTime(*messenger, now);
        EXPECT_EQ(TakeCalls(), (Calls{"Messenger.Ping", "Messenger.Whole 50", "Messenger.Ping"}));
    }
    DestroyObjectImmediate(clip, true);
}
} // namespace

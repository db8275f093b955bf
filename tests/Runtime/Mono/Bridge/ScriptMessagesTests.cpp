// Script methods called by name on the started runtime: messages to the script components of a game
// object and its descendants, with and without receivers, and delayed and repeating invokes over frames.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Mono/Bridge/Coroutine.h"
#include "Runtime/Mono/Bridge/ScriptMessages.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"
#include "VornaEngine.gen.h"
#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"
#include "tests/support/LoggedErrors.h"

namespace
{

// Shared between a test and DestroyTarget: the test names a victim here and sets the hook, and the
// script's SelfDestroy leads back to DestroyTarget in the middle of a walk. Null means nothing is
// left to destroy.
GameObject* g_ToDestroy = nullptr;

class ScriptMessagesTest : public ScriptComponentTest
{
protected:
    // Hook and pointer are cleared before the base class tears down, so neither can act during
    // that teardown or reach the next test, where the pointer would name an object that is gone.
    void TearDown() override
    {
        ScriptSelfDestroyHook() = nullptr;
        g_ToDestroy = nullptr;
        ScriptComponentTest::TearDown();
    }
    // Destroys the target once.
    static void DestroyTarget()
    {
        if (GameObject* target = g_ToDestroy)
        {
            // Cleared before the destruction, so a further call of the hook finds null. The
            // broadcast test needs this: SelfDestroy runs on two Messengers, and the second call
            // must not destroy the same object again.
            g_ToDestroy = nullptr;
            DestroyGameObjectHierarchy(*target);
        }
    }
    // The result of the query is dereferenced unchecked, so the game object must have a Transform.
    static Transform& TransformOf(GameObject& gameObject)
    {
        return *static_cast<Transform*>(gameObject.QueryComponentByClassID(Transform::kClassID));
    }
};

TEST_F(ScriptMessagesTest, SendMessageCallsEveryReceiverOfTheGameObject)
{
    // Announced ahead of the loop because the Pair case logs this error when its argument count
    // does not match.
    ExpectLoggedError("Failed to call function Pair of class Messenger");
    GameObject& holder = NewGameObject();
    AddScript(holder, "Messenger");
    AddScript(holder, "LifeCycle");
    AddScript(holder, "Listener");
    // Drops what adding the scripts recorded, so the first comparison holds the message's calls
    // alone.
    TakeCalls();
    struct Case
    {
        const char* name;
        const char* argument;
        bool found;
        Calls calls;
    };
    // Expected calls follow the order in which the components were added: Messenger before
    // Listener. LifeCycle sits between them and has no Ping, so it must be passed over without
    // ending the walk.
    const std::vector<Case> cases = {
        {"Ping", nullptr, true, {"Messenger.Ping", "Listener.Ping"}},
        // A method without parameters ignores the argument.
        {"Ping", "x", true, {"Messenger.Ping", "Listener.Ping"}},
        {"Named", "hello", true, {"Messenger.Named hello"}},
        // Found, but the parameter counts do not match: not called.
        {"Pair", nullptr, true, {}},
        // Static methods are no receivers.
        {"Shared", nullptr, false, {}},
        {"Missing", nullptr, false, {}},
    };
    for (const Case& c : cases)
    {
        LogCapture quiet;
        ScriptingObjectPtr argument =
            c.argument != nullptr ? reinterpret_cast<ScriptingObjectPtr>(zentu::vm::ZentuApiStringNew(c.argument))
                                  : nullptr;
        // The result tells whether a receiver was found, not whether it ran; Pair gives true with
        // an empty record, which is why both are compared.
        EXPECT_EQ(SendScriptMessage(holder, c.name, argument), c.found) << c.name;
        EXPECT_EQ(TakeCalls(), c.calls) << c.name;
    }

    // A receiver that returns an enumerator starts a coroutine.
    EXPECT_TRUE(SendScriptMessage(holder, "Routine", nullptr));
    // The routine runs up to its first yield inside the send itself, before any frame.
    EXPECT_EQ(TakeCalls(), (Calls{"Routine 0"}));
    Frame();
    // The first frame's calls are not compared. In the second the coroutine resumes after Update
    // and before LateUpdate.
    EXPECT_EQ(Frame(), (Calls{"LifeCycle.FixedUpdate", "LifeCycle.Update", "Routine 1", "LifeCycle.LateUpdate"}));
}

TEST_F(ScriptMessagesTest, TheOneArgumentIsMatchedToTheParameter)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* messenger = AddScript(holder, "Messenger");
    TakeCalls();
    const CommonScriptingClasses& classes = GetScriptingManager().GetCommonClasses();
    // Boxing gets only an address, so the C++ type of the value must have the layout of the given
    // class; a double passed for systemSingle would be read as the wrong bits.
    auto box = [](ScriptingClassRecord klass, auto value)
    { return reinterpret_cast<ScriptingObjectPtr>(zentu::vm::ZentuApiValueBox(klass, &value)); };
    // The boxed argument is made in the loop: a managed reference is not kept in the table.
    enum Kind
    {
        kSingle,
        kDouble,
        kInt,
        kBool
    };
    struct Case
    {
        const char* method;
        Kind kind;
        // One double holds the value of each kind and is cast to the real type just before boxing;
        // for kBool anything but 0 is true.
        double value;
        Calls calls;
        const char* fallback;
    };
    // Conversion to an integer cuts toward zero: 2.7 gives 2 and -2.7 gives -2, where rounding
    // down would give -3.
    const std::vector<Case> cases = {
        {"Whole", kSingle, 2.7, {"Messenger.Whole 2"}, ""},
        {"Whole", kSingle, -2.7, {"Messenger.Whole -2"}, ""},
        {"Whole", kDouble, 7.9, {"Messenger.Whole 7"}, ""},
        {"Whole", kInt, 41, {"Messenger.Whole 41"}, ""},
        {"Wide", kInt, 3, {"Messenger.Wide 3.00"}, ""},
        {"Wide", kSingle, 0.5, {"Messenger.Wide 0.50"}, ""},
        // What does not fit goes to the managed call by reflection, which finds no method taking it.
        {"Wide", kBool, 1, {}, "MissingMethodException: Method 'Scripts.Messenger.Wide' not found."},
        {"Named", kInt, 1, {}, "MissingMethodException: Method 'Scripts.Messenger.Named' not found."},
    };
    for (const Case& c : cases)
    {
        ScriptingObjectPtr argument = c.kind == kSingle   ? box(classes.systemSingle, static_cast<float>(c.value))
                                      : c.kind == kDouble ? box(classes.systemDouble, c.value)
                                      : c.kind == kInt    ? box(classes.systemInt32, static_cast<int32_t>(c.value))
                                                          : box(classes.systemBoolean, c.value != 0.0);
        LogCapture log;
        // True even for the rows that end in MissingMethodException, since the name alone decides
        // whether a receiver is found.
        EXPECT_TRUE(SendScriptMessage(holder, c.method, argument)) << c.method;
        EXPECT_EQ(TakeCalls(), c.calls) << c.method << " " << c.value;
        // An empty fallback marks a row whose argument converts; its log is not checked.
        if (*c.fallback != '\0')
        {
            EXPECT_EQ(log.Count(c.fallback), 1) << c.method << "\n" << log.Text();
        }
    }

    LogCapture log;
    // Calls the component directly, without the search by name, to see the count check on its own:
    // one argument against two parameters gives null, one logged error and no call.
    EXPECT_EQ(messenger->InvokeWithArgumentCheck(messenger->FindMethodByName("Pair"),
                                                 box(classes.systemInt32, int32_t{1}), nullptr),
              nullptr);
    EXPECT_EQ(log.Count("Failed to call function Pair of class Messenger\nCalling function Pair with 1 parameter but "
                        "the function requires 2."),
              1)
        << log.Text();
    EXPECT_EQ(TakeCalls(), Calls{});
}

TEST_F(ScriptMessagesTest, AnInactiveGameObjectGetsNoMessage)
{
    GameObject& holder = NewGameObject();
    AddScript(holder, "Messenger");
    // Deactivated before the record is emptied, so calls caused by the deactivation do not count
    // as the message's.
    holder.Deactivate(kNormalDeactivate);
    TakeCalls();
    EXPECT_FALSE(SendScriptMessage(holder, "Ping", nullptr));
    EXPECT_EQ(TakeCalls(), Calls{});
}

TEST_F(ScriptMessagesTest, AReceiverDestroyingItsGameObjectEndsTheWalk)
{
    GameObject& holder = NewGameObject();
    AddScript(holder, "Messenger");
    AddScript(holder, "Listener");
    TakeCalls();
    g_ToDestroy = &holder;
    ScriptSelfDestroyHook() = DestroyTarget;
    // The send still reports a receiver although that receiver's object is gone when it returns.
    // From here on holder refers to a destroyed object and must not be used.
    EXPECT_TRUE(SendScriptMessage(holder, "SelfDestroy", nullptr));
    EXPECT_EQ(TakeCalls(), (Calls{"Messenger.SelfDestroy"}));
}

TEST_F(ScriptMessagesTest, BroadcastVisitsTheParentThenTheChildrenInOrder)
{
    GameObject& parent = NewGameObject();
    GameObject& first = NewGameObject();
    GameObject& second = NewGameObject();
    GameObject& grandchild = NewGameObject();
    TransformOf(first).SetParent(&TransformOf(parent));
    TransformOf(second).SetParent(&TransformOf(parent));
    TransformOf(grandchild).SetParent(&TransformOf(first));
    // Scripts are added in an order unlike the expected one, so the result can only come from the
    // hierarchy: parent, then first with its grandchild, then second. Listener coming last shows
    // that a child's whole subtree is visited before the next sibling.
    AddScript(second, "Listener");
    AddScript(grandchild, "Messenger");
    AddScript(parent, "Messenger");
    TakeCalls();
    EXPECT_TRUE(BroadcastScriptMessage(parent, "Ping", nullptr));
    EXPECT_EQ(TakeCalls(), (Calls{"Messenger.Ping", "Messenger.Ping", "Listener.Ping"}));
    // False only because no object in the whole hierarchy has the method.
    EXPECT_FALSE(BroadcastScriptMessage(parent, "Missing", nullptr));

    // A child destroyed by an earlier call (the parent's) is skipped.
    g_ToDestroy = &second;
    ScriptSelfDestroyHook() = DestroyTarget;
    EXPECT_TRUE(BroadcastScriptMessage(parent, "SelfDestroy", nullptr));
    // The second entry is the grandchild's: the walk goes on past the destruction, and its own
    // call of the hook finds no target left.
    EXPECT_EQ(TakeCalls(), (Calls{"Messenger.SelfDestroy", "Messenger.SelfDestroy"}));
    // Only first remains under the parent.
    EXPECT_EQ(TransformOf(parent).GetChildrenCount(), 1);
}

TEST_F(ScriptMessagesTest, InvokeRepeatingOverTenFrames)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* messenger = AddScript(holder, "Messenger");
    TakeCalls();
    // Frames of 0.02 s; first due 0.05 s on (the fourth frame), then every 0.04 s (every second frame).
    ScheduleScriptInvoke(messenger, "Tick", 0.05f, 0.04f);
    EXPECT_TRUE(IsInvokingScript(messenger, "Tick"));
    // A null name asks whether anything at all is pending for the component.
    EXPECT_TRUE(IsInvokingScript(messenger, nullptr));
    EXPECT_FALSE(IsInvokingScript(messenger, "Ping"));
    std::vector<int> ticks;
    // Each call is noted with its frame number, so two ticks in one frame would show as a repeated
    // number rather than pass unseen.
    for (int frame = 1; frame <= 10; ++frame)
        for (const std::string& call : Frame())
            if (call == "Messenger.Tick")
                ticks.push_back(frame);
    EXPECT_EQ(ticks, (std::vector<int>{4, 6, 8, 10}));
    CancelScriptInvoke(messenger, "Tick");
    EXPECT_FALSE(IsInvokingScript(messenger, "Tick"));
    // The whole record must be empty, which also shows that Messenger records nothing of its own
    // in a frame.
    for (int frame = 11; frame <= 14; ++frame)
        EXPECT_EQ(Frame(), Calls{}) << frame;
}

TEST_F(ScriptMessagesTest, InvokeOnceCancelAndRepeatRates)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* messenger = AddScript(holder, "Messenger");
    TakeCalls();
    // A delay of 0 is due at once: the first pass runs it, once.
    ScheduleScriptInvoke(messenger, "Ping", 0.0f, 0.0f);
    EXPECT_EQ(Frame(), (Calls{"Messenger.Ping"}));
    // A repeat rate of 0 means a single call, so the record is gone after the first pass.
    EXPECT_EQ(Frame(), Calls{});
    EXPECT_FALSE(IsInvokingScript(messenger, "Ping"));

    // A name that exists only with a parameter: nothing when it falls due.
    ScheduleScriptInvoke(messenger, "Only", 0.0f, 0.0f);
    EXPECT_EQ(Frame(), Calls{});

    // Cancelling one name leaves the others.
    ScheduleScriptInvoke(messenger, "Tick", 0.0f, 0.02f);
    // A second record of the same name, due only after 1 s. Cancelling must remove both; the
    // silent frame alone would not reveal this one, but the record count of 0 below does.
    ScheduleScriptInvoke(messenger, "Tick", 1.0f, 0.0f);
    ScheduleScriptInvoke(messenger, "Ping", 0.0f, 0.0f);
    CancelScriptInvoke(messenger, "Tick");
    EXPECT_EQ(Frame(), (Calls{"Messenger.Ping"}));
    EXPECT_EQ(GetDelayedCallManager().GetRecordCount(), 0u);

    // A positive rate that is too small and a negative one are both refused, while 0 was accepted
    // above as "once".
    for (float rate : {0.00001f, -1.0f})
    {
        EXPECT_THROW(ScheduleScriptInvoke(messenger, "Tick", 0.0f, rate), zentu::vm::ZentuExceptionWrapper) << rate;
        // The refusal comes before anything is queued, so no record stays behind under any name.
        EXPECT_FALSE(IsInvokingScript(messenger, nullptr)) << rate;
    }
}

} // namespace

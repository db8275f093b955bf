// Event execution: every eligible handler on the target in component order, the hierarchy search, the
// handler errors that are logged while the others still run, and a handler destroyed during a delivery.
#include "tests/scripts/ui/EventSupportFixture.h"

namespace ui_execute_events_tests
{
using namespace ui_event_test;

// Delivers pointer clicks to game objects carrying recorders and compares which handlers ran, in
// what order and what was logged. Each test adds its recorders, runs a frame, then delivers
// through ExecuteClick to one object or through ExecuteClickUp to the nearest one able to handle
// it. TakeCalls then hands over the recorded calls. SetUp supplies the event system and the
// pointer record that the deliveries share.
class ExecuteEventsTest : public UIEventTest
{
protected:
    void SetUp() override
    {
        UIEventTest::SetUp();
        system = NewEventSystem();
        record = NewPointer(system);
        Frame();
        // Discards whatever the first frame recorded, so that each test's exact comparison sees
        // its own calls only.
        TakeCalls();
    }
    EventSystemRef* system = nullptr;
    // The test framework builds a new fixture for each test, so a used mark set on this record
    // does not carry over to another test.
    PointerRecord* record = nullptr;
};

// The disabled recorder stands between two enabled ones, which shows that it is skipped without
// ending the walk.
TEST_F(ExecuteEventsTest, EveryEnabledHandlerOnTheTargetIsCalledInComponentOrder)
{
    GameObject& target = NewGameObject();
    AddRecorder(target, "first");
    Recorder* off = AddRecorder(target, "off");
    AddRecorder(target, "second");
    Call_VornaEngine_Behaviour_set_enabled_Boolean(off, false);
    Frame();
    EXPECT_TRUE(ExecuteClick(Go(target), record));
    EXPECT_EQ(TakeCalls(), (Calls{"first:PointerClick", "second:PointerClick"}));
}

TEST_F(ExecuteEventsTest, AHandlerThatMarksTheRecordUsedDoesNotStopTheNext)
{
    GameObject& target = NewGameObject();
    AddRecorder(target, "a")->m_UseRecord = true;
    AddRecorder(target, "b");
    Frame();
    ExecuteClick(Go(target), record);
    EXPECT_EQ(TakeCalls(), (Calls{"a:PointerClick", "b:PointerClick"}));
    // Confirms that the first handler did set the mark; without this the test would also pass on
    // an untouched record.
    EXPECT_TRUE(Call_VornaEngine_EventSystems_BaseEventData_get_used(record));
}

TEST_F(ExecuteEventsTest, NothingReachesAnInactiveOrMissingTarget)
{
    GameObject& target = NewGameObject();
    AddRecorder(target, "a");
    Frame();
    // Deactivated only after a frame, so the recorder has been live and the object's inactive
    // state alone keeps the click away.
    target.Deactivate(kNormalDeactivate);
    EXPECT_FALSE(ExecuteClick(Go(target), record));
    EXPECT_FALSE(ExecuteClick(nullptr, record));
    EXPECT_EQ(ClickHandlerOf(nullptr), nullptr);
    EXPECT_EQ(TakeCalls(), Calls{});
}

// Child without handlers, parent with a disabled one, grandparent with an enabled one.
TEST_F(ExecuteEventsTest, TheHierarchySearchSkipsObjectsWithoutAnEnabledHandler)
{
    GameObject& grandparent = NewGameObject();
    GameObject& parent = NewGameObject();
    GameObject& child = NewGameObject();
    parent.GetTransform().SetParent(&grandparent.GetTransform());
    child.GetTransform().SetParent(&parent.GetTransform());
    AddRecorder(grandparent, "grandparent");
    Call_VornaEngine_Behaviour_set_enabled_Boolean(AddRecorder(parent, "parent"), false);
    Frame();
    // False because the parent's only handler is disabled; ExecuteClick does not climb to the
    // grandparent by itself.
    EXPECT_FALSE(ExecuteClick(Go(parent), record));
    EXPECT_EQ(ClickHandlerOf(Go(child)), Go(grandparent));
    // ClickHandlerOf only looks, so the single recorded click comes from this call, which returns
    // the object that received it.
    EXPECT_EQ(ExecuteClickUp(Go(child), record), Go(grandparent));
    EXPECT_EQ(TakeCalls(), Calls{"grandparent:PointerClick"});
}

TEST_F(ExecuteEventsTest, AHandlerErrorIsLoggedAndTheNextHandlerRuns)
{
    GameObject& target = NewGameObject();
    AddRecorder(target, "a")->m_RaiseIn = S("PointerClick");
    AddRecorder(target, "b");
    Frame();
    LogCapture log;
    // True tells that an eligible handler was found, not that it succeeded. The recorder notes its
    // call before raising, so "a" is still in the record.
    EXPECT_TRUE(ExecuteClick(Go(target), record));
    EXPECT_EQ(TakeCalls(), (Calls{"a:PointerClick", "b:PointerClick"}));
    EXPECT_EQ(log.Count("InvalidOperationException: handler failed on cue"), 1) << log.Text();
}

// The first handler destroys the second: the second is not called, the third is.
TEST_F(ExecuteEventsTest, AHandlerDestroyedDuringTheDeliveryIsNotCalled)
{
    GameObject& target = NewGameObject();
    Recorder* first = AddRecorder(target, "first");
    // Must be added after the first recorder: in component order it would otherwise have been
    // called before its destruction.
    Recorder* second = AddRecorder(target, "second");
    AddRecorder(target, "third");
    first->m_DestroyOnCall = reinterpret_cast<VornaEngine_Object_t*>(second);
    Frame();
    LogCapture log;
    EXPECT_TRUE(ExecuteClick(Go(target), record));
    EXPECT_EQ(TakeCalls(), (Calls{"first:PointerClick", "third:PointerClick"}));
    // Skipping a destroyed handler is no error, so the log stays empty.
    EXPECT_EQ(log.Text(), "");
}

// A pointer event function given a plain record fails its check inside the call: logged, not raised.
TEST_F(ExecuteEventsTest, ARecordOfTheWrongTypeIsLoggedAsAnArgumentError)
{
    GameObject& target = NewGameObject();
    AddRecorder(target, "a");
    Frame();
    LogCapture log;
    // The recorder is eligible, so the result is true, yet the type check fails before the handler
    // is entered and no call is recorded.
    EXPECT_TRUE(ExecuteClick(Go(target), New_VornaEngine_EventSystems_BaseEventData_VornaEngine_EventSystems_EventSystem(system)));
    EXPECT_EQ(TakeCalls(), Calls{});
    EXPECT_EQ(log.Count("ArgumentException: Invalid type: VornaEngine.EventSystems.BaseEventData passed to event expecting "
                        "VornaEngine.EventSystems.PointerEventData"),
              1)
        << log.Text();
}

} // namespace ui_execute_events_tests

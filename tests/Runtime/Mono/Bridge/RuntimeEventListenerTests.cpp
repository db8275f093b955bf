// Runtime listeners of the engine events: delegates added to and removed from a VornaEvent<T0>, their order,
// duplicates, changes while the event runs, a throwing listener, an invocation from inside a listener, and
// events over value types.
#include "tests/Runtime/Mono/Bridge/EventTestSupport.h"

namespace
{

using RuntimeEventListenerTest = EventTest;

// Tests pass a newly made delegate on nearly every call, so a listener is told apart by its target
// and method, not by the delegate object.
void Add(EventTest::StringEvent* event, EventTest::StringAction* action)
{
    Call_VornaEngine_Events_VornaEvent_1_String_AddListener_VornaEngine_Events_VornaAction_1_T0(event, action);
}
// Takes a delegate, since adding returns no handle to keep. The delegate need not be the object
// that was added.
void Remove(EventTest::StringEvent* event, EventTest::StringAction* action)
{
    Call_VornaEngine_Events_VornaEvent_1_String_RemoveListener_VornaEngine_Events_VornaAction_1_T0(event, action);
}

TEST_F(RuntimeEventListenerTest, ListenersRunInTheOrderAddedAndADuplicateRunsTwice)
{
    Listener* a = NewListener();
    Listener* b = NewListener();
    StringEvent* event = New_VornaEngine_Events_VornaEvent_1_String();
    // An event without listeners accepts an invocation and records nothing.
    Invoke(event, "none");
    EXPECT_EQ(TakeCalls(), Calls{});
    // The same target and method go in first and third, around a static listener, so merging the
    // two or moving the second beside the first would change the expected list.
    Add(event, StringListener(a, "TakeString"));
    Add(event, StringListener(nullptr, "StaticText"));
    Add(event, StringListener(a, "TakeString"));
    Add(event, StringListener(b, "Reenter"));
    Invoke(event, "x");
    // TakeCalls empties the record as it reads it, so each expectation covers only the invocations
    // since the one before.
    EXPECT_EQ(TakeCalls(), (Calls{"EventListener.TakeString(x)", "EventListener.StaticText(x)",
                                  "EventListener.TakeString(x)", "EventListener.Reenter(x)"}));
    // A null argument reaches a listener of a reference type as null.
    Call_VornaEngine_Events_VornaEvent_1_String_Invoke_T0(event, nullptr);
    // Only the first record is compared, because the order of the four listeners was checked just
    // above.
    EXPECT_EQ(TakeCalls().front(), "EventListener.TakeString(null)");
}

TEST_F(RuntimeEventListenerTest, RemovalTakesEveryCallOfTheTargetAndMethod)
{
    Listener* a = NewListener();
    Listener* b = NewListener();
    StringEvent* event = New_VornaEngine_Events_VornaEvent_1_String();
    Add(event, StringListener(a, "TakeString"));
    Add(event, StringListener(b, "TakeString"));
    Add(event, StringListener(a, "TakeString"));
    Add(event, StringListener(a, "Reenter"));
    // Another target, a method never added: nothing goes.
    Remove(event, StringListener(NewListener(), "TakeString"));
    // The target matches three listeners here but the method matches none of them, so the target
    // alone is not enough to remove anything.
    Remove(event, StringListener(a, "StaticText"));
    Invoke(event, "1");
    // Four calls are left: TakeString on a twice, TakeString on b once and Reenter on a once.
    EXPECT_EQ(TakeCalls().size(), 4u);
    // A delegate made apart with the same target and method removes both of a's TakeString calls.
    Remove(event, StringListener(a, "TakeString"));
    Invoke(event, "2");
    // The record holds the method and argument but not the target, so the TakeString(2) here is
    // b's. The two listeners that stay keep their order.
    EXPECT_EQ(TakeCalls(), (Calls{"EventListener.TakeString(2)", "EventListener.Reenter(2)"}));
    // This pair is already gone, so the removal does nothing; the two after it empty the event.
    Remove(event, StringListener(a, "TakeString"));
    Remove(event, StringListener(b, "TakeString"));
    Remove(event, StringListener(a, "Reenter"));
    Invoke(event, "3");
    // An event emptied by removals behaves like one that never had a listener.
    EXPECT_EQ(TakeCalls(), Calls{});
}

TEST_F(RuntimeEventListenerTest, ChangesWhileTheEventRunsCountFromTheNextInvocation)
{
    Listener* a = NewListener();
    Listener* b = NewListener();
    StringEvent* event = New_VornaEngine_Events_VornaEvent_1_String();
    // RemoveOther and AddOther take no event or delegate as arguments. They work on these two
    // static fields, which must therefore be set before the first invocation.
    Statics_Scripts_EventListener()->s_Event = O(event);
    Statics_Scripts_EventListener()->s_Other = O(StringListener(a, "TakeString"));

    // Removed by the listener before it: still called this time.
    Add(event, StringListener(b, "RemoveOther"));
    // The static field holds a plain object, so it is cast back to the delegate type before it is
    // added.
    Add(event, Cast_VornaEngine_Events_VornaAction_1_String(Statics_Scripts_EventListener()->s_Other));
    Invoke(event, "1");
    // RemoveOther runs first and takes TakeString off the event, yet TakeString(1) is still
    // recorded: an invocation runs the calls it had when it started.
    EXPECT_EQ(TakeCalls(), (Calls{"EventListener.RemoveOther(1)", "EventListener.TakeString(1)"}));
    Invoke(event, "2");
    // RemoveOther runs again and asks for a listener that is already gone, which has no effect.
    EXPECT_EQ(TakeCalls(), (Calls{"EventListener.RemoveOther(2)"}));

    // Added by a listener: called from the next invocation on.
    StringEvent* adding = New_VornaEngine_Events_VornaEvent_1_String();
    // From here the listeners change the second event. The other field still holds TakeString on
    // a, which AddOther will add.
    Statics_Scripts_EventListener()->s_Event = O(adding);
    Add(adding, StringListener(b, "AddOther"));
    Invoke(adding, "1");
    EXPECT_EQ(TakeCalls(), (Calls{"EventListener.AddOther(1)"}));
    Invoke(adding, "2");
    EXPECT_EQ(TakeCalls(), (Calls{"EventListener.AddOther(2)", "EventListener.TakeString(2)"}));
    Invoke(adding, "3");
    // AddOther adds one more listener each time it runs. Invocation 1 starts with no TakeString,
    // invocation 2 with one and invocation 3 with two, so the number of TakeString calls is one
    // behind the number of additions.
    EXPECT_EQ(TakeCalls(),
              (Calls{"EventListener.AddOther(3)", "EventListener.TakeString(3)", "EventListener.TakeString(3)"}));
    // Static fields outlive this function, so they are cleared to keep a listener in a later test
    // from acting on these events.
    Statics_Scripts_EventListener()->s_Event = nullptr;
    Statics_Scripts_EventListener()->s_Other = nullptr;
}

TEST_F(RuntimeEventListenerTest, AThrowingListenerStopsTheInvocationAndLeavesNothingBehind)
{
    Listener* a = NewListener();
    StringEvent* event = New_VornaEngine_Events_VornaEvent_1_String();
    Add(event, StringListener(a, "Fail"));
    Add(event, StringListener(a, "TakeString"));
    // The exception passes through the event to the caller, and Raised returns it as its type and
    // message.
    EXPECT_EQ(Raised([&] { Invoke(event, "1"); }), "ArgumentException: listener failed");
    // TakeString comes after Fail in the list and is not reached once Fail has thrown.
    EXPECT_EQ(TakeCalls(), (Calls{"EventListener.Fail(1)"}));
    // The failed invocation's calls do not run again with the next one.
    EXPECT_EQ(Raised([&] { Invoke(event, "2"); }), "ArgumentException: listener failed");
    // Calls left waiting from the first invocation would show up here as a second Fail or as a
    // TakeString(1).
    EXPECT_EQ(TakeCalls(), (Calls{"EventListener.Fail(2)"}));
    // With the throwing listener gone, the same event reaches TakeString, so two failures have not
    // harmed it.
    Remove(event, StringListener(a, "Fail"));
    Invoke(event, "3");
    EXPECT_EQ(TakeCalls(), (Calls{"EventListener.TakeString(3)"}));
}

TEST_F(RuntimeEventListenerTest, AnInvocationFromInsideAListenerRunsEachListenerOnce)
{
    Listener* a = NewListener();
    StringEvent* event = New_VornaEngine_Events_VornaEvent_1_String();
    // Reenter finds the event to invoke through this field, so it must be the event that Reenter
    // itself listens to.
    Statics_Scripts_EventListener()->s_Event = O(event);
    Add(event, StringListener(a, "Reenter"));
    Add(event, StringListener(a, "TakeString"));
    Invoke(event, "outer");
    // The inner invocation runs both listeners to the end before the outer one goes on to its
    // second, so the outer argument comes back last.
    EXPECT_EQ(TakeCalls(), (Calls{"EventListener.Reenter(outer)", "EventListener.Reenter(inner)",
                                  "EventListener.TakeString(inner)", "EventListener.TakeString(outer)"}));
    Invoke(event, "again");
    // No nested run starts this time. Exactly two records show that the earlier nesting left no
    // extra calls in the event.
    EXPECT_EQ(TakeCalls(), (Calls{"EventListener.Reenter(again)", "EventListener.TakeString(again)"}));
    Statics_Scripts_EventListener()->s_Event = nullptr;
}

TEST_F(RuntimeEventListenerTest, AnInstanceMethodWithoutTargetIsSkippedAndAStaticOneCalled)
{
    StringEvent* event = New_VornaEngine_Events_VornaEvent_1_String();
    // A delegate can be made for an instance method with a null target. The event passes over it
    // without an exception and goes on to the next listener.
    Add(event, StringListener(nullptr, "TakeString"));
    Add(event, StringListener(nullptr, "StaticText"));
    Invoke(event, "s");
    EXPECT_EQ(TakeCalls(), (Calls{"EventListener.StaticText(s)"}));
    // A destroyed target is still a target: its method is called.
    MonoBehaviour* component = nullptr;
    // The component comes back through the pointer and the script object as the result, so the
    // test can destroy the first and keep the second.
    Listener* gone = NewListener(&component);
    Add(event, StringListener(gone, "TakeString"));
    // Only the engine's component is destroyed. The delegate still refers to the managed object,
    // which is not a null reference.
    DestroyObjectImmediate(component, false);
    Invoke(event, "d");
    EXPECT_EQ(TakeCalls(), (Calls{"EventListener.StaticText(d)", "EventListener.TakeString(d)"}));
}

TEST_F(RuntimeEventListenerTest, EventsOverValueTypesPassTheirValues)
{
    Listener* a = NewListener();
    auto* floats = New_VornaEngine_Events_VornaEvent_1_Single();
    // Each value type has its own event and delegate types, so the delegate is made from the type
    // index that belongs to its argument.
    auto* onFloat = Delegate<VornaEngine_Events_VornaAction_1_Single_t>(
        zentu::gen::kType_VornaEngine_Events_VornaAction_1_Single, a, "TakeFloat");
    Call_VornaEngine_Events_VornaEvent_1_Single_AddListener_VornaEngine_Events_VornaAction_1_T0(floats, onFloat);
    Call_VornaEngine_Events_VornaEvent_1_Single_Invoke_T0(floats, 2.5f);
    EXPECT_EQ(TakeCalls(), (Calls{"EventListener.TakeFloat(2.5)"}));
    // The delegate was kept in a variable so that it can be removed here. The next invocation must
    // then record nothing.
    Call_VornaEngine_Events_VornaEvent_1_Single_RemoveListener_VornaEngine_Events_VornaAction_1_T0(floats, onFloat);
    Call_VornaEngine_Events_VornaEvent_1_Single_Invoke_T0(floats, 3.0f);
    EXPECT_EQ(TakeCalls(), Calls{});

    auto* flags = New_VornaEngine_Events_VornaEvent_1_Boolean();
    Call_VornaEngine_Events_VornaEvent_1_Boolean_AddListener_VornaEngine_Events_VornaAction_1_T0(
        flags, Delegate<VornaEngine_Events_VornaAction_1_Boolean_t>(
                   zentu::gen::kType_VornaEngine_Events_VornaAction_1_Boolean, a, "TakeBool"));
    // The boolean, vector and colour events write to one record that is read once at the end, so
    // the order of these invocations is the order expected there.
    Call_VornaEngine_Events_VornaEvent_1_Boolean_Invoke_T0(flags, true);
    auto* vectors = New_VornaEngine_Events_VornaEvent_1_VornaEngine_Vector2();
    Call_VornaEngine_Events_VornaEvent_1_VornaEngine_Vector2_AddListener_VornaEngine_Events_VornaAction_1_T0(
        vectors, Delegate<VornaEngine_Events_VornaAction_1_VornaEngine_Vector2_t>(
                     zentu::gen::kType_VornaEngine_Events_VornaAction_1_VornaEngine_Vector2, a, "TakeVector"));
    // The components differ from one another, so swapped or dropped fields would show in the text.
    // The values used are exact in binary, which keeps the printed numbers short.
    Call_VornaEngine_Events_VornaEvent_1_VornaEngine_Vector2_Invoke_T0(vectors, VornaEngine_Vector2_t{1.5f, -2.0f});
    auto* colours = New_VornaEngine_Events_VornaEvent_1_VornaEngine_Color();
    Call_VornaEngine_Events_VornaEvent_1_VornaEngine_Color_AddListener_VornaEngine_Events_VornaAction_1_T0(
        colours, Delegate<VornaEngine_Events_VornaAction_1_VornaEngine_Color_t>(
                     zentu::gen::kType_VornaEngine_Events_VornaAction_1_VornaEngine_Color, a, "TakeColor"));
    Call_VornaEngine_Events_VornaEvent_1_VornaEngine_Color_Invoke_T0(colours,
                                                                     VornaEngine_Color_t{0.25f, 0.5f, 0.75f, 1.0f});
    EXPECT_EQ(TakeCalls(), (Calls{"EventListener.TakeBool(true)", "EventListener.TakeVector(1.5, -2)",
                                  "EventListener.TakeColor(0.25, 0.5, 0.75, 1)"}));
}

} // namespace

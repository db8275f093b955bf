// Serialized listeners of the engine events: methods resolved by target and name for each argument mode,
// the listeners that are skipped, their order before runtime listeners, the calls built once and again after
// deserialization, and the events of one to four arguments.
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "scripts/engine/Events/EventSupport.h"
#include "tests/Runtime/Mono/Bridge/EventTestSupport.h"

namespace
{

using engine::events::kBoolArgument;
using engine::events::kEventDefined;
using engine::events::kFloatArgument;
using engine::events::kIntArgument;
using engine::events::kNoArgument;
using engine::events::kObjectArgument;
using engine::events::kStringArgument;

// Adds serialized listeners to engine events, invokes the events and compares the recorded calls,
// both text and order, with an expected list. Listen returns the stored call, so a test can set
// its arguments, state, mode or method name before the first Invoke, which builds the calls.
// TakeCalls empties the record as it reads it, so each expectation covers only the calls made
// since the previous one. After that first Invoke, Deserialized is what makes a later edit or a
// destroyed target take effect.
class SerializedEventListenerTest : public EventTest
{
protected:
    // A stored object argument is a managed reference, so the native object is passed as its
    // managed wrapper.
    static VornaEngine_Object_t* Wrap(Object* object)
    {
        return reinterpret_cast<VornaEngine_Object_t*>(GetOrCreateManagedWrapper(object));
    }
    // Matches how the listener records an object argument: an instance id of 12 would read "#12".
    static std::string Id(Object& object) { return "#" + std::to_string(object.GetInstanceID()); }
    // Runs only the callback; no data is read back, so the event's fields stay as the test left
    // them.
    static void Deserialized(EventBase* event) { Call_VornaEngine_Events_VornaEventBase_OnAfterDeserialize(event); }
};

TEST_F(SerializedEventListenerTest, EachModeCallsItsMethodWithItsArgument)
{
    Listener* a = NewListener();
    GameObject& holder = NewGameObject();
    // The holder and its transform give two stored objects, of which only the transform fits a
    // Transform parameter.
    Transform& transform = *static_cast<Transform*>(holder.QueryComponentExactClassID(Transform::kClassID));
    StringEvent* event = New_VornaEngine_Events_VornaEvent_1_String();
    Listen(event, a, "Ping", kNoArgument);
    // This mode passes on the event's own argument, "given", while the kStringArgument listener on
    // the same method gets its stored text instead.
    Listen(event, a, "TakeString", kEventDefined);
    Listen(event, a, "TakeInt", kIntArgument)->m_Arguments->m_IntArgument = 7;
    Listen(event, a, "TakeFloat", kFloatArgument)->m_Arguments->m_FloatArgument = 1.5f;
    Listen(event, a, "TakeString", kStringArgument)->m_Arguments->m_StringArgument = S("stored");
    Listen(event, a, "TakeBool", kBoolArgument)->m_Arguments->m_BoolArgument = true;
    // Object arguments: no type name means VornaEngine.Object; a named type must fit the stored object,
    // otherwise the method gets null.
    Listen(event, a, "TakeObject", kObjectArgument)->m_Arguments->m_ObjectArgument = Wrap(&holder);
    auto* fitting = Listen(event, a, "TakeTransform", kObjectArgument)->m_Arguments;
    fitting->m_ObjectArgument = Wrap(&transform);
    fitting->m_ObjectArgumentTypeName = S("VornaEngine.Transform");
    // The named type still selects TakeTransform, so the call is made; only the value is replaced
    // by null, because the holder is a GameObject. The type name carries an assembly part here and
    // none in the fitting case, and both forms resolve.
    auto* unfitting = Listen(event, a, "TakeTransform", kObjectArgument)->m_Arguments;
    unfitting->m_ObjectArgument = Wrap(&holder);
    unfitting->m_ObjectArgumentTypeName = S("VornaEngine.Transform, VornaEngine");
    Invoke(event, "given");
    // The listeners run in the order they were added, and the comparison depends on it.
    EXPECT_EQ(TakeCalls(),
              (Calls{"EventListener.Ping()", "EventListener.TakeString(given)", "EventListener.TakeInt(7)",
                     "EventListener.TakeFloat(1.5)", "EventListener.TakeString(stored)", "EventListener.TakeBool(true)",
                     "EventListener.TakeObject(" + Id(holder) + ")",
                     "EventListener.TakeTransform(" + Id(transform) + ")", "EventListener.TakeTransform(null)"}));
}

TEST_F(SerializedEventListenerTest, ListenersThatCannotBeCalledAreSkipped)
{
    Listener* a = NewListener();
    MonoBehaviour* component = nullptr;
    Listener* gone = NewListener(&component);
    // The managed reference in gone is still not null after this, which makes it a different case
    // from the listener without a target.
    DestroyObjectImmediate(component, false);
    StringEvent* event = New_VornaEngine_Events_VornaEvent_1_String();
    Listen(event, a, "Ping", kNoArgument)->m_CallState = 0; // off
    Listen(event, nullptr, "Ping", kNoArgument);            // no target
    Listen(event, gone, "Ping", kNoArgument);               // destroyed target
    Listen(event, a, "", kNoArgument);                      // empty method name
    Listen(event, a, nullptr, kNoArgument);                 // no method name
    Listen(event, a, "Missing", kNoArgument);               // no such method
    Listen(event, a, "TakeInt", kStringArgument);           // no TakeInt(string)
    Listen(event, a, "TakeString", kNoArgument);            // no TakeString()
    Listen(event, a, "StaticText", kEventDefined);          // static methods are not searched
    Listen(event, a, "Ping", 9);                            // unknown mode
    // Parameter types must match exactly here: a Transform is an Object, yet a search for a
    // Transform parameter does not settle for TakeObject(Object).
    Listen(event, a, "TakeObject", kObjectArgument)->m_Arguments->m_ObjectArgumentTypeName =
        S("VornaEngine.Transform");                         // no TakeObject(Transform)
    Listen(event, a, "Ping", kNoArgument)->m_CallState = 1; // any state but off is on
    Invoke(event, "x");
    // Several skipped listeners would also record Ping, so the single entry matters as much as its
    // text: a second Ping would mean that one of them ran.
    EXPECT_EQ(TakeCalls(), (Calls{"EventListener.Ping()"}));
}

TEST_F(SerializedEventListenerTest, MethodsAreFoundUpTheHierarchyAndByParameterTypes)
{
    Listener* a = NewListener();
    StringEvent* event = New_VornaEngine_Events_VornaEvent_1_String();
    Listen(event, a, "Inherited", kNoArgument); // private, in the base class
    // The class name in the recorded text shows where the search stopped: Shadowed is found in
    // EventListener itself, while Inherited is reached only in EventBaseListener.
    Listen(event, a, "Shadowed", kIntArgument)->m_Arguments->m_IntArgument = 3;
    // Both listeners use the same method name, so only the mode's parameter type tells the
    // overloads apart: int records "int 4", float records "float 0.5".
    Listen(event, a, "Overloaded", kIntArgument)->m_Arguments->m_IntArgument = 4;
    Listen(event, a, "Overloaded", kFloatArgument)->m_Arguments->m_FloatArgument = 0.5f;
    Invoke(event, "x");
    EXPECT_EQ(TakeCalls(), (Calls{"EventBaseListener.Inherited()", "EventListener.Shadowed(3)",
                                  "EventListener.Overloaded(int 4)", "EventListener.Overloaded(float 0.5)"}));
}

TEST_F(SerializedEventListenerTest, SerializedListenersRunBeforeRuntimeOnes)
{
    Listener* a = NewListener();
    StringEvent* event = New_VornaEngine_Events_VornaEvent_1_String();
    // The runtime listener is added first on purpose: it still has to come second in the record,
    // so the order cannot come from the order of adding. Its static method is accepted here,
    // unlike in a serialized listener.
    Call_VornaEngine_Events_VornaEvent_1_String_AddListener_VornaEngine_Events_VornaAction_1_T0(
        event, StringListener(nullptr, "StaticText"));
    Listen(event, a, "TakeString", kEventDefined);
    Invoke(event, "o");
    EXPECT_EQ(TakeCalls(), (Calls{"EventListener.TakeString(o)", "EventListener.StaticText(o)"}));
    // Removing a runtime listener leaves the serialized one of the same target and method.
    Call_VornaEngine_Events_VornaEvent_1_String_AddListener_VornaEngine_Events_VornaAction_1_T0(
        event, StringListener(a, "TakeString"));
    // Removal gets the result of a second StringListener call, so the match rests on target and
    // method.
    Call_VornaEngine_Events_VornaEvent_1_String_RemoveListener_VornaEngine_Events_VornaAction_1_T0(
        event, StringListener(a, "TakeString"));
    Invoke(event, "p");
    // One TakeString(p) is expected: two would mean that the removal did nothing, and none that it
    // also took the serialized listener.
    EXPECT_EQ(TakeCalls(), (Calls{"EventListener.TakeString(p)", "EventListener.StaticText(p)"}));
}

TEST_F(SerializedEventListenerTest, CallsAreBuiltOnceAndAgainAfterDeserialization)
{
    MonoBehaviour* component = nullptr;
    Listener* a = NewListener(&component);
    StringEvent* event = New_VornaEngine_Events_VornaEvent_1_String();
    SerializedCall* call = Listen(event, a, "TakeString", kEventDefined);
    // The first Invoke resolves the method and keeps the built call for later ones.
    Invoke(event, "1");
    EXPECT_EQ(TakeCalls(), (Calls{"EventListener.TakeString(1)"}));
    // A change to the stored listener is not seen until the event is marked deserialized.
    call->m_MethodName = S("Ping");
    // Name and mode change together because Ping has no parameters; with kEventDefined the rebuilt
    // call would look for Ping(string) and be skipped.
    call->m_Mode = kNoArgument;
    Invoke(event, "2");
    EXPECT_EQ(TakeCalls(), (Calls{"EventListener.TakeString(2)"}));
    Deserialized(event);
    Invoke(event, "3");
    EXPECT_EQ(TakeCalls(), (Calls{"EventListener.Ping()"}));
    // A target destroyed after the calls were built is still called (its delegate holds the reference).
    DestroyObjectImmediate(component, false);
    Invoke(event, "4");
    EXPECT_EQ(TakeCalls(), (Calls{"EventListener.Ping()"}));
    // The rebuild checks the target again, finds it destroyed and leaves the listener out, so the
    // next Invoke records nothing.
    Deserialized(event);
    Invoke(event, "5");
    EXPECT_EQ(TakeCalls(), Calls{});
    // Deserialization also sets the type name again; the constructor set it first.
    EXPECT_EQ(Text(event->m_TypeName).rfind("VornaEngine.Events.VornaEvent`1[[System.String", 0), 0u)
        << Text(event->m_TypeName);
}

TEST_F(SerializedEventListenerTest, EventsOfOneToFourArgumentsPassTheirOwnArguments)
{
    Listener* a = NewListener();
    auto* two = New_VornaEngine_Events_VornaEvent_2_String_String();
    auto* three = New_VornaEngine_Events_VornaEvent_3_String_String_String();
    auto* four = New_VornaEngine_Events_VornaEvent_4_String_String_String_String();
    Listen(two, a, "TakeTwo", kEventDefined);
    // The event-defined mode searches with all of the event's types, so this listener is skipped
    // and does not get the first argument alone.
    Listen(two, a, "TakeString", kEventDefined); // no TakeString(string, string)
    Listen(three, a, "TakeThree", kEventDefined);
    Listen(four, a, "TakeFour", kEventDefined);
    // A mode without arguments works on an event of any arity: Ping runs after TakeFour and the
    // four values are not passed to it.
    Listen(four, a, "Ping", kNoArgument);
    Call_VornaEngine_Events_VornaEventBase_Invoke_ObjectArray(two, Objects({O(S("a")), O(S("b"))}));
    // A null element passes the type check and reaches the method as null.
    Call_VornaEngine_Events_VornaEventBase_Invoke_ObjectArray(three, Objects({O(S("a")), nullptr, O(S("c"))}));
    Call_VornaEngine_Events_VornaEventBase_Invoke_ObjectArray(four,
                                                              Objects({O(S("a")), O(S("b")), O(S("c")), O(S("d"))}));
    EXPECT_EQ(TakeCalls(), (Calls{"EventListener.TakeTwo(a, b)", "EventListener.TakeThree(a, null, c)",
                                  "EventListener.TakeFour(a, b, c, d)", "EventListener.Ping()"}));
    // The calls check what the event passes: count, then each type.
    EXPECT_EQ(Raised([&] { Call_VornaEngine_Events_VornaEventBase_Invoke_ObjectArray(two, Objects({O(S("a"))})); })
                  .rfind("ArgumentException: ", 0),
              0u);
    // Despite its name, this is a plain VornaEngine.Object. It goes second, after a valid string,
    // so the exception must come from the check of the second argument.
    auto* number = reinterpret_cast<zentu::vm::ManagedObject*>(New_VornaEngine_Object());
    EXPECT_EQ(Raised(
                  [&] {
                      Call_VornaEngine_Events_VornaEventBase_Invoke_ObjectArray(two, Objects({O(S("a")), number}));
                  }),
              "ArgumentException: The argument is of type VornaEngine.Object, where the call expects System.String.");
    // Neither failed Invoke got as far as TakeTwo, so the record is still empty.
    EXPECT_EQ(TakeCalls(), Calls{});

    auto* one = New_VornaEngine_Events_VornaEvent_1_Single();
    Listen(one, a, "TakeFloat", kEventDefined);
    // The typed Invoke takes the float itself, with no object array around it.
    Call_VornaEngine_Events_VornaEvent_1_Single_Invoke_T0(one, -4.0f);
    auto* vectors = New_VornaEngine_Events_VornaEvent_1_VornaEngine_Vector2();
    Listen(vectors, a, "TakeVector", kEventDefined);
    Call_VornaEngine_Events_VornaEvent_1_VornaEngine_Vector2_Invoke_T0(vectors, VornaEngine_Vector2_t{3.0f, 4.0f});
    auto* none = New_VornaEngine_Events_VornaEvent();
    // For an event without arguments the event-defined mode looks for a parameterless method, so
    // Ping fits.
    Listen(none, a, "Ping", kEventDefined);
    // A stored argument does not depend on the event having any: TakeInt gets -1 from an event
    // that passes nothing.
    Listen(none, a, "TakeInt", kIntArgument)->m_Arguments->m_IntArgument = -1;
    Call_VornaEngine_Events_VornaEvent_Invoke(none);
    EXPECT_EQ(TakeCalls(), (Calls{"EventListener.TakeFloat(-4)", "EventListener.TakeVector(3, 4)",
                                  "EventListener.Ping()", "EventListener.TakeInt(-1)"}));
}

} // namespace

// The engine events' call objects and method search without script classes: the constructors' checks,
// the argument checks of the generic calls, when a delegate can be invoked, the method search over the
// engine's own classes, resolution by mode, the bound argument and the event's texts.
#include "EngineScriptFixture.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Reflection.h"

// The file's own names, kept apart from the other test files of its batch.
namespace engine_event_call_tests
{

namespace
{

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using MethodInfo = System_Reflection_MethodInfo_t;

// The BindingFlags bits Instance, Static, Public and NonPublic, 60 in all. Static is needed to
// find op_Implicit as well as the instance method GetInstanceID.
constexpr int32_t kAllMethods = 4 | 8 | 16 | 32;

// The cast goes through void*, so the compiler checks nothing: the pointer must be to the start of
// a managed object.
ManagedObject* O(void* p) { return static_cast<ManagedObject*>(p); }
zentu::vm::ManagedString* S(const char* text) { return zentu::vm::ZentuStringNewFromCString(text); }
// Goes from the generated index to the class, and from its by-value type to the reflection object
// that managed code knows as System.Type.
System_Type_t* TypeOf(int32_t typeIndex)
{
    return reinterpret_cast<System_Type_t*>(
        zentu::vm::ZentuReflectionGetTypeObject(zentu::vm::ZentuTypeFromIndex(typeIndex)->byvalType));
}
// Searches VornaEngine.Object by name, without parameter types, so the name alone must pick out
// one method. The tests here ask for GetInstanceID and op_Implicit.
MethodInfo* EngineObjectMethod(const char* name)
{
    return Call_System_Type_GetMethod_String_System_Reflection_BindingFlags(
        TypeOf(zentu::gen::kType_VornaEngine_Object), S(name), kAllMethods);
}
// Makes a managed array as long as the list and fills it slot by slot. The slots are references,
// so elementType must be a reference type and values have to go through Box first. A nullptr item
// is stored as a null element, and an empty list gives an array of length 0, which the calls treat
// differently from a null array.
ManagedArray* Array(int32_t elementType, std::initializer_list<ManagedObject*> items)
{
    ManagedArray* array = zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(elementType),
                                                                   static_cast<int32_t>(items.size()));
    auto** slots = static_cast<ManagedObject**>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(void*), 0));
    for (ManagedObject* item : items)
        *slots++ = item;
    return array;
}
// Builds the System.Type array that describes a parameter list. Types({}) asks for a method
// without parameters.
ManagedArray* Types(std::initializer_list<int32_t> typeIndexes)
{
    ManagedArray* array = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Type), static_cast<int32_t>(typeIndexes.size()));
    auto** slots = static_cast<ManagedObject**>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(void*), 0));
    for (int32_t index : typeIndexes)
        *slots++ = O(TypeOf(index));
    return array;
}
// Boxing copies the value from its address by the size of the class, so T must be the C++ type
// that matches typeIndex: an int for System.Int32, a float for System.Single.
template <typename T>
ManagedObject* Box(int32_t typeIndex, T value)
{
    return zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(typeIndex), &value);
}
// Turns a failed search into the text "none", so found and missing methods can be compared in the
// same way.
std::string Name(MethodInfo* method)
{
    return method ? Text(Call_System_Reflection_MemberInfo_get_Name(method)) : "none";
}
// Reads the parameter name through the layout of ArgumentException, so the exception must be of
// that class or derived from it. The result looks like "ArgumentNullException (target)".
std::string ParameterName(const std::string& raised, ManagedObject* exception)
{
    return raised + " (" + Text(reinterpret_cast<System_ArgumentException_t*>(exception)->param_name) + ")";
}

using EventCallTest = EngineScriptTest;

TEST_F(EventCallTest, ACallOverATargetAndMethodRefusesANullTargetFirst)
{
    // Catches the wrapper itself instead of using Raised, because the name of the refused
    // parameter is a field of the exception that Raised does not return.
    auto raised = [](ManagedObject* target, MethodInfo* method)
    {
        try
        {
            New_VornaEngine_Events_DelegateEventCall_Object_System_Reflection_MethodInfo(target, method);
        }
        catch (const zentu::vm::ZentuExceptionWrapper& wrapper)
        {
            return ParameterName(zentu::vm::ZentuExceptionGetClassName(wrapper.ex), wrapper.ex);
        }
        return std::string("none");
    };
    ManagedObject* target = O(New_VornaEngine_Object());
    MethodInfo* method = EngineObjectMethod("GetInstanceID");
    // With both arguments null the exception names the target, which shows that it is checked
    // before the method.
    EXPECT_EQ(raised(nullptr, nullptr), "ArgumentNullException (target)");
    EXPECT_EQ(raised(nullptr, method), "ArgumentNullException (target)");
    EXPECT_EQ(raised(target, nullptr), "ArgumentNullException (function)");
    EXPECT_EQ(raised(target, method), "none");
}

TEST_F(EventCallTest, TheGenericCallsCheckTheirArgumentsBeforeCalling)
{
    // Never called: every case below fails before the delegate runs.
    auto* call = New_VornaEngine_Events_DelegateEventCall_1_Single_Object_System_Reflection_MethodInfo(
        O(New_VornaEngine_Object()), EngineObjectMethod("GetInstanceID"));
    // The cases below follow the order of the checks: a null array, then the number of arguments,
    // then the type of the argument, and last the unboxing of a null.
    auto invoke = [call](ManagedArray* args)
    { return Raised([&] { Call_VornaEngine_Events_DelegateEventCall_1_Single_Invoke_ObjectArray(call, args); }); };
    const int32_t object = zentu::gen::kType_System_Object;
    // rfind with position 0 returns 0 only if the text begins with the prefix, so the class of the
    // exception is fixed and its message is left open.
    EXPECT_EQ(invoke(nullptr).rfind("NullReferenceException", 0), 0u);
    EXPECT_EQ(invoke(Array(object, {})),
              "ArgumentException: The call was given another number of arguments than it takes.");
    EXPECT_EQ(
        invoke(Array(object, {Box(zentu::gen::kType_System_Single, 1.0f), Box(zentu::gen::kType_System_Single, 2.0f)})),
        "ArgumentException: The call was given another number of arguments than it takes.");
    // There is no numeric conversion: a boxed Int32 1 is refused where a Single is expected,
    // although the number would fit.
    EXPECT_EQ(invoke(Array(object, {Box(zentu::gen::kType_System_Int32, 1)})),
              "ArgumentException: The argument is of type System.Int32, where the call expects System.Single.");
    EXPECT_EQ(invoke(Array(object, {O(S("1"))})),
              "ArgumentException: The argument is of type System.String, where the call expects System.Single.");
    // Null passes the type check; a value-type parameter cannot take it.
    EXPECT_EQ(invoke(Array(object, {nullptr})).rfind("NullReferenceException", 0), 0u);

    // The shared check over object accepts anything.
    const zentu::vm::ZentuMethod* checkObject = zentu::vm::ZentuMethodFromToken(
        zentu::gen::kToken_VornaEngine_Events_EventCall_CheckArgumentType_Object_Object);
    EXPECT_EQ(Raised([&] { VornaEngine_Events_EventCall_CheckArgumentType_Object_Object(O(S("any")), checkObject); }),
              "");
}

TEST_F(EventCallTest, ADelegateCanBeInvokedWhenStaticOrWithATarget)
{
    // Makes a delegate over a method of VornaEngine.Object, with or without a target. The
    // delegates are only inspected in this test, not run.
    auto make = [](ManagedObject* target, const char* method)
    {
        return Call_System_Delegate_CreateDelegate_System_Type_Object_System_Reflection_MethodInfo(
            TypeOf(zentu::gen::kType_VornaEngine_Events_VornaAction), target, EngineObjectMethod(method));
    };
    auto canInvoke = [](System_Delegate_t* d)
    { return Call_VornaEngine_Events_EventCall_CanInvoke_System_Delegate(d); };
    // op_Implicit is static and needs no target. GetInstanceID is an instance method, so the same
    // null target makes its delegate impossible to invoke.
    EXPECT_TRUE(canInvoke(make(nullptr, "op_Implicit")));
    EXPECT_FALSE(canInvoke(make(nullptr, "GetInstanceID")));
    // Any target reference counts, also an engine object without a native one (null by engine equality).
    EXPECT_TRUE(canInvoke(make(O(New_VornaEngine_Object()), "GetInstanceID")));
}

TEST_F(EventCallTest, TheMethodSearchTakesInstanceMethodsOfExactParameterTypes)
{
    ManagedObject* target = O(New_VornaEngine_Object());
    // Searches on one shared target, so the cases differ only in the name and the parameter types.
    auto find = [target](const char* name, ManagedArray* types)
    {
        return Name(Call_VornaEngine_Events_VornaEventBase_FindMatchingMethod_Object_String_System_TypeArray(
            target, S(name), types));
    };
    EXPECT_EQ(find("GetInstanceID", Types({})), "GetInstanceID");
    EXPECT_EQ(find("GetInstanceID", Types({zentu::gen::kType_System_Int32})), "none");
    EXPECT_EQ(find("Equals", Types({zentu::gen::kType_System_Object})), "Equals");
    // The types must be equal, not merely assignable: a VornaEngine.Object could be passed to
    // Equals(Object), yet asking for that parameter type finds nothing.
    EXPECT_EQ(find("Equals", Types({zentu::gen::kType_VornaEngine_Object})), "none");
    EXPECT_EQ(find("ToString", Types({})), "ToString");
    EXPECT_EQ(find("Destroy", Types({zentu::gen::kType_VornaEngine_Object})), "none"); // static
    EXPECT_EQ(find("GetType", Types({})), "GetType");                                  // inherited public methods count
    EXPECT_EQ(find("Missing", Types({})), "none");
    // A null target raises, unlike an unknown name, which is answered with no method.
    EXPECT_EQ(Raised(
                  []
                  {
                      Call_VornaEngine_Events_VornaEventBase_FindMatchingMethod_Object_String_System_TypeArray(
                          nullptr, S("ToString"), Types({}));
                  })
                  .rfind("NullReferenceException", 0),
              0u);
}

TEST_F(EventCallTest, ResolutionByModeSearchesWithTheModesArgumentType)
{
    auto* event = New_VornaEngine_Events_VornaEvent();
    ManagedObject* target = O(New_VornaEngine_Object());
    // The mode is passed as its plain number and decides which parameter types the search uses;
    // the type argument matters for mode 2, as the two Equals cases show.
    auto resolve = [&](const char* name, int32_t mode, System_Type_t* type)
    {
        return Name(
            Call_VornaEngine_Events_VornaEventBase_ResolveMethod_String_Object_VornaEngine_Events_EventListenerMode_System_Type(
                event, S(name), target, mode, type));
    };
    EXPECT_EQ(resolve("GetInstanceID", 0, nullptr), "GetInstanceID"); // the event's own arguments: none
    EXPECT_EQ(resolve("GetInstanceID", 1, nullptr), "GetInstanceID");
    // Mode 2 searches for one parameter of the given type. With System.Object that is
    // Equals(Object); with no type the search falls back to VornaEngine.Object, for which Equals
    // has no overload.
    EXPECT_EQ(resolve("Equals", 2, TypeOf(zentu::gen::kType_System_Object)), "Equals");
    EXPECT_EQ(resolve("Equals", 2, nullptr), "none"); // VornaEngine.Object when no type is given
    EXPECT_EQ(resolve("Equals", 3, nullptr), "none");
    // GetInstanceID resolves in modes 0 and 1, so "none" here is due to the mode: 7 and -1 give no
    // method and raise nothing.
    EXPECT_EQ(resolve("GetInstanceID", 7, nullptr), "none");
    EXPECT_EQ(resolve("GetInstanceID", -1, nullptr), "none");
}

TEST_F(EventCallTest, ABoundCallKeepsItsArgumentBoxedInItsType)
{
    ManagedObject* target = O(New_VornaEngine_Object());
    auto* ints =
        New_VornaEngine_Events_ArgumentBoundEventCall_1_Int32_VornaEngine_Object_System_Reflection_MethodInfo_T(
            reinterpret_cast<VornaEngine_Object_t*>(target), EngineObjectMethod("GetInstanceID"), 42);
    // Stops the test if the length differs, since the next statement reads element 0.
    ASSERT_EQ(zentu::vm::ZentuArrayGetLength(ints->boundArguments), 1u);
    ManagedObject* bound =
        *static_cast<ManagedObject**>(zentu::vm::ZentuArrayGetElementAddress(ints->boundArguments, sizeof(void*), 0));
    // Compares the class itself, so the argument must have been boxed as Int32; checking the
    // unboxed 42 alone would not show its type.
    EXPECT_EQ(bound->klass, zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32));
    EXPECT_EQ(*static_cast<int32_t*>(zentu::vm::ZentuUnbox(bound)), 42);
    // The bound call's delegate is of its own action type.
    EXPECT_EQ(O(ints->callDelegate)->klass,
              zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Events_VornaAction_1_Int32));
}

TEST_F(EventCallTest, AnEventNamesItsTypeInItsTexts)
{
    auto* event = New_VornaEngine_Events_VornaEvent();
    // The name appears twice because the text gives the object's type and then the event type,
    // which are the same class for a plain VornaEvent.
    EXPECT_EQ(Text(Call_VornaEngine_Events_VornaEventBase_ToString(event)),
              "VornaEngine.Events.VornaEvent of event type VornaEngine.Events.VornaEvent");
    // The stored type name also carries the assembly, unlike the one in the text above.
    EXPECT_EQ(Text(event->m_TypeName),
              "VornaEngine.Events.VornaEvent, VornaEngine, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    // Without listeners an invocation does nothing; the serialized calls are built then.
    EXPECT_TRUE(event->callsDirty);
    // The flag goes from true to false here, as the invocation builds the call list, and back to
    // true when the serialized calls are marked dirty, so that the next use builds them again.
    Call_VornaEngine_Events_VornaEvent_Invoke(event);
    EXPECT_FALSE(event->callsDirty);
    Call_VornaEngine_Events_VornaEventBase_MarkSerializedCallsDirty(event);
    EXPECT_TRUE(event->callsDirty);
}

} // namespace

namespace
{

// The earlier names a field carries, in declaration order; "" when it is not marked SerializeField.
std::string SerializedNames(int32_t typeIndex, const char* field)
{
    // The flags 4 | 32 are Instance and NonPublic, so a public or static field is reported as "no
    // field". That text differs from the empty one for a field without SerializeField, which keeps
    // a misspelt name from passing as an unmarked field.
    auto* info = Call_System_Type_GetField_String_System_Reflection_BindingFlags(TypeOf(typeIndex), S(field), 4 | 32);
    if (!info)
        return "no field";
    auto* member = reinterpret_cast<System_Reflection_MemberInfo_t*>(info);
    if (!Call_System_Reflection_MemberInfo_IsDefined_System_Type_Boolean(
            member, TypeOf(zentu::gen::kType_VornaEngine_SerializeField), false))
        return "";
    ManagedArray* names = Call_System_Reflection_MemberInfo_GetCustomAttributes_System_Type_Boolean(
        member, TypeOf(zentu::gen::kType_VornaEngine_Serialization_FormerlySerializedAsAttribute), false);
    // A marked field without earlier names yields just "serialized". Each name is added after a
    // space, so m_CallState with two of them becomes "serialized enabled m_Enabled".
    std::string joined = "serialized";
    auto** slots = static_cast<VornaEngine_Serialization_FormerlySerializedAsAttribute_t**>(
        zentu::vm::ZentuArrayGetElementAddress(names, sizeof(void*), 0));
    for (uint32_t i = 0; i < zentu::vm::ZentuArrayGetLength(names); ++i)
        joined += " " + Text(slots[i]->oldName);
    return joined;
}

TEST_F(EventCallTest, SerializedFieldsAreMarkedWithTheirEarlierNames)
{
    struct Case
    {
        int32_t type;
        const char* field;
        const char* names;
    };
    // The last two rows are the event's working state, the call list and its dirty flag, which
    // must exist but carry no SerializeField. The names are compared as one text, so their order
    // counts too.
    const Case cases[] = {
        {zentu::gen::kType_VornaEngine_Events_StoredEventArgument, "m_ObjectArgument", "serialized objectArgument"},
        {zentu::gen::kType_VornaEngine_Events_StoredEventArgument, "m_ObjectArgumentTypeName",
         "serialized objectArgumentAssemblyTypeName"},
        {zentu::gen::kType_VornaEngine_Events_StoredEventArgument, "m_BoolArgument", "serialized"},
        {zentu::gen::kType_VornaEngine_Events_SerializedEventCall, "m_Target", "serialized instance"},
        {zentu::gen::kType_VornaEngine_Events_SerializedEventCall, "m_CallState", "serialized enabled m_Enabled"},
        {zentu::gen::kType_VornaEngine_Events_SerializedEventCallGroup, "m_Calls", "serialized m_Listeners"},
        {zentu::gen::kType_VornaEngine_Events_VornaEventBase, "m_SerializedCallGroup",
         "serialized m_PersistentListeners"},
        {zentu::gen::kType_VornaEngine_Events_VornaEventBase, "m_TypeName", "serialized"},
        {zentu::gen::kType_VornaEngine_Events_VornaEventBase, "callList", ""},
        {zentu::gen::kType_VornaEngine_Events_VornaEventBase, "callsDirty", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SerializedNames(c.type, c.field), c.names) << c.field;
}

} // namespace

} // namespace engine_event_call_tests

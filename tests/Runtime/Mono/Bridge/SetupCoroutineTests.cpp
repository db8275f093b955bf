// SetupCoroutine, the engine's call of a script method by name through reflection, on the started runtime:
// InvokeMember on a script instance (non-public methods, overloads chosen by the argument, widened
// primitive arguments, no argument for null), InvokeStatic on a class, their failures, and the engine's
// call by name handing it what a parameter does not take directly.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Mono/Bridge/ScriptMessages.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "ScriptFixtures.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"
#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"

using zentu::vm::ManagedObject;

namespace
{

class SetupCoroutineTest : public ScriptComponentTest
{
protected:
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        m_Holder = &NewGameObject();
        m_Reflected = AddScript(*m_Holder, "Reflected");
        TakeCalls();
    }
    static ManagedObject* Boxed(ScriptingClassRecord klass, auto value)
    {
        return zentu::vm::ZentuApiValueBox(klass, &value);
    }
    static ManagedObject* Text(const char* text)
    {
        return reinterpret_cast<ManagedObject*>(zentu::vm::ZentuApiStringNew(text));
    }
    static std::string Utf8(ManagedObject* text)
    {
        auto* string = reinterpret_cast<zentu::vm::ManagedString*>(text);
        return zentu::utils::ZentuUtf16ToUtf8(string->chars, string->length);
    }
    static ManagedObject* ReflectedType()
    {
        return ScriptingSystemTypeOf(
            reinterpret_cast<ScriptingClassRecord>(ScriptingFindClass("ScriptFixtures.dll", "Scripts", "Reflected")));
    }
    // "<exception class>: <message>" of the call, with the inner exception's after " <- ", or "none".
    template <class Call>
    static std::string Failure(Call call)
    {
        try
        {
            call();
            return "none";
        }
        catch (const zentu::vm::ZentuExceptionWrapper& wrapper)
        {
            auto* exception = reinterpret_cast<zentu::vm::ZentuException*>(wrapper.ex);
            std::string text = std::string(zentu::vm::ZentuApiClassGetName(wrapper.ex->klass)) + ": " +
                               (exception->message ? Utf8(reinterpret_cast<ManagedObject*>(exception->message)) : "");
            if (auto* inner = exception->innerException)
                text += std::string(" <- ") +
                        zentu::vm::ZentuApiClassGetName(reinterpret_cast<ManagedObject*>(inner)->klass) + ": " +
                        Utf8(reinterpret_cast<ManagedObject*>(inner->message));
            return text;
        }
    }

    GameObject* m_Holder = nullptr;
    MonoBehaviour* m_Reflected = nullptr;
};

TEST_F(SetupCoroutineTest, InvokeMemberCallsTheInstanceMethodTheArgumentFits)
{
    ManagedObject* target = m_Reflected->GetInstance();
    struct Case
    {
        const char* method;
        // Made in the loop: a managed reference is not kept in the table.
        ManagedObject* (*argument)();
        Calls calls;
    };
    const std::vector<Case> cases = {
        // A null argument calls the parameterless method, private ones included.
        {"Hidden", [] { return static_cast<ManagedObject*>(nullptr); }, {"Reflected.Hidden"}},
        // The overload is the one whose parameter takes the argument.
        {"Take",
         [] { return Boxed(GetScriptingManager().GetCommonClasses().systemInt32, int32_t{7}); },
         {"Reflected.Take int 7"}},
        {"Take", [] { return Text("seven"); }, {"Reflected.Take string seven"}},
        // Primitive values widen: Int32 to Int64, Single to Double.
        {"TakeWide",
         [] { return Boxed(GetScriptingManager().GetCommonClasses().systemInt32, int32_t{-5}); },
         {"Reflected.TakeWide -5"}},
        {"TakeReal",
         [] { return Boxed(GetScriptingManager().GetCommonClasses().systemSingle, 0.5f); },
         {"Reflected.TakeReal 0.500000"}},
    };
    for (const Case& c : cases)
    {
        ManagedObject* result = Call_VornaEngine_SetupCoroutine_InvokeMember_Object_String_Object(
            target, zentu::vm::ZentuApiStringNew(c.method), c.argument());
        EXPECT_EQ(result, nullptr) << c.method;
        EXPECT_EQ(TakeCalls(), c.calls) << c.method;
    }
}

TEST_F(SetupCoroutineTest, InvokeMemberFailures)
{
    const CommonScriptingClasses& classes = GetScriptingManager().GetCommonClasses();
    ManagedObject* target = m_Reflected->GetInstance();
    auto invoke = [&](const char* method, ManagedObject* argument)
    {
        return Failure(
            [&]
            {
                Call_VornaEngine_SetupCoroutine_InvokeMember_Object_String_Object(
                    target, zentu::vm::ZentuApiStringNew(method), argument);
            });
    };
    // No parameterless Take; Shared is static; nothing narrows Double to Int32 or takes a Boolean as a string.
    EXPECT_EQ(invoke("Take", nullptr), "MissingMethodException: Method 'Scripts.Reflected.Take' not found.");
    EXPECT_EQ(invoke("Shared", Text("x")), "MissingMethodException: Method 'Scripts.Reflected.Shared' not found.");
    EXPECT_EQ(invoke("Take", Boxed(classes.systemDouble, 1.5)),
              "MissingMethodException: Method 'Scripts.Reflected.Take' not found.");
    EXPECT_EQ(invoke("Missing", nullptr), "MissingMethodException: Method 'Scripts.Reflected.Missing' not found.");
    // The method's own exception comes back inside TargetInvocationException.
    EXPECT_EQ(invoke("Fail", nullptr), "TargetInvocationException: Exception has been thrown by the target of an "
                                       "invocation. <- ArgumentException: thrown in Fail");
    EXPECT_EQ(Failure(
                  [&]
                  {
                      Call_VornaEngine_SetupCoroutine_InvokeMember_Object_String_Object(
                          nullptr, zentu::vm::ZentuApiStringNew("Hidden"), nullptr);
                  })
                  .rfind("NullReferenceException", 0),
              0u);
    EXPECT_EQ(TakeCalls(), Calls{});
}

TEST_F(SetupCoroutineTest, InvokeStaticCallsTheClassMethod)
{
    const CommonScriptingClasses& classes = GetScriptingManager().GetCommonClasses();
    auto* type = reinterpret_cast<System_Type_t*>(ReflectedType());
    ManagedObject* shared = Call_VornaEngine_SetupCoroutine_InvokeStatic_System_Type_String_Object(
        type, zentu::vm::ZentuApiStringNew("Shared"), Text("x"));
    EXPECT_EQ(Utf8(shared), "shared x");
    EXPECT_EQ(TakeCalls(), (Calls{"Reflected.Shared x"}));
    ManagedObject* twice = Call_VornaEngine_SetupCoroutine_InvokeStatic_System_Type_String_Object(
        type, zentu::vm::ZentuApiStringNew("Twice"), Boxed(classes.systemInt32, int32_t{21}));
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(zentu::vm::ZentuApiObjectGetClass(twice), classes.systemInt32);
    EXPECT_EQ(*static_cast<int32_t*>(zentu::vm::ZentuApiObjectUnbox(twice)), 42);

    // Instance methods are not found on the class; a null class raises.
    EXPECT_EQ(Failure(
                  [&]
                  {
                      Call_VornaEngine_SetupCoroutine_InvokeStatic_System_Type_String_Object(
                          type, zentu::vm::ZentuApiStringNew("Hidden"), nullptr);
                  }),
              "MissingMethodException: Method 'Scripts.Reflected.Hidden' not found.");
    EXPECT_EQ(Failure(
                  [&]
                  {
                      Call_VornaEngine_SetupCoroutine_InvokeStatic_System_Type_String_Object(
                          nullptr, zentu::vm::ZentuApiStringNew("Twice"), nullptr);
                  })
                  .rfind("NullReferenceException", 0),
              0u);
}

// The engine's call by name passes what the parameter takes directly itself and hands the rest to
// InvokeMember, which widens an Int32 to the Int64 parameter.
TEST_F(SetupCoroutineTest, TheCallByNameFallsBackToInvokeMember)
{
    const CommonScriptingClasses& classes = GetScriptingManager().GetCommonClasses();
    EXPECT_TRUE(SendScriptMessage(*m_Holder, "TakeWide",
                                  reinterpret_cast<ScriptingObjectPtr>(Boxed(classes.systemInt32, int32_t{3}))));
    EXPECT_EQ(TakeCalls(), (Calls{"Reflected.TakeWide 3"}));
}

} // namespace

// Managed exceptions raised from C++ and caught by class, their factories and messages, and the
// internal-call registry.
#include <string>

#include <gtest/gtest.h>

#include "Fixture.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/InternalCalls.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Runtime.h"
#include "tests/libzentu/vm/FixtureRuntime.h"

using namespace zentu::vm;

namespace
{

// Raises managed exceptions from C++ and compares what arrives at the catch site. A factory makes
// the exception, a lambda raises it, and CatchAs turns the caught wrapper back into the managed
// object, whose class, message, inner exception and trace are then read. The suite starts the
// fixture runtime first, because factories and class lookups need its managed classes. The two
// plain suites at the end work without that start: one registers native functions under signatures
// and resolves names against them, the other cuts a domain name at its last slash.
class ExceptionTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { zentu::test::StartFixtureRuntime(); }
};

// A null string becomes the visible text "<null>", so a missing message goes through the same
// comparison as a present one. The length is passed along, so the conversion does not look for a
// terminator.
std::string Text(ManagedString* s)
{
    return s ? zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length) : std::string("<null>");
}

// The cast checks nothing, so the caller must already know that the object is an exception. Null
// stays null.
ZentuException* AsException(ManagedObject* object) { return reinterpret_cast<ZentuException*>(object); }

ManagedClass* Core(const char* namespaze, const char* name) { return ZentuClassFromName(nullptr, namespaze, name); }

// Catches by managed class, the way a native boundary inspects the wrapper it caught.
template <typename F>
ManagedObject* CatchAs(ManagedClass* klass, F f)
{
    // There are three outcomes: the matching exception is returned, a different one is thrown on,
    // and null comes back if f raised nothing. Callers therefore assert a non-null result before
    // they read from it.
    try
    {
        f();
    }
    catch (const ZentuExceptionWrapper& wrapper)
    {
        // The class asked for is the target of the assignment, so subclasses match too: asking for
        // SystemException accepts a TypeInitializationException. The wrapper only points to the
        // managed object, so the pointer can be returned after the wrapper is gone.
        if (ZentuClassIsAssignableFrom(klass, wrapper.ex->klass))
            return wrapper.ex;
        // A bare throw passes on the same wrapper object instead of making a new one.
        throw;
    }
    return nullptr;
}

TEST_F(ExceptionTest, RaisedInNativeCodeAndCaughtByClassWithMessageAndInner)
{
    ManagedClass* systemException = Core("System", "SystemException");
    ManagedObject* inner = ZentuExceptionNewInvalidOperation("inner text");
    // The lambda may capture inner by reference because CatchAs runs it before returning.
    ManagedObject* caught = CatchAs(systemException, [&]
                                    { ZentuRaiseException(ZentuExceptionNewTypeInitialization("outer text", inner)); });
    ASSERT_NE(caught, nullptr);
    // The catch asked for the base class, so the exact class still has to be checked.
    EXPECT_STREQ(caught->klass->name, "TypeInitializationException");
    EXPECT_EQ(Text(AsException(caught)->message), "outer text");
    // Compares pointers: the inner exception must be the very object passed in, not a copy with
    // the same text.
    ASSERT_EQ(AsException(caught)->innerException, AsException(inner));
    EXPECT_EQ(Text(AsException(inner)->message), "inner text");
    EXPECT_NE(AsException(caught)->trace, nullptr) << "the raise stores a trace";
    EXPECT_EQ(AsException(caught)->trace->object.klass->elementClass, Core("System", "IntPtr"));
    // The parameterless constructor ran before the texts were stored.
    EXPECT_EQ(reinterpret_cast<System_Exception_t*>(caught)->hresult, static_cast<int32_t>(0x80131500u));

    // Not of the class asked for: the wrapper travels on.
    ManagedClass* argument = Core("System", "ArgumentException");
    // A FormatException is not an ArgumentException, so CatchAs rethrows and the wrapper reaches
    // EXPECT_THROW.
    EXPECT_THROW(CatchAs(argument, [] { ZentuRaiseException(ZentuExceptionNewFormat("x")); }), ZentuExceptionWrapper);
}

// Raising null, or the answer of a factory asked for a class that does not exist, raises
// NullReferenceException instead of handing catch sites a null exception.
TEST_F(ExceptionTest, RaisingNullRaisesNullReferenceException)
{
    ManagedClass* nullReference = Core("System", "NullReferenceException");
    // Settles the premise first: for an unknown class the factory answers null and does not raise,
    // so the raise below really receives null.
    EXPECT_EQ(ZentuExceptionFromNameMessage(nullptr, "No", "SuchException", "text"), nullptr);
    ManagedObject* caught =
        CatchAs(nullReference, [] { ZentuRaiseException(ZentuExceptionFromNameMessage(nullptr, "No", "Such", "t")); });
    ASSERT_NE(caught, nullptr);
    EXPECT_STREQ(caught->klass->name, "NullReferenceException");
    EXPECT_NE(AsException(caught)->trace, nullptr);
}

// The same object is raised twice and the trace arrays are compared by pointer, so a second raise
// that stored a new array with equal contents would fail here.
TEST_F(ExceptionTest, RaisingTwiceKeepsTheFirstTrace)
{
    ManagedObject* exception = ZentuExceptionNewSystem();
    EXPECT_THROW(ZentuRaiseException(exception), ZentuExceptionWrapper);
    ManagedArray* first = AsException(exception)->trace;
    // Without this check two null traces would compare equal and the test would pass with no trace
    // at all.
    ASSERT_NE(first, nullptr);
    EXPECT_THROW(ZentuRaiseException(exception), ZentuExceptionWrapper);
    EXPECT_EQ(AsException(exception)->trace, first);
}

TEST_F(ExceptionTest, FactoriesMakeTheirClassesWithTheirTexts)
{
    struct Case
    {
        ManagedObject* exception;
        const char* namespaze;
        const char* name;
        // Null means that the factory sets no text and the exception's message must stay null.
        const char* message;
    };
    // All the exceptions are made while the table is being filled, before the first one is
    // checked.
    const Case cases[] = {
        {ZentuExceptionNewInvalidCast("cast"), "System", "InvalidCastException", "cast"},
        {ZentuExceptionNewIndexOutOfRange(), "System", "IndexOutOfRangeException", nullptr},
        {ZentuExceptionNewTypeLoad(), "System", "TypeLoadException", nullptr},
        {ZentuExceptionNewOverflow("over"), "System", "OverflowException", "over"},
        {ZentuExceptionNewNotSupported("ns"), "System", "NotSupportedException", "ns"},
        {ZentuExceptionNewArrayTypeMismatch(), "System", "ArrayTypeMismatchException", nullptr},
        {ZentuExceptionNewEntryPointNotFound("ep"), "System", "EntryPointNotFoundException", "ep"},
        {ZentuExceptionNewDllNotFound("dll"), "System", "DllNotFoundException", "dll"},
        {ZentuExceptionNewThreadInterrupted(), "System.Threading", "ThreadInterruptedException", nullptr},
        {ZentuExceptionNewSynchronizationLock("lock"), "System.Threading", "SynchronizationLockException", "lock"},
        {ZentuExceptionNewTarget("target"), "System.Reflection", "TargetException", "target"},
        {ZentuExceptionNewExecutionEngine("ee"), "System", "ExecutionEngineException", "ee"},
        {ZentuExceptionFromNameMessage(nullptr, "System", "DivideByZeroException", "div"), "System",
         "DivideByZeroException", "div"},
        {ZentuExceptionNewMaximumGenericDepth(), "System", "NotSupportedException",
         "ZENTU encountered a managed type which it cannot convert ahead-of-time. The type uses generic or array types "
         "which "
         "are nested beyond the maximum depth which can be converted."},
    };
    for (const Case& c : cases)
    {
        // Stops the test on a null exception, since the next line reads its class.
        ASSERT_NE(c.exception, nullptr) << c.name;
        EXPECT_EQ(c.exception->klass, Core(c.namespaze, c.name));
        EXPECT_EQ(Text(AsException(c.exception)->message), c.message ? c.message : "<null>") << c.name;
    }
    ManagedObject* argument = ZentuExceptionNewArgument("name", "bad");
    EXPECT_EQ(Text(ZentuExceptionGetParamName(argument)), "name");
    EXPECT_EQ(Text(AsException(argument)->message), "bad");
    // Edge: a null parameter name stays null.
    EXPECT_EQ(ZentuExceptionGetParamName(ZentuExceptionNewArgumentNull(nullptr)), nullptr);
    EXPECT_EQ(Text(ZentuExceptionGetParamName(ZentuExceptionNewArgumentNull("value"))), "value");
    // This call makes and raises the exception itself. Catching by System.Exception accepts any
    // class, so the name is compared afterwards.
    ManagedObject* nullReference = CatchAs(Core("System", "Exception"), [] { ZentuExceptionRaiseNullReference(); });
    ASSERT_NE(nullReference, nullptr);
    EXPECT_STREQ(nullReference->klass->name, "NullReferenceException");
}

TEST_F(ExceptionTest, MessagesOfCastsAndUnsupportedInternalCalls)
{
    // Edge: classes of different namespaces give their bare names.
    ManagedClass* dog = ZentuTypeFromIndex(zentu::gen::kType_Fixture_Dog);
    // The object's class comes first and the wanted class second; the message quotes them in that
    // order.
    EXPECT_EQ(ZentuExceptionFormatInvalidCastMessage(dog, Core("System", "String")),
              "Unable to cast object of type 'Dog' to type 'String'.");
    // With either class null the message is empty instead of naming only one side.
    EXPECT_EQ(ZentuExceptionFormatInvalidCastMessage(nullptr, dog), "");
    EXPECT_EQ(ZentuExceptionFormatInvalidCastMessage(dog, nullptr), "");
    const char* reason = "All String constructors should be redirected to String.CreateString.";
    // The message joins the path, the number in parentheses, the type and method after "ZENTU:",
    // and the reason in quotes.
    ManagedObject* caught = CatchAs(Core("System", "NotSupportedException"),
                                    [&]
                                    {
                                        ZentuRaiseUnsupportedInternalCall("libzentu/icalls/mscorlib/System/String", 12,
                                                                          "String", "RedirectToCreateString", reason);
                                    });
    ASSERT_NE(caught, nullptr);
    EXPECT_EQ(Text(AsException(caught)->message),
              "libzentu/icalls/mscorlib/System/String(12) : Unsupported internal call for "
              "ZENTU:String::RedirectToCreateString - "
              "\"All String constructors should be redirected to String.CreateString.\"");
}

// These functions serve only as addresses to register and compare; no test calls them.
void FunctionA() {}
void FunctionB() {}
void FunctionC() {}

TEST(InternalCallRegistryTest, ResolvesByFullSignatureWithTheFallbackAtTheParenthesis)
{
    auto a = reinterpret_cast<ZentuMethodPointer>(&FunctionA);
    auto b = reinterpret_cast<ZentuMethodPointer>(&FunctionB);
    auto c = reinterpret_cast<ZentuMethodPointer>(&FunctionC);
    ZentuRegisterInternalCall("VornaEngine.Transform::INTERNAL_get_position(VornaEngine.Vector3&)", a);
    ZentuRegisterInternalCall("VornaEngine.Debug::Log", b);
    ZentuRegisterInternalCall("VornaEngine.Time::get_time()", a);
    // Registering the same signature again replaces the earlier function, so the table below
    // expects c and not a.
    ZentuRegisterInternalCall("VornaEngine.Time::get_time()", c);
    struct Case
    {
        const char* name;
        ZentuMethodPointer expected;
    };
    // A name is tried whole, then cut at its parenthesis: "Debug::Log(System.Object)" falls back
    // to "Debug::Log" and gives b. Only the requested name is shortened, so an entry registered
    // with parameters is not found by its bare name, nor with Vector3 in place of Vector3&.
    const Case cases[] = {
        {"VornaEngine.Transform::INTERNAL_get_position(VornaEngine.Vector3&)", a},
        {"VornaEngine.Transform::INTERNAL_get_position", nullptr},
        {"VornaEngine.Transform::INTERNAL_get_position(VornaEngine.Vector3)", nullptr},
        {"VornaEngine.Debug::Log", b},
        {"VornaEngine.Debug::Log(System.Object)", b},
        {"VornaEngine.Debug::Log()", b},
        {"VornaEngine.Debug::LogError(System.Object)", nullptr},
        {"VornaEngine.Time::get_time()", c},
        {"", nullptr},
        {"VornaEngine.Unknown::Call", nullptr},
    };
    for (const Case& test : cases)
        EXPECT_EQ(ZentuResolveInternalCall(test.name), test.expected) << test.name;
    EXPECT_EQ(ZentuResolveInternalCall(nullptr), nullptr);
}

TEST(DomainNameTest, FriendlyNameIsThePartBehindTheLastSlash)
{
    struct Case
    {
        const char* domainName;
        const char* friendlyName;
    };
    // A name without a slash comes back whole, and one that ends in a slash gives an empty name.
    const Case cases[] = {
        {"ZENTU Root Domain", "ZENTU Root Domain"},
        {"a/b/c", "c"},
        {"trailing/", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(ZentuDomainFriendlyNameFrom(c.domainName), c.friendlyName) << c.domainName;
}

} // namespace

// Invocation through invokers, argument conversion, virtual and interface dispatch over the fixture
// assembly, class constructors (order, recursion, the failure raised again), the unhandled-exception
// event, and the type-name writer.
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "Fixture.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Image.h"
#include "libzentu/vm/Invoke.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/TypeName.h"
#include "tests/libzentu/fixtures/FixtureProbes.h"
#include "tests/libzentu/vm/FixtureRuntime.h"

using namespace zentu::vm;
using namespace zentu::gen;

namespace {

class InvokeTest : public testing::Test {
protected:
    static void SetUpTestSuite() { zentu::test::StartFixtureRuntime(); }
};

std::string Text(ManagedString* s) { return s ? zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length) : std::string("<null>"); }
ZentuException* AsException(ManagedObject* object) { return reinterpret_cast<ZentuException*>(object); }
ManagedClass* Fixture(int32_t typeIndex) { return ZentuTypeFromIndex(typeIndex); }
const ZentuMethod* Method(uint32_t token) { return ZentuMethodFromToken(token); }
void* Data(ManagedObject* object) { return reinterpret_cast<uint8_t*>(object) + sizeof(ManagedObject); }

template <typename F> ManagedObject* Caught(F f)
{
    try {
        f();
    } catch (const ZentuExceptionWrapper& wrapper) {
        return wrapper.ex;
    }
    return nullptr;
}

TEST_F(InvokeTest, VirtualAndInterfaceDispatchFollowTheVtables)
{
    ManagedObject* dog = ZentuObjectNew(Fixture(kType_Fixture_Dog));
    ManagedClass* feeder = Fixture(kType_Fixture_IFeeder);
    struct Case {
        const char* what;
        const ZentuMethod* declared;
        const ZentuMethod* expected;
    } cases[] = {
        {"abstract Speak", Method(kToken_Fixture_Animal_Speak), Method(kToken_Fixture_Dog_Speak)},
        {"virtual Feed", Method(kToken_Fixture_Animal_Feed), Method(kToken_Fixture_Dog_Feed)},
        {"interface Feed", Method(kToken_Fixture_IFeeder_Feed), Method(kToken_Fixture_Dog_Feed)},
        {"non-virtual Add", Method(kToken_Fixture_Animal_Add), Method(kToken_Fixture_Animal_Add)},
        {"Object.ToString", Method(kToken_System_Object_ToString), Method(kToken_System_Object_ToString)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZentuObjectGetVirtualMethod(dog, c.declared), c.expected) << c.what;

    ZentuDispatch bySlot = ZentuObjectGetVirtualMethodBySlot(kSlot_Fixture_Animal_Speak, dog);
    EXPECT_EQ(bySlot.method, Method(kToken_Fixture_Dog_Speak));
    EXPECT_EQ(bySlot.instance, dog);
    ZentuDispatch byInterface = ZentuObjectGetInterfaceMethodBySlot(kSlot_Fixture_IFeeder_Feed, feeder, dog);
    EXPECT_EQ(byInterface.method, Method(kToken_Fixture_Dog_Feed));
    EXPECT_EQ(reinterpret_cast<int32_t (*)(ManagedObject*, int32_t, const ZentuMethod*)>(byInterface.method->methodPointer)(
                  static_cast<ManagedObject*>(byInterface.instance), 21, byInterface.method),
              42);
}

TEST_F(InvokeTest, InterfaceDispatchOnAClassWithoutTheInterfaceRaisesInvalidCast)
{
    ManagedObject* holder = ZentuObjectNew(Fixture(kType_Fixture_Holder));
    ManagedObject* ex = Caught([&] { ZentuObjectGetInterfaceMethodBySlot(0, Fixture(kType_Fixture_IFeeder), holder); });
    ASSERT_NE(ex, nullptr);
    EXPECT_STREQ(ZentuExceptionGetClassName(ex), "InvalidCastException");
    EXPECT_EQ(ZentuObjectGetVirtualMethod(holder, Method(kToken_Fixture_IFeeder_Feed)), nullptr);
}

TEST_F(InvokeTest, DispatchOnABoxedStructPassesTheValueAddress)
{
    ManagedClass* counter = Fixture(kType_Fixture_Counter);
    Fixture_Counter_t value{5};
    ManagedObject* boxed = ZentuBox(counter, &value);

    ZentuDispatch toString = ZentuObjectGetVirtualMethodBySlot(kSlot_System_Object_ToString, boxed);
    EXPECT_EQ(toString.method, Method(kToken_Fixture_Counter_ToString));
    EXPECT_EQ(toString.instance, Data(boxed));
    ManagedObject* text = ZentuRuntimeInvoke(toString.method, toString.instance, nullptr, nullptr);
    EXPECT_EQ(zentu::test::gCounterThis, Data(boxed));
    EXPECT_EQ(Text(reinterpret_cast<ManagedString*>(text)), "Hello, fixture");

    ZentuDispatch feed = ZentuObjectGetInterfaceMethodBySlot(kSlot_Fixture_IFeeder_Feed, Fixture(kType_Fixture_IFeeder), boxed);
    int32_t amount = 3;
    void* args[] = {&amount};
    ManagedObject* result = ZentuRuntimeInvoke(feed.method, feed.instance, args, nullptr);
    EXPECT_EQ(*static_cast<int32_t*>(ZentuUnbox(result)), 8);
    EXPECT_EQ(static_cast<Fixture_Counter_t*>(Data(boxed))->m_Total, 8);
}

TEST_F(InvokeTest, RuntimeInvokeBoxesResultsAndCatchesExceptions)
{
    int32_t a = 3, b = 4;
    void* args[] = {&a, &b};
    ManagedObject* exception = reinterpret_cast<ManagedObject*>(&a); // must be cleared
    ManagedObject* sum = ZentuRuntimeInvoke(Method(kToken_Fixture_Animal_Add), nullptr, args, &exception);
    EXPECT_EQ(exception, nullptr);
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(*static_cast<int32_t*>(ZentuUnbox(sum)), 7);

    // A copy of Dog.Speak without code stands for a method the generator wrote no body for.
    ZentuMethod noCode = *Method(kToken_Fixture_Dog_Speak);
    noCode.methodPointer = nullptr;
    ManagedObject* dog = ZentuObjectNew(Fixture(kType_Fixture_Dog));
    EXPECT_EQ(ZentuRuntimeInvoke(&noCode, dog, nullptr, &exception), nullptr);
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(ZentuExceptionGetClassName(exception), "ExecutionEngineException");
    EXPECT_EQ(Text(AsException(exception)->message),
              "Attempting to call method 'Fixture.Dog::Speak' for which no ahead of time (AOT) code was generated.");
    // Without a cell the exception is dropped.
    EXPECT_EQ(ZentuRuntimeInvoke(&noCode, dog, nullptr, nullptr), nullptr);
    // Dispatch refuses a slot whose method has no code before any call.
    Caught([&] { ZentuMethodThrowIfNoCode(&noCode); });
    EXPECT_NE(Caught([&] { ZentuMethodThrowIfNoCode(&noCode); }), nullptr);
}

TEST_F(InvokeTest, ConvertArgsPassesZeroForNullValuesAndConstructsObjects)
{
    ManagedObject* exception = nullptr;
    int32_t five = 5;
    ManagedObject* args[] = {nullptr, ZentuBox(ZentuClassFromName(nullptr, "System", "Int32"), &five)};
    ManagedObject* sum = ZentuRuntimeInvokeConvertArgs(Method(kToken_Fixture_Animal_Add), nullptr, args, 2, &exception);
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(*static_cast<int32_t*>(ZentuUnbox(sum)), 5);

    // A constructor without an instance allocates the object and returns it.
    ManagedObject* dog = ZentuRuntimeInvokeConvertArgs(Method(kToken_Fixture_Dog_ctor), nullptr, nullptr, 0, &exception);
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->klass, Fixture(kType_Fixture_Dog));
    EXPECT_EQ(reinterpret_cast<Fixture_Dog_t*>(dog)->m_Legs, 4);

    // The array form passes the elements of an object array.
    ManagedArray* array = ZentuArrayNewFromElementClass(ZentuClassFromName(nullptr, "System", "Object"), 2);
    auto** elements = static_cast<ManagedObject**>(ZentuArrayGetElementAddress(array, sizeof(ManagedObject*), 0));
    elements[0] = args[1];
    elements[1] = args[1];
    ManagedObject* ten = ZentuRuntimeInvokeArray(Method(kToken_Fixture_Animal_Add), nullptr, array, &exception);
    EXPECT_EQ(*static_cast<int32_t*>(ZentuUnbox(ten)), 10);
}

TEST_F(InvokeTest, DefaultConstructorRunsOnAnAllocatedObject)
{
    ManagedObject* dog = ZentuObjectNew(Fixture(kType_Fixture_Dog));
    EXPECT_EQ(reinterpret_cast<Fixture_Dog_t*>(dog)->m_Legs, 0);
    ManagedObject* exception = nullptr;
    ZentuObjectRunDefaultConstructorEx(dog, &exception);
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(reinterpret_cast<Fixture_Dog_t*>(dog)->m_Legs, 4);
    // A class without one keeps the object as it is.
    ManagedObject* marker = ZentuObjectNew(Fixture(kType_Fixture_MarkerAttribute));
    ZentuObjectRunDefaultConstructor(marker);
    EXPECT_EQ(reinterpret_cast<Fixture_MarkerAttribute_t*>(marker)->m_Level, 0);
}

TEST_F(InvokeTest, StaticConstructorReadingItsOwnClassRunsOnce)
{
    // Other suites may have run it already; it runs once either way.
    ManagedClass* klass = Fixture(kType_Fixture_SelfReading);
    ZentuRunClassConstructor(klass);
    EXPECT_EQ(zentu::test::gSelfReadingCctorRuns.load(), 1);
    EXPECT_EQ(klass->cctorFinished, 1);
    EXPECT_EQ(klass->cctorThread, 0u);
    EXPECT_EQ(static_cast<Fixture_SelfReading_StaticFields*>(klass->staticFields)->s_Value, 7);
    ZentuRunClassConstructor(klass);
    ZentuObjectNew(klass);
    EXPECT_EQ(zentu::test::gSelfReadingCctorRuns.load(), 1);
}

TEST_F(InvokeTest, FailedStaticConstructorRaisesOnEveryAccessWithTheFirstFailure)
{
    ManagedClass* klass = Fixture(kType_Fixture_Faulty);
    ManagedObject* first = Caught([&] { ZentuRunClassConstructor(klass); });
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(ZentuExceptionGetClassName(first), "TypeInitializationException");
    EXPECT_EQ(Text(AsException(first)->message), "The type initializer for 'Fixture.Faulty' threw an exception.");
    ZentuException* inner = AsException(first)->innerException;
    ASSERT_NE(inner, nullptr);
    EXPECT_STREQ(ZentuExceptionGetClassName(reinterpret_cast<ManagedObject*>(inner)), "InvalidOperationException");
    EXPECT_EQ(Text(inner->message), "faulty initializer");
    // Never finished, so generated code keeps calling in; each later access raises again.
    EXPECT_EQ(klass->cctorFinished, 0);
    for (int access = 0; access < 2; ++access) {
        ZentuGcCollect();
        ManagedObject* again = Caught([&] { ZentuRunClassConstructor(klass); });
        ASSERT_NE(again, nullptr);
        EXPECT_NE(again, first);
        EXPECT_EQ(Text(AsException(again)->message), Text(AsException(first)->message));
        EXPECT_EQ(AsException(again)->innerException, inner);
    }
    ManagedObject* onAllocation = Caught([&] { ZentuObjectNew(klass); });
    ASSERT_NE(onAllocation, nullptr);
    EXPECT_STREQ(ZentuExceptionGetClassName(onAllocation), "TypeInitializationException");
    EXPECT_EQ(zentu::test::gFaultyCctorRuns.load(), 1);
}

// The handler the unhandled-exception event calls: records what it was given.
ManagedObject* gSender;
ManagedObject* gEventArgs;
void RecordUnhandled(ManagedObject* sender, ManagedObject* args, const ZentuMethod*)
{
    gSender = sender;
    gEventArgs = args;
}

TEST_F(InvokeTest, UnhandledExceptionEventCallsTheDomainsHandler)
{
    ZentuDomain* domain = ZentuDomainGet();
    ManagedObject* saved = domain->domain;
    ManagedObject* appDomain = ZentuObjectNew(ZentuClassFromName(nullptr, "System", "AppDomain"));
    domain->domain = appDomain;

    ZentuMethod target{};
    target.methodPointer = reinterpret_cast<ZentuMethodPointer>(&RecordUnhandled);
    target.name = "RecordUnhandled";
    ManagedObject* handler = ZentuObjectNew(ZentuClassFromName(nullptr, "System", "UnhandledExceptionEventHandler"));
    System_UnhandledExceptionEventHandler_ctor(reinterpret_cast<System_UnhandledExceptionEventHandler_t*>(handler), nullptr,
                                               reinterpret_cast<intptr_t>(&target), nullptr);
    reinterpret_cast<System_AppDomain_t*>(appDomain)->UnhandledException =
        reinterpret_cast<System_UnhandledExceptionEventHandler_t*>(handler);

    ManagedObject* exception = ZentuExceptionNewInvalidOperation("nobody caught this");
    ZentuUnhandledException(exception);
    EXPECT_EQ(gSender, appDomain);
    ASSERT_NE(gEventArgs, nullptr);
    auto* args = reinterpret_cast<System_UnhandledExceptionEventArgs_t*>(gEventArgs);
    EXPECT_EQ(args->m_ExceptionObject, exception);
    EXPECT_TRUE(args->m_IsTerminating);

    // Without a handler nothing is called.
    gSender = nullptr;
    reinterpret_cast<System_AppDomain_t*>(appDomain)->UnhandledException = nullptr;
    ZentuUnhandledException(exception);
    EXPECT_EQ(gSender, nullptr);
    domain->domain = saved;
}

TEST_F(InvokeTest, TypeNamesInEachFormat)
{
    const std::string corlib = ", " + ZentuAssemblyGetDisplayName(ZentuMetadataGetAssemblyDefinition(ZentuGetCorlibImage()->assemblyIndex));
    EXPECT_EQ(corlib, ", mscorlib, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null");
    const std::string fixture = ", " + ZentuAssemblyGetDisplayName(ZentuMetadataGetAssemblyDefinition(Fixture(kType_Fixture_Dog)->image->assemblyIndex));
    const ZentuType* intArray = ZentuClassGetArrayClass(ZentuClassFromName(nullptr, "System", "Int32"), 1)->byvalType;
    const ZentuType* intMatrix = ZentuClassGetArrayClass(ZentuClassFromName(nullptr, "System", "Int32"), 2)->byvalType;
    struct Case {
        const ZentuType* type;
        std::string il;
        std::string reflection;
        std::string fullName;
        std::string assemblyQualified;
    } cases[] = {
        {Fixture(kType_Fixture_Dog)->byvalType, "Fixture.Dog", "Fixture.Dog", "Fixture.Dog", "Fixture.Dog" + fixture},
        {Fixture(kType_Fixture_Dog)->thisArgType, "Fixture.Dog&", "Fixture.Dog&", "Fixture.Dog&", "Fixture.Dog&" + fixture},
        {Fixture(kType_Fixture_Animal_U3CWalkU3Ec__Iterator0)->byvalType, "Fixture.Animal.<Walk>c__Iterator0",
         "Fixture.Animal+<Walk>c__Iterator0", "Fixture.Animal+<Walk>c__Iterator0", "Fixture.Animal+<Walk>c__Iterator0" + fixture},
        {ZentuMetadataGetTypeFromTypeIndex(kType_Fixture_Box_1__Int32), "Fixture.Box<System.Int32>", "Fixture.Box`1[System.Int32]",
         "Fixture.Box`1[[System.Int32" + corlib + "]]", ""},
        {Fixture(kType_Fixture_Box_1)->byvalType, "Fixture.Box<T>", "Fixture.Box`1[T]", "Fixture.Box`1", "Fixture.Box`1" + fixture},
        {intArray, "System.Int32[]", "System.Int32[]", "System.Int32[]", "System.Int32[]" + corlib},
        {intMatrix, "System.Int32[,]", "System.Int32[,]", "System.Int32[,]", "System.Int32[,]" + corlib},
    };
    cases[3].assemblyQualified = cases[3].fullName + fixture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fullName);
        EXPECT_EQ(ZentuTypeGetName(c.type, kTypeNameFormatIL), c.il);
        EXPECT_EQ(ZentuTypeGetName(c.type, kTypeNameFormatReflection), c.reflection);
        EXPECT_EQ(ZentuTypeGetName(c.type, kTypeNameFormatFullName), c.fullName);
        EXPECT_EQ(ZentuTypeGetName(c.type, kTypeNameFormatAssemblyQualified), c.assemblyQualified);
    }
    EXPECT_EQ(ZentuMethodGetFullName(Method(kToken_Fixture_Dog_Speak)), "Fixture.Dog::Speak");
}

} // namespace

namespace {

// A second thread that finds the run under way waits for it, and gets the failure too.
TEST_F(InvokeTest, AWaitingThreadSeesTheFailureOfTheRunItWaitedFor)
{
    ManagedClass* klass = ZentuTypeFromIndex(kType_Fixture_SlowFaulty);
    auto attempt = [klass](std::string* result) {
        int stackBase = 0;
        ZentuGcRegisterThread(&stackBase);
        try {
            ZentuRunClassConstructor(klass);
            *result = "returned";
        } catch (const ZentuExceptionWrapper& wrapper) {
            *result = ZentuExceptionGetClassName(wrapper.ex);
            *result += ": ";
            *result += Text(AsException(wrapper.ex)->message);
        }
        ZentuGcUnregisterThread();
    };
    std::string first, second;
    std::thread runner(attempt, &first);
    for (int i = 0; i < 5000 && !zentu::test::gSlowCctorEntered.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(zentu::test::gSlowCctorEntered.load());
    std::thread waiter(attempt, &second);
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // let it reach the wait
    zentu::test::gSlowCctorRelease.store(true);
    runner.join();
    waiter.join();
    const std::string expected = "TypeInitializationException: The type initializer for 'Fixture.SlowFaulty' threw an exception.";
    EXPECT_EQ(first, expected);
    EXPECT_EQ(second, expected);
}

} // namespace

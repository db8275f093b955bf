// Invocation through invokers, argument conversion (pointer results wrapped), virtual and interface
// dispatch over the fixture assembly, class constructors (order, recursion, the failure raised again),
// the unhandled-exception event, and the type-name writer.
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "Fixture.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Field.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Image.h"
#include "libzentu/vm/Invoke.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Reflection.h"
#include "libzentu/vm/TypeName.h"
#include "tests/libzentu/fixtures/FixtureProbes.h"
#include "tests/libzentu/vm/FixtureRuntime.h"
#include "tests/support/FreshProcess.h"

namespace zentu::test
{
// The array itself lives with the fixture code; the pointer test compares returned addresses with
// its elements. The declared element type and length must match the definition, since a mismatch
// between the two translation units need not be reported by the compiler.
extern int32_t gPointerTable[4];
// A log the fixture's static constructors write to. The order test clears it and then compares the
// whole string, so another static constructor that appends to it and runs in between would change
// the result.
extern std::string gCctorOrder;
} // namespace zentu::test

// The file's own names, kept apart from the other test files of its batch.
namespace vm_invoke_tests
{

using namespace zentu::vm;
using namespace zentu::gen;

namespace
{

class InvokeTest : public testing::Test
{
protected:
    // Runs once, before the first test of the suite, not before each one. The tests therefore
    // share one runtime: a class constructor that one of them has run stays run for the rest of
    // the process, which is why the tests that need an untouched class start with InFreshProcess.
    static void SetUpTestSuite() { zentu::test::StartFixtureRuntime(); }
};

// The length is passed along, so the conversion does not depend on a terminator. A null string
// gives "<null>", so a missing message shows up as a failed comparison instead of a null read.
std::string Text(ManagedString* s)
{
    return s ? zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length) : std::string("<null>");
}
// A plain reinterpretation with no check of the class: callers first make sure that the object is
// there, and that it came from a raise or an exception cell.
ZentuException* AsException(ManagedObject* object) { return reinterpret_cast<ZentuException*>(object); }
ManagedClass* Fixture(int32_t typeIndex) { return ZentuTypeFromIndex(typeIndex); }
const ZentuMethod* Method(uint32_t token) { return ZentuMethodFromToken(token); }
// The address of the first byte after the object header. For a boxed struct that is the value
// itself: with a boxed Counter of 5, the result points at the m_Total that holds 5.
void* Data(ManagedObject* object) { return reinterpret_cast<uint8_t*>(object) + sizeof(ManagedObject); }

// Runs f and turns a raised managed exception into a return value: null means that f returned
// normally. Only the wrapper type is caught, so another kind of C++ exception passes through and
// fails the test.
template <typename F>
ManagedObject* Caught(F f)
{
    try
    {
        f();
    }
    catch (const ZentuExceptionWrapper& wrapper)
    {
        return wrapper.ex;
    }
    return nullptr;
}

TEST_F(InvokeTest, VirtualAndInterfaceDispatchFollowTheVtables)
{
    // One Dog serves as the receiver for every row. Each row names the method as a call site would
    // and the body that must be picked for this object: Dog's where Dog overrides or implements
    // it, the declared one where it does not.
    ManagedObject* dog = ZentuObjectNew(Fixture(kType_Fixture_Dog));
    ManagedClass* feeder = Fixture(kType_Fixture_IFeeder);
    struct Case
    {
        const char* what;
        const ZentuMethod* declared;
        const ZentuMethod* expected;
    } cases[] = {
        {"abstract Speak", Method(kToken_Fixture_Animal_Speak), Method(kToken_Fixture_Dog_Speak)},
        {"virtual Feed", Method(kToken_Fixture_Animal_Feed_Int32), Method(kToken_Fixture_Dog_Feed_Int32)},
        {"interface Feed", Method(kToken_Fixture_IFeeder_Feed_Int32), Method(kToken_Fixture_Dog_Feed_Int32)},
        {"non-virtual Add", Method(kToken_Fixture_Animal_Add_Int32_Int32),
         Method(kToken_Fixture_Animal_Add_Int32_Int32)},
        {"Object.ToString", Method(kToken_System_Object_ToString), Method(kToken_System_Object_ToString)},
        // Virtual and final: returned as is, never looked up in the object's vtable.
        {"final Counter.Feed", Method(kToken_Fixture_Counter_Feed_Int32), Method(kToken_Fixture_Counter_Feed_Int32)},
    };
    // Guards the premise of the last row. Both bits of 0x60 have to be set; comparing with != 0
    // would also accept a method with just one of them, and the row would then no longer test the
    // final case.
    ASSERT_EQ(Method(kToken_Fixture_Counter_Feed_Int32)->flags & 0x60, 0x60);
    for (const Case& c : cases)
        EXPECT_EQ(ZentuObjectGetVirtualMethod(dog, c.declared), c.expected) << c.what;

    // The slot forms return the method together with the instance to pass to it. For an object of
    // a class the instance is the object itself; the boxed struct test below shows the other case.
    ZentuDispatch bySlot = ZentuObjectGetVirtualMethodBySlot(kSlot_Fixture_Animal_Speak, dog);
    EXPECT_EQ(bySlot.method, Method(kToken_Fixture_Dog_Speak));
    EXPECT_EQ(bySlot.instance, dog);
    // The slot is that of the method within IFeeder, not a position in Dog's own table, so the
    // interface has to be given as well for the runtime to find Dog's implementation.
    ZentuDispatch byInterface = ZentuObjectGetInterfaceMethodBySlot(kSlot_Fixture_IFeeder_Feed_Int32, feeder, dog);
    EXPECT_EQ(byInterface.method, Method(kToken_Fixture_Dog_Feed_Int32));
    // Calls the dispatched code without an invoker, the way generated code does: the instance
    // first, then the declared arguments, then the method itself as a trailing argument. The cast
    // has to repeat that signature exactly. Dog's Feed turns 21 into 42.
    EXPECT_EQ(
        reinterpret_cast<int32_t (*)(ManagedObject*, int32_t, const ZentuMethod*)>(byInterface.method->methodPointer)(
            static_cast<ManagedObject*>(byInterface.instance), 21, byInterface.method),
        42);
}

TEST_F(InvokeTest, InterfaceDispatchOnAClassWithoutTheInterfaceRaisesInvalidCast)
{
    ManagedObject* holder = ZentuObjectNew(Fixture(kType_Fixture_Holder));
    // Slot 0 is enough here, because the refusal depends on the class of the object and not on
    // which method was asked for.
    ManagedObject* ex = Caught([&] { ZentuObjectGetInterfaceMethodBySlot(0, Fixture(kType_Fixture_IFeeder), holder); });
    ASSERT_NE(ex, nullptr);
    EXPECT_STREQ(ZentuExceptionGetClassName(ex), "InvalidCastException");
    // The look-up by method reports the same mismatch differently: it returns null and raises
    // nothing, so its callers have to test the result, while callers of the slot form have to
    // expect an exception.
    EXPECT_EQ(ZentuObjectGetVirtualMethod(holder, Method(kToken_Fixture_IFeeder_Feed_Int32)), nullptr);
}

TEST_F(InvokeTest, DispatchOnABoxedStructPassesTheValueAddress)
{
    ManagedClass* counter = Fixture(kType_Fixture_Counter);
    Fixture_Counter_t value{5};
    // The box holds its own Counter, starting at 5. The checks below follow this copy through
    // Data(boxed), not the local value.
    ManagedObject* boxed = ZentuBox(counter, &value);

    ZentuDispatch toString = ZentuObjectGetVirtualMethodBySlot(kSlot_System_Object_ToString, boxed);
    EXPECT_EQ(toString.method, Method(kToken_Fixture_Counter_ToString));
    // A struct's method expects a pointer to the struct's fields. Passing the box itself would
    // make the method read the object header as m_Total, so dispatch moves the instance past the
    // header.
    EXPECT_EQ(toString.instance, Data(boxed));
    ManagedObject* text = ZentuRuntimeInvoke(toString.method, toString.instance, nullptr, nullptr);
    // The fixture's ToString records the instance it got, which shows that the address survives
    // the way through the invoker as well and is not only right in the dispatch result.
    EXPECT_EQ(zentu::test::gCounterThis, Data(boxed));
    EXPECT_EQ(Text(reinterpret_cast<ManagedString*>(text)), "Hello, fixture");

    ZentuDispatch feed =
        ZentuObjectGetInterfaceMethodBySlot(kSlot_Fixture_IFeeder_Feed_Int32, Fixture(kType_Fixture_IFeeder), boxed);
    int32_t amount = 3;
    void* args[] = {&amount};
    // Feed adds 3 to the 5 in the box and returns the total. Since the instance is the box's own
    // data and not a copy, the 8 is found both in the boxed result and in the box.
    ManagedObject* result = ZentuRuntimeInvoke(feed.method, feed.instance, args, nullptr);
    EXPECT_EQ(*static_cast<int32_t*>(ZentuUnbox(result)), 8);
    EXPECT_EQ(static_cast<Fixture_Counter_t*>(Data(boxed))->m_Total, 8);
}

TEST_F(InvokeTest, RuntimeInvokeBoxesResultsAndCatchesExceptions)
{
    int32_t a = 3, b = 4;
    // The plain invoke takes the address of each value argument, not a boxed object; the
    // converting form tested further down takes the objects and derives these addresses from them.
    void* args[] = {&a, &b};
    ManagedObject* exception = reinterpret_cast<ManagedObject*>(&a); // must be cleared
    ManagedObject* sum = ZentuRuntimeInvoke(Method(kToken_Fixture_Animal_Add_Int32_Int32), nullptr, args, &exception);
    EXPECT_EQ(exception, nullptr);
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(*static_cast<int32_t*>(ZentuUnbox(sum)), 7);

    // A copy of Dog.Speak without code stands for a method the generator wrote no body for.
    ZentuMethod noCode = *Method(kToken_Fixture_Dog_Speak);
    // The change is made to a local copy, so the method table shared by the other tests keeps its
    // code pointer. The copy still has its name and class, from which the message below is built.
    noCode.methodPointer = nullptr;
    ManagedObject* dog = ZentuObjectNew(Fixture(kType_Fixture_Dog));
    // The missing code is reported like an exception from the method itself: the result is null
    // and the cell is filled. Null alone would not tell a failure from a method that returned
    // null, so callers have to look at the cell.
    EXPECT_EQ(ZentuRuntimeInvoke(&noCode, dog, nullptr, &exception), nullptr);
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(ZentuExceptionGetClassName(exception), "ExecutionEngineException");
    EXPECT_EQ(Text(AsException(exception)->message),
              "Attempting to call method 'Fixture.Dog::Speak' for which no ahead of time (AOT) code was generated.");
    // Without a cell the exception is dropped.
    EXPECT_EQ(ZentuRuntimeInvoke(&noCode, dog, nullptr, nullptr), nullptr);
    // Dispatch refuses a slot whose method has no code before any call.
    Caught([&] { ZentuMethodThrowIfNoCode(&noCode); });
    // There is no exception cell in this call: the failure is raised as a C++ exception, and
    // Caught makes it visible as a non-null object.
    EXPECT_NE(Caught([&] { ZentuMethodThrowIfNoCode(&noCode); }), nullptr);
}

TEST_F(InvokeTest, ConvertArgsPassesZeroForNullValuesAndConstructsObjects)
{
    ManagedObject* exception = nullptr;
    int32_t five = 5;
    // The objects are given as a managed caller would hold them. The first is null although the
    // parameter is an Int32; it is passed as zero, so the sum is 0 + 5 = 5.
    ManagedObject* args[] = {nullptr, ZentuBox(ZentuClassFromName(nullptr, "System", "Int32"), &five)};
    ManagedObject* sum =
        ZentuRuntimeInvokeConvertArgs(Method(kToken_Fixture_Animal_Add_Int32_Int32), nullptr, args, 2, &exception);
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(*static_cast<int32_t*>(ZentuUnbox(sum)), 5);

    // A constructor without an instance allocates the object and returns it.
    ManagedObject* dog =
        ZentuRuntimeInvokeConvertArgs(Method(kToken_Fixture_Dog_ctor), nullptr, nullptr, 0, &exception);
    ASSERT_NE(dog, nullptr);
    // The class to allocate comes from the constructor's method, as no instance was given. The 4
    // legs checked next show that the constructor's body ran too, since a Dog that is only
    // allocated has 0.
    EXPECT_EQ(dog->klass, Fixture(kType_Fixture_Dog));
    EXPECT_EQ(reinterpret_cast<Fixture_Dog_t*>(dog)->m_Legs, 4);

    // The array form passes the elements of an object array.
    ManagedArray* array = ZentuArrayNewFromElementClass(ZentuClassFromName(nullptr, "System", "Object"), 2);
    // The elements are references, so the element size is that of a pointer. Both slots get the
    // same boxed 5, which is fine for arguments that are only read, and the sum is 10.
    auto** elements = static_cast<ManagedObject**>(ZentuArrayGetElementAddress(array, sizeof(ManagedObject*), 0));
    elements[0] = args[1];
    elements[1] = args[1];
    ManagedObject* ten =
        ZentuRuntimeInvokeArray(Method(kToken_Fixture_Animal_Add_Int32_Int32), nullptr, array, &exception);
    EXPECT_EQ(*static_cast<int32_t*>(ZentuUnbox(ten)), 10);
}

TEST_F(InvokeTest, DefaultConstructorRunsOnAnAllocatedObject)
{
    ManagedObject* dog = ZentuObjectNew(Fixture(kType_Fixture_Dog));
    // Allocation leaves the fields zeroed and does not run the instance constructor. Without this
    // check the 4 below could not be put down to the constructor call.
    EXPECT_EQ(reinterpret_cast<Fixture_Dog_t*>(dog)->m_Legs, 0);
    ManagedObject* exception = nullptr;
    ZentuObjectRunDefaultConstructorEx(dog, &exception);
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(reinterpret_cast<Fixture_Dog_t*>(dog)->m_Legs, 4);
    // A class without one keeps the object as it is.
    ManagedObject* marker = ZentuObjectNew(Fixture(kType_Fixture_MarkerAttribute));
    // The form without a cell, on a class that has no default constructor: the call does nothing,
    // so m_Level keeps the zero it got on allocation.
    ZentuObjectRunDefaultConstructor(marker);
    EXPECT_EQ(reinterpret_cast<Fixture_MarkerAttribute_t*>(marker)->m_Level, 0);
}

TEST_F(InvokeTest, StaticConstructorReadingItsOwnClassRunsOnce)
{
    // Other suites may have run it already; it runs once either way.
    ManagedClass* klass = Fixture(kType_Fixture_SelfReading);
    // The constructor of this class reads its own static data, which asks for the class
    // constructor again while it is running. The thread already running it has to be let through;
    // if it waited for the run to end, it would wait for itself.
    ZentuRunClassConstructor(klass);
    EXPECT_EQ(zentu::test::gSelfReadingCctorRuns.load(), 1);
    EXPECT_EQ(klass->cctorFinished, 1);
    // The thread recorded while the constructor was running is cleared once it has finished, so
    // that no thread is taken to be still inside it.
    EXPECT_EQ(klass->cctorThread, 0u);
    EXPECT_EQ(static_cast<Fixture_SelfReading_StaticFields*>(klass->staticFields)->s_Value, 7);
    ZentuRunClassConstructor(klass);
    // Allocation asks for the class constructor as well, as the failing class below shows. On a
    // finished class neither this nor the explicit call before it may add to the count.
    ZentuObjectNew(klass);
    EXPECT_EQ(zentu::test::gSelfReadingCctorRuns.load(), 1);
}

TEST_F(InvokeTest, FailedStaticConstructorRaisesOnEveryAccessWithTheFirstFailure)
{
    ManagedClass* klass = Fixture(kType_Fixture_Faulty);
    // The first access runs the constructor's body. What comes out is not the exception that the
    // body threw but a wrapper naming the class, with the original as its inner exception.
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
    for (int access = 0; access < 2; ++access)
    {
        // A collection comes before each further access: the failure kept for the class must still
        // be usable afterwards, with the same message and the same inner exception.
        ZentuGcCollect();
        ManagedObject* again = Caught([&] { ZentuRunClassConstructor(klass); });
        ASSERT_NE(again, nullptr);
        // Each access gets a new outer exception, while the inner one stays the very same object.
        // A comparison by identity has to look at the inner exception.
        EXPECT_NE(again, first);
        EXPECT_EQ(Text(AsException(again)->message), Text(AsException(first)->message));
        EXPECT_EQ(AsException(again)->innerException, inner);
    }
    ManagedObject* onAllocation = Caught([&] { ZentuObjectNew(klass); });
    ASSERT_NE(onAllocation, nullptr);
    EXPECT_STREQ(ZentuExceptionGetClassName(onAllocation), "TypeInitializationException");
    // Four accesses have failed by now: the first, two in the loop and the allocation. The body
    // ran only in the first of them; the others raise from the stored failure.
    EXPECT_EQ(zentu::test::gFaultyCctorRuns.load(), 1);
}

// The handler the unhandled-exception event calls: records what it was given.
ManagedObject* gSender;
ManagedObject* gEventArgs;
// It has the shape of a static handler: sender, arguments and the trailing method, with no
// instance in front. That fits the delegate made below with a null target.
void RecordUnhandled(ManagedObject* sender, ManagedObject* args, const ZentuMethod*)
{
    gSender = sender;
    gEventArgs = args;
}

void ThrowFromHandler(ManagedObject*, ManagedObject*, const ZentuMethod*)
{
    ZentuRaiseException(ZentuExceptionNewInvalidOperation("handler failed"));
}

TEST_F(InvokeTest, UnhandledExceptionEventCallsTheDomainsHandler)
{
    ZentuDomain* domain = ZentuDomainGet();
    // The domain is shared by the whole process, so its object is kept here and put back at the
    // end of the test. Otherwise the tests after this one would run with the test's own AppDomain.
    ManagedObject* saved = domain->domain;
    ManagedObject* appDomain = ZentuObjectNew(ZentuClassFromName(nullptr, "System", "AppDomain"));
    domain->domain = appDomain;

    // A method made by hand, zeroed except for its code and its name. The delegate is given its
    // address, so it has to stay in place as long as the handler may be called.
    ZentuMethod target{};
    target.methodPointer = reinterpret_cast<ZentuMethodPointer>(&RecordUnhandled);
    target.name = "RecordUnhandled";
    ManagedObject* handler = ZentuObjectNew(ZentuClassFromName(nullptr, "System", "UnhandledExceptionEventHandler"));
    // The generated delegate constructor is called directly. The null after the delegate is the
    // target, which makes this a static handler; the method goes in as an integer, and the last
    // null takes the place of the trailing method argument.
    System_UnhandledExceptionEventHandler_ctor_Object_IntPtr(
        reinterpret_cast<System_UnhandledExceptionEventHandler_t*>(handler), nullptr,
        reinterpret_cast<intptr_t>(&target), nullptr);
    reinterpret_cast<System_AppDomain_t*>(appDomain)->UnhandledException =
        reinterpret_cast<System_UnhandledExceptionEventHandler_t*>(handler);

    ManagedObject* exception = ZentuExceptionNewInvalidOperation("nobody caught this");
    ZentuUnhandledException(exception);
    EXPECT_EQ(gSender, appDomain);
    ASSERT_NE(gEventArgs, nullptr);
    auto* args = reinterpret_cast<System_UnhandledExceptionEventArgs_t*>(gEventArgs);
    // The handler gets the very exception that went uncaught, not a copy or a wrapper, inside a
    // new arguments object whose terminating flag is set.
    EXPECT_EQ(args->m_ExceptionObject, exception);
    EXPECT_TRUE(args->m_IsTerminating);

    // A handler that throws: the exception is dropped at the event.
    target.methodPointer = reinterpret_cast<ZentuMethodPointer>(&ThrowFromHandler);
    EXPECT_NO_THROW(ZentuUnhandledException(exception));

    // Without a handler nothing is called.
    gSender = nullptr;
    reinterpret_cast<System_AppDomain_t*>(appDomain)->UnhandledException = nullptr;
    ZentuUnhandledException(exception);
    EXPECT_EQ(gSender, nullptr);
    domain->domain = saved;
}

TEST_F(InvokeTest, TypeNamesInEachFormat)
{
    const std::string corlib =
        ", " + ZentuAssemblyGetDisplayName(ZentuMetadataGetAssemblyDefinition(ZentuGetCorlibImage()->assemblyIndex));
    EXPECT_EQ(corlib, ", mscorlib, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null");
    const std::string fixture = ", " + ZentuAssemblyGetDisplayName(ZentuMetadataGetAssemblyDefinition(
                                           Fixture(kType_Fixture_Dog)->image->assemblyIndex));
    // The two array classes differ only in rank, which is what the brackets in the names show:
    // rank 1 gives "[]", rank 2 gives "[,]".
    const ZentuType* intArray = ZentuClassGetArrayClass(ZentuClassFromName(nullptr, "System", "Int32"), 1)->byvalType;
    const ZentuType* intMatrix = ZentuClassGetArrayClass(ZentuClassFromName(nullptr, "System", "Int32"), 2)->byvalType;
    struct Case
    {
        const ZentuType* type;
        // The IL form joins nested types with a dot and writes generic arguments in angle
        // brackets, without the arity: "Fixture.Box<System.Int32>". The other three forms use "+"
        // and keep the arity, as in "Box`1".
        std::string il;
        std::string reflection;
        // Differs from the reflection form for generics only: each argument is qualified with its
        // assembly inside its own brackets, and an open generic drops its parameters, so Box<T> is
        // "Fixture.Box`1" here and "Fixture.Box`1[T]" there.
        std::string fullName;
        std::string assemblyQualified;
    } cases[] = {
        {Fixture(kType_Fixture_Dog)->byvalType, "Fixture.Dog", "Fixture.Dog", "Fixture.Dog", "Fixture.Dog" + fixture},
        {Fixture(kType_Fixture_Dog)->thisArgType, "Fixture.Dog&", "Fixture.Dog&", "Fixture.Dog&",
         "Fixture.Dog&" + fixture},
        {Fixture(kType_Fixture_Animal_U3CWalkU3Ec_Iterator)->byvalType, "Fixture.Animal.<Walk>c__Iterator",
         "Fixture.Animal+<Walk>c__Iterator", "Fixture.Animal+<Walk>c__Iterator",
         "Fixture.Animal+<Walk>c__Iterator" + fixture},
        {ZentuMetadataGetTypeFromTypeIndex(kType_Fixture_Box_1_Int32), "Fixture.Box<System.Int32>",
         "Fixture.Box`1[System.Int32]", "Fixture.Box`1[[System.Int32" + corlib + "]]", ""},
        {Fixture(kType_Fixture_Box_1)->byvalType, "Fixture.Box<T>", "Fixture.Box`1[T]", "Fixture.Box`1",
         "Fixture.Box`1" + fixture},
        {intArray, "System.Int32[]", "System.Int32[]", "System.Int32[]", "System.Int32[]" + corlib},
        {intMatrix, "System.Int32[,]", "System.Int32[,]", "System.Int32[,]", "System.Int32[,]" + corlib},
    };
    // This row's last name is its full name plus the assembly, so it is filled in once the table
    // exists. The index depends on the order of the rows: a row added before the Box<int> one
    // shifts it.
    cases[3].assemblyQualified = cases[3].fullName + fixture;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fullName);
        EXPECT_EQ(ZentuTypeGetName(c.type, kTypeNameFormatIL), c.il);
        EXPECT_EQ(ZentuTypeGetName(c.type, kTypeNameFormatReflection), c.reflection);
        EXPECT_EQ(ZentuTypeGetName(c.type, kTypeNameFormatFullName), c.fullName);
        EXPECT_EQ(ZentuTypeGetName(c.type, kTypeNameFormatAssemblyQualified), c.assemblyQualified);
    }
    EXPECT_EQ(ZentuMethodGetFullName(Method(kToken_Fixture_Dog_Speak)), "Fixture.Dog::Speak");
}

} // namespace

namespace
{

// A second thread that finds the run under way waits for it, and gets the failure too.
TEST_F(InvokeTest, AWaitingThreadSeesTheFailureOfTheRunItWaitedFor)
{
    // A class constructor runs (and fails) once per process.
    if (!InFreshProcess())
        return;
    ManagedClass* klass = ZentuTypeFromIndex(kType_Fixture_SlowFaulty);
    // Both threads run this same body, and each writes to its own string. The main thread reads
    // the strings only after joining, so they need no lock.
    auto attempt = [klass](std::string* result)
    {
        int stackBase = 0;
        // A thread the runtime did not start has to be made known to the collector before it
        // touches managed objects, with a local's address to mark the base of its stack. The
        // matching call at the end takes it out again before the thread and its stack are gone.
        ZentuGcRegisterThread(&stackBase);
        // The exception has to be caught in here, because one that leaves a thread's function ends
        // the process. It is turned into text, and "returned" would show that the failure did not
        // reach this thread.
        try
        {
            ZentuRunClassConstructor(klass);
            *result = "returned";
        }
        catch (const ZentuExceptionWrapper& wrapper)
        {
            *result = ZentuExceptionGetClassName(wrapper.ex);
            *result += ": ";
            *result += Text(AsException(wrapper.ex)->message);
        }
        ZentuGcUnregisterThread();
    };
    std::string first, second;
    std::thread runner(attempt, &first);
    // Waits in steps of a millisecond until the runner is inside the constructor. The count bounds
    // the wait, so a constructor that is never entered gives a failed test and not one that hangs.
    for (int i = 0; i < 5000 && !zentu::test::gSlowCctorEntered.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(zentu::test::gSlowCctorEntered.load());
    // Read after the runner is inside and before the second thread starts, so a rise in the count
    // comes from the second thread. The count is compared with this value and not with zero, as it
    // may already have risen before.
    const uint32_t waitsBefore = ZentuClassConstructorWaitCount();
    std::thread waiter(attempt, &second);
    // Released only once the second thread has found the run under way and waits for it.
    bool waiting = false;
    for (int i = 0; i < 10000 && !waiting; ++i)
    {
        waiting = ZentuClassConstructorWaitCount() > waitsBefore;
        if (!waiting)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Expected and not asserted: an assertion would leave the test here, with the constructor
    // still held and both threads not joined.
    EXPECT_TRUE(waiting);
    // Lets the slow constructor go on to its failure. Done any earlier, the second thread could
    // arrive after the end of the run and get the stored failure, and the wait would go untested.
    zentu::test::gSlowCctorRelease.store(true);
    runner.join();
    waiter.join();
    const std::string expected =
        "TypeInitializationException: The type initializer for 'Fixture.SlowFaulty' threw an exception.";
    EXPECT_EQ(first, expected);
    // The waiting thread gets the same class of exception and the same message as the one that ran
    // the constructor. It must neither return as if the class were ready nor run the body again.
    EXPECT_EQ(second, expected);
}

} // namespace


namespace
{

// A returned pointer comes back as a "Pointer" object: the value, then the return type's type object.
TEST_F(InvokeTest, PointerReturnsComeBackWrapped)
{
    const ZentuMethod* address = Method(kToken_Fixture_PointerSource_Address_Int32);
    ASSERT_NE(address, nullptr);
    // The wrapping depends on the kind of the return type. If the fixture's method returned
    // anything but a pointer, the rest of the test would check something else, so it stops here.
    ASSERT_EQ(ZentuTypeGetKind(address->returnType), kZentuTypePtr);
    ManagedClass* int32 = ZentuClassFromName(nullptr, "System", "Int32");
    ManagedObject* exception = nullptr;
    ManagedObject* wrappers[2] = {};
    for (int32_t index : {2, 3})
    {
        ManagedObject* args[] = {ZentuBox(int32, &index)};
        ManagedObject* wrapper = ZentuRuntimeInvokeConvertArgs(address, nullptr, args, 1, &exception);
        EXPECT_EQ(exception, nullptr);
        ASSERT_NE(wrapper, nullptr);
        EXPECT_STREQ(wrapper->klass->namespaze, "System.Reflection");
        EXPECT_STREQ(wrapper->klass->name, "Pointer");
        auto* pointer = reinterpret_cast<System_Reflection_Pointer_t*>(wrapper);
        // The wrapper keeps the pointer as an integer. It has to be the address of the element
        // itself, so index 2 gives &gPointerTable[2] and not an address of a copy.
        EXPECT_EQ(reinterpret_cast<int32_t*>(pointer->data), &zentu::test::gPointerTable[index]);
        EXPECT_EQ(reinterpret_cast<ManagedObject*>(pointer->type), ZentuReflectionGetTypeObject(address->returnType));
        wrappers[index - 2] = wrapper;
    }
    // A new wrapper per call, over the one type object.
    EXPECT_NE(wrappers[0], wrappers[1]);
    EXPECT_EQ(reinterpret_cast<System_Reflection_Pointer_t*>(wrappers[0])->type,
              reinterpret_cast<System_Reflection_Pointer_t*>(wrappers[1])->type);

    // The plain invoke gives what the invoker returns: the bare address.
    int32_t one = 1;
    void* raw[] = {&one};
    // Here the return value is only typed as an object: it is a raw address with no header behind
    // it. It may be compared, as here, but must not be unboxed or asked for its class.
    EXPECT_EQ(static_cast<void*>(ZentuRuntimeInvoke(address, nullptr, raw, nullptr)), &zentu::test::gPointerTable[1]);

    // A call that raised wraps the null it returned; the exception is in the cell.
    ZentuMethod noCode = *address;
    // The copy keeps the pointer return type, so the call fails for want of code but still goes
    // through the wrapping. That is why the result is a wrapper around 0 and not null.
    noCode.methodPointer = nullptr;
    ManagedObject* args[] = {ZentuBox(int32, &one)};
    ManagedObject* wrapper = ZentuRuntimeInvokeConvertArgs(&noCode, nullptr, args, 1, &exception);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(reinterpret_cast<System_Reflection_Pointer_t*>(wrapper)->data, 0);
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(ZentuExceptionGetClassName(exception), "ExecutionEngineException");
}

} // namespace


namespace
{

// Virtual and interface dispatch through generic instances, as a table: the object's class, the
// method named at the call site, and the result the dispatched code gives.
TEST_F(InvokeTest, DispatchThroughGenericClassesAndInterfaces)
{
    ManagedClass* makerInt = Fixture(kType_Fixture_Maker_1_Int32);
    ManagedClass* makerString = Fixture(kType_Fixture_Maker_1_String);
    ManagedClass* intMaker = Fixture(kType_Fixture_IntMaker);
    ManagedClass* iMakerInt = Fixture(kType_Fixture_IMaker_1_Int32);
    ManagedClass* iMakerString = Fixture(kType_Fixture_IMaker_1_String);
    ManagedString* seed = ZentuStringNewFromCString("seed");

    ManagedObject* plainInt = ZentuObjectNew(makerInt);
    // The seed is written straight into the field, as no constructor is run here. From 4, Maker's
    // Make gives 5 and IntMaker's gives 40, so the result alone tells which body ran.
    reinterpret_cast<Fixture_Maker_1_Int32_t*>(plainInt)->m_Seed = 4;
    ManagedObject* derived = ZentuObjectNew(intMaker);
    reinterpret_cast<Fixture_IntMaker_t*>(derived)->m_Seed = 4;
    ManagedObject* strings = ZentuObjectNew(makerString);
    reinterpret_cast<Fixture_Maker_1_String_t*>(strings)->m_Seed = seed;

    auto method = [](ManagedClass* klass, const char* name)
    {
        const ZentuMethod* m = ZentuClassGetMethodFromName(klass, name, 0, 0);
        // An assertion cannot be used in a function that returns a value, so the lambda only
        // records the failure. The loop below asserts on the null before the method is used.
        EXPECT_NE(m, nullptr) << klass->name << "::" << name;
        return m;
    };
    struct Case
    {
        const char* what;
        ManagedObject* object;
        const ZentuMethod* declared;
        // The code is compared as well as the result. The two string rows expect the bodies
        // generated for Object: instances over reference types share one body, while Maker<int>
        // has its own.
        ZentuMethodPointer code;
        int32_t result; // for string results: -1, the seed itself
    } cases[] = {
        {"Maker<int>.Make on Maker<int>", plainInt, method(makerInt, "Make"),
         reinterpret_cast<ZentuMethodPointer>(&Fixture_Maker_1_Int32_Make), 5},
        {"Maker<int>.Make on IntMaker", derived, method(makerInt, "Make"),
         reinterpret_cast<ZentuMethodPointer>(&Fixture_IntMaker_Make), 40},
        {"IMaker<int>.Make on Maker<int>", plainInt, method(iMakerInt, "Make"),
         reinterpret_cast<ZentuMethodPointer>(&Fixture_Maker_1_Int32_Make), 5},
        {"IMaker<int>.Make on IntMaker", derived, method(iMakerInt, "Make"),
         reinterpret_cast<ZentuMethodPointer>(&Fixture_IntMaker_Make), 40},
        {"inherited Rank on IntMaker", derived, method(makerInt, "Rank"),
         reinterpret_cast<ZentuMethodPointer>(&Fixture_Maker_1_Int32_Rank), 1},
        {"IMaker<string>.Make, shared code", strings, method(iMakerString, "Make"),
         reinterpret_cast<ZentuMethodPointer>(&Fixture_Maker_1_Object_Make), -1},
        {"Maker<string>.Rank, shared code", strings, method(makerString, "Rank"),
         reinterpret_cast<ZentuMethodPointer>(&Fixture_Maker_1_Object_Rank), 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.declared, nullptr);
        const ZentuMethod* target = ZentuObjectGetVirtualMethod(c.object, c.declared);
        ASSERT_NE(target, nullptr);
        // The method found belongs to the exact instance, but its code pointer may be the shared
        // one, so the row names the code and not the method.
        EXPECT_EQ(target->methodPointer, c.code);
        // The slot forms agree with the look-up.
        ZentuDispatch bySlot = ZentuClassIsInterface(c.declared->klass)
                                   ? ZentuObjectGetInterfaceMethodBySlot(c.declared->slot, c.declared->klass, c.object)
                                   : ZentuObjectGetVirtualMethodBySlot(c.declared->slot, c.object);
        // The table's slot and the look-up by method have to lead to the same method, for
        // interface rows through the interface's slot and for the others through the class's slot.
        EXPECT_EQ(bySlot.method, target);
        EXPECT_EQ(bySlot.instance, c.object);
        ManagedObject* exception = nullptr;
        ManagedObject* result = ZentuRuntimeInvoke(target, bySlot.instance, nullptr, &exception);
        EXPECT_EQ(exception, nullptr);
        // The -1 marks the row that returns the seed string, which is compared by identity and not
        // unboxed. A row with an integer result must therefore not use -1 as its expected value.
        if (c.result == -1)
            EXPECT_EQ(result, reinterpret_cast<ManagedObject*>(seed));
        else
            EXPECT_EQ(*static_cast<int32_t*>(ZentuUnbox(result)), c.result);
    }
    // An instance over another argument is another interface: Maker<string> does not implement IMaker<int>.
    EXPECT_EQ(ZentuObjectGetVirtualMethod(strings, method(iMakerInt, "Make")), nullptr);
    // The look-up before this returned null for the same pair; the slot form raises instead, as it
    // does for a class that implements no feeder at all.
    ManagedObject* refused =
        Caught([&] { ZentuObjectGetInterfaceMethodBySlot(method(iMakerInt, "Make")->slot, iMakerInt, strings); });
    ASSERT_NE(refused, nullptr);
    EXPECT_STREQ(ZentuExceptionGetClassName(refused), "InvalidCastException");
}

// A static constructor that touches another class's static data runs that class's constructor inside
// its own; each runs once, whatever touches the class later.
TEST_F(InvokeTest, StaticConstructorsRunInTheOrderTheirClassesAreTouched)
{
    // Class constructors run once per process.
    if (!InFreshProcess())
        return;
    ManagedClass* first = Fixture(kType_Fixture_OrderFirst);
    ManagedClass* second = Fixture(kType_Fixture_OrderSecond);
    // Both checks come before anything touches the classes. If either constructor had run already,
    // the log could not show the order, and the message names the cause.
    ASSERT_EQ(first->cctorFinished, 0) << "another test ran the constructor";
    ASSERT_EQ(second->cctorFinished, 0) << "another test ran the constructor";
    zentu::test::gCctorOrder.clear();
    ZentuRunClassConstructor(first);
    // The braces are the proof of nesting: second ran after first had begun and before it ended.
    // Two runs one after the other would give a different string.
    EXPECT_EQ(zentu::test::gCctorOrder, "first{second}");
    EXPECT_EQ(first->cctorFinished, 1);
    EXPECT_EQ(second->cctorFinished, 1);
    EXPECT_EQ(first->cctorThread, 0u);
    EXPECT_EQ(static_cast<Fixture_OrderSecond_StaticFields*>(second->staticFields)->s_Value, 41);
    EXPECT_EQ(static_cast<Fixture_OrderFirst_StaticFields*>(first->staticFields)->s_Value, 42);
    ZentuRunClassConstructor(second);
    ZentuRunClassConstructor(first);
    ZentuObjectNew(first);
    // After the nested run, asking for either class again or allocating one must add nothing to
    // the log, whichever class is touched.
    EXPECT_EQ(zentu::test::gCctorOrder, "first{second}");
}

} // namespace

namespace
{

// The address of the parameter is good enough, because the box takes its own copy: the value is
// read back long after this function has returned.
ManagedObject* BoxInt(int32_t value) { return ZentuBox(ZentuClassFromName(nullptr, "System", "Int32"), &value); }
// Reads the data without looking at the class, so the argument has to be a box of an Int32.
int32_t IntOf(ManagedObject* boxed) { return *static_cast<int32_t*>(ZentuUnbox(boxed)); }

// Arguments as objects, by kind of parameter, and what comes back through by-reference slots.
TEST_F(InvokeTest, ConvertArgsByKindOfParameter)
{
    ManagedObject* exception = nullptr;

    // A value by reference: the boxed argument's data is passed, so the box sees the change; a null
    // argument is replaced by a new box, stored back into the argument objects.
    ManagedObject* counter = BoxInt(4);
    // The arguments are passed as a plain array of objects, and the call may write to it. After
    // Bump the slot still holds the same box, whose value has gone from 4 to 5, which is also the
    // result.
    ManagedObject* bumpArgs[] = {counter};
    EXPECT_EQ(IntOf(ZentuRuntimeInvokeConvertArgs(Method(kToken_Fixture_ArgumentKinds_Bump_Int32Ref), nullptr, bumpArgs,
                                                  1, &exception)),
              5);
    EXPECT_EQ(bumpArgs[0], counter);
    EXPECT_EQ(IntOf(counter), 5);
    ManagedObject* nullBump[] = {nullptr};
    EXPECT_EQ(IntOf(ZentuRuntimeInvokeConvertArgs(Method(kToken_Fixture_ArgumentKinds_Bump_Int32Ref), nullptr, nullBump,
                                                  1, &exception)),
              1);
    ASSERT_NE(nullBump[0], nullptr);
    // The new box started from zero, so one bump leaves 1 in it. The caller finds it only in the
    // array, as it had no object of its own to look at.
    EXPECT_EQ(IntOf(nullBump[0]), 1);

    // A reference by reference: the slot in the argument objects is written.
    ManagedObject* replaceArgs[] = {reinterpret_cast<ManagedObject*>(ZentuStringNewFromCString("before"))};
    EXPECT_EQ(ZentuRuntimeInvokeConvertArgs(Method(kToken_Fixture_ArgumentKinds_Replace_StringRef), nullptr,
                                            replaceArgs, 1, &exception),
              nullptr);
    EXPECT_EQ(exception, nullptr);
    // A string cannot be changed in place, so what the method wrote is the slot: it now holds
    // another string. The null result is that of a method that returns nothing, and the empty cell
    // tells it apart from a failure.
    EXPECT_EQ(Text(reinterpret_cast<ManagedString*>(replaceArgs[0])), "Hello, fixture");

    // A nullable by value: a boxed value has a value, null has none.
    ManagedObject* someArgs[] = {BoxInt(9)};
    EXPECT_EQ(IntOf(ZentuRuntimeInvokeConvertArgs(Method(kToken_Fixture_ArgumentKinds_OrMinus_System_Nullable_1_Int32),
                                                  nullptr, someArgs, 1, &exception)),
              9);
    ManagedObject* noneArgs[] = {nullptr};
    EXPECT_EQ(IntOf(ZentuRuntimeInvokeConvertArgs(Method(kToken_Fixture_ArgumentKinds_OrMinus_System_Nullable_1_Int32),
                                                  nullptr, noneArgs, 1, &exception)),
              -1);

    // A nullable by reference: the temporary is boxed back into the slot (a boxed value, not a nullable).
    ManagedObject* fillArgs[] = {nullptr};
    ZentuRuntimeInvokeConvertArgs(Method(kToken_Fixture_ArgumentKinds_Fill_System_Nullable_1_Int32Ref), nullptr,
                                  fillArgs, 1, &exception);
    ASSERT_NE(fillArgs[0], nullptr);
    // Boxing a nullable that has a value gives a box of the value's own type, so the class is
    // Int32 and the box can be read like any other integer.
    EXPECT_STREQ(fillArgs[0]->klass->name, "Int32");
    EXPECT_EQ(IntOf(fillArgs[0]), 7);
    ZentuRuntimeInvokeConvertArgs(Method(kToken_Fixture_ArgumentKinds_Fill_System_Nullable_1_Int32Ref), nullptr,
                                  fillArgs, 1, &exception);
    // The second call starts from the box that the first one left: 7 goes in and 14 comes out.
    // With the argument treated as having no value, it would be 7 again.
    EXPECT_EQ(IntOf(fillArgs[0]), 14);

    // A struct by value: its box's data, or zeros for null.
    Fixture_Point_t point{1.5f, 2.0f};
    ManagedObject* pointArgs[] = {ZentuBox(Fixture(kType_Fixture_Point), &point)};
    ManagedObject* length = ZentuRuntimeInvokeConvertArgs(Method(kToken_Fixture_ArgumentKinds_Measure_Fixture_Point),
                                                          nullptr, pointArgs, 1, &exception);
    // Measure adds the two coordinates, 1.5 + 2.0 = 3.5. These values are exact in binary, so
    // comparing floats for equality is sound here.
    EXPECT_EQ(*static_cast<float*>(ZentuUnbox(length)), 3.5f);
    pointArgs[0] = nullptr;
    length = ZentuRuntimeInvokeConvertArgs(Method(kToken_Fixture_ArgumentKinds_Measure_Fixture_Point), nullptr,
                                           pointArgs, 1, &exception);
    EXPECT_EQ(*static_cast<float*>(ZentuUnbox(length)), 0.0f);

    // Fewer arguments than parameters are refused before any call (the invoker would read past them).
    ManagedObject* wrongCount =
        ZentuRuntimeInvokeConvertArgs(Method(kToken_Fixture_Animal_Add_Int32_Int32), nullptr, someArgs, 1, &exception);
    // The array holds one object and Add takes two. The mismatch is reported through the cell like
    // any other failure, with a null result, and the method is not entered.
    EXPECT_EQ(wrongCount, nullptr);
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(ZentuExceptionGetClassName(exception), "ArgumentException");
    EXPECT_EQ(Text(AsException(exception)->message), "Parameter count mismatch.");
    // A null array counts as zero arguments, so for Add it is a mismatch as well, while the
    // parameterless Dog constructor below accepts it.
    EXPECT_EQ(ZentuRuntimeInvokeArray(Method(kToken_Fixture_Animal_Add_Int32_Int32), nullptr, nullptr, &exception),
              nullptr);
    EXPECT_NE(exception, nullptr);
    // A null array is no arguments: right for a method without parameters.
    ManagedObject* dog = ZentuRuntimeInvokeArray(Method(kToken_Fixture_Dog_ctor), nullptr, nullptr, &exception);
    EXPECT_EQ(exception, nullptr);
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->klass, Fixture(kType_Fixture_Dog));
}

// Constructors through the converting invoke: a struct's gives a new box of the constructed value,
// a class's gives the object, also when it threw (with the exception in the cell).
TEST_F(InvokeTest, ConvertArgsConstructors)
{
    ManagedObject* exception = nullptr;
    ManagedObject* args[] = {BoxInt(5)};
    ManagedObject* tally =
        ZentuRuntimeInvokeConvertArgs(Method(kToken_Fixture_Tally_ctor_Int32), nullptr, args, 1, &exception);
    ASSERT_NE(tally, nullptr);
    EXPECT_EQ(tally->klass, Fixture(kType_Fixture_Tally));
    // The constructor stores 105 for an argument of 5, so the value shows that its body ran and
    // that the result is not just the argument put into a box.
    EXPECT_EQ(static_cast<Fixture_Tally_t*>(Data(tally))->m_Count, 105);

    Fixture_Tally_t inPlace{0};
    ManagedObject* boxed =
        ZentuRuntimeInvokeConvertArgs(Method(kToken_Fixture_Tally_ctor_Int32), &inPlace, args, 1, &exception);
    EXPECT_EQ(inPlace.m_Count, 105);
    ASSERT_NE(boxed, nullptr);
    // With an instance given, the struct is constructed in place, and the returned box is a copy
    // of it: both hold 105, but at different addresses. A later change to one does not show in the
    // other.
    EXPECT_NE(Data(boxed), static_cast<void*>(&inPlace));
    EXPECT_EQ(static_cast<Fixture_Tally_t*>(Data(boxed))->m_Count, 105);

    ManagedObject* refusing[] = {BoxInt(-3)};
    ManagedObject* refuser =
        ZentuRuntimeInvokeConvertArgs(Method(kToken_Fixture_Refuser_ctor_Int32), nullptr, refusing, 1, &exception);
    ASSERT_NE(refuser, nullptr);
    // The constructor stored its argument before it threw, and the half-constructed object is
    // still returned. Callers therefore cannot take a non-null result for success; they have to
    // check the cell.
    EXPECT_EQ(reinterpret_cast<Fixture_Refuser_t*>(refuser)->m_Code, -3);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(Text(AsException(exception)->message), "refused");

    // On a given instance a class's constructor gives that instance.
    ManagedObject* existing = ZentuObjectNew(Fixture(kType_Fixture_Refuser));
    ManagedObject* accepting[] = {BoxInt(8)};
    EXPECT_EQ(
        ZentuRuntimeInvokeConvertArgs(Method(kToken_Fixture_Refuser_ctor_Int32), existing, accepting, 1, &exception),
        existing);
    // The cell still held the "refused" exception from the call before; a call that succeeds
    // clears it. The same cell can thus be reused without resetting it by hand.
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(reinterpret_cast<Fixture_Refuser_t*>(existing)->m_Code, 8);

    // The default constructor's exception goes to the cell.
    ZentuObjectRunDefaultConstructorEx(existing, &exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(Text(AsException(exception)->message), "refused by default");
    // The object was changed before the exception: m_Code went from 8 to 1. A failing default
    // constructor does not undo what it has already written.
    EXPECT_EQ(reinterpret_cast<Fixture_Refuser_t*>(existing)->m_Code, 1);
}

} // namespace

namespace
{

// The instance a nullable's method was called with, as the invoker received it.
System_Nullable_1_Int32_t gSeenNullable;
// It has the signature of an invoker, so it is handed the converted instance directly, before any
// generated code would see it. The null it returns stands for a method without a result.
ManagedObject* RecordNullableInstance(const ZentuMethod*, void* instance, void**)
{
    // The caller passed a bare integer or null, so the nullable seen here was made for this call.
    // It is copied out, as its address cannot be relied on after the return.
    std::memcpy(&gSeenNullable, instance, sizeof gSeenNullable);
    return nullptr;
}

// An instance method of a nullable class gets a whole nullable: the value it was given with the
// has-value flag set, or no value for a null instance.
TEST_F(InvokeTest, NullableInstanceMethodsGetAWholeNullable)
{
    ZentuMethod hasValue{};
    // Some code pointer has to be set, because a method without one is refused before its invoker
    // is called.
    hasValue.methodPointer = reinterpret_cast<ZentuMethodPointer>(&RecordNullableInstance);
    hasValue.invoker = &RecordNullableInstance;
    hasValue.name = "get_HasValue";
    // The class is what decides the treatment of the instance: only for a nullable class is the
    // given value put into a whole nullable. The assertion below makes sure that this is the case
    // being tested.
    hasValue.klass = ZentuClassFromType(ZentuMetadataGetTypeFromTypeIndex(kType_System_Nullable_1_Int32));
    hasValue.flags = 0x6;
    ASSERT_TRUE(ZentuClassIsNullable(hasValue.klass));
    ManagedObject* exception = nullptr;

    int32_t value = 5;
    // Both fields are preset to something other than the expected result, so the check cannot pass
    // if the invoker was not reached. Before the second call the flag is preset to true for the
    // same reason.
    gSeenNullable = {-1, false};
    // The instance is the address of a bare integer, with no flag after it. Passed on unchanged,
    // the method would read the flag from whatever lies behind the integer.
    ZentuRuntimeInvokeConvertArgs(&hasValue, &value, nullptr, 0, &exception);
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(gSeenNullable.m_Value, 5);
    EXPECT_TRUE(gSeenNullable.m_HasValue);

    gSeenNullable = {-1, true};
    ZentuRuntimeInvokeConvertArgs(&hasValue, nullptr, nullptr, 0, &exception);
    EXPECT_EQ(exception, nullptr);
    // For a null instance the value is zeroed as well as the flag, so the method does not see
    // leftover data.
    EXPECT_EQ(gSeenNullable.m_Value, 0);
    EXPECT_FALSE(gSeenNullable.m_HasValue);
}

} // namespace

// Two op_Explicit of one parameter list, told apart only by their return: each runs its own body.
TEST_F(InvokeTest, ConversionOperatorsOverloadedByReturnRunTheirOwnBodies)
{
    ManagedClass* money = Fixture(kType_Fixture_Money);
    // The amount is negative with a fraction on purpose: -250 cents are -2.5 units, and truncation
    // gives -2 where rounding down would give -3.
    Fixture_Money_t value{-250};
    void* args[] = {&value};
    int found = 0;
    void* iter = nullptr;
    // The iterator has to start out as null; each call moves it on and returns the next method,
    // and null ends the loop.
    while (const ZentuMethod* m = ZentuClassGetMethods(money, &iter))
    {
        // The name cannot tell the two operators apart, nor can their parameters. Both are
        // therefore taken, and the return type then decides which result is expected.
        if (std::string(ZentuMethodGetName(m)) != "op_Explicit")
            continue;
        ++found;
        ManagedObject* exception = nullptr;
        ManagedObject* result = ZentuRuntimeInvoke(m, nullptr, args, &exception);
        ASSERT_EQ(exception, nullptr);
        ASSERT_NE(result, nullptr);
        const ZentuType* ret = ZentuMethodGetReturnType(m);
        if (ZentuTypeGetTypeKind(ret) == 0x08) // int: whole units, truncated toward zero
            EXPECT_EQ(*static_cast<int32_t*>(ZentuUnbox(result)), -2);
        else if (ZentuTypeGetTypeKind(ret) == 0x0d) // double: exact
            EXPECT_EQ(*static_cast<double*>(ZentuUnbox(result)), -2.5);
        else
            ADD_FAILURE() << "unexpected return kind " << int(ZentuTypeGetTypeKind(ret));
    }
    // Without this count the test would pass with no operator found at all, or with one of the two
    // hidden by the other.
    EXPECT_EQ(found, 2);
    // The generated calls are named after their return type for the same reason. The value goes
    // from 7 units to 700 cents and back to 7.
    EXPECT_EQ(
        Call_Fixture_Money_op_Explicit_Fixture_Money_ToInt32(Call_Fixture_Money_op_Implicit_Int32_ToFixture_Money(7)),
        7);
    EXPECT_EQ(Call_Fixture_Money_op_Implicit_Int32_ToFixture_Money(-3).m_Cents, -300);
}

} // namespace vm_invoke_tests

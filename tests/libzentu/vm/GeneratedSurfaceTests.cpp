// The typed surface zentu-gen writes for hand-written bodies, on the fixture assembly: null checks, direct,
// virtual and interface calls, the hidden method argument of shared generic code, New_, static fields
// behind the class constructor, casts.
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "Fixture.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Exception.h"
#include "tests/libzentu/fixtures/FixtureProbes.h"
#include "tests/libzentu/vm/FixtureRuntime.h"
#include "tests/support/FreshProcess.h"

// The file's own names, kept apart from the other test files of its batch.
namespace vm_generated_surface_tests
{

using namespace zentu::vm;
using namespace zentu::gen;

namespace
{

class GeneratedSurfaceTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { zentu::test::StartFixtureRuntime(); }
};

std::string Text(ManagedString* s)
{
    return s ? zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length) : std::string("<null>");
}

// The class name of the managed exception the call raised; empty when it raised none.
template <typename F>
std::string Raised(F f)
{
    try
    {
        f();
    }
    catch (const ZentuExceptionWrapper& wrapper)
    {
        return ZentuExceptionGetClassName(wrapper.ex);
    }
    return "";
}

TEST_F(GeneratedSurfaceTest, CallsThroughANullReferenceRaiseNullReferenceException)
{
    Fixture_Animal_t* none = nullptr;
    struct Case
    {
        const char* what;
        std::string raised;
    } cases[] = {
        {"direct call", Raised([&] { Call_Fixture_Animal_Feed_Int32(none, 1); })},
        {"virtual call", Raised([&] { CallVirtual_Fixture_Animal_Feed_Int32(none, 1); })},
        {"abstract method", Raised([&] { CallVirtual_Fixture_Animal_Speak(none); })},
        {"abstract method, direct", Raised([&] { Call_Fixture_Animal_Speak(none); })},
        {"abstract method of a generic instance",
         Raised([&] { Call_System_Collections_Generic_Comparer_1_Int16_Compare_T_T(nullptr, 1, 2); })},
        {"interface call", Raised([&] { CallInterface_Fixture_IFeeder_Feed_Int32(nullptr, 1); })},
        {"generic instance", Raised([&] { Call_Fixture_Box_1_String_Get(nullptr); })},
        {"field of a null reference", Raised([&] { (void)NotNull(none)->m_Legs; })},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.raised, "NullReferenceException") << c.what;
}

TEST_F(GeneratedSurfaceTest, DirectVirtualAndInterfaceCallsReachTheirBodies)
{
    Fixture_Dog_t* dog = New_Fixture_Dog();
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->klass, ZentuTypeFromIndex(kType_Fixture_Dog));
    EXPECT_EQ(dog->m_Legs, 4); // Dog's constructor runs Animal's
    // Animal.Feed adds the legs; Dog overrides it to double.
    EXPECT_EQ(Call_Fixture_Animal_Feed_Int32(dog, 3), 7);
    EXPECT_EQ(CallVirtual_Fixture_Animal_Feed_Int32(dog, 3), 6);
    EXPECT_EQ(CallInterface_Fixture_IFeeder_Feed_Int32(dog, 5), 10);
    EXPECT_EQ(Text(CallVirtual_Fixture_Animal_Speak(dog)), "Hello, fixture");
    EXPECT_EQ(Call_Fixture_Animal_Add_Int32_Int32(2, 3), 5);

    // An interface the class does not implement.
    auto* holder = Allocate<Fixture_Holder_t>(ZentuTypeFromIndex(kType_Fixture_Holder));
    EXPECT_EQ(Raised([&] { CallInterface_Fixture_IFeeder_Feed_Int32(holder, 1); }), "InvalidCastException");
}

// A virtual call's target: a class's override runs on the object itself, a struct's own override (on its
// boxed form) on the value inside the box; the method record handed over is the override's.
TEST_F(GeneratedSurfaceTest, VirtualCallTargetsPassTheObjectOrTheBoxedValue)
{
    Fixture_Dog_t* dog = New_Fixture_Dog();
    const ZentuCallTarget onDog = VirtualMethod(dog, kSlot_Fixture_Animal_Feed_Int32);
    EXPECT_EQ(onDog.instance, static_cast<void*>(dog));
    EXPECT_EQ(onDog.method, ZentuMethodFromToken(kToken_Fixture_Dog_Feed_Int32));
    EXPECT_EQ(CallTarget<int32_t>(onDog, 4), 8);

    Fixture_Counter_t value{5};
    ManagedObject* boxed = ZentuBox(ZentuTypeFromIndex(kType_Fixture_Counter), &value);
    void* inside = reinterpret_cast<uint8_t*>(boxed) + sizeof(ManagedObject);
    const ZentuCallTarget onBox = VirtualMethod(boxed, kSlot_System_Object_ToString);
    EXPECT_EQ(onBox.instance, inside);
    EXPECT_EQ(onBox.method, ZentuMethodFromToken(kToken_Fixture_Counter_ToString));
    zentu::test::gCounterThis = nullptr;
    EXPECT_EQ(Text(CallTarget<ManagedString*>(onBox)), "Hello, fixture");
    EXPECT_EQ(zentu::test::gCounterThis, inside);
}

// An abstract method has no body to call directly: its Call_ runs the override in the object's slot, as
// CallVirtual_ does, for a plain class and for a generic instance (the default comparers over short).
TEST_F(GeneratedSurfaceTest, AbstractMethodsAreCalledThroughTheirSlots)
{
    Fixture_Dog_t* dog = New_Fixture_Dog();
    EXPECT_EQ(Text(Call_Fixture_Animal_Speak(dog)), "Hello, fixture");

    System_Collections_Generic_Comparer_1_Int16_t* order =
        Call_System_Collections_Generic_Comparer_1_Int16_get_Default();
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->klass, ZentuTypeFromIndex(kType_System_Collections_Generic_DefaultComparer_1_Int16));
    struct Case
    {
        int16_t x, y;
        int sign;
    } cases[] = {{3, 7, -1}, {7, 3, 1}, {-5, -5, 0}, {-32768, 32767, -1}};
    auto sign = [](int32_t v) { return (v > 0) - (v < 0); };
    for (const Case& c : cases)
    {
        EXPECT_EQ(sign(Call_System_Collections_Generic_Comparer_1_Int16_Compare_T_T(order, c.x, c.y)), c.sign)
            << c.x << " " << c.y;
        EXPECT_EQ(sign(CallVirtual_System_Collections_Generic_Comparer_1_Int16_Compare_T_T(order, c.x, c.y)), c.sign)
            << c.x << " " << c.y;
    }
    System_Collections_Generic_EqualityComparer_1_Int16_t* equality =
        Call_System_Collections_Generic_EqualityComparer_1_Int16_get_Default();
    EXPECT_TRUE(Call_System_Collections_Generic_EqualityComparer_1_Int16_Equals_T_T(equality, 9, 9));
    EXPECT_FALSE(Call_System_Collections_Generic_EqualityComparer_1_Int16_Equals_T_T(equality, 9, -9));
}

TEST_F(GeneratedSurfaceTest, SharedGenericCodeGetsTheExactInstancesMethod)
{
    // One body runs Bag<string> and every other reference instance; the method record it is handed
    // names the exact class, whose context gives T.
    auto* strings = Allocate<Fixture_Bag_1_String_t>(ZentuTypeFromIndex(kType_Fixture_Bag_1_String));
    auto* numbers = Allocate<Fixture_Bag_1_Int32_t>(ZentuTypeFromIndex(kType_Fixture_Bag_1_Int32));
    EXPECT_EQ(reinterpret_cast<ManagedClass*>(Call_Fixture_Bag_1_String_ElementClass(strings)),
              ZentuTypeFromIndex(kType_System_String));
    EXPECT_EQ(reinterpret_cast<ManagedClass*>(Call_Fixture_Bag_1_Int32_ElementClass(numbers)),
              ZentuTypeFromIndex(kType_System_Int32));
    Fixture_Bag_1_Walker_String_t* walker = Call_Fixture_Bag_1_String_MakeWalker(strings);
    EXPECT_EQ(walker->klass, ZentuTypeFromIndex(kType_Fixture_Bag_1_Walker_String));
    EXPECT_EQ(walker->m_Bag, strings);

    auto* box = Allocate<Fixture_Box_1_String_t>(ZentuTypeFromIndex(kType_Fixture_Box_1_String));
    ManagedString* greeting = ZentuStringLiteralFromIndex(kLiteral_Fixture_Greeting);
    Call_Fixture_Box_1_String_Set_T(box, greeting);
    EXPECT_EQ(Call_Fixture_Box_1_String_Get(box), greeting);
}

TEST_F(GeneratedSurfaceTest, StaticFieldsBeforeTheClassConstructorRunItOnce)
{
    // A class constructor runs once per process.
    if (!InFreshProcess())
        return;
    ASSERT_EQ(zentu::test::gConfiguredCctorRuns.load(), 0);
    EXPECT_EQ(Statics_Fixture_Configured()->s_Value, 42);
    Statics_Fixture_Configured()->s_Value = 7;
    EXPECT_EQ(Statics_Fixture_Configured()->s_Value, 7);
    Fixture_Configured_t* configured = New_Fixture_Configured_Int32(3);
    EXPECT_EQ(CallVirtual_Fixture_Configured_Id(configured), 3);
    EXPECT_EQ(zentu::test::gConfiguredCctorRuns.load(), 1);
}

TEST_F(GeneratedSurfaceTest, CastsAndInstanceTests)
{
    Fixture_Dog_t* dog = New_Fixture_Dog();
    auto* holder = Allocate<Fixture_Holder_t>(ZentuTypeFromIndex(kType_Fixture_Holder));
    EXPECT_EQ(IsInst_Fixture_Animal(dog), dog);
    EXPECT_EQ(IsInst_Fixture_IFeeder(dog), reinterpret_cast<ManagedObject*>(dog));
    EXPECT_EQ(IsInst_Fixture_Dog(holder), nullptr);
    EXPECT_EQ(IsInst_Fixture_Dog(nullptr), nullptr);
    EXPECT_EQ(Cast_Fixture_Animal(dog), dog);
    EXPECT_EQ(Cast_Fixture_Dog(nullptr), nullptr);
    std::string message;
    try
    {
        Cast_Fixture_Dog(holder);
    }
    catch (const ZentuExceptionWrapper& wrapper)
    {
        message = std::string(ZentuExceptionGetClassName(wrapper.ex)) + ": " +
                  Text(reinterpret_cast<ZentuException*>(wrapper.ex)->message);
    }
    EXPECT_EQ(message, "InvalidCastException: Unable to cast object of type 'Holder' to type 'Dog'.");
}

} // namespace

// Whether Upcast<Base> takes a From*: only where From derives from Base (or is the runtime's object, string or
// array going to the object header or System.Object's struct), keeping const.
template <typename Base, typename From>
constexpr bool kUpcasts = requires(From* from)
{
    Upcast<Base>(from);
};
static_assert(kUpcasts<Fixture_Animal_t, Fixture_Dog_t> && kUpcasts<System_Object_t, Fixture_Dog_t> &&
              kUpcasts<ManagedObject, Fixture_Dog_t> && kUpcasts<Fixture_Dog_t, Fixture_Dog_t>);
static_assert(!kUpcasts<Fixture_Dog_t, Fixture_Animal_t>, "a downcast takes the checked cast");
static_assert(!kUpcasts<Fixture_Dog_t, Fixture_Holder_t> && !kUpcasts<Fixture_Dog_t, ManagedObject>);
static_assert(!kUpcasts<Fixture_Animal_t, void> && !kUpcasts<ManagedObject, void>);
static_assert(kUpcasts<System_Object_t, ManagedObject> && kUpcasts<ManagedObject, ManagedString> &&
              kUpcasts<System_Object_t, ManagedString> && kUpcasts<ManagedObject, ManagedArray>);
static_assert(!kUpcasts<Fixture_Animal_t, ManagedString> && !kUpcasts<Fixture_Animal_t, ManagedObject>);
static_assert(kUpcasts<const Fixture_Animal_t, const Fixture_Dog_t> && kUpcasts<const Fixture_Animal_t, Fixture_Dog_t>);
static_assert(!kUpcasts<Fixture_Animal_t, const Fixture_Dog_t> && !kUpcasts<ManagedObject, const ManagedString>);
static_assert(ObjectRoot<System_Object_t>::value && !ObjectRoot<Fixture_Animal_t>::value);

TEST_F(GeneratedSurfaceTest, UpcastsKeepTheObjectAndItsClass)
{
    Fixture_Dog_t* dog = New_Fixture_Dog();
    ManagedObject* object = Upcast<ManagedObject>(dog);
    EXPECT_EQ(static_cast<void*>(Upcast<Fixture_Animal_t>(dog)), static_cast<void*>(dog));
    EXPECT_EQ(static_cast<void*>(Upcast<System_Object_t>(object)), static_cast<void*>(dog));
    EXPECT_EQ(ZentuObjectGetClass(object), ZentuTypeFromIndex(kType_Fixture_Dog));
    // Back down through the checked cast, which a wrong class fails.
    EXPECT_EQ(Cast_Fixture_Dog(Upcast<System_Object_t>(object)), dog);
    ManagedString* text = ZentuStringNewFromCString("upcast");
    ManagedObject* asObject = Upcast<ManagedObject>(text);
    EXPECT_EQ(static_cast<void*>(asObject), static_cast<void*>(text));
    EXPECT_EQ(ZentuObjectGetClass(asObject), ZentuTypeFromIndex(kType_System_String));
    EXPECT_EQ(Upcast<Fixture_Animal_t>(static_cast<Fixture_Dog_t*>(nullptr)), nullptr);
    EXPECT_EQ(Upcast<ManagedObject>(static_cast<ManagedString*>(nullptr)), nullptr);
    EXPECT_EQ(Raised([&] { Cast_Fixture_Dog(Upcast<ManagedObject>(text)); }), "InvalidCastException");
}

TEST_F(GeneratedSurfaceTest, ALaterAssemblysFieldsOfClassLibraryInstancesWork)
{
    // Fixture.Ledger holds a Dictionary<int, object> and a List<int>, instances the class library writes.
    Fixture_Ledger_t* ledger = New_Fixture_Ledger();
    ASSERT_NE(ledger->m_ById, nullptr);
    ASSERT_NE(ledger->m_Counts, nullptr);
    Call_System_Collections_Generic_List_1_Int32_Add_T(ledger->m_Counts, 7);
    Call_System_Collections_Generic_List_1_Int32_Add_T(ledger->m_Counts, -2);
    EXPECT_EQ(Call_System_Collections_Generic_List_1_Int32_get_Count(ledger->m_Counts), 2);
    EXPECT_EQ(Call_System_Collections_Generic_List_1_Int32_get_Item_Int32(ledger->m_Counts, 1), -2);
    Fixture_Ledger_t* other = New_Fixture_Ledger();
    Call_System_Collections_Generic_Dictionary_2_Int32_Object_Add_TKey_TValue(ledger->m_ById, 40, other);
    ManagedObject* found = nullptr;
    EXPECT_TRUE(Call_System_Collections_Generic_Dictionary_2_Int32_Object_TryGetValue_TKey_TValueRef(ledger->m_ById, 40,
                                                                                                     &found));
    EXPECT_EQ(found, other);
    EXPECT_FALSE(Call_System_Collections_Generic_Dictionary_2_Int32_Object_TryGetValue_TKey_TValueRef(ledger->m_ById,
                                                                                                      41, &found));
    EXPECT_EQ(Call_System_Collections_Generic_Dictionary_2_Int32_Object_get_Count(ledger->m_ById), 1);
}

// The short members over the helpers: a virtual method's member dispatches to the override, a non-virtual
// one (the property's accessors) runs its own body, an abstract one its slot; statics by the class's
// managed name; overloads by their C++ types.
TEST_F(GeneratedSurfaceTest, MembersCallWhatTheirHelpersCall)
{
    static_assert(std::is_same_v<Fixture::Dog, Fixture_Dog_t>, "the managed name is the struct");
    Fixture::Dog* dog = New_Fixture_Dog();
    Fixture::Animal* animal = dog; // the typed upcast: the struct derives from its base's
    EXPECT_EQ(animal->Feed(3), 6); // Dog.Feed doubles; Animal.Feed (direct) would give 3 + 4
    EXPECT_EQ(Call_Fixture_Animal_Feed_Int32(animal, 3), 7);
    EXPECT_EQ(Text(animal->Speak()), "Hello, fixture");
    animal->set_Legs(3);
    EXPECT_EQ(dog->Legs(), 3);
    EXPECT_EQ(dog->m_Legs, 3);
    EXPECT_EQ(Fixture::Animal::Add(2, 5), 7);
    EXPECT_EQ(Fixture::Animal::Add(int64_t{1} << 40, int64_t{1}), (int64_t{1} << 40) + 1);
}

TEST_F(GeneratedSurfaceTest, MembersOnANullObjectRaiseNullReferenceException)
{
    Fixture::Animal* none = nullptr;
    struct Case
    {
        const char* what;
        std::string raised;
    } cases[] = {
        {"virtual member", Raised([&] { none->Feed(1); })},
        {"abstract member", Raised([&] { none->Speak(); })},
        {"property getter", Raised([&] { none->Legs(); })},
        {"property setter", Raised([&] { none->set_Legs(2); })},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.raised, "NullReferenceException") << c.what;
}

// An iterator body written as its steps: a yield per step in a loop, an early end, a last yield.
bool WalkAsSteps(Fixture_Animal_U3CWalkU3Ec_Iterator_t* walk)
{
    ZENTU_ITERATOR(walk);
    while (walk->steps > 0)
    {
        --walk->steps;
        ZENTU_YIELD(walk->m_This);
    }
    if (walk->m_This->m_Legs == 0)
        ZENTU_YIELD_BREAK();
    ZENTU_YIELD(nullptr);
    walk->m_This->m_Legs = -1; // ran to the end
    ZENTU_ITERATOR_END();
}

TEST_F(GeneratedSurfaceTest, IteratorStepsResumeWhereTheyYielded)
{
    struct Case
    {
        const char* what;
        int32_t steps, legs;
        std::vector<ManagedObject*> (*expected)(ManagedObject* dog);
        int32_t legsAfter;
    };
    const Case cases[] = {
        {"two steps and the last yield", 2, 4,
         [](ManagedObject* d) {
             return std::vector<ManagedObject*>{d, d, nullptr};
         },
         -1},
        {"no steps", 0, 4, [](ManagedObject*) { return std::vector<ManagedObject*>{nullptr}; }, -1},
        {"an early end", 3, 0,
         [](ManagedObject* d) {
             return std::vector<ManagedObject*>{d, d, d};
         },
         0},
    };
    for (const Case& c : cases)
    {
        Fixture_Dog_t* dog = New_Fixture_Dog();
        dog->m_Legs = c.legs;
        Fixture_Animal_U3CWalkU3Ec_Iterator_t walk{};
        walk.steps = c.steps;
        walk.m_This = dog;
        std::vector<ManagedObject*> yielded;
        for (int guard = 0; guard < 10 && WalkAsSteps(&walk); ++guard)
            yielded.push_back(walk.m_Current); // managed-reference-scan: allowed (the dog is held by the stack)
        EXPECT_EQ(yielded, c.expected(dog)) << c.what;
        EXPECT_EQ(dog->m_Legs, c.legsAfter) << c.what;
        EXPECT_EQ(walk.m_State, -1) << c.what;
        EXPECT_FALSE(WalkAsSteps(&walk)) << c.what << ": a finished walk stays finished";
        EXPECT_EQ(walk.m_Current, nullptr) << c.what;
    }
    // Disposed half-way (m_State -1): the rest never runs.
    Fixture_Dog_t* dog = New_Fixture_Dog();
    Fixture_Animal_U3CWalkU3Ec_Iterator_t walk{};
    walk.steps = 3;
    walk.m_This = dog;
    ASSERT_TRUE(WalkAsSteps(&walk));
    walk.m_State = -1;
    EXPECT_FALSE(WalkAsSteps(&walk));
    EXPECT_EQ(walk.steps, 2);
    EXPECT_EQ(dog->m_Legs, 4);
}

// A sub-sequence of steps shared by iterators: a mark, a yield of the dog, a mark, a yield of null, a mark;
// with `quiet` it only marks and ends without a yield.
bool BarkTwice(zentu::gen::SubSteps* sub, ManagedObject* dog, bool quiet, std::vector<int>* marks)
{
    ZENTU_ITERATOR(sub);
    marks->push_back(1);
    if (quiet)
        ZENTU_YIELD_BREAK();
    ZENTU_YIELD(dog);
    marks->push_back(2);
    ZENTU_YIELD(nullptr);
    marks->push_back(3);
    ZENTU_ITERATOR_END();
}

// The walk with the sub-sequence twice (the second quiet when the dog has no legs) and a last yield of its own.
bool WalkWithBarks(Fixture_Animal_U3CWalkU3Ec_Iterator_t* walk, std::vector<int>* marks)
{
    ZENTU_ITERATOR(walk);
    marks->push_back(10);
    ZENTU_YIELD_FROM(BarkTwice, walk->m_This, false, marks);
    marks->push_back(20);
    ZENTU_YIELD_FROM(BarkTwice, walk->m_This, walk->m_This->m_Legs == 0, marks);
    marks->push_back(30);
    ZENTU_YIELD(walk->m_This);
    marks->push_back(40);
    ZENTU_ITERATOR_END();
}

TEST_F(GeneratedSurfaceTest, SubSequencesYieldAsStepsOfTheirCaller)
{
    struct Case
    {
        const char* what;
        int32_t legs;
        std::vector<ManagedObject*> (*expected)(ManagedObject* dog);
        std::vector<int> marks;
    };
    const Case cases[] = {
        {"both sub-sequences yield",
         4,
         [](ManagedObject* d) {
             return std::vector<ManagedObject*>{d, nullptr, d, nullptr, d};
         },
         {10, 1, 2, 3, 20, 1, 2, 3, 30, 40}},
        {"the second ends at once",
         0,
         [](ManagedObject* d) {
             return std::vector<ManagedObject*>{d, nullptr, d};
         },
         {10, 1, 2, 3, 20, 1, 30, 40}},
    };
    for (const Case& c : cases)
    {
        Fixture_Dog_t* dog = New_Fixture_Dog();
        dog->m_Legs = c.legs;
        Fixture_Animal_U3CWalkU3Ec_Iterator_t walk{};
        walk.m_This = dog;
        std::vector<int> marks;
        std::vector<ManagedObject*> yielded;
        for (int guard = 0; guard < 12 && WalkWithBarks(&walk, &marks); ++guard)
            yielded.push_back(walk.m_Current); // managed-reference-scan: allowed (the dog is held by the stack)
        EXPECT_EQ(yielded, c.expected(dog)) << c.what;
        EXPECT_EQ(marks, c.marks) << c.what;
        EXPECT_EQ(walk.m_State, -1) << c.what;
        EXPECT_FALSE(WalkWithBarks(&walk, &marks)) << c.what << ": a finished walk stays finished";
        EXPECT_EQ(marks.size(), c.marks.size()) << c.what;
    }
    // Disposed inside a sub-sequence (m_State -1): neither its rest nor the caller's runs.
    Fixture_Dog_t* dog = New_Fixture_Dog();
    Fixture_Animal_U3CWalkU3Ec_Iterator_t walk{};
    walk.m_This = dog;
    std::vector<int> marks;
    ASSERT_TRUE(WalkWithBarks(&walk, &marks));
    ASSERT_TRUE(WalkWithBarks(&walk, &marks));
    walk.m_State = -1;
    EXPECT_FALSE(WalkWithBarks(&walk, &marks));
    EXPECT_EQ(marks, (std::vector<int>{10, 1, 2}));
}

// A walk that carries a number over its yields without a field: each step yields keeping the number it was
// given plus one; the legs it ends with are the last kept number.
bool WalkKeeping(Fixture_Animal_U3CWalkU3Ec_Iterator_t* walk, int32_t first)
{
    ZENTU_ITERATOR(walk);
    ZENTU_YIELD_KEEPING(first, walk->m_This);
    ZENTU_YIELD_KEEPING(ZENTU_KEPT() + 1, nullptr);
    walk->m_This->m_Legs = ZENTU_KEPT();
    ZENTU_ITERATOR_END();
}

TEST_F(GeneratedSurfaceTest, AKeptNumberReachesTheStepAfterTheYield)
{
    const int32_t firsts[] = {0, 7, zentu::gen::kKeptLimit - 2};
    for (int32_t first : firsts)
    {
        Fixture_Dog_t* dog = New_Fixture_Dog();
        Fixture_Animal_U3CWalkU3Ec_Iterator_t walk{};
        walk.m_This = dog;
        ASSERT_TRUE(WalkKeeping(&walk, first)) << first;
        EXPECT_EQ(walk.m_Current, dog) << first;
        // The number given at the start is not read again: only the kept one is.
        ASSERT_TRUE(WalkKeeping(&walk, -100)) << first;
        EXPECT_EQ(walk.m_Current, nullptr) << first;
        EXPECT_FALSE(WalkKeeping(&walk, -100)) << first;
        EXPECT_EQ(dog->m_Legs, first + 1) << first;
        EXPECT_EQ(walk.m_State, -1) << first;
    }
    EXPECT_TRUE(zentu::gen::CanKeep(0));
    EXPECT_TRUE(zentu::gen::CanKeep(65535));
    EXPECT_FALSE(zentu::gen::CanKeep(65536));
    EXPECT_FALSE(zentu::gen::CanKeep(-1));
}

} // namespace vm_generated_surface_tests

// The class library's first members against tables of cases: String, Object's equality and List<T>.
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Fixture.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Object.h"
#include "tests/libzentu/vm/FixtureRuntime.h"

using namespace zentu::vm;
using namespace zentu::gen;

namespace {

class CorlibTest : public testing::Test {
protected:
    static void SetUpTestSuite() { zentu::test::StartFixtureRuntime(); }
};

ManagedString* S(const char* text) { return text ? ZentuStringNewFromCString(text) : nullptr; }
std::string Text(ManagedString* s) { return s ? zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length) : std::string("<null>"); }
System_String_t* This(ManagedString* s) { return reinterpret_cast<System_String_t*>(s); }

template <typename F> std::string CaughtClass(F f)
{
    try {
        f();
    } catch (const ZentuExceptionWrapper& wrapper) {
        return ZentuExceptionGetClassName(wrapper.ex);
    }
    return "";
}

TEST_F(CorlibTest, StringComparisonsAndSearch)
{
    struct Case {
        const char* a;
        const char* b;
        bool equal;
        int order; // sign of CompareOrdinal
        bool startsWith;
    } cases[] = {
        {"abc", "abc", true, 0, true},  {"abc", "abd", false, -1, false}, {"abc", "ab", false, 1, true},
        {"", "", true, 0, true},        {"a", "", false, 1, true},        {nullptr, "a", false, -1, false},
        {nullptr, nullptr, true, 0, false}, {"B", "a", false, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a ? c.a : "null") + " / " + (c.b ? c.b : "null"));
        ManagedString* a = S(c.a);
        ManagedString* b = S(c.b);
        EXPECT_EQ(System_String_op_Equality(a, b, nullptr), c.equal);
        const int order = System_String_CompareOrdinal(a, b, nullptr);
        EXPECT_EQ((order > 0) - (order < 0), c.order);
        if (a) {
            EXPECT_EQ(System_String_Equals(This(a), reinterpret_cast<ManagedObject*>(b), nullptr), c.equal);
            if (b) {
                EXPECT_EQ(System_String_StartsWith(This(a), b, nullptr), c.startsWith);
            }
        }
        if (c.equal && a && b) {
            EXPECT_EQ(System_String_GetHashCode(This(a), nullptr), System_String_GetHashCode(This(b), nullptr));
        }
    }
    ManagedObject* dog = ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Dog));
    EXPECT_FALSE(System_String_Equals(This(S("Dog")), dog, nullptr));
    EXPECT_EQ(CaughtClass([] { System_String_StartsWith(This(S("a")), nullptr, nullptr); }), "ArgumentNullException");

    struct IndexCase {
        const char* text;
        char16_t value;
        int32_t index;
    } indexes[] = {{"hello", u'l', 2}, {"hello", u'z', -1}, {"", u'a', -1}, {"caf\xc3\xa9", u'\u00e9', 3}};
    for (const IndexCase& c : indexes)
        EXPECT_EQ(System_String_IndexOf(This(S(c.text)), c.value, nullptr), c.index) << c.text;
    EXPECT_TRUE(System_String_IsNullOrEmpty(nullptr, nullptr));
    EXPECT_TRUE(System_String_IsNullOrEmpty(S(""), nullptr));
    EXPECT_FALSE(System_String_IsNullOrEmpty(S(" "), nullptr));
    EXPECT_EQ(System_String_get_Length(This(S("caf\xc3\xa9")), nullptr), 4);
}

TEST_F(CorlibTest, StringConcatAndSubstring)
{
    struct Concat {
        const char* a;
        const char* b;
        const char* result;
    } concats[] = {{"ab", "cd", "abcd"}, {nullptr, "x", "x"}, {"x", nullptr, "x"}, {nullptr, nullptr, ""}, {"", "", ""}};
    for (const Concat& c : concats)
        EXPECT_EQ(Text(System_String_Concat(S(c.a), S(c.b), nullptr)), c.result);

    struct Sub {
        const char* text;
        int32_t start;
        int32_t length;
        const char* result; // null: raises ArgumentOutOfRangeException
    } subs[] = {
        {"hello", 1, 3, "ell"}, {"hello", 0, 5, "hello"}, {"hello", 5, 0, ""}, {"hello", 6, 0, nullptr},
        {"hello", -1, 1, nullptr}, {"hello", 2, -1, nullptr}, {"hello", 2, 4, nullptr},
        {"hello", 1, 0x7fffffff, nullptr},
    };
    for (const Sub& c : subs) {
        SCOPED_TRACE(std::to_string(c.start) + "," + std::to_string(c.length));
        if (c.result) {
            EXPECT_EQ(Text(System_String_Substring(This(S(c.text)), c.start, c.length, nullptr)), c.result);
        } else {
            EXPECT_EQ(CaughtClass([&] { System_String_Substring(This(S(c.text)), c.start, c.length, nullptr); }),
                      "ArgumentOutOfRangeException");
        }
    }
}

ManagedClass* ListOf(int32_t typeIndex) { return ZentuTypeFromIndex(typeIndex); }

TEST_F(CorlibTest, ListOfInt32Operations)
{
    auto* list = reinterpret_cast<System_Collections_Generic_List_1__Int32_t*>(ZentuObjectNew(ListOf(kType_System_Collections_Generic_List_1__Int32)));
    System_Collections_Generic_List_1__Int32_ctor(list, nullptr);
    for (int32_t v : {5, 6, 7, 8, 9, 10})
        System_Collections_Generic_List_1__Int32_Add(list, v, nullptr);
    System_Collections_Generic_List_1__Int32_Insert(list, 0, 4, nullptr);
    System_Collections_Generic_List_1__Int32_RemoveAt(list, 3, nullptr); // removes 7
    EXPECT_TRUE(System_Collections_Generic_List_1__Int32_Remove(list, 10, nullptr));
    EXPECT_FALSE(System_Collections_Generic_List_1__Int32_Remove(list, 42, nullptr));
    std::vector<int32_t> values;
    for (int32_t i = 0; i < System_Collections_Generic_List_1__Int32_get_Count(list, nullptr); ++i)
        values.push_back(System_Collections_Generic_List_1__Int32_get_Item(list, i, nullptr));
    EXPECT_EQ(values, (std::vector<int32_t>{4, 5, 6, 8, 9}));
    EXPECT_EQ(System_Collections_Generic_List_1__Int32_IndexOf(list, 8, nullptr), 3);
    EXPECT_TRUE(System_Collections_Generic_List_1__Int32_Contains(list, 9, nullptr));
    EXPECT_FALSE(System_Collections_Generic_List_1__Int32_Contains(list, 7, nullptr));
    EXPECT_EQ(list->_items->object.klass, ZentuClassGetArrayClass(ZentuClassFromName(nullptr, "System", "Int32"), 1));

    struct Bad {
        const char* what;
        void (*call)(System_Collections_Generic_List_1__Int32_t*);
    } bad[] = {
        {"get -1", [](auto* l) { System_Collections_Generic_List_1__Int32_get_Item(l, -1, nullptr); }},
        {"get Count", [](auto* l) { System_Collections_Generic_List_1__Int32_get_Item(l, l->_size, nullptr); }},
        {"set Count", [](auto* l) { System_Collections_Generic_List_1__Int32_set_Item(l, l->_size, 1, nullptr); }},
        {"insert past Count", [](auto* l) { System_Collections_Generic_List_1__Int32_Insert(l, l->_size + 1, 1, nullptr); }},
        {"remove at Count", [](auto* l) { System_Collections_Generic_List_1__Int32_RemoveAt(l, l->_size, nullptr); }},
    };
    for (const Bad& c : bad)
        EXPECT_EQ(CaughtClass([&] { c.call(list); }), "ArgumentOutOfRangeException") << c.what;

    const int32_t version = list->_version;
    System_Collections_Generic_List_1__Int32_Clear(list, nullptr);
    EXPECT_EQ(System_Collections_Generic_List_1__Int32_get_Count(list, nullptr), 0);
    EXPECT_NE(list->_version, version);
}

TEST_F(CorlibTest, ListOfReferencesUsesEqualsAndKeepsItsElementClass)
{
    // List<object>, the shared code every reference list runs; its array is of the list's own element class.
    ManagedClass* listOfString = ZentuClassFromType(ZentuMetadataGetTypeFromTypeIndex(kType_System_Collections_Generic_List_1__Object));
    ASSERT_NE(listOfString, nullptr);
    auto* list = reinterpret_cast<System_Collections_Generic_List_1__Object_t*>(ZentuObjectNew(listOfString));
    ManagedString* hello = S("hello");
    System_Collections_Generic_List_1__Object_Add(list, reinterpret_cast<ManagedObject*>(hello), nullptr);
    System_Collections_Generic_List_1__Object_Add(list, nullptr, nullptr);
    // An equal string that is another object is found through String.Equals.
    EXPECT_EQ(System_Collections_Generic_List_1__Object_IndexOf(list, reinterpret_cast<ManagedObject*>(S("hello")), nullptr), 0);
    EXPECT_EQ(System_Collections_Generic_List_1__Object_IndexOf(list, nullptr, nullptr), 1);
    EXPECT_FALSE(System_Collections_Generic_List_1__Object_Contains(list, reinterpret_cast<ManagedObject*>(S("other")), nullptr));
    ZentuGcCollect();
    EXPECT_EQ(Text(reinterpret_cast<ManagedString*>(System_Collections_Generic_List_1__Object_get_Item(list, 0, nullptr))), "hello");
    EXPECT_EQ(ZentuClassGetElementType(list->_items->object.klass), ZentuClassFromName(nullptr, "System", "Object")->byvalType);

    ManagedObject* dog = ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Dog));
    EXPECT_TRUE(System_Object_Equals(reinterpret_cast<System_Object_t*>(dog), dog, nullptr));
    EXPECT_FALSE(System_Object_Equals(reinterpret_cast<System_Object_t*>(dog), ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Dog)), nullptr));
}

} // namespace

namespace {

using IntMap = System_Collections_Generic_Dictionary_2__Int32_Int32_t;
using StringMap = System_Collections_Generic_Dictionary_2__Object_Int32_t;

template <typename D> D* NewDictionary(int32_t typeIndex)
{
    auto* d = reinterpret_cast<D*>(ZentuObjectNew(ZentuTypeFromIndex(typeIndex)));
    return d;
}

TEST_F(CorlibTest, DictionaryOfInt32AgainstAReference)
{
    auto* d = NewDictionary<IntMap>(kType_System_Collections_Generic_Dictionary_2__Int32_Int32);
    System_Collections_Generic_Dictionary_2__Int32_Int32_ctor(d, nullptr);
    std::map<int32_t, int32_t> reference;
    // Adds, overwrites and removes, past several growths; keys that collide in small tables.
    for (int32_t i = 0; i < 200; ++i) {
        const int32_t key = (i * 37) % 101 - 50;
        if (i % 5 == 4) {
            EXPECT_EQ(System_Collections_Generic_Dictionary_2__Int32_Int32_Remove(d, key, nullptr), reference.erase(key) == 1) << key;
        } else {
            System_Collections_Generic_Dictionary_2__Int32_Int32_set_Item(d, key, i, nullptr);
            reference[key] = i;
        }
    }
    ASSERT_EQ(System_Collections_Generic_Dictionary_2__Int32_Int32_get_Count(d, nullptr), static_cast<int32_t>(reference.size()));
    for (int32_t key = -60; key < 60; ++key) {
        int32_t value = -1;
        const bool found = System_Collections_Generic_Dictionary_2__Int32_Int32_TryGetValue(d, key, &value, nullptr);
        auto it = reference.find(key);
        ASSERT_EQ(found, it != reference.end()) << key;
        if (found) {
            EXPECT_EQ(value, it->second) << key;
            EXPECT_EQ(System_Collections_Generic_Dictionary_2__Int32_Int32_get_Item(d, key, nullptr), it->second);
        } else {
            EXPECT_EQ(value, 0);
            EXPECT_EQ(CaughtClass([&] { System_Collections_Generic_Dictionary_2__Int32_Int32_get_Item(d, key, nullptr); }),
                      "KeyNotFoundException");
        }
    }
    const int32_t existing = reference.begin()->first;
    EXPECT_EQ(CaughtClass([&] { System_Collections_Generic_Dictionary_2__Int32_Int32_Add(d, existing, 1, nullptr); }), "ArgumentException");
    System_Collections_Generic_Dictionary_2__Int32_Int32_Clear(d, nullptr);
    EXPECT_EQ(System_Collections_Generic_Dictionary_2__Int32_Int32_get_Count(d, nullptr), 0);
    EXPECT_FALSE(System_Collections_Generic_Dictionary_2__Int32_Int32_ContainsKey(d, existing, nullptr));
    System_Collections_Generic_Dictionary_2__Int32_Int32_Add(d, 7, 70, nullptr);
    EXPECT_EQ(System_Collections_Generic_Dictionary_2__Int32_Int32_get_Item(d, 7, nullptr), 70);
}

TEST_F(CorlibTest, DictionaryWithStringKeysUsesTheirEquality)
{
    auto* d = NewDictionary<StringMap>(kType_System_Collections_Generic_Dictionary_2__Object_Int32);
    System_Collections_Generic_Dictionary_2__Object_Int32_ctor(d, nullptr);
    auto key = [](const char* text) { return reinterpret_cast<ManagedObject*>(ZentuStringNewFromCString(text)); };
    for (int i = 0; i < 40; ++i)
        System_Collections_Generic_Dictionary_2__Object_Int32_Add(d, key(("k" + std::to_string(i)).c_str()), i, nullptr);
    ZentuGcCollect();
    // Other string objects with the same text find the entries.
    EXPECT_EQ(System_Collections_Generic_Dictionary_2__Object_Int32_get_Item(d, key("k17"), nullptr), 17);
    EXPECT_TRUE(System_Collections_Generic_Dictionary_2__Object_Int32_Remove(d, key("k3"), nullptr));
    EXPECT_FALSE(System_Collections_Generic_Dictionary_2__Object_Int32_ContainsKey(d, key("k3"), nullptr));
    System_Collections_Generic_Dictionary_2__Object_Int32_Add(d, key("k3"), 300, nullptr); // reuses the freed entry
    EXPECT_EQ(System_Collections_Generic_Dictionary_2__Object_Int32_get_Item(d, key("k3"), nullptr), 300);
    EXPECT_EQ(System_Collections_Generic_Dictionary_2__Object_Int32_get_Count(d, nullptr), 40);
    EXPECT_EQ(CaughtClass([&] { System_Collections_Generic_Dictionary_2__Object_Int32_ContainsKey(d, nullptr, nullptr); }),
              "ArgumentNullException");
    EXPECT_EQ(CaughtClass([&] { System_Collections_Generic_Dictionary_2__Object_Int32_set_Item(d, nullptr, 1, nullptr); }),
              "ArgumentNullException");
}

} // namespace

namespace {

TEST_F(CorlibTest, MathTable)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Rounding {
        double value;
        double floor;
        double ceiling;
        double round;
    } roundings[] = {
        {2.5, 2, 3, 2}, {3.5, 3, 4, 4}, {-2.5, -3, -2, -2}, {-3.5, -4, -3, -4}, {2.4, 2, 3, 2},
        {2.6, 2, 3, 3}, {-0.5, -1, -0.0, -0.0}, {0.0, 0, 0, 0}, {1e300, 1e300, 1e300, 1e300},
    };
    for (const Rounding& c : roundings) {
        EXPECT_EQ(System_Math_Floor(c.value, nullptr), c.floor) << c.value;
        EXPECT_EQ(System_Math_Ceiling(c.value, nullptr), c.ceiling) << c.value;
        EXPECT_EQ(System_Math_Round(c.value, nullptr), c.round) << c.value;
    }
    EXPECT_TRUE(std::isnan(System_Math_Round(nan, nullptr)));
    EXPECT_TRUE(std::isinf(System_Math_Round(std::numeric_limits<double>::infinity(), nullptr)));

    EXPECT_EQ(System_Math_Abs_Int32(-5, nullptr), 5);
    EXPECT_EQ(System_Math_Abs_Int32(std::numeric_limits<int32_t>::max(), nullptr), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(CaughtClass([] { System_Math_Abs_Int32(std::numeric_limits<int32_t>::min(), nullptr); }), "OverflowException");
    EXPECT_EQ(System_Math_Abs_Double(-0.25, nullptr), 0.25);
    EXPECT_EQ(System_Math_Min_Int32_Int32(-3, 2, nullptr), -3);
    EXPECT_EQ(System_Math_Max_Int32_Int32(-3, 2, nullptr), 2);
    EXPECT_TRUE(std::isnan(System_Math_Min_Single_Single(1.0f, std::numeric_limits<float>::quiet_NaN(), nullptr)));
    EXPECT_TRUE(std::isnan(System_Math_Max_Single_Single(std::numeric_limits<float>::quiet_NaN(), 1.0f, nullptr)));
    EXPECT_EQ(System_Math_Max_Single_Single(-1.0f, 2.5f, nullptr), 2.5f);
    EXPECT_EQ(System_Math_Sign(-9, nullptr), -1);
    EXPECT_EQ(System_Math_Sign(0, nullptr), 0);
    EXPECT_EQ(System_Math_Sqrt(2.25, nullptr), 1.5);
    EXPECT_EQ(System_Math_Pow(2.0, 10.0, nullptr), 1024.0);
}

} // namespace

namespace {

TEST_F(CorlibTest, StackAndQueueOrderGrowthAndEmptyErrors)
{
    auto* stack = reinterpret_cast<System_Collections_Generic_Stack_1__Int32_t*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_Collections_Generic_Stack_1__Int32)));
    auto* queue = reinterpret_cast<System_Collections_Generic_Queue_1__Int32_t*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_Collections_Generic_Queue_1__Int32)));
    std::vector<int32_t> popped, dequeued;
    // Interleaved so the queue's ring wraps before it grows.
    for (int32_t i = 0; i < 30; ++i) {
        System_Collections_Generic_Stack_1__Int32_Push(stack, i, nullptr);
        System_Collections_Generic_Queue_1__Int32_Enqueue(queue, i, nullptr);
        if (i % 3 == 2) {
            popped.push_back(System_Collections_Generic_Stack_1__Int32_Pop(stack, nullptr));
            dequeued.push_back(System_Collections_Generic_Queue_1__Int32_Dequeue(queue, nullptr));
        }
    }
    EXPECT_EQ(System_Collections_Generic_Stack_1__Int32_get_Count(stack, nullptr), 20);
    EXPECT_EQ(System_Collections_Generic_Queue_1__Int32_get_Count(queue, nullptr), 20);
    EXPECT_EQ(popped.front(), 2);
    EXPECT_EQ(dequeued, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(System_Collections_Generic_Stack_1__Int32_Peek(stack, nullptr), 28); // 29 was popped last
    EXPECT_EQ(System_Collections_Generic_Queue_1__Int32_Peek(queue, nullptr), 10);
    EXPECT_TRUE(System_Collections_Generic_Queue_1__Int32_Contains(queue, 29, nullptr));
    EXPECT_FALSE(System_Collections_Generic_Queue_1__Int32_Contains(queue, 3, nullptr));
    EXPECT_TRUE(System_Collections_Generic_Stack_1__Int32_Contains(stack, 0, nullptr));
    std::vector<int32_t> rest;
    while (System_Collections_Generic_Queue_1__Int32_get_Count(queue, nullptr) > 0)
        rest.push_back(System_Collections_Generic_Queue_1__Int32_Dequeue(queue, nullptr));
    ASSERT_EQ(rest.size(), 20u);
    for (size_t i = 1; i < rest.size(); ++i)
        EXPECT_LT(rest[i - 1], rest[i]);

    System_Collections_Generic_Stack_1__Int32_Clear(stack, nullptr);
    auto message = [](auto f) -> std::string {
        try {
            f();
        } catch (const ZentuExceptionWrapper& wrapper) {
            return Text(reinterpret_cast<ZentuException*>(wrapper.ex)->message);
        }
        return "";
    };
    EXPECT_EQ(message([&] { System_Collections_Generic_Stack_1__Int32_Pop(stack, nullptr); }), "Stack empty.");
    EXPECT_EQ(message([&] { System_Collections_Generic_Queue_1__Int32_Peek(queue, nullptr); }), "Queue empty.");

    // The shared reference form keeps strings alive across a collection and compares with Equals.
    auto* strings = reinterpret_cast<System_Collections_Generic_Queue_1__Object_t*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_Collections_Generic_Queue_1__Object)));
    for (int i = 0; i < 9; ++i)
        System_Collections_Generic_Queue_1__Object_Enqueue(strings, reinterpret_cast<ManagedObject*>(S(std::to_string(i).c_str())), nullptr);
    ZentuGcCollect();
    EXPECT_TRUE(System_Collections_Generic_Queue_1__Object_Contains(strings, reinterpret_cast<ManagedObject*>(S("8")), nullptr));
    EXPECT_EQ(Text(reinterpret_cast<ManagedString*>(System_Collections_Generic_Queue_1__Object_Dequeue(strings, nullptr))), "0");
}

} // namespace

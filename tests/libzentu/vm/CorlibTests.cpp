// The class library against tables of cases: String, formatting and parsing, StringBuilder, Object's equality and the collections.
#include <algorithm>
#include <cmath>
#include <functional>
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
#include "libzentu/vm/Generic.h"
#include "libzentu/vm/Object.h"
#include "tests/libzentu/fixtures/ManagedItems.h"
#include "tests/libzentu/vm/FixtureRuntime.h"

using namespace zentu::vm;
using namespace zentu::gen;

namespace {

// Every test here runs against one runtime instance. The fixture has no per-test setup or
// teardown, so the managed heap, the cached default comparers and the file-level globals carry
// over from one test to the next. Each test therefore builds its own objects and clears a log
// before reading it.
class CorlibTest : public testing::Test {
protected:
    // GoogleTest calls this static hook before the first test of the suite, not before each one.
    // Work that must be fresh for each test does not belong here.
    static void SetUpTestSuite() { zentu::test::StartFixtureRuntime(); }
};

// Turns a table's text into a managed string, mapping a C++ null to a managed null so that one row
// can express both. Literals are UTF-8: "caf\xc3\xa9" is five bytes but becomes four UTF-16 units.
// Two calls with the same text serve as two separate but equal strings.
ManagedString* S(const char* text) { return text ? ZentuStringNewFromCString(text) : nullptr; }
// Renders null as "<null>", so an assertion can tell a null result from an empty string. The
// length is passed explicitly instead of relying on a terminator.
std::string Text(ManagedString* s) { return s ? zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length) : std::string("<null>"); }
// Instance methods of String take their receiver as System_String_t*, while string arguments stay
// ManagedString*. This only reinterprets the pointer, so a null stays null and is not checked.
System_String_t* This(ManagedString* s) { return reinterpret_cast<System_String_t*>(s); }

// Runs f, discards its result and gives the simple class name of the managed exception it raised,
// or an empty string when it returned normally. Tables can thus use "" as the expected value for
// "no exception". A C++ exception of another type is not caught and fails the test.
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
    // The row "B" / "a" pins ordinal order: U+0042 is below U+0061, so "B" comes first although a
    // dictionary would put it second. A null sorts before any string and equals only another null.
    struct Case {
        const char* a;
        const char* b;
        bool equal;
        int order; // sign of CompareOrdinal
        // Checked only when both strings are non-null, so the false in the rows with a null is a
        // filler and not an expectation.
        bool startsWith;
    } cases[] = {
        {"abc", "abc", true, 0, true},  {"abc", "abd", false, -1, false}, {"abc", "ab", false, 1, true},
        {"", "", true, 0, true},        {"a", "", false, 1, true},        {nullptr, "a", false, -1, false},
        {nullptr, nullptr, true, 0, false}, {"B", "a", false, -1, false},
    };
    // Both operands are made anew for each row, so equality has to come from comparing the text
    // and not from the two pointers being the same.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a ? c.a : "null") + " / " + (c.b ? c.b : "null"));
        ManagedString* a = S(c.a);
        ManagedString* b = S(c.b);
        EXPECT_EQ(System_String_op_Equality_String_String(a, b, nullptr), c.equal);
        const int order = System_String_CompareOrdinal_String_String(a, b, nullptr);
        // Reduces the result to -1, 0 or 1, because an ordinal comparison promises a sign and not
        // a size. A result of -3 gives 0 - 1 = -1.
        EXPECT_EQ((order > 0) - (order < 0), c.order);
        // The static operators above accept null on either side, but an instance method needs a
        // receiver, so rows whose first string is null stop here.
        if (a) {
            EXPECT_EQ(System_String_Equals_Object(This(a), reinterpret_cast<ManagedObject*>(b), nullptr), c.equal);
            // A null argument makes StartsWith raise, as asserted after the loop, so a row with a
            // null second string must not reach the call. No present row pairs a non-null first
            // string with a null second.
            if (b) {
                EXPECT_EQ(System_String_StartsWith_String(This(a), b, nullptr), c.startsWith);
            }
        }
        // Equal strings must hash alike or they would land in different buckets of a dictionary.
        // Unequal strings are not compared, since they may legitimately collide.
        if (c.equal && a && b) {
            EXPECT_EQ(System_String_GetHashCode(This(a), nullptr), System_String_GetHashCode(This(b), nullptr));
        }
    }
    // An argument that is an object but not a string has to give false rather than be read as if
    // it held characters.
    ManagedObject* dog = ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Dog));
    EXPECT_FALSE(System_String_Equals_Object(This(S("Dog")), dog, nullptr));
    EXPECT_EQ(CaughtClass([] { System_String_StartsWith_String(This(S("a")), nullptr, nullptr); }), "ArgumentNullException");

    // Indexes count UTF-16 units and not bytes. In "café" the last letter is unit 3, although it
    // takes up bytes 3 and 4 of the UTF-8 literal. A character that is absent gives -1, also in an
    // empty string.
    struct IndexCase {
        const char* text;
        char16_t value;
        int32_t index;
    } indexes[] = {{"hello", u'l', 2}, {"hello", u'z', -1}, {"", u'a', -1}, {"caf\xc3\xa9", u'\u00e9', 3}};
    for (const IndexCase& c : indexes)
        EXPECT_EQ(System_String_IndexOf_Char(This(S(c.text)), c.value, nullptr), c.index) << c.text;
    EXPECT_TRUE(System_String_IsNullOrEmpty_String(nullptr, nullptr));
    EXPECT_TRUE(System_String_IsNullOrEmpty_String(S(""), nullptr));
    // A blank is content: this method looks at the length and not at whether the characters are
    // white space.
    EXPECT_FALSE(System_String_IsNullOrEmpty_String(S(" "), nullptr));
    // Length is in UTF-16 units, so the five UTF-8 bytes count as four.
    EXPECT_EQ(System_String_get_Length(This(S("caf\xc3\xa9")), nullptr), 4);
}

TEST_F(CorlibTest, StringConcatAndSubstring)
{
    // Null operands count as empty, and two nulls give an empty string instead of null. Text would
    // show a null result as "<null>", so the fourth row would catch the difference.
    struct Concat {
        const char* a;
        const char* b;
        const char* result;
    } concats[] = {{"ab", "cd", "abcd"}, {nullptr, "x", "x"}, {"x", nullptr, "x"}, {nullptr, nullptr, ""}, {"", "", ""}};
    for (const Concat& c : concats)
        EXPECT_EQ(Text(System_String_Concat_String_String(S(c.a), S(c.b), nullptr)), c.result);

    // A start from 0 to the string's length is accepted, and a length from 0 to what remains. For
    // "hello", (5, 0) is the empty tail, while (6, 0) fails although it asks for nothing. The row
    // (1, 0x7fffffff) guards the bounds check itself: start + length is 2147483648, which does not
    // fit in int32, so a check on a wrapped sum would let it through.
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
        // A null result selects the error branch, which keeps valid and failing ranges in one
        // table.
        if (c.result) {
            EXPECT_EQ(Text(System_String_Substring_Int32_Int32(This(S(c.text)), c.start, c.length, nullptr)), c.result);
        } else {
            EXPECT_EQ(CaughtClass([&] { System_String_Substring_Int32_Int32(This(S(c.text)), c.start, c.length, nullptr); }),
                      "ArgumentOutOfRangeException");
        }
    }
}

// Looks a list class up by its type index. The index must name the instantiation whose layout the
// caller casts the new object to, because that cast is unchecked.
ManagedClass* ListOf(int32_t typeIndex) { return ZentuTypeFromIndex(typeIndex); }

TEST_F(CorlibTest, ListOfInt32Operations)
{
    // Allocation and construction are separate steps in this API: the object is made first and its
    // constructor is then called like any other method. The trailing nullptr is the hidden method
    // record that every generated method takes.
    auto* list = reinterpret_cast<System_Collections_Generic_List_1_Int32_t*>(ZentuObjectNew(ListOf(kType_System_Collections_Generic_List_1_Int32)));
    System_Collections_Generic_List_1_Int32_ctor(list, nullptr);
    for (int32_t v : {5, 6, 7, 8, 9, 10})
        System_Collections_Generic_List_1_Int32_Add_T(list, v, nullptr);
    // The list goes from 5,6,7,8,9,10 to 4,5,6,7,8,9,10, so index 3 now holds 7. RemoveAt then has
    // to close the gap, and removing 10 takes the last element, leaving 4,5,6,8,9.
    System_Collections_Generic_List_1_Int32_Insert_Int32_T(list, 0, 4, nullptr);
    System_Collections_Generic_List_1_Int32_RemoveAt_Int32(list, 3, nullptr); // removes 7
    EXPECT_TRUE(System_Collections_Generic_List_1_Int32_Remove_T(list, 10, nullptr));
    // A value that is not found gives false and leaves the list as it was, which the comparison of
    // all the values below confirms.
    EXPECT_FALSE(System_Collections_Generic_List_1_Int32_Remove_T(list, 42, nullptr));
    std::vector<int32_t> values;
    // Reads back through Count and the indexer instead of the backing array, whose capacity can
    // exceed the number of elements in use.
    for (int32_t i = 0; i < System_Collections_Generic_List_1_Int32_get_Count(list, nullptr); ++i)
        values.push_back(System_Collections_Generic_List_1_Int32_get_Item_Int32(list, i, nullptr));
    EXPECT_EQ(values, (std::vector<int32_t>{4, 5, 6, 8, 9}));
    // 8 stood at index 4 before 7 was removed, so 3 shows that the later elements moved down.
    EXPECT_EQ(System_Collections_Generic_List_1_Int32_IndexOf_T(list, 8, nullptr), 3);
    EXPECT_TRUE(System_Collections_Generic_List_1_Int32_Contains_T(list, 9, nullptr));
    EXPECT_FALSE(System_Collections_Generic_List_1_Int32_Contains_T(list, 7, nullptr));
    // The backing array must really be an Int32[] of one dimension, not just storage of the right
    // size, because its class describes the elements to the rest of the runtime.
    EXPECT_EQ(list->_items->object.klass, ZentuClassGetArrayClass(ZentuClassFromName(nullptr, "System", "Int32"), 1));

    // Each call goes one step beyond its valid range. Inserting at Count is a legal append, so
    // that row uses Count + 1, while the indexer and RemoveAt already fail at Count itself.
    struct Bad {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture. They receive the
        // list as their argument and read _size when they are called.
        void (*call)(System_Collections_Generic_List_1_Int32_t*);
    } bad[] = {
        {"get -1", [](auto* l) { System_Collections_Generic_List_1_Int32_get_Item_Int32(l, -1, nullptr); }},
        {"get Count", [](auto* l) { System_Collections_Generic_List_1_Int32_get_Item_Int32(l, l->_size, nullptr); }},
        {"set Count", [](auto* l) { System_Collections_Generic_List_1_Int32_set_Item_Int32_T(l, l->_size, 1, nullptr); }},
        {"insert past Count", [](auto* l) { System_Collections_Generic_List_1_Int32_Insert_Int32_T(l, l->_size + 1, 1, nullptr); }},
        {"remove at Count", [](auto* l) { System_Collections_Generic_List_1_Int32_RemoveAt_Int32(l, l->_size, nullptr); }},
    };
    // The rows share one list. None of the calls may succeed, or the _size that later rows are
    // based on would shift.
    for (const Bad& c : bad)
        EXPECT_EQ(CaughtClass([&] { c.call(list); }), "ArgumentOutOfRangeException") << c.what;

    // Enumerators notice changes through _version, so Clear has to alter it as well as the count.
    // Only a difference is required, not a particular step.
    const int32_t version = list->_version;
    System_Collections_Generic_List_1_Int32_Clear(list, nullptr);
    EXPECT_EQ(System_Collections_Generic_List_1_Int32_get_Count(list, nullptr), 0);
    EXPECT_NE(list->_version, version);
}

TEST_F(CorlibTest, ListOfReferencesUsesEqualsAndKeepsItsElementClass)
{
    // List<object>, the shared code every reference list runs; its array is of the list's own element class.
    ManagedClass* listOfString = ZentuClassFromType(ZentuMetadataGetTypeFromTypeIndex(kType_System_Collections_Generic_List_1_Object));
    // A fatal assertion, because the next line allocates from this class.
    ASSERT_NE(listOfString, nullptr);
    // No constructor is called on this list. The adds below start from the state ZentuObjectNew
    // leaves, in which the list must already work as empty.
    auto* list = reinterpret_cast<System_Collections_Generic_List_1_Object_t*>(ZentuObjectNew(listOfString));
    ManagedString* hello = S("hello");
    System_Collections_Generic_List_1_Object_Add_T(list, reinterpret_cast<ManagedObject*>(hello), nullptr);
    // Null is a legal element. It takes index 1, which the search for null below must return.
    System_Collections_Generic_List_1_Object_Add_T(list, nullptr, nullptr);
    // An equal string that is another object is found through String.Equals.
    EXPECT_EQ(System_Collections_Generic_List_1_Object_IndexOf_T(list, reinterpret_cast<ManagedObject*>(S("hello")), nullptr), 0);
    // Searching for null cannot call Equals on the sought value, so it needs a path of its own.
    EXPECT_EQ(System_Collections_Generic_List_1_Object_IndexOf_T(list, nullptr, nullptr), 1);
    EXPECT_FALSE(System_Collections_Generic_List_1_Object_Contains_T(list, reinterpret_cast<ManagedObject*>(S("other")), nullptr));
    // The list is held only by a local variable here, so the collector has to find it from this
    // frame and then follow it to its array and elements.
    ZentuGcCollect();
    EXPECT_EQ(Text(reinterpret_cast<ManagedString*>(System_Collections_Generic_List_1_Object_get_Item_Int32(list, 0, nullptr))), "hello");
    EXPECT_EQ(ZentuClassGetElementType(list->_items->object.klass), ZentuClassFromName(nullptr, "System", "Object")->byvalType);

    ManagedObject* dog = ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Dog));
    // Object's own Equals compares identity: a dog equals itself, while two dogs made the same way
    // differ. Strings behave otherwise because String overrides it.
    EXPECT_TRUE(System_Object_Equals_Object(reinterpret_cast<System_Object_t*>(dog), dog, nullptr));
    EXPECT_FALSE(System_Object_Equals_Object(reinterpret_cast<System_Object_t*>(dog), ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Dog)), nullptr));
}

} // namespace

namespace {

using IntMap = System_Collections_Generic_Dictionary_2_Int32_Int32_t;
using StringMap = System_Collections_Generic_Dictionary_2_Object_Int32_t;

// Allocates without constructing; the caller must run the constructor of the matching
// instantiation. D and typeIndex have to describe the same dictionary type, since the cast is not
// checked.
template <typename D> D* NewDictionary(int32_t typeIndex)
{
    auto* d = reinterpret_cast<D*>(ZentuObjectNew(ZentuTypeFromIndex(typeIndex)));
    return d;
}

// Drives the dictionary and a std::map through the same operations, so the map supplies every
// expected value and none has to be listed by hand.
TEST_F(CorlibTest, DictionaryOfInt32AgainstAReference)
{
    auto* d = NewDictionary<IntMap>(kType_System_Collections_Generic_Dictionary_2_Int32_Int32);
    System_Collections_Generic_Dictionary_2_Int32_Int32_ctor(d, nullptr);
    std::map<int32_t, int32_t> reference;
    // Adds, overwrites and removes, past several growths; keys that collide in small tables.
    for (int32_t i = 0; i < 200; ++i) {
        // 37 and 101 have no common factor, so the first 101 steps visit each key from -50 to 50
        // once, starting -50, -13, 24. From i = 101 the same sequence repeats, which turns later
        // writes into overwrites and gives the removals something to find.
        const int32_t key = (i * 37) % 101 - 50;
        // Each fifth step removes. At i = 4 the key is -3, which was not added yet, so both sides
        // report false. At i = 104 the key is -40, stored at i = 3, so both report true.
        if (i % 5 == 4) {
            // The map's erase returns the number of entries it removed, 0 or 1, and comparing it
            // with 1 gives the same answer Remove should.
            EXPECT_EQ(System_Collections_Generic_Dictionary_2_Int32_Int32_Remove_TKey(d, key, nullptr), reference.erase(key) == 1) << key;
        } else {
            System_Collections_Generic_Dictionary_2_Int32_Int32_set_Item_TKey_TValue(d, key, i, nullptr);
            reference[key] = i;
        }
    }
    // 80 keys remain: all 101 except the 20 removed in the second pass and the one whose second
    // visit would fall on i = 200, after the loop. A mismatch is fatal, as the lookups below would
    // then only repeat the failure.
    ASSERT_EQ(System_Collections_Generic_Dictionary_2_Int32_Int32_get_Count(d, nullptr), static_cast<int32_t>(reference.size()));
    // The range goes past both ends of -50 to 50, so it includes 19 keys that were never stored as
    // well as those that were removed.
    for (int32_t key = -60; key < 60; ++key) {
        // Starts at -1 so that the 0 expected after a miss proves TryGetValue wrote its out
        // parameter, and did not just leave it alone.
        int32_t value = -1;
        const bool found = System_Collections_Generic_Dictionary_2_Int32_Int32_TryGetValue_TKey_TValueRef(d, key, &value, nullptr);
        auto it = reference.find(key);
        ASSERT_EQ(found, it != reference.end()) << key;
        if (found) {
            EXPECT_EQ(value, it->second) << key;
            EXPECT_EQ(System_Collections_Generic_Dictionary_2_Int32_Int32_get_Item_TKey(d, key, nullptr), it->second);
        } else {
            EXPECT_EQ(value, 0);
            // The indexer has no way to report a miss through its result, so the same missing key
            // raises here where TryGetValue returned false.
            EXPECT_EQ(CaughtClass([&] { System_Collections_Generic_Dictionary_2_Int32_Int32_get_Item_TKey(d, key, nullptr); }),
                      "KeyNotFoundException");
        }
    }
    // The smallest key left in the map, here -50, so it is certainly present in the dictionary
    // when Add is tried with it.
    const int32_t existing = reference.begin()->first;
    // Add refuses a key that is present, in contrast to the indexer, which overwrote such keys in
    // the loop above.
    EXPECT_EQ(CaughtClass([&] { System_Collections_Generic_Dictionary_2_Int32_Int32_Add_TKey_TValue(d, existing, 1, nullptr); }), "ArgumentException");
    System_Collections_Generic_Dictionary_2_Int32_Int32_Clear(d, nullptr);
    EXPECT_EQ(System_Collections_Generic_Dictionary_2_Int32_Int32_get_Count(d, nullptr), 0);
    EXPECT_FALSE(System_Collections_Generic_Dictionary_2_Int32_Int32_ContainsKey_TKey(d, existing, nullptr));
    // A cleared dictionary must still be usable. Leftover bucket links would make this add or the
    // following lookup go wrong.
    System_Collections_Generic_Dictionary_2_Int32_Int32_Add_TKey_TValue(d, 7, 70, nullptr);
    EXPECT_EQ(System_Collections_Generic_Dictionary_2_Int32_Int32_get_Item_TKey(d, 7, nullptr), 70);
}

TEST_F(CorlibTest, DictionaryWithStringKeysUsesTheirEquality)
{
    auto* d = NewDictionary<StringMap>(kType_System_Collections_Generic_Dictionary_2_Object_Int32);
    System_Collections_Generic_Dictionary_2_Object_Int32_ctor(d, nullptr);
    // Makes a new string object on each call, so no lookup below can succeed by comparing
    // references.
    auto key = [](const char* text) { return reinterpret_cast<ManagedObject*>(ZentuStringNewFromCString(text)); };
    // The temporary std::string lives until the end of the whole call expression, long enough for
    // the managed string to be made from its bytes.
    for (int i = 0; i < 40; ++i)
        System_Collections_Generic_Dictionary_2_Object_Int32_Add_TKey_TValue(d, key(("k" + std::to_string(i)).c_str()), i, nullptr);
    // The keys made in the loop are referenced only from inside the dictionary's entries, so the
    // collector must trace the references there, next to plain int values.
    ZentuGcCollect();
    // Other string objects with the same text find the entries.
    EXPECT_EQ(System_Collections_Generic_Dictionary_2_Object_Int32_get_Item_TKey(d, key("k17"), nullptr), 17);
    EXPECT_TRUE(System_Collections_Generic_Dictionary_2_Object_Int32_Remove_TKey(d, key("k3"), nullptr));
    EXPECT_FALSE(System_Collections_Generic_Dictionary_2_Object_Int32_ContainsKey_TKey(d, key("k3"), nullptr));
    System_Collections_Generic_Dictionary_2_Object_Int32_Add_TKey_TValue(d, key("k3"), 300, nullptr); // reuses the freed entry
    EXPECT_EQ(System_Collections_Generic_Dictionary_2_Object_Int32_get_Item_TKey(d, key("k3"), nullptr), 300);
    // 40 entries, less the removed "k3", plus its second insertion. A count that ignored freed
    // entries would be off by one.
    EXPECT_EQ(System_Collections_Generic_Dictionary_2_Object_Int32_get_Count(d, nullptr), 40);
    // Even a mere query with a null key raises, instead of answering that the key is absent.
    EXPECT_EQ(CaughtClass([&] { System_Collections_Generic_Dictionary_2_Object_Int32_ContainsKey_TKey(d, nullptr, nullptr); }),
              "ArgumentNullException");
    EXPECT_EQ(CaughtClass([&] { System_Collections_Generic_Dictionary_2_Object_Int32_set_Item_TKey_TValue(d, nullptr, 1, nullptr); }),
              "ArgumentNullException");
}

} // namespace

namespace {

TEST_F(CorlibTest, MathTable)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4, and likewise -2.5 gives -2
    // and -3.5 gives -4. Rounding away from zero would fail the first and third rows.
    struct Rounding {
        double value;
        double floor;
        double ceiling;
        double round;
    } roundings[] = {
        {2.5, 2, 3, 2}, {3.5, 3, 4, 4}, {-2.5, -3, -2, -2}, {-3.5, -4, -3, -4}, {2.4, 2, 3, 2},
        {2.6, 2, 3, 3}, {-0.5, -1, -0.0, -0.0}, {0.0, 0, 0, 0}, {1e300, 1e300, 1e300, 1e300},
    };
    // The values are compared with ==, for which -0.0 and 0.0 are equal. The row for -0.5
    // therefore checks the magnitude of the result and not the sign of its zero.
    for (const Rounding& c : roundings) {
        EXPECT_EQ(System_Math_Floor_Double(c.value, nullptr), c.floor) << c.value;
        EXPECT_EQ(System_Math_Ceiling_Double(c.value, nullptr), c.ceiling) << c.value;
        EXPECT_EQ(System_Math_Round_Double(c.value, nullptr), c.round) << c.value;
    }
    // NaN compares unequal to itself, so it needs isnan and cannot have a row in the table.
    EXPECT_TRUE(std::isnan(System_Math_Round_Double(nan, nullptr)));
    EXPECT_TRUE(std::isinf(System_Math_Round_Double(std::numeric_limits<double>::infinity(), nullptr)));

    EXPECT_EQ(System_Math_Abs_Int32(-5, nullptr), 5);
    EXPECT_EQ(System_Math_Abs_Int32(std::numeric_limits<int32_t>::max(), nullptr), std::numeric_limits<int32_t>::max());
    // The int32 range is not symmetric: the absolute value of -2147483648 would be 2147483648, one
    // more than the largest int32. The call must raise instead of returning the negative number
    // again.
    EXPECT_EQ(CaughtClass([] { System_Math_Abs_Int32(std::numeric_limits<int32_t>::min(), nullptr); }), "OverflowException");
    EXPECT_EQ(System_Math_Abs_Double(-0.25, nullptr), 0.25);
    EXPECT_EQ(System_Math_Min_Int32_Int32(-3, 2, nullptr), -3);
    EXPECT_EQ(System_Math_Max_Int32_Int32(-3, 2, nullptr), 2);
    // NaN wins from either position. It stands second here and first in the Max case below,
    // because any ordered comparison with NaN is false and a bare "a > b ? a : b" would give an
    // answer that depends on the order of the arguments.
    EXPECT_TRUE(std::isnan(System_Math_Min_Single_Single(1.0f, std::numeric_limits<float>::quiet_NaN(), nullptr)));
    EXPECT_TRUE(std::isnan(System_Math_Max_Single_Single(std::numeric_limits<float>::quiet_NaN(), 1.0f, nullptr)));
    EXPECT_EQ(System_Math_Max_Single_Single(-1.0f, 2.5f, nullptr), 2.5f);
    EXPECT_EQ(System_Math_Sign_Int32(-9, nullptr), -1);
    EXPECT_EQ(System_Math_Sign_Int32(0, nullptr), 0);
    // 2.25 and 1.5 are exact in binary, so comparing for equality without a tolerance is sound.
    EXPECT_EQ(System_Math_Sqrt_Double(2.25, nullptr), 1.5);
    EXPECT_EQ(System_Math_Pow_Double_Double(2.0, 10.0, nullptr), 1024.0);
}

} // namespace

namespace {

TEST_F(CorlibTest, StackAndQueueOrderGrowthAndEmptyErrors)
{
    // Neither the stack nor the queue has a constructor called on it. The first Push and Enqueue
    // must cope with the state ZentuObjectNew leaves.
    auto* stack = reinterpret_cast<System_Collections_Generic_Stack_1_Int32_t*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_Collections_Generic_Stack_1_Int32)));
    auto* queue = reinterpret_cast<System_Collections_Generic_Queue_1_Int32_t*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_Collections_Generic_Queue_1_Int32)));
    std::vector<int32_t> popped, dequeued;
    // Interleaved so the queue's ring wraps before it grows.
    for (int32_t i = 0; i < 30; ++i) {
        System_Collections_Generic_Stack_1_Int32_Push_T(stack, i, nullptr);
        System_Collections_Generic_Queue_1_Int32_Enqueue_T(queue, i, nullptr);
        // True for i = 2, 5, ... 29, ten times in 30 steps, which is why 20 elements remain in
        // each collection. The stack gives back the value just pushed, while the queue gives back
        // its oldest: 0, then 1, and so on to 9.
        if (i % 3 == 2) {
            popped.push_back(System_Collections_Generic_Stack_1_Int32_Pop(stack, nullptr));
            dequeued.push_back(System_Collections_Generic_Queue_1_Int32_Dequeue(queue, nullptr));
        }
    }
    EXPECT_EQ(System_Collections_Generic_Stack_1_Int32_get_Count(stack, nullptr), 20);
    EXPECT_EQ(System_Collections_Generic_Queue_1_Int32_get_Count(queue, nullptr), 20);
    EXPECT_EQ(popped.front(), 2);
    EXPECT_EQ(dequeued, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The next one down is 28, because 28 was pushed at a step that popped nothing.
    EXPECT_EQ(System_Collections_Generic_Stack_1_Int32_Peek(stack, nullptr), 28); // 29 was popped last
    EXPECT_EQ(System_Collections_Generic_Queue_1_Int32_Peek(queue, nullptr), 10);
    // 29 is the newest element and 3 left long ago. The search has to cover the live part of the
    // ring, even where it wraps, and must not match values left behind in vacated slots.
    EXPECT_TRUE(System_Collections_Generic_Queue_1_Int32_Contains_T(queue, 29, nullptr));
    EXPECT_FALSE(System_Collections_Generic_Queue_1_Int32_Contains_T(queue, 3, nullptr));
    EXPECT_TRUE(System_Collections_Generic_Stack_1_Int32_Contains_T(stack, 0, nullptr));
    std::vector<int32_t> rest;
    // Empties the queue, which also sets up the Peek on an empty queue further down.
    while (System_Collections_Generic_Queue_1_Int32_get_Count(queue, nullptr) > 0)
        rest.push_back(System_Collections_Generic_Queue_1_Int32_Dequeue(queue, nullptr));
    ASSERT_EQ(rest.size(), 20u);
    // Strictly rising values among the 20 that remain show that the order survived both the
    // wrapping and the growth of the ring.
    for (size_t i = 1; i < rest.size(); ++i)
        EXPECT_LT(rest[i - 1], rest[i]);

    System_Collections_Generic_Stack_1_Int32_Clear(stack, nullptr);
    // Like CaughtClass, but returns the exception's message. Stack and queue are told apart here
    // by their wording, and an empty string means that nothing was raised.
    auto message = [](auto f) -> std::string {
        try {
            f();
        } catch (const ZentuExceptionWrapper& wrapper) {
            return Text(reinterpret_cast<ZentuException*>(wrapper.ex)->message);
        }
        return "";
    };
    EXPECT_EQ(message([&] { System_Collections_Generic_Stack_1_Int32_Pop(stack, nullptr); }), "Stack empty.");
    EXPECT_EQ(message([&] { System_Collections_Generic_Queue_1_Int32_Peek(queue, nullptr); }), "Queue empty.");

    // The shared reference form keeps strings alive across a collection and compares with Equals.
    auto* strings = reinterpret_cast<System_Collections_Generic_Queue_1_Object_t*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_Collections_Generic_Queue_1_Object)));
    // The queued strings have no other lasting reference, so after the collection they exist only
    // if the collector followed the queue's array.
    for (int i = 0; i < 9; ++i)
        System_Collections_Generic_Queue_1_Object_Enqueue_T(strings, reinterpret_cast<ManagedObject*>(S(std::to_string(i).c_str())), nullptr);
    ZentuGcCollect();
    // This "8" is a new object, so it can match only through Equals.
    EXPECT_TRUE(System_Collections_Generic_Queue_1_Object_Contains_T(strings, reinterpret_cast<ManagedObject*>(S("8")), nullptr));
    EXPECT_EQ(Text(reinterpret_cast<ManagedString*>(System_Collections_Generic_Queue_1_Object_Dequeue(strings, nullptr))), "0");
}

} // namespace

namespace {

// This and the following helpers box a C++ value as the managed primitive of the same size. The
// value is handed over by address, so the type index must agree with the parameter type or the
// wrong number of bytes would be read.
ManagedObject* BoxInt(int32_t v) { return ZentuBox(ZentuTypeFromIndex(kType_System_Int32), &v); }
ManagedObject* BoxLong(int64_t v) { return ZentuBox(ZentuTypeFromIndex(kType_System_Int64), &v); }
ManagedObject* BoxDouble(double v) { return ZentuBox(ZentuTypeFromIndex(kType_System_Double), &v); }
ManagedObject* BoxFloat(float v) { return ZentuBox(ZentuTypeFromIndex(kType_System_Single), &v); }
ManagedObject* BoxBool(bool v) { return ZentuBox(ZentuTypeFromIndex(kType_System_Boolean), &v); }
ManagedObject* BoxChar(char16_t v) { return ZentuBox(ZentuTypeFromIndex(kType_System_Char), &v); }
// Views a string as a plain object for methods that take object parameters; the pointer itself is
// unchanged.
ManagedObject* Obj(ManagedString* s) { return reinterpret_cast<ManagedObject*>(s); }

// Composite formatting: each item is {index[,width][:format]}, with doubled braces standing for
// literal ones. The table always supplies the arguments 2, 3 and 5.
TEST_F(CorlibTest, FormatItemsAlignmentEscapesAndErrors)
{
    // "{{{0}}}" reads as an escaped brace, the item {0} and another escaped brace, giving {2}. A
    // positive width aligns right and a negative one left: {0,5} gives four spaces and 2. The
    // index {3} fails because three arguments end at index 2, and a lone closing brace is as much
    // an error as an unclosed item.
    struct Case {
        const char* format;
        const char* expected; // nullptr: the class of the exception in `error`
        const char* error;
    } cases[] = {
        {"{0}+{1}={2}", "2+3=5", ""},
        {"[{0,5}]", "[    2]", ""},
        {"[{0,-5}]", "[2    ]", ""},
        {"[{0 , 3}]", "[  2]", ""},
        {"{{{0}}}", "{2}", ""},
        {"{1}{1}{0}", "332", ""},
        {"no items", "no items", ""},
        {"{0:D4}", "0002", ""},
        {"{1:X}", "3", ""},
        {"{3}", nullptr, "FormatException"},
        {"{0", nullptr, "FormatException"},
        {"0}", nullptr, "FormatException"},
        {"{-1}", nullptr, "FormatException"},
        {"{a}", nullptr, "FormatException"},
        {"{0,}", nullptr, "FormatException"},
        {"{0:Q}", nullptr, "FormatException"},
        {"{}", nullptr, "FormatException"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        ManagedObject* a = BoxInt(2);
        ManagedObject* b = BoxInt(3);
        ManagedObject* sum = BoxInt(5);
        if (c.expected) {
            EXPECT_EQ(Text(System_String_Format_String_Object_Object_Object(S(c.format), a, b, sum, nullptr)), c.expected);
        } else {
            EXPECT_EQ(CaughtClass([&] { System_String_Format_String_Object_Object_Object(S(c.format), a, b, sum, nullptr); }), c.error);
        }
    }
    // A null format string is refused, and so is a null argument array in the next assertion,
    // while a null single argument is legal and formats as nothing.
    EXPECT_EQ(CaughtClass([] { System_String_Format_String_Object(nullptr, nullptr, nullptr); }), "ArgumentNullException");
    EXPECT_EQ(CaughtClass([] { System_String_Format_String_ObjectArray(S("{0}"), nullptr, nullptr); }), "ArgumentNullException");
    // A null argument formats as empty; strings, objects and boxed structs through their ToString.
    EXPECT_EQ(Text(System_String_Format_String_Object(S("<{0}>"), nullptr, nullptr)), "<>");
    // A string and a boolean ignore their format specifier, so :Q and :zz do no harm here,
    // although {0:Q} with an integer raises in the table above.
    EXPECT_EQ(Text(System_String_Format_String_Object_Object(S("{0:Q}{1:zz}"), Obj(S("s")), BoxBool(false), nullptr)), "sFalse");
    // Dog falls back on the default text, which is the full class name including the namespace.
    EXPECT_EQ(Text(System_String_Format_String_Object_Object(S("{0}/{1}"), Obj(S("ab")), ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Dog)), nullptr)),
              "ab/Fixture.Dog");
    // A boxed struct has to be dispatched to its own ToString, which here yields the fixture's
    // greeting literal. Falling back on the default would print the class name.
    Fixture_Counter_t counter{};
    ManagedObject* boxed = ZentuBox(ZentuTypeFromIndex(kType_Fixture_Counter), &counter);
    EXPECT_EQ(Text(System_String_Format_String_Object(S("{0}"), boxed, nullptr)), Text(ZentuStringLiteralFromIndex(kLiteral_Fixture_Greeting)));

    ManagedArray* args = ZentuArrayNewFromElementClass(ZentuTypeFromIndex(kType_System_Object), 4);
    // Elements lie next to each other, so the address of element 0 serves as an ordinary C++ array
    // of object references.
    auto* slots = static_cast<ManagedObject**>(ZentuArrayGetElementAddress(args, sizeof(ManagedObject*), 0));
    slots[0] = BoxBool(true);
    slots[1] = BoxChar(u'x');
    // Below the int32 minimum, so a path that narrowed the value to 32 bits would print another
    // number.
    slots[2] = BoxLong(-9000000000LL);
    slots[3] = BoxFloat(0.1f);
    EXPECT_EQ(Text(System_String_Format_String_ObjectArray(S("{0} {1} {2} {3}"), args, nullptr)), "True x -9000000000 0.1");
    // Four arguments have the indexes 0 to 3, so 4 is the first one out of range.
    EXPECT_EQ(CaughtClass([&] { System_String_Format_String_ObjectArray(S("{4}"), args, nullptr); }), "FormatException");
    // One argument used twice with different formats. 2.25 is an exact tie and rounds away from
    // zero to 2.3, unlike Math.Round, which goes to even. N0 gives "2", and the width of 6 pads it
    // with five spaces.
    EXPECT_EQ(Text(System_String_Format_String_Object(S("{0:F1}|{0,6:N0}"), BoxDouble(2.25), nullptr)), "2.3|     2");
}

TEST_F(CorlibTest, PrimitiveToStringInvariant)
{
    // A null format selects the ToString overload without arguments. Hexadecimal shows the two's
    // complement bits, so -1 is FFFFFFFF. The precision of D counts digits without the sign, so -7
    // with D3 is -007, and N defaults to two decimals with grouping commas.
    struct IntCase {
        int32_t value;
        const char* format;
        const char* expected;
    } ints[] = {
        {0, nullptr, "0"}, {-42, nullptr, "-42"}, {std::numeric_limits<int32_t>::min(), nullptr, "-2147483648"},
        {255, "X", "FF"}, {255, "x4", "00ff"}, {-1, "X", "FFFFFFFF"}, {-7, "D3", "-007"},
        {1234567, "N", "1,234,567.00"}, {12, "F1", "12.0"}, {5, "G", "5"},
    };
    for (const IntCase& c : ints) {
        // Instance methods of a primitive take a pointer to the unboxed struct, so a local wrapper
        // is enough and nothing is boxed.
        System_Int32_t v{c.value};
        const std::string text = c.format ? Text(System_Int32_ToString_String(&v, S(c.format), nullptr)) : Text(System_Int32_ToString(&v, nullptr));
        EXPECT_EQ(text, c.expected) << c.value << " " << (c.format ? c.format : "");
    }
    // The int64 minimum has no positive counterpart, so its digits cannot be produced by negating
    // it as a signed 64-bit value first.
    System_Int64_t big{std::numeric_limits<int64_t>::min()};
    EXPECT_EQ(Text(System_Int64_ToString(&big, nullptr)), "-9223372036854775808");

    // Without a format a double shows at most 15 significant digits, so 1/3 ends after fifteen
    // threes, while R gives 0.1 + 0.2 all 17 digits it needs to be read back exactly. Fixed
    // formats round the decimal digits: 2.675 is stored slightly below the tie, yet F2 must give
    // 2.68. A negative value that rounds to zero loses its sign, so -0.001 becomes 0.00.
    struct RealCase {
        double value;
        const char* format;
        const char* expected;
    } reals[] = {
        {0.0, nullptr, "0"}, {-0.0, nullptr, "0"}, {1.5, nullptr, "1.5"}, {-2.25, nullptr, "-2.25"},
        {0.1, nullptr, "0.1"}, {1.0 / 3.0, nullptr, "0.333333333333333"}, {1e16, nullptr, "1E+16"},
        {1.5e-5, nullptr, "1.5E-05"}, {123456789012345.0, nullptr, "123456789012345"},
        {std::numeric_limits<double>::quiet_NaN(), nullptr, "NaN"}, {std::numeric_limits<double>::infinity(), nullptr, "Infinity"},
        {-std::numeric_limits<double>::infinity(), nullptr, "-Infinity"},
        {2.675, "F2", "2.68"}, {1.005, "F2", "1.01"}, {0.5, "F0", "1"}, {-0.001, "F2", "0.00"}, {9.999, "F2", "10.00"},
        {0.1 + 0.2, "R", "0.30000000000000004"}, {0.5, "R", "0.5"}, {1234.5, "N1", "1,234.5"}, {0.0001, "F", "0.00"}, {3.0, "F3", "3.000"}, {1234.5678, "G6", "1234.57"},
    };
    for (const RealCase& c : reals) {
        System_Double_t v{c.value};
        const std::string text = c.format ? Text(System_Double_ToString_String(&v, S(c.format), nullptr)) : Text(System_Double_ToString(&v, nullptr));
        EXPECT_EQ(text, c.expected) << c.value << " " << (c.format ? c.format : "");
    }
    // A float shows 7 significant digits, so 3.14159274 is rounded to 3.141593.
    System_Single_t f{3.14159274f};
    EXPECT_EQ(Text(System_Single_ToString(&f, nullptr)), "3.141593");
    System_Boolean_t yes{true}, no{false};
    EXPECT_EQ(Text(System_Boolean_ToString(&yes, nullptr)), "True");
    EXPECT_EQ(Text(System_Boolean_ToString(&no, nullptr)), "False");
    // A single UTF-16 unit that Text turns into two UTF-8 bytes.
    System_Char_t c{u'\u00e9'};
    EXPECT_EQ(Text(System_Char_ToString(&c, nullptr)), "\xc3\xa9");
}

TEST_F(CorlibTest, ParsePrimitivesAndTheirErrors)
{
    // An empty error marks input that must parse. Blanks around the number are allowed but not
    // inside it. Digits that are well formed but too large raise OverflowException, as 2147483648
    // does, while malformed text raises FormatException.
    struct IntCase {
        const char* text;
        int32_t value;
        const char* error;
    } ints[] = {
        {"0", 0, ""}, {"  42 ", 42, ""}, {"-17", -17, ""}, {"+8", 8, ""}, {"2147483647", 2147483647, ""},
        {"-2147483648", std::numeric_limits<int32_t>::min(), ""}, {"2147483648", 0, "OverflowException"},
        {"-2147483649", 0, "OverflowException"}, {"99999999999999999999", 0, "OverflowException"},
        {"", 0, "FormatException"}, {" ", 0, "FormatException"}, {"-", 0, "FormatException"}, {"1a", 0, "FormatException"},
        {"1 2", 0, "FormatException"}, {"1.0", 0, "FormatException"}, {"--1", 0, "FormatException"}, {nullptr, 0, "ArgumentNullException"},
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.text ? c.text : "null");
        // Starts at a value no row expects, so both the parsed number and the 0 expected on
        // failure prove that TryParse wrote it.
        int32_t parsed = -1;
        if (*c.error == '\0') {
            EXPECT_EQ(System_Int32_Parse_String(S(c.text), nullptr), c.value);
            EXPECT_TRUE(System_Int32_TryParse_String_Int32Ref(S(c.text), &parsed, nullptr));
            EXPECT_EQ(parsed, c.value);
        } else {
            EXPECT_EQ(CaughtClass([&] { System_Int32_Parse_String(S(c.text), nullptr); }), c.error);
            // TryParse turns each of the errors, including the null string, into false, and sets
            // the out value to 0 instead of raising.
            EXPECT_FALSE(System_Int32_TryParse_String_Int32Ref(S(c.text), &parsed, nullptr));
            EXPECT_EQ(parsed, 0);
        }
    }
    EXPECT_EQ(System_Int64_Parse_String(S("-9223372036854775808"), nullptr), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(System_Int64_Parse_String(S("9000000000"), nullptr), 9000000000LL);
    // One more than the largest int64, 9223372036854775807. The minimum parsed above has this same
    // magnitude, so the limit depends on the sign.
    EXPECT_EQ(CaughtClass([] { System_Int64_Parse_String(S("9223372036854775808"), nullptr); }), "OverflowException");
    EXPECT_EQ(CaughtClass([] { System_Int64_Parse_String(S("x"), nullptr); }), "FormatException");

    // Too small and too large are treated differently: 1e-400 quietly becomes 0, while 1e400
    // raises OverflowException. Digits may be missing on one side of the point but not on both.
    // Hexadecimal text such as 0x10, which C's strtod accepts, is a format error here, and a comma
    // is not a decimal point.
    struct RealCase {
        const char* text;
        double value;
        const char* error;
    } reals[] = {
        {"1.5", 1.5, ""}, {" -0.25 ", -0.25, ""}, {".5", 0.5, ""}, {"5.", 5.0, ""}, {"1e3", 1000.0, ""}, {"2.5E-2", 0.025, ""},
        {"+7", 7.0, ""}, {"Infinity", std::numeric_limits<double>::infinity(), ""}, {"-Infinity", -std::numeric_limits<double>::infinity(), ""},
        {"1e-400", 0.0, ""}, {"1e400", 0, "OverflowException"}, {"-1e400", 0, "OverflowException"}, {"", 0, "FormatException"}, {".", 0, "FormatException"}, {"1e", 0, "FormatException"},
        {"1,5", 0, "FormatException"}, {"abc", 0, "FormatException"}, {"0x10", 0, "FormatException"}, {nullptr, 0, "ArgumentNullException"},
    };
    for (const RealCase& c : reals) {
        SCOPED_TRACE(c.text ? c.text : "null");
        // The parsed double is compared exactly, so a result one bit away from the literal fails.
        if (*c.error == '\0')
            EXPECT_EQ(System_Double_Parse_String(S(c.text), nullptr), c.value);
        else
            EXPECT_EQ(CaughtClass([&] { System_Double_Parse_String(S(c.text), nullptr); }), c.error);
    }
    // Kept out of the table because NaN would fail an equality check even against itself.
    EXPECT_TRUE(std::isnan(System_Double_Parse_String(S("NaN"), nullptr)));
}

} // namespace

namespace {

using Builder = System_Text_StringBuilder_t;

// A null text selects the constructor without arguments, which lets the table cover both ways of
// making a builder. The constructor taking a string is not exercised with null here.
Builder* NewBuilder(const char* text)
{
    auto* b = reinterpret_cast<Builder*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_Text_StringBuilder)));
    if (text)
        System_Text_StringBuilder_ctor_String(b, S(text), nullptr);
    else
        System_Text_StringBuilder_ctor(b, nullptr);
    return b;
}

// Goes through the managed ToString, so each check also covers the builder's conversion to a
// string.
std::string BuilderText(Builder* b) { return Text(System_Text_StringBuilder_ToString(b, nullptr)); }

TEST_F(CorlibTest, StringBuilderEdits)
{
    // Positions behave like gaps between characters: for "held", inserting at 4 appends and at 5
    // raises. Remove(6, 0) on six characters is legal, while Remove(4, 3) fails as 4 + 3 = 7
    // exceeds 6. Replace does not scan its own output, so "aaa" with "a" replaced by "aa" gives
    // six characters and stops.
    struct Case {
        const char* start;
        // Makes one edit on the builder it is given. The table passes it through as is, so an edit
        // may chain calls, as the row with two Append_Char calls does by using the returned
        // builder.
        std::function<void(Builder*)> edit;
        const char* expected; // nullptr: the edit throws `error`
        const char* error;
    } cases[] = {
        {nullptr, [](Builder* b) { System_Text_StringBuilder_Append_String(b, S("ab"), nullptr); }, "ab", ""},
        {"x", [](Builder* b) { System_Text_StringBuilder_Append_String(b, nullptr, nullptr); }, "x", ""},
        {"n=", [](Builder* b) { System_Text_StringBuilder_Append_Int32(b, -12, nullptr); }, "n=-12", ""},
        {"a", [](Builder* b) { System_Text_StringBuilder_Append_Char(System_Text_StringBuilder_Append_Char(b, u'b', nullptr), u'c', nullptr); }, "abc", ""},
        {"", [](Builder* b) { System_Text_StringBuilder_AppendFormat_String_Object(b, S("[{0,3}]"), BoxInt(7), nullptr); }, "[  7]", ""},
        {"", [](Builder* b) { System_Text_StringBuilder_AppendFormat_String_Object(b, S("{1}"), BoxInt(7), nullptr); }, nullptr, "FormatException"},
        {"held", [](Builder* b) { System_Text_StringBuilder_Insert_Int32_String(b, 0, S(">"), nullptr); }, ">held", ""},
        {"held", [](Builder* b) { System_Text_StringBuilder_Insert_Int32_String(b, 4, S("!"), nullptr); }, "held!", ""},
        {"held", [](Builder* b) { System_Text_StringBuilder_Insert_Int32_String(b, 2, S("--"), nullptr); }, "he--ld", ""},
        {"held", [](Builder* b) { System_Text_StringBuilder_Insert_Int32_String(b, 5, S("x"), nullptr); }, nullptr, "ArgumentOutOfRangeException"},
        {"held", [](Builder* b) { System_Text_StringBuilder_Insert_Int32_String(b, -1, S("x"), nullptr); }, nullptr, "ArgumentOutOfRangeException"},
        {"abcdef", [](Builder* b) { System_Text_StringBuilder_Remove_Int32_Int32(b, 1, 3, nullptr); }, "aef", ""},
        {"abcdef", [](Builder* b) { System_Text_StringBuilder_Remove_Int32_Int32(b, 6, 0, nullptr); }, "abcdef", ""},
        {"abcdef", [](Builder* b) { System_Text_StringBuilder_Remove_Int32_Int32(b, 4, 3, nullptr); }, nullptr, "ArgumentOutOfRangeException"},
        {"abcdef", [](Builder* b) { System_Text_StringBuilder_Remove_Int32_Int32(b, -1, 1, nullptr); }, nullptr, "ArgumentOutOfRangeException"},
        {"aaa", [](Builder* b) { System_Text_StringBuilder_Replace_String_String(b, S("a"), S("aa"), nullptr); }, "aaaaaa", ""},
        {"a-b-c", [](Builder* b) { System_Text_StringBuilder_Replace_String_String(b, S("-"), nullptr, nullptr); }, "abc", ""},
        {"abab", [](Builder* b) { System_Text_StringBuilder_Replace_String_String(b, S("ab"), S("x"), nullptr); }, "xx", ""},
        {"a", [](Builder* b) { System_Text_StringBuilder_Replace_String_String(b, nullptr, S("x"), nullptr); }, nullptr, "ArgumentNullException"},
        {"a", [](Builder* b) { System_Text_StringBuilder_Replace_String_String(b, S(""), S("x"), nullptr); }, nullptr, "ArgumentException"},
        {"abc", [](Builder* b) { System_Text_StringBuilder_Clear(b, nullptr); }, "", ""},
        {"abc", [](Builder* b) { System_Text_StringBuilder_set_Length_Int32(b, 1, nullptr); }, "a", ""},
        {"abc", [](Builder* b) { System_Text_StringBuilder_set_Length_Int32(b, -1, nullptr); }, nullptr, "ArgumentOutOfRangeException"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start ? c.start : "<new>") + " -> " + (c.expected ? c.expected : c.error));
        Builder* b = NewBuilder(c.start);
        // Kept for the failing rows, where the text afterwards must equal this. An edit therefore
        // has to validate its arguments before it changes anything.
        const std::string before = BuilderText(b);
        if (c.expected) {
            c.edit(b);
            EXPECT_EQ(BuilderText(b), c.expected);
            // The expected texts are plain ASCII, so their size in bytes equals the builder's
            // length in UTF-16 units. A row with other characters would break this comparison.
            EXPECT_EQ(System_Text_StringBuilder_get_Length(b, nullptr), static_cast<int32_t>(std::string(c.expected).size()));
        } else {
            EXPECT_EQ(CaughtClass([&] { c.edit(b); }), c.error);
            EXPECT_EQ(BuilderText(b), before);
        }
    }
    // Growth past several buffers keeps every unit; lengthening pads with U+0000.
    Builder* b = NewBuilder(nullptr);
    std::string expected;
    // Appends 200 single digits, so the expected text is 0123456789 repeated twenty times and a
    // lost or doubled unit would show up as a shift.
    for (int i = 0; i < 200; ++i) {
        System_Text_StringBuilder_Append_Int32(b, i % 10, nullptr);
        expected += static_cast<char>('0' + i % 10);
    }
    EXPECT_EQ(BuilderText(b), expected);
    Builder* padded = NewBuilder("ab");
    // Lengthening from 2 to 4 adds two units. set_Length can thus grow the text as well as cut it,
    // as the row from "abc" to "a" does.
    System_Text_StringBuilder_set_Length_Int32(padded, 4, nullptr);
    ManagedString* text = System_Text_StringBuilder_ToString(padded, nullptr);
    // Must hold before the units at 2 and 3 are read. They are inspected directly, since comparing
    // with a C string would end at the first U+0000.
    ASSERT_EQ(text->length, 4);
    EXPECT_EQ(text->chars[2], u'\0');
    EXPECT_EQ(text->chars[3], u'\0');
}

} // namespace

namespace {

// Builds a managed char[] from a literal. A null pointer gives a null array, which Split and the
// trims treat as "use white space", so it must stay distinct from the empty array that u"" gives.
ManagedArray* Chars(const char16_t* units)
{
    if (!units)
        return nullptr;
    // Counts up to the terminating zero, so U+0000 cannot be one of the characters.
    const int32_t n = static_cast<int32_t>(std::char_traits<char16_t>::length(units));
    ManagedArray* array = ZentuArrayNewFromElementClass(ZentuTypeFromIndex(kType_System_Char), n);
    for (int32_t i = 0; i < n; ++i)
        *static_cast<char16_t*>(ZentuArrayGetElementAddress(array, sizeof(char16_t), i)) = units[i];
    return array;
}

// Converts a managed string[] for comparison with a vector. The array must not be null, but null
// elements are fine and show up as "<null>".
std::vector<std::string> Strings(ManagedArray* array)
{
    std::vector<std::string> out;
    // The cast keeps the comparison with the int32 index signed.
    for (int32_t i = 0; i < static_cast<int32_t>(array->length); ++i)
        out.push_back(Text(*static_cast<ManagedString**>(ZentuArrayGetElementAddress(array, sizeof(ManagedString*), i))));
    return out;
}

// Search, replacement and invariant case mapping all work by ordinal units here, so "C" is not
// found in "abc".
TEST_F(CorlibTest, StringSearchReplaceAndCase)
{
    // An empty value is found at index 0 and ends every string. In "aab" the search for "ab" fails
    // at 0 after matching one unit and must go on from 1.
    struct Case {
        const char* text;
        const char* value;
        int32_t indexOf;
        bool endsWith;
    } searches[] = {
        {"hello world", "o", 4, false}, {"hello world", "world", 6, true}, {"hello", "", 0, true},
        {"abc", "abcd", -1, false}, {"aab", "ab", 1, true}, {"", "", 0, true}, {"abc", "C", -1, false},
    };
    for (const Case& c : searches) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.value);
        EXPECT_EQ(System_String_IndexOf_String(This(S(c.text)), S(c.value), nullptr), c.indexOf);
        // Contains has no column of its own: it must be true exactly when IndexOf finds a
        // position.
        EXPECT_EQ(System_String_Contains_String(This(S(c.text)), S(c.value), nullptr), c.indexOf >= 0);
        EXPECT_EQ(System_String_EndsWith_String(This(S(c.text)), S(c.value), nullptr), c.endsWith);
    }
    // The letters l stand at 2 and 3 in "hello", so 3 tells this search apart from IndexOf, which
    // gives 2.
    EXPECT_EQ(System_String_LastIndexOf_Char(This(S("hello")), u'l', nullptr), 3);
    EXPECT_EQ(System_String_LastIndexOf_Char(This(S("hello")), u'z', nullptr), -1);
    EXPECT_EQ(CaughtClass([] { System_String_IndexOf_String(This(S("a")), nullptr, nullptr); }), "ArgumentNullException");
    EXPECT_EQ(CaughtClass([] { System_String_Contains_String(This(S("a")), nullptr, nullptr); }), "ArgumentNullException");
    EXPECT_EQ(CaughtClass([] { System_String_EndsWith_String(This(S("a")), nullptr, nullptr); }), "ArgumentNullException");

    // Matches are taken from the left and do not overlap: in "aaa" the first two letters become
    // "b" and the third is left over, giving "ba". A null replacement deletes the matches.
    struct ReplaceCase {
        const char* text;
        const char* oldValue;
        const char* newValue;
        const char* expected;
    } replaces[] = {
        {"a.b.c", ".", "::", "a::b::c"}, {"aaa", "aa", "b", "ba"}, {"abc", "x", "y", "abc"},
        {"abcabc", "bc", nullptr, "aa"}, {"aa", "a", "aa", "aaaa"},
    };
    for (const ReplaceCase& c : replaces)
        EXPECT_EQ(Text(System_String_Replace_String_String(This(S(c.text)), S(c.oldValue), S(c.newValue), nullptr)), c.expected) << c.text;
    // A null old value and an empty one are different errors. Nothing could sensibly be replaced
    // for an empty one, as it matches at every position.
    EXPECT_EQ(CaughtClass([] { System_String_Replace_String_String(This(S("a")), nullptr, S("b"), nullptr); }), "ArgumentNullException");
    EXPECT_EQ(CaughtClass([] { System_String_Replace_String_String(This(S("a")), S(""), S("b"), nullptr); }), "ArgumentException");

    // The last letter, U+00FF, has its capital at U+0178, outside Latin-1, so adding or
    // subtracting a fixed offset is not enough.
    EXPECT_EQ(Text(System_String_ToUpperInvariant(This(S("abc-XYZ caf\xc3\xa9 \xc3\xbf")), nullptr)), "ABC-XYZ CAF\xc3\x89 \xc5\xb8");
    // The multiplication sign U+00D7 lies among the Latin-1 capitals but is not a letter. Mapping
    // the whole range by an offset would wrongly turn it into the division sign.
    EXPECT_EQ(Text(System_String_ToLowerInvariant(This(S("ABC-xyz \xc3\x89\xc3\x97")), nullptr)), "abc-xyz \xc3\xa9\xc3\x97");
    EXPECT_EQ(System_String_CompareTo_String(This(S("a")), S("b"), nullptr), -1);
    EXPECT_EQ(System_String_CompareTo_String(This(S("b")), S("a"), nullptr), 1);
    EXPECT_EQ(System_String_CompareTo_String(This(S("a")), S("a"), nullptr), 0);
    // Any string sorts after null, so comparing with null gives 1 instead of raising.
    EXPECT_EQ(System_String_CompareTo_String(This(S("a")), nullptr, nullptr), 1);
}

TEST_F(CorlibTest, StringSplitTrimPadJoin)
{
    // Empty pieces are kept, so a lone separator gives two empty strings and an empty text gives
    // one. Null separators split at white space, while "abc" with an empty separator array
    // contains nothing to split at and comes back whole.
    struct SplitCase {
        const char* text;
        const char16_t* separators;
        std::vector<std::string> pieces;
    } splits[] = {
        {"a,b,c", u",", {"a", "b", "c"}}, {"a,,b", u",", {"a", "", "b"}}, {",", u",", {"", ""}}, {"", u",", {""}},
        {"a b\tc", nullptr, {"a", "b", "c"}}, {"a;b,c", u",;", {"a", "b", "c"}}, {"abc", u"", {"abc"}},
    };
    for (const SplitCase& c : splits)
        EXPECT_EQ(Strings(System_String_Split_CharArray(This(S(c.text)), Chars(c.separators), nullptr)), c.pieces) << c.text;

    // A null set trims white space, including tabs and line breaks. In the row of blanks all three
    // results are empty, so trimming from one end must stop at the other end of the string.
    struct TrimCase {
        const char* text;
        const char16_t* set;
        const char* both;
        const char* start;
        const char* end;
    } trims[] = {
        {"  a b  ", nullptr, "a b", "a b  ", "  a b"}, {"\t\n x \r", nullptr, "x", "x \r", "\t\n x"}, {"   ", nullptr, "", "", ""},
        {"xxaxx", u"x", nullptr, "axx", "xxa"}, {"abc", u"", "abc", "abc", "abc"},
    };
    for (const TrimCase& c : trims) {
        SCOPED_TRACE(c.text);
        // Trim takes no set of characters, so the row that trims "x" has no expectation for it and
        // leaves this column null.
        if (c.both) {
            EXPECT_EQ(Text(System_String_Trim(This(S(c.text)), nullptr)), c.both);
        }
        EXPECT_EQ(Text(System_String_TrimStart_CharArray(This(S(c.text)), Chars(c.set), nullptr)), c.start);
        EXPECT_EQ(Text(System_String_TrimEnd_CharArray(This(S(c.text)), Chars(c.set), nullptr)), c.end);
    }

    // The number is the total width and not the amount of padding: "7" gets two blanks to reach 3.
    // Text that is already wider comes back uncut, as the "long" case shows, and a negative width
    // raises.
    EXPECT_EQ(Text(System_String_PadLeft_Int32(This(S("7")), 3, nullptr)), "  7");
    EXPECT_EQ(Text(System_String_PadRight_Int32(This(S("7")), 3, nullptr)), "7  ");
    EXPECT_EQ(Text(System_String_PadLeft_Int32(This(S("long")), 2, nullptr)), "long");
    EXPECT_EQ(CaughtClass([] { System_String_PadLeft_Int32(This(S("a")), -1, nullptr); }), "ArgumentOutOfRangeException");

    // Holds a null in the middle. Join counts it as empty but still writes both separators, giving
    // "a, , c". A null separator counts as empty too, so the second join gives just "ac".
    ManagedArray* parts = ZentuArrayNewFromElementClass(ZentuTypeFromIndex(kType_System_String), 3);
    auto* slots = static_cast<ManagedString**>(ZentuArrayGetElementAddress(parts, sizeof(ManagedString*), 0));
    slots[0] = S("a");
    slots[1] = nullptr;
    slots[2] = S("c");
    EXPECT_EQ(Text(System_String_Join_String_StringArray(S(", "), parts, nullptr)), "a, , c");
    EXPECT_EQ(Text(System_String_Join_String_StringArray(nullptr, parts, nullptr)), "ac");
    EXPECT_EQ(CaughtClass([] { System_String_Join_String_StringArray(S(","), nullptr, nullptr); }), "ArgumentNullException");
}

} // namespace

namespace {

TEST_F(CorlibTest, HashSetOfInt32AgainstAReference)
{
    auto* set = reinterpret_cast<System_Collections_Generic_HashSet_1_Int32_t*>(
        ZentuObjectNew(ZentuTypeFromIndex(kType_System_Collections_Generic_HashSet_1_Int32)));
    System_Collections_Generic_HashSet_1_Int32_ctor(set, nullptr);
    // Used as a plain set of keys; the bool carries no information. Its size and its membership
    // are the expected answers at each step.
    std::map<int32_t, bool> reference;
    // A pseudo-random walk of adds and removes over a small range, with collisions and regrowth.
    uint32_t seed = 12345;
    for (int step = 0; step < 2000; ++step) {
        // A linear congruential generator: unsigned arithmetic wraps modulo 2^32, and the fixed
        // seed makes each run repeat the same walk, so a failing step can be reproduced from its
        // number.
        seed = seed * 1103515245u + 12345u;
        // Drops the low 8 bits, which repeat quickly in such generators, and maps the rest to -40
        // through 56. The first seed is 3554416254; shifted it is 13884438, whose remainder by 97
        // is 52, so the first value is 12.
        const int32_t value = static_cast<int32_t>((seed >> 8) % 97) - 40;
        // Read before the map is changed, because both branches need to know whether the value was
        // there before the operation.
        const bool present = reference.count(value) != 0;
        // About a third of the steps remove, using higher bits than those that picked the value.
        // Adds prevail, so the set fills up while still going through many removals.
        if ((seed >> 20) % 3 == 0) {
            EXPECT_EQ(System_Collections_Generic_HashSet_1_Int32_Remove_T(set, value, nullptr), present) << step;
            reference.erase(value);
        } else {
            // Add reports whether the value was new, the opposite of present.
            EXPECT_EQ(System_Collections_Generic_HashSet_1_Int32_Add_T(set, value, nullptr), !present) << step;
            reference[value] = true;
        }
        // Compared after each step and fatal, so a failure names the first step at which the two
        // sets disagree.
        ASSERT_EQ(System_Collections_Generic_HashSet_1_Int32_get_Count(set, nullptr), static_cast<int32_t>(reference.size())) << step;
    }
    // Probes five values beyond either end of the walk's range, so values that were never added
    // are covered too.
    for (int32_t v = -45; v < 62; ++v)
        EXPECT_EQ(System_Collections_Generic_HashSet_1_Int32_Contains_T(set, v, nullptr), reference.count(v) != 0) << v;
    System_Collections_Generic_HashSet_1_Int32_Clear(set, nullptr);
    EXPECT_EQ(System_Collections_Generic_HashSet_1_Int32_get_Count(set, nullptr), 0);
    EXPECT_FALSE(System_Collections_Generic_HashSet_1_Int32_Contains_T(set, 1, nullptr));
    // The int32 minimum stays negative when negated, so a bucket index derived from its hash by
    // taking an absolute value would go wrong.
    EXPECT_TRUE(System_Collections_Generic_HashSet_1_Int32_Add_T(set, std::numeric_limits<int32_t>::min(), nullptr));
    EXPECT_TRUE(System_Collections_Generic_HashSet_1_Int32_Contains_T(set, std::numeric_limits<int32_t>::min(), nullptr));
}

TEST_F(CorlibTest, HashSetOfStringsUsesTheirEqualityAndAcceptsNull)
{
    auto* set = reinterpret_cast<System_Collections_Generic_HashSet_1_Object_t*>(
        ZentuObjectNew(ZentuTypeFromIndex(kType_System_Collections_Generic_HashSet_1_Object)));
    System_Collections_Generic_HashSet_1_Object_ctor(set, nullptr);
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(System_Collections_Generic_HashSet_1_Object_Add_T(set, Obj(S(std::to_string(i).c_str())), nullptr));
    // The message of the whole test rests on equality by text: this "7" is another object than the
    // one stored.
    EXPECT_FALSE(System_Collections_Generic_HashSet_1_Object_Add_T(set, Obj(S("7")), nullptr)); // an equal, distinct string
    EXPECT_TRUE(System_Collections_Generic_HashSet_1_Object_Contains_T(set, Obj(S("19")), nullptr));
    // Null must be absent until it is added. Unused slots may hold a null reference, and the
    // lookup must not take one for an entry.
    EXPECT_FALSE(System_Collections_Generic_HashSet_1_Object_Contains_T(set, nullptr, nullptr));
    // Unlike the dictionary's keys, a set accepts null as an ordinary member: it can be added
    // once, is refused the second time and is then found.
    EXPECT_TRUE(System_Collections_Generic_HashSet_1_Object_Add_T(set, nullptr, nullptr));
    EXPECT_FALSE(System_Collections_Generic_HashSet_1_Object_Add_T(set, nullptr, nullptr));
    EXPECT_TRUE(System_Collections_Generic_HashSet_1_Object_Contains_T(set, nullptr, nullptr));
    EXPECT_TRUE(System_Collections_Generic_HashSet_1_Object_Remove_T(set, Obj(S("3")), nullptr));
    EXPECT_FALSE(System_Collections_Generic_HashSet_1_Object_Remove_T(set, Obj(S("3")), nullptr));
    EXPECT_FALSE(System_Collections_Generic_HashSet_1_Object_Contains_T(set, Obj(S("3")), nullptr));
    // Twenty strings plus null, less "3", gives 20 again. The next add makes it 21.
    EXPECT_EQ(System_Collections_Generic_HashSet_1_Object_get_Count(set, nullptr), 20);
    // The slot freed by the removal is reused.
    EXPECT_TRUE(System_Collections_Generic_HashSet_1_Object_Add_T(set, Obj(S("new")), nullptr));
    EXPECT_TRUE(System_Collections_Generic_HashSet_1_Object_Contains_T(set, Obj(S("new")), nullptr));
    EXPECT_EQ(System_Collections_Generic_HashSet_1_Object_get_Count(set, nullptr), 21);
}

} // namespace

namespace {

using IntList = System_Collections_Generic_List_1_Int32_t;

// The method in an interface's slot of the object's class, as a caller through the interface finds it.
const ZentuMethod* InterfaceMethod(ManagedObject* object, ManagedClass* interfaceClass, uint16_t slot)
{
    // A class's vtable holds a run of slots for each interface it implements. The offset says
    // where that run starts, and slot counts from there, so the entry is at offset + slot. A
    // negative offset means that the class does not implement the interface.
    const int32_t offset = ZentuClassGetInterfaceOffset(object->klass, interfaceClass);
    // A non-fatal check, since GoogleTest's fatal assertions need a function returning void. The
    // null returned below lets the caller give up without indexing the vtable.
    EXPECT_GE(offset, 0) << interfaceClass->name;
    return offset < 0 ? nullptr : object->klass->vtable[offset + slot];
}

// Calls a method without parameters that returns a reference. The method record is passed twice
// over: its pointer is the code to run, and it is itself the hidden last argument. The cast is
// right only for methods with exactly this signature.
ManagedObject* CallObject(ManagedObject* object, const ZentuMethod* m)
{
    return reinterpret_cast<ManagedObject* (*)(ManagedObject*, const ZentuMethod*)>(m->methodPointer)(object, m);
}

// The same convention for a method returning bool. It is separate because the return type is part
// of the function pointer's type.
bool CallBool(ManagedObject* object, const ZentuMethod* m)
{
    return reinterpret_cast<bool (*)(ManagedObject*, const ZentuMethod*)>(m->methodPointer)(object, m);
}

// Walks any enumerable through IEnumerable.GetEnumerator, IEnumerator.MoveNext and the boxed Current.
zentu::test::ManagedItems Enumerate(ManagedObject* enumerable)
{
    // These are the non-generic interfaces, so one walker serves lists and sets of any element
    // type. Value elements arrive boxed and references arrive as they are.
    ManagedClass* enumerableClass = ZentuTypeFromIndex(kType_System_Collections_IEnumerable);
    ManagedClass* enumeratorClass = ZentuTypeFromIndex(kType_System_Collections_IEnumerator);
    zentu::test::ManagedItems items;
    const ZentuMethod* get = InterfaceMethod(enumerable, enumerableClass, kSlot_System_Collections_IEnumerable_GetEnumerator);
    // InterfaceMethod has already recorded the failure, so an empty result is enough here; going
    // on would call through null.
    if (!get)
        return items;
    ManagedObject* enumerator = CallObject(enumerable, get);
    const ZentuMethod* moveNext = InterfaceMethod(enumerator, enumeratorClass, kSlot_System_Collections_IEnumerator_MoveNext);
    const ZentuMethod* current = InterfaceMethod(enumerator, enumeratorClass, kSlot_System_Collections_IEnumerator_get_Current);
    if (!moveNext || !current)
        return items;
    // MoveNext comes before Current, since a new enumerator stands before the first element.
    while (CallBool(enumerator, moveNext))
        items.push_back(CallObject(enumerator, current));
    EXPECT_FALSE(CallBool(enumerator, moveNext)); // stays at the end
    // Past the end there is no current element, and the non-generic Current has to say so by
    // raising. This and the check above run for every collection that is walked, empty ones
    // included.
    EXPECT_EQ(CaughtClass([&] { CallObject(enumerator, current); }), "InvalidOperationException");
    return items;
}

// Each item must be a boxed Int32, as the unboxed address is read as int32_t without a check.
std::vector<int32_t> Ints(const zentu::test::ManagedItems& boxes)
{
    std::vector<int32_t> values;
    for (ManagedObject* box : boxes)
        values.push_back(*static_cast<int32_t*>(ZentuUnbox(box)));
    return values;
}

// The instance of a generic interface over the same arguments as the collection's class.
ManagedClass* InterfaceOver(int32_t typeDefinition, ManagedObject* collection)
{
    // Takes the type arguments from the collection's own class: for a List<int> and the definition
    // of IList<T> this gives IList<int>. The object's class must be a generic instance, because
    // genericClass is followed without a check.
    return ZentuGenericClassGetClass(ZentuGenericClassGet(typeDefinition, collection->klass->genericClass->context.classInst));
}

// Makes a constructed List<int> and fills it through Add, so even an empty initializer list gives
// a usable list.
IntList* NewIntList(std::initializer_list<int32_t> values)
{
    auto* list = reinterpret_cast<IntList*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_Collections_Generic_List_1_Int32)));
    System_Collections_Generic_List_1_Int32_ctor(list, nullptr);
    for (int32_t v : values)
        System_Collections_Generic_List_1_Int32_Add_T(list, v, nullptr);
    return list;
}

TEST_F(CorlibTest, ListEnumeratesInOrderThroughItsInterfaces)
{
    // The value 1 appears twice, which shows that enumeration goes by position and does not merge
    // equal elements.
    IntList* list = NewIntList({3, 1, 4, 1, 5});
    auto* object = reinterpret_cast<ManagedObject*>(list);
    EXPECT_EQ(Ints(Enumerate(object)), (std::vector<int32_t>{3, 1, 4, 1, 5}));
    EXPECT_TRUE(Enumerate(reinterpret_cast<ManagedObject*>(NewIntList({}))).empty());
    // The definitions are open generic types; each is closed over the list's argument before the
    // class is asked whether it implements it.
    for (int32_t definition : {kTypeDef_System_Collections_Generic_IList_1, kTypeDef_System_Collections_Generic_ICollection_1,
                               kTypeDef_System_Collections_Generic_IEnumerable_1})
        EXPECT_GE(ZentuClassGetInterfaceOffset(object->klass, InterfaceOver(definition, object)), 0) << definition;

    // The generic enumerator: IEnumerator<int>.Current unboxed, Reset starts over, Dispose is harmless.
    auto* enumerator = System_Collections_Generic_List_1_Int32_GetEnumerator(list, nullptr);
    auto* enumeratorObject = reinterpret_cast<ManagedObject*>(enumerator);
    // Fixes the exact class of the enumerator and not merely that it behaves like one, as the next
    // two checks look interfaces up on that class.
    EXPECT_EQ(enumeratorObject->klass, ZentuTypeFromIndex(kType_System_Collections_Generic_List_1_Enumerator_Int32));
    EXPECT_GE(ZentuClassGetInterfaceOffset(enumeratorObject->klass, InterfaceOver(kTypeDef_System_Collections_Generic_IEnumerator_1, object)), 0);
    EXPECT_GE(ZentuClassGetInterfaceOffset(enumeratorObject->klass, ZentuTypeFromIndex(kType_System_IDisposable)), 0);
    ASSERT_TRUE(System_Collections_Generic_List_1_Enumerator_Int32_MoveNext(enumerator, nullptr));
    ASSERT_TRUE(System_Collections_Generic_List_1_Enumerator_Int32_MoveNext(enumerator, nullptr));
    // After two moves the enumerator is on the second element of 3, 1, 4, 1, 5.
    EXPECT_EQ(System_Collections_Generic_List_1_Enumerator_Int32_get_Current(enumerator, nullptr), 1);
    System_Collections_Generic_List_1_Enumerator_Int32_Reset(enumerator, nullptr);
    // Reset goes back to before the first element and not onto it, so reading the non-generic
    // Current raises until MoveNext is called again, which then yields 3.
    EXPECT_EQ(CaughtClass([&] { System_Collections_Generic_List_1_Enumerator_Int32_System_Collections_IEnumerator_get_Current(enumerator, nullptr); }),
              "InvalidOperationException");
    ASSERT_TRUE(System_Collections_Generic_List_1_Enumerator_Int32_MoveNext(enumerator, nullptr));
    EXPECT_EQ(System_Collections_Generic_List_1_Enumerator_Int32_get_Current(enumerator, nullptr), 3);
    System_Collections_Generic_List_1_Enumerator_Int32_Dispose(enumerator, nullptr);
}

TEST_F(CorlibTest, ListEnumeratorFailsOnceTheListChanged)
{
    // modifies says whether the change must invalidate an enumerator that is already under way.
    // Replacing an element through the indexer counts as a change, while a Remove that finds
    // nothing and a plain read do not.
    struct Case {
        const char* name;
        void (*change)(IntList*);
        bool modifies;
    };
    const Case cases[] = {
        {"nothing", [](IntList*) {}, false},
        {"Add", [](IntList* l) { System_Collections_Generic_List_1_Int32_Add_T(l, 9, nullptr); }, true},
        {"Insert", [](IntList* l) { System_Collections_Generic_List_1_Int32_Insert_Int32_T(l, 0, 9, nullptr); }, true},
        {"RemoveAt", [](IntList* l) { System_Collections_Generic_List_1_Int32_RemoveAt_Int32(l, 0, nullptr); }, true},
        {"Remove found", [](IntList* l) { System_Collections_Generic_List_1_Int32_Remove_T(l, 2, nullptr); }, true},
        {"Remove missing", [](IntList* l) { System_Collections_Generic_List_1_Int32_Remove_T(l, 42, nullptr); }, false},
        {"set_Item", [](IntList* l) { System_Collections_Generic_List_1_Int32_set_Item_Int32_T(l, 1, 7, nullptr); }, true},
        {"Clear", [](IntList* l) { System_Collections_Generic_List_1_Int32_Clear(l, nullptr); }, true},
        {"read", [](IntList* l) { System_Collections_Generic_List_1_Int32_get_Item_Int32(l, 0, nullptr); }, false},
    };
    // Each row gets a new list and enumerator, since an invalidated enumerator would stay that way
    // for the next row.
    for (const Case& c : cases) {
        IntList* list = NewIntList({1, 2, 3});
        auto* enumerator = System_Collections_Generic_List_1_Int32_GetEnumerator(list, nullptr);
        // Puts the enumerator in the middle of the list before the change, so the failure cannot
        // come from its not having started.
        ASSERT_TRUE(System_Collections_Generic_List_1_Enumerator_Int32_MoveNext(enumerator, nullptr));
        c.change(list);
        // CaughtClass gives an empty string for a call that returned normally, so one comparison
        // covers both kinds of row.
        const std::string expected = c.modifies ? "InvalidOperationException" : "";
        EXPECT_EQ(CaughtClass([&] { System_Collections_Generic_List_1_Enumerator_Int32_MoveNext(enumerator, nullptr); }), expected) << c.name;
        // Reset has to check for changes too. Without that, it would make a stale enumerator look
        // usable again.
        EXPECT_EQ(CaughtClass([&] { System_Collections_Generic_List_1_Enumerator_Int32_Reset(enumerator, nullptr); }), expected) << c.name;
    }
}

TEST_F(CorlibTest, ListOfStringsEnumeratesWithItsOwnEnumeratorClass)
{
    // A List<string> made at run time over Box<string>'s argument list; it runs the shared code.
    ManagedClass* boxOfString = ZentuClassFromType(ZentuMetadataGetTypeFromTypeIndex(kType_Fixture_Box_1_String));
    // Borrows the argument list <string> from a type the fixture already contains, which is
    // simpler than building one, and uses it to close List<T>.
    const ZentuGenericInst* overString = boxOfString->genericClass->context.classInst;
    ManagedClass* listOfString = ZentuGenericClassGetClass(ZentuGenericClassGet(kTypeDef_System_Collections_Generic_List_1, overString));
    // List<string> and List<object> run the same method bodies but must remain different classes,
    // or the element type would be lost at run time.
    ASSERT_NE(listOfString, ZentuTypeFromIndex(kType_System_Collections_Generic_List_1_Object));
    // The shared layout fits, because every element is one reference whatever its declared type.
    auto* list = reinterpret_cast<System_Collections_Generic_List_1_Object_t*>(ZentuObjectNew(listOfString));
    for (const char* text : {"a", "b", "c"})
        System_Collections_Generic_List_1_Object_Add_T(list, Obj(S(text)), nullptr);
    // A null element must come through the walk as an item of its own and not end it.
    System_Collections_Generic_List_1_Object_Add_T(list, nullptr, nullptr);
    std::vector<std::string> texts;
    for (ManagedObject* item : Enumerate(reinterpret_cast<ManagedObject*>(list)))
        texts.push_back(Text(reinterpret_cast<ManagedString*>(item)));
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "c", "<null>"}));
    // No method record is passed, so the shared body has only the list object itself to tell it
    // that the argument is string.
    auto* enumerator = reinterpret_cast<ManagedObject*>(System_Collections_Generic_List_1_Object_GetEnumerator(list, nullptr));
    EXPECT_EQ(enumerator->klass, ZentuGenericClassGetClass(ZentuGenericClassGet(kTypeDef_System_Collections_Generic_List_1_Enumerator, overString)));
    // Choosing the enumerator of List<object> would be the easy mistake in shared code, so it is
    // ruled out by name as well.
    EXPECT_NE(enumerator->klass, ZentuTypeFromIndex(kType_System_Collections_Generic_List_1_Enumerator_Object));
    EXPECT_GE(ZentuClassGetInterfaceOffset(enumerator->klass,
                                           InterfaceOver(kTypeDef_System_Collections_Generic_IEnumerator_1, reinterpret_cast<ManagedObject*>(list))),
              0);
}

TEST_F(CorlibTest, HashSetEnumeratesItsLiveEntries)
{
    using IntSet = System_Collections_Generic_HashSet_1_Int32_t;
    auto* set = reinterpret_cast<IntSet*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_Collections_Generic_HashSet_1_Int32)));
    System_Collections_Generic_HashSet_1_Int32_ctor(set, nullptr);
    // Enumerate also checks the end-of-walk behaviour, so an empty set must give false at once and
    // raise on Current.
    EXPECT_TRUE(Enumerate(reinterpret_cast<ManagedObject*>(set)).empty());
    for (int32_t v = 0; v < 10; ++v)
        System_Collections_Generic_HashSet_1_Int32_Add_T(set, v * 7, nullptr);
    // Of 0, 7, ... 63 this removes the first value, the last one and one between them, so the walk
    // has to skip free entries at both ends and inside.
    for (int32_t v : {14, 0, 63})
        System_Collections_Generic_HashSet_1_Int32_Remove_T(set, v, nullptr);
    System_Collections_Generic_HashSet_1_Int32_Add_T(set, 100, nullptr); // takes a freed slot
    std::vector<int32_t> values = Ints(Enumerate(reinterpret_cast<ManagedObject*>(set)));
    // A set promises no order, and reusing a freed slot puts 100 among the older entries, so both
    // sides are compared in sorted order.
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<int32_t>{7, 21, 28, 35, 42, 49, 56, 100}));

    // As with lists, only a change that takes effect counts: adding 1, which is already present,
    // or removing 8, which is absent, must leave an enumerator valid.
    struct Case {
        const char* name;
        void (*change)(IntSet*);
        bool modifies;
    };
    const Case cases[] = {
        {"nothing", [](IntSet*) {}, false},
        {"Add new", [](IntSet* s) { System_Collections_Generic_HashSet_1_Int32_Add_T(s, 5, nullptr); }, true},
        {"Add present", [](IntSet* s) { System_Collections_Generic_HashSet_1_Int32_Add_T(s, 1, nullptr); }, false},
        {"Remove found", [](IntSet* s) { System_Collections_Generic_HashSet_1_Int32_Remove_T(s, 1, nullptr); }, true},
        {"Remove missing", [](IntSet* s) { System_Collections_Generic_HashSet_1_Int32_Remove_T(s, 8, nullptr); }, false},
        {"Clear", [](IntSet* s) { System_Collections_Generic_HashSet_1_Int32_Clear(s, nullptr); }, true},
    };
    for (const Case& c : cases) {
        auto* s = reinterpret_cast<IntSet*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_Collections_Generic_HashSet_1_Int32)));
        System_Collections_Generic_HashSet_1_Int32_ctor(s, nullptr);
        System_Collections_Generic_HashSet_1_Int32_Add_T(s, 1, nullptr);
        System_Collections_Generic_HashSet_1_Int32_Add_T(s, 2, nullptr);
        auto* enumerator = System_Collections_Generic_HashSet_1_Int32_GetEnumerator(s, nullptr);
        // Leaves the enumerator on one of the two entries, with the change still to come.
        ASSERT_TRUE(System_Collections_Generic_HashSet_1_Enumerator_Int32_MoveNext(enumerator, nullptr));
        c.change(s);
        const std::string expected = c.modifies ? "InvalidOperationException" : "";
        EXPECT_EQ(CaughtClass([&] { System_Collections_Generic_HashSet_1_Enumerator_Int32_MoveNext(enumerator, nullptr); }), expected) << c.name;
    }
}

} // namespace

namespace {

// Calls a comparer's virtual slot the way a caller through EqualityComparer<T> or Comparer<T> does.
template <typename R, typename... A> R CallSlot(ManagedObject* object, uint16_t slot, A... args)
{
    // Indexes the vtable directly, without an interface offset, since these slots belong to a base
    // class and keep their number in the classes derived from it.
    const ZentuMethod* m = object->klass->vtable[slot];
    return reinterpret_cast<R (*)(ManagedObject*, A..., const ZentuMethod*)>(m->methodPointer)(object, args..., m);
}

TEST_F(CorlibTest, DefaultEqualityComparersOfInt32AndReferences)
{
    // Called without a method record, the generated body for int must find its own class. The next
    // call passes the record and has to arrive at the same object.
    auto* ints = reinterpret_cast<ManagedObject*>(System_Collections_Generic_EqualityComparer_1_Int32_get_Default(nullptr));
    EXPECT_EQ(ints->klass, ZentuTypeFromIndex(kType_System_Collections_Generic_DefaultEqualityComparer_1_Int32));
    // Made once: the method record's class gives the same cached comparer.
    const ZentuMethod* getDefault = ZentuMethodFromToken(kToken_System_Collections_Generic_EqualityComparer_1_Int32_get_Default);
    EXPECT_EQ(reinterpret_cast<ManagedObject*>(System_Collections_Generic_EqualityComparer_1_Int32_get_Default(getDefault)), ints);
    struct IntCase {
        int32_t a, b;
        bool equal;
    };
    // The pair 0 and int32 minimum differs only in the top bit, so a comparison that drops the
    // sign would call them equal.
    for (const IntCase& c : {IntCase{1, 1, true}, IntCase{1, 2, false}, IntCase{-5, -5, true}, IntCase{0, std::numeric_limits<int32_t>::min(), false}})
        EXPECT_EQ(CallSlot<bool>(ints, kSlot_System_Collections_Generic_EqualityComparer_1_Equals_T_T, c.a, c.b), c.equal) << c.a << " " << c.b;
    // An int is its own hash code.
    EXPECT_EQ(CallSlot<int32_t>(ints, kSlot_System_Collections_Generic_EqualityComparer_1_GetHashCode_T, 77), 77);

    auto* refs = reinterpret_cast<ManagedObject*>(System_Collections_Generic_EqualityComparer_1_Object_get_Default(nullptr));
    EXPECT_EQ(refs->klass, ZentuTypeFromIndex(kType_System_Collections_Generic_DefaultEqualityComparer_1_Object));
    ManagedObject* dog = ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Dog));
    // Equality of references has to deal with null on either side before it can call Equals on an
    // object. Strings then compare by text, while dogs compare by identity.
    struct RefCase {
        const char* name;
        ManagedObject* a;
        ManagedObject* b;
        bool equal;
    };
    const RefCase refCases[] = {
        {"equal strings", Obj(S("abc")), Obj(S("abc")), true},
        {"other strings", Obj(S("abc")), Obj(S("abd")), false},
        {"null null", nullptr, nullptr, true},
        {"null string", nullptr, Obj(S("")), false},
        {"string null", Obj(S("")), nullptr, false},
        {"same dog", dog, dog, true},
        {"two dogs", dog, ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Dog)), false},
    };
    for (const RefCase& c : refCases)
        EXPECT_EQ(CallSlot<bool>(refs, kSlot_System_Collections_Generic_EqualityComparer_1_Equals_T_T, c.a, c.b), c.equal) << c.name;
    // Null has the hash 0 instead of raising. The cast gives the argument its type; a bare nullptr
    // would be deduced as std::nullptr_t and change the signature of the call.
    EXPECT_EQ(CallSlot<int32_t>(refs, kSlot_System_Collections_Generic_EqualityComparer_1_GetHashCode_T, static_cast<ManagedObject*>(nullptr)), 0);
    // Two separate strings with equal text must hash alike, to agree with the first row of the
    // table above.
    EXPECT_EQ(CallSlot<int32_t>(refs, kSlot_System_Collections_Generic_EqualityComparer_1_GetHashCode_T, Obj(S("key"))),
              CallSlot<int32_t>(refs, kSlot_System_Collections_Generic_EqualityComparer_1_GetHashCode_T, Obj(S("key"))));
}

// Comparers promise only the sign of their result, so it is reduced to -1, 0 or 1 before it is
// compared.
int Sign(int32_t v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

TEST_F(CorlibTest, DefaultComparersOrderInt32NullStringsAndRefuseTheIncomparable)
{
    auto* ints = reinterpret_cast<ManagedObject*>(System_Collections_Generic_Comparer_1_Int32_get_Default(nullptr));
    EXPECT_EQ(ints->klass, ZentuTypeFromIndex(kType_System_Collections_Generic_DefaultComparer_1_Int32));
    EXPECT_EQ(reinterpret_cast<ManagedObject*>(System_Collections_Generic_Comparer_1_Int32_get_Default(nullptr)), ints);
    struct IntCase {
        int32_t a, b;
        int sign;
    };
    // The extreme pairs rule out comparing by subtraction: the minimum less the maximum wraps
    // around to 1, which would order them the wrong way, and the maximum less -1 wraps to a
    // negative number.
    const IntCase intCases[] = {{1, 2, -1}, {2, 1, 1}, {3, 3, 0}, {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), -1},
                                {std::numeric_limits<int32_t>::max(), -1, 1}};
    for (const IntCase& c : intCases)
        EXPECT_EQ(Sign(CallSlot<int32_t>(ints, kSlot_System_Collections_Generic_Comparer_1_Compare_T_T, c.a, c.b)), c.sign) << c.a << " " << c.b;

    auto* refs = reinterpret_cast<ManagedObject*>(System_Collections_Generic_Comparer_1_Object_get_Default(nullptr));
    struct RefCase {
        const char* name;
        ManagedObject* a;
        ManagedObject* b;
        int sign;
    };
    // Null sorts before any string and equals null, and a string that is a prefix of another comes
    // first.
    const RefCase refCases[] = {
        {"null first", nullptr, Obj(S("a")), -1}, {"null last", Obj(S("a")), nullptr, 1}, {"null null", nullptr, nullptr, 0},
        {"a b", Obj(S("a")), Obj(S("b")), -1},     {"b a", Obj(S("b")), Obj(S("a")), 1},   {"equal", Obj(S("ab")), Obj(S("ab")), 0},
        {"prefix", Obj(S("ab")), Obj(S("abc")), -1},
    };
    for (const RefCase& c : refCases)
        EXPECT_EQ(Sign(CallSlot<int32_t>(refs, kSlot_System_Collections_Generic_Comparer_1_Compare_T_T, c.a, c.b)), c.sign) << c.name;
    ManagedObject* dog = ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Dog));
    // A dog offers no ordering against a string, so the comparer has to raise instead of inventing
    // an order.
    EXPECT_EQ(CaughtClass([&] { CallSlot<int32_t>(refs, kSlot_System_Collections_Generic_Comparer_1_Compare_T_T, dog, Obj(S("a"))); }),
              "ArgumentException");
    // The same reference on both sides compares as equal without needing an ordering, although a
    // dog against something else raises.
    EXPECT_EQ(CallSlot<int32_t>(refs, kSlot_System_Collections_Generic_Comparer_1_Compare_T_T, dog, dog), 0);
}

} // namespace

namespace {

// Method records for delegate targets: the hidden last argument tells the bodies which record ran.
ZentuMethod g_Targets[4];
// A log of the delegate calls made so far, in order. It is shared by the delegate tests, so it has
// to be cleared before a call whose entries are to be checked.
std::vector<int32_t> g_Calls;

// The distance from the start of g_Targets is the record's index. It has a meaning only for a
// record inside that array, so these bodies must be run through delegates made with Target.
int32_t TargetIndex(const ZentuMethod* m) { return static_cast<int32_t>(m - g_Targets); }
// Packs the target and the argument into one number: record 2 called with 3 logs 203. Arguments
// have to stay below 100 for the two to remain distinct.
void RecordStatic(int32_t value, const ZentuMethod* m) { g_Calls.push_back(TargetIndex(m) * 100 + value); }
// Multiplies by the index plus one, so record 1 doubles and record 2 triples, and a result shows
// which target produced it. It logs just the index.
int32_t TimesIndex(int32_t value, const ZentuMethod* m)
{
    g_Calls.push_back(TargetIndex(m));
    return value * (TargetIndex(m) + 1);
}
// The receiver that IsLongString last got, kept so that a test can compare it with the delegate's
// target.
ManagedObject* g_Self;
// An instance target: self comes before the argument. A null item gives false and is not
// dereferenced, and "ab" with its two units is still not long.
bool IsLongString(ManagedObject* self, ManagedObject* item, const ZentuMethod*)
{
    g_Self = self;
    return item && reinterpret_cast<ManagedString*>(item)->length > 2;
}

// Fills one of the four records and returns its address, which the delegate constructors take as
// the method. Reusing an index overwrites the record, so an older delegate made with it would then
// run the new function. Two delegates with the same index share one method, which is what makes
// them equal.
template <typename Fn> const ZentuMethod* Target(int32_t index, Fn fn)
{
    g_Targets[index] = ZentuMethod{};
    g_Targets[index].methodPointer = reinterpret_cast<ZentuMethodPointer>(fn);
    return &g_Targets[index];
}

using IntAction = System_Action_1_Int32_t;

// Makes an Action<int> without a target, so the body is called as a static one. The number passed
// is the address of the method record and not of the function.
IntAction* NewAction(int32_t index)
{
    auto* d = reinterpret_cast<IntAction*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_Action_1_Int32)));
    System_Action_1_Int32_ctor_Object_IntPtr(d, nullptr, reinterpret_cast<intptr_t>(Target(index, RecordStatic)), nullptr);
    return d;
}

// Takes void* so that the various delegate structs can be passed without a cast at each call. It
// checks nothing, and a null stays null.
System_Delegate_t* D(void* d) { return static_cast<System_Delegate_t*>(d); }
// Accepts any delegate, also one of another type, because the runtime's own type check is part of
// what is tested.
IntAction* Combine(void* a, void* b) { return reinterpret_cast<IntAction*>(System_Delegate_Combine_System_Delegate_System_Delegate(D(a), D(b), nullptr)); }
IntAction* Remove(void* a, void* b) { return reinterpret_cast<IntAction*>(System_Delegate_Remove_System_Delegate_System_Delegate(D(a), D(b), nullptr)); }

// Clears the log, invokes the delegate and returns what was logged. A null delegate stands for an
// empty invocation list and gives an empty vector, since that is what removing every entry results
// in.
std::vector<int32_t> Calls(IntAction* d, int32_t value)
{
    g_Calls.clear();
    if (d)
        System_Action_1_Int32_Invoke_T(d, value, nullptr);
    return g_Calls;
}

TEST_F(CorlibTest, DelegateCombineInvokesInOrderAndLeavesItsOperandsAlone)
{
    IntAction* a = NewAction(0);
    IntAction* b = NewAction(1);
    IntAction* c = NewAction(2);
    EXPECT_EQ(Calls(a, 5), (std::vector<int32_t>{5}));
    // Combining with null gives back the other operand itself and not a copy, so the pointers are
    // compared.
    EXPECT_EQ(Combine(nullptr, a), a);
    EXPECT_EQ(Combine(a, nullptr), a);
    EXPECT_EQ(Combine(nullptr, nullptr), nullptr);
    // Record 0 logs the plain value and record 1 logs 100 more, so the call with 1 gives 1 and
    // then 101.
    IntAction* ab = Combine(a, b);
    EXPECT_EQ(Calls(ab, 1), (std::vector<int32_t>{1, 101}));
    EXPECT_EQ(Calls(Combine(ab, c), 2), (std::vector<int32_t>{2, 102, 202}));
    // Combining from the right gives the same flat order as combining from the left: the entries
    // of a combined operand are taken over one by one.
    EXPECT_EQ(Calls(Combine(a, Combine(b, c)), 3), (std::vector<int32_t>{3, 103, 203}));
    // Entries are not merged, so a delegate combined with itself runs its targets twice.
    EXPECT_EQ(Calls(Combine(ab, ab), 4), (std::vector<int32_t>{4, 104, 4, 104}));
    // The collection comes after several combinations and before a and ab are used again, so their
    // invocation lists have to survive it unchanged.
    ZentuGcCollect();
    EXPECT_EQ(Calls(a, 6), (std::vector<int32_t>{6})); // a is unchanged
    EXPECT_EQ(Calls(ab, 7), (std::vector<int32_t>{7, 107}));

    auto* other = reinterpret_cast<System_Action_1_Object_t*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_Action_1_Object)));
    // Gets no method at all, because it is not meant to be invoked. Its one purpose is to have
    // another delegate type.
    System_Action_1_Object_ctor_Object_IntPtr(other, nullptr, 0, nullptr);
    EXPECT_EQ(CaughtClass([&] { Combine(a, other); }), "ArgumentException");
}

TEST_F(CorlibTest, DelegateRemoveTakesTheLastOccurrenceOfTheWholeList)
{
    IntAction* a = NewAction(0);
    IntAction* b = NewAction(1);
    IntAction* c = NewAction(2);
    IntAction* d = NewAction(3);
    // An equal delegate made apart (same target and method) counts as the same entry.
    IntAction* a2 = NewAction(0);
    // The invocation list is a, b, c, a. The first and last entries are equal, which allows the
    // removals below to show which of them goes.
    IntAction* abca = Combine(Combine(Combine(a, b), c), a);
    struct Case {
        const char* name;
        IntAction* value;
        std::vector<int32_t> calls;
    };
    // Called with 0, the targets log 0, 100, 200 and 0. Removing a takes its last occurrence and
    // leaves a, b, c. Removing b + c takes the run as a whole and leaves a, a, while c + b does
    // not occur in that order and changes nothing. Removing the whole list leaves null, which
    // Calls reports as empty.
    const Case cases[] = {
        {"last a", a, {0, 100, 200}},
        {"equal a", a2, {0, 100, 200}},
        {"b c", Combine(b, c), {0, 0}},
        {"c b (not in order)", Combine(c, b), {0, 100, 200, 0}},
        {"missing", d, {0, 100, 200, 0}},
        {"all", abca, {}},
        {"null", nullptr, {0, 100, 200, 0}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Calls(Remove(abca, k.value), 0), k.calls) << k.name;
    // When nothing matches, the same delegate comes back and no copy is made.
    EXPECT_EQ(Remove(abca, d), abca);
    // Removing the only entry gives null and not a delegate with an empty list. The two were made
    // apart and match by target and method.
    EXPECT_EQ(Remove(a, a2), nullptr);
    EXPECT_EQ(Remove(nullptr, a), nullptr);
    EXPECT_EQ(Calls(abca, 1), (std::vector<int32_t>{1, 101, 201, 1})); // unchanged
}

TEST_F(CorlibTest, GenericDelegatesReturnTheLastResultAndPassTheirTarget)
{
    // index picks both the method record and the factor: 1 doubles and 2 triples.
    auto newFunc = [](int32_t index) {
        auto* f = reinterpret_cast<System_Func_2_Int32_Int32_t*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_Func_2_Int32_Int32)));
        System_Func_2_Int32_Int32_ctor_Object_IntPtr(f, nullptr, reinterpret_cast<intptr_t>(Target(index, TimesIndex)), nullptr);
        return f;
    };
    auto* twice = newFunc(1);
    auto* thrice = newFunc(2);
    g_Calls.clear();
    EXPECT_EQ(System_Func_2_Int32_Int32_Invoke_T(twice, 7, nullptr), 14);
    // The order is thrice and then twice. With 5 the results are 15 and 10; the first is dropped
    // and the second returned, while the log of 2, 1 proves that both ran.
    auto* both = reinterpret_cast<System_Func_2_Int32_Int32_t*>(System_Delegate_Combine_System_Delegate_System_Delegate(D(thrice), D(twice), nullptr));
    g_Calls.clear();
    EXPECT_EQ(System_Func_2_Int32_Int32_Invoke_T(both, 5, nullptr), 10); // the newest entry's result
    EXPECT_EQ(g_Calls, (std::vector<int32_t>{2, 1}));

    // An instance method gets its target before the arguments.
    ManagedObject* self = ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Dog));
    auto* isLong = reinterpret_cast<System_Predicate_1_Object_t*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_Predicate_1_Object)));
    // Passing a target makes this an instance call: the body receives self first, then the item.
    System_Predicate_1_Object_ctor_Object_IntPtr(isLong, self, reinterpret_cast<intptr_t>(Target(3, IsLongString)), nullptr);
    struct Case {
        const char* text;
        bool result;
    };
    for (const Case& c : {Case{"abc", true}, Case{"ab", false}, Case{nullptr, false}}) {
        // Reset before each call, so the comparison below proves that this very call delivered the
        // target.
        g_Self = nullptr;
        EXPECT_EQ(System_Predicate_1_Object_Invoke_T(isLong, c.text ? Obj(S(c.text)) : nullptr, nullptr), c.result) << (c.text ? c.text : "null");
        EXPECT_EQ(g_Self, self);
    }
}

} // namespace

namespace {

// Compares without subtracting, so it cannot overflow for values far apart.
int32_t Ascending(int32_t x, int32_t y, const ZentuMethod*) { return x < y ? -1 : (x > y ? 1 : 0); }
// Reverses the order by swapping the arguments instead of negating the result.
int32_t Descending(int32_t x, int32_t y, const ZentuMethod*) { return Ascending(y, x, nullptr); }
// Looks at the first argument alone, so it contradicts itself: comparing 1 with 3 and 3 with 1
// both give 1. A sort that trusted it could run past the ends of its range.
int32_t Liar(int32_t x, int32_t, const ZentuMethod*) { return (x & 1) ? 1 : -1; }
bool Over10(int32_t v, const ZentuMethod*) { return v > 10; }
// The values See was called with, in order. It has to be cleared before a walk.
std::vector<int32_t> g_Seen;
void See(int32_t v, const ZentuMethod*) { g_Seen.push_back(v); }
// The list that AddWhileWalking appends to, since a static target has no receiver to carry it. It
// must be set before that target is invoked.
IntList* g_Mutated;
void AddWhileWalking(int32_t v, const ZentuMethod*) { System_Collections_Generic_List_1_Int32_Add_T(g_Mutated, v, nullptr); }

// Makes any delegate type without a target, given its type index and the matching generated
// constructor. T, typeIndex, ctor and the signature of fn must belong together. The record is
// overwritten on each use, so delegates with the same number cannot be in use with different
// functions at the same time.
template <typename T, typename Ctor, typename Fn> T* IntDelegate(int32_t typeIndex, Ctor ctor, int32_t record, Fn fn)
{
    auto* d = reinterpret_cast<T*>(ZentuObjectNew(ZentuTypeFromIndex(typeIndex)));
    ctor(d, nullptr, reinterpret_cast<intptr_t>(Target(record, fn)), nullptr);
    return d;
}

// Copies the elements in use, bounded by _size, for comparison with a vector.
std::vector<int32_t> Values(IntList* list)
{
    std::vector<int32_t> values;
    for (int32_t i = 0; i < list->_size; ++i)
        values.push_back(System_Collections_Generic_List_1_Int32_get_Item_Int32(list, i, nullptr));
    return values;
}

TEST_F(CorlibTest, ListSortFindAndForEachThroughDelegates)
{
    using Cmp = System_Comparison_1_Int32_t;
    struct Case {
        const char* name;
        std::vector<int32_t> input;
        int32_t (*compare)(int32_t, int32_t, const ZentuMethod*);
    };
    std::vector<int32_t> many;
    // 37 and 101 have no common factor, so the 100 values are all different and come in a
    // scattered order between -50 and 50.
    for (int32_t i = 0; i < 100; ++i)
        many.push_back((i * 37) % 101 - 50);
    const Case cases[] = {
        {"empty", {}, Ascending},          {"one", {4}, Ascending},       {"ascending", {5, 3, 9, 1, 3}, Ascending},
        {"descending", {5, 3, 9, 1, 3}, Descending}, {"many", many, Ascending},
    };
    for (const Case& c : cases) {
        IntList* list = NewIntList({});
        for (int32_t v : c.input)
            System_Collections_Generic_List_1_Int32_Add_T(list, v, nullptr);
        // Record 0 is refilled for each row. That is sound because the delegate of the row before
        // is no longer invoked.
        System_Collections_Generic_List_1_Int32_Sort_System_Comparison_1_T(list, IntDelegate<Cmp>(kType_System_Comparison_1_Int32, System_Comparison_1_Int32_ctor_Object_IntPtr, 0, c.compare), nullptr);
        std::vector<int32_t> expected = c.input;
        // std::sort with the same comparison supplies the expected order. The value 3 occurs twice
        // in some rows, but equal ints cannot be told apart, so it does not matter whether either
        // sort is stable.
        std::sort(expected.begin(), expected.end(), [&](int32_t x, int32_t y) { return c.compare(x, y, nullptr) < 0; });
        EXPECT_EQ(Values(list), expected) << c.name;
    }
    // A comparison that answers inconsistently leaves the same elements, in some order.
    IntList* list = NewIntList({});
    for (int32_t v : many)
        System_Collections_Generic_List_1_Int32_Add_T(list, v, nullptr);
    // The sort must end and must neither lose nor double an element even though the comparison has
    // no consistent order.
    System_Collections_Generic_List_1_Int32_Sort_System_Comparison_1_T(list, IntDelegate<Cmp>(kType_System_Comparison_1_Int32, System_Comparison_1_Int32_ctor_Object_IntPtr, 0, Liar), nullptr);
    std::vector<int32_t> after = Values(list);
    // The order after such a sort is not specified, so both sides are sorted before they are
    // compared.
    std::sort(after.begin(), after.end());
    std::vector<int32_t> sortedMany = many;
    std::sort(sortedMany.begin(), sortedMany.end());
    EXPECT_EQ(after, sortedMany);

    IntList* small = NewIntList({3, 12, 7, 15});
    auto* over10 = IntDelegate<System_Predicate_1_Int32_t>(kType_System_Predicate_1_Int32, System_Predicate_1_Int32_ctor_Object_IntPtr, 1, Over10);
    // 12 and 15 both match, and the first in list order is returned.
    EXPECT_EQ(System_Collections_Generic_List_1_Int32_Find_System_Predicate_1_T(small, over10, nullptr), 12);
    // With no match Find returns the element type's default, which for int is 0 and cannot be told
    // apart from a 0 that was found.
    EXPECT_EQ(System_Collections_Generic_List_1_Int32_Find_System_Predicate_1_T(NewIntList({1, 2}), over10, nullptr), 0);

    g_Seen.clear();
    System_Collections_Generic_List_1_Int32_ForEach_System_Action_1_T(
        small, IntDelegate<IntAction>(kType_System_Action_1_Int32, System_Action_1_Int32_ctor_Object_IntPtr, 2, See), nullptr);
    EXPECT_EQ(g_Seen, (std::vector<int32_t>{3, 12, 7, 15}));
    // The walked list and the changed list are the same one, which is what ForEach has to notice.
    g_Mutated = small;
    EXPECT_EQ(CaughtClass([&] {
                  System_Collections_Generic_List_1_Int32_ForEach_System_Action_1_T(
                      small, IntDelegate<IntAction>(kType_System_Action_1_Int32, System_Action_1_Int32_ctor_Object_IntPtr, 2, AddWhileWalking), nullptr);
              }),
              "InvalidOperationException");
    // The list had four elements. The first call appended 3, making five, and the walk ended
    // before the action could run for the second element.
    EXPECT_EQ(small->_size, 5); // stopped after the first change

    // A null delegate is refused up front, even though the list has elements it could be applied
    // to.
    EXPECT_EQ(CaughtClass([&] { System_Collections_Generic_List_1_Int32_Sort_System_Comparison_1_T(small, nullptr, nullptr); }), "ArgumentNullException");
    EXPECT_EQ(CaughtClass([&] { System_Collections_Generic_List_1_Int32_Find_System_Predicate_1_T(small, nullptr, nullptr); }), "ArgumentNullException");
    EXPECT_EQ(CaughtClass([&] { System_Collections_Generic_List_1_Int32_ForEach_System_Action_1_T(small, nullptr, nullptr); }), "ArgumentNullException");
}

} // namespace

namespace {

TEST_F(CorlibTest, SharedDefaultComparerIsMadeOverTheCallersOwnArgument)
{
    // The shared body for EqualityComparer<string>.Default, as the runtime calls it with that class's record.
    ManagedClass* boxOfString = ZentuClassFromType(ZentuMetadataGetTypeFromTypeIndex(kType_Fixture_Box_1_String));
    ASSERT_NE(boxOfString, nullptr);
    const ZentuGenericInst* overString = boxOfString->genericClass->context.classInst;
    // concreteDefinition is the class the default object must have, while definition is the
    // abstract class whose static getter is called. Both are closed over string.
    struct Case {
        const char* name;
        int32_t definition;
        int32_t concreteDefinition;
        ManagedObject* (*get)(const ZentuMethod*);
    };
    const Case cases[] = {
        {"EqualityComparer", kTypeDef_System_Collections_Generic_EqualityComparer_1, kTypeDef_System_Collections_Generic_DefaultEqualityComparer_1,
         [](const ZentuMethod* m) { return reinterpret_cast<ManagedObject*>(System_Collections_Generic_EqualityComparer_1_Object_get_Default(m)); }},
        {"Comparer", kTypeDef_System_Collections_Generic_Comparer_1, kTypeDef_System_Collections_Generic_DefaultComparer_1,
         [](const ZentuMethod* m) { return reinterpret_cast<ManagedObject*>(System_Collections_Generic_Comparer_1_Object_get_Default(m)); }},
    };
    for (const Case& c : cases) {
        // Only klass is filled in, so the shared body has to work out its type argument from the
        // record's class alone.
        ZentuMethod record{};
        record.klass = ZentuGenericClassGetClass(ZentuGenericClassGet(c.definition, overString));
        ManagedObject* forString = c.get(&record);
        ASSERT_NE(forString, nullptr) << c.name;
        EXPECT_EQ(forString->klass, ZentuGenericClassGetClass(ZentuGenericClassGet(c.concreteDefinition, overString))) << c.name;
        // A second request must give the same object, so the comparer is cached for each class and
        // not made for each call.
        EXPECT_EQ(c.get(&record), forString) << c.name;
        EXPECT_NE(c.get(nullptr), forString) << c.name; // the object instance keeps its own
    }
}

} // namespace

// Delegates: Combine, Remove, the generic delegates' Invoke, and List<T>.Sort, Find and ForEach through them.
#include "tests/scripts/corlib/CorlibTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_delegate_tests
{

using namespace zentu::test::corlib;

namespace
{

namespace
{

// Method records for delegate targets: the hidden last argument tells the bodies which record ran.
ZentuMethod g_Targets[4];
// Log shared by the recording bodies. Calls clears it on entry; a test that invokes a delegate
// directly has to clear it itself.
std::vector<int32_t> g_Calls;

// Pointer subtraction, meaningful only for a record inside g_Targets. The bodies that use it
// therefore need a delegate built through Target.
int32_t TargetIndex(const ZentuMethod* m) { return static_cast<int32_t>(m - g_Targets); }
// Packs the record and the argument into one number: record 1 called with 2 logs 102. Arguments
// must stay within 0 to 99 for the entries to remain distinct.
void RecordStatic(int32_t value, const ZentuMethod* m) { g_Calls.push_back(TargetIndex(m) * 100 + value); }
// Logs only the record and makes the result depend on it, multiplying by index + 1, so a caller
// can tell whose result came back.
int32_t TimesIndex(int32_t value, const ZentuMethod* m)
{
    g_Calls.push_back(TargetIndex(m));
    return value * (TargetIndex(m) + 1);
}
ManagedObject* g_Self;
// Has one more leading parameter than the static bodies, for the bound target, which it stores for
// the test to compare. A null item answers false before its length is read.
bool IsLongString(ManagedObject* self, ManagedObject* item, const ZentuMethod*)
{
    g_Self = self;
    return item && reinterpret_cast<ManagedString*>(item)->length > 2;
}

// Fills a slot and returns its address, which stays valid for the whole run because the array is
// global. The same index gives the same address, which lets two delegates made apart name the same
// method. Refilling a slot with another body changes the record for any delegate that still points
// at it.
template <typename Fn>
const ZentuMethod* Target(int32_t index, Fn fn)
{
    // Resets the whole record first, so no field survives from an earlier test that used this
    // slot.
    g_Targets[index] = ZentuMethod{};
    g_Targets[index].methodPointer = reinterpret_cast<ZentuMethodPointer>(fn);
    return &g_Targets[index];
}

using IntAction = System_Action_1_Int32_t;

// Allocation and construction are separate steps, as in managed code. The target is null because
// RecordStatic takes no instance.
IntAction* NewAction(int32_t index)
{
    auto* d = reinterpret_cast<IntAction*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_Action_1_Int32)));
    // The IntPtr carries the address of the method record, not of the function; the function
    // pointer sits inside the record.
    System_Action_1_Int32_ctor_Object_IntPtr(d, nullptr, reinterpret_cast<intptr_t>(Target(index, RecordStatic)),
                                             nullptr);
    return d;
}

// The void pointer lets any delegate struct, or null, pass through one cast. Nothing checks the
// type, so callers must pass only delegates.
System_Delegate_t* D(void* d) { return static_cast<System_Delegate_t*>(d); }
IntAction* Combine(void* a, void* b)
{
    return reinterpret_cast<IntAction*>(System_Delegate_Combine_System_Delegate_System_Delegate(D(a), D(b), nullptr));
}
// Returns null when the removal leaves no entries, which Calls accepts.
IntAction* Remove(void* a, void* b)
{
    return reinterpret_cast<IntAction*>(System_Delegate_Remove_System_Delegate_System_Delegate(D(a), D(b), nullptr));
}

// A null delegate counts as an empty invocation list and gives no calls. The log is returned by
// copy, so a later call does not alter an earlier result.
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
    // Combining with null gives back the other operand itself; the pointers are compared, not the
    // calls.
    EXPECT_EQ(Combine(nullptr, a), a);
    EXPECT_EQ(Combine(a, nullptr), a);
    EXPECT_EQ(Combine(nullptr, nullptr), nullptr);
    IntAction* ab = Combine(a, b);
    EXPECT_EQ(Calls(ab, 1), (std::vector<int32_t>{1, 101}));
    EXPECT_EQ(Calls(Combine(ab, c), 2), (std::vector<int32_t>{2, 102, 202}));
    // Here the right operand is already a list. Its entries must be joined one by one, giving the
    // same order as combining from the left.
    EXPECT_EQ(Calls(Combine(a, Combine(b, c)), 3), (std::vector<int32_t>{3, 103, 203}));
    // Duplicates are kept, so a list combined with itself runs twice over.
    EXPECT_EQ(Calls(Combine(ab, ab), 4), (std::vector<int32_t>{4, 104, 4, 104}));
    // Collects garbage before a and ab are invoked again, so their entries must still work after a
    // collection.
    ZentuGcCollect();
    EXPECT_EQ(Calls(a, 6), (std::vector<int32_t>{6})); // a is unchanged
    EXPECT_EQ(Calls(ab, 7), (std::vector<int32_t>{7, 107}));

    auto* other =
        reinterpret_cast<System_Action_1_Object_t*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_Action_1_Object)));
    // This delegate is never invoked, so it needs neither target nor method. Only its type
    // matters: it differs from Action<int>, and Combine must refuse the mix.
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
    // The list is a, b, c, a. Having a at both ends shows which occurrence a removal takes.
    IntAction* abca = Combine(Combine(Combine(a, b), c), a);
    // The calls field holds what is still logged when the remaining list is invoked with 0, so
    // each entry is just its record times 100.
    struct Case
    {
        const char* name;
        IntAction* value;
        std::vector<int32_t> calls;
    };
    // Removing a drops the final entry and leaves {0, 100, 200}; dropping the first would give
    // {100, 200, 0}. A list is removed only as an unbroken run in the same order: b, c matches and
    // leaves the two a entries, while c, b matches nothing.
    const Case cases[] = {
        {"last a", a, {0, 100, 200}},        {"equal a", a2, {0, 100, 200}},
        {"b c", Combine(b, c), {0, 0}},      {"c b (not in order)", Combine(c, b), {0, 100, 200, 0}},
        {"missing", d, {0, 100, 200, 0}},    {"all", abca, {}},
        {"null", nullptr, {0, 100, 200, 0}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Calls(Remove(abca, k.value), 0), k.calls) << k.name;
    // With no match the original object comes back, not an equal copy.
    EXPECT_EQ(Remove(abca, d), abca);
    // a and a2 are distinct objects with the same target and method, so the match is by value and
    // nothing remains.
    EXPECT_EQ(Remove(a, a2), nullptr);
    EXPECT_EQ(Remove(nullptr, a), nullptr);
    EXPECT_EQ(Calls(abca, 1), (std::vector<int32_t>{1, 101, 201, 1})); // unchanged
}

TEST_F(CorlibTest, GenericDelegatesReturnTheLastResultAndPassTheirTarget)
{
    // Record n multiplies by n + 1, so index 1 doubles and index 2 triples.
    auto newFunc = [](int32_t index)
    {
        auto* f = reinterpret_cast<System_Func_2_Int32_Int32_t*>(
            ZentuObjectNew(ZentuTypeFromIndex(kType_System_Func_2_Int32_Int32)));
        System_Func_2_Int32_Int32_ctor_Object_IntPtr(f, nullptr, reinterpret_cast<intptr_t>(Target(index, TimesIndex)),
                                                     nullptr);
        return f;
    };
    auto* twice = newFunc(1);
    auto* thrice = newFunc(2);
    g_Calls.clear();
    EXPECT_EQ(System_Func_2_Int32_Int32_Invoke_T(twice, 7, nullptr), 14);
    // The tripling entry runs first and its 15 is dropped; the doubling entry runs last, so 10 is
    // returned.
    auto* both = reinterpret_cast<System_Func_2_Int32_Int32_t*>(
        System_Delegate_Combine_System_Delegate_System_Delegate(D(thrice), D(twice), nullptr));
    // Drops the entry logged by the single call above, which would otherwise precede the expected
    // {2, 1}.
    g_Calls.clear();
    EXPECT_EQ(System_Func_2_Int32_Int32_Invoke_T(both, 5, nullptr), 10); // the newest entry's result
    EXPECT_EQ(g_Calls, (std::vector<int32_t>{2, 1}));

    // An instance method gets its target before the arguments.
    ManagedObject* self = ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Dog));
    auto* isLong = reinterpret_cast<System_Predicate_1_Object_t*>(
        ZentuObjectNew(ZentuTypeFromIndex(kType_System_Predicate_1_Object)));
    // With a non-null target the body is called as (self, item, record), the shape IsLongString
    // declares.
    System_Predicate_1_Object_ctor_Object_IntPtr(isLong, self, reinterpret_cast<intptr_t>(Target(3, IsLongString)),
                                                 nullptr);
    struct Case
    {
        const char* text;
        bool result;
    };
    // "ab" sits on the limit: its length of 2 is not above 2. The last case passes a null
    // reference, not an empty string.
    for (const Case& c : {Case{"abc", true}, Case{"ab", false}, Case{nullptr, false}})
    {
        // Cleared on each pass, so a pointer left by the previous case cannot satisfy the check
        // below.
        g_Self = nullptr;
        EXPECT_EQ(System_Predicate_1_Object_Invoke_T(isLong, c.text ? Obj(S(c.text)) : nullptr, nullptr), c.result)
            << (c.text ? c.text : "null");
        EXPECT_EQ(g_Self, self);
    }
}

} // namespace

namespace
{

// Compares instead of subtracting, because x - y can overflow for values far apart.
int32_t Ascending(int32_t x, int32_t y, const ZentuMethod*) { return x < y ? -1 : (x > y ? 1 : 0); }
int32_t Descending(int32_t x, int32_t y, const ZentuMethod*) { return Ascending(y, x, nullptr); }
// Looks only at whether x is odd. Liar(1, 3) and Liar(3, 1) both answer 1, so each value claims to
// be greater than the other and no valid order exists.
int32_t Liar(int32_t x, int32_t, const ZentuMethod*) { return (x & 1) ? 1 : -1; }
bool Over10(int32_t v, const ZentuMethod*) { return v > 10; }
std::vector<int32_t> g_Seen;
void See(int32_t v, const ZentuMethod*) { g_Seen.push_back(v); }
// The list AddWhileWalking appends to. The action receives only the element, so the test must set
// this before ForEach runs.
IntList* g_Mutated;
void AddWhileWalking(int32_t v, const ZentuMethod*)
{
    System_Collections_Generic_List_1_Int32_Add_T(g_Mutated, v, nullptr);
}

// Builds a delegate with no target for a static body. Only T is named by the caller; typeIndex and
// ctor must belong to that same type, since the cast is unchecked. The record argument picks the
// g_Targets slot that gets overwritten.
template <typename T, typename Ctor, typename Fn>
T* IntDelegate(int32_t typeIndex, Ctor ctor, int32_t record, Fn fn)
{
    auto* d = reinterpret_cast<T*>(ZentuObjectNew(ZentuTypeFromIndex(typeIndex)));
    ctor(d, nullptr, reinterpret_cast<intptr_t>(Target(record, fn)), nullptr);
    return d;
}

// Takes the count from the field but reads elements through the indexer, so the result has the
// list's own order.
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
    struct Case
    {
        const char* name;
        std::vector<int32_t> input;
        int32_t (*compare)(int32_t, int32_t, const ZentuMethod*);
    };
    std::vector<int32_t> many;
    // 37 and 101 share no factor, so the 100 values are distinct and lie between -50 and 50. They
    // start -50, -13, 24, -40, which is neither ascending nor descending.
    for (int32_t i = 0; i < 100; ++i)
        many.push_back((i * 37) % 101 - 50);
    const Case cases[] = {
        {"empty", {}, Ascending},
        {"one", {4}, Ascending},
        {"ascending", {5, 3, 9, 1, 3}, Ascending},
        {"descending", {5, 3, 9, 1, 3}, Descending},
        {"many", many, Ascending},
    };
    for (const Case& c : cases)
    {
        // Sort works in place, so each case fills a fresh list and leaves its input for the
        // expected result.
        IntList* list = NewIntList({});
        for (int32_t v : c.input)
            System_Collections_Generic_List_1_Int32_Add_T(list, v, nullptr);
        System_Collections_Generic_List_1_Int32_Sort_System_Comparison_1_T(
            list,
            IntDelegate<Cmp>(kType_System_Comparison_1_Int32, System_Comparison_1_Int32_ctor_Object_IntPtr, 0,
                             c.compare),
            nullptr);
        std::vector<int32_t> expected = c.input;
        // std::sort with the same comparison gives the reference. Equal integers look alike, so it
        // does not matter whether either sort keeps their order.
        std::sort(expected.begin(), expected.end(), [&](int32_t x, int32_t y) { return c.compare(x, y, nullptr) < 0; });
        EXPECT_EQ(Values(list), expected) << c.name;
    }
    // A comparison that answers inconsistently leaves the same elements, in some order.
    IntList* list = NewIntList({});
    for (int32_t v : many)
        System_Collections_Generic_List_1_Int32_Add_T(list, v, nullptr);
    System_Collections_Generic_List_1_Int32_Sort_System_Comparison_1_T(
        list, IntDelegate<Cmp>(kType_System_Comparison_1_Int32, System_Comparison_1_Int32_ctor_Object_IntPtr, 0, Liar),
        nullptr);
    std::vector<int32_t> after = Values(list);
    // The order after Liar is unspecified, so both sides are sorted and only the contents
    // compared. A lost or doubled element would still show.
    std::sort(after.begin(), after.end());
    std::vector<int32_t> sortedMany = many;
    std::sort(sortedMany.begin(), sortedMany.end());
    EXPECT_EQ(after, sortedMany);

    IntList* small = NewIntList({3, 12, 7, 15});
    auto* over10 = IntDelegate<System_Predicate_1_Int32_t>(kType_System_Predicate_1_Int32,
                                                           System_Predicate_1_Int32_ctor_Object_IntPtr, 1, Over10);
    // Both 12 and 15 match; Find returns the first in list order.
    EXPECT_EQ(System_Collections_Generic_List_1_Int32_Find_System_Predicate_1_T(small, over10, nullptr), 12);
    // Without a match Find returns the element type's default, 0 for an int, and does not throw.
    EXPECT_EQ(System_Collections_Generic_List_1_Int32_Find_System_Predicate_1_T(NewIntList({1, 2}), over10, nullptr),
              0);

    g_Seen.clear();
    System_Collections_Generic_List_1_Int32_ForEach_System_Action_1_T(
        small, IntDelegate<IntAction>(kType_System_Action_1_Int32, System_Action_1_Int32_ctor_Object_IntPtr, 2, See),
        nullptr);
    EXPECT_EQ(g_Seen, (std::vector<int32_t>{3, 12, 7, 15}));
    g_Mutated = small;
    EXPECT_EQ(CaughtClass(
                  [&]
                  {
                      System_Collections_Generic_List_1_Int32_ForEach_System_Action_1_T(
                          small,
                          IntDelegate<IntAction>(kType_System_Action_1_Int32, System_Action_1_Int32_ctor_Object_IntPtr,
                                                 2, AddWhileWalking),
                          nullptr);
                  }),
              "InvalidOperationException");
    // Four elements plus one append. Every further callback would have added another, so 5 shows
    // that ForEach stopped after a single one.
    EXPECT_EQ(small->_size, 5); // stopped after the first change

    // A null delegate must be refused by each of the three methods, here on a list that still
    // holds elements.
    EXPECT_EQ(CaughtClass(
                  [&] { System_Collections_Generic_List_1_Int32_Sort_System_Comparison_1_T(small, nullptr, nullptr); }),
              "ArgumentNullException");
    EXPECT_EQ(CaughtClass(
                  [&] { System_Collections_Generic_List_1_Int32_Find_System_Predicate_1_T(small, nullptr, nullptr); }),
              "ArgumentNullException");
    EXPECT_EQ(CaughtClass(
                  [&] { System_Collections_Generic_List_1_Int32_ForEach_System_Action_1_T(small, nullptr, nullptr); }),
              "ArgumentNullException");
}

} // namespace

} // namespace

} // namespace corlib_delegate_tests

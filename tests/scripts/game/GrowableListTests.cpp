// GrowableList<T>: growth from no array to 32 slots and then doubling, Clear keeping the array and its old
// contents, Insert at and past the count, Remove and Pop clearing the vacated slot, ToArray handing out the
// list's own trimmed array, the indexer checked against the capacity, the stable bubble sort, the live
// enumerator; over references, ints, floats and vectors.
#include <cmath>
#include <functional>

#include "GameScriptFixture.h"
#include "scripts/game/services/EventChains.h"

namespace growable_list_tests
{

using game_test::RaisedClass;
using game_test::S;
using game_test::Utf8;

using RefList = Game_GrowableList_1_Object_t;
using IntList = Game_GrowableList_1_Int32_t;

// The reference list under test holds managed strings passed as plain objects. Items for a RefList
// casts each element back to a string, so it is only meant for lists filled through this helper.
zentu::vm::ManagedObject* Obj(const char* text) { return reinterpret_cast<zentu::vm::ManagedObject*>(S(text)); }
// The result -1 stands for a list that has no array, which keeps that state apart from an array of
// length 0.
int32_t Capacity(RefList* list) { return list->elements ? static_cast<int32_t>(list->elements->length) : -1; }
int32_t Capacity(IntList* list) { return list->elements ? static_cast<int32_t>(list->elements->length) : -1; }

// The list's elements in use, as texts.
std::vector<std::string> Items(RefList* list)
{
    std::vector<std::string> texts;
    // The bound is the count, not the array's length, so leftovers past the count never show up in
    // the result. A list without an array has count 0 and the array is not touched.
    for (int32_t i = 0; i < list->elementCount; ++i)
        texts.push_back(Utf8(reinterpret_cast<zentu::vm::ManagedString*>(game::ElementsOf<zentu::vm::ManagedObject*>(list->elements)[i])));
    return texts;
}
std::vector<int32_t> Items(IntList* list)
{
    // Both ends of the range come from the array, even when the count is 0, so the list must
    // already have one. The reference overload has no such precondition because its loop simply
    // does not run.
    return std::vector<int32_t>(game::ElementsOf<int32_t>(list->elements), game::ElementsOf<int32_t>(list->elements) + list->elementCount);
}
using Texts = std::vector<std::string>;
using Ints = std::vector<int32_t>;

class GrowableListTest : public GameScriptTest
{
};

// None of these calls stores anything, so the array is still null at each step. The searching and
// removing calls give false, null or no effect, while the indexer is the one that raises.
TEST_F(GrowableListTest, ANewListIsEmptyWithoutAnArray)
{
    RefList* list = New_Game_GrowableList_1_Object();
    EXPECT_EQ(list->elements, nullptr);
    EXPECT_FALSE(Call_Game_GrowableList_1_Object_Contains_T(list, Obj("a")));
    EXPECT_FALSE(Call_Game_GrowableList_1_Object_Remove_T(list, Obj("a")));
    EXPECT_EQ(Call_Game_GrowableList_1_Object_Pop(list), nullptr);
    // Index 0 equals the count here, so there is nothing to remove. The call passes by raising
    // nothing.
    Call_Game_GrowableList_1_Object_RemoveAt_Int32(list, 0);
    EXPECT_EQ(Call_Game_GrowableList_1_Object_ToArray(list), nullptr);
    EXPECT_FALSE(Call_Game_GrowableList_1_Enumerator_Object_MoveNext(Call_Game_GrowableList_1_Object_GetEnumerator(list)));
    // The indexer has no empty-list case of its own: it reaches for the missing array, so the
    // error is a null reference and not an index out of range.
    EXPECT_EQ(RaisedClass([&] { Call_Game_GrowableList_1_Object_get_Item_Int32(list, 0); }), "NullReferenceException");
    IntList* ints = New_Game_GrowableList_1_Int32();
    // For a value type the empty Pop yields the type's default, 0, where the reference list yields
    // null.
    EXPECT_EQ(Call_Game_GrowableList_1_Int32_Pop(ints), 0);
}

TEST_F(GrowableListTest, GrowthStartsAt32AndDoublesKeepingTheElements)
{
    IntList* list = New_Game_GrowableList_1_Int32();
    Call_Game_GrowableList_1_Int32_Add_T(list, 100);
    EXPECT_EQ(Capacity(list), 32);
    // Thirty-one more elements fill the array to exactly 32 of 32. A full array alone must not
    // trigger growth; only the next Add does.
    for (int32_t i = 1; i < 32; ++i)
        Call_Game_GrowableList_1_Int32_Add_T(list, 100 + i);
    EXPECT_EQ(Capacity(list), 32);
    // The 33rd element, 132 = 100 + 32, finds no free slot and doubles the array to 64.
    Call_Game_GrowableList_1_Int32_Add_T(list, 132);
    EXPECT_EQ(Capacity(list), 64);
    EXPECT_EQ(list->elementCount, 33);
    // Indices 0 to 31 show that the old contents were copied over, and index 32 that the new
    // element landed right after them.
    for (int32_t i = 0; i < 33; ++i)
        EXPECT_EQ(Items(list)[i], 100 + i);
    // Clear keeps the array and what it held; one Add reuses it.
    Call_Game_GrowableList_1_Int32_Clear(list);
    // The count restarts at 0, so 7 overwrites slot 0 only. Slot 1 still holds 101 from the first
    // filling, and the indexer returns it although the count is now 1, because 1 is below the
    // capacity of 64.
    Call_Game_GrowableList_1_Int32_Add_T(list, 7);
    EXPECT_EQ(Capacity(list), 64);
    EXPECT_EQ(game::ElementsOf<int32_t>(list->elements)[1], 101);
    EXPECT_EQ(Call_Game_GrowableList_1_Int32_get_Item_Int32(list, 1), 101);
    // ClearAndFree drops it.
    Call_Game_GrowableList_1_Int32_ClearAndFree(list);
    EXPECT_EQ(list->elements, nullptr);
    EXPECT_EQ(list->elementCount, 0);
}

TEST_F(GrowableListTest, InsertRemovePopAndToArray)
{
    // One row: a list is built from start, change is applied to it, and the elements in use must
    // then equal after. A change may also check the return value of its own call.
    struct Case
    {
        const char* what;
        Texts start;
        std::function<void(RefList*)> change;
        Texts after;
    };
    // The rows cover both ends, the middle and the no-effect cases. Removing at 2 from a list of
    // two is the boundary: the first index past the count is ignored, not an error.
    const Case cases[] = {
        {"insert past the count appends", {"a", "b", "c"}, [](RefList* l) { Call_Game_GrowableList_1_Object_Insert_Int32_T(l, 100, Obj("x")); }, {"a", "b", "c", "x"}},
        {"insert at 0", {"a", "b"}, [](RefList* l) { Call_Game_GrowableList_1_Object_Insert_Int32_T(l, 0, Obj("x")); }, {"x", "a", "b"}},
        {"insert in the middle", {"a", "b"}, [](RefList* l) { Call_Game_GrowableList_1_Object_Insert_Int32_T(l, 1, Obj("x")); }, {"a", "x", "b"}},
        {"remove the first equal", {"a", "b", "a"}, [](RefList* l) { EXPECT_TRUE(Call_Game_GrowableList_1_Object_Remove_T(l, Obj("a"))); }, {"b", "a"}},
        {"remove a missing one", {"a", "b"}, [](RefList* l) { EXPECT_FALSE(Call_Game_GrowableList_1_Object_Remove_T(l, Obj("z"))); }, {"a", "b"}},
        {"remove at past the count", {"a", "b"}, [](RefList* l) { Call_Game_GrowableList_1_Object_RemoveAt_Int32(l, 2); }, {"a", "b"}},
        {"remove at 0", {"a", "b", "c"}, [](RefList* l) { Call_Game_GrowableList_1_Object_RemoveAt_Int32(l, 0); }, {"b", "c"}},
        {"pop", {"a", "b"}, [](RefList* l) { EXPECT_EQ(Utf8(reinterpret_cast<zentu::vm::ManagedString*>(Call_Game_GrowableList_1_Object_Pop(l))), "b"); }, {"a"}},
    };
    for (const Case& c : cases)
    {
        // Each row gets a fresh list, so slots left over from one row cannot affect the check of
        // the vacated slot in the next.
        RefList* list = New_Game_GrowableList_1_Object();
        for (const std::string& text : c.start)
            Call_Game_GrowableList_1_Object_Add_T(list, Obj(text.c_str()));
        c.change(list);
        EXPECT_EQ(Items(list), c.after) << c.what;
        // The slot just past the count holds nothing after a removal.
        if (c.after.size() < c.start.size())
            EXPECT_EQ(game::ElementsOf<zentu::vm::ManagedObject*>(list->elements)[c.after.size()], nullptr) << c.what;
    }
    // Only an index past the count is turned into an append. A negative one raises, and as an
    // index error even though this list starts without an array.
    EXPECT_EQ(RaisedClass([] { Call_Game_GrowableList_1_Object_Insert_Int32_T(New_Game_GrowableList_1_Object(), -1, Obj("x")); }),
              "IndexOutOfRangeException");

    RefList* list = New_Game_GrowableList_1_Object();
    for (const char* text : {"a", "b", "c"})
        Call_Game_GrowableList_1_Object_Add_T(list, Obj(text));
    // Trimming cuts the 32-slot array down to the 3 elements in use.
    zentu::vm::ManagedArray* array = Call_Game_GrowableList_1_Object_ToArray(list);
    EXPECT_EQ(array->length, 3u);
    // Caller and list share this one array, so a write through either is seen by the other until
    // the list moves to a new array.
    EXPECT_EQ(array, list->elements);
    // The trimmed array is full, so this Add must grow it. Doubling 3 would give 6; the expected
    // 32 shows that 32 is the least size growth produces.
    Call_Game_GrowableList_1_Object_Add_T(list, Obj("d"));
    EXPECT_EQ(Capacity(list), 32);
    EXPECT_EQ(Items(list), (Texts{"a", "b", "c", "d"}));
}

TEST_F(GrowableListTest, TheIndexerIsCheckedAgainstTheCapacity)
{
    IntList* list = New_Game_GrowableList_1_Int32();
    Call_Game_GrowableList_1_Int32_Add_T(list, 1);
    Call_Game_GrowableList_1_Int32_Add_T(list, 2);
    // Slot 5 lies past the count of 2 but inside the 32 slots. It is written directly so that the
    // getter has a known value to find there.
    game::ElementsOf<int32_t>(list->elements)[5] = 55;
    EXPECT_EQ(Call_Game_GrowableList_1_Int32_get_Item_Int32(list, 5), 55);
    Call_Game_GrowableList_1_Int32_set_Item_Int32_T(list, 31, 9);
    EXPECT_EQ(game::ElementsOf<int32_t>(list->elements)[31], 9);
    // 32 is the first index beyond the array and -1 the nearest below it; 31, used just above, is
    // the last one accepted.
    for (int32_t index : {32, -1})
    {
        EXPECT_EQ(RaisedClass([&] { Call_Game_GrowableList_1_Int32_get_Item_Int32(list, index); }), "IndexOutOfRangeException") << index;
        EXPECT_EQ(RaisedClass([&] { Call_Game_GrowableList_1_Int32_set_Item_Int32_T(list, index, 0); }), "IndexOutOfRangeException") << index;
    }
    // Setting slot 31 stored a value but did not extend the list, so that value is not among the
    // elements in use.
    EXPECT_EQ(list->elementCount, 2);
}

TEST_F(GrowableListTest, ContainsUsesTheElementTypesEquality)
{
    auto* vectors = New_Game_GrowableList_1_VornaEngine_Vector3();
    Call_Game_GrowableList_1_VornaEngine_Vector3_Add_T(vectors, VornaEngine_Vector3_t{1, 2, 3});
    EXPECT_TRUE(Call_Game_GrowableList_1_VornaEngine_Vector3_Contains_T(vectors, VornaEngine_Vector3_t{1, 2, 3}));
    // Exact components: a difference far below the vector's == tolerance is no match.
    EXPECT_FALSE(Call_Game_GrowableList_1_VornaEngine_Vector3_Contains_T(vectors, VornaEngine_Vector3_t{1, 2, 3.000001f}));
    auto* floats = New_Game_GrowableList_1_Single();
    // NaN is never == to itself, so a match here means that the search uses the type's Equals,
    // which treats two NaNs as equal. Remove finds its element the same way.
    Call_Game_GrowableList_1_Single_Add_T(floats, std::nanf(""));
    EXPECT_TRUE(Call_Game_GrowableList_1_Single_Contains_T(floats, std::nanf("")));
    EXPECT_TRUE(Call_Game_GrowableList_1_Single_Remove_T(floats, std::nanf("")));
    // Texts compare by value, and a null element matches only a null probe.
    RefList* list = New_Game_GrowableList_1_Object();
    // The null goes in first, so the search for "key" has to get past a null element before it
    // reaches its match.
    Call_Game_GrowableList_1_Object_Add_T(list, nullptr);
    Call_Game_GrowableList_1_Object_Add_T(list, Obj("key"));
    EXPECT_TRUE(Call_Game_GrowableList_1_Object_Contains_T(list, Obj("key")));
    EXPECT_TRUE(Call_Game_GrowableList_1_Object_Contains_T(list, nullptr));
    EXPECT_FALSE(Call_Game_GrowableList_1_Object_Contains_T(list, Obj("other")));
}

TEST_F(GrowableListTest, SortIsAStableBubbleSort)
{
    // In each vector x is the sort key and y carries a letter's character code, which a float
    // holds exactly. The tag tells the two elements with key 1 apart.
    auto* pairs = New_Game_GrowableList_1_VornaEngine_Vector2();
    // (key, tag): [(1, p), (0, q), (1, r)] -> [(0, q), (1, p), (1, r)].
    for (VornaEngine_Vector2_t v : {VornaEngine_Vector2_t{1, 'p'}, VornaEngine_Vector2_t{0, 'q'}, VornaEngine_Vector2_t{1, 'r'}})
        Call_Game_GrowableList_1_VornaEngine_Vector2_Add_T(pairs, v);
    // The comparison is a delegate over a method looked up by its token, with null as the target
    // object.
    auto* byX = New_Game_GrowableList_1_ElementComparison_VornaEngine_Vector2_Object_IntPtr(
        nullptr, game::MethodOfToken(zentu::gen::kToken_Game_GrowableListOrders_ByX_VornaEngine_Vector2_VornaEngine_Vector2));
    Call_Game_GrowableList_1_VornaEngine_Vector2_Sort_Game_GrowableList_1_ElementComparison_T(pairs, byX);
    const auto* sorted = game::ElementsOf<VornaEngine_Vector2_t>(pairs->elements);
    // The letters read back in slot order: q has the smallest key, then p stays ahead of r as it
    // was added. An order of "qrp" would also be sorted by key, but not stable.
    EXPECT_EQ(std::string({char(sorted[0].y), char(sorted[1].y), char(sorted[2].y)}), "qpr");

    auto* ascending = New_Game_GrowableList_1_ElementComparison_Int32_Object_IntPtr(
        nullptr, game::MethodOfToken(zentu::gen::kToken_Game_GrowableListOrders_Ascending_Int32_Int32));
    struct Case
    {
        Ints start;
        Ints sorted;
    };
    // The reversed row has all 10 pairs out of order, the second has the duplicates 2 and 9, and
    // the rest are a single element, an empty list and one already in order.
    for (const Case& c : {Case{{5, 4, 3, 2, 1}, {1, 2, 3, 4, 5}}, Case{{2, 9, 2, 7, 1, 9, 0}, {0, 1, 2, 2, 7, 9, 9}},
                          Case{{3}, {3}}, Case{{}, {}}, Case{{1, 2, 3}, {1, 2, 3}}})
    {
        IntList* list = New_Game_GrowableList_1_Int32();
        for (int32_t v : c.start)
            Call_Game_GrowableList_1_Int32_Add_T(list, v);
        Call_Game_GrowableList_1_Int32_Sort_Game_GrowableList_1_ElementComparison_T(list, ascending);
        // With an empty start nothing was added, so the list has no array and Items must not be
        // called on it. That row only shows that sorting such a list raises nothing.
        EXPECT_EQ(c.start.empty() ? Ints{} : Items(list), c.sorted);
    }
}

TEST_F(GrowableListTest, TheEnumeratorWalksTheLiveList)
{
    RefList* list = New_Game_GrowableList_1_Object();
    for (const char* text : {"a", "b"})
        Call_Game_GrowableList_1_Object_Add_T(list, Obj(text));
    // The list holds two elements when the walk begins. The third is reached only because MoveNext
    // compares its position with the count at the time of the call, not with one saved here.
    auto* walk = Call_Game_GrowableList_1_Object_GetEnumerator(list);
    Texts seen;
    while (Call_Game_GrowableList_1_Enumerator_Object_MoveNext(walk))
    {
        seen.push_back(Utf8(reinterpret_cast<zentu::vm::ManagedString*>(Call_Game_GrowableList_1_Enumerator_Object_get_Current(walk))));
        // Added during the walk: visited too.
        if (seen.size() == 1)
            Call_Game_GrowableList_1_Object_Add_T(list, Obj("c"));
    }
    EXPECT_EQ(seen, (Texts{"a", "b", "c"}));
    EXPECT_FALSE(Call_Game_GrowableList_1_Enumerator_Object_MoveNext(walk));
    // A Clear ends a walk; Reset is not supported.
    walk = Call_Game_GrowableList_1_Object_GetEnumerator(list);
    // The walk stands on the first of three elements when Clear sets the count to 0, so the next
    // step finds nothing left although the array still holds the texts.
    EXPECT_TRUE(Call_Game_GrowableList_1_Enumerator_Object_MoveNext(walk));
    Call_Game_GrowableList_1_Object_Clear(list);
    EXPECT_FALSE(Call_Game_GrowableList_1_Enumerator_Object_MoveNext(walk));
    EXPECT_EQ(RaisedClass([&] { Call_Game_GrowableList_1_Enumerator_Object_Reset(walk); }), "NotSupportedException");
    // The non-generic Current boxes a value.
    IntList* ints = New_Game_GrowableList_1_Int32();
    Call_Game_GrowableList_1_Int32_Add_T(ints, 42);
    auto* intWalk = Call_Game_GrowableList_1_Int32_GetEnumerator(ints);
    // The walk must stand on an element before Current is read, so a failure here stops the test
    // instead of unboxing a meaningless result.
    ASSERT_TRUE(Call_Game_GrowableList_1_Enumerator_Int32_MoveNext(intWalk));
    zentu::vm::ManagedObject* boxed = Call_Game_GrowableList_1_Enumerator_Int32_System_Collections_IEnumerator_get_Current(intWalk);
    // Unboxing gives a pointer to the value inside the box, hence the cast and the dereference.
    EXPECT_EQ(*static_cast<int32_t*>(zentu::vm::ZentuUnbox(boxed)), 42);
    Call_Game_GrowableList_1_Enumerator_Int32_Dispose(intWalk);
    EXPECT_FALSE(Call_Game_GrowableList_1_Enumerator_Int32_MoveNext(intWalk));
}

} // namespace growable_list_tests

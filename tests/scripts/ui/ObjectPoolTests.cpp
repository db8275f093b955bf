// The object pool (made on demand, handed out again, actions on get and release, a double release
// refused wherever the element sits in the stack), the indexed set and the property setters.
#include <cmath>
#include <vector>

#include "libzentu/vm/Class.h"
#include "tests/scripts/ui/UIScriptFixture.h"

namespace ui_object_pool_tests
{
using namespace ui_test;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

using ListPool = VornaEngine_UI_ObjectPool_1_System_Collections_Generic_List_1_Object_t;
using List = System_Collections_Generic_List_1_Object_t;
using ListAction = VornaEngine_Events_VornaAction_1_System_Collections_Generic_List_1_Object_t;
using Set = VornaEngine_UI_IndexedSet_1_Object_t;

// What the pool's actions saw, as "get"/"release" and the element (kept alive by the test's locals).
struct Seen
{
    std::string what;
    // Compared by address only; the tests do not read the element through it.
    const void* element;
};
std::vector<Seen>& SeenCalls()
{
    // Built on first use and shared by the two callbacks and the tests. It outlives a single test,
    // which is why the fixture's SetUp clears it.
    static std::vector<Seen> calls;
    return calls;
}
// The callbacks take the element and the method but no target, in step with the null target
// NewAction gives the delegate.
void OnGet(ManagedObject* element, const ZentuMethod*) { SeenCalls().push_back({"get", element}); }
void OnRelease(ManagedObject* element, const ZentuMethod*) { SeenCalls().push_back({"release", element}); }

// Slot 0 serves the get action and slot 1 the release action. The delegate is given the slot's
// address, so the slot must outlive it; a local in NewAction would be gone by the time the pool
// calls back.
ZentuMethod g_Targets[2];
ListAction* NewAction(int index, void (*fn)(ManagedObject*, const ZentuMethod*))
{
    // Clears what an earlier test left in the slot. Delegates made before with the same index
    // point at this entry too, so they would call the new function from here on.
    g_Targets[index] = ZentuMethod{};
    g_Targets[index].methodPointer = reinterpret_cast<zentu::vm::ZentuMethodPointer>(fn);
    auto* action = reinterpret_cast<ListAction*>(zentu::vm::ZentuObjectNew(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Events_VornaAction_1_System_Collections_Generic_List_1_Object)));
    // The object has the type of the action over lists, but the constructor is the one for the
    // action over Object, hence the cast.
    VornaEngine_Events_VornaAction_1_Object_ctor_Object_IntPtr(reinterpret_cast<VornaEngine_Events_VornaAction_1_Object_t*>(action),
                                                               nullptr, reinterpret_cast<intptr_t>(&g_Targets[index]), nullptr);
    return action;
}

// Shared by the two refusal tests, so a change to the pool's message has to be followed here.
constexpr const char* kRefused = "already in the pool";

class ObjectPoolTest : public UIScriptTest
{
protected:
    void SetUp() override
    {
        UIScriptTest::SetUp();
        // Tests compare the number of recorded calls exactly, so calls from an earlier test must
        // not remain.
        SeenCalls().clear();
    }
    // The two actions need different indexes: with the same one, the second NewAction would
    // overwrite the function of the first. Without actions the pool receives null for both and has
    // to work all the same.
    static ListPool* NewPool(bool withActions)
    {
        return New_VornaEngine_UI_ObjectPool_1_System_Collections_Generic_List_1_Object_VornaEngine_Events_VornaAction_1_T_VornaEngine_Events_VornaAction_1_T(
            withActions ? NewAction(0, &OnGet) : nullptr, withActions ? NewAction(1, &OnRelease) : nullptr);
    }
    // Counts the elements the pool has made, whether out or in the stack, so it equals Active plus
    // Inactive: 2 = 2 + 0 after two Gets, and 2 = 0 + 2 once both are released.
    static int All(ListPool* p) { return Call_VornaEngine_UI_ObjectPool_1_get_countAll(p); }
    static int Active(ListPool* p) { return Call_VornaEngine_UI_ObjectPool_1_get_countActive(p); }
    static int Inactive(ListPool* p) { return Call_VornaEngine_UI_ObjectPool_1_get_countInactive(p); }
};

TEST_F(ObjectPoolTest, GetMakesNewElementsOfTheClassWhileTheStackIsEmpty)
{
    ListPool* pool = NewPool(false);
    List* a = Call_VornaEngine_UI_ObjectPool_1_Get(pool);
    List* b = Call_VornaEngine_UI_ObjectPool_1_Get(pool);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    // Compares the exact class, so an element made as some other type than the pool's own would
    // fail.
    EXPECT_EQ(a->klass, zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Collections_Generic_List_1_Object));
    EXPECT_EQ(Call_System_Collections_Generic_List_1_Object_get_Count(a), 0);
    EXPECT_EQ(All(pool), 2);
    EXPECT_EQ(Active(pool), 2);
    EXPECT_EQ(Inactive(pool), 0);
}

TEST_F(ObjectPoolTest, ReleasedElementsComeBackLastInFirstOutWithTheActions)
{
    ListPool* pool = NewPool(true);
    List* a = Call_VornaEngine_UI_ObjectPool_1_Get(pool);
    List* b = Call_VornaEngine_UI_ObjectPool_1_Get(pool);
    // After both releases the stack holds a below b, so the next Gets return b and then a. Nothing
    // new is made, and the total stays at 2.
    Call_VornaEngine_UI_ObjectPool_1_Release_T(pool, a);
    Call_VornaEngine_UI_ObjectPool_1_Release_T(pool, b);
    EXPECT_EQ(Inactive(pool), 2);
    EXPECT_EQ(Active(pool), 0);
    EXPECT_EQ(Call_VornaEngine_UI_ObjectPool_1_Get(pool), b);
    EXPECT_EQ(Call_VornaEngine_UI_ObjectPool_1_Get(pool), a);
    EXPECT_EQ(All(pool), 2);
    // The first two entries come from Gets that made new elements: the get action runs for those
    // as well as for reused ones.
    const std::vector<std::pair<std::string, const void*>> expected = {
        {"get", a}, {"get", b}, {"release", a}, {"release", b}, {"get", b}, {"get", a}};
    // Has to stop the test on a mismatch, since the loop indexes the recorded calls by the
    // expected size.
    ASSERT_EQ(SeenCalls().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(SeenCalls()[i].what, expected[i].first) << i;
        EXPECT_EQ(SeenCalls()[i].element, expected[i].second) << i;
    }
}

// The same element twice in a row: logged once, kept once, the release action not run again.
TEST_F(ObjectPoolTest, ReleaseOfTheElementOnTopIsRefused)
{
    LogCapture log;
    ListPool* pool = NewPool(true);
    List* a = Call_VornaEngine_UI_ObjectPool_1_Get(pool);
    Call_VornaEngine_UI_ObjectPool_1_Release_T(pool, a);
    Call_VornaEngine_UI_ObjectPool_1_Release_T(pool, a);
    EXPECT_EQ(log.Count(kRefused), 1);
    EXPECT_EQ(Inactive(pool), 1);
    // One get and one release; a refused release that still ran its action would make it 3.
    EXPECT_EQ(SeenCalls().size(), 2u);
}

// Release a, b, then a again: a sits under b, and is refused all the same, so two Gets never hand
// out one list twice.
TEST_F(ObjectPoolTest, ReleaseOfAnElementDeeperInTheStackIsRefused)
{
    LogCapture log;
    ListPool* pool = NewPool(false);
    List* a = Call_VornaEngine_UI_ObjectPool_1_Get(pool);
    List* b = Call_VornaEngine_UI_ObjectPool_1_Get(pool);
    Call_VornaEngine_UI_ObjectPool_1_Release_T(pool, a);
    Call_VornaEngine_UI_ObjectPool_1_Release_T(pool, b);
    // A check of the top alone would see b here and let a in again. The stack would then be a, b,
    // a, and three Gets would return a, b and a once more.
    Call_VornaEngine_UI_ObjectPool_1_Release_T(pool, a);
    EXPECT_EQ(log.Count(kRefused), 1);
    EXPECT_EQ(Inactive(pool), 2);
    List* first = Call_VornaEngine_UI_ObjectPool_1_Get(pool);
    List* second = Call_VornaEngine_UI_ObjectPool_1_Get(pool);
    // The stack is empty again after b and a, so this one is made new and the total goes from 2 to
    // 3.
    List* third = Call_VornaEngine_UI_ObjectPool_1_Get(pool);
    EXPECT_EQ(first, b);
    EXPECT_EQ(second, a);
    EXPECT_NE(third, a);
    EXPECT_NE(third, b);
    EXPECT_EQ(All(pool), 3);
}

// ---- IndexedSet

bool MatchAll(ManagedObject*, const ZentuMethod*) { return true; }
// Follows the comparison contract: negative, zero or positive as x sorts before, with or after y.
// The casts are unchecked, so both elements must be managed strings.
int32_t ByText(ManagedObject* x, ManagedObject* y, const ZentuMethod*)
{
    return Utf8(reinterpret_cast<zentu::vm::ManagedString*>(x)).compare(Utf8(reinterpret_cast<zentu::vm::ManagedString*>(y)));
}
// Slot 0 is for the predicate and slot 1 for the comparison. Like g_Targets, the slots must
// outlive the delegates that hold their addresses.
ZentuMethod g_SetTargets[2];

class IndexedSetTest : public UIScriptTest
{
protected:
    static ManagedObject* Item(const char* text) { return reinterpret_cast<ManagedObject*>(S(text)); }
    // Joins the texts in index order, so one comparison with a string such as "ABC" checks the
    // count, the contents and the order. Works only for sets filled with strings, as Item makes
    // them.
    static std::string Texts(Set* set)
    {
        std::string out;
        for (int i = 0; i < Call_VornaEngine_UI_IndexedSet_1_Object_get_Count(set); ++i)
            out += Utf8(reinterpret_cast<zentu::vm::ManagedString*>(Call_VornaEngine_UI_IndexedSet_1_Object_get_Item_Int32(set, i)));
        return out;
    }
    // Also fills the members a, b and c, so that a test can look up the very objects it added.
    // They are null until this has been called.
    Set* Abc()
    {
        Set* set = New_VornaEngine_UI_IndexedSet_1_Object();
        a = Item("A"), b = Item("B"), c = Item("C");
        Call_VornaEngine_UI_IndexedSet_1_Object_Add_T(set, a);
        Call_VornaEngine_UI_IndexedSet_1_Object_Add_T(set, b);
        Call_VornaEngine_UI_IndexedSet_1_Object_Add_T(set, c);
        return set;
    }
    ManagedObject* a = nullptr;
    ManagedObject* b = nullptr;
    ManagedObject* c = nullptr;
};

TEST_F(IndexedSetTest, AddKeepsEachElementOnceInOrder)
{
    Set* set = Abc();
    // b is already at position 1, so this must neither append it nor move it: c stays at 2.
    Call_VornaEngine_UI_IndexedSet_1_Object_Add_T(set, b);
    EXPECT_EQ(Texts(set), "ABC");
    EXPECT_EQ(Call_VornaEngine_UI_IndexedSet_1_Object_IndexOf_T(set, c), 2);
    EXPECT_EQ(Call_VornaEngine_UI_IndexedSet_1_Object_IndexOf_T(set, Item("D")), -1);
    EXPECT_FALSE(Call_VornaEngine_UI_IndexedSet_1_Object_get_IsReadOnly(set));
}

TEST_F(IndexedSetTest, RemovingTheFirstMovesTheLastIntoItsPlace)
{
    Set* set = Abc();
    // Removal does not keep the order. A leaves position 0, C comes from position 2 to fill it,
    // and B stays at 1, giving "CB".
    EXPECT_TRUE(Call_VornaEngine_UI_IndexedSet_1_Object_Remove_T(set, a));
    EXPECT_EQ(Texts(set), "CB");
    // The moved element's recorded position has to change with it; a stale 2 would lie past the
    // end of the two that are left.
    EXPECT_EQ(Call_VornaEngine_UI_IndexedSet_1_Object_IndexOf_T(set, c), 0);
    EXPECT_EQ(Call_VornaEngine_UI_IndexedSet_1_Object_IndexOf_T(set, b), 1);
    EXPECT_FALSE(Call_VornaEngine_UI_IndexedSet_1_Object_Contains_T(set, a));
    EXPECT_FALSE(Call_VornaEngine_UI_IndexedSet_1_Object_Remove_T(set, a));
}

TEST_F(IndexedSetTest, WritingAPositionReplacesTheElementThere)
{
    Set* set = Abc();
    ManagedObject* d = Item("D");
    // Both sides of the lookup must follow the write: b is no longer found, and d is found at 1.
    Call_VornaEngine_UI_IndexedSet_1_Object_set_Item_Int32_T(set, 1, d);
    EXPECT_FALSE(Call_VornaEngine_UI_IndexedSet_1_Object_Contains_T(set, b));
    EXPECT_EQ(Call_VornaEngine_UI_IndexedSet_1_Object_IndexOf_T(set, d), 1);
    EXPECT_EQ(Texts(set), "ADC");
}

TEST_F(IndexedSetTest, RemoveAllWithAPredicateMatchingEverythingEmptiesTheSet)
{
    Set* set = Abc();
    g_SetTargets[0] = ZentuMethod{};
    g_SetTargets[0].methodPointer = reinterpret_cast<zentu::vm::ZentuMethodPointer>(&MatchAll);
    auto* match = reinterpret_cast<System_Predicate_1_Object_t*>(
        zentu::vm::ZentuObjectNew(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Predicate_1_Object)));
    System_Predicate_1_Object_ctor_Object_IntPtr(match, nullptr, reinterpret_cast<intptr_t>(&g_SetTargets[0]), nullptr);
    // Since a removal moves the last element into the gap, a loop that always stepped on would
    // miss some: from ABC, removing position 0 leaves CB, and removing position 1 next leaves C.
    Call_VornaEngine_UI_IndexedSet_1_Object_RemoveAll_System_Predicate_1_T(set, match);
    EXPECT_EQ(Call_VornaEngine_UI_IndexedSet_1_Object_get_Count(set), 0);
    // c is the element such a loop would leave behind.
    EXPECT_FALSE(Call_VornaEngine_UI_IndexedSet_1_Object_Contains_T(set, c));
}

TEST_F(IndexedSetTest, AfterSortEveryElementMapsToItsPosition)
{
    Set* set = New_VornaEngine_UI_IndexedSet_1_Object();
    ManagedObject* items[] = {Item("M"), Item("C"), Item("X"), Item("A")};
    for (ManagedObject* item : items)
        Call_VornaEngine_UI_IndexedSet_1_Object_Add_T(set, item);
    g_SetTargets[1] = ZentuMethod{};
    g_SetTargets[1].methodPointer = reinterpret_cast<zentu::vm::ZentuMethodPointer>(&ByText);
    auto* order = reinterpret_cast<System_Comparison_1_Object_t*>(
        zentu::vm::ZentuObjectNew(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Comparison_1_Object)));
    System_Comparison_1_Object_ctor_Object_IntPtr(order, nullptr, reinterpret_cast<intptr_t>(&g_SetTargets[1]), nullptr);
    // Sorting moves elements without adding or removing any, so the recorded positions have to be
    // renewed afterwards.
    Call_VornaEngine_UI_IndexedSet_1_Object_Sort_System_Comparison_1_T(set, order);
    EXPECT_EQ(Texts(set), "ACMX");
    // M, C, X, A were added at 0 to 3 and sort to A, C, M, X. So items[3] is now at 0, items[1]
    // stays at 1, items[0] goes to 2 and items[2] to 3.
    EXPECT_EQ(Call_VornaEngine_UI_IndexedSet_1_Object_IndexOf_T(set, items[3]), 0);
    EXPECT_EQ(Call_VornaEngine_UI_IndexedSet_1_Object_IndexOf_T(set, items[1]), 1);
    EXPECT_EQ(Call_VornaEngine_UI_IndexedSet_1_Object_IndexOf_T(set, items[0]), 2);
    EXPECT_EQ(Call_VornaEngine_UI_IndexedSet_1_Object_IndexOf_T(set, items[2]), 3);
}

TEST_F(IndexedSetTest, InsertEnumerationAndOutOfRangeIndexesAreRefused)
{
    Set* set = Abc();
    EXPECT_EQ(RaisedClass([&] { Call_VornaEngine_UI_IndexedSet_1_Object_Insert_Int32_T(set, 0, Item("D")); }), "NotSupportedException");
    EXPECT_EQ(RaisedClass([&] { Call_VornaEngine_UI_IndexedSet_1_Object_GetEnumerator(set); }), "NotImplementedException");
    // With three elements the valid positions are 0 to 2, so 3 is the first one past the end, and
    // the -1 below lies just before the start.
    EXPECT_EQ(RaisedClass([&] { Call_VornaEngine_UI_IndexedSet_1_Object_get_Item_Int32(set, 3); }), "ArgumentOutOfRangeException");
    EXPECT_EQ(RaisedClass([&] { Call_VornaEngine_UI_IndexedSet_1_Object_RemoveAt_Int32(set, -1); }), "ArgumentOutOfRangeException");
    // None of the refused calls may have left a trace, in particular not the "D" passed to Insert.
    EXPECT_EQ(Texts(set), "ABC");
    Call_VornaEngine_UI_IndexedSet_1_Object_Clear(set);
    EXPECT_EQ(Call_VornaEngine_UI_IndexedSet_1_Object_get_Count(set), 0);
    // An empty count is not enough: looking up an element that was in the set must fail too.
    EXPECT_FALSE(Call_VornaEngine_UI_IndexedSet_1_Object_Contains_T(set, a));
}

// ---- SetPropertyUtility

class SetPropertyTest : public UIScriptTest
{
};

TEST_F(SetPropertyTest, SetStructAnswersWhetherTheValueChanged)
{
    float f = 1.5f;
    // An equal value gives false. A setter can use the answer to skip marking anything dirty.
    EXPECT_FALSE(VornaEngine_UI_SetPropertyUtility_SetStruct_TRef_T_Single(&f, 1.5f, nullptr));
    EXPECT_TRUE(VornaEngine_UI_SetPropertyUtility_SetStruct_TRef_T_Single(&f, 2.0f, nullptr));
    EXPECT_EQ(f, 2.0f);
    float nan = std::nanf("");
    // NaN is not equal to itself under ==, so a comparison by that operator would report a change
    // on every call. Here two NaN values count as the same.
    EXPECT_FALSE(VornaEngine_UI_SetPropertyUtility_SetStruct_TRef_T_Single(&nan, std::nanf(""), nullptr));
    int32_t i = 4;
    EXPECT_TRUE(VornaEngine_UI_SetPropertyUtility_SetStruct_TRef_T_Int32(&i, 5, nullptr));
    EXPECT_EQ(i, 5);
    VornaEngine_UI_Navigation_t nav = Call_VornaEngine_UI_Navigation_get_defaultNavigation();
    // The two records are made by separate calls, so they can only match by value.
    EXPECT_FALSE(VornaEngine_UI_SetPropertyUtility_SetStruct_TRef_T_VornaEngine_UI_Navigation(
        &nav, Call_VornaEngine_UI_Navigation_get_defaultNavigation(), nullptr));
    // A copy, so that nav still holds the old mode when the two are compared; a difference in the
    // mode alone must count as a change.
    VornaEngine_UI_Navigation_t horizontal = nav;
    horizontal.m_Mode = 1;
    EXPECT_TRUE(VornaEngine_UI_SetPropertyUtility_SetStruct_TRef_T_VornaEngine_UI_Navigation(&nav, horizontal, nullptr));
    EXPECT_EQ(nav.m_Mode, 1);
}

TEST_F(SetPropertyTest, SetClassWithTheSameObjectTwiceChangesOnce)
{
    ManagedObject* field = nullptr;
    ManagedObject* value = reinterpret_cast<ManagedObject*>(S("value"));
    // Null over null is no change, just like the same object over itself further down.
    EXPECT_FALSE(VornaEngine_UI_SetPropertyUtility_SetClass_TRef_T_Object(&field, nullptr, nullptr));
    EXPECT_TRUE(VornaEngine_UI_SetPropertyUtility_SetClass_TRef_T_Object(&field, value, nullptr));
    EXPECT_EQ(field, value);
    EXPECT_FALSE(VornaEngine_UI_SetPropertyUtility_SetClass_TRef_T_Object(&field, value, nullptr));
    EXPECT_TRUE(VornaEngine_UI_SetPropertyUtility_SetClass_TRef_T_Object(&field, nullptr, nullptr));
    EXPECT_EQ(field, nullptr);
}

// Engine objects compare by the engine's equality: a destroyed one already equals null.
TEST_F(SetPropertyTest, SetClassOfNullOverADestroyedEngineObjectIsNoChange)
{
    GameObject& holder = NewGameObject();
    auto* component = reinterpret_cast<ManagedObject*>(Wrap(AddLibraryScript(holder, "Selectable")));
    ManagedObject* field = component;
    // Destroys the engine object but leaves field pointing at its managed part, so the reference
    // itself is not null.
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(component));
    EXPECT_FALSE(VornaEngine_UI_SetPropertyUtility_SetClass_TRef_T_Object(&field, nullptr, nullptr));
    // No change also means no write: field keeps the old reference. A comparison of addresses
    // would have answered true and stored null.
    EXPECT_EQ(field, component);
}

} // namespace ui_object_pool_tests

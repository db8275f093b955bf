// The flagged-object list walked and destroyed, and the texture warm-up over a hierarchy without
// renderers.
#include "GameScriptFixture.h"

namespace small_helper_tests
{

using game_test::RaisedClass;

// Shared steps for building flagged lists and draining their walks. The tests call the game's
// scripts through the generated Call_ functions and check raised exceptions by class name.
class SmallHelperTest : public GameScriptTest
{
protected:
    static Game_FlaggedObjectEntry_t* Entry(bool flag, VornaEngine_Object_t* target)
    {
        Game_FlaggedObjectEntry_t* entry = New_Game_FlaggedObjectEntry();
        entry->flag = flag;
        entry->target = target;
        return entry;
    }
    // Copies the given pointers in order into a new script array with exactly that many elements.
    // A nullptr in the list stays a null element, which the null-entry test relies on.
    static zentu::vm::ManagedArray* Entries(std::initializer_list<Game_FlaggedObjectEntry_t*> entries)
    {
        zentu::vm::ManagedArray* array = zentu::vm::ZentuArrayNewFromElementClass(
            zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_Game_FlaggedObjectEntry), static_cast<uint32_t>(entries.size()));
        // The elements are pointers, so the address of element 0 with a pointer-sized stride lets
        // the rest be written as a plain C array.
        auto** elements = static_cast<Game_FlaggedObjectEntry_t**>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(void*), 0));
        size_t i = 0;
        for (Game_FlaggedObjectEntry_t* entry : entries)
            elements[i++] = entry;
        return array;
    }
    // The instance ids of the objects the walk yields, in order.
    static std::vector<int32_t> Walk(Game_FlaggedObjectList_t* list)
    {
        std::vector<int32_t> seen;
        // The call only hands back an enumerator. MoveNext has to succeed before each read of
        // Current, and the loop ends at its first false.
        zentu::vm::ManagedObject* walk = Call_Game_FlaggedObjectList_FlaggedObjects(list);
        while (CallInterface_System_Collections_IEnumerator_MoveNext(walk))
            seen.push_back(Call_VornaEngine_Object_GetInstanceID(
                reinterpret_cast<VornaEngine_Object_t*>(CallInterface_System_Collections_IEnumerator_get_Current(walk))));
        return seen;
    }
};

TEST_F(SmallHelperTest, TheWalkYieldsTheFlaggedObjectsInOrder)
{
    GameObject& a = NewGameObject();
    GameObject& b = NewGameObject();
    GameObject& c = NewGameObject();
    auto* wa = Wrap(&a);
    auto* wb = Wrap(&b);
    auto* wc = Wrap(&c);
    Game_FlaggedObjectList_t* list = New_Game_FlaggedObjectList();
    EXPECT_TRUE(Walk(list).empty()); // no array
    // The flags are true, false, true, so b is skipped and the ids of a and c remain.
    list->entries = Entries({Entry(true, wa), Entry(false, wb), Entry(true, wc)});
    EXPECT_EQ(Walk(list), (std::vector<int32_t>{a.GetInstanceID(), c.GetInstanceID()}));
    // A null entry fails when the walk reaches it, after the objects before it.
    list->entries = Entries({Entry(true, wa), nullptr, Entry(true, wc)});
    // Stepped by hand instead of through Walk, so the exception can be pinned to the second
    // MoveNext.
    zentu::vm::ManagedObject* walk = Call_Game_FlaggedObjectList_FlaggedObjects(list);
    // This step stops at a, so the null behind it has not been touched yet.
    EXPECT_TRUE(CallInterface_System_Collections_IEnumerator_MoveNext(walk));
    EXPECT_EQ(RaisedClass([&] { CallInterface_System_Collections_IEnumerator_MoveNext(walk); }), "NullReferenceException");
}

TEST_F(SmallHelperTest, DestroyAllDestroysEveryObjectAndDropsTheArray)
{
    GameObject& a = NewGameObject();
    GameObject& b = NewGameObject();
    // The ids are read while the objects still exist. After the frame a and b refer to destroyed
    // objects, and only the ids can be looked up.
    const int32_t ida = a.GetInstanceID(), idb = b.GetInstanceID();
    Game_FlaggedObjectList_t* list = New_Game_FlaggedObjectList();
    Call_Game_FlaggedObjectList_DestroyAll(list); // no array: nothing
    // One flag is false and one true: destruction, unlike the walk, does not depend on the flag.
    list->entries = Entries({Entry(false, Wrap(&a)), Entry(true, Wrap(&b))});
    Call_Game_FlaggedObjectList_DestroyAll(list);
    // The array is gone as soon as the call returns, before the objects themselves are.
    EXPECT_EQ(list->entries, nullptr);
    Frame(); // destruction at the end of the frame
    EXPECT_EQ(PPtrBase::Dereference(ida), nullptr);
    EXPECT_EQ(PPtrBase::Dereference(idb), nullptr);
}

TEST_F(SmallHelperTest, TheWarmUpOfAHierarchyWithoutRenderersDoesNothingAndANullRootRaises)
{
    GameObject& root = NewGameObject();
    // The child is inactive, so the hierarchy holds both an active and an inactive object.
    GameObject& child = NewGameObject(false);
    child.GetTransformPtr()->SetParent(root.GetTransformPtr());
    // An empty class name means that nothing was raised.
    EXPECT_EQ(RaisedClass([&] { Call_Game_MaterialWarmup_TouchMainTextures_VornaEngine_GameObject(Wrap<VornaEngine_GameObject_t>(&root)); }), "");
    EXPECT_EQ(RaisedClass([] { Call_Game_MaterialWarmup_TouchMainTextures_VornaEngine_GameObject(nullptr); }), "NullReferenceException");
}

// The name matcher compares names ordinally: case and accents count.
TEST_F(SmallHelperTest, TheNameMatcherComparesNamesExactly)
{
    GameObject& named = NewGameObject();
    named.SetName("Chest\xC3\xA9");
    Game_GameState_NameMatcher_t* matcher = New_Game_GameState_NameMatcher_String(game_test::S("Chest\xC3\xA9"));
    auto* target = Wrap<VornaEngine_Object_t>(&named);
    EXPECT_TRUE(Call_Game_GameState_NameMatcher_Matches_VornaEngine_Object(matcher, target));
    // In turn: another case, the accent missing, a mere prefix, and the empty text.
    for (const char* other : {"chest\xC3\xA9", "Cheste", "Chest", ""})
    {
        // The same matcher gets each new text, so Matches must read the field at every call.
        matcher->text = game_test::S(other);
        EXPECT_FALSE(Call_Game_GameState_NameMatcher_Matches_VornaEngine_Object(matcher, target)) << other;
    }
    // The text is empty by now, and a null target still raises instead of counting as no match.
    EXPECT_EQ(RaisedClass([&] { Call_Game_GameState_NameMatcher_Matches_VornaEngine_Object(matcher, nullptr); }), "NullReferenceException");
}

// A server-list entry made by its initialiser: empty texts, no quantity, the expiry at the present.
TEST_F(SmallHelperTest, AServerListEntryStartsEmptyAndExpiresNow)
{
    const System_DateTime_t before = Call_System_DateTime_get_Now();
    // Zeroed first, so the text pointers start null and the checks below show that the initialiser
    // filled them.
    Game_ServerListEntry_t entry{};
    Call_Game_ServerListEntry_ctor_Int32(&entry, 0);
    const System_DateTime_t after = Call_System_DateTime_get_Now();
    for (zentu::vm::ManagedString* text : {entry.entryId, entry.title, entry.rewardCode, entry.unused, entry.note})
    {
        // Stops the test here on a null text, because the next line reads through the pointer.
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->length, 0);
    }
    EXPECT_EQ(entry.quantity, 0);
    // The two clock readings bracket the expiry. Equality is allowed because the clock may not
    // advance between calls.
    EXPECT_GE(Call_System_DateTime_get_Ticks(&entry.expiresAt), Call_System_DateTime_get_Ticks(const_cast<System_DateTime_t*>(&before)));
    EXPECT_LE(Call_System_DateTime_get_Ticks(&entry.expiresAt), Call_System_DateTime_get_Ticks(const_cast<System_DateTime_t*>(&after)));
}

} // namespace small_helper_tests

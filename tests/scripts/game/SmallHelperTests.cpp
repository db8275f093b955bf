// The flagged-object list walked and destroyed, and the texture warm-up over a hierarchy without
// renderers.
#include "GameScriptFixture.h"

namespace small_helper_tests
{

using game_test::RaisedClass;

class SmallHelperTest : public GameScriptHelpers
{
protected:
    static Game_FlaggedObjectEntry_t* Entry(bool flag, VornaEngine_Object_t* target)
    {
        Game_FlaggedObjectEntry_t* entry = New_Game_FlaggedObjectEntry();
        entry->flag = flag;
        entry->target = target;
        return entry;
    }
    static zentu::vm::ManagedArray* Entries(std::initializer_list<Game_FlaggedObjectEntry_t*> entries)
    {
        zentu::vm::ManagedArray* array = zentu::vm::ZentuArrayNewFromElementClass(
            zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_Game_FlaggedObjectEntry), static_cast<uint32_t>(entries.size()));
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
    list->entries = Entries({Entry(true, wa), Entry(false, wb), Entry(true, wc)});
    EXPECT_EQ(Walk(list), (std::vector<int32_t>{a.GetInstanceID(), c.GetInstanceID()}));
    // A null entry fails when the walk reaches it, after the objects before it.
    list->entries = Entries({Entry(true, wa), nullptr, Entry(true, wc)});
    zentu::vm::ManagedObject* walk = Call_Game_FlaggedObjectList_FlaggedObjects(list);
    EXPECT_TRUE(CallInterface_System_Collections_IEnumerator_MoveNext(walk));
    EXPECT_EQ(RaisedClass([&] { CallInterface_System_Collections_IEnumerator_MoveNext(walk); }), "NullReferenceException");
}

TEST_F(SmallHelperTest, DestroyAllDestroysEveryObjectAndDropsTheArray)
{
    GameObject& a = NewGameObject();
    GameObject& b = NewGameObject();
    const int32_t ida = a.GetInstanceID(), idb = b.GetInstanceID();
    Game_FlaggedObjectList_t* list = New_Game_FlaggedObjectList();
    Call_Game_FlaggedObjectList_DestroyAll(list); // no array: nothing
    list->entries = Entries({Entry(false, Wrap(&a)), Entry(true, Wrap(&b))});
    Call_Game_FlaggedObjectList_DestroyAll(list);
    EXPECT_EQ(list->entries, nullptr);
    Frame(); // destruction at the end of the frame
    EXPECT_EQ(PPtrBase::Dereference(ida), nullptr);
    EXPECT_EQ(PPtrBase::Dereference(idb), nullptr);
}

TEST_F(SmallHelperTest, TheWarmUpOfAHierarchyWithoutRenderersDoesNothingAndANullRootRaises)
{
    GameObject& root = NewGameObject();
    GameObject& child = NewGameObject(false);
    child.GetTransformPtr()->SetParent(root.GetTransformPtr());
    EXPECT_EQ(RaisedClass([&] { Call_Game_MaterialWarmup_TouchMainTextures_VornaEngine_GameObject(Wrap<VornaEngine_GameObject_t>(&root)); }), "");
    EXPECT_EQ(RaisedClass([] { Call_Game_MaterialWarmup_TouchMainTextures_VornaEngine_GameObject(nullptr); }), "NullReferenceException");
}

} // namespace small_helper_tests

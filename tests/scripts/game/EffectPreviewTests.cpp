// The effect preview screen: its copies built once at start-up from the resource folders, the tab
// switch that hides every copy, the one-at-a-time toggles and the one-shot copies of tab 1.
#include "CsvTableFixture.h"

namespace effect_preview_tests
{

class EffectPreviewTest : public CsvTableTest
{
protected:
    // A prefab of that name listed under the folder.
    GameObject& Prefab(const char* folder, const char* name)
    {
        GameObject& prefab = NewGameObject();
        prefab.SetName(name);
        m_Resources->m_Container.emplace(folder, PPtr<Object>(&prefab));
        return prefab;
    }
    Game_EffectPreviewEntry_t* EntryAt(System_Collections_Generic_List_1_Game_EffectPreviewEntry_t* list, int i)
    {
        return Call_System_Collections_Generic_List_1_Game_EffectPreviewEntry_get_Item_Int32(list, i);
    }
    static bool Active(Game_EffectPreviewEntry_t* entry) { return Call_VornaEngine_GameObject_get_activeSelf(entry->instance); }
    template <typename T = VornaEngine_Object_t>
    static T* Wrap(Object* object)
    {
        return reinterpret_cast<T*>(GetOrCreateManagedWrapper(object));
    }
};

TEST_F(EffectPreviewTest, StartBuildsHiddenCopiesAndToggleShowsOneAtATime)
{
    Prefab("effects/oneshot", "Spark");
    Prefab("effects/looping", "Fire");
    Prefab("effects/looping", "Smoke");
    Prefab("effects/auras", "Halo");
    GameObject& holder = NewGameObject();
    auto* preview = Wrap<Game_EffectPreview_t>(AddScript(holder, "EffectPreview"));
    Frame();
    ASSERT_EQ(Call_System_Collections_Generic_List_1_Game_EffectPreviewEntry_get_Count(preview->EntriesB), 2);
    ASSERT_EQ(Call_System_Collections_Generic_List_1_Game_EffectPreviewEntry_get_Count(preview->EntriesC), 1);
    Game_EffectPreviewEntry_t* fire = EntryAt(preview->EntriesB, 0);
    Game_EffectPreviewEntry_t* smoke = EntryAt(preview->EntriesB, 1);
    Game_EffectPreviewEntry_t* halo = EntryAt(preview->EntriesC, 0);
    EXPECT_EQ(game_test::Utf8(fire->name), "Fire");
    EXPECT_EQ(game_test::Utf8(smoke->name), "Smoke");
    EXPECT_FALSE(Active(fire));
    EXPECT_FALSE(Active(halo));
    EXPECT_EQ(Call_VornaEngine_Transform_get_parent(Call_VornaEngine_GameObject_get_transform(fire->instance)),
              Wrap<VornaEngine_Transform_t>(holder.GetTransformPtr()));

    Call_Game_EffectPreview_SelectTab_Int32(preview, 2);
    EXPECT_TRUE(preview->tabB);
    EXPECT_FALSE(preview->tabA);
    Frame();
    auto* list = preview->EntriesB;
    Call_Game_EffectPreview_ApplyToggle_System_Collections_Generic_List_1_Game_EffectPreviewEntry_Int32_Boolean(preview, list, 0, true);
    EXPECT_TRUE(Active(fire));
    EXPECT_TRUE(fire->selected);
    // A second entry on: shown at once, the first keeps showing until the next pass unticks it.
    Call_Game_EffectPreview_ApplyToggle_System_Collections_Generic_List_1_Game_EffectPreviewEntry_Int32_Boolean(preview, list, 1, true);
    EXPECT_TRUE(Active(smoke));
    EXPECT_TRUE(Active(fire));
    EXPECT_FALSE(fire->selected);
    Call_Game_EffectPreview_ApplyToggle_System_Collections_Generic_List_1_Game_EffectPreviewEntry_Int32_Boolean(preview, list, 0, fire->selected);
    EXPECT_FALSE(Active(fire));
    // The same value again changes nothing; turning one off hides it.
    Call_Game_EffectPreview_ApplyToggle_System_Collections_Generic_List_1_Game_EffectPreviewEntry_Int32_Boolean(preview, list, 1, true);
    EXPECT_TRUE(Active(smoke));
    Call_Game_EffectPreview_ApplyToggle_System_Collections_Generic_List_1_Game_EffectPreviewEntry_Int32_Boolean(preview, list, 1, false);
    EXPECT_FALSE(Active(smoke));
    EXPECT_FALSE(smoke->selected);
    // Switching tabs hides every copy of both lists on the next frame.
    Call_Game_EffectPreview_ApplyToggle_System_Collections_Generic_List_1_Game_EffectPreviewEntry_Int32_Boolean(preview, list, 0, true);
    Call_Game_EffectPreview_SelectTab_Int32(preview, 3);
    Call_Game_EffectPreview_ApplyToggle_System_Collections_Generic_List_1_Game_EffectPreviewEntry_Int32_Boolean(preview, preview->EntriesC, 0, true);
    Frame();
    EXPECT_FALSE(Active(fire));
    EXPECT_FALSE(Active(halo));
    EXPECT_FALSE(fire->shown);
    EXPECT_FALSE(halo->selected);
    EXPECT_EQ(preview->ShownMode, 3);
    EXPECT_TRUE(Call_Game_EffectPreview_ClearOuterTabs(preview));
    EXPECT_FALSE(preview->tabC);
}

TEST_F(EffectPreviewTest, TabOneCopiesLiveTenSecondsEach)
{
    GameObject& spark = Prefab("effects/oneshot", "Spark");
    GameObject& holder = NewGameObject();
    auto* preview = Wrap<Game_EffectPreview_t>(AddScript(holder, "EffectPreview"));
    Frame();
    std::vector<int32_t> copies;
    for (int i = 0; i < 3; ++i)
    {
        VornaEngine_GameObject_t* copy = Call_Game_EffectPreview_SpawnOnce_VornaEngine_Object(preview, Wrap(&spark));
        ASSERT_NE(copy, nullptr);
        copies.push_back(Call_VornaEngine_Object_GetInstanceID(copy));
        for (int f = 0; f < 50; ++f) // a second between clicks
            Frame();
    }
    // Each goes 10 s after its own click: at 10.5 s the first is gone, the others remain.
    for (int f = 0; f < 375; ++f)
        Frame();
    EXPECT_EQ(PPtrBase::Dereference(copies[0]), nullptr);
    EXPECT_NE(PPtrBase::Dereference(copies[1]), nullptr);
    EXPECT_NE(PPtrBase::Dereference(copies[2]), nullptr);
    for (int f = 0; f < 150; ++f)
        Frame();
    EXPECT_EQ(PPtrBase::Dereference(copies[2]), nullptr);
}

} // namespace effect_preview_tests

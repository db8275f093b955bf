// The fixture of the shop's draw grid, item details and item sequences: the menu popup's hierarchy of
// MenuScreensFixture.h (with the sell question) with, under the twelve-item draw panel, the twelve slots (a panel, a message button
// and a box collider each, with their name, icon, grade, frame, reveal marker, badges and mark), the grid's
// controls and result label, the sell question, the details panel's widgets and the level-cap panel's
// lines; the scene flow's overlay, whose toast shows the notices; owned items added through the game state.
#pragma once

#include <string>

#include "MenuScreensFixture.h"

class ShopGridTest : public MenuScreensTest
{
protected:
    void SetUp() override
    {
        MenuScreensTest::SetUp();
        // Other suites of this program may leave the clock stopped or the level cap unread.
        Call_VornaEngine_Time_set_timeScale_Single(1.0f);
        InScene("Title");
        m_MaxLevel = Statics_Game_GameState()->MaxLevel;
        Statics_Game_GameState()->MaxLevel = 10;
        PutRewards([](int grade) { return grade == 3 ? "201" : grade == 4 ? "301" : grade == 5 ? "302" : "105"; });
        MakeController(true);
        MakePopupRoot();
        GameObject& grid = At("ShopWindow/MultiDrawPanel");
        for (int i = 1; i <= 12; ++i)
        {
            GameObject& slot = Made(grid, "Slot" + std::to_string(i));
            AddScript(slot, "Panel");
            AddScript(slot, "ButtonMessage");
            Collider(slot);
            Made(slot, "Name", true);
            Sprite(slot, "Icon");
            Child(slot, "Grade", true, true);
            Sprite(slot, "Frame");
            for (const char* part : {"Revealed", "FlagBadge", "Mark"})
                Child(slot, part);
            Child(slot, "EquippedBadge", true, true);
        }
        for (const char* control : {"CloseButton", "AgainButton"})
            Made(grid, control);
        Made(grid, "MarkButton/Message", true);
        Child(grid, "Result", true, true);
        // The sell question with its message and two captions, as the popup root has them.
        (void)At("ShopWindow/SellQuestion/Yes/Label");

        GameObject& detail = At("ShopWindow/ItemDetailPanel");
        for (const char* label : {"Title", "Description", "Price", "SellValue", "RequiredLevel", "Stat", "StatCaption", "Grade"})
            Child(detail, label, true, true);
        Sprite(Sprite(detail, "Icon"), "Material");
        GameObject& levelUp = Child(detail, "LevelUp");
        Collider(levelUp);
        Child(levelUp, "Label", true, true);
        for (const char* marker : {"EquippedMarker", "FlagMarker"})
            Child(detail, marker);
        GameObject& skills = Child(detail, "Skills");
        for (int i = 1; i <= 4; ++i)
        {
            GameObject& skill = Child(skills, ("Skill" + std::to_string(i)).c_str());
            AddScript(skill, "ButtonMessageTooltip");
            Sprite(skill, "Icon");
        }
        Sprite(Child(detail, "FlagToggle"), "Sprite");
        for (const char* line : {"Line1", "Line2", "Line3"})
            Child(At("ShopWindow/ItemDetailPanel/Hint"), line, true, true);
        for (const char* line : {"Line1", "Line2"})
            Child(At("ItemActionPanel"), line, true, true);
        At("ItemActionPanel").SetActive(false);
        m_Popup = MakePopup();
        Frame();
        // The shop window as its tabs leave it open.
        SetActive("ShopWindow", true);
    }

    void TearDown() override
    {
        Statics_Game_GameState()->MaxLevel = m_MaxLevel;
        Statics_Game_GameState()->InventoryCapacity = 60;
        MenuScreensTest::TearDown();
    }

    // The reward table the draws roll from: a row for every grade, kind and star count the roller asks
    // for, each giving the item named for its grade.
    template <typename F>
    void PutRewards(F itemOfGrade)
    {
        std::string rewards = "id,item,group,grade,kind,stars\n";
        int row = 1;
        for (int grade = 3; grade <= 6; ++grade)
            for (int kind = 1; kind <= 3; ++kind)
                for (int stars = 1; stars <= 7; ++stars)
                    rewards += std::to_string(row++) + "," + itemOfGrade(grade) + ",0," + std::to_string(grade) + "," + std::to_string(kind) + "," +
                               std::to_string(stars) + "\n";
        PutText("tables/rewards", rewards);
        Statics_Game_RewardTable()->s_Records = nullptr;
        Statics_Game_RewardTable()->s_Instance = nullptr;
    }
    void Collider(GameObject& object)
    {
        std::string error;
        EXPECT_NE(CreateAndAttachComponent(object, BoxCollider::kClassID, nullptr, nullptr, &error), nullptr) << error;
    }
    void Start(const char* sequence) { Call_VornaEngine_MonoBehaviour_StartCoroutine_String(m_Popup, game_test::S(sequence)); }
    std::string Toast() { return TextAt("Toast/Label"); }
    bool WaitShown() { return ActiveAt("ExtraPanelB"); }

    // A new owned copy of the item (its serial), at that level.
    static int32_t Own(int32_t itemId, int level = 0)
    {
        const int32_t serial = Call_Game_GameState_AddItem_Int32_Boolean_Int32(Call_Game_GameState_get_Instance(), itemId, false, 1);
        EXPECT_GT(serial, 0) << itemId;
        for (int i = 0; i < level; ++i)
            Call_Game_TableQuery_IncrementOwnedItemColumn_Int32_Int32(serial, itemId);
        return serial;
    }
    static bool Owned(int32_t serial, int32_t itemId) { return !game_test::Utf8(Call_Game_TableQuery_GetOwnedItemText_Int32_Int32(serial, itemId)).empty(); }
    static int32_t Level(int32_t serial, int32_t itemId) { return Call_Game_TableQuery_GetOwnedItemInt_Int32_Int32_Int32(serial, itemId, 1); }
    static int32_t CapRaises(int32_t serial, int32_t itemId) { return Call_Game_TableQuery_GetOwnedItemInt_Int32_Int32_Int32(serial, itemId, 2); }
    static int32_t RowsOfKind(int32_t kind)
    {
        return CallVirtual_System_Collections_Hashtable_get_Count(Call_Game_GameState_LoadSavedTable_Int32(Call_Game_GameState_get_Instance(), kind));
    }
    // The held count of a stack item (0 without its row).
    static int32_t Held(int32_t itemId) { return Call_Game_TableQuery_FindTableKind9Int_Int32(itemId); }

    // The grid as a twelve-item draw leaves it, with these owned copies in its first slots.
    void FillGrid(const std::vector<std::pair<int32_t, int32_t>>& copies)
    {
        m_Popup->slotItemIds = game::NewArray(zentu::gen::kType_System_Int32, 12);
        m_Popup->slotRowIds = game::NewArray(zentu::gen::kType_System_Int32, 12);
        SetActive("ShopWindow/MultiDrawPanel", true);
        for (int i = 0; i < 12; ++i)
        {
            const bool filled = i < static_cast<int>(copies.size());
            game::At<int32_t>(m_Popup->slotRowIds, i) = filled ? copies[i].first : 0;
            game::At<int32_t>(m_Popup->slotItemIds, i) = filled ? copies[i].second : 0;
            const std::string slot = "ShopWindow/MultiDrawPanel/Slot" + std::to_string(i + 1);
            CallVirtual_Game_RectBase_set_alpha_Single(ComponentAt<Game_RectBase_t>(At(slot), zentu::gen::kType_Game_Panel), filled ? 1.0f : 0.0f);
            for (const char* part : {"/Mark", "/FlagBadge", "/EquippedBadge"})
                SetActive(slot + part, false);
        }
    }
    void SetActive(const std::string& path, bool active) { At(path).SetActive(active); }
    std::string SlotPath(int slot, const char* part = "") { return "ShopWindow/MultiDrawPanel/Slot" + std::to_string(slot + 1) + part; }
    float SlotAlpha(int slot) { return CallVirtual_Game_RectBase_get_alpha(ComponentAt<Game_RectBase_t>(At(SlotPath(slot)), zentu::gen::kType_Game_Panel)); }
    bool SlotTouchable(int slot)
    {
        return Call_VornaEngine_Collider_get_enabled(ComponentAt<VornaEngine_Collider_t>(At(SlotPath(slot)), zentu::gen::kType_VornaEngine_Collider));
    }
    static System_Collections_ArrayList_t* Args(int32_t code)
    {
        System_Collections_ArrayList_t* list = New_System_Collections_ArrayList();
        CallVirtual_System_Collections_ArrayList_Add_Object(list, nullptr);
        CallVirtual_System_Collections_ArrayList_Add_Object(list, game::BoxInt(code));
        return list;
    }
    // Frames until that much game time has passed (at most 2000 frames).
    void RunFor(double seconds)
    {
        const double start = Call_VornaEngine_Time_get_time();
        for (int n = 0; n < 2000 && Call_VornaEngine_Time_get_time() - start + 1e-6 < seconds; ++n)
            Frame();
    }

    Game_MenuPopupController_t* m_Popup = nullptr;
    int32_t m_MaxLevel = 0;
};

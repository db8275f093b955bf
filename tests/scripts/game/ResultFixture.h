// What the tests of a won battle's result share (ResultExperienceTests.cpp, ResultCountUpTests.cpp,
// RewardChoiceTests.cpp, PickBoxTests.cpp): the hero's battle of BattleFixture.h with the result panel, its
// level-up panel, the pick box panel and its confirmation as the sample data has them, the scene-flow object
// and the popup host as receivers that keep what they are sent, the popup controller, and a small level
// table:
//
//   level       1    2    3     4     5     6
//   threshold 100  300  600  1000  1500  2100   (the total at which the level is complete)
//   span      100  200  300   400   500   600
//
// its top level, 6, is the highest. Frames are 0.02 s; every label's texts are sampled once a frame.
#pragma once

#include <string>
#include <vector>

#include "BattleFixture.h"

class ResultTest : public HeroBattleTest
{
protected:
    // The fixture's frame; the character's stats (each level's growth adds 1 to each of them at most).
    static constexpr float kFrameSeconds = 0.02f;
    static constexpr int kStatCount = 8;
    // The small level table's top level, and the shipped one's, put back after the test.
    static constexpr int32_t kTopLevel = 6;
    static constexpr int32_t kShippedTopLevel = 139;
    // The star grades the experience result takes: 1 to 3 stars; any other grade shows none.
    static constexpr int32_t kNoStarGrade = 0;
    static constexpr int32_t kTwoStarGrade = 2;
    static constexpr int32_t kUnstarredGrade = 4;
    void SetUp() override
    {
        HeroBattleTest::SetUp();
        Statics_Game_OnlineMessageLog()->entries = New_System_Collections_ArrayList();
        Call_Game_GameState_set_Language_String(game_test::S("English"));
        Call_Game_LocalizationManager_LoadLanguageTable(Call_Game_LocalizationManager_get_Instance());
        PutText("tables/levels", "level,threshold,value2,value3\n1,100,100,0\n2,300,200,0\n3,600,300,0\n4,1000,400,0\n5,1500,500,0\n6,2100,600,0\n");
        Call_Game_LevelTable_Load(Call_Game_LevelTable_get_Instance());
        Statics_Game_GameState()->MaxLevel = kTopLevel;
        Statics_Game_BattleExpGain()->s_Total = 0.0f;
    }
    void TearDown() override
    {
        Statics_Game_GameState()->MaxLevel = kShippedTopLevel;
        Statics_Game_BattleExpGain()->s_Total = 0.0f;
        PutShippedTable("levels");
        Call_Game_LevelTable_Load(Call_Game_LevelTable_get_Instance());
        PutShippedTable("random_picks");
        Call_Game_RandomPickTable_Load(Call_Game_RandomPickTable_get_Instance());
        HeroBattleTest::TearDown();
    }
    void AddUi(GameObject& ui) override
    {
        m_Result = &Part(ui, "ResultPanel", nullptr, false);
        for (int n = 1; n <= 3; ++n)
            m_Stars[n - 1] = &Part(*m_Result, ("Star" + std::to_string(n)).c_str(), "AtlasSprite", false);
        m_Level = &Part(*m_Result, "Level", "UILabel");
        m_Percent = &Part(*m_Result, "Percent", "UILabel");
        m_Bar = &Part(*m_Result, "ExpBar", "AtlasSprite");
        m_Time = &Part(*m_Result, "Time", "UILabel");
        m_Gold = &Part(*m_Result, "Gold", "UILabel");
        m_Experience = &Part(*m_Result, "Experience", "UILabel");
        Part(*m_Result, "Rating");
        m_RewardGroup = &Part(*m_Result, "RewardGroup", nullptr, false);
        m_PickHint = &Part(*m_RewardGroup, "PickHint");
        m_LevelUp = &Part(*m_Result, "LevelUp", "Panel", false);
        for (int n = 1; n <= kStatCount; ++n)
        {
            m_StatName[n - 1] = &Part(*m_LevelUp, ("Name" + std::to_string(n)).c_str(), "UILabel");
            m_StatBefore[n - 1] = &Part(*m_LevelUp, ("Before" + std::to_string(n)).c_str(), "UILabel");
            m_StatAfter[n - 1] = &Part(*m_LevelUp, ("After" + std::to_string(n)).c_str(), "UILabel");
        }
        m_Picks = &Part(ui, "PickBoxPanel", "Panel", false);
        m_PickTitle = &Part(*m_Picks, "Title", "UILabel");
        m_PickSubtitle = &Part(*m_Picks, "Subtitle", "UILabel");
        m_Kind3Mark = &Part(*m_Picks, "Kind3Mark");
        std::string error;
        for (int b = 0; b < 3; ++b)
        {
            GameObject& box = Part(*m_Picks, ("Box" + std::to_string(b + 1)).c_str());
            m_Boxes[b] = &box;
            GameObject& frame = Part(box, "Frame", "AtlasSprite");
            EXPECT_NE(CreateAndAttachComponent(frame, BoxCollider::kClassID, nullptr, nullptr, &error), nullptr) << error;
            AddScript(frame, "ListEntryData");
            Part(box, "Icon", "AtlasSprite");
            Part(box, "Name", "UILabel");
            Part(box, "Description", "UILabel");
            Part(box, "Extra", "UILabel");
        }
        m_Confirm = &Part(ui, "PickConfirm", nullptr, false);
        m_ConfirmMessage = &Part(*m_Confirm, "Message", "UILabel");
        GameObject& flow = NewGameObject();
        flow.SetName("SceneFlow");
        AddScript(flow, "OnlineMessageLog");
        GameObject& host = NewGameObject();
        host.SetName("MenuPopup");
        AddScript(host, "OnlineMessageLog");
        // The popup controller the game state's item grants tell (the battle scene has one).
        NewGameObject().SetName("PopupController");
    }
    // The battle on the screen, its effect prefab of the level-up under its path.
    void ResultBattle()
    {
        PutEffect("effects/LevelUp");
        Battle(0);
        m_Result->Activate(); // as the rating shows it
    }
    void Start(const char* coroutine) { Call_VornaEngine_MonoBehaviour_StartCoroutine_String(m_Screen, game_test::S(coroutine)); }
    void StartWith(const char* coroutine, int32_t argument)
    {
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(m_Screen, game_test::S(coroutine), game::BoxInt(argument));
    }
    // The experience this battle earned, as the kills add it up.
    static void Earned(float experience) { Statics_Game_BattleExpGain()->s_Total = experience; }

    // A label's distinct texts, one sample a frame, over `seconds`.
    std::vector<std::string> TextsOver(GameObject& label, float seconds)
    {
        std::vector<std::string> seen;
        for (int i = 0; i < static_cast<int>(seconds / kFrameSeconds + 0.5f); ++i)
        {
            Frame();
            const std::string text = LabelText(label);
            if (seen.empty() || seen.back() != text)
                seen.push_back(text);
        }
        return seen;
    }
    static std::vector<std::string> Messages()
    {
        std::vector<std::string> messages;
        auto* entries = Statics_Game_OnlineMessageLog()->entries;
        for (int32_t i = 0; i < CallVirtual_System_Collections_ArrayList_get_Count(entries); ++i)
            messages.push_back(game_test::Utf8(reinterpret_cast<zentu::vm::ManagedString*>(CallVirtual_System_Collections_ArrayList_get_Item_Int32(entries, i))));
        return messages;
    }
    // The stats of the character as saved.
    static std::vector<int32_t> SavedStats()
    {
        System_Collections_Generic_List_1_Int32_t* list = Call_Game_DataHelper_LoadModeTable();
        std::vector<int32_t> stats;
        for (int32_t i = 0; i < kStatCount; ++i)
            stats.push_back(Call_System_Collections_Generic_List_1_Int32_get_Item_Int32(list, i));
        return stats;
    }
    static float BarFill(GameObject& bar) { return Call_Game_AtlasSprite_get_fillAmount(Component<Game_AtlasSprite_t>(bar, zentu::gen::kType_Game_AtlasSprite)); }

    GameObject* m_Result = nullptr;
    GameObject* m_Stars[3] = {};
    GameObject* m_Level = nullptr;
    GameObject* m_Percent = nullptr;
    GameObject* m_Bar = nullptr;
    GameObject* m_Time = nullptr;
    GameObject* m_Gold = nullptr;
    GameObject* m_Experience = nullptr;
    GameObject* m_RewardGroup = nullptr;
    GameObject* m_PickHint = nullptr;
    GameObject* m_LevelUp = nullptr;
    GameObject* m_StatName[kStatCount] = {};
    GameObject* m_StatBefore[kStatCount] = {};
    GameObject* m_StatAfter[kStatCount] = {};
    GameObject* m_Picks = nullptr;
    GameObject* m_PickTitle = nullptr;
    GameObject* m_PickSubtitle = nullptr;
    GameObject* m_Kind3Mark = nullptr;
    GameObject* m_Boxes[3] = {};
    GameObject* m_Confirm = nullptr;
    GameObject* m_ConfirmMessage = nullptr;
};

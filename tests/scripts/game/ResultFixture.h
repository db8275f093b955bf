// What the tests of a won battle's result share (ResultExperienceTests.cpp, ResultCountUpTests.cpp,
// RewardChoiceTests.cpp, PickBoxTests.cpp): the battle world of BattleWorld.h, its hero's battle with the
// result screen (the result panel, its level-up panel, its item slots, the pick box panel and its
// confirmation as the sample data has them), the scene-flow object and the popup host as receivers that keep
// what they are sent, the popup controller, and a small level table:
//
//   level       1    2    3     4     5     6
//   threshold 100  300  600  1000  1500  2100   (the total at which the level is complete)
//   span      100  200  300   400   500   600
//
// its top level, 6, is the highest. Frames are 0.02 s; every label's texts are sampled once a frame.
#pragma once

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "BattleWorld.h"

class ResultTest : public MenuScreenTest, protected BattleWorld::Host
{
protected:
    VORNA_BATTLE_WORLD_HELPERS
    VORNA_BATTLE_HERO_NAMES
    VORNA_BATTLE_MESSAGE_HELPERS
    void RunFor(float seconds) { RunBattleFor(seconds); }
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
        MenuScreenTest::SetUp();
        StartStoryBattle();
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
        EndStoryBattle();
        MenuScreenTest::TearDown();
    }
    // The result screen's parts under the battle's UI, kept under the names the tests use, and the
    // receivers.
    void AddUi(GameObject& ui)
    {
        const BattleWorld::ResultScreen& r = m_World.Result(ui);
        m_Result = r.panel;
        std::copy(std::begin(r.stars), std::end(r.stars), m_Stars);
        m_Level = r.level;
        m_Percent = r.percent;
        m_Bar = r.bar;
        m_Time = r.time;
        m_Gold = r.gold;
        m_Experience = r.experience;
        m_RewardGroup = r.rewardGroup;
        m_PickHint = r.pickHint;
        m_LevelUp = r.levelUp;
        std::copy(std::begin(r.statName), std::end(r.statName), m_StatName);
        std::copy(std::begin(r.statBefore), std::end(r.statBefore), m_StatBefore);
        std::copy(std::begin(r.statAfter), std::end(r.statAfter), m_StatAfter);
        m_Picks = r.picks;
        m_PickTitle = r.pickTitle;
        m_PickSubtitle = r.pickSubtitle;
        m_Kind3Mark = r.kind3Mark;
        std::copy(std::begin(r.boxes), std::end(r.boxes), m_Boxes);
        m_Confirm = r.confirm;
        m_ConfirmMessage = r.confirmMessage;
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
        m_World.PutEffect("effects/LevelUp");
        BattleWorld::HeroBattleParts parts;
        parts.addUi = [this](GameObject& ui) { AddUi(ui); };
        parts.addItemSlots = ItemSlots();
        m_World.HeroBattle(0, parts);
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

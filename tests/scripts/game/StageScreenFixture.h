// The fixture of the stage screen's tests: the scene-flow fixture's started game with the scene flow and
// the menu popup (its message log), the web client's object (a receiver that keeps what it is sent) and
// the stage screen as its scene holds it. Every label starts with the text "scene".
//
// What the controller's start-up looks up, by name under the UI root "StageUI" (a scene must hold all of
// it, or start-up stops at the first missing piece):
// - "StageMap": "TierLabel" (label), "Tier1".."Tier5" (collider, "Label" child with a label),
//   "TierBlocker", "WorldTitle" (label), the enemy-marker template "EnemyMark" (copied under every stage
//   button), ten pages "World01".."World10", each with "Fade" (a Panel) and buttons "Stage1".."Stage10";
//   every stage button has a collider, a SlotButton, "Label" (label and TweenColor), "Lock", "Current",
//   "Star1", "Star2", "Star3".
// - "ReadyPanel": labels "Energy", "RewardCount", "ReadyItem1".."ReadyItem3", "Expiry1".."Expiry3",
//   "FreePlayState", "TimerTitle"; the timer buttons "TimerButtonA", "TimerButtonB" (SlotButton, "Label").
// - "InfoPopup"; the object "ItemScreen" with "ItemList", "ItemDetail" ("SkillHint" with labels
//   "Line1".."Line3") and "SellConfirm"; the objects "SceneFlow" (SceneFlowController) and "WebClient".
// The fixed texts (LocalizeLabels) need the captions and buttons built below as well.
#pragma once

#include <string>

#include "MenuScreenFixture.h"
#include "StageInfoParts.h"
#include "Runtime/Physics/PrimitiveColliders.h"

class StageScreenTest : public MenuScreenTest
{
protected:
    static constexpr const char* kSceneText = "scene";

    void RegisterExtraClasses() override
    {
        MenuScreenTest::RegisterExtraClasses();
    }
    void SetUp() override
    {
        MenuScreenTest::SetUp();
        InScene("Shop");
        Call_System_Collections_ArrayList_Clear(Statics_Game_OnlineMessageLog()->entries);
    }

    // A child with a label showing the scene's text.
    GameObject& LabelChild(GameObject& parent, const char* name, bool active = true)
    {
        GameObject& child = Child(parent, name, active, true);
        Call_Game_UILabel_set_text_String(LabelOf(child), game_test::S(kSceneText));
        return child;
    }
    // A button with a label child "Label" at that path under the parent (the path's parents made too).
    GameObject& ButtonWithLabel(GameObject& parent, const char* name)
    {
        GameObject& button = Child(parent, name);
        LabelChild(button, "Label");
        return button;
    }

    // A stage button: its slot button, its label (with the colour pulse), lock, current mark and stars.
    GameObject& StageButton(GameObject& page, const char* name)
    {
        GameObject& button = ButtonWithLabel(page, name);
        AddScript(button, "SlotButton");
        AddScript(Find(button, "Label"), "TweenColor");
        for (const char* part : {"Lock", "Current", "Star1", "Star2", "Star3"})
            Child(button, part);
        return button;
    }

    // The scene flow (its overlay's "ExtraPanelA" the busy indicator), the menu popup and the web client,
    // then the screen's objects; the controller last, so its start-up finds them. `leaveOut` names one
    // object of the screen (a path under the UI root or the item screen) not to build.
    Game_MenuScreenControllerC_t* MakeStageScreen(const std::string& leaveOut = "")
    {
        m_Flow = MakeController();
        GameObject& web = NewGameObject();
        web.SetName("WebClient");
        AddScript(web, "OnlineMessageLog");

        GameObject& root = NewGameObject();
        root.SetName("StageUI");
        m_Root = &root;
        GameObject& map = Child(root, "StageMap", false);
        m_Map = &map;
        GameObject& tierLabel = LabelChild(map, "TierLabel");
        tierLabel.GetTransformPtr()->SetLocalPosition(Vector3f(-120.0f, -200.0f, 0.0f));
        std::string error;
        for (int k = 1; k <= 5; ++k)
        {
            GameObject& tier = ButtonWithLabel(map, ("Tier" + std::to_string(k)).c_str());
            tier.GetTransformPtr()->SetLocalPosition(Vector3f(-120.0f, -200.0f + 50.0f * k, 0.0f));
            EXPECT_NE(CreateAndAttachComponent(tier, BoxCollider::kClassID, nullptr, nullptr, &error), nullptr) << error;
        }
        Child(map, "TierBlocker");
        LabelChild(map, "WorldTitle");
        Child(Child(map, "EnemyMark"), "Skull");
        for (int w = 1; w <= 10; ++w)
        {
            GameObject& page = Child(map, (w < 10 ? "World0" + std::to_string(w) : "World10").c_str());
            AddScript(Child(page, "Fade"), "Panel");
            for (int j = 1; j <= 10; ++j)
            {
                GameObject& button = StageButton(page, ("Stage" + std::to_string(j)).c_str());
                EXPECT_NE(CreateAndAttachComponent(button, BoxCollider::kClassID, nullptr, nullptr, &error), nullptr) << error;
            }
        }
        for (const char* name : {"MapTitle", "TierCaption"})
            LabelChild(map, name);
        for (const char* name : {"LatestButton", "BackButton"})
            ButtonWithLabel(map, name);

        GameObject& ready = Child(root, "ReadyPanel");
        m_Ready = &ready;
        for (const char* name : {"Energy", "RewardCount", "ReadyItem1", "ReadyItem2", "ReadyItem3", "Expiry1", "Expiry2", "Expiry3",
                                 "FreePlayState", "EnergyCaption", "RewardCaption", "ItemsCaption", "TimesCaption"})
            LabelChild(ready, name);
        for (const char* name : {"StartButton", "CloseButton", "InfoButton", "ShopButton"})
            ButtonWithLabel(ready, name);
        // The two timer buttons, slot buttons wired to the scene flow at start-up, and their title.
        for (const char* name : {"TimerButtonA", "TimerButtonB"})
            AddScript(ButtonWithLabel(ready, name), "SlotButton");
        LabelChild(ready, "TimerTitle");
        stage_info_parts::Add(
            ready, [this](GameObject& parent, const char* name) -> GameObject& { return LabelChild(parent, name); },
            [this](GameObject& parent, const char* name) -> GameObject& { return Child(parent, name); },
            [this](GameObject& holder, const char* className) { AddScript(holder, className); });

        GameObject& info = Child(root, "InfoPopup", false);
        m_Info = &info;
        for (const char* name : {"Title", "Line1", "Line2", "Line3", "Line4", "Line5", "Line6"})
            LabelChild(info, name);
        if (leaveOut != "InfoPopup/CloseButton")
            ButtonWithLabel(info, "CloseButton");

        GameObject& items = NewGameObject();
        items.SetName("ItemScreen");
        m_ItemList = &Child(items, "ItemList", false);
        LabelChild(*m_ItemList, "Label");
        ButtonWithLabel(*m_ItemList, "CloseButton");
        m_ItemDetail = &Child(items, "ItemDetail", false);
        m_Hint = &Child(*m_ItemDetail, "SkillHint", false);
        for (const char* name : {"Line1", "Line2", "Line3"})
            LabelChild(*m_Hint, name);
        for (const char* name : {"CloseButton", "LevelUp", "EquipButton", "SellButton", "FlagToggle"})
            ButtonWithLabel(*m_ItemDetail, name);
        m_Sell = &Child(items, "SellConfirm", false);
        LabelChild(*m_Sell, "Label");
        for (const char* name : {"YesButton", "NoButton"})
            ButtonWithLabel(*m_Sell, name);

        GameObject& owner = NewGameObject();
        owner.SetName("ShopMenu");
        return Wrap<Game_MenuScreenControllerC_t>(AddScript(owner, "MenuScreenControllerC"));
    }

    std::string TextOf(GameObject& root, const std::string& path) { return LabelText(Find(root, path)); }
    static std::string Text(Game_UILabel_t* label) { return game_test::Utf8(Call_Game_UILabel_get_text(label)); }
    static std::vector<std::string> WebAndLogMessages()
    {
        std::vector<std::string> messages;
        auto* entries = Statics_Game_OnlineMessageLog()->entries;
        for (int32_t i = 0; i < CallVirtual_System_Collections_ArrayList_get_Count(entries); ++i)
            messages.push_back(game_test::Utf8(reinterpret_cast<zentu::vm::ManagedString*>(CallVirtual_System_Collections_ArrayList_get_Item_Int32(entries, i))));
        return messages;
    }

    Game_SceneFlowController_t* m_Flow = nullptr;
    GameObject* m_Root = nullptr;
    GameObject* m_Map = nullptr;
    GameObject* m_Ready = nullptr;
    GameObject* m_Info = nullptr;
    GameObject* m_ItemList = nullptr;
    GameObject* m_ItemDetail = nullptr;
    GameObject* m_Hint = nullptr;
    GameObject* m_Sell = nullptr;

    // ---- for the StageScreenControllerTest tests ----
    // The screen made and started (its first frame); the log of the start-up kept.
    Game_MenuScreenControllerC_t* Started(const std::string& leaveOut = "")
    {
        Game_MenuScreenControllerC_t* screen = MakeStageScreen(leaveOut);
        Call_System_Collections_ArrayList_Clear(Statics_Game_OnlineMessageLog()->entries);
        m_StartLog = std::make_unique<LogCapture>();
        Frame();
        return screen;
    }
    // Start-up ran to its end: nothing it looks up was missing.
    bool StartRanToTheEnd() const { return !m_StartLog->Contains("Exception"); }

    // A second in DateTime ticks.
    static constexpr int64_t kTicksPerSecond = 10000000;
    // Game time now, cut to its whole second (the saved dates keep whole seconds).
    static System_DateTime_t WholeSecondNow()
    {
        const int64_t ticks = Ticks(GameNow());
        System_DateTime_t now = GameNow();
        return Call_System_DateTime_AddTicks_Int64(&now, (ticks / kTicksPerSecond) * kTicksPerSecond - Ticks(now));
    }
    static System_DateTime_t After(System_DateTime_t from, int64_t seconds) { return Call_System_DateTime_AddTicks_Int64(&from, seconds * kTicksPerSecond); }

    std::unique_ptr<LogCapture> m_StartLog;

    // ---- for the StageInfoTest tests ----
    // Stage 101's wave row of that tier with its health reference replaced.
    static void SetHealthReference(int32_t tier, int64_t reference)
    {
        Game_WaveTable_t* waves = Call_Game_WaveTable_get_Instance();
        Game_WaveRecord_t row = Call_Game_WaveTable_GetRecord_Int32(waves, 1010 + tier);
        row.HealthReference = reference;
        Call_System_Collections_Generic_Dictionary_2_Int32_Object_set_Item_TKey_TValue(
            Statics_Game_WaveTable()->s_Records, 1010 + tier,
            zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_Game_WaveRecord), &row));
    }
    static void SetHealth(float maxHealth)
    {
        Game_PlayerStats_StaticFields* stats = Statics_Game_PlayerStats();
        stats->maxHealth = maxHealth;
        stats->armourRatio = 0.0f;
        stats->dodgeChance = 0.0f;
        stats->guardRatio = 0.0f;
    }
    static VornaEngine_Color_t BadgeColour(GameObject& ready)
    {
        return Call_Game_Widget_get_color(Component<Game_Widget_t>(ready, zentu::gen::kType_Game_AtlasSprite));
    }
    float BarValue(const char* path) { return Call_Game_ProgressBar_get_value(Component<Game_ProgressBar_t>(Find(*m_Ready, path), zentu::gen::kType_Game_ProgressBar)); }
};

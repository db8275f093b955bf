// The fixture of the hub menu's caption, level-caption and battle-entry tests: the scene-flow fixture's
// started game with the menu popup (its controller and message log, started over the shop's hierarchy), the hub menu's controller on
// "HubMenu" with the panels these features look under built as the scene holds them (every caption label
// starting with the text "scene"), the scene flow as the receiver of its notices and indicators.
#pragma once

#include <string>
#include <vector>

#include "MenuScreenFixture.h"
#include "MenuScreensFixture.h"
#include "Runtime/Particles/ParticleSystem.h"

// The menu captions' helpers on the scene flow's started game (its set-up, tear-down and classes with the
// captions' own: SetUpCaptions, TearDownCaptions, RegisterCaptionClasses, for a fixture's own): the hub scene,
// label paths showing the scene's text, the hub with its panels, and the battle entry's steps.
#define VORNA_MENU_CAPTION_HELPERS                                                                                     \
    static constexpr const char* kSceneText = "scene";                                                                 \
                                                                                                                       \
    void RegisterCaptionClasses()                                                                                      \
    {                                                                                                                  \
        MenuScreenTest::RegisterExtraClasses();                                                                        \
        RegisterClass_ParticleSystem();                                                                                \
    }                                                                                                                  \
    void SetUpCaptions()                                                                                               \
    {                                                                                                                  \
        MenuScreenTest::SetUp();                                                                                       \
        InScene("Hub");                                                                                                \
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(game_test::S("battle.HeroKind"));                                \
        Call_Game_GameCenterLink_set_PlayerId_String(game_test::S(""));                                                \
    }                                                                                                                  \
    void TearDownCaptions()                                                                                            \
    {                                                                                                                  \
        MenuScreenTest::TearDown();                                                                                    \
        Statics_Game_PlayerStats()->instance = nullptr;                                                                \
    }                                                                                                                  \
                                                                                                                       \
    /* A label child showing the scene's text at a path (the path's parents made too). */                              \
    GameObject& LabelPath(GameObject& parent, const std::string& path)                                                 \
    {                                                                                                                  \
        GameObject* at = &parent;                                                                                      \
        size_t start = 0;                                                                                              \
        for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', start))                 \
        {                                                                                                              \
            at = &Child(*at, path.substr(start, slash - start).c_str());                                               \
            start = slash + 1;                                                                                         \
        }                                                                                                              \
        GameObject& label = Child(*at, path.substr(start).c_str(), true, true);                                        \
        Call_Game_UILabel_set_text_String(LabelOf(label), game_test::S(kSceneText));                                   \
        return label;                                                                                                  \
    }                                                                                                                  \
    GameObject& Panel(GameObject& root, const char* name, VornaEngine_GameObject_t*& field, std::initializer_list<const char*> labels) \
    {                                                                                                                  \
        GameObject& panel = Child(root, name);                                                                         \
        field = Wrap<VornaEngine_GameObject_t>(&panel);                                                                \
        for (const char* path : labels)                                                                                \
            LabelPath(panel, path);                                                                                    \
        return panel;                                                                                                  \
    }                                                                                                                  \
                                                                                                                       \
    /* The menu popup, the scene-flow receiver, the panels and the controller (its fields set as its set-up */         \
    /* sets them). `leaveOut` names one label path not to build ("<panel>/<path>"). */                                 \
    Game_MenuScreenControllerB_t* MakeHub()                                                                            \
    {                                                                                                                  \
        MakeController();                                                                                              \
        /* The menu popup's shop under the menu UI root, found by the popup's start-up (its behaviour is */            \
        /* switched off, so it is started here), so that its text fill for a language runs through. */                 \
        MakePopupRoot();                                                                                               \
        Call_Game_MenuPopupController_Start(m_MenuPopup);                                                              \
                                                                                                                       \
        GameObject& hub = NewGameObject();                                                                             \
        hub.SetName("HubMenu");                                                                                        \
        m_Hub = &hub;                                                                                                  \
        auto* menu = reinterpret_cast<Game_MenuScreenControllerB_t*>(GetOrCreateManagedWrapper(AddScript(hub, "MenuScreenControllerB"))); \
        /* This fixture plays the controller's start: it sets the fields below as the start sets them, over */         \
        /* panels laid flat under "HubMenu". So the component is switched off, as the menu popup's is: its own */      \
        /* start and per-frame update read the whole menu scene (MenuFixture.h builds that one and runs them). */      \
        Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(menu), false);       \
        menu->sceneFlowObject = Wrap<VornaEngine_GameObject_t>(m_Overlay->GetTransformPtr()->GetParent()->GetGameObjectPtr()); \
                                                                                                                       \
        m_TopBar = &Panel(hub, "TopBar", menu->topBar,                                                                 \
                          {"GoldCaption", "GemsCaption", "EnergyCaption", "ShopButton/Label", "InboxButton/Label", "OptionsButton/Label", \
                           "CycleLabel", "GoldLabel", "Gems/Label", "EnergyLabel"});                                   \
        for (const char* name : {"LayoutA", "LayoutB", "LayoutC"})                                                     \
            Child(*m_TopBar, name).GetTransformPtr()->SetLocalPosition(Vector3f(5.0f, 6.0f, 7.0f));                    \
        Panel(hub, "MenuRoot", menu->menuRoot, {"HeroKindButton/Label"});                                              \
        Panel(hub, "Inventory", menu->inventoryPanel,                                                                  \
              {"Title", "Tab1/Label", "Tab2/Label", "Tab3/Label", "Tab4/Label", "DetailButton/Label", "SellButton/Label"}); \
        Panel(hub, "SellPopup", menu->popupE, {"Label", "YesButton/Label", "NoButton/Label"});                         \
        Panel(hub, "Equipment", menu->equipmentPanel, {"Label"});                                                      \
        Panel(hub, "DetailBody", menu->itemDetailBody,                                                                 \
              {"DetailCaption", "SkillsCaption", "LockButton/Label", "UpgradeButton/Label", "OptionsCaption", "EquipButton/Label", \
               "SellButton/Label", "CloseButton/Label"});                                                              \
        Panel(hub, "Detail", menu->itemDetailPanel, {"DetailCaption", "CloseButton/Label"});                           \
        m_Options = &Panel(hub, "Options", menu->optionsPopup,                                                         \
                           {"Label", "MusicButton/Label", "SoundButton/Label", "LanguageButton/Label", "CodeButton/Label", \
                            "RenameButton/Label", "LeaderboardButton/Label", "AchievementButton/Label", "SupportButton/Label", \
                            "PrivacyButton/Label", "CloseButton/Label", "LinkButtonA/Label", "LinkButtonB/Label", "StoreButton/Label", \
                            "CycleButton/Label", "CycleState", "FollowButton/Label", "VersionNumber", "PlayerIdLabel"});                                        \
        m_Challenge = &Panel(hub, "Challenge", menu->challengePopup, {"StartButton/Label", "Title", "Progress"});      \
        m_Challenge->Deactivate(kNormalDeactivate);                                                                    \
        m_PreviewAnchor = &Child(*m_Challenge, "PreviewAnchor");                                                       \
        Panel(hub, "NoticePopup", menu->popupF, {"Label", "OkButton/Label"});                                          \
        Panel(hub, "Daily", menu->dailyOfferGroup, {"Label"});                                                         \
        Panel(hub, "Weekly", menu->weeklyOfferGroup, {"Label"});                                                       \
        Panel(hub, "OfferC", menu->offerGroupC, {"Label"});                                                            \
        Panel(hub, "OfferD", menu->offerGroupD, {"Label"});                                                            \
        Panel(hub, "OfferE", menu->offerGroupE, {"Label"});                                                            \
        GameObject& stats = Panel(hub, "SideC", menu->sidePanelC, {"Caption"});                                        \
        for (int n = 1; n <= 48; ++n)                                                                                  \
            LabelPath(stats, "Stat" + std::to_string(n));                                                              \
        GameObject& content = Child(stats, "Content");                                                                 \
        menu->sidePanelCContent = Component<Game_Panel_t>(content, zentu::gen::kType_Game_Panel);                      \
        if (menu->sidePanelCContent == nullptr)                                                                        \
            menu->sidePanelCContent = reinterpret_cast<Game_Panel_t*>(GetOrCreateManagedWrapper(AddScript(content, "Panel"))); \
        for (const char* name : {"CloseLabel", "OkLabel", "TitleLabel"})                                               \
            LabelPath(content, name);                                                                                  \
        GameObject& summary = Panel(hub, "SideB", menu->sidePanelB, {});                                               \
        for (int n = 1; n <= 6; ++n)                                                                                   \
            LabelPath(summary, "Summary" + std::to_string(n));                                                         \
        m_Shop = &Panel(hub, "Shop", menu->shopPanel, {"ModeLabel", "StageCaptionA", "StageCaptionB", "SetBadge/Label"}); \
        menu->modeIndicatorLabel = LabelOf(Find(*m_Shop, "ModeLabel"));                                                \
        AddScript(Child(Find(*m_Shop, "SetBadge"), "Icon"), "AtlasSprite");                                            \
        std::string error;                                                                                             \
        EXPECT_NE(CreateAndAttachComponent(Child(Find(*m_Shop, "SetBadge"), "Particle"), ParticleSystem::kClassID, nullptr, nullptr, &error), \
                  nullptr)                                                                                             \
            << error;                                                                                                  \
        m_SubPanel = &Panel(hub, "SubPanel", menu->characterSubPanel, {"Label"});                                      \
        AddScript(*m_SubPanel, "UILabel");                                                                             \
        AddScript(Child(*m_SubPanel, "ExperienceBar"), "AtlasSprite");                                                 \
        /* The inbox popup's title and caption, and its entry template's claim caption. */                             \
        Panel(hub, "InboxPopup", menu->inboxPopup, {"Title", "Caption"});                                              \
        Panel(hub, "InboxEntry", menu->inboxEntryTemplate, {"ClaimButton/Label"});                                     \
        /* The timed banner's two labels under the character panel. */                                                 \
        Panel(hub, "CharacterPanel", menu->characterPanel, {"BannerCountdown", "BannerName"});                         \
        /* The timed event's button and popups (their labels found and written by the language's refresh). */          \
        GameObject& eventButton = Panel(hub, "EventButton", menu->eventButton, {"Label"});                             \
        menu->eventButtonLabel = LabelOf(Find(eventButton, "Label"));                                                  \
        GameObject& eventPopup = Panel(hub, "EventPopup", menu->eventPopup, {"Title", "TextA", "TextB", "PlayButton/Label"}); \
        menu->eventPlayButton = Wrap<VornaEngine_GameObject_t>(&Find(eventPopup, "PlayButton"));                       \
        VornaEngine_GameObject_t** rows[3] = {&menu->eventRewardRow1, &menu->eventRewardRow2, &menu->eventRewardRow3}; \
        for (int row = 0; row < 3; ++row)                                                                              \
        {                                                                                                              \
            GameObject& made = Child(eventPopup, ("Reward" + std::to_string(row + 1)).c_str());                        \
            LabelPath(made, "Name");                                                                                   \
            LabelPath(made, "Value");                                                                                  \
            *rows[row] = Wrap<VornaEngine_GameObject_t>(&made);                                                        \
        }                                                                                                              \
        GameObject& eventClosed = Panel(hub, "EventClosedPopup", menu->eventClosedPopup, {"Message", "Button/Label"}); \
        menu->eventClosedPopupButton = Wrap<VornaEngine_GameObject_t>(&Find(eventClosed, "Button"));                   \
        m_Popups = &NewGameObject();                                                                                   \
        m_Popups->SetName("Popups");                                                                                   \
        menu->popupRoot = Wrap<VornaEngine_GameObject_t>(m_Popups);                                                    \
        BuildActionNodes(*m_Popups);                                                                                   \
        Call_Game_MenuScreenControllerB_FindStatResetObjects(menu);                                                    \
        /* The captions' and the stat panel's labels, as the start's language refresh finds them. */                   \
        Call_Game_MenuScreenControllerB_FindCaptionLabels(menu);                                                       \
        m_Menu = menu;                                                                                                 \
        return menu;                                                                                                   \
    }                                                                                                                  \
                                                                                                                       \
    std::string TextAt(GameObject& root, const std::string& path) { return LabelText(Find(root, path)); }              \
    std::string HubText(const std::string& path) { return LabelText(Find(*m_Hub, path)); }                             \
    static std::string Text(Game_UILabel_t* label) { return game_test::Utf8(Call_Game_UILabel_get_text(label)); }      \
    using SceneFlowTest::TextAt;                                                                                       \
    /* The scene flow's notice: the text it shows ("" while hidden); its loading and busy indicators. */               \
    std::string Notice() { return ActiveAt("Toast") ? TextAt("Toast/Label") : ""; }                                    \
    void ClearNotice()                                                                                                 \
    {                                                                                                                  \
        Find(*m_Overlay, "Toast").Deactivate(kNormalDeactivate);                                                       \
        Call_Game_UILabel_set_text_String(LabelAt("Toast/Label"), game_test::S(""));                                   \
    }                                                                                                                  \
    bool Loading() { return ActiveAt("ExtraPanelA"); }                                                                 \
    bool Busy() { return ActiveAt("ExtraPanelB"); }                                                                    \
    void SendToHub(const char* message) { Send(*m_Hub, message); }                                                     \
                                                                                                                       \
    GameObject* m_Hub = nullptr;                                                                                       \
    GameObject* m_TopBar = nullptr;                                                                                    \
    GameObject* m_Options = nullptr;                                                                                   \
    GameObject* m_Challenge = nullptr;                                                                                 \
    GameObject* m_PreviewAnchor = nullptr;                                                                             \
    GameObject* m_Shop = nullptr;                                                                                      \
    GameObject* m_SubPanel = nullptr;                                                                                  \
    GameObject* m_Popups = nullptr;                                                                                    \
    Game_MenuScreenControllerB_t* m_Menu = nullptr;                                                                    \
                                                                                                                       \
    /* ---- for the MenuLanguageTest tests ---- */                                                                     \
    void Apply(const char* language)                                                                                   \
    {                                                                                                                  \
        Call_Game_GameState_set_Language_String(game_test::S(language));                                               \
        Call_Game_MenuScreenControllerB_ApplyLanguage(m_Menu);                                                         \
    }                                                                                                                  \
    Vector3f Layout(const char* name) { return LocalPosition(Find(*m_TopBar, name)); }                                 \
    int32_t FontSize(const char* path) { return Call_Game_UILabel_get_fontSize(LabelOf(Find(*m_TopBar, path))); }      \
    int32_t Spacing(const char* path) { return Call_Game_UILabel_get_spacingX(LabelOf(Find(*m_TopBar, path))); }       \
                                                                                                                       \
    /* ---- for the MenuBattleEntryTest and MenuChallengeTest tests: the hub's ways into a battle ---- */              \
    /* The hub made, no scene asked for yet, and the inventory's capacity kept (after this fixture's set-up). */       \
    void StartBattleEntry()                                                                                            \
    {                                                                                                                  \
        MakeHub();                                                                                                     \
        FlowScenes::Requested().clear();                                                                               \
        m_Capacity = Statics_Game_GameState()->InventoryCapacity;                                                      \
    }                                                                                                                  \
    /* The capacity put back, the mode slot and IntC at 0 (before this fixture's tear-down). */                        \
    void EndBattleEntry()                                                                                              \
    {                                                                                                                  \
        Statics_Game_GameState()->InventoryCapacity = m_Capacity;                                                      \
        Call_Game_GameState_set_ModeSlot_Int32(0);                                                                     \
        Call_Game_GameState_set_IntC_Int32(0);                                                                         \
    }                                                                                                                  \
    /* Experience just past the level below: the player is at that level. */                                           \
    static void AtLevel(int32_t level) { Call_Game_GameState_set_Experience_Int64(100LL * (level - 1) * (level - 1) + 1); } \
    std::vector<std::string> PopupMessages() { return Received(m_MenuLog->received); }                                 \
    static int32_t Rows(int32_t kind)                                                                                  \
    {                                                                                                                  \
        return Call_System_Collections_Hashtable_get_Count(Call_Game_GameState_LoadSavedTable_Int32(Call_Game_GameState_get_Instance(), kind)); \
    }                                                                                                                  \
                                                                                                                       \
    int32_t m_Capacity = 0;

// Joins the helpers to the scene flow's started game. The helpers are a macro rather than members
// of a base, so another fixture can expand them too and call SetUpCaptions, TearDownCaptions and
// RegisterCaptionClasses from its own overrides. Such a fixture must derive from MenuScreenTest,
// which the macro names directly, and have SceneFlowTest among its bases for the TextAt overload
// it brings in.
class MenuCaptionTest : public MenuScreenTest
{
protected:
    // MakeHub keeps a strict order: the controller and popup first, then the panels, and
    // FindCaptionLabels near the end, because it looks up labels that must already exist. It sets
    // m_Hub, m_Menu and the panel pointers anew, so after DestroyEverything none of them may be
    // used until it has run again. Labels begin as "scene", which lets a test tell a label the
    // code wrote from one it left alone. It also attaches a ParticleSystem under "SetBadge", which
    // is why RegisterCaptionClasses registers that class.
    VORNA_MENU_CAPTION_HELPERS
    void RegisterExtraClasses() override { RegisterCaptionClasses(); }
    // Prepares the game in the "Hub" scene and drops the stored "battle.HeroKind" preference, so
    // that a value from an earlier test cannot carry over. It builds no hub: m_Hub, m_Menu and the
    // panel pointers stay null until a test calls MakeHub, or StartBattleEntry, which calls it.
    // Helpers such as SendToHub, HubText and Apply dereference or pass on these pointers, so they
    // must come after that call.
    void SetUp() override { SetUpCaptions(); }
    // The base tear-down runs first, and the static PlayerStats instance is cleared after it.
    // Statics outlive a single test, so without this the next test would start with a pointer to
    // this one's object. A fixture with state of its own to restore does so before calling this,
    // as the battle-entry fixtures do with EndBattleEntry.
    void TearDown() override { TearDownCaptions(); }
};

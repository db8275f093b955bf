// The fixture of the hub menu's tests: the menu screens' fixture (the started game, the clock helper, the
// scene loads asked for) with the menu scene's objects built from the sample data's scene (MenuSceneContent.h:
// the panels under "MenuRoot" and the popups under "MenuPopups" with their widgets and colliders), the UI
// root "MenuUI" with the event camera "MenuCamera", the scene-flow, online and native bridge objects, and the character
// preview prefab under its resource path (a body with an animator, the seven parts, two white sprites of
// which one is inactive, one on the hidden layer 8 and one coloured, and the children the equipped items
// dress). The controller is added last, on "HubMenu", so its start finds them all and runs to its end.
// Other menu tests add their own blocks below the one marked for them.
#pragma once

#include <string>
#include <vector>

#include "MenuScreenFixture.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "tests/support/LogCapture.h"

class MenuHubTest : public MenuScreenTest
{
protected:
    void RegisterExtraClasses() override
    {
        MenuScreenTest::RegisterExtraClasses();
        RegisterClass_ParticleSystem();
    }
    enum class Part
    {
        Plain,
        Panel,
        Label,
        Sprite
    };
    struct Node
    {
        const char* path;
        Part part;
        bool active;
    };

    // The menu root's and the popup root's children, parents before children.
    static const std::vector<Node>& MenuNodes()
    {
        static const std::vector<Node> nodes = {
            {"TestPanel", Part::Plain, false},
            {"TopBar", Part::Panel, true},
            {"TopBar/EnergyLabel", Part::Label, true},
            {"TopBar/CycleLabel", Part::Label, true},
            {"CharacterPanel", Part::Plain, true},
            {"CharacterPanel/Dialog", Part::Panel, false},
            {"CharacterPanel/SubPanel", Part::Plain, true},
            {"CharacterPanel/SubPanel/SidePanelB", Part::Panel, true},
            {"CharacterPanel/SubPanel/SidePanelC", Part::Panel, true},
            {"CharacterPanel/SubPanel/SidePanelC/Content", Part::Panel, false},
            {"CharacterPanel/SubPanel/Marker", Part::Plain, true},
            {"StagePanel", Part::Plain, true},
            {"StagePanel/StoryFrame", Part::Plain, false},
            {"StagePanel/StoryFigure", Part::Plain, true},
            {"StagePanel/Dialog", Part::Panel, false},
            {"StagePanel/Dialog/Label", Part::Label, true},
            {"InventoryPanel", Part::Panel, false},
            {"InventoryPanel/CountLabel", Part::Label, true},
            {"InventoryPanel/SellButton", Part::Plain, true},
            {"InventoryPanel/SellButton/Label", Part::Label, true},
            {"InventoryPanel/SellGroup", Part::Plain, false},
            {"InventoryPanel/SellGroup/Label", Part::Label, true},
            {"InventoryPanel/ListGroup", Part::Plain, true},
            {"InventoryPanel/TabGroup", Part::Plain, true},
            {"InventoryPanel/Tab1", Part::Plain, true},
            {"InventoryPanel/Tab2", Part::Plain, true},
            {"InventoryPanel/Tab3", Part::Plain, true},
            {"InventoryPanel/Tab4", Part::Plain, true},
            {"EquipmentPanel", Part::Plain, false},
            {"EquipmentPanel/Slot1", Part::Plain, true},
            {"EquipmentPanel/Slot2", Part::Plain, true},
            {"EquipmentPanel/Slot3", Part::Plain, true},
            {"EquipmentPanel/Slot4", Part::Plain, true},
            {"EquipmentPanel/Slot5", Part::Plain, true},
            {"ShopPanel", Part::Plain, true},
            {"ShopPanel/TimedOffers", Part::Plain, true},
            {"ShopPanel/TimedOffers/Daily", Part::Plain, false},
            {"ShopPanel/TimedOffers/Daily/Countdown", Part::Label, true},
            {"ShopPanel/TimedOffers/Weekly", Part::Plain, false},
            {"ShopPanel/TimedOffers/Weekly/Countdown", Part::Label, true},
            {"ShopPanel/TimedOffers/OfferC", Part::Plain, false},
            {"ShopPanel/TimedOffers/OfferC/Countdown", Part::Label, true},
            {"ShopPanel/TimedOffers/OfferD", Part::Plain, false},
            {"ShopPanel/TimedOffers/OfferD/Countdown", Part::Label, true},
            {"ShopPanel/TimedOffers/OfferE", Part::Plain, false},
            {"ShopPanel/TimedOffers/OfferE/Countdown", Part::Label, true},
            {"ShopPanel/ModeSprite", Part::Sprite, true},
            {"ShopPanel/ModeLabel", Part::Label, true},
            {"ShopPanel/ModeMarker", Part::Plain, false},
            // The timed event's button and test label.
            {"EventButton", Part::Plain, true},
            {"EventButton/Sprite", Part::Sprite, true},
            {"EventButton/Marker", Part::Plain, false},
            {"EventButton/Label", Part::Label, true},
            {"EventTestLabel", Part::Label, true},
            // The timed banner's labels.
            {"CharacterPanel/BannerCountdown", Part::Label, true},
            {"CharacterPanel/BannerName", Part::Label, true},
            // The inbox's badge.
            {"TopBar/InboxBadge", Part::Plain, false},
        };
        return nodes;
    }
    static const std::vector<Node>& PopupNodes()
    {
        static const std::vector<Node> nodes = {
            {"ItemDetail", Part::Plain, false},          {"ItemDetail/Body", Part::Plain, true},
            {"ItemDetail/Body/SidePanel", Part::Plain, true}, {"ItemDetail/Body/SidePanel/PartA", Part::Plain, true},
            {"ItemDetail/Body/SidePanel/PartB", Part::Plain, true}, {"ItemDetail/Extra", Part::Plain, true},
            {"Options", Part::Plain, false},             {"Options/Hint", Part::Plain, true},
            {"Options/LinkPanel", Part::Plain, true},    {"Options/SoundPanel", Part::Plain, false},
            {"Options/VersionLabel", Part::Label, true}, {"Challenge", Part::Plain, false},
            {"Challenge/CostLabel", Part::Label, true},  {"Toast", Part::Plain, false},
            {"PopupC", Part::Plain, true},               {"PopupD", Part::Plain, false},
            {"PopupE", Part::Plain, false},              {"PopupF", Part::Plain, false},
            {"DailyOffer", Part::Plain, false},          {"DailyOffer/Countdown", Part::Label, true},
            {"WeeklyOffer", Part::Plain, false},         {"WeeklyOffer/Countdown", Part::Label, true},
            {"CodeEntry", Part::Plain, false},           {"SetBonus", Part::Plain, false},
            {"OfferD", Part::Plain, false},              {"OfferD/Countdown", Part::Label, true},
            {"OfferC", Part::Plain, false},              {"OfferC/Countdown", Part::Label, true},
            {"OfferE", Part::Plain, false},              {"OfferE/Countdown", Part::Label, true},
            {"SetIntro", Part::Plain, false},            {"PopupG", Part::Plain, false},
            {"TransferTargets", Part::Plain, false},     {"TransferPreview", Part::Plain, false},
            {"TransferResult", Part::Plain, false},
            // The timed event's two popups.
            {"EventPopup", Part::Plain, false},          {"EventPopup/Title", Part::Label, true},
            {"EventPopup/TextA", Part::Label, true},     {"EventPopup/TextB", Part::Label, true},
            {"EventPopup/Reward1", Part::Plain, true},   {"EventPopup/Reward1/Name", Part::Label, true},
            {"EventPopup/Reward1/Value", Part::Label, true}, {"EventPopup/Reward2", Part::Plain, true},
            {"EventPopup/Reward2/Name", Part::Label, true}, {"EventPopup/Reward2/Value", Part::Label, true},
            {"EventPopup/Reward3", Part::Plain, true},   {"EventPopup/Reward3/Name", Part::Label, true},
            {"EventPopup/Reward3/Value", Part::Label, true}, {"EventPopup/PlayButton", Part::Plain, true},
            {"EventPopup/PlayButton/Label", Part::Label, true}, {"EventClosedPopup", Part::Plain, false},
            {"EventClosedPopup/Message", Part::Label, true}, {"EventClosedPopup/Button", Part::Plain, true},
            {"EventClosedPopup/Button/Label", Part::Label, true},
            // The inbox popup.
            {"InboxPopup", Part::Plain, false},          {"InboxPopup/ScrollView", Part::Plain, true},
            {"InboxPopup/ScrollView/Grid", Part::Plain, true}, {"InboxPopup/EmptyLabel", Part::Label, false},
            {"InboxPopup/Title", Part::Label, true},     {"InboxPopup/Caption", Part::Label, true},
        };
        return nodes;
    }

    // The nodes the scene does not give (a test's own stand-ins), unless the scene has that path.
    void BuildNodes(GameObject& root, const std::vector<Node>& nodes)
    {
        for (const Node& node : nodes)
        {
            const std::string path = node.path;
            if (root.GetTransformPtr()->Find(path.c_str()) != nullptr)
                continue;
            const size_t slash = path.rfind('/');
            GameObject& parent = slash == std::string::npos ? root : Find(root, path.substr(0, slash));
            GameObject& made = Child(parent, path.substr(slash == std::string::npos ? 0 : slash + 1).c_str(), node.active,
                                     node.part == Part::Label);
            if (node.part == Part::Panel)
                AddScript(made, "Panel");
            if (node.part == Part::Sprite)
                AddScript(made, "AtlasSprite");
        }
    }

    // The child of that name the scene gives, or one made as Child makes it; a text child gets its label.
    GameObject& SceneChild(GameObject& parent, const char* name, bool active = true, bool text = false)
    {
        Transform* transform = parent.GetTransformPtr();
        for (int i = 0; i < transform->GetChildrenCount(); ++i)
        {
            GameObject& child = *transform->GetChild(i)->GetGameObjectPtr();
            if (std::string(child.GetName()) != name)
                continue;
            if (text)
                SceneScript(child, "UILabel");
            return child;
        }
        return Child(parent, name, active, text);
    }
    // The script of that class the object has from the scene, or one added.
    MonoBehaviour* SceneScript(GameObject& holder, const char* script)
    {
        for (int i = 0; i < holder.GetComponentCount(); ++i)
            if (auto* behaviour = dynamic_cast<MonoBehaviour*>(holder.GetComponentPtrAtIndex(i)))
                if (behaviour->GetScriptClassName() == script)
                    return behaviour;
        return AddScript(holder, script);
    }

    // The labels the controller's captions and stat panel find (its language refresh at the start writes
    // them), at their paths below the menu root and the popup root, with the plain parents they need.
    void BuildCaptionLabels()
    {
        std::vector<std::string> menu = {"TopBar/GoldCaption", "TopBar/GemsCaption", "TopBar/EnergyCaption", "TopBar/ShopButton/Label",
                                         "TopBar/InboxButton/Label", "TopBar/OptionsButton/Label", "HeroKindButton/Label",
                                         "InventoryPanel/Title", "InventoryPanel/Tab1/Label", "InventoryPanel/Tab2/Label",
                                         "InventoryPanel/Tab3/Label", "InventoryPanel/Tab4/Label", "InventoryPanel/DetailButton/Label",
                                         "EquipmentPanel/Label", "ShopPanel/TimedOffers/Daily/Label", "ShopPanel/TimedOffers/Weekly/Label",
                                         "ShopPanel/TimedOffers/OfferC/Label", "ShopPanel/TimedOffers/OfferD/Label",
                                         "ShopPanel/TimedOffers/OfferE/Label", "CharacterPanel/SubPanel/SidePanelC/Caption",
                                         "CharacterPanel/SubPanel/SidePanelC/Content/CloseLabel",
                                         "CharacterPanel/SubPanel/SidePanelC/Content/OkLabel",
                                         "CharacterPanel/SubPanel/SidePanelC/Content/TitleLabel"};
        for (int n = 1; n <= 48; ++n)
            menu.push_back("CharacterPanel/SubPanel/SidePanelC/Stat" + std::to_string(n));
        for (int n = 1; n <= 6; ++n)
            menu.push_back("CharacterPanel/SubPanel/SidePanelB/Summary" + std::to_string(n));
        const std::vector<std::string> popups = {
            "PopupE/Label", "PopupE/YesButton/Label", "PopupE/NoButton/Label", "PopupF/Label", "PopupF/OkButton/Label",
            "ItemDetail/DetailCaption", "ItemDetail/CloseButton/Label", "ItemDetail/Body/DetailCaption", "ItemDetail/Body/SkillsCaption",
            "ItemDetail/Body/OptionsCaption", "ItemDetail/Body/LockButton/Label", "ItemDetail/Body/UpgradeButton/Label",
            "ItemDetail/Body/EquipButton/Label", "ItemDetail/Body/SellButton/Label", "ItemDetail/Body/CloseButton/Label", "Options/Label",
            "Options/MusicButton/Label", "Options/SoundButton/Label", "Options/LanguageButton/Label", "Options/CodeButton/Label",
            "Options/RenameButton/Label", "Options/LeaderboardButton/Label", "Options/AchievementButton/Label",
            "Options/SupportButton/Label", "Options/PrivacyButton/Label", "Options/CloseButton/Label", "Options/LinkButtonA/Label",
            "Options/LinkButtonB/Label", "Options/StoreButton/Label", "Options/CycleButton/Label", "Options/CycleState",
            "Options/FollowButton/Label", "Options/VersionNumber", "Options/PlayerIdLabel",
            "Challenge/StartButton/Label"};
        for (const std::string& path : menu)
            LabelAtPath(*m_MenuRoot, path);
        for (const std::string& path : popups)
            LabelAtPath(*m_Popups, path);
        for (const char* layout : {"LayoutA", "LayoutB", "LayoutC"})
            if (m_MenuRoot->GetTransformPtr()->Find((std::string("TopBar/") + layout).c_str()) == nullptr)
                Child(Find(*m_MenuRoot, "TopBar"), layout);
    }
    // A label at the path below `root` unless one is there, its missing parents made plain.
    void LabelAtPath(GameObject& root, const std::string& path)
    {
        GameObject* at = &root;
        size_t start = 0;
        while (true)
        {
            const size_t slash = path.find('/', start);
            const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            Transform* found = at->GetTransformPtr()->Find(part.c_str());
            at = found != nullptr ? found->GetGameObjectPtr() : &Child(*at, part.c_str(), true, slash == std::string::npos);
            if (slash == std::string::npos)
                return;
            start = slash + 1;
        }
    }

    // The preview prefab: "Body" with its animator, the seven parts, and sprites white (one inactive),
    // coloured and on the hidden layer.
    void MakePreviewPrefab()
    {
        GameObject& prefab = NewGameObject();
        prefab.SetName("PreviewHero");
        GameObject& body = Child(prefab, "Body");
        std::string error;
        EXPECT_NE(AddComponentUnchecked(body, Animator::kClassID, nullptr, nullptr, &error), nullptr) << error;
        GameObject& torso = SpriteChild(body, "Torso", ColorRGBAf(1, 1, 1, 1));
        (void)torso;
        SpriteChild(body, "Head", ColorRGBAf(0.9f, 0.7f, 0.6f, 1));
        GameObject& armFront = SpriteChild(body, "ArmFront", ColorRGBAf(1, 1, 1, 1), 0, false);
        SpriteChild(body, "ArmBack", ColorRGBAf(0.3f, 0.3f, 0.8f, 1), 8);
        Child(body, "LegFront");
        Child(body, "LegBack");
        Child(armFront, "Weapon");
        // The children the equipped items dress (content/battle/characters.txt's PreviewDress): the item
        // table's part names with their second, frame and glow children, white as the prefab has them.
        const ColorRGBAf white(1, 1, 1, 1);
        SpriteChild(SpriteChild(prefab, "Icon", white), "Glow", white);
        SpriteChild(prefab, "IconShade", white);
        AddScript(SpriteChild(prefab, "IconFrame", white), "SpriteBlink");
        for (const char* piece : {"IconBack", "ArmourLower1", "Trim", "TrimLower2", "Badge", "BadgeLower3", "Armour"})
            SpriteChild(prefab, piece, white);
        m_Resources->m_Container.erase("characters/previewhero");
        m_Resources->m_Container.emplace("characters/previewhero", PPtr<Object>(&prefab));
    }

    // The timed banner's two prefabs: the waiting one with its entry data, the ready one plain.
    void MakeBannerPrefabs()
    {
        GameObject& waiting = NewGameObject();
        waiting.SetName("WaitingBanner");
        AddScript(waiting, "ListEntryData");
        GameObject& ready = NewGameObject();
        ready.SetName("ReadyBanner");
        for (const char* path : {"menus/waitingbanner", "menus/readybanner"})
            m_Resources->m_Container.erase(path);
        m_Resources->m_Container.emplace("menus/waitingbanner", PPtr<Object>(&waiting));
        m_Resources->m_Container.emplace("menus/readybanner", PPtr<Object>(&ready));
    }

    // The whole menu scene, the controller last; `slots` is the game state's equipment slot count.
    Game_MenuScreenControllerB_t* MakeHub()
    {
        MakePreviewPrefab();
        MakeBannerPrefabs();
        GameObject& sceneFlow = NewGameObject();
        sceneFlow.SetName("SceneFlow");
        GameObject& online = NewGameObject();
        online.SetName("OnlineMenu");
        GameObject& tutorial = NewGameObject();
        tutorial.SetName("MenuTutorial");
        // The native bridge's sharing object (its message boxes, such as the sign-in alert).
        GameObject& bridge = NewGameObject();
        bridge.SetName("NativeBridge");
        AddScript(bridge, "NativeSharing");
        // The popup controller's object, here a receiver that keeps the messages (the language change).
        GameObject& popupHost = NewGameObject();
        popupHost.SetName("MenuPopup");
        AddScript(popupHost, "MenuMessageLog");

        GameObject& ui = NewGameObject();
        ui.SetName("MenuUI");
        m_MenuUi = &ui;
        GameObject& camera = Child(ui, "MenuCamera");
        std::string error;
        EXPECT_NE(AddComponentUnchecked(camera, Camera::kClassID, nullptr, nullptr, &error), nullptr) << error;
        m_MenuCamera = reinterpret_cast<Game_UICamera_t*>(GetOrCreateManagedWrapper(AddScript(camera, "UICamera")));
        m_MenuRoot = &Child(ui, "MenuRoot");
        BuildSceneNodes(*m_MenuRoot, "MenuRoot", true);
        BuildNodes(*m_MenuRoot, MenuNodes());
        m_Popups = &Child(ui, "MenuPopups");
        BuildSceneNodes(*m_Popups, "MenuPopups", true);
        BuildNodes(*m_Popups, PopupNodes());
        if (m_Popups->GetTransformPtr()->Find("StatReset") == nullptr)
            BuildActionNodes(*m_Popups);
        BuildCaptionLabels();

        GameObject& owner = NewGameObject();
        owner.SetName("HubMenu");
        m_HubOwner = &owner;
        m_Hub = reinterpret_cast<Game_MenuScreenControllerB_t*>(GetOrCreateManagedWrapper(AddScript(owner, "MenuScreenControllerB")));
        // The scene's references on the controller: the list entries' templates, the tutorial's buttons, the panels' parent.
        m_Hub->itemListEntryTemplate = SceneReference("itemListEntryTemplate");
        m_Hub->transferTargetEntryTemplate = SceneReference("transferTargetEntryTemplate");
        m_Hub->buttonBar = SceneReference("buttonBar");
        m_Hub->panelParent = SceneReference("panelParent");
        // The inbox's entry template, the scene's reference on the controller (its labels, icon and claim button).
        GameObject& entry = Child(*m_Popups, "InboxEntry", false);
        for (const char* name : {"Title", "Amount", "Time"})
        {
            GameObject& label = Child(entry, name, true, true);
            Call_Game_UILabel_set_text_String(LabelOf(label), game_test::S("template"));
        }
        AddScript(Child(entry, "Icon"), "AtlasSprite");
        GameObject& claim = Child(entry, "ClaimButton");
        AddScript(claim, "ListEntryData");
        Child(claim, "Label", true, true);
        m_Hub->inboxEntryTemplate = Wrap<VornaEngine_GameObject_t>(&entry);
        return m_Hub;
    }

    // A message log on the scene object of that name, and the texts it has kept, in order.
    Game_MenuMessageLog_t* LogOn(const char* name)
    {
        GameObject* holder = Native(Call_VornaEngine_GameObject_Find_String(game_test::S(name)));
        return reinterpret_cast<Game_MenuMessageLog_t*>(GetOrCreateManagedWrapper(AddScript(*holder, "MenuMessageLog")));
    }
    static std::vector<std::string> Received(Game_MenuMessageLog_t* log)
    {
        std::vector<std::string> texts;
        for (int32_t i = 0; i < CallVirtual_System_Collections_ArrayList_get_Count(log->received); ++i)
            texts.push_back(game_test::Utf8(
                reinterpret_cast<zentu::vm::ManagedString*>(CallVirtual_System_Collections_ArrayList_get_Item_Int32(log->received, i))));
        return texts;
    }

    GameObject& MenuAt(const std::string& path) { return Find(*m_MenuRoot, path); }
    GameObject& PopupAt(const std::string& path) { return Find(*m_Popups, path); }
    bool MenuInput() { return Call_VornaEngine_Behaviour_get_enabled(reinterpret_cast<VornaEngine_Behaviour_t*>(m_MenuCamera)); }
    float PanelAlphaAt(const std::string& path) { return Alpha(Component<void>(MenuAt(path), zentu::gen::kType_Game_Panel)); }
    std::string MenuLabel(const std::string& path) { return LabelText(MenuAt(path)); }
    std::string PopupLabel(const std::string& path) { return LabelText(PopupAt(path)); }
    static GameObject* Native(void* wrapper)
    {
        return dynamic_cast<GameObject*>(PPtrBase::Dereference(
            Call_VornaEngine_Object_GetInstanceID(reinterpret_cast<VornaEngine_Object_t*>(wrapper))));
    }
    // A date of the game clock `seconds` from now (negative: ago).
    static System_DateTime_t FromNow(double seconds)
    {
        System_DateTime_t now = Call_Game_GameState_GameNow();
        return Call_System_DateTime_AddSeconds_Double(&now, seconds);
    }

    // The menu made and its start run (one frame) with the log captured.
    Game_MenuScreenControllerB_t* StartHub()
    {
        MakeHub();
        LogCapture log;
        Frame();
        m_StartLog = log.Text();
        return m_Hub;
    }
    void StartByName(const char* coroutine)
    {
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(reinterpret_cast<VornaEngine_MonoBehaviour_t*>(m_Hub),
                                                             game_test::S(coroutine));
    }

    std::string m_StartLog;
    GameObject* m_MenuUi = nullptr;
    GameObject* m_MenuRoot = nullptr;
    GameObject* m_Popups = nullptr;
    GameObject* m_HubOwner = nullptr;
    Game_UICamera_t* m_MenuCamera = nullptr;
    Game_MenuScreenControllerB_t* m_Hub = nullptr;

    // ---- the captions' block (hub2) ----

    // ---- the owned items' block (hub3) ----

    // ---- the item and player actions' block (hub5) ----

    // The mode slot and IntC the hub's tests move, at 0 again (before this fixture's tear-down).
    static void ClearHubProgress()
    {
        Call_Game_GameState_set_ModeSlot_Int32(0);
        Call_Game_GameState_set_IntC_Int32(0);
    }
};

// The fixture of the scene-flow controller's tests: a started game (shipped tables and texts, an emptied
// save, the game clock), the build's scenes by name with the loaded one a test chooses, a recorder of
// the scene loads the scripts ask for, the back key through the input manager, the popup tag, and the
// shared overlay with the facility's panels, each text a UI toolkit label, under the controller's object,
// and the sound effects heard (SoundEffectProbe.h). The menus' screens' tests (MenuScreenFixture.h) use it
// too: a clock helper that runs frames for a span of game time, and the loading and story dialog screens'
// objects built as their scenes hold them (the loading screen's root with its tip label, picture and next-tip
// control; the story screen's root with its stage, speaker side, dialog box, UI event camera, and the
// character prefab under its resource path), and the menu UI root "PopupRoot" with the shop's hierarchy the
// popup's and the hub's tests build (MakePopupRoot).
#pragma once

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "HubActionNodes.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Sprites/Sprite.h"
#include "Runtime/Textures/Texture2D.h"
#include "GameStartFixture.h"
#include "MenuSceneContent.h"
#include "SoundEffectProbe.h"
#include "scripts/game/services/ScriptText.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mono/Bridge/LevelLoadingServices.h"
#include "Runtime/Managers/TagRegistry.h"
#include "Runtime/Mono/Bridge/PlayerScriptServices.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Sprites/SpriteRenderer.h"
#include "tests/support/LiveObjects.h"

struct FlowScenes
{
    static int& Loaded()
    {
        static int index = -1;
        return index;
    }
    static std::vector<std::string>& Requested()
    {
        static std::vector<std::string> names;
        return names;
    }
    static const std::vector<std::string>& Names()
    {
        static const std::vector<std::string> names = {"Title", "Hub", "Battle", "BattleB", "Loading", "Shop", "Arena"};
        return names;
    }
    // The last sleep time-out the scripts set (0 before any).
    static int& SleepTimeout()
    {
        static int seconds = 0;
        return seconds;
    }
    static const PlayerScriptServices& Services()
    {
        static const PlayerScriptServices table = {[] { return Loaded(); }, [] { return 1136; }, [] { return 640; },
                                                   [] { return 160.0f; }, [](int seconds) { SleepTimeout() = seconds; }};
        return table;
    }
    static const LevelLoadingServices& Loading()
    {
        static const LevelLoadingServices table = {[](const std::string& name, int, bool, bool) -> AsyncOperation* {
            Requested().push_back(name);
            return nullptr;
        }};
        return table;
    }
};

class SceneFlowTest : public testing::Test
{
protected:
    // The game's ground (the script world and the tables' helpers) and the game start's accessors.
    VORNA_GAME_SCRIPT_HELPERS
    VORNA_GAME_START_HELPERS

    static void SetUpTestSuite() { ScriptingRuntimeOnce::Start(); }
    // The classes every scene-flow test registers; a fixture on this one adds its own after these.
    virtual void RegisterExtraClasses()
    {
        RegisterClass_InputManager();
        RegisterClass_BuildSettings();
        SoundEffectProbe::RegisterClasses();
        // The menus' and screens' pictures, sprites and animators.
        RegisterClass_Texture();
        RegisterClass_Texture2D();
        RegisterClass_Shader();
        RegisterClass_Material();
        RegisterClass_Sprite();
        RegisterClass_Renderer();
        RegisterClass_SpriteRenderer();
        RegisterClass_Animator();
    }
    void SetUp() override
    {
        GameStart::BeforeTables(true);
        m_Game.Start([this] { RegisterExtraClasses(); });
        GameStart::AfterTables([this](const std::string& name) { PutShippedTable(name); });
        PutShippedTable("facility_levels");
        Statics_Game_FacilityLevelTable()->s_Records = nullptr;
        Statics_Game_FacilityLevelTable()->s_Instance = nullptr;
        m_Input = static_cast<InputManager*>(CreateObjectOfClass(InputManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Input->Reset();
        SetManagerInTable(kInputManager, m_Input);
        m_Build = static_cast<BuildSettings*>(CreateObjectOfClass(BuildSettings::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        for (const std::string& name : FlowScenes::Names())
            m_Build->levels.push_back("Scenes/" + name + ".scene");
        SetManagerInTable(kBuildSettings, m_Build);
        InstallPlayerScriptServicesTable(&FlowScenes::Services());
        InstallLevelLoadingServicesTable(&FlowScenes::Loading());
        FlowScenes::Requested().clear();
        FlowScenes::SleepTimeout() = 0;
        // No scene loaded until a test says which: the loaded scene decides what some scripts do (an enemy in the
        // menu scene is its preview and never acts), so one test's scene must not carry into the next.
        FlowScenes::Loaded() = -1;
        RegisterDefaultTagsAndLayers();
        RegisterTag(kFirstUserTag, "Popup");
        ASSERT_NE(State(), nullptr);
        Call_VornaEngine_Time_set_timeScale_Single(1.0f);
        m_Sounds.Start({"button_click", "coin"});
        Call_Game_GameState_set_Gems_Int32(100);
        m_Start = Call_VornaEngine_Time_get_time();
    }
    void TearDown() override
    {
        Call_System_Collections_Generic_List_1_Game_UICamera_Clear(Statics_Game_UICamera()->eventCameras);
        Call_VornaEngine_Time_set_timeScale_Single(1.0f);
        Statics_Game_FacilityLevelTable()->s_Records = nullptr;
        Statics_Game_FacilityLevelTable()->s_Instance = nullptr;
        DestroyEverything(true);
        m_Sounds.Stop();
        InstallLevelLoadingServicesTable(nullptr);
        InstallPlayerScriptServicesTable(nullptr);
        SetManagerInTable(kBuildSettings, nullptr);
        DeleteObject(m_Build);
        SetManagerInTable(kInputManager, nullptr);
        DeleteObject(m_Input);
        GameStart::End();
        m_Game.Stop();
    }

    // Every object the test made but the data root, destroyed now (a table case starts over).
    void DestroyEverything(bool dataRootToo = false)
    {
        LogCapture quiet;
        std::vector<GameObject*> kept;
        // The live ones are told apart once, by address, and then named by id: a hierarchy's destruction
        // takes others of the list with it, which are then looked up by id and never read (asking by address
        // again after each destruction gathered every live object anew for each one).
        std::vector<int> ids;
        {
            LiveObjectSet live;
            for (GameObject* gameObject : m_GameObjects)
            {
                if (gameObject == m_DataRoot && !dataRootToo)
                    kept.push_back(gameObject);
                else if (live.Holds(gameObject))
                    ids.push_back(gameObject->GetInstanceID());
            }
        }
        for (int id : ids)
            if (auto* gameObject = dynamic_cast<GameObject*>(PPtrBase::Dereference(id)))
                DestroyGameObjectHierarchy(*gameObject);
        m_GameObjects = kept;
    }
    static void InScene(const char* name)
    {
        const std::vector<std::string>& names = FlowScenes::Names();
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                FlowScenes::Loaded() = static_cast<int>(i);
    }

    // A child object of that name (active or not), with a label when it shows a text.
    GameObject& Child(GameObject& parent, const char* name, bool active = true, bool text = false)
    {
        GameObject& child = NewGameObject(active);
        child.SetName(name);
        child.GetTransformPtr()->SetParent(parent.GetTransformPtr());
        if (text)
            AddScript(child, "UILabel");
        return child;
    }
    // The menu scene's objects below its object at `scenePath` (under "MenuUI", or under the top object of
    // another scene given) as the sample data declares them (MenuSceneContent.h), under `root`: names,
    // active flags, places, widget scripts, colliders and, for a fixture that registers the class, particle
    // systems. Each of the menu scene's is kept by its local id.
    void BuildSceneNodes(GameObject& root, const char* scenePath, bool particles = false,
                         const menu_scene::SceneTop& scene = menu_scene::kMenuScene)
    {
        const bool menuScene = std::string(scene.file) == menu_scene::kMenuScene.file;
        std::vector<GameObject*> made;
        for (const menu_scene::SceneNode& node : menu_scene::NodesBelow(scenePath, scene))
        {
            GameObject& parent = node.parent < 0 ? root : *made[static_cast<size_t>(node.parent)];
            GameObject& object = Child(parent, node.name.c_str(), node.active);
            object.GetTransformPtr()->SetLocalPosition(Vector3f(node.x, node.y, node.z));
            if (!node.tag.empty())
            {
                const int tag = StringToTag(node.tag);
                EXPECT_GE(tag, 0) << node.name << ": the tag " << node.tag << " is not registered here";
                if (tag >= 0)
                    object.SetTag(static_cast<uint16_t>(tag));
            }
            for (const std::string& script : node.scripts)
                AddScript(object, script.c_str());
            for (const auto& [present, classID] : {std::make_pair(node.collider, static_cast<int>(BoxCollider::kClassID)),
                                                   std::make_pair(node.particles && particles, static_cast<int>(ParticleSystem::kClassID))})
                if (present)
                {
                    std::string error;
                    EXPECT_NE(CreateAndAttachComponent(object, classID, nullptr, nullptr, &error), nullptr) << error;
                }
            made.push_back(&object);
            if (menuScene)
                m_SceneObjects[node.id] = &object;
        }
    }
    // The scene's object the hub controller's field refers to (its "set" line in the scene), null without one.
    VornaEngine_GameObject_t* SceneReference(const char* field)
    {
        auto found = m_SceneObjects.find(menu_scene::ReferenceOf("HubMenu", field));
        return found == m_SceneObjects.end() ? nullptr : Wrap<VornaEngine_GameObject_t>(found->second);
    }
    std::map<int32_t, GameObject*> m_SceneObjects; // by their local ids in the scene file

    // A child with a sprite renderer of that colour, on that layer.
    GameObject& SpriteChild(GameObject& parent, const char* name, ColorRGBAf colour, int layer = 0, bool active = true)
    {
        GameObject& child = Child(parent, name, active);
        child.SetLayer(layer);
        std::string error;
        auto* renderer = static_cast<SpriteRenderer*>(AddComponentUnchecked(child, SpriteRenderer::kClassID, nullptr, nullptr, &error));
        EXPECT_NE(renderer, nullptr) << error;
        renderer->SetColor(colour);
        return child;
    }
    // The slots the battle screen's start dresses with the equipped items, as the battle scene's player holds
    // them beside its body: the new game's short sword's (category 1: the icon with its glow, shade and
    // blinking frame) and leather armour's (category 3: its six pieces, the first "Armour" over the torso).
    // A player without a body of its own gets a "Body" child (the body rig's root).
    void AddEquippedItemSlots(GameObject& player, GameObject* body = nullptr)
    {
        const ColorRGBAf white(1, 1, 1, 1);
        if (body == nullptr)
            SpriteChild(player, "Body", white);
        else if (body->QueryComponentExactClassID(SpriteRenderer::kClassID) == nullptr)
        {
            std::string error;
            EXPECT_NE(AddComponentUnchecked(*body, SpriteRenderer::kClassID, nullptr, nullptr, &error), nullptr) << error;
        }
        SpriteChild(SpriteChild(player, "Icon", white), "Glow", white);
        SpriteChild(player, "IconShade", white);
        AddScript(SpriteChild(player, "IconFrame", white), "SpriteBlink");
        for (const char* piece : {"Armour", "ArmourLower1", "Trim", "TrimLower2", "Badge", "BadgeLower3"})
            SpriteChild(player, piece, white);
    }

    GameObject& Find(GameObject& root, const std::string& path)
    {
        Transform* at = root.GetTransformPtr();
        size_t start = 0;
        while (start <= path.size())
        {
            const size_t slash = path.find('/', start);
            const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            Transform* next = nullptr;
            for (int i = 0; i < at->GetChildrenCount(); ++i)
                if (part == at->GetChild(i)->GetGameObjectPtr()->GetName())
                    next = at->GetChild(i);
            EXPECT_NE(next, nullptr) << path;
            at = next;
            if (slash == std::string::npos)
                break;
            start = slash + 1;
        }
        return *at->GetGameObjectPtr();
    }
    // The text shown on the object at that path under the overlay root.
    std::string TextAt(const std::string& path)
    {
        Game_UILabel_t* label = LabelAt(path);
        return label == nullptr ? "<no label>" : game_test::Utf8(Call_Game_UILabel_get_text(label));
    }
    Game_UILabel_t* LabelAt(const std::string& path)
    {
        auto* found = reinterpret_cast<zentu::vm::ManagedObject*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
            Wrap<VornaEngine_GameObject_t>(&Find(*m_Overlay, path)), game::TypeObjectOf(zentu::gen::kType_Game_UILabel)));
        return found == nullptr ? nullptr : reinterpret_cast<Game_UILabel_t*>(found);
    }
    // The alpha the last fade of the object at that path heads for (-1 without one).
    float FadeTargetAt(const std::string& path)
    {
        auto* found = reinterpret_cast<Game_TweenAlpha_t*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
            Wrap<VornaEngine_GameObject_t>(&Find(*m_Overlay, path)), game::TypeObjectOf(zentu::gen::kType_Game_TweenAlpha)));
        return found == nullptr ? -1.0f : found->to;
    }
    bool ActiveAt(const std::string& path) { return Find(*m_Overlay, path).IsSelfActive(); }

    // The controller with the overlay and its panels, the menu popup object, and (when asked) the
    // set-up, label cache and captions that the title screen runs.
    Game_SceneFlowController_t* MakeController(bool setUp = true)
    {
        GameObject& popup = NewGameObject();
        popup.SetName("MenuPopup");
        // The controller is switched off: its start-up looks for the shop's widgets, which most of these
        // tests do not build; the log beside it keeps the panel requests the scene flow sends the object.
        // A fixture that sets m_PopupShopWindow gets the popup as the title scene holds it instead: the
        // menu UI root with the shop window under the object, and the controller on, so the next frame
        // starts it over them and the shop messages the screens send open the window.
        MonoBehaviour* controller = AddScript(popup, "MenuPopupController");
        if (m_PopupShopWindow)
        {
            GameObject& popupRoot = Child(popup, "PopupRoot");
            BuildSceneNodes(popupRoot, "PopupRoot", false, menu_scene::kPopupObject);
            m_PopupRootObject = &popupRoot;
        }
        else
            controller->SetEnabled(false);
        m_MenuPopup = reinterpret_cast<Game_MenuPopupController_t*>(GetOrCreateManagedWrapper(controller));
        m_MenuLog = reinterpret_cast<Game_MenuMessageLog_t*>(GetOrCreateManagedWrapper(AddScript(popup, "MenuMessageLog")));

        GameObject& owner = NewGameObject();
        owner.SetName("SceneFlow");
        GameObject& root = Child(owner, "OverlayRoot");
        m_Overlay = &root;
        Child(root, "PauseOverlay", false);
        Child(root, "PauseDialog", false);
        GameObject& quit = Child(root, "QuitDialog", false);
        Child(quit, "Question", true, true);
        Child(Child(quit, "QuitButton"), "Label", true, true);
        GameObject& toast = Child(root, "Toast", false);
        AddScript(toast, "Panel");
        Child(toast, "Label", true, true);
        Child(root, "ExtraPanelA", false);
        Child(root, "ExtraPanelB", false);
        GameObject& unlock = Child(root, "UnlockPanel", false);
        for (const char* name : {"SubA", "SubB"})
            Child(unlock, name);
        for (const char* name : {"Countdown", "SkipCost", "Caption"})
            Child(unlock, name, true, true);
        GameObject& facility = Child(root, "FacilityPanel", false);
        for (const char* name : {"Header", "UpgradeCost", "SkipCost", "Caption"})
            Child(facility, name, true, true);
        GameObject& boost = Child(facility, "Boost");
        for (const char* name : {"Text1", "Text2", "Text3"})
            Child(boost, name, true, true);
        for (const char* name : {"Row1", "Row2", "Row3", "Row4"})
        {
            GameObject& row = Child(facility, name);
            Child(row, "Value", true, true);
            Child(row, "Lock");
        }
        for (const char* name : {"SubA", "SubB", "SubC", "UpgradeButton"})
            Child(facility, name);
        GameObject& namePopup = Child(root, "NamePopup", false);
        Child(namePopup, "Caption", true, true);
        GameObject& input = Child(namePopup, "Input");
        GameObject& inputLabel = Child(input, "Label", true, true);
        m_NameInput = reinterpret_cast<Game_UIInput_t*>(GetOrCreateManagedWrapper(AddScript(input, "UIInput")));
        m_NameInput->label = reinterpret_cast<Game_UILabel_t*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
            Wrap<VornaEngine_GameObject_t>(&inputLabel), game::TypeObjectOf(zentu::gen::kType_Game_UILabel)));
        GameObject& area = Child(namePopup, "TextArea");
        Child(area, "Label", true, true);
        GameObject& skip = Child(root, "SkipDialog", false);
        for (const char* name : {"Cost", "CaptionA", "CaptionB"})
            Child(skip, name, true, true);

        auto* flow = reinterpret_cast<Game_SceneFlowController_t*>(GetOrCreateManagedWrapper(AddScript(owner, "SceneFlowController")));
        if (setUp)
        {
            Call_Game_SceneFlowController_Setup(flow);
            Call_Game_SceneFlowController_CacheLabels(flow);
            Call_Game_SceneFlowController_RefreshAll_Int32(flow, 0);
        }
        return flow;
    }

    // The hub menu object with its three sub-panels (hidden), the scene's inventory panel and stat labels for
    // the item list's and the stat panel's refreshes, and a message log that keeps the list refreshes asked.
    // The fields the tests use are set here by hand; the controller's own start, which reads the whole menu
    // scene (the hub fixtures build it), is not run: the controller is disabled.
    Game_MenuScreenControllerB_t* MakeHubMenu()
    {
        GameObject& hub = NewGameObject();
        hub.SetName("HubMenu");
        auto* menu = reinterpret_cast<Game_MenuScreenControllerB_t*>(GetOrCreateManagedWrapper(AddScript(hub, "MenuScreenControllerB")));
        Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(menu), false);
        menu->subPanelA = Wrap<VornaEngine_GameObject_t>(&Child(hub, "A", false));
        menu->subPanelB = Wrap<VornaEngine_GameObject_t>(&Child(hub, "B", false));
        menu->subPanelC = Wrap<VornaEngine_GameObject_t>(&Child(hub, "C", false));
        auto labelOn = [](GameObject& holder) {
            return reinterpret_cast<Game_UILabel_t*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
                Wrap<VornaEngine_GameObject_t>(&holder), game::TypeObjectOf(zentu::gen::kType_Game_UILabel)));
        };
        // The inventory panel as the menu scene holds it (its list's grid and entry template, its labels and
        // groups), with the fields the start sets from it, so that the refreshes the other screens ask for
        // run through.
        GameObject& inventory = Child(hub, "InventoryPanel", false);
        BuildSceneNodes(inventory, "MenuRoot/InventoryPanel");
        menu->inventoryPanel = Wrap<VornaEngine_GameObject_t>(&inventory);
        menu->inventoryLabelA = labelOn(Find(inventory, "CountLabel"));
        menu->inventoryLabelB = labelOn(Find(inventory, "SellButton/Label"));
        menu->inventoryGroupA = Wrap<VornaEngine_GameObject_t>(&Find(inventory, "SellGroup"));
        menu->inventoryGroupB = Wrap<VornaEngine_GameObject_t>(&Find(inventory, "ListGroup"));
        menu->inventoryGroupC = Wrap<VornaEngine_GameObject_t>(&Find(inventory, "TabGroup"));
        menu->itemListEntryTemplate = SceneReference("itemListEntryTemplate");
        // The stat panel's labels (the side panels' stat values and summaries), found as the start finds them.
        GameObject& stats = Child(hub, "SubPanel");
        BuildSceneNodes(stats, "MenuRoot/CharacterPanel/SubPanel");
        Game_UILabel_t** statLabels[54] = {};
        for (int i = 0; i < 48; ++i)
            statLabels[i] = &menu->statPanelLabel1 + i;
        for (int i = 0; i < 6; ++i)
            statLabels[48 + i] = &menu->statSummaryLabel1 + i;
        for (int i = 0; i < 48; ++i)
            *statLabels[i] = labelOn(Find(stats, "SidePanelC/Stat" + std::to_string(i + 1)));
        for (int i = 0; i < 6; ++i)
            *statLabels[48 + i] = labelOn(Find(stats, "SidePanelB/Summary" + std::to_string(i + 1)));
        m_HubLog = reinterpret_cast<Game_MenuMessageLog_t*>(GetOrCreateManagedWrapper(AddScript(hub, "MenuMessageLog")));
        return menu;
    }
    std::vector<std::string> HubLogReceived() const { return Received(m_HubLog->received); }
    Game_MenuMessageLog_t* m_HubLog = nullptr;

    // A tagged popup at that panel depth (no panel for depth < 0).
    GameObject& Popup(const char* name, int depth)
    {
        GameObject& popup = NewGameObject();
        popup.SetName(name);
        popup.SetTag(kFirstUserTag);
        if (depth >= 0)
        {
            MonoBehaviour* panel = AddScript(popup, "Panel");
            reinterpret_cast<Game_Panel_t*>(GetOrCreateManagedWrapper(panel))->depthField = depth;
        }
        return popup;
    }

    // One press of the back key in the next frame.
    void PressBack()
    {
        m_Input->SetKeyPressed(27, false);
        m_Input->EndFrame();
        m_Input->SetKeyPressed(27, true);
        Frame();
        m_Input->EndFrame();
    }

    static std::vector<std::string> Received(System_Collections_ArrayList_t* list)
    {
        std::vector<std::string> names;
        if (list == nullptr)
            return names;
        for (int32_t i = 0; i < CallVirtual_System_Collections_ArrayList_get_Count(list); ++i)
            names.push_back(game_test::Utf8(reinterpret_cast<zentu::vm::ManagedString*>(CallVirtual_System_Collections_ArrayList_get_Item_Int32(list, i))));
        return names;
    }

    static std::string Saved(const char* key) { return game_test::Utf8(Call_VornaEngine_PlayerPrefs_GetString_String(game_test::S(key))); }
    static int32_t SavedInt(const char* key, int32_t fallback = 0)
    {
        return Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(game_test::S(key), fallback);
    }

    InputManager* m_Input = nullptr;
    BuildSettings* m_Build = nullptr;
    GameObject* m_Overlay = nullptr;
    Game_UIInput_t* m_NameInput = nullptr;
    Game_MenuPopupController_t* m_MenuPopup = nullptr;
    Game_MenuMessageLog_t* m_MenuLog = nullptr;
    // Set before MakeController: the popup gets its menu UI root from the title scene, its controller runs.
    bool m_PopupShopWindow = false;
    GameObject* m_PopupRootObject = nullptr;
    SoundEffectProbe m_Sounds;

    // ---- the menus' screens ----
    static constexpr double kFrameSeconds = 0.02;

    // The hub menu's stat reset popup under the popup root (HubActionNodes.h; its buttons without colliders).
    void BuildActionNodes(GameObject& popups)
    {
        hub_action_nodes::BuildStatReset(popups, [this](GameObject& parent, const char* name, hub_action_nodes::Kind kind, bool active) -> GameObject& {
            GameObject& made = Child(parent, name, active, kind == hub_action_nodes::Kind::Label);
            if (kind == hub_action_nodes::Kind::Panel)
                AddScript(made, "Panel");
            return made;
        });
    }

    // The game objects of that name, inactive ones too.
    static int CountNamed(const char* name)
    {
        std::vector<Object*> objects;
        FindObjectsOfType(GameObject::kClassID, &objects, true);
        int found = 0;
        for (Object* object : objects)
            found += std::string(name) == object->GetName() ? 1 : 0;
        return found;
    }


    // Seconds of game time since the test's set-up.
    double Elapsed() const { return Call_VornaEngine_Time_get_time() - m_Start; }
    // Frames until `seconds` of game time have passed since the set-up (none when they have already).
    void RunUntil(double seconds)
    {
        while (Elapsed() + 1e-6 < seconds)
            Frame();
    }
    void RunFor(double seconds) { RunUntil(Elapsed() + seconds); }

    static Game_UILabel_t* LabelOf(GameObject& holder) { return Component<Game_UILabel_t>(holder, zentu::gen::kType_Game_UILabel); }
    template <typename T>
    static T* Component(GameObject& holder, int32_t typeIndex)
    {
        return reinterpret_cast<T*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
            Wrap<VornaEngine_GameObject_t>(&holder), game::TypeObjectOf(typeIndex)));
    }
    static std::string LabelText(GameObject& holder) { return game_test::Utf8(Call_Game_UILabel_get_text(LabelOf(holder))); }
    static float Alpha(void* rect) { return CallVirtual_Game_RectBase_get_alpha(reinterpret_cast<Game_RectBase_t*>(rect)); }
    static std::string Localised(const std::string& key)
    {
        return game_test::Utf8(Call_Game_LocalizationManager_GetText_String(Call_Game_LocalizationManager_get_Instance(), game_test::S(key.c_str())));
    }
    static void Send(GameObject& holder, const char* message)
    {
        Call_VornaEngine_GameObject_SendMessage_String(Wrap<VornaEngine_GameObject_t>(&holder), game_test::S(message));
    }
    static Vector3f LocalPosition(GameObject& holder) { return holder.GetTransformPtr()->GetLocalPosition(); }

    // ---- the loading screen ----

    // The loading scene's objects and its screen (added last, so its wake-up finds them); `tipCount` is
    // the serialized setting (4 in the scene).
    Game_LoadingScreen_t* MakeLoadingScreen(int32_t tipCount = 4)
    {
        GameObject& root = NewGameObject();
        root.SetName("LoadingRoot");
        m_LoadingRoot = &root;
        GameObject& panel = Child(root, "TipPanel");
        AddScript(panel, "Panel");
        m_TipLabel = &Child(panel, "TipLabel", true, true);
        m_TipPicture = &Child(*m_TipLabel, "TipPicture");
        AddScript(*m_TipPicture, "AtlasSprite");
        m_NextControl = &Child(root, "NextButton");
        GameObject& owner = NewGameObject();
        owner.SetName("LoadingScreen");
        m_LoadingOwner = &owner;
        // The count is read from the first tip change on, after the start.
        auto* screen = reinterpret_cast<Game_LoadingScreen_t*>(GetOrCreateManagedWrapper(AddScript(owner, "LoadingScreen")));
        screen->tipCount = tipCount;
        return screen;
    }
    std::string TipText() { return LabelText(*m_TipLabel); }
    std::string TipSprite()
    {
        return game_test::Utf8(Call_Game_AtlasSprite_get_spriteName(Component<Game_AtlasSprite_t>(*m_TipPicture, zentu::gen::kType_Game_AtlasSprite)));
    }
    float TipAlpha() { return Alpha(LabelOf(*m_TipLabel)); }

    // ---- the story dialog screen ----

    static bool RendererEnabled(GameObject& holder)
    {
        return static_cast<SpriteRenderer*>(holder.QueryComponentExactClassID(SpriteRenderer::kClassID))->GetEnabled();
    }

    // The story scene's objects, the character prefab under "characters/StoryHero", then the screen.
    Game_StoryDialogScreen_t* MakeStoryScreen()
    {
        GameObject& prefab = NewGameObject();
        prefab.SetName("StoryHero");
        GameObject& body = Child(prefab, "Body");
        std::string error;
        EXPECT_NE(AddComponentUnchecked(body, Animator::kClassID, nullptr, nullptr, &error), nullptr) << error;
        SpriteChild(body, "Cape", ColorRGBAf(0.5f, 0.2f, 0.2f, 1.0f));
        SpriteChild(body, "Placeholder", ColorRGBAf(1, 1, 1, 1));
        SpriteChild(body, "Guide", ColorRGBAf(0.2f, 0.8f, 0.2f, 1.0f), 8);
        SpriteChild(body, "Spare", ColorRGBAf(1, 1, 1, 1), 0, false);
        // The slots the new game's equipped items dress, named as the item table names them: the short
        // sword's (category 1: the icon with its glow, shade and blinking frame) and the leather armour's
        // (category 3: its six pieces).
        const ColorRGBAf tint(1, 1, 0.99f, 1);
        SpriteChild(SpriteChild(prefab, "Icon", tint), "Glow", tint);
        SpriteChild(prefab, "IconShade", tint);
        AddScript(SpriteChild(prefab, "IconFrame", tint), "SpriteBlink");
        for (const char* piece : {"Armour", "ArmourLower1", "Trim", "TrimLower2", "Badge", "BadgeLower3"})
            SpriteChild(prefab, piece, tint);
        m_Resources->m_Container.emplace("characters/storyhero", PPtr<Object>(&prefab));

        GameObject& camera = NewGameObject();
        camera.SetName("StoryCamera");
        EXPECT_NE(AddComponentUnchecked(camera, Camera::kClassID, nullptr, nullptr, &error), nullptr) << error;
        m_UiCamera = reinterpret_cast<Game_UICamera_t*>(GetOrCreateManagedWrapper(AddScript(camera, "UICamera")));

        GameObject& root = NewGameObject();
        root.SetName("StoryRoot");
        GameObject& stage = Child(root, "Stage");
        m_Speaker = &Child(stage, "Speaker", false);
        m_Bubble = &Child(*m_Speaker, "TextPanel", false);
        AddScript(*m_Bubble, "Panel");
        m_BubbleLabel = &Child(*m_Bubble, "Label", true, true);
        m_Cover = &Child(*m_Speaker, "EntranceCover");
        m_DialogBox = &Child(stage, "DialogBox");
        m_TextPanel = &Child(*m_DialogBox, "TextPanel", false);
        m_TextPanelRect = reinterpret_cast<Game_RectBase_t*>(GetOrCreateManagedWrapper(AddScript(*m_TextPanel, "Panel")));
        m_MessageLabel = &Child(*m_TextPanel, "Label", true, true);
        m_Marker = &Child(*m_DialogBox, "NextMarker", false);
        m_Tail = &Child(*m_DialogBox, "Tail");

        GameObject& owner = NewGameObject();
        owner.SetName("StoryScreen");
        m_StoryOwner = &owner;
        return reinterpret_cast<Game_StoryDialogScreen_t*>(GetOrCreateManagedWrapper(AddScript(owner, "StoryDialogScreen")));
    }
    bool UiCameraEnabled() { return Call_VornaEngine_Behaviour_get_enabled(reinterpret_cast<VornaEngine_Behaviour_t*>(m_UiCamera)); }
    std::string Line() { return LabelText(*m_MessageLabel); }
    bool Revealing() { return Component<zentu::vm::ManagedObject>(*m_MessageLabel, zentu::gen::kType_Game_TextRevealEffect) != nullptr; }
    // The dialog's story step: the first story (mode value 0 with progress step 1) tells stage 1's story.
    static void FirstStory()
    {
        Call_Game_GameState_set_IntA_Int32(1);
        Call_Game_GameState_set_ModeValueA_Int32(0);
    }
    void Press() { Send(*m_StoryOwner, "AdvanceRoutine"); }

    double m_Start = 0.0;
    GameObject* m_LoadingRoot = nullptr;
    GameObject* m_LoadingOwner = nullptr;
    GameObject* m_TipLabel = nullptr;
    GameObject* m_TipPicture = nullptr;
    GameObject* m_NextControl = nullptr;
    Game_UICamera_t* m_UiCamera = nullptr;
    GameObject* m_Speaker = nullptr;
    GameObject* m_Bubble = nullptr;
    GameObject* m_BubbleLabel = nullptr;
    GameObject* m_Cover = nullptr;
    GameObject* m_DialogBox = nullptr;
    GameObject* m_TextPanel = nullptr;
    Game_RectBase_t* m_TextPanelRect = nullptr;
    GameObject* m_MessageLabel = nullptr;
    GameObject* m_Marker = nullptr;
    GameObject* m_Tail = nullptr;
    GameObject* m_StoryOwner = nullptr;

    // The menu UI root "PopupRoot" with the shop's hierarchy as the popup controller finds it, for the
    // popup's and the hub's tests.
    GameObject& ShopSprite(GameObject& parent, const char* name, bool active = true)
    {
        GameObject& child = Child(parent, name, active);
        AddScript(child, "AtlasSprite");
        return child;
    }

    // The menu UI root "PopupRoot" and its shop hierarchy with every label the popup's static text fill
    // writes; `leaveOut` names one child path left out.
    GameObject& MakePopupRoot(const std::string& leaveOut = "")
    {
        GameObject& root = NewGameObject();
        root.SetName("PopupRoot");
        AddScript(root, "Panel");
        m_PopupRoot = &root;
        m_LeaveOut = leaveOut;
        auto child = [&](GameObject& parent, const char* name, bool text = false) -> GameObject& {
            const std::string path = PathOf(parent) + name;
            if (path == leaveOut)
                return *m_Discard;
            return Child(parent, name, true, text);
        };
        m_Discard = &NewGameObject(false);
        GameObject& shop = child(root, "ShopWindow");
        child(child(shop, "Tab0"), "FreeGold", true);
        child(shop, "Tab1");
        child(child(shop, "Tab2"), "Countdown", true);
        GameObject& tab3 = child(shop, "Tab3");
        child(tab3, "LevelLabelA", true);
        child(tab3, "LevelLabelB", true);
        child(tab3, "Buttons");
        GameObject& tab4 = child(shop, "Tab4");
        for (const char* name : {"CountdownA", "Countdown", "RewardCount", "Row1Quantity", "Row2Quantity", "Row3Quantity",
                                 "Row1Price", "Row2Price", "Row3Price"})
            child(tab4, name, true);
        child(child(shop, "ConfirmPanel"), "Message", true);
        child(shop, "MultiDrawPanel");
        GameObject& single = child(shop, "SingleDrawPanel");
        GameObject& slot = child(single, "Slot");
        AddScript(slot, "ButtonMessage");
        std::string error;
        EXPECT_NE(CreateAndAttachComponent(slot, BoxCollider::kClassID, nullptr, nullptr, &error), nullptr) << error;
        child(slot, "Title", true);
        ShopSprite(slot, "Icon");
        child(slot, "Subtitle", true);
        ShopSprite(slot, "Marker");
        child(single, "Result").SetActive(false);
        for (const char* name : {"CloseButton", "AgainButton"})
            child(single, name);
        child(child(shop, "ItemDetailPanel"), "Hint");
        for (int i = 1; i <= 5; ++i)
            if (leaveOut != "ShopWindow/TabButton" + std::to_string(i))
                ShopSprite(shop, ("TabButton" + std::to_string(i)).c_str());
        child(child(root, "NoticePanel"), "Message", true);
        child(root, "ItemActionPanel");
        child(root, "LoadingIndicator", true).SetActive(false);
        // The sell question starts hidden, as the scene has it.
        if (leaveOut != "ShopWindow/SellQuestion")
            Child(shop, "SellQuestion", false);
        for (const std::string& path : StaticTextLabels())
            Made(root, path, true);
        return root;
    }
    // The labels under the menu UI root that the static text fill writes beside those above.
    static std::vector<std::string> StaticTextLabels()
    {
        std::vector<std::string> paths = {"ShopWindow/Tab1/ScrollView/Caption", "ShopWindow/ConfirmPanel/No/Label",
                                          "ShopWindow/ConfirmPanel/Yes/Label"};
        for (int i = 1; i <= 5; ++i)
            paths.push_back("ShopWindow/TabButton" + std::to_string(i) + "/Label");
        for (const char* tab : {"Tab0", "Tab2"})
        {
            for (int n = 1; n <= 3; ++n)
                for (const char* part : {"Title", "Label"})
                    paths.push_back(std::string("ShopWindow/") + tab + "/Buttons/Buy" + std::to_string(n) + "/" + part);
            paths.push_back(std::string("ShopWindow/") + tab + "/Buttons/Buy3/Note");
        }
        paths.push_back("ShopWindow/Tab2/CountdownCaption");
        for (const char* name : {"SingleTitle", "MultiTitle", "SingleGrades", "MultiGrades", "Buttons/Buy1/Label",
                                 "Buttons/Buy2/Label", "Note"})
            paths.push_back(std::string("ShopWindow/Tab3/") + name);
        for (const char* name : {"Buttons/Buy1/Label", "Buttons/Buy2/Label", "Buttons/Buy3/Label", "Title", "Row1Name",
                                 "Row2Name", "Row3Name", "QuantityCaption", "PriceCaption", "Note", "CountdownTitle",
                                 "CountdownACaption", "CountdownCaption"})
            paths.push_back(std::string("ShopWindow/Tab4/") + name);
        for (const char* name :
             {"NoticePanel/ShopButton/Label", "NoticePanel/CloseButton/Label", "NoticePanel/Title",
              "ItemActionPanel/CloseButton/Label", "ItemActionPanel/Confirm/Label", "ShopWindow/SellQuestion/Message",
              "ShopWindow/SellQuestion/No/Label", "ShopWindow/SellQuestion/Yes/Label"})
            paths.push_back(name);
        for (int n = 1; n <= 12; ++n)
            paths.push_back("ShopWindow/MultiDrawPanel/Slot" + std::to_string(n) + "/Name");
        for (const char* name :
             {"ShopWindow/MultiDrawPanel/CloseButton/Label", "ShopWindow/SingleDrawPanel/CloseButton/Label",
              "ShopWindow/MultiDrawPanel/AgainButton/Label", "ShopWindow/SingleDrawPanel/AgainButton/Button/Label",
              "ShopWindow/ItemDetailPanel/Equip/Label", "ShopWindow/ItemDetailPanel/Sell/Label",
              "ShopWindow/ItemDetailPanel/Previous/Label", "ShopWindow/ItemDetailPanel/Next/Label",
              "ShopWindow/ItemDetailPanel/BrowseCaption", "ShopWindow/MultiDrawPanel/MarkButton/Message",
              "VideoAdOverlay/Caption"})
            paths.push_back(name);
        return paths;
    }
    // The object at the path under the parent, made (with the missing parents) unless it is there: the
    // last part with a label when `text` is set. A path at or under the popup root's left-out path is not
    // made (the discarded object stands in).
    GameObject& Made(GameObject& parent, const std::string& path, bool text = false)
    {
        GameObject* at = &parent;
        size_t start = 0;
        while (true)
        {
            const size_t slash = path.find('/', start);
            const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            const bool last = slash == std::string::npos;
            GameObject* found = nullptr;
            Transform* transform = at->GetTransformPtr();
            for (int i = 0; i < transform->GetChildrenCount() && found == nullptr; ++i)
                if (transform->GetChild(i)->GetGameObjectPtr()->GetName() == name)
                    found = transform->GetChild(i)->GetGameObjectPtr();
            if (found == nullptr)
            {
                if (!m_LeaveOut.empty() && PathOf(*at) + name == m_LeaveOut)
                    return *m_Discard;
                found = &Child(*at, name.c_str(), true, last && text);
            }
            if (last)
                return *found;
            at = found;
            start = slash + 1;
        }
    }
    static std::string PathOf(GameObject& object)
    {
        std::string path;
        for (Transform* at = object.GetTransformPtr(); at != nullptr && at->GetParent() != nullptr; at = at->GetParent())
            path = at->GetGameObjectPtr()->GetName() + std::string("/") + path;
        return path;
    }

    GameObject* m_PopupRoot = nullptr;
    GameObject* m_Discard = nullptr;
    std::string m_LeaveOut;
};

// A battle as the battle scene holds it, composed of parts a test takes as it needs them (BattleWorld), on a
// started game (the shipped tables, the "Game Data" root, the scene flow's managers: BattleWorldTest).
//
//   - the story battle: stage 101 of tier 1, the tags given in order after the first user tag, and the
//     objects the battle made taken away after it (Story, End, Next);
//   - the battle UI "BattleUI" with the controls the hero finds (Ui), the camera;
//   - the scene's player "Player" with its body, rig, Animator and hitbox, the health's parts and the slots
//     the screen dresses (Player);
//   - the battle manager with the screen (which adds the hero of the saved kind), the stage director and the
//     jump mover (Manager): the director either idle (its pools filled, its waves not run: the hero is the
//     subject) or running, its shared pools filled from the effect prefabs the scene's data has;
//   - the whole hero battle of one hero kind (HeroBattle), one frame run for the hero's start-up;
//   - the result screen: the result panel with its rating, counts, bar and level-up, the item slots the drops
//     are revealed in with their buttons and panels, the pick boxes and their confirmation (Result).
//
// Each part is made through the fixture's own object helpers (BattleWorld::Host), so that the fixture's
// clean-up knows every object; what a test builds of its own goes in through the `addUi` and `addBody` hooks.
#pragma once

#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "MenuScreenFixture.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "tests/support/LiveObjects.h"

class BattleWorld
{
public:
    // What the world is made with: the fixture's objects, scripts and resources, and its frame.
    class Host
    {
    public:
        virtual GameObject& MakeObject(bool active) = 0;
        virtual MonoBehaviour* MakeScript(GameObject& holder, const char* className) = 0;
        virtual ResourceManager& WorldResources() = 0;
        virtual void RunFrame() = 0;

    protected:
        ~Host() = default;
    };

    // The result screen's objects (Result).
    struct ResultScreen
    {
        static constexpr int kStatCount = 8;
        GameObject* panel = nullptr;
        GameObject* stars[3] = {};
        GameObject* level = nullptr;
        GameObject* percent = nullptr;
        GameObject* bar = nullptr;
        GameObject* time = nullptr;
        GameObject* gold = nullptr;
        GameObject* experience = nullptr;
        GameObject* record = nullptr;
        GameObject* rewardGroup = nullptr;
        GameObject* pickHint = nullptr;
        GameObject* levelUp = nullptr;
        GameObject* statName[kStatCount] = {};
        GameObject* statBefore[kStatCount] = {};
        GameObject* statAfter[kStatCount] = {};
        GameObject* itemSlots = nullptr;
        GameObject* picks = nullptr;
        GameObject* pickTitle = nullptr;
        GameObject* pickSubtitle = nullptr;
        GameObject* kind3Mark = nullptr;
        GameObject* boxes[3] = {};
        GameObject* confirm = nullptr;
        GameObject* confirmMessage = nullptr;
    };

    explicit BattleWorld(Host& host) : m_Host(host) {}
    BattleWorld(const BattleWorld&) = delete;
    BattleWorld& operator=(const BattleWorld&) = delete;

    // ---- the battle's life ----

    // Story mode on stage 101 of tier 1, the tags given in order after the first user tag.
    void Story(std::initializer_list<const char*> tags)
    {
        int tag = kFirstUserTag + 1;
        for (const char* name : tags)
            RegisterTag(tag++, name);
        Call_Game_GameState_set_FlagA_Boolean(false);
        Call_Game_GameState_set_FlagB_Boolean(false);
        Call_Game_GameState_set_FlagC_Boolean(false);
        Call_Game_GameState_set_CurrentStage_Int32(101);
        Call_Game_GameState_set_StageTier_Int32(1);
        ForgetEarlierBattles();
        before = LiveObjectIds();
    }
    // The objects the test and the battle made (the root objects that were not there before) and the
    // materials of the effects go with the test.
    void End()
    {
        std::vector<Object*> objects;
        FindObjectsOfType(GameObject::kClassID, &objects, true);
        std::vector<int> roots;
        for (Object* object : objects)
        {
            auto* gameObject = static_cast<GameObject*>(object);
            if (before.count(gameObject->GetInstanceID()) == 0 && gameObject->GetTransformPtr() != nullptr &&
                gameObject->GetTransformPtr()->GetParent() == nullptr)
                roots.push_back(gameObject->GetInstanceID());
        }
        {
            LogCapture quiet;
            for (int id : roots)
                if (auto* gameObject = dynamic_cast<GameObject*>(PPtrBase::Dereference(id)))
                    DestroyGameObjectHierarchy(*gameObject);
        }
        LiveObjectSet live;
        for (Material* material : materials)
            if (live.Holds(material))
            {
                live.Forget(material);
                DeleteObject(material);
            }
        materials.clear();
    }
    // The battle's objects found by name or tag that a test of another fixture left behind (copies its
    // scripts made, or the UI toolkit's own "UI Root", which takes in a later battle's UI) would be found in
    // place of this test's: they go first.
    static void ForgetEarlierBattles()
    {
        std::vector<Object*> objects;
        FindObjectsOfType(GameObject::kClassID, &objects, true);
        std::vector<int> stale;
        for (Object* object : objects)
        {
            auto* gameObject = static_cast<GameObject*>(object);
            if (gameObject->GetTransformPtr() == nullptr)
                continue;
            const std::string name = gameObject->GetName();
            const bool root = gameObject->GetTransformPtr()->GetParent() == nullptr;
            if (name == "BattleUI" || name == "BattleManager" || name == "BattleCamera" || (root && name == "UI Root") ||
                (root && gameObject->GetTag() == StringToTag("Player")))
                stale.push_back(gameObject->GetInstanceID());
        }
        LogCapture quiet;
        for (int id : stale)
            if (auto* gameObject = dynamic_cast<GameObject*>(PPtrBase::Dereference(id)))
                DestroyGameObjectHierarchy(*gameObject);
    }
    // A table case's fresh start inside one test: this battle's objects go, and so does whatever the battle
    // leaves that the next one would find by name or tag.
    void Next()
    {
        End();
        ForgetEarlierBattles();
        before = LiveObjectIds();
    }
    // Every game object alive now, by instance id.
    static std::set<int> LiveObjectIds()
    {
        std::vector<Object*> objects;
        FindObjectsOfType(GameObject::kClassID, &objects, true);
        std::set<int> ids;
        for (Object* object : objects)
            ids.insert(object->GetInstanceID());
        return ids;
    }

    // ---- objects and prefabs ----

    GameObject& Part(GameObject& parent, const char* name, const char* script = nullptr, bool active = true)
    {
        GameObject& child = m_Host.MakeObject(active);
        child.SetName(name);
        child.GetTransformPtr()->SetParent(parent.GetTransformPtr());
        if (script != nullptr)
            m_Host.MakeScript(child, script);
        return child;
    }
    GameObject& Root(const char* name, bool active = true)
    {
        GameObject& object = m_Host.MakeObject(active);
        object.SetName(name);
        return object;
    }
    // The object found by Resources.Load under the path.
    void PutResource(const char* path, GameObject& prefab)
    {
        std::string key = path;
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        m_Host.WorldResources().m_Container.erase(key);
        m_Host.WorldResources().m_Container.emplace(key, PPtr<Object>(&prefab));
    }
    // An effect prefab under the resources' path: its hidden visual child with a sprite renderer.
    GameObject& PutEffect(const char* path, const char* visual = "Visual")
    {
        GameObject& prefab = Root(path);
        GameObject& shown = Part(prefab, visual, nullptr, false);
        std::string error;
        auto* renderer = static_cast<Renderer*>(CreateAndAttachComponent(shown, SpriteRenderer::kClassID, nullptr, nullptr, &error));
        EXPECT_NE(renderer, nullptr) << error;
        auto* material = static_cast<Material*>(CreateObjectOfClass(Material::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        material->Reset();
        materials.push_back(material);
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<Material>(material), 0);
        PutResource(path, prefab);
        return prefab;
    }
    // A plain prefab under its path, far off the stage (as loading leaves an asset), so its copies start
    // nowhere near the battle.
    GameObject& PutPrefab(const char* path)
    {
        GameObject& prefab = Root(path);
        prefab.GetTransformPtr()->SetPosition(Vector3f(-1000.0f, -1000.0f, 0.0f));
        PutResource(path, prefab);
        return prefab;
    }
    // The effects a running director's shared pools copy (the damage popups, the hit sparks, the shots, the
    // flying objects), as the battle scene's data has them.
    void PutDirectorEffects()
    {
        for (const char* path : {"effects/DamagePopup", "effects/Spark", "effects/Shot", "effects/Smoke"})
            PutEffect(path);
    }
    static bool HasChild(GameObject& parent, const char* name)
    {
        Transform* transform = parent.GetTransformPtr();
        for (int i = 0; i < transform->GetChildrenCount(); ++i)
            if (transform->GetChild(i)->GetGameObjectPtr()->GetName() == std::string(name))
                return true;
        return false;
    }

    // ---- the UI, the player, the manager ----

    // The battle's UI root "BattleUI" with the controls the hero finds (the joystick's knob, the skill panel
    // with its parts and four slots, each a box with its overlay, icon and frame, the combo counter) and
    // the speech bubble, the test's own parts (`addUi`), and the battle camera. The slots and the knob are kept.
    GameObject& Ui(const std::function<void(GameObject&)>& addUi = {})
    {
        GameObject& ui = Root("BattleUI");
        GameObject& controls = Part(ui, "Controls");
        knob = &Part(Part(controls, "Joystick"), "Knob");
        GameObject& skills = Part(controls, "Skills");
        Part(skills, "PanelA");
        Part(skills, "PanelB");
        std::string error;
        for (int slot = 1; slot <= 4; ++slot)
        {
            GameObject& button = Part(skills, ("Slot" + std::to_string(slot)).c_str());
            EXPECT_NE(CreateAndAttachComponent(button, BoxCollider::kClassID, nullptr, nullptr, &error), nullptr) << error;
            Part(button, "CoolDown", "AtlasSprite");
            Part(button, "Icon", "AtlasSprite");
            Part(button, "Frame", "AtlasSprite");
            slots[slot - 1] = &button;
        }
        GameObject& combo = Part(controls, "Combo");
        EXPECT_NE(CreateAndAttachComponent(combo, Animator::kClassID, nullptr, nullptr, &error), nullptr) << error;
        Part(combo, "Count", "UILabel");
        Part(combo, "Badge", nullptr, false);
        // The bubble has its own panel, as in the game's data, so that a copy on the body draws there.
        Part(Part(ui, "SpeechBubble", "Panel", false), "Label", "UILabel");
        if (addUi)
            addUi(ui);
        GameObject& camera = Root("BattleCamera");
        EXPECT_NE(CreateAndAttachComponent(camera, Camera::kClassID, nullptr, nullptr, &error), nullptr) << error;
        return ui;
    }
    // The ten effects a hero's start-up makes, as prefabs under their resource paths.
    void PutHeroEffects()
    {
        for (const char* path : {"heroes/Strike1Right", "heroes/Strike1Left", "heroes/Strike10Right", "heroes/Strike10Left", "heroes/Strike2Right",
                                 "heroes/Strike2Left", "heroes/Kind4", "heroes/Kind5", "heroes/Kind6", "heroes/Spare"})
            PutEffect(path);
    }
    // The battle scene's player "Player": its body with the sprite rig, Animator and hitbox (kept in
    // `hitbox`), the test's own parts (`addBody`), the health's parts of the body, the slots the screen dresses
    // with the equipped items (`addItemSlots`, the fixture's), and the health's gauge under the UI root (unless
    // the test built them): what the player's hero and health find at their start-ups.
    GameObject& Player(GameObject& ui, GameObject** hitbox, const std::function<void(GameObject&)>& addBody,
                       const std::function<void(GameObject& player, GameObject& body)>& addItemSlots)
    {
        std::string error;
        GameObject& made = Root("Player");
        GameObject& body = Part(made, "Body", "SpriteRigController");
        EXPECT_NE(CreateAndAttachComponent(body, Animator::kClassID, nullptr, nullptr, &error), nullptr) << error;
        GameObject& hit = Part(body, "Hitbox");
        if (hitbox != nullptr)
            *hitbox = &hit;
        if (addBody)
            addBody(body);
        if (!HasChild(body, "Figure"))
            AddHealthBody(body);
        if (!HasChild(made, "Icon") && addItemSlots)
            addItemSlots(made, body);
        if (!HasChild(ui, "HpBar"))
            AddHealthUi(ui);
        return made;
    }
    // The health's gauge (its label returned), damage overlay and status panel under the UI root.
    GameObject& AddHealthUi(GameObject& ui)
    {
        GameObject& gauge = Part(ui, "HpBar");
        Part(gauge, "Fill", "AtlasSprite");
        GameObject& label = Part(gauge, "Label", "UILabel");
        Part(gauge, "Level", "UILabel");
        Part(ui, "DamageOverlay", "Panel");
        Part(Part(ui, "StatusPanel", "UILabel", false), "Icon", "AtlasSprite");
        return label;
    }
    // The health's parts of the hero's body, as the health and the figure's dressing find them.
    void AddHealthBody(GameObject& body)
    {
        GameObject& status = Part(body, "StatusEffect", nullptr, false);
        Part(status, "StatusA", nullptr, false);
        Part(status, "StatusB", nullptr, false);
        Part(body, "FreezeAnchor");
        Part(body, "HealEffect", nullptr, false);
        Part(body, "Figure");
        for (const char* name : {"SetPart1", "SetPart2", "SetPart3", "SetDecorA1", "SetDecorA2", "SetDecorB1", "SetDecorB2"})
            Part(body, name);
    }
    // How the manager's stage director starts.
    enum class DirectorMode
    {
        // Its pools filled, its waves not run: the hero is the subject.
        kIdle,
        // Awake and running as in the scene, its shared pools filled from the scene's effects.
        kRunning,
    };
    // The battle manager object: the director, the screen (which adds the hero of the saved kind) with the
    // player as its player object, the jump mover, and the ending's parts under it.
    GameObject& Manager(GameObject& player, DirectorMode mode = DirectorMode::kIdle)
    {
        if (mode == DirectorMode::kRunning)
            PutDirectorEffects();
        GameObject& manager = Root("BattleManager");
        // The director first, as the scene holds it ahead of the screen: the screen's wake-up finds it.
        director = Wrap<Game_StageDirector_t>(m_Host.MakeScript(manager, "StageDirector"));
        if (mode == DirectorMode::kIdle)
            Call_VornaEngine_Behaviour_set_enabled_Boolean(director, false);
        screen = Wrap<Game_BattleScreenController_t>(m_Host.MakeScript(manager, "BattleScreenController"));
        screen->playerObject = Wrap<VornaEngine_GameObject_t>(&player);
        m_Host.MakeScript(manager, "PlayerJumpArc");
        // The ending's label and picture the director's tier ending looks up under its own object (hidden).
        Part(manager, "EndingLabel", nullptr, false);
        Part(manager, "EndingPicture", nullptr, false);
        return manager;
    }

    // ---- the hero's battle ----

    // The player's hero on a battle made here: the hero's effects, the UI with the controls and the test's
    // parts, the camera, the player's body with its animator, then the battle manager with the screen (which
    // adds the hero of the saved kind), the director and the jump mover, and the health after them, as the
    // screen's set-up adds it in the game. One frame runs the hero's start-up; the screen's opening sequence
    // (its camera moves, the clock's start, the guide), started by its start-up and still in its first
    // wait, runs only where `runOpening` asks for it: the hero is the subject, as with the waves.
    struct HeroBattleParts
    {
        std::function<void(GameObject&)> addUi;
        std::function<void(GameObject&)> addBody;
        std::function<void(GameObject& player, GameObject& body)> addItemSlots;
        bool runOpening = false;
        DirectorMode director = DirectorMode::kIdle;
    };
    Game_HeroBase_t* HeroBattle(int heroKind, const HeroBattleParts& parts)
    {
        Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(game_test::S("battle.HeroKind"), heroKind);
        Scene(parts);
        m_Host.RunFrame();
        if (!parts.runOpening)
            StopOpening();
        if (parts.director == DirectorMode::kIdle)
        {
            // No wave sets the stage's bounds or lets the enemies act: the test's stage is the first section.
            director->leftBound = -4.0f;
            director->rightBound = 40.0f;
            if (hero != nullptr)
            {
                hero->leftBound = -4.0f;
                hero->rightBound = 40.0f;
            }
            screen->enemiesActive = true;
        }
        return hero;
    }
    // The battle scene's objects of HeroBattle, before its first frame: the hero's prefabs, the UI, the
    // player, the manager and the health.
    void Scene(const HeroBattleParts& parts)
    {
        PutHeroEffects();
        PutEffect("effects/Shot");
        GameObject& charged = PutEffect("heroes/ChargedShot");
        Part(charged, "Hitbox");
        Part(charged, "Trail", nullptr, false);

        GameObject& ui = Ui(parts.addUi);
        player = &Player(ui, &hitbox, parts.addBody, parts.addItemSlots);
        Manager(*player, parts.director);
        m_Host.MakeScript(*player, "HeroHealth");
        hero = screen->hero;
        EXPECT_NE(hero, nullptr);
    }
    // The screen's opening sequence stopped: for the tests whose subject is something else.
    void StopOpening() { Call_VornaEngine_MonoBehaviour_StopCoroutine_String(screen, game_test::S("PlayOpeningSequence")); }

    // ---- the result screen ----

    // The result panel under the UI root as the sample data has it: its three stars, level, percent, bar,
    // the three counts (clear time, gold, experience), the rating, the record mark, the reward group with the
    // pick hint, the level-up panel with its stat rows, and the item slots the drops are revealed in (five
    // slots, the ok, sell and equip-all buttons, the no-drop label); beside it the pick boxes' panel and their
    // confirmation, the item detail, the material panel and popup and the sale's confirmation. The result
    // panel is hidden, as before the rating shows it.
    ResultScreen& Result(GameObject& ui)
    {
        ResultScreen& r = result;
        r.panel = &Part(ui, "ResultPanel", nullptr, false);
        for (int n = 1; n <= 3; ++n)
            r.stars[n - 1] = &Part(*r.panel, ("Star" + std::to_string(n)).c_str(), "AtlasSprite", false);
        r.level = &Part(*r.panel, "Level", "UILabel");
        r.percent = &Part(*r.panel, "Percent", "UILabel");
        r.bar = &Part(*r.panel, "ExpBar", "AtlasSprite");
        r.time = &Part(*r.panel, "Time", "UILabel");
        r.gold = &Part(*r.panel, "Gold", "UILabel");
        r.experience = &Part(*r.panel, "Experience", "UILabel");
        Part(*r.panel, "Rating");
        r.record = &Part(*r.panel, "RecordMark", nullptr, false);
        r.rewardGroup = &Part(*r.panel, "RewardGroup", nullptr, false);
        r.pickHint = &Part(*r.rewardGroup, "PickHint");
        r.levelUp = &Part(*r.panel, "LevelUp", "Panel", false);
        for (int n = 1; n <= ResultScreen::kStatCount; ++n)
        {
            r.statName[n - 1] = &Part(*r.levelUp, ("Name" + std::to_string(n)).c_str(), "UILabel");
            r.statBefore[n - 1] = &Part(*r.levelUp, ("Before" + std::to_string(n)).c_str(), "UILabel");
            r.statAfter[n - 1] = &Part(*r.levelUp, ("After" + std::to_string(n)).c_str(), "UILabel");
        }
        std::string error;
        r.itemSlots = &Part(*r.panel, "ItemSlots", "Panel", false);
        for (int i = 0; i < 5; ++i)
        {
            GameObject& slot = Part(*r.itemSlots, ("Slot" + std::to_string(i + 1)).c_str(), "AtlasSprite");
            EXPECT_NE(CreateAndAttachComponent(slot, BoxCollider::kClassID, nullptr, nullptr, &error), nullptr) << error;
            m_Host.MakeScript(slot, "ListEntryData");
            Part(slot, "Name", "UILabel");
            Part(slot, "Note", "UILabel");
            Part(slot, "Frame", "AtlasSprite");
            Part(slot, "Mark", nullptr, false);
        }
        for (const char* name : {"OkButton", "SellButton"})
        {
            GameObject& button = Part(*r.itemSlots, name);
            EXPECT_NE(CreateAndAttachComponent(button, BoxCollider::kClassID, nullptr, nullptr, &error), nullptr) << error;
            Part(button, "Lock", nullptr, false);
            Part(button, "Label", "UILabel");
        }
        // The slot action button, its collider on and its marker hidden until every equipment slot is equipped.
        GameObject& equipAll = Part(*r.itemSlots, "EquipAll");
        EXPECT_NE(CreateAndAttachComponent(equipAll, BoxCollider::kClassID, nullptr, nullptr, &error), nullptr) << error;
        Part(equipAll, "Done", nullptr, false);
        Part(*r.itemSlots, "NoDrop", "UILabel");
        Part(*r.itemSlots, "PickMarker", nullptr, false);
        Part(Part(*r.itemSlots, "PickAnchor"), "PickLabel", "UILabel", false);

        r.picks = &Part(ui, "PickBoxPanel", "Panel", false);
        r.pickTitle = &Part(*r.picks, "Title", "UILabel");
        r.pickSubtitle = &Part(*r.picks, "Subtitle", "UILabel");
        r.kind3Mark = &Part(*r.picks, "Kind3Mark");
        for (int b = 0; b < 3; ++b)
        {
            GameObject& box = Part(*r.picks, ("Box" + std::to_string(b + 1)).c_str());
            r.boxes[b] = &box;
            GameObject& frame = Part(box, "Frame", "AtlasSprite");
            EXPECT_NE(CreateAndAttachComponent(frame, BoxCollider::kClassID, nullptr, nullptr, &error), nullptr) << error;
            m_Host.MakeScript(frame, "ListEntryData");
            Part(box, "Icon", "AtlasSprite");
            Part(box, "Name", "UILabel");
            Part(box, "Description", "UILabel");
            Part(box, "Extra", "UILabel");
        }
        r.confirm = &Part(ui, "PickConfirm", nullptr, false);
        r.confirmMessage = &Part(*r.confirm, "Message", "UILabel");

        // The item detail a revealed drop opens, the material panel and its upgrade popup, the sale's
        // confirmation.
        GameObject& item = Part(ui, "ItemPanel", "Panel", false);
        for (const char* label : {"Name", "Options", "StatValue", "StatCaption", "Cost", "Limit", "Value", "RequiredLevel", "Grade"})
            Part(item, label, "UILabel");
        Part(Part(item, "Icon", "AtlasSprite"), "Attribute", "AtlasSprite", false);
        GameObject& upgrade = Part(item, "UpgradeButton");
        EXPECT_NE(CreateAndAttachComponent(upgrade, BoxCollider::kClassID, nullptr, nullptr, &error), nullptr) << error;
        Part(item, "Equipped", nullptr, false);
        // Its equip and sale buttons, locked while the item shown is worn.
        for (const char* name : {"EquipButton", "SellItemButton"})
        {
            GameObject& button = Part(item, name);
            EXPECT_NE(CreateAndAttachComponent(button, BoxCollider::kClassID, nullptr, nullptr, &error), nullptr) << error;
            Part(button, "Lock", nullptr, false);
            Part(button, "Label", "UILabel");
        }
        GameObject& skills = Part(item, "Skills");
        for (int i = 1; i <= 4; ++i)
            Part(Part(skills, ("Skill" + std::to_string(i)).c_str(), "SkillSlotData"), "Icon", "AtlasSprite");
        GameObject& guide = Part(item, "GuideBox", nullptr, false);
        Part(guide, "LabelA", "UILabel");
        Part(guide, "LabelB", "UILabel");
        // The guide group a guided pick's equip steps through.
        GameObject& steps = Part(item, "Guide");
        for (int k = 1; k <= 6; ++k)
            Part(steps, ("Step" + std::to_string(k)).c_str(), nullptr, false);
        GameObject& toast = Part(item, "SkillToast", nullptr, false);
        for (const char* label : {"Title", "Text", "Extra"})
            Part(toast, label, "UILabel");
        GameObject& material = Part(ui, "MaterialPanel", "Panel", false);
        for (const char* label : {"Caption", "Name", "Count", "Description"})
            Part(material, label, "UILabel");
        Part(material, "Icon", "AtlasSprite");
        Part(material, "Frame", "AtlasSprite");
        GameObject& materialUpgrade = Part(ui, "MaterialUpgrade", "Panel", false);
        Part(materialUpgrade, "Level", "UILabel");
        Part(materialUpgrade, "Description", "UILabel");
        GameObject& sale = Part(ui, "SellConfirm", "Panel", false);
        Part(sale, "Message", "UILabel");
        Part(Part(sale, "Cancel"), "Label", "UILabel");
        Part(Part(sale, "Confirm"), "Label", "UILabel");
        return r;
    }

    template <typename T = VornaEngine_Object_t>
    static T* Wrap(Object* object)
    {
        return reinterpret_cast<T*>(GetOrCreateManagedWrapper(object));
    }

    std::vector<Material*> materials;
    std::set<int> before;
    Game_BattleScreenController_t* screen = nullptr;
    Game_StageDirector_t* director = nullptr;
    Game_HeroBase_t* hero = nullptr;
    GameObject* player = nullptr;
    GameObject* hitbox = nullptr;
    GameObject* knob = nullptr;
    GameObject* slots[4] = {};
    ResultScreen result;

private:
    Host& m_Host;
};

// A battle fixture's helpers over its battle world (`m_World`, made through the fixture's own object helpers:
// the fixture derives from BattleWorld::Host), on the started game of MenuScreenFixture.h: the story battle
// begun and ended (StartStoryBattle, EndStoryBattle), whole frames of 0.02 s (RunBattleFor), and the world's
// battle under the names the tests use.
#define VORNA_BATTLE_WORLD_HELPERS                                                                                     \
    GameObject& MakeObject(bool active) override { return NewGameObject(active); }                                     \
    MonoBehaviour* MakeScript(GameObject& holder, const char* className) override { return AddScript(holder, className); } \
    ResourceManager& WorldResources() override { return *m_Resources; }                                                \
    void RunFrame() override { Frame(); }                                                                              \
    /* The story battle with the tags "Enemy", "Boss" and "Drop" (after the started game's set-up). */                 \
    void StartStoryBattle() { m_World.Story({"Enemy", "Boss", "Drop"}); }                                              \
    /* Its objects gone, and the flag, hero kind and player stats it leaves (before the game's tear-down). */         \
    void EndStoryBattle()                                                                                              \
    {                                                                                                                  \
        m_World.End();                                                                                                 \
        Call_Game_GameState_set_FlagC_Boolean(false);                                                                  \
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(game_test::S("battle.HeroKind"));                                \
        Statics_Game_PlayerStats()->instance = nullptr;                                                                \
    }                                                                                                                  \
    /* The slots the battle screen's start dresses with the equipped items (SceneFlowFixture.h). */                    \
    std::function<void(GameObject&, GameObject&)> ItemSlots()                                                          \
    {                                                                                                                  \
        return [this](GameObject& player, GameObject& body) { AddEquippedItemSlots(player, &body); };                  \
    }                                                                                                                  \
    GameObject& Part(GameObject& parent, const char* name, const char* script = nullptr, bool active = true)           \
    {                                                                                                                  \
        return m_World.Part(parent, name, script, active);                                                             \
    }                                                                                                                  \
    /* That many seconds in whole frames of 0.02 s. */                                                                 \
    void RunBattleFor(float seconds)                                                                                   \
    {                                                                                                                  \
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i)                                             \
            Frame();                                                                                                   \
    }                                                                                                                  \
    BattleWorld m_World{*this};                                                                                        \
    Game_BattleScreenController_t*& m_Screen = m_World.screen;                                                         \
    Game_StageDirector_t*& m_Director = m_World.director;                                                              \
    GameObject*& m_Player = m_World.player;

// The world's hero and its hitbox under the names the tests use (a fixture with a hero of its own leaves
// them out).
#define VORNA_BATTLE_HERO_NAMES                                                                                        \
    Game_HeroBase_t*& m_Hero = m_World.hero;                                                                           \
    GameObject*& m_Hitbox = m_World.hitbox;

// The scene-flow object "SceneFlow" that receives the screen's messages, here a receiver that keeps them
// (OnlineMessageLog), and what it has kept, in order ("<message>:<argument>").
#define VORNA_BATTLE_MESSAGE_HELPERS                                                                                   \
    GameObject& AddMessageReceiver()                                                                                   \
    {                                                                                                                  \
        GameObject& flow = NewGameObject();                                                                            \
        flow.SetName("SceneFlow");                                                                                     \
        AddScript(flow, "OnlineMessageLog");                                                                           \
        return flow;                                                                                                   \
    }                                                                                                                  \
    static std::vector<std::string> Messages()                                                                         \
    {                                                                                                                  \
        std::vector<std::string> messages;                                                                             \
        auto* entries = Statics_Game_OnlineMessageLog()->entries;                                                      \
        for (int32_t i = 0; i < CallVirtual_System_Collections_ArrayList_get_Count(entries); ++i)                      \
            messages.push_back(game_test::Utf8(reinterpret_cast<zentu::vm::ManagedString*>(                            \
                CallVirtual_System_Collections_ArrayList_get_Item_Int32(entries, i))));                                \
        return messages;                                                                                               \
    }

// The started game a battle world is made on (MenuScreenFixture.h: the shipped tables and texts, the data
// root, the scene flow's managers, the sprite and animator classes), with the world as a member: the story
// battle begins at the set-up, and its objects go at the tear-down.
class BattleWorldTest : public MenuScreenTest, protected BattleWorld::Host
{
protected:
    void SetUp() override
    {
        MenuScreenTest::SetUp();
        StartStoryBattle();
    }
    void TearDown() override
    {
        EndStoryBattle();
        MenuScreenTest::TearDown();
    }

    VORNA_BATTLE_WORLD_HELPERS
    VORNA_BATTLE_HERO_NAMES
    VORNA_BATTLE_MESSAGE_HELPERS
    void RunFor(float seconds) { RunBattleFor(seconds); }
};

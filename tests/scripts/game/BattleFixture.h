// What the battle tests (HeroTests.cpp, HeroHealthTests.cpp, BattleEndTests.cpp) share: a new game on the
// shipped tables in story mode on stage 101, the objects a test makes (children, prefabs under the resources'
// path, effect prefabs with a renderer and material of their own) and their clean-up after it; and, for the
// tests of the player's hero, the whole battle of a hero kind (HeroBattleTest).
#pragma once

#include <cctype>
#include <functional>
#include <set>

#include "MenuScreenFixture.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "tests/support/LiveObjects.h"

class BattleObjectsTest : public MenuScreenTest
{
protected:
    void RegisterExtraClasses() override
    {
        MenuScreenTest::RegisterExtraClasses();
    }
    // Story mode on stage 101 of tier 1, the tags given in order after the first user tag.
    void SetUpBattle(std::initializer_list<const char*> tags)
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
        m_Before = LiveObjectIds();
    }
    // The objects the test and the battle made (the root objects that were not there before) and the
    // materials of the effects go with the test.
    void TearDownBattle()
    {
        std::vector<Object*> objects;
        FindObjectsOfType(GameObject::kClassID, &objects, true);
        std::vector<int> roots;
        for (Object* object : objects)
        {
            auto* gameObject = static_cast<GameObject*>(object);
            if (m_Before.count(gameObject->GetInstanceID()) == 0 && gameObject->GetTransformPtr() != nullptr &&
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
        for (Material* material : m_Materials)
            if (live.Holds(material))
            {
                live.Forget(material);
                DeleteObject(material);
            }
        m_Materials.clear();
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
    void NextBattle()
    {
        TearDownBattle();
        ForgetEarlierBattles();
        m_Before = LiveObjectIds();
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

    GameObject& Part(GameObject& parent, const char* name, const char* script = nullptr, bool active = true)
    {
        GameObject& child = NewGameObject(active);
        child.SetName(name);
        child.GetTransformPtr()->SetParent(parent.GetTransformPtr());
        if (script != nullptr)
            AddScript(child, script);
        return child;
    }
    // The object found by Resources.Load under the path.
    void PutResource(const char* path, GameObject& prefab)
    {
        std::string key = path;
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        m_Resources->m_Container.erase(key);
        m_Resources->m_Container.emplace(key, PPtr<Object>(&prefab));
    }
    // An effect prefab under the resources' path: its hidden visual child with a sprite renderer.
    GameObject& PutEffect(const char* path, const char* visual = "Visual")
    {
        GameObject& prefab = NewGameObject();
        prefab.SetName(path);
        GameObject& shown = Part(prefab, visual, nullptr, false);
        std::string error;
        auto* renderer = static_cast<Renderer*>(CreateAndAttachComponent(shown, SpriteRenderer::kClassID, nullptr, nullptr, &error));
        EXPECT_NE(renderer, nullptr) << error;
        auto* material = static_cast<Material*>(CreateObjectOfClass(Material::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        material->Reset();
        m_Materials.push_back(material);
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<Material>(material), 0);
        PutResource(path, prefab);
        return prefab;
    }

    static bool HasChild(GameObject& parent, const char* name)
    {
        Transform* transform = parent.GetTransformPtr();
        for (int i = 0; i < transform->GetChildrenCount(); ++i)
            if (transform->GetChild(i)->GetGameObjectPtr()->GetName() == std::string(name))
                return true;
        return false;
    }
    // The equipped-item slots (AddEquippedItemSlots) unless the test's player already has them.
    void AddItemSlots(GameObject& player, GameObject& body)
    {
        if (!HasChild(player, "Icon"))
            AddEquippedItemSlots(player, &body);
    }
    // The screen's opening sequence (its camera moves, the clock's start, the guide), which its start-up
    // began and which is still in its first wait, stopped: for the tests whose subject is something else.
    void StopOpening() { Call_VornaEngine_MonoBehaviour_StopCoroutine_String(m_Screen, game_test::S("PlayOpeningSequence")); }
    // The battle's UI root "BattleUI" with the controls the hero finds (the joystick's knob, the skill panel
    // with its parts and four slots, each a box with its overlay, icon and frame, the combo counter) and
    // the speech bubble, and the battle camera. The slots and the knob are kept.
    GameObject& BattleUi()
    {
        GameObject& ui = NewGameObject();
        ui.SetName("BattleUI");
        GameObject& controls = Part(ui, "Controls");
        m_Knob = &Part(Part(controls, "Joystick"), "Knob");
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
            m_Slots[slot - 1] = &button;
        }
        GameObject& combo = Part(controls, "Combo");
        EXPECT_NE(CreateAndAttachComponent(combo, Animator::kClassID, nullptr, nullptr, &error), nullptr) << error;
        Part(combo, "Count", "UILabel");
        Part(combo, "Badge", nullptr, false);
        // The bubble has its own panel, as in the game's data, so that a copy on the body draws there.
        Part(Part(ui, "SpeechBubble", "Panel", false), "Label", "UILabel");
        AddUi(ui);
        GameObject& camera = NewGameObject();
        camera.SetName("BattleCamera");
        EXPECT_NE(CreateAndAttachComponent(camera, Camera::kClassID, nullptr, nullptr, &error), nullptr) << error;
        return ui;
    }
    // The test's own parts of the battle's UI, added before the camera and the screen wake.
    virtual void AddUi(GameObject&) {}
    // The ten effects a hero's start-up makes, as prefabs under their resource paths.
    void PutHeroEffects()
    {
        for (const char* path : {"heroes/Strike1Right", "heroes/Strike1Left", "heroes/Strike10Right", "heroes/Strike10Left", "heroes/Strike2Right",
                                 "heroes/Strike2Left", "heroes/Kind4", "heroes/Kind5", "heroes/Kind6", "heroes/Spare"})
            PutEffect(path);
    }
    // The battle scene's player "Player": its body with the sprite rig, Animator and hitbox (kept in
    // `hitbox`), the test's own parts (`addBody`), the health's parts of the body, the slots the screen dresses
    // with the equipped items, and the health's gauge under the UI root (unless the test built them): what
    // the player's hero and health find at their start-ups.
    GameObject& ScenePlayer(GameObject& ui, GameObject** hitbox = nullptr, const std::function<void(GameObject&)>& addBody = {})
    {
        std::string error;
        GameObject& player = NewGameObject();
        player.SetName("Player");
        GameObject& body = Part(player, "Body", "SpriteRigController");
        EXPECT_NE(CreateAndAttachComponent(body, Animator::kClassID, nullptr, nullptr, &error), nullptr) << error;
        GameObject& hit = Part(body, "Hitbox");
        if (hitbox != nullptr)
            *hitbox = &hit;
        if (addBody)
            addBody(body);
        if (!HasChild(body, "Figure"))
            AddHealthBody(body);
        AddItemSlots(player, body);
        if (!HasChild(ui, "HpBar"))
            AddHealthUi(ui);
        return player;
    }
    // The health's gauge (its label returned), damage overlay and status panel under the UI root, and its
    // parts of the hero's body, as the health and the figure's dressing find them.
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
    // The battle manager object: the screen (which adds the hero of the saved kind) with the player as its
    // player object, the director (its pools filled, its waves not run: the hero is the subject) and the
    // jump mover.
    GameObject& BattleManager(GameObject& player)
    {
        GameObject& manager = NewGameObject();
        manager.SetName("BattleManager");
        m_Screen = Wrap<Game_BattleScreenController_t>(AddScript(manager, "BattleScreenController"));
        m_Screen->playerObject = Wrap<VornaEngine_GameObject_t>(&player);
        m_Director = Wrap<Game_StageDirector_t>(AddScript(manager, "StageDirector"));
        Call_VornaEngine_Behaviour_set_enabled_Boolean(m_Director, false);
        AddScript(manager, "PlayerJumpArc");
        return manager;
    }

    // The versus AI hero as the stage director makes it: its body with the Animator, sprite rig and hitbox
    // (kept in `hitbox`), the jump mover, then the hero, at (x, 0, 0.2). Its start-up runs on the next frame.
    Game_HeroTypeD_t* AiHeroObject(float x, GameObject** root = nullptr, GameObject** hitbox = nullptr)
    {
        std::string error;
        GameObject& rival = NewGameObject();
        rival.SetName("VersusHero");
        GameObject& body = Part(rival, "Body", "SpriteRigController");
        EXPECT_NE(CreateAndAttachComponent(body, Animator::kClassID, nullptr, nullptr, &error), nullptr) << error;
        GameObject& hit = Part(body, "Hitbox");
        rival.GetTransformPtr()->SetLocalPosition(Vector3f(x, 0.0f, 0.2f));
        AddScript(rival, "RiderJumpArc");
        if (root != nullptr)
            *root = &rival;
        if (hitbox != nullptr)
            *hitbox = &hit;
        return Wrap<Game_HeroTypeD_t>(AddScript(rival, "HeroTypeD"));
    }

    std::vector<Material*> m_Materials;
    std::set<int> m_Before;
    Game_BattleScreenController_t* m_Screen = nullptr;
    Game_StageDirector_t* m_Director = nullptr;
    GameObject* m_Knob = nullptr;
    GameObject* m_Slots[4] = {};
};

// The player's hero on a battle made in the test: the UI with the controls, the camera, the player's body
// with its animator, then the battle manager with the screen (which adds the hero of the saved kind), the
// director and the jump mover, and the health after them, as the screen's set-up adds it in the game.
// Frames are 0.02 s.
class HeroBattleTest : public BattleObjectsTest
{
protected:
    void SetUp() override
    {
        MenuScreenTest::SetUp();
        SetUpBattle({"Enemy", "Boss", "Drop"});
    }
    void TearDown() override
    {
        TearDownBattle();
        Call_Game_GameState_set_FlagC_Boolean(false);
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(game_test::S("battle.HeroKind"));
        Statics_Game_PlayerStats()->instance = nullptr;
        MenuScreenTest::TearDown();
    }

    // The battle; one frame runs the hero's start-up.
    Game_HeroBase_t* Battle(int heroKind)
    {
        Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(game_test::S("battle.HeroKind"), heroKind);
        PutHeroEffects();
        PutEffect("effects/Shot");
        GameObject& charged = PutEffect("heroes/ChargedShot");
        Part(charged, "Hitbox");
        Part(charged, "Trail", nullptr, false);

        GameObject& ui = BattleUi();
        GameObject& player = ScenePlayer(ui, &m_Hitbox, [this](GameObject& body) { AddBody(body); });
        m_Player = &player;

        BattleManager(player);
        AddScript(player, "HeroHealth");
        m_Hero = m_Screen->hero;
        EXPECT_NE(m_Hero, nullptr);
        Frame();
        // The screen's opening sequence (its camera moves, the clock's start, the guide), started by its
        // start-up and still in its first wait, runs only where the test asks for it (m_RunOpening): the
        // hero is the subject, as with the waves.
        if (!m_RunOpening)
            StopOpening();
        m_Director->leftBound = -4.0f;
        m_Director->rightBound = 40.0f;
        m_Hero->leftBound = -4.0f;
        m_Hero->rightBound = 40.0f;
        m_Screen->enemiesActive = true;
        return m_Hero;
    }
    // The test's own parts of the hero's body, added before the screen wakes.
    virtual void AddBody(GameObject&) {}
    // Whether Battle lets the screen's opening sequence run.
    bool m_RunOpening = false;
    // The scene-flow object "SceneFlow" that receives the screen's messages, here a receiver that keeps them
    // (OnlineMessageLog), and what it has kept, in order ("<message>:<argument>").
    GameObject& AddMessageReceiver()
    {
        GameObject& flow = NewGameObject();
        flow.SetName("SceneFlow");
        AddScript(flow, "OnlineMessageLog");
        return flow;
    }
    static std::vector<std::string> Messages()
    {
        std::vector<std::string> messages;
        auto* entries = Statics_Game_OnlineMessageLog()->entries;
        for (int32_t i = 0; i < CallVirtual_System_Collections_ArrayList_get_Count(entries); ++i)
            messages.push_back(game_test::Utf8(reinterpret_cast<zentu::vm::ManagedString*>(CallVirtual_System_Collections_ArrayList_get_Item_Int32(entries, i))));
        return messages;
    }
    // That many seconds in whole frames of 0.02 s.
    void RunFor(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i)
            Frame();
    }
    float BodyX() const { return m_Player->GetTransformPtr()->GetLocalPosition().x; }
    float BodyY() const { return m_Player->GetTransformPtr()->GetLocalPosition().y; }
    void PlaceBody(float x) { m_Player->GetTransformPtr()->SetLocalPosition(Vector3f(x, 0.0f, 0.0f)); }
    void Knob(float x) { m_Knob->GetTransformPtr()->SetLocalPosition(Vector3f(x, 0.0f, 0.0f)); }
    void Face(bool left) { m_Hero->bodySprite->Flip = left; }
    std::string HitName() const { return m_Hitbox->GetName(); }
    void Press() { Call_Game_HeroBase_StartAttack(m_Hero); }
    static float Fill(Game_AtlasSprite_t* overlay) { return Call_Game_AtlasSprite_get_fillAmount(overlay); }
    bool SlotPressable(int slot)
    {
        auto* box = static_cast<Collider*>(m_Slots[slot - 1]->QueryComponentByClassID(BoxCollider::kClassID));
        return box != nullptr && box->GetEnabled();
    }
    // The attack button held for that many frames, then released, as the buttons report it.
    void HoldAttack(int frames, bool release)
    {
        for (int i = 0; i < frames; ++i)
        {
            Call_Game_BattleScreenController_OnAttackHold_Game_VCButtonBase(m_Screen, nullptr);
            Frame();
        }
        if (release)
            Call_Game_BattleScreenController_OnAttackRelease_Game_VCButtonBase(m_Screen, nullptr);
    }

    Game_HeroBase_t* m_Hero = nullptr;
    GameObject* m_Player = nullptr;
    GameObject* m_Hitbox = nullptr;
};

// The player's hero on a battle made in the test (a new game on the shipped tables): the UI with the
// controls, the camera, the player's body with its animator and health, and the battle manager with the
// screen (which adds the hero of the saved kind), the director and the jump mover. Frames are 0.02 s.
#pragma once

#include <cctype>
#include <set>

#include "MenuScreenFixture.h"
#include "Runtime/Physics/PrimitiveColliders.h"

namespace hero_battle_test
{

using game_test::S;
using game_test::Utf8;

class HeroTest : public MenuScreenTest
{
protected:
    void RegisterExtraClasses() override
    {
        MenuScreenTest::RegisterExtraClasses();
        RegisterClass_BoxCollider();
    }
    void SetUp() override
    {
        MenuScreenTest::SetUp();
        RegisterTag(kFirstUserTag + 1, "Enemy");
        RegisterTag(kFirstUserTag + 2, "Boss");
        RegisterTag(kFirstUserTag + 3, "Drop");
        Call_Game_GameState_set_FlagA_Boolean(false);
        Call_Game_GameState_set_FlagB_Boolean(false);
        Call_Game_GameState_set_FlagC_Boolean(false);
        Call_Game_GameState_set_CurrentStage_Int32(101);
        Call_Game_GameState_set_StageTier_Int32(1);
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
    // The objects the hero made itself (its effects, the speech bubble's copy and what its widgets made,
    // the charged shots) go with the test.
    void DestroyWhatTheHeroMade()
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
        LogCapture quiet;
        for (int id : roots)
            if (auto* gameObject = dynamic_cast<GameObject*>(PPtrBase::Dereference(id)))
                DestroyGameObjectHierarchy(*gameObject);
    }
    void TearDown() override
    {
        DestroyWhatTheHeroMade();
        for (Material* material : m_Materials)
            if (IsLiveObject(material))
                DeleteObject(material);
        m_Materials.clear();
        Call_Game_GameState_set_FlagC_Boolean(false);
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(S("battle.HeroKind"));
        Statics_Game_PlayerStats()->instance = nullptr;
        MenuScreenTest::TearDown();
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
    void AddBox(GameObject& o)
    {
        std::string error;
        EXPECT_NE(CreateAndAttachComponent(o, BoxCollider::kClassID, nullptr, nullptr, &error), nullptr) << error;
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
        std::string key = path;
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        m_Resources->m_Container.erase(key);
        m_Resources->m_Container.emplace(key, PPtr<Object>(&prefab));
        return prefab;
    }

    // The battle: the UI with its controls, the camera, the player's body, then the battle manager with
    // the screen (which adds the hero of the saved kind), the director and the jump mover; one frame runs
    // the hero's start-up.
    Game_HeroBase_t* Battle(int heroKind)
    {
        Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("battle.HeroKind"), heroKind);
        for (const char* path : {"heroes/Strike1Right", "heroes/Strike1Left", "heroes/Strike10Right", "heroes/Strike10Left", "heroes/Strike2Right",
                                 "heroes/Strike2Left", "heroes/Kind4", "heroes/Kind5", "heroes/Kind6", "heroes/Spare"})
            PutEffect(path);
        GameObject& shot = PutEffect("effects/Shot");
        (void)shot;
        GameObject& charged = PutEffect("heroes/ChargedShot");
        Part(charged, "Hitbox");
        Part(charged, "Trail", nullptr, false);

        GameObject& ui = NewGameObject();
        ui.SetName("BattleUI");
        GameObject& controls = Part(ui, "Controls");
        GameObject& joystick = Part(controls, "Joystick");
        m_Knob = &Part(joystick, "Knob");
        GameObject& skills = Part(controls, "Skills");
        Part(skills, "PanelA");
        Part(skills, "PanelB");
        for (int slot = 1; slot <= 4; ++slot)
        {
            GameObject& button = Part(skills, ("Slot" + std::to_string(slot)).c_str());
            AddBox(button);
            Part(button, "CoolDown", "AtlasSprite");
            Part(button, "Icon", "AtlasSprite");
            Part(button, "Frame", "AtlasSprite");
            m_Slots[slot - 1] = &button;
        }
        GameObject& combo = Part(controls, "Combo");
        std::string error;
        EXPECT_NE(CreateAndAttachComponent(combo, Animator::kClassID, nullptr, nullptr, &error), nullptr) << error;
        Part(combo, "Count", "UILabel");
        Part(combo, "Badge", nullptr, false);
        GameObject& bubble = Part(ui, "SpeechBubble", nullptr, false);
        Part(bubble, "Label", "UILabel");
        AddUi(ui);
        GameObject& camera = NewGameObject();
        camera.SetName("BattleCamera");
        EXPECT_NE(CreateAndAttachComponent(camera, Camera::kClassID, nullptr, nullptr, &error), nullptr) << error;

        GameObject& player = NewGameObject();
        player.SetName("Player");
        GameObject& body = Part(player, "Body", "SpriteRigController");
        EXPECT_NE(CreateAndAttachComponent(body, Animator::kClassID, nullptr, nullptr, &error), nullptr) << error;
        m_Hitbox = &Part(body, "Hitbox");
        AddBody(body);
        m_Player = &player;

        GameObject& manager = NewGameObject();
        manager.SetName("BattleManager");
        m_Screen = Wrap<Game_BattleScreenController_t>(AddScript(manager, "BattleScreenController"));
        m_Screen->playerObject = Wrap<VornaEngine_GameObject_t>(&player);
        m_Director = Wrap<Game_StageDirector_t>(AddScript(manager, "StageDirector"));
        // The director has filled its pools; its waves do not run here (the hero is the subject).
        Call_VornaEngine_Behaviour_set_enabled_Boolean(m_Director, false);
        AddScript(manager, "PlayerJumpArc");
        // The health wakes after the battle manager, as the screen's set-up adds it in the game.
        AddScript(player, "HeroHealth");
        m_Hero = m_Screen->hero;
        EXPECT_NE(m_Hero, nullptr);
        Frame();
        m_Director->leftBound = -4.0f;
        m_Director->rightBound = 40.0f;
        m_Hero->leftBound = -4.0f;
        m_Hero->rightBound = 40.0f;
        m_Screen->enemiesActive = true;
        return m_Hero;
    }
    // The test's own parts of the UI and of the hero's body, added before the screen wakes.
    virtual void AddUi(GameObject&) {}
    virtual void AddBody(GameObject&) {}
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

    static int GameObjectsNamedHit(const char* name)
    {
        std::vector<Object*> objects;
        FindObjectsOfType(GameObject::kClassID, &objects, true);
        int found = 0;
        for (Object* object : objects)
            found += std::string(name) == object->GetName() ? 1 : 0;
        return found;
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

    Game_BattleScreenController_t* m_Screen = nullptr;
    Game_StageDirector_t* m_Director = nullptr;
    Game_HeroBase_t* m_Hero = nullptr;
    GameObject* m_Player = nullptr;
    GameObject* m_Knob = nullptr;
    GameObject* m_Hitbox = nullptr;
    GameObject* m_Slots[4] = {};
    std::vector<Material*> m_Materials;
    std::set<int> m_Before;
};

} // namespace hero_battle_test

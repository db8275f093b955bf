// What the battle tests (HeroTests.cpp, HeroHealthTests.cpp, the hero and AI hero tests) share: the battle
// world of BattleWorld.h (a new game on the shipped tables in story mode on stage 101, the objects a test
// makes, prefabs under the resources' path, effect prefabs with a renderer and material of their own, and
// their clean-up after it) under the names these tests use; and, for the tests of the player's hero, the
// whole battle of a hero kind (HeroBattleTest).
#pragma once

#include <cctype>
#include <functional>
#include <set>

#include "BattleWorld.h"

// The battle objects' helpers over the fixture's battle world (after VORNA_BATTLE_WORLD_HELPERS): a battle
// begun and ended by the test (SetUpBattle, TearDownBattle), prefabs and effects under resource paths, the
// battle's UI with the test's own parts (AddUi), the player, the manager, and the versus AI hero.
#define VORNA_BATTLE_OBJECTS_HELPERS                                                                                   \
    void SetUpBattle(std::initializer_list<const char*> tags) { m_World.Story(tags); }                                 \
    void TearDownBattle() { m_World.End(); }                                                                           \
    static void ForgetEarlierBattles() { BattleWorld::ForgetEarlierBattles(); }                                        \
    void NextBattle() { m_World.Next(); }                                                                              \
    static std::set<int> LiveObjectIds() { return BattleWorld::LiveObjectIds(); }                                      \
    void PutResource(const char* path, GameObject& prefab) { m_World.PutResource(path, prefab); }                      \
    GameObject& PutEffect(const char* path, const char* visual = "Visual") { return m_World.PutEffect(path, visual); } \
    static bool HasChild(GameObject& parent, const char* name) { return BattleWorld::HasChild(parent, name); }         \
    /* The equipped-item slots (AddEquippedItemSlots) unless the test's player already has them. */                    \
    void AddItemSlots(GameObject& player, GameObject& body)                                                            \
    {                                                                                                                  \
        if (!HasChild(player, "Icon"))                                                                                 \
            AddEquippedItemSlots(player, &body);                                                                       \
    }                                                                                                                  \
    void StopOpening() { m_World.StopOpening(); }                                                                      \
    /* The battle's UI root with the controls and the test's own parts (AddUi), and the battle camera. */              \
    GameObject& BattleUi()                                                                                             \
    {                                                                                                                  \
        return m_World.Ui([this](GameObject& ui) { AddUi(ui); });                                                      \
    }                                                                                                                  \
    /* The test's own parts of the battle's UI, added before the camera and the screen wake. */                        \
    virtual void AddUi(GameObject&) {}                                                                                 \
    void PutHeroEffects() { m_World.PutHeroEffects(); }                                                                \
    GameObject& ScenePlayer(GameObject& ui, GameObject** hitbox = nullptr, const std::function<void(GameObject&)>& addBody = {}) \
    {                                                                                                                  \
        return m_World.Player(ui, hitbox, addBody, ItemSlots());                                                       \
    }                                                                                                                  \
    GameObject& AddHealthUi(GameObject& ui) { return m_World.AddHealthUi(ui); }                                        \
    void AddHealthBody(GameObject& body) { m_World.AddHealthBody(body); }                                              \
    GameObject& BattleManager(GameObject& player) { return m_World.Manager(player); }                                  \
                                                                                                                       \
    /* The versus AI hero as the stage director makes it: its body with the Animator, sprite rig and hitbox */         \
    /* (kept in `hitbox`), the jump mover, then the hero, at (x, 0, 0.2). Its start-up runs on the next frame. */      \
    Game_HeroTypeD_t* AiHeroObject(float x, GameObject** root = nullptr, GameObject** hitbox = nullptr)                \
    {                                                                                                                  \
        std::string error;                                                                                             \
        GameObject& rival = NewGameObject();                                                                           \
        rival.SetName("VersusHero");                                                                                   \
        GameObject& body = Part(rival, "Body", "SpriteRigController");                                                 \
        EXPECT_NE(CreateAndAttachComponent(body, Animator::kClassID, nullptr, nullptr, &error), nullptr) << error;     \
        GameObject& hit = Part(body, "Hitbox");                                                                        \
        rival.GetTransformPtr()->SetLocalPosition(Vector3f(x, 0.0f, 0.2f));                                            \
        AddScript(rival, "RiderJumpArc");                                                                              \
        if (root != nullptr)                                                                                           \
            *root = &rival;                                                                                            \
        if (hitbox != nullptr)                                                                                         \
            *hitbox = &hit;                                                                                            \
        return Wrap<Game_HeroTypeD_t>(AddScript(rival, "HeroTypeD"));                                                  \
    }                                                                                                                  \
                                                                                                                       \
    std::vector<Material*>& m_Materials = m_World.materials;                                                           \
    std::set<int>& m_Before = m_World.before;                                                                          \
    GameObject*& m_Knob = m_World.knob;                                                                                \
    GameObject* (&m_Slots)[4] = m_World.slots;

// The battle's objects made by the test itself on the started game (no battle begun at the set-up).
class BattleObjectsTest : public MenuScreenTest, protected BattleWorld::Host
{
protected:
    VORNA_BATTLE_WORLD_HELPERS
    VORNA_BATTLE_HERO_NAMES
    VORNA_BATTLE_MESSAGE_HELPERS
    VORNA_BATTLE_OBJECTS_HELPERS
    // Game time, as the started game's fixture runs it (the hero's battle runs whole frames instead).
    void RunFor(double seconds) { MenuScreenTest::RunFor(seconds); }
};

// The player's hero on a battle made in the test: the UI with the controls, the camera, the player's body
// with its animator, then the battle manager with the screen (which adds the hero of the saved kind), the
// director and the jump mover, and the health after them, as the screen's set-up adds it in the game.
// Frames are 0.02 s.
class HeroBattleTest : public MenuScreenTest, protected BattleWorld::Host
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
    VORNA_BATTLE_OBJECTS_HELPERS

    // The battle (BattleWorld::HeroBattle) with the test's parts of the UI and the body; one frame runs the
    // hero's start-up.
    Game_HeroBase_t* Battle(int heroKind)
    {
        BattleWorld::HeroBattleParts parts;
        parts.addUi = [this](GameObject& ui) { AddUi(ui); };
        parts.addBody = [this](GameObject& body) { AddBody(body); };
        parts.addItemSlots = ItemSlots();
        parts.runOpening = m_RunOpening;
        m_World.HeroBattle(heroKind, parts);
        return m_Hero;
    }
    // The test's own parts of the hero's body, added before the screen wakes.
    virtual void AddBody(GameObject&) {}
    // Whether Battle lets the screen's opening sequence run.
    bool m_RunOpening = false;
    // That many seconds in whole frames of 0.02 s.
    void RunFor(float seconds) { RunBattleFor(seconds); }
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

    // ---- for the HeroTest tests ----

};

// The battle's helpers on the hero's battle made in the test (frames of 0.02 s): the pooled flying object's
// flight, its stops and what they give back to the stage director's fourth pool; the radar's markers, their
// places on the strip, the boss's own row and width, the first 30 only, the boss's approach starting the
// director's flank pairs once, and the versus strip's single red marker; the companion's follow to the
// anchor on the hero's side, its choice of target in the band (bosses first), its two timed attacks with the
// second one unlocked by the bonus counter, its shots from the fourth pool aimed from the muzzle, and its
// rest once the battle is over.
#include "BattleFixture.h"
#include "Runtime/Particles/ParticleSystem.h"

namespace battle_props_tests
{

using game_test::S;

class BattlePropsTest : public HeroBattleTest
{
protected:
    void RegisterExtraClasses() override
    {
        HeroBattleTest::RegisterExtraClasses();
        RegisterClass_ParticleSystem();
    }
    void SetUp() override
    {
        MenuScreenTest::SetUp();
        SetUpBattle({"Enemy", "Boss", "Drop", "Dead", "VersusHero", "Hero"});
    }
    void TearDown() override
    {
        if (m_Companion != nullptr)
            FlowScenes::Loaded() = m_LoadedBefore;
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(S("battle.BonusCounter"));
        Call_Game_GameState_set_FlagA_Boolean(false);
        HeroBattleTest::TearDown();
    }
    // The radar panel under the battle's UI root: the marker root, the versus marker's template and the
    // pooled marker's, each marker a holder with its sprite child.
    void AddUi(GameObject& ui) override
    {
        m_Panel = &Part(ui, "Radar");
        m_MarkerRoot = &Part(*m_Panel, "Markers");
        Part(Part(*m_Panel, "MarkerTemplate"), "Sprite", "AtlasSprite");
        Part(Part(*m_Panel, "Marker", nullptr, false), "Sprite", "AtlasSprite");
    }
    GameObject& Manager() { return *NamedObject("BattleManager"); }
    static void Tag(GameObject& o, const char* tag) { o.SetTag(StringToTag(tag)); }
    GameObject& Standing(const char* name, const char* tag, float x, float y = 0.0f)
    {
        GameObject& o = NewGameObject();
        o.SetName(name);
        Tag(o, tag);
        o.GetTransformPtr()->SetPosition(Vector3f(x, y, 0.0f));
        return o;
    }

    // --- the flying object ---
    // The fourth pool filled with three copies of a flying object with its trail; the launcher's three
    // slots.
    void FillFlyingObjects()
    {
        GameObject& prefab = NewGameObject(false);
        prefab.SetName("FlyingObject");
        auto* projectile = Wrap<Game_PoolProjectile_t>(AddScript(prefab, "PoolProjectile"));
        GameObject& trail = Part(prefab, "Trail");
        std::string error;
        auto* system = CreateAndAttachComponent(trail, ParticleSystem::kClassID, nullptr, nullptr, &error);
        ASSERT_NE(system, nullptr) << error;
        projectile->trail = Wrap<VornaEngine_ParticleSystem_t>(system);
        Call_VornaEngine_ParticleSystem_set_enableEmission_Boolean(projectile->trail, false); // off until a launch
        Call_Game_GameObjectPool_Fill_VornaEngine_GameObject_Int32(m_Director->sharedPoolD, Wrap<VornaEngine_GameObject_t>(&prefab), 3);
        m_Slots = zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_GameObject), 3);
    }
    // A copy taken into slot `slot`, placed and sent off; one frame runs its start.
    Game_PoolProjectile_t* Launch(int slot, Vector3f at, float dx, float dy)
    {
        VornaEngine_GameObject_t* copy = Call_Game_GameObjectPool_Take(m_Director->sharedPoolD);
        EXPECT_NE(copy, nullptr);
        game::At<VornaEngine_GameObject_t*>(m_Slots, slot) = copy;
        Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(Call_VornaEngine_GameObject_get_transform(copy), VornaEngine_Vector3_t{at.x, at.y, at.z});
        auto* projectile = reinterpret_cast<Game_PoolProjectile_t*>(
            Call_VornaEngine_GameObject_GetComponent_System_Type(copy, game::TypeObjectOf(zentu::gen::kType_Game_PoolProjectile)));
        projectile->slots = m_Slots;
        projectile->slotIndex = slot;
        projectile->launchFlag = true;
        projectile->direction = VornaEngine_Vector3_t{dx, dy, 0.0f};
        Call_VornaEngine_ParticleSystem_set_enableEmission_Boolean(projectile->trail, true);
        return projectile;
    }
    static VornaEngine_GameObject_t* ObjectOf(void* component) { return Call_VornaEngine_Component_get_gameObject(static_cast<VornaEngine_Component_t*>(component)); }
    static Vector3f Where(Game_PoolProjectile_t* p)
    {
        const VornaEngine_Vector3_t v = Call_VornaEngine_Transform_get_position(Call_VornaEngine_GameObject_get_transform(ObjectOf(p)));
        return Vector3f(v.x, v.y, v.z);
    }
    static bool Active(Game_PoolProjectile_t* p) { return Call_VornaEngine_GameObject_get_activeSelf(ObjectOf(p)); }
    static bool Emitting(Game_PoolProjectile_t* p)
    {
        return reinterpret_cast<ParticleSystem*>(PPtrBase::Dereference(Call_VornaEngine_Object_GetInstanceID(p->trail)))->emissionModule.enabled;
    }
    VornaEngine_GameObject_t* SlotHolds(int slot) { return game::At<VornaEngine_GameObject_t*>(m_Slots, slot); }
    int FreeFlyingObjects() { return Call_Game_GameObjectPool_get_FreeCount(m_Director->sharedPoolD); }

    // --- the radar ---
    Game_BattleRadar_t* Radar()
    {
        auto* radar = Wrap<Game_BattleRadar_t>(AddScript(Manager(), "BattleRadar"));
        Frame(); // its start hides the panel
        return radar;
    }
    // The markers under the marker root, active or not, by their local x (in creation order).
    struct Shown
    {
        float x, y;
        bool active;
        int width;
    };
    std::vector<Shown> Markers()
    {
        std::vector<Shown> found;
        Transform* root = m_MarkerRoot->GetTransformPtr();
        for (int i = 0; i < root->GetChildrenCount(); ++i)
        {
            GameObject* marker = root->GetChild(i)->GetGameObjectPtr();
            GameObject* sprite = marker->GetTransformPtr()->GetChild(0)->GetGameObjectPtr();
            auto* widget = Component<Game_Widget_t>(*sprite, zentu::gen::kType_Game_Widget);
            const Vector3f p = marker->GetTransformPtr()->GetLocalPosition();
            found.push_back({p.x, p.y, marker->IsActive(), Call_Game_Widget_get_width(widget)});
        }
        return found;
    }
    std::vector<Shown> ActiveMarkers()
    {
        std::vector<Shown> active;
        for (const Shown& s : Markers())
            if (s.active)
                active.push_back(s);
        return active;
    }
    // Frames until the radar has sampled (its timer passes 0.2 s after 11 frames of 0.02 s).
    void Sample() { RunFor(0.24f); }

    // --- the companion ---
    // The battle scene loaded; the companion under its holder at (x, y) with its two attack effects and its
    // muzzle (the last of two of that name) 1 right and 0.5 down of it; the anchors under the player, 1.5
    // either side and 2 up. Its first attack every `interval1` s, its second every `interval2` s. One frame
    // runs its start.
    Game_HeroCompanion_t* Companion(float x, float y, float interval1 = 1.0f, float interval2 = 0.5f)
    {
        m_LoadedBefore = FlowScenes::Loaded();
        FlowScenes::Loaded() = 2; // "Battle"
        GameObject& anchors = Part(*m_Player, "CompanionAnchors");
        Part(anchors, "RightAnchor").GetTransformPtr()->SetLocalPosition(Vector3f(1.5f, 2.0f, 0.0f));
        Part(anchors, "LeftAnchor").GetTransformPtr()->SetLocalPosition(Vector3f(-1.5f, 2.0f, 0.0f));
        Part(anchors, "UpperAnchor");
        Part(anchors, "LowerAnchor");
        GameObject& holder = NewGameObject();
        holder.SetName("CompanionHolder");
        GameObject& companion = Part(holder, "Companion", "SpriteRigController");
        std::string error;
        EXPECT_NE(CreateAndAttachComponent(companion, Animator::kClassID, nullptr, nullptr, &error), nullptr) << error;
        companion.GetTransformPtr()->SetPosition(Vector3f(x, y, 0.0f));
        m_LeftEffect = &Part(companion, "EffectLeft", nullptr, false);
        m_RightEffect = &Part(companion, "EffectRight", nullptr, false);
        Part(Part(companion, "Frame"), "Muzzle").GetTransformPtr()->SetLocalPosition(Vector3f(5.0f, 5.0f, 0.0f));
        m_Muzzle = &Part(companion, "Muzzle");
        m_Muzzle->GetTransformPtr()->SetLocalPosition(Vector3f(1.0f, -0.5f, 0.0f));
        auto* c = Wrap<Game_HeroCompanion_t>(AddScript(companion, "HeroCompanion"));
        c->attack1Interval = interval1;
        c->attack2Interval = interval2;
        m_Companion = &companion;
        Frame();
        return c;
    }
    Vector3f CompanionAt() const { return m_Companion->GetTransformPtr()->GetPosition(); }
    bool FacesLeft(Game_HeroCompanion_t* c) const { return c->bodySprite->Flip; }
    static VornaEngine_GameObject_t* Managed(GameObject& o) { return Wrap<VornaEngine_GameObject_t>(&o); }

    GameObject* m_Panel = nullptr;
    GameObject* m_MarkerRoot = nullptr;
    zentu::vm::ManagedArray* m_Slots = nullptr;
    GameObject* m_Companion = nullptr;
    GameObject* m_LeftEffect = nullptr;
    GameObject* m_RightEffect = nullptr;
    GameObject* m_Muzzle = nullptr;
    int m_LoadedBefore = -1;
};

TEST_F(BattlePropsTest, AFlyingObjectFliesAlongItsDirectionUntilItFallsBelowMinusOneThenGoesBackToThePool)
{
    Battle(0);
    FillFlyingObjects();
    Game_PoolProjectile_t* shot = Launch(0, Vector3f(2.0f, 1.0f, 0.0f), 1.0f, -0.5f);
    EXPECT_EQ(FreeFlyingObjects(), 2);
    // 4 units a second: 25 frames of 0.02 s are 2 units along (1, -0.5): 2 right and 1 down.
    RunFor(0.5f);
    EXPECT_NEAR(Where(shot).x, 4.0f, 1e-3f);
    EXPECT_NEAR(Where(shot).y, 0.0f, 1e-3f);
    EXPECT_TRUE(Active(shot));
    // 0.04 down a frame: 24 more frames reach -0.96; the next reaches -1 and a later one stops it (a flight
    // needs a height above -1).
    RunFor(0.48f);
    EXPECT_TRUE(Active(shot));
    EXPECT_NEAR(Where(shot).y, -0.96f, 1e-3f);
    EXPECT_NEAR(Where(shot).x, 5.92f, 1e-3f);
    RunFor(0.06f);
    EXPECT_FALSE(Active(shot));
    EXPECT_EQ(SlotHolds(0), nullptr);
    EXPECT_FALSE(Emitting(shot));
    EXPECT_EQ(FreeFlyingObjects(), 3);
}

TEST_F(BattlePropsTest, AFlyingObjectWithoutDirectionStaysAndAHitStopsIt)
{
    Battle(0);
    FillFlyingObjects();
    Game_PoolProjectile_t* still = Launch(1, Vector3f(3.0f, 2.0f, 0.0f), 0.0f, 0.0f);
    Game_PoolProjectile_t* other = Launch(2, Vector3f(5.0f, 2.0f, 0.0f), 1.0f, 0.0f);
    RunFor(1.0f);
    EXPECT_NEAR(Where(still).x, 3.0f, 1e-5f);
    EXPECT_NEAR(Where(still).y, 2.0f, 1e-5f);
    EXPECT_TRUE(Active(still));
    EXPECT_TRUE(Emitting(still));
    Call_Game_PoolProjectile_StopByHit(still);
    EXPECT_FALSE(Active(still));
    EXPECT_FALSE(Emitting(still));
    EXPECT_EQ(SlotHolds(1), nullptr);
    EXPECT_NE(SlotHolds(2), nullptr);
    EXPECT_TRUE(Active(other));
    EXPECT_EQ(FreeFlyingObjects(), 2);
}

TEST_F(BattlePropsTest, AFlyingObjectAtMinusOneStopsAtOnceAndOneStoppedAfterTheDirectorWentReturnsNothing)
{
    Battle(0);
    FillFlyingObjects();
    Game_PoolProjectile_t* low = Launch(0, Vector3f(1.0f, -1.0f, 0.0f), 1.0f, 1.0f);
    Frame();
    EXPECT_FALSE(Active(low));
    EXPECT_NEAR(Where(low).x, 1.0f, 1e-6f);
    EXPECT_EQ(FreeFlyingObjects(), 3);

    // A copy no launcher set up (a loaded copy's empty slots) stops without touching any slot.
    Game_PoolProjectile_t* loose = Launch(2, Vector3f(1.0f, -2.0f, 0.0f), 0.0f, 0.0f);
    loose->slots = zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_GameObject), 0);
    {
        LogCapture quiet;
        Frame();
        EXPECT_FALSE(quiet.Contains("IndexOutOfRangeException"));
    }
    EXPECT_FALSE(Active(loose));
    EXPECT_NE(SlotHolds(2), nullptr);
    EXPECT_EQ(FreeFlyingObjects(), 2); // nothing went back to the pool either
    Call_Game_GameObjectPool_Return_VornaEngine_GameObject(m_Director->sharedPoolD, SlotHolds(2));
    game::At<VornaEngine_GameObject_t*>(m_Slots, 2) = nullptr;

    Game_PoolProjectile_t* late = Launch(1, Vector3f(0.0f, 3.0f, 0.0f), 1.0f, 0.0f);
    Frame();
    Game_GameObjectPool_t* pool = m_Director->sharedPoolD;
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(m_Director);
    Call_Game_PoolProjectile_StopByHit(late);
    EXPECT_FALSE(Active(late));
    EXPECT_EQ(SlotHolds(1), nullptr);
    // Nothing was returned: the pool still counts the copy as taken.
    EXPECT_EQ(Call_Game_GameObjectPool_get_FreeCount(pool), 2);
}

TEST_F(BattlePropsTest, AStopWithItsSlotOutsideTheSlotsRaisesAndLeavesTheObjectFlying)
{
    Battle(0);
    FillFlyingObjects();
    Game_PoolProjectile_t* shot = Launch(0, Vector3f(0.0f, 3.0f, 0.0f), 1.0f, 0.0f);
    shot->slotIndex = 3;
    EXPECT_EQ(game_test::RaisedClass([&] { Call_Game_PoolProjectile_StopByHit(shot); }), "IndexOutOfRangeException");
    EXPECT_TRUE(Active(shot));
    shot->slotIndex = 0;
    shot->trail = nullptr;
    EXPECT_EQ(game_test::RaisedClass([&] { Call_Game_PoolProjectile_StopByHit(shot); }), "NullReferenceException");
    EXPECT_EQ(SlotHolds(0), nullptr);
    EXPECT_TRUE(Active(shot));
}

// Player at x 2: an enemy 79.9 units right is drawn at 239.7 and shown, one 80 right at 240 is hidden, one
// 10 left at -30; the boss 20 right at 60 on the boss row, 33 wide.
TEST_F(BattlePropsTest, TheRadarPlacesEachEnemyAtThreeTimesItsDistanceFromThePlayerAndHidesThoseBeyondTheStrip)
{
    Battle(0);
    Tag(*m_Player, "Player");
    PlaceBody(2.0f);
    Standing("Near", "Enemy", 81.9f);
    Standing("Far", "Enemy", 82.0f);
    Standing("Behind", "Enemy", -8.0f);
    Standing("Chief", "Boss", 22.0f);
    Game_BattleRadar_t* radar = Radar();
    EXPECT_FALSE(m_Panel->IsActive());
    Call_Game_BattleRadar_Begin(radar);
    EXPECT_TRUE(m_Panel->IsActive());
    Sample();
    std::vector<Shown> markers = ActiveMarkers();
    ASSERT_EQ(markers.size(), 3u);
    std::vector<std::tuple<float, float, int>> seen;
    for (const Shown& m : markers)
        seen.emplace_back(m.x, m.y, m.width);
    std::sort(seen.begin(), seen.end());
    EXPECT_NEAR(std::get<0>(seen[0]), -30.0f, 1e-3f);
    EXPECT_NEAR(std::get<1>(seen[0]), 0.34f, 1e-6f);
    EXPECT_EQ(std::get<2>(seen[0]), 22);
    EXPECT_NEAR(std::get<0>(seen[1]), 60.0f, 1e-3f);
    EXPECT_NEAR(std::get<1>(seen[1]), 2.5f, 1e-6f);
    EXPECT_EQ(std::get<2>(seen[1]), 33);
    EXPECT_NEAR(std::get<0>(seen[2]), 239.7f, 1e-2f);
    // The one at 240 is taken from the pool but hidden.
    EXPECT_EQ(Markers().size(), 4u);

    // The player walks 10 right: the next sample moves every marker 30 left.
    PlaceBody(12.0f);
    Sample();
    markers = ActiveMarkers();
    ASSERT_EQ(markers.size(), 4u);
    float lowest = 1e9f;
    for (const Shown& m : markers)
        lowest = std::min(lowest, m.x);
    EXPECT_NEAR(lowest, -60.0f, 1e-3f);
}

TEST_F(BattlePropsTest, TheRadarShowsNoMoreThanThirtyMarkersAndNoneWithoutEnemies)
{
    Battle(0);
    Tag(*m_Player, "Player");
    std::vector<GameObject*> crowd;
    for (int i = 0; i < 34; ++i)
        crowd.push_back(&Standing("Crowd", "Enemy", 1.0f + 0.5f * i));
    Game_BattleRadar_t* radar = Radar();
    Call_Game_BattleRadar_Begin(radar);
    Sample();
    EXPECT_EQ(ActiveMarkers().size(), 30u);
    for (GameObject* o : crowd)
        DestroyGameObjectHierarchy(*o);
    Sample();
    EXPECT_TRUE(ActiveMarkers().empty());
    EXPECT_FALSE(radar->approachStarted);
}

// The camera stands at local x 4.2 of its rig: a boss at 34.2 is not near enough, one at 34.1 is, once.
TEST_F(BattlePropsTest, ABossWithinThirtyOfTheCameraStartsTheFlankPairsOnce)
{
    Battle(0);
    Tag(*m_Player, "Player");
    NamedObject("BattleCamera")->GetTransformPtr()->SetLocalPosition(Vector3f(4.2f, 0.0f, 0.0f));
    GameObject& boss = Standing("Chief", "Boss", 34.2f);
    Game_BattleRadar_t* radar = Radar();
    Call_Game_BattleRadar_Begin(radar);
    // The flank-pair coroutine's first step sets the director's flank counter to 0.
    m_Director->flankCounter = 7;
    Sample();
    EXPECT_FALSE(radar->approachStarted);
    EXPECT_EQ(m_Director->flankCounter, 7);
    boss.GetTransformPtr()->SetLocalPosition(Vector3f(34.1f, 0.0f, 0.0f));
    Sample();
    EXPECT_TRUE(radar->approachStarted);
    EXPECT_EQ(m_Director->flankCounter, 0);
    m_Director->flankCounter = 7;
    Sample();
    EXPECT_EQ(m_Director->flankCounter, 7);
}

TEST_F(BattlePropsTest, TheVersusStripShowsOnlyTheOpponentInRedAtThreeTimesItsWorldX)
{
    Battle(0);
    Tag(*m_Player, "Player");
    Call_Game_GameState_set_FlagC_Boolean(true);
    Call_Game_GameState_set_FlagA_Boolean(true);
    Standing("Rival", "VersusHero", 7.5f, 1.0f);
    Standing("Extra", "Enemy", 5.0f);
    Game_BattleRadar_t* radar = Radar();
    Call_Game_BattleRadar_Begin(radar);
    Sample();
    EXPECT_TRUE(Markers().empty());
    EXPECT_EQ(Call_Game_GameObjectPool_get_FreeCount(radar->markerPool), 0);
    GameObject* marker = nullptr;
    Transform* panel = m_Panel->GetTransformPtr();
    for (int i = 0; i < panel->GetChildrenCount(); ++i)
        if (panel->GetChild(i)->GetGameObjectPtr() == PPtrBase::Dereference(Call_VornaEngine_Object_GetInstanceID(radar->opponentMarker)))
            marker = panel->GetChild(i)->GetGameObjectPtr();
    ASSERT_NE(marker, nullptr);
    const Vector3f p = marker->GetTransformPtr()->GetLocalPosition();
    EXPECT_NEAR(p.x, 22.5f, 1e-4f);
    EXPECT_NEAR(p.y, 2.5f, 1e-6f);
    EXPECT_NEAR(marker->GetTransformPtr()->GetLocalScale().x, 0.4f, 1e-6f);
    auto* sprite = Component<Game_Widget_t>(*marker->GetTransformPtr()->GetChild(0)->GetGameObjectPtr(), zentu::gen::kType_Game_Widget);
    const VornaEngine_Color_t c = Call_Game_Widget_get_color(sprite);
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 0.0f);
    EXPECT_EQ(c.b, 0.0f);
    EXPECT_EQ(Call_Game_Widget_get_depth(sprite), 1);
    // Round mode puts the panel at (400, 380).
    EXPECT_EQ(panel->GetLocalPosition(), Vector3f(400.0f, 380.0f, 0.0f));
}

// Idle, the hero facing right: 10 units a second towards the right anchor (1.5, 2) from x -3, 0.2 a frame,
// until within 0.4: x 1.2 after 21 frames (the first is the start's). Facing left: back to x -1.2 in 12 frames, turned left.
TEST_F(BattlePropsTest, TheCompanionFliesToTheAnchorOnTheHerosFacingSideAndStopsWithinFourTenths)
{
    Battle(0);
    m_Hero->faceLeftInput = false;
    Game_HeroCompanion_t* c = Companion(-3.0f, 2.0f);
    EXPECT_NEAR(CompanionAt().x, -2.8f, 1e-4f); // the start's frame moved it once
    RunFor(0.38f);
    EXPECT_EQ(c->state, 0);
    EXPECT_NEAR(CompanionAt().x, 1.0f, 1e-3f);
    Frame();
    EXPECT_NEAR(CompanionAt().x, 1.2f, 1e-3f);
    RunFor(0.2f);
    EXPECT_NEAR(CompanionAt().x, 1.2f, 1e-3f);
    EXPECT_NEAR(CompanionAt().y, 2.0f, 1e-4f);
    EXPECT_FALSE(FacesLeft(c));

    m_Hero->faceLeftInput = true;
    RunFor(0.24f);
    EXPECT_NEAR(CompanionAt().x, -1.2f, 1e-3f);
    RunFor(0.1f);
    EXPECT_NEAR(CompanionAt().x, -1.2f, 1e-3f);
    EXPECT_TRUE(FacesLeft(c));

    // The hero running: the run state.
    Knob(30.0f);
    RunFor(0.1f);
    EXPECT_EQ(c->state, 1);
}

// Companion at (1.5, 2), by its anchor: the boss 5 away and the enemy 3 away, both inside (0, 15): the
// boss. Out at exactly 15: the enemy; a defeated one is kept until a new one is found; the boss at 14.5.
TEST_F(BattlePropsTest, TheCompanionTakesTheBossBeforeTheEnemyAndOnlyInsideItsBand)
{
    Battle(0);
    Game_HeroCompanion_t* c = Companion(1.5f, 2.0f);
    GameObject& boss = Standing("Chief", "Boss", 6.5f, 2.0f);
    GameObject& enemy = Standing("Grunt", "Enemy", -1.5f, 2.0f);
    Call_Game_HeroCompanion_FindTarget(c);
    EXPECT_EQ(c->target, Managed(boss));
    boss.GetTransformPtr()->SetPosition(Vector3f(16.5f, 2.0f, 0.0f));
    Call_Game_HeroCompanion_FindTarget(c);
    EXPECT_EQ(c->target, Managed(enemy));
    Tag(enemy, "Dead");
    Call_Game_HeroCompanion_FindTarget(c);
    EXPECT_EQ(c->target, Managed(enemy));
    boss.GetTransformPtr()->SetPosition(Vector3f(16.0f, 2.0f, 0.0f));
    Call_Game_HeroCompanion_FindTarget(c);
    EXPECT_EQ(c->target, Managed(boss));
    // An inactive target is dropped; an enemy at the band's minimum, 0 away, is not taken.
    Standing("Close", "Enemy", 1.5f, 2.0f);
    boss.Deactivate(kNormalDeactivate);
    Call_Game_HeroCompanion_FindTarget(c);
    EXPECT_EQ(c->target, nullptr);
    Call_Game_HeroCompanion_FindTarget(c);
    EXPECT_EQ(c->target, nullptr);
}

// The first attack due after its interval of 1 s (50 frames of 0.02 s) with an enemy in the band; it lasts
// until the attack ends, the timer held at 0; the second attack never comes while the bonus counter is
// short of 30, and with it at 30 it comes first, every 0.5 s.
TEST_F(BattlePropsTest, TheCompanionAttacksWhenItsTimersAreDueAndTheSecondAttackOnlyOnceUnlocked)
{
    Battle(0);
    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("battle.BonusCounter"), 29);
    Game_HeroCompanion_t* c = Companion(1.5f, 2.0f);
    EXPECT_FALSE(c->secondAttackUnlocked);
    Standing("Grunt", "Enemy", 6.0f, 2.0f);
    RunFor(0.9f);
    EXPECT_EQ(c->state, 0);
    RunFor(0.2f);
    EXPECT_EQ(c->state, 2);
    EXPECT_EQ(c->attack1Timer, 0.0f);
    RunFor(2.0f);
    EXPECT_EQ(c->state, 2);
    Call_Game_HeroCompanion_EndAttack(c);
    Frame();
    EXPECT_EQ(c->state, 0);
    RunFor(0.8f);
    EXPECT_EQ(c->state, 0);
    RunFor(0.3f);
    EXPECT_EQ(c->state, 2);
    Call_Game_HeroCompanion_EndAttack(c);
    TearDownBattle();
    FlowScenes::Loaded() = m_LoadedBefore;
    m_Companion = nullptr;

    Battle(0);
    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("battle.BonusCounter"), 30);
    c = Companion(1.5f, 2.0f);
    EXPECT_TRUE(c->secondAttackUnlocked);
    Standing("Grunt", "Enemy", 6.0f, 2.0f);
    RunFor(0.4f);
    EXPECT_EQ(c->state, 0);
    RunFor(0.2f);
    EXPECT_EQ(c->state, 3);
    // The first attack's timer runs on during the second attack and cannot take it over.
    RunFor(1.0f);
    EXPECT_EQ(c->state, 3);
}

TEST_F(BattlePropsTest, TheAttackEffectShowsOnTheFacingSideUntilTheAttackEnds)
{
    Battle(0);
    Game_HeroCompanion_t* c = Companion(1.5f, 2.0f);
    Call_Game_HeroCompanion_ShowAttackEffect(c);
    EXPECT_FALSE(c->showEffect); // no target: nothing shown
    GameObject& enemy = Standing("Grunt", "Enemy", -4.0f, 2.0f);
    Call_Game_HeroCompanion_FindTarget(c);
    Call_Game_HeroCompanion_BeginAttack1(c);
    Frame();
    c->bodySprite->Flip = true;
    Call_Game_HeroCompanion_ShowAttackEffect(c);
    EXPECT_TRUE(m_LeftEffect->IsActive());
    EXPECT_FALSE(m_RightEffect->IsActive());
    c->bodySprite->Flip = false;
    Frame();
    EXPECT_FALSE(m_LeftEffect->IsActive());
    EXPECT_TRUE(m_RightEffect->IsActive());
    Call_Game_HeroCompanion_EndAttack(c);
    EXPECT_EQ(c->state, 0);
    EXPECT_FALSE(m_LeftEffect->IsActive());
    EXPECT_FALSE(m_RightEffect->IsActive());
    (void)enemy;
}

// The companion at (1.5, 2), its muzzle (the last one of that name) at (2.5, 1.5); the enemy at (9.5, 0.5):
// the shot aims (7, -1) from the muzzle, named as the companion's shot, scaled (1.2, 1.2, 0.7), in the first
// free slot of the director's fourth pool, its trail on 0.02 s later. Three shots fill the three slots; a
// fourth launches nothing. Without a target it aims (16, -5) ahead.
TEST_F(BattlePropsTest, TheCompanionsShotLeavesTheMuzzleTowardsTheTargetInAFreeSlot)
{
    Battle(0);
    FillFlyingObjects();
    m_Director->sharedSlotsD = m_Slots;
    Game_HeroCompanion_t* c = Companion(1.5f, 2.0f, 100.0f, 100.0f);
    Frame();
    EXPECT_EQ(c->shotSlots, m_Slots);
    Standing("Grunt", "Enemy", 9.5f, 0.5f);
    auto shoot = [&] { Call_VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(c, Call_Game_HeroCompanion_Shoot(c)); };
    shoot();
    VornaEngine_GameObject_t* shot = SlotHolds(0);
    ASSERT_NE(shot, nullptr);
    GameObject* native = static_cast<GameObject*>(PPtrBase::Dereference(Call_VornaEngine_Object_GetInstanceID(shot)));
    EXPECT_EQ(native->GetName(), std::string("CompanionShot"));
    EXPECT_EQ(native->GetTransformPtr()->GetParent(), nullptr);
    const Vector3f at = native->GetTransformPtr()->GetPosition();
    EXPECT_NEAR(at.x, 2.5f, 1e-4f);
    EXPECT_NEAR(at.y, 1.5f, 1e-4f);
    const Vector3f scale = native->GetTransformPtr()->GetLocalScale();
    EXPECT_NEAR(scale.x, 1.2f, 1e-6f);
    EXPECT_NEAR(scale.y, 1.2f, 1e-6f);
    EXPECT_NEAR(scale.z, 0.7f, 1e-6f);
    auto* flight = reinterpret_cast<Game_PoolProjectile_t*>(
        Call_VornaEngine_GameObject_GetComponent_System_Type(shot, game::TypeObjectOf(zentu::gen::kType_Game_PoolProjectile)));
    EXPECT_NEAR(flight->direction.x, 7.0f, 1e-4f);
    EXPECT_NEAR(flight->direction.y, -1.0f, 1e-4f);
    EXPECT_EQ(flight->slotIndex, 0);
    EXPECT_EQ(flight->slots, m_Slots);
    EXPECT_FALSE(flight->launchFlag); // the follow point (the right anchor) is not left of the companion
    EXPECT_FALSE(Emitting(flight));
    RunFor(0.04f);
    EXPECT_TRUE(Emitting(flight));

    shoot();
    shoot();
    EXPECT_NE(SlotHolds(1), nullptr);
    EXPECT_NE(SlotHolds(2), nullptr);
    EXPECT_EQ(FreeFlyingObjects(), 0);
    shoot(); // all three slots taken
    EXPECT_EQ(FreeFlyingObjects(), 0);

    // The first shot stops: its slot is free again, and a shot with no target in the band aims ahead.
    Call_Game_PoolProjectile_StopByHit(flight);
    c->target = nullptr;
    DestroyGameObjectHierarchy(*NamedObject("Grunt"));
    shoot();
    ASSERT_NE(SlotHolds(0), nullptr);
    auto* again = reinterpret_cast<Game_PoolProjectile_t*>(
        Call_VornaEngine_GameObject_GetComponent_System_Type(SlotHolds(0), game::TypeObjectOf(zentu::gen::kType_Game_PoolProjectile)));
    EXPECT_EQ(again->direction.x, 16.0f);
    EXPECT_EQ(again->direction.y, -5.0f);
}

TEST_F(BattlePropsTest, OnceTheBattleIsOverTheCompanionRestsAndKeepsFollowing)
{
    Battle(0);
    Game_HeroCompanion_t* c = Companion(-3.0f, 2.0f, 0.1f, 0.1f);
    Standing("Grunt", "Enemy", 6.0f, 2.0f);
    m_Screen->battleOver = true;
    RunFor(1.0f);
    EXPECT_EQ(c->state, 0);
    // No attack looks for a target: it follows the hero's side as at rest, to x 1.2 by the right anchor.
    EXPECT_EQ(c->target, nullptr);
    EXPECT_NEAR(CompanionAt().x, 1.2f, 1e-3f);
}

} // namespace battle_props_tests

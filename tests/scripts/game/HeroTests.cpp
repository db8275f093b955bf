// The player's hero on a battle made in the test (a new game on the shipped tables): the start-up that
// finds the controls and readies the skill slots; the cool-down step; the dash's distance to the bound;
// the jump; the melee combo's presses, queues and windows; the animation events; the combo counter; the
// hit effects that overlap; the shooting hero's pooled and charged shots; and the battle screen's attack,
// action and skill buttons in both input styles. Times are worked out from the hero's own attack and move
// factors (the stats of the new game), frames are 0.02 s of the virtual clock.
#include <cctype>
#include <cmath>
#include <set>

#include "BattleFixture.h"
#include "Platform/Physics/NxPhysics.h"
#include "Runtime/Physics/Rigidbody.h"

namespace hero_tests
{

using game_test::S;
using game_test::Utf8;

using HeroTest = HeroBattleTest;

// The start-up finds the body's parts and the controls and readies every slot: a slot with a skill is
// pressable with an empty overlay; an empty slot (id 0) has no cool-down and no pressable button.
TEST_F(HeroTest, TheStartUpReadiesTheSlotsAndAnEmptySlotCannotBePressed)
{
    Game_HeroBase_t* hero = Battle(0);
    ASSERT_NE(hero->body, nullptr);
    EXPECT_NE(hero->hitbox, nullptr);
    EXPECT_NE(hero->skillSpawner, nullptr);
    EXPECT_GE(hero->attackFactor, 0.53f);
    EXPECT_FLOAT_EQ(hero->attackAnimSpeed, 2.0f - hero->attackFactor);
    EXPECT_FLOAT_EQ(hero->moveAnimSpeed, 2.0f - hero->moveFactor);
    const int32_t ids[] = {hero->skill1Id, hero->skill2Id, hero->skill3Id, hero->skill4Id};
    const float coolDowns[] = {hero->skill1CoolDown, hero->skill2CoolDown, hero->skill3CoolDown, hero->skill4CoolDown};
    Game_AtlasSprite_t* overlays[] = {hero->skill1Overlay, hero->skill2Overlay, hero->skill3Overlay, hero->skill4Overlay};
    int withSkill = 0;
    for (int slot = 1; slot <= 4; ++slot)
    {
        EXPECT_FLOAT_EQ(Fill(overlays[slot - 1]), 0.0f) << slot;
        if (ids[slot - 1] == 0)
        {
            EXPECT_FLOAT_EQ(coolDowns[slot - 1], 0.0f) << slot;
            EXPECT_FALSE(SlotPressable(slot)) << slot;
        }
        else
        {
            ++withSkill;
            EXPECT_GT(coolDowns[slot - 1], 0.0f) << slot;
            EXPECT_TRUE(SlotPressable(slot)) << slot;
        }
    }
    EXPECT_GE(withSkill, 1); // the new game's weapon holds a skill
}

// The skill buttons' frames take the saved effect colour: red (1, 0, 0, 1) saved, every frame is red; the
// colour's parts read back as saved.
TEST_F(HeroTest, TheSkillFramesTakeTheSavedEffectColour)
{
    Call_Game_GameState_SetSkillColor_Int32_Int32_Int32_Int32(1, 0, 0, 1);
    Game_HeroBase_t* hero = Battle(0);
    for (VornaEngine_GameObject_t* button : {hero->skillButton1, hero->skillButton2, hero->skillButton3, hero->skillButton4})
    {
        ASSERT_NE(button, nullptr);
        VornaEngine_Transform_t* frame = Call_VornaEngine_Transform_Find_String(Call_VornaEngine_GameObject_get_transform(button), S("Frame"));
        ASSERT_NE(frame, nullptr);
        auto* sprite = IsInst_Game_AtlasSprite(reinterpret_cast<zentu::vm::ManagedObject*>(Call_VornaEngine_Component_GetComponent_System_Type(
            reinterpret_cast<VornaEngine_Component_t*>(frame), game::TypeObjectOf(zentu::gen::kType_Game_AtlasSprite))));
        ASSERT_NE(sprite, nullptr);
        const VornaEngine_Color_t c = Call_Game_Widget_get_color(reinterpret_cast<Game_Widget_t*>(sprite));
        EXPECT_FLOAT_EQ(c.r, 1.0f);
        EXPECT_FLOAT_EQ(c.g, 0.0f);
        EXPECT_FLOAT_EQ(c.b, 0.0f);
        EXPECT_FLOAT_EQ(c.a, 1.0f);
    }
    for (const char* key : {"gs.SkillColorR", "gs.SkillColorG", "gs.SkillColorB", "gs.SkillColorA"})
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(S(key));
    // Nothing saved: white.
    const VornaEngine_Color_t white = Call_Game_GameState_GetSkillColor();
    EXPECT_FLOAT_EQ(white.r + white.g + white.b + white.a, 4.0f);
}

// The stats' cool-down reduction shortens every slot's cool-down: the option sum 0.12345 reduces by 0.123
// (rounded to three decimals), so a slot waits 0.877 of its skill's seconds, and starts ready.
TEST_F(HeroTest, TheCoolDownReductionShortensEverySlotsCoolDown)
{
    float& optionSum = Statics_Game_CharacterData()->Slot34;
    const float saved = optionSum;
    optionSum = 0.12345f;
    Game_HeroBase_t* hero = Battle(0);
    optionSum = saved;
    const int32_t ids[] = {hero->skill1Id, hero->skill2Id, hero->skill3Id, hero->skill4Id};
    const float coolDowns[] = {hero->skill1CoolDown, hero->skill2CoolDown, hero->skill3CoolDown, hero->skill4CoolDown};
    const float elapsed[] = {hero->skill1Elapsed, hero->skill2Elapsed, hero->skill3Elapsed, hero->skill4Elapsed};
    int withSkill = 0;
    for (int slot = 1; slot <= 4; ++slot)
    {
        if (ids[slot - 1] == 0)
            continue;
        ++withSkill;
        const int32_t seconds = Call_Game_SkillTable_GetRecord_Int32(Call_Game_SkillTable_get_Instance(), ids[slot - 1]).coolDown;
        ASSERT_GT(seconds, 0) << slot;
        EXPECT_FLOAT_EQ(coolDowns[slot - 1], static_cast<float>(seconds) * 0.877f) << slot;
        EXPECT_GE(elapsed[slot - 1], coolDowns[slot - 1]) << slot; // ready, and one frame has run since
    }
    EXPECT_GE(withSkill, 1);
}

// The cool-down step of one slot: left alone without a skill; ready (pressable, no fill) once the elapsed
// time reaches the cool-down; otherwise the fill is the part still to wait.
TEST_F(HeroTest, TheCoolDownStepFillsTheOverlayByTheTimeStillToWait)
{
    Battle(0);
    const struct
    {
        int32_t id;
        float elapsed, coolDown;
        bool pressable;
        float fill;
    } cases[] = {
        {0, 1.0f, 10.0f, false, 0.5f}, // no skill: nothing changes (the fill set below stays)
        {7, 2.5f, 10.0f, false, 0.75f},
        {7, 10.0f, 10.0f, true, 0.0f}, // equal: ready
        {7, 12.0f, 10.0f, true, 0.0f},
        {7, 0.0f, 0.0f, true, 0.0f},
    };
    for (const auto& c : cases)
    {
        GameObject& button = *m_Slots[3];
        auto* box = static_cast<Collider*>(button.QueryComponentByClassID(BoxCollider::kClassID));
        box->SetEnabled(false);
        Call_Game_AtlasSprite_set_fillAmount_Single(m_Hero->skill4Overlay, 0.5f);
        Call_Game_HeroBase_UpdateSkillCoolDown_Int32_VornaEngine_GameObject_Game_AtlasSprite_Single_Single(
            c.id, Wrap<VornaEngine_GameObject_t>(&button), m_Hero->skill4Overlay, c.elapsed, c.coolDown);
        EXPECT_EQ(box->GetEnabled(), c.pressable) << c.elapsed;
        EXPECT_FLOAT_EQ(Fill(m_Hero->skill4Overlay), c.fill) << c.elapsed;
    }
}

// The dash goes to the bound ahead, 7 units at most: 3 units before the right bound it moves 3, 10 before
// it 7; standing beyond the bound it does not move but still runs its course.
TEST_F(HeroTest, TheDashStopsAtTheBoundAndGoesSevenUnitsAtMost)
{
    Battle(0);
    const struct
    {
        bool left;
        float from, expected;
        bool blocked;
    } cases[] = {{false, 37.0f, 40.0f, false}, {false, 30.0f, 37.0f, false}, {false, 41.0f, 41.0f, true},
                 {true, -1.0f, -4.0f, false}, {true, 10.0f, 3.0f, false}, {true, -4.5f, -4.5f, true}};
    for (const auto& c : cases)
    {
        PlaceBody(c.from);
        Face(c.left);
        Call_Game_HeroBase_StartDash(m_Hero);
        EXPECT_TRUE(m_Hero->dashing) << c.from;
        EXPECT_EQ(m_Hero->blockedByBound, c.blocked) << c.from;
        RunFor(m_Hero->moveFactor * 0.6f + 0.1f);
        EXPECT_FALSE(m_Hero->dashing) << c.from;
        EXPECT_NEAR(BodyX(), c.expected, 0.01f) << c.from;
        RunFor(0.1f);
    }
}

// The on-screen controls' codes reach the hero's own actions: 2 jumps, 3 dashes, 1 strikes (each after the
// one before is over); an unknown code changes nothing and is logged once however
// often it comes.
TEST_F(HeroTest, AControlCodeStartsItsActionAndAnUnknownOneIsLoggedOnce)
{
    Battle(0);
    PlaceBody(0.0f);
    Call_Game_HeroBase_HandleControl_Int32(m_Hero, 2);
    EXPECT_TRUE(m_Hero->jumping);
    RunFor(1.0f);
    EXPECT_FALSE(m_Hero->jumping);
    Call_Game_HeroBase_HandleControl_Int32(m_Hero, 3);
    EXPECT_TRUE(m_Hero->dashing);
    RunFor(1.0f);
    EXPECT_FALSE(m_Hero->dashing);
    Call_Game_HeroBase_HandleControl_Int32(m_Hero, 1);
    EXPECT_TRUE(m_Hero->attackStep1Running);
    RunFor(1.5f);
    LogCapture log;
    const float x = BodyX();
    Call_Game_HeroBase_HandleControl_Int32(m_Hero, 99);
    Call_Game_HeroBase_HandleControl_Int32(m_Hero, 99);
    Frame();
    EXPECT_FALSE(m_Hero->jumping || m_Hero->dashing || m_Hero->attackStep1Running);
    EXPECT_FLOAT_EQ(BodyX(), x);
    const std::string text = log.Text();
    const std::string line = "HeroBase: unknown control code 99, ignored";
    ASSERT_NE(text.find(line), std::string::npos);
    EXPECT_EQ(text.find(line, text.find(line) + line.size()), std::string::npos);
}

// The jump: 4.5 up and 6.5 along the input, back on the ground and free after 0.45 + 0.2 s; a second
// jump while in the air is refused.
TEST_F(HeroTest, TheJumpFollowsTheInputAndEndsOnTheGround)
{
    Battle(0);
    PlaceBody(0.0f);
    Knob(44.0f);
    Frame(); // the knob is read as input
    Knob(0.0f);
    Call_Game_HeroBase_StartJump(m_Hero);
    EXPECT_TRUE(m_Hero->jumping);
    EXPECT_FLOAT_EQ(m_Hero->launchX, 6.5f);
    RunFor(0.34f);
    EXPECT_GT(BodyY(), 3.0f);
    Call_Game_HeroBase_StartJump(m_Hero); // refused: already jumping
    RunFor(0.4f);
    EXPECT_FALSE(m_Hero->jumping);
    EXPECT_NEAR(BodyY(), 0.0f, 1e-4f);
    EXPECT_GT(BodyX(), 6.0f);
    EXPECT_LT(BodyX(), 7.0f);
}

// The battle screen's speech names: Speak and ShowSpeech show the line for its seconds; a line said while
// the bubble shows replaces it and the bubble stays the new line's whole time.
TEST_F(HeroTest, SpeakAndShowSpeechShowTheLineForItsSecondsAndALaterLineRestartsTheBubble)
{
    Battle(0);
    ASSERT_NE(m_Hero->speechBubble, nullptr);
    GameObject* bubble = ScriptingObjectToNative<GameObject>(reinterpret_cast<ScriptingObjectPtr>(m_Hero->speechBubble));
    Call_Game_HeroBase_Speak_String_Single(m_Hero, S("Ready?"), 1.0f);
    Frame();
    EXPECT_TRUE(bubble->IsActive());
    EXPECT_EQ(Utf8(m_Hero->speechText), "Ready?");
    // Beside the hero and of a bubble's size: the battle's bubble frame (220 x 60 of its own units) stays a
    // few stage units wide, its origin within two units of the body and below its head (the frame stands
    // above it), where the battle camera's 10-unit-high view shows it.
    const Vector3f at = bubble->GetTransformPtr()->GetPosition();
    const Vector3f body = m_Player->GetTransformPtr()->GetPosition();
    EXPECT_LT(std::fabs(at.x - body.x), 2.0f);
    EXPECT_GT(at.y - body.y, 0.0f);
    EXPECT_LT(at.y - body.y, 2.0f);
    EXPECT_LT(std::fabs(bubble->GetTransformPtr()->GetWorldScaleLossy().x) * 220.0f, 5.0f);
    RunFor(0.6f);
    Call_Game_HeroBase_ShowSpeech_String_Single(m_Hero, S("Go!"), 1.0f);
    Frame();
    EXPECT_EQ(Utf8(m_Hero->speechText), "Go!");
    RunFor(0.6f); // 1.2 s after the first line: its own end has passed, the second line's has not
    EXPECT_TRUE(bubble->IsActive());
    RunFor(0.6f);
    EXPECT_FALSE(bubble->IsActive());
}

// The melee combo: a press starts the first strike, whose window opens af x 0.38 s later for 0.4 s; a
// press in it starts the second strike at once. A press within 0.12 s of the last is ignored.
TEST_F(HeroTest, ThePressesOfTheComboFollowItsWindowsAndTheInputLock)
{
    Game_HeroBase_t* hero = Battle(0);
    const float af = hero->attackFactor;
    Press();
    EXPECT_TRUE(hero->attackStep1Running);
    EXPECT_EQ(HitName(), "HeroStrike");
    Frame();
    Press(); // within the lock: nothing queued
    EXPECT_FALSE(hero->attackStep2Queued);
    RunFor(af * 0.38f - 0.06f);
    EXPECT_TRUE(hero->attackStep1Running);
    EXPECT_FALSE(hero->step2Window);
    RunFor(0.1f); // each of the strike's two waits ends on the frame after its time
    EXPECT_FALSE(hero->attackStep1Running);
    EXPECT_TRUE(hero->step2Window);
    Press();
    EXPECT_FALSE(hero->step2Window);
    EXPECT_TRUE(hero->attackStep2Queued);
    // The second strike runs af x 0.42 s, then opens the third's window.
    RunFor(af * 0.42f + 0.08f);
    EXPECT_FALSE(hero->attackStep2Queued);
    EXPECT_TRUE(hero->step3Window);
    RunFor(0.45f);
    EXPECT_FALSE(hero->step3Window);
}

// Presses during the strikes queue the next ones: first, second and third run one after the other, the
// third opening the first's window; a press while the third is queued is ignored.
TEST_F(HeroTest, PressesDuringTheStrikesQueueTheWholeCombo)
{
    Game_HeroBase_t* hero = Battle(0);
    const float af = hero->attackFactor;
    Press();
    RunFor(0.14f);
    Press(); // during the first strike: the second queued
    EXPECT_TRUE(hero->attackStep2Queued);
    RunFor(af * 0.38f - 0.14f + 0.08f);
    EXPECT_FALSE(hero->attackStep1Running);
    EXPECT_FALSE(hero->step2Window); // the queued second strike follows at once, no window
    EXPECT_TRUE(hero->attackStep2Queued);
    Press(); // during the second strike: the third queued
    EXPECT_TRUE(hero->attackStep3Queued);
    RunFor(0.14f);
    Press(); // the third is queued: ignored
    RunFor(af * (0.42f + 0.42f) - 0.14f + 0.12f);
    EXPECT_FALSE(hero->attackStep2Queued);
    EXPECT_FALSE(hero->attackStep3Queued);
    EXPECT_TRUE(hero->step1Window);
    EXPECT_FALSE(hero->step2Window);
    EXPECT_FALSE(hero->step3Window);
}

// A press in the follow-up's ready pose with no first strike running to chain it (the strike's window closed, the
// pose kept): the follow-up strikes at once and ends. Queued alone, nothing started it, and the queued flag held
// the hero still for good (no move, no strike: on stage 1-10 from a minute in to the time-up).
TEST_F(HeroTest, APressInTheFollowUpPoseWithNoStrikeRunningStrikesAndEnds)
{
    Game_HeroBase_t* hero = Battle(0);
    const float af = hero->attackFactor;
    hero->followUpReadyState = 0;
    ASSERT_TRUE(Call_Game_HeroBase_IsInAnimatorState_Int32(hero, 0)) << "the body's pose is the follow-up's";
    ASSERT_FALSE(hero->attackStep1Running || hero->followUpQueued);
    Press();
    EXPECT_TRUE(hero->followUpQueued);
    EXPECT_EQ(HitName(), "HeroStrike");
    RunFor(af * (0.15f + 0.23f) + 0.1f);
    EXPECT_FALSE(hero->followUpQueued);
    EXPECT_FALSE(hero->attackStep1Running || hero->attackStep2Queued || hero->attackStep3Queued);
}

// Animation events: each first names the hitbox with the default hit; 0 the strike hit again and the
// streak back to 0; 7 ends the skill animation and starts only the second strike when both are queued.
TEST_F(HeroTest, AnimationEventsNameTheHitAndChainTheQueuedStrike)
{
    Game_HeroBase_t* hero = Battle(0);
    hero->comboStreak = 5;
    Call_Game_HeroBase_OnAnimationEvent_Int32(hero, 0);
    EXPECT_EQ(HitName(), "HeroStrike");
    EXPECT_EQ(hero->comboStreak, 0);
    Call_Game_HeroBase_OnAnimationEvent_Int32(hero, 3);
    EXPECT_EQ(HitName(), "Hit");
    hero->skillAnimPlaying = true;
    hero->comboReady = true;
    hero->attackStep2Queued = true;
    hero->attackStep3Queued = true;
    Call_Game_HeroBase_OnAnimationEvent_Int32(hero, 7);
    EXPECT_FALSE(hero->skillAnimPlaying);
    EXPECT_FALSE(hero->comboReady);
    EXPECT_EQ(HitName(), "HeroStrike");
    // The second strike (af x 0.42 s) hands over to the third; the first's window opens after both.
    const float af = hero->attackFactor;
    RunFor(af * 0.42f + 0.06f);
    EXPECT_FALSE(hero->attackStep2Queued);
    EXPECT_TRUE(hero->attackStep3Queued);
    RunFor(af * 0.42f + 0.06f);
    EXPECT_FALSE(hero->attackStep3Queued);
    EXPECT_TRUE(hero->step1Window);
}

// The strike box as the battle scene's hitbox carries it: a trigger box on a kinematic body; a target's trigger
// box on a kinematic body where the box stands, as an enemy standing in the hero's reach carries its own.
class HeroStrikeBoxTest : public HeroTest
{
protected:
    void RegisterExtraClasses() override
    {
        HeroTest::RegisterExtraClasses();
        RegisterClass_Rigidbody();
    }
    // The physics manager whose fixed steps the test runs.
    void SetUp() override
    {
        HeroTest::SetUp();
        m_Physics = static_cast<PhysicsManager*>(
            CreateObjectOfClass(PhysicsManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Physics->Reset();
        SetManagerInTable(kPhysicsManager, m_Physics);
        m_Physics->AwakeAfterLoad(0);
    }
    void TearDown() override
    {
        HeroTest::TearDown();
        SetManagerInTable(kPhysicsManager, nullptr);
        DestroyObjectImmediate(m_Physics, true);
        PhysicsManager::ResetSceneAfterLevelLoad();
    }
    PhysicsManager* m_Physics = nullptr;
    void AddBody(GameObject& body) override
    {
        for (int i = 0; i < body.GetTransform().GetChildrenCount(); ++i)
            if (std::string(body.GetTransform().GetChild(i)->GetGameObjectPtr()->GetName()) == "Hitbox")
                m_StrikeBox = TriggerOnABody(*body.GetTransform().GetChild(i)->GetGameObjectPtr());
    }
    Collider* m_StrikeBox = nullptr;
    static Collider* TriggerOnABody(GameObject& holder)
    {
        std::string error;
        auto* box = static_cast<BoxCollider*>(CreateAndAttachComponent(holder, BoxCollider::kClassID, nullptr, nullptr, &error));
        EXPECT_NE(box, nullptr) << error;
        box->SetIsTrigger(true);
        auto* rigidbody = static_cast<Rigidbody*>(CreateAndAttachComponent(holder, Rigidbody::kClassID, nullptr, nullptr, &error));
        EXPECT_NE(rigidbody, nullptr) << error;
        rigidbody->SetIsKinematic(true);
        rigidbody->SetUseGravity(false);
        return box;
    }

    // The physics scene's trigger reports of the pairs of the two colliders, passed on to the manager's own.
    struct PairReports : NxUserTriggerReport
    {
        NxUserTriggerReport* next = nullptr;
        const Collider* a = nullptr;
        const Collider* b = nullptr;
        std::vector<int> statuses;
        void onTrigger(NxShape& trigger, NxShape& other, int status) override
        {
            const void* one = trigger.userData;
            const void* two = other.userData;
            if ((one == a && two == b) || (one == b && two == a))
                statuses.push_back(status);
            if (next != nullptr)
                next->onTrigger(trigger, other, status);
        }
    };
};

// A strike's hit name renews the strike box's contacts: a target already standing in the box is entered
// anew at the next physics step (an enemy in reach takes the strike), while the default name between strikes
// leaves the contact as it is (the target stays).
TEST_F(HeroStrikeBoxTest, AStrikesHitNameEntersATargetAlreadyInTheBoxAgain)
{
    Game_HeroBase_t* hero = Battle(0);
    Collider* box = m_StrikeBox;
    ASSERT_NE(box, nullptr);
    GameObject& target = MakeObject(true);
    target.SetName("Target");
    target.GetTransform().SetPosition(m_Hitbox->GetTransform().GetPosition());
    Collider* targetBox = TriggerOnABody(target);
    NxScene* scene = GetMainScene();
    ASSERT_NE(scene, nullptr);
    PairReports reports;
    reports.next = scene->getUserTriggerReport();
    reports.a = box;
    reports.b = targetBox;
    scene->setUserTriggerReport(&reports);
    auto step = [&]
    {
        reports.statuses.clear();
        m_Physics->FixedUpdate();
        return reports.statuses;
    };
    const std::vector<int> enter{NX_TRIGGER_ON_ENTER}, stay{NX_TRIGGER_ON_STAY};
    std::vector<std::vector<int>> seen;
    seen.push_back(step());
    seen.push_back(step());
    // The strike's hit (event 0), then the default hit between strikes (event 3), then the strike again.
    for (int event : {0, 3, 0})
    {
        Call_Game_HeroBase_OnAnimationEvent_Int32(hero, event);
        seen.push_back(step());
    }
    scene->setUserTriggerReport(reports.next);
    const std::vector<std::vector<int>> expected{enter, stay, enter, stay, enter};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(HitName(), "HeroStrike");
}

// The combo counter: each hit counts on the label; the ninth hit in a row passes the threshold of 8,
// shows the badge and readies the skill animation, which the next press plays instead of a strike. In
// versus mode the label and badge stay as they were.
TEST_F(HeroTest, HitsCountOnTheLabelAndTheNinthReadiesTheSkillAnimation)
{
    Game_HeroBase_t* hero = Battle(0);
    for (int hit = 1; hit <= 8; ++hit)
        Call_Game_HeroBase_RegisterHit(hero);
    EXPECT_EQ(Utf8(Call_Game_UILabel_get_text(hero->comboLabel)), "8");
    EXPECT_FALSE(hero->comboReady);
    EXPECT_FALSE(Call_VornaEngine_GameObject_get_activeSelf(hero->comboBadge));
    Call_Game_HeroBase_RegisterHit(hero);
    EXPECT_EQ(Utf8(Call_Game_UILabel_get_text(hero->comboLabel)), "9");
    EXPECT_TRUE(hero->comboReady);
    EXPECT_TRUE(Call_VornaEngine_GameObject_get_activeSelf(hero->comboBadge));
    Press();
    EXPECT_TRUE(hero->skillAnimPlaying);
    EXPECT_FALSE(hero->attackStep1Running);
    Call_Game_GameState_set_FlagC_Boolean(true);
    Call_Game_HeroBase_RegisterHit(hero);
    EXPECT_EQ(hero->comboCount, 10);
    EXPECT_EQ(Utf8(Call_Game_UILabel_get_text(hero->comboLabel)), "9");
}

// Two effects overlapping: the second takes the shown place; when the first one's 0.3 s are up it hides
// and detaches the second one's effect.
TEST_F(HeroTest, AnOverlappingEffectIsHiddenWhenTheFirstOnesTimeIsUp)
{
    Game_HeroBase_t* hero = Battle(0);
    Face(false);
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(hero, S("ShowHitEffect"), game::BoxInt(1));
    VornaEngine_GameObject_t* first = hero->effectKind1Right;
    EXPECT_EQ(Call_VornaEngine_Transform_get_parent(Call_VornaEngine_GameObject_get_transform(first)), Call_VornaEngine_GameObject_get_transform(hero->body));
    RunFor(0.1f);
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(hero, S("ShowHitEffect"), game::BoxInt(4));
    VornaEngine_Transform_t* second = Call_VornaEngine_GameObject_get_transform(hero->effectKind4);
    VornaEngine_GameObject_t* secondVisual = Call_VornaEngine_Component_get_gameObject(hero->effectVisual);
    EXPECT_TRUE(Call_VornaEngine_GameObject_get_activeSelf(secondVisual));
    RunFor(0.22f); // the first one's 0.3 s are up
    EXPECT_FALSE(Call_VornaEngine_GameObject_get_activeSelf(secondVisual));
    EXPECT_EQ(Call_VornaEngine_Transform_get_parent(second), nullptr);
    // An unknown kind shows nothing.
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(hero, S("ShowHitEffect"), game::BoxInt(3));
    EXPECT_EQ(hero->effectVisual, nullptr);
}

// The shooting hero: a charge of exactly 4 fires a pooled shot flying 15 units the way the input faces;
// above 4 the charged shot, its hitbox named for its hit; with all ten slots busy a press only waits.
TEST_F(HeroTest, TheShootingHeroFiresPooledShotsAndAChargedShotAboveFour)
{
    Game_HeroBase_t* hero = Battle(1);
    auto* shooter = IsInst_Game_HeroTypeB(reinterpret_cast<zentu::vm::ManagedObject*>(hero));
    ASSERT_NE(shooter, nullptr);
    ASSERT_NE(shooter->shotSlots, nullptr);
    PlaceBody(2.0f);
    shooter->faceLeftInput = true;
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(hero, S("AttackInput"), game::BoxFloat(4.0f));
    EXPECT_TRUE(shooter->shooting);
    auto* shot = game::At<VornaEngine_GameObject_t*>(shooter->shotSlots, 0);
    ASSERT_NE(shot, nullptr);
    RunFor(0.2f); // a linear 0.2 s flight that began on the frame after the press: 9 of its 10 frames flown
    EXPECT_NEAR(Call_VornaEngine_Transform_get_position(Call_VornaEngine_GameObject_get_transform(shot)).x, 2.0f - 15.0f * 0.9f, 0.05f);
    RunFor(0.04f);
    EXPECT_EQ(game::At<VornaEngine_GameObject_t*>(shooter->shotSlots, 0), nullptr); // taken back
    RunFor(0.5f);
    EXPECT_FALSE(shooter->shooting);

    RunFor(0.2f);
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(hero, S("AttackInput"), game::BoxFloat(4.5f));
    EXPECT_TRUE(shooter->chargedShotBusy);
    EXPECT_FALSE(shooter->shooting);
    EXPECT_EQ(CountNamed("ChargedShot"), 1);
    RunFor(0.5f);
    EXPECT_FALSE(shooter->chargedShotBusy);

    // Every slot busy: the press waits the combo window and clears the flag.
    for (int i = 0; i < 10; ++i)
        game::At<VornaEngine_GameObject_t*>(shooter->shotSlots, i) = Wrap<VornaEngine_GameObject_t>(&NewGameObject());
    RunFor(0.2f);
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(hero, S("AttackInput"), game::BoxFloat(0.0f));
    EXPECT_TRUE(shooter->shooting);
    RunFor(0.44f);
    EXPECT_FALSE(shooter->shooting);
}
// The attack button, instant style: held for 1 s it attacks on the first held frame and again each time
// the screen lets the latch go (every 0.2 s and a frame), five times in all.
TEST_F(HeroTest, TheInstantStyleAttacksWhileHeldOncePerLatchPeriod)
{
    Battle(0);
    int attacks = 0;
    bool latched = m_Screen->attackLatched;
    for (int i = 0; i < 50; ++i)
    {
        Call_Game_BattleScreenController_OnAttackHold_Game_VCButtonBase(m_Screen, nullptr);
        if (m_Screen->attackLatched && !latched)
            ++attacks;
        latched = m_Screen->attackLatched;
        Frame();
        latched = m_Screen->attackLatched;
    }
    EXPECT_GE(attacks, 4);
    EXPECT_LE(attacks, 5);
    Call_Game_BattleScreenController_OnAttackRelease_Game_VCButtonBase(m_Screen, nullptr); // no release attack in this style
    EXPECT_FLOAT_EQ(m_Screen->chargePower, 0.0f);
}

// The attack button, charge style: held 1.5 s the charge is just under 15 and the release fires the
// charged shot; a release within the latch period fires nothing and keeps the charge; in timed mode a hold
// charges nothing and the release still fires, with power 0 (a pooled shot).
TEST_F(HeroTest, TheChargeStyleFiresTheHeldChargeOnTheRelease)
{
    Game_HeroBase_t* hero = Battle(1);
    auto* shooter = IsInst_Game_HeroTypeB(reinterpret_cast<zentu::vm::ManagedObject*>(hero));
    ASSERT_NE(shooter, nullptr);
    RunFor(0.3f);
    HoldAttack(75, false);
    EXPECT_GT(m_Screen->chargePower, 14.5f);
    EXPECT_LT(m_Screen->chargePower, 15.0f);
    Call_Game_BattleScreenController_OnAttackRelease_Game_VCButtonBase(m_Screen, nullptr);
    EXPECT_TRUE(shooter->chargedShotBusy);
    EXPECT_FLOAT_EQ(m_Screen->chargePower, 0.0f);
    // Within the latch period: no attack, the charge kept.
    m_Screen->chargePower = 3.0f;
    Call_Game_BattleScreenController_OnAttackRelease_Game_VCButtonBase(m_Screen, nullptr);
    EXPECT_FLOAT_EQ(m_Screen->chargePower, 3.0f);
    RunFor(0.6f);
    m_Screen->chargePower = 0.0f;
    Call_Game_GameState_set_FlagC_Boolean(true);
    HoldAttack(20, true);
    EXPECT_FALSE(shooter->chargedShotBusy);
    EXPECT_TRUE(shooter->shooting);
}

// The action and skill buttons: jump and dash (no jump in timed mode); a skill whose overlay shows a fill
// cannot be used; the message buttons slide the skill panel out and back and hide and show its parts.
TEST_F(HeroTest, TheActionButtonsJumpAndDashAndTheMessageButtonsSlideThePanel)
{
    Game_HeroBase_t* hero = Battle(0);
    Call_Game_GameState_set_FlagC_Boolean(true);
    Call_Game_BattleScreenController_OnActionA_Game_VCButtonBase(m_Screen, nullptr);
    EXPECT_FALSE(hero->jumping);
    Call_Game_GameState_set_FlagC_Boolean(false);
    Call_Game_BattleScreenController_OnActionA_Game_VCButtonBase(m_Screen, nullptr);
    EXPECT_TRUE(hero->jumping);
    RunFor(0.8f);
    Call_Game_BattleScreenController_OnActionB_Game_VCButtonBase(m_Screen, nullptr);
    EXPECT_TRUE(hero->dashing);
    RunFor(1.0f);
    // A skill still cooling down: the press does nothing (the spawner is not asked).
    Call_Game_AtlasSprite_set_fillAmount_Single(hero->skill1Overlay, 0.3f);
    hero->skill1CoolDown = 100.0f;
    hero->skill1Elapsed = 70.0f;
    Call_Game_BattleScreenController_OnSkill1_Game_VCButtonBase(m_Screen, nullptr);
    EXPECT_FALSE(hero->skill1Busy);
    Call_Game_BattleScreenController_SendMessageA_Game_VCButtonBase(m_Screen, nullptr);
    RunFor(0.6f);
    EXPECT_NEAR(Call_VornaEngine_Transform_get_localPosition(Call_VornaEngine_GameObject_get_transform(hero->skillPanel)).x, 180.0f, 0.01f);
    EXPECT_FALSE(Call_VornaEngine_GameObject_get_activeSelf(hero->skillPanelPartA));
    EXPECT_FALSE(Call_VornaEngine_GameObject_get_activeSelf(hero->skillPanelPartB));
    Call_Game_BattleScreenController_SendMessageB_Game_VCButtonBase(m_Screen, nullptr);
    RunFor(0.6f);
    EXPECT_NEAR(Call_VornaEngine_Transform_get_localPosition(Call_VornaEngine_GameObject_get_transform(hero->skillPanel)).x, 0.0f, 0.01f);
    EXPECT_TRUE(Call_VornaEngine_GameObject_get_activeSelf(hero->skillPanelPartA));
}
// The screen's start joins the hero commands to the HUD's buttons (buttons pressed by code here): the
// attack button's hold attacks, the first action button jumps, the second dashes; a button the scene does
// not set is passed by.
TEST_F(HeroTest, TheHudButtonsReachTheHeroCommands)
{
    Game_HeroBase_t* hero = Battle(0);
    auto button = [&](const char* name) {
        GameObject& object = Part(*m_Player, name);
        auto* b = Wrap<Game_VCButtonBase_t>(AddScript(object, "VCButtonBase"));
        b->ignoreTouches = true;
        return b;
    };
    Game_VCButtonBase_t* attack = button("Attack");
    Game_VCButtonBase_t* jump = button("Jump");
    Game_VCButtonBase_t* dash = button("Dash");
    {
        LogCapture quiet;
        Frame();
    }
    m_Screen->attackButton = attack;
    m_Screen->actionButtonA = jump;
    m_Screen->actionButtonB = dash;
    Call_Game_BattleScreenController_SubscribeButtons(m_Screen);
    Call_Game_VCButtonBase_SetForcePressed_Boolean(jump, true);
    EXPECT_TRUE(hero->jumping);
    Call_Game_VCButtonBase_SetForcePressed_Boolean(jump, false);
    RunFor(0.8f);
    EXPECT_FALSE(hero->jumping);
    Call_Game_VCButtonBase_SetForcePressed_Boolean(dash, true);
    EXPECT_TRUE(hero->dashing);
    Call_Game_VCButtonBase_SetForcePressed_Boolean(dash, false);
    RunFor(1.0f);
    EXPECT_FALSE(hero->dashing);
    Call_Game_VCButtonBase_SetForcePressed_Boolean(attack, true);
    EXPECT_TRUE(m_Screen->attackLatched) << "the press attacks at once";
    EXPECT_TRUE(hero->attackStep1Running);
    Call_Game_VCButtonBase_SetForcePressed_Boolean(attack, false);
}

// A tap of the instant style seen down for a single frame (its release comes before any hold is raised)
// attacks: it once did nothing, the attack waiting for a held frame.
TEST_F(HeroTest, ATapOfOneFrameAttacksInTheInstantStyle)
{
    Game_HeroBase_t* hero = Battle(0);
    RunFor(0.5f);
    ASSERT_FALSE(m_Screen->attackLatched);
    ASSERT_FALSE(hero->attackStep1Running);
    Call_Game_BattleScreenController_OnAttackPress_Game_VCButtonBase(m_Screen, nullptr);
    Frame();
    Call_Game_BattleScreenController_OnAttackRelease_Game_VCButtonBase(m_Screen, nullptr);
    EXPECT_TRUE(m_Screen->attackLatched);
    EXPECT_TRUE(hero->attackStep1Running) << "the tap's strike";
}
// The keys: A pressed puts the knob to the left, read as the input from the next frame; D pressed in the
// frame A is released leaves the knob to the right; D released alone puts it back. While the battle is
// over no key acts, the camera zooms in to just under 3.2 and slow motion wears off.
TEST_F(HeroTest, KeysSetTheKnobAndTheFinishedBattleTakesNoInput)
{
    Game_HeroBase_t* hero = Battle(0);
    auto knobX = [&] { return m_Knob->GetTransformPtr()->GetLocalPosition().x; };
    auto key = [&](int code, bool down) { m_Input->SetKeyPressed(code, down); };
    key(97, true);
    Frame();
    m_Input->EndFrame();
    EXPECT_FLOAT_EQ(knobX(), -44.0f);
    EXPECT_FLOAT_EQ(hero->moveInput, 0.0f); // read before the key moved the knob
    EXPECT_TRUE(hero->faceLeftInput);
    key(97, false);
    key(100, true);
    Frame();
    m_Input->EndFrame();
    EXPECT_FLOAT_EQ(knobX(), 44.0f);
    EXPECT_FLOAT_EQ(hero->moveInput, -44.0f);
    EXPECT_FALSE(hero->faceLeftInput);
    key(100, false);
    Frame();
    m_Input->EndFrame();
    EXPECT_FLOAT_EQ(knobX(), 0.0f);
    RunFor(0.2f);

    auto* camera = IsInst_VornaEngine_Camera(reinterpret_cast<zentu::vm::ManagedObject*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
        hero->cameraObject, game::TypeObjectOf(zentu::gen::kType_VornaEngine_Camera))));
    ASSERT_NE(camera, nullptr);
    Call_VornaEngine_Camera_set_orthographicSize_Single(camera, 5.0f);
    Call_VornaEngine_Time_set_timeScale_Single(0.5f);
    m_Screen->battleOver = true;
    key(32, true); // Space: no strike now
    Frame();
    m_Input->EndFrame();
    EXPECT_FALSE(hero->attackStep1Running);
    RunFor(1.2f);
    const float size = Call_VornaEngine_Camera_get_orthographicSize(camera);
    EXPECT_LT(size, 3.2f);
    EXPECT_GT(size, 3.2f - 3.0f * 0.02f - 1e-4f);
    const float scale = Call_VornaEngine_Time_get_timeScale();
    EXPECT_GE(scale, 1.0f);
    EXPECT_LE(scale, 1.0f + 3.0f * 0.02f);
    key(32, false);
    m_Input->EndFrame();
}
} // namespace hero_tests

// The versus AI hero on a battle made in the test (a new game on the shipped tables): its start-up (the
// battle's objects, the opponent's skills and their cool-downs), the per-frame update (the frozen clock at
// z 0, the request latch's cadence, the cool-down fills, walking then running, the bound), the dash to the
// bound, the jump, the strike chain and its requests, the air strike, the hit effects that overlap, the
// animation events, the hits it lands, the hit reaction and the end of the battle. Times are the AI hero's
// fixed seconds; frames are 0.02 s of the virtual clock.
#include <cmath>

#include "AiHeroFixture.h"
#include "tests/support/LoggedErrors.h"

namespace ai_hero_tests
{

using game_test::S;
using game_test::Utf8;

// The start-up finds the battle's objects and its own parts, adds its skill spawner and gives the slots the
// opponent's skills: each slot's cool-down is its skill's (skills 1, 2 and 3: 5, 12 and 8 s), a skill the
// table does not hold has none, and every slot starts ready (elapsed = cool-down, no fill).
TEST_F(AiHeroTest, TheStartUpFindsItsPartsAndReadiesTheOpponentsSkills)
{
    Game_HeroTypeD_t* hero = Battle();
    EXPECT_EQ(hero->stageDirector, m_Director);
    EXPECT_EQ(Unwrap(hero->body), m_Rival);
    EXPECT_EQ(Unwrap(hero->hitbox), m_Hitbox);
    ASSERT_NE(hero->bodySprite, nullptr);
    ASSERT_NE(hero->jumpMover, nullptr);
    ASSERT_NE(hero->skillSpawner, nullptr);
    EXPECT_EQ(hero->skillSpawner->hero, hero);
    EXPECT_EQ(Unwrap(hero->joystickKnob), m_Knob);
    ASSERT_NE(hero->speechBubble, nullptr);
    EXPECT_EQ(Unwrap(hero->speechBubble)->GetTransformPtr()->GetParent(), m_Rival->GetTransformPtr());
    EXPECT_FLOAT_EQ(hero->leftBound, -4.0f);
    EXPECT_FLOAT_EQ(hero->rightBound, 40.0f);
    EXPECT_EQ(hero->comboThreshold, 8);
    const int32_t ids[] = {hero->skill1Id, hero->skill2Id, hero->skill3Id, hero->skill4Id};
    const float coolDowns[] = {hero->skill1CoolDown, hero->skill2CoolDown, hero->skill3CoolDown, hero->skill4CoolDown};
    const float elapsed[] = {hero->skill1Elapsed, hero->skill2Elapsed, hero->skill3Elapsed, hero->skill4Elapsed};
    const float fills[] = {hero->skill1Fill, hero->skill2Fill, hero->skill3Fill, hero->skill4Fill};
    const int32_t expectedIds[] = {1, 2, 3, 999};
    const float expectedCoolDowns[] = {5.0f, 12.0f, 8.0f, 0.0f};
    for (int slot = 0; slot < 4; ++slot)
    {
        EXPECT_EQ(ids[slot], expectedIds[slot]) << slot;
        EXPECT_FLOAT_EQ(coolDowns[slot], expectedCoolDowns[slot]) << slot;
        EXPECT_GE(elapsed[slot], expectedCoolDowns[slot]) << slot;
        EXPECT_FLOAT_EQ(fills[slot], 0.0f) << slot;
    }
    // The ten effects are copies of their own; kind 5's start-up copy is gone after a second.
    EXPECT_NE(hero->effectKind1Right, hero->effectKind1Left);
    RunFor(1.1f);
    EXPECT_FALSE(Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(hero->effectKind5));
}

// A frame's clocks: the cool-downs run unless the slot is busy and fill with the part still to wait; the
// request latch opens on its own cadence (the frame after its timer passed 0.2 s), not 0.2 s after it was
// set; a body at z 0 stops the game's time, one at z 0.2 does not.
TEST_F(AiHeroTest, TheFramesClocksFillTheSlotsReleaseTheLatchAndFreezeAtZZero)
{
    Game_HeroTypeD_t* hero = Battle();
    hero->skill1CoolDown = 10.0f;
    hero->skill1Elapsed = 2.5f;
    hero->skill2CoolDown = 10.0f;
    hero->skill2Elapsed = 2.5f;
    hero->skill2Busy = true;
    hero->skill3CoolDown = 0.0f;
    hero->skill3Elapsed = 0.0f;
    hero->attackRequestLatch = true;
    hero->attackLockTimer = 0.19f;
    Frame();
    EXPECT_NEAR(hero->skill1Elapsed, 2.52f, 1e-5f);
    EXPECT_NEAR(hero->skill1Fill, 0.748f, 1e-5f);
    EXPECT_FLOAT_EQ(hero->skill2Elapsed, 2.5f);
    EXPECT_FLOAT_EQ(hero->skill2Fill, 0.75f);
    EXPECT_FLOAT_EQ(hero->skill3Fill, 0.0f);
    EXPECT_TRUE(hero->attackRequestLatch); // 0.19 + 0.02: still counting
    EXPECT_NEAR(hero->attackLockTimer, 0.21f, 1e-5f);
    Frame();
    EXPECT_FALSE(hero->attackRequestLatch);
    EXPECT_FLOAT_EQ(hero->attackLockTimer, 0.0f);
    EXPECT_FLOAT_EQ(Call_VornaEngine_Time_get_timeScale(), 1.0f);
    m_Rival->GetTransformPtr()->SetLocalPosition(Vector3f(28.0f, 0.0f, 0.0f));
    Frame();
    EXPECT_FLOAT_EQ(Call_VornaEngine_Time_get_timeScale(), 0.0f);
}

// The move input walks the AI hero at 6 units a second for its first 0.1 s, then runs at 10, facing the
// input; beyond the bound it faces it does not move; no input returns it to idle.
TEST_F(AiHeroTest, TheInputWalksThenRunsTowardsItsSideUntilTheBound)
{
    Game_HeroTypeD_t* hero = Battle();
    hero->moveInput = 44.0f;
    Frame(); // the frame faces it right
    Place(0.0f);
    hero->runTime = 0.0f;
    RunFor(0.5f);
    // 5 walking frames (0.12 each) and 20 running (0.2 each): 4.6; the fifth may fall on either side of 0.1.
    EXPECT_NEAR(At().x, 4.6f, 0.09f);
    EXPECT_FLOAT_EQ(hero->moveSpeed, 10.0f);
    EXPECT_FALSE(FacesLeft());
    hero->moveInput = -44.0f;
    Frame(); // still running: the facing turns at the end of the frame
    EXPECT_TRUE(FacesLeft());
    const float x = At().x;
    Frame();
    EXPECT_NEAR(At().x, x - 0.2f, 1e-4f);
    Place(-4.5f);
    Frame();
    EXPECT_TRUE(hero->blockedByBound);
    EXPECT_FLOAT_EQ(At().x, -4.5f);
    hero->moveInput = 0.0f;
    Frame();
    EXPECT_FALSE(hero->moving);
    EXPECT_FLOAT_EQ(hero->runTime, 0.0f);
}

// The dash goes to the bound ahead, 7 units at most, in 0.6 s and ends after 0.65 s: 3 units before the
// right bound it moves 3, 10 before it 7; beyond it, nothing (the dash still runs). Its facing stays.
TEST_F(AiHeroTest, TheDashStopsAtTheBoundAndGoesSevenUnitsAtMost)
{
    Game_HeroTypeD_t* hero = Battle();
    const struct
    {
        bool left;
        float from, expected;
        bool blocked;
    } cases[] = {{false, 37.0f, 40.0f, false}, {false, 30.0f, 37.0f, false}, {false, 41.0f, 41.0f, true},
                 {true, -1.0f, -4.0f, false}, {true, 10.0f, 3.0f, false}, {true, -4.5f, -4.5f, true}};
    for (const auto& c : cases)
    {
        Place(c.from);
        Face(c.left);
        Call_Game_HeroTypeD_StartDashAttack(hero);
        EXPECT_TRUE(hero->dashing) << c.from;
        EXPECT_EQ(hero->blockedByBound, c.blocked) << c.from;
        RunFor(0.6f);
        EXPECT_TRUE(hero->dashing) << c.from; // 0.15 + 0.5 s
        RunFor(0.1f);
        EXPECT_FALSE(hero->dashing) << c.from;
        EXPECT_NEAR(At().x, c.expected, 0.01f) << c.from;
        EXPECT_EQ(FacesLeft(), c.left) << c.from;
    }
}

// A dash cancels one strike: with the first and the second strike both flagged, only the first is stopped
// and cleared; the second keeps its flag.
TEST_F(AiHeroTest, ADashCancelsOnlyTheFirstFlaggedStrike)
{
    Game_HeroTypeD_t* hero = Battle();
    Place(10.0f);
    Request();
    ASSERT_TRUE(hero->attackStep1Running);
    Request();
    ASSERT_TRUE(hero->attackStep2Queued);
    Call_Game_HeroTypeD_StartDashAttack(hero);
    EXPECT_TRUE(hero->dashing);
    EXPECT_FALSE(hero->attackStep1Running);
    EXPECT_TRUE(hero->attackStep2Queued);
    // The stopped strike chains nothing: after its time the second strike has not started (its effect,
    // kind 2, is not shown).
    RunFor(0.5f);
    EXPECT_FALSE(Shown(hero->effectKind2Right));
}

// The jump: 4.5 up and 6.5 along the input, facing it, back on the ground and free after 0.45 + 0.2 s;
// without input it goes straight up and keeps its facing; a second jump in the air is refused.
TEST_F(AiHeroTest, TheJumpFollowsTheInputOrGoesStraightUp)
{
    Game_HeroTypeD_t* hero = Battle();
    Place(0.0f);
    Face(true);
    hero->moveInput = 44.0f;
    Call_Game_HeroTypeD_StartAirAttack(hero);
    EXPECT_TRUE(hero->jumping);
    EXPECT_FLOAT_EQ(hero->launchX, 6.5f);
    EXPECT_FALSE(FacesLeft());
    hero->moveInput = 0.0f; // so that it stands once it has landed
    RunFor(0.34f);
    EXPECT_GT(At().y, 3.0f);
    Call_Game_HeroTypeD_StartAirAttack(hero); // refused
    RunFor(0.4f);
    EXPECT_FALSE(hero->jumping);
    EXPECT_NEAR(At().y, 0.0f, 1e-4f);
    EXPECT_NEAR(At().x, 6.5f, 0.01f);
    EXPECT_FLOAT_EQ(At().z, 0.2f);

    hero->moveInput = 0.0f;
    Face(true);
    Call_Game_HeroTypeD_StartAirAttack(hero);
    EXPECT_FLOAT_EQ(hero->launchX, 0.0f);
    RunFor(0.8f);
    EXPECT_NEAR(At().x, 6.5f, 0.01f);
    EXPECT_TRUE(FacesLeft());
}

// The strike chain from the attack requests: the first request starts the first strike (the hitbox named
// as a strike, a lunge of 2 along the input in 0.25 s, its kind-1 effect); a request while it runs queues
// the second, which follows when the first ends (0.15 + 0.23 s) and shows its kind-2 effect 0.2 s later; a
// request while only the second runs queues the third; the chain ends on idle. A request within the
// latch period does nothing.
TEST_F(AiHeroTest, RequestsChainTheThreeStrikes)
{
    Game_HeroTypeD_t* hero = Battle();
    Place(10.0f);
    hero->moveInput = 44.0f;
    m_Hitbox->SetName("Other");
    Request();
    EXPECT_TRUE(hero->attackStep1Running);
    EXPECT_EQ(m_Hitbox->GetName(), std::string("HeroStrike"));
    Call_Game_HeroTypeD_RequestAttack(hero); // the latch is set: ignored
    EXPECT_FALSE(hero->attackStep2Queued);
    Request();
    EXPECT_TRUE(hero->attackStep2Queued);
    RunFor(0.3f);
    EXPECT_NEAR(At().x, 12.0f, 0.01f);
    EXPECT_TRUE(Shown(hero->effectKind1Right));
    RunFor(0.14f); // 0.44 s: the first strike has ended (0.38 s) and the second runs
    EXPECT_FALSE(hero->attackStep1Running);
    EXPECT_TRUE(hero->attackStep2Queued);
    Request();
    EXPECT_TRUE(hero->attackStep3Queued);
    RunFor(0.22f); // 0.66 s: the second strike's effect since about 0.6 s
    EXPECT_TRUE(Shown(hero->effectKind2Right));
    RunFor(0.3f); // 0.96 s: the second has ended (about 0.82 s), the third runs 0.42 s
    EXPECT_FALSE(hero->attackStep2Queued);
    EXPECT_TRUE(hero->attackStep3Queued);
    hero->moveInput = 0.0f; // the third lunges by the facing; afterwards it stands
    RunFor(0.5f);
    EXPECT_FALSE(hero->attackStep3Queued);
    EXPECT_FALSE(hero->attackStep1Running);
    // The lunges: 2 (first), 2 (second), 2.4 (third).
    EXPECT_NEAR(At().x, 16.4f, 0.01f);
}

// A request in the running strike's pose after that strike has ended (the pose outlasts the strike by about
// 0.1 s in the game): the follow-up strikes at once and the chain (the follow-up, then the second strike it
// queues) ends with the hero walking again. Queued alone, nothing started the follow-up, and its flag held
// the AI hero still (no walk, no strike) until it was hit.
TEST_F(AiHeroTest, ARequestInTheRunningStrikesPoseWithNoStrikeRunningStrikesAndEnds)
{
    Game_HeroTypeD_t* hero = Battle();
    BodyStates();
    Place(10.0f);
    hero->moveInput = 44.0f;
    RunFor(0.2f); // walking for 0.1 s, then running
    ASSERT_TRUE(Call_VornaEngine_Animator_GetBool_String(hero->bodyAnimator, S("Run")));
    Request();
    ASSERT_TRUE(hero->attackStep1Running);
    RunFor(0.1f);
    ASSERT_TRUE(InBodyState("RunAttack")) << "a strike on the run takes the running strike's pose";
    RunFor(0.36f); // the running strike has ended (0.1 + 0.28 s); its pose is kept
    ASSERT_FALSE(hero->attackStep1Running || hero->followUpQueued || hero->attackStep2Queued);
    ASSERT_TRUE(InBodyState("RunAttack"));
    Request();
    EXPECT_TRUE(hero->followUpQueued);
    RunFor(0.1f);
    EXPECT_TRUE(InBodyState("Attack1")) << "the follow-up strikes at once";
    RunFor(0.38f + 0.42f + 0.1f); // the follow-up and the second strike
    EXPECT_FALSE(hero->followUpQueued || hero->attackStep1Running || hero->attackStep2Queued || hero->attackStep3Queued);
    const float x = At().x;
    RunFor(0.3f);
    EXPECT_GT(At().x, x + 2.0f) << "the AI hero runs on";
}

// With a combo ready the first strike ends in the skill-animation request (the body's cross-fade to the skill
// state): no next strike starts although one is queued, the hero is not returned to idle, and nothing is
// logged as an error (no coroutine of the player hero's is started by name on the AI hero).
TEST_F(AiHeroTest, AReadyComboEndsTheStrikeWithoutChaining)
{
    Game_HeroTypeD_t* hero = Battle();
    Place(10.0f);
    Request();
    Request();
    hero->comboReady = true;
    RunFor(0.8f);
    EXPECT_FALSE(hero->attackStep1Running);
    EXPECT_TRUE(hero->attackStep2Queued); // never started, so never cleared
    EXPECT_FALSE(Shown(hero->effectKind2Right));
    EXPECT_EQ(LoggedErrorsOfThisTest(), std::vector<std::string>{});
}

// The air strike: started at a height of 2 or less it does nothing and the jump goes on; above it, the
// jump stops where the body is, the kind-1 effect shows, the body falls to the ground in 0.2 s after
// 0.3 s, and the jump's flag is cleared at its end.
TEST_F(AiHeroTest, TheAirStrikeNeedsHeightAndEndsTheJump)
{
    Game_HeroTypeD_t* hero = Battle();
    Place(0.0f);
    Call_Game_HeroTypeD_StartAirAttack(hero);
    Frame();
    ASSERT_LE(At().y, 2.0f);
    Start("AttackStep1");
    EXPECT_FALSE(hero->attackStep1Running);
    EXPECT_TRUE(hero->jumping);
    EXPECT_TRUE(hero->jumpMover->active);
    RunFor(0.14f);
    ASSERT_GT(At().y, 2.0f);
    Request(); // in the air without a strike: the first strike, as an air strike
    EXPECT_TRUE(hero->attackStep1Running);
    EXPECT_FALSE(hero->jumpMover->active);
    const float y = At().y;
    Frame();
    EXPECT_FLOAT_EQ(At().y, y); // the arc stopped where the body was
    Request(); // a second request queues the air follow-up
    EXPECT_TRUE(hero->airFollowUpQueued);
    RunFor(0.12f);
    EXPECT_TRUE(Shown(hero->effectKind1Right));
    RunFor(1.2f);
    EXPECT_FALSE(hero->jumping);
    EXPECT_FALSE(hero->attackStep1Running);
    EXPECT_FALSE(hero->airFollowUpQueued);
    EXPECT_NEAR(At().y, 0.0f, 1e-4f);
}

// Hit effects: each shows its object on the body for its kind's time, by the facing; two that overlap
// each hide only their own; kind 5 is a new copy at each use, gone a second later; a kind outside the
// table shows nothing.
TEST_F(AiHeroTest, OverlappingEffectsEachHideTheirOwn)
{
    Game_HeroTypeD_t* hero = Battle();
    Face(false);
    Effect(1);
    EXPECT_TRUE(Shown(hero->effectKind1Right));
    EXPECT_TRUE(OnBody(hero->effectKind1Right, *m_Rival));
    EXPECT_FALSE(Shown(hero->effectKind1Left));
    RunFor(0.1f);
    Face(true);
    Effect(2);
    EXPECT_TRUE(Shown(hero->effectKind2Left));
    RunFor(0.22f); // 0.32 s: kind 1 (0.3 s) is hidden and off the body, kind 2 (0.4 s) still shows
    EXPECT_FALSE(Shown(hero->effectKind1Right));
    EXPECT_FALSE(OnBody(hero->effectKind1Right, *m_Rival));
    EXPECT_TRUE(Shown(hero->effectKind2Left));
    RunFor(0.2f);
    EXPECT_FALSE(Shown(hero->effectKind2Left));

    Effect(5);
    VornaEngine_GameObject_t* first = hero->effectKind5;
    ASSERT_TRUE(Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(first));
    EXPECT_TRUE(Shown(first));
    Effect(5);
    EXPECT_NE(hero->effectKind5, first);
    RunFor(1.1f);
    EXPECT_FALSE(Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(first));
    EXPECT_FALSE(Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(hero->effectKind5));

    for (VornaEngine_GameObject_t* effect : {hero->effectKind4, hero->effectKind6, hero->effectKind10Left, hero->effectKind10Right})
        EXPECT_FALSE(OnBody(effect, *m_Rival));
    Effect(3);
    Frame();
    for (VornaEngine_GameObject_t* effect : {hero->effectKind1Left, hero->effectKind1Right, hero->effectKind2Left, hero->effectKind2Right})
        EXPECT_FALSE(Shown(effect));
}

// The body's animation events: 0 starts the skill animation (the strike's hit name, the line in the
// bubble, the streak reset); 1 readies a launch of 6 along the facing with input and stops a jump; 7 ends
// the skill animation, hides the badge and starts only the second strike when both are queued.
TEST_F(AiHeroTest, AnimationEventsStartAndEndTheSkillAnimationAndChainTheSecondStrike)
{
    Game_HeroTypeD_t* hero = Battle();
    Place(10.0f);
    hero->comboStreak = 9;
    m_Hitbox->SetName("Other");
    Call_Game_HeroTypeD_OnAnimationEvent_Int32(hero, 0);
    EXPECT_TRUE(hero->skillAnimPlaying);
    EXPECT_EQ(hero->comboStreak, 0);
    EXPECT_EQ(m_Hitbox->GetName(), std::string("HeroStrike"));
    Frame();
    GameObject* bubble = Unwrap(hero->speechBubble);
    EXPECT_TRUE(bubble->IsActive());
    EXPECT_EQ(Utf8(hero->speechText), "Take this!");
    RunFor(1.6f);
    EXPECT_FALSE(bubble->IsActive());

    hero->moveInput = -44.0f;
    Face(true);
    hero->jumping = true;
    hero->jumpMover->active = true;
    Call_Game_HeroTypeD_OnAnimationEvent_Int32(hero, 1);
    EXPECT_FLOAT_EQ(hero->launchX, -6.0f);
    EXPECT_FLOAT_EQ(hero->launchY, 5.0f);
    EXPECT_FALSE(hero->jumping);
    EXPECT_FALSE(hero->jumpMover->active);
    hero->moveInput = 0.0f;

    game::SetShown(hero->comboBadge, true);
    hero->comboReady = true;
    hero->attackStep2Queued = true;
    hero->attackStep3Queued = true;
    Face(false);
    Call_Game_HeroTypeD_OnAnimationEvent_Int32(hero, 7);
    EXPECT_FALSE(hero->skillAnimPlaying);
    EXPECT_FALSE(hero->comboReady);
    EXPECT_FALSE(Call_VornaEngine_GameObject_get_activeSelf(hero->comboBadge));
    RunFor(0.3f); // the second strike's kind-2 effect at 0.2 s; the third is still queued
    EXPECT_TRUE(Shown(hero->effectKind2Right));
    EXPECT_TRUE(hero->attackStep3Queued);
    Call_Game_HeroTypeD_OnAnimationEvent_Int32(hero, 99); // an unknown event does nothing
    EXPECT_TRUE(hero->attackStep2Queued);
}

// The body's relay hands each clip event to the AI hero on the body's parent: event 0 starts its skill
// animation, event 7 ends it.
TEST_F(AiHeroTest, TheBodysRelayHandsTheClipsEventsToTheAiHero)
{
    Game_HeroTypeD_t* hero = Battle();
    auto* relay = Wrap<Game_AiHeroEventRelay_t>(AddScript(*m_Hitbox->GetTransformPtr()->GetParent()->GetGameObjectPtr(), "AiHeroEventRelay"));
    Call_Game_AiHeroEventRelay_OnAnimationEvent_Int32(relay, 0);
    EXPECT_EQ(relay->hero, hero);
    EXPECT_TRUE(hero->skillAnimPlaying);
    Call_Game_AiHeroEventRelay_OnAnimationEvent_Int32(relay, 7);
    EXPECT_FALSE(hero->skillAnimPlaying);
}

// Hits it lands count on; the hit after the streak reached the threshold (8) readies the combo.
TEST_F(AiHeroTest, TheHitAfterTheEighthReadiesTheCombo)
{
    Game_HeroTypeD_t* hero = Battle();
    for (int hit = 1; hit <= 8; ++hit)
        Call_Game_HeroTypeD_RegisterHit(hero);
    EXPECT_EQ(hero->comboCount, 8);
    EXPECT_FALSE(hero->comboReady);
    Call_Game_HeroTypeD_RegisterHit(hero);
    EXPECT_EQ(hero->comboStreak, 9);
    EXPECT_TRUE(hero->comboReady);
}

// The hit reaction stops the jump and the strikes, clears their flags and throws the body 2 away from the
// way it faces and 3 up; against the bound it goes straight up.
TEST_F(AiHeroTest, TheHitReactionStopsTheActionsAndThrowsTheBodyBack)
{
    Game_HeroTypeD_t* hero = Battle();
    const struct
    {
        bool left;
        float from, expected;
    } cases[] = {{true, 10.0f, 12.0f}, {false, 10.0f, 8.0f}, {false, 41.0f, 41.0f}};
    for (const auto& c : cases)
    {
        Place(c.from);
        Face(c.left);
        Frame();
        hero->attackStep1Running = true;
        hero->attackStep2Queued = true;
        hero->airFollowUpQueued = true;
        Call_Game_HeroTypeD_OnHurt(hero);
        EXPECT_FALSE(hero->attackStep1Running) << c.from;
        EXPECT_FALSE(hero->attackStep2Queued) << c.from;
        EXPECT_FALSE(hero->airFollowUpQueued) << c.from;
        EXPECT_TRUE(hero->jumpMover->active) << c.from;
        RunFor(0.2f);
        EXPECT_GT(At().y, 2.5f) << c.from;
        RunFor(0.6f);
        EXPECT_NEAR(At().x, c.expected, 0.1f) << c.from; // the arc lands where its last frame put it
        EXPECT_NEAR(At().y, 0.0f, 1e-4f) << c.from;
    }
}

// The end of the battle: finished, the knob centred; the frames then only zoom the camera in (3 a second
// while the size is 3.2 or more) and bring the time scale back up (3 x the frame time while below 1); the
// input no longer walks it.
TEST_F(AiHeroTest, TheFinishedBattleZoomsInAndRestoresTheTimeScale)
{
    Game_HeroTypeD_t* hero = Battle();
    GameObject* cameraObject = Unwrap(hero->cameraObject);
    ASSERT_NE(cameraObject, nullptr);
    auto* camera = static_cast<Camera*>(cameraObject->QueryComponentByClassID(Camera::kClassID));
    camera->SetOrthographicSize(3.5f);
    m_Knob->GetTransformPtr()->SetLocalPosition(Vector3f(44.0f, 0.0f, 0.0f));
    Call_Game_HeroTypeD_ResetForResult_Int32(hero, 2);
    EXPECT_TRUE(hero->finished);
    EXPECT_FLOAT_EQ(m_Knob->GetTransformPtr()->GetLocalPosition().x, 0.0f);
    Call_VornaEngine_Time_set_timeScale_Single(0.5f);
    hero->moveInput = 44.0f;
    Place(10.0f);
    Frame();
    // Both move by 3 x the frame time: the zoom by as much as the time scale climbs.
    const float zoomed = 3.5f - camera->GetOrthographicSize();
    EXPECT_GT(zoomed, 0.0f);
    EXPECT_NEAR(Call_VornaEngine_Time_get_timeScale() - 0.5f, zoomed, 1e-5f);
    EXPECT_FLOAT_EQ(At().x, 10.0f);
    for (int i = 0; i < 200; ++i)
        Frame();
    EXPECT_LT(camera->GetOrthographicSize(), 3.2f);
    EXPECT_GE(Call_VornaEngine_Time_get_timeScale(), 1.0f);
}

} // namespace ai_hero_tests

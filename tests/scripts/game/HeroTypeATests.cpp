// The standalone melee hero on a battle made in the test (a new game on the shipped tables): added to the
// battle manager object beside the battle's own melee hero, whose updates are switched off so that only the
// standalone hero drives the body. Its start-up and the skill spawner that plays for the object's hero base;
// the strike chain and the combo windows on its own flags; the components that only address a hero base
// (the body's relay, the skill spawner, the hit-landed message by name); its skill clocks, never restarted;
// the keys and the finished battle; the reset for the result. Times are worked out from the hero's own
// attack factor (the stats of the new game), frames are 0.02 s of the virtual clock.
#include "BattleFixture.h"

namespace hero_type_a_tests
{

using game_test::S;
using game_test::Utf8;

class HeroTypeATest : public HeroBattleTest
{
protected:
    void SetUp() override
    {
        HeroBattleTest::SetUp();
        PutEffect("effects/StandingStrike");
    }
    // The battle, then the standalone hero on the battle manager object; the battle's own hero stays on
    // the object with its updates off (or, with `keepHeroBase` false, is destroyed first). One frame runs
    // the standalone hero's start-up.
    Game_HeroTypeA_t* Standalone(bool keepHeroBase = true)
    {
        Battle(0);
        GameObject* manager = NamedObject("BattleManager");
        EXPECT_NE(manager, nullptr);
        if (keepHeroBase)
            Call_VornaEngine_Behaviour_set_enabled_Boolean(m_Hero, false);
        else
        {
            Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(m_Hero);
            m_Hero = nullptr;
        }
        m_A = Wrap<Game_HeroTypeA_t>(AddScript(*manager, "HeroTypeA"));
        Frame();
        m_A->leftBound = -4.0f;
        m_A->rightBound = 40.0f;
        return m_A;
    }
    void PressA() { Call_VornaEngine_MonoBehaviour_StartCoroutine_String(m_A, S("AttackInput")); }

    Game_HeroTypeA_t* m_A = nullptr;
};

// The start-up finds the same body, strike box, knob and slots as the battle's hero and reads the same
// skills; the spawner it adds is its own, playing for the object's hero base; without a hero base it plays
// for none, and a skill press then does nothing.
TEST_F(HeroTypeATest, TheStartUpFindsTheHerosPartsAndItsSpawnerPlaysForTheHeroBase)
{
    Game_HeroTypeA_t* a = Standalone();
    EXPECT_EQ(a->body, m_Hero->body);
    EXPECT_EQ(a->hitbox, m_Hero->hitbox);
    EXPECT_EQ(a->joystickKnob, m_Hero->joystickKnob);
    EXPECT_EQ(a->skill1Overlay, m_Hero->skill1Overlay);
    EXPECT_FLOAT_EQ(a->attackAnimSpeed, 2.0f - a->attackFactor);
    EXPECT_EQ(a->comboThreshold, 8);
    EXPECT_FLOAT_EQ(a->comboWindow, 0.4f);
    const int32_t ids[] = {a->skill1Id, a->skill2Id, a->skill3Id, a->skill4Id};
    const int32_t heroIds[] = {m_Hero->skill1Id, m_Hero->skill2Id, m_Hero->skill3Id, m_Hero->skill4Id};
    const float coolDowns[] = {a->skill1CoolDown, a->skill2CoolDown, a->skill3CoolDown, a->skill4CoolDown};
    const float heroCoolDowns[] = {m_Hero->skill1CoolDown, m_Hero->skill2CoolDown, m_Hero->skill3CoolDown, m_Hero->skill4CoolDown};
    for (int slot = 0; slot < 4; ++slot)
    {
        EXPECT_EQ(ids[slot], heroIds[slot]) << slot;
        EXPECT_FLOAT_EQ(coolDowns[slot], heroCoolDowns[slot]) << slot;
    }
    ASSERT_NE(a->skillSpawner, nullptr);
    EXPECT_NE(a->skillSpawner, m_Hero->skillSpawner);
    EXPECT_EQ(a->skillSpawner->hero, m_Hero);

    NextBattle();
    Game_HeroTypeA_t* alone = Standalone(false);
    ASSERT_NE(alone->skillSpawner, nullptr);
    EXPECT_EQ(alone->skillSpawner->hero, nullptr);
    alone->skill3Id = 201;
    alone->skill3CoolDown = alone->skill3Elapsed = 5.0f;
    {
        LogCapture log;
        Call_Game_HeroTypeA_UseSkill3(alone);
        Frame();
        EXPECT_EQ(log.Count("Exception"), 0) << log.Text();
    }
    EXPECT_EQ(CountNamed("effects/StandingStrike(Clone)"), 0);
}

// The strike chain on the standalone hero's own flags: a press starts the first strike (the strike box
// named for it), whose window opens af x (0.15 + 0.23) s later; presses during the strikes queue the second
// and the third, which run one after the other (af x 0.42 s each) and end with the first strike's window
// open. The battle's hero base is not touched.
TEST_F(HeroTypeATest, PressesChainTheThreeStrikesOnTheStandaloneHerosOwnFlags)
{
    Game_HeroTypeA_t* a = Standalone();
    const float af = a->attackFactor;
    PressA();
    EXPECT_TRUE(a->attackStep1Running);
    EXPECT_TRUE(a->attackInputLocked);
    EXPECT_EQ(HitName(), "HeroStrike");
    EXPECT_FALSE(m_Hero->attackStep1Running);
    Frame();
    PressA(); // within the 0.12 s lock: ignored
    EXPECT_FALSE(a->attackStep2Queued);
    RunFor(0.12f);
    PressA(); // during the first strike: the second queued
    EXPECT_TRUE(a->attackStep2Queued);
    RunFor(af * 0.38f - 0.14f + 0.08f);
    EXPECT_FALSE(a->attackStep1Running);
    EXPECT_FALSE(a->step2Window); // the queued second strike follows at once
    EXPECT_TRUE(a->attackStep2Queued);
    PressA(); // during the second: the third queued
    EXPECT_TRUE(a->attackStep3Queued);
    RunFor(af * 0.84f + 0.12f);
    EXPECT_FALSE(a->attackStep2Queued);
    EXPECT_FALSE(a->attackStep3Queued);
    EXPECT_TRUE(a->step1Window);
    RunFor(0.46f);
    EXPECT_FALSE(a->step1Window);
    EXPECT_FALSE(m_Hero->attackStep2Queued || m_Hero->attackStep3Queued || m_Hero->step1Window);
}

// The combo windows: after the first strike a press within 0.4 s starts the second strike at once; once
// the second's window has closed, a press starts the first strike again; a press while the skill animation
// plays only queues the second strike.
TEST_F(HeroTypeATest, APressInTheWindowContinuesTheComboAndAfterItStartsAgain)
{
    Game_HeroTypeA_t* a = Standalone();
    const float af = a->attackFactor;
    PressA();
    RunFor(af * 0.38f + 0.06f);
    ASSERT_FALSE(a->attackStep1Running);
    ASSERT_TRUE(a->step2Window);
    RunFor(0.2f);
    PressA(); // 0.2 s into the 0.4 s window
    EXPECT_FALSE(a->step2Window);
    EXPECT_TRUE(a->attackStep2Queued);
    RunFor(af * 0.42f + 0.06f);
    EXPECT_FALSE(a->attackStep2Queued);
    EXPECT_TRUE(a->step3Window);
    RunFor(0.44f); // the third's window closes unused
    EXPECT_FALSE(a->step3Window);
    PressA();
    EXPECT_TRUE(a->attackStep1Running);
    EXPECT_FALSE(a->attackStep3Queued);
    RunFor(af * 0.38f + 0.5f);

    Call_Game_HeroTypeA_PlaySkillAnimation(a);
    EXPECT_TRUE(a->skillAnimPlaying);
    RunFor(0.14f);
    PressA();
    EXPECT_TRUE(a->attackStep2Queued);
    EXPECT_FALSE(a->attackStep1Running);
    Call_Game_HeroTypeA_OnAnimationEvent_Int32(a, 7); // the skill animation's end starts the queued strike
    EXPECT_FALSE(a->skillAnimPlaying);
    RunFor(af * 0.42f + 0.06f);
    EXPECT_FALSE(a->attackStep2Queued);
    EXPECT_TRUE(a->step3Window);
}

// What addresses a hero base never sees the standalone hero: the body's relay hands the clip events to the
// hero base; the hit-landed message sent by name to the battle manager object reaches both; a skill pressed
// on the standalone hero plays for the hero base (its slot busy, its clock restarted), while the standalone
// hero's clock keeps counting, its overlay stays empty and its button pressable.
TEST_F(HeroTypeATest, TheComponentsReachTheHeroBaseAndTheStandaloneClocksAreNeverRestarted)
{
    Game_HeroTypeA_t* a = Standalone();
    a->comboStreak = 4;
    m_Hero->comboStreak = 4;
    GameObject* body = NamedObject("Body");
    ASSERT_NE(body, nullptr);
    auto* relay = Wrap<Game_AnimationEventRelay_t>(AddScript(*body, "AnimationEventRelay"));
    Call_Game_AnimationEventRelay_OnAnimationEvent_Int32(relay, 0);
    EXPECT_EQ(m_Hero->comboStreak, 0);
    EXPECT_EQ(a->comboStreak, 4);

    Call_VornaEngine_GameObject_SendMessage_String_VornaEngine_SendMessageOptions(Wrap<VornaEngine_GameObject_t>(NamedObject("BattleManager")),
                                                                                  S("RegisterHit"), 1);
    EXPECT_EQ(a->comboCount, 1);
    EXPECT_EQ(a->comboStreak, 5);
    EXPECT_EQ(m_Hero->comboCount, 1);

    // The standing strike (201) belongs in slot 3; both heroes have it there, ready.
    a->skill3Id = m_Hero->skill3Id = 201;
    a->skill3CoolDown = m_Hero->skill3CoolDown = 5.0f;
    a->skill3Elapsed = m_Hero->skill3Elapsed = 5.0f;
    RunFor(0.2f);
    Call_Game_HeroTypeA_UseSkill3(a);
    EXPECT_TRUE(m_Hero->skill3Busy);
    EXPECT_FLOAT_EQ(m_Hero->skill3Elapsed, 0.0f);
    EXPECT_FALSE(a->skill3Busy);
    EXPECT_EQ(CountNamed("effects/StandingStrike(Clone)"), 1);
    RunFor(1.0f);
    EXPECT_NEAR(a->skill3Elapsed, 5.0f + 0.2f + 1.0f, 0.03f);
    EXPECT_FLOAT_EQ(Call_Game_AtlasSprite_get_fillAmount(a->skill3Overlay), 0.0f);
    EXPECT_TRUE(SlotPressable(3));
    // A second press while the first still plays: the spawner refuses for its busy hero base.
    Call_Game_HeroTypeA_UseSkill3(a);
    EXPECT_EQ(CountNamed("effects/StandingStrike(Clone)"), 1);
    RunFor(1.0f); // the strike's 1.8 s are over
    EXPECT_FALSE(m_Hero->skill3Busy);
    EXPECT_FLOAT_EQ(m_Hero->skill3Elapsed, 0.0f); // the hero base's updates are off: its clock stands
    EXPECT_FLOAT_EQ(Call_Game_AtlasSprite_get_fillAmount(a->skill3Overlay), 0.0f);
}

// The keys: A down puts the knob to the left, read as the input on the next frame (no facing of the input
// is kept); D down in the frame A goes up leaves it to the right; Space starts the standalone hero's own
// attack input. While the battle is over no key acts and the camera zooms in to just under 3.2.
TEST_F(HeroTypeATest, KeysMoveTheKnobAndStrikeAndTheFinishedBattleTakesNoInput)
{
    Game_HeroTypeA_t* a = Standalone();
    auto knobX = [&] { return m_Knob->GetTransformPtr()->GetLocalPosition().x; };
    auto key = [&](int code, bool down) { m_Input->SetKeyPressed(code, down); };
    key(97, true);
    Frame();
    m_Input->EndFrame();
    EXPECT_FLOAT_EQ(knobX(), -44.0f);
    EXPECT_FLOAT_EQ(a->moveInput, 0.0f);
    key(97, false);
    key(100, true);
    Frame();
    m_Input->EndFrame();
    EXPECT_FLOAT_EQ(knobX(), 44.0f);
    EXPECT_FLOAT_EQ(a->moveInput, -44.0f);
    EXPECT_TRUE(a->bodySprite->Flip); // facing the previous frame's input
    key(100, false);
    Frame();
    m_Input->EndFrame();
    EXPECT_FLOAT_EQ(knobX(), 0.0f);
    RunFor(0.2f);
    key(32, true);
    Frame();
    m_Input->EndFrame();
    key(32, false);
    EXPECT_TRUE(a->attackStep1Running);
    EXPECT_FALSE(m_Hero->attackStep1Running);
    RunFor(a->attackFactor * 0.38f + 0.5f);

    auto* camera = IsInst_VornaEngine_Camera(reinterpret_cast<zentu::vm::ManagedObject*>(
        Call_VornaEngine_GameObject_GetComponent_System_Type(a->cameraObject, game::TypeObjectOf(zentu::gen::kType_VornaEngine_Camera))));
    ASSERT_NE(camera, nullptr);
    Call_VornaEngine_Camera_set_orthographicSize_Single(camera, 4.0f);
    m_Screen->battleOver = true;
    key(32, true);
    key(97, true);
    Frame();
    m_Input->EndFrame();
    EXPECT_FALSE(a->attackStep1Running);
    EXPECT_FLOAT_EQ(knobX(), 0.0f);
    RunFor(0.4f); // (4 - 3.2) / 3 = 0.27 s of zoom, then it stops
    const float size = Call_VornaEngine_Camera_get_orthographicSize(camera);
    EXPECT_LT(size, 3.2f);
    EXPECT_GT(size, 3.2f - 3.0f * 0.02f - 1e-4f);
    key(32, false);
    key(97, false);
    m_Input->EndFrame();
}

// The reset for the result, in either mode: every strike stopped and its flag and window cleared, the knob
// centred and the body back on the ground in 0.3 s (the poses need the body's Animator controller: the
// session shows them).
TEST_F(HeroTypeATest, TheResetForTheResultStopsTheStrikesAndGroundsTheBody)
{
    Game_HeroTypeA_t* a = Standalone();
    for (int mode : {2, 1})
    {
        PressA();
        RunFor(0.14f);
        PressA();
        ASSERT_TRUE(a->attackStep1Running && a->attackStep2Queued) << mode;
        m_Player->GetTransformPtr()->SetLocalPosition(Vector3f(3.0f, 1.5f, 0.0f));
        Knob(44.0f);
        Call_Game_HeroTypeA_ResetForResult_Int32(a, mode);
        EXPECT_FALSE(a->attackStep1Running || a->attackStep2Queued || a->step1Window || a->step2Window || a->step3Window) << mode;
        EXPECT_FLOAT_EQ(m_Knob->GetTransformPtr()->GetLocalPosition().x, 0.0f);
        RunFor(0.34f);
        EXPECT_NEAR(BodyY(), 0.0f, 1e-3f) << mode;
        EXPECT_FALSE(a->attackStep2Queued) << mode; // the stopped strikes never chain on
        RunFor(0.5f);
    }
}

} // namespace hero_type_a_tests

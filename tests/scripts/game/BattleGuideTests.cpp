// The tutorial guide and the battle's two cut-ins on a battle made in the test (a new game on the shipped
// tables and texts, stage 101 at tier 1): the guide's pages in their order, what each shows and when its
// box may be tapped, the guide's close that records the tutorial and starts the battle, and a later
// battle that opens no guide; the stage dialogue of stage 102 (two lines, the meadow's speaker) paged
// through at the player's frontier only, and played by the opening of that stage before the battle starts; the camera's pan to the director's focus and the battle handed
// back after it. Frames are 0.02 s; every time is checked a few frames away from the step it expects.
#include "BattleFixture.h"

namespace battle_guide_tests
{

using game_test::S;
using game_test::Utf8;

class BattleGuideTest : public HeroBattleTest
{
protected:
    void SetUp() override
    {
        HeroBattleTest::SetUp();
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(S("battle.TutorialDone"));
        Call_Game_GameState_set_Experience_Int64(0);
        Call_Game_GameState_set_ModeSlot_Int32(0);
        // Nothing equipped: the player's figure here has none of the item slots the start dresses.
        Call_Game_GameState_StoreSavedTable_String_Int32(State(), S("<Rows></Rows>"), 4);
        // The guide is the opening's.
        m_RunOpening = true;
    }
    void TearDown() override
    {
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(S("battle.TutorialDone"));
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(S("battle.BattlesStarted"));
        Call_Game_GameState_set_FlagB_Boolean(false);
        HeroBattleTest::TearDown();
        Statics_Game_VCTouchTracker()->instance = nullptr;
    }
    // The guide and the dialogue panel as the sample data has them, the HUD and the far camera.
    void AddUi(GameObject& ui) override
    {
        m_Hud = &Part(ui, "HUD", "Panel");
        Part(Part(*m_Hud, "Centre"), "Clock", "UILabel");
        m_Guide = &Part(ui, "Guide", nullptr, false);
        for (const char* name : {"BoxA", "BoxB", "BoxC", "BoxD", "BoxE", "BoxF", "BoxG"})
        {
            GameObject& box = Part(*m_Guide, name, nullptr, false);
            Part(box, "Text", "UILabel");
            if (std::string(name) != "BoxA")
            {
                std::string error;
                EXPECT_NE(CreateAndAttachComponent(box, BoxCollider::kClassID, nullptr, nullptr, &error), nullptr) << error;
            }
            m_Boxes[name[3] - 'A'] = &box;
        }
        Part(*m_Boxes[2], "Extra1", "UILabel");
        Part(*m_Boxes[2], "Extra2", "UILabel");
        Part(*m_Boxes[3], "Count", "UILabel");
        m_Notice = &Part(ui, "Notice", "Panel", false);
        m_Line = &Part(*m_Notice, "Text", "UILabel");
        m_Speaker = &Part(*m_Notice, "Speaker", "UILabel");
        m_Portrait = &Part(*m_Notice, "Portrait", "AtlasSprite");
        m_Next = &Part(*m_Notice, "Next");
        // The event's reward panel (found in event mode only).
        m_Reward = &Part(ui, "RewardPanel", "Panel", false);
        // The touch controls the opening turns off and on, where a test asks for them.
        if (m_WithTouchTracker)
            m_Tracker = AddScript(*ui.GetTransformPtr()->Find("Controls")->GetGameObjectPtr(), "VCTouchTracker", -300);
        GameObject& far = NewGameObject();
        far.SetName("BattleFarCamera");
        far.GetTransformPtr()->SetLocalPosition(Vector3f(3.2f, -150.0f, -33.0f));
        m_Far = &far;
    }
    GameObject& Box(char letter) { return *m_Boxes[letter - 'A']; }
    static bool Tappable(GameObject& box)
    {
        auto* collider = static_cast<Collider*>(box.QueryComponentByClassID(BoxCollider::kClassID));
        return collider != nullptr && collider->GetEnabled();
    }
    static std::string LabelOf(GameObject& object)
    {
        auto* label = reinterpret_cast<Game_UILabel_t*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
            Wrap<VornaEngine_GameObject_t>(&object), game::TypeObjectOf(zentu::gen::kType_Game_UILabel)));
        return label == nullptr ? "<no label>" : Utf8(Call_Game_UILabel_get_text(label));
    }
    static std::string TextOf(GameObject& box)
    {
        Transform* text = box.GetTransformPtr()->Find("Text");
        return text == nullptr ? "<no text>" : LabelOf(*text->GetGameObjectPtr());
    }
    void Start(const char* coroutine) { Call_VornaEngine_MonoBehaviour_StartCoroutine_String(m_Screen, S(coroutine)); }
    // The shown guide boxes, as letters in order.
    std::string ShownBoxes()
    {
        std::string shown;
        for (char letter = 'A'; letter <= 'G'; ++letter)
            if (Box(letter).IsActive())
                shown += letter;
        return shown;
    }
    static int TutorialDone() { return Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(S("battle.TutorialDone"), -1); }
    // A battle whose opening has handed over (the tutorial done before).
    void HandedOverBattle()
    {
        Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("battle.TutorialDone"), 1);
        Battle(0);
        RunFor(5.0f);
        ASSERT_FALSE(m_Guide->IsActive());
        ASSERT_FALSE(m_Screen->clockPaused);
    }
    // The battle camera's local position.
    VornaEngine_Vector3_t Camera() const
    {
        return Call_VornaEngine_Transform_get_localPosition(Call_VornaEngine_GameObject_get_transform(m_Screen->battleCamera));
    }

    // The opening of stage 102 (two dialogue lines) with the touch controls, the dialogue cleared under or
    // paged through.
    void OpeningUnderDialogue(bool cleared)
    {
        auto started = [] { return Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(S("battle.BattlesStarted"), 0); };
        Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("battle.TutorialDone"), 1);
        Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("battle.BattlesStarted"), 4);
        Call_Game_GameState_set_CurrentStage_Int32(102);
        Call_Game_GameState_set_UnlockedStage_Int32(102);
        Call_Game_GameState_set_StageTier_Int32(1);
        Call_Game_GameState_set_TierLimit_Int32(1);
        m_WithTouchTracker = true;
        Battle(0);
        ASSERT_NE(m_Tracker, nullptr);
        m_Screen->stageDirector = m_Director;
        m_Screen->enemiesActive = false;
        RunFor(5.0f);
        ASSERT_TRUE(m_Notice->IsActive());
        EXPECT_FALSE(m_Tracker->GetEnabled());
        EXPECT_FALSE(m_Screen->positionMapBegun);
        EXPECT_EQ(started(), 4);
        if (cleared)
            Call_Game_StageDirector_OnBossDefeated(m_Director);
        else
        {
            Start("ShowNextDialogueLine");
            RunFor(0.6f);
            Start("ShowNextDialogueLine");
        }
        RunFor(4.0f);
        EXPECT_FALSE(m_Notice->IsActive());
        EXPECT_EQ(m_Tracker->GetEnabled(), !cleared);
        EXPECT_EQ(m_Screen->positionMapBegun, !cleared);
        EXPECT_EQ(started(), cleared ? 4 : 5);
    }

    // An event battle (event 1, stage 20001) on a game state whose current stage the test sets, the tutorial
    // done, three battles counted as started and the touch controls; the opening runs.
    void EventBattle(int32_t currentStage)
    {
        Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("battle.TutorialDone"), 1);
        Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("battle.BattlesStarted"), 3);
        Call_Game_GameState_set_FlagB_Boolean(true);
        Call_Game_GameState_set_IntB_Int32(1);
        Call_Game_GameState_set_CurrentStage_Int32(currentStage);
        Call_Game_GameState_set_UnlockedStage_Int32(102);
        Call_Game_GameState_set_StageTier_Int32(1);
        Call_Game_GameState_set_TierLimit_Int32(1);
        m_WithTouchTracker = true;
        Battle(0);
        ASSERT_NE(m_Tracker, nullptr);
        m_Screen->stageDirector = m_Director;
        m_Screen->enemiesActive = false;
    }
    // The director running its clear's sequences on the screen (idle until here, as the other tests' battles
    // keep it; its start, which finds the screen in the scene, has not run).
    void RunDirector()
    {
        Call_VornaEngine_Behaviour_set_enabled_Boolean(m_Director, true);
        m_Director->battleScreen = m_Screen;
    }
    static int32_t BattlesStarted() { return Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(S("battle.BattlesStarted"), 0); }
    // The death of one of the director's enemies, reported as an enemy reports it (0.1 s before it goes).
    void ReportDeath()
    {
        System_Collections_ArrayList_t* report = New_System_Collections_ArrayList();
        Call_System_Collections_ArrayList_Add_Object(
            report, reinterpret_cast<zentu::vm::ManagedObject*>(Wrap<VornaEngine_GameObject_t>(&NewGameObject())));
        Call_System_Collections_ArrayList_Add_Object(report, game::BoxFloat(0.1f));
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(m_Director, S("OnEnemyKilled"),
                                                                    reinterpret_cast<zentu::vm::ManagedObject*>(report));
    }

    GameObject* m_Reward = nullptr;
    bool m_WithTouchTracker = false;
    MonoBehaviour* m_Tracker = nullptr;
    GameObject* m_Hud = nullptr;
    GameObject* m_Guide = nullptr;
    GameObject* m_Boxes[7] = {};
    GameObject* m_Notice = nullptr;
    GameObject* m_Line = nullptr;
    GameObject* m_Speaker = nullptr;
    GameObject* m_Portrait = nullptr;
    GameObject* m_Next = nullptr;
    GameObject* m_Far = nullptr;
};

// A new player's opening puts up the first page (A over B, B tappable a second after it shows); each tap's
// step then takes its page down, shows the next 0.4 s later with its tappable box off for a second; box C
// is never tappable and D counts the saved potions, uncapped.
TEST_F(BattleGuideTest, TheGuidesPagesComeInOrderEachTappableOnlyASecondAfterItShows)
{
    Call_Game_GameState_set_RewardType10Count_Int32(250);
    Battle(0);
    // The opening opens the guide 2.6 s in (0.8 + 1.3 + the hand-over's frame + 0.5), its page 0.8 s later.
    RunFor(3.3f);
    EXPECT_TRUE(m_Guide->IsActive());
    EXPECT_EQ(ShownBoxes(), "");
    EXPECT_TRUE(m_Screen->clockPaused);
    RunFor(0.2f);
    EXPECT_EQ(ShownBoxes(), "AB");
    EXPECT_EQ(TextOf(Box('A')), "Welcome to your first battle!");
    EXPECT_EQ(TextOf(Box('B')), "Tap here to learn the controls.");
    EXPECT_FALSE(Tappable(Box('B')));
    RunFor(1.0f);
    EXPECT_TRUE(Tappable(Box('B')));

    Start("ShowGuideStep2");
    EXPECT_EQ(ShownBoxes(), "");
    RunFor(0.3f);
    EXPECT_EQ(ShownBoxes(), "");
    RunFor(0.2f);
    EXPECT_EQ(ShownBoxes(), "CD");
    EXPECT_EQ(TextOf(Box('C')), "Move with the stick on the left.");
    EXPECT_EQ(LabelOf(*Box('C').GetTransformPtr()->Find("Extra1")->GetGameObjectPtr()), "Attack with the big button.");
    EXPECT_EQ(LabelOf(*Box('C').GetTransformPtr()->Find("Extra2")->GetGameObjectPtr()), "Jump and dash with the small ones.");
    EXPECT_EQ(TextOf(Box('D')), "Potions heal you. You have:");
    EXPECT_EQ(LabelOf(*Box('D').GetTransformPtr()->Find("Count")->GetGameObjectPtr()), "250");
    EXPECT_FALSE(Tappable(Box('C')));
    EXPECT_FALSE(Tappable(Box('D')));
    RunFor(0.8f);
    EXPECT_FALSE(Tappable(Box('D'))) << "a tap on D within a second of its showing does nothing";
    RunFor(0.3f);
    EXPECT_TRUE(Tappable(Box('D')));
    EXPECT_FALSE(Tappable(Box('C')));

    const struct
    {
        const char* step;
        char shows;
        const char* text;
    } steps[] = {{"ShowGuideStep3", 'E', "Skills fill up as you fight."},
                 {"ShowGuideStep4", 'F', "Beat every wave before time runs out."},
                 {"ShowGuideStep5", 'G', "Good luck! Tap to begin."}};
    for (const auto& s : steps)
    {
        Start(s.step);
        EXPECT_EQ(ShownBoxes(), "") << s.step;
        RunFor(0.5f);
        EXPECT_EQ(ShownBoxes(), std::string(1, s.shows)) << s.step;
        EXPECT_EQ(TextOf(Box(s.shows)), s.text) << s.step;
        EXPECT_FALSE(Tappable(Box(s.shows))) << s.step;
        RunFor(1.1f);
        EXPECT_TRUE(Tappable(Box(s.shows))) << s.step;
        EXPECT_TRUE(m_Screen->clockPaused) << s.step;
        EXPECT_TRUE(m_Guide->IsActive()) << s.step;
    }
    EXPECT_EQ(TutorialDone(), -1);
}

// The close: G down at once, the guide away and the clock free 0.3 s later, the tutorial recorded and the
// battle going half a second after that; a later battle's opening opens no guide and hands over.
TEST_F(BattleGuideTest, ClosingTheGuideRecordsTheTutorialAndALaterBattleOpensNoGuide)
{
    Battle(0);
    RunFor(5.0f);
    ASSERT_EQ(ShownBoxes(), "AB");
    for (const char* step : {"ShowGuideStep2", "ShowGuideStep3", "ShowGuideStep4", "ShowGuideStep5"})
    {
        Start(step);
        RunFor(1.6f);
    }
    ASSERT_EQ(ShownBoxes(), "G");
    m_Screen->enemiesActive = false;
    Start("CloseGuide");
    EXPECT_EQ(ShownBoxes(), "");
    RunFor(0.2f);
    EXPECT_TRUE(m_Guide->IsActive());
    EXPECT_TRUE(m_Screen->clockPaused);
    RunFor(0.2f);
    EXPECT_FALSE(m_Guide->IsActive());
    EXPECT_FALSE(m_Screen->clockPaused);
    EXPECT_EQ(TutorialDone(), -1);
    EXPECT_TRUE(m_Screen->autoSuspended);
    RunFor(0.6f);
    EXPECT_EQ(TutorialDone(), 1);
    EXPECT_FALSE(m_Screen->autoSuspended);
    EXPECT_TRUE(m_Screen->enemiesActive);

    TearDownBattle();
    Battle(0);
    RunFor(5.0f);
    EXPECT_FALSE(m_Guide->IsActive());
    EXPECT_EQ(ShownBoxes(), "");
    EXPECT_FALSE(m_Screen->clockPaused);
}

// A new player's battle under a demonstration's caption (a demonstration loads the battle scene and plays it,
// its caption kept across the load) opens no guide: the opening hands over, the clock runs, and the tutorial
// stays for the player's own first battle.
TEST_F(BattleGuideTest, ADemonstrationsBattleOpensNoGuide)
{
    NewGameObject().SetName("Demo Caption");
    Battle(0);
    RunFor(5.0f);
    EXPECT_FALSE(m_Guide->IsActive());
    EXPECT_EQ(ShownBoxes(), "");
    EXPECT_FALSE(m_Screen->clockPaused);
    EXPECT_FALSE(m_Screen->autoSuspended);
    EXPECT_EQ(TutorialDone(), -1);
}

// A step started out of order hides its boxes (already hidden ones too) and shows its own.
TEST_F(BattleGuideTest, AStepOutOfOrderStillShowsItsOwnBox)
{
    Battle(0);
    RunFor(5.0f);
    ASSERT_EQ(ShownBoxes(), "AB");
    Start("ShowGuideStep4");
    RunFor(0.5f);
    EXPECT_EQ(ShownBoxes(), "ABF");
    EXPECT_EQ(TextOf(Box('F')), "Beat every wave before time runs out.");
}

// Stage 102 at tier 1 at the player's frontier: the meadow's speaker and line 1, the next button 1.5 s in;
// each tap a line on, the tap after the last finishing the dialogue with the last line still up, and the
// panel closing at the next poll with the battle going again.
TEST_F(BattleGuideTest, TheStageDialoguePagesThroughItsLinesAndGivesTheBattleBack)
{
    HandedOverBattle();
    Call_Game_GameState_set_CurrentStage_Int32(102);
    Call_Game_GameState_set_TierLimit_Int32(1);
    Call_Game_GameState_set_UnlockedStage_Int32(102);
    Start("ShowStageDialogue");
    EXPECT_TRUE(m_Notice->IsActive());
    EXPECT_FALSE(m_Hud->IsActive());
    EXPECT_TRUE(m_Screen->clockPaused);
    EXPECT_TRUE(m_Screen->autoSuspended);
    EXPECT_EQ(m_Screen->dialogueLine, 1);
    EXPECT_EQ(LabelOf(*m_Line), "The meadow hides danger (1/2).");
    EXPECT_EQ(LabelOf(*m_Speaker), "Meadow");
    auto* portrait = reinterpret_cast<Game_AtlasSprite_t*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
        Wrap<VornaEngine_GameObject_t>(m_Portrait), game::TypeObjectOf(zentu::gen::kType_Game_AtlasSprite)));
    EXPECT_EQ(Utf8(Call_Game_AtlasSprite_get_spriteName(portrait)), "info.meadow");
    EXPECT_FALSE(m_Next->IsActive());
    RunFor(1.4f);
    EXPECT_FALSE(m_Next->IsActive());
    RunFor(0.2f);
    EXPECT_TRUE(m_Next->IsActive());

    Start("ShowNextDialogueLine");
    EXPECT_FALSE(m_Next->IsActive());
    EXPECT_EQ(m_Screen->dialogueLine, 2);
    EXPECT_EQ(LabelOf(*m_Line), "The meadow hides danger (2/2).");
    RunFor(0.6f);
    EXPECT_TRUE(m_Next->IsActive());
    EXPECT_TRUE(m_Notice->IsActive());
    EXPECT_FALSE(m_Screen->noticeAcknowledged);

    Start("ShowNextDialogueLine");
    EXPECT_TRUE(m_Screen->noticeAcknowledged);
    EXPECT_EQ(LabelOf(*m_Line), "The meadow hides danger (2/2).");
    // The panel closes within a poll (0.2 s) and two frames of the last tap.
    RunFor(0.3f);
    EXPECT_FALSE(m_Notice->IsActive());
    EXPECT_TRUE(m_Hud->IsActive());
    EXPECT_FALSE(m_Screen->clockPaused);
    EXPECT_FALSE(m_Screen->autoSuspended);
}

// The opening of a stage whose stage information has dialogue lines (102 at tier 1, two lines) plays them at
// its hand-over, 2.1 s in: the enemies held, the camera still held and the clock paused until the last line
// is paged past; then the opening hands the battle over (stage 101, without lines, hands over at once: the
// other tests' battles).
TEST_F(BattleGuideTest, TheOpeningOfAStageWithDialoguePlaysItBeforeTheBattleStarts)
{
    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("battle.TutorialDone"), 1);
    Call_Game_GameState_set_CurrentStage_Int32(102);
    Call_Game_GameState_set_UnlockedStage_Int32(102);
    Call_Game_GameState_set_StageTier_Int32(1);
    Call_Game_GameState_set_TierLimit_Int32(1);
    Battle(0);
    // As the scene starts the battle: the enemies wait for the opening's hand-over.
    m_Screen->enemiesActive = false;
    RunFor(2.0f);
    EXPECT_FALSE(m_Notice->IsActive());
    RunFor(3.0f);
    ASSERT_TRUE(m_Notice->IsActive());
    EXPECT_EQ(LabelOf(*m_Line), "The meadow hides danger (1/2).");
    EXPECT_FALSE(m_Screen->enemiesActive);
    EXPECT_TRUE(m_Screen->cameraHold);
    EXPECT_TRUE(m_Screen->clockPaused);
    // Left alone the dialogue waits for the player.
    RunFor(10.0f);
    EXPECT_TRUE(m_Notice->IsActive());
    EXPECT_FALSE(m_Screen->enemiesActive);
    Start("ShowNextDialogueLine");
    RunFor(0.6f);
    EXPECT_EQ(LabelOf(*m_Line), "The meadow hides danger (2/2).");
    Start("ShowNextDialogueLine");
    RunFor(0.3f);
    EXPECT_FALSE(m_Notice->IsActive());
    EXPECT_TRUE(m_Screen->enemiesActive);
    EXPECT_FALSE(m_Screen->cameraHold);
    EXPECT_FALSE(m_Screen->clockPaused);
}

// A stage cleared while the opening's dialogue shows (the boss struck down under it) ends the stage there: the
// dialogue closes at its next poll and the opening stops; the touch controls stay off, the position map does not
// start and the battle is not counted as started, however long the clear's sequence then runs. Without the
// clear, the same opening turns all three on once the last line is paged past.
TEST_F(BattleGuideTest, AClearDuringTheOpeningsDialogueEndsTheOpening) { OpeningUnderDialogue(true); }
TEST_F(BattleGuideTest, TheOpeningsDialoguePagedThroughHandsTheBattleOver) { OpeningUnderDialogue(false); }

// An event battle plays no stage dialogue, even where the game state's current stage still names a story stage
// at the player's frontier (102 at tier 1, two lines, which the same opening of a story battle plays: the test
// above): the opening hands the battle over 2.6 s in, the clock running, and the dialogue started by name ends
// at once.
TEST_F(BattleGuideTest, AnEventBattlePlaysNoStageDialogue)
{
    EventBattle(102);
    RunFor(3.0f);
    EXPECT_FALSE(m_Notice->IsActive());
    EXPECT_TRUE(m_Screen->enemiesActive);
    EXPECT_FALSE(m_Screen->cameraHold);
    EXPECT_FALSE(m_Screen->clockPaused);
    EXPECT_TRUE(m_Tracker->GetEnabled());
    EXPECT_TRUE(m_Screen->positionMapBegun);
    EXPECT_EQ(BattlesStarted(), 4);
    Start("ShowStageDialogue");
    RunFor(0.1f);
    EXPECT_FALSE(m_Notice->IsActive());
    EXPECT_FALSE(m_Screen->clockPaused);
    EXPECT_FALSE(m_Screen->autoSuspended);
}

// The event's last enemy struck down while the opening still runs (2.3 s in: the hand-over has begun, the
// opening waits its half second) ends the stage as a story clear does: the touch controls stay off, the position
// map does not start and the battle is not counted as started. The event's own clear runs once: its banner,
// then 4 s after the clear the reward panel for a win, no story progress (the unlocked stage kept, no stage
// result); a kill after it starts no second clear.
TEST_F(BattleGuideTest, AnEventClearDuringTheOpeningEndsTheOpening)
{
    EventBattle(20001);
    RunFor(2.3f);
    ASSERT_FALSE(m_Tracker->GetEnabled());
    RunDirector();
    m_Director->liveEnemies = 1;
    ReportDeath();
    EXPECT_TRUE(m_Director->stageCleared);
    RunFor(3.0f);
    EXPECT_FALSE(m_Tracker->GetEnabled());
    EXPECT_FALSE(m_Screen->positionMapBegun);
    EXPECT_EQ(BattlesStarted(), 3);
    EXPECT_FALSE(m_Reward->IsActive());
    RunFor(1.2f);
    EXPECT_TRUE(m_Reward->IsActive());
    EXPECT_TRUE(m_Screen->rewardWon);
    EXPECT_FALSE(m_Tracker->GetEnabled());
    EXPECT_EQ(Call_Game_GameState_get_UnlockedStage(), 102);
    EXPECT_EQ(Call_Game_GameState_get_CurrentStage(), 20001);
    EXPECT_FALSE(m_Director->resultFlag);
    // Put away (as the claim puts it away for the exit panel), the reward panel stays away after another kill.
    m_Reward->Deactivate(kNormalDeactivate);
    ReportDeath();
    RunFor(5.0f);
    EXPECT_FALSE(m_Reward->IsActive());
    EXPECT_EQ(BattlesStarted(), 3);
}

// A new player's opening shows the guide's first page 3.4 s in. An event's last enemy struck down while it
// shows (4 s in) closes the guide unread with the clear's hiding of the controls: the touch controls stay off,
// the position map does not start, the battle is not counted as started and the tutorial is not recorded as
// done, so the next battle opens the guide again.
TEST_F(BattleGuideTest, AnEventClearUnderTheGuideClosesItUnread)
{
    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("battle.BattlesStarted"), 3);
    Call_Game_GameState_set_FlagB_Boolean(true);
    Call_Game_GameState_set_IntB_Int32(1);
    Call_Game_GameState_set_CurrentStage_Int32(20001);
    m_WithTouchTracker = true;
    Battle(0);
    ASSERT_NE(m_Tracker, nullptr);
    m_Screen->stageDirector = m_Director;
    m_Screen->enemiesActive = false;
    RunFor(4.0f);
    ASSERT_TRUE(m_Guide->IsActive());
    ASSERT_EQ(ShownBoxes(), "AB");
    RunDirector();
    m_Director->liveEnemies = 1;
    ReportDeath();
    RunFor(0.1f);
    EXPECT_FALSE(m_Guide->IsActive());
    RunFor(5.0f);
    EXPECT_FALSE(m_Guide->IsActive());
    EXPECT_FALSE(m_Tracker->GetEnabled());
    EXPECT_FALSE(m_Screen->positionMapBegun);
    EXPECT_EQ(BattlesStarted(), 3);
    EXPECT_EQ(TutorialDone(), -1);
    EXPECT_TRUE(m_Reward->IsActive());
}

// The guide's close under way (its last page tapped) as the stage's boss falls: the guide goes, and the close
// does not give the touch controls back under the clear.
TEST_F(BattleGuideTest, TheGuidesCloseUnderAClearGivesNoControlsBack)
{
    m_WithTouchTracker = true;
    Battle(0);
    ASSERT_NE(m_Tracker, nullptr);
    m_Screen->stageDirector = m_Director;
    RunFor(4.0f);
    ASSERT_TRUE(m_Guide->IsActive());
    ASSERT_FALSE(m_Tracker->GetEnabled());
    RunDirector();
    Start("CloseGuide");
    Call_Game_StageDirector_OnBossDefeated(m_Director);
    // The clear's slow half second (at a time scale of 0.3), then a second to its hiding of the controls.
    RunFor(3.0f);
    EXPECT_FALSE(m_Guide->IsActive());
    EXPECT_FALSE(m_Tracker->GetEnabled());
}

// The dialogue plays only at the frontier: an earlier stage or tier shows nothing; a stage above the unlocked
// one with the tier at its limit plays, and a stage key of no lines (1051, 1012: 0) still shows line 1, the
// first tap finishing it.
TEST_F(BattleGuideTest, TheStageDialoguePlaysOnlyAtThePlayersFrontier)
{
    HandedOverBattle();
    const struct
    {
        int stage, tier, tierLimit, unlocked;
        bool plays;
        int lines; // the stage info table's line count of the stage key
    } cases[] = {{102, 1, 1, 103, false, 2}, {102, 1, 2, 102, false, 2}, {105, 1, 1, 101, true, 0}, {111, 1, 1, 105, true, 2}, {101, 2, 2, 101, true, 0}};
    for (const auto& c : cases)
    {
        Call_Game_GameState_set_CurrentStage_Int32(c.stage);
        Call_Game_GameState_set_StageTier_Int32(c.tier);
        Call_Game_GameState_set_TierLimit_Int32(c.tierLimit);
        Call_Game_GameState_set_UnlockedStage_Int32(c.unlocked);
        Start("ShowStageDialogue");
        EXPECT_EQ(m_Notice->IsActive(), c.plays) << c.stage << " " << c.tier;
        EXPECT_EQ(m_Screen->clockPaused, c.plays) << c.stage << " " << c.tier;
        if (!c.plays)
            continue;
        RunFor(1.6f);
        Start("ShowNextDialogueLine");
        EXPECT_EQ(m_Screen->noticeAcknowledged, c.lines == 0) << c.stage << " " << c.tier;
        if (c.lines == 2)
        {
            RunFor(0.6f);
            Start("ShowNextDialogueLine");
        }
        RunFor(0.3f);
        EXPECT_FALSE(m_Notice->IsActive()) << c.stage << " " << c.tier;
        EXPECT_FALSE(m_Screen->clockPaused) << c.stage << " " << c.tier;
    }
}

// The pan to a focus at x 20: the camera (from x 4.2) to (17, 1) and the far view to x 20 (its height, -150
// after the opening, kept) over 1.5 s,
// held there; the camera's follow back at 3 s, the clock and the HUD at 3.8 s, the player's collider and
// the enemies at 4.3 s.
TEST_F(BattleGuideTest, ThePanGlidesTheCamerasToTheFocusAndHandsTheBattleBack)
{
    HandedOverBattle();
    std::string error;
    auto* collider = static_cast<Collider*>(CreateAndAttachComponent(*m_Player, BoxCollider::kClassID, nullptr, nullptr, &error));
    ASSERT_NE(collider, nullptr) << error;
    // The screen here wakes before the director is added; in the scene both are there at its wake-up.
    m_Screen->stageDirector = m_Director;
    m_Director->focusPosition = VornaEngine_Vector3_t{20.0f, 0.5f, 0.0f};
    Start("PanToFocus");
    m_Director->focusPosition = VornaEngine_Vector3_t{-50.0f, 0.0f, 0.0f}; // copied when the pan starts
    EXPECT_TRUE(m_Screen->clockPaused);
    EXPECT_TRUE(m_Screen->cameraHold);
    EXPECT_TRUE(m_Screen->autoSuspended);
    EXPECT_FALSE(m_Screen->enemiesActive);
    EXPECT_FALSE(collider->GetEnabled());
    EXPECT_FALSE(m_Hud->IsActive());
    RunFor(0.7f);
    EXPECT_GT(Camera().x, 4.3f);
    EXPECT_LT(Camera().x, 16.9f);
    RunFor(1.0f);
    EXPECT_NEAR(Camera().x, 17.0f, 1e-3f);
    EXPECT_NEAR(Camera().y, 1.0f, 1e-3f);
    EXPECT_NEAR(m_Far->GetTransformPtr()->GetLocalPosition().x, 20.0f, 1e-3f);
    EXPECT_NEAR(m_Far->GetTransformPtr()->GetLocalPosition().y, -150.0f, 1e-3f);
    RunFor(1.2f); // 2.9 s
    EXPECT_TRUE(m_Screen->cameraHold);
    RunFor(0.2f); // 3.1 s
    EXPECT_FALSE(m_Screen->cameraHold);
    EXPECT_TRUE(m_Screen->clockPaused);
    RunFor(0.8f); // 3.9 s
    EXPECT_FALSE(m_Screen->clockPaused);
    EXPECT_TRUE(m_Hud->IsActive());
    EXPECT_FALSE(m_Screen->enemiesActive);
    EXPECT_FALSE(collider->GetEnabled());
    RunFor(0.5f); // 4.4 s
    EXPECT_TRUE(collider->GetEnabled());
    EXPECT_TRUE(m_Screen->enemiesActive);
    EXPECT_FALSE(m_Screen->autoSuspended);
}

} // namespace battle_guide_tests

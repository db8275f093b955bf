// The battle screen on the shipped tables (stage 101 at tier 1: a time limit of 180 s): the hero added by the
// saved hero kind (an unknown kind gives the first kind); the opening that starts the clock and counts the
// battle once; the clock counting scaled time, held by a pause and going on after the resume; a pause that
// comes twice or after the battle's end; the time-up at the first clock write after the limit; leaving for
// the menu scene with the menu's own music and the battle's progress reported; the fixed captions in the
// player's language; the one-time stage hint, its two buttons and the slide-in it starts; the stage's backdrop.
#include "SceneFlowFixture.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"

namespace battle_screen_tests
{

using game_test::S;

class BattleScreenTest : public SceneFlowTest
{
protected:
    void SetUp() override
    {
        SceneFlowTest::SetUp();
        Call_Game_GameState_set_FlagA_Boolean(false);
        Call_Game_GameState_set_FlagB_Boolean(false);
        Call_Game_GameState_set_FlagC_Boolean(false);
        Call_Game_GameState_set_CurrentStage_Int32(101);
        Call_Game_GameState_set_StageTier_Int32(1);
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(S("battle.BattlesStarted"));
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(S("battle.HeroKind"));
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(S("battle.StageHintShown"));
        // Nothing equipped: the player's figure here has none of the item slots the start dresses.
        Call_Game_GameState_StoreSavedTable_String_Int32(State(), S("<Rows></Rows>"), 4);
    }
    void TearDown() override
    {
        m_Resources->m_Container.erase("characters/hero");
        for (const std::string& path : m_Backdrops)
            m_Resources->m_Container.erase(path);
        Call_VornaEngine_Time_set_timeScale_Single(1.0f);
        SceneFlowTest::TearDown();
    }
    GameObject& Child(GameObject& parent, const char* name)
    {
        GameObject& child = NewGameObject();
        child.SetName(name);
        child.GetTransformPtr()->SetParent(parent.GetTransformPtr());
        return child;
    }
    Game_BattleScreenController_t* Screen(int heroKind)
    {
        Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("battle.HeroKind"), heroKind);
        PutPlayerPrefab();
        GameObject& ui = NewGameObject();
        ui.SetName("BattleUI");
        AddScript(ui, "Panel");
        // The backdrop holder (away from the root's origin, scaled as the UI root scales its children) with
        // the timed mode's own backdrop, hidden.
        m_Holder = &Child(ui, "BackdropHolder");
        m_Holder->GetTransformPtr()->SetLocalPosition(Vector3f(0, 5000, 0));
        m_Holder->GetTransformPtr()->SetLocalScale(Vector3f(0.003125f, 0.003125f, 1));
        m_TimedBackdrop = &Child(*m_Holder, "TimedBackdrop");
        m_TimedBackdrop->Deactivate(kNormalDeactivate);
        m_Pause = &Child(ui, "PausePanel");
        m_Pause->Deactivate(kNormalDeactivate);
        AddHealthGauge(ui);
        m_Ui = &ui;
        GameObject& manager = NewGameObject();
        manager.SetName("BattleManager");
        m_Manager = &manager;
        // The stage director beside the screen, as the battle scene holds both on the manager before either
        // wakes (the health the screen adds takes its popup slots); its waves are not run here.
        m_Director = Wrap<Game_StageDirector_t>(AddScript(manager, "StageDirector"));
        Call_VornaEngine_Behaviour_set_enabled_Boolean(m_Director, false);
        auto* screen = Wrap<Game_BattleScreenController_t>(AddScript(manager, "BattleScreenController"));
        GiveTheHeroItsParts(screen, ui);
        return screen;
    }
    // The hero copied from the empty prefab has no body, knob or sprites: its own update stays off (it would
    // stop on the first of them every frame), and it gets what its start-up would have found and the
    // battle's end resets (the defeat puts the hero back in its idle pose): the body with its Animator and
    // the joystick's knob.
    void GiveTheHeroItsParts(Game_BattleScreenController_t* screen, GameObject& ui)
    {
        if (screen->hero != nullptr)
            Call_VornaEngine_Behaviour_set_enabled_Boolean(screen->hero, false);
        if (screen->hero != nullptr && screen->playerObject != nullptr)
        {
            std::string error;
            GameObject* player = Native(screen->playerObject);
            Object* animator = player == nullptr ? nullptr : CreateAndAttachComponent(*player, Animator::kClassID, nullptr, nullptr, &error);
            EXPECT_NE(animator, nullptr) << error;
            if (animator != nullptr)
                screen->hero->bodyAnimator = Wrap<VornaEngine_Animator_t>(animator);
            screen->hero->body = screen->playerObject;
            screen->hero->joystickKnob = Wrap<VornaEngine_GameObject_t>(&Child(ui, "Knob"));
        }
    }
    // The hero's health gauge and overlay, which the health the screen adds to the player finds.
    void AddHealthGauge(GameObject& ui)
    {
        GameObject& gauge = Child(ui, "HpBar");
        AddScript(Child(gauge, "Fill"), "AtlasSprite");
        AddScript(Child(gauge, "Label"), "UILabel");
        AddScript(Child(gauge, "Level"), "UILabel");
        AddScript(Child(ui, "DamageOverlay"), "Panel");
        GameObject& status = Child(ui, "StatusPanel");
        AddScript(status, "UILabel");
        AddScript(Child(status, "Icon"), "AtlasSprite");
        status.Deactivate(kNormalDeactivate);
    }
    // The player prefab the wake-up copies, the figure the start dresses.
    void PutPlayerPrefab()
    {
        GameObject& prefab = NewGameObject();
        prefab.SetName("Hero");
        // The body's parts the hero's health looks up.
        GameObject& body = Child(prefab, "Body");
        for (const char* name : {"Figure", "FreezeAnchor", "SetPart1", "SetPart2", "SetPart3", "SetDecorA1", "SetDecorA2", "SetDecorB1", "SetDecorB2"})
            Child(body, name);
        GameObject& effect = Child(body, "StatusEffect");
        Child(effect, "StatusA");
        Child(effect, "StatusB");
        effect.Deactivate(kNormalDeactivate);
        Child(body, "HealEffect").Deactivate(kNormalDeactivate);
        m_Resources->m_Container.erase("characters/hero");
        m_Resources->m_Container.emplace("characters/hero", PPtr<Object>(&prefab));
    }
    void RunFor(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i)
            Frame();
    }
    static int32_t Started() { return Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(S("battle.BattlesStarted"), 0); }
    // A child carrying a label.
    GameObject& LabelChild(GameObject& parent, const char* name)
    {
        GameObject& child = Child(parent, name);
        AddScript(child, "UILabel");
        return child;
    }
    static std::string LabelText(GameObject& object)
    {
        auto* label = reinterpret_cast<Game_UILabel_t*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
            Wrap<VornaEngine_GameObject_t>(&object), game::TypeObjectOf(zentu::gen::kType_Game_UILabel)));
        return label == nullptr ? "<no label>" : game_test::Utf8(Call_Game_UILabel_get_text(label));
    }
    // A stage backdrop prefab under its resources path "battle/Backdrop<scenery>", inactive as stored, with
    // one child placed in its own space.
    GameObject& PutBackdrop(const std::string& scenery)
    {
        GameObject& prefab = NewGameObject();
        prefab.SetName(("Backdrop" + scenery).c_str());
        Child(prefab, "Sky").GetTransformPtr()->SetLocalPosition(Vector3f(0, 100, 0));
        prefab.Deactivate(kNormalDeactivate);
        std::string path = "battle/backdrop" + scenery;
        for (char& c : path)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        m_Resources->m_Container.erase(path);
        m_Resources->m_Container.emplace(path, PPtr<Object>(&prefab));
        m_Backdrops.push_back(path);
        return prefab;
    }
    static GameObject* Native(void* managed)
    {
        if (managed == nullptr)
            return nullptr;
        return dynamic_cast<GameObject*>(PPtrBase::Dereference(Call_VornaEngine_Object_GetInstanceID(reinterpret_cast<VornaEngine_Object_t*>(managed))));
    }
    GameObject* m_Pause = nullptr;
    GameObject* m_Manager = nullptr;
    Game_StageDirector_t* m_Director = nullptr;
    GameObject* m_Ui = nullptr;
    GameObject* m_Holder = nullptr;
    GameObject* m_TimedBackdrop = nullptr;
    std::vector<std::string> m_Backdrops;
};

// The stage's backdrop by the scenery the stage table gives it (stage 101: "Meadow"; an event stage, which
// has no row: the plain "battle/Backdrop"): a copy of its prefab, shown, laid out in the backdrop holder's
// own space however the holder stands; the timed mode shows its own backdrop instead, and a scenery whose
// prefab the data lacks gives none, quietly.
TEST_F(BattleScreenTest, TheStagesBackdropComesFromItsSceneryAndSitsInTheHoldersSpace)
{
    GameObject& meadow = PutBackdrop("Meadow");
    GameObject& plain = PutBackdrop("");
    const struct
    {
        const char* what;
        int stage;
        bool event, timed;
        GameObject* prefab; // the prefab the copy comes from, or none
    } cases[] = {
        {"story stage 101", 101, false, false, &meadow},
        {"event stage 20001", 20001, true, false, &plain},
        {"timed battle", 101, false, true, nullptr},
        {"stage 111, no forest prefab", 111, false, false, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The battle before this one out of the way of the lookups by name.
        if (m_Ui != nullptr)
        {
            m_Ui->SetName("EarlierUI");
            m_Manager->SetName("EarlierManager");
        }
        Call_Game_GameState_set_CurrentStage_Int32(c.stage);
        Call_Game_GameState_set_FlagB_Boolean(c.event);
        Call_Game_GameState_set_FlagC_Boolean(c.timed);
        Game_BattleScreenController_t* screen = Screen(0);
        GameObject* shown = Native(screen->activeBackdrop);
        if (c.timed)
        {
            EXPECT_EQ(shown, m_TimedBackdrop);
            EXPECT_TRUE(m_TimedBackdrop->IsActive());
            EXPECT_EQ(m_Holder->GetTransformPtr()->GetChildrenCount(), 1);
            continue;
        }
        EXPECT_FALSE(m_TimedBackdrop->IsSelfActive());
        if (c.prefab == nullptr)
        {
            EXPECT_EQ(shown, nullptr);
            EXPECT_EQ(m_Holder->GetTransformPtr()->GetChildrenCount(), 1);
            continue;
        }
        ASSERT_NE(shown, nullptr);
        EXPECT_NE(shown, c.prefab);
        EXPECT_EQ(std::string(shown->GetName()), std::string(c.prefab->GetName()) + "(Clone)");
        EXPECT_TRUE(shown->IsActive());
        EXPECT_FALSE(c.prefab->IsSelfActive());
        EXPECT_EQ(shown->GetTransformPtr()->GetParent(), m_Holder->GetTransformPtr());
        const Vector3f at = shown->GetTransformPtr()->GetLocalPosition();
        const Vector3f scale = shown->GetTransformPtr()->GetLocalScale();
        EXPECT_FLOAT_EQ(at.x, 0.0f);
        EXPECT_FLOAT_EQ(at.y, 0.0f);
        EXPECT_FLOAT_EQ(scale.x, 1.0f);
        // Its parts keep their places in the holder's space: the sky 100 units up at the holder's scale.
        const Vector3f sky = shown->GetTransformPtr()->GetChild(0)->GetPosition();
        EXPECT_NEAR(sky.x, 0.0f, 1e-3f);
        EXPECT_NEAR(sky.y, 5000.0f + 100.0f * 0.003125f, 1e-3f);
    }
}

// A battle starts without the drops of the last one: the screen's wake-up empties the drop history, so the
// result reveals (and grants) only what this battle's enemies dropped.
TEST_F(BattleScreenTest, ABattleStartsWithoutTheDropsOfTheLastOne)
{
    Call_Game_DropRoller_ClearHistory();
    for (int32_t item : {103, 10500})
        CallVirtual_System_Collections_ArrayList_Add_Object(Statics_Game_DropRoller()->History, game::BoxInt(item));
    ASSERT_EQ(CallVirtual_System_Collections_ArrayList_get_Count(Statics_Game_DropRoller()->History), 2);
    Screen(0);
    EXPECT_EQ(CallVirtual_System_Collections_ArrayList_get_Count(Statics_Game_DropRoller()->History), 0);
}

TEST_F(BattleScreenTest, TheSavedHeroKindPicksTheHeroAndAnUnknownKindTheFirst)
{
    const struct
    {
        int saved;
        int32_t kind;
        bool charge;
    } cases[] = {{0, 0, false}, {1, 1, true}, {2, 0, false}, {-5, 0, false}};
    for (const auto& c : cases)
    {
        Game_BattleScreenController_t* screen = Screen(c.saved);
        EXPECT_EQ(screen->heroKind, c.kind) << c.saved;
        ASSERT_NE(screen->hero, nullptr) << c.saved;
        EXPECT_EQ(IsInst_Game_HeroTypeB(reinterpret_cast<zentu::vm::ManagedObject*>(screen->hero)) != nullptr, c.charge) << c.saved;
        EXPECT_EQ(IsInst_Game_HeroTypeC(reinterpret_cast<zentu::vm::ManagedObject*>(screen->hero)) != nullptr, !c.charge) << c.saved;
        DestroyEverything();
    }
}

// The set-up works out the hero's attack for the battle from the equipped weapon: with none equipped it is 0
// (a save without a weapon once stopped the set-up with an index error), whatever the last battle left.
TEST_F(BattleScreenTest, TheSetUpWorksOutTheHerosAttackAndNoWeaponGivesNone)
{
    Statics_Game_PlayerStats()->battleAttack = 999;
    LogCapture log;
    Game_BattleScreenController_t* screen = Screen(0);
    ASSERT_NE(screen->hero, nullptr);
    EXPECT_EQ(Statics_Game_PlayerStats()->battleAttack, 0);
    EXPECT_FALSE(log.Contains("ArgumentOutOfRangeException"));
}

// The opening starts the clock 2.1 s in and counts the battle once; the clock then runs on scaled time from
// the wave row's 180 s.
TEST_F(BattleScreenTest, TheOpeningStartsTheClockAndCountsTheBattleOnce)
{
    Game_BattleScreenController_t* screen = Screen(0);
    EXPECT_FLOAT_EQ(screen->remainingTime, 180.0f);
    EXPECT_FLOAT_EQ(screen->targetTime, 61.0f);
    RunFor(1.9f);
    EXPECT_FALSE(screen->clockRunning);
    RunFor(0.4f);
    EXPECT_TRUE(screen->clockRunning);
    RunFor(3.0f);
    EXPECT_EQ(Started(), 1);
    EXPECT_TRUE(screen->positionMapBegun);
    RunFor(3.0f);
    EXPECT_EQ(Started(), 1);
    EXPECT_NEAR(screen->elapsedTime + screen->remainingTime, 180.0f, 0.01f);
    EXPECT_NEAR(screen->elapsedTime, 8.3f - 2.1f, 0.1f);
}

// A pause stops time and with it the clock from the next frame on; a second press changes nothing; the resume starts time again
// and puts the panel away after 0.5 s.
TEST_F(BattleScreenTest, PauseHoldsTheClockAndResumeLetsItRunOn)
{
    Game_BattleScreenController_t* screen = Screen(0);
    RunFor(3.0f);
    ASSERT_TRUE(screen->clockRunning);
    Call_Game_BattleScreenController_Pause(screen);
    EXPECT_EQ(Call_VornaEngine_Time_get_timeScale(), 0.0f);
    EXPECT_TRUE(m_Pause->IsActive());
    Frame(); // the frame under way when the pause came still ran on the old time scale
    const float held = screen->elapsedTime;
    RunFor(2.0f);
    Call_Game_BattleScreenController_Pause(screen);
    EXPECT_EQ(Call_VornaEngine_Time_get_timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(screen->elapsedTime, held);
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(screen, S("ResumeFromPause"));
    EXPECT_EQ(Call_VornaEngine_Time_get_timeScale(), 1.0f);
    RunFor(0.7f);
    EXPECT_FALSE(m_Pause->IsActive());
    EXPECT_NEAR(screen->elapsedTime - held, 0.7f, 0.05f);
}

// The resume slides the panel up and out before hiding it; the next pause shows it in its place again (it showed
// where the slide left it, its window over the screen's top and its buttons out of reach).
TEST_F(BattleScreenTest, ASecondPauseShowsThePanelInItsPlace)
{
    Game_BattleScreenController_t* screen = Screen(0);
    RunFor(3.0f);
    Call_Game_BattleScreenController_Pause(screen);
    ASSERT_TRUE(m_Pause->IsActive());
    EXPECT_EQ(m_Pause->GetTransformPtr()->GetLocalPosition(), Vector3f(0, 0, 0));
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(screen, S("ResumeFromPause"));
    RunFor(0.7f);
    ASSERT_FALSE(m_Pause->IsActive());
    ASSERT_GT(m_Pause->GetTransformPtr()->GetLocalPosition().y, 400.0f) << "the resume's slide did not run";
    RunFor(1.0f);
    Call_Game_BattleScreenController_Pause(screen);
    ASSERT_TRUE(m_Pause->IsActive());
    EXPECT_EQ(m_Pause->GetTransformPtr()->GetLocalPosition(), Vector3f(0, 0, 0));
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(screen, S("ResumeFromPause"));
    RunFor(0.7f);
}

// The pause panel's note warns of the rewards a left battle loses; a pause over the results, once the battle has
// ended and kept what it earned, says the stage is over instead.
TEST_F(BattleScreenTest, ThePauseNoteTellsWhetherLeavingLosesTheRewards)
{
    PutShippedTable("texts_en");
    Call_Game_GameState_set_Language_String(S("English"));
    Call_Game_LocalizationManager_LoadLanguageTable(Call_Game_LocalizationManager_get_Instance());
    Game_BattleScreenController_t* screen = Screen(0);
    GameObject& note = LabelChild(*m_Pause, "Note");
    RunFor(3.0f);
    Call_Game_BattleScreenController_Pause(screen);
    ASSERT_TRUE(m_Pause->IsActive());
    EXPECT_EQ(LabelText(note), "Leaving now ends the stage without its rewards.");
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(screen, S("ResumeFromPause"));
    RunFor(0.7f);
    ASSERT_FALSE(m_Pause->IsActive());
    screen->battleEnded = true;
    Call_Game_BattleScreenController_Pause(screen);
    ASSERT_TRUE(m_Pause->IsActive());
    EXPECT_EQ(LabelText(note), "The stage is over: leaving takes you back to the menu.");
}

// In a challenge each round's gems are granted at its clear, so the pause note says that leaving keeps them (it
// once warned, as a stage's does, of rewards lost), in either language.
TEST_F(BattleScreenTest, AChallengesPauseNoteSaysTheRoundsGemsAreKept)
{
    PutShippedTable("texts_en");
    PutShippedTable("texts_de");
    Call_Game_GameState_set_FlagA_Boolean(true);
    Game_BattleScreenController_t* screen = Screen(0);
    GameObject& note = LabelChild(*m_Pause, "Note");
    RunFor(3.0f);
    const std::pair<const char*, const char*> cases[] = {
        {"English", "Leaving ends the challenge. The gems of the rounds cleared are kept."},
        {"German", "Verlassen beendet die Herausforderung. Gewonnene Edelsteine bleiben."},
    };
    for (const auto& [language, text] : cases)
    {
        Call_Game_GameState_set_Language_String(S(language));
        Call_Game_LocalizationManager_LoadLanguageTable(Call_Game_LocalizationManager_get_Instance());
        Call_Game_BattleScreenController_Pause(screen);
        ASSERT_TRUE(m_Pause->IsActive());
        EXPECT_EQ(LabelText(note), text) << language;
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(screen, S("ResumeFromPause"));
        RunFor(0.7f);
        ASSERT_FALSE(m_Pause->IsActive());
    }
    Call_Game_GameState_set_Language_String(S("English"));
    Call_Game_LocalizationManager_LoadLanguageTable(Call_Game_LocalizationManager_get_Instance());
    Call_Game_GameState_set_FlagA_Boolean(false);
}

// The stage hint is a window over the pause panel: a pause (the button's or the application's) while it is open
// puts it away, so that the panel's Resume, where the hint's OK stood, takes the next tap; it does not come back
// at the resume (shown once, saved when it showed).
TEST_F(BattleScreenTest, APauseWhileTheStageHintIsOpenPutsTheHintAway)
{
    Call_Game_GameState_set_CurrentStage_Int32(110);
    Game_BattleScreenController_t* screen = Screen(0);
    GameObject& hint = Child(*m_Ui, "StageHint");
    hint.Deactivate(kNormalDeactivate);
    RunFor(3.0f);
    Call_Game_BattleScreenController_BeginWithStageHint(screen);
    ASSERT_TRUE(hint.IsActive());
    Call_Game_BattleScreenController_Pause(screen);
    EXPECT_TRUE(m_Pause->IsActive());
    EXPECT_FALSE(hint.IsActive());
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(screen, S("ResumeFromPause"));
    RunFor(0.7f);
    EXPECT_FALSE(m_Pause->IsActive());
    EXPECT_FALSE(hint.IsActive());
    EXPECT_EQ(Call_Game_GameState_get_StageHintShown(), 1);

    // The application's pause the same way.
    Call_VornaEngine_PlayerPrefs_DeleteKey_String(S("battle.StageHintShown"));
    Call_Game_BattleScreenController_BeginWithStageHint(screen);
    ASSERT_TRUE(hint.IsActive());
    Call_Game_BattleScreenController_OnApplicationPause_Boolean(screen, true);
    EXPECT_TRUE(m_Pause->IsActive());
    EXPECT_FALSE(hint.IsActive());
}

TEST_F(BattleScreenTest, APauseAfterTheBattleEndedShowsThePanelAndTimeRunsOn)
{
    Game_BattleScreenController_t* screen = Screen(0);
    RunFor(3.0f);
    Call_Game_BattleScreenController_StopClock(screen);
    EXPECT_FALSE(screen->clockRunning);
    EXPECT_TRUE(screen->battleEnded);
    Call_Game_BattleScreenController_Pause(screen);
    EXPECT_TRUE(m_Pause->IsActive());
    EXPECT_EQ(Call_VornaEngine_Time_get_timeScale(), 1.0f);
}

// The pause panel's entrance, played to its end and switched off after the last pause, plays again from its
// beginning at the next pause.
TEST_F(BattleScreenTest, APausePlaysThePanelsEntranceAgainFromItsBeginning)
{
    Game_BattleScreenController_t* screen = Screen(0);
    auto* entrance = reinterpret_cast<Game_Tweener_t*>(GetOrCreateManagedWrapper(AddScript(*m_Pause, "TweenPosition")));
    RunFor(3.0f);
    entrance->factor = 1.0f;
    entrance->started = true;
    Call_VornaEngine_Behaviour_set_enabled_Boolean(entrance, false);
    Call_Game_BattleScreenController_Pause(screen);
    EXPECT_TRUE(Call_VornaEngine_Behaviour_get_enabled(entrance));
    EXPECT_FLOAT_EQ(entrance->factor, 0.0f);
    EXPECT_FALSE(entrance->started);
}

// 1.5 s left: the clock's write after the limit (once a second) finds the time up.
TEST_F(BattleScreenTest, TheTimeIsUpAtTheFirstClockWriteAfterTheLimit)
{
    Game_BattleScreenController_t* screen = Screen(0);
    RunFor(2.3f);
    ASSERT_TRUE(screen->clockRunning);
    screen->remainingTime = 1.5f;
    screen->clockRefreshTimer = 0.0f;
    RunFor(1.2f);
    EXPECT_FALSE(screen->timeUp) << "1.2 s: the first write finds 0.3 s left";
    RunFor(1.0f);
    EXPECT_TRUE(screen->timeUp);
    EXPECT_FALSE(screen->clockRunning);
    EXPECT_LE(screen->remainingTime, 0.0f);
}

TEST_F(BattleScreenTest, QuitLeavesForTheMenuSceneAtFullSpeed)
{
    Game_BattleScreenController_t* screen = Screen(0);
    RunFor(3.0f);
    Call_Game_BattleScreenController_Pause(screen);
    Call_Game_BattleScreenController_QuitToMenu(screen);
    EXPECT_EQ(Call_VornaEngine_Time_get_timeScale(), 1.0f);
    ASSERT_EQ(FlowScenes::Requested().size(), 1u);
    EXPECT_EQ(FlowScenes::Requested()[0], "Hub");
}

// Leaving clears the kept music, so the menu scene's load starts the menu's own; the director's progress value
// goes to the three amount achievements as value / 10000, / 100000 and / 1000000 x 100 percent.
TEST_F(BattleScreenTest, QuitLetsTheMenuStartItsOwnMusicAndReportsTheBattlesProgress)
{
    Game_BattleScreenController_t* screen = Screen(0);
    AddScript(*m_Manager, "StageDirector");
    screen->stageDirector = reinterpret_cast<Game_StageDirector_t*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
        Wrap<VornaEngine_GameObject_t>(m_Manager), game::TypeObjectOf(zentu::gen::kType_Game_StageDirector)));
    ASSERT_NE(screen->stageDirector, nullptr);
    screen->stageDirector->progressValue = 5000;
    Call_Game_NativeGameCenter_ResetAchievements();
    Call_Game_SoundManager_SetKeepMusic_Boolean(true);
    ASSERT_TRUE(Call_Game_SoundManager_get_Instance()->levelLoadHandlingOff);
    Call_Game_BattleScreenController_QuitToMenu(screen);
    EXPECT_FALSE(Call_Game_SoundManager_get_Instance()->levelLoadHandlingOff);
    ASSERT_EQ(FlowScenes::Requested().size(), 1u);
    EXPECT_EQ(FlowScenes::Requested()[0], "Hub");
    const struct
    {
        const char* id;
        double percent;
    } reports[] = {{"vorna.amount.10k", 50.0}, {"vorna.amount.100k", 5.0}, {"vorna.amount.1m", 0.5}};
    for (const auto& r : reports)
        EXPECT_NEAR(Call_Game_NativeGameCenter_GetAchievementProgress_String(S(r.id)), r.percent, 1e-4) << r.id;
}

// The HUD's, pause panel's and banner panel's captions, written at the start from the language's texts.
TEST_F(BattleScreenTest, TheFixedCaptionsShowInThePlayersLanguage)
{
    PutShippedTable("texts_en");
    PutShippedTable("texts_de");
    const struct
    {
        const char* language;
        std::vector<std::string> texts;
    } cases[] = {
        {"English", {"TIME", "GOLD", "HP", "SP", "Paused", "Leaving now ends the stage without its rewards.", "Continue", "Revive?"}},
        {"German", {"ZEIT", "GOLD", "LP", "FP", "Pause", "Beim Verlassen endet die Stufe ohne Belohnung.", "Weiter", "Wiederbeleben?"}},
    };
    for (const auto& c : cases)
    {
        Call_Game_GameState_set_Language_String(S(c.language));
        Call_Game_LocalizationManager_LoadLanguageTable(Call_Game_LocalizationManager_get_Instance());
        Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("battle.HeroKind"), 0);
        PutPlayerPrefab();
        GameObject& ui = NewGameObject();
        ui.SetName("BattleUI");
        // The battle UI's panel, above every widget of the screen.
        AddScript(ui, "Panel");
        GameObject& hud = Child(ui, "HUD");
        GameObject& centre = Child(hud, "Centre");
        GameObject& pause = Child(ui, "PausePanel");
        GameObject& banner = Child(ui, "BannerPanel");
        // The revive offer's captions on its panel under the banner.
        GameObject& revive = Child(banner, "Revive");
        GameObject* shown[] = {&LabelChild(centre, "TimeCaption"), &LabelChild(centre, "GoldCaption"), &LabelChild(hud, "HpCaption"),
                               &LabelChild(hud, "SpCaption"),   &LabelChild(pause, "Title"),      &LabelChild(pause, "Note"),
                               &LabelChild(revive, "Caption"),  &LabelChild(revive, "ReviveCaption")};
        AddHealthGauge(ui);
        GameObject& manager = NewGameObject();
        manager.SetName("BattleManager");
        // The director ahead of the screen, as the battle scene holds them (its waves not run here), and the
        // hero's parts its start-up finds.
        Call_VornaEngine_Behaviour_set_enabled_Boolean(Wrap<Game_StageDirector_t>(AddScript(manager, "StageDirector")), false);
        GiveTheHeroItsParts(Wrap<Game_BattleScreenController_t>(AddScript(manager, "BattleScreenController")), ui);
        Frame();
        for (size_t i = 0; i < c.texts.size(); ++i)
            EXPECT_EQ(LabelText(*shown[i]), c.texts[i]) << c.language << " " << i;
        DestroyEverything();
    }
    Call_VornaEngine_PlayerPrefs_DeleteKey_String(S("Language"));
    Call_Game_LocalizationManager_LoadLanguageTable(Call_Game_LocalizationManager_get_Instance());
}

// The HUD's clock and gold as a player reads them: the stage's whole limit (180 s: "3:00") from the set-up on,
// through the opening before the clock runs; the saved gold at the start, and the coins earned in the battle
// added to it within a second of their drop.
TEST_F(BattleScreenTest, TheHudShowsTheWholeLimitBeforeTheClockRunsAndTheCoinsAsTheyCome)
{
    Call_Game_GameState_set_Gold_Int32(40);
    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("battle.HeroKind"), 0);
    PutPlayerPrefab();
    GameObject& ui = NewGameObject();
    ui.SetName("BattleUI");
    AddScript(ui, "Panel");
    GameObject& centre = Child(Child(ui, "HUD"), "Centre");
    GameObject& clock = LabelChild(centre, "Clock");
    GameObject& gold = LabelChild(centre, "Gold");
    AddHealthGauge(ui);
    GameObject& manager = NewGameObject();
    manager.SetName("BattleManager");
    Call_VornaEngine_Behaviour_set_enabled_Boolean(Wrap<Game_StageDirector_t>(AddScript(manager, "StageDirector")), false);
    auto* screen = Wrap<Game_BattleScreenController_t>(AddScript(manager, "BattleScreenController"));
    GiveTheHeroItsParts(screen, ui);
    Frame();
    EXPECT_EQ(LabelText(clock), "3:00");
    EXPECT_EQ(LabelText(gold), "40");
    RunFor(1.5f);
    ASSERT_FALSE(screen->clockRunning) << "the opening has not started the clock yet";
    EXPECT_EQ(LabelText(clock), "3:00");
    RunFor(1.0f);
    ASSERT_TRUE(screen->clockRunning);
    // Two coin drops (as an enemy's death adds them): 6, then 9.
    screen->goldEarned += 6;
    RunFor(1.1f);
    EXPECT_EQ(LabelText(gold), "46");
    screen->goldEarned += 9;
    RunFor(1.1f);
    EXPECT_EQ(LabelText(gold), "55");
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 40) << "the coins are the battle's until the results count them in";
    EXPECT_EQ(LabelText(clock), "2:57");
}

// A challenge run has no time limit (its clock never starts): the HUD's clock says so from the set-up on and
// through the run, where a stage's whole limit would stand still.
TEST_F(BattleScreenTest, TheChallengesClockSaysItHasNoLimit)
{
    Call_Game_GameState_set_FlagA_Boolean(true);
    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("battle.HeroKind"), 0);
    PutPlayerPrefab();
    GameObject& ui = NewGameObject();
    ui.SetName("BattleUI");
    AddScript(ui, "Panel");
    GameObject& clock = LabelChild(Child(Child(ui, "HUD"), "Centre"), "Clock");
    AddHealthGauge(ui);
    GameObject& manager = NewGameObject();
    manager.SetName("BattleManager");
    Call_VornaEngine_Behaviour_set_enabled_Boolean(Wrap<Game_StageDirector_t>(AddScript(manager, "StageDirector")), false);
    auto* screen = Wrap<Game_BattleScreenController_t>(AddScript(manager, "BattleScreenController"));
    GiveTheHeroItsParts(screen, ui);
    Frame();
    EXPECT_EQ(LabelText(clock), "NO LIMIT");
    RunFor(5.0f);
    EXPECT_FALSE(screen->clockRunning);
    EXPECT_EQ(LabelText(clock), "NO LIMIT");
}

// The hint shows on stage 110 at the first press only (saved when shown), with its three texts; the slide-in
// starts behind it every time, and on other stages without it.
TEST_F(BattleScreenTest, TheStageHintShowsOnceOnItsStageAndTheSlideInStartsEveryTime)
{
    PutShippedTable("texts_en");
    Call_Game_GameState_set_Language_String(S("English"));
    Call_Game_LocalizationManager_LoadLanguageTable(Call_Game_LocalizationManager_get_Instance());
    Call_Game_GameState_set_CurrentStage_Int32(110);
    Game_BattleScreenController_t* screen = Screen(0);
    GameObject& hint = Child(*m_Ui, "StageHint");
    GameObject& message = LabelChild(hint, "Message");
    GameObject& confirm = LabelChild(Child(hint, "Confirm"), "Label");
    GameObject& cancel = LabelChild(Child(hint, "Cancel"), "Label");
    hint.Deactivate(kNormalDeactivate);
    GameObject& slideA = NewGameObject();
    slideA.SetName("SlideInA");
    slideA.GetTransformPtr()->SetLocalPosition(Vector3f(300, 10, 0));
    GameObject& slideB = NewGameObject();
    slideB.SetName("SlideInB");
    slideB.GetTransformPtr()->SetLocalPosition(Vector3f(-200, 0, 0));

    Call_Game_BattleScreenController_BeginWithStageHint(screen);
    EXPECT_TRUE(hint.IsActive());
    EXPECT_EQ(LabelText(message), "New stages wait online. Visit the game's page?");
    EXPECT_EQ(LabelText(confirm), "OK");
    EXPECT_EQ(LabelText(cancel), "Cancel");
    EXPECT_EQ(Call_Game_GameState_get_StageHintShown(), 1);
    // Two seconds of waiting, then 1.5 s of the move to x 0 (the other coordinates kept).
    RunFor(1.9f);
    EXPECT_FLOAT_EQ(slideA.GetTransformPtr()->GetLocalPosition().x, 300.0f);
    RunFor(2.0f);
    EXPECT_NEAR(slideA.GetTransformPtr()->GetLocalPosition().x, 0.0f, 0.01f);
    EXPECT_NEAR(slideA.GetTransformPtr()->GetLocalPosition().y, 10.0f, 0.01f);
    EXPECT_NEAR(slideB.GetTransformPtr()->GetLocalPosition().x, 0.0f, 0.01f);

    Call_Game_BattleScreenController_CloseStageHint(screen);
    EXPECT_FALSE(hint.IsActive());
    // Shown once: the next press starts the slide-in only.
    slideA.GetTransformPtr()->SetLocalPosition(Vector3f(300, 10, 0));
    Call_Game_BattleScreenController_BeginWithStageHint(screen);
    EXPECT_FALSE(hint.IsActive());
    RunFor(4.0f);
    EXPECT_NEAR(slideA.GetTransformPtr()->GetLocalPosition().x, 0.0f, 0.01f);

    // Another stage never shows it, even when it was never shown.
    Call_VornaEngine_PlayerPrefs_DeleteKey_String(S("battle.StageHintShown"));
    Call_Game_GameState_set_CurrentStage_Int32(109);
    Call_Game_BattleScreenController_BeginWithStageHint(screen);
    EXPECT_FALSE(hint.IsActive());
    EXPECT_EQ(Call_Game_GameState_get_StageHintShown(), 0);
    // The link button opens the game's link and puts the panel away.
    Call_Game_GameState_set_CurrentStage_Int32(110);
    Call_Game_BattleScreenController_BeginWithStageHint(screen);
    ASSERT_TRUE(hint.IsActive());
    Call_Game_BattleScreenController_OpenStageHintLink(screen);
    EXPECT_FALSE(hint.IsActive());
}

// The overlay comes from its prefab, its "Mark" placed at (-40, 35), only when the menu's setting is exactly 1;
// hiding it switches the copy off.
TEST_F(BattleScreenTest, TheOptionalOverlayComesOnlyWhenTheMenusSettingIsExactlyOne)
{
    GameObject& prefab = NewGameObject();
    prefab.SetName("Overlay");
    Child(prefab, "Mark").GetTransformPtr()->SetLocalPosition(Vector3f(5, 5, 0));
    m_Resources->m_Container.erase("battle/overlay");
    m_Resources->m_Container.emplace("battle/overlay", PPtr<Object>(&prefab));
    for (int setting : {0, 2, -1, 1})
    {
        Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("menu.Overlay"), setting);
        Game_BattleScreenController_t* screen = Screen(0);
        Frame();
        if (setting != 1)
        {
            EXPECT_EQ(screen->optionalOverlay, nullptr) << setting;
            continue;
        }
        ASSERT_NE(screen->optionalOverlay, nullptr);
        GameObject* overlay = ScriptingObjectToNative<GameObject>(reinterpret_cast<ScriptingObjectPtr>(screen->optionalOverlay));
        ASSERT_NE(overlay, &prefab) << "a copy, not the prefab itself";
        Transform* mark = overlay->GetTransformPtr()->Find("Mark");
        ASSERT_NE(mark, nullptr);
        const Vector3f at = mark->GetLocalPosition();
        EXPECT_FLOAT_EQ(at.x, -40.0f);
        EXPECT_FLOAT_EQ(at.y, 35.0f);
        EXPECT_FLOAT_EQ(at.z, 0.0f);
        EXPECT_FLOAT_EQ(prefab.GetTransformPtr()->Find("Mark")->GetLocalPosition().x, 5.0f);
        Call_Game_BattleScreenController_HideOptionalOverlay(screen);
        EXPECT_FALSE(overlay->IsActive());
    }
    m_Resources->m_Container.erase("battle/overlay");
    Call_VornaEngine_PlayerPrefs_DeleteKey_String(S("menu.Overlay"));
}

} // namespace battle_screen_tests

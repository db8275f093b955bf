// The battle screen's timed-mode sequences on a battle made in the test (the player's melee hero, the AI
// hero as the timed-mode hero): the camera's pan and release, the two bout ends (the stop, slow motion, the
// caption, the winner's line and shrunk bubble, the recorded bout and the score panel's old then new score),
// a bout end while the battle is already over, and the matchup panel's portraits and count-up. Frames are
// 0.02 s of the virtual clock; the time scale is put back to 1 after a bout end's slow motion starts.
#include "BattleFixture.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"

namespace timed_bout_tests
{

using game_test::S;
using game_test::Utf8;

class TimedBoutTest : public HeroBattleTest
{
protected:
    void SetUp() override
    {
        MenuScreenTest::SetUp();
        SetUpBattle({"Enemy", "Boss", "Drop", "VersusHero"});
        ForgetScore();
    }
    void TearDown() override
    {
        Call_VornaEngine_Time_set_timeScale_Single(1.0f);
        Call_Game_GameState_SetVersusSkillIds_Int32_Int32_Int32_Int32(0, 0, 0, 0);
        Call_Game_GameState_set_HeroWinLine_String(nullptr);
        Call_Game_GameState_set_TimedHeroWinLine_String(nullptr);
        ForgetScore();
        HeroBattleTest::TearDown();
    }
    static void ForgetScore()
    {
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(S("battle.HeroBoutWins"));
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(S("battle.TimedHeroBoutWins"));
    }
    // The HUD with the two portraits (a panel each), the centre title and the bout score panel with its four
    // labels, hidden.
    void AddUi(GameObject& ui) override
    {
        m_Hud = &Part(ui, "HUD");
        m_LeftPortrait = &Part(*m_Hud, "LeftPortrait", "Panel");
        m_RightPortrait = &Part(*m_Hud, "RightPortrait", "Panel");
        m_Title = &Part(ui, "CentreTitle", "UILabel", false);
        m_Panel = &Part(ui, "BoutPanel", "Panel", false);
        for (const char* name : {"Title", "Score", "LeftStats", "RightStats"})
            Part(*m_Panel, name, "UILabel");
    }
    // The battle, then the timed-mode hero beside the player's and the screen's bout fields.
    void Bout()
    {
        Battle(0);
        m_Player->SetTag(StringToTag("Player"));
        PlaceBody(10.0f);
        m_Rival = AiHeroObject(16.0f);
        Frame();
        m_Screen->timedModeHero = m_Rival;
        m_Screen->boutScorePanel = Wrap<VornaEngine_GameObject_t>(m_Panel);
        m_Screen->hudPanel = Wrap<VornaEngine_GameObject_t>(m_Hud);
        m_Screen->centreTitle = Wrap<VornaEngine_GameObject_t>(m_Title);
        ASSERT_NE(m_Screen->battleCamera, nullptr);
        m_Screen->battleOver = false;
        m_Screen->clockRunning = true;
        m_Title->Deactivate(kNormalDeactivate);
    }
    void Start(const char* coroutine) { Call_VornaEngine_MonoBehaviour_StartCoroutine_String(m_Screen, S(coroutine)); }
    static std::string LabelText(GameObject& o)
    {
        auto* label = Call_VornaEngine_GameObject_GetComponent_System_Type(Wrap<VornaEngine_GameObject_t>(&o), game::TypeObjectOf(zentu::gen::kType_Game_UILabel));
        return Utf8(Call_Game_UILabel_get_text(reinterpret_cast<Game_UILabel_t*>(label)));
    }
    std::string PanelLabel(const char* name) const { return LabelText(*m_Panel->GetTransformPtr()->Find(name)->GetGameObjectPtr()); }
    GameObject& PanelPart(const char* name) const { return *m_Panel->GetTransformPtr()->Find(name)->GetGameObjectPtr(); }
    static int32_t Saved(const char* key) { return Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(S(key), -1); }
    static Vector3f ScaleOf(VornaEngine_GameObject_t* o)
    {
        return ScriptingObjectToNative<GameObject>(reinterpret_cast<ScriptingObjectPtr>(o))->GetTransformPtr()->GetLocalScale();
    }
    static float PanelAlpha(GameObject& o)
    {
        auto* panel = Call_VornaEngine_GameObject_GetComponent_System_Type(Wrap<VornaEngine_GameObject_t>(&o), game::TypeObjectOf(zentu::gen::kType_Game_Panel));
        return Call_Game_RectBase_get_alpha(reinterpret_cast<Game_RectBase_t*>(panel));
    }

    GameObject* m_Hud = nullptr;
    GameObject* m_LeftPortrait = nullptr;
    GameObject* m_RightPortrait = nullptr;
    GameObject* m_Title = nullptr;
    GameObject* m_Panel = nullptr;
    Game_HeroTypeD_t* m_Rival = nullptr;
};

// Timed mode: the camera and the far view move to x 25 over 1.5 s, and 1.6 s after the start the camera is
// released and the enemies may act; outside timed mode both happen on the first frame, nothing moves.
TEST_F(TimedBoutTest, ThePanMovesTheCamerasToTheArenaThenReleasesThem)
{
    for (bool timed : {true, false})
    {
        SCOPED_TRACE(timed);
        Bout();
        GameObject* camera = ScriptingObjectToNative<GameObject>(reinterpret_cast<ScriptingObjectPtr>(m_Screen->battleCamera));
        GameObject& far = NewGameObject();
        m_Screen->secondaryView = Wrap<VornaEngine_GameObject_t>(&far);
        camera->GetTransformPtr()->SetLocalPosition(Vector3f(0.0f, 0.0f, -10.0f));
        m_Screen->cameraHold = true;
        m_Screen->enemiesActive = false;
        Call_Game_GameState_set_FlagC_Boolean(timed);
        Start("PanTimedModeCamera");
        if (timed)
        {
            EXPECT_TRUE(m_Screen->cameraHold);
            RunFor(1.54f);
            EXPECT_NEAR(camera->GetTransformPtr()->GetLocalPosition().x, 25.0f, 1e-3f);
            EXPECT_NEAR(far.GetTransformPtr()->GetLocalPosition().x, 25.0f, 1e-3f);
            EXPECT_TRUE(m_Screen->cameraHold);
            RunFor(0.1f);
        }
        EXPECT_FALSE(m_Screen->cameraHold);
        EXPECT_TRUE(m_Screen->enemiesActive);
        if (!timed)
            EXPECT_FLOAT_EQ(camera->GetTransformPtr()->GetLocalPosition().x, 0.0f);
        Call_Game_GameState_set_FlagC_Boolean(false);
        NextBattle();
    }
}

// The two bout ends, step by step: the player's hero winning from a score of 0-0 and the timed-mode hero
// winning from 2-3.
TEST_F(TimedBoutTest, ABoutEndShowsTheCaptionTheWinnersLineAndTheScoreBeforeAndAfter)
{
    struct Case
    {
        const char* coroutine;
        int32_t heroWins, timedWins;
        const char* caption;
        const char* title;
        const char* before;
        const char* after;
        int32_t savedHero, savedTimed;
    };
    const Case cases[] = {
        {"PlayBoutWon", 0, 0, "YOU WIN", "BOUT WON", "Bouts:0-0", "Bouts:1-0", 1, 0},
        {"PlayBoutLost", 2, 3, "YOU LOSE", "BOUT LOST", "Bouts:2-3", "Bouts:2-4", 2, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.coroutine);
        const bool heroWon = std::string(c.coroutine) == "PlayBoutWon";
        Call_Game_GameState_set_HeroBoutWins_Int32(c.heroWins);
        Call_Game_GameState_set_TimedHeroBoutWins_Int32(c.timedWins);
        Call_Game_GameState_set_TimedHeroWinLine_String(S("Too slow."));
        Bout();
        VornaEngine_GameObject_t* bubble = heroWon ? m_Hero->speechBubble : m_Rival->speechBubble;
        ASSERT_NE(bubble, nullptr);
        // The scale a line of the winner gives its bubble, which the bout end then shrinks.
        if (heroWon)
            Call_Game_HeroBase_Say_String_Single(m_Hero, S("-"), 2.5f);
        else
            Call_Game_HeroTypeD_Say_String_Single(m_Rival, S("-"), 2.5f);
        const Vector3f bubbleScale = ScaleOf(bubble);

        Start(c.coroutine);
        EXPECT_TRUE(m_Screen->battleOver);
        EXPECT_FALSE(m_Screen->clockRunning);
        EXPECT_FLOAT_EQ(Call_VornaEngine_Time_get_timeScale(), 0.01f);
        EXPECT_FALSE(m_Hud->IsActive());
        Call_VornaEngine_Time_set_timeScale_Single(1.0f);
        RunFor(1.02f);
        EXPECT_TRUE(m_Title->IsActive());
        EXPECT_EQ(LabelText(*m_Title), c.caption);
        const Vector3f titleScale = m_Title->GetTransformPtr()->GetLocalScale();
        EXPECT_FLOAT_EQ(titleScale.x, 1.5f);
        EXPECT_FLOAT_EQ(titleScale.z, 0.0f);

        RunFor(3.0f);
        EXPECT_FALSE(m_Title->IsActive());
        const Vector3f shrunk = ScaleOf(bubble);
        EXPECT_FLOAT_EQ(shrunk.x, 0.6f * bubbleScale.x);
        EXPECT_FLOAT_EQ(shrunk.y, 0.6f * bubbleScale.y);
        EXPECT_FLOAT_EQ(shrunk.z, 1.0f);
        EXPECT_EQ(Saved("battle.HeroBoutWins"), c.heroWins); // not recorded yet

        RunFor(3.0f);
        EXPECT_EQ(Saved("battle.HeroBoutWins"), c.savedHero);
        EXPECT_EQ(Saved("battle.TimedHeroBoutWins"), c.savedTimed);
        EXPECT_TRUE(m_Panel->IsActive());
        EXPECT_EQ(PanelLabel("Title"), c.title);
        EXPECT_EQ(PanelLabel("Score"), c.before);

        RunFor(2.0f);
        EXPECT_FALSE(PanelPart("Score").IsActive());
        RunFor(0.22f);
        EXPECT_TRUE(PanelPart("Score").IsActive());
        EXPECT_EQ(PanelLabel("Score"), c.after);
        // The bout is recorded once.
        RunFor(1.0f);
        EXPECT_EQ(Saved("battle.HeroBoutWins"), c.savedHero);
        EXPECT_EQ(Saved("battle.TimedHeroBoutWins"), c.savedTimed);
        NextBattle();
    }
}

// A bout's end goes on into the matchup panel over its score: the portraits leave the HUD for the bout panel
// and slide in, and the two sides' damage totals of the battle count up under the title and the score (left
// what the player's hero dealt: normal, dash, critical; right what the timed-mode hero dealt).
TEST_F(TimedBoutTest, ABoutEndGoesOnIntoTheMatchupPanel)
{
    Bout();
    m_Screen->leftStatA = 100;
    m_Screen->leftStatC = 120;
    m_Screen->rightStatB = 150;
    Start("PlayBoutWon");
    Call_VornaEngine_Time_set_timeScale_Single(1.0f);
    RunFor(6.9f);
    EXPECT_EQ(m_LeftPortrait->GetTransformPtr()->GetParent(), m_Hud->GetTransformPtr());
    RunFor(0.2f);
    EXPECT_EQ(m_LeftPortrait->GetTransformPtr()->GetParent(), m_Panel->GetTransformPtr());
    EXPECT_EQ(m_RightPortrait->GetTransformPtr()->GetParent(), m_Panel->GetTransformPtr());
    EXPECT_EQ(PanelLabel("LeftStats"), "-");
    EXPECT_EQ(PanelLabel("Title"), "BOUT WON");
    // 1 s of the placeholder, then 15 steps of 0.04 s for the largest value, 150.
    RunFor(1.0f + 16 * 0.04f + 0.1f);
    EXPECT_EQ(PanelLabel("LeftStats"), "100/0/120");
    EXPECT_EQ(PanelLabel("RightStats"), "0/150/0");
    EXPECT_NEAR(m_LeftPortrait->GetTransformPtr()->GetLocalPosition().x, 107.5f, 1e-3f);
    EXPECT_NEAR(m_RightPortrait->GetTransformPtr()->GetLocalPosition().x, 981.0f, 1e-3f);
    EXPECT_EQ(PanelLabel("Score"), "Bouts:0-0"); // the score before the bout; the new one follows at 9.2 s
}

// The player's hero's win line and the two opening lines read as their default lines while none is set (or
// an empty one is), and as the line once one is.
TEST_F(TimedBoutTest, TheHerosLinesHaveDefaults)
{
    struct Line
    {
        zentu::vm::ManagedString* (*get)(const zentu::vm::ZentuMethod*);
        void (*set)(zentu::vm::ManagedString*, const zentu::vm::ZentuMethod*);
        const char* fallback;
    };
    const Line lines[] = {{Game_GameState_get_HeroWinLine, Game_GameState_set_HeroWinLine_String, "I win this one!"},
                          {Game_GameState_get_HeroIntroLine, Game_GameState_set_HeroIntroLine_String, "Let's settle this!"},
                          {Game_GameState_get_TimedHeroIntroLine, Game_GameState_set_TimedHeroIntroLine_String, "You won't last a minute."}};
    for (const Line& line : lines)
    {
        SCOPED_TRACE(line.fallback);
        line.set(nullptr, nullptr);
        EXPECT_EQ(Utf8(line.get(nullptr)), line.fallback);
        line.set(S(""), nullptr);
        EXPECT_EQ(Utf8(line.get(nullptr)), line.fallback);
        line.set(S("Next!"), nullptr);
        EXPECT_EQ(Utf8(line.get(nullptr)), "Next!");
        line.set(nullptr, nullptr);
    }
}

// A bout end while the battle is already over (a defeat in progress), or in a battle without the timed-mode
// hero, changes nothing and records nothing; of two bout ends together only the first runs.
TEST_F(TimedBoutTest, ABoutEndWhileTheBattleIsOverDoesNothing)
{
    Bout();
    m_Screen->battleOver = true;
    Start("PlayBoutWon");
    Start("PlayBoutLost");
    EXPECT_TRUE(m_Screen->clockRunning);
    EXPECT_TRUE(m_Hud->IsActive());
    EXPECT_FLOAT_EQ(Call_VornaEngine_Time_get_timeScale(), 1.0f);
    RunFor(10.0f);
    EXPECT_FALSE(m_Title->IsActive());
    EXPECT_EQ(Saved("battle.HeroBoutWins"), -1);
    EXPECT_EQ(Saved("battle.TimedHeroBoutWins"), -1);

    // Without the timed-mode hero there is no bout: the battle goes on.
    m_Screen->battleOver = false;
    m_Screen->timedModeHero = nullptr;
    Start("PlayBoutLost");
    EXPECT_FALSE(m_Screen->battleOver);
    EXPECT_TRUE(m_Hud->IsActive());
    RunFor(10.0f);
    EXPECT_EQ(Saved("battle.TimedHeroBoutWins"), -1);

    m_Screen->timedModeHero = m_Rival;
    Start("PlayBoutWon");
    Start("PlayBoutLost");
    Call_VornaEngine_Time_set_timeScale_Single(1.0f);
    RunFor(10.0f);
    EXPECT_EQ(Saved("battle.HeroBoutWins"), 1);
    EXPECT_EQ(Saved("battle.TimedHeroBoutWins"), -1);
    EXPECT_EQ(PanelLabel("Title"), "BOUT WON");
}

// The matchup panel: the portraits move onto the panel (depth 6, faded in from 0, sliding in from -107.5
// and 1181 to 107.5 and 981); the labels show the placeholder for 1 s; the counters start at their values'
// last digits and grow by 10 a step every 0.04 s while below their values.
TEST_F(TimedBoutTest, TheMatchupPanelCountsTheSixValuesUp)
{
    Bout();
    m_Screen->leftStatA = 7;
    m_Screen->leftStatB = 15;
    m_Screen->leftStatC = 1000;
    m_Screen->rightStatA = 0;
    m_Screen->rightStatB = 0;
    m_Screen->rightStatC = 0;
    m_Panel->Activate();
    Start("ShowMatchupPanel");
    EXPECT_EQ(m_LeftPortrait->GetTransformPtr()->GetParent(), m_Panel->GetTransformPtr());
    EXPECT_EQ(m_RightPortrait->GetTransformPtr()->GetParent(), m_Panel->GetTransformPtr());
    EXPECT_FLOAT_EQ(PanelAlpha(*m_LeftPortrait), 0.0f);
    auto* leftPanel = reinterpret_cast<Game_Panel_t*>(
        Call_VornaEngine_GameObject_GetComponent_System_Type(Wrap<VornaEngine_GameObject_t>(m_LeftPortrait), game::TypeObjectOf(zentu::gen::kType_Game_Panel)));
    EXPECT_EQ(Call_Game_Panel_get_depth(leftPanel), 6);
    EXPECT_FLOAT_EQ(m_LeftPortrait->GetTransformPtr()->GetLocalPosition().x, -107.5f);
    EXPECT_FLOAT_EQ(m_RightPortrait->GetTransformPtr()->GetLocalPosition().x, 1181.0f);
    EXPECT_FLOAT_EQ(m_Panel->GetTransformPtr()->GetLocalPosition().y, 100.0f);
    EXPECT_EQ(PanelLabel("LeftStats"), "-");
    EXPECT_EQ(PanelLabel("RightStats"), "-");
    RunFor(0.96f);
    EXPECT_EQ(PanelLabel("LeftStats"), "-");
    EXPECT_NEAR(m_LeftPortrait->GetTransformPtr()->GetLocalPosition().x, 107.5f, 1e-3f);
    EXPECT_NEAR(m_RightPortrait->GetTransformPtr()->GetLocalPosition().x, 981.0f, 1e-3f);
    EXPECT_NEAR(m_Panel->GetTransformPtr()->GetLocalPosition().y, 0.0f, 1e-3f);
    EXPECT_NEAR(PanelAlpha(*m_LeftPortrait), 1.0f, 1e-3f);
    // Frame by frame, every text the left label shows, with the frame it first showed it; the right label
    // never shows anything but zeros once counted.
    std::vector<std::pair<std::string, int>> shown;
    for (int frame = 0; frame < 400; ++frame)
    {
        Frame();
        const std::string left = PanelLabel("LeftStats");
        if (left != "-" && (shown.empty() || shown.back().first != left))
            shown.emplace_back(left, frame);
        if (left != "-")
            EXPECT_EQ(PanelLabel("RightStats"), "0/0/0");
    }
    // The first texts are the first step's (the start values 7, 5 and 0 are overwritten in the same frame).
    ASSERT_EQ(shown.size(), 100u);
    EXPECT_LE(shown[0].second, 2);
    for (size_t k = 0; k < shown.size(); ++k)
        EXPECT_EQ(shown[k].first, "7/15/" + std::to_string(10 * (k + 1)));
    // A step every 0.04 s: two frames apart.
    EXPECT_EQ(shown.back().second - shown.front().second, 99 * 2);
}

// All six values 0: the labels show six zeros once the placeholder's second is over.
TEST_F(TimedBoutTest, AllZeroValuesShowZerosAtOnce)
{
    Bout();
    m_Panel->Activate();
    Start("ShowMatchupPanel");
    RunFor(1.0f);
    Frame();
    EXPECT_EQ(PanelLabel("LeftStats"), "0/0/0");
    EXPECT_EQ(PanelLabel("RightStats"), "0/0/0");
}


// The versus set-up of the stage screen's versus stage: versus mode on and the player's own match as the
// opponent: the AI hero made afterwards takes the same four skills as the player's hero (both from the
// equipped weapon's row), and its critical chance is the player's.
TEST_F(TimedBoutTest, TheVersusSetUpGivesTheOpponentThePlayersMatch)
{
    Call_Game_GameState_set_FlagC_Boolean(false);
    Call_Game_GameState_SetUpVersusBattle();
    EXPECT_TRUE(Call_Game_GameState_get_FlagC());
    Bout();
    const int32_t heroSkills[] = {m_Hero->skill1Id, m_Hero->skill2Id, m_Hero->skill3Id, m_Hero->skill4Id};
    const int32_t rivalSkills[] = {m_Rival->skill1Id, m_Rival->skill2Id, m_Rival->skill3Id, m_Rival->skill4Id};
    int withSkill = 0;
    for (int slot = 0; slot < 4; ++slot)
    {
        EXPECT_EQ(rivalSkills[slot], heroSkills[slot]) << slot + 1;
        withSkill += heroSkills[slot] != 0;
    }
    EXPECT_GE(withSkill, 1); // the new game's weapon holds a skill
    EXPECT_EQ(Call_Game_GameState_get_VersusCritPermille(), Statics_Game_PlayerStats()->battleCritPermille);
    EXPECT_GE(Call_Game_GameState_get_VersusLevel(), 1);
    Call_Game_GameState_set_FlagC_Boolean(false);
}

// The bout score is kept with its checksum: a count edited outside the game reads as no bouts, and a bout
// recorded on top of it starts again from 0.
TEST_F(TimedBoutTest, AnEditedBoutCountReadsAsZero)
{
    Call_Game_GameState_set_HeroBoutWins_Int32(4);
    Call_Game_GameState_set_TimedHeroBoutWins_Int32(2);
    EXPECT_EQ(Call_Game_GameState_get_HeroBoutWins(), 4);
    EXPECT_EQ(Call_Game_GameState_get_TimedHeroBoutWins(), 2);
    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("battle.HeroBoutWins"), 40);
    EXPECT_EQ(Call_Game_GameState_get_HeroBoutWins(), 0);
    EXPECT_EQ(Call_Game_GameState_get_TimedHeroBoutWins(), 2);
}
} // namespace timed_bout_tests

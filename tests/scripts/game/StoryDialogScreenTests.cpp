// The story dialog screen: the start (the character from its prefab under the speaker side, its hidden
// sprites, both sides off screen, no touches), the entrance's timeline, the dialog lines advanced by presses
// for tables of line counts, a press during the typing, the exit to the stage screen's scene, the next
// stage's dialog, and the tip loop.
#include "MenuScreenFixture.h"

#include "Runtime/Mono/Bridge/ScriptRandom.h"

namespace story_dialog_tests
{

class StoryDialogScreenTest : public MenuScreenTest
{
protected:
    // The first story's screen, run until its first line has shown (3.5 s after the entrance starts).
    Game_StoryDialogScreen_t* StartStory()
    {
        FirstStory();
        Game_StoryDialogScreen_t* screen = MakeStoryScreen();
        RunFor(3.6);
        return screen;
    }
    // Frames until the line is typed out (at most 10 s).
    void RunUntilTyped()
    {
        const double end = Elapsed() + 10.0;
        while (Revealing() && Elapsed() < end)
            Frame();
        EXPECT_FALSE(Revealing());
    }
    static std::string LineText(int stage, int line)
    {
        return Localised("story." + std::to_string(stage) + "." + std::to_string(line));
    }
    void UseDialogTable(const std::string& text)
    {
        PutText("tables/stage_dialogs", text);
        Call_Game_StageDialogTable_Load(Call_Game_StageDialogTable_get_Instance());
    }
    static bool StartsWith(const std::string& whole, const std::string& part) { return whole.compare(0, part.size(), part) == 0; }
};

TEST_F(StoryDialogScreenTest, TheStartPlacesTheCharacterAndBothSidesOffScreen)
{
    FirstStory();
    Game_StoryDialogScreen_t* screen = MakeStoryScreen();
    Frame();
    ASSERT_NE(screen->character, nullptr);
    auto* character = dynamic_cast<GameObject*>(PPtrBase::Dereference(
        Call_VornaEngine_Object_GetInstanceID(reinterpret_cast<VornaEngine_Object_t*>(screen->character))));
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->GetTransformPtr()->GetParent(), m_Speaker->GetTransformPtr());
    const Vector3f at = LocalPosition(*character);
    EXPECT_FLOAT_EQ(at.x, -358.0f);
    EXPECT_FLOAT_EQ(at.y, 2.5f);
    EXPECT_FLOAT_EQ(at.z, 0.0f);
    const Vector3f scale = character->GetTransformPtr()->GetLocalScale();
    EXPECT_FLOAT_EQ(scale.x, 6.4f);
    EXPECT_FLOAT_EQ(scale.y, 6.4f);
    EXPECT_FLOAT_EQ(scale.z, 1.0f);
    // The white placeholders (the inactive one too) and the hidden layer's sprite are off; the rest shows.
    GameObject& body = Find(*character, "Body");
    EXPECT_TRUE(RendererEnabled(Find(body, "Cape")));
    EXPECT_FALSE(RendererEnabled(Find(body, "Placeholder")));
    EXPECT_FALSE(RendererEnabled(Find(body, "Guide")));
    EXPECT_FALSE(RendererEnabled(Find(body, "Spare")));
    EXPECT_NE(screen->characterAnimator, nullptr);
    EXPECT_TRUE(m_Speaker->IsSelfActive());
    EXPECT_FLOAT_EQ(LocalPosition(*m_Speaker).x, -800.0f);
    EXPECT_FLOAT_EQ(LocalPosition(*m_DialogBox).x, 900.0f);
    EXPECT_FALSE(UiCameraEnabled());
    EXPECT_FALSE(m_Cover->IsSelfActive());
    EXPECT_EQ(screen->messageLabel, LabelOf(*m_MessageLabel));
}

// Touches are off until 1.0 s; the speaker side is in place at about 1.5 s, the dialog box at about 2.0 s;
// the first line shows at 3.5 s, typed out, on the text panel faded to 0.8.
TEST_F(StoryDialogScreenTest, TheEntranceSlidesInAndShowsTheFirstLineAt3Point5Seconds)
{
    FirstStory();
    Game_StoryDialogScreen_t* screen = MakeStoryScreen();
    RunUntil(0.9);
    EXPECT_FALSE(UiCameraEnabled());
    EXPECT_GT(LocalPosition(*m_Speaker).x, -800.0f);
    EXPECT_LT(LocalPosition(*m_Speaker).x, 30.0f);
    RunUntil(1.15);
    EXPECT_TRUE(UiCameraEnabled());
    RunUntil(1.7);
    EXPECT_NEAR(LocalPosition(*m_Speaker).x, 30.0f, 0.01f);
    EXPECT_GT(LocalPosition(*m_DialogBox).x, 38.0f);
    RunUntil(2.2);
    EXPECT_NEAR(LocalPosition(*m_DialogBox).x, 38.0f, 0.01f);
    RunUntil(3.35);
    EXPECT_FALSE(m_Marker->IsSelfActive());
    EXPECT_FALSE(m_TextPanel->IsSelfActive());
    EXPECT_EQ(Line(), "");
    RunUntil(3.65);
    EXPECT_TRUE(m_Marker->IsSelfActive());
    EXPECT_TRUE(m_TextPanel->IsSelfActive());
    EXPECT_EQ(screen->currentStage, 1);
    EXPECT_EQ(screen->lineCount, 3);
    EXPECT_TRUE(Revealing());
    EXPECT_TRUE(StartsWith(LineText(1, 1), Line()));
    EXPECT_LT(Line().size(), LineText(1, 1).size());
    RunUntilTyped();
    EXPECT_EQ(Line(), LineText(1, 1));
    EXPECT_NEAR(Alpha(m_TextPanelRect), 0.8f, 1e-4f);
}

// Line advance by tables of line counts: the line shown and the last-line mark after each press, and the
// press after the last line that moves the story progress on (the first story then has no next stage).
TEST_F(StoryDialogScreenTest, PressesAdvanceTheLinesByTheTable)
{
    struct Step
    {
        int line;      // the line shown after the press (0: the dialog has ended)
        bool last;     // the last-line mark
        int progress;  // the story progress afterwards
    };
    struct Case
    {
        const char* table;
        std::vector<Step> steps; // the first entry is before any press
    };
    const Case cases[] = {
        {"stage,lines\n1,3\n", {{1, false, 0}, {2, false, 0}, {3, true, 0}, {0, true, 1}}},
        {"stage,lines\n1,1\n", {{1, true, 0}, {0, true, 1}}},
        // A stage the table does not list has no lines: its first line is at once the last.
        {"stage,lines\n7,4\n", {{1, true, 0}, {0, true, 1}}},
        {"stage,lines\n1,5\n", {{1, false, 0}, {2, false, 0}, {3, false, 0}, {4, false, 0}, {5, true, 0}, {0, true, 1}}},
    };
    for (const Case& c : cases)
    {
        DestroyEverything();
        FlowScenes::Requested().clear();
        UseDialogTable(c.table);
        Game_StoryDialogScreen_t* screen = StartStory();
        for (size_t press = 0; press < c.steps.size(); ++press)
        {
            const Step& step = c.steps[press];
            if (press > 0)
                Press();
            RunFor(0.1);
            const std::string where = std::string(c.table) + " after press " + std::to_string(press);
            EXPECT_EQ(screen->lastLineShown, step.last) << where;
            EXPECT_EQ(Call_Game_GameState_get_ModeValueA(), step.progress) << where;
            if (step.line == 0)
            {
                EXPECT_FALSE(m_TextPanel->IsSelfActive()) << where;
                continue;
            }
            EXPECT_EQ(screen->lineNumber, step.line) << where;
            RunUntilTyped();
            EXPECT_EQ(Line(), LineText(1, step.line)) << where;
        }
        RunFor(1.5);
        EXPECT_EQ(FlowScenes::Requested(), std::vector<std::string>{"Shop"}) << c.table;
    }
}

// A press while the line is being typed stops that typing and starts the next line's at once.
TEST_F(StoryDialogScreenTest, APressDuringTheTypingShowsTheNextLineAtOnce)
{
    StartStory();
    ASSERT_TRUE(Revealing());
    const std::string partial = Line();
    ASSERT_LT(partial.size(), LineText(1, 1).size());
    Press();
    Frame();
    EXPECT_TRUE(Revealing());
    EXPECT_TRUE(StartsWith(LineText(1, 2), Line())) << Line();
    // One typing effect on the label: the stopped one is gone.
    EXPECT_EQ(zentu::vm::ZentuArrayGetLength(Call_VornaEngine_GameObject_GetComponents_System_Type(
                  Wrap<VornaEngine_GameObject_t>(m_MessageLabel), game::TypeObjectOf(zentu::gen::kType_Game_TextRevealEffect))),
              1u);
    RunUntilTyped();
    EXPECT_EQ(Line(), LineText(1, 2));
    EXPECT_EQ(m_Sounds.Plays("button_click"), 1);
}

// After the last line of the last story: the dialog box's exit part leaves downwards over 0.6 s, both sides
// sideways from 0.5 s over 1.2 s, and the stage screen's scene is asked for about 1.1 s after the press.
TEST_F(StoryDialogScreenTest, TheExitSlidesEverythingAwayAndLoadsTheStageScreen)
{
    Game_StoryDialogScreen_t* screen = StartStory();
    Press();
    Press();
    RunFor(0.2);
    ASSERT_TRUE(screen->lastLineShown);
    const double pressed = Elapsed();
    Press();
    EXPECT_EQ(Call_Game_GameState_get_ModeValueA(), 1);
    EXPECT_FALSE(m_TextPanel->IsSelfActive());
    EXPECT_FALSE(m_Marker->IsSelfActive());
    RunUntil(pressed + 0.7);
    EXPECT_NEAR(LocalPosition(*m_Tail).y, -733.0f, 0.01f);
    RunUntil(pressed + 1.0);
    EXPECT_TRUE(FlowScenes::Requested().empty());
    EXPECT_TRUE(m_DialogBox->IsSelfActive());
    RunUntil(pressed + 1.3);
    EXPECT_EQ(FlowScenes::Requested(), std::vector<std::string>{"Shop"});
    EXPECT_FALSE(m_DialogBox->IsSelfActive());
    RunUntil(pressed + 2.0);
    EXPECT_NEAR(LocalPosition(*m_Speaker).x, -700.0f, 0.01f);
    EXPECT_EQ(m_Sounds.Plays("button_click"), 3);
}

// With stage 101 open, whose first tier's waves carry the story progress 1, the press after the last line
// starts stage 101's dialog at its first line (its own text, one line); the progress 2 that follows it has no
// stage, so the next press exits.
TEST_F(StoryDialogScreenTest, AnotherStageWithADialogStartsItsFirstLine)
{
    Call_Game_GameState_set_UnlockedStage_Int32(102);
    Game_StoryDialogScreen_t* screen = StartStory();
    for (int press = 0; press < 3; ++press)
    {
        Press();
        RunFor(0.1);
    }
    EXPECT_EQ(Call_Game_GameState_get_ModeValueA(), 1);
    EXPECT_EQ(screen->currentStage, 101);
    EXPECT_EQ(screen->lineNumber, 1);
    EXPECT_TRUE(screen->lastLineShown) << "stage 101's dialog has one line";
    EXPECT_TRUE(m_TextPanel->IsSelfActive());
    RunUntilTyped();
    EXPECT_EQ(Line(), "The first monsters gather at the valley's gate. Drive them back!");
    Press();
    RunFor(0.1);
    EXPECT_EQ(Call_Game_GameState_get_ModeValueA(), 2);
    RunFor(1.5);
    EXPECT_EQ(FlowScenes::Requested(), std::vector<std::string>{"Shop"});
}

// No story due (the progress 2 past stage 101's, stage 102 the frontier): the screen retells the current
// story stage's dialog, the event's stage giving the frontier's, never the lines of no stage (the missing
// key's "???"); the press after it exits and leaves the progress as it was.
TEST_F(StoryDialogScreenTest, WithNoStoryDueTheCurrentStagesDialogIsRetold)
{
    const struct
    {
        int32_t current;
        const char* text;
    } cases[] = {
        {102, "Beyond the gate the road climbs into the dark woods."},
        {20002, "Beyond the gate the road climbs into the dark woods."},
        {101, "The first monsters gather at the valley's gate. Drive them back!"},
    };
    for (const auto& c : cases)
    {
        DestroyEverything();
        FlowScenes::Requested().clear();
        Call_Game_GameState_set_IntA_Int32(2);
        Call_Game_GameState_set_ModeValueA_Int32(2);
        Call_Game_GameState_set_UnlockedStage_Int32(102);
        Call_Game_GameState_set_CurrentStage_Int32(c.current);
        Game_StoryDialogScreen_t* screen = MakeStoryScreen();
        RunFor(3.6);
        RunUntilTyped();
        EXPECT_EQ(Line(), c.text) << c.current;
        EXPECT_TRUE(screen->lastLineShown) << c.current;
        Press();
        RunFor(1.5);
        EXPECT_EQ(Call_Game_GameState_get_ModeValueA(), 2) << c.current << ": a retold story moves nothing on";
        EXPECT_EQ(FlowScenes::Requested(), std::vector<std::string>{"Shop"}) << c.current;
    }
}

// The tip loop: the bubble shows 2 s after the start with tip n div 100 + 1 of the first draw n from 1 to
// 998, for 3.3 s, and the next tip follows 13.3 s after the first; a run started while a tip shows ends at
// once and brings no tip of its own.
TEST_F(StoryDialogScreenTest, TipsShowNowAndThenAndASecondStartEndsAtOnce)
{
    Game_StoryDialogScreen_t* screen = StartStory();
    constexpr uint32_t kSeed = 4242u;
    ScriptRandomSetSeed(kSeed);
    const int32_t n = Call_VornaEngine_Random_Range_Int32_Int32(1, 999);
    ScriptRandomSetSeed(kSeed);
    const double started = Elapsed();
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(reinterpret_cast<VornaEngine_MonoBehaviour_t*>(screen), game_test::S("TipRoutine"));
    RunUntil(started + 1.9);
    EXPECT_FALSE(m_Bubble->IsSelfActive());
    RunUntil(started + 2.1);
    ASSERT_TRUE(m_Bubble->IsSelfActive());
    EXPECT_EQ(LabelText(*m_BubbleLabel), Localised("story.tip" + std::to_string(n / 100 + 1)));
    RunUntil(started + 3.0);
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(reinterpret_cast<VornaEngine_MonoBehaviour_t*>(screen), game_test::S("TipRoutine"));
    RunUntil(started + 5.2);
    EXPECT_TRUE(m_Bubble->IsSelfActive());
    RunUntil(started + 5.5);
    EXPECT_FALSE(m_Bubble->IsSelfActive());
    for (double at : {6.0, 8.0, 12.0, 15.1})
    {
        RunUntil(started + at);
        EXPECT_FALSE(m_Bubble->IsSelfActive()) << at;
    }
    RunUntil(started + 15.5);
    EXPECT_TRUE(m_Bubble->IsSelfActive());
}

} // namespace story_dialog_tests

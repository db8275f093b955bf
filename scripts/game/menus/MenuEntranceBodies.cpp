// MenuScreenControllerB's entrance and the suggested stage's story: the plain entrance slides the character
// panel in and shows the top bar and the shop; the story entrance brings the stage panel in with its dialogue
// box, which tells the suggested stage's story a line a tap, then the next suggested stage's, until none is
// left; then the stage panel slides out and the rest of the menu shows. Each line shown and the story's end are
// logged ("MenuScreen: story line N of M", "MenuScreen: the story is over"), for the sessions that wait for them.
// The story's first line waits for the windows opened over the hub to close (the update hides a told story
// under them).
// Either opens the event window the hub was asked for (an event battle left through "Events") as soon as the
// menu takes taps.
#include "scripts/game/menus/MenuHubSupport.h"

using namespace game;
using namespace game::menu_hub;
using zentu::vm::ZentuMethod;

namespace menu_entrance
{

// Game data: the coroutines started and stopped by name, the story's key prefix and line separator, the
// tutorial's message.
constexpr const char* kHubStoryKeyPrefix = "story.";
constexpr const char* kHubStoryKeySeparator = ".";
constexpr const char* kHubTutorialMessage = "StartTutorial";

ManagedString* HubStoryLineText(int32_t stage, int32_t line)
{
    return Localized(Concat({Text(kHubStoryKeyPrefix), Decimal(stage), Text(kHubStoryKeySeparator), Decimal(line)}));
}
void HubShowTopBar(Hub* self, float seconds)
{
    SetShown(self->topBar, true);
    FadeTo(self->topBar, seconds, 1.0f);
}

} // namespace menu_entrance

using namespace menu_entrance;

bool Game_MenuScreenControllerB_U3CPlayMenuIntroU3Ec_Iterator_MoveNext(
    Game_MenuScreenControllerB_U3CPlayMenuIntroU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Hub* self = it->m_This;
    ZENTU_ITERATOR(it);
    VornaEngine::PlayerPrefs::Save();
    SetShown(self->stagePanel, false);
    ZENTU_YIELD(Wait(0.5f));
    HubSlide(self->characterPanel, kHubKeyX, 30.0f, 1.0f);
    HubShowTopBar(self, 1.0f);
    ZENTU_YIELD(Wait(1.0f));
    SetShown(self->shopPanel, true);
    HubSetMenuInput(self, true);
    self->OpenEventWindowIfDue();
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_MenuScreenControllerB_U3CPlayStoryIntroU3Ec_Iterator_MoveNext(
    Game_MenuScreenControllerB_U3CPlayStoryIntroU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Hub* self = it->m_This;
    ZENTU_ITERATOR(it);
    SetShown(self->characterSubPanel, false);
    self->timedBannerLabelsHidden = true;
    ZENTU_YIELD(Wait(0.5f));
    HubSlide(self->characterPanel, kHubKeyX, 30.0f, 1.0f);
    ZENTU_YIELD(Wait(0.5f));
    HubSlide(self->stagePanel, kHubKeyX, 38.0f, 1.0f);
    HubSetMenuInput(self, true);
    self->OpenEventWindowIfDue();
    ZENTU_YIELD(Wait(2.5f));
    // The story starts once no window stands over the hub (the hub's update keeps it hidden under one).
    while (HubWindowOpen(self))
        ZENTU_YIELD(nullptr);
    SetShown(ChildAt(self->stagePanel, kHubStoryFrameChild), true);
    StartCoroutineNamed(self, kHubStoryLineCoroutine);
    HubSetPanelAlpha(self->storyDialog, 0.0f);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_MenuScreenControllerB_U3CShowStoryLineU3Ec_Iterator_MoveNext(
    Game_MenuScreenControllerB_U3CShowStoryLineU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Hub* self = it->m_This;
    if (it->m_State != 0)
        return zentu::gen::Finish(it);
    SetShown(self->storyDialog, true);
    self->storyLineIndex += 1;
    Game::StageDialogTable::Instance();
    self->storyLineCount = Game::StageDialogTable::GetRecord(self->suggestedStage).lineCount;
    self->ShowStoryText(HubStoryLineText(self->suggestedStage, self->storyLineIndex));
    return zentu::gen::Yield(it, 1, nullptr);
}

void Game_MenuScreenControllerB_ShowStoryText_String(Hub* self, ManagedString* text_, const ZentuMethod*)
{
    if (self->storyLineIndex >= self->storyLineCount)
        self->storyFinished = true;
    FadeTo(self->storyDialog, 0.3f, 0.8f);
    game::SetLabelText(self->storyDialogLabel, text_);
    Log(Concat({Text("MenuScreen: story line "), Decimal(self->storyLineIndex), Text(" of "),
                Decimal(self->storyLineCount)}));
    Call_VornaEngine_GameObject_AddComponent_System_Type(GameObjectOf(self->storyDialogLabel),
                                                         TypeObjectOf(zentu::gen::kType_Game_TextRevealEffect));
}

bool Game_MenuScreenControllerB_U3CAdvanceStoryU3Ec_Iterator_MoveNext(
    Game_MenuScreenControllerB_U3CAdvanceStoryU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Hub* self = it->m_This;
    ZENTU_ITERATOR(it);
    PlayClick();
    // A tap while the line is still being revealed takes the reveal away and goes on.
    if (auto* reveal = ComponentOn<VornaEngine::Object>(GameObjectOf(self->storyDialogLabel),
                                                        zentu::gen::kType_Game_TextRevealEffect))
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(reveal);
    if (!self->storyFinished)
    {
        self->storyLineIndex += 1;
        HubSetPanelAlpha(self->storyDialog, 0.0f);
        self->ShowStoryText(HubStoryLineText(self->suggestedStage, self->storyLineIndex));
        ZENTU_YIELD(nullptr);
        ZENTU_YIELD_BREAK();
    }
    // The story was told to its end: the story step goes on, and the next suggested stage's story follows.
    Game::GameState::set_ModeValueA(Game::GameState::ModeValueA() + 1);
    self->suggestedStage = Game::StageProgressChecks::FindStageForModeValueA();
    if (self->suggestedStage > 0)
    {
        self->storyFinished = false;
        self->storyLineIndex = 0;
        StartCoroutineNamed(self, kHubStoryLineCoroutine);
        ZENTU_YIELD(nullptr);
        ZENTU_YIELD_BREAK();
    }
    SetShown(ChildAt(self->stagePanel, kHubStoryDialogPath), false);
    StopByName(self, kHubStoryIntroCoroutine);
    StopByName(self, kHubStoryLineCoroutine);
    SetShown(ChildAt(self->stagePanel, kHubStoryFrameChild), false);
    HubSlide(ChildAt(self->stagePanel, kHubStoryFigureChild), kHubKeyY, -733.0f, 0.6f);
    ZENTU_YIELD(Wait(0.5f));
    HubSlide(self->stagePanel, kHubKeyX, 1000.0f, 1.2f);
    ZENTU_YIELD(Wait(0.8f));
    HubShowTopBar(self, 0.5f);
    SetShown(self->shopPanel, true);
    if (Game::GameState::IntA() == 1)
    {
        GameObject* tutorial = VornaEngine::GameObject::Find(Text(kHubTutorialObjectName));
        Call_VornaEngine_GameObject_SendMessage_String_Object_VornaEngine_SendMessageOptions(
            zentu::gen::NotNull(tutorial), Text(kHubTutorialMessage), nullptr, 1);
    }
    ZENTU_YIELD(Wait(0.5f));
    SetShown(self->stagePanel, false);
    SetShown(self->characterSubPanel, true);
    self->timedBannerLabelsHidden = false;
    Log(Text("MenuScreen: the story is over"));
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

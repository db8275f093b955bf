// Game.BattleScreenController's timed-mode sequences: the opening pan to the arena, the two bout ends (one
// sequence with the winner's side as its argument) and the matchup panel's portraits and count-up.
#include <algorithm>

#include "Game.gen.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/battle/BattleScreenHelpers.h"
#include "scripts/game/services/GameScript.h"

using namespace game;
using namespace battle_screen;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

namespace
{
using Screen = Game::BattleScreenController;
using Transform = VornaEngine::Transform;

constexpr float kArenaX = 25.0f;
constexpr float kBoutSlowMotion = 0.01f;
constexpr float kBubbleShrink = 0.6f;
constexpr int32_t kStandingPose = 1;
constexpr int32_t kDefeatPose = 2;
constexpr int32_t kStatCount = 6;
constexpr int32_t kPortraitDepth = 6;
// The matchup panel's portraits on a 16:9 screen: their places in the bout panel (whose x runs from that screen's
// left edge to its right one) and the distances they slide in from.
constexpr float kPanelUnitsAcross = 1136.0f;
constexpr float kLeftPortraitX = 107.5f;
constexpr float kRightPortraitX = 981.0f;
constexpr float kPortraitY = 73.0f;
constexpr float kLeftPortraitSlide = 215.0f;
constexpr float kRightPortraitSlide = 200.0f;
// The bout's result held on the screen once the matchup has counted up, and the longest wait for that
// count-up (a panel the scene lacks never counts): seconds of game time.
constexpr float kBoutResultHold = 5.0f;
constexpr float kBoutCountUpWaitLimit = 30.0f;
constexpr float kBoutCountUpPoll = 0.1f;

Game::UILabel* NeededLabel(GameObject* parent, const char* path)
{
    return zentu::gen::NotNull(LabelAt(zentu::gen::NotNull(parent), path));
}

ManagedString* ScoreText(int32_t heroWins, int32_t timedHeroWins)
{
    return Concat(
        {Text(roles::kBoutScorePrefix), Decimal(heroWins), Text(roles::kBoutScoreSeparator), Decimal(timedHeroWins)});
}
// Three counters as decimal texts joined by the separator.
ManagedString* StatsText(const int64_t* counters)
{
    return Concat({Decimal(counters[0]), Text(roles::kMatchupStatSeparator), Decimal(counters[1]),
                   Text(roles::kMatchupStatSeparator), Decimal(counters[2])});
}
int64_t* Counters(Screen* self) { return ElementsOf<int64_t>(zentu::gen::NotNull(self->matchupCounters)); }
void ShowCounters(Screen* self)
{
    SetLabelIfAny(self->matchupLeftLabel, StatsText(Counters(self)));
    SetLabelIfAny(self->matchupRightLabel, StatsText(Counters(self) + 3));
}
void Stats(Screen* self, int64_t* out)
{
    const int64_t values[kStatCount] = {self->leftStatA,  self->leftStatB,  self->leftStatC,
                                        self->rightStatA, self->rightStatB, self->rightStatC};
    std::copy(values, values + kStatCount, out);
}

// The bout end with the player's hero as the winner (heroWon) or the timed-mode hero. States: 0 the stop, 1
// the caption, 2 the winner's line, 3 the record and the score panel, 4 the score hidden, 5 the new score.
// As the screen's other sequences, it passes by a part of the UI the scene lacks (the bout panel, the
// caption): the bout is still recorded.
template <typename Iterator>
bool BoutEndStep(Iterator* it, bool heroWon)
{
    Screen* self = it->m_This;
    ZENTU_ITERATOR(it);
    {
        // No bout without its two heroes: a battle whose screen has not linked the timed-mode hero (the
        // versus battle of the sample data) goes on as it was.
        if (self->battleOver || self->hero == nullptr || self->timedModeHero == nullptr)
            ZENTU_YIELD_BREAK();
        self->battleOver = true;
        self->hero->StopForBattleEnd(heroWon ? kStandingPose : kDefeatPose);
        self->timedModeHero->StopForBattleEnd(heroWon ? kDefeatPose : kStandingPose);
        self->clockRunning = false;
        if (self->playerObject != nullptr)
        {
            const float playerX = TransformOf(self->playerObject)->localPosition().x;
            MoveLocalTo(self->battleCamera, {{roles::kTweenXKey, playerX}, {roles::kTweenYKey, -0.4f}}, 1.5f, nullptr);
        }
        VornaEngine::Time::set_timeScale(kBoutSlowMotion);
        if (self->touchControls != nullptr && GameObjectOf(self->touchControls)->activeInHierarchy())
            GameObjectOf(self->touchControls)->SetActive(false);
        ShowIfAny(self->hudPanel, false);
    }
    ZENTU_YIELD(Wait(1.0f));
    {
        GameObject* title = self->centreTitle;
        if (title != nullptr)
        {
            auto* label = ComponentIfAny<Game::UILabel>(title);
            SetLabelIfAny(label, Text(heroWon ? roles::kBoutWonCaption : roles::kBoutLostCaption));
            if (label != nullptr)
                zentu::gen::Upcast<Game::RectBase>(label)->set_alpha(0.0f);
            title->SetActive(true);
            TransformOf(title)->set_localScale(V3{1.5f, 1.5f, 0.0f});
            Fade(title, 0.3f, 1.0f);
        }
    }
    ZENTU_YIELD(Wait(3.0f));
    {
        ShowIfAny(self->centreTitle, false);
        GameObject* bubble = nullptr;
        if (heroWon)
        {
            self->hero->ShowSpeech(Game::GameState::HeroWinLine(), 2.5f);
            bubble = self->hero->speechBubble;
        }
        else
        {
            self->timedModeHero->ShowSpeech(Game::GameState::TimedHeroWinLine(), 2.5f);
            bubble = self->timedModeHero->speechBubble;
        }
        if (bubble != nullptr)
        {
            const V3 scale = TransformOf(bubble)->localScale();
            TransformOf(bubble)->set_localScale(V3{kBubbleShrink * scale.x, kBubbleShrink * scale.y, 1.0f});
        }
    }
    ZENTU_YIELD(Wait(3.0f));
    {
        // The score is read once, before the bout is recorded: the panel shows it, then the winner's one more.
        self->boutHeroWins = Game::GameState::HeroBoutWins();
        self->boutTimedHeroWins = Game::GameState::TimedHeroBoutWins();
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(zentu::gen::NotNull(Game::GameState::Instance()),
                                                                    Text(roles::kBoutResultCoroutine),
                                                                    BoxInt(heroWon ? 1 : 0));
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, Text(roles::kBoutContinueCoroutine));
        GameObject* panel = self->boutScorePanel;
        SetPanelAlpha(panel, 0.0f);
        SetLabelIfAny(LabelAt(panel, roles::kBoutTitleChild),
                      Text(heroWon ? roles::kBoutWonTitle : roles::kBoutLostTitle));
        SetLabelIfAny(LabelAt(panel, roles::kBoutScoreChild), ScoreText(self->boutHeroWins, self->boutTimedHeroWins));
        ShowIfAny(panel, true);
        Fade(panel, 0.5f, 1.0f);
    }
    ZENTU_YIELD(Wait(2.0f));
    ShowIfAny(FindChild(self->boutScorePanel, roles::kBoutScoreChild), false);
    ZENTU_YIELD(Wait(0.2f));
    {
        ShowIfAny(FindChild(self->boutScorePanel, roles::kBoutScoreChild), true);
        const int32_t heroWins = self->boutHeroWins + (heroWon ? 1 : 0);
        const int32_t timedWins = self->boutTimedHeroWins + (heroWon ? 0 : 1);
        SetLabelIfAny(LabelAt(self->boutScorePanel, roles::kBoutScoreChild), ScoreText(heroWins, timedWins));
        // The bout's end is the battle's: its result held, then the way out (the HUD stays hidden).
        self->boutLeaveWaited = 0.0f;
        Call_VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(self, self->LeaveAfterBout());
    }
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}
} // namespace

bool Game_BattleScreenController_U3CPanTimedModeCameraU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CPanTimedModeCameraU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Screen* self = it->m_This;
    ZENTU_ITERATOR(it);
    if (Game::GameState::FlagC())
    {
        MoveLocal(zentu::gen::NotNull(self->battleCamera), roles::kTweenXKey, kArenaX, 1.5f, roles::kEaseB);
        MoveLocal(zentu::gen::NotNull(self->secondaryView), roles::kTweenXKey, kArenaX, 1.5f, roles::kEaseB);
        ZENTU_YIELD(Wait(1.6f));
    }
    self->cameraHold = false;
    self->enemiesActive = true;
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_BattleScreenController_U3CPlayBoutWonU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CPlayBoutWonU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return BoutEndStep(it, true);
}
bool Game_BattleScreenController_U3CPlayBoutLostU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CPlayBoutLostU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return BoutEndStep(it, false);
}

// One step of the matchup's count: each counter still below its value up by 10.
void StepMatchupCounters(Screen* self)
{
    int64_t values[kStatCount];
    Stats(self, values);
    for (int32_t k = 0; k < kStatCount; ++k)
        if (Counters(self)[k] < values[k])
            Counters(self)[k] += 10;
}

bool Game_BattleScreenController_U3CShowMatchupPanelU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CShowMatchupPanelU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Screen* self = it->m_This;
    ZENTU_ITERATOR(it);
    {
        GameObject* panel = zentu::gen::NotNull(self->boutScorePanel);
        SetPanelAlpha(panel, 0.0f);
        SetLocalPosition(panel, V3{0.0f, 100.0f, 0.0f});
        Game::TweenAlpha::Begin(panel, 0.5f, 1.0f);
        MoveLocal(panel, roles::kTweenYKey, 0.0f, 0.3f, nullptr);
        GameObject* left = ChildAt(self->hudPanel, roles::kLeftPortraitChild);
        GameObject* right = ChildAt(self->hudPanel, roles::kRightPortraitChild);
        for (GameObject* portrait : {left, right})
        {
            TransformOf(portrait)->set_parent(TransformOf(panel));
            auto* portraitPanel = zentu::gen::NotNull(ComponentIfAny<Game::Panel>(portrait));
            portraitPanel->set_depth(kPortraitDepth);
            zentu::gen::Upcast<Game::RectBase>(portraitPanel)->set_alpha(0.0f);
        }
        // The panel's x runs across a 16:9 screen (0 to 1136); a narrower one shows less of it on each side,
        // where the portraits would stand off its edges (at 4:3 the left one wholly, the right one half): they
        // come in by that much, over their stat lines, and slide in over the same distances.
        const float inset = std::max(0.0f, (kPanelUnitsAcross - UnitsAcross(self, static_cast<float>(VornaEngine::Screen::width()),
                                                                            static_cast<float>(VornaEngine::Screen::height()))) /
                                               2.0f);
        SetLocalPosition(left, V3{kLeftPortraitX - kLeftPortraitSlide + inset, kPortraitY, 0.0f});
        SetLocalPosition(right, V3{kRightPortraitX + kRightPortraitSlide - inset, kPortraitY, 0.0f});
        Game::TweenAlpha::Begin(left, 0.8f, 1.0f);
        Game::TweenAlpha::Begin(right, 0.8f, 1.0f);
        MoveLocal(left, roles::kTweenXKey, kLeftPortraitX + inset, 0.5f, roles::kFirstEase);
        MoveLocal(right, roles::kTweenXKey, kRightPortraitX - inset, 0.5f, roles::kFirstEase);
        self->matchupLeftLabel = NeededLabel(panel, roles::kBoutLeftStatsChild);
        self->matchupRightLabel = NeededLabel(panel, roles::kBoutRightStatsChild);
        self->matchupLeftLabel->set_text(Text(roles::kMatchupStatPlaceholder));
        self->matchupRightLabel->set_text(Text(roles::kMatchupStatPlaceholder));
        int64_t values[kStatCount];
        Stats(self, values);
        self->matchupBound = *std::max_element(values, values + kStatCount);
        self->matchupCounters = NewArray(zentu::gen::kType_System_Int64, kStatCount);
        // C++'s remainder truncates as the runtime's does: a negative value keeps its sign.
        for (int32_t k = 0; k < kStatCount; ++k)
            Counters(self)[k] = values[k] % 10;
    }
    ZENTU_YIELD(Wait(1.0f));
    ShowCounters(self);
    self->matchupStep = 0;
    while (self->matchupStep < self->matchupBound)
    {
        StepMatchupCounters(self);
        ShowCounters(self);
        self->matchupStep += 10;
        ZENTU_YIELD(Wait(0.04f));
    }
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_BattleScreenController_U3CLeaveAfterBoutU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CLeaveAfterBoutU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Screen* self = it->m_This;
    ZENTU_ITERATOR(it);
    VornaEngine::Time::set_timeScale(1.0f);
    while ((self->matchupCounters == nullptr || self->matchupStep < self->matchupBound) &&
           self->boutLeaveWaited < kBoutCountUpWaitLimit)
    {
        self->boutLeaveWaited += kBoutCountUpPoll;
        ZENTU_YIELD(Wait(kBoutCountUpPoll));
        VornaEngine::Time::set_timeScale(1.0f);
    }
    ZENTU_YIELD(Wait(kBoutResultHold));
    {
        const int32_t left = Game::GameState::BoutSeriesLeft() - 1;
        VornaEngine::Time::set_timeScale(1.0f);
        if (left > 0)
        {
            // The series goes on: the battle again, through the loading scene, in the same mode.
            Game::GameState::set_BoutSeriesLeft(left);
            Log(Concat({Text("BattleScreenController: the series goes on, bouts left "), Decimal(left)}));
            Game::GameState::set_NextScene(Text(roles::kBattleScene));
            Call_VornaEngine_Application_LoadLevelAsync_String(Text(roles::kLoadingScene));
        }
        else
        {
            // A single bout, or the series' last: back to the menu, which leaves the mode.
            Game::GameState::set_BoutSeriesLeft(0);
            Log(Text("BattleScreenController: the bouts are over, back to the menu"));
            Call_VornaEngine_Application_LoadLevelAsync_String(Text(roles::kMenuScene));
        }
    }
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

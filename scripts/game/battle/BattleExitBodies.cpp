// Game.BattleScreenController's ways out of a battle, each a coroutine started by name from the result and
// pause panels' buttons: back to the menu, the same stage again (one unit of energy unless the second
// entitlement runs) and on to the next stage (only an unlocked one, for what a start costs). All three put time back to full speed, wait for the pre-exit
// sequence while the battle has not been marked as ended, and report the director's progress value as the
// new scene starts loading.
#include "scripts/game/battle/BattleScreenHelpers.h"
#include "scripts/game/GameRoles.h"

using namespace game;
using namespace battle_screen;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace battle_screen
{
void ReportLeaving(Game::BattleScreenController* self)
{
    Game::GameCenterLink::ReportValueProgress(zentu::gen::NotNull(self->stageDirector)->progressValue);
}
void SendToReceiver(Game::BattleScreenController* self, const char* message, ManagedObject* argument)
{
    Call_VornaEngine_GameObject_SendMessage_String_Object(zentu::gen::NotNull(self->messageReceiver), Text(message),
                                                          argument);
}
ManagedString* LocalisedFormat(const char* key, ManagedString* argument)
{
    return Call_System_String_Format_String_Object(Localised(key), AsObject(argument));
}
} // namespace battle_screen

namespace
{
using Screen = Game::BattleScreenController;

// The retry's price in energy, and the text its notice fills in.
constexpr int32_t kRetryEnergy = 1;
constexpr const char* kRetryEnergyText = "1";
// The popup kind of the out-of-energy popup.
constexpr int32_t kOutOfEnergyPopup = 2;
// The first stage of a tier, which follows its last.
constexpr int32_t kFirstStage = 101;

void LoadScene(const char* scene) { Call_VornaEngine_Application_LoadLevelAsync_String(Text(scene)); }

// The menu instead of a battle: the story's next step is due (the mark reached) on the first tier.
bool StoryStepDue()
{
    return Game::StageProgressChecks::FindStageForModeValueACopy() >= 1 && Game::GameState::TierLimit() == 1;
}

void OpenOutOfEnergyPopup()
{
    GameObject* popup = zentu::gen::NotNull(VornaEngine::GameObject::Find(Text(roles::kMenuPopupObject)));
    Call_VornaEngine_GameObject_SendMessage_String_Object(popup, Text(roles::kShortageMessage),
                                                          BoxInt(kOutOfEnergyPopup));
}
void PayRetryEnergy()
{
    Game::RegenTimer::RestartNow();
    Game::GameState::set_Energy(Game::GameState::Energy() - kRetryEnergy);
}
// The next stage is open: every stage is, or it is not above the highest unlocked one.
bool NextStageOpen(int32_t stage)
{
    return Game::GameState::AllStagesFlag() == 1 || stage <= Game::GameState::UnlockedStage();
}
// A stage's start: free while the second entitlement has a second or more left, else one unit of energy;
// false (nothing paid) without energy.
bool PayStageStart()
{
    System::TimeSpan left = Game::ExpiryTimers::GetRemaining2();
    if (left.TotalSeconds() >= 1.0)
        return true;
    if (Game::GameState::Energy() <= 0)
        return false;
    PayRetryEnergy();
    return true;
}
void ShowEnergySpent(Screen* self)
{
    SendToReceiver(self, roles::kShowMessageMessage,
                   AsObject(LocalisedFormat(roles::kEnergySpentKey, Text(kRetryEnergyText))));
}
// The retry's scene outside a challenge run: the menu while the story's next step is due, else the battle.
void LoadRetryScene(bool toMenu)
{
    if (toMenu)
    {
        Game::SoundManager::SetKeepMusic(false);
        LoadScene(roles::kMenuScene);
    }
    else
        LoadScene(roles::kBattleScene);
}
} // namespace

ManagedObject* Game_BattleScreenController_ExitToMenu(Game::BattleScreenController* self, const ZentuMethod*)
{
    return Game::BattleResultSequences::ExitToMenu(self);
}
ManagedObject* Game_BattleScreenController_RetryStage(Game::BattleScreenController* self, const ZentuMethod*)
{
    return Game::BattleResultSequences::RetryStage(self);
}
ManagedObject* Game_BattleScreenController_GoToNextStage(Game::BattleScreenController* self, const ZentuMethod*)
{
    return Game::BattleResultSequences::GoToNextStage(self);
}

void Game_BattleResultSequences_ctor(Game::BattleResultSequences*, const ZentuMethod*) {}

bool Game_BattleResultSequences_U3CExitToMenuU3Ec_Iterator_MoveNext(
    Game_BattleResultSequences_U3CExitToMenuU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Screen* self = it->screen;
    ZENTU_ITERATOR(it);
    Click();
    VornaEngine::Time::set_timeScale(1.0f);
    Game::SoundManager::SetKeepMusic(false);
    if (!self->battleEnded)
        ZENTU_YIELD(StartCoroutineNamed(self, roles::kPreExitCoroutine));
    LoadScene(roles::kMenuScene);
    ReportLeaving(self);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// States: 0 the choice (a challenge run ends here), 1, 3 and 4 the load after the pre-exit sequence (3 with
// the energy paid, whose notice follows; 4 the menu's, for the story's next step), 2 the end.
bool Game_BattleResultSequences_U3CRetryStageU3Ec_Iterator_MoveNext(
    Game_BattleResultSequences_U3CRetryStageU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Screen* self = it->screen;
    int32_t state = it->m_State;
    if (state == 0)
    {
        VornaEngine::Time::set_timeScale(1.0f);
        Click();
        const bool challenge = Game::GameState::FlagA();
        System::TimeSpan left = Game::ExpiryTimers::GetRemaining2();
        const bool runOut = left.TotalSeconds() < 0.0;
        const bool energyShort = runOut && Game::GameState::Energy() < kRetryEnergy;
        if (challenge)
        {
            // A challenge run goes back to its own scene at once.
            if (energyShort)
            {
                OpenOutOfEnergyPopup();
                return zentu::gen::Finish(it);
            }
            if (runOut)
                PayRetryEnergy();
            LoadScene(roles::kBattleSceneB);
            ReportLeaving(self);
            if (runOut)
                ShowEnergySpent(self);
            return zentu::gen::Finish(it);
        }
        // A retry that goes to the menu for the story's next step replays nothing: it costs no energy
        // (the stage started from the menu pays its own), and a short stock does not keep it there.
        const bool toMenu = StoryStepDue();
        if (energyShort && !toMenu)
        {
            OpenOutOfEnergyPopup();
            return zentu::gen::Yield(it, 2, nullptr);
        }
        const bool pay = runOut && !toMenu;
        if (pay)
            PayRetryEnergy();
        state = toMenu ? 4 : pay ? 3 : 1;
        if (!self->battleEnded)
            return zentu::gen::Yield(it, state, StartCoroutineNamed(self, roles::kPreExitCoroutine));
    }
    if (state == 1 || state == 3 || state == 4)
    {
        LoadRetryScene(state == 4);
        ReportLeaving(self);
        if (state == 3)
            ShowEnergySpent(self);
        return zentu::gen::Yield(it, 2, nullptr);
    }
    return zentu::gen::Finish(it);
}

// The scene the next stage goes to: the battle for the next open stage, paid for (its stage made current), or
// the menu (a story step due, a stage not open yet); null, the out-of-energy popup shown, when the energy is short.
const char* NextStageScene()
{
    if (!StoryStepDue())
    {
        const int32_t stage = Game::GameState::CurrentStage();
        const int32_t next = stage == Statics_Game_GameState()->LastStageId ? kFirstStage : stage + 1;
        // A stage not open yet is not played: the menu instead, the current stage kept. An open one costs
        // what a start from the stage screen costs; without the energy only the out-of-energy popup shows.
        if (NextStageOpen(next))
        {
            if (!PayStageStart())
            {
                OpenOutOfEnergyPopup();
                return nullptr;
            }
            Game::GameState::set_CurrentStage(next);
            Game::GameState::set_StageTier(Game::GameState::TierLimit());
            return roles::kBattleScene;
        }
    }
    return roles::kMenuScene;
}

bool Game_BattleResultSequences_U3CGoToNextStageU3Ec_Iterator_MoveNext(
    Game_BattleResultSequences_U3CGoToNextStageU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Screen* self = it->screen;
    const char* scene = nullptr;
    ZENTU_ITERATOR(it);
    VornaEngine::Time::set_timeScale(1.0f);
    Click();
    if (!self->battleEnded)
        ZENTU_YIELD(StartCoroutineNamed(self, roles::kPreExitCoroutine));
    if ((scene = NextStageScene()) != nullptr)
    {
        Game::SoundManager::SetKeepMusic(false);
        LoadScene(scene);
        ReportLeaving(self);
    }
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

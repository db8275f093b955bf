// Game.GameState's two mode sets: the per-mode accessors of each set, the mode-aware ones that pick the set
// by ModeSlot on every call, the gold setter that reports gains, the experience total that moves to a plain
// text above the checked int's bound, and the cap of the reward-code-10 count.
#include "scripts/game/services/GameScript.h"
#include "scripts/game/state/GameStateKeys.h"

using namespace game;
using namespace game::state;
using zentu::vm::ZentuMethod;

namespace
{

// Above this the experience total is kept as a plain decimal text instead of the checked int.
constexpr int64_t kExperienceIntBound = 2100000000;

Game_GameState_StaticFields* GameStateModeSetS() { return Statics_Game_GameState(); }
bool InModeSet1() { return Game::GameState::ModeSlot() != 0; }
ManagedString* ExperienceTextKey() { return Text(InModeSet1() ? kExperienceTextMode1Key : kExperienceTextMode0Key); }

} // namespace

#define GS_MODE_CHECKED_INT(Name, KeyId0, KeyId1)                                                                      \
    int32_t Game_GameState_get_##Name##Mode0(const ZentuMethod*) { return GameStateModeSetS()->s_##Name##Mode0; }      \
    void Game_GameState_set_##Name##Mode0_Int32(int32_t value_, const ZentuMethod*)                                    \
    {                                                                                                                  \
        GameStateModeSetS()->s_##Name##Mode0 = value_;                                                                 \
        Game::CheckedPrefs::SetInt(Text(kCheckedKeys[KeyId0]), value_);                                                \
    }                                                                                                                  \
    int32_t Game_GameState_get_##Name##Mode1(const ZentuMethod*) { return GameStateModeSetS()->s_##Name##Mode1; }      \
    void Game_GameState_set_##Name##Mode1_Int32(int32_t value_, const ZentuMethod*)                                    \
    {                                                                                                                  \
        GameStateModeSetS()->s_##Name##Mode1 = value_;                                                                 \
        Game::CheckedPrefs::SetInt(Text(kCheckedKeys[KeyId1]), value_);                                                \
    }
#define GS_MODE_GETTER(Name)                                                                                           \
    int32_t Game_GameState_get_##Name(const ZentuMethod*)                                                              \
    {                                                                                                                  \
        return InModeSet1() ? Call_Game_GameState_get_##Name##Mode1() : Call_Game_GameState_get_##Name##Mode0();       \
    }
#define GS_MODE_AWARE(Name)                                                                                            \
    GS_MODE_GETTER(Name)                                                                                               \
    void Game_GameState_set_##Name##_Int32(int32_t value_, const ZentuMethod*)                                         \
    {                                                                                                                  \
        if (InModeSet1())                                                                                              \
            Call_Game_GameState_set_##Name##Mode1_Int32(value_);                                                       \
        else                                                                                                           \
            Call_Game_GameState_set_##Name##Mode0_Int32(value_);                                                       \
    }

GS_MODE_CHECKED_INT(ModeValueA, kModeValueAMode0Key, kModeValueAMode1Key)
GS_MODE_CHECKED_INT(ModeValueB, kModeValueBMode0Key, kModeValueBMode1Key)
GS_MODE_CHECKED_INT(TierLimit, kTierLimitMode0Key, kTierLimitMode1Key)
GS_MODE_CHECKED_INT(AllStagesFlag, kAllStagesFlagMode0Key, kAllStagesFlagMode1Key)
GS_MODE_CHECKED_INT(Gold, kGoldMode0Key, kGoldMode1Key)
GS_MODE_CHECKED_INT(Energy, kEnergyMode0Key, kEnergyMode1Key)
GS_MODE_CHECKED_INT(UnlockedStage, kUnlockedStageMode0Key, kUnlockedStageMode1Key)
GS_MODE_CHECKED_INT(CurrentStage, kCurrentStageMode0Key, kCurrentStageMode1Key)
GS_MODE_CHECKED_INT(ExperienceInt, kExperienceIntMode0Key, kExperienceIntMode1Key)
GS_MODE_CHECKED_INT(RewardType10Count, kRewardType10CountMode0Key, kRewardType10CountMode1Key)

// The stage tier is memory-only in both sets.
int32_t Game_GameState_get_StageTierMode0(const ZentuMethod*) { return GameStateModeSetS()->s_StageTierMode0; }
void Game_GameState_set_StageTierMode0_Int32(int32_t value_, const ZentuMethod*)
{
    GameStateModeSetS()->s_StageTierMode0 = value_;
}
int32_t Game_GameState_get_StageTierMode1(const ZentuMethod*) { return GameStateModeSetS()->s_StageTierMode1; }
void Game_GameState_set_StageTierMode1_Int32(int32_t value_, const ZentuMethod*)
{
    GameStateModeSetS()->s_StageTierMode1 = value_;
}

int32_t Game_GameState_get_ExperienceIntA(const ZentuMethod*) { return GameStateModeSetS()->s_ExperienceIntMode0; }
int32_t Game_GameState_get_ExperienceIntB(const ZentuMethod*) { return GameStateModeSetS()->s_ExperienceIntMode1; }

GS_MODE_AWARE(ModeValueA)
GS_MODE_AWARE(ModeValueB)
GS_MODE_AWARE(TierLimit)
GS_MODE_AWARE(StageTier)
GS_MODE_AWARE(AllStagesFlag)
GS_MODE_AWARE(Energy)
GS_MODE_AWARE(UnlockedStage)
GS_MODE_AWARE(CurrentStage)
GS_MODE_AWARE(RewardType10Count)
GS_MODE_GETTER(Gold)

// A gain over the current set's gold is reported to Game Center before the value is stored.
void Game_GameState_set_Gold_Int32(int32_t value_, const ZentuMethod*)
{
    const bool set1 = InModeSet1();
    const int32_t current = set1 ? Game::GameState::GoldMode1() : Game::GameState::GoldMode0();
    if (current < value_)
        Game::GameCenterLink::AddGoldProgress(value_ - current);
    if (set1)
        Game::GameState::set_GoldMode1(value_);
    else
        Game::GameState::set_GoldMode0(value_);
}

// The plain text wins whenever it holds a number; otherwise the set's checked int. The text is kept without a
// check, so a save damaged or edited outside the game can hold anything there: a text that is no number is left
// in the store as it is, warned about once a run, and the checked int answers (raising here would fail every
// screen and reward that reads the experience, for good).
int64_t Game_GameState_get_Experience(const ZentuMethod*)
{
    ManagedString* text = Call_VornaEngine_PlayerPrefs_GetString_String(ExperienceTextKey());
    int64_t parsed = 0;
    if (!IsNullOrEmpty(text) && Call_System_Int64_TryParse_String_Int64Ref(text, &parsed))
        return parsed;
    if (!IsNullOrEmpty(text))
    {
        static bool warned[2] = {false, false};
        bool& once = warned[InModeSet1() ? 1 : 0];
        if (!once)
        {
            once = true;
            LogWarning(Concat({Text("GameState: the saved experience text \""), text,
                               Text("\" is no number; the checked experience is used instead.")}));
        }
    }
    return InModeSet1() ? Game::GameState::ExperienceIntB() : Game::GameState::ExperienceIntA();
}

void Game_GameState_set_Experience_Int64(int64_t value_, const ZentuMethod*)
{
    if (value_ > kExperienceIntBound)
    {
        VornaEngine::PlayerPrefs::SetString(ExperienceTextKey(), Text(std::to_string(value_)));
        return;
    }
    if (value_ < INT32_MIN)
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionNewOverflow("Value was either too large or too small for an Int32."));
    if (InModeSet1())
        Game::GameState::set_ExperienceIntMode1(static_cast<int32_t>(value_));
    else
        Game::GameState::set_ExperienceIntMode0(static_cast<int32_t>(value_));
}

int32_t Game_GameState_get_RewardType10Cap(const ZentuMethod*) { return InModeSet1() ? 3 : 10; }

// Game.BattleScreenController: the result panel's three numbers counting up. The clear time (its seconds
// by one every 0.02 s, then its minutes by one every 0.1 s; hours are not shown), the gold earned (by 5, 10,
// 20 or 100 every 0.01 s, saved before the count starts) and the experience earned (its last two digits by
// one, then by hundreds, every 0.01 s). Each text is the caption, a blank and the number.
#include <string>

#include "scripts/game/battle/BattleScreenHelpers.h"
#include "scripts/game/GameRoles.h"

using namespace game;
using namespace battle_screen;
using zentu::vm::ZentuMethod;

namespace result_count_up
{
using Screen = Game::BattleScreenController;

// Game data: the blank between a caption and its number, the experience's text before its count.
constexpr const char* kSeparator = " ";
constexpr const char* kExperienceSuffix = " -";

// The path is looked up below the result panel; a missing panel or label raises an error here
// instead of leaving the count without a target.
Game::UILabel* PanelLabel(Screen* self, const char* path)
{
    return zentu::gen::NotNull(ComponentIfAny<Game::UILabel>(FindChild(zentu::gen::NotNull(self->resultPanel), path)));
}
// "m:ss".
ManagedString* TimeText(int32_t minutes, int32_t seconds)
{
    // Only the seconds are padded: 2 and 5 give "2:05", 0 and 12 give "0:12".
    return Text(std::to_string(minutes) + ":" + (seconds < 10 ? "0" : "") + std::to_string(seconds));
}
void ShowCount(Game::UILabel* label, ManagedString* caption, ManagedString* number)
{
    SetLabelIfAny(label, Concat({caption, Text(kSeparator), number}));
}
} // namespace result_count_up

namespace battle_screen
{
ManagedString* GroupedNumber(int64_t value)
{
    const bool negative = value < 0;
    // Negated as unsigned, since the lowest 64-bit value has no positive signed counterpart.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i)
    {
        // A comma goes in where the digits still to come are a multiple of three: 1234567 gets one
        // before the 2 and one before the 5. The test on i keeps 123 from starting with a comma.
        if (i > 0 && (n - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return Text((negative ? "-" : "") + out);
}
} // namespace battle_screen

using namespace result_count_up;

// Each resume is a new call, so the label and caption are fetched again ahead of the iterator's
// entry, while the counters live on the screen to outlast the waits. 125 seconds run 2:01 to 2:05,
// then 1:05 and 2:05.
bool Game_BattleScreenController_U3CCountUpClearTimeU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CCountUpClearTimeU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Screen* self = it->m_This;
    Game::UILabel* label = PanelLabel(self, roles::kResultTimeLabel);
    ManagedString* caption = Localised(roles::kResultTimeCaptionKey);
    ZENTU_ITERATOR(it);
    {
        System::TimeSpan span = System::TimeSpan::FromSeconds(static_cast<double>(self->elapsedTime));
        // Minutes and Seconds are the span's parts, each below 60, not totals.
        self->clearMinutes = span.Minutes();
        self->clearSeconds = span.Seconds();
        self->clearCount = 0;
    }
    while (self->clearCount < self->clearSeconds)
    {
        self->clearCount += 1;
        ShowCount(label, caption, TimeText(self->clearMinutes, self->clearCount));
        ZENTU_YIELD(Wait(0.02f));
    }
    // The same counter now serves the minutes. Below one minute this second loop is skipped and
    // the last seconds text stays.
    self->clearCount = 0;
    while (self->clearCount < self->clearMinutes)
    {
        self->clearCount += 1;
        ShowCount(label, caption, TimeText(self->clearCount, self->clearSeconds));
        ZENTU_YIELD(Wait(0.1f));
    }
    ZENTU_ITERATOR_END();
}

bool Game_BattleScreenController_U3CCountUpGoldRewardU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CCountUpGoldRewardU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Screen* self = it->m_This;
    Game::UILabel* label = PanelLabel(self, roles::kResultGoldLabel);
    ManagedString* caption = Localised(roles::kResultGoldCaptionKey);
    ZENTU_ITERATOR(it);
    {
        // The amount is copied because the loop runs over many calls and goldEarned is cleared at
        // the end.
        const int32_t amount = self->goldEarned;
        self->goldCountAmount = amount;
        Game::GameState::set_Gold(Game::GameState::Gold() + amount);
        // Larger rewards take larger steps to keep the count short: 99 gold takes 19 steps of 5,
        // 499 takes 49 of 10, 999 takes 49 of 20, and 1000 takes 10 of 100.
        self->goldCountStep = amount <= 99 ? 5 : amount <= 499 ? 10 : amount <= 999 ? 20 : 100;
        ShowCount(label, caption, Decimal(amount));
        self->goldCountShown = self->goldCountStep;
    }
    while (self->goldCountShown <= self->goldCountAmount)
    {
        ShowCount(label, caption, GroupedNumber(self->goldCountShown));
        self->goldCountShown += self->goldCountStep;
        ZENTU_YIELD(Wait(0.01f));
    }
    // The steps need not land on the amount: 99 stops at 95, and 3 never enters the loop. This
    // line writes the exact figure in every case.
    ShowCount(label, caption, GroupedNumber(self->goldCountAmount));
    self->goldEarned = 0;
    ZENTU_ITERATOR_END();
}

bool Game_BattleScreenController_U3CCountUpExperienceRewardU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CCountUpExperienceRewardU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Screen* self = it->m_This;
    Game::UILabel* label = PanelLabel(self, roles::kResultExperienceLabel);
    ManagedString* caption = Localised(roles::kResultExperienceCaptionKey);
    ZENTU_ITERATOR(it);
    {
        const int32_t total = Game::BattleExpGain::GetTotal();
        self->experienceCountTotal = total;
        // The part below a full hundred: 1234 gives 1234 - 100 * 12 = 34.
        self->experienceCountLow = total - 100 * VornaEngine::Mathf::FloorToInt(static_cast<float>(total) * 0.01f);
        SetLabelIfAny(label, Concat({caption, Text(kExperienceSuffix)}));
        self->experienceCountShown = 0;
    }
    while (self->experienceCountShown < self->experienceCountLow)
    {
        self->experienceCountShown += 1;
        ShowCount(label, caption, Decimal(self->experienceCountShown));
        ZENTU_YIELD(Wait(0.01f));
    }
    // The low digits are already on show, so the hundreds start at 100. For 1234 the texts go 1 to
    // 34, then 134, 234 and on to 1,234; a total below 100 skips this loop.
    self->experienceCountShown = 100;
    while (self->experienceCountShown <= self->experienceCountTotal)
    {
        ShowCount(label, caption,
                  GroupedNumber(static_cast<int64_t>(self->experienceCountShown) + self->experienceCountLow));
        self->experienceCountShown += 100;
        ZENTU_YIELD(Wait(0.01f));
    }
    // With a total of 0 both loops are skipped, and this is the line that shows the number.
    ShowCount(label, caption, GroupedNumber(self->experienceCountTotal));
    // One more step passes after the final text before the sequence reports its end; the gold
    // count ends in the same call as its last text.
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// Game.BattleScreenController: the experience part of a won battle's result. The stars of the grade, the
// level bar filled in twenty ticks of 0.05 s (one tick a point below 40 points), the level number going up
// each time the bar passes the end of a level, then the level-up panel with the stats that grew revealed one
// by one, or the next result step.
//
// The new experience total is saved before anything is animated, together with the character's growth of
// every level the bar is going to count (rolled then, in one frame, so that no save holds the experience
// without the growth it pays for); the level-up panel later shows the stats from before that growth to after
// it. The bar stops at the highest level: no level is counted, and no growth rolled, past `GameState.MaxLevel`.
#include <cmath>
#include <string>

#include "scripts/game/battle/BattleScreenHelpers.h"
#include "scripts/game/GameRoles.h"

using namespace game;
using namespace battle_screen;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace result_experience
{
using Screen = Game::BattleScreenController;

// Game data: the result panel's widgets, the star markers, the level-up panel and its stat rows
// ("LevelUp/Name<n>", "Before<n>", "After<n>"), the texts around the numbers and the effect's place.
constexpr const char* kLevelLabel = "Level";
constexpr const char* kPercentLabel = "Percent";
constexpr const char* kExperienceBar = "ExpBar";
constexpr const char* kStarPrefix = "Star";
constexpr const char* kStatRowPrefix = "LevelUp/";
constexpr const char* kLevelPrefix = "Lv. ";
constexpr const char* kPercentSuffix = "%";
constexpr const char* kGoldSuffix = " -";
constexpr const char* kTimeSuffix = " -";
constexpr const char* kStatNamePrefix = "battle.stat.";

Game::UILabel* ResultLabel(Screen* self, const char* path)
{
    return zentu::gen::NotNull(ComponentIfAny<Game::UILabel>(FindChild(zentu::gen::NotNull(self->resultPanel), path)));
}
int32_t LevelSpan(int32_t level) { return Game::LevelTable::Instance()->GetRecord(level).value2; }
Game::PlayerStats* ResultStats() { return zentu::gen::NotNull(Game::PlayerStats::Instance()); }

// The bar's part of a level, 0 once it is full (the next level's start).
float FractionOf(int64_t into, int32_t span)
{
    const float f = static_cast<float>(into) / static_cast<float>(span);
    return f >= 1.0f ? 0.0f : f;
}
void ShowLevel(Screen* self) { SetLabelIfAny(self->levelLabel, Concat({Text(kLevelPrefix), Decimal(self->level)})); }
void ShowFraction(Screen* self)
{
    SetLabelIfAny(self->percentLabel, Concat({PercentText(self->fraction * 100.0f), Text(kPercentSuffix)}));
    self->experienceBar->set_fillAmount(self->fraction);
}

// One tick at the experience total `total`: at most one level-up (not past the highest level), then the bar.
void Tick(Screen* self, int64_t total)
{
    self->intoLevel = ResultStats()->ExperienceIntoLevel(total, self->level);
    if (self->level < Statics_Game_GameState()->MaxLevel && self->intoLevel >= self->levelSpan)
    {
        self->intoLevel -= self->levelSpan;
        self->level += 1;
        self->levelSpan = LevelSpan(self->level);
        ShowLevel(self);
        self->experienceBar->set_fillAmount(0.0f);
        self->resultStepReady = true;
        self->levelUps += 1;
    }
    self->fraction = FractionOf(self->intoLevel, self->levelSpan);
    ShowFraction(self);
}

// The level-ups the ticks are going to count from `level` at `start` for `gained` points: the ticks' own
// steps and level rule, with nothing shown.
int32_t LevelUpsAhead(int64_t start, int32_t gained, int32_t level)
{
    int32_t step = gained / 20, remainder = gained - 20 * step;
    if (step <= 1)
    {
        step = 1;
        remainder = 0;
    }
    int32_t span = LevelSpan(level), ups = 0;
    const auto tick = [&](int64_t total)
    {
        const int64_t into = ResultStats()->ExperienceIntoLevel(total, level);
        if (level < Statics_Game_GameState()->MaxLevel && into >= span)
        {
            level += 1;
            span = LevelSpan(level);
            ups += 1;
        }
    };
    for (int32_t progress = step; progress <= gained - remainder; progress += step)
        tick(start + progress);
    if (remainder > 0)
        tick(start + gained);
    return ups;
}
} // namespace result_experience

namespace battle_screen
{
// "12.3": one decimal, half away from zero, whatever the process's locale.
ManagedString* PercentText(float value)
{
    const int64_t tenths = static_cast<int64_t>(std::llround(static_cast<double>(value) * 10.0));
    const int64_t whole = tenths / 10, part = tenths % 10;
    return Text(std::string(tenths < 0 && whole == 0 ? "-" : "") + std::to_string(whole) + "." +
                std::to_string(part < 0 ? -part : part));
}
void PlayRewardSound(float delay)
{
    constexpr float kManagerDefault = 3.4028235e38f;
    Call_Game_SoundManager_PlaySoundEffect_String_Boolean_Single_Single_Single_VornaEngine_Vector3_Game_SoundFinishedCallback_Int32_Single_Single(
        Text(roles::kRewardSound), false, delay, kManagerDefault, kManagerDefault, V3{0, 0, 0}, nullptr, 0, 0.0f, 1.0f);
}
void SendBusy(Game::BattleScreenController* self, bool busy)
{
    SendToReceiver(self, roles::kBusyMessage, BoxBool(busy));
}
} // namespace battle_screen

using namespace result_experience;

// The result's stars, one by one with their sounds.
void ShowResultStars(Screen* self, int32_t stars)
{
    for (int32_t n = 1; n <= stars; ++n)
    {
        SetShown(
            zentu::gen::NotNull(FindChild(self->resultPanel, (std::string(kStarPrefix) + std::to_string(n)).c_str())),
            true);
        PlayRewardSound(0.5f * static_cast<float>(n));
    }
}

bool Game_BattleScreenController_U3CPlayExperienceResultU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CPlayExperienceResultU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Screen* self = it->m_This;
    ZENTU_ITERATOR(it);
    {
        self->levelLabel = ResultLabel(self, kLevelLabel);
        self->percentLabel = ResultLabel(self, kPercentLabel);
        self->experienceBar =
            zentu::gen::NotNull(ComponentIfAny<Game::AtlasSprite>(FindChild(self->resultPanel, kExperienceBar)));
        self->goldResultLabel = ResultLabel(self, roles::kResultGoldLabel);
        self->timeResultLabel = ResultLabel(self, roles::kResultTimeLabel);
        self->gained = Game::BattleExpGain::GetTotal();
        self->newTotal = self->experienceAtStart + self->gained;
        Game::GameState::set_Experience(self->newTotal);
        self->level = ResultStats()->LevelFromExperience(self->experienceAtStart);
        // The growth of the levels the bar will count, saved in the same frame as the experience.
        self->statsBefore = Game::DataHelper::LoadModeTable();
        self->growthSavedAhead = LevelUpsAhead(self->experienceAtStart, self->gained, self->level);
        for (int32_t n = 0; n < self->growthSavedAhead; ++n)
            Game::PlayerStats::RollLevelUpGrowth();
        self->intoLevel = ResultStats()->ExperienceIntoLevel(self->experienceAtStart, self->level);
        self->levelSpan = LevelSpan(self->level);
        self->fraction = FractionOf(self->intoLevel, self->levelSpan);
        ShowLevel(self);
        SetLabelIfAny(self->percentLabel, Concat({PercentText(self->fraction * 100.0f), Text(kPercentSuffix)}));
        self->experienceBar->set_fillAmount(static_cast<float>(self->intoLevel) / static_cast<float>(self->levelSpan));
        self->goldCaption = Localised(roles::kResultGoldCaptionKey);
        self->timeCaption = Localised(roles::kResultTimeCaptionKey);
        SetLabelIfAny(self->goldResultLabel, Concat({self->goldCaption, Text(kGoldSuffix)}));
        SetLabelIfAny(self->timeResultLabel, Concat({self->timeCaption, Text(kTimeSuffix)}));
    }
    if (it->starGrade >= 1 && it->starGrade <= 3)
    {
        ShowResultStars(self, it->starGrade);
        ZENTU_YIELD(Wait(0.5f + 0.5f * static_cast<float>(it->starGrade)));
    }
    self->levelUps = 0;
    self->tickDelay = 0.05f;
    self->step = self->gained / 20;
    self->remainder = self->gained - 20 * self->step;
    if (self->step <= 1)
    {
        self->step = 1;
        self->remainder = 0;
    }
    self->progress = self->step;
    for (; self->progress <= self->gained - self->remainder; self->progress += self->step)
    {
        Tick(self, self->experienceAtStart + self->progress);
        ZENTU_YIELD(Wait(self->tickDelay));
    }
    if (self->remainder > 0)
        Tick(self, self->experienceAtStart + self->gained);
    if (!self->resultStepReady)
    {
        ZENTU_YIELD(Wait(0.2f));
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, Text(roles::kNextResultStepCoroutine));
        ZENTU_YIELD(nullptr);
        ZENTU_YIELD_BREAK();
    }
    {
        auto* clone = IsInst_VornaEngine_GameObject(
            AsObject(Call_VornaEngine_Object_Instantiate_VornaEngine_Object(zentu::gen::Upcast<VornaEngine::Object>(
                Call_VornaEngine_Resources_Load_String(Text(roles::kLevelUpEffectPrefab))))));
        self->levelUpEffect = zentu::gen::NotNull(clone);
        VornaEngine::Transform* t = clone->transform();
        t->set_parent(self->resultPanel->transform());
        t->set_localPosition(V3{0.0f, 55.0f, 0.0f});
        t->set_localScale(V3{2.0f, 2.0f, 0.0f});
        Call_VornaEngine_Object_Destroy_VornaEngine_Object_Single(zentu::gen::Upcast<VornaEngine::Object>(clone), 4.0f);
    }
    ZENTU_YIELD(Wait(1.5f));
    self->levelUpPanel = zentu::gen::NotNull(FindChild(self->resultPanel, roles::kLevelUpPanelChild));
    SetPanelAlpha(self->levelUpPanel, 0.0f);
    SetShown(self->levelUpPanel, true);
    Fade(self->levelUpPanel, 0.4f, 1.0f);
    MoveLocal(self->resultPanel, roles::kTweenYKey, 55.0f, 0.4f, roles::kDropResultEase);
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(self, Text(roles::kLevelUpGrowthCoroutine),
                                                                BoxInt(self->levelUps));
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

namespace result_experience
{
Game::UILabel* StatLabel(Screen* self, int32_t stat, const char* part)
{
    return ResultLabel(self, (std::string(kStatRowPrefix) + part + std::to_string(stat + 1)).c_str());
}
int32_t StatOf(System_Collections_Generic_List_1_Int32_t* list, int32_t i)
{
    return Call_System_Collections_Generic_List_1_Int32_get_Item_Int32(zentu::gen::NotNull(list), i);
}
} // namespace result_experience

// The next grown stat revealed: its new value, scaled up and tinted, with the reward's sound.
void RevealGrownStat(Screen* self)
{
    const int32_t i = self->growthReveal;
    Game::UILabel* after = StatLabel(self, i, "After");
    SetLabelIfAny(after, Decimal(StatOf(self->statsAfter, i)));
    GameObject* shown = after->gameObject();
    shown->transform()->set_localScale(V3{2.0f, 2.0f, 1.0f});
    Game::TweenScale::Begin(shown, 0.3f, V3{1.0f, 1.0f, 1.0f});
    Game::TweenColor::Begin(shown, 0.3f, VornaEngine::Color{1.0f, 0.0f, 0.0f, 1.0f});
    PlayRewardSound(0.0f);
    self->growthReveal = i + 1;
}

bool Game_BattleScreenController_U3CPlayLevelUpStatGrowthU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CPlayLevelUpStatGrowthU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Screen* self = it->m_This;
    ZENTU_ITERATOR(it);
    for (int32_t i = 0; i < 8; ++i)
        SetLabelIfAny(StatLabel(self, i, "Name"),
                      Localised((std::string(kStatNamePrefix) + std::to_string(i + 1)).c_str()));
    // The stats before the growth: those the result kept when it saved the growth with the experience.
    if (self->growthSavedAhead <= 0 || self->statsBefore == nullptr)
        self->statsBefore = Game::DataHelper::LoadModeTable();
    for (int32_t i = 0; i < 8; ++i)
    {
        SetLabelIfAny(StatLabel(self, i, "Before"), Decimal(StatOf(self->statsBefore, i)));
        SetLabelIfAny(StatLabel(self, i, "After"), Decimal(StatOf(self->statsBefore, i)));
    }
    SendBusy(self, true);
    self->growthRoll = 0;
    while (self->growthRoll < it->levelsGained)
    {
        self->growthRoll += 1;
        // A level whose growth the result saved already is only paced, not rolled again.
        if (self->growthSavedAhead > 0)
            self->growthSavedAhead -= 1;
        else
            Game::PlayerStats::RollLevelUpGrowth();
        ZENTU_YIELD(Wait(0.6f));
    }
    self->statsAfter = Game::DataHelper::LoadModeTable();
    self->growthReveal = 0;
    for (;;)
    {
        while (self->growthReveal < 8 &&
               StatOf(self->statsAfter, self->growthReveal) <= StatOf(self->statsBefore, self->growthReveal))
            self->growthReveal += 1;
        if (self->growthReveal >= 8)
            break;
        ZENTU_YIELD(Wait(0.3f));
        RevealGrownStat(self);
    }
    SendBusy(self, false);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_BattleScreenController_U3CCloseLevelUpPanelU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CCloseLevelUpPanelU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Screen* self = it->m_This;
    ZENTU_ITERATOR(it);
    Click();
    SetShown(zentu::gen::NotNull(FindChild(zentu::gen::NotNull(self->resultPanel), roles::kLevelUpPanelChild)), false);
    ZENTU_YIELD(
        AsObject(Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, Text(roles::kNextResultStepCoroutine))));
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

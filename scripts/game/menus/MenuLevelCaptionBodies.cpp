// MenuScreenControllerB's level and status captions: the level line with the player's name, the
// experience percentage and bar (the total also reported as the level leaderboard's score), the cycle
// label, the stage caption by tier, one level gained or a level chosen, the hero-kind switch, the refresh
// after equipment changes and the set-bonus badge's tint.
#include "scripts/game/GameRoles.h"
#include "scripts/game/menus/HubCaptionSupport.h"
#include "scripts/game/menus/MenuScreenSupport.h"
#include "scripts/game/menus/MenuSupport.h"

using namespace game;
using namespace game::hub_captions_shared;
using zentu::vm::ZentuMethod;

namespace hub_level_captions
{

using Hub = Game::MenuScreenControllerB;

// Game data: the children of the character sub-panel, the top bar and the shop panel these captions use.
constexpr const char* kLevelCaptionPath = roles::kCommonLabelChild;
constexpr const char* kExperienceBarPath = "ExperienceBar";
constexpr const char* kCycleLabelPath = "CycleLabel";
constexpr const char* kGoldLabelPath = "GoldLabel";
constexpr const char* kStageCaptionAPath = "StageCaptionA";
constexpr const char* kStageCaptionBPath = "StageCaptionB";
constexpr const char* kSetBadgePath = "SetBadge";
constexpr const char* kSetBadgeIconPath = "Icon";
constexpr const char* kSetBadgeParticlePath = "Particle";

// Game data: the level line ("<prefix>Lv.<level>  <name>", the prefix the tier-4 one after the finished
// second run), its log line, the percentage (one decimal, in the game's one number form, then the sign)
// and the leaderboard the total goes to.
constexpr const char* kExperienceLogPrefix = "Menu: experience total ";
constexpr int32_t kMasterTier = 4;
constexpr const char* kLevelText = "Lv.";
constexpr const char* kLevelSeparator = "  ";
constexpr const char* kPercentFormat = "F1";
constexpr const char* kPercentSuffix = "%";
constexpr const char* kExperienceLeaderboard = "level";

// Game data: the cycle label (the first cycle by key, later ones by the format of the cycles cleared, the
// count in place of its "{0}").
constexpr const char* kFirstCycleKey = "menu.cycle.first";
constexpr const char* kCyclesClearedKey = "menu.cycle.cleared";

// Game data: the stage caption's texts: the finished second run's two keys, the five tiers' prefixes by key
// (the key prefix and the tier, the fourth the level line's master prefix; a space after each) and the stage
// titles' key prefix.
constexpr const char* kFinishedCaptionAKey = "menu.stage.finished_a";
constexpr const char* kFinishedCaptionBKey = "menu.stage.finished_b";
constexpr const char* kTierPrefixKeyPrefix = "menu.tier_prefix.";
constexpr const char* kTierPrefixSeparator = " ";
constexpr const char* kStageTitlePrefix = "stage.title.";

int32_t CurrentLevel()
{
    return zentu::gen::NotNull(Game::PlayerStats::Instance())->LevelFromExperience(Game::GameState::Experience());
}

// The experience total that completes the level (the level table's threshold), plus one.
int64_t JustPast(int32_t level)
{
    Game::LevelRecord record = Game::LevelTable::Instance()->GetRecord(level);
    return static_cast<int64_t>(record.threshold) + 1;
}

// The tier's prefix in the current language, its separator after it; the empty string for a tier outside 1..5.
ManagedString* TierPrefix(int32_t tier)
{
    if (tier < 1 || tier > 5)
        return Text("");
    return Concat({Localized(menus::Numbered(kTierPrefixKeyPrefix, tier).c_str()), Text(kTierPrefixSeparator)});
}

void SetLabelColor(Game::UILabel* label, VornaEngine::Color color) { label->set_color(color); }

} // namespace hub_level_captions

using namespace hub_level_captions;

void Game_MenuScreenControllerB_RefreshLevelDisplay(Hub* self, const ZentuMethod*)
{
    Game::UILabel* caption = menus::LabelAt(self->characterSubPanel, kLevelCaptionPath);
    Game::UILabel* percentage = game::flow::LabelOn(self->characterSubPanel);
    Game::AtlasSprite* bar = menus::SpriteOn(ChildAt(self->characterSubPanel, kExperienceBarPath));

    self->RefreshGoldLabel();
    self->RefreshGemsLabel();
    self->RefreshEnergyLabel();

    const int64_t total = Game::GameState::Experience();
    Game::PlayerStats* stats = zentu::gen::NotNull(Game::PlayerStats::Instance());
    const int32_t level = stats->LevelFromExperience(total);
    const int64_t into = stats->ExperienceIntoLevel(total, level);
    const int32_t span = Game::PlayerStats::GetLevelValue(level);
    float fraction = static_cast<float>(into) / static_cast<float>(span);
    // Past the level's span (or a level without one) the bar starts empty.
    if (!(fraction < 1.0f))
        fraction = 0.0f;

    Log(Concat({Text(kExperienceLogPrefix), Decimal(total)}));
    ManagedString* prefix = SecondRunFinished() ? TierPrefix(kMasterTier) : Text("");
    game::SetLabelText(
        caption, Concat({prefix, Text(kLevelText), Decimal(level), Text(kLevelSeparator), Game::GameState::TextA()}));
    float percent = fraction * 100.0f;
    game::SetLabelText(
        percentage, Concat({Call_System_Single_ToString_String_System_IFormatProvider(
                                reinterpret_cast<System::Single*>(&percent), Text(kPercentFormat), GameNumberCulture()),
                            Text(kPercentSuffix)}));
    bar->set_fillAmount(fraction);
    Game::GameCenterLink::ReportScoreByName(Text(kExperienceLeaderboard), total);
}

void Game_MenuScreenControllerB_RefreshCycleLabel(Hub* self, const ZentuMethod*)
{
    Game::UILabel* label = menus::LabelAt(self->topBar, kCycleLabelPath);
    const int32_t cycle = Game::GameState::ModeValueB();
    if (cycle == 1)
        game::SetLabelText(label, Localized(kFirstCycleKey));
    else
        game::SetLabelText(label, Call_System_String_Format_String_Object(
                                      Localized(kCyclesClearedKey),
                                      zentu::gen::Upcast<ManagedObject>(Decimal(static_cast<int64_t>(cycle) - 1))));
}

void Game_MenuScreenControllerB_RefreshStageCaption(Hub* self, const ZentuMethod*)
{
    Game::UILabel* first = menus::LabelAt(self->shopPanel, kStageCaptionAPath);
    Game::UILabel* second = menus::LabelAt(self->shopPanel, kStageCaptionBPath);
    if (SecondRunFinished())
    {
        game::SetLabelText(first, Localized(kFinishedCaptionAKey));
        game::SetLabelText(second, Localized(kFinishedCaptionBKey));
        return;
    }
    const int32_t stage = Game::GameState::UnlockedStage();
    Game::StageRecord record = Game::StageTable::Instance()->GetRecord(stage);
    const int32_t tier = Game::GameState::TierLimit();
    game::SetLabelText(first, Concat({TierPrefix(tier), Localized(menus::Numbered(kStageTitlePrefix, stage).c_str())}));
    game::SetLabelText(second, Game::LocalizationManager::Instance()->GetText(record.DescriptionKey));
}

void Game_MenuScreenControllerB_GainOneLevel(Hub* self, const ZentuMethod*)
{
    const int32_t level = CurrentLevel();
    Game::GameState::set_Experience(JustPast(level));
    const int32_t newLevel = CurrentLevel();
    for (int32_t step = level; step < newLevel; ++step)
        Game::PlayerStats::RollLevelUpGrowth();
    self->RefreshLevelDisplay();
    self->RefreshStatPanel();
}

void Game_MenuScreenControllerB_SetPlayerLevel_Int32(Hub* self, int32_t level_, const ZentuMethod*)
{
    const int32_t level = level_ < Statics_Game_GameState()->MaxLevel ? level_ : Statics_Game_GameState()->MaxLevel;
    Game::GameState::set_Experience(JustPast(level));
    self->RefreshLevelDisplay();
    Call_VornaEngine_GameObject_SendMessage_String_Object(zentu::gen::NotNull(self->sceneFlowObject),
                                                          Text(kBusyMessage), BoxBool(false));
}

void Game_MenuScreenControllerB_ToggleHeroKind(Hub* self, const ZentuMethod*)
{
    const int32_t kind = Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text(roles::kHeroKindKey), 0);
    if (kind == 1)
    {
        game::SetLabelText(self->menuRootCaption1, Localized(kInstantHeroCaptionKey));
        VornaEngine::PlayerPrefs::SetInt(Text(roles::kHeroKindKey), 0);
    }
    else if (kind == 0)
    {
        game::SetLabelText(self->menuRootCaption1, Localized(kChargeHeroCaptionKey));
        VornaEngine::PlayerPrefs::SetInt(Text(roles::kHeroKindKey), 1);
    }
}

void Game_MenuScreenControllerB_RefreshCharacterStats(Hub* self, const ZentuMethod*)
{
    Game::CharacterData::Refresh();
    self->RefreshStatPanel();
    Game::GameState::CollectEquippedIds();
}

void Game_MenuScreenControllerB_TintSetBonusBadge_Int32(Hub* self, int32_t badgeKind_, const ZentuMethod*)
{
    VornaEngine::GameObject* badge = ChildAt(self->shopPanel, kSetBadgePath);
    Game::UILabel* label = menus::LabelAt(badge, roles::kCommonLabelChild);
    Game::AtlasSprite* icon = menus::SpriteOn(ChildAt(badge, kSetBadgeIconPath));
    auto* particles = Component<VornaEngine::ParticleSystem>(ChildAt(badge, kSetBadgeParticlePath));
    VornaEngine::Color color{};
    if (badgeKind_ == 2)
        color = VornaEngine::Color{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    else if (badgeKind_ == 1)
        color = VornaEngine::Color{1.0f, 0.0f, 0.0f, 1.0f};
    else
        return;
    SetLabelColor(label, color);
    menus::SetWidgetColor(icon, color);
    particles->set_startColor(color);
}

// The top bar's gold: the current set's soft currency.
void Game_MenuScreenControllerB_RefreshGoldLabel(Hub* self, const ZentuMethod*)
{
    game::SetLabelText(menus::LabelAt(self->topBar, kGoldLabelPath), Decimal(Game::GameState::Gold()));
}

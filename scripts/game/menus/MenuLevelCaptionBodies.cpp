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

using Hub = Game_MenuScreenControllerB_t;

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
    return Call_Game_PlayerStats_LevelFromExperience_Int64(zentu::gen::NotNull(Call_Game_PlayerStats_get_Instance()),
                                                           Call_Game_GameState_get_Experience());
}

// The experience total that completes the level (the level table's threshold), plus one.
int64_t JustPast(int32_t level)
{
    Game_LevelRecord_t record =
        Call_Game_LevelTable_GetRecord_Int32(zentu::gen::NotNull(Call_Game_LevelTable_get_Instance()), level);
    return static_cast<int64_t>(record.threshold) + 1;
}

// The tier's prefix in the current language, its separator after it; the empty string for a tier outside 1..5.
ManagedString* TierPrefix(int32_t tier)
{
    if (tier < 1 || tier > 5)
        return Text("");
    return Concat({Localized(menus::Numbered(kTierPrefixKeyPrefix, tier).c_str()), Text(kTierPrefixSeparator)});
}

void SetLabelColor(Game_UILabel_t* label, VornaEngine_Color_t color)
{
    Call_Game_Widget_set_color_VornaEngine_Color(zentu::gen::NotNull(reinterpret_cast<Game_Widget_t*>(label)), color);
}

} // namespace hub_level_captions

using namespace hub_level_captions;

void Game_MenuScreenControllerB_RefreshLevelDisplay(Hub* self, const ZentuMethod*)
{
    Game_UILabel_t* caption = menus::LabelAt(self->characterSubPanel, kLevelCaptionPath);
    Game_UILabel_t* percentage = game::flow::LabelOn(self->characterSubPanel);
    Game_AtlasSprite_t* bar = menus::SpriteOn(ChildAt(self->characterSubPanel, kExperienceBarPath));

    Call_Game_MenuScreenControllerB_RefreshGoldLabel(self);
    Call_Game_MenuScreenControllerB_RefreshGemsLabel(self);
    Call_Game_MenuScreenControllerB_RefreshEnergyLabel(self);

    const int64_t total = Call_Game_GameState_get_Experience();
    Game_PlayerStats_t* stats = zentu::gen::NotNull(Call_Game_PlayerStats_get_Instance());
    const int32_t level = Call_Game_PlayerStats_LevelFromExperience_Int64(stats, total);
    const int64_t into = Call_Game_PlayerStats_ExperienceIntoLevel_Int64_Int32(stats, total, level);
    const int32_t span = Call_Game_PlayerStats_GetLevelValue_Int32(level);
    float fraction = static_cast<float>(into) / static_cast<float>(span);
    // Past the level's span (or a level without one) the bar starts empty.
    if (!(fraction < 1.0f))
        fraction = 0.0f;

    Log(Concat({Text(kExperienceLogPrefix), Decimal(total)}));
    ManagedString* prefix = SecondRunFinished() ? TierPrefix(kMasterTier) : Text("");
    game::SetLabelText(caption, Concat({prefix, Text(kLevelText), Decimal(level), Text(kLevelSeparator),
                                        Call_Game_GameState_get_TextA()}));
    float percent = fraction * 100.0f;
    game::SetLabelText(percentage,
                       Concat({Call_System_Single_ToString_String_System_IFormatProvider(
                                   reinterpret_cast<System_Single_t*>(&percent), Text(kPercentFormat),
                                   GameNumberCulture()),
                               Text(kPercentSuffix)}));
    Call_Game_AtlasSprite_set_fillAmount_Single(zentu::gen::NotNull(bar), fraction);
    Call_Game_GameCenterLink_ReportScoreByName_String_Int64(Text(kExperienceLeaderboard), total);
}

void Game_MenuScreenControllerB_RefreshCycleLabel(Hub* self, const ZentuMethod*)
{
    Game_UILabel_t* label = menus::LabelAt(self->topBar, kCycleLabelPath);
    const int32_t cycle = Call_Game_GameState_get_ModeValueB();
    if (cycle == 1)
        game::SetLabelText(label, Localized(kFirstCycleKey));
    else
        game::SetLabelText(label, Call_System_String_Format_String_Object(
                                      Localized(kCyclesClearedKey),
                                      reinterpret_cast<ManagedObject*>(Decimal(static_cast<int64_t>(cycle) - 1))));
}

void Game_MenuScreenControllerB_RefreshStageCaption(Hub* self, const ZentuMethod*)
{
    Game_UILabel_t* first = menus::LabelAt(self->shopPanel, kStageCaptionAPath);
    Game_UILabel_t* second = menus::LabelAt(self->shopPanel, kStageCaptionBPath);
    if (SecondRunFinished())
    {
        game::SetLabelText(first, Localized(kFinishedCaptionAKey));
        game::SetLabelText(second, Localized(kFinishedCaptionBKey));
        return;
    }
    const int32_t stage = Call_Game_GameState_get_UnlockedStage();
    Game_StageRecord_t record =
        Call_Game_StageTable_GetRecord_Int32(zentu::gen::NotNull(Call_Game_StageTable_get_Instance()), stage);
    const int32_t tier = Call_Game_GameState_get_TierLimit();
    game::SetLabelText(first, Concat({TierPrefix(tier), Localized(menus::Numbered(kStageTitlePrefix, stage).c_str())}));
    game::SetLabelText(second,
                       Call_Game_LocalizationManager_GetText_String(
                           zentu::gen::NotNull(Call_Game_LocalizationManager_get_Instance()), record.DescriptionKey));
}

void Game_MenuScreenControllerB_GainOneLevel(Hub* self, const ZentuMethod*)
{
    const int32_t level = CurrentLevel();
    Call_Game_GameState_set_Experience_Int64(JustPast(level));
    const int32_t newLevel = CurrentLevel();
    for (int32_t step = level; step < newLevel; ++step)
        Call_Game_PlayerStats_RollLevelUpGrowth();
    Call_Game_MenuScreenControllerB_RefreshLevelDisplay(self);
    Call_Game_MenuScreenControllerB_RefreshStatPanel(self);
}

void Game_MenuScreenControllerB_SetPlayerLevel_Int32(Hub* self, int32_t level_, const ZentuMethod*)
{
    const int32_t level = level_ < Statics_Game_GameState()->MaxLevel ? level_ : Statics_Game_GameState()->MaxLevel;
    Call_Game_GameState_set_Experience_Int64(JustPast(level));
    Call_Game_MenuScreenControllerB_RefreshLevelDisplay(self);
    Call_VornaEngine_GameObject_SendMessage_String_Object(zentu::gen::NotNull(self->sceneFlowObject),
                                                          Text(kBusyMessage), BoxBool(false));
}

void Game_MenuScreenControllerB_ToggleHeroKind(Hub* self, const ZentuMethod*)
{
    const int32_t kind = Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text(roles::kHeroKindKey), 0);
    if (kind == 1)
    {
        game::SetLabelText(self->menuRootCaption1, Localized(kInstantHeroCaptionKey));
        Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(Text(roles::kHeroKindKey), 0);
    }
    else if (kind == 0)
    {
        game::SetLabelText(self->menuRootCaption1, Localized(kChargeHeroCaptionKey));
        Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(Text(roles::kHeroKindKey), 1);
    }
}

void Game_MenuScreenControllerB_RefreshCharacterStats(Hub* self, const ZentuMethod*)
{
    Call_Game_CharacterData_Refresh();
    Call_Game_MenuScreenControllerB_RefreshStatPanel(self);
    Call_Game_GameState_CollectEquippedIds();
}

void Game_MenuScreenControllerB_TintSetBonusBadge_Int32(Hub* self, int32_t badgeKind_, const ZentuMethod*)
{
    VornaEngine_GameObject_t* badge = ChildAt(self->shopPanel, kSetBadgePath);
    Game_UILabel_t* label = menus::LabelAt(badge, roles::kCommonLabelChild);
    Game_AtlasSprite_t* icon = menus::SpriteOn(ChildAt(badge, kSetBadgeIconPath));
    auto* particles = Component<VornaEngine_ParticleSystem_t>(ChildAt(badge, kSetBadgeParticlePath));
    VornaEngine_Color_t color{};
    if (badgeKind_ == 2)
        color = VornaEngine_Color_t{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    else if (badgeKind_ == 1)
        color = VornaEngine_Color_t{1.0f, 0.0f, 0.0f, 1.0f};
    else
        return;
    SetLabelColor(label, color);
    menus::SetWidgetColor(icon, color);
    Call_VornaEngine_ParticleSystem_set_startColor_VornaEngine_Color(zentu::gen::NotNull(particles), color);
}

// The top bar's gold: the current set's soft currency.
void Game_MenuScreenControllerB_RefreshGoldLabel(Hub* self, const ZentuMethod*)
{
    game::SetLabelText(menus::LabelAt(self->topBar, kGoldLabelPath), Decimal(Call_Game_GameState_get_Gold()));
}

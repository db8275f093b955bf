// MenuScreenControllerC.ShowStageInfo: the ready panel for the current stage: its title and name, the tier
// shown (the saved tier, or the tier limit) with its badge colour, today's element of the stage, the
// equipped weapon with its level and its matchup against that element, and the two ratings against the
// stage's wave row (the saved tier's) as percentages and bars.
#include <array>
#include <cmath>

#include "scripts/game/menus/StageScreenSupport.h"

using namespace game;
using namespace game::menus;
using namespace game::menu_screens;
using namespace game::stage_screen;
using zentu::vm::ZentuMethod;

namespace stage_screen_info
{

// Game data: the ready panel's widgets, the stage titles' key prefix, the equipped weapon's slot, the level
// prefix and the percent sign.
constexpr const char* kStageTitlePath = "StageTitle";
constexpr const char* kStageNamePath = "StageName";
constexpr const char* kTierNamePath = "TierName";
constexpr const char* kTierBadgePath = "TierBadge";
constexpr const char* kStageElementPath = "StageElement";
constexpr const char* kEquippedIconPath = "EquippedIcon";
constexpr const char* kEquippedElementPath = "EquippedElement";
constexpr const char* kEquippedNamePath = "EquippedName";
constexpr const char* kEquippedLevelPath = "EquippedLevel";
constexpr const char* kMatchupPath = "Matchup";
constexpr const char* kRatingAPath = "RatingA";
constexpr const char* kRatingBPath = "RatingB";
constexpr const char* kRatingBarAPath = "RatingBarA";
constexpr const char* kRatingBarBPath = "RatingBarB";
constexpr const char* kStageTitlePrefix = "stage.title.";
constexpr const char* kEquippedSlotKey = "1";
constexpr const char* kInfoLevelPrefix = "Lv.";
constexpr const char* kPercent = "%";

// The tier badge's colour by tier, tier 1 first.
constexpr std::array<VornaEngine_Color_t, kTierCount> kTierBadgeColours = {{{0.0f, 1.0f, 0.0f, 1.0f},
                                                                            {1.0f, 0.0f, 0.0f, 1.0f},
                                                                            {1.0f, 0.0f, 1.0f, 1.0f},
                                                                            {1.0f, 0.0f, 0.0f, 1.0f},
                                                                            {0.0f, 0.0f, 0.0f, 1.0f}}};

Game_AtlasSprite_t* SpriteAt(GameObject* root, const char* path) { return SpriteOn(ChildAt(root, path)); }
void SetSprite(Game_AtlasSprite_t* sprite, ManagedString* name)
{
    Call_Game_AtlasSprite_set_spriteName_String(zentu::gen::NotNull(sprite), name);
}
ManagedString* ElementSprite(int32_t element) { return Text(Numbered(kElementSpritePrefix, element)); }
Game_ProgressBar_t* BarAt(GameObject* root, const char* path)
{
    return Component<Game_ProgressBar_t>(ChildAt(root, path));
}
// The ratio as a whole percentage, halves to the even neighbour.
ManagedString* Percentage(float ratio)
{
    const float percent = ratio * 100.0f;
    const double rounded = std::nearbyint(static_cast<double>(percent));
    return Text(Numbered("", static_cast<int32_t>(rounded), kPercent));
}

} // namespace stage_screen_info

using namespace stage_screen_info;

void Game_MenuScreenControllerC_ShowStageInfo_Boolean(StageScreen* self, bool useSelectedTier_, const ZentuMethod*)
{
    const int32_t stage = Call_Game_GameState_get_CurrentStage();
    Call_Game_CharacterData_Refresh();
    Game_StageRecord_t stageRecord =
        Call_Game_StageTable_GetRecord_Int32(zentu::gen::NotNull(Call_Game_StageTable_get_Instance()), stage);
    Game_UILabel_t* stageTitle = LabelAt(self->readyPanel, kStageTitlePath);
    Game_UILabel_t* stageName = LabelAt(self->readyPanel, kStageNamePath);
    Game_UILabel_t* tierName = LabelAt(self->readyPanel, kTierNamePath);
    Game_AtlasSprite_t* tierBadge = SpriteAt(self->readyPanel, kTierBadgePath);
    const int32_t tier = useSelectedTier_ ? Call_Game_GameState_get_StageTier() : Call_Game_GameState_get_TierLimit();
    game::SetLabelText(self->rewardCountLabel, Decimal(Call_Game_GameState_get_RewardType10Count()));
    game::SetLabelText(stageTitle, Localized(Text(Numbered(kStageTitlePrefix, stage))));
    game::SetLabelText(stageName, Localized(stageRecord.TitleKey));
    if (tier >= 1 && tier <= kTierCount)
    {
        game::SetLabelText(tierName, Localized(Text(kTierNameKeys[tier - 1])));
        SetWidgetColor(tierBadge, kTierBadgeColours[tier - 1]);
    }

    const int32_t stageElement = Call_Game_PlayerStats_GetStageElement_Int32(stage);
    SetSprite(SpriteAt(self->readyPanel, kStageElementPath), ElementSprite(stageElement));
    const int32_t equippedId = Call_Game_GameState_FindIntInTableKind4_String(Text(kEquippedSlotKey));
    const int32_t equippedRow = Call_Game_TableQuery_FindEquippedItemSerial_Int32(equippedId);
    const int32_t level = Call_Game_TableQuery_GetOwnedItemIntB_Int32_Int32(equippedRow, equippedId);
    Game_ItemRecord_t item =
        Call_Game_ItemTable_GetRecord_Int32(zentu::gen::NotNull(Call_Game_ItemTable_get_Instance()), equippedId);
    const int32_t itemElement = item.spriteNumber;
    Game_AtlasSprite_t* equippedIcon = SpriteAt(self->readyPanel, kEquippedIconPath);
    Game_AtlasSprite_t* equippedElement = SpriteAt(self->readyPanel, kEquippedElementPath);
    Game_UILabel_t* equippedName = LabelAt(self->readyPanel, kEquippedNamePath);
    Game_UILabel_t* equippedLevel = LabelAt(self->readyPanel, kEquippedLevelPath);
    SetSprite(equippedIcon, item.icon);
    SetSprite(equippedElement, ElementSprite(itemElement));
    game::SetLabelText(equippedName, item.name);
    SetWidgetColor(equippedName, Call_Game_PlayerStats_GetItemGradeColor_Int32(
                                     zentu::gen::NotNull(Call_Game_PlayerStats_get_Instance()), equippedId));
    SetShown(self->readyPanel, true);
    game::SetLabelText(equippedLevel, level < 1 ? Text("") : Text(Numbered(kInfoLevelPrefix, level)));
    game::SetLabelText(LabelAt(self->readyPanel, kMatchupPath),
                       Call_Game_PlayerStats_GetElementMatchupText_Int32_Int32(stageElement, itemElement));

    Game_UILabel_t* ratingA = LabelAt(self->readyPanel, kRatingAPath);
    Game_UILabel_t* ratingB = LabelAt(self->readyPanel, kRatingBPath);
    Game_ProgressBar_t* barA = BarAt(self->readyPanel, kRatingBarAPath);
    Game_ProgressBar_t* barB = BarAt(self->readyPanel, kRatingBarBPath);
    // The wave row of the saved tier, whichever tier is shown.
    Game_WaveRecord_t wave = Call_Game_WaveTable_GetRecord_Int32(
        zentu::gen::NotNull(Call_Game_WaveTable_get_Instance()), Call_Game_GameState_GetStageKey_Int32(stage));
    zentu::gen::NotNull(Call_Game_PlayerStats_get_Instance());
    const float ratioA = Call_Game_PlayerStats_GetElementMultiplier_Int32_Int32(stageElement, itemElement) *
                         Call_Game_PlayerStats_CalcCombatPower() / static_cast<float>(wave.PowerReference);
    const float ratioB = Call_Game_PlayerStats_CalcEffectiveHealth() / static_cast<float>(wave.HealthReference);
    game::SetLabelText(ratingA, Percentage(ratioA));
    game::SetLabelText(ratingB, Percentage(ratioB));
    Call_Game_ProgressBar_set_value_Single(zentu::gen::NotNull(barA), ratioA);
    Call_Game_ProgressBar_set_value_Single(zentu::gen::NotNull(barB), ratioB);
}

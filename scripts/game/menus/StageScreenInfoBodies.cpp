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
// The stage id is appended to this prefix, so stage 101 looks up "stage.title.101".
constexpr const char* kStageTitlePrefix = "stage.title.";
// Passed as text, not as a number; the integer stored under it is then used as the equipped item's
// id.
constexpr const char* kEquippedSlotKey = "1";
constexpr const char* kInfoLevelPrefix = "Lv.";
constexpr const char* kPercent = "%";

// The tier badge's colour by tier, tier 1 first.
constexpr std::array<VornaEngine::Color, kTierCount> kTierBadgeColours = {{{0.0f, 1.0f, 0.0f, 1.0f},
                                                                           {1.0f, 0.0f, 0.0f, 1.0f},
                                                                           {1.0f, 0.0f, 1.0f, 1.0f},
                                                                           {1.0f, 0.0f, 0.0f, 1.0f},
                                                                           {0.0f, 0.0f, 0.0f, 1.0f}}};

Game::AtlasSprite* SpriteAt(GameObject* root, const char* path) { return SpriteOn(ChildAt(root, path)); }
void SetSprite(Game::AtlasSprite* sprite, ManagedString* name) { sprite->set_spriteName(name); }
// Serves both the stage's element and the equipped item's, so the two must share one id range: 103
// gives "material_103" for either.
ManagedString* ElementSprite(int32_t element) { return Text(Numbered(kElementSpritePrefix, element)); }
Game::ProgressBar* BarAt(GameObject* root, const char* path)
{
    return Component<Game::ProgressBar>(ChildAt(root, path));
}
// The ratio as a whole percentage, halves to the even neighbour.
ManagedString* Percentage(float ratio)
{
    // With the default rounding mode, 0.125 becomes 12.5 and rounds to 12, while 0.375 becomes
    // 37.5 and rounds to 38.
    const float percent = ratio * 100.0f;
    const double rounded = std::nearbyint(static_cast<double>(percent));
    // The empty prefix leaves just the number and the sign. Nothing caps it here, so a ratio of
    // 1.5 reads "150%".
    return Text(Numbered("", static_cast<int32_t>(rounded), kPercent));
}

} // namespace stage_screen_info

using namespace stage_screen_info;

// Refills the ready panel from the current game state on each call and stores nothing on the
// screen object. The flag affects only the tier name and badge; the ratings below do not depend on
// it. Start must have run first, because it sets readyPanel and rewardCountLabel.
void Game_MenuScreenControllerC_ShowStageInfo_Boolean(StageScreen* self, bool useSelectedTier_, const ZentuMethod*)
{
    const int32_t stage = Game::GameState::CurrentStage();
    Game::CharacterData::Refresh();
    Game::StageRecord stageRecord = Game::StageTable::Instance()->GetRecord(stage);
    Game::UILabel* stageTitle = LabelAt(self->readyPanel, kStageTitlePath);
    Game::UILabel* stageName = LabelAt(self->readyPanel, kStageNamePath);
    Game::UILabel* tierName = LabelAt(self->readyPanel, kTierNamePath);
    Game::AtlasSprite* tierBadge = SpriteAt(self->readyPanel, kTierBadgePath);
    // With a saved tier of 2 and a limit of 4, true shows tier 2 and false shows tier 4.
    const int32_t tier = useSelectedTier_ ? Game::GameState::StageTier() : Game::GameState::TierLimit();
    game::SetLabelText(self->rewardCountLabel, Decimal(Game::GameState::RewardType10Count()));
    game::SetLabelText(stageTitle, Localized(Text(Numbered(kStageTitlePrefix, stage))));
    game::SetLabelText(stageName, Localized(stageRecord.TitleKey));
    // Tiers count from 1 and the arrays from 0, so tier 3 takes index 2: "stage.tier.3" and the
    // magenta badge. Outside 1..5 the name and colour already on the widgets stay.
    if (tier >= 1 && tier <= kTierCount)
    {
        game::SetLabelText(tierName, Localized(Text(kTierNameKeys[tier - 1])));
        SetWidgetColor(tierBadge, kTierBadgeColours[tier - 1]);
    }

    const int32_t stageElement = Game::PlayerStats::GetStageElement(stage);
    SetSprite(SpriteAt(self->readyPanel, kStageElementPath), ElementSprite(stageElement));
    // Each lookup feeds the next: the slot gives the item id, the id gives the owned item's
    // serial, and serial and id together give the level.
    const int32_t equippedId = Game::GameState::FindIntInTableKind4(Text(kEquippedSlotKey));
    const int32_t equippedRow = Game::TableQuery::FindEquippedItemSerial(equippedId);
    const int32_t level = Game::TableQuery::GetOwnedItemIntB(equippedRow, equippedId);
    Game::ItemRecord item = Game::ItemTable::Instance()->GetRecord(equippedId);
    // The record's spriteNumber doubles as the item's element id: it picks the icon here and feeds
    // the matchup text and the multiplier below.
    const int32_t itemElement = item.spriteNumber;
    Game::AtlasSprite* equippedIcon = SpriteAt(self->readyPanel, kEquippedIconPath);
    Game::AtlasSprite* equippedElement = SpriteAt(self->readyPanel, kEquippedElementPath);
    Game::UILabel* equippedName = LabelAt(self->readyPanel, kEquippedNamePath);
    Game::UILabel* equippedLevel = LabelAt(self->readyPanel, kEquippedLevelPath);
    SetSprite(equippedIcon, item.icon);
    SetSprite(equippedElement, ElementSprite(itemElement));
    game::SetLabelText(equippedName, item.name);
    SetWidgetColor(equippedName, Game::PlayerStats::Instance()->GetItemGradeColor(equippedId));
    // Start leaves this panel hidden, so the lookups above may run on a hidden panel. The level,
    // matchup and ratings are filled in after it is shown, within the same call.
    SetShown(self->readyPanel, true);
    // A level below 1 blanks the label, which also clears text left from an earlier call; level 7
    // reads "Lv.7".
    game::SetLabelText(equippedLevel, level < 1 ? Text("") : Text(Numbered(kInfoLevelPrefix, level)));
    game::SetLabelText(LabelAt(self->readyPanel, kMatchupPath),
                       Game::PlayerStats::GetElementMatchupText(stageElement, itemElement));

    Game::UILabel* ratingA = LabelAt(self->readyPanel, kRatingAPath);
    Game::UILabel* ratingB = LabelAt(self->readyPanel, kRatingBPath);
    Game::ProgressBar* barA = BarAt(self->readyPanel, kRatingBarAPath);
    Game::ProgressBar* barB = BarAt(self->readyPanel, kRatingBarBPath);
    // The wave row of the saved tier, whichever tier is shown.
    Game::WaveRecord wave =
        zentu::gen::NotNull(Game::WaveTable::Instance())->GetRecord(Game::GameState::GetStageKey(stage));
    // The result is dropped: the call serves only as a null check on the instance before the
    // static stat calls below.
    zentu::gen::NotNull(Game::PlayerStats::Instance());
    // The element multiplier scales the player's power before the division: 1.5 times 200 against
    // a reference of 400 gives 0.75, shown as "75%". The stage's element goes first, as in the
    // matchup call.
    const float ratioA = Game::PlayerStats::GetElementMultiplier(stageElement, itemElement) *
                         Game::PlayerStats::CalcCombatPower() / static_cast<float>(wave.PowerReference);
    // Health is compared without the element multiplier, so changing to a weapon of another
    // element alters this ratio only if CalcEffectiveHealth itself reflects it.
    const float ratioB = Game::PlayerStats::CalcEffectiveHealth() / static_cast<float>(wave.HealthReference);
    game::SetLabelText(ratingA, Percentage(ratioA));
    game::SetLabelText(ratingB, Percentage(ratioB));
    // The bars take the unrounded ratio, where 1.0 means the reference is met, not the percentage:
    // 0.375 goes in as it is while the label reads "38%".
    barA->set_value(ratioA);
    barB->set_value(ratioB);
}

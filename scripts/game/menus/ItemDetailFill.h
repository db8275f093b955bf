// The item detail panel's fill that the stage screen's item screen and the shop's details panel share: the
// owned copy's name and level in the grade colour, icon (and material icon for category 1), option
// description, first stat with its category's caption, its four skills, the level-up price (base price x
// (level + 1)) or the level-cap texts at the cap (grade x 20 + 5 per cap raise), sell value, required level
// and grade. The widgets are found under the panel on every fill; the flag, the equipped state and the
// panel's showing are each screen's own.
#pragma once

#include <cstdint>

#include "scripts/game/menus/StageItemSupport.h"

namespace game::menus::item_detail
{

// What a fill hands back to the screen that called it. The price is computed even when atCap is
// true, while the panel then shows the cap text in its place, so a caller has to test atCap before
// it treats the price as something to charge.
struct DetailFill
{
    int32_t price = 0; // the next level's gold price
    bool atCap = false;
};

inline Game::PlayerStats* DetailStats() { return zentu::gen::NotNull(Game::PlayerStats::Instance()); }
inline void SetDetailSprite(Game::AtlasSprite* sprite, ManagedString* name) { sprite->set_spriteName(name); }
inline ManagedString* DetailNumber(int32_t value)
{
    return Call_System_String_Format_String_Object(Text(stage_items::kItemNumberFormat), BoxInt(value));
}
// Puts the formatted number between the price prefix and suffix. The level-up price and the sell
// value both go through here, so a change of the price format reaches both.
inline ManagedString* DetailPrice(int32_t value)
{
    return Concat({Text(stage_items::kItemPricePrefix), DetailNumber(value), Text(stage_items::kItemPriceSuffix)});
}

// Fills the panel for one owned copy: itemId picks the table record, rowId the owned copy, and
// level sets the price, the sell value and the cap test. All three are int32_t and the callees
// differ in their order (GetItemStatList takes the row first, FindTableKind1Row the item first),
// so a swapped pair would still compile.
inline DetailFill FillItemDetail(GameObject* panel, int32_t rowId, int32_t itemId, int32_t level)
{
    using namespace stage_items;
    // Several record fields are used under another meaning here: spriteNumber is the material,
    // categoryCode the category, valuePerLevel the base price and panelNumber the required level.
    const Game::ItemRecord record = Game::ItemTable::Instance()->GetRecord(itemId);
    const int32_t grade = record.grade;
    const int32_t material = record.spriteNumber;
    const int32_t category = record.categoryCode;
    const int32_t basePrice = record.valuePerLevel;
    const int32_t requiredLevel = record.panelNumber;

    Game::UILabel* title = LabelAt(panel, kDetailTitlePath);
    Game::AtlasSprite* icon = SpriteOn(ChildAt(panel, kDetailIconPath));
    Game::UILabel* description = LabelAt(panel, kDetailDescriptionPath);
    Game::UILabel* price = LabelAt(panel, kDetailPricePath);
    Game::UILabel* levelUp = LabelAt(panel, kDetailLevelUpLabelPath);
    Game::UILabel* sell = LabelAt(panel, kDetailSellPath);
    Game::UILabel* required = LabelAt(panel, kDetailRequiredPath);
    auto* levelUpCollider = Component<VornaEngine::Collider>(ChildAt(panel, kDetailLevelUpPath));

    game::SetLabelText(description, Game::RewardRoller::BuildResultText(Decimal(rowId), itemId));
    SetDetailSprite(icon, record.icon);

    Game::UILabel* stat = LabelAt(panel, kDetailStatPath);
    Game::UILabel* caption = LabelAt(panel, kDetailStatCaptionPath);
    GameObject* materialIcon = ChildAt(panel, kDetailMaterialPath);
    System::Collections::ArrayList* stats = DetailStats()->GetItemStatList(rowId, itemId);
    // Only the first entry of the stat list is shown. Reading index 0 of an empty ArrayList
    // throws, so the list needs at least one entry.
    game::SetLabelText(stat, Call_System_String_Format_String_Object(Text(kItemNumberFormat), stats->get_Item(0)));

    // Each case sets the material icon's visibility as well as the caption, because a panel filled
    // before would otherwise keep the state that the previous item left.
    switch (category)
    {
    case 1:
        game::SetLabelText(caption, Localized(kCaptionCategory1Key));
        SetShown(materialIcon, true);
        SetDetailSprite(SpriteOn(materialIcon), Text(Numbered(kMaterialSpritePrefix, material)));
        break;
    case 2:
    case 3:
        game::SetLabelText(caption, Localized(kCaptionCategory23Key));
        SetShown(materialIcon, false);
        break;
    case 4:
    case 5:
        game::SetLabelText(caption, Localized(kCaptionCategory45Key));
        SetShown(materialIcon, false);
        break;
    default:
        SetShown(materialIcon, false);
        break;
    }

    // The copy's skill ids. The loop reads indexes 0 to 3, so the array must hold at least four
    // entries.
    zentu::vm::ManagedArray* skills = zentu::gen::NotNull(Game::TableQuery::FindTableKind1Row(itemId, rowId));
    Game::SkillTable* skillTable = zentu::gen::NotNull(Game::SkillTable::Instance());
    for (int32_t i = 0; i < 4; ++i)
    {
        const Game::SkillRecord skill = skillTable->GetRecord(At<int32_t>(skills, i));
        // Slots count from 0 but the panel's skill children from 1: i = 0 fills child 1 and i = 3
        // fills child 4.
        GameObject* iconObject = ChildAt(panel, Numbered(kDetailSkillPrefix, i + 1, kDetailSkillSuffix).c_str());
        // The icon's parent carries the tooltip button, so the parent is what gets shown or hidden
        // and the icon goes with it.
        GameObject* holder = iconObject->transform()->parent()->gameObject();
        // A skill record without an icon name counts as an empty slot.
        if (IsNullOrEmpty(skill.icon))
        {
            SetShown(holder, false);
            continue;
        }
        SetShown(holder, true);
        auto* button = zentu::gen::NotNull(Component<Game::ButtonMessageTooltip>(holder));
        // The tooltip takes its skill from this argument, so it has to come from the same record
        // as the icon.
        button->intArg1 = skill.skillId;
        SetDetailSprite(SpriteOn(iconObject), skill.icon);
    }
    // The first slot alone decides whether the whole area shows: an id of 0 there hides it,
    // whatever the loop did with the holders.
    SetShown(ChildAt(panel, kDetailSkillAreaPath), At<int32_t>(skills, 0) != 0);

    DetailFill fill;
    // A base price of 100 at level 3 gives 100 + 300 = 400.
    fill.price = basePrice + DetailStats()->Multiply(basePrice, level);
    game::SetLabelText(price, DetailPrice(fill.price));
    // The collider is enabled at the cap too; a screen that wants the button dead there has to act
    // on atCap.
    levelUpCollider->set_enabled(true);
    game::SetLabelText(sell, DetailPrice(DetailStats()->ComputeItemValue(itemId, level)));
    game::SetLabelText(required, Concat({Localized(kRequiredLevelKey), Text(kItemSeparator), Decimal(requiredLevel)}));

    Game::UILabel* gradeLabel = LabelAt(panel, kDetailGradePath);
    game::SetLabelText(gradeLabel, Concat({Localized(kGradeCaptionKey), Text(kItemSeparator),
                                           Localized(Numbered(kGradeNamePrefix, grade).c_str())}));

    game::SetLabelText(levelUp, Localized(kLevelUpKey));
    // Despite its name the result serves as the level cap. A grade 3 copy with two cap raises
    // stops at 3 x 20 + 2 x 5 = 70: level 69 still shows a price, level 70 the cap texts. The test
    // has to follow the normal price and button texts, since it overwrites both labels.
    const int32_t cap = Game::TableQuery::GetOwnedItemScore(grade, rowId, itemId);
    if (level >= cap)
    {
        game::SetLabelText(price, Localized(kLevelCapPriceKey));
        game::SetLabelText(levelUp, Localized(kLevelCapButtonKey));
        fill.atCap = true;
    }

    game::SetLabelText(title, Concat({record.name, Game::TableQuery::PrefixPositiveNumber(BoxInt(level))}));
    SetWidgetColor(title, DetailStats()->GetItemGradeColor(itemId));
    return fill;
}

} // namespace game::menus::item_detail

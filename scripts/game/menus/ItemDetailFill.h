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

struct DetailFill
{
    int32_t price = 0; // the next level's gold price
    bool atCap = false;
};

inline Game_PlayerStats_t* DetailStats() { return zentu::gen::NotNull(Call_Game_PlayerStats_get_Instance()); }
inline void SetDetailSprite(Game_AtlasSprite_t* sprite, ManagedString* name)
{
    Call_Game_AtlasSprite_set_spriteName_String(zentu::gen::NotNull(sprite), name);
}
inline ManagedString* DetailNumber(int32_t value)
{
    return Call_System_String_Format_String_Object(Text(stage_items::kItemNumberFormat), BoxInt(value));
}
inline ManagedString* DetailPrice(int32_t value)
{
    return Concat({Text(stage_items::kItemPricePrefix), DetailNumber(value), Text(stage_items::kItemPriceSuffix)});
}

inline DetailFill FillItemDetail(GameObject* panel, int32_t rowId, int32_t itemId, int32_t level)
{
    using namespace stage_items;
    const Game_ItemRecord_t record =
        Call_Game_ItemTable_GetRecord_Int32(zentu::gen::NotNull(Call_Game_ItemTable_get_Instance()), itemId);
    const int32_t grade = record.grade;
    const int32_t material = record.spriteNumber;
    const int32_t category = record.categoryCode;
    const int32_t basePrice = record.valuePerLevel;
    const int32_t requiredLevel = record.panelNumber;

    Game_UILabel_t* title = LabelAt(panel, kDetailTitlePath);
    Game_AtlasSprite_t* icon = SpriteOn(ChildAt(panel, kDetailIconPath));
    Game_UILabel_t* description = LabelAt(panel, kDetailDescriptionPath);
    Game_UILabel_t* price = LabelAt(panel, kDetailPricePath);
    Game_UILabel_t* levelUp = LabelAt(panel, kDetailLevelUpLabelPath);
    Game_UILabel_t* sell = LabelAt(panel, kDetailSellPath);
    Game_UILabel_t* required = LabelAt(panel, kDetailRequiredPath);
    auto* levelUpCollider = Component<VornaEngine_Collider_t>(ChildAt(panel, kDetailLevelUpPath));

    game::SetLabelText(description, Call_Game_RewardRoller_BuildResultText_String_Int32(Decimal(rowId), itemId));
    SetDetailSprite(icon, record.icon);

    Game_UILabel_t* stat = LabelAt(panel, kDetailStatPath);
    Game_UILabel_t* caption = LabelAt(panel, kDetailStatCaptionPath);
    GameObject* materialIcon = ChildAt(panel, kDetailMaterialPath);
    System_Collections_ArrayList_t* stats =
        Call_Game_PlayerStats_GetItemStatList_Int32_Int32(DetailStats(), rowId, itemId);
    game::SetLabelText(stat, Call_System_String_Format_String_Object(
                                 Text(kItemNumberFormat), CallVirtual_System_Collections_ArrayList_get_Item_Int32(
                                                              zentu::gen::NotNull(stats), 0)));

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

    zentu::vm::ManagedArray* skills =
        zentu::gen::NotNull(Call_Game_TableQuery_FindTableKind1Row_Int32_Int32(itemId, rowId));
    Game_SkillTable_t* skillTable = zentu::gen::NotNull(Call_Game_SkillTable_get_Instance());
    for (int32_t i = 0; i < 4; ++i)
    {
        const Game_SkillRecord_t skill = Call_Game_SkillTable_GetRecord_Int32(skillTable, At<int32_t>(skills, i));
        GameObject* iconObject = ChildAt(panel, Numbered(kDetailSkillPrefix, i + 1, kDetailSkillSuffix).c_str());
        GameObject* holder = Call_VornaEngine_Component_get_gameObject(zentu::gen::NotNull(
            Call_VornaEngine_Transform_get_parent(Call_VornaEngine_GameObject_get_transform(iconObject))));
        if (IsNullOrEmpty(skill.icon))
        {
            SetShown(holder, false);
            continue;
        }
        SetShown(holder, true);
        auto* button = zentu::gen::NotNull(Component<Game_ButtonMessageTooltip_t>(holder));
        button->intArg1 = skill.skillId;
        SetDetailSprite(SpriteOn(iconObject), skill.icon);
    }
    SetShown(ChildAt(panel, kDetailSkillAreaPath), At<int32_t>(skills, 0) != 0);

    DetailFill fill;
    fill.price = basePrice + Call_Game_PlayerStats_Multiply_Int32_Int32(DetailStats(), basePrice, level);
    game::SetLabelText(price, DetailPrice(fill.price));
    Call_VornaEngine_Collider_set_enabled_Boolean(zentu::gen::NotNull(levelUpCollider), true);
    game::SetLabelText(sell,
                       DetailPrice(Call_Game_PlayerStats_ComputeItemValue_Int32_Int32(DetailStats(), itemId, level)));
    game::SetLabelText(required, Concat({Localized(kRequiredLevelKey), Text(kItemSeparator), Decimal(requiredLevel)}));

    Game_UILabel_t* gradeLabel = LabelAt(panel, kDetailGradePath);
    game::SetLabelText(gradeLabel, Concat({Localized(kGradeCaptionKey), Text(kItemSeparator),
                                           Localized(Numbered(kGradeNamePrefix, grade).c_str())}));

    game::SetLabelText(levelUp, Localized(kLevelUpKey));
    const int32_t cap = Call_Game_TableQuery_GetOwnedItemScore_Int32_Int32_Int32(grade, rowId, itemId);
    if (level >= cap)
    {
        game::SetLabelText(price, Localized(kLevelCapPriceKey));
        game::SetLabelText(levelUp, Localized(kLevelCapButtonKey));
        fill.atCap = true;
    }

    game::SetLabelText(title, Concat({record.name, Call_Game_TableQuery_PrefixPositiveNumber_Object(BoxInt(level))}));
    SetWidgetColor(title, Call_Game_PlayerStats_GetItemGradeColor_Int32(DetailStats(), itemId));
    return fill;
}

} // namespace game::menus::item_detail

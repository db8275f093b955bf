// The stage screen's item detail panel: the selected owned item (the touched entry's serial, item id,
// level and equipped text) with its name and level in the grade colour, icon, description, first stat,
// sell value, required level, grade, level-up price (base price x (level + 1)) or the level-cap texts at
// the cap (grade x 20 + 5 per limit break), its four skills, its flag and its equipped state; the panel is
// shown at the end. Widgets are found on every fill.
#include "scripts/game/menus/StageItemSupport.h"

using namespace game;
using namespace game::menus;
using namespace game::menus::stage_items;
using zentu::vm::ZentuMethod;

namespace stage_item_detail
{

using Controller = Game_MenuScreenControllerC_t;

Game_PlayerStats_t* DetailStats() { return zentu::gen::NotNull(Call_Game_PlayerStats_get_Instance()); }
void SetDetailSprite(Game_AtlasSprite_t* sprite, ManagedString* name) { Call_Game_AtlasSprite_set_spriteName_String(zentu::gen::NotNull(sprite), name); }
ManagedString* DetailNumber(int32_t value) { return Call_System_String_Format_String_Object(Text(kItemNumberFormat), BoxInt(value)); }
ManagedString* DetailPrice(int32_t value) { return Concat({Text(kItemPricePrefix), DetailNumber(value), Text(kItemPriceSuffix)}); }

} // namespace stage_item_detail
using namespace stage_item_detail;

void Game_MenuScreenControllerC_ShowItemDetail(Controller* self, const ZentuMethod*)
{
    const Game_ItemRecord_t record = Call_Game_ItemTable_GetRecord_Int32(zentu::gen::NotNull(Call_Game_ItemTable_get_Instance()), self->selectedItemId);
    const int32_t grade = record.grade;
    const int32_t material = record.spriteNumber;
    const int32_t category = record.categoryCode;
    const int32_t basePrice = record.valuePerLevel;
    const int32_t requiredLevel = record.panelNumber;
    GameObject* panel = self->itemDetailPanel;

    Game_UILabel_t* title = LabelAt(panel, kDetailTitlePath);
    Game_AtlasSprite_t* icon = SpriteOn(ChildAt(panel, kDetailIconPath));
    Game_UILabel_t* description = LabelAt(panel, kDetailDescriptionPath);
    Game_UILabel_t* price = LabelAt(panel, kDetailPricePath);
    Game_UILabel_t* levelUp = LabelAt(panel, kDetailLevelUpLabelPath);
    Game_UILabel_t* sell = LabelAt(panel, kDetailSellPath);
    Game_UILabel_t* required = LabelAt(panel, kDetailRequiredPath);
    auto* levelUpCollider = reinterpret_cast<VornaEngine_Collider_t*>(game::flow::IsInstOf(
        game::flow::ComponentOf(ChildAt(panel, kDetailLevelUpPath), zentu::gen::kType_VornaEngine_Collider), zentu::gen::kType_VornaEngine_Collider));
    GameObject* equippedMarker = ChildAt(panel, kDetailEquippedPath);

    game::flow::SetLabel(description, Call_Game_RewardRoller_BuildResultText_String_Int32(Decimal(self->selectedRowId), self->selectedItemId));
    SetDetailSprite(icon, record.icon);

    Game_UILabel_t* stat = LabelAt(panel, kDetailStatPath);
    Game_UILabel_t* caption = LabelAt(panel, kDetailStatCaptionPath);
    GameObject* materialIcon = ChildAt(panel, kDetailMaterialPath);
    System_Collections_ArrayList_t* stats = Call_Game_PlayerStats_GetItemStatList_Int32_Int32(DetailStats(), self->selectedRowId, self->selectedItemId);
    game::flow::SetLabel(stat, Call_System_String_Format_String_Object(
                                   Text(kItemNumberFormat), CallVirtual_System_Collections_ArrayList_get_Item_Int32(zentu::gen::NotNull(stats), 0)));

    switch (category)
    {
    case 1:
        game::flow::SetLabel(caption, Localized(kCaptionCategory1Key));
        SetShown(materialIcon, true);
        SetDetailSprite(SpriteOn(materialIcon), Text(Numbered(kMaterialSpritePrefix, material)));
        break;
    case 2:
    case 3:
        game::flow::SetLabel(caption, Localized(kCaptionCategory23Key));
        SetShown(materialIcon, false);
        break;
    case 4:
    case 5:
        game::flow::SetLabel(caption, Localized(kCaptionCategory45Key));
        SetShown(materialIcon, false);
        break;
    default: SetShown(materialIcon, false); break;
    }

    zentu::vm::ManagedArray* skills = zentu::gen::NotNull(Call_Game_TableQuery_FindTableKind1Row_Int32_Int32(self->selectedItemId, self->selectedRowId));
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
        auto* button = reinterpret_cast<Game_ButtonMessageTooltip_t*>(zentu::gen::NotNull(game::flow::IsInstOf(
            game::flow::ComponentOf(holder, zentu::gen::kType_Game_ButtonMessageTooltip), zentu::gen::kType_Game_ButtonMessageTooltip)));
        button->intArg1 = skill.skillId;
        SetDetailSprite(SpriteOn(iconObject), skill.icon);
    }
    SetShown(ChildAt(panel, kDetailSkillAreaPath), At<int32_t>(skills, 0) != 0);

    self->upgradePrice = basePrice + Call_Game_PlayerStats_Multiply_Int32_Int32(DetailStats(), basePrice, self->selectedLevel);
    game::flow::SetLabel(price, DetailPrice(self->upgradePrice));
    Call_VornaEngine_Collider_set_enabled_Boolean(zentu::gen::NotNull(levelUpCollider), true);
    game::flow::SetLabel(sell, DetailPrice(Call_Game_PlayerStats_ComputeItemValue_Int32_Int32(DetailStats(), self->selectedItemId, self->selectedLevel)));
    game::flow::SetLabel(required, Concat({Localized(kRequiredLevelKey), Text(kItemSeparator), Decimal(requiredLevel)}));

    Game_UILabel_t* gradeLabel = LabelAt(panel, kDetailGradePath);
    game::flow::SetLabel(gradeLabel, Concat({Localized(kGradeCaptionKey), Text(kItemSeparator), Localized(Numbered(kGradeNamePrefix, grade).c_str())}));

    self->selectedAtMaxLevel = false;
    game::flow::SetLabel(levelUp, Localized(kLevelUpKey));
    const int32_t cap = Call_Game_TableQuery_GetOwnedItemScore_Int32_Int32_Int32(grade, self->selectedRowId, self->selectedItemId);
    if (self->selectedLevel >= cap)
    {
        game::flow::SetLabel(price, Localized(kLevelCapPriceKey));
        game::flow::SetLabel(levelUp, Localized(kLevelCapButtonKey));
        self->selectedAtMaxLevel = true;
    }

    game::flow::SetLabel(title, Concat({record.name, Call_Game_TableQuery_PrefixPositiveNumber_Object(BoxInt(self->selectedLevel))}));
    SetWidgetColor(title, Call_Game_PlayerStats_GetItemGradeColor_Int32(DetailStats(), self->selectedItemId));

    GameObject* flagToggle = ChildAt(panel, kDetailFlagTogglePath);
    Game_AtlasSprite_t* flagSprite = SpriteOn(ChildAt(panel, kDetailFlagSpritePath));
    GameObject* flagMarker = ChildAt(panel, kDetailFlagMarkerPath);
    const bool flag = Call_Game_TableQuery_GetOwnedItemFlag_Int32_Int32(self->selectedRowId, self->selectedItemId);
    SetDetailSprite(flagSprite, Text(flag ? kFlagOnSprite : kFlagOffSprite));
    SetShown(flagMarker, flag);

    if (SameText(self->selectedEquippedText, YesValue()))
    {
        SetShown(equippedMarker, true);
        SetShown(flagToggle, false);
        SetShown(flagMarker, false);
    }
    else
    {
        SetShown(equippedMarker, false);
        SetShown(flagToggle, true);
    }
    SetShown(panel, true);
}

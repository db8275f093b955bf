// What the stage screen's item bodies share: the item screen's object names and paths, the pictures and
// the captions of the owned-item list and the detail panel, and the small readers of the selection.
#pragma once

#include <cstdint>

#include "scripts/game/GameRoles.h"
#include "scripts/game/menus/MenuSupport.h"
#include "scripts/game/records/RecordTexts.h"

namespace game::menus::stage_items
{

// Game data: the owned-item list panel (the object `itemListPanel` refers to) and its two children.
inline constexpr const char* kListPanelName = "ItemList";
inline constexpr const char* kListScrollPath = "ScrollView";
inline constexpr const char* kListGridPath = "ScrollView/Grid";

// Game data: the children of one list entry.
inline constexpr const char* kEntryNamePath = "NameLabel";
inline constexpr const char* kEntryLevelPath = "LevelLabel";
inline constexpr const char* kEntryIconPath = "Icon";
inline constexpr const char* kEntryTintPath = "Tint";
inline constexpr const char* kEntryMaterialPath = "MaterialIcon";
inline constexpr const char* kEntryFlagPath = "FlagMarker";
inline constexpr const char* kEntryEquippedPath = "EquippedMarker";

// The items' attribute stars: the sub-icon prefix followed by the attribute code (101 to 108).
inline constexpr const char* kMaterialSpritePrefix = game::roles::kItemSubIconPrefix;

// The one text the equipped column and the flag column hold when set.
inline ManagedString* YesValue() { return Text(records::kEquippedState); }

} // namespace game::menus::stage_items

namespace game::menus::stage_items
{

// Game data: the detail panel's widgets, by path under the panel.
inline constexpr const char* kDetailTitlePath = "Title";
inline constexpr const char* kDetailIconPath = "Icon";
inline constexpr const char* kDetailMaterialPath = "Icon/Material";
inline constexpr const char* kDetailDescriptionPath = "Description";
inline constexpr const char* kDetailPricePath = "Price";
inline constexpr const char* kDetailLevelUpPath = "LevelUp";
inline constexpr const char* kDetailLevelUpLabelPath = "LevelUp/Label";
inline constexpr const char* kDetailSellPath = "SellValue";
inline constexpr const char* kDetailRequiredPath = "RequiredLevel";
inline constexpr const char* kDetailEquippedPath = "EquippedMarker";
inline constexpr const char* kDetailStatPath = "Stat";
inline constexpr const char* kDetailStatCaptionPath = "StatCaption";
inline constexpr const char* kDetailSkillAreaPath = "Skills";
inline constexpr const char* kDetailSkillPrefix = "Skills/Skill";
inline constexpr const char* kDetailSkillSuffix = "/Icon";
inline constexpr const char* kDetailGradePath = "Grade";
inline constexpr const char* kDetailFlagTogglePath = "FlagToggle";
inline constexpr const char* kDetailFlagSpritePath = "FlagToggle/Sprite";
inline constexpr const char* kDetailFlagMarkerPath = "FlagMarker";

// Game data: the pictures, the captions' keys and the pieces of the number texts.
inline constexpr const char* kFlagOnSprite = "flag_on";
inline constexpr const char* kFlagOffSprite = "flag_off";
// A skill without an icon is no skill: a socket of 0 reads the skill table's empty record, whose icon is
// absent, and a skill row may leave its icon empty.
inline constexpr const char* kItemNumberFormat = "{0}";
inline constexpr const char* kItemPricePrefix = "";
inline constexpr const char* kItemPriceSuffix = " G";
inline constexpr const char* kItemSeparator = ": ";
inline constexpr const char* kCaptionCategory1Key = "battle.item.attack";
inline constexpr const char* kCaptionCategory23Key = "battle.item.defence";
inline constexpr const char* kCaptionCategory45Key = "battle.item.bonus";
inline constexpr const char* kRequiredLevelKey = "battle.item.level";
inline constexpr const char* kGradeCaptionKey = "battle.item.grade";
inline constexpr const char* kGradeNamePrefix = "item.grade.";
inline constexpr const char* kLevelUpKey = "stage.item.level_up";
inline constexpr const char* kLevelCapPriceKey = "item.level_cap_price";
inline constexpr const char* kLevelCapButtonKey = "item.level_cap_button";

} // namespace game::menus::stage_items

namespace game::menus::stage_items
{

// Game data: the messages of the item sequences, the popup controller's handlers they call, the texts
// they show and the flag column's two values.
inline constexpr const char* kWaitIndicatorMessage = "SetExtraPanelBVisible";
inline constexpr const char* kItemLevelCapMessage = "PrepareItemCapRaise";
inline constexpr const char* kItemShortageMessage = "ShowShortageNotice";
inline constexpr const char* kFlagOnMessageKey = "stage.flag_on";
inline constexpr const char* kFlagOffMessageKey = "stage.flag_off";
inline constexpr const char* kLevelUpMessageKey = "stage.level_raised";
inline constexpr const char* kLevelUpSeparator = " ";
inline constexpr const char* kRequiredLevelMessageKey = "battle.equip.level";
inline ManagedString* NoValue() { return Text(records::kUnequippedState); }

} // namespace game::menus::stage_items

namespace game::menus::stage_items
{

// Game data: the sold-item notice (the key's text, a space, the gold, the currency) and the refusal of an
// equipped item's sale.
inline constexpr const char* kSoldNoticeKey = "stage.sold";
inline constexpr const char* kSoldNoticeMiddle = " ";
inline constexpr const char* kSoldNoticeEnd = " G";
inline constexpr const char* kSellEquippedKey = "stage.sell_equipped";

} // namespace game::menus::stage_items

namespace game::menus::stage_items
{

// The scene flow's notice: the text shown to the player.
inline void StageNotice(Game::MenuScreenControllerC* self, ManagedString* text)
{
    Call_VornaEngine_GameObject_SendMessage_String_Object(zentu::gen::NotNull(self->sceneFlowObject),
                                                          Text(kNoticeMessage), AsObject(text));
}

// An element of a button's argument list that must be an int exactly: null raises the null-reference
// error, another kind the invalid-cast error.
inline int32_t ArgumentInt(System::Collections::ArrayList* args, int32_t index)
{
    zentu::vm::ManagedObject* value = args->get_Item(index);
    if (value == nullptr)
        zentu::vm::ZentuExceptionRaiseNullReference();
    if (value->klass != zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32))
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewInvalidCast("A button value is not an int."));
    return *static_cast<int32_t*>(zentu::vm::ZentuUnbox(value));
}

} // namespace game::menus::stage_items

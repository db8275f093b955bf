// What the hub menu's owned-item bodies share: the object paths of the inventory panel, its entries, the
// equipment slots, the item detail and the stackable item popup; the captions' keys and the fixed pieces of
// their texts; the readers of a relay payload and of a saved row's columns by number.
#pragma once

#include <cstdint>

#include "scripts/game/menus/MenuSupport.h"
#include "scripts/game/records/RecordTexts.h"
#include "scripts/game/GameRoles.h"

namespace game::menus::hub_items
{

using Controller = Game::MenuScreenControllerB;

// Game data: the inventory panel's children and the gems label under the top bar.
inline constexpr const char* kEmptyMarkerPath = "EmptyMarker";
inline constexpr const char* kGridPath = "ScrollView/Grid";
inline constexpr const char* kScrollViewPath = "ScrollView";
inline constexpr const char* kGemsLabelPath = "Gems/Label";

// Game data: the children of a list entry.
inline constexpr const char* kEntryNamePath = "NameLabel";
inline constexpr const char* kEntryLevelPath = "LevelLabel";
inline constexpr const char* kEntryIconPath = "Icon";
inline constexpr const char* kEntryFramePath = "Frame";
inline constexpr const char* kEntryGlowPath = "Glow";
inline constexpr const char* kEntryEquippedPath = "EquippedMarker";
inline constexpr const char* kEntryLockPath = "LockMarker";
inline constexpr const char* kEntryCheckPath = "CheckMark";

// Game data: the children of an equipment slot.
inline constexpr const char* kSlotIconPath = "Icon";
inline constexpr const char* kSlotLevelPath = "Level";
inline constexpr const char* kSlotFramePath = "Frame";

// Game data: the pieces of the list's texts. The capacity line is prefix, caption, separator, count,
// second separator, limit.
inline constexpr const char* kGemsFormat = "{0}";
inline constexpr const char* kCapacityPrefix = "";
inline constexpr const char* kCapacityCaptionKey = "menu.items.capacity";
inline constexpr const char* kCapacitySeparator = ": ";
inline constexpr const char* kCapacitySeparator2 = " / ";
inline constexpr const char* kMaterialsCaptionKey = "menu.items.materials";
inline constexpr const char* kMaterialNamePrefix = "item.material_";
inline constexpr const char* kMaterialSprite = "icon_material";
// Highlight prefixes A and B and the end of a highlight (the labels' colour markup).
inline constexpr const char* kHighlightA = "[ffd040]";
inline constexpr const char* kHighlightB = "[80e0ff]";
inline constexpr const char* kHighlightEnd = "[-]";
inline constexpr int32_t kListLabelWidthMaterials = 577;
inline constexpr int32_t kListLabelWidthItems = 273;

// Game data: the two item sets' look (the set names of the character variant, the set sprites' sheet and
// names, the sets' colours and the preview's tints).
inline constexpr const char* kFirstSetName = "SetA";
inline constexpr const char* kSecondSetName = "SetB";
inline constexpr const char* kSetSpritePath = "characters/SetParts";
inline constexpr const char* kFirstSetSprites[3] = {"set_a_crest", "set_a_wing", "set_a_trail"};
inline constexpr const char* kSecondSetSprites[3] = {"set_b_crest", "set_b_wing", "set_b_trail"};
inline constexpr VornaEngine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr VornaEngine::Color kFirstSetColour{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr VornaEngine::Color kSecondSetColour{1.0f, 0.92156863f, 0.015686275f, 1.0f};
inline constexpr VornaEngine::Color kFirstSetTint{1.0f, 0.0f, 0.0f, 0.5f};
inline constexpr VornaEngine::Color kSecondSetTint{1.0f, 1.0f, 0.0f, 0.5f};

// The flag column's set text, its cleared text and a column's default text.
inline ManagedString* FlagText() { return Text(records::kEquippedState); }
inline ManagedString* ClearedFlagText() { return Text(records::kUnequippedState); }
inline ManagedString* DefaultColumn() { return Text(records::kDefaultColumnText); }
inline bool IsFlagSet(ManagedString* column) { return SameText(column, FlagText()); }

// A saved row's text column by its number (0 item id, 1 equipped flag, 2 row key, 4 upgrade level, 5
// upgrade steps, 33 lock flag, 34 stack count, 36 slot number).
inline ManagedString* RowColumn(Game::TableRecord* row, int32_t column)
{
    row = zentu::gen::NotNull(row);
    switch (column)
    {
    case 0:
        return row->Column3;
    case 1:
        return row->Column2;
    case 2:
        return row->Column1;
    case 4:
        return row->Column5;
    case 5:
        return row->Column6;
    case 33:
        return row->Column34;
    case 34:
        return row->Count;
    case 36:
        return row->SlotClass;
    default:
        return nullptr;
    }
}
// The base library's decimal conversion: a null text is 0, a malformed one raises FormatException.
inline int32_t ColumnInt(Game::TableRecord* row, int32_t column)
{
    return Call_System_Convert_ToInt32_String(RowColumn(row, column));
}

// A component of the type on the object (null when it has none).
template <typename T>
T* PartOf(GameObject* holder, int32_t typeIndex)
{
    // IsInstOf has checked the class.
    return static_cast<T*>(
        game::flow::IsInstOf(game::flow::ComponentOf(zentu::gen::NotNull(holder), typeIndex), typeIndex));
}
inline Game::ListEntryData* EntryDataOf(GameObject* holder) { return Component<Game::ListEntryData>(holder); }
inline Game::PlayerStats* Stats() { return zentu::gen::NotNull(Game::PlayerStats::Instance()); }
// The colour a material stack's entry and popup show it in: its element's colour, plain white for a stack of no
// element (a potion's, whose code has no colour: it was drawn fully transparent).
inline VornaEngine::Color MaterialColourOf(int32_t code)
{
    const VornaEngine::Color colour = Stats()->GetColorByCode(code);
    return colour.a > 0.0f ? colour : VornaEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
}
inline Game::ItemRecord ItemRecordOf(int32_t itemId) { return Game::ItemTable::Instance()->GetRecord(itemId); }
inline ManagedString* NumberText(const char* format, zentu::vm::ManagedObject* value)
{
    return Call_System_String_Format_String_Object(Text(format), value);
}
// The sprite of a preview part's renderer, looked up by name in the set sprites' sheet.
inline void SetSpriteOfPart(GameObject* part, const char* name)
{
    auto* renderer = zentu::gen::NotNull(Component<VornaEngine::SpriteRenderer>(part));
    renderer->set_sprite(Game::GameState::FindSprite(Text(kSetSpritePath), Text(name)));
}
inline void SetSpriteName(GameObject* holder, ManagedString* name) { SpriteOn(holder)->set_spriteName(name); }

// Element `index` of a relay payload as an int exactly: null raises the null-reference error, another kind
// the invalid-cast error; an index past the end the list's own error.
inline int32_t PayloadInt(System::Collections::ArrayList* payload, int32_t index)
{
    zentu::vm::ManagedObject* value = payload->get_Item(index);
    if (value == nullptr)
        zentu::vm::ZentuExceptionRaiseNullReference();
    if (value->klass != zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32))
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewInvalidCast("A list entry's value is not an int."));
    return *static_cast<int32_t*>(zentu::vm::ZentuUnbox(value));
}
// Element `index` as a text or null; another kind raises the invalid-cast error.
inline ManagedString* PayloadText(System::Collections::ArrayList* payload, int32_t index)
{
    zentu::vm::ManagedObject* value = payload->get_Item(index);
    if (value != nullptr && value->klass != zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_String))
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewInvalidCast("A list entry's text is not a string."));
    return reinterpret_cast<ManagedString*>(value);
}

// A sale mark of the selection (`itemListColumns`): an int array; another kind raises the invalid-cast error.
inline zentu::vm::ManagedArray* SaleMark(zentu::vm::ManagedObject* element)
{
    if (element == nullptr)
        zentu::vm::ZentuExceptionRaiseNullReference();
    if (element->klass !=
        zentu::vm::ZentuClassGetArrayClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), 1))
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewInvalidCast("A sale mark is not an int array."));
    return reinterpret_cast<zentu::vm::ManagedArray*>(element);
}

// The show-message message to the scene-flow object with a text, or with a localised text by its key.
inline void ShowMessageText(Controller* self, ManagedString* text)
{
    Call_VornaEngine_GameObject_SendMessage_String_Object(zentu::gen::NotNull(self->sceneFlowObject),
                                                          Text(kNoticeMessage), AsObject(text));
}
inline void ShowMessage(Controller* self, const char* key) { ShowMessageText(self, Localized(key)); }

// Before a window of the top bar opens over the hub (a page of the menu popup, the options): the online menu's
// windows, the open inventory and the character panel's open sub-panel close, as their own buttons close them.
// The hub's panels draw over the popup root's windows, so a window opened there over them would lie under them
// (HubInventoryTabBodies.cpp).
void ClearHubForWindow(Controller* self);

} // namespace game::menus::hub_items

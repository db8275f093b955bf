// The hub menu's comparison panel: beside the detail of an item that is not equipped, the item equipped in
// the same category (its slot) with its name and level in the grade colour, icon, options, main stat,
// category caption, four skills, required level and grade; the empty marker when that slot is empty.
#include "scripts/game/menus/HubItemActionSupport.h"

using namespace game;
using namespace game::menus;
using namespace game::menus::hub_actions;
using zentu::vm::ZentuMethod;

namespace hub_item_compare
{

// Game data: the comparison panel's children (the detail body's layout, and its empty marker) and the
// captions' keys.
constexpr const char* kCompareEmptyPath = "EmptyMarker";
constexpr const char* kCompareNamePath = "Name";
constexpr const char* kCompareIconPath = "Icon";
constexpr const char* kCompareSubIconPath = "Icon/SubIcon";
constexpr const char* kCompareOptionPath = "Options";
constexpr const char* kCompareRequiredPath = "RequiredLevel";
constexpr const char* kCompareStatPath = "StatValue";
constexpr const char* kCompareCaptionPath = "StatCaption";
constexpr const char* kCompareGradePath = "Grade";
constexpr const char* kCompareRequiredKey = "menu.item.required_level";
constexpr const char* kCompareGradeKey = "menu.item.grade";

int32_t CompareSlotValue(System::Collections::ArrayList* slot, int32_t index) { return PayloadInt(slot, index); }

} // namespace hub_item_compare
using namespace hub_item_compare;

void Game_MenuScreenControllerB_ShowEquippedComparison_Int32(Controller* self, int32_t category_, const ZentuMethod*)
{
    GameObject* panel = self->itemDetailExtra;
    System::Collections::ArrayList* slot = zentu::gen::NotNull(Game::GameState::ListTableInts(category_));
    // An empty slot has no row at all: it compares as nothing equipped.
    const bool filled = slot->Count() >= 3;
    const int32_t id = filled ? CompareSlotValue(slot, 0) : 0;
    const int32_t level = filled ? CompareSlotValue(slot, 1) : 0;
    const int32_t row = filled ? CompareSlotValue(slot, 2) : 0;
    game::menu_hub::HubSetPanelAlpha(panel, 1.0f);
    GameObject* empty = ChildAt(panel, kCompareEmptyPath);
    if (id < 1)
    {
        SetShown(empty, true);
        return;
    }
    SetShown(empty, false);
    const Game::ItemRecord record = ItemRecordOf(id);
    game::SetLabelText(LabelAt(panel, kCompareOptionPath), Game::RewardRoller::BuildResultText(Decimal(row), id));
    SetSpriteName(ChildAt(panel, kCompareIconPath), record.icon);
    System::Collections::ArrayList* stats = Stats()->GetItemStatList(row, id);
    game::SetLabelText(LabelAt(panel, kCompareStatPath), NumberText(kNumberFormat, stats->get_Item(0)));

    ShowCategoryCaption(LabelAt(panel, kCompareCaptionPath), ChildAt(panel, kCompareSubIconPath), record);

    FillSkillSlots(panel, id, row, true);
    SetNameWithLevel(LabelAt(panel, kCompareNamePath), id, record.name, level);
    game::SetLabelText(LabelAt(panel, kCompareRequiredPath),
                       Concat({Localized(kCompareRequiredKey), Text(kSeparator), Decimal(record.panelNumber)}));
    game::SetLabelText(LabelAt(panel, kCompareGradePath),
                       Concat({Localized(kCompareGradeKey), Text(kSeparator),
                               Localized(Numbered(kGradeNamePrefix, record.grade).c_str())}));
}

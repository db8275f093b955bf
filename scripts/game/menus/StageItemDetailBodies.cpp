// The stage screen's item detail panel: the selected owned item (the touched entry's serial, item id,
// level and equipped text) with its name and level in the grade colour, icon, description, first stat,
// sell value, required level, grade, level-up price (base price x (level + 1)) or the level-cap texts at
// the cap (grade x 20 + 5 per limit break), its four skills, its flag and its equipped state; the panel is
// shown at the end. Widgets are found on every fill.
#include "scripts/game/menus/ItemDetailFill.h"

using namespace game;
using namespace game::menus;
using namespace game::menus::stage_items;
using zentu::vm::ZentuMethod;

void Game_MenuScreenControllerC_ShowItemDetail(Game::MenuScreenControllerC* self, const ZentuMethod*)
{
    GameObject* panel = self->itemDetailPanel;
    GameObject* equippedMarker = ChildAt(panel, kDetailEquippedPath);
    self->selectedAtMaxLevel = false;
    const item_detail::DetailFill fill =
        item_detail::FillItemDetail(panel, self->selectedRowId, self->selectedItemId, self->selectedLevel);
    self->upgradePrice = fill.price;
    self->selectedAtMaxLevel = fill.atCap;

    GameObject* flagToggle = ChildAt(panel, kDetailFlagTogglePath);
    Game::AtlasSprite* flagSprite = SpriteOn(ChildAt(panel, kDetailFlagSpritePath));
    GameObject* flagMarker = ChildAt(panel, kDetailFlagMarkerPath);
    const bool flag = Game::TableQuery::GetOwnedItemFlag(self->selectedRowId, self->selectedItemId);
    item_detail::SetDetailSprite(flagSprite, Text(flag ? kFlagOnSprite : kFlagOffSprite));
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

// Game.MenuPopupController's level-up and level-cap raise of the shown item: the level-up for gold (short
// of gold only tells; at the cap the same button asks for the cap raise instead), the cap raise's question
// (the item's material held in the stack table, five of it per raise) on the level-cap panel, and the
// raise itself, which takes the material once per question and once across the material's rows: the pending
// raise is used up when it starts, and the material is counted again before it is taken. A level-up is paid once per tap: a tap while one
// is still running (its 0.3 s under the wait indicator) starts nothing.
#include "scripts/game/menus/ShopGridSupport.h"
#include "scripts/game/rules/RuleSupport.h"
#include "scripts/game/services/StoneTexts.h"

using namespace game;
using namespace game::menus;
using namespace game::menus::shop_grid;
using namespace game::menus::stage_items;
using zentu::vm::ZentuMethod;

namespace shop_item_upgrade
{

constexpr float kShopUpgradeLevelUpWait = 0.3f;
constexpr float kShopUpgradeRaiseWait = 0.6f;

// The stack rows of a material: the count they hold together, and whether one row alone holds `need`.
struct ShopMaterialHeld
{
    int64_t total = 0;
    bool oneRowEnough = false;
};
int32_t ShopUpgradeStackNumber(ManagedString* text)
{
    return text == nullptr ? 0 : Call_System_Int32_Parse_String(text);
}
ShopMaterialHeld ShopUpgradeHeldMaterial(int32_t material, int32_t need)
{
    System::Collections::Hashtable* rows = zentu::gen::NotNull(Game::GameState::GetCachedTableKind9());
    ShopMaterialHeld held;
    auto* entries = zentu::gen::Upcast<zentu::vm::ManagedObject>(rows->GetEnumerator());
    while (CallInterface_System_Collections_IEnumerator_MoveNext(entries))
    {
        Game::TableRecord* row = zentu::gen::NotNull(
            Cast_Game_TableRecord(CallInterface_System_Collections_IDictionaryEnumerator_get_Value(entries)));
        if (ShopUpgradeStackNumber(row->Column3) != material)
            continue;
        const int32_t count = ShopUpgradeStackNumber(row->Count);
        held.total += count;
        if (count >= need)
            held.oneRowEnough = true;
    }
    return held;
}

ManagedString* ShopUpgradeMaterialName(int32_t material) { return StoneName(material); }
// The stones a raise asks for as the language counts them ("5 x Dark Stone"), the count before the stone's
// name (glued between the name and the short text it read "Dark Stone5 Dark").
ManagedString* ShopUpgradeNeedText(int32_t material, int32_t need) { return StoneCountText(need, material); }

void ShopUpgradeClearPending(ShopPopup* self)
{
    self->actionArg0 = 0;
    self->actionItemId = 0;
    self->actionArg2 = 0;
    self->actionArg3 = 0;
}

} // namespace shop_item_upgrade

using namespace shop_item_upgrade;

bool Game_MenuPopupController_U3CLevelUpItemSequenceU3Ec_Iterator_MoveNext(
    Game_MenuPopupController_U3CLevelUpItemSequenceU3Ec_Iterator_t* it, const ZentuMethod*)
{
    ShopPopup* self = it->m_This;
    ZENTU_ITERATOR(it);
    if (self->levelUpRunning)
        ZENTU_YIELD_BREAK();
    game::flow::PlayClick();
    if (self->detailMaxed2)
    {
        System::Collections::ArrayList* list = New_System_Collections_ArrayList();
        for (int32_t value : {self->detailRowId, self->detailItemId, self->detailLevel, self->detailLevel2})
            list->Add(BoxInt(value));
        self->PrepareItemCapRaise(list);
    }
    else
    {
        if (Game::GameState::Gold() < self->detailValue)
        {
            ShopTell(Localized(kShopGoldShortKey));
            ZENTU_YIELD_BREAK();
        }
        self->levelUpRunning = true;
        ShopToSceneFlow(kShopWaitMessage, BoxBool(true));
        Game::GameState::set_Gold(Game::GameState::Gold() - self->detailValue);
        Game::TableQuery::IncrementOwnedItemColumn(self->detailRowId, self->detailItemId);
        ShopTell(
            Concat({Localized(kLevelUpMessageKey), Text(kLevelUpSeparator), Decimal(int64_t{self->detailLevel} + 1)}));
        self->ShowItemDetails(self->detailRowId, self->detailItemId);
        ZENTU_YIELD(game::flow::Wait(kShopUpgradeLevelUpWait));
        ShopToSceneFlow(kShopWaitMessage, BoxBool(false));
        self->levelUpRunning = false;
    }
    if (game::flow::InScene(kShopHubScene))
    {
        ShopToMenu(kShopItemsMessage);
        ShopToMenu(kShopItemListMessage, true);
        ShopToMenu(kShopItemChangeMessage);
        // The gold the level-up took, on the menu's top bar too (it kept the old amount).
        ShopToMenu(kShopGoldMessage);
    }
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

void Game_MenuPopupController_PrepareItemCapRaise_System_Collections_ArrayList(ShopPopup* self,
                                                                               System::Collections::ArrayList* args_,
                                                                               const ZentuMethod*)
{
    game::flow::PlayClick();
    const int32_t row = ArgumentInt(args_, 0);
    const int32_t item = ArgumentInt(args_, 1);
    const int32_t level = ArgumentInt(args_, 2);
    const int32_t raises = ArgumentInt(args_, 3);
    const int32_t material = Game::ItemTable::Instance()->GetRecord(item).spriteNumber;
    const int32_t need = kShopCapRaiseMaterialCount;
    ManagedString* needText = ShopUpgradeNeedText(material, need);
    if (!ShopUpgradeHeldMaterial(material, need).oneRowEnough)
    {
        ShopTell(Call_System_String_Format_String_Object(Localized(kShopMaterialShortKey), AsObject(needText)));
        return;
    }
    game::SetLabelText(LabelAt(self->itemActionPanel, kShopCapLine1),
                       Concat({Text(kShopCapText1), Decimal(level), Text(kShopCapText2),
                               ShopUpgradeMaterialName(material), Text(kShopCapText3), Decimal(int64_t{level} + 5)}));
    game::SetLabelText(LabelAt(self->itemActionPanel, kShopCapLine2),
                       Call_System_String_Format_String_Object(Localized(kShopMaterialCostKey), AsObject(needText)));
    SetShown(self->itemActionPanel, true);
    self->actionArg0 = row;
    self->actionItemId = item;
    self->actionArg2 = level;
    self->actionArg3 = raises;
}

// The raise and the material taken once across its rows; false, with the reason told and nothing changed, when
// too little is held (or the material is none a step can carry over the wait: no stone's number is so large).
bool ShopTakeCapRaiseMaterial(ShopPopup* self, int32_t material)
{
    const int32_t cost = kShopCapRaiseMaterialCount;
    if (!zentu::gen::CanKeep(material) || ShopUpgradeHeldMaterial(material, cost).total < cost)
    {
        ShopUpgradeClearPending(self);
        ShopTell(Call_System_String_Format_String_Object(Localized(kShopMaterialShortKey),
                                                         AsObject(ShopUpgradeNeedText(material, cost))));
        return false;
    }
    ShopToSceneFlow(kShopWaitMessage, BoxBool(true));
    Game::TableQuery::IncrementOwnedItemColumnB(self->actionArg0, self->actionItemId);
    // The cost taken once across the material's rows (reducing each row by it took it once per row: two
    // rows of 5 and 4 lost 10).
    Game::GameState* state = zentu::gen::NotNull(Game::GameState::Instance());
    state->StoreSavedTable(game::rules::TakeFromItemStackText(state->LoadSavedTable(9), material, cost), 9);
    // Used up: a second start of the sequence finds nothing pending.
    self->actionArg0 = 0;
    self->actionItemId = 0;
    return true;
}
// After the raise's wait: the lists and the details refreshed, the notice, the indicator off.
void ShopFinishCapRaise(ShopPopup* self, int32_t material)
{
    if (game::flow::InScene(kShopHubScene))
    {
        ShopToMenu(kShopItemsMessage);
        ShopToMenu(kShopItemListMessage, true);
        if (!self->detailMaxed)
            ShopToMenu(kShopCapRaiseMessage);
        else
        {
            self->ShowItemDetails(self->detailRowId, self->detailItemId);
            self->detailMaxed = false;
        }
    }
    else if (game::flow::InScene(kShopStageScene))
    {
        SendTo(kShopStageObject, kShopStageItemsMessage);
        SendTo(kShopStageObject, kShopStageItemListMessage);
        SendTo(kShopStageObject, kShopStageCapRaiseMessage);
    }
    // In the game's language ("Dark Stone: the level cap is now 45"; German read the English words).
    ShopTell(Call_System_String_Format_String_Object_Object(Localized(kShopCapRaisedKey),
                                                            AsObject(ShopUpgradeMaterialName(material)),
                                                            AsObject(Decimal(int64_t{self->actionArg2} + 5))));
    ShopUpgradeClearPending(self);
    ShopToSceneFlow(kShopWaitMessage, BoxBool(false));
}

// The raise (nothing pending: the panel closes and nothing changes), the material taken, the wait, the refresh.
bool Game_MenuPopupController_U3CRaiseItemCapSequenceU3Ec_Iterator_MoveNext(
    Game_MenuPopupController_U3CRaiseItemCapSequenceU3Ec_Iterator_t* it, const ZentuMethod*)
{
    ShopPopup* self = it->m_This;
    int32_t material = 0;
    ZENTU_ITERATOR(it);
    game::flow::PlayClick();
    SetShown(self->itemActionPanel, false);
    if (self->actionItemId == 0)
        ZENTU_YIELD_BREAK();
    material = Game::ItemTable::Instance()->GetRecord(self->actionItemId).spriteNumber;
    if (!ShopTakeCapRaiseMaterial(self, material))
        ZENTU_YIELD_BREAK();
    ZENTU_YIELD_KEEPING(material, game::flow::Wait(kShopUpgradeRaiseWait));
    ShopFinishCapRaise(self, ZENTU_KEPT());
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

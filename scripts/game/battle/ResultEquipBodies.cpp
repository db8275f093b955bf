// Game.BattleScreenController's two item sequences of the result panel: equipping the item selected in the
// detail panel (when the player's level is high enough; then, when every equipment slot of the result
// panel holds an equipped item, its equip-all button is done), and the material upgrade of the item the
// pending-item popup shows (five units of the item's attribute material for one more limit-break step).
// With them the two small helpers of PlayerStats they use: the set-bonus flag and the material cost.
//
// Saved tables are written through the game state's store, which parses a text before it keeps it; a
// material count that is not a decimal number raises FormatException before the table is stored.
#include "scripts/game/battle/BattleScreenHelpers.h"
#include "scripts/game/records/RecordTexts.h"
#include "scripts/game/rules/RuleSupport.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/services/StoneTexts.h"

using namespace game;
using namespace battle_screen;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace
{
using Screen = Game::BattleScreenController;

// Game data: the item panel guide's six steps (hidden, hidden, hidden, shown, hidden, shown after an equip
// during the guided pick) and the upgrade notice's text: a format of the stones used and the new limit.
constexpr const char* kGuideSteps[6] = {"Step1", "Step2", "Step3", "Step4", "Step5", "Step6"};
constexpr bool kGuideStepShown[6] = {false, false, false, true, false, true};
constexpr const char* kUpgradeNoticeKey = "battle.item.raised";
constexpr int32_t kUpgradePieces = 5;

// The limit-break step's rise of the level limit.
constexpr int32_t kLimitStep = 5;

// Column 5 of the item table: the item's attribute code, also the item id of its material.
int32_t MaterialOf(int32_t itemId) { return Game::ItemTable::Instance()->GetRecord(itemId).spriteNumber; }

// The stack table with the material's count less the upgrade's cost, every other row as it was, in the
// table's row order.
ManagedString* StackTextAfterUpgrade(int32_t material)
{
    System::Collections::Hashtable* rows = Game::GameState::GetCachedTableKind9();
    ManagedString* text = Game::GameState::SavedTableHeader();
    for (int32_t i = 0; i < rules::RowCount(rows); ++i)
    {
        Game::TableRecord* row = rules::RowAt(rows, i);
        ManagedString* count = row->Count;
        if (rules::ParseInt(row->Column3) == material)
            count = Decimal(static_cast<int64_t>(rules::ParseInt(count)) - Game::PlayerStats::GetUpgradeMaterialCost());
        text = Concat({text, records::RowText({{records::kColumnNames[0], row->Column1},
                                               {records::kColumnNames[2], row->Column3},
                                               {records::kCountName, count}})});
    }
    return Concat({text, Game::GameState::SavedTableFooter()});
}
} // namespace

ManagedObject* Game_BattleScreenController_EquipSelectedItem(Game::BattleScreenController* self, const ZentuMethod*)
{
    return Game::BattleResultSequences::EquipSelectedItem(self);
}
ManagedObject* Game_BattleScreenController_UpgradePendingItem(Game::BattleScreenController* self, const ZentuMethod*)
{
    return Game::BattleResultSequences::UpgradePendingItem(self);
}

// States: 0 the level check and the equip (a refusal ends here), 1 the end.
bool Game_BattleResultSequences_U3CEquipSelectedItemU3Ec_Iterator_MoveNext(
    Game_BattleResultSequences_U3CEquipSelectedItemU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Screen* self = it->screen;
    if (it->m_State != 0)
        return zentu::gen::Finish(it);
    Click();
    const Game::ItemRecord record = Game::ItemTable::Instance()->GetRecord(self->selectedItemId);
    // Column 24 of the item table: the player level the item requires.
    const int32_t required = record.panelNumber;
    const int32_t level = Stats()->LevelFromExperience(Game::GameState::Experience());
    if (level < required)
    {
        SendToReceiver(self, roles::kShowMessageMessage,
                       AsObject(LocalisedFormat(roles::kLevelRequiredKey, Decimal(required))));
        return zentu::gen::Finish(it);
    }
    const int32_t steps = Game::TableQuery::GetOwnedItemInt(self->selectedItemRow, self->selectedItemId, 2);
    Game::GameState::UpdateOwnedItem(self->selectedItemRow, self->selectedItemId, self->selectedItemLevel, steps);
    self->SelectItem(self->selectedItemRow, self->selectedItemId);
    SendToReceiver(self, roles::kShowMessageMessage, AsObject(Localised(roles::kEquippedKey)));
    if (zentu::gen::NotNull(self->stageDirector)->guidedPickFlag)
    {
        GameObject* guide =
            zentu::gen::NotNull(FindChild(zentu::gen::NotNull(self->itemPanel), roles::kItemGuideGroupPath));
        for (int32_t k = 0; k < 6; ++k)
            SetShown(zentu::gen::NotNull(FindChild(guide, kGuideSteps[k])), kGuideStepShown[k]);
    }
    Game::PlayerStats::UpdateSetBonusFlag();
    RefreshSlotAction(self);
    return zentu::gen::Yield(it, 1, nullptr);
}

bool Game_BattleResultSequences_U3CUpgradePendingItemU3Ec_Iterator_MoveNext(
    Game_BattleResultSequences_U3CUpgradePendingItemU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Screen* self = it->screen;
    ZENTU_ITERATOR(it);
    {
        Click();
        SendToReceiver(self, roles::kBusyMessage, BoxBool(true));
        SetShown(zentu::gen::NotNull(self->pendingItemPanel), false);
        Game::TableQuery::IncrementOwnedItemColumnB(self->pendingItemRow, self->pendingItemId);
        zentu::gen::NotNull(Game::GameState::Instance())
            ->StoreSavedTable(StackTextAfterUpgrade(MaterialOf(self->pendingItemId)), 9);
    }
    ZENTU_YIELD(Wait(0.6f));
    {
        self->SelectItem(self->selectedItemRow, self->selectedItemId);
        // In the game's language, English or German alike ("5 x Dark Stone used: the level limit is now 45").
        ManagedString* used = StoneCountText(kUpgradePieces, MaterialOf(self->pendingItemId));
        SendToReceiver(self, roles::kShowMessageMessage,
                       AsObject(Call_System_String_Format_String_Object_Object(
                           Localised(kUpgradeNoticeKey), AsObject(used),
                           AsObject(Decimal(static_cast<int64_t>(self->pendingItemLevel) + kLimitStep)))));
        self->pendingItemRow = 0;
        self->pendingItemId = 0;
        self->pendingItemLevel = 0;
        self->pendingItemValue = 0;
        self->pendingItemActive = false;
        SendToReceiver(self, roles::kBusyMessage, BoxBool(false));
    }
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

void Game_PlayerStats_UpdateSetBonusFlag(const ZentuMethod*)
{
    System::Collections::Hashtable* rows = Game::GameState::GetCachedTableKind4();
    // Every equipped item is of the set: its ids are the set's first and then every hundred up to 9xx.
    auto wholeSet = [rows](int32_t first)
    {
        for (int32_t i = 0; i < rules::RowCount(rows); ++i)
        {
            const int32_t id = rules::ParseInt(rules::RowAt(rows, i)->Column3);
            if (id < 501 || id > 999 || id % 100 != first % 100)
                return false;
        }
        return true;
    };
    Statics_Game_PlayerStats()->setBonusActive = wholeSet(501) || wholeSet(502);
}

int32_t Game_PlayerStats_GetUpgradeMaterialCost(const ZentuMethod*) { return 5; }

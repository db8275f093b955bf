// Game.TableQuery's editors of owned-item rows and the game state's entry points to them: equipping a
// copy (one per category, equipped rows first, the slot table following), new option values, counters A
// and B, the second state text, removal and moved counters, and the counters of a slot row. Each parses
// the item's table afresh, writes the complete new text and stores it; a failure during the scan happens
// before the store.
#include <string>

#include "scripts/game/rules/RuleSupport.h"

using namespace game;
using namespace game::records;
using namespace game::rules;
using zentu::vm::ZentuMethod;

namespace
{

// Game data: the scene whose slot panel refreshes after a slot's counters change, its object and message.
constexpr const char* kSlotRefreshScene = "Equipment";
constexpr const char* kSlotRefreshObject = "SlotPanel";
constexpr const char* kSlotRefreshCall = "RefreshSlots";

struct OwnedTable
{
    int32_t kind;
    int32_t category;
    System::Collections::Hashtable* rows;
};

// The item's kind, category and fresh rows; a kind that does not hold owned-item rows is refused.
OwnedTable OwnedTableOf(int32_t itemId)
{
    const Game::ItemRecord item = ItemOf(itemId);
    RequireOwnedItemKind(item.tableKind);
    return {item.tableKind, item.categoryCode, LoadKind(item.tableKind)};
}

ManagedString* Incremented(ManagedString* text)
{
    return Decimal(static_cast<int32_t>(static_cast<uint32_t>(ParseInt(text)) + 1u));
}

// The rows in their order, each written after `edit` changed its columns (false leaves the row out).
template <class Edit>
ManagedString* RewrittenText(System::Collections::Hashtable* rows, Edit edit)
{
    ManagedString* text = Header();
    for (int32_t i = 0; i < RowCount(rows); ++i)
    {
        Game::TableRecord* row = RowAt(rows, i);
        OwnedColumns c = ColumnsOf(row);
        if (edit(row, c))
            text = Concat({text, OwnedRowText(c)});
    }
    return Concat({text, Footer()});
}

void StoreIfStatePresent(ManagedString* text, int32_t kind)
{
    Game::GameState* state = State();
    if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(state))
        state->StoreSavedTable(text, kind);
}

} // namespace

// ---- equip, options, counter A ----

// A serial without a copy of the item's category would unequip the whole category and leave the slot
// table naming the old copy: it is refused with ArgumentException before anything is stored.
void Game_TableQuery_UpdateOwnedItemRowC_Int32_Int32_Int32_Int32(int32_t serial_, int32_t itemId_, int32_t counterA_,
                                                                 int32_t counterB_, const ZentuMethod*)
{
    const OwnedTable table = OwnedTableOf(itemId_);
    ManagedString* serial = Decimal(serial_);
    ManagedString* matched = Text("");
    ManagedString* equipped = Text("");
    ManagedString* unequipped = Text("");
    for (int32_t i = 0; i < RowCount(table.rows); ++i)
    {
        Game::TableRecord* row = RowAt(table.rows, i);
        OwnedColumns c = ColumnsOf(row);
        if (SameText(row->Column1, serial) && ParseInt(row->Column4) == table.category)
        {
            c.c[1] = Text(kEquippedState);
            c.c[4] = Decimal(counterA_);
            c.c[5] = Decimal(counterB_);
            ParseInt(row->Column3);
            matched = row->Column1;
        }
        else if (ParseInt(row->Column4) == table.category)
            c.c[1] = Text(kUnequippedState);
        // Rows of any other state keep it and stay behind the equipped ones.
        if (IsEquipped(c.c[1]))
            equipped = Concat({equipped, OwnedRowText(c)});
        else
            unequipped = Concat({unequipped, OwnedRowText(c)});
    }
    if (IsNullOrEmpty(matched))
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionNewArgument("serial", "No owned copy of the item's category has that serial."));
    StoreKind(Concat({Header(), equipped, unequipped, Footer()}), table.kind);
    State()->EquipInSlotTable(itemId_, ParseInt(matched), counterA_, counterB_);
}

void Game_TableQuery_SetOwnedItemOptions_System_Collections_ArrayList_System_Collections_Hashtable_Int32_Int32(
    System::Collections::ArrayList* values_, System::Collections::Hashtable* table_, int32_t serial_, int32_t kind_,
    const ZentuMethod*)
{
    RequireOwnedItemKind(kind_);
    ManagedString* options[23];
    for (int32_t k = 0; k < 23; ++k)
        options[k] = ValueText(zentu::gen::NotNull(values_->get_Item(k)));
    ManagedString* serial = Decimal(serial_);
    ManagedString* text = RewrittenText(table_,
                                        [&](Game::TableRecord* row, OwnedColumns& c)
                                        {
                                            if (SameText(row->Column1, serial))
                                                for (int32_t k = 0; k < 23; ++k)
                                                    c.c[6 + k] = options[k];
                                            return true;
                                        });
    StoreIfStatePresent(text, kind_);
}

void Game_TableQuery_IncrementOwnedItemColumn_Int32_Int32(int32_t serial_, int32_t itemId_, const ZentuMethod*)
{
    Game::GameCenterLink::ReportCounterAAchievements();
    const OwnedTable table = OwnedTableOf(itemId_);
    ManagedString* text =
        RewrittenText(table.rows,
                      [&](Game::TableRecord* row, OwnedColumns& c)
                      {
                          if (ParseInt(row->Column1) == serial_ && ParseInt(row->Column3) == itemId_)
                          {
                              c.c[4] = Incremented(row->Column5);
                              if (IsEquipped(row->Column2))
                                  Game::GameState::SetSlotCounters(itemId_, ParseInt(c.c[4]), row->Column6);
                          }
                          return true;
                      });
    StoreIfStatePresent(text, table.kind);
}

void Game_GameState_UpdateOwnedItem_Int32_Int32_Int32_Int32(int32_t serial_, int32_t itemId_, int32_t counterA_,
                                                            int32_t counterB_, const ZentuMethod*)
{
    Game::TableQuery::UpdateOwnedItemRowC(serial_, itemId_, counterA_, counterB_);
}

void Game_GameState_SetOwnedItemOptions_System_Collections_ArrayList_Int32_Int32(
    System::Collections::ArrayList* values_, int32_t itemId_, int32_t serial_, const ZentuMethod*)
{
    const int32_t kind = ItemOf(itemId_).tableKind;
    Game::TableQuery::SetOwnedItemOptions(values_, LoadKind(kind), serial_, kind);
}

void Game_GameState_IncrementOwnedItem_Int32_Int32(int32_t serial_, int32_t itemId_, const ZentuMethod*)
{
    Game::TableQuery::IncrementOwnedItemColumn(serial_, itemId_);
}

void Game_GameState_SetSlotCounters_Int32_Int32_String(int32_t itemId_, int32_t counterA_, ManagedString* counterB_,
                                                       const ZentuMethod*)
{
    System::Collections::Hashtable* rows = LoadKind(4);
    const int32_t category = ItemOf(itemId_).categoryCode;
    ManagedString* text = Header();
    for (int32_t i = 0; i < RowCount(rows); ++i)
    {
        Game::TableRecord* row = RowAt(rows, i);
        ManagedString* a = row->Column5;
        ManagedString* b = row->Column6;
        if (ParseInt(row->SlotClass) == category)
        {
            a = Decimal(counterA_);
            b = counterB_;
        }
        text = Concat(
            {text, Game::GameState::SlotRowText(row->SlotClass, row->Column2, row->Column3, row->OwnedSerial, a, b)});
    }
    StoreKind(Concat({text, Footer()}), 4);
    if (SameText(VornaEngine::Application::loadedLevelName(), Text(kSlotRefreshScene)))
        Call_VornaEngine_GameObject_SendMessage_String(
            zentu::gen::NotNull(VornaEngine::GameObject::Find(Text(kSlotRefreshObject))), Text(kSlotRefreshCall));
}

// ---- remove, counter B, second state, moved counters ----

void Game_TableQuery_RemoveOwnedItemRow_Int32_Int32(int32_t serial_, int32_t itemId_, const ZentuMethod*)
{
    const OwnedTable table = OwnedTableOf(itemId_);
    ManagedString* id = Decimal(itemId_);
    ManagedString* serial = Decimal(serial_);
    StoreKind(RewrittenText(table.rows, [&](Game::TableRecord* row, OwnedColumns&)
                            { return !(SameText(row->Column3, id) && SameText(row->Column1, serial)); }),
              table.kind);
}

void Game_TableQuery_IncrementOwnedItemColumnB_Int32_Int32(int32_t serial_, int32_t itemId_, const ZentuMethod*)
{
    Game::GameCenterLink::ReportCounterBAchievements();
    const OwnedTable table = OwnedTableOf(itemId_);
    StoreKind(RewrittenText(table.rows,
                            [&](Game::TableRecord* row, OwnedColumns& c)
                            {
                                // Both columns of every row are parsed.
                                const bool serialMatches = ParseInt(row->Column1) == serial_;
                                const bool itemMatches = ParseInt(row->Column3) == itemId_;
                                if (serialMatches && itemMatches)
                                    c.c[5] = Incremented(row->Column6);
                                return true;
                            }),
              table.kind);
}

void Game_TableQuery_UpdateOwnedItemRowB_Int32_Int32_String(int32_t serial_, int32_t itemId_, ManagedString* text_,
                                                            const ZentuMethod*)
{
    const OwnedTable table = OwnedTableOf(itemId_);
    ManagedString* serial = Decimal(serial_);
    StoreKind(RewrittenText(table.rows,
                            [&](Game::TableRecord* row, OwnedColumns& c)
                            {
                                if (SameText(row->Column1, serial) && ParseInt(row->Column4) == table.category)
                                    c.c[33] = text_;
                                return true;
                            }),
              table.kind);
}

void Game_TableQuery_MoveOwnedItemCounters_Int32_Int32_Int32_Int32_Int32(int32_t source_, int32_t itemId_,
                                                                         int32_t counterA_, int32_t counterB_,
                                                                         int32_t target_, const ZentuMethod*)
{
    const OwnedTable table = OwnedTableOf(itemId_);
    ManagedString* source = Decimal(source_);
    ManagedString* target = Decimal(target_);
    // An equipped source or target is equipped again as the rows go by (that stores the table and the slot
    // row); the store at the end then replaces the table's text with the one built from this scan's parse.
    StoreKind(RewrittenText(table.rows,
                            [&](Game::TableRecord* row, OwnedColumns& c)
                            {
                                int32_t a = 0, b = 0;
                                if (SameText(row->Column1, source) && ParseInt(row->Column4) == table.category)
                                {
                                    c.c[4] = Game::GameState::DefaultColumnText();
                                    c.c[5] = Game::GameState::DefaultColumnText();
                                }
                                else if (SameText(row->Column1, target) && ParseInt(row->Column4) == table.category)
                                {
                                    c.c[4] = Decimal(counterA_);
                                    c.c[5] = Decimal(counterB_);
                                    a = counterA_;
                                    b = counterB_;
                                }
                                else
                                    return true;
                                if (IsEquipped(row->Column2))
                                    Game::TableQuery::UpdateOwnedItemRowC(ParseInt(row->Column1),
                                                                          ParseInt(row->Column3), a, b);
                                return true;
                            }),
              table.kind);
}

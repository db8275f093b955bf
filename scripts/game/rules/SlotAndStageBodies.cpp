// Game.GameState's equipment-slot lookups (one list of a slot class's values from a fresh parse, three
// single values from the cached slot table) and the stage table's best values.
#include "scripts/game/rules/RuleSupport.h"

using namespace game;
using namespace game::rules;
using zentu::vm::ZentuMethod;

namespace
{

// The last cached slot row whose slot class text is exactly `slotClass`, or null.
Game::TableRecord* CachedSlotRow(ManagedString* slotClass)
{
    System::Collections::Hashtable* rows = Game::GameState::GetCachedTableKind4();
    Game::TableRecord* found = nullptr;
    for (int32_t i = 0; i < RowCount(rows); ++i)
    {
        Game::TableRecord* row = RowAt(rows, i);
        // The loop has no early exit: with two rows of the same slot class the later one replaces
        // the earlier, so adding a break would change the answer.
        if (SameText(row->SlotClass, slotClass))
            found = row;
    }
    return found;
}

} // namespace

// Matching rows are flattened into one list, five entries a row: four boxed integers, then Column2
// left as text. Two matching rows give ten entries, the second row starting at index 5. The slot
// class is compared as a number here, while CachedSlotRow compares text.
System::Collections::ArrayList* Game_GameState_ListTableInts_Int32(int32_t slotClass_, const ZentuMethod*)
{
    System::Collections::Hashtable* rows = LoadKind(4);
    System::Collections::ArrayList* values = New_System_Collections_ArrayList();
    for (int32_t i = 0; i < RowCount(rows); ++i)
    {
        Game::TableRecord* row = RowAt(rows, i);
        if (ParseInt(row->SlotClass) != slotClass_)
            continue;
        for (ManagedString* number : {row->Column3, row->Column5, row->OwnedSerial, row->Column6})
            values->Add(BoxInt(ParseInt(number)));
        values->Add(zentu::gen::Upcast<zentu::vm::ManagedObject>(row->Column2));
    }
    return values;
}

// Column3 of the row is the item id whose icon is returned; without a row no item is looked up and
// the text is empty.
ManagedString* Game_GameState_GetSlotItemIconName_String(ManagedString* slotClass_, const ZentuMethod*)
{
    Game::TableRecord* row = CachedSlotRow(slotClass_);
    return row == nullptr ? Text("") : ItemOf(ParseInt(row->Column3)).icon;
}

// A result of 0 can mean either that no row matched or that the row holds 0.
int32_t Game_GameState_FindIntInTableKind4_String(ManagedString* slotClass_, const ZentuMethod*)
{
    Game::TableRecord* row = CachedSlotRow(slotClass_);
    return row == nullptr ? 0 : ParseInt(row->Column3);
}

int32_t Game_GameState_FindSerialInTableKind4_String(ManagedString* slotClass_, const ZentuMethod*)
{
    Game::TableRecord* row = CachedSlotRow(slotClass_);
    return row == nullptr ? 0 : ParseInt(row->OwnedSerial);
}

// The tier of mode set 0 picks the column, in either mode.
void Game_GameState_RecordStageBest_Int32_Int32(int32_t stageId_, int32_t value_, const ZentuMethod*)
{
    // The table is rebuilt as text from a fresh load: header, one text per row, footer.
    System::Collections::Hashtable* rows = LoadKind(5);
    ManagedString* stage = Decimal(stageId_);
    ManagedString* text = Header();
    for (int32_t i = 0; i < RowCount(rows); ++i)
    {
        Game::TableRecord* row = RowAt(rows, i);
        // The array holds copies of the row's references, so replacing an element leaves the
        // record alone; the new value reaches the table through StageRowText.
        ManagedString* tiers[5] = {row->StageColumn2, row->StageColumn3, row->StageColumn4, row->StageColumn5,
                                   row->StageColumn6};
        if (SameText(row->StageColumn1, stage))
        {
            // Tiers count from 1: tier 3 is tiers[2], StageColumn4. The test is strict, so a
            // stored 40 gives way to 55 but stays for 40 or 35. A tier outside 1 to 5 leaves the
            // row as it was.
            const int32_t t = Game::GameState::StageTierMode0();
            if (t >= 1 && t <= 5 && ParseInt(tiers[t - 1]) < value_)
                tiers[t - 1] = Decimal(value_);
        }
        // Rows of other stages are written back too, because the stored text replaces the whole
        // table. A stage without a row gets none added.
        text = Concat(
            {text, Game::GameState::StageRowText(row->StageColumn1, tiers[0], tiers[1], tiers[2], tiers[3], tiers[4])});
    }
    StoreKind(Concat({text, Footer()}), 5);
}

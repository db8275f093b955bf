// Game.TableQuery's queries over the owned-item rows: each parses the item's table afresh (the held count
// of a stackable item reads the cached table) and lets the last matching row in row order decide. Numbers
// are matched against a column by their plain decimal text unless a query parses the column.
#include <string>

#include "scripts/game/rules/RuleSupport.h"

using namespace game;
using namespace game::rules;
using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;

namespace
{

// Game data: the two item sets (member 1 in table 1, members 2 and 3 in table 2, 4 and 5 in table 3) and
// the pieces of the number texts.
constexpr const char* kItemSetA[5] = {"1", "201", "202", "301", "302"};
constexpr const char* kItemSetB[5] = {"2", "203", "204", "303", "304"};
constexpr const char* kNumberPrefixText = "+";
constexpr const char* kNumberOpenText = "(";
constexpr const char* kNumberCloseText = ")";

// The class's static fields hold results that outlive a call: the row flag and the two item-set
// flags are written here.
Game_TableQuery_StaticFields* Q() { return Statics_Game_TableQuery(); }

// Every row of the item's table, freshly parsed, in row order.
template <class Visit>
void ForEachOwnedRow(int32_t itemId, Visit visit)
{
    // The item id only selects which table is parsed; the visitor gets every row of it, including
    // rows of other items. There is no early exit, so a visitor that overwrites its result ends up
    // with the last match.
    System::Collections::Hashtable* rows = LoadKind(ItemOf(itemId).tableKind);
    for (int32_t i = 0; i < RowCount(rows); ++i)
        visit(RowAt(rows, i));
}

// `typeIndex` names the element type, not the array type.
ManagedArray* NewItemArray(int32_t typeIndex, uint32_t length)
{
    return zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(typeIndex), length);
}

// The last row whose serial text is `serial`, or null.
Game::TableRecord* LastRowOfSerial(int32_t serial, int32_t itemId)
{
    // Only the serial is compared, so callers that need a particular item or category must check
    // the returned row themselves. A null result also covers an empty table, and each caller has
    // to handle it.
    ManagedString* serialText = Decimal(serial);
    Game::TableRecord* found = nullptr;
    ForEachOwnedRow(itemId,
                    [&](Game::TableRecord* row)
                    {
                        // This is a text comparison: serial 7 matches a column holding "7" but not
                        // "07".
                        if (SameText(row->Column1, serialText))
                            found = row;
                    });
    return found;
}

} // namespace

void Game_TableQuery_ctor(Game::TableQuery*, const ZentuMethod*) {}

// Returns 0 when no row names the item. Counts are not added up: two matching rows with 3 and then
// 5 give 5.
int32_t Game_TableQuery_FindTableKind9Int_Int32(int32_t itemId_, const ZentuMethod*)
{
    System::Collections::Hashtable* rows = Game::GameState::GetCachedTableKind9();
    ManagedString* id = Decimal(itemId_);
    int32_t count = 0;
    for (int32_t i = 0; i < RowCount(rows); ++i)
    {
        Game::TableRecord* row = RowAt(rows, i);
        // The count is parsed only on matching rows, so unreadable text in another row's count
        // does not disturb the query.
        if (SameText(row->Column3, id))
            count = ParseInt(row->Count);
    }
    return count;
}

ManagedArray* Game_TableQuery_FindTableKind1Row_Int32_Int32(int32_t itemId_, int32_t serial_, const ZentuMethod*)
{
    // Allocated before the scan and returned even when nothing matches, so the caller gets a
    // four-element array rather than null.
    ManagedArray* sockets = NewItemArray(zentu::gen::kType_System_Int32, 4);
    System::Collections::Hashtable* rows = LoadKind(1);
    ManagedString* id = Decimal(itemId_);
    ManagedString* serial = Decimal(serial_);
    for (int32_t i = 0; i < RowCount(rows); ++i)
    {
        Game::TableRecord* row = RowAt(rows, i);
        // Both item id and serial must match here, unlike the lookups that go by serial alone.
        if (!SameText(row->Column3, id) || !SameText(row->Column1, serial))
            continue;
        int32_t* v = ElementsOf<int32_t>(sockets);
        v[0] = ParseInt(row->Column30);
        v[1] = ParseInt(row->Column31);
        v[2] = ParseInt(row->Column32);
        v[3] = ParseInt(row->Column33);
    }
    return sockets;
}

bool Game_TableQuery_GetOwnedItemFlag_Int32_Int32(int32_t serial_, int32_t itemId_, const ZentuMethod*)
{
    // The row is matched by serial and category, not by item id, so a row of another item in the
    // same category also qualifies. This is the same key the second state text is written under.
    const int32_t category = ItemOf(itemId_).categoryCode;
    ManagedString* serial = Decimal(serial_);
    ForEachOwnedRow(itemId_,
                    [&](Game::TableRecord* row)
                    {
                        if (SameText(row->Column1, serial) && ParseInt(row->Column4) == category)
                            Q()->RowFlag = IsEquipped(row->Column34);
                    });
    return Q()->RowFlag;
}

// A serial without a row has no counters: 0, where parsing the empty text would only raise.
int32_t Game_TableQuery_GetOwnedItemInt_Int32_Int32_Int32(int32_t serial_, int32_t itemId_, int32_t selector_,
                                                          const ZentuMethod*)
{
    // Item id 0 is answered before the item lookup and the table parse.
    if (itemId_ == 0)
        return 0;
    Game::TableRecord* row = LastRowOfSerial(serial_, itemId_);
    if (row == nullptr)
        return 0;
    // Selector 1 reads counter A from column 5; every other value reads counter B from column 6.
    return ParseInt(selector_ == 1 ? row->Column5 : row->Column6);
}

int32_t Game_TableQuery_GetOwnedItemIntB_Int32_Int32(int32_t serial_, int32_t itemId_, const ZentuMethod*)
{
    // Gives the same counter as selector 1 of GetOwnedItemInt, but without the early answer for
    // item id 0.
    Game::TableRecord* row = LastRowOfSerial(serial_, itemId_);
    return row == nullptr ? 0 : ParseInt(row->Column5);
}

int32_t Game_TableQuery_GetOwnedItemScore_Int32_Int32_Int32(int32_t baseValue_, int32_t serial_, int32_t itemId_,
                                                            const ZentuMethod*)
{
    Game::TableRecord* row = LastRowOfSerial(serial_, itemId_);
    const int32_t b = row == nullptr ? 0 : ParseInt(row->Column6);
    // Base 10 with counter B at 3 gives 10 * 20 + 3 * 5 = 215; without a row only the 200 remains.
    // The unsigned arithmetic wraps on overflow, which would be undefined on signed values.
    return static_cast<int32_t>(static_cast<uint32_t>(baseValue_) * 20u + static_cast<uint32_t>(b) * 5u);
}

ManagedArray* Game_TableQuery_GetOwnedItemFloatPair_Int32_Int32(int32_t serial_, int32_t itemId_, const ZentuMethod*)
{
    // Without a row for the serial the pair is returned as allocated, never as null.
    ManagedArray* pair = NewItemArray(zentu::gen::kType_System_Single, 2);
    if (Game::TableRecord* row = LastRowOfSerial(serial_, itemId_))
    {
        ElementsOf<float>(pair)[0] = ParseFloat(row->Column15);
        ElementsOf<float>(pair)[1] = ParseFloat(row->Column18);
    }
    return pair;
}

float Game_TableQuery_GetOwnedItemFloat_Int32_Int32(int32_t serial_, int32_t itemId_, const ZentuMethod*)
{
    Game::TableRecord* row = LastRowOfSerial(serial_, itemId_);
    return row == nullptr ? 0.0f : ParseFloat(row->Column20);
}

ManagedString* Game_TableQuery_GetOwnedItemText_Int32_Int32(int32_t serial_, int32_t itemId_, const ZentuMethod*)
{
    Game::TableRecord* row = LastRowOfSerial(serial_, itemId_);
    // Column 2 is the equipped state; the empty text means that no row has the serial.
    return row == nullptr ? Text("") : row->Column2;
}

ManagedString* Game_TableQuery_GetOwnedItemTextB_Int32_Int32(int32_t serial_, int32_t itemId_, const ZentuMethod*)
{
    Game::TableRecord* row = LastRowOfSerial(serial_, itemId_);
    // Column 34 is the second state text, which GetOwnedItemFlag turns into a bool. Here the
    // serial alone selects the row, with no category check.
    return row == nullptr ? Text("") : row->Column34;
}

int32_t Game_TableQuery_FindEquippedItemSerial_Int32(int32_t itemId_, const ZentuMethod*)
{
    ManagedString* id = Decimal(itemId_);
    int32_t serial = 0;
    ForEachOwnedRow(itemId_,
                    [&](Game::TableRecord* row)
                    {
                        // The item id must match as well as the state, so another equipped item of
                        // the same category is not reported. With no equipped copy the result
                        // stays 0.
                        if (SameText(row->Column3, id) && IsEquipped(row->Column2))
                            serial = ParseInt(row->Column1);
                    });
    return serial;
}

int32_t Game_TableQuery_GetItemGradeScore_Int32(int32_t itemId_, const ZentuMethod*)
{
    // Grade 3 scores 60. The multiplication is unsigned so that a large grade wraps instead of
    // overflowing.
    return static_cast<int32_t>(static_cast<uint32_t>(ItemOf(itemId_).grade) * 20u);
}

void Game_TableQuery_CheckItemSets(const ZentuMethod*)
{
    // Indexed by member position, and kept across all three tables because each table contributes
    // only part of a set.
    bool foundA[5] = {};
    bool foundB[5] = {};
    // Table 1 holds member 1, table 2 members 2 and 3, table 3 members 4 and 5.
    const int32_t firstMember[3] = {0, 1, 3};
    // Paired with `firstMember`: at t = 1 the members run from index 1 to 2, so rows of table 2
    // are compared only with "201" and "202" for the first set and "203" and "204" for the second.
    const int32_t memberCount[3] = {1, 2, 2};
    for (int32_t t = 0; t < 3; ++t)
    {
        System::Collections::Hashtable* rows = LoadKind(t + 1);
        for (int32_t i = 0; i < RowCount(rows); ++i)
        {
            ManagedString* item = RowAt(rows, i)->Column3;
            for (int32_t m = firstMember[t]; m < firstMember[t] + memberCount[t]; ++m)
            {
                // The earlier result is kept in the expression, so a later row with another item
                // cannot clear a member already found. The row's state is not looked at: an
                // unequipped copy counts too.
                foundA[m] = foundA[m] || SameText(item, Text(kItemSetA[m]));
                foundB[m] = foundB[m] || SameText(item, Text(kItemSetB[m]));
            }
        }
    }
    // Both flags start true and one absent member clears its set's flag. They are written only
    // after all three tables were scanned, so an exception during the scan leaves the previous
    // results in place.
    Q()->SetAComplete = true;
    Q()->SetBComplete = true;
    for (int32_t m = 0; m < 5; ++m)
    {
        if (!foundA[m])
            Q()->SetAComplete = false;
        if (!foundB[m])
            Q()->SetBComplete = false;
    }
}

ManagedString* Game_TableQuery_PrefixPositiveNumber_Object(zentu::vm::ManagedObject* value_, const ZentuMethod*)
{
    const int32_t n = ObjectToInt(value_);
    // 5 becomes "+5"; zero and negative values give the empty text.
    return n <= 0 ? Text("") : Concat({Text(kNumberPrefixText), Decimal(n)});
}

ManagedString* Game_TableQuery_WrapPositiveNumber_Object(zentu::vm::ManagedObject* value_, const ZentuMethod*)
{
    const int32_t n = ObjectToInt(value_);
    // 5 becomes "(5)", with the same empty text for zero and below.
    return n <= 0 ? Text("") : Concat({Text(kNumberOpenText), Decimal(n), Text(kNumberCloseText)});
}

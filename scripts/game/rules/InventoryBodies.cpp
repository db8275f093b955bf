// Adding items to the saved inventory: Game.GameState.AddItem (the capacity of the item's row table, the
// popup notices, the store, the delayed notice) over the two row builders of Game.TableQuery, one for the
// row tables (one rolled row per copy) and one for the stack table (one counted row per item id).
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "scripts/game/rules/RuleSupport.h"

using namespace game;
using namespace game::records;
using namespace game::rules;
using zentu::vm::ZentuMethod;

namespace
{

// Game data: the popup object's messages, the notices' keys and texts, and the pieces of the log line.
constexpr const char* kSetBusyCall = "SetBusy";
constexpr const char* kNotStorableText = "This item cannot be kept.";
constexpr const char* kTwoSlotsLeftKey = "notice.inventory_two_left";
constexpr const char* kLastSlotKey = "notice.inventory_last_slot";
constexpr const char* kInventoryFullKey = "notice.inventory_full";
constexpr const char* kStackFullKey = "notice.stack_full";
constexpr const char* kDelayedNoticeKey = "notice.item_added";
constexpr const char* kItemAddedCoroutine = "ShowDelayedNotice";
constexpr const char* kAddLogPrefix = "Item added: ";
constexpr const char* kAddLogMiddle = ", sockets ";
constexpr const char* kAddLogTail = " and ";
constexpr float kDelayedNoticeSeconds = 0.6f;

zentu::vm::ManagedObject* ElementAt(System::Collections::ArrayList* list, int32_t i) { return list->get_Item(i); }

System::Collections::ArrayList* Pair(zentu::vm::ManagedObject* first, zentu::vm::ManagedObject* second)
{
    System::Collections::ArrayList* list = New_System_Collections_ArrayList();
    list->Add(first);
    list->Add(second);
    return list;
}

ManagedString* StackRowText(ManagedString* serial, ManagedString* itemId, ManagedString* count)
{
    return RowText({{kColumnNames[0], serial}, {kColumnNames[2], itemId}, {kCountName, count}});
}

// The held count after adding; a sum past the 32-bit range is a full stack.
bool StackWouldOverflow(System::Collections::Hashtable* rows, int32_t itemId, int32_t count)
{
    for (int32_t i = 0; i < RowCount(rows); ++i)
    {
        Game::TableRecord* row = RowAt(rows, i);
        if (ParseInt(row->Column3) != itemId)
            continue;
        const int64_t sum = int64_t{ParseInt(row->Count)} + count;
        if (sum > INT32_MAX || sum < INT32_MIN)
            return true;
    }
    return false;
}

// Only the item tables and the stack table hold items: any other kind would be overwritten with item
// rows, so it is refused as an item that cannot be kept.
bool IsItemKind(int32_t kind) { return kind == 1 || kind == 2 || kind == 3 || kind == 9; }

} // namespace

// ---- the row builders ----

System::Collections::ArrayList* Game_TableQuery_AddItemRow_System_Collections_Hashtable_Int32_Int32_Int32_String(
    System::Collections::Hashtable* table_, int32_t itemId_, int32_t newKey_, int32_t kind_,
    ManagedString* categoryText_, const ZentuMethod*)
{
    System::Collections::ArrayList* rolled = Game::RewardRoller::RollItemValues(itemId_);
    ManagedString* options[23];
    for (int32_t k = 0; k < 23; ++k)
        options[k] = ValueText(ElementAt(rolled, k));
    ManagedString* sockets[4];
    if (ItemOf(itemId_).categoryCode == 1)
    {
        System::Collections::ArrayList* rolledSockets = Game::RewardRoller::RollSocketValues(itemId_);
        for (int32_t k = 0; k < 4; ++k)
            sockets[k] = ValueText(ElementAt(rolledSockets, k));
    }
    else
        for (ManagedString*& socket : sockets)
            socket = Game::GameState::DefaultColumnText();

    const int32_t existing = RowCount(table_);
    int32_t serial = 1;
    for (int32_t i = 0; i < existing; ++i)
    {
        const int32_t v = ParseInt(RowAt(table_, i)->Column1);
        if (v != INT32_MAX && v + 1 > serial)
            serial = v + 1;
    }

    const int32_t effective = Game::GameState::ModeSlot() == 1 ? kind_ + 10 : kind_;
    OwnedColumns columns{};
    columns.c[0] = Decimal(serial);
    columns.c[1] = Text(kUnequippedState);
    columns.c[2] = Decimal(itemId_);
    columns.c[3] = Decimal(ItemOf(itemId_).categoryCode);
    columns.c[4] = Game::GameState::DefaultColumnText();
    columns.c[5] = Game::GameState::DefaultColumnText();
    for (int32_t k = 0; k < 23; ++k)
        columns.c[6 + k] = options[k];
    for (int32_t k = 0; k < 4; ++k)
        columns.c[29 + k] = sockets[k];
    columns.c[33] = Text(kUnequippedState);
    void* record = NewOwnedItemRecord(effective, columns.c);
    if (record != nullptr)
        table_->Add(BoxInt(newKey_), static_cast<zentu::vm::ManagedObject*>(record));
    if (effective == 1)
        Log(Concat(
            {Text(kAddLogPrefix), Decimal(itemId_), Text(kAddLogMiddle), sockets[0], Text(kAddLogTail), sockets[1]}));

    // Equipped rows first, then the new row, then every other row (a state the game never writes stays
    // with the unequipped rows rather than being lost).
    ManagedString* serialText = Decimal(serial);
    ManagedString* equipped = Text("");
    ManagedString* added = Text("");
    ManagedString* rest = Text("");
    auto sort = [&](Game::TableRecord* row)
    {
        if (SameText(row->Column1, serialText))
        {
            added = Concat({added, OwnedRowText(row)});
            Log(Concat({Text(kAddLogPrefix), row->Column3, Text(kAddLogMiddle), row->Column30, Text(kAddLogTail),
                        row->Column31}));
        }
        else if (IsEquipped(row->Column2))
            equipped = Concat({equipped, OwnedRowText(row)});
        else
            rest = Concat({rest, OwnedRowText(row)});
    };
    for (int32_t i = 0; i < existing; ++i)
        sort(RowAt(table_, i));
    if (record != nullptr)
        sort(static_cast<Game::TableRecord*>(record));
    return Pair(zentu::gen::Upcast<zentu::vm::ManagedObject>(Concat({Header(), equipped, added, rest, Footer()})),
                BoxInt(serial));
}

// The held count of the item grows by `count`. An item without a row gets one (serial one above the
// highest), so that a stackable reward is never dropped; a count past the 32-bit range raises
// OverflowException before anything is built.
System::Collections::ArrayList* Game_TableQuery_AddToItemStack_System_Collections_Hashtable_Int32_String_Int32(
    System::Collections::Hashtable* table_, int32_t itemId_, ManagedString* categoryText_, int32_t count_,
    const ZentuMethod*)
{
    if (StackWouldOverflow(table_, itemId_, count_))
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewOverflow("The stack cannot hold that many."));
    ManagedString* text = Header();
    bool found = false;
    for (int32_t i = 0; i < RowCount(table_); ++i)
    {
        Game::TableRecord* row = RowAt(table_, i);
        ManagedString* count = row->Count;
        if (ParseInt(row->Column3) == itemId_)
        {
            count = Decimal(int64_t{ParseInt(row->Count)} + count_);
            found = true;
        }
        text = Concat({text, StackRowText(row->Column1, row->Column3, count)});
    }
    if (!found)
    {
        int64_t highest = 0;
        for (int32_t i = 0; i < RowCount(table_); ++i)
            highest = std::max<int64_t>(highest, ParseInt(RowAt(table_, i)->Column1));
        text = Concat({text, StackRowText(Decimal(highest + 1), Decimal(itemId_), Decimal(count_))});
    }
    text = Concat({text, Footer()});
    return Pair(zentu::gen::Upcast<zentu::vm::ManagedObject>(text),
                zentu::gen::Upcast<zentu::vm::ManagedObject>(categoryText_));
}

ManagedString* game::rules::TakeFromItemStackText(System::Collections::Hashtable* table, int32_t itemId, int32_t count)
{
    const int32_t n = RowCount(table);
    std::vector<int64_t> held(size_t(n), 0);
    int32_t first = -1;
    int64_t left = count;
    for (int32_t i = 0; i < n; ++i)
    {
        Game::TableRecord* row = RowAt(table, i);
        if (ParseInt(row->Column3) != itemId)
            continue;
        held[size_t(i)] = ParseInt(row->Count);
        if (first < 0)
            first = i;
        const int64_t take = std::min(left, std::max<int64_t>(held[size_t(i)], 0));
        held[size_t(i)] -= take;
        left -= take;
    }
    if (first >= 0)
        held[size_t(first)] -= left;
    ManagedString* text = Header();
    for (int32_t i = 0; i < n; ++i)
    {
        Game::TableRecord* row = RowAt(table, i);
        ManagedString* rowCount = ParseInt(row->Column3) == itemId ? Decimal(held[size_t(i)]) : row->Count;
        text = Concat({text, StackRowText(row->Column1, row->Column3, rowCount)});
    }
    return Concat({text, Footer()});
}

// ---- the game state's entry point ----

int32_t Game_GameState_AddItem_Int32_Boolean_Int32(Game::GameState* self, int32_t itemId_, bool announce_,
                                                   int32_t count_, const ZentuMethod*)
{
    const Game::ItemRecord item = ItemOf(itemId_);
    const int32_t kind = item.tableKind;
    ManagedString* categoryText = Decimal(item.categoryCode);
    VornaEngine::GameObject* popup = PopupObject();

    if (!IsItemKind(kind))
    {
        Call_VornaEngine_GameObject_SendMessage_String_Object(popup, Text(kSetBusyCall), BoxBool(false));
        ShowPopup(popup, Text(kNotStorableText));
        return 0;
    }

    System::Collections::Hashtable* rows = self->LoadSavedTable(kind);
    const int32_t n = RowCount(rows);
    System::Collections::ArrayList* result = nullptr;
    if (kind == 9)
    {
        if (StackWouldOverflow(rows, itemId_, count_))
        {
            ShowPopup(popup, Localized(kStackFullKey));
            return 0;
        }
        result = Game::TableQuery::AddToItemStack(rows, itemId_, categoryText, count_);
    }
    else
    {
        const int32_t capacity = Statics_Game_GameState()->InventoryCapacity;
        if (n >= capacity)
        {
            ShowPopup(popup, Localized(kInventoryFullKey));
            return 0;
        }
        if (n == capacity - 2)
            ShowPopup(popup, Localized(kTwoSlotsLeftKey));
        else if (n == capacity - 1)
            ShowPopup(popup, Localized(kLastSlotKey));
        result = Game::TableQuery::AddItemRow(rows, itemId_, n + 1, kind, categoryText);
    }

    self->StoreSavedTable(ValueText(ElementAt(result, 0)), kind);
    if (announce_)
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(
            self, Text(kItemAddedCoroutine), zentu::gen::Upcast<zentu::vm::ManagedObject>(item.name));
    return ObjectToInt(ElementAt(result, 1));
}

// The same refusals as AddItem's, counted ahead: an item that cannot be kept, a row table that the items
// before it have filled, a stack that would pass the 32-bit range.
bool Game_GameState_CanAddItems_Int32Array(Game::GameState* self, zentu::vm::ManagedArray* itemIds_, const ZentuMethod*)
{
    zentu::gen::NotNull(itemIds_);
    int32_t added[4] = {0, 0, 0, 0};
    const int32_t capacity = Statics_Game_GameState()->InventoryCapacity;
    for (uint64_t i = 0; i < itemIds_->length; ++i)
    {
        const int32_t itemId = ElementsOf<int32_t>(itemIds_)[i];
        const int32_t kind = ItemOf(itemId).tableKind;
        if (!IsItemKind(kind))
            return false;
        System::Collections::Hashtable* rows = self->LoadSavedTable(kind);
        if (kind == 9)
        {
            if (StackWouldOverflow(rows, itemId, 1))
                return false;
            continue;
        }
        if (RowCount(rows) + added[kind] >= capacity)
            return false;
        added[kind] += 1;
    }
    return true;
}

// Two steps: a wait of 0.6 seconds of game time, then the notice.
bool Game_GameState_U3CShowDelayedNoticeU3Ec_Iterator_MoveNext(Game_GameState_U3CShowDelayedNoticeU3Ec_Iterator_t* self,
                                                               const ZentuMethod*)
{
    ZENTU_ITERATOR(self);
    ZENTU_YIELD(
        zentu::gen::Upcast<zentu::vm::ManagedObject>(New_VornaEngine_WaitForSeconds_Single(kDelayedNoticeSeconds)));
    ShowPopup(PopupObject(), Localized(kDelayedNoticeKey));
    ZENTU_ITERATOR_END();
}

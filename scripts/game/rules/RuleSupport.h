// What the rule classes over the saved tables share: boxed numbers, the decimal readers of column texts
// (an absent text gives 0), the row at a table position, the 34 columns of an owned-item row and its row
// text, the item record, the game state's load and store of a table kind, and the popup object.
#pragma once

#include <cstdint>

#include "scripts/game/records/RecordTexts.h"
#include "scripts/game/services/GameScript.h"

namespace game::rules
{

using game::BoxBool;
using game::BoxInt;
using game::Decimal;
zentu::vm::ManagedObject* BoxDouble(double value);

// A decimal 32-bit integer (white space and a sign allowed); null gives 0, any other text that is not one
// raises FormatException (OverflowException beyond the range).
int32_t ParseInt(ManagedString* text);
// A decimal number narrowed to a float, in the invariant culture (the saved tables' one number format);
// null gives 0.
float ParseFloat(ManagedString* text);
// The text a value is saved as: decimal integers, and fractions in the invariant culture.
ManagedString* ValueText(zentu::vm::ManagedObject* value);
// The value as a 32-bit integer: null gives 0, a boxed number converts (halves to even), a text is parsed.
int32_t ObjectToInt(zentu::vm::ManagedObject* value);
// Rounding to two decimals with ties toward zero.
double Round2(double value);

int32_t RowCount(System::Collections::Hashtable* table);
// The row at position i of a table the readers made; a row that is not a TableRecord raises
// InvalidCastException, a missing one NullReferenceException.
Game::TableRecord* RowAt(System::Collections::Hashtable* table, int32_t i);

// The 34 owned-item columns of a row, in row-text order (index k - 1 holds column k).
struct OwnedColumns
{
    ManagedString* c[34];
};
OwnedColumns ColumnsOf(Game::TableRecord* row);
ManagedString* OwnedRowText(const OwnedColumns& columns);
ManagedString* OwnedRowText(Game::TableRecord* row);
ManagedString* SlotRowText(Game::TableRecord* row);

ManagedString* Header();
ManagedString* Footer();
// The stack table's text with `count` of the item taken once in all (not from each of its rows): the rows
// give what they hold, in table order, down to 0, until the count is met; what they lack is taken from the
// item's first row, below 0. Rows of other items are kept.
ManagedString* TakeFromItemStackText(System::Collections::Hashtable* table, int32_t itemId, int32_t count);
bool IsEquipped(ManagedString* state);
bool IsUnequipped(ManagedString* state);

Game::ItemRecord ItemOf(int32_t itemId);
// The game state (made when missing), its fresh parse of a table kind and its store.
Game::GameState* State();
System::Collections::Hashtable* LoadKind(int32_t kind);
void StoreKind(ManagedString* text, int32_t kind);
// Owned-item editors write 34-column rows: only the item tables 1 to 3 (and kind 0, which holds nothing
// and is never stored) may be rewritten that way; any other kind raises ArgumentException.
void RequireOwnedItemKind(int32_t kind);

// The notice object; NullReferenceException when the scene has none.
VornaEngine::GameObject* PopupObject();
void ShowPopup(VornaEngine::GameObject* popup, ManagedString* text);
using game::Localized;

} // namespace game::rules

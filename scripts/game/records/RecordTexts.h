// The texts of the saved tables' XML: the attribute name of every TableRecord field, the table's opening
// and closing texts, the row states, and the writers of the equipment-slot and stage rows. Every value a
// writer puts between them is escaped for an attribute, so any text reads back as it was written.
#pragma once

#include <initializer_list>
#include <utility>

#include "scripts/game/services/GameScript.h"

namespace game::records
{

// Attribute names of the owned-item columns 1 to 34 (index k - 1).
constexpr const char* kColumnNames[34] = {
    "Serial", "State", "Item",    "Category", "CounterA", "CounterB", "Opt1",  "Opt2",  "Opt3",
    "Opt4",   "Opt5",  "Opt6",    "Opt7",     "Opt8",     "Opt9",     "Opt10", "Opt11", "Opt12",
    "Opt13",  "Opt14", "Opt15",   "Opt16",    "Opt17",    "Opt18",    "Opt19", "Opt20", "Opt21",
    "Opt22",  "Opt23", "Socket1", "Socket2",  "Socket3",  "Socket4",  "Mark",
};
constexpr const char* kCountName = "Count";
constexpr const char* kOwnedSerialName = "Owned";
constexpr const char* kSlotClassName = "Slot";
// Stage columns 1 to 6: the stage id, then the best value of tiers 1 to 5.
constexpr const char* kStageColumnNames[6] = {"Stage", "Tier1", "Tier2", "Tier3", "Tier4", "Tier5"};

constexpr const char* kSavedTableHeader = "<Rows>";
constexpr const char* kSavedTableFooter = "</Rows>";
constexpr const char* kDefaultColumnText = "0";
constexpr const char* kEquippedState = "On";
constexpr const char* kUnequippedState = "Off";
constexpr const char* kRowEnd = "\" />";
// The slot classes of the five equipment slots, in the slots' order (the slot rows' "Slot" values).
constexpr int32_t kEquipmentSlotClasses[5] = {1, 3, 6, 4, 5};

// The text escaped for a double-quoted attribute value (& < > " ' and the white space an attribute value
// would otherwise normalise away).
ManagedString* EscapeAttribute(ManagedString* value);

// `<Row name1="value1" name2="value2" ... />`: one row of named attributes; an absent value writes an empty
// attribute value.
// managed-reference-scan: allowed (the list's array is a temporary on the caller's stack)
ManagedString* RowText(std::initializer_list<std::pair<const char*, ManagedString*>> fields);

// A new record of the owned-item record class of a table kind (1-3, 11-13) with the 34 columns in row-text
// order; null for any other kind.
void* NewOwnedItemRecord(int32_t kind, ManagedString* const (&columns)[34]);

} // namespace game::records

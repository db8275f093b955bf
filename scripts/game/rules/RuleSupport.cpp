// The helpers of the rule classes over the saved tables (RuleSupport.h).
#include "scripts/game/rules/RuleSupport.h"

#include <cmath>
#include <string>

using namespace game::records;

namespace game::rules
{

namespace
{
constexpr const char* kShowPopupText = "ShowPopupText";

zentu::vm::ManagedObject* Box(int32_t typeIndex, void* value)
{
    return zentu::gen::Upcast<zentu::vm::ManagedObject>(
        zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(typeIndex), value));
}
// Compares the exact class and reads it from the object, so the value may not be null; ValueText
// and ObjectToInt test for null first.
bool IsBoxed(zentu::vm::ManagedObject* value, int32_t typeIndex)
{
    return zentu::gen::Upcast<zentu::vm::ManagedObject>(value)->klass == zentu::vm::ZentuTypeFromIndex(typeIndex);
}
// Reads the boxed bytes as a T without any check, so IsBoxed must have confirmed the matching type
// beforehand.
template <class T>
T Unboxed(zentu::vm::ManagedObject* value)
{
    return *static_cast<T*>(zentu::vm::ZentuUnbox(value));
}
System::Globalization::CultureInfo* Invariant() { return System::Globalization::CultureInfo::InvariantCulture(); }
} // namespace

zentu::vm::ManagedObject* BoxDouble(double value) { return Box(zentu::gen::kType_System_Double, &value); }

int32_t ParseInt(ManagedString* text) { return text == nullptr ? 0 : Call_System_Int32_Parse_String(text); }

float ParseFloat(ManagedString* text)
{
    if (text == nullptr)
        return 0.0f;
    // The invariant culture makes "0.25" parse the same on a device whose own decimal separator is
    // a comma.
    return Call_System_Single_Parse_String_System_IFormatProvider(text, Invariant());
}

ManagedString* ValueText(zentu::vm::ManagedObject* value)
{
    if (value == nullptr)
        return Text("");
    // Doubles and singles are singled out because their plain ToString follows the current culture
    // and could write a decimal comma, which ParseFloat would not read back as the same number.
    // Other values fall through to their own ToString.
    if (IsBoxed(value, zentu::gen::kType_System_Double))
    {
        double d = Unboxed<double>(value);
        return Call_System_Double_ToString_System_IFormatProvider(reinterpret_cast<System::Double*>(&d), Invariant());
    }
    if (IsBoxed(value, zentu::gen::kType_System_Single))
    {
        float f = Unboxed<float>(value);
        return Call_System_Single_ToString_System_IFormatProvider(reinterpret_cast<System::Single*>(&f), Invariant());
    }
    return zentu::gen::Upcast<System::Object>(value)->ToString();
}

int32_t ObjectToInt(zentu::vm::ManagedObject* value)
{
    if (value == nullptr)
        return 0;
    if (IsBoxed(value, zentu::gen::kType_System_Int32))
        return Unboxed<int32_t>(value);
    // Convert.ToInt32 rounds rather than truncates, with halves to even: 2.5 gives 2 and 3.5 gives
    // 4. A number outside the 32-bit range raises OverflowException.
    if (IsBoxed(value, zentu::gen::kType_System_Double))
        return Call_System_Convert_ToInt32_Double(Unboxed<double>(value));
    if (IsBoxed(value, zentu::gen::kType_System_Single))
        return Call_System_Convert_ToInt32_Single(Unboxed<float>(value));
    if (IsBoxed(value, zentu::gen::kType_System_Int64))
        return Call_System_Convert_ToInt32_Int64(Unboxed<int64_t>(value));
    if (IsBoxed(value, zentu::gen::kType_System_Boolean))
        return Unboxed<bool>(value) ? 1 : 0;
    // Takes in strings, whose ToString is the text itself, and boxed types not listed above. A
    // text that isn't an integer, such as "2.5", raises FormatException.
    return Call_System_Convert_ToInt32_String(zentu::gen::Upcast<System::Object>(value)->ToString());
}

double Round2(double value)
{
    const double y = value * 100.0;
    // Shifting by half and rounding back towards zero's side settles ties: 0.125 becomes 12.5,
    // then ceil(12.0) = 12, so 0.12, while 0.127 becomes ceil(12.2) = 13, so 0.13. The negative
    // branch mirrors this, and -0.125 gives -0.12.
    const double whole = value >= 0.0 ? std::ceil(y - 0.5) : std::floor(y + 0.5);
    return whole / 100.0;
}

int32_t RowCount(System::Collections::Hashtable* table) { return table->Count(); }

Game::TableRecord* RowAt(System::Collections::Hashtable* table, int32_t i)
{
    // Rows are keyed by boxed integers, and callers loop from 0 to RowCount - 1, so the keys have
    // to be contiguous from 0; a gap raises here.
    return zentu::gen::NotNull(Cast_Game_TableRecord(table->get_Item(BoxInt(i))));
}

// Copies the references into an array, so a caller can loop over columns by number or replace
// entries without altering the row itself. The order is the row-text order that OwnedRowText
// passes on, so a column may not be moved in one without the other.
OwnedColumns ColumnsOf(Game::TableRecord* r)
{
    return {{r->Column1,  r->Column2,  r->Column3,  r->Column4,  r->Column5,  r->Column6,  r->Column7,
             r->Column8,  r->Column9,  r->Column10, r->Column11, r->Column12, r->Column13, r->Column14,
             r->Column15, r->Column16, r->Column17, r->Column18, r->Column19, r->Column20, r->Column21,
             r->Column22, r->Column23, r->Column24, r->Column25, r->Column26, r->Column27, r->Column28,
             r->Column29, r->Column30, r->Column31, r->Column32, r->Column33, r->Column34}};
}

ManagedString* OwnedRowText(const OwnedColumns& k)
{
    const auto& c = k.c;
    // Each column is its own argument of the same type, so the compiler won't notice two that are
    // swapped.
    return Game::RecordTextBuilder::BuildRecordText(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10],
                                                    c[11], c[12], c[13], c[14], c[15], c[16], c[17], c[18], c[19],
                                                    c[20], c[21], c[22], c[23], c[24], c[25], c[26], c[27], c[28],
                                                    c[29], c[30], c[31], c[32], c[33]);
}
ManagedString* OwnedRowText(Game::TableRecord* row) { return OwnedRowText(ColumnsOf(row)); }

ManagedString* SlotRowText(Game::TableRecord* r)
{
    // The first and fourth arguments come from SlotClass and OwnedSerial, not from Column1 and
    // Column4 as in an owned-item row.
    return Game::GameState::SlotRowText(r->SlotClass, r->Column2, r->Column3, r->OwnedSerial, r->Column5, r->Column6);
}

ManagedString* Header() { return Text(kSavedTableHeader); }
ManagedString* Footer() { return Text(kSavedTableFooter); }
// A state text that matches neither constant makes both this and IsUnequipped false, so one is not
// the negation of the other.
bool IsEquipped(ManagedString* state) { return SameText(state, Text(kEquippedState)); }
bool IsUnequipped(ManagedString* state) { return SameText(state, Text(kUnequippedState)); }

Game::ItemRecord ItemOf(int32_t itemId) { return Game::ItemTable::Instance()->GetRecord(itemId); }

Game::GameState* State() { return Game::GameState::Instance(); }
System::Collections::Hashtable* LoadKind(int32_t kind) { return State()->LoadSavedTable(kind); }
void StoreKind(ManagedString* text, int32_t kind) { State()->StoreSavedTable(text, kind); }

void RequireOwnedItemKind(int32_t kind)
{
    // Rewriting a table of another layout as 34-column rows would lose its own columns, so an
    // editor has to call this before it builds or stores any text.
    if (kind < 0 || kind > 3)
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionNewArgument("itemId", "The item's saved table does not hold owned-item rows."));
}

VornaEngine::GameObject* PopupObject()
{
    // The object is looked up by name on each call and not cached, so a result doesn't outlive a
    // scene change here.
    return zentu::gen::NotNull(VornaEngine::GameObject::Find(Game::GameState::PopupObjectName()));
}

void ShowPopup(VornaEngine::GameObject* popup, ManagedString* text)
{
    // SendMessage finds its receiver by method name at run time, so the constant has to equal the
    // handler's name exactly. PopupLog's ShowPopupText, with its single string parameter, has the
    // shape this call needs.
    Call_VornaEngine_GameObject_SendMessage_String_Object(popup, Text(kShowPopupText),
                                                          zentu::gen::Upcast<zentu::vm::ManagedObject>(text));
}

} // namespace game::rules

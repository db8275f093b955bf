// Game.CharacterData.Refresh: the 83 slots of the equipped character from the current mode set's base
// values and owned-item tables (tables 1, 2, 3 or 11, 12, 13, read from the game state's caches). Only
// equipped rows count; sums of fractional options are rounded once, except where a slot adds the rounded
// value of each row.
#include "scripts/game/rules/RuleSupport.h"

using namespace game;
using namespace game::rules;
using zentu::vm::ZentuMethod;

namespace
{

// Game data: the category texts whose equipped rows fill the per-item slots (A and B in table 2, C and D
// in table 3).
constexpr const char* kCategoryTextA = "3";
// The four texts keep the order 3, 6, 4, 5 of the last four entries of kEquipmentSlotClasses, and
// the rows they match fill slots 79 to 82 in that same order.
constexpr const char* kCategoryTextB = "6";
constexpr const char* kCategoryTextC = "4";
constexpr const char* kCategoryTextD = "5";

// The slot of that number, by its type (an int slot or a float slot; any other number has none).
int32_t& IntSlot(int32_t n)
{
    // The returned reference points into the shared static block, so an assignment through it
    // changes the character data at once.
    Game_CharacterData_StaticFields* s = Statics_Game_CharacterData();
    switch (n)
    {
    case 0:
        return s->Slot0;
    case 1:
        return s->Slot1;
    case 2:
        return s->Slot2;
    case 3:
        return s->Slot3;
    case 4:
        return s->Slot4;
    case 5:
        return s->Slot5;
    case 6:
        return s->Slot6;
    case 7:
        return s->Slot7;
    case 8:
        return s->Slot8;
    case 9:
        return s->Slot9;
    case 10:
        return s->Slot10;
    case 11:
        return s->Slot11;
    case 12:
        return s->Slot12;
    case 13:
        return s->Slot13;
    case 14:
        return s->Slot14;
    case 15:
        return s->Slot15;
    case 16:
        return s->Slot16;
    case 17:
        return s->Slot17;
    case 18:
        return s->Slot18;
    case 19:
        return s->Slot19;
    case 27:
        return s->Slot27;
    case 28:
        return s->Slot28;
    case 29:
        return s->Slot29;
    case 30:
        return s->Slot30;
    case 31:
        return s->Slot31;
    case 32:
        return s->Slot32;
    case 33:
        return s->Slot33;
    case 35:
        return s->Slot35;
    case 36:
        return s->Slot36;
    case 37:
        return s->Slot37;
    case 38:
        return s->Slot38;
    case 44:
        return s->Slot44;
    case 45:
        return s->Slot45;
    case 46:
        return s->Slot46;
    case 47:
        return s->Slot47;
    case 53:
        return s->Slot53;
    case 54:
        return s->Slot54;
    case 55:
        return s->Slot55;
    case 56:
        return s->Slot56;
    case 62:
        return s->Slot62;
    case 63:
        return s->Slot63;
    case 64:
        return s->Slot64;
    case 65:
        return s->Slot65;
    case 70:
        return s->Slot70;
    case 71:
        return s->Slot71;
    case 72:
        return s->Slot72;
    case 73:
        return s->Slot73;
    case 74:
        return s->Slot74;
    case 75:
        return s->Slot75;
    case 76:
        return s->Slot76;
    case 78:
        return s->Slot78;
    case 79:
        return s->Slot79;
    case 80:
        return s->Slot80;
    case 81:
        return s->Slot81;
    case 82:
        return s->Slot82;
    // The two switches together cover 0 to 82, each number in exactly one of them. A float slot's
    // number ends up here: IntSlot(20) would read or overwrite Slot0, a base value, without any
    // error.
    default:
        return s->Slot0;
    }
}
// Same precondition as IntSlot: a number this switch does not list, such as 27, resolves to
// Slot20.
float& FloatSlot(int32_t n)
{
    Game_CharacterData_StaticFields* s = Statics_Game_CharacterData();
    switch (n)
    {
    case 20:
        return s->Slot20;
    case 21:
        return s->Slot21;
    case 22:
        return s->Slot22;
    case 23:
        return s->Slot23;
    case 24:
        return s->Slot24;
    case 25:
        return s->Slot25;
    case 26:
        return s->Slot26;
    case 34:
        return s->Slot34;
    case 39:
        return s->Slot39;
    case 40:
        return s->Slot40;
    case 41:
        return s->Slot41;
    case 42:
        return s->Slot42;
    case 43:
        return s->Slot43;
    case 48:
        return s->Slot48;
    case 49:
        return s->Slot49;
    case 50:
        return s->Slot50;
    case 51:
        return s->Slot51;
    case 52:
        return s->Slot52;
    case 57:
        return s->Slot57;
    case 58:
        return s->Slot58;
    case 59:
        return s->Slot59;
    case 60:
        return s->Slot60;
    case 61:
        return s->Slot61;
    case 66:
        return s->Slot66;
    case 67:
        return s->Slot67;
    case 68:
        return s->Slot68;
    case 69:
        return s->Slot69;
    case 77:
        return s->Slot77;
    default:
        return s->Slot20;
    }
}

float R2(float value) { return static_cast<float>(Round2(static_cast<double>(value))); }

// Option code c of an owned row (text column c + 6).
ManagedString* OptionText(Game::TableRecord* row, int32_t code) { return ColumnsOf(row).c[code + 5]; }
// Codes run from 1 to 23: code 1 reads index 6 and code 23 reads index 28. Code 24 would already
// reach the first socket column.
int32_t IntOption(Game::TableRecord* row, int32_t code) { return ParseInt(OptionText(row, code)); }
float FloatOption(Game::TableRecord* row, int32_t code) { return ParseFloat(OptionText(row, code)); }

// The sum is formed in unsigned arithmetic, so an overflow wraps instead of being undefined:
// 2147483647 + 1 gives -2147483648.
int32_t CharacterDataAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

} // namespace

void Game_CharacterData_ctor(Game::CharacterData*, const ZentuMethod*) {}
// The state is the static block; an instance holds nothing and its one operation does nothing.
void Game_CharacterData_Touch(Game::CharacterData*, const ZentuMethod*) {}

// Works in a fixed order: base values into slots 0 to 7, then the three item tables, then the
// combined slots 8 to 34. The last part reads the slots and sums built before it, so it has to
// stay at the end. While this runs, the static slots hold a mix of old and new values.
void Game_CharacterData_Refresh(const ZentuMethod*)
{
    System_Collections_Generic_List_1_Int32_t* base0 = Game::DataHelper::LoadTableA();
    System_Collections_Generic_List_1_Int32_t* base1 = Game::DataHelper::LoadTableB();
    // Any mode other than 0 selects the second set: mode 1 reads base1 and the caches 11, 12 and
    // 13. Both base lists are loaded either way.
    const bool second = Game::GameState::ModeSlot() != 0;
    System_Collections_Generic_List_1_Int32_t* base = second ? base1 : base0;
    System::Collections::Hashtable* table1 = second ? Game::GameState::TableCache11() : Game::GameState::TableCache1();
    System::Collections::Hashtable* table2 = second ? Game::GameState::TableCache12() : Game::GameState::TableCache2();
    System::Collections::Hashtable* table3 = second ? Game::GameState::TableCache13() : Game::GameState::TableCache3();

    int32_t total[8] = {};
    for (int32_t i = 0; i < 8; ++i)
    {
        // The list needs at least eight entries; a shorter one raises the indexer's range error
        // after the earlier slots have already been overwritten.
        IntSlot(i) = Call_System_Collections_Generic_List_1_Int32_get_Item_Int32(zentu::gen::NotNull(base), i);
        total[i] = IntSlot(i);
    }
    // Fractional sums by option code (9 to 15 and 23) and the integer sums of codes 16 to 22.
    float fraction[24] = {};
    // Both arrays are indexed directly by option code, hence 24 entries to make code 23 valid.
    int32_t whole[24] = {};

    for (int32_t i = 0; i < RowCount(table1); ++i)
    {
        Game::TableRecord* row = RowAt(table1, i);
        if (!IsEquipped(row->Column2))
            continue;
        // Assigned, not added: if several rows of table 1 are equipped, the last one decides this
        // slot and slots 35 to 43, while total and fraction sum all of them.
        IntSlot(78) = ParseInt(row->Column5);
        for (int32_t k = 0; k < 4; ++k)
        {
            const int32_t v = IntOption(row, k + 1);
            total[k] = CharacterDataAdd(total[k], v);
            IntSlot(35 + k) = v;
        }
        // The position in this list picks the slot: code 9 goes to slot 39 and code 23, at
        // position 4, to slot 43. The sum takes the unrounded value, so rounding errors do not
        // build up in it.
        const int32_t codes[5] = {9, 10, 11, 12, 23};
        for (int32_t k = 0; k < 5; ++k)
        {
            const float v = FloatOption(row, codes[k]);
            fraction[codes[k]] += v;
            FloatSlot(39 + k) = R2(v);
        }
    }

    for (int32_t i = 0; i < RowCount(table2); ++i)
    {
        Game::TableRecord* row = RowAt(table2, i);
        if (!IsEquipped(row->Column2))
            continue;
        for (int32_t k = 0; k < 4; ++k)
            total[k] = CharacterDataAdd(total[k], IntOption(row, k + 1));
        // Code 9 is absent here and in table 3, so its combined slot 20 comes from table 1 alone.
        // Codes 14 and 15 are summed only in this loop.
        for (int32_t code : {10, 11, 12, 13, 14, 15, 23})
            fraction[code] += FloatOption(row, code);
        // The per-item slots of this category take codes 10, 12, 13, 14 and 23. Code 11 counts
        // only in the sums above.
        if (SameText(row->Column4, Text(kCategoryTextA)))
        {
            IntSlot(79) = ParseInt(row->Column5);
            for (int32_t k = 0; k < 4; ++k)
                IntSlot(44 + k) = IntOption(row, k + 1);
            FloatSlot(48) = R2(FloatOption(row, 10));
            for (int32_t k = 0; k < 3; ++k)
                FloatSlot(49 + k) = R2(FloatOption(row, 12 + k));
            FloatSlot(52) = R2(FloatOption(row, 23));
        }
        // This category shows code 11 where the other shows code 10, and ends with code 15 in slot
        // 61 instead of code 23.
        if (SameText(row->Column4, Text(kCategoryTextB)))
        {
            IntSlot(80) = ParseInt(row->Column5);
            for (int32_t k = 0; k < 4; ++k)
                IntSlot(53 + k) = IntOption(row, k + 1);
            FloatSlot(57) = R2(FloatOption(row, 11));
            for (int32_t k = 0; k < 3; ++k)
                FloatSlot(58 + k) = R2(FloatOption(row, 12 + k));
            FloatSlot(61) = FloatOption(row, 15);
        }
    }

    // The table 3 slots are built with additions, so they must start from zero or each refresh
    // would add to the previous result. Slots 66 to 69 and 77 are floats and need FloatSlot;
    // IntSlot(66) would resolve to Slot0 and wipe the base value loaded above.
    for (int32_t n = 62; n <= 77; ++n)
    {
        if (n >= 66 && n <= 69)
            FloatSlot(n) = 0.0f;
        else if (n == 77)
            FloatSlot(n) = 0.0f;
        else
            IntSlot(n) = 0;
    }
    for (int32_t i = 0; i < RowCount(table3); ++i)
    {
        Game::TableRecord* row = RowAt(table3, i);
        if (!IsEquipped(row->Column2))
            continue;
        // Several rows of this table can be equipped together, so slots 62 to 65 hold their sum,
        // where the per-item slots of tables 1 and 2 hold one row's values.
        for (int32_t k = 0; k < 4; ++k)
        {
            const int32_t v = IntOption(row, k + 1);
            total[k] = CharacterDataAdd(total[k], v);
            IntSlot(62 + k) = CharacterDataAdd(IntSlot(62 + k), v);
        }
        // The slot adds each row's rounded value while fraction keeps the exact one, so slots 66
        // to 69 can differ slightly from a sum rounded once at the end.
        for (int32_t k = 0; k < 4; ++k)
        {
            const float v = FloatOption(row, 10 + k);
            fraction[10 + k] += v;
            FloatSlot(66 + k) += R2(v);
        }
        // Codes 16 to 22 are read from this table only, so whole and slots 70 to 76 end up with
        // the same numbers.
        for (int32_t k = 0; k < 7; ++k)
        {
            const int32_t v = IntOption(row, 16 + k);
            whole[16 + k] = CharacterDataAdd(whole[16 + k], v);
            IntSlot(70 + k) = CharacterDataAdd(IntSlot(70 + k), v);
        }
        // Slot 77 collects the parsed values without rounding; only the combined slot 34 is
        // rounded.
        const float v23 = FloatOption(row, 23);
        fraction[23] += v23;
        FloatSlot(77) += v23;
        if (SameText(row->Column4, Text(kCategoryTextC)))
            IntSlot(81) = ParseInt(row->Column5);
        if (SameText(row->Column4, Text(kCategoryTextD)))
            IntSlot(82) = ParseInt(row->Column5);
    }

    // Slots 12 to 15 are the base values 0 to 3 plus option codes 1 to 4 of the equipped rows in
    // all three tables.
    for (int32_t k = 0; k < 4; ++k)
        IntSlot(12 + k) = total[k];
    // No option changes base values 4 to 7, so their combined slots are plain copies.
    for (int32_t k = 0; k < 4; ++k)
        IntSlot(16 + k) = IntSlot(4 + k);
    // Codes 9 to 15 go to slots 20 to 26, rounded here for the first time.
    for (int32_t k = 0; k < 7; ++k)
        FloatSlot(20 + k) = R2(fraction[9 + k]);
    for (int32_t k = 0; k < 7; ++k)
        IntSlot(27 + k) = whole[16 + k];
    FloatSlot(34) = R2(fraction[23]);
    // What the equipment adds: combined value minus base value, so slots 12 to 15 must be written
    // first. With base 100 and options 20 and 5, slot 12 is 125 and slot 8 is 25. The unsigned
    // subtraction also undoes a sum that wrapped.
    for (int32_t k = 0; k < 4; ++k)
        IntSlot(8 + k) =
            static_cast<int32_t>(static_cast<uint32_t>(IntSlot(12 + k)) - static_cast<uint32_t>(IntSlot(k)));
}

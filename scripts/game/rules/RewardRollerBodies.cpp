// Game.RewardRoller: the options and sockets of a new owned copy and the description of a copy's options.
// Option code c sits at position c - 1 of the value lists and in owned-item column c + 6; codes 9-15 and 23
// are fractions (shown times 100), the others whole numbers, and codes 5-8 are never drawn.
#include <algorithm>
#include <cmath>
#include <string>

#include "scripts/game/rules/RuleSupport.h"

using namespace game;
using namespace game::rules;
using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;

namespace
{

// Game data: the option name keys ("option.name1" ...) and the pieces of a description line.
constexpr const char* kOptionNameKeyPrefix = "option.name";
constexpr const char* kOptionLineStart = "- ";
constexpr const char* kOptionValueSeparator = " +";
constexpr const char* kOptionValueSeparatorLast = " x";
constexpr const char* kPercentValueEnd = "%";
constexpr const char* kIntValueEnd = "";
constexpr const char* kOptionLineEnd = "\n";
constexpr const char* kRangeOpen = " (";
constexpr const char* kRangeSeparator = "~";
constexpr const char* kRangeClose = ")";
constexpr const char* kRangeClosePercent = "%)";

Game_RewardRoller_StaticFields* R() { return Statics_Game_RewardRoller(); }

// Allocates a managed Int32 array of the list's size and copies the values into its element
// storage.
ManagedArray* Ints(std::initializer_list<int32_t> values)
{
    ManagedArray* array = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), static_cast<uint32_t>(values.size()));
    std::copy(values.begin(), values.end(), ElementsOf<int32_t>(array));
    return array;
}
int32_t LengthOf(ManagedArray* array) { return static_cast<int32_t>(zentu::gen::NotNull(array)->length); }

[[noreturn]] void RaiseArgument(const char* message)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument("itemId", message));
}

// The same set is written out as positions 8 to 14 and 22 in BuildOptionLine and
// GetOptionRangeText; a change here has to be made there too.
bool IsFractionCode(int32_t code) { return (code >= 9 && code <= 15) || code == 23; }

// The pool of a category code (1 to 5), or null.
ManagedArray* RewardRollerPoolOf(int32_t category)
{
    // Returns the shared static array, not a copy: the shuffle in RollItemValues reorders it for
    // later calls too, though its set of codes stays the same.
    switch (category)
    {
    case 1:
        return R()->OptionPool1;
    case 2:
        return R()->OptionPool2;
    case 3:
        return R()->OptionPool3;
    case 4:
    case 5:
        return R()->OptionPool4;
    default:
        return nullptr;
    }
}

// The minimum and maximum of one option code in a tier's row of the category's range table.
struct Range
{
    // Tells a code the table doesn't offer from one whose range really is 0 to 0.
    bool present = false;
    int32_t intMin = 0, intMax = 0;
    float floatMin = 0.0f, floatMax = 0.0f;
};
struct Ranges
{
    // Element 0 stays unused so that a code indexes the array directly.
    Range code[24]; // by option code 1 to 23
};

void PutInt(Ranges& out, int32_t code, int32_t min, int32_t max)
{
    out.code[code].present = true;
    out.code[code].intMin = min;
    out.code[code].intMax = max;
}
void PutFloat(Ranges& out, int32_t code, float min, float max)
{
    out.code[code].present = true;
    out.code[code].floatMin = min;
    out.code[code].floatMax = max;
}
// Works for each of the four record types because they name their first four bounds alike.
template <class Record>
void PutFirstFour(Ranges& out, const Record& r)
{
    PutInt(out, 1, r.min1, r.max1);
    PutInt(out, 2, r.min2, r.max2);
    PutInt(out, 3, r.min3, r.max3);
    PutInt(out, 4, r.min4, r.max4);
}
// The record's float pairs carry no code of their own; the k-th pair belongs to the k-th code of
// the list. The fifth pair is thus code 23 for categories 1 and 2 but code 15 for category 3. The
// list may not be longer than five codes, or the reads run past the arrays.
template <class Record>
void PutFiveFloats(Ranges& out, const Record& r, std::initializer_list<int32_t> codes)
{
    const float mins[5] = {r.floatMin1, r.floatMin2, r.floatMin3, r.floatMin4, r.floatMin5};
    const float maxs[5] = {r.floatMax1, r.floatMax2, r.floatMax3, r.floatMax4, r.floatMax5};
    int32_t k = 0;
    for (int32_t code : codes)
    {
        PutFloat(out, code, mins[k], maxs[k]);
        ++k;
    }
}

// The tier's ranges from the category's table (1: table 1, 2: table 2, 3: table 3, 4 and 5: table 4).
Ranges RangesOf(int32_t category, int32_t tier)
{
    // The codes filled in each case are the same as those in that category's pool in the static
    // constructor. Keep the two in step: a pool code without a range here would keep the bounds 0
    // and 0 and roll 0.
    Ranges out;
    switch (category)
    {
    case 1:
    {
        const Game::ItemOptionRecord1 r = Game::ItemOptionTable1::Instance()->GetRecord(tier);
        PutFirstFour(out, r);
        PutFiveFloats(out, r, {9, 10, 11, 12, 23});
        break;
    }
    case 2:
    {
        const Game::ItemOptionRecord2 r = Game::ItemOptionTable2::Instance()->GetRecord(tier);
        PutFirstFour(out, r);
        PutFiveFloats(out, r, {10, 12, 13, 14, 23});
        break;
    }
    case 3:
    {
        const Game::ItemOptionRecord3 r = Game::ItemOptionTable3::Instance()->GetRecord(tier);
        PutFirstFour(out, r);
        PutFiveFloats(out, r, {11, 12, 13, 14, 15});
        break;
    }
    case 4:
    case 5:
    {
        const Game::ItemOptionRecord4 r = Game::ItemOptionTable4::Instance()->GetRecord(tier);
        PutFirstFour(out, r);
        PutFloat(out, 10, r.floatMin1, r.floatMax1);
        PutFloat(out, 11, r.floatMin2, r.floatMax2);
        PutFloat(out, 12, r.floatMin3, r.floatMax3);
        PutFloat(out, 13, r.floatMin4, r.floatMax4);
        const int32_t mins[7] = {r.min5, r.min6, r.min7, r.min8, r.min9, r.min10, r.min11};
        const int32_t maxs[7] = {r.max5, r.max6, r.max7, r.max8, r.max9, r.max10, r.max11};
        // The seven integer pairs from min5 to min11 fill the codes 16 to 22 in order.
        for (int32_t k = 0; k < 7; ++k)
            PutInt(out, 16 + k, mins[k], maxs[k]);
        PutFloat(out, 23, r.floatMin5, r.floatMax5);
        break;
    }
    default:
        break;
    }
    return out;
}

// Permutes the array in place by swapping random positions. Each swap takes two values from Rng,
// and i may equal j, which leaves the array as it was. The new order is the starting point of the
// next shuffle.
void RewardRollerShuffle(ManagedArray* array, int32_t swaps)
{
    const int32_t length = LengthOf(array);
    for (int32_t s = 0; s < swaps; ++s)
    {
        const int32_t i = Game::RewardRoller::RandomBelow(length);
        const int32_t j = Game::RewardRoller::RandomBelow(length);
        Game::RewardRoller::SwapInts(array, i, j);
    }
}

// A float bound times 100, or an int bound, to the nearest integer with halves to even.
int32_t BoundText(double value)
{
    // The test is negated so that NaN, for which both comparisons are false, raises as well.
    if (!(value >= -2147483648.5 && value <= 2147483647.5))
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionNewOverflow("Value was either too large or too small for an Int32."));
    // In the default rounding mode 12.5 gives 12 and 13.5 gives 14.
    return static_cast<int32_t>(std::nearbyint(value));
}

} // namespace

void Game_RewardRoller_ctor(Game::RewardRoller*, const ZentuMethod*) {}

void Game_RewardRoller_cctor(const ZentuMethod*)
{
    Game_RewardRoller_StaticFields* r = R();
    // Only membership matters to the callers, as each roll shuffles the pool first and the range
    // text searches it. The largest pool, OptionPool4, has 16 codes, which is the size of the
    // buffer in RollItemValues.
    r->OptionPool1 = Ints({1, 2, 3, 4, 9, 10, 11, 12, 23});
    r->OptionPool2 = Ints({1, 2, 3, 4, 10, 12, 13, 14, 23});
    r->OptionPool3 = Ints({1, 2, 3, 4, 11, 12, 13, 14, 15});
    r->OptionPool4 = Ints({1, 2, 3, 4, 10, 11, 12, 13, 16, 17, 18, 19, 20, 21, 22, 23});
    // Both elements are equal, so the shuffle can't change the first socket value: it is 101 for
    // each grade from 2 up.
    r->SocketArray1 = Ints({101, 101});
    r->SocketArray2 = Ints({102, 103, 105, 106, 108});
    r->SocketArray3 = Ints({201, 202, 203, 204});
    r->SocketArray4 = Ints({104, 107});
    r->SocketShuffleCount = 8;
    r->Rng = New_System_Random();
}

// The seed governs the shuffles, and so which options and sockets are picked. The option values
// themselves come from the engine's Random and don't follow this seed.
void Game_RewardRoller_Reseed_Int32(int32_t seed_, const ZentuMethod*) { R()->Rng = New_System_Random_Int32(seed_); }

int32_t Game_RewardRoller_RandomBelow_Int32(int32_t n_, const ZentuMethod*)
{
    // The bound is exclusive, giving 0 to n - 1, which fits an index into an array of length n.
    return CallVirtual_System_Random_Next_Int32(R()->Rng, n_);
}

void Game_RewardRoller_SwapInts_Int32Array_Int32_Int32(ManagedArray* values_, int32_t i_, int32_t j_,
                                                       const ZentuMethod*)
{
    const int32_t length = LengthOf(values_);
    // The swap below goes through a raw element pointer that checks nothing, so both indexes are
    // tested before either element is touched.
    if (i_ < 0 || i_ >= length || j_ < 0 || j_ >= length)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewIndexOutOfRange());
    int32_t* v = ElementsOf<int32_t>(values_);
    std::swap(v[i_], v[j_]);
}

System::Collections::ArrayList* Game_RewardRoller_RollItemValues_Int32(int32_t itemId_, const ZentuMethod*)
{
    const Game::ItemRecord item = ItemOf(itemId_);
    ManagedArray* pool = RewardRollerPoolOf(item.categoryCode);
    if (pool == nullptr)
        RaiseArgument("The item's category has no option pool.");
    const int32_t length = LengthOf(pool);
    // Runs before the option count is checked, so a call that raises below has already reordered
    // the pool and advanced Rng. A pool of 9 codes gets 18 swaps, or 36 random values.
    RewardRollerShuffle(pool, 2 * length);
    if (item.optionCount < 0)
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionNewOverflow("Arithmetic operation resulted in an overflow."));
    if (item.optionCount > length)
        RaiseArgument("The item has more options than its category's pool.");

    // Has room for the largest pool; together with the check above, that bounds the copy. A pool
    // of more than 16 codes needs a larger buffer.
    int32_t chosen[16];
    // Taking the front of a shuffled pool without repeats gives distinct codes. An option count of
    // 0 is allowed and leaves all 23 values at zero.
    std::copy_n(ElementsOf<int32_t>(pool), item.optionCount, chosen);
    // Sorting fixes the order in which the engine's Random is asked for values: by ascending code,
    // whatever order the shuffle left.
    std::sort(chosen, chosen + item.optionCount);

    const Ranges ranges = RangesOf(item.categoryCode, item.tier);
    int32_t ints[24] = {};
    float fractions[24] = {};
    for (int32_t k = 0; k < item.optionCount; ++k)
    {
        const int32_t code = chosen[k];
        const Range& range = ranges.code[code];
        if (IsFractionCode(code))
            fractions[code] = Call_VornaEngine_Random_Range_Single_Single(range.floatMin, range.floatMax);
        else
            ints[code] = Call_VornaEngine_Random_Range_Int32_Int32(
                range.intMin, static_cast<int32_t>(static_cast<uint32_t>(range.intMax) + 1u));
    }

    System::Collections::ArrayList* values = New_System_Collections_ArrayList();
    // Adds an element for each code, drawn or not, because readers find code c by its position c -
    // 1. An undrawn code is a boxed 0, or a boxed double 0 for a fraction, so the type at a
    // position doesn't depend on the roll.
    for (int32_t code = 1; code <= 23; ++code)
    {
        zentu::vm::ManagedObject* value = IsFractionCode(code) ? BoxDouble(Round2(static_cast<double>(fractions[code])))
                                                               : BoxInt(code >= 5 && code <= 8 ? 0 : ints[code]);
        values->Add(value);
    }
    return values;
}

System::Collections::ArrayList* Game_RewardRoller_RollSocketValues_Int32(int32_t itemId_, const ZentuMethod*)
{
    const int32_t grade = ItemOf(itemId_).grade;
    Game_RewardRoller_StaticFields* r = R();
    // All four arrays are shuffled before the grade is looked at, so each call takes 64 values
    // from Rng, whatever the item.
    RewardRollerShuffle(r->SocketArray1, r->SocketShuffleCount);
    RewardRollerShuffle(r->SocketArray2, r->SocketShuffleCount);
    RewardRollerShuffle(r->SocketArray3, r->SocketShuffleCount);
    RewardRollerShuffle(r->SocketArray4, r->SocketShuffleCount);
    System::Collections::ArrayList* values = New_System_Collections_ArrayList();
    // A grade of 0 or less gives an empty list, unlike grade 1, which gives four zeros.
    if (grade <= 0)
        return values;
    ManagedArray* arrays[4] = {r->SocketArray1, r->SocketArray2, r->SocketArray3, r->SocketArray4};
    for (int32_t k = 0; k < 4; ++k)
    {
        // Grade 1 has no socket; each grade above adds the first element of the next array.
        const int32_t value = k < grade - 1 ? ElementsOf<int32_t>(arrays[k])[0] : 0;
        values->Add(BoxInt(value));
    }
    return values;
}

System::Collections::ArrayList* Game_RewardRoller_GetRowOptionValues_String_Int32(ManagedString* serial_,
                                                                                  int32_t itemId_, const ZentuMethod*)
{
    System::Collections::Hashtable* rows = LoadKind(ItemOf(itemId_).tableKind);
    // Columns hold texts, so the id is turned into decimal text once and compared as such.
    ManagedString* id = Decimal(itemId_);
    System::Collections::ArrayList* values = New_System_Collections_ArrayList();
    for (int32_t i = 0; i < RowCount(rows); ++i)
    {
        // There is no break after a match: each row with this serial and item id appends its 23
        // texts, so two such rows give 46 elements and no match gives an empty list.
        Game::TableRecord* row = RowAt(rows, i);
        if (!SameText(row->Column1, serial_) || !SameText(row->Column3, id))
            continue;
        const OwnedColumns columns = ColumnsOf(row);
        // Array index k holds column k + 1, so code c is at index c + 5: code 1 at 6 and code 23
        // at 28.
        for (int32_t k = 6; k < 29; ++k)
            values->Add(zentu::gen::Upcast<zentu::vm::ManagedObject>(columns.c[k]));
    }
    return values;
}

ManagedString* Game_RewardRoller_BuildResultText_String_Int32(ManagedString* serial_, int32_t itemId_,
                                                              const ZentuMethod*)
{
    System::Collections::ArrayList* values = Game::RewardRoller::GetRowOptionValues(serial_, itemId_);
    ManagedString* text = Text("");
    ManagedString* unrolled = Game::GameState::DefaultColumnText();
    const int32_t count = values->Count();
    for (int32_t i = 0; i < count; ++i)
    {
        // The cast is unchecked and relies on GetRowOptionValues adding nothing but strings.
        ManagedString* element = reinterpret_cast<ManagedString*>(values->get_Item(i));
        // A column still holding the default text gets no line, but i goes on counting, so the
        // later elements keep their own option names and ranges.
        if (SameText(element, unrolled))
            continue;
        // Positions past 22 (a second row with the same serial) have no name and an empty range.
        text = Concat({text, Game::RewardRoller::BuildOptionLine(itemId_, i, element)});
    }
    return text;
}

ManagedString* Game_RewardRoller_BuildOptionLine_Int32_Int32_String(int32_t itemId_, int32_t position_,
                                                                    ManagedString* value_, const ZentuMethod*)
{
    ManagedString* name = Game::RewardRoller::GetOptionName(position_);
    ManagedString* range = Game::RewardRoller::GetOptionRangeText(itemId_, position_);
    if ((position_ >= 8 && position_ <= 14) || position_ == 22)
    {
        // Fractions are saved as 0.25 and shown as 25. At position 22, a saved 1.5 with a range of
        // 1 to 2 gives "- ", the name, then " x150% (100~200%)" and a line end.
        float shown = ParseFloat(value_) * 100.0f;
        return Concat({Text(kOptionLineStart), name,
                       Text(position_ == 22 ? kOptionValueSeparatorLast : kOptionValueSeparator),
                       Call_System_Single_ToString_System_IFormatProvider(reinterpret_cast<System::Single*>(&shown),
                                                                          GameNumberCulture()),
                       Text(kPercentValueEnd), range, Text(kOptionLineEnd)});
    }
    return Concat({Text(kOptionLineStart), name, Text(kOptionValueSeparator), value_, Text(kIntValueEnd), range,
                   Text(kOptionLineEnd)});
}

ManagedString* Game_RewardRoller_GetOptionName_Int32(int32_t position_, const ZentuMethod*)
{
    // Keys count from 1 and positions from 0, so position 0 reads "option.name1" and position 22
    // "option.name23".
    if (position_ < 0 || position_ > 22)
        return Text("");
    return Localized((std::string(kOptionNameKeyPrefix) + std::to_string(position_ + 1)).c_str());
}

ManagedString* Game_RewardRoller_GetOptionRangeText_Int32_Int32(int32_t itemId_, int32_t position_, const ZentuMethod*)
{
    const Game::ItemRecord item = ItemOf(itemId_);
    const int32_t code = position_ + 1;
    const bool fraction = (position_ >= 8 && position_ <= 14) || position_ == 22;
    // These zeros are shown when the category or position is out of range or the category doesn't
    // offer the option, giving " (0~0)" or " (0~0%)" instead of raising.
    int32_t min = 0, max = 0;
    // The category test ensures that the pool below isn't null, and the code test keeps the index
    // within the range array.
    if (item.categoryCode >= 1 && item.categoryCode <= 5 && code >= 1 && code <= 23)
    {
        const Ranges ranges = RangesOf(item.categoryCode, item.tier);
        ManagedArray* pool = RewardRollerPoolOf(item.categoryCode);
        const int32_t* codes = ElementsOf<int32_t>(pool);
        // A linear search is needed because earlier rolls leave the pool in no particular order.
        const bool inPool = std::find(codes, codes + LengthOf(pool), code) != codes + LengthOf(pool);
        const Range& range = ranges.code[code];
        if (inPool && range.present)
        {
            if (IsFractionCode(code))
            {
                // The product is rounded to an integer, so a bound of 0.07, which a float can't
                // hold exactly, still reads 7.
                min = BoundText(static_cast<double>(range.floatMin * 100.0f));
                max = BoundText(static_cast<double>(range.floatMax * 100.0f));
            }
            else
            {
                min = range.intMin;
                max = range.intMax;
            }
        }
    }
    return Concat({Text(kRangeOpen), Decimal(min), Text(kRangeSeparator), Decimal(max),
                   Text(fraction ? kRangeClosePercent : kRangeClose)});
}

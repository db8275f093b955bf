// Value array records and their per-frame copies, mask algebra, blends and deltas.
#include "Runtime/Kinetra/ValueArray.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Kinetra/Allocator.h"

namespace kinetra
{

using math::float4;

// Gives null both for n = 0 and for a failed allocation; the callers here deal with n = 0 first,
// so to them null means failure.
ValueConstant* AllocValueConstants(memory::Allocator& allocator, uint32_t n, size_t alignment)
{
    if (n == 0)
        return nullptr;
    void* memory = allocator.Allocate(sizeof(ValueConstant) * size_t(n), alignment);
    if (memory == nullptr)
        return nullptr;
    ValueConstant* entries = static_cast<ValueConstant*>(memory);
    // The allocator hands out raw memory, so each entry is constructed in place before a caller
    // sets or overwrites its fields.
    for (uint32_t i = 0; i < n; ++i)
        new (entries + i) ValueConstant();
    return entries;
}

// Describes n values of a single kind, entry i using slot i of that kind's array: three floats get
// the indexes 0, 1 and 2. The ids stay as the constructor left them. Null means an allocation
// failed, while n = 0 gives a record without entries.
ValueArrayConstant* BuildTypedValueConstant(ValueKind kind, uint32_t n, memory::Allocator& allocator)
{
    ValueArrayConstant* constant = memory::New<ValueArrayConstant>(allocator);
    // One return for two outcomes: null when the record couldn't be allocated, or the record as
    // constructed when there is nothing to describe.
    if (constant == nullptr || n == 0)
        return constant;
    ValueConstant* entries = AllocValueConstants(allocator, n, 4);
    if (entries == nullptr)
    {
        // The record is given back before returning null, so a failed call leaves nothing for the
        // caller to free.
        allocator.Deallocate(constant);
        return nullptr;
    }
    for (uint32_t i = 0; i < n; ++i)
    {
        entries[i].m_Type = kind;
        entries[i].m_Index = i;
    }
    // Pointer and count are set together, because FreeValueArrayConstant takes a non-zero count to
    // mean that there are entries to free.
    constant->m_ValueArray.Set(entries);
    constant->m_Count = n;
    return constant;
}

// Copies the first n entries into a record of their own, which the caller frees with
// FreeValueArrayConstant. The caller keeps n within source.m_Count. Each m_Index is copied
// unchanged, so a value array built from the clone fits it when the entries of each kind are
// numbered 0, 1, 2 and so on in entry order.
ValueArrayConstant* CloneValueConstantPrefix(const ValueArrayConstant& source, uint32_t n, memory::Allocator& allocator)
{
    ValueArrayConstant* constant = memory::New<ValueArrayConstant>(allocator);
    if (constant == nullptr || n == 0)
        return constant;
    ValueConstant* entries = AllocValueConstants(allocator, n, 4);
    if (entries == nullptr)
    {
        allocator.Deallocate(constant);
        return nullptr;
    }
    // A byte copy over the constructed entries, which relies on ValueConstant being plain data
    // with nothing tied to its own address.
    std::memcpy(entries, source.m_ValueArray.Get(), sizeof(ValueConstant) * n);
    constant->m_ValueArray.Set(entries);
    constant->m_Count = n;
    return constant;
}

void FreeValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    // The entries go first because the pointer to them is stored in the record freed below.
    if (constant->m_Count != 0)
        allocator.Deallocate(constant->m_ValueArray.Get());
    allocator.Deallocate(constant);
}

// A linear search in which the first of several entries with the same id wins. The -1 for a null
// record or an unknown id is also the value that GatherValues and ScatterValues skip in their
// maps.
int32_t LookupValueById(const ValueArrayConstant* constant, uint32_t id)
{
    if (constant == nullptr)
        return -1;
    const ValueConstant* entries = constant->m_ValueArray.Get();
    for (uint32_t i = 0; i < constant->m_Count; ++i)
        if (entries[i].m_ID == id)
            return static_cast<int32_t>(i);
    return -1;
}

namespace
{
// Slots needed in each typed array. Bools and triggers share one array, so they share one counter.
struct KindCounts
{
    uint32_t bools = 0, ints = 0, floats = 0, positions = 0, quaternions = 0, scales = 0;
};

// Sizes the arrays for BuildValueArray and BuildValueMask. A bool, a trigger and a float give
// bools = 2 and floats = 1; an entry of a kind not listed gets no slot, and CopyEntry passes over
// it too.
KindCounts CountKinds(const ValueArrayConstant& constant)
{
    KindCounts counts;
    const ValueConstant* entries = constant.m_ValueArray.Get();
    for (uint32_t i = 0; i < constant.m_Count; ++i)
        switch (entries[i].m_Type)
        {
        case kBoolType:
        case kTriggerType:
            ++counts.bools;
            break;
        case kIntType:
            ++counts.ints;
            break;
        case kFloatType:
            ++counts.floats;
            break;
        case kPositionType:
            ++counts.positions;
            break;
        case kQuaternionType:
            ++counts.quaternions;
            break;
        case kScaleType:
            ++counts.scales;
            break;
        default:
            break;
        }
    return counts;
}

// Allocates one array of the pair and fills it; false when the allocation failed (n > 0).
template <class T>
bool MakePair(memory::Allocator& allocator, uint32_t n, uint32_t& count, OffsetPtr<T>& values, const T& fill)
{
    // A kind without entries is a success: nothing is allocated, and count and pointer stay as the
    // record's constructor set them.
    if (n == 0)
        return true;
    T* elements = memory::NewArray<T>(allocator, n);
    if (elements == nullptr)
        return false;
    std::fill(elements, elements + n, fill);
    values.Set(elements);
    // Set last, once the array exists, so that a record whose building stopped halfway can still
    // go through FreeRecord.
    count = n;
    return true;
}

// The count, not the pointer, tells whether there is an array to free.
template <class T>
void FreePair(memory::Allocator& allocator, uint32_t count, OffsetPtr<T>& values)
{
    if (count != 0)
        allocator.Deallocate(values.Get());
}

// A value array or a mask (the same six pairs): every array with a count, then the record.
template <class Record>
void FreeRecord(Record* record, memory::Allocator& allocator)
{
    if (record == nullptr)
        return;
    // All six arrays are released before the record, which holds their counts and pointers.
    FreePair(allocator, record->m_BoolCount, record->m_BoolValues);
    FreePair(allocator, record->m_IntCount, record->m_IntValues);
    FreePair(allocator, record->m_FloatCount, record->m_FloatValues);
    FreePair(allocator, record->m_PositionCount, record->m_PositionValues);
    FreePair(allocator, record->m_QuaternionCount, record->m_QuaternionValues);
    FreePair(allocator, record->m_ScaleCount, record->m_ScaleValues);
    allocator.Deallocate(record);
}

// Calls f(countOfFirst, arrayOfFirst, arrayOfSecond) for the five mask kinds of two masks.
template <class F>
void ForMaskKinds(ValueMask& a, const ValueMask& b, F f)
{
    // The bool pair isn't visited, so the mask operations built on this leave a mask's bool flags
    // alone. The lengths come from the first mask, and the second needs arrays at least as long.
    f(a.m_IntCount, a.m_IntValues.Get(), b.m_IntValues.Get());
    f(a.m_FloatCount, a.m_FloatValues.Get(), b.m_FloatValues.Get());
    f(a.m_PositionCount, a.m_PositionValues.Get(), b.m_PositionValues.Get());
    f(a.m_QuaternionCount, a.m_QuaternionValues.Get(), b.m_QuaternionValues.Get());
    f(a.m_ScaleCount, a.m_ScaleValues.Get(), b.m_ScaleValues.Get());
}

// Copies the value of the source entry to the destination entry when their kinds agree.
void CopyEntry(const ValueConstant& from, const ValueArray& source, const ValueConstant& to, ValueArray& destination)
{
    // The kinds must be equal, not just stored alike: a trigger isn't copied to a bool although
    // both live in the bool array.
    if (from.m_Type != to.m_Type)
        return;
    // m_Index is a slot within the array of the entry's kind, not the entry's position in the
    // constant. It isn't checked here, so both arrays must have been sized for their constants.
    switch (from.m_Type)
    {
    case kBoolType:
    case kTriggerType:
        destination.m_BoolValues[to.m_Index] = source.m_BoolValues[from.m_Index];
        break;
    case kIntType:
        destination.m_IntValues[to.m_Index] = source.m_IntValues[from.m_Index];
        break;
    case kFloatType:
        destination.m_FloatValues[to.m_Index] = source.m_FloatValues[from.m_Index];
        break;
    case kPositionType:
        destination.m_PositionValues[to.m_Index] = source.m_PositionValues[from.m_Index];
        break;
    case kQuaternionType:
        destination.m_QuaternionValues[to.m_Index] = source.m_QuaternionValues[from.m_Index];
        break;
    case kScaleType:
        destination.m_ScaleValues[to.m_Index] = source.m_ScaleValues[from.m_Index];
        break;
    default:
        break;
    }
}

// Adds w * q to the running sum, or -w * q when q lies on the other side of it.
float4 AccumulateQuaternion(const float4& sum, const float4& q, float w)
{
    // q and -q are the same rotation, and adding them as they stand would cancel. With the sum at
    // (0, 0, 0, 0.5), adding (0, 0, 0, -1) at weight 0.5 gives w = 1 instead of 0. A sum of zero
    // has a dot product of 0, so the first term keeps its sign.
    const float signedWeight = math::Dot4(sum, q) < 0.0f ? -w : w;
    return math::float4MulAdd(sum, q, float4(signedWeight));
}
} // namespace

// Every element starts at a neutral value: false, 0, a zero position, the identity rotation or a
// scale of 1. The caller owns the result and frees it with FreeValueArray; null means that some
// allocation failed.
ValueArray* BuildValueArray(const ValueArrayConstant& constant, memory::Allocator& allocator)
{
    ValueArray* values = memory::New<ValueArray>(allocator);
    if (values == nullptr)
        return nullptr;
    const KindCounts c = CountKinds(constant);
    // The && chain stops at the first failed allocation, leaving the later pairs as constructed.
    const bool made =
        MakePair(allocator, c.bools, values->m_BoolCount, values->m_BoolValues, false) &&
        MakePair(allocator, c.ints, values->m_IntCount, values->m_IntValues, int32_t(0)) &&
        MakePair(allocator, c.floats, values->m_FloatCount, values->m_FloatValues, 0.0f) &&
        MakePair(allocator, c.positions, values->m_PositionCount, values->m_PositionValues,
                 float4(0.0f, 0.0f, 0.0f, 0.0f)) &&
        MakePair(allocator, c.quaternions, values->m_QuaternionCount, values->m_QuaternionValues,
                 math::QuaternionIdentity()) &&
        MakePair(allocator, c.scales, values->m_ScaleCount, values->m_ScaleValues, float4(1.0f, 1.0f, 1.0f, 1.0f));
    if (!made)
    {
        // Releases the arrays already made along with the record.
        FreeValueArray(values, allocator);
        return nullptr;
    }
    return values;
}

void FreeValueArray(ValueArray* values, memory::Allocator& allocator) { FreeRecord(values, allocator); }

// Counts the entries as BuildValueArray does, so flag i of a kind belongs to element i of that
// kind in a value array of the same constant. All flags start cleared, and no flags are made for
// bools and triggers.
ValueMask* BuildValueMask(const ValueArrayConstant& constant, memory::Allocator& allocator)
{
    ValueMask* mask = memory::New<ValueMask>(allocator);
    if (mask == nullptr)
        return nullptr;
    const KindCounts c = CountKinds(constant);
    const bool made = MakePair(allocator, c.ints, mask->m_IntCount, mask->m_IntValues, false) &&
                      MakePair(allocator, c.floats, mask->m_FloatCount, mask->m_FloatValues, false) &&
                      MakePair(allocator, c.positions, mask->m_PositionCount, mask->m_PositionValues, false) &&
                      MakePair(allocator, c.quaternions, mask->m_QuaternionCount, mask->m_QuaternionValues, false) &&
                      MakePair(allocator, c.scales, mask->m_ScaleCount, mask->m_ScaleValues, false);
    if (!made)
    {
        FreeValueMask(mask, allocator);
        return nullptr;
    }
    return mask;
}

void FreeValueMask(ValueMask* mask, memory::Allocator& allocator) { FreeRecord(mask, allocator); }

void FillValueMask(ValueMask& mask, bool value)
{
    // The mask is passed as both arguments because the helper takes two; the second array is
    // ignored.
    ForMaskKinds(mask, mask, [value](uint32_t n, bool* a, const bool*) { std::fill(a, a + n, value); });
}

// Copies as many flags as the destination has, so both masks should come from constants with the
// same counts.
void AssignValueMask(ValueMask& destination, const ValueMask& source)
{
    ForMaskKinds(destination, source, [](uint32_t n, bool* a, const bool* b) { std::copy(b, b + n, a); });
}

void UniteValueMask(ValueMask& mask, const ValueMask& other)
{
    ForMaskKinds(mask, other,
                 [](uint32_t n, bool* a, const bool* b)
                 {
                     // Over the flags' bytes, each result 0 or 1 whatever non-zero byte a flag holds: a loop
                     // without a branch an entry (every layer of every animator runs these each frame).
                     uint8_t* x = reinterpret_cast<uint8_t*>(a);
                     const uint8_t* y = reinterpret_cast<const uint8_t*>(b);
                     for (uint32_t i = 0; i < n; ++i)
                         x[i] = (x[i] | y[i]) != 0;
                 });
}

// Keeps a flag where both masks have it set; other is left unchanged.
void IntersectValueMask(ValueMask& mask, const ValueMask& other)
{
    ForMaskKinds(mask, other,
                 [](uint32_t n, bool* a, const bool* b)
                 {
                     uint8_t* x = reinterpret_cast<uint8_t*>(a);
                     const uint8_t* y = reinterpret_cast<const uint8_t*>(b);
                     // Each byte is compared with 0 before the &, since set flags holding the
                     // bytes 1 and 2 would otherwise give 1 & 2 = 0. The & instead of && evaluates
                     // both sides without a branch.
                     for (uint32_t i = 0; i < n; ++i)
                         x[i] = (x[i] != 0) & (y[i] != 0);
                 });
}

void FlipValueMask(ValueMask& mask)
{
    ForMaskKinds(mask, mask,
                 [](uint32_t n, bool* a, const bool*)
                 {
                     uint8_t* x = reinterpret_cast<uint8_t*>(a);
                     // Compared with 0 instead of inverted bit by bit: ~1 is 0xFE, which is not
                     // zero and would still count as set.
                     for (uint32_t i = 0; i < n; ++i)
                         x[i] = x[i] == 0;
                 });
}

// Does in one pass what IntersectValueMask, a copy and FlipValueMask would do in three: mask keeps
// the flags that limit has too, and complement gets the opposite of the result. Without a limit
// the mask keeps its flags. The old contents of complement are overwritten, and its arrays must be
// at least as long as the mask's.
void LimitValueMask(ValueMask& mask, const ValueMask* limit, ValueMask& complement)
{
    auto pass = [](uint32_t n, bool* a, const bool* b, bool* c)
    {
        uint8_t* x = reinterpret_cast<uint8_t*>(a);
        uint8_t* z = reinterpret_cast<uint8_t*>(c);
        // Tested once per kind, outside the loops, so that neither loop has a branch for each
        // flag.
        if (b != nullptr)
        {
            const uint8_t* y = reinterpret_cast<const uint8_t*>(b);
            for (uint32_t i = 0; i < n; ++i)
            {
                // For a flag set in the mask but not in the limit, kept is 0, so x becomes 0 and z
                // becomes 1. Both stores use kept, so the second doesn't depend on reading x
                // again.
                const uint8_t kept = (x[i] != 0) & (y[i] != 0);
                x[i] = kept;
                z[i] = kept == 0;
            }
        }
        else
            for (uint32_t i = 0; i < n; ++i)
            {
                const uint8_t kept = x[i] != 0;
                x[i] = kept;
                z[i] = kept == 0;
            }
    };
    // A null limit is turned into null arrays here, before any of its members would be read.
    const bool limited = limit != nullptr;
    pass(mask.m_IntCount, mask.m_IntValues.Get(), limited ? limit->m_IntValues.Get() : nullptr,
         complement.m_IntValues.Get());
    pass(mask.m_FloatCount, mask.m_FloatValues.Get(), limited ? limit->m_FloatValues.Get() : nullptr,
         complement.m_FloatValues.Get());
    pass(mask.m_PositionCount, mask.m_PositionValues.Get(), limited ? limit->m_PositionValues.Get() : nullptr,
         complement.m_PositionValues.Get());
    pass(mask.m_QuaternionCount, mask.m_QuaternionValues.Get(), limited ? limit->m_QuaternionValues.Get() : nullptr,
         complement.m_QuaternionValues.Get());
    pass(mask.m_ScaleCount, mask.m_ScaleValues.Get(), limited ? limit->m_ScaleValues.Get() : nullptr,
         complement.m_ScaleValues.Get());
}

// Unlike the masked copy this takes all six kinds in full, and the two records may differ in size:
// with 5 source floats and 3 destination floats, 3 are copied. Destination elements beyond the
// source's count keep their values.
void AssignValueArray(const ValueArray& source, ValueArray& destination)
{
    auto copy = [](uint32_t sourceCount, const auto& from, uint32_t destinationCount, auto& to)
    {
        const uint32_t n = std::min(sourceCount, destinationCount);
        // An empty kind is skipped before its pointers are asked for.
        if (n != 0)
            std::copy(from.Get(), from.Get() + n, to.Get());
    };
    copy(source.m_BoolCount, source.m_BoolValues, destination.m_BoolCount, destination.m_BoolValues);
    copy(source.m_IntCount, source.m_IntValues, destination.m_IntCount, destination.m_IntValues);
    copy(source.m_FloatCount, source.m_FloatValues, destination.m_FloatCount, destination.m_FloatValues);
    copy(source.m_PositionCount, source.m_PositionValues, destination.m_PositionCount, destination.m_PositionValues);
    copy(source.m_QuaternionCount, source.m_QuaternionValues, destination.m_QuaternionCount,
         destination.m_QuaternionValues);
    copy(source.m_ScaleCount, source.m_ScaleValues, destination.m_ScaleCount, destination.m_ScaleValues);
}

// The map has one element for each destination entry, holding a source entry's position or -1.
// With the map {2, -1}, destination entry 0 takes source entry 2 and entry 1 keeps its value. One
// source entry may feed several destinations.
void GatherValues(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                  const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* map)
{
    const ValueConstant* from = sourceConstant.m_ValueArray.Get();
    const ValueConstant* to = destinationConstant.m_ValueArray.Get();
    for (uint32_t i = 0; i < destinationConstant.m_Count; ++i)
        if (map[i] != -1)
            CopyEntry(from[map[i]], source, to[i], destination);
}

// The reverse of GatherValues: the map has one element for each source entry, holding a
// destination position or -1. When two source entries name the same destination, the later one
// wins.
void ScatterValues(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                   const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* map)
{
    const ValueConstant* from = sourceConstant.m_ValueArray.Get();
    const ValueConstant* to = destinationConstant.m_ValueArray.Get();
    for (uint32_t i = 0; i < sourceConstant.m_Count; ++i)
        if (map[i] != -1)
            CopyEntry(from[i], source, to[map[i]], destination);
}

void AssignValueArrayMasked(const ValueArray& source, ValueArray& destination, const ValueMask& mask)
{
    // The arrays resolved once (a store through one could otherwise change an offset the next index reads),
    // and eight flags at a time passed over while none is set: after a layer that sampled every value, none
    // is.
    auto copy = [](uint32_t n, const auto& fromArray, auto& toArray, const OffsetPtr<bool>& selectedArray)
    {
        const auto* from = fromArray.Get();
        auto* to = toArray.Get();
        const bool* selected = selectedArray.Get();
        uint32_t i = 0;
        // Whole blocks of eight first: n = 19 handles 0-7 and 8-15 here and leaves 16-18 to the
        // loop after it.
        for (; i + 8 <= n; i += 8)
        {
            uint64_t flags;
            // memcpy reads the eight flags as one integer whatever their alignment; this counts on
            // a bool taking one byte.
            std::memcpy(&flags, selected + i, sizeof(flags));
            if (flags == 0)
                continue;
            for (uint32_t k = i; k < i + 8; ++k)
                if (selected[k])
                    to[k] = from[k];
        }
        // The last n % 8 elements, too few to be tested as one block.
        for (; i < n; ++i)
            if (selected[i])
                to[i] = from[i];
    };
    // The destination's counts set the lengths, so source and mask must be at least as long for
    // these kinds.
    copy(destination.m_PositionCount, source.m_PositionValues, destination.m_PositionValues, mask.m_PositionValues);
    copy(destination.m_QuaternionCount, source.m_QuaternionValues, destination.m_QuaternionValues,
         mask.m_QuaternionValues);
    copy(destination.m_ScaleCount, source.m_ScaleValues, destination.m_ScaleValues, mask.m_ScaleValues);
    copy(destination.m_FloatCount, source.m_FloatValues, destination.m_FloatValues, mask.m_FloatValues);
    copy(destination.m_IntCount, source.m_IntValues, destination.m_IntValues, mask.m_IntValues);
    // BuildValueMask makes no bool flags, so the smaller count keeps the loop from reading flags
    // that don't exist.
    copy(std::min(destination.m_BoolCount, mask.m_BoolCount), source.m_BoolValues, destination.m_BoolValues,
         mask.m_BoolValues);
}

// Blends n whole arrays into output where the mask is set and leaves other elements as they were;
// bools aren't mixed. Each element is worked out in full before it is stored and depends on the
// same element of the inputs alone, so output may also be one of the inputs. At least one input is
// needed when an int is selected.
void MixValueArrays(const ValueArray* defaults, ValueArray& output, const ValueArray* const* inputs,
                    const float* weights, uint32_t n, const ValueMask& mask)
{
    float sum = 0.0f;
    uint32_t heaviest = 0;
    for (uint32_t k = 0; k < n; ++k)
    {
        sum += weights[k];
        // The strict comparison gives a tie to the earlier input: weights 0.4, 0.4 and 0.2 choose
        // input 0.
        if (weights[k] > weights[heaviest])
            heaviest = k;
    }
    // Defaults fill the weight missing up to 1: weights 0.5 and 0.2 leave them 0.3. A sum above 1
    // isn't scaled back, so positions, scales and floats then grow with it.
    const bool useDefaults = defaults != nullptr && sum < 1.0f;
    const float4 rest(1.0f - sum);

    // Positions, scales: weighted sums of four lanes.
    auto mixLinear = [&](uint32_t count, OffsetPtr<float4> ValueArray::*values, const OffsetPtr<bool>& selected)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            if (!selected[i])
                continue;
            float4 acc = math::float4Zero();
            for (uint32_t k = 0; k < n; ++k)
                acc = math::float4MulAdd(acc, (inputs[k]->*values)[i], float4(weights[k]));
            if (useDefaults)
                acc = math::float4MulAdd(acc, (defaults->*values)[i], rest);
            (output.*values)[i] = acc;
        }
    };
    mixLinear(output.m_PositionCount, &ValueArray::m_PositionValues, mask.m_PositionValues);
    mixLinear(output.m_ScaleCount, &ValueArray::m_ScaleValues, mask.m_ScaleValues);

    for (uint32_t i = 0; i < output.m_FloatCount; ++i)
    {
        if (!mask.m_FloatValues[i])
            continue;
        // With inputs 2 and 4 at weights 0.5 and 0.25 and a default of 8, the result is 1 + 1 + 2
        // = 4.
        float acc = 0.0f;
        for (uint32_t k = 0; k < n; ++k)
            acc = acc + inputs[k]->m_FloatValues[i] * weights[k];
        if (useDefaults)
            acc = acc + defaults->m_FloatValues[i] * (1.0f - sum);
        output.m_FloatValues[i] = acc;
    }

    // An all-zero sum (every weight 0, no defaults) normalises to the identity rotation.
    for (uint32_t i = 0; i < output.m_QuaternionCount; ++i)
    {
        if (!mask.m_QuaternionValues[i])
            continue;
        // Signs are chosen against the running sum, so the order of the inputs can matter when the
        // rotations lie far apart. The defaults come last and line up with what the inputs have
        // gathered.
        float4 acc = math::float4Zero();
        for (uint32_t k = 0; k < n; ++k)
            acc = AccumulateQuaternion(acc, inputs[k]->m_QuaternionValues[i], weights[k]);
        if (useDefaults)
            acc = AccumulateQuaternion(acc, defaults->m_QuaternionValues[i], 1.0f - sum);
        // The normalization also removes the effect of weights that don't add up to 1.
        output.m_QuaternionValues[i] = math::NormalizeQuaternion(acc);
    }

    // Integers aren't averaged: the heaviest input gives its value whole, and the defaults take no
    // part even when the weights fall short of 1.
    for (uint32_t i = 0; i < output.m_IntCount; ++i)
        if (mask.m_IntValues[i])
            output.m_IntValues[i] = inputs[heaviest]->m_IntValues[i];
}

// Lays one layer over the result of the layers before it. A flag in untouched means that no layer
// has written the element yet, so its base is the default and not whatever output holds. The flag
// is cleared on writing, so layers must be applied in order with the same untouched mask. Elements
// outside layerMask keep both value and flag. Bools aren't handled.
void MixLayerValues(const ValueArray& defaults, const ValueArray& layer, const ValueMask& layerMask, bool additive,
                    ValueArray& output, ValueMask& untouched, float weight)
{
    const float4 w(weight);
    auto mixLinear = [&](uint32_t count, OffsetPtr<float4> ValueArray::*values, const OffsetPtr<bool>& selected,
                         const OffsetPtr<bool>& fresh)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            if (!selected[i])
                continue;
            const float4 v = (layer.*values)[i];
            // The stale content of output is ignored until an earlier layer has written this
            // element.
            const float4 base = fresh[i] ? (defaults.*values)[i] : (output.*values)[i];
            float4 result;
            if (additive)
                result = math::float4MulAdd(base, w, v);
            else if (weight < 1.0f)
                result = math::float4AddDelta(base, v, base, w);
            else
                result = v;
            (output.*values)[i] = result;
            // Cleared after the base was chosen; from here on the next layer builds on output.
            fresh[i] = false;
        }
    };
    mixLinear(layer.m_PositionCount, &ValueArray::m_PositionValues, layerMask.m_PositionValues,
              untouched.m_PositionValues);
    mixLinear(layer.m_ScaleCount, &ValueArray::m_ScaleValues, layerMask.m_ScaleValues, untouched.m_ScaleValues);

    for (uint32_t i = 0; i < layer.m_QuaternionCount; ++i)
    {
        if (!layerMask.m_QuaternionValues[i])
            continue;
        const float4 v = layer.m_QuaternionValues[i];
        const float4 base =
            untouched.m_QuaternionValues[i] ? defaults.m_QuaternionValues[i] : output.m_QuaternionValues[i];
        // The additive case scales x, y and z, keeps w and normalizes, which shrinks the turn
        // without being proportional to the angle: 90 degrees at weight 0.5 becomes about 53
        // degrees, not 45. The result is multiplied on the right of the base, matching the order
        // in which MakeValueDelta forms its deltas.
        float4 result;
        if (additive)
            result = math::QuaternionMultiply(
                base, math::NormalizeQuaternion(float4(weight * v.x, weight * v.y, weight * v.z, v.w)));
        else if (weight < 1.0f)
        {
            // The sign nearer to the base is taken, so the blend follows the shorter arc.
            const float4 target = math::Dot4(base, v) < 0.0f ? -v : v;
            result = math::NormalizeQuaternion(math::float4AddDelta(base, target, base, w));
        }
        else
            result = v;
        output.m_QuaternionValues[i] = result;
        untouched.m_QuaternionValues[i] = false;
    }

    for (uint32_t i = 0; i < layer.m_FloatCount; ++i)
    {
        if (!layerMask.m_FloatValues[i])
            continue;
        const float v = layer.m_FloatValues[i];
        // With a base of 10, a layer value of 2 and weight 0.25, blending gives 0.5 + 7.5 = 8 and
        // adding gives 10.5. At weight 1 or more the blend takes the layer's value exactly.
        const float base = untouched.m_FloatValues[i] ? defaults.m_FloatValues[i] : output.m_FloatValues[i];
        float result;
        if (additive)
            result = base + weight * v;
        else if (weight < 1.0f)
            result = weight * v + (1.0f - weight) * base;
        else
            result = v;
        output.m_FloatValues[i] = result;
        untouched.m_FloatValues[i] = false;
    }

    for (uint32_t i = 0; i < layer.m_IntCount; ++i)
    {
        if (!layerMask.m_IntValues[i])
            continue;
        const int32_t base = untouched.m_IntValues[i] ? defaults.m_IntValues[i] : output.m_IntValues[i];
        // An integer switches over above half weight, whether or not the layer is additive; at
        // exactly 0.5 the base stays. The base is stored even then, because the cleared flag tells
        // later layers that output holds a valid value.
        output.m_IntValues[i] = weight > 0.5f ? layer.m_IntValues[i] : base;
        untouched.m_IntValues[i] = false;
    }
}

// Turns values in place into differences from reference, the form that MixLayerValues adds when
// additive is set. A scale of 1.5 against a reference of 1 becomes 0.5. Running it twice on the
// same values would subtract the reference twice. Ints and bools stay as they are.
void MakeValueDelta(const ValueArray& reference, ValueArray& values, const ValueMask& mask)
{
    auto linear = [&](uint32_t count, OffsetPtr<float4> ValueArray::*array, const OffsetPtr<bool>& selected)
    {
        for (uint32_t i = 0; i < count; ++i)
            if (selected[i])
                (values.*array)[i] = math::float4Sub((values.*array)[i], (reference.*array)[i]);
    };
    linear(values.m_PositionCount, &ValueArray::m_PositionValues, mask.m_PositionValues);
    linear(values.m_ScaleCount, &ValueArray::m_ScaleValues, mask.m_ScaleValues);
    for (uint32_t i = 0; i < values.m_FloatCount; ++i)
        if (mask.m_FloatValues[i])
            values.m_FloatValues[i] = values.m_FloatValues[i] - reference.m_FloatValues[i];
    // The delta is the reference's inverse times the value, so multiplying the reference by it on
    // the right gives the value back.
    for (uint32_t i = 0; i < values.m_QuaternionCount; ++i)
        if (mask.m_QuaternionValues[i])
            values.m_QuaternionValues[i] = math::NormalizeQuaternion(math::QuaternionMultiply(
                math::QuaternionConjugate(reference.m_QuaternionValues[i]), values.m_QuaternionValues[i]));
}

// Adds the weighted difference a - b to output without storing a delta first, so a and b are full
// values, not results of MakeValueDelta. With output 5, a = 3, b = 1 and weight 0.5, a float
// becomes 6. Ints and bools aren't changed.
void ApplyValueDelta(const ValueArray& a, const ValueArray& b, ValueArray& output, const ValueMask& mask, float weight)
{
    const float4 w(weight);
    auto linear = [&](uint32_t count, OffsetPtr<float4> ValueArray::*array, const OffsetPtr<bool>& selected)
    {
        for (uint32_t i = 0; i < count; ++i)
            if (selected[i])
                (output.*array)[i] = math::float4AddDelta((output.*array)[i], (a.*array)[i], (b.*array)[i], w);
    };
    linear(output.m_PositionCount, &ValueArray::m_PositionValues, mask.m_PositionValues);
    linear(output.m_ScaleCount, &ValueArray::m_ScaleValues, mask.m_ScaleValues);
    for (uint32_t i = 0; i < output.m_FloatCount; ++i)
        if (mask.m_FloatValues[i])
            output.m_FloatValues[i] = output.m_FloatValues[i] + (a.m_FloatValues[i] - b.m_FloatValues[i]) * weight;
    for (uint32_t i = 0; i < output.m_QuaternionCount; ++i)
    {
        if (!mask.m_QuaternionValues[i])
            continue;
        // The turn from b to a, formed in the same order as in MakeValueDelta; equal unit
        // rotations give the identity and leave output's rotation unchanged.
        const float4 d =
            math::QuaternionMultiply(math::QuaternionConjugate(b.m_QuaternionValues[i]), a.m_QuaternionValues[i]);
        // Weighted through x, y and z with w kept, as for additive layers; at weight 0 the
        // normalized result is no turn, provided d.w isn't 0.
        const float4 weighted(weight * d.x, weight * d.y, weight * d.z, d.w);
        output.m_QuaternionValues[i] = math::NormalizeQuaternion(
            math::QuaternionMultiply(output.m_QuaternionValues[i], math::NormalizeQuaternion(weighted)));
    }
}

} // namespace kinetra

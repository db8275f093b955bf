// Value arrays: the constant that describes an animator's values (id, kind, slot), the arrays that hold
// them grouped by kind, the masks that select them, and the copies, blends and deltas that the evaluation
// runs on them every frame. Records built from one constant share its counts; the per-frame operations
// allocate nothing and check no counts.
#pragma once

#include <cstdint>

#include "Runtime/Kinetra/Math.h"
#include "Runtime/Kinetra/OffsetPtr.h"

namespace kinetra
{
namespace memory
{
class Allocator;
}

enum ValueKind : uint32_t
{
    kFloatType = 1,
    kIntType = 3,
    kBoolType = 4,
    kPositionType = 6,
    kQuaternionType = 7,
    kScaleType = 8,
    kTriggerType = 9,
    kLastType = 10, // the kind of a fresh entry; belongs to no array
};

struct ValueConstant
{
    uint32_t m_ID = 0;
    uint32_t m_TypeID = 0; // carried, never read here
    uint32_t m_Type = kLastType;
    uint32_t m_Index = 0; // slot in the array of its kind

    static const char* TypeName() { return "ValueConstant"; }
    template <class B>
    void Transfer(B& blob);
};

struct ValueArrayConstant
{
    uint32_t m_Count = 0;
    OffsetPtr<ValueConstant> m_ValueArray;

    static const char* TypeName() { return "ValueArrayConstant"; }
    template <class B>
    void Transfer(B& blob);
};

struct ValueArray
{
    uint32_t m_BoolCount = 0;
    OffsetPtr<bool> m_BoolValues; // bools and triggers, slots numbered together
    uint32_t m_IntCount = 0;
    OffsetPtr<int32_t> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<float> m_FloatValues;
    uint32_t m_PositionCount = 0;
    OffsetPtr<math::float4> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<math::float4> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<math::float4> m_ScaleValues;

    static const char* TypeName() { return "ValueArray"; }
    template <class B>
    void Transfer(B& blob);
};

// One bool per value (true: the value takes part). Masks built from a constant have no bool entries.
struct ValueMask
{
    uint32_t m_BoolCount = 0;
    OffsetPtr<bool> m_BoolValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<bool> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<bool> m_FloatValues;
    uint32_t m_PositionCount = 0;
    OffsetPtr<bool> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<bool> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<bool> m_ScaleValues;
};

// n fresh entries (id 0, type id 0, kind None, slot 0) in one block; null for n == 0 or on failure.
ValueConstant* AllocValueConstants(memory::Allocator& allocator, uint32_t n, size_t alignment);

// Null results mean nothing was made (an allocation failed); the free operations accept null.
ValueArrayConstant* BuildTypedValueConstant(ValueKind kind, uint32_t n, memory::Allocator& allocator);
ValueArrayConstant* CloneValueConstantPrefix(const ValueArrayConstant& source, uint32_t n,
                                             memory::Allocator& allocator);
void FreeValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator);
// Index of the first entry with that id, or -1 (also for a null constant).
int32_t LookupValueById(const ValueArrayConstant* constant, uint32_t id);

ValueArray* BuildValueArray(const ValueArrayConstant& constant, memory::Allocator& allocator);
void FreeValueArray(ValueArray* values, memory::Allocator& allocator);
ValueMask* BuildValueMask(const ValueArrayConstant& constant, memory::Allocator& allocator);
void FreeValueMask(ValueMask* mask, memory::Allocator& allocator);

// Mask algebra over the Int, Float, Position, Quaternion and Scale entries of the first mask.
void FillValueMask(ValueMask& mask, bool value);
void AssignValueMask(ValueMask& destination, const ValueMask& source);
void UniteValueMask(ValueMask& mask, const ValueMask& other);
void IntersectValueMask(ValueMask& mask, const ValueMask& other);
void FlipValueMask(ValueMask& mask);
// In one pass: mask = mask and limit (when a limit is given), then complement = not mask.
void LimitValueMask(ValueMask& mask, const ValueMask* limit, ValueMask& complement);

// Per kind, the first min(source count, destination count) values.
void AssignValueArray(const ValueArray& source, ValueArray& destination);
// For each destination entry i with map[i] != -1, the source entry map[i]'s value, when the kinds agree.
void GatherValues(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                  const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* map);
// For each source entry i with map[i] != -1, into destination entry map[i], when the kinds agree.
void ScatterValues(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                   const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* map);
void AssignValueArrayMasked(const ValueArray& source, ValueArray& destination, const ValueMask& mask);

// Weighted blend of n >= 1 inputs (weights neither normalised nor clamped); defaults (may be null) fill the
// share 1 - S when the weights sum S below 1. Ints take the input of the largest weight (the first of
// equals); bools are not touched.
void MixValueArrays(const ValueArray* defaults, ValueArray& output, const ValueArray* const* inputs,
                    const float* weights, uint32_t n, const ValueMask& mask);
// Lays a layer's values over the output of the layers below; values no layer wrote yet (untouched) start
// from the defaults. Clears the untouched flag of every entry written.
void MixLayerValues(const ValueArray& defaults, const ValueArray& layer, const ValueMask& layerMask, bool additive,
                    ValueArray& output, ValueMask& untouched, float weight);
// values = their difference from the reference (quaternions: conjugate(reference) * value).
void MakeValueDelta(const ValueArray& reference, ValueArray& values, const ValueMask& mask);
// output += (a - b) * weight (quaternions: output * the weighted rotation from b to a).
void ApplyValueDelta(const ValueArray& a, const ValueArray& b, ValueArray& output, const ValueMask& mask, float weight);

} // namespace kinetra

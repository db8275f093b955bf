// Value arrays: building from a constant, lookups, copies, masks, weighted and layer blends, deltas.
#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/ValueArray.h"

using namespace kinetra;
using math::float4;

namespace
{
// A constant of one entry per kind: float, int, bool, position, quaternion, scale, trigger, and kind 5.
class ValueArrayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const uint32_t kinds[] = {kFloatType,      kIntType,   kBoolType,    kPositionType,
                                  kQuaternionType, kScaleType, kTriggerType, 5};
        const uint32_t slots[] = {0, 0, 0, 0, 0, 0, 1, 0};
        m_Constant = memory::New<ValueArrayConstant>(m_Allocator);
        ValueConstant* entries = AllocValueConstants(m_Allocator, 8, 4);
        for (int i = 0; i < 8; ++i)
        {
            entries[i].m_ID = 100 + i;
            entries[i].m_Type = kinds[i];
            entries[i].m_Index = slots[i];
        }
        m_Constant->m_Count = 8;
        m_Constant->m_ValueArray.Set(entries);
        m_Mask = BuildValueMask(*m_Constant, m_Allocator);
        FillValueMask(*m_Mask, true);
    }
    ValueArray* Make() { return BuildValueArray(*m_Constant, m_Allocator); }

    memory::ChainedAllocator m_Allocator{4096};
    ValueArrayConstant* m_Constant = nullptr;
    ValueMask* m_Mask = nullptr;
};
} // namespace

TEST_F(ValueArrayTest, BuildCountsKindsAndSetsDefaults)
{
    ValueArray* v = Make();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->m_BoolCount, 2u); // bool and trigger share the bool array
    EXPECT_EQ(v->m_IntCount, 1u);
    EXPECT_EQ(v->m_FloatCount, 1u);
    EXPECT_EQ(v->m_PositionCount, 1u);
    EXPECT_EQ(v->m_QuaternionCount, 1u);
    EXPECT_EQ(v->m_ScaleCount, 1u);
    EXPECT_EQ(v->m_QuaternionValues[0], float4(0, 0, 0, 1));
    EXPECT_EQ(v->m_ScaleValues[0], float4(1, 1, 1, 1));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(v->m_PositionValues.Get()) % 16, 0u);
    EXPECT_EQ(m_Mask->m_BoolCount, 0u);
    EXPECT_TRUE(m_Mask->m_BoolValues.IsNull());
    EXPECT_EQ(m_Mask->m_ScaleCount, 1u);

    ValueArrayConstant* typed = BuildTypedValueConstant(kPositionType, 3, m_Allocator);
    ASSERT_EQ(typed->m_Count, 3u);
    EXPECT_EQ(typed->m_ValueArray[2].m_Index, 2u);
    EXPECT_EQ(typed->m_ValueArray[2].m_Type, uint32_t(kPositionType));
    ValueArrayConstant* prefix = CloneValueConstantPrefix(*m_Constant, 2, m_Allocator);
    ASSERT_EQ(prefix->m_Count, 2u);
    EXPECT_EQ(prefix->m_ValueArray[1].m_ID, 101u);
}

TEST_F(ValueArrayTest, LookupTakesTheFirstOfEqualIds)
{
    EXPECT_EQ(LookupValueById(m_Constant, 103), 3);
    EXPECT_EQ(LookupValueById(m_Constant, 999), -1);
    EXPECT_EQ(LookupValueById(nullptr, 100), -1);
    m_Constant->m_ValueArray[5].m_ID = 101;
    EXPECT_EQ(LookupValueById(m_Constant, 101), 1);
}

TEST_F(ValueArrayTest, MaskOfBoolsOnlyIsEmpty)
{
    ValueArrayConstant* bools = BuildTypedValueConstant(kTriggerType, 4, m_Allocator);
    ValueMask* mask = BuildValueMask(*bools, m_Allocator);
    EXPECT_EQ(mask->m_BoolCount + mask->m_IntCount + mask->m_FloatCount + mask->m_PositionCount +
                  mask->m_QuaternionCount + mask->m_ScaleCount,
              0u);
    FillValueMask(*mask, true);
    FlipValueMask(*mask);
    UniteValueMask(*mask, *mask);
}

TEST_F(ValueArrayTest, MaskAlgebra)
{
    ValueMask* other = BuildValueMask(*m_Constant, m_Allocator);
    other->m_FloatValues[0] = true;
    IntersectValueMask(*m_Mask, *other);
    EXPECT_TRUE(m_Mask->m_FloatValues[0]);
    EXPECT_FALSE(m_Mask->m_IntValues[0]);
    FlipValueMask(*m_Mask);
    EXPECT_FALSE(m_Mask->m_FloatValues[0]);
    EXPECT_TRUE(m_Mask->m_ScaleValues[0]);
    UniteValueMask(*m_Mask, *other);
    EXPECT_TRUE(m_Mask->m_FloatValues[0]);
    AssignValueMask(*m_Mask, *other);
    EXPECT_FALSE(m_Mask->m_ScaleValues[0]);
}

// The mask algebra entry by entry over long masks (all but the last few entries in whole wide steps), against
// the truth tables: every flag byte that is not 0 reads as set, and every result is a 0 or a 1.
TEST_F(ValueArrayTest, MaskAlgebraOverLongMasksFollowsTheTruthTables)
{
    constexpr uint32_t kCount = 77;
    ValueArrayConstant* positions = BuildTypedValueConstant(kPositionType, kCount, m_Allocator);
    ValueMask* a = BuildValueMask(*positions, m_Allocator);
    ValueMask* b = BuildValueMask(*positions, m_Allocator);
    ASSERT_EQ(a->m_PositionCount, kCount);
    auto bytes = [](ValueMask* mask) { return reinterpret_cast<uint8_t*>(mask->m_PositionValues.Get()); };
    // Entry i of a and b: the four pairs of set and clear in turn, some set ones as bytes other than 1.
    auto fill = [&]
    {
        for (uint32_t i = 0; i < kCount; ++i)
        {
            bytes(a)[i] = (i & 1) ? uint8_t(1 + (i % 3) * 64) : 0;
            bytes(b)[i] = (i & 2) ? uint8_t(1 + (i % 5) * 2) : 0;
        }
    };
    struct Operation
    {
        const char* name;
        void (*apply)(ValueMask& a, const ValueMask& b);
        bool (*expected)(bool a, bool b);
    } operations[] = {
        {"unite", [](ValueMask& x, const ValueMask& y) { UniteValueMask(x, y); }, [](bool x, bool y) { return x || y; }},
        {"intersect", [](ValueMask& x, const ValueMask& y) { IntersectValueMask(x, y); },
         [](bool x, bool y) { return x && y; }},
        {"flip", [](ValueMask& x, const ValueMask&) { FlipValueMask(x); }, [](bool x, bool) { return !x; }},
    };
    for (const Operation& operation : operations)
    {
        SCOPED_TRACE(operation.name);
        fill();
        operation.apply(*a, *b);
        for (uint32_t i = 0; i < kCount; ++i)
            EXPECT_EQ(int(bytes(a)[i]), int(operation.expected((i & 1) != 0, (i & 2) != 0))) << "entry " << i;
        for (uint32_t i = 0; i < kCount; ++i)
            EXPECT_EQ(bytes(b)[i] != 0, (i & 2) != 0) << "the other mask is left as it was, entry " << i;
    }
}

// The layer's finishing pass over long masks: the mask kept where the limit is set too (all of it without a
// limit), the complement set exactly where the result is clear; flag bytes other than 0 read as set.
TEST_F(ValueArrayTest, LimitValueMaskKeepsTheLimitedFlagsAndSetsTheirComplement)
{
    constexpr uint32_t kCount = 77;
    ValueArrayConstant* positions = BuildTypedValueConstant(kPositionType, kCount, m_Allocator);
    ValueMask* a = BuildValueMask(*positions, m_Allocator);
    ValueMask* limit = BuildValueMask(*positions, m_Allocator);
    ValueMask* complement = BuildValueMask(*positions, m_Allocator);
    auto bytes = [](ValueMask* mask) { return reinterpret_cast<uint8_t*>(mask->m_PositionValues.Get()); };
    for (const bool limited : {true, false})
    {
        SCOPED_TRACE(limited ? "limited" : "without a limit");
        for (uint32_t i = 0; i < kCount; ++i)
        {
            bytes(a)[i] = (i & 1) ? uint8_t(1 + (i % 3) * 64) : 0;
            bytes(limit)[i] = (i & 2) ? uint8_t(1 + (i % 5) * 2) : 0;
            bytes(complement)[i] = uint8_t(i % 7 == 0 ? 1 : 0); // whatever it held before
        }
        LimitValueMask(*a, limited ? limit : nullptr, *complement);
        for (uint32_t i = 0; i < kCount; ++i)
        {
            const bool kept = (i & 1) != 0 && (!limited || (i & 2) != 0);
            EXPECT_EQ(int(bytes(a)[i]), kept ? 1 : 0) << "entry " << i;
            EXPECT_EQ(int(bytes(complement)[i]), kept ? 0 : 1) << "entry " << i;
        }
    }
}

// A masked copy over long arrays copies the selected values alone, among runs of eight clear flags and runs
// with a single flag set.
TEST_F(ValueArrayTest, MaskedCopyOverLongArraysCopiesTheSelectedValuesAlone)
{
    constexpr uint32_t kCount = 41;
    ValueArrayConstant* positions = BuildTypedValueConstant(kPositionType, kCount, m_Allocator);
    ValueArray* source = BuildValueArray(*positions, m_Allocator);
    ValueArray* destination = BuildValueArray(*positions, m_Allocator);
    ValueMask* mask = BuildValueMask(*positions, m_Allocator);
    auto selected = [](uint32_t i) { return i == 9 || i == 23 || (i >= 32 && i % 3 == 0) || i == 40; };
    for (uint32_t i = 0; i < kCount; ++i)
    {
        source->m_PositionValues[i] = float4(float(i), 1.0f, 2.0f, 3.0f);
        destination->m_PositionValues[i] = float4(-1.0f, -1.0f, -1.0f, -1.0f);
        mask->m_PositionValues[i] = selected(i);
    }
    AssignValueArrayMasked(*source, *destination, *mask);
    for (uint32_t i = 0; i < kCount; ++i)
        EXPECT_EQ(destination->m_PositionValues[i],
                  selected(i) ? float4(float(i), 1.0f, 2.0f, 3.0f) : float4(-1.0f, -1.0f, -1.0f, -1.0f))
            << "entry " << i;
}

TEST_F(ValueArrayTest, GatherAndScatterFollowTheMapAndSkipMismatches)
{
    ValueArray* source = Make();
    ValueArray* destination = Make();
    source->m_FloatValues[0] = 7.5f;
    source->m_IntValues[0] = 9;
    source->m_BoolValues[1] = true;
    // Destination float <- source float, destination int <- source float (kinds differ: skipped),
    // trigger <- trigger, kind 5 <- kind 5 (no array: skipped).
    const int32_t map[8] = {0, 0, -1, -1, -1, -1, 6, 7};
    GatherValues(*m_Constant, *source, *m_Constant, *destination, map);
    EXPECT_EQ(destination->m_FloatValues[0], 7.5f);
    EXPECT_EQ(destination->m_IntValues[0], 0);
    EXPECT_TRUE(destination->m_BoolValues[1]);
    ValueArray* scattered = Make();
    const int32_t toInt[8] = {-1, 1, -1, -1, -1, -1, -1, -1};
    ScatterValues(*m_Constant, *source, *m_Constant, *scattered, toInt);
    EXPECT_EQ(scattered->m_IntValues[0], 9);
}

TEST_F(ValueArrayTest, AssignCopiesTheCommonPrefixAndMaskedCopiesSelectedValues)
{
    ValueArray* source = Make();
    ValueArrayConstant* twoFloats = BuildTypedValueConstant(kFloatType, 2, m_Allocator);
    ValueArray* wide = BuildValueArray(*twoFloats, m_Allocator);
    wide->m_FloatValues[0] = 1.0f;
    wide->m_FloatValues[1] = 2.0f;
    source->m_FloatValues[0] = 5.0f;
    AssignValueArray(*source, *wide);
    EXPECT_EQ(wide->m_FloatValues[0], 5.0f);
    EXPECT_EQ(wide->m_FloatValues[1], 2.0f);

    ValueArray* destination = Make();
    source->m_PositionValues[0] = float4(1, 2, 3, 4);
    source->m_IntValues[0] = 4;
    source->m_BoolValues[0] = true;
    m_Mask->m_IntValues[0] = false;
    AssignValueArrayMasked(*source, *destination, *m_Mask);
    EXPECT_EQ(destination->m_PositionValues[0], float4(1, 2, 3, 4));
    EXPECT_EQ(destination->m_IntValues[0], 0);
    EXPECT_FALSE(destination->m_BoolValues[0]); // the mask has no bool entries
}

TEST_F(ValueArrayTest, MixValueArraysWeighsInputsAndDefaults)
{
    ValueArray* defaults = Make();
    ValueArray* a = Make();
    ValueArray* b = Make();
    ValueArray* out = Make();
    defaults->m_PositionValues[0] = float4(10, 10, 10, 10);
    defaults->m_FloatValues[0] = 10.0f;
    a->m_PositionValues[0] = float4(1, 2, 3, 4);
    a->m_FloatValues[0] = 2.0f;
    a->m_ScaleValues[0] = float4(2, 2, 2, 2);
    a->m_IntValues[0] = 1;
    b->m_IntValues[0] = 2;
    const ValueArray* one[] = {a};
    const float w03[] = {0.3f};
    MixValueArrays(defaults, *out, one, w03, 1, *m_Mask);
    EXPECT_FLOAT_EQ(out->m_PositionValues[0].x, 0.3f * 1 + 0.7f * 10);
    EXPECT_FLOAT_EQ(out->m_FloatValues[0], 0.3f * 2 + 0.7f * 10);
    EXPECT_FLOAT_EQ(out->m_ScaleValues[0].y, 0.3f * 2 + 0.7f * 1);
    EXPECT_EQ(out->m_IntValues[0], 1);
    // Weights summing to 1.2 ignore the defaults.
    const ValueArray* two[] = {a, a};
    const float w12[] = {0.6f, 0.6f};
    MixValueArrays(defaults, *out, two, w12, 2, *m_Mask);
    EXPECT_FLOAT_EQ(out->m_PositionValues[0].z, 3.6f);
    // Equal weights: the first input's int.
    const ValueArray* ab[] = {b, a};
    const float equal[] = {0.5f, 0.5f};
    MixValueArrays(nullptr, *out, ab, equal, 2, *m_Mask);
    EXPECT_EQ(out->m_IntValues[0], 2);
    // q and -q at 0.5 each: q, not zero.
    const float h = std::sqrt(0.5f);
    a->m_QuaternionValues[0] = float4(0, h, 0, h);
    b->m_QuaternionValues[0] = float4(0, -h, 0, -h);
    MixValueArrays(nullptr, *out, ab, equal, 2, *m_Mask);
    EXPECT_NEAR(std::fabs(out->m_QuaternionValues[0].y), h, 1e-6f);
    EXPECT_NEAR(out->m_QuaternionValues[0].y, out->m_QuaternionValues[0].w, 1e-6f);
    // All weights 0 and no defaults: the identity rotation.
    const float zero[] = {0.0f, 0.0f};
    MixValueArrays(nullptr, *out, ab, zero, 2, *m_Mask);
    EXPECT_EQ(out->m_QuaternionValues[0], float4(0, 0, 0, 1));
}

TEST_F(ValueArrayTest, MixLayerValues)
{
    ValueArray* defaults = Make();
    ValueArray* layer = Make();
    ValueArray* out = Make();
    ValueMask* untouched = BuildValueMask(*m_Constant, m_Allocator);
    FillValueMask(*untouched, true);
    defaults->m_IntValues[0] = 3;
    defaults->m_FloatValues[0] = 1.0f;
    layer->m_IntValues[0] = 8;
    layer->m_FloatValues[0] = 5.0f;
    layer->m_PositionValues[0] = float4(4, 0, 0, 0);
    // Weight exactly 0.5 keeps the base int: untouched, so the default.
    MixLayerValues(*defaults, *layer, *m_Mask, false, *out, *untouched, 0.5f);
    EXPECT_EQ(out->m_IntValues[0], 3);
    EXPECT_FLOAT_EQ(out->m_FloatValues[0], 0.5f * 5 + 0.5f * 1);
    EXPECT_FLOAT_EQ(out->m_PositionValues[0].x, 2.0f);
    EXPECT_FALSE(untouched->m_IntValues[0]);
    // Touched now: the base is the output.
    MixLayerValues(*defaults, *layer, *m_Mask, false, *out, *untouched, 0.51f);
    EXPECT_EQ(out->m_IntValues[0], 8);
    EXPECT_FLOAT_EQ(out->m_PositionValues[0].x, 2.0f + 0.51f * 2.0f);
    // Additive: base + w v.
    MixLayerValues(*defaults, *layer, *m_Mask, true, *out, *untouched, 0.25f);
    EXPECT_FLOAT_EQ(out->m_FloatValues[0], (0.51f * 5 + 0.49f * 3) + 0.25f * 5);
    // Weight 1 or more writes the layer unchanged.
    MixLayerValues(*defaults, *layer, *m_Mask, false, *out, *untouched, 1.5f);
    EXPECT_EQ(out->m_PositionValues[0], float4(4, 0, 0, 0));
    EXPECT_EQ(out->m_FloatValues[0], 5.0f);
}

TEST_F(ValueArrayTest, DeltasAgainstAReference)
{
    ValueArray* reference = Make();
    ValueArray* values = Make();
    const float h = std::sqrt(0.5f);
    reference->m_PositionValues[0] = float4(1, 1, 1, 1);
    reference->m_QuaternionValues[0] = float4(0, h, 0, h);
    values->m_PositionValues[0] = float4(3, 2, 1, 0);
    values->m_QuaternionValues[0] = float4(0, 1, 0, 0); // 180 degrees about y
    MakeValueDelta(*reference, *values, *m_Mask);
    EXPECT_EQ(values->m_PositionValues[0], float4(2, 1, 0, -1));
    EXPECT_NEAR(values->m_QuaternionValues[0].y, h, 1e-6f); // the remaining 90 degrees
    EXPECT_NEAR(values->m_QuaternionValues[0].w, h, 1e-6f);

    ValueArray* out = Make();
    ValueArray* a = Make();
    ValueArray* b = Make();
    a->m_FloatValues[0] = 4.0f;
    b->m_FloatValues[0] = 1.0f;
    out->m_FloatValues[0] = 10.0f;
    a->m_QuaternionValues[0] = float4(0, 1, 0, 0);
    ApplyValueDelta(*a, *b, *out, *m_Mask, 0.5f);
    EXPECT_FLOAT_EQ(out->m_FloatValues[0], 11.5f);
    // A 180-degree delta has no scalar part: weighting its vector part leaves it whole after normalising.
    EXPECT_NEAR(out->m_QuaternionValues[0].y, 1.0f, 1e-6f);
    EXPECT_NEAR(out->m_QuaternionValues[0].w, 0.0f, 1e-6f);
}

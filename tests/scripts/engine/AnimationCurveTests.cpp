// AnimationCurve from scripts: curves made from keys evaluate as the engine's Hermite segments with the
// clamping infinity modes (values worked by hand), an empty curve, the keys read back as a new array on
// every read, and Keyframe's constructors.
#include "EngineScriptFixture.h"
#include "tests/support/ManagedExceptions.h"

// The file's own names, kept apart from the other test files of its batch.
namespace engine_animation_curve_tests
{

namespace
{

using zentu::vm::ManagedArray;
using Key = VornaEngine_Keyframe_t;

ManagedArray* Keys(std::initializer_list<Key> keys)
{
    ManagedArray* array = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Keyframe), static_cast<int32_t>(keys.size()));
    int32_t i = 0;
    for (const Key& key : keys)
        *static_cast<Key*>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(Key), i++)) = key;
    return array;
}

Key KeyAt(ManagedArray* keys, int32_t i)
{
    return *static_cast<Key*>(zentu::vm::ZentuArrayGetElementAddress(keys, sizeof(Key), i));
}

TEST_F(EngineScriptTest, CurvesEvaluateTheirSegmentsAndClampOutsideTheirKeys)
{
    // (0, 0) to (1, 1) with flat tangents is the smoothstep 3t^2 - 2t^3; then a flat hold to (2, 1), then a
    // straight line down to (3, 0) (tangents -1 on both sides of that segment).
    auto* curve = New_VornaEngine_AnimationCurve_VornaEngine_KeyframeArray(
        Keys({{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 1, 0, -1}, {3, 0, -1, 0}}));
    const struct
    {
        float time;
        float value;
    } table[] = {{0.0f, 0.0f},  {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {1.0f, 1.0f}, {1.5f, 1.0f},
                 {2.5f, 0.5f},  {3.0f, 0.0f},      {-4.0f, 0.0f}, {9.0f, 0.0f}};
    for (const auto& row : table)
        EXPECT_NEAR(Call_VornaEngine_AnimationCurve_Evaluate_Single(curve, row.time), row.value, 1e-6f) << row.time;
}

TEST_F(EngineScriptTest, AnEmptyCurveHasNoKeysAndTheKeysAreANewArrayOnEveryRead)
{
    auto* empty = New_VornaEngine_AnimationCurve();
    ManagedArray* none = Call_VornaEngine_AnimationCurve_get_keys(empty);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->length, 0u);
    EXPECT_EQ(Call_VornaEngine_AnimationCurve_Evaluate_Single(empty, 0.5f), 0.0f);

    auto* curve = New_VornaEngine_AnimationCurve_VornaEngine_KeyframeArray(Keys({{0.5f, 2, 3, 4}, {1.5f, -1, 0, 0}}));
    ManagedArray* first = Call_VornaEngine_AnimationCurve_get_keys(curve);
    ManagedArray* second = Call_VornaEngine_AnimationCurve_get_keys(curve);
    ASSERT_EQ(first->length, 2u);
    EXPECT_NE(first, second);
    // Changing a read copy leaves the curve as it was.
    static_cast<Key*>(zentu::vm::ZentuArrayGetElementAddress(first, sizeof(Key), 0))->m_Value = 100;
    EXPECT_EQ(KeyAt(second, 0).m_Value, 2);
    EXPECT_EQ(Call_VornaEngine_AnimationCurve_Evaluate_Single(curve, 0.5f), 2);
    const Key last = KeyAt(second, 1);
    EXPECT_EQ(last.m_Time, 1.5f);
    EXPECT_EQ(last.m_Value, -1);
}

TEST_F(EngineScriptTest, KeysAreSortedByTimeAndAReleasedCurveRaises)
{
    auto* curve = New_VornaEngine_AnimationCurve_VornaEngine_KeyframeArray(
        Keys({{2, 20, 0, 0}, {0, 0, 0, 0}, {1, 10, 0, 0}}));
    ManagedArray* keys = Call_VornaEngine_AnimationCurve_get_keys(curve);
    ASSERT_EQ(keys->length, 3u);
    for (int32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(KeyAt(keys, i).m_Time, static_cast<float>(i));
        EXPECT_EQ(KeyAt(keys, i).m_Value, 10.0f * static_cast<float>(i));
    }
    EXPECT_EQ(Call_VornaEngine_AnimationCurve_Evaluate_Single(curve, 1.0f), 10.0f);
    Call_VornaEngine_AnimationCurve_Cleanup(curve);
    EXPECT_EQ(test_support::RaisedBy([&] { Call_VornaEngine_AnimationCurve_Evaluate_Single(curve, 0.5f); }),
              "NullReferenceException: GetRef");
    EXPECT_EQ(test_support::RaisedBy([&] { Call_VornaEngine_AnimationCurve_get_keys(curve); }),
              "NullReferenceException: GetRef");
    // Releasing again does nothing.
    Call_VornaEngine_AnimationCurve_Cleanup(curve);
}

TEST_F(EngineScriptTest, KeyframeConstructorsSetTheTangents)
{
    Key flat{};
    Call_VornaEngine_Keyframe_ctor_Single_Single(&flat, 2, 5);
    EXPECT_EQ(Call_VornaEngine_Keyframe_get_time(&flat), 2);
    EXPECT_EQ(Call_VornaEngine_Keyframe_get_value(&flat), 5);
    EXPECT_EQ(Call_VornaEngine_Keyframe_get_inTangent(&flat), 0);
    EXPECT_EQ(Call_VornaEngine_Keyframe_get_outTangent(&flat), 0);
    Key full{};
    Call_VornaEngine_Keyframe_ctor_Single_Single_Single_Single(&full, 1, 2, 3, 4);
    EXPECT_EQ(Call_VornaEngine_Keyframe_get_inTangent(&full), 3);
    EXPECT_EQ(Call_VornaEngine_Keyframe_get_outTangent(&full), 4);
}

} // namespace

} // namespace engine_animation_curve_tests

// Mathf: clamping, interpolation, rounding half to even, saturating integer conversions, the
// approximate comparison, angles, Repeat and PingPong-like wrapping, smoothing and the array forms.
#include <cmath>
#include <limits>

#include "EngineScriptFixture.h"
#include "libzentu/vm/GeneratedCode.h"
#include "libzentu/vm/Object.h"

// The file's own names, kept apart from the other test files of its batch.
namespace engine_mathf_tests
{

namespace
{

const float kNaN = std::numeric_limits<float>::quiet_NaN();
// Serves both as an input and, in the smoothing tests, as a speed limit that limits nothing.
const float kInf = std::numeric_limits<float>::infinity();

TEST_F(EngineScriptTest, ClampAndLerpEdges)
{
    EXPECT_EQ(Call_VornaEngine_Mathf_Clamp01_Single(1.5f), 1.0f);
    EXPECT_EQ(Call_VornaEngine_Mathf_Clamp01_Single(-0.5f), 0.0f);
    // NaN is neither below 0 nor above 1, so neither bound replaces it and it passes through.
    EXPECT_TRUE(std::isnan(Call_VornaEngine_Mathf_Clamp01_Single(kNaN)));
    // The lower bound is tested first.
    EXPECT_EQ(Call_VornaEngine_Mathf_Clamp_Single_Single_Single(5.0f, 10.0f, 0.0f), 10.0f);
    // The bounds are reversed here: 5 is below the lower bound 10, which is returned without
    // regard to the upper bound 0. Testing the upper bound first would give 0.
    EXPECT_EQ(Call_VornaEngine_Mathf_Clamp_Int32_Int32_Int32(5, 10, 0), 10);
    EXPECT_EQ(Call_VornaEngine_Mathf_Clamp_Int32_Int32_Int32(-7, -3, 3), -3);
    // The fraction is clamped to 1, so the result stops at 4 instead of running on to 5.
    EXPECT_EQ(Call_VornaEngine_Mathf_Lerp_Single_Single_Single(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_EQ(Call_VornaEngine_Mathf_Lerp_Single_Single_Single(2.0f, 4.0f, 0.25f), 2.5f);
    // The ends may be given in descending order: (2.5 - 10) / (0 - 10) = 0.75.
    EXPECT_EQ(Call_VornaEngine_Mathf_InverseLerp_Single_Single_Single(10.0f, 0.0f, 2.5f), 0.75f);
    // Equal ends would divide by zero, so the result is 0 whatever the value.
    EXPECT_EQ(Call_VornaEngine_Mathf_InverseLerp_Single_Single_Single(5.0f, 5.0f, 7.0f), 0.0f);
    // The raw fractions here and in the next check are 1.2 and -0.1, which clamp to 1 and 0.
    EXPECT_EQ(Call_VornaEngine_Mathf_InverseLerp_Single_Single_Single(0.0f, 10.0f, 12.0f), 1.0f);
    EXPECT_EQ(Call_VornaEngine_Mathf_InverseLerp_Single_Single_Single(0.0f, 10.0f, -1.0f), 0.0f);
}

TEST_F(EngineScriptTest, RoundingIsHalfToEvenAndConversionsSaturate)
{
    // A tie goes to the even neighbour, so 2.5 gives 2 while 3.5 gives 4, and the negative side
    // mirrors this. 2.4999 and -1.2 are not ties and go to the nearest integer.
    struct Case
    {
        float in;
        int32_t round;
    } rounds[] = {{0.5f, 0},   {1.5f, 2},   {2.5f, 2},    {3.5f, 4},  {-0.5f, 0},
                  {-2.5f, -2}, {-3.5f, -4}, {2.4999f, 2}, {-1.2f, -1}};
    for (const Case& c : rounds)
    {
        EXPECT_EQ(Call_VornaEngine_Mathf_RoundToInt_Single(c.in), c.round) << c.in;
        // Negative and positive zero compare equal, so for -0.5 this accepts a zero of either
        // sign.
        EXPECT_EQ(Call_VornaEngine_Mathf_Round_Single(c.in), static_cast<float>(c.round)) << c.in;
    }
    // Floor goes towards negative infinity, where a plain cast would cut -0.5 to 0.
    EXPECT_EQ(Call_VornaEngine_Mathf_FloorToInt_Single(-0.5f), -1);
    EXPECT_EQ(Call_VornaEngine_Mathf_CeilToInt_Single(-0.5f), 0);
    EXPECT_EQ(Call_VornaEngine_Mathf_CeilToInt_Single(1.0001f), 2);
    const int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
    // Converting an out-of-range float is undefined in C++, so results past either end, infinities
    // included, have to be pinned to the nearest int32 limit.
    EXPECT_EQ(Call_VornaEngine_Mathf_FloorToInt_Single(3e9f), kMax);
    EXPECT_EQ(Call_VornaEngine_Mathf_CeilToInt_Single(-3e9f), kMin);
    EXPECT_EQ(Call_VornaEngine_Mathf_RoundToInt_Single(kInf), kMax);
    EXPECT_EQ(Call_VornaEngine_Mathf_RoundToInt_Single(-kInf), kMin);
    // NaN lies towards neither limit, and converts to 0.
    EXPECT_EQ(Call_VornaEngine_Mathf_FloorToInt_Single(kNaN), 0);
    EXPECT_EQ(Call_VornaEngine_Mathf_RoundToInt_Single(kNaN), 0);
    // 2^31 is the first float past the range; the float below it still converts exactly.
    EXPECT_EQ(Call_VornaEngine_Mathf_FloorToInt_Single(2147483648.0f), kMax);
    // Floats just below 2^31 are 128 apart, which makes 2147483520 the largest one that fits.
    EXPECT_EQ(Call_VornaEngine_Mathf_FloorToInt_Single(2147483520.0f), 2147483520);
    // The lower limit is itself a float and lies within the range, unlike its positive
    // counterpart.
    EXPECT_EQ(Call_VornaEngine_Mathf_FloorToInt_Single(-2147483648.0f), kMin);
    // 2^31 has no int32 value, so the minimum comes back unchanged and negative. Callers cannot
    // rely on a result of at least 0.
    EXPECT_EQ(Call_VornaEngine_Mathf_Abs_Int32(kMin), kMin);
    EXPECT_EQ(Call_VornaEngine_Mathf_Abs_Int32(-5), 5);
}

TEST_F(EngineScriptTest, ApproximatelySignAndAngles)
{
    // Near 1 the tolerance lies between roughly one and two millionths: the first pair differs by
    // about 0.95 millionths, the second by about 2.
    EXPECT_TRUE(Call_VornaEngine_Mathf_Approximately_Single_Single(1.0f, 1.0000009f));
    EXPECT_FALSE(Call_VornaEngine_Mathf_Approximately_Single_Single(1.0f, 1.000002f));
    // Against zero a tiny absolute tolerance applies, with its edge between 9e-38 and 1e-37.
    EXPECT_TRUE(Call_VornaEngine_Mathf_Approximately_Single_Single(0.0f, 9e-38f));
    EXPECT_FALSE(Call_VornaEngine_Mathf_Approximately_Single_Single(0.0f, 1e-37f));
    EXPECT_FALSE(Call_VornaEngine_Mathf_Approximately_Single_Single(kNaN, kNaN));
    EXPECT_FALSE(Call_VornaEngine_Mathf_Approximately_Single_Single(kInf, kInf)); // inf - inf is NaN

    // Negative zero counts as at least zero and gives 1. NaN fails that comparison and falls to
    // -1, so 0 is not among the results here.
    EXPECT_EQ(Call_VornaEngine_Mathf_Sign_Single(-0.0f), 1.0f);
    EXPECT_EQ(Call_VornaEngine_Mathf_Sign_Single(kNaN), -1.0f);
    EXPECT_EQ(Call_VornaEngine_Mathf_Sign_Single(-3.0f), -1.0f);

    // The difference is wrapped to the shorter way round: 10 - 350 = -340, plus 360 gives 20. A
    // half turn stays at +180, also when a full turn is added to it, as with 540.
    EXPECT_EQ(Call_VornaEngine_Mathf_DeltaAngle_Single_Single(350.0f, 10.0f), 20.0f);
    EXPECT_EQ(Call_VornaEngine_Mathf_DeltaAngle_Single_Single(10.0f, 350.0f), -20.0f);
    EXPECT_EQ(Call_VornaEngine_Mathf_DeltaAngle_Single_Single(0.0f, 180.0f), 180.0f);
    EXPECT_EQ(Call_VornaEngine_Mathf_DeltaAngle_Single_Single(0.0f, 540.0f), 180.0f);
    // Wraps by taking off whole lengths rounded down, so a negative input still lands in range: -1
    // - (-1 * 3) = 2. An exact multiple, such as 7.5 of 2.5, gives 0 and not the length.
    EXPECT_EQ(Call_VornaEngine_Mathf_Repeat_Single_Single(-1.0f, 3.0f), 2.0f);
    EXPECT_EQ(Call_VornaEngine_Mathf_Repeat_Single_Single(7.5f, 2.5f), 0.0f);
    // A zero length divides by zero, and infinity times 0 is NaN.
    EXPECT_TRUE(std::isnan(Call_VornaEngine_Mathf_Repeat_Single_Single(1.0f, 0.0f)));

    EXPECT_EQ(Call_VornaEngine_Mathf_Log_Single_Single(8.0f, 2.0f), 3.0f);
    // The logarithm of 1 is 0 and that of 0.5 is negative, so their quotient is -0. The sign bit
    // is read because an equality check could not tell the two zeros apart.
    EXPECT_FALSE(std::signbit(Call_VornaEngine_Mathf_Log_Single_Single(1.0f, 0.5f))); // -0 comes back as +0
    EXPECT_EQ(Call_VornaEngine_Mathf_Pow_Single_Single(2.0f, 10.0f), 1024.0f);
    // The expected value is computed in double and then narrowed; a float computation could differ
    // in the last bit.
    EXPECT_EQ(Call_VornaEngine_Mathf_Sin_Single(1.0f), static_cast<float>(std::sin(1.0)));
    EXPECT_EQ(Call_VornaEngine_Mathf_Atan2_Single_Single(1.0f, -1.0f), static_cast<float>(std::atan2(1.0, -1.0)));
}

TEST_F(EngineScriptTest, SmoothDampStopsExactlyAtAPassedTarget)
{
    // A zero smoothing time behaves as 1e-4.
    float velocityZero = 0.0f, velocityMinimum = 0.0f;
    // The last three arguments are smoothing time, speed limit and time step. The velocity is
    // updated through its pointer, so each call needs its own, or the second would start from the
    // first one's result.
    const float fromZero = Call_VornaEngine_Mathf_SmoothDamp_Single_Single_SingleRef_Single_Single_Single(
        0.0f, 10.0f, &velocityZero, 0.0f, kInf, 0.02f);
    const float fromMinimum = Call_VornaEngine_Mathf_SmoothDamp_Single_Single_SingleRef_Single_Single_Single(
        0.0f, 10.0f, &velocityMinimum, 0.0001f, kInf, 0.02f);
    EXPECT_EQ(Bits(fromZero), Bits(fromMinimum));
    EXPECT_EQ(Bits(velocityZero), Bits(velocityMinimum));
    // The step is 200 smoothing times long, so the value all but arrives, yet stays short of the
    // target.
    EXPECT_GT(fromZero, 9.99f);
    EXPECT_LT(fromZero, 10.0f);

    // A velocity of 1000 towards the target carries the step past it (to about 82): target and velocity 0.
    float velocity = 1000.0f;
    EXPECT_EQ(Call_VornaEngine_Mathf_SmoothDamp_Single_Single_SingleRef_Single_Single_Single(0.0f, 10.0f, &velocity,
                                                                                             1.0f, kInf, 0.1f),
              10.0f);
    // Clearing the velocity keeps a following step from carrying the value on past the target.
    EXPECT_EQ(velocity, 0.0f);
    // A slow approach moves part of the way and keeps a velocity towards the target.
    velocity = 0.0f;
    const float step = Call_VornaEngine_Mathf_SmoothDamp_Single_Single_SingleRef_Single_Single_Single(
        0.0f, 10.0f, &velocity, 1.0f, kInf, 0.1f);
    EXPECT_GT(step, 0.0f);
    EXPECT_LT(step, 10.0f);
    EXPECT_GT(velocity, 0.0f);
    // The speed limit caps the change at maxSpeed * smoothTime.
    velocity = 0.0f;
    // The cap is 1 * 1 = 1, so even a step of 10 seconds covers at most 1 of the 100 units.
    EXPECT_LE(Call_VornaEngine_Mathf_SmoothDamp_Single_Single_SingleRef_Single_Single_Single(0.0f, 100.0f, &velocity,
                                                                                             1.0f, 1.0f, 10.0f),
              1.0f);
    // The angle form damps towards the nearer way round: from 350 towards 10 goes up past 360 and is not
    // wrapped.
    velocity = 1000.0f;
    // The nearer way from 350 to 10 is +20, so the target becomes 370. The high velocity
    // overshoots it, and the result stops exactly there.
    EXPECT_EQ(Call_VornaEngine_Mathf_SmoothDampAngle_Single_Single_SingleRef_Single_Single_Single(
                  350.0f, 10.0f, &velocity, 1.0f, kInf, 0.1f),
              370.0f);
}

TEST_F(EngineScriptTest, MinAndMaxOfArrays)
{
    auto* klass = zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Single);
    zentu::vm::ManagedArray* empty = zentu::vm::ZentuArrayNewFromElementClass(klass, 0);
    // An empty array gives 0 rather than an exception, so a caller cannot tell it from an array
    // whose result is 0.
    EXPECT_EQ(Call_VornaEngine_Mathf_Min_SingleArray(empty), 0.0f);
    EXPECT_EQ(Call_VornaEngine_Mathf_Max_SingleArray(empty), 0.0f);
    zentu::vm::ManagedArray* values = zentu::vm::ZentuArrayNewFromElementClass(klass, 4);
    // The NaN comes after the first element, where it loses each comparison and is passed over,
    // leaving -2 and 7 as the results.
    const float items[] = {3.0f, kNaN, -2.0f, 7.0f};
    for (int32_t i = 0; i < 4; ++i)
        *static_cast<float*>(zentu::vm::ZentuArrayGetElementAddress(values, sizeof(float), i)) = items[i];
    EXPECT_EQ(Call_VornaEngine_Mathf_Min_SingleArray(values), -2.0f);
    EXPECT_EQ(Call_VornaEngine_Mathf_Max_SingleArray(values), 7.0f);
    // A null array raises an exception, unlike an empty one. Finding the name at position 0 checks
    // just the start of the text, so the message after it may vary.
    EXPECT_EQ(Raised([] { Call_VornaEngine_Mathf_Min_SingleArray(nullptr); }).rfind("NullReferenceException", 0), 0u);
}

} // namespace

} // namespace engine_mathf_tests

// Vector2, Vector3 and Vector4: arithmetic against the engine's Vector3f bit for bit, the approximate and
// exact equalities, hashes, normalisation at the threshold, clamped interpolation and the indexers.
#include <cmath>
#include <limits>

#include "EngineScriptFixture.h"

// The file's own names, kept apart from the other test files of its batch.
namespace engine_vector_tests
{

namespace
{

// NaN compares equal to nothing, itself included, so results that may hold it are checked with
// std::isnan or against a stated outcome.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

V3 Make(float x, float y, float z) { return V3{x, y, z}; }

const V3 kVectors[] = {{1.0f, 2.0f, 3.0f},   {0.1f, -0.7f, 1e-3f}, {123.456f, -7.25f, 0.333f},
                       {-1e-7f, 3e5f, 2.5f}, {0.0f, -0.0f, 1.0f},  {1e20f, 1e-20f, -4.0f}};

TEST_F(EngineScriptTest, Vector3ArithmeticMatchesTheEngineBitForBit)
{
    // Both loops walk the whole table, so 6 vectors give 36 ordered pairs. Order matters because
    // the cross product and the subtraction change sign when the sides are swapped, and a vector
    // paired with itself covers the zero distance.
    for (const V3& a : kVectors)
        for (const V3& b : kVectors)
        {
            // Puts the current pair into a failure message, which otherwise would not tell which
            // pair broke.
            SCOPED_TRACE(testing::Message() << "(" << a.x << "," << a.y << "," << a.z << ") with (" << b.x << "," << b.y
                                            << "," << b.z << ")");
            // Bit patterns are compared, not values: == would take 0.0f and -0.0f as equal and
            // would reject two identical NaN results.
            EXPECT_SAME_BITS3(Call_VornaEngine_Vector3_Cross_VornaEngine_Vector3_VornaEngine_Vector3(a, b),
                              Cross(Native(a), Native(b)));
            EXPECT_EQ(Bits(Call_VornaEngine_Vector3_Dot_VornaEngine_Vector3_VornaEngine_Vector3(a, b)),
                      Bits(Dot(Native(a), Native(b))));
            EXPECT_SAME_BITS3(Call_VornaEngine_Vector3_op_Addition_VornaEngine_Vector3_VornaEngine_Vector3(a, b),
                              Native(a) + Native(b));
            EXPECT_SAME_BITS3(Call_VornaEngine_Vector3_op_Subtraction_VornaEngine_Vector3_VornaEngine_Vector3(a, b),
                              Native(a) - Native(b));
            EXPECT_SAME_BITS3(Call_VornaEngine_Vector3_Scale_VornaEngine_Vector3_VornaEngine_Vector3(a, b),
                              Scale(Native(a), Native(b)));
            // The native side spells the distance out as the magnitude of a - b, so the managed
            // method must match that sequence of roundings and not just the mathematical result.
            EXPECT_EQ(Bits(Call_VornaEngine_Vector3_Distance_VornaEngine_Vector3_VornaEngine_Vector3(a, b)),
                      Bits(Magnitude(Native(a) - Native(b))));
        }
    // Works on a copy, so the instance calls get the address of a local value and the table stays
    // as it is.
    for (V3 a : kVectors)
    {
        EXPECT_SAME_BITS3(Call_VornaEngine_Vector3_op_Multiply_VornaEngine_Vector3_Single(a, 0.37f), Native(a) * 0.37f);
        EXPECT_EQ(Bits(Call_VornaEngine_Vector3_get_magnitude(&a)), Bits(Magnitude(Native(a))));
        EXPECT_EQ(Bits(Call_VornaEngine_Vector3_get_sqrMagnitude(&a)), Bits(SqrMagnitude(Native(a))));
        EXPECT_SAME_BITS3(Call_VornaEngine_Vector3_get_normalized(&a), Normalize(Native(a)));
    }
}

TEST_F(EngineScriptTest, NormalisationStopsAtTheThreshold)
{
    // A vector must be longer than 0.00001 to be scaled. This one sits at the limit and gives
    // zero, while 0.0000101f, just past it, gives a unit vector.
    V3 atThreshold = Make(0.00001f, 0.0f, 0.0f);
    EXPECT_SAME_BITS3(Call_VornaEngine_Vector3_Normalize_VornaEngine_Vector3(atThreshold), Make(0.0f, 0.0f, 0.0f));
    EXPECT_SAME_BITS3(Call_VornaEngine_Vector3_Normalize_VornaEngine_Vector3(Make(0.0000101f, 0.0f, 0.0f)),
                      Make(1.0f, 0.0f, 0.0f));
    // The instance form changes the value in place.
    V3 v = Make(0.0f, 3.0f, 4.0f);
    Call_VornaEngine_Vector3_Normalize(&v);
    // The length is the square root of 9 + 16, so the components become 3 / 5 and 4 / 5.
    EXPECT_SAME_BITS3(v, Make(0.0f, 0.6f, 0.8f));
    // The length is about 0.0000099, just under the threshold, although the two components add up
    // to more than it.
    V2 small{0.000007f, 0.000007f};
    V2 normal = Call_VornaEngine_Vector2_get_normalized(&small);
    EXPECT_EQ(normal.x, 0.0f);
    V2 three{3.0f, 4.0f};
    EXPECT_EQ(Call_VornaEngine_Vector2_get_magnitude(&three), 5.0f);
}

TEST_F(EngineScriptTest, EqualityIsApproximateAndEqualsIsExact)
{
    // The operators compare the squared distance with 1e-10, the square of 0.00001. 3 and
    // 3.000001f lie about 9.5e-7 apart, squared about 9e-13, so they are equal; 0.000009 squared
    // is 8.1e-11, still below the limit.
    struct Case
    {
        V3 a, b;
        // Both results are listed because the operators are not opposites of each other for NaN:
        // that row expects false from each.
        bool equal, unequal;
    } cases[] = {
        {{1, 2, 3}, {1, 2, 3.000001f}, true, false},
        {{0, 0, 0}, {0.00001f, 0, 0}, false, true}, // the squared distance is the threshold itself
        {{0, 0, 0}, {0.000009f, 0, 0}, true, false},
        {{kNaN, 0, 0}, {kNaN, 0, 0}, false, false},
        {{0, 0, 0}, {-0.0f, 0, 0}, true, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Call_VornaEngine_Vector3_op_Equality_VornaEngine_Vector3_VornaEngine_Vector3(c.a, c.b), c.equal)
            << c.a.x << " " << c.b.x;
        EXPECT_EQ(Call_VornaEngine_Vector3_op_Inequality_VornaEngine_Vector3_VornaEngine_Vector3(c.a, c.b), c.unequal)
            << c.a.x << " " << c.b.x;
    }
    V3 nan = Make(kNaN, 1, 2);
    auto* boxedNaN = zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Vector3), &nan);
    // Equals finds a NaN equal to a NaN, where the == operator in the table above does not.
    EXPECT_TRUE(Call_VornaEngine_Vector3_Equals_Object(&nan, boxedNaN));
    V3 close = Make(1, 2, 3), closer = Make(1, 2, 3.000001f);
    auto* boxedCloser =
        zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Vector3), &closer);
    // The == operator takes this same pair as equal; Equals sees the difference in z.
    EXPECT_FALSE(Call_VornaEngine_Vector3_Equals_Object(&close, boxedCloser));
    // A boxed value of another type is never equal.
    V4 four{1, 2, 3, 0};
    auto* boxedFour = zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Vector4), &four);
    EXPECT_FALSE(Call_VornaEngine_Vector3_Equals_Object(&close, boxedFour));
    EXPECT_FALSE(Call_VornaEngine_Vector3_Equals_Object(&close, nullptr));

    V2 zero{0.0f, 0.0f}, negativeZero{-0.0f, 0.0f};
    auto* boxedNegativeZero =
        zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Vector2), &negativeZero);
    EXPECT_TRUE(Call_VornaEngine_Vector2_op_Equality_VornaEngine_Vector2_VornaEngine_Vector2(zero, negativeZero));
    EXPECT_TRUE(Call_VornaEngine_Vector2_Equals_Object(&zero, boxedNegativeZero));
    // The hash is built from bit patterns, and -0.0f has its sign bit set (0x80000000) while 0.0f
    // is all zeros. So these two hash apart although both comparisons call them equal.
    EXPECT_NE(Call_VornaEngine_Vector2_GetHashCode(&zero), Call_VornaEngine_Vector2_GetHashCode(&negativeZero));
}

TEST_F(EngineScriptTest, HashesCombineTheBitPatterns)
{
    // 1.0f is 0x3F800000, 2.0f 0x40000000, 3.0f 0x40400000, 4.0f 0x40800000.
    V2 v2{1.0f, 2.0f};
    // The bits of y enter shifted left by two: 0x40000000 loses its only set bit past the 32nd and
    // adds nothing, which leaves the bits of x.
    EXPECT_EQ(Call_VornaEngine_Vector2_GetHashCode(&v2), static_cast<int32_t>(0x3F800000u ^ 0x00000000u));
    V3 v3{1.0f, 2.0f, 3.0f};
    // z enters shifted right by two, so 0x40400000 becomes 0x10100000. The whole value is
    // 0x2F900000.
    EXPECT_EQ(static_cast<uint32_t>(Call_VornaEngine_Vector3_GetHashCode(&v3)),
              0x3F800000u ^ 0x00000000u ^ 0x10100000u);
    V4 negative{-1.0f, 0.0f, 0.0f, -2.0f};
    // -1.0f is 0xBF800000; -2.0f is 0xC0000000, shifted right with its sign: 0xE0000000.
    EXPECT_EQ(static_cast<uint32_t>(Call_VornaEngine_Vector4_GetHashCode(&negative)), 0xBF800000u ^ 0xE0000000u);
}

TEST_F(EngineScriptTest, LerpClampsAndIndexersCheckTheirRange)
{
    V2 a{0, 0}, b{10, 10};
    // The factor is held to the range 0 to 1, so 2 counts as 1 and gives b; unclamped it would
    // give 20.
    V2 past = Call_VornaEngine_Vector2_Lerp_VornaEngine_Vector2_VornaEngine_Vector2_Single(a, b, 2.0f);
    EXPECT_EQ(past.x, 10.0f);
    EXPECT_EQ(past.y, 10.0f);
    V3 from = Make(1, 2, 3), to = Make(5, 6, 7);
    // Unclamped, 1.7 would put x at 1 + 4 * 1.7 = 7.8, and -3 would put it at -11. Comparing bits
    // shows that the ends come back exactly.
    EXPECT_SAME_BITS3(Call_VornaEngine_Vector3_Lerp_VornaEngine_Vector3_VornaEngine_Vector3_Single(from, to, 1.7f), to);
    EXPECT_SAME_BITS3(Call_VornaEngine_Vector3_Lerp_VornaEngine_Vector3_VornaEngine_Vector3_Single(from, to, -3.0f),
                      from);
    EXPECT_SAME_BITS3(Call_VornaEngine_Vector3_Lerp_VornaEngine_Vector3_VornaEngine_Vector3_Single(from, to, 0.5f),
                      Make(3, 4, 5));

    V2 two{1, 2};
    V3 three = Make(1, 2, 3);
    // Raised runs the call and gives the exception as "Type: message". Index 2 is the first one
    // past the end of a Vector2, but valid for the Vector3 below.
    EXPECT_EQ(Raised([&] { Call_VornaEngine_Vector2_get_Item_Int32(&two, 2); }),
              "IndexOutOfRangeException: Invalid Vector2 index!");
    EXPECT_EQ(Call_VornaEngine_Vector3_get_Item_Int32(&three, 2), 3.0f);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_Vector3_set_Item_Int32_Single(&three, -1, 9.0f); }),
              "IndexOutOfRangeException: Invalid Vector3 index!");
    // The refused write must leave all three components untouched.
    EXPECT_SAME_BITS3(three, Make(1, 2, 3));
    V4 four{1, 2, 3, 4};
    Call_VornaEngine_Vector4_set_Item_Int32_Single(&four, 3, 8.0f);
    EXPECT_EQ(four.w, 8.0f);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_Vector4_get_Item_Int32(&four, 4); }),
              "IndexOutOfRangeException: Invalid Vector4 index!");
}

TEST_F(EngineScriptTest, ConversionsMinMaxAndTexts)
{
    // The last part of each conversion's name is its source type: a Vector2 widens with zeros, and
    // a Vector3 narrows by dropping z.
    V3 widened = Call_VornaEngine_Vector2_op_Implicit_VornaEngine_Vector2(V2{1, 2});
    EXPECT_SAME_BITS3(widened, Make(1, 2, 0));
    V2 narrowed = Call_VornaEngine_Vector2_op_Implicit_VornaEngine_Vector3(Make(1, 2, 3));
    EXPECT_EQ(narrowed.x, 1.0f);
    EXPECT_EQ(narrowed.y, 2.0f);
    V4 fromTwo = Call_VornaEngine_Vector4_op_Implicit_VornaEngine_Vector2(V2{5, 6});
    EXPECT_EQ(fromTwo.z, 0.0f);
    EXPECT_EQ(fromTwo.w, 0.0f);

    // A NaN on either side gives the second argument.
    V3 min = Call_VornaEngine_Vector3_Min_VornaEngine_Vector3_VornaEngine_Vector3(Make(kNaN, 1, 5), Make(2, kNaN, 4));
    // NaN < 2 is false, so x takes the second argument. In y the second argument is itself the
    // NaN, so the NaN comes through.
    EXPECT_EQ(min.x, 2.0f);
    EXPECT_TRUE(std::isnan(min.y));
    EXPECT_EQ(min.z, 4.0f);
    V3 max = Call_VornaEngine_Vector3_Max_VornaEngine_Vector3_VornaEngine_Vector3(Make(kNaN, 1, 5), Make(2, kNaN, 4));
    EXPECT_EQ(max.x, 2.0f);
    EXPECT_EQ(max.z, 5.0f);

    V3 text = Make(1.0f, -2.5f, 0.3f);
    // Without a format each component shows one decimal, even the whole number 1; "F2" applies to
    // each component in turn.
    EXPECT_EQ(Text(Call_VornaEngine_Vector3_ToString(&text)), "(1.0, -2.5, 0.3)");
    EXPECT_EQ(Text(Call_VornaEngine_Vector3_ToString_String(&text, zentu::vm::ZentuStringNewFromCString("F2"))),
              "(1.00, -2.50, 0.30)");
    V2 text2{0.5f, 3.0f};
    EXPECT_EQ(Text(Call_VornaEngine_Vector2_ToString(&text2)), "(0.5, 3.0)");
}

} // namespace

} // namespace engine_vector_tests

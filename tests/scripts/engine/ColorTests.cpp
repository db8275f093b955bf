// Color, Color32 and Gradient: clamped interpolation, scaling with alpha, the vector equality, the
// byte conversions with their clamping and truncation, and the gradient's native record.
#include <cmath>
#include <limits>

#include "EngineScriptFixture.h"

// The file's own names, kept apart from the other test files of its batch.
namespace engine_color_tests
{

namespace
{

using Color = VornaEngine_Color_t;
using Color32 = VornaEngine_Color32_t;

const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(EngineScriptTest, ColorLerpScaleAndEquality)
{
    const Color black = Call_VornaEngine_Color_get_black(), white = Call_VornaEngine_Color_get_white();
    const Color past = Call_VornaEngine_Color_Lerp_VornaEngine_Color_VornaEngine_Color_Single(black, white, 1.5f);
    EXPECT_EQ(past.r, 1.0f);
    EXPECT_EQ(past.a, 1.0f);
    const Color before = Call_VornaEngine_Color_Lerp_VornaEngine_Color_VornaEngine_Color_Single(black, white, -1.0f);
    EXPECT_EQ(before.g, 0.0f);
    const Color half = Call_VornaEngine_Color_op_Multiply_VornaEngine_Color_Single(white, 0.5f);
    EXPECT_EQ(half.r, 0.5f);
    EXPECT_EQ(half.a, 0.5f);

    EXPECT_TRUE(Call_VornaEngine_Color_op_Equality_VornaEngine_Color_VornaEngine_Color(Color{1, 0, 0, 1},
                                                                                       Color{1, 0, 0, 0.999999f}));
    EXPECT_FALSE(Call_VornaEngine_Color_op_Equality_VornaEngine_Color_VornaEngine_Color(Color{1, 0, 0, 1},
                                                                                        Color{1, 0, 0, 0.99f}));
    EXPECT_TRUE(Call_VornaEngine_Color_op_Inequality_VornaEngine_Color_VornaEngine_Color(Color{1, 0, 0, 1},
                                                                                         Color{1, 0, 0, 0.99f}));
    const Color nan{kNaN, 0, 0, 1};
    EXPECT_FALSE(Call_VornaEngine_Color_op_Equality_VornaEngine_Color_VornaEngine_Color(nan, nan));
    EXPECT_FALSE(Call_VornaEngine_Color_op_Inequality_VornaEngine_Color_VornaEngine_Color(nan, nan));

    Color gray = Call_VornaEngine_Color_get_gray(), grey = Call_VornaEngine_Color_get_grey();
    EXPECT_EQ(std::memcmp(&gray, &grey, sizeof gray), 0);
    const Color yellow = Call_VornaEngine_Color_get_yellow();
    EXPECT_EQ(yellow.g, 235.0f / 255.0f);
    EXPECT_EQ(yellow.b, 4.0f / 255.0f);
    // The hash is the four-component vector's.
    V4 asVector = Call_VornaEngine_Color_op_Implicit_VornaEngine_Color(gray);
    EXPECT_EQ(Call_VornaEngine_Color_GetHashCode(&gray), Call_VornaEngine_Vector4_GetHashCode(&asVector));
    Color text{1.0f, 0.5f, 0.25f, 1.0f};
    EXPECT_EQ(Text(Call_VornaEngine_Color_ToString(&text)), "RGBA(1.000, 0.500, 0.250, 1.000)");
}

TEST_F(EngineScriptTest, Color32ConversionsClampAndTruncate)
{
    const Color32 bytes = Call_VornaEngine_Color32_op_Implicit_VornaEngine_Color(Color{0.5f, 1.2f, -3.0f, kNaN});
    EXPECT_EQ(bytes.r, 127);
    EXPECT_EQ(bytes.g, 255);
    EXPECT_EQ(bytes.b, 0);
    EXPECT_EQ(bytes.a, 0);
    const Color32 more = Call_VornaEngine_Color32_op_Implicit_VornaEngine_Color(Color{0.999f, 1.0f, 1.5f, -0.1f});
    EXPECT_EQ(more.r, 254);
    EXPECT_EQ(more.g, 255);
    EXPECT_EQ(more.b, 255);
    EXPECT_EQ(more.a, 0);
    const Color back = Call_VornaEngine_Color32_op_Implicit_VornaEngine_Color32(Color32{127, 255, 0, 51});
    EXPECT_EQ(back.r, 127.0f / 255.0f);
    EXPECT_EQ(back.g, 1.0f);
    EXPECT_EQ(back.a, 0.2f);
    // One little-endian word reads r | g << 8 | b << 16 | a << 24.
    Color32 word{0x11, 0x22, 0x33, 0x44};
    uint32_t packed;
    std::memcpy(&packed, &word, sizeof packed);
    EXPECT_EQ(packed, 0x44332211u);
    EXPECT_EQ(Text(Call_VornaEngine_Color32_ToString(&word)), "RGBA(17, 34, 51, 68)");
}

TEST_F(EngineScriptTest, GradientOwnsItsNativeRecord)
{
    VornaEngine_Gradient_t* gradient = New_VornaEngine_Gradient();
    EXPECT_NE(gradient->m_Ptr, 0);
    Call_VornaEngine_Gradient_Cleanup(gradient);
    EXPECT_EQ(gradient->m_Ptr, 0);
    // A second clean-up (the finalizer after an explicit one) finds nothing to free.
    Call_VornaEngine_Gradient_Finalize(gradient);
    EXPECT_EQ(gradient->m_Ptr, 0);
}

} // namespace

} // namespace engine_color_tests

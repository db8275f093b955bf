// Input axes: key smoothing with snap and gravity, mouse and joystick axes, dead zones, inversion,
// the largest-magnitude query and the frame's key sets.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Input/InputAxis.h"

namespace
{
constexpr float kDt = 1.0f / 60.0f;

class InputAxisTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AddDefaultAxes(axes);
        AddSubmitCancelAxes(axes);
    }
    void Frame()
    {
        input.CombineJoysticks();
        for (InputAxis& axis : axes)
            axis.Advance(input, kDt);
    }
    InputAxis& Axis(int index) { return axes[index]; }

    InputFrameState input;
    std::vector<InputAxis> axes;
};

uint32_t Bits(float value)
{
    uint32_t bits;
    memcpy(&bits, &value, 4);
    return bits;
}

TEST_F(InputAxisTest, DefaultAxesTable)
{
    ASSERT_EQ(axes.size(), 18u);
    const char* kNames[] = {
        "Horizontal", "Vertical", "Fire1", "Fire2", "Fire3", "Jump", "Mouse X", "Mouse Y", "Mouse ScrollWheel",
        "Horizontal", "Vertical", "Fire1", "Fire2", "Fire3", "Jump", "Submit",  "Submit",  "Cancel"};
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(axes[i].m_Name, kNames[i]) << i;
    EXPECT_EQ(Axis(0).positiveKey, KeyCodeFromName("right"));
    EXPECT_EQ(Axis(0).altNegativeKey, KeyCodeFromName("a"));
    EXPECT_TRUE(Axis(0).snap);
    EXPECT_EQ(Axis(0).gravity, 3.0f);
    EXPECT_EQ(Bits(Axis(0).dead), 0x3A83126Fu);
    EXPECT_EQ(Axis(2).altPositiveKey, 323);
    EXPECT_EQ(Axis(2).sensitivity, 1000.0f);
    EXPECT_EQ(Axis(6).type, 1);
    EXPECT_EQ(Bits(Axis(6).sensitivity), 0x3DCCCCCDu);
    EXPECT_EQ(Axis(6).dead, 0.0f);
    EXPECT_EQ(Axis(8).axis, 2);
    EXPECT_EQ(Bits(Axis(9).dead), 0x3E428F5Cu);
    EXPECT_TRUE(Axis(10).invert);
    EXPECT_EQ(Axis(10).axis, 1);
    EXPECT_EQ(Axis(15).altPositiveKey, 330);
    EXPECT_EQ(Axis(16).positiveKey, KeyCodeFromName("enter"));
    EXPECT_EQ(Axis(17).altPositiveKey, 331);
}

TEST_F(InputAxisTest, HoldingRightRisesThenFallsAndSnaps)
{
    const int right = KeyCodeFromName("right");
    input.SetKeyPressed(right, true);
    Frame();
    EXPECT_NEAR(Axis(0).value, 0.05f, 1e-6f);
    EXPECT_EQ(Axis(0).rawValue, 1.0f);
    int frames = 1;
    while (Axis(0).value < 1.0f && frames < 100)
    {
        input.EndFrame();
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 20);
    input.SetKeyPressed(right, false);
    input.EndFrame();
    Frame();
    EXPECT_NEAR(Axis(0).value, 0.95f, 1e-5f);
    EXPECT_EQ(Axis(0).rawValue, 0.0f);
    input.SetKeyPressed(KeyCodeFromName("left"), true);
    Frame();
    EXPECT_EQ(Axis(0).value, 0.0f);
    EXPECT_EQ(Axis(0).rawValue, -1.0f);
}

TEST_F(InputAxisTest, BothDirectionsFreezeTheValue)
{
    input.SetKeyPressed(KeyCodeFromName("d"), true);
    Frame();
    Frame();
    const float held = Axis(0).value;
    input.SetKeyPressed(KeyCodeFromName("left"), true);
    Frame();
    EXPECT_EQ(Axis(0).value, held);
    EXPECT_EQ(Axis(0).rawValue, 0.0f);
    EXPECT_EQ(AxisRawValueOf(axes, "Horizontal"), 0.0f);
}

TEST_F(InputAxisTest, LargestMagnitudeWinsAmongEquallyNamedAxes)
{
    Frame();
    EXPECT_EQ(AxisValueOf(axes, "Horizontal"), 0.0f);
    input.SetJoystickAxisValue(1, 0, -0.6f);
    Frame();
    EXPECT_NEAR(AxisValueOf(axes, "Horizontal"), -(0.6f - 0.19f) / 0.81f, 1e-5f);
    input.SetKeyPressed(KeyCodeFromName("right"), true);
    Frame();
    EXPECT_NEAR(AxisValueOf(axes, "Horizontal"), -0.50617f, 1e-4f);
    EXPECT_EQ(AxisValueOf(axes, "nothing"), 0.0f);
    EXPECT_EQ(AxisValueOf(axes, "horizontal"), 0.0f);
}

TEST_F(InputAxisTest, JoystickDeadZoneAndInversion)
{
    input.SetJoystickAxisValue(2, 0, 0.1f);
    Frame();
    EXPECT_EQ(Axis(9).value, 0.0f);
    input.SetJoystickAxisValue(2, 0, 0.6f);
    input.SetJoystickAxisValue(2, 1, 0.6f);
    Frame();
    EXPECT_NEAR(Axis(9).value, 0.50617f, 1e-4f);
    EXPECT_NEAR(Axis(10).value, -0.50617f, 1e-4f);
    // Raw queries of non-key axes answer the processed value.
    EXPECT_NEAR(AxisRawValueOf(axes, "Vertical"), -0.50617f, 1e-4f);
    input.SetJoystickAxisValue(2, 0, 3.0f);
    Frame();
    EXPECT_EQ(Axis(9).value, 1.0f);
}

TEST_F(InputAxisTest, JoystickRowsCombineByMagnitudeLowerJoystickWinsTies)
{
    input.SetJoystickAxisValue(3, 4, 0.5f);
    input.SetJoystickAxisValue(5, 4, -0.5f);
    input.SetJoystickAxisValue(7, 4, 0.25f);
    input.CombineJoysticks();
    EXPECT_EQ(input.JoystickAxisValue(0, 4), 0.5f);
    EXPECT_EQ(input.JoystickAxisValue(12, 0), 0.0f);
    EXPECT_EQ(input.JoystickAxisValue(1, 20), 0.0f);
    EXPECT_EQ(input.JoystickAxisValue(-1, 0), 0.0f);
    input.SetJoystickAxisValue(12, 0, 1.0f);
    input.SetJoystickAxisValue(1, -1, 1.0f);
    input.CombineJoysticks();
    EXPECT_EQ(input.JoystickAxisValue(0, 0), 0.0f);
    // Row 0 is recomputed from the rows after every change, also one written to row 0 itself.
    input.SetJoystickAxisValue(0, 4, 0.9f);
    input.CombineJoysticks();
    EXPECT_EQ(input.JoystickAxisValue(0, 4), 0.5f);
    input.SetJoystickAxisValue(9, 4, -0.75f);
    input.CombineJoysticks();
    input.CombineJoysticks();
    EXPECT_EQ(input.JoystickAxisValue(0, 4), -0.75f);
    input.ClearAll();
    input.CombineJoysticks();
    EXPECT_EQ(input.JoystickAxisValue(0, 4), 0.0f);
}

TEST_F(InputAxisTest, MouseAxesScaleWithoutClamp)
{
    input.m_MouseDelta[0] = 40.0f;
    input.m_MouseDelta[1] = -5.0f;
    input.m_ScrollDelta[1] = 2.0f;
    Frame();
    EXPECT_NEAR(AxisValueOf(axes, "Mouse X"), 4.0f, 1e-5f);
    EXPECT_NEAR(AxisValueOf(axes, "Mouse Y"), -0.5f, 1e-6f);
    EXPECT_NEAR(AxisValueOf(axes, "Mouse ScrollWheel"), 0.2f, 1e-6f);
    input.EndFrame();
    Frame();
    EXPECT_EQ(AxisValueOf(axes, "Mouse X"), 0.0f);
}

TEST_F(InputAxisTest, KeyPressedAndReleasedWithinOneFrameStillMovesAxes)
{
    const int space = KeyCodeFromName("space");
    input.SetKeyPressed(space, true);
    input.SetKeyPressed(space, false);
    EXPECT_TRUE(input.IsKeyHeld(space));
    EXPECT_TRUE(input.IsKeyPressedThisFrame(space));
    EXPECT_TRUE(input.IsKeyReleasedThisFrame(space));
    Frame();
    EXPECT_EQ(AxisRawValueOf(axes, "Jump"), 1.0f);
    input.EndFrame();
    EXPECT_FALSE(input.IsKeyHeld(space));
    EXPECT_FALSE(input.IsKeyPressedThisFrame(space));
    EXPECT_FALSE(input.IsKeyReleasedThisFrame(space));
}

TEST_F(InputAxisTest, SubmitButtonOnlyInTheFrameTheKeyGoesDown)
{
    for (const char* key : {"return", "enter", "space", "joystick button 0"})
    {
        InputFrameState fresh;
        fresh.SetKeyPressed(KeyCodeFromName(key), true);
        EXPECT_TRUE(ButtonPressedThisFrameOf(axes, fresh, "Submit")) << key;
        fresh.EndFrame();
        fresh.SetKeyPressed(KeyCodeFromName(key), true);
        EXPECT_FALSE(ButtonPressedThisFrameOf(axes, fresh, "Submit")) << key;
        EXPECT_TRUE(fresh.IsKeyHeld(KeyCodeFromName(key)));
    }
    InputFrameState other;
    other.SetKeyPressed(KeyCodeFromName("escape"), true);
    EXPECT_FALSE(ButtonPressedThisFrameOf(axes, other, "Submit"));
    EXPECT_TRUE(ButtonPressedThisFrameOf(axes, other, "Cancel"));
}

TEST_F(InputAxisTest, EndFrameAndClearAll)
{
    input.m_MouseDelta[0] = 3.0f;
    input.m_ScrollDelta[0] = 1.0f;
    input.m_TypedText = "x";
    input.SetKeyPressed(10, true);
    input.EndFrame();
    EXPECT_EQ(input.m_MouseDelta[0], 0.0f);
    EXPECT_EQ(input.m_ScrollDelta[0], 0.0f);
    EXPECT_TRUE(input.m_TypedText.empty());
    EXPECT_TRUE(input.m_KeysHeld[10]);
    input.SetJoystickAxisValue(1, 1, 0.7f);
    input.SetKeyPressed(KeyCodeFromName("right"), true);
    Frame();
    ClearAxisValues(axes);
    input.ClearAll();
    EXPECT_EQ(AxisValueOf(axes, "Horizontal"), 0.0f);
    EXPECT_FALSE(input.IsKeyHeld(10));
    EXPECT_EQ(input.JoystickAxisValue(1, 1), 0.0f);
    // Out-of-range codes are ignored.
    input.SetKeyPressed(570, true);
    input.SetKeyPressed(-1, true);
    EXPECT_FALSE(input.IsKeyHeld(570));
}

TEST_F(InputAxisTest, GravityZeroLeavesValue)
{
    InputAxis axis("x");
    axis.value = 0.5f;
    axis.SettleTowardZero(1.0f);
    EXPECT_EQ(axis.value, 0.5f);
    axis.gravity = 3.0f;
    axis.SettleTowardZero(0.1f);
    EXPECT_NEAR(axis.value, 0.2f, 1e-6f);
    axis.SettleTowardZero(1.0f);
    EXPECT_EQ(axis.value, 0.0f);
    axis.value = -0.1f;
    axis.SettleTowardZero(1.0f);
    EXPECT_EQ(axis.value, 0.0f);
}
}

// The tween engine's curves: the 32 easing curves at a table of points worked from their formulas, their
// ends, the punch curve, the short-way angle interpolation, the Catmull-Rom spline and the path operations.
#include <cmath>

#include "GameScriptFixture.h"
#include "scripts/game/tween/TweenSupport.h"

namespace
{

using V3 = VornaEngine_Vector3_t;

// The helpers are static, so the lambdas handed to Raised can call them without capturing the test
// object.
class TweenCurveTest : public GameScriptTest
{
protected:
    // Copies the list into a new managed array in the same order, one element per point. An empty
    // list gives an array of length 0, which the path length test relies on.
    static zentu::vm::ManagedArray* Points(std::initializer_list<V3> points)
    {
        zentu::vm::ManagedArray* array = tween::NewArray(zentu::gen::kType_VornaEngine_Vector3, static_cast<int32_t>(points.size()));
        int32_t i = 0;
        for (V3 p : points)
            tween::At<V3>(array, i++) = p;
        return array;
    }
    // Takes the kind as a plain integer, so a test can also pass a value outside the table, such
    // as 32.
    static float Ease(int kind, float start, float end, float t)
    {
        return Call_Game_TweenDriver_Ease_Game_EaseKind_Single_Single_Single(kind, start, end, t);
    }
};

// One curve's expected values. A row is matched to its curve by kind alone, not by its position in
// the table.
struct EaseRow
{
    int kind;
    // Used only in failure messages, to show which row of the loop failed.
    const char* name;
    // QuadIn, for example, is 2 + 8·t²: 2 + 8·0.0625 = 2.5, 2 + 8·0.25 = 4 and 2 + 8·0.64 = 7.12.
    float at[3]; // from 2 to 10 at t = 0.25, 0.5 and 0.8
};

// Worked from each curve's formula with start 2 and end 10 (d = 8).
const EaseRow kEaseTable[] = {
    {0, "QuadIn", {2.5f, 4.0f, 7.12f}},
    {1, "QuadOut", {5.5f, 8.0f, 9.68f}},
    {2, "QuadInOut", {3.0f, 6.0f, 9.36f}},
    {3, "CubicIn", {2.125f, 3.0f, 6.096f}},
    {4, "CubicOut", {6.625f, 9.0f, 9.936f}},
    {5, "CubicInOut", {2.5f, 6.0f, 9.744f}},
    {6, "QuartIn", {2.03125f, 2.5f, 5.2768f}},
    {7, "QuartOut", {7.46875f, 9.5f, 9.9872f}},
    {8, "QuartInOut", {2.25f, 6.0f, 9.8976f}},
    {9, "QuintIn", {2.0078125f, 2.25f, 4.62144f}},
    {10, "QuintOut", {8.1015625f, 9.75f, 9.99744f}},
    {11, "QuintInOut", {2.125f, 6.0f, 9.95904f}},
    {12, "SineIn", {2.608964f, 4.343146f, 7.527864f}},
    {13, "SineOut", {5.061467f, 7.656854f, 9.608452f}},
    {14, "SineInOut", {3.171573f, 6.0f, 9.236068f}},
    {15, "ExpoIn", {2.044194f, 2.25f, 4.0f}},
    {16, "ExpoOut", {8.585786f, 9.75f, 9.96875f}},
    {17, "ExpoInOut", {2.125f, 6.0f, 9.9375f}},
    {18, "CircIn", {2.254033f, 3.071797f, 5.2f}},
    {19, "CircOut", {7.291503f, 8.928203f, 9.838367f}},
    {20, "CircInOut", {2.535898f, 6.0f, 9.666061f}},
    {21, "Linear", {4.0f, 6.0f, 8.4f}},
    {22, "Spring", {7.306694f, 10.40813f, 9.778861f}},
    {23, "BounceIn", {2.21875f, 3.875f, 7.58f}},
    {24, "BounceOut", {5.78125f, 8.125f, 9.52f}},
    {25, "BounceInOut", {2.9375f, 6.0f, 9.09f}},
    {26, "BackIn", {1.486908f, 1.29842f, 4.353582f}},
    {27, "BackOut", {8.539278f, 10.70158f, 10.3716f}},
    {28, "BackInOut", {1.202545f, 6.0f, 10.74045f}},
    {29, "ElasticIn", {1.955806f, 1.875f, 1.0f}},
    {30, "ElasticOut", {9.292893f, 10.125f, 10.01562f}},
    {31, "ElasticInOut", {1.9375f, 6.0f, 9.9375f}},
};

// The tolerance covers both the rounding of the table's decimals and the float arithmetic of the
// curve. Neighbouring floats near 10 are already about 1e-6 apart.
TEST_F(TweenCurveTest, EveryCurveFollowsItsFormula)
{
    // The order must match the at array of EaseRow, because one index reads both.
    const float points[3] = {0.25f, 0.5f, 0.8f};
    for (const EaseRow& row : kEaseTable)
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(Ease(row.kind, 2.0f, 10.0f, points[i]), row.at[i], 2e-5f) << row.name << " at " << points[i];
}

TEST_F(TweenCurveTest, CurvesStartAtStartAndEndAtEndExceptTheExponentialOnes)
{
    for (const EaseRow& row : kEaseTable)
    {
        // These three stop at a power of two short of their ends, so the checks below would fail
        // for them. Skipping the row also leaves out the equal start and end check; their end
        // values are tested after the loop.
        if (row.kind == 15 || row.kind == 16 || row.kind == 17)
            continue;
        // The ends are compared with a tolerance because curves built on sines or square roots may
        // miss them by a rounding error.
        EXPECT_NEAR(Ease(row.kind, 2.0f, 10.0f, 0.0f), 2.0f, 1e-5f) << row.name;
        EXPECT_NEAR(Ease(row.kind, 2.0f, 10.0f, 1.0f), 10.0f, 1e-5f) << row.name;
        // With start equal to end every curve stays at start.
        EXPECT_EQ(Ease(row.kind, 3.0f, 3.0f, 0.37f), 3.0f) << row.name;
    }
    // 2^(10·(0 - 1)) = 2^-10 = 1/1024. ExpoOut mirrors it at the other end with 1 - 1/1024, and
    // ExpoInOut halves the gap to 1/2048. A float holds all of these exactly, so equality is a
    // fair test.
    EXPECT_EQ(Ease(15, 0.0f, 1.0f, 0.0f), 0.0009765625f);
    EXPECT_EQ(Ease(16, 0.0f, 1.0f, 1.0f), 0.9990234375f);
    EXPECT_EQ(Ease(17, 0.0f, 1.0f, 0.0f), 1.0f / 2048.0f);
    EXPECT_EQ(Ease(17, 0.0f, 1.0f, 1.0f), 1.0f - 1.0f / 2048.0f);
    // BounceOut lands exactly on its end; Spring's sine term vanishes at 1.
    EXPECT_EQ(Ease(24, 0.0f, 1.0f, 1.0f), 1.0f);
    EXPECT_EQ(Ease(22, 0.0f, 1.0f, 1.0f), 1.0f);
    // Linear and Spring clamp the fraction; the others extrapolate.
    EXPECT_EQ(Ease(21, 0.0f, 1.0f, 1.5f), 1.0f);
    EXPECT_EQ(Ease(21, 0.0f, 1.0f, -0.5f), 0.0f);
    // QuadIn is t² from 0 to 1, so t = 2 gives 4, well past the end.
    EXPECT_EQ(Ease(0, 0.0f, 1.0f, 2.0f), 4.0f);
    // BackIn dips about a tenth below start near 0.42.
    EXPECT_NEAR(Ease(26, 0.0f, 1.0f, 0.42f), -0.0997f, 1e-3f);
    // Punch (32) has no curve.
    EXPECT_EQ(Raised([] { Ease(32, 0.0f, 1.0f, 0.5f); }).rfind("NullReferenceException", 0), 0u);
}

// The curve is a·2^(-10t)·sin(2πt/0.3): the amplitude scales a sine of period 0.3 while the
// envelope halves with every 0.1 of t.
TEST_F(TweenCurveTest, PunchCurveSwingsAndDecaysToZero)
{
    EXPECT_EQ(Call_Game_TweenDriver_PunchCurve_Single_Single(2.0f, 0.0f), 0.0f);
    // The formula alone would leave 2·2^-10·sin(20π/3), about 0.0017, so an exact zero here means
    // the end is handled apart from it. Without that a punched value would finish slightly off its
    // rest position.
    EXPECT_EQ(Call_Game_TweenDriver_PunchCurve_Single_Single(2.0f, 1.0f), 0.0f);
    // 2^-0.6 · sin(0.06·2π/0.3) = 0.659754 · 0.951057
    EXPECT_NEAR(Call_Game_TweenDriver_PunchCurve_Single_Single(1.0f, 0.06f), 0.627463f, 1e-5f);
    // 2^-2.1 · sin(0.21·2π/0.3) = 0.233258 · -0.951057, and for amplitude 3 three times that
    EXPECT_NEAR(Call_Game_TweenDriver_PunchCurve_Single_Single(3.0f, 0.21f), -0.665525f, 1e-5f);
    // At 0.5 the envelope is a/32 and the sine sin(10π/3) = -0.866025.
    EXPECT_NEAR(Call_Game_TweenDriver_PunchCurve_Single_Single(1.0f, 0.5f), -0.0270633f, 1e-5f);
}

// The difference is brought into the half turn either side of zero before scaling, but the result
// is not wrapped back into 0 to 360. From 350 to 10 the difference of -340 becomes 20, giving 370
// at the end and 360 halfway. Exactly 180 stays positive.
TEST_F(TweenCurveTest, AngleLerpTakesTheShortWayRound)
{
    struct Case
    {
        float start, end, t, expected;
    } cases[] = {
        {350.0f, 10.0f, 1.0f, 370.0f}, {10.0f, 350.0f, 1.0f, -10.0f}, {10.0f, 100.0f, 1.0f, 100.0f},
        {350.0f, 10.0f, 0.5f, 360.0f}, {0.0f, 180.0f, 1.0f, 180.0f}, {90.0f, 0.0f, 0.5f, 45.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Call_Game_TweenDriver_AngleLerp_Single_Single_Single(c.start, c.end, c.t), c.expected)
            << c.start << " to " << c.end << " at " << c.t;
}

TEST_F(TweenCurveTest, SplinePassesItsInnerPointsAndIsItsOwnCopy)
{
    // Four points make a single section, running from the second to the third; the outer two only
    // shape it. At 0.5 the value is (-p0 + 9·p1 + 9·p2 - p3) / 16 = (9 - 2) / 16 = 0.4375.
    zentu::vm::ManagedArray* source = Points({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    Game_TweenSpline_t* spline = New_Game_TweenSpline_VornaEngine_Vector3Array(source);
    EXPECT_FLOAT_EQ(Call_Game_TweenSpline_Interpolate_Single(spline, 0.5f).x, 0.4375f);
    EXPECT_EQ(Call_Game_TweenSpline_Interpolate_Single(spline, 0.0f).x, 0.0f);
    EXPECT_EQ(Call_Game_TweenSpline_Interpolate_Single(spline, 1.0f).x, 1.0f);
    // Changing the source after construction shows whether the spline still reads it. A spline
    // built from the changed array gives (1 + 9 - 2) / 16 = 0.5 instead.
    tween::At<V3>(source, 0) = V3{-1, 0, 0};
    EXPECT_FLOAT_EQ(Call_Game_TweenSpline_Interpolate_Single(spline, 0.5f).x, 0.4375f) << "the spline keeps its copy";
    EXPECT_FLOAT_EQ(Call_Game_TweenSpline_Interpolate_Single(New_Game_TweenSpline_VornaEngine_Vector3Array(source), 0.5f).x,
                    0.5f);
    // Past the end the last section's cubic goes on; before the start the index is out of range.
    EXPECT_GT(Call_Game_TweenSpline_Interpolate_Single(spline, 1.1f).x, 1.0f);
    // Searching backwards from position 0 can match only at the start of the text, so a result of
    // 0 means the raised text begins with this exception name.
    EXPECT_EQ(Raised([&] { Call_Game_TweenSpline_Interpolate_Single(spline, -0.5f); })
                  .rfind("IndexOutOfRangeException", 0),
              0u);
}

TEST_F(TweenCurveTest, ControlPointsContinueTheEndsOrCloseThePath)
{
    // An open path gets one extra point at each end, mirrored through the end point: 0 - (1 - 0) =
    // -1 in x before the start and 2 + (2 - 0) = 4 in y after the end.
    zentu::vm::ManagedArray* open =
        Call_Game_TweenDriver_BuildControlPoints_VornaEngine_Vector3Array(Points({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}}));
    // Asserted rather than expected, so that a wrong length stops the test before the fixed
    // indices below are read.
    ASSERT_EQ(tween::Length(open), 5);
    EXPECT_EQ(tween::At<V3>(open, 0).x, -1.0f);
    EXPECT_EQ(tween::At<V3>(open, 4).y, 4.0f);
    // The first and last points are equal, which is what marks the path as closed.
    zentu::vm::ManagedArray* closed = Call_Game_TweenDriver_BuildControlPoints_VornaEngine_Vector3Array(
        Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}));
    ASSERT_EQ(tween::Length(closed), 6);
    // Before the start the second-to-last point, after the end the second one.
    EXPECT_EQ(tween::At<V3>(closed, 0).x, 1.0f);
    EXPECT_EQ(tween::At<V3>(closed, 0).y, 1.0f);
    EXPECT_EQ(tween::At<V3>(closed, 5).x, 1.0f);
    EXPECT_EQ(tween::At<V3>(closed, 5).y, 0.0f);
}

TEST_F(TweenCurveTest, PathPointsAndLengths)
{
    // The mirrored outer points are -4 and 8, so all four are evenly spaced and the cubic reduces
    // to a straight line at constant speed. That is why half the fraction gives half the distance.
    zentu::vm::ManagedArray* straight = Points({{0, 0, 0}, {4, 0, 0}});
    EXPECT_FLOAT_EQ(Call_Game_TweenDriver_PathPointAt_VornaEngine_Vector3Array_Single(straight, 0.5f).x, 2.0f);
    EXPECT_NEAR(Call_Game_TweenDriver_MeasurePath_VornaEngine_Vector3Array(straight), 4.0f, 1e-4f);
    zentu::vm::ManagedArray* bent = Points({{0, 0, 0}, {2, 0, 0}, {2, 3, 0}});
    // Each given point k of n is reached at k / (n - 1).
    const V3 middle = Call_Game_TweenDriver_PathPointAt_VornaEngine_Vector3Array_Single(bent, 0.5f);
    EXPECT_FLOAT_EQ(middle.x, 2.0f);
    EXPECT_FLOAT_EQ(middle.y, 0.0f);
    const V3 last = Call_Game_TweenDriver_PathPointAt_VornaEngine_Vector3Array_Single(bent, 1.0f);
    EXPECT_FLOAT_EQ(last.y, 3.0f);
    // The curve is longer than the chords but not by much.
    const float length = Call_Game_TweenDriver_MeasurePath_VornaEngine_Vector3Array(bent);
    // The chords add up to 2 + 3 = 5, the least any curve through these points can measure.
    EXPECT_GT(length, 5.0f);
    EXPECT_LT(length, 5.5f);
    EXPECT_EQ(Raised([] { Call_Game_TweenDriver_MeasurePath_VornaEngine_Vector3Array(Points({})); })
                  .rfind("IndexOutOfRangeException", 0),
              0u);
}

TEST_F(TweenCurveTest, PathsOfTransformsUseTheirWorldPositions)
{
    GameObject& a = NewGameObject();
    GameObject& b = NewGameObject();
    GameObject& mover = NewGameObject();
    auto* first = Call_VornaEngine_GameObject_get_transform(Wrap<VornaEngine_GameObject_t>(&a));
    auto* second = Call_VornaEngine_GameObject_get_transform(Wrap<VornaEngine_GameObject_t>(&b));
    auto* moved = Call_VornaEngine_GameObject_get_transform(Wrap<VornaEngine_GameObject_t>(&mover));
    Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(first, V3{0, 1, 0});
    Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(second, V3{4, 1, 0});
    // This overload takes an array of references to transforms, so Points, which stores vectors by
    // value, cannot build it.
    zentu::vm::ManagedArray* path = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Transform), 2);
    tween::At<VornaEngine_Transform_t*>(path, 0) = first;
    tween::At<VornaEngine_Transform_t*>(path, 1) = second;
    EXPECT_NEAR(Call_Game_TweenDriver_MeasurePath_VornaEngine_TransformArray(path), 4.0f, 1e-4f);
    // Both points have y = 1 and x runs evenly from 0 to 4, so 0.25 gives x = 1 with y unchanged.
    const V3 middle = Call_Game_TweenDriver_PathPointAt_VornaEngine_TransformArray_Single(path, 0.25f);
    EXPECT_FLOAT_EQ(middle.x, 1.0f);
    EXPECT_FLOAT_EQ(middle.y, 1.0f);
    // Places the third transform, which is not part of the path, at 0.75·4 = 3 in x.
    Call_Game_TweenDriver_PlaceOnPath_VornaEngine_Transform_VornaEngine_TransformArray_Single(moved, path, 0.75f);
    EXPECT_FLOAT_EQ(tween::WorldPosition(moved).x, 3.0f);
    // Cleared last because the calls above share this array and need both entries. An empty entry
    // raises an exception rather than being skipped.
    tween::At<VornaEngine_Transform_t*>(path, 1) = nullptr;
    EXPECT_EQ(Raised([&] { Call_Game_TweenDriver_MeasurePath_VornaEngine_TransformArray(path); })
                  .rfind("NullReferenceException", 0),
              0u);
}

} // namespace

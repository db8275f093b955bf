// Path drawing as debug lines: the gizmo mode draws (nothing shows in the player) and logs nothing, the
// handle mode reports each polyline segment or smooth-path sample as one error, and an empty path draws
// nothing at all. Also where the path queries reach and where they refuse a fraction or a path.
#include <functional>
#include <string>

#include "GameScriptFixture.h"
#include "scripts/game/tween/TweenSupport.h"
#include "tests/support/LogCapture.h"

namespace
{

using zentu::vm::ManagedArray;
using V3 = VornaEngine_Vector3_t;
using Colour = VornaEngine_Color_t;

// The tests count log entries by these two texts. If the reported wording changed, the rows that
// expect errors would count 0 and fail, while the rows that expect 0 would still pass.
constexpr const char* kPolylineText = "Polyline handles are drawn in the editor only";
constexpr const char* kPathText = "Path handles are drawn in the editor only";

// Points is static, so table rows can call it without a fixture object. Transforms creates scene
// objects and needs one, and it has to be public: the rows call it through a TweenPathDrawTest
// reference from inside a derived test class, where protected access through the base type does
// not compile.
class TweenPathDrawTest : public GameScriptTest
{
protected:
    // n points along x, one unit apart.
    static ManagedArray* Points(int32_t n)
    {
        // For n = 0 the loop does not run and the result is an empty array, not null. The
        // empty-path test depends on that difference.
        ManagedArray* array = tween::NewArray(zentu::gen::kType_VornaEngine_Vector3, n);
        for (int32_t i = 0; i < n; ++i)
            tween::At<V3>(array, i) = V3{static_cast<float>(i), 0.0f, 0.0f};
        return array;
    }

public:
    // The same as transforms of scene objects.
    ManagedArray* Transforms(int32_t n)
    {
        // The elements are references to transforms, not values, so each slot must be filled
        // before the array is used as a path.
        ManagedArray* array = tween::NewArray(zentu::gen::kType_VornaEngine_Transform, n);
        for (int32_t i = 0; i < n; ++i)
        {
            GameObject& holder = NewGameObject();
            // Object i stands at x = i, the same place as element i of Points, so a transform row
            // expects the same count as a point row of equal length.
            holder.GetTransform().SetPosition(Vector3f(static_cast<float>(i), 0.0f, 0.0f));
            tween::At<VornaEngine_Transform_t*>(array, i) = Wrap<VornaEngine_Transform_t>(&holder.GetTransform());
        }
        return array;
    }
};

// Each row draws one path and checks both counts, so a polyline that reported the smooth-path
// text, or the reverse, would fail as well.
TEST_F(TweenPathDrawTest, HandleModeReportsEachLineAndGizmoModeNone)
{
    const Colour red{1, 0, 0, 1};
    struct Case
    {
        const char* name;
        // The number of points handed to draw. It stands next to the expected counts because they
        // follow from it: 5 points give 4 polyline errors, and 4 points give 80 smooth-path
        // errors.
        int32_t points;
        // Takes the fixture as an argument because the rows are built without capturing it. Only
        // the transform rows use it.
        std::function<void(TweenPathDrawTest&, int32_t)> draw;
        int polylineErrors, pathErrors;
    };
    using T = TweenPathDrawTest;
    const Case cases[] = {
        // k points: k − 1 segments; n points: n·20 samples.
        {"polyline handle", 4,
         [](T&, int32_t n) { Call_Game_TweenDriver_DrawPolylineHandle_VornaEngine_Vector3Array(Points(n)); }, 3, 0},
        {"polyline handle, colour", 2,
         [red](T&, int32_t n)
         { Call_Game_TweenDriver_DrawPolylineHandle_VornaEngine_Vector3Array_VornaEngine_Color(Points(n), red); },
         1, 0},
        {"polyline handle, transforms", 3,
         [](T& t, int32_t n) { Call_Game_TweenDriver_DrawPolylineHandle_VornaEngine_TransformArray(t.Transforms(n)); },
         2, 0},
        {"polyline handle, transforms and colour", 5,
         [red](T& t, int32_t n) {
             Call_Game_TweenDriver_DrawPolylineHandle_VornaEngine_TransformArray_VornaEngine_Color(t.Transforms(n),
                                                                                                   red);
         },
         4, 0},
        {"polyline handle, one point", 1,
         [](T&, int32_t n) { Call_Game_TweenDriver_DrawPolylineHandle_VornaEngine_Vector3Array(Points(n)); }, 0, 0},
        {"smooth path handle", 3,
         [](T&, int32_t n) { Call_Game_TweenDriver_DrawSmoothPathHandle_VornaEngine_Vector3Array(Points(n)); }, 0, 60},
        {"smooth path handle, colour", 2,
         [red](T&, int32_t n)
         { Call_Game_TweenDriver_DrawSmoothPathHandle_VornaEngine_Vector3Array_VornaEngine_Color(Points(n), red); },
         0, 40},
        {"smooth path handle, transforms", 2,
         [](T& t, int32_t n)
         { Call_Game_TweenDriver_DrawSmoothPathHandle_VornaEngine_TransformArray(t.Transforms(n)); },
         0, 40},
        {"smooth path handle, transforms and colour", 4,
         [red](T& t, int32_t n) {
             // The count goes by points and not by the sections between them: 4 points give 4 · 20
             // = 80 samples, although they bound only 3 sections.
             Call_Game_TweenDriver_DrawSmoothPathHandle_VornaEngine_TransformArray_VornaEngine_Color(t.Transforms(n),
                                                                                                     red);
         },
         0, 80},
        {"polyline", 4, [](T&, int32_t n) { Call_Game_TweenDriver_DrawPolyline_VornaEngine_Vector3Array(Points(n)); },
         0, 0},
        {"polyline gizmo, transforms", 4,
         [](T& t, int32_t n) { Call_Game_TweenDriver_DrawPolylineGizmo_VornaEngine_TransformArray(t.Transforms(n)); },
         0, 0},
        {"smooth path", 3,
         [](T&, int32_t n) { Call_Game_TweenDriver_DrawSmoothPath_VornaEngine_Vector3Array(Points(n)); }, 0, 0},
        {"smooth path gizmo, colour", 3,
         [red](T&, int32_t n)
         { Call_Game_TweenDriver_DrawSmoothPathGizmo_VornaEngine_Vector3Array_VornaEngine_Color(Points(n), red); },
         0, 0},
        {"routine with another mode word", 4,
         [red](T&, int32_t n)
         {
             // The mode word is matched with its case. The same 4 points report 3 errors through
             // the polyline handle operation, but "HANDLES" must report none.
             Call_Game_TweenDriver_DrawPolylineWith_VornaEngine_Vector3Array_VornaEngine_Color_String(Points(n), red,
                                                                                                      Str("HANDLES"));
         },
         0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Created anew for each row, so the errors of one row do not add to the counts of the
        // next.
        LogCapture log;
        // An empty result means that nothing was raised. Reported errors are log entries and not
        // exceptions, so this holds for the handle rows too.
        EXPECT_EQ(Raised([&] { c.draw(*this, c.points); }), "");
        EXPECT_EQ(log.Count(kPolylineText), c.polylineErrors) << log.Text();
        EXPECT_EQ(log.Count(kPathText), c.pathErrors) << log.Text();
    }
}

// The public operations draw nothing for an empty path, where the smooth-path routine itself would fail on
// building the control points.
TEST_F(TweenPathDrawTest, EmptyPathDrawsNothing)
{
    const Colour white{1, 1, 1, 1};
    LogCapture log;
    // The rows with transforms capture the fixture because they create their arrays through it.
    // The others need only the static Points.
    const std::function<void()> draws[] = {
        [] { Call_Game_TweenDriver_DrawPolyline_VornaEngine_Vector3Array(Points(0)); },
        [] { Call_Game_TweenDriver_DrawPolylineHandle_VornaEngine_Vector3Array(Points(0)); },
        [&]
        { Call_Game_TweenDriver_DrawPolylineGizmo_VornaEngine_TransformArray_VornaEngine_Color(Transforms(0), white); },
        [] { Call_Game_TweenDriver_DrawSmoothPath_VornaEngine_Vector3Array(Points(0)); },
        [] { Call_Game_TweenDriver_DrawSmoothPathHandle_VornaEngine_Vector3Array(Points(0)); },
        [&] { Call_Game_TweenDriver_DrawSmoothPathHandle_VornaEngine_TransformArray(Transforms(0)); },
        [&] {
            Call_Game_TweenDriver_DrawSmoothPathGizmo_VornaEngine_TransformArray_VornaEngine_Color(Transforms(0),
                                                                                                   white);
        },
    };
    for (const auto& draw : draws)
        EXPECT_EQ(Raised(draw), "");
    // One capture covers all the draws above, so any text from any of them fails here. The check
    // comes before the direct call below, whose log output is not part of this rule.
    EXPECT_EQ(log.Text(), "");
    EXPECT_EQ(game_test::RaisedClass(
                  []
                  {
                      // Calls the routine itself with the handle word, past the empty-path check
                      // of the public operations, so the same empty array now raises.
                      Call_Game_TweenDriver_DrawSmoothPathWith_VornaEngine_Vector3Array_VornaEngine_Color_String(
                          Points(0), VornaEngine_Color_t{1, 1, 1, 1}, Str("handles"));
                  }),
              "IndexOutOfRangeException");
}

TEST_F(TweenPathDrawTest, NullPathsAndElementsRaise)
{
    // A null array is not treated as an empty path: it raises, where Points(0) draws nothing.
    EXPECT_EQ(game_test::RaisedClass([] { Call_Game_TweenDriver_DrawPolyline_VornaEngine_Vector3Array(nullptr); }),
              "NullReferenceException");
    // Two slots that are left null. The length is 2, so the path does not count as empty, and the
    // failure comes from reading an element.
    ManagedArray* holes = tween::NewArray(zentu::gen::kType_VornaEngine_Transform, 2);
    EXPECT_EQ(game_test::RaisedClass([&] { Call_Game_TweenDriver_DrawSmoothPath_VornaEngine_TransformArray(holes); }),
              "NullReferenceException");
}

// A bent path of four points passes every given point k at k/3; past 1 the last section's cubic runs on,
// which on evenly spaced points on a line is the line itself.
TEST_F(TweenPathDrawTest, PathQueriesReachTheGivenPointsAndRefuseBadFractions)
{
    ManagedArray* bent = tween::NewArray(zentu::gen::kType_VornaEngine_Vector3, 4);
    // Three sides of a square, so x and y both change along the path and a wrong section shows in
    // at least one coordinate.
    const V3 corners[] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    for (int32_t i = 0; i < 4; ++i)
        tween::At<V3>(bent, i) = corners[i];
    // Four points bound 3 sections, so fraction k/3 falls on a section boundary: k = 2 gives 2/3 ·
    // 3 = 2, the start of the last section, at (2, 2). k = 3 gives exactly 1, the end of the path.
    for (int k = 0; k < 4; ++k)
    {
        const V3 p =
            Call_Game_TweenDriver_PathPointAt_VornaEngine_Vector3Array_Single(bent, static_cast<float>(k) / 3.0f);
        EXPECT_NEAR(p.x, corners[k].x, 1e-5f) << k;
        EXPECT_NEAR(p.y, corners[k].y, 1e-5f) << k;
    }
    // Points 0, 1, 2 on x: the last section at u = 2 gives x = 3.
    EXPECT_NEAR(Call_Game_TweenDriver_PathPointAt_VornaEngine_Vector3Array_Single(Points(3), 1.5f).x, 3.0f, 1e-5f);
    // The path runs on only past its end. A fraction below 0 raises, even one as small as -0.1.
    EXPECT_EQ(game_test::RaisedClass(
                  [] { Call_Game_TweenDriver_PathPointAt_VornaEngine_Vector3Array_Single(Points(3), -0.1f); }),
              "IndexOutOfRangeException");
    // The fraction 0.5 is in range here. It is the path that is refused, as a single point bounds
    // no section.
    EXPECT_EQ(game_test::RaisedClass(
                  [] { Call_Game_TweenDriver_PathPointAt_VornaEngine_Vector3Array_Single(Points(1), 0.5f); }),
              "IndexOutOfRangeException");
    // Placing an object puts its world position on the path.
    GameObject& holder = NewGameObject();
    // Fraction 2/3 of three sections is point 2 of the bent path, (2, 2, 0). Neither checked
    // coordinate is zero, so an object left at the origin would fail both checks.
    Call_Game_TweenDriver_PlaceOnPath_VornaEngine_GameObject_VornaEngine_Vector3Array_Single(
        Wrap<VornaEngine_GameObject_t>(&holder), bent, 2.0f / 3.0f);
    EXPECT_NEAR(holder.GetTransform().GetPosition().x, 2.0f, 1e-5f);
    EXPECT_NEAR(holder.GetTransform().GetPosition().y, 2.0f, 1e-5f);
}

} // namespace

// Path drawing as debug lines: polylines through the given points and the smooth path sampled 20 times per
// point, in the gizmo mode (lines through VornaEngine.Gizmos) or the handle mode, which only the editor
// draws, so each line is reported as an error instead. An empty path draws nothing.
#include "TweenSupport.h"

using zentu::vm::ZentuMethod;
using namespace tween;

namespace
{

// Draws a path as straight segments, either between the given points or along a spline through
// them. The public overloads settle colour and mode, turn transforms into world positions where
// needed, and pass through a length check to the With routines, which do the drawing. Both set the
// gizmo colour before the first line and leave it set afterwards. The mode is a text compared once
// ahead of the loop; a text that matches neither mode draws and logs nothing.
void SetGizmoColour(Colour colour) { VornaEngine::Gizmos::set_color(colour); }
void GizmoLine(V3 from, V3 to) { VornaEngine::Gizmos::DrawLine(from, to); }

// Length raises on a null array, so only an empty one is skipped quietly. The skip also leaves the
// gizmo colour untouched.
void Polyline(ManagedArray* points, Colour colour, ManagedString* mode)
{
    if (Length(points) > 0)
        Game::TweenDriver::DrawPolylineWith(points, colour, mode);
}
// The check matters more here than for polylines: the routine behind it asks the spline for a
// point before its loop starts, so an empty path must not get that far.
void SmoothPath(ManagedArray* path, Colour colour, ManagedString* mode)
{
    if (Length(path) > 0)
        Game::TweenDriver::DrawSmoothPathWith(path, colour, mode);
}
// Read from the defaults at each call, so a changed default shows in the next drawing.
Colour PathColour() { return Statics_Game_TweenDefaults()->pathColor; }

} // namespace

void Game_TweenDriver_DrawPolylineWith_VornaEngine_Vector3Array_VornaEngine_Color_String(ManagedArray* points_,
                                                                                         Colour color_,
                                                                                         ManagedString* mode_,
                                                                                         const ZentuMethod*)
{
    // The colour is state kept by Gizmos rather than an argument of DrawLine, so it has to be set
    // before the loop. It is set in handle mode as well.
    SetGizmoColour(color_);
    const bool gizmo = SameText(mode_, TWEEN_TEXT(TweenDrawMode_Gizmo));
    const bool handle = SameText(mode_, TWEEN_TEXT(TweenDrawMode_Handle));
    // Stops one short of the end because each step reads points i and i + 1: 4 points give 3
    // lines, or 3 logged errors in handle mode, and a single point gives none.
    for (int32_t i = 0; i < Length(points_) - 1; ++i)
    {
        if (gizmo)
            GizmoLine(At<V3>(points_, i), At<V3>(points_, i + 1));
        else if (handle)
            LogError(TWEEN_TEXT(TweenMessage_PolylineHandle));
    }
}

void Game_TweenDriver_DrawSmoothPathWith_VornaEngine_Vector3Array_VornaEngine_Color_String(ManagedArray* path_,
                                                                                           Colour color_,
                                                                                           ManagedString* mode_,
                                                                                           const ZentuMethod*)
{
    // Built once and reused for each sample; the sample count below comes from the given path, not
    // from this array.
    ManagedArray* c = Game::TweenDriver::BuildControlPoints(path_);
    // The curve's start seeds the first segment, which is why the loop begins at 1.
    V3 previous = Game::TweenDriver::SplinePoint(c, 0.0f);
    SetGizmoColour(color_);
    const bool gizmo = SameText(mode_, TWEEN_TEXT(TweenDrawMode_Gizmo));
    const bool handle = SameText(mode_, TWEEN_TEXT(TweenDrawMode_Handle));
    // A path of 3 points gives 60 samples and so 60 segments; a single point still gives 20.
    const int32_t samples = Length(path_) * 20;
    for (int32_t i = 1; i <= samples; ++i)
    {
        // Both operands are cast because integer division would give 0 for each sample but the
        // last. The parameter runs from 1/60 to exactly 1 in a path of 3 points, so the last
        // segment reaches the end of the curve.
        const V3 current = Game::TweenDriver::SplinePoint(c, static_cast<float>(i) / static_cast<float>(samples));
        if (gizmo)
            GizmoLine(current, previous);
        else if (handle)
            LogError(TWEEN_TEXT(TweenMessage_SmoothPathHandle));
        // Carried over in either mode, so neighbouring segments share an end and leave no gap.
        previous = current;
    }
}

// The four overloads of a drawing operation: positions or transforms, with or without a colour.
#define TWEEN_PATH_DRAWING(Name, Routine, Mode)                                                                        \
    void Game_TweenDriver_##Name##_VornaEngine_Vector3Array(ManagedArray* path_, const ZentuMethod*)                   \
    {                                                                                                                  \
        Routine(path_, PathColour(), TWEEN_TEXT(Mode));                                                                \
    }                                                                                                                  \
    void Game_TweenDriver_##Name##_VornaEngine_Vector3Array_VornaEngine_Color(ManagedArray* path_, Colour color_,      \
                                                                              const ZentuMethod*)                      \
    {                                                                                                                  \
        Routine(path_, color_, TWEEN_TEXT(Mode));                                                                      \
    }                                                                                                                  \
    void Game_TweenDriver_##Name##_VornaEngine_TransformArray(ManagedArray* path_, const ZentuMethod*)                 \
    {                                                                                                                  \
        Routine(TransformPositions(path_), PathColour(), TWEEN_TEXT(Mode));                                            \
    }                                                                                                                  \
    void Game_TweenDriver_##Name##_VornaEngine_TransformArray_VornaEngine_Color(ManagedArray* path_, Colour color_,    \
                                                                                const ZentuMethod*)                    \
    {                                                                                                                  \
        Routine(TransformPositions(path_), color_, TWEEN_TEXT(Mode));                                                  \
    }

// The plain names expand with the same mode as the Gizmo names, so the two behave alike. The
// transform overloads read positions anew at each call, so a drawing follows transforms that have
// moved.
TWEEN_PATH_DRAWING(DrawPolyline, Polyline, TweenDrawMode_Gizmo)
TWEEN_PATH_DRAWING(DrawPolylineGizmo, Polyline, TweenDrawMode_Gizmo)
TWEEN_PATH_DRAWING(DrawPolylineHandle, Polyline, TweenDrawMode_Handle)
TWEEN_PATH_DRAWING(DrawSmoothPath, SmoothPath, TweenDrawMode_Gizmo)
TWEEN_PATH_DRAWING(DrawSmoothPathGizmo, SmoothPath, TweenDrawMode_Gizmo)
TWEEN_PATH_DRAWING(DrawSmoothPathHandle, SmoothPath, TweenDrawMode_Handle)

// The terrain demonstration scene's camera path, its dropped ball and its trees' ground heights.
#include <algorithm>
#include <cmath>

#include "VornaDemos.gen.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

namespace terrain_demo
{
// Gives a at t = 0 and b at t = 1. It does not clamp t, so a caller that must not overshoot limits
// it first, as the camera path does.
VornaEngine_Vector3_t Lerp(const VornaEngine_Vector3_t& a, const VornaEngine_Vector3_t& b, float t)
{
    return VornaEngine_Vector3_t{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

ManagedString* DemoText(const char* text) { return zentu::vm::ZentuStringNewFromCString(text); }
ManagedString* DemoJoin(ManagedString* a, ManagedString* b) { return Call_System_String_Concat_String_String(a, b); }
// The format decides the decimals: 12.34 reads "12.3" with "F1" and "12.34" with "F2".
ManagedString* DemoNumber(float value, const char* format)
{
    System_Single_t boxed{value};
    return Call_System_Single_ToString_String(&boxed, DemoText(format));
}
// Logged, and shown as the scene's caption's status line.
void DemoLog(ManagedString* line)
{
    Call_VornaEngine_Debug_Log_Object(reinterpret_cast<ManagedObject*>(line));
    Call_VornaDemos_DemoCaption_Say_String(line);
}

// The active terrain, or null when there is none.
VornaEngine_Terrain_t* ActiveTerrain()
{
    VornaEngine_Terrain_t* terrain = Call_VornaEngine_Terrain_get_activeTerrain();
    // The engine's own test also turns down an object that was destroyed while its managed
    // reference is still there. Returning a plain null for that lets callers use an ordinary
    // pointer test.
    return Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(terrain))
               ? terrain
               : nullptr;
}
} // namespace terrain_demo

void VornaDemos_TerrainCameraPath_ctor(VornaDemos_TerrainCameraPath_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void VornaDemos_TerrainCameraPath_Update(VornaDemos_TerrainCameraPath_t* self, const ZentuMethod*)
{
    auto* component = reinterpret_cast<VornaEngine_Component_t*>(self);
    VornaEngine_Transform_t* transform = Call_VornaEngine_Component_get_transform(component);
    // The share of the path done: seen 25 of frames 100 gives 0.25. `seen` keeps rising after the
    // end, so the limit of 1 holds the camera at `to`. With frames at zero or less it is there
    // from the first update and nothing is divided by zero.
    const float t = self->frames > 0 ? std::min(1.0f, float(self->seen) / float(self->frames)) : 1.0f;
    // The position is set before LookAt, because the direction to the target is worked out from
    // where the camera stands.
    Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(transform, terrain_demo::Lerp(self->from, self->to, t));
    Call_VornaEngine_Transform_LookAt_VornaEngine_Vector3_VornaEngine_Vector3(transform, self->target,
                                                                          VornaEngine_Vector3_t{0, 1, 0});
    // Equality picks the one update on which the camera reaches `to`, so the height is logged
    // once. The sample at `to` is then the ground right below the camera.
    if (self->seen == self->frames)
    {
        if (VornaEngine_Terrain_t* terrain = terrain_demo::ActiveTerrain())
        {
            using namespace terrain_demo;
            const float height = Call_VornaEngine_Terrain_SampleHeight_VornaEngine_Vector3(terrain, self->to);
            DemoLog(DemoJoin(DemoText("Terrain under the camera: "), DemoJoin(DemoNumber(height, "F1"), DemoText(" m"))));
        }
    }
    // Raised last, so that the first update still shows the starting point `from`.
    ++self->seen;
}

void VornaDemos_TerrainBallReport_ctor(VornaDemos_TerrainBallReport_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

// Lifts the ball to `drop` above the ground under it: ground at 12.5 and a drop of 10 put it at
// 22.5. Its x and z stay as they were, and without a terrain so does its height.
void VornaDemos_TerrainBallReport_Start(VornaDemos_TerrainBallReport_t* self, const ZentuMethod*)
{
    VornaEngine_Transform_t* transform =
        Call_VornaEngine_Component_get_transform(reinterpret_cast<VornaEngine_Component_t*>(self));
    VornaEngine_Vector3_t at = Call_VornaEngine_Transform_get_position(transform);
    if (VornaEngine_Terrain_t* terrain = terrain_demo::ActiveTerrain())
        at.y = Call_VornaEngine_Terrain_SampleHeight_VornaEngine_Vector3(terrain, at) + self->drop;
    Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(transform, at);
    // Saved after the lift, so that the report measures from where the fall really began.
    self->start = at;
}

void VornaDemos_TerrainBallReport_Update(VornaDemos_TerrainBallReport_t* self, const ZentuMethod*)
{
    // The counter rises on each update, whether or not it reports, so the two are equal once. With
    // frames = 60 and seen starting at 0, the report comes on update 61.
    if (self->seen++ != self->frames)
        return;
    VornaEngine_Terrain_t* terrain = terrain_demo::ActiveTerrain();
    // Without a terrain at that moment the report is dropped, and no later update makes up for it.
    if (terrain == nullptr)
        return;
    const VornaEngine_Vector3_t at = Call_VornaEngine_Transform_get_position(
        Call_VornaEngine_Component_get_transform(reinterpret_cast<VornaEngine_Component_t*>(self)));
    // Measured from the transform's position to the ground straight below. A ball at rest
    // therefore reads about its radius, not 0, when its pivot is its centre.
    const float above = at.y - Call_VornaEngine_Terrain_SampleHeight_VornaEngine_Vector3(terrain, at);
    // Height is left out, so this is how far the ball rolled over the map: 3 along x and 4 along z
    // give 5.0 m however deep it fell.
    const float dx = at.x - self->start.x, dz = at.z - self->start.z;
    using namespace terrain_demo;
    DemoLog(DemoJoin(DemoJoin(DemoText("Terrain ball: "), DemoNumber(above, "F1")),
             DemoJoin(DemoText(" m above the ground, "), DemoJoin(DemoNumber(std::sqrt(dx * dx + dz * dz), "F1"),
                                                     DemoText(" m from where it fell")))));
}

void VornaDemos_TerrainTreeReport_ctor(VornaDemos_TerrainTreeReport_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void VornaDemos_TerrainTreeReport_Start(VornaDemos_TerrainTreeReport_t* self, const ZentuMethod*)
{
    using namespace terrain_demo;
    VornaEngine_Terrain_t* terrain = ActiveTerrain();
    // No terrain means no lines at all, not lines with a height of zero.
    if (terrain == nullptr)
        return;
    // Gathers the four separate fields into an array so that one loop can handle them; the order
    // of the fields gives the trees their numbers.
    const VornaEngine_Vector3_t points[4] = {self->first, self->second, self->third, self->fourth};
    for (int i = 0; i < 4; ++i)
    {
        const float height = Call_VornaEngine_Terrain_SampleHeight_VornaEngine_Vector3(terrain, points[i]);
        // Numbers start at 1 for the reader: the first point gives a line such as "Terrain ground
        // under tree 1: 3.25 m".
        System_Int32_t number{i + 1};
        ManagedString* label = DemoJoin(DemoText("Terrain ground under tree "), Call_System_Int32_ToString(&number));
        DemoLog(DemoJoin(DemoJoin(label, DemoText(": ")), DemoJoin(DemoNumber(height, "F2"), DemoText(" m"))));
    }
}

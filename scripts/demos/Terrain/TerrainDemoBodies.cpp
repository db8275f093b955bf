// The terrain demonstration scene's camera path.
#include <algorithm>

#include "VornaDemos.gen.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

namespace terrain_demo
{
VornaEngine_Vector3_t Lerp(const VornaEngine_Vector3_t& a, const VornaEngine_Vector3_t& b, float t)
{
    return VornaEngine_Vector3_t{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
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
    const float t = self->frames > 0 ? std::min(1.0f, float(self->seen) / float(self->frames)) : 1.0f;
    Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(transform, terrain_demo::Lerp(self->from, self->to, t));
    Call_VornaEngine_Transform_LookAt_VornaEngine_Vector3_VornaEngine_Vector3(transform, self->target,
                                                                          VornaEngine_Vector3_t{0, 1, 0});
    if (self->seen == self->frames)
    {
        VornaEngine_Terrain_t* terrain = Call_VornaEngine_Terrain_get_activeTerrain();
        if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(terrain)))
        {
            const float height = Call_VornaEngine_Terrain_SampleHeight_VornaEngine_Vector3(terrain, self->to);
            System_Single_t boxed{height};
            ManagedString* text = Call_System_String_Concat_String_String(
                zentu::vm::ZentuStringNewFromCString("Terrain under the camera: "),
                Call_System_String_Concat_String_String(
                    Call_System_Single_ToString_String(&boxed, zentu::vm::ZentuStringNewFromCString("F1")),
                    zentu::vm::ZentuStringNewFromCString(" m")));
            Call_VornaEngine_Debug_Log_Object(reinterpret_cast<ManagedObject*>(text));
        }
    }
    ++self->seen;
}

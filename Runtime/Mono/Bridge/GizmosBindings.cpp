// Natives of VornaEngine.Gizmos: the player has no gizmo renderer, so lines, wire boxes and the colour are
// taken and nothing is drawn; an observer set with SetGizmoObserver is told of each.
#include "Runtime/Mono/Bridge/GizmosBindings.h"

#include <cstring>

// The script value types as the calls hand them: three floats, and four.
struct VornaEngine_Vector3_t;
struct VornaEngine_Color_t;

namespace
{

GizmoObserver s_GizmoObserver = nullptr;
// The colour of the next line or box; white until a script sets one.
float s_GizmoColor[4] = {1, 1, 1, 1};

void TellGizmoObserver(GizmoDraw::Kind kind, const VornaEngine_Vector3_t* a, const VornaEngine_Vector3_t* b)
{
    if (s_GizmoObserver == nullptr || a == nullptr || b == nullptr)
        return;
    GizmoDraw draw{kind, {}, {}, {}};
    std::memcpy(draw.a, a, sizeof draw.a);
    std::memcpy(draw.b, b, sizeof draw.b);
    std::memcpy(draw.color, s_GizmoColor, sizeof draw.color);
    s_GizmoObserver(draw);
}

} // namespace

void SetGizmoObserver(GizmoObserver observer) { s_GizmoObserver = observer; }

namespace zentu::icall
{

void VornaEngine_Gizmos_INTERNAL_CALL_DrawLine_VornaEngine_Vector3Ref_VornaEngine_Vector3Ref(VornaEngine_Vector3_t* from,
                                                                                             VornaEngine_Vector3_t* to)
{
    TellGizmoObserver(GizmoDraw::kLine, from, to);
}
void VornaEngine_Gizmos_INTERNAL_CALL_DrawWireCube_VornaEngine_Vector3Ref_VornaEngine_Vector3Ref(VornaEngine_Vector3_t* center,
                                                                                                 VornaEngine_Vector3_t* size)
{
    TellGizmoObserver(GizmoDraw::kWireCube, center, size);
}
void VornaEngine_Gizmos_INTERNAL_set_color_VornaEngine_ColorRef(VornaEngine_Color_t* value)
{
    if (value != nullptr)
        std::memcpy(s_GizmoColor, value, sizeof s_GizmoColor);
}

} // namespace zentu::icall

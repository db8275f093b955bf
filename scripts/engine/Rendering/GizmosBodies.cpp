// Debug drawing for scripts: the managed forms hand their values by reference to the internal calls; a ray
// is the line from its origin to the origin plus the direction.
#include "VornaEngine.gen.h"

using zentu::vm::ZentuMethod;
using Vector3 = VornaEngine::Vector3;
using Color = VornaEngine::Color;

void VornaEngine_Gizmos_DrawLine_VornaEngine_Vector3_VornaEngine_Vector3(Vector3 from_, Vector3 to_, const ZentuMethod*)
{
    VornaEngine::Gizmos::INTERNAL_CALL_DrawLine(&from_, &to_);
}
void VornaEngine_Gizmos_DrawRay_VornaEngine_Vector3_VornaEngine_Vector3(Vector3 from_, Vector3 direction_,
                                                                        const ZentuMethod*)
{
    const Vector3 to{from_.x + direction_.x, from_.y + direction_.y, from_.z + direction_.z};
    VornaEngine::Gizmos::DrawLine(from_, to);
}
void VornaEngine_Gizmos_DrawWireCube_VornaEngine_Vector3_VornaEngine_Vector3(Vector3 center_, Vector3 size_,
                                                                             const ZentuMethod*)
{
    VornaEngine::Gizmos::INTERNAL_CALL_DrawWireCube(&center_, &size_);
}
void VornaEngine_Gizmos_set_color_VornaEngine_Color(Color value_, const ZentuMethod*)
{
    VornaEngine::Gizmos::INTERNAL_set_color(&value_);
}

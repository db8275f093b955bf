// Natives of VornaEngine.Gizmos: the player has no gizmo renderer, so lines, wire boxes and the colour are
// taken and nothing is drawn.
struct VornaEngine_Vector3_t;
struct VornaEngine_Color_t;

namespace zentu::icall
{

void VornaEngine_Gizmos_INTERNAL_CALL_DrawLine_VornaEngine_Vector3Ref_VornaEngine_Vector3Ref(VornaEngine_Vector3_t*,
                                                                                             VornaEngine_Vector3_t*)
{
}
void VornaEngine_Gizmos_INTERNAL_CALL_DrawWireCube_VornaEngine_Vector3Ref_VornaEngine_Vector3Ref(VornaEngine_Vector3_t*,
                                                                                                 VornaEngine_Vector3_t*)
{
}
void VornaEngine_Gizmos_INTERNAL_set_color_VornaEngine_ColorRef(VornaEngine_Color_t*) {}

} // namespace zentu::icall

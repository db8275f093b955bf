// Game.CameraSizeFitter and Game.AspectLayoutFitterA to E: camera sizes and interface layout by the
// screen's aspect ratio.
//
// Rules kept: narrow is width / height below 1.34; orthographic sizes grow by 1.78 - aspect - 0.07 (at least 1), the
// perspective field of view by 2 x (1.78 - aspect), the detail camera's size by that - 0.01 (at least 0.8); fitter A
// also sets its camera to 9 x the size of "ReferenceCamera" and "OverlayCamera" to it.
#include "scripts/game/flow/FlowSupport.h"

using namespace game;
using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;

namespace screen_fitting
{

// Game data: the layouts' reference aspect, the narrow-screen threshold and the scene's names.
constexpr float kReferenceAspect = 1.78f;
constexpr float kNarrowBelow = 1.34f;
constexpr const char* kReferenceCameraName = "ReferenceCamera";
constexpr const char* kOverlayCameraName = "OverlayCamera";
constexpr const char* kTabletOnlyChildName = "TabletOnly";

using Transform = VornaEngine_Transform_t;

ManagedArray* NewTransformArray()
{
    return zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Transform), 0);
}

VornaEngine_Camera_t* NamedCamera(const char* name)
{
    return game::flow::CameraOn(Call_VornaEngine_GameObject_Find_String(Text(name)));
}

// Every element of a transform list; a null list or element raises NullReferenceException.
void SetListY(ManagedArray* list, float y)
{
    zentu::gen::NotNull(list);
    for (uint64_t i = 0; i < list->length; ++i)
        Call_Game_ScreenAspect_SetLocalY_VornaEngine_Transform_Single(ElementsOf<Transform*>(list)[i], y);
}

void SetSize(Game_Widget_t* widget, int32_t width, int32_t height)
{
    Call_Game_Widget_set_height_Int32(zentu::gen::NotNull(widget), height);
    if (width > 0)
        Call_Game_Widget_set_width_Int32(widget, width);
}

// The narrow layout's shared tail of fitters C and E: the tablet-only child of T1 on, O off.
void ShowTabletChild(Transform* t1, VornaEngine_GameObject_t* hidden)
{
    Transform* child = Call_VornaEngine_Transform_Find_String(zentu::gen::NotNull(t1), Text(kTabletOnlyChildName));
    Call_VornaEngine_GameObject_SetActive_Boolean(Call_VornaEngine_Component_get_gameObject(zentu::gen::NotNull(child)),
                                                  true);
    Call_VornaEngine_GameObject_SetActive_Boolean(zentu::gen::NotNull(hidden), false);
}

} // namespace screen_fitting

using namespace screen_fitting;

// ---- ScreenAspect ----

void Game_ScreenAspect_ctor(Game_ScreenAspect_t*, const ZentuMethod*) {}

float Game_ScreenAspect_Current(const ZentuMethod*)
{
    const int32_t height = Call_VornaEngine_Screen_get_height();
    if (height == 0)
        return 0.0f;
    return static_cast<float>(Call_VornaEngine_Screen_get_width()) / static_cast<float>(height);
}

bool Game_ScreenAspect_IsNarrow(const ZentuMethod*) { return Call_Game_ScreenAspect_Current() < kNarrowBelow; }

void Game_ScreenAspect_SetLocalY_VornaEngine_Transform_Single(Transform* target_, float y_, const ZentuMethod*)
{
    const VornaEngine_Vector3_t p = Call_VornaEngine_Transform_get_localPosition(zentu::gen::NotNull(target_));
    Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(target_, VornaEngine_Vector3_t{p.x, y_, 0.0f});
}

void Game_ScreenAspect_SetLocalX_VornaEngine_Transform_Single(Transform* target_, float x_, const ZentuMethod*)
{
    const VornaEngine_Vector3_t p = Call_VornaEngine_Transform_get_localPosition(zentu::gen::NotNull(target_));
    Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(target_, VornaEngine_Vector3_t{x_, p.y, 0.0f});
}

float Game_ScreenAspect_ReferenceCameraSize(const ZentuMethod*)
{
    return Call_VornaEngine_Camera_get_orthographicSize(zentu::gen::NotNull(NamedCamera(kReferenceCameraName)));
}

// ---- CameraSizeFitter ----

void Game_CameraSizeFitter_ctor(Game_CameraSizeFitter_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_CameraSizeFitter_Start(Game_CameraSizeFitter_t* self, const ZentuMethod*)
{
    Call_Game_CameraSizeFitter_Fit_Single(self, Call_Game_ScreenAspect_Current());
}

// A null element of the camera list raises NullReferenceException; a destroyed one is skipped.
void Game_CameraSizeFitter_Fit_Single(Game_CameraSizeFitter_t* self, float aspect_, const ZentuMethod*)
{
    const float change = kReferenceAspect - aspect_;
    const float sizeChange = change - 0.07f;
    ManagedArray* cameras = zentu::gen::NotNull(self->orthographicCameras);
    for (uint64_t i = 0; i < cameras->length; ++i)
    {
        VornaEngine_Camera_t* camera = zentu::gen::NotNull(ElementsOf<VornaEngine_Camera_t*>(cameras)[i]);
        if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(camera))
            Call_VornaEngine_Camera_set_orthographicSize_Single(
                camera, Call_VornaEngine_Camera_get_orthographicSize(camera) + sizeChange);
        if (Call_VornaEngine_Camera_get_orthographicSize(camera) < 1.0f)
            Call_VornaEngine_Camera_set_orthographicSize_Single(camera, 1.0f);
    }
    if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(self->perspectiveCamera))
        Call_VornaEngine_Camera_set_fieldOfView_Single(
            self->perspectiveCamera, Call_VornaEngine_Camera_get_fieldOfView(self->perspectiveCamera) + 2.0f * change);
    if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(self->detailCamera))
    {
        VornaEngine_Camera_t* detail = self->detailCamera;
        Call_VornaEngine_Camera_set_orthographicSize_Single(
            detail, Call_VornaEngine_Camera_get_orthographicSize(detail) + sizeChange - 0.01f);
        if (Call_VornaEngine_Camera_get_orthographicSize(detail) < 0.8f)
            Call_VornaEngine_Camera_set_orthographicSize_Single(detail, 0.8f);
    }
}

// ---- the layout fitters ----

void Game_AspectLayoutFitterA_ctor(Game_AspectLayoutFitterA_t* self, const ZentuMethod*)
{
    self->list1 = NewTransformArray();
    self->list2 = NewTransformArray();
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_AspectLayoutFitterA_Start(Game_AspectLayoutFitterA_t* self, const ZentuMethod*)
{
    if (!Call_Game_ScreenAspect_IsNarrow())
        return;
    Call_Game_AspectLayoutFitterA_Apply(self);
    Call_Game_AspectLayoutFitterA_SyncCameraSizes(self);
}
void Game_AspectLayoutFitterA_Apply(Game_AspectLayoutFitterA_t* self, const ZentuMethod*)
{
    Call_Game_ScreenAspect_SetLocalY_VornaEngine_Transform_Single(self->t1, 445.0f);
    Call_Game_ScreenAspect_SetLocalY_VornaEngine_Transform_Single(self->t2, -288.0f);
    Call_Game_ScreenAspect_SetLocalX_VornaEngine_Transform_Single(self->t3, -500.0f);
    Call_Game_ScreenAspect_SetLocalX_VornaEngine_Transform_Single(self->t4, 473.0f);
    SetListY(self->list1, 415.0f);
    SetListY(self->list2, -401.0f);
}
void Game_AspectLayoutFitterA_SyncCameraSizes(Game_AspectLayoutFitterA_t* self, const ZentuMethod*)
{
    const float reference = Call_Game_ScreenAspect_ReferenceCameraSize();
    Call_VornaEngine_Camera_set_orthographicSize_Single(zentu::gen::NotNull(self->ownCamera), reference * 9.0f);
    Call_VornaEngine_Camera_set_orthographicSize_Single(zentu::gen::NotNull(NamedCamera(kOverlayCameraName)),
                                                        reference);
}

void Game_AspectLayoutFitterB_ctor(Game_AspectLayoutFitterB_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_AspectLayoutFitterB_Start(Game_AspectLayoutFitterB_t* self, const ZentuMethod*)
{
    if (Call_Game_ScreenAspect_IsNarrow())
        Call_Game_AspectLayoutFitterB_Apply(self);
}
void Game_AspectLayoutFitterB_Apply(Game_AspectLayoutFitterB_t* self, const ZentuMethod*)
{
    Call_Game_ScreenAspect_SetLocalY_VornaEngine_Transform_Single(self->t1, 462.0f);
    Call_Game_ScreenAspect_SetLocalY_VornaEngine_Transform_Single(self->t2, -465.0f);
    Call_Game_ScreenAspect_SetLocalY_VornaEngine_Transform_Single(self->t3, -116.0f);
}

void Game_AspectLayoutFitterC_ctor(Game_AspectLayoutFitterC_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_AspectLayoutFitterC_Start(Game_AspectLayoutFitterC_t* self, const ZentuMethod*)
{
    if (Call_Game_ScreenAspect_IsNarrow())
        Call_Game_AspectLayoutFitterC_Apply(self);
}
void Game_AspectLayoutFitterC_Apply(Game_AspectLayoutFitterC_t* self, const ZentuMethod*)
{
    Call_Game_ScreenAspect_SetLocalY_VornaEngine_Transform_Single(self->t1, -242.0f);
    Call_Game_ScreenAspect_SetLocalY_VornaEngine_Transform_Single(self->t2, 298.0f);
    SetSize(self->w1, 0, 330);
    SetSize(self->w3, 1560, 1180);
    SetSize(self->w2, 1600, 1080);
    SetSize(self->w4, 1900, 1200);
    ShowTabletChild(self->t1, self->o);
}

void Game_AspectLayoutFitterD_ctor(Game_AspectLayoutFitterD_t* self, const ZentuMethod*)
{
    self->list1 = NewTransformArray();
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_AspectLayoutFitterD_Start(Game_AspectLayoutFitterD_t* self, const ZentuMethod*)
{
    if (Call_Game_ScreenAspect_IsNarrow())
        Call_Game_AspectLayoutFitterD_Apply(self);
}
void Game_AspectLayoutFitterD_Apply(Game_AspectLayoutFitterD_t* self, const ZentuMethod*)
{
    Call_Game_ScreenAspect_SetLocalY_VornaEngine_Transform_Single(self->t1, 510.0f);
    Call_Game_ScreenAspect_SetLocalY_VornaEngine_Transform_Single(self->t2, -544.0f);
    Call_Game_ScreenAspect_SetLocalY_VornaEngine_Transform_Single(self->t3, -390.0f);
    SetListY(self->list1, -574.0f);
}

void Game_AspectLayoutFitterE_ctor(Game_AspectLayoutFitterE_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_AspectLayoutFitterE_Start(Game_AspectLayoutFitterE_t* self, const ZentuMethod*)
{
    if (Call_Game_ScreenAspect_IsNarrow())
        Call_Game_AspectLayoutFitterE_Apply(self);
}
void Game_AspectLayoutFitterE_Apply(Game_AspectLayoutFitterE_t* self, const ZentuMethod*)
{
    Call_Game_ScreenAspect_SetLocalY_VornaEngine_Transform_Single(self->t1, -242.0f);
    Call_Game_ScreenAspect_SetLocalY_VornaEngine_Transform_Single(self->t2, 298.0f);
    SetSize(self->w1, 0, 330);
    SetSize(self->w2, 1600, 1080);
    ShowTabletChild(self->t1, self->o);
}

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
// The comparison with this limit is strict: a 4:3 screen gives about 1.333 and counts as narrow,
// while 3:2 gives 1.5 and keeps the layout authored in the scene.
constexpr float kNarrowBelow = 1.34f;
constexpr const char* kReferenceCameraName = "ReferenceCamera";
constexpr const char* kOverlayCameraName = "OverlayCamera";
constexpr const char* kTabletOnlyChildName = "TabletOnly";

using Transform = VornaEngine::Transform;

// Yields a zero-length list, not null, so a fitter whose list is never filled passes through
// SetListY without moving anything, where a null list would raise.
ManagedArray* NewTransformArray()
{
    return zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Transform), 0);
}

// The scene is searched on each call and nothing is cached. Callers use the result directly, so an
// object with this name and a camera must exist by the time they run.
VornaEngine::Camera* NamedCamera(const char* name)
{
    return game::flow::CameraOn(VornaEngine::GameObject::Find(Text(name)));
}

// Every element of a transform list; a null list or element raises NullReferenceException.
void SetListY(ManagedArray* list, float y)
{
    zentu::gen::NotNull(list);
    for (uint64_t i = 0; i < list->length; ++i)
        Game::ScreenAspect::SetLocalY(ElementsOf<Transform*>(list)[i], y);
}

// A width of zero or less means "keep the present width"; the height is written in either case.
// SetSize(w1, 0, 330) therefore changes only the height, while SetSize(w2, 1600, 1080) changes
// both.
void SetSize(Game::Widget* widget, int32_t width, int32_t height)
{
    widget->set_height(height);
    if (width > 0)
        widget->set_width(width);
}

// The narrow layout's shared tail of fitters C and E: the tablet-only child of T1 on, O off.
void ShowTabletChild(Transform* t1, VornaEngine::GameObject* hidden)
{
    // The child is looked up through t1 and used at once, so t1 must have a child of this name
    // wherever this layout is applied.
    Transform* child = zentu::gen::NotNull(t1)->Find(Text(kTabletOnlyChildName));
    child->gameObject()->SetActive(true);
    hidden->SetActive(false);
}

} // namespace screen_fitting

using namespace screen_fitting;

// ---- ScreenAspect ----

void Game_ScreenAspect_ctor(Game::ScreenAspect*, const ZentuMethod*) {}

// The screen is measured anew on each call, so a later caller sees a changed resolution. Nothing
// here reruns the fitters after such a change.
float Game_ScreenAspect_Current(const ZentuMethod*)
{
    const int32_t height = VornaEngine::Screen::height();
    // Without this test a zero height would give infinity or NaN. The 0 returned instead lies
    // below the narrow limit, so IsNarrow answers true for it.
    if (height == 0)
        return 0.0f;
    // Both sides are converted before dividing, because integer division would turn 2048 / 1536
    // into 1 instead of 1.333.
    return static_cast<float>(VornaEngine::Screen::width()) / static_cast<float>(height);
}

bool Game_ScreenAspect_IsNarrow(const ZentuMethod*) { return Game::ScreenAspect::Current() < kNarrowBelow; }

// Only x survives from the old position: y is replaced and z is written as 0, whatever depth the
// transform had.
void Game_ScreenAspect_SetLocalY_VornaEngine_Transform_Single(Transform* target_, float y_, const ZentuMethod*)
{
    const VornaEngine::Vector3 p = target_->localPosition();
    target_->set_localPosition(VornaEngine::Vector3{p.x, y_, 0.0f});
}

// The counterpart of SetLocalY: y is kept, x is replaced and z again becomes 0.
void Game_ScreenAspect_SetLocalX_VornaEngine_Transform_Single(Transform* target_, float x_, const ZentuMethod*)
{
    const VornaEngine::Vector3 p = target_->localPosition();
    target_->set_localPosition(VornaEngine::Vector3{x_, p.y, 0.0f});
}

// Returns the size at the moment of the call. If CameraSizeFitter also adjusts that camera, the
// result depends on which of the two ran first.
float Game_ScreenAspect_ReferenceCameraSize(const ZentuMethod*)
{
    return NamedCamera(kReferenceCameraName)->orthographicSize();
}

// ---- CameraSizeFitter ----

void Game_CameraSizeFitter_ctor(Game::CameraSizeFitter* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
// Fit adds to the sizes the cameras already have, so it must run once per scene load. At aspect
// 1.333 a camera of size 5 becomes about 5.377, and a second run would make it about 5.753.
void Game_CameraSizeFitter_Start(Game::CameraSizeFitter* self, const ZentuMethod*)
{
    self->Fit(Game::ScreenAspect::Current());
}

// A null element of the camera list raises NullReferenceException; a destroyed one is skipped.
void Game_CameraSizeFitter_Fit_Single(Game::CameraSizeFitter* self, float aspect_, const ZentuMethod*)
{
    // The change is negative on screens wider than 1.78, so sizes shrink there: aspect 2.17 gives
    // -0.39. Because of the further 0.07, orthographic sizes stay the same at aspect 1.71, not at
    // the reference itself.
    const float change = kReferenceAspect - aspect_;
    const float sizeChange = change - 0.07f;
    ManagedArray* cameras = zentu::gen::NotNull(self->orthographicCameras);
    for (uint64_t i = 0; i < cameras->length; ++i)
    {
        VornaEngine::Camera* camera = zentu::gen::NotNull(ElementsOf<VornaEngine::Camera*>(cameras)[i]);
        if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(camera))
            camera->set_orthographicSize(camera->orthographicSize() + sizeChange);
        if (camera->orthographicSize() < 1.0f)
            camera->set_orthographicSize(1.0f);
    }
    // This camera is optional. Its field of view takes twice the full change, without the 0.07 and
    // without a lower limit: at aspect 1.333, 60 becomes about 60.89.
    if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(self->perspectiveCamera))
        self->perspectiveCamera->set_fieldOfView(self->perspectiveCamera->fieldOfView() + 2.0f * change);
    if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(self->detailCamera))
    {
        VornaEngine::Camera* detail = self->detailCamera;
        detail->set_orthographicSize(detail->orthographicSize() + sizeChange - 0.01f);
        // The floor is applied after the addition. With size 1.2 at aspect 2.17 the sum is 1.2 -
        // 0.46 - 0.01 = 0.73, which is raised to 0.8.
        if (detail->orthographicSize() < 0.8f)
            detail->set_orthographicSize(0.8f);
    }
}

// ---- the layout fitters ----

void Game_AspectLayoutFitterA_ctor(Game::AspectLayoutFitterA* self, const ZentuMethod*)
{
    self->list1 = NewTransformArray();
    self->list2 = NewTransformArray();
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
// The aspect is tested once, and wide screens leave both layout and cameras untouched. No code
// here restores the wide layout once the narrow one is applied.
void Game_AspectLayoutFitterA_Start(Game::AspectLayoutFitterA* self, const ZentuMethod*)
{
    if (!Game::ScreenAspect::IsNarrow())
        return;
    self->Apply();
    self->SyncCameraSizes();
}
// These are absolute positions, so applying them twice gives the same layout, unlike the additive
// camera fit.
void Game_AspectLayoutFitterA_Apply(Game::AspectLayoutFitterA* self, const ZentuMethod*)
{
    Game::ScreenAspect::SetLocalY(self->t1, 445.0f);
    Game::ScreenAspect::SetLocalY(self->t2, -288.0f);
    Game::ScreenAspect::SetLocalX(self->t3, -500.0f);
    Game::ScreenAspect::SetLocalX(self->t4, 473.0f);
    SetListY(self->list1, 415.0f);
    SetListY(self->list2, -401.0f);
}
void Game_AspectLayoutFitterA_SyncCameraSizes(Game::AspectLayoutFitterA* self, const ZentuMethod*)
{
    // Read once before either write, so both cameras derive from the same value: a reference of 5
    // gives 45 for ownCamera and 5 for the overlay.
    const float reference = Game::ScreenAspect::ReferenceCameraSize();
    self->ownCamera->set_orthographicSize(reference * 9.0f);
    NamedCamera(kOverlayCameraName)->set_orthographicSize(reference);
}

void Game_AspectLayoutFitterB_ctor(Game::AspectLayoutFitterB* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_AspectLayoutFitterB_Start(Game::AspectLayoutFitterB* self, const ZentuMethod*)
{
    if (Game::ScreenAspect::IsNarrow())
        self->Apply();
}
// Moves the three transforms vertically only; their x positions stay as the scene has them.
void Game_AspectLayoutFitterB_Apply(Game::AspectLayoutFitterB* self, const ZentuMethod*)
{
    Game::ScreenAspect::SetLocalY(self->t1, 462.0f);
    Game::ScreenAspect::SetLocalY(self->t2, -465.0f);
    Game::ScreenAspect::SetLocalY(self->t3, -116.0f);
}

void Game_AspectLayoutFitterC_ctor(Game::AspectLayoutFitterC* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_AspectLayoutFitterC_Start(Game::AspectLayoutFitterC* self, const ZentuMethod*)
{
    if (Game::ScreenAspect::IsNarrow())
        self->Apply();
}
void Game_AspectLayoutFitterC_Apply(Game::AspectLayoutFitterC* self, const ZentuMethod*)
{
    Game::ScreenAspect::SetLocalY(self->t1, -242.0f);
    Game::ScreenAspect::SetLocalY(self->t2, 298.0f);
    // The zero keeps w1's width; the three widgets after it get both dimensions.
    SetSize(self->w1, 0, 330);
    SetSize(self->w3, 1560, 1180);
    SetSize(self->w2, 1600, 1080);
    SetSize(self->w4, 1900, 1200);
    // Runs after t1 has been moved, so the child is already in its narrow position when it is
    // switched on.
    ShowTabletChild(self->t1, self->o);
}

void Game_AspectLayoutFitterD_ctor(Game::AspectLayoutFitterD* self, const ZentuMethod*)
{
    self->list1 = NewTransformArray();
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_AspectLayoutFitterD_Start(Game::AspectLayoutFitterD* self, const ZentuMethod*)
{
    if (Game::ScreenAspect::IsNarrow())
        self->Apply();
}
void Game_AspectLayoutFitterD_Apply(Game::AspectLayoutFitterD* self, const ZentuMethod*)
{
    Game::ScreenAspect::SetLocalY(self->t1, 510.0f);
    Game::ScreenAspect::SetLocalY(self->t2, -544.0f);
    Game::ScreenAspect::SetLocalY(self->t3, -390.0f);
    // All elements share one height and differ only in the x they keep.
    SetListY(self->list1, -574.0f);
}

void Game_AspectLayoutFitterE_ctor(Game::AspectLayoutFitterE* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_AspectLayoutFitterE_Start(Game::AspectLayoutFitterE* self, const ZentuMethod*)
{
    if (Game::ScreenAspect::IsNarrow())
        self->Apply();
}
// Repeats fitter C's values for t1, t2, w1 and w2 and leaves out w3 and w4. The numbers are
// written out in both places, so a change to the common layout has to be made twice.
void Game_AspectLayoutFitterE_Apply(Game::AspectLayoutFitterE* self, const ZentuMethod*)
{
    Game::ScreenAspect::SetLocalY(self->t1, -242.0f);
    Game::ScreenAspect::SetLocalY(self->t2, 298.0f);
    SetSize(self->w1, 0, 330);
    SetSize(self->w2, 1600, 1080);
    ShowTabletChild(self->t1, self->o);
}

// Game.SpriteRigController: collects the rig's parent constraints and IK solvers under the character's
// root, applies them every frame, and turns Flip into the sign of the root's local x scale.
#include <cmath>

#include "Game.gen.h"
#include "scripts/game/spritemesh/SpriteMeshSupport.h"

using namespace spritemesh;
using zentu::vm::ZentuMethod;
using Rig = Game_SpriteRigController_t;
using SolverList = System_Collections_Generic_List_1_Game_TwoBoneIkSolver_t;
using ConstraintList = System_Collections_Generic_List_1_Game_ParentConstraint_t;
using MarkerList = System_Collections_Generic_List_1_VornaEngine_SpriteRenderer_t;

namespace
{

Transform* RootOf(Rig* self) { return Call_VornaEngine_Component_get_transform(self); }

V3 Absolute(V3 v) { return V3{std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
void MakeScalePositive(Rig* self) { SetLocalScale(RootOf(self), Absolute(LocalScale(RootOf(self)))); }
// Facing left: the root mirrored along its local x axis.
void ApplyFlip(Rig* self)
{
    if (!self->Flip)
        return;
    V3 scale = LocalScale(RootOf(self));
    scale.x = -scale.x;
    SetLocalScale(RootOf(self), scale);
}

// The child's component of that class when it is present, else null.
template <typename T>
T* PresentComponent(Transform* child, int32_t typeIndex)
{
    VornaEngine_Component_t* found = Call_VornaEngine_Component_GetComponent_System_Type(child, TypeObject(typeIndex));
    return Alive(found) ? reinterpret_cast<T*>(found) : nullptr;
}

int32_t SolverCount(Rig* self)
{
    return Call_System_Collections_Generic_List_1_Game_TwoBoneIkSolver_get_Count(self->IkSolvers);
}
Game_TwoBoneIkSolver_t* SolverAt(Rig* self, int32_t i)
{
    return Call_System_Collections_Generic_List_1_Game_TwoBoneIkSolver_get_Item_Int32(self->IkSolvers, i);
}

void AddMarker(MarkerList* group, VornaEngine_SpriteRenderer_t* renderer)
{
    Call_System_Collections_Generic_List_1_VornaEngine_SpriteRenderer_Add_T(group, renderer);
}

// A renderer without a sprite raises NullReferenceException, which ends the collection there.
void CollectMarker(Rig* self, VornaEngine_SpriteRenderer_t* renderer)
{
    VornaEngine_Sprite_t* sprite = Call_VornaEngine_SpriteRenderer_get_sprite(renderer);
    auto* name = reinterpret_cast<System_String_t*>(Call_VornaEngine_Object_get_name(zentu::gen::NotNull(sprite)));
    if (Call_System_String_Contains_String(zentu::gen::NotNull(name), TWEEN_TEXT(SpriteRig_MarkerNameA)))
        AddMarker(self->MarkerGroupA, renderer);
    else if (Call_System_String_Contains_String(name, TWEEN_TEXT(SpriteRig_MarkerNameB)))
        AddMarker(self->MarkerGroupB, renderer);
}

void ShowGroup(MarkerList* group, bool shown)
{
    const int32_t count = Call_System_Collections_Generic_List_1_VornaEngine_SpriteRenderer_get_Count(group);
    for (int32_t i = 0; i < count; ++i)
        if (auto* renderer = Call_System_Collections_Generic_List_1_VornaEngine_SpriteRenderer_get_Item_Int32(group, i);
            Alive(renderer))
            Call_VornaEngine_Renderer_set_enabled_Boolean(renderer, shown);
}

} // namespace

void Game_SpriteRigController_ctor(Rig* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->IkSolvers = New_System_Collections_Generic_List_1_Game_TwoBoneIkSolver();
    self->ParentConstraints = New_System_Collections_Generic_List_1_Game_ParentConstraint();
    self->MarkerGroupA = New_System_Collections_Generic_List_1_VornaEngine_SpriteRenderer();
    self->MarkerGroupB = New_System_Collections_Generic_List_1_VornaEngine_SpriteRenderer();
    self->ShowMarkerGroupA = true;
    self->ShowMarkerGroupB = true;
    self->AutoCollect = true;
}

void Game_SpriteRigController_Awake(Rig* self, const ZentuMethod*)
{
    Call_Game_SpriteRigController_AutoCollectStep(self);
}
void Game_SpriteRigController_Start(Rig* self, const ZentuMethod*)
{
    Call_Game_SpriteRigController_PlayStartStep(self);
}
void Game_SpriteRigController_LateUpdate(Rig* self, const ZentuMethod*)
{
    Call_Game_SpriteRigController_FrameStep(self);
}

void Game_SpriteRigController_AutoCollectStep(Rig* self, const ZentuMethod*)
{
    if (self->AutoCollect)
        Call_Game_SpriteRigController_Collect(self);
}

void Game_SpriteRigController_Collect(Rig* self, const ZentuMethod*)
{
    Call_System_Collections_Generic_List_1_Game_TwoBoneIkSolver_Clear(self->IkSolvers);
    Call_System_Collections_Generic_List_1_Game_ParentConstraint_Clear(self->ParentConstraints);
    Call_System_Collections_Generic_List_1_VornaEngine_SpriteRenderer_Clear(self->MarkerGroupA);
    Call_System_Collections_Generic_List_1_VornaEngine_SpriteRenderer_Clear(self->MarkerGroupB);
    Call_Game_SpriteRigController_CollectFrom_VornaEngine_Transform(self, RootOf(self));
}

// Depth first, in pre-order; the root's own components are not examined.
void Game_SpriteRigController_CollectFrom_VornaEngine_Transform(Rig* self, Transform* parent_, const ZentuMethod*)
{
    const int32_t children = Call_VornaEngine_Transform_get_childCount(parent_);
    for (int32_t i = 0; i < children; ++i)
    {
        Transform* child = Call_VornaEngine_Transform_GetChild_Int32(parent_, i);
        if (auto* renderer = PresentComponent<VornaEngine_SpriteRenderer_t>(
                child, zentu::gen::kType_VornaEngine_SpriteRenderer))
            CollectMarker(self, renderer);
        if (auto* constraint =
                PresentComponent<Game_ParentConstraint_t>(child, zentu::gen::kType_Game_ParentConstraint))
            Call_System_Collections_Generic_List_1_Game_ParentConstraint_Add_T(self->ParentConstraints, constraint);
        if (auto* solver = PresentComponent<Game_TwoBoneIkSolver_t>(child, zentu::gen::kType_Game_TwoBoneIkSolver))
            Call_System_Collections_Generic_List_1_Game_TwoBoneIkSolver_Add_T(self->IkSolvers, solver);
        Call_Game_SpriteRigController_CollectFrom_VornaEngine_Transform(self, child);
    }
}

void Game_SpriteRigController_ApplyMarkerVisibility(Rig* self, const ZentuMethod*)
{
    ShowGroup(self->MarkerGroupA, self->ShowMarkerGroupA);
    ShowGroup(self->MarkerGroupB, self->ShowMarkerGroupB);
}

void Game_SpriteRigController_PlayStartStep(Rig* self, const ZentuMethod*)
{
    if (!Call_VornaEngine_Application_get_isPlaying())
        return;
    MakeScalePositive(self);
    ApplyFlip(self);
}

void Game_SpriteRigController_UpdateIkUpVectors(Rig* self, const ZentuMethod*)
{
    V3 forward = Call_VornaEngine_Transform_get_forward(RootOf(self));
    const V3 up = Call_VornaEngine_Vector3_get_normalized(&forward);
    for (int32_t i = 0; i < SolverCount(self); ++i)
        zentu::gen::NotNull(SolverAt(self, i))->UpVector = up;
}

// A missing bone or child raised inside a constraint or solver ends the step for this frame, flip included.
void Game_SpriteRigController_FrameStep(Rig* self, const ZentuMethod*)
{
    MakeScalePositive(self);
    const int32_t constraints =
        Call_System_Collections_Generic_List_1_Game_ParentConstraint_get_Count(self->ParentConstraints);
    for (int32_t i = 0; i < constraints; ++i)
    {
        Game_ParentConstraint_t* constraint =
            Call_System_Collections_Generic_List_1_Game_ParentConstraint_get_Item_Int32(self->ParentConstraints, i);
        if (Alive(constraint))
            Call_Game_ParentConstraint_Apply(constraint);
    }
    Call_Game_SpriteRigController_UpdateIkUpVectors(self);
    for (int32_t i = 0; i < SolverCount(self); ++i)
        if (Game_TwoBoneIkSolver_t* solver = SolverAt(self, i); Alive(solver))
            Call_Game_TwoBoneIkSolver_Solve(solver);
    ApplyFlip(self);
}

// Game.TwoBoneIkSolver and Game.ParentConstraint: the rig's IK chain bent toward its handle in the x/y
// plane, and the constraint that carries another object along, both through the engine's transforms.
#include <cmath>

#include "Game.gen.h"
#include "scripts/game/spritemesh/SpriteMeshSupport.h"

using namespace spritemesh;
using zentu::vm::ZentuMethod;

namespace
{

// Mathf::Acos answers in radians and AngleAxis takes degrees.
constexpr float kRadiansToDegrees = 57.29578f;
// Keeps the chain just short of straight, so the angle stays a number for a handle out of reach.
constexpr float kReachMargin = 0.0001f;
const V3 kBendAxis{0.0f, 0.0f, 1.0f};

Quat AngleAxis(float degrees, V3 axis) { return VornaEngine::Quaternion::AngleAxis(degrees, axis); }
Quat LookRotation(V3 forward, V3 up)
{
    return Call_VornaEngine_Quaternion_LookRotation_VornaEngine_Vector3_VornaEngine_Vector3(forward, up);
}

// The handle: the solver's own transform, cached on first use.
Transform* Handle(Game::TwoBoneIkSolver* self)
{
    // Solve refreshes this field on every run, so the lookup here serves a ComputeRootAngle called
    // on its own or after the cached transform was destroyed.
    if (!Alive(self->HandleTransform))
        self->HandleTransform = self->transform();
    return self->HandleTransform;
}

} // namespace

void Game_TwoBoneIkSolver_ctor(Game::TwoBoneIkSolver* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    // Slot 0 is the root bone's rest scale and slot 1 the middle bone's. ComputeRootAngle writes
    // both to the bones when Stretch is on, so they must be filled before then.
    self->RestScales = NewArray(zentu::gen::kType_VornaEngine_Vector3, 2);
    self->EndScaleFactors = V3{1.0f, 1.0f, 1.0f};
}

bool Game_TwoBoneIkSolver_HasNaN_VornaEngine_Quaternion(Quat q_, const ZentuMethod*)
{
    return std::isnan(q_.x) || std::isnan(q_.y) || std::isnan(q_.z) || std::isnan(q_.w);
}

// Law of cosines: the angle at the root between the upper bone and the line to the handle, in
// degrees. With a = b = e = 1 the cosine is 0.5 and the angle 60. A handle nearer than the
// difference of the bone lengths has no triangle: a = 3, b = 1, e = 1 gives a cosine of 1.5, hence
// NaN, which Solve catches.
float Game_TwoBoneIkSolver_ComputeRootAngle(Game::TwoBoneIkSolver* self, const ZentuMethod*)
{
    Transform* handle = Handle(self);
    Transform* root = self->RootBone;
    Transform* middle = self->MiddleBone;
    // Rest scales go back first, so the lengths below are measured unstretched and one frame's
    // stretch does not build on the last.
    if (self->Stretch)
    {
        SetLocalScale(root, At<V3>(self->RestScales, 0));
        SetLocalScale(middle, At<V3>(self->RestScales, 1));
    }
    const V3 rootPosition = WorldPosition(root);
    const V3 middlePosition = WorldPosition(middle);
    const float a = Distance(rootPosition, middlePosition);
    const float b = Distance(middlePosition, WorldPosition(self->EndBone));
    const float e = Distance(rootPosition, WorldPosition(handle));
    self->UpperShorter = b > a;
    // Only y is stretched, by the missing share: a = b = 1 and e = 3 give rest.y * 1.5. The angle
    // below still uses the unstretched a and b.
    if (e > a + b && self->Stretch)
    {
        const V3 rest = At<V3>(self->RestScales, 0);
        SetLocalScale(root, V3{rest.x, rest.y * e / (a + b), rest.z});
    }
    // For a = b = 1 and e = 3, reach is 1.9999 and the angle about 0.57 degrees.
    const float reach = Call_VornaEngine_Mathf_Min_Single_Single(e, a + b - kReachMargin);
    return VornaEngine::Mathf::Acos((a * a - b * b + reach * reach) / (2.0f * reach) / a) * kRadiansToDegrees;
}

void Game_TwoBoneIkSolver_Solve(Game::TwoBoneIkSolver* self, const ZentuMethod*)
{
    self->HandleTransform = self->transform();
    Transform* handle = self->HandleTransform;
    const float side = self->Flip ? 1.0f : -1.0f;
    const V3 rootPosition = WorldPosition(self->RootBone);
    const V3 handlePosition = WorldPosition(handle);
    self->Midpoint = Mul(Add(rootPosition, handlePosition), 0.5f);
    // With Flip off, root (0,0) and handle (2,0), the offset is (0,-2) and the pole target lands
    // at (1,2).
    self->PoleOffset = Rotate(AngleAxis(side * 90.0f, kBendAxis), Sub(handlePosition, rootPosition));
    SetWorldPosition(self->PoleTarget, Sub(self->Midpoint, self->PoleOffset));

    const float angle = self->ComputeRootAngle();
    const Quat bend = AngleAxis(side * angle, kBendAxis);
    // Positions are read as each step runs: the middle bone's is where the root's rotation put it.
    const Quat rootLook = LookRotation(Sub(WorldPosition(handle), WorldPosition(self->RootBone)), self->UpVector);
    // Without a triangle the bend is dropped. A shorter upper bone is turned the opposite way, 180
    // degrees from the other case, so that the longer lower bone can reach back.
    if (Game::TwoBoneIkSolver::HasNaN(bend))
        SetRotation(self->RootBone,
                    Multiply(rootLook, AngleAxis(self->UpperShorter ? -90.0f : 90.0f, self->OffsetAxis)));
    else
        SetRotation(self->RootBone, Multiply(Multiply(rootLook, AngleAxis(90.0f, self->OffsetAxis)), bend));
    const Quat middleLook = LookRotation(Sub(WorldPosition(handle), WorldPosition(self->MiddleBone)), self->UpVector);
    // LookRotation aims local z; with an OffsetAxis of (1,0,0) the quarter turn brings local y
    // onto that direction.
    SetRotation(self->MiddleBone, Multiply(middleLook, AngleAxis(90.0f, self->OffsetAxis)));
    // Set after the bones above it, whose rotations would otherwise carry it along if it is
    // parented to them.
    SetRotation(self->EndBone, handle->rotation());
    if (self->ScaleEndBone)
        SetLocalScale(self->EndBone, ComponentProduct(LocalScale(handle), self->EndScaleFactors));
}

void Game_ParentConstraint_ctor(Game::ParentConstraint* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->ScaleFactors = V3{1.0f, 1.0f, 1.0f};
}

void Game_ParentConstraint_Apply(Game::ParentConstraint* self, const ZentuMethod*)
{
    // ConstrainPosition wins over following, so the two objects never drive each other's position
    // in one call.
    const bool follow = self->FollowChildPosition && !self->ConstrainPosition;
    // Leaves before Child is read, so an idle constraint needs none.
    if (!self->ConstrainRotation && !self->ConstrainPosition && !self->ConstrainScale && !follow)
        return;
    Transform* own = self->transform();
    Transform* child = self->Child->transform();
    if (self->ConstrainRotation)
    {
        const Quat rotation = own->rotation();
        SetRotation(child, self->MaintainOffset ? Multiply(rotation, self->RotationOffset) : rotation);
    }
    // The offset is in this object's local space, so its rotation and scale count: (1,0,0) at
    // scale 2 lies 2 units away.
    if (self->ConstrainPosition)
        SetWorldPosition(child, self->MaintainOffset ? Call_VornaEngine_Transform_TransformPoint_VornaEngine_Vector3(
                                                           own, self->PositionOffset)
                                                     : WorldPosition(own));
    if (self->ConstrainScale)
        SetLocalScale(child, ComponentProduct(LocalScale(own), self->ScaleFactors));
    if (follow)
        SetWorldPosition(own, WorldPosition(child));
}

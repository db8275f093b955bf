// The box, sphere, capsule and raycast colliders: their kit dimensions from the lossy world scale, their
// poses, resizing and moving an existing shape, and their serialized fields.
#include "Runtime/Physics/PrimitiveColliders.h"

#include <algorithm>
#include <cmath>

#include "Platform/Physics/NxPhysics.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Turns the serialized sizes of the box, sphere, capsule and ray colliders into kit shapes and
// keeps an existing shape in step with its Transform. Create fills a shape description from the
// scaled getters and hands it to FinalizeCreate; later, size setters and ScaleChanged push new
// dimensions into m_Shape, while centre and Transform changes go through RepositionShape. Loading
// writes the fields directly, so AwakeAfterLoad pushes them into the shape afterwards. m_Shape is
// null while there is no shape: the setters then just store the value, and ScaleChanged must not
// be called.
constexpr int kPositionRotationChanged = 3;
// Change masks are bit sets: 3 is position (1) plus rotation (2), and 8 is scale.
constexpr int kScaleChangedMask = 8;
// Bit 31 is the sign bit, so a mask that holds it is negative: test it with != 0, not with > 0. It
// marks a change of the collider's own shape rather than of its Transform.
constexpr int kOwnShapeChanged = static_cast<int>(0x80000000u);

float AtLeastMinimum(float value) { return std::max(value, kMinimumColliderSize); }

// The Transform lookup does not change the GameObject; const getters of the colliders read through it.
Transform& TransformOf(const Collider& collider)
{
    return const_cast<GameObject*>(collider.GetGameObjectPtr())->GetTransform();
}

Vector3f LossyScale(const Collider& collider) { return TransformOf(collider).GetWorldScaleLossy(); }

template <class TransferFunction>
void TransferColliderVector(TransferFunction& transfer, Vector3f& value, const char* name, int meta)
{
    // Bit 0x200000 is added for each vector here, so callers pass just their own meta bits.
    TransformSerializeDetail::Vector3Field field{value};
    transfer.Transfer(field, name, meta | 0x200000);
}

// The capsule's axis turned onto the kit's Y axis.
Quaternionf DirectionTurn(int direction)
{
    // Components are x, y, z, w. Direction 0 is a 90 degree turn about Z, which lays the kit's Y
    // axis along X; direction 2 is 90 degrees about X, which lays it along Z.
    if (direction == 0)
        return Quaternionf(0.0f, 0.0f, 0.70710677f, 0.70710677f);
    if (direction == 2)
        return Quaternionf(0.70710677f, 0.0f, 0.0f, 0.70710677f);
    // A half turn about X, sending +Y to -Y. A capsule is the same either way round, so direction
    // 1 can use it; RaycastCollider passes -1 to get here because it needs the reversed axis.
    return Quaternionf(1.0f, 0.0f, 0.0f, -4.3711388e-08f);
}

} // namespace

// ---- PrimitiveCollider

Transform& PrimitiveCollider::GetOwnTransform() const { return TransformOf(*this); }

void PrimitiveCollider::GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const
{
    const Transform& transform = GetOwnTransform();
    position = transform.TransformPoint(m_Center);
    rotation = transform.GetRotation();
}

// Uses the collider's own Transform, not the one passed in. The virtual GetShapeWorldPose lets the
// capsule and the ray add their turn before the pose is made relative to the anchor. On false,
// RepositionShape leaves the shape's local pose as it was.
bool PrimitiveCollider::GetRelativeToParentPositionAndRotation(Transform& transform, Transform& anchor, NxMat34& out)
{
    (void)transform;
    Vector3f position;
    Quaternionf rotation;
    GetShapeWorldPose(position, rotation);
    return ComputeRelativePose(position, rotation, anchor, out);
}

// A static actor carries only this shape, at its origin: moving the shape moves the actor.
void PrimitiveCollider::FetchPoseFromTransform()
{
    if (m_Shape == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    GetShapeWorldPose(position, rotation);
    m_Shape->setGlobalPose(ToNxPose(position, rotation));
}

void PrimitiveCollider::TransformChanged(int changeMask)
{
    // The base goes first because it may re-attach the collider; RepositionShape then reads
    // m_Shape and the body afresh.
    Collider::TransformChanged(changeMask);
    RepositionShape(changeMask, true);
}

void PrimitiveCollider::RepositionShape(int changeMask, bool refreshMass)
{
    if (m_Shape == nullptr)
        return;
    if (Rigidbody* body = GetRigidbody())
    {
        NxMat34 pose;
        if (GetRelativeToParentPositionAndRotation(GetOwnTransform(), body->GetGameObjectPtr()->GetTransform(), pose))
            m_Shape->setLocalPose(pose);
        // A collider on the body's own GameObject moves with the body, so a plain move (mask 3)
        // leaves the mass distribution alone. On another GameObject the same mask can shift the
        // shape relative to the body, so the mass is refreshed.
        if (refreshMass && (body->GetGameObjectPtr() != GetGameObjectPtr() || (changeMask & kScaleChangedMask) != 0 ||
                            (changeMask & kOwnShapeChanged) != 0))
            body->UpdateMassDistribution();
    }
    else
        FetchPoseFromTransform();
    // ScaleChanged uses m_Shape unchecked and relies on the null test at the top of this method.
    if ((changeMask & kScaleChangedMask) != 0)
        ScaleChanged();
}

void PrimitiveCollider::SetCenter(const Vector3f& center)
{
    // An equal centre stops here. That is why the AwakeAfterLoad methods call TransformChanged
    // themselves: the loader has already put the new centre into m_Center.
    if (!FiniteParameter(center) || center == m_Center)
        return;
    m_Center = center;
    // Without the scale bit the shape is moved but not resized; the own-shape bit asks for the
    // mass refresh even when the body is on the same GameObject.
    if (m_Shape != nullptr)
        TransformChanged(kOwnShapeChanged | kPositionRotationChanged);
}

void PrimitiveCollider::ShapeResized()
{
    UpdateRigidbodyMass();
    UpdateCCDSkeleton();
}

// ---- BoxCollider

void BoxCollider::Reset()
{
    Collider::Reset();
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    m_Size = Vector3f(1.0f, 1.0f, 1.0f);
}

void BoxCollider::ResetFromContext()
{
    // Goes through the setters so that an existing shape follows, whereas Reset writes the fields
    // alone.
    SetSize(Vector3f(1.0f, 1.0f, 1.0f));
    SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
}

Vector3f BoxCollider::GetScaledHalfExtents() const
{
    // The kit wants half sizes, and a mirrored (negative) scale must not make them negative: size
    // (2, 1, 4) with scale (1, -3, 0.5) gives (1, 1.5, 1). kMinimumColliderSize is not applied to
    // boxes.
    const Vector3f s = LossyScale(*this);
    return Vector3f(std::fabs(s.x * m_Size.x * 0.5f), std::fabs(s.y * m_Size.y * 0.5f),
                    std::fabs(s.z * m_Size.z * 0.5f));
}

void BoxCollider::Create(const Rigidbody* ignoreRigidbody)
{
    // An existing shape is cleaned up first, so Create can also be used to rebuild the collider.
    if (m_Shape != nullptr)
        Cleanup();
    NxBoxShapeDesc desc;
    desc.dimensions = ToNx(GetScaledHalfExtents());
    FinalizeCreate(desc, true, ignoreRigidbody);
}

void BoxCollider::ScaleChanged()
{
    m_Shape->setDimensions(ToNx(GetScaledHalfExtents()));
    UpdateCCDSkeleton();
}

void BoxCollider::SetSize(const Vector3f& size)
{
    if (!FiniteParameter(size) || size == m_Size)
        return;
    m_Size = size;
    if (m_Shape == nullptr)
        return;
    m_Shape->setDimensions(ToNx(GetScaledHalfExtents()));
    ShapeResized();
}

void BoxCollider::AwakeAfterLoad(int awakeMode)
{
    if (m_Shape != nullptr)
    {
        // SetSize would return at once here, since the loaded size is already in m_Size, so the
        // dimensions are pushed directly.
        m_Shape->setDimensions(ToNx(GetScaledHalfExtents()));
        UpdateRigidbodyMass();
        UpdateCCDSkeleton();
        TransformChanged(kOwnShapeChanged | kPositionRotationChanged);
    }
    Collider::AwakeAfterLoad(awakeMode);
}

template <class TransferFunction>
void BoxCollider::Transfer(TransferFunction& transfer)
{
    Collider::Transfer(transfer);
    transfer.SetVersion(2);
    TransferColliderVector(transfer, m_Size, "m_Size", 0x800);
    TransferColliderVector(transfer, m_Center, "m_Center", 0);
}

// ---- SphereCollider

void SphereCollider::Reset()
{
    Collider::Reset();
    m_Radius = 0.5f;
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
}

void SphereCollider::ResetFromContext()
{
    SetRadius(0.5f);
    SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
}

float SphereCollider::GetScaledRadius() const
{
    const Vector3f s = LossyScale(*this);
    // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 with scale (1, -3,
    // 2) gives 1.5. A zero radius or scale ends up as 1e-5.
    const float largest = std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
    return AtLeastMinimum(std::fabs(m_Radius * largest));
}

void SphereCollider::Create(const Rigidbody* ignoreRigidbody)
{
    if (m_Shape != nullptr)
        Cleanup();
    NxSphereShapeDesc desc;
    desc.radius = GetScaledRadius();
    FinalizeCreate(desc, true, ignoreRigidbody);
}

void SphereCollider::ScaleChanged()
{
    m_Shape->setRadius(GetScaledRadius());
    UpdateCCDSkeleton();
}

void SphereCollider::SetRadius(float radius)
{
    if (!FiniteParameter(radius))
        return;
    m_Radius = radius;
    if (m_Shape == nullptr)
        return;
    m_Shape->setRadius(GetScaledRadius());
    ShapeResized();
}

void SphereCollider::AwakeAfterLoad(int awakeMode)
{
    if (m_Shape != nullptr)
    {
        // SetRadius has no equal-value test, so handing it the field's own value still pushes the
        // loaded radius into the shape.
        SetRadius(m_Radius);
        TransformChanged(kOwnShapeChanged | kPositionRotationChanged);
    }
    Collider::AwakeAfterLoad(awakeMode);
}

AABB SphereCollider::GetBounds()
{
    if (m_Shape == nullptr)
        return Collider::GetBounds();
    // The box is built from the same centre and scaled radius as the shape, and a sphere's
    // rotation does not matter to it.
    const float r = GetScaledRadius();
    return AABB(GetOwnTransform().TransformPoint(m_Center), Vector3f(r, r, r));
}

template <class TransferFunction>
void SphereCollider::Transfer(TransferFunction& transfer)
{
    Collider::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Radius, "m_Radius", 0x800);
    TransferColliderVector(transfer, m_Center, "m_Center", 0);
}

// ---- CapsuleCollider

void CapsuleCollider::Reset()
{
    Collider::Reset();
    m_Radius = 0.5f;
    m_Height = 1.0f;
    m_Direction = 1;
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
}

void CapsuleCollider::ResetFromContext()
{
    SetRadius(0.5f);
    SetHeight(1.0f);
    SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
}

float CapsuleCollider::GetScaledRadius() const
{
    const Vector3f s = LossyScale(*this);
    return AtLeastMinimum(m_Radius * std::max(std::fabs(s.x), std::fabs(s.z)));
}

float CapsuleCollider::GetScaledHeight() const
{
    const Vector3f s = LossyScale(*this);
    const float r = m_Radius * std::max(std::fabs(s.x), std::fabs(s.z));
    // m_Height counts the caps, the kit's height does not, so one radius is taken off at each end.
    // Height 3, radius 0.5 and scale (2, 1, 1) give a radius of 1 and a kit height of 3 - 2 = 1.
    // The Reset values (height 1, radius 0.5) leave 0, which becomes 1e-5: practically a sphere.
    const float fullHeight = AtLeastMinimum(std::fabs(m_Height * s.y));
    return AtLeastMinimum(fullHeight - 2.0f * r);
}

void CapsuleCollider::GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const
{
    const Transform& transform = GetOwnTransform();
    position = transform.TransformPoint(m_Center);
    // The turn stands on the right, so it acts in the collider's local frame before the
    // Transform's rotation.
    rotation = transform.GetRotation() * DirectionTurn(m_Direction);
}

void CapsuleCollider::Create(const Rigidbody* ignoreRigidbody)
{
    if (m_Shape != nullptr)
        Cleanup();
    NxCapsuleShapeDesc desc;
    desc.radius = GetScaledRadius();
    desc.height = GetScaledHeight();
    FinalizeCreate(desc, true, ignoreRigidbody);
}

void CapsuleCollider::ScaleChanged()
{
    m_Shape->setRadius(GetScaledRadius());
    m_Shape->setHeight(GetScaledHeight());
    UpdateCCDSkeleton();
}

void CapsuleCollider::SetRadius(float radius)
{
    if (!FiniteParameter(radius))
        return;
    m_Radius = radius;
    if (m_Shape == nullptr)
        return;
    m_Shape->setRadius(GetScaledRadius());
    ShapeResized();
}

void CapsuleCollider::SetHeight(float height)
{
    if (!FiniteParameter(height))
        return;
    m_Height = height;
    if (m_Shape == nullptr)
        return;
    m_Shape->setHeight(GetScaledHeight());
    ShapeResized();
}

bool CapsuleCollider::SetDirectionBeforeShape(int direction)
{
    // The direction reaches the kit through the pose alone, and nothing here re-poses a shape, so
    // a collider that has one refuses the change.
    if (direction < 0 || direction > 2 || m_Shape != nullptr)
        return false;
    m_Direction = direction;
    return true;
}

void CapsuleCollider::AwakeAfterLoad(int awakeMode)
{
    if (m_Shape != nullptr)
    {
        SetRadius(m_Radius);
        SetHeight(m_Height);
        // Re-posing is also what applies a loaded m_Direction, since neither the radius nor the
        // height depends on it.
        TransformChanged(kOwnShapeChanged | kPositionRotationChanged);
        TransformChanged(kOwnShapeChanged);
    }
    Collider::AwakeAfterLoad(awakeMode);
}

AABB CapsuleCollider::GetBounds()
{
    if (m_Shape == nullptr)
        return Collider::GetBounds();
    Vector3f position;
    Quaternionf rotation;
    GetShapeWorldPose(position, rotation);
    const float h = GetScaledHeight(), r = GetScaledRadius();
    // The box spans the two cap centres and is then widened by the radius on each axis. With kit
    // height 2 and radius 0.5 lying along X, the centres are 1 either side of the middle and the
    // half extents are (1.5, 0.5, 0.5).
    const Vector3f top = position + RotateVectorByQuat(rotation, Vector3f(0.0f, h * 0.5f, 0.0f));
    const Vector3f bottom = position + RotateVectorByQuat(rotation, Vector3f(0.0f, -h * 0.5f, 0.0f));
    const Vector3f lo(std::min(top.x, bottom.x), std::min(top.y, bottom.y), std::min(top.z, bottom.z));
    const Vector3f hi(std::max(top.x, bottom.x), std::max(top.y, bottom.y), std::max(top.z, bottom.z));
    return AABB((lo + hi) * 0.5f, (hi - lo) * 0.5f + Vector3f(r, r, r));
}

template <class TransferFunction>
void CapsuleCollider::Transfer(TransferFunction& transfer)
{
    Collider::Transfer(transfer);
    transfer.SetVersion(1);
    transfer.Transfer(m_Radius, "m_Radius", 0x800);
    transfer.Transfer(m_Height, "m_Height", 0x800);
    transfer.Transfer(m_Direction, "m_Direction", 0);
    TransferColliderVector(transfer, m_Center, "m_Center", 0);
}

// ---- RaycastCollider

void RaycastCollider::Reset()
{
    Collider::Reset();
    m_Length = 1.0f;
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
}

void RaycastCollider::ResetFromContext()
{
    SetLength(1.0f);
    SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
}

float RaycastCollider::GetScaledLength() const { return AtLeastMinimum(std::fabs(m_Length * LossyScale(*this).y)); }

// The kit's swept axis (+Y) points along the Transform's -Y, starting half the length below the centre.
void RaycastCollider::GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const
{
    const Transform& transform = GetOwnTransform();
    // The offset uses the unscaled m_Length because TransformPoint takes a local point.
    position = transform.TransformPoint(m_Center - Vector3f(0.0f, m_Length * 0.5f, 0.0f));
    rotation = transform.GetRotation() * DirectionTurn(-1);
}

void RaycastCollider::Create(const Rigidbody* ignoreRigidbody)
{
    if (m_Shape != nullptr)
        Cleanup();
    NxCapsuleShapeDesc desc;
    // The radius is chosen here and nowhere else: ScaleChanged and SetLength change the height
    // alone.
    desc.radius = m_IsTrigger ? 0.05f : kMinimumColliderSize;
    desc.height = GetScaledLength();
    desc.flags = NX_SWEPT_SHAPE;
    FinalizeCreate(desc, true, ignoreRigidbody);
}

void RaycastCollider::ScaleChanged() { m_Shape->setHeight(GetScaledLength()); }

void RaycastCollider::SetLength(float length)
{
    if (!FiniteParameter(length))
        return;
    m_Length = length;
    if (m_Shape != nullptr)
        m_Shape->setHeight(GetScaledLength());
}

void RaycastCollider::AwakeAfterLoad(int awakeMode)
{
    if (m_Shape != nullptr)
    {
        SetLength(m_Length);
        // The start point depends on the centre and the length, so the pose is set after both are
        // loaded. The own-shape bit would add nothing, as this class never asks for a mass
        // refresh.
        TransformChanged(kPositionRotationChanged);
    }
    Collider::AwakeAfterLoad(awakeMode);
}

// No re-attachment on a parent change and no mass refresh: the probe is not part of the body's mass.
void RaycastCollider::TransformChanged(int changeMask) { RepositionShape(changeMask, false); }

template <class TransferFunction>
void RaycastCollider::Transfer(TransferFunction& transfer)
{
    Collider::Transfer(transfer);
    transfer.SetVersion(1);
    // The centre comes before the length here, while the other three put their sizes first. The
    // call order is the field order of the stored data, so keep it.
    TransferColliderVector(transfer, m_Center, "m_Center", 0x800);
    transfer.Transfer(m_Length, "m_Length", 0x800);
}

VORNA_REGISTER_CLASS(BoxCollider, Collider, kConcrete)
VORNA_REGISTER_CLASS(SphereCollider, Collider, kConcrete)
VORNA_REGISTER_CLASS(CapsuleCollider, Collider, kConcrete)
VORNA_REGISTER_CLASS(RaycastCollider, Collider, kConcrete)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(BoxCollider)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(SphereCollider)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(CapsuleCollider)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(RaycastCollider)

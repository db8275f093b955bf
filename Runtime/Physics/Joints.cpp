// The joint base (frames from anchors and axes, actors, break limits, the kit joint's life) and the fixed,
// hinge and spring joints' descriptors and transfers.
//
// Rules kept: non-finite anchors and axes are refused with the infinity-or-nan message; a connected body that is the
// own body is dropped (the world instead); a NaN break limit counts as +infinity, one at or below 0 breaks at once;
// a break clears the component's kit joint in the report callback; a joint whose body's actor went away stops and is
// made again at its next `Joint::Create`. `Joint::Reset` puts the anchor at the origin (no renderer bounds here).
#include "Runtime/Physics/Joints.h"

#include <algorithm>
#include <cmath>

#include "Platform/Physics/NxPhysics.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Transform/Transform.h"

namespace
{
constexpr float kPi = 3.1415927f;
// A full turn of 360 gives 2 * kPi, so 90 degrees becomes 0.25 * 2 * kPi, about 1.5708.
float ToRadians(float degrees) { return degrees / 360.0f * 2.0f * kPi; }

// The component must be attached to a GameObject, since the pointer is used without a test. The
// cast lets const methods such as CalculateWorldFrame reach the Transform.
Transform& JointTransform(const Component& component)
{
    return const_cast<Component&>(component).GetGameObjectPtr()->GetTransform();
}

// A break limit as the kit takes it: +infinity (and NaN, which no force exceeds) as the largest float; a
// limit at or below 0 breaks at the first load, as the smallest positive one.
float KitBreakLimit(float value)
{
    // NaN has to be caught before the comparison below: NaN > 0 is false, so it would otherwise
    // come out as 1e-30 and break at once.
    if (std::isnan(value) || value == INFINITY || value > NX_MAX_F32)
        return NX_MAX_F32;
    return value > 0 ? value : 1e-30f;
}

// Exchanges the two sides of the frame data only; the actors stay where they are. Applying it
// twice restores the descriptor, which ApplyChangesTo relies on.
void SwapFrames(NxJointDesc& desc)
{
    std::swap(desc.localNormal[0], desc.localNormal[1]);
    std::swap(desc.localAxis[0], desc.localAxis[1]);
    std::swap(desc.localAnchor[0], desc.localAnchor[1]);
}

template <class TransferFunction>
void TransferVector(TransferFunction& transfer, Vector3f& v, const char* name, int meta)
{
    TransformSerializeDetail::Vector3Field field{v};
    // The vector bit is added to the caller's flags, so 0x800 is passed on as 0x200800.
    transfer.Transfer(field, name, meta | 0x200000);
}
} // namespace

// ---- Joint

Joint::~Joint() { Cleanup(); }

// Looks the Rigidbody up on each call and gives null when there is no GameObject or no such
// component.
Rigidbody* Joint::OwnBody() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<Rigidbody*>(const_cast<GameObject*>(gameObject)->QueryComponentByClassID(
                                       Rigidbody::kClassID))
                                 : nullptr;
}

// Null here means that the joint's second side is the world. GetConnectedAnchorWorld, SetupFrames
// and FinalizeCreate all ask this method, so the anchor, the frames and the actor agree on whether
// a connected body or the world is used.
Rigidbody* Joint::ActiveConnectedBody() const
{
    Rigidbody* body = m_ConnectedBody.Get();
    if (body == nullptr || body == OwnBody() || body->GetGameObjectPtr() == nullptr ||
        !body->GetGameObjectPtr()->IsActive())
        return nullptr;
    return body;
}

// Create also serves a joint that already exists: it reads the live state back and loads the
// changed descriptor, so waking again does not by itself replace the kit joint.
void Joint::AwakeAfterLoad(int awakeMode)
{
    Component::AwakeAfterLoad(awakeMode);
    if (IsActive())
        Create();
    else
        Cleanup();
}

void Joint::CheckConsistency()
{
    Component::CheckConsistency();
    // The first test keeps a reference that resolves to nothing. Without it, a joint with neither
    // body would compare null with null and lose its stored reference.
    if (m_ConnectedBody.Get() != nullptr && m_ConnectedBody.Get() == OwnBody())
        m_ConnectedBody = PPtr<Rigidbody>();
}

// Renderer bounds are not reachable from this module: the anchor starts at the origin.
void Joint::Reset()
{
    Component::Reset();
    m_Anchor = Vector3f(0, 0, 0);
    m_ConnectedAnchor = Vector3f(0, 0, 0);
    m_AutoConfigureConnectedAnchor = true;
    m_Axis = Vector3f(1, 0, 0);
}

void Joint::Deactivate(DeactivateOperation operation)
{
    Component::Deactivate(operation);
    // The kit joint goes, but the settings stay in the members, so a later AwakeAfterLoad on an
    // active object can build it again.
    Cleanup();
}

// May be called repeatedly, since a null m_Joint returns at once. Clearing the pointer also tells
// FinalizeCreate to compute the frames anew and CommitDescriptor to create instead of load.
void Joint::Cleanup()
{
    if (m_Joint == nullptr)
        return;
    // After the physics module shut down the kit has released the joint with its scene.
    if (NxScene* scene = GetMainScene())
        scene->releaseJoint(*m_Joint);
    m_Joint = nullptr;
}

void Joint::SetAxis(const Vector3f& axis)
{
    if (!FiniteParameter(axis))
        return;
    m_Axis = axis;
    // Only a live joint on an active object is touched. Otherwise the stored axis waits for the
    // next Create that sets up frames.
    ApplyChanges(kChangedAxes);
}

void Joint::SetAnchor(const Vector3f& anchor)
{
    if (!FiniteParameter(anchor))
        return;
    m_Anchor = anchor;
    ApplyChanges(kChangedAnchors);
}

void Joint::SetConnectedAnchor(const Vector3f& anchor)
{
    if (!FiniteParameter(anchor))
        return;
    m_ConnectedAnchor = anchor;
    ApplyChanges(kChangedAnchors);
}

// Switching this on for a live joint overwrites m_ConnectedAnchor, because the frame set-up calls
// GetConnectedAnchorWorld. Switching it off keeps the last computed value as the one in use.
void Joint::SetAutoConfigureConnectedAnchor(bool value)
{
    m_AutoConfigureConnectedAnchor = value;
    ApplyChanges(kChangedAxes | kChangedAnchors);
}

// Gives the joint's anchor and two perpendicular directions in world space. The normal is derived
// from the axis and the anchor: axis (1, 0, 0) with anchor (0, 1, 0) gives (0, 0, 1) before the
// turn into world space. With the anchor at the origin the cross product is zero and the normal is
// whatever OrthoNormalize makes of it.
void Joint::CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
    const Transform& transform = JointTransform(*this);
    // An axis shorter than about 0.003 (squared length below 1e-5) has no usable direction, so the
    // local x axis replaces it. The member itself is not changed.
    axis = SqrMagnitude(m_Axis) < 1e-5f ? Vector3f(1, 0, 0) : m_Axis;
    anchor = transform.TransformPoint(m_Anchor);
    normal = Cross(axis, m_Anchor);
    OrthoNormalize(axis, normal);
    axis = transform.TransformDirection(axis);
    normal = transform.TransformDirection(normal);
}

// Not a plain getter: in automatic mode it also rewrites m_ConnectedAnchor so that both anchors
// meet at one world point. With unrotated, unscaled objects, the own one at (5, 0, 0) with its
// anchor at the origin and the connected one at (2, 0, 0), it stores (3, 0, 0) and returns (5, 0,
// 0).
Vector3f Joint::GetConnectedAnchorWorld()
{
    Rigidbody* connected = ActiveConnectedBody();
    const Transform* other = connected != nullptr ? &JointTransform(*connected) : nullptr;
    if (m_AutoConfigureConnectedAnchor)
    {
        const Vector3f world = JointTransform(*this).TransformPoint(m_Anchor);
        if (other == nullptr)
        {
            // Without a connected body the stored anchor is itself a world position, so there is
            // no conversion here or in the manual case below.
            m_ConnectedAnchor = world;
            return world;
        }
        m_ConnectedAnchor = other->InverseTransformPoint(world);
    }
    return other != nullptr ? other->TransformPoint(m_ConnectedAnchor) : m_ConnectedAnchor;
}

// Writes the own side into index 0 and the connected side into index 1, whatever the order of the
// actors; a caller with swapped bodies must exchange the sides around this call. The flags choose
// which fields are written, so the others keep what the descriptor already held.
void Joint::SetupFrames(NxJointDesc& desc, int flags)
{
    Vector3f anchor, axis, normal;
    CalculateWorldFrame(anchor, axis, normal);
    // Runs even for an axis-only change, so in automatic mode m_ConnectedAnchor is refreshed
    // although the kit's anchors are left alone.
    const Vector3f connectedAnchor = GetConnectedAnchorWorld();
    const Transform& own = JointTransform(*this);
    if ((flags & kChangedAnchors) != 0)
        desc.localAnchor[0] = ToNx(own.InverseTransformDirection(anchor - own.GetPosition()));
    if ((flags & kChangedAxes) != 0)
    {
        desc.localNormal[0] = ToNx(own.InverseTransformDirection(normal));
        desc.localAxis[0] = ToNx(own.InverseTransformDirection(axis));
    }
    if (Rigidbody* connected = ActiveConnectedBody())
    {
        const Transform& other = JointTransform(*connected);
        if ((flags & kChangedAnchors) != 0)
            desc.localAnchor[1] = ToNx(other.InverseTransformDirection(connectedAnchor - other.GetPosition()));
        if ((flags & kChangedAxes) != 0)
        {
            desc.localAxis[1] = ToNx(other.InverseTransformDirection(axis));
            desc.localNormal[1] = ToNx(other.InverseTransformDirection(normal));
        }
    }
    else
    {
        // The world has no Transform to undo, so the world-space anchor, axis and normal go in as
        // they are.
        if ((flags & kChangedAnchors) != 0)
            desc.localAnchor[1] = ToNx(connectedAnchor);
        if ((flags & kChangedAxes) != 0)
        {
            desc.localAxis[1] = ToNx(axis);
            desc.localNormal[1] = ToNx(normal);
        }
    }
}

// Lets Create start from the live joint's state, so fields it does not set, such as the actors and
// frames, survive. In any other state, or without a joint, desc keeps its defaults.
void Joint::ReadBack(NxJointDesc& desc) const
{
    if (m_Joint != nullptr && m_Joint->getState() == NX_JS_SIMULATING)
        m_Joint->saveToDesc(desc);
}

// Fills the part common to all kinds: break limits, owner, collision bit, actors and frames. It
// runs after the kind's own fields are set and before CommitDescriptor, and desc should have come
// through ReadBack, because the actors found there decide whether the live joint can be kept.
void Joint::FinalizeCreate(NxJointDesc& desc, bool swap)
{
    desc.maxForce = KitBreakLimit(m_BreakForce);
    desc.maxTorque = KitBreakLimit(m_BreakTorque);
    // The kit joint carries a pointer to its component, so the component must release the joint
    // before it dies; the destructor does this through Cleanup.
    desc.userData = this;
    // Clears the bit before setting it, so that switching collision off takes effect too, while
    // other flags from the read-back survive.
    desc.jointFlags = (desc.jointFlags & ~NX_JF_COLLISION_ENABLED) | (m_EnableCollision ? NX_JF_COLLISION_ENABLED : 0);

    NxActor* own = nullptr;
    if (Rigidbody* body = OwnBody())
    {
        // The actor has to exist before GetActor is asked for it. The pose is pushed because
        // SetupFrames works from the Transforms, and the actors must stand where those say.
        body->CreateActor(true);
        body->PushTransformPose();
        own = body->GetActor();
    }
    NxActor* other = nullptr;
    if (Rigidbody* connected = ActiveConnectedBody())
    {
        connected->CreateActor(true);
        connected->PushTransformPose();
        other = connected->GetActor();
    }
    NxActor* first = swap ? other : own;
    NxActor* second = swap ? own : other;
    // When either actor differs from the read-back one, the live joint is released. That leaves
    // m_Joint null, so the frames are computed again below and CommitDescriptor makes a new joint
    // between the new actors.
    if (first != desc.actor[0] || second != desc.actor[1])
        Cleanup();
    desc.actor[0] = first;
    desc.actor[1] = second;
    // A surviving joint keeps its read-back frames. A hinge that has swung 30 degrees since it was
    // made still measures 30 after another Create; frames taken from the present pose would turn
    // that angle into the new zero.
    if (!m_FramesSet || m_Joint == nullptr)
    {
        SetupFrames(desc, kChangedAxes | kChangedAnchors);
        // SetupFrames put the own side first, while the actors above were stored in swapped order.
        // The frames must follow them, or each actor would get the other's anchor.
        if (swap)
            SwapFrames(desc);
        m_FramesSet = true;
    }
}

// Updates the live joint in place, or creates one when there is none. Without a scene m_Joint
// stays null, so callers have to test it before using it.
void Joint::CommitDescriptor(const NxJointDesc& desc)
{
    if (m_Joint != nullptr)
        m_Joint->loadFromDesc(desc);
    else if (NxScene* scene = GetMainScene())
        m_Joint = scene->createJoint(desc);
}

// Changes the frames of a live joint and leaves its other settings as saved. The caller supplies
// an empty descriptor of the joint's own kind, and swap must match the value given to
// FinalizeCreate.
void Joint::ApplyChangesTo(NxJointDesc& desc, int flags, bool swap)
{
    if (m_Joint == nullptr || GetGameObjectPtr() == nullptr || !GetGameObjectPtr()->IsActive())
        return;
    m_Joint->saveToDesc(desc);
    // Puts the own side first, where SetupFrames expects it, and the second swap undoes this. Both
    // are needed even for a partial change: with only kChangedAxes set, the untouched anchors are
    // exchanged twice and end where they began.
    if (swap)
        SwapFrames(desc);
    SetupFrames(desc, flags);
    if (swap)
        SwapFrames(desc);
    m_Joint->loadFromDesc(desc);
}

// Writes the fields that the hinge, spring, character and configurable joints begin with. The
// order is the stored layout. The spring joint passes false for withAxis, so its data has no axis
// field.
template <class TransferFunction>
void Joint::TransferHead(TransferFunction& transfer, bool withAxis)
{
    Component::Transfer(transfer);
    transfer.Transfer(m_ConnectedBody, "m_ConnectedBody", 0x800);
    TransferVector(transfer, m_Anchor, "m_Anchor", 0x800);
    if (withAxis)
        TransferVector(transfer, m_Axis, "m_Axis", 0x800);
    transfer.Transfer(m_AutoConfigureConnectedAnchor, "m_AutoConfigureConnectedAnchor", 0x800);
    // Pads after the single bool so that the vector which follows starts aligned.
    transfer.Align();
    TransferVector(transfer, m_ConnectedAnchor, "m_ConnectedAnchor", 0x800);
}

template <class TransferFunction>
void Joint::TransferTail(TransferFunction& transfer)
{
    transfer.Transfer(m_BreakForce, "m_BreakForce");
    transfer.Transfer(m_BreakTorque, "m_BreakTorque");
    transfer.Transfer(m_EnableCollision, "m_EnableCollision");
}

namespace
{
// Reads the live joint into a default descriptor of its kind, sets the collision bit and loads it back.
template <class Desc>
void SwitchCollision(NxJoint* joint, bool value)
{
    // With no live joint there is nothing to switch. The callers store the flag in
    // m_EnableCollision in any case, and FinalizeCreate applies it when a joint is made.
    if (joint == nullptr)
        return;
    Desc desc;
    joint->saveToDesc(desc);
    desc.jointFlags = (desc.jointFlags & ~NX_JF_COLLISION_ENABLED) | (value ? NX_JF_COLLISION_ENABLED : 0);
    joint->loadFromDesc(desc);
}
} // namespace

// ---- FixedJoint

void FixedJoint::Create()
{
    // A fixed joint is a six-degree joint with all three linear and all three angular motions
    // locked.
    NxD6JointDesc desc;
    ReadBack(desc);
    desc.xMotion = desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = NX_D6JOINT_MOTION_LOCKED;
    FinalizeCreate(desc, false);
    CommitDescriptor(desc);
}

void FixedJoint::ApplyChanges(int flags)
{
    NxD6JointDesc desc;
    ApplyChangesTo(desc, flags);
}

void FixedJoint::SetEnableCollision(bool value)
{
    SwitchCollision<NxD6JointDesc>(m_Joint, value);
    m_EnableCollision = value;
}

template <class TransferFunction>
void FixedJoint::Transfer(TransferFunction& transfer)
{
    // TransferHead is not used, as this joint stores neither anchors nor an axis, only the
    // connected body and the common tail.
    Component::Transfer(transfer);
    transfer.Transfer(m_ConnectedBody, "m_ConnectedBody", 0x800);
    TransferTail(transfer);
}

// ---- HingeJoint

void HingeJoint::Create()
{
    NxRevoluteJointDesc desc;
    ReadBack(desc);
    // Angles are kept in degrees in the members and handed to the kit in radians; force, spring
    // and damper pass through unchanged.
    desc.motor.velTarget = ToRadians(m_Motor.targetVelocity);
    desc.motor.maxForce = m_Motor.force;
    desc.motor.freeSpin = static_cast<NxU32>(m_Motor.freeSpin);
    auto limit = [](float degrees)
    {
        // A limit of 400 logs the error and is used as 360, about 6.2832 radians. Only the
        // descriptor gets the clamped value; m_Limits keeps 400, so the message returns at the
        // next Create.
        if (degrees < -360.0f || degrees > 360.0f)
        {
            LogMessage("Joint limits for hinge joint out of bounds. Limits need to be between -360 and 360 degrees.", 0,
                       "", 0, LogModeError, 0);
            degrees = std::clamp(degrees, -360.0f, 360.0f);
        }
        return ToRadians(degrees);
    };
    const float low = limit(m_Limits.min), high = limit(m_Limits.max);
    const NxJointLimitDesc atMin{low, m_Limits.minBounce, m_Limits.minHardness};
    const NxJointLimitDesc atMax{high, m_Limits.maxBounce, m_Limits.maxHardness};
    // Whole limits are exchanged, so bounce and hardness stay with their angle. With min 90 and
    // max -45, the kit's low limit is -45 degrees with the max side's bounce and hardness.
    desc.limit.low = low <= high ? atMin : atMax;
    desc.limit.high = low <= high ? atMax : atMin;
    desc.spring.spring = m_Spring.spring;
    desc.spring.damper = m_Spring.damper;
    desc.spring.targetValue = ToRadians(m_Spring.targetPosition);
    // Assigned, not added to the read-back flags, so that a motor, limit or spring switched off
    // since the last Create is really cleared.
    desc.flags = (m_UseMotor ? NX_RJF_MOTOR_ENABLED : 0) | (m_UseLimits ? NX_RJF_LIMIT_ENABLED : 0) |
                 (m_UseSpring ? NX_RJF_SPRING_ENABLED : 0);
    FinalizeCreate(desc, false);
    CommitDescriptor(desc);
}

void HingeJoint::ApplyChanges(int flags)
{
    NxRevoluteJointDesc desc;
    ApplyChangesTo(desc, flags);
}

void HingeJoint::SetEnableCollision(bool value)
{
    SwitchCollision<NxRevoluteJointDesc>(m_Joint, value);
    m_EnableCollision = value;
}

template <class TransferFunction>
void HingeJoint::Transfer(TransferFunction& transfer)
{
    TransferHead(transfer, true);
    transfer.Transfer(m_UseSpring, "m_UseSpring");
    // Each bool is followed by padding before the structure it controls, and the order of these
    // calls fixes the stored layout.
    transfer.Align();
    transfer.Transfer(m_Spring, "m_Spring");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_Limits, "m_Limits");
    TransferTail(transfer);
}

// ---- SpringJoint

void SpringJoint::Reset()
{
    Joint::Reset();
    m_MinDistance = 0;
    m_MaxDistance = 0.5f;
    m_Spring = 2.0f;
    m_Damper = 0.2f;
}

void SpringJoint::Create()
{
    NxDistanceJointDesc desc;
    ReadBack(desc);
    desc.spring.spring = m_Spring;
    desc.spring.damper = m_Damper;
    // The distances may be given in either order: 3 and 1 reach the kit as a range from 1 to 3,
    // while the members keep their values.
    desc.minDistance = std::min(m_MinDistance, m_MaxDistance);
    desc.maxDistance = std::max(m_MinDistance, m_MaxDistance);
    // All three features are on in every spring joint, so adding the bits to the read-back flags
    // is enough and there is no case where one must be cleared.
    desc.flags |= NX_DJF_MAX_DISTANCE_ENABLED | NX_DJF_MIN_DISTANCE_ENABLED | NX_DJF_SPRING_ENABLED;
    FinalizeCreate(desc, false);
    CommitDescriptor(desc);
}

void SpringJoint::ApplyChanges(int flags)
{
    NxDistanceJointDesc desc;
    ApplyChangesTo(desc, flags);
}

void SpringJoint::SetEnableCollision(bool value)
{
    SwitchCollision<NxDistanceJointDesc>(m_Joint, value);
    m_EnableCollision = value;
}

template <class TransferFunction>
void SpringJoint::Transfer(TransferFunction& transfer)
{
    // False leaves the axis out of the stored data, although the member still exists in the base.
    TransferHead(transfer, false);
    transfer.Transfer(m_Spring, "m_Spring", 0x800);
    transfer.Transfer(m_Damper, "m_Damper", 0x800);
    transfer.Transfer(m_MinDistance, "m_MinDistance", 0x800);
    transfer.Transfer(m_MaxDistance, "m_MaxDistance", 0x800);
    TransferTail(transfer);
}

// ---- CharacterJoint

namespace
{
NxJointLimitSoftDesc SoftLimitInRadians(const SoftJointLimit& limit)
{
    // Only the angle changes unit; a limit of 90 becomes about 1.5708, while bounciness, spring
    // and damper are copied as they are.
    return NxJointLimitSoftDesc{ToRadians(limit.limit), limit.bounciness, limit.spring, limit.damper};
}

NxJointDriveDesc KitDrive(const JointDrive& drive)
{
    return NxJointDriveDesc{static_cast<NxU32>(drive.mode), drive.positionSpring, drive.positionDamper, drive.maximumForce};
}

template <class TransferFunction>
void TransferQuaternion(TransferFunction& transfer, Quaternionf& q, const char* name)
{
    TransformSerializeDetail::QuaternionField field{q};
    transfer.Transfer(field, name, 0x200000);
}
} // namespace

void CharacterJoint::Reset()
{
    Joint::Reset();
    m_DriveSpring = 50;
    m_DriveDamper = 5;
    m_DriveMaximumForce = 20;
    // The limits are in degrees: twist runs from -20 to 70, the first swing allows 40 and the
    // second 0.
    m_LowTwistLimit = SoftJointLimit{-20, 0, 0, 0};
    m_HighTwistLimit = SoftJointLimit{70, 0, 0, 0};
    m_Swing1Limit = SoftJointLimit{40, 0, 0, 0};
    m_Swing2Limit = SoftJointLimit{0, 0, 0, 0};
}

void CharacterJoint::CheckConsistency()
{
    Joint::CheckConsistency();
    // std::clamp keeps a NaN; the kit's check refuses it.
    m_LowTwistLimit.limit = std::clamp(m_LowTwistLimit.limit, -180.0f, 180.0f);
    // Twist limits are signed, from -180 to 180, while swing limits start at 0, so a swing of -30
    // becomes 0. Low is not forced below high here; Create sorts the two.
    m_HighTwistLimit.limit = std::clamp(m_HighTwistLimit.limit, -180.0f, 180.0f);
    m_Swing1Limit.limit = std::clamp(m_Swing1Limit.limit, 0.0f, 180.0f);
    m_Swing2Limit.limit = std::clamp(m_Swing2Limit.limit, 0.0f, 180.0f);
}

// Unlike the base, the normal comes from m_SwingAxis and not from the anchor. Though const, it
// also stores m_FrameRotation, which Create needs for the drive orientation.
void CharacterJoint::CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
    const Transform& transform = JointTransform(*this);
    axis = SqrMagnitude(m_Axis) < 1e-5f ? Vector3f(1, 0, 0) : m_Axis;
    // Works on a copy, so the stored swing axis stays as it was set even when it is not
    // perpendicular to the axis.
    Vector3f swing = m_SwingAxis;
    OrthoNormalize(axis, swing);
    anchor = transform.TransformPoint(m_Anchor);
    axis = transform.TransformDirection(axis);
    normal = transform.TransformDirection(swing);
    // Completes a right-handed set: (1, 0, 0) and (0, 1, 0) give (0, 0, 1). The quaternion needs
    // all three directions, and they go into the matrix as rows.
    const Vector3f third = Cross(axis, normal);
    Matrix3x3f rows;
    const Vector3f r[3] = {axis, normal, third};
    for (int row = 0; row < 3; ++row)
    {
        rows.Get(row, 0) = r[row].x;
        rows.Get(row, 1) = r[row].y;
        rows.Get(row, 2) = r[row].z;
    }
    Quaternionf q;
    QuaternionFromMatrix(rows, q);
    m_FrameRotation = q * Conjugate(transform.GetRotation());
}

void CharacterJoint::SetSwingAxis(const Vector3f& axis)
{
    if (!FiniteParameter(axis))
        return;
    m_SwingAxis = axis;
    ApplyChanges(kChangedAxes);
}

void CharacterJoint::Create()
{
    NxD6JointDesc desc;
    ReadBack(desc);
    desc.xMotion = desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
    NxJointLimitSoftDesc low = SoftLimitInRadians(m_LowTwistLimit), high = SoftLimitInRadians(m_HighTwistLimit);
    // Swaps the complete limits, so each angle keeps its own bounciness, spring and damper.
    if (low.value > high.value)
        std::swap(low, high);
    desc.twistLimit.low = low;
    desc.twistLimit.high = high;
    desc.swing1Limit = SoftLimitInRadians(m_Swing1Limit);
    desc.swing2Limit = SoftLimitInRadians(m_Swing2Limit);
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = NX_D6JOINT_MOTION_LIMITED;
    desc.driveAngularVelocity = ToNx(m_TargetAngularVelocity);
    // The slerp flag replaces any read-back flags, and the same drive values are given to swing,
    // twist and slerp.
    desc.flags = NX_D6JOINT_SLERP_DRIVE;
    const NxJointDriveDesc drive{m_RotationDriveMode, m_DriveSpring, m_DriveDamper, m_DriveMaximumForce};
    desc.swingDrive = desc.twistDrive = desc.slerpDrive = drive;
    FinalizeCreate(desc, false);
    CommitDescriptor(desc);
    // The step below calls the kit joint directly, and CommitDescriptor may have left none, for
    // example when there is no scene.
    if (m_Joint == nullptr)
        return;
    const Quaternionf rotation = JointTransform(*this).GetRotation();
    const float length = std::sqrt(rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z +
                                   rotation.w * rotation.w);
    // Conjugate equals the inverse only for a unit quaternion, so the rotation is normalised
    // first. A length below 1e-5 cannot be divided by sensibly and gives the default quaternion
    // instead.
    m_RotationAtCreation = length < 1e-5f ? Quaternionf()
                                          : Quaternionf(rotation.x / length, rotation.y / length, rotation.z / length,
                                                        rotation.w / length);
    // Expresses the inverse of the creation rotation in the basis of m_FrameRotation. This must
    // follow FinalizeCreate, whose frame set-up fills m_FrameRotation. If the object was unrotated
    // at creation, the middle factor is the identity and the outer two cancel, leaving the
    // identity as target.
    m_Joint->setDriveOrientation(ToNx(m_FrameRotation * Conjugate(m_RotationAtCreation) * Conjugate(m_FrameRotation)));
}

void CharacterJoint::ApplyChanges(int flags)
{
    if (m_Joint == nullptr || GetGameObjectPtr() == nullptr || !GetGameObjectPtr()->IsActive())
        return;
    NxD6JointDesc desc;
    m_Joint->saveToDesc(desc);
    // The reason ApplyChangesTo is not used: the angular motions are set to limited again between
    // saving and loading, whatever the saved descriptor says. No swap is needed, since Create also
    // passes false.
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = NX_D6JOINT_MOTION_LIMITED;
    SetupFrames(desc, flags);
    m_Joint->loadFromDesc(desc);
}

void CharacterJoint::SetEnableCollision(bool value)
{
    if (m_Joint != nullptr)
    {
        NxD6JointDesc desc;
        m_Joint->saveToDesc(desc);
        desc.jointFlags = (desc.jointFlags & ~NX_JF_COLLISION_ENABLED) | (value ? NX_JF_COLLISION_ENABLED : 0);
        // Sets the angular motions again as in ApplyChanges, which the shared SwitchCollision
        // would not do.
        desc.swing1Motion = desc.swing2Motion = desc.twistMotion = NX_D6JOINT_MOTION_LIMITED;
        m_Joint->loadFromDesc(desc);
    }
    m_EnableCollision = value;
}

template <class TransferFunction>
void CharacterJoint::Transfer(TransferFunction& transfer)
{
    TransferHead(transfer, true);
    // Of this class's own settings only the swing axis and the four limits are stored; the drive
    // values, drive mode and target angular velocity are not.
    TransferVector(transfer, m_SwingAxis, "m_SwingAxis", 0);
    transfer.Transfer(m_LowTwistLimit, "m_LowTwistLimit");
    transfer.Transfer(m_HighTwistLimit, "m_HighTwistLimit");
    transfer.Transfer(m_Swing1Limit, "m_Swing1Limit");
    transfer.Transfer(m_Swing2Limit, "m_Swing2Limit");
    TransferTail(transfer);
}

// ---- ConfigurableJoint

void ConfigurableJoint::Reset()
{
    Joint::Reset();
    m_XMotion = m_YMotion = m_ZMotion = 2;
    m_AngularXMotion = m_AngularYMotion = m_AngularZMotion = 2;
    m_LinearLimit = m_LowAngularXLimit = m_HighAngularXLimit = m_AngularYLimit = m_AngularZLimit = SoftJointLimit{};
    m_XDrive = m_YDrive = m_ZDrive = m_AngularYZDrive = m_AngularXDrive = m_SlerpDrive = JointDrive{};
    m_ProjectionMode = 0;
    m_ProjectionDistance = 0.1f;
    m_ProjectionAngle = 5;
    m_RotationDriveMode = 0;
    m_ConfiguredInWorldSpace = false;
    m_SwapBodies = false;
    m_TargetPosition = m_TargetVelocity = m_TargetAngularVelocity = Vector3f(0, 0, 0);
    m_TargetRotation = Quaternionf();
    // Perpendicular to the (1, 0, 0) axis that Joint::Reset sets, so the default pair already
    // spans a frame.
    m_SecondaryAxis = Vector3f(0, 1, 0);
}

void ConfigurableJoint::CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
    const Transform& transform = JointTransform(*this);
    axis = SqrMagnitude(m_Axis) < 1e-5f ? Vector3f(1, 0, 0) : m_Axis;
    Vector3f secondary = m_SecondaryAxis;
    OrthoNormalize(axis, secondary);
    anchor = transform.TransformPoint(m_Anchor);
    // In world-space mode the two axes are taken as world directions already and must not be
    // turned again. The anchor is in the object's own space in both modes.
    if (!m_ConfiguredInWorldSpace)
    {
        axis = transform.TransformDirection(axis);
        secondary = transform.TransformDirection(secondary);
    }
    normal = secondary;
}

void ConfigurableJoint::SetSecondaryAxis(const Vector3f& axis)
{
    if (!FiniteParameter(axis))
        return;
    m_SecondaryAxis = axis;
    // The body order must be passed on here, or the new axes would be written to the wrong sides
    // of a joint made with swapped bodies.
    NxD6JointDesc desc;
    ApplyChangesTo(desc, kChangedAxes, m_SwapBodies);
}

void ConfigurableJoint::Create()
{
    NxD6JointDesc desc;
    ReadBack(desc);
    // The motions are stored as plain numbers and cast unchecked, so the members must hold values
    // of NxD6JointMotion.
    desc.xMotion = static_cast<NxD6JointMotion>(m_XMotion);
    desc.yMotion = static_cast<NxD6JointMotion>(m_YMotion);
    desc.zMotion = static_cast<NxD6JointMotion>(m_ZMotion);
    desc.twistMotion = static_cast<NxD6JointMotion>(m_AngularXMotion);
    desc.swing1Motion = static_cast<NxD6JointMotion>(m_AngularYMotion);
    desc.swing2Motion = static_cast<NxD6JointMotion>(m_AngularZMotion);
    // Built by hand because this limit is a distance; SoftLimitInRadians would scale it as if it
    // were an angle.
    desc.linearLimit = NxJointLimitSoftDesc{m_LinearLimit.limit, m_LinearLimit.bounciness, m_LinearLimit.spring,
                                            m_LinearLimit.damper};
    desc.swing1Limit = SoftLimitInRadians(m_AngularYLimit);
    desc.swing2Limit = SoftLimitInRadians(m_AngularZLimit);
    NxJointLimitSoftDesc low = SoftLimitInRadians(m_LowAngularXLimit), high = SoftLimitInRadians(m_HighAngularXLimit);
    // The twist limits may be given in either order. Only these form a low and high pair; each
    // swing has a single limit.
    if (low.value > high.value)
        std::swap(low, high);
    desc.twistLimit.low = low;
    desc.twistLimit.high = high;
    desc.xDrive = KitDrive(m_XDrive);
    desc.yDrive = KitDrive(m_YDrive);
    desc.zDrive = KitDrive(m_ZDrive);
    desc.swingDrive = KitDrive(m_AngularYZDrive);
    desc.twistDrive = KitDrive(m_AngularXDrive);
    desc.slerpDrive = KitDrive(m_SlerpDrive);
    desc.projectionMode = m_ProjectionMode;
    desc.projectionDistance = m_ProjectionDistance;
    // The projection angle needs converting to radians, while the projection distance above does
    // not.
    desc.projectionAngle = ToRadians(m_ProjectionAngle);
    // Overwrites the read-back flags, so going back to drive mode 0 removes the slerp bit.
    desc.flags = m_RotationDriveMode != 0 ? NX_D6JOINT_SLERP_DRIVE : 0;
    desc.drivePosition = ToNx(m_TargetPosition);
    desc.driveOrientation = ToNx(m_TargetRotation);
    desc.driveLinearVelocity = ToNx(m_TargetVelocity);
    desc.driveAngularVelocity = ToNx(m_TargetAngularVelocity);
    FinalizeCreate(desc, m_SwapBodies);
    CommitDescriptor(desc);
    // A joint found broken at reload is replaced by a new one from the same descriptor.
    if (m_Joint != nullptr && m_Joint->getState() == NX_JS_BROKEN)
    {
        // Cleanup has to come first: it clears m_Joint, without which CommitDescriptor would load
        // into the broken joint instead of creating one. The descriptor is still complete, so the
        // frames and actors are reused.
        Cleanup();
        CommitDescriptor(desc);
    }
}

void ConfigurableJoint::ApplyChanges(int flags)
{
    NxD6JointDesc desc;
    ApplyChangesTo(desc, flags, m_SwapBodies);
}

void ConfigurableJoint::SetEnableCollision(bool value)
{
    // No body order is needed here, because the frames are saved and loaded back untouched.
    SwitchCollision<NxD6JointDesc>(m_Joint, value);
    m_EnableCollision = value;
}

template <class TransferFunction>
void ConfigurableJoint::Transfer(TransferFunction& transfer)
{
    // From here on the sequence of calls is the stored layout, so a field moved or inserted
    // changes how existing data is read.
    TransferHead(transfer, true);
    TransferVector(transfer, m_SecondaryAxis, "m_SecondaryAxis", 0);
    transfer.Transfer(m_XMotion, "m_XMotion");
    transfer.Transfer(m_YMotion, "m_YMotion");
    transfer.Transfer(m_ZMotion, "m_ZMotion");
    transfer.Transfer(m_AngularXMotion, "m_AngularXMotion");
    transfer.Transfer(m_AngularYMotion, "m_AngularYMotion");
    transfer.Transfer(m_AngularZMotion, "m_AngularZMotion");
    transfer.Transfer(m_LinearLimit, "m_LinearLimit");
    transfer.Transfer(m_LowAngularXLimit, "m_LowAngularXLimit");
    transfer.Transfer(m_HighAngularXLimit, "m_HighAngularXLimit");
    transfer.Transfer(m_AngularYLimit, "m_AngularYLimit");
    transfer.Transfer(m_AngularZLimit, "m_AngularZLimit");
    TransferVector(transfer, m_TargetPosition, "m_TargetPosition", 0);
    TransferVector(transfer, m_TargetVelocity, "m_TargetVelocity", 0);
    transfer.Transfer(m_XDrive, "m_XDrive");
    transfer.Transfer(m_YDrive, "m_YDrive");
    transfer.Transfer(m_ZDrive, "m_ZDrive");
    TransferQuaternion(transfer, m_TargetRotation, "m_TargetRotation");
    TransferVector(transfer, m_TargetAngularVelocity, "m_TargetAngularVelocity", 0);
    transfer.Transfer(m_RotationDriveMode, "m_RotationDriveMode");
    transfer.Transfer(m_AngularXDrive, "m_AngularXDrive");
    transfer.Transfer(m_AngularYZDrive, "m_AngularYZDrive");
    transfer.Transfer(m_SlerpDrive, "m_SlerpDrive");
    transfer.Transfer(m_ProjectionMode, "m_ProjectionMode");
    transfer.Transfer(m_ProjectionDistance, "m_ProjectionDistance");
    transfer.Transfer(m_ProjectionAngle, "m_ProjectionAngle");
    transfer.Transfer(m_ConfiguredInWorldSpace, "m_ConfiguredInWorldSpace");
    transfer.Transfer(m_SwapBodies, "m_SwapBodies");
    // One alignment covers the two bools before it, so that the break limits in the tail start
    // aligned.
    transfer.Align();
    TransferTail(transfer);
}

VORNA_REGISTER_CLASS(Joint, Component, kAbstract)
VORNA_REGISTER_CLASS(FixedJoint, Joint, kConcrete)
VORNA_REGISTER_CLASS(HingeJoint, Joint, kConcrete)
VORNA_REGISTER_CLASS(SpringJoint, Joint, kConcrete)
VORNA_REGISTER_CLASS(CharacterJoint, Joint, kConcrete)
// Its class start-up and clean-up steps have nothing to do.
VORNA_REGISTER_CLASS(ConfigurableJoint, Joint, kConcrete)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(FixedJoint)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(HingeJoint)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(SpringJoint)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(CharacterJoint)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(ConfigurableJoint)

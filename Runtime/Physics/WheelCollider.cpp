// The wheel collider: its kit wheel-shape descriptor, the setters that follow the live shape, its pose and
// sizes from the Transform, and its transfer.
//
// Rules kept: `ResetFromContext` uses the fallback values; motor, brake and steering have no setter (they stay 0).
#include "Runtime/Physics/WheelCollider.h"

#include <cmath>

#include "Platform/Physics/NxPhysics.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Keeps a wheel's stored settings and its live kit shape in step. Create builds a descriptor from
// the fields and makes the shape only when a Rigidbody is found. After that, each setter stores
// its value and, if m_Shape exists, passes it on and wakes the actor. Transform messages arrive
// through the registered handler and end in TransformChanged, which refreshes the pose and, on a
// scale change, the sizes. Loading writes the fields directly, so AwakeAfterLoad pushes them all
// to an existing shape.
Transform& WheelTransform(const Component& component)
{
    return const_cast<Component&>(component).GetGameObjectPtr()->GetTransform();
}

// The initialiser is positional, so the five values must stay in the order of the kit struct's
// members.
NxTireFunctionDesc ToTire(const WheelFrictionCurve& c)
{
    return NxTireFunctionDesc{c.extremumSlip, c.extremumValue, c.asymptoteSlip, c.asymptoteValue, c.stiffnessFactor};
}

bool FiniteCurve(const WheelFrictionCurve& c)
{
    return FiniteParameter(c.extremumSlip) && FiniteParameter(c.extremumValue) && FiniteParameter(c.asymptoteSlip) &&
           FiniteParameter(c.asymptoteValue) && FiniteParameter(c.stiffnessFactor);
}

// Compares exactly, with no tolerance: the smallest change to one value counts as a new curve and
// is sent to the shape.
bool SameCurve(const WheelFrictionCurve& a, const WheelFrictionCurve& b)
{
    return a.extremumSlip == b.extremumSlip && a.extremumValue == b.extremumValue && a.asymptoteSlip == b.asymptoteSlip &&
           a.asymptoteValue == b.asymptoteValue && a.stiffnessFactor == b.stiffnessFactor;
}

void WheelTransformChangedMessage(void* receiver, int, MessageData& data)
{
    static_cast<WheelCollider*>(receiver)->TransformChanged(data.GetInt());
}
} // namespace

// Writes the fields only; a live shape keeps its old values until AwakeAfterLoad or Create hands
// them over. The curve 20000/10000 with stiffness 1 gives the same products as the header's
// 0.02/0.01 with stiffness 1000000.
void WheelCollider::Reset()
{
    Collider::Reset();
    m_Center = Vector3f(0, 0, 0);
    m_Radius = 1;
    m_SuspensionDistance = 0.1f;
    m_SuspensionSpring = JointSpring{1, 0, 0};
    m_Mass = 1;
    m_ForwardFriction = m_SidewaysFriction = WheelFrictionCurve{1, 20000, 2, 10000, 1};
}

// Renderer bounds are not reachable from this module: the fallback values.
void WheelCollider::ResetFromContext()
{
    // Going through the setters, unlike Reset, carries the changes to a live shape at once. Spring
    // and mass keep their current values.
    SetCenter(Vector3f(0, 0, 0));
    SetRadius(1);
    SetSuspensionDistance(0.1f);
    SetForwardFriction(WheelFrictionCurve{1, 20000, 2, 10000, 1});
    SetSidewaysFriction(WheelFrictionCurve{1, 20000, 2, 10000, 1});
}

// Only the y scale counts, so stretching the object along x or z leaves the wheel's size alone.
// Radius 0.5 under y scale -2 gives 1; radius 0 gives 1e-5, so the shape never receives zero or a
// negative size.
float WheelCollider::GetGlobalRadius() const
{
    return std::max(std::fabs(m_Radius * WheelTransform(*this).GetWorldScaleLossy().y), 1e-5f);
}

float WheelCollider::GetGlobalSuspensionDistance() const
{
    return std::max(std::fabs(m_SuspensionDistance * WheelTransform(*this).GetWorldScaleLossy().y), 1e-5f);
}

void WheelCollider::WakeActor()
{
    // Static actors are skipped, since only a dynamic one can sleep.
    if (m_Shape != nullptr && m_Shape->getActor().isDynamic())
        m_Shape->getActor().wakeUp(0.4f);
}

void WheelCollider::AwakeAfterLoad(int awakeMode)
{
    // The setters would see no difference after a load, because the fields already hold the new
    // values. Mask 3 lacks the scale bit 8, so TransformChanged renews only the pose and the sizes
    // are set separately below.
    if (m_Shape != nullptr)
    {
        // Re-applied in the order of the setters (each only acts on a change, so they are handed over here).
        TransformChanged(3);
        m_Shape->setRadius(GetGlobalRadius());
        m_Shape->setSuspensionTravel(GetGlobalSuspensionDistance());
        m_Shape->setSuspension(m_SuspensionSpring.spring, m_SuspensionSpring.damper, m_SuspensionSpring.targetPosition);
        m_Shape->setLongitudalTireForceFunction(ToTire(m_ForwardFriction));
        m_Shape->setLateralTireForceFunction(ToTire(m_SidewaysFriction));
        m_Shape->setInverseWheelMass(1 / std::max(m_Mass, 1e-5f));
    }
    Collider::AwakeAfterLoad(awakeMode);
}

void WheelCollider::Create(const Rigidbody* ignoreRigidbody)
{
    // The old shape goes before the Rigidbody search, so a wheel that no longer finds a body does
    // not keep its former shape.
    if (m_Shape != nullptr)
        Collider::Cleanup();
    NxWheelShapeDesc desc;
    desc.shapeFlags = 0x120008;
    desc.group = 0;
    desc.materialIndex = 2;
    desc.skinWidth = -1;
    desc.radius = GetGlobalRadius();
    desc.suspensionTravel = GetGlobalSuspensionDistance();
    desc.suspensionSpring = m_SuspensionSpring.spring;
    desc.suspensionDamper = m_SuspensionSpring.damper;
    desc.suspensionTarget = m_SuspensionSpring.targetPosition;
    desc.longitudalTireForceFunction = ToTire(m_ForwardFriction);
    desc.lateralTireForceFunction = ToTire(m_SidewaysFriction);
    // Loading can store a mass below SetMass's minimum, so the division is guarded here as well:
    // mass 0 gives 100000, mass 20 gives 0.05.
    desc.inverseWheelMass = m_Mass < 1e-5f ? 100000.0f : 1 / m_Mass;
    // With these flags the kit reads the curves' slip inputs as slip velocities.
    desc.wheelFlags = NX_WF_INPUT_LAT_SLIPVELOCITY | NX_WF_INPUT_LNG_SLIPVELOCITY;
    m_IsTrigger = false;
    // Leaving here means m_Shape is not set by this call; later setter calls then just store their
    // values for the next Create.
    if (FindNewAttachedRigidbody(ignoreRigidbody) == nullptr)
    {
        LogMessage("WheelCollider requires an attached Rigidbody to function.", 0, "", 0, LogModeError, GetInstanceID());
        return;
    }
    FinalizeCreate(desc, false, ignoreRigidbody);
}

void WheelCollider::ScaleChanged()
{
    if (m_Shape == nullptr)
        return;
    m_Shape->setRadius(GetGlobalRadius());
    m_Shape->setSuspensionTravel(GetGlobalSuspensionDistance());
    WakeActor();
}

bool WheelCollider::GetRelativeToParentPositionAndRotation(Transform& transform, Transform& anchor, NxMat34& out)
{
    return ComputeRelativePoseWithCenter(transform, anchor, m_Center, out);
}

void WheelCollider::FetchPoseFromTransform() { FetchPoseFromTransformWithCenter(m_Center); }

// With a Rigidbody in the actor's userData, the shape gets a pose relative to that body's
// Transform, and keeps its old one if none can be computed. Without one, the pose is fetched from
// the wheel's own Transform.
void WheelCollider::TransformChanged(int changeMask)
{
    if (m_Shape == nullptr)
        return;
    auto* body = static_cast<Rigidbody*>(m_Shape->getActor().userData);
    if (body != nullptr)
    {
        NxMat34 pose;
        if (GetRelativeToParentPositionAndRotation(WheelTransform(*this), body->GetGameObjectPtr()->GetTransform(), pose))
            m_Shape->setLocalPose(pose);
    }
    else
        FetchPoseFromTransform();
    // Sizes depend on the world scale, so they are recomputed only when bit 8 is set; a plain move
    // skips that.
    if ((changeMask & 8) != 0)
        ScaleChanged();
    WakeActor();
}

void WheelCollider::SetCenter(const Vector3f& center)
{
    // The finite test has to come first: NaN compares unequal to everything and would otherwise
    // pass as a change.
    if (!FiniteParameter(center) || center == m_Center)
        return;
    m_Center = center;
    TransformChanged(3);
}

void WheelCollider::SetRadius(float radius)
{
    if (!FiniteParameter(radius) || radius == m_Radius)
        return;
    m_Radius = radius;
    if (m_Shape == nullptr)
        return;
    m_Shape->setRadius(GetGlobalRadius());
    WakeActor();
}

void WheelCollider::SetSuspensionDistance(float distance)
{
    if (!FiniteParameter(distance) || distance == m_SuspensionDistance)
        return;
    m_SuspensionDistance = distance;
    if (m_Shape == nullptr)
        return;
    m_Shape->setSuspensionTravel(GetGlobalSuspensionDistance());
    WakeActor();
}

void WheelCollider::SetSuspensionSpring(const JointSpring& spring)
{
    if (!FiniteParameter(spring.spring) || !FiniteParameter(spring.damper) || !FiniteParameter(spring.targetPosition))
        return;
    // All three values must match to skip the update; changing just the damper resends the whole
    // spring.
    if (spring.spring == m_SuspensionSpring.spring && spring.damper == m_SuspensionSpring.damper &&
        spring.targetPosition == m_SuspensionSpring.targetPosition)
        return;
    m_SuspensionSpring = spring;
    if (m_Shape == nullptr)
        return;
    m_Shape->setSuspension(spring.spring, spring.damper, spring.targetPosition);
    WakeActor();
}

void WheelCollider::SetForwardFriction(const WheelFrictionCurve& curve)
{
    if (!FiniteCurve(curve) || SameCurve(curve, m_ForwardFriction))
        return;
    m_ForwardFriction = curve;
    if (m_Shape == nullptr)
        return;
    m_Shape->setLongitudalTireForceFunction(ToTire(curve));
    WakeActor();
}

void WheelCollider::SetSidewaysFriction(const WheelFrictionCurve& curve)
{
    if (!FiniteCurve(curve) || SameCurve(curve, m_SidewaysFriction))
        return;
    m_SidewaysFriction = curve;
    if (m_Shape == nullptr)
        return;
    m_Shape->setLateralTireForceFunction(ToTire(curve));
    WakeActor();
}

void WheelCollider::SetMass(float mass)
{
    if (!FiniteParameter(mass) || mass == m_Mass)
        return;
    // Clamping before storing keeps the division below finite: SetMass(0) stores 1e-5 and sends an
    // inverse mass of about 100000.
    m_Mass = std::max(mass, 1e-5f);
    if (m_Shape == nullptr)
        return;
    m_Shape->setInverseWheelMass(1 / m_Mass);
    WakeActor();
}

template <class TransferFunction>
void WheelCollider::Transfer(TransferFunction& transfer)
{
    // Calls Component's transfer directly, so m_Enabled is written here, after the wheel's own
    // fields. The order of these calls is the serialized layout; moving one breaks reading of
    // existing data.
    Component::Transfer(transfer);
    TransformSerializeDetail::Vector3Field centre{m_Center};
    transfer.Transfer(centre, "m_Center");
    transfer.Transfer(m_Radius, "m_Radius", 2048);
    transfer.Transfer(m_SuspensionDistance, "m_SuspensionDistance", 2048);
    transfer.Transfer(m_SuspensionSpring, "m_SuspensionSpring", 2048);
    transfer.Transfer(m_Mass, "m_Mass", 2048);
    transfer.Transfer(m_ForwardFriction, "m_ForwardFriction");
    transfer.Transfer(m_SidewaysFriction, "m_SidewaysFriction");
    transfer.Transfer(m_Enabled, "m_Enabled", 257);
    transfer.Align();
}

namespace
{
void InitializeWheelCollider()
{
    // Without this registration, moving or scaling the object would not reach TransformChanged
    // through a message.
    RegisterMessageHandler(WheelCollider::kClassID, kTransformChanged, &WheelTransformChangedMessage, kMessageDataInt);
}
} // namespace

VORNA_REGISTER_CLASS(WheelCollider, Collider, kConcrete, .init = &InitializeWheelCollider)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(WheelCollider)

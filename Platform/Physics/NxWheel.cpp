// Wheel shapes: the layer's own suspension (a ray down from the suspension's top, a spring and damper along
// the wheel's up axis) and tire forces from the slip curves, applied in the internal tick callback.
//
// Rules kept: wheels have no solid geometry; compression = travel - (hit distance - radius), clamped; the suspension
// pushes with spring x (compression - target x travel) + damper x rate, never pulling, the damper's part capped at
// what stops the speed within the step (a stiff damper stepped explicitly would throw the body); the lateral force
// is capped so it never reverses the slide within the step; along the wheel only motor torque / radius and the
// brake. The inverse wheel mass is checked and kept, not simulated.
#include <algorithm>
#include <cmath>

#include "Platform/Physics/NxBullet.h"

namespace
{
NxWheelShapeDesc* WheelDesc(const NxShape& shape)
{
    return shape.getType() == NX_SHAPE_WHEEL ? const_cast<NxWheelShapeDesc*>(static_cast<const NxWheelShapeDesc*>(&shape.desc()))
                                             : nullptr;
}

// The body's mass is shared among its wheels for the caps below.
int WheelCount(const NxActor& actor)
{
    int count = 0;
    for (NxU32 i = 0; i < actor.getNbShapes(); ++i)
        count += actor.getShapes()[i]->getType() == NX_SHAPE_WHEEL ? 1 : 0;
    return std::max(count, 1);
}

// The mass the body shows to a push along the direction at the lever (its turning included), shared among
// its wheels: the caps below never push a wheel's point past rest within a step.
float EffectiveShare(const btRigidBody& body, const btVector3& lever, const btVector3& direction, int wheels)
{
    const btVector3 arm = lever.cross(direction);
    const float inverse = body.getInvMass() + arm.dot(body.getInvInertiaTensorWorld() * arm);
    return inverse > 0 ? 1.0f / inverse / static_cast<float>(wheels) : 0.0f;
}

// The nearest solid shape of another actor along the ray.
struct WheelRay : btCollisionWorld::ClosestRayResultCallback
{
    WheelRay(const btVector3& from, const btVector3& to, const NxActor* own)
        : ClosestRayResultCallback(from, to), own(own)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* owner = static_cast<const NxBulletOwner*>(object->getUserPointer());
        return owner != nullptr && owner->triggerShape == nullptr && owner->actor != own;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        const btCollisionShape* shape = result.m_collisionObject->getCollisionShape();
        int part = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_shapePart : 0;
        if (shape->isCompound())
        {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            // Bullet reports a compound child's index through its triangle index.
            if (result.m_localShapeInfo != nullptr)
                part = result.m_localShapeInfo->m_triangleIndex;
            hitShape = part >= 0 && part < compound->getNumChildShapes()
                           ? static_cast<NxShape*>(compound->getChildShape(part)->getUserPointer())
                           : nullptr;
        }
        else
            hitShape = static_cast<NxShape*>(shape->getUserPointer());
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    const NxActor* own;
    NxShape* hitShape = nullptr;
};
} // namespace

bool NxTireFunctionDesc::isValid() const
{
    return Finite(extremumSlip) && Finite(extremumValue) && Finite(asymptoteSlip) &&
           Finite(asymptoteValue) && Finite(stiffnessFactor) && extremumSlip > 0 &&
           asymptoteSlip > extremumSlip && extremumValue > 0 && asymptoteValue > 0 && stiffnessFactor >= 0;
}

// Smooth between the points: a parabola from 0 up to the extremum (flat there), a cubic from the extremum to
// the asymptote (flat at both ends), flat beyond.
float NxTireFunctionDesc::hermiteEval(float slip) const
{
    const float s = std::fabs(slip);
    float value;
    if (s < extremumSlip)
    {
        const float t = s / extremumSlip;
        value = extremumValue * t * (2 - t);
    }
    else if (s < asymptoteSlip)
    {
        const float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        const float h = 3 * t * t - 2 * t * t * t;
        value = extremumValue + (asymptoteValue - extremumValue) * h;
    }
    else
        value = asymptoteValue;
    return std::copysign(value * stiffnessFactor, slip);
}

bool NxWheelShapeDesc::isValid() const
{
    return NxShapeDesc::isValid() && Finite(radius) && radius > 0 && Finite(suspensionTravel) &&
           suspensionTravel >= 0 && Finite(suspensionSpring) && suspensionSpring >= 0 &&
           Finite(suspensionDamper) && suspensionDamper >= 0 && Finite(suspensionTarget) &&
           Finite(inverseWheelMass) && inverseWheelMass > 0 && Finite(brakeTorque) && brakeTorque >= 0 &&
           Finite(motorTorque) && Finite(steerAngle) && longitudalTireForceFunction.isValid() &&
           lateralTireForceFunction.isValid();
}

void NxShape::setSuspensionTravel(float travel)
{
    if (NxWheelShapeDesc* w = WheelDesc(*this); w != nullptr && Finite(travel) && travel >= 0)
        w->suspensionTravel = travel;
}

void NxShape::setSuspension(float spring, float damper, float target)
{
    if (NxWheelShapeDesc* w = WheelDesc(*this);
        w != nullptr && Finite(spring) && spring >= 0 && Finite(damper) && damper >= 0 && Finite(target))
    {
        w->suspensionSpring = spring;
        w->suspensionDamper = damper;
        w->suspensionTarget = target;
    }
}

void NxShape::setLongitudalTireForceFunction(const NxTireFunctionDesc& curve)
{
    if (NxWheelShapeDesc* w = WheelDesc(*this); w != nullptr && curve.isValid())
        w->longitudalTireForceFunction = curve;
}

void NxShape::setLateralTireForceFunction(const NxTireFunctionDesc& curve)
{
    if (NxWheelShapeDesc* w = WheelDesc(*this); w != nullptr && curve.isValid())
        w->lateralTireForceFunction = curve;
}

void NxShape::setInverseWheelMass(float inverseMass)
{
    if (NxWheelShapeDesc* w = WheelDesc(*this); w != nullptr && Finite(inverseMass) && inverseMass > 0)
        w->inverseWheelMass = inverseMass;
}

bool NxShape::getContact(NxWheelContactData& contact) const
{
    if (WheelDesc(*this) == nullptr || !m_Impl->wheelTouching)
        return false;
    contact = m_Impl->wheelContact;
    return true;
}

void NxWheelsApplyForces(NxScene& scene, float timeStep)
{
    NxScene::Impl& impl = scene.impl();
    for (NxShape* wheel : impl.wheels)
    {
        NxShape::Impl& state = wheel->impl();
        state.wheelTouching = false;
        NxActor& actor = wheel->getActor();
        const NxWheelShapeDesc& w = *WheelDesc(*wheel);
        if (!actor.isDynamic() || actor.readBodyFlag(NX_BF_KINEMATIC) || (w.shapeFlags & NX_SF_DISABLE_COLLISION) != 0)
        {
            state.lastCompression = -1;
            continue;
        }
        btRigidBody& body = *actor.impl().body;
        const btTransform pose = ToBt(wheel->getGlobalPose());
        const btVector3 up = pose.getBasis().getColumn(1).normalized();
        const btVector3 top = pose.getOrigin();
        const btVector3 bottom = top - up * (w.suspensionTravel + w.radius);
        WheelRay ray(top, bottom, &actor);
        impl.world.rayTest(top, bottom, ray);
        if (!ray.hasHit())
        {
            state.lastCompression = -1;
            continue;
        }
        const float reach = ray.m_closestHitFraction * (w.suspensionTravel + w.radius);
        const float position = std::clamp(reach - w.radius, 0.0f, w.suspensionTravel);
        const float compression = w.suspensionTravel - position;
        state.lastCompression = compression;
        // The damper is capped at what stops the compression's change within the step for the body's share
        // (a stiff damper stepped explicitly would throw the body instead).
        const btVector3 contact = ray.m_hitPointWorld;
        const btVector3 lever = contact - body.getCenterOfMassPosition();
        const int wheels = WheelCount(actor);
        // The compression grows as the wheel's point moves down towards the ground.
        const float rate = -body.getVelocityInLocalPoint(lever).dot(up);
        float damping = w.suspensionDamper * rate;
        const float dampingCap = timeStep > 0 ? EffectiveShare(body, lever, up, wheels) * std::fabs(rate) / timeStep : 0;
        damping = std::clamp(damping, -dampingCap, dampingCap);
        const float push =
            std::max(0.0f, w.suspensionSpring * (compression - w.suspensionTarget * w.suspensionTravel) + damping);
        body.applyForce(up * push, lever);

        // Tires: across the wheel (its X axis turned by the steer angle about up) and along it (Z).
        const btVector3 groundNormal = ray.m_hitNormalWorld.normalized();
        btVector3 forward = quatRotate(btQuaternion(up, w.steerAngle), pose.getBasis().getColumn(2));
        forward -= groundNormal * forward.dot(groundNormal);
        if (forward.length2() < 1e-10f)
            continue;
        forward.normalize();
        const btVector3 side = groundNormal.cross(forward).normalized();
        const btVector3 velocity = body.getVelocityInLocalPoint(lever);
        const float lateral = velocity.dot(side), longitudinal = velocity.dot(forward);
        // The curve could push past rest: the force never reverses the sideways slide within the step for
        // the body's share.
        const float stop = timeStep > 0 ? EffectiveShare(body, lever, side, wheels) * std::fabs(lateral) / timeStep : 0;
        const float across = -std::copysign(std::min(std::fabs(w.lateralTireForceFunction.hermiteEval(lateral)), stop), lateral);
        float along = w.motorTorque / w.radius;
        if (w.brakeTorque > 0 && longitudinal != 0)
        {
            const float brakeStop =
                timeStep > 0 ? EffectiveShare(body, lever, forward, wheels) * std::fabs(longitudinal) / timeStep : 0;
            along -= std::copysign(std::min(w.brakeTorque / w.radius, brakeStop), longitudinal);
        }
        body.applyForce(side * across + forward * along, lever);
        state.wheelTouching = true;
        NxWheelContactData& data = state.wheelContact;
        data.contactPoint = ToNx(contact);
        data.contactNormal = ToNx(groundNormal);
        data.contactPosition = position;
        data.compression = compression;
        data.lateralSlip = lateral;
        data.longitudalSlip = longitudinal;
        data.otherShape = ray.hitShape;
    }
}

// The kit's joints over Bullet: descriptor checks, the Bullet constraint of each kind, the layer's own
// distance range and springs, the free-spin motor rule, and breaking past the force and torque limits.
//
// Rules kept: the six-degree joint is `btGeneric6DofSpring2Constraint` (Euler x, y, z: twist, swing 1, swing 2;
// swing limits per axis, not a cone); the revolute joint is Bullet's hinge (limits beyond half a turn stop at it);
// the layer's own: the revolute spring, the free-spin rule (a motor is off for a step while the joint already turns
// faster the same way), the distance joint's range and spring. Frames are refreshed before every step. After the
// step a joint whose force or torque exceeds `maxForce`/`maxTorque` stops and is reported (the largest float never
// breaks); a joint whose actor is released stops (`NX_JS_BROKEN`) and stays valid until released. Limit restitution
// and hardness are checked, not simulated.
#include <algorithm>
#include <cmath>

#include "Platform/Physics/NxBullet.h"

namespace
{
constexpr float kPi = 3.14159265f;

bool Usable(const NxVec3& v) { return Finite(v) && v.x * v.x + v.y * v.y + v.z * v.z > 1e-12f; }
bool NonNegative(float v) { return Finite(v) && v >= 0; }
bool InUnit(float v) { return Finite(v) && v >= 0 && v <= 1; }

bool ValidSoftLimit(const NxJointLimitSoftDesc& l)
{
    return Finite(l.value) && InUnit(l.restitution) && NonNegative(l.spring) && NonNegative(l.damping);
}
bool ValidDrive(const NxJointDriveDesc& d)
{
    return d.driveType <= 3 && NonNegative(d.spring) && NonNegative(d.damping) && d.forceLimit >= 0 &&
           !std::isnan(d.forceLimit);
}
bool ValidMotion(NxD6JointMotion m) { return m >= NX_D6JOINT_MOTION_LOCKED && m <= NX_D6JOINT_MOTION_FREE; }

btRigidBody& BodyOf(NxActor* actor) { return actor != nullptr ? *actor->impl().body : btTypedConstraint::getFixedBody(); }

bool IsDynamicBody(NxActor* actor) { return actor != nullptr && actor->isDynamic(); }

// The frame of side i relative to its Bullet body (the actor's centre of mass; the world for no actor).
// Columns: the primary axis, the normal made perpendicular to it, their cross product; a revolute frame
// puts the axis last (Bullet's hinge turns about z and measures from x).
btTransform BulletFrame(const NxJointDesc& desc, int side)
{
    btVector3 axis = ToBt(desc.localAxis[side]).normalized();
    btVector3 normal = ToBt(desc.localNormal[side]);
    normal -= axis * axis.dot(normal);
    if (normal.length2() < 1e-10f)
        normal = axis.cross(std::fabs(axis.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0));
    normal.normalize();
    const btVector3 third = axis.cross(normal);
    btMatrix3x3 basis;
    if (desc.type == NX_JOINT_REVOLUTE)
        basis.setValue(normal.x(), third.x(), axis.x(), normal.y(), third.y(), axis.y(), normal.z(), third.z(),
                       axis.z());
    else
        basis.setValue(axis.x(), normal.x(), third.x(), axis.y(), normal.y(), third.y(), axis.z(), normal.z(),
                       third.z());
    btVector3 origin = ToBt(desc.localAnchor[side]);
    if (desc.actor[side] != nullptr)
        origin -= ToBt(desc.actor[side]->getCMassLocalPosition());
    return btTransform(basis, origin);
}

// Angles of a rotation R = Rx(a) Ry(b) Rz(c).
btVector3 EulerXYZ(const btQuaternion& q)
{
    const btMatrix3x3 m(q);
    const float b = std::asin(std::clamp<float>(m[0][2], -1.0f, 1.0f));
    return btVector3(std::atan2(-m[1][2], m[2][2]), b, std::atan2(-m[0][1], m[0][0]));
}

// Keeps the anchors' distance within [minimum, maximum]: two one-sided rows along the line between the
// anchors. Inside the range a row only stops the step from carrying the distance past its bound; past a
// bound it pushes back at Bullet's error-reduction rate.
class NxDistanceConstraint : public btTypedConstraint
{
public:
    NxDistanceConstraint(btRigidBody& a, btRigidBody& b) : btTypedConstraint(POINT2POINT_CONSTRAINT_TYPE, a, b) {}
    btVector3 pivotA, pivotB;
    bool useMin = false, useMax = false;
    float minimum = 0, maximum = 0;

    void getInfo1(btConstraintInfo1* info) override
    {
        info->m_numConstraintRows = (useMin ? 1 : 0) + (useMax ? 1 : 0);
        info->nub = 6 - info->m_numConstraintRows;
    }
    void getInfo2(btConstraintInfo2* info) override
    {
        const btVector3 pA = m_rbA.getCenterOfMassTransform() * pivotA;
        const btVector3 pB = m_rbB.getCenterOfMassTransform() * pivotB;
        const btVector3 delta = pA - pB;
        const float d = delta.length();
        const btVector3 n = d > 1e-6f ? delta / d : btVector3(0, 1, 0);
        const btVector3 rA = pA - m_rbA.getCenterOfMassPosition();
        const btVector3 rB = pB - m_rbB.getCenterOfMassPosition();
        int row = 0;
        auto fill = [&](float error, float lower, float upper)
        {
            const int at = row * info->rowskip;
            const btVector3 angA = rA.cross(n), angB = -rB.cross(n);
            for (int k = 0; k < 3; ++k)
            {
                info->m_J1linearAxis[at + k] = n[k];
                info->m_J1angularAxis[at + k] = angA[k];
                info->m_J2linearAxis[at + k] = -n[k];
                info->m_J2angularAxis[at + k] = angB[k];
            }
            info->m_constraintError[at] = error;
            info->m_lowerLimit[at] = lower;
            info->m_upperLimit[at] = upper;
            ++row;
        };
        // The rate of change of the distance is held at or below (maximum) and at or above (minimum) what
        // reaches the bound in one step; past it, what brings it back at the error-reduction rate.
        if (useMax)
        {
            const float gap = maximum - d;
            fill(gap >= 0 ? info->fps * gap : info->fps * info->erp * gap, -SIMD_INFINITY, 0);
        }
        if (useMin)
        {
            const float gap = minimum - d;
            fill(gap <= 0 ? info->fps * gap : info->fps * info->erp * gap, 0, SIMD_INFINITY);
        }
    }
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }
};

// World anchor of side i.
btVector3 WorldAnchor(const NxJoint::Impl& impl, const btTypedConstraint& c, int side)
{
    const bool onA = (side == 0) == impl.actor0IsA;
    const btRigidBody& body = onA ? c.getRigidBodyA() : c.getRigidBodyB();
    return body.getCenterOfMassTransform() * impl.frames[side].getOrigin();
}
} // namespace

bool NxJointDesc::isValid() const
{
    if (actor[0] == actor[1] || (!IsDynamicBody(actor[0]) && !IsDynamicBody(actor[1])))
        return false;
    if (actor[0] != nullptr && actor[1] != nullptr && &actor[0]->getScene() != &actor[1]->getScene())
        return false;
    for (int i = 0; i < 2; ++i)
        if (!Usable(localAxis[i]) || !Usable(localNormal[i]) || !Finite(localAnchor[i]))
            return false;
    return maxForce > 0 && maxTorque > 0 && !std::isnan(maxForce) && !std::isnan(maxTorque);
}

bool NxRevoluteJointDesc::isValid() const
{
    auto limitOk = [](const NxJointLimitDesc& l)
    { return Finite(l.value) && InUnit(l.restitution) && InUnit(l.hardness); };
    return NxJointDesc::isValid() && limitOk(limit.low) && limitOk(limit.high) && limit.low.value <= limit.high.value &&
           !std::isnan(motor.velTarget) && NonNegative(motor.maxForce) && NonNegative(spring.spring) &&
           NonNegative(spring.damper) && Finite(spring.targetValue);
}

bool NxDistanceJointDesc::isValid() const
{
    if (!NxJointDesc::isValid() || !NonNegative(minDistance) || !NonNegative(maxDistance) ||
        !NonNegative(spring.spring) || !NonNegative(spring.damper))
        return false;
    const NxU32 both = NX_DJF_MAX_DISTANCE_ENABLED | NX_DJF_MIN_DISTANCE_ENABLED;
    return (flags & both) != both || minDistance <= maxDistance;
}

bool NxD6JointDesc::isValid() const
{
    if (!NxJointDesc::isValid())
        return false;
    for (NxD6JointMotion m : {xMotion, yMotion, zMotion, swing1Motion, swing2Motion, twistMotion})
        if (!ValidMotion(m))
            return false;
    for (const NxJointLimitSoftDesc* l : {&linearLimit, &swing1Limit, &swing2Limit, &twistLimit.low, &twistLimit.high})
        if (!ValidSoftLimit(*l))
            return false;
    if (linearLimit.value < 0 || swing1Limit.value < 0 || swing1Limit.value > kPi || swing2Limit.value < 0 ||
        swing2Limit.value > kPi || twistLimit.low.value < -kPi || twistLimit.high.value > kPi ||
        twistLimit.low.value > twistLimit.high.value)
        return false;
    for (const NxJointDriveDesc* d : {&xDrive, &yDrive, &zDrive, &swingDrive, &twistDrive, &slerpDrive})
        if (!ValidDrive(*d))
            return false;
    const float q2 = driveOrientation.x * driveOrientation.x + driveOrientation.y * driveOrientation.y +
                     driveOrientation.z * driveOrientation.z + driveOrientation.w * driveOrientation.w;
    return Finite(drivePosition) && Finite(driveLinearVelocity) && Finite(driveAngularVelocity) && Finite(q2) &&
           q2 > 1e-12f && Finite(projectionDistance) && Finite(projectionAngle) && Finite(gearRatio);
}

// ---- NxJoint

namespace
{
std::unique_ptr<NxJointDesc> CopyDesc(const NxJointDesc& desc)
{
    switch (desc.type)
    {
    case NX_JOINT_D6:
        return std::make_unique<NxD6JointDesc>(static_cast<const NxD6JointDesc&>(desc));
    case NX_JOINT_REVOLUTE:
        return std::make_unique<NxRevoluteJointDesc>(static_cast<const NxRevoluteJointDesc&>(desc));
    case NX_JOINT_DISTANCE:
        return std::make_unique<NxDistanceJointDesc>(static_cast<const NxDistanceJointDesc&>(desc));
    default:
        return nullptr;
    }
}

void SetUpD6(btGeneric6DofSpring2Constraint& c, const NxD6JointDesc& d)
{
    const NxD6JointMotion linear[3] = {d.xMotion, d.yMotion, d.zMotion};
    const NxJointDriveDesc* linearDrives[3] = {&d.xDrive, &d.yDrive, &d.zDrive};
    const float position[3] = {d.drivePosition.x, d.drivePosition.y, d.drivePosition.z};
    const float velocity[3] = {d.driveLinearVelocity.x, d.driveLinearVelocity.y, d.driveLinearVelocity.z};
    for (int i = 0; i < 3; ++i)
    {
        const float l = d.linearLimit.value;
        if (linear[i] == NX_D6JOINT_MOTION_LOCKED)
            c.setLimit(i, 0, 0);
        else if (linear[i] == NX_D6JOINT_MOTION_LIMITED)
            c.setLimit(i, -l, l);
        else
            c.setLimit(i, 1, -1);
        c.setBounce(i, d.linearLimit.restitution);
    }
    // Angular indices: 3 twist (x), 4 swing 1 (y), 5 swing 2 (z).
    // Bullet's angles here are the kit's with the sign turned (its motors too): limits go over mirrored and
    // targets negated.
    const NxD6JointMotion angular[3] = {d.twistMotion, d.swing1Motion, d.swing2Motion};
    const float low[3] = {-d.twistLimit.high.value, -d.swing1Limit.value, -d.swing2Limit.value};
    const float high[3] = {-d.twistLimit.low.value, d.swing1Limit.value, d.swing2Limit.value};
    const float bounce[3] = {d.twistLimit.high.restitution, d.swing1Limit.restitution, d.swing2Limit.restitution};
    for (int i = 0; i < 3; ++i)
    {
        if (angular[i] == NX_D6JOINT_MOTION_LOCKED)
            c.setLimit(3 + i, 0, 0);
        else if (angular[i] == NX_D6JOINT_MOTION_LIMITED)
            c.setLimit(3 + i, low[i], high[i]);
        else
            c.setLimit(3 + i, 1, -1);
        c.setBounce(3 + i, bounce[i]);
    }
    auto drive = [&](int index, const NxJointDriveDesc& dd, float target, float targetVelocity)
    {
        const bool toPosition = (dd.driveType & NX_D6JOINT_DRIVE_POSITION) != 0;
        const bool toVelocity = (dd.driveType & NX_D6JOINT_DRIVE_VELOCITY) != 0;
        c.enableSpring(index, toPosition && dd.spring > 0);
        if (toPosition && dd.spring > 0)
        {
            c.setStiffness(index, dd.spring);
            c.setDamping(index, dd.damping);
            c.setEquilibriumPoint(index, target);
        }
        c.enableMotor(index, toVelocity);
        if (toVelocity)
        {
            c.setTargetVelocity(index, targetVelocity);
            c.setMaxMotorForce(index, std::min(dd.forceLimit, 1e30f));
        }
    };
    for (int i = 0; i < 3; ++i)
        drive(i, *linearDrives[i], position[i], velocity[i]);
    const btVector3 angles = EulerXYZ(ToBt(d.driveOrientation).normalized());
    const float angularVelocity[3] = {d.driveAngularVelocity.x, d.driveAngularVelocity.y, d.driveAngularVelocity.z};
    const bool slerp = (d.flags & NX_D6JOINT_SLERP_DRIVE) != 0;
    for (int i = 0; i < 3; ++i)
    {
        const NxJointDriveDesc& dd = slerp ? d.slerpDrive : (i == 0 ? d.twistDrive : d.swingDrive);
        drive(3 + i, dd, -angles[i], -angularVelocity[i]);
    }
}
} // namespace

NxJoint::NxJoint(NxScene& scene, const NxJointDesc& desc)
    : m_Scene(&scene), m_Desc(CopyDesc(desc)), m_Impl(std::make_unique<Impl>())
{
    userData = desc.userData;
    rebuild();
}

NxJoint::~NxJoint() { detach(); }

void NxJoint::detach()
{
    if (m_Impl->constraint)
    {
        m_Scene->impl().world.removeConstraint(m_Impl->constraint.get());
        m_Impl->constraint.reset();
        m_Scene->impl().filterChanged = true;
    }
}

void NxJoint::rebuild()
{
    detach();
    const NxJointDesc& d = *m_Desc;
    Impl& impl = *m_Impl;
    impl.frames[0] = BulletFrame(d, 0);
    impl.frames[1] = BulletFrame(d, 1);
    btRigidBody& body0 = BodyOf(d.actor[0]);
    btRigidBody& body1 = BodyOf(d.actor[1]);
    switch (d.type)
    {
    case NX_JOINT_REVOLUTE:
    {
        const auto& r = static_cast<const NxRevoluteJointDesc&>(d);
        auto hinge = std::make_unique<btHingeConstraint>(body0, body1, impl.frames[0], impl.frames[1], true);
        // Bullet measures within one turn: the kit's limits beyond half a turn either way stop at it.
        // Bullet's hinge angle is the kit's with the sign turned: the limits go over mirrored.
        if ((r.flags & NX_RJF_LIMIT_ENABLED) != 0)
            hinge->setLimit(-std::clamp(r.limit.high.value, -kPi, kPi), -std::clamp(r.limit.low.value, -kPi, kPi), 0.9f,
                            0.3f, 1.0f);
        impl.actor0IsA = true;
        impl.constraint = std::move(hinge);
        break;
    }
    case NX_JOINT_DISTANCE:
    {
        const auto& s = static_cast<const NxDistanceJointDesc&>(d);
        auto distance = std::make_unique<NxDistanceConstraint>(body0, body1);
        distance->pivotA = impl.frames[0].getOrigin();
        distance->pivotB = impl.frames[1].getOrigin();
        // With the spring on, the bounds are the spring's: it pulls back what leaves the range.
        const bool soft = (s.flags & NX_DJF_SPRING_ENABLED) != 0;
        distance->useMax = !soft && (s.flags & NX_DJF_MAX_DISTANCE_ENABLED) != 0;
        distance->useMin = !soft && (s.flags & NX_DJF_MIN_DISTANCE_ENABLED) != 0;
        distance->maximum = s.maxDistance;
        distance->minimum = s.minDistance;
        impl.actor0IsA = true;
        impl.constraint = std::move(distance);
        break;
    }
    case NX_JOINT_D6:
    {
        auto six = std::make_unique<btGeneric6DofSpring2Constraint>(body1, body0, impl.frames[1], impl.frames[0],
                                                                     RO_XYZ);
        SetUpD6(*six, static_cast<const NxD6JointDesc&>(d));
        impl.actor0IsA = false;
        impl.constraint = std::move(six);
        break;
    }
    default:
        return;
    }
    impl.constraint->setJointFeedback(&impl.feedback);
    impl.constraint->enableFeedback(d.maxForce < NX_MAX_F32 || d.maxTorque < NX_MAX_F32);
    m_Scene->impl().world.addConstraint(impl.constraint.get(), (d.jointFlags & NX_JF_COLLISION_ENABLED) == 0);
    m_Scene->impl().filterChanged = true;
    m_Scene->impl().sleepingWorld = false;
    for (NxActor* actor : d.actor)
        if (IsDynamicBody(actor))
            actor->wakeUp();
}

void NxJoint::saveToDesc(NxJointDesc& desc) const
{
    if (desc.type != m_Desc->type)
        return;
    switch (desc.type)
    {
    case NX_JOINT_D6:
        static_cast<NxD6JointDesc&>(desc) = static_cast<const NxD6JointDesc&>(*m_Desc);
        break;
    case NX_JOINT_REVOLUTE:
        static_cast<NxRevoluteJointDesc&>(desc) = static_cast<const NxRevoluteJointDesc&>(*m_Desc);
        break;
    case NX_JOINT_DISTANCE:
        static_cast<NxDistanceJointDesc&>(desc) = static_cast<const NxDistanceJointDesc&>(*m_Desc);
        break;
    default:
        break;
    }
    desc.userData = userData;
}

void NxJoint::loadFromDesc(const NxJointDesc& desc)
{
    if (desc.type != m_Desc->type || !desc.isValid() ||
        (desc.actor[0] != nullptr && &desc.actor[0]->getScene() != m_Scene) ||
        (desc.actor[1] != nullptr && &desc.actor[1]->getScene() != m_Scene))
        return;
    m_Desc = CopyDesc(desc);
    userData = desc.userData;
    if (m_State == NX_JS_SIMULATING)
        rebuild();
}

void NxJoint::setDriveOrientation(const NxQuat& orientation)
{
    if (m_Desc->type != NX_JOINT_D6)
        return;
    const float q2 = orientation.x * orientation.x + orientation.y * orientation.y + orientation.z * orientation.z +
                     orientation.w * orientation.w;
    if (!Finite(q2) || q2 < 1e-12f)
        return;
    static_cast<NxD6JointDesc&>(*m_Desc).driveOrientation = orientation;
    if (m_State == NX_JS_SIMULATING && m_Impl->constraint)
        SetUpD6(static_cast<btGeneric6DofSpring2Constraint&>(*m_Impl->constraint),
                static_cast<const NxD6JointDesc&>(*m_Desc));
}

float NxJoint::getAngle() const
{
    if (m_Desc->type != NX_JOINT_REVOLUTE || !m_Impl->constraint)
        return 0;
    return -static_cast<btHingeConstraint&>(*m_Impl->constraint).getHingeAngle();
}

float NxJoint::getDistance() const
{
    if (!m_Impl->constraint)
        return 0;
    return (WorldAnchor(*m_Impl, *m_Impl->constraint, 0) - WorldAnchor(*m_Impl, *m_Impl->constraint, 1)).length();
}

// ---- steps

namespace
{
// The revolute joint's relative turning speed about its axis, in the sense of its angle.
float HingeSpeed(const btHingeConstraint& hinge, btVector3& axis)
{
    axis = hinge.getRigidBodyA().getCenterOfMassTransform().getBasis() * hinge.getAFrame().getBasis().getColumn(2);
    return (hinge.getRigidBodyA().getAngularVelocity() - hinge.getRigidBodyB().getAngularVelocity()).dot(axis);
}
} // namespace

void NxJointsBeforeStep(std::vector<NxJoint*>& joints, float timeStep)
{
    for (NxJoint* joint : joints)
    {
        NxJoint::Impl& impl = *joint->m_Impl;
        if (!impl.constraint)
            continue;
        const NxJointDesc& d = *joint->m_Desc;
        impl.frames[0] = BulletFrame(d, 0);
        impl.frames[1] = BulletFrame(d, 1);
        if (d.type == NX_JOINT_REVOLUTE)
        {
            auto& hinge = static_cast<btHingeConstraint&>(*impl.constraint);
            hinge.setFrames(impl.frames[0], impl.frames[1]);
            const auto& r = static_cast<const NxRevoluteJointDesc&>(d);
            if ((r.flags & NX_RJF_MOTOR_ENABLED) == 0 || r.motor.maxForce <= 0)
            {
                hinge.enableMotor(false);
                continue;
            }
            const float target = std::clamp(r.motor.velTarget, -1e6f, 1e6f);
            btVector3 axis;
            const float speed = HingeSpeed(hinge, axis);
            // Free spin: a joint already turning faster than the target, the same way, is not held back.
            if (r.motor.freeSpin != 0 && speed * target > 0 && std::fabs(speed) > std::fabs(target))
                hinge.enableMotor(false);
            else
                hinge.enableAngularMotor(true, -target, r.motor.maxForce * timeStep); // Bullet's sense
        }
        else if (d.type == NX_JOINT_DISTANCE)
        {
            auto& distance = static_cast<NxDistanceConstraint&>(*impl.constraint);
            distance.pivotA = impl.frames[0].getOrigin();
            distance.pivotB = impl.frames[1].getOrigin();
        }
        else if (d.type == NX_JOINT_D6)
            static_cast<btGeneric6DofSpring2Constraint&>(*impl.constraint).setFrames(impl.frames[1], impl.frames[0]);
    }
}

void NxJointsApplySprings(std::vector<NxJoint*>& joints)
{
    for (NxJoint* joint : joints)
    {
        NxJoint::Impl& impl = *joint->m_Impl;
        if (!impl.constraint)
            continue;
        const NxJointDesc& d = *joint->m_Desc;
        btRigidBody& a = impl.constraint->getRigidBodyA();
        btRigidBody& b = impl.constraint->getRigidBodyB();
        const bool dynamicA = IsDynamicBody(d.actor[0]), dynamicB = IsDynamicBody(d.actor[1]);
        if (d.type == NX_JOINT_REVOLUTE)
        {
            const auto& r = static_cast<const NxRevoluteJointDesc&>(d);
            if ((r.flags & NX_RJF_SPRING_ENABLED) == 0 || (r.spring.spring == 0 && r.spring.damper == 0))
                continue;
            auto& hinge = static_cast<btHingeConstraint&>(*impl.constraint);
            btVector3 axis;
            const float speed = HingeSpeed(hinge, axis);
            const float torque = r.spring.spring * (r.spring.targetValue + hinge.getHingeAngle()) - r.spring.damper * speed;
            if (dynamicA)
                a.applyTorque(axis * torque);
            if (dynamicB)
                b.applyTorque(-axis * torque);
        }
        else if (d.type == NX_JOINT_DISTANCE)
        {
            const auto& s = static_cast<const NxDistanceJointDesc&>(d);
            if ((s.flags & NX_DJF_SPRING_ENABLED) == 0)
                continue;
            const btVector3 pA = a.getCenterOfMassTransform() * impl.frames[0].getOrigin();
            const btVector3 pB = b.getCenterOfMassTransform() * impl.frames[1].getOrigin();
            const btVector3 delta = pA - pB;
            const float distance = delta.length();
            // The spring holds the range: it acts only on what lies outside it, towards the nearer bound.
            float stretch = 0;
            if ((s.flags & NX_DJF_MAX_DISTANCE_ENABLED) != 0 && distance > s.maxDistance)
                stretch = distance - s.maxDistance;
            else if ((s.flags & NX_DJF_MIN_DISTANCE_ENABLED) != 0 && distance < s.minDistance)
                stretch = distance - s.minDistance;
            if (stretch == 0 || distance < 1e-6f)
                continue;
            const btVector3 n = delta / distance;
            const btVector3 rA = pA - a.getCenterOfMassPosition(), rB = pB - b.getCenterOfMassPosition();
            const float rate = n.dot(a.getVelocityInLocalPoint(rA) - b.getVelocityInLocalPoint(rB));
            const btVector3 force = n * (-s.spring.spring * stretch - s.spring.damper * rate);
            if (dynamicA)
                a.applyForce(force, rA);
            if (dynamicB)
                b.applyForce(-force, rB);
        }
    }
}

void NxJointsDetachActor(std::vector<NxJoint*>& joints, NxActor& actor)
{
    for (NxJoint* joint : joints)
    {
        NxJointDesc& d = *joint->m_Desc;
        if (d.actor[0] != &actor && d.actor[1] != &actor)
            continue;
        joint->detach();
        joint->m_State = NX_JS_BROKEN;
        for (NxActor*& side : d.actor)
            if (side == &actor)
                side = nullptr;
    }
}

NxJoint* NxScene::createJoint(const NxJointDesc& desc)
{
    if (desc.type != NX_JOINT_D6 && desc.type != NX_JOINT_REVOLUTE && desc.type != NX_JOINT_DISTANCE)
        return nullptr;
    if (!desc.isValid())
        return nullptr;
    for (NxActor* actor : desc.actor)
        if (actor != nullptr && (&actor->getScene() != this ||
                                 std::find(m_Actors.begin(), m_Actors.end(), actor) == m_Actors.end()))
            return nullptr;
    auto* joint = new NxJoint(*this, desc);
    m_Impl->joints.push_back(joint);
    return joint;
}

void NxScene::releaseJoint(NxJoint& joint)
{
    auto it = std::find(m_Impl->joints.begin(), m_Impl->joints.end(), &joint);
    if (it == m_Impl->joints.end())
        return;
    m_Impl->joints.erase(it);
    delete &joint;
}

NxU32 NxScene::getNbJoints() const { return static_cast<NxU32>(m_Impl->joints.size()); }

// A joint breaks when the force or the torque it applied to its body in the step (the torque taken about
// its anchor) exceeds its limit. Broken joints stop acting at once; the reports follow in creation order,
// and a joint whose report answers true is released.
void NxScene::breakJoints(float)
{
    std::vector<std::pair<NxJoint*, float>> broken;
    for (NxJoint* joint : m_Impl->joints)
    {
        NxJoint::Impl& impl = joint->impl();
        if (!impl.constraint || !impl.constraint->needsFeedback())
            continue;
        const NxJointDesc& d = joint->desc();
        const int side = IsDynamicBody(d.actor[0]) ? 0 : 1;
        const bool onA = (side == 0) == impl.actor0IsA;
        const btRigidBody& body = onA ? impl.constraint->getRigidBodyA() : impl.constraint->getRigidBodyB();
        const btVector3 force = onA ? impl.feedback.m_appliedForceBodyA : impl.feedback.m_appliedForceBodyB;
        const btVector3 torqueAtCentre = onA ? impl.feedback.m_appliedTorqueBodyA : impl.feedback.m_appliedTorqueBodyB;
        const btVector3 lever = WorldAnchor(impl, *impl.constraint, side) - body.getCenterOfMassPosition();
        const float forceSize = force.length();
        const float torqueSize = (torqueAtCentre - lever.cross(force)).length();
        if (forceSize > d.maxForce || torqueSize > d.maxTorque)
        {
            joint->detach();
            joint->m_State = NX_JS_BROKEN;
            broken.emplace_back(joint, forceSize > d.maxForce ? forceSize : torqueSize);
        }
    }
    for (auto [joint, amount] : broken)
        if (m_Notify != nullptr && m_Notify->onJointBreak(amount, *joint))
            releaseJoint(*joint);
}

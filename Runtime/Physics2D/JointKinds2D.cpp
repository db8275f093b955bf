// The five 2D joint kinds: defaults, clamps and the Box2D definition each fills.
//
// Rules kept (Box2D 2.4): the rope is a distance joint with minimum 0 and no spring; a spring of frequency above 0
// is a distance joint from 0 with no upper limit and the stiffness and damping of `b2LinearStiffness`
// (Platform/Physics2D); frequency 0 is a rigid rod; a joint on a game object without a `Rigidbody2D` makes no Box2D
// joint.
#include "Runtime/Physics2D/JointKinds2D.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Physics2D/ClampValue.h"

namespace
{
// Turns the stored settings of five joint components into Box2D joint definitions. Reset restores
// a kind's defaults, CheckConsistency clamps its values in place, and Create fills a local
// definition from them and hands it to CreateBox2DJoint. Each Create returns early, before any
// definition is built, when the joint may not be made. The hinge and slider also carry a reference
// angle from one Box2D joint to the next: DestroyJoint reads it from the live joint, and the
// following Create gets it back through ReferenceAngle.
constexpr float kDegreesToRadians = 0.017453292f;
// Shared bound for speeds, forces, distances, angles and frequencies: a distance of 2000000 is
// stored as 1000000.
constexpr float kLimit = 1000000.0f;

// The speed keeps its sign, since that gives the direction, while the force has no direction and
// stops at 0: a speed of -50 stays, a force of -50 becomes 0.
void ClampMotor(JointMotor2D& motor)
{
    motor.m_MotorSpeed = ClampValue2D(motor.m_MotorSpeed, -kLimit, kLimit);
    motor.m_MaximumMotorForce = ClampValue2D(motor.m_MaximumMotorForce, 0.0f, kLimit);
}
} // namespace

void DistanceJoint2D::Reset()
{
    AnchoredJoint2D::Reset();
    // These values repeat the member initialisers in the header, so a changed default has to be
    // changed in both places.
    m_Distance = 1.0f;
    m_MaxDistanceOnly = false;
}

void DistanceJoint2D::CheckConsistency()
{
    AnchoredJoint2D::CheckConsistency();
    // The lower bound keeps the length above zero: 0 or -3 becomes 0.005.
    m_Distance = ClampValue2D(m_Distance, 0.005f, kLimit);
}

void DistanceJoint2D::Create()
{
    // CanCreate is enough here, because neither branch below reads a body's mass or angle.
    if (!CanCreate())
        return;
    b2DistanceJointDef def;
    if (m_MaxDistanceOnly)
        SetRopeJointDef(def, m_Distance);
    else
    {
        def.length = m_Distance;
        // Frequency 0 asks for the rigid rod, which needs no masses, so both bodies may be null.
        SetSpringJointDef(def, 0.0f, 1.0f, nullptr, nullptr);
    }
    GetLocalAnchors(def.localAnchorA, def.localAnchorB);
    CreateBox2DJoint(def);
}

// A re-creation saves the live joint's angle, while destroying drops it. With no live joint and
// destroying false, an angle saved earlier stays valid.
void AngleKeepingJoint2D::DestroyJoint(bool destroying)
{
    if (destroying)
        m_HasSavedReferenceAngle = false;
    else if (GetJoint() != nullptr)
    {
        // Must run before the base call below, which gives up the joint this reads from.
        m_SavedReferenceAngle = CurrentReferenceAngle();
        m_HasSavedReferenceAngle = true;
    }
    AnchoredJoint2D::DestroyJoint(destroying);
}

float AngleKeepingJoint2D::ReferenceAngle(const b2Body& a, const b2Body& b) const
{
    // With A at 0.2 and B at 0.5 radians the first joint gets 0.3. If B has turned to 1.0 when the
    // joint is made again, the saved 0.3 is still used, so the limits don't shift with the current
    // pose.
    return m_HasSavedReferenceAngle ? m_SavedReferenceAngle : b.GetAngle() - a.GetAngle();
}

void HingeJoint2D::Reset()
{
    AnchoredJoint2D::Reset();
    m_UseMotor = false;
    m_Motor = JointMotor2D();
    m_UseLimits = false;
    m_AngleLimits = JointAngleLimit2D();
}

void HingeJoint2D::CheckConsistency()
{
    AnchoredJoint2D::CheckConsistency();
    ClampMotor(m_Motor);
    // The two limits are clamped one by one and may stay in reverse order; Create sorts them.
    m_AngleLimits.m_LowerAngle = ClampValue2D(m_AngleLimits.m_LowerAngle, -kLimit, kLimit);
    m_AngleLimits.m_UpperAngle = ClampValue2D(m_AngleLimits.m_UpperAngle, -kLimit, kLimit);
}

float HingeJoint2D::CurrentReferenceAngle() const
{
    // The cast relies on Create building a revolute joint for this class. The joint must not be
    // null, which DestroyJoint checks before it calls this.
    return static_cast<const b2RevoluteJoint*>(GetJoint())->GetReferenceAngle();
}

void HingeJoint2D::Create()
{
    b2Body* a = nullptr;
    b2Body* b = nullptr;
    // Both bodies are needed, not just CanCreate, because ReferenceAngle reads their angles.
    if (!GetBodiesToCreate(a, b))
        return;
    b2RevoluteJointDef def;
    def.referenceAngle = ReferenceAngle(*a, *b);
    def.enableLimit = m_UseLimits;
    // Box2D expects lower <= upper, so the pair is sorted: a stored lower of 30 and upper of -10
    // give -10 to 30 degrees, about -0.175 to 0.524 radians.
    def.lowerAngle = std::min(m_AngleLimits.m_LowerAngle, m_AngleLimits.m_UpperAngle) * kDegreesToRadians;
    def.upperAngle = std::max(m_AngleLimits.m_LowerAngle, m_AngleLimits.m_UpperAngle) * kDegreesToRadians;
    def.enableMotor = m_UseMotor;
    def.motorSpeed = m_Motor.m_MotorSpeed * kDegreesToRadians;
    def.maxMotorTorque = m_Motor.m_MaximumMotorForce;
    GetLocalAnchors(def.localAnchorA, def.localAnchorB);
    CreateBox2DJoint(def);
}

void SliderJoint2D::Reset()
{
    AnchoredJoint2D::Reset();
    m_Angle = 0.0f;
    m_UseMotor = false;
    m_Motor = JointMotor2D();
    m_UseLimits = false;
    m_TranslationLimits = JointTranslationLimits2D();
}

void SliderJoint2D::CheckConsistency()
{
    AnchoredJoint2D::CheckConsistency();
    ClampMotor(m_Motor);
    JointTranslationLimits2D& limits = m_TranslationLimits;
    limits.m_LowerTranslation = ClampValue2D(limits.m_LowerTranslation, -kLimit, kLimit);
    // The upper limit is raised to the already clamped lower one, so the lower must be clamped
    // first: lower 5 and upper 2 become 5 and 5.
    limits.m_UpperTranslation =
        std::max(ClampValue2D(limits.m_UpperTranslation, -kLimit, kLimit), limits.m_LowerTranslation);
    m_Angle = ClampValue2D(m_Angle, -kLimit, kLimit);
}

float SliderJoint2D::CurrentReferenceAngle() const
{
    return static_cast<const b2PrismaticJoint*>(GetJoint())->GetReferenceAngle();
}

void SliderJoint2D::Create()
{
    b2Body* a = nullptr;
    b2Body* b = nullptr;
    if (!GetBodiesToCreate(a, b))
        return;
    b2PrismaticJointDef def;
    const float angle = m_Angle * kDegreesToRadians;
    // Cosine and sine give a unit axis in body A's frame: 0 degrees is (1, 0), 30 degrees about
    // (0.866, 0.5).
    def.localAxisA.Set(std::cos(angle), std::sin(angle));
    def.referenceAngle = ReferenceAngle(*a, *b);
    def.enableLimit = m_UseLimits;
    // Sorted here too, since the limits are public fields and can be set without passing through
    // CheckConsistency.
    def.lowerTranslation = std::min(m_TranslationLimits.m_LowerTranslation, m_TranslationLimits.m_UpperTranslation);
    def.upperTranslation = std::max(m_TranslationLimits.m_LowerTranslation, m_TranslationLimits.m_UpperTranslation);
    def.enableMotor = m_UseMotor;
    def.maxMotorForce = m_Motor.m_MaximumMotorForce;
    def.motorSpeed = m_Motor.m_MotorSpeed * kDegreesToRadians;
    GetLocalAnchors(def.localAnchorA, def.localAnchorB);
    CreateBox2DJoint(def);
}

void SpringJoint2D::Reset()
{
    AnchoredJoint2D::Reset();
    m_Distance = 1.0f;
    m_DampingRatio = 0.0f;
    m_Frequency = 1.0f;
}

void SpringJoint2D::CheckConsistency()
{
    AnchoredJoint2D::CheckConsistency();
    m_Distance = ClampValue2D(m_Distance, 0.005f, kLimit);
    m_Frequency = ClampValue2D(m_Frequency, 0.0f, kLimit);
    // 0 leaves the spring undamped and 1 is critical damping; a value of 3 is stored as 1.
    m_DampingRatio = ClampValue2D(m_DampingRatio, 0.0f, 1.0f);
}

void SpringJoint2D::Create()
{
    b2Body* a = nullptr;
    b2Body* b = nullptr;
    // The spring's stiffness and damping depend on the masses of both bodies, so they must exist
    // before SetSpringJointDef runs.
    if (!GetBodiesToCreate(a, b))
        return;
    b2DistanceJointDef def;
    def.length = m_Distance;
    SetSpringJointDef(def, m_Frequency, m_DampingRatio, a, b);
    GetLocalAnchors(def.localAnchorA, def.localAnchorB);
    CreateBox2DJoint(def);
}

void WheelJoint2D::Reset()
{
    AnchoredJoint2D::Reset();
    m_Suspension = JointSuspension2D();
    m_UseMotor = false;
    m_Motor = JointMotor2D();
}

void WheelJoint2D::CheckConsistency()
{
    AnchoredJoint2D::CheckConsistency();
    ClampMotor(m_Motor);
    m_Suspension.m_DampingRatio = ClampValue2D(m_Suspension.m_DampingRatio, 0.0f, 1.0f);
    m_Suspension.m_Frequency = ClampValue2D(m_Suspension.m_Frequency, 0.0f, kLimit);
    m_Suspension.m_Angle = ClampValue2D(m_Suspension.m_Angle, -kLimit, kLimit);
}

void WheelJoint2D::Create()
{
    // A wheel is never attached to the ground body.
    b2Body* a = nullptr;
    b2Body* b = nullptr;
    // The connected body is tested first, so without one the call that would make missing bodies
    // is not reached.
    if (GetConnectedRigidbody() == nullptr || !GetBodiesToCreate(a, b))
        return;
    b2WheelJointDef def;
    // Degrees to radians as a share of a full turn: the default 90 gives 0.25 * 2 * pi, about
    // 1.571, and so an axis of about (0, 1).
    const float angle = m_Suspension.m_Angle / 360.0f * 2.0f * 3.1415927f;
    def.localAxisA.Set(std::cos(angle), std::sin(angle));
    def.enableMotor = m_UseMotor;
    def.motorSpeed = m_Motor.m_MotorSpeed * kDegreesToRadians;
    def.maxMotorTorque = m_Motor.m_MaximumMotorForce;
    SetSpringJointDef(def, m_Suspension.m_Frequency, m_Suspension.m_DampingRatio, a, b);
    GetLocalAnchors(def.localAnchorA, def.localAnchorB);
    CreateBox2DJoint(def);
}

// The hinge and slider are registered below under AnchoredJoint2D, although their C++ base is
// AngleKeepingJoint2D: that helper has no class ID of its own and is not a registered class.
VORNA_IMPLEMENT_OBJECT_TRANSFERS(DistanceJoint2D)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(HingeJoint2D)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(SliderJoint2D)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(SpringJoint2D)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(WheelJoint2D)
VORNA_REGISTER_CLASS(DistanceJoint2D, AnchoredJoint2D, kConcrete)
VORNA_REGISTER_CLASS(HingeJoint2D, AnchoredJoint2D, kConcrete)
VORNA_REGISTER_CLASS(SliderJoint2D, AnchoredJoint2D, kConcrete)
VORNA_REGISTER_CLASS(SpringJoint2D, AnchoredJoint2D, kConcrete)
VORNA_REGISTER_CLASS(WheelJoint2D, AnchoredJoint2D, kConcrete)

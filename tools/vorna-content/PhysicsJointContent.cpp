// The content builder's values of the joints (fixed, hinge, spring, character, configurable), the character
// controller and the wheel collider. Keys are the stored fields' names without their "m_"; a spring, motor,
// limits, soft limit, drive or friction curve is written as its stored fields in order on one line.
#include "SceneContent.h"

#include <cmath>
#include <vector>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Joints.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/WheelCollider.h"

namespace joint_content
{
// n finite numbers.
bool Numbers(const std::string& value, size_t count, std::vector<float>& n)
{
    // Callers read n[0] to n[count - 1] with no size check of their own once this returns true, so
    // a true result has to mean that all count numbers are in n.
    return ParseSceneNumbers(value, count, n);
}

// Reads three numbers, such as "0 1.5 0", through a local list, so v keeps its old value when the
// text is refused. SetConfigurableValue, SetControllerValue and SetWheelValue rely on that, as
// they pass a stored field directly as v.
bool Vector(const std::string& value, Vector3f& v)
{
    std::vector<float> n;
    if (!Numbers(value, 3, n))
        return false;
    v = Vector3f(n[0], n[1], n[2]);
    return true;
}

// Compares text, not numbers: "1.0", "true" and an empty value are refused, and flag then stays as
// it was.
bool Flag(const std::string& value, bool& flag)
{
    if (value != "0" && value != "1")
        return false;
    flag = value == "1";
    return true;
}

// A whole number in low..high.
bool Whole(const std::string& value, int low, int high, int32_t& out)
{
    std::vector<float> n;
    // The parse has to come first, since n[0] exists only after it succeeds. A fraction fails the
    // floor test (1.5 against 1), and the range is checked before the cast below, so the cast
    // always fits. With 0..2, "2" passes while "1.5" and "3" are refused.
    if (!Numbers(value, 1, n) || n[0] != std::floor(n[0]) || n[0] < float(low) || n[0] > float(high))
        return false;
    out = static_cast<int32_t>(n[0]);
    return true;
}

// A break limit: "infinity" (never breaks) or a number not below 0.
bool BreakLimit(const std::string& value, float& limit)
{
    // The word has to be caught before the number reader, which takes finite numbers only.
    if (value == "infinity")
    {
        limit = INFINITY;
        return true;
    }
    std::vector<float> n;
    if (!Numbers(value, 1, n) || n[0] < 0.0f)
        return false;
    limit = n[0];
    return true;
}

// Shared by the hinge's "spring" and the wheel's "suspensionSpring". The spring and damper may not
// be negative; the third number, the target position, may have either sign.
bool Spring(const std::string& value, JointSpring& spring)
{
    std::vector<float> n;
    if (!Numbers(value, 3, n) || n[0] < 0.0f || n[1] < 0.0f)
        return false;
    spring = JointSpring{n[0], n[1], n[2]};
    return true;
}

// Checks the bounciness, spring and damper but not n[0], the limit itself, because its range
// depends on the key. SetCharacterJointValue adds that test after the call; SetConfigurableValue
// takes the limit as read. "45 0.5 0 0" gives a limit of 45 with bounciness 0.5.
bool SoftLimit(const std::string& value, SoftJointLimit& limit)
{
    std::vector<float> n;
    if (!Numbers(value, 4, n) || n[1] < 0.0f || n[1] > 1.0f || n[2] < 0.0f || n[3] < 0.0f)
        return false;
    limit.limit = n[0];
    limit.bounciness = n[1];
    limit.spring = n[2];
    limit.damper = n[3];
    return true;
}

// "<mode 0-3> <position spring> <position damper> <maximum force>".
bool Drive(const std::string& value, JointDrive& drive)
{
    std::vector<float> n;
    // The mode must be whole because it is stored as an integer: 2.5 would otherwise be cut to 2
    // without notice. All four numbers are tested before the first write, so a refused line never
    // leaves a drive half changed.
    if (!Numbers(value, 4, n) || n[0] != std::floor(n[0]) || n[0] < 0.0f || n[0] > 3.0f || n[1] < 0.0f ||
        n[2] < 0.0f || n[3] < 0.0f)
        return false;
    drive.mode = static_cast<int32_t>(n[0]);
    drive.positionSpring = n[1];
    drive.positionDamper = n[2];
    drive.maximumForce = n[3];
    return true;
}

// Both slips and the stiffness factor must not be negative; the two curve values, n[1] and n[3],
// may have either sign. The curve is written only after all tests, so callers can pass the wheel's
// stored curve directly.
bool FrictionCurve(const std::string& value, WheelFrictionCurve& curve)
{
    std::vector<float> n;
    if (!Numbers(value, 5, n) || n[0] < 0.0f || n[2] < 0.0f || n[4] < 0.0f)
        return false;
    curve.extremumSlip = n[0];
    curve.extremumValue = n[1];
    curve.asymptoteSlip = n[2];
    curve.asymptoteValue = n[3];
    curve.stiffnessFactor = n[4];
    return true;
}

// For use once the key has been recognised: a failed read then means a bad value, which is a
// refusal and must not be reported as an unhandled key.
SceneValueResult Result(bool set) { return set ? kSceneValueSet : kSceneValueRefused; }

// The keys every joint has: "gameObject", "connectedBody <local id> [file]" (a Rigidbody, not the joint's
// own), "anchor", "axis" (not on the fixed joint), "connectedAnchor", "autoConfigureConnectedAnchor 0/1",
// "breakForce", "breakTorque" (a number not below 0 or "infinity"), "enableCollision 0/1".
SceneValueResult SetJointHeadValue(Joint& joint, const std::string& key, const std::string& value,
                                   const FindDeclaredObject& find)
{
    // The setters here give three answers: set, refused (the key is known but the value is bad)
    // and not handled (the key is not one of theirs). SetJointSceneValue depends on the
    // difference, as it tries the joint's own class only after "not handled".
    Vector3f v;
    bool flag = false;
    float limit = 0;
    if (key == "gameObject")
    {
        Object* target = find(value);
        if (target == nullptr || !target->IsDerivedFrom(GameObject::kClassID))
            return kSceneValueRefused;
        GameObject& gameObject = *static_cast<GameObject*>(target);
        // The joint may not connect to a body on its own game object. "gameObject" and
        // "connectedBody" can come in either order, so each branch tests against what the other
        // has already stored, and the one that comes second finds the clash. A null body here
        // means there is nothing to compare yet.
        const Rigidbody* connected = joint.GetConnectedBody().Get();
        if (connected != nullptr && connected->GetGameObjectPtr() == &gameObject)
            return kSceneValueRefused;
        // Done only after both tests, so a refused line leaves the game object's components alone.
        gameObject.AddComponentEntry(&joint);
        return kSceneValueSet;
    }
    if (key == "connectedBody")
    {
        // The whole value goes to find, including the optional file part; nothing is split off
        // here.
        Object* target = find(value);
        // The class has to be exactly Rigidbody, which also makes the casts below valid.
        if (target == nullptr || target->GetClassID() != Rigidbody::kClassID)
            return kSceneValueRefused;
        // Null as long as the joint has no game object. The body is then accepted, and the
        // "gameObject" branch makes the comparison later.
        const GameObject* own = joint.GetGameObjectPtr();
        if (own != nullptr && static_cast<Rigidbody*>(target)->GetGameObjectPtr() == own)
            return kSceneValueRefused;
        // The reference is made from the instance ID, not from the pointer that find returned.
        joint.SetConnectedBody(PPtr<Rigidbody>(target->GetInstanceID()));
        return kSceneValueSet;
    }
    // On a fixed joint "axis" does not match here and falls through to "not handled".
    // SetJointSceneValue has no case for FixedJoint either, so the key ends as unhandled, not as
    // refused.
    if (key == "anchor" || key == "connectedAnchor" || (key == "axis" && joint.GetClassID() != FixedJoint::kClassID))
    {
        if (!Vector(value, v))
            return kSceneValueRefused;
        if (key == "anchor")
            joint.SetAnchor(v);
        else if (key == "axis")
            joint.SetAxis(v);
        else
            joint.SetConnectedAnchor(v);
        return kSceneValueSet;
    }
    if (key == "autoConfigureConnectedAnchor" || key == "enableCollision")
    {
        if (!Flag(value, flag))
            return kSceneValueRefused;
        key == "enableCollision" ? joint.SetEnableCollision(flag) : joint.SetAutoConfigureConnectedAnchor(flag);
        return kSceneValueSet;
    }
    if (key == "breakForce" || key == "breakTorque")
    {
        // Both limits accept "infinity" as well as 0, so "breakForce 0" is a valid value and not a
        // way to switch breaking off.
        if (!BreakLimit(value, limit))
            return kSceneValueRefused;
        key == "breakForce" ? joint.SetBreakForce(limit) : joint.SetBreakTorque(limit);
        return kSceneValueSet;
    }
    return kSceneValueNotHandled;
}

// "useSpring/useMotor/useLimits 0/1", "spring <spring> <damper> <target position>", "motor <target velocity
// in degrees a second> <force> <free spin 0/1>", "limits <min> <max> <min bounce> <max bounce>" (degrees,
// -360 to 360, min not above max).
SceneValueResult SetHingeValue(HingeJoint& hinge, const std::string& key, const std::string& value)
{
    std::vector<float> n;
    bool flag = false;
    if (key == "useSpring" || key == "useMotor" || key == "useLimits")
    {
        // One read serves the three switches. The conditional below yields the chosen member
        // itself, so the assignment writes straight into the hinge; the three members must keep
        // the same type for that to work.
        if (!Flag(value, flag))
            return kSceneValueRefused;
        (key == "useSpring" ? hinge.m_UseSpring : key == "useMotor" ? hinge.m_UseMotor : hinge.m_UseLimits) = flag;
        return kSceneValueSet;
    }
    // On a hinge this key takes three numbers; on a SpringJoint the same key is a single number.
    // The head setter leaves "spring" alone so that each class can read it its own way.
    if (key == "spring")
        return Result(Spring(value, hinge.m_Spring));
    if (key == "motor")
    {
        // The target velocity may be negative, the force may not. Free spin is compared with
        // exactly 0 and 1 because it is cast to an integer below, where 0.5 would turn into 0.
        if (!Numbers(value, 3, n) || n[1] < 0.0f || (n[2] != 0.0f && n[2] != 1.0f))
            return kSceneValueRefused;
        hinge.m_Motor = JointMotor{n[0], n[1], static_cast<int32_t>(n[2])};
        return kSceneValueSet;
    }
    if (key == "limits")
    {
        // Testing min against -360, max against 360 and min against max is enough to keep both
        // ends within the range. "-45 90 0 0" passes; "90 -45 0 0" is refused because min is above
        // max.
        if (!Numbers(value, 4, n) || n[0] < -360.0f || n[1] > 360.0f || n[0] > n[1] || n[2] < 0.0f || n[3] < 0.0f)
            return kSceneValueRefused;
        hinge.m_Limits.min = n[0];
        hinge.m_Limits.max = n[1];
        hinge.m_Limits.minBounce = n[2];
        hinge.m_Limits.maxBounce = n[3];
        return kSceneValueSet;
    }
    return kSceneValueNotHandled;
}

// "spring", "damper" (not negative), "minDistance", "maxDistance" (0 <= min <= max).
SceneValueResult SetSpringJointValue(SpringJoint& joint, const std::string& key, const std::string& value)
{
    std::vector<float> n;
    // The key is tested before the number, so an unknown key with an unreadable value is still
    // reported as not handled.
    if (key != "spring" && key != "damper" && key != "minDistance" && key != "maxDistance")
        return kSceneValueNotHandled;
    if (!Numbers(value, 1, n) || n[0] < 0.0f)
        return kSceneValueRefused;
    // Each distance is compared with the other one as stored at this moment, so the order of the
    // lines matters. With 1 and 2 stored, going to 3 and 4 needs "maxDistance" first, since a
    // minimum of 3 is above 2; going down to 0.2 and 0.5 needs "minDistance" first.
    if ((key == "minDistance" && n[0] > joint.m_MaxDistance) || (key == "maxDistance" && n[0] < joint.m_MinDistance))
        return kSceneValueRefused;
    (key == "spring" ? joint.m_Spring
     : key == "damper" ? joint.m_Damper
     : key == "minDistance" ? joint.m_MinDistance
                            : joint.m_MaxDistance) = n[0];
    return kSceneValueSet;
}

// "swingAxis <x> <y> <z>", "lowTwistLimit/highTwistLimit/swing1Limit/swing2Limit <limit> <bounciness 0-1>
// <spring> <damper>" (twist limits -180 to 180, swing limits 0 to 180).
SceneValueResult SetCharacterJointValue(CharacterJoint& joint, const std::string& key, const std::string& value)
{
    Vector3f v;
    if (key == "swingAxis")
    {
        if (!Vector(value, v))
            return kSceneValueRefused;
        joint.SetSwingAxis(v);
        return kSceneValueSet;
    }
    // The chain turns the key into the field to write; null doubles as "not one of these keys".
    SoftJointLimit* limit = key == "lowTwistLimit"    ? &joint.m_LowTwistLimit
                            : key == "highTwistLimit" ? &joint.m_HighTwistLimit
                            : key == "swing1Limit"    ? &joint.m_Swing1Limit
                            : key == "swing2Limit"    ? &joint.m_Swing2Limit
                                                      : nullptr;
    if (limit == nullptr)
        return kSceneValueNotHandled;
    // Read into a local, not into the joint, because the range of the limit is tested only after
    // SoftLimit has filled it in. Passing the stored field would let a refused value replace the
    // old one.
    SoftJointLimit read;
    const bool twist = key == "lowTwistLimit" || key == "highTwistLimit";
    // The lower bound depends on the key: "-30 0 0 0" is accepted for "lowTwistLimit" but refused
    // for "swing1Limit". The low and high twist limits are not compared with each other, so they
    // can be given in either order.
    if (!SoftLimit(value, read) || read.limit > 180.0f || read.limit < (twist ? -180.0f : 0.0f))
        return kSceneValueRefused;
    *limit = read;
    return kSceneValueSet;
}

// "secondaryAxis", the motions "xMotion" ... "angularZMotion 0-2" (locked, limited, free), the soft limits
// "linearLimit", "lowAngularXLimit", "highAngularXLimit", "angularYLimit", "angularZLimit" (as the character
// joint's), the drives "xDrive", "yDrive", "zDrive", "angularXDrive", "angularYZDrive", "slerpDrive" (<mode
// 0-3> <position spring> <position damper> <maximum force>), "targetPosition", "targetVelocity",
// "targetAngularVelocity" (<x> <y> <z>), "targetRotation" (Euler angles in degrees), "rotationDriveMode 0/1",
// "projectionMode 0-2", "projectionDistance", "projectionAngle", "configuredInWorldSpace 0/1",
// "swapBodies 0/1".
SceneValueResult SetConfigurableValue(ConfigurableJoint& joint, const std::string& key, const std::string& value)
{
    Vector3f v;
    bool flag = false;
    std::vector<float> n;
    if (key == "secondaryAxis")
    {
        if (!Vector(value, v))
            return kSceneValueRefused;
        joint.SetSecondaryAxis(v);
        return kSceneValueSet;
    }
    // These seven fields share the range 0 to 2, so one call can serve them all. A field with
    // another range must not join this chain.
    int32_t* whole = key == "xMotion"          ? &joint.m_XMotion
                     : key == "yMotion"        ? &joint.m_YMotion
                     : key == "zMotion"        ? &joint.m_ZMotion
                     : key == "angularXMotion" ? &joint.m_AngularXMotion
                     : key == "angularYMotion" ? &joint.m_AngularYMotion
                     : key == "angularZMotion" ? &joint.m_AngularZMotion
                     : key == "projectionMode" ? &joint.m_ProjectionMode
                                               : nullptr;
    // Whole writes through the pointer only on success, so a refused number leaves the stored mode
    // in place.
    if (whole != nullptr)
        return Result(Whole(value, 0, 2, *whole));
    // Kept out of the chain above because its highest value is 1, not 2.
    if (key == "rotationDriveMode")
        return Result(Whole(value, 0, 1, joint.m_RotationDriveMode));
    SoftJointLimit* limit = key == "linearLimit"         ? &joint.m_LinearLimit
                            : key == "lowAngularXLimit"  ? &joint.m_LowAngularXLimit
                            : key == "highAngularXLimit" ? &joint.m_HighAngularXLimit
                            : key == "angularYLimit"     ? &joint.m_AngularYLimit
                            : key == "angularZLimit"     ? &joint.m_AngularZLimit
                                                         : nullptr;
    // Unlike on the character joint, the limit goes directly into the field: no range is added to
    // SoftLimit's own tests, so nothing can fail after the write.
    if (limit != nullptr)
        return Result(SoftLimit(value, *limit));
    JointDrive* drive = key == "xDrive"           ? &joint.m_XDrive
                        : key == "yDrive"         ? &joint.m_YDrive
                        : key == "zDrive"         ? &joint.m_ZDrive
                        : key == "angularXDrive"  ? &joint.m_AngularXDrive
                        : key == "angularYZDrive" ? &joint.m_AngularYZDrive
                        : key == "slerpDrive"     ? &joint.m_SlerpDrive
                                                  : nullptr;
    if (drive != nullptr)
        return Result(Drive(value, *drive));
    Vector3f* vector = key == "targetPosition"          ? &joint.m_TargetPosition
                       : key == "targetVelocity"        ? &joint.m_TargetVelocity
                       : key == "targetAngularVelocity" ? &joint.m_TargetAngularVelocity
                                                        : nullptr;
    // Vector assigns only after all three numbers are read, so the target is either replaced as a
    // whole or kept.
    if (vector != nullptr)
        return Result(Vector(value, *vector));
    if (key == "targetRotation")
    {
        if (!Vector(value, v))
            return kSceneValueRefused;
        // The value is in degrees and is scaled to radians before the conversion: "0 90 0" is
        // passed on as about (0, 1.5708, 0). Only the resulting quaternion is stored, not the
        // angles.
        joint.m_TargetRotation = EulerToQuaternion(v * float(M_PI / 180.0));
        return kSceneValueSet;
    }
    if (key == "projectionDistance" || key == "projectionAngle")
    {
        if (!Numbers(value, 1, n) || n[0] < 0.0f)
            return kSceneValueRefused;
        (key == "projectionDistance" ? joint.m_ProjectionDistance : joint.m_ProjectionAngle) = n[0];
        return kSceneValueSet;
    }
    if (key == "configuredInWorldSpace" || key == "swapBodies")
    {
        if (!Flag(value, flag))
            return kSceneValueRefused;
        (key == "swapBodies" ? joint.m_SwapBodies : joint.m_ConfiguredInWorldSpace) = flag;
        return kSceneValueSet;
    }
    return kSceneValueNotHandled;
}

// "height", "radius", "skinWidth", "minMoveDistance" (not negative), "slopeLimit" (0 to 180 degrees),
// "stepOffset" (not negative), "center <x> <y> <z>".
SceneValueResult SetControllerValue(CharacterController& controller, const std::string& key, const std::string& value)
{
    std::vector<float> n;
    // Handled before the chain below, which is for single numbers, because the centre needs three.
    if (key == "center")
        return Result(Vector(value, controller.m_Center));
    float* field = key == "height"            ? &controller.m_Height
                   : key == "radius"          ? &controller.m_Radius
                   : key == "skinWidth"       ? &controller.m_SkinWidth
                   : key == "minMoveDistance" ? &controller.m_MinMoveDistance
                   : key == "slopeLimit"      ? &controller.m_SlopeLimit
                   : key == "stepOffset"      ? &controller.m_StepOffset
                                              : nullptr;
    if (field == nullptr)
        return kSceneValueNotHandled;
    // All six fields refuse negative numbers; only the slope limit has an upper bound as well. The
    // fields are not checked against each other, so their lines can come in any order.
    if (!Numbers(value, 1, n) || n[0] < 0.0f || (key == "slopeLimit" && n[0] > 180.0f))
        return kSceneValueRefused;
    *field = n[0];
    return kSceneValueSet;
}

// "center", "radius", "suspensionDistance" (not negative), "mass" (above 0), "suspensionSpring <spring>
// <damper> <target position>", "forwardFriction/sidewaysFriction <extremum slip> <extremum value>
// <asymptote slip> <asymptote value> <stiffness factor>".
SceneValueResult SetWheelValue(WheelCollider& wheel, const std::string& key, const std::string& value)
{
    std::vector<float> n;
    if (key == "center")
        return Result(Vector(value, wheel.m_Center));
    if (key == "radius" || key == "suspensionDistance" || key == "mass")
    {
        // Zero is allowed for the radius and the suspension distance but not for the mass, hence
        // the second test.
        if (!Numbers(value, 1, n) || n[0] < 0.0f || (key == "mass" && n[0] <= 0.0f))
            return kSceneValueRefused;
        (key == "radius" ? wheel.m_Radius : key == "mass" ? wheel.m_Mass : wheel.m_SuspensionDistance) = n[0];
        return kSceneValueSet;
    }
    if (key == "suspensionSpring")
        return Result(Spring(value, wheel.m_SuspensionSpring));
    if (key == "forwardFriction")
        return Result(FrictionCurve(value, wheel.m_ForwardFriction));
    if (key == "sidewaysFriction")
        return Result(FrictionCurve(value, wheel.m_SidewaysFriction));
    return kSceneValueNotHandled;
}
} // namespace joint_content

// Routes a key and value to the setter for the object's class. An object that is no joint,
// controller or wheel gives "not handled", so the caller can tell it apart from a bad value.
SceneValueResult SetJointSceneValue(Object& object, const std::string& key, const std::string& value,
                                    const FindDeclaredObject& find)
{
    const int classID = object.GetClassID();
    // The controller and the wheel are matched by exact class and return at once, so the keys
    // common to all joints are never tried on them.
    if (classID == CharacterController::kClassID)
        return joint_content::SetControllerValue(static_cast<CharacterController&>(object), key, value);
    if (classID == WheelCollider::kClassID)
        return joint_content::SetWheelValue(static_cast<WheelCollider&>(object), key, value);
    // This test is what makes the cast to Joint below valid.
    if (!object.IsDerivedFrom(Joint::kClassID))
        return kSceneValueNotHandled;
    Joint& joint = static_cast<Joint&>(object);
    // The common keys go first. Both "set" and "refused" are final here; a bad "breakForce", for
    // example, never reaches the class's own setter.
    if (const SceneValueResult head = joint_content::SetJointHeadValue(joint, key, value, find); head != kSceneValueNotHandled)
        return head;
    switch (classID)
    {
    case HingeJoint::kClassID:
        return joint_content::SetHingeValue(static_cast<HingeJoint&>(object), key, value);
    case SpringJoint::kClassID:
        return joint_content::SetSpringJointValue(static_cast<SpringJoint&>(object), key, value);
    case CharacterJoint::kClassID:
        return joint_content::SetCharacterJointValue(static_cast<CharacterJoint&>(object), key, value);
    case ConfigurableJoint::kClassID:
        return joint_content::SetConfigurableValue(static_cast<ConfigurableJoint&>(object), key, value);
    // Joints without keys of their own, such as the fixed joint, end here once the common keys
    // have not matched.
    default:
        return kSceneValueNotHandled;
    }
}

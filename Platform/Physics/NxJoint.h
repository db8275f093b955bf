// The kit's joints: descriptors by the kit's numbering (common part, six degrees of freedom, revolute,
// distance) and the live joint, created and released by its scene. The six-degree-of-freedom and revolute
// joints run over Bullet's constraints; the distance joint's range and spring, the revolute spring and its
// free-spin motor rule are this layer's own. Included by NxPhysics.h. Main thread only.
#pragma once

#include <memory>
#include <vector>

enum NxJointType
{
    NX_JOINT_PRISMATIC = 0,
    NX_JOINT_REVOLUTE = 1,
    NX_JOINT_CYLINDRICAL = 2,
    NX_JOINT_SPHERICAL = 3,
    NX_JOINT_POINT_ON_LINE = 4,
    NX_JOINT_POINT_IN_PLANE = 5,
    NX_JOINT_DISTANCE = 6,
    NX_JOINT_PULLEY = 7,
    NX_JOINT_FIXED = 8,
    NX_JOINT_D6 = 9,
};

enum NxJointState
{
    NX_JS_UNBOUND = 0,
    NX_JS_SIMULATING = 1,
    NX_JS_BROKEN = 2,
};

enum NxJointFlag
{
    NX_JF_COLLISION_ENABLED = 1 << 0,
    NX_JF_VISUALIZATION = 1 << 1,
};

// The part every joint descriptor shares. Frame i belongs to actor i (a null actor is the world: its frame
// is in world space). Each frame is an anchor point, a primary axis and a normal perpendicular to it, in the
// actor's frame (its pose: position and rotation, no scale).
struct NxJointDesc
{
    explicit NxJointDesc(NxJointType jointType) : type(jointType) {}
    virtual ~NxJointDesc() = default;
    // Refused as the kit refuses: no dynamic actor among the two, the same actor twice, an actor of another
    // scene, non-finite or zero-length axes and normals, non-finite anchors, break limits not above 0.
    virtual bool isValid() const;

    NxJointType type;
    NxActor* actor[2] = {nullptr, nullptr};
    NxVec3 localNormal[2] = {{1, 0, 0}, {1, 0, 0}};
    NxVec3 localAxis[2] = {{0, 0, 1}, {0, 0, 1}};
    NxVec3 localAnchor[2];
    float maxForce = 3.402823466e+38f;
    float maxTorque = 3.402823466e+38f;
    float solverExtrapolationFactor = 1;
    void* userData = nullptr;
    const char* name = nullptr;
    NxU32 jointFlags = NX_JF_VISUALIZATION;
};

struct NxJointLimitDesc
{
    float value = 0;
    float restitution = 0;
    float hardness = 1;
};
struct NxJointLimitPairDesc
{
    NxJointLimitDesc low, high;
};
struct NxMotorDesc
{
    float velTarget = 3.402823466e+38f;
    float maxForce = 0;
    NxU32 freeSpin = 0;
};
struct NxSpringDesc
{
    float spring = 0;
    float damper = 0;
    float targetValue = 0;
};

enum NxRevoluteJointFlag
{
    NX_RJF_LIMIT_ENABLED = 1 << 0,
    NX_RJF_MOTOR_ENABLED = 1 << 1,
    NX_RJF_SPRING_ENABLED = 1 << 2,
};

// Turns about the primary axis through the anchor. The angle is the rotation of actor 0 relative to actor 1
// about the axis (right hand), zero where the two normals meet.
struct NxRevoluteJointDesc : NxJointDesc
{
    NxRevoluteJointDesc() : NxJointDesc(NX_JOINT_REVOLUTE) {}
    // Also: limit restitution and hardness in 0..1, finite limits with low <= high, motor force >= 0, spring
    // and damper >= 0, finite targets.
    bool isValid() const override;
    NxJointLimitPairDesc limit;
    NxMotorDesc motor;
    NxSpringDesc spring;
    float projectionDistance = 1.0f;
    float projectionAngle = 0.0872f;
    int projectionMode = 0;
    NxU32 flags = 0; // NxRevoluteJointFlag
};

enum NxDistanceJointFlag
{
    NX_DJF_MAX_DISTANCE_ENABLED = 1 << 0,
    NX_DJF_MIN_DISTANCE_ENABLED = 1 << 1,
    NX_DJF_SPRING_ENABLED = 1 << 2,
};

// Keeps the distance between the two anchors within [minDistance, maxDistance] (each bound when its flag is
// set; the bounds are hard) and, with the spring flag, pulls it towards the spring's target distance inside
// that range.
struct NxDistanceJointDesc : NxJointDesc
{
    NxDistanceJointDesc() : NxJointDesc(NX_JOINT_DISTANCE) {}
    // Also: finite distances >= 0 (min <= max when both are enabled), spring and damper >= 0.
    bool isValid() const override;
    float maxDistance = 0;
    float minDistance = 0;
    NxSpringDesc spring;
    NxU32 flags = 0; // NxDistanceJointFlag
};

enum NxD6JointMotion
{
    NX_D6JOINT_MOTION_LOCKED = 0,
    NX_D6JOINT_MOTION_LIMITED = 1,
    NX_D6JOINT_MOTION_FREE = 2,
};

enum NxD6JointDriveType
{
    NX_D6JOINT_DRIVE_POSITION = 1 << 0,
    NX_D6JOINT_DRIVE_VELOCITY = 1 << 1,
};

enum NxD6JointFlag
{
    NX_D6JOINT_SLERP_DRIVE = 1 << 0,
    NX_D6JOINT_GEAR_ENABLED = 1 << 1,
};

struct NxJointLimitSoftDesc
{
    float value = 0;
    float restitution = 0;
    float spring = 0;
    float damping = 0;
};
struct NxJointLimitSoftPairDesc
{
    NxJointLimitSoftDesc low, high;
};
struct NxJointDriveDesc
{
    NxU32 driveType = 0; // NxD6JointDriveType bits
    float spring = 0;
    float damping = 0;
    float forceLimit = 3.402823466e+38f;
};

// Three linear motions along the joint frame (x the primary axis, y the normal, z their cross product) and
// three angular ones: twist about x, swing 1 about y, swing 2 about z. Positions and angles are those of
// actor 0's frame relative to actor 1's; the drive targets are too.
struct NxD6JointDesc : NxJointDesc
{
    NxD6JointDesc() : NxJointDesc(NX_JOINT_D6) {}
    // Also: motions 0..2; finite limits, swing limits in 0..pi, twist limits in -pi..pi with low <= high,
    // limit restitution in 0..1; drive values >= 0; finite targets.
    bool isValid() const override;
    NxD6JointMotion xMotion = NX_D6JOINT_MOTION_FREE, yMotion = NX_D6JOINT_MOTION_FREE,
                    zMotion = NX_D6JOINT_MOTION_FREE;
    NxD6JointMotion swing1Motion = NX_D6JOINT_MOTION_FREE, swing2Motion = NX_D6JOINT_MOTION_FREE,
                    twistMotion = NX_D6JOINT_MOTION_FREE;
    NxJointLimitSoftDesc linearLimit, swing1Limit, swing2Limit;
    NxJointLimitSoftPairDesc twistLimit;
    NxJointDriveDesc xDrive, yDrive, zDrive, swingDrive, twistDrive, slerpDrive;
    NxVec3 drivePosition;
    NxQuat driveOrientation;
    NxVec3 driveLinearVelocity;
    NxVec3 driveAngularVelocity;
    int projectionMode = 0;
    float projectionDistance = 0.1f;
    float projectionAngle = 0.0872f;
    float gearRatio = 1;
    NxU32 flags = 0; // NxD6JointFlag
};

// A live joint; owned by its scene (releaseJoint). A joint whose actor is released, or that breaks, stops
// acting and reports NX_JS_BROKEN; it stays valid until released.
class NxJoint
{
public:
    ~NxJoint();
    void* userData = nullptr;

    NxJointType getType() const { return m_Desc->type; }
    NxJointState getState() const { return m_State; }
    NxScene& getScene() const { return *m_Scene; }
    // Copies the joint's settings into a descriptor of the same kind; nothing for another kind.
    void saveToDesc(NxJointDesc& desc) const;
    // Takes the settings of a descriptor of the same kind; an invalid one (or another kind) is ignored. A
    // broken joint stays broken.
    void loadFromDesc(const NxJointDesc& desc);
    // Six-degree-of-freedom joints: the orientation drive's target; others ignore it.
    void setDriveOrientation(const NxQuat& orientation);
    // The angle of a revolute joint (radians) and the distance between the anchors of any joint, now.
    float getAngle() const;
    float getDistance() const;

    const NxJointDesc& desc() const { return *m_Desc; }

    struct Impl;
    Impl& impl() { return *m_Impl; }

private:
    friend class NxScene;
    friend void NxJointsBeforeStep(std::vector<NxJoint*>& joints, float timeStep);
    friend void NxJointsApplySprings(std::vector<NxJoint*>& joints);
    friend void NxJointsDetachActor(std::vector<NxJoint*>& joints, NxActor& actor);
    NxJoint(NxScene& scene, const NxJointDesc& desc);
    // Removes the Bullet constraint (if any) and makes one from the descriptor.
    void rebuild();
    void detach();

    NxScene* m_Scene;
    std::unique_ptr<NxJointDesc> m_Desc;
    NxJointState m_State = NX_JS_SIMULATING;
    std::unique_ptr<Impl> m_Impl;
};

// The rigid-body physics kit the engine's 3D physics calls: an SDK with its parameters, scenes stepped one
// fixed step per simulate/fetchResults pair, actors with shapes, materials with combine modes, the 32x32
// shape-group collision table, actor-group contact-report pairs, and trigger and contact reports gathered
// after the step. It runs over Bullet; where Bullet's behaviour differs from the kit's (combine modes,
// restitution threshold, damping, frozen motions, reports), this layer's own code decides.
// Not thread-safe: one thread per SDK (the engine's main thread).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

using NxU32 = uint32_t;
using NxReal = float;
using NxMaterialIndex = uint16_t;
using NxCollisionGroup = uint16_t;
using NxActorGroup = uint16_t;

constexpr NxU32 NX_PHYSICS_SDK_VERSION = 0x02080300;

struct NxVec3
{
    float x = 0, y = 0, z = 0;
};
struct NxQuat
{
    float x = 0, y = 0, z = 0, w = 1;
};
// Row-major 3x3 rotation.
struct NxMat33
{
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};
// Rotation then translation.
struct NxMat34
{
    NxMat33 M;
    NxVec3 t;
};

// SDK parameters by the kit's numbering (the ones this layer acts on; others are stored and read back).
enum NxParameter
{
    NX_PENALTY_FORCE = 0,
    NX_SKIN_WIDTH = 1,
    NX_DEFAULT_SLEEP_LIN_VEL_SQUARED = 2,
    NX_DEFAULT_SLEEP_ANG_VEL_SQUARED = 3,
    NX_BOUNCE_THRESHOLD = 4,
    NX_DYN_FRICT_SCALING = 5,
    NX_STA_FRICT_SCALING = 6,
    NX_MAX_ANGULAR_VELOCITY = 7,
    NX_CONTINUOUS_CD = 8,
    NX_ADAPTIVE_FORCE = 68,
    NX_CCD_EPSILON = 73,
    NX_ASYNCHRONOUS_MESH_CREATION = 98,
    NX_PARAMS_NUM_VALUES = 100,
};

enum NxForceMode
{
    NX_FORCE = 0,
    NX_IMPULSE = 1,
    NX_VELOCITY_CHANGE = 2,
    NX_SMOOTH_IMPULSE = 3,
    NX_SMOOTH_VELOCITY_CHANGE = 4,
    NX_ACCELERATION = 5,
};

enum NxBodyFlag
{
    NX_BF_DISABLE_GRAVITY = 1 << 0,
    NX_BF_FROZEN_POS_X = 1 << 1,
    NX_BF_FROZEN_POS_Y = 1 << 2,
    NX_BF_FROZEN_POS_Z = 1 << 3,
    NX_BF_FROZEN_ROT_X = 1 << 4,
    NX_BF_FROZEN_ROT_Y = 1 << 5,
    NX_BF_FROZEN_ROT_Z = 1 << 6,
    NX_BF_KINEMATIC = 1 << 7,
    NX_BF_VISUALIZATION = 1 << 8,
    NX_BF_ENERGY_SLEEP_TEST = 1 << 11,
};

enum NxShapeFlag
{
    NX_TRIGGER_ON_ENTER = 1 << 0,
    NX_TRIGGER_ON_LEAVE = 1 << 1,
    NX_TRIGGER_ON_STAY = 1 << 2,
    NX_TRIGGER_ENABLE = NX_TRIGGER_ON_ENTER | NX_TRIGGER_ON_LEAVE | NX_TRIGGER_ON_STAY,
    NX_SF_VISUALIZATION = 1 << 3,
    NX_SF_DISABLE_COLLISION = 1 << 4,
    NX_SF_DISABLE_RAYCASTING = 1 << 6,
    NX_SF_DYNAMIC_DYNAMIC_CCD = 1 << 13,
};

enum NxContactPairFlag
{
    NX_IGNORE_PAIR = 1 << 0,
    NX_NOTIFY_ON_START_TOUCH = 1 << 1,
    NX_NOTIFY_ON_END_TOUCH = 1 << 2,
    NX_NOTIFY_ON_TOUCH = 1 << 3,
};

enum NxCombineMode
{
    NX_CM_AVERAGE = 0,
    NX_CM_MIN = 1,
    NX_CM_MULTIPLY = 2,
    NX_CM_MAX = 3,
};

enum NxMaterialFlag
{
    NX_MF_ANISOTROPIC = 1 << 1,
    NX_MF_DISABLE_FRICTION = 1 << 4,
    NX_MF_DISABLE_STRONG_FRICTION = 1 << 5,
};

enum NxShapeType
{
    NX_SHAPE_PLANE = 0,
    NX_SHAPE_SPHERE = 1,
    NX_SHAPE_BOX = 2,
    NX_SHAPE_CAPSULE = 3,
    NX_SHAPE_WHEEL = 4,
    NX_SHAPE_CONVEX = 5,
    NX_SHAPE_MESH = 6,
    NX_SHAPE_HEIGHTFIELD = 7,
};

enum NxTimeStepMethod
{
    NX_TIMESTEP_FIXED = 0,
    NX_TIMESTEP_VARIABLE = 1,
};

enum NxSimulationStatus
{
    NX_RIGID_BODY_FINISHED = 1 << 0,
};

// The largest float: the kit's unbounded distance.
constexpr float NX_MAX_F32 = 3.402823466e+38f;

// Which shapes a scene query considers: those of static actors, of dynamic actors, or both.
enum NxShapesType
{
    NX_STATIC_SHAPES = 1,
    NX_DYNAMIC_SHAPES = 2,
    NX_ALL_SHAPES = 3,
};

// A ray; dir must be of unit length.
struct NxRay
{
    NxVec3 orig;
    NxVec3 dir;
};

struct NxBounds3
{
    NxVec3 min;
    NxVec3 max;
};

class NxActor;
class NxShape;

// One ray hit: the shape, world impact point and normal, the face (triangle index of a mesh, else 0),
// the distance from the ray origin and the barycentric u and v on a mesh triangle (else 0).
struct NxRaycastHit
{
    NxShape* shape = nullptr;
    NxVec3 worldImpact;
    NxVec3 worldNormal;
    NxU32 faceID = 0;
    float distance = 0;
    float u = 0;
    float v = 0;
};

// Receives the hits of raycastAllShapes; answering false stops the query.
class NxUserRaycastReport
{
public:
    virtual ~NxUserRaycastReport() = default;
    virtual bool onHit(const NxRaycastHit& hit) = 0;
};
class NxScene;
class NxMaterial;
class NxJoint;
struct NxJointDesc;

class NxUserAllocator
{
public:
    virtual ~NxUserAllocator() = default;
    virtual void* malloc(size_t size) = 0;
    virtual void* realloc(void* memory, size_t size) = 0;
    virtual void free(void* memory) = 0;
};

class NxUserOutputStream
{
public:
    virtual ~NxUserOutputStream() = default;
    virtual void reportError(int code, const char* message, const char* file, int line) = 0;
    // Answers 0 to continue.
    virtual int reportAssertViolation(const char* message, const char* file, int line) = 0;
    virtual void print(const char* message) = 0;
};

class NxUserTriggerReport
{
public:
    virtual ~NxUserTriggerReport() = default;
    // status: NX_TRIGGER_ON_ENTER, NX_TRIGGER_ON_LEAVE or NX_TRIGGER_ON_STAY.
    virtual void onTrigger(NxShape& triggerShape, NxShape& otherShape, int status) = 0;
};

// One touching point of a contact pair; the shapes are null when they were released during the step.
struct NxContactPoint
{
    NxShape* shapes[2] = {nullptr, nullptr};
    NxVec3 point;
    // From the second shape towards the first.
    NxVec3 normal;
    float separation = 0;
};

struct NxContactPair
{
    NxActor* actors[2] = {nullptr, nullptr};
    NxVec3 sumNormalForce;
    NxVec3 sumFrictionForce;
    // In the kit's order: grouped by shape pair. Empty for a pair whose touch ended.
    std::vector<NxContactPoint> points;
};

class NxUserContactReport
{
public:
    virtual ~NxUserContactReport() = default;
    // events: the NxContactPairFlag bits that happened this step, masked by the pair's actor-group flags.
    virtual void onContactNotify(NxContactPair& pair, NxU32 events) = 0;
};

class NxUserNotify
{
public:
    virtual ~NxUserNotify() = default;
    virtual bool onJointBreak(NxReal breakingImpulse, NxJoint& brokenJoint) = 0;
    virtual void onWake(NxActor** actors, NxU32 count) = 0;
    virtual void onSleep(NxActor** actors, NxU32 count) = 0;
};

struct NxMaterialDesc
{
    float dynamicFriction = 0;
    float staticFriction = 0;
    float restitution = 0;
    float dynamicFrictionV = 0;
    float staticFrictionV = 0;
    NxVec3 dirOfAnisotropy{1, 0, 0};
    NxU32 flags = 0;
    NxCombineMode frictionCombineMode = NX_CM_AVERAGE;
    NxCombineMode restitutionCombineMode = NX_CM_AVERAGE;
};

class NxMaterial
{
public:
    NxMaterialIndex getMaterialIndex() const { return m_Index; }
    void loadFromDesc(const NxMaterialDesc& desc) { m_Desc = desc; }
    void saveToDesc(NxMaterialDesc& desc) const { desc = m_Desc; }
    void setDirOfAnisotropy(const NxVec3& direction) { m_Desc.dirOfAnisotropy = direction; }
    NxVec3 getDirOfAnisotropy() const { return m_Desc.dirOfAnisotropy; }
    void setFlags(NxU32 flags) { m_Desc.flags = flags; }
    NxU32 getFlags() const { return m_Desc.flags; }
    const NxMaterialDesc& desc() const { return m_Desc; }

private:
    friend class NxScene;
    explicit NxMaterial(NxMaterialIndex index) : m_Index(index) {}
    NxMaterialIndex m_Index;
    NxMaterialDesc m_Desc;
};

// How two materials combine: when their modes differ, the larger mode number wins.
float NxCombineMaterialValues(float a, NxCombineMode modeA, float b, NxCombineMode modeB);

struct NxShapeDesc
{
    explicit NxShapeDesc(NxShapeType shapeType) : type(shapeType) {}
    virtual ~NxShapeDesc() = default;
    // The kit's validity rules: finite, non-negative sizes (positive radius), finite pose, group at most 31,
    // a material index other than 0xFFFF, skin width -1 or at least 0.
    virtual bool isValid() const;

    NxShapeType type;
    NxMat34 localPose;
    NxU32 shapeFlags = NX_SF_VISUALIZATION;
    NxCollisionGroup group = 0;
    NxMaterialIndex materialIndex = 0;
    float skinWidth = -1;
    void* userData = nullptr;
    // Accepted and kept; continuous detection is not simulated by this layer.
    void* ccdSkeleton = nullptr;
};

struct NxBoxShapeDesc : NxShapeDesc
{
    NxBoxShapeDesc() : NxShapeDesc(NX_SHAPE_BOX) {}
    bool isValid() const override;
    // Half extents.
    NxVec3 dimensions;
};

struct NxSphereShapeDesc : NxShapeDesc
{
    NxSphereShapeDesc() : NxShapeDesc(NX_SHAPE_SPHERE) {}
    bool isValid() const override;
    float radius = 1;
};

enum NxCapsuleShapeFlag
{
    // The capsule starts at the shape's origin and runs along +Y for its height, instead of being centred.
    NX_SWEPT_SHAPE = 1 << 0,
};

// Along the local Y axis; height is the distance between the two sphere centres.
struct NxCapsuleShapeDesc : NxShapeDesc
{
    NxCapsuleShapeDesc() : NxShapeDesc(NX_SHAPE_CAPSULE) {}
    bool isValid() const override;
    float radius = 1;
    float height = 1;
    NxU32 flags = 0; // NxCapsuleShapeFlag
};

// The half space below the plane n.x = d; static actors only.
struct NxPlaneShapeDesc : NxShapeDesc
{
    NxPlaneShapeDesc() : NxShapeDesc(NX_SHAPE_PLANE) {}
    bool isValid() const override;
    NxVec3 normal{0, 1, 0};
    float d = 0;
};

// A tire force curve: rising to extremumValue (newtons) at extremumSlip, then to asymptoteValue at
// asymptoteSlip and flat beyond; every value is scaled by stiffnessFactor.
struct NxTireFunctionDesc
{
    float extremumSlip = 1.0f;
    float extremumValue = 0.02f;
    float asymptoteSlip = 2.0f;
    float asymptoteValue = 0.01f;
    float stiffnessFactor = 1000000.0f;
    // extremumSlip > 0, asymptoteSlip > extremumSlip, both values > 0, stiffnessFactor >= 0, all finite.
    bool isValid() const;
    // The force for a slip (its sign follows the slip).
    float hermiteEval(float slip) const;
};

// Same as the joints' spring: spring, damper, target.
struct NxSpringDesc;

enum NxWheelShapeFlags
{
    NX_WF_WHEEL_AXIS_CONTACT_NORMAL = 1 << 0,
    NX_WF_INPUT_LAT_SLIPVELOCITY = 1 << 1,
    NX_WF_INPUT_LNG_SLIPVELOCITY = 1 << 2,
};

// A vehicle wheel: no solid geometry. Its pose is the top of its suspension; the wheel hangs up to
// suspensionTravel below it along the pose's -Y, and touches the ground where a ray from the pose along -Y
// meets a solid shape of another actor within suspensionTravel + radius. The suspension pushes the actor up
// along +Y with spring x (compression - target x travel) + damper x compression rate (never pulling); the
// tires push across (and, with motor or brake torque, along) the wheel's Z axis by their curves.
struct NxWheelShapeDesc : NxShapeDesc
{
    NxWheelShapeDesc() : NxShapeDesc(NX_SHAPE_WHEEL) {}
    // Also: radius > 0, travel >= 0, spring and damper >= 0, inverse mass > 0, brake torque >= 0, valid
    // tire functions, all finite.
    bool isValid() const override;
    float radius = 1;
    float suspensionTravel = 1;
    float suspensionSpring = 0, suspensionDamper = 0, suspensionTarget = 0;
    NxTireFunctionDesc longitudalTireForceFunction;
    NxTireFunctionDesc lateralTireForceFunction;
    float inverseWheelMass = 1;
    NxU32 wheelFlags = 0; // NxWheelShapeFlags
    float motorTorque = 0;
    float brakeTorque = 0;
    float steerAngle = 0;
};

// What a wheel touched in the last step.
struct NxWheelContactData
{
    NxVec3 contactPoint;
    NxVec3 contactNormal;
    float contactPosition = 0; // distance from the suspension's top to the wheel's centre
    float compression = 0;     // travel - contactPosition
    float lateralSlip = 0, longitudalSlip = 0;
    NxShape* otherShape = nullptr;
};

class NxTriangleMesh;
class NxConvexMesh;

enum NxMeshShapeFlag
{
    NX_MESH_SMOOTH_SPHERE_COLLISIONS = 1 << 0,
};

// A cooked triangle mesh as a shape (kept, not owned; it must outlive the shape). Ray casts report the
// triangle's index and the hit's barycentric u and v.
struct NxTriangleMeshShapeDesc : NxShapeDesc
{
    NxTriangleMeshShapeDesc() : NxShapeDesc(NX_SHAPE_MESH) {}
    bool isValid() const override;
    NxTriangleMesh* meshData = nullptr;
    NxU32 meshFlags = 0; // NxMeshShapeFlag
};

// The convex hull of a cooked convex mesh as a shape (kept, not owned).
struct NxConvexShapeDesc : NxShapeDesc
{
    NxConvexShapeDesc() : NxShapeDesc(NX_SHAPE_CONVEX) {}
    bool isValid() const override;
    NxConvexMesh* meshData = nullptr;
    NxU32 meshFlags = 0; // NxMeshShapeFlag
};

class NxHeightField;

// A height field as a shape on a static actor (kept, not owned; it must outlive the shape). In the shape's
// frame the sample of row r and column c sits at (r x rowScale, height x heightScale, c x columnScale);
// every cell is split into two triangles along its diagonal from (r, c) to (r + 1, c + 1). The triangles
// take the material materialIndexHighBits | the low 7 bits of the field's first sample (the kit does not
// give one field several materials); samples whose material is holeMaterial are kept, not cut out.
struct NxHeightFieldShapeDesc : NxShapeDesc
{
    NxHeightFieldShapeDesc() : NxShapeDesc(NX_SHAPE_HEIGHTFIELD) {}
    // Also: a height field, finite scales (row and column above 0), high material bits with their low 7
    // bits clear, a hole material that fits 7 bits.
    bool isValid() const override;
    NxHeightField* heightField = nullptr;
    float heightScale = 1;
    float rowScale = 1;
    float columnScale = 1;
    NxMaterialIndex materialIndexHighBits = 0;
    NxMaterialIndex holeMaterial = 0;
    NxU32 meshFlags = 0; // NxMeshShapeFlag
};

struct NxBodyDesc
{
    NxMat34 massLocalPose;
    NxVec3 massSpaceInertia;
    float mass = 0;
    NxVec3 linearVelocity;
    NxVec3 angularVelocity;
    float wakeUpCounter = 0.4f;
    float linearDamping = 0;
    float angularDamping = 0.05f;
    // Negative: the SDK's NX_MAX_ANGULAR_VELOCITY.
    float maxAngularVelocity = -1;
    float CCDMotionThreshold = 0;
    NxU32 flags = NX_BF_VISUALIZATION | NX_BF_ENERGY_SLEEP_TEST;
    // Negative: the SDK's defaults.
    float sleepLinearVelocity = -1;
    float sleepAngularVelocity = -1;
    float sleepEnergyThreshold = -1;
    float sleepDamping = 0;
    float contactReportThreshold = 3.402823466e+38f;
    NxU32 solverIterationCount = 4;
};

struct NxActorDesc
{
    NxMat34 globalPose;
    // Not owned; copied at creation.
    std::vector<const NxShapeDesc*> shapes;
    // Null: a static actor.
    const NxBodyDesc* body = nullptr;
    float density = 0;
    NxActorGroup group = 0;
    void* userData = nullptr;
};

struct NxSceneDesc
{
    NxVec3 gravity;
    float maxTimestep = 1.0f / 60.0f;
    NxU32 maxIter = 8;
    NxTimeStepMethod timeStepMethod = NX_TIMESTEP_FIXED;
};

class NxShape
{
public:
    ~NxShape();
    void* userData = nullptr;

    NxActor& getActor() const { return *m_Actor; }
    NxShapeType getType() const { return m_Desc->type; }
    void setGroup(NxCollisionGroup group);
    NxCollisionGroup getGroup() const { return m_Desc->group; }
    // One flag at a time, as the kit takes it.
    void setFlag(NxShapeFlag flag, bool value);
    bool getFlag(NxShapeFlag flag) const { return (m_Desc->shapeFlags & flag) != 0; }
    NxU32 getFlags() const { return m_Desc->shapeFlags; }
    void setLocalPose(const NxMat34& pose);
    NxMat34 getLocalPose() const { return m_Desc->localPose; }
    // Moves the actor of a static single-shape actor, else sets the local pose relative to the actor.
    void setGlobalPose(const NxMat34& pose);
    NxMat34 getGlobalPose() const;
    void setMaterial(NxMaterialIndex index) { m_Desc->materialIndex = index; }
    NxMaterialIndex getMaterial() const { return m_Desc->materialIndex; }
    void setSkinWidth(float width) { m_Desc->skinWidth = width; }
    void setCCDSkeleton(void* skeleton) { m_Desc->ccdSkeleton = skeleton; }
    void* getCCDSkeleton() const { return m_Desc->ccdSkeleton; }
    // World bounds: minimum and maximum corners.
    void getWorldBounds(NxVec3& minimum, NxVec3& maximum) const;
    // Box half extents; sphere radius; capsule radius and height.
    void setDimensions(const NxVec3& halfExtents);
    void setRadius(float radius);
    void setHeight(float height);
    // Wheel shapes only (others ignore these); values the descriptor check would refuse are ignored.
    void setSuspensionTravel(float travel);
    void setSuspension(float spring, float damper, float target);
    void setLongitudalTireForceFunction(const NxTireFunctionDesc& curve);
    void setLateralTireForceFunction(const NxTireFunctionDesc& curve);
    void setInverseWheelMass(float inverseMass);
    // False when the wheel touched nothing in the last step (or this is no wheel).
    bool getContact(NxWheelContactData& contact) const;
    // The first hit of the ray (unit direction) on this shape within maxDist; false when it misses.
    bool raycast(const NxRay& worldRay, float maxDist, NxU32 hintFlags, NxRaycastHit& hit, bool firstHit) const;
    const NxShapeDesc& desc() const { return *m_Desc; }

    struct Impl;
    Impl& impl() { return *m_Impl; }

private:
    friend class NxActor;
    NxShape(NxActor& actor, const NxShapeDesc& desc);
    // A new Bullet geometry from the descriptor, then the actor's shapes rebuilt.
    void replaceBulletShape();
    NxActor* m_Actor;
    std::unique_ptr<NxShapeDesc> m_Desc;
    std::unique_ptr<Impl> m_Impl;
};

class NxActor
{
public:
    ~NxActor();
    void* userData = nullptr;

    NxScene& getScene() const { return *m_Scene; }
    bool isDynamic() const { return m_Dynamic; }
    void setGlobalPose(const NxMat34& pose);
    void setGlobalPosition(const NxVec3& position);
    void setGlobalOrientation(const NxMat33& rotation);
    void setGlobalOrientationQuat(const NxQuat& rotation);
    // Kinematic targets: reached over the next step, with the velocity that takes the body there.
    void moveGlobalPose(const NxMat34& pose);
    void moveGlobalPosition(const NxVec3& position);
    void moveGlobalOrientation(const NxMat33& rotation);
    void moveGlobalOrientationQuat(const NxQuat& rotation);
    NxMat34 getGlobalPose() const;
    NxVec3 getGlobalPosition() const;
    NxQuat getGlobalOrientationQuat() const;

    // Null when the descriptor is invalid.
    NxShape* createShape(const NxShapeDesc& desc);
    void releaseShape(NxShape& shape);
    NxU32 getNbShapes() const { return static_cast<NxU32>(m_Shapes.size()); }
    NxShape* const* getShapes() const { return m_Shapes.data(); }
    // The contact-report group (0..31) of the actor-group pair table.
    void setGroup(NxActorGroup group) { m_Group = group; }
    NxActorGroup getGroup() const { return m_Group; }

    void setMass(float mass);
    float getMass() const { return m_Mass; }
    void setMassSpaceInertiaTensor(const NxVec3& inertia);
    NxVec3 getMassSpaceInertiaTensor() const { return m_Inertia; }
    void setCMassOffsetLocalPosition(const NxVec3& offset);
    NxVec3 getCMassLocalPosition() const { return m_CMassLocal; }
    // Centre of mass and inertia from the shapes (by volume), scaled so that the mass is totalMass
    // (density 0) or density x volume.
    bool updateMassFromShapes(float density, float totalMass);
    void setLinearDamping(float damping) { m_LinearDamping = damping; }
    float getLinearDamping() const { return m_LinearDamping; }
    void setAngularDamping(float damping) { m_AngularDamping = damping; }
    float getAngularDamping() const { return m_AngularDamping; }
    // Negative: the SDK's NX_MAX_ANGULAR_VELOCITY.
    void setMaxAngularVelocity(float limit) { m_MaxAngularVelocity = limit; }
    float getMaxAngularVelocity() const { return m_MaxAngularVelocity; }
    void setLinearVelocity(const NxVec3& velocity);
    void setAngularVelocity(const NxVec3& velocity);
    NxVec3 getLinearVelocity() const;
    NxVec3 getAngularVelocity() const;
    void addForce(const NxVec3& force, NxForceMode mode = NX_FORCE, bool wakeup = true);
    void addLocalForce(const NxVec3& force, NxForceMode mode = NX_FORCE, bool wakeup = true);
    void addTorque(const NxVec3& torque, NxForceMode mode = NX_FORCE, bool wakeup = true);
    void addLocalTorque(const NxVec3& torque, NxForceMode mode = NX_FORCE, bool wakeup = true);
    // Keeps the body awake for at least the given seconds.
    void wakeUp(float wakeCounterValue = 0.4f);
    void putToSleep();
    bool isSleeping() const;
    void raiseBodyFlag(NxBodyFlag flag);
    void clearBodyFlag(NxBodyFlag flag);
    bool readBodyFlag(NxBodyFlag flag) const { return (m_BodyFlags & flag) != 0; }
    void setSolverIterationCount(NxU32 count);
    NxU32 getSolverIterationCount() const { return m_SolverIterations; }
    // False for a static actor.
    bool saveBodyToDesc(NxBodyDesc& desc) const;

    struct Impl;
    Impl& impl() { return *m_Impl; }

private:
    friend class NxScene;
    friend class NxShape;
    NxActor(NxScene& scene, const NxActorDesc& desc);
    void applyForce(const NxVec3& force, NxForceMode mode, bool torque, bool wakeup);
    NxMat34 targetOrCurrentPose() const;
    // Rebuilds the simulated shape of the actor after a shape, flag or pose change.
    void rebuildShapes();
    void applyBodyFlags();

    NxScene* m_Scene;
    bool m_Dynamic;
    NxActorGroup m_Group;
    float m_Mass = 0;
    NxVec3 m_Inertia{1, 1, 1};
    NxVec3 m_CMassLocal;
    float m_LinearDamping = 0;
    float m_AngularDamping = 0.05f;
    float m_MaxAngularVelocity = -1;
    NxU32 m_BodyFlags = 0;
    NxU32 m_SolverIterations = 4;
    std::vector<NxShape*> m_Shapes; // owned
    std::unique_ptr<Impl> m_Impl;
};

class NxPhysicsSDK;
class NxCloth;
class NxClothMesh;
struct NxClothDesc;

class NxScene
{
public:
    ~NxScene();
    NxPhysicsSDK& getPhysicsSDK() const { return *m_SDK; }
    void setGravity(const NxVec3& gravity);
    NxVec3 getGravity() const { return m_Gravity; }
    void setTiming(float maxTimestep, NxU32 maxIter, NxTimeStepMethod method);
    // Queues one step of exactly elapsedTime seconds; fetchResults runs it and gathers the reports.
    void simulate(float elapsedTime);
    void flushStream() {}
    void flushCaches() {}
    // Runs the queued step, then hands the trigger and contact reports to the callbacks on this thread.
    bool fetchResults(NxU32 status, bool block = true);

    NxActor* createActor(const NxActorDesc& desc);
    void releaseActor(NxActor& actor);
    NxU32 getNbActors() const { return static_cast<NxU32>(m_Actors.size()); }
    NxU32 getNbStaticShapes() const;
    NxU32 getNbJoints() const;
    // Null when the descriptor is invalid (NxJointDesc::isValid) or of a kind this layer does not simulate
    // (D6, revolute and distance are).
    NxJoint* createJoint(const NxJointDesc& desc);
    void releaseJoint(NxJoint& joint);
    NxActor* const* getActors() const { return m_Actors.data(); }
    // Null when the descriptor is invalid (NxClothDesc::isValid; the error goes to the output stream).
    NxCloth* createCloth(const NxClothDesc& desc);
    void releaseCloth(NxCloth& cloth);
    NxU32 getNbCloths() const;
    NxCloth* const* getCloths() const;

    // Ray queries over the shapes of the given type whose group bit is set in groups, skipping shapes with
    // NX_SF_DISABLE_RAYCASTING. Shapes are visited in creation order (actors, then their shapes).
    // The nearest hit within maxDist (an equally near later shape does not replace it); null on a miss.
    NxShape* raycastClosestShape(const NxRay& worldRay, NxShapesType shapeType, NxRaycastHit& hit,
                                 NxU32 groups = 0xFFFFFFFFu, float maxDist = NX_MAX_F32,
                                 NxU32 hintFlags = 0xFFFFFFFFu) const;
    // Every hit within maxDist, one per shape, in visiting order; returns the number reported.
    NxU32 raycastAllShapes(const NxRay& worldRay, NxUserRaycastReport& report, NxShapesType shapeType,
                           NxU32 groups = 0xFFFFFFFFu, float maxDist = NX_MAX_F32, NxU32 hintFlags = 0xFFFFFFFFu) const;
    // The shapes of the given type and groups whose world bounds overlap the box, in visiting order; at most
    // capacity are written to shapes. Returns the number written.
    NxU32 overlapAABBShapes(const NxBounds3& worldBounds, NxShapesType shapeType, NxU32 capacity, NxShape** shapes,
                            NxU32 groups = 0xFFFFFFFFu) const;

    // Null when the table of 65535 materials is full.
    NxMaterial* createMaterial(const NxMaterialDesc& desc);
    void releaseMaterial(NxMaterial& material);
    // Index 0 always exists; null for an unused index.
    NxMaterial* getMaterialFromIndex(NxMaterialIndex index) const;

    // Shape groups (0..31) that collide; all pairs collide at creation.
    void setGroupCollisionFlag(NxCollisionGroup group1, NxCollisionGroup group2, bool enable);
    bool getGroupCollisionFlag(NxCollisionGroup group1, NxCollisionGroup group2) const;
    // The groups that group (0..31) collides with, a bit each.
    NxU32 groupCollisionMask(NxCollisionGroup group) const { return m_GroupCollision[group]; }
    // Contact reports for actor groups (0..31): NxContactPairFlag bits.
    void setActorGroupPairFlags(NxActorGroup group1, NxActorGroup group2, NxU32 flags);
    NxU32 getActorGroupPairFlags(NxActorGroup group1, NxActorGroup group2) const;

    void setUserTriggerReport(NxUserTriggerReport* report) { m_TriggerReport = report; }
    NxUserTriggerReport* getUserTriggerReport() const { return m_TriggerReport; }
    void setUserContactReport(NxUserContactReport* report) { m_ContactReport = report; }
    NxUserContactReport* getUserContactReport() const { return m_ContactReport; }
    void setUserNotify(NxUserNotify* notify) { m_Notify = notify; }
    NxUserNotify* getUserNotify() const { return m_Notify; }

    struct Impl;
    Impl& impl() { return *m_Impl; }

private:
    friend class NxPhysicsSDK;
    friend class NxActor;
    friend class NxShape;
    NxScene(NxPhysicsSDK& sdk, const NxSceneDesc& desc);
    void prepareStep(float timeStep);
    // Joints past their break limits after a step stop acting and are reported (NxUserNotify::onJointBreak).
    void breakJoints(float timeStep);
    void gatherReports();

    NxPhysicsSDK* m_SDK;
    NxVec3 m_Gravity;
    float m_PendingStep = -1; // seconds; negative when no step is queued
    NxU32 m_GroupCollision[32];
    uint8_t m_ActorGroupPairFlags[32][32] = {};
    std::vector<NxActor*> m_Actors;                       // owned
    std::vector<std::unique_ptr<NxMaterial>> m_Materials; // by index; null where released
    NxUserTriggerReport* m_TriggerReport = nullptr;
    NxUserContactReport* m_ContactReport = nullptr;
    NxUserNotify* m_Notify = nullptr;
    std::unique_ptr<Impl> m_Impl;
};

struct NxPhysicsSDKDesc
{
    NxU32 hwPageSize = 65536;
    NxU32 hwPageMax = 256;
    NxU32 hwConvexMax = 2048;
    NxU32 cookerThreadMask = 0;
    NxU32 flags = 0x80000000u;
    NxU32 gpuHeapSize = 128;
    NxU32 meshCacheSize = 0xFFFFFFFFu;
};

// A byte stream the cooker writes into and the SDK reads meshes from; values in the machine's byte order.
class NxStream
{
public:
    virtual ~NxStream() = default;
    virtual uint8_t readByte() const = 0;
    virtual uint16_t readWord() const = 0;
    virtual uint32_t readDword() const = 0;
    virtual float readFloat() const = 0;
    virtual double readDouble() const = 0;
    virtual void readBuffer(void* buffer, NxU32 size) const = 0;
    virtual NxStream& storeByte(uint8_t value) = 0;
    virtual NxStream& storeWord(uint16_t value) = 0;
    virtual NxStream& storeDword(uint32_t value) = 0;
    virtual NxStream& storeFloat(float value) = 0;
    virtual NxStream& storeDouble(double value) = 0;
    virtual NxStream& storeBuffer(const void* buffer, NxU32 size) = 0;
};

enum NxMeshFlags
{
    NX_MF_FLIPNORMALS = 1 << 0,
    NX_MF_16_BIT_INDICES = 1 << 1,
};

enum NxConvexFlags
{
    NX_CF_COMPUTE_CONVEX = 1 << 2,
};

// Points (and for a triangle mesh, triangles of three 16- or 32-bit indices) with their strides.
struct NxSimpleTriangleMesh
{
    NxU32 numVertices = 0;
    NxU32 numTriangles = 0;
    NxU32 pointStrideBytes = 0;
    NxU32 triangleStrideBytes = 0;
    const void* points = nullptr;
    const void* triangles = nullptr;
    NxU32 flags = 0; // NxMeshFlags; for a convex mesh also NxConvexFlags
};

struct NxTriangleMeshDesc : NxSimpleTriangleMesh
{
    float convexEdgeThreshold = 0.001f;
};

struct NxConvexMeshDesc : NxSimpleTriangleMesh
{
};

// A cooked triangle mesh: its points and triangles (32-bit indices, each below the point count); a
// flipped-normals mesh has its winding reversed at cooking.
class NxTriangleMesh
{
public:
    const std::vector<NxVec3>& getPoints() const { return m_Points; }
    const std::vector<NxU32>& getTriangles() const { return m_Triangles; }
    NxU32 getReferenceCount() const { return 0; }

private:
    friend class NxPhysicsSDK;
    std::vector<NxVec3> m_Points;
    std::vector<NxU32> m_Triangles;
};

// A cooked convex mesh: the points whose hull it is.
class NxConvexMesh
{
public:
    const std::vector<NxVec3>& getPoints() const { return m_Points; }

private:
    friend class NxPhysicsSDK;
    std::vector<NxVec3> m_Points;
};

// Cook a description into the stream; false (and an error on the cooking output stream) when the
// description is invalid: no points, strides below the element size, non-finite points, no triangles, or
// an index outside the points.
bool NxCookTriangleMesh(const NxTriangleMeshDesc& desc, NxStream& stream);
bool NxCookConvexMesh(const NxConvexMeshDesc& desc, NxStream& stream);

// One sample of a height field: a signed 16-bit height, the 7-bit materials of its cell's two triangles and
// the cell's tessellation flag (kept; the kit splits every cell the same way).
struct NxHeightFieldSample
{
    int16_t height = 0;
    uint8_t materialIndex0 : 7 = 0;
    uint8_t tessFlag : 1 = 0;
    uint8_t materialIndex1 : 7 = 0;
    uint8_t unused : 1 = 0;
};

enum NxHeightFieldFormat
{
    NX_HF_S16_TM = 1 << 0,
};

// rows x columns samples, row after row, each sampleStride bytes apart.
struct NxHeightFieldDesc
{
    NxU32 nbRows = 0;
    NxU32 nbColumns = 0;
    NxU32 format = NX_HF_S16_TM;
    NxU32 sampleStride = sizeof(NxHeightFieldSample);
    const void* samples = nullptr;
    float verticalExtent = 0;
    float thickness = 0;
    float convexEdgeThreshold = 0;
    NxU32 flags = 0;
    // At least 2 x 2 samples and at most 4097 a side, a stride of at least a sample, samples given.
    bool isValid() const;
};

// The samples of a height field, copied from its description.
class NxHeightField
{
public:
    NxU32 getNbRows() const { return m_Rows; }
    NxU32 getNbColumns() const { return m_Columns; }
    const NxHeightFieldSample& getSample(NxU32 row, NxU32 column) const { return m_Samples[row * m_Columns + column]; }
    int16_t getMinHeight() const { return m_MinHeight; }
    int16_t getMaxHeight() const { return m_MaxHeight; }
    // The heights column after column (the order Bullet's height-field shape reads them in).
    const std::vector<int16_t>& heightsByColumn() const { return m_HeightsByColumn; }
    // New samples in place; false (and nothing changes) for an invalid description. Shapes made on the field
    // before must be made again.
    bool loadFromDesc(const NxHeightFieldDesc& desc);

private:
    friend class NxPhysicsSDK;
    NxU32 m_Rows = 0, m_Columns = 0;
    std::vector<NxHeightFieldSample> m_Samples;
    std::vector<int16_t> m_HeightsByColumn;
    int16_t m_MinHeight = 0, m_MaxHeight = 0;
};

class NxPhysicsSDK
{
public:
    ~NxPhysicsSDK();
    // False for an unknown parameter number.
    bool setParameter(NxParameter parameter, float value);
    float getParameter(NxParameter parameter) const;
    NxScene* createScene(const NxSceneDesc& desc);
    void releaseScene(NxScene& scene);
    NxU32 getNbScenes() const { return static_cast<NxU32>(m_Scenes.size()); }
    void release();
    NxUserOutputStream* getOutputStream() const { return m_Output; }

    // Meshes from cooked streams; null (and an error on the output stream) when the stream is not a cooked
    // mesh of the kind or its content is damaged.
    NxTriangleMesh* createTriangleMesh(const NxStream& stream);
    void releaseTriangleMesh(NxTriangleMesh& mesh);
    NxConvexMesh* createConvexMesh(const NxStream& stream);
    void releaseConvexMesh(NxConvexMesh& mesh);
    // Null when the description is invalid.
    NxHeightField* createHeightField(const NxHeightFieldDesc& desc);
    void releaseHeightField(NxHeightField& heightField);
    NxU32 getNbHeightFields() const { return static_cast<NxU32>(m_HeightFields.size()); }
    NxClothMesh* createClothMesh(const NxStream& stream);
    void releaseClothMesh(NxClothMesh& mesh);
    NxU32 getNbClothMeshes() const { return static_cast<NxU32>(m_ClothMeshes.size()); }
    NxU32 getNbTriangleMeshes() const { return static_cast<NxU32>(m_TriangleMeshes.size()); }
    NxU32 getNbConvexMeshes() const { return static_cast<NxU32>(m_ConvexMeshes.size()); }

private:
    friend NxPhysicsSDK* NxCreatePhysicsSDK(NxU32, NxUserAllocator*, NxUserOutputStream*, const NxPhysicsSDKDesc&);
    NxPhysicsSDK(NxUserAllocator* allocator, NxUserOutputStream* output);

    float m_Parameters[NX_PARAMS_NUM_VALUES];
    NxUserAllocator* m_Allocator;
    NxUserOutputStream* m_Output;
    std::vector<NxScene*> m_Scenes; // owned
    std::vector<std::unique_ptr<NxTriangleMesh>> m_TriangleMeshes;
    std::vector<std::unique_ptr<NxConvexMesh>> m_ConvexMeshes;
    std::vector<std::unique_ptr<NxClothMesh>> m_ClothMeshes;
    std::vector<std::unique_ptr<NxHeightField>> m_HeightFields;
};

// Null when the version is not the kit's (NX_PHYSICS_SDK_VERSION); the error goes to the output stream.
NxPhysicsSDK* NxCreatePhysicsSDK(NxU32 sdkVersion, NxUserAllocator* allocator, NxUserOutputStream* output,
                                 const NxPhysicsSDKDesc& desc = NxPhysicsSDKDesc());
// Cooking reports its errors to the output stream given here; true once initialised.
bool NxInitCooking(NxUserOutputStream* output);
void NxCloseCooking();

// Helpers the engine uses with the kit's types.
NxMat33 NxMat33FromQuat(const NxQuat& q);
NxQuat NxQuatFromMat33(const NxMat33& m);

#include "Platform/Physics/NxJoint.h"
#include "Platform/Physics/NxController.h"
#include "Platform/Physics/NxCloth.h"

// The Bullet objects behind the kit's scene, actor and shape, and the conversions between the kit's
// types and Bullet's. Private to Platform/Physics.
#pragma once

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include "Platform/Physics/NxPhysics.h"
#include "Platform/Physics/NxController.h"

// The error code the kit reports to a user output stream for a bad parameter.
constexpr int NXE_INVALID_PARAMETER = 1;

// The checks of the values callers pass: finite numbers, vectors, matrices and poses.
inline bool Finite(float v) { return std::isfinite(v); }
inline bool Finite(double v) { return std::isfinite(v); }
inline bool Finite(const NxVec3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
inline bool Finite(const NxExtendedVec3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
inline bool Finite(const NxMat33& m)
{
    for (const auto& row : m.m)
        for (float v : row)
            if (!Finite(v))
                return false;
    return true;
}
inline bool Finite(const NxMat34& p) { return Finite(p.M) && Finite(p.t); }

inline btVector3 ToBt(const NxVec3& v) { return btVector3(v.x, v.y, v.z); }
inline NxVec3 ToNx(const btVector3& v) { return NxVec3{v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const NxQuat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline NxQuat ToNx(const btQuaternion& q) { return NxQuat{q.x(), q.y(), q.z(), q.w()}; }
inline btMatrix3x3 ToBt(const NxMat33& m)
{
    return btMatrix3x3(m.m[0][0], m.m[0][1], m.m[0][2], m.m[1][0], m.m[1][1], m.m[1][2], m.m[2][0], m.m[2][1],
                       m.m[2][2]);
}
inline NxMat33 ToNx(const btMatrix3x3& b)
{
    NxMat33 m;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m.m[r][c] = b[r][c];
    return m;
}
inline btTransform ToBt(const NxMat34& p) { return btTransform(ToBt(p.M), ToBt(p.t)); }
inline NxMat34 ToNx(const btTransform& t) { return NxMat34{ToNx(t.getBasis()), ToNx(t.getOrigin())}; }

// Where a shape's Bullet geometry sits in the shape's frame: a swept capsule is moved up by half its height;
// a height field, which Bullet centres on its bounds, by half its extent.
inline btTransform NxGeometryOffset(const NxShapeDesc& desc)
{
    btTransform offset = btTransform::getIdentity();
    if (desc.type == NX_SHAPE_HEIGHTFIELD)
    {
        const auto& field = static_cast<const NxHeightFieldShapeDesc&>(desc);
        const NxHeightField& data = *field.heightField;
        offset.setOrigin(btVector3(
            0.5f * field.rowScale * static_cast<float>(data.getNbRows() - 1),
            0.5f * field.heightScale * (static_cast<float>(data.getMinHeight()) + static_cast<float>(data.getMaxHeight())),
            0.5f * field.columnScale * static_cast<float>(data.getNbColumns() - 1)));
    }
    if (desc.type == NX_SHAPE_CAPSULE)
    {
        const auto& capsule = static_cast<const NxCapsuleShapeDesc&>(desc);
        if ((capsule.flags & NX_SWEPT_SHAPE) != 0)
            offset.setOrigin(btVector3(0, capsule.height * 0.5f, 0));
    }
    return offset;
}

// The height of a height field's surface at (x, z) of the field's frame (sample (0, 0) at the origin), by
// the kit's split of every cell along its (r, c)-(r + 1, c + 1) diagonal; false outside the field.
bool NxHeightFieldSurfaceHeight(const NxHeightFieldShapeDesc& desc, float x, float z, float& y);

// The user pointer of every Bullet collision object this layer makes: the actor's body, or a trigger
// shape's own object.
struct NxBulletOwner
{
    NxActor* actor = nullptr;
    NxShape* triggerShape = nullptr; // set for a trigger shape's object
    uint64_t serial = 0;             // the actor's, for an actor's body
};

// Whether the actor whose body this is counts as awake: dynamic, and kinematic or not asleep. Read from the
// body alone (a static actor's body is Bullet-static, a kinematic one Bullet-kinematic), as the report
// gathering asks it for every pair on every step.
inline bool NxBodyAwake(const btCollisionObject& body)
{
    const int flags = body.getCollisionFlags();
    if ((flags & btCollisionObject::CF_KINEMATIC_OBJECT) != 0)
        return true;
    return (flags & btCollisionObject::CF_STATIC_OBJECT) == 0 && body.getActivationState() != ISLAND_SLEEPING;
}

struct NxShape::Impl
{
    // A triangle mesh shape's view of its mesh; declared first so that the shape goes before it.
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::unique_ptr<btCollisionShape> shape; // its user pointer is the NxShape
    // Trigger shapes are objects of their own that collide without response; null otherwise.
    std::unique_ptr<btCollisionObject> triggerObject;
    NxBulletOwner triggerOwner;
    uint64_t serial = 0; // creation order within the scene; orders trigger pairs
    // A wheel's contact after the last step; valid when touching.
    bool wheelTouching = false;
    NxWheelContactData wheelContact;
    float lastCompression = -1; // for the damper's rate; negative before the first contact
};

struct NxActor::Impl
{
    // The solid shapes, relative to the centre of mass; the body carries its one child instead when that
    // child sits on the centre of mass.
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    uint32_t solidGroups = 0; // a bit for the group of each solid shape; set by rebuildShapes
    uint32_t triggerShapes = 0; // how many of the shapes are triggers; set by rebuildShapes
    NxBulletOwner owner;
    uint64_t serial = 0; // creation order within the scene; orders report pairs
    bool hasKinematicTarget = false;
    btTransform kinematicTarget;
    btVector3 smoothForce{0, 0, 0};
    btVector3 smoothTorque{0, 0, 0};
    // Whether the actor is on the scene's list of pending kinematic moves, of held smooth forces, of
    // actors with trigger shapes.
    bool listedMove = false, listedSmooth = false, listedTriggers = false;
};

// A pair of scene objects by creation serials; orders the reports.
struct NxPairKey
{
    uint64_t first = 0, second = 0;
    friend bool operator<(const NxPairKey& a, const NxPairKey& b)
    {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    }
    friend bool operator==(const NxPairKey& a, const NxPairKey& b) { return a.first == b.first && a.second == b.second; }
};

struct NxTouchingPair
{
    NxPairKey key;
    NxActor* first;
    NxActor* second;
};

struct NxTriggerPair
{
    NxPairKey key;
    NxShape* first; // the trigger
    NxShape* second;
};

struct NxScene::Impl
{
    struct OverlapFilter : btOverlapFilterCallback
    {
        NxScene* scene = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    };

    // The dispatcher knows whether this step must run the scene's pair filter on every pair (something
    // the filter reads changed since the last step) or may pass over pairs with no active object.
    struct Dispatcher : btCollisionDispatcher
    {
        using btCollisionDispatcher::btCollisionDispatcher;
        NxScene* scene = nullptr;
        bool filterEveryPair = true;
        // How many pairs the filter refused in the last step that filtered every pair. While nothing the
        // filter reads changes and it refused none, every pair the broad phase holds passes it (new pairs
        // passed the same filter in the broad phase), so no pair needs filtering.
        int refusedPairs = 0;
    };

    // Bullet's default pools hold 4096 contact manifolds and 4096 collision algorithms, each pool written
    // through when it is made: more than half of the pages a process touches when it starts a scripted scene
    // (a test process's start). Pairs past a pool's size are allocated one by one, with the same results;
    // the game's scenes keep far fewer.
    static btDefaultCollisionConstructionInfo PoolSizes()
    {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    Dispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    OverlapFilter filter;
    uint64_t nextSerial = 1;
    // Set when the group table, an actor's shapes, groups or kinematic flag, or the set of actors changed:
    // the next step filters every pair again.
    bool filterChanged = true;
    // Set when an actor's solver iteration count or the set of actors changed; the step's count otherwise
    // stays as the last step found it.
    bool iterationsChanged = true;
    int iterations = 10;
    // The actors the walk before a step must visit besides the moving bodies: a kinematic target pending,
    // a smooth force or torque held, trigger shapes to move along. Each actor is listed once (its flags).
    std::vector<NxActor*> pendingMoves, pendingSmooth, triggerActors;
    float stepSeconds = 0; // the step being run, for the tick callback
    // Pairs touching after the last step, sorted by key: actor serials (smaller first) and (trigger, other)
    // shape serials.
    std::vector<NxTouchingPair> touching;
    std::vector<NxTriggerPair> triggerPairs;

    // Scratch of the report gathering, kept between steps so that a step allocates nothing once warm.
    struct ManifoldOfPair
    {
        NxPairKey key;
        int manifold; // index in the dispatcher, valid until the reports are sent
        bool swap;    // body 0 of the manifold is the pair's second actor
    };
    std::vector<ManifoldOfPair> manifolds;
    std::vector<uint8_t> seen; // per entry of touching: met again this step, and whether awake then
    // Per manifold index: its two bodies, its pair's key and where that pair sat in touching after the last
    // step, a guess checked before use (manifolds and the sorted pairs mostly keep their places from step
    // to step). A manifold with the same two bodies whose key sits at the hinted place is that pair's, so a
    // pair at rest is found without reading its actors.
    struct ManifoldHint
    {
        const btCollisionObject* body0 = nullptr;
        const btCollisionObject* body1 = nullptr;
        NxPairKey key;
        uint32_t pair = 0xFFFFFFFFu;
    };
    std::vector<ManifoldHint> manifoldHints, manifoldPairs;
    // Set after a step that found the scene at rest with every manifold's bodies asleep and no trigger
    // pair, with the dispatcher's manifolds then; cleared when the pairs kept change outside a step. A step
    // in which nothing could move (quietStep: every body Bullet moves asleep before it, no kinematic body,
    // no trigger object, nothing the pair filter reads changed) makes, refreshes and hands over no manifold, so when it ends with the same
    // manifolds the rest stands as it was: the pairs, their places and the hints, and nothing reports.
    bool sleepingWorld = false;
    bool quietStep = false;
    std::vector<const btPersistentManifold*> sleepingManifolds;
    size_t staticActors = 0; // their bodies are Bullet-static
    std::vector<uint32_t> lastToNext; // per entry of the last step's touching: its index in the next
    std::vector<NxTouchingPair> fresh, nextTouching;
    std::vector<NxTriggerPair> nextTriggers;
    std::vector<NxActor*> smoothActors; // actors whose smooth force or torque goes on in this step's tick
    std::vector<std::pair<NxTouchingPair, NxU32>> touchReports, endReports; // with their events
    std::vector<NxContactPair> reportPairs; // the touch reports' pairs; their points keep their capacity
    std::vector<std::pair<NxTriggerPair, int>> triggerReports; // with their status
    std::vector<NxJoint*> joints;                              // owned, in creation order
    std::vector<NxShape*> wheels;                              // the wheel shapes, in creation order
    std::vector<NxCloth*> cloths;                              // owned, in creation order
};

// The output stream NxInitCooking was given (null before), where cloth cooking reports too.
NxUserOutputStream* NxCookingOutput();

// After the rigid bodies' step: every cloth of the scene steps, tears and writes its receive buffers.
void NxClothsStep(NxScene& scene, float timeStep);
// Cloths attached to the actor's shapes let those particles go (before the actor goes).
void NxClothsDetachActor(NxScene& scene, NxActor& actor);

// The suspension and tire forces of every wheel, from the internal tick callback.
void NxWheelsApplyForces(NxScene& scene, float timeStep);

struct NxJoint::Impl
{
    // Null while broken or detached; its bodies are the actors' or Bullet's fixed body for the world.
    std::unique_ptr<btTypedConstraint> constraint;
    btJointFeedback feedback;
    // The frames as Bullet wants them, relative to each body's centre of mass; refreshed before each step
    // because an actor's mass offset may move.
    btTransform frames[2];
    // Which Bullet body (A) holds actor 0: the hinge and the distance joint put actor 0 first, the
    // six-degree-of-freedom joint second (its angles are those of body B relative to body A).
    bool actor0IsA = true;
};

// Before each Bullet step: frames refreshed, the motor's force limit for the step, the layer's own springs
// and the free-spin rule. After it: the break test.
void NxJointsBeforeStep(std::vector<NxJoint*>& joints, float timeStep);
// Forces of the layer's own springs, from the internal tick callback (after gravity).
void NxJointsApplySprings(std::vector<NxJoint*>& joints);
// Joints using the actor stop acting (before the actor goes).
void NxJointsDetachActor(std::vector<NxJoint*>& joints, NxActor& actor);

// Whether the shapes may collide by the scene's group table and their own flags.
bool NxShapesMayCollide(const NxScene& scene, const NxShape& a, const NxShape& b);

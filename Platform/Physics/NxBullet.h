// The Bullet objects behind the kit's scene, actor and shape, and the conversions between the kit's
// types and Bullet's. Private to Platform/Physics.
#pragma once

#include <map>
#include <utility>

#include <btBulletDynamicsCommon.h>

#include "Platform/Physics/NxPhysics.h"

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

// Where a shape's Bullet geometry sits in the shape's frame: a swept capsule is moved up by half its height.
inline btTransform NxGeometryOffset(const NxShapeDesc& desc)
{
    btTransform offset = btTransform::getIdentity();
    if (desc.type == NX_SHAPE_CAPSULE)
    {
        const auto& capsule = static_cast<const NxCapsuleShapeDesc&>(desc);
        if ((capsule.flags & NX_SWEPT_SHAPE) != 0)
            offset.setOrigin(btVector3(0, capsule.height * 0.5f, 0));
    }
    return offset;
}

// The user pointer of every Bullet collision object this layer makes: the actor's body, or a trigger
// shape's own object.
struct NxBulletOwner
{
    NxActor* actor = nullptr;
    NxShape* triggerShape = nullptr; // set for a trigger shape's object
};

struct NxShape::Impl
{
    // A triangle mesh shape's view of its mesh; declared first so that the shape goes before it.
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::unique_ptr<btCollisionShape> shape; // its user pointer is the NxShape
    // Trigger shapes are objects of their own that collide without response; null otherwise.
    std::unique_ptr<btCollisionObject> triggerObject;
    NxBulletOwner triggerOwner;
    uint64_t serial = 0; // creation order within the scene; orders trigger pairs
};

struct NxActor::Impl
{
    std::unique_ptr<btCompoundShape> compound; // the solid shapes, relative to the centre of mass
    std::unique_ptr<btRigidBody> body;
    NxBulletOwner owner;
    uint64_t serial = 0; // creation order within the scene; orders report pairs
    bool hasKinematicTarget = false;
    btTransform kinematicTarget;
    btVector3 smoothForce{0, 0, 0};
    btVector3 smoothTorque{0, 0, 0};
};

struct NxScene::Impl
{
    struct OverlapFilter : btOverlapFilterCallback
    {
        NxScene* scene = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    };

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    OverlapFilter filter;
    uint64_t nextSerial = 1;
    float stepSeconds = 0; // the step being run, for the tick callback
    // Pairs touching after the last step: actor serials (smaller first) and trigger shape pairs.
    std::map<std::pair<uint64_t, uint64_t>, std::pair<NxActor*, NxActor*>> touching;
    std::map<std::pair<uint64_t, uint64_t>, std::pair<NxShape*, NxShape*>> triggerPairs;
};

// Whether the shapes may collide by the scene's group table and their own flags.
bool NxShapesMayCollide(const NxScene& scene, const NxShape& a, const NxShape& b);

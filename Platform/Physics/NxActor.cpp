// Actors and their shapes over Bullet: one rigid body per actor carrying a compound of its solid shapes
// (placed relative to the centre of mass) or its one solid shape when that sits on the centre of mass,
// trigger shapes as response-free objects of their own.
//
// Rules kept: an actor whose one solid shape sits on the centre of mass gives the body that shape itself (a compound
// of one child cost Bullet a child tree per pair); a static actor is a massless body; trigger shapes are
// response-free objects following their actor. Damping scales velocity by `1 - damping x step`, never reversing it;
// angular velocity is clamped to the body's or the SDK's maximum; kinematic bodies reach their targets over one step
// and are never pushed. Descriptors are refused as the kit refuses them (non-finite or negative sizes, a group above
// 31, material 0xFFFF, a plane on a dynamic actor); setters ignore what the check would refuse (one NaN would spread
// to its island); mass from shapes too large for a float volume keeps the mass the body had. Height fields are
// `btHeightfieldTerrainShape` on static actors, sample (0, 0) at the origin; a contact on a triangle's edge is
// dropped where the field beyond it is not lower than that triangle's plane, so a ball on a flat field does not roll
// away. Per-shape groups inside one actor filter the actor pair as a whole.
#include <algorithm>
#include <cmath>

#include "Platform/Physics/NxBullet.h"

namespace
{
std::unique_ptr<btCollisionShape> MakeBulletShape(const NxShapeDesc& desc,
                                                  std::unique_ptr<btTriangleIndexVertexArray>* meshData = nullptr)
{
    switch (desc.type)
    {
    case NX_SHAPE_MESH:
    {
        const NxTriangleMesh& mesh = *static_cast<const NxTriangleMeshShapeDesc&>(desc).meshData;
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(mesh.getTriangles().size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh.getTriangles().data());
        part.m_triangleIndexStride = 3 * sizeof(NxU32);
        part.m_numVertices = static_cast<int>(mesh.getPoints().size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh.getPoints().data());
        part.m_vertexStride = sizeof(NxVec3);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        auto array = std::make_unique<btTriangleIndexVertexArray>();
        array->addIndexedMesh(part, PHY_INTEGER);
        auto shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
        if (meshData != nullptr)
            *meshData = std::move(array);
        return shape;
    }
    case NX_SHAPE_HEIGHTFIELD:
    {
        const auto& field = static_cast<const NxHeightFieldShapeDesc&>(desc);
        const NxHeightField& data = *field.heightField;
        // Bullet centres the field on its bounds; NxGeometryOffset puts sample (0, 0) back at the origin.
        auto shape = std::make_unique<btHeightfieldTerrainShape>(
            static_cast<int>(data.getNbRows()), static_cast<int>(data.getNbColumns()),
            data.heightsByColumn().data(), btScalar(1), btScalar(data.getMinHeight()), btScalar(data.getMaxHeight()),
            1, PHY_SHORT, true);
        shape->setLocalScaling(btVector3(field.rowScale, field.heightScale, field.columnScale));
        return shape;
    }
    case NX_SHAPE_CONVEX:
    {
        const NxConvexMesh& mesh = *static_cast<const NxConvexShapeDesc&>(desc).meshData;
        auto hull = std::make_unique<btConvexHullShape>(reinterpret_cast<const btScalar*>(mesh.getPoints().data()),
                                                        static_cast<int>(mesh.getPoints().size()), sizeof(NxVec3));
        // The hull is the points themselves, with no rounding margin around it.
        hull->setMargin(0);
        return hull;
    }
    case NX_SHAPE_BOX:
        return std::make_unique<btBoxShape>(ToBt(static_cast<const NxBoxShapeDesc&>(desc).dimensions));
    case NX_SHAPE_SPHERE:
        return std::make_unique<btSphereShape>(static_cast<const NxSphereShapeDesc&>(desc).radius);
    case NX_SHAPE_WHEEL:
        // Bounds only: a wheel has no solid geometry (it is never put in the actor's compound).
        return std::make_unique<btSphereShape>(static_cast<const NxWheelShapeDesc&>(desc).radius);
    case NX_SHAPE_CAPSULE:
    {
        const auto& capsule = static_cast<const NxCapsuleShapeDesc&>(desc);
        return std::make_unique<btCapsuleShape>(capsule.radius, capsule.height);
    }
    case NX_SHAPE_PLANE:
    {
        const auto& plane = static_cast<const NxPlaneShapeDesc&>(desc);
        return std::make_unique<btStaticPlaneShape>(ToBt(plane.normal), plane.d);
    }
    }
    return nullptr;
}

std::unique_ptr<NxShapeDesc> CopyDesc(const NxShapeDesc& desc)
{
    switch (desc.type)
    {
    case NX_SHAPE_BOX:
        return std::make_unique<NxBoxShapeDesc>(static_cast<const NxBoxShapeDesc&>(desc));
    case NX_SHAPE_SPHERE:
        return std::make_unique<NxSphereShapeDesc>(static_cast<const NxSphereShapeDesc&>(desc));
    case NX_SHAPE_CAPSULE:
        return std::make_unique<NxCapsuleShapeDesc>(static_cast<const NxCapsuleShapeDesc&>(desc));
    case NX_SHAPE_PLANE:
        return std::make_unique<NxPlaneShapeDesc>(static_cast<const NxPlaneShapeDesc&>(desc));
    case NX_SHAPE_MESH:
        return std::make_unique<NxTriangleMeshShapeDesc>(static_cast<const NxTriangleMeshShapeDesc&>(desc));
    case NX_SHAPE_CONVEX:
        return std::make_unique<NxConvexShapeDesc>(static_cast<const NxConvexShapeDesc&>(desc));
    case NX_SHAPE_HEIGHTFIELD:
    {
        auto copy = std::make_unique<NxHeightFieldShapeDesc>(static_cast<const NxHeightFieldShapeDesc&>(desc));
        copy->materialIndex =
            static_cast<NxMaterialIndex>(copy->materialIndexHighBits | copy->heightField->getSample(0, 0).materialIndex0);
        return copy;
    }
    case NX_SHAPE_WHEEL:
        return std::make_unique<NxWheelShapeDesc>(static_cast<const NxWheelShapeDesc&>(desc));
    }
    return nullptr;
}

// Volume and the inertia per unit mass of one shape about its own centre, in its local frame.
float ShapeVolume(const NxShapeDesc& desc)
{
    switch (desc.type)
    {
    case NX_SHAPE_BOX:
    {
        const NxVec3& d = static_cast<const NxBoxShapeDesc&>(desc).dimensions;
        return 8.0f * d.x * d.y * d.z;
    }
    case NX_SHAPE_SPHERE:
    {
        float r = static_cast<const NxSphereShapeDesc&>(desc).radius;
        return 4.0f / 3.0f * SIMD_PI * r * r * r;
    }
    case NX_SHAPE_CAPSULE:
    {
        const auto& c = static_cast<const NxCapsuleShapeDesc&>(desc);
        return SIMD_PI * c.radius * c.radius * (c.height + 4.0f / 3.0f * c.radius);
    }
    case NX_SHAPE_CONVEX:
    {
        // The box around the hull's points stands in for the hull's volume.
        btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
        for (const NxVec3& p : static_cast<const NxConvexShapeDesc&>(desc).meshData->getPoints())
        {
            lo.setMin(ToBt(p));
            hi.setMax(ToBt(p));
        }
        const btVector3 size = hi - lo;
        return size.x() * size.y() * size.z();
    }
    case NX_SHAPE_PLANE:
    case NX_SHAPE_MESH:
    case NX_SHAPE_WHEEL:
    case NX_SHAPE_HEIGHTFIELD:
        return 0;
    }
    return 0;
}

bool IsTrigger(const NxShapeDesc& desc) { return (desc.shapeFlags & NX_TRIGGER_ENABLE) != 0; }
} // namespace

bool NxShapeDesc::isValid() const
{
    return Finite(localPose) && group <= 31 && materialIndex != 0xFFFF && (skinWidth == -1 || skinWidth >= 0);
}
bool NxBoxShapeDesc::isValid() const
{
    return NxShapeDesc::isValid() && Finite(dimensions) && dimensions.x >= 0 && dimensions.y >= 0 && dimensions.z >= 0;
}
bool NxSphereShapeDesc::isValid() const { return NxShapeDesc::isValid() && Finite(radius) && radius > 0; }
bool NxCapsuleShapeDesc::isValid() const
{
    return NxShapeDesc::isValid() && Finite(radius) && radius > 0 && Finite(height) && height > 0;
}
bool NxPlaneShapeDesc::isValid() const { return NxShapeDesc::isValid() && Finite(normal) && Finite(d); }
bool NxTriangleMeshShapeDesc::isValid() const { return NxShapeDesc::isValid() && meshData != nullptr; }
bool NxConvexShapeDesc::isValid() const { return NxShapeDesc::isValid() && meshData != nullptr; }
bool NxHeightFieldShapeDesc::isValid() const
{
    return NxShapeDesc::isValid() && heightField != nullptr && Finite(heightScale) && Finite(rowScale) &&
           rowScale > 0 && Finite(columnScale) && columnScale > 0 && (materialIndexHighBits & 0x7F) == 0 &&
           holeMaterial <= 0x7F;
}

// ---- NxShape

NxShape::NxShape(NxActor& actor, const NxShapeDesc& desc)
    : userData(desc.userData), m_Actor(&actor), m_Desc(CopyDesc(desc)), m_Impl(std::make_unique<Impl>())
{
    m_Impl->shape = MakeBulletShape(*m_Desc, &m_Impl->meshData);
    m_Impl->shape->setUserPointer(this);
    m_Impl->serial = actor.m_Scene->impl().nextSerial++;
    if (m_Desc->type == NX_SHAPE_WHEEL)
        actor.m_Scene->impl().wheels.push_back(this);
}

NxShape::~NxShape()
{
    if (m_Desc->type == NX_SHAPE_WHEEL)
        std::erase(m_Actor->m_Scene->impl().wheels, this);
    if (m_Impl->triggerObject)
        m_Actor->m_Scene->impl().world.removeCollisionObject(m_Impl->triggerObject.get());
}

void NxShape::setGroup(NxCollisionGroup group)
{
    m_Desc->group = group;
    m_Actor->rebuildShapes();
}

void NxShape::setFlag(NxShapeFlag flag, bool value)
{
    if (value)
        m_Desc->shapeFlags |= flag;
    else
        m_Desc->shapeFlags &= ~static_cast<NxU32>(flag);
    m_Actor->rebuildShapes();
}

// Sizes and poses that are not finite (or sizes the descriptor check refuses) are ignored, as the
// descriptor check refuses them at creation: Bullet never sees them.
void NxShape::setLocalPose(const NxMat34& pose)
{
    if (!Finite(pose))
        return;
    m_Desc->localPose = pose;
    m_Actor->rebuildShapes();
}

NxMat34 NxShape::getGlobalPose() const { return ToNx(ToBt(m_Actor->getGlobalPose()) * ToBt(m_Desc->localPose)); }

void NxShape::setGlobalPose(const NxMat34& pose)
{
    if (!Finite(pose))
        return;
    if (!m_Actor->isDynamic() && m_Actor->getNbShapes() == 1)
        m_Actor->setGlobalPose(ToNx(ToBt(pose) * ToBt(m_Desc->localPose).inverse()));
    else
        setLocalPose(ToNx(ToBt(m_Actor->getGlobalPose()).inverse() * ToBt(pose)));
}

void NxShape::getWorldBounds(NxVec3& minimum, NxVec3& maximum) const
{
    btVector3 lo, hi;
    m_Impl->shape->getAabb(ToBt(getGlobalPose()) * NxGeometryOffset(*m_Desc), lo, hi);
    minimum = ToNx(lo);
    maximum = ToNx(hi);
}

void NxShape::setDimensions(const NxVec3& halfExtents)
{
    if (m_Desc->type != NX_SHAPE_BOX || !Finite(halfExtents) || halfExtents.x < 0 || halfExtents.y < 0 ||
        halfExtents.z < 0)
        return;
    static_cast<NxBoxShapeDesc&>(*m_Desc).dimensions = halfExtents;
    replaceBulletShape();
}

void NxShape::setRadius(float radius)
{
    if (!Finite(radius) || !(radius > 0))
        return;
    if (m_Desc->type == NX_SHAPE_SPHERE)
        static_cast<NxSphereShapeDesc&>(*m_Desc).radius = radius;
    else if (m_Desc->type == NX_SHAPE_CAPSULE)
        static_cast<NxCapsuleShapeDesc&>(*m_Desc).radius = radius;
    else if (m_Desc->type == NX_SHAPE_WHEEL)
        static_cast<NxWheelShapeDesc&>(*m_Desc).radius = radius;
    else
        return;
    replaceBulletShape();
}

void NxShape::setHeight(float height)
{
    if (m_Desc->type != NX_SHAPE_CAPSULE || !Finite(height) || !(height > 0))
        return;
    static_cast<NxCapsuleShapeDesc&>(*m_Desc).height = height;
    replaceBulletShape();
}

// The body may carry the old geometry itself: it goes only once the body carries the new one.
void NxShape::replaceBulletShape()
{
    std::unique_ptr<btCollisionShape> old = std::move(m_Impl->shape);
    m_Impl->shape = MakeBulletShape(*m_Desc);
    m_Impl->shape->setUserPointer(this);
    m_Actor->rebuildShapes();
}

// ---- NxActor

NxActor::NxActor(NxScene& scene, const NxActorDesc& desc)
    : userData(desc.userData), m_Scene(&scene), m_Dynamic(desc.body != nullptr), m_Group(desc.group),
      m_Impl(std::make_unique<Impl>())
{
    m_Impl->owner.actor = this;
    scene.impl().iterationsChanged = true;
    scene.impl().staticActors += m_Dynamic ? 0 : 1;
    m_Impl->serial = scene.impl().nextSerial++;
    m_Impl->owner.serial = m_Impl->serial;
    m_Impl->compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, m_Impl->compound.get());
    info.m_startWorldTransform = ToBt(desc.globalPose);
    info.m_friction = 0;
    info.m_restitution = 0;
    m_Impl->body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *m_Impl->body;
    body.setUserPointer(&m_Impl->owner);
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    if (m_Dynamic)
    {
        const NxBodyDesc& b = *desc.body;
        m_Mass = b.mass > 0 ? b.mass : 1.0f;
        m_Inertia = b.massSpaceInertia;
        m_CMassLocal = b.massLocalPose.t;
        m_LinearDamping = b.linearDamping;
        m_AngularDamping = b.angularDamping;
        m_MaxAngularVelocity = b.maxAngularVelocity;
        m_BodyFlags = b.flags;
        m_SolverIterations = b.solverIterationCount;
        body.setDamping(0, 0);
        body.setWorldTransform(ToBt(desc.globalPose) * btTransform(btMatrix3x3::getIdentity(), ToBt(m_CMassLocal)));
        body.setInterpolationWorldTransform(body.getWorldTransform());
        const float sleepLin = b.sleepLinearVelocity >= 0
                                   ? b.sleepLinearVelocity
                                   : std::sqrt(scene.getPhysicsSDK().getParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED));
        const float sleepAng = b.sleepAngularVelocity >= 0
                                   ? b.sleepAngularVelocity
                                   : std::sqrt(scene.getPhysicsSDK().getParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED));
        body.setSleepingThresholds(sleepLin, sleepAng);
    }
    for (const NxShapeDesc* shapeDesc : desc.shapes)
        m_Shapes.push_back(new NxShape(*this, *shapeDesc));
    scene.impl().world.addRigidBody(&body);
    rebuildShapes();
    if (m_Dynamic)
    {
        // Bullet files a body that was massless when added as asleep.
        if (!readBodyFlag(NX_BF_KINEMATIC))
            body.forceActivationState(ACTIVE_TAG);
        setLinearVelocity(desc.body->linearVelocity);
        setAngularVelocity(desc.body->angularVelocity);
        if (desc.body->wakeUpCounter <= 0)
            putToSleep();
    }
}

NxActor::~NxActor()
{
    NxScene::Impl& scene = m_Scene->impl();
    if (m_Impl->listedMove)
        std::erase(scene.pendingMoves, this);
    if (m_Impl->listedSmooth)
        std::erase(scene.pendingSmooth, this);
    if (m_Impl->listedTriggers)
        std::erase(scene.triggerActors, this);
    scene.iterationsChanged = true;
    scene.staticActors -= m_Dynamic ? 0 : 1;
    // The body may carry a shape's Bullet geometry itself: it leaves the world before the shapes go.
    m_Scene->impl().world.removeRigidBody(m_Impl->body.get());
    for (NxShape* shape : m_Shapes)
        delete shape;
}

void NxActor::rebuildShapes()
{
    auto compound = std::make_unique<btCompoundShape>();
    const btTransform toMassFrame(btMatrix3x3::getIdentity(), -ToBt(m_CMassLocal));
    btDiscreteDynamicsWorld& world = m_Scene->impl().world;
    m_Scene->impl().filterChanged = true; // groups, triggers or the kinematic flag may differ now
    uint32_t solidGroups = 0, triggerShapes = 0;
    for (NxShape* shape : m_Shapes)
    {
        NxShape::Impl& s = *shape->m_Impl;
        const bool trigger = IsTrigger(*shape->m_Desc);
        if (trigger && !s.triggerObject)
        {
            s.triggerObject = std::make_unique<btCollisionObject>();
            s.triggerOwner.actor = this;
            s.triggerOwner.triggerShape = shape;
            s.triggerObject->setUserPointer(&s.triggerOwner);
            s.triggerObject->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
            s.triggerObject->setActivationState(DISABLE_DEACTIVATION);
        }
        if (s.triggerObject)
        {
            world.removeCollisionObject(s.triggerObject.get());
            if (!trigger)
                s.triggerObject.reset();
        }
        if (trigger)
        {
            s.triggerObject->setCollisionShape(s.shape.get());
            s.triggerObject->setWorldTransform(ToBt(shape->getGlobalPose()) * NxGeometryOffset(*shape->m_Desc));
            world.addCollisionObject(s.triggerObject.get());
        }
        else if ((shape->m_Desc->shapeFlags & NX_SF_DISABLE_COLLISION) == 0 && shape->m_Desc->type != NX_SHAPE_WHEEL)
        {
            compound->addChildShape(toMassFrame * ToBt(shape->m_Desc->localPose) * NxGeometryOffset(*shape->m_Desc),
                                    s.shape.get());
            if (shape->m_Desc->group <= 31)
                solidGroups |= 1u << shape->m_Desc->group;
        }
        triggerShapes += trigger ? 1 : 0;
    }
    m_Impl->solidGroups = solidGroups;
    m_Impl->triggerShapes = triggerShapes;
    if ((triggerShapes != 0) != m_Impl->listedTriggers)
    {
        std::vector<NxActor*>& listed = m_Scene->impl().triggerActors;
        if (triggerShapes != 0)
            listed.push_back(this);
        else
            std::erase(listed, this);
        m_Impl->listedTriggers = triggerShapes != 0;
    }
    // One solid shape sitting on the centre of mass is the body's shape itself: a compound of one child
    // costs Bullet a child tree and a sub-algorithm per pair, for the same contacts.
    btCollisionShape* bodyShape = compound.get();
    if (compound->getNumChildShapes() == 1 && compound->getChildTransform(0) == btTransform::getIdentity())
        bodyShape = compound->getChildShape(0);
    btRigidBody& body = *m_Impl->body;
    // Re-adding files the body under the broad phase's static or dynamic set by its current flags and
    // drops the contact caches that named the old compound's children.
    world.removeRigidBody(&body);
    body.setCollisionShape(bodyShape);
    m_Impl->compound = std::move(compound);
    applyBodyFlags();
    world.addRigidBody(&body);
}

void NxActor::applyBodyFlags()
{
    btRigidBody& body = *m_Impl->body;
    if (!m_Dynamic)
        return;
    const bool kinematic = (m_BodyFlags & NX_BF_KINEMATIC) != 0;
    // setMassProps files the body as static or not; the kinematic flag goes on top.
    if (kinematic)
    {
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setActivationState(DISABLE_DEACTIVATION);
    }
    else
    {
        body.setMassProps(m_Mass, ToBt(m_Inertia));
        if (body.getActivationState() == DISABLE_DEACTIVATION)
        {
            body.forceActivationState(ACTIVE_TAG);
            body.setDeactivationTime(0);
        }
    }
    const int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(kinematic ? (flags | btCollisionObject::CF_KINEMATIC_OBJECT) : flags);
    const bool noGravity = (m_BodyFlags & NX_BF_DISABLE_GRAVITY) != 0 || kinematic;
    body.setFlags(noGravity ? (body.getFlags() | BT_DISABLE_WORLD_GRAVITY)
                            : (body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY));
    body.setGravity(noGravity ? btVector3(0, 0, 0) : ToBt(m_Scene->getGravity()));
    body.setLinearFactor(btVector3((m_BodyFlags & NX_BF_FROZEN_POS_X) ? 0 : 1,
                                   (m_BodyFlags & NX_BF_FROZEN_POS_Y) ? 0 : 1,
                                   (m_BodyFlags & NX_BF_FROZEN_POS_Z) ? 0 : 1));
    body.setAngularFactor(btVector3((m_BodyFlags & NX_BF_FROZEN_ROT_X) ? 0 : 1,
                                    (m_BodyFlags & NX_BF_FROZEN_ROT_Y) ? 0 : 1,
                                    (m_BodyFlags & NX_BF_FROZEN_ROT_Z) ? 0 : 1));
    body.updateInertiaTensor();
}

NxShape* NxActor::createShape(const NxShapeDesc& desc)
{
    if (!desc.isValid() || (m_Dynamic && (desc.type == NX_SHAPE_PLANE || desc.type == NX_SHAPE_HEIGHTFIELD)))
        return nullptr;
    NxShape* shape = new NxShape(*this, desc);
    m_Shapes.push_back(shape);
    rebuildShapes();
    return shape;
}

void NxActor::releaseShape(NxShape& shape)
{
    auto it = std::find(m_Shapes.begin(), m_Shapes.end(), &shape);
    if (it == m_Shapes.end())
        return;
    m_Shapes.erase(it);
    std::erase_if(m_Scene->impl().triggerPairs,
                  [&](const NxTriggerPair& p) { return p.first == &shape || p.second == &shape; });
    // The compound must stop pointing at the Bullet shape before it goes.
    std::unique_ptr<NxShape> owned(&shape);
    rebuildShapes();
}

// The actor's pose is the body's pose with the centre-of-mass offset taken off.
NxMat34 NxActor::getGlobalPose() const
{
    return ToNx(m_Impl->body->getWorldTransform() * btTransform(btMatrix3x3::getIdentity(), -ToBt(m_CMassLocal)));
}
NxVec3 NxActor::getGlobalPosition() const { return getGlobalPose().t; }
NxQuat NxActor::getGlobalOrientationQuat() const { return ToNx(m_Impl->body->getWorldTransform().getRotation()); }

// Poses, targets, mass properties, velocities and forces that are not finite are ignored: one NaN in the
// body's state spreads to its whole island on the next step.
void NxActor::setGlobalPose(const NxMat34& pose)
{
    if (!Finite(pose))
        return;
    btRigidBody& body = *m_Impl->body;
    const btTransform t = ToBt(pose) * btTransform(btMatrix3x3::getIdentity(), ToBt(m_CMassLocal));
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
    m_Impl->hasKinematicTarget = false;
    m_Scene->impl().world.updateSingleAabb(&body);
    for (NxShape* shape : m_Shapes)
        if (shape->m_Impl->triggerObject)
            shape->m_Impl->triggerObject->setWorldTransform(ToBt(shape->getGlobalPose()));
}
void NxActor::setGlobalPosition(const NxVec3& position)
{
    NxMat34 pose = getGlobalPose();
    pose.t = position;
    setGlobalPose(pose);
}
void NxActor::setGlobalOrientation(const NxMat33& rotation)
{
    NxMat34 pose = getGlobalPose();
    pose.M = rotation;
    setGlobalPose(pose);
}
void NxActor::setGlobalOrientationQuat(const NxQuat& rotation) { setGlobalOrientation(NxMat33FromQuat(rotation)); }

void NxActor::moveGlobalPose(const NxMat34& pose)
{
    if (!readBodyFlag(NX_BF_KINEMATIC) || !Finite(pose))
        return;
    m_Impl->kinematicTarget = ToBt(pose) * btTransform(btMatrix3x3::getIdentity(), ToBt(m_CMassLocal));
    m_Impl->hasKinematicTarget = true;
    if (!m_Impl->listedMove)
    {
        m_Impl->listedMove = true;
        m_Scene->impl().pendingMoves.push_back(this);
    }
}
// The pending kinematic target, or the current pose without one.
NxMat34 NxActor::targetOrCurrentPose() const
{
    return m_Impl->hasKinematicTarget
               ? ToNx(m_Impl->kinematicTarget * btTransform(btMatrix3x3::getIdentity(), -ToBt(m_CMassLocal)))
               : getGlobalPose();
}
void NxActor::moveGlobalPosition(const NxVec3& position)
{
    NxMat34 pose = targetOrCurrentPose();
    pose.t = position;
    moveGlobalPose(pose);
}
void NxActor::moveGlobalOrientation(const NxMat33& rotation)
{
    NxMat34 pose = targetOrCurrentPose();
    pose.M = rotation;
    moveGlobalPose(pose);
}
void NxActor::moveGlobalOrientationQuat(const NxQuat& rotation) { moveGlobalOrientation(NxMat33FromQuat(rotation)); }

void NxActor::setMass(float mass)
{
    if (!m_Dynamic || !Finite(mass) || !(mass > 0))
        return;
    m_Mass = mass;
    applyBodyFlags();
}

void NxActor::setMassSpaceInertiaTensor(const NxVec3& inertia)
{
    if (!m_Dynamic || !Finite(inertia))
        return;
    m_Inertia = inertia;
    applyBodyFlags();
}

void NxActor::setCMassOffsetLocalPosition(const NxVec3& offset)
{
    if (!m_Dynamic || !Finite(offset))
        return;
    const NxMat34 pose = getGlobalPose();
    m_CMassLocal = offset;
    setGlobalPose(pose);
    rebuildShapes();
}

bool NxActor::updateMassFromShapes(float density, float totalMass)
{
    if (!m_Dynamic)
        return false;
    // Solid shapes only, weighted by volume; inertia about the common centre by the parallel-axis rule
    // on each shape's principal moments (rotated shapes are treated by their local axes).
    float volume = 0;
    btVector3 centre(0, 0, 0);
    for (NxShape* shape : m_Shapes)
    {
        if (IsTrigger(*shape->m_Desc))
            continue;
        float v = ShapeVolume(*shape->m_Desc);
        volume += v;
        centre += ToBt(shape->m_Desc->localPose.t) * v;
    }
    // Shapes too large for a float volume give no mass distribution rather than a NaN one.
    if (!(volume > 0) || !Finite(volume))
        return false;
    centre /= volume;
    const float mass = density > 0 ? density * volume : totalMass;
    if (!Finite(mass) || !Finite(ToNx(centre)))
        return false;
    btVector3 inertia(0, 0, 0);
    for (NxShape* shape : m_Shapes)
    {
        if (IsTrigger(*shape->m_Desc))
            continue;
        const float shapeVolume = ShapeVolume(*shape->m_Desc);
        // Shapes without volume (triangle meshes) add neither mass nor inertia.
        if (!(shapeVolume > 0))
            continue;
        const float shapeMass = mass * shapeVolume / volume;
        btVector3 local;
        shape->m_Impl->shape->calculateLocalInertia(shapeMass, local);
        const btVector3 d = ToBt(shape->m_Desc->localPose.t) - centre;
        inertia += local + shapeMass * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                                                 d.x() * d.x() + d.y() * d.y());
    }
    if (!Finite(ToNx(inertia)))
        return false;
    m_Mass = mass;
    m_Inertia = ToNx(inertia);
    setCMassOffsetLocalPosition(ToNx(centre));
    applyBodyFlags();
    return true;
}

void NxActor::setLinearVelocity(const NxVec3& velocity)
{
    if (!m_Dynamic || !Finite(velocity))
        return;
    m_Impl->body->setLinearVelocity(ToBt(velocity) * m_Impl->body->getLinearFactor());
    wakeUp();
}
void NxActor::setAngularVelocity(const NxVec3& velocity)
{
    if (!m_Dynamic || !Finite(velocity))
        return;
    m_Impl->body->setAngularVelocity(ToBt(velocity) * m_Impl->body->getAngularFactor());
    wakeUp();
}
NxVec3 NxActor::getLinearVelocity() const { return ToNx(m_Impl->body->getLinearVelocity()); }
NxVec3 NxActor::getAngularVelocity() const { return ToNx(m_Impl->body->getAngularVelocity()); }

void NxActor::applyForce(const NxVec3& value, NxForceMode mode, bool torque, bool wakeup)
{
    if (!m_Dynamic || readBodyFlag(NX_BF_KINEMATIC) || !Finite(value))
        return;
    btRigidBody& body = *m_Impl->body;
    const btVector3 v = ToBt(value);
    switch (mode)
    {
    case NX_FORCE:
        torque ? body.applyTorque(v) : body.applyCentralForce(v);
        break;
    case NX_ACCELERATION:
        if (torque)
            body.applyTorque(body.getInvInertiaTensorWorld().inverse() * v);
        else
            body.applyCentralForce(v * m_Mass);
        break;
    case NX_IMPULSE:
        torque ? body.applyTorqueImpulse(v) : body.applyCentralImpulse(v);
        break;
    case NX_VELOCITY_CHANGE:
        if (torque)
            body.setAngularVelocity(body.getAngularVelocity() + v * body.getAngularFactor());
        else
            body.setLinearVelocity(body.getLinearVelocity() + v * body.getLinearFactor());
        break;
    // Spread over the next step: applied as a force of value / step by the scene's tick.
    case NX_SMOOTH_IMPULSE:
        (torque ? m_Impl->smoothTorque : m_Impl->smoothForce) += v;
        break;
    case NX_SMOOTH_VELOCITY_CHANGE:
        if (torque)
            m_Impl->smoothTorque += body.getInvInertiaTensorWorld().inverse() * v;
        else
            m_Impl->smoothForce += v * m_Mass;
        break;
    }
    if ((mode == NX_SMOOTH_IMPULSE || mode == NX_SMOOTH_VELOCITY_CHANGE) && !m_Impl->listedSmooth)
    {
        m_Impl->listedSmooth = true;
        m_Scene->impl().pendingSmooth.push_back(this);
    }
    if (wakeup)
        wakeUp();
}

void NxActor::addForce(const NxVec3& force, NxForceMode mode, bool wakeup) { applyForce(force, mode, false, wakeup); }
void NxActor::addTorque(const NxVec3& torque, NxForceMode mode, bool wakeup) { applyForce(torque, mode, true, wakeup); }
void NxActor::addLocalForce(const NxVec3& force, NxForceMode mode, bool wakeup)
{
    applyForce(ToNx(m_Impl->body->getWorldTransform().getBasis() * ToBt(force)), mode, false, wakeup);
}
void NxActor::addLocalTorque(const NxVec3& torque, NxForceMode mode, bool wakeup)
{
    applyForce(ToNx(m_Impl->body->getWorldTransform().getBasis() * ToBt(torque)), mode, true, wakeup);
}

void NxActor::setSolverIterationCount(NxU32 count)
{
    m_SolverIterations = count;
    m_Scene->impl().iterationsChanged = true;
}

void NxActor::wakeUp(float)
{
    if (!m_Dynamic || readBodyFlag(NX_BF_KINEMATIC))
        return;
    m_Impl->body->activate(true);
}

void NxActor::putToSleep()
{
    if (!m_Dynamic || readBodyFlag(NX_BF_KINEMATIC))
        return;
    btRigidBody& body = *m_Impl->body;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(ISLAND_SLEEPING);
}

bool NxActor::isSleeping() const
{
    return !m_Dynamic || (!readBodyFlag(NX_BF_KINEMATIC) && m_Impl->body->getActivationState() == ISLAND_SLEEPING);
}

void NxActor::raiseBodyFlag(NxBodyFlag flag)
{
    m_BodyFlags |= flag;
    flag == NX_BF_KINEMATIC ? rebuildShapes() : applyBodyFlags();
}
void NxActor::clearBodyFlag(NxBodyFlag flag)
{
    m_BodyFlags &= ~static_cast<NxU32>(flag);
    if (flag == NX_BF_KINEMATIC)
    {
        m_Impl->hasKinematicTarget = false;
        rebuildShapes();
    }
    else
        applyBodyFlags();
}

bool NxActor::saveBodyToDesc(NxBodyDesc& desc) const
{
    if (!m_Dynamic)
        return false;
    desc.massLocalPose = NxMat34();
    desc.massLocalPose.t = m_CMassLocal;
    desc.massSpaceInertia = m_Inertia;
    desc.mass = m_Mass;
    desc.linearVelocity = getLinearVelocity();
    desc.angularVelocity = getAngularVelocity();
    desc.wakeUpCounter = isSleeping() ? 0.0f : 0.4f;
    desc.linearDamping = m_LinearDamping;
    desc.angularDamping = m_AngularDamping;
    desc.maxAngularVelocity = m_MaxAngularVelocity;
    desc.flags = m_BodyFlags;
    desc.solverIterationCount = m_SolverIterations;
    return true;
}

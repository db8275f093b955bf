// The SDK and its scenes over Bullet: parameters, materials and their combination, the shape-group table,
// one step per simulate/fetchResults, and the trigger and contact reports gathered after the step.
//
// Rules kept:
// - `simulate(dt)` queues one step; `fetchResults` runs exactly it (`stepSimulation(dt, 0, dt)`: no sub-stepping, no
//   interpolation) and calls the callbacks on the calling thread; `simulate(0)` runs collision detection only, so
//   reports continue while time stands still. Before Bullet's step: kinematic targets, damping, the angular clamp
//   and trigger objects moved to their actors; the tick callback only adds smooth forces, after gravity. The
//   solver's iterations (the largest of the actors', at least 10) are found again only when they or the actors
//   change.
// - The 32x32 group table filters in the broad phase and again on every pair after something it reads changed (a
//   change acts at once and a filtered pair loses its contacts); a step that refused none skips the next ones' pass.
// - Contacts: actor pairs closer than the skin width (0.025) are compared with the last step (start, touch, end,
//   masked by the groups' pair flags), ordered by actor creation so reports are deterministic; the normal points
//   from the second actor to the first; forces are impulses divided by the step; what reports is decided for the
//   whole step before the first callback. A scene at rest keeps its pairs without walking them.
// - Triggers: (trigger shape, other shape) pairs give enter, stay, leave as the shape's flags ask; trigger against
//   trigger and static against static are never tested; pairs with no awake body report nothing.
// - Materials: friction and restitution are combined by the materials' combine modes (the larger mode wins when they
//   differ), not Bullet's product; static friction below 0.01 m/s tangential speed, dynamic above; restitution only
//   above the bounce threshold; index 0 is the default material and cannot be released.
// - Sleeping uses Bullet's islands with the SDK's sleep velocities and a wake counter of 0.4 s.
#include <algorithm>
#include <cmath>

#include "Platform/Physics/NxBullet.h"

namespace
{
// Shapes closer than this count as touching for contact reports (the kit's default skin width).
constexpr float kTouchDistance = 0.025f;
// Below this tangential speed at a contact point, static friction holds instead of dynamic friction.
constexpr float kStaticFrictionSpeed = 0.01f;

bool IsSimulated(const NxActor& actor) { return actor.isDynamic() && !actor.readBodyFlag(NX_BF_KINEMATIC); }
// isDynamic() && !isSleeping(), inline: the report gathering asks it for every pair on every step.
bool IsAwake(NxActor& actor)
{
    return actor.isDynamic() &&
           (actor.readBodyFlag(NX_BF_KINEMATIC) || actor.impl().body->getActivationState() != ISLAND_SLEEPING);
}

const NxMaterialDesc& MaterialOf(const NxShape& shape)
{
    NxScene& scene = shape.getActor().getScene();
    NxMaterial* material = scene.getMaterialFromIndex(shape.getMaterial());
    if (material == nullptr)
        material = scene.getMaterialFromIndex(0);
    return material->desc();
}

// The kit's shape behind a wrapper: a triangle of a height field is met through the field's wrapper.
NxShape* ShapeOfWrapper(const btCollisionObjectWrapper* w)
{
    auto* shape = static_cast<NxShape*>(w->getCollisionShape()->getUserPointer());
    if (shape == nullptr && w->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE &&
        w->m_parent != nullptr && w->m_parent->getCollisionShape()->getShapeType() == TERRAIN_SHAPE_PROXYTYPE)
        shape = static_cast<NxShape*>(w->m_parent->getCollisionShape()->getUserPointer());
    return shape;
}

// Bullet meets a body near the edge between two triangles of a height field on that edge (or vertex) too,
// with a normal leaning off the surface: on a flat or hollow stretch that contact would push a resting ball
// sideways and set it rolling. Such a contact is dropped when the field just beyond the edge, on the body's
// side, is not lower than this triangle's plane carried on (a flat or hollow edge, where the body meets the
// next triangle's face instead); on a ridge it stays. A dropped point is moved a metre apart along its
// normal, so the manifold's refresh removes it before the solver sees it.
void DropInnerHeightFieldEdgeContact(btManifoldPoint& cp, const btCollisionObjectWrapper* triangle, bool triangleIsA)
{
    if (triangle->getCollisionShape()->getShapeType() != TRIANGLE_SHAPE_PROXYTYPE || triangle->m_parent == nullptr ||
        triangle->m_parent->getCollisionShape()->getShapeType() != TERRAIN_SHAPE_PROXYTYPE)
        return;
    const NxShape* field = ShapeOfWrapper(triangle);
    if (field == nullptr || field->getType() != NX_SHAPE_HEIGHTFIELD)
        return;
    const auto& shape = *static_cast<const btTriangleShape*>(triangle->getCollisionShape());
    const btTransform& world = triangle->getWorldTransform();
    const btVector3 v0 = world * shape.m_vertices1[0];
    btVector3 face = (world * shape.m_vertices1[1] - v0).cross(world * shape.m_vertices1[2] - v0);
    if (face.length2() < 1e-20f)
        return;
    face.normalize();
    // The normal pointing from the field towards the body.
    const btVector3 towardsBody = triangleIsA ? -cp.m_normalWorldOnB : cp.m_normalWorldOnB;
    if (face.dot(towardsBody) < 0)
        face = -face;
    const float along = face.dot(towardsBody);
    if (along > 1 - 1e-4f)
        return; // a face contact
    btVector3 sideways = towardsBody - face * along;
    if (sideways.length2() < 1e-12f)
        return;
    sideways.normalize();
    const btVector3 onField = triangleIsA ? cp.m_positionWorldOnA : cp.m_positionWorldOnB;
    const auto& desc = static_cast<const NxHeightFieldShapeDesc&>(field->desc());
    const btTransform fieldPose = ToBt(field->getGlobalPose());
    const float reach = 1e-3f * std::min(desc.rowScale, desc.columnScale);
    const btVector3 probe = fieldPose.invXform(onField + sideways * reach);
    float surface = 0;
    if (!NxHeightFieldSurfaceHeight(desc, probe.x(), probe.z(), surface))
        return;
    // This triangle's plane at the probe, in the field's frame.
    const btVector3 up = fieldPose.getBasis().transpose() * face;
    const btVector3 corner = fieldPose.invXform(v0);
    if (std::fabs(up.y()) < 1e-6f)
        return;
    const float plane = corner.y() - (up.x() * (probe.x() - corner.x()) + up.z() * (probe.z() - corner.z())) / up.y();
    if (surface < plane - 1e-4f * reach)
        return; // a ridge
    if (triangleIsA)
    {
        cp.m_positionWorldOnA = cp.m_positionWorldOnB + cp.m_normalWorldOnB;
        cp.m_localPointA = triangle->getCollisionObject()->getWorldTransform().invXform(cp.m_positionWorldOnA);
    }
    else
    {
        cp.m_positionWorldOnB = cp.m_positionWorldOnA - cp.m_normalWorldOnB;
        cp.m_localPointB = triangle->getCollisionObject()->getWorldTransform().invXform(cp.m_positionWorldOnB);
    }
    cp.m_distance1 = 1;
}

// Sets the pair's friction and restitution by the two materials' combine modes, in place of Bullet's own
// combination (a product). Called by Bullet for every contact point it adds or refreshes.
bool NxContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                    const btCollisionObjectWrapper* w1, int, int)
{
    DropInnerHeightFieldEdgeContact(cp, w0, true);
    DropInnerHeightFieldEdgeContact(cp, w1, false);
    NxShape* shape0 = ShapeOfWrapper(w0);
    NxShape* shape1 = ShapeOfWrapper(w1);
    if (shape0 == nullptr || shape1 == nullptr)
        return false;
    const NxMaterialDesc& m0 = MaterialOf(*shape0);
    const NxMaterialDesc& m1 = MaterialOf(*shape1);
    const NxPhysicsSDK& sdk = shape0->getActor().getScene().getPhysicsSDK();

    const btRigidBody* b0 = btRigidBody::upcast(w0->getCollisionObject());
    const btRigidBody* b1 = btRigidBody::upcast(w1->getCollisionObject());
    btVector3 v0 =
        b0 ? b0->getVelocityInLocalPoint(cp.getPositionWorldOnA() - b0->getCenterOfMassPosition()) : btVector3(0, 0, 0);
    btVector3 v1 =
        b1 ? b1->getVelocityInLocalPoint(cp.getPositionWorldOnB() - b1->getCenterOfMassPosition()) : btVector3(0, 0, 0);
    const btVector3 relative = v0 - v1;
    const btVector3 tangential = relative - cp.m_normalWorldOnB * relative.dot(cp.m_normalWorldOnB);
    const bool sliding = tangential.length() > kStaticFrictionSpeed;

    float friction = 0;
    if (((m0.flags | m1.flags) & NX_MF_DISABLE_FRICTION) == 0)
    {
        friction = sliding ? NxCombineMaterialValues(m0.dynamicFriction, m0.frictionCombineMode, m1.dynamicFriction,
                                                     m1.frictionCombineMode) *
                                 sdk.getParameter(NX_DYN_FRICT_SCALING)
                           : NxCombineMaterialValues(m0.staticFriction, m0.frictionCombineMode, m1.staticFriction,
                                                     m1.frictionCombineMode) *
                                 sdk.getParameter(NX_STA_FRICT_SCALING);
    }
    cp.m_combinedFriction = std::max(friction, 0.0f);
    cp.m_combinedRestitution =
        NxCombineMaterialValues(m0.restitution, m0.restitutionCombineMode, m1.restitution, m1.restitutionCombineMode);
    return false;
}

// The kit's damping and angular clamp of a simulated body before a step of timeStep seconds: velocity
// scaled by 1 - damping x step (never reversed), angular velocity clamped to the body's or the SDK's
// maximum. Runs before Bullet's step: nothing of Bullet's step before its tick callback reads or changes a
// simulated body's velocity.
void DampBody(const NxActor& actor, btRigidBody& body, float timeStep, float maxAngular)
{
    body.setLinearVelocity(body.getLinearVelocity() * std::max(0.0f, 1.0f - actor.getLinearDamping() * timeStep));
    btVector3 w = body.getAngularVelocity() * std::max(0.0f, 1.0f - actor.getAngularDamping() * timeStep);
    const float limit = actor.getMaxAngularVelocity() >= 0 ? actor.getMaxAngularVelocity() : maxAngular;
    if (limit > 0 && w.length() > limit)
        w *= limit / w.length();
    body.setAngularVelocity(w);
}

void MoveTriggers(NxActor& actor)
{
    for (NxU32 s = 0; s < actor.getNbShapes(); ++s)
    {
        NxShape& shape = *actor.getShapes()[s];
        if (shape.impl().triggerObject)
            shape.impl().triggerObject->setWorldTransform(ToBt(shape.getGlobalPose()) * NxGeometryOffset(shape.desc()));
    }
}

// Bullet's tick callback: the smooth forces and torques of the actors the walk before the step listed.
void PreTick(btDynamicsWorld* world, btScalar timeStep)
{
    auto* scene = static_cast<NxScene*>(world->getWorldUserInfo());
    NxJointsApplySprings(scene->impl().joints);
    if (!scene->impl().wheels.empty())
        NxWheelsApplyForces(*scene, timeStep);
    for (NxActor* actor : scene->impl().smoothActors)
    {
        NxActor::Impl& a = actor->impl();
        a.body->applyCentralForce(a.smoothForce / timeStep);
        a.body->applyTorque(a.smoothTorque / timeStep);
        a.smoothForce.setZero();
        a.smoothTorque.setZero();
    }
}

NxShape* ShapeOfContact(const btCollisionObject* object, int childIndex)
{
    auto* owner = static_cast<NxBulletOwner*>(object->getUserPointer());
    if (owner->triggerShape != nullptr)
        return owner->triggerShape;
    if (!object->getCollisionShape()->isCompound())
        return static_cast<NxShape*>(object->getCollisionShape()->getUserPointer());
    const auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes())
        childIndex = 0;
    if (compound->getNumChildShapes() == 0)
        return nullptr;
    return static_cast<NxShape*>(compound->getChildShape(childIndex)->getUserPointer());
}
} // namespace

float NxCombineMaterialValues(float a, NxCombineMode modeA, float b, NxCombineMode modeB)
{
    switch (std::max(modeA, modeB))
    {
    case NX_CM_AVERAGE:
        return (a + b) * 0.5f;
    case NX_CM_MIN:
        return std::min(a, b);
    case NX_CM_MULTIPLY:
        return a * b;
    case NX_CM_MAX:
        return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

bool NxShapesMayCollide(const NxScene& scene, const NxShape& a, const NxShape& b)
{
    return scene.getGroupCollisionFlag(a.getGroup(), b.getGroup());
}

namespace
{
// The groups of a trigger object's shape, or of an actor body's solid shapes.
uint32_t ShapeGroups(const NxBulletOwner& owner)
{
    if (owner.triggerShape != nullptr)
    {
        const NxCollisionGroup group = owner.triggerShape->getGroup();
        return group <= 31 ? 1u << group : 0u;
    }
    return owner.actor->impl().solidGroups;
}

// Whether two Bullet objects of this layer are tested against each other at all.
bool ObjectsMayCollide(const NxScene& scene, const btCollisionObject* b0, const btCollisionObject* b1)
{
    auto* o0 = static_cast<NxBulletOwner*>(b0->getUserPointer());
    auto* o1 = static_cast<NxBulletOwner*>(b1->getUserPointer());
    if (o0 == nullptr || o1 == nullptr || o0->actor == o1->actor)
        return false;
    const bool trigger0 = o0->triggerShape != nullptr, trigger1 = o1->triggerShape != nullptr;
    // Triggers report against any body, kinematic ones included (two triggers meet when one of them is on a
    // body, as a strike box on a kinematic body meets a kinematic figure's trigger); solids need a simulated
    // body.
    if (trigger0 || trigger1)
    {
        if (!o0->actor->isDynamic() && !o1->actor->isDynamic())
            return false;
    }
    else if (!IsSimulated(*o0->actor) && !IsSimulated(*o1->actor))
        return false;
    // Bodies linked by a joint without its collision flag do not collide.
    else if (!b0->checkCollideWith(b1))
        return false;
    // An actor pair collides when some pair of their shapes does by the group table: the groups one side's
    // shapes collide with, against the groups of the other side's shapes.
    uint32_t groups0 = ShapeGroups(*o0), reach = 0;
    const uint32_t groups1 = ShapeGroups(*o1);
    for (; groups0 != 0; groups0 &= groups0 - 1)
        reach |= scene.groupCollisionMask(static_cast<NxCollisionGroup>(__builtin_ctz(groups0)));
    return (reach & groups1) != 0;
}

// The filter again for pairs the broad phase already holds, so that a group-table change acts at once; a
// pair that no longer collides loses its contacts.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info)
{
    const auto* b0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // Bullet does nothing with a pair of two inactive objects; while nothing the filter reads has changed,
    // the filter answers as it did when it last saw the pair (whose contacts it cleared then if it refused
    // it), so such a pair needs no filtering either.
    auto& kit = static_cast<NxScene::Impl::Dispatcher&>(dispatcher);
    if (!kit.filterEveryPair)
    {
        if (!b0->isActive() && !b1->isActive())
            return;
        // Nothing the filter reads has changed and it refused no pair then: this pair passes.
        if (kit.refusedPairs == 0)
        {
            btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
            return;
        }
    }
    if (!ObjectsMayCollide(*kit.scene, b0, b1))
    {
        if (kit.filterEveryPair)
            ++kit.refusedPairs;
        if (pair.m_algorithm != nullptr)
        {
            btManifoldArray manifolds;
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i)
                manifolds[i]->clearManifold();
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}
} // namespace

bool NxScene::Impl::OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const
{
    return ObjectsMayCollide(*scene, static_cast<btCollisionObject*>(proxy0->m_clientObject),
                             static_cast<btCollisionObject*>(proxy1->m_clientObject));
}

// ---- NxScene

NxScene::NxScene(NxPhysicsSDK& sdk, const NxSceneDesc& desc)
    : m_SDK(&sdk), m_Gravity(desc.gravity), m_Impl(std::make_unique<Impl>())
{
    std::fill(std::begin(m_GroupCollision), std::end(m_GroupCollision), 0xFFFFFFFFu);
    m_Impl->filter.scene = this;
    m_Impl->dispatcher.scene = this;
    m_Impl->world.getPairCache()->setOverlapFilterCallback(&m_Impl->filter);
    m_Impl->world.setInternalTickCallback(&PreTick, this, true);
    m_Impl->dispatcher.setNearCallback(&NearCallback);
    m_Impl->world.setGravity(ToBt(m_Gravity));
    m_Materials.push_back(std::unique_ptr<NxMaterial>(new NxMaterial(0)));
}

NxScene::~NxScene()
{
    for (NxCloth* cloth : m_Impl->cloths)
        delete cloth;
    m_Impl->cloths.clear();
    for (NxJoint* joint : m_Impl->joints)
        delete joint;
    m_Impl->joints.clear();
    for (NxActor* actor : m_Actors)
        delete actor;
}

// A gravity, a step or a parameter that is not finite is ignored: it would reach every body.
void NxScene::setGravity(const NxVec3& gravity)
{
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z))
        return;
    m_Gravity = gravity;
    m_Impl->world.setGravity(ToBt(gravity));
}

// Every simulate is one step of the time it is given (the engine's fixed step): there is no timing to keep.
void NxScene::setTiming(float, NxU32, NxTimeStepMethod) {}

// What the kit does before a step of timeStep seconds (0: collision detection only): the pending kinematic
// targets placed (Bullet takes the velocity that reaches them), the damping and angular clamp of every
// moving simulated body, the trigger shapes moved to their actors, and the list of actors whose smooth
// force or torque goes on at the tick callback, after gravity, as the forces add up in that order. A body
// at rest (every sleeping one) has nothing to damp or clamp, so only the lists and the moving bodies are
// visited: Bullet's own array of non-static bodies holds every simulated one.
void NxScene::prepareStep(float timeStep)
{
    Impl& impl = *m_Impl;
    for (NxActor* actor : impl.pendingMoves)
    {
        NxActor::Impl& a = actor->impl();
        if (a.hasKinematicTarget)
        {
            a.body->setWorldTransform(a.kinematicTarget);
            a.hasKinematicTarget = false;
        }
        a.listedMove = false;
    }
    impl.pendingMoves.clear();

    impl.smoothActors.clear();
    size_t kept = 0;
    for (NxActor* actor : impl.pendingSmooth)
    {
        NxActor::Impl& a = actor->impl();
        if (a.smoothForce.isZero() && a.smoothTorque.isZero())
        {
            a.listedSmooth = false;
            continue;
        }
        if (timeStep > 0 && IsSimulated(*actor))
            impl.smoothActors.push_back(actor);
        impl.pendingSmooth[kept++] = actor;
    }
    impl.pendingSmooth.resize(kept);

    const float maxAngular = m_SDK->getParameter(NX_MAX_ANGULAR_VELOCITY);
    btAlignedObjectArray<btRigidBody*>& bodies = impl.world.getNonStaticRigidBodies();
    bool allAsleep = true;
    for (int i = 0; i < bodies.size(); ++i)
    {
        btRigidBody& body = *bodies[i];
        allAsleep = allAsleep && body.getActivationState() == ISLAND_SLEEPING;
        if (timeStep <= 0 || (body.getLinearVelocity().isZero() && body.getAngularVelocity().isZero()))
            continue;
        const NxActor& actor = *static_cast<NxBulletOwner*>(body.getUserPointer())->actor;
        if (IsSimulated(actor))
            DampBody(actor, body, timeStep, maxAngular);
    }
    // Every collision object is a static actor's body or one of those, so none is kinematic or a trigger;
    // and the group table, which decides which points touch, is as it was.
    impl.quietStep = allAsleep && !impl.filterChanged && impl.triggerActors.empty() &&
                     static_cast<size_t>(impl.world.getNumCollisionObjects()) ==
                         static_cast<size_t>(bodies.size()) + impl.staticActors;

    for (NxActor* actor : impl.triggerActors)
        MoveTriggers(*actor);
}

void NxScene::simulate(float elapsedTime)
{
    m_PendingStep = std::isfinite(elapsedTime) ? std::max(elapsedTime, 0.0f) : 0.0f;
}

bool NxScene::fetchResults(NxU32, bool)
{
    if (m_PendingStep < 0)
        return false;
    const float step = m_PendingStep;
    m_PendingStep = -1;
    btContactSolverInfo& info = m_Impl->world.getSolverInfo();
    info.m_restitutionVelocityThreshold = std::max(0.0f, -m_SDK->getParameter(NX_BOUNCE_THRESHOLD));
    Impl& impl = *m_Impl;
    if (impl.iterationsChanged)
    {
        int iterations = 1;
        for (NxActor* actor : m_Actors)
            if (actor->isDynamic())
                iterations = std::max<int>(iterations, static_cast<int>(actor->getSolverIterationCount()));
        impl.iterations = std::max(iterations, 10);
        impl.iterationsChanged = false;
    }
    info.m_numIterations = impl.iterations;
    prepareStep(step);
    m_Impl->dispatcher.filterEveryPair = m_Impl->filterChanged;
    if (m_Impl->filterChanged)
        m_Impl->dispatcher.refusedPairs = 0;
    m_Impl->filterChanged = false;
    m_Impl->stepSeconds = step;
    if (step > 0)
    {
        NxJointsBeforeStep(m_Impl->joints, step);
        m_Impl->world.stepSimulation(step, 0, step);
        NxClothsStep(*this, step);
    }
    else
        m_Impl->world.performDiscreteCollisionDetection();
    gatherReports();
    if (step > 0)
        breakJoints(step);
    return true;
}

namespace
{
constexpr uint32_t kNoPair = 0xFFFFFFFFu;
// Per pair of the last step: not met by this step's manifolds, met with an awake body, met with none.
constexpr uint8_t kNotSeen = 0, kSeenAwake = 1, kSeenAsleep = 2;

template <class Pair>
ptrdiff_t IndexOfPair(const std::vector<Pair>& sorted, const NxPairKey& key)
{
    auto it = std::lower_bound(sorted.begin(), sorted.end(), key,
                               [](const Pair& p, const NxPairKey& k) { return p.key < k; });
    return it != sorted.end() && it->key == key ? it - sorted.begin() : -1;
}

template <class Pair>
void SortUniqueByKey(std::vector<Pair>& pairs)
{
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.key < b.key; });
    pairs.erase(std::unique(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.key == b.key; }),
                pairs.end());
}
// Contact points count when closer than the touch distance and their shapes may collide by the group table.
bool IsTouchingPoint(const NxScene& scene, const btCollisionObject* body0, const btCollisionObject* body1,
                     const btManifoldPoint& point)
{
    if (point.getDistance() > kTouchDistance)
        return false;
    NxShape* s0 = ShapeOfContact(body0, point.m_index0);
    NxShape* s1 = ShapeOfContact(body1, point.m_index1);
    return s0 == nullptr || s1 == nullptr || NxShapesMayCollide(scene, *s0, *s1);
}
} // namespace

namespace
{
// Whether the dispatcher holds the manifolds the last step at rest left (Impl::sleepingWorld).
bool SameManifolds(NxScene::Impl& impl)
{
    return static_cast<size_t>(impl.dispatcher.getNumManifolds()) == impl.sleepingManifolds.size() &&
           std::equal(impl.sleepingManifolds.begin(), impl.sleepingManifolds.end(),
                      impl.dispatcher.getInternalManifoldPointer());
}
} // namespace

// The pairs touching now are compared with the last step's, both kept sorted by their keys, so the reports
// come in creation order whatever Bullet's manifold order. Which pairs report what is decided for the whole
// step before the first callback runs.
void NxScene::gatherReports()
{
    Impl& impl = *m_Impl;
    if (impl.sleepingWorld && impl.quietStep && SameManifolds(impl))
        return;
    impl.sleepingWorld = false;
    const float invStep = impl.stepSeconds > 0 ? 1.0f / impl.stepSeconds : 0.0f;
    const std::vector<NxTouchingPair>& before = impl.touching;
    impl.manifolds.clear();
    impl.fresh.clear();
    impl.nextTriggers.clear();
    impl.seen.assign(before.size(), kNotSeen);
    // Per manifold: its bodies, its pair's key and the index of that pair among the last step's (kNoPair
    // when it has none).
    const int manifoldCount = impl.dispatcher.getNumManifolds();
    impl.manifoldPairs.resize(static_cast<size_t>(manifoldCount));
    bool everyManifoldAsleep = true;

    for (int m = 0; m < manifoldCount; ++m)
    {
        btPersistentManifold& manifold = *impl.dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject* body0 = manifold.getBody0();
        const btCollisionObject* body1 = manifold.getBody1();
        Impl::ManifoldHint& found = impl.manifoldPairs[m];
        // A pair with no awake body that touched before keeps touching whatever its points say. Its
        // manifold usually sits where it sat, with the hint it left then (trigger objects never sleep, so
        // a sleeping pair is two actors').
        const bool asleep = !NxBodyAwake(*body0) && !NxBodyAwake(*body1);
        everyManifoldAsleep = everyManifoldAsleep && asleep;
        if (asleep && static_cast<size_t>(m) < impl.manifoldHints.size())
        {
            const Impl::ManifoldHint& hint = impl.manifoldHints[m];
            if (hint.body0 == body0 && hint.body1 == body1 && hint.pair < before.size() &&
                before[hint.pair].key == hint.key)
            {
                found = hint;
                impl.seen[hint.pair] = kSeenAsleep;
                continue;
            }
        }
        found = Impl::ManifoldHint{body0, body1, {}, kNoPair};
        auto* o0 = static_cast<NxBulletOwner*>(body0->getUserPointer());
        auto* o1 = static_cast<NxBulletOwner*>(body1->getUserPointer());
        if (o0->triggerShape != nullptr || o1->triggerShape != nullptr)
        {
            // Two triggers: the one made first reports, so that the pair does not depend on Bullet's order.
            const bool first = o0->triggerShape != nullptr && (o1->triggerShape == nullptr || o0->serial < o1->serial);
            NxShape* trigger = first ? o0->triggerShape : o1->triggerShape;
            for (int p = 0; p < manifold.getNumContacts(); ++p)
            {
                const btManifoldPoint& point = manifold.getContactPoint(p);
                if (point.getDistance() > 0)
                    continue;
                NxShape* other = first ? ShapeOfContact(body1, point.m_index1) : ShapeOfContact(body0, point.m_index0);
                if (other == nullptr || !NxShapesMayCollide(*this, *trigger, *other))
                    continue;
                impl.nextTriggers.push_back({{trigger->impl().serial, other->impl().serial}, trigger, other});
            }
            continue;
        }
        // Actor pairs in creation order, so that reports do not depend on Bullet's pair order.
        const bool swap = o0->serial > o1->serial;
        NxActor* a0 = swap ? o1->actor : o0->actor;
        NxActor* a1 = swap ? o0->actor : o1->actor;
        const NxPairKey key{std::min(o0->serial, o1->serial), std::max(o0->serial, o1->serial)};
        found.key = key;
        // Where the pair was last step, by the hint this manifold left then.
        auto lastIndex = [&]() -> ptrdiff_t
        {
            if (static_cast<size_t>(m) < impl.manifoldHints.size())
            {
                const uint32_t hint = impl.manifoldHints[m].pair;
                if (hint < before.size() && before[hint].key == key)
                    return hint;
            }
            return IndexOfPair(before, key);
        };
        ptrdiff_t known = asleep ? lastIndex() : -1;
        if (known >= 0)
        {
            impl.seen[known] = kSeenAsleep;
            found.pair = static_cast<uint32_t>(known);
            continue;
        }
        bool touches = false;
        for (int p = 0; p < manifold.getNumContacts() && !touches; ++p)
            touches = IsTouchingPoint(*this, body0, body1, manifold.getContactPoint(p));
        if (!touches)
            continue;
        impl.manifolds.push_back({key, m, swap});
        if (!asleep)
            known = lastIndex();
        if (known >= 0)
        {
            impl.seen[known] = asleep ? kSeenAsleep : kSeenAwake;
            found.pair = static_cast<uint32_t>(known);
        }
        else
            impl.fresh.push_back({key, a0, a1});
    }

    // Contact reports: start, touch and end by comparing with the last step. Pairs with no awake body keep
    // their state and report nothing, as sleeping pairs are not tested.
    SortUniqueByKey(impl.fresh);
    impl.touchReports.clear();
    impl.endReports.clear();
    // Nothing new and every pair met again with no awake body (a scene at rest): the pairs, their order and
    // the manifolds' places stay as they are, and nothing reports.
    const bool atRest = impl.fresh.empty() &&
                        std::all_of(impl.seen.begin(), impl.seen.end(), [](uint8_t s) { return s == kSeenAsleep; });
    if (atRest)
        impl.manifoldHints.swap(impl.manifoldPairs);
    else
    {
        impl.nextTouching.clear();
        impl.lastToNext.assign(before.size(), kNoPair);
        const bool report = m_ContactReport != nullptr;
        for (size_t i = 0, j = 0; i < before.size() || j < impl.fresh.size();)
        {
            // Keys met for the first time are never among the last step's.
            if (j == impl.fresh.size() || (i < before.size() && before[i].key < impl.fresh[j].key))
            {
                const NxTouchingPair& pair = before[i];
                // The manifold pass already knows whether a pair it met has an awake body.
                const bool asleep = impl.seen[i] != kNotSeen ? impl.seen[i] == kSeenAsleep
                                                             : !IsAwake(*pair.first) && !IsAwake(*pair.second);
                // A sleeping pair reports nothing: its group flags are not needed.
                const NxU32 flags = report && !asleep
                                        ? getActorGroupPairFlags(pair.first->getGroup(), pair.second->getGroup())
                                        : 0;
                if (impl.seen[i] || asleep)
                {
                    impl.lastToNext[i] = static_cast<uint32_t>(impl.nextTouching.size());
                    impl.nextTouching.push_back(pair);
                    if ((flags & NX_NOTIFY_ON_TOUCH) != 0)
                        impl.touchReports.push_back({pair, flags & NX_NOTIFY_ON_TOUCH});
                }
                else if ((flags & NX_NOTIFY_ON_END_TOUCH) != 0)
                    impl.endReports.push_back({pair, NX_NOTIFY_ON_END_TOUCH});
                ++i;
            }
            else
            {
                const NxTouchingPair& pair = impl.fresh[j++];
                impl.nextTouching.push_back(pair);
                const NxU32 flags = report ? getActorGroupPairFlags(pair.first->getGroup(), pair.second->getGroup()) : 0;
                const NxU32 events = flags & (NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_TOUCH);
                if (events != 0)
                    impl.touchReports.push_back({pair, events});
            }
        }
        // Next step's hints: where each manifold's pair sits in the list kept now. Manifolds of new pairs get
        // none and are found by search next time.
        for (Impl::ManifoldHint& hint : impl.manifoldPairs)
            hint.pair = hint.pair == kNoPair ? kNoPair : impl.lastToNext[hint.pair];
        impl.manifoldHints.swap(impl.manifoldPairs);
        impl.touching.swap(impl.nextTouching);
    }

    // The reported pairs' points and forces, grouped by manifold in the dispatcher's order.
    if (!impl.touchReports.empty())
        std::sort(impl.manifolds.begin(), impl.manifolds.end(),
              [](const Impl::ManifoldOfPair& a, const Impl::ManifoldOfPair& b)
              { return a.key < b.key || (a.key == b.key && a.manifold < b.manifold); });
    if (impl.reportPairs.size() < impl.touchReports.size())
        impl.reportPairs.resize(impl.touchReports.size());
    for (size_t r = 0; r < impl.touchReports.size(); ++r)
    {
        const NxTouchingPair& touching = impl.touchReports[r].first;
        NxContactPair& pair = impl.reportPairs[r];
        pair.actors[0] = touching.first;
        pair.actors[1] = touching.second;
        pair.sumNormalForce = NxVec3{0, 0, 0};
        pair.sumFrictionForce = NxVec3{0, 0, 0};
        pair.points.clear();
        auto ref = std::lower_bound(impl.manifolds.begin(), impl.manifolds.end(), touching.key,
                                    [](const Impl::ManifoldOfPair& p, const NxPairKey& k) { return p.key < k; });
        for (; ref != impl.manifolds.end() && ref->key == touching.key; ++ref)
        {
            const btPersistentManifold& manifold = *impl.dispatcher.getManifoldByIndexInternal(ref->manifold);
            const btCollisionObject* body0 = manifold.getBody0();
            const btCollisionObject* body1 = manifold.getBody1();
            const bool swap = ref->swap;
            for (int p = 0; p < manifold.getNumContacts(); ++p)
            {
                const btManifoldPoint& point = manifold.getContactPoint(p);
                if (!IsTouchingPoint(*this, body0, body1, point))
                    continue;
                NxShape* s0 = ShapeOfContact(body0, point.m_index0);
                NxShape* s1 = ShapeOfContact(body1, point.m_index1);
                const btVector3 normal = swap ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
                const btVector3 friction = point.m_lateralFrictionDir1 * point.m_appliedImpulseLateral1 +
                                           point.m_lateralFrictionDir2 * point.m_appliedImpulseLateral2;
                pair.sumNormalForce = ToNx(ToBt(pair.sumNormalForce) + normal * point.getAppliedImpulse() * invStep);
                pair.sumFrictionForce = ToNx(ToBt(pair.sumFrictionForce) + (swap ? -friction : friction) * invStep);
                NxContactPoint contact;
                contact.shapes[0] = swap ? s1 : s0;
                contact.shapes[1] = swap ? s0 : s1;
                contact.point = ToNx((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
                contact.normal = ToNx(normal);
                contact.separation = point.getDistance();
                pair.points.push_back(contact);
            }
        }
    }

    // Trigger reports: enter, stay and leave by comparing with the last step, each only when the trigger
    // shape asks for it; pairs with no awake body keep their state and report nothing.
    SortUniqueByKey(impl.nextTriggers);
    std::vector<NxTriggerPair>& now = impl.nextTriggers;
    const std::vector<NxTriggerPair>& last = impl.triggerPairs;
    impl.triggerReports.clear();
    std::vector<NxTriggerPair> merged; // the pairs overlapping after this step
    merged.reserve(now.size() + last.size());
    std::vector<std::pair<NxTriggerPair, int>> leaves;
    auto asleep = [](const NxTriggerPair& p)
    { return !IsAwake(p.first->getActor()) && !IsAwake(p.second->getActor()); };
    for (size_t i = 0, j = 0; i < last.size() || j < now.size();)
    {
        const bool fromLast = j == now.size() || (i < last.size() && !(now[j].key < last[i].key));
        const bool inBoth = fromLast && j < now.size() && now[j].key == last[i].key;
        if (fromLast && !inBoth)
        {
            const NxTriggerPair& pair = last[i++];
            if (asleep(pair))
                merged.push_back(pair);
            else if (pair.first->getFlag(NX_TRIGGER_ON_LEAVE))
                leaves.push_back({pair, NX_TRIGGER_ON_LEAVE});
            continue;
        }
        const NxTriggerPair& pair = now[j++];
        if (inBoth)
            ++i;
        merged.push_back(pair);
        if (inBoth && asleep(pair))
            continue;
        const int status = inBoth ? NX_TRIGGER_ON_STAY : NX_TRIGGER_ON_ENTER;
        if (pair.first->getFlag(static_cast<NxShapeFlag>(status)))
            impl.triggerReports.push_back({pair, status});
    }
    impl.triggerPairs.swap(merged);
    if (atRest && everyManifoldAsleep && impl.triggerPairs.empty())
    {
        impl.sleepingWorld = true;
        impl.sleepingManifolds.assign(impl.dispatcher.getInternalManifoldPointer(),
                                      impl.dispatcher.getInternalManifoldPointer() + manifoldCount);
    }

    if (m_ContactReport != nullptr)
    {
        for (size_t r = 0; r < impl.touchReports.size(); ++r)
            m_ContactReport->onContactNotify(impl.reportPairs[r], impl.touchReports[r].second);
        for (const auto& [ended, events] : impl.endReports)
        {
            NxContactPair pair;
            pair.actors[0] = ended.first;
            pair.actors[1] = ended.second;
            m_ContactReport->onContactNotify(pair, events);
        }
    }
    if (m_TriggerReport != nullptr)
    {
        for (const auto& [pair, status] : impl.triggerReports)
            m_TriggerReport->onTrigger(*pair.first, *pair.second, status);
        for (const auto& [pair, status] : leaves)
            m_TriggerReport->onTrigger(*pair.first, *pair.second, status);
    }
}

NxActor* NxScene::createActor(const NxActorDesc& desc)
{
    for (const NxShapeDesc* shape : desc.shapes)
        if (shape == nullptr || !shape->isValid() || (desc.body != nullptr && (shape->type == NX_SHAPE_PLANE || shape->type == NX_SHAPE_HEIGHTFIELD)))
            return nullptr;
    if (desc.body == nullptr && desc.shapes.empty())
        return nullptr;
    auto* actor = new NxActor(*this, desc);
    m_Actors.push_back(actor);
    return actor;
}

void NxScene::releaseActor(NxActor& actor)
{
    auto it = std::find(m_Actors.begin(), m_Actors.end(), &actor);
    if (it == m_Actors.end())
        return;
    m_Actors.erase(it);
    NxJointsDetachActor(m_Impl->joints, actor);
    NxClothsDetachActor(*this, actor);
    m_Impl->filterChanged = true;
    m_Impl->iterationsChanged = true;
    m_Impl->sleepingWorld = false;
    std::erase_if(m_Impl->touching, [&](const NxTouchingPair& p) { return p.first == &actor || p.second == &actor; });
    std::erase_if(m_Impl->triggerPairs, [&](const NxTriggerPair& p)
                  { return &p.first->getActor() == &actor || &p.second->getActor() == &actor; });
    delete &actor;
}

NxU32 NxScene::getNbStaticShapes() const
{
    NxU32 count = 0;
    for (NxActor* actor : m_Actors)
        if (!actor->isDynamic())
            count += actor->getNbShapes();
    return count;
}

NxMaterial* NxScene::createMaterial(const NxMaterialDesc& desc)
{
    size_t index = 1;
    while (index < m_Materials.size() && m_Materials[index])
        ++index;
    if (index >= 0xFFFF)
        return nullptr;
    if (index == m_Materials.size())
        m_Materials.emplace_back();
    m_Materials[index].reset(new NxMaterial(static_cast<NxMaterialIndex>(index)));
    m_Materials[index]->loadFromDesc(desc);
    return m_Materials[index].get();
}

void NxScene::releaseMaterial(NxMaterial& material)
{
    const NxMaterialIndex index = material.getMaterialIndex();
    if (index != 0 && index < m_Materials.size() && m_Materials[index].get() == &material)
        m_Materials[index].reset();
}

NxMaterial* NxScene::getMaterialFromIndex(NxMaterialIndex index) const
{
    return index < m_Materials.size() ? m_Materials[index].get() : nullptr;
}

void NxScene::setGroupCollisionFlag(NxCollisionGroup group1, NxCollisionGroup group2, bool enable)
{
    if (group1 > 31 || group2 > 31)
        return;
    m_Impl->filterChanged = true;
    if (enable)
    {
        m_GroupCollision[group1] |= 1u << group2;
        m_GroupCollision[group2] |= 1u << group1;
    }
    else
    {
        m_GroupCollision[group1] &= ~(1u << group2);
        m_GroupCollision[group2] &= ~(1u << group1);
    }
}

bool NxScene::getGroupCollisionFlag(NxCollisionGroup group1, NxCollisionGroup group2) const
{
    return group1 <= 31 && group2 <= 31 && (m_GroupCollision[group1] & (1u << group2)) != 0;
}

void NxScene::setActorGroupPairFlags(NxActorGroup group1, NxActorGroup group2, NxU32 flags)
{
    if (group1 > 31 || group2 > 31)
        return;
    m_ActorGroupPairFlags[group1][group2] = static_cast<uint8_t>(flags);
    m_ActorGroupPairFlags[group2][group1] = static_cast<uint8_t>(flags);
}

NxU32 NxScene::getActorGroupPairFlags(NxActorGroup group1, NxActorGroup group2) const
{
    return group1 <= 31 && group2 <= 31 ? m_ActorGroupPairFlags[group1][group2] : 0;
}

// ---- NxPhysicsSDK

NxPhysicsSDK::NxPhysicsSDK(NxUserAllocator* allocator, NxUserOutputStream* output)
    : m_Allocator(allocator), m_Output(output)
{
    std::fill(std::begin(m_Parameters), std::end(m_Parameters), 0.0f);
    m_Parameters[NX_PENALTY_FORCE] = 0.6f;
    m_Parameters[NX_SKIN_WIDTH] = 0.025f;
    m_Parameters[NX_DEFAULT_SLEEP_LIN_VEL_SQUARED] = 0.15f * 0.15f;
    m_Parameters[NX_DEFAULT_SLEEP_ANG_VEL_SQUARED] = 0.14f * 0.14f;
    m_Parameters[NX_BOUNCE_THRESHOLD] = -2.0f;
    m_Parameters[NX_DYN_FRICT_SCALING] = 1.0f;
    m_Parameters[NX_STA_FRICT_SCALING] = 1.0f;
    m_Parameters[NX_MAX_ANGULAR_VELOCITY] = 7.0f;
    m_Parameters[NX_ADAPTIVE_FORCE] = 1.0f;
    m_Parameters[NX_CCD_EPSILON] = 0.01f;
}

NxPhysicsSDK::~NxPhysicsSDK()
{
    for (NxScene* scene : m_Scenes)
        delete scene;
}

bool NxPhysicsSDK::setParameter(NxParameter parameter, float value)
{
    if (parameter < 0 || parameter >= NX_PARAMS_NUM_VALUES || !std::isfinite(value))
        return false;
    m_Parameters[parameter] = value;
    return true;
}

float NxPhysicsSDK::getParameter(NxParameter parameter) const
{
    return parameter >= 0 && parameter < NX_PARAMS_NUM_VALUES ? m_Parameters[parameter] : 0.0f;
}

NxScene* NxPhysicsSDK::createScene(const NxSceneDesc& desc)
{
    m_Scenes.push_back(new NxScene(*this, desc));
    return m_Scenes.back();
}

void NxPhysicsSDK::releaseScene(NxScene& scene)
{
    auto it = std::find(m_Scenes.begin(), m_Scenes.end(), &scene);
    if (it == m_Scenes.end())
        return;
    m_Scenes.erase(it);
    delete &scene;
}

void NxPhysicsSDK::release() { delete this; }

NxPhysicsSDK* NxCreatePhysicsSDK(NxU32 sdkVersion, NxUserAllocator* allocator, NxUserOutputStream* output,
                                 const NxPhysicsSDKDesc&)
{
    if (sdkVersion != NX_PHYSICS_SDK_VERSION)
    {
        if (output != nullptr)
            output->reportError(NXE_INVALID_PARAMETER, "Wrong version of the physics SDK requested", "", 0);
        return nullptr;
    }
    // Bullet's process-wide hooks: the kit's material combination, and the kit's wake counter.
    gContactAddedCallback = &NxContactAdded;
    gDeactivationTime = 0.4f;
    return new NxPhysicsSDK(allocator, output);
}

NxMat33 NxMat33FromQuat(const NxQuat& q) { return ToNx(btMatrix3x3(ToBt(q))); }
NxQuat NxQuatFromMat33(const NxMat33& m)
{
    btQuaternion q;
    ToBt(m).getRotation(q);
    return ToNx(q);
}

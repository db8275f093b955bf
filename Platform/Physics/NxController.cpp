// Character controllers: capsule sweeps through the scene's Bullet world, the slide, step and slope rules,
// and the hit reports of a move.
//
// Rules kept: a move sweeps the capsule (grown by its skin) in three passes: up (the upward part plus, moving
// sideways, the step offset), sideways (sliding for up to four sweeps, a surface steeper than the slope limit acting
// as a wall), down (the downward part plus what the step raised); a landing on too steep a surface, or on something
// higher than the step, that leaves the capsule higher than it began is undone and made again without the step. The
// capsule rests its skin width above the ground. Each shape met is reported once per move.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "Platform/Physics/NxBullet.h"

namespace
{
// What a sweep stops short of a surface by, so the next sweep does not start inside it.
constexpr float kBackOff = 1e-4f;
constexpr int kSlideIterations = 4;

NxShape* ShapeOfObject(const btCollisionObject* object, int part)
{
    const btCollisionShape* shape = object->getCollisionShape();
    if (!shape->isCompound())
        return static_cast<NxShape*>(shape->getUserPointer());
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (compound->getNumChildShapes() == 0)
        return nullptr;
    if (part < 0 || part >= compound->getNumChildShapes())
        part = 0;
    return static_cast<NxShape*>(compound->getChildShape(part)->getUserPointer());
}

// The nearest solid shape of the active groups met ahead; surfaces the move leaves or grazes are passed.
struct ControllerSweep : btCollisionWorld::ClosestConvexResultCallback
{
    ControllerSweep(const btVector3& from, const btVector3& to, const btCollisionObject* self, NxU32 groups)
        : ClosestConvexResultCallback(from, to), self(self), groups(groups), direction((to - from).normalized())
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == self)
            return false;
        const auto* owner = static_cast<const NxBulletOwner*>(object->getUserPointer());
        return owner != nullptr && owner->triggerShape == nullptr;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        NxShape* hitShape = ShapeOfObject(result.m_hitCollisionObject,
                                          result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_shapePart : 0);
        if (hitShape == nullptr || hitShape->getGroup() > 31 || (groups & (1u << hitShape->getGroup())) == 0 ||
            hitShape->getFlag(NX_SF_DISABLE_COLLISION))
            return 1;
        const btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                    : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                          result.m_hitNormalLocal;
        if (normal.dot(direction) > -1e-4f)
            return 1;
        shape = hitShape;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    const btCollisionObject* self;
    NxU32 groups;
    btVector3 direction;
    NxShape* shape = nullptr;
};

struct MoveHit
{
    NxShape* shape;
    btVector3 point, normal;
};

struct Mover
{
    btCollisionWorld& world;
    btCapsuleShape capsule;
    const btCollisionObject* self;
    NxU32 groups;
    float slopeLimit;
    std::vector<MoveHit>& hits;
    btVector3 lastPoint{0, 0, 0}; // where the last sweep met something

    // The normal of the surface under a contact: a short ray down just past the contact, away from the
    // capsule's axis. A capsule coming down on a step's edge meets the edge with a slanted normal; the
    // surface it lands on is the step's top.
    btVector3 SurfaceNormal(const btVector3& centre, const btVector3& contactNormal)
    {
        btVector3 inward = lastPoint - centre;
        inward.setY(0);
        inward = inward.length2() > 1e-10f ? inward.normalized() * 0.01f : btVector3(0, 0, 0);
        const btVector3 from = lastPoint + inward + btVector3(0, 0.05f, 0);
        const btVector3 to = lastPoint + inward - btVector3(0, 0.1f, 0);
        struct Ray : btCollisionWorld::ClosestRayResultCallback
        {
            using ClosestRayResultCallback::ClosestRayResultCallback;
            const btCollisionObject* self = nullptr;
            bool needsCollision(btBroadphaseProxy* proxy) const override
            {
                const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                const auto* owner = static_cast<const NxBulletOwner*>(object->getUserPointer());
                return object != self && owner != nullptr && owner->triggerShape == nullptr;
            }
        } ray(from, to);
        ray.self = self;
        world.rayTest(from, to, ray);
        return ray.hasHit() ? ray.m_hitNormalWorld.normalized() : contactNormal;
    }

    // Sweeps pos along delta; with slide, what is left after a hit goes along the surface (a surface too
    // steep to walk counts as an upright wall). Returns whether something was met; steep: a surface too
    // steep was met; normal: the last surface's normal.
    bool Collide(btVector3& pos, btVector3 delta, bool slide, bool& steep, btVector3& normal)
    {
        bool met = false;
        steep = false;
        for (int i = 0; i < kSlideIterations && delta.length2() > 1e-12f; ++i)
        {
            const btVector3 to = pos + delta;
            ControllerSweep sweep(pos, to, self, groups);
            world.convexSweepTest(&capsule, btTransform(btMatrix3x3::getIdentity(), pos),
                                  btTransform(btMatrix3x3::getIdentity(), to), sweep);
            if (!sweep.hasHit() || sweep.shape == nullptr)
            {
                pos = to;
                break;
            }
            met = true;
            lastPoint = sweep.m_hitPointWorld;
            const float length = delta.length();
            const float travel = std::max(0.0f, sweep.m_closestHitFraction * length - kBackOff);
            pos += delta / length * travel;
            normal = sweep.m_hitNormalWorld.normalized();
            if (std::none_of(hits.begin(), hits.end(), [&](const MoveHit& h) { return h.shape == sweep.shape; }))
                hits.push_back(MoveHit{sweep.shape, sweep.m_hitPointWorld, normal});
            if (!slide)
                break;
            btVector3 surface = normal;
            if (surface.y() < slopeLimit)
            {
                steep = true;
                // Too steep to walk: it stops the move as a wall does, and lends it no height.
                surface.setY(0);
                if (surface.length2() < 1e-8f)
                    break;
                surface.normalize();
            }
            btVector3 rest = delta - delta / length * travel;
            rest -= surface * rest.dot(surface);
            if (surface.y() == 0 && rest.y() > 0)
                rest.setY(0);
            delta = rest;
        }
        return met;
    }
};

btVector3 ToBtD(const NxExtendedVec3& v) { return btVector3(float(v.x), float(v.y), float(v.z)); }
NxExtendedVec3 ToExtended(const btVector3& v) { return NxExtendedVec3{v.x(), v.y(), v.z()}; }
} // namespace

bool NxCapsuleControllerDesc::isValid() const
{
    return Finite(position) && std::isfinite(radius) && radius > 0 && std::isfinite(height) && height > 0 &&
           std::isfinite(skinWidth) && skinWidth >= 0 && std::isfinite(stepOffset) && stepOffset >= 0 &&
           std::isfinite(slopeLimit) && slopeLimit >= 0 && slopeLimit <= 1 && upDirection == NX_Y;
}

NxController::NxController(NxControllerManager& manager, NxScene& scene, const NxCapsuleControllerDesc& desc)
    : userData(desc.userData), m_Manager(&manager), m_Scene(&scene), m_Desc(desc), m_Position(desc.position)
{
    NxCapsuleShapeDesc capsule;
    capsule.radius = desc.radius;
    capsule.height = desc.height;
    NxBodyDesc body;
    body.mass = 1;
    body.flags |= NX_BF_KINEMATIC;
    NxActorDesc actor;
    actor.shapes.push_back(&capsule);
    actor.body = &body;
    actor.globalPose.t = NxVec3{float(desc.position.x), float(desc.position.y), float(desc.position.z)};
    m_Actor = scene.createActor(actor);
}

NxController::~NxController()
{
    if (m_Actor != nullptr)
        m_Scene->releaseActor(*m_Actor);
}

bool NxController::setPosition(const NxExtendedVec3& position)
{
    if (!Finite(position))
        return false;
    m_Position = position;
    if (m_Actor != nullptr)
        m_Actor->setGlobalPosition(NxVec3{float(position.x), float(position.y), float(position.z)});
    return true;
}

void NxController::setCollision(bool enabled)
{
    m_Collision = enabled;
    if (m_Actor != nullptr && m_Actor->getNbShapes() > 0)
        m_Actor->getShapes()[0]->setFlag(NX_SF_DISABLE_COLLISION, !enabled);
}

bool NxController::setRadius(float radius)
{
    if (!std::isfinite(radius) || radius <= 0)
        return false;
    m_Desc.radius = radius;
    if (m_Actor != nullptr && m_Actor->getNbShapes() > 0)
        m_Actor->getShapes()[0]->setRadius(radius);
    return true;
}

bool NxController::setHeight(float height)
{
    if (!std::isfinite(height) || height <= 0)
        return false;
    m_Desc.height = height;
    if (m_Actor != nullptr && m_Actor->getNbShapes() > 0)
        m_Actor->getShapes()[0]->setHeight(height);
    return true;
}

void NxController::setStepOffset(float offset)
{
    if (std::isfinite(offset) && offset >= 0)
        m_Desc.stepOffset = offset;
}

void NxController::move(const NxVec3& disp, NxU32 activeGroups, float minDist, NxU32& collisionFlags, float,
                        const void*)
{
    collisionFlags = 0;
    const btVector3 motion = ToBt(disp);
    if (!std::isfinite(motion.x()) || !std::isfinite(motion.y()) || !std::isfinite(motion.z()) ||
        motion.length() < minDist || m_Actor == nullptr)
        return;
    const btVector3 start = ToBtD(m_Position);
    btVector3 pos = start;
    std::vector<MoveHit> hits;
    if (!m_Collision)
        pos += motion;
    else
    {
        Mover mover{m_Scene->impl().world,
                    btCapsuleShape(m_Desc.radius + m_Desc.skinWidth, m_Desc.height),
                    m_Actor->impl().body.get(),
                    activeGroups,
                    m_Desc.slopeLimit,
                    hits};
        const btVector3 side(motion.x(), 0, motion.z());
        const float up = std::max(motion.y(), 0.0f), down = std::min(motion.y(), 0.0f);
        auto run = [&](float stepUp)
        {
            NxU32 flags = 0;
            bool steep = false;
            btVector3 normal(0, 1, 0);
            const float before = pos.y();
            if (mover.Collide(pos, btVector3(0, up + stepUp, 0), false, steep, normal) && up > 0 &&
                pos.y() - before < up + stepUp - 1e-4f)
                flags |= NXCC_COLLISION_UP;
            const float raised = pos.y() - before;
            const float climbed = std::min(stepUp, raised);
            if (mover.Collide(pos, side, true, steep, normal) && steep)
                flags |= NXCC_COLLISION_SIDES;
            bool landedSteep = false;
            if (mover.Collide(pos, btVector3(0, down - climbed, 0), false, steep, normal) && normal.y() > 0)
            {
                flags |= NXCC_COLLISION_DOWN;
                landedSteep = mover.SurfaceNormal(pos, normal).y() < m_Desc.slopeLimit;
                // Stepping may not put the capsule on what stands higher above its old bottom (with the skin)
                // than the step offset and the skin: that is a capsule riding a taller step's edge.
                const float bottom = start.y() - m_Desc.height * 0.5f - m_Desc.radius - m_Desc.skinWidth;
                if (stepUp > 0 && mover.lastPoint.y() > bottom + m_Desc.stepOffset + m_Desc.skinWidth + 1e-3f)
                    landedSteep = true;
            }
            return std::pair{flags, landedSteep};
        };
        const bool stepping = side.length2() > 1e-12f && m_Desc.stepOffset > 0;
        // The step up lifts the capsule by the offset plus its skin, so the capsule proper clears a step as high
        // as the offset (the skin is a gap, not part of the capsule).
        auto [flags, landedSteep] = run(stepping ? m_Desc.stepOffset + m_Desc.skinWidth : 0.0f);
        // Constrained climbing: a move that lands on a surface too steep to walk and ends higher than it began
        // is undone and made again without the step; what stopped it counts as a side.
        if (stepping && landedSteep && pos.y() > start.y() + 1e-4f)
        {
            pos = start;
            hits.clear();
            std::tie(flags, landedSteep) = run(0.0f);
            if (landedSteep && pos.y() > start.y() + 1e-4f)
                pos = btVector3(pos.x(), start.y(), pos.z());
            flags |= NXCC_COLLISION_SIDES;
        }
        collisionFlags = flags;
    }
    m_Position = ToExtended(pos);
    m_Actor->moveGlobalPosition(NxVec3{pos.x(), pos.y(), pos.z()});

    NxUserControllerHitReport* report = m_Desc.callback;
    if (report == nullptr)
        return;
    const float length = motion.length();
    const NxVec3 dir = length > 0 ? ToNx(motion / length) : NxVec3{};
    for (const MoveHit& hit : hits)
    {
        if (NxController* other = m_Manager->controllerOfActor(&hit.shape->getActor()))
        {
            report->onControllerHit(NxControllersHit{this, other});
            continue;
        }
        NxControllerShapeHit record;
        record.controller = this;
        record.shape = hit.shape;
        record.worldPos = ToExtended(hit.point);
        record.worldNormal = ToNx(hit.normal);
        record.dir = dir;
        record.length = length;
        report->onShapeHit(record);
    }
}

// ---- NxControllerManager

NxControllerManager* NxCreateControllerManager(NxUserAllocator* allocator) { return new NxControllerManager(allocator); }

void NxReleaseControllerManager(NxControllerManager* manager) { delete manager; }

NxControllerManager::~NxControllerManager()
{
    for (NxController* controller : m_Controllers)
        delete controller;
}

NxController* NxControllerManager::createController(NxScene* scene, const NxCapsuleControllerDesc& desc)
{
    if (scene == nullptr || !desc.isValid())
        return nullptr;
    auto* controller = new NxController(*this, *scene, desc);
    if (controller->m_Actor == nullptr)
    {
        delete controller;
        return nullptr;
    }
    m_Controllers.push_back(controller);
    return controller;
}

void NxControllerManager::releaseController(NxController& controller)
{
    auto it = std::find(m_Controllers.begin(), m_Controllers.end(), &controller);
    if (it == m_Controllers.end())
        return;
    m_Controllers.erase(it);
    delete &controller;
}

void NxControllerManager::purgeControllers(NxScene& scene)
{
    std::erase_if(m_Controllers,
                  [&](NxController* controller)
                  {
                      if (&controller->getScene() != &scene)
                          return false;
                      delete controller;
                      return true;
                  });
}

NxController* NxControllerManager::controllerOfActor(const NxActor* actor) const
{
    for (NxController* controller : m_Controllers)
        if (controller->getActor() == actor)
            return controller;
    return nullptr;
}

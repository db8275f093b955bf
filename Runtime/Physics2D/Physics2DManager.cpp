// The module-wide 2D world, its ground body and contact filter, the fixed step and the level reset.
//
// Rules kept: each fixed step saves interpolating bodies' previous poses, steps the world, then with collider
// notifications off writes every active awake body back to its Transform from depth list 0 to 63 (a NaN or infinite
// pose reset to the origin at rest), and reports contacts with immediate destruction forbidden; `InterpolateBodies`
// blends (1) or extrapolates (2), moving only Transforms. The write-back's turn about z takes sin and cos of the
// twist from q.z and q.w over their length, so each body costs one sine/cosine pair and no arc tangent.
#include "Runtime/Physics2D/Physics2DManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"

namespace
{
Collider2D* ColliderOf(b2Fixture* fixture) { return static_cast<Collider2D*>(GetFixtureOwner(fixture)); }

// The filter outlives every world: it is installed in each new one.
ContactFilter2D gContactFilter;
std::unique_ptr<Physics2DManager> gManager;
std::unique_ptr<b2World> gWorld;
b2Body* gGroundBody = nullptr;

void CreateWorld2D(const b2Vec2& gravity)
{
    gWorld = std::make_unique<b2World>(gravity);
    gWorld->SetContactFilter(&gContactFilter);
    GetCollisionListener2D().Clear();
    gWorld->SetContactListener(&GetCollisionListener2D());
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(0.0f, 0.0f);
    def.angle = 0.0f;
    def.allowSleep = true;
    def.awake = true;
    def.fixedRotation = false;
    def.bullet = false;
    def.enabled = true;
    def.gravityScale = 1.0f;
    gGroundBody = gWorld->CreateBody(&def);
}

void DestroyWorld2D()
{
    if (gWorld == nullptr)
        return;
    // Colliders that outlive the world must not touch its freed fixtures.
    for (b2Body* body = gWorld->GetBodyList(); body != nullptr; body = body->GetNext())
        for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
            if (Collider2D* collider = ColliderOf(fixture))
                collider->ForgetFixturesOfDestroyedWorld();
    gWorld->DestroyBody(gGroundBody);
    gGroundBody = nullptr;
    gWorld.reset();
}

}

Physics2DManager::Physics2DManager() { FindAllDerivedClasses(Collider2D::kClassID, m_ColliderClassIDs, true); }

Physics2DManager::~Physics2DManager()
{
    for (Rigidbody2DLink& list : m_DepthLists)
        while (list.IsLinked())
            list.next->Unlink();
    while (m_InterpolationList.IsLinked())
        m_InterpolationList.next->Unlink();
}

namespace
{
Transform* TransformOf(Rigidbody2D& body)
{
    GameObject* go = body.GetGameObjectPtr();
    return go != nullptr ? go->GetTransformPtr() : nullptr;
}

// The rotation q turned about z so that its z angle becomes theta; other axes stay: (A B^-1) q with
// A = (0, 0, sin(theta / 2), cos(theta / 2)) and B = (0, 0, sin phi, cos phi), phi = atan2(q.z, q.w).
// sin phi and cos phi are q.z and q.w over their length, and A B^-1 is the turn by theta / 2 - phi about
// z, so one sine and cosine pair and no arc tangent are needed.
Quaternionf WithZAngle(const Quaternionf& q, float theta)
{
    const float length = std::sqrt(q.z * q.z + q.w * q.w);
    // No twist at all (a half turn about an axis in the x-y plane): atan2 of zeros is 0, or pi for w = -0.
    float sinPhi = 0.0f, cosPhi = std::signbit(q.w) ? -1.0f : 1.0f;
    if (length > 0.0f)
    {
        const float inverse = 1.0f / length;
        sinPhi = q.z * inverse;
        cosPhi = q.w * inverse;
    }
    const float sinHalf = std::sin(theta * 0.5f), cosHalf = std::cos(theta * 0.5f);
    const float s = sinHalf * cosPhi - cosHalf * sinPhi; // sin(theta / 2 - phi)
    const float c = cosHalf * cosPhi + sinHalf * sinPhi; // cos(theta / 2 - phi)
    return Quaternionf(c * q.x - s * q.y, c * q.y + s * q.x, c * q.z + s * q.w, c * q.w - s * q.z);
}

bool IsFinite(const b2Vec2& p, float angle) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(angle); }
}

void Physics2DManager::SetRigidbodyDepth(Rigidbody2D& body)
{
    int depth = 0;
    if (Transform* transform = TransformOf(body))
        for (Transform* parent = transform->GetParent(); parent != nullptr; parent = parent->GetParent())
            ++depth;
    Rigidbody2DLink& list = m_DepthLists[depth < kDepthListCount ? depth : kDepthListCount - 1];
    if (list.next != &body.m_DepthLink)
        body.m_DepthLink.InsertAfter(list);
    m_ListsDirty = true;
}

void Physics2DManager::RemoveRigidbody(Rigidbody2D& body)
{
    body.m_DepthLink.Unlink();
    body.m_InterpolationLink.Unlink();
    m_ListsDirty = true;
}

void Physics2DManager::SetColliderContactState(Collider2D& collider, int state)
{
    GetCollisionListener2D().SetColliderContactState(collider, state);
}
void Physics2DManager::ForgetColliderContacts(Collider2D& collider)
{
    GetCollisionListener2D().RemoveColliderContacts(collider);
}
void Physics2DManager::ForgetRigidbodyContacts(Rigidbody2D& body)
{
    GetCollisionListener2D().RemoveRigidbodyContacts(body);
}

void Physics2DManager::FixedUpdate()
{
    for (Rigidbody2DLink* link = m_InterpolationList.next; link != &m_InterpolationList; link = link->next)
    {
        Rigidbody2D& body = *link->owner;
        if (!body.IsBodyActive())
            continue;
        if (body.m_Interpolate != Rigidbody2D::kNoInterpolation)
        {
            body.m_PreviousPose = body.m_CurrentPose;
            body.m_HasPreviousPose = true;
        }
        else
            body.m_HasPreviousPose = false;
    }
    const Physics2DSettings* settings = GetPhysics2DSettings();
    const int velocityIterations = settings != nullptr ? settings->m_VelocityIterations : 8;
    const int positionIterations = settings != nullptr ? settings->m_PositionIterations : 3;
    TimeManager* time = GetTimeManagerPtr();
    const float step = time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
    CollisionListener2D& listener = GetCollisionListener2D();
    listener.BeginStep(*gWorld);
    gWorld->Step(step, velocityIterations, positionIterations);
    listener.EndStep();

    SetColliderTransformNotifications(false);
    if (m_ListsDirty)
        while (m_InterpolationList.IsLinked())
            m_InterpolationList.next->Unlink();
    for (Rigidbody2DLink& list : m_DepthLists)
    {
        for (Rigidbody2DLink* link = list.next; link != &list;)
        {
            Rigidbody2D& body = *link->owner;
            // Writing a Transform may refile another body; the next link is taken first.
            link = link->next;
            b2Body* kitBody = body.GetBody();
            if (kitBody == nullptr || !kitBody->IsEnabled())
                continue;
            if (body.HasPendingRotationMove())
                body.FinishMoveRotation();
            if (m_ListsDirty && body.m_Interpolate != Rigidbody2D::kNoInterpolation)
                body.m_InterpolationLink.InsertAfter(m_InterpolationList);
            if (!kitBody->IsAwake())
                continue;
            if (!IsFinite(kitBody->GetPosition(), kitBody->GetAngle()))
                body.ResetInvalidBody();
            Transform* transform = TransformOf(body);
            if (transform == nullptr)
                continue;
            const b2Vec2 p = kitBody->GetPosition();
            const Vector3f position(p.x, p.y, transform->GetPosition().z);
            const Quaternionf rotation = WithZAngle(transform->GetRotation(), kitBody->GetAngle());
            body.m_Writing = true;
            transform->SetPositionAndRotation(position, rotation);
            body.m_WrittenPose = body.m_CurrentPose = Pose2D{position, rotation};
            body.m_Writing = false;
        }
    }
    m_ListsDirty = false;
    SetColliderTransformNotifications(true);

    // Scripts that destroy objects from contact messages must not free what the listener still holds.
    const bool wasForbidden = IsImmediateDestroyForbidden();
    SetImmediateDestroyForbidden(true);
    listener.ReportContacts();
    SetImmediateDestroyForbidden(wasForbidden);
}

void Physics2DManager::InterpolateBodies()
{
    if (IsInterpolationListEmpty())
        return;
    SetColliderTransformNotifications(false);
    const bool table = HasNativeMessageTable();
    if (table)
        GetNativeMessageTable().SetMessageCallbackEnabled(Rigidbody2D::kClassID, kTransformChanged.messageID, false);
    TimeManager* time = GetTimeManagerPtr();
    const float d =
        time != nullptr ? static_cast<float>(time->GetCurTime()) - static_cast<float>(time->GetFixedTime()) : 0.0f;
    const float fixedStep = time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
    const float r = d / fixedStep;
    const float t = r < 0.0f ? 0.0f : std::min(r, 1.0f);
    for (Rigidbody2DLink* link = m_InterpolationList.next; link != &m_InterpolationList; link = link->next)
    {
        Rigidbody2D& body = *link->owner;
        if (!body.IsBodyActive() || !body.m_HasPreviousPose || body.m_Interpolate == Rigidbody2D::kNoInterpolation ||
            body.IsSleeping())
            continue;
        Transform* transform = TransformOf(body);
        if (transform == nullptr)
            continue;
        Pose2D pose;
        if (body.m_Interpolate == Rigidbody2D::kExtrapolate)
        {
            const Vector2f v = body.GetVelocity();
            pose.position = body.m_CurrentPose.position + Vector3f(v.x, v.y, 0.0f) * d;
            const float omega = body.GetAngularVelocity() / 57.29578f;
            Quaternionf turn(0.0f, 0.0f, 0.0f, 1.0f);
            if (std::fabs(omega) > 1e-5f)
            {
                const float half = d * std::fabs(omega) * 0.5f;
                turn = Quaternionf(0.0f, 0.0f, (omega < 0.0f ? -1.0f : 1.0f) * std::sin(half), std::cos(half));
                const float length = std::sqrt(turn.z * turn.z + turn.w * turn.w);
                turn = length < 1e-5f ? Quaternionf(0.0f, 0.0f, 0.0f, 1.0f) : turn * (1.0f / length);
            }
            pose.rotation = turn * body.m_CurrentPose.rotation;
        }
        else
        {
            pose.position = body.m_CurrentPose.position * t + body.m_PreviousPose.position * (1.0f - t);
            pose.rotation = Slerp(body.m_PreviousPose.rotation, body.m_CurrentPose.rotation, t);
        }
        body.m_Writing = true;
        transform->SetPositionAndRotation(pose.position, pose.rotation);
        body.m_WrittenPose = pose;
        body.m_Writing = false;
    }
    if (table)
        GetNativeMessageTable().SetMessageCallbackEnabled(Rigidbody2D::kClassID, kTransformChanged.messageID, true);
    SetColliderTransformNotifications(true);
}

void Physics2DManager::SetColliderTransformNotifications(bool on)
{
    if (HasNativeMessageTable())
        for (int classID : m_ColliderClassIDs)
            GetNativeMessageTable().SetMessageCallbackEnabled(classID, kTransformChanged.messageID, on);
    m_ColliderNotificationsEnabled = on;
}

bool ContactFilter2D::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    if (fixtureA->GetBody()->GetType() != b2_dynamicBody && fixtureB->GetBody()->GetType() != b2_dynamicBody &&
        !fixtureA->IsSensor() && !fixtureB->IsSensor())
        return false;
    Collider2D* a = ColliderOf(fixtureA);
    Collider2D* b = ColliderOf(fixtureB);
    if ((a != nullptr && !a->GetEnabled()) || (b != nullptr && !b->GetEnabled()))
        return false;
    if (a == nullptr || b == nullptr)
        return true;
    const Physics2DSettings* settings = GetPhysics2DSettings();
    GameObject* goA = a->GetGameObjectPtr();
    GameObject* goB = b->GetGameObjectPtr();
    if (settings == nullptr || goA == nullptr || goB == nullptr)
        return true;
    return !settings->GetIgnoreLayerCollision(static_cast<int>(goA->GetLayer()), static_cast<int>(goB->GetLayer()));
}

void CreatePhysics2DManager()
{
    gManager = std::make_unique<Physics2DManager>();
    CreateWorld2D(b2Vec2(0.0f, -9.81f));
    SetIPhysics2D(gManager.get());
}

void DestroyPhysics2DManager()
{
    SetIPhysics2D(nullptr);
    DestroyWorld2D();
    gManager.reset();
}

void ResetWorld2DAfterLevelLoad()
{
    if (gWorld == nullptr)
        return;
    if (gWorld->GetBodyCount() > 1 || gWorld->GetJointCount() > 0)
        return;
    if (gGroundBody->GetFixtureList() != nullptr || gGroundBody->GetJointList() != nullptr)
        return;
    const Physics2DSettings* settings = GetPhysics2DSettings();
    const b2Vec2 gravity =
        settings != nullptr ? b2Vec2(settings->m_Gravity.x, settings->m_Gravity.y) : b2Vec2(0.0f, -9.81f);
    DestroyWorld2D();
    CreateWorld2D(gravity);
}

Physics2DManager* GetPhysics2DManager() { return gManager.get(); }
b2World* GetPhysics2DWorld() { return gWorld.get(); }
b2Body* GetGroundBody2D() { return gGroundBody; }

void Physics2DFixedStepHook()
{
    if (gManager != nullptr)
        gManager->FixedUpdate();
}

void Physics2DInterpolationHook()
{
    if (gManager != nullptr)
        gManager->InterpolateBodies();
}

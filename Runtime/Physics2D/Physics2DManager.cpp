// The module-wide 2D world, its ground body and contact filter, the fixed step and the level reset.
#include "Runtime/Physics2D/Physics2DManager.h"

#include <memory>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Time/TimeManager.h"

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

void Physics2DManager::FixedUpdate()
{
    const Physics2DSettings* settings = GetPhysics2DSettings();
    const int velocityIterations = settings != nullptr ? settings->m_VelocityIterations : 8;
    const int positionIterations = settings != nullptr ? settings->m_PositionIterations : 3;
    TimeManager* time = GetTimeManagerPtr();
    const float step = time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
    gWorld->Step(step, velocityIterations, positionIterations);
    // Pose write-back of rigid bodies and contact reports come with the 2D rigid body and listener.
    SetColliderTransformNotifications(false);
    SetColliderTransformNotifications(true);
}

void Physics2DManager::InterpolateBodies() {}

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

// The 2D collider base: where its fixtures go, how its Transform is baked into their shapes, and when
// they are made again.
#include "Runtime/Physics2D/Collider2D.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Transform/Transform.h"

namespace
{
void OnTransformChanged(void* receiver, int, MessageData& data)
{
    static_cast<Collider2D*>(receiver)->TransformChanged(data.GetInt());
}
void OnLayersChanged(void* receiver, int, MessageData&) { static_cast<Collider2D*>(receiver)->LayersChanged(); }

void RegisterCollider2DMessages()
{
    RegisterMessageHandler(Collider2D::kClassID, kTransformChanged, &OnTransformChanged, kMessageDataInt);
    RegisterMessageHandler(Collider2D::kClassID, kLayersChanged, &OnLayersChanged, 0);
}

// The material that resolves to a PhysicsMaterial2D; a reference to another class counts as none.
const PhysicsMaterial2D* ResolveMaterial(int32_t instanceID)
{
    Object* object = PPtrBase::Dereference(instanceID);
    return object != nullptr && object->GetClassID() == PhysicsMaterial2D::kClassID
               ? static_cast<const PhysicsMaterial2D*>(object)
               : nullptr;
}
}

Collider2D::~Collider2D()
{
    if (GetPhysics2DWorld() != nullptr)
        DestroyFixtures(false);
}

void Collider2D::Reset()
{
    Behaviour::Reset();
    m_Material = PPtr<PhysicsMaterial2D>();
    m_IsTrigger = 0;
}

void Collider2D::AwakeAfterLoad(int awakeMode)
{
    Behaviour::AwakeAfterLoad(awakeMode);
    if (IsGameObjectActive() && (awakeMode == kDefaultAwakeFromLoad ||
                                 awakeMode == kInstantiateOrCreateFromCodeAwakeFromLoad || awakeMode == 16))
        Recreate(awakeMode == 16, nullptr);
}

void Collider2D::Deactivate(DeactivateOperation operation)
{
    Behaviour::Deactivate(operation);
    DestroyFixtures(false);
    // The listener forgets this collider's contact records here once the collision listener exists.
}

void Collider2D::AddToManager()
{
    if (m_Shapes.empty())
        Create(nullptr);
}

void Collider2D::RemoveFromManager() { DestroyFixtures(false); }

void Collider2D::Recreate(bool keepContacts, Rigidbody2D* ignoredRigidbody)
{
    if (!IsGameObjectActive())
    {
        DestroyFixtures(false);
        return;
    }
    DestroyFixtures(keepContacts && GetEnabled());
    if (GetEnabled())
        Create(ignoredRigidbody);
}

void Collider2D::DestroyFixtures(bool keepContacts)
{
    (void)keepContacts; // the contact state goes to the collision listener once it exists
    if (m_Shapes.empty())
        return;
    b2Body* body = m_Shapes.front()->GetBody();
    if (body->GetType() == b2_staticBody)
        body = GetGroundBody2D();
    if (body != nullptr)
        for (b2Fixture* fixture : m_Shapes)
            body->DestroyFixture(fixture);
    m_Shapes.clear();
    m_Shapes.shrink_to_fit();
}

void Collider2D::GetSurface(float& friction, float& bounciness) const
{
    const PhysicsMaterial2D* material = ResolveMaterial(m_Material.GetInstanceID());
    if (material == nullptr)
        if (const Physics2DSettings* settings = GetPhysics2DSettings())
            material = ResolveMaterial(settings->m_DefaultMaterial.GetInstanceID());
    friction = material != nullptr ? material->friction : 0.4f;
    bounciness = material != nullptr ? material->bounciness : 0.0f;
}

void Collider2D::CreateFixtures(b2FixtureDef& definition, b2Body* body, const std::vector<const b2Shape*>* shapes)
{
    if (body == nullptr || !IsGameObjectActive() || !GetEnabled())
        return;
    GetSurface(definition.friction, definition.restitution);
    definition.density = 1.0f;
    definition.isSensor = m_IsTrigger != 0;
    ApplyTuningToFixtureDef(definition);
    SetFixtureDefOwner(definition, this);
    if (shapes != nullptr)
    {
        m_Shapes.reserve(shapes->size());
        for (const b2Shape* shape : *shapes)
        {
            definition.shape = shape;
            m_Shapes.push_back(body->CreateFixture(&definition));
        }
    }
    else
        m_Shapes.push_back(body->CreateFixture(&definition));
}

b2Body* Collider2D::GetBodyAndTransform(Rigidbody2D* ignoredRigidbody, Matrix4x4f& localToBody)
{
    (void)ignoredRigidbody;
    // Without a 2D rigid body class in the build every collider sits on the ground body, in world space.
    Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObjectPtr()->GetTransformPtr() : nullptr;
    if (transform != nullptr)
        localToBody = transform->GetLocalToWorldMatrix();
    else
        localToBody.SetIdentity();
    return GetGroundBody2D();
}

Rigidbody2D* Collider2D::GetAttachedRigidbody() const
{
    if (m_Shapes.empty())
        return nullptr;
    b2Body* body = m_Shapes.front()->GetBody();
    if (body == nullptr || body->GetType() == b2_staticBody)
        return nullptr;
    return static_cast<Rigidbody2D*>(GetBodyOwner(body));
}

bool Collider2D::OverlapPoint(const Vector2f& worldPoint)
{
    if (!IsGameObjectActive())
        return false;
    const b2Vec2 p(worldPoint.x, worldPoint.y);
    for (b2Fixture* fixture : m_Shapes)
        if (fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), p))
            return true;
    return false;
}

void Collider2D::TransformChanged(int mask)
{
    if (!IsAddedToManager())
        return;
    const Physics2DManager* manager = GetPhysics2DManager();
    if (manager == nullptr || !manager->GetColliderNotificationsEnabled())
        return;
    // A parent change moves the collider to another body only when a 2D rigid body is involved; with
    // none in the build the owner never changes, so only the pose bits rebuild.
    if ((mask & (kPositionChanged | kRotationChanged | kScaleChanged)) != 0)
        Recreate(true, nullptr);
}

void Collider2D::LayersChanged()
{
    for (b2Fixture* fixture : m_Shapes)
        fixture->Refilter();
}

VORNA_REGISTER_CLASS(Collider2D, Behaviour, kAbstract, .onRegister = nullptr, .init = &RegisterCollider2DMessages)

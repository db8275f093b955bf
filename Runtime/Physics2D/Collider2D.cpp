// The 2D collider base: where its fixtures go, how its Transform is baked into their shapes, and when
// they are made again.
//
// Rules kept: a material reference naming an object of another class counts as no material; shape points farther
// than 1e6 from their body's origin and non-finite points never reach Box2D; reset from context takes the reset
// values (no renderer bounds or sprite outline here).
#include "Runtime/Physics2D/Collider2D.h"

#include <cmath>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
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
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->ForgetColliderContacts(*this);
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
    if (m_Shapes.empty())
        return;
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->SetColliderContactState(*this, keepContacts ? kContactStateRecreated : kContactStateNone);
    b2Body* body = m_Shapes.front()->GetBody();
    Rigidbody2D* rigidbody = GetAttachedRigidbody();
    if (body->GetType() == b2_staticBody)
        body = GetGroundBody2D();
    if (body != nullptr)
        for (b2Fixture* fixture : m_Shapes)
            body->DestroyFixture(fixture);
    m_Shapes.clear();
    m_Shapes.shrink_to_fit();
    if (rigidbody != nullptr)
        rigidbody->ApplyMassRule();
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
    // The engine's density is 1 for every fixture. On a rigid body's kit body (dynamic or kinematic, which
    // can turn dynamic) the body's mass rule applies it and the kit gets 0: the kit's own mass reset (on
    // every fixture, type and fixed-rotation change) then leaves the inertia alone, so it never meets the
    // non-positive inertia single precision gives a small shape far from the body origin.
    definition.density = body->GetType() == b2_staticBody ? 1.0f : 0.0f;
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
    // A rigid body gives its mass data by its own rule.
    if (body->GetType() == b2_dynamicBody)
        if (auto* rigidbody = static_cast<Rigidbody2D*>(GetBodyOwner(body)))
            rigidbody->ApplyMassRule();
}

b2Body* Collider2D::GetBodyAndTransform(Rigidbody2D* ignoredRigidbody, Matrix4x4f& localToBody)
{
    GameObject* go = GetGameObjectPtr();
    Transform* transform = go != nullptr ? go->GetTransformPtr() : nullptr;
    if (transform == nullptr)
    {
        localToBody.SetIdentity();
        return GetGroundBody2D();
    }
    localToBody = transform->GetLocalToWorldMatrix();
    Rigidbody2D* owner = FindRigidbody2DInParents(*go, ignoredRigidbody, true);
    GameObject* ownerObject = owner != nullptr ? owner->GetGameObjectPtr() : nullptr;
    if (ownerObject == nullptr)
        return GetGroundBody2D();
    // The body carries its position and z angle; everything else goes into the vertices.
    Transform& ownerTransform = ownerObject->GetTransform();
    const float half = 0.5f * ZAngleOf(ownerTransform.GetRotation());
    const Quaternionf zRotation(0.0f, 0.0f, std::sin(half), std::cos(half));
    Matrix4x4f toBody;
    if (ownerObject == go)
    {
        toBody.SetInverseTR(Vector3f(0.0f, 0.0f, 0.0f), zRotation);
        localToBody[12] = localToBody[13] = localToBody[14] = 0.0f;
    }
    else
        toBody.SetInverseTR(ownerTransform.GetPosition(), zRotation);
    toBody *= localToBody;
    localToBody = toBody;
    return owner->GetBody();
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
    if ((mask & kParentingChanged) != 0)
    {
        GameObject* go = GetGameObjectPtr();
        Rigidbody2D* owner = go != nullptr ? FindRigidbody2DInParents(*go, nullptr) : nullptr;
        if (owner != GetAttachedRigidbody())
        {
            Recreate(true, nullptr);
            return;
        }
    }
    if ((mask & (kPositionChanged | kRotationChanged | kScaleChanged)) != 0)
        Recreate(true, nullptr);
}

void Collider2D::LayersChanged()
{
    for (b2Fixture* fixture : m_Shapes)
        fixture->Refilter();
}

VORNA_REGISTER_CLASS(Collider2D, Behaviour, kAbstract, .onRegister = nullptr, .init = &RegisterCollider2DMessages)

// The 2D joint base: when the Box2D joint is made and destroyed, its bodies, and the anchored joint.
#include "Runtime/Physics2D/Joint2D.h"

#include <cmath>
#include <string>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Transform/Transform.h"

namespace
{
bool IsFiniteAnchor(const Vector2f& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}

void Joint2D::Reset()
{
    Behaviour::Reset();
    m_ConnectedRigidBody = PPtr<Rigidbody2D>();
    m_CollideConnected = false;
}

void Joint2D::AwakeAfterLoad(int awakeMode)
{
    Behaviour::AwakeAfterLoad(awakeMode);
    // Other awake modes leave the joint alone. Recreate destroys an existing joint first, so
    // arriving here after AddToManager does not leave two.
    if (awakeMode == kDefaultAwakeFromLoad || (awakeMode & kInstantiateOrCreateFromCodeAwakeFromLoad) != 0)
        Recreate(false);
}

void Joint2D::Deactivate(DeactivateOperation operation)
{
    // The Box2D joint goes before the base class deactivates. Both values of the flag lead to the
    // same work in DestroyJoint.
    DestroyJoint(operation == kWillDestroySingleComponentDeactivate || operation == kWillDestroyGameObjectDeactivate);
    Behaviour::Deactivate(operation);
}

void Joint2D::AddToManager() { Recreate(false); }
void Joint2D::RemoveFromManager() { DestroyJoint(false); }

void Joint2D::DestroyJoint(bool destroying)
{
    (void)destroying;
    if (m_Joint == nullptr)
        return;
    // Without a world there is nothing to call: Box2D frees its joints together with their world,
    // so the pointer is just dropped.
    if (b2World* world = GetPhysics2DWorld())
        world->DestroyJoint(m_Joint);
    m_Joint = nullptr;
}

void Joint2D::Recreate(bool destroying)
{
    DestroyJoint(destroying);
    // An inactive or disabled joint is left destroyed, which makes this usable after any change of
    // settings.
    if (IsActive() && GetEnabled())
        Create();
}

Rigidbody2D* Joint2D::GetConnectedRigidbody() const
{
    Object* object = PPtrBase::Dereference(m_ConnectedRigidBody.GetInstanceID());
    // An unset reference, a missing object and an object of another class all give null, which
    // GetBodyB takes as a link to the ground body.
    return object != nullptr && object->GetClassID() == Rigidbody2D::kClassID ? static_cast<Rigidbody2D*>(object)
                                                                              : nullptr;
}

bool Joint2D::CanCreate() const
{
    if (!IsActive())
        return false;
    Rigidbody2D* connected = GetConnectedRigidbody();
    // No connected body is fine, but one that is set and inactive blocks the joint.
    return connected == nullptr || connected->IsActive();
}

bool Joint2D::GetBodiesToCreate(b2Body*& a, b2Body*& b)
{
    if (!CanCreate())
        return false;
    // The outputs are written only once CanCreate has agreed, so callers must check the result
    // before using them.
    a = GetBodyA();
    b = GetBodyB();
    return a != nullptr && b != nullptr;
}

b2Body* Joint2D::GetBodyA()
{
    GameObject* go = GetGameObjectPtr();
    auto* rigidbody =
        go != nullptr ? static_cast<Rigidbody2D*>(go->QueryComponentExactClassID(Rigidbody2D::kClassID)) : nullptr;
    if (rigidbody == nullptr)
        return nullptr;
    // The joint may be set up before the rigid body has been, so the body is requested here first.
    rigidbody->CreateBody();
    return rigidbody->GetBody();
}

b2Body* Joint2D::GetBodyB()
{
    Rigidbody2D* connected = GetConnectedRigidbody();
    if (connected == nullptr)
        return GetGroundBody2D();
    connected->CreateBody();
    return connected->GetBody();
}

void Joint2D::CreateBox2DJoint(b2JointDef& definition)
{
    GameObject* go = GetGameObjectPtr();
    b2World* world = GetPhysics2DWorld();
    if (go == nullptr || !go->IsActive() || world == nullptr)
        return;
    b2Body* a = GetBodyA();
    b2Body* b = GetBodyB();
    // Without a Rigidbody2D of its own (the requirement table normally adds one) no joint is made.
    if (a == nullptr || b == nullptr)
        return;
    // Happens when the connected rigid body is the joint's own. Box2D does not accept a joint from
    // a body to itself, so a warning is logged and m_Joint stays null.
    if (a == b)
    {
        const std::string message =
            std::string("Cannot create 2D joint on '") + go->GetName() + "' as it connects to itself.\n";
        LogMessage(message.c_str(), 0, "", 0, LogModeWarning, GetInstanceID());
        return;
    }
    definition.bodyA = a;
    definition.bodyB = b;
    definition.collideConnected = m_CollideConnected;
    // Owner, bodies and collision flag must be in the definition before CreateJoint, which copies
    // them into the new joint.
    SetJointDefOwner(definition, this);
    m_Joint = world->CreateJoint(&definition);
    // Box2D does not wake bodies when a joint is created, so sleeping ones would ignore it until
    // something else woke them.
    WakeBody(*a);
    WakeBody(*b);
}

void AnchoredJoint2D::Reset()
{
    Joint2D::Reset();
    m_Anchor = m_ConnectedAnchor = Vector2f(0.0f, 0.0f);
}

void AnchoredJoint2D::CheckConsistency()
{
    Joint2D::CheckConsistency();
    // One bad component resets the whole anchor: (NaN, 2) becomes (0, 0).
    if (!IsFiniteAnchor(m_Anchor))
        m_Anchor = Vector2f(0.0f, 0.0f);
    if (!IsFiniteAnchor(m_ConnectedAnchor))
        m_ConnectedAnchor = Vector2f(0.0f, 0.0f);
}

void AnchoredJoint2D::SetAnchor(const Vector2f& anchor)
{
    m_Anchor = anchor;
    // The anchors are passed to Box2D at creation, so a live joint is rebuilt. Without one, the
    // value waits for the next Create.
    if (GetJoint() != nullptr)
        Recreate(false);
}

void AnchoredJoint2D::SetConnectedAnchor(const Vector2f& anchor)
{
    m_ConnectedAnchor = anchor;
    if (GetJoint() != nullptr)
        Recreate(false);
}

void AnchoredJoint2D::GetLocalAnchors(b2Vec2& anchorA, b2Vec2& anchorB)
{
    GameObject* go = GetGameObjectPtr();
    const Vector3f scaleA = go != nullptr && go->GetTransformPtr() != nullptr
                                ? go->GetTransformPtr()->GetWorldScaleLossy()
                                : Vector3f(1.0f, 1.0f, 1.0f);
    // Box2D bodies have no scale, so the world scale is multiplied in here: scale (2, 3) and
    // anchor (0.5, 1) give (1, 3).
    anchorA.Set(scaleA.x * m_Anchor.x, scaleA.y * m_Anchor.y);
    Vector3f scaleB(1.0f, 1.0f, 1.0f);
    if (Rigidbody2D* connected = GetConnectedRigidbody())
        if (GameObject* other = connected->GetGameObjectPtr())
            if (other->GetTransformPtr() != nullptr)
                scaleB = other->GetTransformPtr()->GetWorldScaleLossy();
    // Without a connected body the scale stays 1 and the anchor is passed on unchanged.
    anchorB.Set(scaleB.x * m_ConnectedAnchor.x, scaleB.y * m_ConnectedAnchor.y);
}

VORNA_REGISTER_CLASS(Joint2D, Behaviour, kAbstract)
VORNA_REGISTER_CLASS(AnchoredJoint2D, Joint2D, kAbstract)

// The circle collider's defaults, clamps and its one circle fixture.
//
// Rules kept: the radius is 0.5 from construction; a NaN radius is clamped to the low bound; a non-finite centre
// never reaches Box2D.
#include "Runtime/Physics2D/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Physics2D/ClampValue.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Transform/Transform.h"

void CircleCollider2D::Reset()
{
    Collider2D::Reset();
    m_Radius = 0.5f;
    m_Center = Vector2f(0.0f, 0.0f);
}

// Renderer bounds come with the renderers; without them the reset values apply.
void CircleCollider2D::ResetFromContext()
{
    m_Radius = 0.5f;
    m_Center = Vector2f(0.0f, 0.0f);
}

void CircleCollider2D::CheckConsistency()
{
    Collider2D::CheckConsistency();
    m_Radius = ClampValue2D(m_Radius, 0.0001f, 1000000.0f);
    if (!std::isfinite(m_Center.x) || !std::isfinite(m_Center.y))
        m_Center = Vector2f(0.0f, 0.0f);
}

void CircleCollider2D::Create(Rigidbody2D* ignoredRigidbody)
{
    GameObject* go = GetGameObjectPtr();
    if (go == nullptr || !IsGameObjectActive())
        return;
    Matrix4x4f m;
    b2Body* body = GetBodyAndTransform(ignoredRigidbody, m);
    const Vector3f scale = go->GetTransform().GetWorldScaleLossy();
    b2CircleShape shape;
    shape.m_p = TransformPoint2D(m, m_Center);
    shape.m_radius = ClampValue2D(m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.y)), 0.0001f, 1000000.0f);
    // A non-finite or far centre must not reach Box2D.
    if (!IsUsableShapePoint(shape.m_p))
        return;
    b2FixtureDef def;
    def.shape = &shape;
    CreateFixtures(def, body, nullptr);
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(CircleCollider2D)
VORNA_REGISTER_CLASS(CircleCollider2D, Collider2D, kConcrete)

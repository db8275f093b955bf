// The box collider's defaults, clamps and its one polygon fixture.
#include "Runtime/Physics2D/BoxCollider2D.h"

#include <cmath>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Physics2D/PolygonValidity.h"

namespace
{
// Turns a centre and size into four corners in body space and hands them to
// Collider2D::CreateFixtures as one polygon. CheckConsistency repairs the stored values, while
// Create tests the transformed corners again, since the Transform can still spoil them.
bool IsFinite(const Vector2f& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}

void BoxCollider2D::Reset()
{
    Collider2D::Reset();
    m_Size = Vector2f(1.0f, 1.0f);
    m_Center = Vector2f(0.0f, 0.0f);
}

// Renderer bounds come with the renderers; without them the reset values apply.
void BoxCollider2D::ResetFromContext()
{
    m_Size = Vector2f(1.0f, 1.0f);
    m_Center = Vector2f(0.0f, 0.0f);
}

void BoxCollider2D::CheckConsistency()
{
    Collider2D::CheckConsistency();
    // One bad component resets both: (NaN, 3) becomes (1, 1), while (0, 3) becomes (0.0001, 3).
    if (!IsFinite(m_Size))
        m_Size = Vector2f(1.0f, 1.0f);
    else
    {
        if (!(m_Size.x > 0.0001f))
            m_Size.x = 0.0001f;
        if (!(m_Size.y > 0.0001f))
            m_Size.y = 0.0001f;
    }
    if (!IsFinite(m_Center))
        m_Center = Vector2f(0.0f, 0.0f);
}

void BoxCollider2D::Create(Rigidbody2D* ignoredRigidbody)
{
    GameObject* go = GetGameObjectPtr();
    if (go == nullptr || !IsGameObjectActive())
        return;
    Matrix4x4f m;
    b2Body* body = GetBodyAndTransform(ignoredRigidbody, m);
    const float hx = m_Size.x * 0.5f, hy = m_Size.y * 0.5f;
    const float cx = m_Center.x, cy = m_Center.y;
    // Corners run counter-clockwise before the transform: size (2, 1) at centre (1, 0) spans x 0
    // to 2 and y -0.5 to 0.5. Scale and tilt are baked in, so the result need not be a rectangle.
    const b2Vec2 corners[4] = {
        TransformPoint2D(m, Vector2f(cx - hx, cy - hy)), TransformPoint2D(m, Vector2f(cx + hx, cy - hy)),
        TransformPoint2D(m, Vector2f(cx + hx, cy + hy)), TransformPoint2D(m, Vector2f(cx - hx, cy + hy))};
    for (const b2Vec2& corner : corners)
        if (!IsUsableShapePoint(corner))
            return;
    if (!IsValidPolygonForBox2D(corners, 4))
        return;
    b2PolygonShape shape;
    SetPolygonShape(shape, corners, 4);
    b2FixtureDef def;
    def.shape = &shape;
    // The local shape may go out of scope afterwards, because Box2D clones it.
    CreateFixtures(def, body, nullptr);
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(BoxCollider2D)
VORNA_REGISTER_CLASS(BoxCollider2D, Collider2D, kConcrete)

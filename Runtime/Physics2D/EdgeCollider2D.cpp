// The edge collider: its points welded and handed to the kit as an open chain of two-sided segments.
//
// Rules kept: an outline of n points is n - 1 two-sided segment fixtures, not one chain fixture.
#include "Runtime/Physics2D/EdgeCollider2D.h"

#include <cmath>

#include "Runtime/BaseClasses/ClassRegistration.h"

void EdgeCollider2D::Reset()
{
    Collider2D::Reset();
    m_Points = {Vector2f(-0.5f, 0.0f), Vector2f(0.5f, 0.0f)};
}

bool EdgeCollider2D::SetPoints(const Vector2f* points, int count)
{
    if (points == nullptr || count < 2)
        return false;
    m_Points.assign(points, points + count);
    Recreate(true, nullptr);
    return true;
}

void EdgeCollider2D::Create(Rigidbody2D* ignoredRigidbody)
{
    if (GetGameObjectPtr() == nullptr || !IsGameObjectActive() || m_Points.size() < 2)
        return;
    Matrix4x4f m;
    b2Body* body = GetBodyAndTransform(ignoredRigidbody, m);
    std::vector<b2Vec2> kept;
    kept.reserve(m_Points.size());
    for (const Vector2f& p : m_Points)
    {
        const b2Vec2 v = TransformPoint2D(m, p);
        // Non-finite and far points are dropped: they must not reach Box2D.
        if (!IsUsableShapePoint(v))
            continue;
        if (!kept.empty() && b2DistanceSquared(v, kept.back()) <= 5.025e-05f)
            continue;
        kept.push_back(v);
    }
    if (kept.size() < 2)
        return;
    const std::vector<b2EdgeShape> segments = MakeEdgeChainSegments(kept.data(), static_cast<int>(kept.size()));
    std::vector<const b2Shape*> shapes;
    shapes.reserve(segments.size());
    for (const b2EdgeShape& segment : segments)
        shapes.push_back(&segment);
    b2FixtureDef def;
    CreateFixtures(def, body, &shapes);
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(EdgeCollider2D)
VORNA_REGISTER_CLASS(EdgeCollider2D, Collider2D, kConcrete)

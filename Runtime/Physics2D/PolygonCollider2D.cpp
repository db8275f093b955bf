// The polygon collider: paths into body space, odd-winding tessellation into convex pieces, one fixture
// per piece that passes the polygon check.
#include "Runtime/Physics2D/PolygonCollider2D.h"

#include <cmath>

#include "Platform/Tessellation/PolygonTessellator.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Sprites/Sprite.h"
#include "Runtime/Sprites/SpriteRenderer.h"
#include "Runtime/Physics2D/PolygonValidity.h"

namespace
{
// A path in body space; a non-finite or far point (squared length above 1e12) rejects the whole path.
std::vector<TessPoint> TransformPathPoints(const std::vector<Vector2f>& path, const Matrix4x4f& m)
{
    // Returns an empty vector when the path is rejected, so a single bad point removes that
    // contour and leaves the other paths in play. The reserve is an upper bound, because close
    // points are dropped.
    std::vector<TessPoint> out;
    out.reserve(path.size());
    for (const Vector2f& p : path)
    {
        const float x = m[0] * p.x + m[4] * p.y + m[12];
        const float y = m[1] * p.x + m[5] * p.y + m[13];
        const float z = m[2] * p.x + m[6] * p.y + m[14];
        // The z term only counts towards the distance limit; the point that is stored keeps x and
        // y.
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || x * x + y * y + z * z > 1e12f)
            return {};
        if (!out.empty())
        {
            // The distance is measured to the last kept point, so a run of tiny steps still yields
            // a point once it has moved far enough. The limit is 0.005: a step of 0.004 gives
            // 1.6e-05 and is dropped, 0.006 gives 3.6e-05 and stays.
            const float dx = x - out.back().x, dy = y - out.back().y;
            if (dx * dx + dy * dy <= 2.5e-05f)
                continue;
        }
        out.push_back(TessPoint{x, y});
    }
    return out;
}
}

void PolygonColliderBase2D::Create(Rigidbody2D* ignoredRigidbody)
{
    if (GetGameObjectPtr() == nullptr || !IsGameObjectActive())
        return;
    const Polygon2D& polygon = GetPolygon();
    // The first path decides, even when later paths are usable.
    if (polygon.GetPathCount() == 0 || polygon.GetPath(0).size() < 3)
        return;
    Matrix4x4f m;
    b2Body* body = GetBodyAndTransform(ignoredRigidbody, m);
    std::vector<std::vector<TessPoint>> contours;
    for (int i = 0; i < polygon.GetPathCount(); ++i)
        if (polygon.GetPath(i).size() >= 3)
            contours.push_back(TransformPathPoints(polygon.GetPath(i), m));
    const std::vector<std::vector<TessPoint>> pieces = TessellateConvexOddWinding(contours, b2_maxPolygonVertices);
    std::vector<b2PolygonShape> shapes;
    shapes.reserve(pieces.size());
    for (const std::vector<TessPoint>& piece : pieces)
    {
        b2Vec2 vertices[b2_maxPolygonVertices];
        int n = 0;
        for (const TessPoint& p : piece)
        {
            // Tessellation can place neighbouring vertices close together again, so the same 0.005
            // weld runs once more in body space.
            const b2Vec2 v(p.x, p.y);
            if (n > 0 && b2DistanceSquared(v, vertices[n - 1]) <= 2.5e-05f)
                continue;
            // Guards the fixed array. It comes after the weld, so a duplicate never uses up a
            // slot.
            if (n == b2_maxPolygonVertices)
                break;
            vertices[n++] = v;
        }
        // A piece that fails is skipped alone; the collider keeps its remaining pieces.
        if (n < 3 || !IsValidPolygonForBox2D(vertices, n))
            continue;
        SetPolygonShape(shapes.emplace_back(), vertices, n);
    }
    if (shapes.empty())
        return;
    // The pointers are taken only after the last emplace_back, so growth of the vector cannot
    // leave them dangling. They are valid only until this method returns.
    std::vector<const b2Shape*> list;
    for (const b2PolygonShape& shape : shapes)
        list.push_back(&shape);
    b2FixtureDef def;
    CreateFixtures(def, body, &list);
}

void PolygonCollider2D::Reset()
{
    Collider2D::Reset();
    CreatePrimitive(5, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
}

// Added beside a sprite renderer that shows a sprite, the collider takes the outline of the sprite's opaque
// pixels (alpha tolerance 200, holes detected, no extrusion, detail 0.25); without a path the default
// pentagon applies.
void PolygonCollider2D::ResetFromContext()
{
    std::vector<std::vector<Vector2f>> paths;
    // Each missing link, from game object to renderer to sprite, leaves paths empty and so leads
    // to the pentagon below.
    if (GameObject* gameObject = GetGameObjectPtr())
        if (auto* renderer = static_cast<SpriteRenderer*>(gameObject->QueryComponentByClassID(SpriteRenderer::kClassID)))
            if (Sprite* sprite = renderer->GetSprite().Get())
                sprite->GenerateOutline(200, true, paths, 0, 0.25f);
    if (paths.empty())
    {
        CreatePrimitive(5, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
        return;
    }
    // The count is set first, so that every index passed to SetPath is within it.
    m_Poly.SetPathCount(int(paths.size()));
    for (size_t i = 0; i < paths.size(); ++i)
        m_Poly.SetPath(int(i), paths[i]);
}

void PolygonCollider2D::CreatePrimitive(int sides, const Vector2f& scale, const Vector2f& offset)
{
    std::vector<Vector2f> points;
    if (sides > 0)
    {
        // Sine gives x and cosine gives y, which puts the first point at the top. With 5 sides and
        // unit scale the step is about 1.2566 radians and the points begin (0, 1), (0.951, 0.309).
        const float step = 6.2831855f / static_cast<float>(sides);
        float theta = 0.0f;
        for (int i = 0; i < sides; ++i)
        {
            points.emplace_back(std::sin(theta) * scale.x + offset.x, std::cos(theta) * scale.y + offset.y);
            theta += step;
        }
    }
    // Sets exactly one path, even an empty one; Create then finds fewer than 3 points in path 0
    // and builds no fixtures.
    m_Poly.SetPathCount(1);
    m_Poly.SetPath(0, points);
}

VORNA_REGISTER_CLASS(PolygonColliderBase2D, Collider2D, kAbstract)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(PolygonCollider2D)
VORNA_REGISTER_CLASS(PolygonCollider2D, PolygonColliderBase2D, kConcrete)

// The 2D queries: line casts, rays with their end-point rule, 3D ray intersection and point overlap.
#include "Runtime/Physics2D/Physics2DQueries.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Turns line, ray and point requests into Box2D world queries, whose callbacks pass each offered
// fixture through one shared filter on triggers, owner, layer and depth. Rays become segments
// first, so RaycastAll runs through Linecast and Raycast2DQuery. The 3D intersection casts the
// ray's xy projection the same way, then tests each candidate where the ray crosses its z plane. A
// query object lives for one call and writes into the caller's list. The versions with a capacity
// gather all hits before copying the first ones.
constexpr float kInfiniteRayLength = 100000.0f;
// Segments no longer than about 1.2e-7 units count as points and are not cast, because Box2D
// asserts on a zero-length ray.
constexpr float kMinSegmentLengthSquared = 1.4210855e-14f;

// While no settings exist, triggers count as hits.
bool HitTriggers()
{
    const Physics2DSettings* settings = GetPhysics2DSettings();
    return settings == nullptr || settings->m_RaycastsHitTriggers;
}

// Follows the GameObject and Transform pointers unchecked, so call it only for colliders that have
// passed the null checks in Admitted.
float DepthOf(const Collider2D& collider)
{
    return const_cast<Collider2D&>(collider).GetGameObjectPtr()->GetTransform().GetPosition().z;
}

// The fixture's collider when the filters admit it, else null.
Collider2D* Admitted(const b2Fixture* fixture, int32_t layerMask, float minDepth, float maxDepth)
{
    if (fixture->IsSensor() && !HitTriggers())
        return nullptr;
    auto* collider = static_cast<Collider2D*>(GetFixtureOwner(fixture));
    if (collider == nullptr)
        return nullptr;
    GameObject* go = collider->GetGameObjectPtr();
    if (go == nullptr || go->GetTransformPtr() == nullptr)
        return nullptr;
    // The remainder keeps the shift below 32, since a wider one is undefined. Layer 5 tests mask
    // value 0x20.
    if ((static_cast<uint32_t>(layerMask) & (1u << (go->GetLayer() % 32))) == 0)
        return nullptr;
    const float z = DepthOf(*collider);
    // Both bounds are inclusive, and the range must already be in ascending order, which each Run
    // sees to before querying.
    return z >= minDepth && z <= maxDepth ? collider : nullptr;
}

Vector2f Normalized(const Vector2f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // A zero vector stays zero instead of dividing by zero; a ray built from it shrinks to its
    // origin.
    return length > 0.0f ? Vector2f(v.x / length, v.y / length) : Vector2f(0.0f, 0.0f);
}

void SortByFraction(std::vector<RaycastHit2D>& hits)
{
    // Hits with equal fractions, such as several colliders holding the start, come out in no fixed
    // order.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
}
} // namespace

void NormalizeDepthRange2D(float& minimum, float& maximum)
{
    if (minimum == -INFINITY)
        minimum = -FLT_MAX;
    if (maximum == INFINITY)
        maximum = FLT_MAX;
    // (5, -2) becomes (-2, 5). A NaN bound is swapped too, but then admits nothing, as each
    // comparison with it fails.
    if (!(minimum < maximum))
        std::swap(minimum, maximum);
}

Raycast2DQuery::Raycast2DQuery(int32_t layerMask, float minDepth, float maxDepth, const Vector2f& start,
                               const Vector2f& end, std::vector<RaycastHit2D>& hits)
    : m_LayerMask(layerMask), m_MinDepth(minDepth), m_MaxDepth(maxDepth), m_Start(start), m_End(end), m_Hits(&hits)
{
}

int Raycast2DQuery::Run()
{
    NormalizeDepthRange2D(m_MinDepth, m_MaxDepth);
    const Vector2f segment(m_End.x - m_Start.x, m_End.y - m_Start.y);
    const float lengthSquared = segment.x * segment.x + segment.y * segment.y;
    const Physics2DSettings* settings = GetPhysics2DSettings();
    if (settings != nullptr && settings->m_RaycastsStartInColliders)
    {
        std::vector<Collider2D*> inside;
        // The overlap query clears the list it is given, so it gets its own and the hits already
        // gathered survive.
        OverlapPointQuery2D(m_Start, m_LayerMask, m_MinDepth, m_MaxDepth, inside).Run();
        // A start inside a collider has no surface normal, so the hit faces back along the
        // segment: (3, 4) gives (-0.6, -0.8), and a point gives zero.
        const Vector2f back = lengthSquared > kMinSegmentLengthSquared ? Normalized(Vector2f(-segment.x, -segment.y))
                                                                       : Vector2f(0.0f, 0.0f);
        for (Collider2D* collider : inside)
            m_Hits->push_back(RaycastHit2D{m_Start, m_Start, back, 0.0f, 0.0f, collider});
    }
    b2World* world = GetPhysics2DWorld();
    if (lengthSquared > kMinSegmentLengthSquared && world != nullptr)
    {
        world->RayCast(this, b2Vec2(m_Start.x, m_Start.y), b2Vec2(m_End.x, m_End.y));
        // Box2D reports fixtures in tree order, not by distance, so sorting has to wait until the
        // cast is over.
        SortByFraction(*m_Hits);
    }
    return static_cast<int>(m_Hits->size());
}

float Raycast2DQuery::ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction)
{
    Collider2D* collider = Admitted(fixture, m_LayerMask, m_MinDepth, m_MaxDepth);
    if (collider == nullptr)
        return -1.0f;
    const float dx = point.x - m_Start.x;
    const float dy = point.y - m_Start.y;
    const float distance = fraction > 0.0f ? std::sqrt(dx * dx + dy * dy) : 0.0f;
    const RaycastHit2D hit{Vector2f(point.x, point.y),
                           Vector2f(point.x, point.y),
                           Vector2f(normal.x, normal.y),
                           distance,
                           fraction,
                           collider};
    // A collider with several fixtures is listed once, with its nearest hit. One that holds the
    // start is already in at fraction 0, which no later fixture can beat.
    auto it = std::find_if(m_Hits->begin(), m_Hits->end(),
                           [collider](const RaycastHit2D& h) { return h.collider == collider; });
    if (it == m_Hits->end())
        m_Hits->push_back(hit);
    else if (fraction < it->fraction)
        *it = hit;
    // Never clip: every fixture along the segment is reported.
    return 1.0f;
}

OverlapPointQuery2D::OverlapPointQuery2D(const Vector2f& point, int32_t layerMask, float minDepth, float maxDepth,
                                         std::vector<Collider2D*>& results)
    : m_Point(point), m_LayerMask(layerMask), m_MinDepth(minDepth), m_MaxDepth(maxDepth), m_Results(&results)
{
}

int OverlapPointQuery2D::Run()
{
    NormalizeDepthRange2D(m_MinDepth, m_MaxDepth);
    m_Results->clear();
    if (b2World* world = GetPhysics2DWorld())
    {
        b2AABB box;
        // The box has no size, yet Box2D compares it with enlarged fixture bounds, so each
        // candidate still needs the exact shape test in ReportFixture.
        box.lowerBound = box.upperBound = b2Vec2(m_Point.x, m_Point.y);
        world->QueryAABB(this, box);
    }
    std::sort(m_Results->begin(), m_Results->end(),
              [](const Collider2D* a, const Collider2D* b) { return DepthOf(*a) < DepthOf(*b); });
    return static_cast<int>(m_Results->size());
}

bool OverlapPointQuery2D::ReportFixture(b2Fixture* fixture)
{
    Collider2D* collider = Admitted(fixture, m_LayerMask, m_MinDepth, m_MaxDepth);
    // Returning true keeps the query going; false would stop it before the remaining fixtures.
    if (collider == nullptr || std::find(m_Results->begin(), m_Results->end(), collider) != m_Results->end())
        return true;
    // Edge and chain shapes have no interior and fail this test, so colliders made only of them
    // are not found.
    if (fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), b2Vec2(m_Point.x, m_Point.y)))
        m_Results->push_back(collider);
    return true;
}

// Adds to the list without clearing it, unlike OverlapPointAll and GetRayIntersectionAll.
int Physics2DManager::Linecast(const Vector2f& start, const Vector2f& end, int32_t layerMask,
                               std::vector<RaycastHit2D>& hits, float minDepth, float maxDepth)
{
    return Raycast2DQuery(layerMask, minDepth, maxDepth, start, end, hits).Run();
}

int Physics2DManager::RaycastAll(const Vector2f& origin, const Vector2f& direction, int32_t layerMask,
                                 std::vector<RaycastHit2D>& hits, float distance, float minDepth, float maxDepth)
{
    const Vector2f unit = Normalized(direction);
    const bool infinite = distance == INFINITY;
    const float length = infinite ? kInfiniteRayLength : distance;
    Vector2f end(origin.x + length * unit.x, origin.y + length * unit.y);
    const float span = std::sqrt((end.x - origin.x) * (end.x - origin.x) + (end.y - origin.y) * (end.y - origin.y));
    // A huge finite distance overflows when squared: 1e30 gives infinity, so the ray is cut to the
    // length used for infinite ones.
    if (!std::isfinite(span))
        end = Vector2f(origin.x + kInfiniteRayLength * unit.x, origin.y + kInfiniteRayLength * unit.y);
    const size_t first = hits.size();
    const int count = Linecast(origin, end, layerMask, hits, minDepth, maxDepth);
    // An infinite ray has no meaningful fraction, so it is turned into units along the ray:
    // 0.00025 becomes 25.
    if (infinite)
        for (size_t i = first; i < hits.size(); ++i)
            hits[i].fraction *= kInfiniteRayLength;
    return count;
}

int Physics2DManager::Raycast(const Vector2f& origin, const Vector2f& direction, int32_t layerMask, RaycastHit2D* hits,
                              int capacity, float distance, float minDepth, float maxDepth)
{
    // A negative capacity would otherwise give the copy below an end before its beginning.
    if (capacity <= 0)
        return 0;
    std::vector<RaycastHit2D> all;
    const int count = std::min(capacity, RaycastAll(origin, direction, layerMask, all, distance, minDepth, maxDepth));
    std::copy(all.begin(), all.begin() + count, hits);
    return count;
}

int Physics2DManager::GetRayIntersectionAll(const Vector3f& origin, const Vector3f& direction, int32_t layerMask,
                                            std::vector<RaycastHit2D>& hits, float distance)
{
    hits.clear();
    const float length3 = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    const Vector3f v = length3 > 0.0f ? direction * (1.0f / length3) : Vector3f(0.0f, 0.0f, 0.0f);
    const bool infinite = distance == INFINITY;
    // Scales units along the ray to a fraction: 4 units of 10 give 0.4, while an infinite ray
    // keeps 4. A zero distance yields infinity here, but the z check below returns before it is
    // used.
    const float s = infinite ? 1.0f : 1.0f / distance;
    const float length = infinite ? kInfiniteRayLength : distance;
    const Vector3f e = origin + v * length;
    // A ray that stays at one depth crosses no collider plane.
    if (std::fabs(origin.z - e.z) < 1e-6f)
        return 0;
    std::vector<RaycastHit2D> line;
    // The ray's z span serves as the depth range; a ray toward negative z passes it reversed and
    // the query swaps it. A ray straight along z projects to a point, leaving only the overlap at
    // the start to find candidates.
    if (Linecast(Vector2f(origin.x, origin.y), Vector2f(e.x, e.y), layerMask, line, origin.z, e.z) == 0)
        return 0;
    const bool towardPositiveZ = e.z > origin.z;
    // Replaces the order along the projection with the order in which the ray meets the planes, so
    // GetRayIntersection keeps the nearest.
    std::sort(line.begin(), line.end(),
              [towardPositiveZ](const RaycastHit2D& a, const RaycastHit2D& b)
              {
                  return towardPositiveZ ? DepthOf(*a.collider) < DepthOf(*b.collider)
                                         : DepthOf(*a.collider) > DepthOf(*b.collider);
              });
    for (RaycastHit2D& hit : line)
    {
        // A long ray can pass the earlier z check with a tiny slope: 5e-7 over 100000 units spans
        // 0.05.
        if (std::fabs(v.z) < 1e-6f)
            continue;
        // Units along the ray to the collider's plane. From (0, 0, -10) along (0.6, 0, 0.8), a
        // collider at z -2 gives 8 / 0.8 = 10 and the point (6, 0).
        const float tau = (DepthOf(*hit.collider) - origin.z) / v.z;
        // Drops colliders in the origin's own plane, and NaN as well.
        if (!(tau > 0.0f))
            continue;
        const Vector2f p(origin.x + tau * v.x, origin.y + tau * v.y);
        // The projection may cross a collider that the ray misses at that depth, so the crossing
        // point decides.
        if (!hit.collider->OverlapPoint(p))
            continue;
        hit.point = p;
        hit.distance = hit.fraction = s * tau;
        hits.push_back(hit);
    }
    return static_cast<int>(hits.size());
}

int Physics2DManager::GetRayIntersection(const Vector3f& origin, const Vector3f& direction, int32_t layerMask,
                                         RaycastHit2D* hits, int capacity, float distance)
{
    if (capacity <= 0)
        return 0;
    std::vector<RaycastHit2D> all;
    const int count = std::min(capacity, GetRayIntersectionAll(origin, direction, layerMask, all, distance));
    std::copy(all.begin(), all.begin() + count, hits);
    return count;
}

int Physics2DManager::OverlapPointAll(const Vector2f& point, int32_t layerMask, std::vector<Collider2D*>& colliders,
                                      float minDepth, float maxDepth)
{
    return OverlapPointQuery2D(point, layerMask, minDepth, maxDepth, colliders).Run();
}

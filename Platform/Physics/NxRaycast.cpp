// Ray casts against single shapes and the scene, and the box-overlap query. Each shape is tested exactly
// in its own frame (sphere, box by slabs, capsule as a cylinder with two caps, plane, each triangle of a
// mesh), so distances and normals do not depend on Bullet's collision margins; a convex hull (without a
// margin) goes through Bullet's ray test.
#include <algorithm>
#include <cmath>
#include <limits>

#include "Platform/Physics/NxBullet.h"

namespace
{
// Answers ray and box queries by walking the scene's actors in list order: ForEachQueryShape
// filters by actor kind and shape group, then hands each remaining shape to a visitor that can
// stop the walk. A raycast moves the ray into the shape's own frame, picks a helper by the
// descriptor's type and turns the LocalHit it fills back into world space. The helpers return
// false on a miss and expect a direction of unit length, so that a local distance is also the
// world distance. The mesh and height-field tests reuse the hit's distance as the nearest found so
// far.
struct LocalHit
{
    // Infinity lets the first candidate win: RayTriangle rejects distances not below this value,
    // and RayCapsule compares its caps against it.
    float t = std::numeric_limits<float>::infinity();
    btVector3 normal{0, 0, 0};
};

// The entry of a ray starting at o with unit direction d into the sphere at c; a ray starting inside
// hits at its origin with the normal against the direction.
bool RaySphere(const btVector3& o, const btVector3& d, const btVector3& c, float r, LocalHit& hit)
{
    const btVector3 m = o - c;
    // With d of unit length the crossing solves t^2 + 2bt + cc = 0. For o = (0,0,-5), d = (0,0,1),
    // r = 1 and c at the origin, b = -5, cc = 24, the discriminant is 1 and t = 5 - 1 = 4.
    const float b = m.dot(d);
    const float cc = m.dot(m) - r * r;
    if (cc <= 0)
    {
        hit.t = 0;
        hit.normal = -d;
        return true;
    }
    // The origin is outside by now, so a positive b means the centre lies behind the ray and both
    // roots are negative.
    if (b > 0)
        return false;
    const float discriminant = b * b - cc;
    if (discriminant < 0)
        return false;
    const float t = -b - std::sqrt(discriminant);
    // Rounding can push the root just below zero when the origin sits almost on the surface.
    hit.t = t < 0 ? 0 : t;
    hit.normal = (o + d * hit.t - c).normalized();
    return true;
}

// Intersects the ray's intervals inside the three pairs of faces: the latest entry is the hit,
// unless an earlier exit makes the interval empty. With half = (1,1,1), o = (-3,0,0) and d =
// (1,0,0), the X slab gives 2 to 4, so the hit is at 2 with normal (-1,0,0).
bool RayBox(const btVector3& o, const btVector3& d, const btVector3& half, LocalHit& hit)
{
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i)
    {
        // A ray parallel to a slab never crosses its faces, so it only has to start between them.
        // Skipping the division also avoids 0/0 for an origin exactly on a face.
        if (std::fabs(d[i]) < 1e-12f)
        {
            if (o[i] < -half[i] || o[i] > half[i])
                return false;
            continue;
        }
        float t1 = (-half[i] - o[i]) / d[i];
        float t2 = (half[i] - o[i]) / d[i];
        // Travelling towards positive values enters through the low face, whose normal is
        // negative; the swap below marks the opposite direction.
        float entrySign = -1;
        if (t1 > t2)
        {
            std::swap(t1, t2);
            entrySign = 1;
        }
        // The strict comparison keeps the lower axis when the ray enters exactly through an edge
        // or corner.
        if (t1 > tNear)
        {
            tNear = t1;
            axis = i;
            sign = entrySign;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar || tFar < 0)
            return false;
    }
    // A negative entry with an exit still ahead means the origin is inside. The axis stays -1 when
    // every direction component was skipped, and then the origin was found within all three slabs.
    if (tNear < 0 || axis < 0)
    {
        hit.t = 0;
        hit.normal = -d;
        return true;
    }
    hit.t = tNear;
    hit.normal = btVector3(0, 0, 0);
    hit.normal[axis] = sign;
    return true;
}

// A capsule along Y with cap centres at +-h/2.
bool RayCapsule(const btVector3& o, const btVector3& d, float r, float h, LocalHit& hit)
{
    const float half = h * 0.5f;
    // Inside: origin within r of the axis segment.
    const float py = std::max(-half, std::min(half, o.y()));
    if ((o - btVector3(0, py, 0)).length2() <= r * r)
    {
        hit.t = 0;
        hit.normal = -d;
        return true;
    }
    bool found = false;
    // The side: |(o + t d) projected on XZ| = r, with the point's y within the segment.
    const float a = d.x() * d.x() + d.z() * d.z();
    // A ray almost along Y cannot enter through the side, and dividing by a would blow up; the
    // caps alone decide.
    if (a > 1e-12f)
    {
        const float b = o.x() * d.x() + o.z() * d.z();
        const float c = o.x() * o.x() + o.z() * o.z() - r * r;
        const float discriminant = b * b - a * c;
        if (discriminant >= 0)
        {
            // Only the nearer root is an entry. If it is behind the origin or beyond the segment's
            // ends, any entry is through a cap. With r = 1, h = 2, o = (3,0,0) and d = (-1,0,0), a
            // = 1, b = -3, c = 8, so t = 2.
            const float t = (-b - std::sqrt(discriminant)) / a;
            const float y = o.y() + t * d.y();
            if (t >= 0 && y >= -half && y <= half)
            {
                hit.t = t;
                const btVector3 p = o + d * t;
                hit.normal = btVector3(p.x(), 0, p.z()).normalized();
                found = true;
            }
        }
    }
    // Whole spheres are enough: a ray from outside reaches the half buried in the cylinder only
    // after entering the capsule elsewhere, so the smallest distance is still the true entry.
    for (float cy : {half, -half})
    {
        LocalHit cap;
        if (RaySphere(o, d, btVector3(0, cy, 0), r, cap) && cap.t < hit.t)
        {
            hit = cap;
            found = true;
        }
    }
    return found;
}

// Treats everything on or below the plane as solid, so an origin there hits at once. Above it,
// side is the height along n: with n = (0,1,0), dist = 0, o.y = 5 and d = (0,-1,0), side = 5,
// along = -1 and t = 5.
bool RayPlane(const btVector3& o, const btVector3& d, const btVector3& n, float dist, LocalHit& hit)
{
    const float side = n.dot(o) - dist;
    if (side <= 0)
    {
        hit.t = 0;
        hit.normal = -d;
        return true;
    }
    const float along = n.dot(d);
    // This rejects rays moving away or parallel, and so also keeps the division below from meeting
    // zero.
    if (along >= 0)
        return false;
    hit.t = -side / along;
    hit.normal = n;
    return true;
}

// Where the ray crosses the triangle (either side), when nearer than hit.t: the distance, the normal facing
// the ray and the barycentric u and v.
bool RayTriangle(const btVector3& o, const btVector3& d, const btVector3& p0, const btVector3& p1, const btVector3& p2,
                 LocalHit& hit, float& u, float& v)
{
    const btVector3 e1 = p1 - p0, e2 = p2 - p0;
    const btVector3 pv = d.cross(e2);
    const float det = e1.dot(pv);
    // The determinant vanishes when the ray is parallel to the triangle or the triangle has no
    // area. Its sign depends on which side the ray comes from, so taking the absolute value
    // accepts both.
    if (std::fabs(det) < 1e-12f)
        return false;
    const float inverse = 1.0f / det;
    const btVector3 tv = o - p0;
    const float bu = tv.dot(pv) * inverse;
    if (bu < 0 || bu > 1)
        return false;
    const btVector3 qv = tv.cross(e1);
    const float bv = d.dot(qv) * inverse;
    if (bv < 0 || bu + bv > 1)
        return false;
    const float distance = e2.dot(qv) * inverse;
    // At equal distances the earlier triangle stays, so a hit on a shared edge gives the first one
    // tested. Outputs are written only after this last test, which lets callers keep a previous
    // hit across misses.
    if (distance < 0 || distance >= hit.t)
        return false;
    btVector3 normal = e1.cross(e2).normalized();
    if (normal.dot(d) > 0)
        normal = -normal;
    hit.t = distance;
    hit.normal = normal;
    // The weights belong to p1 and p2: the hit point is p0 + u * e1 + v * e2.
    u = bu;
    v = bv;
    return true;
}

// The nearest triangle the ray crosses (either side): its index and the hit's barycentric u and v; the
// normal faces the ray.
bool RayTriangleMesh(const btVector3& o, const btVector3& d, const NxTriangleMesh& mesh, LocalHit& hit, NxU32& face,
                     float& u, float& v)
{
    const std::vector<NxVec3>& points = mesh.getPoints();
    const std::vector<NxU32>& triangles = mesh.getTriangles();
    bool found = false;
    // Tests every triangle in turn, with hit.t shrinking as nearer ones are found. The bound
    // ignores an incomplete triple at the end of the list.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
    {
        if (RayTriangle(o, d, ToBt(points[triangles[t]]), ToBt(points[triangles[t + 1]]),
                        ToBt(points[triangles[t + 2]]), hit, u, v))
        {
            face = static_cast<NxU32>(t / 3);
            found = true;
        }
    }
    return found;
}

// The nearest triangle of the height field the ray crosses, in the field's frame (sample (0, 0) at the
// origin). Only the cells under the part of the ray inside the field's bounds are tested. The face index is
// 2 x (row x (columns - 1) + column), plus 1 for the cell's second triangle.
bool RayHeightField(const btVector3& o, const btVector3& d, float maxDist, const NxHeightFieldShapeDesc& desc,
                    LocalHit& hit, NxU32& face, float& u, float& v)
{
    const NxHeightField& field = *desc.heightField;
    const NxU32 rows = field.getNbRows(), columns = field.getNbColumns();
    const float lowY = desc.heightScale * static_cast<float>(field.getMinHeight());
    const float highY = desc.heightScale * static_cast<float>(field.getMaxHeight());
    // A negative height scale turns the lowest sample into the highest point, hence the min and
    // max.
    const btVector3 lo(0, std::min(lowY, highY), 0);
    const btVector3 hi(desc.rowScale * static_cast<float>(rows - 1), std::max(lowY, highY),
                       desc.columnScale * static_cast<float>(columns - 1));
    // The range of the ray inside the bounds starts as 0 to maxDist. The finite cap matters
    // because an infinite distance times a zero direction component would give NaN in the end
    // points.
    float t0 = 0, t1 = std::min(maxDist, 1e30f);
    for (int axis = 0; axis < 3; ++axis)
    {
        if (std::fabs(d[axis]) < 1e-12f)
        {
            if (o[axis] < lo[axis] || o[axis] > hi[axis])
                return false;
            continue;
        }
        float a = (lo[axis] - o[axis]) / d[axis], b = (hi[axis] - o[axis]) / d[axis];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1)
            return false;
    }
    const btVector3 from = o + d * t0, to = o + d * t1;
    const auto cellRange = [](float a, float b, float scale, NxU32 count, NxU32& first, NxU32& last)
    {
        // There is one cell fewer than samples, and the clamp puts a point on the far edge into
        // the last cell: 5 samples at scale 2 give cells 0 to 3, and x = 8 yields 4, clamped to 3.
        // The count must be at least 2, or the clamp's upper bound falls below its lower one.
        const float cells = static_cast<float>(count - 1);
        first = static_cast<NxU32>(std::clamp(std::floor(std::min(a, b) / scale), 0.0f, cells - 1));
        last = static_cast<NxU32>(std::clamp(std::floor(std::max(a, b) / scale), 0.0f, cells - 1));
    };
    NxU32 firstRow, lastRow, firstColumn, lastColumn;
    // The loops below cover the whole rectangle between the two end points, a superset of the
    // cells the ray passes over. Going from cell (1,1) to (3,2) tests 3 x 2 = 6 cells.
    cellRange(from.x(), to.x(), desc.rowScale, rows, firstRow, lastRow);
    cellRange(from.z(), to.z(), desc.columnScale, columns, firstColumn, lastColumn);
    const auto point = [&](NxU32 r, NxU32 c)
    {
        return btVector3(desc.rowScale * static_cast<float>(r),
                         desc.heightScale * static_cast<float>(field.getSample(r, c).height),
                         desc.columnScale * static_cast<float>(c));
    };
    bool found = false;
    for (NxU32 r = firstRow; r <= lastRow; ++r)
        for (NxU32 c = firstColumn; c <= lastColumn; ++c)
        {
            const btVector3 p00 = point(r, c), p10 = point(r + 1, c), p01 = point(r, c + 1), p11 = point(r + 1, c + 1);
            // With 5 columns, row 2 and column 3 give 2 * (2 * 4 + 3) = 22, and 23 for the second
            // triangle. Both share the diagonal from p00 to p11.
            const NxU32 cell = 2 * (r * (columns - 1) + c);
            if (RayTriangle(o, d, p00, p01, p11, hit, u, v))
            {
                face = cell;
                found = true;
            }
            if (RayTriangle(o, d, p00, p11, p10, hit, u, v))
            {
                face = cell + 1;
                found = true;
            }
        }
    return found;
}

// Bullet's convex cast of a point against the hull (which has no margin).
bool RayConvex(const btVector3& o, const btVector3& d, const btCollisionShape& hull, float maxDist, LocalHit& hit)
{
    // Bullet casts between two points, so the ray needs a finite end; hull hits further than this
    // cap are not found.
    const float reach = std::min(maxDist, 1e6f);
    const btTransform from(btQuaternion::getIdentity(), o), to(btQuaternion::getIdentity(), o + d * reach);
    btCollisionObject object;
    object.setCollisionShape(const_cast<btCollisionShape*>(&hull));
    btCollisionWorld::ClosestRayResultCallback result(from.getOrigin(), to.getOrigin());
    btCollisionWorld::rayTestSingle(from, to, &object, &hull, btTransform::getIdentity(), result);
    if (!result.hasHit())
        return false;
    // Bullet returns a fraction of the segment: 0.25 with a reach of 100 is a distance of 25.
    hit.t = result.m_closestHitFraction * reach;
    hit.normal = result.m_hitNormalWorld.normalized();
    return true;
}

// Only isDynamic decides, so a kinematic actor counts among the dynamic shapes.
bool TypeMatches(const NxActor& actor, NxShapesType type)
{
    return actor.isDynamic() ? (type & NX_DYNAMIC_SHAPES) != 0 : (type & NX_STATIC_SHAPES) != 0;
}

// The range test comes first because shifting a 32-bit value by 32 or more is undefined; a shape
// in a higher group never matches. A mask of 5 selects groups 0 and 2.
bool GroupMatches(const NxShape& shape, NxU32 groups)
{
    return shape.getGroup() < 32 && (groups & (1u << shape.getGroup())) != 0;
}

// A visitor returning false ends the whole walk, not just the current actor. Visitors must not
// create or release actors of the scene, since that would invalidate the iteration over its list.
template <class Visit>
void ForEachQueryShape(const std::vector<NxActor*>& actors, NxShapesType type, NxU32 groups, Visit&& visit)
{
    for (NxActor* actor : actors)
    {
        if (!TypeMatches(*actor, type))
            continue;
        for (NxU32 i = 0; i < actor->getNbShapes(); ++i)
        {
            NxShape* shape = actor->getShapes()[i];
            if (GroupMatches(*shape, groups) && !visit(*shape))
                return;
        }
    }
}
} // namespace

bool NxShape::raycast(const NxRay& worldRay, float maxDist, NxU32 hintFlags, NxRaycastHit& hit, bool firstHit) const
{
    (void)hintFlags;
    (void)firstHit;
    const btTransform pose = ToBt(getGlobalPose()) * NxGeometryOffset(*m_Desc);
    const btTransform inverse = pose.inverse();
    const btVector3 o = inverse * ToBt(worldRay.orig);
    // A direction takes the rotation without the translation, which keeps its length and therefore
    // makes local.t valid in both frames.
    const btVector3 d = inverse.getBasis() * ToBt(worldRay.dir);
    LocalHit local;
    bool found = false;
    NxU32 face = 0;
    float u = 0, v = 0;
    switch (m_Desc->type)
    {
    case NX_SHAPE_MESH:
        found =
            RayTriangleMesh(o, d, *static_cast<const NxTriangleMeshShapeDesc&>(*m_Desc).meshData, local, face, u, v);
        break;
    case NX_SHAPE_CONVEX:
        // Unlike the other cases, this one reads the Bullet shape rather than the descriptor.
        found = RayConvex(o, d, *m_Impl->shape, maxDist, local);
        break;
    case NX_SHAPE_HEIGHTFIELD:
        // o is relative to the field's centre (NxGeometryOffset); the test wants sample (0, 0) at the origin.
        found = RayHeightField(o + NxGeometryOffset(*m_Desc).getOrigin(), d, maxDist,
                               static_cast<const NxHeightFieldShapeDesc&>(*m_Desc), local, face, u, v);
        break;
    case NX_SHAPE_SPHERE:
        found = RaySphere(o, d, btVector3(0, 0, 0), static_cast<const NxSphereShapeDesc&>(*m_Desc).radius, local);
        break;
    case NX_SHAPE_BOX:
        found = RayBox(o, d, ToBt(static_cast<const NxBoxShapeDesc&>(*m_Desc).dimensions), local);
        break;
    case NX_SHAPE_CAPSULE:
    {
        const auto& capsule = static_cast<const NxCapsuleShapeDesc&>(*m_Desc);
        found = RayCapsule(o, d, capsule.radius, capsule.height, local);
        break;
    }
    case NX_SHAPE_WHEEL:
        break; // no solid geometry: rays pass
    case NX_SHAPE_PLANE:
    {
        // The plane is given in the actor's frame like the other shapes' local poses.
        const auto& plane = static_cast<const NxPlaneShapeDesc&>(*m_Desc);
        found = RayPlane(o, d, ToBt(plane.normal), plane.d, local);
        break;
    }
    }
    // Several helpers know nothing of maxDist, so the limit is applied here for all of them; a hit
    // exactly at the limit counts. Written as a negation, the test also rejects a NaN distance.
    if (!found || !(local.t <= maxDist))
        return false;
    // The caller's hit is touched only on success. The face index, u and v remain 0 for shapes
    // other than meshes and height fields.
    hit = NxRaycastHit();
    hit.shape = const_cast<NxShape*>(this);
    hit.distance = local.t;
    hit.faceID = face;
    hit.u = u;
    hit.v = v;
    hit.worldImpact = ToNx(pose * (o + d * local.t));
    hit.worldNormal = ToNx((pose.getBasis() * local.normal).normalized());
    return true;
}

// Returns null when nothing is hit, leaving hit as the caller passed it. Actors are not sorted by
// distance, so every matching shape has to be tested; equal distances keep the earlier shape.
NxShape* NxScene::raycastClosestShape(const NxRay& worldRay, NxShapesType shapeType, NxRaycastHit& hit, NxU32 groups,
                                      float maxDist, NxU32 hintFlags) const
{
    NxShape* closest = nullptr;
    ForEachQueryShape(m_Actors, shapeType, groups,
                      [&](NxShape& shape)
                      {
                          NxRaycastHit candidate;
                          if (!shape.getFlag(NX_SF_DISABLE_RAYCASTING) &&
                              shape.raycast(worldRay, maxDist, hintFlags, candidate, false) &&
                              (closest == nullptr || candidate.distance < hit.distance))
                          {
                              hit = candidate;
                              closest = &shape;
                          }
                          return true;
                      });
    return closest;
}

// Hits arrive in the order of the actor list, not by distance. The report runs during the walk, so
// it must leave the scene's actors in place.
NxU32 NxScene::raycastAllShapes(const NxRay& worldRay, NxUserRaycastReport& report, NxShapesType shapeType,
                                NxU32 groups, float maxDist, NxU32 hintFlags) const
{
    NxU32 count = 0;
    ForEachQueryShape(m_Actors, shapeType, groups,
                      [&](NxShape& shape)
                      {
                          NxRaycastHit hit;
                          if (shape.getFlag(NX_SF_DISABLE_RAYCASTING) ||
                              !shape.raycast(worldRay, maxDist, hintFlags, hit, false))
                              return true;
                          // Counted before the report is asked, so the hit at which it stops the
                          // query is included in the result.
                          ++count;
                          return report.onHit(hit);
                      });
    return count;
}

// Compares bounding boxes only, so a rotated or round shape can be listed although its geometry
// misses the box. A result equal to capacity may mean that more shapes overlap.
NxU32 NxScene::overlapAABBShapes(const NxBounds3& worldBounds, NxShapesType shapeType, NxU32 capacity, NxShape** shapes,
                                 NxU32 groups) const
{
    NxU32 count = 0;
    ForEachQueryShape(m_Actors, shapeType, groups,
                      [&](NxShape& shape)
                      {
                          // Checked before anything is written: with a capacity of 0 the array is
                          // never touched.
                          if (count >= capacity)
                              return false;
                          NxVec3 lo, hi;
                          shape.getWorldBounds(lo, hi);
                          // Boxes that merely touch count as overlapping: a shape starting at x =
                          // 2 is listed for bounds ending at x = 2.
                          if (lo.x <= worldBounds.max.x && hi.x >= worldBounds.min.x && lo.y <= worldBounds.max.y &&
                              hi.y >= worldBounds.min.y && lo.z <= worldBounds.max.z && hi.z >= worldBounds.min.z)
                              shapes[count++] = &shape;
                          return true;
                      });
    return count;
}

// Stateless culling and shadow geometry: box, sphere, ray and segment tests against planes, frusta and
// triangles; frustum corners, slices and bounding spheres; polygon clipping; and the planes that bound the
// shadow casters of a light for a view. Planes are Vector4f (n.xyz, w) with a point p inside when
// n.p + w >= 0; frustum planes come as left, right, bottom, top, near, far and point inward.
// No global state; any thread.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class Matrix4x4f;

// ---- Boxes ----
// The box is not fully outside any of the planes (true for count 0). A box touching a plane is inside.
bool IntersectAABBPlanes(const AABB& box, const Vector4f* planes, int count);
bool IntersectAABBFrustumFull(const AABB& box, const Vector4f planes[6]);
// Only the planes whose bit (1 << i) is set in the mask.
bool IntersectAABBPlaneMask(const AABB& box, const Vector4f* planes, uint32_t planeMask);
// Strict: a sphere exactly touching the box does not intersect it.
bool IntersectAABBSphere(const AABB& box, const Vector3f& center, float radius);
// Strict overlap on every axis; the inclusive form counts touching boxes.
bool IntersectAABBAABB(const AABB& a, const AABB& b);
bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b);
// How far the point lies outside the plane it is nearest to outside of; 0 inside or on every plane.
float GetOutsideDistance(const Vector3f& point, const Vector4f* planes, int count);

// ---- Rays and segments ----
// Slab test. tEnter is negative when the origin lies inside; fails for a box entirely behind the ray.
bool IntersectRayAABB(const Vector3f& origin, const Vector3f& direction, const AABB& box, float& tEnter, float& tExit);
bool IntersectRayAABB(const Vector3f& origin, const Vector3f& direction, const AABB& box, float& tEnter);
// Both faces hit.
bool IntersectRayTriangle(const Vector3f& origin, const Vector3f& direction, const Vector3f& a, const Vector3f& b,
                          const Vector3f& c, float& t);
bool IntersectRayTriangle(const Vector3f& origin, const Vector3f& direction, const Vector3f& a, const Vector3f& b,
                          const Vector3f& c);
// True for a hit in front of the origin (t > 0); t is written whenever the ray is not parallel.
bool IntersectRayPlane(const Vector3f& origin, const Vector3f& direction, const Vector4f& plane, float& t);
bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Vector4f& plane, Vector3f& point);
float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c);

// ---- Frusta ----
// The eight corners of the clip cube through the matrix (clip to world or clip to view): the near face at
// clip (x, y) = (-1,-1), (1,-1), (1,1), (-1,1), then the far face. A corner with |w| <= 1e-7 is the origin.
void GetFrustumCorners(const Matrix4x4f& clipToWorld, Vector3f corners[8]);
// The slice between fractions a and b of the way from the near face to the far face.
void GetFrustumSliceCorners(const Vector3f corners[8], float a, float b, Vector3f slice[8]);
void GetFrustumSliceSphere(const Vector3f corners[8], Vector3f& center, float& radius);
void GetSphereFrom4Points(const Vector3f& p1, const Vector3f& p2, const Vector3f& p3, const Vector3f& p4,
                          Vector3f& center, float& radius);
// Apex, then the four far corners of a spot light's pyramid.
void GetSpotLightPyramid(const Matrix4x4f& lightToWorld, float range, float cotanHalfSpotAngle, Vector3f points[5]);

// ---- Polygons ----
// Clips the polygon (count points, at most 255) by the plane into out (room for count + 1 points). Every
// intersection produced is also appended to newPoints when given, while its 8-bit count allows. Returns the
// clipped count (0 for fewer than 3 points or nothing inside).
int ClipPolygonByPlane(const Vector3f* polygon, int count, const Vector4f& plane, Vector3f* out,
                       Vector3f* newPoints = nullptr, uint8_t* newPointCount = nullptr);
// Clips each polygon by the plane, projects every remaining vertex through the matrix (with the divide)
// into bounds, then clamps x and y of bounds to -1..1.
void ProjectPolygonsToScreenBounds(const Vector3f* points, const uint8_t* counts, int polygonCount,
                                   const Vector4f& clipPlane, const Matrix4x4f& matrix, MinMaxAABB& bounds);
// The part of the frustum slice inside the box, and for each of its vertices the point where the ray
// from it toward the light (against lightDirection) leaves the box.
void ClipFrustumSliceToBox(const Vector3f slice[8], const Vector3f& lightDirection, const MinMaxAABB& box,
                           std::vector<Vector3f>& outPoints);

// ---- Shadow caster culling planes ----
enum ShadowLightKind
{
    kShadowLightSpot = 0,
    kShadowLightDirectional = 1,
    kShadowLightPoint = 2,
};
constexpr int kMaxShadowCasterPlanes = 10;

// Planes bounding what can cast a shadow into the view: for a directional light, lightVector is the
// direction it shines; otherwise the light's position. Planes whose skip flag is set are not taken.
void CalculateShadowCasterCullingPlanes(const Vector4f frustum[6], const Matrix4x4f& clipToWorld, const Vector3f& eye,
                                        int lightKind, const Vector3f& lightVector,
                                        Vector4f outPlanes[kMaxShadowCasterPlanes], int& outCount,
                                        const bool skip[6], float nearFraction, float farFraction);
// The plane through the frustum edge shared by planes a and b (c names the third plane at its ends).
// Returns the number of planes written (0 or 1).
int AddShadowCasterEdgePlane(const Vector4f frustum[6], const Matrix4x4f& clipToWorld, const Vector3f& eye,
                             int lightKind, const Vector3f& lightVector, int a, int b, int c, Vector4f& outPlane,
                             float nearFraction, float farFraction);
// The same for a light given by its world position and forward direction; no plane is skipped.
void CalculateLightCasterCullingPlanes(const Vector4f frustum[6], const Matrix4x4f& clipToWorld, const Vector3f& eye,
                                       int lightKind, const Vector3f& lightPosition, const Vector3f& lightForward,
                                       Vector4f outPlanes[kMaxShadowCasterPlanes], int& outCount,
                                       float nearFraction, float farFraction);

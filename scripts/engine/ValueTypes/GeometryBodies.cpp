// Rect, Bounds, Ray and Plane. The rectangle, ray and plane are managed arithmetic; the box's
// containment, distance and ray tests are the engine's, by internal call.
#include "ValueSupport.h"

using namespace engine;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using Rect = VornaEngine::Rect;
using Bounds = VornaEngine::Bounds;
using Ray = VornaEngine::Ray;
using Plane = VornaEngine::Plane;

namespace
{

// Rect prints its numbers through FormatFloats with two decimals fixed in the template, while the
// Bounds and Ray templates leave bare placeholders because each receives a whole vector as one
// object.
constexpr const char* kRectFormat = "(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})";
constexpr const char* kBoundsFormat = "Center: {0}, Extents: {1}";
constexpr const char* kRayFormat = "Origin: {0}, Dir: {1}";

// A box is stored as center and half-size, so corners have to be converted. For min (0,0,0) and
// max (4,2,6) the extents become (2,1,3) and the center (2,1,3). A min above max on some axis is
// not swapped and gives a negative extent there.
void SetMinMax(Bounds* box, Vector3 min, Vector3 max)
{
    box->m_Extents = Mul(Sub(max, min), 0.5f);
    // Reads the extents written on the line above, so the two assignments cannot change places.
    box->m_Center = Add(min, box->m_Extents);
}
// Corners are derived on demand from center and extents; nothing caches them, so a write to either
// field shows up in the next call.
Vector3 Min(const Bounds& box) { return Sub(box.m_Center, box.m_Extents); }
Vector3 Max(const Bounds& box) { return Add(box.m_Center, box.m_Extents); }

// Grows the box just enough to hold the point. A box at the origin with extents (1,1,1) given
// (3,0,0) gets corners (-1,-1,-1) and (3,1,1), hence center (1,0,0) and extents (2,1,1). The
// center moves because only one side was pushed out.
void Encapsulate(Bounds* box, Vector3 point)
{
    // Both corners are taken before anything is written, since SetMinMax overwrites the fields
    // they are computed from.
    Vector3 min = Min(*box), max = Max(*box);
    // Each axis is decided on its own. A NaN coordinate fails the comparison, so the old corner
    // value stays.
    min = V3(point.x < min.x ? point.x : min.x, point.y < min.y ? point.y : min.y, point.z < min.z ? point.z : min.z);
    max = V3(point.x > max.x ? point.x : max.x, point.y > max.y ? point.y : max.y, point.z > max.z ? point.z : max.z);
    SetMinMax(box, min, max);
}

ManagedObject* BoxVector3(Vector3 v) { return Box(zentu::gen::kType_VornaEngine_Vector3, v); }

} // namespace

// ---- Rect ----

void VornaEngine_Rect_ctor_Single_Single_Single_Single(Rect* self, float left_, float top_, float width_, float height_,
                                                       const ZentuMethod*)
{
    *self = Rect{left_, top_, width_, height_};
}
void VornaEngine_Rect_ctor_VornaEngine_Rect(Rect* self, Rect source_, const ZentuMethod*) { *self = source_; }
void VornaEngine_Rect_Set_Single_Single_Single_Single(Rect* self, float left_, float top_, float width_, float height_,
                                                      const ZentuMethod*)
{
    *self = Rect{left_, top_, width_, height_};
}
float VornaEngine_Rect_get_x(Rect* self, const ZentuMethod*) { return self->m_XMin; }
// Writes the left edge alone, so the rectangle slides and keeps its width. set_xMin writes the
// same field but also adjusts the width to hold the right edge in place.
void VornaEngine_Rect_set_x_Single(Rect* self, float value_, const ZentuMethod*) { self->m_XMin = value_; }
float VornaEngine_Rect_get_y(Rect* self, const ZentuMethod*) { return self->m_YMin; }
void VornaEngine_Rect_set_y_Single(Rect* self, float value_, const ZentuMethod*) { self->m_YMin = value_; }
Vector2 VornaEngine_Rect_get_position(Rect* self, const ZentuMethod*) { return V2(self->m_XMin, self->m_YMin); }
Vector2 VornaEngine_Rect_get_center(Rect* self, const ZentuMethod*)
{
    return V2(self->m_XMin + self->m_Width * 0.5f, self->m_YMin + self->m_Height * 0.5f);
}
// Moves the rectangle without resizing it. With width 4, a center x of 10 puts the left edge at 8,
// and get_center then returns 8 + 2 = 10.
void VornaEngine_Rect_set_center_VornaEngine_Vector2(Rect* self, Vector2 value_, const ZentuMethod*)
{
    self->m_XMin = value_.x - self->m_Width * 0.5f;
    self->m_YMin = value_.y - self->m_Height * 0.5f;
}
float VornaEngine_Rect_get_width(Rect* self, const ZentuMethod*) { return self->m_Width; }
void VornaEngine_Rect_set_width_Single(Rect* self, float value_, const ZentuMethod*) { self->m_Width = value_; }
float VornaEngine_Rect_get_height(Rect* self, const ZentuMethod*) { return self->m_Height; }
void VornaEngine_Rect_set_height_Single(Rect* self, float value_, const ZentuMethod*) { self->m_Height = value_; }
Vector2 VornaEngine_Rect_get_size(Rect* self, const ZentuMethod*) { return V2(self->m_Width, self->m_Height); }
float VornaEngine_Rect_get_xMin(Rect* self, const ZentuMethod*) { return self->m_XMin; }
// Drags the left edge while the right edge stays put. For x 10 and width 5, setting 12 keeps the
// right edge at 15 and leaves width 3; setting 20 gives width -5, as nothing clamps it.
void VornaEngine_Rect_set_xMin_Single(Rect* self, float value_, const ZentuMethod*)
{
    // The right edge must be computed from the old left edge, so this comes before the write to
    // m_XMin.
    float xMax = self->m_Width + self->m_XMin;
    self->m_XMin = value_;
    self->m_Width = xMax - value_;
}
float VornaEngine_Rect_get_yMin(Rect* self, const ZentuMethod*) { return self->m_YMin; }
// Same scheme as set_xMin on the vertical axis: the far edge is saved first, then the height
// absorbs the change.
void VornaEngine_Rect_set_yMin_Single(Rect* self, float value_, const ZentuMethod*)
{
    float yMax = self->m_Height + self->m_YMin;
    self->m_YMin = value_;
    self->m_Height = yMax - value_;
}
float VornaEngine_Rect_get_xMax(Rect* self, const ZentuMethod*) { return self->m_Width + self->m_XMin; }
// Resizes from the right and leaves the left edge alone. A value left of m_XMin produces a
// negative width.
void VornaEngine_Rect_set_xMax_Single(Rect* self, float value_, const ZentuMethod*)
{
    self->m_Width = value_ - self->m_XMin;
}
float VornaEngine_Rect_get_yMax(Rect* self, const ZentuMethod*) { return self->m_Height + self->m_YMin; }
void VornaEngine_Rect_set_yMax_Single(Rect* self, float value_, const ZentuMethod*)
{
    self->m_Height = value_ - self->m_YMin;
}
ManagedString* VornaEngine_Rect_ToString(Rect* self, const ZentuMethod*)
{
    return FormatFloats(kRectFormat, {self->m_XMin, self->m_YMin, self->m_Width, self->m_Height});
}
// The test is half-open: the minimum edges belong to the rectangle, the maximum edges do not. With
// x 10 and width 5, 10 is inside and 15 is outside, so two rectangles sharing an edge do not both
// claim a point on it. A zero or negative width or height contains no point.
bool VornaEngine_Rect_Contains_VornaEngine_Vector2(Rect* self, Vector2 point_, const ZentuMethod*)
{
    return point_.x >= self->m_XMin && point_.x < self->m_XMin + self->m_Width && point_.y >= self->m_YMin &&
           point_.y < self->m_YMin + self->m_Height;
}
// Tests x and y exactly as the Vector2 overload does and ignores z.
bool VornaEngine_Rect_Contains_VornaEngine_Vector3(Rect* self, Vector3 point_, const ZentuMethod*)
{
    return point_.x >= self->m_XMin && point_.x < self->m_XMin + self->m_Width && point_.y >= self->m_YMin &&
           point_.y < self->m_YMin + self->m_Height;
}
// The width is passed before the y position, which is not the order used by the constructor or
// ToString. Reordering the arguments may change the hash values.
int32_t VornaEngine_Rect_GetHashCode(Rect* self, const ZentuMethod*)
{
    return Hash4(self->m_XMin, self->m_Width, self->m_YMin, self->m_Height);
}
// A null pointer from UnboxExactly ends the test with false before any field is read.
bool VornaEngine_Rect_Equals_Object(Rect* self, ManagedObject* other_, const ZentuMethod*)
{
    const Rect* other = UnboxExactly<Rect>(other_, zentu::gen::kType_VornaEngine_Rect);
    return other && SameFloat(self->m_XMin, other->m_XMin) && SameFloat(self->m_YMin, other->m_YMin) &&
           SameFloat(self->m_Width, other->m_Width) && SameFloat(self->m_Height, other->m_Height);
}
// Uses plain float comparison, so 0 equals -0 and a rectangle holding a NaN is not equal even to
// itself. Equals goes through SameFloat instead, so keep the two apart when changing either.
bool VornaEngine_Rect_op_Equality_VornaEngine_Rect_VornaEngine_Rect(Rect lhs_, Rect rhs_, const ZentuMethod*)
{
    return lhs_.m_XMin == rhs_.m_XMin && lhs_.m_YMin == rhs_.m_YMin && lhs_.m_Width == rhs_.m_Width &&
           lhs_.m_Height == rhs_.m_Height;
}
// The exact opposite of op_Equality for every input, NaN included: a NaN makes one of the != tests
// true here and one of the == tests false there.
bool VornaEngine_Rect_op_Inequality_VornaEngine_Rect_VornaEngine_Rect(Rect lhs_, Rect rhs_, const ZentuMethod*)
{
    return lhs_.m_XMin != rhs_.m_XMin || lhs_.m_YMin != rhs_.m_YMin || lhs_.m_Width != rhs_.m_Width ||
           lhs_.m_Height != rhs_.m_Height;
}

// ---- Bounds ----

void VornaEngine_Bounds_ctor_VornaEngine_Vector3_VornaEngine_Vector3(Bounds* self, Vector3 center_, Vector3 size_,
                                                                     const ZentuMethod*)
{
    self->m_Center = center_;
    // The caller passes the full size but the field holds half of it: size (4,2,6) is stored as
    // (2,1,3). get_size doubles it again, and set_size halves it in the same way.
    self->m_Extents = Mul(size_, 0.5f);
}
int32_t VornaEngine_Bounds_GetHashCode(Bounds* self, const ZentuMethod*)
{
    // The shift keeps the two parts from cancelling: without it, a box whose center and extents
    // are equal vectors would hash to 0.
    return Hash(self->m_Center) ^ Shl(Hash(self->m_Extents), 2);
}
bool VornaEngine_Bounds_Equals_Object(Bounds* self, ManagedObject* other_, const ZentuMethod*)
{
    const Bounds* other = UnboxExactly<Bounds>(other_, zentu::gen::kType_VornaEngine_Bounds);
    // Compares the stored center and extents with SameVector, not with the ApproximatelyEqual used
    // by the == operator.
    return other && SameVector(self->m_Center, other->m_Center) && SameVector(self->m_Extents, other->m_Extents);
}
Vector3 VornaEngine_Bounds_get_center(Bounds* self, const ZentuMethod*) { return self->m_Center; }
void VornaEngine_Bounds_set_center_VornaEngine_Vector3(Bounds* self, Vector3 value_, const ZentuMethod*)
{
    self->m_Center = value_;
}
Vector3 VornaEngine_Bounds_get_size(Bounds* self, const ZentuMethod*) { return Mul(self->m_Extents, 2.0f); }
void VornaEngine_Bounds_set_size_VornaEngine_Vector3(Bounds* self, Vector3 value_, const ZentuMethod*)
{
    self->m_Extents = Mul(value_, 0.5f);
}
Vector3 VornaEngine_Bounds_get_extents(Bounds* self, const ZentuMethod*) { return self->m_Extents; }
// Takes half-sizes as they are, unlike set_size, which halves its argument. The center stays, so
// the box grows or shrinks evenly on both sides.
void VornaEngine_Bounds_set_extents_VornaEngine_Vector3(Bounds* self, Vector3 value_, const ZentuMethod*)
{
    self->m_Extents = value_;
}
Vector3 VornaEngine_Bounds_get_min(Bounds* self, const ZentuMethod*) { return Min(*self); }
void VornaEngine_Bounds_set_min_VornaEngine_Vector3(Bounds* self, Vector3 value_, const ZentuMethod*)
{
    // Max(*self) is evaluated to a value before SetMinMax starts writing, so the opposite corner
    // survives. Both center and extents change: moving min.x from 0 to 2 with max.x at 4 gives
    // center 3 and extent 1.
    SetMinMax(self, value_, Max(*self));
}
Vector3 VornaEngine_Bounds_get_max(Bounds* self, const ZentuMethod*) { return Max(*self); }
void VornaEngine_Bounds_set_max_VornaEngine_Vector3(Bounds* self, Vector3 value_, const ZentuMethod*)
{
    // Mirror of set_min: the old minimum corner is captured by value and kept while the maximum
    // moves.
    SetMinMax(self, Min(*self), value_);
}
void VornaEngine_Bounds_SetMinMax_VornaEngine_Vector3_VornaEngine_Vector3(Bounds* self, Vector3 min_, Vector3 max_,
                                                                          const ZentuMethod*)
{
    SetMinMax(self, min_, max_);
}
void VornaEngine_Bounds_Encapsulate_VornaEngine_Vector3(Bounds* self, Vector3 point_, const ZentuMethod*)
{
    Encapsulate(self, point_);
}
// Adding two opposite corners is enough because each axis is widened separately; the other six
// corners reuse the same coordinates. The second call works on the box as grown by the first.
void VornaEngine_Bounds_Encapsulate_VornaEngine_Bounds(Bounds* self, Bounds bounds_, const ZentuMethod*)
{
    Encapsulate(self, Sub(bounds_.m_Center, bounds_.m_Extents));
    Encapsulate(self, Add(bounds_.m_Center, bounds_.m_Extents));
}
// The amount is added to the full size, so half goes to each side: expanding by 2 adds 1 to every
// extent and 2 to every size component. The center stays. A negative amount shrinks the box and
// can take extents below zero.
void VornaEngine_Bounds_Expand_Single(Bounds* self, float amount_, const ZentuMethod*)
{
    float half = amount_ * 0.5f;
    self->m_Extents = V3(self->m_Extents.x + half, self->m_Extents.y + half, self->m_Extents.z + half);
}
void VornaEngine_Bounds_Expand_VornaEngine_Vector3(Bounds* self, Vector3 amount_, const ZentuMethod*)
{
    self->m_Extents = Add(self->m_Extents, Mul(amount_, 0.5f));
}
// Boxes overlap when their intervals overlap on all three axes; one separated axis is enough for
// false. The comparisons include equality, so boxes that merely touch, such as one ending at x 1
// and another starting at x 1, count as intersecting.
bool VornaEngine_Bounds_Intersects_VornaEngine_Bounds(Bounds* self, Bounds bounds_, const ZentuMethod*)
{
    Vector3 min = Min(*self), max = Max(*self), otherMin = Min(bounds_), otherMax = Max(bounds_);
    return min.x <= otherMax.x && max.x >= otherMin.x && min.y <= otherMax.y && max.y >= otherMin.y &&
           min.z <= otherMax.z && max.z >= otherMin.z;
}
// The engine call takes addresses. Both parameters are by value, so it gets pointers to this
// call's own copies rather than to the caller's box and point.
bool VornaEngine_Bounds_Internal_Contains_VornaEngine_Bounds_VornaEngine_Vector3(Bounds m_, Vector3 point_,
                                                                                 const ZentuMethod*)
{
    return VornaEngine::Bounds::INTERNAL_CALL_Internal_Contains(&m_, &point_);
}
// Hands over the box by value through Internal_Contains, which makes the internal call.
bool VornaEngine_Bounds_Contains_VornaEngine_Vector3(Bounds* self, Vector3 point_, const ZentuMethod*)
{
    return VornaEngine::Bounds::Internal_Contains(*self, point_);
}
float VornaEngine_Bounds_Internal_SqrDistance_VornaEngine_Bounds_VornaEngine_Vector3(Bounds m_, Vector3 point_,
                                                                                     const ZentuMethod*)
{
    return VornaEngine::Bounds::INTERNAL_CALL_Internal_SqrDistance(&m_, &point_);
}
float VornaEngine_Bounds_SqrDistance_VornaEngine_Vector3(Bounds* self, Vector3 point_, const ZentuMethod*)
{
    return VornaEngine::Bounds::Internal_SqrDistance(*self, point_);
}
// The pointers go through unchanged, so unlike in the two wrappers above, the engine works on the
// callers' own ray, box and distance.
bool VornaEngine_Bounds_Internal_IntersectRay_VornaEngine_RayRef_VornaEngine_BoundsRef_SingleRef(Ray* ray_,
                                                                                                 Bounds* bounds_,
                                                                                                 float* distance_,
                                                                                                 const ZentuMethod*)
{
    return VornaEngine::Bounds::INTERNAL_CALL_Internal_IntersectRay(ray_, bounds_, distance_);
}
bool VornaEngine_Bounds_IntersectRay_VornaEngine_Ray(Bounds* self, Ray ray_, const ZentuMethod*)
{
    // The engine call needs somewhere to put the distance; this overload discards it and returns
    // just the hit flag.
    float distance = 0.0f;
    // The copy gives the engine a box address that is not the caller's instance.
    Bounds box = *self;
    return VornaEngine::Bounds::Internal_IntersectRay(&ray_, &box, &distance);
}
bool VornaEngine_Bounds_IntersectRay_VornaEngine_Ray_SingleRef(Bounds* self, Ray ray_, float* distance_,
                                                               const ZentuMethod*)
{
    Bounds box = *self;
    // The caller's pointer goes straight to the engine, and nothing is written to it here, so its
    // content after a miss is whatever the engine call leaves.
    return VornaEngine::Bounds::Internal_IntersectRay(&ray_, &box, distance_);
}
ManagedString* VornaEngine_Bounds_ToString(Bounds* self, const ZentuMethod*)
{
    // Boxing lets a single placeholder stand for a whole vector instead of three separate numbers.
    return FormatBoxed(kBoundsFormat, {BoxVector3(self->m_Center), BoxVector3(self->m_Extents)});
}
ManagedString* VornaEngine_Bounds_ToString_String(Bounds* self, ManagedString* format_, const ZentuMethod*)
{
    // The format applies to the vectors, not to the surrounding text: each one is turned into a
    // string first and those strings fill the same template as ToString(). The casts below change
    // only the pointer type.
    ManagedString* center = self->m_Center.ToString(format_);
    ManagedString* extents = self->m_Extents.ToString(format_);
    return FormatBoxed(kBoundsFormat,
                       {reinterpret_cast<ManagedObject*>(center), reinterpret_cast<ManagedObject*>(extents)});
}
// Equality within the tolerance of ApproximatelyEqual, applied to center and extents separately.
// It is a different test from Equals, so do not expect the two to agree for nearly equal boxes.
bool VornaEngine_Bounds_op_Equality_VornaEngine_Bounds_VornaEngine_Bounds(Bounds lhs_, Bounds rhs_, const ZentuMethod*)
{
    return ApproximatelyEqual(lhs_.m_Center, rhs_.m_Center) && ApproximatelyEqual(lhs_.m_Extents, rhs_.m_Extents);
}
bool VornaEngine_Bounds_op_Inequality_VornaEngine_Bounds_VornaEngine_Bounds(Bounds lhs_, Bounds rhs_,
                                                                            const ZentuMethod*)
{
    return !(ApproximatelyEqual(lhs_.m_Center, rhs_.m_Center) && ApproximatelyEqual(lhs_.m_Extents, rhs_.m_Extents));
}

// ---- Ray ----

void VornaEngine_Ray_ctor_VornaEngine_Vector3_VornaEngine_Vector3(Ray* self, Vector3 origin_, Vector3 direction_,
                                                                  const ZentuMethod*)
{
    self->m_Origin = origin_;
    // Normalizing here is what makes the argument of GetPoint a distance. A direction of (0,0,5)
    // is stored as (0,0,1), so get_direction does not return the length that was passed in.
    self->m_Direction = Normalized(direction_);
}
Vector3 VornaEngine_Ray_get_origin(Ray* self, const ZentuMethod*) { return self->m_Origin; }
Vector3 VornaEngine_Ray_get_direction(Ray* self, const ZentuMethod*) { return self->m_Direction; }
// With origin (1,0,0) and direction (0,0,1), distance 3 gives (1,0,3). The value is not clamped,
// so a negative distance gives a point behind the origin.
Vector3 VornaEngine_Ray_GetPoint_Single(Ray* self, float distance_, const ZentuMethod*)
{
    return Add(self->m_Origin, Mul(self->m_Direction, distance_));
}
ManagedString* VornaEngine_Ray_ToString(Ray* self, const ZentuMethod*)
{
    return FormatBoxed(kRayFormat, {BoxVector3(self->m_Origin), BoxVector3(self->m_Direction)});
}

// ---- Plane ----

void VornaEngine_Plane_ctor_VornaEngine_Vector3_VornaEngine_Vector3(Plane* self, Vector3 inNormal_, Vector3 inPoint_,
                                                                    const ZentuMethod*)
{
    self->m_Normal = Normalized(inNormal_);
    // Stores the offset for which Dot(normal, p) + distance is 0 on the plane. It must use the
    // normalized normal: (0,2,0) through (0,3,0) becomes normal (0,1,0) and distance -3, where the
    // raw normal would give -6.
    self->m_Distance = -Dot(self->m_Normal, inPoint_);
}
void VornaEngine_Plane_ctor_VornaEngine_Vector3_VornaEngine_Vector3_VornaEngine_Vector3(Plane* self, Vector3 a_,
                                                                                        Vector3 b_, Vector3 c_,
                                                                                        const ZentuMethod*)
{
    Vector3 u = Sub(b_, a_), v = Sub(c_, a_);
    // The normal is the cross product of the edges a to b and a to c, so the order of the points
    // picks the side it faces. (0,0,0), (1,0,0), (0,1,0) give (0,0,1); swapping the last two gives
    // (0,0,-1). Points on one line give a zero vector before normalization.
    self->m_Normal = Normalized(V3(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x));
    self->m_Distance = -Dot(self->m_Normal, a_);
}
Vector3 VornaEngine_Plane_get_normal(Plane* self, const ZentuMethod*) { return self->m_Normal; }
float VornaEngine_Plane_get_distance(Plane* self, const ZentuMethod*) { return self->m_Distance; }
// Solves for the distance along the ray at which the plane equation becomes 0. For the plane with
// normal (0,1,0) and distance -3, a ray from (0,5,0) pointing down has vdot -1 and ndot -5 + 3 =
// -2, so enter is 2 and the result is true.
bool VornaEngine_Plane_Raycast_VornaEngine_Ray_SingleRef(Plane* self, Ray ray_, float* enter_, const ZentuMethod*)
{
    float vdot = Dot(ray_.m_Direction, self->m_Normal);
    float ndot = -Dot(ray_.m_Origin, self->m_Normal) - self->m_Distance;
    // vdot is the divisor below, so a ray parallel to the plane has to leave here; it reports 0
    // and false.
    if (VornaEngine::Mathf::Approximately(vdot, 0.0f))
    {
        *enter_ = 0.0f;
        return false;
    }
    *enter_ = ndot / vdot;
    // The distance is written even when the result is false: a negative value means the plane lies
    // behind the origin. An origin exactly on the plane gives 0 and also returns false.
    return *enter_ > 0.0f;
}

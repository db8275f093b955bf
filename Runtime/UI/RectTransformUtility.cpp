// Screen-point hit tests of rectangles and the snapping of points and rectangles to the canvas's pixels.
#include "Runtime/UI/RectTransformUtility.h"

#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/RectTransform.h"

namespace rect_transform_utility
{

// x and y of m applied to p with the perspective divide; (0, 0, 0) for a divisor of at most 1e-7.
Vector3f ProjectPoint(const Matrix4x4f& m, const Vector3f& p)
{
    // For an affine matrix, whose bottom row is (0, 0, 0, 1), w is 1 and the divide changes
    // nothing.
    const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3);
    if (std::fabs(w) <= 1e-7f)
        return Vector3f(0, 0, 0);
    const Vector3f q = m.MultiplyPoint3(p);
    return Vector3f(q.x / w, q.y / w, q.z / w);
}

// What PixelAdjustPoint and PixelAdjustRect share: the canvas's rectangle transform and scale, or null when
// nothing is snapped.
struct Snapper
{
    // m takes the element's local space to the canvas's local space and n, its inverse, brings a
    // snapped point back.
    Matrix4x4f m, n;
    float rx = 0, ry = 0, s = 0;
    Vector3f offset;

    // Snap may be used only after this returns true; on false the fields are unset or only partly
    // filled.
    bool Init(Transform* element, Canvas* canvas)
    {
        if (element == nullptr || canvas == nullptr || canvas->GetRenderMode() == kRenderModeWorldSpace)
            return false;
        s = canvas->GetScaleFactor();
        GameObject* gameObject = canvas->GetGameObjectPtr();
        RectTransform* canvasRect =
            gameObject != nullptr
                ? static_cast<RectTransform*>(gameObject->QueryComponentExactClassID(RectTransform::kClassID))
                : nullptr;
        // Snap and GetAncestorPixelOffset both divide by s, so a zero scale must stop here.
        if (s == 0.0f || canvasRect == nullptr)
            return false;
        Matrix4x4f worldToCanvas = canvasRect->GetWorldToLocalMatrix();
        // The right-hand factor acts on a point first: element to world, then world to canvas.
        m = worldToCanvas;
        m *= element->GetLocalToWorldMatrix();
        Matrix4x4f::Invert(m, n);
        const Rectf& r = canvasRect->GetRect();
        rx = r.x;
        ry = r.y;
        offset = GetAncestorPixelOffset(element, canvasRect, s);
        return true;
    }

    // Rounds in canvas space, then returns to the element's space. s * q.x ends up at rx plus a
    // whole number: with rx = 0, s = 2 and q.x = 3.3, floor(6.6 + 0.5) = 7 gives 3.5.
    Vector2f Snap(const Vector2f& p) const
    {
        Vector3f q = ProjectPoint(m, Vector3f(p.x + offset.x, p.y + offset.y, offset.z));
        q.x = (rx + std::floor(s * q.x - rx + 0.5f)) / s;
        q.y = (ry + std::floor(s * q.y - ry + 0.5f)) / s;
        const Vector3f back = ProjectPoint(n, q);
        return Vector2f(back.x, back.y);
    }
};
} // namespace rect_transform_utility


// Projects p onto the line and clamps to the ends. For a = (0, 0, 0), b = (4, 0, 0), p = (1, 3,
// 0), t = 4 / 16 = 0.25, the nearest point is (1, 0, 0) and the distance 3.
float DistancePointToSegment(const Vector3f& p, const Vector3f& a, const Vector3f& b)
{
    const Vector3f d = b - a;
    const float dd = Dot(d, d);
    // A segment of zero length would make t 0 / 0.
    if (dd == 0.0f)
        return Magnitude(p - a);
    const float t = Dot(p - a, d) / dd;
    if (t < 0.0f)
        return Magnitude(p - a);
    if (t > 1.0f)
        return Magnitude(p - b);
    return Magnitude(p - (a + d * t));
}

// Corners must follow the perimeter, since neighbours in the array are taken as edges.
float DistanceToQuad(const Vector3f corners[4], const Vector2f& point)
{
    bool inside = false;
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f& a = corners[(i + 3) % 4];
        const Vector3f& b = corners[i];
        // Strict on one side only, so a corner at the point's height isn't counted twice, and
        // horizontal edges are skipped, which keeps b.y - a.y from being zero below.
        if ((a.y > point.y) != (b.y > point.y))
        {
            const float x = a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (point.x < x)
                inside = !inside;
        }
    }
    if (inside)
        return 0.0f;
    // Points on an edge that the crossing test leaves outside get their 0 from here.
    const Vector3f p(point.x, point.y, 0.0f);
    float best = DistancePointToSegment(p, corners[0], corners[1]);
    for (int i = 1; i < 4; ++i)
        best = std::min(best, DistancePointToSegment(p, corners[i], corners[(i + 1) % 4]));
    return best;
}

// Sums the rounding corrections of the ancestors strictly between element and canvas. With s = 2,
// a local x of 1.3 scales to 2.6, rounds to 3 and adds 0.4, which is 0.2 after the final divide.
Vector3f GetAncestorPixelOffset(Transform* element, Transform* canvasTransform, float s)
{
    float dx = 0, dy = 0;
    for (Transform* t = element != nullptr ? element->GetParent() : nullptr; t != nullptr && t != canvasTransform;
         t = t->GetParent())
    {
        const Vector3f& p = t->GetLocalPosition();
        // With 0.4999 an exact half rounds down, 2.5 to 2, whereas Snap rounds it up.
        dx += std::floor(p.x * s + 0.4999f) - p.x * s;
        dy += std::floor(p.y * s + 0.4999f) - p.y * s;
    }
    return Vector3f(dx / s, dy / s, 0.0f);
}

bool RectangleContainsScreenPoint(const Vector2f& point, RectTransform* rect, Camera* camera)
{
    if (rect == nullptr)
        return true;
    const Rectf& r = rect->GetRect();
    Vector3f corners[4] = {Vector3f(r.x, r.y, 0), Vector3f(r.x, r.y + r.height, 0),
                           Vector3f(r.x + r.width, r.y + r.height, 0), Vector3f(r.x + r.width, r.y, 0)};
    for (Vector3f& c : corners)
        c = rect->TransformPoint(c);
    if (camera == nullptr)
    {
        // DistanceToQuad measures in three dimensions, so leftover depth would give points on the
        // boundary a distance above 0.
        for (Vector3f& c : corners)
            c.z = 0.0f;
        return DistanceToQuad(corners, point) == 0.0f;
    }
    const Ray ray = camera->ScreenPointToRay(point);
    float t = 0.0f;
    // The two triangles share the diagonal from corner 0 to corner 2 and together cover the
    // rectangle; the hit distance t isn't used.
    return IntersectRayTriangle(ray.origin, ray.direction, corners[0], corners[1], corners[2], t) ||
           IntersectRayTriangle(ray.origin, ray.direction, corners[0], corners[2], corners[3], t);
}

Vector2f PixelAdjustPoint(const Vector2f& point, Transform* element, Canvas* canvas)
{
    rect_transform_utility::Snapper snapper;
    if (!snapper.Init(element, canvas))
        return point;
    return snapper.Snap(point);
}

// Snaps the midpoints of the four edges and takes one coordinate from each. With no offset,
// identity matrices, scale 1 and a canvas origin of 0, x = 0.3 and width 10.4 give edges 0 and 11;
// a rectangle thinner than a pixel can end with width 0.
Rectf PixelAdjustRect(RectTransform* rect, Canvas* canvas)
{
    if (rect == nullptr)
        return Rectf(0, 0, 0, 0);
    const Rectf r = rect->GetRect();
    rect_transform_utility::Snapper snapper;
    if (!snapper.Init(rect, canvas))
        return r;
    const Vector2f left = snapper.Snap(Vector2f(r.x, r.y + r.height / 2));
    const Vector2f bottom = snapper.Snap(Vector2f(r.x + r.width / 2, r.y));
    const Vector2f right = snapper.Snap(Vector2f(r.x + r.width, r.y + r.height / 2));
    const Vector2f top = snapper.Snap(Vector2f(r.x + r.width / 2, r.y + r.height));
    return Rectf(left.x, bottom.y, right.x - left.x, top.y - bottom.y);
}

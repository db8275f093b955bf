// What the bodies of the scrolling, dragging and layout components share: the nearest component above an
// object, drag planes and screen rays, the panel's clip offset written exactly, and small vector sums.
#pragma once

#include "scripts/game/ui/UISupport.h"

namespace ui
{
using ScrollView = Game::ScrollView;
using ProgressBar = Game::ProgressBar;
using Slider = Game::Slider;
using ScrollBar = Game::ScrollBar;
using Plane = VornaEngine::Plane;
using Ray = VornaEngine::Ray;
using Quaternion = VornaEngine::Quaternion;
using Collider = VornaEngine::Collider;

UI_LIST_OPS(Transform, VornaEngine::Transform, VornaEngine_Transform)

constexpr int32_t kNoDragTouch = -10;

inline V3 Scale(V3 v, float k) { return V3{v.x * k, v.y * k, v.z * k}; }
inline float Magnitude(V3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
inline V3 Zero3() { return V3{0, 0, 0}; }
inline V3 BoundsMin(const Bounds& b) { return Sub(b.m_Center, b.m_Extents); }
inline V3 BoundsMax(const Bounds& b) { return Add(b.m_Center, b.m_Extents); }
inline float Clamp01f(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// The behaviour of the class on the object switched off, when there is one.
inline void DisableOn(GameObject* g, int32_t typeIndex)
{
    if (auto* b = ComponentOf<VornaEngine::Behaviour>(g, typeIndex))
        SetEnabled(b, false);
}

// The plane through the point facing the way the rotation turns (0, 0, -1).
inline Plane FacingPlane(Quaternion rotation, V3 point)
{
    Plane p{};
    Call_VornaEngine_Plane_ctor_VornaEngine_Vector3_VornaEngine_Vector3(
        &p, Call_VornaEngine_Quaternion_op_Multiply_VornaEngine_Quaternion_VornaEngine_Vector3(rotation, V3{0, 0, -1}),
        point);
    return p;
}
inline Ray ScreenRay(Camera* cam, V2 screen) { return cam->ScreenPointToRay(V3{screen.x, screen.y, 0}); }
// Where the ray meets the plane; false when it runs parallel to it or meets it behind its origin.
inline bool Meet(Plane& plane, const Ray& ray, V3* point)
{
    float enter = 0.0f;
    if (!plane.Raycast(ray, &enter))
        return false;
    *point = Add(ray.m_Origin, Scale(ray.m_Direction, enter));
    return true;
}

// The clip offset as given: the setter ignores steps of 0.001 or less, and content moved by such a step
// must still keep the clip area where it is on screen.
inline void SetClipOffset(Panel* p, V2 offset)
{
    p->set_clipOffset(offset);
    p->clipOffsetField = offset;
}

inline float SignOf(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

} // namespace ui

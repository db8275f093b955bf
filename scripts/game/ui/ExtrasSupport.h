// What the anchor, the stretch and the other placement helpers share: the event camera's screen-resize
// list, the rectangles of a widget, a panel and a container, and small engine calls.
#pragma once

#include "scripts/game/ui/UISupport.h"

namespace ui::extras
{
using RectV = VornaEngine::Rect;
using ResizeHandler = Game_UICamera_ScreenResizeHandler_t;

// A handler of the event camera's screen-resize list calling the method of that token on target.
inline ResizeHandler* ResizeHandlerOf(void* target, uint32_t token)
{
    return New_Game_UICamera_ScreenResizeHandler_Object_IntPtr(
        static_cast<zentu::vm::ManagedObject*>(target),
        reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(token)));
}
inline void AddResizeHandler(void* target, uint32_t token)
{
    auto* s = Statics_Game_UICamera();
    s->onScreenResize = Cast_Game_UICamera_ScreenResizeHandler(System::Delegate::Combine(
        zentu::gen::Upcast<System::Delegate>(s->onScreenResize), ResizeHandlerOf(target, token)));
}
inline void RemoveResizeHandler(void* target, uint32_t token)
{
    auto* s = Statics_Game_UICamera();
    s->onScreenResize = Cast_Game_UICamera_ScreenResizeHandler(System::Delegate::Remove(
        zentu::gen::Upcast<System::Delegate>(s->onScreenResize), ResizeHandlerOf(target, token)));
}

inline RectV FromBounds(const Bounds& b)
{
    return RectV{b.m_Center.x - b.m_Extents.x, b.m_Center.y - b.m_Extents.y, b.m_Extents.x * 2.0f,
                 b.m_Extents.y * 2.0f};
}
// A widget's bounds in relativeTo's space (its world corners taken there), or its own local bounds
// without relativeTo.
inline RectV WidgetRectIn(Widget* w, Transform* relativeTo)
{
    if (!Alive(relativeTo))
        return FromBounds(w->ComputeBounds());
    ManagedArray* q = CallVirtual_Game_RectBase_get_worldQuad(w);
    V3 lo = InverseTransformPoint(relativeTo, At<V3>(q, 0)), hi = lo;
    for (int32_t i = 1; i < 4; ++i)
    {
        const V3 p = InverseTransformPoint(relativeTo, At<V3>(q, i));
        lo = V3{std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), 0};
        hi = V3{std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), 0};
    }
    return RectV{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
// A panel's area: its final clip region when it clips, else the screen at the root's scale, centred.
inline RectV PanelRect(Panel* p, Root* root)
{
    if (p->clipMode() != kClipNone)
    {
        const V4 c = p->finalClipRegion();
        return RectV{c.x - c.z * 0.5f, c.y - c.w * 0.5f, c.z, c.w};
    }
    const float sw = float(ScreenWidth()), sh = float(ScreenHeight());
    const float ratio = Alive(root) && sh > 0 ? float(root->effectiveHeight()) / sh * 0.5f : 0.5f;
    return RectV{-sw * ratio, -sh * ratio, sw * ratio * 2.0f, sh * ratio * 2.0f};
}
// The bounds of every widget under content, in relativeTo's space.
inline RectV ContentRect(Transform* relativeTo, Transform* content)
{
    return FromBounds(Game::LayoutMath::WidgetBoundsRelative(relativeTo, content, false));
}
inline bool AnimationPlaying(VornaEngine::Animation* a) { return Alive(a) && Enabled(a) && a->isPlaying(); }
using ui::SetEnabled;
inline bool SameVector(V3 a, V3 b)
{
    return Call_VornaEngine_Vector3_op_Equality_VornaEngine_Vector3_VornaEngine_Vector3(a, b);
}
} // namespace ui::extras

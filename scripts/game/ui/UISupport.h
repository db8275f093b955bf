// What the UI toolkit's bodies share: the value types, the engine object test, frame count and real time,
// transform poses, the matrix products the panels use, halves-to-even rounding and the typed reference
// lists (the base library's List of the toolkit's classes).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "Game.gen.h"
#include "libzentu/vm/HostValues.h"
#include "scripts/game/tween/TweenSupport.h"

namespace ui
{

using game::Clamp01;

using namespace game::objects;
using tween::At;
using tween::Length;
using tween::NewArray;
using tween::Obj;
using tween::TypeObject;
using zentu::vm::ManagedArray;
using zentu::vm::ManagedString;
using V2 = VornaEngine::Vector2;
using V3 = VornaEngine::Vector3;
using V4 = VornaEngine::Vector4;
using Colour = VornaEngine::Color;
using Colour32 = VornaEngine::Color32;
using Matrix = VornaEngine::Matrix4x4;
using Bounds = VornaEngine::Bounds;
using GameObject = VornaEngine::GameObject;
using Transform = VornaEngine::Transform;
using Camera = VornaEngine::Camera;
using Material = VornaEngine::Material;
using Texture = VornaEngine::Texture;
using Shader = VornaEngine::Shader;
using Rect = Game::RectBase;
using Edge = Game_RectBase_EdgeAnchor_t;
using Widget = Game::Widget;
using Panel = Game::Panel;
using DrawCall = Game::UIDrawCall;
using Root = Game::Root;

#define UI_TEXT(name) ::zentu::vm::ZentuStringLiteralFromIndex(::zentu::gen::kLiteral_Game_##name)

constexpr int32_t kClipNone = 0;
constexpr int32_t kClipAlpha = 2;
constexpr int32_t kClipSoft = 3;
constexpr int32_t kClipConstrainOnly = 4;

inline bool Same(const void* a, const void* b)
{
    return Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(
        game::Cast<VornaEngine::Object>(const_cast<void*>(a)), game::Cast<VornaEngine::Object>(const_cast<void*>(b)));
}
// The engine's frame count, read in place once the engine has said where it lives (its first answer does):
// the colour setter and the update pass ask it of every widget.
inline int32_t FrameCount()
{
    int32_t count;
    if (zentu::vm::ZentuReadFrameCounter(count))
        return count;
    return VornaEngine::Time::frameCount();
}
inline float RealTime() { return VornaEngine::Time::realtimeSinceStartup(); }
inline bool Playing() { return VornaEngine::Application::isPlaying(); }
inline int32_t ScreenWidth() { return VornaEngine::Screen::width(); }
inline int32_t ScreenHeight() { return VornaEngine::Screen::height(); }

// Halves to the even neighbour, as the engine's RoundToInt.
inline float RoundEven(float v) { return std::nearbyint(v); }
// Converting a NaN or a value outside the int range is undefined: a NaN gives 0, others the nearer end of the
// range (damaged stored records and runaway layouts reach here).
inline int32_t SaturateToInt(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}
inline int32_t SaturateToInt(int64_t v)
{
    return v > std::numeric_limits<int32_t>::max()   ? std::numeric_limits<int32_t>::max()
           : v < std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::min()
                                                     : static_cast<int32_t>(v);
}
// Stored ints added without wrapping past the range (a record near -2^31 plus its size).
inline int32_t AddSaturated(int32_t a, int32_t b) { return SaturateToInt(int64_t(a) + int64_t(b)); }
inline int32_t RoundToInt(float v) { return SaturateToInt(double(std::nearbyint(v))); }
inline int32_t FloorToInt(float v) { return SaturateToInt(double(std::floor(v))); }
inline float Lerp(float a, float b, float t)
{
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return a + (b - a) * t;
}

inline V3 Vec3(float x, float y, float z) { return V3{x, y, z}; }
using tween::Add;
using tween::Sub;
inline float SqrDistance(V3 a, V3 b)
{
    const V3 d = Sub(a, b);
    return d.x * d.x + d.y * d.y + d.z * d.z;
}
inline float PointDistance(V3 a, V3 b) { return std::sqrt(SqrDistance(a, b)); }
inline V3 LerpV3(V3 a, V3 b, float t)
{
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return V3{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// The matrix's rows as the engine lays it out (m<row><column>, column-major storage).
inline V3 MultiplyPoint3x4(const Matrix& m, V3 v)
{
    return V3{m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03, m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13,
              m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23};
}
inline V3 MultiplyVector(const Matrix& m, V3 v)
{
    return V3{m.m00 * v.x + m.m01 * v.y + m.m02 * v.z, m.m10 * v.x + m.m11 * v.y + m.m12 * v.z,
              m.m20 * v.x + m.m21 * v.y + m.m22 * v.z};
}
inline Matrix Multiply(const Matrix& a, const Matrix& b)
{
    return Call_VornaEngine_Matrix4x4_op_Multiply_VornaEngine_Matrix4x4_VornaEngine_Matrix4x4(a, b);
}
inline V3 Normalized(V3 v)
{
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return l > 1e-5f ? V3{v.x / l, v.y / l, v.z / l} : V3{0, 0, 0};
}

using tween::LocalScale;
using tween::SetLocalScale;
inline V3 TransformPoint(Transform* t, V3 p)
{
    return Call_VornaEngine_Transform_TransformPoint_VornaEngine_Vector3(t, p);
}
inline V3 InverseTransformPoint(Transform* t, V3 p) { return t->InverseTransformPoint(p); }
inline Transform* ParentOf(Transform* t) { return t->parent(); }
inline int32_t LayerOf(GameObject* g) { return g->layer(); }
// A bound wrapper's switch is read in place from its native object (what the engine's call does with it);
// a null, unbound or destroyed one asks the engine, which raises.
inline bool Enabled(const void* behaviour)
{
    auto* object = static_cast<const VornaEngine::Object*>(behaviour);
    bool enabled;
    if (object != nullptr && object->instanceId != 0 && object->cachedNativeObject != 0 &&
        zentu::vm::ZentuReadBehaviourEnabled(reinterpret_cast<const void*>(object->cachedNativeObject), enabled))
        return enabled;
    return game::Cast<VornaEngine::Behaviour>(const_cast<void*>(behaviour))->enabled();
}

// A call site's virtual target remembered for the class it last saw. A class's slots never change once
// filled (the runtime makes each class record once and keeps it for the life of the process), so an object
// of that class has that target. Only a target whose instance is the object itself (a reference class's
// method with code) is remembered; anything else is asked again each time, as is a null object.
struct VirtualSite
{
    const void* klass = nullptr;
    const zentu::vm::ZentuMethod* method = nullptr;
    zentu::vm::ZentuMethodPointer code = nullptr;
};
inline zentu::vm::ZentuCallTarget SiteTarget(const void* object, uint16_t slot, VirtualSite& site)
{
    if (object == nullptr)
        return zentu::gen::VirtualMethod(object, slot);
    const void* klass = *static_cast<const void* const*>(object);
    if (klass == site.klass)
        return {const_cast<void*>(object), site.method, site.code};
    const zentu::vm::ZentuCallTarget target = zentu::gen::VirtualMethod(object, slot);
    if (target.instance == object && target.code != nullptr)
        site = VirtualSite{klass, target.method, target.code};
    return target;
}

// A bound transform's changed flag is read in place from its native object (what the engine's call answers);
// a null, unbound or destroyed one asks the engine, which raises.
inline bool TransformChanged(Transform* t)
{
    auto* object = zentu::gen::Upcast<const VornaEngine::Object>(t);
    bool changed;
    if (object != nullptr && object->instanceId != 0 && object->cachedNativeObject != 0 &&
        zentu::vm::ZentuReadTransformChanged(reinterpret_cast<const void*>(object->cachedNativeObject), changed))
        return changed;
    return t->hasChanged();
}

// The midpoints of the left, top, right and bottom sides of the rectangle (x0, y0)-(x1, y1) in t's space,
// taken to world space and then into relativeTo's space when it is given, written into `out`.
inline ManagedArray* SideMidpoints(Transform* t, float x0, float y0, float x1, float y1, Transform* relativeTo,
                                   ManagedArray* out)
{
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    const V3 points[4] = {V3{x0, cy, 0}, V3{cx, y1, 0}, V3{x1, cy, 0}, V3{cx, y0, 0}};
    for (int32_t i = 0; i < 4; ++i)
    {
        V3 p = TransformPoint(t, points[i]);
        if (Alive(relativeTo))
            p = InverseTransformPoint(relativeTo, p);
        At<V3>(out, i) = p;
    }
    return out;
}

// The component of the class on the object, null when there is none.
template <typename T>
inline T* ComponentOf(GameObject* g, int32_t typeIndex)
{
    auto* found = g->GetComponent(TypeObject(typeIndex));
    return Alive(found) ? game::Cast<T>(found) : nullptr;
}

using tween::Join;
using tween::LogError;
using tween::LogWarning;
inline ManagedString* IntText(int32_t v) { return tween::NewText(std::to_string(v).c_str()); }

// The base library's lists of the toolkit's classes, through one set of calls per element class. The
// count and an index within it are read from the list's fields in place (the panels walk their widgets
// several times a frame); any other index goes to the list's own read, which raises.
#define UI_LIST_OPS(Name, Elem, Mangled)                                                                               \
    using Name##List = System_Collections_Generic_List_1_##Mangled##_t;                                                \
    inline int32_t Count(Name##List* l) { return zentu::gen::NotNull(l)->_size; }                                      \
    inline Elem* Item(Name##List* l, int32_t i)                                                                        \
    {                                                                                                                  \
        if (l != nullptr && uint32_t(i) < uint32_t(l->_size))                                                          \
            return game::ElementsOf<Elem*>(l->_items)[i];                                                              \
        return Call_System_Collections_Generic_List_1_##Mangled##_get_Item_Int32(l, i);                                \
    }                                                                                                                  \
    inline void SetItem(Name##List* l, int32_t i, Elem* v)                                                             \
    {                                                                                                                  \
        Call_System_Collections_Generic_List_1_##Mangled##_set_Item_Int32_T(l, i, v);                                  \
    }                                                                                                                  \
    inline void Append(Name##List* l, Elem* v) { Call_System_Collections_Generic_List_1_##Mangled##_Add_T(l, v); }     \
    inline void InsertAt(Name##List* l, int32_t i, Elem* v)                                                            \
    {                                                                                                                  \
        Call_System_Collections_Generic_List_1_##Mangled##_Insert_Int32_T(l, i, v);                                    \
    }                                                                                                                  \
    inline bool RemoveItem(Name##List* l, Elem* v)                                                                     \
    {                                                                                                                  \
        return Call_System_Collections_Generic_List_1_##Mangled##_Remove_T(l, v);                                      \
    }                                                                                                                  \
    inline void RemoveAt(Name##List* l, int32_t i)                                                                     \
    {                                                                                                                  \
        Call_System_Collections_Generic_List_1_##Mangled##_RemoveAt_Int32(l, i);                                       \
    }                                                                                                                  \
    inline void ClearList(Name##List* l) { Call_System_Collections_Generic_List_1_##Mangled##_Clear(l); }              \
    inline int32_t IndexOf(Name##List* l, Elem* v)                                                                     \
    {                                                                                                                  \
        const int32_t n = Count(l);                                                                                    \
        for (int32_t i = 0; i < n; ++i)                                                                                \
            if (Item(l, i) == v)                                                                                       \
                return i;                                                                                              \
        return -1;                                                                                                     \
    }

UI_LIST_OPS(Rect, Game::RectBase, Game_RectBase)
UI_LIST_OPS(Widget, Game::Widget, Game_Widget)
UI_LIST_OPS(Panel, Game::Panel, Game_Panel)
UI_LIST_OPS(DrawCall, Game::UIDrawCall, Game_UIDrawCall)
UI_LIST_OPS(Root, Game::Root, Game_Root)

// The capacity a value list of `capacity` entries grows to by its adds until it holds `needed`: max(2 x old
// length, 32), as often as it takes.
inline int32_t GrownListCapacity(int32_t capacity, int32_t needed)
{
    int32_t grown = capacity;
    while (grown < needed)
        grown = grown * 2 > 32 ? grown * 2 : 32;
    return grown;
}
// Room for `count` more entries at the end of a value list (the toolkit's vertex, colour and width lists),
// returning the first new entry. A missing or full array is replaced by one of max(2 x old length, 32)
// holding the old entries: the array the list's adds one by one would end with, without the arrays in
// between.
template <typename L, typename T>
inline T* ExtendValueList(L* list, int32_t count, int32_t elementType)
{
    const int32_t capacity = list->buffer != nullptr ? Length(list->buffer) : 0;
    if (list->size + count > capacity)
    {
        const int32_t grown = GrownListCapacity(capacity, list->size + count);
        ManagedArray* bigger = NewArray(elementType, grown);
        if (list->size > 0)
            std::memcpy(game::ElementsOf<T>(bigger), game::ElementsOf<T>(list->buffer), sizeof(T) * size_t(list->size));
        list->buffer = bigger;
    }
    T* tail = game::ElementsOf<T>(list->buffer) + list->size;
    list->size += count;
    return tail;
}

// The list's exchange sort: neighbours swap only when the comparison is positive, so equal entries keep
// their order; each pass restarts just before the last swap.
template <typename L, typename Cmp>
inline void ExchangeSort(L* list, Cmp compare)
{
    const int32_t n = Count(list);
    bool changed = true;
    int32_t start = 0;
    while (changed)
    {
        changed = false;
        for (int32_t i = start; i + 1 < n; ++i)
        {
            auto* a = Item(list, i);
            auto* b = Item(list, i + 1);
            if (compare(a, b) > 0)
            {
                SetItem(list, i, b);
                SetItem(list, i + 1, a);
                if (!changed)
                    start = i > 0 ? i - 1 : 0;
                changed = true;
            }
        }
    }
}

// A widget's final alpha from its cumulative one: none while hidden by alpha or behind the camera.
inline void SetWidgetFinalAlpha(Widget* w, float cumulative)
{
    w->effectiveAlpha = w->visibleByAlpha && w->inFront ? cumulative : 0.0f;
}
// Widget.CumulativeAlpha (not overridable): its own alpha times its parent rectangle's final alpha for the
// frame. RectBase.parentRect's resolved answer is taken in place, and a panel of that class itself (no
// override) answers ComputeFinalAlpha from the alpha it worked out for the frame, once it has.
inline zentu::vm::ManagedClass* PanelClass()
{
    static zentu::vm::ManagedClass* const panelClass = zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_Game_Panel);
    return panelClass;
}
[[gnu::noinline]] inline float WidgetCumulativeAlphaAsked(Widget* w, int32_t frame)
{
    Rect* parent = w->parentResolved ? w->cachedParent : w->parentRect();
    if (!Alive(parent))
        return w->colorField.a;
    if (parent->klass == PanelClass())
        if (const auto* p = static_cast<const Panel*>(parent); p->alphaFrame == frame)
            return p->effectiveAlpha * w->colorField.a;
    return CallVirtual_Game_RectBase_ComputeFinalAlpha_Int32(parent, frame) * w->colorField.a;
}
// The common case inline: a resolved, bound parent panel with its alpha worked out for the frame.
inline float WidgetCumulativeAlpha(Widget* w, int32_t frame)
{
    if (w->parentResolved)
        if (const Rect* parent = w->cachedParent;
            parent != nullptr && static_cast<const VornaEngine::Object*>(parent)->cachedNativeObject != 0 &&
            parent->klass == PanelClass())
            if (const auto* p = static_cast<const Panel*>(parent); p->alphaFrame == frame)
                return p->effectiveAlpha * w->colorField.a;
    return WidgetCumulativeAlphaAsked(w, frame);
}
// The pivot's fraction of the rectangle (LayoutMath.PivotFraction), for the per-frame corner sums.
inline V2 PivotFractionOf(int32_t pivot)
{
    // Columns left to right (0, 0.5, 1), rows top to bottom (1, 0.5, 0).
    static constexpr V2 kFractions[9] = {{0, 1},    {0.5f, 1}, {1, 1},    {0, 0.5f}, {0.5f, 0.5f},
                                         {1, 0.5f}, {0, 0},    {0.5f, 0}, {1, 0}};
    return uint32_t(pivot) < 9u ? kFractions[pivot] : V2{0, 0};
}
// Widget.isVisible and Widget.hasGeometry (neither overridable), for the panel's walks over every widget.
inline bool WidgetVisible(const Widget* w)
{
    return w->visibleInPanel && w->visibleByAlpha && w->inFront && w->effectiveAlpha > 0.001f;
}
inline bool WidgetHasGeometry(const Widget* w) { return w->geometry->positions->size > 0; }
// Color == Color and the Color32 a Color converts to, as the value types answer them, inline for the
// widgets' per-frame colour setting and quad colours: equal when the squared distance of the four channels
// is under 1e-10; a channel 0 below 0 (and for NaN), 255 above 1, else times 255 truncated.
inline bool ColourEquals(Colour a, Colour b)
{
    const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b, al = a.a - b.a;
    return ((r * r + g * g) + bl * bl) + al * al < 9.99999944e-11f;
}
inline uint8_t ColourChannelByte(float channel)
{
    // Clamped after the scaling, without branches: NaN and everything below 0 fail the first test, everything
    // above 1 scales past 255.
    float scaled = channel * 255.0f;
    scaled = scaled > 0.0f ? scaled : 0.0f;
    scaled = scaled < 255.0f ? scaled : 255.0f;
    return static_cast<uint8_t>(scaled);
}
inline Colour32 Colour32Of(Colour c)
{
    return Colour32{ColourChannelByte(c.r), ColourChannelByte(c.g), ColourChannelByte(c.b), ColourChannelByte(c.a)};
}

// The panels' refresh walks (Panel.RefreshWidgets) ask each changed widget whether its material has a live
// shader (Widget.shader, not overridden); within one walk the answer for the material last asked is kept
// while only the toolkit's own refresh code has run. A widget's fill (its own code), a handler or another
// class's getter may change materials: each counts in `gWidgetCodeRuns`, which drops the kept answer; every
// walk starts and ends without one (`WidgetWalk`, ended by `End` or at the end of its scope).
struct ShaderAnswer
{
    const void* material = nullptr;
    uint32_t codeRuns = 0;
    bool live = false;
    bool held = false;
};
inline ShaderAnswer gShaderAnswer;
inline uint32_t gWidgetCodeRuns = 0;
// Whether the body a widget's class gives Widget.material, Widget.mainTexture or Widget.shader is one of the
// toolkit's own, which only read what the widget (or its atlas, font or sprite) holds. Any other body is another
// class's code: the walks that ask for it count it in `gWidgetCodeRuns` once it has run.
inline bool ToolkitMaterialGetter(zentu::vm::ZentuMethodPointer code)
{
    using P = zentu::vm::ZentuMethodPointer;
    return code == reinterpret_cast<P>(&Game_FlatQuad_get_material) ||
           code == reinterpret_cast<P>(&Game_AtlasSprite_get_material) ||
           code == reinterpret_cast<P>(&Game_UILabel_get_material) ||
           code == reinterpret_cast<P>(&Game_TextureWidget_get_material) ||
           code == reinterpret_cast<P>(&Game_Vorna2DSprite_get_material) ||
           code == reinterpret_cast<P>(&Game_Widget_get_material);
}
inline bool ToolkitTextureGetter(zentu::vm::ZentuMethodPointer code)
{
    using P = zentu::vm::ZentuMethodPointer;
    // Widget.mainTexture asks the class's material getter, checked on its own.
    return code == reinterpret_cast<P>(&Game_Widget_get_mainTexture) ||
           code == reinterpret_cast<P>(&Game_TextureWidget_get_mainTexture) ||
           code == reinterpret_cast<P>(&Game_Vorna2DSprite_get_mainTexture);
}
inline bool ToolkitShaderGetter(zentu::vm::ZentuMethodPointer code)
{
    using P = zentu::vm::ZentuMethodPointer;
    return code == reinterpret_cast<P>(&Game_Widget_get_shader) ||
           code == reinterpret_cast<P>(&Game_TextureWidget_get_shader) ||
           code == reinterpret_cast<P>(&Game_Vorna2DSprite_get_shader);
}
// The last refresh that recoloured a widget's own quad in place (FlatQuad's recolour of its geometry's
// colours): the widget, the code-run count then, and the colour its four vertices now hold. While the count
// is unchanged no code but the toolkit's refresh has run, so the geometry still holds that quad.
struct QuadRecolour
{
    const void* widget = nullptr;
    uint32_t codeRuns = 0;
    Colour32 colour{};
};
inline QuadRecolour gQuadRecolour;
inline int32_t gWidgetWalks = 0;
struct WidgetWalk
{
    WidgetWalk()
    {
        ++gWidgetWalks;
        gShaderAnswer.held = false;
    }
    ~WidgetWalk() { End(); }
    void End()
    {
        if (!open)
            return;
        open = false;
        --gWidgetWalks;
        gShaderAnswer.held = false;
    }
    WidgetWalk(const WidgetWalk&) = delete;
    WidgetWalk& operator=(const WidgetWalk&) = delete;

private:
    bool open = true;
};

inline bool IsEmpty(ManagedString* s) { return s == nullptr || s->length == 0; }
// A behaviour's active-and-enabled test, and its switch.
inline bool ActiveBehaviour(const void* behaviour)
{
    return Call_Game_MivuTools_GetActive_VornaEngine_Behaviour(
        game::Cast<VornaEngine::Behaviour>(const_cast<void*>(behaviour)));
}
inline void SetEnabled(void* behaviour, bool on) { game::Cast<VornaEngine::Behaviour>(behaviour)->set_enabled(on); }

} // namespace ui

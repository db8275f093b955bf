// Game.LayoutMath: springs stepped once per whole millisecond, indices, angles, colour packing, pivots,
// containment and widget bounds.
#include "scripts/game/ui/UISupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;

namespace
{
int32_t Milliseconds(float deltaTime)
{
    const float dt = deltaTime < 1.0f ? deltaTime : 1.0f;
    return RoundToInt(dt * 1000.0f);
}
} // namespace

float Game_LayoutMath_LerpUnclamped_Single_Single_Single(float from, float to, float f, const ZentuMethod*)
{
    return from * (1.0f - f) + to * f;
}
int32_t Game_LayoutMath_LimitIndex_Int32_Int32(int32_t value, int32_t max, const ZentuMethod*)
{
    if (value < 0)
        return 0;
    return value < max ? value : max - 1;
}
int32_t Game_LayoutMath_WrapIndex_Int32_Int32(int32_t value, int32_t max, const ZentuMethod*)
{
    if (max <= 0)
        return 0;
    while (value < 0)
        value += max;
    return value % max;
}
float Game_LayoutMath_NormalizeAngle_Single(float degrees, const ZentuMethod*)
{
    while (degrees > 180.0f)
        degrees -= 360.0f;
    while (degrees < -180.0f)
        degrees += 360.0f;
    return degrees;
}
float Game_LayoutMath_FractionalPart_Single(float value, const ZentuMethod*) { return value - std::floor(value); }
float Game_LayoutMath_StepAngleTowards_Single_Single_Single(float from, float to, float maxStep, const ZentuMethod*)
{
    const float d = Call_Game_LayoutMath_NormalizeAngle_Single(to - from);
    if (std::fabs(d) > maxStep)
        return from + maxStep * (d >= 0.0f ? 1.0f : -1.0f);
    return from + d;
}
int32_t Game_LayoutMath_PackColor_VornaEngine_Color(VornaEngine_Color_t c, const ZentuMethod*)
{
    const uint32_t r = uint32_t(RoundToInt(c.r * 255.0f)), g = uint32_t(RoundToInt(c.g * 255.0f));
    const uint32_t b = uint32_t(RoundToInt(c.b * 255.0f)), a = uint32_t(RoundToInt(c.a * 255.0f));
    return int32_t((r << 24) | (g << 16) | (b << 8) | a);
}
VornaEngine_Color_t Game_LayoutMath_UnpackColor_Int32(int32_t value, const ZentuMethod*)
{
    const uint32_t v = uint32_t(value);
    const float k = 1.0f / 255.0f;
    return Colour{float((v >> 24) & 255u) * k, float((v >> 16) & 255u) * k, float((v >> 8) & 255u) * k, float(v & 255u) * k};
}
int32_t Game_LayoutMath_HexDigitValue_Char(char16_t ch, const ZentuMethod*)
{
    if (ch >= u'0' && ch <= u'9')
        return ch - u'0';
    if (ch >= u'A' && ch <= u'F')
        return 10 + (ch - u'A');
    if (ch >= u'a' && ch <= u'f')
        return 10 + (ch - u'a');
    return 15;
}
char16_t Game_LayoutMath_HexDigitChar_Int32(int32_t value, const ZentuMethod*)
{
    if (value >= 16)
        return u'F';
    if (value >= 10)
        return char16_t(u'A' + (value - 10));
    return char16_t(u'0' + value);
}
float Game_LayoutMath_SpringFactor_Single_Single(float strength, float deltaTime, const ZentuMethod*)
{
    const int32_t n = Milliseconds(deltaTime);
    float c = 0.0f;
    for (int32_t i = 0; i < n; ++i)
        c = Lerp(c, 1.0f, strength * 0.001f);
    return c;
}
float Game_LayoutMath_SpringStep_Single_Single_Single_Single(float from, float to, float strength, float deltaTime,
                                                             const ZentuMethod*)
{
    const int32_t n = Milliseconds(deltaTime);
    for (int32_t i = 0; i < n; ++i)
        from = Lerp(from, to, strength * 0.001f);
    return from;
}
VornaEngine_Vector3_t Game_LayoutMath_SpringStep_VornaEngine_Vector3_VornaEngine_Vector3_Single_Single(
    VornaEngine_Vector3_t from, VornaEngine_Vector3_t to, float strength, float deltaTime, const ZentuMethod*)
{
    return LerpV3(from, to, Call_Game_LayoutMath_SpringFactor_Single_Single(strength, deltaTime));
}
VornaEngine_Vector3_t Game_LayoutMath_DampVelocity_VornaEngine_Vector3Ref_Single_Single(VornaEngine_Vector3_t* velocity,
                                                                                      float strength, float deltaTime,
                                                                                      const ZentuMethod*)
{
    const int32_t n = Milliseconds(deltaTime);
    const float f = 1.0f - strength * 0.001f;
    const float total = std::pow(f, float(n));
    // With f = 0 (strength 1000) the velocity stops at once; the moved distance of the frame is then 0.
    const float scale = (f > 0.0f && f != 1.0f) ? (total - 1.0f) / std::log(f) : 0.0f;
    const V3 moved{velocity->x * scale, velocity->y * scale, velocity->z * scale};
    *velocity = V3{velocity->x * total, velocity->y * total, velocity->z * total};
    return V3{moved.x * 0.06f, moved.y * 0.06f, moved.z * 0.06f};
}
VornaEngine_Vector2_t Game_LayoutMath_ContainOffset_VornaEngine_Vector2_VornaEngine_Vector2_VornaEngine_Vector2_VornaEngine_Vector2(
    VornaEngine_Vector2_t contentMin, VornaEngine_Vector2_t contentMax, VornaEngine_Vector2_t areaMin,
    VornaEngine_Vector2_t areaMax, const ZentuMethod*)
{
    auto axis = [](float cMin, float cMax, float aMin, float aMax)
    {
        const float excess = (cMax - cMin) - (aMax - aMin);
        if (excess > 0.0f)
        {
            aMin -= excess;
            aMax += excess;
        }
        float offset = 0.0f;
        if (cMin < aMin)
            offset += aMin - cMin;
        if (cMax > aMax)
            offset -= cMax - aMax;
        return offset;
    };
    return V2{axis(contentMin.x, contentMax.x, areaMin.x, areaMax.x), axis(contentMin.y, contentMax.y, areaMin.y, areaMax.y)};
}
VornaEngine_Vector2_t Game_LayoutMath_PivotFraction_Game_Widget_Pivot(int32_t pivot, const ZentuMethod*)
{
    if (pivot < 0 || pivot > 8)
        return V2{0, 0};
    const int32_t column = pivot % 3, row = pivot / 3;
    return V2{column * 0.5f, row == 0 ? 1.0f : (row == 1 ? 0.5f : 0.0f)};
}
int32_t Game_LayoutMath_PivotFromFraction_VornaEngine_Vector2(VornaEngine_Vector2_t f, const ZentuMethod*)
{
    const int32_t column = f.x == 0.0f ? 0 : (f.x == 1.0f ? 2 : 1);
    const int32_t row = f.y == 0.0f ? 2 : (f.y == 1.0f ? 0 : 1);
    return row * 3 + column;
}
VornaEngine_Bounds_t Game_LayoutMath_WidgetBoundsRelative_VornaEngine_Transform_VornaEngine_Transform_Boolean(
    VornaEngine_Transform_t* relativeTo, VornaEngine_Transform_t* content, bool includeInactive, const ZentuMethod*)
{
    const Bounds zero{V3{0, 0, 0}, V3{0, 0, 0}};
    if (!Alive(content))
        return zero;
    ManagedArray* widgets = Call_VornaEngine_GameObject_GetComponentsInternal_System_Type_Boolean_Boolean_Boolean_Boolean(
        GameObjectOf(content), TypeObject(zentu::gen::kType_Game_Widget), true, true, includeInactive, false);
    const Matrix m = Call_VornaEngine_Transform_get_worldToLocalMatrix(zentu::gen::NotNull(relativeTo));
    const float big = std::numeric_limits<float>::max();
    V3 lo{big, big, big}, hi{-big, -big, -big};
    bool any = false;
    for (int32_t i = 0; widgets != nullptr && i < Length(widgets); ++i)
    {
        auto* w = At<Widget*>(widgets, i);
        if (!includeInactive && !Enabled(w))
            continue;
        any = true;
        ManagedArray* corners = CallVirtual_Game_RectBase_get_worldQuad(w);
        for (int32_t k = 0; k < 4; ++k)
        {
            const V3 p = MultiplyPoint3x4(m, At<V3>(corners, k));
            lo = V3{std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
            hi = V3{std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
        }
    }
    if (!any)
        return zero;
    const V3 centre{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f};
    return Bounds{centre, V3{(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, (hi.z - lo.z) * 0.5f}};
}
void Game_LayoutMath_ShiftRect_Game_RectBase_Single_Single(Game_RectBase_t* rect, float x, float y, const ZentuMethod*)
{
    const int32_t ix = FloorToInt(x + 0.5f), iy = FloorToInt(y + 0.5f);
    Transform* t = TransformOf(rect);
    const V3 p = LocalPosition(t);
    SetLocalPosition(t, V3{p.x + float(ix), p.y + float(iy), p.z});
    bool anchored = false;
    Edge* edges[4] = {rect->leftEdge, rect->rightEdge, rect->bottomEdge, rect->topEdge};
    for (int32_t k = 0; k < 4; ++k)
        if (edges[k] != nullptr && Alive(edges[k]->targetTransform))
        {
            edges[k]->offset += k < 2 ? ix : iy;
            anchored = true;
        }
    if (anchored)
        Call_Game_RectBase_RefreshAnchors(rect);
}

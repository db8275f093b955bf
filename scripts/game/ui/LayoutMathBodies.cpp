// Game.LayoutMath: springs stepped once per whole millisecond, indices, angles, colour packing, pivots,
// containment and widget bounds.
#include <algorithm>
#include <string>

#include "scripts/game/ui/UISupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;

namespace
{
// Does the arithmetic behind the UI layout: easing values over a frame, limiting and wrapping
// numbers, packing colours, and measuring, moving and resizing widget rectangles. The springs turn
// the frame time into a step count through Milliseconds; SpringFactor runs the steps on a 0 to 1
// value, and the vector and quaternion springs interpolate once by its result. Both widget bounds
// functions gather widgets and leave the minimum and maximum work to CornerBounds. A dragged
// handle goes from ResizeByHandle either to ShiftRect or to MoveEdges, which sets position, then
// size, then anchors. Nothing is remembered between calls.
int32_t Milliseconds(float deltaTime)
{
    // Caps a long frame at one second, so the step loops run at most 1000 times: 2.5 s counts as
    // 1000 steps.
    const float dt = deltaTime < 1.0f ? deltaTime : 1.0f;
    // Rounds to whole steps: 0.0166 s gives 17, while 0.0004 s gives 0 and leaves a spring where
    // it was.
    return RoundToInt(dt * 1000.0f);
}

// The bounds of the widgets' world corners, each mapped by `map` first: every widget's when includeInactive,
// else the enabled ones'. False (the bounds untouched) when no widget counts.
template <class Map>
bool CornerBounds(ManagedArray* widgets, bool includeInactive, Bounds& bounds, Map map)
{
    const float big = std::numeric_limits<float>::max();
    // Starts inverted, low at the largest float and high at its negative, so the first corner
    // replaces both.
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
            // Maps each corner before comparing. Mapping a finished box instead would give a
            // looser fit once the map rotates.
            const V3 p = map(At<V3>(corners, k));
            lo = V3{std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
            hi = V3{std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
        }
    }
    if (!any)
        return false;
    const V3 centre{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f};
    // Bounds takes a centre and half sizes: corners spanning x 10 to 30 give centre 20 and half
    // size 10.
    bounds = Bounds{centre, V3{(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, (hi.z - lo.z) * 0.5f}};
    return true;
}
} // namespace

// A factor outside 0 to 1 extrapolates: from 10 to 20 by 1.5 is 10 * -0.5 + 20 * 1.5 = 25. At
// exactly 1 the first term vanishes and the result is `to` itself.
float Game_LayoutMath_LerpUnclamped_Single_Single_Single(float from, float to, float f, const ZentuMethod*)
{
    return from * (1.0f - f) + to * f;
}
// `max` is a count, not the last index: value 5 with max 5 gives 4, and -2 gives 0.
int32_t Game_LayoutMath_LimitIndex_Int32_Int32(int32_t value, int32_t max, const ZentuMethod*)
{
    if (value < 0)
        return 0;
    return value < max ? value : max - 1;
}
int32_t Game_LayoutMath_WrapIndex_Int32_Int32(int32_t value, int32_t max, const ZentuMethod*)
{
    // Without this, max 0 would divide by zero below and a negative max would never lift a
    // negative value.
    if (max <= 0)
        return 0;
    // C++ keeps the sign of the dividend in %, so negatives are lifted first: -5 with max 3
    // becomes -2, then 1.
    while (value < 0)
        value += max;
    return value % max;
}
// Brings the angle into -180 to 180 by whole turns. Both ends stay as they are: 540 becomes 180,
// while -180 remains -180.
float Game_LayoutMath_NormalizeAngle_Single(float degrees, const ZentuMethod*)
{
    while (degrees > 180.0f)
        degrees -= 360.0f;
    while (degrees < -180.0f)
        degrees += 360.0f;
    return degrees;
}
// Measures from the floor, so negatives count upwards too: -0.25 gives 0.75.
float Game_LayoutMath_FractionalPart_Single(float value, const ZentuMethod*) { return value - std::floor(value); }
float Game_LayoutMath_StepAngleTowards_Single_Single_Single(float from, float to, float maxStep, const ZentuMethod*)
{
    // The difference is normalised so that the turn takes the short way round: from 350 to 10 is
    // +20, not -340. With maxStep 5 the result is 355.
    const float d = Game::LayoutMath::NormalizeAngle(to - from);
    if (std::fabs(d) > maxStep)
        return from + maxStep * (d >= 0.0f ? 1.0f : -1.0f);
    // The sum is not normalised again: from 350 to 10 with maxStep 30 ends at 370.
    return from + d;
}
// Red takes the top byte and alpha the lowest. Channels must lie in 0 to 1, because nothing is
// clamped or masked here: 2.0 would become 510 and spill into the byte above.
int32_t Game_LayoutMath_PackColor_VornaEngine_Color(VornaEngine::Color c, const ZentuMethod*)
{
    const uint32_t r = uint32_t(RoundToInt(c.r * 255.0f)), g = uint32_t(RoundToInt(c.g * 255.0f));
    const uint32_t b = uint32_t(RoundToInt(c.b * 255.0f)), a = uint32_t(RoundToInt(c.a * 255.0f));
    // The shifts are done unsigned since a full red reaches the sign bit: opaque red is
    // 0xFF0000FF, a negative int32.
    return int32_t((r << 24) | (g << 16) | (b << 8) | a);
}
// Reverses PackColor's byte order: 0xFF0000FF gives red 1, green 0, blue 0, alpha 1.
VornaEngine::Color Game_LayoutMath_UnpackColor_Int32(int32_t value, const ZentuMethod*)
{
    const uint32_t v = uint32_t(value);
    const float k = 1.0f / 255.0f;
    return Colour{float((v >> 24) & 255u) * k, float((v >> 16) & 255u) * k, float((v >> 8) & 255u) * k,
                  float(v & 255u) * k};
}
int32_t Game_LayoutMath_HexDigitValue_Char(char16_t ch, const ZentuMethod*)
{
    if (ch >= u'0' && ch <= u'9')
        return ch - u'0';
    if (ch >= u'A' && ch <= u'F')
        return 10 + (ch - u'A');
    if (ch >= u'a' && ch <= u'f')
        return 10 + (ch - u'a');
    // Any other character counts as 15, the same as F, so the caller can't tell bad input from a
    // real F.
    return 15;
}
char16_t Game_LayoutMath_HexDigitChar_Int32(int32_t value, const ZentuMethod*)
{
    // Values above one digit saturate: 16 and 200 both give F.
    if (value >= 16)
        return u'F';
    if (value >= 10)
        return char16_t(u'A' + (value - 10));
    return char16_t(u'0' + value);
}
// Returns the share of the remaining way covered in this frame. Each step closes strength / 1000
// of what is left: strength 100 over 2 ms gives 0.1, then 0.1 + 0.9 * 0.1 = 0.19. Stepping per
// millisecond makes two 10 ms frames land where one 20 ms frame does.
float Game_LayoutMath_SpringFactor_Single_Single(float strength, float deltaTime, const ZentuMethod*)
{
    const int32_t n = Milliseconds(deltaTime);
    float c = 0.0f;
    for (int32_t i = 0; i < n; ++i)
        c = Lerp(c, 1.0f, strength * 0.001f);
    return c;
}
// Steps the value itself instead of a factor: from 0 to 100 at strength 100, two milliseconds give
// 10, then 19.
float Game_LayoutMath_SpringStep_Single_Single_Single_Single(float from, float to, float strength, float deltaTime,
                                                             const ZentuMethod*)
{
    const int32_t n = Milliseconds(deltaTime);
    for (int32_t i = 0; i < n; ++i)
        from = Lerp(from, to, strength * 0.001f);
    return from;
}
VornaEngine::Vector3 Game_LayoutMath_SpringStep_VornaEngine_Vector3_VornaEngine_Vector3_Single_Single(
    VornaEngine::Vector3 from, VornaEngine::Vector3 to, float strength, float deltaTime, const ZentuMethod*)
{
    // One interpolation is enough: the steps all head for the same target, so they add up to a
    // single fraction of the way.
    return LerpV3(from, to, Game::LayoutMath::SpringFactor(strength, deltaTime));
}
// Slows the velocity in place and returns the movement for this frame, so one call per frame does
// both.
VornaEngine::Vector3 Game_LayoutMath_DampVelocity_VornaEngine_Vector3Ref_Single_Single(VornaEngine::Vector3* velocity,
                                                                                       float strength, float deltaTime,
                                                                                       const ZentuMethod*)
{
    const int32_t n = Milliseconds(deltaTime);
    const float f = 1.0f - strength * 0.001f;
    // Velocity falls by the factor f each millisecond. The distance is the integral of that decay,
    // (f^n - 1) / ln f: strength 10 over 10 ms gives f = 0.99, total about 0.904 and scale about
    // 9.51, a little under the 10 an undamped velocity would cover.
    const float total = std::pow(f, float(n));
    // With f = 0 (strength 1000) the velocity stops at once; the moved distance of the frame is then 0.
    const float scale = (f > 0.0f && f != 1.0f) ? (total - 1.0f) / std::log(f) : 0.0f;
    // Must come before the velocity is overwritten, since the distance depends on the speed at the
    // start of the frame.
    const V3 moved{velocity->x * scale, velocity->y * scale, velocity->z * scale};
    *velocity = V3{velocity->x * total, velocity->y * total, velocity->z * total};
    return V3{moved.x * 0.06f, moved.y * 0.06f, moved.z * 0.06f};
}
VornaEngine::Vector2
Game_LayoutMath_ContainOffset_VornaEngine_Vector2_VornaEngine_Vector2_VornaEngine_Vector2_VornaEngine_Vector2(
    VornaEngine::Vector2 contentMin, VornaEngine::Vector2 contentMax, VornaEngine::Vector2 areaMin,
    VornaEngine::Vector2 areaMax, const ZentuMethod*)
{
    auto axis = [](float cMin, float cMax, float aMin, float aMax)
    {
        // Content larger than the area may slide until one of its edges meets the area's. Widening
        // the area by the excess on both sides allows this: content 150 wide in an area 0 to 100
        // is held within -50 to 150, so content at 20 to 170 moves by -20 and at -60 to 90 by +10.
        const float excess = (cMax - cMin) - (aMax - aMin);
        if (excess > 0.0f)
        {
            aMin -= excess;
            aMax += excess;
        }
        float offset = 0.0f;
        // At most one of the two corrections applies, because the area is by now at least as wide
        // as the content: 90 to 120 in 0 to 100 only gets -20.
        if (cMin < aMin)
            offset += aMin - cMin;
        if (cMax > aMax)
            offset -= cMax - aMax;
        return offset;
    };
    return V2{axis(contentMin.x, contentMax.x, areaMin.x, areaMax.x),
              axis(contentMin.y, contentMax.y, areaMin.y, areaMax.y)};
}
VornaEngine::Vector2 Game_LayoutMath_PivotFraction_Game_Widget_Pivot(int32_t pivot, const ZentuMethod*)
{
    return PivotFractionOf(pivot);
}
// Numbers pivots row by row from the top left, so y = 1 is row 0: (0, 1) gives 0 and (1, 0) gives
// 8. The comparisons are exact, and anything but 0 or 1 counts as the middle: (0.3, 0.5) gives 4.
int32_t Game_LayoutMath_PivotFromFraction_VornaEngine_Vector2(VornaEngine::Vector2 f, const ZentuMethod*)
{
    const int32_t column = f.x == 0.0f ? 0 : (f.x == 1.0f ? 2 : 1);
    const int32_t row = f.y == 0.0f ? 2 : (f.y == 1.0f ? 0 : 1);
    return row * 3 + column;
}
VornaEngine::Bounds Game_LayoutMath_WidgetBoundsRelative_VornaEngine_Transform_VornaEngine_Transform_Boolean(
    VornaEngine::Transform* relativeTo, VornaEngine::Transform* content, bool includeInactive, const ZentuMethod*)
{
    const Bounds zero{V3{0, 0, 0}, V3{0, 0, 0}};
    if (!Alive(content))
        return zero;
    ManagedArray* widgets = GameObjectOf(content)->GetComponentsInternal(TypeObject(zentu::gen::kType_Game_Widget),
                                                                         true, true, includeInactive, false);
    // Takes world corners into the space of relativeTo, so the box is aligned with that
    // transform's axes.
    const Matrix m = relativeTo->worldToLocalMatrix();
    Bounds bounds = zero;
    // The result may be ignored: with no widget counted, bounds keeps the zero box it was given.
    CornerBounds(widgets, includeInactive, bounds, [&m](const V3& p) { return MultiplyPoint3x4(m, p); });
    return bounds;
}
void Game_LayoutMath_ShiftRect_Game_RectBase_Single_Single(Game::RectBase* rect, float x, float y, const ZentuMethod*)
{
    // Rounds to whole units with halves going up: 2.5 becomes 3 and -2.5 becomes -2.
    const int32_t ix = FloorToInt(x + 0.5f), iy = FloorToInt(y + 0.5f);
    Transform* t = TransformOf(rect);
    const V3 p = LocalPosition(t);
    SetLocalPosition(t, V3{p.x + float(ix), p.y + float(iy), p.z});
    bool anchored = false;
    // The order matters: the loop below moves the first two edges by ix and the last two by iy.
    Edge* edges[4] = {rect->leftEdge, rect->rightEdge, rect->bottomEdge, rect->topEdge};
    for (int32_t k = 0; k < 4; ++k)
        if (edges[k] != nullptr && Alive(edges[k]->targetTransform))
        {
            // An anchored edge stores its own offset, so it takes the same whole step as the
            // position; otherwise the two would disagree when the anchors are refreshed.
            edges[k]->offset += k < 2 ? ix : iy;
            anchored = true;
        }
    if (anchored)
        rect->RefreshAnchors();
}

// Hex and bit texts.
ManagedString* Game_LayoutMath_HexRgb_Int32(int32_t value, const ZentuMethod*)
{
    // Only the low 24 bits are written: 0x12ABCDEF is shown as 0xABCDEF.
    System::Int32 low{value & 0xFFFFFF};
    return Call_System_Int32_ToString_String(&low, UI_TEXT(LayoutMath_HexFormat));
}
ManagedString* Game_LayoutMath_BinaryText_Int32_Int32(int32_t value, int32_t bits, const ZentuMethod*)
{
    ManagedString* separator = UI_TEXT(LayoutMath_BitSeparator);
    std::u16string text;
    // Goes from the highest requested bit down, n being one more than the bit's index.
    for (int32_t n = bits; n >= 1; --n)
    {
        // Groups are counted from the low end: 10 bits give two digits, a separator and eight
        // digits.
        if (n == 24 || n == 16 || n == 8)
            text.append(separator->chars, size_t(separator->length));
        // Shifting a 32-bit value by 32 or more is undefined in C++, so positions beyond bit 31
        // are written as 0 without a shift.
        const bool set = n - 1 < 32 && ((uint32_t(value) >> uint32_t(n - 1)) & 1u) != 0;
        text.push_back(set ? u'1' : u'0');
    }
    return zentu::vm::ZentuStringNewUtf16(text.data(), int32_t(text.size()));
}

// Springs of the other value types: one clamped interpolation by the frame's spring factor.
VornaEngine::Vector2
Game_LayoutMath_SpringStep_VornaEngine_Vector2_VornaEngine_Vector2_Single_Single(V2 from, V2 to, float strength,
                                                                                 float deltaTime, const ZentuMethod*)
{
    const float t = Game::LayoutMath::SpringFactor(strength, deltaTime);
    return VornaEngine::Vector2::Lerp(from, to, t);
}
VornaEngine::Quaternion Game_LayoutMath_SpringStep_VornaEngine_Quaternion_VornaEngine_Quaternion_Single_Single(
    VornaEngine::Quaternion from, VornaEngine::Quaternion to, float strength, float deltaTime, const ZentuMethod*)
{
    const float t = Game::LayoutMath::SpringFactor(strength, deltaTime);
    return VornaEngine::Quaternion::Slerp(from, to, t);
}

// Texture rectangles: pixels measured from the top against texture coordinates measured from the bottom.
namespace
{
using RectV = VornaEngine::Rect;
// Rect stores a corner and a size, so edges are turned back here: x from 2 to 10 becomes start 2,
// width 8.
RectV FromEdges(float xMin, float yMin, float xMax, float yMax) { return RectV{xMin, yMin, xMax - xMin, yMax - yMin}; }
} // namespace
VornaEngine::Rect Game_LayoutMath_PixelsToUV_VornaEngine_Rect_Int32_Int32(RectV r, int32_t width, int32_t height,
                                                                          const ZentuMethod*)
{
    // Guards the divisions; a texture without size leaves the rectangle unchanged.
    if (width == 0 || height == 0)
        return r;
    const float w = float(width), h = float(height);
    // Flipping the vertical axis swaps the edges: the pixel bottom becomes the lower coordinate.
    // On a 100 by 100 texture x 10, y 20, width 30, height 40 gives x 0.1 to 0.4 and y 0.4 to 0.8.
    return FromEdges(r.m_XMin / w, 1.0f - (r.m_YMin + r.m_Height) / h, (r.m_XMin + r.m_Width) / w, 1.0f - r.m_YMin / h);
}
VornaEngine::Rect Game_LayoutMath_UVToPixels_VornaEngine_Rect_Int32_Int32_Boolean(RectV r, int32_t width,
                                                                                  int32_t height, bool round,
                                                                                  const ZentuMethod*)
{
    const float w = float(width), h = float(height);
    float xMin = w * r.m_XMin, xMax = w * (r.m_XMin + r.m_Width);
    // Undoes the flip of PixelsToUV: y 0.4 to 0.8 at height 100 comes back as 20 to 60.
    float yMin = h * (1.0f - (r.m_YMin + r.m_Height)), yMax = h * (1.0f - r.m_YMin);
    // Rounds edges, not sizes, so rectangles sharing an edge still meet: 10.4 to 20.6 becomes 10
    // to 21, width 11, although the width of 10.2 alone would round to 10.
    if (round)
    {
        xMin = RoundEven(xMin);
        xMax = RoundEven(xMax);
        yMin = RoundEven(yMin);
        yMax = RoundEven(yMax);
    }
    return FromEdges(xMin, yMin, xMax, yMax);
}
VornaEngine::Rect Game_LayoutMath_RoundRect_VornaEngine_Rect(RectV r, const ZentuMethod*)
{
    // Each edge through its setter, in the order xMin, yMin, xMax, yMax (the far edge stays put while the
    // near one moves).
    float xMax = r.m_XMin + r.m_Width, yMax = r.m_YMin + r.m_Height;
    r.m_XMin = RoundEven(r.m_XMin);
    // Restores the far edge after the near one moved. With start 1.4 and width 3.2 the far edge is
    // 4.6: the start becomes 1 and the width 3.6, then the far edge rounds to 5 and the width to
    // 4.
    r.m_Width = xMax - r.m_XMin;
    r.m_YMin = RoundEven(r.m_YMin);
    r.m_Height = yMax - r.m_YMin;
    xMax = RoundEven(r.m_XMin + r.m_Width);
    r.m_Width = xMax - r.m_XMin;
    yMax = RoundEven(r.m_YMin + r.m_Height);
    r.m_Height = yMax - r.m_YMin;
    return r;
}
VornaEngine::Rect Game_LayoutMath_RoundUVRect_VornaEngine_Rect_Int32_Int32(RectV r, int32_t width, int32_t height,
                                                                           const ZentuMethod*)
{
    const RectV pixels = Game::LayoutMath::UVToPixels(r, width, height, true);
    // Going through whole pixels snaps the coordinates to the texture's grid: 0.104 on a width of
    // 100 becomes pixel 10 and returns as 0.1.
    return Game::LayoutMath::PixelsToUV(Game::LayoutMath::RoundRect(pixels), width, height);
}

// Distances on the screen.
float Game_LayoutMath_DistanceToSegment_VornaEngine_Vector2_VornaEngine_Vector2_VornaEngine_Vector2(V2 point, V2 a,
                                                                                                    V2 b,
                                                                                                    const ZentuMethod*)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float l2 = dx * dx + dy * dy;
    auto distance = [&](V2 q)
    { return std::sqrt((point.x - q.x) * (point.x - q.x) + (point.y - q.y) * (point.y - q.y)); };
    // Both ends coincide, so there is no direction to project on and the division below would be
    // by zero.
    if (l2 == 0.0f)
        return distance(a);
    // Position of the nearest point along the segment, 0 at a and 1 at b. For a (0, 0), b (10, 0)
    // and point (3, 4) it is 30 / 100 = 0.3, and the distance to (3, 0) is 4. Point (-3, 4) falls
    // before a and measures 5 to a itself.
    const float t = ((point.x - a.x) * dx + (point.y - a.y) * dy) / l2;
    if (t < 0.0f)
        return distance(a);
    if (t > 1.0f)
        return distance(b);
    return distance(V2{a.x + t * dx, a.y + t * dy});
}
float Game_LayoutMath_ScreenDistanceToQuad_VornaEngine_Vector2Array_VornaEngine_Vector2(ManagedArray* points, V2 point,
                                                                                        const ZentuMethod*)
{
    bool inside = false;
    for (int32_t i = 0, j = 4; i < 4; j = i++)
    {
        const V2 q0 = At<V2>(points, Game::LayoutMath::WrapIndex(i, 4));
        const V2 q1 = At<V2>(points, Game::LayoutMath::WrapIndex(j, 4));
        if ((point.y < q0.y) != (point.y < q1.y) && point.x < q0.x + (point.y - q0.y) * (q1.x - q0.x) / (q1.y - q0.y))
            inside = !inside;
    }
    if (inside)
        return 0.0f;
    float best = std::numeric_limits<float>::max();
    for (int32_t k = 0; k < 4; ++k)
    {
        // The wrap closes the outline: for k = 3 the second end is point 0.
        const float d = Game::LayoutMath::DistanceToSegment(point, At<V2>(points, k),
                                                            At<V2>(points, Game::LayoutMath::WrapIndex(k + 1, 4)));
        best = d < best ? d : best;
    }
    return best;
}
float Game_LayoutMath_ScreenDistanceToQuad_VornaEngine_Vector3Array_VornaEngine_Vector2_VornaEngine_Camera(
    ManagedArray* worldPoints, V2 point, Camera* cam, const ZentuMethod*)
{
    ManagedArray* screen = NewArray(zentu::gen::kType_VornaEngine_Vector2, 4);
    for (int32_t k = 0; k < 4; ++k)
    {
        const V3 s = zentu::gen::NotNull(cam)->WorldToScreenPoint(At<V3>(worldPoints, k));
        // Depth is dropped, so the distance is measured purely on the screen.
        At<V2>(screen, k) = V2{s.x, s.y};
    }
    return Call_Game_LayoutMath_ScreenDistanceToQuad_VornaEngine_Vector2Array_VornaEngine_Vector2(screen, point);
}
VornaEngine::Bounds Game_LayoutMath_WidgetBoundsWorld_VornaEngine_Transform(Transform* t, const ZentuMethod*)
{
    if (!Alive(t))
        return Bounds{V3{0, 0, 0}, V3{0, 0, 0}};
    // With no enabled widget the result is an empty box at the transform's position, while a dead
    // transform above gives one at the origin.
    const Bounds atTransform{WorldPosition(t), V3{0, 0, 0}};
    ManagedArray* widgets =
        GameObjectOf(t)->GetComponentsInternal(TypeObject(zentu::gen::kType_Game_Widget), true, true, false, false);
    Bounds bounds = atTransform;
    CornerBounds(widgets, false, bounds, [](const V3& p) { return p; });
    return bounds;
}

// Resizing a widget by a dragged handle: the edges under the handle move by the local-space delta.
void Game_LayoutMath_ResizeByHandle_Game_Widget_Game_Widget_Pivot_Single_Single_Int32_Int32(
    Widget* w, int32_t handle, float x, float y, int32_t minWidth, int32_t minHeight, const ZentuMethod*)
{
    if (handle == 4) // the centre moves the whole rectangle
    {
        Game::LayoutMath::ShiftRect(w, x, y);
        return;
    }
    const VornaEngine::Quaternion rot = TransformOf(w)->localRotation();
    // MoveEdges expects movements along the widget's own axes and turns them back itself, so the
    // drag is unturned here: on a widget rotated by 90 degrees a drag of (10, 0) becomes (0, -10).
    const V3 v = Call_VornaEngine_Quaternion_op_Multiply_VornaEngine_Quaternion_VornaEngine_Vector3(
        VornaEngine::Quaternion::Inverse(rot), V3{x, y, 0});
    // The handles 0 to 8 lie in three rows of three from the top left: the left column moves the left edge, the
    // right column the right edge, the top row the top edge and the bottom row the bottom edge.
    if (handle < 0 || handle > 8)
        return;
    // Handle 5 is column 2, row 1: only the right edge moves, by v.x. A corner such as 0 moves its
    // two edges.
    const int32_t column = handle % 3, row = handle / 3;
    const float l = column == 0 ? v.x : 0, r = column == 2 ? v.x : 0;
    const float t = row == 0 ? v.y : 0, b = row == 2 ? v.y : 0;
    Call_Game_LayoutMath_MoveEdges_Game_Widget_Single_Single_Single_Single_Int32_Int32(w, l, b, r, t, minWidth,
                                                                                       minHeight);
}
void Game_LayoutMath_MoveEdges_Game_Widget_Single_Single_Single_Single(Widget* w, float left, float bottom, float right,
                                                                       float top, const ZentuMethod*)
{
    Call_Game_LayoutMath_MoveEdges_Game_Widget_Single_Single_Single_Single_Int32_Int32(w, left, bottom, right, top, 2,
                                                                                       2);
}
// Moves each edge by its own amount along the widget's axes, positive being right or up, and works
// out the position and size that result. The position is that of the pivot, so it has to follow
// the edges according to where the pivot lies.
void Game_LayoutMath_MoveEdges_Game_Widget_Single_Single_Single_Single_Int32_Int32(Widget* w, float left_,
                                                                                   float bottom_, float right_,
                                                                                   float top_, int32_t minWidth,
                                                                                   int32_t minHeight,
                                                                                   const ZentuMethod*)
{
    Widget* widget = zentu::gen::NotNull(w);
    const V2 piv = Game::LayoutMath::PivotFraction(widget->pivotField);
    Transform* tr = TransformOf(widget);
    const VornaEngine::Quaternion rot = tr->localRotation();
    int32_t left = FloorToInt(left_ + 0.5f), bottom = FloorToInt(bottom_ + 0.5f);
    int32_t right = FloorToInt(right_ + 0.5f), top = FloorToInt(top_ + 0.5f);
    // A centred pivot needs even steps, or the centre would land on half a unit. Clearing the
    // lowest bit rounds down: 7 becomes 6 and -3 becomes -4.
    if (piv.x == 0.5f)
    {
        left &= ~1;
        right &= ~1;
    }
    if (piv.y == 0.5f)
    {
        bottom &= ~1;
        top &= ~1;
    }
    const auto turn = [&](float px, float py) {
        return Call_VornaEngine_Quaternion_op_Multiply_VornaEngine_Quaternion_VornaEngine_Vector3(rot, V3{px, py, 0});
    };
    const float fl = float(left), fb = float(bottom), fr = float(right), ft = float(top);
    const V3 TL = turn(fl, ft), TR = turn(fr, ft), BL = turn(fl, fb), BR = turn(fr, fb);
    const V3 L = turn(fl, 0), R = turn(fr, 0), T = turn(0, ft), B = turn(0, fb);
    const auto half = [](V3 a, V3 c) { return V3{(a.x + c.x) * 0.5f, (a.y + c.y) * 0.5f, 0}; };
    // How far the pivot travels: a corner pivot goes with its corner, a centred axis by half the
    // movement of its two edges. With a centred pivot and only the right edge moved by 10, the
    // position shifts by 5 and the width grows by 10, so the left edge stays put.
    V3 offset{0, 0, 0};
    if (piv.x == 0 && piv.y == 1)
        offset = TL;
    else if (piv.x == 1 && piv.y == 0)
        offset = BR;
    else if (piv.x == 0 && piv.y == 0)
        offset = BL;
    else if (piv.x == 1 && piv.y == 1)
        offset = TR;
    else if (piv.x == 0 && piv.y == 0.5f)
        offset = Add(L, half(T, B));
    else if (piv.x == 1 && piv.y == 0.5f)
        offset = Add(R, half(T, B));
    else if (piv.x == 0.5f && piv.y == 1)
        offset = Add(T, half(L, R));
    else if (piv.x == 0.5f && piv.y == 0)
        offset = Add(B, half(L, R));
    else if (piv.x == 0.5f && piv.y == 0.5f)
        offset = V3{(L.x + R.x + T.x + B.x) * 0.5f, (L.y + R.y + T.y + B.y) * 0.5f, 0};
    offset.z = 0;
    const int32_t minW = std::max(minWidth, widget->minimumWidth());
    const int32_t minH = std::max(minHeight, widget->minimumHeight());
    // Moving the left edge right shrinks the widget: width 100 with left 10 gives 90.
    int32_t newW = widget->width() + right - left;
    int32_t newH = widget->height() + top - bottom;
    V3 adjust{0, 0, 0};
    if (newW < minW)
    {
        const float d = float(minW - newW);
        // At the minimum width the edge that was not dragged must stay put, so the pivot gives
        // back its share of the shortfall. Width 20, left 10, minimum 14 and a centred pivot: the
        // new width is 10, d is 4, adjust is -2; the position moves by 5 - 2 = 3 and the right
        // edge by 3 + 7 - 10 = 0.
        if (left != 0)
            adjust.x -= d * (1.0f - piv.x);
        else
            adjust.x += d * piv.x;
        newW = minW;
    }
    if (newH < minH)
    {
        const float d = float(minH - newH);
        // The same rule upright, with bottom in the role of left.
        if (bottom != 0)
            adjust.y -= d * (1.0f - piv.y);
        else
            adjust.y += d * piv.y;
        newH = minH;
    }
    newW = std::max(newW, minWidth);
    newH = std::max(newH, minHeight);
    // Made even again, since the old width or the minimum can be odd.
    if (piv.x == 0.5f)
        newW &= ~1;
    if (piv.y == 0.5f)
        newH &= ~1;
    // adjust is along the widget's axes while the position is in the parent's space, hence the
    // turn.
    const V3 turned = Call_VornaEngine_Quaternion_op_Multiply_VornaEngine_Quaternion_VornaEngine_Vector3(rot, adjust);
    const V3 pos = Add(Add(LocalPosition(tr), offset), turned);
    SetLocalPosition(tr, pos);
    widget->set_width(newW);
    widget->set_height(newH);
    if (widget->hasAnchors())
    {
        Transform* parent = ParentOf(tr);
        // Left and bottom edges in the parent's space, found back from the pivot: position 50,
        // pivot 0.5 and width 20 give 40, and 60 for the right edge. Edges without a live target
        // are left alone.
        const float x0 = pos.x - piv.x * float(newW), y0 = pos.y - piv.y * float(newH);
        if (widget->leftEdge != nullptr && Alive(widget->leftEdge->targetTransform))
            widget->leftEdge->PinX(parent, x0);
        if (widget->rightEdge != nullptr && Alive(widget->rightEdge->targetTransform))
            widget->rightEdge->PinX(parent, x0 + float(newW));
        if (widget->bottomEdge != nullptr && Alive(widget->bottomEdge->targetTransform))
            widget->bottomEdge->PinY(parent, y0);
        if (widget->topEdge != nullptr && Alive(widget->topEdge->targetTransform))
            widget->topEdge->PinY(parent, y0 + float(newH));
    }
}

// The image's geometry: one stretched quad, a nine-slice grid, tiles with tiled edges, and fills along an
// axis or around a pivot, each quad appended bottom-left, top-left, top-right, bottom-right. The scratch
// points of the builders are locals of each call, so nothing is allocated per call.
#include <cmath>

#include "VornaEngine.UI.gen.h"
#include "scripts/ui/Graphics/ImageMesh.h"
#include "scripts/ui/Graphics/FillCuts.h"
#include "scripts/ui/Core/UISupport.h"

using namespace ui_support;
using zentu::vm::ZentuMethod;

using MeshImage = VornaEngine_UI_Image_t;
using MeshVertexList = System_Collections_Generic_List_1_VornaEngine_UIVertex_t;

namespace ui_image
{
namespace
{
// Serves for positions, texture coordinates and sizes alike. In BuildSliced the x and y of one
// entry are separate grid lines, not a point.
struct P2
{
    float x, y;
};

// A tile row or column never holds more than this many tiles.
constexpr int32_t kMaxTilesPerAxis = 100;

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// The fraction is clamped, so the result never leaves the span from a to b.
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

// The cast truncates instead of rounding: 0.5 gives 127, and only a full 1 gives 255. Clamping
// first keeps the product within a byte.
uint8_t ToByte(float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f); }

// The static simple vertex is copied and tinted once per build. AddVertex then overwrites only
// position and uv0, so every other field keeps the template's value.
VornaEngine_UIVertex_t TemplateVertex(MeshImage* image)
{
    VornaEngine_UIVertex_t vertex = Statics_VornaEngine_UIVertex()->simpleVert;
    const VornaEngine_Color_t c = Call_VornaEngine_UI_Graphic_get_color(image);
    vertex.color = VornaEngine_Color32_t{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    return vertex;
}

// The vertex is taken by value, so the caller's template stays unchanged and can be used for the
// next corner.
void AddVertex(MeshVertexList* list, VornaEngine_UIVertex_t v, float x, float y, float u, float w)
{
    v.position = VornaEngine_Vector3_t{x, y, 0};
    v.uv0 = VornaEngine_Vector2_t{u, w};
    Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_Add_T(list, v);
}

void AddQuad(MeshVertexList* list, const VornaEngine_UIVertex_t& t, P2 min, P2 max, P2 uvMin, P2 uvMax)
{
    AddVertex(list, t, min.x, min.y, uvMin.x, uvMin.y);
    AddVertex(list, t, min.x, max.y, uvMin.x, uvMax.y);
    AddVertex(list, t, max.x, max.y, uvMax.x, uvMax.y);
    AddVertex(list, t, max.x, min.y, uvMax.x, uvMin.y);
}

// For corners that need not form an upright rectangle any more, as after a radial cut. The points
// must already be in the order AddQuad uses.
void AddCorners(MeshVertexList* list, const VornaEngine_UIVertex_t& t, const P2 (&p)[4], const P2 (&uv)[4])
{
    for (int i = 0; i < 4; ++i)
        AddVertex(list, t, p[i].x, p[i].y, uv[i].x, uv[i].y);
}

VornaEngine_Vector4_t Divided(VornaEngine_Vector4_t v, float d) { return VornaEngine_Vector4_t{v.x / d, v.y / d, v.z / d, v.w / d}; }

// (x0, y0, x1, y1): the snapped rectangle less the sprite's trimmed margins, shrunk about the pivot to
// the sprite's aspect when asked.
VornaEngine_Vector4_t DrawingDimensions(MeshImage* image, bool preserveAspect)
{
    // With no live sprite the padding and size stay 0, the fractions below become 0 and 1, and the
    // result is the whole snapped rectangle.
    VornaEngine_Sprite_t* sprite = EffectiveSprite(image);
    VornaEngine_Vector4_t pad{0, 0, 0, 0};
    P2 size{0, 0};
    if (Live(sprite))
    {
        pad = Call_VornaEngine_Sprites_DataUtility_GetPadding_VornaEngine_Sprite(sprite);
        const VornaEngine_Rect_t sr = Call_VornaEngine_Sprite_get_rect(sprite);
        size = P2{sr.m_Width, sr.m_Height};
    }
    VornaEngine_Rect_t r = Call_VornaEngine_UI_Graphic_GetPixelSnappedRect(image);
    // The padding becomes fractions of the rounded sprite size. A sprite 100 wide with 10 padding
    // on the left and 20 on the right gives 0.1 and 0.8, so a rectangle 200 wide starting at 0 is
    // drawn from 20 to 160.
    const float w = std::nearbyint(size.x), h = std::nearbyint(size.y);
    // A sprite less than half a pixel across has no margins to take off (the fractions would divide by 0).
    const float fx0 = w != 0 ? pad.x / w : 0, fx1 = w != 0 ? (w - pad.z) / w : 1;
    const float fy0 = h != 0 ? pad.y / h : 0, fy1 = h != 0 ? (h - pad.w) / h : 1;
    // Both heights are divisors just below, so a zero height skips the aspect step.
    if (preserveAspect && (size.x != 0 || size.y != 0) && size.y != 0 && r.m_Height != 0)
    {
        const float spriteRatio = size.x / size.y, rectRatio = r.m_Width / r.m_Height;
        const VornaEngine_Vector2_t pivot = Call_VornaEngine_RectTransform_get_pivot(Call_VornaEngine_UI_Graphic_get_rectTransform(image));
        // The sprite is wider in proportion than the rectangle, so the width stays and the height
        // shrinks. A 200 by 100 sprite in a 100 by 100 rectangle gives height 50, and a pivot of
        // 0.5 moves the bottom up by 25.
        if (spriteRatio > rectRatio)
        {
            const float oldHeight = r.m_Height;
            r.m_Height = r.m_Width * (1.0f / spriteRatio);
            r.m_YMin += (oldHeight - r.m_Height) * pivot.y;
        }
        else
        {
            const float oldWidth = r.m_Width;
            r.m_Width = r.m_Height * spriteRatio;
            r.m_XMin += (oldWidth - r.m_Width) * pivot.x;
        }
    }
    // The fractions are applied after the aspect step, so the trimmed margins shrink along with
    // the rectangle.
    return VornaEngine_Vector4_t{r.m_XMin + r.m_Width * fx0, r.m_YMin + r.m_Height * fy0, r.m_XMin + r.m_Width * fx1, r.m_YMin + r.m_Height * fy1};
}

void BuildSimple(MeshImage* image, MeshVertexList* list, bool preserveAspect)
{
    const VornaEngine_Vector4_t v = DrawingDimensions(image, preserveAspect);
    VornaEngine_Sprite_t* sprite = EffectiveSprite(image);
    const VornaEngine_Vector4_t uv = Call_VornaEngine_Sprites_DataUtility_GetOuterUV_VornaEngine_Sprite(sprite);
    AddQuad(list, TemplateVertex(image), P2{v.x, v.y}, P2{v.z, v.w}, P2{uv.x, uv.y}, P2{uv.z, uv.w});
}

void BuildSliced(MeshImage* image, MeshVertexList* list)
{
    // Without borders there is no grid to build, so the plain quad is used, and the aspect is not
    // preserved on this path.
    if (!Call_VornaEngine_UI_Image_get_hasBorder(image))
    {
        BuildSimple(image, list, false);
        return;
    }
    VornaEngine_Sprite_t* sprite = EffectiveSprite(image);
    const VornaEngine_Vector4_t outer = Call_VornaEngine_Sprites_DataUtility_GetOuterUV_VornaEngine_Sprite(sprite);
    const VornaEngine_Vector4_t inner = Call_VornaEngine_Sprites_DataUtility_GetInnerUV_VornaEngine_Sprite(sprite);
    const float ppu = Call_VornaEngine_UI_Image_get_pixelsPerUnit(image);
    // Padding and border are divided by the same pixels-per-unit value, which brings them to the
    // units of the rectangle before they are combined with it.
    const VornaEngine_Vector4_t p = Divided(Call_VornaEngine_Sprites_DataUtility_GetPadding_VornaEngine_Sprite(sprite), ppu);
    const VornaEngine_Rect_t r = Call_VornaEngine_UI_Graphic_GetPixelSnappedRect(image);
    const VornaEngine_Vector4_t a = FitBordersToRect(Divided(Call_VornaEngine_Sprite_get_border(sprite), ppu), r);
    const P2 lines[4] = {{p.x + r.m_XMin, p.y + r.m_YMin},
                         {a.x + r.m_XMin, a.y + r.m_YMin},
                         {r.m_Width - a.z + r.m_XMin, r.m_Height - a.w + r.m_YMin},
                         {r.m_Width - p.z + r.m_XMin, r.m_Height - p.w + r.m_YMin}};
    // Entry i here belongs to grid line i above, so the two tables must keep the same order.
    const P2 uvs[4] = {{outer.x, outer.y}, {inner.x, inner.y}, {inner.z, inner.w}, {outer.z, outer.w}};
    const VornaEngine_UIVertex_t t = TemplateVertex(image);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
        {
            // Cell (1, 1) is the centre, the only one that can be left out. The eight cells around
            // it are appended regardless.
            if (!image->m_FillCenter && x == 1 && y == 1)
                continue;
            AddQuad(list, t, P2{lines[x].x, lines[y].y}, P2{lines[x + 1].x, lines[y + 1].y}, P2{uvs[x].x, uvs[y].y},
                    P2{uvs[x + 1].x, uvs[y + 1].y});
        }
}

// One run of tiles along an axis from lo while below hi, the last cut at hi: the callback gets each tile's
// span and the fraction of the tile's UV range it keeps.
template <typename F>
void ForTiles(float lo, float hi, float tile, F each)
{
    // The counter bounds the loop by itself, so it ends even if the tile size is 0 and a never
    // advances.
    int32_t count = 0;
    for (float a = lo; a < hi && count <= kMaxTilesPerAxis; a += tile, ++count)
    {
        float b = a + tile;
        float keep = 1;
        if (b > hi)
        {
            // The share is taken before b is moved back to hi. With lo 0, hi 25 and tile 10 the
            // spans are 0 to 10, 10 to 20 and 20 to 25, the last keeping 0.5.
            keep = (hi - a) / (b - a);
            b = hi;
        }
        each(a, b, keep);
    }
}

void BuildTiled(MeshImage* image, MeshVertexList* list)
{
    VornaEngine_Sprite_t* sprite = EffectiveSprite(image);
    const VornaEngine_Vector4_t outer = Call_VornaEngine_Sprites_DataUtility_GetOuterUV_VornaEngine_Sprite(sprite);
    const VornaEngine_Vector4_t inner = Call_VornaEngine_Sprites_DataUtility_GetInnerUV_VornaEngine_Sprite(sprite);
    const VornaEngine_Vector4_t b = Call_VornaEngine_Sprite_get_border(sprite);
    const VornaEngine_Rect_t spriteRect = Call_VornaEngine_Sprite_get_rect(sprite);
    const VornaEngine_Rect_t r = Call_VornaEngine_UI_Graphic_GetPixelSnappedRect(image);
    const float ppu = Call_VornaEngine_UI_Image_get_pixelsPerUnit(image);
    // One tile is the sprite's area between its borders, at its natural size.
    float tileW = (spriteRect.m_Width - b.x - b.z) / ppu;
    float tileH = (spriteRect.m_Height - b.y - b.w) / ppu;
    const VornaEngine_Vector4_t a = FitBordersToRect(Divided(b, ppu), r);
    // These limits are relative to the rectangle's lower left corner; the quad lambda adds the
    // origin. When the fitted borders take up an axis, min reaches max and the runs along it are
    // skipped.
    const float xMin = a.x, xMax = r.m_Width - a.z, yMin = a.y, yMax = r.m_Height - a.w;
    // If either axis needs too many tiles, both sizes are replaced: a 500 by 100 area with 2 by 50
    // tiles gets tiles of 5 by 1. This also replaces a tile size of 0, left when the borders cover
    // the whole sprite.
    if (xMax - xMin > tileW * kMaxTilesPerAxis || yMax - yMin > tileH * kMaxTilesPerAxis)
    {
        tileW = (xMax - xMin) / kMaxTilesPerAxis;
        tileH = (yMax - yMin) / kMaxTilesPerAxis;
    }
    const P2 uvMin{inner.x, inner.y}, uvMax{inner.z, inner.w};
    const VornaEngine_UIVertex_t t = TemplateVertex(image);
    const float ox = r.m_XMin, oy = r.m_YMin;
    auto quad = [&](float x0, float y0, float x1, float y1, P2 u0, P2 u1) { AddQuad(list, t, P2{x0 + ox, y0 + oy}, P2{x1 + ox, y1 + oy}, u0, u1); };
    auto clipped = [](float lo, float hi, float keep) { return lo + (hi - lo) * keep; };

    if (image->m_FillCenter && yMin < yMax)
        ForTiles(yMin, yMax, tileH, [&](float y1, float y2, float keepV) {
            // A cut tile shows only the start of its texture range, so the pattern is cropped at
            // the far edge and not squeezed.
            const float clipV = keepV < 1 ? clipped(uvMin.y, uvMax.y, keepV) : uvMax.y;
            if (xMin < xMax)
                ForTiles(xMin, xMax, tileW, [&](float x1, float x2, float keepU) {
                    const float clipU = keepU < 1 ? clipped(uvMin.x, uvMax.x, keepU) : uvMax.x;
                    quad(x1, y1, x2, y2, uvMin, P2{clipU, clipV});
                });
        });
    if (!Call_VornaEngine_UI_Image_get_hasBorder(image))
        return;
    // The side columns use the same run as the centre rows, so their seams line up. Across the
    // border they stretch the strip between outer and inner UV once; only the long direction
    // repeats.
    if (yMin < yMax)
        ForTiles(yMin, yMax, tileH, [&](float y1, float y2, float keepV) {
            const float clipV = keepV < 1 ? clipped(uvMin.y, uvMax.y, keepV) : uvMax.y;
            quad(0, y1, xMin, y2, P2{outer.x, uvMin.y}, P2{uvMin.x, clipV});
            quad(xMax, y1, r.m_Width, y2, P2{uvMax.x, uvMin.y}, P2{outer.z, clipV});
        });
    // Bottom and top edges, tiled along x in the same way.
    if (xMin < xMax)
        ForTiles(xMin, xMax, tileW, [&](float x1, float x2, float keepU) {
            const float clipU = keepU < 1 ? clipped(uvMin.x, uvMax.x, keepU) : uvMax.x;
            quad(x1, 0, x2, yMin, P2{uvMin.x, outer.y}, P2{clipU, uvMin.y});
            quad(x1, yMax, x2, r.m_Height, P2{uvMin.x, uvMax.y}, P2{clipU, outer.w});
        });
    // The four corners are appended once each and never tiled.
    quad(0, 0, xMin, yMin, P2{outer.x, outer.y}, P2{uvMin.x, uvMin.y});
    quad(xMax, 0, r.m_Width, yMin, P2{uvMax.x, outer.y}, P2{outer.z, uvMin.y});
    quad(0, yMax, xMin, r.m_Height, P2{outer.x, uvMax.y}, P2{uvMin.x, outer.w});
    quad(xMax, yMax, r.m_Width, r.m_Height, P2{uvMax.x, uvMax.y}, P2{outer.z, outer.w});
}

void BuildFilled(MeshImage* image, MeshVertexList* list, bool preserveAspect)
{
    const float amount = image->m_FillAmount;
    // A fill this small appends no vertices at all.
    if (amount < 0.001f)
        return;
    VornaEngine_Vector4_t v = DrawingDimensions(image, preserveAspect);
    const VornaEngine_Vector4_t outer = Call_VornaEngine_Sprites_DataUtility_GetOuterUV_VornaEngine_Sprite(EffectiveSprite(image));
    float tx0 = outer.x, ty0 = outer.y, tx1 = outer.z, ty1 = outer.w;
    const int32_t method = image->m_FillMethod, origin = image->m_FillOrigin;
    const bool clockwise = image->m_FillClockwise;
    // The axis cuts come before the corner arrays are built from v and the texture range, so the
    // corners take up the cut values.
    if (method == 0)
        fill_cuts::CutAlongAxis(v.x, v.z, tx0, tx1, amount, origin == 1);
    else if (method == 1)
        fill_cuts::CutAlongAxis(v.y, v.w, ty0, ty1, amount, origin == 1);
    P2 points[4] = {{v.x, v.y}, {v.x, v.w}, {v.z, v.w}, {v.z, v.y}};
    P2 uvs[4] = {{tx0, ty0}, {tx0, ty1}, {tx1, ty1}, {tx1, ty0}};
    const VornaEngine_UIVertex_t t = TemplateVertex(image);
    // Rewrites all four corners and UVs from v and the full texture range, so nothing of the
    // previous part's cut carries over. Fractions 0.5 to 1 on a span from 0 to 80 give 40 to 80.
    auto subQuad = [&](float fx0, float fx1, float fy0, float fy1) {
        const float x0 = Lerp(v.x, v.z, fx0), x1 = Lerp(v.x, v.z, fx1), y0 = Lerp(v.y, v.w, fy0), y1 = Lerp(v.y, v.w, fy1);
        points[0] = P2{x0, y0}, points[1] = P2{x0, y1}, points[2] = P2{x1, y1}, points[3] = P2{x1, y0};
        const float u0 = Lerp(tx0, tx1, fx0), u1 = Lerp(tx0, tx1, fx1), w0 = Lerp(ty0, ty1, fy0), w1 = Lerp(ty0, ty1, fy1);
        uvs[0] = P2{u0, w0}, uvs[1] = P2{u0, w1}, uvs[2] = P2{u1, w1}, uvs[3] = P2{u1, w0};
    };
    // A radial fill of 1 or more needs no cut and falls through to the whole quad at the end, as
    // do the axis fills.
    if (amount < 1 && method >= 2 && method <= 4)
    {
        if (method == 2)
        {
            if (fill_cuts::CutRadial(points, uvs, amount, clockwise, origin))
                AddCorners(list, t, points, uvs);
            return;
        }
        if (method == 3)
        {
            // Origins 0 and 2 split the area into left and right halves, 1 and 3 into top and
            // bottom. For origins above 1 the two halves swap places in the order of side.
            const int e = origin > 1 ? 1 : 0;
            for (int side = 0; side < 2; ++side)
            {
                float fx0, fx1, fy0, fy1;
                if (origin == 0 || origin == 2)
                {
                    fy0 = 0, fy1 = 1;
                    if (side == e)
                        fx0 = 0, fx1 = 0.5f;
                    else
                        fx0 = 0.5f, fx1 = 1;
                }
                else
                {
                    fx0 = 0, fx1 = 1;
                    if (side == e)
                        fy0 = 0.5f, fy1 = 1;
                    else
                        fy0 = 0, fy1 = 0.5f;
                }
                subQuad(fx0, fx1, fy0, fy1);
                // Each half covers half of the amount. Clockwise at 0.75 side 0 gets 1.5, clamped
                // to 1, and side 1 gets 0.5; the other direction swaps them.
                const float value = clockwise ? amount * 2 - side : amount * 2 - (1 - side);
                // The last argument follows the corner order. Origin 0 gives 3 for the left half
                // and 0 for the right, which are the corners the halves share at the bottom
                // centre.
                if (fill_cuts::CutRadial(points, uvs, Clamp01(value), clockwise, (side + origin + 3) % 4))
                    AddCorners(list, t, points, uvs);
            }
            return;
        }
        for (int i = 0; i < 4; ++i)
        {
            // Quarters run in corner order: bottom-left, top-left, top-right, bottom-right.
            const float fx0 = i < 2 ? 0 : 0.5f, fx1 = i < 2 ? 0.5f : 1;
            const float fy0 = (i == 0 || i == 3) ? 0 : 0.5f, fy1 = (i == 0 || i == 3) ? 0.5f : 1;
            subQuad(fx0, fx1, fy0, fy1);
            // The origin shifts which quarter fills first. Clockwise at 0.6 the total is 2.4, so
            // the quarters with k 0 and 1 get 1, k 2 gets 0.4 and k 3 gets 0.
            const int k = (i + origin) % 4;
            const float value = clockwise ? amount * 4 - k : amount * 4 - (3 - k);
            // The corner opposite the quarter's own lies at the centre of the whole area: quarter
            // 0, bottom-left, uses its top-right corner, 2.
            if (fill_cuts::CutRadial(points, uvs, Clamp01(value), clockwise, (i + 2) % 4))
                AddCorners(list, t, points, uvs);
        }
        return;
    }
    AddCorners(list, t, points, uvs);
}
} // namespace

VornaEngine_Vector4_t FitBordersToRect(VornaEngine_Vector4_t border, VornaEngine_Rect_t rect)
{
    const float cx = border.x + border.z;
    // Each axis is tested alone, and a border sum of 0 is never a divisor. Borders of 30 and 10 in
    // a width of 20 are halved to 15 and 5, keeping their proportion.
    if (cx != 0 && rect.m_Width < cx)
    {
        const float k = rect.m_Width / cx;
        border.x *= k;
        border.z *= k;
    }
    const float cy = border.y + border.w;
    if (cy != 0 && rect.m_Height < cy)
    {
        const float k = rect.m_Height / cy;
        border.y *= k;
        border.w *= k;
    }
    return border;
}
} // namespace ui_image

// Without a sprite the graphic's own quad (over the white texture); else by the image's kind.
void VornaEngine_UI_Image_FillVertices_System_Collections_Generic_List_1_VornaEngine_UIVertex(MeshImage* self, MeshVertexList* vbo_, const ZentuMethod*)
{
    // The builders read the sprite's UVs without testing it again, so this check has to come
    // first.
    if (!Live(ui_image::EffectiveSprite(self)))
    {
        Call_VornaEngine_UI_Graphic_FillVertices_System_Collections_Generic_List_1_VornaEngine_UIVertex(self, vbo_);
        return;
    }
    // Only the simple and filled kinds heed the aspect flag. An unlisted kind appends nothing.
    switch (self->m_Type)
    {
    case 0: ui_image::BuildSimple(self, vbo_, self->m_PreserveAspect); break;
    case 1: ui_image::BuildSliced(self, vbo_); break;
    case 2: ui_image::BuildTiled(self, vbo_); break;
    case 3: ui_image::BuildFilled(self, vbo_, self->m_PreserveAspect); break;
    default: break;
    }
}

VornaEngine_Vector4_t VornaEngine_UI_Image_GetDrawingDimensions_Boolean(MeshImage* self, bool shouldPreserveAspect_, const ZentuMethod*)
{
    // Uses the same computation as the simple and filled builders, so the answer matches the area
    // they start from.
    return ui_image::DrawingDimensions(self, shouldPreserveAspect_);
}

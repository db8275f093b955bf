// GUI styles: the state to draw, background and content placement, clipping, and measuring.
#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIDrawing.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Resources/BuiltinResourceRegistry.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Textures/Texture.h"

namespace
{
// Kept as an instance ID and not a pointer, so GetBuiltinGUIFont can tell when the font object is
// gone and load it again; 0 means not loaded yet.
int32_t s_BuiltinFont = 0;

Object* Resolve(int32_t instanceID) { return instanceID != 0 ? PPtrBase::Dereference(instanceID) : nullptr; }

Texture* ResolveTexture(int32_t instanceID)
{
    Object* object = Resolve(instanceID);
    return object != nullptr && object->IsDerivedFrom(Texture::kClassID) ? static_cast<Texture*>(object) : nullptr;
}

bool HasBackground(const GUIStyleState& state) { return ResolveTexture(state.background) != nullptr; }

ColorRGBAf Multiply(const ColorRGBAf& a, const ColorRGBAf& b)
{
    return ColorRGBAf(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

ColorRGBAf HalvedWhenDisabled(ColorRGBAf c, bool enabled)
{
    if (!enabled)
        c.a *= 0.5f;
    return c;
}

// Rounds halves upward on both sides of zero: 2.5 gives 3 and -2.5 gives -2, where std::round
// would give -3.
float Snap(float v) { return std::floor(v + 0.5f); }

Vector2f ImageSize(const GUIContentData& content)
{
    Texture* texture = ResolveTexture(content.image);
    if (texture == nullptr)
        return Vector2f(0.0f, 0.0f);
    return Vector2f(static_cast<float>(texture->GetDataWidth()), static_cast<float>(texture->GetDataHeight()));
}

// The laid-out text of a content for a style.
CachedTextMesh* TextEntry(const GUIStyle& style, const Rectf& rect, const GUIContentData& content,
                          const ColorRGBAf& color)
{
    const Rectf q = style.GetPaddedRect(rect);
    float wrapWidth = 0.0f;
    if (style.m_WordWrap)
    {
        if (style.m_ImagePosition == 2)
            return nullptr;
        wrapWidth = q.width;
        const Vector2f image = ImageSize(content);
        if (style.m_ImagePosition == 0 && image.x > 0.0f)
        {
            // The image may shrink to fit the padded rect but not grow, and its share is taken
            // from the wrap width. With a 64 by 32 image in a 200 by 16 padded rect, fit is
            // min(3.125, 0.5) = 0.5, the image takes 32 and the text wraps at 168.
            const float fit = std::min(std::max(std::min(q.width / image.x, q.height / image.y), 0.0f), 1.0f);
            wrapWidth -= Snap(image.x * fit);
        }
    }
    return CachedTextMesh::Get(content.text, style.GetFont(), style.m_Alignment, kAlignmentFromAnchor,
                               style.m_RichText, true, ColorRGBA32::FromColorRGBAf(color), style.m_FontSize,
                               wrapWidth, 16.0f, 1.0f, style.m_FontStyle);
}

// Uses the formula of the text colour in Draw, applied to the normal state, so measuring and
// drawing a plain control ask for text in the same colour. Without a GUI state it falls back to
// white and enabled.
ColorRGBAf MeasureColor(const GUIStyle& style)
{
    GUIState* state = GetGUIStatePtr();
    const ColorRGBAf tint = state != nullptr ? state->m_Color : ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    const bool enabled = state == nullptr || state->m_Enabled != 0;
    return HalvedWhenDisabled(Multiply(style.GetState(kGUIStyleNormal).textColor, tint), enabled);
}

// A rect of zero width means that part is not drawn. The totals give the size of the whole block
// before clipping, which Draw compares with the padded rect.
struct ContentRects
{
    Rectf image{0.0f, 0.0f, 0.0f, 0.0f};
    Rectf text{0.0f, 0.0f, 0.0f, 0.0f};
    float totalWidth = 0.0f;
    float totalHeight = 0.0f;
};

ContentRects CalcContentRects(const GUIStyle& style, const Rectf& p, Vector2f image, Vector2f text)
{
    ContentRects out;
    const float iw = image.x, ih = image.y, tw = text.x, th = text.y;
    float s = 1.0f;
    switch (style.m_ImagePosition)
    {
    case 0:
        // The image gets the width beside the text. With p 100 by 20, text 60 by 12 and an image
        // 80 by 40, s is min(40 / 80, 20 / 40) = 0.5, so the image becomes 40 by 20. Text wider
        // than p makes the first ratio negative; the clamp turns that into 0 and the image
        // disappears.
        s = iw > 0.0f ? std::clamp(std::min((p.width - tw) / iw, p.height / ih), 0.0f, 1.0f) : 1.0f;
        break;
    case 1:
        s = iw > 0.0f ? std::clamp(std::min(p.width / iw, (p.height - th) / ih), 0.0f, 1.0f) : 1.0f;
        break;
    case 2:
        s = iw > 0.0f ? std::min(std::min(p.width / iw, p.height / ih), 1.0f) : 1.0f;
        break;
    default:
        break;
    }
    const float iw2 = iw > 0.0f ? Snap(iw * s) : iw;
    const float ih2 = iw > 0.0f ? Snap(ih * s) : ih;
    switch (style.m_ImagePosition)
    {
    case 0:
        out.totalWidth = iw2 + tw;
        out.totalHeight = std::max(ih2, th);
        break;
    case 1:
        out.totalWidth = std::max(iw2, tw);
        out.totalHeight = ih2 + th;
        break;
    case 2:
        out.totalWidth = iw2;
        out.totalHeight = ih2;
        break;
    case 3:
        out.totalWidth = tw;
        out.totalHeight = th;
        break;
    default:
        return out;
    }
    // Alignment runs row by row from top left: the column picks fx, the row fy. Alignment 5 gives
    // fx 1 and fy 0.5, right edge and vertical middle; a value outside 0 to 8 falls back to top
    // left.
    static const float kFx[9] = {0, 0.5f, 1, 0, 0.5f, 1, 0, 0.5f, 1};
    static const float kFy[9] = {0, 0, 0, 0.5f, 0.5f, 0.5f, 1, 1, 1};
    const int a = style.m_Alignment;
    const float fx = a >= 0 && a <= 8 ? kFx[a] : 0.0f;
    const float fy = a >= 0 && a <= 8 ? kFy[a] : 0.0f;
    // The factors share out the free space: with p 100 wide and a block of 60, fx 0.5 moves it 20
    // to the right. A block larger than p makes the free space negative, so centred content sticks
    // out on both sides.
    const float x = Snap(p.x + fx * (p.width - out.totalWidth) + style.m_ContentOffset.x);
    const float y = Snap(p.y + fy * (p.height - out.totalHeight) + style.m_ContentOffset.y);
    const bool hasImage = iw2 > 0.0f && ih2 > 0.0f;
    const bool hasText = tw > 0.0f && th > 0.0f;
    switch (style.m_ImagePosition)
    {
    case 0:
        if (hasImage)
            out.image = Rectf(x, y + (out.totalHeight - ih2) / 2.0f, iw2, ih2);
        if (hasText)
            out.text = Rectf(iw2 > 0.0f ? x + iw2 + 1.0f : x, y + (out.totalHeight - th) / 2.0f, tw, th);
        break;
    case 1:
        if (hasImage)
            out.image = Rectf(Snap(x + (out.totalWidth - iw2) / 2.0f), y, iw2, ih2);
        if (hasText)
            out.text = Rectf(Snap(x + (out.totalWidth - tw) / 2.0f), y + ih2, tw, th);
        break;
    case 2:
        if (hasImage)
            out.image = Rectf(Snap(x + (out.totalWidth - iw2) / 2.0f), y, iw2, ih2);
        break;
    default:
        if (hasText)
            out.text = Rectf(x, y, tw, th);
        break;
    }
    return out;
}
} // namespace

Rectf GUIStyle::GetPaddedRect(const Rectf& r) const { return GetOffset(kGUIStylePadding).Remove(r); }

// Later tests win: pressed beats focused, focused beats hovered, and the fallback stands when none
// applies. A hovered, pressed or focused state takes part only if it has a background, so a text
// colour set on it alone has no effect.
const GUIStyleState& GUIStyle::GetStateToDraw(bool enabled, bool hover, bool active, bool on, bool focus) const
{
    // The offsets below need hover, active and focused to follow normal in that order in both
    // groups of the state enum.
    const int base = on ? kGUIStyleOnNormal : kGUIStyleNormal;
    const GUIStyleState& normal = GetState(base);
    const GUIStyleState& hovered = GetState(base + 1);
    const GUIStyleState& pressed = GetState(base + 2);
    const GUIStyleState& focused = GetState(base + 3);
    const GUIStyleState* fallback = &GetState(kGUIStyleNormal);
    if (on && HasBackground(normal))
        fallback = &normal;
    if (!enabled)
        return *fallback;
    const GUIStyleState* candidate = hover && HasBackground(hovered) ? &hovered : nullptr;
    // Focus borrows the hovered look when there is no focused background, even if the mouse is
    // elsewhere.
    if (focus)
    {
        if (HasBackground(focused))
            candidate = &focused;
        else if (HasBackground(hovered))
            candidate = &hovered;
    }
    // Needs hover as well, so a control loses its pressed look while the mouse is dragged off it.
    if (active && hover && HasBackground(pressed))
        candidate = &pressed;
    return candidate != nullptr && HasBackground(*candidate) ? *candidate : *fallback;
}

void GUIStyle::DrawWithControlID(GUIState& state, const Rectf& r, const GUIContentData& content, int32_t id, bool on)
{
    const GUIEvent& event = state.GetCurrentEvent();
    const int32_t hot = state.GetHotControl();
    const bool mouseOver = r.Contains(event.mousePosition.x, event.mousePosition.y);
    bool isHover = false;
    // The clip stack has to agree, not just the rect. m_MouseUsed is set even while another
    // control is hot, but hover needs this control or none to be hot, so dragging one control does
    // not light up others.
    if (mouseOver && state.m_ClipStack.IsMouseInside())
    {
        state.m_MouseUsed = 1;
        isHover = hot == id || hot == 0;
    }
    const bool enabled = state.m_Enabled != 0;
    const bool hasKeyboardFocus = id == state.m_KeyboardControl && enabled && state.m_FocusShown != 0;
    const bool isActive = hot == id && mouseOver && enabled;
    Draw(state, r, content, isHover, isActive, on, hasKeyboardFocus);
}

void GUIStyle::Draw(GUIState& state, const Rectf& r, const GUIContentData& content, bool isHover, bool isActive,
                    bool on, bool hasKeyboardFocus)
{
    const float w = m_FixedWidth != 0.0f ? m_FixedWidth : r.width;
    const float h = m_FixedHeight != 0.0f ? m_FixedHeight : r.height;
    // Snaps the edges and not the size, so neighbours meet without gap or overlap: x 0.4 with
    // width 10.3 ends at Snap(10.7) = 11, just where a rect starting at 10.7 begins.
    const float x0 = Snap(r.x), y0 = Snap(r.y), x1 = Snap(r.x + w), y1 = Snap(r.y + h);
    const Rectf drawRect(x0, y0, x1 - x0, y1 - y0);
    const Rectf& visible = state.m_ClipStack.GetVisibleRect();
    // Rects wholly above or below the visible part are dropped before text or textures are looked
    // up. Sideways there is no early exit; the clip rect handles that.
    if (y1 < visible.y || y0 > visible.y + visible.height)
        return;
    const bool enabled = state.m_Enabled != 0;
    // The window passes switch hoverEnabled, so a control covered by a window does not react to a
    // mouse over that window.
    const GUIStyleState& s = GetStateToDraw(enabled, isHover && state.GetGlobalState().hoverEnabled, isActive, on,
                                            hasKeyboardFocus);

    // Background.
    SetGUIClipTextureRect(visible);
    if (HasBackground(s))
    {
        const ColorRGBAf color = HalvedWhenDisabled(Multiply(state.m_Color, state.m_BackgroundColor), enabled);
        // Overflow enlarges the background alone; the content is still placed from drawRect. Left
        // 2 and right 3 turn x 10, width 50 into x 8, width 55.
        const RectOffset& overflow = GetOffset(kGUIStyleOverflow);
        const Rectf grown(drawRect.x - float(overflow.left), drawRect.y - float(overflow.top),
                          drawRect.width + float(overflow.left + overflow.right),
                          drawRect.height + float(overflow.top + overflow.bottom));
        DrawGUIClippedTexture(grown, s.background, color, GetOffset(kGUIStyleBorder));
    }

    // Content.
    const ColorRGBAf imageColor = HalvedWhenDisabled(state.m_Color, enabled);
    const ColorRGBAf textColor = HalvedWhenDisabled(Multiply(s.textColor, state.m_Color), enabled);
    CachedTextMesh* entry = nullptr;
    Vector2f textSize(0.0f, 0.0f);
    if (m_ImagePosition != 2 && content.text.length > 0)
    {
        entry = TextEntry(*this, drawRect, content, textColor);
        if (entry != nullptr)
            textSize = Vector2f(entry->bounds.width, entry->bounds.height);
    }
    const Vector2f imageSize = m_ImagePosition != 3 ? ImageSize(content) : Vector2f(0.0f, 0.0f);
    const Rectf padded = GetPaddedRect(drawRect);
    const ContentRects rects = CalcContentRects(*this, padded, imageSize, textSize);
    bool clipped = false;
    // Clips to the padded rect just when the content is too big for it; otherwise the visible rect
    // stays in force. The clip moves with the content offset, as the content does.
    if (m_TextClipping != 0 && (rects.totalWidth > padded.width || rects.totalHeight > padded.height))
    {
        Rectf clip(padded.x + m_ContentOffset.x, padded.y + m_ContentOffset.y, padded.width, padded.height);
        ClipRectToRect(clip, visible);
        // Nothing of the content can show. The clip in force is still the visible rect set before
        // the background, so there is nothing to put back.
        if (clip.width == 0.0f || clip.height == 0.0f)
            return;
        SetGUIClipTextureRect(clip);
        clipped = true;
    }
    else
        SetGUIClipTextureRect(visible);
    if (rects.text.width != 0.0f && entry != nullptr)
        DrawGUIClippedText(*this, rects.text, *entry, textColor);
    if (rects.image.width != 0.0f)
        DrawGUIClippedTexture(rects.image, content.image, imageColor, RectOffset());
    if (clipped)
        SetGUIClipTextureRect(visible);
}

Vector2f GUIStyle::CalcSize(const GUIContentData& content) const
{
    if (m_FixedWidth != 0.0f && m_FixedHeight != 0.0f)
        return Vector2f(m_FixedWidth, m_FixedHeight);
    Vector2f text(0.0f, 0.0f);
    if (content.text.length > 0 && m_ImagePosition != 2)
        if (CachedTextMesh* entry = TextEntry(*this, Rectf(0, 0, 0, 0), content, MeasureColor(*this)))
            text = Vector2f(entry->bounds.width, entry->bounds.height);
    const Vector2f image = m_ImagePosition != 3 ? ImageSize(content) : Vector2f(0.0f, 0.0f);
    Vector2f size(0.0f, 0.0f);
    switch (m_ImagePosition)
    {
    // The image counts at full size. Text 60 by 14 beside a 16 by 16 image gives 76 by 16; given
    // that room, CalcContentRects works out (76 - 60) / 16 = 1 and does not shrink the image.
    case 0: size = Vector2f(text.x + image.x, std::max(text.y, image.y)); break;
    case 1: size = Vector2f(std::max(text.x, image.x), text.y + image.y); break;
    case 2: size = image; break;
    case 3: size = text; break;
    default: break;
    }
    // Empty content still gets one line of height, so an empty text field does not collapse to its
    // padding.
    if (m_ImagePosition != 2 && content.text.length == 0 && ResolveTexture(content.image) == nullptr)
        size.y = GetLineHeight();
    const RectOffset& padding = GetOffset(kGUIStylePadding);
    return Vector2f(m_FixedWidth != 0.0f ? m_FixedWidth : size.x + float(padding.GetHorizontal()),
                    m_FixedHeight != 0.0f ? m_FixedHeight : size.y + float(padding.GetVertical()));
}

float GUIStyle::CalcHeight(const GUIContentData& content, float width) const
{
    if (m_FixedHeight != 0.0f)
        return m_FixedHeight;
    const float ih = ImageSize(content).y;
    float th = 0.0f;
    // The height of 1000 matters for the image fit in TextEntry: as long as the image is no taller
    // than the padded height, width alone decides how much room is left for the text.
    if (content.text.length > 0)
        if (CachedTextMesh* entry = TextEntry(*this, Rectf(0, 0, width, 1000), content, MeasureColor(*this)))
            th = entry->bounds.height;
    float height = 0.0f;
    switch (m_ImagePosition)
    {
    case 0: height = std::max(th, ih); break;
    case 1: height = ih + th; break;
    case 2: height = ih; break;
    case 3: height = th; break;
    default: break;
    }
    return height + float(GetOffset(kGUIStylePadding).GetVertical());
}

void GUIStyle::CalcMinMaxWidth(const GUIContentData& content, float& minWidth, float& maxWidth) const
{
    if (m_FixedWidth != 0.0f)
    {
        minWidth = maxWidth = m_FixedWidth;
        return;
    }
    const bool ownFont = m_Font != 0;
    CachedTextMesh* entry = CachedTextMesh::Get(content.text, GetFont(), m_Alignment, kAlignmentFromAnchor,
                                                m_RichText, true, ColorRGBA32(255, 255, 255, 255),
                                                ownFont ? m_FontSize : 0, 0.0f, 16.0f, 1.0f,
                                                ownFont ? m_FontStyle : 0);
    const float width = entry != nullptr ? entry->bounds.width : 0.0f;
    maxWidth = width;
    // Wrapping text may be squeezed to 32: text 200 wide gives 32 to 200, text 20 wide gives 20 to
    // 20.
    minWidth = m_WordWrap ? std::min(width, 32.0f) : width;
    const float iw = ImageSize(content).x;
    if (iw > 0.0f)
        switch (m_ImagePosition)
        {
        case 2: minWidth = maxWidth = iw; break;
        case 1:
            minWidth = std::max(minWidth, iw);
            maxWidth = std::max(maxWidth, iw);
            break;
        case 0:
            minWidth += iw;
            maxWidth += iw;
            break;
        default: break;
        }
    const float padding = float(GetOffset(kGUIStylePadding).GetHorizontal());
    minWidth += padding;
    maxWidth += padding;
}

Vector2f GUIStyle::GetCursorPixelPosition(const Rectf& r, const GUIContentData& content, int32_t index) const
{
    CachedTextMesh* entry = TextEntry(*this, r, content, MeasureColor(*this));
    if (entry == nullptr)
        return Vector2f(0.0f, 0.0f);
    // Adds the content offset because Draw shifts the text by it as well.
    return CachedTextMesh::GetCursorPosition(*entry, GetPaddedRect(r), index) + m_ContentOffset;
}

float GUIStyle::GetLineHeight() const
{
    Font* font = GetFont();
    return font != nullptr ? font->GetLineSpacing(m_FontSize) : 0.0f;
}

Font* GetBuiltinGUIFont()
{
    Object* object = Resolve(s_BuiltinFont);
    if (object == nullptr)
    {
        object = GetBuiltinResourceRegistry().GetResource(Font::kClassID, "Arial.ttf");
        // A failed load leaves 0 here, so the next call tries again and logs again.
        s_BuiltinFont = object != nullptr ? object->GetInstanceID() : 0;
        if (object == nullptr)
            LogMessage("Couldn't load default font or font material!", 0, "", 0, LogModeInfo);
    }
    return object != nullptr && object->IsDerivedFrom(Font::kClassID) ? static_cast<Font*>(object) : nullptr;
}

Font* GUIStyle::GetFont() const
{
    // The order is own font, shared default, builtin. The IDs are resolved on the spot, so a font
    // that is gone or has the wrong type falls through to the next choice. The result is null only
    // if the builtin font fails too.
    if (Object* own = Resolve(m_Font); own != nullptr && own->IsDerivedFrom(Font::kClassID))
        return static_cast<Font*>(own);
    if (Object* fallback = Resolve(GetGUIStyleDefaultFont()); fallback != nullptr && fallback->IsDerivedFrom(Font::kClassID))
        return static_cast<Font*>(fallback);
    return GetBuiltinGUIFont();
}

void GUIStyle::SetDefaultFont(Font* font)
{
    if (font == nullptr)
        font = GetBuiltinGUIFont();
    SetGUIStyleDefaultFont(font != nullptr ? font->GetInstanceID() : 0);
}

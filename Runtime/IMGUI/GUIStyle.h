// The native GUI style record: a name, eight state records (background and text colour), four rectangle
// offsets (border, margin, padding, overflow), a font and the text and layout settings; its stored form
// for every transfer kind, and the process-wide font of styles that name none. The textures and the font
// are held as instance ids: this module sits below the object and font layers, which resolve them.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

class Font;
class GUIState;
struct GUIContentData;

namespace gui_style_transfer
{
// The type-tree kind is the transfer that builds nodes.
template <class TransferFunction>
constexpr bool kBuildsNodes = requires(TransferFunction& transfer) { transfer.BeginArrayNode("", "", nullptr, 0); };

// A node of the given type around the body's fields; the other kinds transfer the fields alone.
template <class TransferFunction, class Body>
void Group(TransferFunction& transfer, const char* name, const char* type, int metaFlags, Body&& body)
{
    if constexpr (kBuildsNodes<TransferFunction>)
    {
        transfer.BeginNode(name, type, nullptr, metaFlags);
        body();
        transfer.EndNode();
    }
    else
        body();
}

// A persistent reference (m_FileID, m_PathID) to the object the instance id names.
template <class TransferFunction>
void Reference(TransferFunction& transfer, int32_t& instanceID, const char* name, const char* type)
{
    Group(transfer, name, type, 0, [&] { transfer.TransferPPtr(instanceID); });
}

// A string whose node holds the char array with an align after it; the stream aligns after the text.
template <class TransferFunction>
void AlignedString(TransferFunction& transfer, std::string& text, const char* name)
{
    if constexpr (kBuildsNodes<TransferFunction>)
    {
        transfer.BeginNode(name, "string", nullptr, 0);
        transfer.BeginArrayNode("Array", "Array", nullptr, 1);
        char element = 0;
        transfer.Transfer(element, "data");
        transfer.EndArrayNode();
        transfer.Align();
        transfer.EndNode();
    }
    else
        transfer.Transfer(text, name);
    transfer.Align();
}

// A 1-byte flag; the stream stays unaligned until the caller aligns.
template <class TransferFunction>
void Flag(TransferFunction& transfer, bool& value, const char* name)
{
    transfer.Transfer(value, name);
}
} // namespace gui_style_transfer

// Left, right, top and bottom insets of a rectangle, in pixels.
struct RectOffset
{
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;

    static const char* GetTypeString() { return "RectOffset"; }

    int32_t GetHorizontal() const { return left + right; }
    int32_t GetVertical() const { return top + bottom; }
    // The rectangle shrunk by the offsets (a negative offset grows it).
    Rectf Remove(const Rectf& rect) const
    {
        return Rectf(rect.x + static_cast<float>(left), rect.y + static_cast<float>(top),
                     rect.width - static_cast<float>(left) - static_cast<float>(right),
                     rect.height - static_cast<float>(top) - static_cast<float>(bottom));
    }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(left, "m_Left");
        transfer.Transfer(right, "m_Right");
        transfer.Transfer(top, "m_Top");
        transfer.Transfer(bottom, "m_Bottom");
    }

    bool operator==(const RectOffset&) const = default;
};

// What a style draws with in one state: a background texture (instance id, 0 for none) and the text colour.
struct GUIStyleState
{
    int32_t background = 0;
    ColorRGBAf textColor{0.0f, 0.0f, 0.0f, 1.0f};

    static const char* GetTypeString() { return "GUIStyleState"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        gui_style_transfer::Reference(transfer, background, "m_Background", "PPtr<Texture2D>");
        gui_style_transfer::Group(transfer, "m_TextColor", "ColorRGBA", 0,
                                  [&]
                                  {
                                      transfer.Transfer(textColor.r, "r");
                                      transfer.Transfer(textColor.g, "g");
                                      transfer.Transfer(textColor.b, "b");
                                      transfer.Transfer(textColor.a, "a");
                                  });
    }

    bool operator==(const GUIStyleState&) const = default;
};

// State records in their stored and indexed order.
enum GUIStyleStateIndex : int32_t
{
    kGUIStyleNormal = 0,
    kGUIStyleHover,
    kGUIStyleActive,
    kGUIStyleFocused,
    kGUIStyleOnNormal,
    kGUIStyleOnHover,
    kGUIStyleOnActive,
    kGUIStyleOnFocused,
    kGUIStyleStateCount
};

// Offset records in their stored and indexed order.
enum GUIStyleOffsetIndex : int32_t
{
    kGUIStyleBorder = 0,
    kGUIStyleMargin,
    kGUIStylePadding,
    kGUIStyleOverflow,
    kGUIStyleOffsetCount
};

class GUIStyle
{
public:
    static const char* GetTypeString() { return "GUIStyle"; }

    // Drawing for the current repaint and measuring for layout (GUIStyleDraw.cpp). Main thread.
    void Draw(GUIState& state, const Rectf& rect, const GUIContentData& content, bool isHover, bool isActive,
              bool on, bool hasKeyboardFocus);
    // The four flags from the control id, the hot and keyboard controls and the mouse.
    void DrawWithControlID(GUIState& state, const Rectf& rect, const GUIContentData& content, int32_t controlID,
                           bool on);
    Vector2f CalcSize(const GUIContentData& content) const;
    float CalcHeight(const GUIContentData& content, float width) const;
    void CalcMinMaxWidth(const GUIContentData& content, float& minWidth, float& maxWidth) const;
    Vector2f GetCursorPixelPosition(const Rectf& rect, const GUIContentData& content, int32_t index) const;
    float GetLineHeight() const;
    // The style's font, else the default font, else the built-in one; may be null.
    Font* GetFont() const;
    // The default font of styles that name none; null selects the built-in "Arial.ttf" (none when missing).
    static void SetDefaultFont(Font* font);
    // The padded rectangle of `rect`.
    Rectf GetPaddedRect(const Rectf& rect) const;
    // The state drawn for the flags (hover only while hover is enabled, decided by the caller).
    const GUIStyleState& GetStateToDraw(bool enabled, bool hover, bool active, bool on, bool focus) const;

    // State `index` (0 to 7) and offset `index` (0 to 3); callers pass valid indices.
    GUIStyleState& GetState(int32_t index) { return m_States[index]; }
    RectOffset& GetOffset(int32_t index) { return m_Offsets[index]; }
    const GUIStyleState& GetState(int32_t index) const { return m_States[index]; }
    const RectOffset& GetOffset(int32_t index) const { return m_Offsets[index]; }

    // Every member in the stored order; the aligns of the stream are those of the type tree.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kStateNames[kGUIStyleStateCount] = {"m_Normal",   "m_Hover",    "m_Active",
                                                                     "m_Focused",  "m_OnNormal", "m_OnHover",
                                                                     "m_OnActive", "m_OnFocused"};
        static const char* const kOffsetNames[kGUIStyleOffsetCount] = {"m_Border", "m_Margin", "m_Padding",
                                                                       "m_Overflow"};
        gui_style_transfer::AlignedString(transfer, m_Name, "m_Name");
        for (int32_t i = 0; i < kGUIStyleStateCount; ++i)
            transfer.Transfer(m_States[i], kStateNames[i]);
        for (int32_t i = 0; i < kGUIStyleOffsetCount; ++i)
            transfer.Transfer(m_Offsets[i], kOffsetNames[i]);
        gui_style_transfer::Reference(transfer, m_Font, "m_Font", "PPtr<Font>");
        transfer.Transfer(m_FontSize, "m_FontSize");
        transfer.Transfer(m_FontStyle, "m_FontStyle");
        transfer.Transfer(m_Alignment, "m_Alignment");
        gui_style_transfer::Flag(transfer, m_WordWrap, "m_WordWrap");
        gui_style_transfer::Flag(transfer, m_RichText, "m_RichText");
        transfer.Align();
        transfer.Transfer(m_TextClipping, "m_TextClipping");
        transfer.Transfer(m_ImagePosition, "m_ImagePosition");
        gui_style_transfer::Group(transfer, "m_ContentOffset", "Vector2f", kVector2MetaFlag,
                                  [&]
                                  {
                                      transfer.Transfer(m_ContentOffset.x, "x");
                                      transfer.Transfer(m_ContentOffset.y, "y");
                                  });
        transfer.Transfer(m_FixedWidth, "m_FixedWidth");
        transfer.Transfer(m_FixedHeight, "m_FixedHeight");
        gui_style_transfer::Flag(transfer, m_StretchWidth, "m_StretchWidth");
        gui_style_transfer::Flag(transfer, m_StretchHeight, "m_StretchHeight");
        transfer.Align();
    }

    bool operator==(const GUIStyle&) const = default;

    // The meta flag every Vector2f node carries.
    static constexpr int kVector2MetaFlag = 0x200000;

    std::string m_Name;
    GUIStyleState m_States[kGUIStyleStateCount];
    RectOffset m_Offsets[kGUIStyleOffsetCount];
    int32_t m_Font = 0; // instance id; 0 draws with the default font
    int32_t m_Alignment = 0; // upper left
    bool m_WordWrap = false;
    bool m_RichText = true;
    int32_t m_TextClipping = 0; // overflow
    int32_t m_ImagePosition = 0; // image left of the text
    Vector2f m_ContentOffset;
    float m_FixedWidth = 0.0f;
    float m_FixedHeight = 0.0f;
    int32_t m_FontSize = 0; // 0: the font's own size
    int32_t m_FontStyle = 0; // normal
    bool m_StretchWidth = true;
    bool m_StretchHeight = false;
};

// The font (instance id) of styles that name none; 0 until set. Main thread.
void SetGUIStyleDefaultFont(int32_t fontInstanceID);
int32_t GetGUIStyleDefaultFont();
// The font a style draws with: its own, else the default font.
inline int32_t GetGUIStyleFont(const GUIStyle& style)
{
    return style.m_Font != 0 ? style.m_Font : GetGUIStyleDefaultFont();
}
// The built-in "Arial.ttf", fetched once; null (with a message, asked again next time) when missing.
Font* GetBuiltinGUIFont();

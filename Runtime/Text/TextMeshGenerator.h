// CachedTextMesh: the process-wide cache of laid-out legacy texts (text meshes, GUI texts, GUI styles).
// Each distinct request is laid out once into a mesh of its own and reused while it is asked for; entries
// unused for more than 5 frames are dropped once per frame, and all of them when font textures change.
// Main thread only; the list takes no lock. Callers must not keep an entry across frames.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Text/UTF16String.h"

class Font;
class Mesh;
struct VertexChannelBindings;

// Where a text sits in its rectangle.
enum TextAnchor
{
    kUpperLeft = 0,
    kUpperCenter,
    kUpperRight,
    kMiddleLeft,
    kMiddleCenter,
    kMiddleRight,
    kLowerLeft,
    kLowerCenter,
    kLowerRight,
    kDontCareAnchor = 9, // matches entries of any anchor and alignment
};

// Alignment 3: the column of the anchor.
constexpr int32_t kAlignmentFromAnchor = 3;

class CachedTextMesh
{
public:
    static constexpr int32_t kMaxUnusedFrames = 5;

    // The entry for the request, made and laid out when none matches. A null font is the default font;
    // the entry's font is then null too when no default font exists.
    static CachedTextMesh* Get(const UTF16String& text, Font* font, int32_t anchor, int32_t alignment, bool richText,
                               bool pixelCorrect, ColorRGBA32 color, int32_t fontSize, float wrapWidth,
                               float tabSize, float lineSpacing, int32_t fontStyle);
    // The point where the text's origin goes in `rect` for the entry's anchor.
    static Vector2f GetRectOffset(const CachedTextMesh& entry, const Rectf& rect);
    // The cursor position of character `index` with the text placed in `rect`.
    static Vector2f GetCursorPosition(const CachedTextMesh& entry, const Rectf& rect, int32_t index);
    // Draws the entry's mesh now through the device's dynamic vertex buffer.
    static void Render(CachedTextMesh& entry, const VertexChannelBindings& bindings);
    // Destroys entries unused for more than 5 frames (once per frame).
    static void GarbageCollect();
    // Destroys every entry.
    static void Flush();
    // The entries, first made first (tests and diagnostics).
    static const std::vector<CachedTextMesh*>& GetEntries();

    ~CachedTextMesh();

    float wrapWidth = 0.0f;
    int32_t anchor = kUpperLeft;
    int32_t alignment = 0;
    float lineSpacing = 1.0f;
    float tabSize = 4.0f;
    bool richText = false;
    PPtr<Font> font;
    int32_t fontSize = 0;  // 0 unless the font is dynamic
    int32_t fontStyle = 0; // 0 unless the font is dynamic
    ColorRGBA32 color;
    bool pixelCorrect = false;
    Rectf bounds; // the layout's text block
    UTF16String text;
    Mesh* mesh = nullptr; // owned; made by the first generation (null when no Mesh class exists)
    int32_t meshID = 0;
    std::vector<Vector2f> cursorPositions;
    int32_t lastUsedFrame = 0;

    Font* GetFont() const;

private:
    void Generate();
};

// Installs the text services of this module (the cache's flush and trim); called when Font registers.
void InstallTextRenderingServices();

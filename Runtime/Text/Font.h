// Font (ClassID 128): the asset that turns characters into glyphs of a font texture. A static font carries
// its glyph table; a dynamic font renders glyphs on request through FreeType into a texture it packs,
// grows and rebuilds itself. Main thread only.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SharedTransfers.h"
#include "Runtime/Text/FontFaceCache.h"

class Texture2D;

inline constexpr char kPPtrMaterialType[] = "PPtr<Material>";
inline constexpr char kPPtrTextureType[] = "PPtr<Texture>";

// A string array whose every string is followed by an align in the binary form.
struct AlignedString
{
    std::string text;
    static std::string GetTypeString() { return "string"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(text, "data");
        transfer.Align();
    }
};

template <class TransferFunction>
void TransferAlignedStrings(TransferFunction& transfer, std::vector<std::string>& strings, const char* name,
                            int metaFlags)
{
    if constexpr (requires { transfer.BeginArrayNode(name, std::string(), nullptr, 0); })
        transfer.Transfer(strings, name, metaFlags);
    else if (transfer.IsReading() || transfer.IsWriting())
    {
        std::vector<AlignedString> aligned(strings.size());
        for (size_t i = 0; i < strings.size(); ++i)
            aligned[i].text = strings[i];
        // Every stored string takes at least its 4-byte length.
        TransferArrayAs(transfer, aligned, name, "vector", metaFlags, 4);
        if (transfer.IsReading())
        {
            strings.resize(aligned.size());
            for (size_t i = 0; i < aligned.size(); ++i)
                strings[i] = std::move(aligned[i].text);
        }
    }
}

// Style bits of a glyph: 0 normal.
enum FontStyle
{
    kStyleNormal = 0,
    kStyleBold = 1,
    kStyleItalic = 2,
};

// One glyph.
struct CharacterInfo
{
    uint32_t index = 0xFFFFFFFF; // character code minus m_AsciiStartOffset; 0xFFFFFFFF when empty
    Rectf uv;                    // texture coordinates; dynamic glyphs have a negative height
    Rectf vert;                  // quad from the pen position in pixels, negative height
    float width = 0.0f;          // advance in pixels, before m_Kerning
    int32_t size = 0;            // 0: the font's own m_FontSize
    int32_t style = 0;           // FontStyle bits
    int32_t lastUsedFrame = 0;   // engine frame of the last add or find
    bool flipped = false;        // stored rotated in the texture

    static std::string GetTypeString() { return "CharacterInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Glyph key order: index (unsigned), then size, then style.
inline bool GlyphKeyLess(uint32_t index, int32_t size, int32_t style, const CharacterInfo& entry)
{
    if (index != entry.index)
        return index < entry.index;
    if (size != entry.size)
        return size < entry.size;
    return style < entry.style;
}

struct KerningPair
{
    uint16_t first = 0;
    uint16_t second = 0;
    static std::string GetTypeString() { return "pair"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

struct KerningValue
{
    KerningPair first;
    float second = 0.0f;
    static std::string GetTypeString() { return "pair"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

// One glyph as FreeType delivered it: 8-bit coverage rows of `pitch` bytes (null when none).
struct RenderedGlyph
{
    const uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t rows = 0;
    int32_t pitch = 0;
    Rectf vert;
    float advance = 0.0f;
};

// A rectangle placed in the current packing block.
struct PackedRect
{
    int32_t x, y, width, height;
};

// Packing candidates, ordered by x + y, then x.
struct PackCandidateLess
{
    bool operator()(const std::pair<int32_t, int32_t>& a, const std::pair<int32_t, int32_t>& b) const
    {
        int64_t sa = int64_t(a.first) + a.second, sb = int64_t(b.first) + b.second;
        if (sa != sb)
            return sa < sb;
        return a.first < b.first;
    }
};

class Font : public NamedObject
{
public:
    static constexpr int kClassID = 128;
    static constexpr int kDynamicConvertCase = -2;

    Font(MemoryLabel label, ObjectCreationMode mode);
    ~Font() override;

    int VirtualGetClassID() const override { return kClassID; }
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    // Spacing and padding are kept within 0 to kMaxCharacterSpacing, the ASCII start offset within
    // +-kMaxAsciiStartOffset, and a dynamic font's size within 1 to the largest glyph size rendered.
    void CheckConsistency() override;
    VORNA_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static constexpr int32_t kMaxCharacterSpacing = 1024;
    // Every character code and its index stay well inside Int32 with an offset of at most this.
    static constexpr int32_t kMaxAsciiStartOffset = 0x10FFFF;

    static void RegisterClass();
    // Class start-up and shut-down: the font lookup containers and the FreeType library.
    static void InitializeClass();
    static void CleanupClass();

    // Character queries; a size of 0 stands for m_FontSize.
    int32_t CharacterToIndex(uint32_t character) const;
    bool HasCharacter(uint32_t character);
    // Stamps the glyph found with the current frame.
    bool IsGlyphInTexture(uint32_t character, int32_t size, int32_t style);
    void GetGlyphQuad(uint32_t character, int32_t size, int32_t style, Rectf& vert, Rectf& uv, bool& flipped);
    float GetCharacterAdvance(uint32_t character, int32_t size, int32_t style);
    float GetLineSpacing(int32_t size) const;
    float GetFontSizeForLineSpacing(float height) const;
    bool IsDynamic() const { return m_ConvertCase == kDynamicConvertCase; }

    void RebuildCharacterLookup();
    void InsertIntoCharacterLookup(const CharacterInfo& entry);

    // Dynamic glyph cache and font texture.
    // False only when the texture cannot be (re)built.
    bool RequestGlyphsForText(const uint16_t* characters, int32_t count, int32_t size, int32_t style);
    bool PlaceGlyph(uint16_t character, int32_t size, int32_t style);
    bool ClearDynamicTexture();
    void GrowDynamicTexture(int32_t maxSize);
    void ResetPacker();
    bool RectangleFits(int32_t x, int32_t y, int32_t width, int32_t height) const;
    void RecordGlyph(const Rectf& uv, const Rectf& vert, uint32_t character, bool flipped, int32_t size, int32_t style,
                     float advance);
    // The request's characters (size and style -1), then the code of every glyph stamped this frame with
    // its stored size and style, in m_CharacterRects order.
    void CollectCharactersUsedThisFrame(const uint16_t* request, int32_t count, std::vector<uint16_t>& characters,
                                        std::vector<int32_t>& sizes, std::vector<int32_t>& styles) const;
    void InvokeTextureRebuiltCallback();

    // FreeType back end.
    void LoadFacesFromFontData();
    // False when no face could render it (then `glyph` holds no pixels, zero size and advance).
    bool RenderGlyph(uint32_t character, int32_t size, int32_t style, RenderedGlyph& glyph);

    // Fields the tests and the text users read and set.
    std::vector<KerningValue> m_KerningValues;
    float m_Kerning = 1.0f;
    float m_LineSpacing = 0.1f;
    int32_t m_CharacterSpacing = 1;
    int32_t m_CharacterPadding = 0;
    int32_t m_AsciiStartOffset = 0;
    int32_t m_FontSize = 0;
    int32_t m_ConvertCase = 0;
    PPtr<Object> m_DefaultMaterial;
    PPtr<Object> m_Texture;
    float m_PixelScale = 0.1f;
    std::vector<CharacterInfo> m_CharacterRects;
    std::vector<char> m_FontData;
    std::vector<std::string> m_FontNames;
    std::vector<PPtr<Font>> m_FallbackFonts;
    uint32_t m_DefaultStyle = 0;
    float m_Ascent = 0.0f;
    int32_t m_FontRenderingMode = 0;

    uint32_t GetTextureWidth() const { return m_TexWidth; }
    uint32_t GetTextureHeight() const { return m_TexHeight; }
    uint32_t GetBlockSize() const { return m_BlockSize; }
    uint32_t GetBlockIndex() const { return m_BlockIndex; }
    void SetTextureSize(uint32_t width, uint32_t height)
    {
        m_TexWidth = width;
        m_TexHeight = height;
    }
    const std::vector<PackedRect>& GetUsedRectangles() const { return m_UsedRects; }
    FontFaceCache& GetFaceCache() { return m_FaceCache; }
    // The font texture when m_Texture names a Texture2D, else null.
    Texture2D* GetDynamicTexture() const;

private:
    // Normalises size and style; logs the override error for a static font.
    void NormalizeSizeAndStyle(int32_t& size, int32_t& style) const;
    // The glyph of (index, size, style) after normalisation, or null; the position in m_CharacterRects
    // comes back for stamping.
    CharacterInfo* FindGlyph(int32_t index, int32_t size, int32_t style, bool skipZeroWidthDirect, size_t* recordIndex);
    // Finds a place for a width x height rectangle in the current or a later block; false when none is left.
    bool PlaceRectangle(int32_t width, int32_t height, int32_t& x, int32_t& y);
    // Writes a glyph image at (x, y) of the texture, to the device or into the texture's pixel data.
    void WriteTexturePixels(Texture2D& texture, const uint8_t* pixels, int32_t width, int32_t height, int32_t x,
                            int32_t y);
    void ApplyLegacyPixelScale();

    using Candidates = std::set<std::pair<int32_t, int32_t>, PackCandidateLess>;

    // Copies of m_CharacterRects entries; recordIndex points back at the record for the frame stamp.
    struct LookupEntry
    {
        CharacterInfo info;
        size_t recordIndex = SIZE_MAX;
    };
    std::vector<LookupEntry> m_SortedLookup;
    std::vector<LookupEntry> m_DirectLookup;

    std::vector<PackedRect> m_UsedRects;
    Candidates m_Candidates;
    Candidates::iterator m_ScanPosition;
    uint32_t m_TexWidth = 256;
    uint32_t m_TexHeight = 256;
    uint32_t m_BlockSize = 1;
    uint32_t m_BlockIndex = 0;
    FontFaceCache m_FaceCache;
};

void RegisterClass_Font();

// The engine frame number glyphs are stamped with (the time manager's frame count; 0 without one).
int32_t GetFontFrameCounter();

// The script notification of a texture rebuild: called with the font whose texture was rebuilt. No one
// installs it until the scripting bridge does; then nothing is told.
using FontTextureRebuiltCall = void (*)(Font& font);
void SetFontTextureRebuiltCall(FontTextureRebuiltCall call);

// The default font of glyph searches (the built-in "Arial.ttf"); tests may install another provider.
using DefaultFontProvider = Font* (*)();
void SetDefaultFontProvider(DefaultFontProvider provider);
Font* GetDefaultFont();

template <class TransferFunction>
void CharacterInfo::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    struct RectField
    {
        Rectf& rect;
        static std::string GetTypeString() { return "Rectf"; }
        void Transfer(TransferFunction& t)
        {
            t.Transfer(rect.x, "x");
            t.Transfer(rect.y, "y");
            t.Transfer(rect.width, "width");
            t.Transfer(rect.height, "height");
        }
    };
    transfer.Transfer(index, "index");
    RectField uvField{uv};
    transfer.Transfer(uvField, "uv");
    RectField vertField{vert};
    transfer.Transfer(vertField, "vert");
    transfer.Transfer(width, "width");
    transfer.Transfer(flipped, "flipped");
    transfer.Align();
}

template <class TransferFunction>
void Font::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(4);
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_AsciiStartOffset, "m_AsciiStartOffset");
    transfer.Transfer(m_Kerning, "m_Kerning");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_CharacterSpacing, "m_CharacterSpacing");
    transfer.Transfer(m_CharacterPadding, "m_CharacterPadding");
    transfer.Transfer(m_ConvertCase, "m_ConvertCase");
    NamedReference<kPPtrMaterialType> material{m_DefaultMaterial.GetInstanceID()};
    transfer.Transfer(material, "m_DefaultMaterial");
    m_DefaultMaterial.SetInstanceID(material.instanceID);
    // A dynamic font's glyph table is the texture's state, never stored: written empty, read and dropped.
    if (IsDynamic() && !transfer.IsRemapping())
    {
        std::vector<CharacterInfo> stored;
        transfer.Transfer(stored, "m_CharacterRects");
    }
    else
        transfer.Transfer(m_CharacterRects, "m_CharacterRects");
    NamedReference<kPPtrTextureType> texture{m_Texture.GetInstanceID()};
    transfer.Transfer(texture, "m_Texture", 1);
    m_Texture.SetInstanceID(texture.instanceID);
    TransferArrayAs(transfer, m_KerningValues, "m_KerningValues", "map", 1, 8);
    transfer.Transfer(m_PixelScale, "m_PixelScale", 1);
    transfer.Align();
    transfer.Transfer(m_FontData, "m_FontData", 1);
    transfer.Align();
    float fontSize = static_cast<float>(m_FontSize);
    transfer.Transfer(fontSize, "m_FontSize", 1);
    // Truncated; a damaged value that no Int32 holds (NaN included) becomes 0.
    if (transfer.IsReading())
        m_FontSize = fontSize > -2147483648.0f && fontSize < 2147483648.0f ? static_cast<int32_t>(fontSize) : 0;
    transfer.Transfer(m_Ascent, "m_Ascent", 1);
    transfer.Transfer(m_DefaultStyle, "m_DefaultStyle", 1);
    TransferAlignedStrings(transfer, m_FontNames, "m_FontNames", 1);
    if constexpr (requires { transfer.PushMetaFlags(1); })
        transfer.PushMetaFlags(1);
    transfer.Transfer(m_FallbackFonts, "m_FallbackFonts", 1);
    if constexpr (requires { transfer.PopMetaFlags(); })
        transfer.PopMetaFlags();
    transfer.Align();
    transfer.Transfer(m_FontRenderingMode, "m_FontRenderingMode");
}

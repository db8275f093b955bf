// The font asset: construction, loading, the character lookup shared by static and dynamic fonts, and the
// class registration.
//
// Rules kept: spacing and padding are clamped to 0 to 1024 when the font awakes (`kMaxCharacterSpacing`); a stored
// font size no Int32 holds (NaN included) reads as 0; fallback fonts and the font texture are checked to be a `Font`
// and a `Texture2D` before use; the built-in "Arial.ttf" is a dynamic font over Liberation Sans.
#include "Runtime/Text/Font.h"

#include <algorithm>
#include <functional>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Resources/BuiltinResourceRegistry.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/FontFreeType.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
FontTextureRebuiltCall gTextureRebuiltCall = nullptr;
DefaultFontProvider gDefaultFontProvider = nullptr;

// Orders by index, then size, then style. The search in FindGlyph and the insertion in
// InsertIntoCharacterLookup must share this order, or the binary search would miss entries.
bool LookupLess(const CharacterInfo& entry, uint32_t index, int32_t size, int32_t style)
{
    if (entry.index != index)
        return entry.index < index;
    if (entry.size != size)
        return entry.size < size;
    return entry.style < style;
}
} // namespace

// Gives 0 while there is no time manager, so glyphs can be looked up and stamped even then.
int32_t GetFontFrameCounter()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}

void SetFontTextureRebuiltCall(FontTextureRebuiltCall call) { gTextureRebuiltCall = call; }
void SetDefaultFontProvider(DefaultFontProvider provider) { gDefaultFontProvider = provider; }

Font* GetDefaultFont()
{
    // An installed provider decides alone: its result is returned as it is, with no fall back to
    // the built-in font.
    if (gDefaultFontProvider != nullptr)
        return gDefaultFontProvider();
    Object* object = GetBuiltinResourceRegistry().GetResource(Font::kClassID, "Arial.ttf");
    return object != nullptr && object->IsDerivedFrom(Font::kClassID) ? static_cast<Font*>(object) : nullptr;
}

Font::Font(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_DirectLookup(256)
{
    // The scan position is an iterator into the candidates, so the first entry has to be inserted
    // before it is taken.
    m_Candidates.insert({0, 0});
    m_ScanPosition = m_Candidates.begin();
}

Font::~Font() = default;

void Font::Reset()
{
    NamedObject::Reset();
    m_Kerning = 1.0f;
    m_LineSpacing = 0.1f;
    // With offset 0 and case conversion 0, CharacterToIndex returns the character code unchanged.
    m_AsciiStartOffset = 0;
    m_ConvertCase = 0;
}

void Font::CheckConsistency()
{
    NamedObject::CheckConsistency();
    // Rectangles are sized from these: values from damaged data must not overflow them.
    m_CharacterSpacing = std::clamp(m_CharacterSpacing, 0, kMaxCharacterSpacing);
    m_CharacterPadding = std::clamp(m_CharacterPadding, 0, kMaxCharacterSpacing);
    m_AsciiStartOffset = std::clamp(m_AsciiStartOffset, -kMaxAsciiStartOffset, kMaxAsciiStartOffset);
    // A dynamic font renders its glyphs at its size: one that renders nothing would leave the packer
    // placing empty glyphs in blocks of one pixel.
    if (IsDynamic())
        m_FontSize = std::clamp(m_FontSize, 1, kMaxGlyphPixelSize);
}

// Conversion 2 lowers and 1 raises ASCII letters; both keep only the low byte, read as signed, so
// 0xE9 becomes -23. With conversion 2 and a start offset of 32, 'A' (65) becomes 97 and then index
// 65.
int32_t Font::CharacterToIndex(uint32_t character) const
{
    int32_t code = static_cast<int32_t>(character);
    if (m_ConvertCase == 2 || m_ConvertCase == 1)
    {
        char byte = static_cast<char>(character & 0xFF);
        if (m_ConvertCase == 2 && byte >= 'A' && byte <= 'Z')
            byte = static_cast<char>(byte - 'A' + 'a');
        else if (m_ConvertCase == 1 && byte >= 'a' && byte <= 'z')
            byte = static_cast<char>(byte - 'a' + 'A');
        code = static_cast<int8_t>(byte);
    }
    // Subtracted in 64 bits, because a code near the Int32 limits minus the offset could overflow
    // 32 bits.
    return static_cast<int32_t>(int64_t(code) - m_AsciiStartOffset);
}

void Font::NormalizeSizeAndStyle(int32_t& size, int32_t& style) const
{
    // Size 0 stands for the font's own size. In a font of size 16, requests for 16 and for 0 thus
    // reach the same glyph entry.
    if (size == m_FontSize)
        size = 0;
    // Runs after the step above, so asking a static font for exactly its own size is no error.
    // Other overrides are logged and then drawn with the defaults.
    if (!IsDynamic() && (size != 0 || style != 0))
    {
        ErrorString("Font size and style overrides are only supported for dynamic fonts.", GetInstanceID());
        size = 0;
        style = 0;
    }
}

// Finds an entry by an already normalised size and style. The pointer leads into the lookup
// tables, so it is valid only until they next change; `recordIndex` is written only on success.
CharacterInfo* Font::FindGlyph(int32_t index, int32_t size, int32_t style, bool skipZeroWidthDirect,
                               size_t* recordIndex)
{
    // A negative index becomes a large key, which skips the direct table and is searched for in
    // the sorted one.
    const uint32_t key = static_cast<uint32_t>(index);
    if (key < 256 && size == 0 && style == 0)
    {
        LookupEntry& direct = m_DirectLookup[key];
        // Each direct slot exists even when the font lacks the character, and an unfilled one has
        // no width. Callers that ask whether a glyph is there skip such slots; those that only
        // need its measures accept them.
        if (!skipZeroWidthDirect || direct.info.width != 0.0f)
        {
            *recordIndex = direct.recordIndex;
            return &direct.info;
        }
    }
    // Yields the first entry not below the key, which may be a different glyph, hence the
    // comparison of all three fields afterwards.
    auto found = std::lower_bound(m_SortedLookup.begin(), m_SortedLookup.end(), key,
                                  [size, style](const LookupEntry& entry, uint32_t k)
                                  { return LookupLess(entry.info, k, size, style); });
    if (found == m_SortedLookup.end() || found->info.index != key || found->info.size != size ||
        found->info.style != style)
        return nullptr;
    *recordIndex = found->recordIndex;
    return &found->info;
}

bool Font::HasCharacter(uint32_t character)
{
    // A dynamic font answers yes from code 32 up without looking in its texture, so this doesn't
    // tell whether the glyph is already rendered.
    if (IsDynamic())
        return character >= 32;
    return IsGlyphInTexture(character, 0, 0);
}

// More than a query: a hit marks the glyph as used in this frame.
bool Font::IsGlyphInTexture(uint32_t character, int32_t size, int32_t style)
{
    NormalizeSizeAndStyle(size, style);
    size_t record = SIZE_MAX;
    CharacterInfo* glyph = FindGlyph(CharacterToIndex(character), size, style, true, &record);
    if (glyph == nullptr)
        return false;
    const int32_t frame = GetFontFrameCounter();
    glyph->lastUsedFrame = frame;
    // The lookup holds a copy of the record, so both are stamped. An entry that came from outside
    // m_CharacterRects has record SIZE_MAX and fails this test.
    if (record < m_CharacterRects.size())
        m_CharacterRects[record].lastUsedFrame = frame;
    return true;
}

void Font::GetGlyphQuad(uint32_t character, int32_t size, int32_t style, Rectf& vert, Rectf& uv, bool& flipped)
{
    NormalizeSizeAndStyle(size, style);
    size_t record = SIZE_MAX;
    const CharacterInfo* glyph = FindGlyph(CharacterToIndex(character), size, style, false, &record);
    // A missing glyph gives empty rectangles, so the caller needs no separate error path.
    if (glyph == nullptr)
    {
        vert = Rectf();
        uv = Rectf();
        flipped = false;
        return;
    }
    vert = glyph->vert;
    uv = glyph->uv;
    flipped = glyph->flipped;
}

float Font::GetCharacterAdvance(uint32_t character, int32_t size, int32_t style)
{
    NormalizeSizeAndStyle(size, style);
    size_t record = SIZE_MAX;
    const CharacterInfo* glyph = FindGlyph(CharacterToIndex(character), size, style, false, &record);
    return glyph != nullptr ? glyph->width * m_Kerning : 0.0f;
}

// Scales the spacing in proportion to the size: spacing 20 at font size 16 gives 40 for size 32. A
// size of 0, or a font without a size, gets the unscaled spacing.
float Font::GetLineSpacing(int32_t size) const
{
    if (size != 0 && m_FontSize != 0)
        return static_cast<float>(size) * m_LineSpacing / static_cast<float>(m_FontSize);
    return m_LineSpacing;
}

// The inverse of GetLineSpacing: with font size 16 and spacing 20, a height of 40 gives size 32.
float Font::GetFontSizeForLineSpacing(float height) const
{
    return static_cast<float>(m_FontSize) * height / m_LineSpacing;
}

void Font::InsertIntoCharacterLookup(const CharacterInfo& entry)
{
    // The record is the entry's position in m_CharacterRects when it is one of them.
    size_t record = SIZE_MAX;
    // The entry may lie outside the array, and `<` on unrelated pointers has no specified result;
    // std::less gives a total order.
    const std::less<const CharacterInfo*> before;
    const CharacterInfo* first = m_CharacterRects.data();
    if (!m_CharacterRects.empty() && !before(&entry, first) && before(&entry, first + m_CharacterRects.size()))
        record = static_cast<size_t>(&entry - first);
    // The direct table takes the default size and style of indices below 256; a later entry for
    // the same index replaces the earlier one.
    if (entry.index < 256 && entry.size == 0 && entry.style == 0)
    {
        m_DirectLookup[entry.index] = LookupEntry{entry, record};
        return;
    }
    auto at = std::lower_bound(m_SortedLookup.begin(), m_SortedLookup.end(), entry,
                               [](const LookupEntry& a, const CharacterInfo& b)
                               { return LookupLess(a.info, b.index, b.size, b.style); });
    // In the sorted table, by contrast, the first entry for a glyph stays and a duplicate is
    // ignored.
    if (at != m_SortedLookup.end() && at->info.index == entry.index && at->info.size == entry.size &&
        at->info.style == entry.style)
        return;
    m_SortedLookup.insert(at, LookupEntry{entry, record});
}

// Refills both tables from m_CharacterRects. They hold copies, so this has to run after records
// are changed directly.
void Font::RebuildCharacterLookup()
{
    m_DirectLookup.assign(256, LookupEntry{});
    m_SortedLookup.clear();
    for (size_t i = 0; i < m_CharacterRects.size(); ++i)
    {
        CharacterInfo& entry = m_CharacterRects[i];
        // This index value means "use the position in the list". The result is written back to the
        // record, so a later rebuild finds a normal index.
        if (entry.index == 0xFFFFFFFF)
            entry.index = static_cast<uint32_t>(i);
        InsertIntoCharacterLookup(entry);
    }
}

Texture2D* Font::GetDynamicTexture() const
{
    Object* object = PPtrBase::Dereference(m_Texture.GetInstanceID());
    return object != nullptr && object->IsDerivedFrom(Texture2D::kClassID) ? static_cast<Texture2D*>(object) : nullptr;
}

void Font::ApplyLegacyPixelScale()
{
    // The font's own texture, else the one its default material shows under "_MainTex".
    Object* object = PPtrBase::Dereference(m_Texture.GetInstanceID());
    const Texture* texture =
        object != nullptr && object->IsDerivedFrom(Texture::kClassID) ? static_cast<Texture*>(object) : nullptr;
    if (texture == nullptr)
    {
        Object* material = PPtrBase::Dereference(m_DefaultMaterial.GetInstanceID());
        if (material != nullptr && material->IsDerivedFrom(Material::kClassID))
        {
            static const int32_t mainTex = InternShaderPropertyName("_MainTex");
            texture = static_cast<Material*>(material)->GetTexture(mainTex);
        }
    }
    // A negative scale marks values not yet converted. A scale of -64 with a texture 256 wide
    // becomes 0.25, so widths and line spacing are multiplied by 4. Without a usable texture it
    // becomes 1 and they keep their values.
    if (texture != nullptr && texture->GetDataWidth() > 0)
        m_PixelScale = -m_PixelScale / static_cast<float>(texture->GetDataWidth());
    else
        m_PixelScale = 1.0f;
    for (CharacterInfo& entry : m_CharacterRects)
    {
        entry.vert = Rectf(0.0f, 0.0f, 1.0f / m_PixelScale, -1.0f / m_PixelScale);
        entry.width = entry.width / m_PixelScale;
    }
    m_LineSpacing = m_LineSpacing / m_PixelScale;
}

// The order matters: settings are clamped first, then old scales converted, then the lookup built,
// since it copies the converted widths.
void Font::AwakeAfterLoad(int awakeMode)
{
    NamedObject::AwakeAfterLoad(awakeMode);
    // The loader has no consistency step yet, so the settings are brought into range here.
    CheckConsistency();
    // The conversion leaves the scale positive, so a second awake does not convert again.
    if (m_PixelScale < 0.0f)
        ApplyLegacyPixelScale();
    RebuildCharacterLookup();
    if (IsDynamic())
    {
        if (m_FontNames.empty())
        {
            ErrorString("Font does not contain font names!", GetInstanceID());
            m_FontNames.push_back("Arial");
        }
        LoadFacesFromFontData();
        ClearDynamicTexture();
        // With bit 1 set, a dynamic font reports through the callback and leaves the text meshes
        // alone.
        if (awakeMode & 1)
        {
            InvokeTextureRebuiltCallback();
            return;
        }
    }
    // Reached by static fonts, and by dynamic ones when bit 1 is clear. A static font with the bit
    // set causes neither callback nor refresh.
    if ((awakeMode & 1) == 0)
        RefreshAllTextMeshes();
}

void Font::InvokeTextureRebuiltCallback()
{
    if (gTextureRebuiltCall != nullptr)
        gTextureRebuiltCall(*this);
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(Font)
// Registering the font installs the text services (the text mesh cache) too.
VORNA_REGISTER_CLASS(Font, NamedObject, kConcrete, .onRegister = &InstallTextRenderingServices,
                     .init = &Font::InitializeClass, .cleanup = &Font::CleanupClass)

// FreeType under the engine's allocator: faces from font data and from the installed font files, the face
// search for a character, and the rasterisation of one glyph.
//
// Rules kept: faces opened from font data keep their own copy of the bytes; a face cache remembers which start of
// the library its faces belong to (faces of a shut-down library are neither used nor closed again); glyphs render
// only at pixel sizes 1 to 2048 (`kMaxGlyphPixelSize`) and bitmaps up to 4096 texels a side; a collection file is
// read for at most 4096 faces; bottom-up bitmaps are converted like other modes; a failing `FT_Set_Char_Size` gives
// no glyph.
#include "Runtime/Text/FontFreeType.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_BITMAP_H

#include <cmath>
#include <memory>

#include "Runtime/Core/PathNames.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontLookup.h"
#include "Runtime/Text/SystemFontTable.h"

namespace
{
// Blocks are allocated, resized and freed under this one label, so the three callbacks must keep
// using the same one.
constexpr MemoryLabel kFontLabel = MakeMemoryLabel(kMemFontId);
// A damaged collection may claim any number of faces; no real one holds more.
constexpr int32_t kMaxFacesPerFile = 4096;

// Null before InitializeClass, after CleanupClass and when FreeType failed to start. Code that
// opens faces through it checks for that first.
FT_Library gLibrary = nullptr;
bool gLibraryStarted = false;
// Counts the libraries started, so that faces of one that was shut down are never closed again.
uint32_t gLibraryGeneration = 0;
// Conversion target shared by all fonts. Pixels of a converted glyph point into it, so they last
// only until the next conversion or CleanupClass.
FT_Bitmap gSharedBitmap;
bool gSharedBitmapUsed = false;
// Null until a face search first needs the installed fonts; the scan then happens once.
std::unique_ptr<InstalledFontFaces> gInstalledFaces;
// The memory record of each library this module started (there is one per process).
std::map<FT_Library, FT_Memory> gLibraryMemory;

void* FontAllocate(FT_Memory, long size)
{
    return AllocateMemory(static_cast<size_t>(size), 16, kFontLabel, 0, __FILE__, __LINE__);
}

void FontFree(FT_Memory, void* block) { FreeMemory(block, kFontLabel); }

// FreeType also passes the block's current size, which ReallocateMemory does not take.
void* FontReallocate(FT_Memory, long, long newSize, void* block)
{
    return ReallocateMemory(block, static_cast<size_t>(newSize), 16, kFontLabel, 0, __FILE__, __LINE__);
}

const FT_MemoryRec_ kFontMemoryTemplate = {nullptr, FontAllocate, FontFree, FontReallocate};

// FreeType returns glyph index 0 for a character the face lacks. A null face, as cached for a
// failed open, counts as lacking every character.
bool FaceHasCharacter(FontFace face, uint32_t character)
{
    return face != nullptr && FT_Get_Char_Index(face, character) != 0;
}
} // namespace

namespace vorna
{
// Starts a library on a private copy of the memory template. Returns 7 when that copy cannot be
// allocated, otherwise FreeType's own error, or 0.
int FT_Init_FreeType(FT_LibraryRec_** library, const FT_MemoryRec_& memoryTemplate)
{
    auto* memory = static_cast<FT_Memory>(AllocateMemory(sizeof(FT_MemoryRec_), 16, kFontLabel, 0, __FILE__, __LINE__));
    if (memory == nullptr)
    {
        ErrorString("FT_Init_FreeType: cannot allocate memory manager");
        return 7;
    }
    *memory = memoryTemplate;
    FT_Error error = FT_New_Library(memory, library);
    if (error != 0)
    {
        FreeMemory(memory, kFontLabel);
        return error;
    }
    // The library keeps a pointer to this record, so it must live as long as the library;
    // FT_Done_FreeType finds it here to free it.
    gLibraryMemory[*library] = memory;
    // FT_New_Library registers no modules. Without this call the library could neither read a font
    // format nor rasterise.
    FT_Add_Default_Modules(*library);
    return 0;
}

int FT_Done_FreeType(FT_LibraryRec_* library)
{
    if (library != nullptr)
    {
        // The library goes first because it frees its own blocks, and any faces still open,
        // through the memory record released below.
        FT_Done_Library(library);
        auto memory = gLibraryMemory.find(library);
        if (memory != gLibraryMemory.end())
        {
            FreeMemory(memory->second, kFontLabel);
            gLibraryMemory.erase(memory);
        }
    }
    return 0;
}
} // namespace vorna

FT_LibraryRec_* GetFontLibrary() { return gLibrary; }
const FT_MemoryRec_& GetFontMemoryTemplate() { return kFontMemoryTemplate; }

bool FontFaceCache::Find(const FontFaceKey& key, FontFace& face) const
{
    // An entry from an earlier library is reported as absent, so the caller opens the face again
    // and Insert overwrites the entry.
    auto entry = m_Faces.find(key);
    // A face of a library that was shut down is gone with it.
    if (entry == m_Faces.end() || entry->second.libraryGeneration != gLibraryGeneration)
        return false;
    face = entry->second.face;
    return true;
}

void FontFaceCache::Close(const Entry& entry)
{
    if (entry.face != nullptr && gLibrary != nullptr && entry.libraryGeneration == gLibraryGeneration)
        FT_Done_Face(entry.face);
}

void FontFaceCache::Insert(const FontFaceKey& key, FontFace face, std::shared_ptr<const std::vector<char>> memory)
{
    // A new key starts with a null face, for which Close does nothing. Storing the same face again
    // must not close it.
    Entry& entry = m_Faces[key];
    if (entry.face != face)
        Close(entry);
    // The old face is already closed here. Replacing the memory earlier could free bytes that face
    // still reads.
    entry.face = face;
    entry.memory = std::move(memory);
    entry.libraryGeneration = gLibraryGeneration;
}

void FontFaceCache::Clear()
{
    for (auto& [key, entry] : m_Faces)
        Close(entry);
    m_Faces.clear();
}

void Font::InitializeClass()
{
    InitializeFontLookup();
    // Raised before the start is tried, so faces cached under an earlier library become stale even
    // if this one fails.
    ++gLibraryGeneration;
    if (vorna::FT_Init_FreeType(&gLibrary, kFontMemoryTemplate) != 0)
    {
        gLibrary = nullptr;
        ErrorString("Could not initialize FreeType");
    }
    // Set after a failure too; CleanupClass then passes a null library, which FT_Done_FreeType
    // accepts.
    gLibraryStarted = true;
}

void Font::CleanupClass()
{
    if (gSharedBitmapUsed)
    {
        // The bitmap's buffer belongs to the library's memory, so it must be released while the
        // library still exists.
        FT_Bitmap_Done(gLibrary, &gSharedBitmap);
        gSharedBitmapUsed = false;
    }
    if (gLibraryStarted)
    {
        vorna::FT_Done_FreeType(gLibrary);
        gLibrary = nullptr;
        gLibraryStarted = false;
    }
    DestroyInstalledFontFaces();
    CleanupFontLookup();
}

// The bits cannot be passed through: FreeType uses 1 for italic and 2 for bold, while FontStyle
// uses 1 for bold and 2 for italic.
int32_t FontStyleFromFreeTypeStyleFlags(int32_t styleFlags)
{
    int32_t style = 0;
    if (styleFlags & FT_STYLE_FLAG_BOLD)
        style |= kStyleBold;
    if (styleFlags & FT_STYLE_FLAG_ITALIC)
        style |= kStyleItalic;
    return style;
}

// The table is indexed by the style bits, bold 1 and italic 2, so style 3 is "Bold Italic". Higher
// bits are masked off.
const char* GetCanonicalStyleName(int32_t style)
{
    static const char* const kNames[] = {"Regular", "Bold", "Italic", "Bold Italic"};
    return kNames[style & 3];
}

void Font::LoadFacesFromFontData()
{
    if (m_FontData.empty())
        return;
    // The faces read these bytes for as long as they live, so they keep their own copy: reading the font
    // again replaces m_FontData under them.
    auto memory = std::make_shared<const std::vector<char>>(m_FontData);
    // Each call opens a separate face over the same shared bytes.
    auto openFace = [&memory](FontFace& face)
    {
        return gLibrary != nullptr && FT_New_Memory_Face(gLibrary, reinterpret_cast<const FT_Byte*>(memory->data()),
                                                         static_cast<FT_Long>(memory->size()), 0, &face) == 0;
    };
    FontFace face = nullptr;
    if (!openFace(face))
    {
        ErrorString("Failed to load font from memory", GetInstanceID());
        return;
    }
    std::string family = face->family_name != nullptr ? face->family_name : "Unreadeable font name.";
    // Name searches run in list order, so putting the family first makes them reach the faces
    // cached under that name before others.
    if (m_FontNames.empty() || m_FontNames.front() != family)
        m_FontNames.insert(m_FontNames.begin(), family);
    const int32_t style = FontStyleFromFreeTypeStyleFlags(static_cast<int32_t>(face->style_flags));
    m_FaceCache.Insert({family, style}, face, memory);
    if (style != 0)
    {
        // A bold or italic face also serves requests for the normal style.
        FontFace plain = nullptr;
        // This needs a face of its own, because the cache closes the face of each entry and a
        // shared one would be closed twice. If it fails to open, only the styled entry remains.
        if (openFace(plain))
            m_FaceCache.Insert({family, 0}, plain, memory);
    }
}

// Returns false, leaving both results untouched, for empty data, a size out of range, an
// unreadable font or one that is not scalable.
bool ReadFontDataMetrics(const std::vector<char>& data, int32_t pixelSize, float& ascent, float& lineSpacing)
{
    if (data.empty() || pixelSize < 1 || pixelSize > kMaxGlyphPixelSize)
        return false;
    // Tools read fonts without the class start-up: they get a library of their own for the read.
    FT_Library library = gLibrary;
    if (library == nullptr && vorna::FT_Init_FreeType(&library, kFontMemoryTemplate) != 0)
        return false;
    FT_Face face = nullptr;
    bool scalable = false;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(data.data()), static_cast<FT_Long>(data.size()),
                           0, &face) == 0)
    {
        scalable = FT_IS_SCALABLE(face) && face->units_per_EM != 0;
        if (scalable)
        {
            // Design units, not the hinted size metrics: the font's own proportions at any size.
            const double scale = static_cast<double>(pixelSize) / static_cast<double>(face->units_per_EM);
            ascent = static_cast<float>(face->ascender * scale);
            lineSpacing = static_cast<float>(face->height * scale);
        }
        FT_Done_Face(face);
    }
    // Only a library started for this read is shut down; the engine's own stays in use.
    if (library != gLibrary)
        vorna::FT_Done_FreeType(library);
    return scalable;
}

void ReadFontFileFaceInfo(const std::string& path, int32_t faceIndex, FontFileFaceInfo& info)
{
    const std::string baseName = StripPathExtension(LastPathComponent(path));
    bool faceFound = false;
    // The system table is asked first, by file name without directory and extension. If it knows
    // the file, its answer is final and the file is not opened, even when the face is not listed.
    if (LookupSystemFontInfo(baseName, faceIndex, info.familyName, info.styleName, info.styleFlags, info.faceFlags,
                             info.faceCount, faceFound))
    {
        info.found = faceFound;
        return;
    }
    info.found = false;
    FontFace face = nullptr;
    if (gLibrary == nullptr || FT_New_Face(gLibrary, path.c_str(), faceIndex, &face) != 0)
        return;
    // The count is filled in even for a face without a family name, so that the caller's loop can
    // go on to the next face of the file.
    info.faceCount = static_cast<int32_t>(face->num_faces);
    if (face->family_name != nullptr)
    {
        info.found = true;
        info.familyName = face->family_name;
        info.styleName = face->style_name != nullptr ? face->style_name : "";
        info.styleFlags = static_cast<int32_t>(face->style_flags);
        info.faceFlags = static_cast<int32_t>(face->face_flags);
    }
    FT_Done_Face(face);
}

void BuildInstalledFontFaces()
{
    gInstalledFaces = std::make_unique<InstalledFontFaces>();
    std::vector<std::string> files;
    CollectOSFontFiles(files);
    for (const std::string& file : files)
    {
        FontFileFaceInfo info;
        // ReadFontFileFaceInfo updates info.faceCount, so the loop's bound follows what the file
        // reports.
        for (int32_t faceIndex = 0; faceIndex < info.faceCount && faceIndex < kMaxFacesPerFile; ++faceIndex)
        {
            ReadFontFileFaceInfo(file, faceIndex, info);
            if (!info.found || (info.faceFlags & FT_FACE_FLAG_SCALABLE) == 0)
                continue;
            FontFaceKey key{info.familyName, FontStyleFromFreeTypeStyleFlags(info.styleFlags)};
            auto entry = gInstalledFaces->find(key);
            // Several faces can share a family and style bits, for instance "Light" and "Regular",
            // both with style 0. The first one found takes the key, and a later one replaces it
            // only if its style name is the canonical one, here "Regular".
            if (entry == gInstalledFaces->end())
                gInstalledFaces->emplace(key, std::make_pair(file, faceIndex));
            else if (entry->second != std::make_pair(file, faceIndex) &&
                     info.styleName == GetCanonicalStyleName(key.style))
                entry->second = {file, faceIndex};
        }
    }
}

void DestroyInstalledFontFaces() { gInstalledFaces.reset(); }
const InstalledFontFaces* GetInstalledFontFaces() { return gInstalledFaces.get(); }

FontFace FindFontFace(FontFaceCache& cache, const FontFaceKey& key, const std::vector<PPtr<Font>>& fallbackFonts)
{
    FontFace face = nullptr;
    // A cached null also ends the search here, so neither the fallback fonts nor the installed
    // files are tried again for this key.
    if (cache.Find(key, face))
        return face;
    for (const PPtr<Font>& reference : fallbackFonts)
    {
        Object* object = PPtrBase::Dereference(reference.GetInstanceID());
        if (object == nullptr || !object->IsDerivedFrom(Font::kClassID))
            continue;
        // The face stays owned by the fallback font's cache. Inserting it into this cache as well
        // would close it twice.
        if (static_cast<Font*>(object)->GetFaceCache().Find(key, face))
            return face;
    }
    if (gInstalledFaces == nullptr)
        BuildInstalledFontFaces();
    auto entry = gInstalledFaces->find(key);
    if (entry == gInstalledFaces->end() || entry->second.first.empty())
        return nullptr;
    face = nullptr;
    if (gLibrary == nullptr || FT_New_Face(gLibrary, entry->second.first.c_str(), entry->second.second, &face) != 0)
        face = nullptr;
    // A failed open is stored as null too. A key that is not installed returned above without
    // leaving an entry.
    cache.Insert(key, face);
    return face;
}

FontFace FindFontFaceForCharacter(FontFaceCache& cache, const FontFaceKey& key,
                                  const std::vector<PPtr<Font>>& fallbackFonts, uint32_t character)
{
    FontFace face = FindFontFace(cache, key, fallbackFonts);
    if (FaceHasCharacter(face, character))
        return face;
    if (key.style == 0)
        return nullptr;
    // The plain face of the family stands in for a missing style. RenderGlyph sees that it lacks
    // the style flags and slants or widens it.
    face = FindFontFace(cache, {key.familyName, 0}, fallbackFonts);
    return FaceHasCharacter(face, character) ? face : nullptr;
}

FontFace FindFontFaceForCharacterByNames(FontFaceCache& cache, const std::vector<std::string>& names,
                                         const std::vector<PPtr<Font>>& fallbackFonts, int32_t style,
                                         uint32_t character)
{
    for (const std::string& name : names)
    {
        if (FontFace face = FindFontFaceForCharacter(cache, {name, style}, fallbackFonts, character))
            return face;
        // Moves style words from the name into the style bits. "Arial Bold Italic" with style 0
        // becomes "Arial" with style 3, which matches how faces are keyed.
        std::string derived = name;
        int32_t derivedStyle = style;
        size_t at = derived.find(" Bold");
        if (at != std::string::npos)
        {
            derived.erase(at, 5);
            derivedStyle |= kStyleBold;
        }
        at = derived.find(" Italic");
        if (at != std::string::npos)
        {
            derived.erase(at, 7);
            derivedStyle |= kStyleItalic;
        }
        if (FontFace face = FindFontFaceForCharacter(cache, {derived, derivedStyle}, fallbackFonts, character))
            return face;
    }
    // These names come last, after each of the font's own names has failed in both forms.
    for (const std::string& name : GetFallbackFontNames())
        if (FontFace face = FindFontFaceForCharacter(cache, {name, style}, fallbackFonts, character))
            return face;
    return nullptr;
}

// Besides hinting, the flags carry the render mode in bits 16 to 19, which RenderGlyph extracts.
// FT_LOAD_TARGET_MONO yields 2, the monochrome mode; the other results yield 0, normal greyscale.
int32_t GetFreeTypeLoadFlags(int32_t renderingMode)
{
    switch (renderingMode)
    {
    case 0:
    case 3:
        return FT_LOAD_NO_HINTING;
    case 1:
        return FT_LOAD_DEFAULT;
    case 2:
        return FT_LOAD_TARGET_MONO;
    default:
        ErrorString("Unknown font rendering mode.");
        return FT_LOAD_NO_HINTING;
    }
}

bool Font::RenderGlyph(uint32_t character, int32_t size, int32_t style, RenderedGlyph& glyph)
{
    glyph = RenderedGlyph();
    if (size == 0)
        size = m_FontSize;
    // A size from a damaged file or a script must not make FreeType rasterise a giant bitmap.
    if (size <= 0 || size > kMaxGlyphPixelSize)
        return false;
    FontFace face = FindFontFaceForCharacterByNames(m_FaceCache, m_FontNames, m_FallbackFonts, style, character);
    if (face == nullptr)
    {
        Font* defaultFont = GetDefaultFont();
        if (defaultFont == nullptr)
            return false;
        // Searches this font's names again, but through the default font's cache and fallback
        // fonts. A face opened here is therefore owned by the default font.
        face = FindFontFaceForCharacterByNames(defaultFont->m_FaceCache, m_FontNames, defaultFont->m_FallbackFonts,
                                               style, character);
        if (face == nullptr)
            return false;
    }
    FT_Matrix transform;
    // The matrix is 16.16 fixed point: 0x14000 widens by 1.25 for bold, and 0x4000 shears by 0.25
    // for italic, so a point 8 pixels up moves 2 to the right. A face that already has the style
    // is left as it is.
    transform.xx = (style & kStyleBold) && !(face->style_flags & FT_STYLE_FLAG_BOLD) ? 0x14000 : 0x10000;
    transform.xy = (style & kStyleItalic) && !(face->style_flags & FT_STYLE_FLAG_ITALIC) ? 0x4000 : 0;
    transform.yx = 0;
    transform.yy = 0x10000;
    // Faces are cached and keep their transform, so it is set for each glyph, even when it is the
    // identity.
    FT_Set_Transform(face, &transform, nullptr);
    // Sizes are in 1/64 point, and at 72 dpi a point is one pixel: size 16 is passed as 1024. The
    // width of 0 means the same as the height.
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(static_cast<float>(size) * 64.0f), 72, 72) != 0)
        return false;
    const FT_UInt glyphIndex = FT_Get_Char_Index(face, character);
    if (glyphIndex == 0)
        return false;
    const int32_t loadFlags = GetFreeTypeLoadFlags(m_FontRenderingMode);
    if (FT_Load_Glyph(face, glyphIndex, loadFlags) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    // A glyph loaded from an embedded bitmap strike is already an image and needs no rendering.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, static_cast<FT_Render_Mode>((loadFlags >> 16) & 15)) != 0)
        return false;
    const FT_Bitmap* bitmap = &slot->bitmap;
    // Bottom-up rows (a negative pitch) are converted too, so that rows always run downwards.
    if (bitmap->pixel_mode != FT_PIXEL_MODE_GRAY || bitmap->pitch < 0)
    {
        if (!gSharedBitmapUsed)
        {
            FT_Bitmap_Init(&gSharedBitmap);
            gSharedBitmapUsed = true;
        }
        if (FT_Bitmap_Convert(gLibrary, bitmap, &gSharedBitmap, 4) != 0)
            return false;
        // Converted pixels hold grey levels from 0 to num_grays - 1 and are stretched to 0 to 255.
        // A monochrome glyph has 2 levels, so 1 becomes 255. The test for more than one level
        // avoids a division by zero.
        if (gSharedBitmap.num_grays != 256 && gSharedBitmap.num_grays > 1)
        {
            const float scale = 1.0f / static_cast<float>(gSharedBitmap.num_grays - 1);
            const size_t bytes = size_t(gSharedBitmap.rows) * size_t(gSharedBitmap.pitch);
            for (size_t i = 0; i < bytes; ++i)
                gSharedBitmap.buffer[i] =
                    static_cast<uint8_t>(static_cast<int>(float(gSharedBitmap.buffer[i]) * scale * 255.0f));
        }
        bitmap = &gSharedBitmap;
    }
    if (bitmap->width > uint32_t(2 * kMaxGlyphPixelSize) || bitmap->rows > uint32_t(2 * kMaxGlyphPixelSize))
        return false;
    glyph.width = static_cast<int32_t>(bitmap->width);
    glyph.rows = static_cast<int32_t>(bitmap->rows);
    glyph.pitch = bitmap->pitch;
    // The top is measured from the ascent line, with the height negative. Left 1, top 12, ascent
    // 15 and an 8 x 12 bitmap give (1, -3, 8, -12).
    glyph.vert = Rectf(static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top) - m_Ascent,
                       static_cast<float>(glyph.width), -static_cast<float>(glyph.rows));
    // The advance is in 1/64 pixel and is rounded to whole pixels: 611 is about 9.55 and becomes
    // 10. FreeType does not apply the transform to these metrics, so widened bold keeps the plain
    // advance.
    glyph.advance = std::floor(static_cast<float>(slot->metrics.horiAdvance) / 64.0f + 0.5f);
    // A blank glyph such as a space gets no pixels and returns false, yet its advance is set.
    // PlaceGlyph goes by these fields, not by the result.
    if (glyph.rows != 0 && glyph.width != 0)
        glyph.pixels = bitmap->buffer;
    return glyph.pixels != nullptr;
}

// The FreeType back end of dynamic fonts: the library started on the engine's allocator, the registry of
// installed faces, the face search by names, style, fallback fonts and fallback family names, and the
// rendering modes. Main thread only; the library, the shared bitmap and the registry are process-wide.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Text/FontFaceCache.h"

class Font;
struct FT_LibraryRec_;
struct FT_MemoryRec_;

// The engine's own start and stop of the FreeType library, in the engine's namespace so that they never
// take the place of the library's functions of the same names.
namespace vorna
{
// 0 on success; 7 when the memory record cannot be allocated; else FreeType's error.
int FT_Init_FreeType(FT_LibraryRec_** library, const FT_MemoryRec_& memoryTemplate);
int FT_Done_FreeType(FT_LibraryRec_* library);
} // namespace vorna

// The library the Font class start-up made, or null.
FT_LibraryRec_* GetFontLibrary();
// The memory record that routes FreeType's allocations to the engine allocator under the label "Font".
const FT_MemoryRec_& GetFontMemoryTemplate();

// Face index -> (path, face index) by (family, style).
using InstalledFontFaces = std::map<FontFaceKey, std::pair<std::string, int32_t>>;

struct FontFileFaceInfo
{
    bool found = false;
    std::string familyName;
    std::string styleName;
    int32_t styleFlags = 0;
    int32_t faceFlags = 0;
    int32_t faceCount = 1;
};

// The face's values from the system font table, else from FreeType. faceCount keeps its value when the
// file cannot be read.
void ReadFontFileFaceInfo(const std::string& path, int32_t faceIndex, FontFileFaceInfo& info);
// The first face of font data, scaled from its design units to `pixelSize`: the ascender and the line
// height (ascender, descender and line gap). False when the data holds no scalable face or the size is
// outside 1 to kMaxGlyphPixelSize. Works before the Font class start-up too (the content builder).
bool ReadFontDataMetrics(const std::vector<char>& data, int32_t pixelSize, float& ascent, float& lineSpacing);
void BuildInstalledFontFaces();
void DestroyInstalledFontFaces();
// Null until built.
const InstalledFontFaces* GetInstalledFontFaces();

// FontStyle bits of FreeType style flags (2 bold, 1 italic).
int32_t FontStyleFromFreeTypeStyleFlags(int32_t styleFlags);
const char* GetCanonicalStyleName(int32_t style);

FontFace FindFontFace(FontFaceCache& cache, const FontFaceKey& key, const std::vector<PPtr<Font>>& fallbackFonts);
FontFace FindFontFaceForCharacter(FontFaceCache& cache, const FontFaceKey& key,
                                  const std::vector<PPtr<Font>>& fallbackFonts, uint32_t character);
FontFace FindFontFaceForCharacterByNames(FontFaceCache& cache, const std::vector<std::string>& names,
                                         const std::vector<PPtr<Font>>& fallbackFonts, int32_t style,
                                         uint32_t character);

// Load flags of a rendering mode (the render mode is bits 16 to 19); an unknown mode logs
// "Unknown font rendering mode." and is taken as mode 0.
int32_t GetFreeTypeLoadFlags(int32_t renderingMode);
inline bool IsRenderableCharacter(uint32_t character) { return character > 31; }

// Largest pixel size a glyph is rendered at, and largest glyph bitmap side accepted.
constexpr int32_t kMaxGlyphPixelSize = 2048;

// Texture uploads of both OpenGL ES versions: format choice, 2D, sub-rectangle, cube and 3D uploads.
//
// Rules kept: uploads never read past the caller's data (a level ending beyond `dataSize` stops the upload, the
// levels before it stay); a sub-rectangle whose data is smaller than its texels is refused ("Texture data is smaller
// than the rectangle it updates"); on 2.0 a supported compressed rectangle goes through glCompressedTexSubImage2D
// and an unsupported one is decoded first; CPU-decoded levels are written in rows of the level's own width.

#include "Runtime/GLES/TextureUploadGLES.h"

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuMemory.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GLES/GLESObjects.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Textures/ImageView.h"
#include "Runtime/Textures/TextureDecompression.h"

namespace
{

// The 2.0 path accepts only the 2D value for a 2D upload, while the 3.0 path uses the 3D and cube
// values to pick a bind target and treats every other value as 2D.
const int32_t kDimension2D = 2;
const int32_t kDimension3D = 3;
const int32_t kDimensionCube = 4;

// Two colour-space values, 1 and 2, select the sRGB column of the tables below; every other value
// uploads as linear.
bool IsSRGB(int32_t colorSpace) { return colorSpace == 1 || colorSpace == 2; }

bool IsValid(TextureFormat format) { return format < kTexFormatCount; }

// The range test comes first because the format then indexes the caps array; a value of
// kTexFormatCount or more gives false without touching the array.
bool FormatSupported(TextureFormat format) { return IsValid(format) && gGraphicsCaps.supportsTextureFormat[format]; }

// ---- 2.0 table ----

struct FormatGLES20
{
    // A zero here means 2.0 has no GL format for the row, so ChooseUploadFormat has to turn to the
    // fallback.
    GLenum format;
    // Repeats the plain format where the row has no sRGB twin, so a caller can pick this column
    // without testing for zero. The 3.0 table differs: there a missing twin is 0.
    GLenum srgbFormat;
    // Zero for the compressed rows, since glCompressedTexImage2D takes no component type.
    GLenum type;
    TextureFormat fallback; // 0: none (falls back to RGBA32)
};

// Rows with a zero format and a fallback, such as 5 to 4, 8 to 3 and 9 to 1, are converted on the
// CPU before upload. A format without a row returns all zeros, which ends up as RGBA32. A fallback
// must itself have a GL format here, because the upload looks it up a second time and refuses a
// zero.
FormatGLES20 LookupGLES20(TextureFormat f)
{
    switch (f)
    {
    case 1:
        return {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 0};
    case 2:
        return {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0};
    case 3:
        return {GL_RGB, GL_SRGB_EXT, GL_UNSIGNED_BYTE, 0};
    case 4:
        return {GL_RGBA, GL_SRGB_ALPHA_EXT, GL_UNSIGNED_BYTE, 0};
    case 5:
        return {0, 0, 0, 4};
    case 6:
        // The OES half-float enum has a different value from the core 3.0 GL_HALF_FLOAT used in
        // the other table, so the two must not be swapped. Without support for the format, the
        // texture is converted to format 4.
        return {GL_RGBA, GL_SRGB_ALPHA_EXT, GL_HALF_FLOAT_OES, 4};
    case 7:
        return {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 0};
    case 8:
        return {0, 0, 0, 3};
    case 9:
        return {0, 0, 0, 1};
    case 10:
        return {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_SRGB_S3TC_DXT1_EXT, 0, 0};
    case 11:
        return {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT, 0, 0};
    case 12:
        return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT, 0, 0};
    case 13:
        return {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0};
    case 14:
        return {GL_BGRA_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 0};
    case 30:
        return {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0, 0};
    case 31:
        return {GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0, 0};
    case 32:
        return {GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0, 0};
    case 33:
        return {GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0, 0};
    case 34:
        return {GL_ETC1_RGB8_OES, GL_ETC1_RGB8_OES, 0, 0};
    case 35:
        return {GL_ATC_RGB_AMD, GL_ATC_RGB_AMD, 0, 0};
    case 36:
        return {GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD, GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD, 0, 0};
    default:
        return {0, 0, 0, 0};
    }
}

// Covers more than the table has rows for: 38 to 59 have no 2.0 entry, yet must count as
// compressed so that ChooseUploadFormat sends them to the decoder and not to the pixel converter.
// Format 37 is left out, being plain BGRA in the 3.0 table.
bool IsCompressedGLES20(TextureFormat f)
{
    return (f >= 10 && f <= 12) || (f >= 30 && f <= 36) || (f >= 38 && f <= 59);
}

// ---- 3.0 table ----

enum FormatKind
{
    // The kind tells how the other fields of a row are to be read: a converted row fills in only
    // its target, and a compressed row only its internal formats.
    kKindNone = 0,
    kKindUncompressed = 1,
    kKindConverted = 2,
    kKindCompressed = 3,
};

struct FormatGLES30
{
    int kind;
    GLenum internal;
    GLenum srgbInternal; // 0: none
    GLenum format;
    GLenum type;
    // Set only for converted rows. The GL enums of such a row are zero, so the upload must look up
    // the target's own row: format 5 has target 4, whose row gives GL_RGBA8, GL_RGBA and
    // GL_UNSIGNED_BYTE.
    TextureFormat target;
};

// Formats 48 to 53 and 54 to 59 are two runs over the same six block sizes, so the remainder picks
// the entry: 55 gives (55 - 48) % 6 = 1, the 5x5 blocks. The caller must have checked the range 48
// to 59 first.
GLenum ASTCFormat(TextureFormat f)
{
    static const GLenum kASTC[6] = {GL_COMPRESSED_RGBA_ASTC_4x4_KHR,   GL_COMPRESSED_RGBA_ASTC_5x5_KHR,
                                    GL_COMPRESSED_RGBA_ASTC_6x6_KHR,   GL_COMPRESSED_RGBA_ASTC_8x8_KHR,
                                    GL_COMPRESSED_RGBA_ASTC_10x10_KHR, GL_COMPRESSED_RGBA_ASTC_12x12_KHR};
    return kASTC[(f - 48) % 6];
}

// The 3.0 counterpart of LookupGLES20, mostly with sized internal formats. An unknown format
// returns kKindNone with zero enums.
FormatGLES30 LookupGLES30(TextureFormat f)
{
    switch (f)
    {
    // ES 3.0 has no sized alpha-only format of this kind, so the unsized GL_ALPHA serves as both
    // internal format and format, a pair that core 3.0 still accepts. Format 9 does the same with
    // GL_LUMINANCE_ALPHA.
    case 1:
        return {kKindUncompressed, GL_ALPHA, 0, GL_ALPHA, GL_UNSIGNED_BYTE, 0};
    case 2:
        return {kKindUncompressed, GL_RGBA4, 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0};
    case 3:
        return {kKindUncompressed, GL_RGB8, GL_SRGB8, GL_RGB, GL_UNSIGNED_BYTE, 0};
    case 4:
        return {kKindUncompressed, GL_RGBA8, GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE, 0};
    case 5:
        return {kKindConverted, 0, 0, 0, 0, 4};
    case 6:
        return {kKindUncompressed, GL_RGBA16F, 0, GL_RGBA, GL_HALF_FLOAT, 0};
    case 7:
        return {kKindUncompressed, GL_RGB565, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 0};
    case 8:
        return {kKindConverted, 0, 0, 0, 0, 3};
    case 9:
        return {kKindUncompressed, GL_LUMINANCE_ALPHA, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 0};
    case 10:
        return {kKindCompressed, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_SRGB_S3TC_DXT1_EXT, 0, 0, 0};
    case 11:
        return {kKindCompressed, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT, 0, 0, 0};
    case 12:
        return {kKindCompressed, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT, 0, 0, 0};
    case 13:
        return {kKindUncompressed, GL_RGBA4, 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0};
    case 30:
        return {kKindCompressed, GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0, 0, 0, 0};
    case 31:
        return {kKindCompressed, GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0, 0, 0, 0};
    case 32:
        return {kKindCompressed, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0, 0, 0, 0};
    case 33:
        return {kKindCompressed, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0, 0, 0, 0};
    // ETC2 decoders read ETC1 blocks unchanged, so ETC1 data goes up under the ETC2 name, which is
    // core in 3.0 and needs no extension.
    case 34:
        return {kKindCompressed, GL_COMPRESSED_RGB8_ETC2, 0, 0, 0, 0};
    case 35:
        return {kKindCompressed, GL_ATC_RGB_AMD, 0, 0, 0, 0};
    case 36:
        return {kKindCompressed, GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD, 0, 0, 0, 0};
    case 37:
        return {kKindUncompressed, GL_BGRA_EXT, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 0};
    case 41:
        return {kKindCompressed, GL_COMPRESSED_R11_EAC, 0, 0, 0, 0};
    case 42:
        return {kKindCompressed, GL_COMPRESSED_SIGNED_R11_EAC, 0, 0, 0, 0};
    case 43:
        return {kKindCompressed, GL_COMPRESSED_RG11_EAC, 0, 0, 0, 0};
    case 44:
        return {kKindCompressed, GL_COMPRESSED_SIGNED_RG11_EAC, 0, 0, 0, 0};
    case 45:
        return {kKindCompressed, GL_COMPRESSED_RGB8_ETC2, 0, 0, 0, 0};
    case 46:
        return {kKindCompressed, GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, 0, 0, 0, 0};
    case 47:
        return {kKindCompressed, GL_COMPRESSED_RGBA8_ETC2_EAC, 0, 0, 0, 0};
    default:
        if (f >= 48 && f <= 59)
            return {kKindCompressed, ASTCFormat(f), 0, 0, 0, 0};
        return {kKindNone, 0, 0, 0, 0, 0};
    }
}

// Agrees with the compressed rows of LookupGLES30; a format added to one must be added to the
// other, or it would take the wrong upload path. Format 37 lies between the ranges because it is
// uncompressed BGRA.
bool IsCompressedGLES30(TextureFormat f)
{
    return (f >= 10 && f <= 12) || (f >= 30 && f <= 36) || (f >= 41 && f <= 59);
}

// Halves once per level and stops at 1, so the short side of a long texture stays valid: 5 gives
// 5, 2, 1, 1 for levels 0 to 3.
int32_t LevelSize(int32_t size, int32_t level) { return std::max(size >> level, 1); }

// Rounds up to whole 4-texel blocks: 5 + 3 = 8 stays 8, 4 + 3 = 7 is masked to 4, and 1 becomes 4.
int32_t PadTo4(int32_t v) { return (v + 3) & ~3; }

// A compressed level decoded to RGBA32 rows of the level's own width in a buffer of at least 4 x 4 texels.
// Returns false when the decoder knows no such format or the data is short; the buffer is then zeroed.
bool DecompressLevel(TextureFormat format, const uint8_t* src, size_t srcSize, int32_t width, int32_t height,
                     std::vector<uint8_t>& buffer)
{
    // Room for whole blocks even when the level is smaller: 5 x 3 texels take 8 x 4 x 4 = 128
    // bytes. The casts come before the products so that large levels are not multiplied in 32-bit
    // int.
    const size_t bytes = size_t(PadTo4(width)) * size_t(PadTo4(height)) * 4;
    // The buffer grows and never shrinks, so one buffer serves a whole mip chain and is normally
    // allocated only for the first, largest level. Its size can therefore exceed the current
    // level's.
    if (buffer.size() < bytes)
        buffer.resize(bytes);
    // A reused buffer still holds the previous level; clearing the part in use keeps those texels
    // from being uploaded if decoding fails.
    std::fill(buffer.begin(), buffer.begin() + bytes, uint8_t(0));
    return DecompressTextureData(format, width, height, src, srcSize, width, height, buffer.data());
}

// Converts width x height texels of the source format into the target format.
void ConvertLevel(TextureFormat from, TextureFormat to, const uint8_t* src, int32_t width, int32_t height,
                  std::vector<uint8_t>& buffer)
{
    // Sized by the target format, not the source, as the two may differ in bytes per texel. Like
    // DecompressLevel, it only grows the buffer, so callers must take the byte count from the
    // format and not from buffer.size().
    const size_t bytes = CalculateImageSize(width, height, to);
    if (buffer.size() < bytes)
        buffer.resize(bytes);
    // The view takes a mutable pointer, hence the cast; this view is used only as the source of
    // the blit.
    ImageView source(width, height, GetRowBytesFromWidthAndFormat(width, from), from, const_cast<uint8_t*>(src));
    ImageView destination(width, height, GetRowBytesFromWidthAndFormat(width, to), to, buffer.data());
    destination.BlitImage(source);
}

// Leaves texture unit 0 active and the texture bound there, which the glTex calls that follow rely
// on.
void BindForUpload(GLenum target, uint32_t name)
{
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(target, name);
    // Rows are passed tightly packed. With GL's default alignment of 4, a 3-texel RGB row of 9
    // bytes would be read as 12, which would skew the image and run past the data.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

// Drops the old entry before adding the new one, so uploading a texture again replaces its size in
// the accounting. The texture needs its GL name by now, since the entry is keyed by it.
void RegisterTextureMemory(TextureID texture, size_t size)
{
    const uint32_t name = GetGLESTextureName(texture);
    UnregisterGpuMemory(name, kGpuTextureMemory);
    RegisterGpuMemory(name, size, nullptr, kGpuTextureMemory);
}

// Distinct from every real level size, zero included, so an upload callback can report failure
// through the same return value as its byte count.
const size_t kStopUpload = SIZE_MAX;

// Walks the six faces (data of face i at i x faceDataSize) and their levels; upload(target, level, source,
// sourceSize, size) gives the bytes to register, or kStopUpload to end that face. Returns the sum.
template <typename UploadLevel>
size_t UploadCubeFaces(const uint8_t* data, int32_t dataSize, int32_t faceDataSize, int32_t size, TextureFormat format,
                       int32_t mipCount, UploadLevel upload)
{
    size_t total = 0;
    for (int32_t face = 0; face < 6; ++face)
    {
        // Each face starts from its own fixed offset and not from where the last one ended, so a
        // face that stopped early does not shift the next: with faceDataSize 1000, face 2 always
        // starts at byte 2000.
        size_t offset = size_t(face) * size_t(faceDataSize);
        for (int32_t i = 0; i < mipCount; ++i)
        {
            const int32_t s = LevelSize(size, i);
            const size_t levelSize = CalculateImageSize(s, s, format);
            // Levels past the caller's data are not read.
            if (dataSize >= 0 && offset + levelSize > size_t(dataSize))
                break;
            // GL numbers the six face targets consecutively from positive X, so the data must come
            // in the order +X, -X, +Y, -Y, +Z, -Z.
            const size_t registered =
                upload(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), i, data + offset, levelSize, s);
            if (registered == kStopUpload)
                break;
            // The source advances by the size in the caller's format, while the total takes the
            // size the callback reports, which can differ after decoding or conversion.
            offset += levelSize;
            total += registered;
        }
    }
    return total;
}

// A sub-rectangle's data must hold all its texels (whole blocks for compressed formats); otherwise the
// upload is refused with an error rather than read past the caller's memory.
bool RectangleDataComplete(int32_t dataSize, int32_t width, int32_t height, TextureFormat format)
{
    // The negative test must precede the cast, since -1 as uint32_t is 4294967295 and would pass
    // as plenty of data. So a negative size is refused here, unlike in the whole-level uploads,
    // where it means unchecked.
    if (width <= 0 || height <= 0 || dataSize < 0 || uint32_t(dataSize) < CalculateImageSize(width, height, format))
    {
        ErrorString("Texture data is smaller than the rectangle it updates");
        return false;
    }
    return true;
}

// A compressed rectangle's whole blocks decoded into tight RGBA32 rows of the rectangle's width (a zeroed
// buffer of the padded size).
void DecompressRectangle(TextureFormat format, const uint8_t* data, int32_t dataSize, int32_t width, int32_t height,
                         std::vector<uint8_t>& buffer)
{
    // The decoder gets the padded size for the blocks and the real size for the output rows. A 6 x
    // 6 rectangle decodes from 8 x 8 texels of blocks into rows of 6 x 4 = 24 bytes; 144 of the
    // buffer's 256 bytes are then used.
    const int32_t w = PadTo4(width);
    const int32_t h = PadTo4(height);
    const size_t bytes = size_t(w) * size_t(h) * 4;
    buffer.assign(bytes, 0);
    // A failure is only reported: the caller still uploads the buffer.
    if (!DecompressTextureData(format, w, h, data, size_t(std::max(dataSize, 0)), width, height, buffer.data()))
        ErrorString("Decompressing texture data failed!");
}

} // namespace

// The id map stores a pointer to the texture's record as an integer. Returns 0, which GL never
// hands out as a texture name, when the id has no record.
uint32_t GetGLESTextureName(TextureID texture)
{
    const intptr_t record = TextureIdMapQuery(texture);
    return record ? uint32_t(reinterpret_cast<const GLESTextureRecord*>(record)->name) : 0;
}

// Makes the GL name and its record on first use, so an upload needs no separate create step. The
// record belongs to the id map's entry until DeleteGLESTexture frees it.
uint32_t EnsureGLESTextureName(TextureID texture)
{
    if (const uint32_t name = GetGLESTextureName(texture))
        return name;
    GLuint name = 0;
    glGenTextures(1, &name);
    GLESTextureRecord* record = VORNA_NEW(GLESTextureRecord, VORNA_MEMLABEL(GfxDevice));
    record->dimension = 0;
    record->name = int32_t(name);
    TextureIdMapInsert(texture, reinterpret_cast<intptr_t>(record));
    return name;
}

// Points the id at a name made elsewhere. An existing record is changed in place, so the map entry
// stays as it is; the GL texture it named before is not deleted here.
void SetGLESTextureName(TextureID texture, uint32_t name)
{
    if (const intptr_t existing = TextureIdMapQuery(texture))
    {
        reinterpret_cast<GLESTextureRecord*>(existing)->name = int32_t(name);
        return;
    }
    GLESTextureRecord* record = VORNA_NEW(GLESTextureRecord, VORNA_MEMLABEL(GfxDevice));
    record->dimension = 0;
    record->name = int32_t(name);
    TextureIdMapInsert(texture, reinterpret_cast<intptr_t>(record));
}

// Does nothing for an id without a record, so a second delete of the same id is harmless.
void DeleteGLESTexture(TextureID texture)
{
    const intptr_t recordValue = TextureIdMapQuery(texture);
    if (!recordValue)
        return;
    GLESTextureRecord* record = reinterpret_cast<GLESTextureRecord*>(recordValue);
    GLuint name = GLuint(record->name);
    // Comes before glDeleteTextures, because GL may hand the freed name to a new texture, whose
    // accounting would then be mixed with this one's.
    UnregisterGpuMemory(name, kGpuTextureMemory);
    glDeleteTextures(1, &name);
    // The map entry goes before the record is freed, so no lookup can find a dangling pointer.
    TextureIdMapRemove(texture);
    DeleteGLESObject(record);
}

// ---------------- OpenGL ES 2.0 ----------------

UploadFormatChoice ChooseUploadFormat(TextureFormat format)
{
    // Decides for a whole 2.0 upload what goes to GL and what the CPU does first. Format 5 gives
    // upload format 4 and a conversion; format 34 without device support gives RGBA32 and a
    // decode; a supported format with a GL entry passes through untouched.
    const FormatGLES20 entry = LookupGLES20(format);
    const bool compressed = IsCompressedGLES20(format);
    // Both tests are needed: a table row only says that a GL enum exists, while the caps say
    // whether this device takes it.
    if (entry.format != 0 && FormatSupported(format))
        return {format, compressed, false};
    // Reached by compressed and uncompressed formats alike: mustDecompress tells the decoder's
    // work from the pixel converter's. The upload itself is then never a compressed one.
    UploadFormatChoice choice{entry.fallback != 0 ? entry.fallback : TextureFormat(kTexFormatRGBA32), false,
                              compressed};
    if (compressed)
    {
        // Stays null for the compressed formats without a 2.0 row, which are then decoded without
        // a warning.
        const char* family = nullptr;
        if (format >= 30 && format <= 33)
            family = "PVRTC";
        else if (format >= 10 && format <= 12)
            family = "DXT";
        else if (format == 34)
            family = "ETC";
        else if (format == 35 || format == 36)
            family = "ATC";
        if (family)
            LogToConsole("WARNING: %s texture format is not supported, decompressing texture\n", family);
    }
    return choice;
}

namespace
{

// One level of a 2.0 upload onto target; false when the upload format has no GL format.
bool UploadLevelGLES20(GLenum target, int32_t level, TextureFormat format, const UploadFormatChoice& choice,
                       const uint8_t* src, size_t srcSize, int32_t width, int32_t height, bool srgb,
                       std::vector<uint8_t>& buffer)
{
    // Points at the caller's data until a decode or conversion redirects it to the buffer, so a
    // natively supported level is uploaded without a copy.
    const uint8_t* pixels = src;
    if (choice.mustDecompress)
    {
        DecompressLevel(format, src, srcSize, width, height, buffer);
        if (format == kTexFormatDXT3 || format == kTexFormatDXT5)
        {
            LogToConsole("swapping DXT channels\n");
            for (size_t i = 0; i + 4 <= size_t(width) * size_t(height) * 4; i += 4)
                std::reverse(buffer.begin() + i, buffer.begin() + i + 4);
        }
        pixels = buffer.data();
    }
    else if (choice.uploadFormat != format)
    {
        ConvertLevel(format, choice.uploadFormat, src, width, height, buffer);
        pixels = buffer.data();
    }
    // Looks up the chosen upload format, not the source format, since after a decode or conversion
    // the pixels are no longer in the latter.
    const FormatGLES20 entry = LookupGLES20(choice.uploadFormat);
    if (entry.format == 0)
    {
        ErrorString("Format not supported: " + std::to_string(choice.uploadFormat) + "!");
        return false;
    }
    // On 2.0 the format and internal format must match, so for most formats the sRGB enum is
    // passed as both.
    const GLenum glFormat = srgb ? entry.srgbFormat : entry.format;
    if (choice.isCompressedUpload)
    {
        glCompressedTexImage2D(target, level, glFormat, width, height, 0,
                               GLsizei(CalculateImageSize(width, height, format)), pixels);
    }
    else
    {
        const GLenum internal = choice.uploadFormat == kTexFormatBGRA32 ? GLenum(GL_RGBA) : glFormat;
        glTexImage2D(target, level, GLint(internal), width, height, 0, glFormat, entry.type, pixels);
    }
    return true;
}

} // namespace

void UploadTexture2DGLES20(TextureID texture, int32_t dimension, const uint8_t* data, int32_t dataSize, int32_t width,
                           int32_t height, TextureFormat format, int32_t mipCount, uint32_t, int32_t skipMipLevels,
                           int32_t colorSpace)
{
    if (dimension != kDimension2D)
    {
        ErrorString("Incorrect texture dimension! (dimension = " + std::to_string(dimension) + ")");
        return;
    }
    const UploadFormatChoice choice = ChooseUploadFormat(format);
    UnregisterGpuMemory(GetGLESTextureName(texture), kGpuTextureMemory);
    BindForUpload(GL_TEXTURE_2D, EnsureGLESTextureName(texture));
    // Core 2.0 has no maximum mip level parameter; it comes from an extension, so setting it
    // without the capability would raise a GL error.
    if (gGraphicsCaps.hasMipMaxLevel)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL_APPLE, mipCount - 1);

    // Keeps at least the last level whatever the caller asks: with 3 levels and skipMipLevels 5,
    // skip is 2 and level 2 is still uploaded.
    const int32_t skip = std::min(skipMipLevels, mipCount - 1);
    std::vector<uint8_t> buffer;
    size_t offset = 0;
    size_t total = 0;
    int32_t skipped = 0;
    for (int32_t i = 0; i < mipCount; ++i)
    {
        const int32_t w = LevelSize(width, i);
        const int32_t h = LevelSize(height, i);
        const size_t levelSize = CalculateImageSize(w, h, format);
        // Levels past the caller's data are not read.
        if (dataSize >= 0 && offset + levelSize > size_t(dataSize))
            break;
        const uint8_t* src = data + offset;
        // Advances before the skip test, because a level that is not uploaded still takes up its
        // bytes in the data.
        offset += levelSize;
        total += levelSize;
        // Levels too large for the device are dropped like those the caller skips. The GL level is
        // then i - skipped: with a limit of 2048, level 1 of a 4096 texture becomes GL level 0,
        // and the chain still starts at 0 without a gap.
        if (i < skip || w > gGraphicsCaps.maxTextureSize || h > gGraphicsCaps.maxTextureSize)
        {
            ++skipped;
            continue;
        }
        if (!UploadLevelGLES20(GL_TEXTURE_2D, i - skipped, format, choice, src, levelSize, w, h, IsSRGB(colorSpace),
                               buffer))
            break;
    }
    RegisterTextureMemory(texture, total);
}

void UploadTextureSubData2DGLES20(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t mipLevel, int32_t x,
                                  int32_t y, int32_t width, int32_t height, TextureFormat format, int32_t colorSpace)
{
    const uint32_t name = GetGLESTextureName(texture);
    // An update needs a texture that already has storage, so an id without a name is left alone
    // and none is made.
    if (name == 0 || !RectangleDataComplete(dataSize, width, height, format))
        return;
    BindForUpload(GL_TEXTURE_2D, name);
    const UploadFormatChoice choice = ChooseUploadFormat(format);
    // Taken from the upload format so that the update passes the same GL format and type as the
    // full upload did; both go through ChooseUploadFormat and reach the same choice.
    const FormatGLES20 entry = LookupGLES20(choice.uploadFormat);
    const GLenum glFormat = IsSRGB(colorSpace) ? entry.srgbFormat : entry.format;
    if (choice.isCompressedUpload)
    {
        glCompressedTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, glFormat, dataSize, data);
        return;
    }
    std::vector<uint8_t> buffer;
    const uint8_t* pixels = data;
    if (choice.mustDecompress)
    {
        DecompressRectangle(format, data, dataSize, width, height, buffer);
        pixels = buffer.data();
    }
    else if (choice.uploadFormat != format)
    {
        ConvertLevel(format, choice.uploadFormat, data, width, height, buffer);
        pixels = buffer.data();
    }
    glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, glFormat, entry.type, pixels);
}

void UploadTextureCubeGLES20(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t faceDataSize,
                             int32_t size, TextureFormat format, int32_t mipCount, uint32_t, int32_t colorSpace)
{
    const UploadFormatChoice choice = ChooseUploadFormat(format);
    UnregisterGpuMemory(GetGLESTextureName(texture), kGpuTextureMemory);
    BindForUpload(GL_TEXTURE_CUBE_MAP, EnsureGLESTextureName(texture));
    std::vector<uint8_t> buffer;
    // The callback turns a false from UploadLevelGLES20 into kStopUpload, which ends the face;
    // otherwise it registers the level's size in the source format. The buffer is shared by all
    // faces and levels.
    const size_t total = UploadCubeFaces(
        data, dataSize, faceDataSize, size, format, mipCount,
        [&](GLenum target, int32_t level, const uint8_t* src, size_t levelSize, int32_t s)
        {
            return UploadLevelGLES20(target, level, format, choice, src, levelSize, s, s, IsSRGB(colorSpace), buffer)
                       ? levelSize
                       : kStopUpload;
        });
    RegisterTextureMemory(texture, total);
}

void UploadTexture3DGLES20(TextureID, const uint8_t*, int32_t, int32_t, int32_t, int32_t, TextureFormat, int32_t,
                           uint32_t)
{
    // Core 2.0 has no 3D textures, so the call only reports an error and creates neither a name
    // nor storage.
    ErrorString("3D textures are not supported by OpenGLES!");
}

// ---------------- OpenGL ES 3.0 ----------------

const char* CompressedFamilyNameGLES30(TextureFormat f)
{
    if (f >= 30 && f <= 33)
        return "PVRTC";
    if (f >= 10 && f <= 12)
        return "DXT";
    if (f == 34)
        return "ETC1";
    if (f == 35 || f == 36)
        return "ATC";
    if (f >= 45 && f <= 47)
        return "ETC2";
    if (f >= 41 && f <= 44)
        return "EAC";
    return "UNKNOWN";
}

namespace
{

enum UploadPath
{
    kPathNative,
    kPathNativeCompressed,
    kPathDecompress,
    kPathConvert,
};

// Runs once per upload call and not per level, so a texture with many mips logs its warning a
// single time.
UploadPath ClassifyGLES30(TextureFormat format)
{
    if (IsCompressedGLES30(format))
    {
        if (FormatSupported(format))
            return kPathNativeCompressed;
        LogToConsole("WARNING: %s compressed texture format not supported, decompressing!\n",
                     CompressedFamilyNameGLES30(format));
        return kPathDecompress;
    }
    const FormatGLES30 entry = LookupGLES30(format);
    if (entry.kind == kKindConverted)
    {
        // A conversion at upload is the device's ordinary path for the format (a terrain's alpha maps are
        // ARGB32 on every device): a note for the developer, left out of the brief console.
        if (ConsoleFormIsFull())
            LogToConsole("WARNING: no native support for texture format %d, converting to %d!\n", int(format),
                         int(entry.target));
        return kPathConvert;
    }
    return kPathNative;
}

GLenum InternalGLES30(const FormatGLES30& entry, bool srgb)
{
    // A row without an sRGB twin falls back to its linear format, so an sRGB request still gets a
    // valid enum.
    return srgb && entry.srgbInternal != 0 ? entry.srgbInternal : entry.internal;
}

// One level of a 3.0 2D or cube upload; returns the bytes the GL level holds.
size_t UploadLevelGLES30(GLenum target, int32_t level, TextureFormat format, UploadPath path, const uint8_t* src,
                         size_t srcSize, int32_t width, int32_t height, bool srgb, std::vector<uint8_t>& buffer)
{
    const FormatGLES30 entry = LookupGLES30(format);
    switch (path)
    {
    case kPathDecompress:
        if (!DecompressLevel(format, src, srcSize, width, height, buffer))
            ErrorString("Decompressing level " + std::to_string(level) + " failed!");
        // Decoded rows are as wide as the level, not the padded width, so GL is given the plain
        // width even though the buffer may be larger. Decoded colours keep their sRGB meaning
        // through GL_SRGB8_ALPHA8.
        glTexImage2D(target, level, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     buffer.data());
        return size_t(PadTo4(width)) * size_t(PadTo4(height)) * 4;
    case kPathNativeCompressed:
        glCompressedTexImage2D(target, level, InternalGLES30(entry, srgb), width, height, 0, GLsizei(srcSize), src);
        return srcSize;
    case kPathConvert:
    {
        // The source row of a converted format holds no GL enums, so all of them, the sRGB choice
        // included, come from the target's row.
        const FormatGLES30 to = LookupGLES30(entry.target);
        ConvertLevel(format, entry.target, src, width, height, buffer);
        glTexImage2D(target, level, GLint(InternalGLES30(to, srgb)), width, height, 0, to.format, to.type,
                     buffer.data());
        return CalculateImageSize(width, height, entry.target);
    }
    case kPathNative:
    default:
        glTexImage2D(target, level, GLint(InternalGLES30(entry, srgb)), width, height, 0, entry.format, entry.type,
                     src);
        return srcSize;
    }
}

} // namespace

void UploadTexture2DGLES30(TextureID texture, int32_t dimension, const uint8_t* data, int32_t dataSize, int32_t width,
                           int32_t height, TextureFormat format, int32_t mipCount, uint32_t, int32_t skipMipLevels,
                           int32_t colorSpace)
{
    const UploadPath path = ClassifyGLES30(format);
    const GLenum target = dimension == kDimension3D     ? GL_TEXTURE_3D
                          : dimension == kDimensionCube ? GL_TEXTURE_CUBE_MAP
                                                        : GL_TEXTURE_2D;
    BindForUpload(target, EnsureGLESTextureName(texture));
    size_t offset = 0;
    // A negative count is treated as no skipping. Unlike on 2.0, no level is held back: a count of
    // mipCount or more uploads nothing.
    const int32_t skip = std::max(skipMipLevels, 0);
    // The data still begins with the skipped levels, so their sizes are added up to find the first
    // one kept. For 8 x 8 RGBA32 with two skipped, that is 256 + 64 = 320 bytes.
    for (int32_t i = 0; i < skip && i < mipCount; ++i)
        offset += CalculateImageSize(LevelSize(width, i), LevelSize(height, i), format);

    std::vector<uint8_t> buffer;
    size_t total = 0;
    int32_t uploaded = 0;
    for (int32_t i = skip; i < mipCount; ++i)
    {
        const int32_t w = LevelSize(width, i);
        const int32_t h = LevelSize(height, i);
        const size_t levelSize = CalculateImageSize(w, h, format);
        // Levels past the caller's data are not read.
        if (dataSize >= 0 && offset + levelSize > size_t(dataSize))
            break;
        // Uses the running count as GL level, so the first level kept becomes level 0.
        total += UploadLevelGLES30(GL_TEXTURE_2D, uploaded, format, path, data + offset, levelSize, w, h,
                                   IsSRGB(colorSpace), buffer);
        offset += levelSize;
        ++uploaded;
    }
    // Limits sampling to the levels really uploaded; a level missing from the range would leave
    // the texture incomplete. With 10 levels, 2 skipped and all data present, uploaded is 8 and
    // the maximum is 7. When nothing was uploaded the clamp gives 0 and not -1, which GL rejects.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, std::max(uploaded - 1, 0));
    RegisterTextureMemory(texture, total);
}

void UploadTextureSubData2DGLES30(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t mipLevel, int32_t x,
                                  int32_t y, int32_t width, int32_t height, TextureFormat format, int32_t colorSpace)
{
    if (!RectangleDataComplete(dataSize, width, height, format))
        return;
    const UploadPath path = ClassifyGLES30(format);
    BindForUpload(GL_TEXTURE_2D, EnsureGLESTextureName(texture));
    const FormatGLES30 entry = LookupGLES30(format);
    std::vector<uint8_t> buffer;
    switch (path)
    {
    case kPathNativeCompressed:
        // GL requires the format of a compressed update to match the one the level was created
        // with, so the colour space passed here must be the one used for the full upload.
        glCompressedTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height,
                                  InternalGLES30(entry, IsSRGB(colorSpace)), dataSize, data);
        break;
    // The full upload stored such a texture as RGBA texels, so the update is decoded to RGBA as
    // well.
    case kPathDecompress:
        DecompressRectangle(format, data, dataSize, width, height, buffer);
        glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());
        break;
    case kPathConvert:
    {
        const FormatGLES30 to = LookupGLES30(entry.target);
        ConvertLevel(format, entry.target, data, width, height, buffer);
        glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, to.format, to.type, buffer.data());
        break;
    }
    case kPathNative:
    default:
        glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, entry.format, entry.type, data);
        break;
    }
}

void UploadTextureCubeGLES30(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t faceDataSize,
                             int32_t size, TextureFormat format, int32_t mipCount, uint32_t, int32_t colorSpace)
{
    const UploadPath path = ClassifyGLES30(format);
    BindForUpload(GL_TEXTURE_CUBE_MAP, EnsureGLESTextureName(texture));
    std::vector<uint8_t> buffer;
    // UploadLevelGLES30 never returns kStopUpload, so here a face ends early only when the data
    // runs out.
    const size_t total = UploadCubeFaces(
        data, dataSize, faceDataSize, size, format, mipCount,
        [&](GLenum target, int32_t level, const uint8_t* src, size_t levelSize, int32_t s)
        { return UploadLevelGLES30(target, level, format, path, src, levelSize, s, s, IsSRGB(colorSpace), buffer); });
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, std::max(mipCount - 1, 0));
    RegisterTextureMemory(texture, total);
}

void UploadTexture3DGLES30(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t width, int32_t height,
                           int32_t depth, TextureFormat format, int32_t mipCount, uint32_t)
{
    BindForUpload(GL_TEXTURE_3D, EnsureGLESTextureName(texture));
    if (IsCompressedGLES30(format))
    {
        // Refused after the bind, so the id already has a GL name by then, but no storage.
        ErrorString("Compressed 3D textures are not supported!");
        return;
    }
    const FormatGLES30 entry = LookupGLES30(format);
    const bool convert = entry.kind == kKindConverted;
    if (convert && ConsoleFormIsFull())
        LogToConsole("WARNING: no native support for texture format %d, converting to %d!\n", int(format),
                     int(entry.target));
    // Resolves the GL enums once for all levels. There is no colour-space parameter, and the
    // upload uses the linear internal format.
    const FormatGLES30 upload = convert ? LookupGLES30(entry.target) : entry;
    std::vector<uint8_t> buffer;
    std::vector<uint8_t> slice;
    size_t offset = 0;
    size_t total = 0;
    for (int32_t i = 0; i < mipCount; ++i)
    {
        const int32_t w = LevelSize(width, i);
        const int32_t h = LevelSize(height, i);
        // Depth halves along with width and height, as GL requires for 3D textures; a 16 x 16 x 4
        // volume has levels of depth 4, 2, 1, 1 and 1.
        const int32_t d = LevelSize(depth, i);
        const size_t sliceSize = CalculateImageSize(w, h, format);
        const size_t levelSize = sliceSize * size_t(d);
        if (dataSize >= 0 && offset + levelSize > size_t(dataSize))
            break;
        const uint8_t* pixels = data + offset;
        size_t uploadedSize = levelSize;
        if (convert)
        {
            const size_t targetSlice = CalculateImageSize(w, h, entry.target);
            buffer.resize(targetSlice * size_t(d));
            for (int32_t z = 0; z < d; ++z)
            {
                // ConvertLevel works on 2D images, so each depth slice is converted alone and then
                // copied to its place. Source and target slices are stepped by their own sizes,
                // which can differ.
                ConvertLevel(format, entry.target, pixels + size_t(z) * sliceSize, w, h, slice);
                std::memcpy(buffer.data() + size_t(z) * targetSlice, slice.data(), targetSlice);
            }
            pixels = buffer.data();
            uploadedSize = targetSlice * size_t(d);
        }
        glTexImage3D(GL_TEXTURE_3D, i, GLint(upload.internal), w, h, d, 0, upload.format, upload.type, pixels);
        // The offset follows the caller's data and the total what GL received; after a conversion
        // the two differ, and mixing them up would misplace the next level.
        offset += levelSize;
        total += uploadedSize;
    }
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAX_LEVEL, std::max(mipCount - 1, 0));
    RegisterTextureMemory(texture, total);
}

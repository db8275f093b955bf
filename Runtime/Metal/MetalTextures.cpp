// The texture registry, texture uploads with format conversion, and the render surfaces of the Metal back end.
//
// Rules kept: an upload whose data is shorter than its levels uploads the levels that fit and logs "Metal: texture
// data is shorter than its levels; the rest is not uploaded"; a sub-rectangle upload with short data uploads
// nothing; a level larger than the existing texture of its id is not written (the device would refuse the region).
// The placeholder texture is cleared to zero when made. A colour render format without a Metal format (1, 3, 10)
// makes a surface without texture and logs it; depth format 0 makes no depth texture; three samples become two. A
// depth surface made with the shadow flag (0x08) gets a less-equal comparison sampler.
#include "Runtime/Metal/MetalTextures.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Runtime/GfxDevice/GpuMemory.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Metal/MetalDeviceCore.h"
#include "Runtime/Textures/ImageView.h"
#include "Runtime/Textures/TextureFormat.h"

namespace
{
// Records are owned here and keep their address for their life.
std::unordered_map<int64_t, std::unique_ptr<MetalTextureRecord>> gTextures;
// Made on the first BindPlaceholderTexture call and then shared by every id that call registers;
// it lasts until ClearTextureRegistry resets it.
mtl::Ref<mtl::Texture> gPlaceholder;

// A range test, so it is right only while the format values from PVRTC_RGB2 to PVRTC_RGBA4 are
// consecutive and all PVRTC.
bool IsPVRTC(int32_t format) { return format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4; }

// Row and image bytes replaceRegion is given: 0 for PVRTC, block rows for the other compressed formats.
uint64_t RowBytes(int32_t width, int32_t format)
{
    // Tested before the general compressed case, so that PVRTC can't be given a block-row size;
    // Metal wants 0 for it.
    if (IsPVRTC(format))
        return 0;
    // An image four texels high is one row of 4x4 blocks: at 8 bytes a block, a width of 64 is 16
    // blocks, so 128 bytes.
    if (IsCompressedTextureFormat(format))
        return CalculateImageSize(width, 4, format);
    return uint64_t(GetRowBytesFromWidthAndFormat(width, format));
}

uint64_t ImageBytes(int32_t width, int32_t height, int32_t format)
{
    return IsPVRTC(format) ? 0 : CalculateImageSize(width, height, format);
}

// Memory accounting names are 32 bits wide, so only the low half of the id is kept. Going through
// the unsigned type keeps negative ids well defined: -1 becomes 0xFFFFFFFF.
uint32_t MemoryName(TextureID id) { return uint32_t(uint64_t(id.m_ID) & 0xFFFFFFFFu); }

// Next mip size, rounded down and never below 1: 5 gives 2, then 1, then 1 again. Non-square
// textures need the floor, because one side reaches 1 before the other.
int32_t Half(int32_t v) { return std::max(1, v >> 1); }

// Writes one level (converted first when Metal lacks the format); false when the level does not fit the
// texture (such a write would be refused).
bool UploadLevel(const mtl::Ref<mtl::Texture>& texture, const uint8_t* data, int32_t format, int32_t width,
                 int32_t height, int32_t level, int32_t slice, int32_t depthIndex)
{
    // The null test must come first, as the others dereference the texture. Writing 32x32 data
    // into a 16x16 texture with five levels is refused throughout: level 0 has 32 > 16, level 1
    // has 16 > 8, and so on down.
    if (!texture || uint64_t(level) >= texture->mipmapLevelCount() ||
        uint64_t(width) > std::max<uint64_t>(1, texture->width() >> level) ||
        uint64_t(height) > std::max<uint64_t>(1, texture->height() >> level))
        return false;
    // Declared outside the conversion branch because data may point into it until replaceRegion
    // has run.
    std::vector<uint8_t> converted;
    int32_t uploadFormat = format;
    const int32_t to = MetalTextureConversionFormat(format);
    // A negative result means the bytes go up as they are. Otherwise data and uploadFormat must
    // change together, since the strides passed below are computed from uploadFormat.
    if (to >= 0)
    {
        converted.resize(CalculateImageSize(width, height, to) + size_t(GetImagePaddingBytes()));
        // The cast is there only because ImageView takes a mutable pointer; this view is the
        // source of the blit.
        ImageView source(width, height, GetRowBytesFromWidthAndFormat(width, format), format,
                         const_cast<uint8_t*>(data));
        // Uses the same row size function as RowBytes, so the converted rows have the stride that
        // replaceRegion is told.
        ImageView destination(width, height, GetRowBytesFromWidthAndFormat(width, to), to, converted.data());
        destination.BlitImage(source);
        data = converted.data();
        uploadFormat = to;
    }
    // One 2D layer per call. A 3D texture selects its layer through origin.z (depthIndex), a cube
    // its face through slice; 2D uploads pass 0 for both.
    mtl::Region region;
    region.origin = {0, 0, uint64_t(depthIndex)};
    region.size = {uint64_t(width), uint64_t(height), 1};
    texture->replaceRegion(region, uint64_t(level), uint64_t(slice), data, RowBytes(width, uploadFormat),
                           ImageBytes(width, height, uploadFormat));
    return true;
}

void ReportShortData() { LogToConsole("Metal: texture data is shorter than its levels; the rest is not uploaded\n"); }
} // namespace

// Gives the raw Metal pixel format for an engine texture format, or 0 when there is none. Must
// agree with MetalTextureConversionFormat: a format converted on upload has to map to the pixel
// format of its converted data.
uint64_t MetalTexturePixelFormat(int32_t f, bool sRGB)
{
    // Where an sRGB variant exists it is one above the linear value, so format 4 gives 70 or 71.
    // Cases without s ignore the sRGB request.
    const uint64_t s = sRGB ? 1 : 0;
    switch (f)
    {
    case 1:
        return 1;
    case 2:
    case 13:
        return 42;
    // Formats 3, 5 and 8 are converted to RGBA32 before upload, which is why they share one result
    // here.
    case 3:
    case 4:
    case 5:
    case 8:
        return 70 + s;
    case 6:
        return 125;
    case 7:
        return 40;
    case 9:
        return 20;
    case 14:
        return 80 + s;
    case 17:
        return 115;
    case 30:
        return 160 + s;
    case 31:
        return 164 + s;
    case 32:
        return 162 + s;
    case 33:
        return 166 + s;
    case 41:
        return 170;
    case 42:
        return 172;
    case 43:
        return 174;
    case 44:
        return 176;
    case 45:
        return 180 + s;
    case 46:
        return 182 + s;
    case 47:
        return 178 + s;
    default:
        return 0;
    }
}

// The format UploadLevel converts to before writing, or -1 to upload unchanged. A new entry here
// needs the matching pixel format in MetalTexturePixelFormat.
int32_t MetalTextureConversionFormat(int32_t f)
{
    switch (f)
    {
    case 2:
        return kTexFormatRGBA4444;
    case 3:
    case 5:
    case 8:
        return kTexFormatRGBA32;
    default:
        return -1;
    }
}

// Render texture formats are numbered separately from texture formats: 2 gives 115 here but 42 in
// MetalTexturePixelFormat, so the two kinds of value must not be mixed. Only 0, 20, 7 and 16 react
// to sRGB.
uint64_t MetalRenderTexturePixelFormat(int32_t f, bool sRGB)
{
    switch (f)
    {
    case 0:
    case 20:
        return sRGB ? 81 : 80;
    case 2:
        return 115;
    case 4:
        return 40;
    case 5:
        return 42;
    case 6:
        return 41;
    case 7:
        return sRGB ? 71 : 70;
    case 8:
        return 90;
    case 9:
        return 92;
    case 11:
        return 125;
    case 12:
        return 105;
    case 13:
        return 65;
    case 14:
        return 55;
    case 15:
        return 25;
    case 16:
        return sRGB ? 11 : 10;
    case 17:
        return 123;
    case 18:
        return 103;
    case 19:
        return 53;
    default:
        return 0; // 1, 3, 10 and unknown formats
    }
}

// Every non-zero depth format gets the same depth-only pixel format; the stencil part of format 2
// is a separate texture made in CreateRenderDepthSurface.
uint64_t MetalDepthPixelFormat(int32_t depthFormat) { return depthFormat == 0 ? 0 : mtl::kPixelFormatDepth32Float; }

// ---- registry

void RegisterTexture(TextureID id, const mtl::Ref<mtl::Texture>& texture)
{
    // The subscript adds an empty slot for a new id. A known id keeps its record, so replacing the
    // texture preserves the sampler settings and any pointer already held to the record.
    std::unique_ptr<MetalTextureRecord>& record = gTextures[id.m_ID];
    if (!record)
        record = std::make_unique<MetalTextureRecord>();
    record->texture = texture;
}

// Makes a record outside the registry: no lookup by id finds it, and the caller owns it until
// FreeTextureRecord.
MetalTextureRecord* CreateTextureRecord(const mtl::Ref<mtl::Texture>& texture)
{
    MetalTextureRecord* record = new MetalTextureRecord();
    record->texture = texture;
    return record;
}

// Only for records from CreateTextureRecord. Those in gTextures belong to their unique_ptr and
// would be deleted twice. Null is allowed.
void FreeTextureRecord(MetalTextureRecord* record) { delete record; }

// Drops the record but leaves the memory accounting alone, unlike DeleteTexture. Pointers from
// FindTextureRecord for this id dangle afterwards.
void UnregisterTexture(TextureID id) { gTextures.erase(id.m_ID); }

// The pointer survives later insertions, since the map holds records by pointer, but not the
// removal of the id or ClearTextureRegistry.
const MetalTextureRecord* FindTextureRecord(TextureID id)
{
    auto it = gTextures.find(id.m_ID);
    return it == gTextures.end() ? nullptr : it->second.get();
}

// Null has two meanings here: the id is unknown, or its record holds no texture.
mtl::Ref<mtl::Texture> GetTexture(TextureID id)
{
    const MetalTextureRecord* record = FindTextureRecord(id);
    return record ? record->texture : nullptr;
}

// Has no effect on an unknown id, so the texture must be registered first.
void SetTextureParams(TextureID id, int32_t filterMode, int32_t wrapMode, int32_t anisoLevel, bool hasMipmaps)
{
    auto it = gTextures.find(id.m_ID);
    if (it == gTextures.end())
        return;
    MetalSamplerKey& s = it->second->sampler;
    // Clamped before narrowing to a byte; an anisotropy of 256 would otherwise wrap to 0.
    s.filterMode = uint8_t(std::clamp(filterMode, 0, 2));
    s.wrapMode = uint8_t(std::clamp(wrapMode, 0, 1));
    s.anisoLevel = uint8_t(std::clamp(anisoLevel, 0, 255));
    // Rewrites the mipmap bit but carries the comparison bit over, so a shadow map set up by
    // CreateRenderDepthSurface keeps its comparison sampler: flags 2 with mipmaps becomes 3.
    s.flags = uint8_t((s.flags & kMetalSamplerCompares) | (hasMipmaps ? 1 : 0));
}

void SetTextureLabel(TextureID id, const char* name)
{
    const MetalTextureRecord* record = FindTextureRecord(id);
    // The label belongs to the texture object, so ids sharing one texture, such as placeholder
    // ids, share its label too.
    if (record && record->texture && name)
        record->texture->setLabel(name);
}

bool BindTexture(MetalDeviceCore& device, int32_t stage, int32_t unit, int32_t samplerUnit, TextureID id)
{
    const MetalTextureRecord* record = FindTextureRecord(id);
    mtl::RenderCommandEncoder* encoder = device.GetEncoder();
    if (!record || !encoder)
        return false;
    // Looked up from the record's settings at each bind, so a SetTextureParams change takes effect
    // the next time the texture is bound.
    const mtl::Ref<mtl::SamplerState> sampler = device.GetStateCaches().GetSamplerState(record->sampler);
    // Stage 2 is fragment and stage 1 is vertex; for other values nothing is bound and the result
    // is still true.
    if (stage == 2)
    {
        encoder->setFragmentTexture(record->texture, uint64_t(unit));
        encoder->setFragmentSamplerState(sampler, uint64_t(samplerUnit));
    }
    else if (stage == 1)
    {
        encoder->setVertexTexture(record->texture, uint64_t(unit));
        encoder->setVertexSamplerState(sampler, uint64_t(samplerUnit));
    }
    return true;
}

// Touches no encoder: it points the id at the shared placeholder, and a later BindTexture does the
// binding. An existing record for the id has its texture replaced.
void BindPlaceholderTexture(MetalDeviceCore& device, TextureID id)
{
    if (!gPlaceholder)
    {
        const mtl::Ref<mtl::TextureDescriptor> d =
            mtl::TextureDescriptor::texture2DDescriptorWithPixelFormat(mtl::kPixelFormatBGRA8Unorm, 4, 4, false);
        gPlaceholder = device.GetMetalDevice()->newTextureWithDescriptor(*d);
        // Cleared, so nothing left in the memory shows before the first camera frame.
        const uint8_t zeros[4 * 4 * 4] = {};
        // Four texels of four bytes make the row stride of 16.
        if (gPlaceholder)
            gPlaceholder->replaceRegion(mtl::Region{{0, 0, 0}, {4, 4, 1}}, 0, zeros, 16);
    }
    // Registration comes first because SetTextureParams ignores ids without a record. The settings
    // are bilinear, clamp, anisotropy 1, no mipmaps.
    RegisterTexture(id, gPlaceholder);
    SetTextureParams(id, 1, 1, 1, false);
}

// Invalidates every record pointer handed out by FindTextureRecord. Texture objects live on where
// someone else still holds a reference.
void ClearTextureRegistry()
{
    gTextures.clear();
    gPlaceholder.reset();
}

// ---- uploads

void Upload2D(MetalDeviceCore& device, TextureID id, const uint8_t* data, size_t dataSize, int32_t width,
              int32_t height, int32_t format, int32_t levelCount, bool sRGB)
{
    if (width <= 0 || height <= 0 || levelCount <= 0)
        return;
    // The texture is created only for an id without a record. Later uploads write into the
    // existing one, whatever size they bring, and UploadLevel refuses the levels that don't fit.
    auto it = gTextures.find(id.m_ID);
    if (it == gTextures.end())
    {
        mtl::TextureDescriptor d;
        d.textureType = mtl::kTextureType2D;
        d.width = uint64_t(width);
        d.height = uint64_t(height);
        d.depth = 1;
        d.pixelFormat = MetalTexturePixelFormat(format, sRGB);
        d.arrayLength = 1;
        d.mipmapLevelCount = uint64_t(levelCount);
        RegisterTexture(id, device.GetMetalDevice()->newTextureWithDescriptor(d));
        // A full mip chain adds 1/4 + 1/16 + ..., about a third: 256x256 at 4 bytes is 262144
        // bytes, counted as 348651 with mipmaps.
        const double factor = levelCount >= 2 ? 1.33 : 1.0;
        // Clears any entry left under this name before the new size is recorded.
        UnregisterGpuMemory(MemoryName(id), kGpuTextureMemory);
        RegisterGpuMemory(MemoryName(id), size_t(double(CalculateImageSize(width, height, format)) * factor), nullptr,
                          kGpuTextureMemory);
        it = gTextures.find(id.m_ID);
    }
    const mtl::Ref<mtl::Texture> texture = it->second->texture;
    size_t offset = 0;
    for (int32_t level = 0; level < levelCount; ++level)
    {
        // Measured in the source format, because the levels lie in data unconverted. The offset
        // also advances past a level that UploadLevel refuses, which keeps the following ones
        // aligned.
        const size_t bytes = CalculateImageSize(width, height, format);
        // For 4x4 texels of 4 bytes the levels take 64, 16 and 4 bytes. With 80 bytes given, the
        // first two are uploaded and the third stops here, as 80 + 4 > 80. Null data ends up here
        // too, after the texture has been made.
        if (!data || offset + bytes > dataSize)
        {
            ReportShortData();
            return;
        }
        UploadLevel(texture, data + offset, format, width, height, level, 0, 0);
        offset += bytes;
        width = Half(width);
        height = Half(height);
    }
}

void UploadTexture2D(MetalDeviceCore& device, TextureID id, int32_t dimension, const uint8_t* data, int32_t dataSize,
                     int32_t width, int32_t height, int32_t format, int32_t mipCount, uint32_t uploadFlags,
                     int32_t skipMipLevels, int32_t usage, int32_t colorSpace)
{
    (void)dimension, (void)uploadFlags, (void)usage;
    if (width <= 0 || height <= 0 || mipCount <= 0 || dataSize < 0)
        return;
    // At least one level remains however many are to be skipped; a negative request skips none.
    int32_t n = std::min(skipMipLevels, mipCount - 1);
    // Skipping must not take the top level below 8 texels on either side: asking for 3 on 32x32
    // would leave 4, so n falls to 2 and leaves 8.
    while (n > 0 && ((width >> n) < 8 || (height >> n) < 8))
        --n;
    size_t offset = 0;
    int32_t levels = mipCount;
    // Offset, size and level count change together, so offset always points at the data of the
    // level that is width by height.
    auto skipLevel = [&]
    {
        offset += CalculateImageSize(width, height, format);
        width = Half(width);
        height = Half(height);
        --levels;
    };
    for (int32_t i = 0; i < n; ++i)
        skipLevel();
    const int32_t maxSize = gGraphicsCaps.maxTextureSize;
    // Drops further levels until the device's limit is met: with a limit of 4096, an 8192 texture
    // loses its first level.
    while ((width > maxSize || height > maxSize) && levels > 1)
        skipLevel();
    // Even the last level is too large, so a single pixel is uploaded in place of the image.
    if (width > maxSize || height > maxSize)
    {
        const uint8_t pixel[4] = {255, 128, 128, 255};
        Upload2D(device, id, pixel, sizeof(pixel), 1, 1, kTexFormatARGB32, 1, colorSpace == 1);
        return;
    }
    // Without this test the subtraction below would wrap to a huge size. An offset equal to
    // dataSize passes, and Upload2D then reports the shortage.
    if (offset > size_t(dataSize))
    {
        ReportShortData();
        return;
    }
    // Null is passed on as null; adding the offset would hide it from the null check in Upload2D.
    Upload2D(device, id, data ? data + offset : nullptr, size_t(dataSize) - offset, width, height, format, levels,
             colorSpace == 1);
}

void UploadTextureSubData2D(MetalDeviceCore&, TextureID id, const uint8_t* data, int32_t dataSize, int32_t mipLevel,
                            int32_t x, int32_t y, int32_t width, int32_t height, int32_t format, int32_t)
{
    const MetalTextureRecord* record = FindTextureRecord(id);
    // Needs a texture that already exists; unlike the full uploads, this one never creates it.
    if (!record || !record->texture || !data || width <= 0 || height <= 0 || x < 0 || y < 0 || mipLevel < 0)
        return;
    // The sign is tested before the cast, since a negative size would turn into a huge unsigned
    // one and pass.
    if (dataSize < 0 || size_t(dataSize) < CalculateImageSize(width, height, format))
    {
        ReportShortData();
        return;
    }
    mtl::Region region{{uint64_t(x), uint64_t(y), 0}, {uint64_t(width), uint64_t(height), 1}};
    record->texture->replaceRegion(region, uint64_t(mipLevel), data, RowBytes(width, format));
}

void UploadTextureCube(MetalDeviceCore& device, TextureID id, const uint8_t* data, int32_t dataSize,
                       int32_t faceDataSize, int32_t size, int32_t format, int32_t mipCount, uint32_t,
                       int32_t colorSpace)
{
    if (size <= 0 || mipCount <= 0 || dataSize < 0 || faceDataSize < 0 || !data)
        return;
    // The four-bit PVRTC formats use 16 here in place of what GetMinimumCompressedSize returns.
    const int32_t minimum =
        format == kTexFormatPVRTC_RGB4 || format == kTexFormatPVRTC_RGBA4 ? 16 : GetMinimumCompressedSize(format);
    // Counts the mip levels from the minimum size down to 1: 16 gives 5, 4 gives 3, 1 gives 1.
    int32_t levelsOfMinimum = 1;
    for (int32_t s = minimum; s > 1; s >>= 1)
        ++levelsOfMinimum;
    // Levels smaller than the minimum are left out. A 64-texel face with 7 levels and a minimum of
    // 4 keeps 7 - 3 + 1 = 5, from 64 to 4. At least one level stays.
    const int32_t levelCount = mipCount < levelsOfMinimum ? 1 : mipCount - levelsOfMinimum + 1;
    if (!FindTextureRecord(id))
    {
        mtl::TextureDescriptor d;
        d.textureType = mtl::kTextureTypeCube;
        d.width = d.height = uint64_t(size);
        d.pixelFormat = MetalTexturePixelFormat(format, colorSpace == 1);
        d.mipmapLevelCount = uint64_t(levelCount);
        RegisterTexture(id, device.GetMetalDevice()->newTextureWithDescriptor(d));
        UnregisterGpuMemory(MemoryName(id), kGpuTextureMemory);
        RegisterGpuMemory(MemoryName(id),
                          size_t(double(CalculateImageSize(size, size, format)) * 6 * (levelCount >= 2 ? 1.33 : 1.0)),
                          nullptr, kGpuTextureMemory);
    }
    const mtl::Ref<mtl::Texture> texture = GetTexture(id);
    for (int32_t face = 0; face < 6; ++face)
    {
        // Each face starts at its own multiple of faceDataSize, not where the previous face
        // stopped, because the levels left out above still take up room in the data.
        size_t offset = size_t(face) * size_t(faceDataSize);
        int32_t s = size;
        for (int32_t level = 0; level < levelCount; ++level)
        {
            const size_t bytes = CalculateImageSize(s, s, format);
            // Checked against the whole buffer; running short ends the upload for the remaining
            // faces as well, while levels already written stay.
            if (offset + bytes > size_t(dataSize))
            {
                ReportShortData();
                return;
            }
            UploadLevel(texture, data + offset, format, s, s, level, face, 0);
            offset += bytes;
            s = Half(s);
        }
    }
}

void UploadTexture3D(MetalDeviceCore& device, TextureID id, const uint8_t* data, int32_t dataSize, int32_t width,
                     int32_t height, int32_t depth, int32_t format, int32_t mipCount, uint32_t)
{
    if (width <= 0 || height <= 0 || depth <= 0 || mipCount <= 0 || dataSize < 0 || !data)
        return;
    if (!FindTextureRecord(id))
    {
        mtl::TextureDescriptor d;
        d.textureType = mtl::kTextureType3D;
        d.width = uint64_t(width);
        d.height = uint64_t(height);
        d.depth = uint64_t(depth);
        // This upload takes no colour space, so the linear format is used.
        d.pixelFormat = MetalTexturePixelFormat(format, false);
        d.mipmapLevelCount = uint64_t(mipCount);
        RegisterTexture(id, device.GetMetalDevice()->newTextureWithDescriptor(d));
        UnregisterGpuMemory(MemoryName(id), kGpuTextureMemory);
        RegisterGpuMemory(
            MemoryName(id),
            size_t(double(CalculateImageSize(width, height, format)) * depth * (mipCount >= 2 ? 1.33 : 1.0)), nullptr,
            kGpuTextureMemory);
    }
    const mtl::Ref<mtl::Texture> texture = GetTexture(id);
    size_t offset = 0;
    for (int32_t level = 0; level < mipCount; ++level)
    {
        // Data is ordered level by level, and slice by slice within a level. Depth halves with the
        // other sides, so a depth of 4 gives 4, 2, then 1 slices.
        for (int32_t slice = 0; slice < depth; ++slice)
        {
            const size_t bytes = CalculateImageSize(width, height, format);
            if (offset + bytes > size_t(dataSize))
            {
                ReportShortData();
                return;
            }
            // The slice goes in as the depth index, with array slice 0, since a 3D texture
            // addresses its layers through z.
            UploadLevel(texture, data + offset, format, width, height, level, 0, slice);
            offset += bytes;
        }
        width = Half(width);
        height = Half(height);
        depth = Half(depth);
    }
}

// Ends the memory accounting together with the record; an unknown id changes nothing. The texture
// object itself goes once its last reference does.
void DeleteTexture(TextureID id)
{
    auto it = gTextures.find(id.m_ID);
    if (it == gTextures.end())
        return;
    UnregisterGpuMemory(MemoryName(id), kGpuTextureMemory);
    gTextures.erase(it);
}

// ---- render surfaces

RenderSurfaceMetal* InitRenderSurface(RenderSurfaceMetal* surface, bool isColor, TextureID id,
                                      const MetalSurfaceDescription& description, uint32_t flags)
{
    // Null allocates a new surface; a given one is reused, and the reset below drops its old
    // textures and fields.
    if (!surface)
        surface = new RenderSurfaceMetal();
    *surface = RenderSurfaceMetal();
    surface->colorSurface = isColor;
    surface->width = description.width;
    surface->height = description.height;
    surface->backBuffer = description.backBuffer;
    // The other flags and the id are deliberately not stored: with no id, DestroyRenderSurface
    // leaves the registry entry of that id alone.
    if (flags & kMetalSurfaceNoTexture)
    {
        surface->samples = 1;
        surface->flags = kMetalSurfaceNoTexture;
        return surface;
    }
    surface->samples = std::clamp(description.samples, 1, 4);
    surface->flags = flags;
    surface->textureID = id;
    return surface;
}

// The surface's texture, registered for its id; false when the device refused the descriptor.
static mtl::Ref<mtl::TextureDescriptor> CreateSurfaceTexture(MetalDeviceCore& device, RenderSurfaceMetal& surface,
                                                             int32_t dimension, uint64_t pixelFormat)
{
    auto d = std::make_shared<mtl::TextureDescriptor>();
    // Metal has no three-sample targets: three becomes two.
    const int32_t samples = surface.samples == 3 ? 2 : std::min(surface.samples, 4);
    d->textureType = dimension == 4 ? mtl::kTextureTypeCube
                     : samples <= 1 ? mtl::kTextureType2D
                                    : mtl::kTextureType2DMultisample;
    // A zero or negative size becomes 1, as Metal refuses empty textures.
    d->width = uint64_t(std::max(surface.width, 1));
    d->height = uint64_t(std::max(surface.height, 1));
    d->pixelFormat = pixelFormat;
    uint64_t levels = 1;
    // Counts the full chain down to 1 from the longer side: 256x64 gets 9 levels.
    if (surface.flags & kMetalSurfaceHasMipmaps)
        for (uint64_t s = std::max(d->width, d->height); s > 1; s >>= 1)
            ++levels;
    d->mipmapLevelCount = levels;
    d->sampleCount = uint64_t(samples);
    surface.texture = device.GetMetalDevice()->newTextureWithDescriptor(*d);
    // Id 0 means the surface has no registry entry, so its texture is reachable only through the
    // surface.
    if (surface.textureID.m_ID != 0)
        RegisterTexture(surface.textureID, surface.texture);
    // Returned so that the callers can derive their second texture from exactly the same
    // description.
    return d;
}

RenderSurfaceMetal* CreateRenderColorSurface(MetalDeviceCore& device, TextureID id, int32_t width, int32_t height,
                                             int32_t samples, int32_t, int32_t dimension, int32_t format,
                                             uint32_t createFlags)
{
    const uint64_t pixelFormat = MetalRenderTexturePixelFormat(format, (createFlags & kMetalSurfaceSRGB) != 0);
    RenderSurfaceMetal* surface =
        InitRenderSurface(nullptr, true, id, MetalSurfaceDescription{width, height, samples, false}, createFlags);
    if (surface->flags & kMetalSurfaceNoTexture)
        return surface;
    // The caller still gets a surface, with its size and id set but no texture.
    if (pixelFormat == 0)
    {
        // A depth or unknown format in the colour table: no texture a device would accept.
        LogToConsole("Metal: render texture format %d has no color pixel format\n", format);
        return surface;
    }
    const mtl::Ref<mtl::TextureDescriptor> d = CreateSurfaceTexture(device, *surface, dimension, pixelFormat);
    // Reads the descriptor's sample count, which has already had three turned into two. A
    // multisampled target gets a single-sample texture of the same size and format to resolve
    // into.
    if (surface->texture && d->sampleCount > 1)
    {
        const mtl::Ref<mtl::TextureDescriptor> resolve = d->copyWithZone();
        resolve->sampleCount = 1;
        resolve->textureType = mtl::kTextureType2D;
        surface->secondTexture = device.GetMetalDevice()->newTextureWithDescriptor(*resolve);
    }
    return surface;
}

RenderSurfaceMetal* CreateRenderDepthSurface(MetalDeviceCore& device, TextureID id, int32_t width, int32_t height,
                                             int32_t samples, int32_t dimension, int32_t depthFormat,
                                             uint32_t createFlags)
{
    const uint64_t pixelFormat = MetalDepthPixelFormat(depthFormat);
    RenderSurfaceMetal* surface =
        InitRenderSurface(nullptr, false, id, MetalSurfaceDescription{width, height, samples, false}, createFlags);
    // Depth format 0 is a surface without depth: no texture (a device refuses pixel format 0).
    if ((surface->flags & kMetalSurfaceNoTexture) || pixelFormat == 0)
        return surface;
    const mtl::Ref<mtl::TextureDescriptor> d = CreateSurfaceTexture(device, *surface, dimension, pixelFormat);
    // A shadow map's depth texture is sampled with a less-equal comparison (sample_compare).
    if ((createFlags & kMetalSurfaceShadowMap) && surface->textureID.m_ID != 0)
    {
        auto it = gTextures.find(surface->textureID.m_ID);
        if (it != gTextures.end())
            it->second->sampler.flags |= kMetalSamplerCompares;
    }
    // The depth pixel format has no stencil bits, so format 2 gets a stencil texture of the same
    // size and sample count. It sits in secondTexture, the field that holds the resolve texture on
    // colour surfaces.
    if (surface->texture && depthFormat == 2)
    {
        const mtl::Ref<mtl::TextureDescriptor> stencil = d->copyWithZone();
        stencil->pixelFormat = mtl::kPixelFormatStencil8;
        surface->secondTexture = device.GetMetalDevice()->newTextureWithDescriptor(*stencil);
    }
    return surface;
}

void DestroyRenderSurface(RenderSurfaceHandle& handle)
{
    RenderSurfaceMetal* surface = static_cast<RenderSurfaceMetal*>(handle.object);
    // Back buffer surfaces are not destroyed here, and their handle stays set.
    if (!surface || surface->backBuffer)
        return;
    if (surface->textureID.m_ID != 0)
    {
        DeleteTexture(surface->textureID);
        UnregisterTexture(surface->textureID);
    }
    delete surface;
    // The handle is passed by reference so that the caller's copy is cleared and doesn't keep
    // pointing at the deleted surface.
    handle.Reset();
}

// Gives a surface with size and back buffer mark but one sample, no id and no texture, whatever
// sample count the description asks for.
RenderSurfaceMetal* CreateDummyRenderSurface(bool isColor, const MetalSurfaceDescription& description)
{
    return InitRenderSurface(nullptr, isColor, TextureID(), description, kMetalSurfaceNoTexture);
}

// A surface takes precedence, and its id may be 0. Only a bare texture uses freshId, which should
// not be in use already, as registering replaces the texture of an existing record.
TextureID GetSurfaceTextureId(const RenderSurfaceMetal* surface, const mtl::Ref<mtl::Texture>& texture,
                              TextureID freshId)
{
    if (surface)
        return surface->textureID;
    if (!texture)
        return TextureID();
    RegisterTexture(freshId, texture);
    return freshId;
}

// Deletes only the surface object, back buffer surfaces included. The registry entry and memory
// accounting of its id remain, unlike with DestroyRenderSurface.
void FreeRenderSurface(RenderSurfaceMetal* surface) { delete surface; }

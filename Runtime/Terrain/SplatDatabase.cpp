// Splat database: alpha maps made when missing, the weights read back from them, and the base map blended
// from the splat textures in 16.16 fixed point.
#include "Runtime/Terrain/SplatDatabase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Runtime/Log/Log.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/ImageView.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureFormat.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainObjects.h"

namespace
{

// Fills in missing alpha maps, reads the splat weights back from them and blends the splat
// textures into one base map. ComputeBaseMap drives the blending: it makes or reuses the target
// texture, prepares one SplatSampler per splat, fetches the weights through ReadAlphaWeights and
// walks the pixels in fixed point. Reading the weights can change the alpha map resolution, so the
// blend takes that resolution afterwards. A dirty flag decides whether ComputeBaseMapIfDirty does
// any work, and the stored instance id tells whether the base map object still exists.
uint8_t ChannelByte(float value) { return uint8_t(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

// One splat's sampling state while the base map is filled (positions, steps and masks in 16.16).
struct SplatSampler
{
    // The masks wrap a position back into the texture: a width of 256 gives 0x00FFFFFF, which
    // keeps the whole part between 0 and 255.
    uint32_t xMask = 0, yMask = 0, xStep = 0, yStep = 0, xPosition = 0, yPosition = 0, xStart = 0;
    uint32_t rowOffset = 0;
    uint32_t width = 1;
    std::vector<uint32_t> texels;
};

// Goes through int64_t because converting a negative double straight to unsigned is undefined. A
// start of -65536, one texel to the left, becomes 0xFFFF0000, and the mask of a 256 texel width
// turns that into texel 255.
uint32_t Fixed(double value) { return uint32_t(int64_t(value)); }
} // namespace

SplatDatabase::~SplatDatabase()
{
    // A base map with an instance id may have been destroyed with every other object already.
    if (m_BaseMap != nullptr && (m_BaseMapID == 0 || FindObjectByInstanceID(m_BaseMapID) == m_BaseMap))
        DeleteObject(m_BaseMap);
    m_BaseMap = nullptr;
}

int SplatDatabase::OwnerID() const { return m_Owner != nullptr ? m_Owner->GetInstanceID() : 0; }

// Returns the first problem found. The tile sizes are divisors in ComputeBaseMap, hence the test
// for zero; the finite test is needed as well because NaN <= 0 is false. Offsets may be negative.
std::string SplatDatabase::CheckStoredLayout() const
{
    if (m_Splats.size() > size_t(kMaximumSplats))
        return std::to_string(m_Splats.size()) + " splats (at most " + std::to_string(kMaximumSplats) + ")";
    if (m_AlphaTextures.size() > size_t(kMaximumSplats / 4))
        return std::to_string(m_AlphaTextures.size()) + " alpha maps (at most " + std::to_string(kMaximumSplats / 4) +
               ")";
    for (int resolution : {m_AlphamapResolution, m_BaseMapResolution})
        if (resolution < kMinimumResolution || resolution > kMaximumResolution)
            return "splat map resolution " + std::to_string(resolution) + " outside " +
                   std::to_string(kMinimumResolution) + " to " + std::to_string(kMaximumResolution);
    for (const SplatPrototype& splat : m_Splats)
        if (!std::isfinite(splat.tileSize.x) || !std::isfinite(splat.tileSize.y) || splat.tileSize.x <= 0.0f ||
            splat.tileSize.y <= 0.0f || !std::isfinite(splat.tileOffset.x) || !std::isfinite(splat.tileOffset.y))
            return "splat tile size or offset is not finite and positive";
    return std::string();
}

// Drops the references to the alpha maps without deleting the textures. The base map object stays
// too and is only marked for recomputing.
void SplatDatabase::Clear()
{
    m_Splats.clear();
    m_AlphaTextures.clear();
    m_AlphamapResolution = 512;
    m_BaseMapResolution = 512;
    m_BaseMapDirty = true;
}

Texture2D* SplatDatabase::BaseMapTexture() const
{
    // Compares pointers without touching the object, which may be gone. While the id is 0 the map
    // is unfinished and cannot be looked up, so the pointer is returned as it is.
    if (m_BaseMap != nullptr && m_BaseMapID != 0 && FindObjectByInstanceID(m_BaseMapID) != m_BaseMap)
        return nullptr;
    return m_BaseMap;
}

Texture2D* SplatDatabase::AlphaMapTexture(int index) const
{
    if (index < 0 || size_t(index) >= m_AlphaTextures.size())
        return nullptr;
    return ResolveTerrainObject<Texture2D>(m_AlphaTextures[size_t(index)].instanceID);
}

void SplatDatabase::EnsureAlphaMaps(int awakeMode)
{
    // This mode leaves both the maps and the dirty flag as they are.
    if (awakeMode & 2)
        return;
    // A list shorter than one map per four splats grows: the maps it lacks are made like missing ones.
    const size_t needed = (m_Splats.size() + 3) / 4;
    for (size_t i = 0; i < needed; ++i)
    {
        if (AlphaMapTexture(int(i)) != nullptr)
            continue;
        // The first map starts red, which gives splat 0 full weight everywhere; later maps start
        // at zero so they add nothing.
        Texture2D* map = CreateAlphaMap(i == 0 ? ColorRGBAf(1, 0, 0, 0) : ColorRGBAf(0, 0, 0, 0));
        // A failed creation is stored as id 0, which keeps the later maps at their places in the
        // list.
        const int32_t id = map != nullptr ? map->GetInstanceID() : 0;
        if (i < m_AlphaTextures.size())
            m_AlphaTextures[i].instanceID = id;
        else
            m_AlphaTextures.push_back(TextureReference{id});
    }
    m_BaseMapDirty = true;
}

Texture2D* SplatDatabase::CreateAlphaMap(const ColorRGBAf& color)
{
    Texture2D* texture = CreateTexture2DObject(0);
    if (texture == nullptr)
        return nullptr;
    texture->Resize(m_AlphamapResolution, m_AlphamapResolution, kTexFormatARGB32, true);
    // Clamping keeps filtering at the border from mixing in texels of the opposite edge.
    texture->SetWrapMode(kTexWrapClamp);
    FillAlphaMap(*texture, color);
    char name[32];
    std::snprintf(name, sizeof(name), "SplatAlpha %u", unsigned(m_AlphaTextures.size()));
    texture->SetName(name);
    return texture;
}

void SplatDatabase::FillAlphaMap(Texture2D& texture, const ColorRGBAf& color)
{
    ImageView view;
    if (!texture.GetImageView(view, 0, 0))
    {
        ErrorString("Unable to retrieve image reference");
        return;
    }
    // Byte order of ARGB32, alpha first: opaque splat 0 weight, colour (1, 0, 0, 0), is stored as
    // 0, 255, 0, 0.
    const uint8_t texel[4] = {ChannelByte(color.a), ChannelByte(color.r), ChannelByte(color.g), ChannelByte(color.b)};
    for (int y = 0; y < view.GetHeight(); ++y)
    {
        // Rows are stepped by the image's own row size, which may be larger than 4 bytes times the
        // width.
        uint8_t* row = view.GetImageData() + size_t(y) * size_t(view.GetRowBytes());
        for (int x = 0; x < view.GetWidth(); ++x)
            std::memcpy(row + 4 * x, texel, 4);
    }
    texture.UpdateImageData();
}

// Produces the weights interleaved by texel: entry t * n + j is the weight of splat j at texel t.
// The first pass over the maps settles the resolution, the second copies the channels.
void SplatDatabase::ReadAlphaWeights(std::vector<uint8_t>& weights)
{
    for (size_t i = 0; i < m_AlphaTextures.size(); ++i)
    {
        Texture2D* map = AlphaMapTexture(int(i));
        char message[160];
        if (map == nullptr)
        {
            std::snprintf(message, sizeof(message), "splatdatabase alphamap %d is null", int(i));
            ErrorString(message, OwnerID());
        }
        else if (map->GetDataWidth() != m_AlphamapResolution)
        {
            if (i == 0)
            {
                std::snprintf(message, sizeof(message),
                              "splatdatabase alphamap %d texture size doesn't match alphamap resolution setting: "
                              "please resave the terrain asset.",
                              int(i));
                WarningString(message, OwnerID());
                // The first map's real width replaces the setting, so this has to happen before R
                // is taken below. Later maps that differ are only reported here and count as
                // invalid in the second pass.
                m_AlphamapResolution = map->GetDataWidth();
            }
            else
            {
                std::snprintf(message, sizeof(message),
                              "splatdatabase alphamap %d texture size doesn't match to other alphamap textures.",
                              int(i));
                ErrorString(message, OwnerID());
            }
        }
    }
    const size_t n = m_Splats.size();
    const size_t R = size_t(std::max(m_AlphamapResolution, 0));
    // Splats that have no alpha map keep weight 0.
    weights.assign(n * R * R, 0);
    std::vector<ColorRGBA32> scratch(R * R);
    for (size_t i = 0; i < m_AlphaTextures.size(); ++i)
    {
        Texture2D* map = AlphaMapTexture(int(i));
        // The size tests come first because scratch has room for exactly R x R pixels.
        const bool fits = map != nullptr && size_t(map->GetDataWidth()) == R && size_t(map->GetDataHeight()) == R &&
                          map->GetPixels32(0, scratch.data());
        if (!fits)
        {
            char message[64];
            std::snprintf(message, sizeof(message), "splatdatabase alphamap %d is invalid", int(i));
            ErrorString(message, OwnerID());
            // The buffer is reused from map to map, so without this the previous map's weights
            // would be copied again.
            std::fill(scratch.begin(), scratch.end(), ColorRGBA32());
        }
        // Surplus maps are checked but not copied; leaving here also keeps the unsigned n - 4 * i
        // below from wrapping around.
        if (4 * i >= n)
            continue;
        // With 6 splats, map 1 supplies min(4, 2) = 2 channels, for splats 4 and 5.
        const size_t channels = std::min<size_t>(4, n - 4 * i);
        for (size_t t = 0; t < R * R; ++t)
        {
            const uint8_t bytes[4] = {scratch[t].r, scratch[t].g, scratch[t].b, scratch[t].a};
            for (size_t k = 0; k < channels; ++k)
                weights[t * n + 4 * i + k] = bytes[k];
        }
    }
}

// With upload false the map is computed but not finished, and the dirty flag is cleared all the
// same, so the caller has to call FinishBaseMap later on. If no texture or pixel memory is
// available, it returns early with the flag still set.
void SplatDatabase::ComputeBaseMap(bool upload)
{
    const int B = m_BaseMapResolution;
    if (m_BaseMap != nullptr && BaseMapTexture() == nullptr)
    {
        m_BaseMap = nullptr; // destroyed with the engine's own objects: made again
        m_BaseMapID = 0;
    }
    if (m_BaseMap == nullptr)
    {
        m_BaseMap = static_cast<Texture2D*>(ProduceObject<Texture2D>(VORNA_MEMLABEL(Texture), kCreateObjectDefault));
        if (m_BaseMap == nullptr)
            return;
        m_BaseMap->Reset();
        m_BaseMap->InitTexture(B, B, kTexFormatRGBA32, Texture2D::kMipMapFlag, 1, 0);
    }
    else if (m_BaseMap->GetDataWidth() != B || m_BaseMap->GetDataHeight() != B ||
             m_BaseMap->GetTextureFormat() != kTexFormatRGBA32 || !m_BaseMap->HasMipMap())
        m_BaseMap->InitTexture(B, B, kTexFormatRGBA32, Texture2D::kMipMapFlag, 1, 0);
    // Fetched only after InitTexture, which may replace the pixel memory.
    uint8_t* data = m_BaseMap->GetRawImageData();
    if (data == nullptr)
        return;

    const Vector3f size = m_Owner != nullptr ? m_Owner->GetHeightmap().GetSize() : Vector3f(1, 1, 1);
    const size_t n = m_Splats.size();
    std::vector<SplatSampler> samplers(n);
    int colorSpace = 0;
    for (size_t j = 0; j < n; ++j)
    {
        const SplatPrototype& splat = m_Splats[j];
        SplatSampler& s = samplers[j];
        Texture2D* texture = ResolveTerrainObject<Texture2D>(splat.texture.instanceID);
        if (texture == nullptr)
        {
            char message[48];
            std::snprintf(message, sizeof(message), "Terrain splat %d is null.", int(j));
            ErrorString(message, OwnerID());
            // One white texel stands in for the missing texture; width 1 with zero masks and steps
            // makes all pixels read it.
            s.texels.assign(1, 0xFFFFFFFFu);
            continue;
        }
        if (texture->GetStoredColorSpace() != 0)
            colorSpace = 1;
        const int w = texture->GetDataWidth(), h = texture->GetDataHeight();
        const int mips = std::max(texture->CountDataMipmaps(), 1);
        const double tilesX = double(size.x) / double(splat.tileSize.x);
        const double tilesZ = double(size.z) / double(splat.tileSize.y);
        // Base map pixels per tile, at least 1 in each direction so that the division below is
        // valid.
        const int64_t perTile = std::max<int64_t>(1, int64_t(double(B) / tilesX)) *
                                std::max<int64_t>(1, int64_t(double(B) / tilesZ));
        const int64_t ratio = int64_t(w) * int64_t(h) / perTile;
        // Picks the mip with about one texel per base map pixel. With 64 tiles on a 512 base map a
        // tile gets 8 x 8 pixels; a 512 x 512 texture has 4096 texels for each, and half of
        // log2(4096) gives level 6, which is 8 x 8.
        int level = ratio > 0 ? int(0.5 * std::log2(double(ratio))) : 0;
        level = std::clamp(level, 0, mips - 1);
        const int minimum = GetMinimumCompressedSize(texture->GetTextureFormat());
        // The same clamped size serves for the pixel buffer, the row width and the masks, so these
        // must change together.
        const int wl = std::max(w >> level, minimum), hl = std::max(h >> level, minimum);
        s.width = uint32_t(wl);
        std::vector<ColorRGBA32> pixels(size_t(wl) * size_t(hl));
        if (!texture->GetPixels32(level, pixels.data()))
        {
            ErrorString("Failed to get pixels of splat texture", OwnerID());
            std::fill(pixels.begin(), pixels.end(), ColorRGBA32());
        }
        s.texels.resize(pixels.size());
        for (size_t t = 0; t < pixels.size(); ++t)
            s.texels[t] = uint32_t(pixels[t].r) | uint32_t(pixels[t].g) << 8 | uint32_t(pixels[t].b) << 16 |
                          uint32_t(pixels[t].a) << 24;
        s.xMask = uint32_t(wl) * 65536u - 1u;
        s.yMask = uint32_t(hl) * 65536u - 1u;
        s.xStep = Fixed(tilesX * double(wl) / double(B) * 65536.0);
        s.yStep = Fixed(tilesZ * double(hl) / double(B) * 65536.0);
        s.xStart = Fixed(tilesX * (double(splat.tileOffset.x) / double(size.x)) * double(wl) * 65536.0);
        // The half step samples at pixel centres. This position carries on from row to row, while
        // xPosition is set again from xStart at each row.
        s.yPosition =
            (Fixed(tilesZ * (double(splat.tileOffset.y) / double(size.z)) * double(hl) * 65536.0) + s.yStep / 2) &
            s.yMask;
        s.xPosition = 0;
    }
    m_BaseMap->SetStoredColorSpace(colorSpace);

    std::vector<uint8_t> weights;
    ReadAlphaWeights(weights);
    // Read after ReadAlphaWeights, which may have adopted another resolution; at least 1 so that R
    // - 1 cannot wrap.
    const uint32_t R = uint32_t(std::max(m_AlphamapResolution, 1));
    auto* texels = reinterpret_cast<uint32_t*>(data);
    if (n == 0)
        std::memset(data, 255, size_t(B) * size_t(B) * 4);
    else
    {
        // Alpha texels per base map pixel in 16.16: R = 512 and B = 1024 give 32768, so two
        // neighbouring pixels share a weight texel.
        const uint32_t a = uint32_t(uint64_t(R) * 65536u / uint64_t(B));
        uint32_t rowPosition = 0;
        for (int r = 0; r < B; ++r)
        {
            for (SplatSampler& s : samplers)
            {
                s.xPosition = (s.xStart + s.xStep / 2) & s.xMask;
                s.rowOffset = (s.yPosition >> 16) * s.width;
            }
            uint32_t columnPosition = 0;
            for (int i = 0; i < B; ++i)
            {
                const size_t alphaTexel = size_t(std::min(rowPosition >> 16, R - 1)) * R +
                                          size_t(std::min(columnPosition >> 16, R - 1));
                const uint8_t* w = weights.data() + alphaTexel * n;
                uint32_t sum = 0;
                for (size_t j = 0; j < n; ++j)
                {
                    SplatSampler& s = samplers[j];
                    const size_t at = std::min<size_t>(s.rowOffset + (s.xPosition >> 16), s.texels.size() - 1);
                    const uint32_t c = s.texels[at];
                    const uint32_t wj = w[j];
                    // Red and blue are scaled together in one multiplication, green in a second,
                    // and the last mask drops alpha. A channel of 200 at weight 128 adds 25600 >>
                    // 8 = 100. Channels stay apart as long as a texel's weights total at most 255.
                    sum += ((((c & 0x00FF00FFu) * wj) >> 8) & 0x00FF00FFu) | ((((c >> 8) & 0x00FF00FFu) * wj) & 0x0000FF00u);
                    s.xPosition = (s.xPosition + s.xStep) & s.xMask;
                }
                texels[size_t(r) * size_t(B) + size_t(i)] = sum;
                columnPosition += a;
            }
            for (SplatSampler& s : samplers)
                s.yPosition = (s.yPosition + s.yStep) & s.yMask;
            rowPosition += a;
        }
    }
    m_BaseMap->RebuildMipMap();
    if (upload)
        FinishBaseMap();
    m_BaseMapDirty = false;
}

// The id, hide flags and wrap mode are set once per object; from then on BaseMapTexture can detect
// that it was destroyed. AwakeAfterLoad runs after each recomputation.
void SplatDatabase::FinishBaseMap()
{
    if (m_BaseMap == nullptr)
        return;
    if (m_BaseMap->GetInstanceID() == 0)
    {
        m_BaseMap->AssignNewInstanceID();
        m_BaseMapID = m_BaseMap->GetInstanceID();
        m_BaseMap->SetHideFlags(kTerrainHideFlags);
        m_BaseMap->SetWrapMode(kTexWrapClamp);
    }
    m_BaseMap->AwakeAfterLoad(0);
}

// True means a computation was attempted; if it returned early, the flag is still set and the next
// call tries again.
bool SplatDatabase::ComputeBaseMapIfDirty()
{
    if (!m_BaseMapDirty)
        return false;
    ComputeBaseMap(true);
    return true;
}

// The render texture: description and its setters, creation and release of the device surfaces with every
// check, the active targets, memory accounting, the list of all render textures and the stored form.
//
// Rules kept: `RegenerateMips` asks the device to rebuild a created mip-mapped texture's chain from level 0 (the
// temporary pool uses it when handing a texture out again); otherwise it does nothing.
#include "Runtime/Textures/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Interfaces/ModuleSlots.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/SheetTextures.h"
#include "Runtime/Textures/TextureFormat.h"

namespace
{
// Keeps a description of a render target and turns it into device surfaces on demand. The setters
// change the description while no surfaces exist; Create checks it against the device and makes
// the colour, depth and, where needed, resolve surfaces. SetActive creates a texture if necessary
// and hands its surfaces to SetActiveSurfaces, which resolves the old targets, binds the new ones
// and records them in the shared Targets. AwakeAfterLoad repairs the description and enters the
// texture in the list that ReleaseAll walks; the destructor takes it out again.
constexpr int32_t kColorBytes[kRTFormatCount] = {4, 4, 8, 4, 2, 2, 2, 4, 4, 8, 8, 16, 8, 4, 4, 2, 1, 16, 8, 4, 4};

// Zero and negative values are refused first. 64 & 63 is 0, while 96 & 95 leaves 64.
bool IsPowerOfTwo(int32_t value) { return value > 0 && (value & (value - 1)) == 0; }
bool IsDepthFormat(int32_t format) { return format == kRTFormatDepth || format == kRTFormatShadowMap; }
// The formats for which AwakeAfterLoad falls back to nearest filtering when the device cannot
// filter half floats linearly.
bool IsHalfOrDepthFormat(int32_t format) { return IsDepthFormat(format) || format == 2 || format == 13 || format == 15; }

// A function-local static, so the list is built on first use, whatever the order of static
// construction.
std::vector<RenderTexture*>& AllRenderTextures()
{
    static std::vector<RenderTexture*> list;
    return list;
}

// The render-target state of the one graphics device (main thread).
struct ActiveTargets
{
    // Entry 0 is what GetActiveRenderTexture returns; null stands for a target without a render
    // texture, such as the back buffer.
    RenderTexture* textures[4] = {nullptr, nullptr, nullptr, nullptr};
    // Stays 1 for the back buffer too, so loops over the targets still look at slot 0.
    int32_t count = 1;
    // Create adds a texture's m_MemorySize, and DestroySurfaces takes the same stored amount off
    // while there is a device.
    int64_t bytes = 0;
    // While set, SetActiveSurfaces leaves the projection unflipped and SetVerticalFlip does
    // nothing.
    bool neverFlipped = false;
    int32_t grabs = 0;
};
ActiveTargets& Targets()
{
    static ActiveTargets targets;
    return targets;
}

// Entries past count are cleared; count is kept within 1..4; the device's active texture follows entry 0.
void SetActiveRenderTextures(RenderTexture* const* textures, int32_t count)
{
    ActiveTargets& targets = Targets();
    count = std::clamp(count, 1, 4);
    for (int32_t i = 0; i < 4; ++i)
        targets.textures[i] = i < count && textures != nullptr ? textures[i] : nullptr;
    targets.count = count;
    // The device hears of entry 0 alone; the other entries are kept here for
    // GetActiveRenderTextureAt.
    if (IsGfxDevice())
        GetGfxDevice().SetActiveRenderTexture(targets.textures[0]);
}
} // namespace

RenderTexture* GetActiveRenderTextureAt(int32_t index)
{
    return index >= 0 && index < 4 ? Targets().textures[index] : nullptr;
}
int32_t GetActiveRenderTextureCount() { return Targets().count; }
int64_t GetRenderTextureBytes() { return Targets().bytes; }
void SetRenderTargetsNeverFlipped(bool neverFlipped) { Targets().neverFlipped = neverFlipped; }
int32_t GetRenderTextureGrabCount() { return Targets().grabs; }
void ResetRenderTextureGrabCount() { Targets().grabs = 0; }

int32_t GetRenderTextureColorBytesPerPixel(int32_t colorFormat)
{
    if (colorFormat < 0 || colorFormat >= kRTFormatCount)
        return 0;
    // With native support the texels live in the depth surface, which
    // GetRenderTextureDepthBytesPerPixel accounts for, so the colour side counts as 0.
    if ((colorFormat == kRTFormatDepth && gGraphicsCaps.hasNativeDepthTexture) ||
        (colorFormat == kRTFormatShadowMap && gGraphicsCaps.hasNativeShadowMap))
        return 0;
    return kColorBytes[colorFormat];
}

int32_t GetRenderTextureDepthBytesPerPixel(int32_t depthFormat)
{
    return depthFormat == 1 ? 2 : (depthFormat == 2 ? 4 : 0);
}

int32_t GetRenderTextureMemorySize(int32_t width, int32_t height, int32_t volumeDepth, int32_t colorFormat,
                                   int32_t depthFormat, int32_t dimension, bool mipMap)
{
    // 32-bit arithmetic by design, computed unsigned so that large sizes wrap instead of overflowing.
    uint32_t color = uint32_t(GetRenderTextureColorBytesPerPixel(colorFormat)) * uint32_t(width) * uint32_t(height);
    if (dimension == 3)
        color *= uint32_t(volumeDepth);
    else if (dimension == 4)
        color *= 6u;
    // A full chain adds 1/4 + 1/16 and so on, close to a third. A 256 x 256 2D target at 4 colour
    // bytes takes 262144 bytes, 349525 with mips, and 611669 with a 4-byte depth buffer.
    if (gGraphicsCaps.hasRenderTextureMips && mipMap)
        color += color / 3u;
    return int32_t(color + uint32_t(GetRenderTextureDepthBytesPerPixel(depthFormat)) * uint32_t(width) *
                               uint32_t(height));
}

// The second id is reserved up front; Create gives it to the depth surface when that is to be
// sampled besides the colour.
RenderTexture::RenderTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
    if (IsGfxDevice())
        m_SecondaryTexID = GetRealGfxDevice().CreateTextureID();
}

// Release runs while the ids still exist, since it removes their map entries. The list must then
// lose the pointer, or ReleaseAll would call into a destroyed object; if the texture never reached
// AwakeAfterLoad, the erase removes nothing.
RenderTexture::~RenderTexture()
{
    Release();
    std::vector<RenderTexture*>& list = AllRenderTextures();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (m_SecondaryTexID.m_ID != 0)
    {
        RemoveTextureIdMapEntries(m_SecondaryTexID);
        if (IsGfxDevice())
            GetRealGfxDevice().FreeTextureID(m_SecondaryTexID);
    }
}

bool RenderTexture::IsEnabled() { return gGraphicsCaps.hasRenderToTexture; }

int RenderTexture::GetMemoryUsage() const
{
    // Each sample counts as a full copy, depth included: 4 samples cost four times the
    // single-sample size.
    return m_AntiAliasing * GetRenderTextureMemorySize(m_Width, m_Height, m_VolumeDepth, m_ColorFormat, m_DepthFormat,
                                                       m_Dimension, m_MipMap);
}

// Dimension 4 is the cube and 3 the volume, each with its own device limit. The answer depends on
// the current dimension, so SetMipMap applies it when called and Create asks again.
bool RenderTexture::EffectiveMipMap(bool on) const
{
    return on && gGraphicsCaps.hasRenderTextureMips && !(m_Dimension == 4 && gGraphicsCaps.noCubeRenderTextureMipMaps) &&
           !(m_Dimension == 3 && gGraphicsCaps.no3DRenderTextureMipMaps);
}

// Existing surfaces are destroyed before the checks, so a failed check leaves the texture without
// surfaces. The description itself can change on the way: the size may be halved and a missing
// depth format filled in. Failures are logged, except when render textures or the device are
// unavailable; that case returns at once and leaves existing surfaces alone.
bool RenderTexture::Create()
{
    if (!IsEnabled() || !IsGfxDevice())
        return false;
    DestroySurfaces();
    if (m_Width < 1 || m_Height < 1)
    {
        ErrorString("RenderTexture.Create failed: width & height must be larger than 0", GetInstanceID());
        return false;
    }
    if (m_Dimension == 4 && (!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height) || m_Width != m_Height))
    {
        ErrorString("RenderTexture.Create failed: cube maps must be power of two and width must match height",
                    GetInstanceID());
        return false;
    }
    GfxDevice& device = GetGfxDevice();
    if (!device.IsRenderTargetConfigValid(m_Width, m_Height, m_ColorFormat, m_DepthFormat))
    {
        // Shrinking is tried for power-of-two sizes alone; halving keeps them powers of two and
        // keeps a cube's sides equal.
        if (!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height))
        {
            ErrorString("RenderTexture.Create failed: requested size is too large.", GetInstanceID());
            return false;
        }
        if (gGraphicsCaps.maxRenderTextureSize <= 3)
        {
            ErrorString("RenderTexture.Create failed: maxRenderTextureSize is too small", GetInstanceID());
            return false;
        }
        // Halved until the device takes it; 4 x 4 at the latest on a device whose check is the size limit.
        do
        {
            // 2048 x 8 becomes 1024 x 4, then 512 x 4: the side that has reached 4 stays while the
            // other goes on. The result is stored in the members, so the texture reports the size
            // it really gets.
            m_Width = std::max(4, m_Width / 2);
            m_Height = std::max(4, m_Height / 2);
        } while (!device.IsRenderTargetConfigValid(m_Width, m_Height, m_ColorFormat, m_DepthFormat) &&
                 (m_Width > 4 || m_Height > 4));
        // The loop also ends at 4 x 4 when the device still refuses, so it is asked once more.
        if (!device.IsRenderTargetConfigValid(m_Width, m_Height, m_ColorFormat, m_DepthFormat))
        {
            ErrorString("RenderTexture.Create failed: requested size is too large.", GetInstanceID());
            return false;
        }
    }
    // The range test must come first, because the format indexes the capability array.
    if (m_ColorFormat < 0 || m_ColorFormat >= kCapsRenderTextureFormatCount ||
        !gGraphicsCaps.supportsRenderTextureFormat[m_ColorFormat])
    {
        ErrorString("RenderTexture.Create failed: format unsupported.", GetInstanceID());
        return false;
    }
    const bool powerOfTwo = IsPowerOfTwo(m_Width) && IsPowerOfTwo(m_Height);
    if (!powerOfTwo && gGraphicsCaps.npotRT == 0)
    {
        ErrorString("RenderTexture.Create failed: non-power-of-two sizes not supported.", GetInstanceID());
        return false;
    }
    if (m_Dimension == 4 && (!gGraphicsCaps.hasRenderToCubemap || IsDepthFormat(m_ColorFormat)))
    {
        ErrorString("RenderTexture.Create failed: cubemap not supported.", GetInstanceID());
        return false;
    }
    if (m_Dimension == 3 && (!gGraphicsCaps.has3DTexture || !gGraphicsCaps.hasRenderTo3D))
    {
        ErrorString("RenderTexture.Create failed: volume texture not supported.", GetInstanceID());
        return false;
    }
    const bool nativeDepth = (m_ColorFormat == kRTFormatDepth && gGraphicsCaps.hasNativeDepthTexture) ||
                             (m_ColorFormat == kRTFormatShadowMap && gGraphicsCaps.hasNativeShadowMap);
    // A native depth target keeps its image in the depth surface, so it cannot do without one.
    if (nativeDepth && m_DepthFormat == 0)
    {
        WarningString("RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a depth buffer. "
                      "Changing to a 16 bit depth buffer.",
                      GetInstanceID());
        m_DepthFormat = 1;
    }
    // Cubes, volumes and devices without multisampling drop to 1 sample without an error;
    // m_AntiAliasing keeps the requested value.
    const int32_t samples =
        m_Dimension == 2 && gGraphicsCaps.hasMultiSampleRT ? std::clamp(m_AntiAliasing, 1, 8) : 1;
    // Mips need a power-of-two size and a single sample; otherwise the texture is still created,
    // without them.
    const bool mips = EffectiveMipMap(m_MipMap) && powerOfTwo && samples < 2;

    TextureID colorID, resolveID, depthID;
    m_DepthSampled = false;
    bool needResolve = false;
    if (nativeDepth)
    {
        // m_TexID goes to the surface that is to be sampled. For native depth that is the depth
        // surface, and with several samples no surface receives the id.
        if (samples == 1)
            depthID = m_TexID;
    }
    else
    {
        // When the device does not resolve by itself, the multisampled colour surface gets no id
        // and the single-sample resolve surface takes m_TexID. Otherwise the colour surface has it
        // directly.
        needResolve = samples > 1 && !gGraphicsCaps.hasMultiSampleAutoResolve;
        (needResolve ? resolveID : colorID) = m_TexID;
        // Here the depth buffer becomes a second texture under its own id, since m_TexID already
        // belongs to the colour. m_DepthSampled makes the id map and ApplySettings cover that id
        // too.
        if (m_Dimension == 2 && samples == 1 && m_DepthFormat != 0 && gGraphicsCaps.hasStencilInDepthTexture &&
            !gGraphicsCaps.renderTextureDepthFlag)
        {
            depthID = m_SecondaryTexID;
            m_DepthSampled = true;
        }
    }
    uint32_t colorFlags = 0;
    if (mips)
        colorFlags |= 2;
    if (m_GenerateMips)
        colorFlags |= 0x80;
    if (m_SRGB)
        colorFlags |= 4;
    // Set for native depth, where the colour surface carries no image, and for a single-sample
    // surface without an id. A multisampled surface that is resolved elsewhere also lacks an id
    // but does not get this bit.
    if (nativeDepth || (colorID.m_ID == 0 && samples < 2))
        colorFlags |= 0x40;
    m_ColorSurface = device.CreateRenderColorSurface(colorID, m_Width, m_Height, samples, m_VolumeDepth, m_Dimension,
                                                     m_ColorFormat, colorFlags);
    if (needResolve)
        m_ResolveSurface = device.CreateRenderColorSurface(resolveID, m_Width, m_Height, 1, m_VolumeDepth,
                                                           m_Dimension, m_ColorFormat, colorFlags);
    uint32_t depthFlags = 0;
    if (m_ColorFormat == kRTFormatShadowMap)
        depthFlags |= 8;
    if (m_DepthSurfaceFlag)
        depthFlags |= 0x20;
    // Set when the depth surface has neither an id nor a depth format.
    if (depthID.m_ID == 0 && m_DepthFormat == 0)
        depthFlags |= 0x40;
    m_DepthSurface = device.CreateRenderDepthSurface(depthID, m_Width, m_Height, samples, m_Dimension, m_DepthFormat,
                                                     depthFlags);
    // The resolve handle is tested only where one was requested; elsewhere it is invalid by
    // design.
    if (!m_ColorSurface.IsValid() || !m_DepthSurface.IsValid() || (needResolve && !m_ResolveSurface.IsValid()))
    {
        ErrorString("RenderTexture.Create failed", GetInstanceID());
        DestroySurfaces();
        return false;
    }
    // Stored, so that DestroySurfaces subtracts exactly what is added here even if a new
    // calculation would give another result.
    m_MemorySize = GetMemoryUsage();
    Targets().bytes += m_MemorySize;
    if (m_DiscardRequested)
    {
        device.SetSurfaceFlags(m_ColorSurface, 2, ~3u);
        device.SetSurfaceFlags(m_DepthSurface, 2, ~3u);
    }
    // Entries are made once all surfaces are valid, so the map does not point at a texture whose
    // creation failed.
    AddTextureIdMapEntry(m_TexID, this);
    if (m_DepthSampled)
        AddTextureIdMapEntry(m_SecondaryTexID, this);
    SetStoredColorSpace(m_SRGB ? 1 : 0);
    ApplySettings();
    // The size may have been halved above, which makes the earlier texel size stale.
    UpdateTexelSize();
    return true;
}

void RenderTexture::DestroySurfaces()
{
    // The resolve surface is asked about separately, so that one left on its own still gets
    // destroyed.
    if (!IsCreated() && !m_ResolveSurface.IsValid())
        return;
    if (!IsGfxDevice())
    {
        // With no device to destroy them through, the handles are simply dropped.
        m_ColorSurface.Reset();
        m_ResolveSurface.Reset();
        m_DepthSurface.Reset();
        m_MemorySize = 0;
        return;
    }
    GfxDevice& device = GetGfxDevice();
    // Must come before m_MemorySize is cleared, or the total would never shrink.
    Targets().bytes -= m_MemorySize;
    m_MemorySize = 0;
    // The device's texture of a surface goes with it: the id map keeps no entry for it.
    RemoveTextureIdMapEntries(m_TexID);
    RemoveTextureIdMapEntries(m_SecondaryTexID);
    if (m_ColorSurface.IsValid())
        device.DestroyRenderSurface(m_ColorSurface);
    if (m_ResolveSurface.IsValid())
        device.DestroyRenderSurface(m_ResolveSurface);
    if (m_DepthSurface.IsValid())
        device.DestroyRenderSurface(m_DepthSurface);
}

void RenderTexture::Release()
{
    // Looks at entry 0 of the active targets, not at the other three.
    if (GetActiveRenderTexture() == this)
    {
        ErrorString("Releasing render texture that is set to be RenderTexture.active!", GetInstanceID());
        // Clears the record before the surfaces go, so that GetActiveRenderTexture does not return
        // a texture without any.
        SetActiveRenderTextures(nullptr, 1);
    }
    DestroySurfaces();
}

// Returns null for a null argument, for missing render texture support and for a failed Create, so
// a non-null result has surfaces.
RenderTexture* RenderTexture::EnsureCreated(RenderTexture* rt)
{
    if (!IsEnabled() || rt == nullptr)
        return nullptr;
    if (rt->IsCreated())
        return rt;
    rt->Create();
    return rt->IsCreated() ? rt : nullptr;
}

bool RenderTexture::SetActive(RenderTexture* rt, int32_t mipLevel, int32_t face, uint32_t flags)
{
    if (!IsGfxDevice())
        return false;
    // A texture that cannot be created becomes null here, and the back buffer is bound in its
    // place.
    rt = EnsureCreated(rt);
    RenderSurfaceHandle color, depth;
    if (rt != nullptr)
    {
        color = rt->m_ColorSurface;
        depth = rt->m_DepthSurface;
        // Without a mip chain, level 0 is the one level there is.
        if (!rt->m_MipMap)
            mipLevel = 0;
    }
    else
    {
        color = GetGfxDevice().GetBackBufferColorSurface();
        depth = GetGfxDevice().GetBackBufferDepthSurface();
        mipLevel = 0;
    }
    // The local rt serves as a one-element array, matching the count of 1.
    return SetActiveSurfaces(1, &color, depth, &rt, mipLevel, face, flags);
}

// Binds up to four colour surfaces and one depth surface, then brings the recorded targets,
// viewport and projection into line. A false result means that there was no device or no array, or
// that the same texture surfaces were already bound, so it is not purely an error. The colors
// array belongs to the caller and is overwritten when render textures are unsupported.
bool RenderTexture::SetActiveSurfaces(int32_t count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                      RenderTexture* const* rts, int32_t mipLevel, int32_t face, uint32_t flags)
{
    if (!IsGfxDevice() || colors == nullptr)
        return false;
    count = std::clamp(count, 1, 4);
    GfxDevice& device = GetGfxDevice();
    RenderTexture* const noTextures[4] = {nullptr, nullptr, nullptr, nullptr};
    if (!IsEnabled())
    {
        // Without render texture support the request is redirected to the back buffer in slot 0,
        // with the other slots emptied.
        for (int32_t i = 0; i < count; ++i)
            colors[i].Reset();
        colors[0] = device.GetBackBufferColorSurface();
        depth = device.GetBackBufferDepthSurface();
        rts = noTextures;
    }
    if (rts == nullptr)
        rts = noTextures;
    const RenderSurfaceBase* first = colors[0].object;
    // A null surface and the back buffer both count as not being a texture; both take the 1 x 1
    // size below, which serves just the level clamp.
    const bool toTexture = first != nullptr && !first->backBuffer;
    const int32_t targetWidth = toTexture ? first->width : 1;
    const int32_t targetHeight = toTexture ? first->height : 1;
    const int32_t mipCount = CalculateMipMapCount3D(targetWidth, targetHeight, 1);
    mipLevel = std::clamp(mipLevel, 0, std::max(0, mipCount - 1));

    const RenderSurfaceHandle previousColor = device.GetActiveRenderColorSurface(0);
    const RenderSurfaceHandle previousDepth = device.GetActiveRenderDepthSurface();
    // Must run before the new targets are set, because it asks the device what is bound now.
    for (int32_t i = 0; i < GetActiveRenderTextureCount(); ++i)
    {
        const RenderSurfaceHandle bound = device.GetActiveRenderColorSurface(i);
        bool staysBound = false;
        for (int32_t j = 0; j < count; ++j)
            staysBound = staysBound || colors[j] == bound;
        RenderTexture* active = GetActiveRenderTextureAt(i);
        // A multisampled texture is resolved when it stops being a target, so that its samples are
        // ready for reading. Bit 2 of flags (value 2) forces this even for one that stays bound.
        if ((!staysBound || (flags & 2) != 0) && active != nullptr && active->m_AntiAliasing >= 2)
            active->ResolveAntiAliasing();
    }
    // Value 2 in flags becomes 8 for the device, and the bits worth 4 and 8 move down to 1 and 2:
    // flags of 6 give 9.
    const uint32_t deviceFlags = ((flags & 2) != 0 ? 8u : 0u) | ((flags >> 2) & 3u);
    device.SetRenderTargetsWithFlags(count, colors, depth, mipLevel, face, deviceFlags);
    // With the first colour surface and the depth surface unchanged, the recorded textures,
    // viewport and projection stay as they are. The back buffer does not take this exit, so
    // binding it refreshes them each time.
    if (colors[0] == previousColor && depth == previousDepth && toTexture)
        return false;
    SetActiveRenderTextures(rts, count);
    // Bit 1 of flags (value 1) keeps the caller's viewport.
    if ((flags & 1) == 0)
    {
        // The viewport shrinks with the level: a 256 x 128 surface at level 2 gets 64 x 32.
        if (toTexture)
            device.SetViewport(0, 0, first->width >> mipLevel, first->height >> mipLevel);
        else if (first != nullptr && first->width > 0 && first->height > 0)
            device.SetViewport(0, 0, first->width, first->height);
    }
    device.SetProjectionFlipped(toTexture && !Targets().neverFlipped);
    return true;
}

// Does nothing for a texture without a resolve surface, which covers single-sample targets and
// devices that resolve by themselves.
void RenderTexture::ResolveAntiAliasing()
{
    if (m_ResolveSurface.IsValid() && IsGfxDevice())
        GetGfxDevice().ResolveColorSurface(m_ColorSurface, m_ResolveSurface);
}

void RenderTexture::DiscardContents()
{
    if (IsCreated())
        DiscardRenderTargetContents(this, true, true);
}

// A null rt means the back buffer, which has no resolve surface here. The resolve surface is
// discarded along with the colour, since it holds the same image.
void DiscardRenderTargetContents(RenderTexture* rt, bool color, bool depth)
{
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceHandle colorSurface = rt != nullptr ? rt->GetColorSurface() : device.GetBackBufferColorSurface();
    RenderSurfaceHandle resolveSurface = rt != nullptr ? rt->GetResolveSurface() : RenderSurfaceHandle();
    RenderSurfaceHandle depthSurface = rt != nullptr ? rt->GetDepthSurface() : device.GetBackBufferDepthSurface();
    if (color && colorSurface.IsValid())
        device.DiscardContents(colorSurface);
    if (color && resolveSurface.IsValid())
        device.DiscardContents(resolveSurface);
    if (depth && depthSurface.IsValid())
        device.DiscardContents(depthSurface);
}

void RenderTexture::ApplySRGBWrite(RenderTexture* rt)
{
    if (!IsGfxDevice())
        return;
    // sRGB writing needs active colour space 1; the back buffer (null) then gets it
    // unconditionally, a texture only if it was marked for it.
    GetGfxDevice().SetSRGBWrite(GetActiveColorSpace() == 1 && (rt == nullptr || rt->GetSRGBReadWrite()));
}

void SetVerticalFlip(Texture& texture, bool upright)
{
    if (Targets().neverFlipped)
        return;
    const float height = std::fabs(texture.GetTexelSizeY());
    if (height == 0.0f)
        return;
    texture.SetTexelSize(texture.GetTexelSizeX(), upright ? height : -height);
}

void RenderTexture::GrabPixels(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // A failed Create leaves no valid target, which the test below catches.
    if (!IsCreated())
        Create();
    RenderSurfaceHandle target = m_AntiAliasing > 1 ? m_ResolveSurface : m_ColorSurface;
    if (!target.IsValid() || !IsGfxDevice())
        return;
    // The part left of the edge is cut off: x = -10 with width 100 becomes x = 0 with width 90.
    // The same goes for y.
    if (x < 0)
    {
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    width = std::min(width, m_Width);
    height = std::min(height, m_Height);
    GetGfxDevice().GrabIntoRenderTexture(target, m_DepthSurface, x, y, width, height);
    // Counts grabs handed to the device; the early returns above do not count.
    ++Targets().grabs;
}

void RenderTexture::ReleaseAll()
{
    SetActive(nullptr, 0, -1, 0);
    // Moving to the back buffer first keeps Release from reporting a texture that is still active.
    const std::vector<RenderTexture*> list = AllRenderTextures();
    // Walks a copy, so a change to the shared list during a release cannot invalidate the loop.
    for (RenderTexture* rt : list)
        rt->Release();
}

int32_t RenderTexture::CountAll() { return int32_t(AllRenderTextures().size()); }

RenderTexture* GetActiveRenderTexture() { return Targets().textures[0]; }

// Binds this texture to a global shader property and resets the transform stored there, so that a
// matrix, scale or offset left by an earlier texture under the same name does not carry over.
void RenderTexture::SetGlobalProperty(int32_t name)
{
    if (Velquin::g_GlobalProperties == nullptr)
        return;
    Velquin::TexEnv& env = SetSheetTexture(*Velquin::g_GlobalProperties, name, this);
    static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    env.m_MatrixName = -1;
    std::copy(kIdentity, kIdentity + 16, env.m_Matrix);
    env.m_IdentityMatrix = true;
    env.m_Scale[0] = env.m_Scale[1] = 1.0f;
    env.m_Offset[0] = env.m_Offset[1] = 0.0f;
    // The "_ST" companion follows the reset scale and offset.
    if (float* scaleOffset = Velquin::g_GlobalProperties->GetOrCreateTexEnv(name).scaleOffset)
    {
        // The pointer may be null, in which case there is no companion to write; otherwise it
        // holds scale x, scale y, offset x and offset y.
        scaleOffset[0] = env.m_TexelScale[0];
        scaleOffset[1] = env.m_TexelScale[1];
        scaleOffset[2] = scaleOffset[3] = 0.0f;
    }
}

void RenderTexture::UpdateTexelSize()
{
    SetUVScale(1.0f, 1.0f);
    // A zero size is skipped to avoid dividing by it, and the previous texel size remains.
    if (m_Width != 0 && m_Height != 0)
        SetTexelSize(1.0f / float(m_Width), 1.0f / float(m_Height));
}

void RenderTexture::ApplySettings()
{
    if (IsDepthFormat(m_ColorFormat) || m_DepthSampled)
        m_TextureSettings.m_Aniso = 0;
    // The stored colour space matters only while the active one is 1; otherwise 0 is applied.
    const int32_t colorSpace = GetActiveColorSpace() == 1 ? m_ColorSpace : 0;
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), colorSpace);
    // The sampled depth texture has its own device id and would otherwise miss these settings.
    if (m_DepthSampled)
        m_TextureSettings.Apply(m_SecondaryTexID, GetDimension(), HasMipMap(), colorSpace);
    NotifyMipBiasChanged();
}

// Brings loaded values into the range the rest of the code expects, then lists the texture. The
// order matters: a cube's height is set from its width before the power-of-two test that decides
// on the wrap mode.
void RenderTexture::AwakeAfterLoad(int)
{
    m_Width = std::max(1, m_Width);
    m_Height = std::max(1, m_Height);
    m_VolumeDepth = std::max(1, m_VolumeDepth);
    m_AntiAliasing = std::clamp(m_AntiAliasing, 1, 8);
    if (IsDepthFormat(m_ColorFormat))
        m_MipMap = false;
    if (m_Dimension == 4)
        m_Height = m_Width;
    // Repeat wrapping is given up for sizes that are not powers of two: 100 x 64 is clamped, 128 x
    // 64 keeps it.
    if ((!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height)) && m_TextureSettings.m_WrapMode == kTexWrapRepeat)
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    if (IsDepthFormat(m_ColorFormat))
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    if (IsHalfOrDepthFormat(m_ColorFormat) && !gGraphicsCaps.hasHalfFloatLinearFilter)
        m_TextureSettings.m_FilterMode = kTexFilterNearest;
    // This method can run more than once for an object; the flag keeps the list free of
    // duplicates, and new entries go to the front.
    if (!m_Listed)
    {
        AllRenderTextures().insert(AllRenderTextures().begin(), this);
        m_Listed = true;
    }
    UpdateTexelSize();
}

// The common guard of the setters: the surfaces are built from the description, so changing it
// while they exist would make the two disagree. Returns true, after logging, when the change must
// be dropped.
bool RenderTexture::RefuseWhenCreated(const char* message) const
{
    if (!IsCreated())
        return false;
    ErrorString(message, GetInstanceID());
    return true;
}

void RenderTexture::SetWidth(int32_t width)
{
    // Refuses even an unchanged width once created, unlike SetDimension, SetAntiAliasing and
    // SetMipMap, which let an equal value pass quietly.
    if (RefuseWhenCreated("Resizing of render texture that is loaded not supported!"))
        return;
    m_Width = width;
    UpdateTexelSize();
}

void RenderTexture::SetHeight(int32_t height)
{
    if (RefuseWhenCreated("Resizing of render texture that is loaded not supported!"))
        return;
    m_Height = height;
    UpdateTexelSize();
}

void RenderTexture::SetDimension(int32_t dimension)
{
    if (dimension == m_Dimension ||
        RefuseWhenCreated("Setting dimension of already created render texture is not supported!"))
        return;
    m_Dimension = dimension;
}

void RenderTexture::SetAntiAliasing(int32_t samples)
{
    if (samples == m_AntiAliasing)
        return;
    // An invalid count is reported before the created check, and the old value stays.
    if (samples != 1 && samples != 2 && samples != 4 && samples != 8)
    {
        ErrorString("Invalid antiAliasing value (must be 1, 2, 4 or 8)", GetInstanceID());
        return;
    }
    if (RefuseWhenCreated("Setting anti-aliasing of already created render texture is not supported!"))
        return;
    m_AntiAliasing = samples;
}

void RenderTexture::RegenerateMips()
{
    // m_MipMap is the request; a created texture can have it set and still lack a chain, as with
    // several samples.
    if (!m_MipMap || !m_ColorSurface.IsValid() || !IsGfxDevice())
        return;
    GetGfxDevice().RegenerateSurfaceMips(m_ColorSurface);
}

void RenderTexture::SetMipMap(bool mipMap)
{
    // The request is reduced to what the device supports before the comparison, so asking for
    // unsupported mips on a texture without them is no change and logs nothing, even when created.
    const bool effective = EffectiveMipMap(mipMap);
    if (effective == m_MipMap || RefuseWhenCreated("Setting mipmap mode of render texture that is loaded not supported!"))
        return;
    m_MipMap = effective;
}

void RenderTexture::SetSRGBReadWrite(bool sRGB)
{
    if (RefuseWhenCreated("Changing srgb mode of render texture that is loaded not supported!"))
        return;
    // The HDR format never gets sRGB conversion. The comparison uses the colour format set at this
    // moment, so SetColorFormat has to come first; it does not revisit m_SRGB.
    const int32_t hdr = IsGfxDevice() ? GetGfxDevice().GetDefaultHDRRTFormat() : 2;
    m_SRGB = sRGB && GetActiveColorSpace() == 1 && m_ColorFormat != hdr;
}

void RenderTexture::SetDepthFormat(int32_t depthFormat)
{
    if (RefuseWhenCreated("Setting depth of render texture that is loaded not supported!"))
        return;
    m_DepthFormat = depthFormat;
}

void RenderTexture::SetColorFormat(int32_t colorFormat)
{
    if (RefuseWhenCreated("Changing format of render texture that is loaded not supported!"))
        return;
    // The default is resolved to a real format here, so m_ColorFormat does not follow later
    // changes of the device's default.
    if (colorFormat == kRTFormatDefault)
        colorFormat = IsGfxDevice() ? GetGfxDevice().GetDefaultRTFormat() : kRTFormatARGB32;
    m_ColorFormat = colorFormat;
    if (IsDepthFormat(colorFormat))
        m_TextureSettings.m_Aniso = 0;
}

template <class TransferFunction>
void RenderTexture::Transfer(TransferFunction& transfer)
{
    // The base class data goes first. The names and their order make up the stored form, so both
    // must stay stable for existing data.
    Texture::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_AntiAliasing, "m_AntiAliasing");
    transfer.Transfer(m_DepthFormat, "m_DepthFormat");
    transfer.Transfer(m_ColorFormat, "m_ColorFormat");
    transfer.Transfer(m_MipMap, "m_MipMap");
    transfer.Transfer(m_GenerateMips, "m_GenerateMips");
    transfer.Transfer(m_SRGB, "m_SRGB");
    // Pads after the flags, so that the settings block starts on an aligned position.
    transfer.Align();
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(RenderTexture)
VORNA_REGISTER_CLASS(RenderTexture, Texture, kConcrete)

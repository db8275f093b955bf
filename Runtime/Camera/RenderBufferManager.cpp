// The temporary render texture pool.
//
// Rules kept: a camera-sized request whose divisor leaves no pixel is refused rather than making an empty texture; a
// reused texture's sampling settings reach the device only when there is one; a reused texture asked for with mips
// has its chain rebuilt from level 0 (`RenderTexture::RegenerateMips`); reuse does not compare the mip flag.
#include "Runtime/Camera/RenderBufferManager.h"

#include <string>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/ViewportUtils.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Interfaces/ModuleSlots.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Textures/RenderTexture.h"

namespace
{
// Owned here and made by Create. GetRenderBufferManager makes it on demand, even after Destroy,
// while the Ptr variant just reports what exists.
RenderBufferManager* gManager = nullptr;

// The two format values are requests, not formats to create with: GetTempBuffer replaces them
// before it searches the pool, so asking for 7 and naming the device's default format directly can
// share a texture.
constexpr int32_t kDefaultRTFormat = 7;
constexpr int32_t kDefaultHDRRTFormat = 9;
constexpr int32_t kDimension2D = 2;
constexpr int32_t kDimensionCube = 4;

// The pool keeps ids instead of pointers, so callers test for null in case a texture was destroyed
// elsewhere.
RenderTexture* Resolve(int32_t id) { return PPtr<RenderTexture>(id).Get(); }

// The bit test alone would accept 0. For 64, 64 & 63 is 0 and passes; for 96, 96 & 95 is 64 and
// fails.
bool IsPowerOfTwo(int32_t v) { return v > 0 && (v & (v - 1)) == 0; }

void DestroyTexture(int32_t id)
{
    if (RenderTexture* texture = Resolve(id))
        DeleteObject(texture);
}
} // namespace

void RenderBufferManager::Create()
{
    if (gManager == nullptr)
        gManager = new RenderBufferManager();
}

void RenderBufferManager::Destroy()
{
    delete gManager;
    gManager = nullptr;
}

RenderBufferManager* GetRenderBufferManagerPtr() { return gManager; }

RenderBufferManager& GetRenderBufferManager()
{
    RenderBufferManager::Create();
    return *gManager;
}

RenderTexture* RenderBufferManager::GetTempBuffer(int32_t width, int32_t height, int32_t depthFormat,
                                                  int32_t colorFormat, uint32_t flags, int32_t readWrite,
                                                  int32_t antiAliasing)
{
    GfxDevice* device = IsGfxDevice() ? &GetGfxDevice() : nullptr;
    const int32_t defaultHDR = device != nullptr ? device->GetDefaultHDRRTFormat() : 2;
    if (colorFormat == kDefaultRTFormat)
        colorFormat = device != nullptr ? device->GetDefaultRTFormat() : 0;
    else if (colorFormat == kDefaultHDRRTFormat)
        colorFormat = defaultHDR;
    const bool cube = (flags & kTempBufferCube) != 0;
    const int32_t dimension = cube ? kDimensionCube : kDimension2D;
    // Mode 2 asks for sRGB, mode 0 follows the active colour space, and the default HDR format
    // overrides both. With colour space 1 and mode 0, a request for format 9 therefore gives
    // false.
    const bool sRGB =
        (readWrite == 2 || (readWrite == 0 && GetActiveColorSpace() == 1)) && colorFormat != defaultHDR;
    // The cube bit is dropped because the dimension is compared on its own: flags 3 keep 2.
    const uint32_t kept = flags & (kTempBufferMipMaps | kTempBufferOption);

    if (width < 1 || height < 1)
    {
        // A cube has no camera size to fall back on, so it needs explicit sides.
        if (cube)
            return nullptr;
        Camera* camera = GetRenderManager().GetCurrentCamera();
        if (camera == nullptr)
            return nullptr;
        // One side below 1 is enough to size both from the camera. With a 1280 x 720 viewport, 0
        // gives the full side, -2 on both gives 640 x 360, and -3 gives 426 x 240, rounded down.
        const RectInt size = RoundRectToInt(camera->GetScreenViewportRect(true));
        width = width < 0 ? size.width / -width : size.width;
        height = height < 0 ? size.height / -height : size.height;
    }
    if (cube && (width != height || !IsPowerOfTwo(width)))
        return nullptr;
    if (antiAliasing != 1 && antiAliasing != 2 && antiAliasing != 4 && antiAliasing != 8)
        return nullptr;
    // A camera smaller than the divisor gives no size at all.
    if (width < 1 || height < 1)
        return nullptr;

    // Takes the first match, which is the one released longest ago. Entries whose texture no
    // longer resolves are passed over and stay listed until GarbageCollect or Cleanup drops them.
    for (auto it = m_FreeBuffers.begin(); it != m_FreeBuffers.end(); ++it)
    {
        RenderTexture* texture = Resolve(it->textureID);
        if (texture == nullptr || texture->GetDepthFormat() != depthFormat ||
            texture->GetColorFormat() != colorFormat || texture->GetDimension() != dimension ||
            texture->GetSRGBReadWrite() != sRGB || texture->GetAntiAliasing() != antiAliasing ||
            m_RequestFlags[it->textureID] != kept || texture->GetWidth() != width || texture->GetHeight() != height)
            continue;
        // The id must be read before the erase, which invalidates the iterator; the loop is left
        // by the return below and never advances it.
        m_TakenBuffers.insert(it->textureID);
        m_FreeBuffers.erase(it);
        // The last user may have changed the sampling, so it is put back to fixed values before
        // the texture is handed out.
        GLTextureSettings& settings = texture->GetSettings();
        settings.m_FilterMode = 1;
        settings.m_Aniso = 0;
        settings.m_MipBias = 0.0f;
        settings.m_WrapMode = 1;
        if (device != nullptr)
            texture->ApplySettings();
        texture->SetMipMap((flags & kTempBufferMipMaps) != 0);
        // A reused texture's chain still holds what its level 0 had when it was last built.
        if (flags & kTempBufferMipMaps)
            texture->RegenerateMips();
        return texture;
    }

    // Counts attempts, since it rises before the creation can fail. It also numbers the names: the
    // first texture is "TempBuffer 1".
    ++m_CreatedCount;
    auto* texture = static_cast<RenderTexture*>(
        CreateObjectOfClass(RenderTexture::kClassID, 0, VORNA_MEMLABEL(Texture), kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->SetHideFlags(kDontSave);
    texture->SetName(("TempBuffer " + std::to_string(m_CreatedCount)).c_str());
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(colorFormat);
    texture->SetDepthFormat(depthFormat);
    texture->SetDimension(dimension);
    texture->SetSRGBReadWrite(sRGB);
    texture->SetAntiAliasing(antiAliasing);
    texture->SetMipMap((flags & kTempBufferMipMaps) != 0);
    // Comes after the setters, so the texture wakes with its whole description in place.
    texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    // Later searches compare these bits, so they must be stored before the texture can return to
    // the pool.
    m_RequestFlags[texture->GetInstanceID()] = kept;
    m_TakenBuffers.insert(texture->GetInstanceID());
    return texture;
}

void RenderBufferManager::ReleaseTempBuffer(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    const int32_t id = texture->GetInstanceID();
    // Removing the id doubles as the ownership test. A second release of the same texture finds
    // nothing and stops here; listing it twice would let two requests receive the same texture.
    if (m_TakenBuffers.erase(id) == 0)
    {
        ErrorString("Attempting to release RenderTexture that were not gotten as a temp buffer", id);
        return;
    }
    // Appending with the current frame keeps the list in release order.
    m_FreeBuffers.push_back(FreeEntry{m_CurrentFrame, id});
}

void RenderBufferManager::GarbageCollect(int32_t frames)
{
    ++m_CurrentFrame;
    for (auto it = m_FreeBuffers.begin(); it != m_FreeBuffers.end();)
    {
        // With frames = 2, a texture released at frame 10 has age 1 and 2 at the next two calls
        // and is destroyed at the third, when its age is 3. A negative age counts as expired too.
        const int32_t age = m_CurrentFrame - it->releaseFrame;
        if (age > frames || age < 0)
        {
            DestroyTexture(it->textureID);
            // The flags go with the texture, or the map would grow with each one destroyed.
            m_RequestFlags.erase(it->textureID);
            it = m_FreeBuffers.erase(it);
        }
        else
            ++it;
    }
}

// Textures still handed out are destroyed too, so their holders must not use them afterwards. The
// created count and the frame number run on, so later names do not start again from 1.
void RenderBufferManager::Cleanup()
{
    for (int32_t id : m_TakenBuffers)
        DestroyTexture(id);
    m_TakenBuffers.clear();
    for (const FreeEntry& entry : m_FreeBuffers)
        DestroyTexture(entry.textureID);
    m_FreeBuffers.clear();
    m_RequestFlags.clear();
}

// Temporary render textures for one rendering step (depth textures, shadow maps, image-filter targets):
// handed out by description, taken back, reused by later requests with the same description, and destroyed
// after staying idle for too long. One manager for the run. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <set>

class RenderTexture;

// Request flags of GetTempBuffer.
enum TempBufferFlags : uint32_t
{
    kTempBufferCube = 1,
    kTempBufferMipMaps = 2,
    kTempBufferOption = 4, // a further texture option stored with the texture
};

class RenderBufferManager
{
public:
    static void Create();
    static void Destroy();

    // width or height below 1: the current camera's viewport size (-n divides it by n); null for an invalid
    // request or a camera-sized one without a camera. Colour format 7 is the device's default format, 9 its
    // default HDR format; read/write 0 default, 1 linear, 2 sRGB.
    RenderTexture* GetTempBuffer(int32_t width, int32_t height, int32_t depthFormat, int32_t colorFormat,
                                 uint32_t flags, int32_t readWrite = 0, int32_t antiAliasing = 1);
    // Returns a texture to the pool (null does nothing); one not handed out logs an error.
    void ReleaseTempBuffer(RenderTexture* texture);
    // Advances the frame, then destroys free textures idle for more than `frames` frames.
    void GarbageCollect(int32_t frames);
    // Destroys every texture, handed out or free.
    void Cleanup();

    int32_t GetCreatedCount() const { return m_CreatedCount; }
    size_t GetFreeCount() const { return m_FreeBuffers.size(); }
    size_t GetTakenCount() const { return m_TakenBuffers.size(); }

private:
    struct FreeEntry
    {
        int32_t releaseFrame;
        int32_t textureID;
    };

    std::list<FreeEntry> m_FreeBuffers; // oldest release first
    std::set<int32_t> m_TakenBuffers;
    // The mip-map and option bits each texture made here was requested with: a texture's surfaces cannot
    // change their mip chain once created, so reuse matches the request's bits, not the texture's state.
    std::map<int32_t, uint32_t> m_RequestFlags;
    int32_t m_CreatedCount = 0;
    int32_t m_CurrentFrame = 0;
};

// Null before Create and after Destroy.
RenderBufferManager* GetRenderBufferManagerPtr();
RenderBufferManager& GetRenderBufferManager();

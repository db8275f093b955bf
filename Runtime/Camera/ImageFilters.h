// Image filters of a camera and the full-screen copy through a material (Blit). A behaviour on the camera's
// game object that filters the picture gets a source texture and a destination after the opaque objects or
// at the end of the render; while a camera has filters it renders into temporary camera-sized textures, the
// chain goes back and forth between temporaries and the last filter writes into the camera's own target.
// Chains may nest (a filter may render another camera). Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class Behaviour;
class Material;
class RenderTexture;
class Texture;

// What a filter calls: draw source into destination (null: the back buffer).
using ImageFilterCallback = void (*)(Behaviour& behaviour, RenderTexture* source, RenderTexture* destination);

struct ImageFilter
{
    Behaviour* behaviour = nullptr;
    ImageFilterCallback callback = nullptr;
    // The filter turns an HDR picture into an LDR one: later filters get LDR textures.
    bool transformsToLDR = false;
    // Runs right after the opaque objects instead of at the end.
    bool afterOpaque = false;
};

class ImageFilters
{
public:
    ImageFilters() = default;
    ~ImageFilters();
    ImageFilters(const ImageFilters&) = delete;
    ImageFilters& operator=(const ImageFilters&) = delete;

    // Into the opaque or the final list, after the last entry whose component index on the game object is
    // not greater than the new one's (-1 without a game object), or at the front.
    void AddImageFilter(const ImageFilter& filter);
    // Every entry of the behaviour and callback, from both lists; the rest keep their order.
    void RemoveImageFilter(const Behaviour* behaviour, ImageFilterCallback callback);
    bool HasFilters() const { return !m_Opaque.empty() || !m_Final.empty(); }
    const std::vector<ImageFilter>& GetOpaqueFilters() const { return m_Opaque; }
    const std::vector<ImageFilter>& GetFinalFilters() const { return m_Final; }

    // With a filter (or force): the first target (with depth) and the second (without) from the temporary
    // pool; the error "can't use image filters (npot-RT are not supported or RT are disabled completely)"
    // once per run where the device cannot draw into non-power-of-two render textures.
    void Prepare(bool force, bool hdr, int antiAliasing);
    RenderTexture* GetFirstTargetTexture() const { return m_FirstTarget; }
    RenderTexture* GetTargetTexture(bool copy, int resolve) const;
    // Where the last filter pass wrote.
    RenderTexture* GetResultTexture() const { return m_Result; }
    // Runs the opaque or the final list into the final destination (null: the back buffer). The final pass
    // gives both targets back to the pool.
    void Run(RenderTexture* finalDestination, bool copy, bool opaquePass, int resolve, bool hdr);
    // The targets back to the pool (the camera going away mid-render).
    void ReleaseTargets();

private:
    std::vector<ImageFilter> m_Opaque;
    std::vector<ImageFilter> m_Final;
    RenderTexture* m_FirstTarget = nullptr;
    RenderTexture* m_SecondTarget = nullptr;
    RenderTexture* m_Result = nullptr;
};

// A full-screen quad through the material: pass -1 draws every pass, another pass out of range logs
// "Invalid pass number for Graphics.Blit" and draws nothing. The source (may be null) becomes "_MainTex"
// when the material has it. Flags bit 0 (or a multi-sampled active target) makes the destination (null: the
// back buffer) the render target first. The device matrices are put back; a device frame is opened around
// the blit when none is open.
void Blit(Texture* source, RenderTexture* destination, Material* material, int pass, uint32_t flags);
// Blit with the "Hidden/BlitCopy" material, all passes, flag 1.
void BlitCopy(Texture* source, RenderTexture* destination);
// Whether a filter chain is running (a camera's filter is being called).
bool IsInsideImageFilter();

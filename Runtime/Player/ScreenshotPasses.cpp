// The super-size screenshot's passes as the player draws them.
#include "Runtime/Player/ScreenshotPasses.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Interfaces/CameraServices.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/IMGUI/GUIServices.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/TextureSettings.h"

namespace screenshot_passes
{
// Draws the frame again for each tile and undoes its changes afterwards. The first pass after a
// finish snapshots cameras, texture biases and anisotropic limits into one static record; later
// passes reuse it, and the finish writes it back and clears it. Objects are kept by instance ID
// and looked up again at each use, so one destroyed in between is skipped.
struct RememberedCamera
{
    int32_t id;
    Rectf viewport;
};
struct RememberedTexture
{
    int32_t id;
    float mipBias;
};
// What a capture changed and gives back when it finishes.
struct Capture
{
    bool begun = false;
    std::vector<RememberedCamera> cameras;
    std::vector<RememberedTexture> textures;
    int32_t minAniso = 0, maxAniso = 0;
};
Capture& State()
{
    static Capture capture;
    return capture;
}

// The render manager's cameras, in its list order: the on-screen list, then the off-screen one.
std::vector<Camera*> Cameras()
{
    std::vector<Camera*> cameras;
    RenderManager& manager = GetRenderManager();
    for (const std::vector<int>* list : {&manager.GetOnscreenCameras(), &manager.GetOffscreenCameras()})
        for (int id : *list)
            if (Camera* camera = PPtr<Camera>(id).Get())
                cameras.push_back(camera);
    return cameras;
}

void Begin(int n)
{
    Capture& state = State();
    state = Capture{};
    state.begun = true;
    for (Camera* camera : Cameras())
        state.cameras.push_back({camera->GetInstanceID(), camera->GetNormalizedViewportRect()});
    GetAnisoLimits(state.minAniso, state.maxAniso);
    SetAnisoLimits(16, 16);
    // n = 2 lowers the bias by 2 and n = 4 by 3, which selects more detailed mip levels for the
    // larger image.
    const float lower = 1.0f + std::log2(float(n));
    std::vector<Object*> textures;
    FindObjectsOfType(Texture::kClassID, &textures, false);
    for (Object* object : textures)
    {
        auto* texture = static_cast<Texture*>(object);
        GLTextureSettings& settings = texture->GetSettings();
        state.textures.push_back({texture->GetInstanceID(), settings.m_MipBias});
        if (texture->HasMipMap())
            settings.m_MipBias -= lower;
        texture->ApplySettings();
    }
}
} // namespace screenshot_passes

void RenderScreenshotPass(int i, int j, int n)
{
    screenshot_passes::Capture& state = screenshot_passes::State();
    if (!state.begun)
        screenshot_passes::Begin(n);
    for (const screenshot_passes::RememberedCamera& remembered : state.cameras)
    {
        Camera* camera = PPtr<Camera>(remembered.id).Get();
        if (camera == nullptr)
            continue;
        // Without this reset the previous pass's shift would still be in the matrix and the
        // offsets would add up.
        camera->ResetProjectionMatrix();
        const Rectf viewport = camera->GetScreenViewportRect();
        Matrix4x4f projection = camera->GetProjectionMatrix();
        // Clip space is 2 units wide across the viewport, so one pixel is 2 / width. For n = 2, i
        // = 0 and width 800 this gives -0.5 / 400 = -0.00125; i = 1 gives 0.
        const float sx = (float(i) / float(n) - 0.5f) / (viewport.width / 2.0f);
        const float sy = (float(j) / float(n) - 0.5f) / (viewport.height / 2.0f);
        // Both branches move the picture by (-sx, -sy). An orthographic w is 1, so the translation
        // column does it directly; in perspective the divide is by -z, so a term added to the z
        // column comes out negated.
        if (camera->GetOrthographic())
        {
            projection.Get(0, 3) -= sx;
            projection.Get(1, 3) -= sy;
        }
        else
        {
            projection.Get(0, 2) += sx;
            projection.Get(1, 2) += sy;
        }
        camera->SetProjectionMatrix(projection);
    }
    RenderOffscreenCameras();
    RenderCameras();
    GUIManagerRepaint();
    if (PlayerLoopHook overlays = GetPlayerLoopHooks().hooks[kHookCanvasRenderOverlays])
        overlays();
}

void FinishScreenshotPasses()
{
    screenshot_passes::Capture& state = screenshot_passes::State();
    // CaptureScreenshot calls its finish hook even when the size check allowed no pass; restoring
    // from the empty record would set both limits to 0.
    if (!state.begun)
        return;
    SetAnisoLimits(state.minAniso, state.maxAniso);
    for (const screenshot_passes::RememberedTexture& remembered : state.textures)
        if (Texture* texture = PPtr<Texture>(remembered.id).Get())
        {
            texture->GetSettings().m_MipBias = remembered.mipBias;
            texture->ApplySettings();
        }
    for (const screenshot_passes::RememberedCamera& remembered : state.cameras)
        if (Camera* camera = PPtr<Camera>(remembered.id).Get())
        {
            camera->SetNormalizedViewportRect(remembered.viewport);
            camera->ResetProjectionMatrix();
        }
    // Also clears begun, so the next capture takes a fresh snapshot.
    state = screenshot_passes::Capture{};
}

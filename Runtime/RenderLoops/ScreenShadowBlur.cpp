// The soft-shadow blur of a screen-space shadow texture: eight taps of a fixed Poisson disc whose radius
// follows the light's softness and the window size, through the built-in blur shaders. Main thread only.
#include <cstdint>

#include "Runtime/Camera/HiddenMaterial.h"
#include "Runtime/Camera/RenderBufferManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/ViewportUtils.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/RenderLoops/ShadowMaps.h"
#include "Runtime/Materials/ShaderAssetServices.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Textures/RenderTexture.h"

namespace
{
// Draws a screen-space shadow texture over one full-screen quad into a temporary buffer, with tap
// offsets set on a hidden blur material. The caller goes on with the returned texture in place of
// the one passed in: after a blur the source has been released, and when no buffer or material can
// be had the source itself comes back unblurred. Wireframe and the device matrices change on the
// way, so an exit added after that point has to put them back too.
constexpr int kBlurTaps = 8;
constexpr float kBlurPattern[kBlurTaps][2] = {
    {-0.957152f, -0.387798f}, {-0.799006f, 0.953368f}, {0.940856f, 0.726248f},  {0.59923f, -0.8810998f},
    {-0.288248f, -0.8555254f}, {0.038728f, 0.890072f}, {0.9541f, -0.130284f},   {-0.455428f, 0.317178f},
};

struct BlurPropertyIDs
{
    int32_t mainTex, params;
    int32_t offsets[kBlurTaps];
};

// The names are interned on the first call only; later calls return the same static record.
const BlurPropertyIDs& BlurIDs()
{
    static const BlurPropertyIDs ids = [] {
        BlurPropertyIDs p{};
        p.mainTex = InternShaderPropertyName("_MainTex");
        p.params = InternShaderPropertyName("vorna_ShadowBlurParams");
        static const char* kNames[kBlurTaps] = {"_BlurOffsets0", "_BlurOffsets1", "_BlurOffsets2", "_BlurOffsets3",
                                                "_BlurOffsets4", "_BlurOffsets5", "_BlurOffsets6", "_BlurOffsets7"};
        for (int i = 0; i < kBlurTaps; ++i)
            p.offsets[i] = InternShaderPropertyName(kNames[i]);
        return p;
    }();
    return ids;
}

// A shader counts as supported here when it has a subshader this device can run.
bool ShaderRunsHere(const Material* material)
{
    const ShaderAssetServices* services = FindShaderAssetServices();
    // A null material carries on as a null shader, so the answer is false and nothing is read
    // through it.
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    return shader != nullptr && services != nullptr && services->getRuntimeShader != nullptr &&
           services->getRuntimeShader(shader) != nullptr;
}

float ScreenFactor(float w, float h)
{
    // The window's area relative to 640 by 480, held between 1 and 2. A window of 800 by 600 gives
    // 1.25 * 1.25 = 1.5625; 1280 by 720 gives 3 and is cut to 2.
    const float f = w * 0.0015625f * h * 0.0020833334f;
    return f < 1.0f ? 1.0f : (f > 2.0f ? 2.0f : f);
}
} // namespace

RenderTexture* BlurScreenShadowMap(RenderTexture* source, float farClip, float softness, float softnessFade)
{
    static int32_t plainID = 0, rotatedID = 0;
    const BlurPropertyIDs& ids = BlurIDs();
    // farClip divides both values and must not be zero; with farClip 100 and softnessFade 1 they
    // are 0.002 and 0.04.
    if (Velquin::g_GlobalProperties != nullptr)
        Velquin::g_GlobalProperties->SetVectorXYZW(ids.params, 0.2f / farClip, 4.0f / farClip * softnessFade, 0.0f,
                                                   0.0f);
    source->SetFilterMode(0);

    RenderBufferManager& buffers = GetRenderBufferManager();
    RenderTexture* blurred = buffers.GetTempBuffer(-1, -1, 0, 0, 0, 1, 1);
    if (blurred == nullptr)
        return source;
    RenderTexture::EnsureCreated(blurred);
    RenderTexture::SetActive(blurred, 0, -1, 12);

    GfxDevice& device = GetGfxDevice();
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    const Rectf& window = GetRenderManager().GetWindowRect();

    Material* rotated = GetHiddenMaterialForShader(rotatedID, "Hidden/Shadow-ScreenBlurRotated");
    Material* plain = GetHiddenMaterialForShader(plainID, "Hidden/Shadow-ScreenBlur");
    Material* material = plain;
    // The rotated variant is preferred when it has a subshader to run, and then the disc shrinks
    // by a fifth.
    if (rotated != nullptr && ShaderRunsHere(rotated))
    {
        material = rotated;
        softness *= 0.8f;
    }
    const float factor = ScreenFactor(window.width, window.height);
    {
        // The inner scope ends the life of the saved matrices before the frustum planes are set
        // again after the drawing.
        DeviceMatrices saved(device);
        const float clearColor[4] = {1.0f, 0.0f, 1.0f, 0.0f};
        device.Clear(kGfxClearColor, clearColor, 1.0f, 0);
        LoadFullScreenOrthoMatrix(false, device, -1.0f, 100.0f);
        // Without either blur shader the cleared texture would read as unshadowed: keep the hard shadows.
        if (material == nullptr)
        {
            SetDeviceFrustumPlanes(device);
            device.SetWireframe(wireframe);
            buffers.ReleaseTempBuffer(blurred);
            return source;
        }
        // Offsets count in texels of the source. Softness 1, cut to 0.8 for the rotated shader and
        // doubled by the factor, gives a disc of 1.6 texels, so the third tap lies about 1.51
        // texels to the side.
        const float ox = softness * factor * source->GetTexelSizeX();
        const float oy = softness * factor * source->GetTexelSizeY();
        for (int i = 0; i < kBlurTaps; ++i)
            material->SetColor(ids.offsets[i],
                               ColorRGBAf(kBlurPattern[i][0] * ox, kBlurPattern[i][1] * oy, 0.0f, 0.0f));
        material->SetTexture(ids.mainTex, source);
        const ShaderAssetServices* services = FindShaderAssetServices();
        const Velquin::RuntimeShader* runtime = services->getRuntimeShader(material->GetShader());
        material->SetPass(0, runtime != nullptr ? runtime->GetActiveSubShaderIndex() : 0);
        device.ImmediateBegin(kPrimitiveQuads);
        // Each corner is both position and texture coordinate, as the matrix loaded above works on
        // the unit square.
        const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const auto& c : corners)
        {
            device.ImmediateTexCoord(0, c[0], c[1], 0.0f);
            device.ImmediateVertex(c[0], c[1], 0.0f);
        }
        device.ImmediateEnd();
    }
    SetDeviceFrustumPlanes(device);
    // Released only after the quad, which samples it.
    buffers.ReleaseTempBuffer(source);
    device.SetWireframe(wireframe);
    return blurred;
}

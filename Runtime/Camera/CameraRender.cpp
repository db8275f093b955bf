// A camera's own part of its cull and render: validity and recursion checks, the script messages, the
// target and viewport set-up, the shader globals of the camera, clearing and the HDR decision. The scene
// culling and the render loop are reached through the camera services.
//
// Rules kept: a pass clears its inside-rendering mark and applies queued camera changes however it ends; a camera
// that cannot render still empties its intermediate renderers. The camera's own intermediate renderers are its
// fourth culling input, destroyed after each render. Depth textures come from the temporary pool, cleared and
// published; what they show comes from the replacement render the render loops install (without one they hold their
// clear values). Only a camera with image filters renders into the filters' temporaries; after the opaque filters it
// draws the transparent objects into the second target with the first target's depth bound. The shaders get the time
// values (`vorna_DeltaTime` repeats the frame delta: no smoothed delta), `_ZBufferParams`, `vorna_ColorSpaceGrey`,
// `_CameraToWorld`, `_WorldToCamera`, and the global `_Reflection` (camera-to-world with y mirrored).
#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCullContributors.h"
#include "Runtime/Interfaces/CameraServices.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/RenderBufferManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Camera/ViewportUtils.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Interfaces/ModuleSlots.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Materials/ShaderAssetServices.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
// Hooks set by other modules. While one is null, Render draws no GUI layer, RenderSkybox calls
// DrawSkybox itself, and the depth textures keep their clear colour.
CameraGUILayerRenderCall gGUILayerRenderCall = nullptr;
CameraSkyboxDrawCall gSkyboxDrawCall = nullptr;
CameraReplacementRenderCall gReplacementRenderCall = nullptr;

constexpr int kDepthFormatDepth = 1;
constexpr int kReadWriteLinear = 1;

// A hidden shader by name, when the shader asset is there and the shader has a runtime form.
Shader* FindSupportedShader(const char* name)
{
    const ShaderAssetServices* shaders = FindShaderAssetServices();
    if (shaders == nullptr || shaders->findShader == nullptr)
        return nullptr;
    Shader* shader = shaders->findShader(name);
    if (shader == nullptr || shaders->getRuntimeShader == nullptr || shaders->getRuntimeShader(shader) == nullptr)
        return nullptr;
    return shader;
}

// Without quality settings soft particles count as off, just as QualityAntiAliasing then reports
// 0, so a camera can render before the settings exist.
bool QualitySoftParticles()
{
    const QualitySettings* quality = GetQualitySettings();
    return quality != nullptr && quality->GetCurrent().softParticles;
}

void SendCameraMessage(Camera& camera, const MessageIdentifier& message)
{
    // A camera without a game object has nobody to tell, so the message is dropped and the cull or
    // render goes on.
    if (GameObject* gameObject = camera.GetGameObjectPtr())
    {
        MessageData data;
        gameObject->SendNativeMessage(message, data);
    }
}

int QualityAntiAliasing()
{
    const QualitySettings* quality = GetQualitySettings();
    return quality != nullptr ? quality->GetCurrent().antiAliasing : 0;
}

bool SupportsDefaultHDRFormat()
{
    if (!IsGfxDevice())
        return false;
    const int format = GetGfxDevice().GetDefaultHDRRTFormat();
    // The range test comes first because the format indexes the capability table; a negative or
    // too large value means HDR is not supported.
    return format >= 0 && format < kCapsRenderTextureFormatCount && gGraphicsCaps.supportsRenderTextureFormat[format];
}

void SetBuiltinVector(GfxDevice& device, int index, float x, float y, float z, float w)
{
    device.GetBuiltinParamValues().SetVector(index, x, y, z, w);
}

// A built-in vector or matrix by name, looked up once; -1 when the name is not built in.
int BuiltinIndex(const char* name, BuiltinNameKind kind)
{
    int index = -1;
    // The kind has to match as well: a matrix name asked for as a vector gives -1, and
    // SetNamedVector and SetNamedMatrix then do nothing.
    return FindBuiltinShaderName(name, &index) == kind ? index : -1;
}

void SetNamedVector(GfxDevice& device, int index, float x, float y, float z, float w)
{
    if (index >= 0)
        SetBuiltinVector(device, index, x, y, z, w);
}

void SetNamedMatrix(GfxDevice& device, int index, const Matrix4x4f& matrix)
{
    if (index >= 0)
        device.GetBuiltinParamValues().SetMatrix(index, matrix.GetPtr());
}

// Keeps the delta between 0.005 and 0.2, so that its reciprocal stays between 200 and 5. A paused
// frame with a delta of 0 gives 0.005 and 200 instead of a division by zero.
float ClampDelta(float dt) { return std::fmin(std::fmax(dt, 0.005f), 0.2f); }

// Time, clip-distance and colour-space values of the camera's shaders.
void SetTimeAndDepthGlobals(GfxDevice& device, float nearClip, float farClip)
{
    static const int time = BuiltinIndex("_Time", kBuiltinNameVector);
    static const int sinTime = BuiltinIndex("_SinTime", kBuiltinNameVector);
    static const int cosTime = BuiltinIndex("_CosTime", kBuiltinNameVector);
    static const int piTime = BuiltinIndex("_PiTime", kBuiltinNameVector);
    static const int deltaTime = BuiltinIndex("vorna_DeltaTime", kBuiltinNameVector);
    static const int zBuffer = BuiltinIndex("_ZBufferParams", kBuiltinNameVector);
    static const int grey = BuiltinIndex("vorna_ColorSpaceGrey", kBuiltinNameVector);

    const TimeManager* timeManager = GetTimeManagerPtr();
    const float t = timeManager != nullptr ? float(timeManager->GetTimeSinceLevelLoad()) : 0.0f;
    const float dt = ClampDelta(timeManager != nullptr ? timeManager->GetDeltaTime() : 0.0f);
    const float pi = 3.1415927f;
    // At t = 40 this is (2, 40, 80, 120). Without a time manager t is 0, so animated shaders stand
    // still.
    SetNamedVector(device, time, t / 20.0f, t, 2.0f * t, 3.0f * t);
    SetNamedVector(device, sinTime, std::sin(t / 8.0f), std::sin(t / 4.0f), std::sin(t / 2.0f), std::sin(t));
    SetNamedVector(device, cosTime, std::cos(t / 8.0f), std::cos(t / 4.0f), std::cos(t / 2.0f), std::cos(t));
    // Each multiple is wrapped by pi on its own, which keeps the values small however long the
    // level runs. At t = 2 the result is about (2, 0.858, 2.858, 1.717).
    SetNamedVector(device, piTime, std::fmod(t, pi), std::fmod(2.0f * t, pi), std::fmod(3.0f * t, pi),
                   std::fmod(4.0f * t, pi));
    // The time manager keeps no smoothed delta: the frame delta serves for both.
    SetNamedVector(device, deltaTime, dt, 1.0f / dt, dt, 1.0f / dt);
    // Factors that turn a depth buffer value d into linear depth as 1 / (x * d + y), a fraction of
    // the far distance. With near 0.3 and far 1000 the ratio is about 3333.33: d = 0 gives 0.0003,
    // which is near / far, and d = 1 gives 1. z and w are the same factors divided by far, for a
    // result in world units.
    const float ratio = farClip / nearClip;
    SetNamedVector(device, zBuffer, 1.0f - ratio, ratio, (1.0f - ratio) / farClip, ratio / farClip);
    // Mid grey in the active colour space. In linear space it is 0.5 put through the curve of
    // GammaToLinearSpace: (0.5 + 0.055) / 1.055 = 0.526066, and to the power 2.4 about 0.214.
    const float g = GetActiveColorSpace() == 1 ? std::pow(0.52606636f, 2.4f) : 0.5f;
    SetNamedVector(device, grey, g, g, g, 0.5f);
}
}

float GammaToLinearSpace(float value)
{
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value < 1.0f)
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    return std::pow(value, 2.4f);
}

// Only colour space 1 converts; otherwise the colour passes unchanged. Alpha is coverage, not
// light, and is never converted.
ColorRGBAf GammaToActiveColorSpace(const ColorRGBAf& color)
{
    if (GetActiveColorSpace() != 1)
        return color;
    return ColorRGBAf(GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b), color.a);
}

// Fills the results that Render takes later. Each early return leaves before isValid is set, and
// Render draws nothing from results that are not valid, so a refused cull needs no other signal.
void Camera::Cull(CullResults& results)
{
    if (m_IsCulling)
    {
        ErrorString("Recursive culling with the same camera is not possible.", GetInstanceID());
        return;
    }
    if (!IsValidToRender())
        return;
    // Scripts may move, change or switch off the camera here.
    SendCameraMessage(*this, kPreCull);
    // Checked again because the pre-cull message has just run scripts. The rendering path below is
    // worked out after the message for the same reason: it has to reflect what they changed.
    if (!IsActive() || !GetEnabled())
        return;
    m_IsCulling = true;
    results.renderingPath = CalculateRenderingPath();
    // A non-zero reference is not enough, since the shader may have been destroyed. In that case
    // the replacement fields are not filled in here.
    if (m_ReplacementShader != 0 && PPtrBase::Dereference(m_ReplacementShader) != nullptr)
    {
        results.replacementShader = m_ReplacementShader;
        results.replacementTag = m_ReplacementTag;
        results.hasReplacementTag = !m_ReplacementTag.empty();
    }
    // Modules above the cameras (the terrains' patches) add this camera's renderers to its intermediate
    // renderers before the scene is culled.
    if (HasCameraCullContributors())
    {
        // Contributors may ask the render manager which camera is being culled, so the current
        // camera has to be set before they are called.
        GetRenderManager().SetCurrentCameraID(GetInstanceID());
        ContributeBeforeSceneCull(*this, GetCullingMask());
    }
    CullCameraScene(*this, results);
    // Set only once the scene cull has returned, so that results count as usable only when they
    // are complete.
    results.isValid = true;
    m_IsCulling = false;
}

void SetCameraGUILayerRenderCall(CameraGUILayerRenderCall call) { gGUILayerRenderCall = call; }

void SetCameraSkyboxDrawCall(CameraSkyboxDrawCall call) { gSkyboxDrawCall = call; }

void SetCameraReplacementRenderCall(CameraReplacementRenderCall call) { gReplacementRenderCall = call; }

Shader* GetCameraDepthTextureShader() { return FindSupportedShader("Hidden/Camera-DepthTexture"); }

Shader* GetCameraDepthNormalsTextureShader() { return FindSupportedShader("Hidden/Camera-DepthNormalTexture"); }

// Hands back the pooled depth textures and empties the intermediate renderers, for a camera that
// dies between a cull and the end of its render.
Camera::~Camera()
{
    ReleaseTemporaryDepthTextures();
    m_IntermediateRenderers.Clear(0);
}

// Bit 1 of the mode asks for the depth texture and bit 2 for depth with normals. The soft particle
// keyword is global, so it is switched off first and on again only if this camera will have depth
// to read; otherwise the previous camera's setting would leak into this one.
void Camera::RenderDepthTextures(CullResults& results)
{
    static const int softParticlesKeyword = GetShaderKeywordIndex("SOFTPARTICLES_ON");
    DisableShaderKeyword(g_ShaderKeywords, softParticlesKeyword);
    const bool soft = QualitySoftParticles();
    int mode = m_DepthTextureMode;
    const int path = CalculateRenderingPath();
    // In the deferred path the loop supplies depth, so soft particles are on even when the mode
    // ends up 0 and the function returns early.
    if (soft && path == 2)
        EnableShaderKeyword(g_ShaderKeywords, softParticlesKeyword);
    // A mode of 3 in this path becomes 0 with native depth textures, and no pass runs. Without
    // them it becomes 1, and only the depth texture is drawn.
    if (path == 2)
    {
        // The deferred loop provides depth (with native depth textures) and normals itself.
        if (gGraphicsCaps.hasNativeDepthTexture)
            mode &= ~1;
        else
            mode |= 1;
        mode &= ~2;
    }
    if (mode == 0 || !gGraphicsCaps.hasRenderToTexture || gGraphicsCaps.shaderLevel < 20 ||
        !gGraphicsCaps.supportsRenderTextureFormat[kRTFormatDepth])
        return;
    if (soft && (mode & 1) != 0)
        EnableShaderKeyword(g_ShaderKeywords, softParticlesKeyword);
    if (!IsValidToRender() || !IsGfxDevice())
        return;
    if ((mode & 1) != 0)
        RenderDepthTexture(results, m_DepthTexture, kRTFormatDepth, "Hidden/Camera-DepthTexture",
                           ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), "_CameraDepthTexture");
    if ((mode & 2) != 0)
        RenderDepthTexture(results, m_DepthNormalsTexture, kRTFormatARGB32, "Hidden/Camera-DepthNormalTexture",
                           ColorRGBAf(0.5f, 0.5f, 1.0f, 1.0f), "_CameraDepthNormalsTexture");
    // On the OpenGL ES renderers the camera's target is bound again here, because the depth passes
    // leave their own texture active.
    const int renderer = GetGfxDevice().GetRenderer();
    if ((mode & 3) != 0 && (renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES20Alt ||
                            renderer == kGfxRendererOpenGLES30))
        RenderTexture::SetActive(m_CurrentTargetTexture, 0, -1);
}

// Draws one depth texture into the given slot. If the shader is not available it returns before
// touching the slot; after that the old buffer goes back to the pool first, so a slot never holds
// more than one. When the pool gives nothing the slot stays null and no texture is published.
void Camera::RenderDepthTexture(CullResults& results, RenderTexture*& slot, int colorFormat, const char* shaderName,
                                const ColorRGBAf& clearColor, const char* globalName)
{
    Shader* shader = FindSupportedShader(shaderName);
    if (shader == nullptr)
        return;
    RenderBufferManager& buffers = GetRenderBufferManager();
    if (slot != nullptr)
    {
        buffers.ReleaseTempBuffer(slot);
        slot = nullptr;
    }
    slot = buffers.GetTempBuffer(-1, -1, kDepthFormatDepth, colorFormat, 0, kReadWriteLinear, 1);
    if (slot == nullptr)
        return;
    slot->SetFilterMode(0);
    RenderTexture::SetActive(slot, 0, -1);
    GfxDevice& device = GetGfxDevice();
    const float rgba[4] = {clearColor.r, clearColor.g, clearColor.b, clearColor.a};
    device.Clear(kGfxClearAll, rgba, 1.0f, 0);
    // With no flags SetupRender loads the camera's matrices and shader values but binds no target,
    // so the texture made active above stays the one drawn into.
    SetupRender(0);
    if (gReplacementRenderCall != nullptr)
        gReplacementRenderCall(*this, results, *shader, "RenderType");
    device.SetWorldMatrixType(0, false);
    // Published after the pass, so the global name refers to this camera's finished texture for
    // the render loop that follows.
    SetGlobalShaderTexture(globalName, slot);
}

void Camera::ReleaseTemporaryDepthTextures()
{
    // The pointer form of the getter lets this run when the buffer manager is already gone. The
    // slots are cleared either way, so a second call does nothing.
    RenderBufferManager* buffers = GetRenderBufferManagerPtr();
    for (RenderTexture** slot : {&m_DepthTexture, &m_DepthNormalsTexture})
    {
        if (*slot != nullptr && buffers != nullptr)
            buffers->ReleaseTempBuffer(*slot);
        *slot = nullptr;
    }
}

void Camera::RenderSkybox()
{
    // Only clear flag 1 draws a sky. With no material from either the camera or the render
    // settings nothing is drawn, and the clear colour remains.
    if (m_ClearFlags != 1)
        return;
    Material* material = GetSkyboxMaterial();
    if (material == nullptr)
        return;
    if (gSkyboxDrawCall != nullptr)
        gSkyboxDrawCall(*material, *this);
    else
        DrawSkybox(material, *this);
}

// Runs one whole render from the results of Cull: depth textures, target set-up, render loop with
// its script messages, flares, image filters and GUI layer. The intermediate renderers and depth
// textures serve all of these steps and are released last.
void Camera::Render(CullResults& results, int renderFlags)
{
    if (!IsValidToRender() || !results.isValid)
    {
        // What was added for this render goes with it, drawn or not, so that a camera that cannot render
        // does not pile up a frame's intermediate renderers every frame.
        m_IntermediateRenderers.Clear(0);
        return;
    }
    // Caught when a script called during this camera's render renders it again. The inner call
    // returns without clearing the intermediate renderers, because the outer render is still using
    // them.
    if (m_IsRendering)
    {
        WarningString("Attempting to render from a camera that is currently rendering. Create a copy of the camera "
                      "(Camear.CopyFrom) if you wish to do this.",
                      GetInstanceID());
        return;
    }
    m_IsRendering = true;
    const Vector3f position = GetPosition();
    const TimeManager* time = GetTimeManagerPtr();
    // Distance moved since this camera's last render times the inverse frame delta: a move of 0.5
    // in a frame of 0.02 seconds gives 25 per second. Without a time manager it is the plain
    // distance.
    m_Velocity = (position - m_LastPosition) * (time != nullptr ? time->GetInvDeltaTime() : 1.0f);
    m_LastPosition = position;
    // Needed here too: Cull sets the current camera only when contributors are registered, and
    // another camera may have been culled in between.
    GetRenderManager().SetCurrentCameraID(GetInstanceID());
    // Has to come before the set-up below. Each depth pass calls SetupRender itself and leaves its
    // own texture bound, and the second set-up then puts the camera's real target in place.
    RenderDepthTextures(results);

    // The depth passes do not prepare the image filters; that is done here, once the passes are
    // over and before the loop asks for a target.
    SetupRender(renderFlags | kRenderFlagPrepareImageFilters);
    SendCameraMessage(*this, kPreRender);
    DoRenderLoop(*this, results);
    SendCameraMessage(*this, kPostRender);
    if (IsGfxDevice())
        GetGfxDevice().SetWorldMatrixType(0, false);
    // A replacement render draws no flares and calls no scripts.
    if (GetEnabled())
    {
        if (results.replacementShader == 0)
        {
            if (CameraHasEnabledFlareLayer(*this))
                FlareManager::Get().RenderFlares();
            GetRenderManager().InvokeOnRenderObjectCallbacks();
        }
        RenderImageFilters(GetTargetTexture(), false);
    }
    // Targets a filter chain left behind (a camera switched off inside its render).
    m_ImageFilters.ReleaseTargets();
    // The filter targets are gone, so the current target must not go on pointing at one of them.
    m_CurrentTargetTexture = GetTargetTexture();
    m_IsRendering = false;
    if (GetEnabled() && gGUILayerRenderCall != nullptr)
        gGUILayerRenderCall(*this);
    m_IntermediateRenderers.Clear(0);
    ReleaseTemporaryDepthTextures();
}

// Binds the current target texture or, when there is none, the camera's own colour and depth
// buffers. It returns the first colour surface, which SetupRender compares with the back buffer to
// choose the viewport.
RenderSurfaceHandle Camera::ActivateTargetBuffers()
{
    if (m_CurrentTargetTexture != nullptr)
    {
        RenderSurfaceHandle color = m_CurrentTargetTexture->GetColorSurface();
        RenderTexture* owner = m_CurrentTargetTexture;
        // Only a texture of dimension 4 takes the camera's cube face; others pass -1 for no face.
        const int face = m_CurrentTargetTexture->GetDimension() == 4 ? m_TargetCubeFace : -1;
        RenderTexture::SetActiveSurfaces(1, &color, m_CurrentTargetTexture->GetDepthSurface(), &owner, 0, face, 1);
        return color;
    }
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceHandle colors[kMaxTargetColorBuffers];
    for (int i = 0; i < kMaxTargetColorBuffers; ++i)
        colors[i] = m_TargetColorBuffers[i];
    RenderSurfaceHandle depth = m_TargetDepthBuffer;
    // A camera made before the device existed holds no back-buffer surfaces: it draws to the back buffer.
    if (!colors[0].IsValid())
    {
        colors[0] = device.GetBackBufferColorSurface();
        depth = device.GetBackBufferDepthSurface();
    }
    RenderTexture::SetActiveSurfaces(m_TargetColorBufferCount, colors, depth, m_TargetColorTextures, 0, -1, 1);
    m_CurrentTargetTexture = m_TargetColorTextures[0];
    return colors[0];
}

// Chooses the target and loads the camera's state into the device. The flags decide how much is
// done: prepare the filter chain, bind the target, or go on in the target used after the opaque
// filters. Without the binding flag the target is only recorded in m_CurrentTargetTexture.
void Camera::SetupRender(int renderFlags)
{
    // Worked out first because the filter targets are prepared to match it. RenderImageFilters
    // later passes the same value on.
    m_UsingHDR = CalculateUsingHDR();
    const bool hasFilterTargets = HasImageFilterTargets();
    if ((renderFlags & kRenderFlagPrepareImageFilters) != 0)
        m_ImageFilters.Prepare(hasFilterTargets, m_UsingHDR, GetTargetAntiAliasing());
    m_CurrentTargetTexture = nullptr;
    if (!DrawsDirectlyToBackBuffer(hasFilterTargets))
    {
        if ((renderFlags & kRenderFlagSetRenderTargetFinal) != 0)
            m_CurrentTargetTexture = m_ImageFilters.GetTargetTexture(hasFilterTargets, 0);
        else
        {
            m_CurrentTargetTexture = m_ImageFilters.GetFirstTargetTexture();
            // A camera that keeps its target's colour starts from it.
            RenderTexture* target = GetTargetTexture();
            // Clear leaves colour alone for flags 3 and 4. The filter's temporary holds nothing of
            // the target's picture, so without this copy the camera would draw over undefined
            // colour.
            if (m_CurrentTargetTexture != nullptr && target != nullptr && (m_ClearFlags == 3 || m_ClearFlags == 4))
                BlitCopy(target, m_CurrentTargetTexture);
        }
    }
    // Reached when the camera draws directly or the filters have no target to offer. If the camera
    // has no target texture either, this stays null and ActivateTargetBuffers uses the camera's
    // own buffers.
    if (m_CurrentTargetTexture == nullptr)
        m_CurrentTargetTexture = GetTargetTexture();
    RenderManager& manager = GetRenderManager();
    // Recorded even without a device, since the render manager's viewport does not depend on one.
    manager.SetCurrentViewport(RoundRectToInt(GetScreenViewportRect(false)));
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    if ((renderFlags & kRenderFlagSetRenderTarget) != 0)
    {
        m_CurrentTargetTexture = RenderTexture::EnsureCreated(m_CurrentTargetTexture);
        const RenderSurfaceHandle color = ActivateTargetBuffers();
        // After the opaque filters the picture goes on in a target without depth: the opaque objects' depth
        // (the first target's) stays bound with it.
        RenderTexture* first = m_ImageFilters.GetFirstTargetTexture();
        // The first target's depth is borrowed only if the current target is another texture, has
        // no depth of its own and matches in width and height, because colour and depth are bound
        // as a pair. Otherwise the binding made above stands, and transparent objects are not
        // tested against the opaque depth.
        if ((renderFlags & kRenderFlagSetRenderTargetFinal) != 0 && m_CurrentTargetTexture != nullptr &&
            first != nullptr && first != m_CurrentTargetTexture && m_CurrentTargetTexture->GetDepthFormat() == 0 &&
            first->GetWidth() == m_CurrentTargetTexture->GetWidth() &&
            first->GetHeight() == m_CurrentTargetTexture->GetHeight())
        {
            RenderSurfaceHandle colors[1] = {color};
            RenderTexture* owner = m_CurrentTargetTexture;
            RenderTexture::SetActiveSurfaces(1, colors, first->GetDepthSurface(), &owner, 0, -1, 1);
        }
        if (m_TargetDisplay == 0)
        {
            // On the back buffer the camera covers its part of the screen; in a texture it covers
            // the rectangle of the current target.
            RectInt viewport = color == device.GetBackBufferColorSurface() ? manager.GetCurrentViewport()
                                                                          : RoundRectToInt(GetCurrentTargetRect());
            FlipViewportForDevice(device, viewport);
            device.SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
        }
    }
    device.SetProjectionMatrix(GetProjectionMatrix().GetPtr());
    device.SetViewMatrix(GetWorldToCameraMatrix().GetPtr());

    // The camera's shader values.
    const Vector3f position = GetPosition();
    SetBuiltinVector(device, kShaderVecWorldSpaceCameraPos, position.x, position.y, position.z, 0.0f);
    SetDeviceFrustumPlanes(device);
    const float nearClip = GetProjectionNear();
    const float farClip = GetProjectionFar();
    SetBuiltinVector(device, kShaderVecProjectionParams, device.IsProjectionFlipped() ? -1.0f : 1.0f, nearClip,
                     farClip, 1.0f / farClip);
    const Rectf screen = GetScreenViewportRect(true);
    // z and w are one plus the size of a pixel: 1920 by 1080 gives about 1.00052 and 1.00093, so a
    // shader gets the texel size by subtracting 1.
    SetBuiltinVector(device, kShaderVecScreenParams, screen.width, screen.height, 1.0f + 1.0f / screen.width,
                     1.0f + 1.0f / screen.height);
    SetTimeAndDepthGlobals(device, nearClip, farClip);

    // The transform's position and rotation without scale: camera-to-world without the view's z flip.
    static const int cameraToWorldIndex = BuiltinIndex("_CameraToWorld", kBuiltinNameMatrix);
    static const int worldToCameraIndex = BuiltinIndex("_WorldToCamera", kBuiltinNameMatrix);
    Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    // The view looks down negative z, while the transform's forward axis is positive z. Negating
    // the third column makes it point forward, and the position in the fourth column is unchanged.
    for (int row = 0; row < 4; ++row)
        cameraToWorld.Get(row, 2) = -cameraToWorld.Get(row, 2);
    Matrix4x4f worldToCamera;
    // Inverted from the flipped matrix, so the two globals stay each other's inverse. A matrix
    // that has no inverse gives identity instead of undefined values.
    if (!Matrix4x4f::Invert(cameraToWorld, worldToCamera))
        worldToCamera.SetIdentity();
    SetNamedMatrix(device, cameraToWorldIndex, cameraToWorld);
    SetNamedMatrix(device, worldToCameraIndex, worldToCamera);
    if (Velquin::g_GlobalProperties != nullptr)
    {
        static const int32_t reflectionName = InternShaderPropertyName("_Reflection");
        Matrix4x4f mirror;
        mirror.SetScale(Vector3f(1.0f, -1.0f, 1.0f));
        Matrix4x4f reflection = cameraToWorld;
        reflection *= mirror;
        Velquin::g_GlobalProperties->SetMatrix(reflectionName, reflection.GetPtr());
    }
}

// Flag 3 clears depth and stencil and keeps the colour, flag 4 clears nothing, and the others
// clear everything. Asking for colour only under flag 3 leaves an empty mask, so the device is not
// called.
void Camera::Clear(bool colorOnly)
{
    uint32_t mask = kGfxClearAll;
    if (m_ClearFlags == 3)
        mask = kGfxClearDepth | kGfxClearStencil;
    else if (m_ClearFlags == 4)
        mask = 0;
    if (colorOnly)
        mask &= kGfxClearColor;
    if (mask == 0)
        return;
    ClearWithScissor(mask, GammaToActiveColorSpace(m_BackGroundColor), GetCurrentTargetRect());
}

// A device clear is not bound by the viewport, so the scissor is what keeps the clear inside the
// camera's rectangle and spares other cameras' parts of the target. The rectangle is flipped in
// the same way as the viewport in SetupRender, so both cover the same pixels.
void ClearWithScissor(uint32_t clearFlags, const ColorRGBAf& color, const Rectf& rect)
{
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    RectInt pixels = RoundRectToInt(rect);
    FlipViewportForDevice(device, pixels);
    device.SetScissorRect(pixels.x, pixels.y, pixels.width, pixels.height);
    const float rgba[4] = {color.r, color.g, color.b, color.a};
    device.Clear(clearFlags, rgba, 1.0f, 0);
    // Left on, the scissor would also cut the draws that follow.
    device.DisableScissor();
}

// An enabled Skybox component with a material wins over the render settings. One that is disabled
// or has no material falls through to them, and the result may still be null.
Material* Camera::GetSkyboxMaterial() const
{
    if (GameObject* gameObject = const_cast<GameObject*>(GetGameObjectPtr()))
    {
        // The lookup by exact class is what makes the static cast valid.
        auto* skybox = static_cast<Skybox*>(gameObject->QueryComponentExactClassID(Skybox::kClassID));
        if (skybox != nullptr && skybox->GetEnabled())
            if (Material* material = skybox->GetMaterial())
                return material;
    }
    const RenderSettings* settings = GetRenderSettings();
    return settings != nullptr ? settings->GetSkyboxMaterial() : nullptr;
}

// Antialiasing rules HDR out except in the deferred path: with 4 samples path 1 gives false and
// path 2 gives true, provided the camera asks for HDR and the format is supported.
bool Camera::CalculateUsingHDR() const
{
    return m_HDR && SupportsDefaultHDRFormat() && (QualityAntiAliasing() == 0 || CalculateRenderingPath() == 2);
}

// Gives reasons only and does not look at the camera's own HDR setting, so the caller decides when
// they matter. Both warnings can appear together.
void Camera::ReportHDRProblems() const
{
    if (QualityAntiAliasing() > 0 && CalculateRenderingPath() == 1)
        WarningString("HDR and MultisampleAntiAliasing (in Forward Rendering Path) is not supported. This camera will "
                      "render without HDR buffers. Disable Antialiasing in the Quality settings if you want to use HDR.",
                      GetInstanceID());
    if (!SupportsDefaultHDRFormat())
        WarningString("HDR RenderTexture format is not supported on this platform. This camera will render without "
                      "HDR buffers.",
                      GetInstanceID());
}

bool Camera::HasImageFilterTargets() const
{
    // The deferred lighting loop always draws into a texture of its own (its buffers share that depth).
    if (CalculateRenderingPath() == 2)
        return true;
    // With multisampling the camera draws to its real target, and filters alone do not move it
    // into a temporary. RenderImageFilters then copies the picture out of the back buffer.
    if (gGraphicsCaps.hasMultiSampleRT && QualityAntiAliasing() > 1)
        return false;
    return m_ImageFilters.HasFilters();
}

// True only without filter targets and a target texture, and with the back buffer as first colour
// buffer. Multisampling then decides for true; otherwise clear flags 1 and 2 give false. False
// does not force a texture: if the filters have no first target, SetupRender still ends on the
// camera's own buffers.
bool Camera::DrawsDirectlyToBackBuffer(bool hasFilterTargets) const
{
    if (hasFilterTargets || GetTargetTexture() != nullptr || !m_TargetColorBuffers[0].IsValid() ||
        (IsGfxDevice() && !(m_TargetColorBuffers[0] == GetGfxDevice().GetBackBufferColorSurface())))
        return false;
    if (gGraphicsCaps.hasMultiSampleRT && QualityAntiAliasing() >= 2)
        return true;
    return m_ClearFlags != 1 && m_ClearFlags != 2;
}

// The sample count for the filters' targets, where 1 means no multisampling. A target texture with
// 4 samples gives 4 in the forward path but 1 in the deferred path.
int Camera::GetTargetAntiAliasing() const
{
    const RenderTexture* target = GetTargetTexture();
    if (target == nullptr || !gGraphicsCaps.hasMultiSampleRT)
        return 1;
    return CalculateRenderingPath() == 2 ? 1 : target->GetAntiAliasing();
}

void Camera::RenderImageFilters(RenderTexture* target, bool afterOpaque)
{
    if (!IsGfxDevice())
        return;
    const bool copy = HasImageFilterTargets();
    // The picture has to be fetched from the back buffer only when there are filters and the
    // camera drew there directly. An example is a forward camera with no target texture, 4 samples
    // and one filter.
    const int resolve = m_ImageFilters.HasFilters() && DrawsDirectlyToBackBuffer(copy) ? 1 : 0;
    if (resolve == 1)
    {
        // The camera drew into the back buffer: its picture is taken from there.
        RenderTexture* picture = afterOpaque ? (m_ImageFilters.GetOpaqueFilters().empty()
                                                    ? nullptr
                                                    : m_ImageFilters.GetFirstTargetTexture())
                                             : m_ImageFilters.GetTargetTexture(copy, 1);
        // Null when this is the opaque stage and there are no opaque filters, so no copy is made
        // for nothing.
        if (picture != nullptr)
        {
            const RectInt v = RoundRectToInt(GetScreenViewportRect(false));
            RenderTexture* active = GetActiveRenderTexture();
            // Pixels are grabbed only while no render texture is active, because they are meant to
            // come from the back buffer. The size is cut to the picture: a 1920 by 1080 viewport
            // fills only 1024 by 1024 of a picture that size.
            if (RenderTexture::EnsureCreated(picture) != nullptr && active == nullptr)
                picture->GrabPixels(v.x, v.y, std::min(v.width, picture->GetWidth()),
                                    std::min(v.height, picture->GetHeight()));
        }
    }
    m_ImageFilters.Run(target, copy, afterOpaque, resolve, m_UsingHDR);
    // After the opaque filters drawing goes on in the texture that holds their result, the same
    // one SetupRender picks with the final-target flag. A camera drawing to the back buffer stays
    // there.
    if (resolve == 0 && afterOpaque)
        m_CurrentTargetTexture = m_ImageFilters.GetTargetTexture(copy, 0);
}

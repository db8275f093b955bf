// Camera (ClassID 20): the component through which the scene is seen. Its saved viewing parameters, the
// view and projection matrices derived from them and from the Transform, the pixel rectangle it covers
// (a render texture, explicit surfaces or the window), registration with the render manager while enabled,
// the conversions between world, screen and viewport space, and the camera's own part of its cull and
// render: validity, script messages, target and viewport set-up, clearing and the HDR decision (the scene
// culling and the render loop are reached through the camera services). Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/SceneRenderingTransfer.h"
#include "Runtime/Culling/IntermediateRenderer.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Textures/RenderTexture.h"

class Material;
struct CullResults;

class Camera : public Behaviour
{
public:
    static constexpr int kClassID = 20;
    static constexpr int kMaxTargetColorBuffers = 4;

    Camera(MemoryLabel label, ObjectCreationMode mode);
    // Releases the depth textures of a render and destroys the camera's own intermediate renderers.
    ~Camera() override;

    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void Reset() override;
    // Rendering path into -1..2; a perspective near plane at least 0.01; far at least near + 0.01.
    void CheckConsistency() override;
    void AwakeAfterLoad(int awakeMode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClass();
    // Class init: the "OnTransformChanged" handler, the field rename and the render manager; clean-up
    // destroys the render manager.
    static void InitializeClass();
    static void CleanupClass();

    // ---- Values scripts read and write ----
    // The projection setters mark the projection and world-to-clip matrices dirty.
    float GetFov() const { return m_FieldOfView; }
    void SetFov(float fov);
    float GetNear() const { return m_NearClip; }
    void SetNear(float nearClip);
    float GetFar() const { return m_FarClip; }
    void SetFar(float farClip);
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size);
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool orthographic);
    int GetTransparencySortMode() const { return m_TransparencySortMode; }
    void SetTransparencySortMode(int mode) { m_TransparencySortMode = mode; }
    // Re-registers an enabled camera so that the render manager re-sorts it.
    float GetDepth() const { return m_Depth; }
    void SetDepth(float depth);
    uint32_t GetCullingMask() const { return m_CullingMask; }
    void SetCullingMask(uint32_t mask) { m_CullingMask = mask; }
    uint32_t GetEventMask() const { return m_EventMask; }
    void SetEventMask(uint32_t mask) { m_EventMask = mask; }
    const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }
    int GetClearFlags() const { return static_cast<int>(m_ClearFlags); }
    void SetClearFlags(int flags) { m_ClearFlags = static_cast<uint32_t>(flags); }
    int GetRenderingPath() const { return m_RenderingPath; }
    void SetRenderingPath(int path) { m_RenderingPath = path; }
    uint32_t GetTargetDisplay() const { return m_TargetDisplay; }
    void SetTargetDisplay(uint32_t display) { m_TargetDisplay = display; }
    bool GetHDR() const { return m_HDR; }
    void SetHDR(bool hdr) { m_HDR = hdr; }
    bool GetOcclusionCulling() const { return m_OcclusionCulling; }
    void SetOcclusionCulling(bool occlusionCulling) { m_OcclusionCulling = occlusionCulling; }
    // Resets the aspect when it is automatic.
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    void SetNormalizedViewportRect(const Rectf& rect);

    // ---- Targets ----
    // The render texture of m_TargetTexture; null when it does not resolve to one.
    RenderTexture* GetTargetTexture() const;
    // A texture's colour and depth surfaces (null handles until it is created; the render creates it) or,
    // for null, the device's back buffer, as one colour buffer owned by the texture.
    void SetTargetTexture(RenderTexture* texture);
    // count 1 to 4 colour surfaces (others are refused with an error); entries beyond the count cleared.
    // Re-registers a registered camera, so that it moves between the on-screen and off-screen lists.
    void SetTargetBuffers(RenderTexture* texture, int count, const RenderSurfaceHandle* colors,
                          RenderSurfaceHandle depth, RenderTexture* const* owners);
    RenderSurfaceHandle GetTargetColorBuffer(int index) const;
    RenderSurfaceHandle GetTargetDepthBuffer() const { return m_TargetDepthBuffer; }
    int GetTargetColorBufferCount() const { return m_TargetColorBufferCount; }
    RenderTexture* GetCurrentTargetTexture() const { return m_CurrentTargetTexture; }
    void SetCurrentTargetTexture(RenderTexture* texture) { m_CurrentTargetTexture = texture; }

    // ---- Pixel rectangles ----
    // The normalised viewport on the target (target texture, colour buffer 0, else the render manager's
    // window, whose origin counts unless zeroOrigin), clipped to it.
    Rectf GetScreenViewportRect(bool zeroOrigin = true) const;
    // The rectangle of the current target: the viewport with the window origin, or the whole of an
    // intermediate texture.
    Rectf GetCurrentTargetRect() const;

    // ---- Matrices ----
    // Scale(1, 1, -1) x the inverse of the Transform's position and rotation (scale ignored), cached.
    const Matrix4x4f& GetWorldToCameraMatrix() const;
    Matrix4x4f GetCameraToWorldMatrix() const;
    // Rebuilt from the fields while implicit and dirty; an explicit matrix stays until made implicit again.
    const Matrix4x4f& GetProjectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    // Back to the matrix built from the fields.
    void ResetProjectionMatrix();
    // Explicit world-to-camera; ResetWorldToCameraMatrix makes it follow the Transform again.
    void SetWorldToCameraMatrix(const Matrix4x4f& matrix);
    void ResetWorldToCameraMatrix();
    // Projection x world-to-camera, cached.
    const Matrix4x4f& GetWorldToClipMatrix() const;
    bool IsProjectionImplicit() const { return m_ImplicitProjectionMatrix; }
    bool IsWorldToCameraImplicit() const { return m_ImplicitWorldToCameraMatrix; }
    // The clip distances in force: the fields, or those of an explicit matrix without skew.
    float GetProjectionNear() const;
    float GetProjectionFar() const;
    void CalculateProjectionMatrix(float nearClip, float farClip, Matrix4x4f& out) const;
    void GetProjectionMatrixWithNear(float nearClip, Matrix4x4f& out) const;
    // The Transform's world position; zero without one.
    Vector3f GetPosition() const;
    // Marks the view-dependent matrices dirty (the Transform moved).
    void TransformChanged();

    // ---- Aspect ----
    float GetAspect() const { return m_Aspect; }
    // Explicit aspect; ResetAspect makes it automatic: viewport width / height (1 for height 0).
    void SetAspect(float aspect);
    void ResetAspect();
    bool IsAspectImplicit() const { return m_ImplicitAspect; }
    void OnWindowSizeChanged();

    // ---- Rendering decisions ----
    // A viewport of some size overlapping the target, far beyond near, a usable size or field of view.
    bool IsValidToRender() const;
    // 0 vertex lit, 1 forward, 2 deferred lighting, from m_RenderingPath (-1: the player settings') and
    // what the device offers.
    int CalculateRenderingPath() const;

    // ---- Cull and render (one camera in one frame) ----
    enum RenderFlags
    {
        // Activate the render target and set the device viewport.
        kRenderFlagSetRenderTarget = 2,
        // Prepare the image filters' targets.
        kRenderFlagPrepareImageFilters = 4,
        // Draw into the image filters' final target.
        kRenderFlagSetRenderTargetFinal = 16,
    };
    // Nothing for an invalid camera (results stay invalid); "OnPreCull" to the game object, then, while the
    // camera is active and enabled, the scene culling; the results become valid.
    void Cull(CullResults& results);
    // With valid results: velocity, current camera, target set-up, "OnPreRender", the render loop,
    // "OnPostRender", the "OnRenderObject" callbacks. A camera already rendering only warns.
    void Render(CullResults& results, int renderFlags);
    // The HDR decision, the current target texture, the render manager's current viewport, with
    // kRenderFlagSetRenderTarget the target and device viewport, then the device matrices and shader globals.
    void SetupRender(int renderFlags);
    bool IsCulling() const { return m_IsCulling; }
    bool IsRendering() const { return m_IsRendering; }
    bool GetUsingHDR() const { return m_UsingHDR; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    // Clears the current target rectangle by m_ClearFlags (skybox and solid colour: colour, depth and
    // stencil; 3: depth and stencil; 4: nothing; other values all three); colourOnly keeps the colour bit.
    void Clear(bool colorOnly = false);
    // The material of an enabled Skybox component on the game object, else the render settings' skybox
    // material, or null.
    Material* GetSkyboxMaterial() const;
    // m_HDR, a device HDR format, and no quality anti-aliasing unless deferred lighting.
    bool CalculateUsingHDR() const;
    // Warnings for the reasons HDR cannot be used.
    void ReportHDRProblems() const;
    int GetTargetCubeFace() const { return m_TargetCubeFace; }
    void SetTargetCubeFace(int face) { m_TargetCubeFace = face; }

    // ---- Depth textures of a render (m_DepthTextureMode: bit 0 depth, bit 1 depth and normals) ----
    // "SOFTPARTICLES_ON" by the quality level's soft particles; the mode adjusted for deferred lighting;
    // then, when the device can make "Depth" render textures, each asked-for texture from the temporary
    // pool at the camera's pixel size, cleared and drawn with its hidden shader as a replacement, and
    // published as "_CameraDepthTexture" / "_CameraDepthNormalsTexture". Called by Render before its set-up.
    void RenderDepthTextures(CullResults& results);
    // Hands the render's depth textures back to the temporary pool (the end of Render, destruction).
    void ReleaseTemporaryDepthTextures();
    RenderTexture* GetDepthTexture() const { return m_DepthTexture; }
    RenderTexture* GetDepthNormalsTexture() const { return m_DepthNormalsTexture; }

    // ---- Conversions; screen points are pixels from the bottom left of the target, z the depth along the
    // view direction ----
    // canProject is false (and the point zero) when the point is on the camera's plane.
    Vector3f WorldToScreenPoint(const Vector3f& p, bool* canProject = nullptr) const;
    Vector3f WorldToViewportPoint(const Vector3f& p) const;
    Vector3f ViewportToWorldPoint(const Vector3f& p) const;
    // Zero for a degenerate projection.
    Vector3f ScreenToWorldPoint(const Vector3f& p) const;
    Vector3f ScreenToViewportPoint(const Vector3f& p) const;
    Vector3f ViewportToScreenPoint(const Vector3f& p) const;
    // From the near plane; a failed unprojection gives a ray from the camera position along (0, 0, 1).
    Ray ScreenPointToRay(const Vector2f& p) const;
    // Viewport x, y and a depth to camera space through the inverse projection; z is returned unchanged.
    Vector3f ViewportToCameraPoint(const Vector3f& p) const;
    // World width of the far plane across the viewport.
    float CalculateFarPlaneWidth() const;

    // Layer cull distances (0: the far plane).
    const float* GetLayerCullDistances() const { return m_LayerCullDistances; }
    bool GetLayerCullSpherical() const { return m_LayerCullSpherical; }
    void SetLayerCullDistances(const float distances[32]);
    int GetDepthTextureMode() const { return m_DepthTextureMode; }
    void SetDepthTextureMode(int mode) { m_DepthTextureMode = mode; }

    // Draws drawn for this camera only (meshes of terrain and UI): culled with the camera's other inputs and
    // destroyed after each of its renders.
    IntermediateRenderers& GetIntermediateRenderers() { return m_IntermediateRenderers; }
    // The skybox of a camera that clears with it (clear flags 1): GetSkyboxMaterial drawn by DrawSkybox
    // (Skybox.h). Called by the render loops after the opaque objects; nothing is drawn without a material.
    void RenderSkybox();

    // ---- Image filters (behaviours on the game object that filter the picture) ----
    void AddImageFilter(const ImageFilter& filter) { m_ImageFilters.AddImageFilter(filter); }
    void RemoveImageFilter(const Behaviour* behaviour, ImageFilterCallback callback)
    {
        m_ImageFilters.RemoveImageFilter(behaviour, callback);
    }
    ImageFilters& GetImageFilters() { return m_ImageFilters; }
    // Whether the camera renders into the filters' temporaries: when it has filters, unless the device
    // resolves multi-sampled render textures and the quality level anti-aliases.
    bool HasImageFilterTargets() const;
    // Whether the camera draws into the back buffer itself even though filters may follow.
    bool DrawsDirectlyToBackBuffer(bool hasFilterTargets) const;
    // The anti-aliasing of the filters' targets: the target texture's where the device can multi-sample
    // render textures, else 1.
    int GetTargetAntiAliasing() const;
    // Runs the opaque (afterOpaque) or the final filters into the target (null: the back buffer); after the
    // opaque filters the camera goes on drawing into the filters' next target.
    void RenderImageFilters(RenderTexture* target, bool afterOpaque);

private:
    void MarkProjectionDirty();
    void ReRegister();
    // The render target of SetupRender; returns its first colour surface.
    RenderSurfaceHandle ActivateTargetBuffers();

    // Serialized, in stream order.
    uint32_t m_ClearFlags = 1;
    ColorRGBAf m_BackGroundColor{49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f};
    Rectf m_NormalizedViewPortRect{0.0f, 0.0f, 1.0f, 1.0f};
    float m_NearClip = 0.3f;
    float m_FarClip = 1000.0f;
    float m_FieldOfView = 60.0f; // vertical, degrees
    bool m_Orthographic = false;
    float m_OrthographicSize = 5.0f; // half the view height in world units
    float m_Depth = 0.0f;
    uint32_t m_CullingMask = 0xFFFFFFFFu;
    int32_t m_RenderingPath = -1;
    PPtr<RenderTexture> m_TargetTexture;
    uint32_t m_TargetDisplay = 0;
    bool m_HDR = false;
    bool m_OcclusionCulling = true;
    float m_StereoConvergence = 10.0f;
    float m_StereoSeparation = 0.022f;

    // Runtime only.
    uint32_t m_EventMask = 0xFFFFFFFFu;
    int32_t m_TransparencySortMode = 0;
    float m_Aspect = 1.0f;
    // Caches of the const getters, with their dirty and implicit flags.
    mutable Matrix4x4f m_WorldToCameraMatrix;
    mutable Matrix4x4f m_ProjectionMatrix;
    mutable Matrix4x4f m_WorldToClipMatrix;
    Matrix4x4f m_NearPlaneBaseProjection;
    mutable bool m_DirtyWorldToCameraMatrix = true;
    mutable bool m_DirtyProjectionMatrix = true;
    mutable bool m_DirtyWorldToClipMatrix = true;
    bool m_ImplicitWorldToCameraMatrix = true;
    bool m_ImplicitProjectionMatrix = true;
    bool m_ImplicitNearPlaneBase = true;
    bool m_ImplicitAspect = true;
    bool m_LayerCullSpherical = false;
    bool m_UsingHDR = false;
    bool m_IsRendering = false;
    bool m_IsCulling = false;
    // Entry 0 is the device's back buffer at construction (null without a device).
    RenderSurfaceHandle m_TargetColorBuffers[kMaxTargetColorBuffers];
    int32_t m_TargetColorBufferCount = 1;
    RenderSurfaceHandle m_TargetDepthBuffer;
    RenderTexture* m_TargetColorTextures[kMaxTargetColorBuffers] = {};
    // The texture of the render in progress; null for the back buffer.
    RenderTexture* m_CurrentTargetTexture = nullptr;
    int32_t m_ReplacementShader = 0;
    std::string m_ReplacementTag;
    float m_LayerCullDistances[32] = {};
    int32_t m_DepthTextureMode = 0;
    int32_t m_TargetCubeFace = -1;
    Vector3f m_Velocity{0.0f, 0.0f, 0.0f};
    Vector3f m_LastPosition{0.0f, 0.0f, 0.0f};
    IntermediateRenderers m_IntermediateRenderers;
    ImageFilters m_ImageFilters;
    // Temporary textures of the render in progress; null between renders.
    RenderTexture* m_DepthTexture = nullptr;
    RenderTexture* m_DepthNormalsTexture = nullptr;

    void RenderDepthTexture(CullResults& results, RenderTexture*& slot, int colorFormat, const char* shaderName,
                            const ColorRGBAf& clearColor, const char* globalName);
};

void RegisterClass_Camera();

// Clears the pixel rectangle of the current target with depth 1 and stencil 0 through the device scissor.
void ClearWithScissor(uint32_t clearFlags, const ColorRGBAf& color, const Rectf& rect);
// c / 12.92 up to 0.04045, else ((c + 0.055) / 1.055) ^ 2.4 below 1 and c ^ 2.4 from 1.
float GammaToLinearSpace(float value);
// r, g and b from sRGB to linear when the active colour space is linear; alpha unchanged.
ColorRGBAf GammaToActiveColorSpace(const ColorRGBAf& color);

// Camera.main: the first enabled camera on the active game objects tagged "MainCamera" (5); null for none.
Camera* FindMainCamera();
// The camera's GetScreenViewportRect(true), or (0, 0, window width, window height) of the render manager for
// null.
Rectf GetCameraOrWindowPixelRect(const Camera* camera);
// What an enabled camera calls at the end of its render to draw the GUI layer of its game object; installed
// by the GUI layer's class (null: nothing is drawn).
using CameraGUILayerRenderCall = void (*)(Camera& camera);
void SetCameraGUILayerRenderCall(CameraGUILayerRenderCall call);
// A drawer RenderSkybox calls in place of DrawSkybox (null: DrawSkybox).
using CameraSkyboxDrawCall = void (*)(Material& material, const Camera& camera);
void SetCameraSkyboxDrawCall(CameraSkyboxDrawCall call);
// What a camera's depth texture calls to draw the visible renderers with a replacement shader whose
// subshaders are chosen by the tag (the render loops' replacement render; null: the texture is only
// cleared).
class Shader;
using CameraReplacementRenderCall = void (*)(Camera& camera, CullResults& results, Shader& shader, const char* tag);
void SetCameraReplacementRenderCall(CameraReplacementRenderCall call);
// The shaders the depth textures are drawn with ("Hidden/Camera-DepthTexture",
// "Hidden/Camera-DepthNormalTexture"), found by name; null when missing or without a runtime form.
Shader* GetCameraDepthTextureShader();
Shader* GetCameraDepthNormalsTextureShader();

template <class TransferFunction>
void Camera::Transfer(TransferFunction& transfer)
{
    using namespace camera_transfer;
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_ClearFlags, "m_ClearFlags", kEditorFieldFlag);
    ColorField background{m_BackGroundColor};
    transfer.Transfer(background, "m_BackGroundColor", kEditorFieldFlag);
    RectField viewport{m_NormalizedViewPortRect};
    transfer.Transfer(viewport, "m_NormalizedViewPortRect");
    transfer.Transfer(m_NearClip, "near clip plane");
    transfer.Transfer(m_FarClip, "far clip plane");
    transfer.Transfer(m_FieldOfView, "field of view", kEditorFieldFlag);
    transfer.Transfer(m_Orthographic, "orthographic");
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "orthographic size");
    transfer.Transfer(m_Depth, "m_Depth");
    BitField cullingMask{m_CullingMask};
    transfer.Transfer(cullingMask, "m_CullingMask");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_TargetTexture, "m_TargetTexture");
    transfer.Transfer(m_TargetDisplay, "m_TargetDisplay");
    transfer.Transfer(m_HDR, "m_HDR");
    transfer.Transfer(m_OcclusionCulling, "m_OcclusionCulling");
    transfer.Align();
    transfer.Transfer(m_StereoConvergence, "m_StereoConvergence");
    transfer.Transfer(m_StereoSeparation, "m_StereoSeparation");
}

// Canvas (ClassID 223): the root of a user-interface tree. It owns the element list of the canvas renderers
// below it, knows its render mode and sorting, sizes its rectangle transform to the screen or a camera's view,
// and draws (overlays) or submits (camera and world canvases) its batches. The CanvasManager knows the root
// canvases and the renderers whose content changed, and fills the player's six canvas hooks. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/UI/CanvasElements.h"

class Camera;
class CanvasRenderer;
class Material;
class RectTransform;

enum CanvasRenderMode
{
    kRenderModeScreenSpaceOverlay = 0,
    kRenderModeScreenSpaceCamera = 1,
    kRenderModeWorldSpace = 2,
};

class Canvas : public Behaviour
{
public:
    static constexpr int kClassID = 223;

    Canvas(MemoryLabel label, ObjectCreationMode mode);
    ~Canvas() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // ---- Questions answered by the topmost canvas ----
    Canvas* GetParentCanvas() const { return m_ParentCanvas; }
    Canvas& GetRootCanvas();
    // Effective mode: the topmost canvas's, a camera mode without a camera counting as overlay.
    int GetRenderMode();
    // The topmost canvas's camera; null when the reference does not resolve.
    Camera* GetCamera();
    bool GetPixelPerfect();
    float GetScaleFactor() { return GetRootCanvas().m_ScaleFactor; }
    float GetReferencePixelsPerUnit() { return GetRootCanvas().m_ReferencePixelsPerUnit; }
    void SetScaleFactor(float value);
    void SetReferencePixelsPerUnit(float value);

    // ---- Stored settings ----
    int GetOwnRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int mode) { m_RenderMode = mode; }
    void SetCamera(Camera* camera);
    float GetPlaneDistance() const { return m_PlaneDistance; }
    void SetPlaneDistance(float d) { m_PlaneDistance = d; }
    void SetPixelPerfect(bool v) { m_PixelPerfect = v; }
    void SetOverridePixelPerfect(bool v) { m_OverridePixelPerfect = v; }
    bool GetOverrideSorting() const { return m_OverrideSorting; }
    void SetOverrideSorting(bool v) { m_OverrideSorting = v; }
    int16_t GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int16_t order) { m_SortingOrder = order; }
    uint32_t GetSortingLayerID() const { return m_SortingLayerID; }
    int16_t GetCachedSortingLayerValue() const { return m_CachedSortingLayerValue; }
    bool GetReceivesEvents() const { return m_ReceivesEvents; }

    // ---- Layout ----
    void UpdateCanvasRectTransform(bool placeBeforeCamera);
    void PlaceInFrontOfCamera(int& mask);
    void UpdateCameraPlacement();
    void UpdateParentCanvas();
    void UpdateWorldToLocal();
    void MarkRenderersForInheritedMove();
    void OnTransformChanged(int mask);

    // ---- Elements and drawing ----
    CanvasRenderList& GetRenderList() { return m_RenderList; }
    const std::vector<Canvas*>& GetChildCanvases() const { return m_ChildCanvases; }
    float GetPlaceholderPosition() const { return m_PlaceholderPosition; }
    void SetRebuildFlag() { m_RenderList.rebuild = true; }
    void SetBoundsDirtyUpward();
    void RebuildRendererList();
    void UpdateRenderOrder();
    float GetInheritedAlpha();
    bool UpdateBatches();
    void DrawOverlay();
    void SubmitToCameras(Camera* camera, uint16_t& counter, bool relayout, int force);
    AABB GetBounds();
    const Matrix4x4f& GetOverlayMatrix();
    int GetBatchCount() const;

    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass();

private:
    friend class CanvasManager;
    void FillPlaceholderElement(Canvas& child, CanvasElement& element);
    void NumberRenderers(int& counter);
    void SetOverlayMatrices();
    void DrawBatch(BatchedMeshEntry& entry, int batch);
    void AddBatchRenderNode(BatchedMeshEntry& entry, const Matrix4x4f& matrix, int batch, int layer, Camera* camera,
                            uint16_t counter);
    RectTransform* GetRectTransform();

    int32_t m_RenderMode = kRenderModeWorldSpace;
    PPtr<Camera> m_Camera;
    Matrix4x4f m_OverlayMatrix;
    CanvasRenderList m_RenderList;
    Canvas* m_ParentCanvas = nullptr;
    float m_PlaceholderPosition = 0.0f;
    float m_ScaleFactor = 1.0f;
    float m_ReferencePixelsPerUnit = 100.0f;
    bool m_PixelPerfect = false;
    bool m_OverridePixelPerfect = false;
    bool m_ReceivesEvents = true;
    float m_PlaneDistance = 100.0f;
    uint32_t m_SortingLayerID = 0;
    int16_t m_SortingOrder = 0;
    bool m_OverrideSorting = false;
    MinMaxAABB m_CachedBounds;
    bool m_BoundsDirty = true;
    int16_t m_CachedSortingLayerValue = 0;
    std::vector<Canvas*> m_ChildCanvases;
};

void RegisterClass_Canvas();

// The one canvas manager; exists while the Canvas class is initialised.
class CanvasManager
{
public:
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    int GetRenderOrder(const Canvas* canvas) const;
    void SortCanvases();
    const std::vector<Canvas*>& GetRootCanvases() const { return m_RootCanvases; }

    void AddDirtyRenderer(Canvas* canvas, CanvasRenderer* renderer);
    void RemoveDirtyRenderer(Canvas* canvas, CanvasRenderer* renderer);
    void SyncDirtyRenderers(Canvas* canvas);
    bool IsRendererDirty(Canvas* canvas, CanvasRenderer* renderer) const;

    // The frame hooks.
    void UpdateCanvasRectTransforms();
    void UpdateCameraCanvasPlacement();
    void SubmitWorldCanvases();
    void SubmitCameraCanvases();
    void RenderOverlays();

private:
    std::vector<Canvas*> m_RootCanvases;
    std::map<Canvas*, std::set<CanvasRenderer*>> m_DirtyRenderers;
};

// Null outside the lifetime of the Canvas class.
CanvasManager* GetCanvasManager();
void CreateCanvasManager();
void DestroyCanvasManager();
// Calls the managed Canvas.SendWillRenderCanvases; nothing without scripts.
void InvokeWillRenderCanvases();

// Made on first use from the built-in shaders "UI/Default" and "UI/Default Font"; null while the shader
// cannot be found (asked again on the next call).
Material* GetDefaultCanvasMaterial();
Material* GetDefaultCanvasTextMaterial();

// The canvas frame hooks, for the player loop's six canvas slots.
struct CanvasFrameHooks
{
    void (*updateLayout)();
    void (*placeCameraCanvases)();
    void (*willRender)();
    void (*submitWorldCanvases)();
    void (*submitCameraCanvases)();
    void (*renderOverlays)();
};
CanvasFrameHooks GetCanvasFrameHooks();

// The global shader value the UI shaders' depth test reads.
constexpr float kGUIZTestOverlay = 8.0f;
constexpr float kGUIZTestWorld = 4.0f;
float GetGUIZTestMode();

template <class TransferFunction>
void Canvas::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_Camera, "m_Camera", 0x800);
    transfer.Transfer(m_PlaneDistance, "m_PlaneDistance");
    transfer.Transfer(m_PixelPerfect, "m_PixelPerfect");
    transfer.Transfer(m_ReceivesEvents, "m_ReceivesEvents");
    transfer.Transfer(m_OverrideSorting, "m_OverrideSorting");
    transfer.Transfer(m_OverridePixelPerfect, "m_OverridePixelPerfect");
    transfer.Align();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", 1);
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", 1);
}

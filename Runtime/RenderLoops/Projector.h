// Projector (ClassID 119): throws its material onto what it covers, like a slide projector or a blob shadow.
// While active and enabled it is a Renderable of the render manager at a queue fixed when it is added (its
// material's queue, or 2501 for no material or an opaque one); at that queue, for the current camera, it draws
// the visible renderers whose bounds meet its frustum once more with its material, handing the shaders
// "_Projector", "_ProjectorDistance" and "_ProjectorClip". Main thread only.
#pragma once

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/SceneRenderingTransfer.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Serialize/PPtr.h"

class Material;
class Shader;

// What one render of a projector hands its material.
struct ProjectorMatrices
{
    Matrix4x4f projector;  // world to texture coordinates 0..1 across the frustum, w kept
    Matrix4x4f distance;   // x: the distance along the view axis over far
    Matrix4x4f clip;       // x: 0 at the near plane, 1 at the far plane
    Matrix4x4f frustum;    // world to the projector's clip space
    Material* material = nullptr;
    Shader* shader = nullptr;
    int subShaderIndex = 0;
    int passCount = 0;
};

class Projector : public Behaviour, public Renderable
{
public:
    static constexpr int kClassID = 119;
    static constexpr int kDefaultQueue = 2501;

    Projector(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~Projector() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void Reset() override;
    void CheckConsistency() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClass();

    void Render(const CullResults& results) override;

    Matrix4x4f GetProjectionMatrix() const;
    // False when the projector has no transform.
    bool CalculateMatrices(Material* material, ProjectorMatrices& out) const;

    float GetNearClipPlane() const { return m_NearClipPlane; }
    void SetNearClipPlane(float value) { m_NearClipPlane = value; }
    float GetFarClipPlane() const { return m_FarClipPlane; }
    void SetFarClipPlane(float value) { m_FarClipPlane = value; }
    float GetFieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float value) { m_FieldOfView = value; }
    float GetAspectRatio() const { return m_AspectRatio; }
    void SetAspectRatio(float value) { m_AspectRatio = value; }
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool value) { m_Orthographic = value; }
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float value) { m_OrthographicSize = value; }
    Material* GetMaterial() const;
    void SetMaterial(Material* material) { m_Material = PPtr<Material>(material); }
    uint32_t GetIgnoreLayers() const { return m_IgnoreLayers; }
    void SetIgnoreLayers(uint32_t layers) { m_IgnoreLayers = layers; }

private:
    float m_NearClipPlane = 0.1f;
    float m_FarClipPlane = 100.0f;
    float m_FieldOfView = 60.0f;
    float m_AspectRatio = 1.0f;
    bool m_Orthographic = false;
    float m_OrthographicSize = 10.0f;
    PPtr<Material> m_Material;
    uint32_t m_IgnoreLayers = 0;
    bool m_Registered = false;
};

void RegisterClass_Projector();

template <class TransferFunction>
void Projector::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_NearClipPlane, "m_NearClipPlane", 2048);
    transfer.Transfer(m_FarClipPlane, "m_FarClipPlane", 2048);
    transfer.Transfer(m_FieldOfView, "m_FieldOfView", 2048);
    transfer.Transfer(m_AspectRatio, "m_AspectRatio");
    transfer.Transfer(m_Orthographic, "m_Orthographic");
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "m_OrthographicSize");
    transfer.Transfer(m_Material, "m_Material", 2048);
    camera_transfer::BitField ignoreLayers{m_IgnoreLayers};
    transfer.Transfer(ignoreLayers, "m_IgnoreLayers");
}

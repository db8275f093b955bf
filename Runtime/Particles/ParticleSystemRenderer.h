// ParticleSystemRenderer (ClassID 199): draws the particles of the ParticleSystem on its GameObject, and of
// descendant systems without a renderer of their own, as camera-facing, stretched or world-plane quads or
// as meshes, written each frame into the device's dynamic vertex buffer. It owns the system's bounds as the
// render loop sees them. Main thread only; every entry point that reads particles waits for the jobs first.
#pragma once

#include <cstdint>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Memory/GrowableArray.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Utilities/BackRefList.h"

class Camera;
class Mesh;
class ParticleBuffer;
class ParticleSystem;
struct BatchInstance;
struct ParticleRenderData;

enum ParticleRenderMode : int32_t
{
    kParticleRenderBillboard = 0,
    kParticleRenderStretch = 1,
    kParticleRenderHorizontalBillboard = 2,
    kParticleRenderVerticalBillboard = 3,
    kParticleRenderMesh = 4,
};

enum ParticleSortMode : int32_t
{
    kParticleSortNone = 0,
    kParticleSortByDistance = 1,
    kParticleSortYoungestFirst = 2,
    kParticleSortOldestFirst = 3,
};

// One vertex of the quad stream (52 bytes): view-space position, normal, colour, uv, and in the tangent
// the same corner's uv in the next sheet frame, the blend factor between the two frames and 0.
struct ParticleQuadVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    float uv[2];
    float tangent[4];
};
static_assert(sizeof(ParticleQuadVertex) == 52, "a particle quad vertex is 52 bytes");

// The distance in world units across the camera's pixel rectangle at the far clip plane: the on-screen size
// limit of both particle renderers is a share of it.
float FarPlaneViewportWidth(const Camera& camera);

// The per-draw constants the quad writers share.
struct ParticleRenderParams
{
    Matrix4x4f view;
    Vector3f cameraVelocity; // view space
    const class ParticleSystemRenderer* renderer = nullptr;
    int tilesX = 1, tilesY = 1;
    float tileCount = 1.0f, invTilesX = 1.0f, invTilesY = 1.0f;
    float maxOrthoSize = 0.0f;       // kOrtho of the size limit
    float maxPerspectiveSize = 0.0f; // kPersp of the size limit
    Vector3f right, up;              // oriented modes, view space
    bool usesSheet = false;
    float normalBend = 0.0f;
    Vector3f flatNormal; // world space
    Matrix4x4f inverseView;
};

class ParticleSystemRenderer : public Renderer
{
public:
    static constexpr int kClassID = 199;
    static constexpr int kMaxMeshes = 4;
    static constexpr uint64_t kMaxParticlesPerChunk = 5333;
    static constexpr uint32_t kQuadChannels = 1 | 2 | 4 | 8 | 32;

    ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystemRenderer() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    void BecameVisible() override;
    void BecameInvisible() override;
    void UpdateLocalAABB() override { m_TransformInfo.localAABB = m_LocalBounds; }
    // The world box is the local box rotated and moved by the transform (its scale is not applied).
    void UpdateTransformInfo() override;
    void UpdateSceneMembership() override;
    void Render(int subsetIndex, const VertexChannelBindings& channels) override;
    float GetSortingFudge() const override { return m_SortingFudge; }

    const AABB& GetLocalAABB() const { return m_LocalBounds; }
    void SetLocalAABB(const AABB& box);
    // Adds the system's bounds, and those of its renderer-less descendants, to box in the frame of the
    // root system's transform.
    static void CombineBounds(const ParticleSystem& system, MinMaxAABB& box, bool root);
    static uint64_t CountRenderedParticles(const ParticleSystem& system);
    static void EnsureRotationAxisArraysRecursive(ParticleSystem& system);
    // Draws consecutive render-queue entries of one material and pass in shared chunks.
    static void RenderBatched(const BatchInstance* instances, size_t count, const VertexChannelBindings& channels);

    void UpdateCachedMeshes();
    void OnMeshDeleted();
    Mesh* GetCachedMesh(int i) const { return m_CachedMeshes[i]; }
    const GrowableArray<uint16_t>& GetCachedMeshIndices(int i) const { return m_MeshIndices[i]; }

    static void InitializeClass();
    static void RegisterClass();

    int32_t m_RenderMode = kParticleRenderBillboard;
    int32_t m_SortMode = kParticleSortNone;
    float m_MaxParticleSize = 0.5f;
    float m_CameraVelocityScale = 0.0f;
    float m_VelocityScale = 0.0f;
    float m_LengthScale = 2.0f;
    float m_SortingFudge = 0.0f;
    float m_NormalDirection = 1.0f;
    PPtr<Mesh> m_Mesh, m_Mesh1, m_Mesh2, m_Mesh3;

    // ---- Geometry (particle quads and meshes) ----
    // Writes particles [first, first + count) as quads with the writer of the mode (0 to 3).
    static void WriteQuads(const ParticleRenderParams& params, const Matrix4x4f& modelView, const ParticleBuffer& buffer,
                           const ParticleRenderData& data, ParticleQuadVertex* out, uint64_t first, uint64_t count,
                           int renderMode);
    // Sorts the particles by the mode with the matrix's third row (distance) or their age; the render data
    // is carried along when given.
    static void SortParticles(ParticleBuffer& buffer, ParticleRenderData* data, const Matrix4x4f& matrix, int mode);

private:
    // One system with its renderer-less descendants; target is null or a slice of an open quad chunk.
    void RenderSystem(ParticleSystem& system, const VertexChannelBindings& channels, ParticleQuadVertex* target,
                      uint64_t total);
    void DrawGeometry(const Matrix4x4f& view, const Matrix4x4f& model, ParticleBuffer& buffer,
                      const ParticleRenderData& data, ParticleSystem& system, const VertexChannelBindings& channels,
                      ParticleQuadVertex* target);
    void DrawMeshes(const Matrix4x4f& view, const Matrix4x4f& model, const ParticleBuffer& buffer,
                    const ParticleRenderData& data, const VertexChannelBindings& channels);
    static void GatherRenderedParticles(ParticleSystem& system, ParticleBuffer& into, ParticleRenderData& data,
                                        uint64_t& written, uint64_t total, bool copyAxes);

    Mesh* m_CachedMeshes[kMaxMeshes] = {};
    BackRefNode m_MeshLinks[kMaxMeshes];
    GrowableArray<uint16_t> m_MeshIndices[kMaxMeshes];
    AABB m_LocalBounds{Vector3f(0, 0, 0), Vector3f(0, 0, 0)};
};

void RegisterClass_ParticleSystemRenderer();

template <class TransferFunction>
void ParticleSystemRenderer::Transfer(TransferFunction& transfer)
{
    Renderer::Transfer(transfer);
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_VelocityScale, "m_VelocityScale");
    transfer.Transfer(m_LengthScale, "m_LengthScale");
    transfer.Transfer(m_SortingFudge, "m_SortingFudge");
    transfer.Transfer(m_NormalDirection, "m_NormalDirection");
    transfer.Transfer(m_SortMode, "m_SortMode");
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Mesh1, "m_Mesh1");
    transfer.Transfer(m_Mesh2, "m_Mesh2");
    transfer.Transfer(m_Mesh3, "m_Mesh3");
}

// Heightmap: the height field of one TerrainData. Samples, heights and Sobel normals (also across the
// borders into neighbouring terrains), the patch quadtree with one maximum error and one height range per
// patch of every level, patch bounds, and the recomputation of patches marked +infinity. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Terrain/TerrainStoredTypes.h"

class NxHeightField;
class TerrainCollider;
class TerrainData;
class TerrainPatchRenderer;

class Heightmap
{
public:
    static constexpr int kPatchSize = 16;            // cells along each side of a patch
    static constexpr int kPatchVertices = 17;        // samples along each side of a patch
    static constexpr float kHeightRange = 32766.0f;  // stored sample for the full height m_Scale.y
    static constexpr int kMaximumLevels = 8;         // a 4097 x 4097 heightmap

    explicit Heightmap(TerrainData* owner) : m_Owner(owner) {}
    // The colliders still linked lose their shapes first, then the physics height field goes.
    virtual ~Heightmap();
    Heightmap(const Heightmap&) = delete;
    Heightmap& operator=(const Heightmap&) = delete;

    static std::string GetTypeString() { return "Heightmap"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Heights, "m_Heights", kAlignBytesFlag);
        transfer.Transfer(m_PrecomputedError, "m_PrecomputedError");
        transfer.Transfer(m_MinMaxPatchHeights, "m_MinMaxPatchHeights");
        transfer.Transfer(m_DefaultPhysicMaterial, "m_DefaultPhysicMaterial");
        transfer.Transfer(m_Width, "m_Width");
        transfer.Transfer(m_Height, "m_Height");
        transfer.Transfer(m_Levels, "m_Levels");
        transfer.Transfer(m_Scale, "m_Scale", kTerrainVectorMetaFlag);
    }

    // Empty when the stored counts and sizes fit together (square, 16 x 2^levels + 1 samples a side, one
    // error and two heights per patch, finite positive steps); else what is wrong, for the load's message.
    std::string CheckStoredLayout() const;
    // Back to no samples at all (damaged data): nothing is drawn or sampled from it.
    void Clear();
    // At least one cell and patch arrays of the right length.
    bool IsUsable() const { return m_Width >= 2 && m_Height >= 2 && CheckStoredLayout().empty(); }

    // Sampling (x, z sample indices clamped; u, v normalised 0..1 across the terrain).
    float HeightAtSample(int x, int z) const;
    float HeightAtPoint(float u, float v) const;
    Vector3f NormalAtSample(int x, int z) const;
    Vector3f NormalAtPoint(float u, float v) const;
    float HeightAcrossBorders(int x, int z, const TerrainPatchRenderer* renderer) const;
    Vector3f NormalAcrossBorders(int x, int z, const TerrainPatchRenderer* renderer) const;
    Vector3f GetSize() const;

    // Patches (px, pz within level L; level 0 the finest).
    int PatchCount() const;                  // patches of all levels
    int PatchesPerSide(int level) const { return 1 << (m_Levels - level); }
    int PatchSlot(int px, int pz, int level) const { return PatchSlotOf(m_Levels, px, pz, level); }
    // The slot of patch (px, pz) of `level` in a hierarchy of `levels` levels above the finest.
    static int PatchSlotOf(int levels, int px, int pz, int level);
    void ReadPatchGrid(int px, int pz, int level, float* grid) const; // 289 floats
    static float PatchGridHeight(const float* grid, float s, float t);
    float MeasurePatchError(int px, int pz, int level) const;
    void MeasurePatchRange(int px, int pz, int level);
    float StoredPatchError(int px, int pz, int level) const;
    AABB PatchBox(int px, int pz, int level) const;
    void MeasureMarkedPatches(std::vector<int>& changed);
    // Sets every patch's error and range from the samples (the content builder's and the tests' set-up).
    void MeasureAllPatches();

    // Set-up from code: samples (w x h, column x contiguous), levels and scale; the patch arrays are sized
    // and marked +infinity (not measured yet).
    void SetSamples(int width, int height, int levels, const Vector3f& scale, std::vector<int16_t> samples);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetLevels() const { return m_Levels; }
    Vector3f GetScale() const { return Vector3f(m_Scale.x, m_Scale.y, m_Scale.z); }
    const std::vector<int16_t>& GetHeights() const { return m_Heights; }
    int16_t RawSample(int x, int z) const { return m_Heights[size_t(z) + size_t(x) * size_t(m_Height)]; }
    TerrainData* GetOwner() const { return m_Owner; }
    void SetDefaultPhysicMaterial(int32_t instanceID) { m_DefaultPhysicMaterial.instanceID = instanceID; }

    // Physics (HeightmapPhysics.cpp). The physics material index of m_DefaultPhysicMaterial, 0 when it
    // resolves to nothing.
    int HeightFieldMaterialIndex() const;
    // The physics height field of the samples, made on the first call; null without a physics module or
    // without usable samples.
    NxHeightField* PhysicsHeightField();
    // Makes the height field or loads the samples into it again; without usable samples it goes.
    void RebuildPhysicsHeightField();
    // The post-load step: the height field rebuilt, then every linked collider's shape made anew.
    void RebuildPhysicsHeightFieldAndColliders();
    void ReleasePhysicsHeightField();
    // The colliders whose shapes stand on this heightmap, in the order they made them.
    void LinkCollider(TerrainCollider* collider);
    void UnlinkCollider(TerrainCollider* collider);
    const std::vector<TerrainCollider*>& GetColliders() const { return m_Colliders; }

private:
    float SampleClamped(int x, int z) const;

    TerrainData* m_Owner;
    std::vector<int16_t> m_Heights;
    std::vector<float> m_PrecomputedError;
    std::vector<float> m_MinMaxPatchHeights;
    int32_t m_Width = 0, m_Height = 0, m_Levels = 0;
    TerrainVector3 m_Scale{1.0f, 1.0f, 1.0f};
    PhysicMaterialReference m_DefaultPhysicMaterial;
    NxHeightField* m_PhysicsHeightField = nullptr; // owned by the physics SDK
    std::vector<TerrainCollider*> m_Colliders;
};

// TerrainDetailRenderer: the details (grass and small meshes) of one terrain for one camera. One material
// per render mode, one cached patch mesh per patch and mode (built on first use from the detail database),
// and each frame: which cached patches are near enough and in view, the shader values that wave the grass and
// turn the billboards to the camera, and one mesh intermediate renderer per visible patch mesh. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <new>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Terrain/DetailDatabase.h"

class Camera;
class Material;
class Mesh;

// Map nodes from the detail caches' shared pool "mempoolalloc" of 96-byte blocks (larger requests from the
// heap).
void* AllocateDetailCacheNode(size_t bytes);
void FreeDetailCacheNode(void* node, size_t bytes);

template <class T>
struct DetailCacheAllocator
{
    using value_type = T;
    DetailCacheAllocator() = default;
    template <class U>
    DetailCacheAllocator(const DetailCacheAllocator<U>&)
    {
    }
    T* allocate(size_t n) { return static_cast<T*>(AllocateDetailCacheNode(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { FreeDetailCacheNode(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const DetailCacheAllocator<U>&) const
    {
        return true;
    }
    template <class U>
    bool operator!=(const DetailCacheAllocator<U>&) const
    {
        return false;
    }
};

struct DetailPatchEntry
{
    Mesh* mesh = nullptr; // owned
    int32_t meshID = 0;   // the mesh's instance id: a mesh destroyed elsewhere is never touched again
    bool visible = false;
    bool empty = false; // nothing of this mode in the patch: no mesh
    bool built = false;
    int32_t lastUsed = 0; // the draw counter of the last draw that touched it
    int32_t x = 0, y = 0;
};

using DetailPatchCache = std::map<uint32_t, DetailPatchEntry, std::less<uint32_t>,
                                  DetailCacheAllocator<std::pair<const uint32_t, DetailPatchEntry>>>;

class TerrainDetailRenderer
{
public:
    TerrainDetailRenderer(int32_t terrainData, int lightmapIndex, float x, float y, float z);
    ~TerrainDetailRenderer();
    TerrainDetailRenderer(const TerrainDetailRenderer&) = delete;
    TerrainDetailRenderer& operator=(const TerrainDetailRenderer&) = delete;

    // One frame's drawing for the camera (the terrain's layer, its collect-patches setting, detail
    // distance and density).
    void DrawForCamera(Camera& camera, int layer, bool collect, float distance, float density);
    DetailPatchEntry& GetPatchEntry(int x, int y, int mode, float density);
    void ClearCache();
    void DropDirtyPatches();
    void DestroyCachedMeshes();

    void SetLightmapIndex(int index) { m_LightmapIndex = index; }
    int GetLightmapIndex() const { return m_LightmapIndex; }
    // Null once the material is gone.
    Material* GetMaterial(int mode) const;
    const DetailPatchCache& GetCache(int mode) const { return m_Caches[mode]; }
    int GetDrawCounter() const { return m_DrawCounter; }
    float GetWaveTime() const { return m_WaveTime; }
    // Renderers submitted by the last draw, per mode.
    int GetSubmittedCount(int mode) const { return m_Submitted[mode]; }
    // The camera frame of the last draw (billboards face it).
    const Vector3f& GetCameraRight() const { return m_CameraRight; }
    const Vector3f& GetCameraUp() const { return m_CameraUp; }

private:
    void Erase(DetailPatchCache& cache, DetailPatchCache::iterator it);
    static Mesh* LiveMesh(const DetailPatchEntry& entry);
    DetailDatabase* ResolveDatabase() const;

    Material* m_Materials[kDetailRenderModeCount] = {};
    int32_t m_MaterialIDs[kDetailRenderModeCount] = {};
    int32_t m_TerrainData;
    Vector3f m_TerrainSize{0, 0, 0};
    int m_LightmapIndex;
    DetailPatchCache m_Caches[kDetailRenderModeCount];
    Vector3f m_Position;
    int32_t m_DrawCounter = 0;
    float m_WaveTime = 0.0f;
    int m_Submitted[kDetailRenderModeCount] = {};
    Vector3f m_CameraRight{0, 0, 0}, m_CameraUp{0, 0, 0};
};

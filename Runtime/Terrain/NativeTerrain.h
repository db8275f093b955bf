// NativeTerrain: the object behind each script terrain component. Display settings, the TerrainData it shows,
// its four neighbours, and one TerrainRendererSet per camera that renders it (the heightmap patch renderer, the
// tree renderer and the detail renderer). Change messages become work for the
// renderers at the next cull; sets unused for 100 frames are dropped. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/TerrainPatchRenderer.h"
#include "Runtime/Terrain/TreeDrawer.h"

class Camera;
class GameObject;
class Material;
class TerrainData;
struct TreeInstance;

struct TerrainRendererSet
{
    int32_t camera = 0; // instance id
    // Declared in reverse of their deletion: a set's tree renderer goes first, then the patches, then the details.
    std::unique_ptr<TerrainDetailRenderer> details;
    std::unique_ptr<TerrainPatchRenderer> patches;
    std::unique_ptr<TreeDrawer> trees;
    int32_t lastFrameUsed = 0;
};

class NativeTerrain
{
public:
    static constexpr int kExpiryFrames = 100;

    explicit NativeTerrain(GameObject* gameObject);
    ~NativeTerrain();
    NativeTerrain(const NativeTerrain&) = delete;
    NativeTerrain& operator=(const NativeTerrain&) = delete;

    // Settings.
    int32_t GetTerrainDataID() const { return m_TerrainData; }
    void SetTerrainDataID(int32_t id) { m_TerrainData = id; }
    TerrainData* ResolveTerrainData() const;
    float GetHeightmapPixelError() const { return m_HeightmapPixelError; }
    void SetHeightmapPixelError(float value) { m_HeightmapPixelError = value; }
    int GetHeightmapMaximumLOD() const { return m_HeightmapMaximumLOD; }
    void SetHeightmapMaximumLOD(int value) { m_HeightmapMaximumLOD = value; }
    float GetBasemapDistance() const { return m_BasemapDistance; }
    void SetBasemapDistance(float value) { m_BasemapDistance = value; }
    int GetLightmapIndex() const { return m_LightmapIndex; }
    void SetLightmapIndex(int index);
    int GetLightmapSize() const { return m_LightmapSize; }
    void SetLightmapSize(int) {}
    float GetTreeDistance() const { return m_TreeDistance; }
    void SetTreeDistance(float value) { m_TreeDistance = value; }
    float GetTreeBillboardDistance() const { return m_TreeBillboardDistance; }
    void SetTreeBillboardDistance(float value) { m_TreeBillboardDistance = value; }
    float GetTreeCrossFadeLength() const { return m_TreeCrossFadeLength; }
    void SetTreeCrossFadeLength(float value) { m_TreeCrossFadeLength = value; }
    int GetTreeMaximumFullLODCount() const { return m_TreeMaximumFullLODCount; }
    void SetTreeMaximumFullLODCount(int value) { m_TreeMaximumFullLODCount = value; }
    float GetDetailObjectDistance() const { return m_DetailObjectDistance; }
    void SetDetailObjectDistance(float value) { m_DetailObjectDistance = value; }
    float GetDetailObjectDensity() const { return m_DetailObjectDensity; }
    void SetDetailObjectDensity(float value);
    bool GetCastShadows() const { return m_CastShadows; }
    void SetCastShadows(bool value) { m_CastShadows = value; }
    bool GetDrawTreesAndFoliage() const { return m_DrawTreesAndFoliage; }
    void SetDrawTreesAndFoliage(bool value) { m_DrawTreesAndFoliage = value; }
    bool GetCollectDetailPatches() const { return m_CollectDetailPatches; }
    void SetCollectDetailPatches(bool value) { m_CollectDetailPatches = value; }
    int32_t GetMaterialTemplateID() const { return m_MaterialTemplate; }
    void SetMaterialTemplateID(int32_t id) { m_MaterialTemplate = id; }
    Material* ResolveMaterialTemplate() const;
    int GetEditorRenderFlags() const { return m_EditorRenderFlags; }
    void SetEditorRenderFlags(int flags) { m_EditorRenderFlags = flags; }
    int GetDirtyFlags() const { return m_DirtyFlags; }

    void SetNeighbors(NativeTerrain* left, NativeTerrain* top, NativeTerrain* right, NativeTerrain* bottom);
    NativeTerrain* GetLeftNeighbor() const { return m_Left; }
    NativeTerrain* GetRightNeighbor() const { return m_Right; }
    NativeTerrain* GetBottomNeighbor() const { return m_Bottom; }
    NativeTerrain* GetTopNeighbor() const { return m_Top; }

    // Null once the game object is gone.
    GameObject* GetGameObject() const;
    Vector3f GetPosition() const;
    Vector3f GetLastPosition() const { return m_LastPosition; }
    void SetLastPosition(const Vector3f& position) { m_LastPosition = position; }
    float SampleHeight(const Vector3f& worldPosition) const;

    void OnEnable();
    void OnDisable();
    void Flush();
    void OnTerrainChanged(int flags);
    void ApplyDelayedHeightmapModification();
    void AddTreeInstance(const TreeInstance& instance);
    void RemoveTrees(float x, float y, float radius, int prototypeIndex);

    // Per camera (the render manager's current camera).
    TerrainRendererSet* GetRendererSet();
    TerrainPatchRenderer* FindPatchRenderer();
    // The tree renderer of the current camera's existing set, or null.
    TreeDrawer* FindTreeRenderer();
    void ExpireRendererSets();
    void ApplyDirtyFlags();
    const std::vector<TerrainRendererSet>& GetRendererSets() const { return m_RendererSets; }
    // The layer bit of the game object is in the camera's culling mask.
    bool IsSeenBy(const Camera& camera) const;

private:
    // The current camera's existing set, when the camera sees the terrain; never creates one.
    TerrainRendererSet* FindRendererSet();

    int32_t m_TerrainData = 0;
    Vector3f m_LastPosition{0, 0, 0};
    int32_t m_GameObject; // instance id
    float m_HeightmapPixelError = 5.0f;
    int m_HeightmapMaximumLOD = 0;
    float m_BasemapDistance = 1000.0f;
    int m_LightmapIndex = -1;
    int m_LightmapSize = 1024;
    float m_TreeDistance = 5000.0f;
    float m_TreeBillboardDistance = 50.0f;
    float m_TreeCrossFadeLength = 5.0f;
    int m_TreeMaximumFullLODCount = 50;
    float m_DetailObjectDistance = 80.0f;
    float m_DetailObjectDensity = 1.0f;
    bool m_CastShadows = true;
    bool m_DrawTreesAndFoliage = true;
    bool m_CollectDetailPatches = true;
    int32_t m_MaterialTemplate = 0;
    NativeTerrain* m_Left = nullptr;
    NativeTerrain* m_Right = nullptr;
    NativeTerrain* m_Bottom = nullptr;
    NativeTerrain* m_Top = nullptr;
    int m_EditorRenderFlags = 7;
    int m_DirtyFlags = 0;
    std::vector<TerrainRendererSet> m_RendererSets;
};

// The current camera of the render manager, or null.
Camera* GetCurrentTerrainCamera();

// Terrain manager: active terrains, the per-camera cull and draw, height queries.
#include "Runtime/Terrain/TerrainManager.h"

#include <algorithm>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCullContributors.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Terrain/NativeTerrain.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainPatchRenderer.h"

namespace
{
// Keeps the list of active terrains and, for each camera, chooses their patch levels and draws
// patches, details and trees. One instance lives in gManager; installing it also fills the
// engine's terrain slot and hooks it into every camera's cull. CullTerrainsForCamera rebuilds
// m_VisibleTerrains from m_ActiveTerrains, and its later passes work from that list. Both lists
// hold plain pointers the manager does not own, so a terrain must be taken out through
// ForgetTerrain before it is destroyed.
TerrainManager* gManager = nullptr;

// Bits tested against a terrain's editor render flags; a value of 7 has all three set.
constexpr int kRenderHeightmap = 1;
constexpr int kRenderTrees = 2;
constexpr int kRenderDetails = 4;
// A tree or detail distance at or below this counts as off, so a distance of 0 skips that drawing.
constexpr float kSmallestDrawDistance = 0.001f;

// Shared by the draw pass and AppendTreeRenderNodes, so both apply the same conditions to a
// terrain's trees.
bool DrawsTrees(const NativeTerrain& terrain)
{
    return (terrain.GetEditorRenderFlags() & kRenderTrees) != 0 && terrain.GetDrawTreesAndFoliage() &&
           terrain.GetTreeDistance() > kSmallestDrawDistance;
}

// Gives null both for a missing neighbour and for one without a patch renderer, so callers can
// pass neighbour links unchecked.
TerrainPatchRenderer* PatchRendererOf(NativeTerrain* terrain)
{
    return terrain != nullptr ? terrain->FindPatchRenderer() : nullptr;
}
} // namespace

TerrainManager* GetTerrainManager() { return gManager; }

namespace
{
// The installed manager's part of every camera's cull: its patches before the scene cull, its trees in it.
const CameraCullContributor kTerrainCull = {
    [](Camera&, uint32_t cullingMask)
    {
        if (gManager != nullptr)
            gManager->CullTerrainsForCamera(cullingMask);
    },
    [](std::vector<AABB>& bounds, std::vector<SceneNode>& nodes)
    {
        if (gManager != nullptr)
            gManager->AppendTreeRenderNodes(bounds, nodes);
    },
};
} // namespace

void InstallTerrainManager()
{
    // A repeated install keeps the existing manager, so the cull contributor is registered once.
    if (gManager != nullptr)
        return;
    gManager = new TerrainManager();
    SetITerrainManager(gManager);
    RegisterCameraCullContributor(&kTerrainCull);
}

void UninstallTerrainManager()
{
    if (gManager == nullptr)
        return;
    // The hook and the engine slot are withdrawn before the delete, so neither can lead to a
    // destroyed manager.
    UnregisterCameraCullContributor(&kTerrainCull);
    SetITerrainManager(nullptr);
    delete gManager;
    gManager = nullptr;
}

Vector3f TerrainManager::GetTerrainSize(const Heightmap& heightmap) const { return heightmap.GetSize(); }

// Looks straight down: W.y is ignored, and height is written only when the result is true.
bool TerrainManager::TerrainHeightAt(Object* object, const Vector3f& P, const Vector3f& W, float& height)
{
    if (object == nullptr || !object->IsDerivedFrom(TerrainData::kClassID))
        return false;
    const Heightmap& heights = static_cast<TerrainData*>(object)->GetHeightmap();
    if (!heights.IsUsable())
        return false;
    const Vector3f S = heights.GetSize();
    // Position as a fraction of the terrain's width: with P.x = 100, S.x = 500 and W.x = 350 this
    // is 250 / 500 = 0.5. Both 0 and 1 count as inside, so a point exactly on the edge still gets
    // a height.
    const float u = (W.x - P.x) * (1.0f / S.x);
    if (u > 1.0f)
        return false;
    const float v = (W.z - P.z) * (1.0f / S.z);
    if (u < 0.0f || v > 1.0f || v < 0.0f)
        return false;
    height = P.y + heights.HeightAtPoint(u, v);
    return true;
}

// Works in four passes over the terrains: choose levels, link neighbours, reconcile levels across
// borders, then draw. Each pass finishes for all visible terrains before the next begins, because
// a terrain's neighbour may stand later in the list.
void TerrainManager::CullTerrainsForCamera(uint32_t cullingMask)
{
    // Cleared before the camera check, so a call without a camera leaves no terrains from an
    // earlier cull.
    m_VisibleTerrains.clear();
    Camera* camera = GetCurrentTerrainCamera();
    if (camera == nullptr)
        return;
    for (NativeTerrain* terrain : m_ActiveTerrains)
    {
        GameObject* gameObject = terrain->GetGameObject();
        if (gameObject == nullptr || (gameObject->GetLayerMask() & cullingMask) == 0)
            continue;
        m_VisibleTerrains.push_back(terrain);
        const Vector3f position = terrain->GetPosition();
        // An exact comparison, so even a tiny move flushes the terrain. The new position is stored
        // so that the next cull does not flush again unless it moves once more.
        if (!(position == terrain->GetLastPosition()))
        {
            terrain->SetLastPosition(position);
            terrain->Flush();
        }
        // Expiry and pending changes are handled before the renderer set is fetched, so the
        // pointer used below is the one that remains after both.
        terrain->ExpireRendererSets();
        terrain->ApplyDirtyFlags();
        TerrainRendererSet* set = terrain->GetRendererSet();
        // A terrain without a set stays in m_VisibleTerrains, which is why the later passes check
        // for their renderers again.
        if (set == nullptr)
            continue;
        if (TerrainData* data = terrain->ResolveTerrainData())
            data->GetSplatDatabase().ComputeBaseMapIfDirty();
        if (terrain->GetEditorRenderFlags() & kRenderHeightmap)
        {
            // With the heightmap bit alone (flags exactly 1) the base-map distance becomes the
            // largest float, so no patch is far enough away to fall back to the base map. With
            // flags 7 the terrain's own distance applies.
            const float baseMapDistance = terrain->GetEditorRenderFlags() == kRenderHeightmap
                                              ? std::numeric_limits<float>::max()
                                              : terrain->GetBasemapDistance();
            set->patches->SelectLevels(*camera, terrain->GetHeightmapMaximumLOD(), terrain->GetHeightmapPixelError(),
                                       baseMapDistance);
        }
    }
    for (NativeTerrain* terrain : m_VisibleTerrains)
    {
        if (!(terrain->GetEditorRenderFlags() & kRenderHeightmap))
            continue;
        // Neighbours are passed on whether or not this camera sees them; absent ones become null.
        if (TerrainPatchRenderer* patches = terrain->FindPatchRenderer())
            patches->SetNeighbors(PatchRendererOf(terrain->GetLeftNeighbor()), PatchRendererOf(terrain->GetTopNeighbor()),
                                  PatchRendererOf(terrain->GetRightNeighbor()),
                                  PatchRendererOf(terrain->GetBottomNeighbor()));
    }
    // Runs only once the links and levels of all visible terrains are set. Merged into the loop
    // above, it would meet neighbours still unlinked.
    for (NativeTerrain* terrain : m_VisibleTerrains)
        if (terrain->GetEditorRenderFlags() & kRenderHeightmap)
            if (TerrainPatchRenderer* patches = terrain->FindPatchRenderer())
                patches->EnforceNeighbourLevels();
    for (NativeTerrain* terrain : m_VisibleTerrains)
    {
        TerrainRendererSet* set = terrain->GetRendererSet();
        if (set == nullptr)
            continue;
        GameObject* gameObject = terrain->GetGameObject();
        const int layer = gameObject != nullptr ? int(gameObject->GetLayer()) : 0;
        // Directional lights reaching this terrain's layer; only the tree drawing below takes
        // them.
        const std::vector<Light*> lights = GetLightManager().GetLights(kLightTypeDirectional, layer);
        if (terrain->GetEditorRenderFlags() & kRenderHeightmap)
            set->patches->Render(camera, layer, terrain->GetCastShadows(), terrain->ResolveMaterialTemplate());
        if ((terrain->GetEditorRenderFlags() & kRenderDetails) && terrain->GetDrawTreesAndFoliage() &&
            terrain->GetDetailObjectDistance() > kSmallestDrawDistance)
            set->details->DrawForCamera(*camera, layer, terrain->GetCollectDetailPatches(),
                                        terrain->GetDetailObjectDistance(), terrain->GetDetailObjectDensity());
        // The set's tree renderer can be null, so it is checked here in addition to the terrain's
        // own settings.
        if (DrawsTrees(*terrain) && set->trees != nullptr)
            set->trees->Draw(*camera, lights, terrain->GetTreeMaximumFullLODCount(), layer,
                             terrain->GetTreeBillboardDistance(), terrain->GetTreeDistance(),
                             terrain->GetTreeCrossFadeLength());
    }
}

void TerrainManager::AppendTreeRenderNodes(std::vector<AABB>& bounds, std::vector<SceneNode>& nodes)
{
    for (NativeTerrain* terrain : m_ActiveTerrains)
    {
        if (!DrawsTrees(*terrain))
            continue;
        TerrainRendererSet* set = terrain->GetRendererSet();
        // The callee takes nodes before bounds, the reverse of this method's own parameters.
        if (set != nullptr && set->trees != nullptr)
            set->trees->AppendMeshTreeNodes(nodes, bounds);
    }
}

void TerrainManager::SetLightmapIndexForAll(int index)
{
    for (NativeTerrain* terrain : m_ActiveTerrains)
        terrain->SetLightmapIndex(index);
}

// Adding a terrain twice keeps a single entry but still makes it the active one again.
void TerrainManager::AddTerrain(NativeTerrain* terrain)
{
    if (std::find(m_ActiveTerrains.begin(), m_ActiveTerrains.end(), terrain) == m_ActiveTerrains.end())
        m_ActiveTerrains.push_back(terrain);
    m_ActiveTerrain = terrain;
}

void TerrainManager::RemoveTerrain(NativeTerrain* terrain)
{
    auto found = std::find(m_ActiveTerrains.begin(), m_ActiveTerrains.end(), terrain);
    if (found != m_ActiveTerrains.end())
        m_ActiveTerrains.erase(found);
    // No other terrain is promoted: the active terrain stays null until the next AddTerrain.
    if (m_ActiveTerrain == terrain)
        m_ActiveTerrain = nullptr;
}

// Goes further than RemoveTerrain: it also drops the terrain from the current visible list and
// from the neighbour links of the remaining active terrains, where its pointer would otherwise
// dangle.
void TerrainManager::ForgetTerrain(NativeTerrain* terrain)
{
    RemoveTerrain(terrain);
    m_VisibleTerrains.erase(std::remove(m_VisibleTerrains.begin(), m_VisibleTerrains.end(), terrain),
                            m_VisibleTerrains.end());
    // SetNeighbors takes all four sides at once, so the unaffected ones are passed back unchanged.
    // If only the left neighbour is being forgotten, left becomes null and the other three stay.
    for (NativeTerrain* other : m_ActiveTerrains)
        other->SetNeighbors(other->GetLeftNeighbor() == terrain ? nullptr : other->GetLeftNeighbor(),
                            other->GetTopNeighbor() == terrain ? nullptr : other->GetTopNeighbor(),
                            other->GetRightNeighbor() == terrain ? nullptr : other->GetRightNeighbor(),
                            other->GetBottomNeighbor() == terrain ? nullptr : other->GetBottomNeighbor());
}

void TerrainManager::ReleaseGraphicsResources()
{
    // Covers every renderer set of each active terrain, not just the one for the current camera.
    // The sets themselves stay in place; only their patch buffers are released.
    for (NativeTerrain* terrain : m_ActiveTerrains)
        for (const TerrainRendererSet& set : terrain->GetRendererSets())
            set.patches->ReleaseAllBuffers();
}

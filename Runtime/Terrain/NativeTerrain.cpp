// Native terrain: settings, users, renderer sets per camera, change flags and their application.
//
// Rules kept: objects the terrain makes for itself (base map, pass and base-map materials) are held by instance id
// and made again when destroyed; detail renderers reset when the density or heights change; dirty patches drop on
// "OnTerrainChanged" 16; flags 1 or 2 rebuild the tree drawers at the next cull, an added tree is taken
// incrementally, removed trees rebuild.
#include "Runtime/Terrain/NativeTerrain.h"

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainObjects.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Frame stamp for the renderer sets; without a time manager it stays 0, so sets then never age.
int32_t CurrentFrame()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}
} // namespace

Camera* GetCurrentTerrainCamera() { return GetRenderManager().GetCurrentCamera(); }

// Keeps the instance id instead of the pointer, with 0 for no game object; GetGameObject looks it
// up anew on each call.
NativeTerrain::NativeTerrain(GameObject* gameObject)
    : m_GameObject(gameObject != nullptr ? gameObject->GetInstanceID() : 0)
{
}

NativeTerrain::~NativeTerrain()
{
    // The manager is told first, while this terrain is still whole. It may already be gone itself,
    // hence the test.
    if (TerrainManager* manager = GetTerrainManager())
        manager->ForgetTerrain(this);
    m_RendererSets.clear();
}

GameObject* NativeTerrain::GetGameObject() const
{
    Object* object = FindObjectByInstanceID(m_GameObject);
    // The id is checked for its class before the cast, so an id that resolves to another kind of
    // object gives null.
    return object != nullptr && object->IsDerivedFrom(GameObject::kClassID) ? static_cast<GameObject*>(object) : nullptr;
}

TerrainData* NativeTerrain::ResolveTerrainData() const { return ResolveTerrainObject<TerrainData>(m_TerrainData); }

Material* NativeTerrain::ResolveMaterialTemplate() const { return ResolveTerrainObject<Material>(m_MaterialTemplate); }

// Existing sets are updated in place; a set made later takes m_LightmapIndex in GetRendererSet.
void NativeTerrain::SetLightmapIndex(int index)
{
    m_LightmapIndex = index;
    for (TerrainRendererSet& set : m_RendererSets)
    {
        set.patches->SetLightmapIndex(index);
        set.trees->SetLightmapIndex(index);
        set.details->SetLightmapIndex(index);
    }
}

void NativeTerrain::SetDetailObjectDensity(float value)
{
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    // Compared after clamping, so a value that changes nothing keeps the detail caches: at density
    // 1.0, setting 1.5 clamps to 1.0 and clears none.
    if (clamped != m_DetailObjectDensity)
        for (TerrainRendererSet& set : m_RendererSets)
            set.details->ClearCache();
    m_DetailObjectDensity = clamped;
}

// Stores plain pointers without ownership, and one way only: the neighbours' own links are left as
// they are.
void NativeTerrain::SetNeighbors(NativeTerrain* left, NativeTerrain* top, NativeTerrain* right, NativeTerrain* bottom)
{
    m_Left = left;
    m_Top = top;
    m_Right = right;
    m_Bottom = bottom;
}

Vector3f NativeTerrain::GetPosition() const
{
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
}

// Turns the world position into the 0..1 range across the terrain: with the terrain at x = 100 and
// 200 wide, world x = 150 gives (150 - 100) / 200 = 0.25. The terrain's own y is not added to the
// result.
float NativeTerrain::SampleHeight(const Vector3f& world) const
{
    TerrainData* data = ResolveTerrainData();
    if (data == nullptr)
        return 0.0f;
    const Heightmap& heights = data->GetHeightmap();
    const Vector3f position = GetPosition(), size = heights.GetSize();
    return heights.HeightAtPoint((world.x - position.x) / size.x, (world.z - position.z) / size.z);
}

bool NativeTerrain::IsSeenBy(const Camera& camera) const
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && (camera.GetCullingMask() & gameObject->GetLayerMask()) != 0;
}

void NativeTerrain::OnEnable()
{
    if (TerrainData* data = ResolveTerrainData())
        data->AddUser(GetGameObject());
    if (TerrainManager* manager = GetTerrainManager())
        manager->AddTerrain(this);
}

// Undoes OnEnable in reverse order, then frees the renderers; GetRendererSet makes them again when
// a camera next asks.
void NativeTerrain::OnDisable()
{
    if (TerrainManager* manager = GetTerrainManager())
        manager->RemoveTerrain(this);
    if (TerrainData* data = ResolveTerrainData())
        data->RemoveUser(GetGameObject());
    Flush();
}

// Deletes the renderers of every camera, so pointers got earlier from GetRendererSet,
// FindPatchRenderer or FindTreeRenderer are invalid afterwards.
void NativeTerrain::Flush() { m_RendererSets.clear(); }

void NativeTerrain::OnTerrainChanged(int flags)
{
    // Done at once, not at the next ApplyDirtyFlags, which has no step for this bit.
    if (flags & kTerrainChangedRemoveDirtyDetails)
        for (TerrainRendererSet& set : m_RendererSets)
            set.details->DropDirtyPatches();
    // A data about to be destroyed flushes too: the tree renderers point into its tree store.
    if (flags & (kTerrainChangedFlushEverything | kTerrainChangedWillBeDestroyed))
    {
        Flush();
        return;
    }
    // Bits add up over several messages until ApplyDirtyFlags handles them together, so ten height
    // changes before it cost one rebuild per set.
    m_DirtyFlags |= flags;
}

void NativeTerrain::ApplyDirtyFlags()
{
    // The data went away since the changes were noted: nothing of it may be rebuilt.
    if (m_DirtyFlags != 0 && !m_RendererSets.empty() && ResolveTerrainData() == nullptr)
        Flush();
    for (TerrainRendererSet& set : m_RendererSets)
    {
        if (m_DirtyFlags & kTerrainChangedDelayedHeightmap)
            set.patches->RecomputeErrors();
        // Tree drawers are rebuilt for height changes as well as for tree changes, whereas details
        // and patches below are redone for height changes alone.
        if (m_DirtyFlags & (kTerrainChangedHeightmap | kTerrainChangedTreeInstances))
            set.trees->RebuildAll();
        if (m_DirtyFlags & kTerrainChangedHeightmap)
        {
            set.details->ClearCache();
            set.patches->Rebuild();
        }
    }
    // Cleared even when there are no sets: one made later is built from the data as it is then.
    m_DirtyFlags = 0;
}

void NativeTerrain::ApplyDelayedHeightmapModification()
{
    TerrainData* data = ResolveTerrainData();
    if (data == nullptr)
        return;
    std::vector<int> changed;
    // Measures only the patches marked +infinity and lists them; an empty list means nothing was
    // pending, and the work below is skipped.
    data->GetHeightmap().MeasureMarkedPatches(changed);
    if (changed.empty())
        return;
    // The trees belong to the terrain data, so they are reseated even when no camera has a
    // renderer set yet.
    data->GetTreeDatabase().ReseatTrees();
    for (TerrainRendererSet& set : m_RendererSets)
    {
        set.patches->RecomputeErrors();
        set.patches->RecomputeBounds();
        set.details->ClearCache();
    }
}

void NativeTerrain::AddTreeInstance(const TreeInstance& instance)
{
    TerrainData* data = ResolveTerrainData();
    if (data == nullptr)
        return;
    TreeStore& trees = data->GetTreeDatabase();
    // Must be read before AppendTree, after which the store is no longer empty.
    const bool hadTrees = !trees.GetTreeInstances().empty();
    // The tree is stored even without renderer sets; only the drawer update is left out.
    if (!trees.AppendTree(instance) || m_RendererSets.empty())
        return;
    for (TerrainRendererSet& set : m_RendererSets)
    {
        if (hadTrees)
            set.trees->TakeNewTree();
        else
        {
            // The old drawer goes before the new one is built; assignment alone would have both
            // alive for a moment, since make_unique runs first.
            set.trees.reset();
            set.trees = std::make_unique<TreeDrawer>(&trees, GetPosition(), m_LightmapIndex);
        }
    }
}

// The store is changed first, and the drawers are told only if at least one tree was erased.
void NativeTerrain::RemoveTrees(float x, float y, float radius, int prototypeIndex)
{
    TerrainData* data = ResolveTerrainData();
    if (data == nullptr || data->GetTreeDatabase().EraseTrees(x, y, radius, prototypeIndex) == 0)
        return;
    for (TerrainRendererSet& set : m_RendererSets)
        set.trees->ForgetTrees(x, y, radius, prototypeIndex);
}

// Finds or makes the current camera's set and stamps it with the frame, which keeps it from
// expiring. Null when there is no camera, the camera does not see the terrain's layer, or there is
// no usable heightmap. The pointer holds only until m_RendererSets next changes, as adding a set
// for another camera may move them all.
TerrainRendererSet* NativeTerrain::GetRendererSet()
{
    Camera* camera = GetCurrentTerrainCamera();
    if (camera == nullptr || !IsSeenBy(*camera))
        return nullptr;
    const int32_t cameraID = camera->GetInstanceID();
    for (TerrainRendererSet& set : m_RendererSets)
    {
        if (set.camera != cameraID)
            continue;
        if (set.patches->ResolveTerrainData() != nullptr)
        {
            set.lastFrameUsed = CurrentFrame();
            return &set;
        }
        // The data behind this set is gone, so all sets are dropped. The loop must end here
        // because Flush has emptied the vector it walks; a fresh set is then tried below.
        Flush();
        break;
    }
    TerrainData* data = ResolveTerrainData();
    if (data == nullptr || !data->GetHeightmap().IsUsable())
        return nullptr;
    TerrainRendererSet set;
    set.camera = cameraID;
    const Vector3f position = GetPosition();
    set.patches = std::make_unique<TerrainPatchRenderer>(m_TerrainData, position, m_LightmapIndex);
    set.trees = std::make_unique<TreeDrawer>(&data->GetTreeDatabase(), position, m_LightmapIndex);
    set.details = std::make_unique<TerrainDetailRenderer>(m_TerrainData, m_LightmapIndex, position.x, position.y,
                                                          position.z);
    set.lastFrameUsed = CurrentFrame();
    m_RendererSets.push_back(std::move(set));
    return &m_RendererSets.back();
}

// Does not touch lastFrameUsed, so looking a set up here does not keep it alive.
TerrainRendererSet* NativeTerrain::FindRendererSet()
{
    Camera* camera = GetCurrentTerrainCamera();
    if (camera == nullptr || !IsSeenBy(*camera))
        return nullptr;
    for (TerrainRendererSet& set : m_RendererSets)
        if (set.camera == camera->GetInstanceID())
            return &set;
    return nullptr;
}

TreeDrawer* NativeTerrain::FindTreeRenderer()
{
    TerrainRendererSet* set = FindRendererSet();
    return set != nullptr ? set->trees.get() : nullptr;
}

TerrainPatchRenderer* NativeTerrain::FindPatchRenderer()
{
    TerrainRendererSet* set = FindRendererSet();
    return set != nullptr ? set->patches.get() : nullptr;
}

void NativeTerrain::ExpireRendererSets()
{
    const uint32_t now = uint32_t(CurrentFrame());
    m_RendererSets.erase(std::remove_if(m_RendererSets.begin(), m_RendererSets.end(),
                                        [now](const TerrainRendererSet& set)
                                        {
                                            // Unsigned subtraction keeps the age right when the
                                            // frame counter wraps. At frame 250 a set last used at
                                            // 150 has age 100 and stays; one from 149 has 101 and
                                            // goes. A set whose camera no longer exists goes at
                                            // any age.
                                            return now - uint32_t(set.lastFrameUsed) > uint32_t(kExpiryFrames) ||
                                                   FindObjectByInstanceID(set.camera) == nullptr;
                                        }),
                         m_RendererSets.end());
}

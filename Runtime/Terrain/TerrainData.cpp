// TerrainData: stored form, the load-time check of counts and sizes, post-load steps, users and their
// change messages, the class callbacks that own the terrain manager and the patch strips.
//
// Rules kept: stored data is checked when it loads (a heightmap not square with 16 x 2^levels + 1 samples a side,
// heights not width x height, wrong patch arrays, levels above 8, a scale not finite and positive, more than 128
// splats or 32 alpha maps, resolutions outside 16..2048, detail arrays not fitting their counts or naming missing
// prototypes): it is refused with "Terrain data "<name>" is damaged and is not used: <what>." and emptied. An
// alpha-map list shorter than one map per four splats grows to it.
#include "Runtime/Terrain/TerrainData.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Terrain/PatchIndexStrips.h"
#include "Runtime/Terrain/TerrainManager.h"

namespace
{
constexpr int kDidLoadOnLoadingThreadBit = 2;
constexpr int kMaximumDetailPatchesPerSide = 1024;
constexpr int kMaximumDetailSamples = 255;
} // namespace

std::string DetailDatabase::CheckStoredLayout() const
{
    if (patchCount < 0 || patchCount > kMaximumDetailPatchesPerSide)
        return "detail patch count " + std::to_string(patchCount) + " out of range";
    if (patches.size() != size_t(patchCount) * size_t(patchCount))
        return std::to_string(patches.size()) + " detail patches for " + std::to_string(patchCount) + " a side";
    if (patchSamples < 0 || patchSamples > kMaximumDetailSamples)
        return "detail patch samples " + std::to_string(patchSamples) + " out of range";
    const size_t perLayer = size_t(patchSamples) * size_t(patchSamples);
    for (size_t i = 0; i < patches.size(); ++i)
    {
        const DetailPatch& patch = patches[i];
        if (!patch.numberOfObjects.empty() && patch.numberOfObjects.size() != patch.layerIndices.size() * perLayer)
            return "detail patch " + std::to_string(i) + " holds " + std::to_string(patch.numberOfObjects.size()) +
                   " object counts for " + std::to_string(patch.layerIndices.size()) + " layers";
        for (uint8_t layer : patch.layerIndices)
            if (layer >= prototypes.size())
                return "detail patch " + std::to_string(i) + " names detail prototype " + std::to_string(layer) +
                       " of " + std::to_string(prototypes.size());
    }
    return std::string();
}

TerrainData::TerrainData(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_SplatDatabase(this), m_TreeDatabase(this), m_DetailDatabase(this, &m_Heightmap),
      m_Heightmap(this)
{
    m_DetailDatabase.trees = &m_TreeDatabase;
}

TerrainData::~TerrainData()
{
    NotifyUsers(kTerrainChangedWillBeDestroyed);
    m_Users.clear();
}

template <class TransferFunction>
void TerrainData::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_SplatDatabase, "m_SplatDatabase", 1);
    transfer.Transfer(m_DetailDatabase, "m_DetailDatabase", 1);
    transfer.Transfer(m_Heightmap, "m_Heightmap", 1);
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(TerrainData)

std::string TerrainData::CheckStoredLayout() const
{
    std::string problem = m_Heightmap.CheckStoredLayout();
    if (problem.empty())
        problem = m_SplatDatabase.CheckStoredLayout();
    if (problem.empty())
        problem = m_DetailDatabase.CheckStoredLayout();
    return problem;
}

void TerrainData::RefuseDamagedData(const std::string& problem)
{
    ErrorString(std::string("Terrain data \"") + GetName() + "\" is damaged and is not used: " + problem + ".",
                GetInstanceID());
    m_Damaged = true;
    m_Heightmap.Clear();
    m_SplatDatabase.Clear();
    m_DetailDatabase.patches.clear();
    m_DetailDatabase.patchCount = 0;
    m_TreeDatabase.GetTreeInstances().clear();
}

void TerrainData::AwakeAfterLoad(int awakeMode)
{
    NamedObject::AwakeAfterLoad(awakeMode);
    const std::string problem = CheckStoredLayout();
    m_Damaged = false;
    if (!problem.empty())
        RefuseDamagedData(problem);
    m_SplatDatabase.EnsureAlphaMaps(awakeMode);
    m_DetailDatabase.MarkPrototypesChanged();
    if (awakeMode & kDidLoadOnLoadingThreadBit)
        m_DetailDatabase.RefreshIfChanged();
    m_Heightmap.RebuildPhysicsHeightFieldAndColliders();
    // The trees' run-time records end by telling the users everything changed; then the data tells them again.
    m_TreeDatabase.RebuildPrototypeRecords();
    NotifyUsers(kTerrainChangedFlushEverything);
    if (awakeMode & kDidLoadOnLoadingThreadBit)
        m_SplatDatabase.FinishBaseMap();
    else
        m_SplatDatabase.ComputeBaseMapIfDirty();
}

void TerrainData::AwakeOnLoadingThread()
{
    if (!CheckStoredLayout().empty())
        return;
    m_SplatDatabase.ComputeBaseMap(false);
    m_DetailDatabase.MarkPrototypesChanged();
    m_DetailDatabase.BuildPreloadedAtlas();
}

void TerrainData::CheckConsistency() { m_TreeDatabase.CheckTrees(); }

void TerrainData::AddUser(GameObject* user) { m_Users.insert(user != nullptr ? user->GetInstanceID() : 0); }

void TerrainData::RemoveUser(GameObject* user) { m_Users.erase(user != nullptr ? user->GetInstanceID() : 0); }

bool TerrainData::HasUser(GameObject* user) const
{
    return m_Users.count(user != nullptr ? user->GetInstanceID() : 0) != 0;
}

void TerrainData::NotifyUsers(int flags)
{
    // A receiver may change the set: walk a copy, in ascending order.
    const std::vector<int32_t> users(m_Users.begin(), m_Users.end());
    for (int32_t id : users)
    {
        Object* object = PPtrBase::Dereference(id);
        if (object == nullptr || !object->IsDerivedFrom(GameObject::kClassID))
            continue;
        MessageData data;
        data.SetInt(flags);
        static_cast<GameObject*>(object)->SendNativeMessage(kTerrainChanged, data);
    }
}

namespace
{
void TerrainDataClassInit() { InstallTerrainManager(); }
void TerrainDataClassCleanup()
{
    UninstallTerrainManager();
    ReleasePatchIndexStrips();
}
} // namespace

VORNA_REGISTER_CLASS(TerrainData, NamedObject, kConcrete, .init = TerrainDataClassInit,
                     .cleanup = TerrainDataClassCleanup)

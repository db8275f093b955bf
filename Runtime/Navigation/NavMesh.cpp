// NavMesh asset: transfer, runtime build and release.
//
// Rules kept: the heightmaps are always read element by element, never mapped onto the resource image without a
// copy.
#include "Runtime/Navigation/NavMesh.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Navigation/NavAlloc.h"
#include "Runtime/Navigation/NavMeshManagerHooks.h"
#include "Runtime/Navigation/dtNavMesh.h"
#include "Runtime/Navigation/dtNavMeshQuery.h"

namespace
{
// Null until SetNavMeshManagerHooks stores a pointer, and not freed here. ReleaseRuntime tests
// both this pointer and the callback inside it, so a release works with no hooks set.
const NavMeshManagerHooks* gManagerHooks = nullptr;

// The x, y, z of a position field under its own type name.
struct Vector3Field
{
    // A reference, so reading through the wrapper writes straight into the wrapped vector; the
    // wrapper must not outlive it.
    Vector3f& value;
    static std::string GetTypeString() { return "Vector3f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value.x, "x");
        transfer.Transfer(value.y, "y");
        transfer.Transfer(value.z, "z");
    }
};
} // namespace

void SetNavMeshManagerHooks(const NavMeshManagerHooks* hooks) { gManagerHooks = hooks; }
const NavMeshManagerHooks* GetNavMeshManagerHooks() { return gManagerHooks; }

template <class TransferFunction>
void HeightmapData::Transfer(TransferFunction& transfer)
{
    Vector3Field field{position};
    transfer.Transfer(field, "position", 0x200000);
    transfer.Transfer(terrainData, "terrainData");
}

NavMesh::~NavMesh() { ReleaseRuntime(); }

template <class TransferFunction>
void NavMesh::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_MeshData, "m_MeshData", kAlignBytesFlag);
    transfer.Transfer(m_Heightmaps, "m_Heightmaps");
}

void NavMesh::AwakeAfterLoad(int awakeMode)
{
    NamedObject::AwakeAfterLoad(awakeMode);
    BuildRuntime();
}

// Releases first, so a repeated call leaves a single set of objects. Empty mesh data then ends
// with all three runtime pointers null and nothing logged. SetMeshData does not rebuild, so new
// data takes effect at the next call.
void NavMesh::BuildRuntime()
{
    ReleaseRuntime();
    if (m_MeshData.empty())
        return;
    bool ok = false;
    m_NavMesh = createNavMesh();
    if (m_NavMesh && !NavFailed(m_NavMesh->initFromTileSet(m_MeshData.data(), m_MeshData.size())))
    {
        // A tile set that loads but has no live tiles counts as empty rather than failed:
        // everything is released without the log message.
        if (m_NavMesh->liveTileCount() == 0)
        {
            ReleaseRuntime();
            return;
        }
        m_NavMeshQuery = createNavMeshQuery(m_NavMesh, kQueryNodeCount);
        ok = m_NavMeshQuery != nullptr;
    }
    if (!ok)
    {
        LogMessage("Creating NavMesh failed", 0, "", 0, LogModeError, 0);
        ReleaseRuntime();
        return;
    }
    // Slot 0 speaks for the whole mesh: its header supplies the height flag and the climb height.
    // Without it the navmesh and query stay, with no height query attached.
    const dtMeshTile* first = m_NavMesh->slotAt(0);
    if (!first || !first->header)
        return;
    const bool needed = (first->header->flags & kTileFlagHeightMesh) != 0 || !m_Heightmaps.empty();
    if (!needed)
    {
        navDelete(m_HeightMeshQuery);
        m_HeightMeshQuery = nullptr;
        m_NavMeshQuery->setHeightQuery(nullptr);
        return;
    }
    if (!m_HeightMeshQuery)
    {
        m_HeightMeshQuery = navNew<HeightMeshQuery>();
        if (!m_HeightMeshQuery)
        {
            LogMessage("Creating NavMesh failed", 0, "", 0, LogModeError, 0);
            ReleaseRuntime();
            return;
        }
        // The limit is 5% above the tile's climb height, so 0.4 gives 0.42.
        m_HeightMeshQuery->Init(&m_Heightmaps, first->header->walkableClimb * 1.05f);
    }
    m_NavMeshQuery->setHeightQuery(m_HeightMeshQuery);
}

void NavMesh::ReleaseRuntime()
{
    // The callback must run before destroyNavMesh, while the pointer it receives is still alive.
    // Each pointer is nulled after its release, so the destructor or a rebuild can call this
    // again.
    if (m_NavMesh && gManagerHooks && gManagerHooks->notifyNavMeshRemoved)
        gManagerHooks->notifyNavMeshRemoved(m_NavMesh);
    destroyNavMesh(m_NavMesh);
    m_NavMesh = nullptr;
    destroyNavMeshQuery(m_NavMeshQuery);
    m_NavMeshQuery = nullptr;
    navDelete(m_HeightMeshQuery);
    m_HeightMeshQuery = nullptr;
}

VORNA_REGISTER_CLASS(NavMesh, NamedObject, kConcrete)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(NavMesh)

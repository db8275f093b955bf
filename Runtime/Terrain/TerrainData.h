// TerrainData (ClassID 156): the terrain asset. It owns the splat database, the trees, the detail
// database and the heightmap, checks their stored counts and sizes at load (damaged data is refused with a
// message and kept empty), and keeps the set of game objects that display it, which it tells of changes
// through "OnTerrainChanged". Its class initialisation installs the terrain manager. Main thread.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/SplatDatabase.h"
#include "Runtime/Terrain/TerrainStoredTypes.h"
#include "Runtime/Terrain/TreeStore.h"

class GameObject;

// The bits "OnTerrainChanged" carries.
enum TerrainChangedFlags
{
    kTerrainChangedHeightmap = 1,
    kTerrainChangedTreeInstances = 2,
    kTerrainChangedDelayedHeightmap = 4,
    kTerrainChangedFlushEverything = 8,
    kTerrainChangedRemoveDirtyDetails = 16,
    kTerrainChangedWillBeDestroyed = 256,
};

class TerrainData : public NamedObject
{
public:
    static constexpr int kClassID = 156;

    TerrainData(MemoryLabel label, ObjectCreationMode mode);
    ~TerrainData() override;
    TerrainData(const TerrainData&) = delete;
    TerrainData& operator=(const TerrainData&) = delete;

    int VirtualGetClassID() const override { return kClassID; }
    void AwakeAfterLoad(int awakeMode) override;
    void AwakeOnLoadingThread() override;
    void CheckConsistency() override;
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static void RegisterClass();

    // Empty when every stored count and size fits; else the first problem found.
    std::string CheckStoredLayout() const;
    // True after a load refused the stored data (the databases were emptied).
    bool IsDamaged() const { return m_Damaged; }

    void AddUser(GameObject* user);
    void RemoveUser(GameObject* user);
    bool HasUser(GameObject* user) const;
    void NotifyUsers(int flags);
    const std::set<int32_t>& GetUsers() const { return m_Users; }

    SplatDatabase& GetSplatDatabase() { return m_SplatDatabase; }
    TreeStore& GetTreeDatabase() { return m_TreeDatabase; }
    DetailDatabase& GetDetailDatabase() { return m_DetailDatabase; }
    Heightmap& GetHeightmap() { return m_Heightmap; }
    const Heightmap& GetHeightmap() const { return m_Heightmap; }

private:
    void RefuseDamagedData(const std::string& problem);

    SplatDatabase m_SplatDatabase;
    TreeStore m_TreeDatabase;
    DetailDatabase m_DetailDatabase;
    Heightmap m_Heightmap;
    std::set<int32_t> m_Users;
    bool m_Damaged = false;
};

void RegisterClass_TerrainData();

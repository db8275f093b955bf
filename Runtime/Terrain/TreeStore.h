// TreeStore: a terrain's trees. The stored prototypes and instances, and per prototype a run-time record
// that makes it drawable (its prefab's mesh, copies of its materials and their billboard versions, the sizes
// billboards and culling use). It validates, adds, removes and re-seats trees and tells the owner's users.
// Owned by its TerrainData; main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Terrain/TerrainStoredTypes.h"

class Material;
class TerrainData;

class TreeStore
{
public:
    // What one prototype needs to be drawn. Owns its material copies (deleted with the record).
    struct PrototypeRecord
    {
        // The material pointers below are valid while the copies live; they are deleted with the record.
        PrototypeRecord() = default;
        ~PrototypeRecord();
        PrototypeRecord(const PrototypeRecord&) = delete;
        PrototypeRecord& operator=(const PrototypeRecord&) = delete;
        PrototypeRecord(PrototypeRecord&& other) noexcept;
        PrototypeRecord& operator=(PrototypeRecord&& other) noexcept;

        // Fills the record from the prototype's prefab; problems are logged and leave it partly filled
        // (with no materials, which renderers treat as nothing to draw).
        void Fill(const TreePrototype& prototype, const TerrainData* owner, float bendFactorValue);
        // False when the material's shader has no "BillboardShader" dependency (the imposter material then
        // stays a plain copy). An index out of range does nothing and gives true.
        bool AdoptMaterial(int index, Material* material);

        int32_t prefab = 0; // instance id
        int32_t mesh = 0;   // instance id
        std::vector<float> inverseAlphaCutoff;
        std::vector<Material*> materials; // owned
        std::vector<ColorRGBAf> sourceMaterialColors;
        std::vector<Material*> imposterMaterials; // owned
        float treeHeight = 1.0f;
        float treeVisibleHeight = 1.0f;
        float treeWidth = 1.0f;
        float treeAspectRatio = 1.0f;
        AABB bounds{Vector3f(0, 0, 0), Vector3f(0, 0, 0)};
        float bendFactor = 0.0f;

    private:
        void Release();
        // The ids of the copies in `materials` and `imposterMaterials` (same slots), so that only copies
        // that still exist are deleted.
        std::vector<int32_t> m_MaterialIDs;
        std::vector<int32_t> m_ImposterIDs;
    };

    explicit TreeStore(TerrainData* owner) : m_Owner(owner) {}
    TreeStore(const TreeStore&) = delete;
    TreeStore& operator=(const TreeStore&) = delete;

    // Every record rebuilt from the prototypes; the users are told (flags 8).
    void RebuildPrototypeRecords();
    // Positions clamped to 0..1; trees naming no prototype removed, each bad index reported once, in
    // ascending order. Nobody is told.
    void CheckTrees();
    // Every tree set on the ground under it; checked; the users are told (flags 2).
    void ReseatTrees();
    // Adds a copy standing on the ground (its given height is ignored); false for a bad prototype index.
    bool AppendTree(const TreeInstance& instance);
    // Removes the trees of prototype `prototypeIndex` (-1: any) within `radius` of (x, z), all normalised;
    // a tree exactly at the radius goes. Returns the count removed.
    int EraseTrees(float x, float z, float radius, int prototypeIndex);

    std::vector<TreePrototype>& GetTreePrototypes() { return m_TreePrototypes; }
    const std::vector<TreePrototype>& GetTreePrototypes() const { return m_TreePrototypes; }
    std::vector<TreeInstance>& GetTreeInstances() { return m_TreeInstances; }
    const std::vector<TreeInstance>& GetTreeInstances() const { return m_TreeInstances; }
    const std::vector<PrototypeRecord>& GetPrototypeRecords() const { return m_Prototypes; }
    TerrainData* GetOwner() const { return m_Owner; }

    // The stored arrays, for the detail database's record that carries them.
    template <class TransferFunction>
    void TransferStoredArrays(TransferFunction& transfer)
    {
        transfer.Transfer(m_TreeInstances, "m_TreeInstances");
        transfer.Transfer(m_TreePrototypes, "m_TreePrototypes");
    }

private:
    // The ground height under normalised (x, z) as a fraction of the terrain's height range.
    float GroundFraction(float x, float z) const;
    void NotifyOwnerUsers(int flags);

    TerrainData* m_Owner; // not owned
    std::vector<TreePrototype> m_TreePrototypes;
    std::vector<TreeInstance> m_TreeInstances;
    std::vector<PrototypeRecord> m_Prototypes;
};

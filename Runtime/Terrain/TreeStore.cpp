// The tree store: prototype records from prefabs, and the checks, additions, removals and re-seating of
// tree instances with their change notices.
//
// Rules kept: the tree check reports each bad prototype index once, in ascending order, after the walk.
#include "Runtime/Terrain/TreeStore.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainObjects.h"

namespace
{
// Bit values handed to the owner's NotifyUsers: AppendTree, EraseTrees and ReseatTrees send the
// first, RebuildPrototypeRecords the second.
constexpr int kTreeChangedInstances = 2;
constexpr int kTreeChangedEverything = 8;
} // namespace

TreeStore::PrototypeRecord::~PrototypeRecord() { Release(); }

// Members have their default values before the assignment runs, so its Release finds empty id
// lists and deletes nothing.
TreeStore::PrototypeRecord::PrototypeRecord(PrototypeRecord&& other) noexcept { *this = std::move(other); }

// Takes over the material copies, so that exactly one record deletes them.
TreeStore::PrototypeRecord& TreeStore::PrototypeRecord::operator=(PrototypeRecord&& other) noexcept
{
    // Without this test a self-move would delete the record's own copies in Release.
    if (this == &other)
        return *this;
    // Must come before the id lists are overwritten: once the old ids are gone, nothing could
    // delete the copies they name.
    Release();
    prefab = other.prefab;
    mesh = other.mesh;
    inverseAlphaCutoff = std::move(other.inverseAlphaCutoff);
    materials = std::move(other.materials);
    sourceMaterialColors = std::move(other.sourceMaterialColors);
    imposterMaterials = std::move(other.imposterMaterials);
    treeHeight = other.treeHeight;
    treeVisibleHeight = other.treeVisibleHeight;
    treeWidth = other.treeWidth;
    treeAspectRatio = other.treeAspectRatio;
    bounds = other.bounds;
    bendFactor = other.bendFactor;
    m_MaterialIDs = std::move(other.m_MaterialIDs);
    m_ImposterIDs = std::move(other.m_ImposterIDs);
    // Emptied explicitly so that the source's destructor finds no ids and cannot delete copies
    // this record now owns. The source keeps its plain values, such as the sizes.
    other.materials.clear();
    other.imposterMaterials.clear();
    other.m_MaterialIDs.clear();
    other.m_ImposterIDs.clear();
    return *this;
}

// Works from the ids and not from the pointers. Clearing the lists makes a second call harmless;
// prefab, mesh and sizes keep their values.
void TreeStore::PrototypeRecord::Release()
{
    for (int32_t id : m_ImposterIDs)
        DeleteTerrainObject(id);
    for (int32_t id : m_MaterialIDs)
        DeleteTerrainObject(id);
    m_ImposterIDs.clear();
    m_MaterialIDs.clear();
    imposterMaterials.clear();
    materials.clear();
    sourceMaterialColors.clear();
    inverseAlphaCutoff.clear();
}

// Expects a fresh record, as RebuildPrototypeRecords provides: the id slots are reset to 0 without
// deleting copies they may name. The order is prefab, mesh and renderer, then all source
// materials, and only then the copies, so an early return leaves the material lists empty.
void TreeStore::PrototypeRecord::Fill(const TreePrototype& prototype, const TerrainData* owner, float bendFactorValue)
{
    prefab = prototype.prefab.instanceID;
    GameObject* prefabObject = ResolveTerrainObject<GameObject>(prefab);
    if (prefabObject == nullptr)
    {
        const char* ownerName = owner != nullptr ? owner->GetName() : "";
        ErrorString(std::string("A tree couldn't be loaded because the prefab is missing.\nPlease select any instance of "
                                "the ") +
                        ownerName +
                        " asset in a scene and make it reference only tree prefabs that exist.",
                    owner != nullptr ? owner->GetInstanceID() : 0);
        return;
    }
    const std::string name = prefabObject->GetName();
    auto* filter = static_cast<MeshFilter*>(prefabObject->QueryComponentByClassID(MeshFilter::kClassID));
    auto* renderer = static_cast<Renderer*>(prefabObject->QueryComponentByClassID(Renderer::kClassID));
    Mesh* sharedMesh = filter != nullptr ? ResolveTerrainObject<Mesh>(filter->GetSharedMesh().GetInstanceID()) : nullptr;
    if (sharedMesh == nullptr || renderer == nullptr)
    {
        WarningString("The tree " + name + " couldn't be instanced because the prefab contains no valid mesh renderer",
                      prefab);
        return;
    }
    // Set before the materials are checked, so a record that fails on a missing material has a
    // mesh id but no materials.
    mesh = sharedMesh->GetInstanceID();
    const int count = renderer->GetMaterialCount();
    // A negative count would turn into a huge size_t. The sources are collected first so that one
    // missing material stops the fill before any copy is made.
    std::vector<Material*> sources(size_t(std::max(count, 0)), nullptr);
    for (int i = 0; i < count; ++i)
    {
        sources[size_t(i)] = ResolveTerrainObject<Material>(renderer->GetMaterial(i).GetInstanceID());
        if (sources[size_t(i)] == nullptr)
        {
            WarningString("The tree " + name + " couldn't be instanced because one of the materials is missing", prefab);
            return;
        }
    }
    // The six lists run in parallel, one slot per material. They must have their full size before
    // AdoptMaterial, which checks its index against `materials` and then writes to all of them.
    imposterMaterials.assign(sources.size(), nullptr);
    materials.assign(sources.size(), nullptr);
    m_ImposterIDs.assign(sources.size(), 0);
    m_MaterialIDs.assign(sources.size(), 0);
    sourceMaterialColors.assign(sources.size(), ColorRGBAf(1, 1, 1, 1));
    inverseAlphaCutoff.assign(sources.size(), 1.0f);
    // A false result only warns: the slot keeps its copies and the remaining materials are still
    // adopted.
    for (int i = 0; i < count; ++i)
        if (!AdoptMaterial(i, sources[size_t(i)]))
            WarningString("The tree " + name +
                              " must use the Nature/Soft Occlusion shader. Otherwise billboarding/lighting will not "
                              "work correctly.",
                          prefab);
    bounds = sharedMesh->GetBounds();
    const Vector3f c = bounds.GetCenter(), e = bounds.GetExtent();
    // Extents are half sizes. With a centre y of 4 and an extent y of 5 the height is 10, while
    // the visible height, the box's top above the prefab's origin, is 9.
    treeHeight = 2.0f * e.y;
    treeVisibleHeight = c.y + e.y;
    // Based on the box side farthest from the origin along x or z, so an off-centre mesh gets a
    // wider billboard. Centre x 1 and extent x 2 put the sides at -1 and 3; if z reaches no
    // farther, the width is 1.9 * 3 = 5.7.
    treeWidth = 1.9f * std::max(std::max(std::fabs(c.x - e.x), std::fabs(c.x + e.x)),
                                std::max(std::fabs(c.z - e.z), std::fabs(c.z + e.z)));
    treeAspectRatio = treeWidth / treeHeight;
    bendFactor = bendFactorValue;
}

// Makes two copies of the source for one slot: a plain one for the mesh and an imposter that
// switches to the billboard shader. The slot may already be filled, since its old copies are
// deleted first.
bool TreeStore::PrototypeRecord::AdoptMaterial(int index, Material* material)
{
    if (index < 0 || size_t(index) >= materials.size() || material == nullptr)
        return true;
    static const int32_t color = TerrainProperty("_Color");
    static const int32_t cutoff = TerrainProperty("_Cutoff");
    static const int32_t halfOverCutoff = TerrainProperty("_HalfOverCutoff");
    static const int32_t bendTree = TerrainProperty("_TerrainEngineBendTree");
    const size_t i = size_t(index);
    sourceMaterialColors[i] = material->HasProperty(color) ? material->GetColor(color) : ColorRGBAf(1, 1, 1, 1);
    inverseAlphaCutoff[i] = 1.0f;
    // A cutoff of 0.25 gives 2, one of 0.5 gives 1, the same value a material without the property
    // gets.
    if (material->HasProperty(cutoff))
        inverseAlphaCutoff[i] = 0.5f / material->GetFloat(cutoff);
    // Deleted through the stored id before that id is replaced. In a slot not filled yet the id is
    // 0.
    DeleteTerrainObject(m_MaterialIDs[i]);
    materials[i] = Material::CreateMaterialCopy(*material, kTerrainHideFlags);
    m_MaterialIDs[i] = materials[i] != nullptr ? materials[i]->GetInstanceID() : 0;
    DeleteTerrainObject(m_ImposterIDs[i]);
    imposterMaterials[i] = Material::CreateMaterialCopy(*material, kTerrainHideFlags);
    m_ImposterIDs[i] = imposterMaterials[i] != nullptr ? imposterMaterials[i]->GetInstanceID() : 0;
    Material* imposter = imposterMaterials[i];
    Shader* billboard = imposter != nullptr ? TerrainShaderDependency(imposter->GetShader(), "BillboardShader") : nullptr;
    // Both copies exist by now, so the slot is usable even when false is returned.
    if (billboard == nullptr)
        return false;
    imposter->SetShader(billboard);
    // Set after the shader switch, from the values read off the source material, so the imposter
    // matches its colour and cutoff.
    imposter->SetColor(color, sourceMaterialColors[i]);
    imposter->SetFloat(halfOverCutoff, inverseAlphaCutoff[i]);
    Matrix4x4f identity;
    identity.SetIdentity();
    imposter->SetMatrix(bendTree, identity.GetPtr());
    return true;
}

void TreeStore::RebuildPrototypeRecords()
{
    // Clearing first destroys the old records and with them their material copies. A resize alone
    // would keep filled records, and Fill would then lose their ids.
    m_Prototypes.clear();
    m_Prototypes.resize(m_TreePrototypes.size());
    for (size_t i = 0; i < m_TreePrototypes.size(); ++i)
        m_Prototypes[i].Fill(m_TreePrototypes[i], m_Owner, m_TreePrototypes[i].bendFactor);
    NotifyOwnerUsers(kTreeChangedEverything);
}

// Builds a new list in the old order from clamped copies. Since it replaces the array's storage,
// references and iterators into the instances don't survive a call.
void TreeStore::CheckTrees()
{
    const int32_t prototypes = int32_t(m_TreePrototypes.size());
    // A set, so that a thousand trees with the same bad index cause one message, and messages come
    // in ascending order.
    std::set<int32_t> removed;
    std::vector<TreeInstance> kept;
    kept.reserve(m_TreeInstances.size());
    for (TreeInstance tree : m_TreeInstances)
    {
        tree.position.x = std::clamp(tree.position.x, 0.0f, 1.0f);
        tree.position.y = std::clamp(tree.position.y, 0.0f, 1.0f);
        tree.position.z = std::clamp(tree.position.z, 0.0f, 1.0f);
        if (tree.index < 0 || tree.index >= prototypes)
        {
            removed.insert(tree.index);
            continue;
        }
        kept.push_back(tree);
    }
    m_TreeInstances.swap(kept);
    for (int32_t index : removed)
        ErrorString("Tree removed: invalid prototype index " + std::to_string(index));
}

// A ground height of 30 in a range of 120 gives 0.25. Without an owner the result is 0.
float TreeStore::GroundFraction(float x, float z) const
{
    if (m_Owner == nullptr)
        return 0.0f;
    const Heightmap& heights = m_Owner->GetHeightmap();
    const float range = heights.GetSize().y;
    // A heightmap without a height range (empty or refused data) puts every tree at its foot.
    return range != 0.0f ? heights.HeightAtPoint(x, z) / range : 0.0f;
}

void TreeStore::NotifyOwnerUsers(int flags)
{
    if (m_Owner != nullptr)
        m_Owner->NotifyUsers(flags);
}

void TreeStore::ReseatTrees()
{
    for (TreeInstance& tree : m_TreeInstances)
        tree.position.y = GroundFraction(tree.position.x, tree.position.z);
    CheckTrees();
    NotifyOwnerUsers(kTreeChangedInstances);
}

bool TreeStore::AppendTree(const TreeInstance& instance)
{
    // Tested before the tree is stored, so a refused tree leaves the list unchanged and sends no
    // notice.
    if (instance.index < 0 || size_t(instance.index) >= m_TreePrototypes.size())
    {
        ErrorString("Cannot add tree instance: invalid prototype index " + std::to_string(instance.index));
        return false;
    }
    m_TreeInstances.push_back(instance);
    TreeInstance& added = m_TreeInstances.back();
    // The height must be written before CheckTrees, which swaps the array and leaves `added`
    // dangling.
    added.position.y = GroundFraction(added.position.x, added.position.z);
    CheckTrees();
    NotifyOwnerUsers(kTreeChangedInstances);
    return true;
}

int TreeStore::EraseTrees(float x, float z, float radius, int prototypeIndex)
{
    std::vector<TreeInstance> kept;
    kept.reserve(m_TreeInstances.size());
    for (const TreeInstance& tree : m_TreeInstances)
    {
        const float dx = tree.position.x - x, dz = tree.position.z - z;
        // Compares squares, which saves the root. With a radius of 0.5, a tree off by 0.5 in x and
        // 0.25 in z has 0.3125 against 0.25 and stays.
        if ((prototypeIndex != -1 && tree.index != prototypeIndex) || dx * dx + dz * dz > radius * radius)
            kept.push_back(tree);
    }
    // Counted before CheckTrees, so trees dropped there for a bad index are not part of the
    // result.
    const int removed = int(m_TreeInstances.size() - kept.size());
    // Nothing matched: the list stays as it is and no users are notified.
    if (removed == 0)
        return 0;
    m_TreeInstances.swap(kept);
    CheckTrees();
    NotifyOwnerUsers(kTreeChangedInstances);
    return removed;
}

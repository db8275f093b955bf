// The tree drawer: distances and culling per frame, billboards from the imposter atlas, the tree mesh
// renderers with their wind, fade and squash, and the published lights.
//
// Rules kept: objects the trees make for themselves (material copies, imposter textures and camera, billboard
// meshes) are deleted by instance id, never twice; a data about to be destroyed ("OnTerrainChanged" 256) flushes the
// renderer sets, and a cull finding changes for a data that no longer resolves flushes instead of rebuilding (the
// renderers point into the data's tree store).
#include "Runtime/Terrain/TreeDrawer.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ViewportUtils.h"
#include "Runtime/Interfaces/ModuleSlots.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainObjects.h"
#include "Runtime/Terrain/TreeImposterAtlas.h"
#include "Runtime/Terrain/TreePartition.h"
#include "Runtime/Terrain/TreeStore.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/WindZone/WindZone.h"

namespace
{
// Draws a terrain's trees as meshes near the camera and as billboards further out, cross-fading
// between the two. Each tree instance owns a range of mesh renderers, placed in an arena when the
// tree is added and reused by every draw. A draw sorts the partition into group billboards, single
// billboards and mesh trees, refreshes the imposters, queues the billboard meshes and then updates
// the mesh renderers' properties. Mesh trees are not queued by the draw itself:
// AppendMeshTreeNodes hands them out afterwards from the list it leaves. Tree ranges run parallel
// to the store's instances, so removing trees rebuilds everything.
constexpr int kDynamicMeshHideFlags = 4;
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

// Creates the mesh in code, so the reset and awake steps that loading would bring are called by
// hand. The mesh is marked dynamic because its vertices are refilled. The caller has to delete it.
Mesh* NewBillboardMesh()
{
    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(Mesh::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    mesh->Reset();
    mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    mesh->SetHideFlags(kDynamicMeshHideFlags);
    mesh->MarkDynamic();
    return mesh;
}

// Tells whether there is anything to draw at all; a null store counts as having no materials.
bool AnyPrototypeHasMaterials(const TreeStore* store)
{
    if (store == nullptr)
        return false;
    for (const TreeStore::PrototypeRecord& record : store->GetPrototypeRecords())
        if (!record.materials.empty())
            return true;
    return false;
}

// Falls back to the origin when the camera has no game object or no transform.
Vector3f CameraPosition(Camera& camera)
{
    GameObject* gameObject = camera.GetGameObjectPtr();
    return gameObject != nullptr && gameObject->GetTransformPtr() != nullptr ? gameObject->GetTransformPtr()->GetPosition()
                                                                              : Vector3f(0, 0, 0);
}
} // namespace

// Pieces of 8192-byte blocks handed out in order; Reset keeps (and rewinds) only the first block.
class TreeDrawer::Arena
{
public:
    static constexpr size_t kBlockSize = 8192;
    // Frees raw memory only and runs no destructors, so the renderers inside must have been
    // destroyed before.
    ~Arena()
    {
        for (void* block : m_Blocks)
            ::operator delete(block);
    }
    // Returns uninitialised memory for placement new. The size is not checked against the block
    // size, so a caller must never ask for more than one block.
    void* Allocate(size_t size, size_t alignment)
    {
        // Rounds the offset up to the alignment: 100 used bytes with alignment 16 give (100 + 15)
        // / 16 * 16 = 112. The offset counts from the block's start, so the result is aligned as
        // far as operator new aligns the block.
        m_Used = (m_Used + alignment - 1) / alignment * alignment;
        // A piece never spans two blocks. With 8000 bytes used, a request for 300 would end at
        // 8300, past 8192, so it starts a new block and the tail of the old one stays unused.
        if (m_Blocks.empty() || m_Used + size > kBlockSize)
        {
            m_Blocks.push_back(::operator new(kBlockSize));
            m_Used = 0;
        }
        void* piece = static_cast<uint8_t*>(m_Blocks.back()) + m_Used;
        m_Used += size;
        return piece;
    }
    void Reset()
    {
        for (size_t i = 1; i < m_Blocks.size(); ++i)
            ::operator delete(m_Blocks[i]);
        // The check matters: resizing an empty list to 1 would add a null block, and the next
        // Allocate would hand out memory from it.
        if (!m_Blocks.empty())
            m_Blocks.resize(1);
        m_Used = 0;
    }

private:
    std::vector<void*> m_Blocks;
    size_t m_Used = 0;
};
// Allocate relies on this, since a larger renderer would run past the end of even a fresh block.
static_assert(sizeof(TreeMeshIntermediateRenderer) <= TreeDrawer::Arena::kBlockSize, "a renderer fits a block");

// With no store, or no prototype that has materials, it stops before taking the store, atlas or
// partition; the other methods test for these and do nothing.
TreeDrawer::TreeDrawer(TreeStore* store, const Vector3f& terrainPosition, int lightmapIndex)
    : m_LightmapIndex(lightmapIndex), m_ColorSpace(GetActiveColorSpace()), m_Arena(std::make_unique<Arena>())
{
    if (!AnyPrototypeHasMaterials(store))
        return;
    m_Store = store;
    // The size is copied here and not read again, as is the terrain position, so a drawer keeps
    // the placement it was built with.
    m_TerrainSize = store->GetOwner() != nullptr ? store->GetOwner()->GetHeightmap().GetSize() : Vector3f(0, 0, 0);
    m_TerrainPosition = terrainPosition;
    m_Atlas = std::make_unique<TreeImposterAtlas>(store);
    Shader* shader = FindTerrainShader("Hidden/TerrainEngine/BillboardTree");
    if (shader == nullptr)
    {
        ErrorString("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader "
                    "in Graphics settings.");
        shader = FindTerrainShader("Diffuse");
    }
    m_BillboardMaterial = Material::CreateMaterial(shader, kTerrainHideFlags);
    // The id is kept beside the pointer so that the destructor can delete the material without
    // touching an object that may already be gone.
    m_BillboardMaterialID = m_BillboardMaterial != nullptr ? m_BillboardMaterial->GetInstanceID() : 0;
    SetBillboardTexture();
    if (!store->GetTreeInstances().empty() && !store->GetTreePrototypes().empty())
    {
        m_Partition = TreePartition::Build(store, m_TerrainPosition, m_TerrainSize, TreePartition::kTreesPerLeaf);
        // Renderers are made in instance order because each call appends one range, and the
        // range's position has to equal the instance index.
        for (size_t i = 0; i < store->GetTreeInstances().size(); ++i)
            MakeTreeMeshRenderers(i);
    }
}

// The order counts: group billboard meshes are reached through leaves the partition owns, and the
// renderers live in arena memory. Both are therefore cleaned up before their owners are reset.
TreeDrawer::~TreeDrawer()
{
    DropBillboardMeshes();
    DeleteTerrainObject(m_BillboardMaterialID);
    DestroyTreeMeshRenderers();
    m_Arena.reset();
    m_Partition.reset();
    m_Atlas.reset();
}

// Must be called again whenever the atlas is replaced or changes its texture, because the material
// holds whatever texture was current at the last call.
void TreeDrawer::SetBillboardTexture()
{
    static const int32_t mainTex = TerrainProperty("_MainTex");
    if (m_BillboardMaterial != nullptr && m_Atlas != nullptr && m_BillboardMaterial->HasProperty(mainTex))
        m_BillboardMaterial->SetTexture(mainTex, m_Atlas->GetCurrentTexture());
}

// Takes an index into the render entries, not a tree index; an index past the end gives null.
TreeMeshIntermediateRenderer* TreeDrawer::GetTreeRenderer(size_t entry) const
{
    return entry < m_RenderEntries.size() ? static_cast<TreeMeshIntermediateRenderer*>(m_RenderEntries[entry].renderer)
                                          : nullptr;
}

// Appends one range for the tree and one renderer per drawable submesh.
void TreeDrawer::MakeTreeMeshRenderers(size_t instance)
{
    // Pushed before any early return, so a tree with a bad index or a missing mesh still takes its
    // slot and later trees keep matching indices. Such a range keeps its default, which readers
    // recognise by a negative first.
    m_TreeRanges.push_back(TreeRange());
    const TreeInstance& tree = m_Store->GetTreeInstances()[instance];
    const std::vector<TreeStore::PrototypeRecord>& records = m_Store->GetPrototypeRecords();
    if (tree.index < 0 || size_t(tree.index) >= records.size())
        return;
    const TreeStore::PrototypeRecord& record = records[size_t(tree.index)];
    Mesh* mesh = ResolveTerrainObject<Mesh>(record.mesh);
    if (mesh == nullptr)
        return;
    Matrix4x4f matrix;
    // The matrix only translates. The tree's scale reaches the shader as "_Scale", so the bounds
    // below have to include it by hand.
    matrix.SetTranslate(TreeWorldPosition(tree, m_TerrainPosition, m_TerrainSize));
    const AABB& meshBounds = mesh->GetBounds();
    const Vector3f e = meshBounds.GetExtent();
    Vector3f centre = meshBounds.GetCenter();
    // Keeps the bottom of the box in place while the height scales. For a mesh from 0 to 10
    // (centre 5, extent 5) and a height scale of 2, the centre becomes 10 and the extent 10, so
    // the box runs from 0 to 20.
    centre.y += e.y * (tree.heightScale - 1.0f);
    const AABB local(centre, Vector3f(e.x * tree.widthScale, e.y * tree.heightScale, e.z * tree.widthScale));
    // A submesh without a material, or a material without a submesh, gets no renderer.
    const int n = int(std::min<size_t>(record.materials.size(), mesh->GetSubMeshCount()));
    TreeRange& range = m_TreeRanges.back();
    range.first = int32_t(m_RenderEntries.size());
    range.count = n;
    for (int s = 0; s < n; ++s)
    {
        void* room = m_Arena->Allocate(sizeof(TreeMeshIntermediateRenderer), alignof(TreeMeshIntermediateRenderer));
        // Built in arena memory, so it is never passed to delete; DestroyTreeMeshRenderers calls
        // Destroy on it instead.
        auto* renderer = new (room) TreeMeshIntermediateRenderer();
        renderer->Initialize(matrix, mesh, local, PPtr<Material>(record.materials[size_t(s)]), 0, false, false, s);
        SceneNode node;
        node.renderer = renderer;
        // Overwritten by AnimateMeshTrees with the layer of the current draw.
        node.layer = 0;
        m_RenderEntries.push_back(node);
        // Runs parallel to m_RenderEntries; both must grow and clear together, as
        // AppendMeshTreeNodes reads them with one index.
        m_RendererBounds.push_back(renderer->GetWorldAABB());
    }
}

// Each renderer is destroyed while its memory still exists, and only then is the arena rewound.
// The mesh tree list goes too, since its indices refer to the ranges being cleared.
void TreeDrawer::DestroyTreeMeshRenderers()
{
    for (SceneNode& node : m_RenderEntries)
        static_cast<TreeMeshIntermediateRenderer*>(node.renderer)->Destroy();
    if (m_Arena != nullptr)
        m_Arena->Reset();
    m_RenderEntries.clear();
    m_RendererBounds.clear();
    m_TreeRanges.clear();
    m_MeshTreeList.clear();
}

// Starts again from the store's current instances, for changes that shift tree indices. Does
// nothing for a drawer that never took a store.
void TreeDrawer::RebuildAll()
{
    if (m_Store == nullptr)
        return;
    m_Partition.reset();
    if (!m_Store->GetTreeInstances().empty())
        m_Partition = TreePartition::Build(m_Store, m_TerrainPosition, m_TerrainSize, TreePartition::kTreesPerLeaf);
    // The list points at leaves of the partition just released, so it is emptied here without
    // following the pointers.
    m_GroupBillboardList.clear();
    DestroyTreeMeshRenderers();
    for (size_t i = 0; i < m_Store->GetTreeInstances().size(); ++i)
        MakeTreeMeshRenderers(i);
}

// The area and prototype passed in are not used: removing any tree moves the indices of later
// ones, so all ranges are made anew.
void TreeDrawer::ForgetTrees(float, float, float, int) { RebuildAll(); }

// Expects exactly one tree to have been added at the end of the store since the last call. It
// makes renderers for the last instance only, so two additions per call would put ranges and
// instances out of step.
void TreeDrawer::TakeNewTree()
{
    if (m_Store == nullptr || m_Store->GetTreeInstances().empty())
        return;
    // The cheap path adds the tree to the existing partition; if there is none, or the insertion
    // is refused, the whole partition is built again.
    if (m_Partition == nullptr ||
        !TreePartition::InsertLast(*m_Partition, m_TerrainPosition, m_TerrainSize, TreePartition::kTreesPerLeaf))
    {
        // The old leaves (and their group list) go with the old partition.
        m_GroupBillboardList.clear();
        m_Partition = TreePartition::Build(m_Store, m_TerrainPosition, m_TerrainSize, TreePartition::kTreesPerLeaf);
    }
    MakeTreeMeshRenderers(m_Store->GetTreeInstances().size() - 1);
}

// Appends without clearing the output vectors. The list it walks is the one the last Draw left,
// already trimmed to mesh range, so it gives this frame's trees only after Draw has run.
void TreeDrawer::AppendMeshTreeNodes(std::vector<SceneNode>& nodes, std::vector<AABB>& bounds) const
{
    for (int32_t index : m_MeshTreeList)
    {
        if (index < 0 || size_t(index) >= m_TreeRanges.size())
            continue;
        const TreeRange& range = m_TreeRanges[size_t(index)];
        if (range.first < 0)
            continue;
        for (int32_t k = 0; k < range.count; ++k)
        {
            nodes.push_back(m_RenderEntries[size_t(range.first + k)]);
            bounds.push_back(m_RendererBounds[size_t(range.first + k)]);
        }
    }
}

// Follows the leaf pointers in the group list, so it must run while the partition they belong to
// is still alive.
void TreeDrawer::DropBillboardMeshes()
{
    for (TreePartition* leaf : m_GroupBillboardList)
        if (leaf->GetBillboardMeshState() != 0)
            leaf->DropBillboardMesh();
    m_GroupBillboardList.clear();
    DeleteTerrainObject(m_IndividualBillboardMeshID);
    m_IndividualBillboardMesh = nullptr;
    m_IndividualBillboardMeshID = 0;
}

void TreeDrawer::Draw(Camera& camera, const std::vector<Light*>& lights, int, int layer, float billboardDistance,
                      float treeDistance, float crossFadeLength)
{
    if (m_Partition == nullptr || m_Store == nullptr)
        return;
    const bool renderTextures = RenderTexture::IsEnabled();
    // Render texture support can change between draws; the atlas is then replaced, and the
    // material must be given the new atlas's texture.
    if (m_Atlas == nullptr || m_Atlas->IsSupported() != renderTextures)
    {
        m_Atlas = std::make_unique<TreeImposterAtlas>(m_Store);
        SetBillboardTexture();
    }
    const bool usable = m_Atlas->IsSupported();
    float B = billboardDistance, T = treeDistance, F = crossFadeLength;
    if (usable)
    {
        // The billboard distance cannot exceed the tree distance, and the fade has to fit between
        // them. With B = 190, T = 200 and a fade of 20, F becomes 10, so meshes end exactly at
        // 200.
        B = std::min(B, T);
        F = std::clamp(F, 0.0f, std::max(T - B, 0.0f));
    }
    else
    {
        // Without imposters nothing can take over from the meshes, so there is no fade and trees
        // end at the billboard distance.
        F = 0.0f;
        T = B;
    }
    m_TreeDistanceSquared = T * T;
    m_CrossFadeLength = F;
    // Meshes are needed through the whole fade, not just up to B: with B = 50 and F = 20 the limit
    // is 70, stored as 4900.
    m_MeshRangeSquared = (B + F) * (B + F);

    const Vector3f cameraPosition = CameraPosition(camera);
    Plane planes[6];
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), planes);
    Vector4f frustum[6];
    for (int i = 0; i < 6; ++i)
        frustum[i] = Vector4f(planes[i].normal.x, planes[i].normal.y, planes[i].normal.z, planes[i].distance);

    // Billboard meshes built under the other colour space are dropped, which also empties the
    // group list, so none of them is reused below.
    if (GetActiveColorSpace() != m_ColorSpace)
    {
        m_ColorSpace = GetActiveColorSpace();
        DropBillboardMeshes();
    }
    // A copy, because the member list is cleared and filled again by the sort while the old leaves
    // are still needed for comparison.
    const std::vector<TreePartition*> lastGroups = m_GroupBillboardList;
    for (TreePartition* leaf : lastGroups)
        if (leaf->GetBillboardMeshState() == 1)
            leaf->SetBillboardMeshState(-1);
    // Last frame's leaves are marked -1 first. One that still has -1 after the sort was not taken
    // up again, and its mesh is dropped; the others keep theirs.
    m_GroupBillboardList.clear();
    m_MeshTreeList.clear();
    std::vector<int32_t> individual;
    TreePartition::SortForDrawing(*this, *m_Partition, frustum, individual, cameraPosition);
    for (TreePartition* leaf : lastGroups)
        if (leaf->GetBillboardMeshState() == -1)
            leaf->DropBillboardMesh();
    std::vector<TreeInstance>& trees = m_Store->GetTreeInstances();
    // Sorts from far to near, so nearer billboards are drawn over farther ones. The stable sort
    // keeps trees at equal distance in the same order, which avoids flicker.
    std::stable_sort(individual.begin(), individual.end(), [&trees](int32_t a, int32_t b)
                     { return trees[size_t(a)].temporaryDistance > trees[size_t(b)].temporaryDistance; });

    // Lights and ambient are set before the atlas refresh, so that imposters rendered there see
    // this frame's lighting.
    PublishLights(lights);
    if (const RenderSettings* settings = GetRenderSettings())
        settings->SetupAmbient();
    if (usable && m_Atlas->RefreshImposters(camera))
        SetBillboardTexture();
    // Comes after the refresh because it reads the atlas's camera matrix and pitch factors, which
    // must match the imposters in the texture.
    FillBillboardProperties(camera);
    for (TreePartition* leaf : m_GroupBillboardList)
        if (leaf->GetBillboardMesh() != nullptr)
            DrawBillboardMesh(camera, *leaf->GetBillboardMesh(), layer);
    m_IndividualBillboardCount = 0;
    // The single billboards share one mesh, created on first need and refilled on each draw that
    // has any.
    if (usable && !individual.empty())
    {
        if (m_IndividualBillboardMesh == nullptr)
        {
            m_IndividualBillboardMesh = NewBillboardMesh();
            m_IndividualBillboardMeshID = m_IndividualBillboardMesh->GetInstanceID();
        }
        FillBillboardMesh(*this, *m_IndividualBillboardMesh, individual, true);
        m_IndividualBillboardCount = individual.size();
        DrawBillboardMesh(camera, *m_IndividualBillboardMesh, layer);
    }
    // Gets the clamped B, not the caller's distance, so the fade agrees with m_MeshRangeSquared.
    AnimateMeshTrees(camera, layer, B);
}

void TreeDrawer::PublishLights(const std::vector<Light*>& lights)
{
    static const int32_t directions[4] = {
        TerrainProperty("_TerrainTreeLightDirections0"), TerrainProperty("_TerrainTreeLightDirections1"),
        TerrainProperty("_TerrainTreeLightDirections2"), TerrainProperty("_TerrainTreeLightDirections3")};
    static const int32_t colors[4] = {TerrainProperty("_TerrainTreeLightColors0"), TerrainProperty("_TerrainTreeLightColors1"),
                                      TerrainProperty("_TerrainTreeLightColors2"), TerrainProperty("_TerrainTreeLightColors3")};
    Velquin::PropertySheet* sheet = Velquin::g_GlobalProperties;
    if (sheet == nullptr)
        return;
    const size_t count = std::min<size_t>(4, lights.size());
    for (size_t i = 0; i < 4; ++i)
    {
        if (i >= count || lights[i] == nullptr)
        {
            // An unused slot only has its colour set to black. Its direction keeps an old value,
            // which does no harm as the light adds nothing.
            sheet->SetVectorXYZW(colors[i], 0, 0, 0, 0);
            continue;
        }
        const Light& light = *lights[i];
        GameObject* lightObject = lights[i]->GetGameObjectPtr();
        const Transform* transform = lightObject != nullptr ? lightObject->GetTransformPtr() : nullptr;
        // Rotating (0, 0, -1) gives the direction back towards the light, against the way it
        // shines. A light without a transform counts as unrotated.
        const Vector3f towards = transform != nullptr ? RotateVectorByQuat(transform->GetRotation(), Vector3f(0, 0, -1))
                                                      : Vector3f(0, 0, -1);
        sheet->SetVectorXYZW(directions[i], towards.x, towards.y, towards.z, 0);
        const ColorRGBAf& c = light.GetFinalColor();
        sheet->SetVectorXYZW(colors[i], c.r, c.g, c.b, c.a);
    }
}

void TreeDrawer::FillBillboardProperties(Camera& camera)
{
    static const int32_t right = TerrainProperty("_TreeBillboardCameraRight");
    static const int32_t up = TerrainProperty("_TreeBillboardCameraUp");
    static const int32_t front = TerrainProperty("_TreeBillboardCameraFront");
    static const int32_t position = TerrainProperty("_TreeBillboardCameraPos");
    static const int32_t distances = TerrainProperty("_TreeBillboardDistances");
    // Cleared before the support check, so without imposters no vectors from an earlier draw
    // remain.
    m_BillboardProperties.Clear();
    if (m_Atlas == nullptr || !m_Atlas->IsSupported())
        return;
    const Matrix4x4f& m = m_Atlas->GetCameraToWorldMatrix();
    float f1 = 0.0f, f2 = 0.0f;
    m_Atlas->GetPitchFactors(f1, f2);
    const Vector3f p = CameraPosition(camera);
    // The first three columns of the atlas camera's matrix are its right, up and front axes. The
    // spare w components carry the pitch factors: the second with up, the first with the position.
    const float r[4] = {m.Get(0, 0), m.Get(1, 0), m.Get(2, 0), 0.0f};
    const float u[4] = {m.Get(0, 1), m.Get(1, 1), m.Get(2, 1), f2};
    const float f[4] = {m.Get(0, 2), m.Get(1, 2), m.Get(2, 2), 0.0f};
    const float c[4] = {p.x, p.y, p.z, f1};
    // The distance is passed squared, the same form the trees' own distances have.
    const float d[4] = {m_TreeDistanceSquared, 0.0f, 0.0f, 0.0f};
    m_BillboardProperties.AddVector(right, r);
    m_BillboardProperties.AddVector(up, u);
    m_BillboardProperties.AddVector(front, f);
    m_BillboardProperties.AddVector(position, c);
    m_BillboardProperties.AddVector(distances, d);
}

void TreeDrawer::DrawBillboardMesh(Camera& camera, Mesh& mesh, int layer)
{
    Matrix4x4f identity;
    // With an identity matrix the vertices must already be in world space, and the mesh's own
    // bounds serve as world bounds.
    identity.SetIdentity();
    MeshIntermediateRenderer* renderer =
        AddMeshIntermediateRendererWithDistanceSortingOrder(identity, &mesh, 0, mesh.GetBounds(),
                                                            PPtr<Material>(m_BillboardMaterial), layer, true, true, 0,
                                                            &camera.GetIntermediateRenderers());
    if (renderer == nullptr)
        return;
    CustomPropertyBlock& own = renderer->GetOwnPropertyBlock();
    own.Clear();
    // Every entry is copied as a four-float vector, so m_BillboardProperties must hold nothing but
    // vectors.
    for (const CustomPropertyEntry& entry : m_BillboardProperties.entries)
        own.AddVector(entry.name, m_BillboardProperties.values.data() + entry.offset);
    renderer->SetCustomPropertiesToOwnBlock();
}

void TreeDrawer::AnimateMeshTrees(Camera& camera, int layer, float B)
{
    static const int32_t bendTree = TerrainProperty("_TerrainEngineBendTree");
    static const int32_t color = TerrainProperty("_Color");
    static const int32_t cutoff = TerrainProperty("_Cutoff");
    static const int32_t scale = TerrainProperty("_Scale");
    static const int32_t squashPlane = TerrainProperty("_SquashPlaneNormal");
    static const int32_t squashAmount = TerrainProperty("_SquashAmount");
    static const int32_t wind = TerrainProperty("_Wind");
    const TimeManager* time = GetTimeManagerPtr();
    const float t = time != nullptr ? float(time->GetTimeSinceLevelLoad()) : 0.0f;
    // Stays at 1, meaning no reduction, unless the atlas can supply its second pitch factor.
    float squash = 1.0f;
    if (m_Atlas != nullptr && m_Atlas->IsSupported())
    {
        float f1 = 0.0f;
        m_Atlas->GetPitchFactors(f1, squash);
    }
    GameObject* cameraObject = camera.GetGameObjectPtr();
    const Vector3f forward = cameraObject != nullptr && cameraObject->GetTransformPtr() != nullptr
                                 ? cameraObject->GetTransformPtr()->TransformDirection(Vector3f(0, 0, 1))
                                 : Vector3f(0, 0, 1);
    std::vector<TreeInstance>& trees = m_Store->GetTreeInstances();
    const std::vector<TreeStore::PrototypeRecord>& records = m_Store->GetPrototypeRecords();
    const float F = m_CrossFadeLength;
    // Trees beyond the end of the fade leave the list for good, which also keeps them out of
    // AppendMeshTreeNodes. The negated comparison removes a distance that is not a number as well.
    m_MeshTreeList.erase(std::remove_if(m_MeshTreeList.begin(), m_MeshTreeList.end(),
                                        [&](int32_t i) { return !(trees[size_t(i)].temporaryDistance < m_MeshRangeSquared); }),
                         m_MeshTreeList.end());
    for (int32_t index : m_MeshTreeList)
    {
        const TreeInstance& tree = trees[size_t(index)];
        if (size_t(index) >= m_TreeRanges.size() || m_TreeRanges[size_t(index)].first < 0 || tree.index < 0 ||
            size_t(tree.index) >= records.size())
            continue;
        const TreeRange range = m_TreeRanges[size_t(index)];
        const TreeStore::PrototypeRecord& r = records[size_t(tree.index)];
        Mesh* mesh = ResolveTerrainObject<Mesh>(r.mesh);
        // The mesh is resolved on every draw because it may have been destroyed since the
        // renderers were made.
        if (mesh == nullptr)
            continue;
        float fade = 1.0f;
        // A fade length near zero would divide by zero below; the tree then counts as fully mesh.
        if (std::fabs(F) >= 1e-6f)
        {
            // Runs from 1 at distance B to 0 at B + F, then is smoothed at both ends. With B = 50
            // and F = 20, a tree at 65 has x = 0.25 and fade 0.1875 - 0.03125 = 0.156.
            const float x = std::clamp((B + F - std::sqrt(tree.temporaryDistance)) / F, 0.0f, 1.0f);
            fade = 3.0f * x * x - 2.0f * x * x * x;
        }
        const Vector3f W = TreeWorldPosition(tree, m_TerrainPosition, m_TerrainSize);
        const AABB bounds(W, Vector3f(tree.widthScale * r.bounds.GetExtent().x, tree.heightScale * r.bounds.GetExtent().y,
                                      tree.widthScale * r.bounds.GetExtent().z));
        const Vector4f w = ComputeTotalWind(GetActiveWindZones(), bounds);
        const float g = std::sqrt(w.x * w.x + w.z * w.z);
        // The noise depends on the tree's position as well as on time, so trees in different
        // places do not sway in step.
        const float nx = PerlinNoise2D(W.x * 0.22f - t * 4.7f, W.x * 9.005f);
        const float nz = PerlinNoise2D(W.z * 0.22f - t * 4.3f, W.z * 9.005f);
        // The fade scales the sway, and the lean below, so that movement has died out at the
        // distance where only the billboard is left.
        const float k = fade * r.bendFactor * kDegreesToRadians * w.w;
        const Quaternionf wave =
            EulerToQuaternion(Vector3f(k * (nx + 0.69f) / 1.483f * 0.7f, 0.0f, k * (nz + 0.69f) / 1.483f * 0.5f));
        Quaternionf rotation = wave;
        // With hardly any horizontal wind the axis would be divided by nearly zero, so the tree
        // keeps just its sway.
        if (g > 1e-5f)
        {
            // The lean is 7 degrees per unit of wind: with fade 1, bend factor 1 and a strength of
            // 2 it is 14 degrees.
            const float theta = 7.0f * fade * r.bendFactor * kDegreesToRadians * g;
            // A horizontal unit axis at right angles to the wind. Wind along +x gives (0, 0, -1),
            // and turning about that tips the treetop towards +x, downwind.
            const Vector3f axis(w.z / g, 0.0f, -w.x / g);
            const float s = std::sin(theta * 0.5f);
            const Quaternionf bend(axis.x * s, axis.y * s, axis.z * s, std::cos(theta * 0.5f));
            rotation = bend * wave;
        }
        Matrix4x4f bendMatrix;
        MatrixFromQuaternion(rotation, bendMatrix);
        const ColorRGBA32 c = ColorRGBA32::FromUInt32(tree.color.rgba);
        const ColorRGBA32 l = ColorRGBA32::FromUInt32(tree.lightmapColor.rgba);
        // Multiplies two byte channels in integers. Adding 1 makes a lightmap value of 255 leave
        // the colour exact, while 0 gives 0; 200 with 127 gives 200 * 128 >> 8 = 100, or about
        // 0.392.
        const float treeColor[4] = {float((uint32_t(c.r) * (uint32_t(l.r) + 1)) >> 8) / 255.0f,
                                    float((uint32_t(c.g) * (uint32_t(l.g) + 1)) >> 8) / 255.0f,
                                    float((uint32_t(c.b) * (uint32_t(l.b) + 1)) >> 8) / 255.0f,
                                    float((uint32_t(c.a) * (uint32_t(l.a) + 1)) >> 8) / 255.0f};
        // The range was sized when the renderers were made, but materials and submeshes are
        // counted now, so the smallest count keeps every index below valid.
        const int n = std::min({int(range.count), int(r.materials.size()), int(mesh->GetSubMeshCount())});
        // A tree in the fade neither casts nor receives shadows; only one within distance B, or
        // with no fade, does.
        const bool shadows = fade >= 1.0f;
        for (int s = 0; s < n; ++s)
        {
            TreeMeshIntermediateRenderer* renderer = GetTreeRenderer(size_t(range.first + s));
            CustomPropertyBlock& block = renderer->GetOwnPropertyBlock();
            // The block belongs to the renderer and persists between draws, so it is emptied
            // before this frame's values are added.
            block.Clear();
            block.AddMatrix(bendTree, bendMatrix.GetPtr());
            // The source colours and cutoffs are indexed by submesh, so they must have an entry
            // for each material of the record.
            const ColorRGBAf& source = r.sourceMaterialColors[size_t(s)];
            const float tinted[4] = {treeColor[0] * source.r, treeColor[1] * source.g, treeColor[2] * source.b,
                                     treeColor[3] * source.a};
            block.AddVector(color, tinted);
            // The record stores the inverse, so dividing by it gives half the cutoff: a stored 2
            // yields 0.25.
            block.AddFloat(cutoff, 0.5f / r.inverseAlphaCutoff[size_t(s)]);
            const float scaleValue[4] = {tree.widthScale, tree.heightScale, tree.widthScale, 1.0f};
            block.AddVector(scale, scaleValue);
            // The camera's forward axis is the plane normal, and w is half the scaled tree width
            // times the squash factor: width 4, scale 1.5 and factor 1 give 3.
            const float plane[4] = {forward.x, forward.y, forward.z, r.treeWidth * tree.widthScale * 0.5f * squash};
            block.AddVector(squashPlane, plane);
            // Goes from 1 for a full mesh down to 0.04 at the end of the fade, so the tree
            // flattens towards its billboard but never to zero thickness.
            block.AddFloat(squashAmount, fade + (1.0f - fade) * 0.04f);
            const float windValue[4] = {w.x, w.y, w.z, w.w};
            // The wind stays in world space, as these trees have no rotation of their own, and it
            // is not scaled by the fade.
            block.AddVector(wind, windValue);
            renderer->SetLayer(layer);
            renderer->SetCastShadows(shadows);
            renderer->SetReceiveShadows(shadows);
            // Only whether the terrain has a lightmap index matters here; every index other than
            // -1 becomes 254.
            renderer->SetLightmapIndex(m_LightmapIndex == -1 ? -1 : 254);
            renderer->SetCustomPropertiesToOwnBlock();
            // The scene node carries its own copy of the layer, which must match the renderer's
            // because AppendMeshTreeNodes hands out the node.
            m_RenderEntries[size_t(range.first + s)].layer = uint32_t(layer);
        }
    }
}

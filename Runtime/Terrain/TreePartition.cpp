// The tree partition: its build and growth, the per-frame culling walk, and the billboard meshes with their
// back-to-front index order per view cell.
#include "Runtime/Terrain/TreePartition.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Interfaces/ModuleSlots.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Terrain/TerrainObjects.h"
#include "Runtime/Terrain/TreeDrawer.h"
#include "Runtime/Terrain/TreeImposterAtlas.h"
#include "Runtime/Terrain/TreeStore.h"

namespace
{
constexpr uint32_t kBillboardChannels =
    kVertexChannelMaskVertex | kVertexChannelMaskColor | kVertexChannelMaskTexCoord0 | kVertexChannelMaskTexCoord1;
constexpr int kGroupMeshHideFlags = 4;

// Direction from a group towards the camera's side, per view cell.
const Vector3f kViewCellDirections[9] = {
    Vector3f(-1, 0, 1), Vector3f(0, 0, 1),  Vector3f(1, 0, 1),  Vector3f(-1, 0, 0), Vector3f(0, 0, 0),
    Vector3f(1, 0, 0),  Vector3f(-1, 0, -1), Vector3f(0, 0, -1), Vector3f(1, 0, -1),
};

Vector3f Scale(const TreeInstance& tree) { return Vector3f(tree.widthScale, tree.heightScale, tree.widthScale); }

Vector3f Mul(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x * b.x, a.y * b.y, a.z * b.z); }

// The world box of a tree: its prototype's bounds scaled, at the tree's world position.
MinMaxAABB TreeWorldBox(const TreeStore& store, const TreeInstance& tree, const Vector3f& position, const Vector3f& size)
{
    const Vector3f w = TreeWorldPosition(tree, position, size);
    const std::vector<TreeStore::PrototypeRecord>& records = store.GetPrototypeRecords();
    MinMaxAABB box;
    if (tree.index < 0 || size_t(tree.index) >= records.size())
    {
        box.Encapsulate(w);
        return box;
    }
    const AABB& bounds = records[size_t(tree.index)].bounds;
    const Vector3f s = Scale(tree);
    box.Encapsulate(w + Mul(s, bounds.GetCenter() - bounds.GetExtent()));
    box.Encapsulate(w + Mul(s, bounds.GetCenter() + bounds.GetExtent()));
    return box;
}

// The horizontal squared distance from c to the box (y ignored).
float HorizontalDistanceSquared(const Vector3f& c, const AABB& box)
{
    float sum = 0.0f;
    for (int axis : {0, 2})
    {
        // An axis on which c lies within the box adds nothing, so the result is 0 above, below or
        // inside it. With centre 10 and extent 2, c at 5 is 3 outside and adds 9.
        const float centre = box.GetCenter()[axis], extent = box.GetExtent()[axis];
        float outside = 0.0f;
        if (c[axis] < centre - extent)
            outside = centre - extent - c[axis];
        else if (c[axis] > centre + extent)
            outside = c[axis] - (centre + extent);
        sum += outside * outside;
    }
    return sum;
}

std::vector<uint16_t> QuadIndices(const std::vector<int32_t>& order)
{
    std::vector<uint16_t> indices;
    indices.reserve(order.size() * 6);
    for (int32_t slot : order)
    {
        // Slots count quads in the vertex buffer, not trees in the store. Slot 2 yields 8, 9, 10,
        // 10, 9, 11; slot 16383 is the last whose vertices fit in 16 bits.
        const uint16_t a = uint16_t(slot * 4);
        for (uint16_t offset : {0, 1, 2, 2, 1, 3})
            indices.push_back(uint16_t(a + offset));
    }
    return indices;
}

ColorRGBA32 BillboardColor(const TreeInstance& tree, bool linear)
{
    const ColorRGBA32 c = ColorRGBA32::FromUInt32(tree.color.rgba);
    const ColorRGBA32 l = ColorRGBA32::FromUInt32(tree.lightmapColor.rgba);
    float channels[4] = {(c.r / 255.0f) * (l.r / 255.0f), (c.g / 255.0f) * (l.g / 255.0f),
                         (c.b / 255.0f) * (l.b / 255.0f), (c.a / 255.0f) * (l.a / 255.0f)};
    if (linear)
        for (int k = 0; k < 3; ++k)
            channels[k] = GammaToLinearSpace(channels[k]);
    return ColorRGBA32::FromColorRGBAf(ColorRGBAf(channels[0], channels[1], channels[2], channels[3]));
}
} // namespace

// Tree positions are fractions of the terrain: with the terrain at 100 and 500 long, 0.5 lands at
// 350.
Vector3f TreeWorldPosition(const TreeInstance& tree, const Vector3f& position, const Vector3f& size)
{
    return Vector3f(position.x + size.x * tree.position.x, position.y + size.y * tree.position.y,
                    position.z + size.z * tree.position.z);
}

TreePartition::~TreePartition() { DropBillboardMesh(); }

void TreePartition::DropBillboardMesh()
{
    DeleteTerrainObject(m_BillboardMeshID);
    m_BillboardMesh = nullptr;
    m_BillboardMeshID = 0;
    m_BillboardMeshState = 0;
}

std::unique_ptr<TreePartition> TreePartition::Build(TreeStore* store, const Vector3f& position, const Vector3f& size,
                                                    int maxPerLeaf)
{
    auto root = std::make_unique<TreePartition>(store);
    const size_t count = store != nullptr ? store->GetTreeInstances().size() : 0;
    if (count == 0)
        return root;
    // SplitNode reads the first index at once, so it needs at least one tree; an empty store
    // leaves the root as an empty leaf, which InsertLast can fill.
    root->m_Instances.resize(count);
    for (size_t i = 0; i < count; ++i)
        root->m_Instances[i] = int32_t(i);
    root->SplitNode(position, size, maxPerLeaf);
    return root;
}

void TreePartition::SplitNode(const Vector3f& position, const Vector3f& size, int maxPerLeaf)
{
    const std::vector<TreeInstance>& trees = m_Store->GetTreeInstances();
    MinMaxAABB box;
    box.Encapsulate(TreeWorldPosition(trees[size_t(m_Instances[0])], position, size));
    // The two boxes have different jobs: box takes in whole trees and becomes the culling bounds,
    // while positions holds just the tree positions and decides the split, so a wide crown cannot
    // shift the plane.
    MinMaxAABB positions = box;
    for (int32_t index : m_Instances)
    {
        const TreeInstance& tree = trees[size_t(index)];
        const MinMaxAABB treeBox = TreeWorldBox(*m_Store, tree, position, size);
        box.Encapsulate(treeBox);
        positions.Encapsulate(TreeWorldPosition(tree, position, size));
    }
    m_Bounds = AABB(box);
    if (m_Instances.size() <= size_t(maxPerLeaf))
        return;
    // Trees stacked on one spot cannot be parted by a vertical plane; they stay in one leaf, even
    // above maxPerLeaf, instead of recursing.
    const Vector3f extent = positions.GetExtent();
    if (std::fabs(extent.x) < 1e-6f && std::fabs(extent.z) < 1e-6f)
        return;
    // The plane cuts the longer horizontal side through its middle. Positions from x = 100 to 300
    // give the distance -200: a tree at 250 scores 50 and goes to the positive side, one at 200
    // scores 0 and goes to the other. InsertLast has to use the same test to reach the right leaf.
    m_PlaneNormal = extent.x > extent.z ? Vector3f(1, 0, 0) : Vector3f(0, 0, 1);
    m_PlaneDistance = -Dot(m_PlaneNormal, positions.GetCenter());
    std::vector<int32_t> positive, other;
    for (int32_t index : m_Instances)
    {
        const Vector3f w = TreeWorldPosition(trees[size_t(index)], position, size);
        (Dot(m_PlaneNormal, w) + m_PlaneDistance > 0.0f ? positive : other).push_back(index);
    }
    if (positive.empty() || other.empty())
        return;
    // Cleared only once both sides have trees; the early returns above need the list intact to
    // leave a leaf.
    m_Instances.clear();
    m_Positive = std::make_unique<TreePartition>(m_Store);
    m_Other = std::make_unique<TreePartition>(m_Store);
    m_Positive->m_Instances = std::move(positive);
    m_Other->m_Instances = std::move(other);
    m_Positive->SplitNode(position, size, maxPerLeaf);
    m_Other->SplitNode(position, size, maxPerLeaf);
}

// Handles the store's last tree only, so it belongs once after each append; a second call would
// list the tree twice. False means that there was no tree or that the leaf already holds twice
// maxPerLeaf: the tree is then in no leaf, though the bounds on its path have grown. No leaf is
// split here.
bool TreePartition::InsertLast(TreePartition& root, const Vector3f& position, const Vector3f& size, int maxPerLeaf)
{
    const std::vector<TreeInstance>& trees = root.m_Store->GetTreeInstances();
    if (trees.empty())
        return false;
    const int32_t last = int32_t(trees.size() - 1);
    const TreeInstance& tree = trees.back();
    const MinMaxAABB treeBox = TreeWorldBox(*root.m_Store, tree, position, size);
    const Vector3f w = TreeWorldPosition(tree, position, size);
    TreePartition* node = &root;
    while (true)
    {
        // Every node on the way down is grown, since SortForDrawing skips a subtree by its bounds
        // alone.
        MinMaxAABB grown(node->m_Bounds.GetMin(), node->m_Bounds.GetMax());
        grown.Encapsulate(treeBox);
        node->m_Bounds = AABB(grown);
        if (node->IsLeaf())
            break;
        node = Dot(node->m_PlaneNormal, w) + node->m_PlaneDistance > 0.0f ? node->m_Positive.get() : node->m_Other.get();
    }
    // The leaf's mesh has quads for the old list only; dropping it makes the walk rebuild it when
    // the group is next listed. The -1 matches no view cell, so the indices are sorted again too.
    node->m_SortOrder = -1;
    if (node->m_BillboardMeshState != 0)
        node->DropBillboardMesh();
    if (node->m_Instances.empty())
    {
        // The bounds of a leaf without trees describe nothing, so the new tree's box replaces them
        // instead of extending them.
        node->m_Instances.push_back(last);
        node->m_Bounds = AABB(treeBox);
        return true;
    }
    if (node->m_Instances.size() >= size_t(2 * maxPerLeaf))
        return false;
    node->m_Instances.push_back(last);
    return true;
}

int TreePartition::ViewCell(const Vector3f& c, const AABB& bounds)
{
    const Vector3f& centre = bounds.GetCenter();
    const Vector3f& extent = bounds.GetExtent();
    // Cells form a 3 by 3 grid around the bounds. With centre 10 and extent 5 on both axes, a
    // camera at x = 20, z = 0 gets 2 + 6 = 8, whose direction (1, 0, -1) points towards it. Cell 4
    // means the camera is over, under or inside the group.
    const int x = c.x > centre.x + extent.x ? 2 : (c.x > centre.x - extent.x ? 1 : 0);
    const int z = c.z > centre.z + extent.z ? 0 : (c.z > centre.z - extent.z ? 3 : 6);
    return x + z;
}

// Walks the partition back to front. Near leaves are sorted out tree by tree into mesh trees and
// single billboards; farther leaves go as a whole into the group list, with their index order
// brought up to date. Distances are horizontal and squared.
void TreePartition::SortForDrawing(TreeDrawer& drawer, TreePartition& node, const Vector4f planes[6],
                                   std::vector<int32_t>& individualBillboards, const Vector3f& c)
{
    const float d2 = HorizontalDistanceSquared(c, node.m_Bounds);
    if (d2 > drawer.GetTreeDistanceSquared())
        return;
    if (!node.IsLeaf())
    {
        // The side of the plane away from the camera is visited first, so its billboards come
        // earlier in the lists than those of the nearer side.
        const bool cameraPositive = Dot(node.m_PlaneNormal, c) + node.m_PlaneDistance > 0.0f;
        TreePartition& first = cameraPositive ? *node.m_Other : *node.m_Positive;
        TreePartition& second = cameraPositive ? *node.m_Positive : *node.m_Other;
        SortForDrawing(drawer, first, planes, individualBillboards, c);
        SortForDrawing(drawer, second, planes, individualBillboards, c);
        return;
    }
    std::vector<TreeInstance>& trees = node.m_Store->GetTreeInstances();
    const std::vector<TreeStore::PrototypeRecord>& records = node.m_Store->GetPrototypeRecords();
    if (d2 <= drawer.GetMeshRangeSquared())
    {
        for (int32_t index : node.m_Instances)
        {
            TreeInstance& tree = trees[size_t(index)];
            const Vector3f w = TreeWorldPosition(tree, drawer.GetTerrainPosition(), drawer.GetTerrainSize());
            const float q = (w.x - c.x) * (w.x - c.x) + (w.z - c.z) * (w.z - c.z);
            tree.temporaryDistance = q;
            if (q >= drawer.GetTreeDistanceSquared())
                continue;
            bool billboard = false;
            // To become a single billboard a tree must be past the mesh range, have a known
            // prototype and touch the frustum; the other trees within the tree distance go to the
            // mesh list. With a squared mesh range of 2500, a tree 60 away has q = 3600 and is
            // tested.
            if (q >= drawer.GetMeshRangeSquared() && tree.index >= 0 && size_t(tree.index) < records.size())
            {
                const AABB& bounds = records[size_t(tree.index)].bounds;
                const Vector3f s = Scale(tree);
                const AABB box(w + Mul(s, bounds.GetCenter()), Mul(s, bounds.GetExtent()));
                billboard = IntersectAABBFrustumFull(box, planes);
            }
            if (billboard)
                individualBillboards.push_back(index);
            else
                drawer.GetMeshTreeList().push_back(index);
        }
        return;
    }
    if (!IntersectAABBFrustumFull(node.m_Bounds, planes))
        return;
    node.m_ViewCell = ViewCell(c, node.m_Bounds);
    // Listing comes before the comparison because it may build a mesh without indices and reset
    // m_SortOrder to -1, which forces the sort. Otherwise the indices are rewritten only when the
    // camera enters another cell.
    node.ListGroupBillboard(drawer);
    if (node.m_ViewCell != node.m_SortOrder)
    {
        node.m_SortOrder = node.m_ViewCell;
        node.SortBillboardIndices(node.m_ViewCell);
    }
}

void TreePartition::ListGroupBillboard(TreeDrawer& drawer)
{
    if (m_BillboardMeshState == 0)
    {
        DropBillboardMesh();
        m_BillboardMesh = static_cast<Mesh*>(
            CreateObjectOfClass(Mesh::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_BillboardMeshID = m_BillboardMesh->GetInstanceID();
        m_BillboardMesh->Reset();
        m_BillboardMesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        m_BillboardMesh->SetHideFlags(kGroupMeshHideFlags);
        m_BillboardMesh->SetName("tree billboard");
        FillBillboardMesh(drawer, *m_BillboardMesh, m_Instances, false);
        m_SortOrder = -1;
    }
    m_BillboardMeshState = 1;
    drawer.GetGroupBillboardList().push_back(this);
}

void TreePartition::SortBillboardIndices(int viewCell)
{
    if (m_BillboardMesh == nullptr)
        return;
    const std::vector<TreeInstance>& trees = m_Store->GetTreeInstances();
    std::vector<int32_t> order(m_Instances.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int32_t(i);
    // In cell 4 no single direction points to the camera, so the stored order stays.
    if (viewCell != 4)
    {
        const Vector3f d = kViewCellDirections[viewCell];
        std::vector<float> keys(order.size());
        for (size_t i = 0; i < order.size(); ++i)
        {
            const TerrainVector3& p = trees[size_t(m_Instances[i])].position;
            keys[i] = d.x * p.x + d.y * p.y + d.z * p.z;
        }
        // Keys grow towards the camera, so ascending order draws the farthest first: in cell 5,
        // direction (1, 0, 0), a tree at x = 0.2 comes before one at 0.6. The stable sort leaves
        // ties in instance order.
        std::stable_sort(order.begin(), order.end(), [&keys](int32_t a, int32_t b) { return keys[size_t(a)] < keys[size_t(b)]; });
    }
    m_BillboardMesh->SetIndices(0, QuadIndices(order), kMeshTopologyTriangles);
}

// Writes four vertices per tree, all at the tree's position; the corner offsets travel in the two
// texture coordinate sets, so the quad has no size until they are applied in drawing.
void FillBillboardMesh(const TreeDrawer& drawer, Mesh& mesh, const std::vector<int32_t>& instances, bool withIndices)
{
    const TreeStore& store = *drawer.GetTreeStore();
    const std::vector<TreeInstance>& trees = store.GetTreeInstances();
    const std::vector<TreeStore::PrototypeRecord>& records = store.GetPrototypeRecords();
    const std::vector<Rectf>* rectangles =
        drawer.GetImposterAtlas() != nullptr ? &drawer.GetImposterAtlas()->GetPrototypeRectangles() : nullptr;
    const bool linear = drawer.GetColorSpace() == 1;
    mesh.FormatVertices(uint32_t(instances.size() * 4), kBillboardChannels);
    const VertexData& data = mesh.GetVertexData();
    uint8_t* positions = data.GetChannelPointer(kShaderChannelVertex);
    uint8_t* colors = data.GetChannelPointer(kShaderChannelColor);
    uint8_t* uv0 = data.GetChannelPointer(kShaderChannelTexCoord0);
    uint8_t* uv1 = data.GetChannelPointer(kShaderChannelTexCoord1);
    const uint32_t sp = data.GetChannelStride(kShaderChannelVertex), sc = data.GetChannelStride(kShaderChannelColor);
    const uint32_t s0 = data.GetChannelStride(kShaderChannelTexCoord0), s1 = data.GetChannelStride(kShaderChannelTexCoord1);
    MinMaxAABB bounds;
    for (size_t t = 0; t < instances.size(); ++t)
    {
        const TreeInstance& tree = trees[size_t(instances[t])];
        const bool known = tree.index >= 0 && size_t(tree.index) < records.size();
        const TreeStore::PrototypeRecord empty;
        const TreeStore::PrototypeRecord& r = known ? records[size_t(tree.index)] : empty;
        const Rectf rect = rectangles != nullptr && known && size_t(tree.index) < rectangles->size()
                               ? (*rectangles)[size_t(tree.index)]
                               : Rectf(0, 0, 1, 1);
        const float ws = tree.widthScale, hs = tree.heightScale;
        const float h = r.treeHeight, v = r.treeVisibleHeight, w = r.treeWidth;
        // The pad makes the quad as tall as the picture drawn by RenderPrototypeImposter. At scale
        // 1, a tree 10 high, 12 wide and visible to 9 has m = 12 and pad = 1, so y1 runs from -2
        // to 10, 12 in all. With width 6 the pad is 0 and y1 runs from -1 to 9.
        const float m = std::max(h, w), pad = (m - h) / 2.0f;
        const Vector3f W = TreeWorldPosition(tree, drawer.GetTerrainPosition(), drawer.GetTerrainSize());
        const ColorRGBA32 color = BillboardColor(tree, linear);
        // The corners run lower left, lower right, upper left, upper right in these arrays; the
        // offsets 0, 1, 2, 2, 1, 3 in QuadIndices depend on that order.
        const float u[4] = {rect.x, rect.x + rect.width, rect.x, rect.x + rect.width};
        const float half[4] = {-ws * m / 2, -ws * m / 2, ws * m / 2, ws * m / 2};
        const float x1[4] = {-w * ws / 2, w * ws / 2, -w * ws / 2, w * ws / 2};
        const float y1[4] = {-hs * (h - v + pad), -hs * (h - v + pad), hs * (v + pad), hs * (v + pad)};
        for (int k = 0; k < 4; ++k)
        {
            const size_t vertex = t * 4 + size_t(k);
            float* p = reinterpret_cast<float*>(positions + vertex * sp);
            p[0] = W.x;
            p[1] = W.y;
            p[2] = W.z;
            *reinterpret_cast<ColorRGBA32*>(colors + vertex * sc) = color;
            float* a = reinterpret_cast<float*>(uv0 + vertex * s0);
            a[0] = u[k];
            a[1] = half[k];
            float* b = reinterpret_cast<float*>(uv1 + vertex * s1);
            b[0] = x1[k];
            b[1] = y1[k];
        }
        // Bounds come from the tree's size, because its four vertices sit in one point and would
        // give a box that leaves out its height and width.
        const Vector3f centre(W.x, W.y + hs * (v - h / 2), W.z);
        const Vector3f extent(w * ws / 2, h * hs / 2, w * ws / 2);
        bounds.Encapsulate(centre - extent);
        bounds.Encapsulate(centre + extent);
    }
    mesh.SetBounds(instances.empty() ? AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)) : AABB(bounds));
    mesh.SetChannelsDirty(kBillboardChannels, false);
    if (withIndices)
    {
        // Quads are drawn in list order, so a caller that asks for indices here has to pass the
        // trees already in drawing order.
        std::vector<int32_t> order(instances.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int32_t(i);
        mesh.SetIndices(0, QuadIndices(order), kMeshTopologyTriangles);
    }
}

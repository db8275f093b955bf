// TreePartition: a binary space partition of a terrain's trees, split along x or z until a leaf holds at most
// 500, grown tree by tree; its per-frame culling walk sorts trees into meshes, single billboards and whole far
// groups drawn as one prebuilt billboard mesh each (their indices sorted back to front per view cell).
// Owned by a tree drawer; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class Mesh;
class TreeDrawer;
class TreeStore;
struct TreeInstance;

// World position of a tree on a terrain at `position` with size `size`.
Vector3f TreeWorldPosition(const TreeInstance& tree, const Vector3f& position, const Vector3f& size);

class TreePartition
{
public:
    static constexpr int kTreesPerLeaf = 500;

    explicit TreePartition(TreeStore* store) : m_Store(store) {}
    ~TreePartition();
    TreePartition(const TreePartition&) = delete;
    TreePartition& operator=(const TreePartition&) = delete;

    static std::unique_ptr<TreePartition> Build(TreeStore* store, const Vector3f& position, const Vector3f& size,
                                                int maxPerLeaf);
    // Takes the store's last tree into the partition; false when a leaf is full and the caller must rebuild.
    static bool InsertLast(TreePartition& node, const Vector3f& position, const Vector3f& size, int maxPerLeaf);
    // The culling walk from this node: fills the drawer's mesh tree list and group billboard list, and the
    // list of singly drawn billboards. planes: six, (normal, distance), inside when normal . p + distance >= 0.
    static void SortForDrawing(TreeDrawer& drawer, TreePartition& node, const Vector4f planes[6],
                               std::vector<int32_t>& individualBillboards, const Vector3f& cameraPosition);

    bool IsLeaf() const { return m_Positive == nullptr; }
    const std::vector<int32_t>& GetInstances() const { return m_Instances; }
    const AABB& GetBounds() const { return m_Bounds; }
    TreePartition* GetPositiveChild() const { return m_Positive.get(); }
    TreePartition* GetOtherChild() const { return m_Other.get(); }
    const Vector3f& GetPlaneNormal() const { return m_PlaneNormal; }
    float GetPlaneDistance() const { return m_PlaneDistance; }
    Mesh* GetBillboardMesh() const { return m_BillboardMesh; }
    int GetSortOrder() const { return m_SortOrder; }
    int GetBillboardMeshState() const { return m_BillboardMeshState; }
    void SetBillboardMeshState(int state) { m_BillboardMeshState = state; }
    // Deletes the billboard mesh; the state becomes 0 (no valid mesh).
    void DropBillboardMesh();

    // The view cell (0..8) of a camera at c around a box.
    static int ViewCell(const Vector3f& c, const AABB& bounds);

private:
    void SplitNode(const Vector3f& position, const Vector3f& size, int maxPerLeaf);
    void ListGroupBillboard(TreeDrawer& drawer);
    void SortBillboardIndices(int viewCell);

    TreeStore* m_Store; // not owned
    std::vector<int32_t> m_Instances;
    AABB m_Bounds{Vector3f(0, 0, 0), Vector3f(0, 0, 0)};
    Mesh* m_BillboardMesh = nullptr; // owned
    int32_t m_BillboardMeshID = 0;
    int m_SortOrder = -1;
    int m_ViewCell = 0;
    int m_BillboardMeshState = 0; // 0 none, 1 valid, -1 valid but not reached this frame
    Vector3f m_PlaneNormal{0, 0, 0};
    float m_PlaneDistance = 0.0f;
    std::unique_ptr<TreePartition> m_Positive;
    std::unique_ptr<TreePartition> m_Other;
};

// Fills the mesh with four billboard vertices per listed tree (and six indices each when asked).
void FillBillboardMesh(const TreeDrawer& drawer, Mesh& mesh, const std::vector<int32_t>& instances, bool withIndices);

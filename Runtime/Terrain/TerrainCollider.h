// TerrainCollider (ClassID 154, a Collider): makes a terrain's heightmap solid for the 3D physics as a kit
// height-field shape on a static actor, placed at the game object's world position (its rotation and scale
// are not used: the extent comes from the heightmap), and, in play mode, gives every tree whose prefab
// carries a CapsuleCollider a static upright capsule of its own. The collider links itself into its
// heightmap's colliders while it has a shape, so the heightmap's post-load step rebuilds it; its terrain
// data's "about to be destroyed" notice (256) takes its shapes. Main thread only.
#pragma once

#include <vector>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Serialize/PPtr.h"

class Heightmap;
class NxShape;
class TerrainData;

class TerrainCollider : public Collider
{
public:
    static constexpr int kClassID = 154;

    TerrainCollider(MemoryLabel label, ObjectCreationMode mode);
    // Releases the shapes and leaves the heightmap's colliders.
    ~TerrainCollider() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Releases the shapes, then makes the height field's (nothing without terrain data or a height field) and,
    // in play mode with tree colliders asked for, the trees' capsules.
    void Create(const Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override {}
    // The height-field shape, every tree actor, and the link into the heightmap.
    void Cleanup() override;
    void TransformChanged(int changeMask) override;
    // Identity rotation at the game object's world position.
    void FetchPoseFromTransform() override;

    // A different terrain data (0 for none) is stored and the shape made anew; the same one changes nothing.
    void AssignTerrainData(int32_t instanceID);
    int32_t GetTerrainDataID() const { return m_TerrainData.GetInstanceID(); }
    bool GetCreateTreeColliders() const { return m_CreateTreeColliders; }
    // Stored only; acts at the next shape creation.
    void SetCreateTreeColliders(bool create) { m_CreateTreeColliders = create; }
    const std::vector<NxShape*>& GetTreeShapes() const { return m_TreeShapes; }
    // 1 / the heightmap's size per axis at the last shape creation.
    const Vector3f& GetInverseTerrainSize() const { return m_InverseTerrainSize; }
    // "OnTerrainChanged": exactly 256 (the data is about to be destroyed) releases the shapes.
    void TerrainChanged(int flags);

    static void RegisterClass();
    static void InitializeClass();

private:
    void CreateTreeColliders(TerrainData& data);
    void ReleaseTreeColliders();

    PPtr<TerrainData> m_TerrainData;
    bool m_CreateTreeColliders = true;
    std::vector<NxShape*> m_TreeShapes;
    Vector3f m_InverseTerrainSize{1, 1, 1};
    Heightmap* m_LinkedHeightmap = nullptr;
};

void RegisterClass_TerrainCollider();

template <class TransferFunction>
void TerrainCollider::Transfer(TransferFunction& transfer)
{
    Collider::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_TerrainData, "m_TerrainData");
    transfer.Transfer(m_CreateTreeColliders, "m_CreateTreeColliders");
}

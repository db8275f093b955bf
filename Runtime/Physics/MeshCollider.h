// MeshCollider (ClassID 64): a kit shape made from a Mesh — its convex hull or its triangles. On an
// unscaled Transform the shape uses the mesh's shared cooked kit mesh (many colliders, one cook); any
// scale, or a mesh changed since its shared kit mesh was made, cooks a private kit mesh that the collider
// releases with its shape. The collider is one of the mesh's users, so a deleted mesh takes its shape
// away ("OnDidModifyMeshDelete"). Main thread only.
#pragma once

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Utilities/BackRefList.h"

class MeshCollider : public Collider
{
public:
    static constexpr int kClassID = 64;

    MeshCollider(MemoryLabel label, ObjectCreationMode mode);
    // Releases the shape and a private kit mesh, and leaves the mesh's users.
    ~MeshCollider() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void AwakeAfterLoad(int awakeMode) override;
    // Takes the game object's MeshFilter mesh when none is set, then clears both flags.
    void Reset() override;

    void Create(const Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    void Cleanup() override;
    // Re-attaches the shape to a new carrier with the same kit mesh; nothing is cooked again.
    void ReCreate() override;
    void TransformChanged(int changeMask) override;

    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    // Rebuilds the shape when the mesh differs from the one it was built from and the object is active.
    void SetSharedMesh(PPtr<Mesh> mesh);
    void CreateShapeFromPhysicsMesh(void* kitMesh, const Rigidbody* ignoreRigidbody);

    bool GetConvex() const { return m_Convex; }
    bool GetSmoothSphereCollisions() const { return m_SmoothSphereCollisions; }
    // Stored only: an existing shape of the other kind or flag is rebuilt at the next wake-up after load.
    void SetConvex(bool convex) { m_Convex = convex; }
    void SetSmoothSphereCollisions(bool smooth) { m_SmoothSphereCollisions = smooth; }
    // Whether the shape uses the mesh's shared kit mesh (which the collider must not release).
    bool UsesSharedPhysicsMesh() const { return m_SharedPhysicsMesh; }
    int GetCookedMeshID() const { return m_CookedMeshID; }

    static void RegisterClass();
    static void InitializeClass();

private:
    // The kit mesh of the current shape (convex or triangle), or null.
    void* GetShapeKitMesh() const;
    // Releases the shape only; the kit mesh and the user link stay.
    void ReleaseShapeOnly();

    bool m_SmoothSphereCollisions = false;
    bool m_Convex = false;
    PPtr<Mesh> m_Mesh;
    int m_CookedMeshID = 0;
    bool m_SharedPhysicsMesh = false;
    BackRefNode m_MeshUserNode;
};

void RegisterClass_MeshCollider();

template <class TransferFunction>
void MeshCollider::Transfer(TransferFunction& transfer)
{
    Collider::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_SmoothSphereCollisions, "m_SmoothSphereCollisions");
    transfer.Transfer(m_Convex, "m_Convex");
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
}

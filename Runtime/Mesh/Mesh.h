// Mesh (ClassID 43): vertex channels and submeshes of 16-bit indices, built at run time, with what other
// modules need of a mesh: counts, the readable flag, channel access by address and stride, the triangles
// of all submeshes, the objects that use it (told "OnDidModifyMeshDelete" when the mesh goes away) and a
// shared cache of unscaled kit collision meshes made through the physics module. Main thread only, except
// that reading a mesh nobody changes meanwhile is safe from the loading thread (cooking reads it there).
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/GfxDevice/VertexData.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/BackRefList.h"

// One submesh: a range of the mesh's index buffer drawn with one primitive type (GfxPrimitiveType).
struct SubMesh
{
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    int topology = 0; // 0 triangles, 1 triangle strip, others (quads, lines, line strip, points)
};

// Where a channel's elements lie: the first element and the bytes from one element to the next; a null
// address means the mesh has no such channel.
struct StrideIterator
{
    const void* data = nullptr;
    uint32_t stride = 0;
};

class Mesh : public NamedObject
{
public:
    static constexpr int kClassID = 43;

    Mesh(MemoryLabel label, ObjectCreationMode mode);
    // Tells the users ("OnDidModifyMeshDelete"), then releases the cached kit meshes.
    ~Mesh() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Replacing positions or indices marks the shared kit meshes stale when one exists. Positions set the
    // vertex count; the other channels must match it (a mismatched one is refused and left as it was).
    void SetVertices(const std::vector<Vector3f>& positions);
    bool SetNormals(const std::vector<Vector3f>& normals);
    bool SetUV(int set, const std::vector<Vector2f>& uvs);
    // Replaces submesh `index` (adding submeshes up to it); false, with nothing changed, when an index
    // names no vertex.
    bool SetIndices(int index, const std::vector<uint16_t>& indices, int topology);
    void SetReadable(bool readable) { m_IsReadable = readable; }

    uint32_t GetVertexCount() const { return static_cast<uint32_t>(m_Positions.size()); }
    // Primitives over all submeshes by their topologies; 0 means nothing to draw or collide with.
    uint32_t GetPrimitiveCount() const;
    bool IsReadable() const { return m_IsReadable; }
    uint32_t GetSubMeshCount() const { return static_cast<uint32_t>(m_SubMeshes.size()); }
    const SubMesh& GetSubMesh(uint32_t index) const { return m_SubMeshes[index]; }
    // The 16-bit indices of one submesh, in order.
    std::vector<uint16_t> GetSubMeshIndices(uint32_t index) const;
    StrideIterator GetChannelIterator(ShaderChannel channel) const;
    // Every submesh's triangles as a list of indices: triangle lists as they are, strips turned into
    // lists; submeshes of other topologies add nothing.
    std::vector<uint32_t> GetTriangles() const;

    // Objects using the mesh (a mesh collider appends its node at the end).
    BackRefList& GetObjectUsers() { return m_ObjectUsers; }

    // The shared, unscaled kit convex (convex) or triangle mesh, made through the physics module on the
    // first request; null when that fails or no physics module is present. Kept until the mesh goes away.
    void* GetSharedNxMesh(bool convex);
    // True once positions or indices changed while a shared kit mesh existed: users must cook their own.
    bool IsSharedPhysicsMeshDirty() const { return m_SharedPhysicsMeshDirty; }

    static void RegisterClass();

private:
    void MarkCollisionDataChanged();
    void ReleaseSharedPhysicsMeshes();

    std::vector<Vector3f> m_Positions;
    std::vector<Vector3f> m_Normals;
    std::vector<Vector2f> m_UV[2];
    std::vector<uint16_t> m_Indices;
    std::vector<SubMesh> m_SubMeshes;
    bool m_IsReadable = true;
    BackRefList m_ObjectUsers;
    void* m_SharedConvexMesh = nullptr;   // NxConvexMesh, released through the physics module
    void* m_SharedTriangleMesh = nullptr; // NxTriangleMesh, likewise
    bool m_SharedPhysicsMeshDirty = false;
};

void RegisterClass_Mesh();

// Only the name is stored: meshes are built at run time.
template <class TransferFunction>
void Mesh::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
}

// Turning a mesh into kit collision meshes: the collision data taken from the mesh (positions, triangle
// indices, identical positions welded), cooking it (optionally scaled) into a stream, kit meshes made from
// the stream, and MemoryStream, the in-memory stream cooking writes into and the SDK reads from.
// CookMeshToNewStream may run on the loading thread: it reads only its input and works on its own stream.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/Physics/NxPhysics.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

class Mesh;

// The transform-type bit of a world scale that mirrors (an odd number of negative scale components).
constexpr int kOddNegativeScaleTransform = 4;

// What a mesh hands to cooking (CollisionInputFromMesh): its vertex positions and its submeshes' 16-bit indices by topology
// (GfxPrimitiveType). A mesh without a CPU copy of its vertices is not readable.
struct MeshCollisionInput
{
    struct SubMesh
    {
        int topology = 0;
        std::vector<uint16_t> indices;
    };
    int instanceID = 0;
    bool isReadable = true;
    std::vector<Vector3f> vertices;
    std::vector<SubMesh> subMeshes;
};

// An NxStream over one growable buffer. Reads stop at the capacity, not at the bytes written; a read past
// the capacity copies nothing (typed reads give 0). Writes grow the buffer by at least 4096 bytes, or by
// twice the request above 4096 bytes; grown bytes start as zeros.
class MemoryStream : public NxStream
{
public:
    // With a buffer, the stream uses it and does not own it; without one it allocates size bytes.
    MemoryStream(uint8_t* buffer, uint32_t size);
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    uint8_t readByte() const override;
    uint16_t readWord() const override;
    uint32_t readDword() const override;
    float readFloat() const override;
    double readDouble() const override;
    void readBuffer(void* buffer, NxU32 size) const override;
    NxStream& storeByte(uint8_t value) override;
    NxStream& storeWord(uint16_t value) override;
    NxStream& storeDword(uint32_t value) override;
    NxStream& storeFloat(float value) override;
    NxStream& storeDouble(double value) override;
    NxStream& storeBuffer(const void* buffer, NxU32 size) override;

    uint32_t GetReadPosition() const { return m_ReadPosition; }
    uint32_t GetWriteSize() const { return m_WriteSize; }
    uint32_t GetCapacity() const { return m_Capacity; }
    const uint8_t* GetBuffer() const { return m_Buffer; }

private:
    bool m_OwnsBuffer;
    mutable uint32_t m_ReadPosition = 0;
    uint32_t m_WriteSize = 0;
    uint32_t m_Capacity;
    uint8_t* m_Buffer;
};

// The mesh's collision data: positions in mesh order and triangle indices (strips turned into lists), with
// bit-identical positions welded. False, with no message, for a mesh without vertices; false with an
// error for a mesh that is not readable, has a submesh of another topology, or an index outside its
// vertices.
bool ExtractCollisionData(const MeshCollisionInput& mesh, std::vector<Vector3f>& vertices,
                          std::vector<uint16_t>& indices, std::vector<uint16_t>& remap);
// Extracts, scales by the matrix when the transform type is not 0, and cooks a convex hull or a triangle
// mesh (flipped winding when the type mirrors) into the stream.
bool CookMesh(const MeshCollisionInput& mesh, bool convex, const Matrix4x4f& scale, int transformType,
              NxStream& stream);
// A kit convex mesh (NxConvexMesh) or triangle mesh (NxTriangleMesh) from the mesh; null on failure or
// without an SDK.
void* CreatePhysicsMesh(const MeshCollisionInput& mesh, bool convex, const Matrix4x4f& scale, int transformType);
// The unscaled cooked bytes in a new stream the caller owns, also when cooking failed.
MemoryStream* CookMeshToNewStream(const MeshCollisionInput& mesh, bool convex);

// The mesh's positions, submeshes and flags as cooking takes them.
MeshCollisionInput CollisionInputFromMesh(const Mesh& mesh);
// The same operations on a mesh (the reads a cook makes of it: it may run on the loading thread).
bool CookMesh(const Mesh& mesh, bool convex, const Matrix4x4f& scale, int transformType, NxStream& stream);
void* CreatePhysicsMesh(const Mesh& mesh, bool convex, const Matrix4x4f& scale, int transformType);
MemoryStream* CookMeshToNewStream(const Mesh& mesh, bool convex);

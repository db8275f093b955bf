// Collision data from meshes, cooking and the memory stream.
//
// Rules kept: cooking refuses a mesh whose indices name no vertex ("Failed to extract collision data: index N is
// outside the M vertices."), whose index count is not a multiple of 3, or with more vertices than 16-bit indices
// name; the kit checks counts, points and indices again, so a damaged cooked stream gives an error and no mesh.
// `MemoryStream` zero-fills the bytes it grows by, so a read past what was written gives zeros.
#include "Runtime/Physics/MeshCooking.h"

#include <cstring>
#include <string>

#include "Runtime/Geometry/VertexWelding.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/TriangleStrips.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace
{
constexpr uint32_t kSmallGrowth = 4096;
} // namespace

// ---- MemoryStream

MemoryStream::MemoryStream(uint8_t* buffer, uint32_t size)
    : m_OwnsBuffer(buffer == nullptr), m_Capacity(size), m_Buffer(buffer)
{
    // A stream with neither a caller's buffer nor a size keeps a null pointer here. The first
    // write then takes the growing path of storeBuffer, since 0 + size is never below a capacity
    // of 0.
    if (m_OwnsBuffer && size > 0)
    {
        m_Buffer = static_cast<uint8_t*>(VORNA_MALLOC(VORNA_MEMLABEL(Physics), size));
        std::memset(m_Buffer, 0, size);
    }
}

MemoryStream::~MemoryStream()
{
    // The flag can change after construction: storeBuffer sets it when it replaces a caller's
    // buffer with its own. The caller's original buffer is never freed here.
    if (m_OwnsBuffer && m_Buffer != nullptr)
        VORNA_FREE(VORNA_MEMLABEL(Physics), m_Buffer);
}

void MemoryStream::readBuffer(void* buffer, NxU32 size) const
{
    // The sum is made in 64 bits, because in 32 bits it could wrap and pass the test. A refused
    // read moves nothing, so a smaller one can still succeed: at position 6 of 8 a dword is
    // refused and a word is read.
    if (static_cast<uint64_t>(m_ReadPosition) + size > m_Capacity)
        return;
    std::memcpy(buffer, m_Buffer + m_ReadPosition, size);
    m_ReadPosition += size;
}

template <class T>
static T ReadValue(const MemoryStream& stream)
{
    // The value starts as zero because a refused read leaves it untouched. The bytes are copied as
    // they lie in memory, so a value must be read with the type and in the order it was stored.
    T value{};
    stream.readBuffer(&value, sizeof(T));
    return value;
}

uint8_t MemoryStream::readByte() const { return ReadValue<uint8_t>(*this); }
uint16_t MemoryStream::readWord() const { return ReadValue<uint16_t>(*this); }
uint32_t MemoryStream::readDword() const { return ReadValue<uint32_t>(*this); }
float MemoryStream::readFloat() const { return ReadValue<float>(*this); }
double MemoryStream::readDouble() const { return ReadValue<double>(*this); }

NxStream& MemoryStream::storeBuffer(const void* buffer, NxU32 size)
{
    // A write that would exactly fill the buffer also grows it: with 4092 of 4096 bytes written, a
    // dword takes the capacity to 8192.
    if (static_cast<uint64_t>(m_WriteSize) + size >= m_Capacity)
    {
        // The added room depends on the request, not on the present capacity. Storing 100 bytes
        // adds 4096, storing 5000 adds 10000.
        const uint32_t increment = size > kSmallGrowth ? 2 * size : kSmallGrowth;
        auto* grown = static_cast<uint8_t*>(VORNA_MALLOC(VORNA_MEMLABEL(Physics), m_Capacity + increment));
        std::memset(grown, 0, m_Capacity + increment);
        if (m_Buffer != nullptr)
        {
            // Only the bytes written through the stream move over; whatever a caller's buffer held
            // beyond them is not carried along. That buffer itself stays as it is and remains the
            // caller's to free.
            std::memcpy(grown, m_Buffer, m_WriteSize);
            if (m_OwnsBuffer)
                VORNA_FREE(VORNA_MEMLABEL(Physics), m_Buffer);
        }
        m_Buffer = grown;
        // From here on the destructor has a buffer to free, even if the stream began on a caller's
        // memory.
        m_OwnsBuffer = true;
        m_Capacity += increment;
    }
    std::memcpy(m_Buffer + m_WriteSize, buffer, size);
    m_WriteSize += size;
    return *this;
}

// The typed stores add no tag or padding, so two stores of a byte and a dword take 5 bytes.
// ReadValue relies on exactly this layout.
NxStream& MemoryStream::storeByte(uint8_t value) { return storeBuffer(&value, sizeof(value)); }
NxStream& MemoryStream::storeWord(uint16_t value) { return storeBuffer(&value, sizeof(value)); }
NxStream& MemoryStream::storeDword(uint32_t value) { return storeBuffer(&value, sizeof(value)); }
NxStream& MemoryStream::storeFloat(float value) { return storeBuffer(&value, sizeof(value)); }
NxStream& MemoryStream::storeDouble(double value) { return storeBuffer(&value, sizeof(value)); }

// ---- Cooking

bool ExtractCollisionData(const MeshCollisionInput& mesh, std::vector<Vector3f>& vertices,
                          std::vector<uint16_t>& indices, std::vector<uint16_t>& remap)
{
    // This comes before the readability test, so a non-readable mesh that also has no positions
    // fails without a message.
    if (mesh.vertices.empty())
        return false;
    if (!mesh.isReadable)
    {
        ErrorString("CollisionMeshData couldn't be created because the mesh has been marked as non-accessible",
                    mesh.instanceID);
        return false;
    }
    // Welding and scaling work on this copy and leave the input alone. The outputs are filled
    // before the checks below, so after a false result they may hold partial data.
    vertices = mesh.vertices;
    indices.clear();
    for (const MeshCollisionInput::SubMesh& subMesh : mesh.subMeshes)
    {
        // All submeshes are joined into one list without an offset, because their indices name the
        // same shared vertex array.
        if (subMesh.topology == kPrimitiveTriangles)
            indices.insert(indices.end(), subMesh.indices.begin(), subMesh.indices.end());
        else if (subMesh.topology == kPrimitiveTriangleStrip)
            ConvertStripToTriangleList(subMesh.indices.data(), static_cast<uint32_t>(subMesh.indices.size()), indices);
        else
        {
            ErrorString("Failed to extract collision data: non-triangle mesh.");
            return false;
        }
    }
    // 16-bit indices name at most 65536 vertices; any index past the vertices is refused before welding.
    for (uint16_t index : indices)
    {
        if (index >= vertices.size())
        {
            ErrorString("Failed to extract collision data: index " + std::to_string(index) + " is outside the " +
                            std::to_string(vertices.size()) + " vertices.",
                        mesh.instanceID);
            return false;
        }
    }
    // CookMesh divides this count by 3, which would silently drop a leftover index. A count of 0
    // passes.
    if (indices.size() % 3 != 0)
    {
        ErrorString("Failed to extract collision data: the index count " + std::to_string(indices.size()) +
                        " is not a multiple of 3.",
                    mesh.instanceID);
        return false;
    }
    // The index test cannot catch this case, as no 16-bit index reaches past 65535. Exactly 65536
    // vertices are still accepted, the last one being named by index 65535.
    if (vertices.size() > 0x10000)
    {
        ErrorString("Failed to extract collision data: " + std::to_string(vertices.size()) +
                        " vertices are more than 16-bit indices can name.",
                    mesh.instanceID);
        return false;
    }
    // Welding runs last, so it sees only indices that name a vertex. Callers must take their
    // counts from the vectors after this call, not from the input mesh.
    WeldVertexPositions(vertices, indices, remap);
    return true;
}

bool CookMesh(const MeshCollisionInput& mesh, bool convex, const Matrix4x4f& scale, int transformType, NxStream& stream)
{
    std::vector<Vector3f> vertices;
    std::vector<uint16_t> indices, remap;
    if (!ExtractCollisionData(mesh, vertices, indices, remap))
        return false;
    // With type 0 the matrix is not read at all. Otherwise the scale is baked into the welded
    // positions, so the cooked data is good for that one scale only.
    if (transformType != 0)
        for (Vector3f& v : vertices)
            v = scale.MultiplyPoint3(v);
    // The kit takes a single triangle only as two.
    if (indices.size() == 3)
        indices.insert(indices.end(), {indices[0], indices[1], indices[2]});
    if (convex)
    {
        // The hull is computed from the points alone; the triangle indices were checked but are
        // not handed over.
        NxConvexMeshDesc desc;
        desc.numVertices = static_cast<NxU32>(vertices.size());
        desc.pointStrideBytes = sizeof(Vector3f);
        desc.points = vertices.data();
        desc.flags = NX_CF_COMPUTE_CONVEX;
        return NxCookConvexMesh(desc, stream);
    }
    NxTriangleMeshDesc desc;
    desc.numVertices = static_cast<NxU32>(vertices.size());
    desc.numTriangles = static_cast<NxU32>(indices.size() / 3);
    desc.pointStrideBytes = sizeof(Vector3f);
    desc.triangleStrideBytes = 3 * sizeof(uint16_t);
    desc.points = vertices.data();
    desc.triangles = indices.data();
    // The 16-bit flag must agree with the uint16_t stride above. A mirroring scale turns the
    // triangles inside out, so their normals are flipped back: types 4 and 6 contain the bit, type
    // 2 does not.
    desc.flags = NX_MF_16_BIT_INDICES | ((transformType & kOddNegativeScaleTransform) != 0 ? NX_MF_FLIPNORMALS : 0);
    return NxCookTriangleMesh(desc, stream);
}

void* CreatePhysicsMesh(const MeshCollisionInput& mesh, bool convex, const Matrix4x4f& scale, int transformType)
{
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return nullptr;
    // Reading and writing keep separate positions, so the stream needs no rewind between cooking
    // and creating the kit mesh.
    MemoryStream stream(nullptr, 0);
    if (!CookMesh(mesh, convex, scale, transformType, stream))
        return nullptr;
    // The result is an untyped pointer, so the caller must cast it according to the same convex
    // flag it passed in.
    if (convex)
        return sdk->createConvexMesh(stream);
    return sdk->createTriangleMesh(stream);
}

MemoryStream* CookMeshToNewStream(const MeshCollisionInput& mesh, bool convex)
{
    auto* stream = new MemoryStream(nullptr, 0);
    Matrix4x4f identity;
    identity.SetIdentity();
    // When extraction refuses the mesh, nothing is stored and the returned stream has a write size
    // of 0 and a null buffer.
    CookMesh(mesh, convex, identity, 0, *stream);
    return stream;
}

// ---- From meshes

MeshCollisionInput CollisionInputFromMesh(const Mesh& mesh)
{
    MeshCollisionInput input;
    input.instanceID = mesh.GetInstanceID();
    input.isReadable = mesh.IsReadable();
    const StrideIterator positions = mesh.GetChannelIterator(kShaderChannelVertex);
    // A mesh without a position channel gives no vertices, which extraction later answers with a
    // quiet false.
    input.vertices.resize(positions.data != nullptr ? mesh.GetVertexCount() : 0);
    // Positions may lie between other vertex data, so each is found by the stride: with a stride
    // of 32, vertex 2 is read from byte 64.
    for (size_t i = 0; i < input.vertices.size(); ++i)
        std::memcpy(&input.vertices[i], static_cast<const uint8_t*>(positions.data) + i * positions.stride,
                    sizeof(Vector3f));
    for (uint32_t s = 0; s < mesh.GetSubMeshCount(); ++s)
        input.subMeshes.push_back({mesh.GetSubMesh(s).topology, mesh.GetSubMeshIndices(s)});
    return input;
}

bool CookMesh(const Mesh& mesh, bool convex, const Matrix4x4f& scale, int transformType, NxStream& stream)
{
    return CookMesh(CollisionInputFromMesh(mesh), convex, scale, transformType, stream);
}

void* CreatePhysicsMesh(const Mesh& mesh, bool convex, const Matrix4x4f& scale, int transformType)
{
    return CreatePhysicsMesh(CollisionInputFromMesh(mesh), convex, scale, transformType);
}

MemoryStream* CookMeshToNewStream(const Mesh& mesh, bool convex)
{
    return CookMeshToNewStream(CollisionInputFromMesh(mesh), convex);
}

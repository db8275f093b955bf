// Mesh: channels, submeshes, triangles, users and the shared kit collision meshes.
#include "Runtime/Mesh/Mesh.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mesh/TriangleStrips.h"

uint32_t CountTrianglesInStrip(const uint16_t* strip, uint32_t count)
{
    uint32_t triangles = 0;
    for (uint32_t i = 2; i < count; ++i)
        if (strip[i - 2] != strip[i - 1] && strip[i - 1] != strip[i] && strip[i - 2] != strip[i])
            ++triangles;
    return triangles;
}

Mesh::Mesh(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_ObjectUsers(this, label) {}

Mesh::~Mesh()
{
    if (kDidDeleteMesh.messageID >= 0)
        m_ObjectUsers.SendNativeMessage(kDidDeleteMesh.messageID);
    ReleaseSharedPhysicsMeshes();
}

void Mesh::MarkCollisionDataChanged()
{
    if (m_SharedConvexMesh != nullptr || m_SharedTriangleMesh != nullptr)
        m_SharedPhysicsMeshDirty = true;
}

void Mesh::SetVertices(const std::vector<Vector3f>& positions)
{
    m_Positions = positions;
    if (m_Normals.size() != positions.size())
        m_Normals.clear();
    for (auto& uv : m_UV)
        if (uv.size() != positions.size())
            uv.clear();
    MarkCollisionDataChanged();
}

bool Mesh::SetNormals(const std::vector<Vector3f>& normals)
{
    if (!normals.empty() && normals.size() != m_Positions.size())
        return false;
    m_Normals = normals;
    return true;
}

bool Mesh::SetUV(int set, const std::vector<Vector2f>& uvs)
{
    if (set < 0 || set > 1 || (!uvs.empty() && uvs.size() != m_Positions.size()))
        return false;
    m_UV[set] = uvs;
    return true;
}

bool Mesh::SetIndices(int index, const std::vector<uint16_t>& indices, int topology)
{
    if (index < 0)
        return false;
    for (uint16_t i : indices)
        if (i >= m_Positions.size())
            return false;
    if (static_cast<size_t>(index) >= m_SubMeshes.size())
        m_SubMeshes.resize(static_cast<size_t>(index) + 1);

    // Rebuild the index buffer with the submesh's range replaced, the others kept in order.
    std::vector<uint16_t> rebuilt;
    rebuilt.reserve(m_Indices.size() + indices.size());
    for (size_t s = 0; s < m_SubMeshes.size(); ++s)
    {
        SubMesh& sub = m_SubMeshes[s];
        const uint32_t first = static_cast<uint32_t>(rebuilt.size());
        if (s == static_cast<size_t>(index))
        {
            rebuilt.insert(rebuilt.end(), indices.begin(), indices.end());
            sub.indexCount = static_cast<uint32_t>(indices.size());
            sub.topology = topology;
        }
        else
            rebuilt.insert(rebuilt.end(), m_Indices.begin() + sub.firstIndex,
                           m_Indices.begin() + sub.firstIndex + sub.indexCount);
        sub.firstIndex = first;
    }
    m_Indices.swap(rebuilt);
    MarkCollisionDataChanged();
    return true;
}

uint32_t Mesh::GetPrimitiveCount() const
{
    uint32_t primitives = 0;
    for (const SubMesh& sub : m_SubMeshes)
    {
        const int count = ::GetPrimitiveCount(static_cast<int>(sub.indexCount), sub.topology);
        primitives += count > 0 ? static_cast<uint32_t>(count) : 0u;
    }
    return primitives;
}

std::vector<uint16_t> Mesh::GetSubMeshIndices(uint32_t index) const
{
    const SubMesh& sub = m_SubMeshes[index];
    return std::vector<uint16_t>(m_Indices.begin() + sub.firstIndex,
                                 m_Indices.begin() + sub.firstIndex + sub.indexCount);
}

StrideIterator Mesh::GetChannelIterator(ShaderChannel channel) const
{
    auto of = [](const auto& elements) -> StrideIterator
    {
        if (elements.empty())
            return {};
        return {elements.data(), static_cast<uint32_t>(sizeof(elements[0]))};
    };
    switch (channel)
    {
    case kShaderChannelVertex:
        return of(m_Positions);
    case kShaderChannelNormal:
        return of(m_Normals);
    case kShaderChannelTexCoord0:
        return of(m_UV[0]);
    case kShaderChannelTexCoord1:
        return of(m_UV[1]);
    default:
        return {};
    }
}

std::vector<uint32_t> Mesh::GetTriangles() const
{
    std::vector<uint32_t> triangles;
    for (const SubMesh& sub : m_SubMeshes)
    {
        const uint16_t* first = m_Indices.data() + sub.firstIndex;
        if (sub.topology == kPrimitiveTriangles)
            triangles.insert(triangles.end(), first, first + sub.indexCount - sub.indexCount % 3);
        else if (sub.topology == kPrimitiveTriangleStrip)
            ConvertStripToTriangleList(first, sub.indexCount, triangles);
    }
    return triangles;
}

void* Mesh::GetSharedNxMesh(bool convex)
{
    void*& cached = convex ? m_SharedConvexMesh : m_SharedTriangleMesh;
    IPhysics* physics = GetIPhysics();
    if (cached == nullptr && physics != nullptr)
    {
        Matrix4x4f identity;
        identity.SetIdentity();
        cached = physics->CreatePhysicsMesh(*this, convex, identity, 0);
    }
    return cached;
}

void Mesh::ReleaseSharedPhysicsMeshes()
{
    IPhysics* physics = GetIPhysics();
    if (physics != nullptr)
    {
        if (m_SharedConvexMesh != nullptr)
            physics->ReleaseConvexMesh(static_cast<NxConvexMesh*>(m_SharedConvexMesh));
        if (m_SharedTriangleMesh != nullptr)
            physics->ReleaseTriangleMesh(static_cast<NxTriangleMesh*>(m_SharedTriangleMesh));
    }
    m_SharedConvexMesh = m_SharedTriangleMesh = nullptr;
}

VORNA_REGISTER_CLASS(Mesh, NamedObject, kConcrete)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(Mesh)

// Where a mesh emitter's particles start: a mesh vertex in order or at random, or a random point of a random
// triangle, scaled by the emitter's world scale, with a speed along the mesh normal.
//
// Rules kept: a mesh reference naming an object that is not a mesh counts as no mesh; a strip without one whole
// triangle, or a list of fewer than 3 indices, spawns nothing (the spawn search would never end); indices past the
// vertex count read as the origin. `MeshFilter` does not hand its mesh to an emitter beside it (the mesh module sits
// below and has no hook); the emitter's own `m_Mesh` is used.
#include "Runtime/Particles/Legacy/MeshParticleEmitter.h"

#include <cmath>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// The mesh as one emission call reads it: positions, normals (may be absent) and submesh 0's indices.
struct EmissionMesh
{
    bool usable = false;
    StrideIterator positions, normals;
    std::vector<uint16_t> indices;
    int32_t topology = 0;
    uint32_t vertexCount = 0;

    Vector3f Position(uint32_t v) const
    {
        if (v >= vertexCount || positions.data == nullptr)
            return Vector3f(0, 0, 0);
        const float* f = reinterpret_cast<const float*>(static_cast<const uint8_t*>(positions.data) +
                                                        size_t(positions.stride) * v);
        return Vector3f(f[0], f[1], f[2]);
    }
    bool HasNormals() const { return normals.data != nullptr; }
    Vector3f Normal(uint32_t v) const
    {
        if (v >= vertexCount || normals.data == nullptr)
            return Vector3f(0, 0, 0);
        const float* f =
            reinterpret_cast<const float*>(static_cast<const uint8_t*>(normals.data) + size_t(normals.stride) * v);
        return Vector3f(f[0], f[1], f[2]);
    }
    bool Degenerate(size_t k) const
    {
        return indices[k - 2] == indices[k - 1] || indices[k - 1] == indices[k] || indices[k - 2] == indices[k];
    }
};

EmissionMesh ReadEmissionMesh(Mesh* mesh)
{
    EmissionMesh out;
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0 || mesh->GetSubMesh(0).indexCount == 0 ||
        mesh->GetVertexCount() == 0)
        return out;
    out.positions = mesh->GetChannelIterator(kShaderChannelVertex);
    if (out.positions.data == nullptr)
        return out;
    out.usable = true;
    out.normals = mesh->GetChannelIterator(kShaderChannelNormal);
    out.indices = mesh->GetSubMeshIndices(0);
    out.topology = mesh->GetSubMesh(0).topology;
    out.vertexCount = mesh->GetVertexCount();
    return out;
}
} // namespace

void MeshParticleEmitter::Reset()
{
    ParticleEmitter::Reset();
    m_InterpolateTriangles = false;
    m_Systematic = false;
    m_MinNormalVelocity = 0.0f;
    m_MaxNormalVelocity = 0.0f;
}

void MeshParticleEmitter::InitNewParticles(LegacyParticleArray& particles, const Vector3f& velocity,
                                           const Matrix3x3f& rotation, uint64_t first)
{
    XorshiftRandom& random = LegacyMeshEmitterRandom();
    const float dt = GetFrameDeltaTime();
    // A reference naming an object that is not a mesh counts as no mesh.
    Object* referenced = PPtrBase::Dereference(m_Mesh.GetInstanceID());
    Mesh* source = referenced != nullptr && referenced->IsDerivedFrom(Mesh::kClassID) ? static_cast<Mesh*>(referenced)
                                                                                       : nullptr;
    const EmissionMesh mesh = ReadEmissionMesh(source);
    Transform* transform = GetTransformPtr();
    Matrix3x3f scale;
    scale.SetIdentity();
    if (transform != nullptr)
        scale = Matrix3x3f(transform->GetWorldScaleMatrix());
    Matrix3x3f normalMatrix = rotation;
    normalMatrix *= scale;
    normalMatrix.InvertTranspose();

    enum Choice
    {
        kOrigin,
        kSystematic,
        kTriangle,
        kStrip,
        kRandomVertex,
        kNone
    };
    Choice choice = kOrigin;
    const size_t n = mesh.indices.size();
    bool stripHasTriangle = false;
    if (mesh.usable)
    {
        if (m_Systematic)
            choice = mesh.vertexCount == 0 ? kNone : kSystematic;
        else if (m_InterpolateTriangles && mesh.topology == kMeshTopologyTriangles)
            choice = n >= 3 ? kTriangle : kNone;
        else if (m_InterpolateTriangles && mesh.topology == kMeshTopologyTriangleStrip)
        {
            // A strip without one whole triangle could never end the search: it spawns nothing.
            for (size_t k = 2; k < n && !stripHasTriangle; ++k)
                stripHasTriangle = !mesh.Degenerate(k);
            choice = stripHasTriangle ? kStrip : kNone;
        }
        else if (m_InterpolateTriangles)
            choice = kNone;
        else
            choice = kRandomVertex;
    }
    if (choice == kNone)
        return;

    for (uint64_t i = first; i < particles.size(); ++i)
    {
        LegacyParticle& p = particles[i];
        Vector3f point(0, 0, 0), normal(0, 0, 0);
        bool hasNormal = false;
        switch (choice)
        {
        case kOrigin:
            InitParticleEnergy(random, p, dt);
            break;
        case kSystematic:
        {
            if (m_SystematicIndex < 0 || uint32_t(m_SystematicIndex) >= mesh.vertexCount)
                m_SystematicIndex = 0;
            const uint32_t v = uint32_t(m_SystematicIndex);
            m_SystematicIndex = v + 1 >= mesh.vertexCount ? 0 : int32_t(v + 1);
            point = mesh.Position(v);
            normal = mesh.Normal(v);
            hasNormal = mesh.HasNormals();
            InitParticleEnergy(random, p, dt);
            break;
        }
        case kRandomVertex:
        {
            const uint32_t v = random.Get() % mesh.vertexCount;
            point = mesh.Position(v);
            normal = mesh.Normal(v);
            hasNormal = mesh.HasNormals();
            InitParticleEnergy(random, p, dt);
            break;
        }
        case kTriangle:
        case kStrip:
        {
            InitParticleEnergy(random, p, dt);
            size_t k;
            if (choice == kTriangle)
                k = 3 * size_t(random.Get() % uint32_t(n / 3)) + 2;
            else
            {
                k = 2 + size_t(random.Get() % uint32_t(n - 2));
                if (mesh.Degenerate(k))
                    k = 2 + size_t(random.Get() % uint32_t(n - 2));
                while (mesh.Degenerate(k))
                {
                    ++k;
                    if (k >= n)
                        k = 2 + size_t(random.Get() % uint32_t(n - 2));
                }
            }
            float a = random.GetFloat(), b = random.GetFloat();
            if (a + b > 1.0f)
            {
                a = 1.0f - a;
                b = 1.0f - b;
            }
            const float c = (1.0f - a) - b;
            const uint16_t i0 = mesh.indices[k - 2], i1 = mesh.indices[k - 1], i2 = mesh.indices[k];
            point = mesh.Position(i0) * a + mesh.Position(i1) * b + mesh.Position(i2) * c;
            normal = mesh.Normal(i0) * a + mesh.Normal(i1) * b + mesh.Normal(i2) * c;
            hasNormal = mesh.HasNormals();
            break;
        }
        case kNone:
            break;
        }
        const Vector3f scaled = scale.MultiplyVector3(point);
        Vector3f n3(0, 0, 0);
        if (hasNormal)
        {
            n3 = normalMatrix.MultiplyVector3(normal);
            const float length = Magnitude(n3);
            n3 = length > 0.0f ? n3 / length : Vector3f(0, 0, 0);
        }
        InitEmissionTime(random, p, velocity, dt);
        InitPathSpread(random, p);
        p.position = p.position + rotation.MultiplyVector3(scaled);
        const float speed = LegacyRandomRange(random, m_MinNormalVelocity, m_MaxNormalVelocity);
        p.velocity = velocity + n3 * speed;
        InitRandomVelocity(random, p, rotation);
        InitRotation(random, p);
        InitAngularVelocity(random, p);
        p.color = ColorRGBA32(255, 255, 255, 255);
        InitSize(random, p);
        m_Info.Encapsulate(p.position);
    }
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(MeshParticleEmitter)
VORNA_REGISTER_CLASS(MeshParticleEmitter, ParticleEmitter, kConcrete)

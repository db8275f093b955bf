// ShapeModule: shape draws, the common placement, mesh tables and procedural bounds.
//
// Rules kept: the cone volume shapes' bounds reach depth L along the axis, not L cos(angle) (particles near the axis
// travel the full length); triangles whose indices name no vertex are left out of the tables; `Edge` placement picks
// the edge with its fourth draw modulo 3 (0 first-third, 1 second-third, 2 first-second), so every edge emits.
#include "Runtime/Particles/ShapeModule.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/TriangleStrips.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleSystem.h"

namespace
{
// Places newly emitted particles on or in a shape, gives them a direction, and estimates the box
// they can reach. AwakeFromLoad binds the mesh, builds its vertex and triangle tables and seeds
// the generator, and has to run before mesh emission can work. Start then picks a point and
// direction for each new particle in the emitter's frame and lets ApplyEmissionShape write them
// into the buffer. All draws come from the module's one random stream, so changing their number or
// order changes what a given seed emits. CalculateProceduralBounds repeats the shapes' extents by
// formula and must follow any change to them.
constexpr float kTwoPi = 6.28318530718f;
constexpr float kDegToRad = 0.01745329252f;

Vector3f UnitOrZero(const Vector3f& v)
{
    const float m = Magnitude(v);
    // Very short vectors become zero instead of being divided by almost nothing. NaN fails the
    // comparison and becomes zero as well.
    return m > 1e-5f ? v / m : Vector3f(0, 0, 0);
}

Vector3f ReadVector3(const StrideIterator& it, uint32_t i)
{
    // The stride counts bytes, so the offset is added to a byte pointer: with a stride of 32,
    // element 3 starts at byte 96. Callers check for a null channel first.
    const float* f = reinterpret_cast<const float*>(static_cast<const uint8_t*>(it.data) + size_t(it.stride) * i);
    return Vector3f(f[0], f[1], f[2]);
}
} // namespace

ShapeModule::ShapeModule() : ParticleSystemModule(true), m_Vertices(VORNA_MEMLABEL(DynamicArray)) {}

// Takes the node out of the mesh's user list before its memory goes away.
ShapeModule::~ShapeModule() { m_MeshUser.Clear(); }

void ShapeModule::CheckConsistency()
{
    type = std::clamp(type, int32_t(kShapeSphere), int32_t(kShapeConeVolumeShell));
    placementMode = std::clamp(placementMode, int32_t(kPlacementVertex), int32_t(kPlacementTriangle));
    angle = ClampStoredFloat(angle, 0.0f, 90.0f);
    constexpr float kNoLimit = std::numeric_limits<float>::max();
    radius = ClampStoredFloat(radius, 0.01f, kNoLimit);
    length = ClampStoredFloat(length, 0.0f, kNoLimit);
    boxX = ClampStoredFloat(boxX, 0.0f, kNoLimit);
    boxY = ClampStoredFloat(boxY, 0.0f, kNoLimit);
    boxZ = ClampStoredFloat(boxZ, 0.0f, kNoLimit);
}

void ShapeModule::AwakeFromLoad(ParticleSystem* owner, const ParticleSystemSettings& settings)
{
    // The old link goes first, as the node may still be in the list of the previously bound mesh;
    // the new owner is set before the node is attached again.
    m_MeshUser.Clear();
    m_Owner = owner;
    m_MeshUser.owner = owner;
    m_BoundMesh = m_Mesh.Get();
    if (m_BoundMesh != nullptr && owner != nullptr)
        m_BoundMesh->GetObjectUsers().AddNode(m_MeshUser);
    CacheMeshData();
    ResetSeed(settings);
}

void ShapeModule::ResetSeed(const ParticleSystemSettings& settings)
{
    // A seed of 0 asks for an automatically generated one; any other value makes the stream
    // repeatable.
    random.Seed(settings.randomSeed != 0 ? settings.randomSeed : GenerateAutoRandomSeed());
}

void ShapeModule::CacheMeshData()
{
    // The tables are emptied before any early return, so a mesh that cannot be used leaves them
    // empty and Start sees it as unusable.
    m_Vertices.clear();
    m_Triangles.clear();
    m_TotalArea = 0.0f;
    Mesh* mesh = m_BoundMesh;
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
        return;
    const SubMesh& sub = mesh->GetSubMesh(0);
    std::vector<uint16_t> indices = mesh->GetSubMeshIndices(0);
    if (sub.topology == kMeshTopologyTriangleStrip)
    {
        std::vector<uint16_t> list;
        ConvertStripToTriangleList(indices.data(), uint32_t(indices.size()), list);
        indices.swap(list);
    }
    else if (sub.topology != kMeshTopologyTriangles)
    {
        // Other topologies have no triangles to emit from. Dropping the mesh also makes the bounds
        // fall back to a point at the origin.
        m_BoundMesh = nullptr;
        return;
    }
    const uint32_t vertexCount = mesh->GetVertexCount();
    const StrideIterator positions = mesh->GetChannelIterator(kShaderChannelVertex);
    const StrideIterator normals = mesh->GetChannelIterator(kShaderChannelNormal);
    const StrideIterator colors = mesh->GetChannelIterator(kShaderChannelColor);
    if (positions.data == nullptr)
        return;
    m_Vertices.resize_uninitialized(vertexCount);
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        ShapeMeshVertex& out = m_Vertices[v];
        out.position = ReadVector3(positions, v);
        // Without normals the direction stays zero, and ApplyEmissionShape then gives the particle
        // no velocity unless directions are randomised.
        out.normal = normals.data != nullptr ? ReadVector3(normals, v) : Vector3f(0, 0, 0);
        out.color = ColorRGBA32(255, 255, 255, 255);
        if (colors.data != nullptr)
            out.color = *reinterpret_cast<const ColorRGBA32*>(static_cast<const uint8_t*>(colors.data) +
                                                              size_t(colors.stride) * v);
    }
    // One or two indices left over at the end are ignored by the integer division.
    const size_t triangleCount = indices.size() / 3;
    for (size_t t = 0; t < triangleCount; ++t)
    {
        ShapeMeshTriangle triangle;
        bool inside = true;
        for (int k = 0; k < 3; ++k)
        {
            triangle.indices[k] = indices[3 * t + size_t(k)];
            inside = inside && triangle.indices[k] < vertexCount;
        }
        // A damaged index list never reads past the vertices.
        if (!inside)
            continue;
        triangle.area = TriangleArea(m_Vertices[triangle.indices[0]].position, m_Vertices[triangle.indices[1]].position,
                                     m_Vertices[triangle.indices[2]].position);
        m_TotalArea += triangle.area;
        m_Triangles.push_back(triangle);
    }
    // Largest first, so that the linear search in SampleMesh usually stops early. With areas 6, 3
    // and 1, six draws in ten end at the first triangle.
    std::sort(m_Triangles.begin(), m_Triangles.end(),
              [](const ShapeMeshTriangle& a, const ShapeMeshTriangle& b) { return a.area > b.area; });
}

// Both tables must be non-empty, which Start checks first: the vertex case divides by the vertex
// count and the other cases read the first triangle.
bool ShapeModule::SampleMesh(Vector3f& p, Vector3f& d, ColorRGBA32& color)
{
    if (placementMode == kPlacementVertex)
    {
        const ShapeMeshVertex& v = m_Vertices[random.Get() % uint32_t(m_Vertices.size())];
        p = v.position;
        d = v.normal;
        color = v.color;
        return true;
    }
    // Picks a triangle with a chance proportional to its area, by walking the running sum up to a
    // random share of the total.
    const float target = (1.0f - random.GetFloat()) * m_TotalArea;
    // Stays the choice if rounding keeps the running sum just below the target; the areas were
    // totalled in mesh order but are summed here in sorted order.
    const ShapeMeshTriangle* chosen = &m_Triangles[0];
    float sum = 0.0f;
    for (const ShapeMeshTriangle& triangle : m_Triangles)
    {
        sum += triangle.area;
        if (sum >= target)
        {
            chosen = &triangle;
            break;
        }
    }
    float b0 = random.GetFloat(), b1 = random.GetFloat();
    // Folds the half of the unit square outside the triangle back into it, which keeps the points
    // evenly spread. Draws of 0.8 and 0.6 become 0.2 and 0.4, leaving 0.4 for b2 instead of -0.4.
    if (b0 + b1 > 1.0f)
    {
        b0 = 1.0f - b0;
        b1 = 1.0f - b1;
    }
    float b2 = 1.0f - b0 - b1;
    if (placementMode == kPlacementEdge)
    {
        // The fourth draw picks one of the three edges, a third of the draws each (its remainder by 3):
        // 0 the edge between the first and third vertex, 1 that between the second and third, 2 that
        // between the first and second, so that every edge of the triangle emits.
        switch (random.Get() % 3u)
        {
        // The weight of the opposite vertex is split between the edge's two ends, so the sum stays
        // 1: weights 0.2, 0.4, 0.4 become 0.4, 0, 0.6.
        case 0:
            b0 += b1 * 0.5f;
            b2 += b1 * 0.5f;
            b1 = 0.0f;
            break;
        case 1:
            b1 += b0 * 0.5f;
            b2 += b0 * 0.5f;
            b0 = 0.0f;
            break;
        default:
            b0 += b2 * 0.5f;
            b1 += b2 * 0.5f;
            b2 = 0.0f;
            break;
        }
    }
    const ShapeMeshVertex& v0 = m_Vertices[chosen->indices[0]];
    const ShapeMeshVertex& v1 = m_Vertices[chosen->indices[1]];
    const ShapeMeshVertex& v2 = m_Vertices[chosen->indices[2]];
    p = v0.position * b0 + v1.position * b1 + v2.position * b2;
    // A blend of unit normals is usually shorter than 1; ApplyEmissionShape normalises it.
    d = v0.normal * b0 + v1.normal * b1 + v2.normal * b2;
    auto channel = [&](uint8_t c0, uint8_t c1, uint8_t c2)
    { return (float(c0) / 255.0f) * b0 + (float(c1) / 255.0f) * b1 + (float(c2) / 255.0f) * b2; };
    color = ColorRGBA32::FromColorRGBAf(ColorRGBAf(channel(v0.color.r, v1.color.r, v2.color.r),
                                                   channel(v0.color.g, v1.color.g, v2.color.g),
                                                   channel(v0.color.b, v1.color.b, v2.color.b),
                                                   channel(v0.color.a, v1.color.a, v2.color.a)));
    return true;
}

// Moves particle i by the shape's offset and turns its velocity to the shape's direction. The
// position is added to and only the length of the velocity is kept, so both must be filled in
// beforehand. The emitter scale stretches the offset but not the direction.
void ShapeModule::ApplyEmissionShape(ParticleBuffer& buffer, uint64_t i, const Matrix4x4f& emission,
                                     const Vector3f& scale, Vector3f p, Vector3f d, bool randomize)
{
    if (randomize)
    {
        // A uniform height and a uniform angle spread directions evenly over the sphere, because
        // bands of equal height have equal area.
        const float z = 1.0f - 2.0f * random.GetFloat();
        const float phi = kTwoPi * (1.0f - random.GetFloat());
        const float s = std::sqrt(std::max(1.0f - z * z, 0.0f));
        d = Vector3f(s * std::cos(phi), s * std::sin(phi), z);
    }
    d = UnitOrZero(d);
    p = Vector3f(p.x * scale.x, p.y * scale.y, p.z * scale.z);
    const Vector3f placed = emission.MultiplyVector3(p);
    buffer.position[i] = buffer.position[i] + placed;
    buffer.velocity[i] = emission.MultiplyVector3(d * Magnitude(buffer.velocity[i]));
    if (buffer.HasRotationAxis())
    {
        Vector3f axis = Cross(Vector3f(0, 0, 1), d);
        // The squared length is the squared sine of the angle to the z axis, so directions within
        // about 5.7 degrees of it, and zero ones, give no dependable axis. The offset is tried
        // next and then a fixed axis, so Normalize always gets a usable vector.
        if (SqrMagnitude(axis) <= 0.01f)
            axis = Cross(Vector3f(0, 0, 1), placed);
        if (SqrMagnitude(axis) <= 0.01f)
            axis = Vector3f(0, 1, 0);
        buffer.rotationAxis[i] = Normalize(axis);
    }
}

void ShapeModule::Start(const ParticleSystemSettings&, const ParticleSystemRuntimeState& state, ParticleBuffer& buffer,
                        const Matrix4x4f& emission, uint64_t first)
{
    const float a = angle * kDegToRad, sa = std::sin(a), ca = std::cos(a), r = radius, L = length;
    const Vector3f scale = state.emitterScale;
    const bool meshUsable = m_BoundMesh != nullptr && !m_Vertices.empty() && !m_Triangles.empty();
    for (uint64_t i = first; i < buffer.GetCount(); ++i)
    {
        Vector3f p(0, 0, 0), d(0, 0, 1);
        bool randomize = randomDirection;
        auto sphere = [&](bool solid)
        {
            const float z = 1.0f - 2.0f * random.GetFloat();
            const float phi = kTwoPi * (1.0f - random.GetFloat());
            // Volume grows with the cube of the radius, so the cube root keeps the density even. A
            // draw of 0.125 gives half the radius, which holds an eighth of the ball.
            const float q = solid ? std::cbrt(random.GetFloat()) : 1.0f;
            const float s = std::sqrt(std::max(1.0f - z * z, 0.0f));
            p = Vector3f(s * std::cos(phi), s * std::sin(phi), z) * (r * q);
        };
        auto cone = [&](bool shell)
        {
            const float phi = kTwoPi * (1.0f - random.GetFloat());
            float c = std::cos(phi), s = std::sin(phi), rho = 1.0f;
            // The shell keeps rho at 1 and so stays on the rim. The full disc takes a square root
            // for even density: a draw of 0.75 leaves 0.25 and gives half the radius.
            if (shell)
            {
                const float m = std::sqrt(c * c + s * s);
                c = m > 1e-5f ? c / m : 0.0f;
                s = m > 1e-5f ? s / m : 0.0f;
            }
            else
                rho = std::sqrt(1.0f - random.GetFloat());
            p = Vector3f(c, s, 0.0f) * (r * rho);
            // The tilt grows with the distance from the axis: straight ahead at the centre, the
            // full cone angle at the rim.
            d = Vector3f(sa * rho * c, sa * rho * s, ca);
        };
        switch (type)
        {
        case kShapeSphere:
        case kShapeHemisphere:
        case kShapeSphereShell:
        case kShapeHemisphereShell:
            sphere(type == kShapeSphere || type == kShapeHemisphere);
            if (type == kShapeHemisphere || type == kShapeHemisphereShell)
                p.z = std::fabs(p.z);
            d = p;
            break;
        case kShapeCone:
        case kShapeConeShell:
            cone(type == kShapeConeShell);
            // A random direction for these cones stays within the cone angle. Clearing randomize
            // keeps ApplyEmissionShape from replacing it with one from the whole sphere.
            if (randomDirection)
            {
                const float phi = kTwoPi * (1.0f - random.GetFloat());
                const float rho = std::sqrt(1.0f - random.GetFloat());
                d = Vector3f(sa * rho * std::cos(phi), sa * rho * std::sin(phi), ca);
                randomize = false;
            }
            break;
        case kShapeConeVolume:
        case kShapeConeVolumeShell:
            cone(type == kShapeConeVolumeShell);
            // The direction is made unit length first, so that length measures the distance
            // travelled along it.
            p = p + UnitOrZero(d) * (L * random.GetFloat());
            break;
        case kShapeBox:
        {
            // The draws are named one after another because C++ does not fix the order in which
            // function arguments are evaluated, and the stream must be consumed in the same order
            // everywhere.
            const float u1 = random.GetFloat(), u2 = random.GetFloat(), u3 = random.GetFloat();
            p = Vector3f(boxX * (0.5f - u1), boxY * (0.5f - u2), boxZ * (0.5f - u3));
            break;
        }
        case kShapeMesh:
        {
            // Usability does not change during the loop, so this returns at the first particle and
            // leaves the whole batch as it was.
            if (!meshUsable)
                return;
            ColorRGBA32 color;
            SampleMesh(p, d, color);
            ApplyEmissionShape(buffer, i, emission, scale, p, d, randomize);
            const ColorRGBA32 c = buffer.color[i];
            // Multiplies two bytes as fractions without a division. A factor of 255 leaves x as it
            // is, 0 gives 0, and 200 with 127 gives 100.
            auto mul = [](int x, int m) { return uint8_t((x * (m + 1)) >> 8); };
            buffer.color[i] = ColorRGBA32(mul(c.r, color.r), mul(c.g, color.g), mul(c.b, color.b), mul(c.a, color.a));
            continue;
        }
        default:
            break;
        }
        ApplyEmissionShape(buffer, i, emission, scale, p, d, randomize);
    }
}

void ShapeModule::CalculateProceduralBounds(MinMaxAABB& box, const Vector3f& emitterScale, float minTravel,
                                            float maxTravel) const
{
    const float r = radius, sa = std::sin(angle * kDegToRad);
    // The sphere's values serve as defaults: lo and hi hold where particles start, dmin and dmax
    // the range of their direction on each axis. The cases below narrow them.
    Vector3f lo(-r, -r, -r), hi(r, r, r);
    Vector3f dmin(-1, -1, -1), dmax(1, 1, 1);
    switch (type)
    {
    case kShapeHemisphere:
    case kShapeHemisphereShell:
        lo.z = 0.0f;
        dmin.z = 0.0f;
        break;
    case kShapeCone:
    case kShapeConeShell:
        lo.z = hi.z = 0.0f;
        dmin = Vector3f(-sa, -sa, 0.0f);
        dmax = Vector3f(sa, sa, 1.0f);
        break;
    case kShapeConeVolume:
    case kShapeConeVolumeShell:
    {
        // Depth L along the cone's axis reaches z = L: the box goes that deep, not only to L cos(angle), which
        // would leave the particles emitted near the axis outside the bounds.
        const float reach = r + length * sa;
        lo = Vector3f(-reach, -reach, 0.0f);
        hi = Vector3f(reach, reach, length);
        dmin = Vector3f(-sa, -sa, 0.0f);
        dmax = Vector3f(sa, sa, 1.0f);
        break;
    }
    case kShapeBox:
        hi = Vector3f(boxX, boxY, boxZ) * 0.5f;
        lo = -hi;
        // Box particles leave along +z only, unless directions are randomised.
        dmin = Vector3f(0, 0, 0);
        dmax = Vector3f(0, 0, 1);
        break;
    case kShapeMesh:
    {
        // The directions keep their full range, since a mesh's normals can point anywhere.
        lo = hi = Vector3f(0, 0, 0);
        if (m_BoundMesh != nullptr && m_BoundMesh->GetSubMeshCount() > 0)
        {
            const AABB local = m_BoundMesh->GetSubMesh(0).localAABB;
            lo = local.GetMin();
            hi = local.GetMax();
        }
        break;
    }
    default:
        break;
    }
    lo = Vector3f(lo.x * emitterScale.x, lo.y * emitterScale.y, lo.z * emitterScale.z);
    hi = Vector3f(hi.x * emitterScale.x, hi.y * emitterScale.y, hi.z * emitterScale.z);
    // Start keeps randomised directions of these two shapes inside the cone, so their narrower
    // range still holds; the other shapes can then send particles any way.
    const bool coneKeepsRange = type == kShapeCone || type == kShapeConeShell;
    if (randomDirection && !coneKeepsRange)
    {
        dmin = Vector3f(-1, -1, -1);
        dmax = Vector3f(1, 1, 1);
        minTravel = std::fabs(minTravel);
        maxTravel = std::fabs(maxTravel);
    }
    for (int a = 0; a < 3; ++a)
    {
        // The starting extent is a candidate by itself, so particles that have not moved yet are
        // inside. A cone of radius 1 and 30 degrees at unit scale, with travel from 0 to 4, gives
        // x from -3 to 3 and z from 0 to 4.
        box.m_Min[a] = std::min({minTravel * dmin[a], minTravel * dmax[a], lo[a], lo[a] + maxTravel * dmin[a]});
        box.m_Max[a] = std::max({minTravel * dmin[a], minTravel * dmax[a], hi[a], hi[a] + maxTravel * dmax[a]});
    }
}

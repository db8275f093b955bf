// ShapeModule: where new particles start and which way they leave — spheres, hemispheres, cones, cone
// volumes, a box, or a mesh's vertices, edges or surface. All draws come from the module's own generator,
// one particle after the other, so a seed reproduces an emission. Mesh shapes read flat tables built once
// per mesh change. Start runs in the system's update (maybe a worker job); the rest on the main thread.
#pragma once

#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Memory/GrowableArray.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemModules.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Utilities/BackRefList.h"

class Matrix4x4f;
class Mesh;
class MinMaxAABB;
class ParticleBuffer;
class ParticleSystem;
struct ParticleSystemRuntimeState;
struct ParticleSystemSettings;

enum ParticleShapeType : int32_t
{
    kShapeSphere = 0,
    kShapeSphereShell = 1,
    kShapeHemisphere = 2,
    kShapeHemisphereShell = 3,
    kShapeCone = 4,
    kShapeBox = 5,
    kShapeMesh = 6,
    kShapeConeShell = 7,
    kShapeConeVolume = 8,
    kShapeConeVolumeShell = 9,
};

enum MeshPlacementMode : int32_t
{
    kPlacementVertex = 0,
    kPlacementEdge = 1,
    kPlacementTriangle = 2,
};

struct ShapeMeshVertex
{
    Vector3f position;
    Vector3f normal;   // (0, 0, 0) when the mesh has no normals
    ColorRGBA32 color; // opaque white when the mesh has no colours
};

struct ShapeMeshTriangle
{
    float area;
    uint16_t indices[3];
};

class ShapeModule : public ParticleSystemModule
{
public:
    ShapeModule();
    ~ShapeModule() override;
    static const char* GetTypeString() { return "ShapeModule"; }

    // Binds the stored mesh (leaving the previous one's users), rebuilds the tables and reseeds.
    void AwakeFromLoad(ParticleSystem* owner, const ParticleSystemSettings& settings);
    void ResetSeed(const ParticleSystemSettings& settings);
    void CacheMeshData();
    void DidDeleteMesh() { m_BoundMesh = nullptr; }
    // Places the particles [first, count) of the buffer: offsets on the shape through the emission matrix's
    // rotation and scale, directions through its 3x3 part, mesh colours, rotation axes.
    void Start(const ParticleSystemSettings& settings, const ParticleSystemRuntimeState& state, ParticleBuffer& buffer,
               const Matrix4x4f& emission, uint64_t first);
    // Replaces the box by the shape's reach for particles travelling minTravel to maxTravel.
    void CalculateProceduralBounds(MinMaxAABB& box, const Vector3f& emitterScale, float minTravel,
                                   float maxTravel) const;
    void CheckConsistency();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
        transfer.Transfer(type, "type");
        transfer.Transfer(radius, "radius");
        transfer.Transfer(angle, "angle");
        transfer.Transfer(length, "length");
        transfer.Transfer(boxX, "boxX");
        transfer.Transfer(boxY, "boxY");
        transfer.Transfer(boxZ, "boxZ");
        transfer.Transfer(placementMode, "placementMode");
        transfer.Transfer(m_Mesh, "m_Mesh");
        transfer.Transfer(randomDirection, "randomDirection");
        transfer.Align();
    }

    int32_t type = kShapeCone;
    float radius = 1.0f;
    float angle = 25.0f; // cone half-angle, degrees
    float length = 5.0f;
    float boxX = 1.0f, boxY = 1.0f, boxZ = 1.0f;
    int32_t placementMode = kPlacementVertex;
    PPtr<Mesh> m_Mesh;
    bool randomDirection = false;

    XorshiftRandom random{0};
    const GrowableArray<ShapeMeshVertex>& GetVertexTable() const { return m_Vertices; }
    const GrowableArray<ShapeMeshTriangle>& GetTriangleTable() const { return m_Triangles; }
    float GetTotalArea() const { return m_TotalArea; }

private:
    void ApplyEmissionShape(ParticleBuffer& buffer, uint64_t i, const Matrix4x4f& emission, const Vector3f& scale,
                            Vector3f p, Vector3f d, bool randomize);
    bool SampleMesh(Vector3f& p, Vector3f& d, ColorRGBA32& color);

    Mesh* m_BoundMesh = nullptr; // not owned; null when unbound or deleted
    BackRefNode m_MeshUser;
    ParticleSystem* m_Owner = nullptr;
    GrowableArray<ShapeMeshVertex> m_Vertices;
    GrowableArray<ShapeMeshTriangle> m_Triangles; // largest area first
    float m_TotalArea = 0.0f;
};

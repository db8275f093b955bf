// Cloth: a triangle mesh cooked for cloth, simulated as a sheet of particles held by stretching (and
// optionally bending) links over Bullet's soft bodies. A cloth lives in a scene, steps with it (after the
// rigid bodies), collides with the scene's solid shapes, can be attached to shapes, inflated by pressure and
// torn; a constrained cloth (the skinned kind) keeps each particle near a position it is given every frame.
// Results go to the receive buffers of its mesh data after every step. Included by NxPhysics.h.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// Cloth flags, by the kit's numbers.
enum NxClothFlag
{
    NX_CLF_PRESSURE = 1 << 0,
    NX_CLF_STATIC = 1 << 1,
    NX_CLF_DISABLE_COLLISION = 1 << 2,
    NX_CLF_SELFCOLLISION = 1 << 3,
    NX_CLF_GRAVITY = 1 << 5,
    NX_CLF_BENDING = 1 << 6,
    NX_CLF_DAMPING = 1 << 8,
    NX_CLF_COLLISION_TWOWAY = 1 << 9,
    NX_CLF_TEARABLE = 1 << 12,
};

// Cloth mesh flags besides NX_MF_16_BIT_INDICES.
enum NxClothMeshFlags
{
    NX_CLOTH_MESH_TEARABLE = 1 << 8,
};

enum NxClothAttachmentFlag
{
    NX_CLOTH_ATTACHMENT_TWOWAY = 1 << 0,
    NX_CLOTH_ATTACHMENT_TEARABLE = 1 << 1,
};

enum NxMeshDataFlags
{
    NX_MDF_16_BIT_INDICES = 1 << 0,
};

struct NxClothMeshDesc : NxSimpleTriangleMesh
{
    const void* vertexMasses = nullptr; // not used: masses come from the density
    const void* vertexFlags = nullptr;
    float weldingDistance = 0;
};

// A cooked cloth mesh: its points and triangles, and whether it may tear.
class NxClothMesh
{
public:
    const std::vector<NxVec3>& getPoints() const { return m_Points; }
    const std::vector<NxU32>& getTriangles() const { return m_Triangles; }
    bool isTearable() const { return m_Tearable; }

private:
    friend class NxPhysicsSDK;
    std::vector<NxVec3> m_Points;
    std::vector<NxU32> m_Triangles;
    bool m_Tearable = false;
};

// Cook a cloth mesh; false (and an error on the cooking output stream) for no points, no triangles,
// strides below the element size, points that are not finite or indices outside the points.
bool NxCookClothMesh(const NxClothMeshDesc& desc, NxStream& stream);

// Where a cloth writes its results after each step. Counts go through the pointers; a buffer that is null
// is not written. Positions and normals are world-space float triples.
struct NxMeshData
{
    void* verticesPosBegin = nullptr;
    void* verticesNormalBegin = nullptr;
    NxU32 verticesPosByteStride = 0;
    NxU32 verticesNormalByteStride = 0;
    NxU32 maxVertices = 0;
    NxU32* numVerticesPtr = nullptr;
    void* indicesBegin = nullptr;
    NxU32 indicesByteStride = 0;
    NxU32 maxIndices = 0;
    NxU32* numIndicesPtr = nullptr;
    // For every vertex, the vertex it was torn from (its own index for a vertex of the cooked mesh).
    void* parentIndicesBegin = nullptr;
    NxU32 parentIndicesByteStride = 0;
    NxU32 maxParentIndices = 0;
    NxU32* numParentIndicesPtr = nullptr;
    NxU32 flags = 0; // NxMeshDataFlags: 16-bit indices and parent indices
};

struct NxClothDesc
{
    NxClothMesh* clothMesh = nullptr;
    NxMat34 globalPose;
    float thickness = 0.01f;
    float selfCollisionThickness = 0.2f;
    float density = 1;
    float bendingStiffness = 1;
    float stretchingStiffness = 1;
    float hardStretchLimitationFactor = 1;
    float dampingCoefficient = 0.5f;
    float friction = 0.5f;
    float pressure = 1;
    float tearFactor = 1.5f;
    float collisionResponseCoefficient = 0.2f;
    float attachmentResponseCoefficient = 0.2f;
    float attachmentTearFactor = 1.5f;
    float toFluidResponseCoefficient = 1;
    float fromFluidResponseCoefficient = 1;
    float minAdhereVelocity = 1;
    NxU32 solverIterations = 5;
    NxU32 hierarchicalSolverIterations = 2;
    NxVec3 externalAcceleration;
    NxVec3 windAcceleration;
    float wakeUpCounter = 0.4f;
    float sleepLinearVelocity = -1; // negative: the kit's default
    NxMeshData meshData;
    NxCollisionGroup collisionGroup = 0;
    NxBounds3 validBounds;
    float relativeGridSpacing = 0.25f;
    NxU32 flags = NX_CLF_GRAVITY;
    void* userData = nullptr;

    // The kit's check: a mesh (tearable when the flag asks for tearing), finite values in their ranges, a
    // group below 32 and receive buffers that hold the mesh.
    bool isValid() const;
};

// Per particle of a constrained cloth: how far it may leave its constraint position, and the sphere behind
// that position it stays out of.
struct NxClothConstrainCoefficients
{
    float maxDistance = 0;
    float maxDistanceBias = 0;
    float collisionSphereRadius = 0;
    float collisionSphereDistance = 0;
};

class NxCloth
{
public:
    ~NxCloth();
    void* userData = nullptr;

    NxScene& getScene() const { return *m_Scene; }
    NxClothMesh* getClothMesh() const;
    NxU32 getNumberOfParticles() const;

    // Values outside the descriptor's ranges are ignored.
    void setBendingStiffness(float value);
    float getBendingStiffness() const;
    void setStretchingStiffness(float value);
    float getStretchingStiffness() const;
    void setDampingCoefficient(float value);
    float getDampingCoefficient() const;
    void setThickness(float value);
    float getThickness() const;
    void setSelfCollisionThickness(float value);
    float getSelfCollisionThickness() const;
    void setFriction(float value);
    float getFriction() const;
    void setPressure(float value);
    float getPressure() const;
    void setCollisionResponseCoefficient(float value);
    float getCollisionResponseCoefficient() const;
    void setTearFactor(float value);
    float getTearFactor() const;
    void setAttachmentTearFactor(float value);
    float getAttachmentTearFactor() const;
    void setAttachmentResponseCoefficient(float value);
    float getAttachmentResponseCoefficient() const;
    float getDensity() const;
    void setExternalAcceleration(const NxVec3& acceleration);
    NxVec3 getExternalAcceleration() const;
    NxU32 getFlags() const;
    void setFlags(NxU32 flags);

    void wakeUp(float wakeCounterValue = 0.4f);
    void putToSleep();
    bool isSleeping() const;

    // Attaches the particles inside the shape (within the cloth's thickness) to it; they follow the shape.
    // Two-way: a dynamic shape's body is pulled by the cloth too. Tearable: a particle tears off when one of
    // its links stretches beyond the attachment tear factor.
    void attachToShape(const NxShape* shape, NxU32 attachmentFlags);
    NxU32 getNbAttachedParticles() const;

    // Particle positions (world space), stride bytes apart; as many as the cloth has particles.
    void setPositions(const void* positions, NxU32 byteStride = sizeof(NxVec3));
    void getPositions(void* positions, NxU32 byteStride = sizeof(NxVec3)) const;
    // Constrained cloth: positions and normals to stay near, and the per-particle limits.
    void setConstrainPositions(const void* positions, NxU32 byteStride = sizeof(NxVec3));
    void setConstrainNormals(const void* normals, NxU32 byteStride = sizeof(NxVec3));
    void setConstrainCoefficients(const NxClothConstrainCoefficients* coefficients,
                                  NxU32 byteStride = sizeof(NxClothConstrainCoefficients));

    struct Impl;
    Impl& impl() { return *m_Impl; }

private:
    friend class NxScene;
    NxCloth(NxScene& scene, const NxClothDesc& desc);
    NxScene* m_Scene;
    std::unique_ptr<Impl> m_Impl;
};

// Slot interface of the 3D physics module (PhysicsModule); the module registers its implementation when it starts.
#pragma once

#include <cstdint>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

class Matrix4x4f;
class Mesh;
class Object;
class NxStream;
class NxTriangleMesh;
class NxConvexMesh;

// A rigid body's state as networking synchronises it.
struct RigidbodyState
{
    Vector3f position;
    Quaternionf rotation;
    Vector3f velocity;
    Vector3f angularVelocity;
};

// The operations other than the gravity do nothing by default, for implementations that need only some.
class IPhysics
{
public:
    virtual ~IPhysics() {}
    // Sets position, rotation, velocity and angular velocity of a Rigidbody.
    virtual void SetRigidbodyState(Object& rigidbody, const RigidbodyState& state) { (void)rigidbody, (void)state; }
    virtual void GetRigidbodyState(Object& rigidbody, RigidbodyState& state) { (void)rigidbody, (void)state; }
    virtual Vector3f GetRigidbodyVelocity(Object& rigidbody)
    {
        (void)rigidbody;
        return Vector3f();
    }
    // The scene gravity, metres per second squared.
    virtual Vector3f GetGravity() const = 0;
    // A kit mesh (NxConvexMesh when convex, else NxTriangleMesh) from a cooked stream; null when refused.
    virtual void* CreateMeshFromStream(bool convex, const NxStream& stream)
    {
        (void)convex, (void)stream;
        return nullptr;
    }
    virtual void ReleaseTriangleMesh(NxTriangleMesh* mesh) { (void)mesh; }
    virtual void ReleaseConvexMesh(NxConvexMesh* mesh) { (void)mesh; }
    // The full height of a CapsuleCollider.
    virtual void SetCapsuleHeight(Object& collider, float height) { (void)collider, (void)height; }
    // The instance id of a Collider's physic material (0 for none).
    virtual int GetColliderMaterial(Object& collider)
    {
        (void)collider;
        return 0;
    }
    // The instance id of a MeshCollider's mesh (0 for none).
    virtual int GetMeshColliderMesh(Object& collider)
    {
        (void)collider;
        return 0;
    }
    // Cooks the mesh (scaled by the matrix when the transform type is not 0) into the stream.
    virtual bool CookMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, int transformType, NxStream& stream)
    {
        (void)mesh, (void)convex, (void)scale, (void)transformType, (void)stream;
        return false;
    }
    // A kit convex (convex) or triangle mesh cooked from the mesh; null on failure.
    virtual void* CreatePhysicsMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, int transformType)
    {
        (void)mesh, (void)convex, (void)scale, (void)transformType;
        return nullptr;
    }
    // The unscaled cooked bytes in a new stream (delete it with DeleteStream); null without the module.
    virtual NxStream* CookMeshToStream(Mesh& mesh, bool convex)
    {
        (void)mesh, (void)convex;
        return nullptr;
    }
    // Deletes a stream made by cooking; null is ignored.
    virtual void DeleteStream(NxStream* stream) { (void)stream; }
    // Hands a skinned cloth (the one a SkinnedMeshRenderer holds) this frame's skinned vertices: positions,
    // normals and tangents (either may be null) `stride` bytes apart. The cloth's pass writes its simulated
    // vertices back into the same places.
    virtual void SetUpSkinnedClothBuffers(void* skinnedCloth, void* positions, void* normals, void* tangents,
                                          uint32_t stride)
    {
        (void)skinnedCloth, (void)positions, (void)normals, (void)tangents, (void)stride;
    }
};

// The registered implementation, or null when the module is absent.
IPhysics* GetIPhysics();
// Stores the implementation; null unregisters.
void SetIPhysics(IPhysics* implementation);

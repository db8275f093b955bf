// MeshCollider: building its shape from a mesh's shared or private kit mesh, rebuilding on scale, mesh
// and setting changes, and letting go when the mesh is deleted.
//
// Rules kept: the destructor releases its shape and a private kit mesh (the shape's release alone would leave it).
#include "Runtime/Physics/MeshCollider.h"

#include "Platform/Physics/NxPhysics.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Physics/MeshCooking.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Runs the virtual Cleanup, so the shape goes and the collider leaves the mesh's users; m_Mesh and
// m_CookedMeshID keep their values.
void MeshDeletedMessage(void* receiver, int, MessageData&) { static_cast<MeshCollider*>(receiver)->Cleanup(); }

// Reads the flags the live shape was built with, which can differ from the collider's own fields
// after a load or a setter call. The type test must come before each cast, as the two descriptors
// are different types.
NxU32 ShapeMeshFlags(const NxShape& shape)
{
    if (shape.getType() == NX_SHAPE_CONVEX)
        return static_cast<const NxConvexShapeDesc&>(shape.desc()).meshFlags;
    if (shape.getType() == NX_SHAPE_MESH)
        return static_cast<const NxTriangleMeshShapeDesc&>(shape.desc()).meshFlags;
    return 0;
}
} // namespace

MeshCollider::MeshCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode), m_MeshUserNode(this) {}

// Inside a destructor this call resolves to MeshCollider's own Cleanup; the base destructor could
// no longer reach it, and a private kit mesh would be left behind.
MeshCollider::~MeshCollider() { Cleanup(); }

void MeshCollider::InitializeClass()
{
    RegisterMessageHandler(kClassID, kDidDeleteMesh, &MeshDeletedMessage, 0);
}

void* MeshCollider::GetShapeKitMesh() const
{
    if (m_Shape == nullptr)
        return nullptr;
    if (m_Shape->getType() == NX_SHAPE_CONVEX)
        return static_cast<const NxConvexShapeDesc&>(m_Shape->desc()).meshData;
    if (m_Shape->getType() == NX_SHAPE_MESH)
        return static_cast<const NxTriangleMeshShapeDesc&>(m_Shape->desc()).meshData;
    return nullptr;
}

// The qualified call skips the override; a plain Cleanup() would come straight back here and
// recurse.
void MeshCollider::ReleaseShapeOnly() { Collider::Cleanup(); }

void MeshCollider::Create(const Rigidbody* ignoreRigidbody)
{
    // Must run before m_SharedPhysicsMesh is rewritten below, because Cleanup uses that flag to
    // decide whether the old kit mesh is released.
    if (m_Shape != nullptr)
        Cleanup();
    Mesh* mesh = m_Mesh.Get();
    if (mesh == nullptr)
    {
        m_CookedMeshID = 0;
        return;
    }
    // Recorded before the early returns, so SetSharedMesh with the same mesh does not retry one
    // that is empty or failed to cook.
    m_CookedMeshID = mesh->GetInstanceID();
    if (mesh->GetVertexCount() == 0 || mesh->GetPrimitiveCount() == 0)
        return;

    Transform& transform = GetGameObjectPtr()->GetTransform();
    Matrix4x4f world;
    const int transformType = transform.ComputeLocalToWorld(world);
    const Matrix4x4f scale = transform.GetWorldScaleMatrix();
    void* kitMesh = nullptr;
    // A scale of (2, 1, 1) gives a non-zero type and so a private cook with the scale built in; at
    // (1, 1, 1) with a clean mesh the shared kit mesh is used.
    if (transformType != 0 || mesh->IsSharedPhysicsMeshDirty())
    {
        m_SharedPhysicsMesh = false;
        kitMesh = CreatePhysicsMesh(*mesh, m_Convex, scale, transformType);
    }
    else
    {
        m_SharedPhysicsMesh = true;
        kitMesh = mesh->GetSharedNxMesh(m_Convex);
    }
    if (kitMesh == nullptr)
        return;
    // Joined only once a kit mesh exists; Cleanup takes the node out again.
    mesh->GetObjectUsers().AddNode(m_MeshUserNode);
    CreateShapeFromPhysicsMesh(kitMesh, ignoreRigidbody);
}

// kitMesh carries no type, so the caller must pass a convex mesh when m_Convex is set and a
// triangle mesh otherwise.
void MeshCollider::CreateShapeFromPhysicsMesh(void* kitMesh, const Rigidbody* ignoreRigidbody)
{
    const NxU32 meshFlags = m_SmoothSphereCollisions ? NX_MESH_SMOOTH_SPHERE_COLLISIONS : 0;
    if (m_Convex)
    {
        NxConvexShapeDesc desc;
        desc.meshData = static_cast<NxConvexMesh*>(kitMesh);
        desc.meshFlags = meshFlags;
        FinalizeCreate(desc, true, ignoreRigidbody);
    }
    else
    {
        NxTriangleMeshShapeDesc desc;
        desc.meshData = static_cast<NxTriangleMesh*>(kitMesh);
        desc.meshFlags = meshFlags;
        FinalizeCreate(desc, true, ignoreRigidbody);
    }
}

void MeshCollider::Cleanup()
{
    m_MeshUserNode.Clear();
    if (m_Shape == nullptr)
        return;
    // Kind and kit mesh are both read from the shape, so they have to be fetched before it is
    // released.
    const bool convex = m_Shape->getType() == NX_SHAPE_CONVEX;
    void* kitMesh = GetShapeKitMesh();
    const bool sdkAlive = GetPhysicsSDK() != nullptr;
    ReleaseShapeOnly();
    // After the physics shut-down the kit released its meshes with the SDK.
    if (m_SharedPhysicsMesh || kitMesh == nullptr || !sdkAlive)
        return;
    if (convex)
        GetPhysicsSDK()->releaseConvexMesh(*static_cast<NxConvexMesh*>(kitMesh));
    else
        GetPhysicsSDK()->releaseTriangleMesh(*static_cast<NxTriangleMesh*>(kitMesh));
}

// Goes around Cleanup on purpose: that would free a private kit mesh about to be reused. The user
// link and m_SharedPhysicsMesh stay valid because the kit mesh is the same.
void MeshCollider::ReCreate()
{
    if (m_Shape == nullptr)
        return;
    void* kitMesh = GetShapeKitMesh();
    ReleaseShapeOnly();
    if (kitMesh != nullptr)
        CreateShapeFromPhysicsMesh(kitMesh, nullptr);
}

// Scale is part of the cooked data, so a new scale needs a full Create, which may also switch
// between shared and private.
void MeshCollider::ScaleChanged() { Create(nullptr); }

void MeshCollider::TransformChanged(int changeMask)
{
    Collider::TransformChanged(changeMask);
    GameObject* gameObject = GetGameObjectPtr();
    if (m_Shape == nullptr)
    {
        // Without a shape, any transform change is a chance to build one. The return keeps a scale
        // change from building it twice.
        if (gameObject != nullptr && gameObject->IsActive() && m_Enabled)
            Create(nullptr);
        return;
    }
    if (Rigidbody* body = GetRigidbody())
    {
        NxMat34 pose;
        Transform& own = gameObject->GetTransform();
        if (Collider::GetRelativeToParentPositionAndRotation(own, body->GetGameObjectPtr()->GetTransform(), pose))
            m_Shape->setLocalPose(pose);
        // Moving the body's own object leaves the shape's place in the body alone, so mass is
        // updated only for a collider on another object or after a scale change.
        if (body->GetGameObjectPtr() != gameObject || (changeMask & kScaleChanged) != 0)
            UpdateRigidbodyMass();
    }
    else
        Collider::FetchPoseFromTransform();
    if ((changeMask & kScaleChanged) != 0)
        ScaleChanged();
}

void MeshCollider::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    GameObject* gameObject = GetGameObjectPtr();
    if (mesh.GetInstanceID() != m_CookedMeshID && gameObject != nullptr && gameObject->IsActive())
        Create(nullptr);
}

void MeshCollider::AwakeAfterLoad(int awakeMode)
{
    // Loading can change the fields under a live shape, so the shape's actual kind is compared
    // with m_Convex.
    if (m_Shape != nullptr && (m_Shape->getType() == NX_SHAPE_CONVEX) != m_Convex)
        Create(nullptr);
    // m_Shape is tested again because the Create above may have left none.
    if (m_Shape != nullptr &&
        ((ShapeMeshFlags(*m_Shape) & NX_MESH_SMOOTH_SPHERE_COLLISIONS) != 0) != m_SmoothSphereCollisions)
        Create(nullptr);
    // Passing the own mesh looks idle but compares its ID with m_CookedMeshID: a loaded ID of 12
    // against 0 builds the shape on an active object.
    SetSharedMesh(m_Mesh);
    Collider::AwakeAfterLoad(awakeMode);
}

void MeshCollider::Reset()
{
    Collider::Reset();
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && m_Mesh.GetInstanceID() == 0)
    {
        auto* filter = static_cast<MeshFilter*>(gameObject->QueryComponentByClassID(MeshFilter::kClassID));
        // m_Mesh has ID 0 here, so this holds only if the filter really has a mesh.
        if (filter != nullptr && filter->GetSharedMesh().GetInstanceID() != m_Mesh.GetInstanceID())
        {
            m_Mesh = filter->GetSharedMesh();
            if (gameObject->IsActive())
                Create(nullptr);
        }
    }
    m_SmoothSphereCollisions = false;
    m_Convex = false;
}

VORNA_REGISTER_CLASS(MeshCollider, Collider, kConcrete, .init = &MeshCollider::InitializeClass)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(MeshCollider)

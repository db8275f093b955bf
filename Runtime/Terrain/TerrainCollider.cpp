// The terrain collider: the kit height field of its terrain data and the trees' capsules.
//
// Rules kept: `AssignTerrainData` on a collider not on an active game object only stores the data (it is the native
// half of a script setter not declared yet).

#include "Runtime/Terrain/TerrainCollider.h"

#include <algorithm>
#include <cmath>

#include "Platform/Physics/NxPhysics.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Turns a terrain data into static physics shapes: one height-field shape and, in play mode, one
// capsule actor for each tree whose prefab has a capsule. Create begins with Cleanup, so every
// rebuild starts from nothing. The destructor, a changed terrain data and the destroy message
// release through the same Cleanup. Three fields record what is held: m_Shape, m_TreeShapes and
// m_LinkedHeightmap. The height field comes first, because the heightmap link and the trees are
// added only once its shape exists.
constexpr char kTreeCollidersFailed[] = "Could not create tree colliders. Maybe there are more Trees then PhysX can handle?";
// Lower bound for a capsule's height and radius, so a tree scaled to zero still gives the kit
// positive dimensions.
constexpr float kSmallest = 1e-5f;

void TerrainChangedMessage(void* receiver, int, MessageData& data)
{
    static_cast<TerrainCollider*>(receiver)->TerrainChanged(data.GetInt());
}
} // namespace

TerrainCollider::TerrainCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode) {}

// Inside a destructor the virtual call resolves to this class's Cleanup, so the tree actors and
// the heightmap link go before the base destructor runs.
TerrainCollider::~TerrainCollider() { Cleanup(); }

void TerrainCollider::InitializeClass()
{
    RegisterMessageHandler(kClassID, kTerrainChanged, &TerrainChangedMessage, kMessageDataInt);
}

void TerrainCollider::TerrainChanged(int flags)
{
    // An equality test, not a bit test: 256 combined with another flag would not match.
    // TerrainData sends this from its destructor body, while its heightmap still exists, so
    // Cleanup can still unlink through the raw pointer.
    if (flags == kTerrainChangedWillBeDestroyed)
        Cleanup();
}

void TerrainCollider::AssignTerrainData(int32_t instanceID)
{
    if (instanceID == m_TerrainData.GetInstanceID())
        return;
    // Storing the new id before Cleanup is harmless, because Cleanup unlinks through
    // m_LinkedHeightmap, which still points at the old data's heightmap.
    m_TerrainData = PPtr<TerrainData>(instanceID);
    // A collider that is not on an active game object has no shape to make yet.
    Cleanup();
    if (IsActive() && GetEnabled())
        Create(nullptr);
}

void TerrainCollider::Create(const Rigidbody* ignoreRigidbody)
{
    // Runs ahead of the early returns, so missing data or a missing height field leaves no stale
    // shape behind.
    Cleanup();
    TerrainData* data = m_TerrainData.Get();
    if (data == nullptr)
        return;
    Heightmap& heightmap = data->GetHeightmap();
    NxHeightField* field = heightmap.PhysicsHeightField();
    if (field == nullptr)
        return;
    const Vector3f size = heightmap.GetSize();
    m_InverseTerrainSize = Vector3f(1.0f / size.x, 1.0f / size.y, 1.0f / size.z);
    const Vector3f scale = heightmap.GetScale();
    NxHeightFieldShapeDesc desc;
    desc.heightField = field;
    // The kit multiplies its integer samples by this, so a sample equal to kHeightRange stands
    // scale.y high.
    desc.heightScale = scale.y / Heightmap::kHeightRange;
    desc.rowScale = scale.x;
    desc.columnScale = scale.z;
    // The samples carry the low seven bits of a material index and the shape supplies the rest, so
    // the low bits are cleared here: 0x185 becomes 0x180.
    desc.materialIndexHighBits = static_cast<NxMaterialIndex>(heightmap.HeightFieldMaterialIndex() & ~0x7F);
    desc.holeMaterial = 1;
    desc.meshFlags = 1;
    FinalizeCreate(desc, true, ignoreRigidbody);
    if (m_Shape == nullptr)
        return;
    heightmap.LinkCollider(this);
    m_LinkedHeightmap = &heightmap;
    if (m_CreateTreeColliders && IsPlayMode())
        CreateTreeColliders(*data);
}

void TerrainCollider::CreateTreeColliders(TerrainData& data)
{
    NxScene* scene = GetMainScene();
    GameObject* gameObject = GetGameObjectPtr();
    if (scene == nullptr || gameObject == nullptr)
        return;
    const Vector3f origin = gameObject->GetTransform().GetPosition();
    const Vector3f size = data.GetHeightmap().GetSize();
    const int32_t mask = gameObject->GetWantedNotifications();
    const TreeStore& trees = data.GetTreeDatabase();
    for (const TreeInstance& tree : trees.GetTreeInstances())
    {
        // A tree naming no existing prototype is skipped, and the others still get their capsules.
        if (tree.index < 0 || static_cast<size_t>(tree.index) >= trees.GetTreePrototypes().size())
            continue;
        Object* prefab = PPtrBase::Dereference(trees.GetTreePrototypes()[static_cast<size_t>(tree.index)].prefab.instanceID);
        if (prefab == nullptr || !prefab->IsDerivedFrom(GameObject::kClassID))
            continue;
        auto* prefabObject = static_cast<GameObject*>(prefab);
        auto* capsule = static_cast<CapsuleCollider*>(prefabObject->QueryComponentByClassID(CapsuleCollider::kClassID));
        if (capsule == nullptr)
            continue;
        // A negative width scale still gives a positive radius. The centre offset below uses the
        // signed scale, so it is mirrored.
        const float width = std::fabs(tree.widthScale);
        const float t = width * capsule->GetRadius();
        NxCapsuleShapeDesc shape;
        // The kit measures a capsule's height without its two round caps, hence the two radii
        // taken off. Height 4 at height scale 2 with t = 0.5 gives 8 - 1 = 7. Height 1 with t = 1
        // would give -1 and is raised to kSmallest, which is practically a sphere.
        shape.height = std::max(std::max(std::fabs(capsule->GetHeight() * tree.heightScale), kSmallest) - 2 * t, kSmallest);
        shape.radius = std::max(t, kSmallest);
        shape.group = static_cast<NxCollisionGroup>(std::min<uint32_t>(prefabObject->GetLayer(), 0xFFFF));
        shape.materialIndex = static_cast<NxMaterialIndex>(GetMaterialIndex());
        // Points back at this collider, so a hit on a tree capsule can be traced to the terrain.
        shape.userData = this;
        const Vector3f& center = capsule->GetCenter();
        NxActorDesc actor;
        // Tree positions are fractions of the terrain size: with origin x 100, size 500 and
        // position 0.5 the tree stands at 350, before the scaled capsule centre is added. No body
        // is set on the actor, which makes it static.
        actor.globalPose.t = NxVec3{origin.x + size.x * tree.position.x + center.x * tree.widthScale,
                                    origin.y + size.y * tree.position.y + center.y * tree.heightScale,
                                    origin.z + size.z * tree.position.z + center.z * tree.widthScale};
        actor.group = static_cast<NxActorGroup>(ContactReportGroup(mask));
        actor.shapes.push_back(&shape);
        NxActor* made = scene->createActor(actor);
        if (made == nullptr)
        {
            // One failure gives up all the tree capsules, including those already made; the
            // height-field shape stays.
            ErrorString(kTreeCollidersFailed, GetInstanceID());
            ReleaseTreeColliders();
            return;
        }
        // The actor was described with exactly one shape, so entry 0 is that shape, and its actor
        // can be reached from it at release.
        m_TreeShapes.push_back(made->getShapes()[0]);
    }
}

void TerrainCollider::ReleaseTreeColliders()
{
    // After the physics shut-down the kit has released the actors with its scene.
    if (GetPhysicsSDK() != nullptr)
        for (NxShape* shape : m_TreeShapes)
            shape->getActor().getScene().releaseActor(shape->getActor());
    // Cleared even when the kit is already gone, so no dangling shape pointers remain.
    m_TreeShapes.clear();
}

void TerrainCollider::Cleanup()
{
    Collider::Cleanup();
    ReleaseTreeColliders();
    if (m_LinkedHeightmap != nullptr)
    {
        // The link is reset after unlinking, so a repeated Cleanup does not unlink twice.
        m_LinkedHeightmap->UnlinkCollider(this);
        m_LinkedHeightmap = nullptr;
    }
}

void TerrainCollider::TransformChanged(int changeMask)
{
    Collider::TransformChanged(changeMask);
    if (m_Shape != nullptr)
        FetchPoseFromTransform();
}

void TerrainCollider::FetchPoseFromTransform()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (m_Shape == nullptr || gameObject == nullptr)
        return;
    const Vector3f position = gameObject->GetTransform().GetPosition();
    NxMat34 pose;
    pose.t = NxVec3{position.x, position.y, position.z};
    m_Shape->setGlobalPose(pose);
}

VORNA_REGISTER_CLASS(TerrainCollider, Collider, kConcrete, .init = &TerrainCollider::InitializeClass)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(TerrainCollider)

// The physics manager, the module-wide kit state and the kit callbacks that fill the report queues.
//
// Rules kept: `InitializePhysics` (the class start-up) makes the SDK and two scenes and adds the scene reset to the
// scene-unloaded list; the player loop's five physics hooks are installed by the player's start-up (this module may
// not include the loop) and do nothing until slot 9 holds the manager. Reports are sent after the step as native
// messages with immediate destruction forbidden while delivered. During write-back and interpolation the colliders'
// and bodies' "OnTransformChanged" handlers are switched off, so simulated poses do not feed back. A layer matrix
// stored with fewer than 32 entries reads its missing rows as all ones. After `CleanupPhysics` a remaining body or
// collider forgets its actor or shape instead of releasing it again. The controller manager is made with the SDK and
// released before it. Non-finite gravity logs "Invalid parameter because it was infinity or nan." and is kept.
#include "Runtime/Physics/PhysicsManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Platform/Physics/NxPhysics.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/EngineCallbackLists.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Joints.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsQueries.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Physics/SkinnedCloth.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"

namespace
{
constexpr int kErrorCodeDebugWarning = 206;

// Hands the kit's memory to the engine's allocators under the label "Physics", 16-byte aligned.
class NovodexAllocator : public NxUserAllocator
{
public:
    void* malloc(size_t size) override { return VORNA_MALLOC_ALIGNED(VORNA_MEMLABEL(Physics), size, 16); }
    void* realloc(void* memory, size_t size) override
    {
        return ReallocateMemory(memory, size, 16, VORNA_MEMLABEL(Physics), 0, "", __LINE__);
    }
    void free(void* memory) override { VORNA_FREE(VORNA_MEMLABEL(Physics), memory); }
};

// The same object serves the SDK and the cooking library, so it has to outlive both; it sits in
// the static module state for that reason.
class ErrorStream : public NxUserOutputStream
{
public:
    void reportError(int code, const char* message, const char* file, int line) override
    {
        // Reports with this one code are dropped; all others reach the log as errors.
        if (code == kErrorCodeDebugWarning)
            return;
        LogMessage(message, 0, file, line, LogModeError);
    }
    int reportAssertViolation(const char* message, const char* file, int line) override
    {
        LogMessage(message, 0, file, line, LogModeAssert);
        return 0;
    }
    void print(const char* message) override { LogMessage(message, 0, "", 0, LogModeInfo); }
};

// Only queues what the kit reports; ProcessReports sends the messages after the step, when
// handlers may change the scene. The queue belongs to the manager, so the report must be detached
// before the manager goes.
class TriggerMessage : public NxUserTriggerReport
{
public:
    explicit TriggerMessage(std::vector<TriggerRecord>& queue) : m_Queue(queue) {}
    void onTrigger(NxShape& triggerShape, NxShape& otherShape, int status) override
    {
        // A shape without a collider gives a null here. The record is queued all the same, and
        // ProcessReports skips it.
        m_Queue.push_back(TriggerRecord{status, static_cast<Collider*>(triggerShape.userData),
                                        static_cast<Collider*>(otherShape.userData)});
    }

private:
    std::vector<TriggerRecord>& m_Queue;
};

Collider* FirstShapeCollider(NxActor* actor)
{
    // An actor with several shapes is represented by its first one. ProcessReports uses this
    // collider as receiver when the actor has no body; the exact colliders are in the single
    // contacts.
    return actor != nullptr && actor->getNbShapes() > 0 ? static_cast<Collider*>(actor->getShapes()[0]->userData)
                                                        : nullptr;
}

class ContactMessage : public NxUserContactReport
{
public:
    explicit ContactMessage(std::vector<CollisionRecord>& queue) : m_Queue(queue) {}
    void onContactNotify(NxContactPair& pair, NxU32 events) override
    {
        // The reference stays valid while the record is filled, because nothing else is appended
        // to the queue in this call.
        CollisionRecord& record = m_Queue.emplace_back();
        record.flags = static_cast<int32_t>(events);
        for (int i = 0; i < 2; ++i)
        {
            record.rigidbodies[i] = static_cast<Rigidbody*>(pair.actors[i]->userData);
            record.colliders[i] = FirstShapeCollider(pair.actors[i]);
        }
        record.sumNormalForce = ToVector3f(pair.sumNormalForce);
        record.sumFrictionForce = ToVector3f(pair.sumFrictionForce);
        // Actors that are not dynamic count as standing still. A body moving at (3, 0, 0) against
        // a wall gives (3, 0, 0); against a body moving at (1, 0, 0) it gives (2, 0, 0).
        const Vector3f v0 = pair.actors[0]->isDynamic() ? ToVector3f(pair.actors[0]->getLinearVelocity()) : Vector3f();
        const Vector3f v1 = pair.actors[1]->isDynamic() ? ToVector3f(pair.actors[1]->getLinearVelocity()) : Vector3f();
        record.relativeVelocity = v0 - v1;
        for (const NxContactPoint& point : pair.points)
        {
            CollisionRecord::Contact& contact = record.contacts.emplace_back();
            for (int i = 0; i < 2; ++i)
                contact.colliders[i] = point.shapes[i] ? static_cast<Collider*>(point.shapes[i]->userData) : nullptr;
            contact.point = ToVector3f(point.point);
            contact.normal = ToVector3f(point.normal);
        }
    }

private:
    std::vector<CollisionRecord>& m_Queue;
};

class BrokenJointMessage : public NxUserNotify
{
public:
    explicit BrokenJointMessage(std::vector<JointBreakRecord>& queue) : m_Queue(queue) {}
    // The joint's owner forgets it (the kit releases it on the answer true); the message follows the step.
    bool onJointBreak(NxReal impulse, NxJoint& joint) override
    {
        auto* owner = static_cast<Joint*>(joint.userData);
        int32_t id = 0;
        if (owner != nullptr)
        {
            owner->ForgetBrokenKitJoint();
            id = owner->GetInstanceID();
        }
        // The ID is kept instead of a pointer, because the joint may be destroyed before its
        // record is handled.
        m_Queue.push_back(JointBreakRecord{impulse, id});
        return true;
    }
    // Sleep is read from each body where it matters (isSleeping); the wake and sleep reports go nowhere.
    void onWake(NxActor**, NxU32) override {}
    void onSleep(NxActor**, NxU32) override {}

private:
    std::vector<JointBreakRecord>& m_Queue;
};

// Serves the character-controller library from the C library's heap.
class ControllerManagerAllocator : public NxUserAllocator
{
public:
    void* malloc(size_t size) override { return std::malloc(size); }
    void* realloc(void* memory, size_t size) override { return std::realloc(memory, size); }
    void free(void* memory) override { std::free(memory); }
};

// The SDK and the scene are given the addresses of these objects, so they must stay in place while
// in use. The report objects live here but write into queues of the PhysicsManager.
struct PhysicsModuleState
{
    NovodexAllocator allocator;
    ErrorStream errorStream;
    NxPhysicsSDK* sdk = nullptr;
    NxScene* mainScene = nullptr;
    NxScene* inactiveScene = nullptr;
    std::unique_ptr<TriggerMessage> triggerReport;
    std::unique_ptr<ContactMessage> contactReport;
    std::unique_ptr<BrokenJointMessage> notify;
    std::unique_ptr<ControllerManagerAllocator> controllerAllocator;
    NxControllerManager* controllers = nullptr;
};

// The state is built on first use, so it does not depend on the order in which static objects are
// initialised.
PhysicsModuleState& State()
{
    static PhysicsModuleState state;
    return state;
}

NxSceneDesc DefaultSceneDesc()
{
    NxSceneDesc desc;
    desc.gravity = NxVec3{0, -9.81f, 0};
    return desc;
}

void CreatePhysicsScenes()
{
    PhysicsModuleState& state = State();
    const NxSceneDesc desc = DefaultSceneDesc();
    // The inactive scene is made once and survives a scene reset; only the main scene is made anew
    // on each call.
    if (state.inactiveScene == nullptr)
        state.inactiveScene = state.sdk->createScene(desc);
    state.mainScene = state.sdk->createScene(desc);
    state.mainScene->setGravity(NxVec3{0, -9.81f, 0});
    // With variable timing the kit makes one step of the time passed to simulate, so FixedUpdate
    // alone sets the step length.
    state.mainScene->setTiming(1.0f, 8, NX_TIMESTEP_VARIABLE);
    // Contact reports by actor group: 0 none, 1 start and end, 2 start, end and touching.
    const NxU32 reports[3] = {0, NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_END_TOUCH,
                              NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_END_TOUCH | NX_NOTIFY_ON_TOUCH};
    // A pair gets the reports of both its groups together: groups 1 and 2 report start, end and
    // touching, while 0 with 0 reports nothing.
    for (NxActorGroup i = 0; i < 3; ++i)
        for (NxActorGroup j = 0; j < 3; ++j)
            state.mainScene->setActorGroupPairFlags(i, j, reports[i] | reports[j]);
    // This setting holds until ApplyLayerCollisionMatrix runs, which writes all pairs of the 32
    // groups, this one included.
    state.mainScene->setGroupCollisionFlag(3, 3, false);
    NxMaterialDesc plain;
    // These two are made right after the scene, before ResetSceneAfterLevelLoad creates the saved
    // materials again, so the order of creation is the same at start-up and after a reset.
    state.mainScene->createMaterial(plain);
    plain.flags = NX_MF_DISABLE_FRICTION;
    state.mainScene->createMaterial(plain);
}

void ApplyMaterialIndexZeroDefaults()
{
    // These 0.6 values serve when no default material is usable; a new PhysicMaterial starts with
    // 0.4 instead.
    NxMaterialDesc desc;
    desc.dynamicFriction = 0.6f;
    desc.staticFriction = 0.6f;
    GetMainScene()->getMaterialFromIndex(0)->loadFromDesc(desc);
}

// The target of a collider's trigger message: its attached body, else the collider itself.
Component* TriggerTarget(Collider* collider)
{
    Rigidbody* body = collider->GetRigidbody();
    return body != nullptr ? static_cast<Component*>(body) : static_cast<Component*>(collider);
}

// The argument carries the base Collider class ID whatever the collider's real class is, so one
// handler signature fits all of them.
void SendCollider(Component& receiver, const MessageIdentifier& message, Collider* argument)
{
    MessageData data;
    data.SetObject(Collider::kClassID, argument);
    receiver.SendNativeMessage(message, data);
}
} // namespace

// ---- depth links

void RigidbodyDepthLink::Unlink()
{
    // An unlinked link points at itself, so unlinking it again only writes its own pointers and
    // changes nothing.
    prev->next = next;
    next->prev = prev;
    prev = next = this;
}

void RigidbodyDepthLink::InsertBefore(RigidbodyDepthLink& head)
{
    // Leaving the old list first lets one call move a link between buckets, and a link is never in
    // two lists at once.
    Unlink();
    // Inserting before the head of a circular list appends at the end: head, A becomes head, A, B.
    // The old tail must be read through head.prev before the last line overwrites it.
    prev = head.prev;
    next = &head;
    head.prev->next = this;
    head.prev = this;
}

// ---- module state

NxPhysicsSDK* GetPhysicsSDK() { return State().sdk; }
// Null before start-up, without an SDK, after CleanupPhysics and briefly during a scene reset, so
// callers test it each time.
NxScene* GetMainScene() { return State().mainScene; }
NxScene* GetInactiveScene() { return State().inactiveScene; }
NxControllerManager* GetControllerManager() { return State().controllers; }

void InitializePhysics()
{
    PhysicsModuleState& state = State();
    RegisterFieldRename("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
    NxPhysicsSDKDesc desc;
    desc.hwPageSize = 65536;
    desc.hwPageMax = 256;
    desc.hwConvexMax = 2048;
    desc.cookerThreadMask = 0;
    desc.flags = 0x80000000u;
    desc.gpuHeapSize = 128;
    desc.meshCacheSize = 0xFFFFFFFFu;
    state.sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &state.allocator, &state.errorStream, desc);
    if (state.sdk == nullptr)
        LogMessage("Couldn't load physics", 0, "", 0, 0x8011);
    if (!NxInitCooking(&state.errorStream))
        LogMessage("Couldn't load physics ", 0, "", 0, 0x8011);
    // Without an SDK the remaining services are still created below. The scene getters then give
    // null, and the manager's methods return early.
    if (state.sdk != nullptr)
    {
        // With asynchronous creation off, a kit mesh is complete when its create call returns.
        // CreatePhysicsMesh depends on this, since its stream is gone as soon as it returns.
        state.sdk->setParameter(NX_ASYNCHRONOUS_MESH_CREATION, 0);
        CreatePhysicsScenes();
        state.controllerAllocator = std::make_unique<ControllerManagerAllocator>();
        // The controller manager keeps using this allocator, which is why CleanupPhysics frees it
        // only after the manager.
        state.controllers = NxCreateControllerManager(state.controllerAllocator.get());
    }
    GetEngineCallbackLists().lists[kCallbacksSceneUnloaded].Add(&PhysicsManager::ResetSceneAfterLevelLoad);
    CreateRaycastService();
    CreatePhysicsModule();
}

void CleanupPhysics()
{
    PhysicsModuleState& state = State();
    GetEngineCallbackLists().lists[kCallbacksSceneUnloaded].Remove(&PhysicsManager::ResetSceneAfterLevelLoad);
    DestroyPhysicsModule();
    DestroyRaycastService();
    // What stands above this line is set up even without an SDK, so it is undone before the test.
    if (state.sdk == nullptr)
        return;
    std::vector<Object*> materials;
    // Kit materials have to be released while the main scene still exists; afterwards
    // ReleaseKitMaterial could only forget them.
    FindObjectsOfType(PhysicMaterial::kClassID, &materials, false);
    for (Object* object : materials)
        static_cast<PhysicMaterial*>(object)->ReleaseKitMaterial();
    if (PhysicsManager* manager = GetPhysicsManager())
        manager->UnregisterReportCallbacks();
    ReleaseClothScenes();
    // The controllers release their actors while the scenes still exist.
    NxReleaseControllerManager(state.controllers);
    state.controllers = nullptr;
    state.controllerAllocator.reset();
    // Releasing the SDK takes its scenes with it. The pointers are cleared right after, so later
    // releases of bodies, shapes and materials see that there is no scene left.
    state.sdk->release();
    state.sdk = nullptr;
    state.mainScene = nullptr;
    state.inactiveScene = nullptr;
    NxCloseCooking();
}

// ---- PhysicsManager

PhysicsManager::PhysicsManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    // The heads are list anchors and stand for no body. Loops over a bucket stop at the head, so
    // its null owner is never used.
    for (RigidbodyDepthLink& head : m_DepthBuckets)
        head.owner = nullptr;
    if (NxPhysicsSDK* sdk = GetPhysicsSDK())
    {
        sdk->setParameter(NX_SKIN_WIDTH, 0.01f);
        sdk->setParameter(NX_CONTINUOUS_CD, 1.0f);
        sdk->setParameter(NX_CCD_EPSILON, 0.01f);
        ApplyDefaultMaterial();
        RegisterReportCallbacks();
    }
    // The list is gathered once, so switching transform notifications later is a short loop over
    // class IDs.
    FindAllDerivedClasses(Collider::kClassID, m_ColliderClassIDs, true);
}

PhysicsManager::~PhysicsManager()
{
    // The report objects hold references to this manager's queues, so they must leave the scene
    // before the queues are destroyed.
    UnregisterReportCallbacks();
    // The links belong to bodies that can outlive the manager. Unlinking makes each point at
    // itself instead of at a head that no longer exists.
    for (RigidbodyDepthLink& head : m_DepthBuckets)
        while (head.IsLinked())
            head.next->Unlink();
}

void PhysicsManager::RegisterReportCallbacks()
{
    // Detaching first allows a repeated call: the old report objects leave the scene before new
    // ones replace them.
    UnregisterReportCallbacks();
    PhysicsModuleState& state = State();
    if (state.mainScene == nullptr)
        return;
    state.triggerReport = std::make_unique<TriggerMessage>(m_Triggers);
    state.contactReport = std::make_unique<ContactMessage>(m_Contacts);
    state.notify = std::make_unique<BrokenJointMessage>(m_JointBreaks);
    state.mainScene->setUserTriggerReport(state.triggerReport.get());
    state.mainScene->setUserContactReport(state.contactReport.get());
    state.mainScene->setUserNotify(state.notify.get());
}

void PhysicsManager::UnregisterReportCallbacks()
{
    PhysicsModuleState& state = State();
    // The scene has to drop its pointers before the objects are freed below. With the scene
    // already gone, only the objects are freed.
    if (state.mainScene != nullptr)
    {
        state.mainScene->setUserTriggerReport(nullptr);
        state.mainScene->setUserContactReport(nullptr);
        state.mainScene->setUserNotify(nullptr);
    }
    state.triggerReport.reset();
    state.contactReport.reset();
    state.notify.reset();
}

void PhysicsManager::AwakeAfterLoad(int awakeMode)
{
    (void)awakeMode;
    if (GetMainScene() == nullptr)
        return;
    // A freshly created scene knows only the built-in gravity and group flags, so
    // ResetSceneAfterLevelLoad also calls this method to bring the stored settings back.
    GetMainScene()->setGravity(ToNx(m_Gravity));
    ApplyLayerCollisionMatrix();
    // Another manager object, one not installed in the table, must not overwrite material 0.
    if (GetManagerFromTable(kPhysicsManager) == this)
        ApplyDefaultMaterial();
}

void PhysicsManager::Reset()
{
    GlobalGameManager::Reset();
    if (GetPhysicsSDK() == nullptr)
        return;
    m_Gravity = Vector3f(0.0f, -9.81f, 0.0f);
    // All ones let every layer collide with every other. Gravity and matrix change only in the
    // fields here; AwakeAfterLoad hands them to the scene.
    m_LayerCollisionMatrix.assign(32, 0xFFFFFFFFu);
    m_SolverIterationCount = 6;
    GetPhysicsSDK()->setParameter(NX_SKIN_WIDTH, 0.01f);
}

void PhysicsManager::SetGravity(const Vector3f& gravity)
{
    if (!FiniteParameter(gravity))
        return;
    m_Gravity = gravity;
    // Without a scene the value waits in the field until AwakeAfterLoad passes it on.
    if (GetMainScene() != nullptr)
        GetMainScene()->setGravity(ToNx(gravity));
}

void PhysicsManager::SetLayerCollisionMatrix(const std::vector<uint32_t>& matrix)
{
    m_LayerCollisionMatrix = matrix;
    ApplyLayerCollisionMatrix();
}

void PhysicsManager::SetDefaultMaterial(PhysicMaterial* material)
{
    m_DefaultMaterial = PPtr<PhysicMaterial>(material);
    ApplyDefaultMaterial();
}

void PhysicsManager::ApplyDefaultMaterial()
{
    // The resolved pointer is kept so that PhysicMaterial::ApplyToKit can tell whether it is the
    // default. It is refreshed even when there is no scene.
    m_CachedDefaultMaterial = m_DefaultMaterial.Get();
    if (GetMainScene() == nullptr)
        return;
    // A default material that has no kit material yet leaves index 0 at the plain values for now.
    // When it wakes, its ApplyToKit finds itself in the cache and copies its own values over.
    if (m_CachedDefaultMaterial != nullptr && m_CachedDefaultMaterial->GetKitMaterial() != nullptr)
        m_CachedDefaultMaterial->CopyToDefaultMaterial();
    else
        ApplyMaterialIndexZeroDefaults();
}

// Only the row of the smaller layer counts: entry j's bit i has no effect for j > i. A stored matrix
// shorter than 32 entries reads its missing rows as all ones.
void PhysicsManager::ApplyLayerCollisionMatrix()
{
    NxScene* scene = GetMainScene();
    if (scene == nullptr)
        return;
    // For example, row 2 with the value 0xFFFFFFF7 has bit 3 cleared, so layers 2 and 3 do not
    // collide, whatever bit 2 of row 3 says.
    for (int i = 0; i < 32; ++i)
    {
        const uint32_t row =
            i < static_cast<int>(m_LayerCollisionMatrix.size()) ? m_LayerCollisionMatrix[i] : 0xFFFFFFFFu;
        for (int j = i; j < 32; ++j)
            scene->setGroupCollisionFlag(static_cast<NxCollisionGroup>(i), static_cast<NxCollisionGroup>(j),
                                         ((row >> j) & 1u) != 0);
    }
}

void PhysicsManager::SetRigidbodyDepth(int depth, RigidbodyDepthLink& link)
{
    // The last bucket takes everything too deep, and within it bodies are no longer ordered by
    // depth. That is why the depth equal to its index already gives the error. Negative depths go
    // into bucket 0.
    if (depth >= kDepthBucketCount - 1)
    {
        ErrorString("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange");
        depth = kDepthBucketCount - 1;
    }
    link.InsertBefore(m_DepthBuckets[std::max(depth, 0)]);
}

void PhysicsManager::RemoveInterpolation(InterpolationRecord& record)
{
    // A record that is not in the list is ignored. Erasing shifts the later entries, so this must
    // not be called from inside a loop over the list.
    auto it = std::find(m_Interpolated.begin(), m_Interpolated.end(), &record);
    if (it != m_Interpolated.end())
        m_Interpolated.erase(it);
}

void PhysicsManager::SetColliderTransformNotifications(bool enabled)
{
    // The switch works on whole classes, so it silences all colliders of the scene at once. Each
    // call with false needs a matching call with true.
    if (HasNativeMessageTable())
        for (int32_t classID : m_ColliderClassIDs)
            GetNativeMessageTable().SetMessageCallbackEnabled(classID, kTransformChanged.messageID, enabled);
    m_ColliderNotifications = enabled;
}

void PhysicsManager::WritePoseBack(Rigidbody& body)
{
    // A sleeping body has not moved, so its transform is left alone, and so is that of a body
    // whose GetKinematicMoved is set.
    NxActor* actor = body.GetActor();
    if (actor == nullptr || actor->isSleeping() || body.GetKinematicMoved())
        return;
    GameObject* gameObject = body.GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    gameObject->GetTransform().SetPositionAndRotation(ToVector3f(actor->getGlobalPosition()),
                                                      ToQuaternionf(actor->getGlobalOrientationQuat()));
    // The velocity message goes only to objects whose wanted notifications contain this bit. Its
    // data points at a local variable, so a handler must copy the vector if it wants to keep it.
    if ((gameObject->GetWantedNotifications() & 0x20) != 0)
    {
        Vector3f velocity = ToVector3f(actor->getLinearVelocity());
        MessageData data;
        data.SetPointer(kMessageDataVector3, &velocity);
        gameObject->SendNativeMessage(kDidVelocityChange, data);
    }
}

// One fixed step: remember the old poses, simulate, write the new poses to the transforms, then
// send the queued messages. Handlers therefore see the transforms as they are after the step.
void PhysicsManager::FixedUpdate()
{
    NxScene* scene = GetMainScene();
    if (scene == nullptr)
        return;
    for (InterpolationRecord* record : m_Interpolated)
    {
        // Clearing this lets the body take part in InterpolateBodies again now that a new step
        // begins.
        record->skip = 0;
        // The start pose for blending is taken from the actor and not from the transform, which
        // may still show an interpolated pose.
        if (record->body->GetInterpolation() == 1 && record->body->GetActor() != nullptr)
        {
            record->previousPosition = ToVector3f(record->body->GetActor()->getGlobalPosition());
            record->previousRotation = ToQuaternionf(record->body->GetActor()->getGlobalOrientationQuat());
        }
    }
    GetInactiveScene()->flushCaches();
    // Simulate only starts the step. The blocking fetchResults below waits for its end, and poses
    // may be read only after that.
    scene->simulate(GetTimeManager().GetFixedDeltaTime());
    scene->flushStream();
    scene->fetchResults(NX_RIGID_BODY_FINISHED, true);

    SetColliderTransformNotifications(false);
    // Buckets run from shallow to deep, so a parent body is placed before the bodies nested in it.
    // The other way round, moving the parent would drag along children that already had their
    // final pose.
    for (RigidbodyDepthLink& head : m_DepthBuckets)
        for (RigidbodyDepthLink* link = head.next; link != &head;)
        {
            // The next link is read first, because the velocity message sent by WritePoseBack can
            // run code that moves this link to another bucket.
            RigidbodyDepthLink* next = link->next;
            WritePoseBack(*link->owner);
            link = next;
        }
    SetColliderTransformNotifications(true);
    // The messages go out only after notifications are on again, so a handler that moves a
    // collider is noticed as usual.
    ProcessReports();
}

void PhysicsManager::ProcessReports()
{
    const bool wasForbidden = IsImmediateDestroyForbidden();
    SetImmediateDestroyForbidden(true);

    for (const TriggerRecord& record : m_Triggers)
    {
        Collider* a = record.trigger;
        Collider* b = record.other;
        if (a == nullptr || b == nullptr)
            continue;
        // Any status other than leave or enter is delivered as a stay.
        const MessageIdentifier& message = record.status == NX_TRIGGER_ON_LEAVE
                                               ? kTriggerExit
                                               : (record.status == NX_TRIGGER_ON_ENTER ? kTriggerEnter : kTriggerStay);
        // Both receivers are settled before the first message, so a handler that changes a
        // collider's body does not alter who gets the rest of this record.
        Component* targetA = TriggerTarget(a);
        Component* targetB = TriggerTarget(b);
        SendCollider(*a, message, b);
        SendCollider(*targetB, message, a);
        // Example: trigger A without a body meets collider B on a child of body R. A gets B, and R
        // gets A. B itself hears of A only if it is a trigger too. When B and R share an object,
        // this extra message is left out, so the object is not told twice.
        if (targetB->GetGameObjectPtr() != b->GetGameObjectPtr() && b->GetIsTrigger())
            SendCollider(*b, message, a);
        if (targetA->GetGameObjectPtr() != a->GetGameObjectPtr())
            SendCollider(*targetA, message, b);
    }
    m_Triggers.clear();

    for (CollisionRecord& record : m_Contacts)
    {
        // One record can carry several flags at once; its messages then go out in this order, each
        // kind to both sides before the next.
        const struct
        {
            int flag;
            const MessageIdentifier* message;
        } kinds[] = {{NX_NOTIFY_ON_START_TOUCH, &kEnterContact},
                     {NX_NOTIFY_ON_END_TOUCH, &kExitContact},
                     {NX_NOTIFY_ON_TOUCH, &kStayContact}};
        for (const auto& kind : kinds)
        {
            if ((record.flags & kind.flag) == 0)
                continue;
            for (uint8_t side = 0; side < 2; ++side)
            {
                // Both sides receive the same record, and this field tells the handler which side
                // it is on, so it must be set before each send. The record lives only until the
                // queue is cleared.
                record.receiverSide = side;
                // The body receives the message if there is one, otherwise the actor's first
                // collider. A side with neither is skipped.
                Component* receiver = record.rigidbodies[side] != nullptr
                                          ? static_cast<Component*>(record.rigidbodies[side])
                                          : static_cast<Component*>(record.colliders[side]);
                if (receiver == nullptr)
                    continue;
                MessageData data;
                data.SetPointer(kMessageDataCollision, &record);
                receiver->SendNativeMessage(*kind.message, data);
            }
        }
    }
    m_Contacts.clear();

    for (const JointBreakRecord& record : m_JointBreaks)
    {
        // The joint is looked up by ID because it may have been destroyed since the step reported
        // it.
        auto* joint = static_cast<Component*>(PPtr<Object>(record.jointInstanceID).Get());
        if (joint == nullptr)
            continue;
        GameObject* gameObject = joint->GetGameObjectPtr();
        // An inactive object gets no message, but its broken joint is still destroyed below.
        if (gameObject != nullptr && gameObject->IsActive())
        {
            MessageData data;
            data.SetFloat(record.impulse);
            gameObject->SendNativeMessage(kJointBreak, data);
        }
        // The lookup is repeated because the message just sent ran handlers, after which the
        // earlier pointer may no longer name a living joint.
        joint = static_cast<Component*>(PPtr<Object>(record.jointInstanceID).Get());
        if (joint != nullptr && joint->GetGameObjectPtr() != nullptr)
        {
            // Immediate destruction is allowed for this one call and forbidden again before the
            // next record's handlers run.
            SetImmediateDestroyForbidden(false);
            DestroyObjectImmediate(joint, false);
            SetImmediateDestroyForbidden(true);
        }
    }
    m_JointBreaks.clear();

    // The earlier value is put back instead of a plain false, so a caller that had forbidden
    // destruction itself keeps its ban.
    SetImmediateDestroyForbidden(wasForbidden);
}

void PhysicsManager::InterpolateBodies()
{
    if (GetMainScene() == nullptr)
        return;
    // Poses shown between two steps are for display. If these handlers ran, the moved transforms
    // would be passed back to the kit as if someone had placed the bodies there.
    SetColliderTransformNotifications(false);
    if (HasNativeMessageTable())
        GetNativeMessageTable().SetMessageCallbackEnabled(Rigidbody::kClassID, kTransformChanged.messageID, false);
    TimeManager& time = GetTimeManager();
    // The time since the last fixed step, and its share of a step. With a fixed time of 1.0, a
    // frame time of 1.015 and a step of 0.02, d is 0.015 and t is 0.75. Only t is clamped;
    // extrapolation uses d as it is.
    const float d = static_cast<float>(time.GetFrameTime()) - static_cast<float>(time.GetFixedTime());
    float t = d / time.GetFixedDeltaTime();
    t = std::clamp(t, 0.0f, 1.0f);
    // This catches a NaN, as from 0 / 0 with a fixed step of 0. The clamp lets a NaN through, and
    // the negated comparison is true for it.
    if (!(t >= 0.0f))
        t = 0.0f;
    for (InterpolationRecord* record : m_Interpolated)
    {
        NxActor* actor = record->body->GetActor();
        // A record with skip set sits out until the next FixedUpdate clears it. Sleeping bodies
        // keep the pose they already have.
        if (record->skip != 0 || actor == nullptr || actor->isSleeping())
            continue;
        GameObject* gameObject = record->body->GetGameObjectPtr();
        if (gameObject == nullptr)
            continue;
        const Vector3f position = ToVector3f(actor->getGlobalPosition());
        const Quaternionf rotation = ToQuaternionf(actor->getGlobalOrientationQuat());
        // Mode 2 guesses ahead from the current velocities; mode 1 further down blends the last
        // two simulated poses. Other modes leave the transform alone.
        if (record->body->GetInterpolation() == 2)
        {
            const Vector3f w = ToVector3f(actor->getAngularVelocity());
            const float speed = Magnitude(w);
            Quaternionf step = Quaternionf::identity();
            // Below this speed the axis cannot be found by a sound division, so the body is taken
            // as not turning.
            if (speed > 1e-5f)
            {
                const Vector3f axis = w / speed;
                // A quaternion is built from half the angle. At 2 radians per second and d = 0.01
                // the half angle is 0.01, so the step turns the body by 0.02 radians.
                const float half = d * speed * 0.5f;
                const float s = std::sin(half);
                step = Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(half));
                // Rounding can leave the quaternion slightly off unit length, so it is normalised,
                // with identity as the way out of a division by almost zero.
                const float length = std::sqrt(Dot(step, step));
                step = length < 1e-5f ? Quaternionf::identity() : step / length;
            }
            // The angular velocity is given in world axes, so the step is multiplied from the
            // left, after the body's own rotation.
            gameObject->GetTransform().SetPositionAndRotation(position + d * ToVector3f(actor->getLinearVelocity()),
                                                              step * rotation);
        }
        else if (record->body->GetInterpolation() == 1)
        {
            // With t = 0.75, a previous x of 2 and a current x of 4 give 3.5. The shown pose thus
            // trails the simulation by up to one step, but never overshoots it.
            gameObject->GetTransform().SetPositionAndRotation(t * position + (1.0f - t) * record->previousPosition,
                                                              Slerp(record->previousRotation, rotation, t));
        }
    }
    SetColliderTransformNotifications(true);
    if (HasNativeMessageTable())
        GetNativeMessageTable().SetMessageCallbackEnabled(Rigidbody::kClassID, kTransformChanged.messageID, true);
}

void PhysicsManager::RestoreInterpolatedPoses()
{
    // Undoes the display poses by putting the actors' real poses back into the transforms. The
    // setter sends no notification, so nothing has to be switched off around this loop.
    for (InterpolationRecord* record : m_Interpolated)
    {
        NxActor* actor = record->body->GetActor();
        GameObject* gameObject = record->body->GetGameObjectPtr();
        if (actor == nullptr || actor->isSleeping() || gameObject == nullptr)
            continue;
        gameObject->GetTransform().SetPositionAndRotationWithoutNotification(
            ToVector3f(actor->getGlobalPosition()), ToQuaternionf(actor->getGlobalOrientationQuat()));
    }
}

void PhysicsManager::SimulatePaused()
{
    NxScene* scene = GetMainScene();
    if (scene == nullptr)
        return;
    // A step of zero length moves nothing, so no poses are written back; it lets the kit finish
    // pending work and deliver reports, which are then sent as after a normal step.
    scene->simulate(0);
    scene->flushCaches();
    scene->flushStream();
    scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
    ProcessReports();
}

void PhysicsManager::ResetSceneAfterLevelLoad()
{
    PhysicsModuleState& state = State();
    NxScene* scene = state.mainScene;
    // The scene is replaced only when it is completely empty, since releasing it would destroy
    // actors, shapes and joints that live objects still point to.
    if (state.sdk == nullptr || scene == nullptr || scene->getNbActors() != 0 || scene->getNbStaticShapes() != 0 ||
        scene->getNbJoints() != 0)
        return;
    struct Saved
    {
        PhysicMaterial* material;
        NxMaterialDesc desc;
    };
    std::vector<Saved> saved;
    std::vector<Object*> materials;
    FindObjectsOfType(PhysicMaterial::kClassID, &materials, false);
    for (Object* object : materials)
    {
        auto* material = static_cast<PhysicMaterial*>(object);
        if (material->GetKitMaterial() == nullptr)
            continue;
        Saved& s = saved.emplace_back();
        s.material = material;
        // The description must be copied out before the release on the next line, as the kit
        // material does not exist afterwards.
        material->GetKitMaterial()->saveToDesc(s.desc);
        material->ReleaseKitMaterial();
    }
    PhysicsManager* manager = GetPhysicsManager();
    if (manager != nullptr)
        manager->UnregisterReportCallbacks();
    // By now the materials are released and the report objects detached, so nothing of the engine
    // still refers to the old scene.
    state.sdk->releaseScene(*scene);
    state.mainScene = nullptr;
    CreatePhysicsScenes();
    if (manager != nullptr)
        manager->RegisterReportCallbacks();
    for (Saved& s : saved)
    {
        NxMaterial* kit = state.mainScene->createMaterial(s.desc);
        if (kit == nullptr)
            ErrorString(std::string("Invalid physics material ") + s.material->GetName());
        // The new scene may give a different index, so it is stored again. If creation failed, the
        // index becomes 0, the default material, and the wake-up below tries once more to create
        // one.
        s.material->SetKitMaterial(kit, kit != nullptr ? kit->getMaterialIndex() : 0);
        s.material->AwakeAfterLoad(kDefaultAwakeFromLoad);
    }
    // The manager comes last: copying the default material into index 0 needs that material's new
    // kit material to exist.
    if (manager != nullptr)
        manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
}

template <class TransferFunction>
void PhysicsManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    TransformSerializeDetail::Vector3Field gravity{m_Gravity};
    transfer.Transfer(gravity, "m_Gravity", 0x800 | 0x200000);
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial", 0x800);
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    // The SDK holds these settings; without one they read into nothing and write as 1.
    struct Setting
    {
        const char* name;
        NxParameter parameter;
        int kind; // 0 negated, 1 squared, 2 as is
    };
    // The kind says how a stored value differs from the kit's. A bounce threshold of 2 is -2 in
    // the kit, a sleep velocity of 0.15 is 0.0225, and a maximum angular velocity of 7 stays 7.
    const Setting settings[] = {{"m_BounceThreshold", NX_BOUNCE_THRESHOLD, 0},
                                {"m_SleepVelocity", NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, 1},
                                {"m_SleepAngularVelocity", NX_DEFAULT_SLEEP_ANG_VEL_SQUARED, 1},
                                {"m_MaxAngularVelocity", NX_MAX_ANGULAR_VELOCITY, 2},
                                {"m_MinPenetrationForPenalty", NX_SKIN_WIDTH, 2}};
    for (const Setting& setting : settings)
    {
        float value = 1.0f;
        if (sdk != nullptr)
        {
            // The current setting is converted to its stored form first, so writing gives what the
            // SDK really uses. After reading, the inverse conversion puts the value back, and the
            // two must stay in step.
            const float stored = sdk->getParameter(setting.parameter);
            value = setting.kind == 0 ? -stored : (setting.kind == 1 ? std::sqrt(stored) : stored);
        }
        transfer.Transfer(value, setting.name);
        if (transfer.IsReading() && sdk != nullptr)
            sdk->setParameter(setting.parameter,
                              setting.kind == 0 ? -value : (setting.kind == 1 ? value * value : value));
    }
    transfer.Transfer(m_SolverIterationCount, "m_SolverIterationCount");
    // Loaded values are forced into range: 0 becomes 1 and 250 becomes 100.
    if (transfer.IsReading())
        m_SolverIterationCount = std::clamp(m_SolverIterationCount, 1, 100);
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix");
}

VORNA_REGISTER_CLASS(PhysicsManager, GlobalGameManager, kConcrete, .init = &InitializePhysics,
                     .cleanup = &CleanupPhysics)

VORNA_MANAGER_CHECKED_GETTER(PhysicsManager, kPhysicsManager)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(PhysicsManager)

void PhysicsHookRestoreInterpolatedPoses()
{
    if (PhysicsManager* manager = GetPhysicsManager())
        manager->RestoreInterpolatedPoses();
}
void PhysicsHookFixedUpdate()
{
    if (PhysicsManager* manager = GetPhysicsManager())
        manager->FixedUpdate();
}
void PhysicsHookInterpolateBodies()
{
    if (PhysicsManager* manager = GetPhysicsManager())
        manager->InterpolateBodies();
}
void PhysicsHookSimulatePaused()
{
    if (PhysicsManager* manager = GetPhysicsManager())
        manager->SimulatePaused();
}
// The skinned cloths' pass of a rendered frame: the visible renderers holding a cloth are skinned into their
// cloth outputs (which hands them to their cloths), each cloth scene steps as a job by the frame's time, the
// results are written back into those outputs and copied into the renderers' skin buffers for drawing.
// The scenes step by the smoothed frame time, gravity and accelerations scaled to the fixed step.
void PhysicsHookClothStep()
{
    // Without a time manager there is no step length, so the whole pass is left out.
    TimeManager* time = GetTimeManagerPtr();
    if (time == nullptr)
        return;
    std::vector<SkinnedMeshRenderer*> skinned;
    // With no cloth to step the list stays empty, and the copy at the end has no renderers to work
    // on.
    if (HasClothsToStep())
        SkinVisibleRenderers(0, &skinned);
    // The order is fixed: the scenes step as jobs, FinishClothScenes collects their results, and
    // only then may the vertices be copied for drawing.
    StepClothScenes(time->GetDeltaTime(), time->GetFixedDeltaTime());
    FinishClothScenes();
    CopyClothVerticesToBuffers(skinned);
}

// PhysicsManager (ClassID 55, manager slot 9): the project-wide physics settings, and the module-wide kit
// state (SDK, main scene, inactive-body scene) that exists from class start-up on. It steps the main
// scene in the fixed-step loop, writes poses back parents first, interpolates between steps and turns the
// kit's trigger, contact and joint-break reports into native messages sent after the step. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Managers/GameManager.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/PPtr.h"

class NxPhysicsSDK;
class NxScene;
class Rigidbody;
class Collider;
class PhysicMaterial;
class Object;

// One contact-pair report: the data of "OnCollisionEnter", "OnCollisionStay" and "OnCollisionExit"
// (message parameter 100004).
struct CollisionRecord
{
    struct Contact
    {
        Collider* colliders[2] = {nullptr, nullptr}; // null when the kit marked the shape deleted
        Vector3f point;
        Vector3f normal;
    };
    int32_t flags = 0;        // 2 touch started, 4 touch ended, 8 still touching
    uint8_t receiverSide = 0; // 0 while delivered to the first body, 1 to the second
    Rigidbody* rigidbodies[2] = {nullptr, nullptr};
    Collider* colliders[2] = {nullptr, nullptr};
    Vector3f sumNormalForce;
    Vector3f sumFrictionForce;
    Vector3f relativeVelocity; // first actor's minus the second's
    std::vector<Contact> contacts;
};

struct TriggerRecord
{
    int32_t status = 0; // the kit's trigger status: 1 enter, 2 leave, other values stay
    Collider* trigger = nullptr;
    Collider* other = nullptr;
};

struct JointBreakRecord
{
    float impulse = 0;
    int32_t jointInstanceID = 0; // 0 when the kit joint had no component
};

// A body that interpolates or extrapolates between fixed steps.
struct InterpolationRecord
{
    Vector3f previousPosition;
    Quaternionf previousRotation;
    Rigidbody* body = nullptr;
    int32_t skip = 1; // 1: leave the body alone until the next fixed step
};

// A rigid body's place in a depth bucket (an intrusive circular list; a lone node points at itself).
struct RigidbodyDepthLink
{
    RigidbodyDepthLink* prev = this;
    RigidbodyDepthLink* next = this;
    Rigidbody* owner = nullptr;
    bool IsLinked() const { return next != this; }
    void Unlink();
    void InsertBefore(RigidbodyDepthLink& head);
    RigidbodyDepthLink() = default;
    RigidbodyDepthLink(const RigidbodyDepthLink&) = delete;
    RigidbodyDepthLink& operator=(const RigidbodyDepthLink&) = delete;
    ~RigidbodyDepthLink() { Unlink(); }
};

// The contact-report actor group of a GameObject's supported-messages mask: 2 with an "OnCollisionStay"
// receiver (bit 0), else 1 with "OnCollisionEnter" or "OnCollisionExit" receivers (bit 1), else 0.
inline int ContactReportGroup(int32_t mask) { return (mask & 1) != 0 ? 2 : ((mask & 2) != 0 ? 1 : 0); }

// Module-wide kit handles; null when absent (no SDK: every physics operation does nothing).
NxPhysicsSDK* GetPhysicsSDK();
NxScene* GetMainScene();
NxScene* GetInactiveScene();

// PhysicsManager's class start-up and shut-down steps.
void InitializePhysics();
void CleanupPhysics();

class PhysicsManager : public GlobalGameManager
{
public:
    static constexpr int kClassID = 55;
    static constexpr int kDepthBucketCount = 64;

    PhysicsManager(MemoryLabel label, ObjectCreationMode mode);
    ~PhysicsManager() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The player-loop steps.
    void FixedUpdate();
    void ProcessReports();
    void InterpolateBodies();
    void RestoreInterpolatedPoses();
    void SimulatePaused();
    // After a level's old objects are destroyed: a fresh main scene when the old one is empty.
    static void ResetSceneAfterLevelLoad();

    const Vector3f& GetGravity() const { return m_Gravity; }
    void SetGravity(const Vector3f& gravity);
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    // Acts on trigger shapes built or switched to trigger afterwards.
    void SetRaycastsHitTriggers(bool hit) { m_RaycastsHitTriggers = hit; }
    bool GetColliderNotificationsEnabled() const { return m_ColliderNotifications; }
    int GetSolverIterationCount() const { return m_SolverIterationCount; }
    const std::vector<uint32_t>& GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }
    void SetLayerCollisionMatrix(const std::vector<uint32_t>& matrix);
    void SetDefaultMaterial(PhysicMaterial* material);
    // The resolved default material (cached at each apply), or null.
    PhysicMaterial* GetCachedDefaultMaterial() const { return m_CachedDefaultMaterial; }
    void ApplyDefaultMaterial();
    void ApplyLayerCollisionMatrix();
    void SetRigidbodyDepth(int depth, RigidbodyDepthLink& link);
    void AddInterpolation(InterpolationRecord& record) { m_Interpolated.push_back(&record); }
    void RemoveInterpolation(InterpolationRecord& record);
    void SetColliderTransformNotifications(bool enabled);

    // The queues the kit's callbacks fill during fetchResults.
    std::vector<TriggerRecord>& GetTriggerQueue() { return m_Triggers; }
    std::vector<CollisionRecord>& GetContactQueue() { return m_Contacts; }
    std::vector<JointBreakRecord>& GetJointBreakQueue() { return m_JointBreaks; }

    void RegisterReportCallbacks();
    void UnregisterReportCallbacks();

    static void RegisterClass();

private:
    void WritePoseBack(Rigidbody& body);

    Vector3f m_Gravity{0.0f, -9.81f, 0.0f};
    bool m_RaycastsHitTriggers = true;
    bool m_ColliderNotifications = true;
    PPtr<PhysicMaterial> m_DefaultMaterial;
    PhysicMaterial* m_CachedDefaultMaterial = nullptr;
    std::vector<TriggerRecord> m_Triggers;
    std::vector<CollisionRecord> m_Contacts;
    std::vector<JointBreakRecord> m_JointBreaks;
    int32_t m_SolverIterationCount = 6;
    std::vector<int32_t> m_ColliderClassIDs;
    std::vector<InterpolationRecord*> m_Interpolated; // not owned; in the order added
    RigidbodyDepthLink m_DepthBuckets[kDepthBucketCount];
    std::vector<uint32_t> m_LayerCollisionMatrix = std::vector<uint32_t>(32, 0xFFFFFFFFu);
};

void RegisterClass_PhysicsManager();
// Slot 9, or null when the slot is empty or holds another class.
class NxControllerManager;
// The one character-controller manager; null before InitializePhysics and after CleanupPhysics.
NxControllerManager* GetControllerManager();
PhysicsManager* GetPhysicsManager();

// The five player-loop hooks; each does nothing without a physics manager.
void PhysicsHookRestoreInterpolatedPoses();
void PhysicsHookFixedUpdate();
void PhysicsHookInterpolateBodies();
void PhysicsHookSimulatePaused();
void PhysicsHookClothStep();

// Rigidbody (ClassID 54): makes a GameObject a dynamic or kinematic body. It owns one kit actor (user data:
// the Rigidbody) in the main scene while the GameObject is active and in the inactive-body scene otherwise;
// the colliders of the GameObject and of children without a body of their own put their shapes on it.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "Runtime/GameObjects/Component.h"
#include "Runtime/GameObjects/RootMotionData.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Physics/PhysicsManager.h"

class NxActor;

class Rigidbody : public Component
{
public:
    static constexpr int kClassID = 54;

    Rigidbody(MemoryLabel label, ObjectCreationMode mode);
    ~Rigidbody() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    void SetWantedNotifications(int32_t mask) override;
    void Deactivate(DeactivateOperation operation) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Nothing when the actor exists in the scene that matches active already.
    void CreateActor(bool active);
    void PushTransformPose();
    void UpdateMassDistribution();

    void SetMass(float mass);
    float GetMass() const;
    void SetDrag(float drag);
    void SetAngularDrag(float drag);
    void SetIsKinematic(bool kinematic);
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetUseGravity(bool useGravity);
    bool GetUseGravity() const { return m_UseGravity; }
    // Bits 1..6 are the kit's frozen motions; other bits are dropped.
    void SetConstraints(int32_t constraints);
    int32_t GetConstraints() const { return m_Constraints; }
    void SetCollisionDetectionMode(int32_t mode);
    int32_t GetCollisionDetectionMode() const { return m_CollisionDetection; }
    // 0 none, 1 interpolate, 2 extrapolate.
    void SetInterpolation(uint8_t mode);
    uint8_t GetInterpolation() const { return m_Interpolate; }

    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    Vector3f GetVelocity() const;
    void SetVelocity(const Vector3f& velocity);
    Vector3f GetAngularVelocity() const;
    void SetAngularVelocity(const Vector3f& velocity);
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();
    // mode: the script API's ForceMode, handed to the kit unchanged. Ignored for a kinematic body.
    void AddForce(const Vector3f& force, int mode);
    void AddRelativeForce(const Vector3f& force, int mode);
    void AddTorque(const Vector3f& torque, int mode);
    void AddRelativeTorque(const Vector3f& torque, int mode);
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    void MovePosition(const Vector3f& position);
    void MoveRotation(const Quaternionf& rotation);

    NxActor* GetActor() const { return m_Actor; }
    bool IsInMainScene() const { return m_InMainScene; }
    int32_t GetKinematicMoved() const { return m_KinematicMoved; }
    const InterpolationRecord* GetInterpolationRecord() const { return m_InterpolationRecord.get(); }

    // "OnTransformChanged" (the change mask) and "OnAnimatorMoveBuiltin" (the root-motion record).
    void TransformChanged(int changeMask);
    void RootMotion(RootMotionData& record);

    static void RegisterClass();
    static void InitializeClass();

private:
    // Releases the actor; with recreate, the colliders that were on it build their shapes again elsewhere.
    void ReleaseActor(bool recreateShapes);
    void UpdateInterpolationRegistration();
    void RefileDepth();

    RigidbodyDepthLink m_DepthLink;
    NxActor* m_Actor = nullptr; // owned by its scene; released in ReleaseActor
    float m_Mass = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.05f;
    bool m_InMainScene = false;
    bool m_AutomaticMassDistribution = true;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    int32_t m_Constraints = 0;
    int32_t m_CollisionDetection = 0;
    int32_t m_AppliedCollisionDetection = 0;
    uint8_t m_Interpolate = 0;
    int32_t m_KinematicMoved = 0;
    std::unique_ptr<InterpolationRecord> m_InterpolationRecord;
};

void RegisterClass_Rigidbody();

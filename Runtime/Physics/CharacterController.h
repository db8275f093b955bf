// CharacterController (ClassID 143, a Collider): an upright capsule moved by the kit's character controller,
// sliding along what it meets, climbing steps and stopping at its slope limit; reports "OnControllerColliderHit"
// for each shape met by a move, moves its Transform to the result and keeps the last flags and velocity. The
// animator's root motion ("OnAnimatorMoveBuiltin") drives it, with gravity. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Physics/Collider.h"

class NxController;
struct RootMotionData;

// One shape met during a move.
struct ControllerHitRecord
{
    Collider* collider = nullptr;
    Vector3f point;
    Vector3f normal;
    Vector3f moveDirection;
    float moveLength = 0;
};

class CharacterController;
// Makes the script object a hit message carries (the script bridge's ControllerColliderHit). Until one is
// installed, moves send no hit messages. May return null (then no message is sent for that hit).
using ControllerHitConverter = void* (*)(CharacterController& controller, const ControllerHitRecord& hit);
void SetControllerHitConverter(ControllerHitConverter converter);

class CharacterController : public Collider
{
public:
    static constexpr int kClassID = 143;
    // Collision flags of a move.
    static constexpr uint32_t kCollidedSides = 1, kCollidedAbove = 2, kCollidedBelow = 4;

    CharacterController(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode) {}
    ~CharacterController() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    void ResetFromContext() override;

    void SetIsTrigger(bool trigger) override;
    AABB GetBounds() override;
    void Create(const Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    void Cleanup() override;
    void TransformChanged(int changeMask) override;

    // Returns the collision flags; 0 without a kit controller. A non-finite motion is refused (logged).
    uint32_t Move(const Vector3f& motion);
    void SetRadius(float radius);
    void SetHeight(float height);
    void SetDetectCollisions(bool detect);
    // The animator's root motion: gravity into the vertical speed, the move, the rotation.
    void RootMotion(RootMotionData& data);

    uint32_t GetCollisionFlags() const { return m_CollisionFlags; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    float GetVerticalSpeed() const { return m_VerticalSpeed; }
    bool IsGrounded() const { return (m_CollisionFlags & kCollidedBelow) != 0; }
    NxController* GetKitController() const { return m_Controller; }
    // The kit's capsule radius and height between the caps from the lossy scale (each at least 1e-5).
    void GetCapsuleSize(float& radius, float& height) const;

    float m_MinMoveDistance = 0;
    float m_SkinWidth = 0.08f;
    float m_SlopeLimit = 45;
    float m_StepOffset = 0.3f;
    float m_Height = 2.0f;
    float m_Radius = 0.3f;
    Vector3f m_Center{0, 0, 0};

    static void RegisterClass();
    static void InitializeClass();

private:
    Vector3f WorldCentre() const;

    NxController* m_Controller = nullptr; // owned through the controller manager
    bool m_DetectCollisions = true;
    float m_VerticalSpeed = 0;
    Vector3f m_Velocity{0, 0, 0};
    uint32_t m_CollisionFlags = 0;
};

void RegisterClass_CharacterController();

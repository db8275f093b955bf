// Rigidbody2D (ClassID 50): makes a GameObject a dynamic or kinematic body of the 2D world. It owns one
// Box2D body (user data: the Rigidbody2D) while its GameObject is active; the colliders of the GameObject
// and of descendants without a body of their own put their fixtures on it. The manager writes the body's
// pose back into the Transform after each fixed step and interpolates it between steps. Main thread only.
#pragma once

#include <cstdint>

#include "Platform/Physics2D/Box2DAdapter.h"
#include "Runtime/GameObjects/Component.h"
#include "Runtime/GameObjects/RootMotionData.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

class GameObject;
class Rigidbody2D;

// An intrusive link of the manager's depth and interpolation lists; a lone link points at itself.
struct Rigidbody2DLink
{
    Rigidbody2DLink* prev = this;
    Rigidbody2DLink* next = this;
    Rigidbody2D* owner = nullptr;
    bool IsLinked() const { return next != this; }
    void Unlink()
    {
        prev->next = next;
        next->prev = prev;
        prev = next = this;
    }
    // Inserts right after the list head.
    void InsertAfter(Rigidbody2DLink& head)
    {
        Unlink();
        prev = &head;
        next = head.next;
        head.next->prev = this;
        head.next = this;
    }
    Rigidbody2DLink() = default;
    Rigidbody2DLink(const Rigidbody2DLink&) = delete;
    Rigidbody2DLink& operator=(const Rigidbody2DLink&) = delete;
    ~Rigidbody2DLink() { Unlink(); }
};

struct Pose2D
{
    Vector3f position;
    Quaternionf rotation;
};

class Rigidbody2D : public Component
{
public:
    static constexpr int kClassID = 50;
    enum Interpolation : uint8_t
    {
        kNoInterpolation = 0,
        kInterpolate = 1,
        kExtrapolate = 2
    };

    Rigidbody2D(MemoryLabel label, ObjectCreationMode mode);
    ~Rigidbody2D() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    // Destroys the body; the colliders on it move to the next body up or to the ground body.
    void Deactivate(DeactivateOperation operation) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Component::Transfer(transfer);
        transfer.Transfer(m_Mass, "m_Mass");
        transfer.Transfer(m_LinearDrag, "m_LinearDrag");
        transfer.Transfer(m_AngularDrag, "m_AngularDrag");
        transfer.Transfer(m_GravityScale, "m_GravityScale");
        transfer.Transfer(m_FixedAngle, "m_FixedAngle");
        transfer.Transfer(m_IsKinematic, "m_IsKinematic");
        transfer.Transfer(m_Interpolate, "m_Interpolate");
        transfer.Transfer(m_SleepingMode, "m_SleepingMode");
        transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
        transfer.Align();
    }
    static void RegisterClass();
    static void InitializeClass();

    // Nothing when the body exists.
    void CreateBody();
    void RecreateOwnColliders();
    void RecreateJoints();
    // Recomputes the body's mass data: the mass is m_Mass, the fixtures (triggers left out) give the
    // centre of mass and the shape of the inertia. Nothing for a missing or non-dynamic body.
    void ApplyMassRule();

    void SetMass(float mass);
    void SetLinearDrag(float drag);
    void SetAngularDrag(float drag);
    void SetGravityScale(float scale);
    void SetIsKinematic(bool kinematic);
    void SetFixedAngle(bool fixedAngle);
    void SetSleepingMode(uint8_t mode);
    void SetCollisionDetection(uint8_t mode);
    void SetInterpolation(uint8_t mode) { m_Interpolate = mode <= kExtrapolate ? mode : uint8_t{kNoInterpolation}; }

    Vector2f GetVelocity() const;
    void SetVelocity(const Vector2f& velocity);
    // Degrees per second.
    float GetAngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    void AddForce(const Vector2f& force);
    // Turns the body to the angle (radians) within one fixed step.
    void MoveRotation(float angle);
    void FinishMoveRotation();
    bool IsSleeping() const;
    bool IsBodyActive() const;
    void Sleep();
    void WakeUp();
    void ResetInvalidBody();

    // "OnTransformChanged" with its change mask.
    void TransformChanged(int mask);
    // "OnAnimatorMoveBuiltin": a kinematic body is placed at its position plus the delta, turned to the
    // record's z angle; a dynamic body keeps the gravity weight's share of gravity and of its own vertical
    // velocity, takes the rest of the motion as velocity and turns within one step. Marks the record consumed.
    void ApplyRootMotion(RootMotionData& record);

    b2Body* GetBody() const { return m_Body; }
    bool HasPendingRotationMove() const { return m_RotationMovePending; }

    float m_Mass = 1.0f;
    float m_LinearDrag = 0.0f;
    float m_AngularDrag = 0.05f;
    float m_GravityScale = 1.0f;
    bool m_FixedAngle = false;
    bool m_IsKinematic = false;
    uint8_t m_Interpolate = kNoInterpolation;
    uint8_t m_SleepingMode = 1;
    uint8_t m_CollisionDetection = 0;

    // Owned by the manager's fixed step and interpolation.
    Rigidbody2DLink m_DepthLink;
    Rigidbody2DLink m_InterpolationLink;
    Pose2D m_PreviousPose;
    Pose2D m_WrittenPose;
    Pose2D m_CurrentPose;
    bool m_Writing = false;
    bool m_HasPreviousPose = false;

private:
    b2Body* m_Body = nullptr;
    float m_SavedAngularVelocity = 0.0f;
    bool m_RotationMovePending = false;
};

// The first Rigidbody2D (exact class) other than the ignored one on an active GameObject, on the
// GameObject first, then on each ancestor, nearest first. With requireBody only one that has a body.
Rigidbody2D* FindRigidbody2DInParents(GameObject& gameObject, const Rigidbody2D* ignored, bool requireBody = false);

// A shape's mass properties at density 1 in body coordinates: mass (its area), centroid and rotational
// inertia about the centroid. Edges, chains, degenerate and non-finite shapes give all zeros.
struct ShapeMass2D
{
    double mass = 0.0, centreX = 0.0, centreY = 0.0, inertia = 0.0;
};
ShapeMass2D ShapeMassAtUnitDensity(const b2Shape& shape);

// The inertia to hand the kit (which wants it about the body origin) for an inertia about the centre of
// mass: always above mass x |centre|^2 in single precision, so the kit's own subtraction stays positive;
// 0 (no rotation) when the centre is too far for single precision.
float KitInertiaAboutOrigin(float inertiaAboutCentre, float mass, const b2Vec2& centre);

// The angle about z of a rotation: 2 atan2(z, w).
float ZAngleOf(const Quaternionf& q);

void RegisterClass_Rigidbody2D();

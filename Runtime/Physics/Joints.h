// Joint (ClassID 57, abstract) and its kinds FixedJoint (138), HingeJoint (59) and SpringJoint (145): a kit
// joint between the GameObject's Rigidbody and a connected body (or the world), with its anchors and axis
// turned into the two actor-local frames, break limits and the collision switch. The kit joint lives in the
// main scene; a break clears it and the manager sends "OnJointBreak". Main thread only.
#pragma once

#include "Runtime/GameObjects/Component.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/PPtr.h"

class NxJoint;
struct NxJointDesc;
class Rigidbody;

// Spring values; also the wheel's suspension spring.
struct JointSpring
{
    float spring = 0;
    float damper = 0;
    float targetPosition = 0;
    static const char* GetTypeString() { return "JointSpring"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(spring, "spring", 0x800);
        transfer.Transfer(damper, "damper", 0x800);
        transfer.Transfer(targetPosition, "targetPosition", 0x800);
    }
};

// Angles in degrees; the hardness values are not serialized and stay 0.
struct JointLimits
{
    float min = 0;
    float minBounce = 0;
    float minHardness = 0;
    float max = 0;
    float maxBounce = 0;
    float maxHardness = 0;
    static const char* GetTypeString() { return "JointLimits"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(min, "min", 0x800);
        transfer.Transfer(max, "max", 0x800);
        transfer.Transfer(minBounce, "minBounce", 0x800);
        transfer.Transfer(maxBounce, "maxBounce", 0x800);
    }
};

// targetVelocity in degrees per second.
struct JointMotor
{
    float targetVelocity = 0;
    float force = 0;
    int32_t freeSpin = 0;
    static const char* GetTypeString() { return "JointMotor"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(targetVelocity, "targetVelocity", 0x800);
        transfer.Transfer(force, "force", 0);
        transfer.Transfer(freeSpin, "freeSpin", 0x100);
    }
};

// A limit with its own spring: limit in degrees for an angle, a distance for the linear limit.
struct SoftJointLimit
{
    float limit = 0;
    float bounciness = 0;
    float spring = 0;
    float damper = 0;
    static const char* GetTypeString() { return "SoftJointLimit"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(limit, "limit", 0x800);
        transfer.Transfer(bounciness, "bounciness", 0x800);
        transfer.Transfer(spring, "spring", 0x800);
        transfer.Transfer(damper, "damper", 0x800);
    }
};

// mode: bit 0 towards the target position or rotation, bit 1 towards the target velocity.
struct JointDrive
{
    int32_t mode = 0;
    float positionSpring = 0;
    float positionDamper = 0;
    float maximumForce = 3.4028235e38f;
    static const char* GetTypeString() { return "JointDrive"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(mode, "mode", 0x800);
        transfer.Transfer(positionSpring, "positionSpring", 0x800);
        transfer.Transfer(positionDamper, "positionDamper", 0x800);
        transfer.Transfer(maximumForce, "maximumForce", 0x800);
    }
};

class Joint : public Component
{
public:
    static constexpr int kClassID = 57;
    // ApplyChanges flags.
    static constexpr int kChangedAxes = 1, kChangedAnchors = 2;

    Joint(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    ~Joint() override;
    int VirtualGetClassID() const override { return kClassID; }
    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;

    // Non-finite vectors are refused (logged; the value stays).
    virtual void SetAxis(const Vector3f& axis);
    virtual void SetAnchor(const Vector3f& anchor);
    virtual void SetConnectedAnchor(const Vector3f& anchor);
    virtual void SetAutoConfigureConnectedAnchor(bool value);
    virtual void SetEnableCollision(bool value) { m_EnableCollision = value; }
    // World anchor, axis and normal.
    virtual void CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const;
    virtual void Create() = 0;
    virtual void ApplyChanges(int flags) = 0;
    void Cleanup();

    // Take effect at the next Create. A NaN break limit counts as unbreakable.
    void SetConnectedBody(PPtr<Rigidbody> body) { m_ConnectedBody = body; }
    void SetBreakForce(float force) { m_BreakForce = force; }
    void SetBreakTorque(float torque) { m_BreakTorque = torque; }

    const Vector3f& GetAxis() const { return m_Axis; }
    const Vector3f& GetAnchor() const { return m_Anchor; }
    const Vector3f& GetConnectedAnchor() const { return m_ConnectedAnchor; }
    bool GetAutoConfigureConnectedAnchor() const { return m_AutoConfigureConnectedAnchor; }
    bool GetEnableCollision() const { return m_EnableCollision; }
    PPtr<Rigidbody> GetConnectedBody() const { return m_ConnectedBody; }
    float GetBreakForce() const { return m_BreakForce; }
    float GetBreakTorque() const { return m_BreakTorque; }
    // The live kit joint, or null; the manager's break report clears it (the kit then releases the joint).
    NxJoint* GetKitJoint() const { return m_Joint; }
    void ForgetBrokenKitJoint() { m_Joint = nullptr; }

    static void RegisterClass();

protected:
    template <class TransferFunction>
    void TransferHead(TransferFunction& transfer, bool withAxis);
    template <class TransferFunction>
    void TransferTail(TransferFunction& transfer);

    // The common steps around a kind's descriptor: read back a simulating joint first (ReadBack), then
    // FinalizeCreate and CommitDescriptor after the kind's own members.
    void ReadBack(NxJointDesc& desc) const;
    void FinalizeCreate(NxJointDesc& desc, bool swap);
    void CommitDescriptor(const NxJointDesc& desc);
    // The common ApplyChanges over a default descriptor of the kind; swap: the own frame is the second.
    void ApplyChangesTo(NxJointDesc& desc, int flags, bool swap = false);
    void SetupFrames(NxJointDesc& desc, int flags);
    Vector3f GetConnectedAnchorWorld();
    // The connected body when it exists, is not the own body and its GameObject is active; else null.
    Rigidbody* ActiveConnectedBody() const;
    Rigidbody* OwnBody() const;

    NxJoint* m_Joint = nullptr; // owned by the main scene; released in Cleanup
    bool m_AutoConfigureConnectedAnchor = true;
    Vector3f m_Anchor{0, 0, 0};
    Vector3f m_ConnectedAnchor{0, 0, 0};
    Vector3f m_Axis{1, 0, 0};
    bool m_FramesSet = false;
    float m_BreakForce = INFINITY;
    float m_BreakTorque = INFINITY;
    bool m_EnableCollision = false;
    PPtr<Rigidbody> m_ConnectedBody;
};

class FixedJoint : public Joint
{
public:
    static constexpr int kClassID = 138;
    using Joint::Joint;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Create() override;
    void ApplyChanges(int flags) override;
    void SetEnableCollision(bool value) override;
    static void RegisterClass();
};

class HingeJoint : public Joint
{
public:
    static constexpr int kClassID = 59;
    using Joint::Joint;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Create() override;
    void ApplyChanges(int flags) override;
    void SetEnableCollision(bool value) override;
    static void RegisterClass();

    JointLimits m_Limits;
    JointSpring m_Spring;
    JointMotor m_Motor;
    bool m_UseLimits = false;
    bool m_UseMotor = false;
    bool m_UseSpring = false;
};

class SpringJoint : public Joint
{
public:
    static constexpr int kClassID = 145;
    using Joint::Joint;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;
    void Create() override;
    void ApplyChanges(int flags) override;
    void SetEnableCollision(bool value) override;
    static void RegisterClass();

    float m_MinDistance = 0;
    float m_MaxDistance = 0.5f;
    float m_Spring = 2.0f;
    float m_Damper = 0.2f;
};

class CharacterJoint : public Joint
{
public:
    static constexpr int kClassID = 144;
    using Joint::Joint;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;
    // The Joint check, then twist limits into -180..180 and swing limits into 0..180.
    void CheckConsistency() override;
    void CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const override;
    void Create() override;
    void ApplyChanges(int flags) override;
    void SetEnableCollision(bool value) override;
    virtual void SetSwingAxis(const Vector3f& axis);
    static void RegisterClass();

    // Not serialized; nothing sets the drive mode, so the drives stay off.
    uint8_t m_RotationDriveMode = 0;
    Quaternionf m_RotationAtCreation;
    Vector3f m_TargetAngularVelocity{0, 0, 0};
    mutable Quaternionf m_FrameRotation; // written by CalculateWorldFrame
    Vector3f m_SwingAxis{0, 1, 0};
    float m_DriveSpring = 50, m_DriveDamper = 5, m_DriveMaximumForce = 20;
    SoftJointLimit m_LowTwistLimit;
    SoftJointLimit m_HighTwistLimit;
    SoftJointLimit m_Swing1Limit;
    SoftJointLimit m_Swing2Limit;
};

class ConfigurableJoint : public Joint
{
public:
    static constexpr int kClassID = 153;
    using Joint::Joint;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;
    void CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const override;
    void Create() override;
    void ApplyChanges(int flags) override;
    void SetEnableCollision(bool value) override;
    virtual void SetSecondaryAxis(const Vector3f& axis);
    static void RegisterClass();

    // Motions: 0 locked, 1 limited, 2 free (other values make the kit refuse the joint).
    int32_t m_XMotion = 2, m_YMotion = 2, m_ZMotion = 2;
    int32_t m_AngularXMotion = 2, m_AngularYMotion = 2, m_AngularZMotion = 2;
    SoftJointLimit m_LinearLimit;
    SoftJointLimit m_LowAngularXLimit, m_HighAngularXLimit;
    SoftJointLimit m_AngularYLimit, m_AngularZLimit;
    JointDrive m_XDrive, m_YDrive, m_ZDrive;
    JointDrive m_AngularYZDrive, m_AngularXDrive, m_SlerpDrive;
    int32_t m_ProjectionMode = 0;
    float m_ProjectionDistance = 0.1f;
    float m_ProjectionAngle = 5;
    int32_t m_RotationDriveMode = 0;
    bool m_ConfiguredInWorldSpace = false;
    bool m_SwapBodies = false;
    Vector3f m_TargetPosition{0, 0, 0};
    Quaternionf m_TargetRotation;
    Vector3f m_TargetVelocity{0, 0, 0};
    Vector3f m_TargetAngularVelocity{0, 0, 0};
    Vector3f m_SecondaryAxis{0, 1, 0};
};

void RegisterClass_Joint();
void RegisterClass_CharacterJoint();
void RegisterClass_ConfigurableJoint();
void RegisterClass_FixedJoint();
void RegisterClass_HingeJoint();
void RegisterClass_SpringJoint();

// WheelCollider (ClassID 146, a Collider): a vehicle wheel on the kit's wheel shape, carried by the
// Rigidbody on its GameObject or a parent (none: no shape, with an error). Its suspension spring and the two
// tire friction curves go to the shape; later changes reach the live shape. Main thread only.
#pragma once

#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Joints.h"

// A tire force curve; the values of the kit's own curve at construction.
struct WheelFrictionCurve
{
    float extremumSlip = 1;
    float extremumValue = 0.02f;
    float asymptoteSlip = 2;
    float asymptoteValue = 0.01f;
    float stiffnessFactor = 1000000;
    static const char* GetTypeString() { return "WheelFrictionCurve"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(extremumSlip, "extremumSlip", 0x800);
        transfer.Transfer(extremumValue, "extremumValue", 0x800);
        transfer.Transfer(asymptoteSlip, "asymptoteSlip", 0x800);
        transfer.Transfer(asymptoteValue, "asymptoteValue", 0x800);
        transfer.Transfer(stiffnessFactor, "stiffnessFactor", 0x800);
    }
};

class WheelCollider : public Collider
{
public:
    static constexpr int kClassID = 146;
    WheelCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    void ResetFromContext() override;

    bool SupportsMaterial() const override { return false; }
    void Create(const Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    bool GetRelativeToParentPositionAndRotation(Transform& transform, Transform& anchor, NxMat34& out) override;
    void FetchPoseFromTransform() override;
    void TransformChanged(int changeMask) override;

    // Each stores a changed value and hands it to the live shape, waking its actor. Non-finite values are
    // refused (logged).
    void SetCenter(const Vector3f& center);
    void SetRadius(float radius);
    void SetSuspensionDistance(float distance);
    void SetSuspensionSpring(const JointSpring& spring);
    void SetForwardFriction(const WheelFrictionCurve& curve);
    void SetSidewaysFriction(const WheelFrictionCurve& curve);
    // Stored as at least 1e-5.
    void SetMass(float mass);

    // |value x the lossy scale's y|, at least 1e-5.
    float GetGlobalRadius() const;
    float GetGlobalSuspensionDistance() const;

    Vector3f m_Center{0, 0, 0};
    float m_Radius = 1;
    float m_SuspensionDistance = 0.1f;
    JointSpring m_SuspensionSpring{1, 0, 0};
    float m_Mass = 1;
    WheelFrictionCurve m_ForwardFriction;
    WheelFrictionCurve m_SidewaysFriction;

    static void RegisterClass();

private:
    void WakeActor();
};

void RegisterClass_WheelCollider();

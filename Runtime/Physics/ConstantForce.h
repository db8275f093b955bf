// ConstantForce (ClassID 75, a Behaviour): pushes its GameObject's Rigidbody on every fixed step with a
// world force, a force in the body's frame, a world torque and a torque in the body's frame. It is in the
// fixed-update list while enabled and active. Main thread only.
#pragma once

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Math/Vector3.h"

class ConstantForce : public Behaviour
{
public:
    static constexpr int kClassID = 75;
    ConstantForce(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), m_FixedUpdateNode(this) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;

    // The four vectors as continuous forces, in order; without a Rigidbody an error each step.
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    Vector3f m_Force;
    Vector3f m_RelativeForce;
    Vector3f m_Torque;
    Vector3f m_RelativeTorque;

    static void RegisterClass();

private:
    BehaviourListNode m_FixedUpdateNode;
};

void RegisterClass_ConstantForce();

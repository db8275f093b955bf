// The constant force's fixed step and its serialized vectors.
#include "Runtime/Physics/ConstantForce.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Transform/Transform.h"

void ConstantForce::Reset()
{
    Behaviour::Reset();
    m_Force = m_RelativeForce = m_Torque = m_RelativeTorque = Vector3f(0.0f, 0.0f, 0.0f);
}

void ConstantForce::FixedUpdate()
{
    // The body is looked up on each step and not cached, so a Rigidbody added or removed between
    // steps is noticed at the next one.
    GameObject* gameObject = GetGameObjectPtr();
    auto* body = gameObject != nullptr
                     ? static_cast<Rigidbody*>(gameObject->QueryComponentByClassID(Rigidbody::kClassID))
                     : nullptr;
    if (body == nullptr)
    {
        LogMessage("ConstantForce requires a Rigidbody component, but non is present.", 0, "", 0, LogModeError,
                   GetInstanceID());
        return;
    }
    // The world vectors and the body-frame vectors go through different calls. If the body is
    // turned 90 degrees, m_Force keeps its world direction while m_RelativeForce turns with the
    // body.
    body->AddForce(m_Force, 0);
    body->AddRelativeForce(m_RelativeForce, 0);
    body->AddTorque(m_Torque, 0);
    body->AddRelativeTorque(m_RelativeTorque, 0);
}

// Links the same node that RemoveFromManager unlinks, so the two calls must stay paired on
// m_FixedUpdateNode.
void ConstantForce::AddToManager() { GetFixedBehaviourManager().LinkBehaviour(m_FixedUpdateNode, 0); }

void ConstantForce::RemoveFromManager() { GetFixedBehaviourManager().UnlinkBehaviour(m_FixedUpdateNode); }

template <class TransferFunction>
void ConstantForce::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    // The list order is the order of the serialized fields, and the names are their keys. The
    // pairs hold pointers so that the loop reaches the members themselves, not copies of them.
    for (auto [value, name] : {std::pair{&m_Force, "m_Force"}, std::pair{&m_RelativeForce, "m_RelativeForce"},
                               std::pair{&m_Torque, "m_Torque"}, std::pair{&m_RelativeTorque, "m_RelativeTorque"}})
    {
        TransformSerializeDetail::Vector3Field field{*value};
        transfer.Transfer(field, name, 0x200000);
    }
}

VORNA_REGISTER_CLASS(ConstantForce, Behaviour, kConcrete)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(ConstantForce)

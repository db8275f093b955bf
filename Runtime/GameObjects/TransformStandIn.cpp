// Stand-in Transform: parent and child links and local values only; no world matrices, no messages.
#include "Runtime/GameObjects/TransformStandIn.h"

#include <algorithm>

#include "Runtime/GameObjects/GameObject.h"

Transform::Transform(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode), m_LocalScale(1, 1, 1) {}

Transform::~Transform()
{
    for (Transform* child : m_Children)
        if (child->m_Father == this)
            child->m_Father = nullptr;
    if (m_Father != nullptr)
    {
        auto& siblings = m_Father->m_Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void Transform::Reset()
{
    Component::Reset();
    m_LocalPosition = Vector3f(0, 0, 0);
    m_LocalRotation = Quaternionf();
    m_LocalScale = Vector3f(1, 1, 1);
}

void Transform::RemoveFromParent()
{
    if (m_Father == nullptr)
        return;
    auto& siblings = m_Father->m_Children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_Father = nullptr;
}

bool Transform::SetParent(Transform* parent)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActivating())
        return false;
    for (Transform* walk = parent; walk != nullptr; walk = walk->m_Father)
        if (walk == this)
            return false;
    RemoveFromParent();
    if (parent != nullptr)
    {
        parent->m_Children.push_back(this);
        m_Father = parent;
    }
    AddPendingChange(kParentingChanged);
    if (gameObject != nullptr)
        gameObject->RecheckActivation();
    return true;
}

void Transform::RegisterClass()
{
    // Registration runs in ClassID order: the base record must exist first.
    if (GetClassRecord(Component::kClassID) == nullptr)
        Component::RegisterClass();
    ::RegisterClass(kClassID, Component::kClassID, "Transform", sizeof(Transform), ProduceObject<Transform>, false);
}

void RegisterClass_Transform()
{
    RegisterClassCallbacks(Transform::kClassID, Transform::RegisterClass, nullptr, nullptr, nullptr);
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(Transform)

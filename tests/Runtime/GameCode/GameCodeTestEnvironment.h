// The test process's classes (engine classes plus a recording behaviour and a referencing component),
// a virtual clock, and helpers to make GameObjects.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Transform/Transform.h"

class TimeManager;
class DelayedCallManager;

// Every recorded call, in order.
std::vector<std::string>& TestCalls();

// Joins the Update and Late managers under its execution order and records its calls.
class RecordingBehaviour : public Behaviour
{
public:
    static constexpr int kClassID = 233;
    RecordingBehaviour(MemoryLabel label, ObjectCreationMode mode);
    int VirtualGetClassID() const override { return kClassID; }
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void AwakeAfterLoad(int awakeMode) override;

    std::string label;
    int executionOrder = 0;
    std::function<void(RecordingBehaviour&)> onUpdate;
    BehaviourListNode updateNode;
    BehaviourListNode lateNode;
    BehaviourListNode fixedNode;
};

// A component with references to other objects and a value; its awake records what it sees.
class ReferencingComponent : public Component
{
public:
    static constexpr int kClassID = 234;
    ReferencingComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void AwakeAfterLoad(int awakeMode) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Component::Transfer(transfer);
        transfer.Transfer(value, "m_Value");
        transfer.Transfer(sibling, "m_Sibling");
        transfer.Transfer(asset, "m_Asset");
    }
    int32_t value = 0;
    PPtr<Object> sibling;
    PPtr<Object> asset;
    // Filled by the awake: the value the referenced sibling holds at that time, or -1.
    int32_t siblingValueAtAwake = -1;
    int awakeCount = 0;
};

// A named asset: one value, named.
class TestAsset : public Object
{
public:
    static constexpr int kClassID = 235;
    TestAsset(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    const char* GetName() const override { return name.c_str(); }
    void SetName(const char* n) override { name = n; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "m_Name");
        transfer.Align();
        transfer.Transfer(value, "m_Value");
    }
    std::string name;
    int32_t value = 0;
};

// A rectangle transform that records the awake modes it was given and the world pose at each.
class RecordingRectTransform : public Transform
{
public:
    static constexpr int kClassID = 224;
    RecordingRectTransform(MemoryLabel label, ObjectCreationMode mode) : Transform(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void AwakeAfterLoad(int awakeMode) override
    {
        Transform::AwakeAfterLoad(awakeMode);
        awakes.push_back(awakeMode);
        positionsAtAwake.push_back(GetPosition());
    }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Transform::Transfer(transfer);
    }
    std::vector<int> awakes;
    std::vector<Vector3f> positionsAtAwake;
};

// The virtual monotonic clock's reading in seconds.
double& VirtualNow();

GameObject* NewGameObject(const std::string& name, bool active = true);
template <class T>
T* AddTestComponent(GameObject& go)
{
    std::string error;
    return static_cast<T*>(AddComponentUnchecked(go, T::kClassID, nullptr, nullptr, &error));
}
void DestroyHierarchy(GameObject* go);

// Fresh time and delayed-call managers in their slots (deleted by ResetManagers or at exit).
TimeManager& ResetManagers();

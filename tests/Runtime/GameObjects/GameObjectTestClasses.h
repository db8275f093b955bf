// Component classes for the GameObject tests: recorders of awake, deactivate and message calls, and
// small fixtures in the shape of the collider, script-behaviour and UI-transform classes.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "Runtime/GameObjects/Component.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/Transform/Transform.h"

// Every recorded call, in order.
std::vector<std::string>& TestEvents();
// Log texts printed while the environment numbered the messages and built the table.
const std::string& StartupLogText();

class RecorderComponent : public Component
{
public:
    static constexpr int kClassID = 230;
    RecorderComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    void AwakeAfterLoad(int mode) override;
    void Deactivate(DeactivateOperation operation) override;
    void WillDestroyComponent() override;
    int32_t GetWantedNotifications() const override { return wanted; }
    void SetWantedNotifications(int32_t mask) override;

    std::string label;
    int32_t wanted = 0;
    // Deactivate starts a new walk at the own GameObject.
    bool reenterOnDeactivate = false;
};

// Adds one RecorderComponent to its GameObject when it receives "OnDidModifyMesh".
class AdderComponent : public Component
{
public:
    static constexpr int kClassID = 231;
    AdderComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    bool added = false;
};

// Registers "OnTransformChanged" with a float parameter: the table refuses it.
class WrongParameterComponent : public Component
{
public:
    static constexpr int kClassID = 232;
    WrongParameterComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
};

class TestCollider : public Component
{
public:
    static constexpr int kClassID = 56;
    TestCollider(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
};

class TestMeshCollider : public TestCollider
{
public:
    static constexpr int kClassID = 64;
    TestMeshCollider(MemoryLabel label, ObjectCreationMode mode) : TestCollider(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
};

// Components numbered at and above the built-in ClassID range: one with a handler of its own, and a mesh
// collider that only inherits its bases' handlers.
class HighIDRecorderComponent : public Component
{
public:
    static constexpr int kClassID = kClassIDCount;
    HighIDRecorderComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
};

class HighIDMeshCollider : public TestMeshCollider
{
public:
    static constexpr int kClassID = kClassIDCount + 64;
    HighIDMeshCollider(MemoryLabel label, ObjectCreationMode mode) : TestMeshCollider(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
};

// A script behaviour: the general handler calls the "methods" it has, skipping option-4 messages
// while disabled.
class TestScriptBehaviour : public Component
{
public:
    static constexpr int kClassID = 114;
    TestScriptBehaviour(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    std::set<std::string> methods;
    bool enabled = true;
};

class TestRectTransform : public Transform
{
public:
    static constexpr int kClassID = 224;
    TestRectTransform(MemoryLabel label, ObjectCreationMode mode) : Transform(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    void SetAnchoredPositionFromLocal(const Vector2f& p) override { anchored = p; }
    Vector2f anchored;
};

// Helpers.
template <class T>
T* NewComponent(const std::string& label = std::string())
{
    T* c = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    c->Reset();
    if constexpr (std::is_same_v<T, RecorderComponent>)
        c->label = label;
    return c;
}
// A GameObject named `name`, reset, awoken, with a Transform (entry 0); active unless told otherwise.
GameObject* NewGameObject(const std::string& name, bool active = true);
// Destroys GameObjects with their components (children first through the hierarchy).
void DestroyAll(std::initializer_list<GameObject*> roots);

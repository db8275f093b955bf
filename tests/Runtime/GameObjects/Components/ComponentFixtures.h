// Fixture classes for the component tests: one recording component class per ClassID of the engine
// classes the requirement table names and a UI transform (script components: tests/Runtime/Mono/Bridge).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Runtime/GameObjects/Component.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Transform/Transform.h"

// Every recorded call, in order: "deactivate <class> <kind>", "willdestroy <class>".
std::vector<std::string>& FixtureEvents();

class FixtureComponent : public Component
{
public:
    FixtureComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    void Deactivate(DeactivateOperation operation) override;
    void WillDestroyComponent() override;
    // Run by Deactivate and WillDestroyComponent when set (may destroy things).
    std::function<void(FixtureComponent&)> onDeactivate;
    std::function<void(FixtureComponent&)> onWillDestroy;
    bool enabled = true;
};

// ConstantForce (75) records "broadcast <GameObject name>" for "OnDidModifyMesh", then runs this.
std::function<void(FixtureComponent&)>& BroadcastHandler();

template <int ID>
class Fixture : public FixtureComponent
{
public:
    static constexpr int kClassID = ID;
    Fixture(MemoryLabel label, ObjectCreationMode mode) : FixtureComponent(label, mode) {}
    int VirtualGetClassID() const override { return ID; }
};

class FixtureRectTransform : public Transform
{
public:
    static constexpr int kClassID = 224;
    FixtureRectTransform(MemoryLabel label, ObjectCreationMode mode) : Transform(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
};

// A reset, named, awoken GameObject (active unless told otherwise) with only the listed components,
// attached without checks.
GameObject* MakeGameObject(const char* name, std::initializer_list<int> classIDs, bool active = true);
// The ClassIDs of the component list, in order.
std::vector<int> ComponentClassIDs(GameObject& gameObject);
int LiveObjectCount();
// The environment's registries torn down and built again from the same classes, with the fixture's Canvas
// (ClassID 223 under Behaviour) or without it; the component requirement table is left as it was.
void RebuildFixtureRegistry(bool withCanvas);

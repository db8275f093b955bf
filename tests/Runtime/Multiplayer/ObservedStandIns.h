// Components standing in for the rigid body and the legacy animation, under their engine class ids (the
// physics and animation modules are not part of this executable), with the physics slot and the animation
// network provider over them.
#pragma once

#include "Runtime/GameObjects/Component.h"
#include "Runtime/Interfaces/IPhysics.h"

#include <array>
#include <cstdint>
#include <vector>

class BodyStandIn : public Component
{
public:
    static constexpr int kClassID = 54;
    BodyStandIn(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    static void RegisterClass();
    RigidbodyState state{};
    int sets = 0; // how often the physics slot set the state
};

// One (enabled, weight, time) per state.
struct AnimationStateValues
{
    bool enabled = false;
    float weight = 0.0f;
    float time = 0.0f;
};

class AnimationStandIn : public Component
{
public:
    static constexpr int kClassID = 111;
    AnimationStandIn(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    static void RegisterClass();
    std::vector<AnimationStateValues> states;
    int reads = 0; // how often the provider was handed states
};

void RegisterClass_BodyStandIn();
void RegisterClass_AnimationStandIn();
// Installs the physics slot and the animation provider over the stand-ins; the destructor removes them.
class ObservedKindServices
{
public:
    ObservedKindServices();
    ~ObservedKindServices();
};

// The physics tests' class tree: the engine's physics classes and a
// component that records the physics messages it receives; scene builders and a fixed-step driver.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Transform/Transform.h"

// Records "<message> <other object's name>" for trigger messages and "<message> side <n>" for collision
// messages. Its wanted notifications are what the test sets (1: stay, 2: enter and exit).
class MessageRecorder : public Component
{
public:
    static constexpr int kClassID = 120;
    MessageRecorder(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    int32_t GetWantedNotifications() const override { return wanted; }
    static void RegisterClass();
    static void InitializeClass();

    int32_t wanted = 0;
    std::vector<std::string> messages;
    std::vector<CollisionRecord> records;
    std::vector<float> breakAmounts; // of "OnJointBreak"
};

class PhysicsTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An active GameObject with a Transform at the position; named for the message records.
    GameObject* MakeObject(const char* name, const Vector3f& position, Transform* parent = nullptr);
    BoxCollider* AddBox(GameObject* gameObject, const Vector3f& size, bool trigger = false);
    Rigidbody* AddBody(GameObject* gameObject);
    // A new component of the class, Reset and set up by prepare (if given) before it joins the GameObject.
    template <class T, class Prepare>
    T* AddComponent(GameObject* gameObject, Prepare prepare)
    {
        auto* component = static_cast<T*>(CreateResetObject(T::kClassID));
        prepare(*component);
        gameObject->AddComponentInternal(component);
        return component;
    }
    template <class T>
    T* AddComponent(GameObject* gameObject)
    {
        return AddComponent<T>(gameObject, [](T&) {});
    }
    static Object* CreateResetObject(int classID);
    // The messages with runs of the same message folded into one.
    static std::vector<std::string> Collapse(const std::vector<std::string>& messages);
    MessageRecorder* AddRecorder(GameObject* gameObject, int32_t wanted = 0);
    // A static floor whose top face is at y = 0.
    GameObject* MakeFloor(uint32_t layer = 0);
    void FixedSteps(int count);
    // After one fixed step from rest at (0, 10, 0) with nothing but gravity: the Transform one step lower,
    // not turned.
    static void ExpectOneStepOfFreeFall(GameObject& gameObject, const std::string& label);

    PhysicsManager* manager = nullptr;
    std::vector<GameObject*> objects;
};

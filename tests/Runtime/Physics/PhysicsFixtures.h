// The physics tests' class tree: the engine's physics classes, a box collider of the tests' own and a
// component that records the physics messages it receives; scene builders and a fixed-step driver.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Transform/Transform.h"

// A box of m_Size (scaled by the Transform) centred on its Transform.
class TestBoxCollider : public Collider
{
public:
    static constexpr int kClassID = 65;
    TestBoxCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    void Create(const Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override {}
    void TransformChanged(int changeMask) override;
    void SetIsTriggerForTest(bool trigger) { m_IsTrigger = trigger; }
    static void RegisterClass();

    Vector3f m_Size{1.0f, 1.0f, 1.0f};
};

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
};

class PhysicsTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An active GameObject with a Transform at the position; named for the message records.
    GameObject* MakeObject(const char* name, const Vector3f& position, Transform* parent = nullptr);
    TestBoxCollider* AddBox(GameObject* gameObject, const Vector3f& size, bool trigger = false);
    Rigidbody* AddBody(GameObject* gameObject);
    MessageRecorder* AddRecorder(GameObject* gameObject, int32_t wanted = 0);
    // A static floor whose top face is at y = 0.
    GameObject* MakeFloor(uint32_t layer = 0);
    void FixedSteps(int count);

    PhysicsManager* manager = nullptr;
    std::vector<GameObject*> objects;
};

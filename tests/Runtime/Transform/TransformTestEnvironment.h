// The Transform tests' classes: a listener recording the hierarchy messages, a rectangle transform
// recording its hooks, and helpers to build hierarchies.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Transform/Transform.h"

// "<GameObject> <message> [mask]" for every message a listener received, in order.
std::vector<std::string>& Heard();
// Called with each line as it is heard, while the message is being handled; empty by default.
std::function<void(const std::string&)>& OnHeard();

class ListenerComponent : public Component
{
public:
    static constexpr int kClassID = 233;
    ListenerComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    void AwakeAfterLoad(int awakeMode) override
    {
        Component::AwakeAfterLoad(awakeMode);
        if (onAwake)
            onAwake(awakeMode);
    }
    void Deactivate(DeactivateOperation operation) override
    {
        if (onDeactivate)
            onDeactivate();
        Component::Deactivate(operation);
    }
    std::function<void(int)> onAwake;
    std::function<void()> onDeactivate;
};

class TestRectTransform : public Transform
{
public:
    static constexpr int kClassID = 224;
    TestRectTransform(MemoryLabel label, ObjectCreationMode mode) : Transform(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    void AwakeAfterLoad(int awakeMode) override
    {
        Transform::AwakeAfterLoad(awakeMode);
        awakes.push_back(awakeMode);
    }
    void RecordWorldRect(Vector3f& worldPosition, Vector2f& rectState) override
    {
        worldPosition = GetPosition();
        rectState = Vector2f(7, 8);
        ++records;
    }
    void RestoreWorldRect(const Vector3f& worldPosition, const Vector2f& rectState) override
    {
        restoredPosition = worldPosition;
        restoredState = rectState;
        ++restores;
    }
    std::vector<int> awakes;
    int records = 0;
    int restores = 0;
    Vector3f restoredPosition;
    Vector2f restoredState;
};

// An active GameObject with a Transform, optionally a listener, under an optional parent (local pose kept).
GameObject* MakeObject(const std::string& name, Transform* parent = nullptr, bool listen = false);
// A GameObject with a TestRectTransform instead.
GameObject* MakeRectObject(const std::string& name);
void Destroy(GameObject* go);

inline void ExpectNear(const Vector3f& a, const Vector3f& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Clears the heard messages before each test and destroys the hierarchies a test made after it.
class TransformTestBase : public ::testing::Test
{
protected:
    void SetUp() override { Heard().clear(); }
    void TearDown() override
    {
        OnHeard() = nullptr;
        // By id, and only what is still a root: a test may have put one root under another.
        for (GameObject* go : roots)
            ids.push_back(go->GetInstanceID());
        for (int id : ids)
            if (auto* go = static_cast<GameObject*>(FindObjectByInstanceID(id)))
                if (go->GetTransformPtr() == nullptr || go->GetTransformPtr()->GetParent() == nullptr)
                    Destroy(go);
    }
    GameObject* Root(const std::string& name, bool listen = false)
    {
        GameObject* go = MakeObject(name, nullptr, listen);
        roots.push_back(go);
        return go;
    }
    std::vector<GameObject*> roots;
    std::vector<int> ids;
};

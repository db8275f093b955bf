// The camera tests' class tree and scene: game objects with a Transform and a camera, and render textures,
// deleted again after each test; a camera services table that records what the camera passes ask of the
// renderer scene and the render loop.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Interfaces/CameraServices.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Transform/Transform.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/GameObjectTestSupport.h"
#include "tests/support/LogCapture.h"

// What the recording camera services saw: "cull <id>", "loop <id>", "rebuild", "removals", "membership", in
// call order; the
// hooks run inside the scene cull and the render loop.
struct CameraServicesRecord
{
    std::vector<std::string> calls;
    void (*onCull)(Camera& camera) = nullptr;
    void (*onLoop)(Camera& camera) = nullptr;
};

inline CameraServicesRecord& GetCameraServicesRecord()
{
    static CameraServicesRecord record;
    return record;
}

// The camera passes through the render manager (as the player's render step reaches them); the scene steps
// and the render loop are recorded.
inline void InstallRecordingCameraServices()
{
    static CameraServices table = []
    {
        CameraServices t{};
        FillCameraRenderingServices(t);
        t.UpdateRendererSceneMembership = [] { GetCameraServicesRecord().calls.push_back("membership"); };
        t.RebuildOcclusionIfDirty = [] { GetCameraServicesRecord().calls.push_back("rebuild"); };
        t.ApplyPendingRendererRemovals = [] { GetCameraServicesRecord().calls.push_back("removals"); };
        t.CullCameraScene = [](Camera& camera, CullResults&)
        {
            GetCameraServicesRecord().calls.push_back("cull " + std::to_string(camera.GetInstanceID()));
            if (GetCameraServicesRecord().onCull != nullptr)
                GetCameraServicesRecord().onCull(camera);
        };
        t.DoRenderLoop = [](Camera& camera, CullResults&)
        {
            GetCameraServicesRecord().calls.push_back("loop " + std::to_string(camera.GetInstanceID()));
            if (GetCameraServicesRecord().onLoop != nullptr)
                GetCameraServicesRecord().onLoop(camera);
        };
        return t;
    }();
    InstallCameraServices(&table);
}

class CameraTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterCameraClasses({}); }
    // The camera's class tree and the extra classes of a test suite, then the message tables.
    static void RegisterCameraClasses(std::initializer_list<void (*)()> extra)
    {
        LogCapture quiet;
        ClassRegistryBuilder builder;
        builder.Engine({RegisterClass_GameObject, RegisterClass_Component, RegisterClass_Transform,
                        RegisterClass_Behaviour, RegisterClass_NamedObject, RegisterClass_Texture,
                        RegisterClass_RenderTexture, RegisterClass_Camera});
        builder.Engine(extra);
        FinishWithMessageTables(builder);
    }
    static void TearDownTestSuite()
    {
        ClassRegistryBuilder::Teardown();
        FreeMessageHandler();
    }

    void SetUp() override
    {
        // A fresh manager: the 128 x 128 window and empty lists.
        RenderManager::Destroy();
        RenderManager::Create();
        InstallRecordingCameraServices();
        GetCameraServicesRecord() = CameraServicesRecord();
    }
    void TearDown() override
    {
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            if (Object* object = FindObjectByInstanceID(*it))
                DestroyObjectImmediate(object, true);
        m_Made.clear();
        RenderManager::Destroy();
        GetCameraServicesRecord() = CameraServicesRecord();
        InstallCameraServices(nullptr);
    }

    static void SetWindow(float width, float height) { GetRenderManager().SetWindowRect(Rectf(0, 0, width, height)); }

    // An active game object at the pose with an enabled camera, reset and awake.
    Camera* MakeCamera(const Vector3f& position = Vector3f(0, 0, 0), const Quaternionf& rotation = Quaternionf())
    {
        GameObject* go = static_cast<GameObject*>(
            CreateObjectOfClass(GameObject::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Made.push_back(go->GetInstanceID());
        go->Reset();
        go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        go->Activate();
        std::string error;
        AddComponentUnchecked(*go, Transform::kClassID, nullptr, nullptr, &error);
        go->GetTransform().SetPositionAndRotation(position, rotation);
        return static_cast<Camera*>(AddComponentUnchecked(*go, Camera::kClassID, nullptr, nullptr, &error));
    }

    // A reset object of the class, destroyed with the fixture.
    template <class T>
    T* MakeObject()
    {
        auto* object = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Made.push_back(object->GetInstanceID());
        object->Reset();
        return object;
    }

    RenderTexture* MakeRenderTexture(int width, int height)
    {
        auto* texture = MakeObject<RenderTexture>();
        texture->SetWidth(width);
        texture->SetHeight(height);
        return texture;
    }

    std::vector<int32_t> m_Made;
};

inline void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance = 0.001f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

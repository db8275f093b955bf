// The canvas tests' world: the engine's class list with its message tables, a render manager whose window is
// the screen, and builders of game objects with rectangle transforms, canvases and canvas renderers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/ClassRegistration/RegisterAllClasses.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/DestroyAllObjects.h"
#include "tests/support/DestroyGameObjects.h"
#include "tests/support/GameObjectTestSupport.h"

namespace ui_test
{
template <class T>
T* Create()
{
    auto* object = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    object->Reset();
    return object;
}

inline void StartUIWorld(float screenWidth, float screenHeight)
{
    ClassRegistryBuilder builder(ClassRegistryBuilder::kFromEngineList);
    builder.Engine({RegisterAllClasses});
    FinishWithMessageTables(builder);
    GetGlobalManagerTable().InitClassIDs();
    RenderManager::Destroy();
    RenderManager::Create();
    GetRenderManager().SetWindowRect(Rectf(0, 0, screenWidth, screenHeight));
}

// The scene's game objects are destroyed as the engine does (canvases leave their manager and delete their
// meshes, renderers their mask materials) before whatever is left is deleted.
inline void StopUIWorld()
{
    DestroyAllRootGameObjects();
    DestroyAllObjects();
    RenderManager::Destroy();
    ClassRegistryBuilder::Teardown();
    FreeMessageHandler();
}

// An active game object with a rectangle transform, under the parent when one is given.
inline RectTransform* NewRect(RectTransform* parent = nullptr, const char* name = "rect")
{
    auto* go = Create<GameObject>();
    go->SetName(name);
    go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    go->Activate();
    go->AddComponentInternal(Create<RectTransform>());
    auto* rect = static_cast<RectTransform*>(go->GetTransformPtr());
    if (parent != nullptr)
        rect->SetParent(parent, kLocalPositionStays);
    return rect;
}

template <class T>
T* AddTo(RectTransform* rect)
{
    std::string error;
    auto* component = static_cast<T*>(AddComponentUnchecked(*rect->GetGameObjectPtr(), T::kClassID, nullptr, nullptr, &error));
    EXPECT_NE(component, nullptr) << error;
    return component;
}

inline void ExpectRect(const Rectf& actual, const Rectf& expected, const std::string& what, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what << " x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what << " y";
    EXPECT_NEAR(actual.width, expected.width, tolerance) << what << " width";
    EXPECT_NEAR(actual.height, expected.height, tolerance) << what << " height";
}

inline void ExpectVector(const Vector3f& a, const Vector3f& b, const std::string& what, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what << " x";
    EXPECT_NEAR(a.y, b.y, tolerance) << what << " y";
    EXPECT_NEAR(a.z, b.z, tolerance) << what << " z";
}

class UIWorldTest : public ::testing::Test
{
protected:
    void SetUp() override { StartUIWorld(1136, 640); }
    void TearDown() override { StopUIWorld(); }
};
} // namespace ui_test

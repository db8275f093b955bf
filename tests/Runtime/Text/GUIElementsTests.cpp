// The legacy GUI elements: a GUI texture's screen rectangle and the GUI layer's hit test over the element
// registry (z order, layers, edges, enabling and destruction).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Text/GUIElements.h"
#include "Runtime/Transform/Transform.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/GameObjectTestSupport.h"
#include "tests/support/LogCapture.h"

namespace
{
class GUILayerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        LogCapture quiet;
        ClassRegistryBuilder builder;
        builder.Engine({RegisterClass_GameObject, RegisterClass_Component, RegisterClass_Transform,
                        RegisterClass_Behaviour, RegisterClass_NamedObject, RegisterClass_Texture,
                        RegisterClass_RenderTexture, RegisterClass_Camera, RegisterClass_GUIElement,
                        RegisterClass_GUITexture, RegisterClass_GUIText, RegisterClass_GUILayer});
        FinishWithMessageTables(builder);
    }
    static void TearDownTestSuite()
    {
        ClassRegistryBuilder::Teardown();
        FreeMessageHandler();
    }

    // A 200 x 100 window seen by a full-screen camera with a GUI layer.
    void SetUp() override
    {
        ClearGUIElementRegistry();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 200, 100));
        GameObject* go = MakeObject(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
        m_Camera = Add<Camera>(*go);
        m_Layer = Add<GUILayer>(*go);
    }
    void TearDown() override
    {
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            if (Object* object = FindObjectByInstanceID(*it))
                DestroyObjectImmediate(object, true);
        m_Made.clear();
        ClearGUIElementRegistry();
        RenderManager::Destroy();
    }

    GameObject* MakeObject(const Vector3f& position, const Vector3f& scale)
    {
        auto* go = static_cast<GameObject*>(
            CreateObjectOfClass(GameObject::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Made.push_back(go->GetInstanceID());
        go->Reset();
        go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        go->Activate();
        std::string error;
        AddComponentUnchecked(*go, Transform::kClassID, nullptr, nullptr, &error);
        go->GetTransform().SetLocalPosition(position);
        go->GetTransform().SetLocalScale(scale);
        return go;
    }
    template <class T>
    T* Add(GameObject& go)
    {
        std::string error;
        return static_cast<T*>(AddComponentUnchecked(go, T::kClassID, nullptr, nullptr, &error));
    }
    // A GUI texture centred at the viewport position with the size in viewport fractions.
    GUITexture* MakeTexture(const Vector3f& position, float width, float height, uint32_t layer = 0)
    {
        GameObject* go = MakeObject(position, Vector3f(width, height, 1));
        go->SetLayer(layer);
        return Add<GUITexture>(*go);
    }

    Camera* m_Camera = nullptr;
    GUILayer* m_Layer = nullptr;
    std::vector<int32_t> m_Made;
};

TEST_F(GUILayerTest, TextureRectFollowsPositionScaleAndInset)
{
    GUITexture* full = MakeTexture(Vector3f(0.5f, 0.5f, 0), 1, 1);
    // Scale (1, 1) at the middle fills the camera rectangle's size; its own x and y are not added.
    EXPECT_EQ(full->GetScreenRect(Rectf(0, 0, 200, 100)), Rectf(0, 0, 200, 100));
    EXPECT_EQ(full->GetScreenRect(Rectf(30, 40, 200, 100)), Rectf(0, 0, 200, 100));
    GUITexture* inset = MakeTexture(Vector3f(0.25f, 0.5f, 0), 0, 0);
    inset->SetPixelInset(Rectf(-16, -8, 32, 16));
    EXPECT_EQ(inset->GetScreenRect(Rectf(0, 0, 200, 100)), Rectf(34, 42, 32, 16));
}

TEST_F(GUILayerTest, LargerZWinsAndEqualZKeepsTheFirst)
{
    GUITexture* back = MakeTexture(Vector3f(0.5f, 0.5f, 1), 0.5f, 0.5f);
    GUITexture* front = MakeTexture(Vector3f(0.5f, 0.5f, 2), 0.5f, 0.5f);
    GUITexture* tie = MakeTexture(Vector3f(0.5f, 0.5f, 2), 0.5f, 0.5f);
    // Of the two at z 2 the first in registry order (ascending instance id) wins.
    GUITexture* first = front->GetInstanceID() < tie->GetInstanceID() ? front : tie;
    EXPECT_EQ(m_Layer->HitTest(Vector3f(100, 50, 0)), first);
    tie->SetEnabled(false);
    EXPECT_EQ(m_Layer->HitTest(Vector3f(100, 50, 0)), front);
    front->SetEnabled(false);
    EXPECT_EQ(m_Layer->HitTest(Vector3f(100, 50, 0)), back);
    // Outside all of them (they span x 50..150, y 25..75).
    EXPECT_EQ(m_Layer->HitTest(Vector3f(20, 50, 0)), nullptr);
}

TEST_F(GUILayerTest, RightAndTopEdgesDoNotHit)
{
    GUITexture* texture = MakeTexture(Vector3f(0.5f, 0.5f, 0), 0.5f, 0.5f); // x 50..150, y 25..75
    struct Case
    {
        Vector3f point;
        bool hit;
    };
    const Case cases[] = {
        {Vector3f(50, 25, 0), true},                                       // lower-left corner is inside
        {Vector3f(149.5f, 74.5f, 0), true}, {Vector3f(150, 50, 0), false}, // right edge
        {Vector3f(100, 75, 0), false},                                     // top edge
        {Vector3f(49.5f, 50, 0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_Layer->HitTest(c.point), c.hit ? texture : nullptr) << c.point.x << ", " << c.point.y;
}

TEST_F(GUILayerTest, LayersTheCameraDoesNotRenderAndLayerTwoAreNeverHit)
{
    GUITexture* unrendered = MakeTexture(Vector3f(0.5f, 0.5f, 3), 1, 1, 8);
    GUITexture* ignored = MakeTexture(Vector3f(0.5f, 0.5f, 2), 1, 1, 2);
    GUITexture* plain = MakeTexture(Vector3f(0.5f, 0.5f, 1), 1, 1, 0);
    m_Camera->SetCullingMask(~(1u << 8));
    EXPECT_EQ(m_Layer->HitTest(Vector3f(100, 50, 0)), plain);
    m_Camera->SetCullingMask(0xFFFFFFFFu);
    EXPECT_EQ(m_Layer->HitTest(Vector3f(100, 50, 0)), unrendered);
    (void)ignored;
    unrendered->SetEnabled(false);
    EXPECT_EQ(m_Layer->HitTest(Vector3f(100, 50, 0)), plain); // layer 2 even with every layer rendered
}

TEST_F(GUILayerTest, OutsideTheCameraViewportNothingIsHit)
{
    MakeTexture(Vector3f(0.5f, 0.5f, 0), 1, 1);
    m_Camera->SetNormalizedViewportRect(Rectf(0, 0, 0.5f, 1)); // the left half, x 0..100
    EXPECT_EQ(m_Layer->HitTest(Vector3f(150, 50, 0)), nullptr);
    // Inside, the viewport fraction is scaled by the window size while the element's rectangle uses the
    // camera rectangle (x 0..100): screen x 25 is 0.25 of the viewport, point x 50, a hit; screen x 50 is
    // point x 100, on the element's right edge.
    EXPECT_NE(m_Layer->HitTest(Vector3f(25, 50, 0)), nullptr);
    EXPECT_EQ(m_Layer->HitTest(Vector3f(50, 50, 0)), nullptr);
}

TEST_F(GUILayerTest, DisabledElementsLeaveTheRegistryAndDestroyedOnesAreSkipped)
{
    GUITexture* texture = MakeTexture(Vector3f(0.5f, 0.5f, 0), 1, 1);
    GUITexture* other = MakeTexture(Vector3f(0.5f, 0.5f, 1), 1, 1);
    ApplyPendingGUIElementChanges();
    EXPECT_EQ(GetRegisteredGUIElements().size(), 2u);
    other->SetEnabled(false);
    ApplyPendingGUIElementChanges();
    EXPECT_EQ(GetRegisteredGUIElements(), (std::set<int32_t>{texture->GetInstanceID()}));
    EXPECT_EQ(m_Layer->HitTest(Vector3f(100, 50, 0)), texture);
    // Enabled again, then disabled before any hit test: the changes apply in order and leave it out.
    other->SetEnabled(true);
    other->SetEnabled(false);
    EXPECT_EQ(m_Layer->HitTest(Vector3f(100, 50, 0)), texture);
    // Deleted without leaving the registry: its id no longer resolves and is skipped.
    GUIText* text = Add<GUIText>(*MakeObject(Vector3f(0.5f, 0.5f, 5), Vector3f(1, 1, 1)));
    ApplyPendingGUIElementChanges();
    const int32_t textID = text->GetInstanceID();
    DestroyObjectImmediate(text->GetGameObjectPtr(), true);
    EXPECT_EQ(m_Layer->HitTest(Vector3f(100, 50, 0)), texture);
    EXPECT_EQ(GetRegisteredGUIElements().count(textID), 0u);
}

TEST_F(GUILayerTest, TextHasNoScreenRectYetAndIsNeverHit)
{
    GUIText* text = Add<GUIText>(*MakeObject(Vector3f(0.5f, 0.5f, 0), Vector3f(1, 1, 1)));
    EXPECT_EQ(text->GetScreenRect(Rectf(0, 0, 200, 100)), Rectf(0, 0, 0, 0));
    EXPECT_EQ(m_Layer->HitTest(Vector3f(100, 50, 0)), nullptr);
}

TEST_F(GUILayerTest, LayerWithoutACameraHitsNothing)
{
    MakeTexture(Vector3f(0.5f, 0.5f, 0), 1, 1);
    GUILayer* lonely = Add<GUILayer>(*MakeObject(Vector3f(0, 0, 0), Vector3f(1, 1, 1)));
    EXPECT_EQ(lonely->HitTest(Vector3f(100, 50, 0)), nullptr);
}
}

// The engine's per-frame mouse call, SendMouseEvents.DoSendMouseEvents, over real cameras: what the pointer
// is over in every camera (a GUI element of the camera's GUI layer, a 3D collider, a 2D collider) becomes
// the frame's hit of its slot, and the named messages reach the scripts of those game objects frame by
// frame. The main camera stands at the origin looking along +z with a 90 degree view on a 100 x 100 window,
// so the pointer at (50, 50) looks straight ahead and (75, 50) a quarter of the width to the right.
#include <string>
#include <tuple>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Managers/TagRegistry.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Mono/Bridge/ModuleScriptCalls.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DClasses.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Text/GUIElements.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "tests/Runtime/Mono/Bridge/PlatformScriptFixture.h"
#include "tests/support/LiveObjects.h"

// The file's own names, kept apart from the other test files of its batch.
namespace bridge_mouse_raycast_script_tests
{

namespace
{

class MouseRaycastScriptTest : public PlatformScriptTest
{
protected:
    void RegisterExtraClasses() override
    {
        PlatformScriptTest::RegisterExtraClasses();
        RegisterClass_PhysicsManager();
        RegisterClass_PhysicMaterial();
        RegisterClass_Rigidbody();
        RegisterClass_Collider();
        RegisterClass_BoxCollider();
        RegisterPhysics2DClasses();
        RegisterClass_Camera();
        RegisterClass_RenderTexture();
        RegisterClass_GUILayer();
        RegisterClass_GUIElement();
        RegisterClass_GUITexture();
        RegisterClass_GUIText();
    }
    void SetUp() override
    {
        PlatformScriptTest::SetUp();
        RegisterDefaultTagsAndLayers();
        // As the start-up of a program that carries the engine assembly does.
        RegisterModuleScriptCalls();
        m_Physics = static_cast<PhysicsManager*>(Create(PhysicsManager::kClassID));
        SetManagerInTable(kPhysicsManager, m_Physics);
        m_Physics->AwakeAfterLoad(0);
        m_Settings2D = static_cast<Physics2DSettings*>(Create(Physics2DSettings::kClassID));
        SetManagerInTable(kPhysics2DSettings, m_Settings2D);
        GetRenderManager().SetWindowRect(Rectf(0, 0, 100, 100));

        m_Camera = &AddCamera(Place("eye", Vector3f(0, 0, 0)));
        m_Camera->SetFov(90);
        // Every slot starts the test empty: the hit arrays live for the whole process.
        Pointer(-1000, -1000, false);
        Send();
        TakeCalls();
    }
    void TearDown() override
    {
        for (GameObject* gameObject : m_GameObjects)
            if (IsLiveObject(gameObject))
                DestroyGameObjectHierarchy(*gameObject);
        m_GameObjects.clear();
        SetManagerInTable(kPhysics2DSettings, nullptr);
        DeleteObject(m_Settings2D);
        SetManagerInTable(kPhysicsManager, nullptr);
        DestroyObjectImmediate(m_Physics, true);
        PhysicsManager::ResetSceneAfterLevelLoad();
        PlatformScriptTest::TearDown();
    }

    static Object* Create(int classID)
    {
        Object* object = CreateObjectOfClass(classID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
        object->Reset();
        return object;
    }
    template <class T>
    static T& Add(GameObject& gameObject)
    {
        auto* component = static_cast<T*>(Create(T::kClassID));
        gameObject.AddComponentInternal(component);
        return *component;
    }
    GameObject& Place(const char* name, const Vector3f& position, uint32_t layer = 0)
    {
        GameObject& gameObject = NewGameObject();
        gameObject.SetName(name);
        gameObject.SetLayer(layer);
        gameObject.GetTransform().SetPosition(position);
        return gameObject;
    }
    static Camera& AddCamera(GameObject& gameObject) { return Add<Camera>(gameObject); }
    // A scripted object with a 1 m box collider at the position.
    GameObject& Crate(const char* name, const Vector3f& position, uint32_t layer = 0)
    {
        GameObject& gameObject = Place(name, position, layer);
        Add<BoxCollider>(gameObject).SetSize(Vector3f(1, 1, 1));
        AddScript(gameObject, "MouseReceiver");
        return gameObject;
    }
    // A scripted object with a 1 x 1 2D box at the position.
    GameObject& Tile(const char* name, const Vector3f& position)
    {
        GameObject& gameObject = Place(name, position);
        std::string error;
        auto* box = static_cast<BoxCollider2D*>(
            AddComponentUnchecked(gameObject, BoxCollider2D::kClassID, nullptr, nullptr, &error));
        box->m_Size = Vector2f(1, 1);
        box->Recreate(false, nullptr);
        AddScript(gameObject, "MouseReceiver");
        return gameObject;
    }
    // A scripted GUI texture covering the middle fifth of the window in each direction.
    GameObject& Panel(const char* name, float z)
    {
        GameObject& gameObject = Place(name, Vector3f(0.5f, 0.5f, z));
        gameObject.GetTransform().SetLocalScale(Vector3f(0.2f, 0.2f, 1));
        Add<GUITexture>(gameObject);
        AddScript(gameObject, "MouseReceiver");
        return gameObject;
    }

    // A new input frame with the pointer at (x, y) and the button held or not.
    void Pointer(float x, float y, bool held)
    {
        MouseFrame(held);
        m_Input->m_Input.m_MousePosition[0] = x;
        m_Input->m_Input.m_MousePosition[1] = y;
    }
    static void Send(int mouseUsed = 0, int skipTextureCameras = 1)
    {
        Call_VornaEngine_SendMouseEvents_DoSendMouseEvents_Int32_Int32(mouseUsed, skipTextureCameras);
    }
    // One frame: the pointer, the engine's call, the messages it sent.
    Calls Step(float x, float y, bool held, int mouseUsed = 0)
    {
        Pointer(x, y, held);
        Send(mouseUsed);
        return TakeCalls();
    }

    template <class W>
    static W* Managed(Object& object)
    {
        return reinterpret_cast<W*>(GetOrCreateManagedWrapper(&object));
    }
    static zentu::vm::ManagedArray* CameraArray(uint32_t length)
    {
        return zentu::vm::ZentuArrayNewFromElementClass(
            zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Camera), length);
    }

    PhysicsManager* m_Physics = nullptr;
    Physics2DSettings* m_Settings2D = nullptr;
    Camera* m_Camera = nullptr;
};

// The script camera over the same scene: the camera list, the conversions and the GUI element rectangle.
using CameraScriptTest = MouseRaycastScriptTest;
using CameraRef = VornaEngine_Camera_t;
using Vector3 = VornaEngine_Vector3_t;

TEST_F(CameraScriptTest, GetAllCamerasListsOnScreenCamerasByDepthThenOffScreenOnesAndNullsTheTail)
{
    Camera& behind = AddCamera(Place("behind", Vector3f(0, 0, 0)));
    behind.SetDepth(-1);
    Camera& mirror = AddCamera(Place("mirror", Vector3f(0, 0, 0)));
    auto& texture = static_cast<RenderTexture&>(*Create(RenderTexture::kClassID));
    mirror.SetTargetTexture(&texture);
    mirror.SetDepth(-5);

    EXPECT_EQ(Call_VornaEngine_Camera_get_allCamerasCount(), 3);
    zentu::vm::ManagedArray* cameras = CameraArray(5);
    // A stale entry past the cameras is cleared.
    *static_cast<CameraRef**>(zentu::vm::ZentuArrayGetElementAddress(cameras, sizeof(void*), 4)) =
        Managed<CameraRef>(behind);
    EXPECT_EQ(Call_VornaEngine_Camera_GetAllCameras_VornaEngine_CameraArray(cameras), 3);
    EXPECT_EQ(At<CameraRef>(cameras, 0), Managed<CameraRef>(behind));
    EXPECT_EQ(At<CameraRef>(cameras, 1), Managed<CameraRef>(*m_Camera));
    EXPECT_EQ(At<CameraRef>(cameras, 2), Managed<CameraRef>(mirror)) << "off-screen cameras come last";
    EXPECT_EQ(At<CameraRef>(cameras, 3), nullptr);
    EXPECT_EQ(At<CameraRef>(cameras, 4), nullptr);

    EXPECT_EQ(Raised([&] { Call_VornaEngine_Camera_GetAllCameras_VornaEngine_CameraArray(CameraArray(2)); }),
              "ArgumentException: Passed in array to fill with cameras is to small to hold the number of cameras. "
              "Use Camera.allCamerasCount to get the needed size.");
    EXPECT_EQ(Raised([&] { Call_VornaEngine_Camera_GetAllCameras_VornaEngine_CameraArray(nullptr); }),
              "NullReferenceException: (null)");
    mirror.SetTargetTexture(nullptr);
    DestroyObjectImmediate(&texture, false);
}

TEST_F(CameraScriptTest, ConversionsAndPropertiesCrossByReference)
{
    CameraRef* camera = Managed<CameraRef>(*m_Camera);
    const Vector3 ahead = Call_VornaEngine_Camera_WorldToScreenPoint_VornaEngine_Vector3(camera, Vector3{5, 0, 10});
    EXPECT_FLOAT_EQ(ahead.x, 75.0f);
    EXPECT_FLOAT_EQ(ahead.y, 50.0f);
    EXPECT_FLOAT_EQ(ahead.z, 10.0f);
    const VornaEngine_Ray_t ray = Call_VornaEngine_Camera_ScreenPointToRay_VornaEngine_Vector3(camera, Vector3{75, 50, 0});
    EXPECT_NEAR(ray.m_Origin.x, 0.15f, 1e-5f) << "the ray starts on the near plane";
    EXPECT_NEAR(ray.m_Origin.z, 0.3f, 1e-5f);
    EXPECT_NEAR(ray.m_Direction.x, 0.4472136f, 1e-5f);
    EXPECT_NEAR(ray.m_Direction.z, 0.8944272f, 1e-5f);

    VornaEngine_Rect_t half{0, 0, 0.5f, 1};
    Call_VornaEngine_Camera_set_rect_VornaEngine_Rect(camera, half);
    const VornaEngine_Rect_t pixels = Call_VornaEngine_Camera_get_pixelRect(camera);
    EXPECT_EQ(pixels.m_Width, 50.0f);
    EXPECT_EQ(pixels.m_Height, 100.0f);

    for (bool orthographic : {true, false})
    {
        Call_VornaEngine_Camera_set_orthographic_Boolean(camera, orthographic);
        EXPECT_EQ(Call_VornaEngine_Camera_get_isOrthoGraphic(camera), orthographic);
        EXPECT_EQ(Call_VornaEngine_Camera_get_orthographic(camera), orthographic);
    }
    EXPECT_EQ(Call_VornaEngine_Camera_get_main(), nullptr) << "no camera is tagged as the main one";
    DestroyObjectImmediate(m_Camera, false);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_Camera_get_depth(camera); }).rfind("NullReferenceException", 0), 0u);
}

TEST_F(CameraScriptTest, AnElementsScreenRectWithoutACameraIsTheOneOnTheWholeWindow)
{
    GameObject& panel = Panel("panel", 0);
    auto* element = Managed<VornaEngine_GUIElement_t>(*panel.QueryComponentByClassID(GUITexture::kClassID));
    const VornaEngine_Rect_t own = Call_VornaEngine_GUIElement_GetScreenRect(element);
    EXPECT_EQ(own.m_XMin, 40.0f);
    EXPECT_EQ(own.m_YMin, 40.0f);
    EXPECT_FLOAT_EQ(own.m_Width, 20.0f);
    EXPECT_FLOAT_EQ(own.m_Height, 20.0f);
    const VornaEngine_Rect_t none = Call_VornaEngine_GUIElement_GetScreenRect_VornaEngine_Camera(element, nullptr);
    EXPECT_EQ(std::make_tuple(none.m_XMin, none.m_YMin, none.m_Width, none.m_Height),
              std::make_tuple(own.m_XMin, own.m_YMin, own.m_Width, own.m_Height));
    // Seen by a camera on the left half of the window, the element is half as wide.
    m_Camera->SetNormalizedViewportRect(Rectf(0, 0, 0.5f, 1));
    const VornaEngine_Rect_t half =
        Call_VornaEngine_GUIElement_GetScreenRect_VornaEngine_Camera(element, Managed<CameraRef>(*m_Camera));
    EXPECT_EQ(half.m_XMin, 20.0f);
    EXPECT_FLOAT_EQ(half.m_Width, 10.0f);
}

TEST_F(MouseRaycastScriptTest, AColliderUnderThePointerIsPressedDraggedReleasedAndLeftFrameByFrame)
{
    Crate("crate", Vector3f(0, 0, 5));
    EXPECT_EQ(Step(50, 50, true), (Calls{"down crate", "enter crate", "over crate"}));
    EXPECT_EQ(Step(50, 50, true), (Calls{"drag crate", "over crate"}));
    EXPECT_EQ(Step(50, 50, false), (Calls{"button crate", "up crate", "over crate"}));
    // A quarter of the width to the right the ray passes x = 2.5 at the crate's depth.
    EXPECT_EQ(Step(75, 50, false), (Calls{"exit crate"}));
    EXPECT_EQ(Step(75, 50, false), Calls{});
}

TEST_F(MouseRaycastScriptTest, TheRayFollowsTheCamerasProjectionAndTheNearestColliderWins)
{
    Crate("near", Vector3f(0, 0, 5));
    Crate("far", Vector3f(0, 0, 9));
    // At (75, 50) the ray goes one unit right for every two ahead: x = 5 at z = 10.
    Crate("right", Vector3f(5, 0, 10));
    EXPECT_EQ(Step(50, 50, false), (Calls{"enter near", "over near"}));
    EXPECT_EQ(Step(75, 50, false), (Calls{"exit near", "enter right", "over right"}));

    // Turned 45 degrees to the right, the middle of the window looks along (1, 0, 1).
    m_Camera->GetGameObjectPtr()->GetTransform().SetRotation(EulerToQuaternion(Vector3f(0, 0.78539816f, 0)));
    Crate("ahead", Vector3f(7.07f, 0, 7.07f));
    EXPECT_EQ(Step(50, 50, false), (Calls{"exit right", "enter ahead", "over ahead"}));
}

TEST_F(MouseRaycastScriptTest, LayersOutsideTheMasksAndTheIgnoreLayerAreNeverHit)
{
    Crate("ghost", Vector3f(0, 0, 5), 2);
    Crate("wall", Vector3f(0, 0, 8), 8);
    Crate("back", Vector3f(0, 0, 12));
    EXPECT_EQ(Step(50, 50, false), (Calls{"enter wall", "over wall"})) << "layer 2 is left out";
    m_Camera->SetEventMask(~(1u << 8));
    EXPECT_EQ(Step(50, 50, false), (Calls{"exit wall", "enter back", "over back"}));
    m_Camera->SetEventMask(~0u);
    m_Camera->SetCullingMask(~(1u << 8));
    EXPECT_EQ(Step(50, 50, false), (Calls{"over back"}));
    // An event mask of 0 casts no ray at all.
    m_Camera->SetEventMask(0);
    EXPECT_EQ(Step(50, 50, false), (Calls{"exit back"}));
}

TEST_F(MouseRaycastScriptTest, AColliderOfABodyReportsTheBodysGameObject)
{
    GameObject& cart = Place("cart", Vector3f(0, 0, 5));
    Add<Rigidbody>(cart).SetIsKinematic(true);
    AddScript(cart, "MouseReceiver");
    GameObject& wheel = Crate("wheel", Vector3f(0, 0, 5));
    wheel.GetTransform().SetParent(&cart.GetTransform());
    wheel.GetTransform().SetPosition(Vector3f(0, 0, 5));
    EXPECT_EQ(Step(50, 50, true), (Calls{"down cart", "enter cart", "over cart"}));
}

TEST_F(MouseRaycastScriptTest, TwoDimensionalCollidersHaveTheirOwnSlot)
{
    Tile("tile", Vector3f(0, 0, 5));
    Crate("crate", Vector3f(0, 0, 5));
    EXPECT_EQ(Step(50, 50, true), (Calls{"down crate", "enter crate", "over crate", "down tile", "enter tile",
                                         "over tile"}));
    EXPECT_EQ(Step(50, 50, false),
              (Calls{"button crate", "up crate", "over crate", "button tile", "up tile", "over tile"}));
}

TEST_F(MouseRaycastScriptTest, TheCamerasGUILayerFindsTheTopElementUnderThePointer)
{
    Panel("low", 0);
    Panel("high", 1);
    // Near enough that the pointer at x = 60 still meets its front face (x = 0.3 at z = 1.5).
    Crate("crate", Vector3f(0, 0, 2));
    // Without a GUI layer the elements are not looked at.
    EXPECT_EQ(Step(50, 50, false), (Calls{"enter crate", "over crate"}));
    Add<GUILayer>(*m_Camera->GetGameObjectPtr());
    EXPECT_EQ(Step(50, 50, false), (Calls{"enter high", "over high", "over crate"}));
    // The elements' right edge (x = 60) is outside them.
    EXPECT_EQ(Step(60, 50, false), (Calls{"exit high", "over crate"}));
}

TEST_F(MouseRaycastScriptTest, AMouseTheGUITookReachesNoObject)
{
    Crate("crate", Vector3f(0, 0, 5));
    EXPECT_EQ(Step(50, 50, false), (Calls{"enter crate", "over crate"}));
    EXPECT_EQ(Step(50, 50, true, 1), (Calls{"exit crate"})) << "the press went to the GUI";
    EXPECT_EQ(Step(50, 50, true), (Calls{"enter crate", "over crate"})) << "a held button presses nothing";
    EXPECT_EQ(Step(50, 50, false), (Calls{"over crate"}));
    EXPECT_EQ(Step(50, 50, true), (Calls{"down crate", "over crate"}));
}

TEST_F(MouseRaycastScriptTest, LaterCamerasOverrideEarlierOnesUnlessTheyKeepThePicture)
{
    Crate("crate", Vector3f(0, 0, 5));
    // A second camera drawn after the first, looking away from the crate.
    GameObject& overlay = Place("overlay", Vector3f(0, 0, 0));
    overlay.GetTransform().SetRotation(EulerToQuaternion(Vector3f(0, 3.14159265f, 0)));
    Camera& second = AddCamera(overlay);
    second.SetDepth(1);

    second.SetClearFlags(3); // depth only: what the first camera found stays
    EXPECT_EQ(Step(50, 50, false), (Calls{"enter crate", "over crate"}));
    second.SetClearFlags(2); // solid colour: the miss clears the slot
    EXPECT_EQ(Step(50, 50, false), (Calls{"exit crate"}));

    // Drawn first, the second camera no longer hides the crate.
    second.SetDepth(-1);
    EXPECT_EQ(Step(50, 50, false), (Calls{"enter crate", "over crate"}));
}

TEST_F(MouseRaycastScriptTest, CamerasThatDrawIntoATextureOrMissThePointerAreSkipped)
{
    Crate("crate", Vector3f(0, 0, 5));
    // The pointer outside the camera's pixel rectangle: the left half of the window.
    m_Camera->SetNormalizedViewportRect(Rectf(0, 0, 0.5f, 1));
    EXPECT_EQ(Step(75, 50, false), Calls{});
    EXPECT_EQ(Step(25, 50, false), (Calls{"enter crate", "over crate"}));
    m_Camera->SetNormalizedViewportRect(Rectf(0, 0, 1, 1));

    auto& texture = static_cast<RenderTexture&>(*Create(RenderTexture::kClassID));
    texture.SetWidth(100);
    texture.SetHeight(100);
    m_Camera->SetTargetTexture(&texture);
    EXPECT_EQ(Step(50, 50, false), (Calls{"exit crate"}));
    Pointer(50, 50, false);
    Send(0, 0);
    EXPECT_EQ(TakeCalls(), (Calls{"enter crate", "over crate"})) << "unless the engine asks for them";
    m_Camera->SetTargetTexture(nullptr);
    DestroyObjectImmediate(&texture, false);
}

TEST_F(MouseRaycastScriptTest, ADestroyedCameraIsSkippedAndTheCameraListFollowsTheCount)
{
    Crate("crate", Vector3f(0, 0, 5));
    EXPECT_EQ(Step(50, 50, false), (Calls{"enter crate", "over crate"}));
    DestroyObjectImmediate(m_Camera, false);
    // The last hit's camera is gone, so that hit is no longer set: nothing is told to leave.
    EXPECT_EQ(Step(50, 50, false), Calls{});
    AddCamera(Place("eye2", Vector3f(0, 0, 0)));
    EXPECT_EQ(Step(50, 50, false), (Calls{"enter crate", "over crate"}));
}

} // namespace

} // namespace bridge_mouse_raycast_script_tests

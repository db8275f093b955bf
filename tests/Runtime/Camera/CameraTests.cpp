// The camera component: conversions at hand-worked poses, its pixel rectangle and aspect, load repairs,
// the Transform message, targets, the main camera and the stored form through a serialized file.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "Runtime/Serialize/TypeTree.h"
#include "tests/Runtime/Camera/CameraTestSupport.h"
#include "tests/support/SerializedFileRoundTrip.h"

namespace
{
// 90 degrees about y: the camera's forward (+z) becomes +x and its right (+x) becomes -z.
const Quaternionf kQuarterTurnAboutY(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f));

// A world point and the screen point it must map to, checked in both directions. screen.z is the
// distance along the camera's forward in world units, not a 0..1 depth, which is what lets
// ScreenToWorldPoint undo the projection.
struct PointCase
{
    Vector3f world;
    Vector3f screen;
};

// Perspective, field of view 90 and aspect 1 on a 100 x 100 window: at depth d the view spans -d..d.
TEST_F(CameraTest, PerspectiveWorldToScreenAtTheOrigin)
{
    SetWindow(100, 100);
    Camera* camera = MakeCamera();
    camera->SetFov(90.0f);
    // Screen x is (x + d) / 2d x 100, and y goes the same way. For (2, 1, 4) that is 6 / 8 x 100 =
    // 75 and 5 / 8 x 100 = 62.5; for (0, -5, 10) y is 5 / 20 x 100 = 25.
    const PointCase cases[] = {
        {Vector3f(0, 0, 10), Vector3f(50, 50, 10)},  {Vector3f(10, 0, 10), Vector3f(100, 50, 10)},
        {Vector3f(0, -5, 10), Vector3f(50, 25, 10)}, {Vector3f(-5, 5, 5), Vector3f(0, 100, 5)},
        {Vector3f(2, 1, 4), Vector3f(75, 62.5f, 4)},
    };
    for (const PointCase& c : cases)
    {
        bool canProject = false;
        ExpectNear(camera->WorldToScreenPoint(c.world, &canProject), c.screen);
        EXPECT_TRUE(canProject);
        ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world);
    }
    ExpectNear(camera->WorldToViewportPoint(Vector3f(10, 0, 10)), Vector3f(1.0f, 0.5f, 10.0f));
    ExpectNear(camera->ViewportToWorldPoint(Vector3f(1.0f, 0.5f, 10.0f)), Vector3f(10, 0, 10));
    ExpectNear(camera->ScreenToViewportPoint(Vector3f(25, 75, 3)), Vector3f(0.25f, 0.75f, 3.0f));
}

TEST_F(CameraTest, PointOnTheCameraPlaneCannotBeProjected)
{
    SetWindow(100, 100);
    Camera* camera = MakeCamera();
    // Depth 0 leaves nothing to divide by in the perspective step, so the call must clear this
    // flag and return exactly the zero vector.
    bool canProject = true;
    EXPECT_EQ(camera->WorldToScreenPoint(Vector3f(3, 0, 0), &canProject), Vector3f(0, 0, 0));
    EXPECT_FALSE(canProject);
}

TEST_F(CameraTest, MovedAndTurnedPerspectiveCamera)
{
    SetWindow(100, 100);
    Camera* camera = MakeCamera(Vector3f(1, 2, 3), kQuarterTurnAboutY);
    camera->SetFov(90.0f);
    // 10 ahead along +x is the centre; 5 to the camera's right (-z) at that depth is three quarters across.
    ExpectNear(camera->WorldToScreenPoint(Vector3f(11, 2, 3)), Vector3f(50, 50, 10));
    // Seen from (1, 2, 3) this point is 10 along +x, the depth, and 5 along -z, the right, so x is
    // (5 + 10) / 20 x 100 = 75.
    ExpectNear(camera->WorldToScreenPoint(Vector3f(11, 2, -2)), Vector3f(75, 50, 10));
    ExpectNear(camera->ScreenToWorldPoint(Vector3f(75, 50, 10)), Vector3f(11, 2, -2));
    // Depth 0 is the camera's own position.
    ExpectNear(camera->ScreenToWorldPoint(Vector3f(30, 70, 0)), Vector3f(1, 2, 3));
}

// Size 5 and aspect 2 on a 200 x 100 window: the view spans x -10..10 and y -5..5 around the camera.
TEST_F(CameraTest, OrthographicConversions)
{
    SetWindow(200, 100);
    Camera* camera = MakeCamera(Vector3f(0, 0, -10));
    // No size is set, so the expected points rest on the default of 5. Size is half the view's
    // height: 10 units high, and 20 wide at aspect 2.
    camera->SetOrthographic(true);
    EXPECT_FLOAT_EQ(camera->GetAspect(), 2.0f);
    const PointCase cases[] = {
        {Vector3f(0, 0, 0), Vector3f(100, 50, 10)},
        {Vector3f(10, 5, 0), Vector3f(200, 100, 10)},
        {Vector3f(-5, -2.5f, 3), Vector3f(50, 25, 13)},
    };
    for (const PointCase& c : cases)
    {
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen);
        ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world);
    }
    // The window's upper-right corner, so the origin sits at (10, 5) on the near plane, z = -10 +
    // 0.3 = -9.7. Orthographic rays run parallel to the forward axis instead of spreading from the
    // camera.
    const Ray ray = camera->ScreenPointToRay(Vector2f(200, 100));
    ExpectNear(ray.origin, Vector3f(10, 5, -9.7f));
    ExpectNear(ray.direction, Vector3f(0, 0, 1), 1e-6f);
}

TEST_F(CameraTest, PerspectiveRaysStartOnTheNearPlane)
{
    SetWindow(100, 100);
    Camera* camera = MakeCamera();
    camera->SetFov(90.0f);
    const Ray centre = camera->ScreenPointToRay(Vector2f(50, 50));
    ExpectNear(centre.origin, Vector3f(0, 0, 0.3f));
    ExpectNear(centre.direction, Vector3f(0, 0, 1), 1e-5f);
    // At the near distance 0.3 the view spans -0.3..0.3, which puts the right edge at x 0.3. The
    // direction is that of (0.3, 0, 0.3) scaled to length 1, hence sqrt(0.5) in both parts.
    const Ray edge = camera->ScreenPointToRay(Vector2f(100, 50));
    ExpectNear(edge.origin, Vector3f(0.3f, 0, 0.3f));
    ExpectNear(edge.direction, Vector3f(std::sqrt(0.5f), 0, std::sqrt(0.5f)), 1e-5f);
}

TEST_F(CameraTest, DegenerateProjectionGivesTheFallbackRay)
{
    SetWindow(100, 100);
    Camera* camera = MakeCamera(Vector3f(4, 5, 6));
    Matrix4x4f zero;
    zero.SetZero();
    // A matrix of zeros has no inverse, so a screen point cannot be taken back to the world. The
    // ray then starts at the camera's position and points along +z, the forward of this unturned
    // camera, while ScreenToWorldPoint returns the zero vector, not the position.
    camera->SetProjectionMatrix(zero);
    const Ray ray = camera->ScreenPointToRay(Vector2f(10, 10));
    EXPECT_EQ(ray.origin, Vector3f(4, 5, 6));
    EXPECT_EQ(ray.direction, Vector3f(0, 0, 1));
    EXPECT_EQ(camera->ScreenToWorldPoint(Vector3f(10, 10, 5)), Vector3f(0, 0, 0));
}

TEST_F(CameraTest, MovingTheTransformRefreshesTheView)
{
    SetWindow(100, 100);
    Camera* camera = MakeCamera();
    camera->SetFov(90.0f);
    // Projecting once before the move is part of the test: a view matrix kept from this call and
    // not refreshed would give x 50 again below. After the move the point lies 5 to the left, (-5
    // + 10) / 20 x 100 = 25.
    ExpectNear(camera->WorldToScreenPoint(Vector3f(0, 0, 10)), Vector3f(50, 50, 10));
    camera->GetGameObjectPtr()->GetTransform().SetPosition(Vector3f(5, 0, 0));
    ExpectNear(camera->WorldToScreenPoint(Vector3f(0, 0, 10)), Vector3f(25, 50, 10));
}

struct ViewportCase
{
    Rectf normalized;
    Rectf pixels;
    float aspect;
};

TEST_F(CameraTest, ViewportIsClippedToTheTarget)
{
    SetWindow(200, 100);
    Camera* camera = MakeCamera();
    // The pixel rectangle is the normalized one times the target size, then cut to the target. Row
    // two asks for x 100..300 and keeps 100..200; row three asks for -100..100 and keeps 0..100.
    // The aspect comes from the cut rectangle, so an empty width gives 0 / 100 = 0.
    const ViewportCase cases[] = {
        {Rectf(0, 0, 1, 1), Rectf(0, 0, 200, 100), 2.0f},
        {Rectf(0.5f, 0.5f, 1, 1), Rectf(100, 50, 100, 50), 2.0f}, // the upper-right quarter
        {Rectf(-0.5f, 0, 1, 0.5f), Rectf(0, 0, 100, 50), 2.0f},
        {Rectf(0, 0, 1, 0), Rectf(0, 0, 200, 0), 1.0f},      // height 0: aspect 1
        {Rectf(1.5f, 0, 1, 1), Rectf(300, 0, 0, 100), 0.0f}, // wholly right of the target: width 0
    };
    for (const ViewportCase& c : cases)
    {
        camera->SetNormalizedViewportRect(c.normalized);
        EXPECT_EQ(camera->GetScreenViewportRect(), c.pixels) << c.normalized.x << ", " << c.normalized.y;
        EXPECT_FLOAT_EQ(camera->GetAspect(), c.aspect);
    }
}

TEST_F(CameraTest, WindowOriginCountsUnlessZeroOriginIsAsked)
{
    Camera* camera = MakeCamera();
    EXPECT_EQ(camera->GetScreenViewportRect(), Rectf(0, 0, 128, 128)); // no window set yet
    // Set through the manager because the fixture's SetWindow puts the origin at (0, 0), which
    // would make the two calls below agree.
    GetRenderManager().SetWindowRect(Rectf(10, 20, 300, 100));
    EXPECT_EQ(camera->GetScreenViewportRect(false), Rectf(10, 20, 300, 100));
    EXPECT_EQ(camera->GetScreenViewportRect(true), Rectf(0, 0, 300, 100));
    EXPECT_FLOAT_EQ(camera->GetAspect(), 3.0f); // the window change reached the camera
    EXPECT_EQ(GetCameraOrWindowPixelRect(nullptr), Rectf(0, 0, 300, 100));
    camera->SetAspect(0.5f);
    SetWindow(100, 100);
    EXPECT_FLOAT_EQ(camera->GetAspect(), 0.5f); // an explicit aspect stays
}

TEST_F(CameraTest, TargetTextureSizeGivesThePixelRect)
{
    SetWindow(100, 100);
    Camera* camera = MakeCamera();
    camera->SetTargetTexture(MakeRenderTexture(64, 32));
    EXPECT_EQ(GetCameraOrWindowPixelRect(camera), Rectf(0, 0, 64, 32));
    EXPECT_FLOAT_EQ(camera->GetAspect(), 2.0f);
    camera->SetTargetTexture(nullptr);
    EXPECT_EQ(camera->GetScreenViewportRect(), Rectf(0, 0, 100, 100));
}

struct ConsistencyCase
{
    bool orthographic;
    float nearClip, farClip;
    int path;
    float expectedNear, expectedFar;
    int expectedPath;
};

TEST_F(CameraTest, CheckConsistencyRepairsClipPlanesAndPath)
{
    // Comparisons with NaN are false, so a repair written as near < limit would let it through.
    // Both planes as NaN must come out as 0.01 and 0.01 + 0.01.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Perspective near is raised to at least 0.01, far to at least near + 0.01 (0.3 and 0.005 give
    // 0.31; -5 and -10 give -4.99), and the path is held to -1..2, so 7 becomes 2 and -5 becomes
    // -1.
    const ConsistencyCase cases[] = {
        {false, 0.001f, 1000.0f, 0, 0.01f, 1000.0f, 0}, {false, 0.3f, 0.005f, 1, 0.3f, 0.31f, 1},
        {false, 0.3f, 1000.0f, 7, 0.3f, 1000.0f, 2},    {false, 0.3f, 1000.0f, -5, 0.3f, 1000.0f, -1},
        {true, -5.0f, -10.0f, 2, -5.0f, -4.99f, 2}, // orthographic near may be negative
        {false, nan, nan, 0, 0.01f, 0.02f, 0},
    };
    Camera* camera = MakeCamera();
    for (const ConsistencyCase& c : cases)
    {
        camera->SetOrthographic(c.orthographic);
        camera->SetNear(c.nearClip);
        camera->SetFar(c.farClip);
        camera->SetRenderingPath(c.path);
        camera->CheckConsistency();
        EXPECT_FLOAT_EQ(camera->GetNear(), c.expectedNear);
        EXPECT_FLOAT_EQ(camera->GetFar(), c.expectedFar);
        EXPECT_EQ(camera->GetRenderingPath(), c.expectedPath);
    }
}

TEST_F(CameraTest, ValidityToRender)
{
    Camera* camera = MakeCamera();
    EXPECT_TRUE(camera->IsValidToRender());
    // x 1 starts at the right edge, so the cut rectangle has width 0. Each bad value is undone
    // before the next is set, so a failed check points to one cause.
    camera->SetNormalizedViewportRect(Rectf(1.0f, 0.0f, 1.0f, 1.0f)); // right of the target
    EXPECT_FALSE(camera->IsValidToRender());
    camera->SetNormalizedViewportRect(Rectf(0, 0, 1, 1));
    // SetFar keeps a far plane closer than near's 0.3 as it is; the repair belongs to
    // CheckConsistency, so IsValidToRender has to catch this state itself.
    camera->SetFar(0.1f); // behind near
    EXPECT_FALSE(camera->IsValidToRender());
    camera->SetFar(100.0f);
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(0.0f);
    EXPECT_FALSE(camera->IsValidToRender());
}

TEST_F(CameraTest, ExplicitProjectionKeepsItsClipDistances)
{
    Camera* camera = MakeCamera();
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.5f, 2.0f, 50.0f);
    camera->SetProjectionMatrix(projection);
    EXPECT_FALSE(camera->IsProjectionImplicit());
    // Both distances are read out of the matrix: 2 and 50, not the camera's own near of 0.3. Far
    // rests on a small difference of matrix elements, which magnifies rounding, so its tolerance
    // is wider.
    EXPECT_NEAR(camera->GetProjectionNear(), 2.0f, 1e-4f);
    EXPECT_NEAR(camera->GetProjectionFar(), 50.0f, 1e-2f);
    camera->SetFov(30.0f); // the explicit matrix stays in force
    EXPECT_TRUE(CompareApproximately(camera->GetProjectionMatrix(), projection));
    // A base with another near plane: the frustum scales with it.
    Matrix4x4f withNear;
    camera->GetProjectionMatrixWithNear(camera->GetNear() * 2.0f, withNear);
    // Elements 0 and 5 are the x and y scales on the diagonal. Their staying equal means that
    // another near plane leaves the field of view and aspect as they were.
    EXPECT_NEAR(withNear[0], projection[0], 1e-5f);
    EXPECT_NEAR(withNear[5], projection[5], 1e-5f);
    camera->ResetProjectionMatrix();
    EXPECT_FLOAT_EQ(camera->GetProjectionNear(), 0.3f);
}

TEST_F(CameraTest, MissingTargetDisplaySwitchesTheCameraOff)
{
    Camera* camera = MakeCamera();
    camera->SetEnabled(false);
    // Set while the camera is off, so that enabling is the step that meets the missing display.
    // SetEnabled(true) must then leave the camera off and out of the on-screen list.
    camera->SetTargetDisplay(1);
    camera->SetEnabled(true);
    EXPECT_FALSE(camera->GetEnabled());
    EXPECT_TRUE(GetRenderManager().GetOnscreenCameras().empty());
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledTaggedCamera)
{
    Camera* off = MakeCamera();
    Camera* on = MakeCamera();
    Camera* untagged = MakeCamera();
    off->GetGameObjectPtr()->SetTag(5);
    on->GetGameObjectPtr()->SetTag(5);
    off->SetEnabled(false);
    EXPECT_EQ(FindMainCamera(), on);
    on->SetEnabled(false);
    EXPECT_EQ(FindMainCamera(), nullptr);
    // An enabled camera still exists at this point, so the null result above comes from the tag
    // and not from a lack of cameras.
    EXPECT_TRUE(untagged->GetEnabled());
}

struct FieldCase
{
    const char* name;
    const char* type;
    int32_t metaFlags; // bits of the field's meta flags that must be set
};

TEST_F(CameraTest, TypeTreeListsTheStoredFieldsInOrder)
{
    Camera* camera = MakeCamera();
    TypeTree root;
    GenerateTypeTree(*camera, root);
    const FieldCase fields[] = {
        {"m_GameObject", "PPtr<GameObject>", 0},
        {"m_Enabled", "UInt8", 0},
        {"m_ClearFlags", "unsigned int", 0x800},
        {"m_BackGroundColor", "ColorRGBA", 0x800},
        {"m_NormalizedViewPortRect", "Rectf", 0},
        {"near clip plane", "float", 0},
        {"far clip plane", "float", 0},
        {"field of view", "float", 0x800},
        {"orthographic", "bool", 0},
        {"orthographic size", "float", 0},
        {"m_Depth", "float", 0},
        {"m_CullingMask", "BitField", 0},
        {"m_RenderingPath", "int", 0},
        {"m_TargetTexture", "PPtr<RenderTexture>", 0},
        {"m_TargetDisplay", "unsigned int", 0},
        {"m_HDR", "bool", 0},
        {"m_OcclusionCulling", "bool", 0},
        {"m_StereoConvergence", "float", 0},
        {"m_StereoSeparation", "float", 0},
    };
    // Ends the test on a different count, because the loop below steps through the children beside
    // the table and would run past the end of a shorter list.
    ASSERT_EQ(root.m_Children.size(), std::size(fields));
    auto child = root.m_Children.begin();
    for (const FieldCase& field : fields)
    {
        EXPECT_EQ(child->m_Name, field.name);
        EXPECT_EQ(child->m_Type, field.type) << field.name;
        EXPECT_EQ(child->m_MetaFlag & field.metaFlags, field.metaFlags) << field.name;
        ++child;
    }
    const TypeTree* bits = TypeTree::FindChildByPath(root, "m_CullingMask.m_Bits");
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits->m_Type, "unsigned int");
    EXPECT_EQ(TypeTree::FindChildByPath(root, "m_CullingMask")->m_Version, 2);
    EXPECT_EQ(TypeTree::FindChildByPath(root, "m_NormalizedViewPortRect")->m_Version, 2);
}

// Adds a file round trip and a list of objects that the base fixture does not know. Base SetUp
// runs first and base TearDown last, so the objects here are deleted while the render manager and
// the services table still exist.
class CameraFileTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        m_Files = std::make_unique<SerializedFileRoundTrip>("vorna-cameras");
    }
    void TearDown() override
    {
        for (Object* object : m_Loose)
            DeleteObject(object);
        m_Files.reset();
        CameraTest::TearDown();
    }
    std::unique_ptr<SerializedFileRoundTrip> m_Files;
    std::vector<Object*> m_Loose;
};

TEST_F(CameraFileTest, StoredFieldsReadBack)
{
    // A camera of no game object: the file holds the camera's own fields only.
    auto* camera = static_cast<Camera*>(
        CreateObjectOfClass(Camera::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    m_Loose.push_back(camera);
    camera->Reset();
    camera->SetClearFlags(3);
    camera->SetBackgroundColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    camera->SetNormalizedViewportRect(Rectf(0.1f, 0.2f, 0.3f, 0.4f));
    camera->SetNear(1.5f);
    camera->SetFar(250.0f);
    camera->SetFov(45.0f);
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(7.0f);
    camera->SetDepth(-2.0f);
    camera->SetCullingMask(0x0000FF0Fu);
    camera->SetRenderingPath(2);
    camera->SetHDR(true);
    camera->SetOcclusionCulling(false);
    Object* object = m_Files->ThroughFile(*camera, Camera::kClassID, 600000, "level0");
    ASSERT_NE(object, nullptr);
    m_Loose.push_back(object);
    const Camera& loaded = static_cast<const Camera&>(*object);
    // Compared with the literals and not with the first camera, so a setter that dropped its value
    // fails as well as a field lost in the file.
    EXPECT_EQ(loaded.GetClearFlags(), 3);
    EXPECT_EQ(loaded.GetBackgroundColor(), ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(loaded.GetNormalizedViewportRect(), Rectf(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_FLOAT_EQ(loaded.GetNear(), 1.5f);
    EXPECT_FLOAT_EQ(loaded.GetFar(), 250.0f);
    EXPECT_FLOAT_EQ(loaded.GetFov(), 45.0f);
    EXPECT_TRUE(loaded.GetOrthographic());
    EXPECT_FLOAT_EQ(loaded.GetOrthographicSize(), 7.0f);
    EXPECT_FLOAT_EQ(loaded.GetDepth(), -2.0f);
    EXPECT_EQ(loaded.GetCullingMask(), 0x0000FF0Fu);
    EXPECT_EQ(loaded.GetRenderingPath(), 2);
    EXPECT_TRUE(loaded.GetHDR());
    EXPECT_FALSE(loaded.GetOcclusionCulling());
    EXPECT_TRUE(IsFormerFieldName("Camera", "orthographic", "is ortho graphic"));
}
}

// Rounding of pixel rectangles, device viewports, the pixel and full-screen matrices with the half-texel
// offset, the planes of a projection and of the device, and the device matrix guards; against matrices
// worked out by hand here.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/ViewportUtils.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Math/Matrix4x4.h"

namespace
{
struct RoundCase
{
    Rectf rect;
    RectInt expected;
};

TEST(RoundRectToIntTest, SizesFollowTheRoundedEdges)
{
    const RoundCase cases[] = {
        {Rectf(0.4f, 0.4f, 10.2f, 10.2f), {0, 0, 11, 11}}, // edges 0.9 and 11.1 round to 0 and 11
        {Rectf(-0.6f, 0.0f, 1.0f, 1.0f), {-1, 0, 1, 1}},   // negative corner floors to -1
        {Rectf(0.5f, 1.5f, 1.0f, 1.0f), {1, 2, 1, 1}},     // halves round up
        {Rectf(0.2f, 0.2f, 0.6f, 0.6f), {0, 0, 1, 1}},     // right edge 0.8 + 0.5 truncates to 1
        {Rectf(-3.0f, -2.0f, 1.0f, 1.0f), {-3, -2, 3, 2}}, // negative far edges count as 0
        {Rectf(10.0f, 20.0f, 0.0f, 0.0f), {10, 20, 0, 0}},
    };
    for (const RoundCase& c : cases)
        EXPECT_EQ(RoundRectToInt(c.rect), c.expected)
            << c.rect.x << ", " << c.rect.y << ", " << c.rect.width << ", " << c.rect.height;
}

TEST(RoundRectToIntTest, NonFiniteAndHugeValuesStayInRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(RoundRectToInt(Rectf(nan, nan, nan, nan)), (RectInt{0, 0, 0, 0}));
    const RectInt huge = RoundRectToInt(Rectf(0.0f, 0.0f, 1e20f, 1e20f));
    EXPECT_EQ(huge.width, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(huge.height, std::numeric_limits<int32_t>::max());
}

TEST(PixelMatrixTest, MapsTheRectangleOntoClipSpace)
{
    Matrix4x4f m;
    CalculatePixelMatrix(Rectf(10.0f, 20.0f, 100.0f, 50.0f), m);
    const Vector3f lowerLeft = m.MultiplyPoint3(Vector3f(10.0f, 20.0f, 0.0f));
    const Vector3f upperRight = m.MultiplyPoint3(Vector3f(110.0f, 70.0f, 0.0f));
    EXPECT_FLOAT_EQ(lowerLeft.x, -1.0f);
    EXPECT_FLOAT_EQ(lowerLeft.y, -1.0f);
    EXPECT_FLOAT_EQ(upperRight.x, 1.0f);
    EXPECT_FLOAT_EQ(upperRight.y, 1.0f);
}

TEST(ProjectionPlanesTest, IdentityGivesTheFacesOfTheUnitCube)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    Plane planes[6];
    ExtractProjectionPlanes(identity, planes);
    // left, right, bottom, top, near, far: each inside toward the origin, at distance 1.
    const Vector3f normals[6] = {Vector3f(1, 0, 0),  Vector3f(-1, 0, 0), Vector3f(0, 1, 0),
                                 Vector3f(0, -1, 0), Vector3f(0, 0, 1),  Vector3f(0, 0, -1)};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(planes[i].normal, normals[i]) << "plane " << i;
        EXPECT_FLOAT_EQ(planes[i].distance, 1.0f) << "plane " << i;
    }
}

TEST(ProjectionPlanesTest, PerspectiveNearAndFarPlanesAreAtTheClipDistances)
{
    Matrix4x4f projection;
    projection.SetPerspective(90.0f, 1.0f, 1.0f, 100.0f);
    Plane planes[6];
    ExtractProjectionPlanes(projection, planes);
    // Camera space looks down -z: the near plane holds z = -1, the far plane z = -100.
    EXPECT_NEAR(planes[4].GetDistanceToPoint(Vector3f(0, 0, -1)), 0.0f, 1e-4f);
    EXPECT_NEAR(planes[5].GetDistanceToPoint(Vector3f(0, 0, -100)), 0.0f, 1e-3f);
    // The left plane of a 90 degree frustum passes through (-1, 0, -1) with normal (1, 0, -1) / sqrt 2.
    EXPECT_NEAR(planes[0].normal.x, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(planes[0].normal.z, -std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(planes[0].GetDistanceToPoint(Vector3f(-1, 0, -1)), 0.0f, 1e-6f);
}

// A recording device of the given kind, current for the test; optionally one that needs the half-texel offset.
class TestDevice : public RecordingGfxDevice
{
public:
    TestDevice(int renderer, bool halfTexel) : RecordingGfxDevice(MakeSettings(renderer))
    {
        m_UsesHalfTexelOffset = halfTexel;
        SetGfxDevice(this);
    }
    ~TestDevice() override { SetGfxDevice(nullptr); }
    // Any non-null value stands for a bound render texture.
    void SetDrawingToTexture(bool toTexture) { SetActiveRenderTexture(toTexture ? this : nullptr); }

private:
    static Settings MakeSettings(int renderer)
    {
        Settings settings;
        settings.renderer = renderer;
        return settings;
    }
};

class DeviceViewportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RenderManager::Destroy();
        RenderManager::Create();
        // The screen is 100 pixels high.
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 200.0f, 100.0f));
    }
    void TearDown() override { RenderManager::Destroy(); }
};

struct FlipCase
{
    int renderer;
    bool toTexture;
    RectInt rect;
    RectInt expected;
};

TEST_F(DeviceViewportTest, FlipMeasuresFromTheTopOfTheScreenWhereTheDeviceNeedsIt)
{
    const FlipCase cases[] = {
        // The OpenGL ES devices keep the bottom-left origin.
        {kGfxRendererOpenGLES20, false, {5, 10, 20, 30}, {5, 10, 20, 30}},
        {kGfxRendererOpenGLES30, false, {5, 10, 20, 30}, {5, 10, 20, 30}},
        // Other devices drawing to a render texture as well.
        {kGfxRendererClientWithoutWorker, true, {5, 10, 20, 30}, {5, 10, 20, 30}},
        // On the screen: 100 - 10 - 30 = 60 from the top.
        {kGfxRendererClientWithoutWorker, false, {5, 10, 20, 30}, {5, 60, 20, 30}},
        // Taller than the screen above y: from the top edge, cut to 100 - 80.
        {kGfxRendererClientWithoutWorker, false, {0, 80, 10, 50}, {0, 0, 10, 20}},
        // A negative height spans (y + height, y) = (-10, 10) before the flip: 90 .. 110.
        {kGfxRendererClientWithoutWorker, false, {0, 10, 10, -20}, {0, 90, 10, 20}},
        {kGfxRendererClientWithoutWorker, false, {0, 0, 200, 100}, {0, 0, 200, 100}},
    };
    for (const FlipCase& c : cases)
    {
        TestDevice device(c.renderer, false);
        device.SetDrawingToTexture(c.toTexture);
        RectInt rect = c.rect;
        FlipViewportForDevice(device, rect);
        EXPECT_EQ(rect, c.expected) << "renderer " << c.renderer << " rect " << c.rect.x << ", " << c.rect.y << ", "
                                    << c.rect.width << ", " << c.rect.height;
        device.SetDrawingToTexture(false);
    }
}

TEST_F(DeviceViewportTest, ViewportFromRectRoundsTheSizesOnTheirOwn)
{
    TestDevice device(kGfxRendererOpenGLES20, false);
    // Corner (0.9, 1.1) floors to (0, 1); sizes 10.9 and 10.1 truncate to 10 (edge rounding would give 11).
    SetViewportFromRect(Rectf(0.4f, 0.6f, 10.4f, 9.6f));
    int32_t viewport[4];
    device.GetViewport(viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 1);
    EXPECT_EQ(viewport[2], 10);
    EXPECT_EQ(viewport[3], 10);
    // Negative sizes become 0.
    SetViewportFromRect(Rectf(2.0f, 3.0f, -5.0f, -1.0f));
    device.GetViewport(viewport);
    EXPECT_EQ(viewport[2], 0);
    EXPECT_EQ(viewport[3], 0);
}

// Where a pixel lands in clip space: x over [0, width), y over [0, height), moved by (ox, oy) pixels.
Vector3f PixelToClip(float x, float y, float width, float height, float ox, float oy)
{
    return Vector3f(2.0f * (x + ox) / width - 1.0f, 2.0f * (y + oy) / height - 1.0f, 0.0f);
}

struct PixelMatrixCase
{
    bool halfTexel;
    bool toTexture;
    bool flip;
    float ox, oy; // the pixel shift the matrix must apply
};

TEST_F(DeviceViewportTest, PixelMatrixShiftsByHalfATexelWhereTheDeviceNeedsIt)
{
    const PixelMatrixCase cases[] = {
        {false, false, false, 0.0f, 0.0f},  {false, true, true, 0.0f, 0.0f},
        {true, false, false, 0.5f, 0.5f},   // to the screen the offset is -0.5, which the matrix subtracts
        {true, true, false, -0.5f, -0.5f},  // into a render texture +0.5
        {true, false, true, 0.5f, -0.5f},   // flipped: y the other way
    };
    const Rectf rect(0.0f, 0.0f, 100.0f, 50.0f);
    for (const PixelMatrixCase& c : cases)
    {
        TestDevice device(kGfxRendererClientWithoutWorker, c.halfTexel);
        device.SetDrawingToTexture(c.toTexture);
        Matrix4x4f view;
        view.SetTranslate(Vector3f(3.0f, 4.0f, 5.0f));
        device.SetViewMatrix(view.GetPtr());
        LoadPixelMatrix(rect, device, true, c.flip);
        const Matrix4x4f projection(device.GetProjectionMatrix());
        for (const Vector3f& pixel : {Vector3f(0, 0, 0), Vector3f(100, 50, 0), Vector3f(25, 10, 0)})
        {
            const Vector3f expected = PixelToClip(pixel.x, pixel.y, 100.0f, 50.0f, c.ox, c.oy);
            const Vector3f got = projection.MultiplyPoint3(pixel);
            EXPECT_NEAR(got.x, expected.x, 1e-5f) << c.halfTexel << c.toTexture << c.flip;
            EXPECT_NEAR(got.y, expected.y, 1e-5f) << c.halfTexel << c.toTexture << c.flip;
        }
        EXPECT_TRUE(Matrix4x4f(device.GetViewMatrix()).IsIdentity()) << "identity view asked for";
        device.SetDrawingToTexture(false);
    }
}

TEST_F(DeviceViewportTest, FullScreenOrthoMapsTheUnitSquareWithHalfAPixelOfTheViewport)
{
    for (bool toTexture : {false, true})
        for (bool noOffset : {false, true})
        {
            TestDevice device(kGfxRendererClientWithoutWorker, true);
            device.SetDrawingToTexture(toTexture);
            device.SetViewport(0, 0, 200, 100);
            LoadFullScreenOrthoMatrix(noOffset, device, -1.0f, 100.0f);
            // Half a pixel of 200 x 100 is 0.0025 x 0.005 of the unit square, y negated on the screen.
            const float dx = noOffset ? 0.0f : 0.0025f;
            const float dy = noOffset ? 0.0f : (toTexture ? 0.005f : -0.005f);
            const Matrix4x4f projection(device.GetProjectionMatrix());
            const Vector3f origin = projection.MultiplyPoint3(Vector3f(dx, dy, 0.0f));
            const Vector3f corner = projection.MultiplyPoint3(Vector3f(1.0f + dx, 1.0f + dy, 0.0f));
            EXPECT_NEAR(origin.x, -1.0f, 1e-5f);
            EXPECT_NEAR(origin.y, -1.0f, 1e-5f);
            EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
            EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
            EXPECT_TRUE(Matrix4x4f(device.GetViewMatrix()).IsIdentity());
            device.SetDrawingToTexture(false);
        }
    // A device without the offset ignores the flag; a zero viewport gives no offset either.
    TestDevice plain(kGfxRendererClientWithoutWorker, false);
    plain.SetViewport(0, 0, 0, 0);
    LoadFullScreenOrthoMatrix(false, plain, -1.0f, 100.0f);
    EXPECT_NEAR(Matrix4x4f(plain.GetProjectionMatrix()).MultiplyPoint3(Vector3f(0, 0, 0)).x, -1.0f, 1e-6f);
}

// The six planes the device's shaders get for view = camera at z = 5 looking down -z and an orthographic
// box x in [-2, 2], y in [-3, 3], 1 to 10 in front of it: worked out by hand.
TEST_F(DeviceViewportTest, DeviceFrustumPlanesReachTheShaderValuesAndTheGuardsRestoreThem)
{
    TestDevice device(kGfxRendererClientWithoutWorker, false);
    Matrix4x4f view;
    view.SetTranslate(Vector3f(0.0f, 0.0f, -5.0f));
    Matrix4x4f projection;
    projection.SetOrtho(-2.0f, 2.0f, -3.0f, 3.0f, 1.0f, 10.0f);
    device.SetViewMatrix(view.GetPtr());
    device.SetProjectionMatrix(projection.GetPtr());
    SetDeviceFrustumPlanes(device);
    const float expected[6][4] = {{1, 0, 0, 2},  {-1, 0, 0, 2}, {0, 1, 0, 3},
                                  {0, -1, 0, 3}, {0, 0, -1, 4}, {0, 0, 1, 5}};
    const auto expectPlanes = [&](const float (*want)[4], const char* when)
    {
        int first = -1;
        ASSERT_EQ(FindBuiltinShaderName("vorna_CameraWorldClipPlanes0", &first), kBuiltinNameVector);
        for (int i = 0; i < 6; ++i)
        {
            int index = -1;
            const std::string name = "vorna_CameraWorldClipPlanes" + std::to_string(i);
            ASSERT_EQ(FindBuiltinShaderName(name.c_str(), &index), kBuiltinNameVector);
            const float* v = device.GetBuiltinParamValues().GetVector(index);
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(v[k], want[i][k], 1e-5f) << when << " plane " << i << " component " << k;
        }
    };
    expectPlanes(expected, "set");

    Matrix4x4f world;
    world.SetTranslate(Vector3f(7.0f, 0.0f, 0.0f));
    device.SetWorldMatrix(world.GetPtr());
    {
        DeviceMatrices saved(device);
        Matrix4x4f other;
        other.SetOrtho(-1.0f, 1.0f, -1.0f, 1.0f, 0.0f, 1.0f);
        device.SetProjectionMatrix(other.GetPtr());
        device.SetViewMatrix(other.GetPtr());
        device.SetWorldMatrix(other.GetPtr());
        SetDeviceFrustumPlanes(device);
    }
    EXPECT_TRUE(CompareApproximately(Matrix4x4f(device.GetProjectionMatrix()), projection));
    EXPECT_TRUE(CompareApproximately(Matrix4x4f(device.GetViewMatrix()), view));
    EXPECT_TRUE(CompareApproximately(Matrix4x4f(device.GetWorldMatrix()), world));
    expectPlanes(expected, "after DeviceMatrices");
    {
        DeviceViewProjMatrices saved(device);
        Matrix4x4f other;
        other.SetIdentity();
        device.SetProjectionMatrix(other.GetPtr());
        device.SetViewMatrix(other.GetPtr());
        device.SetWorldMatrix(other.GetPtr());
    }
    EXPECT_TRUE(CompareApproximately(Matrix4x4f(device.GetProjectionMatrix()), projection));
    EXPECT_TRUE(CompareApproximately(Matrix4x4f(device.GetViewMatrix()), view));
    EXPECT_TRUE(Matrix4x4f(device.GetWorldMatrix()).IsIdentity()) << "the view-projection guard keeps no world";
    expectPlanes(expected, "after DeviceViewProjMatrices");
}

TEST_F(DeviceViewportTest, WorldMatrixAndTypeReachTheDevice)
{
    TestDevice device(kGfxRendererClientWithoutWorker, false);
    Matrix4x4f world;
    world.SetTranslate(Vector3f(1.0f, 2.0f, 3.0f));
    SetGfxWorldMatrixAndType(world, 2 | 4); // non-uniform scale, mirrored
    EXPECT_TRUE(CompareApproximately(Matrix4x4f(device.GetWorldMatrix()), world));
    EXPECT_EQ(device.CountCalls("SetWorldMatrixType"), 1);
    ASSERT_FALSE(device.GetCalls().empty());
    EXPECT_EQ(device.GetCalls().back().name, "SetWorldMatrixType");
    EXPECT_EQ(device.GetCalls().back().arguments, "2, true");
}
}

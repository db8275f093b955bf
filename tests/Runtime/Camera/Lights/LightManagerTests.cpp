// Light culling for a camera and for each object, and the forward and vertex-lit light blocks.
#include <cmath>

#include "Runtime/Camera/ViewportUtils.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "tests/Runtime/Camera/Lights/LightTestSupport.h"

namespace
{
// Drives light culling and the light-block builders with a few hand-placed lights, so that the
// expected lists, rectangles and fades can be worked out on paper. Tests about visibility go
// through CullVisibleLights with the fixed camera; tests about splitting lights into pixel, vertex
// and SH groups mostly skip it and build their visible list with PointLightsAtTheObject.
class LightCullingTest : public LightTest
{
protected:
    // The expected lists below are exact in size and order, so one leftover light would shift the
    // indices that the tests compare.
    void SetUp() override
    {
        // Lights other tests left registered would join the camera's list.
        for (Light* light : GetLightManager().GetAllLights())
            GetLightManager().RemoveLight(*light);
    }

    // A 90-degree camera at the origin looking along +z, near 0.3, far 100.
    static LightCullingInput Camera()
    {
        LightCullingInput input;
        Matrix4x4f projection, view;
        projection.SetPerspective(90.0f, 1.0f, 0.3f, 100.0f);
        // The projection expects the view direction along -z, so the view matrix mirrors z to make
        // the camera look along world +z. With 90 degrees and aspect 1 the frustum's half-width at
        // depth z is z itself, so a point's clip-space x is simply x / z.
        view.SetScale(Vector3f(1, 1, -1));
        input.cameraWorldToClip = projection;
        input.cameraWorldToClip *= view;
        // The planes come from projection times view, so they are in world space and can be tested
        // directly against light positions.
        ExtractProjectionPlanes(input.cameraWorldToClip, input.cullingPlanes);
        input.viewDirection = Vector3f(0, 0, 1);
        input.eyePosition = Vector3f(0, 0, 0);
        input.nearClip = input.nearPlane = 0.3f;
        input.farClip = 100.0f;
        return input;
    }

    // The range doubles as the sphere's radius in the culling tests. A renderMode of 0 is neither
    // kLightRenderNeverPixel nor kLightRenderAlwaysPixel, so such a light competes for pixel slots
    // by its importance.
    Light* Point(const Vector3f& at, float range, float intensity = 1.0f, int renderMode = 0)
    {
        return MakeLight(at, Quaternionf(), [&](Light& l) {
            l.SetRange(range);
            l.SetIntensity(intensity);
            l.SetRenderMode(renderMode);
        });
    }
    // The default mask has each layer bit set, so a light misses an object only when a test clears
    // that bit.
    Light* Directional(float intensity, int renderMode = 0, uint32_t mask = 0xFFFFFFFFu)
    {
        return MakeLight(Vector3f(0, 0, 0), Quaternionf(), [&](Light& l) {
            l.SetType(kLightTypeDirectional);
            l.SetIntensity(intensity);
            l.SetRenderMode(renderMode);
            l.SetCullingMask(mask);
        });
    }
};

TEST_F(LightCullingTest, MainLightIsTheFirstStrongestDirectionalLight)
{
    // The strongest light of the scene, yet its render mode bars it from becoming the main light.
    // It still counts as a visible directional light.
    Light* never = Directional(5.0f, kLightRenderNeverPixel);
    Light* first = Directional(1.0f);
    Light* second = Directional(1.0f);
    Directional(0.005f); // under the 0.01 floor: not visible at all
    VisibleLights visible;
    CullVisibleLights(Camera(), visible);
    ASSERT_TRUE(visible.hasMainLight);
    ASSERT_EQ(visible.directionalCount, 3u);
    ASSERT_EQ(visible.lights.size(), 3u);
    // The main light is moved to the front and the others keep their order of creation: never,
    // then second. The tie between the two lights of intensity 1 goes to the one created earlier.
    EXPECT_EQ(visible.lights[0].light, first);
    EXPECT_EQ(visible.lights[1].light, never);
    EXPECT_EQ(visible.lights[2].light, second);
    EXPECT_EQ(visible.lights[0].screenRect, Rectf(0, 0, 1, 1));
    // A directional light has no position to cull by, hence the full-screen rectangle and the
    // infinite bounds.
    EXPECT_TRUE(std::isinf(visible.lights[0].bounds.m_Extent.x));

    // Only a never-per-pixel directional light: no main light.
    first->SetEnabled(false);
    second->SetEnabled(false);
    // The same list object is passed again. Culling must replace its contents, since a list that
    // was appended to would fail the size check of 1.
    CullVisibleLights(Camera(), visible);
    EXPECT_FALSE(visible.hasMainLight);
    ASSERT_EQ(visible.lights.size(), 1u);
    EXPECT_EQ(visible.lights[0].light, never);
}

TEST_F(LightCullingTest, PointLightsAreOnScreenFadingOrGone)
{
    Light* inside = Point(Vector3f(0, 0, 10), 2.0f);
    // The sphere spans z 105 to 125, wholly past the far plane at 100, but it is kept because the
    // fade runs from one to two radii beyond the plane. Its centre is 15 units out, 1.5 radii, so
    // the fade is 2 - 1.5 = 0.5; the light at 120 reaches 2 radii and a fade of 0.
    Light* fading = Point(Vector3f(0, 0, 115), 10.0f); // 1.5 radii beyond the far plane
    Point(Vector3f(0, 0, 120), 10.0f);                 // 2 radii: gone
    VisibleLights visible;
    CullVisibleLights(Camera(), visible);
    ASSERT_EQ(visible.lights.size(), 2u);
    EXPECT_EQ(visible.onscreenPointCount, 1u);
    EXPECT_EQ(visible.offscreenPointCount, 1u);
    const VisibleLight& on = visible.lights[0];
    EXPECT_EQ(on.light, inside);
    EXPECT_EQ(on.isOffscreen, 0);
    // The box 8..12 deep, +-2 wide: x/z reaches 0.25 at its near face.
    EXPECT_NEAR(on.screenRect.x, 0.375f, 1e-5);
    EXPECT_NEAR(on.screenRect.y, 0.375f, 1e-5);
    // Clip space -0.25..0.25 maps to 0.375..0.625 of the screen through 0.5 + 0.5 x, so a
    // clip-space width of 0.5 becomes 0.25 here.
    EXPECT_NEAR(on.screenRect.width, 0.25f, 1e-5);
    EXPECT_NEAR(on.screenRect.height, 0.25f, 1e-5);
    EXPECT_EQ(on.bounds, AABB(Vector3f(0, 0, 10), Vector3f(2, 2, 2)));
    const VisibleLight& off = visible.lights[1];
    EXPECT_EQ(off.light, fading);
    EXPECT_EQ(off.isOffscreen, 1);
    EXPECT_NEAR(off.visibilityFade, 0.5f, 1e-3); // the far plane comes from a float matrix
}

// Lights: A directional (not on layer 3), B directional baked and realtime, S a 60-degree spot at (0, 0, 10)
// along +z of range 10, P a point light at (5, 0, 20) of range 3. Objects are unit boxes.
TEST_F(LightCullingTest, LightsOfEachObjectByTable)
{
    // Clears bit 3 only; the second row of the table depends on it.
    Light* a = Directional(2.0f, 0, ~(1u << 3));
    Light* b = MakeLight(Vector3f(0, 0, 0), Quaternionf(), [](Light& l) {
        l.SetType(kLightTypeDirectional);
        l.SetActuallyLightmapped(true);
        l.SetLightmapping(kLightmappingBakedAndRealtime);
    });
    Light* s = MakeLight(Vector3f(0, 0, 10), Quaternionf(), [](Light& l) {
        l.SetType(kLightTypeSpot);
        l.SetRange(10.0f);
        l.SetSpotAngle(60.0f);
    });
    Light* p = Point(Vector3f(5, 0, 20), 3.0f);
    VisibleLights visible;
    CullVisibleLights(Camera(), visible);
    ASSERT_EQ(visible.lights.size(), 4u);
    // The table's want lists are indices into visible.lights, so this order is a precondition. A
    // mismatch stops the test here, before the rows could report misleading failures.
    ASSERT_EQ(visible.lights[0].light, a);
    ASSERT_EQ(visible.lights[1].light, b);
    ASSERT_EQ(visible.lights[2].light, s);
    ASSERT_EQ(visible.lights[3].light, p);
    EXPECT_EQ(visible.lights[1].lightmappingMode, kLightmappingBakedAndRealtime);

    // One object and the lights that must reach it. The wanted indices are compared as a sequence,
    // so their order matters as well as their presence.
    struct Case
    {
        const char* what;
        Vector3f at;
        int layer;
        bool baked, dual;
        int rendererType;
        std::vector<int32_t> want;
    };
    // The geometry behind the rows: at (4, 0, 11) the box's far face is 1.5 deep in the cone,
    // whose radius there is 1.5 x tan 30 = 0.87, while the box starts at x = 3.5. At z = 16.8 the
    // box ends at 17.3, 2.7 from P and within its range of 3. At (7.6, 2.6, 22.6) the nearest
    // corner is 2.1 from P along each axis: inside P's box, but 2.1 x sqrt 3 = 3.64 from its
    // centre. Renderer type 4 gets the box test alone, so P stays.
    const Case cases[] = {
        {"in the cone", {0, 0, 15}, 0, false, false, 1, {0, 1, 2}},
        {"layer 3 misses A", {0, 0, 15}, 3, false, false, 1, {1, 2}},
        {"baked drops B", {0, 0, 15}, 0, true, false, 1, {0, 2}},
        {"baked with dual keeps B", {0, 0, 15}, 0, true, true, 1, {0, 1, 2}},
        {"in the spot's box, outside its cone", {4, 0, 11}, 0, false, false, 1, {0, 1}},
        {"at the point light's edge", {5, 0, 16.8f}, 0, false, false, 1, {0, 1, 3}},
        {"in the point's box only", {7.6f, 2.6f, 22.6f}, 0, false, false, 1, {0, 1}},
        {"a sprite in the point's box only", {7.6f, 2.6f, 22.6f}, 0, false, false, 4, {0, 1, 3}},
    };
    const AABB local(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
    for (const Case& c : cases)
    {
        Matrix4x4f world;
        world.SetTranslate(c.at);
        std::vector<int32_t> indices;
        // The world matrix is a pure translation, so the world box and the transformed local box
        // coincide and the rows need only one set of coordinates.
        CullLightsForObject(visible, AABB(c.at, local.m_Extent), local, world, c.rendererType, 1u << c.layer,
                            c.baked, c.dual, 1.0f, indices);
        EXPECT_EQ(indices, c.want) << c.what;
    }
}

// Builds a visible list by hand, without a camera: indices follow the order of the input, no main
// light is chosen, and fields not set here keep their defaults. The light pointers are borrowed.
VisibleLights PointLightsAtTheObject(const std::vector<Light*>& lights)
{
    VisibleLights visible;
    for (Light* light : lights)
    {
        VisibleLight v;
        v.light = light;
        v.lightType = light->GetType();
        v.renderMode = light->GetRenderMode();
        v.cullingMask = light->GetCullingMask();
        // The lightmapping setting counts only for a light that really was baked; otherwise the
        // mode is 0.
        v.lightmappingMode = light->GetActuallyLightmapped() ? light->GetLightmapping() : 0;
        visible.lights.push_back(v);
    }
    visible.onscreenPointCount = lights.size();
    return visible;
}

// The block lives inside the byte buffer, starting at the offset the builder returned. The result
// points into that storage, so it must be fetched again after the buffer is cleared or rebuilt.
const VisibleLight* const* Refs(const std::vector<uint8_t>& buffer, size_t offset)
{
    return reinterpret_cast<const ForwardLightsBlock*>(buffer.data() + offset)->GetLights();
}

TEST_F(LightCullingTest, ForwardBlockSplitsPixelVertexAndSHLights)
{
    // Point lights at the object's centre: importance is the intensity (white light).
    std::vector<Light*> lights;
    // Falling intensities, so index i in the full list has intensity 7 - i.
    for (int i = 7; i >= 1; --i)
        lights.push_back(Point(Vector3f(0, 0, 0), 10.0f, static_cast<float>(i)));
    LightObjectData object;
    object.worldAABB = object.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
    const int32_t five[] = {4, 3, 2, 1, 0}; // given in rising order; the block sorts them

    // Five lights, two per-pixel: 1 and 2 additive (2 fading), then 2, 3, 4, 5 per vertex, nothing in SH.
    VisibleLights visible5 = PointLightsAtTheObject(std::vector<Light*>(lights.begin() + 2, lights.end()));
    std::vector<uint8_t> buffer;
    size_t offset = BuildForwardLightsBlock(buffer, five, 5, visible5, object, false, false, false, 2, false,
                                            ColorRGBAf(0, 0, 0, 0));
    const auto* block = reinterpret_cast<const ForwardLightsBlock*>(buffer.data() + offset);
    ASSERT_EQ(block->additiveCount, 2);
    ASSERT_EQ(block->vertexCount, 4);
    const VisibleLight* const* refs = Refs(buffer, offset);
    // Intensities 5, 4 additive; 4, 3, 2, 1 vertex.
    const float wantIntensities[] = {5, 4, 4, 3, 2, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(refs[i]->light->GetIntensity(), wantIntensities[i]) << i;
    // The fade is (last kept - first dropped) / (second-last kept - first dropped + 0.001). It
    // falls to 0 as the last kept light and the first dropped one become equally important, so the
    // two can swap ranks without a visible jump.
    EXPECT_NEAR(block->lastAdditiveFade, 1.0f / 2.001f, 1e-4); // (4 - 3) / (5 - 3 + 0.001)
    // Three lights remain after the two pixel lights, and the repeated one makes four. That just
    // fills the vertex list, so nothing is dropped and the last entry needs no fade.
    EXPECT_FLOAT_EQ(block->lastVertexFade, 1.0f);
    EXPECT_EQ(block->mainLight, nullptr);
    for (float value : block->sh)
        EXPECT_FLOAT_EQ(value, 0.0f);

    // Seven lights: 7 (the weakest) goes into SH, 6 drops out when 2 is put in front of the vertex list.
    VisibleLights visible7 = PointLightsAtTheObject(lights);
    const int32_t seven[] = {0, 1, 2, 3, 4, 5, 6};
    buffer.clear();
    offset = BuildForwardLightsBlock(buffer, seven, 7, visible7, object, false, false, false, 2, false,
                                     ColorRGBAf(0, 0, 0, 0));
    block = reinterpret_cast<const ForwardLightsBlock*>(buffer.data() + offset);
    ASSERT_EQ(block->additiveCount, 2);
    ASSERT_EQ(block->vertexCount, 4);
    refs = Refs(buffer, offset);
    // Intensities, where the comment above counts ranks: 7 and 6 are additive, then 6 is repeated
    // ahead of 5, 4 and 3. The light of intensity 2 is pushed out and sets the vertex fade; 1 is
    // already in SH.
    const float want7[] = {7, 6, 6, 5, 4, 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(refs[i]->light->GetIntensity(), want7[i]) << i;
    EXPECT_NEAR(block->lastAdditiveFade, 1.0f / 2.001f, 1e-4);
    EXPECT_NEAR(block->lastVertexFade, 1.0f / 2.001f, 1e-4); // (3 - 2) / (4 - 2 + 0.001)
    // The SH light sits at the centre (no direction); the box's size 0.75 attenuates it to 1 / 1.1875:
    // k = 2 x (1 / 1.1875) x 16 pi / 17; constant term k x 0.2820948, the z^2 term k x 0.9461747 x (-1/3).
    const double k = 2.0 / 1.1875 * 16.0 * M_PI / 17.0;
    for (int c = 0; c < 3; ++c)
    {
        // Coefficients are stored with the three colour channels side by side, sh[3 * coefficient
        // + channel], so 18 + c is coefficient 6. With k about 4.980 the constant term is about
        // 1.405 and the z^2 term about -1.571. The linear terms stay 0 because the light has no
        // direction.
        EXPECT_NEAR(block->sh[c], k * 0.2820948, 1e-4);
        EXPECT_NEAR(block->sh[18 + c], -k * 0.9461747 / 3.0, 1e-4);
        EXPECT_NEAR(block->sh[3 + c], 0.0, 1e-6);
    }
}

TEST_F(LightCullingTest, ForwardBlockRenderModesAndLightmappedObjects)
{
    Light* always = Point(Vector3f(0, 0, 0), 10.0f, 0.1f, kLightRenderAlwaysPixel);
    // Brighter than the other three, so that only its render mode can explain why it gets no pixel
    // slot.
    Light* never = Point(Vector3f(0, 0, 0), 10.0f, 9.0f, kLightRenderNeverPixel);
    Light* strong = Point(Vector3f(0, 0, 0), 10.0f, 5.0f);
    Light* weak = Point(Vector3f(0, 0, 0), 10.0f, 1.0f);
    VisibleLights visible = PointLightsAtTheObject({always, never, strong, weak});
    LightObjectData object;
    object.worldAABB = object.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
    const int32_t all[] = {0, 1, 2, 3};

    // Limit 1: the always-pixel light takes the one slot and counts towards it; the rest are per vertex.
    std::vector<uint8_t> buffer;
    size_t offset = BuildForwardLightsBlock(buffer, all, 4, visible, object, false, false, false, 1, false,
                                            ColorRGBAf(0.5f, 0.25f, 0, 1));
    auto* block = reinterpret_cast<const ForwardLightsBlock*>(buffer.data() + offset);
    EXPECT_EQ(block->additiveCount, 1);
    EXPECT_EQ(block->GetLights()[0]->light, always);
    // The last additive light is not repeated here, unlike in the split test: an always-pixel
    // light does not fade, so only the other three are per vertex.
    EXPECT_EQ(block->vertexCount, 3);
    // The constant SH basis function is 1 / (2 sqrt pi). Scaling the ambient colour by the inverse
    // makes evaluation return the colour itself: 0.5 is stored as about 1.772.
    EXPECT_NEAR(block->sh[0], 0.5f * 2.0f * std::sqrt(M_PI), 1e-5); // the ambient term
    EXPECT_NEAR(block->sh[1], 0.25f * 2.0f * std::sqrt(M_PI), 1e-5);

    // A lightmapped object: no vertex or SH lights; realtime lights are still per pixel.
    buffer.clear();
    offset = BuildForwardLightsBlock(buffer, all, 4, visible, object, true, false, false, 2, false,
                                     ColorRGBAf(0, 0, 0, 1));
    block = reinterpret_cast<const ForwardLightsBlock*>(buffer.data() + offset);
    EXPECT_EQ(block->vertexCount, 0);
    ASSERT_EQ(block->additiveCount, 2);
    EXPECT_EQ(block->GetLights()[0]->light, always);
    // The second slot skips the never-pixel light of intensity 9 and goes to the one of 5. The
    // weak light is over the limit and is dropped, as this object has no vertex list to take it.
    EXPECT_EQ(block->GetLights()[1]->light, strong);

    // No additive passes: everything per vertex (at most four), the rest in SH.
    buffer.clear();
    offset = BuildForwardLightsBlock(buffer, all, 4, visible, object, false, false, false, 2, true,
                                     ColorRGBAf(0, 0, 0, 1));
    block = reinterpret_cast<const ForwardLightsBlock*>(buffer.data() + offset);
    // The flag overrides both the limit of 2 and the always-pixel mode.
    EXPECT_EQ(block->additiveCount, 0);
    EXPECT_EQ(block->vertexCount, 4);

    // Vertex-lit block: the device's light count (4 on these back ends at most 8), most important first.
    buffer.clear();
    offset = BuildVertexLitLightsBlock(buffer, all, 4, visible, object);
    auto* vertexLit = reinterpret_cast<const VertexLitLightsBlock*>(buffer.data() + offset);
    ASSERT_EQ(vertexLit->count, std::min(4, GetVertexLightLimit()));
    EXPECT_EQ(vertexLit->GetLights()[0]->light, always); // 0.1 + 1000
    // The never-pixel light ranks below this one despite its intensity of 9 against 5, so the
    // render mode lowers importance in the vertex-lit block too.
    EXPECT_EQ(vertexLit->GetLights()[1]->light, strong);
}

TEST_F(LightCullingTest, ForwardBlockTakesTheCameraMainLight)
{
    Light* sun = Directional(1.0f);
    Light* lamp = Point(Vector3f(0, 0, 5), 10.0f);
    VisibleLights visible;
    CullVisibleLights(Camera(), visible);
    ASSERT_TRUE(visible.hasMainLight);
    ASSERT_EQ(visible.lights.size(), 2u);
    LightObjectData object;
    object.worldAABB = object.localAABB = AABB(Vector3f(0, 0, 5), Vector3f(0.5f, 0.5f, 0.5f));
    const int32_t both[] = {0, 1};
    std::vector<uint8_t> buffer;
    size_t offset = BuildForwardLightsBlock(buffer, both, 2, visible, object, false, false, false, 4, false,
                                            ColorRGBAf(0, 0, 0, 1));
    auto* block = reinterpret_cast<const ForwardLightsBlock*>(buffer.data() + offset);
    ASSERT_NE(block->mainLight, nullptr);
    EXPECT_EQ(block->mainLight->light, sun);
    // Both lights were offered, but the sun is already the block's main light and must not be
    // added a second time by an additive pass.
    ASSERT_EQ(block->additiveCount, 1);
    EXPECT_EQ(block->GetLights()[0]->light, lamp);

    // An object on a layer the sun does not light gets no main light.
    sun->SetCullingMask(1u);
    // A visible entry carries its own cullingMask, so the list is culled again after the light's
    // mask changes.
    CullVisibleLights(Camera(), visible);
    object.layerMask = 1u << 5;
    buffer.clear();
    // Only index 1, the lamp, is offered, as culling for this object would leave the sun out. The
    // builder must still test the camera's main light against the object's layer: mask bit 0 and
    // layer 5 have no bit in common.
    offset = BuildForwardLightsBlock(buffer, both + 1, 1, visible, object, false, false, false, 4, false,
                                     ColorRGBAf(0, 0, 0, 1));
    block = reinterpret_cast<const ForwardLightsBlock*>(buffer.data() + offset);
    EXPECT_EQ(block->mainLight, nullptr);
    EXPECT_EQ(block->additiveCount, 1);
}
}

namespace
{
// Reads one lane of a built-in shader vector by its name, so the checks cover the name table as
// well as the stored value.
float Vector(const char* name, int lane)
{
    int index = -1;
    EXPECT_EQ(FindBuiltinShaderName(name, &index), kBuiltinNameVector) << name;
    return GetGfxDevice().GetBuiltinParamValues().GetVector(index)[lane];
}

TEST_F(LightCullingTest, DeviceStateOfTheBasePassWithoutLights)
{
    UseRecordingDevice();
    LightObjectData object;
    object.worldAABB = object.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    VisibleLights none;
    std::vector<uint8_t> buffer;
    const size_t offset = BuildForwardLightsBlock(buffer, nullptr, 0, none, object, false, false, false, 2, false,
                                                  ColorRGBAf(0.2f, 0.4f, 0.6f, 1));
    // Stale values from an earlier draw. Setup has to overwrite the colour and switch the keyword
    // off even with no lights, or the object would be lit by whatever was drawn before.
    GetGfxDevice().GetBuiltinParamValues().SetVector(kShaderVecLightColor0, 9, 9, 9, 9);
    EnableShaderKeyword(g_ShaderKeywords, GetShaderKeywordIndex("VERTEXLIGHT_ON"));
    SetupForwardBaseLights(*reinterpret_cast<const ForwardLightsBlock*>(buffer.data() + offset));
    EXPECT_FALSE(IsShaderKeywordEnabled(g_ShaderKeywords, GetShaderKeywordIndex("VERTEXLIGHT_ON")));
    for (int lane = 0; lane < 4; ++lane)
        EXPECT_EQ(GetGfxDevice().GetBuiltinParamValues().GetVector(kShaderVecLightColor0)[lane], 0.0f);
    // The constant SH term comes back as the ambient colour; nothing else is lit.
    EXPECT_NEAR(Vector("vorna_SHAr", 3), 0.2f, 1e-5);
    EXPECT_NEAR(Vector("vorna_SHAg", 3), 0.4f, 1e-5);
    EXPECT_NEAR(Vector("vorna_SHAb", 3), 0.6f, 1e-5);
    for (int lane = 0; lane < 3; ++lane)
        EXPECT_EQ(Vector("vorna_SHAr", lane), 0.0f);
    EXPECT_EQ(Vector("vorna_SHC", 3), 1.0f);
}

TEST_F(LightCullingTest, VertexLightsAndScissorReachTheDevice)
{
    RecordingGfxDevice& device = UseRecordingDevice();
    Light* a = Point(Vector3f(1, 0, 0), 5.0f);
    Light* b = Point(Vector3f(2, 0, 0), 5.0f);
    VisibleLights visible = PointLightsAtTheObject({a, b});
    // Half faded: the colour sent to the device must shrink with it, from 1 to the 0.5 checked
    // below.
    visible.lights[1].visibilityFade = 0.5f;
    // These point into visible.lights, so that vector must not grow while refs is in use.
    const VisibleLight* refs[] = {&visible.lights[0], &visible.lights[1]};
    device.ClearCalls();
    SetupVertexLights(2, refs);
    EXPECT_EQ(device.CountCalls("SetLight"), 2);
    EXPECT_FLOAT_EQ(b->GetCachedVertexLight().color[0], 0.5f);
    ASSERT_NE(device.FindLastCall("DisableLights"), nullptr);
    // The argument equals the number of lights just set, so the slots from index 2 on are switched
    // off and keep no light from an earlier object.
    EXPECT_EQ(device.FindLastCall("DisableLights")->arguments, "2");

    // A quarter-to-three-quarter light rectangle on a 200 x 100 viewport at (10, 20).
    SetLightScissorRect(Rectf(0.25f, 0.25f, 0.5f, 0.5f), Rectf(10, 20, 200, 100), false, device);
    // x = 10 + 0.25 x 200 = 60, y = 20 + 0.25 x 100 = 45, and the size is half the viewport, 100 x
    // 50.
    EXPECT_EQ(device.FindLastCall("SetScissorRect")->arguments, "60, 45, 100, 50");
    SetLightScissorRect(Rectf(0.25f, 0.25f, 0.5f, 0.5f), Rectf(10, 20, 200, 100), true, device);
    // With the flag set the viewport's origin is left out, so the corner is (0.25 x 200, 0.25 x
    // 100) = (50, 25); the size is unchanged.
    EXPECT_EQ(device.FindLastCall("SetScissorRect")->arguments, "50, 25, 100, 50");
    const int32_t restore[4] = {1, 2, 3, 4};
    // True puts the caller's saved rectangle back; false turns the scissor off and the rectangle
    // plays no part.
    SetOrClearScissor(true, restore, device);
    EXPECT_EQ(device.FindLastCall("SetScissorRect")->arguments, "1, 2, 3, 4");
    SetOrClearScissor(false, restore, device);
    EXPECT_FALSE(device.IsScissorEnabled());
}
}

namespace
{
TEST_F(LightCullingTest, BakedMainLightOfAProbeLitObjectNeedsDualLightmaps)
{
    Light* sun = MakeLight(Vector3f(0, 0, 0), Quaternionf(), [](Light& l) {
        l.SetType(kLightTypeDirectional);
        l.SetActuallyLightmapped(true);
        l.SetLightmapping(kLightmappingBakedAndRealtime);
    });
    VisibleLights visible;
    CullVisibleLights(Camera(), visible);
    ASSERT_TRUE(visible.hasMainLight);
    ASSERT_EQ(visible.lights[0].light, sun);

    // Probes in the scene: one cell is enough.
    LightProbes* probes = MakeObject<LightProbes>();
    // Four probes and a single cell whose neighbours are -1, meaning no cell beyond any face. The
    // coefficients can stay at their defaults because only the main light is checked.
    probes->SetData({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, std::vector<LightProbeCoefficients>(4),
                    {LightProbeTetrahedron{{0, 1, 2, 3}, {-1, -1, -1, -1}, {}}}, {});
    LightmapSettings* settings = MakeObject<LightmapSettings>();
    settings->SetLightProbes(probes);
    // The builder takes no probe argument and finds the probes through the lightmap settings in
    // the manager table, so they must be registered before it runs.
    SetManagerInTable(kLightmapSettings, settings);

    LightObjectData object;
    object.worldAABB = object.localAABB = AABB(Vector3f(0, 0, 5), Vector3f(0.5f, 0.5f, 0.5f));
    // Probe lighting already contains the baked light, so such an object is treated like a
    // lightmapped one: a baked and realtime sun is left out unless dual lightmaps are on.
    object.useLightProbes = true;
    struct Case
    {
        bool dual;
        bool wantMain;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}})
    {
        std::vector<uint8_t> buffer;
        // No lights offered to the walk: only the camera's main light can become the block's.
        const size_t offset = BuildForwardLightsBlock(buffer, nullptr, 0, visible, object, false, c.dual, false, 2,
                                                      false, ColorRGBAf(0, 0, 0, 1));
        const auto* block = reinterpret_cast<const ForwardLightsBlock*>(buffer.data() + offset);
        EXPECT_EQ(block->mainLight != nullptr, c.wantMain) << c.dual;
    }
}
}

// The light component: its stored form, defaults and repairs, derived values, matrices and registration.
#include <cmath>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Interfaces/PlayerSettingsColorSpace.h"
#include "tests/Runtime/Camera/Lights/LightTestSupport.h"
#include "tests/support/ObjectBytes.h"

namespace
{
// Multiplies (x, y, z, 1) by the matrix, keeping w.
Vector4f Apply(const Matrix4x4f& m, const Vector3f& p)
{
    // Get takes (row, column). Column 3 is the translation, added whole because the point's w is
    // 1; the result is not divided by w, which the spot light check reads.
    Vector4f out;
    for (int r = 0; r < 4; ++r)
        out[r] = m.Get(r, 0) * p.x + m.Get(r, 1) * p.y + m.Get(r, 2) * p.z + m.Get(r, 3);
    return out;
}

TEST_F(LightTest, StoredFormReadsBackFromBytes)
{
    Texture2D* cookie = MakeTexture(8, 8);
    // The fields in stored order. m_DrawHalo and m_ActuallyLightmapped share one padding, so an
    // Align between them would shift all that follows.
    ByteBuilder bytes;
    bytes.Reference(0).Byte(1).Align();              // m_GameObject, m_Enabled
    bytes.Int(0);                                     // m_Type: spot
    bytes.Float(0.25f).Float(0.5f).Float(0.75f).Float(1.0f);
    bytes.Float(2.0f).Float(12.5f).Float(45.0f).Float(3.0f); // intensity, range, spot angle, cookie size
    bytes.Int(2).Int(512).Float(0.8f).Float(0.1f).Float(2.0f).Float(1.5f); // shadows
    // A reference is stored by instance ID, so the cookie must exist before the bytes are built,
    // and GetCookie below must find that same object again.
    bytes.Reference(cookie->GetInstanceID());
    bytes.Byte(1).Byte(1).Align(); // m_DrawHalo, m_ActuallyLightmapped
    bytes.Reference(0);            // m_Flare
    bytes.Int(1).UInt(0x00FF00F0u).Int(2);

    Light* light = MakeObject<Light>();
    ReadObjectBytes(*light, bytes.Bytes());
    EXPECT_EQ(light->GetType(), kLightTypeSpot);
    EXPECT_EQ(light->GetColor(), ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_FLOAT_EQ(light->GetIntensity(), 2.0f);
    EXPECT_FLOAT_EQ(light->GetRange(), 12.5f);
    EXPECT_FLOAT_EQ(light->GetSpotAngle(), 45.0f);
    EXPECT_FLOAT_EQ(light->GetCookieSize(), 3.0f);
    EXPECT_EQ(light->GetShadows().m_Type, 2);
    EXPECT_EQ(light->GetShadows().m_Resolution, 512);
    EXPECT_FLOAT_EQ(light->GetShadows().m_Strength, 0.8f);
    EXPECT_FLOAT_EQ(light->GetShadows().m_Bias, 0.1f);
    EXPECT_FLOAT_EQ(light->GetShadows().m_Softness, 2.0f);
    EXPECT_FLOAT_EQ(light->GetShadows().m_SoftnessFade, 1.5f);
    EXPECT_EQ(light->GetCookie(), cookie);
    EXPECT_TRUE(light->GetDrawHalo());
    EXPECT_TRUE(light->GetActuallyLightmapped());
    EXPECT_EQ(light->GetFlareID(), 0);
    EXPECT_EQ(light->GetRenderMode(), 1);
    EXPECT_EQ(light->GetCullingMask(), 0x00FF00F0u);
    EXPECT_EQ(light->GetLightmapping(), 2);
    // Written back, the bytes are the same.
    EXPECT_EQ(WriteObjectBytes(*light), bytes.Bytes());
}

TEST_F(LightTest, TypeTreeListsTheStoredFieldsInOrder)
{
    Light* light = MakeObject<Light>();
    TypeTree root;
    GenerateTypeTree(*light, root);
    struct Field
    {
        const char* name;
        const char* type;
        int32_t flags;
    };
    // The same order as the hand-built bytes in the test above; a change to the stored form has to
    // be made in both. m_Shadows is one entry here, and its six parts are checked below.
    const Field fields[] = {
        {"m_GameObject", "PPtr<GameObject>", 0}, {"m_Enabled", "UInt8", 0},
        {"m_Type", "int", 0x800},                {"m_Color", "ColorRGBA", 0x800},
        {"m_Intensity", "float", 0},             {"m_Range", "float", 0x800},
        {"m_SpotAngle", "float", 0x800},         {"m_CookieSize", "float", 0},
        {"m_Shadows", "ShadowSettings", 0},      {"m_Cookie", "PPtr<Texture>", 0},
        {"m_DrawHalo", "bool", 0x800},           {"m_ActuallyLightmapped", "bool", 0x800000},
        {"m_Flare", "PPtr<Flare>", 0},           {"m_RenderMode", "int", 0},
        {"m_CullingMask", "BitField", 0},        {"m_Lightmapping", "int", 0},
    };
    ASSERT_EQ(root.m_Children.size(), std::size(fields));
    auto child = root.m_Children.begin();
    for (const Field& field : fields)
    {
        EXPECT_EQ(child->m_Name, field.name);
        EXPECT_EQ(child->m_Type, field.type) << field.name;
        EXPECT_EQ(child->m_MetaFlag & field.flags, field.flags) << field.name;
        ++child;
    }
    EXPECT_EQ(root.m_Version, 3);
    const char* const shadowFields[] = {"m_Type", "m_Resolution", "m_Strength", "m_Bias", "m_Softness",
                                        "m_SoftnessFade"};
    const TypeTree* shadows = TypeTree::FindChildByPath(root, "m_Shadows");
    ASSERT_NE(shadows, nullptr);
    ASSERT_EQ(shadows->m_Children.size(), std::size(shadowFields));
    auto shadowChild = shadows->m_Children.begin();
    for (const char* name : shadowFields)
        EXPECT_EQ((shadowChild++)->m_Name, name);
}

TEST_F(LightTest, DefaultLightIsAWhitePointLightOfRangeTen)
{
    Light* light = MakeObject<Light>();
    EXPECT_EQ(light->GetType(), kLightTypePoint);
    EXPECT_EQ(light->GetColor(), ColorRGBAf(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(light->GetRange(), 10.0f);
    EXPECT_FLOAT_EQ(light->GetIntensity(), 1.0f);
    EXPECT_FLOAT_EQ(light->GetSpotAngle(), 30.0f);
    EXPECT_EQ(light->GetShadows().m_Type, 0);
    EXPECT_EQ(light->GetCullingMask(), 0xFFFFFFFFu);
    EXPECT_EQ(light->GetLightmapping(), 1);
    // cot(15 degrees) and 1 / cos(15 degrees).
    EXPECT_NEAR(light->GetCotanHalfSpotAngle(), 2.0f + std::sqrt(3.0f), 1e-5);
    // The half angle is 15 degrees from the default spot angle 30: cot is 3.7321 and 1 / cos is
    // 1.0353. Both are ready after Reset, with no setter or CheckConsistency call before them.
    EXPECT_NEAR(light->GetInvCosHalfSpotAngle(), 4.0 / (std::sqrt(6.0) + std::sqrt(2.0)), 1e-5);
    // The two handles mark emptiness differently: -1 for no flare and 0 for no halo.
    EXPECT_EQ(light->GetFlareHandle(), -1);
    EXPECT_EQ(light->GetHaloHandle(), 0);
}

TEST_F(LightTest, ConsistencyClampsRangesAndShadowSettings)
{
    struct Case
    {
        float range, spot, cookieSize, bias, softness, fade;
        float wantRange, wantSpot, wantCookieSize, wantBias, wantSoftness, wantFade;
    };
    // The limits: range and cookie size at least 0, spot angle 1..179, bias 0..10, softness 1..8,
    // fade 0.1..5. Row three lies inside them and must come back unchanged. NaN slips through
    // plain comparisons, so it has its own replacements: 0 for range and cookie size, 30 for the
    // spot angle.
    const Case cases[] = {
        {-3, 0.5f, -1, -1, 0.5f, 0.05f, 0, 1, 0, 0, 1, 0.1f},
        {5, 200, 2, 11, 9, 6, 5, 179, 2, 10, 8, 5},
        {5, 60, 2, 0.5f, 3, 2, 5, 60, 2, 0.5f, 3, 2},
        {NAN, NAN, NAN, 0.5f, 3, 2, 0, 30, 0, 0.5f, 3, 2},
    };
    for (const Case& c : cases)
    {
        Light* light = MakeObject<Light>();
        light->SetRange(c.range);
        light->SetSpotAngle(c.spot);
        light->SetCookieSize(c.cookieSize);
        ShadowSettings shadows;
        shadows.m_Bias = c.bias;
        shadows.m_Softness = c.softness;
        shadows.m_SoftnessFade = c.fade;
        light->SetShadows(shadows);
        light->CheckConsistency();
        EXPECT_FLOAT_EQ(light->GetRange(), c.wantRange) << c.range;
        EXPECT_FLOAT_EQ(light->GetSpotAngle(), c.wantSpot) << c.spot;
        EXPECT_FLOAT_EQ(light->GetCookieSize(), c.wantCookieSize);
        EXPECT_FLOAT_EQ(light->GetShadows().m_Bias, c.wantBias);
        EXPECT_FLOAT_EQ(light->GetShadows().m_Softness, c.wantSoftness);
        EXPECT_FLOAT_EQ(light->GetShadows().m_SoftnessFade, c.wantFade);
    }
}

TEST_F(LightTest, ConsistencyDropsCookiesOfTheWrongKind)
{
    Cubemap* cube = MakeObject<Cubemap>();
    Texture2D* square = MakeTexture(16, 16);
    Texture2D* wide = MakeTexture(256, 128);
    struct Case
    {
        int type;
        Texture* cookie;
        bool kept;
        bool error;
    };
    // A spot light takes a square 2D texture, a point light a cubemap and a directional light a 2D
    // texture, even one that is not square. A cookie of the wrong kind is dropped without the
    // message; only the 2D cookie that is not square on a spot light logs it.
    const Case cases[] = {
        {kLightTypeSpot, cube, false, false},  {kLightTypePoint, square, false, false},
        {kLightTypeSpot, wide, false, true},   {kLightTypeSpot, square, true, false},
        {kLightTypePoint, cube, true, false},  {kLightTypeDirectional, wide, true, false},
        {kLightTypeDirectional, cube, false, false},
    };
    for (const Case& c : cases)
    {
        Light* light = MakeObject<Light>();
        light->SetType(c.type);
        light->SetCookie(c.cookie);
        LogCapture log;
        light->CheckConsistency();
        EXPECT_EQ(light->GetCookie() != nullptr, c.kept) << c.type;
        EXPECT_EQ(log.Contains("Spotlight cookies must be square (width and height must be equal)"), c.error);
    }
}

TEST_F(LightTest, ValidityToRender)
{
    struct Case
    {
        int type;
        float range, spot;
        bool valid;
    };
    // A spot light needs a range and an angle above a small limit, a point light a range, and a
    // directional light neither. CheckConsistency is not called here: it would raise the 0.0005
    // angle to 1 and hide the case.
    const Case cases[] = {
        {kLightTypeSpot, 0.0005f, 30, false}, {kLightTypeSpot, 5, 0.0005f, false}, {kLightTypeSpot, 5, 30, true},
        {kLightTypePoint, 0, 30, false},      {kLightTypePoint, 0.5f, 30, true},    {kLightTypeDirectional, 0, 0, true},
    };
    for (const Case& c : cases)
    {
        Light* light = MakeObject<Light>();
        light->SetType(c.type);
        light->SetRange(c.range);
        light->SetSpotAngle(c.spot);
        EXPECT_EQ(light->IsValidToRender(), c.valid) << c.type << " " << c.range << " " << c.spot;
    }
}

TEST_F(LightTest, AttenuationCurve)
{
    EXPECT_FLOAT_EQ(LightAttenuation(0.0f), 1.0f);
    // The argument is the squared distance over the squared range. Up to 0.64 the curve is 1 / (1
    // + 25 x), here 1 / 17; from there to 1 a fade brings it down to 0, where it stays.
    EXPECT_NEAR(LightAttenuation(0.64f), 1.0f / 17.0f, 1e-6);
    EXPECT_FLOAT_EQ(LightAttenuation(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(LightAttenuation(1.5f), 0.0f);
    // Half way between 0.64 and 1: half of 1 / (1 + 25 x).
    EXPECT_NEAR(LightAttenuation(0.82f), 0.5f / 21.5f, 1e-6);
    EXPECT_NEAR(LightAttenuation(0.2f), 1.0f / 6.0f, 1e-6);
    Light* light = MakeObject<Light>();
    light->SetRange(5.0f);
    // 4 / 5^2 = 0.16 lies below the fade, so this is 1 / (1 + 25 x 0.16).
    EXPECT_NEAR(light->GetAttenuationForSqrDistance(4.0f), 1.0f / 5.0f, 1e-6); // 1 / (1 + 1 * 4)
}

// The hooks are plain functions without a context argument, so the test hands them its texture IDs
// through these file-level variables, set before the hooks are installed.
int32_t s_SpotCookie = 0;
int32_t s_Attenuation = 0;
int32_t SpotCookieHook() { return s_SpotCookie; }
int32_t AttenuationHook() { return s_Attenuation; }

TEST_F(LightTest, LightTextureAndKeywordFollowTypeAndCookie)
{
    Texture2D* defaultSpot = MakeTexture(4, 4);
    Texture2D* attenuation = MakeTexture(4, 1);
    Texture2D* cookie2D = MakeTexture(8, 8);
    Cubemap* cube = MakeObject<Cubemap>();
    s_SpotCookie = defaultSpot->GetInstanceID();
    s_Attenuation = attenuation->GetInstanceID();
    LightSceneHooks hooks;
    hooks.defaultSpotCookie = &SpotCookieHook;
    hooks.attenuationTexture = &AttenuationHook;
    // The hook table is a local. The checks in the loop are EXPECTs, which do not return early, so
    // the null call below removes the hooks before the table goes out of scope.
    SetLightSceneHooks(&hooks);
    struct Case
    {
        int type;
        Texture* cookie;
        Texture* texture;
        int mode;
        int keyword;
    };
    // A cookie replaces the default texture of a spot or point light; a directional light has no
    // default, so without a cookie its ID is 0 and its mode 3. The keyword tells cookie from no
    // cookie for point lights (4, 3) and directional lights (2, 1) but not for spot lights, which
    // get a 2D texture in both rows.
    const Case cases[] = {
        {kLightTypeSpot, nullptr, defaultSpot, 0, 0},        {kLightTypeSpot, cookie2D, cookie2D, 0, 0},
        {kLightTypeDirectional, nullptr, nullptr, 3, 1},     {kLightTypeDirectional, cookie2D, cookie2D, 2, 2},
        {kLightTypePoint, nullptr, attenuation, 1, 3},       {kLightTypePoint, cube, cube, 1, 4},
    };
    for (const Case& c : cases)
    {
        Light* light = MakeObject<Light>();
        light->SetType(c.type);
        light->SetCookie(c.cookie);
        EXPECT_EQ(light->GetLightTextureID(), c.texture != nullptr ? c.texture->GetInstanceID() : 0) << c.type;
        EXPECT_EQ(light->GetLightTextureMode(), c.mode) << c.type;
        EXPECT_EQ(light->GetLightKeyword(), c.keyword) << c.type;
    }
    // Without the render settings' spot cookie a spot light has no texture.
    SetLightSceneHooks(nullptr);
    Light* spot = MakeObject<Light>();
    spot->SetType(kLightTypeSpot);
    EXPECT_EQ(spot->GetLightTextureID(), 0);
}

bool LinearSpace(int& colorSpace)
{
    colorSpace = 1;
    return true;
}

TEST_F(LightTest, FinalColourIsLinearisedInLinearSpaceButAlphaIsNot)
{
    Light* light = MakeObject<Light>();
    light->SetIntensity(2.0f);
    light->SetColor(ColorRGBAf(0.5f, 0.02f, 1.0f, 0.5f));
    // Before the service is installed the colour is only multiplied by the intensity 2, alpha
    // included: 0.5 x 2 = 1.
    EXPECT_EQ(light->GetFinalColor(), ColorRGBAf(1.0f, 0.04f, 2.0f, 1.0f));

    static const PlayerSettingsColorSpaceService linear{&LinearSpace};
    InstallPlayerSettingsColorSpaceService(&linear);
    // The same colour is set again because the conversion happens in the setter, not in
    // GetFinalColor: the service is gone by the time the results are read below, and they are
    // still linear. Without this call the earlier values would remain.
    light->SetColor(ColorRGBAf(0.5f, 0.02f, 1.0f, 0.5f));
    InstallPlayerSettingsColorSpaceService(nullptr);
    // ((0.5 + 0.055) / 1.055)^2.4 = 0.2140411; 0.02 / 12.92; 1 stays 1; alpha is not converted.
    EXPECT_NEAR(light->GetFinalColor().r, 2.0f * 0.2140411f, 1e-5);
    // 0.02 is below the sRGB curve's 0.04045 knee, so it is divided by 12.92 and not raised to a
    // power; the intensity is applied after the conversion.
    EXPECT_NEAR(light->GetFinalColor().g, 2.0f * 0.02f / 12.92f, 1e-6);
    EXPECT_NEAR(light->GetFinalColor().b, 2.0f, 1e-6);
    EXPECT_FLOAT_EQ(light->GetFinalColor().a, 1.0f);
}

TEST_F(LightTest, LightMatrixMapsTheVolumeToTextureSpace)
{
    // A point light at (1, 2, 3) of range 4: the sphere's surface maps to unit length.
    Light* point = MakeLight(Vector3f(1, 2, 3), Quaternionf(), [](Light& l) { l.SetRange(4.0f); });
    Matrix4x4f m;
    ASSERT_TRUE(point->GetLightMatrix(point->GetWorldToLightMatrix(), m));
    // (1, 2, 7) lies 4 ahead of the light, exactly its range, and the matrix divides light space
    // by the range.
    Vector4f p = Apply(m, Vector3f(1, 2, 7));
    EXPECT_NEAR(p.x, 0.0f, 1e-6);
    EXPECT_NEAR(p.y, 0.0f, 1e-6);
    EXPECT_NEAR(p.z, 1.0f, 1e-6);

    // A spot light of 90 degrees at the origin, range 10: w takes 2 tan(45 degrees) z.
    Light* spot = MakeLight(Vector3f(0, 0, 0), Quaternionf(), [](Light& l) {
        l.SetType(kLightTypeSpot);
        l.SetRange(10.0f);
        l.SetSpotAngle(90.0f);
    });
    ASSERT_TRUE(spot->GetLightMatrix(spot->GetWorldToLightMatrix(), m));
    // Light space divided by the range gives (0.2, -0.1, 0.5), and w is 2 x tan(45 degrees) x 0.5
    // = 1. On the cone's side x equals z, so x / w is 0.5 there: the cone spans -0.5..0.5 after
    // the division.
    p = Apply(m, Vector3f(2, -1, 5));
    EXPECT_NEAR(p.x, 0.2f, 1e-6);
    EXPECT_NEAR(p.y, -0.1f, 1e-6);
    EXPECT_NEAR(p.z, 0.5f, 1e-6);
    EXPECT_NEAR(p.w, 1.0f, 1e-5);

    // A directional cookie of size 5, the light turned 90 degrees about y (its x axis is world -z).
    const float h = std::sqrt(0.5f);
    Light* directional = MakeLight(Vector3f(0, 0, 0), Quaternionf(0, h, 0, h), [](Light& l) {
        l.SetType(kLightTypeDirectional);
        l.SetCookieSize(5.0f);
    });
    directional->SetCookie(MakeTexture(4, 4));
    ASSERT_TRUE(directional->GetLightMatrix(directional->GetWorldToLightMatrix(), m));
    // The light's forward is world +x and its right is world -z, which gives those light space
    // values. x and y become 2.5 / 5 + 0.5 = 1, so the cookie covers -2.5..2.5, and z comes out 0
    // although the point is 9 ahead.
    p = Apply(m, Vector3f(9, 2.5f, -2.5f)); // light space (2.5, 2.5, 9)
    EXPECT_NEAR(p.x, 1.0f, 1e-5);
    EXPECT_NEAR(p.y, 1.0f, 1e-5);
    EXPECT_NEAR(p.z, 0.0f, 1e-5);

    // Without a light texture no matrix is produced.
    Light* plain = MakeLight(Vector3f(0, 0, 0), Quaternionf(), [](Light& l) { l.SetType(kLightTypeDirectional); });
    Matrix4x4f untouched;
    untouched.SetScale(Vector3f(7, 7, 7));
    EXPECT_FALSE(plain->GetLightMatrix(plain->GetWorldToLightMatrix(), untouched));
    EXPECT_FLOAT_EQ(untouched.Get(0, 0), 7.0f);
}

TEST_F(LightTest, VertexLightRecordsByType)
{
    const float h = std::sqrt(0.5f);
    // Turned 90 degrees about x: forward (0, 0, 1) becomes (0, -1, 0).
    const Quaternionf down(h, 0, 0, h);
    Light* spot = MakeLight(Vector3f(1, 2, 3), down, [](Light& l) {
        l.SetType(kLightTypeSpot);
        l.SetRange(5.0f);
        l.SetColor(ColorRGBAf(0.5f, 0.25f, 1.0f, 0.5f));
    });
    GfxVertexLight record;
    spot->GetVertexLight(record);
    EXPECT_FLOAT_EQ(record.position[0], 1.0f);
    EXPECT_FLOAT_EQ(record.position[2], 3.0f);
    EXPECT_NEAR(record.spotDirection[1], -1.0f, 1e-6);
    EXPECT_NEAR(record.spotDirection[2], 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(record.spotAngle, 30.0f);
    // The 25 is the one in 1 / (1 + 25 x): dividing it by the squared range lets the record work
    // with the plain squared distance.
    EXPECT_FLOAT_EQ(record.quadAtten, 1.0f); // 25 / 5^2
    EXPECT_EQ(record.type, kLightTypeSpot);
    EXPECT_FLOAT_EQ(record.range, 5.0f);

    Light* directional = MakeLight(Vector3f(1, 2, 3), down, [](Light& l) { l.SetType(kLightTypeDirectional); });
    // The same record is filled again, so fields left from the spot light must be overwritten: the
    // angle becomes -1, the attenuation 0, and spotDirection[0], which was 0 for the light facing
    // down, becomes 1.
    directional->GetVertexLight(record);
    EXPECT_NEAR(record.position[1], -1.0f, 1e-6); // the direction, not the position
    EXPECT_FLOAT_EQ(record.spotAngle, -1.0f);
    EXPECT_FLOAT_EQ(record.quadAtten, 0.0f);
    EXPECT_FLOAT_EQ(record.spotDirection[0], 1.0f);

    // Loading with a fade scales r, g, b only.
    spot->SetupVertexLight(0, 0.5f);
    EXPECT_FLOAT_EQ(spot->GetCachedVertexLight().color[0], 0.25f);
    EXPECT_FLOAT_EQ(spot->GetCachedVertexLight().color[1], 0.125f);
    EXPECT_FLOAT_EQ(spot->GetCachedVertexLight().color[2], 0.5f);
    EXPECT_FLOAT_EQ(spot->GetCachedVertexLight().color[3], 0.5f);

    Light* odd = MakeObject<Light>();
    odd->SetType(7);
    LogCapture log;
    odd->GetVertexLight(record);
    EXPECT_TRUE(log.Contains("Unsupported light type"));
}

TEST_F(LightTest, EnabledLightsAreListedInRegistrationOrder)
{
    LightManager& manager = GetLightManager();
    // Lights registered before this test stay at the head of the list; their count lets tail()
    // compare only the lights made here. No earlier light may be removed during the test, or the
    // offset would point too far in.
    const size_t before = manager.GetLightCount();
    Light* a = MakeLight(Vector3f(0, 0, 0), Quaternionf(), [](Light&) {});
    Light* b = MakeLight(Vector3f(0, 0, 0), Quaternionf(), [](Light& l) { l.SetType(kLightTypeSpot); }, 4);
    Light* c = MakeLight(Vector3f(0, 0, 0), Quaternionf(), [](Light& l) { l.SetCullingMask(1u << 2); });
    auto tail = [&]() {
        std::vector<Light*> all = manager.GetAllLights();
        return std::vector<Light*>(all.begin() + before, all.end());
    };
    EXPECT_EQ(tail(), (std::vector<Light*>{a, b, c}));
    a->SetEnabled(false);
    EXPECT_EQ(tail(), (std::vector<Light*>{b, c}));
    // Enabling registers the light anew at the end, so a does not regain its first place.
    a->SetEnabled(true);
    EXPECT_EQ(tail(), (std::vector<Light*>{b, c, a}));
    b->GetGameObjectPtr()->Deactivate(kNormalDeactivate);
    EXPECT_EQ(tail(), (std::vector<Light*>{c, a}));
    // Point lights lighting layer 2: both a (all layers) and c.
    std::vector<Light*> layer2 = manager.GetLights(kLightTypePoint, 2);
    EXPECT_EQ(std::count(layer2.begin(), layer2.end(), a), 1);
    EXPECT_EQ(std::count(layer2.begin(), layer2.end(), c), 1);
    std::vector<Light*> layer3 = manager.GetLights(kLightTypePoint, 3);
    EXPECT_EQ(std::count(layer3.begin(), layer3.end(), c), 0);
    // Destroying the game object takes its light with it; c must not be dereferenced from here on.
    DestroyObjectImmediate(c->GetGameObjectPtr(), true);
    EXPECT_EQ(tail(), (std::vector<Light*>{a}));
}

struct HaloRecord
{
    int added = 0, deleted = 0;
    uint8_t color[4] = {};
    float size = 0;
};
HaloRecord s_Halo;
// The handle is the running count and so starts at 1; 0 is what a light without a halo reports.
int32_t AddHalo() { return ++s_Halo.added; }
void UpdateHalo(int32_t, const Vector3f&, const uint8_t color[4], uint32_t, float size)
{
    std::memcpy(s_Halo.color, color, 4);
    s_Halo.size = size;
}
void DeleteHalo(int32_t) { ++s_Halo.deleted; }
float HaloStrength() { return 0.5f; }

TEST_F(LightTest, HaloFollowsTheSwitchAndTheLight)
{
    // File-level state outlives a test, so it is cleared for the counts and the handle 1 below to
    // hold when the test is repeated in one process.
    s_Halo = HaloRecord();
    LightSceneHooks hooks;
    hooks.addHalo = &AddHalo;
    hooks.updateHalo = &UpdateHalo;
    hooks.deleteHalo = &DeleteHalo;
    hooks.haloStrength = &HaloStrength;
    SetLightSceneHooks(&hooks);
    Light* light = MakeLight(Vector3f(0, 0, 0), Quaternionf(), [](Light& l) {
        l.SetColor(ColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f));
        l.SetRange(6.0f);
        l.SetDrawHalo(true);
    });
    EXPECT_EQ(light->GetHaloHandle(), 1);
    // colour x (0.5 x 1 x 1): 0.5 -> 128, 0.25 -> 64; size 0.5 x 6.
    EXPECT_EQ(s_Halo.color[0], 128);
    // 0.5 x 0.5 strength = 0.25, and 0.25 x 255 = 63.75 rounds to 64; cutting the fraction off
    // would give 63.
    EXPECT_EQ(s_Halo.color[1], 64);
    EXPECT_EQ(s_Halo.color[2], 0);
    EXPECT_FLOAT_EQ(s_Halo.size, 3.0f);
    light->SetEnabled(false);
    EXPECT_EQ(light->GetHaloHandle(), 0);
    EXPECT_EQ(s_Halo.deleted, 1);
    SetLightSceneHooks(nullptr);
}
}

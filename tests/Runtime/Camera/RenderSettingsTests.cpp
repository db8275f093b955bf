// The render settings: fog and ambient as the device receives them in gamma and linear colour space, the
// repairs on load, the fog factor, the spot cookie and the skybox material; the lightmap keywords and bindings;
// the quality options. Expected values are worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Persistence/PathNamePersistentManager.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Resources/BuiltinResourceRegistry.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Interfaces/PlayerSettingsColorSpace.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Textures/Texture2D.h"
#include "tests/Runtime/Camera/CameraTestSupport.h"
#include "tests/support/SerializedFileRoundTrip.h"
#include "tests/support/ShaderPropertiesEnvironment.h"

namespace
{
// sRGB 0.5 in linear space: ((0.5 + 0.055) / 1.055) ^ 2.4.
constexpr float kLinearHalf = 0.21404114f;

// Fixture that gives each test a recording device, a fresh RenderSettings in the manager table and
// cleared shader keywords. Much of what it touches is process-wide, so whatever SetUp or a test
// installs has to be taken out again in TearDown.
class RenderSettingsTest : public CameraTest
{
protected:
    static void SetUpTestSuite()
    {
        // Make creates objects by class ID, so the classes the tests use are registered here, once
        // for the suite, together with the manager classes QualitySettings and RenderSettings
        // build on.
        RegisterCameraClasses({RegisterClass_Skybox, RegisterClass_Texture2D, RegisterClass_Material,
                               RegisterClass_GameManager,
                               RegisterClass_LevelGameManager, RegisterClass_GlobalGameManager,
                               RegisterClass_QualitySettings, RegisterClass_RenderSettings});
    }
    void SetUp() override
    {
        CameraTest::SetUp();
        // Both device pointers refer to a member of the fixture, so they must be cleared before
        // the fixture goes away; TearDown does that last.
        SetGfxDevice(&m_Device);
        SetRealGfxDevice(&m_Device);
        m_Settings = Make<RenderSettings>(RenderSettings::kClassID);
        // A newly created object is put into its default state before anything can reach it
        // through the manager table.
        m_Settings->Reset();
        SetManagerInTable(kRenderSettings, m_Settings);
        // The keyword set is a global and would otherwise carry over what an earlier test switched
        // on.
        g_ShaderKeywords = 0;
    }
    void TearDown() override
    {
        // The table entries go first, while the objects they point at still exist; the base
        // clean-up runs after nothing refers to them through the table.
        SetManagerInTable(kRenderSettings, nullptr);
        SetManagerInTable(kQualitySettings, nullptr);
        // Without a service the colour space is gamma again, which is what tests expect until they
        // call UseLinearColorSpace.
        InstallPlayerSettingsColorSpaceService(nullptr);
        SetRenderSettingsBuiltinTextures(RenderSettingsBuiltinTextures());
        CameraTest::TearDown();
        // The devices stay installed until the base class has cleaned up, so objects destroyed
        // there still have a device to talk to.
        SetRealGfxDevice(nullptr);
        SetGfxDevice(nullptr);
        g_ShaderKeywords = 0;
    }

    // Creates an object of the given class and notes it in m_Made. The cast is unchecked, so
    // classID must be the ID of T.
    template <class T>
    T* Make(int classID)
    {
        Object* object = CreateObjectOfClass(classID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
        // The instance ID is kept rather than the pointer, because a test may destroy the object
        // itself, as DestroyedBuiltinTexturesReadAsMissing does; an ID can be looked up later
        // without touching freed memory.
        m_Made.push_back(object->GetInstanceID());
        return static_cast<T*>(object);
    }

    // Switches the colour space for the rest of the test. The service is installed by address,
    // hence the static: a local one would be gone when the settings ask for the colour space.
    static void UseLinearColorSpace()
    {
        static const PlayerSettingsColorSpaceService linear{[](int& colorSpace)
                                                            {
                                                                colorSpace = 1;
                                                                return true;
                                                            }};
        InstallPlayerSettingsColorSpaceService(&linear);
    }

    // Looks up a built-in vector by shader name and returns what the device holds for it. A name
    // that is unknown or of another kind fails the test; the index then falls back to 0 so the
    // caller still gets a readable pointer.
    const float* Vector(const char* name)
    {
        int index = -1;
        EXPECT_EQ(FindBuiltinShaderName(name, &index), kBuiltinNameVector) << name;
        return m_Device.GetBuiltinParamValues().GetVector(index < 0 ? 0 : index);
    }

    RecordingGfxDevice m_Device;
    RenderSettings* m_Settings = nullptr;
};

// Compares four components with a small tolerance, since the linear values come out of a power
// function. The label tells apart failures of several vectors in one test.
void ExpectVector(const float* v, float x, float y, float z, float w, const char* what)
{
    EXPECT_NEAR(v[0], x, 1e-5f) << what;
    EXPECT_NEAR(v[1], y, 1e-5f) << what;
    EXPECT_NEAR(v[2], z, 1e-5f) << what;
    EXPECT_NEAR(v[3], w, 1e-5f) << what;
}

// One row of the fog test: the switch and mode that are set, then the mode and values expected at
// the device.
struct FogCase
{
    bool fog;
    int mode;
    int inForce;
    float start, end, density; // what the device gets
};

// Every row stores the same start 5, end 50 and density 0.25, so the different numbers of the
// first row can come from nothing but the fog switch. Each scalar is expected in all four
// components of its vector.
TEST_F(RenderSettingsTest, FogReachesTheDeviceOnlyWhenOn)
{
    const FogCase cases[] = {
        {false, 1, 0, 10000.0f, 20000.0f, 0.0f}, // off: far away and no density, whatever the mode
        {true, 1, 1, 5.0f, 50.0f, 0.25f},
        {true, 2, 2, 5.0f, 50.0f, 0.25f},
        {true, 3, 3, 5.0f, 50.0f, 0.25f},
    };
    for (const FogCase& c : cases)
    {
        m_Settings->SetUseFog(c.fog);
        m_Settings->SetFogMode(c.mode);
        m_Settings->SetLinearFogStart(5.0f);
        m_Settings->SetLinearFogEnd(50.0f);
        m_Settings->SetFogDensity(0.25f);
        m_Settings->SetFogColor(ColorRGBAf(0.5f, 1.0f, 0.0f, 0.5f));
        m_Settings->AwakeAfterLoad(kDefaultAwakeFromLoad);
        // With fog off the mode in force is 0 although the stored mode is 1; with fog on it is the
        // stored mode.
        EXPECT_EQ(GetFogModeInForce(), c.inForce);
        ExpectVector(Vector("vorna_FogStart"), c.start, c.start, c.start, c.start, "start");
        ExpectVector(Vector("vorna_FogEnd"), c.end, c.end, c.end, c.end, "end");
        ExpectVector(Vector("vorna_FogDensity"), c.density, c.density, c.density, c.density, "density");
        // The colour is expected in the first row too: switching fog off changes the distances and
        // density but leaves the colour as set.
        ExpectVector(Vector("vorna_FogColor"), 0.5f, 1.0f, 0.0f, 0.5f, "gamma colour");
    }
    // In linear colour space the colour is converted, alpha kept.
    UseLinearColorSpace();
    // The settings have not changed since the last row, just the colour space, so the fog is
    // applied again directly. 0.5 becomes 0.2140, while 1 and 0 map to themselves.
    m_Settings->ApplyFog();
    ExpectVector(Vector("vorna_FogColor"), kLinearHalf, 1.0f, 0.0f, 0.5f, "linear colour");
}

// The device gets half the ambient colour in both colour spaces. In linear space the conversion
// comes before the halving: 0.5 gives 0.2140 * 0.5 = 0.1070, whereas halving first would give
// about 0.0509.
TEST_F(RenderSettingsTest, AmbientIsHalvedAndLinearisedInLinearSpace)
{
    m_Settings->SetAmbientLight(ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    m_Settings->SetupAmbient();
    ExpectVector(m_Device.GetBuiltinParamValues().GetVector(kShaderVecLightModelAmbient), 0.5f, 0.5f, 0.5f, 0.5f,
                 "gamma white");
    UseLinearColorSpace();
    // 0.5 -> 0.2140; 0.02 is below the linear knee: 0.02 / 12.92; 2 beyond 1: 2 ^ 2.4 = 5.278032.
    m_Settings->SetAmbientLight(ColorRGBAf(0.5f, 0.02f, 2.0f, 0.8f));
    // Alpha is halved but not converted, 0.8 to 0.4. Values above 1 are not clamped and use a
    // plain power; the sRGB curve would give about 4.954 for 2 instead of 5.278.
    m_Settings->SetupAmbient();
    ExpectVector(m_Device.GetBuiltinParamValues().GetVector(kShaderVecLightModelAmbient), kLinearHalf * 0.5f,
                 0.02f / 12.92f * 0.5f, 5.2780316f * 0.5f, 0.4f, "linear");
}

TEST_F(RenderSettingsTest, LoadRepairsDensityAndHaloStrengthIntoTheUnitRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Pairs of stored value and repaired value. NaN needs its own row because it fails every
    // ordered comparison, so a clamp made of plain comparisons can let it through; here it must
    // become 0.
    const float cases[][2] = {{3.0f, 1.0f}, {-1.0f, 0.0f}, {0.3f, 0.3f}, {nan, 0.0f}};
    for (const auto& c : cases)
    {
        m_Settings->SetFogDensity(c[0]);
        m_Settings->SetHaloStrength(c[0]);
        m_Settings->CheckConsistency();
        // Exact comparison is right: the limits are exact, 0.3 must pass unchanged, and a NaN left
        // in place would not equal anything.
        EXPECT_EQ(m_Settings->GetFogDensity(), c[1]) << c[0];
        EXPECT_EQ(m_Settings->GetHaloStrength(), c[1]) << c[0];
    }
}

// The fields are first moved away from their defaults, so the checks after Reset cannot pass on
// values that were there all along.
TEST_F(RenderSettingsTest, ResetRestoresTheDefaultsButNotTheReferences)
{
    Material* sky = Make<Material>(Material::kClassID);
    m_Settings->SetSkyboxMaterial(sky);
    m_Settings->SetUseFog(true);
    m_Settings->SetFogMode(1);
    m_Settings->SetFlareFadeSpeed(9.0f);
    m_Settings->SetAmbientLight(ColorRGBAf(1, 1, 1, 1));
    m_Settings->Reset();
    EXPECT_FALSE(m_Settings->GetUseFog());
    EXPECT_EQ(m_Settings->GetFogMode(), 3);
    EXPECT_EQ(m_Settings->GetFlareFadeSpeed(), 3.0f);
    EXPECT_EQ(m_Settings->GetAmbientLight(), ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f));
    // Reset leaves the skybox material alone; code that wants it gone has to clear it explicitly.
    EXPECT_EQ(m_Settings->GetSkyboxMaterial(), sky);
    // The camera's skybox comes from here.
    Camera* camera = MakeCamera();
    EXPECT_EQ(camera->GetSkyboxMaterial(), sky);
    // The camera looks the settings up in the manager table at each call, so emptying the entry
    // takes effect at once, even though m_Settings still holds the material.
    SetManagerInTable(kRenderSettings, nullptr);
    EXPECT_EQ(camera->GetSkyboxMaterial(), nullptr);
}

// The skybox drawer sees the render settings' material only for a camera that clears with the skybox.
std::vector<std::pair<const Material*, const Camera*>> gSkyboxDraws;

// Replaces the skybox draw call with a recorder and checks which camera states reach it, then
// which material wins between a Skybox component and the settings.
TEST_F(RenderSettingsTest, OnlyASkyboxClearingCameraDrawsTheSettingsSkybox)
{
    gSkyboxDraws.clear();
    // The lambda captures nothing and so records into the file-level vector. It stores addresses,
    // which lets the test check that the very material and camera were passed on.
    SetCameraSkyboxDrawCall([](Material& material, const Camera& camera) { gSkyboxDraws.emplace_back(&material, &camera); });
    Material* sky = Make<Material>(Material::kClassID);
    Camera* camera = MakeCamera();
    struct Case
    {
        uint32_t clearFlags;
        bool withMaterial;
        bool drawn;
    };
    // The clear flags are compared as a whole value, not as bits: 3 contains bit 0 and still draws
    // nothing. The last row has the right flags but no material.
    const Case cases[] = {{1, true, true}, {2, true, false}, {3, true, false}, {4, true, false},
                          {0, true, false}, {1, false, false}};
    for (const Case& c : cases)
    {
        // The list is emptied for each row because the check below counts the draws of that row
        // alone.
        gSkyboxDraws.clear();
        m_Settings->SetSkyboxMaterial(c.withMaterial ? sky : nullptr);
        camera->SetClearFlags(c.clearFlags);
        camera->RenderSkybox();
        // A fatal check, since the lines below read element 0.
        ASSERT_EQ(gSkyboxDraws.size(), c.drawn ? 1u : 0u) << "clear flags " << c.clearFlags;
        if (c.drawn)
        {
            EXPECT_EQ(gSkyboxDraws[0].first, sky);
            EXPECT_EQ(gSkyboxDraws[0].second, camera);
        }
    }
    // Without render settings there is no material to draw.
    gSkyboxDraws.clear();
    m_Settings->SetSkyboxMaterial(sky);
    camera->SetClearFlags(1);
    SetManagerInTable(kRenderSettings, nullptr);
    camera->RenderSkybox();
    EXPECT_TRUE(gSkyboxDraws.empty());

    // An enabled Skybox component with a material of its own comes first; disabled or without a material
    // it leaves the choice to the render settings.
    SetManagerInTable(kRenderSettings, m_Settings);
    Material* own = Make<Material>(Material::kClassID);
    std::string error;
    auto* skybox = static_cast<Skybox*>(
        AddComponentUnchecked(*camera->GetGameObjectPtr(), Skybox::kClassID, nullptr, nullptr, &error));
    ASSERT_NE(skybox, nullptr) << error;
    // The component has just been added and has no material yet, so the settings' material still
    // applies.
    EXPECT_EQ(camera->GetSkyboxMaterial(), sky);
    skybox->SetMaterial(own);
    EXPECT_EQ(camera->GetSkyboxMaterial(), own);
    // The component keeps its own material while disabled; the enabled state alone sends the
    // camera back to the settings.
    skybox->SetEnabled(false);
    EXPECT_EQ(camera->GetSkyboxMaterial(), sky);
    // TearDown does not reset this hook, so the test removes its recorder itself.
    SetCameraSkyboxDrawCall(nullptr);
}

// Waking settings refresh the lights' halos and flares, except for a wake-up with bit 0 of the mode set.
int gLightRefreshes = 0;

// Counts the refresh calls for modes 0 to 3: 0 and 2 refresh, 1 and 3 do not.
TEST_F(RenderSettingsTest, WakingSettingsRefreshTheLightsUnlessBitZeroIsSet)
{
    gLightRefreshes = 0;
    SetRenderSettingsLightRefresh([] { ++gLightRefreshes; });
    m_Settings->AwakeAfterLoad(0);
    EXPECT_EQ(gLightRefreshes, 1);
    m_Settings->AwakeAfterLoad(1);
    // Mode 3 has bits 0 and 1 set and is skipped like mode 1, so bit 0 is tested and not the value
    // as a whole.
    m_Settings->AwakeAfterLoad(3);
    EXPECT_EQ(gLightRefreshes, 1);
    m_Settings->AwakeAfterLoad(2);
    EXPECT_EQ(gLightRefreshes, 2);
    // With no hook installed waking must still work; the count staying at 2 shows the old hook is
    // no longer called.
    SetRenderSettingsLightRefresh(nullptr);
    m_Settings->AwakeAfterLoad(0);
    EXPECT_EQ(gLightRefreshes, 2);
}

// The expected factor is 1 - e^-(density * distance)^2. Density 0.1 at distance 10 gives 1 - e^-1,
// and 0.05 at 10 gives 1 - e^-(0.5 * 0.5). Modes 1, 2 and 3 share the formula; fog off or distance
// 0 gives 0.
TEST_F(RenderSettingsTest, FogFactorIsExponentialSquaredWhateverTheMode)
{
    struct Case
    {
        bool fog;
        int mode;
        float density, distance, factor;
    };
    // 1 - e^-1 = 0.6321206; 1 - e^-0.25 = 0.2211992.
    const Case cases[] = {{false, 3, 0.1f, 10.0f, 0.0f},
                          {true, 3, 0.1f, 10.0f, 0.6321206f},
                          {true, 1, 0.1f, 10.0f, 0.6321206f},
                          {true, 2, 0.05f, 10.0f, 0.2211992f},
                          {true, 3, 0.1f, 0.0f, 0.0f}};
    for (const Case& c : cases)
    {
        m_Settings->SetUseFog(c.fog);
        m_Settings->SetFogMode(c.mode);
        m_Settings->SetFogDensity(c.density);
        // The factor is worked out from the stored fields, so no wake-up or ApplyFog is needed
        // between the setters and this call.
        EXPECT_NEAR(m_Settings->CalcFogFactor(c.distance), c.factor, 1e-6f);
    }
}

// Covers the order of the lookup: the settings' own cookie, then the built-in resource, then null.
TEST_F(RenderSettingsTest, TheSpotCookieIsTheSettingsOwnWhenItResolves)
{
    Texture2D* cookie = Make<Texture2D>(Texture2D::kClassID);
    m_Settings->SetSpotCookie(cookie);
    EXPECT_EQ(m_Settings->GetDefaultSpotCookie(), cookie);
    // Without one and without the built-in "Soft.psd" resource there is none.
    m_Settings->SetSpotCookie(nullptr);
    EXPECT_EQ(m_Settings->GetDefaultSpotCookie(), nullptr);

    // A "Soft.psd" that turns up after a lookup found none is found then.
    const bool ownManager = GetPersistentManager() == nullptr;
    // A persistent manager may already exist in the process. The test creates one just when there
    // is none and at the end removes just the one it created.
    if (ownManager)
        CreatePathNamePersistentManager(2);
    BuiltinResourceRegistry& registry = GetBuiltinResourceRegistry();
    registry.SetResourceFilePath("Library/vorna default resources");
    // The registered name has to match the one the settings look up, "Soft.psd".
    registry.RegisterResource(10001, "Soft.psd", "Texture2D");
    registry.SortResources();
    registry.AllowAccess();
    // The entry's instance ID is used next, so the registry must hold exactly the one resource
    // registered above.
    ASSERT_EQ(registry.GetEntries().size(), 1u);
    // The texture is created under the instance ID the registry assigned to the resource, so the
    // lookup finds an object already in memory.
    auto* soft = static_cast<Texture2D*>(CreateObjectOfClass(Texture2D::kClassID, registry.GetEntries()[0].instanceID,
                                                             VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    soft->Reset();
    // The earlier lookup returned null; this one must succeed, so a failed lookup may not be
    // remembered.
    EXPECT_EQ(m_Settings->GetDefaultSpotCookie(), soft);
    // The settings' own cookie still comes first.
    m_Settings->SetSpotCookie(cookie);
    EXPECT_EQ(m_Settings->GetDefaultSpotCookie(), cookie);
    // This texture was not created through Make and is not in m_Made, so it is deleted here,
    // before the registry that names its ID goes.
    DeleteObject(soft);
    DestroyBuiltinResourceRegistry();
    if (ownManager)
        CleanupPersistentManager();
}

// Checks the textures the settings publish as global shader properties: the built-in halo stands
// in while the settings have none, and their own halo replaces it.
TEST_F(RenderSettingsTest, HaloAndAttenuationTexturesBecomeShaderGlobals)
{
    Texture2D* builtinHalo = Make<Texture2D>(Texture2D::kClassID);
    Texture2D* attenuation = Make<Texture2D>(Texture2D::kClassID);
    Texture2D* ownHalo = Make<Texture2D>(Texture2D::kClassID);
    // If the two IDs were equal, the last check could not tell the settings' own halo from the
    // built-in one.
    ASSERT_NE(builtinHalo->GetTextureID(), ownHalo->GetTextureID());
    RenderSettingsBuiltinTextures builtins;
    builtins.haloFalloff = builtinHalo;
    builtins.attenuation = attenuation;
    SetRenderSettingsBuiltinTextures(builtins);
    // Reads a global texture property by name; a property that was not set gives a default
    // TextureID, which then fails the comparison.
    const auto globalTexture = [](const char* name)
    {
        const Velquin::TexEnv* env = Velquin::g_GlobalProperties->GetTexEnv(InternShaderPropertyName(name));
        return env != nullptr ? env->m_TextureID : TextureID();
    };
    m_Settings->AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(globalTexture("_HaloFalloff"), builtinHalo->GetTextureID());
    EXPECT_EQ(globalTexture("_LightTextureB0"), attenuation->GetTextureID());
    m_Settings->SetHaloTexture(ownHalo);
    // Applying the halo texture is enough to update the global; no full wake-up is needed.
    m_Settings->ApplyHaloTexture();
    EXPECT_EQ(globalTexture("_HaloFalloff"), ownHalo->GetTextureID());
}

// The built-in textures are made once at graphics start-up; the player's clean-up destroys every object, and a
// later start (another test in the same process, the scripted player's) wakes settings again: the destroyed ones
// read as missing, and the settings wake without them instead of reading the freed textures.
TEST_F(RenderSettingsTest, DestroyedBuiltinTexturesReadAsMissing)
{
    Texture2D* attenuation = Make<Texture2D>(Texture2D::kClassID);
    Texture2D* halo = Make<Texture2D>(Texture2D::kClassID);
    Texture2D* black = Make<Texture2D>(Texture2D::kClassID);
    RenderSettingsBuiltinTextures builtins;
    builtins.attenuation = attenuation;
    builtins.haloFalloff = halo;
    builtins.black = black;
    SetRenderSettingsBuiltinTextures(builtins);
    EXPECT_EQ(GetRenderSettingsBuiltinTextures().attenuation, attenuation);
    EXPECT_EQ(GetRenderSettingsBuiltinTextures().black, black);
    const TextureID haloID = halo->GetTextureID();

    // Two of the three textures are destroyed while the stored set still names them, and the third
    // is kept, so the test sees that each entry is resolved on its own.
    DestroyObjectImmediate(attenuation, true);
    DestroyObjectImmediate(black, true);
    const RenderSettingsBuiltinTextures left = GetRenderSettingsBuiltinTextures();
    EXPECT_EQ(left.attenuation, nullptr);
    EXPECT_EQ(left.haloFalloff, halo);
    EXPECT_EQ(left.black, nullptr);
    // Waking with the attenuation texture gone must work and still publish the halo that is left.
    m_Settings->AwakeAfterLoad(kDefaultAwakeFromLoad);
    const Velquin::TexEnv* env = Velquin::g_GlobalProperties->GetTexEnv(InternShaderPropertyName("_HaloFalloff"));
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->m_TextureID, haloID);
}

// Adds readers for the two results of SetupObjectLightmaps that go beyond vectors: the global
// keyword set and the built-in texture bindings.
class LightmapTest : public RenderSettingsTest
{
protected:
    bool KeywordOn(const char* name) { return IsShaderKeywordEnabled(g_ShaderKeywords, GetShaderKeywordIndex(name)); }
    // Returns the texture bound to a built-in name. Names go through the same lookup as in Vector
    // but must be of the texture kind.
    TextureID Bound(const char* name)
    {
        int index = -1;
        EXPECT_EQ(FindBuiltinShaderName(name, &index), kBuiltinNameTexture) << name;
        return Velquin::GetBuiltinTexEnv(index).m_TextureID;
    }
};

// Runs an object through single lightmaps (mode 0) and then directional ones (mode 2) without a
// reset between, so the second call also has to undo the keywords of the first.
TEST_F(LightmapTest, ALightmappedObjectGetsItsTexturesKeywordsAndTiling)
{
    Texture2D* black = Make<Texture2D>(Texture2D::kClassID);
    Texture2D* lightmap0 = Make<Texture2D>(Texture2D::kClassID);
    Texture2D* lightmap1 = Make<Texture2D>(Texture2D::kClassID);
    Texture2D* indirect1 = Make<Texture2D>(Texture2D::kClassID);
    Texture2D* third1 = Make<Texture2D>(Texture2D::kClassID);
    RenderSettingsBuiltinTextures builtins;
    builtins.black = black;
    SetRenderSettingsBuiltinTextures(builtins);
    // Entry 0 has just its main texture, entry 1 has all three; the two calls below use one each.
    const LightmapTextures lightmaps[2] = {{lightmap0->GetTextureID(), {}, {}},
                                           {lightmap1->GetTextureID(), indirect1->GetTextureID(), third1->GetTextureID()}};

    // Single lightmaps: a missing second and third texture are black.
    EXPECT_TRUE(SetupObjectLightmaps({lightmaps, 2, 0}, 0, Vector4f(0.5f, 0.25f, 0.1f, 0.2f), true));
    // The keywords work as pairs: one of each ON/OFF pair is set and the other clear. SetUp
    // cleared the set, so the OFF keyword of the directional pair must have been switched on by
    // the call.
    EXPECT_TRUE(KeywordOn("LIGHTMAP_ON"));
    EXPECT_FALSE(KeywordOn("LIGHTMAP_OFF"));
    EXPECT_TRUE(KeywordOn("DIRLIGHTMAP_OFF"));
    EXPECT_FALSE(KeywordOn("DIRLIGHTMAP_ON"));
    EXPECT_EQ(Bound("vorna_Lightmap"), lightmap0->GetTextureID());
    EXPECT_EQ(Bound("vorna_LightmapInd"), black->GetTextureID());
    EXPECT_EQ(Bound("vorna_LightmapThird"), black->GetTextureID());
    ExpectVector(Vector("vorna_LightmapST"), 0.5f, 0.25f, 0.1f, 0.2f, "tiling and offset");
    int matrixIndex = -1;
    ASSERT_EQ(FindBuiltinShaderName("vorna_LightmapMatrix", &matrixIndex), kBuiltinNameMatrix);
    // The texture matrix takes uv (1, 1) to (0.5 + 0.1, 0.25 + 0.2).
    const Matrix4x4f matrix(m_Device.GetBuiltinParamValues().GetMatrix(matrixIndex));
    const Vector3f uv = matrix.MultiplyPoint3(Vector3f(1.0f, 1.0f, 0.0f));
    EXPECT_NEAR(uv.x, 0.6f, 1e-6f);
    EXPECT_NEAR(uv.y, 0.45f, 1e-6f);

    // Directional lightmaps with their own textures.
    EXPECT_TRUE(SetupObjectLightmaps({lightmaps, 2, 2}, 1, Vector4f(1, 1, 0, 0), false));
    EXPECT_TRUE(KeywordOn("DIRLIGHTMAP_ON"));
    EXPECT_FALSE(KeywordOn("DIRLIGHTMAP_OFF"));
    EXPECT_EQ(Bound("vorna_LightmapInd"), indirect1->GetTextureID());
    EXPECT_EQ(Bound("vorna_LightmapThird"), third1->GetTextureID());
}

// An index that leads to no lightmap must make the call return false and select the OFF keyword of
// both pairs, even with mode 2 requested. The list covers below the range, an empty entry, one
// past the end and the two special values.
TEST_F(LightmapTest, IndicesWithoutALightmapSwitchLightmapsOff)
{
    Texture2D* lightmap = Make<Texture2D>(Texture2D::kClassID);
    const LightmapTextures lightmaps[2] = {{lightmap->GetTextureID(), {}, {}}, {}};
    // 255 and 254 are how objects say "not lightmapped"; entry 1 has no lightmap texture.
    for (int index : {-1, 1, 2, 254, 255})
    {
        // Starting with every keyword set means the ON keywords have to be cleared by the call;
        // from an empty set those checks would pass without it.
        g_ShaderKeywords = ~ShaderKeywordSet(0);
        EXPECT_FALSE(SetupObjectLightmaps({lightmaps, 2, 2}, index, Vector4f(1, 1, 0, 0), true)) << index;
        EXPECT_TRUE(KeywordOn("LIGHTMAP_OFF")) << index;
        EXPECT_TRUE(KeywordOn("DIRLIGHTMAP_OFF")) << index;
        EXPECT_FALSE(KeywordOn("LIGHTMAP_ON")) << index;
        EXPECT_FALSE(KeywordOn("DIRLIGHTMAP_ON")) << index;
    }
    // With an empty description even index 0 is out of range.
    EXPECT_FALSE(SetupObjectLightmaps({}, 0, Vector4f(1, 1, 0, 0), true)) << "no lightmaps at all";
}

// A pass is allowed when every required option bit is present. Soft vegetation supplies bit 0;
// without quality settings no option is present, so a pass that requires nothing is still allowed.
TEST_F(RenderSettingsTest, QualityOptionsAllowPassesWhoseRequiredOptionsArePresent)
{
    struct Case
    {
        bool haveQuality, softVegetation;
        uint32_t required;
        bool allowed;
    };
    // Only the low 16 bits of the requirement count: 0x10000 reduces to 0 and passes without any
    // option, 0x30001 reduces to 1 and needs soft vegetation. A requirement of 3 fails because bit
    // 1 is not present.
    const Case cases[] = {
        {false, false, 0u, true},      {false, false, 1u, false},  {true, false, 1u, false},
        {true, true, 1u, true},        {true, true, 0u, true},     {true, true, 3u, false},
        {true, false, 0x10000u, true}, // bits above 15 are ignored
        {true, true, 0x30001u, true},
    };
    for (const Case& c : cases)
    {
        QualitySettings* quality = nullptr;
        if (c.haveQuality)
        {
            quality = Make<QualitySettings>(QualitySettings::kClassID);
            QualitySetting level;
            level.softVegetation = c.softVegetation;
            // The current quality is an index into the list of levels, so a single level goes with
            // index 0.
            quality->m_QualitySettings = {level};
            quality->m_CurrentQuality = 0;
        }
        SetManagerInTable(kQualitySettings, quality);
        EXPECT_EQ(GetQualityShaderOptions(), c.haveQuality && c.softVegetation ? 1u : 0u);
        EXPECT_EQ(IsPassAllowedByQualityOptions(c.required), c.allowed)
            << c.haveQuality << c.softVegetation << " required " << c.required;
        SetManagerInTable(kQualitySettings, nullptr);
    }
}

// The stored layout depends on names, types and order, so adding, removing or moving a serialized
// field of RenderSettings has to be matched in this table.
TEST_F(RenderSettingsTest, TypeTreeListsTheStoredFieldsInOrder)
{
    struct Field
    {
        const char* name;
        const char* type;
        int metaFlags;
    };
    const Field fields[] = {
        {"m_Fog", "bool", 0x800},           {"m_FogColor", "ColorRGBA", 0x800},
        {"m_FogMode", "int", 0x800},        {"m_FogDensity", "float", 0x800},
        {"m_LinearFogStart", "float", 0x800}, {"m_LinearFogEnd", "float", 0x800},
        {"m_AmbientLight", "ColorRGBA", 0x800}, {"m_SkyboxMaterial", "PPtr<Material>", 0x800},
        {"m_HaloStrength", "float", 0},     {"m_FlareStrength", "float", 0},
        {"m_FlareFadeSpeed", "float", 0},   {"m_HaloTexture", "PPtr<Texture2D>", 0},
        {"m_SpotCookie", "PPtr<Texture2D>", 0},
    };
    TypeTree root;
    GenerateTypeTree(*m_Settings, root);
    // A fatal check, because the loop below steps through the children once per expected field and
    // would run past the end if there were fewer.
    ASSERT_EQ(root.m_Children.size(), std::size(fields));
    auto child = root.m_Children.begin();
    for (const Field& field : fields)
    {
        EXPECT_EQ(child->m_Name, field.name);
        EXPECT_EQ(child->m_Type, field.type) << field.name;
        // Just this one bit is compared: set for the first eight fields and clear for the halo,
        // flare and cookie fields. Other flags may be present.
        EXPECT_EQ(child->m_MetaFlag & 0x800, field.metaFlags) << field.name;
        ++child;
    }
    // Data written under the older name m_Ambient is still read into m_AmbientLight, so this alias
    // has to stay registered.
    EXPECT_TRUE(IsFormerFieldName("RenderSettings", "m_AmbientLight", "m_Ambient"));
}

// Writes the settings to a file and reads them into a second object. Values such as fog mode 1 and
// fade speed 4 differ from the defaults 3 and 3, so a field lost on the way shows up.
TEST_F(RenderSettingsTest, StoredSettingsReadBackAndAreRepairedOnLoad)
{
    SerializedFileRoundTrip files("vorna-render-settings");
    m_Settings->SetUseFog(true);
    m_Settings->SetFogMode(1);
    m_Settings->SetFogColor(ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
    m_Settings->SetFogDensity(3.0f); // out of range in the file
    m_Settings->SetLinearFogStart(2.0f);
    m_Settings->SetLinearFogEnd(20.0f);
    m_Settings->SetAmbientLight(ColorRGBAf(0.6f, 0.7f, 0.8f, 0.9f));
    m_Settings->SetHaloStrength(-1.0f);
    m_Settings->SetFlareStrength(0.75f);
    m_Settings->SetFlareFadeSpeed(4.0f);
    // The result is a separate object with its own ID; m_Settings stays the one in the manager
    // table.
    Object* object = files.ThroughFile(*m_Settings, RenderSettings::kClassID, 600100, "level0");
    ASSERT_NE(object, nullptr);
    // The load's consistency step, as the level loader runs it after reading.
    object->CheckConsistency();
    const RenderSettings& loaded = static_cast<const RenderSettings&>(*object);
    EXPECT_TRUE(loaded.GetUseFog());
    EXPECT_EQ(loaded.GetFogMode(), 1);
    EXPECT_EQ(loaded.GetFogColor(), ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
    // Density was stored as 3 and halo strength as -1; the consistency step brings them to the
    // nearest limits, 1 and 0, and leaves the in-range fields as read.
    EXPECT_EQ(loaded.GetFogDensity(), 1.0f);
    EXPECT_EQ(loaded.GetLinearFogStart(), 2.0f);
    EXPECT_EQ(loaded.GetLinearFogEnd(), 20.0f);
    EXPECT_EQ(loaded.GetAmbientLight(), ColorRGBAf(0.6f, 0.7f, 0.8f, 0.9f));
    EXPECT_EQ(loaded.GetHaloStrength(), 0.0f);
    EXPECT_EQ(loaded.GetFlareStrength(), 0.75f);
    EXPECT_EQ(loaded.GetFlareFadeSpeed(), 4.0f);
    // The loaded object did not come from Make, so the test deletes it itself.
    DeleteObject(object);
}
}

// The render settings, the lightmap keywords with the per-object lightmap set-up, and the quality options.
//
// Rules kept: the render settings repair a NaN fog density or halo strength to 0; class start-up registers the
// rename "m_Ambient" -> "m_AmbientLight" and the four lightmap keywords; waking settings refresh every light's halo
// and flare through `SetRenderSettingsLightRefresh`. The built-in attenuation, halo falloff and black textures are
// handed in by `SetRenderSettingsBuiltinTextures` and kept by instance ID, so that one destroyed since (the player's
// clean-up destroys every object) reads as missing instead of being used freed.
#include "Runtime/Camera/RenderSettings.h"

#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Resources/BuiltinResourceRegistry.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Textures/Texture2D.h"

namespace
{
// Mode last applied by `ApplyFog`. `SetUseFog` and `SetFogMode` change only the settings object,
// so this keeps its old value until `ApplyFog` runs again.
int gFogModeInForce = RenderSettings::kFogOff;
// The built-in textures' instance IDs (0: none).
PPtr<Texture> gBuiltinAttenuation, gBuiltinHaloFalloff, gBuiltinBlack;
RenderSettingsLightRefresh gLightRefresh = nullptr;
// The "Soft.psd" resource, looked up once while it lasts.
int32_t gSoftCookieID = 0;

// Looks the object up again on each call and checks its class before the cast, so an ID that is
// gone or names an object of another class gives null. Callers must therefore handle null even
// after a texture was handed in.
template <class T>
T* Resolve(const PPtr<T>& pointer)
{
    Object* object = PPtrBase::Dereference(pointer.GetInstanceID());
    return object != nullptr && object->IsDerivedFrom(T::kClassID) ? static_cast<T*>(object) : nullptr;
}

// Index of a built-in name of the given list, -1 when the device tables lack it.
int BuiltinPropertyIndex(const char* name, BuiltinNameKind kind)
{
    // The kind must match as well as the name. A name known as a vector but asked for as a texture
    // gives -1, so an index is never used in the wrong table.
    int index = -1;
    return FindBuiltinShaderName(name, &index) == kind ? index : -1;
}

// A name the tables lack as a vector is skipped silently, so callers need no check of their own.
void SetBuiltinVector(GfxDevice& device, const char* name, float x, float y, float z, float w)
{
    const int index = BuiltinPropertyIndex(name, kBuiltinNameVector);
    if (index >= 0)
        device.GetBuiltinParamValues().SetVector(index, x, y, z, w);
}


// Writes to the texture environment table and takes no `GfxDevice`, which is why
// `SetupObjectLightmaps` can call it outside its device check.
void BindBuiltinTextureID(const char* name, TextureID texture)
{
    const int index = BuiltinPropertyIndex(name, kBuiltinNameTexture);
    if (index >= 0)
        Velquin::GetBuiltinTexEnv(index).SetTexture(texture, Velquin::kTexDim2D, nullptr);
}

// Damaged data may hold NaN, which a plain clamp keeps: it becomes the lower bound.
float ClampUnit(float value) { return value >= 0.0f ? (value <= 1.0f ? value : 1.0f) : 0.0f; }
}

RenderSettings::RenderSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}

void RenderSettings::InitializeClass()
{
    // The new name must stay equal to the one `Transfer` uses for the field.
    RegisterFieldRename("RenderSettings", "m_Ambient", "m_AmbientLight");
    // Called for its side effect: the first call registers the keywords, so their indices exist
    // before any object is set up for drawing.
    GetLightmapKeywords();
}

// The values repeat the member initialisers in the header; a changed default has to be changed in
// both places.
void RenderSettings::Reset()
{
    LevelGameManager::Reset();
    m_Fog = false;
    m_FogColor = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    m_FogMode = kFogExponentialSquared;
    m_FogDensity = 0.01f;
    m_LinearFogStart = 0.0f;
    m_LinearFogEnd = 300.0f;
    m_AmbientLight = ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f);
    m_HaloStrength = 0.5f;
    m_FlareStrength = 1.0f;
    m_FlareFadeSpeed = 3.0f;
}

void RenderSettings::CheckConsistency()
{
    LevelGameManager::CheckConsistency();
    // A density of 3 becomes 1 and -0.2 becomes 0. The setters store what they are given, so the
    // range holds only after this has run.
    m_FogDensity = ClampUnit(m_FogDensity);
    m_HaloStrength = ClampUnit(m_HaloStrength);
}

void RenderSettings::AwakeAfterLoad(int awakeMode)
{
    LevelGameManager::AwakeAfterLoad(awakeMode);
    // If the built-in texture is not there yet or has been destroyed, the global keeps its earlier
    // value.
    SetGlobalShaderTexture("_LightTextureB0", Resolve(gBuiltinAttenuation));
    ApplyFog();
    ApplyHaloTexture();
    if (IsGfxDevice())
        GetGfxDevice().DisableLights(0);
    // Runs last, when the fog and halo texture are already in place. Awake mode 2 refreshes the
    // lights, mode 3 does not.
    if ((awakeMode & 1) == 0 && gLightRefresh != nullptr)
        gLightRefresh();
}

void SetRenderSettingsLightRefresh(RenderSettingsLightRefresh refresh) { gLightRefresh = refresh; }

void RefreshLightsForRenderSettings()
{
    if (gLightRefresh != nullptr)
        gLightRefresh();
}

void RenderSettings::ApplyFog() const
{
    const int mode = m_Fog ? m_FogMode : kFogOff;
    // Stored before the device check, so `GetFogModeInForce` is right even when there is no
    // device.
    gFogModeInForce = mode;
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    // Fog off still writes values, so none remain from earlier settings. The linear range then
    // starts only at 10000, and density 0 gives exp(0) = 1, which is no exponential fog at any
    // distance.
    const float start = mode == kFogOff ? 10000.0f : m_LinearFogStart;
    const float end = mode == kFogOff ? 20000.0f : m_LinearFogEnd;
    const float density = mode == kFogOff ? 0.0f : m_FogDensity;
    SetBuiltinVector(device, "vorna_FogStart", start, start, start, start);
    SetBuiltinVector(device, "vorna_FogEnd", end, end, end, end);
    SetBuiltinVector(device, "vorna_FogDensity", density, density, density, density);
    // Converted at the moment of the push; the stored `m_FogColor` stays as it was set.
    const ColorRGBAf color = GammaToActiveColorSpace(m_FogColor);
    SetBuiltinVector(device, "vorna_FogColor", color.r, color.g, color.b, color.a);
}

void RenderSettings::ApplyHaloTexture() const
{
    // The scene's own texture wins over the built-in one. When neither resolves, the global is
    // left unchanged.
    const Texture2D* halo = GetHaloTexture();
    SetGlobalShaderTexture("_HaloFalloff", halo != nullptr ? halo : Resolve(gBuiltinHaloFalloff));
}

void RenderSettings::SetupAmbient() const
{
    if (!IsGfxDevice())
        return;
    const ColorRGBAf c = GammaToActiveColorSpace(m_AmbientLight);
    // Alpha is halved too. If the conversion leaves the default colour unchanged, (0.2, 0.2, 0.2,
    // 1) is sent as (0.1, 0.1, 0.1, 0.5).
    const float ambient[4] = {c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a * 0.5f};
    GetGfxDevice().SetAmbient(ambient);
}

float RenderSettings::CalcFogFactor(float distance) const
{
    if (!m_Fog)
        return 0.0f;
    // With density 0.01, distance 100 gives t = 1 and a factor of about 0.63; distance 50 gives t
    // = 0.5 and about 0.22. The linear start and end play no part.
    const float t = m_FogDensity * distance;
    return 1.0f - std::exp(-(t * t));
}

Texture2D* RenderSettings::GetDefaultSpotCookie() const
{
    if (Texture2D* cookie = Resolve(m_SpotCookie))
        return cookie;
    if (Texture2D* remembered = Resolve(PPtr<Texture2D>(gSoftCookieID)))
        return remembered;
    // Looked up once and remembered; again only when what was remembered is gone (or was never found), so a
    // registry filled later, or a resource made anew, is still found.
    Object* soft = GetBuiltinResourceRegistry().GetResource(Texture2D::kClassID, "Soft.psd");
    gSoftCookieID = soft != nullptr ? soft->GetInstanceID() : 0;
    // Goes through `Resolve` again so that the resource's class is checked before it is returned
    // as a `Texture2D`.
    return Resolve(PPtr<Texture2D>(gSoftCookieID));
}

Material* RenderSettings::GetSkyboxMaterial() const { return Resolve(m_SkyboxMaterial); }
void RenderSettings::SetSkyboxMaterial(Material* material) { m_SkyboxMaterial = PPtr<Material>(material); }
Texture2D* RenderSettings::GetHaloTexture() const { return Resolve(m_HaloTexture); }
// Stores the reference only; shaders see the new texture after `ApplyHaloTexture`.
void RenderSettings::SetHaloTexture(Texture2D* texture) { m_HaloTexture = PPtr<Texture2D>(texture); }
void RenderSettings::SetSpotCookie(Texture2D* texture) { m_SpotCookie = PPtr<Texture2D>(texture); }

int GetFogModeInForce() { return gFogModeInForce; }

// Replaces all three, so a null field clears the earlier texture. Nothing is pushed to shaders
// here: attenuation follows at the next wake-up, the halo falloff at the next `ApplyHaloTexture`,
// and black is read by each lightmapped set-up.
void SetRenderSettingsBuiltinTextures(const RenderSettingsBuiltinTextures& textures)
{
    gBuiltinAttenuation = PPtr<Texture>(textures.attenuation);
    gBuiltinHaloFalloff = PPtr<Texture>(textures.haloFalloff);
    gBuiltinBlack = PPtr<Texture>(textures.black);
}
RenderSettingsBuiltinTextures GetRenderSettingsBuiltinTextures()
{
    RenderSettingsBuiltinTextures textures;
    textures.attenuation = Resolve(gBuiltinAttenuation);
    textures.haloFalloff = Resolve(gBuiltinHaloFalloff);
    textures.black = Resolve(gBuiltinBlack);
    return textures;
}

const LightmapKeywords& GetLightmapKeywords()
{
    // The initialisers must follow the member order of `LightmapKeywords`: off, on, directional
    // off, directional on.
    static const LightmapKeywords keywords{GetShaderKeywordIndex("LIGHTMAP_OFF"), GetShaderKeywordIndex("LIGHTMAP_ON"),
                                           GetShaderKeywordIndex("DIRLIGHTMAP_OFF"),
                                           GetShaderKeywordIndex("DIRLIGHTMAP_ON")};
    return keywords;
}

bool SetupObjectLightmaps(const LightmapSetView& lightmaps, int lightmapIndex, const Vector4f& tilingOffset,
                          bool setMatrix)
{
    const LightmapKeywords& k = GetLightmapKeywords();
    // With a count of 3, index 2 passes while 3 and -1 do not. The test below relies on this one
    // to stop it from reading outside the array.
    const bool inRange = lightmapIndex >= 0 && lightmapIndex < lightmaps.count && lightmaps.lightmaps != nullptr;
    if (!inRange || !lightmaps.lightmaps[lightmapIndex].lightmap.IsValid())
    {
        // Both keywords of each pair are set, because the keyword state is global and still holds
        // what the previous object chose. Textures and built-in vectors are left alone on this
        // path.
        EnableShaderKeyword(g_ShaderKeywords, k.lightmapOff);
        EnableShaderKeyword(g_ShaderKeywords, k.dirLightmapOff);
        DisableShaderKeyword(g_ShaderKeywords, k.lightmapOn);
        DisableShaderKeyword(g_ShaderKeywords, k.dirLightmapOn);
        return false;
    }
    EnableShaderKeyword(g_ShaderKeywords, k.lightmapOn);
    DisableShaderKeyword(g_ShaderKeywords, k.lightmapOff);
    // Any mode other than 2 has to switch the directional keyword off again, since the object
    // before may have left it on.
    const bool directional = lightmaps.lightmapsMode == 2;
    EnableShaderKeyword(g_ShaderKeywords, directional ? k.dirLightmapOn : k.dirLightmapOff);
    DisableShaderKeyword(g_ShaderKeywords, directional ? k.dirLightmapOff : k.dirLightmapOn);

    const LightmapTextures& entry = lightmaps.lightmaps[lightmapIndex];
    const Texture* blackTexture = Resolve(gBuiltinBlack);
    // Stands in for a missing indirect or third texture, so that the one bound for the previous
    // object does not stay in use. Without a black texture a default `TextureID` is bound.
    const TextureID black = blackTexture != nullptr ? blackTexture->GetTextureID() : TextureID();
    BindBuiltinTextureID("vorna_Lightmap", entry.lightmap);
    BindBuiltinTextureID("vorna_LightmapInd", entry.indirect.IsValid() ? entry.indirect : black);
    BindBuiltinTextureID("vorna_LightmapThird", entry.third.IsValid() ? entry.third : black);
    if (IsGfxDevice())
    {
        GfxDevice& device = GetGfxDevice();
        SetBuiltinVector(device, "vorna_LightmapST", tilingOffset.x, tilingOffset.y, tilingOffset.z, tilingOffset.w);
        const int matrixIndex = BuiltinPropertyIndex("vorna_LightmapMatrix", kBuiltinNameMatrix);
        // Without `setMatrix` the matrix keeps its earlier value. The offset sits in elements 12
        // and 13, the translation of a column-major matrix: tiling (0.5, 0.5) with offset (0.25,
        // 0) takes (1, 1) to (0.75, 0.5).
        if (setMatrix && matrixIndex >= 0)
        {
            // Scales x and y, then offsets them.
            const float m[16] = {tilingOffset.x, 0, 0, 0, 0, tilingOffset.y, 0, 0,
                                 0,              0, 1, 0, tilingOffset.z, tilingOffset.w, 0, 1};
            device.GetBuiltinParamValues().SetMatrix(matrixIndex, m);
        }
    }
    // Also reached without a device, when only the keywords and texture bindings were set.
    return true;
}

// Without quality settings no option counts as on, so a pass that requires bit 0 is refused.
uint32_t GetQualityShaderOptions()
{
    const QualitySettings* quality = GetQualitySettings();
    return quality != nullptr && quality->GetCurrent().softVegetation ? 1u : 0u;
}

bool IsPassAllowedByQualityOptions(uint32_t passRequiredOptions)
{
    // The upper 16 bits are ignored: 0x10001 requires just bit 0. A requirement of 0 passes at
    // every quality level, and 2 passes at none, because only bit 0 is ever offered.
    const uint32_t required = passRequiredOptions & 0xFFFFu;
    return (required & GetQualityShaderOptions()) == required;
}

VORNA_MANAGER_CHECKED_GETTER(RenderSettings, kRenderSettings)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(RenderSettings)
VORNA_REGISTER_CLASS(RenderSettings, LevelGameManager, kConcrete, .init = &RenderSettings::InitializeClass)

void SetGlobalShaderTexture(const char* name, const Texture* texture)
{
    // Callers rely on this to pass the result of `Resolve` without a check of their own; it also
    // covers calls made before the global property sheet exists.
    if (texture == nullptr || Velquin::g_GlobalProperties == nullptr)
        return;
    Velquin::g_GlobalProperties->SetTextureWithSize(InternShaderPropertyName(name), texture->GetTextureID(),
                                                    texture->GetDataWidth(), texture->GetDataHeight(),
                                                    texture->GetTexelSizeX(), texture->GetTexelSizeY(), 1.0f, 1.0f);
}

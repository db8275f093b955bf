// RenderSettings (ClassID 104, level manager slot 18): the look of a scene that belongs to no one object:
// fog, ambient light, the skybox material, halo and flare strengths, the halo falloff and spot cookie
// textures. It pushes its fog into the device's built-in values when it wakes up and answers the render
// loops, lights, flares and halos. Beside it: the per-object lightmap set-up with the lightmap keywords, and
// the quality-level shader options. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Camera/SceneRenderingTransfer.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/PPtr.h"

class Material;
class Texture;
class Texture2D;

class RenderSettings : public LevelGameManager
{
public:
    static constexpr int kClassID = 104;

    enum FogMode
    {
        kFogOff = 0,
        kFogLinear = 1,
        kFogExponential = 2,
        kFogExponentialSquared = 3,
    };

    RenderSettings(MemoryLabel label, ObjectCreationMode mode);
    ~RenderSettings() override = default;

    int VirtualGetClassID() const override { return kClassID; }
    const char* GetName() const override { return GetClassName(); }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // Every value of the table except the three references.
    void Reset() override;
    // Fog density and halo strength into [0, 1].
    void CheckConsistency() override;
    // The attenuation and halo textures as shader globals, the fog, no fixed-function lights.
    void AwakeAfterLoad(int awakeMode) override;

    static void RegisterClass();
    // Class init: the "m_Ambient" rename and the lightmap keywords.
    static void InitializeClass();

    // The fog in force (mode 0 when m_Fog is off) and its device values; only here and on wake-up.
    void ApplyFog() const;
    // "_HaloFalloff" = m_HaloTexture, or the built-in halo falloff texture.
    void ApplyHaloTexture() const;
    // The device ambient colour: m_AmbientLight (linear in linear colour space) times 0.5.
    void SetupAmbient() const;
    // 1 - exp(-(density x distance)^2) with fog on, whatever the mode; 0 with fog off.
    float CalcFogFactor(float distance) const;
    // m_SpotCookie, else the built-in "Soft.psd"; null when neither exists.
    Texture2D* GetDefaultSpotCookie() const;

    bool GetUseFog() const { return m_Fog; }
    void SetUseFog(bool fog) { m_Fog = fog; }
    int GetFogMode() const { return m_FogMode; }
    void SetFogMode(int mode) { m_FogMode = mode; }
    const ColorRGBAf& GetFogColor() const { return m_FogColor; }
    void SetFogColor(const ColorRGBAf& color) { m_FogColor = color; }
    float GetFogDensity() const { return m_FogDensity; }
    void SetFogDensity(float density) { m_FogDensity = density; }
    float GetLinearFogStart() const { return m_LinearFogStart; }
    void SetLinearFogStart(float start) { m_LinearFogStart = start; }
    float GetLinearFogEnd() const { return m_LinearFogEnd; }
    void SetLinearFogEnd(float end) { m_LinearFogEnd = end; }
    const ColorRGBAf& GetAmbientLight() const { return m_AmbientLight; }
    void SetAmbientLight(const ColorRGBAf& color) { m_AmbientLight = color; }
    // Null when the reference does not resolve to a material.
    Material* GetSkyboxMaterial() const;
    void SetSkyboxMaterial(Material* material);
    float GetHaloStrength() const { return m_HaloStrength; }
    void SetHaloStrength(float strength) { m_HaloStrength = strength; }
    float GetFlareStrength() const { return m_FlareStrength; }
    void SetFlareStrength(float strength) { m_FlareStrength = strength; }
    float GetFlareFadeSpeed() const { return m_FlareFadeSpeed; }
    void SetFlareFadeSpeed(float speed) { m_FlareFadeSpeed = speed; }
    Texture2D* GetHaloTexture() const;
    void SetHaloTexture(Texture2D* texture);
    void SetSpotCookie(Texture2D* texture);

private:
    bool m_Fog = false;
    ColorRGBAf m_FogColor{0.5f, 0.5f, 0.5f, 1.0f};
    int32_t m_FogMode = kFogExponentialSquared;
    float m_FogDensity = 0.01f;
    float m_LinearFogStart = 0.0f;
    float m_LinearFogEnd = 300.0f;
    ColorRGBAf m_AmbientLight{0.2f, 0.2f, 0.2f, 1.0f};
    PPtr<Material> m_SkyboxMaterial;
    float m_HaloStrength = 0.5f;
    float m_FlareStrength = 1.0f;
    float m_FlareFadeSpeed = 3.0f;
    PPtr<Texture2D> m_HaloTexture;
    PPtr<Texture2D> m_SpotCookie;
};

void RegisterClass_RenderSettings();

// The loaded level's render settings (slot 18); null without one.
RenderSettings* GetRenderSettings();

// The fog mode every shader pass without its own uses: the settings' mode with fog on, else 0.
int GetFogModeInForce();

// The built-in textures the settings hand to shaders, made at graphics start-up by the textures module
// (light attenuation lookup, halo falloff, all-black); each may be null until then, and is null again once
// destroyed (they are kept by instance ID).
struct RenderSettingsBuiltinTextures
{
    Texture* attenuation = nullptr;
    Texture* haloFalloff = nullptr;
    Texture* black = nullptr;
};
void SetRenderSettingsBuiltinTextures(const RenderSettingsBuiltinTextures& textures);
// What the settings call when they wake up (unless the awake mode's bit 0 is set) so that every light's halo
// and flare follow the new strengths and textures; installed by the light class (null: nothing).
using RenderSettingsLightRefresh = void (*)();
void SetRenderSettingsLightRefresh(RenderSettingsLightRefresh refresh);
// Runs the installed refresh (every light's halo and flare set up again); nothing when none is installed.
void RefreshLightsForRenderSettings();
RenderSettingsBuiltinTextures GetRenderSettingsBuiltinTextures();

// One lightmap of the scene's lightmap settings, as texture identifiers: the lightmap and, for directional
// lightmaps, the indirect and third textures (invalid when missing).
struct LightmapTextures
{
    TextureID lightmap;
    TextureID indirect;
    TextureID third;
};
// What the per-object set-up reads of the scene's lightmap settings.
struct LightmapSetView
{
    const LightmapTextures* lightmaps = nullptr;
    int count = 0;
    // 2: directional lightmaps.
    int lightmapsMode = 0;
};

// The lightmap keywords' indices ("LIGHTMAP_OFF", "LIGHTMAP_ON", "DIRLIGHTMAP_OFF", "DIRLIGHTMAP_ON"),
// registered once.
struct LightmapKeywords
{
    int lightmapOff, lightmapOn, dirLightmapOff, dirLightmapOn;
};
const LightmapKeywords& GetLightmapKeywords();

// With a lightmap at index: the "ON" keywords, its three textures (missing ones black) bound to
// vorna_Lightmap, vorna_LightmapInd and vorna_LightmapThird, vorna_LightmapST = tilingOffset and, with
// setMatrix, vorna_LightmapMatrix; returns true. Any other index (the "not lightmapped" one among them)
// switches the "OFF" keywords on and returns false.
bool SetupObjectLightmaps(const LightmapSetView& lightmaps, int lightmapIndex, const Vector4f& tilingOffset,
                          bool setMatrix);

// Bit 0: the current quality level's soft vegetation.
uint32_t GetQualityShaderOptions();
// True when every option among the lower 16 bits that a pass requires is in GetQualityShaderOptions.
bool IsPassAllowedByQualityOptions(uint32_t passRequiredOptions);

template <class TransferFunction>
void RenderSettings::Transfer(TransferFunction& transfer)
{
    using namespace camera_transfer;
    transfer.Transfer(m_Fog, "m_Fog", kEditorFieldFlag);
    transfer.Align();
    ColorField fogColor{m_FogColor};
    transfer.Transfer(fogColor, "m_FogColor", kEditorFieldFlag);
    transfer.Transfer(m_FogMode, "m_FogMode", kEditorFieldFlag);
    transfer.Transfer(m_FogDensity, "m_FogDensity", kEditorFieldFlag);
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart", kEditorFieldFlag);
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd", kEditorFieldFlag);
    ColorField ambient{m_AmbientLight};
    transfer.Transfer(ambient, "m_AmbientLight", kEditorFieldFlag);
    transfer.Transfer(m_SkyboxMaterial, "m_SkyboxMaterial", kEditorFieldFlag);
    transfer.Transfer(m_HaloStrength, "m_HaloStrength");
    transfer.Transfer(m_FlareStrength, "m_FlareStrength");
    transfer.Transfer(m_FlareFadeSpeed, "m_FlareFadeSpeed");
    transfer.Transfer(m_HaloTexture, "m_HaloTexture");
    transfer.Transfer(m_SpotCookie, "m_SpotCookie");
    LevelGameManager::Transfer(transfer);
}

class Texture;
// A texture as a shader global with scale (1, 1) and offset (0, 0); null leaves the global as it was.
void SetGlobalShaderTexture(const char* name, const Texture* texture);

// Light (ClassID 108): the component that lights the scene (spot, directional, point; area lights only for
// baking). Its stored settings, the values the render loops read (final colour, spot-cone constants, the
// light texture and keyword, the light matrix, the fixed-function record), and its place in the light
// manager's list while it is enabled on an active game object. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/PPtr.h"

class Light;
class Texture;

enum LightType : int32_t
{
    kLightTypeSpot = 0,
    kLightTypeDirectional = 1,
    kLightTypePoint = 2,
    kLightTypeArea = 3,
};

enum LightRenderMode : int32_t
{
    kLightRenderAutomatic = 0,
    kLightRenderAlwaysPixel = 1,
    kLightRenderNeverPixel = 2,
};

enum LightmappingMode : int32_t
{
    kLightmappingRealtime = 0,
    kLightmappingBakedAndRealtime = 1,
    kLightmappingBaked = 2,
};

// "_LightTexture0"'s source.
enum LightTextureMode : int32_t
{
    kLightTextureSpot = 0,
    kLightTexturePoint = 1,
    kLightTextureDirectionalCookie = 2,
    kLightTextureNone = 3,
};

// The light keywords are the first five global shader keywords.
enum LightKeyword : int32_t
{
    kLightKeywordSpot = 0,
    kLightKeywordDirectional = 1,
    kLightKeywordDirectionalCookie = 2,
    kLightKeywordPoint = 3,
    kLightKeywordPointCookie = 4,
};

struct ShadowSettings
{
    int32_t m_Type = 0;        // 0 no shadows
    int32_t m_Resolution = -1; // -1: the current quality level's
    float m_Strength = 1.0f;
    float m_Bias = 0.05f;
    float m_Softness = 4.0f;
    float m_SoftnessFade = 1.0f;

    void Reset() { *this = ShadowSettings(); }
    static const char* GetTypeString() { return "ShadowSettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Type, "m_Type", 0x800);
        transfer.Transfer(m_Resolution, "m_Resolution");
        transfer.Transfer(m_Strength, "m_Strength");
        transfer.Transfer(m_Bias, "m_Bias");
        transfer.Transfer(m_Softness, "m_Softness");
        transfer.Transfer(m_SoftnessFade, "m_SoftnessFade");
    }
};

// What a light reads of the modules above and beside it: the render settings (default spot cookie, halo and
// flare values), the built-in attenuation texture, and the halo and flare managers. Installed by those
// modules; a null table or entry means "not there": no texture, no halo, no flare.
struct LightSceneHooks
{
    int32_t (*defaultSpotCookie)() = nullptr;   // instance id of the render settings' spot cookie, 0 none
    int32_t (*attenuationTexture)() = nullptr;  // instance id of the built-in attenuation texture, 0 none
    float (*haloStrength)() = nullptr;
    float (*flareStrength)() = nullptr;
    float (*flareFadeSpeed)() = nullptr;
    int32_t (*addHalo)() = nullptr; // 0: none given
    void (*updateHalo)(int32_t handle, const Vector3f& position, const uint8_t color[4], uint32_t layerMask,
                       float size) = nullptr;
    void (*deleteHalo)(int32_t handle) = nullptr;
    int32_t (*addFlare)() = nullptr;
    void (*updateFlare)(int32_t handle, int32_t flareID, const Vector3f& positionOrDirection, bool directional,
                        const ColorRGBAf& color, uint32_t layerMask, uint32_t ignoreLayers, float strength,
                        float fadeSpeed) = nullptr;
    void (*deleteFlare)(int32_t handle) = nullptr;
};
// Null removes the table.
void SetLightSceneHooks(const LightSceneHooks* hooks);

namespace light_transfer
{
// A flare reference: the flare asset's class may not be registered, so its stored type name is fixed here.
struct FlareReference
{
    int32_t& instanceID;
    static const char* GetTypeString() { return "PPtr<Flare>"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(instanceID);
    }
};
}

// The light manager's intrusive link; both null while the light is not registered.
struct LightListNode
{
    LightListNode* prev = nullptr;
    LightListNode* next = nullptr;
    Light* owner = nullptr;
    bool IsLinked() const { return next != nullptr; }
};

class Light : public Behaviour
{
public:
    static constexpr int kClassID = 108;
    static constexpr int kCubemapClassID = 89;
    static constexpr int kFlareClassID = 121;

    Light(MemoryLabel label, ObjectCreationMode mode);
    ~Light() override;

    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void Reset() override;
    void CheckConsistency() override;
    void AwakeAfterLoad(int awakeMode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClass();
    // Class init: the "OnTransformChanged" handler.
    static void InitializeClass();

    // Refreshes the cached transform data while registered; always marks the vertex light stale.
    void TransformChanged();
    void RecomputeDerivedValues();
    void SetupHalo();
    void SetupFlare();

    // ---- Values scripts and the loops read and write ----
    const ColorRGBAf& GetColor() const { return m_Color; }
    // Stores the colour, marks the vertex light stale and recomputes the derived values.
    void SetColor(const ColorRGBAf& color) { SetAndRecompute(m_Color, color); }
    LightType GetType() const { return static_cast<LightType>(m_Type); }
    void SetType(int type) { SetAndRecompute(m_Type, static_cast<int32_t>(type)); }
    float GetIntensity() const { return m_Intensity; }
    void SetIntensity(float intensity) { SetAndRecompute(m_Intensity, intensity); }
    float GetRange() const { return m_Range; }
    void SetRange(float range) { SetAndRecompute(m_Range, range); }
    float GetSpotAngle() const { return m_SpotAngle; }
    void SetSpotAngle(float angle) { SetAndRecompute(m_SpotAngle, angle); }
    float GetCookieSize() const { return m_CookieSize; }
    void SetCookieSize(float size) { m_CookieSize = size; }
    const ShadowSettings& GetShadows() const { return m_Shadows; }
    void SetShadows(const ShadowSettings& shadows) { m_Shadows = shadows; }
    int32_t GetCookieID() const { return m_Cookie.GetInstanceID(); }
    // A live texture, or null (a cookie that no longer exists counts as none).
    Texture* GetCookie() const;
    void SetCookie(Texture* cookie);
    bool GetDrawHalo() const { return m_DrawHalo; }
    void SetDrawHalo(bool drawHalo);
    bool GetActuallyLightmapped() const { return m_ActuallyLightmapped; }
    void SetActuallyLightmapped(bool lightmapped) { m_ActuallyLightmapped = lightmapped; }
    int32_t GetFlareID() const { return m_Flare; }
    void SetFlareID(int32_t flareID);
    int GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int mode) { m_RenderMode = mode; }
    uint32_t GetCullingMask() const { return m_CullingMask; }
    void SetCullingMask(uint32_t mask) { m_CullingMask = mask; }
    int GetLightmapping() const { return m_Lightmapping; }
    void SetLightmapping(int mode) { m_Lightmapping = mode; }

    // ---- Derived values ----
    const Matrix4x4f& GetWorldToLightMatrix() const { return m_WorldToLightMatrix; }
    const Vector3f& GetWorldPosition() const { return m_WorldPosition; }
    // The transform's direction of (0, 0, 1); (0, 0, 1) without a transform.
    Vector3f GetForward() const;
    // The transform's position-and-rotation matrix; identity without a transform.
    Matrix4x4f GetPositionRotationMatrix() const;
    const ColorRGBAf& GetFinalColor() const { return m_FinalColor; }
    float GetCotanHalfSpotAngle() const { return m_CotanHalfSpotAngle; }
    float GetInvCosHalfSpotAngle() const { return m_InvCosHalfSpotAngle; }
    int32_t GetLightTextureID() const { return m_LightTexture; }
    int GetLightTextureMode() const { return m_LightTextureMode; }
    int GetLightKeyword() const { return m_LightKeyword; }
    int32_t GetHaloHandle() const { return m_HaloHandle; }
    int32_t GetFlareHandle() const { return m_FlareHandle; }
    const LightListNode& GetListNode() const { return m_ListNode; }
    LightListNode& GetListNode() { return m_ListNode; }

    bool IsValidToRender() const;
    int GetShadowResolution() const;
    // The "_LightMatrix0" value for the world-to-light matrix; false (out untouched) for mode 3 (none).
    bool GetLightMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const;
    // "_LightColor0" = final colour x fade; "_LightTexture0" = the light texture when it resolves.
    void SetLightShaderProps(float fade) const;
    // Bits 0-4 of the global keyword set become exactly this light's keyword.
    void SetLightKeyword() const;
    // Fills a fixed-function record; the type's fields are kept for a type outside 0-3 (with an error).
    void GetVertexLight(GfxVertexLight& light) const;
    void SetupVertexLight(int index, float fade);
    float GetAttenuationForSqrDistance(float sqrDistance) const;
    // The record of the last SetupVertexLight (tests and the device read it).
    const GfxVertexLight& GetCachedVertexLight() const { return m_CachedVertexLight; }

private:
    // Stores a value the derived values depend on: the vertex light goes stale and they are recomputed.
    template <class T>
    void SetAndRecompute(T& field, const T& value)
    {
        field = value;
        m_CachedVertexLightValid = false;
        RecomputeDerivedValues();
    }
    void RefreshTransformData();
    bool IsEnabledOnActiveGameObject();
    uint32_t GameObjectLayerMask();

    // Stored
    int32_t m_Type = kLightTypePoint;
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    float m_Intensity = 1.0f;
    float m_Range = 10.0f;
    float m_SpotAngle = 30.0f;
    float m_CookieSize = 10.0f;
    ShadowSettings m_Shadows;
    PPtr<Texture> m_Cookie;
    bool m_DrawHalo = false;
    bool m_ActuallyLightmapped = false;
    int32_t m_Flare = 0; // instance id of the flare asset
    int32_t m_RenderMode = kLightRenderAutomatic;
    uint32_t m_CullingMask = 0xFFFFFFFFu;
    int32_t m_Lightmapping = kLightmappingBakedAndRealtime;

    // Derived
    Matrix4x4f m_WorldToLightMatrix;
    Vector3f m_WorldPosition{0.0f, 0.0f, 0.0f};
    ColorRGBAf m_FinalColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_CotanHalfSpotAngle = 3.7320507f;
    float m_InvCosHalfSpotAngle = 1.0352762f;
    int32_t m_LightTexture = 0;
    int32_t m_LightTextureMode = kLightTextureNone;
    int32_t m_LightKeyword = kLightKeywordPoint;
    int32_t m_HaloHandle = 0;
    int32_t m_FlareHandle = -1;
    GfxVertexLight m_CachedVertexLight;
    bool m_CachedVertexLightValid = false;
    LightListNode m_ListNode;
};

void RegisterClass_Light();

// 25 / range^2: the quadratic attenuation factor of a range.
float GetLightQuadAttenuation(float range);
// The built-in attenuation texture's curve over the normalised squared distance 0..1.
float LightAttenuation(float x);
// sRGB to linear for one channel, as colours are converted in linear colour space.
float GammaToLinearLightChannel(float c);
// 1 when the active colour space is linear.
bool IsLinearColorSpaceForLights();
// The colour with r, g, b converted from sRGB when the active colour space is linear; alpha as it is.
ColorRGBAf LightColorInActiveSpace(const ColorRGBAf& color);

template <class TransferFunction>
void Light::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Type, "m_Type", 0x800);
    camera_transfer::ColorField color{m_Color};
    transfer.Transfer(color, "m_Color", 0x800);
    transfer.Transfer(m_Intensity, "m_Intensity");
    transfer.Transfer(m_Range, "m_Range", 0x800);
    transfer.Transfer(m_SpotAngle, "m_SpotAngle", 0x800);
    transfer.Transfer(m_CookieSize, "m_CookieSize");
    transfer.Transfer(m_Shadows, "m_Shadows");
    transfer.Transfer(m_Cookie, "m_Cookie");
    transfer.Transfer(m_DrawHalo, "m_DrawHalo", 0x800);
    transfer.Transfer(m_ActuallyLightmapped, "m_ActuallyLightmapped", 0x800000);
    transfer.Align();
    light_transfer::FlareReference flare{m_Flare};
    transfer.Transfer(flare, "m_Flare");
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    camera_transfer::BitField cullingMask{m_CullingMask};
    transfer.Transfer(cullingMask, "m_CullingMask");
    transfer.Transfer(m_Lightmapping, "m_Lightmapping");
}

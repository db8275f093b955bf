// The light component: life cycle, consistency, derived values, and the state it gives a draw.
//
// Rules kept: `CheckConsistency` repairs a NaN range, spot angle, cookie size and shadow values as values out of
// range. The scissor of an additive light is not flipped for the device (the GL back ends keep the bottom-left
// origin).
#include "Runtime/Camera/Light.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/Halo.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Interfaces/ModuleSlots.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// The table of scene callbacks that every light shares, held as a bare pointer. Whoever installs a
// table keeps ownership and must keep it alive while it is installed. The release store in
// `SetLightSceneHooks` pairs with the acquire load in `Hooks`, so a reader that sees the pointer
// also sees the entries filled in before it was stored.
std::atomic<const LightSceneHooks*> s_Hooks{nullptr};

const LightSceneHooks* Hooks() { return s_Hooks.load(std::memory_order_acquire); }

// The cast relies on the handler being registered under `Light::kClassID`, so the receiver is a
// light. The message data is not used.
void TransformChangedMessage(void* receiver, int, MessageData&) { static_cast<Light*>(receiver)->TransformChanged(); }

// Turns a stored instance id into a live texture. Id 0, an id that no longer resolves and an
// object of another class all give null, so callers need only one test. The class is checked
// before the cast because an id alone says nothing about the type.
Texture* ResolveTexture(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    Object* object = PPtrBase::Dereference(instanceID);
    return object != nullptr && object->IsDerivedFrom(Texture::kClassID) ? static_cast<Texture*>(object) : nullptr;
}

// Returns the hook's id only if it resolves to a texture at this moment; a missing hook or a dead
// id becomes 0, the "no texture" value of `m_LightTexture`.
int32_t HookTexture(int32_t (*hook)())
{
    return hook != nullptr && ResolveTexture(hook()) != nullptr ? hook() : 0;
}

// Clamps to 0..1 first, since intensity can push a channel past 1 and the cast would not fit a
// byte. Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut to 255.
uint8_t ToByte(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }
}

void SetLightSceneHooks(const LightSceneHooks* hooks) { s_Hooks.store(hooks, std::memory_order_release); }

namespace
{
// What lights read of the scene's render settings and of the built-in textures, and their halo and flare
// records in the scene's halo manager and the global flare manager.
int32_t SceneSpotCookie()
{
    // Scenes without render settings, or settings without a cookie, report id 0, which leaves a
    // spot light without a fallback texture.
    RenderSettings* settings = GetRenderSettings();
    Texture2D* cookie = settings != nullptr ? settings->GetDefaultSpotCookie() : nullptr;
    return cookie != nullptr ? cookie->GetInstanceID() : 0;
}
int32_t SceneAttenuationTexture()
{
    Texture* texture = GetRenderSettingsBuiltinTextures().attenuation;
    return texture != nullptr ? texture->GetInstanceID() : 0;
}
float SceneHaloStrength()
{
    RenderSettings* settings = GetRenderSettings();
    return settings != nullptr ? settings->GetHaloStrength() : 0.0f;
}
float SceneFlareStrength()
{
    RenderSettings* settings = GetRenderSettings();
    return settings != nullptr ? settings->GetFlareStrength() : 0.0f;
}
float SceneFlareFadeSpeed()
{
    RenderSettings* settings = GetRenderSettings();
    return settings != nullptr ? settings->GetFlareFadeSpeed() : 0.0f;
}

int32_t SceneAddHalo()
{
    // Without a halo manager this yields 0, the same value `m_HaloHandle` uses for "no halo", so
    // `SetupHalo` stops there and tries again on its next call.
    HaloManager* manager = GetHaloManager();
    return manager != nullptr ? manager->AddHalo() : 0;
}
void SceneUpdateHalo(int32_t handle, const Vector3f& position, const uint8_t color[4], uint32_t layerMask, float size)
{
    if (HaloManager* manager = GetHaloManager())
        manager->UpdateHalo(handle, ColorRGBA32(color[0], color[1], color[2], color[3]), layerMask, position, size);
}
void SceneDeleteHalo(int32_t handle)
{
    if (HaloManager* manager = GetHaloManager())
        manager->DeleteHalo(handle);
}
int32_t SceneAddFlare() { return FlareManager::Get().AddFlare(); }
void SceneUpdateFlare(int32_t handle, int32_t flareID, const Vector3f& positionOrDirection, bool directional,
                      const ColorRGBAf& color, uint32_t layerMask, uint32_t ignoreLayers, float strength,
                      float fadeSpeed)
{
    FlareManager::Get().UpdateFlare(handle, flareID, positionOrDirection, directional, color, layerMask,
                                    ignoreLayers, strength, fadeSpeed);
}
void SceneDeleteFlare(int32_t handle) { FlareManager::Get().DeleteFlare(handle); }

// The default table, which `InitializeClass` installs. It has static storage, so the pointer kept
// in `s_Hooks` stays valid while lights run.
const LightSceneHooks kRenderSettingsHooks = [] {
    LightSceneHooks hooks;
    hooks.defaultSpotCookie = &SceneSpotCookie;
    hooks.attenuationTexture = &SceneAttenuationTexture;
    hooks.haloStrength = &SceneHaloStrength;
    hooks.flareStrength = &SceneFlareStrength;
    hooks.flareFadeSpeed = &SceneFlareFadeSpeed;
    hooks.addHalo = &SceneAddHalo;
    hooks.updateHalo = &SceneUpdateHalo;
    hooks.deleteHalo = &SceneDeleteHalo;
    hooks.addFlare = &SceneAddFlare;
    hooks.updateFlare = &SceneUpdateFlare;
    hooks.deleteFlare = &SceneDeleteFlare;
    return hooks;
}();
}

// A range of 10 gives 25 / 100 = 0.25. The range must not be 0, as it is the divisor.
float GetLightQuadAttenuation(float range) { return 25.0f / (range * range); }

float LightAttenuation(float x)
{
    // The plain falloff is 1 / (1 + 25x), which is still 1/26 at the edge of the range. From x =
    // 0.64 (80% of the range as a distance) a linear ramp pulls it down to 0 at x = 1. For
    // example, x = 0.82 gives 1/21.5 = 0.0465, times 1 - 0.18/0.36 = 0.5, so about 0.023.
    const float a = 1.0f / (1.0f + 25.0f * x);
    if (x >= 0.64f)
    {
        if (x > 1.0f)
            return 0.0f;
        return a * (1.0f - (x - 0.64f) / 0.36f);
    }
    return a;
}

float GammaToLinearLightChannel(float c)
{
    // The linear segment near black also takes negative input, which `std::pow` with a fractional
    // exponent would turn into NaN.
    if (c <= 0.04045f)
        return c / 12.92f;
    if (c < 1.0f)
        return std::pow((c + 0.055f) / 1.055f, 2.4f);
    // Channels of 1 and above use a bare power curve. It meets the sRGB branch at 1, where both
    // give 1, and continues for brighter colours: 2 gives about 5.28.
    return std::pow(c, 2.4f);
}

bool IsLinearColorSpaceForLights() { return GetActiveColorSpace() == 1; }

ColorRGBAf LightColorInActiveSpace(const ColorRGBAf& color)
{
    if (!IsLinearColorSpaceForLights())
        return color;
    return ColorRGBAf(GammaToLinearLightChannel(color.r), GammaToLinearLightChannel(color.g),
                      GammaToLinearLightChannel(color.b), color.a);
}

Light::Light(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    m_WorldToLightMatrix.SetIdentity();
    // The list node points back at its light, so code that walks the list can get from a node to
    // the component.
    m_ListNode.owner = this;
}

// Runs whether or not the light is registered, and again after `RemoveFromManager`, so
// `RemoveLight` has to accept a light that is not in the list.
Light::~Light() { GetLightManager().RemoveLight(*this); }

void Light::InitializeClass()
{
    RegisterMessageHandler(kClassID, kTransformChanged, &TransformChangedMessage, kMessageDataInt);
    // A table installed before class initialisation is kept; the default one only fills an empty
    // slot.
    if (Hooks() == nullptr)
        SetLightSceneHooks(&kRenderSettingsHooks);
    // Waking render settings refresh every light's halo and flare, enabled or not.
    SetRenderSettingsLightRefresh(
        []
        {
            std::vector<Object*> lights;
            FindObjectsOfType(kClassID, &lights, false);
            for (Object* object : lights)
            {
                // The search is by this class id, which is what makes the cast valid. For a
                // disabled light the two calls only drop a leftover halo or flare, they do not
                // create one.
                Light& light = static_cast<Light&>(*object);
                light.SetupHalo();
                light.SetupFlare();
            }
        });
}

void Light::Reset()
{
    Behaviour::Reset();
    m_Type = kLightTypePoint;
    m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    m_Intensity = 1.0f;
    m_Range = 10.0f;
    m_SpotAngle = 30.0f;
    m_CookieSize = 10.0f;
    m_Shadows.Reset();
    m_Cookie = PPtr<Texture>();
    m_DrawHalo = false;
    m_ActuallyLightmapped = false;
    m_Flare = 0;
    m_RenderMode = kLightRenderAutomatic;
    m_CullingMask = 0xFFFFFFFFu;
    m_Lightmapping = kLightmappingBakedAndRealtime;
    // These two match the 30 degree spot angle set above: cot(15°) = 3.7320507 and 1 / cos(15°) =
    // 1.0352762. Change them together with that default.
    m_CotanHalfSpotAngle = 3.7320507f;
    m_InvCosHalfSpotAngle = 1.0352762f;
}

void Light::CheckConsistency()
{
    Behaviour::CheckConsistency();
    // Only a cookie that resolves is judged; a reference to a texture that is not there is kept as
    // it is. Point lights need a cubemap and all other types must not have one, so a 2D cookie on
    // a point light and a cubemap on a spot light are both cleared.
    if (Texture* cookie = GetCookie())
    {
        const bool cube = cookie->IsDerivedFrom(kCubemapClassID);
        if ((m_Type == kLightTypePoint) != cube)
            m_Cookie = PPtr<Texture>();
        else if (m_Type == kLightTypeSpot && cookie->GetDataWidth() != cookie->GetDataHeight())
        {
            ErrorString("Spotlight cookies must be square (width and height must be equal)", GetInstanceID());
            m_Cookie = PPtr<Texture>();
        }
    }
    // Written as "not at least" so that a NaN from damaged data is repaired as well.
    if (!(m_Range >= 0.0f))
        m_Range = 0.0f;
    // `std::clamp` lets a NaN through because its comparisons are all false, hence the separate
    // test, which falls back to the default. The limits 1 and 179 keep the half angle away from 0
    // and 90 degrees, where the cotangent or 1 / cos in `RecomputeDerivedValues` would blow up.
    m_SpotAngle = std::isnan(m_SpotAngle) ? 30.0f : std::clamp(m_SpotAngle, 1.0f, 179.0f);
    if (!(m_CookieSize >= 0.0f))
        m_CookieSize = 0.0f;
    m_Shadows.m_Bias = std::isnan(m_Shadows.m_Bias) ? 0.05f : std::clamp(m_Shadows.m_Bias, 0.0f, 10.0f);
    m_Shadows.m_Softness = std::isnan(m_Shadows.m_Softness) ? 4.0f : std::clamp(m_Shadows.m_Softness, 1.0f, 8.0f);
    m_Shadows.m_SoftnessFade =
        std::isnan(m_Shadows.m_SoftnessFade) ? 1.0f : std::clamp(m_Shadows.m_SoftnessFade, 0.1f, 5.0f);
}

void Light::AwakeAfterLoad(int awakeMode)
{
    Behaviour::AwakeAfterLoad(awakeMode);
    // With bit 0 of the mode set, the cached transform is not refreshed here. The derived values
    // below are recomputed in either case, and that step sets up the halo and flare again with the
    // new final colour.
    if ((awakeMode & 1) == 0 && IsEnabledOnActiveGameObject())
    {
        RefreshTransformData();
        SetupHalo();
        SetupFlare();
    }
    m_CachedVertexLightValid = false;
    RecomputeDerivedValues();
}

void Light::AddToManager()
{
    // `TransformChanged` does not update the cached transform while the light is unregistered, so
    // it may be out of date. It is refreshed first because the halo and flare take their position
    // from it.
    RefreshTransformData();
    GetLightManager().AddLight(*this);
    SetupHalo();
    SetupFlare();
}

void Light::RemoveFromManager()
{
    GetLightManager().RemoveLight(*this);
    const LightSceneHooks* hooks = Hooks();
    // The records are deleted here directly instead of through `SetupHalo` and `SetupFlare`, which
    // would update them as long as the light still counts as enabled. The handles are cleared even
    // when there is no delete hook, so a later `AddToManager` asks for new ones. Note the
    // different empty values: 0 for a halo, -1 for a flare.
    if (m_HaloHandle != 0)
    {
        if (hooks != nullptr && hooks->deleteHalo != nullptr)
            hooks->deleteHalo(m_HaloHandle);
        m_HaloHandle = 0;
    }
    if (m_FlareHandle != -1)
    {
        if (hooks != nullptr && hooks->deleteFlare != nullptr)
            hooks->deleteFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

void Light::TransformChanged()
{
    if (IsAddedToManager())
    {
        // The position must be refreshed before the recompute, which passes it on to the halo and
        // flare.
        RefreshTransformData();
        RecomputeDerivedValues();
    }
    // Cleared for unregistered lights too, since the cached record holds a position and direction
    // and would otherwise survive the move.
    m_CachedVertexLightValid = false;
}

void Light::RefreshTransformData()
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    // Without a transform the last cached matrix and position stay in place.
    if (transform == nullptr)
        return;
    m_WorldToLightMatrix = transform->GetInversePositionRotationMatrix();
    m_WorldPosition = transform->GetPosition();
}

bool Light::IsEnabledOnActiveGameObject()
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive() && GetEnabled();
}

uint32_t Light::GameObjectLayerMask()
{
    GameObject* gameObject = GetGameObjectPtr();
    // A light without a game object counts as being on layer 0, whose mask is 1.
    return gameObject != nullptr ? gameObject->GetLayerMask() : 1u;
}

Vector3f Light::GetForward() const
{
    GameObject* gameObject = const_cast<Light*>(this)->GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    return transform != nullptr ? transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)) : Vector3f(0.0f, 0.0f, 1.0f);
}

Matrix4x4f Light::GetPositionRotationMatrix() const
{
    GameObject* gameObject = const_cast<Light*>(this)->GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    if (transform != nullptr)
        return transform->GetPositionRotationMatrix();
    Matrix4x4f identity;
    identity.SetIdentity();
    return identity;
}

Texture* Light::GetCookie() const { return ResolveTexture(m_Cookie.GetInstanceID()); }

void Light::SetCookie(Texture* cookie)
{
    // The cookie's shape is not checked here; `CheckConsistency` does that. The vertex light stays
    // valid because its record holds nothing taken from the cookie.
    m_Cookie = PPtr<Texture>(cookie);
    RecomputeDerivedValues();
}

void Light::SetDrawHalo(bool drawHalo)
{
    // No other derived value depends on this flag, so only the halo is created, updated or
    // deleted.
    m_DrawHalo = drawHalo;
    SetupHalo();
}

void Light::SetFlareID(int32_t flareID)
{
    m_Flare = flareID;
    SetupFlare();
}

// Rebuilds what follows from the stored settings: light texture, mode and keyword, final colour,
// spot constants, then the halo and flare. It does not touch the cached transform or the vertex
// light flag, so callers that change a value held in the vertex record must clear that flag
// themselves.
void Light::RecomputeDerivedValues()
{
    const LightSceneHooks* hooks = Hooks();
    Texture* cookie = GetCookie();
    switch (m_Type)
    {
    case kLightTypeSpot:
        // A live cookie wins; otherwise the scene's default spot cookie is used, and 0 if that
        // does not resolve.
        m_LightTexture = cookie != nullptr ? cookie->GetInstanceID()
                                           : HookTexture(hooks != nullptr ? hooks->defaultSpotCookie : nullptr);
        m_LightTextureMode = kLightTextureSpot;
        m_LightKeyword = kLightKeywordSpot;
        break;
    case kLightTypeDirectional:
        m_LightTexture = cookie != nullptr ? cookie->GetInstanceID() : 0;
        m_LightTextureMode = cookie != nullptr ? kLightTextureDirectionalCookie : kLightTextureNone;
        m_LightKeyword = cookie != nullptr ? kLightKeywordDirectionalCookie : kLightKeywordDirectional;
        break;
    case kLightTypePoint:
        m_LightTexture = cookie != nullptr ? cookie->GetInstanceID()
                                           : HookTexture(hooks != nullptr ? hooks->attenuationTexture : nullptr);
        // The mode is the same with or without a cookie, because the light matrix does not change;
        // only the keyword tells the two cases apart.
        m_LightTextureMode = kLightTexturePoint;
        m_LightKeyword = cookie != nullptr ? kLightKeywordPointCookie : kLightKeywordPoint;
        break;
    // Any other type, area lights included, keeps the texture, mode and keyword it had before.
    default:
        break;
    }

    // The colour is converted before intensity is applied, so intensity scales linear light and is
    // not bent by the sRGB curve.
    const ColorRGBAf color = LightColorInActiveSpace(m_Color);
    m_FinalColor = ColorRGBAf(color.r * m_Intensity, color.g * m_Intensity, color.b * m_Intensity,
                              color.a * m_Intensity);

    // Half the spot angle in radians: 30 degrees becomes 15 degrees, about 0.2618, giving a
    // cotangent of 3.732 and 1 / cos of 1.0353.
    const float h = m_SpotAngle * 0.5f / 360.0f * 2.0f * 3.14159265358979f;
    m_CotanHalfSpotAngle = std::cos(h) / std::sin(h);
    m_InvCosHalfSpotAngle = 1.0f / std::cos(h);

    // These come last because `SetupFlare` passes on the final colour computed above.
    SetupHalo();
    SetupFlare();
}

// Brings the halo record in line with the light and can be called at any time: it creates the
// record on first need, updates it while the halo is wanted and the light is active, and deletes
// it otherwise.
void Light::SetupHalo()
{
    const LightSceneHooks* hooks = Hooks();
    if (m_DrawHalo && IsEnabledOnActiveGameObject())
    {
        if (hooks == nullptr || hooks->addHalo == nullptr || hooks->updateHalo == nullptr)
            return;
        const float s = hooks->haloStrength != nullptr ? hooks->haloStrength() : 0.0f;
        if (m_HaloHandle == 0)
            m_HaloHandle = hooks->addHalo();
        if (m_HaloHandle == 0)
            return;
        // The halo uses the stored colour, not the final one, so no colour space conversion takes
        // place. White with alpha 1, intensity 1 and strength 0.5 gives 128 in each byte, and a
        // range of 10 gives a size of 5.
        const float scale = s * m_Intensity * m_Color.a;
        const uint8_t color[4] = {ToByte(m_Color.r * scale), ToByte(m_Color.g * scale), ToByte(m_Color.b * scale),
                                  ToByte(m_Color.a * scale)};
        hooks->updateHalo(m_HaloHandle, m_WorldPosition, color, GameObjectLayerMask(), s * m_Range);
    }
    else if (m_HaloHandle != 0)
    {
        if (hooks != nullptr && hooks->deleteHalo != nullptr)
            hooks->deleteHalo(m_HaloHandle);
        m_HaloHandle = 0;
    }
}

// Works like `SetupHalo`, but the flare asset must also resolve to the flare class. If the asset
// goes away, the next call deletes the record.
void Light::SetupFlare()
{
    const LightSceneHooks* hooks = Hooks();
    Object* flare = m_Flare != 0 ? PPtrBase::Dereference(m_Flare) : nullptr;
    if (flare != nullptr && flare->IsDerivedFrom(kFlareClassID) && IsEnabledOnActiveGameObject())
    {
        if (hooks == nullptr || hooks->addFlare == nullptr || hooks->updateFlare == nullptr)
            return;
        const bool directional = m_Type == kLightTypeDirectional;
        // A directional light has no meaningful position, so its forward direction is sent
        // instead, and the `directional` flag tells the receiver which one it got.
        const Vector3f where = directional ? GetForward() : m_WorldPosition;
        if (m_FlareHandle == -1)
            m_FlareHandle = hooks->addFlare();
        hooks->updateFlare(m_FlareHandle, m_Flare, where, directional, m_FinalColor, GameObjectLayerMask(), 6u,
                           hooks->flareStrength != nullptr ? hooks->flareStrength() : 0.0f,
                           hooks->flareFadeSpeed != nullptr ? hooks->flareFadeSpeed() : 0.0f);
    }
    else if (m_FlareHandle != -1)
    {
        if (hooks != nullptr && hooks->deleteFlare != nullptr)
            hooks->deleteFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

bool Light::IsValidToRender() const
{
    // Rejects a spot or point light whose range is near zero before `GetLightMatrix` and
    // `GetLightQuadAttenuation` have to divide by it. Types without a range test are accepted.
    if (m_Type == kLightTypeSpot)
        return !(m_Range < 0.001f || m_SpotAngle < 0.001f);
    if (m_Type == kLightTypePoint)
        return m_Range >= 1e-8f;
    return true;
}

int Light::GetShadowResolution() const
{
    // -1 means the light does not choose for itself; any other value overrides the quality level.
    if (m_Shadows.m_Resolution != -1)
        return m_Shadows.m_Resolution;
    QualitySettings* quality = GetQualitySettings();
    return quality != nullptr ? quality->GetCurrent().shadowResolution : 0;
}

bool Light::GetLightMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const
{
    Matrix4x4f m;
    switch (m_LightTextureMode)
    {
    case kLightTextureSpot:
    {
        Matrix4x4f scale, projection;
        const float inv = 1.0f / m_Range;
        scale.SetScale(Vector3f(inv, inv, inv));
        projection.SetIdentity();
        // Makes w equal 2 · z · tan(half angle) / range. On the cone's edge x = z · tan(half
        // angle), so x / w is 0.5 at any depth: the cone spans -0.5 to 0.5 after the divide, and
        // the range cancels out.
        projection.Get(3, 2) = 2.0f / m_CotanHalfSpotAngle;
        projection.Get(3, 3) = 0.0f;
        m = projection;
        m *= scale;
        m *= worldToLight;
        break;
    }
    case kLightTexturePoint:
    {
        // A point at the full range ends up at length 1, so the squared length of the result is
        // the normalised squared distance that `LightAttenuation` takes.
        const float inv = 1.0f / m_Range;
        m.SetScale(Vector3f(inv, inv, inv));
        m *= worldToLight;
        break;
    }
    case kLightTextureDirectionalCookie:
    {
        Matrix4x4f scale;
        const float inv = 1.0f / m_CookieSize;
        // Light-space x and y are divided by the cookie size, z is flattened to 0, and the
        // translation then moves the light's axis to the middle of the texture. With a size of 10,
        // x = -5 maps to 0 and x = 5 maps to 1.
        scale.SetScale(Vector3f(inv, inv, 0.0f));
        m.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        m *= scale;
        m *= worldToLight;
        break;
    }
    default:
        return false;
    }
    out = m;
    return true;
}

void Light::SetLightShaderProps(float fade) const
{
    if (!IsGfxDevice())
        return;
    GetGfxDevice().GetBuiltinParamValues().SetVector(kShaderVecLightColor0, m_FinalColor.r * fade,
                                                     m_FinalColor.g * fade, m_FinalColor.b * fade,
                                                     m_FinalColor.a * fade);
    // The colour is already set at this point. If the texture does not resolve, the global texture
    // entry keeps whatever was bound before.
    Texture* texture = ResolveTexture(m_LightTexture);
    if (texture == nullptr || Velquin::g_GlobalProperties == nullptr)
        return;
    static FastPropertyName lightTexture0;
    // The name is looked up once, on first use, and the index is reused by later calls from any
    // light.
    if (!lightTexture0.IsValid())
        lightTexture0.Init("_LightTexture0");
    Velquin::PropertySheet::TexEnvEntry& entry = Velquin::g_GlobalProperties->GetOrCreateTexEnv(lightTexture0.index);
    if (entry.texEnv != nullptr)
        entry.texEnv->SetTexture(texture->GetTextureID(), texture->GetDimension(), entry.scaleOffset);
}

void Light::SetLightKeyword() const
{
    // Clears the five light keywords (0x1F is bits 0 to 4) and sets one, leaving the other
    // keywords alone. A point light with keyword 3 sets bit 0x8. This depends on `LightKeyword`
    // keeping the values 0 to 4.
    g_ShaderKeywords = (g_ShaderKeywords & ~ShaderKeywordSet(0x1F)) | (ShaderKeywordSet(1) << m_LightKeyword);
}

void Light::GetVertexLight(GfxVertexLight& light) const
{
    auto set3 = [](float* dst, const Vector3f& v) {
        dst[0] = v.x;
        dst[1] = v.y;
        dst[2] = v.z;
    };
    switch (m_Type)
    {
    case kLightTypeSpot:
        set3(light.position, m_WorldPosition);
        set3(light.spotDirection, GetForward());
        light.spotAngle = m_SpotAngle;
        light.quadAtten = GetLightQuadAttenuation(m_Range);
        break;
    case kLightTypeDirectional:
        // For a directional light the position field carries the forward direction. A spot angle
        // of -1 marks a light without a cone, and a factor of 0 means no falloff with distance.
        set3(light.position, GetForward());
        set3(light.spotDirection, Vector3f(1.0f, 0.0f, 0.0f));
        light.spotAngle = -1.0f;
        light.quadAtten = 0.0f;
        break;
    case kLightTypePoint:
        set3(light.position, m_WorldPosition);
        set3(light.spotDirection, Vector3f(1.0f, 0.0f, 0.0f));
        light.spotAngle = -1.0f;
        light.quadAtten = GetLightQuadAttenuation(m_Range);
        break;
    case kLightTypeArea:
        break;
    default:
        ErrorString("Unsupported light type", GetInstanceID());
        break;
    }
    // The fields below are written for every type, even when the switch left the type-specific
    // ones untouched.
    light.type = m_Type;
    light.color[0] = m_FinalColor.r;
    light.color[1] = m_FinalColor.g;
    light.color[2] = m_FinalColor.b;
    light.color[3] = m_FinalColor.a;
    light.range = m_Range;
}

void Light::SetupVertexLight(int index, float fade)
{
    // The full record is rebuilt only after a change has marked it stale. The colour is written on
    // each call, because the fade differs from call to call and must start from the final colour,
    // not from the last faded one.
    if (!m_CachedVertexLightValid)
    {
        GetVertexLight(m_CachedVertexLight);
        m_CachedVertexLightValid = true;
    }
    m_CachedVertexLight.color[0] = m_FinalColor.r * fade;
    m_CachedVertexLight.color[1] = m_FinalColor.g * fade;
    m_CachedVertexLight.color[2] = m_FinalColor.b * fade;
    // Alpha is not faded here, unlike in `SetLightShaderProps`.
    m_CachedVertexLight.color[3] = m_FinalColor.a;
    if (IsGfxDevice())
        GetGfxDevice().SetLight(index, m_CachedVertexLight);
}

float Light::GetAttenuationForSqrDistance(float sqrDistance) const
{
    // Takes the squared distance, so callers need no square root. Unlike `LightAttenuation` it has
    // no ramp to zero: with a range of 10, a squared distance of 100 gives 1 / (1 + 0.25 · 100) =
    // 1/26, and it stays above 0 beyond the range.
    return 1.0f / (1.0f + GetLightQuadAttenuation(m_Range) * sqrDistance);
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(Light)
VORNA_REGISTER_CLASS(Light, Behaviour, kConcrete, .init = &Light::InitializeClass)

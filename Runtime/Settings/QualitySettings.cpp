// QualitySettings: the default levels, the consistency rules, the stored preference and applying a level.
//
// Rules kept: the quality preference is read as a decimal text (anything else counts as not stored);
// `AwakeAfterLoad` of a list without levels runs `CheckConsistency` first, so there is a level to apply; array
// counts read from a file are checked against the bytes left (one that cannot fit reads as no elements).
#include "Runtime/Settings/QualitySettings.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Core/PreferenceStore.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Interfaces/CameraServices.h"
#include "Runtime/Settings/ScreenServices.h"
#include "Runtime/GfxDevice/TextureServices.h"

namespace
{
// Holds a list of quality levels and the index of the one in use, keeps both within range and
// hands the chosen level's texture and level-of-detail values to the rendering services. Loading
// ends in AwakeAfterLoad, which lets a stored preference override the loaded index, clamps it and
// applies the level. CheckConsistency is the repair step the other methods lean on: after it the
// list has at least one level and the index points into it. The free functions at the end reach
// the manager through its slot and cope with its absence.
int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

// 1, 2 or 4.
int ClampPowerOfTwoUpTo4(int value)
{
    if (value < 1)
        return 1;
    if (value > 4)
        return 4;
    // Only 3 needs rounding here, and it goes down to 2; 1, 2 and 4 pass unchanged.
    return value == 3 ? 2 : value;
}

// Rounds down to 0, 2, 4 or 8: 1 gives 0, 3 gives 2, 6 gives 4 and 16 gives 8.
int ClampAntiAliasing(int value)
{
    if (value <= 1)
        return 0;
    if (value < 4)
        return 2;
    if (value < 8)
        return 4;
    return 8;
}

// The preference store keeps texts; an integer preference is a decimal text.
int GetIntPreference(const char* key, int defaultValue)
{
    const std::string text = GetPreferenceString(key, std::string());
    if (text.empty())
        return defaultValue;
    // strtol sets errno on overflow but does not clear it on success, so an older error would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Rejects overflow, text without digits and trailing characters such as "3x". The INT32 limits
    // matter where long has 64 bits, since the cast below would otherwise change the value.
    if (errno != 0 || end == text.c_str() || *end != '\0' || value < INT32_MIN || value > INT32_MAX)
        return defaultValue;
    return static_cast<int>(value);
}

// Fields the caller does not set afterwards keep the initial values of QualitySetting, so changing
// those also changes the default levels.
QualitySetting MakeLevel(const char* name)
{
    QualitySetting level;
    level.name = name;
    return level;
}

// The six default levels.
void MakeDefaultLevels(std::vector<QualitySetting>& levels)
{
    // The position in this list is the level's index, and other methods here rely on it, so the
    // order of the pushes matters.
    levels.clear();
    levels.push_back(MakeLevel("Fastest"));

    QualitySetting fast = MakeLevel("Fast");
    fast.shadowDistance = 20.0f;
    fast.blendWeights = 2;
    fast.textureQuality = 0;
    fast.lodBias = 0.4f;
    fast.particleRaycastBudget = 16;
    levels.push_back(fast);

    QualitySetting simple = MakeLevel("Simple");
    simple.pixelLightCount = 1;
    simple.shadows = 1;
    simple.shadowDistance = 20.0f;
    simple.blendWeights = 2;
    simple.textureQuality = 0;
    simple.anisotropicTextures = 1;
    simple.lodBias = 0.7f;
    simple.particleRaycastBudget = 64;
    levels.push_back(simple);

    // This is index 3, which Reset selects and CheckConsistency copies into an empty list. A level
    // inserted before it would change both.
    QualitySetting good = MakeLevel("Good");
    good.pixelLightCount = 2;
    good.shadows = 2;
    good.shadowResolution = 1;
    good.shadowCascades = 2;
    good.shadowDistance = 40.0f;
    good.blendWeights = 2;
    good.textureQuality = 0;
    good.anisotropicTextures = 1;
    good.vSyncCount = 1;
    good.softVegetation = true;
    good.lodBias = 1.0f;
    good.particleRaycastBudget = 256;
    levels.push_back(good);

    QualitySetting beautiful = MakeLevel("Beautiful");
    beautiful.pixelLightCount = 3;
    beautiful.shadows = 2;
    beautiful.shadowResolution = 2;
    beautiful.shadowCascades = 2;
    beautiful.shadowDistance = 70.0f;
    beautiful.blendWeights = 4;
    beautiful.textureQuality = 0;
    beautiful.anisotropicTextures = 2;
    beautiful.antiAliasing = 2;
    beautiful.vSyncCount = 1;
    beautiful.softParticles = true;
    beautiful.softVegetation = true;
    beautiful.lodBias = 1.5f;
    beautiful.particleRaycastBudget = 1024;
    levels.push_back(beautiful);

    QualitySetting fantastic = MakeLevel("Fantastic");
    fantastic.pixelLightCount = 4;
    fantastic.shadows = 2;
    fantastic.shadowResolution = 2;
    fantastic.shadowCascades = 4;
    fantastic.shadowDistance = 150.0f;
    fantastic.blendWeights = 4;
    fantastic.textureQuality = 0;
    fantastic.anisotropicTextures = 2;
    fantastic.antiAliasing = 2;
    fantastic.vSyncCount = 1;
    fantastic.softParticles = true;
    fantastic.softVegetation = true;
    fantastic.lodBias = 2.0f;
    fantastic.particleRaycastBudget = 4096;
    levels.push_back(fantastic);
}
}

void QualitySettings::Reset()
{
    GlobalGameManager::Reset();
    MakeDefaultLevels(m_QualitySettings);
    // "Good", counted from 0 in the list just built.
    m_CurrentQuality = 3;
}

void QualitySettings::CheckConsistency()
{
    if (m_QualitySettings.empty())
    {
        // An empty list is given one level, not six: the defaults are built in a temporary and
        // only "Good" is kept. The index clamp at the end then brings m_CurrentQuality to 0.
        std::vector<QualitySetting> defaults;
        MakeDefaultLevels(defaults);
        m_QualitySettings.push_back(defaults[3]);
    }
    for (QualitySetting& level : m_QualitySettings)
    {
        level.pixelLightCount = std::max(level.pixelLightCount, 0);
        level.shadows = Clamp(level.shadows, 0, 2);
        level.shadowResolution = Clamp(level.shadowResolution, 0, 3);
        level.shadowProjection = Clamp(level.shadowProjection, 0, 1);
        level.shadowCascades = ClampPowerOfTwoUpTo4(level.shadowCascades);
        if (level.shadowDistance < 0.0f)
            level.shadowDistance = 0.0f;
        level.blendWeights = ClampPowerOfTwoUpTo4(level.blendWeights);
        level.textureQuality = Clamp(level.textureQuality, 0, 10);
        level.anisotropicTextures = Clamp(level.anisotropicTextures, 0, 3);
        level.antiAliasing = ClampAntiAliasing(level.antiAliasing);
        level.vSyncCount = Clamp(level.vSyncCount, 0, 2);
        // Written as a negated comparison so that NaN, for which each comparison is false, also
        // becomes 0.
        if (!(level.lodBias > 0.0f))
            level.lodBias = 0.0f;
        level.maximumLODLevel = Clamp(level.maximumLODLevel, 0, 7);
    }
    // Must follow the empty-list step, as a size of 0 would make the upper limit -1. With six
    // levels an index of 9 becomes 5.
    m_CurrentQuality = Clamp(m_CurrentQuality, 0, static_cast<int>(m_QualitySettings.size()) - 1);
}

void QualitySettings::AwakeAfterLoad(int)
{
    // A list without levels has no level to apply: the consistency rules give it one.
    if (m_QualitySettings.empty())
        CheckConsistency();
    // The loaded index is only the fallback when no usable preference is stored.
    const int stored = GetIntPreference("VornaGraphicsQuality", m_CurrentQuality);
    // The preference is kept apart from the list and may not fit it: a stored 5 with three levels
    // becomes 2.
    m_CurrentQuality = Clamp(stored, 0, static_cast<int>(m_QualitySettings.size()) - 1);
    ApplySettings();
}

// Returns a copy, so changing the result does not change the level. An index outside the list
// yields a default level instead of an error.
QualitySetting QualitySettings::GetCurrent() const
{
    if (m_CurrentQuality < 0 || m_CurrentQuality >= static_cast<int>(m_QualitySettings.size()))
        return QualitySetting();
    return m_QualitySettings[static_cast<size_t>(m_CurrentQuality)];
}

void QualitySettings::ApplySettings()
{
    const QualitySetting current = GetCurrent();
    SetTextureAnisotropyMode(current.anisotropicTextures);
    SetGlobalTextureQuality(current.textureQuality);
    // The larger limit wins, so a level cannot ask for less than the stripped limit: 0 against a
    // stripped 1 gives 1.
    SetLODGroupSettings(current.lodBias, std::max(current.maximumLODLevel, m_StrippedMaximumLODLevel));
}

void QualitySettings::SetVSyncCount(int value)
{
    // Afterwards the list is not empty and the index is valid, which the unchecked access below
    // depends on.
    if (m_CurrentQuality < 0 || m_CurrentQuality >= static_cast<int>(m_QualitySettings.size()))
        CheckConsistency();
    QualitySetting& current = m_QualitySettings[static_cast<size_t>(m_CurrentQuality)];
    if (current.vSyncCount == value)
        return;
    current.vSyncCount = value;
    // Brings the new count into 0..2, so a request for 5 is kept as 2. It checks the other fields
    // and levels as well.
    CheckConsistency();
    // ApplySettings does not pass on vSyncCount, so a change is followed by a new request for the
    // screen resolution.
    ReapplyScreenResolution();
}

float QualitySettings::GetShadowDistance() const { return GetCurrent().shadowDistance; }

void ReapplyScreenResolution() { RequestScreenResolutionAgain(); }

VORNA_REGISTER_CLASS(QualitySettings, GlobalGameManager, kConcrete)

VORNA_MANAGER_CHECKED_GETTER(QualitySettings, kQualitySettings)

int QualitySettings_GetQualityLevel()
{
    QualitySettings* settings = GetQualitySettings();
    // Without a manager the answer is 0, which a caller cannot tell from the first level being
    // current.
    return settings != nullptr ? settings->m_CurrentQuality : 0;
}

void QualitySettings_SetVSyncCount(int value)
{
    // Without a manager the request is dropped silently and is not remembered for later.
    if (QualitySettings* settings = GetQualitySettings())
        settings->SetVSyncCount(value);
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(QualitySettings)

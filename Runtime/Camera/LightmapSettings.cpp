// The scene's lightmap settings: the texture table and appending the lightmaps of an added scene.
#include "Runtime/Camera/LightmapSettings.h"

#include <algorithm>

#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Core/WordFormatting.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Textures/Texture2D.h"

namespace
{
// Gives a default TextureID when the reference is unset, resolves to no object, or resolves to
// something that is not a texture.
TextureID ResolveTextureID(const PPtr<Texture2D>& reference)
{
    if (reference.GetInstanceID() == 0)
        return TextureID();
    Object* object = PPtrBase::Dereference(reference.GetInstanceID());
    // The test is against Texture rather than Texture2D, matching the cast below, so an object of
    // another texture class is accepted too.
    if (object == nullptr || !object->IsDerivedFrom(Texture::kClassID))
        return TextureID();
    return static_cast<Texture*>(object)->GetTextureID();
}
}

const char* GetLightmapsModeName(int mode)
{
    static const char* const kNames[3] = {"Single Lightmaps", "Dual Lightmaps", "Directional Lightmaps"};
    return mode >= 0 && mode < 3 ? kNames[mode] : nullptr;
}

// The texture table is emptied along with the lightmaps because both share the same indices.
void LightmapSettings::Reset()
{
    LevelGameManager::Reset();
    m_LightProbes = PPtr<LightProbes>();
    m_Lightmaps.clear();
    m_LightmapsMode = kDualLightmapsMode;
    m_BakedColorSpace = 0;
    m_UseDualLightmapsInForward = false;
    m_TextureTable.clear();
}

void LightmapSettings::AwakeAfterLoad(int awakeMode)
{
    LevelGameManager::AwakeAfterLoad(awakeMode);
    RebuildTextureTable();
}

// The class is checked before the downcast, so an id that names another kind of object gives null.
LightProbes* LightmapSettings::GetLightProbes() const
{
    Object* object = m_LightProbes.GetInstanceID() != 0 ? PPtrBase::Dereference(m_LightProbes.GetInstanceID()) : nullptr;
    return object != nullptr && object->IsDerivedFrom(LightProbes::kClassID) ? static_cast<LightProbes*>(object)
                                                                              : nullptr;
}

void LightmapSettings::SetLightProbes(LightProbes* probes) { m_LightProbes = PPtr<LightProbes>(probes); }

void LightmapSettings::SetLightmaps(const std::vector<LightmapData>& lightmaps)
{
    m_Lightmaps = lightmaps;
    RebuildTextureTable();
}

// The stored flag counts only in dual lightmaps mode; in other modes it keeps its value but reads
// as false.
bool LightmapSettings::GetUseDualLightmapsInForward() const
{
    return m_LightmapsMode == kDualLightmapsMode && m_UseDualLightmapsInForward;
}

// Existing entries keep their indices, and the new ones follow from the old count upwards.
void LightmapSettings::AppendLightmaps(const std::vector<LightmapData>& lightmaps)
{
    const int current = static_cast<int>(m_Lightmaps.size());
    int n = static_cast<int>(std::min<size_t>(lightmaps.size(), 0x7FFFFFFF));
    // Reaching the limit exactly is allowed. With two places left and five lightmaps given, fits
    // is 2: the first two are appended and three are dropped.
    if (n + current >= kMaxLightmaps + 1)
    {
        // SetLightmaps does not check the limit, so the list may already be longer; the clamp then
        // gives 0 instead of a negative count.
        const int fits = std::max(0, kMaxLightmaps - current);
        ErrorString(FormatString("Can't append %i lightmaps, since that would exceed the %i lightmaps limit. "
                                 "Appending only %i lightmaps. Objects that use lightmaps past that limit won't "
                                 "get proper lightmaps.",
                                 n, kMaxLightmaps, fits),
                    GetInstanceID());
        // Cut only after the message, which reports the requested count.
        n = fits;
    }
    if (n <= 0)
        return;
    m_Lightmaps.insert(m_Lightmaps.end(), lightmaps.begin(), lightmaps.begin() + n);
    RebuildTextureTable();
}

// Each lightmap gets an entry even if its textures do not resolve, which keeps table and lightmap
// indices equal. The ids are those found now; a later change shows only after another rebuild.
void LightmapSettings::RebuildTextureTable()
{
    m_TextureTable.clear();
    m_TextureTable.reserve(m_Lightmaps.size());
    for (const LightmapData& data : m_Lightmaps)
        m_TextureTable.push_back({ResolveTextureID(data.m_Lightmap), ResolveTextureID(data.m_IndirectLightmap),
                                  ResolveTextureID(data.m_ThirdLightmap)});
}

// The pointer leads into the table, so do not keep it across a rebuild or Reset.
const LightmapTextures* LightmapSettings::GetLightmapTextures(int index) const
{
    return index >= 0 && size_t(index) < m_TextureTable.size() ? &m_TextureTable[index] : nullptr;
}

VORNA_MANAGER_CHECKED_GETTER(LightmapSettings, kLightmapSettings)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(LightmapSettings)
VORNA_REGISTER_CLASS(LightmapSettings, LevelGameManager, kConcrete)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(LightProbeGroup)
VORNA_REGISTER_CLASS(LightProbeGroup, Behaviour, kConcrete)

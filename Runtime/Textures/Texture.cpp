// The texture base: settings and their application, the users list, the texture id map, the reload loops
// and the engine-wide texture quality and anisotropy mode.
#include "Runtime/Textures/Texture.h"

#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Interfaces/ModuleSlots.h"
#include "Runtime/Serialize/PPtr.h"

namespace
{
// Holds what all textures share: a device id, sampler settings, the environments using them and
// the loops that reload them. Setters store a value and pass it on through the virtual
// ApplySettings or a notification to the users. Engine-wide changes visit the textures through
// ForEachTexture, and reloads then call a hook for the procedural ones it leaves out. The id map,
// quality level, anisotropy mode and hook are unguarded globals.
std::multimap<TextureID, Texture*>& TextureIdMap()
{
    static std::multimap<TextureID, Texture*> map;
    return map;
}

int gAnisotropicFilteringMode = 1;
int gGlobalTextureQuality = 0;
void (*gProceduralReloadHook)(bool unload, bool reload) = nullptr;

// Every texture object, loading those that are not in memory; procedural textures are left out.
template <class Function>
void ForEachTexture(bool sorted, Function function)
{
    // The ids are gathered before the first texture is loaded or visited, so objects that appear
    // during the loop do not disturb it.
    std::vector<int32_t> ids;
    FindInstanceIDsOfType(Texture::kClassID, &ids, sorted);
    for (int32_t id : ids)
    {
        Texture* texture = PPtr<Texture>(id).Get();
        if (texture != nullptr && texture->GetClassID() != Texture::kProceduralTextureClassID)
            function(*texture);
    }
}
} // namespace

Texture::Texture(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_TexEnvUsers(this)
{
    // Ids come from the real device's counter; without a device (tools) the texture has none.
    if (IsGfxDevice())
        m_TexID = GetRealGfxDevice().CreateTextureID();
}

Texture::~Texture() { Texture::CleanupOnMainThread(); }

void Texture::Reset()
{
    NamedObject::Reset();
    m_LightmapFormat = 0;
    m_ColorSpace = 0;
}

int Texture::CleanupOnMainThread()
{
    // A zero id means there is nothing to give back. This makes a second call harmless, which
    // matters because the destructor runs the cleanup again.
    if (m_TexID.m_ID != 0)
    {
        // The map entries go first, so a lookup cannot reach this texture through an id that has
        // been freed.
        RemoveTextureIdMapEntries(m_TexID);
        if (IsGfxDevice())
            GetRealGfxDevice().FreeTextureID(m_TexID);
        m_TexID = TextureID();
    }
    ClearTexEnvUsers();
    return 1;
}

void Texture::ApplySettings()
{
    // The texture's own colour space counts only while the active one is 1; otherwise 0 is
    // applied.
    const int colorSpace = GetActiveColorSpace() == 1 ? m_ColorSpace : 0;
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), colorSpace);
    NotifyMipBiasChanged();
}

template <class Value>
void Texture::SetAndApply(Value& field, Value value)
{
    // An unchanged value costs no device work. ApplySettings is virtual, so a derived texture's
    // own version runs after a change.
    if (field == value)
        return;
    field = value;
    ApplySettings();
}

void Texture::SetFilterMode(int mode) { SetAndApply(m_TextureSettings.m_FilterMode, mode); }
void Texture::SetWrapMode(int mode) { SetAndApply(m_TextureSettings.m_WrapMode, mode); }
void Texture::SetMipMapBias(float bias) { SetAndApply(m_TextureSettings.m_MipBias, bias); }
void Texture::SetLightmapFormat(int format) { SetAndApply(m_LightmapFormat, format); }
void Texture::SetColorSpace(int colorSpace) { SetAndApply(m_ColorSpace, colorSpace); }

void Texture::SetUVScale(float x, float y)
{
    m_UVScaleX = x;
    m_UVScaleY = y;
    // UV scale is not among the sampler settings, so just the environments holding a copy are
    // told.
    NotifyUVScaleChanged();
}

void Texture::ReloadAll(bool unload, bool upload, bool forceUnload)
{
    ForEachTexture(true,
                   [&](Texture& texture)
                   {
                       // Each texture is unloaded and uploaded again before the next is visited.
                       // Its users are dropped here, so environments have to be assigned again to
                       // receive later notifications.
                       if (unload)
                       {
                           texture.UnloadFromGfxDevice(forceUnload);
                           texture.ClearTexEnvUsers();
                       }
                       if (upload)
                           texture.UploadToGfxDevice();
                   });
    if (gProceduralReloadHook != nullptr)
        gProceduralReloadHook(unload, upload);
}

void Texture::SetProceduralReloadHook(void (*hook)(bool unload, bool reload)) { gProceduralReloadHook = hook; }

void Texture::SetAnisotropicFilteringMode(int mode, bool force)
{
    // The mode starts at 1, so asking for 1 at the start sets no limits unless force is true.
    if (mode == gAnisotropicFilteringMode && !force)
        return;
    gAnisotropicFilteringMode = mode;
    // The limits must be in place before the loop below, so that the settings it applies meet the
    // new ones. Modes other than 0 and 2 share the last pair.
    if (mode == 2)
        SetAnisoLimits(9, 16);
    else if (mode == 0)
        SetAnisoLimits(1, 1);
    else
        SetAnisoLimits(1, 16);
    ForEachTexture(false, [](Texture& texture) { texture.ApplySettings(); });
}

int Texture::GetAnisotropicFilteringMode() { return gAnisotropicFilteringMode; }

void Texture::SetGlobalTextureQuality(int level, bool reapply)
{
    if (level == gGlobalTextureQuality)
        return;
    gGlobalTextureQuality = level;
    // Without reapply the level is merely stored, and textures already on the device are not
    // reloaded here.
    if (!reapply)
        return;
    ForEachTexture(false,
                   [](Texture& texture)
                   {
                       // Unlike ReloadAll, this keeps the list of users, so existing environments
                       // stay registered across the reload.
                       texture.UnloadFromGfxDevice(false);
                       texture.UploadToGfxDevice();
                   });
    if (gProceduralReloadHook != nullptr)
        gProceduralReloadHook(true, true);
}

int Texture::GetGlobalTextureQuality() { return gGlobalTextureQuality; }

void AddTextureIdMapEntry(TextureID id, Texture* texture)
{
    // The first texture registered under an id wins and later ones are ignored, so the multimap
    // gets at most one entry per id from here.
    if (TextureIdMap().find(id) == TextureIdMap().end())
        TextureIdMap().emplace(id, texture);
}

void RemoveTextureIdMapEntries(TextureID id) { TextureIdMap().erase(id); }

Texture* FindTextureByID(TextureID id)
{
    auto it = TextureIdMap().find(id);
    return it != TextureIdMap().end() ? it->second : nullptr;
}

// Level 1 allows such sizes just without mip maps, level 2 allows them with mip maps too, and 0
// allows neither.
bool HasNPOTTextureSupport(bool withMipMaps) { return withMipMaps ? gGraphicsCaps.npot == 2 : gGraphicsCaps.npot > 0; }

VORNA_REGISTER_CLASS(Texture, NamedObject, kAbstract)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(Texture)

// Texture (ClassID 27): the abstract base of every texture kind: sampling settings, the device texture id,
// colour space and lightmap format, UV scale and texel size, the environments that hold the texture, and the
// engine-wide map from texture id back to the texture. Main thread.
#pragma once

#include <map>

#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/TextureSettings.h"

class ImageView;

class Texture : public NamedObject
{
public:
    static constexpr int kClassID = 27;
    // Procedural textures are left to their own reload.
    static constexpr int kProceduralTextureClassID = 186;

    Texture(MemoryLabel label, ObjectCreationMode mode);
    ~Texture() override;

    int VirtualGetClassID() const override { return kClassID; }
    bool GetClassFlag() const override { return true; }
    void CheckConsistency() override { m_TextureSettings.CheckConsistency(); }
    void Reset() override;
    VORNA_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        NamedObject::Transfer(transfer);
    }

    // Removes the id's map entries, gives the id back, detaches every environment. Safe to run twice.
    int CleanupOnMainThread() override;

    virtual int GetDimension() const = 0;
    virtual bool ExtractImage(ImageView* destination, int imageIndex) const = 0;
    virtual TextureID GetUnscaledTextureID() const { return m_TexID; }
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual bool SupportsNonPowerOfTwoSize() const { return false; }
    virtual int GetGLWidth() const { return GetDataWidth(); }
    virtual int GetGLHeight() const { return GetDataHeight(); }
    virtual bool HasMipMap() const = 0;
    virtual int CountMipmaps() const = 0;
    // Sends the sampling settings to the device (colour space only in linear rendering), then the mip bias
    // to every environment.
    virtual void ApplySettings();
    virtual void UnloadFromGfxDevice(bool force) = 0;
    virtual void UploadToGfxDevice() = 0;

    TextureID GetTextureID() const { return m_TexID; }
    const GLTextureSettings& GetSettings() const { return m_TextureSettings; }
    GLTextureSettings& GetSettings() { return m_TextureSettings; }
    // Each setter re-applies only when the value changes.
    void SetFilterMode(int mode);
    void SetWrapMode(int mode);
    void SetMipMapBias(float bias);
    void SetLightmapFormat(int format);
    void SetColorSpace(int colorSpace);
    void SetStoredColorSpace(int colorSpace) { m_ColorSpace = colorSpace; }
    int GetLightmapFormat() const { return m_LightmapFormat; }
    int GetStoredColorSpace() const { return m_ColorSpace; }
    float GetUVScaleX() const { return m_UVScaleX; }
    float GetUVScaleY() const { return m_UVScaleY; }
    float GetTexelSizeX() const { return m_TexelSizeX; }
    float GetTexelSizeY() const { return m_TexelSizeY; }
    // Set by render and video textures; the environments hear of it through NotifyUVScaleChanged.
    void SetUVScale(float x, float y);
    void SetTexelSize(float x, float y)
    {
        m_TexelSizeX = x;
        m_TexelSizeY = y;
    }

    void AddTexEnvUser(Velquin::TexEnv* env) { m_TexEnvUsers.Add(env); }
    void RemoveTexEnvUser(Velquin::TexEnv* env, size_t index) { m_TexEnvUsers.Remove(env, index); }
    void ClearTexEnvUsers() { m_TexEnvUsers.Clear(); }
    size_t GetTexEnvUserCount() const { return m_TexEnvUsers.GetCount(); }
    Velquin::TexEnv* GetTexEnvUser(size_t index) const { return m_TexEnvUsers.GetUser(index); }
    void NotifyMipBiasChanged() const { m_TexEnvUsers.NotifyMipBiasChanged(m_TextureSettings.m_MipBias); }
    void NotifyUVScaleChanged() const { m_TexEnvUsers.NotifyTexelScaleChanged(m_UVScaleX, m_UVScaleY); }

    // Unloads and/or uploads every loaded texture (not procedural ones), in instance id order.
    static void ReloadAll(bool unload, bool upload, bool forceUnload);
    // Anisotropy mode 0 off, 1 enable, 2 force enable; the limits follow it and every texture re-applies.
    static void SetAnisotropicFilteringMode(int mode, bool force = false);
    static int GetAnisotropicFilteringMode();
    // Top mip levels that uploads skip; with reapply every texture is uploaded again.
    static void SetGlobalTextureQuality(int level, bool reapply);
    // The procedural materials' own reload (unload, reload), run after both of the above have handled every
    // other texture. Installed by the procedural system; null when there is none. Main thread.
    static void SetProceduralReloadHook(void (*hook)(bool unload, bool reload));
    static int GetGlobalTextureQuality();

    static void RegisterClass();

protected:
    GLTextureSettings m_TextureSettings;
    TextureID m_TexID;
    int m_LightmapFormat = 0;
    int m_ColorSpace = 0;

private:
    // Stores a changed value and re-applies the settings; an unchanged value does nothing.
    template <class Value>
    void SetAndApply(Value& field, Value value);

    float m_UVScaleX = 1.0f, m_UVScaleY = 1.0f;
    float m_TexelSizeX = 1.0f, m_TexelSizeY = 1.0f;
    Velquin::TexEnvUserList m_TexEnvUsers;
};

void RegisterClass_Texture();

// The engine-wide map from texture id to the texture that uploaded under it; a second entry for an id is
// ignored.
void AddTextureIdMapEntry(TextureID id, Texture* texture);
void RemoveTextureIdMapEntries(TextureID id);
// Null when no texture uploaded under the id.
Texture* FindTextureByID(TextureID id);

// Full support with mip maps, any support without.
bool HasNPOTTextureSupport(bool withMipMaps);

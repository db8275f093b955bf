// The texture services over the texture kinds.
#include "Runtime/Textures/TextureSystemServices.h"

#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/GfxDevice/TextureServices.h"

namespace
{
void UploadQueued() { Texture2D::UploadQueuedTextures(); }

// Every texture leaves the device and, with reupload, goes up again with its settings applied.
void ReloadTextures(bool reupload, bool reapplySettings)
{
    Texture::ReloadAll(true, reupload, false);
    (void)reapplySettings; // an upload applies the settings
}

// Render textures are released; each is created again when it is next drawn into or bound.
void RecreateRenderTextures() { RenderTexture::ReleaseAll(); }

void SetAnisotropyMode(int mode) { Texture::SetAnisotropicFilteringMode(mode); }

void SetTextureQuality(int quality) { Texture::SetGlobalTextureQuality(quality, true); }
} // namespace

void InstallTextureSystemServices()
{
    static const TextureServices table = []
    {
        TextureServices made{};
        made.ProcessQueuedTextureUploads = UploadQueued;
        made.ReloadAllTextures = ReloadTextures;
        made.RecreateAllRenderTextures = RecreateRenderTextures;
        made.SetTextureAnisotropyMode = SetAnisotropyMode;
        made.SetGlobalTextureQuality = SetTextureQuality;
        return made;
    }();
    InstallTextureServices(&table);
}

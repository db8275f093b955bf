// What the engine asks of the textures subsystem: queued uploads, reloads, render-texture recreation and
// the global texture settings. The textures subsystem installs the table (InstallTextureSystemServices,
// TextureSystemServices.h). Main thread only.
#pragma once

#include "Runtime/Core/ServiceTable.h"

struct TextureServices
{
    static constexpr const char* kServiceName = "texture services";

    void (*ProcessQueuedTextureUploads)();
    void (*ReloadAllTextures)(bool reupload, bool reapplySettings);
    void (*RecreateAllRenderTextures)();
    void (*SetTextureAnisotropyMode)(int mode);
    void (*SetGlobalTextureQuality)(int quality);
};

inline void InstallTextureServices(const TextureServices* table) { ServiceTable<TextureServices>::Install(table); }
inline const TextureServices& GetTextureServices() { return ServiceTable<TextureServices>::Get(); }

// Uploads the textures that loading threads queued for upload.
inline void ProcessQueuedTextureUploads() { GetTextureServices().ProcessQueuedTextureUploads(); }
inline void ReloadAllTextures(bool reupload, bool reapplySettings)
{
    GetTextureServices().ReloadAllTextures(reupload, reapplySettings);
}
inline void RecreateAllRenderTextures() { GetTextureServices().RecreateAllRenderTextures(); }
inline void SetTextureAnisotropyMode(int mode) { GetTextureServices().SetTextureAnisotropyMode(mode); }
inline void SetGlobalTextureQuality(int quality) { GetTextureServices().SetGlobalTextureQuality(quality); }

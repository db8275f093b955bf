// A texture services table that counts and records the calls, installed for one scope (the table before it
// comes back at the end): for tests of the engine code that calls the texture services.
#pragma once

#include "Runtime/GfxDevice/TextureServices.h"

class RecordingTextureServices
{
public:
    struct Record
    {
        int uploads = 0;
        int reloads = 0;
        int renderTextureRecreates = 0;
        int anisotropyMode = -1;
        int textureQuality = -1;
    };

    RecordingTextureServices() : m_Previous(ServiceTable<TextureServices>::Find())
    {
        Current() = Record();
        static const TextureServices table = []
        {
            TextureServices made{};
            made.ProcessQueuedTextureUploads = [] { ++Current().uploads; };
            made.ReloadAllTextures = [](bool, bool) { ++Current().reloads; };
            made.RecreateAllRenderTextures = [] { ++Current().renderTextureRecreates; };
            made.SetTextureAnisotropyMode = [](int mode) { Current().anisotropyMode = mode; };
            made.SetGlobalTextureQuality = [](int quality) { Current().textureQuality = quality; };
            return made;
        }();
        InstallTextureServices(&table);
    }
    ~RecordingTextureServices() { InstallTextureServices(m_Previous); }
    RecordingTextureServices(const RecordingTextureServices&) = delete;
    RecordingTextureServices& operator=(const RecordingTextureServices&) = delete;

    const Record& Get() const { return Current(); }

private:
    static Record& Current()
    {
        static Record record;
        return record;
    }
    const TextureServices* m_Previous;
};

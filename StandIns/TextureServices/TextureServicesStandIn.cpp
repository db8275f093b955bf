// Stand-in for the textures subsystem: nothing is queued for upload; reloads are counted and the global
// settings recorded.
#include "StandIns/TextureServices/TextureServicesStandInControl.h"

// Answers texture service calls by noting them in one shared record instead of touching textures.
// The functions in the installed table reach that record through this accessor, which creates it
// on first use, and other code can read it back the same way.
TextureServicesStandInRecord& GetTextureServicesStandInRecord()
{
    static TextureServicesStandInRecord record;
    return record;
}

namespace TextureServicesStandIn
{
namespace
{

void ProcessQueuedTextureUploads() {}

// Both flags are ignored: each call counts as one reload, whatever was asked for.
void ReloadAllTextures(bool reupload, bool reapplySettings) { ++GetTextureServicesStandInRecord().textureReloads; }

void RecreateAllRenderTextures() { ++GetTextureServicesStandInRecord().renderTextureRecreates; }

// The last call wins; the record's initial -1 shows that no mode has been set.
void SetTextureAnisotropyMode(int mode) { GetTextureServicesStandInRecord().anisotropyMode = mode; }

void SetGlobalTextureQuality(int quality) { GetTextureServicesStandInRecord().globalTextureQuality = quality; }

TextureServices MakeTable()
{
    TextureServices table{};
    table.ProcessQueuedTextureUploads = ProcessQueuedTextureUploads;
    table.ReloadAllTextures = ReloadAllTextures;
    table.RecreateAllRenderTextures = RecreateAllRenderTextures;
    table.SetTextureAnisotropyMode = SetTextureAnisotropyMode;
    table.SetGlobalTextureQuality = SetGlobalTextureQuality;
    return table;
}
} // namespace
} // namespace TextureServicesStandIn

void InstallTextureServicesStandIn()
{
    static const TextureServices table = TextureServicesStandIn::MakeTable();
    InstallTextureServices(&table);
}

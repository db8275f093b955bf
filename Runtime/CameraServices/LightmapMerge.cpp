// An added level's lightmaps joined to the scene's: the mode check, the renderers' index shift and the append.
#include "Runtime/CameraServices/LightmapMerge.h"

#include <string>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Interfaces/CameraServices.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Core/WordFormatting.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Mesh/Renderer.h"

namespace
{
// Joins the lightmaps of an added level to those of the current scene in two steps, exposed
// through the camera services table. PrepareLightmapMerge moves the level's renderers past the
// existing lightmaps, and AppendLoadedLightmaps then adds the level's own at the end. Prepare must
// run first and once per level: its offset is the size of the array before the append, and a
// second run would shift the indices again.
const char* ModeName(int mode)
{
    static const char* const kNames[4] = {"Single Lightmaps", "Dual Lightmaps", "Directional Lightmaps", "RNM"};
    return mode >= 0 && mode < 4 ? kNames[mode] : "";
}

int PrepareLightmapMerge(Object& object, const int32_t* objectIDs, size_t count)
{
    // The caller must pass a LightmapSettings, as the cast is not checked.
    const auto& loaded = static_cast<const LightmapSettings&>(object);
    // -1 means the level brings no lightmaps; 0 means there is nothing to shift past.
    if (loaded.GetLightmaps().empty())
        return -1;
    LightmapSettings* current = GetLightmapSettings();
    const int currentMode = current != nullptr ? current->GetLightmapsMode() : loaded.GetLightmapsMode();
    // A mismatch only warns: the merge goes on and the current mode is left as it is.
    if (current != nullptr && loaded.GetLightmapsMode() != currentMode)
        WarningString(FormatString("The loaded level has a different lightmaps mode than the current one. "
                                   "Current: %s. Loaded: %s. Will use: %s.",
                                   ModeName(currentMode), ModeName(loaded.GetLightmapsMode()), ModeName(currentMode)));
    const int offset = current != nullptr ? static_cast<int>(current->GetLightmaps().size()) : 0;
    if (offset == 0)
        return 0;
    for (size_t i = 0; i < count; ++i)
    {
        // The list may hold IDs of any class; those that find no object or no renderer are passed
        // over.
        Object* found = FindObjectByInstanceID(objectIDs[i]);
        if (found == nullptr || !found->IsDerivedFrom(Renderer::kClassID))
            continue;
        auto* renderer = static_cast<Renderer*>(found);
        // With 3 lightmaps in the scene, index 1 of the level becomes 4. Renderers without a
        // lightmap keep their index.
        if (renderer->IsLightmapped())
            renderer->SetLightmapIndex(renderer->GetLightmapIndex() + offset);
    }
    return offset;
}

void AppendLoadedLightmaps(Object& object)
{
    // Without current settings nothing is appended.
    if (LightmapSettings* current = GetLightmapSettings())
        current->AppendLightmaps(static_cast<const LightmapSettings&>(object).GetLightmaps());
}
} // namespace

void FillLightmapMergeServices(CameraServices& table)
{
    table.PrepareLightmapMerge = &PrepareLightmapMerge;
    table.AppendLoadedLightmaps = &AppendLoadedLightmaps;
}

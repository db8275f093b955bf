// Terrain data read from its stored form: the counts and sizes are checked by the load's awake (damaged data
// refused, left empty); accepted data is sampled, its marked patches measured, its base map computed, and a
// patch renderer chooses levels, keeps neighbours within a level and fills every drawn patch on the
// recording device; its detail prototypes (those naming a texture get one of the target's own, since a lone
// object's references resolve to nothing) are rebuilt into the atlas and every detail patch is baked into its
// meshes of each render mode; then it is written back and read once more.
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Culling/RendererScene.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Terrain/TerrainPatchRenderer.h"
#include "Runtime/Textures/Texture2D.h"
#include "tests/fuzz/FuzzEnvironment.h"
#include "tests/fuzz/FuzzTargets.h"

namespace
{
TerrainData* NewFuzzTerrain()
{
    auto* data = static_cast<TerrainData*>(
        CreateObjectOfClass(TerrainData::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    data->Reset();
    return data;
}

// Levels above this take too long per input to measure (every sample is visited once per level).
constexpr int kFuzzMaximumLevels = 3;
// Detail patches baked per input, at most.
constexpr int kFuzzMaximumDetailPatches = 64;

void BakeDetails(TerrainData& terrain)
{
    DetailDatabase& details = terrain.GetDetailDatabase();
    auto* texture = static_cast<Texture2D*>(
        CreateObjectOfClass(Texture2D::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    texture->Reset();
    texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0);
    for (DetailPrototype& prototype : details.prototypes)
        if (prototype.usePrototypeMesh == 0)
            prototype.prototypeTexture.instanceID = texture->GetInstanceID();
    details.RefreshDetailAtlas();
    const Vector3f size = terrain.GetHeightmap().GetSize();
    int baked = 0;
    for (int y = 0; y < details.patchCount && baked < kFuzzMaximumDetailPatches; ++y)
        for (int x = 0; x < details.patchCount && baked < kFuzzMaximumDetailPatches; ++x, ++baked)
            for (int mode = 0; mode < kDetailRenderModeCount; ++mode)
                if (Mesh* mesh = details.BuildPatchMesh(x, y, mode, size.x, size.z, 1.0f))
                    DestroyObjectImmediate(mesh, true);
}
} // namespace

std::string FuzzTerrainData(const uint8_t* data, size_t size)
{
    EnsureFuzzEngine();
    RecordingGfxDevice::Settings settings;
    RecordingGfxDevice device(settings);
    device.SetKeepCalls(false);
    SetGfxDevice(&device);
    TerrainData* terrain = NewFuzzTerrain();
    ReadObjectFromVector(*terrain, std::vector<uint8_t>(data, data + size), 0);
    const int levels = terrain->GetHeightmap().GetLevels();
    std::string verdict = kFuzzRefused;
    if (levels <= kFuzzMaximumLevels)
        terrain->AwakeAfterLoad(kDidLoadFromDisk);
    if (levels <= kFuzzMaximumLevels && !terrain->IsDamaged())
    {
        Heightmap& heights = terrain->GetHeightmap();
        std::vector<int> changed;
        heights.MeasureMarkedPatches(changed);
        const float middle = heights.HeightAtPoint(0.5f, 0.5f);
        const Vector3f normal = heights.NormalAtPoint(0.25f, 0.75f);
        (void)normal;
        verdict = FuzzAccepted(std::to_string(heights.GetWidth()) + "x" + std::to_string(heights.GetHeight()) +
                               " samples, " + std::to_string(levels) + " levels, " +
                               std::to_string(terrain->GetSplatDatabase().GetSplats().size()) + " splats, " +
                               std::to_string(changed.size()) + " patches measured");
        (void)middle;
        {
            TerrainPatchRenderer renderer(terrain->GetInstanceID(), Vector3f(0, 0, 0), -1);
            renderer.SelectLevels(Vector3f(1, 1, 1), 600, 60, 0, 1, 100);
            renderer.EnforceNeighbourLevels();
            renderer.Render(nullptr, 0, false, nullptr);
            IntermediateRenderers& list = GetRendererScene().GetIntermediateRenderers();
            VertexChannelBindings channels;
            for (uint64_t i = 0; i < list.GetRendererCount(); ++i)
                list.GetSceneNodes()[i].renderer->Render(0, channels);
            list.Clear(0);
        }
        BakeDetails(*terrain);
        std::vector<uint8_t> written;
        WriteObjectToVector(*terrain, written, 0);
        TerrainData* again = NewFuzzTerrain();
        ReadObjectFromVector(*again, written, 0);
        again->AwakeAfterLoad(kDidLoadFromDisk);
        if (again->IsDamaged() || again->GetHeightmap().GetWidth() != heights.GetWidth())
            verdict = "written back unreadable";
        DestroyObjectImmediate(again, true);
    }
    DestroyAllFuzzObjects();
    SetGfxDevice(nullptr);
    return verdict;
}

// ---- Seeds ----

namespace
{
std::vector<uint8_t> TerrainBytes(int levels, int splats, bool measured, bool details = false)
{
    TerrainData* terrain = NewFuzzTerrain();
    terrain->SetName("Seed");
    const int side = (16 << levels) + 1;
    std::vector<int16_t> samples(size_t(side) * size_t(side));
    for (int x = 0; x < side; ++x)
        for (int z = 0; z < side; ++z)
            samples[size_t(z) + size_t(x) * size_t(side)] = int16_t((x * 37 + z * 11) % 900);
    terrain->GetHeightmap().SetSamples(side, side, levels, Vector3f(1, 20, 1), std::move(samples));
    if (measured)
        terrain->GetHeightmap().MeasureAllPatches();
    terrain->GetSplatDatabase().SetAlphamapResolution(16);
    terrain->GetSplatDatabase().SetBaseMapResolution(16);
    for (int i = 0; i < splats; ++i)
        terrain->GetSplatDatabase().GetSplats().push_back(SplatPrototype());
    if (details)
    {
        // 2 x 2 patches of 4 x 4 cells: grass quads (waving, then billboards) in rising counts.
        DetailDatabase& detail = terrain->GetDetailDatabase();
        detail.patchCount = 2;
        detail.patchSamples = 4;
        detail.prototypes.resize(2);
        detail.prototypes[1].renderMode = 0;
        detail.patches.resize(4);
        for (size_t p = 0; p < 4; ++p)
        {
            detail.patches[p].layerIndices = {0, 1};
            for (int cell = 0; cell < 32; ++cell)
                detail.patches[p].numberOfObjects.push_back(uint8_t((cell * 7 + int(p)) % 5));
        }
    }
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*terrain, bytes, 0);
    DestroyObjectImmediate(terrain, true);
    return bytes;
}

size_t FindWord(const std::vector<uint8_t>& bytes, uint32_t value)
{
    for (size_t i = 0; i + 4 <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, &value, 4) == 0)
            return i;
    return bytes.size();
}
} // namespace

std::vector<FuzzInput> FuzzTerrainDataSeeds()
{
    EnsureFuzzEngine();
    std::vector<FuzzInput> seeds = {
        {"one-patch", TerrainBytes(0, 0, true), FuzzAccepted("17x17 samples, 0 levels, 0 splats, 0 patches measured")},
        {"two-levels-unmeasured", TerrainBytes(2, 0, false),
         FuzzAccepted("65x65 samples, 2 levels, 0 splats, 21 patches measured")},
        {"five-splats", TerrainBytes(1, 5, true), FuzzAccepted("33x33 samples, 1 levels, 5 splats, 0 patches measured")},
        {"grass-details", TerrainBytes(0, 0, true, true),
         FuzzAccepted("17x17 samples, 0 levels, 0 splats, 0 patches measured")},
    };
    // The heights' count (289) raised past the samples the file holds.
    std::vector<uint8_t> heights = TerrainBytes(0, 0, true);
    const size_t at = FindWord(heights, 289);
    if (at < heights.size())
        heights[at] = 0x22;
    seeds.push_back({"crafted-heights-count", heights, kFuzzRefused});
    std::vector<uint8_t> cut = TerrainBytes(1, 1, true);
    cut.resize(cut.size() / 2);
    seeds.push_back({"crafted-cut-in-half", cut, kFuzzRefused});
    return seeds;
}

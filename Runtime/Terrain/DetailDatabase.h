// DetailDatabase: the details a terrain scatters over its surface (grass from textures, small meshes). The
// stored part holds the prototypes, the patches with their per-cell counts and the waving grass values (and
// carries the tree arrays in its record). The run-time part turns every prototype into a small mesh, packs
// the prototypes' textures into one atlas (on the main thread, or prepared on the loading thread from the
// stored texture list), and bakes a patch's objects of one render mode into a mesh (DetailPatchMesh.cpp).
// Main thread, apart from BuildPreloadedAtlas.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Xorshift.h"
#include "Runtime/Terrain/TerrainStoredTypes.h"
#include "Runtime/Terrain/TreeStore.h"

class Heightmap;
class Mesh;
class TerrainData;
class Texture2D;

// Render modes of a detail prototype.
enum DetailRenderMode
{
    kDetailBillboard = 0,   // texture quads the shader turns to the camera
    kDetailVertexLit = 1,   // meshes lit per vertex, not waving
    kDetailWavingGrass = 2, // waving grass
    kDetailRenderModeCount = 3,
};

// The geometry a prototype contributes to every object of it (never stored).
struct DetailPrototypeGeometry
{
    std::vector<Vector3f> vertices;
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uvs;
    std::vector<ColorRGBA32> colors;
    std::vector<uint16_t> indices;
};

// The generator that places a cell's objects (seeded from the cell's index): floats in [0, 1) from the low
// 23 bits.
struct DetailRandom : Xorshift128
{
    float NextFloat() { return float(Next() & 0x7FFFFFu) * (1.0f / 8388608.0f); }
};

class DetailDatabase
{
public:
    static constexpr int kMaximumPatchVertices = 50000;
    static constexpr int kAtlasMaximumSize = 2048;

    DetailDatabase(TerrainData* owner, Heightmap* heightmap);
    ~DetailDatabase();
    DetailDatabase(const DetailDatabase&) = delete;
    DetailDatabase& operator=(const DetailDatabase&) = delete;

    // ---- stored record ----
    std::vector<DetailPatch> patches;
    std::vector<DetailPrototype> prototypes;
    int32_t patchCount = 0;
    int32_t patchSamples = 8;
    std::vector<TerrainVector3> randomRotations;
    TerrainFloatColor wavingGrassTint{0.7f, 0.6f, 0.5f, 0.0f};
    float wavingGrassStrength = 0.5f;
    float wavingGrassAmount = 0.5f;
    float wavingGrassSpeed = 0.5f;
    std::vector<TextureReference> preloadTextureAtlasData;
    TreeStore* trees = nullptr; // the owner's tree store, stored in this record

    static std::string GetTypeString() { return "DetailDatabase"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(patches, "m_Patches");
        transfer.Transfer(prototypes, "m_DetailPrototypes");
        transfer.Transfer(patchCount, "m_PatchCount");
        transfer.Transfer(patchSamples, "m_PatchSamples");
        transfer.Transfer(randomRotations, "m_RandomRotations");
        transfer.Transfer(wavingGrassTint, "WavingGrassTint");
        transfer.Transfer(wavingGrassStrength, "m_WavingGrassStrength");
        transfer.Transfer(wavingGrassAmount, "m_WavingGrassAmount");
        transfer.Transfer(wavingGrassSpeed, "m_WavingGrassSpeed");
        trees->TransferStoredArrays(transfer);
        transfer.Transfer(preloadTextureAtlasData, "m_PreloadTextureAtlasData");
    }
    std::string CheckStoredLayout() const;

    // ---- prototypes and the atlas ----
    void MarkPrototypesChanged() { m_PrototypesChanged = true; }
    bool PrototypesChanged() const { return m_PrototypesChanged; }
    void RefreshIfChanged();
    // Rebuilds every prototype's geometry and packs the atlas (main thread).
    void RefreshDetailAtlas();
    // Fills the geometry of every prototype; textures[i] becomes prototype i's texture or null.
    void RebuildPrototypeMeshes(std::vector<Texture2D*>& textures);
    // The loading thread's atlas of the stored texture list (nothing unless every entry is a texture).
    void BuildPreloadedAtlas();
    // Null before the first refresh (or when something destroyed it).
    Texture2D* GetAtlasTexture() const;
    const std::vector<Rectf>& GetAtlasRects() const { return m_AtlasRects; }
    const DetailPrototypeGeometry& GetGeometry(size_t prototype) const { return m_Geometry[prototype]; }

    // ---- patches ----
    bool PatchHasNoObjects(int x, int y) const;
    bool PatchNeedsRebuild(int x, int y) const;
    // The counts of patch `patch`'s mesh of one mode: vertices and indices.
    void CountPatchGeometry(const DetailPatch& patch, int mode, float density, int& vertexCount, int& indexCount) const;
    // A fresh mesh (hide flags 13, owned by the caller) of patch (x, y)'s objects of the mode, or null when
    // it has none.
    Mesh* BuildPatchMesh(int x, int y, int mode, float sizeX, float sizeZ, float density);
    void FillPatchMesh(Mesh& mesh, int x, int y, int mode, int vertexCount, int indexCount, float sizeX, float sizeZ,
                       float density);

    const Heightmap* GetHeightmap() const { return m_Heightmap; }

private:
    void SyncGeometryCount();
    void RemapUvs(const std::vector<Rectf>& rects);
    static void SetAtlasColorSpace(Texture2D& atlas, const std::vector<Texture2D*>& textures);

    bool m_PrototypesChanged = true;
    TerrainData* m_Owner;
    Heightmap* m_Heightmap;
    std::vector<DetailPrototypeGeometry> m_Geometry; // one per prototype
    Texture2D* m_Atlas = nullptr;
    int32_t m_AtlasID = 0; // 0 while the loading thread's atlas has no id yet
    DetailRandom m_Random;
    std::vector<Rectf> m_AtlasRects;
};

// The dither offset (T(x, y) - 0.5) / 64 of cell (x, y) of the 8 x 8 ordered pattern, in 0..1.
float DetailDitherOffset(int x, int y);
// Each channel of the source times (instance + 1), shifted down by 8.
void MultiplyVertexColors(const ColorRGBA32* source, ColorRGBA32* destination, ColorRGBA32 instance, int first,
                          int count);

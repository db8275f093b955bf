// SplatDatabase: the splat prototypes, their alpha maps (four splats' weights per texture, one per channel)
// and the base map, the colour texture a far terrain is drawn with, computed on the processor from the
// splat textures and the weights. Main thread, apart from ComputeBaseMap without upload (loading thread).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Terrain/TerrainStoredTypes.h"

class TerrainData;
class Texture2D;
struct ColorRGBAf;

class SplatDatabase
{
public:
    static constexpr int kMaximumSplats = 128;
    static constexpr int kMinimumResolution = 16;
    static constexpr int kMaximumResolution = 2048;

    explicit SplatDatabase(TerrainData* owner) : m_Owner(owner) {}
    ~SplatDatabase();
    SplatDatabase(const SplatDatabase&) = delete;
    SplatDatabase& operator=(const SplatDatabase&) = delete;

    static std::string GetTypeString() { return "SplatDatabase"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Splats, "m_Splats");
        transfer.Transfer(m_AlphaTextures, "m_AlphaTextures");
        transfer.Transfer(m_AlphamapResolution, "m_AlphamapResolution");
        transfer.Transfer(m_BaseMapResolution, "m_BaseMapResolution");
    }

    // Empty when the counts and resolutions are in range; else what is wrong.
    std::string CheckStoredLayout() const;
    void Clear();

    void EnsureAlphaMaps(int awakeMode);
    Texture2D* CreateAlphaMap(const ColorRGBAf& color);
    void FillAlphaMap(Texture2D& texture, const ColorRGBAf& color);
    void ReadAlphaWeights(std::vector<uint8_t>& weights);
    void ComputeBaseMap(bool upload);
    void FinishBaseMap();
    bool ComputeBaseMapIfDirty();

    Texture2D* AlphaMapTexture(int index) const;
    // Null when there is none or it was destroyed with the engine's own objects.
    Texture2D* BaseMapTexture() const;
    bool IsBaseMapDirty() const { return m_BaseMapDirty; }
    void SetBaseMapDirty() { m_BaseMapDirty = true; }

    std::vector<SplatPrototype>& GetSplats() { return m_Splats; }
    const std::vector<SplatPrototype>& GetSplats() const { return m_Splats; }
    std::vector<TextureReference>& GetAlphaTextures() { return m_AlphaTextures; }
    int GetAlphamapResolution() const { return m_AlphamapResolution; }
    void SetAlphamapResolution(int resolution) { m_AlphamapResolution = resolution; }
    int GetBaseMapResolution() const { return m_BaseMapResolution; }
    void SetBaseMapResolution(int resolution) { m_BaseMapResolution = resolution; }

private:
    int OwnerID() const;

    std::vector<SplatPrototype> m_Splats;
    std::vector<TextureReference> m_AlphaTextures;
    Texture2D* m_BaseMap = nullptr; // owned
    int32_t m_BaseMapID = 0;        // its instance id once finished (0 before)
    TerrainData* m_Owner;
    int32_t m_AlphamapResolution = 512;
    int32_t m_BaseMapResolution = 512;
    bool m_BaseMapDirty = true;
};

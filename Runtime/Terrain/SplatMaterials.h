// SplatMaterialSet: the materials one terrain patch renderer draws with. One pass material per group of four
// splats (the first-pass shader, then the add-pass shader), each with its alpha map as "_Control" and its
// four splats with their tiling, and the base-map material for far patches. Shaders come from the material
// template when one is set, else from the built-in terrain shaders. Main thread.
#pragma once

#include <cstdint>

class Material;
class Shader;

class SplatMaterialSet
{
public:
    static constexpr int kMaximumPasses = 32;

    explicit SplatMaterialSet(int32_t terrainData) : m_TerrainData(terrainData) {}
    ~SplatMaterialSet() { ReleaseMaterials(); }
    SplatMaterialSet(const SplatMaterialSet&) = delete;
    SplatMaterialSet& operator=(const SplatMaterialSet&) = delete;

    void ResolveShaders(Material* materialTemplate);
    // The pass materials (entry 0 first) and the number of passes to draw.
    Material** GetPassMaterials(Material* materialTemplate, int& passCount);
    Material* GetBaseMapMaterial(Material* materialTemplate);
    void BindSplat(Material& material, int slot, int splatIndex, bool withNormals);
    void ReleaseMaterials();

    Shader* GetFirstPassShader() const { return m_FirstPassShader; }
    Shader* GetAddPassShader() const { return m_AddPassShader; }
    Shader* GetBaseMapShader() const { return m_BaseMapShader; }

private:
    int32_t m_TerrainData;
    Shader* m_BaseMapShader = nullptr;
    Shader* m_FirstPassShader = nullptr;
    Shader* m_AddPassShader = nullptr;
    // Materials by instance id: the engine may destroy objects it made for itself (a scene's unload) before
    // this set goes; a pass whose material is gone is made again.
    int32_t m_PassIDs[kMaximumPasses] = {};
    Material* m_Passes[kMaximumPasses] = {}; // the pass materials as resolved by the last GetPassMaterials
    int32_t m_BaseMapMaterialID = 0;
    int32_t m_TemplateID = 0;
};

// Splat materials: shader choice, one material per pass of four splats, the base-map material.
#include "Runtime/Terrain/SplatMaterials.h"

#include <algorithm>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Materials/ShaderAssetServices.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainObjects.h"
#include "Runtime/Textures/Texture2D.h"

namespace
{

// Chooses the terrain shaders and keeps the materials that draw the splats, four per pass, plus
// one material for the base map. Both getters first call ResolveShaders, which throws away the old
// materials when the template changes. Materials are remembered by instance id and looked up again
// on each request, so ones destroyed elsewhere are made anew. Template properties are copied
// before the terrain's own textures are bound, because the copy would otherwise replace them.
int32_t SlotProperty(const char* stem, int slot)
{
    static const char* const splats[4] = {"_Splat0", "_Splat1", "_Splat2", "_Splat3"};
    static const char* const normals[4] = {"_Normal0", "_Normal1", "_Normal2", "_Normal3"};
    return TerrainProperty(stem[1] == 'S' ? splats[slot & 3] : normals[slot & 3]);
}

void ApplyTemplate(Material& material, Material* materialTemplate)
{
    if (materialTemplate == nullptr)
        return;
    material.CopyPropertiesFromMaterial(*materialTemplate);
    material.SetShaderKeywords(materialTemplate->GetShaderKeywords());
}
} // namespace

// A template is recognised by its instance id, with 0 for none. Its own shader serves as the first
// pass and names the other two as dependencies; whatever is still null then falls back to the
// built-in shaders.
void SplatMaterialSet::ResolveShaders(Material* materialTemplate)
{
    const int32_t templateID = materialTemplate != nullptr ? materialTemplate->GetInstanceID() : 0;
    if (m_BaseMapShader != nullptr && templateID == m_TemplateID)
        return;
    if (templateID != m_TemplateID)
    {
        // Must come before the id is stored, since it resets m_TemplateID to 0. It also clears the
        // shaders, so none from the old template remain.
        ReleaseMaterials();
        m_TemplateID = templateID;
    }
    if (materialTemplate != nullptr)
        if (Shader* shader = materialTemplate->GetShader())
        {
            m_FirstPassShader = shader;
            m_AddPassShader = TerrainShaderDependency(shader, "AddPassShader");
            m_BaseMapShader = TerrainShaderDependency(shader, "BaseMapShader");
        }
    if (m_BaseMapShader == nullptr)
        m_BaseMapShader = FindTerrainShader("Diffuse");
    if (m_FirstPassShader == nullptr)
        m_FirstPassShader = FindTerrainShader("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass");
    if (m_AddPassShader == nullptr)
        m_AddPassShader = FindTerrainShader("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass");
    // Last resort for the two splat passes. The error is raised once for both, after the loop.
    bool fellBack = false;
    for (Shader** shader : {&m_FirstPassShader, &m_AddPassShader})
        if (*shader == nullptr)
        {
            *shader = FindTerrainShader("Diffuse");
            fellBack = true;
        }
    if (fellBack)
        ErrorString("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader "
                    "in Graphics settings.");
}

// Returns the set's own array, whose first passCount entries are for drawing. The loop runs over
// splats, not passes: 5 splats visit pass 0 for i = 0 to 3 and pass 1 for i = 4.
Material** SplatMaterialSet::GetPassMaterials(Material* materialTemplate, int& passCount)
{
    ResolveShaders(materialTemplate);
    TerrainData* data = ResolveTerrainObject<TerrainData>(m_TerrainData);
    const int splats = data != nullptr ? int(data->GetSplatDatabase().GetSplats().size()) : 0;
    Texture2D* baseMap = data != nullptr ? data->GetSplatDatabase().BaseMapTexture() : nullptr;
    static const int32_t mainTex = TerrainProperty("_MainTex");
    static const int32_t control = TerrainProperty("_Control");
    // At least 1, so a terrain without splats still gets its first pass; splats beyond 4 *
    // kMaximumPasses are not drawn.
    const int last = std::min(std::max(splats, 1), 4 * kMaximumPasses);
    int previousPass = -1;
    passCount = 0;
    // Pointers from the previous call may be stale, so they are refreshed from the ids.
    for (int d = 0; d < kMaximumPasses; ++d)
        m_Passes[d] = m_PassIDs[d] != 0 ? ResolveTerrainObject<Material>(m_PassIDs[d]) : nullptr;
    for (int i = 0; i < last; ++i)
    {
        const int d = i / 4;
        Material* material = m_Passes[d];
        if (d != previousPass)
        {
            previousPass = d;
            passCount = d + 1;
            if (material == nullptr)
            {
                material = Material::CreateMaterial(i < 4 ? m_FirstPassShader : m_AddPassShader, kTerrainHideFlags);
                m_Passes[d] = material;
                m_PassIDs[d] = material != nullptr ? material->GetInstanceID() : 0;
                if (material == nullptr)
                    break;
                // Later passes draw after earlier ones. This is done only at creation, as
                // repeating it on a kept material would add d again; pass 0 keeps its queue.
                const int queue = material->GetRenderQueue() + d;
                if (queue != material->GetRenderQueue())
                    material->SetCustomRenderQueue(queue);
            }
            ApplyTemplate(*material, materialTemplate);
            if (material->HasProperty(mainTex))
                material->SetTexture(mainTex, baseMap);
            // A shader without this tag value gets no control map or splat textures, and no
            // further passes follow; it has only the template's properties and the base map.
            if (material->GetTag("SplatCount", false, "") != "4")
                break;
        }
        if (material == nullptr)
            break;
        material->SetTexture(control, splats > 0 && data != nullptr ? data->GetSplatDatabase().AlphaMapTexture(d) : nullptr);
        BindSplat(*material, i - 4 * d, i, true);
    }
    return m_Passes;
}

// Fills one of the four texture slots of a pass, touching only properties the shader has. An index
// beyond the splat list clears the slot, so no earlier texture remains in it.
void SplatMaterialSet::BindSplat(Material& material, int slot, int splatIndex, bool withNormals)
{
    const int32_t splatName = SlotProperty("_Splat", slot), normalName = SlotProperty("_Normal", slot);
    const bool s = material.HasProperty(splatName);
    const bool m = withNormals && material.HasProperty(normalName);
    TerrainData* data = ResolveTerrainObject<TerrainData>(m_TerrainData);
    const std::vector<SplatPrototype>* splats = data != nullptr ? &data->GetSplatDatabase().GetSplats() : nullptr;
    if (splats == nullptr || splatIndex >= int(splats->size()))
    {
        if (s)
            material.SetTexture(splatName, nullptr);
        if (m)
            material.SetTexture(normalName, nullptr);
        return;
    }
    const SplatPrototype& splat = (*splats)[size_t(splatIndex)];
    const Vector3f size = data->GetHeightmap().GetSize();
    // Repeats across the whole terrain: a size of 500 with tiles of 10 gives scale 50, and a tile
    // offset of 5 gives 5 / 500 * 50 = 0.5, half a tile. The second texture axis follows terrain
    // z.
    const float scaleX = size.x / splat.tileSize.x, scaleY = size.z / splat.tileSize.y;
    const float offsetX = splat.tileOffset.x / size.x * scaleX, offsetY = splat.tileOffset.y / size.z * scaleY;
    if (s)
    {
        material.SetTexture(splatName, ResolveTerrainObject<Texture2D>(splat.texture.instanceID));
        material.SetTextureScale(splatName, scaleX, scaleY);
        material.SetTextureOffset(splatName, offsetX, offsetY);
    }
    if (m)
        material.SetTexture(normalName, ResolveTerrainObject<Texture2D>(splat.normalMap.instanceID));
}

Material* SplatMaterialSet::GetBaseMapMaterial(Material* materialTemplate)
{
    ResolveShaders(materialTemplate);
    static const int32_t mainTex = TerrainProperty("_MainTex");
    TerrainData* data = ResolveTerrainObject<TerrainData>(m_TerrainData);
    Texture2D* baseMap = data != nullptr ? data->GetSplatDatabase().BaseMapTexture() : nullptr;
    Material* material = m_BaseMapMaterialID != 0 ? ResolveTerrainObject<Material>(m_BaseMapMaterialID) : nullptr;
    // Without a template the texture is bound only at creation, so a material that has lost its
    // base map is replaced by one bound to the current map.
    if (material != nullptr && material->GetTexture(mainTex) == nullptr)
    {
        DeleteObject(material);
        material = nullptr;
    }
    if (material == nullptr)
    {
        material = Material::CreateMaterial(m_BaseMapShader, kTerrainHideFlags);
        m_BaseMapMaterialID = material != nullptr ? material->GetInstanceID() : 0;
        if (material == nullptr)
            return nullptr;
        material->SetTexture(mainTex, baseMap);
    }
    if (materialTemplate != nullptr)
    {
        ApplyTemplate(*material, materialTemplate);
        // The template copy may have overwritten the texture, so it is bound again.
        material->SetTexture(mainTex, baseMap);
    }
    return material;
}

// Looks the materials up by id instead of using m_Passes, whose pointers may refer to objects
// already destroyed.
void SplatMaterialSet::ReleaseMaterials()
{
    for (int d = 0; d < kMaximumPasses; ++d)
    {
        if (m_PassIDs[d] != 0)
            if (Object* material = FindObjectByInstanceID(m_PassIDs[d]))
                DeleteObject(material);
        m_PassIDs[d] = 0;
        m_Passes[d] = nullptr;
    }
    if (m_BaseMapMaterialID != 0)
        if (Object* material = FindObjectByInstanceID(m_BaseMapMaterialID))
            DeleteObject(material);
    m_BaseMapMaterialID = 0;
    // With no base map shader set, the next ResolveShaders call cannot leave early and chooses all
    // three again.
    m_BaseMapShader = m_FirstPassShader = m_AddPassShader = nullptr;
    m_TemplateID = 0;
}

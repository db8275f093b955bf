// The tree tests' world: the terrain world with render textures available, the sample data's tree shaders in
// its script mapper, and builders of box meshes, tree materials, tree prefabs and flat terrains with trees.
#pragma once

#include <string>
#include <vector>

#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "tests/Runtime/Terrain/TerrainTestWorld.h"

namespace terrain_test
{
class TreeWorld : public TerrainWorld
{
protected:
    void SetUp() override
    {
        TerrainWorld::SetUp();
        m_Shaders.Start();
        gGraphicsCaps.hasRenderToTexture = true;
        gGraphicsCaps.maxRenderTextureSize = 4096;
        gGraphicsCaps.supportsRenderTextureFormat[0] = true;
        // A dependency is looked up when its shader is parsed: the billboard picture shader first.
        m_Rendertex = m_Shaders.Load("Nature-SoftOcclusionLeavesRendertex.shader", "Hidden/Nature/Soft Occlusion Leaves Rendertex");
        m_Leaves = m_Shaders.Load("Nature-SoftOcclusionLeaves.shader", "Nature/Soft Occlusion Leaves");
        m_Billboard = m_Shaders.Load("TerrainEngine-BillboardTree.shader", "Hidden/TerrainEngine/BillboardTree");
        m_Plain = m_Shaders.Load("Unlit-Color.shader", "Unlit/Color");
    }

    // A box around `center` with half sizes `extent`; its twelve triangles split in order into `submeshes`
    // submeshes (the last one takes the rest).
    Mesh* BoxMesh(const Vector3f& center, const Vector3f& extent, int submeshes = 1)
    {
        auto* mesh = Create<Mesh>();
        std::vector<Vector3f> corners;
        for (int i = 0; i < 8; ++i)
            corners.push_back(center + Vector3f((i & 1) ? extent.x : -extent.x, (i & 2) ? extent.y : -extent.y,
                                                (i & 4) ? extent.z : -extent.z));
        mesh->SetVertices(corners);
        const uint16_t faces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                    2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
        const int per = 12 / submeshes;
        for (int s = 0; s < submeshes; ++s)
        {
            const int first = s * per, last = s == submeshes - 1 ? 12 : first + per;
            mesh->SetIndices(uint32_t(s), std::vector<uint16_t>(faces + first * 3, faces + last * 3), kMeshTopologyTriangles);
        }
        mesh->RecalculateBounds();
        return mesh;
    }

    Material* TreeMaterial(Shader* shader, const ColorRGBAf& color, float cutoff = -1.0f)
    {
        Material* material = Material::CreateMaterial(shader, 0);
        if (material->HasProperty(Name("_Color")))
            material->SetColor(Name("_Color"), color);
        if (cutoff >= 0.0f)
            material->SetFloat(Name("_Cutoff"), cutoff);
        return material;
    }

    // A prefab: a game object with a mesh filter showing `mesh` (none: no filter) and a mesh renderer with
    // the materials (a null entry names nothing).
    GameObject* Prefab(const char* name, Mesh* mesh, const std::vector<Material*>& materials, bool renderer = true)
    {
        GameObject* go = MakeGameObject(Vector3f(0, 0, 0));
        go->SetName(name);
        std::string error;
        if (mesh != nullptr)
        {
            auto* filter = static_cast<MeshFilter*>(AddComponentUnchecked(*go, MeshFilter::kClassID, nullptr, nullptr, &error));
            filter->SetSharedMesh(PPtr<Mesh>(mesh));
        }
        if (renderer)
        {
            auto* meshRenderer =
                static_cast<Renderer*>(AddComponentUnchecked(*go, MeshRenderer::kClassID, nullptr, nullptr, &error));
            meshRenderer->SetMaterialCount(int(materials.size()));
            for (size_t i = 0; i < materials.size(); ++i)
                meshRenderer->SetMaterial(materials[i] != nullptr ? PPtr<Material>(materials[i]) : PPtr<Material>(-12345),
                                          int(i));
        }
        return go;
    }

    // A flat terrain of 16 x 16 cells `cell` units wide at height 0 (height range 100), not yet awake.
    TerrainData* FlatTerrain(float cell = 1.0f) { return MakeTerrain(0, Vector3f(cell, 100, cell), Flat, false); }
    static int16_t Flat(int, int) { return 0; }

    static TreeInstance PlacedTree(float x, float z, int prototype, float width = 1.0f, float height = 1.0f)
    {
        TreeInstance tree;
        tree.position = TerrainVector3{x, 0.0f, z};
        tree.widthScale = width;
        tree.heightScale = height;
        tree.color.rgba = 0xFFFFFFFFu;
        tree.lightmapColor.rgba = 0xFFFFFFFFu;
        tree.index = prototype;
        return tree;
    }

    Shader* m_Leaves = nullptr;
    Shader* m_Rendertex = nullptr;
    Shader* m_Billboard = nullptr;
    Shader* m_Plain = nullptr;
};
} // namespace terrain_test

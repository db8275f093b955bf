// The terrain data's values: a seeded ridge for its heights, its splats, an alpha map the builder paints
// from the heights (low flat ground, steep flanks, the valley floor and the crest each to one splat), its tree
// prototypes and trees (single ones and seeded scatters standing on the ground); the tree meshes (a trunk and
// a crown turned about the y axis) and the tree component's attachment.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/Tree.h"
#include "Runtime/Textures/Texture2D.h"
#include "tools/vorna-content/SceneContent.h"

namespace
{
// A reproducible value in 0..1 of a lattice point and the seed.
float Lattice(int x, int z, uint32_t seed)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(z) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

// Smooth value noise over cells of `cell` samples.
float ValueNoise(float x, float z, float cell, uint32_t seed)
{
    const float fx = x / cell, fz = z / cell;
    const int ix = int(std::floor(fx)), iz = int(std::floor(fz));
    float a = fx - float(ix), b = fz - float(iz);
    a = a * a * (3.0f - 2.0f * a);
    b = b * b * (3.0f - 2.0f * b);
    const float n00 = Lattice(ix, iz, seed), n10 = Lattice(ix + 1, iz, seed);
    const float n01 = Lattice(ix, iz + 1, seed), n11 = Lattice(ix + 1, iz + 1, seed);
    return (n00 * (1 - a) + n10 * a) * (1 - b) + (n01 * (1 - a) + n11 * a) * b;
}

// The ridge's height as a fraction of the range at normalised (u, v): a crest winding along z across the
// middle, falling to a valley floor on both sides, roughened by two octaves of seeded noise.
float RidgeFraction(float u, float v, int side, uint32_t seed)
{
    const float crest = 0.5f + 0.18f * std::sin(6.2831853f * v);
    const float d = (u - crest) / 0.22f;
    const float ridge = std::exp(-d * d);
    const float x = u * float(side), z = v * float(side);
    const float rough = 0.6f * ValueNoise(x, z, float(side) / 6.0f, seed) + 0.4f * ValueNoise(x, z, float(side) / 20.0f, seed + 1);
    return std::clamp(0.05f + 0.7f * ridge + 0.18f * rough, 0.0f, 1.0f);
}

// "ridge <levels> <step x> <height> <step z> <seed>": (16 << levels) + 1 samples a side, measured.
SceneValueResult SetRidge(TerrainData& data, const std::string& value)
{
    std::vector<float> n;
    if (!ParseSceneNumbers(value, 5, n))
        return kSceneValueRefused;
    const int levels = int(n[0]);
    if (float(levels) != n[0] || levels < 0 || levels > 6 || !(n[1] > 0) || !(n[2] > 0) || !(n[3] > 0) || n[4] < 0)
        return kSceneValueRefused;
    const int side = (16 << levels) + 1;
    std::vector<int16_t> samples(size_t(side) * size_t(side));
    for (int x = 0; x < side; ++x)
        for (int z = 0; z < side; ++z)
        {
            const float f = RidgeFraction(float(x) / float(side - 1), float(z) / float(side - 1), side, uint32_t(n[4]));
            samples[size_t(z) + size_t(x) * size_t(side)] = int16_t(std::lround(f * Heightmap::kHeightRange));
        }
    data.GetHeightmap().SetSamples(side, side, levels, Vector3f(n[1], n[2], n[3]), std::move(samples));
    data.GetHeightmap().MeasureAllPatches();
    return kSceneValueSet;
}

// "splat <texture local id> [file] <tile x> <tile z>": one more splat prototype.
SceneValueResult AddSplat(TerrainData& data, const std::string& value, const FindDeclaredObject& find)
{
    const size_t last = value.find_last_of(' ');
    const size_t middle = last == std::string::npos ? last : value.find_last_of(' ', last - 1);
    if (middle == std::string::npos)
        return kSceneValueRefused;
    std::vector<float> tile;
    if (!ParseSceneNumbers(value.substr(middle + 1), 2, tile) || !(tile[0] > 0) || !(tile[1] > 0))
        return kSceneValueRefused;
    Object* texture = find(value.substr(0, middle));
    if (texture == nullptr || !texture->IsDerivedFrom(Texture2D::kClassID))
        return kSceneValueRefused;
    SplatPrototype splat;
    splat.texture.instanceID = texture->GetInstanceID();
    splat.tileSize = TerrainVector2{tile[0], tile[1]};
    data.GetSplatDatabase().GetSplats().push_back(splat);
    return kSceneValueSet;
}

// "alphamap <texture local id> [file] <resolution>": paints that texture (ARGB32, resolution square) with the
// weights of the first four splats from the heights already set, and makes it the data's first alpha map.
SceneValueResult SetAlphaMap(TerrainData& data, const std::string& value, const FindDeclaredObject& find)
{
    const size_t last = value.find_last_of(' ');
    if (last == std::string::npos)
        return kSceneValueRefused;
    std::vector<float> n;
    if (!ParseSceneNumbers(value.substr(last + 1), 1, n))
        return kSceneValueRefused;
    const int R = int(n[0]);
    Object* object = find(value.substr(0, last));
    const Heightmap& heights = data.GetHeightmap();
    if (object == nullptr || !object->IsDerivedFrom(Texture2D::kClassID) || float(R) != n[0] ||
        R < SplatDatabase::kMinimumResolution || R > SplatDatabase::kMaximumResolution || !heights.IsUsable())
        return kSceneValueRefused;
    auto& texture = static_cast<Texture2D&>(*object);
    if (!texture.InitTexture(R, R, kTexFormatARGB32, 0, 1, 0))
        return kSceneValueRefused;
    uint8_t* texels = texture.GetRawImageData();
    const float range = heights.GetScale().y;
    for (int row = 0; row < R; ++row)
        for (int column = 0; column < R; ++column)
        {
            // Alpha texel (row, column) lies at u = column, v = row across the terrain, as the base map reads it.
            const float u = (float(column) + 0.5f) / float(R), v = (float(row) + 0.5f) / float(R);
            const float h = range > 0 ? heights.HeightAtPoint(u, v) / range : 0.0f;
            const float steep = 1.0f - heights.NormalAtPoint(u, v).y;
            float w[4];
            w[1] = std::clamp((steep - 0.08f) * 8.0f, 0.0f, 1.0f);          // rock on the flanks
            w[3] = std::clamp((h - 0.62f) * 10.0f, 0.0f, 1.0f) * (1 - w[1]); // snow on the crest
            w[2] = std::clamp((0.16f - h) * 12.0f, 0.0f, 1.0f) * (1 - w[1]); // sand on the valley floor
            w[0] = std::max(0.0f, 1.0f - w[1] - w[2] - w[3]);                // grass elsewhere
            const float sum = w[0] + w[1] + w[2] + w[3];
            uint8_t bytes[4];
            int total = 0;
            for (int k = 0; k < 4; ++k)
            {
                bytes[k] = uint8_t(std::lround(w[k] / sum * 255.0f));
                total += bytes[k];
            }
            // The four weights add up to 255 exactly (the largest takes the rounding).
            const int largest = int(std::max_element(w, w + 4) - w);
            bytes[largest] = uint8_t(int(bytes[largest]) + 255 - total);
            uint8_t* t = texels + (size_t(row) * size_t(R) + size_t(column)) * 4;
            t[0] = bytes[3]; // ARGB32: alpha, red, green, blue
            t[1] = bytes[0];
            t[2] = bytes[1];
            t[3] = bytes[2];
        }
    texture.GetSettings().m_WrapMode = kTexWrapClamp;
    SplatDatabase& splats = data.GetSplatDatabase();
    splats.SetAlphamapResolution(R);
    splats.GetAlphaTextures().clear();
    splats.GetAlphaTextures().push_back(TextureReference{texture.GetInstanceID()});
    return kSceneValueSet;
}

// The ground under normalised (u, v) as a fraction of the height range.
float GroundFraction(const TerrainData& data, float u, float v)
{
    const Heightmap& heights = data.GetHeightmap();
    const float range = heights.GetScale().y;
    return range > 0 ? heights.HeightAtPoint(u, v) / range : 0.0f;
}

TreeInstance MakeTree(const TerrainData& data, float u, float v, int prototype, float width, float height)
{
    TreeInstance tree;
    tree.position = TerrainVector3{u, GroundFraction(data, u, v), v};
    tree.widthScale = width;
    tree.heightScale = height;
    tree.color.rgba = 0xFFFFFFFFu;
    tree.lightmapColor.rgba = 0xFFFFFFFFu;
    tree.index = prototype;
    return tree;
}

// "treePrototype <prefab local id> [file] <bend factor>": one more tree prototype.
SceneValueResult AddTreePrototype(TerrainData& data, const std::string& value, const FindDeclaredObject& find)
{
    const size_t last = value.find_last_of(' ');
    if (last == std::string::npos)
        return kSceneValueRefused;
    std::vector<float> bend;
    if (!ParseSceneNumbers(value.substr(last + 1), 1, bend))
        return kSceneValueRefused;
    Object* prefab = find(value.substr(0, last));
    if (prefab == nullptr || !prefab->IsDerivedFrom(GameObject::kClassID))
        return kSceneValueRefused;
    TreePrototype prototype;
    prototype.prefab.instanceID = prefab->GetInstanceID();
    prototype.bendFactor = bend[0];
    data.GetTreeDatabase().GetTreePrototypes().push_back(prototype);
    return kSceneValueSet;
}

// "tree <u> <v> <prototype> <width scale> <height scale>": one tree on the ground at normalised (u, v).
// "trees <count> <seed> <u0> <v0> <u1> <v1>": `count` trees scattered over that rectangle: tree i stands at
// u0 + (u1 - u0) L(i, 0), v0 + (v1 - v0) L(i, 1), of prototype floor(L(i, 2) x prototypes) and scaled by
// 0.8 + 0.4 L(i, 3) (width) and 0.8 + 0.4 L(i, 4) (height), where L is the ridge's lattice value with the seed.
SceneValueResult AddTrees(TerrainData& data, const std::string& key, const std::string& value)
{
    std::vector<float> n;
    const int prototypes = int(data.GetTreeDatabase().GetTreePrototypes().size());
    if (!data.GetHeightmap().IsUsable() || prototypes == 0)
        return kSceneValueRefused;
    std::vector<TreeInstance>& trees = data.GetTreeDatabase().GetTreeInstances();
    if (key == "tree")
    {
        if (!ParseSceneNumbers(value, 5, n) || n[0] < 0 || n[0] > 1 || n[1] < 0 || n[1] > 1 || n[2] != float(int(n[2])) ||
            n[2] < 0 || n[2] >= float(prototypes) || !(n[3] > 0) || !(n[4] > 0))
            return kSceneValueRefused;
        trees.push_back(MakeTree(data, n[0], n[1], int(n[2]), n[3], n[4]));
        return kSceneValueSet;
    }
    if (!ParseSceneNumbers(value, 6, n) || n[0] != float(int(n[0])) || n[0] < 1 || n[0] > 100000 || n[1] < 0 ||
        n[2] < 0 || n[4] > 1 || n[3] < 0 || n[5] > 1 || !(n[2] < n[4]) || !(n[3] < n[5]))
        return kSceneValueRefused;
    const uint32_t seed = uint32_t(n[1]);
    for (int i = 0; i < int(n[0]); ++i)
    {
        const float u = n[2] + (n[4] - n[2]) * Lattice(i, 0, seed), v = n[3] + (n[5] - n[3]) * Lattice(i, 1, seed);
        const int prototype = std::min(prototypes - 1, int(Lattice(i, 2, seed) * float(prototypes)));
        trees.push_back(MakeTree(data, u, v, prototype, 0.8f + 0.4f * Lattice(i, 3, seed), 0.8f + 0.4f * Lattice(i, 4, seed)));
    }
    return kSceneValueSet;
}

// "tree <crown> <trunk height> <trunk radius> <crown base> <crown height> <crown radius> <sides>": a tree of two
// submeshes turned about the y axis in `sides` steps (3 to 64): 0 the trunk, a cylinder from the ground, and 1
// the crown, a cone ("cone") or a round crown ("ball") from the crown base up; normals across the surfaces,
// texture coordinates around (u) and up (v).
bool SetTreeMesh(Mesh& mesh, const std::string& value)
{
    const size_t space = value.find(' ');
    const std::string crown = value.substr(0, space);
    std::vector<float> n;
    if (space == std::string::npos || (crown != "cone" && crown != "ball") || !ParseSceneNumbers(value.substr(space + 1), 6, n))
        return false;
    const int sides = int(n[5]);
    if (float(sides) != n[5] || sides < 3 || sides > 64)
        return false;
    for (int i = 0; i < 5; ++i)
        if (!(n[i] > 0) && i != 2)
            return false;
    std::vector<Vector3f> positions, normals;
    std::vector<Vector2f> uvs;
    std::vector<uint16_t> parts[2];
    constexpr int kRings = 8;
    // One surface turned about y: rings from t = 0 to 1 at height y(t) and radius r(t), slope dr/dy.
    const auto lathe = [&](std::vector<uint16_t>& indices, const auto& height, const auto& radius, const auto& slope)
    {
        const uint16_t base = uint16_t(positions.size());
        for (int ring = 0; ring <= kRings; ++ring)
        {
            const float t = float(ring) / float(kRings);
            for (int side = 0; side <= sides; ++side)
            {
                const float a = 6.2831853f * float(side) / float(sides);
                const float c = std::cos(a), s = std::sin(a);
                positions.emplace_back(radius(t) * c, height(t), radius(t) * s);
                normals.push_back(Normalize(Vector3f(c, -slope(t), s)));
                uvs.emplace_back(float(side) / float(sides), t);
            }
        }
        for (int ring = 0; ring < kRings; ++ring)
            for (int side = 0; side < sides; ++side)
            {
                const uint16_t a = uint16_t(base + ring * (sides + 1) + side), b = uint16_t(a + sides + 1);
                indices.insert(indices.end(), {a, b, uint16_t(a + 1), uint16_t(a + 1), b, uint16_t(b + 1)});
            }
    };
    const float trunkHeight = n[0], trunkRadius = n[1], crownBase = n[2], crownHeight = n[3], crownRadius = n[4];
    lathe(parts[0], [&](float t) { return trunkHeight * t; }, [&](float) { return trunkRadius; }, [](float) { return 0.0f; });
    if (crown == "cone")
        lathe(parts[1], [&](float t) { return crownBase + crownHeight * t; },
              [&](float t) { return crownRadius * (1.0f - t); }, [&](float) { return -crownRadius / crownHeight; });
    else
        lathe(parts[1], [&](float t) { return crownBase + crownHeight * 0.5f * (1.0f - std::cos(3.1415927f * t)); },
              [&](float t) { return crownRadius * std::sin(3.1415927f * t); },
              [&](float t)
              {
                  // dr/dy = (dr/dt) / (dy/dt), the round crown's ends flat.
                  const float dy = crownHeight * 0.5f * 3.1415927f * std::sin(3.1415927f * t);
                  return dy > 1e-4f ? crownRadius * 3.1415927f * std::cos(3.1415927f * t) / dy : 0.0f;
              });
    mesh.SetVertices(positions);
    mesh.SetNormals(normals.data(), uint32_t(normals.size()));
    mesh.SetUv(0, uvs.data(), uint32_t(uvs.size()));
    mesh.SetSubMeshCount(2);
    if (!mesh.SetIndices(0, parts[0], kMeshTopologyTriangles) || !mesh.SetIndices(1, parts[1], kMeshTopologyTriangles))
        return false;
    mesh.RecalculateBounds();
    return true;
}
} // namespace

SceneValueResult SetTerrainSceneValue(Object& object, const std::string& key, const std::string& value,
                                      const FindDeclaredObject& find)
{
    if (object.GetClassID() == Mesh::kClassID && key == "tree")
        return SetTreeMesh(static_cast<Mesh&>(object), value) ? kSceneValueSet : kSceneValueRefused;
    if (object.GetClassID() == Tree::kClassID && key == "gameObject")
    {
        Object* target = find(value);
        if (target == nullptr || !target->IsDerivedFrom(GameObject::kClassID))
            return kSceneValueRefused;
        static_cast<GameObject*>(target)->AddComponentEntry(static_cast<Component*>(&object));
        return kSceneValueSet;
    }
    if (object.GetClassID() != TerrainData::kClassID)
        return kSceneValueNotHandled;
    auto& data = static_cast<TerrainData&>(object);
    if (key == "treePrototype")
        return AddTreePrototype(data, value, find);
    if (key == "tree" || key == "trees")
        return AddTrees(data, key, value);
    if (key == "ridge")
        return SetRidge(data, value);
    if (key == "splat")
        return AddSplat(data, value, find);
    if (key == "alphamap")
        return SetAlphaMap(data, value, find);
    if (key == "baseMapResolution")
    {
        std::vector<float> n;
        if (!ParseSceneNumbers(value, 1, n) || n[0] < SplatDatabase::kMinimumResolution ||
            n[0] > SplatDatabase::kMaximumResolution || float(int(n[0])) != n[0])
            return kSceneValueRefused;
        data.GetSplatDatabase().SetBaseMapResolution(int(n[0]));
        return kSceneValueSet;
    }
    return kSceneValueNotHandled;
}

// The terrain data's values: a seeded ridge for its heights, its splats, and an alpha map the builder paints
// from the heights (low flat ground, steep flanks, the valley floor and the crest each to one splat).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Terrain/TerrainData.h"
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
} // namespace

SceneValueResult SetTerrainSceneValue(Object& object, const std::string& key, const std::string& value,
                                      const FindDeclaredObject& find)
{
    if (object.GetClassID() != TerrainData::kClassID)
        return kSceneValueNotHandled;
    auto& data = static_cast<TerrainData&>(object);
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

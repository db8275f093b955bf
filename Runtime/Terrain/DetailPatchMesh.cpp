// Detail patch meshes: how many objects each cell gets (its count times the density, dithered by an 8 x 8
// ordered pattern), where they stand (a generator reseeded from the cell's index, so a cell always makes the
// same objects), their size, colour and turn, and the vertex channels of each render mode.
//
// Rules kept: a prototype mesh whose triangles name a vertex past its vertices is refused like one without
// triangles; filling a patch never places more than the count reserved. The detail shaders drop texels below 0.375
// ("_Cutoff").
#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/TerrainObjects.h"
#include "Runtime/WindZone/WindZone.h"

namespace
{
// The ordered dither thresholds 1..64, row x mod 8, column y mod 8.
constexpr uint8_t kDither[8][8] = {
    {1, 49, 13, 61, 4, 52, 16, 64},  {33, 17, 45, 29, 36, 20, 48, 32}, {9, 57, 5, 53, 12, 60, 8, 56},
    {41, 25, 37, 21, 44, 28, 40, 24}, {3, 51, 15, 63, 2, 50, 14, 62},  {35, 19, 47, 31, 34, 18, 46, 30},
    {11, 59, 7, 55, 10, 58, 6, 54},  {43, 27, 39, 23, 42, 26, 38, 22},
};

ColorRGBAf AsColor(const TerrainFloatColor& c) { return ColorRGBAf(c.r, c.g, c.b, c.a); }

// The prototype a layer names, when it draws in this mode and has geometry.
const DetailPrototypeGeometry* LayerGeometry(const std::vector<DetailPrototype>& prototypes,
                                             const DetailDatabase& database, size_t geometryCount, uint8_t layer,
                                             int mode)
{
    // The layer is checked against both sizes because the geometry array follows the prototypes
    // only when they are rebuilt.
    if (layer >= prototypes.size() || layer >= geometryCount || prototypes[layer].renderMode != mode)
        return nullptr;
    const DetailPrototypeGeometry& geometry = database.GetGeometry(layer);
    // Null for empty geometry also guarantees the callers a vertex count of at least 1, by which
    // they divide.
    return geometry.vertices.empty() ? nullptr : &geometry;
}
} // namespace

// The offset runs from about 0.008 (threshold 1) to 0.992 (threshold 64) and stays below 1, so at
// density 1 a count of 3 remains 3. At density 0.5 a count of 1 yields an object only where the
// threshold is 33 or more, which is half of the cells.
float DetailDitherOffset(int x, int y) { return (float(kDither[x & 7][y & 7]) - 0.5f) * 0.015625f; }

// Source is read from index 0 while destination is written from first on. The + 1 makes an
// instance value of 255 neutral: 160 * 256 >> 8 is 160 again, and with 127 it becomes 80.
void MultiplyVertexColors(const ColorRGBA32* source, ColorRGBA32* destination, ColorRGBA32 instance, int first,
                          int count)
{
    for (int i = 0; i < count; ++i)
    {
        const ColorRGBA32& s = source[i];
        destination[first + i] = ColorRGBA32(uint8_t((int(s.r) * (int(instance.r) + 1)) >> 8),
                                             uint8_t((int(s.g) * (int(instance.g) + 1)) >> 8),
                                             uint8_t((int(s.b) * (int(instance.b) + 1)) >> 8),
                                             uint8_t((int(s.a) * (int(instance.a) + 1)) >> 8));
    }
}

// Gives FillPatchMesh the sizes to reserve. Both walk layers and cells with the same skip
// conditions and the same dither, so a change to one must be made in the other.
void DetailDatabase::CountPatchGeometry(const DetailPatch& patch, int mode, float density, int& vertexCount,
                                        int& indexCount) const
{
    int64_t V = 0, I = 0;
    const int S = patchSamples;
    const size_t perLayer = size_t(S) * size_t(S);
    for (size_t k = 0; k < patch.layerIndices.size(); ++k)
    {
        const DetailPrototypeGeometry* geometry =
            LayerGeometry(prototypes, *this, m_Geometry.size(), patch.layerIndices[k], mode);
        // A layer whose counts are not all there is skipped whole rather than read in part.
        if (geometry == nullptr || patch.numberOfObjects.size() < (k + 1) * perLayer)
            continue;
        const int64_t nv = int64_t(geometry->vertices.size()), ni = int64_t(geometry->indices.size());
        int64_t sum = 0;
        for (int y = 0; y < S; ++y)
            for (int x = 0; x < S; ++x)
            {
                const int n = patch.numberOfObjects[k * perLayer + size_t(y) * size_t(S) + size_t(x)];
                // The conversion drops the fraction, so the dither decides per cell whether a
                // partial object is rounded up.
                if (n != 0)
                    sum += int64_t(float(n) * density + DetailDitherOffset(x, y));
            }
        // Only whole objects fit into what earlier layers left: with nothing used yet and 4
        // vertices each, that is 12500 objects. The total therefore stays within
        // kMaximumPatchVertices, which 16-bit indices can address.
        const int64_t cap = (kMaximumPatchVertices - V) / nv;
        const int64_t c = std::min(sum, cap);
        V += c * nv;
        I += c * ni;
    }
    vertexCount = int(V);
    indexCount = int(I);
}

Mesh* DetailDatabase::BuildPatchMesh(int x, int y, int mode, float sizeX, float sizeZ, float density)
{
    const int64_t index = int64_t(x) + int64_t(y) * patchCount;
    // The coordinates and the heightmap are checked here because FillPatchMesh uses both
    // unchecked.
    if (x < 0 || y < 0 || x >= patchCount || y >= patchCount || size_t(index) >= patches.size() ||
        m_Heightmap == nullptr || !m_Heightmap->IsUsable())
        return nullptr;
    int vertices = 0, indices = 0;
    CountPatchGeometry(patches[size_t(index)], mode, density, vertices, indices);
    // Counting before creating means that an empty patch costs no mesh object.
    if (vertices == 0 || indices == 0)
        return nullptr;
    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(Mesh::kClassID, 0, VORNA_MEMLABEL(Terrain), kCreateObjectDefault));
    if (mesh == nullptr)
        return nullptr;
    mesh->Reset();
    mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    mesh->SetHideFlags(kTerrainHideFlags);
    FillPatchMesh(*mesh, x, y, mode, vertices, indices, sizeX, sizeZ, density);
    return mesh;
}

// Needs valid patch coordinates, a usable heightmap, and counts from CountPatchGeometry for the
// same patch, mode and density. The counts are upper limits; the arrays are cut to what was really
// placed.
void DetailDatabase::FillPatchMesh(Mesh& mesh, int px, int py, int mode, int vertexCount, int indexCount, float sizeX,
                                   float sizeZ, float density)
{
    const DetailPatch& patch = patches[size_t(px) + size_t(py) * size_t(patchCount)];
    const int S = patchSamples, PC = patchCount;
    const size_t perLayer = size_t(S) * size_t(S);
    const size_t reserved = static_cast<size_t>(std::max(vertexCount, 0));
    std::vector<Vector3f> positions(reserved), normals(reserved);
    std::vector<ColorRGBA32> colors(reserved);
    std::vector<Vector2f> uv0(reserved), uv1(reserved);
    std::vector<Vector4f> tangents(mode == kDetailBillboard ? reserved : 0);
    std::vector<uint16_t> triangles(static_cast<size_t>(std::max(indexCount, 0)));
    // Vertices and indices written so far; they are also the start of the next object's range.
    int h = 0, l = 0;
    float largestHalfWidth = 0.0f, largestHeight = 0.0f;
    // The share of the terrain's side that one cell covers, for example 1/128 with 16 patches of 8
    // samples.
    const float cellScale = 1.0f / (float(PC) * float(S));
    for (size_t k = 0; k < patch.layerIndices.size(); ++k)
    {
        const uint8_t layer = patch.layerIndices[k];
        const DetailPrototypeGeometry* geometry = LayerGeometry(prototypes, *this, m_Geometry.size(), layer, mode);
        if (geometry == nullptr || patch.numberOfObjects.size() < (k + 1) * perLayer)
            continue;
        const DetailPrototype& prototype = prototypes[layer];
        const int nv = int(geometry->vertices.size()), ni = int(geometry->indices.size());
        for (int y = 0; y < S; ++y)
            for (int x = 0; x < S; ++x)
            {
                const size_t c = k * perLayer + size_t(y) * size_t(S) + size_t(x);
                const int n = patch.numberOfObjects[c];
                if (n == 0)
                    continue;
                // The cell index includes the layer, so two layers in one cell get different
                // positions. Reseeding per cell also lets a patch be rebuilt alone with the same
                // result. Changing this formula would move the details on every terrain.
                m_Random.Seed((uint32_t(px) * uint32_t(PC) + uint32_t(py)) * 1013u + uint32_t(c));
                const int room = (kMaximumPatchVertices - h) / nv;
                // Objects are drawn in sequence from the seed, so a lower density drops the last
                // ones of a cell and leaves the others where they were.
                const int objects = int(float(std::min(n, room)) * density + DetailDitherOffset(x, y));
                for (int o = 0; o < objects; ++o)
                {
                    // Never past what the count reserved.
                    if (h + nv > vertexCount || l + ni > indexCount)
                        break;
                    // The order of the draws is part of the placement: r1 moves along x, r2 along
                    // z, and the mesh modes take a third number below.
                    const float r1 = m_Random.NextFloat(), r2 = m_Random.NextFloat();
                    // With px 1 of 4 patches, x 2 of 8 cells and r1 0.5, u is 0.25 + 0.0625 +
                    // 0.015625 = 0.328125, a fraction of the whole terrain rather than of the
                    // patch.
                    const float u = float(px) / float(PC) + float(x) * cellScale + r1 * cellScale;
                    const float v = float(py) / float(PC) + float(y) * cellScale + r2 * cellScale;
                    const Vector3f position(u * sizeX, m_Heightmap->HeightAtPoint(u, v), v * sizeZ);
                    // Noise of -0.69 maps to 0 and 0.793 to 1, without clamping. It is sampled at
                    // the terrain position, so neighbours get similar values, and the same t
                    // drives colour, width and height.
                    const float t = (PerlinNoise2D(prototype.noiseSpread * position.x,
                                                   prototype.noiseSpread * position.z) +
                                     0.69f) /
                                    1.483f;
                    const ColorRGBAf healthy = AsColor(prototype.healthyColor), dry = AsColor(prototype.dryColor);
                    // t = 1 gives the healthy colour and t = 0 the dry one.
                    const ColorRGBA32 color = ColorRGBA32::FromColorRGBAf(
                        ColorRGBAf(healthy.r * t + dry.r * (1 - t), healthy.g * t + dry.g * (1 - t),
                                   healthy.b * t + dry.b * (1 - t), healthy.a * t + dry.a * (1 - t)));
                    // Every vertex of the object carries the same terrain coordinate in the second
                    // channel.
                    for (int j = 0; j < nv; ++j)
                        uv1[size_t(h + j)] = Vector2f(u, v);
                    MultiplyVertexColors(geometry->colors.data(), colors.data(), color, h,
                                         std::min(nv, int(geometry->colors.size())));
                    if (mode == kDetailBillboard)
                    {
                        // Halved because the corners extend to both sides: widths 1 to 2 with t
                        // 0.5 give 0.75, a quad 1.5 wide.
                        const float halfWidth =
                            prototype.minWidth * 0.5f + (prototype.maxWidth - prototype.minWidth) * 0.5f * t;
                        const float height = prototype.minHeight + (prototype.maxHeight - prototype.minHeight) * t;
                        // The largest sizes are kept for the bounds at the end, as the stored
                        // positions do not show them.
                        largestHalfWidth = std::max(largestHalfWidth, halfWidth);
                        largestHeight = std::max(largestHeight, height);
                        // Offsets from the object's foot, in MakeQuad's corner order. They travel
                        // in the tangents because the final corners depend on the camera.
                        const Vector4f corners[4] = {Vector4f(-halfWidth, 0, 0, 0), Vector4f(-halfWidth, height, 0, 0),
                                                     Vector4f(halfWidth, height, 0, 0), Vector4f(halfWidth, 0, 0, 0)};
                        const Vector3f normal = m_Heightmap->NormalAtPoint(u, v);
                        for (int j = 0; j < nv; ++j)
                        {
                            positions[size_t(h + j)] = position;
                            uv0[size_t(h + j)] = geometry->uvs[size_t(j)];
                            // A prototype mesh in this mode may have more than four vertices; the
                            // others get no offset and stay at the foot.
                            tangents[size_t(h + j)] = j < 4 ? corners[j] : Vector4f(0, 0, 0, 0);
                            normals[size_t(h + j)] = normal;
                        }
                    }
                    else
                    {
                        const float r3 = m_Random.NextFloat();
                        const float angle = r3 * 3.14159265358979f;
                        // A quaternion holds the half angle, so an angle in [0, pi) covers the
                        // full turn: r3 0.25 turns the object by 90 degrees about the vertical
                        // axis.
                        const Quaternionf rotation(0.0f, std::sin(angle), 0.0f, std::cos(angle));
                        const float width = prototype.minWidth * (1 - t) + prototype.maxWidth * t;
                        const float height = prototype.minHeight * (1 - t) + prototype.maxHeight * t;
                        Matrix4x4f M;
                        // Width scales both x and z, so the footprint keeps its proportions.
                        M.SetTRS(position, rotation, Vector3f(width, height, width));
                        // Waving grass is lit like the ground beneath it, while vertex-lit meshes
                        // keep their own normals, turned with the object.
                        const Vector3f terrainNormal =
                            mode == kDetailWavingGrass ? m_Heightmap->NormalAtPoint(u, v) : Vector3f(0, 1, 0);
                        for (int j = 0; j < nv; ++j)
                        {
                            positions[size_t(h + j)] = M.MultiplyPoint3(geometry->vertices[size_t(j)]);
                            uv0[size_t(h + j)] = geometry->uvs[size_t(j)];
                            if (mode == kDetailWavingGrass)
                                normals[size_t(h + j)] = terrainNormal;
                            else
                                normals[size_t(h + j)] = RotateVectorByQuat(
                                    rotation, size_t(j) < geometry->normals.size() ? geometry->normals[size_t(j)]
                                                                                  : Vector3f(0, 1, 0));
                        }
                    }
                    for (int m = 0; m < ni; ++m)
                        triangles[size_t(l + m)] = uint16_t(h + geometry->indices[size_t(m)]);
                    h += nv;
                    l += ni;
                }
            }
    }
    // Fewer objects than reserved may have been placed; without the cut, zeroed vertices at the
    // origin would stretch the bounds.
    positions.resize(size_t(h));
    normals.resize(size_t(h));
    colors.resize(size_t(h));
    uv0.resize(size_t(h));
    uv1.resize(size_t(h));
    triangles.resize(size_t(l));
    mesh.Clear(true);
    mesh.SetVertices(positions.data(), uint32_t(h));
    mesh.SetNormals(normals.data(), uint32_t(h));
    mesh.SetColors(colors.data(), uint32_t(h));
    mesh.SetUv(0, uv0.data(), uint32_t(h));
    mesh.SetUv(1, uv1.data(), uint32_t(h));
    if (mode == kDetailBillboard)
    {
        tangents.resize(size_t(h));
        mesh.SetTangents(tangents.data(), uint32_t(h));
    }
    mesh.SetIndices(0, triangles, kMeshTopologyTriangles);
    mesh.RecalculateBounds();
    if (mode == kDetailBillboard)
    {
        // The recalculated bounds enclose only the feet of the billboards, so they are enlarged
        // here, after RecalculateBounds, which would overwrite the result.
        AABB bounds = mesh.GetBounds();
        // With a largest half width of 0.75 and height of 2, a is 2 and b is 1. The sides grow by
        // 2, enough for a quad turned or tilted any way; raising centre and extent by 1 each keeps
        // the bottom and lifts the top by 2.
        const float a = std::max(largestHalfWidth, largestHeight), b = largestHeight * 0.5f;
        Vector3f center = bounds.GetCenter(), extent = bounds.GetExtent();
        extent.x += a;
        extent.y += b;
        extent.z += a;
        center.y += b;
        mesh.SetBounds(AABB(center, extent));
    }
}

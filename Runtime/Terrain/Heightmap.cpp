// Heightmap: sampling, normals, the patch hierarchy's errors, ranges and boxes, the stored-layout check.
#include "Runtime/Terrain/Heightmap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainObjects.h"
#include "Runtime/Terrain/TerrainPatchRenderer.h"

namespace
{

// The finite test is there for infinity, which would pass the comparison; NaN fails either way.
bool FinitePositive(float v) { return std::isfinite(v) && v > 0.0f; }
} // namespace

// Returns an empty string when the layout is consistent, otherwise a description of the first
// mismatch. The order matters: the level count is checked first because the shift below and
// PatchCount both rely on it.
std::string Heightmap::CheckStoredLayout() const
{
    if (m_Levels < 0 || m_Levels > kMaximumLevels)
        return "heightmap levels " + std::to_string(m_Levels) + " outside 0 to " + std::to_string(kMaximumLevels);
    // Each level doubles the patches per side, and one more sample closes the far edge: 16-sample
    // patches with 3 levels want 128 + 1 = 129 samples.
    const int side = (kPatchSize << m_Levels) + 1;
    if (m_Width != side || m_Height != side)
        return "heightmap of " + std::to_string(m_Width) + " x " + std::to_string(m_Height) + " samples with " +
               std::to_string(m_Levels) + " levels (wants " + std::to_string(side) + " x " + std::to_string(side) +
               ")";
    if (m_Heights.size() != size_t(m_Width) * size_t(m_Height))
        return std::to_string(m_Heights.size()) + " heights for " + std::to_string(m_Width) + " x " +
               std::to_string(m_Height) + " samples";
    const size_t patches = size_t(PatchCount());
    if (m_PrecomputedError.size() != patches)
        return std::to_string(m_PrecomputedError.size()) + " patch errors for " + std::to_string(patches) + " patches";
    if (m_MinMaxPatchHeights.size() != 2 * patches)
        return std::to_string(m_MinMaxPatchHeights.size()) + " patch heights for " + std::to_string(patches) +
               " patches";
    // The height scale may be zero or negative, since only the horizontal spacings are used as
    // divisors without a check.
    if (!FinitePositive(m_Scale.x) || !FinitePositive(m_Scale.z) || !std::isfinite(m_Scale.y))
        return "heightmap scale is not finite and positive";
    return std::string();
}

// The scale is left as it was.
void Heightmap::Clear()
{
    m_Heights.clear();
    m_PrecomputedError.clear();
    m_MinMaxPatchHeights.clear();
    m_Width = m_Height = m_Levels = 0;
}

// Takes the samples without checking their number against the sizes; CheckStoredLayout is the
// separate test for that.
void Heightmap::SetSamples(int width, int height, int levels, const Vector3f& scale, std::vector<int16_t> samples)
{
    m_Width = width;
    m_Height = height;
    m_Levels = levels;
    m_Scale = TerrainVector3{scale.x, scale.y, scale.z};
    m_Heights = std::move(samples);
    // PatchCount shifts by the level count, so a count out of range gets no patches instead of an
    // invalid shift.
    const int patches = levels >= 0 && levels <= kMaximumLevels ? PatchCount() : 0;
    // Infinity marks a patch as not yet measured. MeasureMarkedPatches looks for it and replaces
    // it, and until then the height ranges stay at zero.
    m_PrecomputedError.assign(size_t(patches), kTerrainInfinity);
    m_MinMaxPatchHeights.assign(size_t(patches) * 2, 0.0f);
}

float Heightmap::SampleClamped(int x, int z) const
{
    // Without samples the upper clamp bound would be -1, below the lower one, which std::clamp
    // does not allow.
    if (m_Heights.empty())
        return 0.0f;
    x = std::clamp(x, 0, m_Width - 1);
    z = std::clamp(z, 0, m_Height - 1);
    return float(RawSample(x, z));
}

float Heightmap::HeightAtSample(int x, int z) const { return SampleClamped(x, z) * (m_Scale.y / kHeightRange); }

// Interpolates on the triangle containing the point, not bilinearly. Each cell is split along the
// diagonal from (0,0) to (1,1). The coordinates run from 0 to 1 across the map; at 1 the next
// sample lies past the edge and is clamped back.
float Heightmap::HeightAtPoint(float u, float v) const
{
    const float fx = float(m_Width - 1) * u, fz = float(m_Height - 1) * v;
    const int ix = int(fx), iz = int(fz);
    const float a = fx - float(ix), b = fz - float(iz);
    const float h00 = HeightAtSample(ix, iz);
    const float h11 = HeightAtSample(ix + 1, iz + 1);
    if (a > b)
    {
        const float h10 = HeightAtSample(ix + 1, iz);
        // With h00 = 0, h10 = 4, h11 = 6, a = 0.75 and b = 0.25 this gives 0 + 3 + 0.5 = 3.5.
        return h00 + a * (h10 - h00) + b * (h11 - h10);
    }
    const float h01 = HeightAtSample(ix, iz + 1);
    return h00 + a * (h11 - h01) + b * (h01 - h00);
}

namespace
{
template <class HeightOf>
Vector3f SobelNormal(int x, int z, const Vector3f& scale, const HeightOf& h)
{
    const float dx = (h(x + 1, z - 1) + 2.0f * h(x + 1, z) + h(x + 1, z + 1)) -
                     (h(x - 1, z - 1) + 2.0f * h(x - 1, z) + h(x - 1, z + 1));
    const float dz = (h(x - 1, z + 1) + 2.0f * h(x, z + 1) + h(x + 1, z + 1)) -
                     (h(x - 1, z - 1) + 2.0f * h(x, z - 1) + h(x + 1, z - 1));
    // The weights on each side add up to 4 and the two sides lie two samples apart, so a slope of
    // 1 gives a difference of 8 per unit of spacing, matching the 8 in y. Flat ground gives
    // (0,1,0), and a rise of 1 per unit along x gives (-8,8,0), which is 45 degrees. The length is
    // at least 8, so the division below cannot hit zero.
    const Vector3f n(-dx / scale.x, 8.0f, -dz / scale.z);
    return n / Magnitude(n);
}
} // namespace

// On the map's border the outer samples repeat the edge, so the slope across it comes from one
// side only and appears flatter than inside.
Vector3f Heightmap::NormalAtSample(int x, int z) const
{
    return SobelNormal(x, z, GetScale(), [this](int i, int k) { return HeightAtSample(i, k); });
}

// Reads neighbouring terrains beyond the border, so that normals on a shared edge take in the
// slope on both sides.
Vector3f Heightmap::NormalAcrossBorders(int x, int z, const TerrainPatchRenderer* renderer) const
{
    return SobelNormal(x, z, GetScale(), [this, renderer](int i, int k) { return HeightAcrossBorders(i, k, renderer); });
}

float Heightmap::HeightAcrossBorders(int x, int z, const TerrainPatchRenderer* renderer) const
{
    if (renderer == nullptr)
        return HeightAtSample(x, z);
    const Heightmap* map = this;
    const TerrainPatchRenderer* current = renderer;
    // Moves on to the neighbour only if it has a heightmap; otherwise the position stays and the
    // coordinate is later clamped to the current map's edge.
    auto step = [&](TerrainPatchRenderer::Side side) -> const Heightmap* {
        const TerrainPatchRenderer* next = current->GetNeighbor(side);
        const Heightmap* heights = next != nullptr ? next->ResolveHeightmap() : nullptr;
        if (heights != nullptr)
            current = next;
        return heights;
    };
    if (x < 0)
    {
        if (const Heightmap* left = step(TerrainPatchRenderer::kLeft))
        {
            map = left;
            // Adjoining maps share their border samples, so sample 0 here is the last one on the
            // left. With 129 samples there, x = -1 becomes 127, not 128.
            x += left->m_Width - 1;
        }
    }
    else if (x >= map->m_Width)
    {
        const int width = map->m_Width;
        if (const Heightmap* right = step(TerrainPatchRenderer::kRight))
        {
            map = right;
            // The same shared border on the other side: with a width of 129, x = 129 becomes 1,
            // because 128 is the neighbour's sample 0.
            x = x + 1 - width;
        }
    }
    // The z step starts from the map reached by the x step, so a corner sample is found through
    // the left or right neighbour's own bottom or top neighbour.
    if (z < 0)
    {
        if (const Heightmap* bottom = step(TerrainPatchRenderer::kBottom))
        {
            map = bottom;
            z += bottom->m_Height - 1;
        }
    }
    else if (z >= map->m_Height)
    {
        const int height = map->m_Height;
        if (const Heightmap* top = step(TerrainPatchRenderer::kTop))
        {
            map = top;
            z = z + 1 - height;
        }
    }
    return map->HeightAtSample(x, z);
}

// Blends the four surrounding sample normals bilinearly and normalises again, since a blend of
// unit vectors is generally shorter than one.
Vector3f Heightmap::NormalAtPoint(float u, float v) const
{
    const float fx = float(m_Width - 1) * u, fz = float(m_Height - 1) * v;
    const int ix = int(fx), iz = int(fz);
    const float a = fx - float(ix), b = fz - float(iz);
    const Vector3f A = NormalAtSample(ix, iz), B = NormalAtSample(ix + 1, iz);
    const Vector3f C = NormalAtSample(ix, iz + 1), D = NormalAtSample(ix + 1, iz + 1);
    const Vector3f blend = (D * a + C * (1.0f - a)) * b + (B * a + A * (1.0f - a)) * (1.0f - b);
    const float length = Magnitude(blend);
    return length > 0.0f ? blend / length : blend;
}

// The horizontal scales are sample spacings and are multiplied by the number of gaps, while the
// vertical scale already is the full height: 129 samples spaced 2 apart span 256.
Vector3f Heightmap::GetSize() const
{
    return Vector3f(m_Scale.x * float(m_Width - 1), m_Scale.y, m_Scale.z * float(m_Height - 1));
}

// Adds up a quadtree from the finest level to the single patch on top; 2 levels give 16 + 4 + 1 =
// 21.
int Heightmap::PatchCount() const
{
    int count = 0;
    for (int level = 0; level <= m_Levels; ++level)
        count += 1 << (2 * (m_Levels - level));
    return count;
}

// Slots run from the finest level to the coarsest, row by row within each. With 2 levels, patch
// (1,1) of level 1 comes after the 16 finest ones: 1 + 1 * 2 + 16 = 19.
int Heightmap::PatchSlotOf(int levels, int px, int pz, int level)
{
    int finer = 0;
    for (int i = 0; i < level; ++i)
        finer += 1 << (2 * (levels - i));
    return px + pz * (1 << (levels - level)) + finer;
}

void Heightmap::ReadPatchGrid(int px, int pz, int level, float* grid) const
{
    const float toWorld = m_Scale.y / kHeightRange;
    const int step = 1 << level;
    for (int i = 0; i < kPatchVertices; ++i)
        for (int j = 0; j < kPatchVertices; ++j)
        {
            // Samples are stored with z running fastest, so the index is x * height + z.
            // Multiplying the whole index by the step scales both coordinates at once: at level 1,
            // vertex (1,3) of patch (0,0) reads 2 * height + 6, which is sample (2,6).
            const size_t entry = (size_t(px * kPatchSize + i) * size_t(m_Height) + size_t(pz * kPatchSize + j)) *
                                 size_t(step);
            grid[i * kPatchVertices + j] = entry < m_Heights.size() ? float(m_Heights[entry]) * toWorld : 0.0f;
        }
}

float Heightmap::PatchGridHeight(const float* g, float s, float t)
{
    // The coordinates are in seventeenths, so the last of the 17 vertices lies at 16/17, not at 1.
    // The clamps below keep both corners inside the grid there and beyond.
    const float S = 17.0f * s, T = 17.0f * t;
    const int i = int(S), j = int(T);
    const int i1 = std::min(i + 1, 16), j1 = std::min(j + 1, 16);
    const int ic = std::min(i, 16), jc = std::min(j, 16);
    const float fs = S - float(i), ft = T - float(j);
    return (1.0f - ft) * ((1.0f - fs) * g[ic * 17 + jc] + fs * g[i1 * 17 + jc]) +
           ft * ((1.0f - fs) * g[ic * 17 + j1] + fs * g[i1 * 17 + j1]);
}

// The error is the largest height difference between the full-resolution samples and this level's
// interpolated grid. Level 0 uses every sample and so has none.
float Heightmap::MeasurePatchError(int px, int pz, int level) const
{
    if (level == 0)
        return 0.0f;
    std::vector<float> grid(kPatchVertices * kPatchVertices);
    ReadPatchGrid(px, pz, level, grid.data());
    const int step = 1 << level;
    const int samples = kPatchSize * step;
    // Turns a sample offset into PatchGridHeight's coordinates. At level 1 the step is 2, so
    // offset 3 gives 3/34, which becomes 1.5 there: halfway between coarse vertices 1 and 2.
    const float e = 1.0f / float(17 * step);
    float worst = 0.0f;
    for (int i = 0; i <= samples; ++i)
        for (int j = 0; j <= samples; ++j)
        {
            const float fine = HeightAtSample(px * samples + i, pz * samples + j);
            const float coarse = PatchGridHeight(grid.data(), e * float(i), e * float(j));
            worst = std::max(worst, std::fabs(fine - coarse));
        }
    return worst;
}

// The range covers the vertices of this level's own grid and is stored as a fraction of the height
// scale, which PatchBox multiplies back in.
void Heightmap::MeasurePatchRange(int px, int pz, int level)
{
    std::vector<float> grid(kPatchVertices * kPatchVertices);
    ReadPatchGrid(px, pz, level, grid.data());
    float lowest = kTerrainInfinity, highest = -kTerrainInfinity;
    for (float h : grid)
    {
        lowest = std::min(lowest, h);
        highest = std::max(highest, h);
    }
    const size_t slot = size_t(PatchSlot(px, pz, level));
    if (2 * slot + 1 >= m_MinMaxPatchHeights.size())
        return;
    // With a zero scale the heights are zero as well, so dividing by 1 stores zeros instead of
    // NaN.
    const float scale = m_Scale.y != 0.0f ? m_Scale.y : 1.0f;
    m_MinMaxPatchHeights[2 * slot] = lowest / scale;
    m_MinMaxPatchHeights[2 * slot + 1] = highest / scale;
}

// A patch still marked for measuring returns infinity here.
float Heightmap::StoredPatchError(int px, int pz, int level) const
{
    const size_t slot = size_t(PatchSlot(px, pz, level));
    return slot < m_PrecomputedError.size() ? m_PrecomputedError[slot] : 0.0f;
}

// The box is in terrain space. With 16-sample patches spaced 2 apart, patch 1 of level 1 covers 32
// samples and runs from 64 to 128 in x, so its centre is 96 and its extent 32.
AABB Heightmap::PatchBox(int px, int pz, int level) const
{
    const float n = float(kPatchSize << level);
    const size_t slot = size_t(PatchSlot(px, pz, level));
    const float lowest = 2 * slot + 1 < m_MinMaxPatchHeights.size() ? m_MinMaxPatchHeights[2 * slot] : 0.0f;
    const float highest = 2 * slot + 1 < m_MinMaxPatchHeights.size() ? m_MinMaxPatchHeights[2 * slot + 1] : 0.0f;
    const Vector3f low(float(px) * n * m_Scale.x, lowest * m_Scale.y, float(pz) * n * m_Scale.z);
    const Vector3f high(float(px + 1) * n * m_Scale.x, highest * m_Scale.y, float(pz + 1) * n * m_Scale.z);
    return AABB((low + high) * 0.5f, (high - low) * 0.5f);
}

// Measures only the patches whose error is infinity and returns their slots in the list, whose
// earlier content is discarded.
void Heightmap::MeasureMarkedPatches(std::vector<int>& changed)
{
    changed.clear();
    for (int level = 0; level <= m_Levels; ++level)
    {
        const int side = PatchesPerSide(level);
        for (int pz = 0; pz < side; ++pz)
            for (int px = 0; px < side; ++px)
            {
                const size_t slot = size_t(PatchSlot(px, pz, level));
                if (slot >= m_PrecomputedError.size() || m_PrecomputedError[slot] != kTerrainInfinity)
                    continue;
                // Storing the finite error also removes the mark, so a second call skips this
                // patch.
                m_PrecomputedError[slot] = MeasurePatchError(px, pz, level);
                MeasurePatchRange(px, pz, level);
                changed.push_back(int(slot));
            }
    }
}

void Heightmap::MeasureAllPatches()
{
    // Marks each patch so that the call below measures them all; the list of slots is not needed
    // here.
    std::fill(m_PrecomputedError.begin(), m_PrecomputedError.end(), kTerrainInfinity);
    std::vector<int> changed;
    MeasureMarkedPatches(changed);
}

// The geometry half of the particle renderer: the on-screen size limit, the per-draw constants, the quad
// writers of the four quad modes (written in view space, drawn with identity view and world matrices), and
// mesh particles (written in simulation space, drawn with the system's model matrix).
//
// Rules kept: a mesh-particle batch that the next particle would take past 65536 vertices ends before it. Billboards
// have a writer of their own (`WriteBillboards`): the sines and cosines of 64 particles first, then with SSE2 four
// particles a register, 16 stores a particle; its vertices are bit for bit the scalar writer's, which remains for
// builds without SSE2.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexData.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
// Picks the billboard path at build time: with it WriteBillboards goes through BillboardLanes,
// without it through the scalar loop. A change to the vertex arithmetic has to be made in both to
// keep their results equal.
#define VORNA_PARTICLES_SSE 1
#endif

// World-space distance between the two lower corners of the camera's viewport, both unprojected at
// the far distance. DrawGeometry turns it into the on-screen size limit: under perspective the
// visible width shrinks linearly towards the eye, so this one width and the far distance give it
// at each depth.
float FarPlaneViewportWidth(const Camera& camera)
{
    const Rectf rect = camera.GetScreenViewportRect();
    const float far = camera.GetFar();
    const Vector3f a = camera.ScreenToWorldPoint(Vector3f(rect.x, rect.y, far));
    const Vector3f b = camera.ScreenToWorldPoint(Vector3f(rect.x + rect.width, rect.y, far));
    return Magnitude(b - a);
}

namespace
{
// Mixed with a particle's seed to pick its mesh, so the pick is a function of the seed alone and
// needs no storage in the particle buffer.
constexpr uint32_t kMeshRandomOffset = 0xBC524E5Fu;
// 16-bit indices address vertices 0 to 65535, hence 65536 vertices at most for particles that
// share a batch.
constexpr uint32_t kMaxMeshBatchVertices = 65536;
// A threshold for stopping, not a hard cap: the particle that crosses it stays in the batch. With
// a mesh of 36 indices, 888 particles give 31968, one more is still admitted, and the batch closes
// at 32004.
constexpr uint32_t kMaxMeshBatchIndices = 31999;

Vector3f Rotate(const Matrix4x4f& m, const Vector3f& v) { return m.MultiplyVector3(v); }

// The strict comparison keeps the division away from zero lengths, and a NaN length also fails it,
// so the result is then the zero vector. Callers have to cope with a zero direction.
Vector3f UnitOrZero(const Vector3f& v, float limit)
{
    const float m = Magnitude(v);
    return m > limit ? v / m : Vector3f(0, 0, 0);
}

// The uv rectangle of sheet frame k: u0, u1, bottom v, top v.
void SheetRect(const ParticleRenderParams& params, uint32_t k, float out[4])
{
    // Frames run left to right and then down from the top row, while v grows upwards, hence the
    // subtraction from 1. On a 4 by 2 sheet, k = 5 is column 1, row 1: u 0.25 to 0.5, v 0 to 0.5.
    // The row isn't wrapped, so a k past the last frame gives v below 0.
    const uint32_t column = k % uint32_t(params.tilesX), row = k / uint32_t(params.tilesX);
    out[0] = float(column) * params.invTilesX;
    out[1] = out[0] + params.invTilesX;
    out[2] = 1.0f - params.invTilesY - float(row) * params.invTilesY;
    out[3] = out[2] + params.invTilesY;
}

// A particle's sheet frame k and the next one, as SheetRect gives them, and the blend between the two.
inline float SheetFrames(const ParticleRenderParams& params, float frame, float a[4], float b[4])
{
    // The frame value is a fraction of the whole sheet. On 4 by 4 tiles, 0.4 becomes 6.4: frame 6,
    // next frame 7, blend about 0.4.
    const float f = frame * float(params.tilesX) * float(params.tilesY);
    // Converting a negative or NaN float to an unsigned integer is undefined, so both take frame 0
    // through the failed comparison.
    const uint32_t k = f > 0.0f ? uint32_t(f) : 0u;
    SheetRect(params, k, a);
    // The successor of the last frame isn't wrapped here. On 4 by 4 tiles frame 15 is followed by
    // k = 16, at v -0.25 to 0, which under repeat addressing covers the same texels as frame 0.
    SheetRect(params, k + 1, b);
    return f - float(k);
}

// The uv (frame k) and tangent (frame k + 1, then the blend between them) of a particle's four corners
// for its sheet position: corners 0..3 are (u0, top), (u1, top), (u1, bottom), (u0, bottom).
inline void SheetFrameCorners(const ParticleRenderParams& params, float frame, float uv[4][2], float tangent[4][3])
{
    float a[4], b[4];
    const float blend = SheetFrames(params, frame, a, b);
    // Indices into SheetRect's output: 0 and 1 are the left and right u, 3 is the top v and 2 the
    // bottom v. BillboardLanes::Write holds the same two tables, and both must agree on the corner
    // order.
    const int u[4] = {0, 1, 1, 0}, w[4] = {3, 3, 2, 2};
    for (int c = 0; c < 4; ++c)
    {
        uv[c][0] = a[u[c]];
        uv[c][1] = a[w[c]];
        tangent[c][0] = b[u[c]];
        tangent[c][1] = b[w[c]];
        tangent[c][2] = blend;
    }
}

// The bent normal terms: R (f d) = d.x R (f, 0, 0) + d.y R (0, f, 0) + d.z R (0, 0, f), columns precomputed
// once per draw.
struct NormalBasis
{
    explicit NormalBasis(const ParticleRenderParams& params)
        : flat(params.flatNormal), x(Rotate(params.inverseView, Vector3f(params.normalBend, 0, 0))),
          y(Rotate(params.inverseView, Vector3f(0, params.normalBend, 0))),
          z(Rotate(params.inverseView, Vector3f(0, 0, params.normalBend)))
    {
    }
    // Gives the same sum as rotating the scaled direction by the matrix, for three scaled
    // additions a corner. Nothing is normalised here: the length comes out as 1 only because
    // DrawGeometry scales flatNormal and normalBend by the sine and cosine of one angle.
    Vector3f At(const Vector3f& d) const { return flat + x * d.x + y * d.y + z * d.z; }
    Vector3f flat, x, y, z;
};

inline void WriteSheetCoordinates(const ParticleRenderParams& params, const ParticleRenderData& data, uint64_t i,
                                  ParticleQuadVertex* out);

// Writes one particle's four corners with uv, tangent, colour and normal.
inline void WriteCorners(const ParticleRenderParams& params, const NormalBasis& normals,
                         const ParticleRenderData& data, uint64_t i, const Vector3f corners[4],
                         const Vector3f directions[4], ParticleQuadVertex* out)
{
    const ColorRGBA32 color = data.colors[i];
    for (int c = 0; c < 4; ++c)
    {
        ParticleQuadVertex& v = out[c];
        v.position = corners[c];
        v.normal = normals.At(directions[c]);
        v.color = color;
    }
    WriteSheetCoordinates(params, data, i, out);
}

// The uv and tangent channels of one particle's corners: the whole texture, or its sheet frame and the next.
inline void WriteSheetCoordinates(const ParticleRenderParams& params, const ParticleRenderData& data, uint64_t i,
                                  ParticleQuadVertex* out)
{
    static const float kWhole[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    // A null frames array is the signal for no sheet. The tangent then repeats the uv with a blend
    // of 0, so both frames of the pair are the whole texture.
    if (data.frames == nullptr)
    {
        for (int c = 0; c < 4; ++c)
        {
            ParticleQuadVertex& v = out[c];
            v.uv[0] = v.tangent[0] = kWhole[c][0];
            v.uv[1] = v.tangent[1] = kWhole[c][1];
            v.tangent[2] = v.tangent[3] = 0.0f;
        }
        return;
    }
    float uv[4][2], tangent[4][3];
    SheetFrameCorners(params, data.frames[i], uv, tangent);
    for (int c = 0; c < 4; ++c)
    {
        ParticleQuadVertex& v = out[c];
        v.uv[0] = uv[c][0];
        v.uv[1] = uv[c][1];
        v.tangent[0] = tangent[c][0];
        v.tangent[1] = tangent[c][1];
        v.tangent[2] = tangent[c][2];
        v.tangent[3] = 0.0f;
    }
}

#if defined(VORNA_PARTICLES_SSE)
// BillboardLanes stores at byte offsets 0, 16 and 32, across member boundaries. A member moved or
// padded would receive another member's words without any error, so the layout is pinned here.
static_assert(offsetof(ParticleQuadVertex, normal) == 12 && offsetof(ParticleQuadVertex, color) == 24 &&
                  offsetof(ParticleQuadVertex, uv) == 28 && offsetof(ParticleQuadVertex, tangent) == 36,
              "the billboard lanes store a vertex as 13 consecutive words");

// Billboards four particles at a time, one particle in each lane of a register: each lane does the scalar
// writer's arithmetic on its particle, in the same order (a product and a sum per step, no fused forms), so
// every number comes out with the same bits (a NaN stays a NaN, but which of two NaN operands an addition
// passes on follows the compiler's operand order, in the scalar writer as here). A corner's rows (position, normal, colour, uv, tangent of the four particles) are
// then turned into vertex order: three 16-byte stores and the last tangent word a vertex.
template <bool kSheet>
struct BillboardLanes
{
    // Spreads each per-draw constant over all four lanes once, so Write only loads them. The
    // basis's z column is left out because a billboard's corner directions have no z part.
    BillboardLanes(const ParticleRenderParams& params, const Matrix4x4f& modelView, const NormalBasis& basis)
        : sheet(params)
    {
        // The matrix is stored by columns: elements 0 to 2 are the x column, 4 to 6 the y column,
        // 8 to 10 the z column and 12 to 14 the translation. The fourth row isn't needed for an
        // affine transform.
        const float* m = modelView.GetPtr();
        for (int k = 0; k < 3; ++k)
        {
            column0[k] = _mm_set1_ps(m[k]);
            column1[k] = _mm_set1_ps(m[4 + k]);
            column2[k] = _mm_set1_ps(m[8 + k]);
            column3[k] = _mm_set1_ps(m[12 + k]);
        }
        maxOrtho = _mm_set1_ps(params.maxOrthoSize);
        maxPerspective = _mm_set1_ps(params.maxPerspectiveSize);
        flat[0] = _mm_set1_ps(basis.flat.x);
        flat[1] = _mm_set1_ps(basis.flat.y);
        flat[2] = _mm_set1_ps(basis.flat.z);
        bendX[0] = _mm_set1_ps(basis.x.x);
        bendX[1] = _mm_set1_ps(basis.x.y);
        bendX[2] = _mm_set1_ps(basis.x.z);
        bendY[0] = _mm_set1_ps(basis.y.x);
        bendY[1] = _mm_set1_ps(basis.y.y);
        bendY[2] = _mm_set1_ps(basis.y.z);
        // Without a sheet every particle's corner c has the whole texture's u, and (v, u, v, 0) after it.
        static const float kWhole[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int c = 0; c < 4; ++c)
        {
            wholeU[c] = _mm_set1_ps(kWhole[c][0]);
            // _mm_setr_ps puts its first argument at the lowest address, so this register is
            // already in vertex order: uv v, tangent x, tangent y, tangent z. It's identical for
            // all particles, which is why Write stores it without a transpose.
            wholeLast[c] = _mm_setr_ps(kWhole[c][1], kWhole[c][0], kWhole[c][1], 0.0f);
        }
    }

    // Four particles' sixteen vertices (particle p's corner c at out[4 p + c]).
    void Write(const Vector3f* position, const float* size, const ColorRGBA32* color, const float* frame,
               const float* sines, const float* cosines, ParticleQuadVertex* out) const
    {
        // Turns four position structs into one register per component. Lane p belongs to particle
        // p from here until the transposes below.
        const __m128 x = _mm_setr_ps(position[0].x, position[1].x, position[2].x, position[3].x);
        const __m128 y = _mm_setr_ps(position[0].y, position[1].y, position[2].y, position[3].y);
        const __m128 z = _mm_setr_ps(position[0].z, position[1].z, position[2].z, position[3].z);
        __m128 P[3];
        for (int k = 0; k < 3; ++k)
            P[k] = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(column0[k], x), _mm_mul_ps(column1[k], y)),
                                         _mm_mul_ps(column2[k], z)),
                              column3[k]);
        // std::min(limit, size) is size < limit ? size : limit, which is minps with the size first.
        const __m128 h =
            _mm_mul_ps(_mm_min_ps(_mm_loadu_ps(size), _mm_add_ps(maxOrtho, _mm_mul_ps(maxPerspective, P[2]))),
                       _mm_set1_ps(0.5f));
        // These are aligned loads, so the caller must pass pointers on a 16-byte boundary.
        // WriteBillboards does so by aligning its arrays and advancing in steps of four floats.
        // Sizes and colours come from the particle arrays and use unaligned loads.
        const __m128 sn = _mm_load_ps(sines), cs = _mm_load_ps(cosines);
        // Corner c's x direction; its y direction is corner c + 1's x direction.
        const __m128 d[4] = {_mm_sub_ps(sn, cs), _mm_add_ps(sn, cs), _mm_sub_ps(cs, sn),
                             _mm_sub_ps(_mm_xor_ps(sn, _mm_set1_ps(-0.0f)), cs)};
        // The four packed colours travel as float lanes only so they can join the transpose. They
        // are moved but never computed with, so their bits stay intact.
        const __m128 colors = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(color)));
        // Stored by value first and particle second, so row k loads as one register holding that
        // value for all four particles. The arrays are filled and read only when kSheet is set.
        alignas(16) float a[4][4], b[4][4], blend[4];
        if (kSheet)
        {
            for (int p = 0; p < 4; ++p)
            {
                float ap[4], bp[4];
                blend[p] = SheetFrames(sheet, frame[p], ap, bp);
                for (int k = 0; k < 4; ++k)
                {
                    a[k][p] = ap[k];
                    b[k][p] = bp[k];
                }
            }
        }
        static const int kColumn[4] = {0, 1, 1, 0}, kRow[4] = {3, 3, 2, 2};
        for (int c = 0; c < 4; ++c)
        {
            // The mask wraps corner 3 back to corner 0. The y directions are the x directions
            // shifted by one corner because neighbouring corners are a quarter turn apart.
            const __m128 dx = d[c], dy = d[(c + 1) & 3];
            __m128 r0 = _mm_add_ps(P[0], _mm_mul_ps(dx, h));
            __m128 r1 = _mm_add_ps(P[1], _mm_mul_ps(dy, h));
            // All corners share the centre's depth, since a billboard lies parallel to the view
            // plane.
            __m128 r2 = P[2];
            __m128 r3 = _mm_add_ps(_mm_add_ps(flat[0], _mm_mul_ps(bendX[0], dx)), _mm_mul_ps(bendY[0], dy));
            __m128 q0 = _mm_add_ps(_mm_add_ps(flat[1], _mm_mul_ps(bendX[1], dx)), _mm_mul_ps(bendY[1], dy));
            __m128 q1 = _mm_add_ps(_mm_add_ps(flat[2], _mm_mul_ps(bendX[2], dx)), _mm_mul_ps(bendY[2], dy));
            __m128 q2 = colors;
            __m128 q3 = kSheet ? _mm_load_ps(a[kColumn[c]]) : wholeU[c];
            // Before this, a register holds one component of four particles; after it, one
            // particle's position x, y, z and normal x. The second transpose gives normal y,
            // normal z, colour and u in the same way.
            _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
            _MM_TRANSPOSE4_PS(q0, q1, q2, q3);
            __m128 l0 = wholeLast[c], l1 = wholeLast[c], l2 = wholeLast[c], l3 = wholeLast[c];
            if (kSheet)
            {
                // Rows in the order of vertex words 8 to 11: the current frame's v, the next
                // frame's u and v, and the blend. The transpose then yields one such group per
                // particle.
                l0 = _mm_load_ps(a[kRow[c]]);
                l1 = _mm_load_ps(b[kColumn[c]]);
                l2 = _mm_load_ps(b[kRow[c]]);
                l3 = _mm_load_ps(blend);
                _MM_TRANSPOSE4_PS(l0, l1, l2, l3);
            }
            const __m128 first[4] = {r0, r1, r2, r3}, second[4] = {q0, q1, q2, q3}, last[4] = {l0, l1, l2, l3};
            for (int p = 0; p < 4; ++p)
            {
                // Words 0-3 (position, normal x), 4-7 (normal y z, colour, u), 8-11 (v, tangent x y z), 12.
                char* v = reinterpret_cast<char*>(out + 4 * p + c);
                // Unaligned stores are needed: a vertex is 52 bytes, so successive vertices can't
                // all start on a 16-byte boundary.
                _mm_storeu_ps(reinterpret_cast<float*>(v), first[p]);
                _mm_storeu_ps(reinterpret_cast<float*>(v + 16), second[p]);
                _mm_storeu_ps(reinterpret_cast<float*>(v + 32), last[p]);
                // The thirteenth word, which the three 16-byte stores don't reach. Without this
                // the vertex would keep whatever the output memory held there.
                out[4 * p + c].tangent[3] = 0.0f;
            }
        }
    }

    // Held by reference, so the params given to the constructor must outlive this object.
    // WriteBillboards passes its own local copy.
    const ParticleRenderParams& sheet;
    __m128 column0[3], column1[3], column2[3], column3[3];
    __m128 maxOrtho, maxPerspective;
    __m128 flat[3], bendX[3], bendY[3];
    __m128 wholeU[4], wholeLast[4];
};
#endif

// The commonest mode on its own: the per-draw constants and the array pointers held in locals (the vertex
// stores could otherwise alias them, and every particle would reload them), the sheet test made once per
// call, and each corner written straight into the vertices (with SSE2, four particles at a time by
// BillboardLanes). The arithmetic, and its order, is that of the other writers, so the vertices come out bit
// for bit the same.
template <bool kSheet>
void WriteBillboards(const ParticleRenderParams& params, const Matrix4x4f& modelView, const ParticleBuffer& buffer,
                     const ParticleRenderData& data, ParticleQuadVertex* __restrict out, uint64_t first,
                     uint64_t count)
{
    const NormalBasis basis(params);
    const Vector3f* __restrict positions = buffer.position.data();
    const float* __restrict rotations = buffer.rotation.data();
    const float* __restrict sizes = data.sizes;
    const ColorRGBA32* __restrict colors = data.colors;
    const float* __restrict frames = data.frames;
    const ParticleRenderParams sheet = params;
    // The sines and cosines of a block of particles first, then the block's vertices: a call inside the
    // vertex loop would make every constant above be reloaded from the stack after it (no vector register
    // survives a call), which cost more than the stores.
    constexpr uint64_t kBlock = 64;
    // The alignment serves the aligned loads in BillboardLanes::Write, and the block size, being a
    // multiple of four, leaves room for the padding of the last group.
    alignas(16) float sines[kBlock], cosines[kBlock];
#if defined(VORNA_PARTICLES_SSE)
    const BillboardLanes<kSheet> lanes(sheet, modelView, basis);
#else
    static const float kWhole[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const float* m = modelView.GetPtr();
    const float m0 = m[0], m1 = m[1], m2 = m[2], m4 = m[4], m5 = m[5], m6 = m[6];
    const float m8 = m[8], m9 = m[9], m10 = m[10], m12 = m[12], m13 = m[13], m14 = m[14];
    const float maxOrtho = params.maxOrthoSize, maxPerspective = params.maxPerspectiveSize;
    const float fx = basis.flat.x, fy = basis.flat.y, fz = basis.flat.z;
    const float xx = basis.x.x, xy = basis.x.y, xz = basis.x.z;
    const float yx = basis.y.x, yy = basis.y.y, yz = basis.y.z;
#endif
    // With 150 particles the blocks hold 64, 64 and 22. Input arrays are indexed from the start of
    // the buffer, but out starts at particle first, which is why the vertex offset is 4 * (i -
    // first).
    for (uint64_t blockStart = first; blockStart < first + count; blockStart += kBlock)
    {
        const uint64_t blockEnd = std::min(first + count, blockStart + kBlock);
        for (uint64_t i = blockStart; i < blockEnd; ++i)
        {
            sines[i - blockStart] = std::sin(rotations[i]);
            cosines[i - blockStart] = std::cos(rotations[i]);
        }
#if defined(VORNA_PARTICLES_SSE)
        const uint64_t n = blockEnd - blockStart;
        // Write reads four sines and cosines at a time, so the rest of the last group gets defined
        // values. For n = 22, entries 22 and 23 are zeroed; a full block needs none.
        for (uint64_t j = n; j < ((n + 3) & ~uint64_t(3)); ++j)
            sines[j] = cosines[j] = 0.0f;
        uint64_t j = 0;
        for (; j + 4 <= n; j += 4)
        {
            const uint64_t i = blockStart + j;
            // The frames pointer is null without a sheet, and adding an offset to it is avoided;
            // Write doesn't read it in that case.
            lanes.Write(positions + i, sizes + i, colors + i, kSheet ? frames + i : nullptr, sines + j, cosines + j,
                        out + 4 * (i - first));
        }
        if (j < n)
        {
            // The last one to three particles: their inputs copied out, the missing lanes repeating the last
            // particle, and only their own vertices kept.
            const uint64_t i = blockStart + j, left = n - j;
            Vector3f tailPositions[4];
            float tailSizes[4], tailFrames[4] = {};
            ColorRGBA32 tailColors[4];
            for (uint64_t p = 0; p < 4; ++p)
            {
                // With two particles left, the four lanes take i, i + 1, i + 1 and i + 1. Reading
                // i + 2 and i + 3 instead could run past the end of the particle arrays.
                const uint64_t k = i + std::min(p, left - 1);
                tailPositions[p] = positions[k];
                tailSizes[p] = sizes[k];
                tailColors[p] = colors[k];
                if (kSheet)
                    tailFrames[p] = frames[k];
            }
            // A full group makes sixteen vertices, more than the output has room for at the tail.
            // They go here first, and because a particle's four vertices are consecutive, the
            // first 4 * left are exactly the ones to copy.
            ParticleQuadVertex tail[16];
            lanes.Write(tailPositions, tailSizes, tailColors, tailFrames, sines + j, cosines + j, tail);
            std::memcpy(out + 4 * (i - first), tail, sizeof(ParticleQuadVertex) * 4 * left);
        }
#else
        for (uint64_t i = blockStart; i < blockEnd; ++i)
        {
            const Vector3f& position = positions[i];
            const float Px = m0 * position.x + m4 * position.y + m8 * position.z + m12;
            const float Py = m1 * position.x + m5 * position.y + m9 * position.z + m13;
            const float Pz = m2 * position.x + m6 * position.y + m10 * position.z + m14;
            // Points in front of the camera have a negative view-space z, and the perspective
            // factor is negative too, so the limit grows with distance. Half the capped size is
            // the quad's half side.
            const float h = std::min(maxOrtho + maxPerspective * Pz, sizes[i]) * 0.5f;
            const float sn = sines[i - blockStart], cs = cosines[i - blockStart];
            // At rotation 0 the sine is 0 and the cosine 1, giving (-1, 1), (1, 1), (1, -1) and
            // (-1, -1): clockwise from the top left, matching the uv order. A positive angle turns
            // the quad clockwise. Each direction has length sqrt(2), which puts the sides at
            // distance h from the centre.
            const float dx[4] = {sn - cs, sn + cs, cs - sn, -sn - cs};
            const float dy[4] = {sn + cs, cs - sn, -sn - cs, sn - cs};
            const ColorRGBA32 color = colors[i];
            ParticleQuadVertex* __restrict v = out + 4 * (i - first);
            float uv[4][2], tangent[4][3];
            if (kSheet)
                SheetFrameCorners(sheet, frames[i], uv, tangent);
            for (int c = 0; c < 4; ++c)
            {
                ParticleQuadVertex corner;
                corner.position = Vector3f(Px + dx[c] * h, Py + dy[c] * h, Pz);
                corner.normal = Vector3f(fx + xx * dx[c] + yx * dy[c], fy + xy * dx[c] + yy * dy[c],
                                         fz + xz * dx[c] + yz * dy[c]);
                corner.color = color;
                if (kSheet)
                {
                    corner.uv[0] = uv[c][0];
                    corner.uv[1] = uv[c][1];
                    corner.tangent[0] = tangent[c][0];
                    corner.tangent[1] = tangent[c][1];
                    corner.tangent[2] = tangent[c][2];
                }
                else
                {
                    corner.uv[0] = corner.tangent[0] = kWhole[c][0];
                    corner.uv[1] = corner.tangent[1] = kWhole[c][1];
                    corner.tangent[2] = 0.0f;
                }
                corner.tangent[3] = 0.0f;
                v[c] = corner;
            }
        }
#endif
    }
}

// Views of one mesh's vertex channels and index list for the length of a DrawMeshes call. Nothing
// here is owned, so the mesh and the renderer's index arrays must stay unchanged until the
// vertices are written. Channels other than position may have null data.
struct MeshSource
{
    uint32_t vertexCount = 0;
    StrideIterator position, normal, tangent, color, uv;
    const GrowableArray<uint16_t>* indices = nullptr;
};

// The stride counts bytes, hence the arithmetic on a byte pointer. The channel must have data;
// callers test the optional ones first.
const float* FloatsAt(const StrideIterator& it, uint32_t v)
{
    return reinterpret_cast<const float*>(static_cast<const uint8_t*>(it.data) + size_t(it.stride) * v);
}
} // namespace

// Writes 4 * count vertices to out, with particle first at out[0]. Plain billboards take the
// specialised writer, chosen once per call by whether frames exist, and the other quad modes share
// the loop below. A mode outside the quad range writes nothing, which relies on the quad modes
// being consecutive enumerators.
void ParticleSystemRenderer::WriteQuads(const ParticleRenderParams& params, const Matrix4x4f& modelView,
                                        const ParticleBuffer& buffer, const ParticleRenderData& data,
                                        ParticleQuadVertex* out, uint64_t first, uint64_t count, int renderMode)
{
    if (renderMode < kParticleRenderBillboard || renderMode > kParticleRenderVerticalBillboard)
        return;
    if (renderMode == kParticleRenderBillboard)
    {
        if (data.frames == nullptr)
            WriteBillboards<false>(params, modelView, buffer, data, out, first, count);
        else
            WriteBillboards<true>(params, modelView, buffer, data, out, first, count);
        return;
    }
    const ParticleSystemRenderer& renderer = *params.renderer;
    const NormalBasis normals(params);
    for (uint64_t i = first; i < first + count; ++i)
    {
        // Everything below works in view space, where the eye is the origin. The stretched mode
        // depends on that for its cross product.
        const Vector3f P = modelView.MultiplyPoint3(buffer.position[i]);
        const float s = data.sizes[i];
        // The same size cap as in WriteBillboards, with the operands in the same order so the
        // results match.
        const float h = std::min(params.maxOrthoSize + params.maxPerspectiveSize * P.z, s) * 0.5f;
        const float rho = buffer.rotation[i];
        Vector3f corners[4], directions[4];
        switch (renderMode)
        {
        case kParticleRenderStretch:
        {
            // The particle's own and animated velocities are summed in simulation space and then
            // rotated into view space. params.cameraVelocity is already in view space, so the two
            // can be subtracted.
            const Vector3f v = Rotate(modelView, buffer.velocity[i] + buffer.animatedVelocity[i]) -
                               params.cameraVelocity * renderer.m_CameraVelocityScale;
            // These values stand for a particle that hardly moves: head and tail coincide, so the
            // quad has no area and nothing is visible. It also keeps the division by the speed
            // below away from zero.
            Vector3f T = P, w(1, 0, 0);
            const float v2 = SqrMagnitude(v);
            if (v2 > 1e-5f)
            {
                // L is multiplied by the velocity, so the streak's length is speed *
                // m_VelocityScale + size * m_LengthScale. With speed 4, size 0.5 and scales 0.1
                // and 2, L is 0.35 and the length 1.4. The size used here is uncapped: the
                // on-screen limit narrows a streak but doesn't shorten it.
                const float L = renderer.m_VelocityScale + renderer.m_LengthScale * s / std::sqrt(v2);
                T = P - v * L;
                // The cross product is perpendicular to both lines from the eye, to the head and
                // to the tail, so the quad's width turns towards the viewer. Only its x and y are
                // kept. A streak pointing straight at the eye gives zero, and w then collapses the
                // quad instead of becoming NaN.
                const Vector3f across = -Cross(P, T);
                const float m = std::sqrt(across.x * across.x + across.y * across.y);
                w = m > 0.0f ? Vector3f(across.x / m, across.y / m, 0.0f) : Vector3f(0, 0, 0);
            }
            // Order is head, tail, tail, head, so u runs from the head to the tail and v across
            // the width.
            corners[0] = P + w * h;
            corners[1] = T + w * h;
            corners[2] = T - w * h;
            corners[3] = P - w * h;
            directions[0] = directions[1] = w;
            directions[2] = directions[3] = -w;
            break;
        }
        default:
        {
            // The extra 45 degrees make the directions point at corners instead of edges. They
            // have unit length when up and right are perpendicular units, so h is half the
            // diagonal here: size 2 puts the corners 1 from the centre. This differs from
            // billboards, whose directions are sqrt(2) long.
            const float r = rho + 0.7853982f;
            const Vector3f a = params.up * std::sin(r) + params.right * std::cos(r);
            const Vector3f b = params.up * std::cos(r) - params.right * std::sin(r);
            directions[0] = a;
            directions[1] = b;
            directions[2] = -a;
            directions[3] = -b;
            for (int c = 0; c < 4; ++c)
                corners[c] = P + directions[c] * h;
            break;
        }
        }
        WriteCorners(params, normals, data, i, corners, directions, out + 4 * (i - first));
    }
}

// Fills the per-draw constants, then hands mesh mode to DrawMeshes or writes quads in chunks
// through the dynamic vertex buffer. With a target, the quads of all particles go there and
// nothing is drawn, so it must have room for four vertices per particle. Without a current camera
// or particles it does nothing.
void ParticleSystemRenderer::DrawGeometry(const Matrix4x4f& view, const Matrix4x4f& model, ParticleBuffer& buffer,
                                          const ParticleRenderData& data, ParticleSystem& system,
                                          const VertexChannelBindings& channels, ParticleQuadVertex* target)
{
    const uint64_t n = buffer.GetCount();
    const Camera* camera = GetRenderManager().GetCurrentCamera();
    if (camera == nullptr || n == 0)
        return;
    ParticleRenderParams params;
    params.view = view;
    params.renderer = this;
    const float W = FarPlaneViewportWidth(*camera);
    // Just one of the two limit terms is set, and the writers add them as ortho + perspective * z.
    // With a far width of 100, a far distance of 100 and m_MaxParticleSize 0.5, the perspective
    // term is -0.5, so at z = -10 a particle is capped at 5, half of the 10 units visible there.
    if (camera->GetOrthographic())
        params.maxOrthoSize = W * m_MaxParticleSize;
    else
        params.maxPerspectiveSize = -(W * m_MaxParticleSize) / camera->GetFar();
    // Both counts are divisors here and in SheetRect, so they must not be zero.
    system.GetNumTiles(params.tilesX, params.tilesY);
    params.tileCount = float(params.tilesX * params.tilesY);
    params.invTilesX = 1.0f / float(params.tilesX);
    params.invTilesY = 1.0f / float(params.tilesY);
    params.usesSheet = data.frames != nullptr;
    params.cameraVelocity = Rotate(view, camera->GetVelocity());
    if (m_RenderMode == kParticleRenderVerticalBillboard)
    {
        const Vector3f a = Rotate(view, Vector3f(0, 0, 1));
        const Vector3f r = UnitOrZero(Cross(Vector3f(0, 1, 0), a), 1e-5f);
        params.right = Rotate(view, r);
        params.up = Rotate(view, Vector3f(0, 1, 0));
    }
    else
    {
        // The world's negative x and positive z axes seen in view space, so horizontal billboards
        // lie flat in the world's xz plane. Billboards and stretched quads don't read these two
        // vectors.
        params.right = Rotate(view, Vector3f(-1, 0, 0));
        params.up = Rotate(view, Vector3f(0, 0, 1));
    }
    // Must come before the normal terms: flatNormal below and the columns of NormalBasis in the
    // writers are rotated by this matrix.
    Matrix4x4f::InvertAffine(view, params.inverseView);
    // Maps a setting of 0 to 1 onto 0 to 90 degrees. At 1 the normals are all flat, at 0 they
    // point fully outwards along the corner directions.
    const float theta = m_NormalDirection * 1.5707964f;
    Vector3f flat(0, 0, 1);
    if (m_RenderMode == kParticleRenderHorizontalBillboard || m_RenderMode == kParticleRenderVerticalBillboard)
        flat = Rotate(view, UnitOrZero(Cross(params.right, params.up), 1e-5f));
    params.flatNormal = Rotate(params.inverseView, flat * std::sin(theta));
    // The 0.7071 cancels the sqrt(2) length of billboard corner directions. At a setting of 0.5
    // the flat part is 0.7071 and the bend 0.5, which times 1.4142 is 0.7071 again, so the normal
    // has length 1.
    params.normalBend = std::cos(theta) * (m_RenderMode == kParticleRenderBillboard ? 0.70710677f : 1.0f);

    if (m_RenderMode == kParticleRenderMesh)
    {
        DrawMeshes(view, model, buffer, data, channels);
        return;
    }
    if (m_RenderMode < kParticleRenderBillboard || m_RenderMode > kParticleRenderMesh)
        return;
    Matrix4x4f modelView;
    MultiplyAffineMatrices(view, model, modelView);
    if (target != nullptr)
    {
        WriteQuads(params, modelView, buffer, data, target, 0, n, m_RenderMode);
        return;
    }
    GfxDevice& device = GetGfxDevice();
    // Each pass acquires, fills, releases and draws one chunk. WriteQuads gets the chunk's first
    // particle and writes from the start of the mapped memory.
    for (uint64_t first = 0; first < n; first += kMaxParticlesPerChunk)
    {
        const uint64_t batch = std::min(kMaxParticlesPerChunk, n - first);
        DynamicVBO& vbo = device.GetDynamicVBO();
        void* vertices = nullptr;
        // A failed acquire ends the draw: earlier chunks have been drawn, the remaining particles
        // are left out. The view matrix is the caller's at this point, since each pass restores
        // it.
        if (!vbo.AcquireChunk(kQuadChannels, uint32_t(4 * batch), 0, kPrimitiveQuads, &vertices, nullptr) ||
            vertices == nullptr)
            return;
        WriteQuads(params, modelView, buffer, data, static_cast<ParticleQuadVertex*>(vertices), first, batch,
                   m_RenderMode);
        vbo.ReleaseChunk(uint32_t(4 * batch), 0);
        // The vertices already include the view transform, so the device must not apply it again.
        // The world matrix isn't set here and has to be identity for the same reason.
        device.SetViewMatrix(IdentityMatrix4x4f().GetPtr());
        vbo.DrawChunk(channels);
        // Restored straight after the draw, so later draws see the camera's view again.
        device.SetViewMatrix(view.GetPtr());
    }
}

// Gathers the usable meshes, picks one per particle, then builds batches of transformed copies and
// draws each with one call. Vertices are written in simulation space, so unlike the quads they
// need the real view and model matrices on the device.
void ParticleSystemRenderer::DrawMeshes(const Matrix4x4f& view, const Matrix4x4f& model, const ParticleBuffer& buffer,
                                        const ParticleRenderData& data, const VertexChannelBindings& channels)
{
    MeshSource meshes[kMaxMeshes];
    int m = 0;
    // Stops at the first unusable slot, so m counts an unbroken run from slot 0. A mesh behind an
    // empty slot isn't used.
    for (; m < kMaxMeshes; ++m)
    {
        Mesh* mesh = m_CachedMeshes[m];
        if (mesh == nullptr || m_MeshIndices[m].empty() || mesh->GetVertexCount() == 0)
            break;
        MeshSource& source = meshes[m];
        source.vertexCount = mesh->GetVertexCount();
        source.position = mesh->GetChannelIterator(kShaderChannelVertex);
        source.normal = mesh->GetChannelIterator(kShaderChannelNormal);
        source.tangent = mesh->GetChannelIterator(kShaderChannelTangent);
        source.color = mesh->GetChannelIterator(kShaderChannelColor);
        source.uv = mesh->GetChannelIterator(kShaderChannelTexCoord0);
        source.indices = &m_MeshIndices[m];
        // Leaves before m is incremented, so a mesh without positions isn't counted and its
        // half-filled entry is never read.
        if (source.position.data == nullptr)
            break;
    }
    if (m == 0)
        return;
    // Asking for tangents brings the normals along. The mask built here and the order of the
    // writes below describe the same vertex: 24 bytes for position, colour and uv, 36 with a
    // normal, 52 with a tangent as well. Both must change together.
    const bool withNormal = (channels.sourceMask & (kVertexChannelMaskNormal | kVertexChannelMaskTangent)) != 0;
    const bool withTangent = (channels.sourceMask & kVertexChannelMaskTangent) != 0;
    uint32_t mask = kVertexChannelMaskVertex | kVertexChannelMaskColor | kVertexChannelMaskTexCoord0;
    if (withNormal)
        mask |= kVertexChannelMaskNormal;
    if (withTangent)
        mask |= kVertexChannelMaskTangent;
    const uint64_t n = buffer.GetCount();
    // Chosen once up front, because the batch sizing, its step back and the vertex writing must
    // all see the same mesh for a particle.
    std::vector<int> choice(static_cast<size_t>(n));
    const float share = 1.0f / float(m);
    for (uint64_t i = 0; i < n; ++i)
    {
        const float r = ParticleRandom01(buffer.randomSeed[i], kMeshRandomOffset);
        int j = 0;
        // Splits 0 to 1 into m equal shares. With three meshes, r = 0.5 fails the first share (up
        // to 0.333) and stops in the second. A value on a border goes to the lower index, and the
        // last mesh takes whatever rounding leaves over.
        while (j + 1 < m && !(float(j) * share <= r && r <= float(j + 1) * share))
            ++j;
        choice[size_t(i)] = j;
    }
    GfxDevice& device = GetGfxDevice();
    uint64_t next = 0;
    while (next < n)
    {
        uint64_t end = next;
        uint32_t vertexTotal = 0, indexTotal = 0;
        // The totals are tested before a particle is added, so a batch always gets at least one
        // and either total can overshoot by one particle's mesh.
        while (end < n && vertexTotal < kMaxMeshBatchVertices && indexTotal <= kMaxMeshBatchIndices)
        {
            const MeshSource& source = meshes[choice[size_t(end)]];
            vertexTotal += source.vertexCount;
            indexTotal += uint32_t(source.indices->size());
            ++end;
        }
        // The last particle added may take the batch past what 16-bit indices reach: it starts the next one.
        if (vertexTotal > kMaxMeshBatchVertices && end - next > 1)
        {
            // Taking back one particle is enough, as the total was below the limit before it was
            // added. With 5000 vertices a mesh, the fourteenth makes 70000 and is returned,
            // leaving 13 and 65000. A particle alone in its batch is kept, so the outer loop
            // always advances.
            --end;
            const MeshSource& source = meshes[choice[size_t(end)]];
            vertexTotal -= source.vertexCount;
            indexTotal -= uint32_t(source.indices->size());
        }
        DynamicVBO& vbo = device.GetDynamicVBO();
        void* vertexMemory = nullptr;
        uint16_t* indexMemory = nullptr;
        // As with the quads, failure drops this batch and the ones after it.
        if (!vbo.AcquireChunk(mask, vertexTotal, indexTotal, kPrimitiveTriangles, &vertexMemory, &indexMemory) ||
            vertexMemory == nullptr || indexMemory == nullptr)
            return;
        uint8_t* cursor = static_cast<uint8_t*>(vertexMemory);
        uint32_t written = 0, indicesWritten = 0;
        for (uint64_t i = next; i < end; ++i)
        {
            const MeshSource& source = meshes[choice[size_t(i)]];
            // Particles without a stored axis turn around y, and an axis too short to normalise
            // falls back to y as well.
            Vector3f axis = buffer.HasRotationAxis() ? buffer.rotationAxis[i] : Vector3f(0, 1, 0);
            const float length = Magnitude(axis);
            axis = length > 1e-5f ? axis / length : Vector3f(0, 1, 0);
            // A quaternion takes half the angle: a quarter turn about y gives (0, 0.7071, 0,
            // 0.7071).
            const float half = buffer.rotation[i] * 0.5f;
            const float sh = std::sin(half);
            Matrix4x4f R;
            R.SetTR(buffer.position[i], Quaternionf(axis.x * sh, axis.y * sh, axis.z * sh, std::cos(half)));
            // S carries the size and moves positions; R stays unscaled for normals and tangents,
            // which keep their length. Only the 3 by 3 part is scaled, so the particle's position
            // isn't. As the scale is uniform, normals need no separate inverse transpose.
            Matrix4x4f S = R;
            const float s = data.sizes[i];
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 3; ++column)
                    S.Get(row, column) *= s;
            const ColorRGBA32 pc = data.colors[i];
            for (uint32_t v = 0; v < source.vertexCount; ++v)
            {
                const float* p = FloatsAt(source.position, v);
                const Vector3f position = S.MultiplyPoint3(Vector3f(p[0], p[1], p[2]));
                std::memcpy(cursor, &position, 12);
                cursor += 12;
                if (withNormal)
                {
                    // A mesh without normals still has to fill the slot, or the channels after it
                    // would shift.
                    Vector3f normal(0, 0, 0);
                    if (source.normal.data != nullptr)
                    {
                        const float* q = FloatsAt(source.normal, v);
                        normal = R.MultiplyVector3(Vector3f(q[0], q[1], q[2]));
                    }
                    std::memcpy(cursor, &normal, 12);
                    cursor += 12;
                }
                // White is the neutral factor, so a mesh without colours shows the particle's
                // colour unchanged.
                ColorRGBA32 mc(255, 255, 255, 255);
                if (source.color.data != nullptr)
                    std::memcpy(&mc, static_cast<const uint8_t*>(source.color.data) + size_t(source.color.stride) * v,
                                4);
                // Multiplies two bytes as fractions of 255 without a division. The b + 1 makes 255
                // an exact identity: a * 256 >> 8 is a. For example, 200 and 128 give 25800 >> 8 =
                // 100, rounded down.
                auto mul = [](int a, int b) { return uint8_t((a * (b + 1)) >> 8); };
                const ColorRGBA32 color(mul(pc.r, mc.r), mul(pc.g, mc.g), mul(pc.b, mc.b), mul(pc.a, mc.a));
                std::memcpy(cursor, &color, 4);
                cursor += 4;
                float uv[2] = {0.0f, 0.0f};
                if (source.uv.data != nullptr)
                    std::memcpy(uv, FloatsAt(source.uv, v), 8);
                std::memcpy(cursor, uv, 8);
                cursor += 8;
                if (withTangent)
                {
                    float t[4] = {0, 0, 0, 0};
                    if (source.tangent.data != nullptr)
                    {
                        const float* q = FloatsAt(source.tangent, v);
                        const Vector3f turned = R.MultiplyVector3(Vector3f(q[0], q[1], q[2]));
                        t[0] = turned.x;
                        t[1] = turned.y;
                        t[2] = turned.z;
                        // The fourth component is a handedness sign rather than part of the
                        // direction, so it's copied without rotation.
                        t[3] = q[3];
                    }
                    std::memcpy(cursor, t, 16);
                    cursor += 16;
                }
            }
            // Mesh indices count from the mesh's own first vertex, so each copy is shifted by the
            // vertices written before it: index 5 in the second copy of a 24-vertex mesh becomes
            // 29. The batch limit keeps the sum within 16 bits.
            for (uint16_t index : *source.indices)
                indexMemory[indicesWritten++] = uint16_t(index + written);
            // Advanced only after the indices are copied, since they need the count from before
            // this particle.
            written += source.vertexCount;
        }
        vbo.ReleaseChunk(written, indicesWritten);
        // Set for each batch before its draw. The view already equals the caller's, but the model
        // matrix stays on the device as world matrix when this returns.
        device.SetViewMatrix(view.GetPtr());
        device.SetWorldMatrix(model.GetPtr());
        vbo.DrawChunk(channels);
        // When a particle was handed back above, end already points at it, so it opens the next
        // batch.
        next = end;
    }
}

// Vector and scalar forms of the vertex-transform, sprite-vertex and skinning kernels.
#include "Runtime/Math/VertexKernels.h"

#include <cstring>

#include "Runtime/Math/Matrix4x4.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
// Switches on the Sse kernels and puts them in the main tables. Left undefined, it counts as 0 in
// the later #if tests and the scalar kernels fill those tables instead.
#define VORNA_MATH_SSE 1
#endif

namespace
{
typedef unsigned char Byte;

// memcpy allows any byte alignment and avoids reading the buffer through a float pointer.
inline void Load3(const Byte* p, float out[3]) { std::memcpy(out, p, 12); }

// ---- Scalar building blocks -------------------------------------------------------------------------
// Position: column 3 + column 0 x + column 1 y + column 2 z, summed in that order.
inline void ScalarPoint(const float* m, const float p[3], float out[3])
{
    // Elements 12 to 14 hold the translation. out must not overlap p, because every row still
    // reads all of p.
    for (int r = 0; r < 3; ++r)
        out[r] = m[12 + r] + m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2];
}

// Leaves out column 3, so translation has no effect on directions. Nothing renormalises, so a
// scaling matrix also scales the result.
inline void ScalarVector(const float* m, const float v[3], float out[3])
{
    for (int r = 0; r < 3; ++r)
        out[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2];
}

// Row picks the transformed channels: 0 position, 1 adds the normal, 2 adds the tangent. CopyWords
// is the number of 4-byte words copied unchanged between normal and tangent. Row 2 with 3 words
// writes 12 + 12 + 12 + 16 = 52 bytes per vertex, the figure TransformVerticesDestinationStride
// gives.
template <int Row, int CopyWords>
void ScalarTransformVertices(const void* sourceBegin, const void* sourceEnd, const void* copySource,
                             const Matrix4x4f& matrix, void* destination, int stride, const void* tangentSource)
{
    const float* m = matrix.m_Data;
    const Byte* src = static_cast<const Byte*>(sourceBegin);
    const Byte* end = static_cast<const Byte*>(sourceEnd);
    const Byte* copy = static_cast<const Byte*>(copySource);
    const Byte* tangent = static_cast<const Byte*>(tangentSource);
    Byte* dst = static_cast<Byte*>(destination);
    // The body runs before the end test, so the range must hold at least one vertex; an empty one
    // would still read and write once.
    do
    {
        float in[3], out[3];
        Load3(src, in);
        ScalarPoint(m, in, out);
        std::memcpy(dst, out, 12);
        dst += 12;
        if (Row >= 1)
        {
            // The normal is read straight after the position, whereas copied words and tangents
            // come through their own pointers, which advance by the same stride.
            Load3(src + 12, in);
            ScalarVector(m, in, out);
            std::memcpy(dst, out, 12);
            dst += 12;
        }
        // With no words to copy, copy is neither read nor advanced, so its value does not matter.
        // The same holds for tangent when Row is below 2.
        if (CopyWords > 0)
        {
            std::memcpy(dst, copy, CopyWords * 4);
            dst += CopyWords * 4;
        }
        if (Row == 2)
        {
            Load3(tangent, in);
            ScalarVector(m, in, out);
            std::memcpy(dst, out, 12);
            // The fourth tangent component is carried over bit for bit; the matrix does not touch
            // it.
            std::memcpy(dst + 12, tangent + 12, 4);
            dst += 16;
        }
        src += stride;
        if (CopyWords > 0)
            copy += stride;
        if (Row == 2)
            tangent += stride;
    } while (src < end);
}

template <int Member>
void ScalarTransformSpriteVertices(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f& matrix,
                                   void* destination, uint32_t color)
{
    const float* m = matrix.m_Data;
    // All vertices share one normal, the negated third matrix column, and one tangent, the first
    // column with w = -1. They are built once before the loop and keep whatever scale the matrix
    // has.
    const float normal[3] = {-m[8], -m[9], -m[10]};
    const float tangent[4] = {m[0], m[1], m[2], -1.0f};
    const Byte* src = static_cast<const Byte*>(sourceBegin);
    const Byte* end = static_cast<const Byte*>(sourceEnd);
    Byte* dst = static_cast<Byte*>(destination);
    do
    {
        float in[3], out[3];
        Load3(src, in);
        ScalarPoint(m, in, out);
        std::memcpy(dst, out, 12);
        dst += 12;
        if (Member >= 1)
        {
            std::memcpy(dst, normal, 12);
            dst += 12;
        }
        std::memcpy(dst, &color, 4);
        // A source vertex is 20 bytes: the position, then 8 bytes copied after the colour. Output
        // vertices take 24, 36 or 52 bytes for Member 0, 1 and 2, with the tangent last.
        std::memcpy(dst + 4, src + 12, 8);
        dst += 12;
        if (Member == 2)
        {
            std::memcpy(dst, tangent, 16);
            dst += 16;
        }
        src += 20;
    } while (src < end);
}

// Blended matrix: sum of weight_k * bones[index_k], element by element, summed in bone order.
template <int Bones>
inline void ScalarBlend(const Matrix4x4f* bones, const Byte* influence, float out[16])
{
    // A one-bone record holds just an index. There is no weight to read, so the bone matrix is
    // copied as it stands.
    if (Bones == 1)
    {
        int32_t index;
        std::memcpy(&index, influence, 4);
        std::memcpy(out, bones[index].m_Data, 64);
        return;
    }
    // The record stores all weights first, then all indices: for four bones, bytes 0 to 15 and 16
    // to 31. Weights are used as given, so a sum other than 1 scales the result.
    float weight[Bones];
    int32_t index[Bones];
    std::memcpy(weight, influence, sizeof(weight));
    std::memcpy(index, influence + sizeof(weight), sizeof(index));
    for (int e = 0; e < 16; ++e)
    {
        float sum = bones[index[0]].m_Data[e] * weight[0];
        // Keeps the order SseBlend uses; float addition is not associative, so another order could
        // change the low bits.
        for (int k = 1; k < Bones; ++k)
            sum = sum + bones[index[k]].m_Data[e] * weight[k];
        out[e] = sum;
    }
}

// Bytes per influence record: 4 for a lone index, otherwise a 4-byte weight and a 4-byte index per
// bone, so 16 for two bones and 32 for four.
template <int Bones>
constexpr int InfluenceSize()
{
    return Bones == 1 ? 4 : Bones * 8;
}

// Builds one blended matrix per vertex and applies it to every channel of that vertex. Channels is
// 0 for position, 1 with a normal and 2 with a tangent as well. As with the transform kernels, at
// least one vertex is required.
template <int Bones, int Channels>
void ScalarSkinVertices(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd, const void* influences,
                        void* destination)
{
    const Byte* src = static_cast<const Byte*>(sourceBegin);
    const Byte* end = static_cast<const Byte*>(sourceEnd);
    const Byte* influence = static_cast<const Byte*>(influences);
    Byte* dst = static_cast<Byte*>(destination);
    // Source and destination share this tightly packed layout, so one size advances both pointers.
    constexpr int vertexSize = Channels == 0 ? 12 : (Channels == 1 ? 24 : 40);
    do
    {
        float m[16];
        ScalarBlend<Bones>(bones, influence, m);
        float in[3], out[3];
        Load3(src, in);
        ScalarPoint(m, in, out);
        std::memcpy(dst, out, 12);
        if (Channels >= 1)
        {
            Load3(src + 12, in);
            ScalarVector(m, in, out);
            std::memcpy(dst + 12, out, 12);
        }
        if (Channels == 2)
        {
            Load3(src + 24, in);
            ScalarVector(m, in, out);
            std::memcpy(dst + 24, out, 12);
            std::memcpy(dst + 36, src + 36, 4);
        }
        src += vertexSize;
        dst += vertexSize;
        influence += InfluenceSize<Bones>();
    } while (src < end);
}

#if VORNA_MATH_SSE
// ---- SSE building blocks ----------------------------------------------------------------------------
struct VertexColumns
{
    // One matrix column per register, with the translation in c3.
    __m128 c0, c1, c2, c3;
};

// Unaligned loads, so the matrix may sit at any float address.
inline VertexColumns LoadColumns(const float* m)
{
    return VertexColumns{_mm_loadu_ps(m), _mm_loadu_ps(m + 4), _mm_loadu_ps(m + 8), _mm_loadu_ps(m + 12)};
}

// Loads only the 12 bytes of a point: nothing past it is read.
inline void Splat3(const Byte* p, __m128& x, __m128& y, __m128& z)
{
    float v[3];
    std::memcpy(v, p, 12);
    x = _mm_set1_ps(v[0]);
    y = _mm_set1_ps(v[1]);
    z = _mm_set1_ps(v[2]);
}

// Adds in the same order as ScalarPoint. Lane 3 receives the bottom-row sum, which is not part of
// the vertex and must be overwritten or left unstored.
inline __m128 SsePoint(const VertexColumns& m, const Byte* p)
{
    __m128 x, y, z;
    Splat3(p, x, y, z);
    __m128 r = _mm_add_ps(m.c3, _mm_mul_ps(m.c0, x));
    r = _mm_add_ps(r, _mm_mul_ps(m.c1, y));
    return _mm_add_ps(r, _mm_mul_ps(m.c2, z));
}

// As SsePoint but without c3, so directions ignore translation.
inline __m128 SseVector(const VertexColumns& m, const Byte* p)
{
    __m128 x, y, z;
    Splat3(p, x, y, z);
    __m128 r = _mm_mul_ps(m.c0, x);
    r = _mm_add_ps(r, _mm_mul_ps(m.c1, y));
    return _mm_add_ps(r, _mm_mul_ps(m.c2, z));
}

// Stores the three low lanes exactly.
inline void Store3(Byte* dst, __m128 v)
{
    // Writes lanes 0 and 1 together, then moves lane 2 down to write it alone, 12 bytes in all.
    _mm_storel_pi(reinterpret_cast<__m64*>(dst), v);
    _mm_store_ss(reinterpret_cast<float*>(dst + 8), _mm_movehl_ps(v, v));
}

// Intermediate vertices store whole vectors; the four bytes past the three lanes are overwritten by the
// next store. The last vertex stores exactly its own bytes.
inline void Store3Or4(Byte* dst, __m128 v, bool last)
{
    if (last)
        Store3(dst, v);
    else
        _mm_storeu_ps(reinterpret_cast<float*>(dst), v);
}

// Tangent: the transformed x, y, z with w copied from the source.
inline void StoreTangent(Byte* dst, __m128 v, const Byte* sourceTangent)
{
    float w;
    std::memcpy(&w, sourceTangent + 12, 4);
    Store3(dst, v);
    std::memcpy(dst + 12, &w, 4);
}

// Produces the layout of ScalarTransformVertices, but most three-float stores are 16 bytes wide.
// Fields must therefore be written in ascending order, so that each one covers the 4 bytes spilled
// by the one before.
template <int Row, int CopyWords>
void SseTransformVertices(const void* sourceBegin, const void* sourceEnd, const void* copySource,
                          const Matrix4x4f& matrix, void* destination, int stride, const void* tangentSource)
{
    const VertexColumns m = LoadColumns(matrix.m_Data);
    const Byte* src = static_cast<const Byte*>(sourceBegin);
    const Byte* end = static_cast<const Byte*>(sourceEnd);
    const Byte* copy = static_cast<const Byte*>(copySource);
    const Byte* tangent = static_cast<const Byte*>(tangentSource);
    Byte* dst = static_cast<Byte*>(destination);
    do
    {
        // Applies the loop's end test one step early. With stride 24 and a 48-byte range it is
        // false at offset 0 and true at offset 24.
        const bool last = src + stride >= end;
        // A position store may run 4 bytes into what follows only if something follows in this vertex
        // or a next vertex exists.
        Store3Or4(dst, SsePoint(m, src), last && Row == 0 && CopyWords == 0);
        dst += 12;
        if (Row >= 1)
        {
            // The normal ends the vertex only when no words are copied and no tangent follows;
            // only then must the last store be narrow.
            Store3Or4(dst, SseVector(m, src + 12), last && CopyWords == 0 && Row == 1);
            dst += 12;
        }
        if (CopyWords > 0)
        {
            // Copies the exact size, so this field needs no narrow form for the last vertex.
            std::memcpy(dst, copy, CopyWords * 4);
            dst += CopyWords * 4;
            copy += stride;
        }
        if (Row == 2)
        {
            StoreTangent(dst, SseVector(m, tangent), tangent);
            dst += 16;
            tangent += stride;
        }
        src += stride;
    } while (src < end);
}

template <int Member>
void SseTransformSpriteVertices(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f& matrix,
                                void* destination, uint32_t color)
{
    const VertexColumns m = LoadColumns(matrix.m_Data);
    const float* md = matrix.m_Data;
    // Constant for the whole batch, as in the scalar form.
    const float normal[3] = {-md[8], -md[9], -md[10]};
    const float tangent[4] = {md[0], md[1], md[2], -1.0f};
    const Byte* src = static_cast<const Byte*>(sourceBegin);
    const Byte* end = static_cast<const Byte*>(sourceEnd);
    Byte* dst = static_cast<Byte*>(destination);
    do
    {
        // Something always follows the position in this vertex, so the wide store is safe.
        _mm_storeu_ps(reinterpret_cast<float*>(dst), SsePoint(m, src));
        dst += 12;
        if (Member >= 1)
        {
            std::memcpy(dst, normal, 12);
            dst += 12;
        }
        // When there is no normal, the colour lands on the 4 bytes spilled by the wide position
        // store; otherwise the normal has already covered them.
        std::memcpy(dst, &color, 4);
        std::memcpy(dst + 4, src + 12, 8);
        dst += 12;
        if (Member == 2)
        {
            std::memcpy(dst, tangent, 16);
            dst += 16;
        }
        src += 20;
    } while (src < end);
}

template <int Bones>
inline VertexColumns SseBlend(const Matrix4x4f* bones, const Byte* influence)
{
    // The single bone's columns are loaded directly, with no multiplication.
    if (Bones == 1)
    {
        int32_t index;
        std::memcpy(&index, influence, 4);
        return LoadColumns(bones[index].m_Data);
    }
    float weight[Bones];
    int32_t index[Bones];
    std::memcpy(weight, influence, sizeof(weight));
    std::memcpy(index, influence + sizeof(weight), sizeof(index));
    const __m128 w0 = _mm_set1_ps(weight[0]);
    VertexColumns first = LoadColumns(bones[index[0]].m_Data);
    VertexColumns r{_mm_mul_ps(first.c0, w0), _mm_mul_ps(first.c1, w0), _mm_mul_ps(first.c2, w0), _mm_mul_ps(first.c3, w0)};
    // The first bone has set r, so the rest are added in index order, four matrix elements per
    // operation.
    for (int k = 1; k < Bones; ++k)
    {
        const __m128 w = _mm_set1_ps(weight[k]);
        const VertexColumns b = LoadColumns(bones[index[k]].m_Data);
        r.c0 = _mm_add_ps(r.c0, _mm_mul_ps(b.c0, w));
        r.c1 = _mm_add_ps(r.c1, _mm_mul_ps(b.c1, w));
        r.c2 = _mm_add_ps(r.c2, _mm_mul_ps(b.c2, w));
        r.c3 = _mm_add_ps(r.c3, _mm_mul_ps(b.c3, w));
    }
    return r;
}

template <int Bones>
inline void PrefetchInfluence(const Matrix4x4f* bones, const Byte* influence)
{
    // Skips the weights to reach the indices: 16 bytes in for four bones, none for one. The record
    // is really read, not just hinted at, so it must exist; the caller leaves this out for the
    // last vertex.
    int32_t index[Bones];
    std::memcpy(index, influence + (Bones == 1 ? 0 : Bones * 4), sizeof(index));
    for (int k = 0; k < Bones; ++k)
        _mm_prefetch(reinterpret_cast<const char*>(bones[index[k]].m_Data), _MM_HINT_T0);
}

// The destination must not be the source buffer. A wide position store would overwrite the start
// of the normal, or of the next position, before it is read.
template <int Bones, int Channels>
void SseSkinVertices(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd, const void* influences,
                     void* destination)
{
    const Byte* src = static_cast<const Byte*>(sourceBegin);
    const Byte* end = static_cast<const Byte*>(sourceEnd);
    const Byte* influence = static_cast<const Byte*>(influences);
    Byte* dst = static_cast<Byte*>(destination);
    constexpr int vertexSize = Channels == 0 ? 12 : (Channels == 1 ? 24 : 40);
    do
    {
        // Guards two things: the look-ahead into the next influence record and wide stores at the
        // end of the destination.
        const bool last = src + vertexSize >= end;
        const VertexColumns m = SseBlend<Bones>(bones, influence);
        // Start fetching the next vertex's bones while this one is finished.
        if (!last)
            PrefetchInfluence<Bones>(bones, influence + InfluenceSize<Bones>());
        // With a normal present, the spill falls inside this vertex and is replaced by the next
        // store, so even the last vertex can store wide.
        Store3Or4(dst, SsePoint(m, src), last && Channels == 0);
        if (Channels >= 1)
            Store3Or4(dst + 12, SseVector(m, src + 12), last && Channels == 1);
        if (Channels == 2)
            StoreTangent(dst + 24, SseVector(m, src + 24), src + 24);
        src += vertexSize;
        dst += vertexSize;
        influence += InfluenceSize<Bones>();
    } while (src < end);
}
#endif

// Lists the kernels for one Row value, with the column index equal to CopyWords, 0 to 5.
#define VORNA_TV_ROW(fn, row)                                                                                          \
    {                                                                                                                  \
        fn<row, 0>, fn<row, 1>, fn<row, 2>, fn<row, 3>, fn<row, 4>, fn<row, 5>                                         \
    }
// Lists the kernels for one bone count, with the column index equal to Channels.
#define VORNA_SKIN_ROW(fn, bones)                                                                                      \
    {                                                                                                                  \
        fn<bones, 0>, fn<bones, 1>, fn<bones, 2>                                                                       \
    }
} // namespace

namespace MathScalar
{
// Built on every target, so the scalar kernels stay reachable by name even where the main tables
// hold the Sse ones. The first index is Row and the second CopyWords.
const TransformVerticesKernel TransformVerticesKernelTable[3][6] = {VORNA_TV_ROW(ScalarTransformVertices, 0),
                                                                    VORNA_TV_ROW(ScalarTransformVertices, 1),
                                                                    VORNA_TV_ROW(ScalarTransformVertices, 2)};
const TransformSpriteVerticesKernel TransformSpriteVerticesKernelTable[3] = {
    ScalarTransformSpriteVertices<0>, ScalarTransformSpriteVertices<1>, ScalarTransformSpriteVertices<2>};
// Rows 0, 1 and 2 stand for 1, 2 and 4 bones, so a bone count cannot be used directly as the
// index.
const SkinVerticesKernel SkinVerticesKernelTable[3][3] = {VORNA_SKIN_ROW(ScalarSkinVertices, 1),
                                                          VORNA_SKIN_ROW(ScalarSkinVertices, 2),
                                                          VORNA_SKIN_ROW(ScalarSkinVertices, 4)};
} // namespace MathScalar

#if VORNA_MATH_SSE
// Same shape and index order as the scalar table, so one pair of indices picks matching kernels
// from both.
const TransformVerticesKernel TransformVerticesKernelTable[3][6] = {VORNA_TV_ROW(SseTransformVertices, 0),
                                                                    VORNA_TV_ROW(SseTransformVertices, 1),
                                                                    VORNA_TV_ROW(SseTransformVertices, 2)};
const TransformSpriteVerticesKernel TransformSpriteVerticesKernelTable[3] = {
    SseTransformSpriteVertices<0>, SseTransformSpriteVertices<1>, SseTransformSpriteVertices<2>};
const SkinVerticesKernel SkinVerticesKernelTable[3][3] = {
    VORNA_SKIN_ROW(SseSkinVertices, 1), VORNA_SKIN_ROW(SseSkinVertices, 2), VORNA_SKIN_ROW(SseSkinVertices, 4)};
#else
const TransformVerticesKernel TransformVerticesKernelTable[3][6] = {VORNA_TV_ROW(ScalarTransformVertices, 0),
                                                                    VORNA_TV_ROW(ScalarTransformVertices, 1),
                                                                    VORNA_TV_ROW(ScalarTransformVertices, 2)};
const TransformSpriteVerticesKernel TransformSpriteVerticesKernelTable[3] = {
    ScalarTransformSpriteVertices<0>, ScalarTransformSpriteVertices<1>, ScalarTransformSpriteVertices<2>};
const SkinVerticesKernel SkinVerticesKernelTable[3][3] = {VORNA_SKIN_ROW(ScalarSkinVertices, 1),
                                                          VORNA_SKIN_ROW(ScalarSkinVertices, 2),
                                                          VORNA_SKIN_ROW(ScalarSkinVertices, 4)};
#endif

#undef VORNA_TV_ROW
#undef VORNA_SKIN_ROW

// Bytes written per vertex by the kernel at the same table position. Row 1, column 2 gives 24 + 8
// = 32. row must be 0 to 2, unchecked.
int TransformVerticesDestinationStride(int row, int column)
{
    static const int kRowBytes[3] = {12, 24, 40};
    return kRowBytes[row] + column * 4;
}

TransformSpriteVerticesKernel SelectTransformSpriteVerticesKernel(uint32_t channelMask)
{
    // Only bits 1 and 5 are examined. A mask of 34 selects kernel 2 and 2 selects kernel 1, while
    // 32, a tangent without a normal, selects kernel 0.
    const bool normal = (channelMask & 2u) != 0;
    const bool tangent = (channelMask & 32u) != 0;
    if (normal && tangent)
        return TransformSpriteVerticesKernelTable[2];
    if (normal)
        return TransformSpriteVerticesKernelTable[1];
    return TransformSpriteVerticesKernelTable[0];
}

// Returns null for combinations with no kernel, so callers must test the result before calling it.
SkinVerticesKernel SelectSkinVerticesKernel(int bonesPerVertex, bool hasNormals, bool hasTangents)
{
    int boneRow;
    switch (bonesPerVertex)
    {
    case 1:
        boneRow = 0;
        break;
    case 2:
        boneRow = 1;
        break;
    case 4:
        boneRow = 2;
        break;
    // Any other count ends here, including 3, which has no kernel of its own.
    default:
        return nullptr;
    }
    // The tangent layout has a normal at byte 12, so tangents alone have no matching kernel.
    if (hasTangents && !hasNormals)
        return nullptr;
    // Four bones with normals and tangents reach row 2, column 2.
    const int channels = hasTangents ? 2 : (hasNormals ? 1 : 0);
    return SkinVerticesKernelTable[boneRow][channels];
}

// The vector kernels against their scalar forms, and the bytes they write.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "MathTestHelpers.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Math/VertexKernels.h"

namespace
{
// Fills output buffers before a kernel runs; a guard byte that no longer holds this value shows a
// write past the expected end.
const unsigned char kSentinel = 0xCD;

// Both forms evaluate the same sums in the same order; a fused multiply-add in either could move the last
// bit, which this relative tolerance allows.
::testing::AssertionResult FloatBytesNear(const unsigned char* a, const unsigned char* b, size_t bytes)
{
    // Compares whole 4-byte groups, so a size that is not a multiple of 4 would leave its last
    // bytes unchecked. The second buffer is the reference that sets the tolerance.
    for (size_t i = 0; i + 4 <= bytes; i += 4)
    {
        float fa, fb;
        std::memcpy(&fa, a + i, 4);
        std::memcpy(&fb, b + i, 4);
        // The allowance is about 1e-6 near zero and grows with the reference: at 100 it is about
        // 1e-4.
        const float tolerance = 1e-6f * (1.0f + std::fabs(fb));
        // Writing the test as a negated <= makes NaN count as a mismatch. Identical bits are then
        // accepted after all, so copied data that happens to decode as NaN or infinity still
        // passes when it was copied exactly.
        if (!(std::fabs(fa - fb) <= tolerance) && std::memcmp(a + i, b + i, 4) != 0)
            return ::testing::AssertionFailure() << "float at byte " << i << ": " << fa << " vs " << fb;
    }
    return ::testing::AssertionSuccess();
}

// The quaternion is normalized so that it is a rotation, and the scale may be negative, which
// mirrors. C++ leaves the evaluation order of the d(rng) arguments open, so one seed may give
// different matrices on different compilers; tests must not depend on particular elements.
Matrix4x4f RandomAffine(std::mt19937& rng)
{
    std::uniform_real_distribution<float> d(-2.0f, 2.0f);
    Matrix4x4f m;
    m.SetTRS(Vector3f(d(rng), d(rng), d(rng)), NormalizeSafe(Quaternionf(d(rng), d(rng), d(rng), d(rng))),
             Vector3f(d(rng), d(rng), d(rng)));
    return m;
}

// The last row is random too, so a product that assumed 0, 0, 0, 1 there would differ from one
// that computes it.
Matrix4x4f RandomFull(std::mt19937& rng)
{
    std::uniform_real_distribution<float> d(-3.0f, 3.0f);
    Matrix4x4f m;
    for (float& f : m.m_Data)
        f = d(rng);
    return m;
}

// Writes floats rather than arbitrary bytes, which keeps each 4-byte group a finite number that
// the kernels can transform and the comparison can measure. The size should be a multiple of 4; a
// remainder stays zero.
std::vector<unsigned char> RandomBytes(std::mt19937& rng, size_t size)
{
    std::uniform_real_distribution<float> d(-10.0f, 10.0f);
    std::vector<unsigned char> bytes(size);
    for (size_t i = 0; i + 4 <= size; i += 4)
    {
        const float f = d(rng);
        std::memcpy(bytes.data() + i, &f, 4);
    }
    return bytes;
}

// Copies the 12 bytes instead of casting the pointer, since p points into a raw byte buffer that
// holds no Vector3f object.
Vector3f ReadVector(const unsigned char* p)
{
    Vector3f v;
    std::memcpy(&v, p, 12);
    return v;
}
} // namespace

TEST(MatrixKernels, VectorFormEqualsScalarForm)
{
    std::mt19937 rng(1234);
    // An odd count leaves a remainder for any loop that handles two or four matrices per step.
    const int count = 37;
    std::vector<Matrix4x4f> a(count), b(count), vectorOut(count), scalarOut(count);
    for (int i = 0; i < count; ++i)
    {
        a[i] = RandomFull(rng);
        b[i] = RandomFull(rng);
    }
    const Matrix4x4f base = RandomAffine(rng);

    MultiplyMatrixArray4x4(a.data(), b.data(), vectorOut.data(), count);
    MathScalar::MultiplyMatrixArray4x4(a.data(), b.data(), scalarOut.data(), count);
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(FloatBytesNear(reinterpret_cast<unsigned char*>(&vectorOut[i]),
                                   reinterpret_cast<unsigned char*>(&scalarOut[i]), 64));

    MultiplyMatrixArrayWithBase4x4(&base, a.data(), b.data(), vectorOut.data(), count);
    MathScalar::MultiplyMatrixArrayWithBase4x4(&base, a.data(), b.data(), scalarOut.data(), count);
    for (int i = 0; i < count; ++i)
    {
        EXPECT_TRUE(FloatBytesNear(reinterpret_cast<unsigned char*>(&vectorOut[i]),
                                   reinterpret_cast<unsigned char*>(&scalarOut[i]), 64));
        // Fixes the order of the factors as base, a[i], b[i]. Comparing the two kernels with each
        // other would miss a mistake they share, so the product is built a third way, with an
        // absolute tolerance.
        Matrix4x4f expected = base;
        expected *= a[i];
        expected *= b[i];
        EXPECT_TRUE(MatricesNear(vectorOut[i], expected, 1e-4f));
    }

    // In place, as the skinned-mesh code calls it: out is the array a.
    std::vector<Matrix4x4f> inPlace = a;
    // With out equal to a, the kernel must have read everything it needs from element i before
    // storing element i.
    MultiplyMatrixArrayWithBase4x4(&base, inPlace.data(), b.data(), inPlace.data(), count);
    std::vector<Matrix4x4f> scalarInPlace = a;
    MathScalar::MultiplyMatrixArrayWithBase4x4(&base, scalarInPlace.data(), b.data(), scalarInPlace.data(), count);
    for (int i = 0; i < count; ++i)
    {
        // Exact bytes are required here, because the same form ran on the same inputs and aliasing
        // may not change a bit. vectorOut and scalarOut still hold the products with base from the
        // calls above.
        EXPECT_EQ(0, std::memcmp(&inPlace[i], &vectorOut[i], 64));
        EXPECT_EQ(0, std::memcmp(&scalarInPlace[i], &scalarOut[i], 64));
    }

    // Reading b element by element gives the same bytes, also into a or b themselves.
    for (int i = 0; i < count; ++i)
    {
        // intoA and intoB are separate copies that serve as both input and output. A kernel that
        // stored a column before it had finished reading the overwritten operand would spoil the
        // later columns.
        Matrix4x4f whole, elementwise, intoA = a[i], intoB = b[i];
        MultiplyMatrices4x4(&a[i], &b[i], &whole);
        MultiplyMatrices4x4ElementwiseB(&a[i], &b[i], &elementwise);
        MultiplyMatrices4x4ElementwiseB(&intoA, &b[i], &intoA);
        MultiplyMatrices4x4ElementwiseB(&a[i], &intoB, &intoB);
        EXPECT_EQ(0, std::memcmp(&whole, &elementwise, 64));
        EXPECT_EQ(0, std::memcmp(&whole, &intoA, 64));
        EXPECT_EQ(0, std::memcmp(&whole, &intoB, 64));
    }

    Matrix4x4f copy, transposed = a[0];
    CopyMatrix4x4f(&a[0], &copy);
    EXPECT_EQ(0, std::memcmp(&copy, &a[0], 64));
    // In place, each element's mirror must be read before it is overwritten. The copy was compared
    // with a[0] just before, so it is a valid input for the scalar transpose.
    TransposeMatrix4x4f(&transposed, &transposed);
    MathScalar::TransposeMatrix4x4f(&copy, &copy);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_EQ(transposed.Get(r, c), a[0].Get(c, r));
            EXPECT_EQ(copy.Get(r, c), a[0].Get(c, r));
        }
}

TEST(TransformVerticesKernel, EveryTableEntryMatchesScalarAndWritesExactBytes)
{
    std::mt19937 rng(99);
    const int count = 13;
    // The row selects the channels: 0 has positions, 1 adds normals, 2 adds tangents as well. The
    // column is the number of 4-byte words copied unchanged, from 0 to 5.
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 6; ++column)
        {
            SCOPED_TRACE(::testing::Message() << "row " << row << " column " << column);
            // Source: position, normal, copied block, 8 spare bytes, tangent last.
            const int normalBytes = row >= 1 ? 12 : 0;
            const int copyOffset = 12 + normalBytes;
            // For row 2, column 5 the copied block starts at 24 and the tangent at 24 + 20 + 8 =
            // 52, with a source stride of 52 + 16 + 4 = 72. The packed output vertex has 60 bytes.
            // The strides thus always differ, and a kernel that mixed them up would fail.
            const int tangentOffset = copyOffset + column * 4 + 8;
            const int stride = tangentOffset + (row == 2 ? 16 : 0) + 4;
            const std::vector<unsigned char> source = RandomBytes(rng, size_t(stride) * count);
            const Matrix4x4f m = RandomFull(rng);
            const int dstStride = TransformVerticesDestinationStride(row, column);
            EXPECT_EQ(dstStride, 12 + normalBytes + column * 4 + (row == 2 ? 16 : 0));

            // The 32 guard bytes catch a kernel that finishes a 12-byte vector with a 16-byte
            // store on the last vertex.
            std::vector<unsigned char> vectorOut(size_t(dstStride) * count + 32, kSentinel);
            std::vector<unsigned char> scalarOut = vectorOut;
            const unsigned char* begin = source.data();
            const unsigned char* end = begin + stride * count;
            // The tangent pointer is passed for rows 0 and 1 too, although their output has no
            // tangent; it still points inside the source buffer.
            TransformVerticesKernelTable[row][column](begin, end, begin + copyOffset, m, vectorOut.data(), stride,
                                                      begin + tangentOffset);
            MathScalar::TransformVerticesKernelTable[row][column](begin, end, begin + copyOffset, m, scalarOut.data(),
                                                                  stride, begin + tangentOffset);
            for (size_t i = size_t(dstStride) * count; i < vectorOut.size(); ++i)
            {
                // ASSERT stops the test at the first overwritten guard byte, before the per-vertex
                // comparisons add noise.
                ASSERT_EQ(vectorOut[i], kSentinel) << "vector form wrote past the end at " << i;
                ASSERT_EQ(scalarOut[i], kSentinel) << "scalar form wrote past the end at " << i;
            }
            for (int v = 0; v < count; ++v)
            {
                const unsigned char* out = vectorOut.data() + dstStride * v;
                const unsigned char* in = begin + stride * v;
                EXPECT_TRUE(FloatBytesNear(out, scalarOut.data() + dstStride * v, size_t(dstStride)));
                // Checks against the matrix class itself, so an error common to the vector and
                // scalar kernels is found too. The bound is absolute, and looser than the one
                // between the two forms.
                EXPECT_TRUE(VectorsNear(ReadVector(out), m.MultiplyPoint3(ReadVector(in)), 1e-4f));
                if (row >= 1)
                {
                    // Normals go through the same matrix as positions, without translation,
                    // inverse transpose or renormalization. Callers that need unit normals under
                    // scale must allow for that.
                    EXPECT_TRUE(VectorsNear(ReadVector(out + 12), m.MultiplyVector3(ReadVector(in + 12)), 1e-4f));
                }
                // The same offset works on both sides, because source and output both begin with
                // the position and the optional normal.
                EXPECT_EQ(0, std::memcmp(out + copyOffset, in + copyOffset, size_t(column) * 4));
                if (row == 2)
                {
                    // In the output the tangent follows the copied block directly; the 8 spare
                    // source bytes are dropped.
                    const unsigned char* tangent = out + copyOffset + column * 4;
                    EXPECT_TRUE(
                        VectorsNear(ReadVector(tangent), m.MultiplyVector3(ReadVector(in + tangentOffset)), 1e-4f));
                    // The fourth tangent component is copied bit for bit and takes no part in the
                    // transform.
                    EXPECT_EQ(0, std::memcmp(tangent + 12, in + tangentOffset + 12, 4));
                }
            }
        }
    }
}

TEST(TransformVerticesKernel, IdentityPositionsOnlyWritesTwelveBytesPerVertex)
{
    const float source[3][4] = {{1, 2, 3, 99}, {4, 5, 6, 99}, {7, 8, 9, 99}}; // stride 16
    Matrix4x4f identity;
    identity.SetIdentity();
    for (const TransformVerticesKernel kernel :
         {TransformVerticesKernelTable[0][0], MathScalar::TransformVerticesKernelTable[0][0]})
    {
        unsigned char out[40];
        std::memset(out, kSentinel, sizeof(out));
        // The end pointer lies 48 bytes on, three vertices of 16. Both extra pointers are null,
        // which this member must tolerate since it has neither copied words nor a tangent.
        kernel(source, reinterpret_cast<const unsigned char*>(source) + 48, nullptr, identity, out, 16, nullptr);
        float positions[9];
        std::memcpy(positions, out, 36);
        // The output counts 1 to 9 without a break, so the 99 in each source vertex was skipped
        // rather than copied.
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(positions[i], float(i + 1));
        // Three packed positions take 36 bytes, so the fourth float of a wide store on the last
        // vertex would land here.
        EXPECT_EQ(out[36], kSentinel);
    }
}

TEST(TransformVerticesKernel, PackedLayoutsOfRowOneColumnThreeAndRowTwoColumnFive)
{
    // Source vertex: position, normal, colour, uv0, uv1, tangent (60 bytes).
    struct Source
    {
        float position[3], normal[3];
        uint32_t color;
        float uv0[2], uv1[2], tangent[4];
    };
    const Source source[2] = {{{1, 2, 3}, {0, 1, 0}, 0x11223344u, {0.25f, 0.5f}, {0.75f, 1.0f}, {1, 0, 0, -1}},
                              {{4, 5, 6}, {0, 0, 1}, 0x55667788u, {0.1f, 0.2f}, {0.3f, 0.4f}, {0, 1, 0, 1}}};
    // The calls below pass 60, 120, 24 and 44 as literal byte offsets, so padding in Source would
    // make them wrong.
    static_assert(sizeof(Source) == 60, "packed source");
    Matrix4x4f m = Translation(10, 20, 30);
    const unsigned char* begin = reinterpret_cast<const unsigned char*>(source);

    unsigned char out36[2 * 36 + 4];
    std::memset(out36, kSentinel, sizeof(out36));
    // Three copied words are the colour and uv0; uv1 is left out. With position and normal, an
    // output vertex takes 12 + 12 + 12 = 36 bytes.
    TransformVerticesKernelTable[1][3](begin, begin + 120, begin + 24, m, out36, 60, nullptr);
    float f[9];
    // Looks at vertex 1, which also proves the output stride: (4, 5, 6) plus (10, 20, 30) is (14,
    // 25, 36). f[5] is the z of its normal, which would be 31 if the translation were added.
    std::memcpy(f, out36 + 36, 24);
    EXPECT_EQ(f[0], 14.0f);
    EXPECT_EQ(f[1], 25.0f);
    EXPECT_EQ(f[2], 36.0f);
    EXPECT_EQ(f[5], 1.0f); // normal not translated
    uint32_t color;
    std::memcpy(&color, out36 + 36 + 24, 4);
    EXPECT_EQ(color, 0x55667788u);
    float uv[2];
    std::memcpy(uv, out36 + 36 + 28, 8);
    EXPECT_EQ(uv[0], 0.1f);
    EXPECT_EQ(uv[1], 0.2f);
    EXPECT_EQ(out36[72], kSentinel);

    unsigned char out60[2 * 60 + 4];
    std::memset(out60, kSentinel, sizeof(out60));
    // Five copied words cover the colour and both uv pairs, 20 bytes. The tangent comes from
    // source offset 44 and lands at output offset 44, as this source has no spare bytes.
    TransformVerticesKernelTable[2][5](begin, begin + 120, begin + 24, m, out60, 60, begin + 44);
    // Vertex 0: position 0-11, normal 12-23, colour 24-27, uv0 28-35, uv1 36-43, tangent 44-59.
    std::memcpy(&color, out60 + 24, 4);
    EXPECT_EQ(color, 0x11223344u);
    float uvs[4];
    std::memcpy(uvs, out60 + 28, 16);
    EXPECT_EQ(uvs[0], 0.25f);
    EXPECT_EQ(uvs[1], 0.5f);
    EXPECT_EQ(uvs[2], 0.75f);
    EXPECT_EQ(uvs[3], 1.0f);
    float tangent[4];
    // Skips one 60-byte vertex to reach the tangent of vertex 1. Its w is 1 and that of vertex 0
    // is -1, so both signs are seen to survive.
    std::memcpy(tangent, out60 + 60 + 44, 16);
    EXPECT_EQ(tangent[0], 0.0f);
    EXPECT_EQ(tangent[1], 1.0f);
    EXPECT_EQ(tangent[3], 1.0f); // w copied
    std::memcpy(tangent, out60 + 44, 16);
    EXPECT_EQ(tangent[3], -1.0f);
    EXPECT_EQ(out60[120], kSentinel);
}

TEST(TransformSpriteVerticesKernel, MembersLayoutsAndConstantNormalTangent)
{
    const float sprite[2][5] = {{1, 2, 3, 0.25f, 0.75f}, {-1, 0, 5, 1.0f, 0.0f}};
    const unsigned char* begin = reinterpret_cast<const unsigned char*>(sprite);
    Matrix4x4f identity;
    identity.SetIdentity();
    // Member 0 writes position, colour and uv: 12 + 4 + 8 = 24 bytes. Member 1 inserts a 12-byte
    // normal before the colour for 36, and member 2 appends a 16-byte tangent for 52.
    const int sizes[3] = {24, 36, 52};
    for (int member = 0; member < 3; ++member)
    {
        SCOPED_TRACE(member);
        std::vector<unsigned char> out(size_t(sizes[member]) * 2 + 8, kSentinel);
        // A source vertex is 20 bytes, position and uv, so 40 bytes make two. The colour is not in
        // the source; one argument supplies it for all vertices.
        TransformSpriteVerticesKernelTable[member](begin, begin + 40, identity, out.data(), 0xFF00FF00u);
        EXPECT_EQ(out[size_t(sizes[member]) * 2], kSentinel);
        // The second vertex is examined because its place depends on the output stride being
        // right.
        const unsigned char* v1 = out.data() + sizes[member];
        EXPECT_TRUE(VectorsNear(ReadVector(v1), Vector3f(-1, 0, 5), 0.0f));
        const int colorOffset = member == 0 ? 12 : 24;
        uint32_t color;
        std::memcpy(&color, v1 + colorOffset, 4);
        EXPECT_EQ(color, 0xFF00FF00u);
        float uv[2];
        std::memcpy(uv, v1 + colorOffset + 4, 8);
        EXPECT_EQ(uv[0], 1.0f);
        EXPECT_EQ(uv[1], 0.0f);
        if (member >= 1)
        {
            EXPECT_TRUE(VectorsNear(ReadVector(v1 + 12), Vector3f(0, 0, -1), 0.0f));
        }
        if (member == 2)
        {
            float tangent[4];
            // The tangent follows the uv: 24 + 4 + 8 = 36.
            std::memcpy(tangent, v1 + 36, 16);
            EXPECT_EQ(tangent[0], 1.0f);
            EXPECT_EQ(tangent[1], 0.0f);
            EXPECT_EQ(tangent[2], 0.0f);
            EXPECT_EQ(tangent[3], -1.0f);
        }
    }

    // With the identity a kernel that never applied the matrix would still pass, so the members
    // are also compared with the scalar form under a random matrix.
    std::mt19937 rng(5);
    const Matrix4x4f m = RandomFull(rng);
    const std::vector<unsigned char> source = RandomBytes(rng, 20 * 11);
    for (int member = 0; member < 3; ++member)
    {
        std::vector<unsigned char> a(size_t(sizes[member]) * 11, 0), b = a;
        TransformSpriteVerticesKernelTable[member](source.data(), source.data() + source.size(), m, a.data(), 7u);
        MathScalar::TransformSpriteVerticesKernelTable[member](source.data(), source.data() + source.size(), m,
                                                               b.data(), 7u);
        EXPECT_TRUE(FloatBytesNear(a.data(), b.data(), a.size()));
    }

    // Bits 2 and 32 together select the tangent member and bit 2 alone the normal member. Bit 32
    // without bit 2 falls back to the plain layout, as no member writes a tangent without a
    // normal.
    EXPECT_EQ(SelectTransformSpriteVerticesKernel(1 | 2 | 32), TransformSpriteVerticesKernelTable[2]);
    EXPECT_EQ(SelectTransformSpriteVerticesKernel(1 | 2), TransformSpriteVerticesKernelTable[1]);
    EXPECT_EQ(SelectTransformSpriteVerticesKernel(1 | 32), TransformSpriteVerticesKernelTable[0]);
}

TEST(SkinVerticesKernel, EveryMemberMatchesScalarAndWritesExactBytes)
{
    std::mt19937 rng(77);
    const int boneCount = 6;
    std::vector<Matrix4x4f> bones(boneCount);
    for (Matrix4x4f& b : bones)
        b = RandomAffine(rng);
    const int count = 9;
    const int boneCounts[3] = {1, 2, 4};
    // Position, then normal, then a four-float tangent: 12, 12 + 12 and 12 + 12 + 16 bytes.
    const int vertexSizes[3] = {12, 24, 40};
    std::uniform_int_distribution<int> pick(0, boneCount - 1);
    std::uniform_real_distribution<float> weight(0.0f, 1.0f);
    for (int bi = 0; bi < 3; ++bi)
    {
        const int bonesPerVertex = boneCounts[bi];
        std::vector<unsigned char> influences;
        for (int v = 0; v < count; ++v)
        {
            if (bonesPerVertex == 1)
            {
                // With one bone the influence is a bare 32-bit index, with no weight stored.
                const int32_t index = pick(rng);
                influences.insert(influences.end(), reinterpret_cast<const unsigned char*>(&index),
                                  reinterpret_cast<const unsigned char*>(&index) + 4);
                continue;
            }
            float w[4];
            int32_t idx[4];
            for (int k = 0; k < bonesPerVertex; ++k)
            {
                // The weights are not normalized, and one vertex may draw the same bone twice;
                // both kernel forms have to treat such input alike.
                w[k] = weight(rng);
                idx[k] = pick(rng);
            }
            // Weights come first, then indices, in the order of the BoneInfluence structs: 16
            // bytes per vertex for two bones, 32 for four.
            influences.insert(influences.end(), reinterpret_cast<unsigned char*>(w),
                              reinterpret_cast<unsigned char*>(w) + 4 * bonesPerVertex);
            influences.insert(influences.end(), reinterpret_cast<unsigned char*>(idx),
                              reinterpret_cast<unsigned char*>(idx) + 4 * bonesPerVertex);
        }
        for (int channels = 0; channels < 3; ++channels)
        {
            SCOPED_TRACE(::testing::Message() << bonesPerVertex << " bones, channels " << channels);
            const int size = vertexSizes[channels];
            const std::vector<unsigned char> source = RandomBytes(rng, size_t(size) * count);
            std::vector<unsigned char> a(size_t(size) * count + 16, kSentinel), b = a;
            // Channels 0, 1 and 2 ask for position alone, position with normal, and both with
            // tangent. The kernels get no stride, so source and output are tightly packed with the
            // same vertex size.
            const SkinVerticesKernel kernel = SelectSkinVerticesKernel(bonesPerVertex, channels >= 1, channels == 2);
            ASSERT_EQ(kernel, SkinVerticesKernelTable[bi][channels]);
            kernel(bones.data(), source.data(), source.data() + source.size(), influences.data(), a.data());
            MathScalar::SkinVerticesKernelTable[bi][channels](
                bones.data(), source.data(), source.data() + source.size(), influences.data(), b.data());
            EXPECT_TRUE(FloatBytesNear(a.data(), b.data(), size_t(size) * count));
            for (size_t i = size_t(size) * count; i < a.size(); ++i)
            {
                ASSERT_EQ(a[i], kSentinel);
                ASSERT_EQ(b[i], kSentinel);
            }
            if (channels == 2)
            {
                for (int v = 0; v < count; ++v)
                {
                    // Offset 36 is the tangent's w, after three vectors of 12 bytes. It must be
                    // copied exactly, not blended by weight.
                    EXPECT_EQ(0, std::memcmp(a.data() + v * 40 + 36, source.data() + v * 40 + 36, 4));
                }
            }
        }
    }
    // Unsupported requests yield null instead of a near match: tangents without normals, and a
    // bone count other than 1, 2 or 4 such as 3. Callers must check before calling.
    EXPECT_EQ(SelectSkinVerticesKernel(4, false, true), nullptr);
    EXPECT_EQ(SelectSkinVerticesKernel(3, true, false), nullptr);
}

TEST(SkinVerticesKernel, BlendingRules)
{
    std::mt19937 rng(3);
    Matrix4x4f bones[3] = {RandomAffine(rng), Translation(2, 0, 0), Translation(0, 2, 0)};

    // One bone: each vertex follows bones[index] exactly.
    const float positions[2][3] = {{1, 2, 3}, {-4, 0.5f, 2}};
    const int32_t indices[2] = {0, 2};
    float out[6];
    SkinVerticesKernelTable[0][0](bones, positions, positions + 2, indices, out);
    EXPECT_TRUE(VectorsNear(Vector3f(out[0], out[1], out[2]), bones[0].MultiplyPoint3(Vector3f(1, 2, 3)), 1e-5f));
    // Vertex 1 uses bones[2], so 0.5 becomes 2.5. These values are exact in binary floating point,
    // which permits a tolerance of zero.
    EXPECT_TRUE(VectorsNear(Vector3f(out[3], out[4], out[5]), Vector3f(-4, 2.5f, 2), 0.0f));

    // Two bones 0.5 / 0.5 translated by (2, 0, 0) and (0, 2, 0): the origin moves to (1, 1, 0).
    const float origin[3] = {0, 0, 0};
    const BoneInfluence2 half = {{0.5f, 0.5f}, {1, 2}};
    for (const SkinVerticesKernel kernel : {SkinVerticesKernelTable[1][0], MathScalar::SkinVerticesKernelTable[1][0]})
    {
        // bones[0] is random and not referenced here, so a kernel that misread the indices would
        // be very unlikely to give (1, 1, 0).
        kernel(bones, origin, origin + 3, &half, out);
        EXPECT_TRUE(VectorsNear(Vector3f(out[0], out[1], out[2]), Vector3f(1, 1, 0), 0.0f));
    }

    // Weights summing to 0.8 scale the blend, translation included.
    Matrix4x4f identity;
    identity.SetIdentity();
    Matrix4x4f same[4] = {identity, identity, Translation(5, 0, 0), Translation(5, 0, 0)};
    const BoneInfluence4 partial = {{0.2f, 0.2f, 0.2f, 0.2f}, {0, 1, 2, 3}};
    const float point[3] = {1, 1, 1};
    SkinVerticesKernelTable[2][0](same, point, point + 3, &partial, out);
    // Gives 0.8 + 0.4 * 5 = 2.8. A kernel that divided by the weight sum would give 3.5 here and 1
    // for y and z, so callers must normalize weights themselves.
    EXPECT_NEAR(out[0], 0.8f * 1.0f + 0.4f * 5.0f, 1e-6f);
    EXPECT_NEAR(out[1], 0.8f, 1e-6f);
    EXPECT_NEAR(out[2], 0.8f, 1e-6f);
}

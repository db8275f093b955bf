// Vector kernels against their scalar forms: skinning-matrix products, vertex transforms and skinning.
// Each pair runs the same data; the README records the scalar / vector time ratio.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Math/VertexKernels.h"

namespace
{
// Each benchmark takes a flag that picks the vector or the scalar kernel and runs it over inputs
// built before timing starts. The inputs come from fixed seeds, so both sides of a pair work on
// equal data and their times can be compared. Throughput is reported as matrices for the array
// product and as vertices for the others. The vertex kernels are taken from tables whose row and
// column must agree with the byte layout set up beside them.
const int kBones = 64;
const int kVertices = 4096;

// The generator is reseeded on each call, so repeated calls return equal matrices; bones and
// bindPoses in MatrixArrayWithBase hold the same values in separate storage. Scale is one
// throughout, leaving a rotation and a translation.
std::vector<Matrix4x4f> MakeBones()
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    std::vector<Matrix4x4f> bones(kBones);
    for (Matrix4x4f& m : bones)
        m.SetTRS(Vector3f(d(rng), d(rng), d(rng)), NormalizeSafe(Quaternionf(d(rng), d(rng), d(rng), d(rng))),
                 Vector3f(1.0f, 1.0f, 1.0f));
    return bones;
}

std::vector<float> MakeFloats(size_t count)
{
    std::mt19937 rng(12);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    std::vector<float> v(count);
    for (float& f : v)
        f = d(rng);
    return v;
}

void MatrixArrayWithBase(benchmark::State& state, bool vector)
{
    const std::vector<Matrix4x4f> bones = MakeBones();
    const std::vector<Matrix4x4f> bindPoses = MakeBones();
    std::vector<Matrix4x4f> out(kBones);
    const Matrix4x4f base = bones[3];
    for (auto _ : state)
    {
        if (vector)
            MultiplyMatrixArrayWithBase4x4(&base, bones.data(), bindPoses.data(), out.data(), kBones);
        else
            MathScalar::MultiplyMatrixArrayWithBase4x4(&base, bones.data(), bindPoses.data(), out.data(), kBones);
        // Letting the pointer escape and then clobbering memory makes the compiler treat the
        // output as read, so the kernel's stores cannot be dropped.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBones);
}

// Position, normal, colour and uv0, tangent: row 2, column 3 (52-byte output, 52-byte input).
void TransformVertices(benchmark::State& state, bool vector)
{
    // Per vertex: 12 bytes of position, 12 of normal, 4 of colour, 8 of uv0 and 16 of tangent.
    // Colour therefore starts at 24 and the tangent at 36, the two offsets passed to the kernel.
    const int stride = 52;
    const std::vector<float> source = MakeFloats(size_t(kVertices) * stride / 4);
    std::vector<unsigned char> out(size_t(kVertices) * TransformVerticesDestinationStride(2, 3));
    // Copied out of the temporary vector, which is gone after this statement.
    Matrix4x4f m = MakeBones()[5];
    const TransformVerticesKernel kernel =
        vector ? TransformVerticesKernelTable[2][3] : MathScalar::TransformVerticesKernelTable[2][3];
    const unsigned char* begin = reinterpret_cast<const unsigned char*>(source.data());
    for (auto _ : state)
    {
        kernel(begin, begin + size_t(kVertices) * stride, begin + 24, m, out.data(), stride, begin + 36);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}

// Builds one influence record per vertex, Bones weights followed by Bones indices: 16 bytes for
// two bones, 32 for four. Bones must not exceed 4, the length of the local arrays the records are
// copied from.
template <int Bones>
void Skin(benchmark::State& state, bool vector)
{
    const std::vector<Matrix4x4f> bones = MakeBones();
    const int size = 40; // position, normal, tangent
    const std::vector<float> source = MakeFloats(size_t(kVertices) * size / 4);
    std::vector<unsigned char> influences;
    std::mt19937 rng(13);
    std::uniform_int_distribution<int> pick(0, kBones - 1);
    for (int v = 0; v < kVertices; ++v)
    {
        float w[4] = {0.4f, 0.3f, 0.2f, 0.1f};
        // Four picks are drawn even for two bones, so the two-bone case uses the first two bones
        // of each four-bone vertex. The distribution includes its upper bound, hence kBones - 1
        // where it is made.
        int32_t idx[4] = {pick(rng), pick(rng), pick(rng), pick(rng)};
        influences.insert(influences.end(), reinterpret_cast<unsigned char*>(w),
                          reinterpret_cast<unsigned char*>(w) + 4 * Bones);
        influences.insert(influences.end(), reinterpret_cast<unsigned char*>(idx),
                          reinterpret_cast<unsigned char*>(idx) + 4 * Bones);
    }
    std::vector<unsigned char> out(size_t(kVertices) * size);
    // Row 1 is for two bones and row 2 for four; column 2 matches the 40-byte vertex of position,
    // normal and tangent.
    const int row = Bones == 2 ? 1 : 2;
    const SkinVerticesKernel kernel =
        vector ? SkinVerticesKernelTable[row][2] : MathScalar::SkinVerticesKernelTable[row][2];
    const unsigned char* begin = reinterpret_cast<const unsigned char*>(source.data());
    for (auto _ : state)
    {
        kernel(bones.data(), begin, begin + size_t(kVertices) * size, influences.data(), out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
// Plain functions give the two instantiations readable names in the report, such as
// SkinTwoBones/vector.
void SkinTwoBones(benchmark::State& state, bool vector) { Skin<2>(state, vector); }
void SkinFourBones(benchmark::State& state, bool vector) { Skin<4>(state, vector); }
} // namespace

BENCHMARK_CAPTURE(MatrixArrayWithBase, vector, true);
BENCHMARK_CAPTURE(MatrixArrayWithBase, scalar, false);
BENCHMARK_CAPTURE(TransformVertices, vector, true);
BENCHMARK_CAPTURE(TransformVertices, scalar, false);
BENCHMARK_CAPTURE(SkinTwoBones, vector, true);
BENCHMARK_CAPTURE(SkinTwoBones, scalar, false);
BENCHMARK_CAPTURE(SkinFourBones, vector, true);
BENCHMARK_CAPTURE(SkinFourBones, scalar, false);

BENCHMARK_MAIN();

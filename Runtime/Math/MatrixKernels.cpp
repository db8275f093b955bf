// Vector and scalar forms of the 4x4 matrix kernels.
#include "Runtime/Math/MatrixKernels.h"

#include <cstring>

#include "Runtime/Math/Matrix4x4.h"

#if defined(__SSE2__)
#include <emmintrin.h>
// Provides copy, transpose and product kernels for 4x4 matrices in two forms. The MathScalar
// versions are always built; the global functions use SSE registers when this macro is set and
// otherwise forward to MathScalar. Both forms work a column at a time and add the four terms in
// the same order. Kernels finish reading a matrix pair before storing its result, so an output may
// be the same matrix as its input.
#define VORNA_MATH_SSE 1
#endif

namespace MathScalar
{
void CopyMatrix4x4f(const Matrix4x4f* src, Matrix4x4f* dst)
{
    std::memmove(dst->m_Data, src->m_Data, sizeof(float) * 16);
}

void TransposeMatrix4x4f(const Matrix4x4f* src, Matrix4x4f* dst)
{
    // The temporary lets src and dst be the same matrix; writing directly would overwrite elements
    // still to be read.
    Matrix4x4f t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t.Get(r, c) = src->Get(c, r);
    *dst = t;
}

namespace
{
// Column c of the result: a.col0 b(0,c) + a.col1 b(1,c) + a.col2 b(2,c) + a.col3 b(3,c), summed left to right.
inline void Product(const float* a, const float* b, float* out)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            out[r + 4 * c] =
                a[r] * b[4 * c] + a[r + 4] * b[4 * c + 1] + a[r + 8] * b[4 * c + 2] + a[r + 12] * b[4 * c + 3];
}
} // namespace

void MultiplyMatrices4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out)
{
    // Product writes while it reads, so it needs an output separate from a and b; the temporary
    // supplies it and lets out be either operand.
    float t[16];
    Product(a->m_Data, b->m_Data, t);
    std::memcpy(out->m_Data, t, sizeof(t));
}

void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, size_t count)
{
    // The qualified name matters: argument-dependent lookup on the global type Matrix4x4f can also
    // find a global function of this name and make the call ambiguous.
    for (size_t i = 0; i < count; ++i)
        MathScalar::MultiplyMatrices4x4(a + i, b + i, out + i);
}

// Computes base * a[i] * b[i] for each i, so b[i] is applied first and base last. Here base is
// read again in every round, so it must not be an element that an earlier round stores to.
void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out,
                                    size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        float t[16];
        float r[16];
        Product(base->m_Data, a[i].m_Data, t);
        Product(t, b[i].m_Data, r);
        std::memcpy(out[i].m_Data, r, sizeof(r));
    }
}
} // namespace MathScalar

#if VORNA_MATH_SSE

namespace
{
// A whole matrix held in four registers, one per column. Once loaded it no longer depends on
// memory, which is what lets callers store over their inputs.
struct Columns
{
    __m128 c0, c1, c2, c3;
};

inline Columns Load(const Matrix4x4f* m)
{
    const float* d = m->m_Data;
    // Unaligned loads, so matrices need no 16-byte alignment.
    return Columns{_mm_loadu_ps(d), _mm_loadu_ps(d + 4), _mm_loadu_ps(d + 8), _mm_loadu_ps(d + 12)};
}

inline void Store(const Columns& m, Matrix4x4f* out)
{
    float* d = out->m_Data;
    _mm_storeu_ps(d, m.c0);
    _mm_storeu_ps(d + 4, m.c1);
    _mm_storeu_ps(d + 8, m.c2);
    _mm_storeu_ps(d + 12, m.c3);
}

inline __m128 Splat(__m128 v, int lane)
{
    // The shuffle mask must be a compile-time constant, hence one case for each lane instead of
    // passing lane on.
    switch (lane)
    {
    case 0:
        return _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 0, 0, 0));
    case 1:
        return _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1));
    case 2:
        return _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2));
    default:
        return _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3));
    }
}

// Multiplies a by one column of b: each lane of bColumn weights the matching column of a. The
// additions run left to right as in the scalar Product, since another order could round
// differently.
inline __m128 ProductColumn(const Columns& a, __m128 bColumn)
{
    __m128 r = _mm_mul_ps(a.c0, Splat(bColumn, 0));
    r = _mm_add_ps(r, _mm_mul_ps(a.c1, Splat(bColumn, 1)));
    r = _mm_add_ps(r, _mm_mul_ps(a.c2, Splat(bColumn, 2)));
    r = _mm_add_ps(r, _mm_mul_ps(a.c3, Splat(bColumn, 3)));
    return r;
}

inline Columns Product(const Columns& a, const Columns& b)
{
    return Columns{ProductColumn(a, b.c0), ProductColumn(a, b.c1), ProductColumn(a, b.c2), ProductColumn(a, b.c3)};
}

// One element of a matrix in every lane, read by a load of its own 4 bytes: the compiler would otherwise
// widen neighbouring element loads into one 16-byte load, which cannot take its bytes from several smaller
// stores in flight.
inline __m128 SplatElement(const float* element)
{
    __m128 v;
#if defined(__GNUC__)
    // The memory operand forces a separate 4-byte read. The instruction clears the upper lanes,
    // and the shuffle below then fills them with the element.
    asm("movss %1, %0" : "=x"(v) : "m"(*element));
#else
    v = _mm_load_ss(element);
#endif
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 0, 0, 0));
}

// ProductColumn with the column of b given as its four elements in memory: the same steps.
inline __m128 ProductColumnOfElements(const Columns& a, const float* bColumn)
{
    __m128 r = _mm_mul_ps(a.c0, SplatElement(bColumn));
    r = _mm_add_ps(r, _mm_mul_ps(a.c1, SplatElement(bColumn + 1)));
    r = _mm_add_ps(r, _mm_mul_ps(a.c2, SplatElement(bColumn + 2)));
    r = _mm_add_ps(r, _mm_mul_ps(a.c3, SplatElement(bColumn + 3)));
    return r;
}
} // namespace

// All four columns are loaded before the first store, so overlapping source and destination are
// fine.
void CopyMatrix4x4f(const Matrix4x4f* src, Matrix4x4f* dst) { Store(Load(src), dst); }

void TransposeMatrix4x4f(const Matrix4x4f* src, Matrix4x4f* dst)
{
    Columns m = Load(src);
    // The macro transposes its arguments in place, so m cannot be const.
    _MM_TRANSPOSE4_PS(m.c0, m.c1, m.c2, m.c3);
    Store(m, dst);
}

void MultiplyMatrices4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out)
{
    const Columns ca = Load(a);
    const Columns cb = Load(b);
    Store(Product(ca, cb), out);
}

// Same result as MultiplyMatrices4x4, meant for a matrix b that has just been written by small
// stores. Only b is read element by element; a is still loaded in whole columns.
void MultiplyMatrices4x4ElementwiseB(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out)
{
    const Columns ca = Load(a);
    const float* d = b->m_Data;
    // Every column before the first store: out may be b.
    const Columns r{ProductColumnOfElements(ca, d), ProductColumnOfElements(ca, d + 4),
                    ProductColumnOfElements(ca, d + 8), ProductColumnOfElements(ca, d + 12)};
    Store(r, out);
}

void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, size_t count)
{
    // Pairs are handled in ascending order and each is stored before the next is loaded, so out
    // may equal a or b, but a shifted overlap could feed results back in as input.
    for (size_t i = 0; i < count; ++i)
        Store(Product(Load(a + i), Load(b + i)), out + i);
}

void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out,
                                    size_t count)
{
    // Loaded once for all rounds, so later stores cannot alter the base in use.
    const Columns cBase = Load(base);
    Columns nextA = Load(a);
    for (size_t i = 0; i < count; ++i)
    {
        // Base and a are combined first and b is applied to that product, the same grouping as in
        // the scalar version, which keeps the rounding steps alike.
        const Columns t = Product(cBase, nextA);
        const Columns r = Product(t, Load(b + i));
        // Read the next a before out[i] is stored (out may be a); never read past a[count - 1].
        if (i + 1 < count)
            nextA = Load(a + i + 1);
        Store(r, out + i);
    }
}

#else

void CopyMatrix4x4f(const Matrix4x4f* src, Matrix4x4f* dst) { MathScalar::CopyMatrix4x4f(src, dst); }
void TransposeMatrix4x4f(const Matrix4x4f* src, Matrix4x4f* dst) { MathScalar::TransposeMatrix4x4f(src, dst); }
void MultiplyMatrices4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out)
{
    MathScalar::MultiplyMatrices4x4(a, b, out);
}
// The scalar product already reads b by single elements in its source, so no separate elementwise
// version is needed here.
void MultiplyMatrices4x4ElementwiseB(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out)
{
    MathScalar::MultiplyMatrices4x4(a, b, out);
}
void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, size_t count)
{
    MathScalar::MultiplyMatrixArray4x4(a, b, out, count);
}
void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out,
                                    size_t count)
{
    MathScalar::MultiplyMatrixArrayWithBase4x4(base, a, b, out, count);
}

#endif

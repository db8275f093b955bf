// Four-wide kernels over 4x4 matrices: copy, transpose, products and the batched skinning-matrix products.
// Each has a vector form (SSE on x86-64) and the scalar form in MathScalar; both evaluate the same sums in
// the same order, one matrix column per vector.
#pragma once

#include <cstddef>

class Matrix4x4f;

void CopyMatrix4x4f(const Matrix4x4f* src, Matrix4x4f* dst);
// src and dst may be the same matrix.
void TransposeMatrix4x4f(const Matrix4x4f* src, Matrix4x4f* dst);
// out = a * b; out may alias a or b.
void MultiplyMatrices4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out);
// The same product, bit for bit, with b read one element at a time: for a b just written element by element
// (as Matrix4x4f::SetTR and SetTRS write), whose columns read whole could not be taken from the stores still
// in flight and would wait until those reach the cache. out may alias a or b.
void MultiplyMatrices4x4ElementwiseB(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out);
// out[i] = a[i] * b[i]; count at least 1.
void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, size_t count);
// out[i] = base * a[i] * b[i]; count at least 1; out may be the array a.
void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out,
                                    size_t count);

namespace MathScalar
{
void CopyMatrix4x4f(const Matrix4x4f* src, Matrix4x4f* dst);
void TransposeMatrix4x4f(const Matrix4x4f* src, Matrix4x4f* dst);
void MultiplyMatrices4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out);
void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, size_t count);
void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out,
                                    size_t count);
} // namespace MathScalar

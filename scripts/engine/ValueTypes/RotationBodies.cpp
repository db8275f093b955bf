// Quaternion and Matrix4x4: products, point rotation, element access and equality are managed arithmetic
// in the engine's operation order; axis-angle, look rotation, interpolation, Euler conversion, inverse,
// transpose, TRS and projections are the engine's math, reached by internal call with values by address.
#include "ValueSupport.h"

using namespace engine;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

namespace
{

constexpr const char* kQuaternionFormat = "({0:F1}, {1:F1}, {2:F1}, {3:F1})";
// Four tab-separated numbers per line, one line per matrix row, with a line break after the last
// row as well. The arguments must therefore arrive row by row.
constexpr const char* kMatrixFormat =
    "{0:F5}\t{1:F5}\t{2:F5}\t{3:F5}\n{4:F5}\t{5:F5}\t{6:F5}\t{7:F5}\n{8:F5}\t{9:F5}\t{10:F5}\t{11:F5}\n"
    "{12:F5}\t{13:F5}\t{14:F5}\t{15:F5}\n";
constexpr const char* kMatrixElementFormat =
    "{0}\t{1}\t{2}\t{3}\n{4}\t{5}\t{6}\t{7}\n{8}\t{9}\t{10}\t{11}\n{12}\t{13}\t{14}\t{15}\n";
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;

// Treats the sixteen fields as one float array starting at m00. The index math elsewhere relies on
// them being stored column after column, so m10 is element 1 and m01 is element 4.
float* Elements(Matrix4x4* m) { return &m->m00; }
const float* Elements(const Matrix4x4* m) { return &m->m00; }
// Unchecked access for loops whose indices stay within 0 to 3. Row 1, column 2 is element 1 + 2 *
// 4 = 9.
float At(const Matrix4x4& m, int row, int column) { return Elements(&m)[row + column * 4]; }

// The route for indices that come from managed callers: it passes the limit of 16 and the message
// to ComponentAt. The returned reference serves both reading and writing.
float& Element(Matrix4x4* m, int32_t index) { return ComponentAt(Elements(m), 16, index, "Invalid matrix index!"); }

// Does no range check, unlike GetColumn; its callers here pass 0 to 3.
Vector4 Column(const Matrix4x4& m, int32_t i)
{
    const float* e = Elements(&m);
    return V4(e[4 * i], e[4 * i + 1], e[4 * i + 2], e[4 * i + 3]);
}

Matrix4x4 Zero()
{
    Matrix4x4 m;
    // The local starts out uninitialized. All bits zero is 0.0f, so this sets all the elements at
    // once, and Scale and identity then fill in the diagonal alone.
    std::memset(&m, 0, sizeof m);
    return m;
}

// Expects radians. The Euler methods convert from degrees before calling it, while
// Internal_FromEulerRad passes its argument on as it is.
Quaternion FromEulerRad(Vector3 euler) { return VornaEngine::Quaternion::INTERNAL_CALL_Internal_FromEulerRad(&euler); }

} // namespace

// ---- Quaternion ----

void VornaEngine_Quaternion_ctor_Single_Single_Single_Single(Quaternion* self, float x_, float y_, float z_, float w_,
                                                             const ZentuMethod*)
{
    *self = Quaternion{x_, y_, z_, w_};
}
// The neutral element of the product: w is 1, so multiplying by it on either side returns the
// other quaternion. An all-zero quaternion would not do this.
Quaternion VornaEngine_Quaternion_get_identity(const ZentuMethod*) { return Quaternion{0.0f, 0.0f, 0.0f, 1.0f}; }
float VornaEngine_Quaternion_Dot_VornaEngine_Quaternion_VornaEngine_Quaternion(Quaternion a_, Quaternion b_,
                                                                               const ZentuMethod*)
{
    // The parentheses fix the order of the additions. Float addition is not associative, so
    // regrouping could change the last bits and shift results that sit on the threshold of
    // op_Inequality.
    return ((a_.x * b_.x + a_.y * b_.y) + a_.z * b_.z) + a_.w * b_.w;
}
// The angle is forwarded without unit conversion, unlike in the Euler methods; the axis is not
// normalized here either.
Quaternion VornaEngine_Quaternion_AngleAxis_Single_VornaEngine_Vector3(float angle_, Vector3 axis_, const ZentuMethod*)
{
    return VornaEngine::Quaternion::INTERNAL_CALL_AngleAxis(angle_, &axis_);
}
Quaternion VornaEngine_Quaternion_LookRotation_VornaEngine_Vector3_VornaEngine_Vector3(Vector3 forward_,
                                                                                       Vector3 upwards_,
                                                                                       const ZentuMethod*)
{
    return VornaEngine::Quaternion::INTERNAL_CALL_LookRotation(&forward_, &upwards_);
}
Quaternion VornaEngine_Quaternion_LookRotation_VornaEngine_Vector3(Vector3 forward_, const ZentuMethod*)
{
    // The one-argument form supplies the positive y axis as the up direction. It needs a named
    // local because the engine call takes an address.
    Vector3 up = V3(0.0f, 1.0f, 0.0f);
    return VornaEngine::Quaternion::INTERNAL_CALL_LookRotation(&forward_, &up);
}
Quaternion VornaEngine_Quaternion_Slerp_VornaEngine_Quaternion_VornaEngine_Quaternion_Single(Quaternion from_,
                                                                                             Quaternion to_, float t_,
                                                                                             const ZentuMethod*)
{
    // t is passed on as given; no clamping happens on this side.
    return VornaEngine::Quaternion::INTERNAL_CALL_Slerp(&from_, &to_, t_);
}
Quaternion VornaEngine_Quaternion_Inverse_VornaEngine_Quaternion(Quaternion rotation_, const ZentuMethod*)
{
    return VornaEngine::Quaternion::INTERNAL_CALL_Inverse(&rotation_);
}
// Shows one decimal per component, so clearly different rotations can print the same text.
ManagedString* VornaEngine_Quaternion_ToString(Quaternion* self, const ZentuMethod*)
{
    return FormatFloats(kQuaternionFormat, {self->x, self->y, self->z, self->w});
}
Vector3 VornaEngine_Quaternion_get_eulerAngles(Quaternion* self, const ZentuMethod*)
{
    Quaternion rotation = *self;
    // The engine answers in radians; the next line turns them into degrees, so an angle of about
    // 1.5708 is returned as 90. Internal_ToEulerRad exposes the value without this step.
    Vector3 radians = VornaEngine::Quaternion::INTERNAL_CALL_Internal_ToEulerRad(&rotation);
    return Mul(radians, kRadiansToDegrees);
}
// Takes degrees and scales them before the radian-based engine call: 90 becomes about 1.5708.
Quaternion VornaEngine_Quaternion_Euler_Single_Single_Single(float x_, float y_, float z_, const ZentuMethod*)
{
    return FromEulerRad(Mul(V3(x_, y_, z_), kDegreesToRadians));
}
Quaternion VornaEngine_Quaternion_Euler_VornaEngine_Vector3(Vector3 euler_, const ZentuMethod*)
{
    return FromEulerRad(Mul(euler_, kDegreesToRadians));
}
Vector3 VornaEngine_Quaternion_Internal_ToEulerRad_VornaEngine_Quaternion(Quaternion rotation_, const ZentuMethod*)
{
    return VornaEngine::Quaternion::INTERNAL_CALL_Internal_ToEulerRad(&rotation_);
}
Quaternion VornaEngine_Quaternion_Internal_FromEulerRad_VornaEngine_Vector3(Vector3 euler_, const ZentuMethod*)
{
    return FromEulerRad(euler_);
}
int32_t VornaEngine_Quaternion_GetHashCode(Quaternion* self, const ZentuMethod*)
{
    return Hash4(self->x, self->y, self->z, self->w);
}
// Compares the four components, not the rotation they describe, so a quaternion and its negation
// are treated as different although they rotate points alike.
bool VornaEngine_Quaternion_Equals_Object(Quaternion* self, ManagedObject* other_, const ZentuMethod*)
{
    const Quaternion* other = UnboxExactly<Quaternion>(other_, zentu::gen::kType_VornaEngine_Quaternion);
    return other && SameFloat(self->x, other->x) && SameFloat(self->y, other->y) && SameFloat(self->z, other->z) &&
           SameFloat(self->w, other->w);
}
// The Hamilton product, which depends on the order of its operands: applied to a point, the result
// turns it by rhs_ first and then by lhs_. For (1,0,0,0) times (0,1,0,0) it gives (0,0,1,0); the
// other way round gives (0,0,-1,0). The parentheses keep the order of additions fixed.
Quaternion VornaEngine_Quaternion_op_Multiply_VornaEngine_Quaternion_VornaEngine_Quaternion(Quaternion lhs_,
                                                                                            Quaternion rhs_,
                                                                                            const ZentuMethod*)
{
    const Quaternion& a = lhs_;
    const Quaternion& b = rhs_;
    return Quaternion{
        ((a.w * b.x + a.x * b.w) + a.y * b.z) - a.z * b.y, ((a.w * b.y + a.y * b.w) + a.z * b.x) - a.x * b.z,
        ((a.w * b.z + a.z * b.w) + a.x * b.y) - a.y * b.x, ((a.w * b.w - a.x * b.x) - a.y * b.y) - a.z * b.z};
}
// Rotates the point with the 3x3 matrix that belongs to the quaternion, written out in place. It
// assumes unit length; nothing normalizes the quaternion here. A quarter turn about z, (0, 0,
// 0.7071, 0.7071), takes (1,0,0) to (0,1,0): the first factor is 1 - 1 = 0 and q.w * z2 is 1.
Vector3 VornaEngine_Quaternion_op_Multiply_VornaEngine_Quaternion_VornaEngine_Vector3(Quaternion rotation_,
                                                                                      Vector3 point_,
                                                                                      const ZentuMethod*)
{
    const Quaternion& q = rotation_;
    const Vector3& p = point_;
    // The matrix terms all contain a factor 2, which is folded in once here.
    float x2 = q.x + q.x, y2 = q.y + q.y, z2 = q.z + q.z;
    return V3((1.0f - (q.y * y2 + q.z * z2)) * p.x + (q.x * y2 - q.w * z2) * p.y + (q.x * z2 + q.w * y2) * p.z,
              (q.x * y2 + q.w * z2) * p.x + (1.0f - (q.x * x2 + q.z * z2)) * p.y + (q.y * z2 - q.w * x2) * p.z,
              (q.x * z2 - q.w * y2) * p.x + (q.y * z2 + q.w * x2) * p.y + (1.0f - (q.x * x2 + q.y * y2)) * p.z);
}
bool VornaEngine_Quaternion_op_Inequality_VornaEngine_Quaternion_VornaEngine_Quaternion(Quaternion lhs_,
                                                                                        Quaternion rhs_,
                                                                                        const ZentuMethod*)
{
    // For unit quaternions the dot product is the cosine of half the angle between them, so
    // rotations less than about 0.16 degrees apart count as equal. The sign is not ignored: a
    // quaternion and its negation give -1 and count as unequal. With shorter quaternions the
    // threshold loses this meaning; a zero quaternion is unequal to itself.
    return VornaEngine::Quaternion::Dot(lhs_, rhs_) <= 0.999999f;
}

// ---- Matrix4x4 ----

float VornaEngine_Matrix4x4_get_Item_Int32_Int32(Matrix4x4* self, int32_t row_, int32_t column_, const ZentuMethod*)
{
    // The check sees the combined index, not row and column separately: row 5, column 0 is element
    // 5, the same one as row 1, column 1.
    return Element(self, row_ + column_ * 4);
}
void VornaEngine_Matrix4x4_set_Item_Int32_Int32_Single(Matrix4x4* self, int32_t row_, int32_t column_, float value_,
                                                       const ZentuMethod*)
{
    Element(self, row_ + column_ * 4) = value_;
}
// The flat index runs down the columns: 0 to 3 are the first column, 4 to 7 the second. Index 1 is
// thus m10, not m01.
float VornaEngine_Matrix4x4_get_Item_Int32(Matrix4x4* self, int32_t index_, const ZentuMethod*)
{
    return Element(self, index_);
}
void VornaEngine_Matrix4x4_set_Item_Int32_Single(Matrix4x4* self, int32_t index_, float value_, const ZentuMethod*)
{
    Element(self, index_) = value_;
}
int32_t VornaEngine_Matrix4x4_GetHashCode(Matrix4x4* self, const ZentuMethod*)
{
    // The shifts differ per column so that equal columns do not simply cancel in the XOR.
    return Hash(Column(*self, 0)) ^ Shl(Hash(Column(*self, 1)), 2) ^ (Hash(Column(*self, 2)) >> 2) ^
           (Hash(Column(*self, 3)) >> 1);
}
bool VornaEngine_Matrix4x4_Equals_Object(Matrix4x4* self, ManagedObject* other_, const ZentuMethod*)
{
    const Matrix4x4* other = UnboxExactly<Matrix4x4>(other_, zentu::gen::kType_VornaEngine_Matrix4x4);
    if (!other)
        return false;
    // Compares column by column and stops at the first difference.
    for (int32_t i = 0; i < 4; ++i)
        if (!SameVector(Column(*self, i), Column(*other, i)))
            return false;
    return true;
}
Matrix4x4 VornaEngine_Matrix4x4_Inverse_VornaEngine_Matrix4x4(Matrix4x4 m_, const ZentuMethod*)
{
    return VornaEngine::Matrix4x4::INTERNAL_CALL_Inverse(&m_);
}
Matrix4x4 VornaEngine_Matrix4x4_get_inverse(Matrix4x4* self, const ZentuMethod*)
{
    // The engine gets the address of a local copy, and the result comes back by value, so reading
    // this property leaves the matrix itself untouched.
    Matrix4x4 copy = *self;
    return VornaEngine::Matrix4x4::INTERNAL_CALL_Inverse(&copy);
}
Matrix4x4 VornaEngine_Matrix4x4_Transpose_VornaEngine_Matrix4x4(Matrix4x4 m_, const ZentuMethod*)
{
    return VornaEngine::Matrix4x4::INTERNAL_CALL_Transpose(&m_);
}
Matrix4x4 VornaEngine_Matrix4x4_get_transpose(Matrix4x4* self, const ZentuMethod*)
{
    Matrix4x4 copy = *self;
    return VornaEngine::Matrix4x4::INTERNAL_CALL_Transpose(&copy);
}
// Unlike Inverse, this returns a success flag and lets the engine write to the caller's matrix
// directly. The input is a by-value copy, so dest_ may point to the matrix that was passed in.
bool VornaEngine_Matrix4x4_Invert_VornaEngine_Matrix4x4_VornaEngine_Matrix4x4Ref(Matrix4x4 inMatrix_, Matrix4x4* dest_,
                                                                                 const ZentuMethod*)
{
    return VornaEngine::Matrix4x4::INTERNAL_CALL_Invert(&inMatrix_, dest_);
}
// Column i_ occupies four neighboring elements, so column 1 is 4 to 7. Going through Element keeps
// the index check that the Column helper omits.
Vector4 VornaEngine_Matrix4x4_GetColumn_Int32(Matrix4x4* self, int32_t i_, const ZentuMethod*)
{
    return V4(Element(self, 4 * i_), Element(self, 4 * i_ + 1), Element(self, 4 * i_ + 2), Element(self, 4 * i_ + 3));
}
// Elements of a row lie four apart: row 1 is 1, 5, 9 and 13.
Vector4 VornaEngine_Matrix4x4_GetRow_Int32(Matrix4x4* self, int32_t i_, const ZentuMethod*)
{
    return V4(Element(self, i_), Element(self, i_ + 4), Element(self, i_ + 8), Element(self, i_ + 12));
}
// Uses the same indices as GetColumn, so a column read there can be written back unchanged. The
// other columns are not touched.
void VornaEngine_Matrix4x4_SetColumn_Int32_VornaEngine_Vector4(Matrix4x4* self, int32_t i_, Vector4 v_,
                                                               const ZentuMethod*)
{
    Element(self, 4 * i_) = v_.x;
    Element(self, 4 * i_ + 1) = v_.y;
    Element(self, 4 * i_ + 2) = v_.z;
    Element(self, 4 * i_ + 3) = v_.w;
}
// Steps by 4 like GetRow; writing to neighboring elements would fill a column instead.
void VornaEngine_Matrix4x4_SetRow_Int32_VornaEngine_Vector4(Matrix4x4* self, int32_t i_, Vector4 v_, const ZentuMethod*)
{
    Element(self, i_) = v_.x;
    Element(self, i_ + 4) = v_.y;
    Element(self, i_ + 8) = v_.z;
    Element(self, i_ + 12) = v_.w;
}
// Full transform of a point with an implied fourth component of 1, followed by the perspective
// division. Needed for projection matrices, where the bottom row makes w differ from 1.
Vector3 VornaEngine_Matrix4x4_MultiplyPoint_VornaEngine_Vector3(Matrix4x4* self, Vector3 v_, const ZentuMethod*)
{
    const Matrix4x4& m = *self;
    float x = m.m03 + ((m.m00 * v_.x + m.m01 * v_.y) + m.m02 * v_.z);
    float y = m.m13 + ((m.m10 * v_.x + m.m11 * v_.y) + m.m12 * v_.z);
    float z = m.m23 + ((m.m20 * v_.x + m.m21 * v_.y) + m.m22 * v_.z);
    float w = m.m33 + ((m.m30 * v_.x + m.m31 * v_.y) + m.m32 * v_.z);
    // One division, then three multiplications; dividing each component by w could round
    // differently. A w of 0 makes r infinite, and the result is then not finite.
    float r = 1.0f / w;
    return V3(x * r, y * r, z * r);
}
// Leaves out the bottom row and the division. It agrees with MultiplyPoint when the bottom row is
// (0,0,0,1), as w is then 1; for a projection matrix it does not.
Vector3 VornaEngine_Matrix4x4_MultiplyPoint3x4_VornaEngine_Vector3(Matrix4x4* self, Vector3 v_, const ZentuMethod*)
{
    const Matrix4x4& m = *self;
    return V3(m.m03 + ((m.m00 * v_.x + m.m01 * v_.y) + m.m02 * v_.z),
              m.m13 + ((m.m10 * v_.x + m.m11 * v_.y) + m.m12 * v_.z),
              m.m23 + ((m.m20 * v_.x + m.m21 * v_.y) + m.m22 * v_.z));
}
// Leaves out the translation column, which suits directions. With a matrix that just shifts by
// (5,0,0), the vector (1,0,0) comes back unchanged, while MultiplyPoint3x4 gives (6,0,0). The
// length is not restored, so scale in the matrix shows in the result.
Vector3 VornaEngine_Matrix4x4_MultiplyVector_VornaEngine_Vector3(Matrix4x4* self, Vector3 v_, const ZentuMethod*)
{
    const Matrix4x4& m = *self;
    return V3((m.m00 * v_.x + m.m01 * v_.y) + m.m02 * v_.z, (m.m10 * v_.x + m.m11 * v_.y) + m.m12 * v_.z,
              (m.m20 * v_.x + m.m21 * v_.y) + m.m22 * v_.z);
}
Matrix4x4 VornaEngine_Matrix4x4_Scale_VornaEngine_Vector3(Vector3 v_, const ZentuMethod*)
{
    Matrix4x4 m = Zero();
    m.m00 = v_.x;
    m.m11 = v_.y;
    m.m22 = v_.z;
    // Keeps w at 1 for points; left at 0, MultiplyPoint would divide by zero.
    m.m33 = 1.0f;
    return m;
}
Matrix4x4 VornaEngine_Matrix4x4_get_zero(const ZentuMethod*) { return Zero(); }
Matrix4x4 VornaEngine_Matrix4x4_get_identity(const ZentuMethod*)
{
    Matrix4x4 m = Zero();
    m.m00 = m.m11 = m.m22 = m.m33 = 1.0f;
    return m;
}
Matrix4x4 VornaEngine_Matrix4x4_TRS_VornaEngine_Vector3_VornaEngine_Quaternion_VornaEngine_Vector3(Vector3 pos_,
                                                                                                   Quaternion q_,
                                                                                                   Vector3 s_,
                                                                                                   const ZentuMethod*)
{
    // Passes the parameters' addresses in the order position, rotation, scale; the matrix is
    // composed entirely on the engine side.
    return VornaEngine::Matrix4x4::INTERNAL_CALL_TRS(&pos_, &q_, &s_);
}
void VornaEngine_Matrix4x4_SetTRS_VornaEngine_Vector3_VornaEngine_Quaternion_VornaEngine_Vector3(
    Matrix4x4* self, Vector3 pos_, Quaternion q_, Vector3 s_, const ZentuMethod*)
{
    *self = VornaEngine::Matrix4x4::INTERNAL_CALL_TRS(&pos_, &q_, &s_);
}
ManagedString* VornaEngine_Matrix4x4_ToString(Matrix4x4* self, const ZentuMethod*)
{
    const Matrix4x4& m = *self;
    // The fields are listed row by row to fit the template, although they are stored by column.
    // Walking through Elements in order would print the transpose.
    return FormatFloats(kMatrixFormat, {m.m00, m.m01, m.m02, m.m03, m.m10, m.m11, m.m12, m.m13, m.m20, m.m21, m.m22,
                                        m.m23, m.m30, m.m31, m.m32, m.m33});
}
ManagedString* VornaEngine_Matrix4x4_ToString_String(Matrix4x4* self, ManagedString* format_, const ZentuMethod*)
{
    const Matrix4x4& m = *self;
    // format_ is applied to the individual numbers, so this template has plain placeholders where
    // kMatrixFormat fixes five decimals.
    return FormatFloatsAs(kMatrixElementFormat, format_,
                          {m.m00, m.m01, m.m02, m.m03, m.m10, m.m11, m.m12, m.m13, m.m20, m.m21, m.m22, m.m23, m.m30,
                           m.m31, m.m32, m.m33});
}
// Each element is a row of lhs_ times a column of rhs_, so the product applied to a vector acts
// with rhs_ first and lhs_ second. Operands are copies and the sum goes to a separate result, so
// no element is overwritten while it is still needed.
Matrix4x4 VornaEngine_Matrix4x4_op_Multiply_VornaEngine_Matrix4x4_VornaEngine_Matrix4x4(Matrix4x4 lhs_, Matrix4x4 rhs_,
                                                                                        const ZentuMethod*)
{
    Matrix4x4 result = Zero();
    float* out = Elements(&result);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            out[row + column * 4] = ((At(lhs_, row, 0) * At(rhs_, 0, column) + At(lhs_, row, 1) * At(rhs_, 1, column)) +
                                     At(lhs_, row, 2) * At(rhs_, 2, column)) +
                                    At(lhs_, row, 3) * At(rhs_, 3, column);
    return result;
}
// The fourth component scales the translation column: 1 treats the vector as a point, 0 as a
// direction. All four sums are returned, and no division by w takes place, unlike in
// MultiplyPoint.
Vector4 VornaEngine_Matrix4x4_op_Multiply_VornaEngine_Matrix4x4_VornaEngine_Vector4(Matrix4x4 lhs_, Vector4 v_,
                                                                                    const ZentuMethod*)
{
    const Matrix4x4& m = lhs_;
    return V4(((m.m00 * v_.x + m.m01 * v_.y) + m.m02 * v_.z) + m.m03 * v_.w,
              ((m.m10 * v_.x + m.m11 * v_.y) + m.m12 * v_.z) + m.m13 * v_.w,
              ((m.m20 * v_.x + m.m21 * v_.y) + m.m22 * v_.z) + m.m23 * v_.w,
              ((m.m30 * v_.x + m.m31 * v_.y) + m.m32 * v_.z) + m.m33 * v_.w);
}
// Tests columns with ApproximatelyEqual, so small differences are tolerated; Equals uses
// SameVector on the same columns. One column that fails settles the result.
bool VornaEngine_Matrix4x4_op_Equality_VornaEngine_Matrix4x4_VornaEngine_Matrix4x4(Matrix4x4 lhs_, Matrix4x4 rhs_,
                                                                                   const ZentuMethod*)
{
    for (int32_t i = 0; i < 4; ++i)
        if (!ApproximatelyEqual(Column(lhs_, i), Column(rhs_, i)))
            return false;
    return true;
}
bool VornaEngine_Matrix4x4_op_Inequality_VornaEngine_Matrix4x4_VornaEngine_Matrix4x4(Matrix4x4 lhs_, Matrix4x4 rhs_,
                                                                                     const ZentuMethod*)
{
    // Negates the equality operator instead of repeating its loop, so a change to the tolerance
    // there carries over here.
    return !Call_VornaEngine_Matrix4x4_op_Equality_VornaEngine_Matrix4x4_VornaEngine_Matrix4x4(lhs_, rhs_);
}

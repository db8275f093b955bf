// Vector2, Vector3 and Vector4: managed arithmetic in single precision, in the order the sums are written
// (x and y first, then z, then w), so results match the engine's math bit for bit.
#include "ValueSupport.h"

using namespace engine;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

namespace
{

// F1 prints one decimal, so (1, 2.5) reads "(1.0, 2.5)" where the culture uses a decimal point.
// Near vectors can therefore share one text; do not compare vectors by it.
constexpr const char* kVector2Format = "({0:F1}, {1:F1})";
constexpr const char* kVector3Format = "({0:F1}, {1:F1}, {2:F1})";
// The placeholders carry no number format because FormatFloatsAs fills them with finished texts,
// on which a specifier such as F1 would have no effect.
constexpr const char* kVector3ElementFormat = "({0}, {1}, {2})";
constexpr const char* kVector4Format = "({0:F1}, {1:F1}, {2:F1}, {3:F1})";

// Limits t to 0..1 for the Lerp methods. Both comparisons are false for NaN, so a NaN t comes back
// as NaN and spreads to the components of the result.
float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }

float Vector2Magnitude(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
// Shared by the in-place Normalize and the normalized getter, so both treat short vectors alike.
// (3, 4) has length 5 and becomes (0.6, 0.8).
Vector2 Vector2Normalized(Vector2 v)
{
    float length = Vector2Magnitude(v);
    // The test guards the division: a zero vector would otherwise give 0 / 0, which is NaN. A NaN
    // length also fails the comparison and yields the zero vector.
    return length > kNormalizeEpsilon ? V2(v.x / length, v.y / length) : V2(0.0f, 0.0f);
}

} // namespace

// ---- Vector2 ----

void VornaEngine_Vector2_ctor_Single_Single(Vector2* self, float x_, float y_, const ZentuMethod*)
{
    *self = V2(x_, y_);
}
// Index 0 is x and 1 is y; this relies on the two floats lying next to each other in the struct,
// starting at x.
float VornaEngine_Vector2_get_Item_Int32(Vector2* self, int32_t index_, const ZentuMethod*)
{
    return ComponentAt(&self->x, 2, index_, "Invalid Vector2 index!");
}
void VornaEngine_Vector2_set_Item_Int32_Single(Vector2* self, int32_t index_, float value_, const ZentuMethod*)
{
    // ComponentAt returns a reference, so the assignment writes into the vector itself. A bad
    // index raises before the write and leaves both components as they were.
    ComponentAt(&self->x, 2, index_, "Invalid Vector2 index!") = value_;
}
// From 2 to 6 with t 0.25 a component becomes 2 + 4 * 0.25 = 3. A t of 1.5 is clamped to 1 and
// gives 6, so the result does not run past the end points.
Vector2 VornaEngine_Vector2_Lerp_VornaEngine_Vector2_VornaEngine_Vector2_Single(Vector2 a_, Vector2 b_, float t_,
                                                                                const ZentuMethod*)
{
    t_ = Clamp01(t_);
    // At t 0 a finite pair gives a itself. At t 1 the sum is a + (b - a), which rounding can leave
    // slightly off b when the two differ greatly in size.
    return V2(a_.x + (b_.x - a_.x) * t_, a_.y + (b_.y - a_.y) * t_);
}
// Multiplies component by component, so (2, 3) scaled by (4, 5) is (8, 15); the single-number
// product is Dot.
Vector2 VornaEngine_Vector2_Scale_VornaEngine_Vector2_VornaEngine_Vector2(Vector2 a_, Vector2 b_, const ZentuMethod*)
{
    return V2(a_.x * b_.x, a_.y * b_.y);
}
void VornaEngine_Vector2_Normalize(Vector2* self, const ZentuMethod*) { *self = Vector2Normalized(*self); }
Vector2 VornaEngine_Vector2_get_normalized(Vector2* self, const ZentuMethod*) { return Vector2Normalized(*self); }
ManagedString* VornaEngine_Vector2_ToString(Vector2* self, const ZentuMethod*)
{
    return FormatFloats(kVector2Format, {self->x, self->y});
}
// The shift of y makes the order of the components count: (1, 0) hashes to 0x3F800000 but (0, 1)
// to 0xFE000000. Without it, swapped components would collide.
int32_t VornaEngine_Vector2_GetHashCode(Vector2* self, const ZentuMethod*)
{
    return FloatHash(self->x) ^ Shl(FloatHash(self->y), 2);
}
// Exact comparison, unlike op_Equality, which accepts a small distance. Here a NaN component
// matches another NaN, while a difference in the last bit is enough for false.
bool VornaEngine_Vector2_Equals_Object(Vector2* self, ManagedObject* other_, const ZentuMethod*)
{
    const Vector2* other = UnboxExactly<Vector2>(other_, zentu::gen::kType_VornaEngine_Vector2);
    // The null test must come first: UnboxExactly gives null for a null object and for a box of
    // another type, such as a Vector3, and both then compare as unequal.
    return other && SameFloat(self->x, other->x) && SameFloat(self->y, other->y);
}
// Zero for perpendicular vectors and negative when they point more than 90 degrees apart; (1, 2)
// and (3, 4) give 3 + 8 = 11.
float VornaEngine_Vector2_Dot_VornaEngine_Vector2_VornaEngine_Vector2(Vector2 lhs_, Vector2 rhs_, const ZentuMethod*)
{
    return lhs_.x * rhs_.x + lhs_.y * rhs_.y;
}
float VornaEngine_Vector2_get_magnitude(Vector2* self, const ZentuMethod*) { return Vector2Magnitude(*self); }
// Skips the square root, so it suits comparisons against a squared limit: (3, 4) gives 25, to be
// held against a radius of 5 as 5 * 5.
float VornaEngine_Vector2_get_sqrMagnitude(Vector2* self, const ZentuMethod*)
{
    return self->x * self->x + self->y * self->y;
}
float VornaEngine_Vector2_SqrMagnitude_VornaEngine_Vector2(Vector2 a_, const ZentuMethod*)
{
    return a_.x * a_.x + a_.y * a_.y;
}
Vector2 VornaEngine_Vector2_get_zero(const ZentuMethod*) { return V2(0.0f, 0.0f); }
Vector2 VornaEngine_Vector2_get_one(const ZentuMethod*) { return V2(1.0f, 1.0f); }
Vector2 VornaEngine_Vector2_get_up(const ZentuMethod*) { return V2(0.0f, 1.0f); }
Vector2 VornaEngine_Vector2_op_Addition_VornaEngine_Vector2_VornaEngine_Vector2(Vector2 a_, Vector2 b_,
                                                                                const ZentuMethod*)
{
    return V2(a_.x + b_.x, a_.y + b_.y);
}
Vector2 VornaEngine_Vector2_op_Subtraction_VornaEngine_Vector2_VornaEngine_Vector2(Vector2 a_, Vector2 b_,
                                                                                   const ZentuMethod*)
{
    return V2(a_.x - b_.x, a_.y - b_.y);
}
// Negates each component instead of subtracting from zero, so 0 becomes -0 where 0 - 0 would stay
// 0.
Vector2 VornaEngine_Vector2_op_UnaryNegation_VornaEngine_Vector2(Vector2 a_, const ZentuMethod*)
{
    return V2(-a_.x, -a_.y);
}
Vector2 VornaEngine_Vector2_op_Multiply_VornaEngine_Vector2_Single(Vector2 a_, float d_, const ZentuMethod*)
{
    return V2(a_.x * d_, a_.y * d_);
}
Vector2 VornaEngine_Vector2_op_Multiply_Single_VornaEngine_Vector2(float d_, Vector2 a_, const ZentuMethod*)
{
    return V2(a_.x * d_, a_.y * d_);
}
// There is no check for a zero divisor: by the floating-point rules 1 / 0 gives infinity and 0 / 0
// gives NaN, and nothing is raised.
Vector2 VornaEngine_Vector2_op_Division_VornaEngine_Vector2_Single(Vector2 a_, float d_, const ZentuMethod*)
{
    // Divides each component directly; multiplying by 1 / d would round twice and could change the
    // last bits.
    return V2(a_.x / d_, a_.y / d_);
}
// Equal means closer than about 0.00001, whatever the size of the components. An x difference of
// 0.000009 squares to 8.1e-11 and passes; 0.00002 squares to 4e-10 and fails. The relation does
// not chain: 0, 0.000009 and 0.000018 match as neighbours, but the ends do not.
bool VornaEngine_Vector2_op_Equality_VornaEngine_Vector2_VornaEngine_Vector2(Vector2 lhs_, Vector2 rhs_,
                                                                             const ZentuMethod*)
{
    float dx = lhs_.x - rhs_.x, dy = lhs_.y - rhs_.y;
    return dx * dx + dy * dy < kVectorEqualityThreshold;
}
bool VornaEngine_Vector2_op_Inequality_VornaEngine_Vector2_VornaEngine_Vector2(Vector2 lhs_, Vector2 rhs_,
                                                                               const ZentuMethod*)
{
    float dx = lhs_.x - rhs_.x, dy = lhs_.y - rhs_.y;
    // The comparison is spelled out, not negated from op_Equality. With a NaN component the sum is
    // NaN, so both operators return false.
    return dx * dx + dy * dy >= kVectorEqualityThreshold;
}
// Drops z, so the way to Vector2 and back turns (1, 2, 3) into (1, 2, 0).
Vector2 VornaEngine_Vector2_op_Implicit_VornaEngine_Vector3(Vector3 v_, const ZentuMethod*) { return V2(v_.x, v_.y); }
Vector3 VornaEngine_Vector2_op_Implicit_VornaEngine_Vector2(Vector2 v_, const ZentuMethod*)
{
    return V3(v_.x, v_.y, 0.0f);
}

// ---- Vector3 ----

void VornaEngine_Vector3_ctor_Single_Single_Single(Vector3* self, float x_, float y_, float z_, const ZentuMethod*)
{
    *self = V3(x_, y_, z_);
}
// The two-argument form lies in the plane z = 0, as does the conversion from Vector2.
void VornaEngine_Vector3_ctor_Single_Single(Vector3* self, float x_, float y_, const ZentuMethod*)
{
    *self = V3(x_, y_, 0.0f);
}
// Clamps t once and uses it for all three components, so the result stays on the segment between
// the end points, apart from rounding.
Vector3 VornaEngine_Vector3_Lerp_VornaEngine_Vector3_VornaEngine_Vector3_Single(Vector3 from_, Vector3 to_, float t_,
                                                                                const ZentuMethod*)
{
    t_ = Clamp01(t_);
    return V3(from_.x + (to_.x - from_.x) * t_, from_.y + (to_.y - from_.y) * t_, from_.z + (to_.z - from_.z) * t_);
}
float VornaEngine_Vector3_get_Item_Int32(Vector3* self, int32_t index_, const ZentuMethod*)
{
    // The count of 3 is the upper bound, so 0 to 2 are valid; 3 and negative values raise.
    return ComponentAt(&self->x, 3, index_, "Invalid Vector3 index!");
}
void VornaEngine_Vector3_set_Item_Int32_Single(Vector3* self, int32_t index_, float value_, const ZentuMethod*)
{
    ComponentAt(&self->x, 3, index_, "Invalid Vector3 index!") = value_;
}
void VornaEngine_Vector3_Set_Single_Single_Single(Vector3* self, float new_x_, float new_y_, float new_z_,
                                                  const ZentuMethod*)
{
    *self = V3(new_x_, new_y_, new_z_);
}
Vector3 VornaEngine_Vector3_Scale_VornaEngine_Vector3_VornaEngine_Vector3(Vector3 a_, Vector3 b_, const ZentuMethod*)
{
    return V3(a_.x * b_.x, a_.y * b_.y, a_.z * b_.z);
}
// Changes the vector in place, while the static Scale above returns a new one and leaves its
// operands alone.
void VornaEngine_Vector3_Scale_VornaEngine_Vector3(Vector3* self, Vector3 scale_, const ZentuMethod*)
{
    self->x *= scale_.x;
    self->y *= scale_.y;
    self->z *= scale_.z;
}
// The result is perpendicular to both inputs, and swapping them flips its sign. (1, 0, 0) with (0,
// 1, 0) gives (0, 0, 1), so right cross up is forward. Parallel inputs give zero, apart from
// rounding.
Vector3 VornaEngine_Vector3_Cross_VornaEngine_Vector3_VornaEngine_Vector3(Vector3 lhs_, Vector3 rhs_,
                                                                          const ZentuMethod*)
{
    return V3(lhs_.y * rhs_.z - lhs_.z * rhs_.y, lhs_.z * rhs_.x - lhs_.x * rhs_.z, lhs_.x * rhs_.y - lhs_.y * rhs_.x);
}
// x enters unshifted, y shifted left by 2 and z right by 2, so a 1 in z alone contributes
// 0x0FE00000. The right shift works on a signed integer and copies the sign bit for negative z.
int32_t VornaEngine_Vector3_GetHashCode(Vector3* self, const ZentuMethod*) { return Hash(*self); }
bool VornaEngine_Vector3_Equals_Object(Vector3* self, ManagedObject* other_, const ZentuMethod*)
{
    const Vector3* other = UnboxExactly<Vector3>(other_, zentu::gen::kType_VornaEngine_Vector3);
    // Compares all three components exactly through SameVector; the null test ahead of it keeps a
    // null or differently typed object from being dereferenced.
    return other && SameVector(*self, *other);
}
// Works on a copy and returns it; the instance method of the same name overwrites its own vector.
// Both give zero for lengths up to kNormalizeEpsilon.
Vector3 VornaEngine_Vector3_Normalize_VornaEngine_Vector3(Vector3 value_, const ZentuMethod*)
{
    return Normalized(value_);
}
// The original length is lost here, so a caller that needs it must read magnitude first.
void VornaEngine_Vector3_Normalize(Vector3* self, const ZentuMethod*) { *self = Normalized(*self); }
Vector3 VornaEngine_Vector3_get_normalized(Vector3* self, const ZentuMethod*) { return Normalized(*self); }
ManagedString* VornaEngine_Vector3_ToString(Vector3* self, const ZentuMethod*)
{
    return FormatFloats(kVector3Format, {self->x, self->y, self->z});
}
// The caller's format is applied to each component by itself, so "F3" gives three decimals in
// every place, in contrast to the fixed single decimal of the plain ToString.
ManagedString* VornaEngine_Vector3_ToString_String(Vector3* self, ManagedString* format_, const ZentuMethod*)
{
    return FormatFloatsAs(kVector3ElementFormat, format_, {self->x, self->y, self->z});
}
float VornaEngine_Vector3_Dot_VornaEngine_Vector3_VornaEngine_Vector3(Vector3 lhs_, Vector3 rhs_, const ZentuMethod*)
{
    return Dot(lhs_, rhs_);
}
// Length of the difference, so the order of the points does not matter: (1, 2, 3) and (4, 6, 3)
// differ by (-3, -4, 0) and are 5 apart.
float VornaEngine_Vector3_Distance_VornaEngine_Vector3_VornaEngine_Vector3(Vector3 a_, Vector3 b_, const ZentuMethod*)
{
    return Magnitude(Sub(a_, b_));
}
float VornaEngine_Vector3_Magnitude_VornaEngine_Vector3(Vector3 a_, const ZentuMethod*) { return Magnitude(a_); }
// The squares are formed before the root, so a component beyond about 1.8e19 overflows to infinity
// in single precision although the vector itself is finite.
float VornaEngine_Vector3_get_magnitude(Vector3* self, const ZentuMethod*) { return Magnitude(*self); }
float VornaEngine_Vector3_SqrMagnitude_VornaEngine_Vector3(Vector3 a_, const ZentuMethod*) { return SqrMagnitude(a_); }
float VornaEngine_Vector3_get_sqrMagnitude(Vector3* self, const ZentuMethod*) { return SqrMagnitude(*self); }
// Picks per component, so the result may equal neither input: (1, 5, 3) and (2, 4, 3) give (1, 4,
// 3).
Vector3 VornaEngine_Vector3_Min_VornaEngine_Vector3_VornaEngine_Vector3(Vector3 lhs_, Vector3 rhs_, const ZentuMethod*)
{
    // A comparison with NaN is false and selects the right operand. A NaN in lhs is thus replaced
    // by the rhs value, while one in rhs is kept; exchanging the operands would change that.
    return V3(lhs_.x < rhs_.x ? lhs_.x : rhs_.x, lhs_.y < rhs_.y ? lhs_.y : rhs_.y, lhs_.z < rhs_.z ? lhs_.z : rhs_.z);
}
Vector3 VornaEngine_Vector3_Max_VornaEngine_Vector3_VornaEngine_Vector3(Vector3 lhs_, Vector3 rhs_, const ZentuMethod*)
{
    // Follows the same NaN rule as Min, since a failed comparison again takes the rhs component.
    return V3(lhs_.x > rhs_.x ? lhs_.x : rhs_.x, lhs_.y > rhs_.y ? lhs_.y : rhs_.y, lhs_.z > rhs_.z ? lhs_.z : rhs_.z);
}
Vector3 VornaEngine_Vector3_get_zero(const ZentuMethod*) { return V3(0.0f, 0.0f, 0.0f); }
Vector3 VornaEngine_Vector3_get_one(const ZentuMethod*) { return V3(1.0f, 1.0f, 1.0f); }
// The axis constants fix the convention: x points right, y up and z forward, with back, down and
// left as their opposites.
Vector3 VornaEngine_Vector3_get_forward(const ZentuMethod*) { return V3(0.0f, 0.0f, 1.0f); }
Vector3 VornaEngine_Vector3_get_back(const ZentuMethod*) { return V3(0.0f, 0.0f, -1.0f); }
Vector3 VornaEngine_Vector3_get_up(const ZentuMethod*) { return V3(0.0f, 1.0f, 0.0f); }
Vector3 VornaEngine_Vector3_get_down(const ZentuMethod*) { return V3(0.0f, -1.0f, 0.0f); }
Vector3 VornaEngine_Vector3_get_left(const ZentuMethod*) { return V3(-1.0f, 0.0f, 0.0f); }
Vector3 VornaEngine_Vector3_get_right(const ZentuMethod*) { return V3(1.0f, 0.0f, 0.0f); }
Vector3 VornaEngine_Vector3_op_Addition_VornaEngine_Vector3_VornaEngine_Vector3(Vector3 a_, Vector3 b_,
                                                                                const ZentuMethod*)
{
    return Add(a_, b_);
}
Vector3 VornaEngine_Vector3_op_Subtraction_VornaEngine_Vector3_VornaEngine_Vector3(Vector3 a_, Vector3 b_,
                                                                                   const ZentuMethod*)
{
    return Sub(a_, b_);
}
Vector3 VornaEngine_Vector3_op_UnaryNegation_VornaEngine_Vector3(Vector3 a_, const ZentuMethod*)
{
    return V3(-a_.x, -a_.y, -a_.z);
}
Vector3 VornaEngine_Vector3_op_Multiply_VornaEngine_Vector3_Single(Vector3 a_, float d_, const ZentuMethod*)
{
    return Mul(a_, d_);
}
Vector3 VornaEngine_Vector3_op_Multiply_Single_VornaEngine_Vector3(float d_, Vector3 a_, const ZentuMethod*)
{
    return Mul(a_, d_);
}
// Like the Vector2 operator, it leaves division by zero to floating-point arithmetic, giving
// infinities or NaN.
Vector3 VornaEngine_Vector3_op_Division_VornaEngine_Vector3_Single(Vector3 a_, float d_, const ZentuMethod*)
{
    return V3(a_.x / d_, a_.y / d_, a_.z / d_);
}
// Approximate test on the squared length of the difference. Two vectors with the same infinite
// component are not equal here, since infinity minus infinity is NaN, whereas Equals accepts them.
bool VornaEngine_Vector3_op_Equality_VornaEngine_Vector3_VornaEngine_Vector3(Vector3 lhs_, Vector3 rhs_,
                                                                             const ZentuMethod*)
{
    return ApproximatelyEqual(lhs_, rhs_);
}
bool VornaEngine_Vector3_op_Inequality_VornaEngine_Vector3_VornaEngine_Vector3(Vector3 lhs_, Vector3 rhs_,
                                                                               const ZentuMethod*)
{
    // Uses the same sum and threshold as ApproximatelyEqual, with >= against its <. Change both
    // together, or a pair could be equal and unequal at once.
    return SqrMagnitude(Sub(lhs_, rhs_)) >= kVectorEqualityThreshold;
}

// ---- Vector4 ----

void VornaEngine_Vector4_ctor_Single_Single_Single_Single(Vector4* self, float x_, float y_, float z_, float w_,
                                                          const ZentuMethod*)
{
    *self = V4(x_, y_, z_, w_);
}
// Valid indexes run from 0 for x to 3 for w.
float VornaEngine_Vector4_get_Item_Int32(Vector4* self, int32_t index_, const ZentuMethod*)
{
    return ComponentAt(&self->x, 4, index_, "Invalid Vector4 index!");
}
void VornaEngine_Vector4_set_Item_Int32_Single(Vector4* self, int32_t index_, float value_, const ZentuMethod*)
{
    ComponentAt(&self->x, 4, index_, "Invalid Vector4 index!") = value_;
}
// w is shifted right by 1 and z by 2, so equal values in these two places contribute different
// bits.
int32_t VornaEngine_Vector4_GetHashCode(Vector4* self, const ZentuMethod*) { return Hash(*self); }
// Needs a box of exactly Vector4; a boxed Vector3 with matching x, y and z is unequal, as no
// conversion is tried.
bool VornaEngine_Vector4_Equals_Object(Vector4* self, ManagedObject* other_, const ZentuMethod*)
{
    const Vector4* other = UnboxExactly<Vector4>(other_, zentu::gen::kType_VornaEngine_Vector4);
    return other && SameVector(*self, *other);
}
ManagedString* VornaEngine_Vector4_ToString(Vector4* self, const ZentuMethod*)
{
    return FormatFloats(kVector4Format, {self->x, self->y, self->z, self->w});
}
float VornaEngine_Vector4_Dot_VornaEngine_Vector4_VornaEngine_Vector4(Vector4 a_, Vector4 b_, const ZentuMethod*)
{
    // The brackets fix the order of the additions. Floating-point sums depend on it, so regrouping
    // could alter the last bits of the result.
    return ((a_.x * b_.x + a_.y * b_.y) + a_.z * b_.z) + a_.w * b_.w;
}
float VornaEngine_Vector4_SqrMagnitude_VornaEngine_Vector4(Vector4 a_, const ZentuMethod*) { return SqrMagnitude(a_); }
float VornaEngine_Vector4_get_sqrMagnitude(Vector4* self, const ZentuMethod*) { return SqrMagnitude(*self); }
Vector4 VornaEngine_Vector4_get_zero(const ZentuMethod*) { return V4(0.0f, 0.0f, 0.0f, 0.0f); }
Vector4 VornaEngine_Vector4_op_Subtraction_VornaEngine_Vector4_VornaEngine_Vector4(Vector4 a_, Vector4 b_,
                                                                                   const ZentuMethod*)
{
    return V4(a_.x - b_.x, a_.y - b_.y, a_.z - b_.z, a_.w - b_.w);
}
Vector4 VornaEngine_Vector4_op_Multiply_VornaEngine_Vector4_Single(Vector4 a_, float d_, const ZentuMethod*)
{
    return V4(a_.x * d_, a_.y * d_, a_.z * d_, a_.w * d_);
}
Vector4 VornaEngine_Vector4_op_Division_VornaEngine_Vector4_Single(Vector4 a_, float d_, const ZentuMethod*)
{
    return V4(a_.x / d_, a_.y / d_, a_.z / d_, a_.w / d_);
}
// w counts as much as the other components, so vectors that agree in x, y and z but differ by 1 in
// w are unequal.
bool VornaEngine_Vector4_op_Equality_VornaEngine_Vector4_VornaEngine_Vector4(Vector4 lhs_, Vector4 rhs_,
                                                                             const ZentuMethod*)
{
    return ApproximatelyEqual(lhs_, rhs_);
}
bool VornaEngine_Vector4_op_Inequality_VornaEngine_Vector4_VornaEngine_Vector4(Vector4 lhs_, Vector4 rhs_,
                                                                               const ZentuMethod*)
{
    // The difference is written out per component because Sub takes only Vector3.
    return SqrMagnitude(V4(lhs_.x - rhs_.x, lhs_.y - rhs_.y, lhs_.z - rhs_.z, lhs_.w - rhs_.w)) >=
           kVectorEqualityThreshold;
}
// Fills z and w with 0, so w does not become 1 as homogeneous point coordinates would need.
Vector4 VornaEngine_Vector4_op_Implicit_VornaEngine_Vector2(Vector2 v_, const ZentuMethod*)
{
    return V4(v_.x, v_.y, 0.0f, 0.0f);
}
// Discards z and w without dividing by w: (2, 4, 6, 2) becomes (2, 4).
Vector2 VornaEngine_Vector4_op_Implicit_VornaEngine_Vector4(Vector4 v_, const ZentuMethod*) { return V2(v_.x, v_.y); }

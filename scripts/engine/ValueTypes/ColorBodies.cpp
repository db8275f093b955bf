// Color and Color32: managed arithmetic and conversions; Gradient: the handle of a native gradient,
// made and freed by internal calls.
#include "ValueSupport.h"
#include "scripts/engine/ObjectModel/NativeRecordFinalizer.h"

using namespace engine;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using Color = VornaEngine::Color;
using Color32 = VornaEngine::Color32;

namespace
{

// Implements colour values as plain four-float structs and reuses the shared Vector4 helpers for
// hashing and comparison, with AsVector as the bridge. Float arithmetic does not limit channels to
// 0 to 1; that happens only on conversion to bytes, through ChannelToByte. Gradient holds a native
// resource instead, so its constructor's Init is paired with Cleanup in its finalizer.
constexpr const char* kColorFormat = "RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})";
// Byte channels print as whole numbers, such as RGBA(255, 128, 0, 255), while the float format
// above gives three decimals, such as RGBA(1.000, 0.500, 0.000, 1.000).
constexpr const char* kColor32Format = "RGBA({0}, {1}, {2}, {3})";

// Maps r, g, b, a to x, y, z, w in that order; the implicit conversion to Vector4 exposes the same
// mapping.
Vector4 AsVector(Color c) { return V4(c.r, c.g, c.b, c.a); }

// 0 below 0 (and for NaN), 255 above 1, else the channel times 255 truncated.
uint8_t ChannelToByte(float channel)
{
    if (channel < 0.0f)
        return 0;
    if (channel > 1.0f)
        return 255;
    // The cast cuts the fraction off rather than rounding: 0.5 gives 127.5 and so 127, and 0.999
    // gives 254.
    float scaled = channel * 255.0f;
    // NaN fails both range tests above and arrives here, where it fails this one too and becomes
    // 0. Casting it to an integer would be undefined behaviour.
    return scaled >= 0.0f ? static_cast<uint8_t>(scaled) : 0;
}

} // namespace

void VornaEngine_Color_ctor_Single_Single_Single_Single(Color* self, float r_, float g_, float b_, float a_,
                                                        const ZentuMethod*)
{
    *self = Color{r_, g_, b_, a_};
}
// Without an alpha argument the colour is opaque.
void VornaEngine_Color_ctor_Single_Single_Single(Color* self, float r_, float g_, float b_, const ZentuMethod*)
{
    *self = Color{r_, g_, b_, 1.0f};
}
ManagedString* VornaEngine_Color_ToString(Color* self, const ZentuMethod*)
{
    return FormatFloats(kColorFormat, {self->r, self->g, self->b, self->a});
}
int32_t VornaEngine_Color_GetHashCode(Color* self, const ZentuMethod*) { return Hash(AsVector(*self)); }
bool VornaEngine_Color_Equals_Object(Color* self, ManagedObject* other_, const ZentuMethod*)
{
    // A null result from the unboxing makes the colours unequal. The comparison uses SameVector,
    // not the approximate test behind operator ==, so the two are not interchangeable.
    const Color* other = UnboxExactly<Color>(other_, zentu::gen::kType_VornaEngine_Color);
    return other && SameVector(AsVector(*self), AsVector(*other));
}
Color VornaEngine_Color_Lerp_VornaEngine_Color_VornaEngine_Color_Single(Color a_, Color b_, float t_,
                                                                        const ZentuMethod*)
{
    // Clamping keeps the result between the two colours: t = 1.5 acts as 1 and t = -2 as 0. A NaN
    // passes both tests unchanged and makes every channel NaN.
    t_ = t_ < 0.0f ? 0.0f : (t_ > 1.0f ? 1.0f : t_);
    // Alpha is blended like the other channels. Red from 0.2 to 0.6 at t = 0.25 gives 0.2 + 0.4 *
    // 0.25 = 0.3.
    return Color{a_.r + (b_.r - a_.r) * t_, a_.g + (b_.g - a_.g) * t_, a_.b + (b_.b - a_.b) * t_,
                 a_.a + (b_.a - a_.a) * t_};
}
Color VornaEngine_Color_get_red(const ZentuMethod*) { return Color{1.0f, 0.0f, 0.0f, 1.0f}; }
Color VornaEngine_Color_get_green(const ZentuMethod*) { return Color{0.0f, 1.0f, 0.0f, 1.0f}; }
Color VornaEngine_Color_get_blue(const ZentuMethod*) { return Color{0.0f, 0.0f, 1.0f, 1.0f}; }
Color VornaEngine_Color_get_white(const ZentuMethod*) { return Color{1.0f, 1.0f, 1.0f, 1.0f}; }
Color VornaEngine_Color_get_black(const ZentuMethod*) { return Color{0.0f, 0.0f, 0.0f, 1.0f}; }
// Not the pure (1, 1, 0): green is about 0.922 and blue about 0.016, so comparing with a hand-made
// pure yellow fails.
Color VornaEngine_Color_get_yellow(const ZentuMethod*) { return Color{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}; }
Color VornaEngine_Color_get_cyan(const ZentuMethod*) { return Color{0.0f, 1.0f, 1.0f, 1.0f}; }
Color VornaEngine_Color_get_magenta(const ZentuMethod*) { return Color{1.0f, 0.0f, 1.0f, 1.0f}; }
Color VornaEngine_Color_get_gray(const ZentuMethod*) { return Color{0.5f, 0.5f, 0.5f, 1.0f}; }
Color VornaEngine_Color_get_grey(const ZentuMethod*) { return Color{0.5f, 0.5f, 0.5f, 1.0f}; }
// Has the same channels as black but alpha 0.
Color VornaEngine_Color_get_clear(const ZentuMethod*) { return Color{0.0f, 0.0f, 0.0f, 0.0f}; }
Color VornaEngine_Color_op_Multiply_VornaEngine_Color_VornaEngine_Color(Color a_, Color b_, const ZentuMethod*)
{
    return Color{a_.r * b_.r, a_.g * b_.g, a_.b * b_.b, a_.a * b_.a};
}
// Alpha is scaled along with the colour, and nothing is clamped: 0.8 times 2 gives 1.6.
Color VornaEngine_Color_op_Multiply_VornaEngine_Color_Single(Color a_, float b_, const ZentuMethod*)
{
    return Color{a_.r * b_, a_.g * b_, a_.b * b_, a_.a * b_};
}
bool VornaEngine_Color_op_Equality_VornaEngine_Color_VornaEngine_Color(Color lhs_, Color rhs_, const ZentuMethod*)
{
    return ApproximatelyEqual(AsVector(lhs_), AsVector(rhs_));
}
bool VornaEngine_Color_op_Inequality_VornaEngine_Color_VornaEngine_Color(Color lhs_, Color rhs_, const ZentuMethod*)
{
    Vector4 l = AsVector(lhs_), r = AsVector(rhs_);
    // Compares the squared length of the difference, which avoids a square root. All four channels
    // add up, so a difference in alpha alone can make two colours unequal.
    return SqrMagnitude(V4(l.x - r.x, l.y - r.y, l.z - r.z, l.w - r.w)) >= kVectorEqualityThreshold;
}
Vector4 VornaEngine_Color_op_Implicit_VornaEngine_Color(Color c_, const ZentuMethod*) { return AsVector(c_); }

void VornaEngine_Color32_ctor_Byte_Byte_Byte_Byte(Color32* self, uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_,
                                                  const ZentuMethod*)
{
    *self = Color32{r_, g_, b_, a_};
}
ManagedString* VornaEngine_Color32_ToString(Color32* self, const ZentuMethod*)
{
    // The formatter takes objects, so each channel is boxed as a Byte.
    return FormatBoxed(kColor32Format,
                       {Box(zentu::gen::kType_System_Byte, self->r), Box(zentu::gen::kType_System_Byte, self->g),
                        Box(zentu::gen::kType_System_Byte, self->b), Box(zentu::gen::kType_System_Byte, self->a)});
}
Color32 VornaEngine_Color32_op_Implicit_VornaEngine_Color(Color c_, const ZentuMethod*)
{
    return Color32{ChannelToByte(c_.r), ChannelToByte(c_.g), ChannelToByte(c_.b), ChannelToByte(c_.a)};
}
Color VornaEngine_Color32_op_Implicit_VornaEngine_Color32(Color32 c_, const ZentuMethod*)
{
    // Dividing by the float 255.0f avoids integer division, which would give 0 for every byte
    // below 255. Here 51 becomes 0.2 and 255 exactly 1.
    return Color{c_.r / 255.0f, c_.g / 255.0f, c_.b / 255.0f, c_.a / 255.0f};
}

void VornaEngine_GradientColorKey_ctor_VornaEngine_Color_Single(VornaEngine::GradientColorKey* self, Color col_,
                                                                float time_, const ZentuMethod*)
{
    // Colour and time are stored as given, with no range check or ordering.
    self->color = col_;
    self->time = time_;
}
void VornaEngine_GradientAlphaKey_ctor_Single_Single(VornaEngine::GradientAlphaKey* self, float alpha_, float time_,
                                                     const ZentuMethod*)
{
    self->alpha = alpha_;
    self->time = time_;
}

void VornaEngine_Gradient_ctor(VornaEngine::Gradient* self, const ZentuMethod*)
{
    // The base object constructor runs before Init creates the native gradient.
    Call_System_Object_ctor(self);
    self->Init();
}
void VornaEngine_Gradient_Finalize(VornaEngine::Gradient* self, const ZentuMethod*)
{
    // The release step is passed in as a callback, so the helper runs Cleanup as part of
    // finalization and this body makes no separate call to it.
    FinalizeAfterRelease(self, [](auto* owner) { owner->Cleanup(); });
}

// System.Random: Knuth's subtractive generator over 55 values (SeedArray[1..55]), with the class
// library's seeding, so one seed draws the same sequence as on the platform.
#include <cstdint>

#include "mscorlib.Random.gen.h"
#include "libzentu/icalls/mscorlib/System/CoreCalls.h"
#include "scripts/corlib/Raising.h"
#include "scripts/corlib/StreamSupport.h"

using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;
using Random = System_Random_t;

namespace
{

constexpr int32_t kBig = INT32_MAX;
constexpr int32_t kSeed = 161803398;

// Managed integer arithmetic wraps: a seed far from 161803398 takes the differences past the int range.
int32_t WrapSub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }

// Points at element 0, so the indices 1 to 55 apply unchanged; slot 0 is neither filled nor drawn
// from.
int32_t* Seeds(Random* self)
{
    return static_cast<int32_t*>(zentu::vm::ZentuArrayGetElementAddress(zentu::gen::NotNull(self->SeedArray), 4, 0));
}

int32_t InternalSample(Random* self)
{
    int32_t* seeds = Seeds(self);
    // Both indices step before use and go from 55 back to 1, so the distance between them around
    // the ring stays the same.
    if (++self->inext >= 56)
        self->inext = 1;
    if (++self->inextp >= 56)
        self->inextp = 1;
    int32_t value = WrapSub(seeds[self->inext], seeds[self->inextp]);
    // kBig itself is moved down by one, because a result equal to kBig would make Sample return
    // 1.0.
    if (value == kBig)
        --value;
    if (value < 0)
        value += kBig;
    seeds[self->inext] = value;
    return value;
}

// A value in [0, 1) with the 31 bits of two draws, for ranges wider than Int32.MaxValue.
double SampleForLargeRange(Random* self)
{
    int32_t result = InternalSample(self);
    // The second draw's parity picks the sign, giving -(kBig - 1) to kBig - 1. Adding kBig - 1
    // shifts that to 0 to 2 * kBig - 2, and the divisor is one more than that top, so the quotient
    // stays below 1.
    if (InternalSample(self) % 2 == 0)
        result = -result;
    double d = result;
    d += kBig - 1;
    d /= 2.0 * static_cast<uint32_t>(kBig) - 1;
    return d;
}

} // namespace

void System_Random_ctor_Int32(Random* self, int32_t Seed_, const ZentuMethod*)
{
    self->SeedArray =
        zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), 56);
    int32_t* seeds = Seeds(self);
    // The sign is dropped, so seeds 5 and -5 draw the same sequence. INT32_MIN has no positive
    // counterpart and takes kBig instead.
    int32_t subtraction = Seed_ == INT32_MIN ? kBig : (Seed_ < 0 ? -Seed_ : Seed_);
    int32_t mj = WrapSub(kSeed, subtraction);
    seeds[55] = mj;
    int32_t mk = 1;
    for (int32_t i = 1; i < 55; ++i)
    {
        // 21 and 55 share no factor, so i from 1 to 54 reaches each of the slots 1 to 54 once: 21,
        // 42, 8 and so on.
        int32_t ii = (21 * i) % 55;
        seeds[ii] = mk;
        mk = WrapSub(mj, mk);
        if (mk < 0)
            mk += kBig;
        mj = seeds[ii];
    }
    for (int32_t k = 1; k < 5; ++k)
    {
        for (int32_t i = 1; i < 56; ++i)
        {
            // The partner lies 31 slots ahead around the ring: slot 1 uses 32, slot 25 uses 1.
            // From slot 25 on the partner has already changed in this pass, so the loop's
            // direction is part of the sequence.
            seeds[i] = WrapSub(seeds[i], seeds[1 + (i + 30) % 55]);
            if (seeds[i] < 0)
                seeds[i] += kBig;
        }
    }
    self->inext = 0;
    self->inextp = 21;
}

void System_Random_ctor(Random* self, const ZentuMethod*)
{
    Call_System_Random_ctor_Int32(self, zentu::icalls::mscorlib::System::EnvironmentInfo::TickCount());
}

double System_Random_Sample(Random* self, const ZentuMethod*) { return InternalSample(self) * (1.0 / kBig); }

// Draws directly, so an overridden Sample has no effect here, unlike in Next(maxValue).
int32_t System_Random_Next(Random* self, const ZentuMethod*) { return InternalSample(self); }

int32_t System_Random_Next_Int32(Random* self, int32_t maxValue_, const ZentuMethod*)
{
    if (maxValue_ < 0)
        corlib::RaiseOutOfRange("maxValue", "'maxValue' must be greater than zero.");
    // With a sample below 1, truncation keeps the result under maxValue_: 0.95 * 10 gives 9. Zero
    // is accepted and gives 0.
    return static_cast<int32_t>(CallVirtual_System_Random_Sample(self) * maxValue_);
}

int32_t System_Random_Next_Int32_Int32(Random* self, int32_t minValue_, int32_t maxValue_, const ZentuMethod*)
{
    if (minValue_ > maxValue_)
        corlib::RaiseOutOfRange("minValue", "'minValue' cannot be greater than maxValue.");
    // Taken in 64 bits because the distance between two ints can exceed an int. Equal bounds give
    // range 0 and so return minValue_.
    int64_t range = static_cast<int64_t>(maxValue_) - minValue_;
    if (range <= kBig)
        return static_cast<int32_t>(CallVirtual_System_Random_Sample(self) * static_cast<double>(range)) + minValue_;
    // This path uses two draws and bypasses Sample. The offset can exceed an int, so minValue_ is
    // added in 64 bits before narrowing.
    return static_cast<int32_t>(static_cast<int64_t>(SampleForLargeRange(self) * static_cast<double>(range)) +
                                minValue_);
}

double System_Random_NextDouble(Random* self, const ZentuMethod*) { return CallVirtual_System_Random_Sample(self); }

void System_Random_NextBytes_ByteArray(Random* self, ManagedArray* buffer_, const ZentuMethod*)
{
    if (buffer_ == nullptr)
        corlib::RaiseArgumentNull("buffer");
    uint8_t* bytes = zentu::corlib::Bytes(buffer_);
    for (uint32_t i = 0; i < buffer_->length; ++i)
        bytes[i] = static_cast<uint8_t>(InternalSample(self) % 256);
}

// The scripts' random generator and the natives of VornaEngine.Random.
#include "Runtime/Mono/Bridge/ScriptRandom.h"

#include <cmath>
#include <cstring>

#include "Platform/Host/BootClock.h"
#include "Runtime/Mono/Bridge/ScriptApiTypes.h"

namespace
{

// The added 1 keeps the state from being all zero, which xorshift could never leave. Seed 0 gives
// x = 0, y = 1, z = 1812433254.
ScriptRandomState MakeState(uint32_t seed)
{
    ScriptRandomState state;
    state.x = seed;
    state.y = state.x * 1812433253u + 1u;
    state.z = state.y * 1812433253u + 1u;
    state.w = state.z * 1812433253u + 1u;
    return state;
}

// Seeded at the first use, from the host's wall clock: a headless virtual clock then gives every run of a
// scripted session the same draws (a seed taken while the process starts would be the machine's time).
bool g_Seeded = false;
uint32_t g_Seed = 0;
ScriptRandomState g_State = MakeState(0);

void EnsureSeeded()
{
    if (!g_Seeded)
        ScriptRandomSetSeed(static_cast<uint32_t>(HostWallClockSeconds()));
}

// The bits are 2^-23 * (1 + 2^-23), slightly above 2^-23. The largest draw, 8388607, times this is
// 1 - 2^-46, which rounds to exactly 1.0.
float DrawScale()
{
    const uint32_t bits = 0x34000001u;
    float scale;
    std::memcpy(&scale, &bits, sizeof scale);
    return scale;
}

} // namespace

void ScriptRandomSetSeed(uint32_t seed)
{
    g_Seeded = true;
    g_Seed = seed;
    g_State = MakeState(seed);
}
uint32_t ScriptRandomGetSeed()
{
    EnsureSeeded();
    return g_Seed;
}
ScriptRandomState ScriptRandomGetState()
{
    EnsureSeeded();
    return g_State;
}

uint32_t ScriptRandomNext()
{
    EnsureSeeded();
    // Must be computed before the words move down, because the next line overwrites x.
    const uint32_t t = g_State.x ^ (g_State.x << 11);
    g_State.x = g_State.y;
    g_State.y = g_State.z;
    g_State.z = g_State.w;
    g_State.w = g_State.w ^ (g_State.w >> 19) ^ t ^ (t >> 8);
    return g_State.w;
}

float ScriptRandomValue()
{
    static const float kScale = DrawScale();
    // The low 23 bits fit a float's precision, so the conversion is exact.
    return static_cast<float>(ScriptRandomNext() & 0x7FFFFFu) * kScale;
}

int32_t ScriptRandomRangeInt(int32_t min, int32_t max)
{
    // Unsigned spans cannot overflow as signed ones would. For -5 to 5 the span is 10, and a
    // remainder of 7 gives 2. With min above max, 5 to 0 yields 5 down to 1.
    const uint32_t umin = static_cast<uint32_t>(min), umax = static_cast<uint32_t>(max);
    if (min < max)
        return static_cast<int32_t>(umin + ScriptRandomNext() % (umax - umin));
    if (min > max)
        return static_cast<int32_t>(umin - ScriptRandomNext() % (umin - umax));
    return min;
}

float ScriptRandomRangeFloat(float min, float max)
{
    const float e = ScriptRandomValue();
    // The draw weights min, so 0 gives max and 1 gives min: for 0 to 10, a draw of 0.25 gives 7.5.
    return e * min + (1.0f - e) * max;
}

namespace zentu::icall
{

float VornaEngine_Random_Range_Single_Single(float min_, float max_) { return ScriptRandomRangeFloat(min_, max_); }
int32_t VornaEngine_Random_RandomRangeInt_Int32_Int32(int32_t min_, int32_t max_)
{
    return ScriptRandomRangeInt(min_, max_);
}
float VornaEngine_Random_get_value() { return ScriptRandomValue(); }
int32_t VornaEngine_Random_get_seed() { return static_cast<int32_t>(ScriptRandomGetSeed()); }
void VornaEngine_Random_set_seed_Int32(int32_t value_) { ScriptRandomSetSeed(static_cast<uint32_t>(value_)); }

void VornaEngine_Random_INTERNAL_get_insideUnitSphere_VornaEngine_Vector3Ref(VornaEngine_Vector3_t* value_)
{
    // Height, angle and radius take one draw each in this order; reordering them changes the
    // points a given seed produces. A uniform height spreads directions evenly over the sphere.
    const float h = 1.0f - 2.0f * ScriptRandomValue();
    const float angle = (1.0f - ScriptRandomValue()) * 6.2831855f;
    // The cube root keeps the density even throughout the volume; a plain draw would crowd points
    // near the centre.
    const float radius = std::pow(ScriptRandomValue(), 0.33333334f);
    const float ring = std::sqrt(1.0f - h * h);
    *value_ = VornaEngine_Vector3_t{ring * std::cos(angle) * radius, ring * std::sin(angle) * radius, h * radius};
}

} // namespace zentu::icall

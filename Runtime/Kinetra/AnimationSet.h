// The animation set and the clip memories: one set per controller (a clip record per clip, the sample slots
// a layer needs, the tables tying clip curves to the controller's values), per animator one clip memory
// per clip (the read position in its streamed curves) and one shared curve output; and the evaluation of a
// clip's streamed, dense and constant curves at a time.
#pragma once

#include <cstdint>

#include "Runtime/Kinetra/ValueArray.h"

namespace kinetra
{
namespace animation
{
struct ClipMuscleConstant;
struct Clip;
} // namespace animation

struct ControllerConstant;

struct AnimationSetClip
{
    const animation::ClipMuscleConstant* m_Clip = nullptr; // null for a missing clip
    int32_t m_ClipId = -1;
    uint32_t m_NeededCurveCount = 0; // the curves the bindings read
    // Per value of that kind of the set's clip value constant, the curve that feeds it (-1 none).
    int16_t* m_PositionIndex = nullptr;
    int16_t* m_QuaternionIndex = nullptr;
    int16_t* m_ScaleIndex = nullptr;
    int16_t* m_FloatIndex = nullptr;
    int16_t* m_IntIndex = nullptr;
    const int32_t* m_IntegerTable = nullptr; // the clip's; not owned
    uint32_t m_IntegerCount = 0;             // entries of m_IntegerTable
};

struct AnimationSet
{
    uint32_t m_MaxBlendCount = 0; // sample slots a layer needs
    uint32_t m_LayerCount = 0;
    uint32_t m_ClipCount = 0;
    AnimationSetClip* m_ClipArray = nullptr;
    uint32_t m_ValueCount = 0;
    int32_t* m_ValueSources = nullptr; // per controller value, the float binding that animates it, -1 none
    ValueArrayConstant* m_ClipValueConstant = nullptr; // the values the clips animate
    ValueMask** m_LayerMasks = nullptr;                // per layer, the values its clips animate
    int32_t m_GravityWeightIndex = -1;
    int32_t m_IntegerValueStride = -1;
};

// Per clip and animator: the streamed curves' key cache and read position.
struct ClipMemory
{
    float* m_KeyCache = nullptr; // per streamed curve: key time, a, b, c, d; null when there are none
    uint32_t m_CachedCurveCount = 0;
    float m_CachedTime = 0.0f; // -infinity when fresh
    uint32_t m_ReadOffset = 0; // in words: the first frame not yet read
    int32_t m_ConstantCount = 0;
};

struct ClipOutput
{
    float* m_Values = nullptr; // null for a size of 0
};

struct AnimationSetMemory
{
    uint32_t m_ClipCount = 0;
    ClipMemory** m_ClipMemories = nullptr; // null entries for missing clips
    ClipOutput* m_ClipOutput = nullptr;    // sized for the largest clip
};

// The clip's length in seconds (stop time minus start time), 0 for a record without a clip.
float GetClipLength(const AnimationSetClip& clip);

// A clip's streamed, dense and constant curve counts together.
uint32_t GetClipCurveCount(const animation::Clip& clip);
// Null when the clip can be sampled at any time without reading outside it, else what is wrong: a key
// stream whose frames, keys or curve indices run outside it, dense samples that do not fill frame count x
// curve count, or dense curves without frames.
const char* CheckClip(const animation::Clip& clip);

// Null results mean nothing was made; destroy operations accept null.
AnimationSet* CreateAnimationSet(const ControllerConstant& controller, uint32_t clipCount,
                                 memory::Allocator& allocator);
void DestroyAnimationSet(AnimationSet* set, memory::Allocator& allocator);
// With useNeededCounts each clip memory copies only the curves the bindings read.
AnimationSetMemory* CreateAnimationSetMemory(const AnimationSet& set, bool useNeededCounts,
                                             memory::Allocator& allocator);
void DestroyAnimationSetMemory(AnimationSetMemory* memory, memory::Allocator& allocator);
// curveCount is the number of curves an evaluation writes (at least the streamed and dense ones).
ClipMemory* CreateClipMemory(const animation::Clip& clip, uint32_t curveCount, memory::Allocator& allocator);
void DestroyClipMemory(ClipMemory* memory, memory::Allocator& allocator);
ClipOutput* CreateClipOutput(uint32_t valueCount, memory::Allocator& allocator);
void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator);

// Writes the streamed values, then the dense ones, then the memory's constant count of constant values.
void EvaluateClip(const animation::Clip& clip, float time, ClipMemory& memory, float* output);
// The two rows of the dense curves that EvaluateClip interpolates at time, and the fraction between them
// (curve i is a[i] + fraction * (b[i] - a[i])); false for a clip without dense curves or frames.
bool LocateDenseRows(const animation::Clip& clip, float time, const float*& a, const float*& b, float& fraction);
// The value of one curve, numbered as in EvaluateClip's output.
float EvaluateClipCurve(const animation::Clip& clip, float time, ClipMemory& memory, uint32_t curve);

} // namespace kinetra

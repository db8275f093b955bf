// The animation set's records: one per controller, one clip record per clip of the controller, as the blend
// tree and state machine runtimes read them. The clip muscle constant is the clip asset's own record.
#pragma once

#include <cstdint>

#include "Runtime/Kinetra/ValueArray.h"

namespace kinetra
{
namespace animation
{
struct ClipMuscleConstant;
}

struct AnimationSetClip
{
    const animation::ClipMuscleConstant* m_Clip = nullptr; // null for a missing clip
    // The clip's start and stop times, copied from its muscle constant when the set is built (the clip asset's
    // module sits above this one).
    float m_StartTime = 0.0f;
    float m_StopTime = 0.0f;
    int32_t m_ClipId = -1;
    uint32_t m_NeededCurveCount = 0;
    int16_t* m_PositionIndex = nullptr;
    int16_t* m_QuaternionIndex = nullptr;
    int16_t* m_ScaleIndex = nullptr;
    int16_t* m_FloatIndex = nullptr;
    int16_t* m_IntIndex = nullptr;
    const int32_t* m_IntegerTable = nullptr; // the clip's; not owned
};

struct AnimationSet
{
    uint32_t m_MaxBlendCount = 0;
    uint32_t m_LayerCount = 0;
    uint32_t m_ClipCount = 0;
    AnimationSetClip* m_ClipArray = nullptr;
    uint32_t m_ValueCount = 0;
    int32_t* m_ValueSources = nullptr;
    ValueArrayConstant* m_ClipValueConstant = nullptr;
    ValueMask** m_LayerMasks = nullptr;
    int32_t m_GravityWeightIndex = -1;
    int32_t m_IntegerValueStride = -1;
};

// The clip's length in seconds (stop time minus start time), 0 for a record without a clip.
float GetClipLength(const AnimationSetClip& clip);

} // namespace kinetra

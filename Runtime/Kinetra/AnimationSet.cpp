// The animation set's records, the clip memories and the evaluation of a clip's curves.
//
// Rules kept: the key stream's reader stops at the stream's end and skips keys of curves the clip lacks; `CheckClip`
// refuses streams without the closing frame or with damaged counts, dense samples not filling their frames and dense
// curves without frames; a clip memory copies only the constant curves the clip has; dense positions are clamped
// before conversion to a frame index (infinite and NaN times read inside the clip); an integer curve naming no table
// entry gives 0; value deltas past the clip's delta array are not read.
#include "Runtime/Kinetra/AnimationSet.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/Math.h"
#include "Runtime/Kinetra/BlendTree.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/ControllerConstant.h"

namespace kinetra
{

using animation::Clip;

namespace
{
// A frame of the key stream: its time, its key count, then per key the curve index and a, b, c, d.
constexpr uint32_t kFrameHeaderWords = 2;
constexpr uint32_t kKeyWords = 5;
constexpr uint32_t kCacheWords = 5; // per streamed curve: key time, a, b, c, d

float WordAsFloat(uint32_t word)
{
    float value;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

float Cubic(const float* key, float time)
{
    const float u = time - key[0];
    return ((key[1] * u + key[2]) * u + key[3]) * u + key[4];
}

// Reads the frames at or before `time` into the key cache. The stream's end bounds the read: a stream
// without a closing frame later than every sampled time simply stops there.
void SeekStreamedClip(const Clip& clip, ClipMemory& memory, float time)
{
    if (time == memory.m_CachedTime)
        return;
    if (!(time >= memory.m_CachedTime))
    {
        memory.m_CachedTime = -std::numeric_limits<float>::infinity();
        memory.m_ReadOffset = 0;
    }
    const uint32_t* words = clip.m_StreamedClip.data.Get();
    const uint64_t size = clip.m_StreamedClip.dataSize;
    const uint32_t curveCount = memory.m_CachedCurveCount;
    uint64_t offset = memory.m_ReadOffset;
    while (offset + kFrameHeaderWords <= size)
    {
        const float frameTime = WordAsFloat(words[offset]);
        if (!(frameTime <= time))
            break;
        const uint32_t keyCount = words[offset + 1];
        const uint64_t end = offset + kFrameHeaderWords + uint64_t(keyCount) * kKeyWords;
        if (end > size)
            break;
        for (uint64_t key = offset + kFrameHeaderWords; key < end; key += kKeyWords)
        {
            const uint32_t curve = words[key];
            if (curve >= curveCount)
                continue;
            float* entry = memory.m_KeyCache + size_t(curve) * kCacheWords;
            entry[0] = frameTime;
            for (uint32_t c = 0; c < 4; ++c)
                entry[1 + c] = WordAsFloat(words[key + 1 + c]);
        }
        offset = end;
    }
    memory.m_CachedTime = time;
    memory.m_ReadOffset = uint32_t(offset);
}

// The two frames around `time` and the fraction between them; frames are clamped to the clip, the fraction
// is not (less than a frame before the first frame extrapolates).
struct DenseSample
{
    uint32_t frame0;
    uint32_t frame1;
    float fraction;
};

DenseSample LocateDenseFrames(const animation::DenseClip& dense, float time)
{
    const float x = (time - dense.m_BeginTime) * dense.m_SampleRate;
    float whole = math::Truncate(x);
    float fraction = x - whole;
    const float last = float(dense.m_FrameCount - 1);
    // Clamped before the conversion so that huge, infinite and NaN positions convert soundly.
    if (!(whole >= -1.0f))
        whole = -1.0f;
    if (whole > last)
        whole = last;
    if (!std::isfinite(fraction))
        fraction = 0.0f;
    const int64_t j = int64_t(whole);
    const int64_t lastFrame = dense.m_FrameCount - 1;
    return {uint32_t(std::clamp<int64_t>(j, 0, lastFrame)), uint32_t(std::clamp<int64_t>(j + 1, 0, lastFrame)),
            fraction};
}

float DenseValue(const animation::DenseClip& dense, const DenseSample& sample, uint32_t curve)
{
    const float* samples = dense.m_SampleArray.Get();
    const float a = samples[size_t(sample.frame0) * dense.m_CurveCount + curve];
    const float b = samples[size_t(sample.frame1) * dense.m_CurveCount + curve];
    return a + sample.fraction * (b - a);
}
} // namespace

float GetClipLength(const AnimationSetClip& clip)
{
    return clip.m_Clip == nullptr ? 0.0f : clip.m_Clip->m_StopTime - clip.m_Clip->m_StartTime;
}

uint32_t GetClipCurveCount(const Clip& clip)
{
    return clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount + clip.m_ConstantClip.dataSize;
}

const char* CheckClip(const Clip& clip)
{
    const uint64_t total = uint64_t(clip.m_StreamedClip.curveCount) + clip.m_DenseClip.m_CurveCount +
                           clip.m_ConstantClip.dataSize;
    if (total > UINT32_MAX)
        return "the clip has more curves than can be numbered";
    const uint32_t* words = clip.m_StreamedClip.data.Get();
    const uint64_t size = clip.m_StreamedClip.dataSize;
    if (size > UINT32_MAX / 2)
        return "the key stream is too long";
    for (uint64_t offset = 0; offset < size;)
    {
        if (offset + kFrameHeaderWords > size)
            return "the key stream ends inside a frame";
        const uint64_t end = offset + kFrameHeaderWords + uint64_t(words[offset + 1]) * kKeyWords;
        if (end > size)
            return "the key stream ends inside a frame";
        for (uint64_t key = offset + kFrameHeaderWords; key < end; key += kKeyWords)
            if (words[key] >= clip.m_StreamedClip.curveCount)
                return "a key names a curve the clip does not have";
        offset = end;
    }
    const animation::DenseClip& dense = clip.m_DenseClip;
    if (dense.m_FrameCount < 0)
        return "the dense curves have a negative frame count";
    if (dense.m_CurveCount != 0 && dense.m_FrameCount == 0)
        return "the dense curves have no frames";
    if (uint64_t(dense.m_FrameCount) * dense.m_CurveCount > dense.m_SampleArraySize)
        return "the dense samples do not fill every frame";
    return nullptr;
}

AnimationSet* CreateAnimationSet(const ControllerConstant& controller, uint32_t clipCount,
                                 memory::Allocator& allocator)
{
    AnimationSet* set = memory::New<AnimationSet>(allocator);
    if (set == nullptr)
        return nullptr;
    set->m_LayerCount = controller.m_LayerCount;
    set->m_ClipCount = clipCount;
    const ValueArrayConstant* values = controller.m_Values.Get();
    set->m_ValueCount = values == nullptr ? 0 : values->m_Count;
    set->m_ClipArray = memory::NewArray<AnimationSetClip>(allocator, clipCount);
    set->m_ValueSources = memory::NewArray<int32_t>(allocator, set->m_ValueCount);
    set->m_LayerMasks = memory::NewArray<ValueMask*>(allocator, set->m_LayerCount);
    if ((clipCount != 0 && set->m_ClipArray == nullptr) || (set->m_ValueCount != 0 && set->m_ValueSources == nullptr) ||
        (set->m_LayerCount != 0 && set->m_LayerMasks == nullptr))
    {
        DestroyAnimationSet(set, allocator);
        return nullptr;
    }
    std::fill_n(set->m_ValueSources, set->m_ValueCount, -1);
    std::fill_n(set->m_LayerMasks, set->m_LayerCount, nullptr);

    uint32_t most = 0;
    for (uint32_t l = 0; l < controller.m_LayerCount; ++l)
    {
        const LayerConstant* layer = controller.m_LayerArray[l].Get();
        if (layer == nullptr || layer->m_StateMachineIndex == 0xFFFFFFFFu ||
            layer->m_StateMachineIndex >= controller.m_StateMachineCount)
            continue;
        const StateMachineConstant* machine = controller.m_StateMachineArray[layer->m_StateMachineIndex].Get();
        if (machine == nullptr)
            continue;
        for (uint32_t s = 0; s < machine->m_StateConstantCount; ++s)
        {
            const StateConstant* state = machine->m_StateConstantArray[s].Get();
            if (state == nullptr)
                continue;
            for (uint32_t b = 0; b < state->m_BlendTreeConstantCount; ++b)
                if (const BlendTreeConstant* tree = state->m_BlendTreeConstantArray[b].Get())
                    most = std::max(most, GetMaxActiveLeafCount(*tree));
        }
    }
    set->m_MaxBlendCount = most == 0 ? 2 : 2 * most;
    return set;
}

void DestroyAnimationSet(AnimationSet* set, memory::Allocator& allocator)
{
    if (set == nullptr)
        return;
    if (set->m_LayerMasks != nullptr)
        for (uint32_t l = 0; l < set->m_LayerCount; ++l)
            FreeValueMask(set->m_LayerMasks[l], allocator);
    if (set->m_ClipArray != nullptr)
        for (uint32_t c = 0; c < set->m_ClipCount; ++c)
        {
            AnimationSetClip& clip = set->m_ClipArray[c];
            for (int16_t* indices :
                 {clip.m_FloatIndex, clip.m_IntIndex, clip.m_PositionIndex, clip.m_QuaternionIndex, clip.m_ScaleIndex})
                if (indices != nullptr)
                    allocator.Deallocate(indices);
        }
    for (void* array : {static_cast<void*>(set->m_ClipArray), static_cast<void*>(set->m_ValueSources),
                        static_cast<void*>(set->m_LayerMasks)})
        if (array != nullptr)
            allocator.Deallocate(array);
    FreeValueArrayConstant(set->m_ClipValueConstant, allocator);
    allocator.Deallocate(set);
}

AnimationSetMemory* CreateAnimationSetMemory(const AnimationSet& set, bool useNeededCounts,
                                             memory::Allocator& allocator)
{
    AnimationSetMemory* memory = memory::New<AnimationSetMemory>(allocator);
    if (memory == nullptr)
        return nullptr;
    memory->m_ClipCount = set.m_ClipCount;
    memory->m_ClipMemories = memory::NewArray<ClipMemory*>(allocator, set.m_ClipCount);
    if (set.m_ClipCount != 0 && memory->m_ClipMemories == nullptr)
    {
        DestroyAnimationSetMemory(memory, allocator);
        return nullptr;
    }
    std::fill_n(memory->m_ClipMemories, set.m_ClipCount, nullptr);
    uint32_t largest = 0;
    for (uint32_t c = 0; c < set.m_ClipCount; ++c)
    {
        const AnimationSetClip& record = set.m_ClipArray[c];
        if (record.m_Clip == nullptr)
            continue;
        const Clip* clip = record.m_Clip->m_Clip.Get();
        if (clip == nullptr)
            continue;
        const uint32_t n = useNeededCounts ? record.m_NeededCurveCount : GetClipCurveCount(*clip);
        memory->m_ClipMemories[c] = CreateClipMemory(*clip, n, allocator);
        if (memory->m_ClipMemories[c] == nullptr)
        {
            DestroyAnimationSetMemory(memory, allocator);
            return nullptr;
        }
        // The output holds every curve of the largest clip: a binding of a constant channel past the needed
        // curves still reads inside it.
        largest = std::max({largest, n, GetClipCurveCount(*clip)});
    }
    memory->m_ClipOutput = CreateClipOutput(largest, allocator);
    if (memory->m_ClipOutput == nullptr)
    {
        DestroyAnimationSetMemory(memory, allocator);
        return nullptr;
    }
    return memory;
}

void DestroyAnimationSetMemory(AnimationSetMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    if (memory->m_ClipMemories != nullptr)
    {
        for (uint32_t c = 0; c < memory->m_ClipCount; ++c)
            DestroyClipMemory(memory->m_ClipMemories[c], allocator);
        allocator.Deallocate(memory->m_ClipMemories);
    }
    DestroyClipOutput(memory->m_ClipOutput, allocator);
    allocator.Deallocate(memory);
}

ClipMemory* CreateClipMemory(const Clip& clip, uint32_t curveCount, memory::Allocator& allocator)
{
    ClipMemory* memory = memory::New<ClipMemory>(allocator);
    if (memory == nullptr)
        return nullptr;
    const uint32_t streamed = clip.m_StreamedClip.curveCount;
    // Kept within the constant curves the clip has: a count below the streamed and dense curves copies
    // none, one above the clip's curves copies only those it has.
    const int64_t constants = int64_t(curveCount) - streamed - clip.m_DenseClip.m_CurveCount;
    memory->m_ConstantCount = int32_t(std::clamp<int64_t>(constants, 0, clip.m_ConstantClip.dataSize));
    memory->m_CachedCurveCount = streamed;
    memory->m_CachedTime = -std::numeric_limits<float>::infinity();
    memory->m_ReadOffset = 0;
    if (streamed != 0)
    {
        memory->m_KeyCache = memory::NewArray<float>(allocator, size_t(streamed) * kCacheWords);
        if (memory->m_KeyCache == nullptr)
        {
            allocator.Deallocate(memory);
            return nullptr;
        }
        // A curve whose first key lies after the sampled time reads 0.
        std::fill_n(memory->m_KeyCache, size_t(streamed) * kCacheWords, 0.0f);
    }
    return memory;
}

void DestroyClipMemory(ClipMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    if (memory->m_KeyCache != nullptr)
        allocator.Deallocate(memory->m_KeyCache);
    allocator.Deallocate(memory);
}

ClipOutput* CreateClipOutput(uint32_t valueCount, memory::Allocator& allocator)
{
    ClipOutput* output = memory::New<ClipOutput>(allocator);
    if (output == nullptr || valueCount == 0)
        return output;
    output->m_Values = memory::NewArray<float>(allocator, valueCount);
    if (output->m_Values == nullptr)
    {
        allocator.Deallocate(output);
        return nullptr;
    }
    std::fill_n(output->m_Values, valueCount, 0.0f);
    return output;
}

void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    if (output->m_Values != nullptr)
        allocator.Deallocate(output->m_Values);
    allocator.Deallocate(output);
}

void EvaluateClip(const Clip& clip, float time, ClipMemory& memory, float* output)
{
    const uint32_t streamed = clip.m_StreamedClip.curveCount;
    if (streamed > 0)
    {
        SeekStreamedClip(clip, memory, time);
        const float* cache = memory.m_KeyCache;
        uint32_t i = 0;
        // Four curves a step, so the compiler can keep them in one vector; then the rest one by one.
        for (; i + 4 <= streamed; i += 4)
            for (uint32_t k = 0; k < 4; ++k)
                output[i + k] = Cubic(cache + size_t(i + k) * kCacheWords, time);
        for (; i < streamed; ++i)
            output[i] = Cubic(cache + size_t(i) * kCacheWords, time);
    }
    const animation::DenseClip& dense = clip.m_DenseClip;
    // A clip without frames has nothing to sample (CheckClip refuses such clips).
    if (dense.m_CurveCount > 0 && dense.m_FrameCount > 0)
    {
        const DenseSample sample = LocateDenseFrames(dense, time);
        // The two frames' rows resolved once: the stores could otherwise change the offset each read goes
        // through, and the loop is the same interpolation a curve at a time in a form the compiler widens.
        const float* samples = dense.m_SampleArray.Get();
        const uint32_t n = dense.m_CurveCount;
        const float* a = samples + size_t(sample.frame0) * n;
        const float* b = samples + size_t(sample.frame1) * n;
        const float fraction = sample.fraction;
        float* out = output + streamed;
        for (uint32_t i = 0; i < n; ++i)
            out[i] = a[i] + fraction * (b[i] - a[i]);
    }
    if (memory.m_ConstantCount > 0)
        std::memcpy(output + streamed + dense.m_CurveCount, clip.m_ConstantClip.data.Get(),
                    sizeof(float) * size_t(memory.m_ConstantCount));
}

bool LocateDenseRows(const Clip& clip, float time, const float*& a, const float*& b, float& fraction)
{
    const animation::DenseClip& dense = clip.m_DenseClip;
    if (dense.m_CurveCount == 0 || dense.m_FrameCount <= 0)
        return false;
    const DenseSample sample = LocateDenseFrames(dense, time);
    const float* samples = dense.m_SampleArray.Get();
    a = samples + size_t(sample.frame0) * dense.m_CurveCount;
    b = samples + size_t(sample.frame1) * dense.m_CurveCount;
    fraction = sample.fraction;
    return true;
}

float EvaluateClipCurve(const Clip& clip, float time, ClipMemory& memory, uint32_t curve)
{
    const uint32_t streamed = clip.m_StreamedClip.curveCount;
    if (curve < streamed)
    {
        SeekStreamedClip(clip, memory, time);
        return Cubic(memory.m_KeyCache + size_t(curve) * kCacheWords, time);
    }
    const uint32_t j = curve - streamed;
    const animation::DenseClip& dense = clip.m_DenseClip;
    if (j < dense.m_CurveCount)
        return dense.m_FrameCount <= 0 ? 0.0f : DenseValue(dense, LocateDenseFrames(dense, time), j);
    const uint32_t c = j - dense.m_CurveCount;
    return c < clip.m_ConstantClip.dataSize ? clip.m_ConstantClip.data[c] : 0.0f;
}

} // namespace kinetra

// The animator's runtime memory through the relocatable blob writer, in the running layout (each record
// keeps its in-memory layout; an offset pointer is its 64-bit offset and 8 bytes of cache written as 0).
#include "Runtime/Kinetra/AvatarMemoryCopy.h"

#include <cstdint>
#include <cstring>

#include "Runtime/BlobWrite/BlobWriter.h"
#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/EvaluationRecords.h"
#include "Runtime/Kinetra/MotionOutput.h"
#include "Runtime/Kinetra/StateMachine.h"
#include "Runtime/Kinetra/ValueArray.h"

namespace kinetra
{
namespace
{
// Walks an animator's memory record by record and rebuilds it, pointers included, as one block
// that can be used in place as an AvatarMemory. A pointer is written first and announces its
// target; the record function called next sees the pending region, opens it through RecordScope
// and closes it on return. The functions must write the fields in the order and with the alignment
// of the structures in memory, because the finished bytes are cast and not parsed.
// CopyAvatarMemory runs the walk into a growing buffer and copies the result into the destination
// allocator.
constexpr size_t kPointerAlign = 8;

// Opens the record's region when it is the pointee just announced (not when it is written in place).
class RecordScope
{
public:
    // A StateMachineMemory is reached through a pointer, so its region is pending and gets opened
    // here. A BlendingState in the layer array lies in the region WriteArray has already opened,
    // so nothing is pushed for it.
    RecordScope(BlobWriter& w, size_t size, const void* source, size_t alignment)
        : m_Writer(w), m_Own(w.IsRegionPending())
    {
        if (m_Own)
            m_Writer.PushRegion(size, source, alignment);
    }
    ~RecordScope()
    {
        // Runs after the last field of the record, and pops only what the constructor pushed, so
        // nested records unwind in order.
        if (m_Own)
            m_Writer.PopRegion();
    }

private:
    BlobWriter& m_Writer;
    // Decided once at construction, so that the push and the pop agree whatever the writer's state
    // is by the end of the record.
    bool m_Own;
};

// A structure of plain 4-byte values (float4, xform, motion records, human poses) word by word, so it keeps
// its in-memory layout.
template <class T>
void WriteWords(BlobWriter& w, const T& value)
{
    // Sizes that aren't a multiple of 4, such as that of a bool, are rejected at compile time;
    // bool arrays take the WriteElements overload instead.
    static_assert(sizeof(T) % 4 == 0, "whole words");
    // Writing words would by itself ask for no more than the alignment of a word, while T may need
    // a larger one.
    w.AlignCursor(alignof(T));
    uint32_t words[sizeof(T) / 4];
    std::memcpy(words, &value, sizeof(T));
    for (uint32_t word : words)
        w.Transfer(word);
}

template <class T>
void WritePlainRecord(BlobWriter& w, const T& value)
{
    RecordScope scope(w, sizeof(T), &value, alignof(T));
    WriteWords(w, value);
}

// A counted array's pointer and, as one run after everything placed so far, its elements.
template <class T, class Each>
void WriteArray(BlobWriter& w, const T* elements, uint32_t count, size_t elementAlign, Each each)
{
    // A null pointer or a count of 0 produces a null offset pointer and no region, so empty arrays
    // take no space beyond their pointer.
    const bool any = elements != nullptr && count != 0;
    w.AlignCursor(kPointerAlign);
    // Must come before PushRegion, since the region opened next is the one this pointer refers to.
    w.WriteOffsetPointer(any, elementAlign);
    if (!any)
        return;
    w.PushRegion(uint64_t(sizeof(T)) * count, elements, elementAlign);
    for (uint32_t i = 0; i < count; ++i)
    {
        // An element writer may stop before the element's trailing padding, as WriteBlendingState
        // does if padding follows m_BlendFactor. Aligning here brings the cursor to the start of
        // the next element.
        w.AlignCursor(elementAlign);
        each(elements[i]);
    }
    w.PopRegion();
}

template <class T>
void WritePlainArray(BlobWriter& w, const T* elements, uint32_t count)
{
    WriteArray(w, elements, count, alignof(T), [&w](const T& e) { WriteWords(w, e); });
}

template <class T, class Write>
void WritePointer(BlobWriter& w, const T* target, Write write)
{
    w.AlignCursor(kPointerAlign);
    // A null target is written as a null offset pointer and the callback is skipped, so no region
    // is left pending for an unrelated record to claim.
    w.WriteOffsetPointer(target != nullptr, alignof(T));
    if (target != nullptr)
        write(*target);
}

// Bools are one byte each; every other element type keeps its words.
void WriteElements(BlobWriter& w, const bool* values, uint32_t count)
{
    // Overload resolution prefers this function to the template for bool pointers, which is how
    // one WriteValueLike can handle both value arrays and masks.
    WriteArray(w, values, count, 1, [&w](const bool& b) { w.Transfer(uint8_t(b ? 1 : 0)); });
}

template <class T>
void WriteElements(BlobWriter& w, const T* values, uint32_t count)
{
    WritePlainArray(w, values, count);
}

// A value array, or a value mask (the same fields, every array of bools).
template <class Array>
void WriteValueLike(BlobWriter& w, const Array& values)
{
    RecordScope scope(w, sizeof(Array), &values, alignof(Array));
    // Each kind is a count followed by its pointer. WriteArray aligns the cursor before the
    // pointer, which reproduces the gap the compiler leaves after a 4-byte count.
    w.Transfer(values.m_BoolCount);
    WriteElements(w, values.m_BoolValues.Get(), values.m_BoolCount);
    w.Transfer(values.m_IntCount);
    WriteElements(w, values.m_IntValues.Get(), values.m_IntCount);
    w.Transfer(values.m_FloatCount);
    WriteElements(w, values.m_FloatValues.Get(), values.m_FloatCount);
    w.Transfer(values.m_PositionCount);
    WriteElements(w, values.m_PositionValues.Get(), values.m_PositionCount);
    w.Transfer(values.m_QuaternionCount);
    WriteElements(w, values.m_QuaternionValues.Get(), values.m_QuaternionCount);
    w.Transfer(values.m_ScaleCount);
    WriteElements(w, values.m_ScaleValues.Get(), values.m_ScaleCount);
}

void WriteStateMachineMemory(BlobWriter& w, const StateMachineMemory& m)
{
    RecordScope scope(w, sizeof(StateMachineMemory), &m, alignof(StateMachineMemory));
    w.Transfer(m.m_MotionSetCount);
    WritePlainArray(w, m.m_MotionSetAutoWeightArray.Get(), m.m_MotionSetCount);
    w.Transfer(m.m_CurrentStateIndex);
    w.Transfer(m.m_NextStateIndex);
    w.Transfer(m.m_TransitionId);
    w.Transfer(m.m_CurrentStatePreviousTime);
    w.Transfer(m.m_NextStatePreviousTime);
    w.Transfer(m.m_CurrentStateDuration);
    w.Transfer(m.m_NextStateDuration);
    w.Transfer(m.m_ExitStateDuration);
    w.Transfer(m.m_TransitionTime);
    w.Transfer(m.m_TransitionDuration);
    w.Transfer(m.m_TransitionOffset);
    // Flags are narrowed to one byte each to match their size in the structure; writing them as
    // words would shift what follows.
    w.Transfer(uint8_t(m.m_InInterruptedTransition));
    w.Transfer(uint8_t(m.m_InTransition));
    w.Transfer(uint8_t(m.m_ActiveGotoState));
}

void WriteBlendingState(BlobWriter& w, const BlendingState& b)
{
    RecordScope scope(w, sizeof(BlendingState), &b, alignof(BlendingState));
    WritePointer(w, b.m_DynamicValuesBlending.Get(), [&w](const ValueArray& v) { WriteValueLike(w, v); });
    WritePointer(w, b.m_DynamicValuesBlendingMask.Get(), [&w](const ValueMask& v) { WriteValueLike(w, v); });
    WritePointer(w, b.m_MotionBlending.Get(), [&w](const MotionOutput& m) { WritePlainRecord(w, m); });
    WritePointer(w, b.m_HumanPoseBlending.Get(), [&w](const human::HumanPose& p) { WritePlainRecord(w, p); });
    w.Transfer(b.m_BlendFactor);
}

void WriteControllerMemory(BlobWriter& w, const ControllerMemory& c)
{
    RecordScope scope(w, sizeof(ControllerMemory), &c, alignof(ControllerMemory));
    w.Transfer(c.m_StateMachineCount);
    // The elements are themselves offset pointers, so there are two levels: a run of pointers,
    // then one region for each state machine that isn't null.
    WriteArray(w, c.m_StateMachineMemory.Get(), c.m_StateMachineCount, alignof(OffsetPtr<StateMachineMemory>),
               [&w](const OffsetPtr<StateMachineMemory>& machine)
               { WritePointer(w, machine.Get(), [&w](const StateMachineMemory& m) { WriteStateMachineMemory(w, m); }); });
    w.Transfer(c.m_LayerCount);
    WriteArray(w, c.m_InteruptedTransitionsBlendingStateArray.Get(), c.m_LayerCount, alignof(BlendingState),
               [&w](const BlendingState& b) { WriteBlendingState(w, b); });
    // The weights have no count of their own; m_LayerCount above covers them as well as the
    // blending states.
    WritePlainArray(w, c.m_LayerWeights.Get(), c.m_LayerCount);
    WritePointer(w, c.m_Values.Get(), [&w](const ValueArray& v) { WriteValueLike(w, v); });
}

void WriteAvatarMemory(BlobWriter& w, const AvatarMemory& m)
{
    RecordScope scope(w, sizeof(AvatarMemory), &m, alignof(AvatarMemory));
    WritePointer(w, m.m_ControllerMemory.Get(), [&w](const ControllerMemory& c) { WriteControllerMemory(w, c); });
    // The avatar and foot placements lie in the record itself, so they are written in place and
    // open no region.
    WriteWords(w, m.m_AvatarX);
    WriteWords(w, m.m_LeftFootX);
    WriteWords(w, m.m_RightFootX);
    WriteWords(w, m.m_Pivot);
    w.Transfer(m.m_PivotWeight);
    w.Transfer(uint8_t(m.m_FirstEval));
    w.Transfer(uint8_t(m.m_SkeletonPoseOutputReady));
}
} // namespace

AvatarMemoryCopy CopyAvatarMemory(const AvatarMemory& memory, memory::Allocator& destination)
{
    // The total size is known only when the walk has ended, so the bytes are gathered here first
    // and the destination is asked for a single block.
    BlobOutput buffer;
    BlobWriter writer(buffer, 0, kBlobTargetRunningPlayer);
    WriteAvatarMemory(writer, memory);
    AvatarMemoryCopy copy;
    void* block = destination.Allocate(buffer.size(), 16);
    // A failed allocation returns the default result, a null memory with size 0, and leaves the
    // source untouched.
    if (block == nullptr)
        return copy;
    std::memcpy(block, buffer.data(), buffer.size());
    // The root record was written first and so lies at the start of the block, which is what makes
    // this cast valid. The block belongs to the caller, who has to release it through the same
    // allocator.
    copy.memory = static_cast<AvatarMemory*>(block);
    copy.size = buffer.size();
    return copy;
}

} // namespace kinetra

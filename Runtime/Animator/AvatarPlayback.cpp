// The recorder's frame ring and its snapshots.
//
// Rules kept: the first playback step turns the animator's memory into one relocatable block (`CopyAvatarMemory`)
// and copies each frame over it, or into a new block when a frame does not fit; a frame of another shape (taken
// before the bindings were rebuilt) is refused and changes nothing.
#include "Runtime/Animator/AvatarPlayback.h"

#include <cstring>

#include "Runtime/Kinetra/AvatarMemoryCopy.h"
#include "Runtime/Kinetra/EvaluationRecords.h"
#include "Runtime/Kinetra/StateMachine.h"
#include "Runtime/Kinetra/ValueArray.h"
#include "Runtime/Log/Log.h"

using namespace kinetra;

namespace
{
// Appends (capture) or reads back (restore) the records' plain fields in one fixed order.
class SnapshotStream
{
public:
    SnapshotStream(std::vector<uint8_t>& bytes, bool reading) : m_Bytes(bytes), m_Reading(reading) {}
    template <class T>
    void Value(T& value)
    {
        Raw(&value, sizeof(T));
    }
    void Raw(void* data, size_t size)
    {
        if (size == 0)
            return;
        if (!m_Reading)
        {
            const auto* p = static_cast<const uint8_t*>(data);
            m_Bytes.insert(m_Bytes.end(), p, p + size);
        }
        else if (m_Failed || m_Position + size > m_Bytes.size())
            m_Failed = true;
        else
        {
            std::memcpy(data, m_Bytes.data() + m_Position, size);
            m_Position += size;
        }
    }
    // The shape (a count) must match on restore.
    void Count(uint32_t count)
    {
        uint32_t stored = count;
        Value(stored);
        if (m_Reading && stored != count)
            m_Failed = true;
    }
    bool Reading() const { return m_Reading; }
    bool Failed() const { return m_Failed || (m_Reading && m_Position != m_Bytes.size()); }

private:
    std::vector<uint8_t>& m_Bytes;
    bool m_Reading;
    bool m_Failed = false;
    size_t m_Position = 0;
};

template <class T>
void Array(SnapshotStream& s, T* data, uint32_t count)
{
    s.Count(count);
    s.Raw(data, sizeof(T) * count);
}

void TransferValues(SnapshotStream& s, ValueArray* values)
{
    s.Count(values != nullptr ? 1 : 0);
    if (values == nullptr)
        return;
    Array(s, values->m_BoolValues.Get(), values->m_BoolCount);
    Array(s, values->m_IntValues.Get(), values->m_IntCount);
    Array(s, values->m_FloatValues.Get(), values->m_FloatCount);
    Array(s, values->m_PositionValues.Get(), values->m_PositionCount);
    Array(s, values->m_QuaternionValues.Get(), values->m_QuaternionCount);
    Array(s, values->m_ScaleValues.Get(), values->m_ScaleCount);
}

// The records' fields in one order, for both directions; a memory without controller memory has only its
// own fields.
void TransferState(SnapshotStream& s, AvatarMemory& memory)
{
    s.Value(memory.m_AvatarX);
    s.Value(memory.m_LeftFootX);
    s.Value(memory.m_RightFootX);
    s.Value(memory.m_Pivot);
    s.Value(memory.m_PivotWeight);
    s.Value(memory.m_FirstEval);
    s.Value(memory.m_SkeletonPoseOutputReady);
    s.Count(memory.m_ControllerMemory.IsNull() ? 0 : 1);
    if (memory.m_ControllerMemory.IsNull())
        return;
    ControllerMemory& controller = *memory.m_ControllerMemory;
    s.Count(controller.m_StateMachineCount);
    for (uint32_t m = 0; m < controller.m_StateMachineCount; ++m)
    {
        StateMachineMemory& machine = *controller.m_StateMachineMemory[m];
        Array(s, machine.m_MotionSetAutoWeightArray.Get(), machine.m_MotionSetCount);
        s.Value(machine.m_CurrentStateIndex);
        s.Value(machine.m_NextStateIndex);
        s.Value(machine.m_TransitionId);
        s.Value(machine.m_CurrentStatePreviousTime);
        s.Value(machine.m_NextStatePreviousTime);
        s.Value(machine.m_CurrentStateDuration);
        s.Value(machine.m_NextStateDuration);
        s.Value(machine.m_ExitStateDuration);
        s.Value(machine.m_TransitionTime);
        s.Value(machine.m_TransitionDuration);
        s.Value(machine.m_TransitionOffset);
        s.Value(machine.m_InInterruptedTransition);
        s.Value(machine.m_InTransition);
        s.Value(machine.m_ActiveGotoState);
    }
    Array(s, controller.m_LayerWeights.Get(), controller.m_LayerCount);
    for (uint32_t l = 0; l < controller.m_LayerCount; ++l)
    {
        BlendingState& blending = controller.m_InteruptedTransitionsBlendingStateArray[l];
        s.Value(blending.m_BlendFactor);
        TransferValues(s, blending.m_DynamicValuesBlending.Get());
    }
    TransferValues(s, controller.m_Values.Get());
}
} // namespace

namespace
{
std::vector<uint8_t> FlatFields(const AvatarMemory& memory)
{
    std::vector<uint8_t> bytes;
    SnapshotStream s(bytes, false);
    // Writing only reads the records.
    TransferState(s, const_cast<AvatarMemory&>(memory));
    return bytes;
}
} // namespace

AvatarPlayback::~AvatarPlayback() { Clear(); }

bool AvatarPlayback::SameShape(const AvatarMemory& a, const AvatarMemory& b)
{
    return FlatFields(a).size() == FlatFields(b).size();
}

bool AvatarPlayback::Restore(const AvatarMemory& snapshot, AvatarMemory& memory)
{
    // Records of the same binding have the same shape; anything else is refused untouched.
    std::vector<uint8_t> bytes = FlatFields(snapshot);
    if (FlatFields(memory).size() != bytes.size())
        return false;
    SnapshotStream s(bytes, true);
    TransferState(s, memory);
    return !s.Failed();
}

void AvatarPlayback::SetFrameCapacity(int32_t capacity)
{
    Clear();
    m_Capacity = capacity < -1 ? -1 : capacity;
    if (m_Capacity > 0)
        m_Frames.resize(size_t(m_Capacity));
}

bool AvatarPlayback::RecordFrame(const AvatarMemory& memory, float delta)
{
    if (m_Capacity == -1)
    {
        ErrorString("Could not record Animator. Frame allocation has failed.");
        return false;
    }
    const float time = m_Start != -1 ? GetCursorTime() + delta : 0.0f;
    // A failed allocation stores a null snapshot, which a seek treats as no frame.
    const AvatarMemoryCopy copy = CopyAvatarMemory(memory, m_Allocator);
    const Frame frame{copy.memory, time};
    m_Cursor = Next(m_Cursor);
    if (m_Cursor == m_Start || m_Start == -1)
        m_Start = Next(m_Start);
    m_Last = m_Cursor;
    if (m_Capacity == 0)
        m_Frames.push_back(frame);
    else
    {
        Release(m_Frames[size_t(m_Cursor)]);
        m_Frames[size_t(m_Cursor)] = frame;
    }
    return true;
}

const AvatarMemory* AvatarPlayback::Seek(float time, float& frameTime)
{
    if (m_Start == -1)
        return nullptr;
    int32_t result = m_Start;
    for (int32_t i = m_Start;; i = Next(i))
    {
        if (m_Frames[size_t(i)].time > time)
            break;
        result = i;
        if (i == m_Last)
            break;
    }
    m_Cursor = result;
    frameTime = m_Frames[size_t(result)].time;
    return m_Frames[size_t(result)].snapshot;
}

float AvatarPlayback::GetCursorTime() const { return m_Cursor == -1 ? -1.0f : m_Frames[size_t(m_Cursor)].time; }

void AvatarPlayback::Release(Frame& frame)
{
    if (frame.snapshot != nullptr)
        m_Allocator.Deallocate(frame.snapshot);
    frame.snapshot = nullptr;
}

void AvatarPlayback::Clear()
{
    for (Frame& frame : m_Frames)
        Release(frame);
    m_Frames.clear();
    if (m_Capacity > 0)
        m_Frames.resize(size_t(m_Capacity));
    m_Start = m_Last = m_Cursor = -1;
}

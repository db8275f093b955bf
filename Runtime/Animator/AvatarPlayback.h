// The animator's recorder: a ring of time-stamped snapshots of an animator's state between frames (its
// avatar memory with everything it reaches, each frame one relocatable block of the recorder's allocator),
// recorded once per frame and restored on playback. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Kinetra/Allocator.h"

namespace kinetra
{
struct AvatarMemory;
} // namespace kinetra

class AvatarPlayback
{
public:
    AvatarPlayback() = default;
    AvatarPlayback(const AvatarPlayback&) = delete;
    AvatarPlayback& operator=(const AvatarPlayback&) = delete;
    ~AvatarPlayback();

    // -1: recording impossible; 0: frames are appended without limit; n > 0: a ring of n frames.
    void SetFrameCapacity(int32_t capacity);
    int32_t GetFrameCapacity() const { return m_Capacity; }
    // False (with "Could not record Animator. Frame allocation has failed.") when recording is impossible.
    bool RecordFrame(const kinetra::AvatarMemory& memory, float delta);
    // The frame at or before `time` (the oldest when all are later, the newest when none is later), or
    // null when nothing is recorded (or the frame's snapshot could not be allocated); the cursor moves to it.
    const kinetra::AvatarMemory* Seek(float time, float& frameTime);
    float GetCursorTime() const;
    void Clear();

    int32_t GetStartIndex() const { return m_Start; }
    int32_t GetLastIndex() const { return m_Last; }
    size_t GetFrameCount() const { return m_Frames.size(); }
    float GetFrameTime(size_t i) const { return m_Frames[i].time; }

    // Copies a snapshot's fields into the bound records. False when it was taken from records of another
    // shape (the bindings were rebuilt in between); nothing is changed then.
    static bool Restore(const kinetra::AvatarMemory& snapshot, kinetra::AvatarMemory& memory);
    // True when the two memories come from records of one shape (the same binding), so that one can stand
    // in for the other.
    static bool SameShape(const kinetra::AvatarMemory& a, const kinetra::AvatarMemory& b);

private:
    struct Frame
    {
        kinetra::AvatarMemory* snapshot = nullptr; // a block of m_Allocator, or null
        float time = 0.0f;
    };
    void Release(Frame& frame);
    int32_t Next(int32_t i) const { return m_Capacity > 0 ? (i + 1) % m_Capacity : i + 1; }

    std::vector<Frame> m_Frames;
    int32_t m_Capacity = -1;
    int32_t m_Start = -1;
    int32_t m_Last = -1;
    int32_t m_Cursor = -1;
    kinetra::memory::KinetraAllocator m_Allocator{VORNA_MEMLABEL(BaseObject)};
};

// The animator's recorder: a ring of time-stamped snapshots of an animator's state between frames (its
// avatar memory, every state machine's memory, the layer weights and the parameters), recorded once per
// frame and restored on playback. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kinetra
{
struct AvatarMemory;
struct ControllerMemory;
} // namespace kinetra

// One frame's state, copied by value; restored only into records of the same shape (the same binding).
struct AvatarSnapshot
{
    std::vector<uint8_t> bytes;
};

class AvatarPlayback
{
public:
    // -1: recording impossible; 0: frames are appended without limit; n > 0: a ring of n frames.
    void SetFrameCapacity(int32_t capacity);
    int32_t GetFrameCapacity() const { return m_Capacity; }
    // False (with "Could not record Animator. Frame allocation has failed.") when recording is impossible.
    bool RecordFrame(const kinetra::AvatarMemory& memory, const kinetra::ControllerMemory& controller, float delta);
    // The frame at or before `time` (the oldest when all are later, the newest when none is later), or
    // null when nothing is recorded; the cursor moves to it.
    const AvatarSnapshot* Seek(float time, float& frameTime);
    float GetCursorTime() const;
    void Clear();

    int32_t GetStartIndex() const { return m_Start; }
    int32_t GetLastIndex() const { return m_Last; }
    size_t GetFrameCount() const { return m_Frames.size(); }
    float GetFrameTime(size_t i) const { return m_Frames[i].time; }

    static AvatarSnapshot Capture(const kinetra::AvatarMemory& memory, const kinetra::ControllerMemory& controller);
    // False when the snapshot was taken from records of another shape (nothing is changed then).
    static bool Restore(const AvatarSnapshot& snapshot, kinetra::AvatarMemory& memory,
                        kinetra::ControllerMemory& controller);

private:
    struct Frame
    {
        AvatarSnapshot snapshot;
        float time = 0.0f;
    };
    int32_t Next(int32_t i) const { return m_Capacity > 0 ? (i + 1) % m_Capacity : i + 1; }

    std::vector<Frame> m_Frames;
    int32_t m_Capacity = -1;
    int32_t m_Start = -1;
    int32_t m_Last = -1;
    int32_t m_Cursor = -1;
};

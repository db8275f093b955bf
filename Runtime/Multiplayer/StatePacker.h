// Moves typed values between objects and a bit stream, in one direction per message; with a delta pair (the
// state of the last message for the same object, and a buffer collecting the state as packed now) a value
// that has not changed costs one bit, and the packer says whether anything changed. Main thread.
#pragma once

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Multiplayer/NetworkViewID.h"

#include <cstdint>
#include <vector>

class BitStream;

class StatePacker
{
public:
    // With a delta pair: `nextState` may be null (no delta rules then); `previousState` may be null or short
    // (missing values read as zero bytes).
    StatePacker(BitStream& stream, std::vector<uint8_t>* nextState, const uint8_t* previousState,
                int32_t previousSize, bool reading);
    StatePacker(BitStream& stream, bool reading);

    void PackBool(bool& value);
    void PackByte(uint8_t& value);
    void PackInt(int32_t& value);
    void PackFloat(float& value, float threshold);
    void PackVector3(Vector3f& value, float threshold);
    void PackQuaternion(Quaternionf& value, float threshold);
    void PackViewID(NetworkViewID& value);
    // The bytes as they are, never delta-packed; reading fills all `length` bytes or clears ok.
    void PackBytes(uint8_t* data, int32_t length);

    bool IsReading() const { return m_Reading; }
    bool HasChanged() const { return m_Changed; }
    bool IsOk() const { return m_Ok; }
    BitStream& GetStream() { return m_Stream; }

private:
    void ReadPrevious(void* out, int32_t width);
    void StoreNext(const void* in, int32_t width);
    template <class T, class WriteFn, class ReadFn>
    T PackDelta(T& value, bool unchanged, const T& previous, WriteFn write, ReadFn read);

    BitStream& m_Stream;
    bool m_Reading;
    const uint8_t* m_PreviousState = nullptr;
    int32_t m_PreviousSize = 0;
    int32_t m_PreviousOffset = 0;
    std::vector<uint8_t>* m_NextState = nullptr;
    int32_t m_NextOffset = 0;
    bool m_Changed = false;
    bool m_Ok = true;
};

// Writes a tree of plain structures joined by offset pointers into one contiguous, relocatable byte block
// laid out for a target: places each structure, writes the relative offsets and, when asked, swaps byte
// order. The structure routines of the animation runtime walk their own structures and call it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <type_traits>
#include <vector>

// The caller's growable byte array that the writer appends to.
using BlobOutput = std::vector<uint8_t>;

enum
{
    kBlobTargetRunningPlayer = -2,
    kTransferBigEndian = 0x200, // transfer option: write big-endian
};

class BlobWriter
{
public:
    // Where in the output a structure lies, how far its fields have been written, the structure being
    // copied and its size in the target layout.
    struct Region
    {
        uint64_t start;
        uint64_t cursor;
        const void* source;
        uint64_t size;
    };

    BlobWriter(BlobOutput& output, uint32_t transferOptions, int32_t targetPlatform);

    uint32_t GetFlags() const { return m_Flags; }
    bool IsRunningPlayer() const { return m_TargetPlatform == kBlobTargetRunningPlayer; }
    bool HasWideOffsets() const { return m_WideOffsets; }
    bool ShouldSwapEndianess() const { return m_Swap; }
    // True when the next structure must get a region of its own.
    bool IsRegionPending() const { return m_RegionPending; }
    bool HasRegion() const { return !m_Regions.empty(); }
    const Region& GetTopRegion() const { return m_Regions.back(); }

    // Starts a structure at the output size rounded up to `alignment`, zero-filled to its size.
    void PushRegion(uint64_t size, const void* source, size_t alignment);
    void PopRegion();
    // Stores an offset (8 or 4 bytes by the target) at an output position, byte-swapped when asked.
    void WriteOffsetValue(uint64_t position, int64_t value);
    // Writes the offset pointer field at the cursor: target position (the output size rounded up to the
    // target's alignment) minus the field's position, 0 without a target. The target's structure is then
    // written next and gets its own region.
    void WriteOffsetPointer(bool hasTarget, size_t targetAlignment);

    // Moves the cursor so that the output position of the next field is a multiple of `alignment`.
    void AlignCursor(size_t alignment);
    // A plain field at the cursor, aligned to its size (at most 4 unless 8-byte), swapped when asked.
    template <class T>
    void Transfer(const T& value, const char* name = nullptr)
    {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "plain fields only");
        AlignCursor(sizeof(T) >= 8 ? 8 : sizeof(T) >= 4 ? 4 : sizeof(T));
        uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        WriteField(bytes, sizeof(T));
    }

private:
    // Writes `size` bytes at the cursor (reversed when swapping) and advances it.
    void WriteField(const uint8_t* bytes, size_t size);
    bool WriteBytes(uint64_t position, const uint8_t* bytes, size_t size, bool swap);

    uint32_t m_Flags;
    void* m_Null = nullptr;
    BlobOutput& m_Output;
    int32_t m_TargetPlatform;
    bool m_RegionPending = true;
    bool m_WideOffsets;
    bool m_Swap;
    std::deque<Region> m_Regions;
};

// Values of the host that bodies read in place, without a call into the host. The host publishes where
// each lives; until it has, a reader takes the host's call instead.
//
// The frame counter lives in an object the host may replace (its manager table holds it), so the host
// publishes the table slot that holds the object and the counter's byte offset within the object: every
// read follows the slot as it is at that moment, as the host's own call does.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zentu::vm
{

struct ZentuHostCounterPlace
{
    const void* const* slot; // null until published
    ptrdiff_t offset;
};
extern ZentuHostCounterPlace g_ZentuFrameCounterPlace;

// Publishes (or moves) the frame counter's place; a null slot withdraws it.
void ZentuPublishFrameCounter(const void* const* slot, ptrdiff_t offset);

// The frame counter read in place: true with its value when the place is published and its slot holds
// an object, else false (the caller asks the host).
inline bool ZentuReadFrameCounter(int32_t& value)
{
    const void* const* slot = __atomic_load_n(&g_ZentuFrameCounterPlace.slot, __ATOMIC_ACQUIRE);
    if (slot == nullptr)
        return false;
    const void* owner = *slot;
    if (owner == nullptr)
        return false;
    value = *reinterpret_cast<const int32_t*>(static_cast<const char*>(owner) + g_ZentuFrameCounterPlace.offset);
    return true;
}

// A behaviour's enabled switch, a byte at this offset from the native object a bound wrapper caches; -1
// until published.
extern ptrdiff_t g_ZentuBehaviourEnabledOffset;
void ZentuPublishBehaviourEnabledOffset(ptrdiff_t offset);

// The switch of the native object at `native` read in place: true with it when the offset is published.
inline bool ZentuReadBehaviourEnabled(const void* native, bool& enabled)
{
    const ptrdiff_t offset = __atomic_load_n(&g_ZentuBehaviourEnabledOffset, __ATOMIC_RELAXED);
    if (offset < 0)
        return false;
    enabled = *(static_cast<const uint8_t*>(native) + offset) != 0;
    return true;
}

// A transform's changed flag, a byte at this offset from the native object a bound wrapper caches; -1
// until published.
extern ptrdiff_t g_ZentuTransformChangedOffset;
void ZentuPublishTransformChangedOffset(ptrdiff_t offset);

// The flag of the native transform at `native` read in place: true with it when the offset is published.
inline bool ZentuReadTransformChanged(const void* native, bool& changed)
{
    const ptrdiff_t offset = __atomic_load_n(&g_ZentuTransformChangedOffset, __ATOMIC_RELAXED);
    if (offset < 0)
        return false;
    changed = *(static_cast<const uint8_t*>(native) + offset) != 0;
    return true;
}

} // namespace zentu::vm

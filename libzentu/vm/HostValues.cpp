// Where the host's values lie (HostValues.h).
#include "libzentu/vm/HostValues.h"

namespace zentu::vm
{

ZentuHostCounterPlace g_ZentuFrameCounterPlace = {nullptr, 0};

void ZentuPublishFrameCounter(const void* const* slot, ptrdiff_t offset)
{
    // The offset first: a reader that sees the slot sees its offset.
    __atomic_store_n(&g_ZentuFrameCounterPlace.slot, static_cast<const void* const*>(nullptr), __ATOMIC_RELEASE);
    g_ZentuFrameCounterPlace.offset = offset;
    __atomic_store_n(&g_ZentuFrameCounterPlace.slot, slot, __ATOMIC_RELEASE);
}

ptrdiff_t g_ZentuBehaviourEnabledOffset = -1;

void ZentuPublishBehaviourEnabledOffset(ptrdiff_t offset)
{
    __atomic_store_n(&g_ZentuBehaviourEnabledOffset, offset, __ATOMIC_RELAXED);
}

ptrdiff_t g_ZentuTransformChangedOffset = -1;

void ZentuPublishTransformChangedOffset(ptrdiff_t offset)
{
    __atomic_store_n(&g_ZentuTransformChangedOffset, offset, __ATOMIC_RELAXED);
}

} // namespace zentu::vm

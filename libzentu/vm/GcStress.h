// The collector stress mode (CMake option ZENTU_GC_STRESS): a full collection before every managed
// allocation, so a managed reference kept where the collector does not look is lost at once.
#pragma once

namespace zentu::vm
{

void ZentuGcCollect();
bool ZentuGcIsStarted();

#if defined(ZENTU_GC_STRESS)
inline constexpr bool kZentuGcStress = true;
#else
inline constexpr bool kZentuGcStress = false;
#endif

// Called by the allocation paths; collects once the collector has started.
inline void ZentuGcStressPoint()
{
    if constexpr (kZentuGcStress)
        if (ZentuGcIsStarted())
            ZentuGcCollect();
}

} // namespace zentu::vm

// The native operation behind a script's bundle request: the instance id of the bundle it made (0 while
// there is none) and whether the bundle's compatibility is to be checked. The maker of the bundle fills
// it and marks it done. Main thread, except the reference count (AsyncOperation).
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Persistence/AsyncOperation.h"

class AssetBundle;

class AssetBundleCreateOperation : public AsyncOperation
{
public:
    bool IsDone() override { return m_Done.load(std::memory_order_acquire); }
    float GetProgress() override { return IsDone() ? 1.0f : 0.0f; }

    // The bundle, or null when there is none yet or it was unloaded since.
    AssetBundle* GetAssetBundle() const;
    int32_t GetAssetBundleInstanceID() const { return m_AssetBundleID; }
    bool GetCheckCompatibility() const { return m_CheckCompatibility != 0; }
    void DisableCompatibilityChecks() { m_CheckCompatibility = 0; }

    // Stores the bundle (null for a failed make) and marks the operation done.
    void Finish(AssetBundle* bundle);

private:
    int32_t m_AssetBundleID = 0;
    int32_t m_CheckCompatibility = 1;
    std::atomic<bool> m_Done{false};
};

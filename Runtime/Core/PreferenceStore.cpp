// Routing of preference reads and writes to the installed store.
#include "Runtime/Core/PreferenceStore.h"

#include <atomic>

namespace
{
std::atomic<PreferenceStore*> gInstalledStore{nullptr};
} // namespace

PreferenceStore& GetPreferenceStore()
{
    PreferenceStore* store = gInstalledStore.load(std::memory_order_acquire);
    return store != nullptr ? *store : GetInMemoryPreferenceStore();
}

void SetPreferenceStore(PreferenceStore* store) { gInstalledStore.store(store, std::memory_order_release); }

std::string GetPreferenceString(const std::string& key, const std::string& defaultValue)
{
    std::string value;
    if (GetPreferenceStore().GetString(key, value))
        return value;
    return defaultValue;
}

void SetPreferenceString(const std::string& key, const std::string& value)
{
    GetPreferenceStore().SetString(key, value);
}

// The engine's preference store over the host's standard user defaults.
#include "Classes/UserDefaultsPreferenceStore.h"

#include "Platform/Host/UserDefaults.h"
#include "Runtime/Core/PreferenceStore.h"

namespace
{
class UserDefaultsPreferenceStore final : public PreferenceStore
{
public:
    bool GetString(const std::string& key, std::string& value) const override
    {
        std::optional<std::string> text = HostUserDefaults::Standard().GetString(key);
        if (!text)
            return false;
        value = *text;
        return true;
    }
    void SetString(const std::string& key, const std::string& value) override
    {
        HostUserDefaults::Standard().Set(key, value);
    }
};
}

void InstallUserDefaultsPreferenceStore()
{
    static UserDefaultsPreferenceStore store;
    SetPreferenceStore(&store);
}

void SyncPreferenceStore() { HostUserDefaults::Standard().Synchronize(); }

// The engine's preference store over the phone's player preferences (PlayerPrefs.h), which keep them in
// the host's standard user defaults: integers with the integer kind, floats as doubles, texts as texts;
// Save writes the file atomically.
#include "Classes/UserDefaultsPreferenceStore.h"

#include "Classes/PlayerPrefs.h"
#include "Runtime/Core/PreferenceStore.h"

namespace
{
class UserDefaultsPreferenceStore final : public PreferenceStore
{
public:
    bool GetString(const std::string& key, std::string& value) const override
    {
        return PlayerPrefs::TryGetString(key, value);
    }
    void SetString(const std::string& key, const std::string& value) override { PlayerPrefs::SetString(key, value); }
    // Only a number stored with the integer kind; a double under the key is not an integer preference.
    bool GetInt(const std::string& key, int32_t& value) const override { return PlayerPrefs::TryGetInt(key, value); }
    void SetInt(const std::string& key, int32_t value) override { PlayerPrefs::SetInt(key, value); }
    bool GetFloat(const std::string& key, float& value) const override { return PlayerPrefs::TryGetFloat(key, value); }
    void SetFloat(const std::string& key, float value) override { PlayerPrefs::SetFloat(key, value); }
    bool HasKey(const std::string& key) const override { return PlayerPrefs::HasKey(key); }
    void DeleteKey(const std::string& key) override { PlayerPrefs::DeleteKey(key); }
    bool Save() override { return PlayerPrefs::Sync(); }
};
} // namespace

void InstallUserDefaultsPreferenceStore()
{
    static UserDefaultsPreferenceStore store;
    PlayerPrefs::CheckStoredData();
    SetPreferenceStore(&store);
}

void SyncPreferenceStore() { PlayerPrefs::Sync(); }

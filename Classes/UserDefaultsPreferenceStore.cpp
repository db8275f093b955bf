// The engine's preference store over the host's standard user defaults: integers are stored with the
// integer kind, floats as doubles, texts as texts; Save writes the file atomically.
#include "Classes/UserDefaultsPreferenceStore.h"

#include <variant>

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
    // Only a number stored with the integer kind; a double under the key is not an integer preference.
    bool GetInt(const std::string& key, int32_t& value) const override { return GetNumber<int64_t>(key, value); }
    void SetInt(const std::string& key, int32_t value) override
    {
        HostUserDefaults::Standard().Set(key, static_cast<int64_t>(value));
    }
    bool GetFloat(const std::string& key, float& value) const override { return GetNumber<double>(key, value); }
    void SetFloat(const std::string& key, float value) override
    {
        HostUserDefaults::Standard().Set(key, static_cast<double>(value));
    }
    bool HasKey(const std::string& key) const override { return HostUserDefaults::Standard().Has(key); }
    void DeleteKey(const std::string& key) override { HostUserDefaults::Standard().Remove(key); }
    bool Save() override { return HostUserDefaults::Standard().Synchronize(); }

private:
    // The value when the key holds a number stored as `Stored`.
    template <class Stored, class T>
    static bool GetNumber(const std::string& key, T& value)
    {
        std::optional<HostDefaultsValue> stored = HostUserDefaults::Standard().Get(key);
        const Stored* number = stored ? std::get_if<Stored>(&*stored) : nullptr;
        if (number == nullptr)
            return false;
        value = static_cast<T>(*number);
        return true;
    }
};
} // namespace

void InstallUserDefaultsPreferenceStore()
{
    static UserDefaultsPreferenceStore store;
    SetPreferenceStore(&store);
}

void SyncPreferenceStore() { HostUserDefaults::Standard().Synchronize(); }

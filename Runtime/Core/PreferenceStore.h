// The platform's string preference store as the engine core uses it. The application installs the
// store backed by the shell's user defaults; until then an in-memory store answers.
#pragma once

#include <cstdint>
#include <string>

// A key holds one value of one kind at a time (integer, float or text); writing another kind replaces it.
// A getter answers only when the stored kind is its own.
class PreferenceStore
{
public:
    virtual ~PreferenceStore() = default;
    // True, with the text in `value`, when a text is stored under the key.
    virtual bool GetString(const std::string& key, std::string& value) const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    // True, with the value, when a number of an integer kind is stored under the key.
    virtual bool GetInt(const std::string& key, int32_t& value) const = 0;
    virtual void SetInt(const std::string& key, int32_t value) = 0;
    // True, with the value, when a float or double number is stored under the key.
    virtual bool GetFloat(const std::string& key, float& value) const = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    // True when a value of any kind is stored under the key.
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    // Writes the changes not yet written to lasting storage; false when the write failed (the last
    // written state is then still the one on disk).
    virtual bool Save() = 0;
};

// The installed store, or the in-memory one when none is installed.
PreferenceStore& GetPreferenceStore();
// Installs a store the caller keeps alive; null goes back to the in-memory one. Main thread, before
// any preference is read.
void SetPreferenceStore(PreferenceStore* store);
// The in-memory store (its own file), for tests and until the real store is installed.
PreferenceStore& GetInMemoryPreferenceStore();

// The text stored under the key when the stored value is a text, otherwise the default.
std::string GetPreferenceString(const std::string& key, const std::string& defaultValue);
void SetPreferenceString(const std::string& key, const std::string& value);

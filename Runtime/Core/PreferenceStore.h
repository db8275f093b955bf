// The platform's string preference store as the engine core uses it. The application installs the
// store backed by the shell's user defaults; until then an in-memory store answers.
#pragma once

#include <string>

class PreferenceStore
{
public:
    virtual ~PreferenceStore() = default;
    // True, with the text in `value`, when a text is stored under the key.
    virtual bool GetString(const std::string& key, std::string& value) const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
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

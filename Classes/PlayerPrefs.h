// The player preferences of the phone: the engine's preference operations over the application's
// standard user defaults (the shell's HostUserDefaults), each key stored with its "@" characters as "_".
// Main thread; the user defaults object is the process's shared instance.
#pragma once

#include <string>

namespace PlayerPrefs
{

// The set operations always succeed; the value replaces whatever kind was stored under the key.
bool SetInt(const std::string& key, int value);
bool SetFloat(const std::string& key, float value);
bool SetString(const std::string& key, const std::string& value);

// The stored value when it is of the getter's kind (an integer number, a float number, a text), else
// the caller's default; nothing is logged.
int GetInt(const std::string& key, int defaultValue);
float GetFloat(const std::string& key, float defaultValue);
std::string GetString(const std::string& key, const std::string& defaultValue);
// The same, answering whether a value of the kind is stored (the engine's preference store asks so).
bool TryGetInt(const std::string& key, int& value);
bool TryGetFloat(const std::string& key, float& value);
bool TryGetString(const std::string& key, std::string& value);
// True when a value of any kind is stored.
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
// Makes the writes durable; false when the file could not be written (the last durable state stays).
bool Sync();

// Checks what the store read from its file: when entries were damaged, logs one error naming the file
// and keeps the file as it was, byte for byte, beside it ("<file>.damaged", then "<file>.damaged-2" ...)
// before any later write replaces it; an empty file is named in a warning; a file cut short is named with
// where its values were read from (the copy its last write replaced, or its whole lines), and kept the same way.
// Returns the number of damaged entries (a cut line counted). The shell calls it when it installs the store.
int CheckStoredData();

} // namespace PlayerPrefs

// The user-defaults key of a preference key: a copy with every "@" replaced by "_".
std::string PlayerPrefsKeyToStoreKey(const std::string& key);

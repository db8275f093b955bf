// Boolean settings kept as the texts "yes" and "no" in the string preference store.
#pragma once

#include <string>

// "yes" gives true, "no" false (exact comparison); anything else, or no text, gives the default.
bool GetBoolSetting(const std::string& key, bool defaultValue);
void SetBoolSetting(const std::string& key, bool value);

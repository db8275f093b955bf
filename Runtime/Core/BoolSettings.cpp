// Yes/no settings over the preference store.
#include "Runtime/Core/BoolSettings.h"

#include "Runtime/Core/PreferenceStore.h"

bool GetBoolSetting(const std::string& key, bool defaultValue)
{
    std::string text = GetPreferenceString(key, std::string());
    if (text == "yes")
        return true;
    if (text == "no")
        return false;
    return defaultValue;
}

void SetBoolSetting(const std::string& key, bool value) { SetPreferenceString(key, value ? "yes" : "no"); }

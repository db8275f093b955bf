// Natives of VornaEngine.PlayerPrefs over the installed preference store (Runtime/Core/PreferenceStore.h;
// the shell installs its user defaults). Every '@' of a key is stored as '_', so keys differing only there
// name one preference. A null key names no preference: getters give the default, setters refuse (the
// managed setter then raises PlayerPrefsException), deleting it does nothing.
#include <algorithm>
#include <optional>
#include <string>

#include "Runtime/Core/PreferenceStore.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;

namespace
{
std::optional<std::string> StoreKey(ManagedString* key)
{
    if (key == nullptr)
        return std::nullopt;
    std::string text = ScriptingStringToUTF8(reinterpret_cast<ManagedObject*>(key));
    std::replace(text.begin(), text.end(), '@', '_');
    return text;
}

// Stores the value under the rewritten key; false (refused) for a null key.
template <class T>
bool TrySet(ManagedString* key, const T& value, void (PreferenceStore::*set)(const std::string&, T))
{
    std::optional<std::string> storeKey = StoreKey(key);
    if (!storeKey)
        return false;
    (GetPreferenceStore().*set)(*storeKey, value);
    return true;
}

// The stored value when the key holds one of the getter's kind, else the default.
template <class T>
T GetOr(ManagedString* key, T defaultValue, bool (PreferenceStore::*get)(const std::string&, T&) const)
{
    std::optional<std::string> storeKey = StoreKey(key);
    T value = defaultValue;
    if (storeKey && (GetPreferenceStore().*get)(*storeKey, value))
        return value;
    return defaultValue;
}
} // namespace

namespace zentu::icall
{

bool VornaEngine_PlayerPrefs_TrySetInt_String_Int32(ManagedString* key_, int32_t value_)
{
    return TrySet(key_, value_, &PreferenceStore::SetInt);
}

bool VornaEngine_PlayerPrefs_TrySetFloat_String_Single(ManagedString* key_, float value_)
{
    return TrySet(key_, value_, &PreferenceStore::SetFloat);
}

bool VornaEngine_PlayerPrefs_TrySetSetString_String_String(ManagedString* key_, ManagedString* value_)
{
    std::optional<std::string> key = StoreKey(key_);
    if (!key)
        return false;
    GetPreferenceStore().SetString(*key, ScriptingStringToUTF8(reinterpret_cast<ManagedObject*>(value_)));
    return true;
}

int32_t VornaEngine_PlayerPrefs_GetInt_String_Int32(ManagedString* key_, int32_t defaultValue_)
{
    return GetOr(key_, defaultValue_, &PreferenceStore::GetInt);
}

float VornaEngine_PlayerPrefs_GetFloat_String_Single(ManagedString* key_, float defaultValue_)
{
    return GetOr(key_, defaultValue_, &PreferenceStore::GetFloat);
}

ManagedString* VornaEngine_PlayerPrefs_GetString_String_String(ManagedString* key_, ManagedString* defaultValue_)
{
    std::optional<std::string> key = StoreKey(key_);
    std::string value;
    if (key && GetPreferenceStore().GetString(*key, value))
        return zentu::vm::ZentuApiStringNewLen(value.data(), static_cast<uint32_t>(value.size()));
    return defaultValue_;
}

bool VornaEngine_PlayerPrefs_HasKey_String(ManagedString* key_)
{
    std::optional<std::string> key = StoreKey(key_);
    return key && GetPreferenceStore().HasKey(*key);
}

void VornaEngine_PlayerPrefs_DeleteKey_String(ManagedString* key_)
{
    if (std::optional<std::string> key = StoreKey(key_))
        GetPreferenceStore().DeleteKey(*key);
}

void VornaEngine_PlayerPrefs_Save() { GetPreferenceStore().Save(); }

} // namespace zentu::icall

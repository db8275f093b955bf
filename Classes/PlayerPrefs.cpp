// The phone's player preferences over the standard user defaults. Integers are stored with the integer
// kind and floats as doubles (the defaults' number kinds), texts as texts.
#include "Classes/PlayerPrefs.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <system_error>
#include <variant>

#include "Platform/Host/UserDefaults.h"
#include "Runtime/Log/Log.h"

namespace
{

HostUserDefaults& Defaults() { return HostUserDefaults::Standard(); }

std::optional<HostDefaultsValue> Stored(const std::string& key)
{
    return Defaults().Get(PlayerPrefsKeyToStoreKey(key));
}

std::optional<std::string> FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Where the damaged file is kept: a copy beside it already holding the same bytes (the file was checked
// before), else the first free name. An earlier copy is never overwritten.
std::filesystem::path DamagedCopyPath(const std::string& file, bool& alreadyKept)
{
    const std::optional<std::string> bytes = FileBytes(file);
    std::filesystem::path candidate = file + ".damaged";
    std::error_code ignored;
    for (int n = 2; std::filesystem::exists(candidate, ignored); ++n)
    {
        if (bytes && FileBytes(candidate) == bytes)
        {
            alreadyKept = true;
            return candidate;
        }
        candidate = file + ".damaged-" + std::to_string(n);
    }
    alreadyKept = false;
    return candidate;
}

// Keeps the file as it was beside it (DamagedCopyPath) and says where, or why it could not.
std::string KeepAsItWas(const std::string& file)
{
    bool alreadyKept = false;
    const std::filesystem::path copy = DamagedCopyPath(file, alreadyKept);
    std::error_code error;
    if (!alreadyKept)
        std::filesystem::copy_file(file, copy, error);
    if (error)
        return "the file could not be kept (" + error.message() + ")";
    return "the file as it was is kept in \"" + copy.string() + "\"";
}

} // namespace

std::string PlayerPrefsKeyToStoreKey(const std::string& key)
{
    std::string storeKey = key;
    for (size_t at = storeKey.find('@'); at != std::string::npos; at = storeKey.find('@', at + 1))
        storeKey[at] = '_';
    return storeKey;
}

namespace PlayerPrefs
{

bool SetInt(const std::string& key, int value)
{
    Defaults().Set(PlayerPrefsKeyToStoreKey(key), static_cast<int64_t>(value));
    return true;
}

bool SetFloat(const std::string& key, float value)
{
    Defaults().Set(PlayerPrefsKeyToStoreKey(key), static_cast<double>(value));
    return true;
}

bool SetString(const std::string& key, const std::string& value)
{
    Defaults().Set(PlayerPrefsKeyToStoreKey(key), value);
    return true;
}

// An integer written by other code beyond the 32-bit range (or read from an edited file) is clamped to
// it, rather than cut to its low 32 bits.
bool TryGetInt(const std::string& key, int& value)
{
    const std::optional<HostDefaultsValue> stored = Stored(key);
    const int64_t* number = stored ? std::get_if<int64_t>(&*stored) : nullptr;
    if (number == nullptr)
        return false;
    if (*number > std::numeric_limits<int>::max())
        value = std::numeric_limits<int>::max();
    else if (*number < std::numeric_limits<int>::min())
        value = std::numeric_limits<int>::min();
    else
        value = static_cast<int>(*number);
    return true;
}

// A stored double beyond the float range reads as an infinity of its sign (its conversion would be
// undefined); a NaN stays NaN.
bool TryGetFloat(const std::string& key, float& value)
{
    const std::optional<HostDefaultsValue> stored = Stored(key);
    const double* number = stored ? std::get_if<double>(&*stored) : nullptr;
    if (number == nullptr)
        return false;
    if (std::isfinite(*number) && std::fabs(*number) > std::numeric_limits<float>::max())
        value = *number > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    else
        value = static_cast<float>(*number);
    return true;
}

bool TryGetString(const std::string& key, std::string& value)
{
    const std::optional<HostDefaultsValue> stored = Stored(key);
    const std::string* text = stored ? std::get_if<std::string>(&*stored) : nullptr;
    if (text == nullptr)
        return false;
    value = *text;
    return true;
}

int GetInt(const std::string& key, int defaultValue)
{
    int value = defaultValue;
    return TryGetInt(key, value) ? value : defaultValue;
}

float GetFloat(const std::string& key, float defaultValue)
{
    float value = defaultValue;
    return TryGetFloat(key, value) ? value : defaultValue;
}

std::string GetString(const std::string& key, const std::string& defaultValue)
{
    std::string value;
    return TryGetString(key, value) ? value : defaultValue;
}

bool HasKey(const std::string& key) { return Defaults().Has(PlayerPrefsKeyToStoreKey(key)); }

void DeleteKey(const std::string& key) { Defaults().Remove(PlayerPrefsKeyToStoreKey(key)); }

bool Sync() { return Defaults().Synchronize(); }

int CheckStoredData()
{
    HostUserDefaults& defaults = Defaults();
    // A file cut short (a copy stopped part way, a disk that lost its end): its values were read from the copy
    // the last write replaced where that is whole, so the save goes on from there rather than from a part of
    // itself (a cut save once read the player's name but not the open stages: the hub named stage "???").
    if (defaults.WasCutShort())
    {
        std::string message = "Player preferences: \"" + defaults.Path() + "\" was cut short (its last line has no line end); ";
        message += defaults.ReadFromPrevious()
                       ? "the values were read from the copy kept before its last write, \"" + defaults.PreviousPath() + "\"; "
                       : "no earlier copy was kept: its whole lines were read, " +
                             std::to_string(defaults.DamagedLineCount()) + " damaged (the cut one among them); ";
        ErrorString(message + KeepAsItWas(defaults.Path()));
        return defaults.DamagedLineCount() + (defaults.ReadFromPrevious() ? 1 : 0);
    }
    const int damaged = defaults.DamagedLineCount();
    // An empty file holds no values, as no file does, but the store never writes one for a player who has
    // played: the game starts afresh, and says why.
    std::error_code sizeError;
    if (damaged == 0 && std::filesystem::is_regular_file(defaults.Path(), sizeError) &&
        std::filesystem::file_size(defaults.Path(), sizeError) == 0 && !sizeError)
        WarningString("Player preferences: \"" + defaults.Path() + "\" is empty; no saved values were read.");
    if (damaged == 0)
        return 0;
    ErrorString("Player preferences: " + std::to_string(damaged) + " damaged entr" + (damaged == 1 ? "y" : "ies") +
                " in \"" + defaults.Path() + "\" could not be read; " + KeepAsItWas(defaults.Path()));
    return damaged;
}

} // namespace PlayerPrefs

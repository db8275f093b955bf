// Property-list values as the platform hands them over in notification payloads and user info: dictionaries
// (keys of any kind, in order), arrays, strings, data, dates and numbers with their one-letter type code.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct HostValueEntry;

struct HostValue
{
    enum Kind
    {
        kNone,
        kDictionary,
        kArray,
        kString,
        kData,
        kDate,
        kNumber,
    };
    Kind kind = kNone;
    std::vector<HostValueEntry> entries; // dictionary
    std::vector<HostValue> elements;     // array
    std::string text;                    // string
    std::vector<uint8_t> bytes;          // data
    // Date: seconds since 2001-01-01 00:00:00 UTC.
    double secondsSinceReferenceDate = 0.0;
    // Number: the platform's type code ("c" boolean, "d" double, "f" float, "i" 32-bit, "q" 64-bit, ...),
    // with the value in the member that fits it.
    std::string typeCode;
    double real = 0.0;
    int64_t integer = 0;

    static HostValue String(const std::string& text);
    static HostValue Dictionary(std::vector<HostValueEntry> entries);
    static HostValue Array(std::vector<HostValue> elements);
    static HostValue Data(std::vector<uint8_t> bytes);
    static HostValue Date(double secondsSinceReferenceDate);
    static HostValue Integer(const char* typeCode, int64_t value);
    static HostValue Real(const char* typeCode, double value);

    // The dictionary's value for a string key, or null.
    const HostValue* Find(const std::string& key) const;
};

struct HostValueEntry
{
    HostValue key;
    HostValue value;
};

inline HostValue HostValue::String(const std::string& text)
{
    HostValue value;
    value.kind = kString;
    value.text = text;
    return value;
}
inline HostValue HostValue::Dictionary(std::vector<HostValueEntry> entries)
{
    HostValue value;
    value.kind = kDictionary;
    value.entries = std::move(entries);
    return value;
}
inline HostValue HostValue::Array(std::vector<HostValue> elements)
{
    HostValue value;
    value.kind = kArray;
    value.elements = std::move(elements);
    return value;
}
inline HostValue HostValue::Data(std::vector<uint8_t> bytes)
{
    HostValue value;
    value.kind = kData;
    value.bytes = std::move(bytes);
    return value;
}
inline HostValue HostValue::Date(double secondsSinceReferenceDate)
{
    HostValue value;
    value.kind = kDate;
    value.secondsSinceReferenceDate = secondsSinceReferenceDate;
    return value;
}
inline HostValue HostValue::Integer(const char* typeCode, int64_t integer)
{
    HostValue value;
    value.kind = kNumber;
    value.typeCode = typeCode;
    value.integer = integer;
    value.real = (double)integer;
    return value;
}
inline HostValue HostValue::Real(const char* typeCode, double real)
{
    HostValue value;
    value.kind = kNumber;
    value.typeCode = typeCode;
    value.real = real;
    // Out-of-range and NaN values keep integer 0 instead of converting with undefined behaviour.
    value.integer = real > -9.2e18 && real < 9.2e18 ? (int64_t)real : 0;
    return value;
}
inline const HostValue* HostValue::Find(const std::string& key) const
{
    for (const HostValueEntry& entry : entries)
        if (entry.key.kind == kString && entry.key.text == key)
            return &entry.value;
    return nullptr;
}

// A flat text dictionary (the host's HostDictionary) as a property-list dictionary of strings.
template <class TextMap>
HostValue HostValueFromTextMap(const TextMap& map)
{
    std::vector<HostValueEntry> entries;
    for (const auto& [key, text] : map)
        entries.push_back(HostValueEntry{HostValue::String(key), HostValue::String(text)});
    return HostValue::Dictionary(std::move(entries));
}

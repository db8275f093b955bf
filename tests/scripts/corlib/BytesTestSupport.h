// Byte arrays for the class library's tests: made from text or hexadecimal digits, and read back.
#pragma once

#include <cstring>
#include <string>

#include "tests/scripts/corlib/CorlibTestSupport.h"

namespace zentu::test::corlib
{

inline ManagedArray* ByteArray(const std::string& bytes)
{
    ManagedArray* array =
        ZentuArrayNewFromElementClass(ZentuTypeFromIndex(kType_System_Byte), static_cast<int32_t>(bytes.size()));
    if (!bytes.empty())
        std::memcpy(ZentuArrayGetElementAddress(array, 1, 0), bytes.data(), bytes.size());
    return array;
}

// "00ff10" -> the three bytes.
inline std::string Unhex(const std::string& hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

inline ManagedArray* HexArray(const std::string& hex) { return ByteArray(Unhex(hex)); }

inline std::string BytesOf(ManagedArray* array)
{
    if (array == nullptr)
        return "<null>";
    return std::string(static_cast<char*>(ZentuArrayGetElementAddress(array, 1, 0)), array->length);
}

// Lowercase hexadecimal digits of the bytes.
inline std::string Hex(ManagedArray* array)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : BytesOf(array))
    {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

} // namespace zentu::test::corlib

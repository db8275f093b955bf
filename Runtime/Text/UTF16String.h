// The text type of the text code: owned or borrowed UTF-16 characters with a signed 32-bit length.
#pragma once

#include <cstdint>
#include <string>

class UTF16String
{
public:
    UTF16String() = default;
    // Converted into a new owned buffer; text that is not UTF-8 gives an empty string.
    explicit UTF16String(const std::string& utf8);
    // An owned copy of `count` characters.
    UTF16String(const uint16_t* characters, int32_t count);
    // Borrows the characters (of a managed string): they must outlive this object.
    static UTF16String Borrow(const uint16_t* characters, int32_t count);
    UTF16String(const UTF16String& other);
    UTF16String& operator=(const UTF16String& other);
    ~UTF16String();

    const uint16_t* text = nullptr;
    int32_t length = 0;
    bool owns = false;

    bool operator==(const UTF16String& other) const;

private:
    void CopyFrom(const uint16_t* characters, int32_t count);
    void Free();
};

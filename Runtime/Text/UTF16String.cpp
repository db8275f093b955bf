// Owned and borrowed UTF-16 text on the labelled allocator.
#include "Runtime/Text/UTF16String.h"

#include <cstring>
#include <vector>

#include "Runtime/Core/UTF8.h"
#include "Runtime/Memory/MemoryManager.h"

UTF16String::UTF16String(const std::string& utf8)
{
    UTF16Buffer buffer;
    if (!utf8.empty() && ConvertUTF8ToUTF16Buffer(utf8, buffer))
        CopyFrom(buffer.data(), static_cast<int32_t>(buffer.size()));
}

UTF16String::UTF16String(const uint16_t* characters, int32_t count) { CopyFrom(characters, count); }

UTF16String UTF16String::Borrow(const uint16_t* characters, int32_t count)
{
    UTF16String borrowed;
    if (characters != nullptr && count > 0)
    {
        borrowed.text = characters;
        borrowed.length = count;
    }
    return borrowed;
}

UTF16String::UTF16String(const UTF16String& other) { CopyFrom(other.text, other.length); }

UTF16String& UTF16String::operator=(const UTF16String& other)
{
    if (this != &other)
    {
        Free();
        CopyFrom(other.text, other.length);
    }
    return *this;
}

UTF16String::~UTF16String() { Free(); }

bool UTF16String::operator==(const UTF16String& other) const
{
    return length == other.length && (length == 0 || std::memcmp(text, other.text, size_t(length) * 2) == 0);
}

void UTF16String::CopyFrom(const uint16_t* characters, int32_t count)
{
    if (characters == nullptr || count <= 0)
        return;
    uint16_t* buffer = static_cast<uint16_t*>(VORNA_MALLOC(VORNA_MEMLABEL(UTF16String), size_t(count) * 2));
    std::memcpy(buffer, characters, size_t(count) * 2);
    text = buffer;
    length = count;
    owns = true;
}

void UTF16String::Free()
{
    if (owns)
        VORNA_FREE(VORNA_MEMLABEL(UTF16String), const_cast<uint16_t*>(text));
    text = nullptr;
    length = 0;
    owns = false;
}

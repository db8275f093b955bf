// System.Text.Encoding and its ASCII, UTF-8 and UTF-16 forms. Encoding replaces what the form cannot hold
// ('?' in ASCII, U+FFFD for an unpaired surrogate elsewhere); decoding replaces malformed bytes ('?' in
// ASCII, U+FFFD for each maximal ill-formed UTF-8 subpart or a trailing odd UTF-16 byte).
#include <string>

#include "mscorlib.Text.gen.h"
#include "scripts/corlib/Raising.h"
#include "scripts/corlib/StreamSupport.h"

using zentu::corlib::Bytes;
using zentu::corlib::NewByteArray;
using zentu::vm::ManagedArray;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using Encoding = System_Text_Encoding_t;

namespace
{

constexpr int32_t kAscii = 20127;
constexpr int32_t kUtf8 = 65001;
constexpr int32_t kUtf16 = 1200;
constexpr int32_t kUtf16BigEndian = 1201;
constexpr char16_t kReplacement = 0xFFFD;

bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Encodes `count` units into `out` (when not null) and answers the byte count.
size_t Encode(int32_t codePage, const char16_t* units, size_t count, uint8_t* out)
{
    size_t n = 0;
    auto put = [&](uint32_t byte)
    {
        if (out != nullptr)
            out[n] = static_cast<uint8_t>(byte);
        ++n;
    };
    for (size_t i = 0; i < count; ++i)
    {
        char16_t u = units[i];
        if (codePage == kAscii)
        {
            put(u < 0x80 ? u : '?');
            continue;
        }
        uint32_t cp = u;
        if (IsHigh(u) && i + 1 < count && IsLow(units[i + 1]))
            cp = 0x10000 + ((static_cast<uint32_t>(u) - 0xD800) << 10) + (units[++i] - 0xDC00);
        else if (IsHigh(u) || IsLow(u))
            cp = kReplacement;
        if (codePage == kUtf16 || codePage == kUtf16BigEndian)
        {
            char16_t pair[2];
            size_t m = 1;
            if (cp >= 0x10000)
            {
                pair[0] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
                pair[1] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
                m = 2;
            }
            else
                pair[0] = static_cast<char16_t>(cp);
            for (size_t k = 0; k < m; ++k)
            {
                if (codePage == kUtf16)
                {
                    put(pair[k] & 0xFF);
                    put(pair[k] >> 8);
                }
                else
                {
                    put(pair[k] >> 8);
                    put(pair[k] & 0xFF);
                }
            }
            continue;
        }
        if (cp < 0x80)
            put(cp);
        else if (cp < 0x800)
        {
            put(0xC0 | (cp >> 6));
            put(0x80 | (cp & 0x3F));
        }
        else if (cp < 0x10000)
        {
            put(0xE0 | (cp >> 12));
            put(0x80 | ((cp >> 6) & 0x3F));
            put(0x80 | (cp & 0x3F));
        }
        else
        {
            put(0xF0 | (cp >> 18));
            put(0x80 | ((cp >> 12) & 0x3F));
            put(0x80 | ((cp >> 6) & 0x3F));
            put(0x80 | (cp & 0x3F));
        }
    }
    return n;
}

void AppendCodePoint(uint32_t cp, std::u16string& out)
{
    if (cp >= 0x10000)
    {
        out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    }
    else
        out.push_back(static_cast<char16_t>(cp));
}

// One UTF-8 sequence at `p` (never read at or past `end`): the code point, or U+FFFD for the longest
// prefix that could have begun a valid sequence; `p` moves past what was used.
uint32_t DecodeUtf8(const uint8_t*& p, const uint8_t* end)
{
    uint8_t b0 = *p++;
    if (b0 < 0x80)
        return b0;
    size_t more = 0;
    uint32_t cp = 0;
    uint8_t low = 0x80, high = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF)
    {
        more = 1;
        cp = b0 & 0x1F;
    }
    else if (b0 >= 0xE0 && b0 <= 0xEF)
    {
        more = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0)
            low = 0xA0;
        else if (b0 == 0xED)
            high = 0x9F;
    }
    else if (b0 >= 0xF0 && b0 <= 0xF4)
    {
        more = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0)
            low = 0x90;
        else if (b0 == 0xF4)
            high = 0x8F;
    }
    else
        return kReplacement;
    for (size_t k = 0; k < more; ++k)
    {
        if (p == end || *p < low || *p > high)
            return kReplacement;
        cp = (cp << 6) | (*p++ & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return cp;
}

std::u16string Decode(int32_t codePage, const uint8_t* bytes, size_t count)
{
    std::u16string out;
    out.reserve(codePage == kUtf16 || codePage == kUtf16BigEndian ? count / 2 + 1 : count);
    if (codePage == kAscii)
    {
        for (size_t i = 0; i < count; ++i)
            out.push_back(bytes[i] < 0x80 ? bytes[i] : u'?');
        return out;
    }
    if (codePage == kUtf8)
    {
        const uint8_t* p = bytes;
        const uint8_t* end = bytes + count;
        while (p < end)
            AppendCodePoint(DecodeUtf8(p, end), out);
        return out;
    }
    bool little = codePage == kUtf16;
    size_t units = count / 2;
    for (size_t i = 0; i < units; ++i)
    {
        auto at = [&](size_t k)
        {
            return little ? static_cast<char16_t>(bytes[2 * k] | (bytes[2 * k + 1] << 8))
                          : static_cast<char16_t>((bytes[2 * k] << 8) | bytes[2 * k + 1]);
        };
        char16_t u = at(i);
        if (IsHigh(u) && i + 1 < units && IsLow(at(i + 1)))
        {
            out.push_back(u);
            out.push_back(at(++i));
        }
        else
            out.push_back(IsHigh(u) || IsLow(u) ? kReplacement : u);
    }
    if (count % 2 != 0)
        out.push_back(kReplacement);
    return out;
}

const char16_t* Units(ManagedArray* chars)
{
    return static_cast<const char16_t*>(zentu::vm::ZentuArrayGetElementAddress(chars, 2, 0));
}

void CheckRange(ManagedArray* array, const char* name, int32_t index, int32_t count)
{
    if (array == nullptr)
        corlib::RaiseArgumentNull(name);
    if (index < 0 || count < 0)
        corlib::RaiseOutOfRange(index < 0 ? "index" : "count", "Non-negative number required.");
    if (static_cast<uint64_t>(index) + static_cast<uint64_t>(count) > array->length)
        corlib::RaiseOutOfRange(name, "Index and count must refer to a location within the buffer.");
}

ManagedArray* EncodeToArray(Encoding* self, const char16_t* units, size_t count)
{
    size_t length = Encode(self->codePage, units, count, nullptr);
    if (length > INT32_MAX)
        corlib::RaiseArgument(nullptr, "The text is too long to encode.");
    ManagedArray* bytes = NewByteArray(static_cast<int32_t>(length));
    Encode(self->codePage, units, count, Bytes(bytes));
    return bytes;
}

Encoding* Shared(Encoding*& slot, Encoding* (*make)())
{
    if (slot == nullptr)
        slot = make();
    return slot;
}

} // namespace

void System_Text_Encoding_ctor_Int32(Encoding* self, int32_t codePage_, const ZentuMethod*)
{
    self->codePage = codePage_;
}

void System_Text_ASCIIEncoding_ctor(System_Text_ASCIIEncoding_t* self, const ZentuMethod*)
{
    Call_System_Text_Encoding_ctor_Int32(self, kAscii);
}

void System_Text_UTF8Encoding_ctor(System_Text_UTF8Encoding_t* self, const ZentuMethod*)
{
    Call_System_Text_Encoding_ctor_Int32(self, kUtf8);
}

void System_Text_UTF8Encoding_ctor_Boolean(System_Text_UTF8Encoding_t* self, bool encoderShouldEmitUTF8Identifier_,
                                           const ZentuMethod*)
{
    Call_System_Text_Encoding_ctor_Int32(self, kUtf8);
    self->emitIdentifier = encoderShouldEmitUTF8Identifier_;
}

void System_Text_UnicodeEncoding_ctor(System_Text_UnicodeEncoding_t* self, const ZentuMethod*)
{
    Call_System_Text_Encoding_ctor_Int32(self, kUtf16);
    self->emitIdentifier = true;
}

void System_Text_UnicodeEncoding_ctor_Boolean_Boolean(System_Text_UnicodeEncoding_t* self, bool bigEndian_,
                                                      bool byteOrderMark_, const ZentuMethod*)
{
    Call_System_Text_Encoding_ctor_Int32(self, bigEndian_ ? kUtf16BigEndian : kUtf16);
    self->emitIdentifier = byteOrderMark_;
}

Encoding* System_Text_Encoding_get_ASCII(const ZentuMethod*)
{
    return Shared(Statics_System_Text_Encoding()->asciiEncoding,
                  []() -> Encoding* { return New_System_Text_ASCIIEncoding(); });
}

Encoding* System_Text_Encoding_get_UTF8(const ZentuMethod*)
{
    return Shared(Statics_System_Text_Encoding()->utf8Encoding,
                  []() -> Encoding* { return New_System_Text_UTF8Encoding_Boolean(true); });
}

Encoding* System_Text_Encoding_get_Unicode(const ZentuMethod*)
{
    return Shared(Statics_System_Text_Encoding()->unicodeEncoding,
                  []() -> Encoding* { return New_System_Text_UnicodeEncoding_Boolean_Boolean(false, true); });
}

Encoding* System_Text_Encoding_get_BigEndianUnicode(const ZentuMethod*)
{
    return Shared(Statics_System_Text_Encoding()->bigEndianUnicode,
                  []() -> Encoding* { return New_System_Text_UnicodeEncoding_Boolean_Boolean(true, true); });
}

int32_t System_Text_Encoding_get_CodePage(Encoding* self, const ZentuMethod*) { return self->codePage; }

ManagedString* System_Text_Encoding_get_WebName(Encoding* self, const ZentuMethod*)
{
    switch (self->codePage)
    {
    case kAscii:
        return zentu::vm::ZentuStringNewFromCString("us-ascii");
    case kUtf8:
        return zentu::vm::ZentuStringNewFromCString("utf-8");
    case kUtf16:
        return zentu::vm::ZentuStringNewFromCString("utf-16");
    default:
        return zentu::vm::ZentuStringNewFromCString("utf-16BE");
    }
}

ManagedArray* System_Text_Encoding_GetPreamble(Encoding* self, const ZentuMethod*)
{
    if (!self->emitIdentifier || self->codePage == kAscii)
        return NewByteArray(0);
    const char16_t mark = 0xFEFF;
    return EncodeToArray(self, &mark, 1);
}

int32_t System_Text_Encoding_GetByteCount_String(Encoding* self, ManagedString* s_, const ZentuMethod*)
{
    if (s_ == nullptr)
        corlib::RaiseArgumentNull("s");
    return static_cast<int32_t>(Encode(self->codePage, s_->chars, static_cast<size_t>(s_->length), nullptr));
}

int32_t System_Text_Encoding_GetByteCount_CharArray(Encoding* self, ManagedArray* chars_, const ZentuMethod*)
{
    if (chars_ == nullptr)
        corlib::RaiseArgumentNull("chars");
    return static_cast<int32_t>(Encode(self->codePage, Units(chars_), chars_->length, nullptr));
}

ManagedArray* System_Text_Encoding_GetBytes_String(Encoding* self, ManagedString* s_, const ZentuMethod*)
{
    if (s_ == nullptr)
        corlib::RaiseArgumentNull("s");
    return EncodeToArray(self, s_->chars, static_cast<size_t>(s_->length));
}

ManagedArray* System_Text_Encoding_GetBytes_CharArray(Encoding* self, ManagedArray* chars_, const ZentuMethod*)
{
    if (chars_ == nullptr)
        corlib::RaiseArgumentNull("chars");
    return EncodeToArray(self, Units(chars_), chars_->length);
}

ManagedArray* System_Text_Encoding_GetBytes_CharArray_Int32_Int32(Encoding* self, ManagedArray* chars_, int32_t index_,
                                                                  int32_t count_, const ZentuMethod*)
{
    CheckRange(chars_, "chars", index_, count_);
    return EncodeToArray(self, Units(chars_) + index_, static_cast<size_t>(count_));
}

int32_t System_Text_Encoding_GetBytes_String_Int32_Int32_ByteArray_Int32(Encoding* self, ManagedString* s_,
                                                                         int32_t charIndex_, int32_t charCount_,
                                                                         ManagedArray* bytes_, int32_t byteIndex_,
                                                                         const ZentuMethod*)
{
    if (s_ == nullptr)
        corlib::RaiseArgumentNull("s");
    if (bytes_ == nullptr)
        corlib::RaiseArgumentNull("bytes");
    if (charIndex_ < 0 || charCount_ < 0)
        corlib::RaiseOutOfRange(charIndex_ < 0 ? "charIndex" : "charCount", "Non-negative number required.");
    if (static_cast<int64_t>(charIndex_) + charCount_ > s_->length)
        corlib::RaiseOutOfRange("s", "Index and count must refer to a location within the string.");
    if (byteIndex_ < 0 || static_cast<uint32_t>(byteIndex_) > bytes_->length)
        corlib::RaiseOutOfRange("byteIndex", "Index was out of range. Must be non-negative and less than the size of "
                                             "the collection.");
    const char16_t* units = s_->chars + charIndex_;
    size_t needed = Encode(self->codePage, units, static_cast<size_t>(charCount_), nullptr);
    if (needed > bytes_->length - static_cast<uint32_t>(byteIndex_))
        corlib::RaiseArgument("bytes", "The output byte buffer is too small to contain the encoded data.");
    Encode(self->codePage, units, static_cast<size_t>(charCount_), Bytes(bytes_) + byteIndex_);
    return static_cast<int32_t>(needed);
}

int32_t System_Text_Encoding_GetCharCount_ByteArray(Encoding* self, ManagedArray* bytes_, const ZentuMethod*)
{
    if (bytes_ == nullptr)
        corlib::RaiseArgumentNull("bytes");
    return static_cast<int32_t>(Decode(self->codePage, Bytes(bytes_), bytes_->length).size());
}

ManagedArray* System_Text_Encoding_GetChars_ByteArray(Encoding* self, ManagedArray* bytes_, const ZentuMethod*)
{
    if (bytes_ == nullptr)
        corlib::RaiseArgumentNull("bytes");
    std::u16string text = Decode(self->codePage, Bytes(bytes_), bytes_->length);
    ManagedArray* chars = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Char), static_cast<int32_t>(text.size()));
    std::char_traits<char16_t>::copy(static_cast<char16_t*>(zentu::vm::ZentuArrayGetElementAddress(chars, 2, 0)),
                                     text.data(), text.size());
    return chars;
}

ManagedString* System_Text_Encoding_GetString_ByteArray_Int32_Int32(Encoding* self, ManagedArray* bytes_,
                                                                    int32_t index_, int32_t count_, const ZentuMethod*)
{
    CheckRange(bytes_, "bytes", index_, count_);
    std::u16string text = Decode(self->codePage, Bytes(bytes_) + index_, static_cast<size_t>(count_));
    return zentu::vm::ZentuStringNewUtf16(text.data(), static_cast<int32_t>(text.size()));
}

ManagedString* System_Text_Encoding_GetString_ByteArray(Encoding* self, ManagedArray* bytes_, const ZentuMethod*)
{
    if (bytes_ == nullptr)
        corlib::RaiseArgumentNull("bytes");
    return CallVirtual_System_Text_Encoding_GetString_ByteArray_Int32_Int32(self, bytes_, 0,
                                                                            static_cast<int32_t>(bytes_->length));
}

int32_t System_Text_Encoding_GetMaxByteCount_Int32(Encoding* self, int32_t charCount_, const ZentuMethod*)
{
    if (charCount_ < 0)
        corlib::RaiseOutOfRange("charCount", "Non-negative number required.");
    int64_t perChar = self->codePage == kAscii ? 1 : self->codePage == kUtf8 ? 3 : 2;
    int64_t count = (static_cast<int64_t>(charCount_) + 1) * perChar;
    if (count > INT32_MAX)
        corlib::RaiseOutOfRange("charCount", "Too many characters. The resulting number of bytes is larger than what "
                                             "can be returned as an int.");
    return static_cast<int32_t>(count);
}

int32_t System_Text_Encoding_GetMaxCharCount_Int32(Encoding* self, int32_t byteCount_, const ZentuMethod*)
{
    if (byteCount_ < 0)
        corlib::RaiseOutOfRange("byteCount", "Non-negative number required.");
    if (self->codePage == kAscii)
        return byteCount_;
    if (self->codePage == kUtf8)
        return byteCount_ == INT32_MAX ? INT32_MAX : byteCount_ + 1;
    return byteCount_ / 2 + byteCount_ % 2 + 1;
}

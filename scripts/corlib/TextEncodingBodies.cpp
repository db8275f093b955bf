// System.Text.Encoding and its ASCII, Latin-1, UTF-8, UTF-16 and UTF-32 forms, and their lookup by name and
// code page. Encoding replaces what the form cannot hold ('?' in ASCII and Latin-1, U+FFFD for an unpaired
// surrogate elsewhere); decoding replaces malformed bytes ('?' in ASCII, U+FFFD for each maximal ill-formed
// UTF-8 subpart, a trailing odd UTF-16 byte, trailing UTF-32 bytes short of a unit, or a UTF-32 unit that
// is no scalar value).
#include <string>

#include "libzentu/utils/Unicode.h"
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

// These numbers are visible to callers: get_CodePage returns them and GetEncoding accepts them.
// They also steer every branch in Encode and Decode, so one stored code page decides both the
// width and the byte order of a form.
constexpr int32_t kAscii = 20127;
constexpr int32_t kLatin1 = 28591;
constexpr int32_t kUtf8 = 65001;
constexpr int32_t kUtf16 = 1200;
constexpr int32_t kUtf16BigEndian = 1201;
constexpr int32_t kUtf32 = 12000;
constexpr int32_t kUtf32BigEndian = 12001;
constexpr char16_t kReplacement = 0xFFFD;

// High halves are D800 to DBFF and low halves DC00 to DFFF. A pair is valid only as high then low,
// so both Encode and Decode must test the two ranges separately.
bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
bool IsUtf16(int32_t codePage) { return codePage == kUtf16 || codePage == kUtf16BigEndian; }
bool IsUtf32(int32_t codePage) { return codePage == kUtf32 || codePage == kUtf32BigEndian; }
bool IsSingleByte(int32_t codePage) { return codePage == kAscii || codePage == kLatin1; }

// Encodes `count` units into `out` (when not null) and answers the byte count.
size_t Encode(int32_t codePage, const char16_t* units, size_t count, uint8_t* out)
{
    // Counts even when nothing is written, so a call with a null `out` measures exactly what a
    // second call with the same input will write. Callers size their buffers that way; there is no
    // bounds check here.
    size_t n = 0;
    auto put = [&](uint32_t byte)
    {
        // The cast keeps the low eight bits, which lets putUnit pass a shifted unit without
        // masking it.
        if (out != nullptr)
            out[n] = static_cast<uint8_t>(byte);
        ++n;
    };
    // A unit of `bytes` bytes in the code page's byte order.
    auto putUnit = [&](uint32_t unit, int bytes)
    {
        const bool big = codePage == kUtf16BigEndian || codePage == kUtf32BigEndian;
        // Example: FEFF as two bytes comes out as FF FE in little-endian order (shifts 0, 8) and
        // as FE FF in big-endian order (shifts 8, 0).
        for (int k = 0; k < bytes; ++k)
            put(unit >> (8 * (big ? bytes - 1 - k : k)));
    };
    for (size_t i = 0; i < count; ++i)
    {
        char16_t u = units[i];
        if (IsSingleByte(codePage))
        {
            // Works on single units and never joins surrogates, so a character outside the 16-bit
            // range becomes two question marks, one for each half.
            put(u < (codePage == kAscii ? 0x80 : 0x100) ? u : '?');
            continue;
        }
        uint32_t cp = u;
        // The bound on i + 1 keeps the look-ahead inside `count`, so a high half that ends a
        // requested range counts as unpaired even if its partner follows in the source. Example:
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the ++i consumes the low
        // half.
        if (IsHigh(u) && i + 1 < count && IsLow(units[i + 1]))
            cp = 0x10000 + ((static_cast<uint32_t>(u) - 0xD800) << 10) + (units[++i] - 0xDC00);
        else if (IsHigh(u) || IsLow(u))
            cp = kReplacement;
        if (IsUtf32(codePage))
            putUnit(cp, 4);
        else if (IsUtf16(codePage))
        {
            // Undoes the joining above: 0x1F600 - 0x10000 = 0xF600, whose upper bits 0x3D give
            // D83D and whose lower ten bits 0x200 give DE00. Going through the code point means
            // unpaired halves have already been replaced.
            if (cp >= 0x10000)
            {
                putUnit(0xD800 + ((cp - 0x10000) >> 10), 2);
                putUnit(0xDC00 + ((cp - 0x10000) & 0x3FF), 2);
            }
            else
                putUnit(cp, 2);
        }
        else if (cp < 0x80)
            put(cp);
        else if (cp < 0x800)
        {
            // Two bytes carry 5 + 6 bits: U+00E9 becomes C3 A9.
            put(0xC0 | (cp >> 6));
            put(0x80 | (cp & 0x3F));
        }
        else if (cp < 0x10000)
        {
            // Three bytes carry 4 + 6 + 6 bits: U+20AC becomes E2 82 AC. The replacement character
            // also lands here, so an unpaired half costs three bytes.
            put(0xE0 | (cp >> 12));
            put(0x80 | ((cp >> 6) & 0x3F));
            put(0x80 | (cp & 0x3F));
        }
        else
        {
            // Four bytes carry 3 + 6 + 6 + 6 bits: U+1F600 becomes F0 9F 98 80.
            put(0xF0 | (cp >> 18));
            put(0x80 | ((cp >> 12) & 0x3F));
            put(0x80 | ((cp >> 6) & 0x3F));
            put(0x80 | (cp & 0x3F));
        }
    }
    return n;
}
// Appends one unit, or a surrogate pair from 0x10000 up. It doesn't validate: callers must pass a
// scalar value or the replacement character, since a larger number would yield meaningless halves.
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
    // Reads before any test against `end`, so the caller must ensure p < end. Because this byte is
    // always consumed, a loop over the input advances even on malformed data.
    uint8_t b0 = *p++;
    if (b0 < 0x80)
        return b0;
    size_t more = 0;
    uint32_t cp = 0;
    // Allowed range of the next continuation byte. Some lead bytes narrow it for the second byte
    // only.
    uint8_t low = 0x80, high = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms of values below 0x80.
    if (b0 >= 0xC2 && b0 <= 0xDF)
    {
        more = 1;
        cp = b0 & 0x1F;
    }
    else if (b0 >= 0xE0 && b0 <= 0xEF)
    {
        more = 2;
        cp = b0 & 0x0F;
        // After E0 a second byte below A0 would be an overlong form; after ED one above 9F would
        // spell a surrogate, D800 to DFFF.
        if (b0 == 0xE0)
            low = 0xA0;
        else if (b0 == 0xED)
            high = 0x9F;
    }
    else if (b0 >= 0xF0 && b0 <= 0xF4)
    {
        more = 3;
        cp = b0 & 0x07;
        // After F0 a second byte below 90 would be overlong; after F4 one above 8F would pass
        // 0x10FFFF.
        if (b0 == 0xF0)
            low = 0x90;
        else if (b0 == 0xF4)
            high = 0x8F;
    }
    else
        return kReplacement;
    for (size_t k = 0; k < more; ++k)
    {
        // The offending byte is not consumed, so it is decoded afresh as the start of the next
        // sequence. Example: E2 82 41 gives one U+FFFD and then 'A', while ED A0 80 gives three,
        // since A0 is refused after ED and A0 and 80 cannot start a sequence.
        if (p == end || *p < low || *p > high)
            return kReplacement;
        cp = (cp << 6) | (*p++ & 0x3F);
        // From the third byte on the full continuation range applies again, whatever the lead byte
        // was.
        low = 0x80;
        high = 0xBF;
    }
    return cp;
}

// Turns bytes into UTF-16 units in one pass and never fails on malformed input. The size of the
// result is a count of units, not of characters: F0 9F 98 80 in UTF-8 gives two.
std::u16string Decode(int32_t codePage, const uint8_t* bytes, size_t count)
{
    std::u16string out;
    // Only a starting capacity. UTF-8 never yields more units than bytes, but UTF-32 can outgrow
    // its estimate, as one four-byte unit may become a surrogate pair; the string then grows by
    // itself.
    out.reserve(IsUtf16(codePage) ? count / 2 + 1 : IsUtf32(codePage) ? count / 4 + 1 : count);
    if (IsSingleByte(codePage))
    {
        // Latin-1 bytes equal the first 256 code points, so they are widened unchanged; ASCII
        // keeps only those below 0x80.
        for (size_t i = 0; i < count; ++i)
            out.push_back(codePage == kLatin1 || bytes[i] < 0x80 ? bytes[i] : u'?');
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
    const bool big = codePage == kUtf16BigEndian || codePage == kUtf32BigEndian;
    const size_t width = IsUtf32(codePage) ? 4 : 2;
    // Whole units only. The bytes left over are dealt with after the loop, so `at` never reads
    // past `count`.
    const size_t units = count / width;
    // Assembles unit k byte by byte, which makes the result independent of the host's byte order
    // and of the alignment of `bytes`. With width 2 the value stays within 16 bits, so the casts
    // to char16_t below lose nothing.
    auto at = [&](size_t k)
    {
        uint32_t unit = 0;
        for (size_t b = 0; b < width; ++b)
            unit |= static_cast<uint32_t>(bytes[k * width + b]) << (8 * (big ? width - 1 - b : b));
        return unit;
    };
    for (size_t i = 0; i < units; ++i)
    {
        const uint32_t unit = at(i);
        // A surrogate value in UTF-32 is replaced even when a matching half follows: pairs have
        // meaning only in UTF-16.
        if (width == 4)
            AppendCodePoint(unit > 0x10FFFF || (unit >= 0xD800 && unit <= 0xDFFF) ? kReplacement : unit, out);
        else if (IsHigh(static_cast<char16_t>(unit)) && i + 1 < units && IsLow(static_cast<char16_t>(at(i + 1))))
        {
            out.push_back(static_cast<char16_t>(unit));
            out.push_back(static_cast<char16_t>(at(++i)));
        }
        else
            out.push_back(IsHigh(static_cast<char16_t>(unit)) || IsLow(static_cast<char16_t>(unit))
                              ? kReplacement
                              : static_cast<char16_t>(unit));
    }
    // One replacement covers the whole remainder, however many bytes it has. Seven bytes of UTF-32
    // give one decoded unit and then a single U+FFFD for the last three bytes.
    if (count % width != 0)
        out.push_back(kReplacement);
    return out;
}

// The 2 is the element size in bytes, so `chars` must be an array of 16-bit characters. It must
// not be null; callers check that first.
const char16_t* Units(ManagedArray* chars)
{
    return static_cast<const char16_t*>(zentu::vm::ZentuArrayGetElementAddress(chars, 2, 0));
}

// Shared test of an array range. The null test comes first because the length is read below, and
// the sign tests must precede the casts to unsigned. An empty range at the very end, index equal
// to the length and count 0, passes.
void CheckRange(ManagedArray* array, const char* name, int32_t index, int32_t count)
{
    if (array == nullptr)
        corlib::RaiseArgumentNull(name);
    if (index < 0 || count < 0)
        corlib::RaiseOutOfRange(index < 0 ? "index" : "count", "Non-negative number required.");
    // Summed in 64 bits so that two large values cannot wrap round and appear to fit.
    if (static_cast<uint64_t>(index) + static_cast<uint64_t>(count) > array->length)
        corlib::RaiseOutOfRange(name, "Index and count must refer to a location within the buffer.");
}

// Measures, allocates, then writes. Both passes must get the same code page and units, because the
// second one trusts the length found by the first. The limit is tested before the cast, as managed
// array lengths are passed as int32_t.
ManagedArray* EncodeToArray(Encoding* self, const char16_t* units, size_t count)
{
    size_t length = Encode(self->codePage, units, count, nullptr);
    if (length > INT32_MAX)
        corlib::RaiseArgument(nullptr, "The text is too long to encode.");
    ManagedArray* bytes = NewByteArray(static_cast<int32_t>(length));
    Encode(self->codePage, units, count, Bytes(bytes));
    return bytes;
}

// Creates the object on first use and keeps it in the static slot, taken by reference so that the
// assignment reaches it. Later calls return the same object, so callers can compare shared
// encodings by identity.
Encoding* Shared(Encoding*& slot, Encoding* (*make)())
{
    if (slot == nullptr)
        slot = make();
    return slot;
}

} // namespace

// Decodes for native callers without needing an encoding object, with the same replacement rules
// as the managed UTF-8 form.
zentu::vm::ManagedString* zentu::corlib::NewStringFromUtf8Replacing(const uint8_t* bytes, size_t count)
{
    const std::u16string text = Decode(kUtf8, bytes, count);
    return zentu::vm::ZentuStringNewUtf16(text.data(), static_cast<int32_t>(text.size()));
}

// The derived constructors below all run this first. The code page it stores selects the behaviour
// of the shared methods, which branch on the number and not on the object's class.
void System_Text_Encoding_ctor_Int32(Encoding* self, int32_t codePage_, const ZentuMethod*)
{
    self->codePage = codePage_;
}

void System_Text_ASCIIEncoding_ctor(System_Text_ASCIIEncoding_t* self, const ZentuMethod*)
{
    Call_System_Text_Encoding_ctor_Int32(self, kAscii);
}

// Does not set emitIdentifier, unlike the parameterless UTF-16 and UTF-32 constructors, which turn
// it on. The shared UTF-8 object is built with the Boolean form and true instead, so that one does
// have a preamble.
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
    // Byte order is not kept as a flag of its own; it lives in the code page, from which Encode
    // and Decode derive it.
    Call_System_Text_Encoding_ctor_Int32(self, bigEndian_ ? kUtf16BigEndian : kUtf16);
    self->emitIdentifier = byteOrderMark_;
}

void System_Text_UTF32Encoding_ctor(System_Text_UTF32Encoding_t* self, const ZentuMethod*)
{
    Call_System_Text_Encoding_ctor_Int32(self, kUtf32);
    self->emitIdentifier = true;
}

void System_Text_UTF32Encoding_ctor_Boolean_Boolean(System_Text_UTF32Encoding_t* self, bool bigEndian_,
                                                    bool byteOrderMark_, const ZentuMethod*)
{
    Call_System_Text_Encoding_ctor_Int32(self, bigEndian_ ? kUtf32BigEndian : kUtf32);
    self->emitIdentifier = byteOrderMark_;
}

void System_Text_Latin1Encoding_ctor(System_Text_Latin1Encoding_t* self, const ZentuMethod*)
{
    Call_System_Text_Encoding_ctor_Int32(self, kLatin1);
}

Encoding* System_Text_Encoding_get_ASCII(const ZentuMethod*)
{
    return Shared(Statics_System_Text_Encoding()->asciiEncoding,
                  []() -> Encoding* { return New_System_Text_ASCIIEncoding(); });
}

// Passes true so that GetPreamble on the shared object returns EF BB BF. GetBytes never adds those
// bytes itself; the flag only affects GetPreamble.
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

Encoding* System_Text_Encoding_get_UTF32(const ZentuMethod*)
{
    return Shared(Statics_System_Text_Encoding()->utf32Encoding,
                  []() -> Encoding* { return New_System_Text_UTF32Encoding_Boolean_Boolean(false, true); });
}

namespace
{

// This and Latin1 fill static slots like the getters above, but are reached here through
// OfCodePage, by name or by number.
Encoding* BigEndianUtf32()
{
    return Shared(Statics_System_Text_Encoding()->bigEndianUtf32,
                  []() -> Encoding* { return New_System_Text_UTF32Encoding_Boolean_Boolean(true, true); });
}

Encoding* Latin1()
{
    return Shared(Statics_System_Text_Encoding()->latin1Encoding,
                  []() -> Encoding* { return New_System_Text_Latin1Encoding(); });
}

// The shared encoding of a code page this library has, or null.
Encoding* OfCodePage(int32_t codePage)
{
    // Answers null instead of raising, so each caller can choose its own error. A code page added
    // to kNames needs a case here too, or a lookup by that name would return null.
    switch (codePage)
    {
    // Zero shares the UTF-8 case, so GetEncoding(0) returns the very object that get_UTF8 does,
    // and its CodePage reads 65001.
    case 0: // the system's default
    case kUtf8:
        return Call_System_Text_Encoding_get_UTF8();
    case kAscii:
        return Call_System_Text_Encoding_get_ASCII();
    case kLatin1:
        return Latin1();
    case kUtf16:
        return Call_System_Text_Encoding_get_Unicode();
    case kUtf16BigEndian:
        return Call_System_Text_Encoding_get_BigEndianUnicode();
    case kUtf32:
        return Call_System_Text_Encoding_get_UTF32();
    case kUtf32BigEndian:
        return BigEndianUtf32();
    default:
        return nullptr;
    }
}

// Web names and their common aliases, lower case.
struct NamedCodePage
{
    const char* name;
    int32_t codePage;
};
// Entries must be in lower case, since SameName folds only the caller's text. Several names may
// share a code page, but a name should appear once: the search stops at the first match.
constexpr NamedCodePage kNames[] = {
    {"utf-8", kUtf8},
    {"unicode-1-1-utf-8", kUtf8},
    {"unicode-2-0-utf-8", kUtf8},
    {"x-unicode11utf8", kUtf8},
    {"x-unicode20utf8", kUtf8},
    {"utf-16", kUtf16},
    {"utf-16le", kUtf16},
    {"unicode", kUtf16},
    {"ucs-2", kUtf16},
    {"iso-10646-ucs-2", kUtf16},
    {"unicode-1-1-utf-16", kUtf16},
    {"unicode-2-0-utf-16", kUtf16},
    {"unicodefffe", kUtf16BigEndian},
    {"utf-16be", kUtf16BigEndian},
    {"utf-32", kUtf32},
    {"utf-32le", kUtf32},
    {"ucs-4", kUtf32},
    {"utf-32be", kUtf32BigEndian},
    {"us-ascii", kAscii},
    {"ascii", kAscii},
    {"us", kAscii},
    {"ansi_x3.4-1968", kAscii},
    {"ansi_x3.4-1986", kAscii},
    {"cp367", kAscii},
    {"csascii", kAscii},
    {"ibm367", kAscii},
    {"iso-ir-6", kAscii},
    {"iso646-us", kAscii},
    {"iso_646.irv:1991", kAscii},
    {"iso-8859-1", kLatin1},
    {"iso8859-1", kLatin1},
    {"iso_8859-1", kLatin1},
    {"iso_8859-1:1987", kLatin1},
    {"latin1", kLatin1},
    {"l1", kLatin1},
    {"ibm819", kLatin1},
    {"cp819", kLatin1},
    {"csisolatin1", kLatin1},
    {"iso-ir-100", kLatin1},
};

// Equal ignoring the case of ASCII letters; `lower` is already lower case.
bool SameName(ManagedString* name, const char* lower)
{
    int32_t i = 0;
    // Stops at the end of the shorter text, so neither side is read beyond its end. The managed
    // string is bounded by its length, the table name by its terminator.
    for (; i < name->length && lower[i] != '\0'; ++i)
    {
        char16_t u = name->chars[i];
        // Folds A to Z only, with no culture rules, so the result doesn't depend on locale. The
        // comparison is on whole 16-bit units, so a non-ASCII character cannot match by its low
        // byte.
        if (u >= u'A' && u <= u'Z')
            u = static_cast<char16_t>(u - u'A' + u'a');
        if (u != static_cast<unsigned char>(lower[i]))
            return false;
    }
    // Both must end together, otherwise a prefix would match: "utf-16" against "utf-16le" stops at
    // i = 6 with 'l' still to come. Nothing is trimmed, so "utf-8 " with a trailing space is
    // refused.
    return i == name->length && lower[i] == '\0';
}

} // namespace

Encoding* System_Text_Encoding_GetEncoding_String(ManagedString* name_, const ZentuMethod*)
{
    if (name_ == nullptr)
        corlib::RaiseArgumentNull("name");
    for (const NamedCodePage& entry : kNames)
        if (SameName(name_, entry.name))
            return OfCodePage(entry.codePage);
    // Reached when no name matched. The text is converted to UTF-8 because the raise helper takes
    // a C string; `message` must stay alive for that call, which ends the method by not returning.
    const std::string message =
        "'" + zentu::utils::ZentuUtf16ToUtf8(name_->chars, name_->length) + "' is not a supported encoding name.";
    corlib::RaiseArgument("name", message.c_str());
}

Encoding* System_Text_Encoding_GetEncoding_Int32(int32_t codepage_, const ZentuMethod*)
{
    // Separates two failures: a number outside 0 to 65535, such as 70000, is out of range, while a
    // possible but unknown one, such as 1252, gets the not-supported exception below.
    if (codepage_ < 0 || codepage_ > 0xFFFF)
        corlib::RaiseOutOfRange("codepage", "Valid values are between 0 and 65535, inclusive.");
    if (Encoding* encoding = OfCodePage(codepage_))
        return encoding;
    const std::string message = "No data is available for encoding " + std::to_string(codepage_) + ".";
    corlib::Raise(zentu::vm::ZentuExceptionNewNotSupported(message.c_str()));
}

int32_t System_Text_Encoding_get_CodePage(Encoding* self, const ZentuMethod*) { return self->codePage; }

ManagedString* System_Text_Encoding_get_WebName(Encoding* self, const ZentuMethod*)
{
    // Each name returned here is also found by GetEncoding: the capitals in "utf-32BE" and
    // "utf-16BE" are folded before the comparison. The default serves big-endian UTF-16.
    switch (self->codePage)
    {
    case kAscii:
        return zentu::vm::ZentuStringNewFromCString("us-ascii");
    case kUtf8:
        return zentu::vm::ZentuStringNewFromCString("utf-8");
    case kUtf16:
        return zentu::vm::ZentuStringNewFromCString("utf-16");
    case kLatin1:
        return zentu::vm::ZentuStringNewFromCString("iso-8859-1");
    case kUtf32:
        return zentu::vm::ZentuStringNewFromCString("utf-32");
    case kUtf32BigEndian:
        return zentu::vm::ZentuStringNewFromCString("utf-32BE");
    default:
        return zentu::vm::ZentuStringNewFromCString("utf-16BE");
    }
}

ManagedArray* System_Text_Encoding_GetPreamble(Encoding* self, const ZentuMethod*)
{
    // Single-byte forms are excluded whatever the flag says, because they cannot hold U+FEFF and
    // Encode would turn it into a question mark.
    if (!self->emitIdentifier || IsSingleByte(self->codePage))
        return NewByteArray(0);
    // Encoding the mark with the object's own code page yields the right bytes for each form: EF
    // BB BF in UTF-8, FF FE in little-endian UTF-16, 00 00 FE FF in big-endian UTF-32.
    const char16_t mark = 0xFEFF;
    return EncodeToArray(self, &mark, 1);
}

int32_t System_Text_Encoding_GetByteCount_String(Encoding* self, ManagedString* s_, const ZentuMethod*)
{
    if (s_ == nullptr)
        corlib::RaiseArgumentNull("s");
    // The null output makes this the measuring pass alone, so the count agrees with what GetBytes
    // produces, replacements included.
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
    // Must come before the pointer arithmetic: it rules out a null array and an index beyond the
    // end. A range that cuts a surrogate pair encodes the separated half as a replacement.
    CheckRange(chars_, "chars", index_, count_);
    return EncodeToArray(self, Units(chars_) + index_, static_cast<size_t>(count_));
}

// Writes into the caller's array and returns the number of bytes written. All checks, including
// the measuring pass, come before the first write, so a failed call leaves the array unchanged.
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
    // Widened to 64 bits so the sum cannot overflow. With a string of 4 units, index 2 and count 3
    // give 5 and are refused.
    if (static_cast<int64_t>(charIndex_) + charCount_ > s_->length)
        corlib::RaiseOutOfRange("s", "Index and count must refer to a location within the string.");
    // An index equal to the length is allowed; it leaves no room, so it succeeds only when nothing
    // needs to be written.
    if (byteIndex_ < 0 || static_cast<uint32_t>(byteIndex_) > bytes_->length)
        corlib::RaiseOutOfRange("byteIndex", "Index was out of range. Must be non-negative and less than the size of "
                                             "the collection.");
    const char16_t* units = s_->chars + charIndex_;
    size_t needed = Encode(self->codePage, units, static_cast<size_t>(charCount_), nullptr);
    // The subtraction is unsigned and relies on the check above that byteIndex_ does not exceed
    // the length; otherwise it would wrap to a huge amount of room.
    if (needed > bytes_->length - static_cast<uint32_t>(byteIndex_))
        corlib::RaiseArgument("bytes", "The output byte buffer is too small to contain the encoded data.");
    Encode(self->codePage, units, static_cast<size_t>(charCount_), Bytes(bytes_) + byteIndex_);
    return static_cast<int32_t>(needed);
}

int32_t System_Text_Encoding_GetCharCount_ByteArray(Encoding* self, ManagedArray* bytes_, const ZentuMethod*)
{
    if (bytes_ == nullptr)
        corlib::RaiseArgumentNull("bytes");
    // Does the full decoding and throws the text away, so it costs as much as GetChars. In return
    // the two agree on malformed input.
    return static_cast<int32_t>(Decode(self->codePage, Bytes(bytes_), bytes_->length).size());
}

ManagedArray* System_Text_Encoding_GetChars_ByteArray(Encoding* self, ManagedArray* bytes_, const ZentuMethod*)
{
    if (bytes_ == nullptr)
        corlib::RaiseArgumentNull("bytes");
    std::u16string text = Decode(self->codePage, Bytes(bytes_), bytes_->length);
    ManagedArray* chars = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Char), static_cast<int32_t>(text.size()));
    // The copy length is in 16-bit units, matching both the array length requested above and the
    // element size 2 given for the address.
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
    // Goes through the virtual call, so a class that overrides the range overload also changes
    // this one. The null test has to stay here because the length is read to build the arguments.
    return CallVirtual_System_Text_Encoding_GetString_ByteArray_Int32_Int32(self, bytes_, 0,
                                                                            static_cast<int32_t>(bytes_->length));
}

int32_t System_Text_Encoding_GetMaxByteCount_Int32(Encoding* self, int32_t charCount_, const ZentuMethod*)
{
    if (charCount_ < 0)
        corlib::RaiseOutOfRange("charCount", "Non-negative number required.");
    // Worst case per UTF-16 unit. Three is enough for UTF-8: a lone unit or its replacement takes
    // at most three bytes, and a surrogate pair takes four for two units.
    const int64_t perChar = IsSingleByte(self->codePage) ? 1
                            : self->codePage == kUtf8   ? 3
                            : IsUtf32(self->codePage)   ? 4
                                                        : 2;
    // Allows for one unit more than asked: 10 characters in UTF-8 give 11 * 3 = 33. The 64-bit
    // arithmetic keeps both the addition and the product from overflowing before the limit is
    // tested.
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
    if (IsSingleByte(self->codePage))
        return byteCount_;
    // Four bytes can become a surrogate pair, hence one unit for every two bytes, plus a margin
    // that covers the replacement for leftover bytes. Seven bytes give 3 + 2 = 5.
    if (IsUtf32(self->codePage))
        return byteCount_ / 2 + 2;
    // At most one unit comes from each byte, plus one spare. The test for INT32_MAX keeps that
    // addition from overflowing.
    if (self->codePage == kUtf8)
        return byteCount_ == INT32_MAX ? INT32_MAX : byteCount_ + 1;
    // Rounds up for an odd trailing byte, then adds one: 5 bytes give 2 + 1 + 1 = 4, where Decode
    // yields at most 3. Halving first keeps the sum within range even for INT32_MAX.
    return byteCount_ / 2 + byteCount_ % 2 + 1;
}

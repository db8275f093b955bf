// WWWForm and WWWCodec: form fields to a URL-encoded or multipart request body with its content type, and
// the byte-level escapes (URL escapes with lower-case hex, quoted-printable header words with upper-case).
#include <cstring>
#include <string>
#include <vector>

#include "VornaEngine.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/GeneratedCode.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using Form = VornaEngine::WWWForm;
using Encoding = System::Text::Encoding;
using Bytes = std::vector<uint8_t>;

namespace
{
// The constructor fills this many boundary bytes and get_headers reads the same number back from
// the array, which has no terminating zero, so both must keep using this one constant.
constexpr int kBoundaryLength = 40;
// AddBinaryData compares the first eight bytes of the contents with these to choose the default
// file name and type.
const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// Escaped in URLs besides the bytes outside 33..126: the reserved and unsafe characters.
const char kUrlForbidden[] = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
// Escaped in encoded header words.
const char kQpForbidden[] = "=_?\"'";

// Copies the managed bytes into a native vector, so later writes to the array don't show in the
// result. A null array raises before its length is read.
Bytes ToBytes(ManagedArray* array)
{
    zentu::gen::NotNull(array);
    const uint32_t length = zentu::vm::ZentuArrayGetLength(array);
    const auto* data = static_cast<const uint8_t*>(zentu::vm::ZentuArrayGetElementAddress(array, 1, 0));
    return Bytes(data, data + length);
}

// Makes a new managed byte array holding a copy of the data; the caller keeps ownership of the
// source buffer.
ManagedArray* NewBytes(const uint8_t* data, size_t size)
{
    ManagedArray* array = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Byte), static_cast<int32_t>(size));
    // An empty vector may hand over a null data pointer, which memcpy must not receive even for a
    // size of zero.
    if (size != 0)
        std::memcpy(zentu::vm::ZentuArrayGetElementAddress(array, 1, 0), data, size);
    return array;
}
ManagedArray* NewBytes(const Bytes& bytes) { return NewBytes(bytes.data(), bytes.size()); }
// The length comes from strlen, so the terminating zero isn't part of the array. Otherwise a zero
// byte would count as one of the forbidden characters.
ManagedArray* NewBytes(const char* text) { return NewBytes(reinterpret_cast<const uint8_t*>(text), strlen(text)); }

// URLEncode and QPEncode pass the output of Encode here. It holds only printable ASCII (kept
// bytes, the escape and space bytes, hex digits), so each byte becomes exactly one character.
ManagedString* Ascii(ManagedArray* bytes)
{
    return CallVirtual_System_Text_Encoding_GetString_ByteArray(System::Text::Encoding::ASCII(), bytes);
}
std::string Utf8(ManagedString* s) { return zentu::utils::ZentuUtf16ToUtf8(zentu::gen::NotNull(s)->chars, s->length); }
ManagedString* Managed(const std::string& text)
{
    return zentu::vm::ZentuApiStringNewLen(text.data(), static_cast<uint32_t>(text.size()));
}

// String literals passed to Append choose this overload through std::string, so their terminating
// zero is not written to the body.
void Append(Bytes& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }
void Append(Bytes& out, const Bytes& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

// A name as written in a multipart header: an encoded word when it is not seven-bit clean or could be
// mistaken for one.
std::string HeaderName(ManagedString* name)
{
    System::Text::Encoding* utf8 = System::Text::Encoding::UTF8();
    const std::string text = Utf8(name);
    // Text containing "=?" is encoded even when it is plain ASCII, because a reader could take it
    // for the start of an encoded word and decode it.
    if (VornaEngine::WWWCodec::SevenBitClean(name, utf8) && text.find("=?") == std::string::npos)
        return text;
    // For a UTF-8 name such as "é" the bytes are C3 A9, and the result is "=?utf-8?Q?=C3=A9?=". A
    // line break inside a name also ends up here as =0D or =0A, so it can't end the header line.
    return "=?" + Utf8(utf8->WebName()) + "?Q?" + Utf8(VornaEngine::WWWCodec::QPEncode(name, utf8)) + "?=";
}

// The four lists of a form are all lists of objects. The caller casts the element to what that
// list holds: strings for names, file names and types, byte arrays for the data.
auto* Item(System_Collections_Generic_List_1_Object_t* list, int32_t i)
{
    return Call_System_Collections_Generic_List_1_Object_get_Item_Int32(list, i);
}
} // namespace

// ---- WWWCodec ----

void VornaEngine_WWWCodec_cctor(const ZentuMethod*)
{
    // Sets up two escape schemes, each with an escape byte, a byte that stands for a space and a
    // list of bytes to escape. Both special bytes of a scheme must be in its own list: a literal
    // '+' in a URL is written as %2b, and so can't be confused with a space when decoded.
    auto* statics = Statics_VornaEngine_WWWCodec();
    statics->ucHexChars = NewBytes("0123456789ABCDEF");
    statics->lcHexChars = NewBytes("0123456789abcdef");
    statics->urlEscapeChar = '%';
    statics->urlSpace = '+';
    statics->urlForbidden = NewBytes(kUrlForbidden);
    statics->qpEscapeChar = '=';
    statics->qpSpace = '_';
    statics->qpForbidden = NewBytes(kQpForbidden);
}

ManagedArray* VornaEngine_WWWCodec_URLEncode_ByteArray(ManagedArray* toEncode_, const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_WWWCodec();
    return VornaEngine::WWWCodec::Encode(toEncode_, statics->urlEscapeChar, statics->urlSpace, statics->urlForbidden,
                                         false);
}

// The encoding decides which bytes get escaped, so the same text can give different results: "é"
// becomes "%c3%a9" in UTF-8 but "%e9" in Latin-1. The receiver must decode with the same encoding.
ManagedString* VornaEngine_WWWCodec_URLEncode_String_System_Text_Encoding(ManagedString* toEncode_, Encoding* e_,
                                                                          const ZentuMethod*)
{
    ManagedArray* bytes = CallVirtual_System_Text_Encoding_GetBytes_String(zentu::gen::NotNull(e_), toEncode_);
    return Ascii(Call_VornaEngine_WWWCodec_URLEncode_ByteArray(bytes));
}

// Differs from URLEncode in the escape bytes and the upper-case digits: "a b=" gives "a_b=3D".
// HeaderName adds the "=?...?Q?" and "?=" around the result.
ManagedString* VornaEngine_WWWCodec_QPEncode_String_System_Text_Encoding(ManagedString* toEncode_, Encoding* e_,
                                                                         const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_WWWCodec();
    ManagedArray* bytes = CallVirtual_System_Text_Encoding_GetBytes_String(zentu::gen::NotNull(e_), toEncode_);
    return Ascii(
        VornaEngine::WWWCodec::Encode(bytes, statics->qpEscapeChar, statics->qpSpace, statics->qpForbidden, true));
}

ManagedString* VornaEngine_WWWCodec_URLDecode_String_System_Text_Encoding(ManagedString* toDecode_, Encoding* e_,
                                                                          const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_WWWCodec();
    ManagedArray* ascii = CallVirtual_System_Text_Encoding_GetBytes_String(System::Text::Encoding::ASCII(), toDecode_);
    // Escapes are resolved to bytes first, and the encoding sees the whole byte sequence
    // afterwards. Decoding each escape to a character by itself would break multi-byte characters:
    // "%c3%a9" must reach UTF-8 as the pair C3 A9 to become a single "é".
    ManagedArray* decoded = VornaEngine::WWWCodec::Decode(ascii, statics->urlEscapeChar, statics->urlSpace);
    return CallVirtual_System_Text_Encoding_GetString_ByteArray(zentu::gen::NotNull(e_), decoded);
}

// True when every byte of the encoded text lies in 32..126; an empty text is therefore clean.
// Tabs, line breaks and byte 127 count as not clean, as do the bytes of non-ASCII characters in
// UTF-8.
bool VornaEngine_WWWCodec_SevenBitClean_String_System_Text_Encoding(ManagedString* s_, Encoding* e_, const ZentuMethod*)
{
    for (uint8_t b : ToBytes(CallVirtual_System_Text_Encoding_GetBytes_String(zentu::gen::NotNull(e_), s_)))
        if (b < 32 || b > 126)
            return false;
    return true;
}

// Shared by the URL and the quoted-printable forms, which differ only in the arguments. With the
// URL arguments "a b&" becomes "a+%26": 'a' is kept, the space is replaced by one byte, and '&' is
// in the forbidden list.
ManagedArray* VornaEngine_WWWCodec_Encode_ByteArray_Byte_Byte_ByteArray_Boolean(ManagedArray* input_,
                                                                                uint8_t escapeChar_, uint8_t space_,
                                                                                ManagedArray* forbidden_,
                                                                                bool uppercase_, const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_WWWCodec();
    ManagedArray* digits = uppercase_ ? statics->ucHexChars : statics->lcHexChars;
    const Bytes input = ToBytes(input_);
    Bytes out;
    // Only a first guess at the size. Input in which every byte is escaped takes three bytes for
    // each one, and the vector then grows by itself.
    out.reserve(input.size() * 2);
    for (uint8_t b : input)
    {
        // The space must be tested first: 32 lies outside 33..126, so the last branch would
        // otherwise write it as an escape instead of space_.
        if (b == 32)
            out.push_back(space_);
        else if (b >= 33 && b <= 126 && !VornaEngine::WWWCodec::ContainsByte(forbidden_, b))
            out.push_back(b);
        else
        {
            out.push_back(escapeChar_);
            Append(out, ToBytes(VornaEngine::WWWCodec::ByteToHex(b, digits)));
        }
    }
    return NewBytes(out);
}

// An escape within the last two bytes is copied as it is: nothing is read past the input.
ManagedArray* VornaEngine_WWWCodec_Decode_ByteArray_Byte_Byte(ManagedArray* input_, uint8_t escapeChar_, uint8_t space_,
                                                              const ZentuMethod*)
{
    const size_t length = zentu::vm::ZentuArrayGetLength(zentu::gen::NotNull(input_));
    const auto* input = static_cast<const uint8_t*>(zentu::vm::ZentuArrayGetElementAddress(input_, 1, 0));
    Bytes out;
    out.reserve(length);
    // In "%41" the escape at index 0 has both digits inside the input (0 + 2 < 3), so one byte
    // 0x41 is written and the loop moves past the digits. In "%4" the test fails, and '%' and '4'
    // are copied as two ordinary bytes.
    for (size_t i = 0; i < length; ++i)
    {
        if (input[i] == space_)
            out.push_back(32);
        else if (input[i] == escapeChar_ && i + 2 < length)
        {
            out.push_back(VornaEngine::WWWCodec::HexToByte(input_, static_cast<int32_t>(i + 1)));
            // Both digit positions are skipped even when HexToByte answers '?', so "%G1x" gives
            // "?x" and the bad digits don't appear in the output.
            i += 2;
        }
        else
            out.push_back(input[i]);
    }
    return NewBytes(out);
}

// '0'-'9' are 0-9, 'A'-'K' 10-20, 'a'-'f' 10-15, any other byte itself; a value above 15 gives '?'.
uint8_t VornaEngine_WWWCodec_HexToByte_ByteArray_Int32(ManagedArray* b_, int32_t offset_, const ZentuMethod*)
{
    // Reads two digits from offset_, the high one first: "2f" gives 2 * 16 + 15 = 47, which is
    // '/'.
    const Bytes bytes = ToBytes(b_);
    int value = 0;
    for (int k = 0; k < 2; ++k)
    {
        const size_t at = static_cast<size_t>(offset_) + k;
        // The sign needs its own test because the index is computed unsigned: with offset_ -1, the
        // second round would wrap round to index 0 and pass the size check.
        if (offset_ < 0 || at >= bytes.size())
            zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewIndexOutOfRange());
        int digit = bytes[at];
        if (digit >= '0' && digit <= '9')
            digit -= '0';
        else if (digit >= 'A' && digit <= 'K')
            digit = digit - 'A' + 10;
        else if (digit >= 'a' && digit <= 'f')
            digit = digit - 'a' + 10;
        // Returns at once, so after a bad first digit the second one is neither read nor checked
        // against the end of the array.
        if (digit > 15)
            return '?';
        value = value * 16 + digit;
    }
    return static_cast<uint8_t>(value);
}

ManagedArray* VornaEngine_WWWCodec_ByteToHex_Byte_ByteArray(uint8_t b_, ManagedArray* hexChars_, const ZentuMethod*)
{
    const Bytes digits = ToBytes(hexChars_);
    // A half byte goes up to 15, so an alphabet with fewer than 16 entries is refused for every
    // b_, even when its two digits would be present.
    if (digits.size() < 16)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewIndexOutOfRange());
    // High half first: 0xC3 takes digits 12 and 3, "c3" with the lower-case alphabet.
    const uint8_t pair[2] = {digits[b_ >> 4], digits[b_ & 15]};
    return NewBytes(pair, 2);
}

bool VornaEngine_WWWCodec_ContainsByte_ByteArray_Byte(ManagedArray* array_, uint8_t b_, const ZentuMethod*)
{
    for (uint8_t x : ToBytes(array_))
        if (x == b_)
            return true;
    return false;
}

// ---- WWWForm ----

// The boundary: 40 letters and digits, each drawn from the engine's generator with equal chance.
void VornaEngine_WWWForm_ctor(Form* self, const ZentuMethod*)
{
    // The four lists are parallel: entry i of each describes the same field. Every Add method must
    // append exactly one element to each of them, since get_data takes its count from fieldNames
    // and uses that index for all four.
    Call_System_Object_ctor(self);
    self->formData = New_System_Collections_Generic_List_1_Object();
    self->fieldNames = New_System_Collections_Generic_List_1_Object();
    self->fileNames = New_System_Collections_Generic_List_1_Object();
    self->types = New_System_Collections_Generic_List_1_Object();
    uint8_t boundary[kBoundaryLength];
    for (uint8_t& b : boundary)
    {
        const int32_t v = Call_VornaEngine_Random_Range_Int32_Int32(48, 110);
        // Closes the gaps between digits, capitals and small letters in ASCII. 48..57 stay
        // '0'..'9', 58..83 become 65..90 ('A'..'Z'), and 84..109 become 97..122 ('a'..'z').
        b = static_cast<uint8_t>(v < 58 ? v : v <= 83 ? v + 7 : v + 13);
    }
    // Made once for each form, so the boundary announced by get_headers is the one get_data
    // writes.
    self->boundary = NewBytes(boundary, kBoundaryLength);
}

void VornaEngine_WWWForm_AddField_String_String(Form* self, ManagedString* fieldName_, ManagedString* value_,
                                                const ZentuMethod*)
{
    Call_VornaEngine_WWWForm_AddField_String_String_System_Text_Encoding(self, fieldName_, value_,
                                                                         System::Text::Encoding::UTF8());
}

void VornaEngine_WWWForm_AddField_String_String_System_Text_Encoding(Form* self, ManagedString* fieldName_,
                                                                     ManagedString* value_, Encoding* e_,
                                                                     const ZentuMethod*)
{
    // The bytes and the type text are built before the first Add, so an exception from the
    // encoding leaves the four lists at equal length.
    ManagedArray* bytes = CallVirtual_System_Text_Encoding_GetBytes_String(zentu::gen::NotNull(e_), value_);
    const std::string type = "text/plain; charset=\"" + Utf8(e_->WebName()) + "\"";
    Call_System_Collections_Generic_List_1_Object_Add_T(self->fieldNames, reinterpret_cast<ManagedObject*>(fieldName_));
    // A null entry keeps the indexes aligned and marks a plain field; get_data writes no filename
    // parameter for it.
    Call_System_Collections_Generic_List_1_Object_Add_T(self->fileNames, nullptr);
    Call_System_Collections_Generic_List_1_Object_Add_T(self->formData, reinterpret_cast<ManagedObject*>(bytes));
    Call_System_Collections_Generic_List_1_Object_Add_T(self->types, reinterpret_cast<ManagedObject*>(Managed(type)));
}

void VornaEngine_WWWForm_AddBinaryData_String_ByteArray_String(Form* self, ManagedString* fieldName_,
                                                               ManagedArray* contents_, ManagedString* fileName_,
                                                               const ZentuMethod*)
{
    Call_VornaEngine_WWWForm_AddBinaryData_String_ByteArray_String_String(self, fieldName_, contents_, fileName_,
                                                                          nullptr);
}

// PNG data (more than the 8 signature bytes) is named "<field>.png" and typed image/png unless the caller
// says otherwise; other data "<field>.dat", application/octet-stream.
void VornaEngine_WWWForm_AddBinaryData_String_ByteArray_String_String(Form* self, ManagedString* fieldName_,
                                                                      ManagedArray* contents_, ManagedString* fileName_,
                                                                      ManagedString* mimeType_, const ZentuMethod*)
{
    // One binary entry switches the whole form to multipart, including text fields added earlier.
    // Headers and body must therefore both be read after the last entry is added, or the content
    // type may not match the body.
    self->containsFiles = true;
    bool png = false;
    // Null contents are accepted here and treated as not PNG. The null is stored as it is, and
    // get_data raises when it reaches that entry.
    if (contents_ != nullptr && zentu::vm::ZentuArrayGetLength(contents_) > 8)
        png = std::memcmp(zentu::vm::ZentuArrayGetElementAddress(contents_, 1, 0), kPngSignature, 8) == 0;
    // Only null asks for a default. An empty file name is kept, and the part then carries
    // filename="".
    if (fileName_ == nullptr)
        fileName_ = Managed(Utf8(fieldName_) + (png ? ".png" : ".dat"));
    if (mimeType_ == nullptr)
        mimeType_ = zentu::vm::ZentuApiStringNew(png ? "image/png" : "application/octet-stream");
    Call_System_Collections_Generic_List_1_Object_Add_T(self->fieldNames, reinterpret_cast<ManagedObject*>(fieldName_));
    Call_System_Collections_Generic_List_1_Object_Add_T(self->fileNames, reinterpret_cast<ManagedObject*>(fileName_));
    Call_System_Collections_Generic_List_1_Object_Add_T(self->formData, reinterpret_cast<ManagedObject*>(contents_));
    Call_System_Collections_Generic_List_1_Object_Add_T(self->types, reinterpret_cast<ManagedObject*>(mimeType_));
}

// Builds a new table on each call, so changes a caller makes to it don't affect the form.
System::Collections::Hashtable* VornaEngine_WWWForm_get_headers(Form* self, const ZentuMethod*)
{
    System::Collections::Hashtable* headers = New_System_Collections_Hashtable();
    const std::string type = self->containsFiles
                                 ? "multipart/form-data; boundary=\"" +
                                       std::string(reinterpret_cast<const char*>(
                                                       zentu::vm::ZentuArrayGetElementAddress(self->boundary, 1, 0)),
                                                   kBoundaryLength) +
                                       "\""
                                 : std::string("application/x-www-form-urlencoded");
    headers->set_Item(reinterpret_cast<ManagedObject*>(zentu::vm::ZentuApiStringNew("Content-Type")),
                      reinterpret_cast<ManagedObject*>(Managed(type)));
    return headers;
}

// Joins the entries in the order they were added, in the format that get_headers announces. Each
// call builds a new array from the lists.
ManagedArray* VornaEngine_WWWForm_get_data(Form* self, const ZentuMethod*)
{
    const int32_t count = Call_System_Collections_Generic_List_1_Object_get_Count(self->fieldNames);
    Bytes out;
    out.reserve(1024);
    if (!self->containsFiles)
    {
        // Gives for example "a=1&b=x+y". Values were already turned into bytes by AddField in the
        // caller's encoding, while names are always taken as UTF-8 here. A form without fields
        // gives an empty array.
        for (int32_t i = 0; i < count; ++i)
        {
            if (i > 0)
                out.push_back('&');
            const std::string name = Utf8(reinterpret_cast<ManagedString*>(Item(self->fieldNames, i)));
            Append(out, ToBytes(Call_VornaEngine_WWWCodec_URLEncode_ByteArray(
                            NewBytes(reinterpret_cast<const uint8_t*>(name.data()), name.size()))));
            out.push_back('=');
            Append(out, ToBytes(Call_VornaEngine_WWWCodec_URLEncode_ByteArray(
                            reinterpret_cast<ManagedArray*>(Item(self->formData, i)))));
        }
        return NewBytes(out);
    }
    const Bytes boundary = ToBytes(self->boundary);
    for (int32_t i = 0; i < count; ++i)
    {
        // The line break before the dashes belongs to the delimiter, not to the preceding
        // contents, so file bytes arrive without an added CR LF. The first part starts with the
        // same break.
        Append(out, "\r\n--");
        Append(out, boundary);
        Append(out, "\r\nContent-Type: ");
        Append(out, Utf8(reinterpret_cast<ManagedString*>(Item(self->types, i))));
        Append(out, "\r\nContent-disposition: form-data; name=\"");
        Append(out, HeaderName(reinterpret_cast<ManagedString*>(Item(self->fieldNames, i))));
        out.push_back('"');
        if (auto* fileName = reinterpret_cast<ManagedString*>(Item(self->fileNames, i)))
        {
            Append(out, "; filename=\"");
            Append(out, HeaderName(fileName));
            out.push_back('"');
        }
        // The first CR LF ends the last header line and the second is the empty line that
        // separates headers from contents. The contents follow unescaped, byte for byte.
        Append(out, "\r\n\r\n");
        Append(out, ToBytes(reinterpret_cast<ManagedArray*>(Item(self->formData, i))));
    }
    Append(out, "\r\n--");
    Append(out, boundary);
    // The two dashes after the boundary mark the end of the whole body; without them a reader
    // would expect another part.
    Append(out, "--\r\n");
    return NewBytes(out);
}

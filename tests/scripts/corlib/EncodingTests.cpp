// System.Text.Encoding: ASCII, Latin-1, UTF-8, UTF-16 and UTF-32 bytes of known texts, byte order marks, the
// replacement of what a form cannot hold, malformed input, the argument checks, and the lookup of encodings
// by name and code page.
#include <functional>

#include "tests/scripts/corlib/BytesTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_encoding_tests
{

using namespace zentu::test::corlib;

namespace
{

using Encoding = System_Text_Encoding_t;

// Passes the length in UTF-16 units instead of relying on a terminator, so U+1F600 counts as 2 and
// a text may hold unpaired surrogates.
ManagedString* U(const std::u16string& units)
{
    return ZentuStringNewUtf16(units.data(), static_cast<int32_t>(units.size()));
}

// Copies exactly length units, so a U+0000 inside the string would not cut the result short.
std::u16string Units(ManagedString* s) { return std::u16string(s->chars, static_cast<size_t>(s->length)); }

// These are functions rather than constants so that the case tables can hold their addresses and
// fetch the encoding only when a case runs.
Encoding* Ascii() { return Call_System_Text_Encoding_get_ASCII(); }
Encoding* Utf8() { return Call_System_Text_Encoding_get_UTF8(); }
Encoding* Utf16() { return Call_System_Text_Encoding_get_Unicode(); }
Encoding* Utf16Big() { return Call_System_Text_Encoding_get_BigEndianUnicode(); }
Encoding* Utf32() { return Call_System_Text_Encoding_get_UTF32(); }
// Latin-1 and big-endian UTF-32 are fetched by code page, so every case that uses them also
// depends on the lookup that EncodingsByNameAndCodePage checks.
Encoding* Latin1() { return Call_System_Text_Encoding_GetEncoding_Int32(28591); }
Encoding* Utf32Big() { return Call_System_Text_Encoding_GetEncoding_Int32(12001); }

// Gives the bytes as lower-case hex, two digits each and no separators, the form in which the
// tables write them.
std::string Encode(Encoding* e, const std::u16string& text)
{
    return Hex(CallVirtual_System_Text_Encoding_GetBytes_String(e, U(text)));
}

// The reverse of Encode: the hex digits become a byte array, and the decoded string comes back as
// UTF-16 units, so a wrong replacement shows up unit by unit.
std::u16string Decode(Encoding* e, const std::string& hex)
{
    return Units(CallVirtual_System_Text_Encoding_GetString_ByteArray(e, HexArray(hex)));
}

TEST_F(CorlibTest, EncodingBytesOfKnownTexts)
{
    struct Case
    {
        Encoding* (*encoding)();
        std::u16string text;
        const char* hex;
    };
    const Case cases[] = {
        // ASCII: every unit above 127 becomes '?' (a surrogate pair gives two).
        {Ascii, u"Az~\x7f", "417a7e7f"},
        {Ascii, u"caf\u00e9 \u20ac", "6361663f203f"},
        {Ascii, u"\U0001F600", "3f3f"},
        // UTF-8: one to four bytes; an unpaired surrogate becomes U+FFFD.
        {Utf8, u"A\u00e9\u20ac\U0001F600", "41c3a9e282acf09f9880"},
        {Utf8, u"\u07ff\u0800\uffff", "dfbfe0a080efbfbf"},
        {Utf8, std::u16string(u"\xd800x", 2), "efbfbd78"},
        {Utf8, std::u16string(u"x\xdc00", 2), "78efbfbd"},
        // UTF-16 in both orders; the pair stays a pair.
        {Utf16, u"A\u20ac\U0001F600", "4100ac203dd800de"},
        {Utf16Big, u"A\u20ac", "004120ac"},
        {Utf16, std::u16string(u"\xdc00", 1), "fdff"},
        // Latin-1: every unit below 256 is its byte, the rest '?'.
        {Latin1, u"caf\u00e9 \u00ff\u0100\u20ac", "636166e920ff3f3f"},
        // UTF-32: one four-byte unit per code point, a pair joined; an unpaired surrogate becomes U+FFFD.
        {Utf32, u"A\u20ac\U0001F600", "41000000ac20000000f60100"},
        {Utf32Big, u"A\U0001F600", "000000410001f600"},
        {Utf32, std::u16string(u"\xd800", 1), "fdff0000"},
    };
    for (const Case& c : cases)
    {
        Encoding* e = c.encoding();
        EXPECT_EQ(Encode(e, c.text), c.hex) << c.hex;
        // The count has to agree with what GetBytes wrote, replacements included. Two hex digits
        // make a byte, so "3f3f" stands for a count of 2.
        EXPECT_EQ(CallVirtual_System_Text_Encoding_GetByteCount_String(e, U(c.text)),
                  static_cast<int32_t>(std::string(c.hex).size() / 2))
            << c.hex;
    }
}

TEST_F(CorlibTest, EncodingDecodesAndReplacesMalformedBytes)
{
    struct Case
    {
        Encoding* (*encoding)();
        const char* hex;
        std::u16string text;
    };
    // How the UTF-8 prefixes are counted: after ed only 80 to 9f may follow, so in eda080 the ed
    // is bad alone and a0 and 80 are two strays, three marks in all. In e2824142 the bytes e2 82
    // are a good start that 41 breaks off, so they share one mark and "AB" survives. In UTF-16 and
    // UTF-32 the leftover bytes of an unfinished unit give one mark together, as the 42 00 at the
    // end of the last row does.
    const Case cases[] = {
        {Ascii, "41807f", u"A?\x7f"},
        {Ascii, "ff", u"?"},
        {Utf8, "41c3a9e282acf09f9880", u"A\u00e9\u20ac\U0001F600"},
        // A byte order mark is text to GetString.
        {Utf8, "efbbbf41", u"\ufeffA"},
        // Cut short, a stray continuation, overlong forms, encoded surrogates, beyond U+10FFFF: one U+FFFD
        // for each maximal bad prefix.
        {Utf8, "c3", u"\ufffd"},
        {Utf8, "e282", u"\ufffd"},
        {Utf8, "41ff42", u"A\ufffdB"},
        {Utf8, "80", u"\ufffd"},
        {Utf8, "c0af", u"\ufffd\ufffd"},
        {Utf8, "eda080", u"\ufffd\ufffd\ufffd"},
        {Utf8, "f4908080", u"\ufffd\ufffd\ufffd\ufffd"},
        {Utf8, "e2824142", u"\ufffdAB"},
        {Utf16, "4100ac20", u"A\u20ac"},
        {Utf16, "410042", u"A\ufffd"},
        {Utf16, "00d8", u"\ufffd"},
        {Utf16Big, "004120ac", u"A\u20ac"},
        {Latin1, "41e9ff80", u"A\u00e9\u00ff\u0080"},
        {Utf32, "41000000ac20000000f60100", u"A\u20ac\U0001F600"},
        {Utf32Big, "0001f600", u"\U0001F600"},
        // Beyond U+10FFFF, an encoded surrogate, and bytes short of a unit.
        {Utf32, "00001100", u"\ufffd"},
        {Utf32, "00d80000", u"\ufffd"},
        {Utf32, "410000004200", u"A\ufffd"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode(c.encoding(), c.hex), c.text) << c.hex;

    // Six bytes for three characters: A is byte 0, U+00E9 is bytes 1 and 2, U+20AC is bytes 3 to
    // 5. The range 1, 2 below therefore cuts out exactly the second character.
    ManagedArray* bytes = HexArray("41c3a9e282ac");
    EXPECT_EQ(Units(CallVirtual_System_Text_Encoding_GetString_ByteArray_Int32_Int32(Utf8(), bytes, 1, 2)), u"\u00e9");
    EXPECT_EQ(CallVirtual_System_Text_Encoding_GetCharCount_ByteArray(Utf8(), bytes), 3);
    ManagedArray* chars = CallVirtual_System_Text_Encoding_GetChars_ByteArray(Utf8(), bytes);
    // Has to stop the test on a mismatch, because the next line reads the element at index 2.
    ASSERT_EQ(chars->length, 3u);
    // Takes the address of element 0 with an element size of 2 bytes and then indexes as a plain
    // char16_t array.
    EXPECT_EQ(static_cast<char16_t*>(ZentuArrayGetElementAddress(chars, 2, 0))[2], u'\u20ac');
}

TEST_F(CorlibTest, EncodingPreamblesAndInstances)
{
    EXPECT_EQ(Hex(CallVirtual_System_Text_Encoding_GetPreamble(Utf8())), "efbbbf");
    // The default constructor gives an encoding without a mark, unlike the shared Encoding.UTF8
    // above. Passing true turns the mark on.
    EXPECT_EQ(Hex(CallVirtual_System_Text_Encoding_GetPreamble(New_System_Text_UTF8Encoding())), "");
    EXPECT_EQ(Hex(CallVirtual_System_Text_Encoding_GetPreamble(New_System_Text_UTF8Encoding_Boolean(true))), "efbbbf");
    EXPECT_EQ(Hex(CallVirtual_System_Text_Encoding_GetPreamble(Utf16())), "fffe");
    EXPECT_EQ(Hex(CallVirtual_System_Text_Encoding_GetPreamble(Utf16Big())), "feff");
    EXPECT_EQ(Hex(CallVirtual_System_Text_Encoding_GetPreamble(Ascii())), "");
    // The first flag picks the byte order and the second the mark, so this is little-endian
    // without a mark.
    EXPECT_EQ(Hex(CallVirtual_System_Text_Encoding_GetPreamble(
                  New_System_Text_UnicodeEncoding_Boolean_Boolean(false, false))),
              "");
    // GetBytes never writes the mark.
    EXPECT_EQ(Encode(Utf8(), u"A"), "41");
    EXPECT_EQ(Encode(New_System_Text_UTF8Encoding(), u"A"), "41");

    // Compares addresses: the property has to hand out the same object each time.
    EXPECT_EQ(Utf8(), Utf8());
    EXPECT_EQ(CallVirtual_System_Text_Encoding_get_CodePage(Ascii()), 20127);
    EXPECT_EQ(CallVirtual_System_Text_Encoding_get_CodePage(Utf8()), 65001);
    EXPECT_EQ(CallVirtual_System_Text_Encoding_get_CodePage(Utf16()), 1200);
    EXPECT_EQ(Text(CallVirtual_System_Text_Encoding_get_WebName(Utf8())), "utf-8");
    EXPECT_EQ(Text(CallVirtual_System_Text_Encoding_get_WebName(Ascii())), "us-ascii");
    // The bound allows for one unit more than asked, a surrogate that may be left over from
    // earlier input: (10 + 1) * 3 = 33 for UTF-8 and (10 + 1) * 2 = 22 for UTF-16.
    EXPECT_EQ(CallVirtual_System_Text_Encoding_GetMaxByteCount_Int32(Utf8(), 10), 33);
    EXPECT_EQ(CallVirtual_System_Text_Encoding_GetMaxByteCount_Int32(Utf16(), 10), 22);
    // This mark begins with the two bytes of the little-endian UTF-16 mark, so code that detects
    // encodings by their marks has to try the longer one first.
    EXPECT_EQ(Hex(CallVirtual_System_Text_Encoding_GetPreamble(Utf32())), "fffe0000");
    EXPECT_EQ(Hex(CallVirtual_System_Text_Encoding_GetPreamble(Utf32Big())), "0000feff");
    EXPECT_EQ(Hex(CallVirtual_System_Text_Encoding_GetPreamble(Latin1())), "");
    EXPECT_EQ(Hex(CallVirtual_System_Text_Encoding_GetPreamble(
                  New_System_Text_UTF32Encoding_Boolean_Boolean(false, false))),
              "");
}

// Names and aliases in any case, and code pages, give the one shared encoding of their form.
TEST_F(CorlibTest, EncodingsByNameAndCodePage)
{
    struct Case
    {
        const char* name;
        int32_t codePage;
        const char* webName;
        // Gives the object that both lookups have to return for this row.
        Encoding* (*shared)();
    };
    // Several rows share a code page on purpose: different spellings have to end at one object,
    // and webName is the one canonical name whatever alias was asked for. "Unicode", "UTF-16LE"
    // and "ucs-2" all report "utf-16".
    const Case cases[] = {
        {"utf-8", 65001, "utf-8", Utf8},
        {"UTF-8", 65001, "utf-8", Utf8},
        {"unicode-2-0-utf-8", 65001, "utf-8", Utf8},
        {"utf-16", 1200, "utf-16", Utf16},
        {"Unicode", 1200, "utf-16", Utf16},
        {"UTF-16LE", 1200, "utf-16", Utf16},
        {"ucs-2", 1200, "utf-16", Utf16},
        {"unicodeFFFE", 1201, "utf-16BE", Utf16Big},
        {"utf-16BE", 1201, "utf-16BE", Utf16Big},
        {"utf-32", 12000, "utf-32", Utf32},
        {"UTF-32LE", 12000, "utf-32", Utf32},
        {"utf-32BE", 12001, "utf-32BE", Utf32Big},
        {"us-ascii", 20127, "us-ascii", Ascii},
        {"ASCII", 20127, "us-ascii", Ascii},
        {"ANSI_X3.4-1968", 20127, "us-ascii", Ascii},
        {"iso-8859-1", 28591, "iso-8859-1", Latin1},
        {"ISO-8859-1", 28591, "iso-8859-1", Latin1},
        {"latin1", 28591, "iso-8859-1", Latin1},
        {"iso_8859-1:1987", 28591, "iso-8859-1", Latin1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Encoding* byName = Call_System_Text_Encoding_GetEncoding_String(S(c.name));
        // Compares addresses, so an equal but separate encoding object would fail here. The next
        // line asks the same of the lookup by number.
        EXPECT_EQ(byName, c.shared());
        EXPECT_EQ(Call_System_Text_Encoding_GetEncoding_Int32(c.codePage), byName);
        EXPECT_EQ(CallVirtual_System_Text_Encoding_get_CodePage(byName), c.codePage);
        EXPECT_EQ(Text(CallVirtual_System_Text_Encoding_get_WebName(byName)), c.webName);
    }
    // The shared UTF-8 writes its mark, as Encoding.UTF8 does; code page 0 is the system's UTF-8.
    EXPECT_EQ(Hex(CallVirtual_System_Text_Encoding_GetPreamble(Call_System_Text_Encoding_GetEncoding_Int32(65001))),
              "efbbbf");
    EXPECT_EQ(Call_System_Text_Encoding_GetEncoding_Int32(0), Utf8());
}

TEST_F(CorlibTest, EncodingLookupRefusesWhatItDoesNotHave)
{
    struct Case
    {
        const char* what;
        // Holds the call back until Raised runs it in the loop, since running it while the table
        // is built would raise outside any check.
        std::function<void()> call;
        // The class name, a colon and the message, in the form Raised returns.
        const char* raised;
    };
    // The name rows pin down that the whole name has to match: blanks are not trimmed, and neither
    // "utf-" nor "utf-88" passes for "utf-8". The number rows separate two failures: 1252 lies
    // within 0 to 65535 but has no encoding, while -1 and 65536 are the first values outside the
    // range and raise another class.
    const Case cases[] = {
        {"unknown name", [] { Call_System_Text_Encoding_GetEncoding_String(S("koi8-r")); },
         "ArgumentException: 'koi8-r' is not a supported encoding name."},
        {"a name with a blank", [] { Call_System_Text_Encoding_GetEncoding_String(S(" utf-8")); },
         "ArgumentException: ' utf-8' is not a supported encoding name."},
        {"a name's prefix", [] { Call_System_Text_Encoding_GetEncoding_String(S("utf-")); },
         "ArgumentException: 'utf-' is not a supported encoding name."},
        {"a name and more", [] { Call_System_Text_Encoding_GetEncoding_String(S("utf-88")); },
         "ArgumentException: 'utf-88' is not a supported encoding name."},
        {"empty name", [] { Call_System_Text_Encoding_GetEncoding_String(S("")); },
         "ArgumentException: '' is not a supported encoding name."},
        {"unknown code page", [] { Call_System_Text_Encoding_GetEncoding_Int32(1252); },
         "NotSupportedException: No data is available for encoding 1252."},
        {"negative code page", [] { Call_System_Text_Encoding_GetEncoding_Int32(-1); },
         "ArgumentOutOfRangeException: Valid values are between 0 and 65535, inclusive."},
        {"code page too large", [] { Call_System_Text_Encoding_GetEncoding_Int32(65536); },
         "ArgumentOutOfRangeException: Valid values are between 0 and 65535, inclusive."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zentu::test::Raised(c.call), c.raised) << c.what;
    EXPECT_EQ(CaughtClass([] { Call_System_Text_Encoding_GetEncoding_String(nullptr); }), "ArgumentNullException");
}

TEST_F(CorlibTest, EncodingArgumentChecks)
{
    Encoding* e = Utf8();
    EXPECT_EQ(CaughtClass([&] { CallVirtual_System_Text_Encoding_GetBytes_String(e, nullptr); }),
              "ArgumentNullException");
    EXPECT_EQ(CaughtClass([&] { CallVirtual_System_Text_Encoding_GetString_ByteArray(e, nullptr); }),
              "ArgumentNullException");
    ManagedArray* three = HexArray("414243");
    // Index 2 is inside the three bytes, but 2 + 5 = 7 runs past the end, so the check has to look
    // at index and count together.
    EXPECT_EQ(CaughtClass([&] { CallVirtual_System_Text_Encoding_GetString_ByteArray_Int32_Int32(e, three, 2, 5); }),
              "ArgumentOutOfRangeException");
    EXPECT_EQ(CaughtClass([&] { CallVirtual_System_Text_Encoding_GetString_ByteArray_Int32_Int32(e, three, -1, 1); }),
              "ArgumentOutOfRangeException");
    // A negative count has to be refused before the multiplication, which would otherwise return a
    // negative bound.
    EXPECT_EQ(CaughtClass([&] { CallVirtual_System_Text_Encoding_GetMaxByteCount_Int32(e, -1); }),
              "ArgumentOutOfRangeException");

    // Into a given array: the count written, the bytes around untouched; too little room writes nothing.
    ManagedArray* out = HexArray("0000000000");
    // Takes two units from index 1 of the text, U+00E9 and y, and writes c3 a9 79 from index 1 of
    // the array. The zeros at index 0 and 4 have to stay.
    EXPECT_EQ(
        CallVirtual_System_Text_Encoding_GetBytes_String_Int32_Int32_ByteArray_Int32(e, U(u"x\u00e9y"), 1, 2, out, 1),
        3);
    EXPECT_EQ(Hex(out), "00c3a97900");
    // U+20AC needs three bytes and only two are there. The room has to be checked before the first
    // byte is stored, or the array would no longer read 0000 afterwards.
    ManagedArray* small = HexArray("0000");
    EXPECT_EQ(CaughtClass(
                  [&] {
                      CallVirtual_System_Text_Encoding_GetBytes_String_Int32_Int32_ByteArray_Int32(e, U(u"\u20ac"), 0,
                                                                                                   1, small, 0);
                  }),
              "ArgumentException");
    EXPECT_EQ(Hex(small), "0000");
}

} // namespace

} // namespace corlib_encoding_tests

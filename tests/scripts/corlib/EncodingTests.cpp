// System.Text.Encoding: ASCII, UTF-8 and UTF-16 bytes of known texts, byte order marks, the replacement of
// what a form cannot hold, malformed input and the argument checks.
#include "tests/scripts/corlib/BytesTestSupport.h"

using namespace zentu::test::corlib;

namespace
{

using Encoding = System_Text_Encoding_t;

ManagedString* U(const std::u16string& units)
{
    return ZentuStringNewUtf16(units.data(), static_cast<int32_t>(units.size()));
}

std::u16string Units(ManagedString* s) { return std::u16string(s->chars, static_cast<size_t>(s->length)); }

Encoding* Ascii() { return Call_System_Text_Encoding_get_ASCII(); }
Encoding* Utf8() { return Call_System_Text_Encoding_get_UTF8(); }
Encoding* Utf16() { return Call_System_Text_Encoding_get_Unicode(); }
Encoding* Utf16Big() { return Call_System_Text_Encoding_get_BigEndianUnicode(); }

std::string Encode(Encoding* e, const std::u16string& text)
{
    return Hex(CallVirtual_System_Text_Encoding_GetBytes_String(e, U(text)));
}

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
    };
    for (const Case& c : cases)
    {
        Encoding* e = c.encoding();
        EXPECT_EQ(Encode(e, c.text), c.hex) << c.hex;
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
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode(c.encoding(), c.hex), c.text) << c.hex;

    ManagedArray* bytes = HexArray("41c3a9e282ac");
    EXPECT_EQ(Units(CallVirtual_System_Text_Encoding_GetString_ByteArray_Int32_Int32(Utf8(), bytes, 1, 2)), u"\u00e9");
    EXPECT_EQ(CallVirtual_System_Text_Encoding_GetCharCount_ByteArray(Utf8(), bytes), 3);
    ManagedArray* chars = CallVirtual_System_Text_Encoding_GetChars_ByteArray(Utf8(), bytes);
    ASSERT_EQ(chars->length, 3u);
    EXPECT_EQ(static_cast<char16_t*>(ZentuArrayGetElementAddress(chars, 2, 0))[2], u'\u20ac');
}

TEST_F(CorlibTest, EncodingPreamblesAndInstances)
{
    EXPECT_EQ(Hex(CallVirtual_System_Text_Encoding_GetPreamble(Utf8())), "efbbbf");
    EXPECT_EQ(Hex(CallVirtual_System_Text_Encoding_GetPreamble(New_System_Text_UTF8Encoding())), "");
    EXPECT_EQ(Hex(CallVirtual_System_Text_Encoding_GetPreamble(New_System_Text_UTF8Encoding_Boolean(true))), "efbbbf");
    EXPECT_EQ(Hex(CallVirtual_System_Text_Encoding_GetPreamble(Utf16())), "fffe");
    EXPECT_EQ(Hex(CallVirtual_System_Text_Encoding_GetPreamble(Utf16Big())), "feff");
    EXPECT_EQ(Hex(CallVirtual_System_Text_Encoding_GetPreamble(Ascii())), "");
    EXPECT_EQ(Hex(CallVirtual_System_Text_Encoding_GetPreamble(
                  New_System_Text_UnicodeEncoding_Boolean_Boolean(false, false))),
              "");
    // GetBytes never writes the mark.
    EXPECT_EQ(Encode(Utf8(), u"A"), "41");
    EXPECT_EQ(Encode(New_System_Text_UTF8Encoding(), u"A"), "41");

    EXPECT_EQ(Utf8(), Utf8());
    EXPECT_EQ(CallVirtual_System_Text_Encoding_get_CodePage(Ascii()), 20127);
    EXPECT_EQ(CallVirtual_System_Text_Encoding_get_CodePage(Utf8()), 65001);
    EXPECT_EQ(CallVirtual_System_Text_Encoding_get_CodePage(Utf16()), 1200);
    EXPECT_EQ(Text(CallVirtual_System_Text_Encoding_get_WebName(Utf8())), "utf-8");
    EXPECT_EQ(Text(CallVirtual_System_Text_Encoding_get_WebName(Ascii())), "us-ascii");
    EXPECT_EQ(CallVirtual_System_Text_Encoding_GetMaxByteCount_Int32(Utf8(), 10), 33);
    EXPECT_EQ(CallVirtual_System_Text_Encoding_GetMaxByteCount_Int32(Utf16(), 10), 22);
}

TEST_F(CorlibTest, EncodingArgumentChecks)
{
    Encoding* e = Utf8();
    EXPECT_EQ(CaughtClass([&] { CallVirtual_System_Text_Encoding_GetBytes_String(e, nullptr); }),
              "ArgumentNullException");
    EXPECT_EQ(CaughtClass([&] { CallVirtual_System_Text_Encoding_GetString_ByteArray(e, nullptr); }),
              "ArgumentNullException");
    ManagedArray* three = HexArray("414243");
    EXPECT_EQ(CaughtClass([&] { CallVirtual_System_Text_Encoding_GetString_ByteArray_Int32_Int32(e, three, 2, 5); }),
              "ArgumentOutOfRangeException");
    EXPECT_EQ(CaughtClass([&] { CallVirtual_System_Text_Encoding_GetString_ByteArray_Int32_Int32(e, three, -1, 1); }),
              "ArgumentOutOfRangeException");
    EXPECT_EQ(CaughtClass([&] { CallVirtual_System_Text_Encoding_GetMaxByteCount_Int32(e, -1); }),
              "ArgumentOutOfRangeException");

    // Into a given array: the count written, the bytes around untouched; too little room writes nothing.
    ManagedArray* out = HexArray("0000000000");
    EXPECT_EQ(
        CallVirtual_System_Text_Encoding_GetBytes_String_Int32_Int32_ByteArray_Int32(e, U(u"x\u00e9y"), 1, 2, out, 1),
        3);
    EXPECT_EQ(Hex(out), "00c3a97900");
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

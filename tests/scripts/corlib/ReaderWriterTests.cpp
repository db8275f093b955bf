// BinaryReader/BinaryWriter and StreamReader/StreamWriter over memory streams: the byte forms, line ends,
// a byte order mark, and damaged or short input.
#include <cstring>

#include "tests/scripts/corlib/CorlibTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_reader_writer_tests
{

using namespace zentu::test::corlib;

namespace
{

using Memory = System_IO_MemoryStream_t;
using Stream = System_IO_Stream_t;

// The length comes from the string's size and not from a terminator, so zero bytes inside the data
// are kept. An empty string gives an array of length 0.
ManagedArray* ByteArray(const std::string& bytes)
{
    ManagedArray* array =
        ZentuArrayNewFromElementClass(ZentuTypeFromIndex(kType_System_Byte), static_cast<int32_t>(bytes.size()));
    std::memcpy(ZentuArrayGetElementAddress(array, 1, 0), bytes.data(), bytes.size());
    return array;
}

// Built from a pointer and a length, because the stream's bytes may contain zeros that would cut a
// C string short.
std::string Contents(Memory* m)
{
    ManagedArray* a = System_IO_MemoryStream_ToArray(m, nullptr);
    return std::string(static_cast<char*>(ZentuArrayGetElementAddress(a, 1, 0)), a->length);
}

Stream* Source(const std::string& bytes)
{
    // The false makes the stream read-only. It is as long as the bytes given, so reading past them
    // meets the end of the stream.
    return reinterpret_cast<Stream*>(New_System_IO_MemoryStream_ByteArray_Boolean(ByteArray(bytes), false));
}

TEST_F(CorlibTest, BinaryFormsRoundTrip)
{
    Memory* m = New_System_IO_MemoryStream();
    auto* w =
        reinterpret_cast<System_IO_BinaryWriter_t*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_IO_BinaryWriter)));
    // Allocation and construction are separate calls; the writer has no stream until this one has
    // run.
    System_IO_BinaryWriter_ctor_System_IO_Stream(w, reinterpret_cast<Stream*>(m), nullptr);
    System_IO_BinaryWriter_Write_Int32(w, 0x01020304, nullptr);
    System_IO_BinaryWriter_Write_Boolean(w, true, nullptr);
    // Two characters but three bytes in UTF-8. The length prefix counts bytes, so it must be 3.
    System_IO_BinaryWriter_Write_String(w, S("h\xc3\xa9"), nullptr);
    // 200 does not fit in one 7-bit group. It is 1 * 128 + 72, so the low group is 72 with the
    // high bit set (48 + 80 = C8 in hex), followed by 01.
    std::string text200(200, 'x');
    System_IO_BinaryWriter_Write_String(w, S(text200.c_str()), nullptr);
    System_IO_BinaryWriter_Write_Double(w, -2.5, nullptr);
    System_IO_BinaryWriter_Write_Int64(w, -2, nullptr);
    std::string bytes = Contents(m);
    // Little-endian int, a bool byte, a 3-byte UTF-8 string, then 200 as the two 7-bit groups C8 01.
    EXPECT_EQ(bytes.substr(0, 9), std::string("\x04\x03\x02\x01\x01\x03h\xc3\xa9", 9));
    EXPECT_EQ(bytes.substr(9, 2), "\xc8\x01");
    // 9 bytes so far, 2 for the prefix, 200 letters, 8 for the double and 8 for the long: 227 in
    // all.
    ASSERT_EQ(bytes.size(), 9u + 2 + 200 + 8 + 8);

    auto* r =
        reinterpret_cast<System_IO_BinaryReader_t*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_IO_BinaryReader)));
    System_IO_BinaryReader_ctor_System_IO_Stream(r, Source(bytes), nullptr);
    // The format carries no type marks, so the reads must follow the exact order of the writes.
    EXPECT_EQ(System_IO_BinaryReader_ReadInt32(r, nullptr), 0x01020304);
    EXPECT_TRUE(System_IO_BinaryReader_ReadBoolean(r, nullptr));
    EXPECT_EQ(Text(System_IO_BinaryReader_ReadString(r, nullptr)), "h\xc3\xa9");
    EXPECT_EQ(Text(System_IO_BinaryReader_ReadString(r, nullptr)), text200);
    EXPECT_EQ(System_IO_BinaryReader_ReadDouble(r, nullptr), -2.5);
    EXPECT_EQ(System_IO_BinaryReader_ReadInt64(r, nullptr), -2);
    EXPECT_EQ(zentu::test::Raised([&] { System_IO_BinaryReader_ReadByte(r, nullptr); }),
              "EndOfStreamException: Unable to read beyond the end of the stream.");

    // Damaged prefixes: six continuation bytes, or a length past the data.
    auto* bad =
        reinterpret_cast<System_IO_BinaryReader_t*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_IO_BinaryReader)));
    // Five bytes in a row have the high bit set. Five 7-bit groups already cover the 32 bits of a
    // length, so a prefix that still goes on is malformed.
    System_IO_BinaryReader_ctor_System_IO_Stream(bad, Source("\xff\xff\xff\xff\xff\x01"), nullptr);
    EXPECT_EQ(CaughtClass([&] { System_IO_BinaryReader_ReadString(bad, nullptr); }), "FormatException");
    // This prefix is well formed and gives 16777215, but only three bytes follow. The literal is
    // split because "\x07abc" would be read as one long hex escape.
    System_IO_BinaryReader_ctor_System_IO_Stream(bad,
                                                 Source("\xff\xff\xff\x07"
                                                        "abc"),
                                                 nullptr);
    EXPECT_EQ(CaughtClass([&] { System_IO_BinaryReader_ReadString(bad, nullptr); }), "EndOfStreamException");
    System_IO_BinaryReader_ctor_System_IO_Stream(bad, Source("abc"), nullptr);
    // ReadBytes does not raise at the end of the stream as ReadByte does: asked for 10 bytes with
    // 3 left, it returns an array of 3.
    ManagedArray* some = System_IO_BinaryReader_ReadBytes_Int32(bad, 10, nullptr);
    EXPECT_EQ(some->length, 3u);
}

TEST_F(CorlibTest, TextLinesAndMarks)
{
    Memory* m = New_System_IO_MemoryStream();
    auto* w =
        reinterpret_cast<System_IO_StreamWriter_t*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_IO_StreamWriter)));
    System_IO_StreamWriter_ctor_System_IO_Stream(w, reinterpret_cast<Stream*>(m), nullptr);
    System_IO_StreamWriter_WriteLine_String(w, S("eins"), nullptr);
    System_IO_StreamWriter_Write_String(w, S("zw\xc3\xb6lf"), nullptr);
    // Read with no Flush or Close before it, so the writer must have passed its text on already.
    // The stream has no byte order mark, and the line ends in a single "\n".
    EXPECT_EQ(Contents(m), "eins\nzw\xc3\xb6lf");

    std::string long_line(5000, 'q');
    // The text mixes "\r\n", a lone "\r" and "\n\n"; the last makes an empty line. The literal is
    // split after the mark because the "f" of "first" would otherwise join the hex escape.
    std::string text = "\xef\xbb\xbf"
                       "first\r\nsecond\rthird\n\n" +
                       long_line + "\r";
    auto* r =
        reinterpret_cast<System_IO_StreamReader_t*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_IO_StreamReader)));
    System_IO_StreamReader_ctor_System_IO_Stream(r, Source(text), nullptr);
    const char* expected[] = {"first", "second", "third", ""};
    for (const char* line : expected)
        EXPECT_EQ(Text(System_IO_StreamReader_ReadLine(r, nullptr)), line);
    EXPECT_EQ(Text(System_IO_StreamReader_ReadLine(r, nullptr)), long_line);
    // The "\r" at the end closes the long line and does not open an empty one. Null means the end,
    // which keeps it apart from the empty line "" read earlier.
    EXPECT_EQ(System_IO_StreamReader_ReadLine(r, nullptr), nullptr);

    // The same reader is constructed again after reaching its end, so the constructor has to
    // replace the old position and buffered text.
    System_IO_StreamReader_ctor_System_IO_Stream(r, Source("a\nb\xc3\xa4"), nullptr);
    EXPECT_EQ(Text(System_IO_StreamReader_ReadLine(r, nullptr)), "a");
    // ReadToEnd goes on after the last line read: "a" and its line end are gone from the result.
    EXPECT_EQ(Text(System_IO_StreamReader_ReadToEnd(r, nullptr)), "b\xc3\xa4");
    System_IO_StreamReader_Close(r, nullptr);
    EXPECT_EQ(CaughtClass([&] { System_IO_StreamReader_ReadLine(r, nullptr); }), "ObjectDisposedException");
}

// Malformed UTF-8 reads as U+FFFD per maximal ill-formed subpart, in lines and in the rest, never as the
// bytes' Latin-1 characters.
TEST_F(CorlibTest, StreamReaderReplacesMalformedUtf8)
{
    // Compares the raw UTF-16 units, so the result does not pass through another conversion that
    // could replace characters itself.
    auto units = [](ManagedString* s)
    { return std::u16string(reinterpret_cast<const char16_t*>(s->chars), static_cast<size_t>(s->length)); };
    auto* r =
        reinterpret_cast<System_IO_StreamReader_t*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_IO_StreamReader)));
    // A stray 0xFF; a lead byte before '('; an encoded surrogate (ED A0 80: three subparts); a valid e-acute;
    // then a three-byte lead cut short by the end of the stream (one subpart).
    System_IO_StreamReader_ctor_System_IO_Stream(r, Source("a\xff\n\xc3(\n\xed\xa0\x80\xc3\xa9\n\xe2\x82"), nullptr);
    EXPECT_EQ(units(System_IO_StreamReader_ReadLine(r, nullptr)), u"a\uFFFD");
    // The broken lead byte takes only itself along; the "(" after it must survive.
    EXPECT_EQ(units(System_IO_StreamReader_ReadLine(r, nullptr)), u"\uFFFD(");
    EXPECT_EQ(units(System_IO_StreamReader_ReadLine(r, nullptr)), u"\uFFFD\uFFFD\uFFFD\u00E9");
    EXPECT_EQ(units(System_IO_StreamReader_ReadToEnd(r, nullptr)), u"\uFFFD");

    auto* b =
        reinterpret_cast<System_IO_BinaryReader_t*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_IO_BinaryReader)));
    // The prefix 3 counts bytes: x, E9 and y. E9 opens a three-byte sequence that y cannot
    // continue, so E9 alone is replaced. The prefix must still be counted before decoding.
    System_IO_BinaryReader_ctor_System_IO_Stream(b, Source(std::string("\x03x\xe9y", 4)), nullptr);
    EXPECT_EQ(units(System_IO_BinaryReader_ReadString(b, nullptr)), u"x\uFFFDy");
}

} // namespace

} // namespace corlib_reader_writer_tests

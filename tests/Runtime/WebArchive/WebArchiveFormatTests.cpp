// Header parser results over hand-written bytes, and the CRC-32.
#include "Runtime/WebArchive/WebArchiveFormat.h"
#include "Runtime/WebArchiveWriter/WebArchiveWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Checks the web archive header parser against headers built byte by byte, then the CRC-32 and the
// writer's own headers. Bytes appends NUL-ended texts, big-endian words and raw bytes, and its
// calls chain so that a header reads in field order. Parse runs the parser over such a buffer and
// hands back its result: 0 for a complete header, 1 when more bytes could still complete it, 2
// when none could.
struct Bytes
{
    std::vector<uint8_t> data;
    Bytes& Text(const char* text)
    {
        // The + 1 copies the terminating NUL, which is what ends a text in the header. An empty
        // text therefore still takes one byte.
        data.insert(data.end(), text, text + std::strlen(text) + 1);
        return *this;
    }
    Bytes& Word(uint32_t value)
    {
        // Highest byte first: 1000 is 0x3E8 and becomes 0, 0, 3, 0xE8.
        for (int shift = 24; shift >= 0; shift -= 8)
            data.push_back(static_cast<uint8_t>(value >> shift));
        return *this;
    }
    Bytes& Raw(std::initializer_list<uint8_t> bytes)
    {
        data.insert(data.end(), bytes);
        return *this;
    }
};

int Parse(const std::vector<uint8_t>& bytes, WebArchiveHeader* out = nullptr)
{
    // The header is new for each call, so no field can carry over from an earlier parse.
    WebArchiveHeader header;
    int result = ParseWebArchiveHeader(header, bytes.data(), bytes.data() + bytes.size());
    // Copied whatever the result is, so a caller can also look at the fields after a failed parse.
    if (out)
        *out = header;
    return result;
}

// A complete version-3 header with one level: 9+4+2+2+4+4+4+4+8+4+4 = 49 bytes.
Bytes Version3Header(uint32_t headerSize = 49)
{
    Bytes b;
    // The words after the two texts are the uninterpreted word, header size, levels needed, level
    // count, the one level as a pair, file size and a final extra word. The headerSize argument
    // changes just the stored number, so passing 50 still yields 49 bytes.
    b.Text("VornaWeb")
        .Word(3)
        .Text("a")
        .Text("b")
        .Word(7)
        .Word(headerSize)
        .Word(1)
        .Word(1)
        .Word(11)
        .Word(1000)
        .Word(5000)
        .Word(0);
    return b;
}
} // namespace

TEST(WebArchiveHeader, HandWrittenHeaderParsesEveryField)
{
    Bytes b = Version3Header();
    ASSERT_EQ(b.data.size(), 49u);
    WebArchiveHeader header;
    ASSERT_EQ(Parse(b.data, &header), kWebArchiveHeaderComplete);
    EXPECT_TRUE(header.compressed);
    EXPECT_EQ(header.formatVersion, 3u);
    EXPECT_EQ(header.firstText, "a");
    EXPECT_EQ(header.secondText, "b");
    EXPECT_EQ(header.uninterpretedWord, 7u);
    EXPECT_EQ(header.headerSize, 49u);
    EXPECT_EQ(header.levelsNeeded, 1u);
    ASSERT_EQ(header.levels.size(), 1u);
    EXPECT_EQ(header.levels[0].first, 11u);
    EXPECT_EQ(header.levels[0].second, 1000u);
    EXPECT_EQ(header.fileSize, 5000u);
    EXPECT_TRUE(header.complete);
}

TEST(WebArchiveHeader, EveryShorterPrefixNeedsMoreData)
{
    Bytes b = Version3Header();
    // Runs from the empty buffer to 48 bytes, so it cuts inside every field, including the texts
    // and the level pair.
    for (size_t n = 0; n < b.data.size(); ++n)
    {
        // A copy of exactly n bytes, so that a read past the end leaves the buffer instead of
        // finding the rest of the header.
        std::vector<uint8_t> prefix(b.data.begin(), b.data.begin() + n);
        WebArchiveHeader header;
        EXPECT_EQ(ParseWebArchiveHeader(header, prefix.data(), prefix.data() + prefix.size()),
                  kWebArchiveHeaderNeedMoreData)
            << n;
        EXPECT_FALSE(header.complete);
    }
}

TEST(WebArchiveHeader, ResultTable)
{
    // Result 1 goes to input that is correct so far: no NUL yet, a cut version word, a header size
    // of 50 with 49 bytes present, or a level count of 0x7FFFFFFF with no level behind it. Result
    // 2 goes to a finished signature that is unknown, and to 3 levels needed out of 2.
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        int expected;
    };
    std::vector<Case> cases;
    cases.push_back({"no NUL at all", std::vector<uint8_t>(4096, 'x'), 1});
    cases.push_back({"VornaRaw and 3 bytes", Bytes().Text("VornaRaw").Raw({0, 0, 0}).data, 1});
    cases.push_back({"eight other letters", Bytes().Text("VornaZip").Raw({0, 0, 0, 1}).data, 2});
    cases.push_back({"short signature", Bytes().Text("Vorna").data, 2});
    cases.push_back({"levels needed above count",
                     Bytes()
                         .Text("VornaRaw")
                         .Word(1)
                         .Text("")
                         .Text("")
                         .Word(0)
                         .Word(30)
                         .Word(3)
                         .Word(2)
                         .Word(0)
                         .Word(1)
                         .Word(0)
                         .Word(2)
                         .data,
                     2});
    cases.push_back({"header size beyond the bytes", Version3Header(50).data, 1});
    // A huge level count is only believed once its bytes are there.
    cases.push_back({"level count beyond the bytes",
                     Bytes().Text("VornaRaw").Word(1).Text("").Text("").Word(0).Word(30).Word(0).Word(0x7FFFFFFF).data,
                     1});
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.bytes), c.expected) << c.what;
}

TEST(WebArchiveHeader, VersionSelectsTheOptionalFields)
{
    // Version 1: nothing after the table; the file size is 0.
    Bytes v1;
    // 9 + 4 + 1 + 1 + 4 + 4 + 4 + 4 + 8 = 39 bytes, ending with the level pair.
    v1.Text("VornaRaw").Word(1).Text("").Text("").Word(0).Word(39).Word(1).Word(1).Word(0).Word(9);
    ASSERT_EQ(v1.data.size(), 39u);
    WebArchiveHeader header;
    // A value set beforehand shows that the parser writes 0 for version 1 and does not merely
    // leave the field alone. Parse would hide this, since it starts from its own header.
    header.fileSize = 123;
    ASSERT_EQ(ParseWebArchiveHeader(header, v1.data.data(), v1.data.data() + v1.data.size()), 0);
    EXPECT_EQ(header.fileSize, 0u);
    EXPECT_FALSE(header.compressed);

    // Version 2: the file size and nothing after it.
    Bytes v2;
    // The 39 bytes of version 1 plus the file size make 43.
    v2.Text("VornaRaw").Word(2).Text("").Text("").Word(0).Word(43).Word(1).Word(1).Word(0).Word(9).Word(777);
    ASSERT_EQ(Parse(v2.data, &header), 0);
    EXPECT_EQ(header.fileSize, 777u);
    std::vector<uint8_t> shortV2(v2.data.begin(), v2.data.end() - 1);
    EXPECT_EQ(Parse(shortV2), 1);

    // Version 3 and up: 4 more bytes must be present.
    Bytes v7;
    // The same 43 bytes with a higher version are not enough. The stored header size still says
    // 43, so it is the version that asks for the extra word.
    v7.Text("VornaRaw").Word(7).Text("").Text("").Word(0).Word(43).Word(1).Word(1).Word(0).Word(9).Word(777);
    EXPECT_EQ(Parse(v7.data), 1);
    v7.Word(0);
    EXPECT_EQ(Parse(v7.data), 0);
}

TEST(WebArchiveCrc, StandardCheckValueAndContentsInDirectoryOrder)
{
    const char* check = "123456789";
    // Crc32Update works on the raw register: the caller starts it at all ones and inverts the
    // final value.
    uint32_t crc = ~Crc32Update(0xFFFFFFFFu, reinterpret_cast<const uint8_t*>(check), 9);
    EXPECT_EQ(crc, 0xCBF43926u);

    // The empty file in the middle must add nothing, and the names do not count either.
    std::vector<WebArchiveWriterFile> files = {{"a", {1, 2, 3}}, {"b", {}}, {"c", {'x', 'y'}}};
    std::vector<uint8_t> joined = {1, 2, 3, 'x', 'y'};
    uint32_t expected = ~Crc32Update(0xFFFFFFFFu, joined.data(), joined.size());
    EXPECT_EQ(ComputeWebArchiveContentCrc(files), expected);
    // Incremental steps give the same value as one pass.
    uint32_t step = Crc32Update(0xFFFFFFFFu, joined.data(), 2);
    // The value carried between steps is not inverted; only the last result is.
    EXPECT_EQ(~Crc32Update(step, joined.data() + 2, 3), expected);
}

TEST(WebArchiveWriter, WrittenHeaderParsesWithItsLayout)
{
    std::vector<WebArchiveWriterFile> files = {{"CAB-one", std::vector<uint8_t>(300, 7)}};
    for (bool compressed : {false, true})
    {
        WebArchiveWriterOptions options;
        options.compressed = compressed;
        WebArchiveWriterLayout layout;
        std::vector<uint8_t> archive = WriteWebArchive(files, options, &layout);
        WebArchiveHeader header;
        ASSERT_EQ(Parse(archive, &header), 0);
        EXPECT_EQ(header.compressed, compressed);
        EXPECT_EQ(header.headerSize, layout.headerSize);
        // The file size counts the whole archive, header included, in both the stored and the
        // compressed form.
        EXPECT_EQ(header.fileSize, archive.size());
        ASSERT_EQ(header.levels.size(), 1u);
        EXPECT_EQ(header.levels[0].second, layout.dataStreamSize);
    }
}

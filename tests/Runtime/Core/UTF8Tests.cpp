// UTF-8 <-> UTF-16 conversion tables, including invalid and cut-off sequences, and the platform number.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Runtime/Core/RuntimePlatform.h"
#include "Runtime/Core/UTF8.h"

namespace
{
using Bytes = std::vector<uint8_t>;
using Units = std::vector<uint16_t>;

// Copies into a heap block of exactly the given size, so a read past the input is a reportable fault.
template <typename T>
std::unique_ptr<T[]> ExactCopy(const std::vector<T>& values)
{
    // An empty input still gets a block of one element; in every other case the block ends right
    // after the last value.
    std::unique_ptr<T[]> copy(new T[values.size() + (values.empty() ? 1 : 0)]);
    for (size_t i = 0; i < values.size(); ++i)
        copy[i] = values[i];
    return copy;
}

// One row of the decoding table. The result is 0 when all input was converted, 1 when it ends
// inside a sequence and 3 when a sequence is refused.
struct Utf8Case
{
    const char* name;
    Bytes input;
    bool lenient;
    int result;
    size_t consumed; // bytes the source cursor moved
    Units output;
};

TEST(UTF8, ConvertUTF8ToUTF16Table)
{
    // On failure the source cursor stays at the start of the offending sequence and the units
    // before it remain written: 0x41 0xC3 gives result 1, one byte consumed and 0x41 in the
    // output. A lead byte with too few bytes behind it counts as cut off before its value is
    // judged, so 0xFF at the end gives 1, whereas the complete five-byte 0xF8 form gives 3.
    // Leniency covers only surrogates and values above U+10FFFF; overlong forms and stray
    // continuation bytes are refused in both modes.
    const Utf8Case cases[] = {
        {"ascii", {0x41, 0x62}, true, 0, 2, {0x41, 0x62}},
        {"empty", {}, true, 0, 0, {}},
        {"two-byte", {0xC3, 0xA9}, true, 0, 2, {0xE9}},
        {"euro", {0xE2, 0x82, 0xAC}, true, 0, 3, {0x20AC}},
        {"emoji", {0xF0, 0x9F, 0x98, 0x80}, true, 0, 4, {0xD83D, 0xDE00}},
        {"highest", {0xF4, 0x8F, 0xBF, 0xBF}, false, 0, 4, {0xDBFF, 0xDFFF}},
        {"edges", {0xDF, 0xBF, 0xE0, 0xA0, 0x80, 0xEF, 0xBF, 0xBF}, false, 0, 8, {0x7FF, 0x800, 0xFFFF}},
        {"nul", {0x00, 0x41}, true, 0, 2, {0x0000, 0x41}},
        // Encoded surrogates and values above U+10FFFF: U+FFFD when lenient, refused when strict.
        {"encoded surrogate", {0x41, 0xED, 0xA0, 0x80}, true, 0, 4, {0x41, 0xFFFD}},
        {"encoded surrogate strict", {0x41, 0xED, 0xA0, 0x80}, false, 3, 1, {0x41}},
        {"encoded low surrogate", {0xED, 0xBF, 0xBF, 0x42}, true, 0, 4, {0xFFFD, 0x42}},
        {"overlong two-byte", {0xC0, 0x80}, true, 3, 0, {}},
        {"lead C1", {0xC1, 0xBF}, true, 3, 0, {}},
        {"lone continuation", {0x41, 0x80, 0x42}, true, 3, 1, {0x41}},
        {"overlong three-byte", {0xE0, 0x80, 0x80}, true, 3, 0, {}},
        {"overlong four-byte", {0xF0, 0x80, 0x80, 0x80}, true, 3, 0, {}},
        {"above U+10FFFF", {0xF4, 0x90, 0x80, 0x80}, true, 0, 4, {0xFFFD}},
        {"above U+10FFFF strict", {0xF4, 0x90, 0x80, 0x80}, false, 3, 0, {}},
        {"lead F5", {0xF5, 0x80, 0x80, 0x80}, true, 0, 4, {0xFFFD}},
        {"lead F5 strict", {0xF5, 0x80, 0x80, 0x80}, false, 3, 0, {}},
        {"five-byte form", {0xF8, 0x88, 0x80, 0x80, 0x80}, true, 3, 0, {}},
        {"bad second byte", {0xE2, 0x28, 0xA1}, true, 3, 0, {}},
        {"bad third byte", {0xE2, 0x82, 0x28}, true, 3, 0, {}},
        {"ASCII after ED", {0xED, 0x00, 0x80}, true, 3, 0, {}},
        {"ASCII after F4", {0xF4, 0x00, 0x80, 0x80}, true, 3, 0, {}},
        {"cut two-byte", {0x41, 0xC3}, true, 1, 1, {0x41}},
        {"cut three-byte", {0x41, 0xE2, 0x82}, true, 1, 1, {0x41}},
        {"cut four-byte", {0xF0, 0x9F, 0x98}, false, 1, 0, {}},
        {"lone FF at end", {0x41, 0xFF}, true, 1, 1, {0x41}},
    };
    for (const Utf8Case& c : cases)
    {
        auto input = ExactCopy(c.input);
        // UTF-16 never needs more units than UTF-8 has bytes, so the target cannot fill up and
        // each result depends on the input alone.
        std::vector<uint16_t> target(c.input.size() + 2, 0xEEEE);
        const uint8_t* source = input.get();
        uint16_t* cursor = target.data();
        int result = ConvertUTF8ToUTF16(&source, input.get() + c.input.size(), &cursor, target.data() + target.size(),
                                        c.lenient);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(static_cast<size_t>(source - input.get()), c.consumed) << c.name;
        // The range ends where the cursor was left, so this checks the number of units written as
        // well as their values.
        EXPECT_EQ(Units(target.data(), cursor), c.output) << c.name;
    }
}

TEST(UTF8, ConvertUTF8ToUTF16StopsAtFullTarget)
{
    const Bytes emoji = {0x41, 0xF0, 0x9F, 0x98, 0x80};
    auto input = ExactCopy(emoji);
    uint16_t target[2] = {0, 0xEEEE};
    const uint8_t* source = input.get();
    uint16_t* cursor = target;
    // One unit left for a pair: the source cursor stays at the sequence.
    EXPECT_EQ(ConvertUTF8ToUTF16(&source, input.get() + emoji.size(), &cursor, target + 2, true),
              kUTFConversionTargetExhausted);
    EXPECT_EQ(source, input.get() + 1);
    EXPECT_EQ(cursor, target + 1);
    // Half a surrogate pair must not be written: the marker in the free slot is still there.
    EXPECT_EQ(target[1], 0xEEEE);

    // A single unit is never written past the end either.
    const Bytes ascii = {0x41, 0x42, 0x43};
    auto asciiInput = ExactCopy(ascii);
    uint16_t small[3] = {0, 0, 0xEEEE};
    source = asciiInput.get();
    cursor = small;
    // The end passed is small + 2, one short of the real array, so the third element can show a
    // write past the end without leaving the array.
    EXPECT_EQ(ConvertUTF8ToUTF16(&source, asciiInput.get() + 3, &cursor, small + 2, true),
              kUTFConversionTargetExhausted);
    EXPECT_EQ(source, asciiInput.get() + 2);
    EXPECT_EQ(small[2], 0xEEEE);
}

TEST(UTF8, UTF8ToUTF16)
{
    struct Case
    {
        Bytes input;
        bool ok;
        Units output;
    };
    // This wrapper is more forgiving about a cut-off end: an incomplete last sequence is dropped
    // and the call succeeds, which is why a lone 0xFF gives true with no output. An invalid
    // sequence fails the whole call and reports a count of 0, even though the 0x61 before it was
    // valid.
    const Case cases[] = {
        {{0xE2, 0x82, 0xAC}, true, {0x20AC}},
        {{0xF0, 0x9F, 0x98, 0x80}, true, {0xD83D, 0xDE00}},
        {{0x61, 0xED, 0xA0, 0x80}, true, {0x61, 0xFFFD}},
        {{0x61, 0xC0, 0x80}, false, {}},
        {{0x61, 0x62, 0xE2, 0x82}, true, {0x61, 0x62}},
        {{0xFF}, true, {}},
        {{0x80}, false, {}},
        {{}, true, {}},
    };
    for (const Case& c : cases)
    {
        auto input = ExactCopy(c.input);
        std::vector<uint16_t> target(c.input.size() + 1);
        // The odd start value shows that the count is written on every path, failure included.
        size_t count = 99;
        EXPECT_EQ(UTF8ToUTF16(reinterpret_cast<const char*>(input.get()), c.input.size(), target.data(), &count), c.ok);
        // This must stop the test on a mismatch, because the next line uses count to form an
        // iterator that could otherwise lie beyond the target.
        ASSERT_EQ(count, c.output.size());
        EXPECT_EQ(Units(target.begin(), target.begin() + count), c.output);
    }
}

TEST(UTF8, ConvertUTF8ToUTF16Buffer)
{
    UTF16Buffer buffer;
    EXPECT_TRUE(ConvertUTF8ToUTF16Buffer("a\xE2\x82\xAC\xF0\x9F\x98\x80", buffer));
    EXPECT_EQ(buffer, (Units{0x61, 0x20AC, 0xD83D, 0xDE00}));
    // The buffer still holds four units from the call above, so this shows that a failure clears
    // old content.
    EXPECT_FALSE(ConvertUTF8ToUTF16Buffer("\xC0\x80", buffer));
    EXPECT_TRUE(buffer.empty());
    EXPECT_TRUE(ConvertUTF8ToUTF16Buffer("", buffer));
    EXPECT_TRUE(buffer.empty());
}

struct Utf16Case
{
    const char* name;
    Units input;
    bool lenient;
    int result;
    size_t consumed; // units the source cursor moved
    Bytes output;
};

TEST(UTF8, ConvertUTF16ToUTF8Table)
{
    // Lenient mode writes a lone surrogate as its own three-byte form, 0xDC00 as ED B0 80, whereas
    // decoding replaces such bytes with U+FFFD. An unpaired high surrogate uses up one unit only,
    // so the 0x41 behind it is converted normally. A high surrogate at the end gives 3 in strict
    // mode, not the cut-off result 1.
    const Utf16Case cases[] = {
        {"ascii", {0x41}, true, 0, 1, {0x41}},
        {"empty", {}, false, 0, 0, {}},
        {"edges",
         {0x7F, 0x80, 0x7FF, 0x800, 0xFFFF},
         false,
         0,
         5,
         {0x7F, 0xC2, 0x80, 0xDF, 0xBF, 0xE0, 0xA0, 0x80, 0xEF, 0xBF, 0xBF}},
        {"euro", {0x20AC}, false, 0, 1, {0xE2, 0x82, 0xAC}},
        {"pair", {0xD83D, 0xDE00}, false, 0, 2, {0xF0, 0x9F, 0x98, 0x80}},
        {"highest pair", {0xDBFF, 0xDFFF}, false, 0, 2, {0xF4, 0x8F, 0xBF, 0xBF}},
        {"lone low lenient", {0xDC00}, true, 0, 1, {0xED, 0xB0, 0x80}},
        {"lone low strict", {0x41, 0xDC00}, false, 3, 1, {0x41}},
        {"unpaired high lenient", {0xD83D, 0x41}, true, 0, 2, {0xED, 0xA0, 0xBD, 0x41}},
        {"unpaired high strict", {0xD83D, 0x41}, false, 3, 0, {}},
        {"high at end lenient", {0x41, 0xD83D}, true, 0, 2, {0x41, 0xED, 0xA0, 0xBD}},
        {"high at end strict", {0x41, 0xD83D}, false, 3, 1, {0x41}},
    };
    for (const Utf16Case& c : cases)
    {
        auto input = ExactCopy(c.input);
        // One unit needs at most three bytes and a pair four, so four bytes per unit always
        // suffice.
        std::vector<uint8_t> target(4 * c.input.size() + 1, 0xEE);
        const uint16_t* source = input.get();
        uint8_t* cursor = target.data();
        int result = ConvertUTF16ToUTF8(&source, input.get() + c.input.size(), &cursor, target.data() + target.size(),
                                        c.lenient);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(static_cast<size_t>(source - input.get()), c.consumed) << c.name;
        EXPECT_EQ(Bytes(target.data(), cursor), c.output) << c.name;
    }
}

TEST(UTF8, ConvertUTF16ToUTF8StopsAtFullTarget)
{
    const Units input = {0x41, 0x20AC};
    uint8_t target[4] = {0, 0, 0, 0xEE};
    const uint16_t* source = input.data();
    uint8_t* cursor = target;
    // The end is target + 3: after 'A' two bytes are left, but the euro sign needs three. The
    // source stays on it and no part of it is written, while the fourth byte serves as a guard.
    EXPECT_EQ(ConvertUTF16ToUTF8(&source, input.data() + 2, &cursor, target + 3, true), kUTFConversionTargetExhausted);
    EXPECT_EQ(source, input.data() + 1);
    EXPECT_EQ(cursor, target + 1);
    EXPECT_EQ(target[3], 0xEE);
}

TEST(UTF8, UTF16ToUTF8)
{
    // The pair takes four bytes, the lone low surrogate three and 'A' one, so this wrapper
    // converts leniently and reports 8 bytes.
    const Units input = {0xD83D, 0xDE00, 0xDC00, 0x41};
    std::vector<char> target(4 * input.size());
    size_t length = 99;
    EXPECT_TRUE(UTF16ToUTF8(input.data(), input.size(), target.data(), &length));
    EXPECT_EQ(Bytes(target.begin(), target.begin() + length), (Bytes{0xF0, 0x9F, 0x98, 0x80, 0xED, 0xB0, 0x80, 0x41}));
}

TEST(UTF8, RoundTripOfEveryScalarValueClass)
{
    Units units;
    for (uint32_t value = 1; value < 0x10000; ++value)
    {
        // Surrogates are left out because on their own they would come back as U+FFFD and break
        // the comparison.
        if (value < 0xD800 || value > 0xDFFF)
            units.push_back(static_cast<uint16_t>(value));
    }
    // The step samples the range above U+FFFF. Being odd, it keeps changing the low ten bits, so
    // both halves of the pairs vary.
    for (uint32_t value = 0x10000; value <= 0x10FFFF; value += 0x101)
    {
        // The 20 bits left after the subtraction are split into two tens: U+1F600 becomes 0xF600,
        // giving 0xD800 + 0x3D and 0xDC00 + 0x200.
        uint32_t v = value - 0x10000;
        units.push_back(static_cast<uint16_t>(0xD800 + (v >> 10)));
        units.push_back(static_cast<uint16_t>(0xDC00 + (v & 0x3FF)));
    }
    std::vector<char> utf8(4 * units.size());
    size_t length = 0;
    ASSERT_TRUE(UTF16ToUTF8(units.data(), units.size(), utf8.data(), &length));
    // One unit per byte is the upper bound for decoding; the resize below trims the vector to the
    // units really written.
    std::vector<uint16_t> back(length);
    size_t count = 0;
    ASSERT_TRUE(UTF8ToUTF16(utf8.data(), length, back.data(), &count));
    back.resize(count);
    EXPECT_EQ(back, units);
}

TEST(UTF8, LoneSurrogatesWrittenByTheLenientConversionReadBackAsReplacements)
{
    // A text ending in a lone high surrogate, and one with a lone low surrogate inside.
    const Units input = {0x41, 0xDC00, 0x42, 0xD83D};
    std::vector<char> utf8(4 * input.size());
    size_t length = 0;
    ASSERT_TRUE(UTF16ToUTF8(input.data(), input.size(), utf8.data(), &length));
    std::vector<uint16_t> back(length);
    size_t count = 0;
    ASSERT_TRUE(UTF8ToUTF16(utf8.data(), length, back.data(), &count));
    back.resize(count);
    // The trip is lossy by design of the two conversions: each surrogate goes out as three bytes
    // and returns as one U+FFFD, so the unit count stays 4 but the values differ.
    EXPECT_EQ(back, (Units{0x41, 0xFFFD, 0x42, 0xFFFD}));
}

TEST(RuntimePlatform, IsEight) { EXPECT_EQ(GetRuntimePlatform(), 8); }
} // namespace

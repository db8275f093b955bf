// Paths, strings, Unicode conversion, the case table, wildcards, the region allocator and start-up callbacks.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "libzentu/utils/Memory.h"
#include "libzentu/utils/Path.h"
#include "libzentu/utils/StartupCallbacks.h"
#include "libzentu/utils/Strings.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/utils/Wildcard.h"
#include "tests/support/CommaDecimalLocale.h"

using namespace zentu::utils;

// Checks the helpers mostly through tables that pair an input with its exact result, including
// inputs that are empty, cut short or malformed. Most tests build all they need locally. Copies
// made by the duplicate functions belong to the caller and go back through ZentuMemoryFree. The
// start-up callback test is different: the set of callbacks belongs to the whole process and
// outlives the test, so it counts relative to what was there before.
TEST(Path, SplitAndJoin)
{
    struct Case
    {
        const char* path;
        const char* directory;
        const char* file;
    };
    // The split is at the last slash, so "a/b/" gives "a/b" and an empty file name. Without a
    // slash the directory is ".", but an empty path gives an empty directory and "." as the file.
    // The root slash is kept.
    const Case cases[] = {
        {"", "", "."},         {"name", ".", "name"}, {"/name", "/", "name"},
        {"a/b/c", "a/b", "c"}, {"a/b/", "a/b", ""},   {"/", "/", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ZentuPathGetDirectoryName(c.path), c.directory) << c.path;
        EXPECT_EQ(ZentuPathGetFileName(c.path), c.file) << c.path;
    }
    EXPECT_EQ(ZentuPathCombine("Data", "Managed"), "Data/Managed");
    // The separator is added without looking at the end of the first part, hence the double slash.
    EXPECT_EQ(ZentuPathCombine("Data/", "Managed"), "Data//Managed");
}

TEST(Strings, PrintfKeepsTheCFormUnderACommaDecimalLocale)
{
    CommaDecimalLocale locale;
    // Without a comma locale in force, the check below would pass without proving anything.
    ASSERT_TRUE(locale.Active());
    // A printf that follows the locale would give "1,50 s, 0,125" here.
    EXPECT_EQ(ZentuStringPrintf("%.2f s, %g", 1.5, 0.125), "1.50 s, 0.125");
}

TEST(Strings, FormatHashCompare)
{
    EXPECT_EQ(ZentuStringPrintf("%s Thread #%i", "Worker Pool", 3), "Worker Pool Thread #3");
    EXPECT_EQ(ZentuStringPrintf("%s", ""), "");
    // The hash starts at 5381 and takes each byte as hash * 33 + byte: "a" gives 5381 * 33 + 97 =
    // 177670.
    EXPECT_EQ(ZentuCStringHash(""), 5381u);
    EXPECT_EQ(ZentuCStringHash("a"), 177670u);
    EXPECT_TRUE(ZentuStringEndsWith("library.dll", ".dll"));
    // The suffix is longer than the text, so the lengths must be compared before stepping back
    // from the end.
    EXPECT_FALSE(ZentuStringEndsWith("dll", ".dll"));
    EXPECT_TRUE(ZentuStringEquals("abc", "abc"));
    EXPECT_EQ(ZentuStringDuplicate(nullptr), nullptr);
    char* copy = ZentuStringDuplicate("text");
    EXPECT_STREQ(copy, "text");
    ZentuMemoryFree(copy);
    char16_t* units = ZentuUtf16Duplicate(u"ab", 2);
    EXPECT_EQ(units[0], u'a');
    // Index 2 lies just past the two units asked for: the copy adds its own terminator.
    EXPECT_EQ(units[2], 0);
    ZentuMemoryFree(units);
}

TEST(Strings, CaseInsensitiveEquality)
{
    EXPECT_TRUE(ZentuUtf8CaseInsensitiveEquals("ABC", "abc"));
    // Equal up to the end of the shorter text is not enough.
    EXPECT_FALSE(ZentuUtf8CaseInsensitiveEquals("abc", "abcd"));
    EXPECT_TRUE(ZentuUtf8CaseInsensitiveEquals("", ""));
    EXPECT_TRUE(ZentuUtf8CaseInsensitiveEquals("\xC3\x80", "\xC3\xA0")); // À and à
    EXPECT_TRUE(ZentuUtf8CaseInsensitiveEquals("\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"));
}

TEST(CaseTable, TellingRowsAndExceptions)
{
    struct Case
    {
        char16_t unit;
        char16_t lower;
    };
    // The distance to the lower case differs by block: 0x0410 moves by 0x20, 0x10A0 by 0x30,
    // 0x24B6 by 26 and 0x0100 by 1. Some letters that have a lower case in Unicode, such as 0x0220
    // and 0x2C00, stay as they are, so a full Unicode mapping would break these rows.
    const Case cases[] = {
        {u'A', u'a'},     {u'z', u'z'},     {0x00C0, 0x00E0}, {0x03A3, 0x03C3}, {0x24B6, 0x24D0}, {0xFF21, 0xFF41},
        {0x0130, 0x0130}, {0x01C5, 0x01C5}, {0x01C8, 0x01C8}, {0x01CB, 0x01CB}, {0x01F2, 0x01F2}, {0x0220, 0x0220},
        {0x023A, 0x023A}, {0x0370, 0x0370}, {0x03CF, 0x03CF}, {0x10A0, 0x10D0}, {0x10C5, 0x10F5}, {0x0410, 0x0430},
        {0x0100, 0x0101}, {0x24CF, 0x24E9}, {0x2C00, 0x2C00}, {0xFF3A, 0xFF5A}, {0xFF41, 0xFF41}, {0xFFFF, 0xFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int>(ZentuCharToLower(c.unit)), static_cast<int>(c.lower)) << std::hex << int(c.unit);
}

TEST(Unicode, DecodingWithoutValidation)
{
    struct Case
    {
        std::string bytes;
        uint32_t codePoint;
        size_t advance;
    };
    // Two bytes combine as (0x03 << 6) | 0x29 = 0xE9 for the second row. A byte that starts no
    // complete sequence comes back as its own value with an advance of 1, so a loop over malformed
    // text still moves forward.
    const Case cases[] = {
        {"a", 'a', 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xA9", 0xA9, 1},
        {"\xE2\x82\xAC", 0x20AC, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\xFF", 0xFF, 1},
        {"\xC0\x80", 0, 2},          // over-long forms decode like any other
        {"\xED\xB0\x80", 0xDC00, 3}, // so do surrogates
        {"\xE2\x82", 0xE2, 1},       // cut short by the end: the lead byte alone
        {"\xF0\x9F", 0xF0, 1},
    };
    for (const Case& c : cases)
    {
        // The decoder moves this pointer itself; the distance from the start is the advance being
        // checked.
        const char* pos = c.bytes.data();
        EXPECT_EQ(ZentuUtf8DecodeNext(pos, c.bytes.data() + c.bytes.size()), c.codePoint) << c.bytes;
        EXPECT_EQ(static_cast<size_t>(pos - c.bytes.data()), c.advance) << c.bytes;
    }
}

TEST(Unicode, ConversionBothWays)
{
    const char16_t pair[] = {0xD83D, 0xDE00, 0};
    EXPECT_EQ(ZentuUtf16ToUtf8(pair), "\xF0\x9F\x98\x80");
    const char16_t lone[] = {0xDC00, 0};
    EXPECT_EQ(ZentuUtf16ToUtf8(lone), "\xED\xB0\x80");
    // Has no terminator, so the length must be passed. The high surrogate at the end has no
    // partner and is encoded alone in three bytes.
    const char16_t highLast[] = {u'a', 0xD83D};
    EXPECT_EQ(ZentuUtf16ToUtf8(highLast, 2), "a\xED\xA0\xBD");
    // A high surrogate takes whatever unit follows it.
    const char16_t highThenA[] = {0xD800, u'A', 0};
    std::string odd = ZentuUtf16ToUtf8(highThenA);
    const char* pos = odd.data();
    // The same formula joins a proper pair: 0xD83D * 1024 + 0xDE00 - 56613888 = 0x1F600. With 'A'
    // as the second unit it gives 9281, or 0x2441.
    EXPECT_EQ(ZentuUtf8DecodeNext(pos, odd.data() + odd.size()), 0xD800u * 1024 + u'A' - 56613888u);
    EXPECT_EQ(ZentuUtf16ToUtf8(u"caf\u00e9", 4), "caf\xC3\xA9");
    EXPECT_EQ(ZentuUtf8ToUtf16("\xF0\x9F\x98\x80", 4), std::u16string(u"\xD83D\xDE00"));
    EXPECT_EQ(ZentuUtf8ToUtf16("", 0), std::u16string());
    // A lead byte with nothing after it becomes one unit of the same value.
    EXPECT_EQ(ZentuUtf8ToUtf16("\xC3", 1), std::u16string(u"\u00C3"));
    // Runs of ASCII between sequences of each length, and a sequence cut short at the very end, both ways.
    const std::string mixed = "ab\xC3\xA9"
                              "cd\xE2\x82\xAC"
                              "e\xF0\x9F\x98\x80"
                              "fgh\xE2\x82";
    // The four-byte sequence becomes two units, and the two bytes of the unfinished one become a
    // unit each.
    const std::u16string units = {u'a',   u'b',   0xE9, u'c', u'd', 0x20AC, u'e',
                                  0xD83D, 0xDE00, u'f', u'g', u'h', 0xE2,   0x82};
    EXPECT_EQ(ZentuUtf8ToUtf16(mixed.data(), mixed.size()), units);
    // The last two units are left out because they do not convert back: 0xE2 as a code point
    // encodes as \xC3\xA2, not as the single byte it came from.
    EXPECT_EQ(ZentuUtf16ToUtf8(units.data(), ptrdiff_t(units.size() - 2)), mixed.substr(0, mixed.size() - 2));
    // A long text keeps no more room than it needs (the runtime's strings live as long as the texts they hold).
    const std::u16string page(4096, u'a');
    const std::string converted = ZentuUtf16ToUtf8(page.data(), ptrdiff_t(page.size()));
    EXPECT_EQ(converted, std::string(4096, 'a'));
    // One unit can need three bytes, so room for the worst case would be 12288 bytes; the limit
    // here is 8192.
    EXPECT_LT(converted.capacity(), 2 * converted.size());
    std::string out;
    ZentuUtf8AppendCodePoint(0xD800, out);
    EXPECT_EQ(out, "\xED\xA0\x80");
}

TEST(Wildcard, CompileAndMatch)
{
    // A run of stars matches the same names as one star, so compiling folds it.
    EXPECT_EQ(ZentuWildcardCompile("a**b"), "a*b");
    struct Case
    {
        const char* name;
        const char* pattern;
        bool match;
    };
    // A pattern must cover the whole name, and case counts. A star may match nothing, while a
    // question mark needs one character. In "abcbd" the first star can be empty and the second
    // take "cb". "*.*" needs a real dot, so "noext" fails.
    const Case cases[] = {
        {"ab", "a*b", true},
        {"axxb", "a*b", true},
        {"abx", "a*b", false},
        {"a", "?", true},
        {"", "?", false},
        {"ab", "a?", true},
        {"a", "a?", false},
        {"anything", "*", true},
        {"", "*", true},
        {"file.txt", "*.txt", true},
        {"file.TXT", "*.txt", false},
        {"abcbd", "a*b*d", true},
        {"x.y.z", "*.*", true},
        {"noext", "*.*", false},
        {"", "", true},
        {"a", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZentuWildcardMatch(c.name, ZentuWildcardCompile(c.pattern)), c.match) << c.name << " " << c.pattern;
}

TEST(MemoryPool, RegionsAndRounding)
{
    ZentuMemoryPool pool;
    ASSERT_EQ(pool.Regions().size(), 1u);
    EXPECT_EQ(pool.Regions()[0].size, 0x4000u);
    auto* a = static_cast<uint8_t*>(pool.Allocate(3));
    auto* b = static_cast<uint8_t*>(pool.Allocate(1));
    // Sizes are rounded up to 8, so the 3-byte block is followed by its neighbour 8 bytes on.
    EXPECT_EQ(b - a, 8);
    // Larger than what is left: a new region of the request raised to 4 KiB, at least 16 KiB.
    pool.Allocate(20000);
    ASSERT_EQ(pool.Regions().size(), 2u);
    // 20000 rounds up to 5 * 4096 = 20480, which is already above the 16 KiB minimum.
    EXPECT_EQ(pool.Regions()[1].size, 20480u);
    ZentuMemoryPool big(0x80000);
    EXPECT_EQ(big.Regions()[0].size, 0x80000u);
    ZentuMemoryPool small(100);
    // A first region of 100 bytes is raised to the minimum of 16 KiB.
    EXPECT_EQ(small.Regions()[0].size, 0x4000u);
    auto* zeroed = static_cast<uint8_t*>(small.AllocateZeroed(10, 4));
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(zeroed[i], 0);
    // With a 64-bit size_t, (2^63 - 1) * 4 wraps to 2^64 - 4, and rounding that up to 8 would wrap
    // again to 0. The overflow has to be caught before any memory is handed out.
    EXPECT_THROW(small.AllocateZeroed(SIZE_MAX / 2, 4), std::bad_alloc);
}

namespace
{

int s_Calls = 0;
void* s_Argument = nullptr;
void CountCall(void* argument)
{
    ++s_Calls;
    s_Argument = argument;
}

// First and Second each record their own address, so the order of the calls can be compared with
// the order of the addresses.
std::vector<uintptr_t> s_Order;
void First(void*) { s_Order.push_back(reinterpret_cast<uintptr_t>(&First)); }
void Second(void*) { s_Order.push_back(reinterpret_cast<uintptr_t>(&Second)); }

} // namespace

TEST(StartupCallbacks, EachRunsOnceWithTheThreadInAddressOrder)
{
    // Run again in one process, the three functions are in the set already and registering them adds none.
    static bool registeredBefore = false;
    // Other code in the process may have registered callbacks already, so only the difference
    // counts.
    size_t before = ZentuStartupCallbackCount();
    ZentuRegisterStartupCallback(&Second);
    ZentuRegisterStartupCallback(&CountCall);
    ZentuRegisterStartupCallback(&CountCall);
    ZentuRegisterStartupCallback(&First);
    // Four registrations, but CountCall comes twice and is kept once, so the set grows by 3.
    EXPECT_EQ(ZentuStartupCallbackCount(), before + (registeredBefore ? 0 : 3));
    registeredBefore = true;
    // These statics keep their values between runs in one process, so they are cleared before the
    // callbacks run.
    s_Calls = 0;
    s_Argument = nullptr;
    s_Order.clear();
    int thread = 0;
    ZentuRunStartupCallbacks(&thread);
    EXPECT_EQ(s_Calls, 1);
    EXPECT_EQ(s_Argument, &thread);
    ASSERT_EQ(s_Order.size(), 2u);
    // Second was registered before First, but that does not matter: where the functions lie in
    // memory decides, so the test compares addresses instead of expecting one name first.
    EXPECT_LT(s_Order[0], s_Order[1]);
}

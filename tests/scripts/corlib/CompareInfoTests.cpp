// CompareInfo and SortKey of a culture: comparisons with their options, index-of, prefixes and suffixes,
// sort keys, and the refused arguments.
#include "tests/scripts/corlib/CorlibTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_compare_info_tests
{

using namespace zentu::test::corlib;

namespace
{

// Works on a single CompareInfo of en-US, taking comparison first, then searching, then sort keys.
// The culture is named outright, so the results do not depend on the locale the process runs
// under.
TEST_F(CorlibTest, CompareInfoComparesSearchesAndKeys)
{
    System_Globalization_CultureInfo_t* culture = New_System_Globalization_CultureInfo_String(S("en-US"));
    System_Globalization_CompareInfo_t* info = Call_System_Globalization_CultureInfo_get_CompareInfo(culture);
    EXPECT_EQ(Call_System_Globalization_CompareInfo_get_LCID(info), 0x409);

    // Results are compared exactly, not by sign. Options 1 and 0x10000000 make "ABC" equal "abc",
    // 0 puts upper case after a difference in case as -1, and 0x40000000 returns the distance
    // between the first differing units, 'z' - 'c' = 23. Null sorts before a string and equals
    // null.
    const struct
    {
        const char* a;
        const char* b;
        int32_t options;
        int32_t result;
    } compares[] = {
        {"ABC", "abc", 1, 0},
        {"ABC", "abc", 0, -1},
        {"ab", "abc", 0, -1},
        {"abz", "abc", 0x40000000, 'z' - 'c'},
        {"ABC", "abc", 0x10000000, 0},
        {nullptr, "a", 0, -1},
        {"a", nullptr, 0, 1},
        {nullptr, nullptr, 0, 0},
        {"", "", 0, 0},
    };
    for (const auto& c : compares)
    {
        // The trace spells out null, because building a std::string from a null pointer is
        // undefined.
        SCOPED_TRACE(std::string(c.a ? c.a : "null") + " / " + (c.b ? c.b : "null"));
        EXPECT_EQ(
            CallVirtual_System_Globalization_CompareInfo_Compare_String_String_System_Globalization_CompareOptions(
                info, S(c.a), S(c.b), c.options),
            c.result);
    }
    // The overload without options must agree with options 0 in the table above.
    EXPECT_EQ(CallVirtual_System_Globalization_CompareInfo_Compare_String_String(info, S("ABC"), S("abc")), -1);
    // 0x40000001 joins 0x40000000 with 1, and 0x50000000 joins it with 0x10000000. Each part is
    // accepted alone in the table, but 0x40000000 refuses company. 0x100 is refused by itself.
    for (int32_t bad : {0x40000001, 0x50000000, 0x100})
        EXPECT_EQ(
            CaughtClass(
                [&]
                {
                    CallVirtual_System_Globalization_CompareInfo_Compare_String_String_System_Globalization_CompareOptions(
                        info, S("a"), S("b"), bad);
                }),
            "ArgumentException")
            << bad;

    EXPECT_EQ(CallVirtual_System_Globalization_CompareInfo_IndexOf_String_String(info, S("abcabc"), S("ca")), 2);
    // A search from the end still counts its index from the start: "bc" occurs at 1 and at 4, and
    // the last one wins.
    EXPECT_EQ(CallVirtual_System_Globalization_CompareInfo_LastIndexOf_String_String(info, S("abcabc"), S("bc")), 4);
    EXPECT_EQ(CallVirtual_System_Globalization_CompareInfo_IndexOf_String_String(info, S("abc"), S("x")), -1);
    EXPECT_EQ(CallVirtual_System_Globalization_CompareInfo_IndexOf_String_String(info, S("abc"), S("")), 0);
    // Searching in a null string raises, whereas Compare gives null a place in the order.
    EXPECT_EQ(
        CaughtClass([&] { CallVirtual_System_Globalization_CompareInfo_IndexOf_String_String(info, nullptr, S("a")); }),
        "ArgumentNullException");
    // The source comes first and the prefix second. The next check swaps the two, and a prefix
    // longer than its source is simply false.
    EXPECT_TRUE(CallVirtual_System_Globalization_CompareInfo_IsPrefix_String_String(info, S("prefix"), S("pre")));
    EXPECT_FALSE(CallVirtual_System_Globalization_CompareInfo_IsPrefix_String_String(info, S("pre"), S("prefix")));
    EXPECT_TRUE(CallVirtual_System_Globalization_CompareInfo_IsSuffix_String_String(info, S("suffix"), S("fix")));
    EXPECT_FALSE(CallVirtual_System_Globalization_CompareInfo_IsSuffix_String_String(info, S("suffix"), S("suf")));

    // Keys: each unit little-endian; lower-cased when case is ignored.
    System_Globalization_SortKey_t* upper =
        CallVirtual_System_Globalization_CompareInfo_GetSortKey_String_System_Globalization_CompareOptions(info,
                                                                                                           S("AB"), 1);
    // This key is made without options from text already in lower case, so it must equal the key
    // of "AB" made with case ignored.
    System_Globalization_SortKey_t* lower =
        CallVirtual_System_Globalization_CompareInfo_GetSortKey_String(info, S("ab"));
    ManagedArray* data = CallVirtual_System_Globalization_SortKey_get_KeyData(upper);
    // Two UTF-16 units of two bytes each make four bytes. This is an ASSERT because the lines
    // below read exactly four bytes from the array.
    ASSERT_EQ(data->length, 4u);
    const auto* bytes = static_cast<const uint8_t*>(ZentuArrayGetElementAddress(data, 1, 0));
    EXPECT_EQ((std::vector<uint8_t>(bytes, bytes + 4)), (std::vector<uint8_t>{'a', 0, 'b', 0}));
    // Only the key data is lower-cased; the key object still returns the text it was made from.
    EXPECT_EQ(Text(CallVirtual_System_Globalization_SortKey_get_OriginalString(upper)), "AB");
    EXPECT_EQ(Call_System_Globalization_SortKey_Compare_System_Globalization_SortKey_System_Globalization_SortKey(
                  upper, lower),
              0);
    System_Globalization_SortKey_t* longer =
        CallVirtual_System_Globalization_CompareInfo_GetSortKey_String(info, S("abc"));
    // The key of "ab" is a prefix of the key of "abc", and the shorter key sorts first.
    EXPECT_EQ(Call_System_Globalization_SortKey_Compare_System_Globalization_SortKey_System_Globalization_SortKey(
                  lower, longer),
              -1);
    // An identifier that matches no culture raises instead of falling back to some default.
    EXPECT_EQ(CaughtClass([] { Call_System_Globalization_CompareInfo_GetCompareInfo_Int32(0x1234); }),
              "ArgumentException");
}

} // namespace

} // namespace corlib_compare_info_tests

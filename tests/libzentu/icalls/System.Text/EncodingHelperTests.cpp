// The system character set as a code-page group, and its name when no group matches.
#include "libzentu/icalls/mscorlib/System.Text/EncodingHelper.h"
#include "tests/libzentu/icalls/IcallTestSupport.h"

namespace zentu::test::icalls
{
namespace
{

using EncodingHelper = zentu::icalls::mscorlib::System::Text::EncodingHelper;
using IcallEncodingTest = IcallTest;

TEST_F(IcallEncodingTest, CharsetNamesGiveTheirGroupOrTheirName)
{
    struct Case
    {
        const char* charset;
        int32_t codePage;
        const char* nameWhenAsked; // "<null>": no name comes back
    };
    const Case cases[] = {
        {"UTF-8", 3 | 0x10000000, "<null>"},
        {"utf_8", 3 | 0x10000000, "<null>"},
        {"Unicode-2-0-UTF-8", 3 | 0x10000000, "<null>"},
        {"ANSI_X3.4-1968", 1, "<null>"},
        {"US-ASCII", 1, "<null>"},
        {"UTF-7", 2, "<null>"},
        {"UTF-16", 4, "<null>"},
        {"UTF-16LE", -1, "UTF-16LE"}, // the table's upper-case entry never matches
        {"UTF-16BE", 5, "<null>"},
        {"ISO-8859-1", 6, "<null>"},
        {"ISO-8859-2", -1, "ISO-8859-2"},
        {"x-utf-8-like", -1, "x-utf-8-like"}, // holds "utf_8" but names no group: stays -1
        {"", -1, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.charset);
        int32_t codePage = 1;
        EXPECT_EQ(Text(EncodingHelper::CodePageQuery(c.charset, &codePage)), c.nameWhenAsked);
        EXPECT_EQ(codePage, c.codePage);
        codePage = 0;
        EXPECT_EQ(EncodingHelper::CodePageQuery(c.charset, &codePage), nullptr) << "the name was not asked for";
        EXPECT_EQ(codePage, c.codePage);
    }
}

TEST_F(IcallEncodingTest, TheSystemCharsetIsUtf8)
{
    int32_t codePage = 1;
    EXPECT_EQ(EncodingHelper::InternalCodePage(&codePage), nullptr);
    EXPECT_EQ(codePage, 3 | 0x10000000);
}

} // namespace
} // namespace zentu::test::icalls

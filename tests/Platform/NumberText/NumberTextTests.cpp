// Numbers in the C form under a comma-decimal process locale: reading, bounded and stream formatting,
// the scope for the other C library calls, and the calling thread's locale afterwards.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Platform/NumberText/NumberText.h"
#include "tests/support/CommaDecimalLocale.h"

TEST(NumberText, ReadsTheCFormUnderACommaDecimalLocale)
{
    CommaDecimalLocale locale;
    ASSERT_TRUE(locale.Active());
    struct Case
    {
        const char* text;
        double value;
        size_t read;
    };
    const Case cases[] = {
        {"0.25", 0.25, 4},   {" -1.5e3x", -1500.0, 7}, {"0x1.8p1", 3.0, 7},
        {"2,5", 2.0, 1},     {"+.5", 0.5, 3},          {"abc", 0.0, 0},
    };
    for (const Case& c : cases)
    {
        char* end = nullptr;
        EXPECT_EQ(CLocaleStrtod(c.text, &end), c.value) << c.text;
        EXPECT_EQ(static_cast<size_t>(end - c.text), c.read) << c.text;
    }
}

TEST(NumberText, FormatsTheCFormAndLeavesTheThreadsLocaleAsItWas)
{
    CommaDecimalLocale locale;
    ASSERT_TRUE(locale.Active());
    char text[64];
    EXPECT_EQ(CLocaleSnprintf(text, sizeof text, "%.2f|%g|%.17g|%a", 2.5, 0.125, 0.1, 3.0), 39);
    EXPECT_STREQ(text, "2.50|0.125|0.10000000000000001|0x1.8p+1");
    // A result longer than the buffer is cut, and the length it would have had is returned.
    EXPECT_EQ(CLocaleSnprintf(text, 4, "%.3f", 1.25), 5);
    EXPECT_STREQ(text, "1.2");

    char* stream = nullptr;
    size_t size = 0;
    FILE* file = open_memstream(&stream, &size);
    ASSERT_NE(file, nullptr);
    auto print = [file](const char* format, ...) {
        va_list args;
        va_start(args, format);
        const int written = CLocaleVfprintf(file, format, args);
        va_end(args);
        return written;
    };
    EXPECT_EQ(print("%.1f ms", 0.5), 6);
    std::fclose(file);
    EXPECT_EQ(std::string(stream, size), "0.5 ms");
    std::free(stream);

    // The process locale is still the comma one outside these calls.
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    EXPECT_STREQ(text, "1,5");
}

TEST(NumberText, AScopeGivesTheOtherCallsTheCFormUntilItEnds)
{
    CommaDecimalLocale locale;
    ASSERT_TRUE(locale.Active());
    float width = 0, scale = 0;
    char text[16];
    {
        CLocaleScope outer;
        {
            CLocaleScope inner;
            ASSERT_EQ(std::sscanf("40.5x1.5", "%fx%f", &width, &scale), 2);
        }
        // The inner scope puts back the outer one's C locale, not the process's.
        std::snprintf(text, sizeof text, "%.2f", 0.75);
        EXPECT_STREQ(text, "0.75");
    }
    EXPECT_EQ(width, 40.5f);
    EXPECT_EQ(scale, 1.5f);
    std::snprintf(text, sizeof text, "%.2f", 0.75);
    EXPECT_STREQ(text, "0,75");
}

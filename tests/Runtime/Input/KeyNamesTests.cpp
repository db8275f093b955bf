// Key-name tables: both directions, the joystick formats and the codes without names.
#include <gtest/gtest.h>

#include "Runtime/Input/KeyNames.h"

namespace
{
class KeyNamesTest : public ::testing::Test
{
protected:
    void SetUp() override { BuildKeyNameTables(); }
};

TEST_F(KeyNamesTest, NamesToCodes)
{
    const struct
    {
        const char* name;
        int code;
    } kCases[] = {{"joystick button 0", 330},
                  {"joystick 2 button 3", 373},
                  {"mouse 1", 324},
                  {"left cmd", 310},
                  {"joystick 1 button 0", 350},
                  {"joystick 11 button 19", 569},
                  {"joystick button 19", 349},
                  {"backspace", 8},
                  {"space", 32},
                  {"a", 97},
                  {"z", 122},
                  {"world 0", 160},
                  {"world 95", 255},
                  {"[0]", 256},
                  {"[+]", 270},
                  {"page down", 281},
                  {"f1", 282},
                  {"f15", 296},
                  {"numlock", 300},
                  {"undo", 322},
                  {"mouse 6", 329},
                  {"delete", 127},
                  {"enter", 271},
                  {"joystick 12 button 0", 0},
                  {"", 0},
                  {"Space", 0},
                  {"space ", 0},
                  {"%", 0}};
    for (const auto& c : kCases)
        EXPECT_EQ(KeyCodeFromName(c.name), c.code) << c.name;
}

TEST_F(KeyNamesTest, CodesToNames)
{
    EXPECT_EQ(KeyCodeName(37), "");
    EXPECT_EQ(KeyCodeName(65), "");
    EXPECT_EQ(KeyCodeName(0), "");
    EXPECT_EQ(KeyCodeName(570), "");
    EXPECT_EQ(KeyCodeName(92), "\\");
    EXPECT_EQ(KeyCodeName(34), "\"");
    EXPECT_EQ(KeyCodeName(350), "joystick 1 button 0");
    EXPECT_EQ(KeyCodeName(569), "joystick 11 button 19");
}

// 238 fixed names and 240 joystick names; every named code maps back to itself.
TEST_F(KeyNamesTest, TableHas478UniqueEntries)
{
    int named = 0;
    for (int code = -5; code < 600; ++code)
    {
        const std::string name = KeyCodeName(code);
        if (name.empty())
            continue;
        ++named;
        EXPECT_EQ(KeyCodeFromName(name), code) << name;
    }
    EXPECT_EQ(named, 478);
    for (int code : {1, 7, 10, 11, 14, 18, 20, 26, 28, 31, 90, 123, 126, 128, 159, 297, 299})
        EXPECT_EQ(KeyCodeName(code), "") << code;
}

TEST_F(KeyNamesTest, SecondBuildKeepsTables)
{
    BuildKeyNameTables();
    EXPECT_EQ(KeyCodeFromName("escape"), 27);
}
}

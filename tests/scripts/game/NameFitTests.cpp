// The menus' entry names (scripts/game/menus/NameFit.h) on the test bitmap font (16 units a line, 'a' 10
// wide, a space 5, no glyph for '.', so the cut mark takes no width): a name that fits shrunk to a readable
// size stays whole, one that fits nowhere at that size is cut to the longest head that does, a second line
// keeps a name whole that one line would cut.
#include <string>

#include "UITextFixture.h"
#include "scripts/game/menus/NameFit.h"

namespace name_fit_tests
{
using namespace ui_test;

using NameFitTest = UITextTestBase;

TEST_F(NameFitTest, NamesShrinkToAReadableSizeAndAreCutPastIt)
{
    // The label's sizes step down by 2 from 16: scales 14/16, 12/16, 10/16 (the last above the least, 0.55),
    // then 8/16, below it.
    struct Case
    {
        const char* what;
        const char* name;
        int32_t width, height, lines;
        const char* shown;
        float scale;
    };
    const Case cases[] = {
        // 30 wide: fits as it is.
        {"a short name", "aaa", 60, 16, 1, "aaa", 1.0f},
        // 85 wide: 74.4 at 14, 63.75 at 12, 53.1 at 10 fits 60.
        {"shrunk to the least readable size", "aaaa aaaa", 60, 16, 1, "aaaa aaaa", 10.0f / 16.0f},
        // 140 wide: 87.5 at 10 does not fit 60; the head of nine letters (90) does (56.25), of ten (100,
        // 62.5) not.
        {"cut past it", "aaaaaaaaaaaaaa", 60, 16, 1, "aaaaaaaaa...", 10.0f / 16.0f},
        // 140 wide as well: the head "aaaa aaaa " (95) fits at 10 (59.4), "aaaa aaaa a" (100) not; the space
        // at the cut is dropped, the mark follows the word.
        {"the cut's trailing space dropped", "aaaa aaaa aaaa", 60, 16, 1, "aaaa aaaa...", 10.0f / 16.0f},
        // The same name with two lines of 32 units: at 10 "aaaa aaaa" (53.1) and "aaaa" (25) on two lines of 10.
        {"kept whole on two lines", "aaaa aaaa aaaa", 60, 32, 2, "aaaa aaaa aaaa", 10.0f / 16.0f},
    };
    for (const Case& c : cases)
    {
        Game_UILabel_t* label = NewNameLabel(c.width, c.height, c.lines);
        game::menus::SetNameText(label, Str(c.name));
        EXPECT_EQ(Plain(Call_Game_UILabel_get_text(label)), c.shown) << c.what;
        (void)Call_Game_UILabel_get_wrappedText(label);
        EXPECT_FLOAT_EQ(label->shrinkScale, c.scale) << c.what;
    }
}

// A word wider than the label's line, standing for a long German compound ("Gletscherkreuzung", one word of
// seventeen letters): the label's own layout would print it at full size, broken inside its letters over
// its two lines. The name keeps its words whole: a word shrinks onto one line down to the readable size,
// past it is cut; a line may end after a hyphen within a word.
TEST_F(NameFitTest, WordsAreNeverBrokenInsideTheirLetters)
{
    struct Case
    {
        const char* what;
        const char* name;
        const char* shown;
        float scale;
        int32_t lines;
    };
    // Each label 60 x 32 of two lines of 16 units.
    const Case cases[] = {
        // 70 wide: 61.25 at 14 does not fit 60 on one line, 52.5 at 12 does.
        {"one long word shrunk onto one line", "aaaaaaa", "aaaaaaa", 12.0f / 16.0f, 1},
        // 170 wide (the compound's seventeen letters): 106.25 at 10 does not fit; the head of nine letters
        // (90: 56.25 at 10) does, of ten (62.5) not.
        {"a compound past the least size cut", "aaaaaaaaaaaaaaaaa", "aaaaaaaaa...", 10.0f / 16.0f, 1},
        // 90 wide: "aaaa-" (50) on the first line and "aaaa" (40) on the second at full size.
        {"a hyphenated word broken after its hyphen", "aaaa-aaaa", "aaaa-\naaaa", 1.0f, 0},
        // 95 wide: the first word (70) fits no line at full size; it does at 12 (52.5), the second (15)
        // on the second line, broken there by hand, the label's lines as many as its box holds.
        {"a long first word of two", "aaaaaaa aa", "aaaaaaa\naa", 12.0f / 16.0f, 0},
        // 195 wide: on one line at 10 the head of nine ("aaaa-aaaa", 56.25) is kept; broken after the hyphen,
        // "aaaa-" over the rest's head of nine letters at 10 (56.25; ten are 62.5) keeps fourteen.
        {"a first line whole over a cut second", "aaaa-aaaaaaaaaaaa aa", "aaaa-\naaaaaaaaa...", 10.0f / 16.0f, 0},
        // Words that fit a line wrap as the label lays them out.
        {"short words on two lines", "aaaa aaaa", "aaaa aaaa", 1.0f, 2},
    };
    for (const Case& c : cases)
    {
        Game_UILabel_t* label = NewNameLabel(60, 32, 2);
        game::menus::SetNameText(label, Str(c.name));
        EXPECT_EQ(Plain(Call_Game_UILabel_get_text(label)), c.shown) << c.what;
        EXPECT_FLOAT_EQ(PrintedScaleOf(label), c.scale) << c.what;
        EXPECT_EQ(label->lineLimitField, c.lines) << c.what;
        EXPECT_EQ(label->widthField, 60) << c.what;
        EXPECT_EQ(label->heightField, 32) << c.what;
        EXPECT_TRUE(game::menus::PrintedInWholeWords(label)) << c.what;
    }
    // A box 30 high holds one line of 16 and two of 14 or less (as an entry's name box): at 14 the label's
    // own layout breaks the first word (61.25 wide) over the two lines; broken by hand the name shrinks
    // until both lines fit (12), not ending after its first line at a larger size.
    Game_UILabel_t* low = NewNameLabel(60, 30, 2);
    game::menus::SetNameText(low, Str("aaaaaaa aa"));
    EXPECT_EQ(Plain(Call_Game_UILabel_get_text(low)), "aaaaaaa\naa");
    EXPECT_FLOAT_EQ(PrintedScaleOf(low), 12.0f / 16.0f);
    EXPECT_EQ(Plain(Call_Game_UILabel_get_wrappedText(low)), "aaaaaaa\naa");
    // The check itself: the label's own layout of the long word breaks it.
    Game_UILabel_t* label = NewNameLabel(60, 32, 2);
    Call_Game_UILabel_set_text_String(label, Str("aaaaaaa"));
    EXPECT_FALSE(game::menus::PrintedInWholeWords(label));
    EXPECT_FLOAT_EQ(PrintedScaleOf(label), 1.0f);
}

// A name set again on an entry that once showed a cut one (a list entry filled anew) is judged afresh.
TEST_F(NameFitTest, ALabelReusedForAShorterNameShowsItWhole)
{
    Game_UILabel_t* label = NewNameLabel(60, 16, 1);
    game::menus::SetNameText(label, Str("aaaa aaaa aaaa"));
    ASSERT_EQ(Plain(Call_Game_UILabel_get_text(label)), "aaaa aaaa...");
    game::menus::SetNameText(label, Str("aaaa"));
    EXPECT_EQ(Plain(Call_Game_UILabel_get_text(label)), "aaaa");
    (void)Call_Game_UILabel_get_wrappedText(label);
    EXPECT_FLOAT_EQ(label->shrinkScale, 1.0f);
}

} // namespace name_fit_tests

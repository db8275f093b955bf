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

class NameFitTest : public UITextTestBase
{
protected:
    Game_UILabel_t* NewNameLabel(int32_t width, int32_t height, int32_t lines)
    {
        auto* label = Add<Game_UILabel_t>(Child(nullptr), "UILabel");
        label->widthField = width;
        label->heightField = height;
        label->overflowMethodField = 0; // shrinks its text to fit
        label->effectiveAlpha = 1.0f;
        Call_Game_UILabel_set_bitmapFont_Game_UIFont(label, NewTestFont());
        Call_Game_UILabel_set_lineLimit_Int32(label, lines);
        return label;
    }
};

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

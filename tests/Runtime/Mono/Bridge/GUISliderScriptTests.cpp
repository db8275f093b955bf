// The value controls of the script GUI under scripted input: sliders dragged and paged through their
// trough (with the repeat delay of a held press), scrollbars stepped by their end buttons, scroll views
// clipping and scrolled by the wheel, and the layout scroll view; every value worked out by hand from the
// rectangles and styles the test sets.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScriptFixtures.gen.h"
#include "VornaEngine.gen.h"
#include "libzentu/vm/Api.h"
#include "scripts/engine/IMGUI/GUISupport.h"
#include "tests/Runtime/Mono/Bridge/GUIScriptFixture.h"

namespace guislider
{
using guiscript::Mouse;

GUIEvent Wheel(float x, float y, float dx, float dy)
{
    GUIEvent event = Mouse(6, x, y);
    event.delta = Vector2f(dx, dy);
    return event;
}

// The GUI's clock for these tests, in DateTime ticks (100 ns): a held press repeats by it.
int64_t& VirtualTicks()
{
    static int64_t ticks = 0;
    return ticks;
}

class GUISliderTest : public guiscript::GUIScriptTest
{
protected:
    // The GUI's clock this many milliseconds after the test began.
    static void At(int64_t milliseconds) { VirtualTicks() = kStart + milliseconds * 10000; }
    static constexpr int64_t kStart = 638000000000000000; // a day in 2022
    void TearDown() override
    {
        SetGuiClockForTesting(nullptr);
        GUIScriptTest::TearDown();
    }
    void SetUp() override
    {
        At(0);
        SetGuiClockForTesting([] { return VirtualTicks(); });
        GUIScriptTest::SetUp();
        // The skin's parts: a slider thumb 10 wide, scrollbar end buttons 20 wide (the thumbs and troughs
        // keep no padding), and scroll-view bars 15 thick.
        VornaEngine_GUISkin_t* skin = Call_VornaEngine_GUIUtility_GetDefaultSkin();
        ASSERT_NE(skin, nullptr);
        auto fixedWidth = [](VornaEngine_GUIStyle_t* style, float width) { Call_VornaEngine_GUIStyle_set_fixedWidth_Single(style, width); };
        auto fixedHeight = [](VornaEngine_GUIStyle_t* style, float height) { Call_VornaEngine_GUIStyle_set_fixedHeight_Single(style, height); };
        fixedWidth(Call_VornaEngine_GUISkin_get_horizontalSliderThumb(skin), 10);
        fixedWidth(Call_VornaEngine_GUISkin_get_horizontalScrollbarLeftButton(skin), 20);
        fixedWidth(Call_VornaEngine_GUISkin_get_horizontalScrollbarRightButton(skin), 20);
        fixedHeight(Call_VornaEngine_GUISkin_get_horizontalScrollbar(skin), 15);
        fixedWidth(Call_VornaEngine_GUISkin_get_verticalScrollbar(skin), 15);
    }

    Scripts_GUISliderPanel_t* AddPanel()
    {
        MonoBehaviour* behaviour = AddScript(NewGameObject(), "GUISliderPanel");
        return behaviour != nullptr ? reinterpret_cast<Scripts_GUISliderPanel_t*>(behaviour->GetInstance()) : nullptr;
    }
};

TEST_F(GUISliderTest, SlidersFollowDragsAndPageThroughTheirTrough)
{
    Scripts_GUISliderPanel_t* panel = AddPanel();
    ASSERT_NE(panel, nullptr);
    // The slider at (10, 10, 210, 20) over 0..100 with size 10 and a 10-wide thumb: 200 pixels for 100
    // values, 2 pixels a value; the thumb of value v covers x 10 + 2v to 40 + 2v. Paging moves 0.9 x 10.
    struct Step
    {
        const char* what;
        GUIEvent event;
        float value;
    };
    const std::vector<Step> steps = {
        {"press on the thumb", Mouse(0, 25, 20), 0},
        {"drag right by 60 pixels", Mouse(3, 85, 20), 30},
        {"drag far beyond the end", Mouse(3, 400, 20), 90},
        {"drag back", Mouse(3, 85, 20), 30},
        {"release", Mouse(1, 85, 20), 30},
        {"a drag after the release", Mouse(3, 150, 20), 30},
        {"press in the trough after the thumb (70..100)", Mouse(0, 150, 20), 39},
        {"release there", Mouse(1, 150, 20), 39},
        {"press in the trough before the thumb (88..118)", Mouse(0, 20, 20), 30},
        {"release", Mouse(1, 20, 20), 30},
        {"press outside the slider", Mouse(0, 300, 20), 30},
        {"release outside", Mouse(1, 300, 20), 30},
    };
    for (const Step& step : steps)
    {
        Input(step.event);
        EXPECT_FLOAT_EQ(panel->sliderValue, step.value) << step.what;
    }
    Repaint();
    EXPECT_FLOAT_EQ(panel->sliderValue, 30) << "a repaint changes nothing once released";

    // The reversed slider (100 to 0): value 50 puts the thumb at x 90..120; a press beyond it lowers the
    // value by a page.
    EXPECT_FLOAT_EQ(panel->reverseValue, 50);
    Input(Mouse(0, 200, 80));
    EXPECT_FLOAT_EQ(panel->reverseValue, 41);
    Input(Mouse(1, 200, 80));
    Input(Mouse(0, 30, 80));
    EXPECT_FLOAT_EQ(panel->reverseValue, 50) << "before the thumb it pages the other way";
    Input(Mouse(1, 30, 80));
}

TEST_F(GUISliderTest, AHeldTroughPressRepeatsAfterItsDelayUntilTheThumbReachesThePointer)
{
    Scripts_GUISliderPanel_t* panel = AddPanel();
    ASSERT_NE(panel, nullptr);
    panel->sliderValue = 30;
    Input(Mouse(0, 150, 20));
    EXPECT_FLOAT_EQ(panel->sliderValue, 39) << "one page at once";
    Repaint();
    EXPECT_FLOAT_EQ(panel->sliderValue, 39) << "nothing more at once";
    At(249);
    Repaint();
    EXPECT_FLOAT_EQ(panel->sliderValue, 39) << "nor within the first 250 ms";
    At(300);
    Repaint();
    EXPECT_FLOAT_EQ(panel->sliderValue, 48) << "a page once the delay is over";
    At(329);
    Repaint();
    EXPECT_FLOAT_EQ(panel->sliderValue, 48) << "the next one 30 ms after it";
    At(350);
    Repaint();
    EXPECT_FLOAT_EQ(panel->sliderValue, 57) << "the thumb now covers 124..154";
    At(400);
    Repaint();
    At(450);
    Repaint();
    EXPECT_FLOAT_EQ(panel->sliderValue, 57) << "the thumb under the pointer ends the paging";
    Input(Mouse(1, 150, 20));
}

TEST_F(GUISliderTest, ScrollbarsStepByTheirEndButtonsAndPageAndDragBetweenThem)
{
    Scripts_GUISliderPanel_t* panel = AddPanel();
    ASSERT_NE(panel, nullptr);
    // The bar at (10, 40, 240, 20): buttons at x 10..30 and 230..250, the trough 30..230 for 0..100 with
    // size 10 (2 pixels a value, the thumb 20 wide at 30 + 2v).
    Input(Mouse(0, 240, 50));
    EXPECT_FLOAT_EQ(panel->barValue, 0) << "the press itself does not step";
    Repaint();
    EXPECT_FLOAT_EQ(panel->barValue, 10) << "the right button steps by 10 at once";
    Input(Mouse(1, 240, 50));
    EXPECT_FLOAT_EQ(panel->barValue, 10) << "the release within the repeat delay adds nothing";
    Input(Mouse(0, 240, 50));
    Repaint();
    EXPECT_FLOAT_EQ(panel->barValue, 20) << "a new press steps at once again";
    Input(Mouse(1, 240, 50));
    Input(Mouse(0, 15, 50));
    Repaint();
    EXPECT_FLOAT_EQ(panel->barValue, 10) << "the left button steps back";
    Input(Mouse(1, 15, 50));
    Input(Mouse(0, 20, 50));
    Repaint();
    Input(Mouse(1, 20, 50));
    Input(Mouse(0, 20, 50));
    Repaint();
    Input(Mouse(1, 20, 50));
    EXPECT_FLOAT_EQ(panel->barValue, 0) << "never below the left value";
    Input(Mouse(0, 150, 50));
    EXPECT_FLOAT_EQ(panel->barValue, 9) << "a press in the trough pages by 0.9 x size";
    Input(Mouse(1, 150, 50));
    // Value 9: the thumb covers 48..68.
    Input(Mouse(0, 58, 50));
    Input(Mouse(3, 98, 50));
    EXPECT_FLOAT_EQ(panel->barValue, 29) << "a drag of 40 pixels moves 20 values";
    Input(Mouse(3, 600, 50));
    EXPECT_FLOAT_EQ(panel->barValue, 90) << "at most the right value less the size";
    Input(Mouse(1, 600, 50));
}

TEST_F(GUISliderTest, ScrollViewsClipTheirContentAndFollowTheWheel)
{
    Scripts_GUISliderPanel_t* panel = AddPanel();
    ASSERT_NE(panel, nullptr);
    // The view at (10, 100, 100, 100) over 300 x 300 needs both bars (15 thick): 85 x 85 of content show.
    // The button at (20, 120) of the content is on the screen at (30, 220) until scrolled.
    TakeCalls();
    Click(40, 170);
    EXPECT_EQ(TakeCalls(), Calls{}) << "the button lies below the visible part";
    Input(Wheel(50, 150, 0, 3));
    Repaint();
    EXPECT_FLOAT_EQ(panel->scroll.y, 60) << "3 lines of the wheel are 60 pixels";
    EXPECT_FLOAT_EQ(panel->scroll.x, 0);
    TakeCalls();
    Click(40, 170);
    EXPECT_EQ(TakeCalls(), Calls{"inner click"}) << "scrolled by 60 the button lies at y 160..180";

    Input(Wheel(50, 150, 0, 30));
    Repaint();
    EXPECT_FLOAT_EQ(panel->scroll.y, 215) << "at most the content less the visible 85";
    Input(Wheel(50, 150, 0, -100));
    Repaint();
    EXPECT_FLOAT_EQ(panel->scroll.y, 0);
    Input(Wheel(300, 300, 0, 3));
    Repaint();
    EXPECT_FLOAT_EQ(panel->scroll.y, 0) << "the wheel outside the view does nothing";

    // The second view's 50 x 50 content fits its 100 x 100: the wheel leaves it at 0 rather than moving it
    // to the negative difference.
    Input(Wheel(250, 150, 2, 3));
    Repaint();
    EXPECT_FLOAT_EQ(panel->smallScroll.x, 0);
    EXPECT_FLOAT_EQ(panel->smallScroll.y, 0);

    // A scroll position of (10.5, 11.5) offsets the content by the rounded (-10, -12), halves to even:
    // the screen point (50, 150) is (50 - 10 + 10, 150 - 100 + 12) in the content.
    panel->scroll = VornaEngine_Vector2_t{10.5f, 11.5f};
    TakeCalls();
    Input(Mouse(3, 50, 150));
    EXPECT_EQ(TakeCalls(), Calls{"inner mouse 50 62"});
}

TEST_F(GUISliderTest, ALayoutScrollViewHandsItsContentSizeToTheScrollView)
{
    MonoBehaviour* behaviour = AddScript(NewGameObject(), "GUILayoutScrollPanel");
    ASSERT_NE(behaviour, nullptr);
    auto* panel = reinterpret_cast<Scripts_GUILayoutScrollPanel_t*>(behaviour->GetInstance());
    // The view is 200 x 300 at the origin; its 400-high content needs the vertical bar (15 wide), so the
    // stretching entry is 185 wide, placed from the content's own origin.
    Repaint();
    EXPECT_EQ(TakeCalls(), Calls{"rect 0 0 185 400"});
    Input(Wheel(100, 100, 0, 30));
    Repaint();
    EXPECT_FLOAT_EQ(panel->scroll.y, 100) << "the content rectangle is 400 high and 300 of it show";
    // The button follows the view at y 300.
    TakeCalls();
    Click(40, 310);
    Calls calls;
    for (const std::string& line : TakeCalls())
        if (line.rfind("rect ", 0) != 0)
            calls.push_back(line);
    EXPECT_EQ(calls, Calls{"S"});
}

} // namespace guislider

// The canvas scaler: the factors of each mode on given screens by a table, what it leaves unwritten, its
// nested canvases and the neutral values it restores.
#include <algorithm>
#include <cmath>

#include "Runtime/Mono/Bridge/PlayerScriptServices.h"
#include "tests/scripts/ui/UIScriptFixture.h"

namespace ui_canvas_scaler_tests
{
using namespace ui_test;
using ScalerRef = VornaEngine_UI_CanvasScaler_t;
using CanvasRef = VornaEngine_Canvas_t;

struct TestScreen
{
    static inline int width = 0, height = 0;
    static inline float dpi = 0;
    static const PlayerScriptServices& Services()
    {
        static const PlayerScriptServices table = {[] { return 0; }, [] { return width; }, [] { return height; }, [] { return dpi; }, [](int) {}};
        return table;
    }
};

class CanvasScalerTest : public UIScriptTest
{
protected:
    void SetUp() override
    {
        InstallPlayerScriptServicesTable(&TestScreen::Services());
        UIScriptTest::SetUp();
        canvasRect = &NewRect("canvas");
        Canvas& native = AddNative<Canvas>(*canvasRect->GetGameObjectPtr());
        native.SetRenderMode(0);  // screen-space overlay
        canvas = Wrap<CanvasRef>(&native);
    }
    void TearDown() override
    {
        UIScriptTest::TearDown();
        InstallPlayerScriptServicesTable(nullptr);
    }
    static void Screen(int w, int h, float dpi = 0)
    {
        TestScreen::width = w;
        TestScreen::height = h;
        TestScreen::dpi = dpi;
    }
    ScalerRef* AddScaler(RectTransform& on) { return Wrap<ScalerRef>(AddLibraryScript(*on.GetGameObjectPtr(), "CanvasScaler")); }
    float Scale() { return Call_VornaEngine_Canvas_get_scaleFactor(canvas); }
    float Reference() { return Call_VornaEngine_Canvas_get_referencePixelsPerUnit(canvas); }

    RectTransform* canvasRect = nullptr;
    CanvasRef* canvas = nullptr;
};

struct ScreenCase
{
    int width, height;
    int match;
    float weight;
    float scale;
};

// Reference 800 x 600. 1600 x 1200 doubles both axes: 2 whatever the match. 1600 x 600 doubles the width
// only: weight 0 follows it (2), weight 1 the height (1), 0.5 the log-average (2^0.5); a weight outside
// [0, 1] acts as its nearer end; expand takes the smaller ratio (1), shrink the larger (2); an unknown
// match gives 0 (the canvas floors it at 1e-4). 400 x 1200: ratios 0.5 and 2 cancel at weight 0.5.
TEST_F(CanvasScalerTest, ScalingWithTheScreenFollowsTheTable)
{
    const ScreenCase cases[] = {
        {1600, 1200, 0, 0, 2},    {1600, 1200, 0, 1, 2},      {1600, 1200, 1, 0, 2}, {1600, 1200, 2, 0, 2},
        {1600, 600, 0, 0, 2},     {1600, 600, 0, 1, 1},       {1600, 600, 0, 0.5f, std::sqrt(2.0f)},
        {1600, 600, 0, -3, 2},    {1600, 600, 0, 7, 1},       {1600, 600, 1, 0, 1},  {1600, 600, 2, 0, 2},
        {1600, 600, 9, 0, 0},     {400, 1200, 0, 0.5f, 1},    {400, 1200, 1, 0, 0.5f},
    };
    ScalerRef* scaler = AddScaler(*canvasRect);
    Call_VornaEngine_UI_CanvasScaler_set_scaleMode_VornaEngine_UI_CanvasScaleMode(scaler, 1);
    for (const ScreenCase& c : cases)
    {
        Screen(c.width, c.height);
        Call_VornaEngine_UI_CanvasScaler_set_screenMatch_VornaEngine_UI_ScreenMatch(scaler, c.match);
        Call_VornaEngine_UI_CanvasScaler_set_matchWeight_Single(scaler, c.weight);
        Frame();
        EXPECT_NEAR(scaler->m_LastScaleFactor, c.scale, 1e-5) << c.width << " x " << c.height << " match " << c.match << " weight " << c.weight;
        // The canvas keeps a factor of at least 1e-4.
        EXPECT_NEAR(Scale(), std::max(c.scale, 1e-4f), 1e-5) << c.width << " x " << c.height << " match " << c.match;
        EXPECT_EQ(Reference(), 100);
    }
}

struct PhysicalCase
{
    int unit;
    float dpi;
    float scale, reference;
};

// Points on a 326-DPI screen: 326 / 72 and 100 * 72 / 96 = 75; a screen reporting 0 DPI uses the
// fallback 96: 96 / 72. Inches: 326 and 100 / 96; centimetres 326 / 2.54 and 100 * 2.54 / 96; an
// unknown unit counts 1 per inch.
TEST_F(CanvasScalerTest, FixedPhysicalSizeFollowsTheScreensDensity)
{
    const PhysicalCase cases[] = {
        {3, 326, 326.0f / 72, 75},
        {3, 0, 96.0f / 72, 75},
        {2, 326, 326, 100.0f / 96},
        {0, 326, 326 / 2.54f, 100 * 2.54f / 96},
        {1, 326, 326 / 25.4f, 100 * 25.4f / 96},
        {4, 326, 326.0f / 6, 100.0f * 6 / 96},
        {8, 326, 326, 100.0f / 96},
    };
    ScalerRef* scaler = AddScaler(*canvasRect);
    Call_VornaEngine_UI_CanvasScaler_set_scaleMode_VornaEngine_UI_CanvasScaleMode(scaler, 2);
    for (const PhysicalCase& c : cases)
    {
        Screen(1024, 768, c.dpi);
        Call_VornaEngine_UI_CanvasScaler_set_physicalUnit_VornaEngine_UI_PhysicalUnit(scaler, c.unit);
        Frame();
        EXPECT_NEAR(Scale(), c.scale, 1e-4) << "unit " << c.unit << " dpi " << c.dpi;
        EXPECT_NEAR(Reference(), c.reference, 1e-4) << "unit " << c.unit << " dpi " << c.dpi;
    }
}

// The canvas's own values stay while the scaler computes exactly 1 and 100, the values it starts from.
TEST_F(CanvasScalerTest, ValuesEqualToTheLastWrittenOnesAreNotWritten)
{
    Call_VornaEngine_Canvas_set_scaleFactor_Single(canvas, 3);
    Call_VornaEngine_Canvas_set_referencePixelsPerUnit_Single(canvas, 50);
    ScalerRef* scaler = AddScaler(*canvasRect);
    Frame();
    EXPECT_EQ(Scale(), 3);
    EXPECT_EQ(Reference(), 50);
    // A new factor in the fixed-pixel mode reaches the canvas on the next frame.
    Call_VornaEngine_UI_CanvasScaler_set_scaleFactor_Single(scaler, 1.5f);
    EXPECT_EQ(Scale(), 3);
    Frame();
    EXPECT_EQ(Scale(), 1.5f);
    EXPECT_EQ(Reference(), 50);
    // Disabled, it returns the canvas to 1 (it wrote 1.5) and leaves the reference (it never wrote one).
    Call_VornaEngine_Behaviour_set_enabled_Boolean(scaler, false);
    EXPECT_EQ(Scale(), 1);
    EXPECT_EQ(Reference(), 50);
}

// A canvas below another is not a root canvas: its scaler never writes it.
TEST_F(CanvasScalerTest, ANestedCanvasIsLeftToItsRoot)
{
    RectTransform& inner = NewRect("inner", canvasRect);
    auto* nested = Wrap<CanvasRef>(&AddNative<Canvas>(*inner.GetGameObjectPtr()));
    ScalerRef* scaler = AddScaler(inner);
    Call_VornaEngine_UI_CanvasScaler_set_scaleFactor_Single(scaler, 4);
    Call_VornaEngine_UI_CanvasScaler_set_referencePixelsPerUnit_Single(scaler, 10);
    Frame();
    EXPECT_EQ(scaler->m_LastScaleFactor, 1);
    EXPECT_EQ(scaler->m_LastReferencePixelsPerUnit, 100);
    EXPECT_FALSE(Call_VornaEngine_Canvas_get_isRootCanvas(nested));
}

// In world space the factor is the dynamic pixels per unit whatever the mode.
TEST_F(CanvasScalerTest, AWorldSpaceCanvasTakesTheDynamicPixelsPerUnit)
{
    static_cast<Canvas*>(PPtrBase::Dereference(canvas->instanceId))->SetRenderMode(2);
    ScalerRef* scaler = AddScaler(*canvasRect);
    Call_VornaEngine_UI_CanvasScaler_set_scaleFactor_Single(scaler, 5);
    Call_VornaEngine_UI_CanvasScaler_set_dynamicPixelsPerUnit_Single(scaler, 3);
    Call_VornaEngine_UI_CanvasScaler_set_referencePixelsPerUnit_Single(scaler, 64);
    Frame();
    EXPECT_EQ(Scale(), 3);
    EXPECT_EQ(Reference(), 64);
}

TEST_F(CanvasScalerTest, ThePropertiesStartAtTheirDefaults)
{
    ScalerRef* scaler = AddScaler(*canvasRect);
    EXPECT_EQ(Call_VornaEngine_UI_CanvasScaler_get_scaleMode(scaler), 0);
    EXPECT_EQ(Call_VornaEngine_UI_CanvasScaler_get_referenceResolution(scaler).x, 800);
    EXPECT_EQ(Call_VornaEngine_UI_CanvasScaler_get_referenceResolution(scaler).y, 600);
    EXPECT_EQ(Call_VornaEngine_UI_CanvasScaler_get_physicalUnit(scaler), 3);
    EXPECT_EQ(Call_VornaEngine_UI_CanvasScaler_get_fallbackScreenDpi(scaler), 96);
    EXPECT_EQ(Call_VornaEngine_UI_CanvasScaler_get_defaultSpriteDpi(scaler), 96);
    EXPECT_EQ(Call_VornaEngine_UI_CanvasScaler_get_dynamicPixelsPerUnit(scaler), 1);
    EXPECT_EQ(Call_VornaEngine_UI_CanvasScaler_get_referencePixelsPerUnit(scaler), 100);
}
} // namespace ui_canvas_scaler_tests

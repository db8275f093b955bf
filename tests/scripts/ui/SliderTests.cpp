// The slider: clamping and whole numbers, the fill and handle anchors for each direction, a filled fill
// image, pressing on the track and in the handle, dragging, navigation moves and the range setters.
#include "tests/scripts/ui/ControlFixture.h"

namespace ui_slider_tests
{
using namespace ui_event_test;
using SliderRef = VornaEngine_UI_Slider_t;

class SliderTest : public UIControlTest
{
protected:
    // A 200 x 20 slider centred on the canvas origin; its handle area and fill area are its size, the
    // handle 20 wide, the fill spanning its anchors.
    void SetUp() override
    {
        UIControlTest::SetUp();
        RectTransform& own = Place("slider", 0, 0, 200, 20);
        fillArea = &Place("fill area", 0, 0, 200, 20, &own);
        fill = &Place("fill", 0, 0, 0, 0, fillArea);
        handleArea = &Place("handle area", 0, 0, 200, 20, &own);
        handle = &Place("handle", 0, 0, 20, 0, handleArea);
        slider = AddControl<SliderRef>(own, "Slider");
        ListenToNumber(slider->m_OnValueChanged, "s");
        Call_VornaEngine_UI_Slider_set_fillRect_VornaEngine_RectTransform(slider, R(*fill));
        Call_VornaEngine_UI_Slider_set_handleRect_VornaEngine_RectTransform(slider, R(*handle));
        Frame();
        TakeCalls();
    }
    float Value() { return Call_VornaEngine_UI_Slider_get_value(slider); }
    void Set(float v) { Call_VornaEngine_UI_Slider_set_value_Single(slider, v); }

    SliderRef* slider = nullptr;
    RectTransform* fillArea = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handleArea = nullptr;
    RectTransform* handle = nullptr;
};

// Values are clamped to the range and, with whole numbers, rounded half to even; the same value again
// raises nothing; a raised minimum moves the value up with one event.
TEST_F(SliderTest, ClampingWholeNumbersAndTheRange)
{
    Call_VornaEngine_UI_Slider_set_wholeNumbers_Boolean(slider, true);
    Call_VornaEngine_UI_Slider_set_maxValue_Single(slider, 10);
    EXPECT_EQ(TakeCalls(), Calls{});
    Set(2.5f);
    Set(3.5f);
    Set(12);
    Set(10);
    EXPECT_EQ(TakeCalls(), (Calls{"s:2", "s:4", "s:10"}));
    Call_VornaEngine_UI_Slider_set_wholeNumbers_Boolean(slider, false);
    Call_VornaEngine_UI_Slider_set_maxValue_Single(slider, 1);
    Set(0.3f);
    TakeCalls();
    Call_VornaEngine_UI_Slider_set_minValue_Single(slider, 0.5f);
    EXPECT_EQ(TakeCalls(), Calls{"s:0.5"});
    EXPECT_EQ(Value(), 0.5f);
    // An empty range reads 0 and shows an empty fill.
    Call_VornaEngine_UI_Slider_set_maxValue_Single(slider, 0.5f);
    EXPECT_EQ(Call_VornaEngine_UI_Slider_get_normalizedValue(slider), 0.0f);
    EXPECT_EQ(Anchors(R(*fill)), "0 0 - 0 1");
}

// At a quarter of the range: the fill and handle anchors per direction.
TEST_F(SliderTest, TheAnchorsShowTheValueInEachDirection)
{
    struct Case
    {
        int direction;
        const char* fill;
        const char* handle;
    };
    const Case cases[] = {
        {0, "0 0 - 0.25 1", "0.25 0 - 0.25 1"},
        {1, "0.75 0 - 1 1", "0.75 0 - 0.75 1"},
        {2, "0 0 - 1 0.25", "0 0.25 - 1 0.25"},
        {3, "0 0.75 - 1 1", "0 0.75 - 1 0.75"},
    };
    Call_VornaEngine_UI_Slider_set_minValue_Single(slider, 2);
    Call_VornaEngine_UI_Slider_set_maxValue_Single(slider, 6);
    Set(3);
    for (const Case& c : cases)
    {
        Call_VornaEngine_UI_Slider_set_direction_VornaEngine_UI_Slider_SliderDirection(slider, c.direction);
        EXPECT_EQ(Anchors(R(*fill)), c.fill) << c.direction;
        EXPECT_EQ(Anchors(R(*handle)), c.handle) << c.direction;
    }
}

// A filled image on the fill shows the value by its fill amount; its rectangle keeps the full area.
TEST_F(SliderTest, AFilledFillImageShowsTheValueByItsAmount)
{
    AddNative<CanvasRenderer>(*fill->GetGameObjectPtr());
    auto* image = ui_test::Wrap<VornaEngine_UI_Image_t>(AddLibraryScript(*fill->GetGameObjectPtr(), "Image"));
    Call_VornaEngine_UI_Image_set_type_VornaEngine_UI_ImageType(image, 3);
    Call_VornaEngine_Behaviour_set_enabled_Boolean(slider, false);
    Call_VornaEngine_Behaviour_set_enabled_Boolean(slider, true);
    Set(0.4f);
    EXPECT_EQ(Call_VornaEngine_UI_Image_get_fillAmount(image), 0.4f);
    EXPECT_EQ(Anchors(R(*fill)), "0 0 - 1 1");
}

// The area runs from x -100 to 100 on screen. At 0.5 the handle spans -10..10: a press at -50 is on the
// track and sets (-50 + 100) / 200 = 0.25 at once. The handle then spans -60..-40; a press at -45 grabs
// it 5 right of its centre and keeps the value; a drag to -5 gives (95 - 5) / 200 = 0.45.
TEST_F(SliderTest, PressingOnTheTrackJumpsAndDraggingTheHandleKeepsTheGrabPoint)
{
    Set(0.5f);
    TakeCalls();
    Call_VornaEngine_UI_Slider_OnPointerDown_VornaEngine_EventSystems_PointerEventData(slider, PointerAt(-50, 0, 1));
    EXPECT_EQ(TakeCalls(), Calls{});
    Call_VornaEngine_UI_Slider_OnPointerDown_VornaEngine_EventSystems_PointerEventData(slider, PointerAt(-50, 0));
    EXPECT_EQ(TakeCalls(), Calls{"s:0.25"});
    Call_VornaEngine_UI_Slider_OnPointerDown_VornaEngine_EventSystems_PointerEventData(slider, PointerAt(-45, 3));
    EXPECT_EQ(TakeCalls(), Calls{});
    EXPECT_EQ(slider->m_DragOffset.x, 5.0f);
    Call_VornaEngine_UI_Slider_OnDrag_VornaEngine_EventSystems_PointerEventData(slider, PointerAt(-5, 30));
    EXPECT_EQ(TakeCalls(), Calls{"s:0.45"});
    // Far past the end: clamped to 1.
    Call_VornaEngine_UI_Slider_OnDrag_VornaEngine_EventSystems_PointerEventData(slider, PointerAt(400, 0));
    EXPECT_EQ(TakeCalls(), Calls{"s:1"});
    PointerRecord* record = PointerAt(0, 0);
    record->m_UseDragThreshold = true;
    Call_VornaEngine_UI_Slider_OnInitializePotentialDrag_VornaEngine_EventSystems_PointerEventData(slider, record);
    EXPECT_FALSE(record->m_UseDragThreshold);
}

// Automatic navigation: left and right step by a tenth of the range (by 1 with whole numbers), up moves
// the selection to the control above. Horizontal navigation: left goes to the control on the left.
TEST_F(SliderTest, NavigationMovesAlongTheAxisChangeTheValue)
{
    RectTransform& above = Place("above", 0, 80, 50, 20);
    AddControl<VornaEngine_UI_Selectable_t>(above, "Selectable");
    RectTransform& left = Place("left", -300, 0, 50, 20);
    AddControl<VornaEngine_UI_Selectable_t>(left, "Selectable");
    Set(0.5f);
    TakeCalls();
    Call_VornaEngine_UI_Slider_OnMove_VornaEngine_EventSystems_AxisEventData(slider, Move(0));
    Call_VornaEngine_UI_Slider_OnMove_VornaEngine_EventSystems_AxisEventData(slider, Move(2));
    Call_VornaEngine_UI_Slider_OnMove_VornaEngine_EventSystems_AxisEventData(slider, Move(3));
    EXPECT_EQ(TakeCalls(), (Calls{"s:0.4", "s:0.5"}));
    Call_VornaEngine_UI_Slider_OnMove_VornaEngine_EventSystems_AxisEventData(slider, Move(1));
    EXPECT_EQ(Call_VornaEngine_EventSystems_EventSystem_get_currentSelectedGameObject(system), Go(above));
    VornaEngine_UI_Navigation_t navigation = Call_VornaEngine_UI_Selectable_get_navigation(slider);
    navigation.m_Mode = 1;
    Call_VornaEngine_UI_Selectable_set_navigation_VornaEngine_UI_Navigation(slider, navigation);
    Call_VornaEngine_UI_Slider_OnMove_VornaEngine_EventSystems_AxisEventData(slider, Move(0));
    EXPECT_EQ(Call_VornaEngine_EventSystems_EventSystem_get_currentSelectedGameObject(system), Go(left));
    EXPECT_EQ(TakeCalls(), Calls{});
    Call_VornaEngine_UI_Slider_set_wholeNumbers_Boolean(slider, true);
    Call_VornaEngine_UI_Slider_set_maxValue_Single(slider, 10);
    Set(4);
    TakeCalls();
    Call_VornaEngine_UI_Slider_OnMove_VornaEngine_EventSystems_AxisEventData(slider, Move(2));
    EXPECT_EQ(TakeCalls(), Calls{"s:5"});
}

} // namespace ui_slider_tests

// The progress bar family (values, steps, fill areas, thumbs, keys, the slider under touches, the scroll
// bar's handle), the grid and the table by tables of cell sizes with sorting and hidden children, drag and
// drop between two containers under touches, dragging and resizing objects, and the tweens' table refresh.
#include <string>
#include <vector>

#include "UIScrollFixture.h"

namespace ui_layout_tests
{
using namespace ui_scroll_test;
using Bar = Game_ProgressBar_t;
using GO = VornaEngine_GameObject_t;

// A touch at (kCx + x, kCy + y) lands on world point (x, y), so an object at the origin is hit at
// (kCx, kCy) and the offsets in the touch calls read as world units.
constexpr float kCx = 512, kCy = 384;
// The smallest int32 value, which an item's touchId holds while no drag is running. It is written
// as a subtraction because 2147483648 on its own does not fit in an int.
constexpr int32_t kIdle = -2147483647 - 1;

// The fixture keeps only the latest bar's object and fill widget, and Area() reads that fill. A
// test that builds its bar without NewBar has to set m_Fill itself before calling Area().
class UIBarTest : public UIScrollTest
{
protected:
    // A bar on an object at the origin whose fill widget is a 200 x 20 quad centred on it.
    template <typename T>
    T* NewBar(const char* className, int32_t direction = 0)
    {
        m_BarObject = &UIChild();
        T* bar = Add<T>(*m_BarObject, className);
        // Directions 0 and 1 run along x, 2 and 3 along y. The quad's long side is turned to
        // match, so the same 200-long arithmetic holds for every direction.
        m_Fill = NewQuad(*m_BarObject, m_Material, 2, V3{0, 0, 0}, direction < 2 ? 200 : 20, direction < 2 ? 20 : 200);
        Call_Game_ProgressBar_set_fillWidget_Game_Widget(bar, m_Fill);
        Call_Game_ProgressBar_set_fillDirection_Game_ProgressBar_FillDirection(bar, direction);
        return bar;
    }
    // The area is in fractions of the widget: x and y are the left and bottom edges, z and w the
    // right and top ones. {0, 0, 0.25, 1} is the left quarter at full height.
    V4 Area() { return Call_Game_Widget_get_drawArea(m_Fill); }
    GameObject* m_BarObject = nullptr;
    QuadRef m_Fill = nullptr;
};

// The edges come out of float arithmetic, so they are compared within 1e-5 and not exactly; the
// text tells which case failed.
void ExpectArea(V4 a, V4 e, const std::string& what)
{
    EXPECT_NEAR(a.x, e.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, e.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, e.z, 1e-5f) << what;
    EXPECT_NEAR(a.w, e.w, 1e-5f) << what;
}

TEST_F(UIBarTest, ValuesSnapToStepsClampAndNotifyOnlyOnChange)
{
    Bar* bar = NewBar<Bar>("ProgressBar");
    Counter* counter = New_Game_UICallbackCounter();
    Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Handler(
        bar->onChange, Call_Game_UICallbackCounter_MakeHandler(counter));
    // Five steps leave four intervals, so the readable values are 0, 0.25, 0.5, 0.75 and 1. For
    // example 0.625 x 4 = 2.5 rounds to 2 and reads 0.5, while 0.375 x 4 = 1.5 also rounds to 2
    // and reads 0.5.
    bar->stepCount = 5;
    struct Case
    {
        float stored;
        float read;
    };
    // (stored x 4) rounded, halves to even, over 4.
    for (Case c : {Case{0.6f, 0.5f}, Case{0.625f, 0.5f}, Case{0.375f, 0.5f}, Case{0.9f, 1.0f}, Case{0.1f, 0.0f}})
    {
        // Writing the field goes round the setter, so nothing is clamped and nobody is notified.
        // The rounding is done by the getter as it reads.
        bar->storedValue = c.stored;
        EXPECT_FLOAT_EQ(Call_Game_ProgressBar_get_value(bar), c.read) << c.stored;
    }
    // The field still holds 0.1 from the last case, so 1.5 clamped to 1 is a real change and gives
    // the one notification counted below. A start value of 1 would make this set silent.
    bar->stepCount = 0;
    Call_Game_ProgressBar_set_value_Single(bar, 1.5f);
    EXPECT_EQ(bar->storedValue, 1.0f);
    const int32_t after = counter->count;
    EXPECT_EQ(after, 1);
    Call_Game_ProgressBar_set_value_Single(bar, 3.0f);
    EXPECT_EQ(counter->count, after) << "the same clamped value again";
    // Clamped to 0, which differs from the stored 1, so the change list runs exactly once more.
    Call_Game_ProgressBar_set_value_Single(bar, -1.0f);
    EXPECT_EQ(bar->storedValue, 0.0f);
    EXPECT_EQ(counter->count, after + 1);
    EXPECT_EQ(Statics_Game_ProgressBar()->current, nullptr) << "cleared after the change list";

    // Validation holds the step count within 0 to 20: 25 comes down to 20 and -3 comes up to 0.
    bar->stepCount = 25;
    Call_Game_ProgressBar_OnValidate(bar);
    EXPECT_EQ(bar->stepCount, 20);
    bar->stepCount = -3;
    Call_Game_ProgressBar_OnValidate(bar);
    EXPECT_EQ(bar->stepCount, 0);
}

TEST_F(UIBarTest, TheFillAreaAndTheThumbFollowTheValueInEveryDirection)
{
    struct Case
    {
        int32_t direction;
        V4 area;
        // The fill reaches from -100 to 100, so value 0.25 puts the thumb at -100 + 0.25 x 200 =
        // -50. The reversed directions 1 and 3 count from the other end: 100 - 50 = 50.
        V3 thumb;
    };
    // Value 0.25 on a 200-long fill centred on the bar: the thumb a quarter of the way from the start.
    const Case cases[] = {
        {0, V4{0, 0, 0.25f, 1}, V3{-50, 0, 0}},
        {1, V4{0.75f, 0, 1, 1}, V3{50, 0, 0}},
        {2, V4{0, 0, 1, 0.25f}, V3{0, -50, 0}},
        {3, V4{0, 0.75f, 1, 1}, V3{0, 50, 0}},
    };
    for (const Case& c : cases)
    {
        Bar* bar = NewBar<Bar>("ProgressBar", c.direction);
        // The thumb starts off both axes on purpose: the expected 0 across the bar shows that both
        // coordinates are written, not just the one along the fill.
        GameObject& thumb = Child(m_BarObject, V3{7, 7, 0});
        bar->thumb = TransformOf(thumb);
        // No frame runs between this set and the checks, so the setter itself has to update the
        // fill area and the thumb. The thumb must be assigned before it.
        Call_Game_ProgressBar_set_value_Single(bar, 0.25f);
        ExpectArea(Area(), c.area, "direction " + std::to_string(c.direction));
        const V3 at = Local(TransformOf(thumb));
        EXPECT_EQ(at.x, c.thumb.x) << c.direction;
        EXPECT_EQ(at.y, c.thumb.y) << c.direction;
        // Back from a point on the bar: 50 units right (or up) of the centre is three quarters along.
        const float back = Call_Game_ProgressBar_ValueAtLocal_VornaEngine_Vector2(bar, V2{50, 50});
        // With 50 in both coordinates one point serves both axes. Along the fill it is (50 + 100)
        // / 200 = 0.75, and a reversed direction reads 1 - 0.75 = 0.25.
        EXPECT_FLOAT_EQ(back, c.direction == 1 || c.direction == 3 ? 0.25f : 0.75f) << c.direction;
    }
}

TEST_F(UIBarTest, AFilledSpriteTakesTheValueAsItsFillAmount)
{
    GameObject& object = UIChild();
    Bar* bar = Add<Bar>(object, "ProgressBar");
    auto* sprite = Add<Game_AtlasSprite_t>(Child(&object), "AtlasSprite");
    // Kind 3 is the filled sprite. For it the bar passes the value on as the fill amount, where
    // the plain quads of the other tests get a new draw area.
    sprite->kindField = 3;
    Call_Game_ProgressBar_set_fillWidget_Game_Widget(bar, sprite);
    // The bar's single direction becomes two sprite settings: 3 turns into fill direction 1 plus
    // the invert flag, both checked below.
    Call_Game_ProgressBar_set_fillDirection_Game_ProgressBar_FillDirection(bar, 3);
    Call_Game_ProgressBar_set_value_Single(bar, 0.4f);
    EXPECT_FLOAT_EQ(sprite->fillAmountField, 0.4f);
    EXPECT_EQ(sprite->fillDirectionField, 1) << "vertical";
    EXPECT_TRUE(sprite->invertField) << "top to bottom runs reversed";
}

TEST_F(UIBarTest, AScrollBarDrawsItsHandleAsAFractionOfTheTrack)
{
    auto* bar = NewBar<Game_ScrollBar_t>("ScrollBar");
    Call_Game_ScrollBar_set_handleSize_Single(bar, 0.5f);
    Call_Game_ProgressBar_set_value_Single(bar, 0.25f);
    Idle(1);
    // h = 0.25; centre = lerp(0.25, 0.75, 0.25) = 0.375.
    ExpectArea(Area(), V4{0.125f, 0, 0.625f, 1}, "left to right");
    // The handle is mirrored within the track: the edges 0.125 and 0.625 become 1 - 0.625 = 0.375
    // and 1 - 0.125 = 0.875. The value stays 0.25, and no frame is needed before reading the area.
    Call_Game_ProgressBar_set_fillDirection_Game_ProgressBar_FillDirection(bar, 1);
    ExpectArea(Area(), V4{0.375f, 0, 0.875f, 1}, "right to left");
    Call_Game_ProgressBar_set_fillDirection_Game_ProgressBar_FillDirection(bar, 0);
    // The handle's centre travels from -50 to 50 on the 200-long track.
    EXPECT_FLOAT_EQ(CallVirtual_Game_ProgressBar_ValueAtLocal_VornaEngine_Vector2(bar, V2{0, 0}), 0.5f);
    // (25 + 50) / 100 = 0.75. The plain bar's rule would give (25 + 100) / 200 = 0.625, so the
    // call has to be virtual to reach the scroll bar's own mapping.
    EXPECT_FLOAT_EQ(CallVirtual_Game_ProgressBar_ValueAtLocal_VornaEngine_Vector2(bar, V2{25, 0}), 0.75f);
    // At full size h is 0.5 and the centre is lerp(0.5, 0.5, value) = 0.5, so the handle covers 0
    // to 1. Its travel is then zero, a position can't be divided by it, and the lookup answers
    // with the current value.
    Call_Game_ScrollBar_set_handleSize_Single(bar, 1.0f);
    Idle(1);
    ExpectArea(Area(), V4{0, 0, 1, 1}, "a full handle whatever the value");
    EXPECT_FLOAT_EQ(CallVirtual_Game_ProgressBar_ValueAtLocal_VornaEngine_Vector2(bar, V2{80, 0}), 0.25f) << "no travel: the value";
    // Sizes above 1 are clamped as they are set, so the field never holds the 7.
    Call_Game_ScrollBar_set_handleSize_Single(bar, 7.0f);
    EXPECT_EQ(bar->handleSizeField, 1.0f);
}

TEST_F(UIBarTest, ASliderFollowsTouchesOnItsTrackAndTheArrowKeys)
{
    GameObject& object = UIChild();
    auto* slider = Add<Game_Slider_t>(object, "Slider");
    QuadRef track = NewQuad(object, m_Material, 1, V3{0, 0, 0}, 200, 20);
    // The touches are hit-tested against this collider. It has the size of the track, so its ends
    // at -100 and 100 match the values 0 and 1.
    AddNative<BoxCollider>(ObjectOf(track)).SetSize(Vector3f(200, 20, 1));
    // Stored in the fixture's member because this test does not go through NewBar and Area() reads
    // m_Fill.
    m_Fill = NewQuad(object, m_Material, 2, V3{0, 0, 0}, 200, 20);
    Call_Game_ProgressBar_set_trackWidget_Game_Widget(slider, track);
    Call_Game_ProgressBar_set_fillWidget_Game_Widget(slider, m_Fill);
    Idle(2);
    // World x 50 on a track from -100 to 100 gives (50 + 100) / 200 = 0.75. The press alone sets
    // the value; the move to -50 then gives 50 / 200 = 0.25.
    Touch(kBegan, kCx + 50, kCy);
    EXPECT_FLOAT_EQ(Call_Game_ProgressBar_get_value(slider), 0.75f) << "pressed at three quarters";
    Touch(kMoved, kCx - 50, kCy);
    EXPECT_FLOAT_EQ(Call_Game_ProgressBar_get_value(slider), 0.25f) << "dragged to a quarter";
    Touch(kEnded, kCx - 50, kCy);
    ExpectArea(Area(), V4{0, 0, 0.25f, 1}, "drawn");

    // The drag left the value at 0.25, so one key press of 0.125 makes it 0.375.
    Call_Game_Slider_OnKey_VornaEngine_KeyCode(slider, 275);
    EXPECT_FLOAT_EQ(slider->storedValue, 0.375f) << "right arrow: one eighth on";
    Call_Game_Slider_OnKey_VornaEngine_KeyCode(slider, 273);
    EXPECT_FLOAT_EQ(slider->storedValue, 0.375f) << "up does nothing on a horizontal slider";
    // Three steps leave two intervals, so a key press now moves by 1 / (3 - 1) = 0.5 and no longer
    // by an eighth.
    slider->stepCount = 3;
    Call_Game_Slider_OnKey_VornaEngine_KeyCode(slider, 276);
    EXPECT_EQ(slider->storedValue, 0.0f) << "left arrow: one step of a half back, clamped at 0";
}

// Labels on a bar's change list show its value with two decimals and as a whole percentage (halves to
// the even neighbour); called outside a notification they keep their text.
TEST_F(UIBarTest, LabelsShowTheValueOfTheBarWhoseChangeListRuns)
{
    Bar* bar = NewBar<Bar>("ProgressBar");
    auto* number = Add<Game_UILabel_t>(UIChild(V3{0, 50, 0}), "UILabel");
    auto* percent = Add<Game_UILabel_t>(UIChild(V3{0, -50, 0}), "UILabel");
    // Binds a label method to the label as a change handler. The method is looked up by its
    // metadata token, since the delegate takes a raw method pointer. The handler gets no bar as an
    // argument: the label finds it through the static that is set while a change list runs.
    auto show = [&](Game_UILabel_t* label, uint32_t token) {
        Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Handler(
            bar->onChange,
            New_Game_EventDelegate_Handler_Object_IntPtr(O(label), reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(token))));
    };
    show(number, zentu::gen::kToken_Game_UILabel_ShowProgressValue);
    show(percent, zentu::gen::kToken_Game_UILabel_ShowProgressPercent);
    struct Case
    {
        float value;
        const char* number;
        const char* percent;
    };
    // 0.625 tells the two roundings apart: the two-decimal text goes up to 0.63, while 62.5
    // percent goes to the even 62. Each value differs from the one before it, as setting an equal
    // value would run no change list and leave the old texts standing.
    for (Case c : {Case{0.25f, "0.25", "25%"}, Case{0.625f, "0.63", "62%"}, Case{0.375f, "0.38", "38%"}, Case{1.0f, "1.00", "100%"},
                   Case{0.0f, "0.00", "0%"}, Case{0.6f, "0.60", "60%"}})
    {
        Call_Game_ProgressBar_set_value_Single(bar, c.value);
        EXPECT_EQ(game_test::Utf8(Call_Game_UILabel_get_text(number)), c.number) << c.value;
        EXPECT_EQ(game_test::Utf8(Call_Game_UILabel_get_text(percent)), c.percent) << c.value;
    }
    // The bar's static is null again after the last notification, so both calls that follow find
    // no bar and must leave the text alone.
    Call_Game_UILabel_set_text_String(number, game_test::S("kept"));
    Call_Game_UILabel_ShowProgressValue(number);
    Call_Game_UILabel_ShowProgressPercent(number);
    EXPECT_EQ(game_test::Utf8(Call_Game_UILabel_get_text(number)), "kept") << "no bar is notifying";
}

// A sound volume slider starts at the stored volume without writing it, and every change of the slider
// becomes the toolkit's volume.
TEST_F(UIBarTest, ASoundVolumeSliderSetsTheToolkitVolume)
{
    auto* tools = Statics_Game_MivuTools();
    // Set before the volume component is added, so that its start value of 0.4 can only have come
    // from the toolkit.
    Call_Game_MivuTools_set_effectsVolume_Single(0.4f);
    GameObject& object = UIChild();
    auto* slider = Add<Game_Slider_t>(object, "Slider");
    // The slider needs a fill widget even though nothing here looks at it, because a bar without
    // one switches itself off in its first frame.
    Call_Game_ProgressBar_set_fillWidget_Game_Widget(slider, NewQuad(object, m_Material, 2, V3{0, 0, 0}, 200, 20));
    Counter* writes = New_Game_UICallbackCounter();
    Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Handler(
        slider->onChange, Call_Game_UICallbackCounter_MakeHandler(writes));
    auto* volume = Add<Game_SoundVolume_t>(object, "SoundVolume");
    // Nothing assigned this field: the component found the slider on its own object as it was
    // added.
    EXPECT_EQ(volume->slider, slider);
    EXPECT_FLOAT_EQ(Call_Game_ProgressBar_get_value(slider), 0.4f);
    // The two entries are the counter's handler from above and the volume component's own. A third
    // would mean that the component had joined twice.
    EXPECT_EQ(Call_System_Collections_Generic_List_1_Game_EventDelegate_get_Count(slider->onChange), 2) << "the handler joined once";
    Call_Game_ProgressBar_set_value_Single(slider, 0.75f);
    EXPECT_FLOAT_EQ(Call_Game_MivuTools_get_effectsVolume(), 0.75f);
    Call_Game_Slider_OnKey_VornaEngine_KeyCode(slider, 276);
    EXPECT_FLOAT_EQ(Call_Game_MivuTools_get_effectsVolume(), 0.625f) << "left arrow: one eighth back";
    // Read back from the preferences.
    tools->volumeLoaded = false;
    // A decoy in the cached field. With the loaded flag cleared the getter has to fetch the saved
    // 0.625 again; an answer of 1 would show that it trusted the cache.
    tools->volume = 1.0f;
    EXPECT_FLOAT_EQ(Call_Game_MivuTools_get_effectsVolume(), 0.625f);
    // Leaves 1 as the saved volume, and clearing the flag afterwards makes the next reader load it
    // instead of using what this test cached.
    Call_Game_MivuTools_set_effectsVolume_Single(1.0f);
    tools->volumeLoaded = false;
}

TEST_F(UIBarTest, ABarWithoutAFillWidgetWarnsAndTurnsItselfOff)
{
    GameObject& object = UIChild();
    Bar* bar = Add<Bar>(object, "ProgressBar");
    // Capturing starts after the component is added, so the warning has to come from the frame
    // that follows and not from the adding itself.
    LogCapture log;
    Idle(1);
    EXPECT_TRUE(log.Contains("has no fill widget")) << log.Text();
    EXPECT_FALSE(Call_VornaEngine_Behaviour_get_enabled(bar));
}

// Grids: five children of a grid at the origin, each at local z 5.
class UIGridTest : public UIScrollTest
{
protected:
    // Makes the children first and the grid last. They start at (33, 44), which is no cell in
    // these tests, so a child the grid has not placed can be told by its position.
    Game_Grid_t* NewGrid(std::vector<const char*> names)
    {
        m_GridObject = &UIChild();
        // A test may call this in a loop; At() then refers to the children of the latest grid
        // only.
        m_Children.clear();
        for (const char* name : names)
        {
            GameObject& c = Child(m_GridObject, V3{33, 44, 5});
            c.SetName(name);
            m_Children.push_back(&c);
        }
        return Add<Game_Grid_t>(*m_GridObject, "Grid");
    }
    V3 At(size_t i) { return Local(TransformOf(*m_Children[i])); }
    GameObject* m_GridObject = nullptr;
    std::vector<GameObject*> m_Children;
};

TEST_F(UIGridTest, CellsFillRowsOrColumnsByATableOfSettings)
{
    struct Case
    {
        int32_t layout;
        int32_t lineLength;
        std::vector<V2> cells;
    };
    // Layout 0 fills along rows and 1 along columns, with cells 200 apart and rows going down. The
    // line length is where a line wraps: with 3, child 3 opens the second row at (0, -200). A
    // length of 0 never wraps.
    const Case cases[] = {
        {0, 3, {{0, 0}, {200, 0}, {400, 0}, {0, -200}, {200, -200}}},
        {1, 3, {{0, 0}, {0, -200}, {0, -400}, {200, 0}, {200, -200}}},
        {0, 0, {{0, 0}, {200, 0}, {400, 0}, {600, 0}, {800, 0}}},
        {1, 0, {{0, 0}, {0, -200}, {0, -400}, {0, -600}, {0, -800}}},
        {0, 2, {{0, 0}, {200, 0}, {0, -200}, {200, -200}, {0, -400}}},
    };
    for (const Case& c : cases)
    {
        Game_Grid_t* grid = NewGrid({"a", "b", "c", "d", "e"});
        grid->layout = c.layout;
        grid->lineLength = c.lineLength;
        Call_Game_Grid_Arrange(grid);
        EXPECT_EQ(At(0).x, 33.0f) << "before its start a grid in play only marks the layout as due";
        EXPECT_TRUE(grid->layoutPending);
        Idle(1);
        for (size_t i = 0; i < c.cells.size(); ++i)
        {
            EXPECT_EQ(At(i).x, c.cells[i].x) << c.layout << "/" << c.lineLength << " child " << i;
            EXPECT_EQ(At(i).y, c.cells[i].y) << c.layout << "/" << c.lineLength << " child " << i;
            EXPECT_EQ(At(i).z, 5.0f) << "z is kept";
        }
        EXPECT_FALSE(Call_VornaEngine_Behaviour_get_enabled(grid)) << "idle between layouts";
    }
}

TEST_F(UIGridTest, InactiveChildrenSortingAndLaterRequests)
{
    Game_Grid_t* grid = NewGrid({"Item10", "Item2", "Item1"});
    // Hidden before the first frame, so that the first layout already has to leave it out.
    Call_VornaEngine_GameObject_SetActive_Boolean(Wrap<GO>(m_Children[1]), false);
    Idle(1);
    EXPECT_EQ(At(0).x, 0.0f);
    EXPECT_EQ(At(1).x, 33.0f) << "skipped: no cell";
    EXPECT_EQ(At(2).x, 200.0f) << "takes the next cell";

    grid->skipInactive = false;
    grid->sortByName = true;
    grid->springIntoPlace = true;
    // Setting true only enables the grid; the layout itself is done in the next frame, with the
    // three settings made above.
    Call_Game_Grid_set_arrangeNow_Boolean(grid, true);
    EXPECT_TRUE(Call_VornaEngine_Behaviour_get_enabled(grid));
    Idle(1);
    // Culture-aware order: Item1, Item10, Item2; every child springs to its cell.
    auto* spring = reinterpret_cast<Game_SpringPosition_t*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
        Wrap<GO>(m_Children[1]), TypeOfIndex(zentu::gen::kType_Game_SpringPosition)));
    ASSERT_NE(spring, nullptr) << "the inactive child is placed too";
    // Names compare character by character and not as numbers, so Item10 comes before Item2. Item2
    // is third and its cell is at 2 x 200 = 400.
    EXPECT_EQ(spring->target.x, 400.0f);
    EXPECT_FLOAT_EQ(spring->strength, 15);
    // The springs close in on their targets over many frames, so the places are checked after a
    // long wait and with a tolerance.
    Idle(200);
    EXPECT_NEAR(At(2).x, 0.0f, 1e-3f) << "Item1";
    EXPECT_NEAR(At(0).x, 200.0f, 1e-3f) << "Item10";
    Counter* laidOut = New_Game_UICallbackCounter();
    grid->onLaidOut = New_Game_Grid_LayoutDone_Object_IntPtr(O(laidOut), CountMethod());
    // Once the grid has started, this call lays out at once and reports it, with no frame in
    // between. Before the start the same call only marks the layout as due.
    Call_Game_Grid_Arrange(grid);
    EXPECT_EQ(laidOut->count, 1);
    Call_Game_Grid_set_arrangeNow_Boolean(grid, false);
    EXPECT_FALSE(Call_VornaEngine_Behaviour_get_enabled(grid)) << "false does nothing";
}

// Tables of quads of given sizes, centred on their own objects.
class UITableTest : public UIScrollTest
{
protected:
    struct Cell
    {
        const char* name;
        int32_t w, h;
    };
    Game_Table_t* NewTable(std::vector<Cell> cells, int32_t columns, V2 padding)
    {
        m_TableObject = &UIChild();
        // Like the grid's children, the cells are those of the latest table, so At() must not be
        // used for an earlier one.
        m_Cells.clear();
        for (const Cell& c : cells)
        {
            QuadRef q = NewQuad(*m_TableObject, m_Material, 1, V3{0, 0, 3}, c.w, c.h);
            ObjectOf(q).SetName(c.name);
            m_Cells.push_back(q);
        }
        // The columns, padding and direction are set after the table is added. That works because
        // the layout waits for the next frame, so callers must finish the setup before their first
        // Idle.
        auto* table = Add<Game_Table_t>(*m_TableObject, "Table");
        table->columns = columns;
        table->cellPadding = padding;
        return table;
    }
    V3 At(size_t i) { return LocalOf(m_Cells[i]); }
    GameObject* m_TableObject = nullptr;
    std::vector<QuadRef> m_Cells;
};

TEST_F(UITableTest, RowsAndColumnsTakeTheSizeOfTheirLargestCells)
{
    struct Case
    {
        int32_t columns;
        // Direction 0 stacks rows downwards and 1 upwards, which flips only the sign of y.
        int32_t direction;
        // With padding on both sides the cells are 110 x 56, 70 x 86 and 150 x 36. In two columns
        // the centres are 150 / 2 = 75 and 150 + 35 = 185, the rows -86 / 2 = -43 and -86 - 18 =
        // -104. In one row they are 55, 110 + 35 = 145 and 180 + 75 = 255.
        std::vector<V2> places;
    };
    // Cells 100 x 50, 60 x 80, 140 x 30 with padding (5, 3). Two columns: column widths 140 and 60, rows
    // 80 and 30 tall; each cell centred in its row, its column's left edge 5 into the cell.
    // One row: columns 100, 60 and 140 wide, one row 80 tall.
    const Case cases[] = {
        {2, 0, {{75, -43}, {185, -43}, {75, -104}}},
        {2, 1, {{75, 43}, {185, 43}, {75, 104}}},
        {0, 0, {{55, -43}, {145, -43}, {255, -43}}},
    };
    for (const Case& c : cases)
    {
        Game_Table_t* table = NewTable({{"a", 100, 50}, {"b", 60, 80}, {"c", 140, 30}}, c.columns, V2{5, 3});
        table->direction = c.direction;
        Idle(1);
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(At(i).x, c.places[i].x) << c.columns << "/" << c.direction << " cell " << i;
            EXPECT_EQ(At(i).y, c.places[i].y) << c.columns << "/" << c.direction << " cell " << i;
            EXPECT_EQ(At(i).z, 3.0f);
        }
        EXPECT_FALSE(Call_VornaEngine_Behaviour_get_enabled(table));
    }
}

TEST_F(UITableTest, HiddenChildrenSortingScaleAndTheTweensRequest)
{
    Game_Table_t* table = NewTable({{"c", 100, 50}, {"a", 60, 80}, {"b", 140, 30}}, 0, V2{0, 0});
    Call_VornaEngine_GameObject_SetActive_Boolean(Wrap<GO>(&ObjectOf(m_Cells[1])), false);
    Idle(1);
    // "a" is hidden: c then b, 100 and 140 wide, one row as tall as c (50).
    EXPECT_EQ(At(0).x, 50.0f);
    EXPECT_EQ(At(2).x, 170.0f);
    // Half of the 50 tall row. Had the hidden 80 tall cell still counted, this would be -40.
    EXPECT_EQ(At(2).y, -25.0f);

    Call_VornaEngine_GameObject_SetActive_Boolean(Wrap<GO>(&ObjectOf(m_Cells[1])), true);
    table->sortByName = true;
    // The scale changes the space the cell takes but not its widget width, so a table measuring
    // plain widths would place c 140 too far left.
    Call_VornaEngine_Transform_set_localScale_VornaEngine_Vector3(TransformOf(ObjectOf(m_Cells[2])), V3{2, 1, 1});
    Call_Game_Table_set_arrangeNow_Boolean(table, true);
    Idle(1);
    // a (60), b (140 scaled to 280), c (100).
    EXPECT_EQ(At(1).x, 30.0f);
    // Cell a ends at 60 and b is 280 wide there, so its centre is 60 + 140 = 200 and c starts at
    // 340.
    EXPECT_EQ(At(2).x, 60.0f + 140.0f);
    EXPECT_EQ(At(0).x, 340.0f + 50.0f);

    // A width tween inside the table asks it to lay out again; outside a table the request switches off.
    Call_Game_Table_set_arrangeNow_Boolean(table, false);
    auto* tween = Call_Game_TweenWidth_Begin_Game_Widget_Single_Int32(m_Cells[0], 0.0f, 300);
    // Must be set before the factor is applied, since applying it is what makes the tween look for
    // a table above its widget.
    tween->refreshTable = true;
    // Drives the tween to its end by hand, which makes the widget 300 wide without waiting for
    // frames. The table is only marked as due by this and moves its cells in the next frame.
    Call_Game_TweenWidth_ApplyFactor_Single_Boolean(tween, 1.0f, true);
    EXPECT_TRUE(tween->refreshTable);
    EXPECT_TRUE(table->layoutPending);
    Idle(1);
    EXPECT_EQ(At(0).x, 340.0f + 150.0f) << "laid out again with c 300 wide";
    QuadRef loose = NewQuad(UIChild(), m_Material, 1, V3{0, 0, 0});
    auto* outside = Call_Game_TweenWidth_Begin_Game_Widget_Single_Int32(loose, 0.0f, 300);
    outside->refreshTable = true;
    Call_Game_TweenWidth_ApplyFactor_Single_Boolean(outside, 1.0f, true);
    EXPECT_FALSE(outside->refreshTable);
}

// Drag and drop: container A (a grid of three 80 x 80 items, 100 apart) and container B (items go to its
// "slots" grid) under world-mode hit testing, and a drag root at the origin.
class UIDragDropTest : public UIScrollTest
{
protected:
    void SetUp() override
    {
        UIScrollTest::SetUp();
        EventsOf(*m_Eye)->raycastMode = 0; // the nearest collider
        m_A = &Box("A", kCx - 300, kCy + 100, 600, 200, 10, false);
        AddScript(*m_A, "DragAndDropContainer");
        m_GridA = Add<Game_Grid_t>(*m_A, "Grid");
        // Cells at local 0, 100 and 200 under A, which sits at world x -300, put the items at
        // -300, -200 and -100.
        m_GridA->cellWidth = 100;
        for (int i = 0; i < 3; ++i)
        {
            // The position given here does not matter, because A's grid places the item once it is
            // A's child.
            GameObject& item = Box(("item" + std::to_string(i)).c_str(), kCx, kCy, 80, 80, 0, false);
            item.GetTransform().SetParent(&m_A->GetTransform());
            m_Items.push_back(Add<Game_DragAndDropItem_t>(item, "DragAndDropItem"));
        }
        m_B = &Box("B", kCx + 200, kCy - 100, 300, 200, 10, false);
        auto* container = Add<Game_DragAndDropContainer_t>(*m_B, "DragAndDropContainer");
        m_Slots = &Child(m_B);
        // A is given no drop parent, so an item released to A becomes a child of A itself, while B
        // passes its items on to the slots object.
        container->dropParent = TransformOf(*m_Slots);
        m_GridB = Add<Game_Grid_t>(*m_Slots, "Grid");
        m_GridB->cellWidth = 100;
        // The root's script publishes its transform as the active root. As it sits at the origin,
        // a dragged item's local position equals its world position.
        AddScript(Place("drag root", V3{0, 0, 0}), "DragAndDropRoot");
        // Lets the layouts and the components' first frames finish, so a test can touch the items
        // at their cells straight away.
        Idle(2);
    }
    TransformRef Parent(int i) { return Call_VornaEngine_Transform_get_parent(TransformOf(ObjectOf(m_Items[size_t(i)]))); }
    V3 ItemLocal(int i) { return LocalOf(m_Items[size_t(i)]); }
    GameObject* m_A = nullptr;
    GameObject* m_B = nullptr;
    GameObject* m_Slots = nullptr;
    Game_Grid_t* m_GridA = nullptr;
    Game_Grid_t* m_GridB = nullptr;
    std::vector<Game_DragAndDropItem_t*> m_Items; // managed-reference-scan: allowed (the components are held by their engine objects)
};

TEST_F(UIDragDropTest, AnItemMovesFromOneContainerToAnotherAndBackHome)
{
    // Laid out at A's cells: world x -300, -200, -100 at y 100.
    EXPECT_EQ(ItemLocal(1).x, 100.0f);
    Touch(kBegan, kCx - 200, kCy + 100);
    Touch(kMoved, kCx - 140, kCy + 100);
    EXPECT_EQ(Parent(1), Statics_Game_DragAndDropRoot()->activeRoot) << "lifted into the drag root";
    EXPECT_EQ(ItemLocal(1).x, -140.0f) << "followed the drag";
    EXPECT_EQ(ItemLocal(1).z, 0.0f);
    // Measured from the press at (-200, 100) the finger has moved by (340, -200), which takes the
    // item to (200, -100), over B.
    Touch(kMoved, kCx + 200, kCy - 100);
    EXPECT_EQ(ItemLocal(1).y, -100.0f);
    // The lifted item is no longer a child of A, so item 2 moves up from the third cell at 200 to
    // the second at 100.
    EXPECT_EQ(ItemLocal(2).x, 100.0f) << "A laid out again without it";
    Touch(kEnded, kCx + 200, kCy - 100);
    EXPECT_EQ(Parent(1), TransformOf(*m_Slots)) << "dropped into B's drop parent";
    EXPECT_EQ(m_Items[1]->touchId, kIdle);
    EXPECT_TRUE(Call_VornaEngine_Collider_get_enabled(m_Items[1]->ownCollider));
    Idle(1);
    EXPECT_EQ(ItemLocal(1).x, 0.0f) << "B's grid placed it";
    EXPECT_EQ(ItemLocal(1).z, 0.0f);

    // Item 0 dropped over nothing goes back to A, now as its last child.
    Touch(kBegan, kCx - 300, kCy + 100);
    Touch(kMoved, kCx - 300, kCy + 160);
    // A reaches from y 0 to 200 in the world, so y 300 lies above it, and B is far to the right.
    // The release therefore hits no container.
    Touch(kMoved, kCx - 300, kCy + 300);
    Touch(kEnded, kCx - 300, kCy + 300);
    EXPECT_EQ(Parent(0), TransformOf(*m_A));
    Idle(1);
    EXPECT_EQ(ItemLocal(2).x, 0.0f);
    EXPECT_EQ(ItemLocal(0).x, 100.0f);
}

TEST_F(UIDragDropTest, RestrictionsCopiesAndTheDragRoot)
{
    auto* s = Statics_Game_UICamera();
    auto* touch = New_Game_UICamera_TouchState();
    struct Case
    {
        int32_t restriction;
        V2 totalDelta;
        float heldFor;
        bool starts;
    };
    // Restriction 1 refuses a drag that is more vertical than horizontal, 2 one that is more
    // horizontal than vertical, and an equal delta starts either. Restriction 3 ignores the
    // direction and wants the press held: half a second is too short, one and a half is enough.
    const Case cases[] = {
        {1, V2{10, 20}, 0, false}, {1, V2{20, 20}, 0, true}, {2, V2{30, 10}, 0, false},
        {2, V2{10, 10}, 0, true},  {3, V2{50, 0}, 0.5f, false}, {3, V2{50, 0}, 1.5f, true},
    };
    for (const Case& c : cases)
    {
        Game_DragAndDropItem_t* item = m_Items[0];
        item->dragRestriction = c.restriction;
        // The press time is moved into the past, so the held time is simulated without waiting.
        item->pressTime = Call_Game_UnscaledClock_get_time() - c.heldFor;
        touch->totalDelta = c.totalDelta;
        // The drag start reads the touch and its id from the camera's statics, so both have to be
        // in place before the call.
        s->currentTouch = touch;
        s->currentTouchId = 7;
        Call_Game_DragAndDropItem_OnDragStart(item);
        EXPECT_EQ(item->touchId != kIdle, c.starts) << c.restriction << " " << c.totalDelta.x << "," << c.totalDelta.y;
        // A drag that did start is ended over nothing, so the next case begins with an idle item.
        if (item->touchId != kIdle)
            Call_Game_DragAndDropItem_ReleaseOn_VornaEngine_GameObject(item, nullptr);
        // Cleared so that the real touches further down do not meet the handmade state.
        s->currentTouch = nullptr;
    }

    // A copy is dragged; the item stays and the copy removes itself on release.
    m_Items[2]->dragCopy = true;
    Idle(1);
    const int32_t before = Call_VornaEngine_Transform_get_childCount(TransformOf(*m_A));
    TransformRef dragRoot = Statics_Game_DragAndDropRoot()->activeRoot;
    // Read and not assumed: the drags above sent item 0 home as A's last child, so item 2 no
    // longer has the cell it was first given.
    const V3 home = ItemLocal(2);
    const float sx = kCx - 300 + home.x; // A sits at world x -300
    Touch(kBegan, sx, kCy + 100);
    Touch(kMoved, sx + 60, kCy + 100);
    Touch(kMoved, sx + 200, kCy + 100);
    EXPECT_EQ(Call_VornaEngine_Transform_get_childCount(dragRoot), 1) << "the copy travels under the drag root";
    EXPECT_EQ(Parent(2), TransformOf(*m_A));
    EXPECT_EQ(ItemLocal(2).x, home.x) << "the item itself never moves";
    Touch(kEnded, sx + 200, kCy + 100);
    Idle(1);
    EXPECT_EQ(Call_VornaEngine_Transform_get_childCount(dragRoot), 0) << "the copy is gone";
    EXPECT_EQ(Call_VornaEngine_Transform_get_childCount(TransformOf(*m_A)), before);

    // A root switched off during a drag clears the active root only when it was that one.
    GameObject& other = Place("other root", V3{0, 0, 0});
    auto* otherRoot = Add<Game_DragAndDropRoot_t>(other, "DragAndDropRoot");
    TransformRef active = Statics_Game_DragAndDropRoot()->activeRoot;
    // The root enabled last takes over as the active one. Switching it off leaves null: the first
    // root is still there but is not put back.
    EXPECT_EQ(active, TransformOf(other));
    Call_VornaEngine_Behaviour_set_enabled_Boolean(otherRoot, false);
    EXPECT_EQ(Statics_Game_DragAndDropRoot()->activeRoot, nullptr);
}

// Dragging objects and resizing widgets under touches (no panel: world moves).
using UIDragObjectTest = UIScrollTest;

TEST_F(UIDragObjectTest, ADragMovesOnlyAlongItsAxesAndItsFirstDragOnlyRebases)
{
    GameObject& box = Box("box", kCx, kCy, 100, 100, 0, false);
    auto* drag = Add<Game_DragObject_t>(box, "DragObject");
    drag->dragTarget = TransformOf(box);
    drag->motionEffect = 0;
    // The axes act as a factor on each coordinate of the movement, so a y of 0 swallows the
    // vertical part of the drag.
    Call_Game_DragObject_set_movementAxes_VornaEngine_Vector3(drag, V3{1, 0, 0});
    Idle(1);
    Touch(kBegan, kCx, kCy);
    Touch(kMoved, kCx + 60, kCy + 40);
    EXPECT_EQ(Local(TransformOf(box)).x, 0.0f) << "the first drag re-bases";
    // Only the way since the first move counts: 110 - 60 = 50, although the finger is 110 from the
    // press.
    Touch(kMoved, kCx + 110, kCy + 90);
    EXPECT_EQ(Local(TransformOf(box)).x, 50.0f);
    EXPECT_EQ(Local(TransformOf(box)).y, 0.0f) << "x only";
    Touch(kEnded, kCx + 110, kCy + 90);
    Idle(3);
    EXPECT_EQ(Local(TransformOf(box)).x, 50.0f) << "no momentum without a motion effect";

    drag->motionEffect = 1;
    // The box now sits at x 50, so the press is aimed there. The first move re-bases again and
    // only the second one carries the box, from 50 to 100.
    Touch(kBegan, kCx + 50, kCy);
    Touch(kMoved, kCx + 100, kCy);
    Touch(kMoved, kCx + 150, kCy);
    EXPECT_EQ(Local(TransformOf(box)).x, 100.0f);
    Touch(kEnded, kCx + 150, kCy);
    // Read right after the touch ends, so the first bit of momentum has to be applied in that same
    // frame.
    const float released = Local(TransformOf(box)).x;
    EXPECT_GT(released, 100.0f) << "momentum carries it on from the release";
    Idle(3);
    EXPECT_GT(Local(TransformOf(box)).x, released);

    // The wheel: +1 with axes (0, 100, 0) is an impulse of (0, -5, 0).
    drag->wheelAxes = V3{0, 100, 0};
    Call_Game_DragObject_OnScroll_Single(drag, 1);
    // One unit of wheel times 100 times -0.05 gives -5; the two zero axes get no momentum.
    EXPECT_FLOAT_EQ(drag->wheelMomentum.y, -5.0f);
}

TEST_F(UIDragObjectTest, ResizingByTheBottomRightHandleKeepsTheMinimum)
{
    QuadRef w = NewQuad(UIChild(), m_Material, 1, V3{0, 0, 0}, 200, 100);
    // The 200 x 100 widget centred on the origin has its bottom right corner at (100, -50), and
    // the handle is centred on it.
    GameObject& handle = Box("handle", kCx + 100, kCy - 50, 40, 40, -1, false);
    auto* resize = Add<Game_DragResizeWidget_t>(handle, "DragResizeWidget");
    resize->resizeTarget = w;
    Idle(1);
    Touch(kBegan, kCx + 100, kCy - 50);
    Touch(kMoved, kCx + 150, kCy - 50); // the resize starts here
    EXPECT_TRUE(resize->dragging);
    // 500 to the left of where the resize started would be 200 - 500 = -300, so the width stops at
    // its minimum of 100.
    Touch(kMoved, kCx - 350, kCy - 50);
    EXPECT_EQ(Call_Game_Widget_get_width(w), 100) << "never below the smallest width";
    // The size is worked out from the start at (150, -50) and not from the last one: 200 + 30 =
    // 230. Adding this move of 530 to the clamped width would give 630 instead.
    Touch(kMoved, kCx + 180, kCy - 70);
    EXPECT_EQ(Call_Game_Widget_get_width(w), 230) << "always from the start state: +30";
    EXPECT_EQ(Call_Game_Widget_get_height(w), 120) << "20 down";
    // The widget is placed by its centre, so keeping the left edge while growing by 30 moves it 15
    // to the right, and growing by 20 downwards moves it 10 down.
    EXPECT_EQ(LocalOf(w).x, 15.0f) << "the left edge stays";
    EXPECT_EQ(LocalOf(w).y, -10.0f) << "the top edge stays";
    Touch(kEnded, kCx + 180, kCy - 70);
    EXPECT_FALSE(resize->dragging);
}

} // namespace ui_layout_tests

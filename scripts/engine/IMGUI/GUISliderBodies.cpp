// The value controls written in managed code: the slider logic (thumb geometry, dragging, paging through
// the trough with auto-repeat), scrollbars made of a slider and two repeat buttons, and scroll views that
// clip a larger content area, show their bars when needed and follow the scroll wheel.
//
// Rules kept: the wheel never scrolls a view whose content is smaller than it to a negative position
// (`EndScrollView`).
#include <algorithm>
#include <cmath>

#include "VornaEngine.gen.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Reflection.h"
#include "scripts/engine/IMGUI/GUISupport.h"
#include "scripts/engine/ValueTypes/ValueSupport.h"

using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;
using Rect = VornaEngine::Rect;
using Vector2 = VornaEngine::Vector2;
using Style = VornaEngine::GUIStyle;
using Offset = VornaEngine::RectOffset;
using Logic = VornaEngine::SliderLogic;
using DragState = VornaEngine::SliderDragState;
using Frame = VornaEngine::ScrollViewFrame;
using DateTime = System::DateTime;

namespace guislider
{
// GUISupport.h defines the other event types tested here; drag and wheel events are added to them.
constexpr int32_t kMouseDrag = 3;
constexpr int32_t kScrollWheel = 6;
constexpr int32_t kPassive = 2;

// The style-name endings of a scrollbar's parts; the skin holds its slots under these names.
constexpr const char* kThumbSuffix = "thumb";
// Part appends an ending to the name of the bar's style: a style named "bar" takes its thumb from
// "barthumb" and its left button from "barleftbutton".
constexpr const char* kLeftSuffix = "leftbutton";
constexpr const char* kRightSuffix = "rightbutton";
// A vertical bar passes these two where a horizontal one passes left and right, so Scroller treats
// the up button as the one that moves toward the first value of the range.
constexpr const char* kUpSuffix = "upbutton";
constexpr const char* kDownSuffix = "downbutton";

// State shared by all sliders and scrollbars: nextRepeatTime times both trough paging and button
// repeat, troughSide holds the side of the current trough press (0 when the press began a drag),
// and activeScrollerId is the bar whose button was last held. One set serves them all because one
// control at a time holds the mouse.
auto* Statics() { return Statics_VornaEngine_GUI(); }
VornaEngine::Event* Current() { return zentu::gen::NotNull(VornaEngine::Event::current()); }
Vector2 Mouse() { return Current()->mousePosition(); }
VornaEngine::GUIContent* NoContent() { return Statics_VornaEngine_GUIContent()->none; }
Style* NoStyle() { return VornaEngine::GUIStyle::none(); }

// The clock the repeat timing reads: the system's, or the one a test set (SetGuiClockForTesting).
int64_t (*gTestClockTicks)() = nullptr;
// Both kinds of auto-repeat end up here, so a test that sets the clock can step through the 250 ms
// and 30 ms delays without waiting.
DateTime Now()
{
    if (gTestClockTicks == nullptr)
        return System::DateTime::Now();
    DateTime time{};
    Call_System_DateTime_ctor_Int64(&time, gTestClockTicks());
    return time;
}
DateTime Later(DateTime time, double milliseconds) { return time.AddMilliseconds(milliseconds); }
// The comparison is strict: a step due exactly now is not "before" and runs at once.
bool Before(DateTime a, DateTime b) { return a.Ticks() < b.Ticks(); }

// The cast is unchecked, so T must be the class that typeIndex stands for. GetStateObject returns
// an object of exactly that class, creating one when the id has none or holds another class.
template <class T>
T* StateObject(int32_t typeIndex, int32_t id)
{
    return reinterpret_cast<T*>(VornaEngine::GUIUtility::GetStateObject(gui::TypeOf(typeIndex), id));
}

// Mathf.Clamp: the lower bound first.
float Clamp(float value, float low, float high) { return value < low ? low : (value > high ? high : value); }
// Ties go to the even integer in the default rounding mode: 10.5 gives 10 and 11.5 gives 12.
float RoundEven(float value) { return static_cast<float>(std::nearbyint(static_cast<double>(value))); }

Offset* Padding(Style* style) { return style->padding(); }
float FixedWidth(Style* style) { return style->fixedWidth(); }
float FixedHeight(Style* style) { return style->fixedHeight(); }
float MarginLeft(Style* style) { return static_cast<float>(style->margin()->left()); }
float MarginTop(Style* style) { return static_cast<float>(style->margin()->top()); }

// Ids depend on the order of these calls within a pass, so a call counts even when its result is
// dropped.
int32_t ControlID(int32_t hint)
{
    return Call_VornaEngine_GUIUtility_GetControlID_Int32_VornaEngine_FocusType(hint, kPassive);
}

// ---- The slider logic, on the caller's record ----

bool Empty(const Logic& s) { return s.start == s.end; }
// The value marks the low end of the span the thumb covers, so the upper limit leaves room for the
// size: a range of 0 to 100 with size 10 allows 0 to 90. Taking min and max makes this hold for a
// reversed range (start 100, end 0) too.
float ClampValue(const Logic& s, float v)
{
    return Clamp(v, std::min(s.start, s.end), std::max(s.start, s.end) - s.size);
}
// The thumb's base length in pixels along the slider, before ThumbRect adds the part that stands
// for the size. A fixed length in the style wins; 0 means none is set, and the style's padding
// along the axis is used.
float ThumbSize(const Logic& s)
{
    const float fixed = s.horizontal ? FixedWidth(s.thumbStyle) : FixedHeight(s.thumbStyle);
    if (fixed != 0.0f)
        return fixed;
    Offset* padding = Padding(s.thumbStyle);
    return static_cast<float>(s.horizontal ? padding->horizontal() : padding->vertical());
}
// The result is pixels per unit of value: the track without padding and base thumb, divided by the
// range. A track of 220 without padding, a thumb of 20 and a range of 0 to 100 give (220 - 20) /
// 100 = 2. It is negative when start is above end, and callers rely on that sign.
float ValuesPerPixel(const Logic& s)
{
    Offset* padding = Padding(s.sliderStyle);
    if (s.horizontal)
        return (s.position.m_Width - static_cast<float>(padding->horizontal()) - ThumbSize(s)) / (s.end - s.start);
    return (s.position.m_Height - static_cast<float>(padding->vertical()) - ThumbSize(s)) / (s.end - s.start);
}
// Places the thumb from the clamped value, so an out-of-range value still draws inside the track.
// With 2 pixels per unit, a base thumb of 20, size 10 and value 50 in 0 to 100, it starts 100
// pixels in and is 2 * 10 + 20 = 40 long; at the largest value, 90, it ends at 220, the end of the
// track.
Rect ThumbRect(const Logic& s)
{
    Offset* padding = Padding(s.sliderStyle);
    const float left = static_cast<float>(padding->left());
    const float top = static_cast<float>(padding->top());
    const float ppv = ValuesPerPixel(s);
    const float thumb = ThumbSize(s);
    const float c = ClampValue(s, s.currentValue);
    const Rect& p = s.position;
    if (s.horizontal)
    {
        if (s.start < s.end)
            return Rect{p.m_XMin + left + (c - s.start) * ppv, p.m_YMin + top, s.size * ppv + thumb,
                        p.m_Height - static_cast<float>(padding->vertical())};
        // In a reversed range the scale is negative, so the edge is measured from value plus size
        // and the length subtracts the product. For 100 to 0, size 10 and scale -2, value 90
        // starts at (90 + 10 - 100) * -2 = 0 and is 20 + 20 = 40 long.
        return Rect{p.m_XMin + left + (c + s.size - s.start) * ppv, p.m_YMin, thumb - s.size * ppv, p.m_Height};
    }
    const float x = p.m_XMin + left;
    const float width = p.m_Width - static_cast<float>(padding->horizontal());
    if (s.start < s.end)
        return Rect{x, p.m_YMin + top + (c - s.start) * ppv, width, s.size * ppv + thumb};
    return Rect{x, p.m_YMin + top + (c + s.size - s.start) * ppv, width, thumb - s.size * ppv};
}
// The area that counts as a press on the thumb: at least 12 pixels each way, grown evenly about
// the centre. A thumb 8 wide moves left by 2 and becomes 12. Drawing and the paging stop in Handle
// use the plain ThumbRect.
Rect ThumbSelectionRect(const Logic& s)
{
    Rect r = ThumbRect(s);
    if (r.m_Width < 12.0f)
    {
        // The shift must come before the width is overwritten, as it is computed from the old
        // width.
        r.m_XMin -= (12.0f - r.m_Width) * 0.5f;
        r.m_Width = 12.0f;
    }
    if (r.m_Height < 12.0f)
    {
        r.m_YMin -= (12.0f - r.m_Height) * 0.5f;
        r.m_Height = 12.0f;
    }
    return r;
}
// Pointer distance along the axis from the slider's own edge, padding included. PageUpBound
// subtracts the same edge so that the two can be compared.
float AxisMouse(const Logic& s)
{
    const Vector2 mouse = Mouse();
    return s.horizontal ? mouse.x - s.position.m_XMin : mouse.y - s.position.m_YMin;
}
// Which side of the thumb the pointer is on, both in the slider's own coordinates.
int32_t TroughSide(const Logic& s)
{
    const Vector2 mouse = Mouse();
    const Rect thumb = ThumbRect(s);
    // The comparison uses the thumb's near edge and yields 1 or -1, never 0. Handle depends on
    // that, because a stored troughSide of 0 then matches neither side.
    return (s.horizontal ? mouse.x > thumb.m_XMin : mouse.y > thumb.m_YMin) ? 1 : -1;
}
// The far edge of the thumb, measured from the slider's edge; a pointer beyond it pages forward on
// screen, any other pointer pages back.
float PageUpBound(const Logic& s)
{
    const Rect thumb = ThumbRect(s);
    return s.horizontal ? thumb.m_XMin + thumb.m_Width - s.position.m_XMin
                        : thumb.m_YMin + thumb.m_Height - s.position.m_YMin;
}
// Moves by nine tenths of the size, so a tenth of the old page stays in view: value 50 with size
// 10 goes to 59 for a pointer past the thumb. In a reversed range the sign flips and the same
// press gives 41. The clamp shortens the last step at either end.
float PageStep(const Logic& s)
{
    float value = s.currentValue;
    const float sign = s.start > s.end ? -1.0f : 1.0f;
    if (AxisMouse(s) > PageUpBound(s))
        value += sign * s.size * 0.9f;
    else
        value -= sign * s.size * 0.9f;
    return ClampValue(s, value);
}
// The value that puts the thumb's middle under the pointer, not yet clamped. With scale 2, base
// thumb 20, size 10 and start 0, a pointer at 120 gives (120 - 10) / 2 - 5 = 50, whose thumb spans
// 100 to 140.
float ValueUnderMouse(const Logic& s)
{
    return (AxisMouse(s) - ThumbSize(s) * 0.5f) / ValuesPerPixel(s) + s.start - s.size * 0.5f;
}
// A slider without a size has no page to move by, so a press in its trough jumps to the pointer
// and starts a drag instead.
bool PagingSupported(const Logic& s) { return s.size != 0.0f && VornaEngine::GUI::usePageScrollbars(); }
DragState* Drag(const Logic& s) { return StateObject<DragState>(zentu::gen::kType_VornaEngine_SliderDragState, s.id); }
// Records the pointer and the value at the press. Each drag event computes from this fixed pair
// and not from the last value, so clamping and rounding do not add up while the mouse moves.
void StartDragging(const Logic& s, float value)
{
    DragState* drag = Drag(s);
    drag->dragStartPosition = AxisMouse(s);
    drag->dragStartValue = value;
    drag->dragging = true;
}

// Runs one event against the record and returns the new value, which the caller must keep and pass
// in next time. A press takes the hot control and either starts a drag or pages once; drags follow
// the recorded start; repaint draws and also drives the paging repeat; mouse up frees the hot
// control. Between events, state lives in the drag object under the id and in the GUI statics.
float Handle(const Logic& s)
{
    // The geometry reads both styles, so without either of them the value passes through and the
    // event is left unused.
    if (s.sliderStyle == nullptr || s.thumbStyle == nullptr)
        return s.currentValue;
    VornaEngine::Event* event = Current();
    const Vector2 mouse = Mouse();
    auto* statics = Statics();
    switch (event->GetTypeForControl(s.id))
    {
    case gui::kMouseDown:
    {
        if (!gui::Contains(s.position, mouse) || Empty(s))
            return s.currentValue;
        // Cleared on each press, so a side left by an earlier paging press cannot make repaint end
        // a new thumb drag.
        statics->troughSide = 0;
        VornaEngine::GUIUtility::set_hotControl(s.id);
        event->Use();
        // The thumb is tested before the trough; a press on it does not set changed, since the
        // value moves only with the first drag event.
        if (gui::Contains(ThumbSelectionRect(s), mouse))
        {
            StartDragging(s, ClampValue(s, s.currentValue));
            return s.currentValue;
        }
        VornaEngine::GUI::set_changed(true);
        if (PagingSupported(s))
        {
            // Paging also holds the hot control, so an old dragging flag would let the next mouse
            // move drag the thumb.
            Drag(s)->dragging = false;
            statics->nextRepeatTime = Later(VornaEngine::GuiClock::Now(), 250.0);
            // The side is taken with the value as it was at the press. The first repeat waits 250
            // ms, later ones 30 ms.
            statics->troughSide = TroughSide(s);
            return PageStep(s);
        }
        const float v = ValueUnderMouse(s);
        // The drag starts from the unclamped value while the caller gets the clamped one. With
        // scale 2, base thumb 20 and size 10 in 0 to 100, a press at 4 stores -8 and returns 0;
        // the thumb leaves the end once the pointer passes 20, its middle, and so stays centred
        // under it.
        StartDragging(s, v);
        return ClampValue(s, v);
    }
    case kMouseDrag:
    {
        if (VornaEngine::GUIUtility::hotControl() != s.id)
            return s.currentValue;
        DragState* drag = Drag(s);
        // A paging press holds the hot control with dragging false; its mouse moves end here
        // without being used.
        if (!drag->dragging)
            return s.currentValue;
        VornaEngine::GUI::set_changed(true);
        event->Use();
        // Dividing by the signed scale turns pixels into value and reverses the direction for a
        // reversed range: 30 pixels at scale 2 add 15.
        return ClampValue(s, drag->dragStartValue + (AxisMouse(s) - drag->dragStartPosition) / ValuesPerPixel(s));
    }
    case gui::kMouseUp:
        if (VornaEngine::GUIUtility::hotControl() == s.id)
        {
            event->Use();
            VornaEngine::GUIUtility::set_hotControl(0);
        }
        return s.currentValue;
    case gui::kRepaint:
    {
        // The track is drawn before the thumb so that the thumb lies on top. Both use the value
        // passed in, so a page step made below shows at the next repaint.
        Call_VornaEngine_GUIStyle_Draw_VornaEngine_Rect_VornaEngine_GUIContent_Int32_Boolean(s.sliderStyle, s.position,
                                                                                             NoContent(), s.id, false);
        Call_VornaEngine_GUIStyle_Draw_VornaEngine_Rect_VornaEngine_GUIContent_Int32_Boolean(s.thumbStyle, ThumbRect(s),
                                                                                             NoContent(), s.id, false);
        if (VornaEngine::GUIUtility::hotControl() != s.id || !gui::Contains(s.position, mouse) || Empty(s))
            return s.currentValue;
        if (gui::Contains(ThumbRect(s), mouse))
        {
            // Paging has brought the thumb under the pointer: giving up the hot control ends the
            // repeat. In a drag troughSide is 0 and the control is kept.
            if (statics->troughSide != 0)
                VornaEngine::GUIUtility::set_hotControl(0);
            return s.currentValue;
        }
        // Requested before the time test, so that repaints keep coming while the next step is not
        // yet due.
        VornaEngine::GUI::InternalRepaintEditorWindow();
        const DateTime now = VornaEngine::GuiClock::Now();
        // Pages again only when the delay has passed and the pointer is still on the side first
        // pressed; without the side test the thumb would swing back and forth around the pointer.
        // A drag stops here too, as its 0 equals neither side.
        if (Before(now, statics->nextRepeatTime) || TroughSide(s) != statics->troughSide)
            return s.currentValue;
        statics->nextRepeatTime = Later(now, 30.0);
        if (PagingSupported(s))
        {
            Drag(s)->dragging = false;
            VornaEngine::GUI::set_changed(true);
            return PageStep(s);
        }
        return ClampValue(s, s.currentValue);
    }
    default:
        return s.currentValue;
    }
}

VornaEngine::GUISkin* Skin() { return zentu::gen::NotNull(VornaEngine::GUI::skin()); }
// The skin's style named after `style` with the suffix.
Style* Part(Style* style, const char* suffix)
{
    return Skin()->GetStyle(System::String::Concat(style->name(), zentu::vm::ZentuStringNewFromCString(suffix)));
}
} // namespace guislider

using namespace guislider;

// Handle reads the time through this property and the repeat buttons call Now directly; both reach
// the test clock.
DateTime VornaEngine_GuiClock_get_Now(const ZentuMethod*) { return Now(); }

void SetGuiClockForTesting(int64_t (*ticks)()) { gTestClockTicks = ticks; }

void VornaEngine_SliderDragState_ctor(DragState* self, const ZentuMethod*) { Call_System_Object_ctor(self); }
// Sets no fields, so a new frame has apply false and the first BeginScrollView keeps the caller's
// position.
void VornaEngine_ScrollViewFrame_ctor(Frame* self, const ZentuMethod*) { Call_System_Object_ctor(self); }

// Packs the arguments into a record on the stack for Handle. The id comes from the caller:
// Scroller passes its own, so the bar's drag state and hot control go by that id.
float VornaEngine_GUI_Slider_VornaEngine_Rect_Single_Single_Single_Single_VornaEngine_GUIStyle_VornaEngine_GUIStyle_Boolean_Int32(
    Rect position_, float value_, float size_, float start_, float end_, Style* sliderStyle_, Style* thumbStyle_,
    bool horizontal_, int32_t id_, const ZentuMethod*)
{
    VornaEngine::GUIUtility::CheckOnGUI();
    Logic logic{};
    logic.position = position_;
    logic.currentValue = value_;
    logic.size = size_;
    logic.start = start_;
    logic.end = end_;
    logic.sliderStyle = sliderStyle_;
    logic.thumbStyle = thumbStyle_;
    logic.horizontal = horizontal_;
    logic.id = id_;
    return Handle(logic);
}

float VornaEngine_GUI_HorizontalScrollbar_VornaEngine_Rect_Single_Single_Single_Single(Rect position_, float value_,
                                                                                       float size_, float leftValue_,
                                                                                       float rightValue_,
                                                                                       const ZentuMethod*)
{
    return Call_VornaEngine_GUI_HorizontalScrollbar_VornaEngine_Rect_Single_Single_Single_Single_VornaEngine_GUIStyle(
        position_, value_, size_, leftValue_, rightValue_, Skin()->horizontalScrollbar());
}
float VornaEngine_GUI_HorizontalScrollbar_VornaEngine_Rect_Single_Single_Single_Single_VornaEngine_GUIStyle(
    Rect position_, float value_, float size_, float leftValue_, float rightValue_, Style* style_, const ZentuMethod*)
{
    return VornaEngine::GUI::Scroller(position_, value_, size_, leftValue_, rightValue_, style_,
                                      Part(style_, kThumbSuffix), Part(style_, kLeftSuffix), Part(style_, kRightSuffix),
                                      true);
}
float VornaEngine_GUI_VerticalScrollbar_VornaEngine_Rect_Single_Single_Single_Single(Rect position_, float value_,
                                                                                     float size_, float topValue_,
                                                                                     float bottomValue_,
                                                                                     const ZentuMethod*)
{
    return Call_VornaEngine_GUI_VerticalScrollbar_VornaEngine_Rect_Single_Single_Single_Single_VornaEngine_GUIStyle(
        position_, value_, size_, topValue_, bottomValue_, Skin()->verticalScrollbar());
}
float VornaEngine_GUI_VerticalScrollbar_VornaEngine_Rect_Single_Single_Single_Single_VornaEngine_GUIStyle(
    Rect position_, float value_, float size_, float topValue_, float bottomValue_, Style* style_, const ZentuMethod*)
{
    return VornaEngine::GUI::Scroller(position_, value_, size_, topValue_, bottomValue_, style_,
                                      Part(style_, kThumbSuffix), Part(style_, kUpSuffix), Part(style_, kDownSuffix),
                                      false);
}

// Splits the area into button, slider and button, then lets each handle the current event in turn,
// adding its change to one value. The slider and both buttons share one id: for the slider it is
// the control id, for the buttons the key of the repeat state.
float VornaEngine_GUI_Scroller_VornaEngine_Rect_Single_Single_Single_Single_VornaEngine_GUIStyle_VornaEngine_GUIStyle_VornaEngine_GUIStyle_VornaEngine_GUIStyle_Boolean(
    Rect position_, float value_, float size_, float leftValue_, float rightValue_, Style* slider_, Style* thumb_,
    Style* leftButton_, Style* rightButton_, bool horizontal_, const ZentuMethod*)
{
    VornaEngine::GUIUtility::CheckOnGUI();
    auto* statics = Statics();
    const int32_t id = Call_VornaEngine_GUIUtility_GetControlID_Int32_VornaEngine_FocusType_VornaEngine_Rect(
        statics->sliderHint, kPassive, position_);
    const Rect& p = position_;
    Rect sliderArea{}, leftArea{}, rightArea{};
    if (horizontal_)
    {
        const float left = FixedWidth(leftButton_), right = FixedWidth(rightButton_);
        // Buttons take their fixed width from the ends: a bar 200 wide with buttons of 15 leaves a
        // slider of 170 starting at 15, and the right button starts at 185. A button style without
        // a fixed width gets an empty area, which no pointer is inside.
        sliderArea = Rect{p.m_XMin + left, p.m_YMin, p.m_Width - left - right, p.m_Height};
        leftArea = Rect{p.m_XMin, p.m_YMin, left, p.m_Height};
        rightArea = Rect{p.m_XMin + p.m_Width - right, p.m_YMin, right, p.m_Height};
    }
    else
    {
        const float top = FixedHeight(leftButton_), bottom = FixedHeight(rightButton_);
        sliderArea = Rect{p.m_XMin, p.m_YMin + top, p.m_Width, p.m_Height - top - bottom};
        leftArea = Rect{p.m_XMin, p.m_YMin, p.m_Width, top};
        rightArea = Rect{p.m_XMin, p.m_YMin + p.m_Height - bottom, p.m_Width, bottom};
    }
    float value =
        VornaEngine::GUI::Slider(sliderArea, value_, size_, leftValue_, rightValue_, slider_, thumb_, horizontal_, id);
    // Read after the slider and before the buttons: a mouse up already used by the slider reads as
    // used here, so only one that a button takes clears activeScrollerId below.
    const bool wasMouseUp = gui::CurrentEventType() == gui::kMouseUp;
    // Makes the left or top button move toward leftValue_ even when the range is reversed.
    const float dir = leftValue_ < rightValue_ ? 1.0f : -1.0f;
    if (VornaEngine::GUI::ScrollerRepeatButton(id, leftArea, leftButton_))
        value -= statics->scrollStep * dir;
    if (VornaEngine::GUI::ScrollerRepeatButton(id, rightArea, rightButton_))
        value += statics->scrollStep * dir;
    // Forgetting the bar on release makes the next press count as a first one, which steps at
    // once.
    if (wasMouseUp && gui::CurrentEventType() == gui::kUsed)
        statics->activeScrollerId = 0;
    // The button steps are added after the slider's own clamp, so the sum is clamped again: a
    // range of 0 to 100 with size 20 ends at 80.
    if (leftValue_ < rightValue_)
        return Clamp(value, leftValue_, rightValue_ - size_);
    return Clamp(value, rightValue_, leftValue_ - size_);
}

// Turns a held button into timed steps: true at once for a bar that was not active, again after
// 250 ms, then every 30 ms at most. The time is checked when an event arrives, so steps come no
// faster than events.
bool VornaEngine_GUI_ScrollerRepeatButton_Int32_VornaEngine_Rect_VornaEngine_GUIStyle(int32_t scrollerId_, Rect rect_,
                                                                                      Style* style_, const ZentuMethod*)
{
    if (!VornaEngine::GUI::DoRepeatButton(rect_, NoContent(), style_, kPassive))
        return false;
    auto* statics = Statics();
    // Both buttons of a bar pass the same id, so sliding from one to the other while held
    // continues the repeat instead of starting afresh.
    const bool first = statics->activeScrollerId != scrollerId_;
    statics->activeScrollerId = scrollerId_;
    const DateTime now = Now();
    bool result = false;
    if (first)
    {
        result = true;
        statics->nextRepeatTime = Later(now, 250.0);
    }
    else if (!Before(now, statics->nextRepeatTime))
    {
        result = true;
        statics->nextRepeatTime = Later(now, 30.0);
    }
    // Asks for another repaint while the button is held, whether or not a step was due, so that
    // the timer is read again.
    if (gui::CurrentEventType() == gui::kRepaint)
        VornaEngine::GUI::InternalRepaintEditorWindow();
    return result;
}

// ---- Scroll views ----

Vector2 VornaEngine_GUI_BeginScrollView_VornaEngine_Rect_VornaEngine_Vector2_VornaEngine_Rect(Rect position_,
                                                                                              Vector2 scrollPosition_,
                                                                                              Rect viewRect_,
                                                                                              const ZentuMethod*)
{
    VornaEngine::GUISkin* skin = Skin();
    return Call_VornaEngine_GUI_BeginScrollView_VornaEngine_Rect_VornaEngine_Vector2_VornaEngine_Rect_Boolean_Boolean_VornaEngine_GUIStyle_VornaEngine_GUIStyle_VornaEngine_GUIStyle(
        position_, scrollPosition_, viewRect_, false, false, skin->horizontalScrollbar(), skin->verticalScrollbar(),
        skin->scrollView());
}

// Must be paired with EndScrollView: each call pushes a frame and a clip, whatever the event type.
// It picks up a pending wheel position, decides which bars are needed, runs them, and pushes the
// clip with the scroll offset. The caller has to pass the returned position in again next time.
Vector2
VornaEngine_GUI_BeginScrollView_VornaEngine_Rect_VornaEngine_Vector2_VornaEngine_Rect_Boolean_Boolean_VornaEngine_GUIStyle_VornaEngine_GUIStyle_VornaEngine_GUIStyle(
    Rect position_, Vector2 scrollPosition_, Rect viewRect_, bool alwaysShowHorizontal_, bool alwaysShowVertical_,
    Style* horizontalBar_, Style* verticalBar_, Style* background_, const ZentuMethod*)
{
    VornaEngine::GUIUtility::CheckOnGUI();
    auto* statics = Statics();
    const int32_t id = ControlID(statics->scrollViewHint);
    Frame* frame = StateObject<Frame>(zentu::gen::kType_VornaEngine_ScrollViewFrame, id);
    Vector2 scroll = scrollPosition_;
    // The wheel is handled in EndScrollView, which cannot return a position, so it leaves one in
    // the frame. It replaces the caller's value once.
    if (frame->apply)
    {
        scroll = frame->scrollPosition;
        frame->apply = false;
    }
    frame->position = position_;
    frame->scrollPosition = scroll;
    frame->viewRect = viewRect_;
    frame->visibleRect = viewRect_;
    frame->visibleRect.m_Width = position_.m_Width;
    frame->visibleRect.m_Height = position_.m_Height;
    // A stack lets scroll views nest; EndScrollView takes the innermost frame.
    statics->scrollViewStates->Push(frame);
    Rect clip = position_;
    const int32_t type = gui::CurrentEventType();
    if (type == gui::kLayout)
    {
        // Layout draws no bars but takes the ids of both, slider and two buttons each, in the
        // order skipBar uses. Otherwise controls after the bars would get other ids in layout than
        // in later events and lose their state.
        const int32_t hints[] = {statics->sliderHint, statics->repeatButtonHint, statics->repeatButtonHint};
        for (int bar = 0; bar < 2; ++bar)
            for (int32_t hint : hints)
                ControlID(hint);
    }
    else if (type != gui::kUsed)
    {
        Style* none = NoStyle();
        bool needsH = alwaysShowHorizontal_, needsV = alwaysShowVertical_;
        auto horizontalRoom = [&]
        {
            frame->visibleRect.m_Height = position_.m_Height - FixedHeight(horizontalBar_) + MarginTop(horizontalBar_);
            clip.m_Height -= FixedHeight(horizontalBar_) + MarginTop(horizontalBar_);
            needsH = true;
        };
        // Making room for one bar can create the need for the other. In a 100 by 100 view with
        // content 95 by 200, width fits at first; a vertical bar of 15 plus margin 1 leaves 84,
        // less than 95, so the horizontal bar is added too.
        if (needsH || viewRect_.m_Width > clip.m_Width)
            horizontalRoom();
        if (needsV || viewRect_.m_Height > clip.m_Height)
        {
            frame->visibleRect.m_Width = position_.m_Width - FixedWidth(verticalBar_) + MarginLeft(verticalBar_);
            clip.m_Width -= FixedWidth(verticalBar_) + MarginLeft(verticalBar_);
            needsV = true;
            if (!needsH && viewRect_.m_Width > clip.m_Width)
                horizontalRoom();
        }
        if (type == gui::kRepaint && background_ != none)
            Call_VornaEngine_GUIStyle_Draw_VornaEngine_Rect_VornaEngine_GUIContent_Boolean_Boolean_Boolean_Boolean(
                zentu::gen::NotNull(background_), position_, NoContent(), gui::Contains(position_, Mouse()), false,
                needsH && needsV, false);
        // Takes the three ids of a bar that is not shown, so ids of later controls stay the same
        // when a bar appears or goes away.
        auto skipBar = [&]
        { ControlID(statics->sliderHint), ControlID(statics->repeatButtonHint), ControlID(statics->repeatButtonHint); };
        if (needsH && horizontalBar_ != none)
        {
            const float height = FixedHeight(horizontalBar_);
            scroll.x =
                Call_VornaEngine_GUI_HorizontalScrollbar_VornaEngine_Rect_Single_Single_Single_Single_VornaEngine_GUIStyle(
                    Rect{position_.m_XMin, position_.m_YMin + position_.m_Height - height, clip.m_Width, height},
                    scroll.x, clip.m_Width, 0.0f, viewRect_.m_Width, horizontalBar_);
        }
        else
        {
            skipBar();
            // A bar that has a style but is not needed means the content fits, so the position
            // returns to 0. With the empty style the view can still be scrolled without a bar, and
            // its position is limited to the content's overhang.
            scroll.x = horizontalBar_ != none
                           ? 0.0f
                           : Clamp(scroll.x, 0.0f, std::max(viewRect_.m_Width - position_.m_Width, 0.0f));
        }
        if (needsV && verticalBar_ != none)
        {
            scroll.y =
                Call_VornaEngine_GUI_VerticalScrollbar_VornaEngine_Rect_Single_Single_Single_Single_VornaEngine_GUIStyle(
                    Rect{clip.m_XMin + clip.m_Width + MarginLeft(verticalBar_), clip.m_YMin, FixedWidth(verticalBar_),
                         clip.m_Height},
                    scroll.y, clip.m_Height, 0.0f, viewRect_.m_Height, verticalBar_);
        }
        else
        {
            skipBar();
            scroll.y = verticalBar_ != none
                           ? 0.0f
                           : Clamp(scroll.y, 0.0f, std::max(viewRect_.m_Height - position_.m_Height, 0.0f));
        }
    }
    // The offset moves the content's origin against the scroll and is rounded to whole pixels: a
    // scroll of 30.4 with content starting at 0 gives -30. The returned position keeps its
    // fraction.
    VornaEngine::GUIClip::Push(
        clip, Vector2{RoundEven(-scroll.x - viewRect_.m_XMin), RoundEven(-scroll.y - viewRect_.m_YMin)},
        Vector2{0.0f, 0.0f}, false);
    return scroll;
}

void VornaEngine_GUI_EndScrollView(const ZentuMethod*) { Call_VornaEngine_GUI_EndScrollView_Boolean(true); }

// Closes the view opened last and, for a wheel event over it, stores the new position for the next
// BeginScrollView with the same id.
void VornaEngine_GUI_EndScrollView_Boolean(bool handleScrollWheel_, const ZentuMethod*)
{
    auto* statics = Statics();
    Frame* frame = IsInst_VornaEngine_ScrollViewFrame(statics->scrollViewStates->Peek());
    VornaEngine::GUIUtility::CheckOnGUI();
    // The clip and the frame are popped before anything else can leave the function, so both
    // stacks stay even. The view's rectangle was given outside the clip, and the pointer is read
    // for comparison with it after the pop.
    VornaEngine::GUIClip::Pop();
    statics->scrollViewStates->Pop();
    frame = zentu::gen::NotNull(frame);
    VornaEngine::Event* event = Current();
    if (!handleScrollWheel_ || event->type() != kScrollWheel || !gui::Contains(frame->position, Mouse()))
        return;
    const Vector2 delta = event->delta();
    // The upper bounds never fall below 0: content smaller than the view does not scroll to a negative place.
    frame->scrollPosition.x = Clamp(frame->scrollPosition.x + delta.x * 20.0f, 0.0f,
                                    std::max(frame->viewRect.m_Width - frame->visibleRect.m_Width, 0.0f));
    // One unit of delta scrolls 20 pixels. From 30, a delta of 3 asks for 90; with content 200
    // high and 150 visible, the limit is 50.
    frame->scrollPosition.y = Clamp(frame->scrollPosition.y + delta.y * 20.0f, 0.0f,
                                    std::max(frame->viewRect.m_Height - frame->visibleRect.m_Height, 0.0f));
    frame->apply = true;
    // Using the event keeps an enclosing scroll view from scrolling too: its own EndScrollView
    // runs later and no longer sees a wheel event.
    event->Use();
}

// Game.ProgressBar, Game.Slider and Game.ScrollBar: a value in [0, 1] shown by a fill widget and a thumb,
// changed by presses and drags on the track and thumb or by the arrow keys; the scroll bar's handle is a
// fraction of its track.
#include "scripts/game/ui/EventSupport.h"
#include "scripts/game/ui/ScrollSupport.h"
#include "scripts/game/ui/UITweenSupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;

namespace progress_bar_bodies
{
// The values held in fillDirectionField: 0 and 1 run along x, 2 and 3 along y, and 1 and 3 are the
// reversed ones. get_runsHorizontally and get_runsReversed both rest on this split, so a new
// direction must be weighed in each of them.
constexpr int32_t kLeftToRight = 0, kRightToLeft = 1, kBottomToTop = 2, kTopToBottom = 3;
// Values of the old-format direction fields. kConverted marks fields that have already been taken
// over; 0 reads as horizontal, and whatever else is found counts as vertical.
constexpr int32_t kLegacyHorizontal = 0, kConverted = 2;
constexpr int32_t kFilledSprite = 3;

// The press handlers of track and handle call this on release; a bar with no onDragEnded set is
// passed over.
void DragEnded(ProgressBar* self)
{
    if (self->onDragEnded != nullptr)
        Call_Game_ProgressBar_DragNotification_Invoke(self->onDragEnded);
}
// Listeners learn which bar changed from the static current, which is filled just while the list
// runs and cleared right after. A listener that needs the bar later must keep its own reference.
void RunChangeList(ProgressBar* self)
{
    auto* statics = Statics_Game_ProgressBar();
    statics->current = self;
    Call_Game_EventDelegate_Execute_System_Collections_Generic_List_1_Game_EventDelegate(self->onChange);
    statics->current = nullptr;
}
V3 Mid(V3 a, V3 b) { return V3{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f}; }
V2 Pointer() { return Statics_Game_UICamera()->lastPointerPosition; }
bool ProgressBarControllerScheme() { return Statics_Game_UICamera()->currentScheme == kSchemeController; }
Collider* ColliderOf(GameObject* g) { return Component<Collider>(g); }

// The listener's press and drag delegates with the slider's handlers joined to them.
void Listen(GameObject* g, Slider* self, uint32_t pressToken, uint32_t dragToken)
{
    Game::EventListener* l = Game::EventListener::Get(g);
    auto* press = New_Game_EventListener_BoolHandler_Object_IntPtr(Obj(self), MethodOf(pressToken));
    auto* drag = New_Game_EventListener_VectorHandler_Object_IntPtr(Obj(self), MethodOf(dragToken));
    // Combine returns the joined delegate and leaves its inputs as they were, so the result has to
    // be written back. Handlers already on the listener stay; calling Listen twice with the same
    // arguments would deliver each press and drag twice.
    l->onPress = Cast_Game_EventListener_BoolHandler(
        System::Delegate::Combine(l->onPress, zentu::gen::Upcast<System::Delegate>(press)));
    l->onDrag = Cast_Game_EventListener_VectorHandler(
        System::Delegate::Combine(l->onDrag, zentu::gen::Upcast<System::Delegate>(drag)));
}
} // namespace progress_bar_bodies

using namespace progress_bar_bodies;

void Game_ProgressBar_ctor(ProgressBar* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->storedValue = 1.0f;
    self->onChange = NewDelegateList();
}

// storedValue keeps the exact position and snapping happens on reading. stepCount counts the
// stops, so there is one interval fewer: with 5 stops and 0.6 stored, 0.6 * 4 = 2.4 rounds to 2,
// giving 0.5. Below two stops there is no interval to divide by, and the raw value is returned.
float Game_ProgressBar_get_value(ProgressBar* self, const ZentuMethod*)
{
    if (self->stepCount < 2)
        return self->storedValue;
    const float steps = float(self->stepCount - 1);
    return RoundEven(self->storedValue * steps) / steps;
}
void Game_ProgressBar_set_value_Single(ProgressBar* self, float value, const ZentuMethod*)
{
    const float v = Clamp01f(value);
    if (v == self->storedValue)
        return;
    // Stored before the listeners run, so they read the new value. Redraw comes last and reads the
    // value afresh, so if a listener sets yet another value, the final drawing shows that one.
    self->storedValue = v;
    if (Call_Game_EventDelegate_IsValid_System_Collections_Generic_List_1_Game_EventDelegate(self->onChange))
        RunChangeList(self);
    self->Redraw();
}
Widget* Game_ProgressBar_get_fillWidget(ProgressBar* self, const ZentuMethod*) { return self->fillWidgetField; }
// Marks the bar dirty rather than drawing; the next Update redraws once however many widgets were
// swapped. The direction setter below redraws at once instead.
void Game_ProgressBar_set_fillWidget_Game_Widget(ProgressBar* self, Widget* value, const ZentuMethod*)
{
    if (self->fillWidgetField != value)
    {
        self->fillWidgetField = value;
        self->dirty = true;
    }
}
Widget* Game_ProgressBar_get_trackWidget(ProgressBar* self, const ZentuMethod*) { return self->trackWidgetField; }
void Game_ProgressBar_set_trackWidget_Game_Widget(ProgressBar* self, Widget* value, const ZentuMethod*)
{
    if (self->trackWidgetField != value)
    {
        self->trackWidgetField = value;
        self->dirty = true;
    }
}
int32_t Game_ProgressBar_get_fillDirection(ProgressBar* self, const ZentuMethod*) { return self->fillDirectionField; }
void Game_ProgressBar_set_fillDirection_Game_ProgressBar_FillDirection(ProgressBar* self, int32_t value,
                                                                       const ZentuMethod*)
{
    if (self->fillDirectionField != value)
    {
        self->fillDirectionField = value;
        self->Redraw();
    }
}
// The fill widget speaks for the whole bar, then the track; a bar with neither counts as opaque.
float Game_ProgressBar_get_alpha(ProgressBar* self, const ZentuMethod*)
{
    if (Alive(self->fillWidgetField))
        return CallVirtual_Game_RectBase_get_alpha(self->fillWidgetField);
    if (Alive(self->trackWidgetField))
        return CallVirtual_Game_RectBase_get_alpha(self->trackWidgetField);
    return 1.0f;
}
// Spreads one alpha over fill, track and thumb. The thumb is a transform, so its widget has to be
// looked up first, and missing widgets are skipped.
void Game_ProgressBar_set_alpha_Single(ProgressBar* self, float value, const ZentuMethod*)
{
    Widget* thumbWidget = Alive(self->thumb) ? Component<Widget>(GameObjectOf(self->thumb)) : nullptr;
    Widget* widgets[3] = {self->fillWidgetField, self->trackWidgetField, thumbWidget};
    for (Widget* w : widgets)
    {
        if (!Alive(w))
            continue;
        CallVirtual_Game_RectBase_set_alpha_Single(w, value);
        // A part that has faded out gives up its collider, so it no longer takes presses; raising
        // the alpha above the threshold brings it back. The alpha is read back from the widget
        // rather than taken from the argument.
        if (Collider* c = ColliderOf(GameObjectOf(w)))
            Call_VornaEngine_Collider_set_enabled_Boolean(c, CallVirtual_Game_RectBase_get_alpha(w) > 0.001f);
    }
}
bool Game_ProgressBar_get_runsHorizontally(ProgressBar* self, const ZentuMethod*)
{
    return self->fillDirectionField == kLeftToRight || self->fillDirectionField == kRightToLeft;
}
bool Game_ProgressBar_get_runsReversed(ProgressBar* self, const ZentuMethod*)
{
    return self->fillDirectionField == kRightToLeft || self->fillDirectionField == kTopToBottom;
}
VornaEngine::Transform* Game_ProgressBar_get_cachedTransform(ProgressBar* self, const ZentuMethod*)
{
    if (!Alive(self->cachedTransformField))
        self->cachedTransformField = TransformOf(self);
    return self->cachedTransformField;
}
// The layer lookup is just the fallback: the slider's track handlers and its handle drag overwrite
// renderCamera with the camera of the current event before they ask for a position.
VornaEngine::Camera* Game_ProgressBar_get_cachedCamera(ProgressBar* self, const ZentuMethod*)
{
    if (!Alive(self->renderCamera))
        self->renderCamera = Game::MivuTools::CameraForLayer(LayerOf(GameObjectOf(self)));
    return self->renderCamera;
}

// Casts a ray from the screen point onto the plane the bar lies in, then works in the bar's own
// space, so a moved, turned or scaled bar needs no special case. If the ray misses the plane, the
// current value comes back and the bar stays where it is.
float Game_ProgressBar_ValueAtScreen_VornaEngine_Vector2(ProgressBar* self, VornaEngine::Vector2 screenPos,
                                                         const ZentuMethod*)
{
    Transform* t = self->cachedTransform();
    Plane plane = FacingPlane(t->rotation(), WorldPosition(t));
    V3 hit{};
    if (!Meet(plane, ScreenRay(self->cachedCamera(), screenPos), &hit))
        return self->value();
    const V3 local = InverseTransformPoint(t, hit);
    return self->ValueAtLocal(V2{local.x, local.y});
}
// Gives the position along the fill's quad between corner 0 and the opposite corner 2. With x
// running from 0 to 200, a local x of 50 gives 0.25, or 0.75 when reversed. The result is not
// clamped here: a point outside the quad gives less than 0 or more than 1, and set_value cuts it
// off.
float Game_ProgressBar_ValueAtLocal_VornaEngine_Vector2(ProgressBar* self, VornaEngine::Vector2 local,
                                                        const ZentuMethod*)
{
    Widget* w = self->fillWidgetField;
    if (!Alive(w))
        return self->value();
    ManagedArray* c = CallVirtual_Game_RectBase_get_localQuad(w);
    const V3 c0 = At<V3>(c, 0), c2 = At<V3>(c, 2);
    const float t = self->runsHorizontally() ? (local.x - c0.x) / (c2.x - c0.x) : (local.y - c0.y) / (c2.y - c0.y);
    return self->runsReversed() ? 1.0f - t : t;
}

// Draws the snapped value into the fill widget, then moves the thumb to the matching point. It
// changes no value and runs no listeners, so it can be called from setters, Update and OnValidate
// alike.
void Game_ProgressBar_Redraw(ProgressBar* self, const ZentuMethod*)
{
    self->dirty = false;
    const bool horizontal = self->runsHorizontally();
    const bool reversed = self->runsReversed();
    const float value = self->value();
    Widget* fill = self->fillWidgetField;
    if (Alive(fill))
    {
        // A sprite of the filled kind does its own partial drawing and gets direction, inversion
        // and amount. Other widgets are cropped through their draw area instead: 0.25 on a
        // right-to-left bar shows x from 0.75 to 1.
        auto* sprite = As<Game::AtlasSprite>(fill);
        if (sprite != nullptr && sprite->kind() == kFilledSprite)
        {
            sprite->set_fillDirection(horizontal ? 0 : 1);
            sprite->set_invert(reversed);
            sprite->set_fillAmount(value);
        }
        else if (horizontal)
            fill->set_drawArea(reversed ? V4{1.0f - value, 0, 1, 1} : V4{0, 0, value, 1});
        else
            fill->set_drawArea(reversed ? V4{0, 1.0f - value, 1, 1} : V4{0, 0, 1, value});
    }
    // The thumb travels along the fill widget's rectangle, or the track's when there is no fill.
    // Without a thumb the work ends here.
    Widget* w = Alive(fill) ? fill : self->trackWidgetField;
    if (!Alive(self->thumb) || !Alive(w))
        return;
    ManagedArray* quad = CallVirtual_Game_RectBase_get_localQuad(w);
    V3 c[4];
    for (int32_t i = 0; i < 4; ++i)
        c[i] = At<V3>(quad, i);
    // The insets shrink the quad so that the thumb runs inside the border. They are in the
    // widget's local units and must therefore be applied before the corners are turned into world
    // points. Corners 0 and 1 lie on the left, 2 and 3 on the right, 0 and 3 at the bottom.
    const V4 inset = w->borderInsets();
    c[0].x += inset.x;
    c[1].x += inset.x;
    c[2].x -= inset.z;
    c[3].x -= inset.z;
    c[0].y += inset.y;
    c[3].y += inset.y;
    c[1].y -= inset.w;
    c[2].y -= inset.w;
    Transform* wt = TransformOf(w);
    for (V3& p : c)
        p = TransformPoint(wt, p);
    // The thumb's path joins the midpoints of two opposite edges, left to right or bottom to top.
    // Reversal is handled in the blend alone: a value of 0.25 on a reversed bar lands at 0.75 of
    // the path.
    const V3 from = horizontal ? Mid(c[0], c[1]) : Mid(c[0], c[3]);
    const V3 to = horizontal ? Mid(c[2], c[3]) : Mid(c[1], c[2]);
    self->PlaceThumb(LerpV3(from, to, reversed ? 1.0f - value : value));
}

// Takes a world position and moves the thumb only if it would really shift, so repeated redraws of
// an unchanged bar don't touch the transform.
void Game_ProgressBar_PlaceThumb_VornaEngine_Vector3(ProgressBar* self, VornaEngine::Vector3 world, const ZentuMethod*)
{
    Transform* thumb = self->thumb;
    Transform* parent = ParentOf(thumb);
    if (Alive(parent))
    {
        V3 p = InverseTransformPoint(parent, world);
        // Under a parent the thumb sits on whole local units with z at 0. The distance is measured
        // after this rounding, so tiny value changes that round to the same spot cause no write.
        p = V3{RoundEven(p.x), RoundEven(p.y), 0};
        if (PointDistance(LocalPosition(thumb), p) > 0.001f)
            SetLocalPosition(thumb, p);
    }
    else if (PointDistance(WorldPosition(thumb), world) > 0.00001f)
        SetWorldPosition(thumb, world);
}

// A plain bar has no old-format fields and takes no input; the slider and the scroll bar override both.
void Game_ProgressBar_ConvertLegacy(ProgressBar*, const ZentuMethod*) {}
void Game_ProgressBar_BindInput(ProgressBar*, const ZentuMethod*) {}

// Sets the bar up in a fixed order: old fields are converted first because that may supply the
// fill widget tested next, input is bound once the bar is known to be usable, and listeners hear
// the starting value before the first drawing. Outside play just the conversion and the redraw
// happen.
void Game_ProgressBar_Start(ProgressBar* self, const ZentuMethod*)
{
    self->ConvertLegacy();
    if (Playing())
    {
        if (!Alive(self->fillWidgetField))
        {
            Call_VornaEngine_Debug_LogWarning_Object_VornaEngine_Object(Obj(UI_TEXT(ProgressBar_NoFillWidget)),
                                                                        zentu::gen::Upcast<VornaEngine::Object>(self));
            // Without a fill widget the bar is switched off and returns before BindInput, so no
            // handlers are attached to it.
            SetEnabled(self, false);
            return;
        }
        if (Alive(self->trackWidgetField))
            self->trackWidgetField->fitBoxCollider = true;
        self->BindInput();
        // Runs whether or not the value differs from a default, so listeners can bring themselves
        // in line with the bar at start.
        if (self->onChange != nullptr)
            RunChangeList(self);
    }
    self->Redraw();
}
void Game_ProgressBar_Update(ProgressBar* self, const ZentuMethod*)
{
    if (self->dirty)
        self->Redraw();
}
// Brings edited fields back into range. Conversion comes before the clamp because it overwrites
// storedValue with the old raw value, which then gets clamped too. An inactive bar has its numbers
// corrected but is neither converted nor drawn.
void Game_ProgressBar_OnValidate(ProgressBar* self, const ZentuMethod*)
{
    const bool active = ActiveBehaviour(self);
    if (active)
    {
        self->ConvertLegacy();
        self->dirty = true;
    }
    self->storedValue = Clamp01f(self->storedValue);
    // Negative counts become 0, which means no snapping, and 20 stops is the upper limit.
    self->stepCount = self->stepCount < 0 ? 0 : (self->stepCount > 20 ? 20 : self->stepCount);
    if (active)
        self->Redraw();
}

// Slider.
void Game_Slider_ctor(Slider* self, const ZentuMethod*)
{
    Call_Game_ProgressBar_ctor(self);
    self->legacyRawValue = 1.0f;
    // A slider starts out marked as converted, so ConvertLegacy leaves it alone unless its old
    // direction field holds another value.
    self->legacyDirection = kConverted;
}
float Game_Slider_get_oldSliderValue(Slider* self, const ZentuMethod*) { return self->value(); }
void Game_Slider_set_oldSliderValue_Single(Slider* self, float value, const ZentuMethod*) { self->set_value(value); }
bool Game_Slider_get_inverted(Slider* self, const ZentuMethod*) { return self->runsReversed(); }
// Obsolete (the fill direction replaced it): reads the reversed flag, setting it changes nothing.
void Game_Slider_set_inverted_Boolean(Slider*, bool, const ZentuMethod*) {}

// Moves the old fields into the current ones a single time; the marker set at the end makes later
// calls from Start and OnValidate return at once, so they can't overwrite newer settings. The
// fields are written directly, so no listener runs and the caller does the redraw.
void Game_Slider_ConvertLegacy(Slider* self, const ZentuMethod*)
{
    if (self->legacyDirection == kConverted)
        return;
    self->storedValue = self->legacyRawValue;
    // The present fill widget is kept when the old foreground reference is gone.
    if (Alive(self->legacyForeground))
        self->fillWidgetField = Component<Widget>(GameObjectOf(self->legacyForeground));
    if (self->legacyDirection == kLegacyHorizontal)
        self->fillDirectionField = self->legacyInverted ? kRightToLeft : kLeftToRight;
    else
        self->fillDirectionField = self->legacyInverted ? kTopToBottom : kBottomToTop;
    self->legacyDirection = kConverted;
}
// Called from Start. Joins the track handlers to one object and the handle handlers to the thumb;
// since Listen adds to what is there, this is meant to run once per bar.
void Game_Slider_BindInput(Slider* self, const ZentuMethod*)
{
    Widget* track = self->trackWidgetField;
    // Presses arrive at the object that has the collider, so the track widget is chosen only if it
    // has one; otherwise the slider's own object listens.
    GameObject* trackObject =
        Alive(track) && ColliderOf(GameObjectOf(track)) != nullptr ? GameObjectOf(track) : GameObjectOf(self);
    Listen(trackObject, self, zentu::gen::kToken_Game_Slider_OnTrackPress_VornaEngine_GameObject_Boolean,
           zentu::gen::kToken_Game_Slider_OnTrackDrag_VornaEngine_GameObject_VornaEngine_Vector2);
    // A thumb that is the fill widget's own transform is left out here. The scroll bar binds its
    // fill as the handle itself, and this test keeps that object from getting the handle handlers
    // twice.
    if (Alive(self->thumb) && ColliderOf(GameObjectOf(self->thumb)) != nullptr &&
        (!Alive(self->fillWidgetField) || !Same(self->thumb, TransformOf(self->fillWidgetField))))
        Listen(GameObjectOf(self->thumb), self,
               zentu::gen::kToken_Game_Slider_OnHandlePress_VornaEngine_GameObject_Boolean,
               zentu::gen::kToken_Game_Slider_OnHandleDrag_VornaEngine_GameObject_VornaEngine_Vector2);
}
// Runs on press and on release: both move the value to the pointer, and the release also reports
// the end of the drag. Controller input is ignored, as OnKey serves the arrow keys.
void Game_Slider_OnTrackPress_VornaEngine_GameObject_Boolean(Slider* self, GameObject*, bool isPressed,
                                                             const ZentuMethod*)
{
    if (ProgressBarControllerScheme())
        return;
    // Has to be set before ValueAtScreen, which casts its ray through this camera.
    self->renderCamera = Statics_Game_UICamera()->currentCamera;
    self->set_value(self->ValueAtScreen(Pointer()));
    if (!isPressed)
        DragEnded(self);
}
void Game_Slider_OnTrackDrag_VornaEngine_GameObject_VornaEngine_Vector2(Slider* self, GameObject*, VornaEngine::Vector2,
                                                                        const ZentuMethod*)
{
    if (ProgressBarControllerScheme())
        return;
    self->renderCamera = Statics_Game_UICamera()->currentCamera;
    self->set_value(self->ValueAtScreen(Pointer()));
}
// Remembers how far the value lies from the pointer at the moment of grabbing, so the handle
// doesn't jump under it. With the value at 0.4 and the pointer at 0.45 the offset is -0.05;
// dragging to 0.65 then gives 0.6.
void Game_Slider_OnHandlePress_VornaEngine_GameObject_Boolean(Slider* self, GameObject*, bool isPressed,
                                                              const ZentuMethod*)
{
    if (ProgressBarControllerScheme())
        return;
    if (isPressed)
        self->dragOffset = Alive(self->fillWidgetField) ? self->value() - self->ValueAtScreen(Pointer()) : 0.0f;
    else
        DragEnded(self);
}
void Game_Slider_OnHandleDrag_VornaEngine_GameObject_VornaEngine_Vector2(Slider* self, GameObject*,
                                                                         VornaEngine::Vector2, const ZentuMethod*)
{
    if (ProgressBarControllerScheme())
        return;
    self->renderCamera = Statics_Game_UICamera()->currentCamera;
    // The sum can leave [0, 1] when the pointer runs past an end; set_value clamps it, while
    // dragOffset stays as it was, so the handle meets the pointer again on the way back.
    self->set_value(self->dragOffset + self->ValueAtScreen(Pointer()));
}
void Game_Slider_OnKey_VornaEngine_KeyCode(Slider* self, int32_t key, const ZentuMethod*)
{
    if (!Enabled(self))
        return;
    // One key press moves by one stop, 0.25 with 5 stops, or by an eighth when the bar has no
    // stops. The step is added to the raw stored value.
    const float step = self->stepCount > 1 ? 1.0f / float(self->stepCount - 1) : 0.125f;
    const bool horizontal = self->runsHorizontally();
    const int32_t up = horizontal ? kKeyRight : kKeyUp, down = horizontal ? kKeyLeft : kKeyDown;
    if (key == up)
        self->set_value(self->storedValue + step);
    else if (key == down)
        self->set_value(self->storedValue - step);
}

// ScrollBar.
void Game_ScrollBar_ctor(ScrollBar* self, const ZentuMethod*)
{
    Call_Game_Slider_ctor(self);
    self->handleSizeField = 1.0f;
    // The scroll bar has a conversion marker of its own, beside the slider's, and starts as
    // converted too.
    self->legacyScrollDirection = kConverted;
}
float Game_ScrollBar_get_oldBarValue(ScrollBar* self, const ZentuMethod*) { return self->value(); }
void Game_ScrollBar_set_oldBarValue_Single(ScrollBar* self, float value, const ZentuMethod*) { self->set_value(value); }
float Game_ScrollBar_get_handleSize(ScrollBar* self, const ZentuMethod*) { return self->handleSizeField; }
// The change list runs here as well, though the value itself stays the same, so listeners must
// expect calls caused by a new handle size. During play the redraw waits for the next Update;
// outside play it is done at once.
void Game_ScrollBar_set_handleSize_Single(ScrollBar* self, float value, const ZentuMethod*)
{
    const float v = Clamp01f(value);
    if (v == self->handleSizeField)
        return;
    self->handleSizeField = v;
    self->dirty = true;
    if (self->onChange != nullptr)
        RunChangeList(self);
    if (!Playing())
        self->Redraw();
}
// Replaces the slider's conversion rather than extending it, taking the value from
// legacyScrollValue. The vertical case is the other way round from the slider's: an old bar that
// is not inverted runs top to bottom here, bottom to top there.
void Game_ScrollBar_ConvertLegacy(ScrollBar* self, const ZentuMethod*)
{
    if (self->legacyScrollDirection == kConverted)
        return;
    self->storedValue = self->legacyScrollValue;
    if (self->legacyScrollDirection == kLegacyHorizontal)
        self->fillDirectionField = self->legacyInverted ? kRightToLeft : kLeftToRight;
    else
        self->fillDirectionField = self->legacyInverted ? kBottomToTop : kTopToBottom;
    self->legacyScrollDirection = kConverted;
}
// Adds the fill widget as a draggable handle on top of the slider's bindings. A fill on the bar's
// own object is skipped, because that object may already carry the track handlers, and a press
// would then count as both.
void Game_ScrollBar_BindInput(ScrollBar* self, const ZentuMethod*)
{
    Call_Game_Slider_BindInput(self);
    Widget* fill = self->fillWidgetField;
    if (Alive(fill) && ColliderOf(GameObjectOf(fill)) != nullptr && !Same(GameObjectOf(fill), GameObjectOf(self)))
    {
        Listen(GameObjectOf(fill), self, zentu::gen::kToken_Game_Slider_OnHandlePress_VornaEngine_GameObject_Boolean,
               zentu::gen::kToken_Game_Slider_OnHandleDrag_VornaEngine_GameObject_VornaEngine_Vector2);
        fill->fitBoxCollider = true;
    }
}
// Measures where the handle's centre would be, not the bare position on the track, because the
// centre can't come nearer to an end than half the handle. With a track from 0 to 100 and a handle
// size of 0.2, the centre runs from 10 to 90: a point at 50 gives 0.5, one at 90 gives 1.
float Game_ScrollBar_ValueAtLocal_VornaEngine_Vector2(ScrollBar* self, VornaEngine::Vector2 local, const ZentuMethod*)
{
    Widget* fill = self->fillWidgetField;
    if (!Alive(fill))
        return Call_Game_ProgressBar_ValueAtLocal_VornaEngine_Vector2(self, local);
    const float h = Clamp01f(self->handleSizeField) * 0.5f;
    ManagedArray* quad = CallVirtual_Game_RectBase_get_localQuad(fill);
    const V3 c0 = At<V3>(quad, 0), c1 = At<V3>(quad, 1), c2 = At<V3>(quad, 2), c3 = At<V3>(quad, 3);
    float a, b, p;
    if (self->runsHorizontally())
    {
        a = Lerp(c0.x, c2.x, h);
        b = Lerp(c0.x, c2.x, 1.0f - h);
        p = local.x;
    }
    else
    {
        a = Lerp(c0.y, c1.y, h);
        b = Lerp(c3.y, c2.y, 1.0f - h);
        p = local.y;
    }
    // A handle as long as the track leaves its centre no room to move: h is 0.5, a and b coincide
    // and the division has no meaning, so the current value is kept.
    if (b - a == 0.0f)
        return self->value();
    return self->runsReversed() ? (b - p) / (b - a) : (p - a) / (b - a);
}
// Draws the fill as the handle, a window of the given size that slides along the track. Without a
// fill widget the plain bar's drawing takes over.
void Game_ScrollBar_Redraw(ScrollBar* self, const ZentuMethod*)
{
    Widget* fill = self->fillWidgetField;
    if (!Alive(fill))
    {
        Call_Game_ProgressBar_Redraw(self);
        return;
    }
    self->dirty = false;
    const float h = Clamp01f(self->handleSizeField) * 0.5f;
    // The centre is kept half a handle away from both ends, the counterpart of ValueAtLocal. With
    // size 0.2, value 0 shows 0 to 0.2, value 0.5 shows 0.4 to 0.6 and value 1 shows 0.8 to 1; a
    // reversed bar mirrors the window.
    const float centre = Lerp(h, 1.0f - h, self->value());
    const float a = centre - h, b = centre + h;
    const bool reversed = self->runsReversed();
    if (self->runsHorizontally())
        fill->set_drawArea(reversed ? V4{1.0f - b, 0, 1.0f - a, 1} : V4{a, 0, b, 1});
    else
        fill->set_drawArea(reversed ? V4{0, 1.0f - b, 1, 1.0f - a} : V4{0, a, 1, b});
    if (Alive(self->thumb))
    {
        // Read after the draw area has been set, so the thumb lands in the middle of the handle as
        // it is now, not as it was before.
        const V4 r = fill->drawRect();
        self->PlaceThumb(TransformPoint(TransformOf(fill), V3{(r.x + r.z) * 0.5f, (r.y + r.w) * 0.5f, 0}));
    }
}

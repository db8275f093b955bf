// Game.UICamera, input: once a frame the primary event camera reads touches, the mouse buttons, typed
// text, keys and axes, and runs the press, drag and click state machine of the record being processed;
// the tooltip's timing and the directions of keys and axes.
//
// Rules kept: the key pass sets `inputHasFocus` while the selection carries an input field: then only the arrows
// navigate (W, A, S, D are typed) and key bindings that press and click stay quiet. The phone player (platform 8)
// edits a field through the shell's on-screen keyboard; the caret is always at the end of the value. A release
// that selects its pressed object tells the object the game selected while the press was held (a name field
// that takes the focus as its panel shows) that it lost the selection.
#include "scripts/game/ui/EventSupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;

namespace ui_camera_input
{
auto* UICameraInputS() { return Statics_Game_UICamera(); }
void HideTooltipIfShown(EventCamera* self)
{
    if (Alive(self->tooltipObject))
        self->ShowTooltip(false);
}
} // namespace ui_camera_input
using namespace ui_camera_input;

// Pointers come first, then custom input, cancel keys, typed text, other keys, and last the scroll
// axis and the tooltip. Later steps test selection and hoverTarget again because handlers run by
// earlier steps may have changed them.
void Game_UICamera_Update(EventCamera* self, const ZentuMethod*)
{
    if (!Playing() || !self->isPrimary())
        return;
    auto* s = UICameraInputS();
    s->current = self;
    const int32_t w = ScreenWidth(), h = ScreenHeight();
    if (w != s->lastScreenWidth || h != s->lastScreenHeight)
    {
        s->lastScreenWidth = w;
        s->lastScreenHeight = h;
        if (s->onScreenResize != nullptr)
            Call_Game_UICamera_ScreenResizeHandler_Invoke(s->onScreenResize);
    }
    // Touch has precedence, but both inputs can be on: with no finger down, ProcessTouches itself
    // goes on to ProcessMouse if useMouse is set.
    if (self->useTouch)
        self->ProcessTouches();
    else if (self->useMouse)
        self->ProcessMouse();
    if (s->onCustomInput != nullptr)
        Call_Game_UICamera_CustomInputHandler_Invoke(s->onCustomInput);
    if (self->useMouse && Alive(s->selection))
    {
        for (int32_t key : {self->cancelKey0, self->cancelKey1})
        {
            if (KeyDown(key))
            {
                // Set before the selection is dropped, because the setter passes the current
                // scheme on. With the selection gone, the typed text and key passes below are
                // skipped in this frame.
                s->currentScheme = kSchemeController;
                s->currentKey = key;
                Game::UICamera::set_selectedObject(nullptr);
                break;
            }
        }
    }
    if (Alive(s->selection))
    {
        ManagedString* typed = VornaEngine::Input::inputString();
        if (typed == nullptr)
            typed = tween::NewText("");
        if (self->useKeyboard && KeyDown(kKeyDelete))
            typed = Join(typed, UI_TEXT(UICamera_DeleteCharacter));
        if (typed->length > 0)
        {
            if (!self->tooltipStaysOnMove && Alive(self->tooltipObject))
                self->ShowTooltip(false);
            UI_NOTIFY(s->selection, OnInput, Obj(typed));
        }
    }
    else
        s->inputHasFocus = false;
    if (Alive(s->selection))
        self->ProcessKeys();
    if (self->useMouse && Alive(s->hoverTarget))
    {
        ManagedString* axis = self->scrollAxisName;
        if (axis != nullptr && axis->length > 0)
        {
            const float v = VornaEngine::Input::GetAxis(axis);
            if (v != 0.0f)
                UI_NOTIFY(s->hoverTarget, OnScroll, tween::BoxFloat(v));
        }
        // A tooltipTime of 0 means no tooltip is due. Hovering from 10.0 with a delay of 1.0 sets
        // it to 11.0, and the tooltip shows once the clock has passed that, or at once while a
        // shift key is held. ShowTooltip sets it back to 0, so it is not shown again each frame.
        if (s->tooltipsEnabled && self->tooltipTime != 0.0f &&
            (self->tooltipTime < Clock() || KeyHeld(kKeyLeftShift) || KeyHeld(kKeyRightShift)))
        {
            self->tooltipObject = s->hoverTarget;
            self->ShowTooltip(true);
        }
    }
    s->current = nullptr;
}

// The hit test of a pointer, then the fallback and the observer when nothing is hit.
void Game_UICamera_HitTestPointer_VornaEngine_Vector3(EventCamera*, V3 screenPos, const ZentuMethod*)
{
    auto* s = UICameraInputS();
    // On a hit Raycast has already set hoveredObject. On a miss the fallback stands in, and then
    // the observer if the fallback is not alive. Callers copy the result into their record.
    if (!Game::UICamera::Raycast(screenPos, &s->lastHit))
        s->hoveredObject = s->fallbackTarget;
    if (!Alive(s->hoveredObject))
        s->hoveredObject = s->eventObserver;
}

void Game_UICamera_ProcessTouches(EventCamera* self, const ZentuMethod*)
{
    auto* s = UICameraInputS();
    s->currentScheme = kSchemeTouch;
    for (int32_t i = 0; i < VornaEngine::Input::touchCount(); ++i)
    {
        const VornaEngine::Touch t = VornaEngine::Input::GetTouch(i);
        // Without multi-touch the first finger uses id 1 whatever its own id, and the loop ends
        // after it, so there is a single touch record to follow.
        s->currentTouchId = self->allowMultiTouch ? t.m_FingerId : 1;
        TouchState* ts = Game::UICamera::GetTouch(s->currentTouchId);
        s->currentTouch = ts;
        // A record seen for the first time counts as pressed whatever the phase, so a gesture
        // whose first frame was missed still begins with a press.
        const bool pressed = t.m_Phase == 0 || ts->isNew;
        const bool released = t.m_Phase == 3 || t.m_Phase == 4;
        ts->isNew = false;
        // A press has no earlier position to measure from: a new record stands at (0, 0), so a
        // finger landing at (500, 200) would seem to have moved that far.
        ts->delta = pressed ? V2{0, 0} : V2{t.m_Position.x - ts->position.x, t.m_Position.y - ts->position.y};
        ts->position = t.m_Position;
        self->HitTestPointer(V3{ts->position.x, ts->position.y, 0});
        ts->lastTarget = ts->currentTarget;
        ts->currentTarget = s->hoveredObject;
        s->lastPointerPosition = ts->position;
        // HitTestPointer may just have changed currentCamera. During a gesture it is put back to
        // the camera the press began on, so handlers see one camera for the whole drag.
        if (pressed)
            ts->pressCamera = s->currentCamera;
        else if (Alive(ts->pressedTarget))
            s->currentCamera = ts->pressCamera;
        // The record is removed on release and its clickTime with it, so the time of an earlier
        // tap is lost. The tap count stands in for it: clickTime set to 12.0 at clock 12.0 passes
        // the 0.35 s test in ProcessPress and gives a double click.
        if (t.m_TapCount > 1)
            ts->clickTime = Clock();
        self->ProcessPress(pressed, released);
        if (released)
            Game::UICamera::RemoveTouch(s->currentTouchId);
        ts->lastTarget = nullptr;
        s->currentTouch = nullptr;
        if (!self->allowMultiTouch)
            break;
    }
    if (VornaEngine::Input::touchCount() == 0 && self->useMouse)
        self->ProcessMouse();
}

void Game_UICamera_ProcessMouse(EventCamera* self, const ZentuMethod*)
{
    auto* s = UICameraInputS();
    const V3 mouse = VornaEngine::Input::mousePosition();
    s->lastPointerPosition = V2{mouse.x, mouse.y};
    TouchState* b0 = At<TouchState*>(s->mouseButtons, 0);
    b0->delta = V2{s->lastPointerPosition.x - b0->position.x, s->lastPointerPosition.y - b0->position.y};
    b0->position = s->lastPointerPosition;
    const bool moved = b0->delta.x * b0->delta.x + b0->delta.y * b0->delta.y > 0.001f;
    for (int32_t b = 1; b < 3; ++b)
    {
        TouchState* other = At<TouchState*>(s->mouseButtons, b);
        other->position = b0->position;
        other->delta = b0->delta;
    }
    bool held = false, justPressed = false;
    for (int32_t b = 0; b < 3; ++b)
    {
        if (VornaEngine::Input::GetMouseButtonDown(b))
        {
            s->currentScheme = kSchemeMouse;
            justPressed = true;
            held = true;
        }
        else if (VornaEngine::Input::GetMouseButton(b))
        {
            s->currentScheme = kSchemeMouse;
            held = true;
        }
    }
    // A resting pointer is tested again only after 0.02 s, which still notices objects that move
    // under it. Movement or a held button brings the test in the same frame.
    if (held || moved || self->nextRaycastTime < Clock())
    {
        self->nextRaycastTime = Clock() + 0.02f;
        self->HitTestPointer(mouse);
        for (int32_t b = 0; b < 3; ++b)
            At<TouchState*>(s->mouseButtons, b)->currentTarget = s->hoveredObject;
    }
    // Kept in a variable because lastTarget, which still holds the previous frame's target here,
    // can be overwritten by ProcessPress before the hover step further down needs the answer.
    const bool changed = !Same(b0->lastTarget, b0->currentTarget);
    if (changed)
        s->currentScheme = kSchemeMouse;
    if (held)
        self->tooltipTime = 0.0f;
    else if (moved && (changed || !self->tooltipStaysOnMove))
    {
        if (self->tooltipTime != 0.0f)
            self->tooltipTime = Clock() + self->tooltipDelay;
        else
            HideTooltipIfShown(self);
    }
    // While a button is held the hover is left alone, except in the frame it goes down;
    // ProcessPress sets hoverTarget anew on release.
    if ((!held || justPressed) && changed && Alive(s->hoverTarget))
    {
        s->currentScheme = kSchemeMouse;
        HideTooltipIfShown(self);
        UI_NOTIFY(s->hoverTarget, OnHover, tween::BoxBool(false));
        s->hoverTarget = nullptr;
    }
    for (int32_t b = 0; b < 3; ++b)
    {
        const bool pressed = VornaEngine::Input::GetMouseButtonDown(b);
        const bool released = VornaEngine::Input::GetMouseButtonUp(b);
        if (pressed || released)
            s->currentScheme = kSchemeMouse;
        TouchState* t = At<TouchState*>(s->mouseButtons, b);
        s->currentTouch = t;
        s->currentTouchId = -1 - b;
        s->currentKey = kKeyMouse0 + b;
        if (pressed)
            t->pressCamera = s->currentCamera;
        else if (Alive(t->pressedTarget))
            s->currentCamera = t->pressCamera;
        // Runs for each button in every frame, because ProcessPress also gathers drag movement
        // when nothing was pressed or released.
        self->ProcessPress(pressed, released);
        s->currentKey = 0;
    }
    s->currentTouch = nullptr;
    if (!held && changed)
    {
        s->currentScheme = kSchemeMouse;
        self->tooltipTime = Clock() + self->tooltipDelay;
        s->hoverTarget = b0->currentTarget;
        UI_NOTIFY(s->hoverTarget, OnHover, tween::BoxBool(true));
    }
    b0->lastTarget = b0->currentTarget;
    for (int32_t b = 1; b < 3; ++b)
        At<TouchState*>(s->mouseButtons, b)->lastTarget = b0->lastTarget;
}

void Game_UICamera_ProcessKeys(EventCamera* self, const ZentuMethod*)
{
    auto* s = UICameraInputS();
    s->currentTouchId = -100;
    s->currentTouch = s->controllerTouch;
    // A selected input field takes the letter keys for typing: only the arrows navigate then.
    s->inputHasFocus = Alive(s->selection) && Component<Game::UIInput>(s->selection) != nullptr;
    bool submitDown = false, submitUp = false;
    for (int32_t key : {self->submitKey0, self->submitKey1})
    {
        if (KeyDown(key))
        {
            s->currentKey = key;
            submitDown = true;
        }
    }
    for (int32_t key : {self->submitKey0, self->submitKey1})
    {
        if (KeyUp(key))
        {
            s->currentKey = key;
            submitUp = true;
        }
    }
    TouchState* t = s->controllerTouch;
    // A submit key goes through the same press machine as a pointer, with the selection as its
    // target. If the selection stays the same from press to release, the dragged and current
    // targets match, which ProcessPress takes as a click.
    if (submitDown || submitUp)
    {
        s->currentScheme = kSchemeController;
        t->lastTarget = t->currentTarget;
        t->currentTarget = s->selection;
        self->ProcessPress(submitDown, submitUp);
        t->lastTarget = nullptr;
    }
    // Keys and axes are added up and only the sign is used below: key up with axis up gives 2 but
    // sends one message, and key up with axis down cancels to 0.
    int32_t vertical = 0, horizontal = 0;
    if (self->useKeyboard)
    {
        if (s->inputHasFocus)
        {
            vertical += Call_Game_UICamera_GetDirection_VornaEngine_KeyCode_VornaEngine_KeyCode(kKeyUp, kKeyDown);
            horizontal += Call_Game_UICamera_GetDirection_VornaEngine_KeyCode_VornaEngine_KeyCode(kKeyRight, kKeyLeft);
        }
        else
        {
            vertical +=
                Call_Game_UICamera_GetDirection_VornaEngine_KeyCode_VornaEngine_KeyCode_VornaEngine_KeyCode_VornaEngine_KeyCode(
                    kKeyW, kKeyUp, kKeyS, kKeyDown);
            horizontal +=
                Call_Game_UICamera_GetDirection_VornaEngine_KeyCode_VornaEngine_KeyCode_VornaEngine_KeyCode_VornaEngine_KeyCode(
                    kKeyD, kKeyRight, kKeyA, kKeyLeft);
        }
    }
    if (self->useController)
    {
        if (self->verticalAxisName != nullptr && self->verticalAxisName->length > 0)
            vertical += Call_Game_UICamera_GetDirection_String(self->verticalAxisName);
        // Both axes share nextAxisEventTime, so when the vertical one has just given a step, this
        // call returns 0 and a diagonal push moves only vertically.
        if (self->horizontalAxisName != nullptr && self->horizontalAxisName->length > 0)
            horizontal += Call_Game_UICamera_GetDirection_String(self->horizontalAxisName);
    }
    if (vertical != 0)
    {
        s->currentScheme = kSchemeController;
        UI_NOTIFY(s->selection, OnKey, BoxKey(vertical > 0 ? kKeyUp : kKeyDown));
    }
    if (horizontal != 0)
    {
        s->currentScheme = kSchemeController;
        UI_NOTIFY(s->selection, OnKey, BoxKey(horizontal > 0 ? kKeyRight : kKeyLeft));
    }
    if (self->useKeyboard && KeyDown(kKeyTab))
    {
        s->currentKey = kKeyTab;
        s->currentScheme = kSchemeController;
        UI_NOTIFY(s->selection, OnKey, BoxKey(kKeyTab));
    }
    for (int32_t key : {self->cancelKey0, self->cancelKey1})
    {
        if (KeyDown(key))
        {
            s->currentKey = key;
            s->currentScheme = kSchemeController;
            // Both cancel keys are reported as escape, and currentKey tells which one was pressed.
            // With useMouse on, Update has normally dropped the selection for these keys before
            // this pass.
            UI_NOTIFY(s->selection, OnKey, BoxKey(kKeyEscape));
        }
    }
    s->currentTouch = nullptr;
    s->currentKey = 0;
}

int32_t Game_UICamera_GetDirection_VornaEngine_KeyCode_VornaEngine_KeyCode(int32_t up, int32_t down, const ZentuMethod*)
{
    // Up is tested first, so it wins when both keys are pressed in one frame.
    if (KeyDown(up))
        return 1;
    return KeyDown(down) ? -1 : 0;
}
int32_t Game_UICamera_GetDirection_VornaEngine_KeyCode_VornaEngine_KeyCode_VornaEngine_KeyCode_VornaEngine_KeyCode(
    int32_t up, int32_t up2, int32_t down, int32_t down2, const ZentuMethod*)
{
    if (KeyDown(up) || KeyDown(up2))
        return 1;
    return KeyDown(down) || KeyDown(down2) ? -1 : 0;
}
int32_t Game_UICamera_GetDirection_String(ManagedString* axisName, const ZentuMethod*)
{
    auto* s = UICameraInputS();
    const float now = Clock();
    // After a step the axes stay quiet until the clock has passed the stored time: a stick held
    // from 2.00 steps again once the clock is past 2.25. Without the wait it would step in every
    // frame.
    if (!(now > s->nextAxisEventTime) || axisName == nullptr || axisName->length == 0)
        return 0;
    const float v = VornaEngine::Input::GetAxis(axisName);
    if (v > 0.75f)
    {
        s->nextAxisEventTime = now + 0.25f;
        return 1;
    }
    if (v < -0.75f)
    {
        s->nextAxisEventTime = now + 0.25f;
        return -1;
    }
    return 0;
}

// The press, drag and click state machine of the current record.
void Game_UICamera_ProcessPress_Boolean_Boolean(EventCamera* self, bool pressed, bool released, const ZentuMethod*)
{
    auto* s = UICameraInputS();
    // The caller must have set currentTouch with its targets and delta. Only the mouse scheme gets
    // the mouse limits below; the controller shares the touch ones.
    TouchState* t = zentu::gen::NotNull(s->currentTouch);
    const bool mouse = s->currentScheme == kSchemeMouse;
    const float dragLimit = mouse ? self->mouseDragThreshold : self->touchDragThreshold;
    const float clickLimit = mouse ? self->mouseClickThreshold : self->touchClickThreshold;
    if (pressed)
    {
        HideTooltipIfShown(self);
        t->pressStarted = true;
        // An object whose press never got its release is told false before the record turns to the
        // new target, or it would go on as pressed.
        UI_NOTIFY(t->pressedTarget, OnPress, tween::BoxBool(false));
        t->pressedTarget = t->currentTarget;
        t->draggedTarget = t->currentTarget;
        t->clickMode = kClickWithinThreshold;
        t->totalDelta = V2{0, 0};
        t->dragStarted = false;
        UI_NOTIFY(t->pressedTarget, OnPress, tween::BoxBool(true));
        // Pressing anything but the selected object drops the selection now; the release may then
        // select the pressed one. The change of scheme does not affect the limits, which were
        // chosen above.
        if (!Same(t->pressedTarget, s->selection))
        {
            HideTooltipIfShown(self);
            s->currentScheme = kSchemeTouch;
            Game::UICamera::set_selectedObject(nullptr);
        }
    }
    else if (Alive(t->pressedTarget) && (Length2(t->delta) != 0.0f || !Same(t->lastTarget, t->currentTarget)))
    {
        t->totalDelta = V2{t->totalDelta.x + t->delta.x, t->totalDelta.y + t->delta.y};
        const float distance = Length2(t->totalDelta);
        bool justStarted = false;
        // Reaching another object starts the drag whatever the distance. The object being left
        // hears OnDragOver here and OnDragOut in the block below, where the new one gets its own
        // OnDragOver, so over and out come in pairs.
        if (!t->dragStarted && !Same(t->lastTarget, t->currentTarget))
        {
            t->dragStarted = true;
            t->delta = t->totalDelta;
            s->isDragging = true;
            UI_NOTIFY(t->draggedTarget, OnDragStart, nullptr);
            UI_NOTIFY(t->lastTarget, OnDragOver, Obj(t->draggedTarget));
            s->isDragging = false;
        }
        else if (!t->dragStarted && distance > dragLimit)
        {
            t->dragStarted = true;
            // The first OnDrag carries the whole movement since the press, or the dragged object
            // would lag behind: after moves of (1, 0) and (5, 0) with the mouse it gets (6, 0),
            // not (5, 0).
            t->delta = t->totalDelta;
            justStarted = true;
        }
        if (t->dragStarted)
        {
            HideTooltipIfShown(self);
            s->isDragging = true;
            // Read before the messages, since a handler may change clickMode. A click ruled out
            // earlier stays ruled out, while a handler's change to kClickAlways survives the
            // distance test below.
            const int32_t mode = t->clickMode;
            if (justStarted)
            {
                UI_NOTIFY(t->draggedTarget, OnDragStart, nullptr);
                UI_NOTIFY(t->currentTarget, OnDragOver, Obj(t->draggedTarget));
            }
            else if (!Same(t->lastTarget, t->currentTarget))
            {
                UI_NOTIFY(t->lastTarget, OnDragOut, Obj(t->draggedTarget));
                UI_NOTIFY(t->currentTarget, OnDragOver, Obj(t->draggedTarget));
            }
            UI_NOTIFY(t->draggedTarget, OnDrag, BoxV2(t->delta));
            // If the release comes in this same call, OnDragOut then goes to the object that last
            // heard OnDragOver.
            t->lastTarget = t->currentTarget;
            s->isDragging = false;
            if (mode != kClickNever)
            {
                if (distance > clickLimit && t->clickMode == kClickWithinThreshold)
                    t->clickMode = kClickNever;
            }
            else
                t->clickMode = kClickNever;
        }
    }
    if (released)
    {
        t->pressStarted = false;
        HideTooltipIfShown(self);
        // If the pressed object is gone by now, no release messages are sent, but the record is
        // still reset below for the next press.
        if (Alive(t->pressedTarget))
        {
            if (t->dragStarted)
            {
                UI_NOTIFY(t->lastTarget, OnDragOut, Obj(t->draggedTarget));
                UI_NOTIFY(t->draggedTarget, OnDragEnd, nullptr);
            }
            UI_NOTIFY(t->pressedTarget, OnPress, tween::BoxBool(false));
            if (s->currentScheme == kSchemeMouse)
                UI_NOTIFY(t->currentTarget, OnHover, tween::BoxBool(true));
            s->hoverTarget = t->currentTarget;
            // Two cases select and click: a release over the dragged object, or, except for the
            // controller, a movement under the drag limit with the click not ruled out, even if
            // the target changed. Otherwise a drag that has started ends as a drop on the current
            // target.
            if (Same(t->draggedTarget, t->currentTarget) ||
                (s->currentScheme != kSchemeController && t->clickMode != kClickNever &&
                 Length2(t->totalDelta) < dragLimit))
            {
                s->pendingSelection = nullptr;
                if (!Same(t->pressedTarget, s->selection))
                {
                    // The press cleared the selection, but the game may have selected an object while the
                    // press was held (a name field that takes the focus as its panel shows): that object
                    // loses the selection here and hears it, or it would go on as selected (a field typing).
                    GameObject* previous = s->selection;
                    s->selection = t->pressedTarget;
                    UI_NOTIFY(previous, OnSelect, tween::BoxBool(false));
                    UI_NOTIFY(s->selection, OnSelect, tween::BoxBool(true));
                }
                if (t->clickMode != kClickNever)
                {
                    const float now = Clock();
                    UI_NOTIFY(t->pressedTarget, OnClick, nullptr);
                    // After a click at 5.0, one at 5.3 is a double click because 5.35 is over 5.3.
                    // clickTime is renewed by each click, so a third at 5.6 counts as a double
                    // click again.
                    if (t->clickTime + 0.35f > now)
                        UI_NOTIFY(t->pressedTarget, OnDoubleClick, nullptr);
                    t->clickTime = now;
                }
            }
            else if (t->dragStarted)
                UI_NOTIFY(t->currentTarget, OnDrop, Obj(t->draggedTarget));
        }
        t->dragStarted = false;
        t->pressedTarget = nullptr;
        t->draggedTarget = nullptr;
    }
}

void Game_UICamera_ShowTooltip_Boolean(EventCamera* self, bool show, const ZentuMethod*)
{
    // Whether showing or hiding, no tooltip is due any more. On hiding, tooltipObject is cleared
    // only after the message, which is sent to that object.
    self->tooltipTime = 0.0f;
    UI_NOTIFY(self->tooltipObject, OnTooltip, tween::BoxBool(show));
    if (!show)
        self->tooltipObject = nullptr;
}

// Plays mouse button 0 as a finger: it uses id 1, as ProcessTouches does for a lone touch, but
// works on the button's own record. Frames in which the button is idle change nothing.
void Game_UICamera_ProcessMouseAsTouch(EventCamera* self, const ZentuMethod*)
{
    const bool down = VornaEngine::Input::GetMouseButtonDown(0);
    const bool up = VornaEngine::Input::GetMouseButtonUp(0);
    if (!down && !up && !VornaEngine::Input::GetMouseButton(0))
        return;
    auto* s = UICameraInputS();
    s->currentTouchId = 1;
    TouchState* t = At<TouchState*>(s->mouseButtons, 0);
    s->currentTouch = t;
    t->isNew = down;
    const V3 mouse = VornaEngine::Input::mousePosition();
    t->delta = down ? V2{0, 0} : V2{mouse.x - t->position.x, mouse.y - t->position.y};
    t->position = V2{mouse.x, mouse.y};
    self->HitTestPointer(V3{t->position.x, t->position.y, 0});
    t->lastTarget = t->currentTarget;
    t->currentTarget = s->hoveredObject;
    s->lastPointerPosition = t->position;
    if (down)
        t->pressCamera = s->currentCamera;
    else if (Alive(t->pressedTarget))
        s->currentCamera = t->pressCamera;
    self->ProcessPress(down, up);
    if (up)
        Game::UICamera::RemoveTouch(1);
    t->lastTarget = nullptr;
    s->currentTouch = nullptr;
}

// Touch slots between frames, the per-frame published copy, and the mouse emulated from it.
#include "Classes/TouchInput.h"

#include <algorithm>
#include <cfloat>
#include <set>

#include "Classes/EngineInterfaces.h"
#include "Classes/MotionInput.h"
#include "Classes/UI/VornaView.h"
#include "Classes/VornaAppController.h"
#include "Platform/Host/Application.h"
#include "Platform/Host/View.h"
#include "Runtime/Core/UTF8.h"
#include "Runtime/Log/Log.h"

namespace
{
// Turns the platform's touch callbacks into one stable set of touches per frame and into mouse
// input. ProcessTouches merges callbacks into the working table, PublishTouches settles the
// phases, copies that table to the published one and advances the input frame, and the query
// functions read only the published copy. EmulateMouseFromTouches then derives buttons, position
// and GUI events from that copy. A slot's frame number ties the steps together: it tells whether
// the slot was already updated in this frame and whether a published touch is current.
// InitShellInput must run first, since it numbers the slots and starts the frame count at 1.
struct TouchTable
{
    TouchSlot slots[kMaxTouchSlots];
    int count;
};

// Written by the callbacks at any point between two publishes, so queries must not read it.
TouchTable gWorking;
TouchTable gPublished;
uint32_t gInputFrame = 0;
// Both sets use the view's address only as a key. A view must be forgotten before it is destroyed,
// or a later view at the same address would inherit its mode.
std::set<const HostView*> gLocatedInMainView;
std::set<const HostView*> gIgnoredViews;

// Mouse emulation.
int gPreviousActiveCount = 0;
// The average touch position of the last frame that had touches; the next mouse movement is
// measured from it.
float gPreviousAverage[2] = {0, 0};
bool gPreviousPressed[2] = {false, false};

// Also applied to pendingEnd, where 0 means nothing is pending, so neither finished phase may have
// the value 0.
bool IsFinished(int phase) { return phase == kHostTouchEnded || phase == kHostTouchCancelled; }
bool InUse(const TouchSlot& slot) { return slot.platformTouch != 0; }
// The added 1 keeps identifier 0 apart from a free slot. Widening comes first, so the largest
// 32-bit identifier does not overflow.
int64_t KeyOf(const HostTouch& touch) { return (int64_t)touch.identifier + 1; }

// The window point in the view's own coordinates (the window itself has no origin of its own here).
HostPoint PointInView(const HostView* view, HostPoint point)
{
    // The topmost view's origin is not subtracted. For a view at (20, 30) inside one at (5, 0)
    // inside the window, the point (100, 100) becomes (75, 70).
    for (const HostView* v = view; v != nullptr && v->Superview() != nullptr; v = v->Superview())
    {
        point.x -= v->frame.origin.x;
        point.y -= v->frame.origin.y;
    }
    return point;
}

// Scales view points to screen pixels and turns y upwards. In a 400 by 800 view on an 800 by 1600
// screen, (100, 200) becomes (200, 1200). A null view or an empty side gives 0 instead of a
// division by zero.
void ScreenPointFromViewPoint(HostPoint point, const HostView* view, float out[2])
{
    int width = 0, height = 0;
    VornaGetScreenSize(&width, &height);
    const HostSize bounds = view != nullptr ? view->Bounds().size : HostSize{};
    out[0] = bounds.width > 0 ? (float)width * point.x / bounds.width : 0.0f;
    out[1] = bounds.height > 0 ? (float)height * (1.0f - point.y / bounds.height) : 0.0f;
}

// Finds the slot that follows this touch or claims the lowest free one. A finger that begins, ends
// and begins again within one frame under one identifier therefore holds two slots, the first
// waiting with its pending end. A claimed slot has only its key set; the caller fills in the rest.
TouchSlot* FindSlot(const HostTouch& touch, uint32_t frame)
{
    const int64_t key = KeyOf(touch);
    for (int i = 0; i < gWorking.count; ++i)
    {
        TouchSlot& slot = gWorking.slots[i];
        // A touch object that ended in this input frame does not match again: a reused object gets a new slot.
        if (slot.platformTouch == key && !IsFinished(slot.pendingEnd) &&
            (slot.frame != frame || !IsFinished(slot.touch.phase)))
            return &slot;
    }
    for (int i = 0; i < kMaxTouchSlots; ++i)
        if (!InUse(gWorking.slots[i]))
        {
            gWorking.slots[i].platformTouch = key;
            gWorking.count = std::max(gWorking.count, i + 1);
            return &gWorking.slots[i];
        }
    // All 128 slots are taken; the caller drops the touch.
    return nullptr;
}

bool InEvent(const TouchSlot& slot, const std::vector<HostTouch>& eventTouches)
{
    return std::any_of(eventTouches.begin(), eventTouches.end(),
                       [&](const HostTouch& touch) { return KeyOf(touch) == slot.platformTouch; });
}

// Slots of the published table that belong to the current input frame, in slot order.
template <class Visit>
void ForEachTouchOfThisFrame(Visit visit)
{
    for (int i = 0; i < gPublished.count; ++i)
    {
        const TouchSlot& slot = gPublished.slots[i];
        // PublishTouches has already advanced the frame, so the current touches carry the number
        // before it. A touch that ended earlier keeps its slot until the next ProcessTouches, and
        // this test hides it.
        if (InUse(slot) && slot.frame == gInputFrame - 1)
            visit(slot);
    }
}

void QueueMouseEvent(int type, int button, const float position[2], const float delta[2], int clickCount)
{
    VornaGUIMouseEvent event;
    event.type = type;
    event.button = button;
    event.position[0] = position[0];
    event.position[1] = position[1];
    event.delta[0] = delta[0];
    event.delta[1] = delta[1];
    event.pressure = 1.0f;
    event.clickCount = clickCount;
    VornaQueueGUIMouseEvent(event);
}
}

// Merges one callback into the working table; several may arrive in one frame. eventTouches must
// hold the touches of the whole event, other views' included, because a live slot missing from it
// is cancelled at the end.
void ProcessTouches(const std::vector<HostTouch>& touches, const std::vector<HostTouch>& eventTouches, HostView* view)
{
    const uint32_t frame = gInputFrame;
    for (int i = 0; i < gWorking.count; ++i)
    {
        TouchSlot& slot = gWorking.slots[i];
        // Finished slots are released only in a later frame than their last update, so that the
        // end is published first.
        if (slot.frame < frame && (!InUse(slot) || IsFinished(slot.touch.phase)))
            slot.platformTouch = 0;
    }
    // Only free slots at the tail are cut off. Those in the middle stay, because a slot's index is
    // its finger id.
    while (gWorking.count > 0 && !InUse(gWorking.slots[gWorking.count - 1]))
        --gWorking.count;

    const HostView* reference = gLocatedInMainView.count(view) != 0 ? ShellGetMainView() : view;
    if (gIgnoredViews.count(view) == 0)
        for (const HostTouch& touch : touches)
        {
            TouchSlot* slot = FindSlot(touch, frame);
            if (slot == nullptr)
                continue;
            const int phase = touch.phase;
            Touch& value = slot->touch;
            // The first update in a frame starts the movement and time sums afresh; later
            // callbacks of the same frame add to them.
            if (phase == kHostTouchBegan || slot->frame < frame)
            {
                value.deltaPosition[0] = value.deltaPosition[1] = 0;
                value.deltaTime = 0;
                value.tapCount = 0;
                value.phase = phase;
                slot->pendingEnd = 0;
                if (phase == kHostTouchBegan)
                    slot->lastTimestamp = (float)touch.timestamp;
            }
            else if (IsFinished(phase))
            {
                // A tap that begins and ends within one frame must still be seen to begin. The end
                // waits in pendingEnd, and the next frame's publish shows it.
                if (value.phase == kHostTouchBegan)
                    slot->pendingEnd = phase;
                else
                    value.phase = phase;
            }
            else if (phase == kHostTouchMoved && value.phase == kHostTouchStationary)
                value.phase = kHostTouchMoved;

            const HostPoint current = PointInView(reference, touch.location);
            const HostPoint previous = PointInView(reference, touch.previousLocation);
            float previousScreen[2];
            ScreenPointFromViewPoint(current, reference, value.position);
            ScreenPointFromViewPoint(previous, reference, previousScreen);
            value.rawPosition[0] = current.x;
            value.rawPosition[1] = current.y;
            // Callbacks add up: moves from 10 to 14 and from 14 to 20 within one frame give a
            // movement of 10.
            value.deltaPosition[0] += value.position[0] - previousScreen[0];
            value.deltaPosition[1] += value.position[1] - previousScreen[1];
            value.tapCount = touch.tapCount;
            // A timestamp earlier than the last one adds 0 instead of a negative time.
            value.deltaTime += (float)std::max(0.0, touch.timestamp - (double)slot->lastTimestamp);
            slot->frame = frame;
            value.deltaTime = std::max(value.deltaTime, 0.0f);
            slot->lastTimestamp = touch.timestamp < 0 ? 0.0f : (float)touch.timestamp;
        }

    for (int i = 0; i < gWorking.count; ++i)
    {
        TouchSlot& slot = gWorking.slots[i];
        // A touch the event no longer lists would otherwise stay active and hold a mouse button
        // down. Slots with a pending end are exempt, as their end is already known.
        if (InUse(slot) && !IsFinished(slot.touch.phase) && !IsFinished(slot.pendingEnd) &&
            !InEvent(slot, eventTouches))
        {
            slot.touch.phase = kHostTouchCancelled;
            ErrorString("Stale touch detected!");
        }
    }
}

void PublishTouches()
{
    const uint32_t frame = gInputFrame;
    for (int i = 0; i < gWorking.count; ++i)
    {
        TouchSlot& slot = gWorking.slots[i];
        // Must run before the stationary pass: that pass stamps the slot with the current frame,
        // after which this condition would fail and the pending end would never be shown.
        if (InUse(slot) && slot.frame != frame && !IsFinished(slot.touch.phase) && IsFinished(slot.pendingEnd))
        {
            slot.touch.phase = slot.pendingEnd;
            slot.pendingEnd = 0;
            slot.touch.deltaPosition[0] = slot.touch.deltaPosition[1] = 0;
            slot.frame = frame;
        }
    }
    for (int i = 0; i < gWorking.count; ++i)
    {
        TouchSlot& slot = gWorking.slots[i];
        // Live touches without a callback in this frame are still reported, as stationary and
        // without movement.
        if (InUse(slot) && slot.frame != frame && !IsFinished(slot.touch.phase))
        {
            slot.touch.phase = kHostTouchStationary;
            slot.touch.deltaPosition[0] = slot.touch.deltaPosition[1] = 0;
            slot.frame = frame;
        }
    }
    std::copy(gWorking.slots, gWorking.slots + gWorking.count, gPublished.slots);
    gPublished.count = gWorking.count;
    // Must precede the mouse emulation, whose touch queries look for the frame number before the
    // current one.
    gInputFrame = frame + 1;
    EmulateMouseFromTouches();
    PollGameControllers();
    PollBackKey();
}

void ResetTouchSlots()
{
    gWorking.count = 0;
    gPublished.count = 0;
    for (int i = 0; i < kMaxTouchSlots; ++i)
    {
        TouchSlot& slot = gWorking.slots[i];
        slot = TouchSlot{};
        // The slot's index is the finger id; updates leave it alone, so it stays the same while a
        // touch lives.
        slot.touch.fingerId = i;
        slot.touch.phase = kHostTouchCancelled;
    }
}

void InitShellInput()
{
    // Reset slots carry frame 0, so starting at 1 makes the first touch in each count as a first
    // update.
    gInputFrame = 1;
    ResetTouchSlots();
    VornaClearAccelerationEvents();
    gPreviousActiveCount = 0;
    gPreviousAverage[0] = gPreviousAverage[1] = 0;
    gPreviousPressed[0] = gPreviousPressed[1] = false;
}

void ShutdownShellInput()
{
    ResetTouchSlots();
    VornaClearAccelerationEvents();
    if (HostApplication* app = HostApplication::Shared();
        app != nullptr && app->generatesDeviceOrientationNotifications)
        app->generatesDeviceOrientationNotifications = false;
}

uint32_t CurrentInputFrame() { return gInputFrame; }

int GetTouchCount()
{
    int count = 0;
    ForEachTouchOfThisFrame([&](const TouchSlot&) { ++count; });
    return count;
}

// The index counts the current touches in slot order and is not the finger id: with slots 0 and 2
// current, index 1 gives finger 2. A negative or too large index answers false and leaves the
// output untouched.
bool GetTouch(int index, Touch* touch)
{
    int seen = 0;
    bool found = false;
    ForEachTouchOfThisFrame(
        [&](const TouchSlot& slot)
        {
            if (seen++ == index && index >= 0)
            {
                *touch = slot.touch;
                found = true;
            }
        });
    return found;
}

int GetActiveTouchCount()
{
    int count = 0;
    // No frame test is needed, because publishing stamps every unfinished slot with its frame. A
    // touch that has just ended counts in GetTouchCount but not here.
    for (int i = 0; i < gPublished.count; ++i)
        if (InUse(gPublished.slots[i]) && !IsFinished(gPublished.slots[i].touch.phase))
            ++count;
    return count;
}

void SetMultiTouchEnabled(bool enabled)
{
    if (VornaView* view = ShellGetMainView())
        view->multipleTouchEnabled = enabled;
}

void SetViewTouchMode(HostView* view, int mode)
{
    // Forgetting first keeps a view in at most one set; with any other mode it ends up in neither.
    ForgetViewTouchMode(view);
    if (mode == 1)
        gLocatedInMainView.insert(view);
    else if (mode == 0)
        gIgnoredViews.insert(view);
}

void ForgetViewTouchMode(HostView* view)
{
    gLocatedInMainView.erase(view);
    gIgnoredViews.erase(view);
}

void EmulateMouseFromTouches()
{
    const int active = GetActiveTouchCount();
    bool pressed[3];
    const bool fromTouches = VornaMouseFromTouches();
    for (int i = 0; i < 3; ++i)
    {
        // Buttons follow the number of fingers, not which ones: two active touches press buttons 0
        // and 1, and lifting either one releases button 1.
        pressed[i] = i < active;
        // This choice covers only the key states; the position and GUI events below are produced
        // either way.
        if (!fromTouches)
            continue;
        if (i < active)
            VornaSetKeyPressed(323 + i, true);
        else if (i < gPreviousActiveCount)
            VornaSetKeyPressed(323 + i, false);
    }
    gPreviousActiveCount = active;

    float position[2], delta[2], scroll[2];
    VornaGetMouseState(position, delta, scroll);
    const int count = GetTouchCount();
    // Without touches the mouse state read above stays as it is and feeds the events below. A
    // touch that ended in this frame still counts, so a release happens where the finger was
    // lifted.
    if (count > 0)
    {
        float sum[2] = {0, 0};
        ForEachTouchOfThisFrame(
            [&](const TouchSlot& slot)
            {
                sum[0] += slot.touch.position[0];
                sum[1] += slot.touch.position[1];
            });
        const float scale = 1.0f / (float)count;
        // Touches at (100, 200) and (300, 400) put the mouse at (200, 300); with a previous
        // average of (190, 300) the movement is (10, 0).
        position[0] = sum[0] * scale;
        position[1] = sum[1] * scale;
        delta[0] = position[0] - gPreviousAverage[0];
        delta[1] = position[1] - gPreviousAverage[1];
        scroll[0] = scroll[1] = 0;
        gPreviousAverage[0] = position[0];
        gPreviousAverage[1] = position[1];
        VornaSetMouseState(position, delta, scroll);
    }

    int width = 0, height = 0;
    VornaGetScreenSize(&width, &height);
    // GUI positions count y from the top: on a screen 1600 high, y 1200 becomes 400.
    const float guiPosition[2] = {position[0], (float)height - position[1]};
    int clickCount = 1;
    for (int i = 0; i < gPublished.count; ++i)
        if (InUse(gPublished.slots[i]) && !IsFinished(gPublished.slots[i].touch.phase))
            clickCount = std::max(clickCount, gPublished.slots[i].touch.tapCount);

    // The sum is of squares, so the limit is a combined movement and scroll length of 0.001.
    if (delta[0] * delta[0] + delta[1] * delta[1] + scroll[0] * scroll[0] + scroll[1] * scroll[1] > 0.000001f)
    {
        int type = 2, button = 0;
        // Type 3 needs the button held in both this frame and the last, so this must run before
        // gPreviousPressed is updated below. With both buttons held, button 1 is reported.
        if (pressed[0] && gPreviousPressed[0])
            type = 3;
        if (pressed[1] && gPreviousPressed[1])
            type = 3, button = 1;
        QueueMouseEvent(type, button, guiPosition, delta, clickCount);
    }
    for (int button = 0; button < 2; ++button)
    {
        if (pressed[button] == gPreviousPressed[button])
            continue;
        // Type 0 is a press and 1 a release. An event is queued only when the state changes, after
        // any movement event of the same frame.
        QueueMouseEvent(pressed[button] ? 0 : 1, button, guiPosition, delta, clickCount);
        if (!pressed[button])
        {
            // A release far outside every control, so no control keeps the mouse.
            VornaGUIMouseEvent away;
            away.type = 1;
            away.defaults = true;
            away.position[0] = away.position[1] = FLT_MAX;
            VornaQueueGUIMouseEvent(away);
        }
        gPreviousPressed[button] = pressed[button];
    }
}

void InstallShellInputServices()
{
    // Static, because its address is handed over and must stay valid after the call. The entries
    // are matched by position to the structure's members.
    static const ShellInputServices table = {&GetTouchCount, &GetTouch, &GetActiveTouchCount, &SetMultiTouchEnabled};
    InstallShellInputServicesTable(&table);
}

// The platform hooks of a focus loss and of a resume: this platform has nothing to reset or restart.
void ResetPlatformInput() {}
void OnPlayerUnpaused() {}

std::string StringFromNSString(const std::string* text)
{
    if (text == nullptr)
        return std::string();
    const uint8_t* source = reinterpret_cast<const uint8_t*>(text->data());
    // UTF-16 never needs more units than UTF-8 has bytes. The extra unit keeps the buffer from
    // being empty for an empty text.
    std::vector<uint16_t> units(text->size() + 1);
    uint16_t* target = units.data();
    const bool valid = ConvertUTF8ToUTF16(&source, source + text->size(), &target, units.data() + units.size(),
                                          false) == kUTFConversionOK;
    // The conversion serves only as a validity check; its units are discarded and the original
    // bytes returned.
    return valid ? *text : std::string();
}

std::string NSStringFromCString(const char* text)
{
    if (text == nullptr)
        return std::string();
    const std::string value(text);
    return StringFromNSString(&value);
}

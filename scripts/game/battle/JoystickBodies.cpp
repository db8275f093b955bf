// The analog joystick: one captured touch, its offset from the origin clamped to the range, the knob moved
// horizontally by it, axis values with dead and full zones, taps counted with a double-tap event, and the
// show/hide rule of its graphics; the widget kind the HUD uses, the GUI-texture kind (viewport units, its
// hit area a collider or the knob texture's scaled rectangle), and the sprite kit's kind, which removes
// itself since its kit is a placeholder here.
#include <cmath>

#include "scripts/corlib/DelegateBodies.h"
#include "scripts/game/battle/ControlSupport.h"

namespace cs = controls;
using game::Text;
using zentu::vm::ZentuMethod;

namespace
{
using StickJoystick = Game::VCAnalogJoystickBase;
using StickWidgetJoystick = Game::VCAnalogJoystickWidget;

// A null record counts as inactive, so the captured touch can be passed here without a null check
// first.
bool StickRecordActive(cs::Record* record) { return record != nullptr && record->IsActive(); }
System::Collections::ArrayList* StickHeldTouches() { return Statics_Game_VCAnalogJoystickBase()->heldTouches; }
float StickScreenWidth() { return static_cast<float>(VornaEngine::Screen::width()); }
float StickScreenHeight() { return static_cast<float>(VornaEngine::Screen::height()); }

// The widgets below the object and on it, inactive objects and what lies below them passed by.
void StickCollectWidgets(cs::GameObject* o, System::Collections::ArrayList* into)
{
    // Only the object's own active flag is looked at, and only at the moment of collecting. A
    // widget switched on later is not in a list already built.
    if (!o->activeSelf())
        return;
    zentu::vm::ManagedArray* found = Call_VornaEngine_Component_GetComponents_System_Type(
        TransformOf(o), game::TypeObjectOf(zentu::gen::kType_Game_Widget));
    for (uint32_t i = 0; found != nullptr && i < found->length; ++i)
        Call_System_Collections_ArrayList_Add_Object(into,
                                                     game::At<cs::ManagedObject*>(found, static_cast<int32_t>(i)));
    cs::Transform* t = TransformOf(o);
    // The children follow the object's own widgets, depth first, so a whole active subtree ends up
    // in one flat list.
    for (int32_t i = 0; i < t->childCount(); ++i)
        StickCollectWidgets(t->GetChild(i)->gameObject(), into);
}
} // namespace

void Game_VCAnalogJoystickBase_cctor(const ZentuMethod*)
{
    // One list serves all joysticks. CaptureTouch adds to it and ReleaseTouch removes from it,
    // which is how one stick learns that another already holds a finger.
    Statics_Game_VCAnalogJoystickBase()->heldTouches = New_System_Collections_ArrayList();
}

void Game_VCAnalogJoystickBase_ctor(StickJoystick* self, const ZentuMethod*)
{
    Call_Game_VCControlBase_ctor(self);
    self->alwaysVisible = true;
    // Activation limits are fractions of the screen, so a maximum of 1 reaches the right and top
    // edges.
    self->activationZoneMax = cs::V2{1.0f, 1.0f};
    // The range is in screen pixels, the unit of the offsets UpdateDelta measures. The zones are
    // fractions of this range.
    self->range = 50.0f;
    self->doubleTapWindow = 0.2f;
    self->axisScale = cs::V2{1.0f, 1.0f};
    self->fullZone = cs::V2{1.0f, 1.0f};
    // Both flags start as shown, matching graphics that begin enabled. A first SetVisible call
    // asking for visible then returns early unless forced, and one asking for hidden counts as a
    // change.
    self->lastVisible = true;
    self->knobVisible = true;
}
void Game_VCAnalogJoystickWidget_ctor(StickWidgetJoystick* self, const ZentuMethod*)
{
    Call_Game_VCAnalogJoystickBase_ctor(self);
}
void Game_VCAnalogJoystickSpriteKit_ctor(Game::VCAnalogJoystickSpriteKit* self, const ZentuMethod*)
{
    Call_Game_VCAnalogJoystickBase_ctor(self);
}
void Game_VCAnalogJoystickGuiTexture_ctor(Game::VCAnalogJoystickGuiTexture* self, const ZentuMethod*)
{
    Call_Game_VCAnalogJoystickBase_ctor(self);
    // A scale of 1 leaves the knob texture's rectangle at its own size for the touch test.
    self->hitRectScale = cs::V2{1.0f, 1.0f};
}

StickJoystick* Game_VCAnalogJoystickBase_GetInstance_String(zentu::vm::ManagedString* name_, const ZentuMethod*)
{
    // The result is null when the control registered under the name is not a joystick, so callers
    // must check it.
    return IsInst_Game_VCAnalogJoystickBase(
        cs::RegisteredControl(Statics_Game_VCAnalogJoystickBase()->registry, name_));
}
void Game_VCAnalogJoystickBase_RegisterName(StickJoystick* self, const ZentuMethod*)
{
    cs::RegisterControlName(Statics_Game_VCAnalogJoystickBase()->registry, self->controlName, game::AsObject(self));
}

// ---- Axis values ----

float Game_VCAnalogJoystickBase_ApplyZones_Single_Single_Single(float value_, float dead_, float full_,
                                                                const ZentuMethod*)
{
    // The zones work on the size of the value and the sign is put back at the end. With dead 0.2
    // and full 0.8, an input of -0.35 gives -(0.35 - 0.2) / 0.6 = -0.25, 0.1 gives 0, and 0.9
    // gives 1.
    const float a = std::fabs(value_);
    if (a < dead_)
        return 0.0f;
    const float s = value_ < 0.0f ? -1.0f : 1.0f;
    // The ramp starts at 0 on the dead edge and reaches 1 on the full edge, so the output has no
    // jump at either. The division needs full to be greater than dead, which Init checks through
    // the zone spans.
    return a > full_ ? s : s * (a - dead_) / (full_ - dead_);
}
float Game_VCAnalogJoystickBase_get_AxisX(StickJoystick* self, const ZentuMethod*)
{
    return Game::VCAnalogJoystickBase::ApplyZones(self->rawOffset.x / self->range, self->deadZone.x, self->fullZone.x);
}
float Game_VCAnalogJoystickBase_get_AxisY(StickJoystick* self, const ZentuMethod*)
{
    return Game::VCAnalogJoystickBase::ApplyZones(self->rawOffset.y / self->range, self->deadZone.y, self->fullZone.y);
}
float Game_VCAnalogJoystickBase_get_RawAxisX(StickJoystick* self, const ZentuMethod*)
{
    // The raw axes skip the zones. UpdateDelta limits the offset's length to the range, so with a
    // positive range they stay within -1 to 1.
    return self->rawOffset.x / self->range;
}
float Game_VCAnalogJoystickBase_get_RawAxisY(StickJoystick* self, const ZentuMethod*)
{
    return self->rawOffset.y / self->range;
}
float Game_VCAnalogJoystickBase_get_MagnitudeSqr(StickJoystick* self, const ZentuMethod*)
{
    // The zones act on each axis separately, so this can exceed 1. With a full zone of 0.7 on both
    // axes, a full diagonal push has raw axes of about 0.707, both become 1, and the result is 2.
    const float x = self->AxisX(), y = self->AxisY();
    return x * x + y * y;
}
float Game_VCAnalogJoystickBase_get_AngleRadians(StickJoystick* self, const ZentuMethod*)
{
    // The angle comes from the zoned axes, counterclockwise from the right, between -pi and pi. A
    // stick resting in its dead zone also reads 0, the same as one pushed right, so check the
    // magnitude before using the angle.
    return std::atan2(self->AxisY(), self->AxisX());
}
float Game_VCAnalogJoystickBase_get_AngleDegrees(StickJoystick* self, const ZentuMethod*)
{
    return self->AngleRadians() * 57.29578f;
}
bool Game_VCAnalogJoystickBase_get_IsTouching(StickJoystick* self, const ZentuMethod*)
{
    // The record can go inactive before the next UpdateJoystick clears the touching flag, so both
    // are checked.
    return self->touching && StickRecordActive(self->capturedTouch);
}
int32_t Game_VCAnalogJoystickBase_get_TapCount(StickJoystick* self, const ZentuMethod*) { return self->tapCount; }
void Game_VCAnalogJoystickBase_set_TapCount_Int32(StickJoystick* self, int32_t value_, const ZentuMethod*)
{
    self->tapCount = value_;
}
cs::Record* Game_VCAnalogJoystickBase_get_CapturedTouch(StickJoystick* self, const ZentuMethod*)
{
    return self->capturedTouch;
}
float Game_VCAnalogJoystickBase_get_ZoneSpanX(StickJoystick* self, const ZentuMethod*)
{
    // This is the divisor ApplyZones uses for the horizontal axis, and Init rejects a joystick
    // where it is zero or negative.
    return self->fullZone.x - self->deadZone.x;
}
float Game_VCAnalogJoystickBase_get_ZoneSpanY(StickJoystick* self, const ZentuMethod*)
{
    return self->fullZone.y - self->deadZone.y;
}

// ---- Start ----

void Game_VCAnalogJoystickBase_Start(StickJoystick* self, const ZentuMethod*) { self->Init(); }

bool Game_VCAnalogJoystickBase_Init(StickJoystick* self, const ZentuMethod*)
{
    // The shared preparation runs before any of the joystick's own checks. A false result means
    // the object has been handed to DestroyWithError, so the kinds that extend Init must stop
    // there too.
    cs::PrepareControl(self);
    if (self->knob == nullptr || !game::Alive(self->knob))
    {
        Game::VCControlUtil::DestroyWithError(game::GameObjectOf(self), Text(cs::kNoKnobError));
        return false;
    }
    if (self->ZoneSpanX() <= 0.0f || self->ZoneSpanY() <= 0.0f)
    {
        Game::VCControlUtil::DestroyWithError(game::GameObjectOf(self), Text(cs::kZonesError));
        return false;
    }
    // Without a separate base the joystick's own object plays that part. The kinds move it when
    // floating and collect their graphics from it.
    if (self->basePart == nullptr)
        self->basePart = game::GameObjectOf(self);
    // The knob is the default touch target. This has to be settled before SetColliderObject is
    // called below.
    if (self->colliderObject == nullptr)
        self->colliderObject = self->knob;
    self->rawOffset = cs::V2{0.0f, 0.0f};
    // The square is taken once here, while UpdateDelta and the axis getters read the range itself.
    // Code that changes the range afterwards must update both, or the clamp and the axis values
    // disagree.
    self->rangeSqr = self->range * self->range;
    self->SetColliderObject(self->colliderObject);
    self->InitOriginValues();
    self->tapCount = 0;
    // The name is registered only once the checks above have passed, so a joystick rejected by
    // them cannot be looked up.
    self->RegisterName();
    return true;
}

// ---- The step ----

void Game_VCAnalogJoystickBase_Update(StickJoystick* self, const ZentuMethod*)
{
    // Update and LateUpdate test the same flag in opposite senses, so the step runs in just one of
    // them per frame. Running it in both would repeat the capture and tap logic.
    if (!self->useLateUpdate)
        self->UpdateJoystick();
}
void Game_VCAnalogJoystickBase_LateUpdate(StickJoystick* self, const ZentuMethod*)
{
    if (self->useLateUpdate)
        self->UpdateJoystick();
}

void Game_VCAnalogJoystickBase_UpdateJoystick(StickJoystick* self, const ZentuMethod*)
{
    // The window is measured from the first tap, not the latest. With 0.2 seconds, taps at 1.00
    // and 1.15 count as 1 and 2, while a second tap at 1.25 finds the count cleared and becomes a
    // first tap again. This must run before the capture below.
    if (VornaEngine::Time::time() - self->firstTapTime >= self->doubleTapWindow)
        self->tapCount = 0;
    if (self->capturedTouch != nullptr && StickRecordActive(self->capturedTouch))
    {
        // The offset has to be refreshed first, since the knob's place below is its origin plus
        // knobOffset.
        self->UpdateDelta();
        // The knob moves sideways only. The kinds that place it in its parent's space keep it at local
        // height 0; the GUI-texture kind places it in viewport units, where 0 is the screen's bottom edge,
        // so it keeps its rest height.
        const cs::V3 knobAt = WorldPosition(self->knob);
        const float knobY =
            IsInst_Game_VCAnalogJoystickGuiTexture(game::AsObject(self)) != nullptr ? self->knobOrigin.y : 0.0f;
        // Only the drawing ignores the vertical offset. The rawOffset keeps its y, so AxisY still
        // follows the finger.
        self->SetPosition(self->knob, cs::V3{self->knobOrigin.x + self->knobOffset.x, knobY, knobAt.z});
        // Leaving the hit area ends the hold even though the finger is still down. The early
        // return leaves the visibility rule to the next step, and the finger is not taken again
        // because its phase is no longer began.
        if (self->releaseWhenOutside && !self->Colliding(self->capturedTouch))
        {
            self->ReleaseTouch();
            return;
        }
    }
    else
    {
        // The held touch has ended. Releasing it first clears capturedTouch, so the test after the
        // loop sees only a touch captured in this step, and a new finger can be taken in the same
        // frame.
        if (self->touching)
            self->ReleaseTouch();
        cs::RecordList* records = cs::TrackerRecords();
        for (int32_t i = 0; records != nullptr && i < cs::RecordCount(records); ++i)
        {
            cs::Record* record = cs::RecordAt(records, i);
            // Only a touch that starts now is considered, so a finger sliding onto the joystick
            // from elsewhere does not grab it.
            if (record->phase != cs::kPhaseBegan)
                continue;
            if (self->captureAnyTouch && self->CaptureTouch(record))
                break;
            if (self->floating)
            {
                // The position becomes a fraction of the screen. With a horizontal maximum of 0.5
                // on a screen 1000 pixels wide, a touch at 600 gives 0.6 and is passed over,
                // without the collider test below. Inside the zone no collider hit is needed.
                const float fx = record->position.x / StickScreenWidth(), fy = record->position.y / StickScreenHeight();
                if (fx < self->activationZoneMin.x || fx > self->activationZoneMax.x ||
                    fy < self->activationZoneMin.y || fy > self->activationZoneMax.y)
                    continue;
                if (self->CaptureTouch(record))
                    break;
            }
            if (self->Colliding(record) && self->CaptureTouch(record))
                break;
        }
        // The origin is set once, after the search. The knob does not move until the next step,
        // when the first branch measures from this origin.
        if (self->capturedTouch != nullptr)
            self->OnTouchBegan(self->capturedTouch);
    }
    const bool visible =
        self->alwaysVisible || (self->capturedTouch != nullptr && StickRecordActive(self->capturedTouch));
    // The second argument is the force flag. It is true when the knob's shown state contradicts
    // hideKnob, so switching hideKnob takes effect although overall visibility has not changed. It
    // is also true while the whole stick is hidden with hideKnob off.
    self->SetVisible(visible, self->hideKnob == self->knobVisible);
}

bool Game_VCAnalogJoystickBase_CaptureTouch_Game_VCTouchRecord(StickJoystick* self, cs::Record* record_,
                                                               const ZentuMethod*)
{
    System::Collections::ArrayList* held = StickHeldTouches();
    // A finger held by another joystick is refused before any field changes. Joysticks without
    // this flag still add their touches to the list, so an exclusive one respects them as well.
    if (self->exclusiveTouches)
        for (int32_t i = 0; i < Call_System_Collections_ArrayList_get_Count(held); ++i)
        {
            auto* other = IsInst_Game_VCTouchRecord(Call_System_Collections_ArrayList_get_Item_Int32(held, i));
            if (other != nullptr && other->fingerId == record_->fingerId)
                return false;
        }
    self->capturedTouch = record_;
    const int32_t old = self->tapCount;
    self->tapCount = old + 1;
    // The first tap opens the window, and after it each even count fires the event: the second tap
    // does, the third does not, the fourth does. The handler runs before the touching flag is set
    // below, so IsTouching still reads false inside it on a fresh capture.
    if (old == 0)
        self->firstTapTime = VornaEngine::Time::time();
    else if (self->tapCount % 2 == 0 && self->onDoubleTap != nullptr)
        Call_Game_VCJoystickHandler_Invoke_Game_VCAnalogJoystickBase(self->onDoubleTap, self);
    Call_System_Collections_ArrayList_Add_Object(held, game::AsObject(record_));
    self->touching = true;
    return true;
}

void Game_VCAnalogJoystickBase_ReleaseTouch(StickJoystick* self, const ZentuMethod*)
{
    // The knob goes back through SetPosition, so knobOrigin must be in the space the kind's
    // SetPosition expects: local for the widget kind, world otherwise. The tap count is left
    // alone, so that a following tap can complete a double tap.
    self->SetPosition(self->knob, self->knobOrigin);
    self->rawOffset = cs::V2{0.0f, 0.0f};
    self->touching = false;
    // The removal needs the record, so it comes before capturedTouch is cleared. A record left in
    // the list would keep exclusive joysticks from taking that finger id.
    Call_System_Collections_ArrayList_Remove_Object(StickHeldTouches(), game::AsObject(self->capturedTouch));
    self->capturedTouch = nullptr;
}

void Game_VCAnalogJoystickBase_UpdateDelta(StickJoystick* self, const ZentuMethod*)
{
    cs::Record* touch = zentu::gen::NotNull(self->capturedTouch);
    // The scale applies before the clamp, so it also changes how far the finger must travel. With
    // a scale of 2 and a range of 50, 25 pixels already reach the limit.
    cs::V2 offset{(touch->position.x - self->screenOrigin.x) * self->axisScale.x,
                  (touch->position.y - self->screenOrigin.y) * self->axisScale.y};
    const float lengthSqr = offset.x * offset.x + offset.y * offset.y;
    // Too long an offset is shortened along its own direction. With a range of 50, an offset of
    // (60, 80) has length 100 and becomes (30, 40). The tiny-length test below prevents a division
    // by nearly zero when the range itself is that small.
    if (lengthSqr > self->rangeSqr)
    {
        const float length = std::sqrt(lengthSqr);
        offset = length > 1e-5f ? cs::V2{offset.x / length * self->range, offset.y / length * self->range}
                                : cs::V2{0.0f, 0.0f};
    }
    self->rawOffset = offset;
    // The two start out equal in pixels. The axes read rawOffset and the drawing reads knobOffset,
    // so a kind can convert the second without disturbing the first.
    self->knobOffset = offset;
}

// The base has no drawing of its own: the kinds supply these.
void Game_VCAnalogJoystickBase_InitOriginValues(StickJoystick*, const ZentuMethod*) {}
bool Game_VCAnalogJoystickBase_Colliding_Game_VCTouchRecord(StickJoystick*, cs::Record*, const ZentuMethod*)
{
    return false;
}
void Game_VCAnalogJoystickBase_OnTouchBegan_Game_VCTouchRecord(StickJoystick*, cs::Record*, const ZentuMethod*) {}
void Game_VCAnalogJoystickBase_SetVisible_Boolean_Boolean(StickJoystick*, bool, bool, const ZentuMethod*) {}
void Game_VCAnalogJoystickBase_SetPosition_VornaEngine_GameObject_VornaEngine_Vector3(StickJoystick*,
                                                                                      cs::GameObject* target_,
                                                                                      cs::V3 position_,
                                                                                      const ZentuMethod*)
{
    // World space is the default, and the GUI-texture kind relies on it. The widget kind replaces
    // this with local space.
    SetWorldPosition(target_, position_);
}

// ---- The widget kind ----

bool Game_VCAnalogJoystickWidget_Init(StickWidgetJoystick* self, const ZentuMethod*)
{
    // The kit check comes first, so without the kit the base Init does not run and the name is not
    // registered.
    if (!Game::VCKitCheck::WidgetKitPresent(self) || !Call_Game_VCAnalogJoystickBase_Init(self))
        return false;
    // This is checked after the base Init, which has by then chosen the collider object and passed
    // it to SetColliderObject.
    if (self->touchCollider == nullptr)
    {
        Game::VCControlUtil::DestroyWithError(game::GameObjectOf(self), Text(cs::kWidgetJoystickColliderError));
        return false;
    }
    self->knobWidget = Component<Game::Widget>(self->knob);
    // The knob's own widget is preferred, then one found below it. It may stay null, and
    // SetVisible allows for that.
    if (self->knobWidget == nullptr)
        self->knobWidget =
            IsInst_Game_Widget(self->knob->GetComponentInChildren(game::TypeObjectOf(zentu::gen::kType_Game_Widget)));
    return true;
}

void Game_VCAnalogJoystickWidget_InitOriginValues(StickWidgetJoystick* self, const ZentuMethod*)
{
    const cs::V3 knobAt = WorldPosition(self->knob);
    if (self->touchCamera != nullptr)
    {
        self->originPoint = self->touchCamera->WorldToViewportPoint(knobAt);
        const cs::V3 screen = self->touchCamera->WorldToScreenPoint(knobAt);
        self->screenOrigin = cs::V2{screen.x, screen.y};
    }
    // The rest place is kept in local space because this kind's SetPosition writes local
    // coordinates. It is recorded even when there is no camera.
    self->knobOrigin = LocalPosition(self->knob);
}

bool Game_VCAnalogJoystickWidget_Colliding_Game_VCTouchRecord(StickWidgetJoystick* self, cs::Record* touch_,
                                                              const ZentuMethod*)
{
    return StickRecordActive(touch_) && self->HitTestScreenPoint(touch_->position.x, touch_->position.y);
}

// The origin: the knob's rest place (measured from the centre) or the touch-down point; a floating
// joystick moves there whole.
void Game_VCAnalogJoystickWidget_OnTouchBegan_Game_VCTouchRecord(StickWidgetJoystick* self, cs::Record* touch_,
                                                                 const ZentuMethod*)
{
    // Without a camera no conversion is possible, so the origin from before stays in use.
    if (self->touchCamera == nullptr)
        return;
    if (self->measureFromCenter)
    {
        // Measuring from the centre deflects the stick at once. With the knob at screen x 100, a
        // touch at 120 and a range of 50, the raw horizontal axis starts at 0.4 for an axis scale
        // of 1.
        self->originPoint = WorldPosition(self->knob);
        const cs::V3 screen = self->touchCamera->WorldToScreenPoint(self->originPoint);
        self->screenOrigin = cs::V2{screen.x, screen.y};
    }
    else
    {
        const cs::V3 p = self->touchCamera->ScreenToWorldPoint(cs::V3{touch_->position.x, touch_->position.y, 0.0f});
        self->originPoint = cs::V3{p.x, p.y, WorldPosition(self->basePart).z};
        // With the touch itself as origin the offset starts at zero, wherever on the hit area the
        // finger landed.
        self->screenOrigin = touch_->position;
    }
    if (self->floating)
    {
        // The local depth is saved before anything moves, because the world placements below can
        // change it.
        const float localZ = LocalPosition(self->knob).z;
        SetWorldPosition(self->basePart,
                         cs::V3{self->originPoint.x, self->originPoint.y, WorldPosition(self->basePart).z});
        // The knob is placed after the base, since a knob parented under the base is carried along
        // when the base moves. Its new local place then becomes the rest position for dragging and
        // release.
        SetWorldPosition(self->knob, cs::V3{self->originPoint.x, self->originPoint.y, WorldPosition(self->knob).z});
        const cs::V3 local = LocalPosition(self->knob);
        self->knobOrigin = cs::V3{local.x, local.y, localZ};
    }
}

void Game_VCAnalogJoystickWidget_SetPosition_VornaEngine_GameObject_VornaEngine_Vector3(StickWidgetJoystick*,
                                                                                        cs::GameObject* target_,
                                                                                        cs::V3 position_,
                                                                                        const ZentuMethod*)
{
    // The depth passed in is ignored and the target keeps its local one. UpdateJoystick passes a
    // world depth, which would be wrong in this space.
    const cs::V3 local = LocalPosition(target_);
    TransformOf(target_)->set_localPosition(cs::V3{position_.x, position_.y, local.z});
}

void Game_VCAnalogJoystickWidget_SetVisible_Boolean_Boolean(StickWidgetJoystick* self, bool visible_, bool force_,
                                                            const ZentuMethod*)
{
    if (!force_ && visible_ == self->lastVisible)
        return;
    // The list is built once, at the first real change, from the widgets active then. Widgets
    // added under the base afterwards are not switched by it.
    if (self->visualsCache == nullptr)
    {
        self->visualsCache = New_System_Collections_ArrayList();
        StickCollectWidgets(self->basePart, self->visualsCache);
    }
    for (int32_t i = 0; i < Call_System_Collections_ArrayList_get_Count(self->visualsCache); ++i)
    {
        auto* widget = IsInst_Game_Widget(Call_System_Collections_ArrayList_get_Item_Int32(self->visualsCache, i));
        if (widget != nullptr && game::Alive(widget))
            widget->set_enabled(visible_);
    }
    // The knob comes after the loop, because its widget may be in the list and would have been
    // switched on there. Doing it last lets hideKnob win.
    self->knobVisible = visible_ && !self->hideKnob;
    if (self->knobWidget != nullptr && game::Alive(self->knobWidget))
        self->knobWidget->set_enabled(self->knobVisible);
    self->lastVisible = visible_;
}

// ---- The sprite kit's kind ----

bool Game_VCAnalogJoystickSpriteKit_Init(Game::VCAnalogJoystickSpriteKit* self, const ZentuMethod*)
{
    // Testing for the kit before the base Init keeps a joystick without it from being registered
    // by name.
    if (!Game::VCKitCheck::SpriteKitPresent(self))
        return false;
    return Call_Game_VCAnalogJoystickBase_Init(self);
}

// ---- The GUI-texture kind ----
// A GUI texture's transform position is its centre in viewport units (fractions of the screen, from the
// bottom left), so the kind's origin and knob places are viewport points and its offsets screen fractions.

namespace
{
using StickGuiJoystick = Game::VCAnalogJoystickGuiTexture;

VornaEngine::GUITexture* StickGuiTextureOf(cs::GameObject* o)
{
    // The result is null when the object has no GUI texture, and StickEnable and the touch test
    // both accept that.
    return IsInst_VornaEngine_GUITexture(cs::ComponentOf(o, zentu::gen::kType_VornaEngine_GUITexture));
}
void StickEnable(VornaEngine::GUITexture* texture, bool enabled)
{
    if (texture != nullptr && Alive(texture))
        texture->set_enabled(enabled);
}
// The GUI textures on the object and below it, inactive objects and what lies below them passed by.
void StickCollectGuiTextures(cs::GameObject* o, System::Collections::ArrayList* into)
{
    if (!o->activeSelf())
        return;
    zentu::vm::ManagedArray* found = Call_VornaEngine_Component_GetComponents_System_Type(
        TransformOf(o), game::TypeObjectOf(zentu::gen::kType_VornaEngine_GUITexture));
    for (uint32_t i = 0; found != nullptr && i < found->length; ++i)
        Call_System_Collections_ArrayList_Add_Object(into,
                                                     game::At<cs::ManagedObject*>(found, static_cast<int32_t>(i)));
    cs::Transform* t = TransformOf(o);
    for (int32_t i = 0; i < t->childCount(); ++i)
        StickCollectGuiTextures(t->GetChild(i)->gameObject(), into);
}
} // namespace

bool Game_VCAnalogJoystickGuiTexture_Init(StickGuiJoystick* self, const ZentuMethod*)
{
    if (!Call_Game_VCAnalogJoystickBase_Init(self))
        return false;
    // The texture is looked up after the base Init, which guarantees a live knob. The origin setup
    // run inside that Init uses only the knob's transform.
    self->knobTexture = StickGuiTextureOf(self->knob);
    return true;
}

void Game_VCAnalogJoystickGuiTexture_InitOriginValues(StickGuiJoystick* self, const ZentuMethod*)
{
    self->originPoint = WorldPosition(self->knob);
    // The viewport point is turned into pixels, the unit of touch positions. A knob at (0.1, 0.2)
    // on a screen of 1000 by 500 gives (100, 100).
    self->screenOrigin = cs::V2{self->originPoint.x * StickScreenWidth(), self->originPoint.y * StickScreenHeight()};
    self->knobOrigin = self->originPoint;
}

// With a collider its projected box; without one the knob texture's screen rectangle grown or shrunk about
// its centre by hitRectScale, left and bottom edges in, right and top edges out.
bool Game_VCAnalogJoystickGuiTexture_Colliding_Game_VCTouchRecord(StickGuiJoystick* self, cs::Record* touch_,
                                                                  const ZentuMethod*)
{
    if (!StickRecordActive(touch_))
        return false;
    // A live collider decides alone, and the texture rectangle is not tried when it misses.
    if (self->touchCollider != nullptr && Alive(self->touchCollider))
        return self->HitTestScreenPoint(touch_->position.x, touch_->position.y);
    // With neither collider nor texture no touch collides. The joystick can then be taken only
    // through captureAnyTouch or the floating zone.
    if (self->knobTexture == nullptr || !Alive(self->knobTexture))
        return false;
    VornaEngine::Rect rect = Call_VornaEngine_GUIElement_GetScreenRect(self->knobTexture);
    Game::VCControlUtil::ScaleRect(&rect, self->hitRectScale.x, self->hitRectScale.y);
    const float x = touch_->position.x, y = touch_->position.y;
    return x >= rect.m_XMin && x < rect.m_XMin + rect.m_Width && y >= rect.m_YMin && y < rect.m_YMin + rect.m_Height;
}

void Game_VCAnalogJoystickGuiTexture_OnTouchBegan_Game_VCTouchRecord(StickGuiJoystick* self, cs::Record* touch_,
                                                                     const ZentuMethod*)
{
    const float w = StickScreenWidth(), h = StickScreenHeight();
    if (self->measureFromCenter)
    {
        self->originPoint = WorldPosition(self->knob);
        self->screenOrigin = cs::V2{self->originPoint.x * w, self->originPoint.y * h};
    }
    else
    {
        // Dividing by the screen size gives the viewport point for drawing, while screenOrigin
        // keeps the same spot in pixels for measuring.
        self->originPoint = cs::V3{touch_->position.x / w, touch_->position.y / h, WorldPosition(self->knob).z};
        self->screenOrigin = touch_->position;
    }
    if (self->floating)
    {
        // Only the base is moved here. The knob follows in the next step, when UpdateJoystick
        // places it from the new knobOrigin, and release also returns it there. When not floating,
        // the knob keeps its old rest place.
        self->knobOrigin = self->originPoint;
        SetWorldPosition(self->basePart,
                         cs::V3{self->originPoint.x, self->originPoint.y, WorldPosition(self->basePart).z});
    }
}

void Game_VCAnalogJoystickGuiTexture_UpdateDelta(StickGuiJoystick* self, const ZentuMethod*)
{
    Call_Game_VCAnalogJoystickBase_UpdateDelta(self);
    // The knob is placed in viewport units, so the clamped pixel offset is converted: 50 pixels on
    // a screen 1000 wide become 0.05. The rawOffset must stay in pixels, because the axis getters
    // divide it by the range.
    self->knobOffset = cs::V2{self->rawOffset.x / StickScreenWidth(), self->rawOffset.y / StickScreenHeight()};
}

void Game_VCAnalogJoystickGuiTexture_SetVisible_Boolean_Boolean(StickGuiJoystick* self, bool visible_, bool force_,
                                                                const ZentuMethod*)
{
    if (!force_ && visible_ == self->lastVisible)
        return;
    if (self->visualsCache == nullptr)
    {
        self->visualsCache = New_System_Collections_ArrayList();
        StickCollectGuiTextures(self->basePart, self->visualsCache);
    }
    for (int32_t i = 0; i < Call_System_Collections_ArrayList_get_Count(self->visualsCache); ++i)
        StickEnable(
            IsInst_VornaEngine_GUITexture(Call_System_Collections_ArrayList_get_Item_Int32(self->visualsCache, i)),
            visible_);
    // The knob is set after the cached textures, which may include its own, so that hideKnob has
    // the last word.
    self->knobVisible = visible_ && !self->hideKnob;
    StickEnable(self->knobTexture, self->knobVisible);
    self->lastVisible = visible_;
}

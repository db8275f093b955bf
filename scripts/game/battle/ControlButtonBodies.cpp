// The on-screen buttons: a pressed state taken by a touch that hits the button (or pressed by code), a hold
// timer and the press, hold and release events; the visual buttons' up and down objects; the widget kind
// the HUD uses, the GUI-texture kind (its hit area a collider or its collider object's GUI texture, scaled),
// and the sprite kit's kind, which removes itself since its kit is a placeholder here.
#include "scripts/game/battle/ControlSupport.h"

namespace cs = controls;
using game::Text;
using zentu::vm::ZentuMethod;

namespace
{
using TouchButton = Game::VCButtonBase;
using TouchButtonVisual = Game::VCButtonVisual;

void ButtonRaise(Game::VCButtonHandler* handler, TouchButton* button)
{
    // A button without a handler for the event is normal, so a null one is passed by.
    if (handler != nullptr)
        Call_Game_VCButtonHandler_Invoke_Game_VCButtonBase(handler, button);
}
void ButtonEnable(VornaEngine::Behaviour* visual, bool enabled)
{
    // The reference can be non-null after its engine object is destroyed, hence the second test; a
    // button lacking one of its two visuals passes null here.
    if (visual != nullptr && game::Alive(visual))
        visual->set_enabled(enabled);
}
} // namespace

void Game_VCButtonBase_ctor(TouchButton* self, const ZentuMethod*)
{
    Call_Game_VCControlBase_ctor(self);
    // Unless these two defaults are changed, a touch must begin on the button to press it, and
    // sliding off it releases it.
    self->requireTouchBegin = true;
    self->releaseOnExit = true;
}
void Game_VCButtonVisual_ctor(TouchButtonVisual* self, const ZentuMethod*)
{
    Call_Game_VCButtonBase_ctor(self);
    self->requireCollider = true;
}
void Game_VCButtonWidget_ctor(Game::VCButtonWidget* self, const ZentuMethod*) { Call_Game_VCButtonVisual_ctor(self); }
void Game_VCButtonSpriteKit_ctor(Game::VCButtonSpriteKit* self, const ZentuMethod*)
{
    Call_Game_VCButtonVisual_ctor(self);
}
void Game_VCButtonGuiTexture_ctor(Game::VCButtonGuiTexture* self, const ZentuMethod*)
{
    Call_Game_VCButtonVisual_ctor(self);
    self->hitRectScale = cs::V2{1.0f, 1.0f};
}

TouchButton* Game_VCButtonBase_GetInstance_String(zentu::vm::ManagedString* name_, const ZentuMethod*)
{
    // Gives null for an unknown name, and also when the control registered under it is not a
    // button.
    return IsInst_Game_VCButtonBase(cs::RegisteredControl(Statics_Game_VCButtonBase()->registry, name_));
}
void Game_VCButtonBase_RegisterName(TouchButton* self, const ZentuMethod*)
{
    // The name goes in by reference: if a live control already holds it, controlName itself gets
    // the suffix, so read it after Init to know the name in use.
    cs::RegisterControlName(Statics_Game_VCButtonBase()->registry, self->controlName, game::AsObject(self));
}

// ---- State ----

void Game_VCButtonBase_SetPressed_Boolean(TouchButton* self, bool value_, const ZentuMethod*)
{
    // Setting the state it already has raises no event, so repeated presses or releases in one
    // frame are harmless to the handlers.
    if (value_ == self->pressed)
        return;
    // Stored before the event is raised, so a handler already reads the new state, and its own
    // call with the same value ends at the test above.
    self->pressed = value_;
    if (value_)
    {
        ButtonRaise(self->onPress, self);
        self->justPressed = true;
    }
    else
    {
        // The release event goes out before the hold time and the touch are cleared, so its
        // handler can still read how long the button was held and by which touch.
        ButtonRaise(self->onRelease, self);
        self->justReleased = true;
        self->holdTime = 0.0f;
        self->touch = nullptr;
    }
}
// Leaves forcePressed as it is and does not ask ShouldRelease, so a touch still on the button does
// not prevent the release.
void Game_VCButtonBase_ForceRelease(TouchButton* self, const ZentuMethod*) { self->SetPressed(false); }
void Game_VCButtonBase_SetForcePressed_Boolean(TouchButton* self, bool value_, const ZentuMethod*)
{
    // The flag must be stored first, as ShouldRelease reads it. Ending the forced press keeps the
    // button down while its own touch still holds it; with no touch it is released.
    self->forcePressed = value_;
    self->SetPressed(value_ ? true : !self->ShouldRelease());
}

bool Game_VCButtonBase_ShouldRelease(TouchButton* self, const ZentuMethod*)
{
    if (self->forcePressed)
        return false;
    if (self->touch == nullptr || !self->touch->IsActive())
        return true;
    // The answer also refreshes touchInside. With the default flags, a finger that slides off
    // gives !(false || false || false), a release; with releaseOnExit off the last term is true
    // and the button stays down until the touch ends.
    self->touchInside = self->Colliding(self->touch);
    return !(self->acceptAnyTouch || self->touchInside || !self->releaseOnExit);
}

// ---- Start and step ----

void Game_VCButtonBase_Start(TouchButton* self, const ZentuMethod*) { self->Init(); }

bool Game_VCButtonBase_Init(TouchButton* self, const ZentuMethod*)
{
    cs::PrepareControl(self);
    // Set opposite to the released state on purpose: the first UpdateVisuals then sees a
    // difference and draws the button as up, whatever its objects showed in the scene.
    self->shownPressed = true;
    self->SetPressed(false);
    self->holdTime = 0.0f;
    self->RegisterName();
    return true;
}

void Game_VCButtonBase_Update(TouchButton* self, const ZentuMethod*)
{
    // Cleared at the start of the step, so a press or release found below stays readable until the
    // next Update.
    self->justPressed = false;
    self->justReleased = false;
    // Ignoring touches skips the release test too: the state then changes only by code, while the
    // hold timer and the visuals below go on.
    if (!self->ignoreTouches)
    {
        bool scan = true;
        if (self->pressed)
        {
            // A toggle button is not released when its touch ends; it waits for the next touch to
            // flip it.
            if (self->ShouldRelease() && !self->toggleMode)
                self->SetPressed(false);
            // A plain button still held looks for no new touch. One released just above does look,
            // so another finger can press it again in the same step.
            scan = !(self->pressed && !self->toggleMode);
        }
        cs::RecordList* records = scan ? cs::TrackerRecords() : nullptr;
        for (int32_t i = 0; records != nullptr && i < cs::RecordCount(records); ++i)
        {
            cs::Record* record = cs::RecordAt(records, i);
            if (!record->IsActive() || (self->requireTouchBegin && record->phase != cs::kPhaseBegan))
                continue;
            if (!self->acceptAnyTouch && !self->Colliding(record))
                continue;
            // The touch is stored before the press so that the press handler can read it. The loop
            // runs on after a hit: for a plain button a second touch only replaces the stored one,
            // while for a toggle each matching touch flips the state, so two beginning together on
            // a released button press and release it.
            self->touch = record;
            self->SetPressed(self->toggleMode ? !self->pressed : true);
        }
    }
    // The step that finds a press counts no hold: with steps of 0.02 s, holdTime is 0 in that
    // step, 0.02 in the next and 0.04 after that, with onHold raised from the second step on.
    if (self->pressed && !self->justPressed)
    {
        self->holdTime += VornaEngine::Time::deltaTime();
        ButtonRaise(self->onHold, self);
    }
    self->UpdateVisuals();
}

void Game_VCButtonBase_UpdateVisuals(TouchButton* self, const ZentuMethod*)
{
    // Called each step, but the graphics are touched only when the state differs from the one last
    // drawn.
    if (self->pressed == self->shownPressed)
        return;
    self->shownPressed = self->pressed;
    self->SetPressedGraphics(self->pressed);
}
void Game_VCButtonBase_SetPressedGraphics_Boolean(TouchButton*, bool, const ZentuMethod*) {}
// The base has no hit area, so unless a derived kind replaces this, only acceptAnyTouch or code
// can press the button.
bool Game_VCButtonBase_Colliding_Game_VCTouchRecord(TouchButton*, cs::Record*, const ZentuMethod*) { return false; }

// ---- The visual buttons ----

bool Game_VCButtonVisual_Init(TouchButtonVisual* self, const ZentuMethod*)
{
    Call_Game_VCButtonBase_Init(self);
    // The objects must be settled before InitVisuals looks up their components, since SetupObjects
    // may fill in upObject; on failure the button is being removed and the visuals are not looked
    // up.
    if (!self->SetupObjects())
        return false;
    self->InitVisuals();
    return true;
}

bool Game_VCButtonVisual_SetupObjects(TouchButtonVisual* self, const ZentuMethod*)
{
    if (self->upObject == nullptr && self->downObject == nullptr)
    {
        cs::LogWarning(cs::kNoUpDownObjectsWarning);
        self->upObject = game::GameObjectOf(self);
    }
    // Without a collider object of its own the button takes the up object, then the down object,
    // then itself.
    if (self->colliderObject == nullptr)
        self->colliderObject = self->upObject != nullptr
                                   ? self->upObject
                                   : (self->downObject != nullptr ? self->downObject : game::GameObjectOf(self));
    self->SetColliderObject(self->colliderObject);
    // Tested only after SetColliderObject has been given the chosen object. Kinds that can do
    // without a collider clear requireCollider before calling this Init.
    if (self->requireCollider && self->touchCollider == nullptr)
    {
        Game::VCControlUtil::DestroyWithError(game::GameObjectOf(self), Text(cs::kButtonNeedsColliderError));
        return false;
    }
    return true;
}

void Game_VCButtonVisual_InitVisuals(TouchButtonVisual*, const ZentuMethod*) {}

bool Game_VCButtonVisual_Colliding_Game_VCTouchRecord(TouchButtonVisual* self, cs::Record* record_, const ZentuMethod*)
{
    return self->HitTestScreenPoint(record_->position.x, record_->position.y);
}

void Game_VCButtonVisual_SetPressedGraphics_Boolean(TouchButtonVisual* self, bool shown_, const ZentuMethod*)
{
    // Only the drawing component is switched; the object stays active, which matters because the
    // up object is by default the collider object too.
    ButtonEnable(self->upVisual, !shown_);
    ButtonEnable(self->downVisual, shown_);
}

// ---- The widget kind ----

bool Game_VCButtonWidget_Init(Game::VCButtonWidget* self, const ZentuMethod*)
{
    // Checked before the shared start, so a control without its kit registers no name and sets up
    // no objects.
    if (!Game::VCKitCheck::WidgetKitPresent(self))
        return false;
    return Call_Game_VCButtonVisual_Init(self);
}

void Game_VCButtonWidget_InitVisuals(Game::VCButtonWidget* self, const ZentuMethod*)
{
    // An object without a widget leaves the visual null, and the pressed state then simply has
    // nothing to switch there.
    if (self->upObject != nullptr)
        self->upVisual = IsInst_VornaEngine_Behaviour(cs::ComponentOf(self->upObject, zentu::gen::kType_Game_Widget));
    if (self->downObject != nullptr)
        self->downVisual =
            IsInst_VornaEngine_Behaviour(cs::ComponentOf(self->downObject, zentu::gen::kType_Game_Widget));
}

// The state shown, then the panel of the widget now shown refreshed when its widgets are static (such a
// panel does not rebuild by itself); a widget without a panel has nothing to refresh.
void Game_VCButtonWidget_SetPressedGraphics_Boolean(Game::VCButtonWidget* self, bool shown_, const ZentuMethod*)
{
    Call_Game_VCButtonVisual_SetPressedGraphics_Boolean(self, shown_);
    auto* widget = IsInst_Game_Widget(game::AsObject(shown_ ? self->downVisual : self->upVisual));
    if (widget != nullptr && widget->panel != nullptr && game::Alive(widget->panel) && widget->panel->staticWidgets)
        widget->panel->ForceRefresh();
}

// ---- The sprite kit's kind ----

bool Game_VCButtonSpriteKit_Init(Game::VCButtonSpriteKit* self, const ZentuMethod*)
{
    if (!Game::VCKitCheck::SpriteKitPresent(self))
        return false;
    return Call_Game_VCButtonVisual_Init(self);
}

// ---- The GUI-texture kind ----

namespace
{
VornaEngine::Behaviour* ButtonGuiTextureOf(cs::GameObject* o)
{
    return IsInst_VornaEngine_Behaviour(cs::ComponentOf(o, zentu::gen::kType_VornaEngine_GUITexture));
}
} // namespace

// A collider is not required: without one the collider object's GUI texture is the hit area, and a button
// with neither is removed.
bool Game_VCButtonGuiTexture_Init(Game::VCButtonGuiTexture* self, const ZentuMethod*)
{
    // Must come before the shared Init, whose SetupObjects would otherwise remove a button that
    // has no collider.
    self->requireCollider = false;
    if (!Call_Game_VCButtonVisual_Init(self))
        return false;
    if (self->touchCollider != nullptr)
        return true;
    // Looked up only when there is no collider, and after Init, which has settled colliderObject.
    // A button that started with a collider therefore has no texture to fall back on if that
    // collider is destroyed later.
    self->colliderTexture =
        IsInst_VornaEngine_GUITexture(cs::ComponentOf(self->colliderObject, zentu::gen::kType_VornaEngine_GUITexture));
    if (self->colliderTexture == nullptr)
    {
        Game::VCControlUtil::DestroyWithError(GameObjectOf(self), Text(cs::kNeitherColliderNorTextureError));
        return false;
    }
    return true;
}

void Game_VCButtonGuiTexture_InitVisuals(Game::VCButtonGuiTexture* self, const ZentuMethod*)
{
    if (self->upObject != nullptr && Alive(self->upObject))
        self->upVisual = ButtonGuiTextureOf(self->upObject);
    if (self->downObject != nullptr && Alive(self->downObject))
        self->downVisual = ButtonGuiTextureOf(self->downObject);
}

// With a collider its projected box; without one the collider texture's screen rectangle grown or shrunk
// about its centre by hitRectScale, left and bottom edges in, right and top edges out.
bool Game_VCButtonGuiTexture_Colliding_Game_VCTouchRecord(Game::VCButtonGuiTexture* self, cs::Record* record_,
                                                          const ZentuMethod*)
{
    if (self->touchCollider != nullptr && Alive(self->touchCollider))
        return self->HitTestScreenPoint(record_->position.x, record_->position.y);
    if (self->colliderTexture == nullptr || !Alive(self->colliderTexture))
        return false;
    // Read anew for each test, so the hit area follows a texture that moves or changes size.
    VornaEngine::Rect rect = Call_VornaEngine_GUIElement_GetScreenRect(self->colliderTexture);
    Game::VCControlUtil::ScaleRect(&rect, self->hitRectScale.x, self->hitRectScale.y);
    const float x = record_->position.x, y = record_->position.y;
    // For example, a rectangle from x 100 with width 50 and scale 2 becomes 75 with width 100: x
    // 75 hits and x 175 misses. Two areas sharing an edge thus never both take the same point.
    return x >= rect.m_XMin && x < rect.m_XMin + rect.m_Width && y >= rect.m_YMin && y < rect.m_YMin + rect.m_Height;
}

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
using TouchButton = Game_VCButtonBase_t;
using TouchButtonVisual = Game_VCButtonVisual_t;

void ButtonRaise(Game_VCButtonHandler_t* handler, TouchButton* button)
{
    if (handler != nullptr)
        Call_Game_VCButtonHandler_Invoke_Game_VCButtonBase(handler, button);
}
void ButtonEnable(VornaEngine_Behaviour_t* visual, bool enabled)
{
    if (visual != nullptr && game::Alive(visual))
        Call_VornaEngine_Behaviour_set_enabled_Boolean(visual, enabled);
}
} // namespace

void Game_VCButtonBase_ctor(TouchButton* self, const ZentuMethod*)
{
    Call_Game_VCControlBase_ctor(self);
    self->requireTouchBegin = true;
    self->releaseOnExit = true;
}
void Game_VCButtonVisual_ctor(TouchButtonVisual* self, const ZentuMethod*)
{
    Call_Game_VCButtonBase_ctor(self);
    self->requireCollider = true;
}
void Game_VCButtonWidget_ctor(Game_VCButtonWidget_t* self, const ZentuMethod*) { Call_Game_VCButtonVisual_ctor(self); }
void Game_VCButtonSpriteKit_ctor(Game_VCButtonSpriteKit_t* self, const ZentuMethod*)
{
    Call_Game_VCButtonVisual_ctor(self);
}
void Game_VCButtonGuiTexture_ctor(Game_VCButtonGuiTexture_t* self, const ZentuMethod*)
{
    Call_Game_VCButtonVisual_ctor(self);
    self->hitRectScale = cs::V2{1.0f, 1.0f};
}

TouchButton* Game_VCButtonBase_GetInstance_String(zentu::vm::ManagedString* name_, const ZentuMethod*)
{
    return IsInst_Game_VCButtonBase(cs::RegisteredControl(Statics_Game_VCButtonBase()->registry, name_));
}
void Game_VCButtonBase_RegisterName(TouchButton* self, const ZentuMethod*)
{
    cs::RegisterControlName(Statics_Game_VCButtonBase()->registry, self->controlName, game::AsObject(self));
}

// ---- State ----

void Game_VCButtonBase_SetPressed_Boolean(TouchButton* self, bool value_, const ZentuMethod*)
{
    if (value_ == self->pressed)
        return;
    self->pressed = value_;
    if (value_)
    {
        ButtonRaise(self->onPress, self);
        self->justPressed = true;
    }
    else
    {
        ButtonRaise(self->onRelease, self);
        self->justReleased = true;
        self->holdTime = 0.0f;
        self->touch = nullptr;
    }
}
void Game_VCButtonBase_ForceRelease(TouchButton* self, const ZentuMethod*)
{
    Call_Game_VCButtonBase_SetPressed_Boolean(self, false);
}
void Game_VCButtonBase_SetForcePressed_Boolean(TouchButton* self, bool value_, const ZentuMethod*)
{
    self->forcePressed = value_;
    Call_Game_VCButtonBase_SetPressed_Boolean(self, value_ ? true : !Call_Game_VCButtonBase_ShouldRelease(self));
}

bool Game_VCButtonBase_ShouldRelease(TouchButton* self, const ZentuMethod*)
{
    if (self->forcePressed)
        return false;
    if (self->touch == nullptr || !Call_Game_VCTouchRecord_IsActive(self->touch))
        return true;
    self->touchInside = CallVirtual_Game_VCButtonBase_Colliding_Game_VCTouchRecord(self, self->touch);
    return !(self->acceptAnyTouch || self->touchInside || !self->releaseOnExit);
}

// ---- Start and step ----

void Game_VCButtonBase_Start(TouchButton* self, const ZentuMethod*) { CallVirtual_Game_VCButtonBase_Init(self); }

bool Game_VCButtonBase_Init(TouchButton* self, const ZentuMethod*)
{
    cs::PrepareControl(self);
    self->shownPressed = true;
    Call_Game_VCButtonBase_SetPressed_Boolean(self, false);
    self->holdTime = 0.0f;
    Call_Game_VCButtonBase_RegisterName(self);
    return true;
}

void Game_VCButtonBase_Update(TouchButton* self, const ZentuMethod*)
{
    self->justPressed = false;
    self->justReleased = false;
    if (!self->ignoreTouches)
    {
        bool scan = true;
        if (self->pressed)
        {
            if (Call_Game_VCButtonBase_ShouldRelease(self) && !self->toggleMode)
                Call_Game_VCButtonBase_SetPressed_Boolean(self, false);
            scan = !(self->pressed && !self->toggleMode);
        }
        cs::RecordList* records = scan ? cs::TrackerRecords() : nullptr;
        for (int32_t i = 0; records != nullptr && i < cs::RecordCount(records); ++i)
        {
            cs::Record* record = cs::RecordAt(records, i);
            if (!Call_Game_VCTouchRecord_IsActive(record) ||
                (self->requireTouchBegin && record->phase != cs::kPhaseBegan))
                continue;
            if (!self->acceptAnyTouch && !CallVirtual_Game_VCButtonBase_Colliding_Game_VCTouchRecord(self, record))
                continue;
            self->touch = record;
            Call_Game_VCButtonBase_SetPressed_Boolean(self, self->toggleMode ? !self->pressed : true);
        }
    }
    if (self->pressed && !self->justPressed)
    {
        self->holdTime += Call_VornaEngine_Time_get_deltaTime();
        ButtonRaise(self->onHold, self);
    }
    CallVirtual_Game_VCButtonBase_UpdateVisuals(self);
}

void Game_VCButtonBase_UpdateVisuals(TouchButton* self, const ZentuMethod*)
{
    if (self->pressed == self->shownPressed)
        return;
    self->shownPressed = self->pressed;
    CallVirtual_Game_VCButtonBase_SetPressedGraphics_Boolean(self, self->pressed);
}
void Game_VCButtonBase_SetPressedGraphics_Boolean(TouchButton*, bool, const ZentuMethod*) {}
bool Game_VCButtonBase_Colliding_Game_VCTouchRecord(TouchButton*, cs::Record*, const ZentuMethod*) { return false; }

// ---- The visual buttons ----

bool Game_VCButtonVisual_Init(TouchButtonVisual* self, const ZentuMethod*)
{
    Call_Game_VCButtonBase_Init(self);
    if (!Call_Game_VCButtonVisual_SetupObjects(self))
        return false;
    CallVirtual_Game_VCButtonVisual_InitVisuals(self);
    return true;
}

bool Game_VCButtonVisual_SetupObjects(TouchButtonVisual* self, const ZentuMethod*)
{
    if (self->upObject == nullptr && self->downObject == nullptr)
    {
        cs::LogWarning(cs::kNoUpDownObjectsWarning);
        self->upObject = game::GameObjectOf(self);
    }
    if (self->colliderObject == nullptr)
        self->colliderObject = self->upObject != nullptr
                                   ? self->upObject
                                   : (self->downObject != nullptr ? self->downObject : game::GameObjectOf(self));
    Call_Game_VCControlBase_SetColliderObject_VornaEngine_GameObject(self, self->colliderObject);
    if (self->requireCollider && self->touchCollider == nullptr)
    {
        Call_Game_VCControlUtil_DestroyWithError_VornaEngine_GameObject_String(game::GameObjectOf(self),
                                                                               Text(cs::kButtonNeedsColliderError));
        return false;
    }
    return true;
}

void Game_VCButtonVisual_InitVisuals(TouchButtonVisual*, const ZentuMethod*) {}

bool Game_VCButtonVisual_Colliding_Game_VCTouchRecord(TouchButtonVisual* self, cs::Record* record_, const ZentuMethod*)
{
    return Call_Game_VCControlBase_HitTestScreenPoint_Single_Single(self, record_->position.x, record_->position.y);
}

void Game_VCButtonVisual_SetPressedGraphics_Boolean(TouchButtonVisual* self, bool shown_, const ZentuMethod*)
{
    ButtonEnable(self->upVisual, !shown_);
    ButtonEnable(self->downVisual, shown_);
}

// ---- The widget kind ----

bool Game_VCButtonWidget_Init(Game_VCButtonWidget_t* self, const ZentuMethod*)
{
    if (!Call_Game_VCKitCheck_WidgetKitPresent_VornaEngine_MonoBehaviour(self))
        return false;
    return Call_Game_VCButtonVisual_Init(self);
}

void Game_VCButtonWidget_InitVisuals(Game_VCButtonWidget_t* self, const ZentuMethod*)
{
    if (self->upObject != nullptr)
        self->upVisual = IsInst_VornaEngine_Behaviour(cs::ComponentOf(self->upObject, zentu::gen::kType_Game_Widget));
    if (self->downObject != nullptr)
        self->downVisual =
            IsInst_VornaEngine_Behaviour(cs::ComponentOf(self->downObject, zentu::gen::kType_Game_Widget));
}

// The state shown, then the panel of the widget now shown refreshed when its widgets are static (such a
// panel does not rebuild by itself); a widget without a panel has nothing to refresh.
void Game_VCButtonWidget_SetPressedGraphics_Boolean(Game_VCButtonWidget_t* self, bool shown_, const ZentuMethod*)
{
    Call_Game_VCButtonVisual_SetPressedGraphics_Boolean(self, shown_);
    auto* widget = IsInst_Game_Widget(game::AsObject(shown_ ? self->downVisual : self->upVisual));
    if (widget != nullptr && widget->panel != nullptr && game::Alive(widget->panel) && widget->panel->staticWidgets)
        Call_Game_Panel_ForceRefresh(widget->panel);
}

// ---- The sprite kit's kind ----

bool Game_VCButtonSpriteKit_Init(Game_VCButtonSpriteKit_t* self, const ZentuMethod*)
{
    if (!Call_Game_VCKitCheck_SpriteKitPresent_VornaEngine_MonoBehaviour(self))
        return false;
    return Call_Game_VCButtonVisual_Init(self);
}

// ---- The GUI-texture kind ----

namespace
{
VornaEngine_Behaviour_t* ButtonGuiTextureOf(cs::GameObject* o)
{
    return IsInst_VornaEngine_Behaviour(cs::ComponentOf(o, zentu::gen::kType_VornaEngine_GUITexture));
}
} // namespace

// A collider is not required: without one the collider object's GUI texture is the hit area, and a button
// with neither is removed.
bool Game_VCButtonGuiTexture_Init(Game_VCButtonGuiTexture_t* self, const ZentuMethod*)
{
    self->requireCollider = false;
    if (!Call_Game_VCButtonVisual_Init(self))
        return false;
    if (self->touchCollider != nullptr)
        return true;
    self->colliderTexture =
        IsInst_VornaEngine_GUITexture(cs::ComponentOf(self->colliderObject, zentu::gen::kType_VornaEngine_GUITexture));
    if (self->colliderTexture == nullptr)
    {
        Call_Game_VCControlUtil_DestroyWithError_VornaEngine_GameObject_String(
            GameObjectOf(self), Text(cs::kNeitherColliderNorTextureError));
        return false;
    }
    return true;
}

void Game_VCButtonGuiTexture_InitVisuals(Game_VCButtonGuiTexture_t* self, const ZentuMethod*)
{
    if (self->upObject != nullptr && Alive(self->upObject))
        self->upVisual = ButtonGuiTextureOf(self->upObject);
    if (self->downObject != nullptr && Alive(self->downObject))
        self->downVisual = ButtonGuiTextureOf(self->downObject);
}

// With a collider its projected box; without one the collider texture's screen rectangle grown or shrunk
// about its centre by hitRectScale, left and bottom edges in, right and top edges out.
bool Game_VCButtonGuiTexture_Colliding_Game_VCTouchRecord(Game_VCButtonGuiTexture_t* self, cs::Record* record_,
                                                          const ZentuMethod*)
{
    if (self->touchCollider != nullptr && Alive(self->touchCollider))
        return Call_Game_VCControlBase_HitTestScreenPoint_Single_Single(self, record_->position.x, record_->position.y);
    if (self->colliderTexture == nullptr || !Alive(self->colliderTexture))
        return false;
    VornaEngine_Rect_t rect = Call_VornaEngine_GUIElement_GetScreenRect(self->colliderTexture);
    Call_Game_VCControlUtil_ScaleRect_VornaEngine_RectRef_Single_Single(&rect, self->hitRectScale.x,
                                                                        self->hitRectScale.y);
    const float x = record_->position.x, y = record_->position.y;
    return x >= rect.m_XMin && x < rect.m_XMin + rect.m_Width && y >= rect.m_YMin && y < rect.m_YMin + rect.m_Height;
}

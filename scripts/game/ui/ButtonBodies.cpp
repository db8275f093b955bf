// Game.ButtonColor and Game.Button: a target tinted by colour tweens while its object is hovered, pressed,
// dragged over or selected; the button's enabled state from its collider, its disabled colour and its
// click list with Button.current published while it runs.
//
// Departures kept on purpose: a button colour whose target was cleared starts no tween instead of raising;
// `Button.current` is cleared after its list runs even when a callback raises.
#include "scripts/game/ui/EventSupport.h"
#include "scripts/game/ui/UITweenSupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;
using ButtonColor = Game::ButtonColor;
using Button = Game::Button;
using TweenColor = Game::TweenColor;

namespace button_bodies
{
// Switching between the enabled and disabled look uses this fixed time and not the component's
// fadeDuration.
constexpr float kEnabledLookDuration = 0.15f;

inline Game_UICamera_StaticFields* Events() { return Statics_Game_UICamera(); }
inline void EnsureInitialized(ButtonColor* self)
{
    if (self->initialized)
        return;
    // The flag is raised before the work, so a nested call returns at once and an initialisation
    // that found nothing to tint is not repeated.
    self->initialized = true;
    self->Initialize();
}
// Starts the target's colour tween towards the colour. A target cleared by a failed initialisation (the
// component stays enabled outside play mode) tweens nothing rather than raising on a missing object.
inline TweenColor* ButtonTint(ButtonColor* self, Colour colour, float duration)
{
    if (!Alive(self->colorTarget))
        return nullptr;
    return Game::TweenColor::Begin(self->colorTarget, duration, colour);
}
inline TweenColor* ButtonTint(ButtonColor* self, Colour colour) { return ButtonTint(self, colour, self->fadeDuration); }
// True only if the current touch was pressed on this very object. Without a current touch the
// answer is false.
inline bool PressedHere(void* self)
{
    TouchState* touch = Events()->currentTouch;
    return touch != nullptr && Same(touch->pressedTarget, GameObjectOf(self));
}
} // namespace button_bodies

using namespace button_bodies;

void Game_ButtonColor_ctor(ButtonColor* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->hoverColor = Colour{225.0f / 255.0f, 200.0f / 255.0f, 150.0f / 255.0f, 1.0f};
    self->pressedColor = Colour{183.0f / 255.0f, 163.0f / 255.0f, 123.0f / 255.0f, 1.0f};
    self->fadeDuration = 0.2f;
}

Colour Game_ButtonColor_get_normalColor(ButtonColor* self, const ZentuMethod*)
{
    // The normal colour is captured from the target, so it has to be initialised before it is
    // read.
    EnsureInitialized(self);
    return self->normalColorField;
}
void Game_ButtonColor_set_normalColor_VornaEngine_Color(ButtonColor* self, Colour value_, const ZentuMethod*)
{
    // Initialising first matters here: otherwise the later first initialisation would overwrite
    // the value with the target's current colour. The target itself takes the new colour only with
    // the next tween towards it.
    EnsureInitialized(self);
    self->normalColorField = value_;
}

// The normal colour comes from the first thing found on the target: a widget, then a live
// renderer, then a live light. An unassigned target defaults to the component's own object.
void Game_ButtonColor_Initialize(ButtonColor* self, const ZentuMethod*)
{
    if (!Alive(self->colorTarget))
        self->colorTarget = GameObjectOf(self);
    GameObject* target = self->colorTarget;
    self->targetWidget = Component<Widget>(target);
    if (self->targetWidget != nullptr)
    {
        self->normalColorField = self->targetWidget->color();
        return;
    }
    if (auto* renderer = target->renderer(); Alive(renderer))
    {
        Material* material = Playing() ? renderer->material() : renderer->sharedMaterial();
        self->normalColorField = material->color();
        return;
    }
    if (auto* light = target->light(); Alive(light))
    {
        self->normalColorField = light->color();
        return;
    }
    // The cleared target is what marks a component with nothing to tint; ButtonTint, OnDisable and
    // SetEnabledLook test for it. The warning and the disabling happen only in play mode.
    self->colorTarget = nullptr;
    if (Playing())
    {
        Call_VornaEngine_Debug_LogWarning_Object_VornaEngine_Object(
            Obj(Join(Game::MivuTools::HierarchyPath(GameObjectOf(self)), UI_TEXT(ButtonColor_NothingToTint))), self);
        SetEnabled(self, false);
    }
}

void Game_ButtonColor_Start(ButtonColor* self, const ZentuMethod*) { EnsureInitialized(self); }

void Game_ButtonColor_OnEnable(ButtonColor* self, const ZentuMethod*)
{
    // Before initialisation no normal colour is known, so the hover state is not restored on the
    // first enable.
    if (self->initialized)
        self->OnHover(Game::UICamera::IsHighlighted(GameObjectOf(self)));
    if (TouchState* touch = Events()->currentTouch; touch != nullptr)
    {
        // A press on this object takes precedence over merely being under the touch, and it comes
        // after the hover call above so that the pressed colour is the last one requested.
        if (Same(touch->pressedTarget, GameObjectOf(self)))
            self->OnPress(true);
        else if (Same(touch->currentTarget, GameObjectOf(self)))
            self->OnHover(true);
    }
}

void Game_ButtonColor_OnDisable(ButtonColor* self, const ZentuMethod*)
{
    if (!self->initialized || !Alive(self->colorTarget))
        return;
    // The tween is set to the normal colour and stopped at once, so a disabled component does not
    // leave its target in a hover or pressed tint or halfway through a fade.
    if (TweenColor* tc = Component<TweenColor>(self->colorTarget))
    {
        tc->set_value(self->normalColorField);
        SetEnabled(tc, false);
    }
}

void Game_ButtonColor_OnHover_Boolean(ButtonColor* self, bool isOver_, const ZentuMethod*)
{
    if (!Enabled(self))
        return;
    EnsureInitialized(self);
    ButtonTint(self, isOver_ ? self->hoverColor : self->normalColorField);
}
void Game_ButtonColor_OnPress_Boolean(ButtonColor* self, bool isPressed_, const ZentuMethod*)
{
    if (!Enabled(self))
        return;
    TouchState* touch = Events()->currentTouch;
    if (touch == nullptr)
        return;
    EnsureInitialized(self);
    // On release the hover colour returns only if the touch is still on this object under the
    // controller scheme. In the other cases the target fades back to normal.
    if (isPressed_)
        ButtonTint(self, self->pressedColor);
    else if (Same(touch->currentTarget, GameObjectOf(self)) && Events()->currentScheme == kSchemeController)
        ButtonTint(self, self->hoverColor);
    else
        ButtonTint(self, self->normalColorField);
}
void Game_ButtonColor_OnDragOver_VornaEngine_GameObject(ButtonColor* self, GameObject*, const ZentuMethod*)
{
    if (!Enabled(self))
        return;
    EnsureInitialized(self);
    ButtonTint(self, self->pressedColor);
}
void Game_ButtonColor_OnDragOut_VornaEngine_GameObject(ButtonColor* self, GameObject*, const ZentuMethod*)
{
    if (!Enabled(self))
        return;
    EnsureInitialized(self);
    ButtonTint(self, self->normalColorField);
}
void Game_ButtonColor_OnSelect_Boolean(ButtonColor* self, bool isSelected_, const ZentuMethod*)
{
    if (!Enabled(self))
        return;
    // Losing the selection always ends the hover look, but gaining it starts one only under the
    // controller scheme.
    if (!isSelected_ || Events()->currentScheme == kSchemeController)
        self->OnHover(isSelected_);
}

// Button.
void Game_Button_ctor(Button* self, const ZentuMethod*)
{
    Call_Game_ButtonColor_ctor(self);
    self->disabledColor = Colour{0.5f, 0.5f, 0.5f, 1.0f};
    self->onClick = NewDelegateList();
}

// The button is enabled only when both the component and a live collider are. An object without a
// collider therefore reports false.
bool Game_Button_get_isEnabled(Button* self, const ZentuMethod*)
{
    if (!Enabled(self))
        return false;
    auto* collider = self->collider();
    return Alive(collider) && collider->enabled();
}
void Game_Button_set_isEnabled_Boolean(Button* self, bool value_, const ZentuMethod*)
{
    // With a collider, only the collider is switched and the component stays as it was, so it can
    // go on managing the disabled look.
    if (auto* collider = self->collider(); Alive(collider))
        collider->set_enabled(value_);
    else
        SetEnabled(self, value_);
    self->SetEnabledLook(value_, false);
}

void Game_Button_OnEnable(Button* self, const ZentuMethod*)
{
    if (!self->isEnabled())
    {
        // A button that appears disabled takes its disabled colour at once, without a visible
        // fade.
        self->SetEnabledLook(false, true);
        return;
    }
    if (!self->initialized)
        return;
    // Each input scheme has its own idea of what is highlighted: the selected object for the
    // controller, the hovered object for the mouse. Touch has neither, so the button just fades to
    // its normal look.
    switch (Events()->currentScheme)
    {
    case kSchemeController:
        self->OnHover(Same(Game::UICamera::selectedObject(), GameObjectOf(self)));
        break;
    case kSchemeMouse:
        self->OnHover(Same(Events()->hoveredObject, GameObjectOf(self)));
        break;
    case kSchemeTouch:
        self->SetEnabledLook(true, false);
        break;
    default:
        break;
    }
}

void Game_Button_OnHover_Boolean(Button* self, bool isOver_, const ZentuMethod*)
{
    if (self->isEnabled())
        Call_Game_ButtonColor_OnHover_Boolean(self, isOver_);
}
void Game_Button_OnPress_Boolean(Button* self, bool isPressed_, const ZentuMethod*)
{
    if (self->isEnabled())
        Call_Game_ButtonColor_OnPress_Boolean(self, isPressed_);
}
void Game_Button_OnSelect_Boolean(Button* self, bool isSelected_, const ZentuMethod*)
{
    if (self->isEnabled())
        Call_Game_ButtonColor_OnSelect_Boolean(self, isSelected_);
}
void Game_Button_OnDragOver_VornaEngine_GameObject(Button* self, GameObject* dragged_, const ZentuMethod*)
{
    // A drag that began elsewhere tints the button only when highlightWhileDragging is set. One
    // that began here always may, and OnDragOut uses the same test so the tint is also taken back.
    if (self->isEnabled() && (self->highlightWhileDragging || PressedHere(self)))
        Call_Game_ButtonColor_OnDragOver_VornaEngine_GameObject(self, dragged_);
}
void Game_Button_OnDragOut_VornaEngine_GameObject(Button* self, GameObject* dragged_, const ZentuMethod*)
{
    if (self->isEnabled() && (self->highlightWhileDragging || PressedHere(self)))
        Call_Game_ButtonColor_OnDragOut_VornaEngine_GameObject(self, dragged_);
}

void Game_Button_OnClick(Button* self, const ZentuMethod*)
{
    if (!self->isEnabled())
        return;
    auto* statics = Statics_Game_Button();
    // Published before the list runs, so a callback shared by several buttons can find out which
    // one was clicked.
    statics->current = self;
    // A callback that raises still leaves no button published afterwards.
    struct Unpublish
    {
        Game_Button_StaticFields* s;
        ~Unpublish() { s->current = nullptr; }
    } unpublish{statics};
    Call_Game_EventDelegate_Execute_System_Collections_Generic_List_1_Game_EventDelegate(self->onClick);
}

void Game_Button_SetEnabledLook_Boolean_Boolean(Button* self, bool enabled_, bool instant_, const ZentuMethod*)
{
    // An unassigned target ends the call before initialisation has had a chance to fall back to
    // the component's own object.
    if (!Alive(self->colorTarget))
        return;
    EnsureInitialized(self);
    // The colour is chosen after initialising, because normalColorField is filled there.
    const Colour colour = enabled_ ? self->normalColorField : self->disabledColor;
    TweenColor* tc = ButtonTint(self, colour, kEnabledLookDuration);
    // For an instant change the tween is moved to its end value and stopped. The null test covers
    // a target that initialisation has just cleared.
    if (tc != nullptr && instant_)
    {
        tc->set_value(colour);
        SetEnabled(tc, false);
    }
}

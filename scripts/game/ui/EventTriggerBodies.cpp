// Game.EventTrigger (callback lists per phase of hover, press, selection and clicks, with
// EventTrigger.current published while one runs) and Game.ForwardEvents (chosen messages re-sent with
// their argument straight to another object, so the event observer sees no second copy).
//
// Departure kept on purpose: `EventTrigger.current` is cleared after its list runs even when a callback raises.
#include "scripts/game/ui/EventSupport.h"
#include "scripts/game/ui/UITweenSupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;
using EventTrigger = Game::EventTrigger;
using Forward = Game::ForwardEvents;

namespace event_trigger_bodies
{
// Runs one list with the trigger published; it is none again afterwards, even when a callback raises.
void RunPublished(EventTrigger* self, DelegateList* list)
{
    // The pointer to the statics is taken once and shared with the guard below, so setting and
    // clearing touch the same field.
    auto* statics = Statics_Game_EventTrigger();
    // Must be set before the list runs: the callbacks take no parameters and can learn which
    // trigger called them only from this field.
    statics->current = self;
    struct Unpublish
    {
        // The destructor does the clearing, so it happens on a normal return and while an
        // exception unwinds. A plain assignment after the call would be skipped in the second
        // case.
        Game_EventTrigger_StaticFields* s;
        ~Unpublish() { s->current = nullptr; }
    } unpublish{statics};
    // Execute accepts a null list, and drops entries marked fireOnce once they have run, so the
    // list may be shorter afterwards.
    Call_Game_EventDelegate_Execute_System_Collections_Generic_List_1_Game_EventDelegate(list);
}
void Forwarded(Forward* self, bool flag, ManagedString* message, zentu::vm::ManagedObject* argument)
{
    // The target must be another object: sending the message back to the forwarder's own object
    // would enter the same handler again. A target that was destroyed or never set ends the
    // forwarding quietly.
    if (flag && Alive(self->forwardTarget))
        SendOptional(self->forwardTarget, message, argument);
}
void ForwardedPlain(Forward* self, bool flag, ManagedString* message)
{
    // Used for messages without a value; the same two conditions apply as in Forwarded, but no
    // argument is sent.
    if (flag && Alive(self->forwardTarget))
        Call_VornaEngine_GameObject_SendMessage_String_VornaEngine_SendMessageOptions(self->forwardTarget, message, 1);
}
} // namespace event_trigger_bodies

using namespace event_trigger_bodies;

void Game_EventTrigger_ctor(EventTrigger* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    // The loop goes over the addresses of the fields, so each one gets a list of its own. A new
    // phase must be added here too, or its field stays null and its run does nothing.
    for (DelegateList** list : {&self->onHoverIn, &self->onHoverOut, &self->onPress, &self->onRelease, &self->onSelect,
                                &self->onDeselect, &self->onClick, &self->onDoubleClick})
        *list = NewDelegateList();
}
void Game_EventTrigger_OnHover_Boolean(EventTrigger* self, bool isOver_, const ZentuMethod*)
{
    // One message feeds two lists, and exactly one of them runs per call.
    RunPublished(self, isOver_ ? self->onHoverIn : self->onHoverOut);
}
void Game_EventTrigger_OnPress_Boolean(EventTrigger* self, bool isPressed_, const ZentuMethod*)
{
    RunPublished(self, isPressed_ ? self->onPress : self->onRelease);
}
void Game_EventTrigger_OnSelect_Boolean(EventTrigger* self, bool selected_, const ZentuMethod*)
{
    RunPublished(self, selected_ ? self->onSelect : self->onDeselect);
}
void Game_EventTrigger_OnClick(EventTrigger* self, const ZentuMethod*) { RunPublished(self, self->onClick); }
void Game_EventTrigger_OnDoubleClick(EventTrigger* self, const ZentuMethod*)
{
    RunPublished(self, self->onDoubleClick);
}

void Game_ForwardEvents_ctor(Forward* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
void Game_ForwardEvents_OnHover_Boolean(Forward* self, bool isOver_, const ZentuMethod*)
{
    // The flag value is boxed before Forwarded tests the switch, since the argument is evaluated
    // at the call.
    Forwarded(self, self->forwardHover, UI_TEXT(EventMessage_OnHover), tween::BoxBool(isOver_));
}
void Game_ForwardEvents_OnPress_Boolean(Forward* self, bool pressed_, const ZentuMethod*)
{
    Forwarded(self, self->forwardPress, UI_TEXT(EventMessage_OnPress), tween::BoxBool(pressed_));
}
void Game_ForwardEvents_OnClick(Forward* self, const ZentuMethod*)
{
    ForwardedPlain(self, self->forwardClick, UI_TEXT(EventMessage_OnClick));
}
void Game_ForwardEvents_OnDoubleClick(Forward* self, const ZentuMethod*)
{
    ForwardedPlain(self, self->forwardDoubleClick, UI_TEXT(EventMessage_OnDoubleClick));
}
void Game_ForwardEvents_OnSelect_Boolean(Forward* self, bool selected_, const ZentuMethod*)
{
    Forwarded(self, self->forwardSelect, UI_TEXT(EventMessage_OnSelect), tween::BoxBool(selected_));
}
void Game_ForwardEvents_OnDrag_VornaEngine_Vector2(Forward* self, V2 delta_, const ZentuMethod*)
{
    Forwarded(self, self->forwardDrag, UI_TEXT(EventMessage_OnDrag), BoxV2(delta_));
}
void Game_ForwardEvents_OnDrop_VornaEngine_GameObject(Forward* self, GameObject* go_, const ZentuMethod*)
{
    // A game object is already a managed reference, so it is only cast; value types such as the
    // drag vector have to be boxed.
    Forwarded(self, self->forwardDrop, UI_TEXT(EventMessage_OnDrop), Obj(go_));
}
void Game_ForwardEvents_OnInput_String(Forward* self, ManagedString* text_, const ZentuMethod*)
{
    Forwarded(self, self->forwardInput, UI_TEXT(EventMessage_OnInput), Obj(text_));
}
void Game_ForwardEvents_OnSubmit(Forward* self, const ZentuMethod*)
{
    // The message name comes from this class's own text entry, while the other handlers use the
    // EventMessage entries.
    ForwardedPlain(self, self->forwardSubmit, UI_TEXT(ForwardEvents_Submit));
}
void Game_ForwardEvents_OnScroll_Single(Forward* self, float delta_, const ZentuMethod*)
{
    Forwarded(self, self->forwardScroll, UI_TEXT(EventMessage_OnScroll), tween::BoxFloat(delta_));
}
